/*
 * Shows a menu as a window: applies the [main] keys of an ini to the window, creates the objects
 * its numbered sections describe, and runs script sections when they are clicked or a timer fires.
 * FormCreate, menu_load and dat_load each fill m_menuIni and then go through ApplyMenu, where
 * keys, objects, fitting, transparency and music follow in that order. Start-up, object and timer
 * events and closing run inside runEntryPoint, which reports exceptions and holds back a requested
 * quit. Menu sizes include the window frame, so they are set again once the real frame is known.
 */
#include "app/TForm1.h"

#include "app/PlayerScriptHost.h"
#include "app/TStreamDirectorComponent.h"
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/NativePath.h"
#include "core/Utf8Text.h"
#include "ini/ObjectSections.h"
#include "ini/TVirtualIniFile.h"
#include "objects/AuxiliaryComponents.h"
#include "objects/Colors.h"
#include "objects/Cursors.h"
#include "objects/MemoComponent.h"
#include "objects/MenuText.h"
#include "objects/PictureComponent.h"
#include "objects/TLabel.h"
#include "objects/TLbSpeedButton.h"
#include "objects/TMediaPlayer.h"
#include "objects/TShape.h"
#include "objects/TTimer.h"
#include "package/ScratchFolder.h"
#include "platform/Dialogs.h"
#include "platform/Factories.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowTitle.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace autorun {

namespace {

// False for a directory, an empty path and a path that cannot be examined: the error_code overload
// reports such failures without throwing.
bool isExistingFile(const std::string& nativePath)
{
    std::error_code error;
    return std::filesystem::is_regular_file(nativePath, error);
}

// Opens a menu file for reading; raises the platform's "Cannot open file" error.
std::ifstream openMenuFile(const std::string& nativePath, std::string_view shownPath)
{
    std::ifstream stream(nativePath, std::ios::binary);
    if (!stream)
        autorun::raise("Cannot open file \"%s\". %s", { shownPath, std::strerror(errno) });
    return stream;
}

// Without a screen the size is 0 by 0, and centreOnScreen then ends at the top left corner through
// its clamping.
QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

using CreatorFunction = void (*)(const CreatorContext&, int32_t);

// Section types compared exactly, in this order.
struct ObjectType {
    std::string_view type;
    CreatorFunction create;
};
// A section whose type is not in this table, such as "Label" with a capital or no type at all,
// creates nothing and raises no error.
constexpr ObjectType objectTypes[] = {
    { "label", txt_create },
    { "button", knk_create },
    { "memo", richedit_create },
    { "picture", pic_create },
    { "shape", shape_create },
    { "timer", timer_create },
};

// The window's frame before a menu sets one: a fixed single frame with the system menu and
// the minimise button.
constexpr Qt::WindowFlags singleFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}

// Ties a [main] key to the method that applies it. The method gets the key back as its argument,
// so the name is spelled only in the table.
struct TForm1::MainKey {
    std::string_view key;
    void (TForm1::*apply)(std::string_view key);
};

// Applied from top to bottom, and the order counts. `h` and `w` come before `left` and `top`,
// whose defaults centre the window by its current size. All entries run for each menu, even for
// absent keys, so most settings of the previous menu fall back to their defaults.
const TForm1::MainKey TForm1::mainKeys[] = {
    { "color", &TForm1::applyColor },
    { "alpha_blend", &TForm1::applyAlphaBlend },
    { "music", &TForm1::applyMusic },
    { "music_repeat", &TForm1::applyMusicRepeat },
    { "music_loop", &TForm1::applyMusicLoop },
    { "cursor", &TForm1::applyCursor },
    { "obj_count", &TForm1::applyObjectCount },
    { "h", &TForm1::applyHeight },
    { "w", &TForm1::applyWidth },
    { "auto_size", &TForm1::applyAutoSize },
    { "left", &TForm1::applyLeft },
    { "top", &TForm1::applyTop },
    { "caption", &TForm1::applyCaption },
    { "window", &TForm1::applyWindow },
    { "transparent", &TForm1::applyTransparent },
    { "transparent_color", &TForm1::applyTransparentColor },
};

// The dialogs come early because reportError shows its box through them. The script host must
// exist before a script runs, since engine() goes through it, and the auxiliary components need
// the window font set above them.
TForm1::TForm1(PlayerEnvironment environment, QWidget* parent)
    : QWidget(parent, singleFrame), m_environment(std::move(environment)),
      m_menuIni(std::make_unique<TVirtualIniFile>()), m_color(clSilver), m_transparentColor(clBtnFace)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(12);
    setFont(font);
    m_windowFont = MenuFont::fromQFont(font);
    m_windowFont.name = "Verdana";
    m_windowFont.size = 9; // 12 pixels at 96 dots per inch
    setAutoFillBackground(true);
    setMenuColor(clSilver);
    // Without tracking, Qt sends move events only while a button is held, and the stored mouse
    // position would go stale.
    setMouseTracking(true);
    setFixedSize(m_outerSize);
    m_dialogs = m_environment.createDialogs(this, m_environment.applicationTitle);
    m_shell = m_environment.createShell ? m_environment.createShell() : platform::createDesktopShell();
    m_scriptHost = std::make_unique<PlayerScriptHost>(*this);
    m_scriptRunner = [this](const std::string& section) { engine().ScriptDoing(section); };
    createAuxiliaryComponents();
}

TForm1::~TForm1() = default;

// Makes the fixed components that exist whatever menu is loaded. They share auxiliaryTag, by which
// HideMenuObjects tells them from the objects of a menu and leaves their visibility alone.
void TForm1::createAuxiliaryComponents()
{
    auto adopt = [this](Component& component, std::string_view name) {
        m_components.add(component);
        component.setAuxiliary(true);
        component.setTag(auxiliaryTag);
        m_components.setName(component, name);
    };
    auto* label1 = new TLabel(this, m_windowFont);
    label1->hide();
    label1->onMouseUp = [this](TLabel& label) { Label1MouseUp(label); };
    adopt(*label1, "Label1");
    adopt(*createAuxiliaryPicture(*this), "kar");
    auto* sh = new TShape(this);
    sh->hide();
    adopt(*sh, "Sh");
    adopt(*new TAuxiliaryComponent(this, ComponentKind::SpeedButton), "SpeedButton1");
    m_klik = new TMediaPlayer(this, m_environment.createSoundPlayer);
    adopt(*m_klik, "m_klik");
    // The music gets its own kind of player where the environment offers one, and otherwise the
    // same kind as the click sounds.
    m_mediaPlayer1 = new TMediaPlayer(
        this, m_environment.createMusicPlayer ? m_environment.createMusicPlayer : m_environment.createSoundPlayer);
    adopt(*m_mediaPlayer1, "MediaPlayer1");
    const std::pair<std::string_view, KeyPressFilter> editors[] = {
        { "RichEdit1", RichEdit1KeyPress },
        { "memo_cif", memo_cifKeyPress },
        { "memo_numb", memo_numbKeyPress },
        { "memo_chars", nullptr },
    };
    for (const auto& [editor, filter] : editors)
        adopt(*createAuxiliaryMemo(*this, m_windowFont, filter), editor);
    auto* timer1 = new TTimer(this);
    timer1->setEnabled(false);
    timer1->setOnTimer([this](TTimer& timer) { Timer1Timer(timer); });
    adopt(*timer1, "Timer1");
    m_sd = new TStreamDirectorComponent(this);
    adopt(*m_sd, "sd");
}

ScriptEngine& TForm1::engine() { return m_scriptHost->engine(); }
const std::string& TForm1::CurrentObjectName() const { return m_scriptHost->engine().CurrentObjectName(); }
bool TForm1::RunFlag() const { return m_scriptHost->engine().RunFlag(); }
void TForm1::setRunFlag(bool flag) { m_scriptHost->engine().setRunFlag(flag); }

platform::SoundPlayer& TForm1::musicPlayer() { return m_mediaPlayer1->player(); }
platform::SoundPlayer& TForm1::clickPlayer() { return m_klik->player(); }

// Takes m_menuIni as it is at the time of the call. FormCreate and dat_load put a new ini in its
// place, so a context must not be kept across a load.
CreatorContext TForm1::creatorContext()
{
    return CreatorContext { *this, m_components, *m_menuIni, m_programDir, *this, m_windowFont };
}

// The border between event handlers and code that may raise: nothing thrown by `step` gets out to
// the Qt event loop. Calls nest, for example when a timer fires while a clicked button's script
// waits in a box: the depth is then 2. A quit asked for by the timer script waits until the
// button's script has finished too and the depth is back at 0.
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
    if (--m_entryDepth == 0 && m_quitRequested) {
        // Cleared before the call, so one request ends the program once.
        m_quitRequested = false;
        if (m_environment.quitApplication)
            m_environment.quitApplication();
    }
}

void TForm1::reportError(std::string_view text)
{
    try {
        // Taken out and emptied in one step, so that a later error outside ApplyMenu is not blamed
        // on this section.
        const std::string section = std::exchange(m_applyingSection, {});
        if (m_errorListener)
            m_errorListener(text, section);
        // Comes after the listener, so the listener has the error before the box is put up.
        m_dialogs->showErrorReport(text);
    } catch (...) {
        // The box itself failed (out of memory): nothing is left to tell the user with.
    }
}

// An error in one step skips all later ones: a menu1 that cannot be unpacked is reported, and
// neither ApplyMenu nor the [main] script runs.
void TForm1::FormCreate()
{
    runEntryPoint([this] {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        setRunFlag(true);
        m_programDir = adoptProgramFolder(m_environment.currentDirectory);
        m_menuIni = std::make_unique<TVirtualIniFile>();
        // Set before the unpacking, so that an error there already has a menu name to go with it.
        m_menuName = "menu1";
        m_environment.unpackMenu(m_sd->director(), "menu1");
        // A missing scratch file is accepted here and leaves the new ini empty. ApplyMenu then
        // works from the defaults, such as an outer size of 340 by 363.
        loadScratchFile(false);
        ApplyMenu();
        ScriptDoing("main");
    });
}

// Reads the file that unpackMenu is expected to have filled. With `mustExist` a missing file goes
// on to openMenuFile, which raises "Cannot open file"; without it the ini stays as it is.
void TForm1::loadScratchFile(bool mustExist)
{
    const std::string& path = m_environment.scratchFile;
    if (!mustExist && !isExistingFile(path))
        return;
    std::ifstream stream = openMenuFile(path, fromNativePath(path));
    m_menuIni->LoadFromStream(&stream);
}

// The old objects are hidden before the new menu is unpacked, so a failed load leaves them hidden
// and m_menuName already naming the new menu. Unlike FormCreate this does not run the [main]
// script itself.
void TForm1::menu_load(std::string_view menuName)
{
    HideMenuObjects();
    m_menuName = menuName;
    m_environment.unpackMenu(m_sd->director(), menuName);
    loadScratchFile(true);
    ApplyMenu();
}

// Loads a menu from a file by path instead of unpacking it by name. The path is converted for
// opening, while the error text and m_menuName keep it as the script wrote it.
void TForm1::dat_load(std::string_view path)
{
    HideMenuObjects();
    m_menuName = path;
    // Replaced before the file is opened: if opening fails, the ini in use is an empty one and no
    // longer that of the previous menu.
    m_menuIni = std::make_unique<TVirtualIniFile>();
    std::ifstream stream = openMenuFile(toNativePath(path), path);
    // Menu files written on Linux are mostly UTF-8: they read as the author sees them.
    const std::string bytes { std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
    m_menuIni->LoadFromText(ansiTextOf(bytes));
    ApplyMenu();
}

// Builds the window from m_menuIni. The callers hide the old objects first; this method only adds
// new ones. Any step may raise, and the later steps are then skipped.
void TForm1::ApplyMenu()
{
    // Kept when an error leaves, for the trace to name the section.
    m_applyingSection = "main";
    for (const MainKey& key : mainKeys)
        (this->*key.apply)(key.key);

    const CreatorContext context = creatorContext();
    for (const int32_t k : objectSectionNumbers(*m_menuIni, m_objectCount)) {
        m_applyingSection = objectSection(k);
        const std::string type = m_menuIni->ReadString(objectSection(k), "type", "");
        for (const ObjectType& kind : objectTypes) {
            if (type == kind.type)
                kind.create(context, k);
        }
    }
    // The `auto_size` key was applied before these objects existed, so the fit is made again now
    // that their sizes count.
    if (m_autoSize)
        fitToObjects();
    // Must follow the objects and the fit, because the mask is taken from the children as drawn at
    // the window's present size.
    updateTransparency();

    m_applyingSection = "main";
    platform::SoundPlayer& music = musicPlayer();
    // applyMusic stored the program folder plus the key's value. With no `music` key that is the
    // bare folder, which is no regular file, so nothing is played.
    if (isExistingFile(toNativePath(music.fileName()))) {
        music.open();
        music.play();
    }
    m_applyingSection.clear();
}

// Retires the objects of the menu being left by hiding them; none is deleted or removed from the
// registry here.
void TForm1::HideMenuObjects()
{
    // Timers go first and without a tag check, so Timer1 stops too. A timer left running would
    // look up its tag in the new ini: one made from [obj_3] of the old menu would run [obj_3] of
    // the new one.
    for (Component* component : m_components.components()) {
        if (component->kind() == ComponentKind::Timer)
            static_cast<TTimer*>(component)->setEnabled(false);
    }
    for (Component* component : m_components.components()) {
        if (component->tag() == auxiliaryTag)
            continue;
        switch (component->kind()) {
        case ComponentKind::Label:
        case ComponentKind::Button:
        case ComponentKind::Shape:
        case ComponentKind::Memo:
        case ComponentKind::Picture:
            if (QWidget* control = component->widget())
                control->hide();
            break;
        default:
            break;
        }
    }
}

void TForm1::FormClose()
{
    std::error_code error;
    // The error is ignored on purpose: a scratch file that was never written or is already gone
    // must not stop the closing.
    std::filesystem::remove(m_environment.scratchFile, error);
    if (m_environment.scratchFolder)
        m_environment.scratchFolder->remove();
    if (m_environment.quitApplication)
        m_environment.quitApplication();
}

// Inside an entry point only a flag is set, and runEntryPoint acts on it when the outermost one
// ends. With no entry point active the program is told to end at once.
void TForm1::requestQuit()
{
    if (m_entryDepth > 0) {
        m_quitRequested = true;
        return;
    }
    if (m_environment.quitApplication)
        m_environment.quitApplication();
}

// Scripts started by this window go through m_scriptRunner, which the constructor points at the
// engine. With an empty runner the section is skipped silently.
void TForm1::ScriptDoing(const std::string& section)
{
    if (m_scriptRunner)
        m_scriptRunner(section);
}

// ---- event routing ----

void TForm1::objectEvent(Component& object, bool soundUnderProgramDir)
{
    runEntryPoint([&] { handleObjectEvent(object, soundUnderProgramDir); });
}

// The tag is the object's section number: a button with tag 4 reads its sound from [obj_4] and
// runs that section. The section name is worked out before the script starts, since the script may
// load another menu.
void TForm1::handleObjectEvent(Component& object, bool soundUnderProgramDir)
{
    ComponentEventScope scope(object);
    engine().setCurrentObjectName(object.name());
    const std::string section = objectSection(object.tag());
    const std::string sound = m_menuIni->ReadString(section, "music", "");
    // The test is on the value as written; buttons and pictures play it from under
    // ProgramDir, which is the same file while the current directory has not moved.
    if (!sound.empty() && isExistingFile(toNativePath(sound))) {
        // A player apart from the music's, so a click sound does not replace the file set for the
        // background music.
        platform::SoundPlayer& click = clickPlayer();
        // The parts are simply joined, so m_programDir has to end in a separator: "/disc/" and
        // "click.wav" give "/disc/click.wav".
        click.setFileName(soundUnderProgramDir ? m_programDir + sound : sound);
        click.open();
        click.play();
    }
    ScriptDoing(section);
}

void TForm1::SpeedButton1Click(TLbSpeedButton& button) { objectEvent(button, true); }
// Does the work of a click without an entry point of its own, so an error travels on to the caller
// instead of being reported here.
void TForm1::clickButton(TLbSpeedButton& button) { handleObjectEvent(button, true); }
void TForm1::karMouseDown(Component& picture) { objectEvent(picture, true); }
void TForm1::Label1MouseUp(TLabel& label) { objectEvent(label, false); }

// Unlike a click, a tick plays no sound and leaves the current object name as it was.
void TForm1::Timer1Timer(TTimer& timer)
{
    runEntryPoint([&] {
        ComponentEventScope scope(timer);
        ScriptDoing(objectSection(timer.tag()));
    });
}

// Coordinates are relative to the window's client area, not to the screen.
void TForm1::FormMouseMove(int x, int y)
{
    m_formMouseX = x;
    m_formMouseY = y;
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    FormMouseMove(at.x(), at.y());
}

// A key that no control takes (memos take their own) clicks the first shown, enabled button
// whose caption underlines it, with or without Alt, as the menus' buttons always did.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    std::optional<std::string> key;
    if (text.size() == 1 && text[0].isPrint())
        key = utf8ToCp1251(text.toStdString());
    else if ((event->modifiers() & Qt::AltModifier) && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_Z)
        key = std::string(1, static_cast<char>(event->key()));
    // Captions are matched in menu bytes, so the key must come down to one byte. With Alt held the
    // text may be empty; Qt's codes for digits and letters equal their ASCII values, so Alt+P
    // still gives 'P'.
    if (key && key->size() == 1) {
        for (Component* component : m_components.components()) {
            auto* button = component->kind() == ComponentKind::Button && !component->isAuxiliary()
                ? dynamic_cast<TLbSpeedButton*>(component) : nullptr;
            if (button && button->isVisible() && button->isEnabled() && button->hasAccelerator((*key)[0])) {
                event->accept();
                // Nothing touches the component list after this call: the script may load another
                // menu and add components, which would upset a loop that went on.
                SpeedButton1Click(*button);
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    runEntryPoint([this] { FormClose(); });
    event->accept();
}

// ---- the window's geometry ----

QSize TForm1::frameExtra() const
{
    // A client area of 334 by 334 inside a frame of 340 by 363 gives 6 by 29. Until the window
    // manager has added a frame both rectangles are the same and the result is 0 by 0.
    const QSize extra = frameGeometry().size() - geometry().size();
    return { std::max(extra.width(), 0), std::max(extra.height(), 0) };
}

QRect TForm1::outerGeometry() const { return frameGeometry(); }

// Takes the size with the frame, as menus give it, while Qt fixes the size without it. For 340 by
// 363 and a frame of 6 by 29 the client area becomes 334 by 334. The wanted size and the frame
// reckoned with are kept, so that adoptFrame can tell whether the sum has to be done again.
void TForm1::setOuterSize(int width, int height)
{
    m_outerSize = { width, height };
    const QSize extra = frameExtra();
    m_frameExtraUsed = extra;
    // Every frame a menu can choose is fixed: the user cannot resize the window.
    setFixedSize(std::max(width - extra.width(), 0), std::max(height - extra.height(), 0));
}

void TForm1::setOuterPosition(int left, int top) { move(left, top); }

void TForm1::setMenuColor(int32_t color)
{
    m_color = color;
    QPalette shades = palette();
    shades.setColor(QPalette::Window, colorFromMenu(color));
    setPalette(shades);
}

// The bounds start at the window's origin, so the space left of and above the objects is kept. An
// object at x 10 and 100 wide ends at pixel 109, which makes the client area 110 wide.
void TForm1::fitToObjects()
{
    QRect bounds;
    for (Component* component : m_components.components()) {
        QWidget* control = component->widget();
        // isHidden() rather than isVisible(): before the window is first shown no child is visible
        // yet, though it may be set to appear.
        if (control && !control->isHidden())
            bounds = bounds.united(QRect(QPoint(0, 0), control->geometry().bottomRight()));
    }
    // With no shown object the window keeps the size it has instead of shrinking to nothing.
    if (bounds.isEmpty())
        return;
    const QSize extra = frameExtra();
    setOuterSize(bounds.width() + extra.width(), bounds.height() + extra.height());
}

// On a 1920 by 1080 screen a window of 340 by 363 goes to 790, 358. A window larger than the
// screen would get negative values; the clamp keeps its top left corner in view.
void TForm1::centreOnScreen()
{
    const QSize screen = screenSize();
    const QSize outer = frameGeometry().size();
    move(std::max((screen.width() - outer.width()) / 2, 0), std::max((screen.height() - outer.height()) / 2, 0));
}

// Styles 1 to 3 choose a frame. Any other number, including the default 0 of the `window` key,
// keeps the frame now in use, even one chosen by an earlier menu.
void TForm1::applyFrameStyle(int32_t style)
{
    Qt::WindowFlags flags;
    switch (style) {
    case 1:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        break;
    case 2:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case 3:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        return;
    }
    // An unchanged style stops here and spares a shown window the hiding and showing again below.
    if (flags == windowFlags())
        return;
    // Both are read before the flags change, as the window no longer counts as visible afterwards.
    const bool shown = isVisible();
    const QPoint position = pos();
    // Qt hides a window whose flags change; a shown menu window stays where it was.
    setWindowFlags(flags);
    move(position);
    if (shown)
        show();
}

void TForm1::updateTransparency()
{
    if (!m_transparent) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    // The key colour becomes a hole in the window's shape: those pixels show what lies behind
    // the window, and clicks on them reach it too.
    QImage image(size(), QImage::Format_RGB32);
    // A window's own background is not part of what render() draws for it.
    image.fill(colorFromMenu(m_color));
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Goes through the same conversion as the fill above, so equal menu colours match exactly.
    // With `color` and `transparent_color` both absent each is clBtnFace, and the bare background
    // is what becomes the hole.
    const QRgb key = colorFromMenu(m_transparentColor).rgb();
    const QBitmap holes = QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor));
    setMask(holes);
}

void TForm1::setTransparent(bool transparent)
{
    m_transparent = transparent;
    updateTransparency();
}

void TForm1::setWindowFont(const MenuFont& menuFont)
{
    m_windowFont = menuFont;
    setFont(m_windowFont.toQFont(font()));
}

// An empty name is accepted. "form2" in any case is refused, because that name belongs to the
// other window. The checks come first, so a refused name leaves the old one in place.
void TForm1::setFormName(std::string_view name)
{
    if (!name.empty() && !ComponentRegistry::isValidIdentifier(name))
        autorun::raise("''%s'' is not a valid component name", { name });
    // The window's name lives among the application's windows, not among its own objects;
    // another case of its own name is no clash.
    if (!equalsIgnoreCaseAscii(name, m_formName) && equalsIgnoreCaseAscii(name, "Form2"))
        autorun::raise("A component named %s already exists", { name });
    m_formName = name;
}

bool TForm1::event(QEvent* event)
{
    // Qt handles the event first, so that the title is adjusted on the window as the event left
    // it.
    const bool handled = QWidget::event(event);
    // An empty caption, or none after a failed start-up, is an empty title bar; the native
    // window is made again when the frame style changes.
    switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::WinIdChange:
    case QEvent::Show:
        platform::showEmptyTitleAsEmpty(*this);
        break;
    default:
        break;
    }
    return handled;
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    // Later shows, such as the one in applyFrameStyle after a change of flags, return above and so
    // keep the window's position.
    m_shownOnce = true;
    // The first show centres the window, whatever position the menu or its script set.
    centreOnScreen();
    updateTransparency();
}

void TForm1::adoptFrame()
{
    // The window manager adds its frame only once the window is on screen: keep the menu's
    // outer size and the centring with the real frame.
    if (frameExtra() == m_frameExtraUsed)
        return;
    // If the first sizing reckoned with no frame, the client area is 340 by 363 and a frame of 6
    // by 29 makes the window 346 by 392. This brings the client area down to 334 by 334.
    setOuterSize(m_outerSize.width(), m_outerSize.height());
    centreOnScreen();
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_paintedOnce)
        return;
    m_paintedOnce = true;
    // Put off until control is back in the event loop, so the window is not resized and moved in
    // the middle of painting. With `this` as context the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { adoptFrame(); });
    Q_EMIT firstShown();
}

// ---- [main] keys ----

void TForm1::applyColor(std::string_view key) { setMenuColor(m_menuIni->ReadInteger("main", key, clBtnFace)); }

void TForm1::applyAlphaBlend(std::string_view key)
{
    // Only the low byte counts: 255 is opaque, 256 wraps to 0 and is invisible, and -1 becomes
    // 255. Dividing by 255.0 keeps the fraction, so 128 gives about 0.5.
    const int32_t alpha = m_menuIni->ReadInteger("main", key, 255) & 0xFF;
    setWindowOpacity(alpha / 255.0);
}

// Only names the file. It is opened and played at the end of ApplyMenu, after the repeat and loop
// settings have been made.
void TForm1::applyMusic(std::string_view key)
{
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
    // The namespace is needed because the method of the same name hides the free function.
    autorun::applyCursor(*this, cursorNumberFromKey(m_menuIni->ReadInteger("main", key, 3)));
}

void TForm1::applyObjectCount(std::string_view key) { m_objectCount = m_menuIni->ReadInteger("main", key, 0); }

// Changes one side and passes the present frame width back for the other; applyWidth then does the
// same with the height just set.
void TForm1::applyHeight(std::string_view key)
{
    setOuterSize(frameGeometry().width(), m_menuIni->ReadInteger("main", key, 363));
}

void TForm1::applyWidth(std::string_view key)
{
    setOuterSize(m_menuIni->ReadInteger("main", key, 340), frameGeometry().height());
}

void TForm1::applyAutoSize(std::string_view key)
{
    m_autoSize = m_menuIni->ReadBool("main", key, false);
    if (m_autoSize)
        fitToObjects();
}

void TForm1::applyLeft(std::string_view key)
{
    // With a 1920 pixel screen and a window 340 wide the default is 960 - 170 = 790. The width
    // must therefore be applied already.
    const int32_t left = m_menuIni->ReadInteger("main", key, screenSize().width() / 2 - frameGeometry().width() / 2);
    move(left, frameGeometry().y());
}

void TForm1::applyTop(std::string_view key)
{
    const int32_t top = m_menuIni->ReadInteger("main", key, screenSize().height() / 2 - frameGeometry().height() / 2);
    move(frameGeometry().x(), top);
}

void TForm1::applyCaption(std::string_view key)
{
    setWindowTitle(toQString(m_menuIni->ReadString("main", key, "AutoRun from Qarno")));
}

void TForm1::applyWindow(std::string_view key) { applyFrameStyle(m_menuIni->ReadInteger("main", key, 0)); }

// Only stores the flag, without the mask update that setTransparent makes: the objects do not
// exist yet, and ApplyMenu updates the mask once they do.
void TForm1::applyTransparent(std::string_view key) { m_transparent = m_menuIni->ReadBool("main", key, false); }

void TForm1::applyTransparentColor(std::string_view key)
{
    m_transparentColor = m_menuIni->ReadInteger("main", key, clBtnFace);
}

}
