#include "platform/Thread.h"

#include <system_error>

namespace camwire {

Thread::~Thread() { join(); }

bool Thread::start(Procedure procedure, void* argument) {
    try {
        thread_ = std::thread([procedure, argument] { procedure(argument); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Thread::join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace camwire
