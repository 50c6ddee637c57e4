#include "qt/QtEnvironment.h"

#include "core/MenuLanguage.h"
#include "core/NativePath.h"
#include "package/OwnExecutable.h"
#include "package/PackageCodePage.h"
#include "package/ScratchFolder.h"
#include "package/TempDirs.h"
#include "platform/Factories.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace autorun {

PlayerEnvironment processEnvironment(QtToolkit& toolkit)
{
    PlayerEnvironment environment;
    // Qt's own answer is decoded text: a folder name that is not UTF-8 would not survive it.
    environment.executablePath = ownExecutablePath();
    if (environment.executablePath.empty())
        environment.executablePath = QCoreApplication::applicationFilePath().toStdString();
    std::error_code error;
    environment.currentDirectory = std::filesystem::current_path(error).string();
    // Before any menu text is read: the package's code page is the process's.
    adoptPackageCodePage(environment.executablePath);
    unpackThrough(environment, std::make_shared<ScratchFolder>(nativeTempDir()));
    environment.userLanguages = userLanguagesOf([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
    environment.applicationTitle = fromNativePath(applicationTitleOf(environment.executablePath));
    // The window asks for its boxes once it is made, so they are modal over it.
    environment.createDialogs = [&toolkit](const std::string& title) {
        return platform::createQtDialogs(toolkit.mainWindow(), title);
    };
    environment.createShell = [] { return platform::createXdgShell(); };
    environment.createSoundPlayer = [] { return platform::createSoundPlayer(); };
    environment.prepareClickSounds = [] { return platform::prepareClickSounds(); };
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
