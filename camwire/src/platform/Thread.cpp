#include "platform/Thread.h"

#include <system_error>

namespace camwire {

Thread::~Thread() { join(); }

bool Thread::start(Procedure procedure, void* argument) {
    try {
        m_thread = std::thread([procedure, argument] { procedure(argument); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Thread::join() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

}  // namespace camwire
