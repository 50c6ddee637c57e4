#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The manifest of a medium: a text file at its root that names every file of the medium
// with its size and SHA-256, so that the medium can be checked for missing, changed and
// extra files. The packer writes it, and the packer and the player check a medium against
// it. Paths are relative to the medium's root, "/"-separated and UTF-8.
namespace autorun {

constexpr std::string_view MediumManifestName = "autorun.sha256";
// The manifest's detached Ed25519 signature (64 bytes), when the author signed it.
constexpr std::string_view MediumSignatureName = "autorun.sha256.sig";

struct ManifestEntry {
    std::string path;
    uint64_t size { 0 };
    std::string sha256; // 64 lower-case hexadecimal digits
};

// The manifest's text, its entries sorted by path: a "# size N" line before each file's
// line of sha256(1)'s form, "HASH  PATH", so that `sha256sum -c autorun.sha256` checks the
// medium too. Raises for a path that the form cannot hold (a line break or a "\").
std::string manifestText(std::vector<ManifestEntry> entries);

// Raises "The medium's manifest is damaged at line %s" for a line of neither form, a file
// line without its size, or a path that leaves the medium (absolute, "..", "\").
std::vector<ManifestEntry> parseManifest(std::string_view text);

// Every file under `root` (a native UTF-8 path), relative and sorted, but the manifest and
// its signature at the root. Files behind links count where the link stands; a folder
// behind a link is not entered.
std::vector<std::string> mediumFiles(const std::string& root);

// The size and digest of a file; `progress` is told each piece's size and stops the reading
// when it returns false. Raises "Cannot open file \"%s\". %s" naming `path`.
ManifestEntry digestOfFile(const std::string& root, const std::string& path,
    const std::function<bool(uint64_t bytes)>& progress = {});

enum class MediumProblemKind {
    Missing, // in the manifest, not on the medium
    Changed, // on the medium with another size or content, or unreadable
    Extra, // on the medium, not in the manifest
};

struct MediumProblem {
    MediumProblemKind kind;
    std::string path;
};

struct MediumCheck {
    std::vector<MediumProblem> problems; // in the manifest's order, then the extra files
    bool finished { true }; // false when the progress stopped it
    bool whole() const { return finished && problems.empty(); }
};

// Reads every file of `entries` under `root` and compares it; `progress` is told the bytes
// read so far and stops the check when it returns false. The total is the sum of the
// entries' sizes.
MediumCheck checkMedium(const std::string& root, const std::vector<ManifestEntry>& entries,
    const std::function<bool(uint64_t bytesRead)>& progress = {});

// Checks the medium at `root` against its own manifest. A medium without a manifest, or with
// a damaged one, has the manifest as its one missing or changed file.
MediumCheck checkMediumAgainstItsManifest(const std::string& root,
    const std::function<bool(uint64_t bytesRead, uint64_t bytesTotal)>& progress = {});

// "missing: PATH", "changed: PATH", "extra: PATH".
std::string describeProblem(const MediumProblem& problem);

}
