#pragma once

#include "expand/ExpansionContext.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace autorun::test {

enum class Kind { Button, Label, Picture, Shape, Memo, Timer, Other };

// The read-out suffixes of each kind, in the order the expansion visits them.
std::span<const std::string_view> suffixesOf(Kind kind);

class FakeVariables : public VariableView {
public:
    // Generations are unique across all fakes, as they would be for one program's window.
    static uint64_t nextGeneration();

    size_t count() const override { return m_entries.size(); }
    std::string_view name(size_t index) const override { return m_entries[index].first; }
    std::string_view value(size_t index) const override { return m_entries[index].second; }
    uint64_t generation() const override { return m_generation; }

    // Sets an existing variable (same name, ignoring case) or appends a new one.
    void set(std::string_view name, std::string_view value);
    void clear();

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
    uint64_t m_generation { nextGeneration() };
};

struct FakeComponent {
    std::string name;
    Kind kind { Kind::Other };
    std::vector<std::string> values; // one per suffix of the kind
};

class FakeContext : public ExpansionContext {
public:
    FakeContext();

    std::string currentDate() const override { return date; }
    std::string currentTime() const override { return time; }
    std::string currentObjectName() const override { return currentObject; }
    int pointerX() const override { return pointer.first; }
    int pointerY() const override { return pointer.second; }
    int screenWidth() const override { return screen.first; }
    int screenHeight() const override { return screen.second; }
    int formMouseX() const override { return formMouse.first; }
    int formMouseY() const override { return formMouse.second; }
    std::string formValue(std::string_view key) const override { return form.at(std::string(key)); }
    std::string programDir() const override { return programDirectory; }
    std::string windowsDir() const override { return windowsDirectory; }
    std::string tempDir() const override { return tempDirectory; }

    size_t componentCount() const override { return components.size(); }
    std::string_view componentName(size_t index) const override { return components[index].name; }
    std::span<const std::string_view> componentSuffixes(size_t index) const override { return suffixesOf(components[index].kind); }
    std::string componentValue(size_t index, size_t suffixIndex) const override { return components[index].values[suffixIndex]; }
    uint64_t componentsGeneration() const override { return generation; }

    const VariableView& variables() const override { return vars; }

    bool directoryExists(std::string_view path) const override;
    bool fileExists(std::string_view path) const override;

    // Appends a component whose read-outs are "<c:s>", c its index and s the suffix's.
    FakeComponent& add(std::string name, Kind kind);
    // Gives one read-out of a component its value.
    void setValue(std::string_view component, std::string_view suffix, std::string value);
    // The auxiliary components of the window, in their order.
    void addAuxiliaryComponents();

    std::string date { "01.02.2024" };
    std::string time { "13:14:15" };
    std::string currentObject { "button_1" };
    std::pair<int, int> pointer { 640, 480 };
    std::pair<int, int> screen { 1920, 1080 };
    std::pair<int, int> formMouse { 11, 22 };
    std::map<std::string, std::string> form { { "form.x", "120" }, { "form.y", "80" }, { "form.hint", "the hint" },
        { "form.h", "300" }, { "form.w", "400" }, { "form.caption", "Menu" }, { "form.color", "-16777201" } };
    std::string programDirectory { "C:\\menu\\" };
    std::string windowsDirectory { "C:\\WINDOWS" };
    std::string tempDirectory { "C:\\TEMP\\" };
    std::vector<FakeComponent> components;
    FakeVariables vars;
    uint64_t generation { FakeVariables::nextGeneration() };
};

}
