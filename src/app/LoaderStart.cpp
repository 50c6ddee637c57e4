#include "app/LoaderStart.h"

#include "core/Cp1251.h"
#include "package/OwnExecutable.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <filesystem>

namespace autorun {

void findPluginsBesidePlayer()
{
    const std::string own = ownExecutablePath();
    if (own.empty() || own == processExecutablePath())
        return;
    const std::filesystem::path plugins = std::filesystem::path(own).parent_path() / "plugins";
    std::error_code error;
    if (!std::filesystem::is_directory(plugins, error))
        return;
    // Qt takes its plugin folders as text: on a medium whose name is no UTF-8 (a stick named
    // in Windows-1251) it keeps the folders it knows, as nothing else would show the window.
    if (!isValidUtf8(plugins.string())) {
        QCoreApplication::addLibraryPath(QFile::decodeName(QByteArray::fromStdString(plugins.string())));
        return;
    }
    // The bundle's plugins only: Qt's own folder on the machine holds plugins built against
    // the machine's libraries (a desktop's theme), not the bundle's.
    QCoreApplication::setLibraryPaths({ QString::fromStdString(plugins.string()) });
}

}
