#pragma once

// Programs of ours that the Qt tests start with QProcess.

#include <QProcessEnvironment>
#include <QString>

namespace autorun::test {

// The test's own environment for a player started headless: Qt's offscreen platform, SDL's
// dummy audio driver, and `temp` as its temp folder.
inline QProcessEnvironment headlessEnvironment(const QString& temp)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert("TMPDIR", temp);
    return environment;
}

}
