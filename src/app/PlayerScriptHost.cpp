#include "app/PlayerScriptHost.h"

#include "app/TForm1.h"
#include "core/NativePath.h"
#include "objects/MenuText.h"
#include "package/TempDirs.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTime>

#include <filesystem>

namespace autorun {

namespace {

QSize screenSize()
{
    // Without a primary screen both screen read-outs are 0.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

// The kinds a script can address by name: the six object kinds, not the prototype speed
// button, the media players or the container.
bool isObjectKind(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Button:
    case ComponentKind::Label:
    case ComponentKind::Picture:
    case ComponentKind::Shape:
    case ComponentKind::Memo:
    case ComponentKind::Timer:
        return true;
    default:
        return false;
    }
}

}

PlayerScriptHost::PlayerScriptHost(TForm1& window) : m_window(window) { }

// ---- ScriptHost ----

TVirtualIniFile& PlayerScriptHost::menu() { return m_window.MenuIni(); }

std::string PlayerScriptHost::constant(std::string_view line, std::string_view objectName)
{
    return m_expander.constant(*this, line, objectName);
}

void PlayerScriptHost::menu_load(std::string_view name) { m_window.menu_load(name); }
void PlayerScriptHost::dat_load(std::string_view path) { m_window.dat_load(path); }

void PlayerScriptHost::ComponentSet(std::string_view name, std::string_view value)
{
    // Seam for the property assignments: "form.<property>" goes to the window's table and
    // "<object>.<suffix>" to the table of the object's kind (src/objects). Until those
    // setters exist an assignment changes nothing, as an unknown property does.
    (void)name;
    (void)value;
}

bool PlayerScriptHost::IsObjectName(std::string_view text) const
{
    // Without a dot find gives npos, and substr then keeps the whole text as the name.
    const std::string_view name = text.substr(0, text.find('.'));
    const ComponentRegistry& components = m_window.components();
    // Text that is empty or starts with a dot names no object, so the answer is whether an object
    // without a name exists.
    if (name.empty()) {
        for (const Component* component : components.components()) {
            if (isObjectKind(component->kind()) && component->name().empty())
                return true;
        }
        return false;
    }
    // The name space ignores ASCII case and holds each name once, so the one candidate
    // decides; a script must spell the name exactly.
    const Component* found = components.find(name);
    return found && isObjectKind(found->kind()) && found->name() == name;
}

void PlayerScriptHost::ComponentMethod(std::string_view line)
{
    // Seam for the object methods: the object found by name ignoring ASCII case, then the
    // method table of its kind (src/objects). Until then a method does nothing, as an
    // unknown one does.
    (void)line;
}

void PlayerScriptHost::hideMainWindow() { m_window.hide(); }
void PlayerScriptHost::showMainWindow() { m_window.show(); }

void PlayerScriptHost::repaintMainWindow()
{
    // A script that moves objects in a loop must be seen moving, but painting after every
    // one of thousands of lines would make the loop crawl: paint at once at most once per
    // display frame and leave the rest to the event loop.
    if (!m_sinceLastPaint.isValid() || m_sinceLastPaint.elapsed() >= framePeriodMs) {
        m_window.repaint();
        m_sinceLastPaint.start();
    } else {
        m_window.update();
    }
}

void PlayerScriptHost::requestQuit() { m_window.requestQuit(); }
void PlayerScriptHost::minimizeApplication() { m_window.showMinimized(); }
void PlayerScriptHost::processPendingEvents() { QCoreApplication::processEvents(); }
platform::Dialogs& PlayerScriptHost::dialogs() { return m_window.dialogs(); }
platform::Shell& PlayerScriptHost::shell() { return m_window.shell(); }
platform::SoundPlayer& PlayerScriptHost::clickPlayer() { return m_window.clickPlayer(); }

// ---- ExpansionContext ----

std::string PlayerScriptHost::currentDate() const
{
    return fromQString(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

std::string PlayerScriptHost::currentTime() const
{
    return fromQString(QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
}

std::string PlayerScriptHost::currentObjectName() const { return m_engine.CurrentObjectName(); }
int PlayerScriptHost::pointerX() const { return QCursor::pos().x(); }
int PlayerScriptHost::pointerY() const { return QCursor::pos().y(); }
int PlayerScriptHost::screenWidth() const { return screenSize().width(); }
int PlayerScriptHost::screenHeight() const { return screenSize().height(); }
int PlayerScriptHost::formMouseX() const { return m_window.FormMouseX(); }
int PlayerScriptHost::formMouseY() const { return m_window.FormMouseY(); }

std::string PlayerScriptHost::formValue(FormReadOut which) const
{
    const QRect outer = m_window.outerGeometry();
    switch (which) {
    case FormReadOut::X:
        return menuInteger(outer.x());
    case FormReadOut::Y:
        return menuInteger(outer.y());
    case FormReadOut::Hint:
        return fromQString(m_window.toolTip());
    case FormReadOut::H:
        return menuInteger(outer.height());
    case FormReadOut::W:
        return menuInteger(outer.width());
    case FormReadOut::Caption:
        return fromQString(m_window.windowTitle());
    case FormReadOut::Color:
        return menuInteger(m_window.menuColor());
    }
    return {};
}

std::string PlayerScriptHost::programDir() const { return m_window.ProgramDir(); }
std::string PlayerScriptHost::windowsDir() const { return GetWindowsDir(); }
std::string PlayerScriptHost::tempDir() const { return GetTempDir(); }

size_t PlayerScriptHost::componentCount() const { return m_window.components().count(); }

std::string_view PlayerScriptHost::componentName(size_t index) const
{
    return m_window.components().at(index).name();
}

std::span<const std::string_view> PlayerScriptHost::componentSuffixes(size_t index) const
{
    const Component& component = m_window.components().at(index);
    // Components that are not objects offer no suffixes, so expansion has no suffix index to ask
    // componentValue for; that method does not check the kind itself.
    if (!isObjectKind(component.kind()))
        return {};
    return component.readOutSuffixes();
}

std::string PlayerScriptHost::componentValue(size_t index, size_t suffixIndex) const
{
    return m_window.components().at(index).readOut(suffixIndex);
}

uint64_t PlayerScriptHost::componentsGeneration() const { return m_window.components().generation(); }

const VariableView& PlayerScriptHost::variables() const { return m_engine.variables(); }

bool PlayerScriptHost::directoryExists(std::string_view path) const
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::is_directory(toNativePath(path), error);
}

bool PlayerScriptHost::fileExists(std::string_view path) const
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(toNativePath(path), error);
}

}
