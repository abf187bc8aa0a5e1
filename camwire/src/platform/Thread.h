#pragma once

#include <thread>

#include "platform/RefCounted.h"

namespace camwire {

// An operating-system thread running procedure(argument) once.
class Thread : public RefCounted {
public:
    using Procedure = int (*)(void*);
    ~Thread() override;
    bool start(Procedure procedure, void* argument);
    bool running() const { return m_thread.joinable(); }
    void join();

private:
    std::thread m_thread;
};

}  // namespace camwire
