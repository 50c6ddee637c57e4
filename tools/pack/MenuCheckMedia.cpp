/*
 * Checks the files that a menu's keys and script lines name: that they exist in the exact
 * spelling, and that their content suits what the player does with them. checkMedia walks the
 * sections and hands them to a MediaChecker, which picks out the file names and sends them through
 * checkFile. That looks the path up on disk and warns of a missing or differently spelled one; an
 * exact hit goes on to checkContent, where the role of the file decides the test. The findings go
 * to the caller's CheckReport, and those about missing files carry a cause, so that foldWarnings
 * can join them.
 */
#include "MenuCheck.h"
#include "ScriptLines.h"

#include "core/Cp1251.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "core/SoundSignature.h"
#include "core/Replace.h"
#include "model/MenuKeys.h"
#include "script/LineArguments.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

enum class Found { Exact, OtherCase, Missing };

struct Lookup {
    Found found { Found::Missing };
    std::string onDisk; // the path as the medium spells it, for Found::OtherCase
};

// Looks a relative menu path up under `root` one name at a time, so that a name that exists
// only in another letter case is told apart from one that does not exist at all.
Lookup lookUp(const fs::path& root, std::string_view menuPath)
{
    // Starts out as Exact. A name found in another letter case lowers the result for good, and a
    // name not found ends the search.
    Lookup lookup { Found::Exact, {} };
    fs::path current = root;
    std::string spelled;
    const std::string native = toNativePath(menuPath);
    size_t start = 0;
    while (start <= native.size()) {
        // The last name has no separator after it, so `end` becomes the size and `start` one more,
        // which ends the loop. In "pics/a.bmp", of size 10, the names span 0 to 4 and 5 to 10, and
        // `start` ends at 11.
        const size_t end = std::min(native.find('/', start), native.size());
        const std::string name = native.substr(start, end - start);
        start = end + 1;
        // Doubled, leading and trailing separators give empty names, which like "." stay in the
        // same folder.
        if (name.empty() || name == ".")
            continue;
        std::error_code error;
        std::string chosen = name;
        if (!fs::exists(current / name, error)) {
            chosen.clear();
            // A folder that cannot be opened gives no entries, so the name counts as missing.
            for (const auto& entry : fs::directory_iterator(current, error)) {
                const std::string candidate = entry.path().filename().string();
                if (equalsIgnoreCaseAnsi(fromNativePath(candidate), fromNativePath(name))) {
                    // If several entries differ from the name in letter case alone, the first one
                    // the folder lists is taken.
                    chosen = candidate;
                    break;
                }
            }
            if (chosen.empty())
                return { Found::Missing, {} };
            // The search goes on with the spelling on disk, so that deeper names are still judged
            // and the warning can show the whole path. "Pics/A.bmp" with pics/a.bmp on disk gives
            // OtherCase and "pics/a.bmp".
            lookup.found = Found::OtherCase;
        }
        current /= chosen;
        spelled += (spelled.empty() ? "" : "/") + chosen;
    }
    lookup.onDisk = fromNativePath(spelled);
    return lookup;
}

bool isAbsolute(std::string_view path)
{
    // A colon in second place marks a drive, so "C:\a.bmp" and "C:a.bmp" both count as absolute.
    return startsWith(path, "/") || startsWith(path, "\\") || (path.size() > 1 && path[1] == ':');
}

// What the player does with a file that a key names.
enum class MediaRole { Music, Click, Glyph, Picture, Memo, Other };

// The key is judged before the type of the object: `music` in a picture's section is a click
// sound, not a picture. What falls to Other gets no test of its first bytes.
MediaRole roleOf(const MenuSection& section, std::string_view key)
{
    if (equalsIgnoreCaseAscii(key, "music"))
        return equalsIgnoreCaseAscii(section.name, "main") ? MediaRole::Music : MediaRole::Click;
    if (equalsIgnoreCaseAscii(key, "pic"))
        return MediaRole::Glyph;
    const MenuLine* type = section.find("type");
    if (type && type->value == "memo")
        return MediaRole::Memo;
    return type && type->value == "picture" ? MediaRole::Picture : MediaRole::Other;
}

// The picture formats the players decode, by extension (the picture loader's table), with the
// first bytes that a file of the format starts with and the error a file without them gives.
struct PictureFormat {
    std::string_view extension; // lower case
    std::vector<std::string_view> starts; // empty: the decoder takes other starts too
    std::string_view invalid;
    bool glyph; // a button's pic may be of this format
};

// Built once and kept for the whole run, so references and iterators into it stay valid.
const std::vector<PictureFormat>& pictureFormats()
{
    static const std::vector<PictureFormat> formats {
        { "bmp", {}, "Bitmap image is not valid", true },
        { "ico", {}, "Icon image is not valid", false },
        { "wmf", {}, "Metafile is not valid", true },
        { "emf", {}, "Metafile is not valid", true },
        { "jpg", { "\xFF\xD8\xFF" }, "JPEG image is not valid", true },
        { "jpeg", { "\xFF\xD8\xFF" }, "JPEG image is not valid", true },
        { "gif", { "GIF87a", "GIF89a" }, "GIF image is not valid", true },
        { "png", { "\x89PNG\r\n\x1A\n" }, "PNG image is not valid", true },
        { "mng", { "\x8AMNG\r\n\x1A\n" }, "MNG image is not valid", false },
        { "pcx", {}, "PCX image is not valid", true },
    };
    return formats;
}

// What the first bytes show a file to be, when they show it for sure.
struct KnownStart {
    std::string_view bytes;
    std::string_view kind;
    std::string_view extension; // the one to write, when it is a picture the players decode
};

// An empty extension means that a warning can name the kind of file but proposes no new file name.
// No start here is the beginning of another, so the order of the rows does not matter.
constexpr KnownStart knownStarts[] = {
    { "\x89PNG", "PNG picture", "png" },
    { "GIF8", "GIF picture", "gif" },
    { "\xFF\xD8\xFF", "JPEG picture", "jpg" },
    { "\x8AMNG", "MNG picture", "mng" },
    { "BM", "BMP picture", "bmp" },
    { "RIFF", "RIFF file (WAV, AVI or WebP)", "" },
    { "MThd", "MIDI file", "" },
    { "ID3", "MP3 file", "" },
    { "OggS", "Ogg file", "" },
    { "%PDF", "PDF document", "" },
    { "PK\x03\x04", "ZIP archive", "" },
    { "{\\rtf", "RTF document", "" },
};

const KnownStart* knownStartOf(std::string_view bytes)
{
    for (const KnownStart& start : knownStarts) {
        if (bytes.starts_with(start.bytes))
            return &start;
    }
    return nullptr;
}

// The extension comes without its dot and in the letter case of the path, which the test of button
// pictures depends on. A dot in a folder's name does not count: "a.b/readme" has no extension.
std::string extensionOf(std::string_view path)
{
    const size_t name = path.find_last_of("/\\");
    const std::string_view file = name == std::string_view::npos ? path : path.substr(name + 1);
    const size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(file.substr(dot + 1));
}

std::string withExtension(std::string_view path, std::string_view extension)
{
    const std::string old = extensionOf(path);
    // The old extension goes together with its dot: "pics/a.jpeg" with "png" keeps 11 - 4 - 1 = 6
    // characters and gives "pics/a.png". A name without an extension, such as "logo", becomes
    // "logo.png".
    return std::string(path.substr(0, path.size() - old.size() - (old.empty() ? 0 : 1))) + "." + std::string(extension);
}

// Formats of sound that carry no signature the players look for (tracker modules, Creative
// voice files): their content is not judged.
constexpr std::string_view trackerExtensions[] = { "mod", "xm", "it", "s3m", "mtm", "669", "med", "stm", "okt", "umx", "voc" };

// A line that the interpreter would open as a file when it exists: a relative path with a
// file extension and no command syntax.
bool looksLikeRelativeFile(std::string_view line)
{
    // Brackets, quotes, "=", "$" and spaces belong to commands, so a line with one of them is not
    // taken for a bare file name.
    if (line.find_first_of("()=\"$ ") != std::string_view::npos || isAbsolute(line) || startsWith(line, "http"))
        return false;
    const size_t dot = line.rfind('.');
    const size_t separator = line.find_last_of("/\\");
    // The last dot must have a character before it in the file's own name and one after it:
    // "tools/a.exe" passes, while ".exe", "name." and "tools/.exe" do not. "logo.hide" passes as
    // well, which is why checkScriptFiles also asks addressesObject.
    return dot != std::string_view::npos && dot > 0 && dot + 1 < line.size()
        && (separator == std::string_view::npos || dot > separator + 1);
}

// Checks the sections of one menu. It keeps references to the pack, the menu and the report, so
// these must outlive it.
class MediaChecker {
public:
    MediaChecker(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
        : m_pack(pack), m_root(pack.mediaRoot.empty() ? fs::path(".") : fs::path(pack.mediaRoot)), m_menu(menu),
          m_report(report)
    {
    }

    // Used with the keys of the main section, the keys common to objects and those of one kind of
    // object. A key whose value is not a file, or that is absent or empty, is passed over.
    void checkKeyFiles(const MenuSection& section, std::span<const menukeys::Key> keys)
    {
        for (const menukeys::Key& key : keys) {
            if (key.value != menukeys::Value::File)
                continue;
            const MenuLine* line = section.find(key.name);
            if (!line || line->value.empty())
                continue;
            const std::string place = placeOf(section, *line);
            const MediaRole role = roleOf(section, key.name);
            // The player puts the program folder in front: a leading separator stays inside it.
            if ((startsWith(line->value, "\\") || startsWith(line->value, "/"))
                && lookUp(m_root, line->value.substr(line->value.find_first_not_of("\\/"))).found == Found::Exact) {
                // The separators are cut off before the check, so "\a.mid" is judged as "a.mid"
                // under the medium's root.
                checkFile(*line, place, line->value.substr(line->value.find_first_not_of("\\/")), role);
                continue;
            }
            // A path with a leading separator comes this far when the rest of it is not found in
            // the exact spelling; one with a drive comes here directly.
            if (isAbsolute(line->value)) {
                m_report.warn(m_menu, line->line, place + ": the player puts the program folder in front of the "
                        "value, so an absolute path names no file: write the path relative to the medium's root");
                continue;
            }
            checkFile(*line, place, line->value, role);
        }
    }

    void checkScriptFiles(const MenuSection& section)
    {
        for (const MenuLine* line : m_menu.script(section.name)) {
            const std::string place = placeOf(section, *line);
            const std::string_view text = line->value;
            // A line such as "readme.txt" is looked up as a file. "logo.hide" has the same shape,
            // but is left alone when some menu has an object named logo.
            if (looksLikeRelativeFile(text) && !m_pack.addressesObject(text)) {
                checkFile(*line, place, text, MediaRole::Other, ", and it names no object either; so the line does nothing");
                continue;
            }
            // Not exclusive with the calls below: checkAssignedFile returns by itself when the
            // line is no assignment to .filename.
            checkAssignedFile(*line, place);
            for (std::string_view prefix : { "execute(\"", "beep(\"", "load(\"" }) {
                if (!startsWith(text, prefix))
                    continue;
                const auto argument = quotedArgument(text);
                // Arguments that expansion may change, absolute paths, addresses with "://" and
                // mailto: name no file that could be looked up under the root. For execute the
                // argument must also look like a file, so a command with spaces or without an
                // extension is not reported missing.
                if (argument && !argument->empty() && !mayChangeWhenExpanded(*argument) && !isAbsolute(*argument)
                    && argument->find("://") == std::string_view::npos && !startsWith(*argument, "mailto:")
                    && (prefix != "execute(\"" || looksLikeRelativeFile(*argument)))
                    checkFile(*line, place, *argument, MediaRole::Other,
                        prefix == "execute(\"" ? std::string_view(", so the player skips it")
                                               : std::string_view(", so the player shows the error box \"Cannot open "
                                                                  "file\" at this line"));
            }
        }
    }

private:
    // "name.filename=FILE" loads the file at once: a missing one is an error box.
    void checkAssignedFile(const MenuLine& line, const std::string& place)
    {
        constexpr std::string_view suffix = ".filename=";
        const std::string_view text = line.value;
        const size_t at = text.find(suffix);
        // The first "=" of the line must be the one that ends the suffix. In "pic1.filename=a.bmp"
        // the suffix starts at 4 and its "=" is at 4 + 10 - 1 = 13, as required; in
        // "x=b.filename=c" the first "=" is at 1, so the line is left alone.
        if (at == std::string_view::npos || at == 0 || text.find('=') != at + suffix.size() - 1)
            return;
        const std::string_view file = text.substr(at + suffix.size());
        // This map is keyed by the exact spelling, unlike objectNames, so an object written in
        // another letter case is not found here.
        const auto kinds = m_pack.objectKinds.find(std::string(text.substr(0, at)));
        // One name may stand for objects of different kinds in different menus. It is enough that
        // one of the kinds has the .filename property; if none has, the line loads nothing that
        // could be checked.
        if (file.empty() || mayChangeWhenExpanded(file) || isAbsolute(file) || kinds == m_pack.objectKinds.end()
            || std::none_of(kinds->second.begin(), kinds->second.end(), [](const menukeys::Kind* kind) {
                   return std::find(kind->properties.begin(), kind->properties.end(), ".filename") != kind->properties.end();
               }))
            return;
        checkFile(line, place, file, MediaRole::Other,
            ", so the player shows the error box \"Cannot open file\" at this line");
    }

    // `consequence` is the part of the warning that says what the player does without the file;
    // the default suits files named by keys.
    void checkFile(const MenuLine& line, const std::string& place, std::string_view path, MediaRole role,
        std::string_view consequence = ", so the player skips it")
    {
        const Lookup lookup = lookUp(m_root, path);
        // The content is judged after an exact hit alone, since the player would not open a file
        // under another spelling.
        if (lookup.found == Found::Exact) {
            checkContent(line, place, path, role);
            return;
        }
        const std::string root = m_root == "." ? "the current folder" : fromNativePath(m_root.string());
        if (lookup.found == Found::OtherCase) {
            m_report.warn(m_menu, line.line, place + ": the medium has this file only as " + lookup.onDisk
                    + "; file names on Linux keep their letter case, so the player does not find it: write "
                    + lookup.onDisk);
            return;
        }
        // The cause at the end is the path in upper case, so lines that name the same missing file
        // as "A.bmp" and "a.bmp" fold into one warning. The warning about letter case above has no
        // cause and is shown for each line.
        m_report.warn(m_menu, line.line, place + ": the file " + std::string(path) + " is missing from " + root
                + " (where the medium's files come from)" + std::string(consequence) + ": put the file there or "
                  "correct the path", "missing " + upperAnsi(toNativePath(path)));
    }

    // What the file holds against what the player makes of it.
    void checkContent(const MenuLine& line, const std::string& place, std::string_view path, MediaRole role)
    {
        const std::string native = (m_root / toNativePath(path)).string();
        // This must come before anything opens the file, as opening a FIFO to read it could block
        // the check itself. It also comes before the test of the role, so files named by script
        // lines are covered.
        if (pathKind(native) == PathKind::Other) {
            m_report.warn(m_menu, line.line, place + ": " + std::string(path) + " is no regular file but a FIFO, device "
                    "or socket, which the player never opens (reading one would hold the window), so it does without "
                    "it: put the file itself there");
            return;
        }
        // For these files it is enough that they exist under the right name.
        if (role == MediaRole::Other)
            return;
        if (role == MediaRole::Memo) {
            checkMemoText(line, place, path, native);
            return;
        }
        // Empty for an empty file and for one that cannot be read; the warnings below then say
        // that the file holds "nothing".
        const std::string start = firstBytes(native);
        const std::string extension = lowerAnsi(extensionOf(path));
        if (role == MediaRole::Music || role == MediaRole::Click) {
            // A known signature is accepted whatever the extension says. The tracker formats are
            // let through by extension alone.
            if (soundContentOf(start) != SoundContent::Unknown
                || std::find(std::begin(trackerExtensions), std::end(trackerExtensions), extension) != std::end(trackerExtensions))
                return;
            // `known` serves the wording: a file that starts like a PNG is reported as "a PNG
            // picture", an unknown start as no sound.
            const KnownStart* known = knownStartOf(start);
            m_report.warn(m_menu, line.line, place + ": " + std::string(path) + " holds "
                    + (known ? "a " + std::string(known->kind) : std::string(start.empty() ? "nothing" : "no sound the player knows"))
                    + (hasMidiExtension(path) ? ", not MIDI" : "") + ", so the player shows the error box \"Cannot open file\" "
                    + (role == MediaRole::Music ? "when it shows the menu" : "at each click") + ": give a MIDI, WAV, MP3, Ogg or "
                    "FLAC file");
            return;
        }
        const auto& formats = pictureFormats();
        const std::string written = extensionOf(path);
        // For a button's picture "bmp" and "BMP" match but "Bmp" does not, and the format must be
        // one that buttons take. For a picture object the letter case of the extension is free.
        const auto format = std::find_if(formats.begin(), formats.end(), [&](const PictureFormat& f) {
            return role == MediaRole::Glyph ? f.glyph && (written == f.extension || written == upperAnsi(f.extension))
                                            : equalsIgnoreCaseAscii(written, f.extension);
        });
        const KnownStart* known = knownStartOf(start);
        // The name the file should have by its first bytes: "logo.bmp" that starts like a PNG
        // gives "logo.png". It stays empty when the start is unknown or belongs to no picture
        // format.
        const std::string rightName = known && !known->extension.empty() ? withExtension(path, known->extension) : std::string();
        if (format == formats.end()) {
            // Tells a button picture that fails by letter case alone from one of a foreign format:
            // "logo.Bmp" gets the advice to write "logo.bmp", "logo.ico" the advice to convert it.
            const auto anyCase = std::find_if(formats.begin(), formats.end(),
                [&](const PictureFormat& f) { return f.glyph && equalsIgnoreCaseAscii(written, f.extension); });
            if (role == MediaRole::Glyph) {
                m_report.warn(m_menu, line.line, place + ": a button's picture is read by its extension, written all in "
                        "lower or all in upper case, of bmp, png, pcx, jpg, jpeg, gif, wmf or emf; ." + written
                        + " is none, so the button shows no picture: "
                        + (anyCase != formats.end() ? "write " + withExtension(path, anyCase->extension) + " (and name the file so)"
                                                    : std::string("convert it to PNG or BMP")));
            } else {
                m_report.warn(m_menu, line.line, place + ": the player shows the error box \"Unknown picture file "
                        "extension (." + written + ")\" when it shows the menu and makes none of the objects after it: "
                        "the pictures are BMP, ICO, WMF, EMF, JPEG, GIF, PNG, MNG and PCX files; "
                        + (rightName.empty() ? std::string("convert it to PNG") : "the file is a " + std::string(known->kind)
                                    + ": name it " + rightName));
            }
            return;
        }
        // Catches a picture saved under the extension of another format, also where the format
        // lists no starts: a PNG named "logo.bmp" is found here and not by `lacksStart`. The start
        // of a JPEG is always listed as "jpg", so a file named .jpeg needs the exception.
        const bool otherFormat = known && !known->extension.empty() && lowerAnsi(known->extension) != lowerAnsi(format->extension)
            && !(known->extension == "jpg" && format->extension == "jpeg");
        // A format without listed starts cannot fail here, because other beginnings are valid for
        // it too.
        const bool lacksStart = !format->starts.empty()
            && std::none_of(format->starts.begin(), format->starts.end(), [&](std::string_view s) { return start.starts_with(s); });
        // An empty file is reported whatever its format, even where no start is listed.
        if (!otherFormat && !lacksStart && !start.empty())
            return;
        m_report.warn(m_menu, line.line, place + ": " + std::string(path) + " holds "
                + (known ? "a " + std::string(known->kind) : std::string(start.empty() ? "nothing" : "no " + upperAnsi(format->extension) + " data"))
                + ", and the player decodes a picture by its extension, so it shows the error box \""
                + std::string(format->invalid) + "\" "
                + (role == MediaRole::Picture ? "when it shows the menu and makes none of the objects after it" : "when it shows the menu")
                + (rightName.empty() ? std::string(": save it as the format its name says") : ": name the file " + rightName + " and write that"));
    }

    // A plain memo text is UTF-8 or Windows-1251 as a whole, like a menu.
    void checkMemoText(const MenuLine& line, const std::string& place, std::string_view path, const std::string& native)
    {
        // Memo files with another extension are not judged.
        if (!equalsIgnoreCaseAscii(extensionOf(path), "txt"))
            return;
        // At most this much is read, 1 MiB, so a fault further down in a longer text is not
        // reported.
        constexpr size_t mostBytes = size_t { 1 } << 20;
        std::string text(mostBytes, '\0');
        std::ifstream file(native, std::ios::binary);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cuts the buffer to what was read; without this the zero bytes after a short text would
        // be judged as text.
        text.resize(static_cast<size_t>(file.gcount()));
        // A full buffer means that the text may go on, and a UTF-8 character split at the limit
        // would make a valid text look broken. Cutting at the last line break avoids that; a full
        // buffer without one leaves nothing to judge.
        if (text.size() == mostBytes)
            text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n')); // no character cut in two
        // Plain ASCII is valid UTF-8 too and ends here, so encodingFault sees only texts that are
        // not UTF-8 as a whole.
        if (isValidUtf8(text))
            return;
        if (const auto fault = encodingFault(text)) {
            // The warning stands at the line of the menu that names the memo; the line inside the
            // memo file is part of the text.
            m_report.warn(m_menu, line.line, place + ": line " + std::to_string(fault->line) + " of " + std::string(path)
                    + " " + fault->text);
        }
    }

    // Enough for every signature looked for; fewer when the file is shorter.
    static std::string firstBytes(const std::string& native)
    {
        std::string bytes(16, '\0');
        std::ifstream file(native, std::ios::binary);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file that cannot be opened leaves a count of 0 and so an empty string, not sixteen
        // zero bytes.
        bytes.resize(static_cast<size_t>(file.gcount()));
        return bytes;
    }

    const CheckedPack& m_pack;
    fs::path m_root;
    const MenuModel& m_menu;
    CheckReport& m_report;
};

}

void checkMedia(const CheckedPack& pack, const MenuModel& menu, CheckReport& report)
{
    MediaChecker checker(pack, menu, report);
    const int32_t count = menu.objectCount();
    for (const MenuSection& section : menu.sections) {
        // The player does not read such a section, so the files it names do no harm.
        if (!menu.isRead(section))
            continue;
        if (equalsIgnoreCaseAscii(section.name, "main")) {
            checker.checkKeyFiles(section, menukeys::mainKeys);
        } else {
            const auto number = objectNumberOf(section.name);
            // A section whose name is no object number, or whose number is above the count, has no
            // keys to check. A negative count is taken as 0, since the cast would turn it into a
            // huge number.
            if (number && *number <= static_cast<size_t>(std::max(count, 0))) {
                checker.checkKeyFiles(section, menukeys::objectKeys);
                const MenuLine* type = section.find("type");
                for (const menukeys::Kind& kind : menukeys::kinds()) {
                    // The keys of the object's own kind come on top of the common ones. An object
                    // without a type, or with an unknown one, gets the common keys alone.
                    if (type && type->value == kind.type)
                        checker.checkKeyFiles(section, kind.keys);
                }
            }
        }
        // Outside the branches on purpose of scope: the script of any section that is read is
        // checked, whether or not the section is an object.
        checker.checkScriptFiles(section);
    }
}

}
