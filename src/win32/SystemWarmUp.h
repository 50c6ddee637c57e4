#pragma once

#include <windows.h>

#include <string_view>

namespace autorun::win32 {

// What a menu's start will load of the system: the picture codecs for its pictures, the
// audio stack for its sounds and music.
struct WarmUpNeeds {
    bool pictures { false };
    bool sounds { false };

    bool any() const { return pictures || sounds; }
};

// Told from a menu's text: the names of picture files and sound files it holds (an
// extension the decoders or winmm take, in any letter case). A name a script makes up
// out of parts is not seen; its library then loads on first need, as without a warm-up.
WarmUpNeeds warmUpNeedsOf(std::string_view menuText);

// Loads, on a thread of its own, the system libraries that a menu's start needs after its
// text is read: the picture codecs with their PNG decoder (a COM apartment of the thread's
// own makes and drops one) and winmm's drivers (their first device count loads the audio
// stack), while the main thread makes the menu's objects. Nothing of the model is touched
// there; the libraries' own first use on the main thread then finds them loaded, or waits
// inside the library for the load under way. A menu that needs neither starts no thread:
// it starts as a bare window does. Joined when it goes.
class SystemWarmUp {
public:
    explicit SystemWarmUp(WarmUpNeeds needs);
    ~SystemWarmUp();
    SystemWarmUp(const SystemWarmUp&) = delete;
    SystemWarmUp& operator=(const SystemWarmUp&) = delete;

private:
    WarmUpNeeds m_needs;
    HANDLE m_thread { nullptr };
};

}
