#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace autorun::test {

// The packages scripts/setup installs: the words of its `packages=( ... )` list.
std::vector<std::string> setupPackages(const std::string& setupScript);

// The installed packages as dpkg knows them: what each depends on (each dependency as its
// alternatives in order, without versions and architectures), what each provides, and the
// packages a Debian system always has (essential or of required priority).
struct InstalledPackages {
    std::map<std::string, std::vector<std::vector<std::string>>> depends;
    std::map<std::string, std::vector<std::string>> providers; // virtual name -> packages
    std::set<std::string> always;
};
InstalledPackages installedPackages();

// `roots` and everything they pull in through Depends and Pre-Depends, as apt installs them
// on a fresh machine: of a dependency's alternatives the first, unless one of the roots is
// among them.
std::set<std::string> closureOf(const std::vector<std::string>& roots, const InstalledPackages& installed);

// The package that owns each path, by dpkg's records; paths no package owns are left out.
std::map<std::string, std::string> owningPackages(const std::vector<std::string>& paths);

// Runs a program to its end and gives its standard output.
std::string outputOf(const std::string& program, const std::vector<std::string>& arguments);

}
