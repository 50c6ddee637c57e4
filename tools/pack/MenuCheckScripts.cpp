/*
 * Goes through the script lines of a menu's sections and warns about those the player would
 * misread, skip or stop at, mostly with the text to write instead. One checker, built from the
 * pack, the menu and the report, serves all sections that are read. It sorts a line by its
 * beginning into end marker, exit, goto, condition or command, and the order of these tests
 * decides which check a line gets. Commands are then narrowed down further, to files, known
 * commands, labels, window properties, object members and near misses. Findings go only into the
 * report; the pack and the menu are never changed.
 */
#include "MenuCheck.h"
#include "NearestWord.h"
#include "ScriptLines.h"

#include "core/Cp1251.h"
#include "core/Replace.h"
#include "script/CommandInterpreter.h"
#include "script/Conditions.h"
#include "script/LineArguments.h"
#include "model/MenuKeys.h"
#include "script/RunnerWords.h"

#include <algorithm>
#include <optional>

namespace autorun::pack {

namespace {

// The prefixes whose argument is cut by a fixed frame, not scanned for its `")`.
constexpr std::string_view fixedFramePrefixes[] = {
    "message(\"", "message_info(\"", "message_error(\"", "message_warning(\"", "var_delete(\"",
};

// A line that begins with it is a condition to the player.
constexpr std::string_view ifWord = "if";

// The word a line begins with and what follows it: "(" for "word(", " " for "word ...",
// nothing for a word alone; none when the line reads like no command at all.
struct LeadingWord {
    std::string_view word;
    // '\0' stands for the end of the line, so a word alone can be told from one followed by a
    // blank or a parenthesis.
    char next;
};

std::optional<LeadingWord> leadingWord(std::string_view line)
{
    size_t end = 0;
    while (end < line.size() && isWordByte(line[end]))
        ++end;
    const char next = end < line.size() ? line[end] : '\0';
    // `close()` gives the word close and '('. A line whose first word is directly followed by
    // another byte, such as the '=' of an assignment, gives none, while an assignment with a blank
    // before its '=' still has a leading word.
    if (end == 0 || (next != '(' && next != ' ' && next != '\0'))
        return std::nullopt;
    return LeadingWord { line.substr(0, end), next };
}

// The command's name without its "(\"": "message" of "message(\"".
std::string_view bareWord(std::string_view word)
{
    // Without a parenthesis find returns npos, and substr then keeps the whole word.
    return word.substr(0, word.find('('));
}

bool isEndMarker(std::string_view line)
{
    // The comparison is exact, so a marker in mixed letter case is not taken for an end;
    // checkSection warns about it separately.
    return std::find(std::begin(endMarkers), std::end(endMarkers), line) != std::end(endMarkers);
}

// Holds references to the pack, the menu and the report, which must outlive it. Nothing is carried
// over from one section to the next, so sections can be checked in any order.
class ScriptChecker {
public:
    ScriptChecker(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
        : m_pack(pack), m_menu(menu), m_report(report), m_commands(commandWords())
    {
        // Whole-line commands are kept as they are; the others lose their parenthesis and quote,
        // so that they can be compared with the leading word of a line.
        for (const CommandWord& command : m_commands)
            m_words.emplace_back(command.wholeLine ? command.word : bareWord(command.word));
        // These words are added by hand so that a slip in their spelling or letter case can be
        // matched and suggested like that of a command.
        m_words.emplace_back("if");
        m_words.emplace_back(exitWord);
        m_words.emplace_back(gotoWord);
        m_words.emplace_back("array");
    }

    void checkSection(const MenuSection& section)
    {
        // openIf points to the last if that has not met an end marker yet; null means that no
        // condition is open.
        const std::vector<const MenuLine*> lines = m_menu.script(section.name);
        const MenuLine* openIf = nullptr;
        for (size_t i = 0; i < lines.size(); ++i) {
            const MenuLine& line = *lines[i];
            const std::string place = placeOf(section, line);
            const std::string_view text = line.value;
            if (isEndMarker(text)) {
                openIf = nullptr;
                continue;
            }
            // Must follow the exact test, since it would match the valid markers too. `$End_If$`
            // is warned about and leaves openIf set, because the player does not end the condition
            // there; without a valid marker further on, the if is therefore reported as well.
            if (equalsIgnoreCaseAscii(text, endMarkers[0])) {
                warn(line, place + ": only $end_if$ and $END_IF$ end a condition, so after a false if the player "
                        "skips on to the end of the script: write $end_if$");
                continue;
            }
            if (text == exitWord)
                continue;
            // Jumps get the whole list of lines, since a label may stand before or after its goto.
            if (startsWith(text, gotoWord)) {
                checkJump(lines, line, place);
                continue;
            }
            if (startsWith(text, ifWord)) {
                if (openIf) {
                    warn(line, place + ": conditions do not nest; the if on line " + std::to_string(openIf->line)
                            + " has no $end_if$ before this one, and the first $end_if$ ends both: close it first");
                }
                // The newer if replaces the open one even after the nesting warning. With three
                // ifs in a row and no end marker, the second and third are warned about as nested,
                // and only the third is reported again after the loop.
                openIf = &line;
                checkCondition(line, place);
                continue;
            }
            checkCommand(line, place);
        }
        if (openIf) {
            warn(*openIf, placeOf(section, *openIf) + ": no $end_if$ follows, "
                    "so when the condition is false every later line of the script is skipped: add $end_if$ "
                    "after the lines it guards");
        }
    }

private:
    // Hands the report the line's number in the menu; the callers have already put the place in
    // front of the text.
    void warn(const MenuLine& line, std::string text) { m_report.warn(m_menu, line.line, std::move(text)); }

    // Gives at most one warning, trying the most specific explanation first: a line number used as
    // target, then a label lacking its colon, then a label that is not there at all.
    void checkJump(const std::vector<const MenuLine*>& lines, const MenuLine& line, const std::string& place)
    {
        const std::string target = jumpTarget(line.value);
        for (const MenuLine* candidate : lines) {
            // The whole line is compared, in any letter case, so a label counts only when it
            // stands alone on its line.
            if (equalsIgnoreCaseAnsi(candidate->value, target))
                return;
        }
        // The target carries the label's colon as its last character. `goto 12` has the target
        // `12:`, bare becomes `12`, and the advice is a line `step12:` with `goto step12`. The
        // test for an empty bare is needed because all_of is true for an empty range.
        const std::string bare = target.substr(0, target.size() - 1);
        if (!bare.empty() && std::all_of(bare.begin(), bare.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            warn(line, place + ": goto takes labels, not line numbers, so the player shows the message \"" + target
                    + "\" - is not Integer and ends the script: put a line step" + bare + ": where the script is to go "
                    "on, and write goto step" + bare);
            return;
        }
        for (const MenuLine* candidate : lines) {
            if (equalsIgnoreCaseAnsi(candidate->value, bare)) {
                warn(line, place + ": the label is there without its colon (line " + std::to_string(candidate->line)
                        + "), so the player shows the message \"" + target + "\" - is not Integer and ends the script: "
                        "write " + target + " on line " + std::to_string(candidate->line));
                return;
            }
        }
        // Only lines longer than the colon itself that end with one are offered as similar labels.
        std::vector<std::string> labels;
        for (const MenuLine* candidate : lines) {
            if (candidate->value.size() > 1 && candidate->value.back() == labelEnd)
                labels.push_back(candidate->value);
        }
        warn(line, place + ": no line of this script is the label " + target + ", so the player shows the message \"" + target
                + "\" - is not Integer and ends the script" + didYouMean(target, labels)
                + ": add a line " + target + " (a goto finds labels of its own script only)");
    }

    // Stops at the first finding, so a condition gets at most one warning. The later tests rely on
    // the earlier ones: the text is split only once the opening parenthesis and the closing one
    // are known to be there.
    void checkCondition(const MenuLine& line, const std::string& place)
    {
        const std::string_view text = line.value;
        if (!text.starts_with("if (") && !text.starts_with("if(")) {
            // Index 2 is the byte after "if". In `iffy=5` it is a word byte and the line holds
            // '=', so it stays quiet; in `if x=5` it is a blank, so the warning follows.
            if (text.size() > ifWord.size() && isWordByte(text[ifWord.size()]) && text.find('=') != std::string_view::npos)
                return; // "iffy=5" is a condition to the player too, but reads as meant
            warn(line, place + ": a condition is written if (left=right); the player drops everything up to the "
                    "first \"(\" and the last character");
            return;
        }
        if (text.back() != ')') {
            warn(line, place + ": the player drops the last character of a condition, whatever it is: end the "
                    "line with \")\"");
            return;
        }
        const auto condition = splitCondition(conditionText(text));
        if (!condition) {
            warn(line, place + ": no comparison (=, <>, <, >, <=, >=) in the condition, so the player runs the text "
                    "in the parentheses as a command: write if (left=right)");
            return;
        }
        // `if (a==b)` is split at the first '=', which leaves "=b" as the right side.
        if (condition->op == "=" && condition->right.starts_with('=')) {
            warn(line, place + ": == compares the left side with a text that starts with \"=\": write a single =");
            return;
        }
        // An empty side is not counted as blank, so comparing with nothing, as in `if (a=)`,
        // brings no warning here.
        const auto blank = [](std::string_view side) {
            return !side.empty() && (side.front() == ' ' || side.back() == ' ');
        };
        if (blank(condition->left) || blank(condition->right)) {
            // Since such operands count as equal, the operators that include equality always hold
            // and <>, < and > never do. `if (a = b)` has the sides "a " and " b", is reported as
            // always true, and `if (a=b)` is suggested.
            const bool alwaysTrue = condition->op == "=" || condition->op == "<=" || condition->op == ">=";
            std::string tight = "if (" + std::string(trimSpaces(condition->left)) + std::string(condition->op)
                + std::string(trimSpaces(condition->right)) + ")";
            warn(line, place + ": blanks around " + std::string(condition->op) + " belong to the operands, which "
                    "then are no numbers, no quoted texts and no true/false, and such operands count as equal: "
                    "the condition is always " + (alwaysTrue ? "true" : "false") + "; write " + tight);
        }
    }

    // The tests run from the surest meaning of a line to the vaguest, and most of them return.
    // Moving one changes which warning a line gets, or whether it gets one. The line must not be
    // empty, since its last character is read.
    void checkCommand(const MenuLine& line, const std::string& place)
    {
        const std::string_view text = line.value;
        if (startsWith(text, "http"))
            return;
        // Without parenthesis, '=' or quote the line may be a bare path. This test comes before
        // the file test below, which returns, so that a shell script in the pack is warned about
        // too.
        if (text.find_first_of("(=\"") == std::string_view::npos)
            checkShellScript(line, place, text);
        if (m_pack.hasFile(text))
            return; // the player opens it before it tests for any command
        // The first command that fits decides, so the order of the command list matters when one
        // prefix begins another.
        for (const CommandWord& command : m_commands) {
            if (command.wholeLine ? text == command.word : startsWith(text, command.word)) {
                checkArgument(line, place, command);
                return;
            }
        }
        if (text.back() == labelEnd && text.find(' ') == std::string_view::npos)
            return; // a label
        if (startsWith(text, "form.") && text.find('=') != std::string_view::npos)
            return checkFormProperty(line, place, text.substr(0, text.find('=')));
        // The dot must come before any '=' or parenthesis: in `x=1.5` it belongs to the value, so
        // no object is looked up. When neither is present, find_first_of gives npos and any dot
        // qualifies. An unknown name returns false, and the line goes on to the tests below.
        if (const size_t dot = text.find('.'); dot != std::string_view::npos && dot < text.find_first_of("=(")
            && checkObjectName(line, place, text.substr(0, dot)))
            return;
        const auto leading = leadingWord(text);
        const bool assignment = text.find('=') != std::string_view::npos;
        if (leading && !startsWith(text, "array ")) {
            for (const std::string& known : m_words) {
                // `Message("hi")` has the leading word Message, which differs from message only in
                // letter case, so message is suggested. If the line also holds '=', as in
                // `Message("a=b")`, the player sets a variable, and the warning says so.
                if (known != leading->word && equalsIgnoreCaseAscii(known, leading->word)) {
                    warn(line, place + ": commands are compared with their letter case, so " + std::string(leading->word)
                            + " is no command and the line "
                            + (assignment ? "sets a variable instead" : "does nothing") + ": write " + known);
                    return;
                }
            }
        }
        // Stands after the letter case test, so that a wrongly cased command with '=' in its text
        // is still reported before assignments are let through.
        if (!leading || startsWith(text, "array ") || assignment)
            return; // a path, plain text, an array or an assignment: the variables are the script's own
        const std::string_view word = leading->word;
        for (const std::string& known : m_words) {
            if (known == word)
                return checkKnownWord(line, place, known);
        }
        // Plain words stay quiet unless they look like a call or a slip of a command.
        const auto nearest = nearestWord(word, m_words);
        // A word before a parenthesis is reported even when no command is similar; a word alone
        // only when one is. A word followed by a blank is taken for plain text and stays quiet.
        if (leading->next == '(' || (leading->next == '\0' && nearest)) {
            warn(line, place + ": " + std::string(word) + " is no command, so the line does nothing"
                    + (nearest ? ": did you mean " + *nearest + "?" : std::string()));
        }
    }

    // A word the commands know, in a line that is not that command: "close()", or
    // "message(hello)" without the `("` its command needs.
    void checkKnownWord(const MenuLine& line, const std::string& place, std::string_view word)
    {
        // If no command carries the word, the loop ends without a warning; that can happen with
        // the words the constructor adds by itself.
        for (const CommandWord& command : m_commands) {
            if (command.wholeLine && command.word == word) {
                warn(line, place + ": " + std::string(word) + " is a command only alone on its line; as written the "
                        "line does nothing: write " + std::string(word));
                return;
            }
            if (!command.wholeLine && bareWord(command.word) == word) {
                warn(line, place + ": the command is " + std::string(command.word)
                        + "...\"): its argument stands in double quotes, or the line does nothing");
                return;
            }
        }
    }

    void checkArgument(const MenuLine& line, const std::string& place, const CommandWord& command)
    {
        const std::string_view text = line.value;
        // Only commands whose prefix ends with an opening quote have a quoted argument to check.
        if (command.wholeLine || !command.word.ends_with("(\""))
            return;
        // Returns at once, because the player never reaches the command on such a line and advice
        // on its argument would mislead.
        if (command.afterAssignment && text.find('=') != std::string_view::npos) {
            warn(line, place + ": the line holds \"=\", so the player takes it for an assignment (it sets a "
                    "variable named " + std::string(text.substr(0, text.find('='))) + ") before it reaches "
                    + std::string(bareWord(command.word)) + ": leave the \"=\" out");
            return;
        }
        // An argument that may change when expanded is left alone, as its final name is not known
        // here. An unclosed one yields no argument and is caught by the last test of this method.
        if (command.word == "script(\"") {
            if (const auto argument = quotedArgument(text); argument && !mayChangeWhenExpanded(*argument))
                checkScriptTarget(line, place, *argument);
        }
        if (command.word == "execute(\"") {
            if (const auto argument = quotedArgument(text))
                checkShellScript(line, place, *argument);
        }
        const bool fixedFrame = std::find(std::begin(fixedFramePrefixes), std::end(fixedFramePrefixes), command.word)
            != std::end(fixedFramePrefixes);
        // A fixed frame needs `")` as the very end of the line, while the other commands only need
        // it somewhere after the argument. `message("hi"` would lose its last two characters,
        // `i"`, and show just h.
        if (fixedFrame ? !text.ends_with("\")") : !quotedArgument(text)) {
            warn(line, place + (fixedFrame ? ": the player cuts the last two characters of this line whatever they "
                                             "are: end it with \")"
                                           : ": the quoted argument has no closing \"), so the command does nothing: "
                                             "close it with \")"));
        }
    }

    // A shell script without program rights (every file of a FAT stick) is opened as a
    // document, mostly in a text editor; through sh it runs anywhere.
    void checkShellScript(const MenuLine& line, const std::string& place, std::string_view path)
    {
        constexpr std::string_view extension = ".sh";
        // The length test also protects the subtraction, which would wrap around for a path
        // shorter than the extension. A bare `.sh` is no script name here; `a.SH` is.
        if (path.size() <= extension.size() || !equalsIgnoreCaseAscii(path.substr(path.size() - extension.size()), extension))
            return;
        std::string forward(path);
        // The suggested line is meant for sh, where a backslash is no path separator:
        // `tools\run.sh` is suggested as `tools/run.sh`.
        std::replace(forward.begin(), forward.end(), '\\', '/');
        warn(line, place + ": where the medium cannot run programs (FAT and exFAT sticks, noexec mounts) the "
                "desktop opens a shell script as a document, mostly in a text editor: write execute_with(\"sh\",\""
                + excerpt(forward) + "\")");
    }

    // The name includes the leading "form." and is compared in that form. All properties are tried
    // exactly before letter case is ignored, so a correct name never meets the letter case
    // warning.
    void checkFormProperty(const MenuLine& line, const std::string& place, std::string_view name)
    {
        std::vector<std::string> known;
        for (std::string_view property : menukeys::formProperties()) {
            if (property == name)
                return;
            known.emplace_back(property);
        }
        for (const std::string& property : known) {
            if (equalsIgnoreCaseAscii(property, name)) {
                warn(line, place + ": window properties are compared with their letter case, so the line assigns "
                        "nothing: write " + property);
                return;
            }
        }
        warn(line, place + ": the window has no property " + excerpt(name) + ", so the line assigns nothing"
                + didYouMean(name, known));
    }

    // True when `name` addresses an object; warns when it does so in the wrong letter case.
    bool checkObjectName(const MenuLine& line, const std::string& place, std::string_view name)
    {
        if (name == "form" || name == "self")
            return true;
        // The map is keyed by the name in capitals and holds the spellings found in the pack, so
        // one lookup finds the object in any letter case.
        const auto spellings = m_pack.objectNames.find(upperAnsi(name));
        if (spellings == m_pack.objectNames.end())
            return false;
        // For an object Logo, the line `logo.hide` finds the key LOGO, whose spellings lack logo,
        // and `Logo.hide` is suggested. The member is not checked in this case, only once the name
        // is spelled right.
        if (std::find(spellings->second.begin(), spellings->second.end(), name) == spellings->second.end()) {
            const std::string& object = spellings->second.front();
            warn(line, place + ": the object is named " + object + "; a script must spell its name exactly, or the "
                    "line does nothing: write " + object + excerpt(line.value.substr(name.size())));
            return true;
        }
        checkMember(line, place, name);
        return true;
    }

    // script("name") runs the section whose `name` is exactly that, in the current menu.
    void checkScriptTarget(const MenuLine& line, const std::string& place, std::string_view name)
    {
        std::vector<std::string> names;
        const int32_t count = m_menu.objectCount();
        for (const MenuSection& section : m_menu.sections) {
            const auto number = objectNumberOf(section.name);
            const MenuLine* object = section.find("name");
            // Only read sections with an object number within the menu's count and a name are
            // candidates. The count is raised to at least 0 before the cast, as a negative one
            // would turn into a huge unsigned limit and let every number pass.
            if (number && *number <= static_cast<size_t>(std::max(count, 0)) && m_menu.isRead(section) && object) {
                if (object->value == name)
                    return;
                names.push_back(object->value);
            }
        }
        // The pack's names are looked up in capitals, so this menu's own objects match as well.
        // The search in names keeps them out of the quiet exit: for an object Start in this menu,
        // `script("start")` goes on to the letter case warning below.
        if (m_pack.objectNames.contains(upperAnsi(name)) && std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                return equalsIgnoreCaseAscii(n, name);
            }) == names.end())
            return; // an object of another menu: the script may run after a switch
        for (const std::string& object : names) {
            if (equalsIgnoreCaseAscii(object, name)) {
                warn(line, place + ": script(\"...\") finds an object only by its exact name, so this runs nothing: "
                        "write script(\"" + object + "\")");
                return;
            }
        }
        warn(line, place + ": no object of this menu is named " + excerpt(name) + ", so script(\"...\") runs nothing"
                + didYouMean(name, names));
    }

    // "name.suffix=value" must name a property the object's kind assigns (exactly), and
    // "name.method" a method of its kind (in any letter case).
    void checkMember(const MenuLine& line, const std::string& place, std::string_view name)
    {
        // One name can belong to objects of several kinds. A member is accepted as soon as one of
        // them has it, and a name without known kinds is not judged.
        const auto kinds = m_pack.objectKinds.find(std::string(name));
        if (kinds == m_pack.objectKinds.end())
            return;
        const std::string_view text = line.value;
        const size_t equals = text.find('=');
        std::vector<std::string> known;
        if (equals != std::string_view::npos) {
            // The suffix keeps its dot, as the property lists do: `logo.visible=1` gives
            // `.visible`. The subtraction cannot wrap, because checkCommand comes here only when
            // the dot stands before the '='.
            const std::string_view suffix = text.substr(name.size(), equals - name.size());
            for (const menukeys::Kind* kind : kinds->second) {
                for (std::string_view property : kind->properties) {
                    if (property == suffix)
                        return;
                    known.push_back(std::string(name) + std::string(property));
                }
            }
            const std::string target(text.substr(0, equals));
            for (const std::string& property : known) {
                if (equalsIgnoreCaseAscii(property, target)) {
                    warn(line, place + ": properties are compared with their letter case, so the line assigns "
                            "nothing: write " + property + "=");
                    return;
                }
            }
            // If other kinds have the property, naming them explains the mistake better than a
            // similar spelling, so the suggestion is given only when no kind has it.
            std::string owners;
            for (const menukeys::Kind& other : menukeys::kinds()) {
                if (std::find(other.properties.begin(), other.properties.end(), suffix) != other.properties.end())
                    owners += (owners.empty() ? "" : ", ") + std::string(other.type);
            }
            warn(line, place + ": " + std::string(name) + " (" + kindList(kinds->second) + ") has no property "
                    + excerpt(suffix) + " to assign, so the line does nothing"
                    + (owners.empty() ? didYouMean(target, known)
                                      : " (" + excerpt(suffix) + " is a property of: " + owners + ")"));
            return;
        }
        // Skips the dot and lowers the rest, since methods work in any letter case: `Logo.Hide`
        // gives `hide`. The method lists must therefore be in lower case, as they are compared
        // exactly.
        const std::string method = lowerAnsi(trimControl(text.substr(name.size() + 1)));
        // These methods are accepted for an object of any kind, before the lists of its own kinds
        // are searched.
        for (std::string_view freeing : menukeys::freeingMethods) {
            if (method == freeing)
                return;
        }
        for (const menukeys::Kind* kind : kinds->second) {
            for (std::string_view candidate : kind->methods) {
                if (candidate == method)
                    return;
            }
            known.insert(known.end(), kind->methods.begin(), kind->methods.end());
        }
        warn(line, place + ": " + std::string(name) + " (" + kindList(kinds->second) + ") has no method "
                + excerpt(method) + ", so the line does nothing" + didYouMean(method, known));
    }

    // Joins the types for a message, as "a X or a Y", and leaves out a type that the text already
    // contains.
    static std::string kindList(const std::vector<const menukeys::Kind*>& kinds)
    {
        std::string text;
        for (const menukeys::Kind* kind : kinds) {
            if (text.find(kind->type) == std::string::npos)
                text += (text.empty() ? "a " : " or a ") + std::string(kind->type);
        }
        return text;
    }

    const CheckedPack& m_pack;
    const MenuModel& m_menu;
    CheckReport& m_report;
    // Filled before m_words, which the constructor derives from it.
    std::vector<CommandWord> m_commands;
    std::vector<std::string> m_words;
};

}

// Sections that are not read are left out, so their scripts bring no warnings.
void checkScripts(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    ScriptChecker checker(pack, menu, report);
    for (const MenuSection& section : menu.sections) {
        if (menu.isRead(section))
            checker.checkSection(section);
    }
}

}
