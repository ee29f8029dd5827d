#include "platform/forms/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace forms {

namespace {
struct FontSetup {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
};

FontSetup& fontSetup() {
    static FontSetup* setup = new FontSetup; // never destroyed: its thread is detached
    return *setup;
}
} // namespace

void startFontSetup() {
    FontSetup& setup = fontSetup();
    {
        std::lock_guard lock(setup.mutex);
        if (setup.started) return;
        setup.started = true;
    }
    // A process that ends while the set-up runs waits for it first: exiting under it would
    // take fontconfig's and the C++ runtime's data away from a thread still using them.
    std::atexit(+[] { waitForFontSetup(); });
    std::thread([&setup] {
        FcInit();
        {
            std::lock_guard lock(setup.mutex);
            setup.finished = true;
        }
        setup.done.notify_all();
    }).detach();
}

void waitForFontSetup() {
    FontSetup& setup = fontSetup();
    std::unique_lock lock(setup.mutex);
    setup.done.wait(lock, [&] { return !setup.started || setup.finished; });
}

} // namespace forms
