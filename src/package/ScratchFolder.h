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
// On Linux the folder is used only through the descriptor that opened it right after it was
// made, its owner and mode checked once then: in a temp folder that others may write to (the
// sticky bit missing), a folder another user renamed away and replaced by his own is never
// entered, and the scratch file is never reopened by name.
//
// The folder holds a lock while its player lives ("player.lock", held open; on Linux the
// folder itself is locked before it is written), so that a player starting later tells a
// folder left by a killed or crashed player from one in use: making a folder sweeps the
// user's own stale ones from the temp directory (sweepStaleScratchFolders).
//
// What was made is removed when the object ends, by remove(), at exit(), at quick_exit() and,
// on Linux, when the process is ended by any signal whose default is to end it (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU, a crash, ...). Only the one
// folder made last in the process is looked after at exit and on those signals.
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
    // Absolute native paths, for messages and for the tests; the folder's own work goes
    // through its descriptor.
    const std::string& folderPath() const { return m_folder; }
    const std::string& filePath() const { return m_file; }
    const std::string& failure() const { return m_failure; }

    // Raises "Cannot create file \"%s\". %s" with filePath() and the reason when the folder
    // could not be made.
    void raiseIfNotMade() const;

    // The scratch file inside the folder: replaced by `bytes` as writePrivateFile does
    // (raises "Cannot create file \"%s\". %s"), read whole (raises "Cannot open file").
    void writeFile(std::string_view bytes) const;
    bool holdsFile() const;
    std::string readFile() const;

    // Deletes the scratch file, the lock and the folder; nothing else that may have appeared
    // in it.
    void remove();

private:
    std::string m_folder;
    std::string m_file;
    std::string m_failure;
    int m_folderDescriptor { -1 }; // Linux: the folder, locked
    int m_parentDescriptor { -1 }; // Linux: the temp directory, to remove the folder from
    void* m_lock { nullptr };      // Windows: the lock file, held open
};

// Removes the scratch folders that players of this user left in the temp directory (native,
// with its trailing separator) when they were killed or crashed: a folder named as players
// name theirs, a folder and no link, the user's own, whose lock no living player holds. A
// folder without a lock (made by an older player, or by one ended before it could take the
// lock) goes only when a day has passed since it last changed, so that one being made at
// this moment is never taken. Only the scratch file and the lock are deleted; a folder that
// holds anything else stays.
void sweepStaleScratchFolders(std::string_view nativeTempDirectory);

}
