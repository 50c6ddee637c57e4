#pragma once

#include <string>
#include <vector>

namespace autorun::pack {

// Runs `program` (looked up in PATH) with `arguments`, without a shell, and waits for it;
// its output goes to ours. Raises autorun::Exception when it cannot be started or does not
// exit with status 0.
void runExternalProgram(const std::string& program, const std::vector<std::string>& arguments);

// Runs `program` as runExternalProgram does and returns what it wrote to its standard
// output; its complaints on standard error are dropped. Raises only when it cannot be started: the
// exit status is the caller's to judge by the output (dpkg-query -S fails for one path
// of many, and still tells the others).
std::string externalProgramOutput(const std::string& program, const std::vector<std::string>& arguments);

// Whether `program` is found in PATH as an executable file.
bool hasExternalProgram(const std::string& program);

}
