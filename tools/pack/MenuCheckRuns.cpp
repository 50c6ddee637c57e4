/*
 * Warns about script lines of a menu that would end in an error box, loop for ever or have no
 * effect. checkRuns makes one RunChecker, whose constructor first gathers the names that the
 * menu's scripts assign, because a line may use a variable that a later section sets. Each read
 * section is then walked line by line, with conditions and jumps tested apart from the other
 * lines, and the gathered names are tested last. Lines are judged from their text without running
 * them; only constant arithmetic is evaluated, and calc expressions and property values that
 * expansion may change are passed over.
 */
#include "MenuCheck.h"
#include "NearestWord.h"
#include "ScriptLines.h"

#include "core/BooleanText.h"
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/IntegerText.h"
#include "core/Replace.h"
#include "expand/MathExpression.h"
#include "model/MenuKeys.h"
#include "script/Conditions.h"
#include "script/RunnerWords.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>

namespace autorun::pack {

namespace {

// The empty test comes first because front() needs a character. "v_1" passes, "1v" does not.
bool isIdentifier(std::string_view text)
{
    return !text.empty() && !(text.front() >= '0' && text.front() <= '9') && std::all_of(text.begin(), text.end(), isWordByte);
}

// The beginning alone decides, so an assignment to a name like "iffy" counts as a condition too.
bool isCondition(std::string_view line) { return startsWith(line, "if"); }

// The key of a kind that a property suffix assigns: ".font.size" sets what font_size sets.
const menukeys::Key* keyOfProperty(const menukeys::Kind& kind, std::string_view suffix)
{
    // The suffix has to start with its dot, which is cut off here; the caller cuts the target at
    // that dot, so it is not empty. ".font.size" becomes "font.size" and then "font_size".
    std::string name(suffix.substr(1));
    std::replace(name.begin(), name.end(), '.', '_');
    for (const menukeys::Key& key : kind.keys) {
        if (key.name == name)
            return &key;
    }
    return nullptr;
}

// The identifiers of a calc expression, with whether a "(" follows each.
struct Word {
    // A view into the expression, which has to outlive the word.
    std::string_view text;
    bool call;
};

std::vector<Word> wordsOf(std::string_view expression)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < expression.size()) {
        // Each round moves on by at least one byte, either through the digits or past the sign, or
        // the outer loop would not end. In "3,5*pi" the bytes up to "*" are skipped and "pi" is
        // the first word; "2pi" gives "pi" as well.
        if (!isWordByte(expression[i]) || (expression[i] >= '0' && expression[i] <= '9')) {
            // A number's digits and a decimal comma are no word.
            while (i < expression.size() && isWordByte(expression[i]) && !(expression[i] >= 'a' && expression[i] <= 'z')
                && !(expression[i] >= 'A' && expression[i] <= 'Z') && expression[i] != '_')
                ++i;
            if (i < expression.size() && !isWordByte(expression[i]))
                ++i;
            continue;
        }
        const size_t start = i;
        while (i < expression.size() && isWordByte(expression[i]))
            ++i;
        // Blanks before the bracket are allowed: in "round (x)" the word "round" is a call and "x"
        // is not.
        size_t next = i;
        while (next < expression.size() && expression[next] == ' ')
            ++next;
        words.push_back({ expression.substr(start, i - start), next < expression.size() && expression[next] == '(' });
    }
    return words;
}

// The arguments of every calc("...") of a line.
std::vector<std::string_view> calcArguments(std::string_view line)
{
    std::vector<std::string_view> arguments;
    constexpr std::string_view opener = "calc(\"";
    size_t at = 0;
    while ((at = line.find(opener, at)) != std::string_view::npos) {
        const size_t start = at + opener.size();
        // An argument ends at the first quote followed by a bracket, so calc("1+2") gives 1+2. An
        // opener with no such end stops the search, as no later one can have an end either.
        const size_t end = line.find("\")", start);
        if (end == std::string_view::npos)
            break;
        arguments.push_back(line.substr(start, end - start));
        at = end;
    }
    return arguments;
}

class RunChecker {
public:
    RunChecker(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
        : m_pack(pack), m_menu(menu), m_report(report)
    {
        // The names are kept as strings so that they can be searched, joined for a message and
        // offered as suggestions.
        for (std::string_view name : FunctionNames())
            m_functions.emplace_back(name);
        for (const MenuSection& section : menu.sections) {
            if (!menu.isRead(section))
                continue;
            for (const MenuLine* line : menu.script(section.name)) {
                const size_t equals = line->value.find('=');
                // A condition may hold "=" as a comparison, as in if (a=b), which sets nothing.
                if (equals == std::string::npos || isCondition(line->value) || startsWith(line->value, gotoWord))
                    continue;
                // Trimmed, so that "v_x = 1" still counts as setting v_x here; the blanks get a
                // warning of their own in checkAssignment.
                const std::string name(trimSpaces(std::string_view(line->value).substr(0, equals)));
                // The identifier test keeps out property lines such as "title.caption=Go", because
                // of their dot. The first line that sets a name is kept, and the warnings about
                // that name point to it.
                if (isIdentifier(name) && !m_variables.contains(name))
                    m_variables.emplace(name, line);
            }
        }
    }

    void checkSection(const MenuSection& section)
    {
        const std::vector<const MenuLine*> lines = m_menu.script(section.name);
        const MenuLine* objectName = section.find("name");
        // Turns true at the first condition or jump and stays so for the rest of the section. Up
        // to then every line is sure to be reached, and the warnings about exit and about a script
        // that runs itself rest on that.
        bool guarded = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const MenuLine& line = *lines[i];
            const std::string place = placeOf(section, line);
            const std::string_view text = line.value;
            // Done before the lines are told apart, since a condition or a jump may hold a calc
            // too.
            for (std::string_view argument : calcArguments(text))
                checkCalc(line, place, argument);
            if (isCondition(text) || startsWith(text, gotoWord))
                guarded = true;
            if (isCondition(text)) {
                checkComparison(line, place);
                continue;
            }
            if (startsWith(text, gotoWord)) {
                checkLoop(lines, i, place);
                continue;
            }
            // A next line that ends in labelEnd is a label, which a jump elsewhere may reach, so
            // what follows the exit is not dead. The empty test has to come before back().
            if (text == exitWord && !guarded && i + 1 < lines.size() && !lines[i + 1]->value.empty()
                && lines[i + 1]->value.back() != labelEnd) {
                warn(*lines[i + 1], placeOf(section, *lines[i + 1]) + ": exit before it ends the script whatever "
                        "happens, so this line and those after it up to the next label never run: put the exit under "
                        "an if, or leave the lines out");
            }
            checkOneSystem(line, place);
            // Goes on to the next line afterwards, as the word is neither an assignment nor a use
            // of a variable.
            if (text == "else" || text == "Else" || text == "ELSE") {
                warn(line, place + ": else is no word of a script: the line does nothing, so the lines after it run "
                        "with those before it when the condition is true, and both are skipped when it is false; end the "
                        "condition with $end_if$ and write a second if with the opposite comparison");
                continue;
            }
            // Both ways of running the object's own script are compared as a whole line and with
            // the exact spelling. Under a condition the repetition may end, so it draws no
            // warning.
            if (objectName && !guarded
                && (text == "script(\"" + objectName->value + "\")" || text == objectName->value + ".click")) {
                warn(line, place + ": the script runs itself again on this line before anything can stop it, so the "
                        "player shows the error box \"Stack overflow\": put the line under an if, or leave it out");
            }
            checkAssignment(line, place);
            checkUnsetVariables(line, place);
        }
    }

    // A word written like a variable ("v_" and a name) that no script of any menu sets stays
    // as written: mostly a misspelt variable.
    void checkUnsetVariables(const MenuLine& line, const std::string& place)
    {
        const std::string_view text = line.value;
        const size_t equals = text.find('=');
        for (size_t at = text.find("v_"); at != std::string_view::npos; at = text.find("v_", at + 1)) {
            // In "v_a=v_b" the first name stands before the "=" and is skipped, while v_b is
            // tested. In a condition the names on both sides are read, so neither is skipped.
            if ((at > 0 && isWordByte(text[at - 1])) || (equals != std::string_view::npos && at < equals && !isCondition(text)))
                continue; // inside a word, or the name being assigned
            size_t end = at + 2;
            while (end < text.size() && isWordByte(text[end]))
                ++end;
            const std::string name(text.substr(at, end - at));
            // A bare "v_" has no name after it. Object names are looked up in upper case, so their
            // spelling in the line does not matter.
            if (name.size() <= 2 || isSetAnywhere(name) || m_pack.objectNames.contains(upperAnsi(name)))
                continue;
            std::vector<std::string> set;
            for (const auto& [variable, first] : m_variables)
                set.push_back(variable);
            warn(line, place + ": no line of the menus sets the variable " + name + ", so the text " + name
                    + " stays as written" + didYouMean(name, set) + ": set it before this line runs (" + name + "=...)",
                "unset " + name);
            // One warning per line, for the first unset name.
            return;
        }
    }

    bool isSetAnywhere(const std::string& name)
    {
        // The menu's own names are tried first, which spares the walk over the whole pack when
        // they settle the matter.
        if (m_variables.contains(name))
            return true;
        if (!m_setAnywhere) {
            // Once per menu: the names that any script of any menu sets, by an assignment, by
            // array or by a variable command's quoted name.
            m_setAnywhere.emplace();
            for (const auto* menus : { &m_pack.menus, &m_pack.loadedFiles }) {
                for (const MenuModel& menu : *menus) {
                    for (const MenuSection& section : menu.sections) {
                        for (const MenuLine* line : menu.script(section.name))
                            collectSetNames(line->value, *m_setAnywhere);
                    }
                }
            }
        }
        return m_setAnywhere->contains(name);
    }

    // Gathers generously, because a name too many only silences a warning, while a missing one
    // would raise a false one. Conditions are not sorted out: "if (v_x=1)" adds "if (v_x", which
    // equals no variable's name.
    static void collectSetNames(std::string_view text, std::unordered_set<std::string>& names)
    {
        const auto wordEnd = [&](size_t start) {
            size_t end = start;
            while (end < text.size() && isWordByte(text[end]))
                ++end;
            return end;
        };
        const auto wordAt = [&](size_t start) { return std::string(text.substr(start, wordEnd(start) - start)); };
        // Not trimmed, because the blanks belong to the name: "v_x =1" adds "v_x " and does not
        // count as setting v_x.
        if (const size_t equals = text.find('='); equals != std::string_view::npos)
            names.insert(std::string(text.substr(0, equals)));
        // 6 is the length of "array " with its blank, so the word that follows is the name.
        if (startsWith(text, "array "))
            names.insert(wordAt(6));
        // A name quoted whole, as var_create("v_x") and the like take it.
        for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', quote + 1)) {
            const size_t end = wordEnd(quote + 1);
            if (end > quote + 1 && end < text.size() && text[end] == '"')
                names.insert(wordAt(quote + 1));
        }
    }

    // Programs and folders of Windows do nothing on Linux.
    void checkOneSystem(const MenuLine& line, const std::string& place)
    {
        const std::string_view text = line.value;
        if (isCondition(text))
            return; // "$windows$" in a condition tells the systems apart
        if (text.find("$windows$") != std::string_view::npos) {
            warn(line, place + ": $windows$ is empty on Linux, so the path begins at the root folder there and names "
                    "no file of the Windows folder: pick the line by system (if (\"$windows$\"<>\"\"))");
            return;
        }
        constexpr std::string_view opener = "execute_with(\"";
        if (!startsWith(text, opener))
            return;
        // Without a closing quote the length comes out huge, and substr cuts it at the end of the
        // line, so the rest of the line is the program.
        const std::string_view program = text.substr(opener.size(), text.find('"', opener.size()) - opener.size());
        // A name without a dot gives an empty extension: rfind then returns npos, which min brings
        // down to the size, where substr is still allowed to start. "Tool.EXE" gives ".exe".
        const std::string extension = lowerAnsi(program.substr(std::min(program.rfind('.'), program.size())));
        if (extension == ".sh") {
            // The suggestion has to work in a Linux shell, where a backslash does not part
            // folders.
            std::string forward(program);
            std::replace(forward.begin(), forward.end(), '\\', '/');
            warn(line, place + ": where the medium cannot run programs (FAT and exFAT sticks, noexec mounts) a shell "
                    "script named as the program does not start: write execute_with(\"sh\",\"" + forward + "\")");
            return;
        }
        // A program that the pack itself carries draws no warning; only one expected from the
        // system does.
        if ((extension == ".exe" || extension == ".com" || extension == ".bat") && !m_pack.hasFile(program)) {
            warn(line, place + ": " + std::string(program) + " is a program of Windows, which Linux has not, so on the "
                    "Linux player the line does nothing: pick the line by system (if (\"$windows$\"<>\"\")), or open the "
                    "document itself with execute(\"...\")");
        }
    }

    // Tests only the names that this menu's read sections set, in alphabetical order, as the map
    // holds them. At most one warning is given per name, at the line that first sets it.
    void checkVariableNames()
    {
        for (const auto& [name, first] : m_variables) {
            const std::string place = placeWithSection(*first);
            if (const auto inside = partOfAnother(name)) {
                warn(*first, place + ": the player replaces the variable's name wherever it stands in a later line, "
                        "inside other words too, so once " + name + " is set, " + *inside + " is rewritten as well: "
                        "give the variable a name that no other name or word holds, such as " + name + "_");
            }
        }
    }

private:
    void warn(const MenuLine& line, std::string text, std::string cause = {})
    {
        m_report.warn(m_menu, line.line, std::move(text), std::move(cause));
    }

    // The map of variables keeps a line but not its section, so the section is found again by the
    // address of the line. This works only with lines that belong to this menu; for others the key
    // and an excerpt stand in.
    std::string placeWithSection(const MenuLine& line) const
    {
        for (const MenuSection& section : m_menu.sections) {
            for (const MenuLine& candidate : section.lines) {
                if (&candidate == &line)
                    return placeOf(section, line);
            }
        }
        return line.key + "=" + excerpt(line.value);
    }

    // A variable, object or word of a script line that holds `name` inside it, where the
    // replacement reaches it (not at the start of the line).
    std::optional<std::string> partOfAnother(const std::string& name) const
    {
        // Looks at variables first, then object names, then the words of the lines, and returns
        // the first hit. With "v_a" set, a variable "v_ab" is reported before any line is read.
        for (const auto& [other, line] : m_variables) {
            if (other != name && other.find(name) != std::string::npos)
                return "the variable " + other;
        }
        for (const auto& [upper, spellings] : m_pack.objectNames) {
            // The first spelling stands for the object. The search minds the letter case, and an
            // object named just like the variable is no hit.
            if (spellings.front().find(name) != std::string::npos && spellings.front() != name)
                return "the object name " + spellings.front();
        }
        for (const MenuSection& section : m_menu.sections) {
            for (const MenuLine* line : m_menu.script(section.name)) {
                const std::string_view text = line->value;
                for (size_t at = text.find(name, 1); at != std::string_view::npos; at = text.find(name, at + 1)) {
                    // A hit counts only when a word byte touches it on either side. For "v_a" the
                    // text "v_a+1" is the variable itself and passes, while "v_ab" is another word
                    // and is reported.
                    const bool inWord = (at > 0 && isWordByte(text[at - 1]))
                        || (at + name.size() < text.size() && isWordByte(text[at + name.size()]));
                    if (!inWord)
                        continue;
                    size_t start = at;
                    while (start > 0 && isWordByte(text[start - 1]))
                        --start;
                    size_t end = at + name.size();
                    while (end < text.size() && isWordByte(text[end]))
                        ++end;
                    return "the word " + std::string(text.substr(start, end - start)) + " on line "
                        + std::to_string(line->line);
                }
            }
        }
        return std::nullopt;
    }

    void checkCalc(const MenuLine& line, const std::string& place, std::string_view expression)
    {
        // What expansion will put into the text is not known before the run, so such an expression
        // cannot be judged here.
        if (mayChangeWhenExpanded(expression))
            return;
        for (const Word& word : wordsOf(expression)) {
            const std::string lower = lowerAnsi(word.text);
            if (word.call) {
                // Functions are looked up in lower case, variables as spelt. A variable's name
                // before a bracket is let through, because its value takes its place before calc
                // reads the text.
                if (std::find(m_functions.begin(), m_functions.end(), lower) == m_functions.end() && !m_variables.contains(std::string(word.text))) {
                    warn(line, place + ": calc knows no function " + std::string(word.text) + ", so the result is the "
                            "text where it stopped, no number" + didYouMean(lower, m_functions) + "; the functions are "
                            + joined(m_functions));
                }
            } else if (lower == "pi" || lower == "e") {
                // Functions may be written in capitals but the two constants may not, so "PI" is
                // reported and "pi" is not. Other words without a bracket pass without a warning.
                if (word.text != lower) {
                    warn(line, place + ": only the lower-case " + lower + " is the constant in calc, so " + std::string(word.text)
                            + " makes the result no number: write " + lower);
                }
            }
        }
    }

    // A constant value needs no run to show what the player makes of it.
    static bool isConstantArithmetic(std::string_view value, const std::vector<std::string>& functions)
    {
        // A word that is neither a function nor a constant may be a variable, so the value hangs
        // on the run. "7/2" has no words and is constant, "v_x/2" is not.
        for (const Word& word : wordsOf(value)) {
            const std::string lower = lowerAnsi(word.text);
            if (std::find(functions.begin(), functions.end(), lower) == functions.end() && lower != "pi" && lower != "e")
                return false;
        }
        return !mayChangeWhenExpanded(value);
    }

    void checkAssignment(const MenuLine& line, const std::string& place)
    {
        const std::string_view text = line.value;
        const size_t equals = text.find('=');
        // A bracket and quote before the first "=" mean a command with a text in it, such as
        // message("a=b"), and no assignment. When there is none, find returns npos, which is not
        // less than equals.
        if (equals == std::string_view::npos || text.find("(\"") < equals)
            return;
        const std::string_view target = text.substr(0, equals);
        const std::string_view value = text.substr(equals + 1);
        const size_t dot = target.find('.');
        if (dot == std::string_view::npos) {
            const std::string_view name = trimSpaces(target);
            // "v_x = 5" is caught by the blank before "=", and "v_x= 5" by the one after it. Names
            // that are no identifiers are left alone, since the line may be something else.
            if ((target != name || (!value.empty() && value.front() == ' ')) && isIdentifier(name)) {
                warn(line, place + ": the blanks around = belong to the variable's name and value (the variable is \""
                        + std::string(target) + "\"), so a later $" + std::string(name) + "$ or " + std::string(name)
                        + " finds nothing: remove the blanks: write " + std::string(name) + "=" + std::string(trimSpaces(value)));
            }
            return;
        }
        const std::string_view object = target.substr(0, dot);
        // Cut at the first dot, so a property with two parts stays whole: "title.font.size" gives
        // ".font.size".
        const std::string_view suffix = target.substr(dot);
        const auto kinds = m_pack.objectKinds.find(std::string(object));
        if (kinds == m_pack.objectKinds.end()) {
            checkUnknownObject(line, place, object, suffix);
            return;
        }
        for (const menukeys::Kind* kind : kinds->second) {
            // A name may stand for objects of several kinds, and the first kind that has the
            // property decides which key the value is tested against. A property without a key
            // gets no test of its value.
            if (std::find(kind->properties.begin(), kind->properties.end(), suffix) == kind->properties.end())
                continue;
            if (const menukeys::Key* key = keyOfProperty(*kind, suffix))
                checkValue(line, place, *key, value);
            return;
        }
    }

    // "buton_1.caption=Go" with no such object sets a variable named "buton_1.caption".
    void checkUnknownObject(const MenuLine& line, const std::string& place, std::string_view object, std::string_view suffix)
    {
        // An object spelt in another letter case is found through its upper-case name, so it does
        // not count as unknown here.
        if (object == "form" || object == "self" || m_pack.objectNames.contains(upperAnsi(object)) || !isIdentifier(object))
            return;
        bool property = false;
        // The suffix has to be a property of at least one kind; otherwise nothing shows that the
        // line was meant for an object.
        for (const menukeys::Kind& kind : menukeys::kinds())
            property = property || std::find(kind.properties.begin(), kind.properties.end(), suffix) != kind.properties.end();
        if (!property)
            return;
        std::vector<std::string> names;
        for (const auto& [upper, spellings] : m_pack.objectNames)
            names.push_back(spellings.front());
        // Sorted so that the names reach nearestWord in a fixed order, whatever order objectNames
        // holds them in.
        std::sort(names.begin(), names.end());
        const auto nearest = nearestWord(object, names);
        warn(line, place + ": no object is named " + std::string(object) + ", so the line sets a variable named "
                + std::string(object) + std::string(suffix) + " and changes nothing on the window"
                + (nearest ? ": did you mean " + *nearest + std::string(suffix) + "?" : std::string()),
            "object " + std::string(object));
    }

    void checkValue(const MenuLine& line, const std::string& place, const menukeys::Key& key, std::string_view value)
    {
        if (key.value == menukeys::Value::Boolean) {
            // The name of a variable passes, because its value takes its place before the player
            // reads the boolean.
            if (mayChangeWhenExpanded(value) || parseBoolean(value) || m_variables.contains(std::string(value)))
                return;
            warn(line, place + ": the player shows the error box \"'" + std::string(value) + "' is not a valid boolean "
                    "value\" at this line: write 1 or 0 (or true or false)");
            return;
        }
        // Values that cannot be reckoned beforehand are left out, and so is an empty one, for
        // which there is nothing to reckon.
        if (key.value != menukeys::Value::Integer || value.empty() || !isConstantArithmetic(value, m_functions))
            return;
        // Uses the same reckoning as calc, so "6/2" passes as a whole number, while "7/2" leaves a
        // fraction and is reported with round(7/2) as the way out.
        const Evaluation result = Evaluate(value);
        if (parsePlatformInteger(result.text))
            return;
        warn(line, place + ": the player reckons the value as calc does and gets " + (result.text.empty() ? "nothing" : result.text)
                + ", which is no whole number, so it shows the error box \"'" + result.text + "' is not a valid integer "
                "value\" at this line: write round(" + std::string(value) + ")");
    }

    void checkComparison(const MenuLine& line, const std::string& place)
    {
        const std::string_view text = line.value;
        // Only a condition that ends with its bracket is split. The start is tested first, which
        // also makes sure that the line is not empty when back() is called.
        if ((!text.starts_with("if (") && !text.starts_with("if(")) || text.back() != ')')
            return;
        const auto condition = splitCondition(conditionText(text));
        if (!condition)
            return;
        const std::string_view left = trimSpaces(condition->left);
        const std::string_view right = trimSpaces(condition->right);
        if (left != condition->left || right != condition->right)
            return; // the blanks draw their own warning
        for (std::string_view side : { left, right }) {
            // Matches a digit or minus followed by nothing but digits and dots, with at least one
            // dot: "1.5" and "-2.75" are reported with "1,5" and "-2,75" as the suggestion.
            if (!side.empty() && (side.front() == '-' || (side.front() >= '0' && side.front() <= '9'))
                && side.find('.') != std::string_view::npos
                && std::all_of(side.begin() + 1, side.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
                std::string comma(side);
                std::replace(comma.begin(), comma.end(), '.', ',');
                warn(line, place + ": a number is written with a decimal comma in a comparison; with a dot "
                        + std::string(side) + " is a text, and a number and a text count as equal: write " + comma);
                return;
            }
        }
        // Only the right side is tested for a bare word. The names true and false and the menu's
        // own variables have a meaning without quotes.
        if (isIdentifier(right) && right != "true" && right != "false" && !m_variables.contains(std::string(right))
            && !(right.front() >= '0' && right.front() <= '9')) {
            // The outcome follows from the sides counting as equal: "=", "<=" and ">=" hold for
            // equal sides, while the other operators do not.
            warn(line, place + ": " + std::string(right) + " stands without quotes and is no number and no variable, "
                    "and the player counts such a text as equal to anything that is not a number: the comparison is "
                    "always " + (condition->op == "=" || condition->op == "<=" || condition->op == ">=" ? "true" : "false")
                    + "; write if (\"" + std::string(left) + "\"" + std::string(condition->op) + "\"" + std::string(right)
                    + "\") with both sides quoted");
        }
    }

    // A jump back with no condition between the label and the jump never ends.
    void checkLoop(const std::vector<const MenuLine*>& lines, size_t at, const std::string& place)
    {
        const std::string target = jumpTarget(lines[at]->value);
        // Only lines above the jump are searched, so a jump forward gives no warning. The first
        // line that matches the label, whatever its letter case, is taken.
        for (size_t j = 0; j < at; ++j) {
            if (!equalsIgnoreCaseAnsi(lines[j]->value, target))
                continue;
            // Looks at the lines strictly between the label and the jump. With the label at index
            // 0 and the jump at 3, these are 1 and 2, and a condition, an exit or a switch to
            // another menu among them may end the loop, so nothing is reported.
            for (size_t k = j + 1; k < at; ++k) {
                const std::string_view text = lines[k]->value;
                if (isCondition(text) || text == exitWord || menuSwitchOf(text).kind != SwitchKind::None)
                    return;
            }
            warn(*lines[at], place + ": the jump goes back to " + target + " on line " + std::to_string(lines[j]->line)
                    + " with no if between, so the script runs round for ever and the window freezes: put an if "
                    "with an exit (or a goto past the loop) between the label and the jump");
            return;
        }
    }

    static std::string joined(const std::vector<std::string>& words)
    {
        std::string text;
        for (const std::string& word : words)
            text += (text.empty() ? "" : ", ") + word;
        return text;
    }

    // The pack, the menu and the report are held by reference, and the variables point at lines of
    // the menu, so all of them have to outlive the checker.
    const CheckedPack& m_pack;
    const MenuModel& m_menu;
    CheckReport& m_report;
    std::vector<std::string> m_functions;
    std::map<std::string, const MenuLine*> m_variables; // the names the scripts set: their first line
    // No value means that the pack has not been searched yet, which an empty set could not tell
    // from a search that found nothing.
    std::optional<std::unordered_set<std::string>> m_setAnywhere;
};

}

// One checker serves all sections of the menu, so the names are gathered once. Sections that are
// not read get no line checks, though their assignments still count when a name is looked up in
// the whole pack.
void checkRuns(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    RunChecker checker(pack, menu, report);
    for (const MenuSection& section : menu.sections) {
        if (menu.isRead(section))
            checker.checkSection(section);
    }
    checker.checkVariableNames();
}

}
