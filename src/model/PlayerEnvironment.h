#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

class ScratchFolder;
class TStreamDirector;

class Dialogs;
class Shell;
class SoundPlayer;

// Everything the player takes from the machine it runs on. The toolkit's start-up fills it
// from the process (processEnvironment on Qt); tests give temporary folders, menus of their own and recording
// stand-ins for the boxes and the sound.
struct PlayerEnvironment {
    std::string executablePath; // native: the file that carries the menu package
    std::string currentDirectory; // native: the current directory at start-up
    std::string scratchFile; // native: where unpackMenu leaves a menu's text
    // The player's own folder that holds scratchFile, removed when the window is closed and
    // when the player ends; none where a test keeps the scratch file itself.
    std::shared_ptr<ScratchFolder> scratchFolder;
    std::string applicationTitle; // menu text: the caption of the error box

    // Writes the INI text of the package's menu of that name to scratchFile.
    std::function<void(TStreamDirector& container, std::string_view menuName)> unpackMenu;
    // Whether the package holds a menu of that name, compared as the unpack compares; without
    // it no language variant is ever chosen.
    std::function<bool(std::string_view menuName)> hasMenu;
    // The user's interface languages, most wanted first ("pt-BR", "de"); empty where the
    // system names none. The window plays the variants of its menus in these.
    std::vector<std::string> userLanguages;
    // The boxes of the window, made once the window is: `title` is the caption of the plain
    // box and of the error report. The window needs both factories.
    std::function<std::unique_ptr<Dialogs>(const std::string& title)> createDialogs;
    std::function<std::unique_ptr<Shell>()> createShell;
    // The click sounds (`m_klik`) and the background music (`MediaPlayer1`); without a music
    // factory the music takes a click-sound player too.
    std::function<std::unique_ptr<SoundPlayer>()> createSoundPlayer;
    std::function<std::unique_ptr<SoundPlayer>()> createMusicPlayer;
    // For a menu whose objects have click sounds: gets the sound system ready where that
    // holds neither the window nor the first click; the window keeps what it returns for
    // its life. Without it nothing is prepared.
    std::function<std::shared_ptr<void>()> prepareClickSounds;
    // Ends the program once control is back in the event loop.
    std::function<void()> quitApplication;
};

// The scratch file of the environment: through its folder's descriptor when it has a folder,
// by its path otherwise. The write raises "Cannot create file \"%s\". %s", the read
// "Cannot open file \"%s\". %s"; the removal takes the folder too and reports nothing.
void writeScratchFile(const PlayerEnvironment& environment, std::string_view bytes);
bool holdsScratchFile(const PlayerEnvironment& environment);
std::string readScratchFile(const PlayerEnvironment& environment);
void removeScratch(const PlayerEnvironment& environment);

// Unpacks the menus of environment.executablePath through the scratch file of `folder`, which
// the environment then holds; a folder that could not be made is reported by the first unpack.
void unpackThrough(PlayerEnvironment& environment, std::shared_ptr<ScratchFolder> folder);

// The executable's file name without its folder, cut before its first dot.
std::string applicationTitleOf(std::string_view executablePath);

}
