/*
 * Works out which Debian packages a setup script brings onto a machine and which packages own
 * given files, so that a caller can compare the two. The facts come from the text that dpkg-query
 * and dpkg print, read through outputOf and cut up by the small helpers at the top. setupPackages
 * gives the roots and installedPackages the dependency graph; closureOf walks that graph from the
 * roots, while owningPackages goes from paths to packages.
 */
#include "PackageClosure.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>

namespace autorun::test {

namespace {

std::string trimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\n") - start + 1);
}

// Empty parts between separators are kept, so fields keep their positions, but an empty part at
// the end is dropped: "a,,b," gives "a", "" and "b", and an empty text gives no parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// "libfoo (>= 1.2)" or "libfoo:any" -> "libfoo".
std::string nameOf(const std::string& relation)
{
    std::string name = trimmed(relation);
    name = name.substr(0, name.find_first_of(" (:["));
    return name;
}

}

std::string outputOf(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    // Waits up to 60 seconds. The exit code and standard error are not looked at, so callers see a
    // failure only as missing output.
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

std::vector<std::string> setupPackages(const std::string& setupScript)
{
    std::ifstream file(setupScript);
    std::vector<std::string> packages;
    std::string line;
    bool inList = false;
    while (std::getline(file, line)) {
        // Comments go first, so that a bracket inside one does not end the list.
        line = trimmed(line.substr(0, line.find('#')));
        if (!inList) {
            inList = line.starts_with("packages=(");
            if (inList)
                line = line.substr(std::string("packages=(").size());
            else
                continue;
        }
        const bool ends = line.find(')') != std::string::npos;
        std::istringstream words(line.substr(0, line.find(')')));
        std::string word;
        while (words >> word)
            packages.push_back(word);
        if (ends)
            break;
    }
    return packages;
}

InstalledPackages installedPackages()
{
    InstalledPackages installed;
    // The backslashes are doubled so that dpkg-query gets the escapes and expands them itself. The
    // comma written between Depends and Pre-Depends keeps the sixth field from being empty, so
    // split does not drop it for a package without dependencies.
    const std::string table = outputOf("dpkg-query",
        { "-W", "-f", "${db:Status-Status}\\t${Package}\\t${Essential}\\t${Priority}\\t${Provides}\\t${Depends}, ${Pre-Depends}\\n" });
    for (const std::string& row : split(table, '\n')) {
        const std::vector<std::string> fields = split(row, '\t');
        if (fields.size() < 6 || fields[0] != "installed")
            continue;
        const std::string& package = fields[1];
        if (fields[2] == "yes" || fields[3] == "required")
            installed.always.insert(package);
        for (const std::string& provided : split(fields[4], ','))
            if (!nameOf(provided).empty())
                installed.providers[nameOf(provided)].push_back(package);
        // The entry is made even when there are no dependencies: closureOf takes a name with an
        // entry here for a real package, not a virtual one.
        auto& depends = installed.depends[package];
        for (const std::string& group : split(fields[5], ',')) {
            std::vector<std::string> alternatives;
            for (const std::string& alternative : split(group, '|')) {
                if (!nameOf(alternative).empty())
                    alternatives.push_back(nameOf(alternative));
            }
            if (!alternatives.empty())
                depends.push_back(alternatives);
        }
    }
    return installed;
}

std::set<std::string> closureOf(const std::vector<std::string>& roots, const InstalledPackages& installed)
{
    const std::set<std::string> chosen(roots.begin(), roots.end());
    std::set<std::string> seen;
    std::deque<std::string> queue(roots.begin(), roots.end());
    while (!queue.empty()) {
        const std::string name = queue.front();
        queue.pop_front();
        // A name is followed once, so circular dependencies come to an end.
        if (!seen.insert(name).second)
            continue;
        // A virtual package is what its first installed provider gives.
        if (auto found = installed.providers.find(name); found != installed.providers.end() && !installed.depends.contains(name))
            queue.push_back(found->second.front());
        const auto found = installed.depends.find(name);
        if (found == installed.depends.end())
            continue;
        // The groups must not be empty, since front() is taken below; installedPackages leaves
        // empty ones out. With "a | b" and only b among the roots, b is followed; with neither, a
        // is, even if b is the one installed here.
        for (const std::vector<std::string>& alternatives : found->second) {
            const auto root = std::find_if(alternatives.begin(), alternatives.end(), [&](const std::string& alternative) { return chosen.contains(alternative); });
            queue.push_back(root != alternatives.end() ? *root : alternatives.front());
        }
    }
    return seen;
}

std::map<std::string, std::string> owningPackages(const std::vector<std::string>& paths)
{
    // With the merged /usr, dpkg records a library under the folder its package names
    // (/lib or /usr/lib), whichever way it was opened: both are asked.
    std::vector<std::string> asked;
    // Leads each spelling back to the caller's: for /usr/lib/x.so, both that and /lib/x.so map to
    // /usr/lib/x.so, which is then the key in the result.
    std::map<std::string, std::string> askedFor;
    for (const std::string& path : paths) {
        asked.push_back(path);
        askedFor[path] = path;
        for (const auto& [merged, plain] : { std::pair<std::string, std::string> { "/usr/lib/", "/lib/" }, { "/usr/bin/", "/bin/" }, { "/usr/sbin/", "/sbin/" } }) {
            if (path.starts_with(merged)) {
                asked.push_back(plain + path.substr(merged.size()));
                askedFor[asked.back()] = path;
            } else if (path.starts_with(plain)) {
                asked.push_back(merged + path.substr(plain.size()));
                askedFor[asked.back()] = path;
            }
        }
    }
    std::map<std::string, std::string> owners;
    for (const std::string& line : split(outputOf("dpkg", [&] {
             std::vector<std::string> arguments { "-S" };
             arguments.insert(arguments.end(), asked.begin(), asked.end());
             return arguments;
         }()),
             '\n')) {
        // "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6"; diversions are told otherwise.
        const size_t colon = line.find(": /");
        // A diversion line can hold ": /" as well, so the search for the colon does not rule it
        // out.
        if (colon == std::string::npos || line.starts_with("diversion"))
            continue;
        const std::string path = line.substr(colon + 2);
        // A path shared by several packages is listed as "a, b: /path"; the first is taken, and
        // nameOf cuts off an architecture such as :amd64.
        const std::string package = nameOf(split(line.substr(0, colon), ',').front());
        if (auto found = askedFor.find(path); found != askedFor.end())
            owners[found->second] = package;
    }
    return owners;
}

}
