#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

namespace autorun::platform {

// What the desktop does with a target the menu asked the shell to open or run. Deciding is
// kept apart from doing so the mapping can be checked without launching anything.
enum class ShellActionKind {
    Nothing,          // no such file and no address: the shell call fails silently
    Url,              // an address, handed to the desktop's handler
    Document,         // an existing file, opened with its handler
    Executable,       // a native program, started detached
    Folder,           // opened in the file manager
    CurrentDirectory, // an empty target: the process's current directory in the file manager
};

struct ShellAction {
    ShellActionKind kind { ShellActionKind::Nothing };
    // The address for Url; otherwise an absolute native path.
    QString target;
    // Executable only: the program's arguments and its working directory.
    QStringList arguments;
    QString workingDirectory;
};

// `target` is menu text (Windows-1251, "\" a separator); relative paths resolve against the
// current directory. A bare name that is no file there and no address is looked up on PATH
// and started when it is a native program there.
ShellAction classifyOpenTarget(std::string_view target);

// The run call: `program` as for classifyOpenTarget, except that a bare name found neither
// in the current directory nor on PATH does nothing. `parameters` is split into arguments
// the way a command line is, never through a shell.
ShellAction classifyRunTarget(std::string_view program, std::string_view parameters);

}
