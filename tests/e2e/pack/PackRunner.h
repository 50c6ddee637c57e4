#pragma once

// What the packer's tests share: the built packer, run in a folder of the test's own.

#include "support/BuiltPrograms.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

#include <string>

namespace autorun::test {

inline std::string packProgram() { return builtProgram("autorun-pack"); }

}
