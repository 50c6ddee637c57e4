#include "expand/LineExpander.h"

#include "core/BooleanText.h"
#include "core/Cp1251.h"
#include "core/IntegerText.h"
#include "expand/LineReplace.h"
#include "expand/LogicWords.h"
#include "expand/MathExpression.h"
#include "expand/QuotedCalls.h"
#include "expand/StringCalls.h"

#include <algorithm>
#include <array>

namespace autorun {

namespace {

enum class FixedValue {
    Date,
    Time,
    CurrentObject,
    PointerX,
    PointerY,
    ScreenWidth,
    ScreenHeight,
    FormMouseY,
    FormMouseX,
    Form, // the window's read-out of the key
    ProgramDir,
    WindowsDir,
    TempDir,
    Language,
    CarriageReturn,
};

struct FixedKey {
    std::string_view key;
    FixedValue value;
    Replacement how;
};

// "$self$" goes before "self" so that its own "self" is not broken; "form.hint" before
// "form.h" so that the hint is not read as the height followed by "int". The window's
// read-outs keep a leading key, the target of an assignment.
constexpr std::array fixedKeys {
    FixedKey { "$date$", FixedValue::Date, Replacement::All },
    FixedKey { "$time$", FixedValue::Time, Replacement::All },
    FixedKey { "$self$", FixedValue::CurrentObject, Replacement::All },
    FixedKey { "self", FixedValue::CurrentObject, Replacement::All },
    FixedKey { "mouse.x", FixedValue::PointerX, Replacement::All },
    FixedKey { "mouse.y", FixedValue::PointerY, Replacement::All },
    FixedKey { "screen.w", FixedValue::ScreenWidth, Replacement::All },
    FixedKey { "screen.h", FixedValue::ScreenHeight, Replacement::All },
    FixedKey { "cursor.y", FixedValue::FormMouseY, Replacement::All },
    FixedKey { "cursor.x", FixedValue::FormMouseX, Replacement::All },
    FixedKey { "form.x", FixedValue::Form, Replacement::KeepLeading },
    FixedKey { "form.y", FixedValue::Form, Replacement::KeepLeading },
    FixedKey { "form.hint", FixedValue::Form, Replacement::KeepLeading },
    FixedKey { "form.h", FixedValue::Form, Replacement::KeepLeading },
    FixedKey { "form.w", FixedValue::Form, Replacement::KeepLeading },
    FixedKey { "form.caption", FixedValue::Form, Replacement::KeepLeading },
    FixedKey { "form.color", FixedValue::Form, Replacement::KeepLeading },
    FixedKey { "$prog_dir$", FixedValue::ProgramDir, Replacement::All },
    FixedKey { "$windows$", FixedValue::WindowsDir, Replacement::All },
    FixedKey { "$temp$", FixedValue::TempDir, Replacement::All },
    FixedKey { "$lang$", FixedValue::Language, Replacement::All },
    FixedKey { "#13", FixedValue::CarriageReturn, Replacement::All },
};

std::string fixedValue(const ExpansionContext& context, const FixedKey& fixed)
{
    switch (fixed.value) {
    case FixedValue::Date:
        return context.currentDate();
    case FixedValue::Time:
        return context.currentTime();
    case FixedValue::CurrentObject:
        return context.currentObjectName();
    case FixedValue::PointerX:
        return std::to_string(context.pointerX());
    case FixedValue::PointerY:
        return std::to_string(context.pointerY());
    case FixedValue::ScreenWidth:
        return std::to_string(context.screenWidth());
    case FixedValue::ScreenHeight:
        return std::to_string(context.screenHeight());
    case FixedValue::FormMouseY:
        return std::to_string(context.formMouseY());
    case FixedValue::FormMouseX:
        return std::to_string(context.formMouseX());
    case FixedValue::Form:
        return context.formValue(fixed.key);
    case FixedValue::ProgramDir:
        return context.programDir();
    case FixedValue::WindowsDir:
        return context.windowsDir();
    case FixedValue::TempDir:
        return context.tempDir();
    case FixedValue::Language:
        return context.languageTag();
    case FixedValue::CarriageReturn:
        return "\r";
    }
    return {};
}

// The steps after the variables that look for an opener, in their order.
enum class CallStep { Calc, DirExists, FileExists, VerifyMedium, Or, OrBars, And, Negation, NotWord, Copy, Cut };

constexpr std::array<std::string_view, 11> callOpeners {
    "calc(\"", "direxists(\"", "fileexists(\"", "verify_medium(\"", ")or(", ")||(", ")and(", "!(", "not(", "copy(\"", "cut(\"",
};

// An index of a table of at most 32 keys, each key's id its place in the table.
template<typename Table, typename KeyOf>
KeyIndex indexOf(const Table& table, KeyOf keyOf)
{
    static_assert(std::tuple_size_v<Table> <= 32);
    KeyIndex keys;
    for (size_t step = 0; step < table.size(); ++step)
        keys.add(keyOf(table[step]), static_cast<uint32_t>(step));
    return keys;
}

// The ids from `first` on of the keys the line holds, one bit each.
uint32_t keysFrom(const KeyIndex& index, std::string_view line, size_t first)
{
    uint32_t found = 0;
    index.forEachMatch(line, [&](size_t, size_t, std::span<const uint32_t> ids) {
        for (const uint32_t step : ids)
            found |= step >= first ? uint32_t { 1 } << step : 0;
    });
    return found;
}

// The steps from `first` on whose opener the line holds.
uint32_t openersIn(std::string_view line, size_t first)
{
    static const KeyIndex index = indexOf(callOpeners, [](std::string_view opener) { return opener; });
    return keysFrom(index, line, first);
}

void sortUnique(auto& items)
{
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

// The k of a character key: decimal digits without a leading zero, closed by "]".
std::optional<uint32_t> characterPosition(std::string_view line, size_t digits)
{
    size_t end = digits;
    while (end < line.size() && end - digits <= 9 && isDigit(line[end]))
        ++end;
    if (end == digits || end >= line.size() || line[end] != ']' || line[digits] == '0' || end - digits > 9)
        return std::nullopt;
    uint32_t position = 0;
    for (size_t i = digits; i < end; ++i)
        position = position * 10 + static_cast<uint32_t>(line[i] - '0');
    return position;
}

}

std::string LineExpander::constant(const ExpansionContext& context, std::string_view text)
{
    std::string line(text);
    const VariableView& variables = context.variables();
    refreshComponents(context);
    refreshVariables(variables);

    // Each step sees what the steps before it put in, so a value may bring text for a later
    // step (a variable that holds "calc(...)") but never for an earlier one.
    expandFixedKeys(context, line);
    expandReadOuts(context, line);
    // Every built-in call holds "(": a line without one leaves the call's step as it is.
    if (line.find('(') != std::string::npos) {
        expandQuotedCalls(line, "varexists(\"", [&](std::string_view name) {
            return std::string(booleanText(variableExists(variables, name)));
        });
    }
    expandCharacters(variables, line);
    expandVariables(variables, line);

    // The later steps look for their openers in one pass; a step that ran may have put in
    // text that completes an opener of a step after it, so the rest are looked up again.
    uint32_t calls = openersIn(line, 0);
    const auto step = [&](CallStep which, auto&& expand) {
        const auto index = static_cast<size_t>(which);
        if ((calls & (uint32_t { 1 } << index)) == 0)
            return;
        expand(callOpeners[index]);
        calls = openersIn(line, index + 1);
    };
    step(CallStep::Calc, [&](std::string_view opener) {
        expandQuotedCalls(line, opener, [](std::string_view expression) { return Calc(expression); });
    });
    step(CallStep::DirExists, [&](std::string_view opener) {
        expandQuotedCalls(line, opener, [&](std::string_view path) {
            return std::string(booleanText(context.directoryExists(path)));
        });
    });
    step(CallStep::FileExists, [&](std::string_view opener) {
        expandQuotedCalls(line, opener, [&](std::string_view path) {
            return std::string(booleanText(context.fileExists(path)));
        });
    });
    // An extension: the medium checked against its manifest, before the logic words so that
    // its result can be an operand.
    step(CallStep::VerifyMedium, [&](std::string_view opener) {
        expandQuotedCalls(line, opener, [&](std::string_view message) {
            return std::string(booleanText(context.verifyMedium(message)));
        });
    });
    step(CallStep::Or, [&](std::string_view word) { expandLogicWord(line, word, LogicWord::Or); });
    step(CallStep::OrBars, [&](std::string_view word) { expandLogicWord(line, word, LogicWord::Or); });
    step(CallStep::And, [&](std::string_view word) { expandLogicWord(line, word, LogicWord::And); });
    step(CallStep::Negation, [&](std::string_view opener) { expandNegation(line, opener); });
    step(CallStep::NotWord, [&](std::string_view opener) { expandNegation(line, opener); });
    // Character keys once more, for those that the calls and logic words put in.
    if (line.find('[') != std::string::npos) {
        expandCharacters(variables, line);
        calls = openersIn(line, static_cast<size_t>(CallStep::Copy));
    }
    step(CallStep::Copy, [&](std::string_view opener) { expandStringCalls(line, opener, StringCall::Copy); });
    step(CallStep::Cut, [&](std::string_view opener) { expandStringCalls(line, opener, StringCall::Cut); });
    return line;
}

void LineExpander::refreshComponents(const ExpansionContext& context)
{
    const size_t count = context.componentCount();
    if (m_componentsContext == &context && m_componentsGeneration == context.componentsGeneration() && m_componentCount == count)
        return;
    m_componentsContext = &context;
    m_componentsGeneration = context.componentsGeneration();
    m_componentCount = count;
    m_componentNames.assign(count, {});
    m_componentDots.clear();
    for (size_t index = 0; index < count; ++index) {
        if (context.componentSuffixes(index).empty())
            continue;
        m_componentNames[index] = context.componentName(index);
        // Every suffix begins with ".", so a read-out of this component can only be in a line
        // that holds its name followed by a dot.
        m_key = m_componentNames[index];
        m_key += '.';
        m_componentDots.add(m_key, static_cast<uint32_t>(index));
    }
}

void LineExpander::refreshVariables(const VariableView& variables)
{
    const size_t count = variables.count();
    if (m_variablesView == &variables && m_variablesGeneration == variables.generation() && m_variableCount == count)
        return;
    m_variablesView = &variables;
    m_variablesGeneration = variables.generation();
    m_variableCount = count;
    m_variableNames.clear();
    m_variableBrackets.clear();
    m_upperVariableNames.clear();
    m_upperNamesBuilt = false;
    for (size_t index = 0; index < count; ++index) {
        const std::string_view name = variables.name(index);
        m_variableNames.add(name, static_cast<uint32_t>(index));
        m_key = name;
        m_key += '[';
        m_variableBrackets.add(m_key, static_cast<uint32_t>(index));
    }
}

bool LineExpander::variableExists(const VariableView& variables, std::string_view name)
{
    if (!m_upperNamesBuilt) {
        for (size_t index = 0; index < variables.count(); ++index)
            m_upperVariableNames.insert(upperAnsi(variables.name(index)));
        m_upperNamesBuilt = true;
    }
    return m_upperVariableNames.contains(upperAnsi(name));
}

void LineExpander::expandFixedKeys(const ExpansionContext& context, std::string& line) const
{
    // One pass over the line finds the fixed keys it holds. A value put in may bring keys of
    // later steps (a caption holding "#13"), so after a replacement the rest are looked up
    // again in the new line.
    static const KeyIndex index = indexOf(fixedKeys, [](const FixedKey& fixed) { return fixed.key; });
    uint32_t present = keysFrom(index, line, 0);
    for (size_t step = 0; present >> step != 0; ++step) {
        if ((present & (uint32_t { 1 } << step)) == 0)
            continue;
        const FixedKey& fixed = fixedKeys[step];
        if (replaceInLineWith(line, fixed.key, fixed.how, [&] { return fixedValue(context, fixed); }))
            present = keysFrom(index, line, step + 1);
    }
}

void LineExpander::componentsIn(std::string_view line, uint32_t first, std::vector<uint32_t>& found) const
{
    found.clear();
    m_componentDots.forEachMatch(line, [&](size_t, size_t, std::span<const uint32_t> ids) {
        for (const uint32_t id : ids) {
            if (id >= first)
                found.push_back(id);
        }
    });
    sortUnique(found);
}

void LineExpander::expandReadOuts(const ExpansionContext& context, std::string& line)
{
    // Components are visited in component order and each one's suffixes in its kind's order;
    // a value put in by one key is seen by every later key. So after a component changed the
    // line, the components still to come are looked up again in the new line.
    std::vector<uint32_t>& pending = m_pending;
    componentsIn(line, 0, pending);
    size_t next = 0;
    while (next < pending.size()) {
        const uint32_t component = pending[next++];
        const auto suffixes = context.componentSuffixes(component);
        bool changed = false;
        for (size_t suffix = 0; suffix < suffixes.size(); ++suffix) {
            m_key = m_componentNames[component];
            m_key += suffixes[suffix];
            changed |= replaceInLineWith(line, m_key, Replacement::KeepLeading,
                [&] { return context.componentValue(component, suffix); });
        }
        if (changed) {
            componentsIn(line, component + 1, pending);
            next = 0;
        }
    }
}

std::vector<LineExpander::CharacterKey> LineExpander::charactersIn(const VariableView& variables, std::string_view line, CharacterKey after) const
{
    std::vector<CharacterKey> found;
    m_variableBrackets.forEachMatch(line, [&](size_t position, size_t length, std::span<const uint32_t> ids) {
        const auto character = characterPosition(line, position + length);
        if (!character)
            return;
        for (const uint32_t id : ids) {
            const CharacterKey key { id, *character };
            if (key > after && *character <= variables.value(id).size())
                found.push_back(key);
        }
    });
    sortUnique(found);
    return found;
}

void LineExpander::expandCharacters(const VariableView& variables, std::string& line) const
{
    if (m_variableBrackets.empty() || line.find('[') == std::string::npos)
        return;
    std::vector<CharacterKey> pending = charactersIn(variables, line, { 0, 0 });
    size_t next = 0;
    while (next < pending.size()) {
        const CharacterKey key = pending[next++];
        m_key = variables.name(key.variable);
        m_key += '[';
        m_key += std::to_string(key.position);
        m_key += ']';
        const char character = variables.value(key.variable)[key.position - 1];
        if (replaceInLine(line, m_key, std::string_view(&character, 1), Replacement::KeepLeading)) {
            pending = charactersIn(variables, line, key);
            next = 0;
        }
    }
}

void LineExpander::variablesIn(std::string_view line, uint32_t first, std::vector<uint32_t>& found) const
{
    found.clear();
    m_variableNames.forEachMatch(line, [&](size_t, size_t, std::span<const uint32_t> ids) {
        for (const uint32_t id : ids) {
            if (id >= first)
                found.push_back(id);
        }
    });
    sortUnique(found);
}

void LineExpander::expandVariables(const VariableView& variables, std::string& line) const
{
    std::vector<uint32_t>& pending = m_pending;
    variablesIn(line, 0, pending);
    size_t next = 0;
    while (next < pending.size()) {
        const uint32_t variable = pending[next++];
        if (replaceInLine(line, variables.name(variable), variables.value(variable), Replacement::KeepLeading)) {
            variablesIn(line, variable + 1, pending);
            next = 0;
        }
    }
}

}
