/*
 * Supplies the expansion tests with a window held in memory: components with their read-outs,
 * variables, and checks of folders and files that do go to the real file system. Suffix tables per
 * kind fix how many read-outs a component has, and a value is found by the index of its suffix.
 * Components and variables take their generations from one counter, which moves on when names are
 * added or cleared but not when only a value changes.
 */
#include "unit/expand/FakeContext.h"

#include "core/Cp1251.h"

#include <filesystem>

namespace autorun::test {

namespace {

constexpr std::string_view buttonSuffixes[] = { ".x", ".length", ".y", ".w", ".hotcolor", ".h", ".caption", ".flat",
    ".transparent", ".font.name", ".font.size", ".font.color", ".ligthcolor", ".downcolor", ".shadowcolor", ".group",
    ".name", ".bigtext", ".enabled", ".visible" };
constexpr std::string_view labelSuffixes[] = { ".x", ".length", ".y", ".w", ".h", ".caption", ".font.name",
    ".font.size", ".font.color", ".group", ".name", ".transparent", ".bigtext", ".enabled", ".visible" };
constexpr std::string_view pictureSuffixes[] = { ".x", ".y", ".w", ".h", ".group", ".name", ".transparent", ".center",
    ".proportional", ".autosize", ".stretch", ".enabled", ".visible" };
constexpr std::string_view shapeSuffixes[] = { ".x", ".y", ".w", ".h", ".pen.size", ".pen.color", ".color", ".name",
    ".enabled", ".visible" };
constexpr std::string_view memoSuffixes[] = { ".x", ".length", ".y", ".wordwrap", ".w", ".h", ".font.size",
    ".font.color", ".font.name", ".text", ".group", ".name", ".readonly", ".enabled", ".visible" };
// The longer suffixes stand before .interval, which is their beginning. Replaced first, the short
// key would consume the start of the long ones. The same holds for .hotcolor before .h and
// .wordwrap before .w.
constexpr std::string_view timerSuffixes[] = { ".interval.sek", ".interval.min", ".interval", ".enabled", ".name" };

}

// The spans refer to static arrays and stay valid for the whole run. Kind::Other gets an empty
// one.
std::span<const std::string_view> suffixesOf(Kind kind)
{
    switch (kind) {
    case Kind::Button:
        return buttonSuffixes;
    case Kind::Label:
        return labelSuffixes;
    case Kind::Picture:
        return pictureSuffixes;
    case Kind::Shape:
        return shapeSuffixes;
    case Kind::Memo:
        return memoSuffixes;
    case Kind::Timer:
        return timerSuffixes;
    case Kind::Other:
        break;
    }
    return {};
}

// The first number given out is 1, so a reader can use 0 for "nothing seen yet".
uint64_t FakeVariables::nextGeneration()
{
    static uint64_t last = 0;
    return ++last;
}

void FakeVariables::set(std::string_view name, std::string_view value)
{
    for (auto& [existing, current] : m_entries) {
        if (equalsIgnoreCaseAnsi(existing, name)) {
            // The spelling under which the variable was first set is kept, and so is the
            // generation, because the list of names has not changed.
            current = value;
            return;
        }
    }
    m_entries.emplace_back(name, value);
    m_generation = nextGeneration();
}

void FakeVariables::clear()
{
    m_entries.clear();
    m_generation = nextGeneration();
}

FakeContext::FakeContext() = default;

// The overload with an error code makes an unreadable or malformed path count as absent instead of
// throwing.
bool FakeContext::directoryExists(std::string_view path) const
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::path(std::string(path)), error);
}

bool FakeContext::fileExists(std::string_view path) const
{
    std::error_code error;
    const std::filesystem::path file { std::string(path) };
    // Anything that exists and is not a folder counts as a file.
    return !path.empty() && std::filesystem::exists(file, error) && !std::filesystem::is_directory(file, error);
}

// The component's index is read before it is appended, so the second suffix of the third component
// gets "<2:1>". The returned reference holds only until the next add, which may reallocate the
// vector.
FakeComponent& FakeContext::add(std::string name, Kind kind)
{
    FakeComponent component { std::move(name), kind, {} };
    for (size_t i = 0; i < suffixesOf(kind).size(); ++i)
        component.values.push_back("<" + std::to_string(components.size()) + ":" + std::to_string(i) + ">");
    components.push_back(std::move(component));
    generation = FakeVariables::nextGeneration();
    return components.back();
}

// The name must match exactly, case included, and only the first component of that name is
// changed. An unknown name or suffix has no effect. Suffixes are unique within a kind, so the
// value is moved at most once.
void FakeContext::setValue(std::string_view component, std::string_view suffix, std::string value)
{
    for (auto& each : components) {
        if (each.name != component)
            continue;
        const auto suffixes = suffixesOf(each.kind);
        for (size_t i = 0; i < suffixes.size(); ++i) {
            if (suffixes[i] == suffix)
                each.values[i] = std::move(value);
        }
        return;
    }
}

// Appends in a fixed order. Called on an empty list, as the generator does, it gives Label1 index
// 0 and sd index 11.
void FakeContext::addAuxiliaryComponents()
{
    add("Label1", Kind::Label);
    add("kar", Kind::Picture);
    add("Sh", Kind::Shape);
    add("SpeedButton1", Kind::Other);
    add("m_klik", Kind::Other);
    add("MediaPlayer1", Kind::Other);
    add("RichEdit1", Kind::Memo);
    add("memo_cif", Kind::Memo);
    add("memo_numb", Kind::Memo);
    add("memo_chars", Kind::Memo);
    add("Timer1", Kind::Timer);
    add("sd", Kind::Other);
}

}
