/*
 * Writes the manifest of a medium's folder, and checks a folder or a disc image against the
 * manifest it carries. Writing digests the files first, stores the resulting text and then signs
 * that same text. Verifying unpacks an image when it is given one, collects content and signature
 * faults in one list, and raises once at the end if the list is not empty.
 */
#include "Commands.h"

#include "ExternalProgram.h"
#include "InputFile.h"
#include "ManifestSignature.h"
#include "MediaFiles.h"

#include "core/Exception.h"
#include "core/MediumManifest.h"

#include <filesystem>
#include <ostream>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

std::string countOf(size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}

void writeMediumManifest(const std::string& root, const Options& options, std::ostream& out)
{
    std::vector<ManifestEntry> entries;
    uint64_t bytes = 0;
    for (const std::string& file : mediumFiles(root)) {
        entries.push_back(digestOfFile(root, file));
        bytes += entries.back().size;
    }
    const std::string text = manifestText(entries);
    // The file and the signature below come from the same string, because verifyMedium checks the
    // signature over the text it reads back.
    writeMediaFile((fs::path(root) / MediumManifestName).string(), text, FileKind::Data);
    const fs::path signature = fs::path(root) / MediumSignatureName;
    if (options.manifestKey) {
        writeMediaFile(signature.string(), signManifest(text, *options.manifestKey), FileKind::Data);
    } else {
        // Without a key, a signature left by an earlier run would belong to another manifest, so
        // it is removed. That there is none to remove is no error.
        std::error_code ignored;
        fs::remove(signature, ignored);
    }
    out << "autorun-pack: " << MediumManifestName << " names " << countOf(entries.size(), "file", "files") << ", "
        << megabytes(bytes) << (options.manifestKey ? "; signed" : "") << '\n';
}

void verifyMedium(const Options& options, std::ostream& out)
{
    const fs::path target = options.verifyTarget;
    std::error_code error;
    // Declared outside the branch because `root` points into this folder until the function ends.
    std::optional<ScratchFolder> extracted;
    std::string root = target.string();
    // Any regular file is taken for an image, whatever its name; a folder is checked in place.
    if (fs::is_regular_file(target, error)) {
        if (!hasExternalProgram("xorriso"))
            raise("--verify IMAGE needs xorriso (the Debian package xorriso) to read the image");
        extracted.emplace(fs::temp_directory_path().string(), "autorun-pack-verify-");
        root = (fs::path(extracted->path()) / "medium").string();
        runExternalProgram("xorriso", { "-no_rc", "-report_about", "SORRY", "-osirrox", "on", "-indev", target.string(),
                                          "-extract", "/", root });
    } else if (!fs::is_directory(target, error)) {
        raise("--verify: \"%s\" is neither a medium's folder nor a disc image", { target.string() });
    }
    const fs::path manifestPath = fs::path(root) / MediumManifestName;
    if (!fs::exists(manifestPath, error))
        raise("--verify: %s has no %s; --media and --iso write it", { target.string(), MediumManifestName });
    const std::string manifest = readInputFile(manifestPath.string());
    const std::vector<ManifestEntry> entries = parseManifest(manifest);
    const MediumCheck check = checkMedium(root, entries);

    std::vector<std::string> faults;
    for (const MediumProblem& problem : check.problems)
        faults.push_back(describeProblem(problem));
    // With a key given, a missing signature is as much a fault as a wrong one. Without a key the
    // signature is not read, and the summary at the end mentions it if it exists.
    if (options.manifestKey) {
        const fs::path signaturePath = fs::path(root) / MediumSignatureName;
        if (!fs::exists(signaturePath, error))
            faults.push_back("not signed: " + std::string(MediumManifestName) + " has no " + std::string(MediumSignatureName));
        else if (!isManifestSignedBy(manifest, readInputFile(signaturePath.string()), *options.manifestKey))
            faults.push_back("bad signature: " + std::string(MediumSignatureName) + " is not the signature of " + *options.manifestKey + " over " + std::string(MediumManifestName));
    }
    // The faults are printed before the raise, so one run shows them all; the error itself carries
    // the count, as in "1 difference" or "3 differences".
    for (const std::string& fault : faults)
        out << fault << '\n';
    if (!faults.empty())
        raise("%s does not match its manifest: %s", { target.string(), countOf(faults.size(), "difference", "differences") });
    uint64_t bytes = 0;
    // With no faults left, the sizes the manifest lists serve as the total.
    for (const ManifestEntry& entry : entries)
        bytes += entry.size;
    out << "autorun-pack: " << target.string() << " matches its manifest: " << countOf(entries.size(), "file", "files") << ", "
        << megabytes(bytes)
        << (options.manifestKey ? "; the signature is that of the key"
                : fs::exists(fs::path(root) / MediumSignatureName, error) ? "; its signature is not checked (give --manifest-key)" : "")
        << '\n';
}

}
