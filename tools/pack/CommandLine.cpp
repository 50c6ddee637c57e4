/*
 * Turns the arguments of autorun-pack into Options, or into one usage error, and builds the help
 * text. OptionTable drives both: parseCommandLine looks each option up there, collects as many
 * values as its row names and calls the row's function, while optionLines prints the same rows.
 * During the pass the role of each option is noted in Seen. After it, checkCombination judges the
 * options as a whole, so their order on the line does not matter to its rules. Nothing here opens
 * a file or runs a mode; that is left to the caller.
 */
#include "CommandLine.h"

#include "core/CodePages.h"

#include <span>
#include <string>
#include <string_view>

namespace autorun::pack {

namespace {

using Values = std::span<const std::string>;

// One row per option: its spellings, the names of the values it takes (their number is the
// number of words), its help line, and what it does to the options. A new option is a new row.
enum class Role {
    // The role decides which flag of Seen an option sets, and through it which rules of
    // checkCombination apply. Mode and Help set no flag there.
    Packing, // shapes the packaged player; not with --list or --extract
    // parseCommandLine accepts one option of this role on a line, even when the same one is
    // repeated.
    Mode, // chooses what the run does instead of packing
    Media, // shapes the laid-out medium; only with --media
    WindowsMedia, // shapes the laid-out Windows medium; only with --media --windows
    Checking, // how the menus are checked; not with --list or --extract
    Run, // passed on to the player; only with --run
    WindowsPlayer, // shapes the packed autorun.exe; only with --windows, packing or laying out
    Signing, // how --sign signs; only with --sign
    Manifest, // with --media, --iso and --verify
    // Kept apart from Mode, so that --help can stand beside --list or another mode without
    // counting as a second one.
    Help,
};

struct OptionSpec {
    Role role;
    std::string_view name;
    // Empty when the option has a single spelling.
    std::string_view alias;
    // Words are parted by one space, because valueCount counts the spaces: "FILE DIR" is two
    // values, "DIR|IMAGE" is one, and an empty text makes the option a plain switch.
    std::string_view valueNames;
    std::string_view help;
    // Called once the values number exactly what valueNames asks for, so a row may index v[0], or
    // v[1] for two names, without a check of its own. A plain function pointer, so the lambdas in
    // the table cannot capture anything.
    void (*apply)(Options& options, Values values);
};

void setMode(Options& options, Mode mode)
{
    options.mode = mode;
}

// 0 for what is no page of menus, which the command line then refuses.
int codePageNumberOf(const std::string& text)
{
    // The text is compared with each number as printed instead of being parsed, so "01251" or
    // "1251x" is refused and a long row of digits cannot overflow.
    for (const uint16_t number : ansiCodePageNumbers()) {
        if (text == std::to_string(number))
            return number;
    }
    return 0;
}

// Creates the signing options on first use, so --key may come before --sign. When --sign never
// follows, the certificate stays empty, and that is how checkCombination notices it.
Signing& signingOf(Options& options)
{
    if (!options.signing)
        options.signing.emplace();
    return *options.signing;
}

// The help lists the options in the order of these rows. A new row also needs a role whose rules
// in checkCombination fit it, and the usage lines further down are kept by hand.
constexpr OptionSpec OptionTable[] = {
    { Role::Packing, "--output", "-o", "OUTPUT", "write the packaged player to OUTPUT",
        [](Options& o, Values v) { o.output = v[0]; } },
    { Role::Packing, "--player", "", "PLAYER", "the player to copy (default: autorun-player beside autorun-pack)",
        [](Options& o, Values v) { o.player = v[0]; } },
    { Role::Packing, "--windows", "", "", "pack onto the Windows player, autorun.exe beside autorun-pack (or --player)",
        [](Options& o, Values) { o.platform = Platform::Windows; } },
    { Role::Packing, "--raw", "", "", "pack the menu files' bytes unchanged (no UTF-8 conversion)",
        [](Options& o, Values) { o.conversion = Conversion::Raw; } },
    { Role::Mode, "--list", "", "FILE", "print index, name and size of each menu packed in FILE",
        [](Options& o, Values v) {
            setMode(o, Mode::List);
            o.packagedFile = v[0];
        } },
    { Role::Mode, "--extract", "", "FILE DIR", "write each menu packed in FILE to DIR/NAME.ini",
        [](Options& o, Values v) {
            // The values arrive in the order of valueNames, here FILE and then DIR.
            setMode(o, Mode::Extract);
            o.packagedFile = v[0];
            o.extractFolder = v[1];
        } },
    { Role::Mode, "--media", "", "DIR", "lay out DIR as the root of a removable medium that starts the menu",
        [](Options& o, Values v) {
            setMode(o, Mode::Media);
            o.mediaFolder = v[0];
        } },
    { Role::Mode, "--iso", "", "IMAGE", "write IMAGE, a disc image of the medium laid out from the current folder",
        [](Options& o, Values v) {
            setMode(o, Mode::Iso);
            o.isoImage = v[0];
        } },
    { Role::Mode, "--verify", "", "DIR|IMAGE", "check a medium (a folder or a disc image) against its manifest",
        [](Options& o, Values v) {
            setMode(o, Mode::Verify);
            o.verifyTarget = v[0];
        } },
    { Role::Manifest, "--manifest-key", "", "KEY", "sign the medium's manifest with KEY (--media, --iso); check it with KEY (--verify)",
        [](Options& o, Values v) { o.manifestKey = v[0]; } },
    { Role::Media, "--with-soundfont", "", "", "with --media: bundle this machine's General MIDI soundfont",
        [](Options& o, Values) { o.withSoundFont = true; } },
    { Role::WindowsMedia, "--label", "", "LABEL", "with --media --windows: the medium's name in Explorer (default: the caption of menu1); with --iso: the volume label",
        [](Options& o, Values v) { o.label = v[0]; } },
    { Role::Checking, "--check", "", "", "check the menus (and with --media DIR their files in DIR); write nothing",
        [](Options& o, Values) { o.checkOnly = true; } },
    { Role::Checking, "--codepage", "", "N", "the menus are for machines of the ANSI code page N (1250, 1252, 1253, 1254, 1257, 866; default 1251)",
        [](Options& o, Values v) { o.codePage = codePageNumberOf(v[0]); } },
    { Role::Checking, "--strict", "", "", "a warning of the checks is an error: exit 1 and write nothing",
        [](Options& o, Values) { o.strict = true; } },
    { Role::Mode, "--run", "", "", "play the menus with the autorun-player beside autorun-pack",
        [](Options& o, Values) { setMode(o, Mode::Run); } },
    { Role::Run, "--watch", "", "", "with --run: the player reloads the menus when a file changes",
        [](Options& o, Values) { o.watch = true; } },
    { Role::Run, "--trace", "", "", "with --run: the player prints every script line it runs",
        [](Options& o, Values) { o.trace = true; } },
    { Role::WindowsPlayer, "--sign", "", "CERT", "with --windows: sign the packed autorun.exe with CERT (osslsigncode)",
        [](Options& o, Values v) { signingOf(o).certificate = v[0]; } },
    { Role::Signing, "--key", "", "KEY", "with --sign: the private key, when CERT does not hold it",
        [](Options& o, Values v) { signingOf(o).key = v[0]; } },
    { Role::Signing, "--password-file", "", "FILE", "with --sign: the key's passphrase is the first line of FILE (- reads it from standard input)",
        [](Options& o, Values v) { signingOf(o).passwordFile = v[0]; } },
    { Role::Signing, "--timestamp", "", "URL", "with --sign: have the signature time-stamped by the RFC 3161 server at URL",
        [](Options& o, Values v) { signingOf(o).timestamp = v[0]; } },
    { Role::WindowsPlayer, "--product", "", "NAME", "with --windows: the product name in autorun.exe's properties",
        [](Options& o, Values v) { o.version.product = v[0]; } },
    { Role::WindowsPlayer, "--product-version", "", "VERSION", "with --windows: the product version in autorun.exe's properties",
        [](Options& o, Values v) { o.version.productVersion = v[0]; } },
    { Role::WindowsPlayer, "--company", "", "NAME", "with --windows: the company in autorun.exe's properties",
        [](Options& o, Values v) { o.version.company = v[0]; } },
    { Role::WindowsPlayer, "--version-info", "", "FILE", "with --windows: the properties of autorun.exe from FILE (KEY=VALUE lines)",
        [](Options& o, Values v) { o.version.file = v[0]; } },
    { Role::Help, "--help", "-h", "", "show this help", [](Options& o, Values) { setMode(o, Mode::Help); } },
};

// One more than the number of spaces, with the empty text handled first, since it would otherwise
// count as one value.
size_t valueCount(std::string_view valueNames)
{
    if (valueNames.empty())
        return 0;
    size_t words = 1;
    for (char c : valueNames)
        words += c == ' ';
    return words;
}

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown option. Spellings must match exactly; there is no abbreviation and no folding of letter
// case.
const OptionSpec* findOption(std::string_view argument)
{
    for (const OptionSpec& spec : OptionTable) {
        // Without the test for an empty alias, an empty argument would match the first row that
        // has none.
        if (argument == spec.name || (!spec.alias.empty() && argument == spec.alias))
            return &spec;
    }
    return nullptr;
}

// Which kinds of option the command line holds.
struct Seen {
    // These flags are needed because the stored values cannot tell an option given with its
    // default, such as --codepage 1251, from one left out.
    bool packing { false };
    bool media { false };
    bool windowsMedia { false };
    bool checking { false };
    bool run { false };
    bool windowsPlayer { false };
    bool signing { false };
    bool manifest { false };
};

// Returns the message of the first broken rule, or an empty string when the combination holds. The
// rules that follow an option's kind come first and those of the chosen mode last, so with several
// mistakes the order here decides which one the user reads.
std::string checkCombination(const Options& options, const Seen& seen)
{
    const bool help = options.mode == Mode::Help;
    if (seen.media && options.mode != Mode::Media && options.mode != Mode::Iso && !help)
        return "--with-soundfont goes with --media or --iso";
    if (seen.manifest && options.mode != Mode::Media && options.mode != Mode::Iso && options.mode != Mode::Verify && !help)
        return "--manifest-key goes with --media, --iso or --verify";
    // 0 is what codePageNumberOf gives for a number that is not in its list.
    if (options.codePage == 0)
        return "--codepage takes one of 1251, 1250, 1252, 1253, 1254, 1257, 866";
    if (seen.run && options.mode != Mode::Run && options.mode != Mode::Help)
        return "--watch and --trace go with --run";
    // The label is accepted with --iso alone, but with --media it also needs --windows: "--media
    // DIR --label X" is refused because there the label goes into autorun.inf.
    if (seen.windowsMedia && !help && options.mode != Mode::Iso && (options.mode != Mode::Media || options.platform != Platform::Windows))
        return "--label goes with --media --windows or --iso";
    // Applies to --media alone. An --iso with --windows may still carry a soundfont, since that
    // disc holds the Linux bundle as well.
    if (options.mode == Mode::Media && options.platform == Platform::Windows && options.withSoundFont)
        return "--with-soundfont goes with a Linux medium; Windows plays MIDI with its own synthesizer";
    // These options change the packed autorun.exe, so they need the Windows platform and a mode
    // that writes one. With --check nothing is written and there would be no program to sign or
    // label.
    if (seen.windowsPlayer && options.mode != Mode::Help
        && (options.platform != Platform::Windows || (options.mode != Mode::Pack && options.mode != Mode::Media && options.mode != Mode::Iso)
            || options.checkOnly))
        return "--sign, --product, --product-version, --company and --version-info go with --windows, packing, --media or --iso";
    // --key, --password-file and --timestamp create the signing options by themselves, so their
    // presence proves nothing; the certificate must be there too.
    if (seen.signing && options.mode != Mode::Help && (!options.signing || options.signing->certificate.empty()))
        return "--key, --password-file and --timestamp go with --sign";
    // The two ways of giving the version information exclude each other, so no order of precedence
    // between the file and the single options has to be defined.
    if (options.version.file && (options.version.product || options.version.productVersion || options.version.company))
        return "--version-info FILE gives the whole version information; it takes no --product, --product-version or --company";
    if (options.mode == Mode::Run && options.platform == Platform::Windows)
        return "--run plays the menus on this machine's player; it takes no --windows";
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when Mode gains a value.
    switch (options.mode) {
    case Mode::Help:
        return {};
    case Mode::Verify:
        // The medium to verify is the option's own value, so a menu on the line has no meaning
        // here. The checking flag refuses --codepage as well, although the message does not list
        // it.
        if (seen.packing || seen.checking || !options.menus.empty())
            return "--verify takes no menus, --output, --player, --windows, --raw, --check or --strict";
        return {};
    case Mode::Iso:
        // Tests the two offending options themselves instead of the flags of their kinds, because
        // --player, --raw, --windows and --strict are of those same kinds and are welcome here.
        if (!options.output.empty() || options.checkOnly)
            return "--iso writes IMAGE; it takes no --output or --check";
        if (options.menus.empty())
            return "no menu files to pack";
        return {};
    case Mode::List:
    case Mode::Extract:
        // Reading a finished package takes no packing or checking option, so the flags of the
        // whole kinds are enough.
        if (seen.packing || seen.checking || !options.menus.empty())
            return "--list and --extract take no menus, --output, --player, --raw, --check or --strict";
        return {};
    case Mode::Run:
        // As with --iso, the test names single options, so that --player and --strict stay allowed
        // with --run.
        if (!options.output.empty() || options.checkOnly)
            return "--run plays the menus; it takes no --output or --check";
        if (options.menus.empty())
            return "no menu files to play";
        return {};
    // No row of the table sets this mode: it is what remains when no option chose another.
    case Mode::Pack:
        if (options.checkOnly && !options.output.empty())
            return "--check writes nothing; it takes no --output";
        if (options.checkOnly && options.menus.empty())
            return "no menu files to check";
        // Leaves before the output is asked for: "--check menu1.ini" is complete without -o,
        // whereas the same line without --check fails on the next test.
        if (options.checkOnly)
            return {};
        if (options.output.empty())
            return "no output file: give -o OUTPUT (or --check to check the menus only)";
        if (options.menus.empty())
            return "no menu files to pack";
        return {};
    case Mode::Media:
        // This test and the next refuse the same option; they differ in the files that the message
        // names for the platform. --check passes here, as it then looks for the menus' files in
        // DIR.
        if (!options.output.empty() && options.platform == Platform::Windows)
            return "--media --windows writes DIR/autorun.exe and DIR/autorun.inf; it takes no --output";
        if (!options.output.empty())
            return "--media writes DIR/autorun and DIR/.autorun-lib; it takes no --output";
        // Reached by "--media=", which counts as a given but empty value.
        if (options.mediaFolder.empty())
            return "--media needs a folder";
        if (options.menus.empty())
            return "no menu files to pack";
        return {};
    }
    // Keeps a return on the path after the switch, where each case above has already returned.
    return {};
}

}

// Walks the arguments once and stops at the first error. The options may be half filled by then,
// so a caller has to look at usageError before using them; an empty usageError means that the
// combination has been checked too.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    bool sawMode = false;
    Seen seen;
    bool onlyMenusFollow = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A copy, because the part from '=' on is cut off below.
        std::string argument = arguments[i];
        // An empty argument and a lone "-" count as menus. The "-" of "--password-file -" does not
        // come through here, as the loop that gathers values has taken it already.
        if (onlyMenusFollow || argument.empty() || argument[0] != '-' || argument == "-") {
            options.menus.push_back(argument);
            continue;
        }
        if (argument == "--") {
            // Lets a menu file whose name begins with a dash be given: after "--", "-a.ini" is a
            // menu.
            onlyMenusFollow = true;
            continue;
        }
        // "--output=FILE" is the same as "--output FILE" for an option of one value.
        std::vector<std::string> values;
        // Splits at the first '=', so a value may hold further ones, as in "--label=a=b". It needs
        // two dashes: "-o=x" stays whole and is reported as an unknown option. NAME=FILE menus
        // never arrive here, since they do not begin with a dash.
        if (const size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            values.push_back(argument.substr(equals + 1));
            argument.resize(equals);
        }
        const OptionSpec* spec = findOption(argument);
        if (!spec) {
            parsed.usageError = "unknown option " + argument;
            return parsed;
        }
        const size_t wanted = valueCount(spec->valueNames);
        // Refuses a value for a switch such as --raw, and also for --extract, whose two values
        // cannot both stand behind one '='.
        if (!values.empty() && wanted != 1) {
            parsed.usageError = std::string(spec->name) + " does not take a value after '='";
            return parsed;
        }
        // Takes the following words as they are, even with a leading dash: "-o --raw" names an
        // output file called "--raw". The increment moves the outer loop along, so a value is not
        // read again as an option or a menu.
        while (values.size() < wanted) {
            if (++i >= arguments.size()) {
                parsed.usageError = std::string(spec->name) + " needs " + std::string(spec->valueNames);
                return parsed;
            }
            values.push_back(arguments[i]);
        }
        // sawMode is kept separately because options.mode holds a value from the start and --help
        // changes it too.
        if (spec->role == Role::Mode) {
            if (sawMode) {
                parsed.usageError = "give only one of --list, --extract, --media, --iso, --verify, --run";
                return parsed;
            }
            sawMode = true;
        }
        // Each flag stays set once an option of its kind has been seen.
        seen.packing = seen.packing || spec->role == Role::Packing;
        seen.media = seen.media || spec->role == Role::Media;
        seen.windowsMedia = seen.windowsMedia || spec->role == Role::WindowsMedia;
        seen.checking = seen.checking || spec->role == Role::Checking;
        seen.run = seen.run || spec->role == Role::Run;
        seen.windowsPlayer = seen.windowsPlayer || spec->role == Role::WindowsPlayer;
        seen.signing = seen.signing || spec->role == Role::Signing;
        seen.manifest = seen.manifest || spec->role == Role::Manifest;
        // Not applying the options that follow keeps a later --list from replacing Mode::Help.
        // They are still looked up and their values consumed, so the rest of the line is read in
        // step.
        if (options.mode == Mode::Help)
            continue; // --help wins over everything else on the line
        spec->apply(options, values);
    }
    // Runs after the whole line, so "--label X --iso IMAGE" and the reverse order are judged
    // alike.
    parsed.usageError = checkCombination(options, seen);
    return parsed;
}

namespace {

// Written by hand, apart from OptionTable: an option added there appears in the options list by
// itself but has to be entered here as well. The text starts right behind the opening bracket, so
// no empty line comes first.
constexpr std::string_view usageLines = R"(Usage:
  autorun-pack -o OUTPUT [--windows] [--player PLAYER] [--raw] MENU...
  autorun-pack -o OUTPUT --windows [--product NAME] [--product-version VERSION] [--company NAME]
               [--version-info FILE] [--sign CERT [--key KEY] [--password-file FILE]
               [--timestamp URL]] [--player PLAYER] [--raw] MENU...
  autorun-pack --list FILE
  autorun-pack --extract FILE DIR
  autorun-pack --media DIR [--with-soundfont] [--player PLAYER] [--raw] MENU...
  autorun-pack --media DIR --windows [--label LABEL] [--player PLAYER] [--raw] MENU...
  autorun-pack --iso IMAGE [--windows] [--label LABEL] [--with-soundfont] [--manifest-key KEY] [--strict] MENU...
  autorun-pack --verify DIR|IMAGE [--manifest-key PUBLIC-KEY]
  autorun-pack --check [--strict] [--media DIR] [--raw] MENU...
  autorun-pack --run [--watch] [--trace] [--player PLAYER] MENU...
)";

// Printed as it stands, line breaks included, so the lines are wrapped here to the width they
// should have on the terminal. That holds for the help paragraphs below too.
constexpr std::string_view packingHelp = R"(Writes a copy of the autorun menu player with the given menus appended as its menu package,
and lists or extracts the menus of a packaged player.

MENU is NAME=FILE, or FILE alone, which names the menu after FILE without its folder and
extension (menus/menu1.ini is "menu1"). The player starts with the menu named menu1 (in any
letter case); a warning is given when there is none. A player that already carries a menu
package has it replaced, not nested. OUTPUT is written in full beside its final place and
then renamed, so a failed run leaves an existing OUTPUT as it was; OUTPUT must not be the
player itself.

Language variants: FILE menu1.de.ini (or NAME@TAG=FILE, here menu1@de=FILE) is the German
variant of menu1, which the player plays for a German-speaking user instead of menu1; a
stem ending in a two-letter language with an optional region (.pt-BR) names a variant.

Menu files that are valid UTF-8 are converted to Windows-1251, the code page of menus, and a
UTF-8 byte-order mark at their start is dropped; a character that Windows-1251 cannot hold is
an error naming the file, line and column. Files that are not valid UTF-8 are taken to be
Windows-1251 already and packed as they are. Menu names given on the command line are
converted the same way.
)";

constexpr std::string_view extractHelp = R"(--extract writes each entry's bytes unchanged (Windows-1251) to DIR/NAME.ini, creating DIR
if needed. It refuses, before writing anything, a package with an entry name that is empty,
"." or "..", or holds "/", "\" or a NUL byte, so nothing is written outside DIR. Of entries
whose names differ only in letter case, only the first is written (it is the one the player
finds), with a warning for the others.
)";

constexpr std::string_view mediaHelp = R"(--media lays out DIR as the root of a CD or USB stick that Linux desktops offer to start
when it is mounted (they look for "autorun" and "autorun.sh" at its root). DIR is created
if needed; files already in it, such as the menu's pictures and music, stay. It receives:
  autorun, autorun.sh   one launcher: "autorun" where the medium can run programs, "sh
                        autorun.sh" where it cannot (FAT and exFAT sticks, noexec mounts);
                        there it copies the player to a private temporary folder, runs it
                        from there and removes the copy when the player exits
  .autorun-lib/         the packed player, and the libraries and Qt plugins it needs,
                        taken from this machine, so that the playing machine needs no Qt
                        or SDL; the C library, the graphics drivers, the sound system, X11
                        and Wayland's client cores, fontconfig and D-Bus come from there.
The player starts with DIR as its current folder, so the menu's relative paths name files on
the medium. The existing .autorun-lib is replaced whole. Laying out needs patchelf, which
points the player at its bundled libraries without touching the environment of the
programs that the menu starts.
MIDI music needs a General MIDI soundfont (TimGM6mb, about 6 MB, or FluidR3, about
140 MB, whichever is installed first). It is not bundled unless
--with-soundfont is given: without it MIDI music plays silently on a machine that has no
soundfont installed.
)";

constexpr std::string_view windowsHelp = R"(--windows packs onto the Windows player, autorun.exe, which needs nothing installed on the
playing machine; without --player it is the autorun.exe beside autorun-pack (the build
makes it there when mingw-w64 is installed). --media DIR --windows lays out DIR for
Windows: autorun.exe, the packed player, and autorun.inf, which names it as the program
to start and as the medium's icon and gives the medium's label (--label, else the caption
of menu1, in UTF-16 so any Windows shows it as written). Files already in DIR stay, so a
Linux and a Windows medium can be laid out into one folder, one after the other.
)";

// A raw string ends at a closing bracket followed by a quote. The ("2.1.0") in this text has them
// the other way round and so does not end it; new wording has to keep clear of that pair.
constexpr std::string_view windowsPlayerHelp = R"(--product, --product-version and --company write the author's product into the version
information of the packed autorun.exe, which Explorer shows in its properties (the file's
description is the product name); --version-info FILE gives them as lines of KEY=VALUE with
the keys ProductName, ProductVersion, CompanyName, FileDescription and LegalCopyright.
A product version of up to four numbers ("2.1.0") is also the numeric one.
--sign CERT signs the packed autorun.exe (Authenticode, with osslsigncode), so that
Windows names its publisher instead of warning about an unknown program. CERT holds the
certificates in PEM, and the private key too unless --key KEY gives it; a .pfx or .p12
file holds both. A key with a passphrase reads it from --password-file FILE (its first
line; "-" reads standard input), never from the command line, where every user of the
machine could read it. --timestamp URL has the signature time-stamped, so that it stays
valid when the certificate expires. A player that is signed already has its signature
removed before the menus are packed onto it: a signature covers the menus too.
)";

// The label rule and the contents of the image described here are not enforced in this parser,
// which passes the label on as given.
constexpr std::string_view discHelp = R"(--iso IMAGE writes a CD or DVD image (ISO 9660 with Joliet for Windows and Rock Ridge for
Linux, through xorriso) of the medium laid out from the current folder: its files, the Linux
launcher and bundle of --media, and with --windows also autorun.exe and autorun.inf, so one
disc starts on both systems (--player then names the Windows player). The layout is made in
a private temporary folder; the current folder is left as it is. --label gives the volume
label: 1 to 16 capital letters A-Z, digits and "_" (what ISO 9660 and Joliet both hold);
without it the caption of menu1 in that form. The image is the same, byte for byte, for the
same inputs: every date is SOURCE_DATE_EPOCH, else 2000-01-01, and every owner is root.
--media and --iso write autorun.sha256 at the medium's root: every file's size and SHA-256
(sha256sum -c reads it too). With --manifest-key KEY, an Ed25519 private key made with
  openssl genpkey -algorithm ed25519 -out KEY
its signature goes beside it as autorun.sha256.sig.
--verify DIR|IMAGE checks a medium against its manifest and names every missing, changed and
extra file; with --manifest-key KEY (the public key: openssl pkey -in KEY -pubout) it checks
the signature too. It exits 1 when anything differs.
)";

// The checks named here run elsewhere; this parser contributes the checkOnly, strict and codePage
// options that steer them.
constexpr std::string_view checkHelp = R"(Before packing, laying out and running, the menus are checked for the mistakes that the
player passes over without a word: unknown sections, keys, kinds and commands (with the
nearest known word), letter case where it matters, values that are no number, gaps in the
run numbers, sections past obj_count, conditions and $end_if$, goto and load_menu targets,
lines that a menu switch makes run in the next menu, and media files missing from the
folder the medium's files come from (DIR with --media, else the current folder) or present
only in another letter case. Each warning names FILE:LINE and the fix. --check does only
that; --strict makes any warning an error, so nothing is written.
)";

constexpr std::string_view runHelp = R"(--run plays the menus at once: it starts the autorun-player beside autorun-pack (or
AUTORUN_PLAYER, or --player) with "--menu NAME=FILE" for each MENU, in the current folder.
)";

constexpr std::string_view manualHelp = R"(The author's manual is docs/README.md in the source tree; docs/packaging.md covers packing
and docs/traps.md every warning of the checks.
)";

// Formats each table row as indent, alias, name, value names and help, with the help starting at
// column 26 where the left part leaves room.
std::string optionLines()
{
    std::string text;
    for (const OptionSpec& spec : OptionTable) {
        std::string line = "  ";
        if (!spec.alias.empty())
            line += std::string(spec.alias) + ", ";
        line += std::string(spec.name);
        if (!spec.valueNames.empty())
            line += " " + std::string(spec.valueNames);
        // "  -o, --output OUTPUT" has 21 characters and is padded to 26. "  --product-version
        // VERSION" has 27, so its help follows after two spaces and steps out of the column. At
        // exactly 26 the spaces are added as well, so the two parts do not run together.
        if (line.size() < 26)
            line.resize(26, ' ');
        else
            line += "  ";
        text += line + std::string(spec.help) + "\n";
    }
    return text;
}

}

// Joins the hand-written paragraphs, the lines generated from OptionTable and the exit codes into
// one text; printing it is up to the caller.
std::string helpText()
{
    std::string text;
    // Paragraphs, each ending in a line break, with an empty line after each.
    for (const std::string_view paragraph : { usageLines, packingHelp, extractHelp, mediaHelp, windowsHelp, windowsPlayerHelp, discHelp, checkHelp, runHelp, manualHelp }) {
        text += paragraph;
        text += '\n';
    }
    text += "Options:\n";
    text += optionLines();
    // This text begins with a line break, unlike the paragraphs above, which sets it apart from
    // the last option line by an empty line.
    text += R"(
Exit status: 0 on success, 1 on an error (with --strict, any warning), 2 on a usage error;
--run ends with the player's own status.
)";
    return text;
}

}
