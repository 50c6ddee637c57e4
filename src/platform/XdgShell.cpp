#include "platform/XdgShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace autorun::platform {

void XdgShell::open(std::string_view target)
{
    perform(classifyOpenTarget(target));
}

void XdgShell::run(std::string_view program, std::string_view parameters)
{
    perform(classifyRunTarget(program, parameters));
}

void perform(const ShellAction& action)
{
    switch (action.kind) {
    case ShellActionKind::Nothing:
        return;
    case ShellActionKind::Url:
        QDesktopServices::openUrl(QUrl::fromUserInput(action.target));
        return;
    case ShellActionKind::Executable:
        if (QProcess::startDetached(action.target, action.arguments, action.workingDirectory))
            return;
        // A program this system cannot start may still have a handler (a viewer, an editor).
        [[fallthrough]];
    case ShellActionKind::Document:
    case ShellActionKind::Folder:
    case ShellActionKind::CurrentDirectory:
        QDesktopServices::openUrl(QUrl::fromLocalFile(action.target));
        return;
    }
}

}
