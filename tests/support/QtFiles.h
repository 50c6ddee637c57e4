#pragma once

// Files in Qt's temporary folders, for the tests that link Qt.

#include "support/Files.h"

#include <QByteArrayView>
#include <QTemporaryDir>

#include <string>
#include <string_view>

namespace autorun::test {

// Creates or replaces the file `name` in `folder` with exactly `bytes`; its path.
inline std::string writeFile(const QTemporaryDir& folder, const std::string& name, QByteArrayView bytes)
{
    const std::string path = folder.path().toStdString() + "/" + name;
    writeFile(path, std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
    return path;
}

}
