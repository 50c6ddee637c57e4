#pragma once

#include "core/Replace.h"
#include "ini/TVirtualIniFile.h"
#include "platform/Recording.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHost.h"
#include "support/Files.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace autorun::test {

// The window as the engine sees it, recording what it is asked to do. Its expansion is the
// identity unless a test gives it one.
class TestHost : public ScriptHost {
public:
    TVirtualIniFile& menu() override { return ini; }

    std::string constant(std::string_view line, std::string_view) override
    {
        expanded.emplace_back(line);
        return expand ? expand(line) : std::string(line);
    }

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

    platform::Dialogs& dialogs() override { return recordingDialogs; }
    platform::Shell& shell() override { return recordingShell; }
    platform::SoundPlayer& clickPlayer() override { return recordingPlayer; }
    void stopMusic() override { trace.push_back("music stop"); }

    TVirtualIniFile ini;
    std::function<std::string(std::string_view)> expand;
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

// A naive expansion: each variable's name replaced by its value except at the line start.
inline std::function<std::string(std::string_view)> variableExpansion(const ScriptEngine& engine)
{
    return [&engine](std::string_view line) {
        std::string text = replaceAll(line, "$date$", "01.02.2003");
        const VariableStore& variables = engine.variables();
        for (size_t i = 0; i < variables.count(); ++i)
            text = replaceKeepLeading(text, variables.name(i), variables.value(i));
        return text;
    };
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

    TestHost host;
    ScriptEngine engine { host };
};

}
