/*
 * Warns about faults in a menu description: a file that is no menu at all, text in the wrong
 * encoding, and sections, keys or values the player would ignore or replace with defaults. The
 * three entry points, checkIsMenu, checkEncoding and checkStructure, do not call one another and
 * share only the CheckReport they write to. checkStructure looks at the whole file first, then
 * walks the sections and hands each one's lines to a SectionChecker, which compares them with the
 * key tables of menukeys. Object sections also get checks of their type, script numbering and
 * size. Nothing here changes the menu.
 */
#include "MenuCheck.h"
#include "NearestWord.h"

#include "core/BooleanText.h"
#include "core/CodePages.h"
#include "core/Cp1251.h"
#include "core/IntegerText.h"
#include "model/MenuKeys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace autorun::pack {

namespace {

using menukeys::Key;
using menukeys::Value;

// The kind carries its article because checkIsMenu puts it straight after "this file is". The
// bytes are built from a plain literal, so they end at its first zero byte: a signature containing
// one would be cut short there.
struct Signature {
    std::string_view bytes;
    std::string_view kind;
};

// binaryKind takes the first entry that matches. The ELF literal is split because E is a
// hexadecimal digit and would otherwise be read as part of the \x7F escape.
constexpr std::array signatures {
    Signature { "\x89PNG", "a PNG picture" },
    Signature { "GIF8", "a GIF picture" },
    Signature { "\xFF\xD8\xFF", "a JPEG picture" },
    Signature { "BM", "a BMP picture" },
    Signature { "MThd", "a MIDI file" },
    Signature { "RIFF", "a RIFF file (WAV or AVI)" },
    Signature { "ID3", "an MP3 file" },
    Signature { "OggS", "an Ogg file" },
    Signature { "PK\x03\x04", "a ZIP archive" },
    Signature { "\x7F" "ELF", "a program" },
    Signature { "{\\rtf", "an RTF document" },
};

// Text in UTF-16: a byte-order mark, or every second byte zero in its first line.
bool isUtf16(std::string_view text)
{
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return true;
    // Sixteen bytes are enough to see the pattern. "[main]" in little-endian UTF-16 is 12 bytes
    // with zeros at the 6 odd offsets, and 6 * 2 == 12. Big-endian text without a mark has its
    // zeros at even offsets, which are not counted.
    const std::string_view start = text.substr(0, 16);
    size_t zeros = 0;
    for (size_t i = 0; i < start.size(); ++i)
        zeros += start[i] == '\0' && i % 2 == 1;
    // Subtracting the remainder lets an odd length pass: 5 bytes with zeros at offsets 1 and 3
    // give 4 == 5 - 1. Under 4 bytes there is too little to judge by.
    return start.size() >= 4 && zeros * 2 == start.size() - start.size() % 2;
}

// Names what a non-text file is, or gives nullopt for text. The views returned point to string
// literals, so they stay valid after the call.
std::optional<std::string_view> binaryKind(std::string_view text)
{
    for (const Signature& signature : signatures) {
        // "BM" is just two ordinary letters that a text may start with, so this signature counts
        // only when there is a zero byte somewhere in the file as well.
        if (text.starts_with(signature.bytes) && (signature.bytes != "BM" || text.find('\0') != std::string_view::npos))
            return signature.kind;
    }
    // A zero byte after the first 4096 does not make the file binary here. Such a file goes on as
    // a menu, and checkWholeFile reports the line the menu gives for the zero byte.
    if (text.substr(0, 4096).find('\0') != std::string_view::npos)
        return "a binary file";
    return std::nullopt;
}

// The words authors write for a switch.
std::optional<bool> yesNoWord(std::string_view text)
{
    for (std::string_view word : { "true", "yes", "on" }) {
        if (equalsIgnoreCaseAscii(text, word))
            return true;
    }
    for (std::string_view word : { "false", "no", "off" }) {
        if (equalsIgnoreCaseAscii(text, word))
            return false;
    }
    return std::nullopt;
}

// Drops spaces but not tabs. checkValue uses it to see whether blanks alone keep a value from
// being a number, as in "1 000", which becomes "1000".
std::string withoutBlanks(std::string_view text)
{
    std::string tight;
    for (char c : text) {
        if (c != ' ')
            tight += c;
    }
    return tight;
}

// "#RRGGBB" as the menu's "$BBGGRR".
std::optional<std::string> fromHtmlColor(std::string_view text)
{
    // The length is tested first, so front() and the step past the "#" are not reached for an
    // empty value.
    if (text.size() != 7 || text.front() != '#' || !std::all_of(text.begin() + 1, text.end(), [](char c) { return hexDigitValue(c) >= 0; }))
        return std::nullopt;
    // The pairs are taken from the back: "#FF8000" gives "00", "80", "FF" and so "$0080FF".
    return "$" + upperAnsi(text.substr(5, 2)) + upperAnsi(text.substr(3, 2)) + upperAnsi(text.substr(1, 2));
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

constexpr std::string_view runPrefix = "run";

bool startsWithRun(std::string_view key)
{
    // Asks for at least one character after the prefix; runNumber relies on that when it reads the
    // character following "run".
    return key.size() > runPrefix.size() && equalsIgnoreCaseAscii(key.substr(0, runPrefix.size()), runPrefix);
}

// "run" followed by a number without leading zeros: one line of a script.
std::optional<size_t> runNumber(std::string_view key)
{
    if (!startsWithRun(key) || key[runPrefix.size()] == '0')
        return std::nullopt;
    size_t number = 0;
    for (char c : key.substr(runPrefix.size())) {
        // The limit is tested before the multiplication, so the number cannot overflow however
        // many digits follow. The largest result is 1000009, reached from 100000 and a last digit
        // of 9.
        if (c < '0' || c > '9' || number > 100000)
            return std::nullopt;
        number = number * 10 + static_cast<size_t>(c - '0');
    }
    return number;
}

// Type words are compared with their letter case, so "Button" does not find "button" and gives
// nullptr. The pointer refers to an entry of menukeys::kinds() and is good only as long as that
// table is.
const menukeys::Kind* kindOf(std::string_view type)
{
    for (const menukeys::Kind& kind : menukeys::kinds()) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

std::vector<std::string> typeWords()
{
    std::vector<std::string> words;
    for (const menukeys::Kind& kind : menukeys::kinds())
        words.emplace_back(kind.type);
    return words;
}

// Unlike the type words in kindOf, key names match in any letter case. Gives nullptr when the set
// has no such key.
const Key* findKey(std::span<const Key> keys, std::string_view name)
{
    for (const Key& key : keys) {
        if (equalsIgnoreCaseAnsi(key.name, name))
            return &key;
    }
    return nullptr;
}

// Whether a section may hold a script, the keys run1, run2, ...
enum class ScriptKeys { No, Yes };

// Keeps references to the menu and the report, so both must outlive it. It holds nothing about a
// particular section, which lets checkStructure use one checker for all of them.
class SectionChecker {
public:
    SectionChecker(const MenuModel& menu, CheckReport& report) : m_menu(menu), m_report(report) { }

    // Gives at most one warning for each line: the tests run from the line's form to its key and
    // then its value, and the first that applies settles it. The key sets are views, so the tables
    // behind them must last through the call.
    void checkKeys(const MenuSection& section, std::string_view what, std::vector<std::span<const Key>> keySets,
        ScriptKeys script)
    {
        std::vector<std::string> known;
        for (std::span<const Key> keys : keySets) {
            for (const Key& key : keys)
                known.emplace_back(key.name);
        }
        // The numbered script keys are in no table; this one entry stands for the whole series
        // among the suggestions for a misspelt key.
        if (script == ScriptKeys::Yes)
            known.emplace_back("run1");
        // The line must be taken by reference: the repeat test below compares its address with the
        // one section.find returns, and a copy would never match.
        for (const MenuLine& line : section.lines) {
            if (!line.isKey) {
                warn(line.line, "[" + section.name + "] " + quoted(excerpt(line.value))
                        + " is no key line (it has no \"=\"); the player ignores it: write key=value");
                continue;
            }
            if (section.find(line.key) != &line) {
                warn(line.line, "[" + section.name + "] " + line.key
                        + " is given again further down; the player reads only the last one: keep one");
                continue;
            }
            if (script == ScriptKeys::Yes && runNumber(line.key))
                continue;
            const Key* key = nullptr;
            // The first set that knows the key wins, so for an object the keys common to all kinds
            // go before those of its own kind.
            for (std::span<const Key> keys : keySets)
                key = key ? key : findKey(keys, line.key);
            if (key) {
                checkValue(section, line, *key);
                continue;
            }
            // Reached by keys such as "run01" or "run 2", which runNumber refuses. Since the
            // tables are asked first, a listed key that happens to begin with "run" is not
            // reported here.
            if (script == ScriptKeys::Yes && startsWithRun(line.key)) {
                warn(line.line, "[" + section.name + "] " + line.key
                        + " is no script line: script keys are run1, run2, ... with no leading zeros or blanks");
                continue;
            }
            warn(line.line, "[" + section.name + "] " + line.key + " is no key of " + std::string(what)
                    + "; the player ignores it" + didYouMean(line.key, known));
        }
    }

    void checkValue(const MenuSection& section, const MenuLine& line, const Key& key)
    {
        const std::string place = placeOf(section, line);
        switch (key.value) {
        case Value::Integer:
        case Value::Boolean:
            // A number ends the check for both kinds of value, so a yes/no key with the value 5
            // passes without a warning. The branches below only look for the likeliest reason why
            // a value is no number, from special cases to the general one.
            if (parseMenuInteger(line.value))
                return;
            if (line.value.find(';') != std::string::npos) {
                warn(line.line, place + ": the \";\" comment stays in the value (only a line that starts with \";\" "
                        "is a comment), so the value is no number and the player takes the default: put the "
                        "comment on a line of its own");
            } else if (key.value == Value::Boolean && yesNoWord(line.value)) {
                warn(line.line, place + ": yes/no values are numbers in a menu (1 true, 0 false); the word makes "
                        "the player take the default: write " + line.key + "=" + (*yesNoWord(line.value) ? "1" : "0"));
            } else if (const std::string tight = withoutBlanks(line.value); tight != line.value && parseMenuInteger(tight)) {
                // Applies only if removing the blanks really leaves a number: "1 000" does, while
                // "7 px" becomes "7px" and falls through to the general message.
                warn(line.line, place + ": the blanks make the value no number, so the player takes the default: remove "
                        "the blanks: write " + line.key + "=" + tight);
            } else if (const auto color = fromHtmlColor(line.value)) {
                warn(line.line, place + ": colours are numbers with blue first ($BBGGRR), not #RRGGBB, so the player "
                        "takes the default: write " + line.key + "=" + *color);
            } else {
                warn(line.line, place + ": the value is no " + (key.value == Value::Boolean ? "0 or 1" : "integer")
                        + " (decimal, or hexadecimal after $ or 0x, with nothing after it), so the player takes "
                          "the default");
            }
            return;
        case Value::Word:
            // Of the keys that take a word, only "shape" has its words checked here; the value of
            // another one passes unseen.
            if (equalsIgnoreCaseAscii(key.name, "shape"))
                checkWord(line, place, menukeys::shapeWords(), "shape");
            return;
        case Value::Text:
        case Value::File:
            return;
        }
    }

    // An exact match returns from the first loop without a warning. Otherwise that loop has run to
    // its end, so the list is complete for the search without letter case, the suggestion and the
    // message.
    template<typename Words>
    void checkWord(const MenuLine& line, const std::string& place, const Words& words, std::string_view what)
    {
        std::vector<std::string> known;
        for (std::string_view word : words) {
            if (word == line.value)
                return;
            known.emplace_back(word);
        }
        for (const std::string& word : known) {
            if (equalsIgnoreCaseAscii(word, line.value)) {
                warn(line.line, place + ": " + std::string(what) + " words are compared with their letter case, so "
                        "this one matches nothing: write " + quoted(word));
                return;
            }
        }
        warn(line.line, place + ": no such " + std::string(what) + didYouMean(line.value, known) + "; the words are "
                + joined(known));
    }

    void warn(size_t line, std::string text) { m_report.warn(m_menu, line, std::move(text)); }

    // Static and public because checkObject also uses it, without a checker at hand, to list the
    // type words.
    static std::string joined(const std::vector<std::string>& words)
    {
        std::string text;
        for (const std::string& word : words)
            text += (text.empty() ? "" : ", ") + word;
        return text;
    }

private:
    const MenuModel& m_menu;
    CheckReport& m_report;
};

// Reports one line per section, the lowest numbered one behind the gap. With run1, run2, run4 and
// run7 the first missing number is 3 and the warning goes to run4.
void checkRunNumbers(const MenuModel& menu, const MenuSection& section, CheckReport& report)
{
    size_t firstMissing = 1;
    while (section.find(runKey(firstMissing)))
        ++firstMissing;
    const MenuLine* lost = nullptr;
    for (const MenuLine& line : section.lines) {
        // The lost line is only ever set from a key that has a number, so runNumber can be
        // dereferenced on it without another test. The strict comparison keeps the earlier of two
        // lines with the same number.
        if (const auto number = line.isKey ? runNumber(line.key) : std::nullopt;
            number && *number > firstMissing && (!lost || *number < *runNumber(lost->key)))
            lost = &line;
    }
    if (lost) {
        report.warn(menu, lost->line, "[" + section.name + "] " + lost->key + " never runs: " + runKey(firstMissing)
                + " is missing, and a script ends at its first missing number: number the lines without a gap");
    }
}

// Buttons, pictures and memos show nothing without a width and a height (an auto-sized
// picture takes its picture's).
void checkObjectSize(const MenuModel& menu, const MenuSection& section, CheckReport& report)
{
    const MenuLine* type = section.find("type");
    // Types are compared with their letter case, so a misspelt type gets no size warning on top of
    // the one checkObject gives.
    if (!type || (type->value != "button" && type->value != "picture" && type->value != "memo"))
        return;
    // A missing key and a value that is no number both count as 0, the default the warning speaks
    // of. A negative width or height also fails the test below, so w=100 with h=-5 is reported.
    const auto size = [&](std::string_view key) {
        const MenuLine* line = section.find(key);
        return line ? parseMenuInteger(line->value).value_or(0) : 0;
    };
    // Only a picture is let off by auto_size; a button or memo with that key still needs both w
    // and h.
    if ((size("w") > 0 && size("h") > 0) || (type->value == "picture" && size("auto_size") != 0))
        return;
    const MenuLine* name = section.find("name");
    const bool button = type->value == "button";
    // The warning goes to the section's header line, since the key that is absent has no line of
    // its own.
    report.warn(menu, section.line, "[" + section.name + "] the " + type->value + " " + (name ? quoted(name->value) + " " : "")
            + "has no size (w and h default to 0), so it "
            + (button ? "can be neither seen nor clicked" : "shows nothing") + ": give it w= and h="
            + (type->value == "picture" ? std::string(", or auto_size=1") : std::string()));
}

// An [obj_N] section: its type, then its keys as those of that kind (or of any kind when
// the type is unknown), its script and its size.
void checkObject(SectionChecker& checker, const MenuModel& menu, const MenuSection& section, CheckReport& report)
{
    const MenuLine* type = section.find("type");
    const menukeys::Kind* kind = type ? kindOf(type->value) : nullptr;
    if (!type) {
        report.warn(menu, section.line, "[" + section.name + "] has no type=, so the player creates nothing: "
                "give type=" + SectionChecker::joined(typeWords()));
    } else if (!kind) {
        const auto nearest = nearestWord(type->value, typeWords());
        // Tells a word that is wrong only in its letter case from a misspelt one: the first gets a
        // definite correction, the second a question and the list of kinds.
        const bool caseOnly = nearest && equalsIgnoreCaseAscii(*nearest, type->value);
        report.warn(menu, type->line, "[" + section.name + "] type=" + type->value + " is no kind of object, so "
                "the player creates nothing"
                + (caseOnly ? ": type words are compared with their letter case; write type=" + *nearest
                            : (nearest ? ": did you mean type=" + *nearest + "?" : std::string())
                                + " (the kinds are " + SectionChecker::joined(typeWords()) + ")"));
        // Goes on with the nearest kind although the type is wrong, so that the section's other
        // keys are checked against what was probably meant and their faults show in the same run.
        if (nearest)
            kind = kindOf(*nearest);
    }
    std::vector<std::span<const Key>> keySets { menukeys::objectKeys };
    if (kind) {
        keySets.push_back(kind->keys);
    } else {
        // With no kind to go by, the keys of every kind are accepted and only a key that belongs
        // to none of them is reported.
        for (const menukeys::Kind& any : menukeys::kinds())
            keySets.push_back(any.keys);
    }
    checker.checkKeys(section, kind ? "a " + std::string(kind->type) : std::string("an object"), keySets, ScriptKeys::Yes);
    checkRunNumbers(menu, section, report);
    checkObjectSize(menu, section, report);
}

// What concerns the file as a whole rather than one of its sections.
void checkWholeFile(const MenuModel& menu, CheckReport& report)
{
    if (menu.zeroByteLine)
        report.warn(menu, menu.zeroByteLine, "a zero byte ends the menu here: the player reads nothing after it; take the zero "
                                                          "byte out (binary data pasted into the text)");
    // Each stray line gets its own warning, but only the first can be a header hidden by a
    // byte-order mark, because the mark stands at the very start of the file.
    for (size_t line : menu.linesBeforeFirstSection) {
        report.warn(menu, line, std::string("this line stands before the first [section] line; the player ignores it: move it "
                                                 "into a section")
                + (menu.startsWithByteOrderMark && line == menu.linesBeforeFirstSection.front()
                        ? " (a UTF-8 byte-order mark hides the section header: leave out --raw or save the file "
                          "without the mark)"
                        : ""));
    }
    if (!menu.find("main"))
        report.warn(menu, 1, "no [main] section: the window takes every default and shows no objects; add [main] "
                                  "with obj_count");
}


}

// Gives false after exactly one warning and true without any. UTF-16 has to be tested before the
// binary kinds: its zero bytes would otherwise have it called "a binary file", and the advice to
// save it as UTF-8 would be lost.
bool checkIsMenu(const MenuModel& menu, std::string_view text, CheckReport& report)
{
    if (isUtf16(text)) {
        report.warn(menu, 1, "this file is UTF-16 text, not a menu description the player can read (it stops at the "
                "first zero byte and shows an empty window): save it as UTF-8 (\"Save as\", encoding UTF-8) or "
                "Windows-1251");
        return false;
    }
    if (const auto kind = binaryKind(text)) {
        report.warn(menu, 1, "this file is " + std::string(*kind) + ", not a menu description; the player would "
                "show an empty window: give the menu's .ini file");
        return false;
    }
    if (menu.sections.empty()) {
        report.warn(menu, 1, std::string("this file holds no [section] line, so it is no menu description")
                + (menu.startsWithByteOrderMark ? " (the UTF-8 byte-order mark at its start hides the first "
                                                  "header; leave out --raw or save it without the mark)"
                                                : "")
                + "; the player would show an empty window");
        return false;
    }
    return true;
}

// Stops at the first line with a fault and gives its number, counted from 1. Later lines are not
// looked at, so a file gets at most one encoding warning.
std::optional<EncodingFault> encodingFault(std::string_view text)
{
    // A file that was UTF-8 as a whole is converted and holds no UTF-8 any more; one that
    // was not is read as Windows-1251, and a UTF-8 line in it shows garbled.
    size_t number = 1;
    size_t start = 0;
    const auto isLatin = [](char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); };
    while (start <= text.size()) {
        // The last line has no newline to find, so its end is the size of the text. A text that is
        // empty or ends in a newline still gets a pass over an empty line, which finds nothing and
        // ends the loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        size_t sequences = 0;
        // Counts lead bytes of two-byte UTF-8 sequences followed by a continuation byte, the form
        // Cyrillic letters have: D0 9F is one. Writing i + 1 < size, not i < size - 1, keeps an
        // empty line from wrapping around to a huge bound.
        for (size_t i = 0; i + 1 < line.size(); ++i)
            sequences += (static_cast<unsigned char>(line[i]) & 0xE0) == 0xC0 && (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80;
        // One sequence is not enough, since Windows-1251 text can hold such a pair by chance: a
        // capital O followed by a closing guillemet is CE BB, which is also valid UTF-8.
        if (sequences >= 2 && isValidUtf8(line)) {
            return EncodingFault { number, "is UTF-8, but the file as a whole is not (other lines are Windows-1251), so it "
                                           "is read as Windows-1251 and the player shows the line garbled: save the whole "
                                           "file in one encoding, UTF-8 or Windows-1251" };
        }
        // Western letters in a file read as Windows-1251: an e acute between Latin letters.
        // Menus of another page (--codepage) have such letters of their own.
        for (size_t i = 1; menuCodePage().number == 1251 && i + 1 < line.size(); ++i) {
            // The byte E9 in "Rénover" stands between R and n and would be read as a Cyrillic
            // letter. An accented letter at the end of a word, as in "café", is not caught,
            // because a Latin letter is needed on both sides.
            if (static_cast<unsigned char>(line[i]) >= 0xC0 && isLatin(line[i - 1]) && isLatin(line[i + 1])) {
                return EncodingFault { number, "has a Cyrillic letter between Latin letters: the file is likely "
                                               "Windows-1252 (Western) text, which the player reads as Windows-1251 and "
                                               "shows with Cyrillic letters in place of the accented ones: save the file "
                                               "as UTF-8" };
            }
        }
        if (end == text.size())
            break;
        start = end + 1;
        ++number;
    }
    return std::nullopt;
}

void checkEncoding(const MenuModel& menu, std::string_view text, CheckReport& report)
{
    // The search for "1252" tells the Western-letters fault from the mixed-encoding one, so the
    // wording in encodingFault matters: without that number in its message the added remark would
    // vanish.
    if (const auto fault = encodingFault(text))
        report.warn(menu, fault->line, "this line " + fault->text + (fault->text.find("1252") != std::string::npos
                ? std::string(" (the packer then names each letter that Windows-1251 lacks)") : std::string()));
}

void checkStructure(const MenuModel& menu, CheckReport& report)
{
    checkWholeFile(menu, report);
    SectionChecker checker(menu, report);
    const int32_t count = menu.objectCount();
    std::vector<std::string> sectionNames { "main", "options" };
    // These names serve only as suggestions for an unknown section, so stopping at 100 does not
    // limit which objects are checked.
    for (int32_t k = 1; k <= count && k <= 100; ++k)
        sectionNames.push_back("obj_" + std::to_string(k));

    for (const MenuSection& section : menu.sections) {
        // A section replaced by a later one of the same name gets this single warning; its keys
        // are skipped, as faults in lines the player does not read would only distract.
        if (!menu.isRead(section)) {
            report.warn(menu, section.line, "[" + section.name + "] is given again further down; the player reads "
                    "only the last one: merge them");
            continue;
        }
        if (equalsIgnoreCaseAscii(section.name, "main")) {
            checker.checkKeys(section, "[main]", { menukeys::mainKeys() }, ScriptKeys::Yes);
            checkRunNumbers(menu, section, report);
            continue;
        }
        if (equalsIgnoreCaseAscii(section.name, "options")) {
            // Scripts are not allowed here, so a run1 in this section is reported as an unknown
            // key.
            checker.checkKeys(section, "[options]", { menukeys::optionsKeys() }, ScriptKeys::No);
            continue;
        }
        const auto number = objectNumberOf(section.name);
        if (!number) {
            report.warn(menu, section.line, "[" + section.name + "] is no section of a menu; the player ignores it"
                    + didYouMean(section.name, sectionNames) + ": the sections are [main], [options] and "
                    "[obj_1] ... [obj_N] with N up to obj_count");
            continue;
        }
        // A negative count is raised to 0 before the cast; as an unsigned number it would become
        // huge and no section would lie past it. With obj_count=3, [obj_5] is reported with the
        // advice to raise the count to 5.
        if (*number > static_cast<size_t>(std::max(count, 0))) {
            report.warn(menu, section.line, "[" + section.name + "] lies past obj_count=" + std::to_string(count)
                    + ", so the player never creates it: raise obj_count in [main] to " + std::to_string(*number));
        }
        // Also reached for a section past the count, so its own faults are known before the count
        // is raised.
        checkObject(checker, menu, section, report);
    }
}

}
