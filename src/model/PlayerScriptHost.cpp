/*
 * Carries out what a running script asks of the program, mostly by passing it to the window, its
 * toolkit, dialogs and players. An assignment is offered to the window's properties first and then
 * to the objects, by name and suffix; a method call finds its object by the name before the dot
 * and gives it this host as context. Values are read by component index and suffix index, a pair
 * that holds only while the component list stays the same.
 */
#include "model/PlayerScriptHost.h"

#include "core/Cp1251.h"
#include "core/MediumManifest.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "core/Replace.h"
#include "expand/MathRandom.h"
#include "model/TForm1.h"
#include "model/WindowProperties.h"
#include "package/TempDirs.h"
#include "toolkit/SoundPlayer.h"
#include "script/FileCommands.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Toolkit.h"

namespace autorun {

// The host refers to the window without owning it, so the window must outlive it.
PlayerScriptHost::PlayerScriptHost(TForm1& window) : m_window(window) { }

// ---- ScriptHost ----

TVirtualIniFile& PlayerScriptHost::menu() { return m_window.MenuIni(); }

void PlayerScriptHost::menu_load(std::string_view name) { m_window.menu_load(name); }
void PlayerScriptHost::dat_load(std::string_view path) { m_window.dat_load(path); }

void PlayerScriptHost::ComponentSet(std::string_view name, std::string_view value)
{
    // A target the window accepts never reaches the objects, even if one of them could spell it.
    if (setWindowProperty(m_window, name, value))
        return;
    // The first object, in component order, whose name followed by one of its kind's
    // suffixes spells the target exactly; an object without a name answers to the bare
    // suffix. No match assigns nothing.
    for (Component* component : m_window.components().components()) {
        if (!isObjectKind(component->kind()))
            continue;
        const std::string& own = component->name();
        // For "pic_1.left" the object "pic_1" is offered ".left", and an object "pic" is offered
        // "_1.left". A target no longer than the name leaves no suffix and is passed over.
        if (name.size() <= own.size() || name.compare(0, own.size(), own) != 0)
            continue;
        // A refusal only moves the search on, so an object whose name merely begins the target
        // does not block the right one.
        if (component->assign(name.substr(own.size()), value))
            return;
    }
}

bool PlayerScriptHost::IsObjectName(std::string_view text) const
{
    // Without a dot the whole text counts as the name.
    const std::string_view name = text.substr(0, text.find('.'));
    const ComponentRegistry& components = m_window.components();
    if (name.empty()) {
        for (const Component* component : components.components()) {
            // An empty name, as in ".left", is not looked up but searched for: any object without
            // a name will do.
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
    const size_t dot = line.find('.');
    const std::string_view objectName = line.substr(0, dot);
    // Method names are lower case in the kinds' tables, so "pic_1.HIDE" must become "hide" here. A
    // line without a dot serves as both object name and method.
    const std::string method = lowerAnsi(trimControl(dot == std::string_view::npos ? line : line.substr(dot + 1)));
    ComponentRegistry& components = m_window.components();
    // Unlike an assignment, a call finds its object in any ASCII case: "PIC_1.hide" reaches
    // "pic_1".
    Component* object = components.find(objectName);
    if (!object || !isObjectKind(object->kind()))
        return;
    // Freeing takes the object out of the name space and off the window at once; the
    // deletion waits until no event of the object's own is running (self.free in its click).
    if (method == "free" || method == "destroy") {
        components.destroyLater(*object);
        return;
    }
    // The host itself is the context, through which a method can ask for the window's size, the
    // time or a button's click.
    object->callMethod(method, *this);
}

void PlayerScriptHost::hideMainWindow() { m_window.window().setVisible(false); }
void PlayerScriptHost::showMainWindow() { m_window.window().setVisible(true); }
void PlayerScriptHost::repaintMainWindow()
{
    // The painting is handed over as a callable, leaving it to the pacer to call it.
    m_framePacer.paintChanges([this] { return m_window.window().paintChanges(); });
}
void PlayerScriptHost::requestQuit() { m_window.requestQuit(); }
void PlayerScriptHost::minimizeApplication() { m_window.window().showMinimized(); }
void PlayerScriptHost::processPendingEvents() { m_window.toolkit().processPendingEvents(); }
Dialogs& PlayerScriptHost::dialogs() { return m_window.dialogs(); }
Shell& PlayerScriptHost::shell() { return m_window.shell(); }
SoundPlayer& PlayerScriptHost::clickPlayer() { return m_window.clickPlayer(); }
void PlayerScriptHost::stopMusic() { m_window.musicPlayer().stop(); }

void PlayerScriptHost::playMusic()
{
    // As the menu's start plays it: the file as [main] named it, when it is there.
    SoundPlayer& music = m_window.musicPlayer();
    // With no file named, or the file gone, the player is left untouched, so music already playing
    // is not stopped.
    if (!music.fileName().empty() && isExistingFile(toNativePath(music.fileName()))) {
        music.open();
        music.play();
    }
}

// ---- ObjectMethodContext ----

int PlayerScriptHost::windowOuterWidth() const { return m_window.outerGeometry().width; }
int PlayerScriptHost::windowOuterHeight() const { return m_window.outerGeometry().height; }

int32_t PlayerScriptHost::random(int32_t bound)
{
    // The generator of calc's random, seeded from the clock once per program.
    return bound > 0 ? static_cast<int32_t>(math::randomBelow(bound)) : 0;
}

void PlayerScriptHost::click(TLbSpeedButton& button) { m_window.clickButton(button); }

// ---- ExpansionContext ----

std::string PlayerScriptHost::currentDate() const { return m_window.toolkit().currentDate(); }
std::string PlayerScriptHost::currentTime() const { return m_window.toolkit().currentTime(); }
std::string PlayerScriptHost::currentObjectName() const { return m_engine.CurrentObjectName(); }
int PlayerScriptHost::pointerX() const { return m_window.toolkit().pointerPosition().x; }
int PlayerScriptHost::pointerY() const { return m_window.toolkit().pointerPosition().y; }
int PlayerScriptHost::screenWidth() const { return m_window.toolkit().screenSize().width; }
int PlayerScriptHost::screenHeight() const { return m_window.toolkit().screenSize().height; }
int PlayerScriptHost::formMouseX() const { return m_window.FormMouseX(); }
int PlayerScriptHost::formMouseY() const { return m_window.FormMouseY(); }

std::string PlayerScriptHost::formValue(std::string_view key) const
{
    // A key without a read-out becomes an empty text, not an error.
    return windowReadOut(m_window, key).value_or(std::string());
}

std::string PlayerScriptHost::programDir() const { return m_window.ProgramDir(); }
std::string PlayerScriptHost::windowsDir() const { return GetWindowsDir(); }
std::string PlayerScriptHost::tempDir() const { return GetTempDir(); }
std::string PlayerScriptHost::languageTag() const { return m_window.currentLanguage(); }

size_t PlayerScriptHost::componentCount() const { return m_window.components().count(); }

std::string_view PlayerScriptHost::componentName(size_t index) const
{
    // The view refers to the component's own name, so it must not be kept past a renaming or
    // removal of that component.
    return m_window.components().at(index).name();
}

std::span<const std::string_view> PlayerScriptHost::componentSuffixes(size_t index) const
{
    const Component& component = m_window.components().at(index);
    // Components that are not objects keep their place in the index but offer no suffixes, so a
    // caller walking the suffixes reads nothing from them.
    if (!isObjectKind(component.kind()))
        return {};
    return component.readOutSuffixes();
}

std::string PlayerScriptHost::componentValue(size_t index, size_t suffixIndex) const
{
    // The suffix index is a position in the list componentSuffixes gives for the same component.
    // Neither index is checked here, so ask for that list first.
    return m_window.components().at(index).readOut(suffixIndex);
}

uint64_t PlayerScriptHost::componentsGeneration() const { return m_window.components().generation(); }

const VariableView& PlayerScriptHost::variables() const { return m_engine.variables(); }

bool PlayerScriptHost::directoryExists(std::string_view path) const { return DirectoryExists(path); }
bool PlayerScriptHost::fileExists(std::string_view path) const { return FileExists(path); }

namespace {

// The most damaged files a box names; a medium that lost a whole folder would not fit.
constexpr size_t MostNamedProblems = 10;

}

// True only when the check finds the medium whole. An empty message makes a failure silent, though
// the progress box still appears.
bool PlayerScriptHost::verifyMedium(std::string_view message) const
{
    const std::string root = toNativePath(programDir());
    MediumCheck check;
    // The result is declared outside the task because the task fills it by reference and it is
    // read once the progress box is done.
    m_window.dialogs().runWithProgress("Checking the disc...", [&](TaskProgress& progress) {
        check = checkMediumAgainstItsManifest(root, [&](uint64_t read, uint64_t total) {
            progress.report(read, total);
            // Returning false once the user cancels tells the check to stop.
            return !progress.isCancelled();
        });
    });
    if (check.whole())
        return true;
    if (!message.empty()) {
        std::string text(message);
        // With 13 problems, ten are named and the line below adds "... 3 more"; with exactly ten,
        // that line is left out.
        for (size_t i = 0; i < check.problems.size() && i < MostNamedProblems; ++i)
            text += "\r\n" + fromNativePath(describeProblem(check.problems[i]));
        if (check.problems.size() > MostNamedProblems)
            text += "\r\n... " + std::to_string(check.problems.size() - MostNamedProblems) + " more";
        // After a stopped check the list covers only what was found until then, and the text says
        // so.
        if (!check.finished)
            text += "\r\nThe check was stopped.";
        m_window.dialogs().showMessage(MessageKind::Warning, text);
    }
    return false;
}

}
