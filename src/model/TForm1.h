#pragma once

#include "model/ComponentRegistry.h"
#include "model/ControlStack.h"
#include "model/Creators.h"
#include "model/KeyTable.h"
#include "model/KeyboardFocus.h"
#include "model/PictureLibrary.h"
#include "model/PlayerEnvironment.h"
#include "toolkit/MenuFont.h"
#include "toolkit/WindowPeer.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

class PlayerScriptHost;
class ScriptEngine;
class TMediaPlayer;
class TStreamDirectorComponent;
class TVirtualIniFile;
class Toolkit;

class Dialogs;
class Shell;
class SoundPlayer;

// The menu window: start-up from the package, the menu switches, the objects and the
// handlers that turn their events into script runs. The toolkit shows it (window()); the
// state and the rules are here.
//
// Entry points (FormCreate, the event handlers, timer ticks) catch every error and show it
// in the error box; menu_load and dat_load raise, for the script that ordered them.
//
// The window owns the program's one script engine (through its PlayerScriptHost), which keeps
// `RunFlag` and `CurrentObjectName`.
class TForm1 final : public ObjectEvents, public WindowEvents {
public:
    TForm1(Toolkit& toolkit, PlayerEnvironment environment);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Hears each error's text just before the error box shows it, unchanged (the trace), with
    // the section ApplyMenu was building when the error left it ("main", "obj_K"; else empty).
    using ErrorListener = std::function<void(std::string_view text, std::string_view applyingSection)>;
    void setErrorListener(ErrorListener listener) { m_errorListener = std::move(listener); }
    // The menu in use: "menu1" from start-up, then the name given to `load_menu` or the path
    // given to `load`.
    const std::string& menuName() const { return m_menuName; }
    // The language whose variants the menus play in: the user's first at start-up, the one
    // a `load_menu("NAME@TAG")` named since; empty where none is known ("$lang$").
    std::string currentLanguage() const { return m_languages.empty() ? std::string() : m_languages.front(); }

    // The start-up sequence: "menu1" unpacked and applied, then the "main" script. An error
    // ends it where it happened and is shown; the window keeps what was applied.
    void FormCreate();
    // Switch to the package's menu of that name / to a menu file on disk (path unchanged,
    // relative to the current directory). Neither runs the new menu's start script, unless
    // the new menu's [main] sets run_on_load=1.
    void menu_load(std::string_view menuName);
    void dat_load(std::string_view path);
    // Applies [main], builds the objects and starts the music of the menu in MenuIni.
    void ApplyMenu();
    // Stops every timer and hides every menu object but those tagged 13.
    void HideMenuObjects();
    // Deletes the scratch file (and the player's folder that held it) and ends the program;
    // runs when the window is closed.
    void FormClose();
    // Ends the program without FormClose once the entry point that is running (and every
    // run inside it) has finished and control is back in the event loop.
    void requestQuit();
    // Runs the script of a section with the window's engine.
    void ScriptDoing(const std::string& section);

    // The handlers the objects are bound to.
    void SpeedButton1Click(TLbSpeedButton& button) override;
    // The same click handling inside a running script (the method "click"): its errors end
    // the script that clicked, as they would any other line.
    void clickButton(TLbSpeedButton& button);
    void Label1MouseUp(TLabel& label) override;
    void karMouseDown(TImage& picture) override;
    void Timer1Timer(TTimer& timer) override;
    void FormMouseMove(int x, int y);

    // What the window's user does.
    void windowMouseMoved(int x, int y) override { FormMouseMove(x, y); }
    // A key that no control takes clicks the first shown, enabled button whose caption
    // underlines it, as the menus' buttons always did.
    bool windowKeyTyped(char key) override;
    // Tab and Shift+Tab move the focus; Return and Space click the focused object as the
    // pointer would, Return the menu's default button instead when it names one; Escape
    // closes the window when the menu asks for it.
    bool windowKeyPressed(WindowKey key) override;
    void windowControlFocused(ControlPeer& control) override;
    void windowClosing() override;
    const KeyboardFocus& keyboardFocus() const { return m_focus; }

    // Runs `step` as an entry point: any error ends it and goes to the error box. Entry
    // points nest (a tick inside a waiting message box).
    void runEntryPoint(const std::function<void()>& step);
    // Whether an entry point is running: a script, or a box it waits in, is on the stack.
    bool isRunning() const { return m_entryDepth > 0; }

    Toolkit& toolkit() { return m_toolkit; }
    WindowPeer& window() { return *m_window; }
    const WindowPeer& window() const { return *m_window; }
    TVirtualIniFile& MenuIni() { return *m_menuIni; }
    ComponentRegistry& components() { return m_components; }
    const ComponentRegistry& components() const { return m_components; }
    const std::string& ProgramDir() const { return m_programDir; }
    int FormMouseX() const { return m_formMouseX; }
    int FormMouseY() const { return m_formMouseY; }
    ScriptEngine& engine();
    PlayerScriptHost& scriptHost() { return *m_scriptHost; }
    const std::string& applicationTitle() const { return m_environment.applicationTitle; }
    const PlayerEnvironment& environment() const { return m_environment; }

    Dialogs& dialogs() { return *m_dialogs; }
    Shell& shell() { return *m_shell; }
    SoundPlayer& musicPlayer(); // MediaPlayer1
    SoundPlayer& clickPlayer(); // m_klik
    TStreamDirectorComponent& container() { return *m_sd; }
    TMediaPlayer& musicPlayerComponent() { return *m_mediaPlayer1; } // MediaPlayer1
    TMediaPlayer& clickPlayerComponent() { return *m_klik; } // m_klik

    // The window as the menu sees it: the outer frame, title bar included.
    Rect outerGeometry() const { return m_window->outerGeometry(); }
    void setOuterSize(int width, int height) { m_window->setOuterSize(width, height); }
    void setOuterPosition(int left, int top) { m_window->moveTo(left, top); }
    int32_t menuColor() const { return m_color; }
    void setMenuColor(int32_t color);
    std::string caption() const { return m_window->title(); }
    void setCaption(std::string_view caption) { m_window->setTitle(caption); }
    // Recomputes which pixels show the transparent colour key (after a change on the window).
    void updateTransparency();
    bool isTransparent() const { return m_transparent; }
    // Turns the colour-key mode on or off and refreshes the see-through pixels at once.
    void setTransparent(bool transparent);
    // The window's font as the menu sees it, which new labels, buttons and memos start with.
    const MenuFont& windowFont() const { return m_windowFont; }
    void setWindowFont(const MenuFont& menuFont);
    // The hint text of "form.hint"; never shown, as pop-up hints are off.
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }
    // The window's component name among the application's windows ("Form1", "Form2").
    const std::string& formName() const { return m_formName; }
    // Raises "''%s'' is not a valid component name" for a value that is neither empty nor an
    // identifier and "A component named %s already exists" for the progress window's name.
    void setFormName(std::string_view name);

    // The [main] keys the window reads, in its order.
    static std::span<const menukeys::Key> mainKeyList();

private:
    void runScriptAfterSwitch();
    struct MainKey;
    static const MainKey mainKeys[];

    void createAuxiliaryComponents();
    Component& adoptAuxiliary(std::unique_ptr<Component> component, std::string_view name);

    ControlSite site();
    CreatorContext creatorContext();
    // Whether start-up may find no scratch file (a package without "menu1") or a switch must.
    enum class ScratchFile { MayBeMissing, MustExist };
    void loadScratchFile(ScratchFile expected);
    // The package's entry to unpack for a menu name: its variant in the current language.
    std::string chosenMenu(std::string_view name);
    // Where an object's click sound is played from: buttons and pictures take the name
    // under ProgramDir, labels as written.
    enum class ClickSound { UnderProgramDir, AsWritten };
    void objectEvent(Component& object, ClickSound sound);
    void handleObjectEvent(Component& object, ClickSound sound);
    void reportError(std::string_view text);
    void fitToObjects();

    // [main] keys, in the order ApplyMenu applies them.
    void applyColor(std::string_view key);
    void applyAlphaBlend(std::string_view key);
    void applyMusic(std::string_view key);
    void applyMusicRepeat(std::string_view key);
    void applyMusicLoop(std::string_view key);
    void applyCursor(std::string_view key);
    void applyObjectCount(std::string_view key);
    void applyHeight(std::string_view key);
    void applyWidth(std::string_view key);
    void applyAutoSize(std::string_view key);
    void applyLeft(std::string_view key);
    void applyTop(std::string_view key);
    void applyCaption(std::string_view key);
    void applyWindow(std::string_view key);
    void applyTransparent(std::string_view key);
    void applyTransparentColor(std::string_view key);
    void applyRunOnLoad(std::string_view key);
    void applyDefaultButton(std::string_view key);
    void applyEscapeCloses(std::string_view key);

    Toolkit& m_toolkit;
    PlayerEnvironment m_environment;
    // Before the stack and the registry: the controls' peers go before the window they are on.
    std::unique_ptr<WindowPeer> m_window;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Shell> m_shell;
    // Before the registry: the objects let go of their pictures first.
    PictureLibrary m_pictures;
    ControlStack m_stack;
    ComponentRegistry m_components;
    KeyboardFocus m_focus;
    std::unique_ptr<TVirtualIniFile> m_menuIni;
    std::unique_ptr<PlayerScriptHost> m_scriptHost;
    ErrorListener m_errorListener;
    std::string m_menuName;
    std::vector<std::string> m_languages; // most wanted first
    std::string m_applyingSection;
    MenuFont m_windowFont;
    std::string m_hint;
    std::string m_formName { "Form1" };

    TMediaPlayer* m_klik { nullptr };
    TMediaPlayer* m_mediaPlayer1 { nullptr };
    // What the sound system keeps ready for the click sounds, once a menu has any.
    std::shared_ptr<void> m_preparedClickSounds;
    TStreamDirectorComponent* m_sd { nullptr };

    std::string m_programDir;
    int m_formMouseX { 0 };
    int m_formMouseY { 0 };
    int m_entryDepth { 0 };
    bool m_quitRequested { false };

    int32_t m_color;
    int32_t m_objectCount { 0 };
    bool m_autoSize { false };
    bool m_transparent { false };
    bool m_runOnLoad { false }; // [main] run_on_load: the script runs after a switch too
    int32_t m_transparentColor;
    // The object Return clicks wherever the focus is, by name; empty: none.
    std::string m_defaultButton;
    bool m_escapeCloses { false };
};

}
