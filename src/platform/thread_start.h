#pragma once
// Starting the program's threads. A thread the system refuses to create ends the program: a worker
// that silently never ran would leave its work undone without anyone knowing.
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/thread_name.h"

namespace reelwarden::platform {

// Logs "{what}: {reason}", writes it to standard error and ends the process.
[[noreturn]] void end_program(std::string_view what, std::string_view reason);

// A thread named `name`; when it cannot be started the program ends with `what` and the system's reason.
template <class Body>
std::jthread start_named_thread(std::string name, std::string_view what, Body body) {
    try {
        return std::jthread([name = std::move(name), body = std::move(body)]() mutable {
            platform::set_current_thread_name(name);
            body();
        });
    } catch (const std::system_error& error) {
        end_program(what, error.what());
    }
}

// An unnamed thread its owner joins.
template <class Body>
std::jthread start_joinable_thread(std::string_view what, Body body) {
    try {
        return std::jthread(std::move(body));
    } catch (const std::system_error& error) {
        end_program(what, error.what());
    }
}

// An unnamed thread that nobody joins; it ends when `body` returns.
template <class Body>
void start_detached_thread(std::string_view what, Body body) {
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
        end_program(what, error.what());
    }
}

}  // namespace reelwarden::platform
