#include "app/PlayerEnvironment.h"

#include "core/NativePath.h"
#include "package/OwnExecutable.h"
#include "package/ScratchFolder.h"
#include "package/TStreamDirector.h"
#include "package/TempDirs.h"
#include "package/UnpackMenu.h"
#include "platform/Factories.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <filesystem>

namespace autorun {

std::string applicationTitleOf(std::string_view executablePath)
{
    const size_t slash = executablePath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    return std::string(name.substr(0, name.find('.')));
}

void unpackThrough(PlayerEnvironment& environment, std::shared_ptr<ScratchFolder> folder)
{
    environment.scratchFile = folder->filePath();
    environment.unpackMenu = [executable = environment.executablePath, folder](
                                 TStreamDirector& container, std::string_view menuName) {
        folder->raiseIfNotMade();
        UnpackMenu(container, menuName, executable, folder->filePath());
    };
    environment.scratchFolder = std::move(folder);
}

PlayerEnvironment PlayerEnvironment::fromProcess()
{
    PlayerEnvironment environment;
    // Qt's own answer is decoded text: a folder name that is not UTF-8 would not survive it.
    environment.executablePath = ownExecutablePath();
    if (environment.executablePath.empty())
        environment.executablePath = QCoreApplication::applicationFilePath().toStdString();
    std::error_code error;
    environment.currentDirectory = std::filesystem::current_path(error).string();
    unpackThrough(environment, std::make_shared<ScratchFolder>(nativeTempDir()));
    environment.applicationTitle = fromNativePath(applicationTitleOf(environment.executablePath));
    environment.createDialogs = [](QWidget* owner, const std::string& title) {
        return platform::createQtDialogs(owner, title);
    };
    environment.createShell = [] { return platform::createDesktopShell(); };
    environment.createSoundPlayer = [] { return platform::createSoundPlayer(); };
    // Streamed, so a long piece opens at once.
    environment.createMusicPlayer = [] { return platform::createMusicPlayer(); };
    // exit, not quit: Qt's quit closes the windows first, which would run FormClose; `close`
    // ends the program without it (the scratch folder goes when the window object does).
    environment.quitApplication = [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    };
    return environment;
}

}
