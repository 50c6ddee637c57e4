#pragma once

#include <string>
#include <string_view>

namespace autorun {

class TVirtualIniFile;

class Dialogs;
class Shell;
class SoundPlayer;

// What the script engine asks of the main window. The window implements it; tests implement
// it with recording stand-ins. Texts are menu bytes (Windows-1251). Every call may raise
// autorun::Exception, which the engine lets travel up to the entry point that began the run.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The menu description in use. Looked up anew at every read: a menu switch replaces it
    // while a run goes on.
    virtual TVirtualIniFile& menu() = 0;

    // Switches to the package's menu of that name / loads a menu file from disk, without
    // running the new menu's start script.
    virtual void menu_load(std::string_view name) = 0;
    virtual void dat_load(std::string_view path) = 0;

    // Property assignment "name.property=value" (name is the text before the first "=").
    virtual void ComponentSet(std::string_view name, std::string_view value) = 0;
    // Whether the text before the first "." is exactly the name of an object.
    virtual bool IsObjectName(std::string_view text) const = 0;
    // "name.method": the object is found by name ignoring ASCII case; unknown does nothing.
    virtual void ComponentMethod(std::string_view line) = 0;

    virtual void hideMainWindow() = 0;
    virtual void showMainWindow() = 0;
    // Called after every executed line; the window paints at most once per display frame.
    virtual void repaintMainWindow() = 0;

    // The program ends when control returns to the event loop, after the running scripts.
    virtual void requestQuit() = 0;
    virtual void minimizeApplication() = 0;
    // Delivers the events that are waiting, once; their scripts run nested in the caller.
    virtual void processPendingEvents() = 0;

    // Modal boxes run a nested event loop: timer ticks inside them run scripts nested.
    virtual Dialogs& dialogs() = 0;
    virtual Shell& shell() = 0;
    // The click-sound player `m_klik`, which `beep("...")` reuses.
    virtual SoundPlayer& clickPlayer() = 0;
    // Pauses the background music (`MediaPlayer1`), for `music_stop`; a host without music
    // has nothing to stop.
    virtual void stopMusic() { }
    // Starts the background music again from its beginning, for `music_play`; nothing when
    // the menu names no music file that exists.
    virtual void playMusic() { }
};

}
