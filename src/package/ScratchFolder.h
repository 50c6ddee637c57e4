#pragma once

#include <string>
#include <string_view>

namespace autorun {

// A folder of one running player's own, made in the temp directory, that holds its scratch
// file under the file's usual name. The temp folder is shared by every user and every
// running player; a fixed path there let a leftover file of another user stop a menu, and
// two players started together read each other's menu. Here each player has its own file,
// in a folder that only its user can enter.
//
// What was made is removed when the object ends, by remove(), at exit(), at quick_exit() and when the
// process is ended by SIGTERM, SIGINT or SIGHUP (Linux). Only the one folder made last in
// the process is looked after at exit and on those signals.
class ScratchFolder {
public:
    // Makes the folder in the temp directory given (native, with its trailing separator;
    // empty: the current directory). When it cannot be made, filePath() is the scratch file's
    // usual path in that directory and failure() says why.
    explicit ScratchFolder(std::string_view nativeTempDirectory);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isMade() const { return !m_folder.empty(); }
    // Absolute native paths.
    const std::string& folderPath() const { return m_folder; }
    const std::string& filePath() const { return m_file; }
    const std::string& failure() const { return m_failure; }

    // Raises "Cannot create file \"%s\". %s" with filePath() and the reason when the folder
    // could not be made.
    void raiseIfNotMade() const;
    // Deletes the scratch file and the folder; nothing else that may have appeared in it.
    void remove();

private:
    std::string m_folder;
    std::string m_file;
    std::string m_failure;
};

}
