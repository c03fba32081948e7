// What the desktop systems, POSIX and Windows alike, do where a web page
// does otherwise (see web.cpp): the program owns its thread and its end.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform.h"

namespace platform {

void SleepMicros(int64_t us) {
    if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

bool InWebPage() {
    return false;
}

bool HostPacesFrames() {
    return false;
}

void WaitForHostFrame() {}

int AudioBlockFrames() {
    return 1024;
}

void EndProgram(int status) {
    std::exit(status);
}

}  // namespace platform
