#include "core/MediumManifest.h"

#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/Sha256.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>

namespace autorun {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Header = "# autorun medium manifest 1: each file's size in bytes, then its SHA-256 and path as sha256sum(1) writes them\n";
constexpr std::string_view SizePrefix = "# size ";

fs::path nativePath(std::string_view utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// A path that stays inside the medium and that a manifest line can hold.
bool isMediumPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find_first_of("\\\r\n") != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool isHexDigest(std::string_view text)
{
    return text.size() == 64
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}

std::string manifestText(std::vector<ManifestEntry> entries)
{
    std::sort(entries.begin(), entries.end(), [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; });
    std::string text(Header);
    for (const ManifestEntry& entry : entries) {
        if (!isMediumPath(entry.path))
            raise("The manifest cannot name the file \"%s\": no line break, \"\\\", \".\" or \"..\" in a medium's file names", { entry.path });
        text += SizePrefix;
        text += std::to_string(entry.size);
        text += '\n';
        text += entry.sha256;
        text += "  ";
        text += entry.path;
        text += '\n';
    }
    return text;
}

std::vector<ManifestEntry> parseManifest(std::string_view text)
{
    std::vector<ManifestEntry> entries;
    uint64_t size = 0;
    bool sized = false; // a "# size" line stands before the file's line
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const auto damaged = [&] { raise("The medium's manifest is damaged at line %s", { std::to_string(number) }); };
        if (line.starts_with(SizePrefix)) {
            const std::string_view digits = line.substr(SizePrefix.size());
            if (digits.empty() || digits.size() > 19 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                damaged();
            size = std::stoull(std::string(digits));
            sized = true;
            continue;
        }
        if (line.empty() || line.starts_with('#'))
            continue;
        if (!sized || line.size() < 67 || !isHexDigest(line.substr(0, 64)) || line.substr(64, 2) != "  " || !isMediumPath(line.substr(66)))
            damaged();
        entries.push_back({ std::string(line.substr(66)), size, std::string(line.substr(0, 64)) });
        sized = false;
    }
    return entries;
}

std::vector<std::string> mediumFiles(const std::string& root)
{
    std::vector<std::string> files;
    const fs::path base = nativePath(root);
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored))
            continue;
        const std::string path = utf8Of(it->path().lexically_relative(base));
        if (path != MediumManifestName && path != MediumSignatureName)
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

ManifestEntry digestOfFile(const std::string& root, const std::string& path, const std::function<bool(uint64_t bytes)>& progress)
{
    const fs::path native = nativePath(root) / nativePath(path);
    std::ifstream input(native, std::ios::binary);
    if (!input)
        raiseCannotOpen(utf8Of(native), "The file cannot be read");
    Sha256 hash;
    ManifestEntry entry { path, 0, {} };
    std::string buffer(1 << 20, '\0');
    while (input) {
        input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto count = static_cast<size_t>(input.gcount());
        if (count == 0)
            break;
        hash.update(std::string_view(buffer.data(), count));
        entry.size += count;
        if (progress && !progress(count))
            return entry;
    }
    if (input.bad())
        raiseCannotOpen(utf8Of(native), "The file cannot be read");
    entry.sha256 = Sha256::hex(hash.finish());
    return entry;
}

MediumCheck checkMedium(const std::string& root, const std::vector<ManifestEntry>& entries,
    const std::function<bool(uint64_t bytesRead)>& progress)
{
    MediumCheck check;
    uint64_t read = 0;
    bool going = true;
    const auto count = [&](uint64_t bytes) {
        read += bytes;
        going = !progress || progress(read);
        return going;
    };
    std::set<std::string> named;
    for (const ManifestEntry& entry : entries) {
        named.insert(entry.path);
        std::error_code error;
        const fs::path native = nativePath(root) / nativePath(entry.path);
        if (!fs::exists(native, error) || fs::is_directory(native, error)) {
            check.problems.push_back({ MediumProblemKind::Missing, entry.path });
            continue;
        }
        try {
            const ManifestEntry found = digestOfFile(root, entry.path, count);
            if (!going) {
                check.finished = false;
                return check;
            }
            if (found.size != entry.size || found.sha256 != entry.sha256)
                check.problems.push_back({ MediumProblemKind::Changed, entry.path });
        } catch (const Exception&) {
            check.problems.push_back({ MediumProblemKind::Changed, entry.path });
        }
    }
    for (const std::string& file : mediumFiles(root)) {
        if (!named.contains(file))
            check.problems.push_back({ MediumProblemKind::Extra, file });
    }
    return check;
}

MediumCheck checkMediumAgainstItsManifest(const std::string& root,
    const std::function<bool(uint64_t bytesRead, uint64_t bytesTotal)>& progress)
{
    const std::string manifestPath(MediumManifestName);
    std::ifstream input(nativePath(root) / nativePath(manifestPath), std::ios::binary);
    MediumCheck check;
    if (!input) {
        check.problems.push_back({ MediumProblemKind::Missing, manifestPath });
        return check;
    }
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::vector<ManifestEntry> entries;
    try {
        entries = parseManifest(text);
    } catch (const Exception&) {
        check.problems.push_back({ MediumProblemKind::Changed, manifestPath });
        return check;
    }
    uint64_t total = 0;
    for (const ManifestEntry& entry : entries)
        total += entry.size;
    return checkMedium(root, entries, [&](uint64_t read) { return !progress || progress(read, total); });
}

std::string describeProblem(const MediumProblem& problem)
{
    constexpr std::array<std::string_view, 3> words { "missing: ", "changed: ", "extra: " };
    return std::string(words[static_cast<size_t>(problem.kind)]) + problem.path;
}

}
