#pragma once

// What the packer's tests share: the built packer, run in a folder of the test's own.

#include "support/BuiltPrograms.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

#include <string>

namespace autorun::test {

inline std::string packProgram() { return builtProgram("autorun-pack"); }

// The folder's menu1.ini packed onto the built Windows player, as autorun.exe in the folder.
inline Finished packWindowsMenu(const TemporaryFolder& folder)
{
    return runProgram(packProgram(), { "-o", folder.file("autorun.exe"), "--player", (buildBin() / "autorun.exe").string(), "menu1.ini" },
        folder.path());
}

}
