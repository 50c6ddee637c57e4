#include "platform/ShellAction.h"

#include "core/Cp1251.h"
#include "core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace autorun::platform {

namespace {

// A scheme needs two letters or more, so a drive letter ("D:\setup.exe") stays a path.
bool looksLikeAddress(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch() || text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}

// Files on FAT and NTFS sticks carry the execute bit whatever they hold, so the bit alone
// would try to run readme.txt; a native program starts with an ELF header or "#!".
bool isNativeProgram(const QFileInfo& file)
{
    if (!file.isFile() || !file.isExecutable())
        return false;
    QFile content(file.absoluteFilePath());
    if (!content.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = content.read(4);
    return head == QByteArrayLiteral("\x7f" "ELF") || head.startsWith("#!");
}

ShellAction classifyExisting(const QFileInfo& file)
{
    ShellAction action;
    action.target = QDir::cleanPath(file.absoluteFilePath());
    if (file.isDir())
        action.kind = ShellActionKind::Folder;
    else if (isNativeProgram(file)) {
        action.kind = ShellActionKind::Executable;
        action.workingDirectory = QDir::currentPath();
    } else
        action.kind = ShellActionKind::Document;
    return action;
}

QString nativeText(std::string_view menuPath)
{
    return QString::fromStdString(toNativePath(menuPath));
}

// As the system's shell finds a program by its bare name: a name without a folder part is
// looked up on PATH. Empty when there is no such program.
QString findOnPath(const QString& native)
{
    if (native.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::findExecutable(native);
}

}

ShellAction classifyOpenTarget(std::string_view target)
{
    if (target.empty())
        return { ShellActionKind::CurrentDirectory, QDir::currentPath(), {}, {} };

    const QFileInfo file(QDir::current(), nativeText(target));
    if (file.exists())
        return classifyExisting(file);

    // An address keeps its backslashes: they are not path separators there.
    const QString address = QString::fromStdString(cp1251ToUtf8(target));
    if (looksLikeAddress(address))
        return { ShellActionKind::Url, address, {}, {} };
    // A bare name found only on PATH is started as a program, never opened as a document.
    if (const QString onPath = findOnPath(nativeText(target)); !onPath.isEmpty()) {
        ShellAction action = classifyExisting(QFileInfo(onPath));
        if (action.kind == ShellActionKind::Executable)
            return action;
    }
    return {};
}

ShellAction classifyRunTarget(std::string_view program, std::string_view parameters)
{
    if (program.empty())
        return {};

    const QString native = nativeText(program);
    QFileInfo file(QDir::current(), native);
    if (!file.exists()) {
        const QString onPath = findOnPath(native);
        if (onPath.isEmpty())
            return {};
        file = QFileInfo(onPath);
    }
    if (!file.exists())
        return {};

    ShellAction action = classifyExisting(file);
    if (action.kind != ShellActionKind::Executable)
        return action;
    // Menus written on Windows pass paths such as "docs\readme.txt".
    for (QString argument : QProcess::splitCommand(QString::fromStdString(cp1251ToUtf8(parameters))))
        action.arguments.append(argument.replace(QLatin1Char('\\'), QLatin1Char('/')));
    return action;
}

}
