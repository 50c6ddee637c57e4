#include "app/LoaderStart.h"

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
    // The bundle's plugins only: Qt's own folder on the machine holds plugins built against
    // the machine's libraries (a desktop's theme), not the bundle's.
    if (std::filesystem::is_directory(plugins, error))
        QCoreApplication::setLibraryPaths({ QFile::decodeName(QByteArray::fromStdString(plugins.string())) });
}

}
