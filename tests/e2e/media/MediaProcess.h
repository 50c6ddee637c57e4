#pragma once

// The media tests' view of running programs, beside the shared runner in support/.

#include "support/ChildProcess.h"
#include "support/Files.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace autorun::test {

// A /proc file of a process that may end while it is read: the read then fails with "No such
// process", which is the same as a process that is not there: empty.
std::string readProcessFile(const std::filesystem::path& path);

// The files a process has mapped (from /proc/PID/maps), without duplicates.
std::vector<std::string> mappedFiles(pid_t pid);

// The processes whose parent is `pid`.
std::vector<pid_t> childrenOf(pid_t pid);

// Whether a living process `pid` exists (not a zombie).
bool isAlive(pid_t pid);

}
