/*
 * Runs a program inside a given folder and returns its exit code with the text it wrote, and
 * supplies what such a run needs: the packer's path, a temporary directory and byte-exact file
 * access. runProgram collects the output in two files in that folder, reads them back through
 * readFile and removes them, so a later folderListing does not show them.
 */
#include "PackRunner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <fcntl.h>

extern char** environ;

namespace autorun::test {

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::filesystem::path& folder)
{
    const std::string outPath = (folder / ".run-out").string();
    const std::string errPath = (folder / ".run-err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they are added. The files are opened before
    // the directory changes, so a relative folder means the same place to the child as to the
    // readFile calls below.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::vector<char*> argv;
    // The pointers borrow from program and arguments, which outlive the spawn; the list has to end
    // with a null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    RunResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

std::string packProgram()
{
    // ctest names the bin folder; run by hand, the test program sits in build/tests.
    const char* bin = std::getenv("AUTORUN_BUILD_BIN");
    // An empty variable counts as unset. From build/tests/x the two parent steps give build, then
    // bin is added.
    const std::filesystem::path folder = bin && *bin
        ? std::filesystem::path(bin)
        : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
    // Absolute, because the child changes its directory before the program is started.
    return std::filesystem::absolute(folder / "autorun-pack").string();
}

Folder::Folder()
{
    std::random_device seed;
    // create_directory returns false for a name that already exists, so another number is drawn
    // until the folder is new.
    do {
        m_path = std::filesystem::temp_directory_path() / ("autorun-pack-e2e-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(m_path));
}

Folder::~Folder()
{
    // The overload with an error code does not throw for a failed removal, which a destructor must
    // not let out.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> folderListing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}
