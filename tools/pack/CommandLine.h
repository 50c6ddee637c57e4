#pragma once

#include <optional>
#include <string>
#include <vector>

namespace autorun::pack {

enum class Mode {
    Pack,
    List,
    Extract,
    Media,
    Run,
    Iso, // --iso: a disc image of the medium
    Verify, // --verify: a medium checked against its manifest
    Help,
};

enum class Conversion {
    Utf8ToWindows1251,
    Raw,
};

// Which player the menus are packed onto, and so which medium --media lays out.
enum class Platform {
    Linux,
    Windows,
};

// What --sign hands to osslsigncode.
struct Signing {
    std::string certificate; // --sign: PEM certificates, or a PKCS#12 file (.pfx, .p12) with the key
    std::optional<std::string> key; // --key: the private key; else the certificate file holds it
    std::optional<std::string> passwordFile; // --password-file: the key's passphrase, "-" for standard input
    std::optional<std::string> timestamp; // --timestamp: an RFC 3161 time-stamping server
};

// The author's product in the packed autorun.exe's version resource (Explorer's properties).
struct VersionFields {
    std::optional<std::string> product; // --product
    std::optional<std::string> productVersion; // --product-version
    std::optional<std::string> company; // --company
    std::optional<std::string> file; // --version-info FILE
};

struct Options {
    Mode mode { Mode::Pack };
    std::string output;
    std::optional<std::string> player;
    Conversion conversion { Conversion::Utf8ToWindows1251 };
    std::vector<std::string> menus; // NAME=FILE or FILE
    std::string packagedFile; // --list, --extract
    std::string extractFolder; // --extract
    std::string mediaFolder; // --media
    Platform platform { Platform::Linux }; // --windows
    std::optional<std::string> label; // --media --windows --label: the medium's name in Explorer; --iso: the volume label
    bool withSoundFont { false }; // --with-soundfont
    std::string isoImage; // --iso
    std::string verifyTarget; // --verify: a medium's folder or a disc image
    std::optional<std::string> manifestKey; // --manifest-key: signs (--media, --iso) or checks (--verify)
    bool checkOnly { false }; // --check: the checks alone, nothing written
    bool strict { false }; // --strict: a warning of the checks is an error
    bool watch { false }; // --run --watch
    bool trace { false }; // --run --trace
    std::optional<Signing> signing; // --sign, with --windows
    VersionFields version; // --product, --product-version, --company, --version-info, with --windows
    int codePage { 1251 }; // --codepage: the ANSI code page the menus are written in
};

struct ParsedCommandLine {
    Options options;
    std::string usageError; // empty when the command line is usable
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string helpText();

}
