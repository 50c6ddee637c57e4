#pragma once

#include <string>
#include <vector>

namespace autorun::pack {

// Runs `program` (looked up in PATH) with `arguments`, without a shell, and waits for it;
// its output goes to ours. Raises autorun::Exception when it cannot be started or does not
// exit with status 0.
void runExternalProgram(const std::string& program, const std::vector<std::string>& arguments);

// Whether `program` is found in PATH as an executable file.
bool hasExternalProgram(const std::string& program);

}
