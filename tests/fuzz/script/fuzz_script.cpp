// A whole menu text run by the script engine: the start script "main", then the scripts of
// obj_1 to obj_5 as their clicks would run them. The window records what it is asked to do,
// the expansion is the real one over a small window, and the file commands act inside a
// private temporary folder. A menu may loop for ever with goto; the run is ended after a
// fixed number of lines so that such a menu is not taken for a hang.
//
// Give the fuzzer absolute paths (corpus folders, -artifact_prefix): the temporary folder is
// the current directory from the first input on.
#include "ScriptSandbox.h"

#include "core/Exception.h"
#include "ini/TVirtualIniFile.h"
#include "platform/Recording.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHost.h"
#include "script/ScriptObserver.h"
#include "unit/expand/FakeContext.h"

#include <array>
#include <cstdint>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using namespace autorun;
using namespace autorun::test;

constexpr int lineBudget = 10000;
// A loop may also legally grow a variable by its own value on every pass; the work is
// bounded by the bytes expanded as well.
constexpr size_t expansionBudget = size_t { 1 } << 20;
// Arrays may legally make a million variables; beyond this many each line's expansion
// costs more than the fuzzer should spend on one input.
constexpr size_t variableBudget = 50000;

constexpr std::array<std::string_view, 6> objectNames { "button_1", "label_1", "picture_1", "shape_1", "memo_1",
    "timer_1" };

// The window's read-outs as the expansion sees them, with the engine's own variables. The
// expansion asks for the variables first, so that is where `beforeExpansion` runs.
class WindowContext : public FakeContext {
public:
    WindowContext(const ScriptEngine& engine, std::function<void()> beforeExpansion)
        : m_engine(engine), m_beforeExpansion(std::move(beforeExpansion))
    {
        addAuxiliaryComponents();
        add("button_1", Kind::Button);
        add("label_1", Kind::Label);
        add("picture_1", Kind::Picture);
        add("shape_1", Kind::Shape);
        add("memo_1", Kind::Memo);
        add("timer_1", Kind::Timer);
        programDirectory = "prog_";
        windowsDirectory = "";
        tempDirectory = "tmp_";
    }

    std::string currentObjectName() const override { return m_engine.CurrentObjectName(); }
    const VariableView& variables() const override
    {
        m_beforeExpansion();
        return m_engine.variables();
    }

private:
    const ScriptEngine& m_engine;
    std::function<void()> m_beforeExpansion;
};

// The engine expands every line itself, so the budgets are taken where the window is asked
// for something: the expansion's context before each expansion, the lines read and expanded
// as the observer sees them. The file commands come after the object method's test in the
// interpreter's order and load asks the window, so every line that can reach the file system
// passes a sandbox check first; a line that opens a file outside changes the directory
// there, which the same check sees.
class FuzzHost : public ScriptHost, public ScriptObserver {
public:
    explicit FuzzHost(const fuzz::ScriptSandbox& sandbox) : m_sandbox(sandbox)
    {
        recordedDialogs.onShow = [this] { deliverEvent(); };
        engine.setObserver(this);
    }

    TVirtualIniFile& menu() override { return ini; }

    void takeExpansionBudget() const
    {
        if (engine.variables().count() > variableBudget)
            raise("fuzz: variable budget spent");
        if (expandedBytes > expansionBudget)
            raise("fuzz: expansion budget spent");
    }

    void lineRead(std::string_view, size_t, std::string_view line, LineRun) noexcept override { expandedBytes += line.size(); }
    void lineExpanded(std::string_view line) noexcept override { expandedBytes += line.size(); }
    void lineFailed(std::string_view, size_t) noexcept override { }

    void guard(std::string_view line) const
    {
        if (!fuzz::staysInside(line) || !m_sandbox.holdsCurrentDirectory())
            raise("fuzz: a path leaves the sandbox");
    }

    void menu_load(std::string_view name) override
    {
        if (name == "menu1")
            ini.LoadFromText(menuText);
        else if (name == "menu2")
            ini.LoadFromText("[main]\r\nobj_count=1\r\n[obj_1]\r\nname=button_1\r\nrun1=y=2\r\n");
    }
    void dat_load(std::string_view path) override
    {
        guard(path);
        std::ifstream in { std::string(path), std::ios::binary };
        ini.LoadFromText(std::string { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() });
    }

    void ComponentSet(std::string_view, std::string_view) override { }
    bool IsObjectName(std::string_view text) const override
    {
        guard(text);
        const std::string_view name = text.substr(0, text.find('.'));
        for (const std::string_view object : objectNames) {
            if (name == object)
                return true;
        }
        return false;
    }
    void ComponentMethod(std::string_view line) override
    {
        // The click method runs the object's script nested.
        if (line.ends_with(".click"))
            engine.ScriptDoing(engine.FindObjectSection(line.substr(0, line.find('.'))));
    }

    void hideMainWindow() override { }
    void showMainWindow() override { }
    void repaintMainWindow() override
    {
        if (++lines >= lineBudget)
            raise("fuzz: line budget spent");
    }
    void requestQuit() override { }
    void minimizeApplication() override { }
    void processPendingEvents() override { deliverEvent(); }

    Dialogs& dialogs() override { return recordedDialogs; }
    Shell& shell() override { return recordingShell; }
    SoundPlayer& clickPlayer() override { return recordingPlayer; }

    // A timer tick while a line waits: the script of obj_5 runs nested, once per input.
    void deliverEvent()
    {
        if (eventDelivered)
            return;
        eventDelivered = true;
        engine.ScriptDoing("obj_5");
    }

    std::string menuText;
    TVirtualIniFile ini;
    ScriptEngine engine { *this, context };
    WindowContext context { engine, [this] { takeExpansionBudget(); } };
    platform::RecordingDialogs recordedDialogs;
    platform::RecordingShell recordingShell;
    platform::RecordingSoundPlayer recordingPlayer;
    int lines { 0 };
    size_t expandedBytes { 0 };
    bool eventDelivered { false };

private:
    const fuzz::ScriptSandbox& m_sandbox;
};

void runGuarded(FuzzHost& host, std::string_view section)
{
    try {
        host.engine.setCurrentObjectName(host.ini.ReadString(section, "name", ""));
        host.engine.ScriptDoing(section);
    } catch (const Exception&) {
        // An error ends the run and every run around it; the next event starts afresh.
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static autorun::fuzz::ScriptSandbox sandbox;
    sandbox.reset();

    FuzzHost host(sandbox);
    host.menuText.assign(reinterpret_cast<const char*>(data), size);
    host.ini.LoadFromText(host.menuText);
    runGuarded(host, "main");
    for (int tag = 1; tag <= 5; ++tag)
        runGuarded(host, "obj_" + std::to_string(tag));
    return 0;
}
