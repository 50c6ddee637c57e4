/*
 * Builds the bytes of a packed player, with optional version texts and signature. packedPlayerOf
 * runs the steps in a fixed order: strip the old signature, set the version texts, append the
 * menus, sign. versionTextsOfOptions gathers the texts from a file or from single options, and
 * signingArguments makes the command line for osslsigncode.
 */
#include "WindowsProgram.h"

#include "ExternalProgram.h"
#include "InputFile.h"
#include "MediaFiles.h"
#include "PackedPlayer.h"
#include "VersionResource.h"

#include "core/Exception.h"
#include "core/Cp1251.h"
#include "core/Utf8Text.h"
#include "package/CertificateTable.h"
#include "package/NativeFile.h"
#include "package/PackageFormat.h"

#include <filesystem>
#include <ostream>

namespace autorun::pack {

namespace {

bool isPkcs12(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    return extension == ".pfx" || extension == ".p12" || extension == ".PFX" || extension == ".P12";
}

std::string signedCopyOf(const Signing& signing, std::string_view packed)
{
    if (!hasExternalProgram("osslsigncode"))
        raise("--sign needs osslsigncode (the Debian package osslsigncode)");
    // The signing tool works on files, so the packed bytes go out to a scratch folder and the
    // signed copy is read back before `work` leaves scope.
    ScratchFolder work(std::filesystem::temp_directory_path().string(), "autorun-pack-sign-");
    const std::string input = (std::filesystem::path(work.path()) / "unsigned.exe").string();
    const std::string output = (std::filesystem::path(work.path()) / "signed.exe").string();
    writeMediaFile(input, packed, FileKind::Program);
    runExternalProgram("osslsigncode", signingArguments(signing, input, output));
    return readNativeFile(output);
}

}

std::vector<std::string> signingArguments(const Signing& signing, const std::string& input, const std::string& output)
{
    std::vector<std::string> arguments = { "sign" };
    if (isPkcs12(signing.certificate)) {
        arguments.insert(arguments.end(), { "-pkcs12", signing.certificate });
    } else {
        // A PEM file may hold the key beside the certificates.
        arguments.insert(arguments.end(), { "-certs", signing.certificate, "-key", signing.key.value_or(signing.certificate) });
    }
    // Only the name of the password file goes on the command line, where other processes could see
    // the password itself.
    if (signing.passwordFile)
        arguments.insert(arguments.end(), { "-readpass", *signing.passwordFile });
    arguments.insert(arguments.end(), { "-h", "sha256" });
    if (signing.timestamp)
        arguments.insert(arguments.end(), { "-ts", *signing.timestamp });
    arguments.insert(arguments.end(), { "-in", input, "-out", output });
    return arguments;
}

std::vector<std::pair<std::string, std::string>> versionTextsOfOptions(const VersionFields& fields)
{
    std::vector<std::pair<std::string, std::string>> texts;
    // A version file is used alone: when it is given, the single product, version and company
    // fields are not read.
    if (fields.file) {
        const std::string bytes = readInputFile(*fields.file);
        std::string_view text = withoutByteOrderMark(bytes);
        if (!isValidUtf8(text))
            raise("%s: the version information must be UTF-8", { *fields.file });
        // Blank lines and comments are counted too, so a warning names the line as an editor shows
        // it.
        for (size_t line = 1; !text.empty(); ++line) {
            // A last line without a newline ends at the end of the text; the min below then leaves
            // the text empty and stops the loop.
            const size_t end = std::min(text.find('\n'), text.size());
            std::string_view row = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            if (row.ends_with('\r'))
                row.remove_suffix(1);
            if (row.empty() || row.starts_with('#') || row.starts_with(';'))
                continue;
            const size_t equals = row.find('=');
            if (equals == std::string_view::npos)
                raise("%s:%s: a line of KEY=VALUE (ProductName=My product) was expected", { *fields.file, std::to_string(line) });
            // The first "=" divides the row, so "ProductName=A=B" has the value "A=B". Spaces are
            // kept, and the key is checked later by withVersionTexts.
            texts.emplace_back(std::string(row.substr(0, equals)), std::string(row.substr(equals + 1)));
        }
        return texts;
    }
    if (fields.product) {
        texts.emplace_back("ProductName", *fields.product);
        // One option fills both texts.
        texts.emplace_back("FileDescription", *fields.product);
    }
    if (fields.productVersion)
        texts.emplace_back("ProductVersion", *fields.productVersion);
    if (fields.company)
        texts.emplace_back("CompanyName", *fields.company);
    for (const auto& [key, value] : texts) {
        if (!isValidUtf8(value))
            raise("the %s must be UTF-8", { key });
    }
    return texts;
}

std::string packedPlayerOf(const Options& options, std::string_view playerBytes, const std::vector<MenuEntry>& menus,
    std::ostream& errors)
{
    // The warning is given before the signature is removed, while the certificate table can still
    // be found from the program's head and full size.
    if (certificateTableOf(playerBytes.substr(0, ProgramHeadSize), playerBytes.size()))
        errors << "autorun-pack: warning: the player was signed; its signature is removed, as it would not cover the new menus"
               << (options.signing ? "" : " (sign the packed copy with --sign)") << '\n';
    std::string packed = unsignedPlayerOf(playerBytes);
    // With no texts the version resource is not even looked for, so a player without one can still
    // be packed.
    if (const auto texts = versionTextsOfOptions(options.version); !texts.empty())
        packed = withVersionTexts(std::move(packed), texts);
    packed += menuPackageOf(menus);
    // Signing comes last because the signature must cover the version texts and the menus; a
    // change to the bytes after it would make it invalid.
    if (options.signing)
        packed = signedCopyOf(*options.signing, packed);
    return packed;
}

}
