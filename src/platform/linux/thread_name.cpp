#include "platform/thread_name.h"

#include <pthread.h>
#include <string>

namespace reelwarden::platform {

void set_current_thread_name(std::string_view name) {
    const std::string cut(name.substr(0, 15));  // the kernel's limit, without the terminating zero
    pthread_setname_np(pthread_self(), cut.c_str());
}

}  // namespace reelwarden::platform
