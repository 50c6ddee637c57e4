#pragma once

#include <string>
#include <string_view>

namespace autorun {

class ScratchFolder;
class TStreamDirector;

// Leaves the INI text of the package's menu `menuName` in the scratch file `scratchFile`
// (native): extracts the package of `executablePath` (native), writes it to the scratch
// file, loads `sd` back from that file, and writes the named entry's data over it. Without a
// package, or without an entry of that name, the scratch file is left empty. Raises the
// scratch file's creation errors and the container's read errors.
void UnpackMenu(TStreamDirector& sd, std::string_view menuName, const std::string& executablePath,
    const std::string& scratchFile);

}

namespace autorun {

// The same through the player's own scratch folder, whose file is reached through the
// folder's descriptor.
void UnpackMenu(TStreamDirector& sd, std::string_view menuName, const std::string& executablePath,
    const ScratchFolder& scratch);

}
