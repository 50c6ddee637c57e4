#include "model/TForm1.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/MenuLanguage.h"
#include "core/NativePath.h"
#include "core/Utf8Text.h"
#include "ini/ObjectSections.h"
#include "ini/TVirtualIniFile.h"
#include "model/AuxiliaryComponents.h"
#include "model/Colors.h"
#include "model/Cursors.h"
#include "model/InputFilters.h"
#include "model/MenuText.h"
#include "model/PlayerScriptHost.h"
#include "model/TControl.h"
#include "model/TImage.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TMediaPlayer.h"
#include "model/TRichEdit.h"
#include "model/TShape.h"
#include "model/TTimer.h"
#include "package/ScratchFolder.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Shell.h"
#include "toolkit/SoundPlayer.h"
#include "script/ScriptEngine.h"
#include "toolkit/Toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace autorun {

namespace {

using CreatorFunction = void (*)(const CreatorContext&, int32_t);

// Section types compared exactly, in this order.
constexpr std::pair<std::string_view, CreatorFunction> objectTypes[] = {
    { "label", txt_create },
    { "button", knk_create },
    { "memo", richedit_create },
    { "picture", pic_create },
    { "shape", shape_create },
    { "timer", timer_create },
};

// The frames of the "window" key; any other number keeps the frame the window has.
constexpr FrameStyle frameStyles[] = { FrameStyle::Single, FrameStyle::Dialog, FrameStyle::None, FrameStyle::ToolWindow };

}

// The [main] keys in the order the window takes them; the checker reads the same rows.
struct TForm1::MainKey {
    menukeys::Key key;
    void (TForm1::*apply)(std::string_view key);
};

const TForm1::MainKey TForm1::mainKeys[] = {
    { { "color", menukeys::Value::Integer }, &TForm1::applyColor },
    { { "alpha_blend", menukeys::Value::Integer }, &TForm1::applyAlphaBlend },
    { { "music", menukeys::Value::File }, &TForm1::applyMusic },
    { { "music_repeat", menukeys::Value::Boolean }, &TForm1::applyMusicRepeat },
    { { "music_loop", menukeys::Value::Boolean }, &TForm1::applyMusicLoop },
    { { "cursor", menukeys::Value::Integer }, &TForm1::applyCursor },
    { { "obj_count", menukeys::Value::Integer }, &TForm1::applyObjectCount },
    { { "h", menukeys::Value::Integer }, &TForm1::applyHeight },
    { { "w", menukeys::Value::Integer }, &TForm1::applyWidth },
    { { "auto_size", menukeys::Value::Boolean }, &TForm1::applyAutoSize },
    { { "left", menukeys::Value::Integer }, &TForm1::applyLeft },
    { { "top", menukeys::Value::Integer }, &TForm1::applyTop },
    { { "caption", menukeys::Value::Text }, &TForm1::applyCaption },
    { { "window", menukeys::Value::Integer }, &TForm1::applyWindow },
    { { "transparent", menukeys::Value::Boolean }, &TForm1::applyTransparent },
    { { "transparent_color", menukeys::Value::Integer }, &TForm1::applyTransparentColor },
    { { "run_on_load", menukeys::Value::Boolean }, &TForm1::applyRunOnLoad },
    { { "default_button", menukeys::Value::Text }, &TForm1::applyDefaultButton },
    { { "escape_closes", menukeys::Value::Boolean }, &TForm1::applyEscapeCloses },
};

std::span<const menukeys::Key> TForm1::mainKeyList()
{
    static const std::vector<menukeys::Key> keys = [] {
        std::vector<menukeys::Key> all;
        for (const MainKey& row : mainKeys)
            all.push_back(row.key);
        return all;
    }();
    return keys;
}

TForm1::TForm1(Toolkit& toolkit, PlayerEnvironment environment)
    : m_toolkit(toolkit), m_environment(std::move(environment)), m_window(toolkit.createWindow(*this)), m_pictures(toolkit),
      m_components([&toolkit](std::function<void()> task) { toolkit.post(std::move(task)); }),
      m_focus(m_components, *m_window),
      m_menuIni(std::make_unique<TVirtualIniFile>()), m_color(clSilver), m_transparentColor(clBtnFace)
{
    m_windowFont.name = "Verdana";
    m_windowFont.size = 9; // 12 pixels at 96 dots per inch, the window's own font
    setMenuColor(clSilver);
    m_dialogs = m_environment.createDialogs(m_environment.applicationTitle);
    m_shell = m_environment.createShell();
    m_scriptHost = std::make_unique<PlayerScriptHost>(*this);
    createAuxiliaryComponents();
}

TForm1::~TForm1()
{
    // Hidden first, the window has nothing to repaint while its objects go: shown, every
    // control taken off it marks its place for a repaint, which grows with their number.
    if (m_window)
        m_window->setVisible(false);
    m_stack.clear();
}

// Marks a component as the window's own: the tag keeps HideMenuObjects from hiding it, and the
// flag keeps windowKeyTyped from taking it for a menu button. The reference returned lets the
// caller keep a typed pointer.
Component& TForm1::adoptAuxiliary(std::unique_ptr<Component> component, std::string_view name)
{
    Component& adopted = m_components.add(std::move(component));
    adopted.setAuxiliary(true);
    adopted.setTag(auxiliaryTag);
    m_components.setName(adopted, name);
    return adopted;
}

// The order is the window's component order, which the read-outs walk.
void TForm1::createAuxiliaryComponents()
{
    auto label1 = std::make_unique<TLabel>(site(), m_windowFont);
    label1->hide();
    label1->setOnMouseUp([this](TLabel& label) { Label1MouseUp(label); });
    adoptAuxiliary(std::move(label1), "Label1");
    auto kar = std::make_unique<TImage>(site());
    kar->hide();
    adoptAuxiliary(std::move(kar), "kar");
    auto sh = std::make_unique<TShape>(site());
    sh->hide();
    adoptAuxiliary(std::move(sh), "Sh");
    adoptAuxiliary(std::make_unique<TAuxiliaryComponent>(ComponentKind::SpeedButton), "SpeedButton1");
    m_klik = &static_cast<TMediaPlayer&>(
        adoptAuxiliary(std::make_unique<TMediaPlayer>(m_environment.createSoundPlayer), "m_klik"));
    m_mediaPlayer1 = &static_cast<TMediaPlayer&>(adoptAuxiliary(
        std::make_unique<TMediaPlayer>(
            m_environment.createMusicPlayer ? m_environment.createMusicPlayer : m_environment.createSoundPlayer),
        "MediaPlayer1"));
    const std::pair<std::string_view, KeyPressFilter> editors[] = {
        { "RichEdit1", RichEdit1KeyPress },
        { "memo_cif", memo_cifKeyPress },
        { "memo_numb", memo_numbKeyPress },
        { "memo_chars", nullptr },
    };
    for (const auto& [name, filter] : editors) {
        auto editor = std::make_unique<TRichEdit>(site(), m_windowFont);
        editor->hide();
        editor->setKeyPressFilter(filter);
        adoptAuxiliary(std::move(editor), name);
    }
    auto timer1 = std::make_unique<TTimer>(m_toolkit);
    timer1->setEnabled(false);
    timer1->setOnTimer([this](TTimer& timer) { Timer1Timer(timer); });
    adoptAuxiliary(std::move(timer1), "Timer1");
    m_sd = &static_cast<TStreamDirectorComponent&>(adoptAuxiliary(std::make_unique<TStreamDirectorComponent>(), "sd"));
}

ScriptEngine& TForm1::engine() { return m_scriptHost->engine(); }

SoundPlayer& TForm1::musicPlayer() { return m_mediaPlayer1->player(); }
SoundPlayer& TForm1::clickPlayer() { return m_klik->player(); }

ControlSite TForm1::site() { return ControlSite { m_toolkit, *m_window, m_stack, m_pictures }; }

// Made afresh by each ApplyMenu, since FormCreate and dat_load replace the object m_menuIni points
// to.
CreatorContext TForm1::creatorContext()
{
    return CreatorContext { site(), m_components, *m_menuIni, m_programDir, *this, m_windowFont };
}

void TForm1::runEntryPoint(const std::function<void()>& step)
{
    ++m_entryDepth;
    try {
        step();
    } catch (const Exception& error) {
        reportError(error.message());
    } catch (const std::bad_alloc&) {
        reportError("Out of memory");
    } catch (const std::exception& error) {
        reportError(error.what());
    } catch (...) {
        reportError("Unknown error");
    }
    // `close` lets the rest of the running scripts finish: the program is told to end only
    // when the outermost entry point is done, so no waiting box inside it is cut short.
    // What the scripts hid, disabled or freed no longer holds the focus.
    if (m_entryDepth == 1 && !m_quitRequested)
        m_focus.settle();
    if (--m_entryDepth == 0 && m_quitRequested) {
        m_quitRequested = false;
        if (m_environment.quitApplication)
            m_environment.quitApplication();
    }
}

void TForm1::reportError(std::string_view text)
{
    try {
        // Taken and cleared in one step: an error during ApplyMenu names the section being
        // applied, and the next error does not inherit it. Outside a menu load the section is
        // empty.
        const std::string section = std::exchange(m_applyingSection, {});
        if (m_errorListener)
            m_errorListener(text, section);
        m_dialogs->showErrorReport(text);
    } catch (...) {
        // The box itself failed (out of memory): nothing is left to tell the user with.
    }
}

void TForm1::FormCreate()
{
    runEntryPoint([this] {
        const PictureLibrary::Start start(m_pictures);
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        engine().setRunFlag(true);
        m_programDir = adoptProgramFolder(m_environment.currentDirectory);
        m_menuIni = std::make_unique<TVirtualIniFile>();
        m_languages = m_environment.userLanguages;
        m_menuName = chosenMenu("menu1");
        m_environment.unpackMenu(m_sd->director(), m_menuName);
        loadScratchFile(ScratchFile::MayBeMissing);
        ApplyMenu();
        ScriptDoing("main");
    });
}

void TForm1::loadScratchFile(ScratchFile expected)
{
    if (expected == ScratchFile::MayBeMissing && !holdsScratchFile(m_environment))
        return;
    m_menuIni->LoadFromText(readScratchFile(m_environment));
}

// A package without variants ("NAME@TAG") gives every name back unchanged, so its menus load
// as they always did.
std::string TForm1::chosenMenu(std::string_view name)
{
    if (const std::optional<MenuVariant> variant = menuVariantOf(name)) {
        m_languages = { variant->language };
        return std::string(name);
    }
    if (!m_environment.hasMenu)
        return std::string(name);
    for (const std::string& candidate : variantCandidates(name, m_languages)) {
        if (m_environment.hasMenu(candidate))
            return candidate;
    }
    // The file "readme.ru.ini" packs as "readme@ru": a name spelt as the file was names it too.
    const std::string asVariant = menuNameOfStem(name);
    if (asVariant != name && m_environment.hasMenu(asVariant)) {
        m_languages = { menuVariantOf(asVariant)->language };
        return asVariant;
    }
    return std::string(name);
}

void TForm1::menu_load(std::string_view menuName)
{
    const PictureLibrary::Start start(m_pictures);
    HideMenuObjects();
    m_menuName = chosenMenu(menuName);
    m_environment.unpackMenu(m_sd->director(), m_menuName);
    loadScratchFile(ScratchFile::MustExist);
    ApplyMenu();
    runScriptAfterSwitch();
}

// An extension: the menus of old never ran [main]'s script after a switch, so only a menu
// that asks for it with run_on_load=1 gets it.
void TForm1::runScriptAfterSwitch()
{
    if (m_runOnLoad)
        ScriptDoing("main");
}

void TForm1::dat_load(std::string_view path)
{
    const PictureLibrary::Start start(m_pictures);
    HideMenuObjects();
    m_menuName = path;
    m_menuIni = std::make_unique<TVirtualIniFile>();
    // A FIFO or a device is refused before it is opened: reading one would hold the window.
    const std::string bytes = readNativeFileBounded(toNativePath(path), NoLimit, path).bytes;
    // Menu files written on Linux are mostly UTF-8: they read as the author sees them.
    m_menuIni->LoadFromText(ansiTextOf(bytes));
    ApplyMenu();
    runScriptAfterSwitch();
}

void TForm1::ApplyMenu()
{
    // Kept when an error leaves, for the trace to name the section.
    m_applyingSection = "main";
    for (const MainKey& key : mainKeys)
        (this->*key.apply)(key.key.name);

    const CreatorContext context = creatorContext();
    bool clickSounds = false;
    for (const int32_t k : objectSectionNumbers(*m_menuIni, m_objectCount)) {
        m_applyingSection = objectSection(k);
        const std::string type = m_menuIni->ReadString(objectSection(k), "type", "");
        for (const auto& [name, create] : objectTypes) {
            if (type == name)
                create(context, k);
        }
        clickSounds = clickSounds || !m_menuIni->ReadString(objectSection(k), "music", "").empty();
    }
    if (clickSounds && !m_preparedClickSounds && m_environment.prepareClickSounds)
        m_preparedClickSounds = m_environment.prepareClickSounds();
    if (m_autoSize)
        fitToObjects();
    updateTransparency();
    m_focus.restore(*m_menuIni);

    m_applyingSection = "main";
    SoundPlayer& music = musicPlayer();
    if (isExistingFile(toNativePath(music.fileName()))) {
        music.open();
        music.play();
    }
    m_applyingSection.clear();
}

void TForm1::HideMenuObjects()
{
    // Timers are stopped first and without a look at the tag, so Timer1 stops too. The second pass
    // spares the window's own controls and skips components that are not visual.
    for (Component* component : m_components.components()) {
        if (component->kind() == ComponentKind::Timer)
            static_cast<TTimer*>(component)->setEnabled(false);
    }
    for (Component* component : m_components.components()) {
        if (component->tag() == auxiliaryTag)
            continue;
        if (auto* control = dynamic_cast<TControl*>(component))
            control->hide();
    }
}

void TForm1::FormClose()
{
    removeScratch(m_environment);
    if (m_environment.quitApplication)
        m_environment.quitApplication();
}

// Inside an entry point this only leaves a note for runEntryPoint. Outside one nothing would act
// on the note, so the program is told at once.
void TForm1::requestQuit()
{
    if (m_entryDepth > 0) {
        m_quitRequested = true;
        return;
    }
    if (m_environment.quitApplication)
        m_environment.quitApplication();
}

void TForm1::ScriptDoing(const std::string& section) { engine().ScriptDoing(section); }

// ---- event routing ----

void TForm1::objectEvent(Component& object, ClickSound sound)
{
    runEntryPoint([&] { handleObjectEvent(object, sound); });
}

void TForm1::handleObjectEvent(Component& object, ClickSound soundPlace)
{
    ComponentEventScope scope(m_components, object);
    engine().setCurrentObjectName(object.name());
    const std::string section = objectSection(object.tag());
    const std::string sound = m_menuIni->ReadString(section, "music", "");
    // The test is on the value as written; buttons and pictures play it from under
    // ProgramDir, which is the same file while the current directory has not moved.
    if (!sound.empty() && isExistingFile(toNativePath(sound))) {
        SoundPlayer& click = clickPlayer();
        click.setFileName(soundPlace == ClickSound::UnderProgramDir ? m_programDir + sound : sound);
        click.open();
        click.play();
    }
    ScriptDoing(section);
}

void TForm1::SpeedButton1Click(TLbSpeedButton& button) { objectEvent(button, ClickSound::UnderProgramDir); }
void TForm1::clickButton(TLbSpeedButton& button) { handleObjectEvent(button, ClickSound::UnderProgramDir); }
void TForm1::karMouseDown(TImage& picture) { objectEvent(picture, ClickSound::UnderProgramDir); }
void TForm1::Label1MouseUp(TLabel& label) { objectEvent(label, ClickSound::AsWritten); }

// Unlike a click, a timer plays no sound and leaves the current object's name as it was.
void TForm1::Timer1Timer(TTimer& timer)
{
    runEntryPoint([&] {
        ComponentEventScope scope(m_components, timer);
        ScriptDoing(objectSection(timer.tag()));
    });
}

void TForm1::FormMouseMove(int x, int y)
{
    m_formMouseX = x;
    m_formMouseY = y;
}

bool TForm1::windowKeyTyped(char key)
{
    for (Component* component : m_components.components()) {
        auto* button = component->kind() == ComponentKind::Button && !component->isAuxiliary()
            ? static_cast<TLbSpeedButton*>(component) : nullptr;
        if (button && button->isVisible() && button->isEnabled() && button->hasAccelerator(key)) {
            // The first match in component order wins. The loop ends right after the click, as the
            // script may have changed the components, and the key counts as used even if the
            // script failed.
            SpeedButton1Click(*button);
            return true;
        }
    }
    return false;
}

bool TForm1::windowKeyPressed(WindowKey key)
{
    switch (key) {
    case WindowKey::Tab:
    case WindowKey::BackTab:
        runEntryPoint([&] {
            m_focus.step(key == WindowKey::Tab ? KeyboardFocus::Step::Next : KeyboardFocus::Step::Previous);
        });
        return true;
    case WindowKey::Return:
        if (!m_defaultButton.empty()) {
            Component* named = m_components.find(m_defaultButton);
            // A memo is no button: it takes its Return itself.
            if (named && named->kind() != ComponentKind::Memo && KeyboardFocus::takesFocus(*named)) {
                m_focus.keyboardUsed();
                clickAsPointer(static_cast<TControl&>(*named));
                return true;
            }
        }
        [[fallthrough]];
    case WindowKey::Space:
        if (TControl* focused = m_focus.focused()) {
            m_focus.keyboardUsed();
            clickAsPointer(*focused);
            return true;
        }
        return false;
    case WindowKey::Escape:
        if (!m_escapeCloses)
            return false;
        windowClosing();
        return true;
    }
    return false;
}

void TForm1::windowControlFocused(ControlPeer& control)
{
    for (Component* component : m_components.components()) {
        auto* object = isObjectKind(component->kind()) && component->kind() != ComponentKind::Timer
            ? static_cast<TControl*>(component) : nullptr;
        if (object && &object->peer() == &control) {
            runEntryPoint([&] { m_focus.follow(*object); });
            return;
        }
    }
}

void TForm1::windowClosing()
{
    runEntryPoint([this] { FormClose(); });
}

// ---- the window's look ----

void TForm1::setMenuColor(int32_t color)
{
    m_color = color;
    m_window->setColor(color);
}

// The frame grows around the controls that are shown, from the client area's corner.
void TForm1::fitToObjects()
{
    int right = 0;
    int bottom = 0;
    for (const Component* component : m_components.components()) {
        const auto* control = dynamic_cast<const TControl*>(component);
        if (!control || !control->isVisible())
            continue;
        right = std::max(right, control->bounds().right());
        bottom = std::max(bottom, control->bounds().bottom());
    }
    // With nothing shown inside the client area the window keeps its size instead of shrinking to
    // its frame.
    if (right <= 0 || bottom <= 0)
        return;
    const Rect outer = m_window->outerGeometry();
    const Size client = m_window->clientSize();
    // Outer minus client size is what the frame takes: with an outer width of 340, a client width
    // of 334 and a rightmost edge at 300, the new width is 300 + 340 - 334 = 306.
    setOuterSize(right + outer.width - client.width, bottom + outer.height - client.height);
}

void TForm1::updateTransparency()
{
    m_window->setColorKey(m_transparent ? std::optional<int32_t>(m_transparentColor) : std::nullopt);
}

void TForm1::setTransparent(bool transparent)
{
    // Takes effect at once, unlike the "transparent" key, which waits for the end of ApplyMenu.
    m_transparent = transparent;
    updateTransparency();
}

void TForm1::setWindowFont(const MenuFont& menuFont)
{
    m_windowFont = menuFont;
    m_window->setFont(m_windowFont);
}

void TForm1::setFormName(std::string_view name)
{
    // An empty name passes. Both checks come before the assignment, so a refused name leaves the
    // old one; "form2" is refused unless the window already has that name in some case.
    if (!name.empty() && !ComponentRegistry::isValidIdentifier(name))
        autorun::raise("''%s'' is not a valid component name", { name });
    // The window's name lives among the application's windows, not among its own objects;
    // another case of its own name is no clash.
    if (!equalsIgnoreCaseAscii(name, m_formName) && equalsIgnoreCaseAscii(name, "Form2"))
        autorun::raise("A component named %s already exists", { name });
    m_formName = name;
}

// ---- [main] keys ----

void TForm1::applyColor(std::string_view key) { setMenuColor(m_menuIni->ReadInteger("main", key, clBtnFace)); }

void TForm1::applyAlphaBlend(std::string_view key)
{
    // Only the low byte counts: 256 gives 0, 300 gives 44 and -1 gives 255.
    m_window->setAlpha(m_menuIni->ReadInteger("main", key, 255) & 0xFF);
}

void TForm1::applyMusic(std::string_view key)
{
    // Only names the file; ApplyMenu starts it last, when repeat and loop are set too.
    musicPlayer().setFileName(m_programDir + m_menuIni->ReadString("main", key, ""));
}

void TForm1::applyMusicRepeat(std::string_view key)
{
    musicPlayer().setAutoRewind(m_menuIni->ReadBool("main", key, false));
}

// Not a key of the Windows menus, whose music plays once per load: every menu sets it anew,
// so a menu without it plays its music once as they do.
void TForm1::applyMusicLoop(std::string_view key)
{
    musicPlayer().setLooping(m_menuIni->ReadBool("main", key, false));
}

void TForm1::applyCursor(std::string_view key)
{
    m_window->setCursor(cursorNumberFromKey(m_menuIni->ReadInteger("main", key, 3)));
}

void TForm1::applyObjectCount(std::string_view key) { m_objectCount = m_menuIni->ReadInteger("main", key, 0); }

void TForm1::applyHeight(std::string_view key)
{
    setOuterSize(outerGeometry().width, m_menuIni->ReadInteger("main", key, 363));
}

void TForm1::applyWidth(std::string_view key)
{
    setOuterSize(m_menuIni->ReadInteger("main", key, 340), outerGeometry().height);
}

void TForm1::applyAutoSize(std::string_view key)
{
    m_autoSize = m_menuIni->ReadBool("main", key, false);
    if (m_autoSize)
        fitToObjects();
}

void TForm1::applyLeft(std::string_view key)
{
    const Rect outer = outerGeometry();
    // Without the key the window is centred, each half rounded down: a screen 1366 wide and a
    // window 341 wide give 683 - 170 = 513.
    const int32_t left = m_menuIni->ReadInteger("main", key, m_toolkit.screenSize().width / 2 - outer.width / 2);
    setOuterPosition(left, outer.y);
}

void TForm1::applyTop(std::string_view key)
{
    const Rect outer = outerGeometry();
    const int32_t top = m_menuIni->ReadInteger("main", key, m_toolkit.screenSize().height / 2 - outer.height / 2);
    setOuterPosition(outer.x, top);
}

void TForm1::applyCaption(std::string_view key) { setCaption(m_menuIni->ReadString("main", key, "AutoRun from Qarno")); }

void TForm1::applyWindow(std::string_view key)
{
    const int32_t style = m_menuIni->ReadInteger("main", key, 0);
    // Starts at 1, so 0, which is also the value of a missing key, keeps the present frame: after
    // a menu with window=2, a menu without the key still has no frame.
    if (style >= 1 && style < static_cast<int32_t>(std::size(frameStyles)))
        m_window->setFrameStyle(frameStyles[style]);
}

void TForm1::applyTransparent(std::string_view key) { m_transparent = m_menuIni->ReadBool("main", key, false); }

void TForm1::applyRunOnLoad(std::string_view key) { m_runOnLoad = m_menuIni->ReadBool("main", key, false); }

void TForm1::applyTransparentColor(std::string_view key)
{
    m_transparentColor = m_menuIni->ReadInteger("main", key, clBtnFace);
}

// Not keys of the Windows menus: every menu sets them anew, so a menu without them leaves
// Return and Escape as they were.
void TForm1::applyDefaultButton(std::string_view key) { m_defaultButton = m_menuIni->ReadString("main", key, ""); }

void TForm1::applyEscapeCloses(std::string_view key) { m_escapeCloses = m_menuIni->ReadBool("main", key, false); }

}
