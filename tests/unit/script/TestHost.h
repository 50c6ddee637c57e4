#pragma once

#include "core/Exception.h"
#include "ini/TVirtualIniFile.h"
#include "platform/Recording.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHost.h"
#include "script/ScriptObserver.h"
#include "support/Files.h"
#include "unit/expand/FakeContext.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace autorun::test {

// The running program as the expansion reads it: a window without objects, and no variables
// until a test shows it the engine's. So a line comes through the real expansion as written
// unless it holds a fixed key or a built-in call. The current object is named "self", which
// leaves a path through /proc/self as written too.
class TestContext : public FakeContext {
public:
    TestContext()
    {
        date = "01.02.2003";
        currentObject = "self";
    }

    const VariableView& variables() const override { return shown ? *shown : vars; }

    const VariableView* shown { nullptr }; // not owned
};

// The window as the engine sees it, recording what it is asked to do; attached as the
// engine's observer (ScriptFixture does) it also records every line as the interpreter tests
// it after the expansion.
class TestHost : public ScriptHost, public ScriptObserver {
public:
    TVirtualIniFile& menu() override { return ini; }

    void menu_load(std::string_view name) override
    {
        trace.push_back("menu_load " + std::string(name));
        if (const auto found = packageMenus.find(std::string(name)); found != packageMenus.end())
            ini.LoadFromText(found->second);
    }
    void dat_load(std::string_view path) override { trace.push_back("dat_load " + std::string(path)); }

    void ComponentSet(std::string_view name, std::string_view value) override
    {
        trace.push_back("set " + std::string(name) + "=" + std::string(value));
    }
    bool IsObjectName(std::string_view text) const override
    {
        return objects.count(std::string(text.substr(0, text.find('.')))) > 0;
    }
    void ComponentMethod(std::string_view line) override
    {
        trace.push_back("method " + std::string(line));
        if (onMethod)
            onMethod(line);
    }

    void hideMainWindow() override { trace.push_back("form hide"); }
    void showMainWindow() override { trace.push_back("form show"); }
    void repaintMainWindow() override { ++repaints; }
    void requestQuit() override { trace.push_back("quit"); }
    void minimizeApplication() override { trace.push_back("minimize"); }
    void processPendingEvents() override
    {
        trace.push_back("events");
        if (onEvents)
            onEvents();
    }

    Dialogs& dialogs() override { return recordingDialogs; }
    Shell& shell() override { return recordingShell; }
    SoundPlayer& clickPlayer() override { return recordingPlayer; }
    void stopMusic() override { trace.push_back("music stop"); }
    void playMusic() override { trace.push_back("music play"); }

    void lineRead(std::string_view, size_t, std::string_view, LineRun) noexcept override { }
    void lineExpanded(std::string_view line) noexcept override { expanded.emplace_back(line); }
    void lineFailed(std::string_view, size_t) noexcept override { }

    TVirtualIniFile ini;
    TestContext context;
    std::set<std::string> objects;
    std::map<std::string, std::string> packageMenus;
    std::function<void(std::string_view)> onMethod;
    std::function<void()> onEvents;

    std::vector<std::string> expanded;
    std::vector<std::string> trace;
    int repaints { 0 };
    platform::RecordingDialogs recordingDialogs;
    platform::RecordingShell recordingShell;
    platform::RecordingSoundPlayer recordingPlayer;
};

// Shows the expansion the engine's variables, which it then puts in place of their names
// (a name at the line's start, an assignment's target, is kept).
inline void expandVariables(TestHost& host, const ScriptEngine& engine)
{
    host.context.shown = &engine.variables();
}

// "name=value;..." of every variable, in store order.
inline std::string variableList(const VariableStore& variables)
{
    std::string list;
    for (size_t i = 0; i < variables.count(); ++i) {
        if (!list.empty())
            list += ';';
        list.append(variables.name(i)).append("=").append(variables.value(i));
    }
    return list;
}

// A menu text with the lines as run1, run2, ... of one section.
inline std::string sectionText(std::string_view section, const std::vector<std::string>& lines)
{
    std::string text = "[" + std::string(section) + "]\n";
    for (size_t i = 0; i < lines.size(); ++i)
        text += "run" + std::to_string(i + 1) + "=" + lines[i] + "\n";
    return text;
}

// The names in a folder, sorted, "/" after folders.
std::string listing(const std::filesystem::path& folder);

}

#include <gtest/gtest.h>

namespace autorun::test {

class ScriptFixture : public ::testing::Test {
protected:
    void load(const std::string& text) { host.ini.LoadFromText(text); }
    // Runs the lines as the section "main", with further sections in `more`.
    void run(const std::vector<std::string>& lines, const std::string& more = "")
    {
        load(sectionText("main", lines) + more);
        engine.ScriptDoing("main");
    }
    std::string variables() const { return variableList(engine.variables()); }
    // The message of the error that running `line` raises; empty when it raises none.
    std::string errorOf(const std::string& line)
    {
        try {
            engine.script(line);
        } catch (const Exception& error) {
            return error.message();
        }
        return {};
    }

    ScriptFixture() { engine.setObserver(&host); }

    TestHost host;
    ScriptEngine engine { host, host.context };
};

}
