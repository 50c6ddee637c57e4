#pragma once

#include "app/PlayerOptions.h"
#include "app/PreviewMenus.h"
#include "model/PlayerEnvironment.h"

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFileSystemWatcher;

namespace autorun {

class QtToolkit;
class ScriptTrace;
class TForm1;
class TForm2;

// A player without a package, run from its command line: the preview of menu files in place
// of a package, the trace, and the restart of a watched preview. Messages go to `out`.
//
// A preview plays as a packed player would: the folder is the program folder (and the current
// directory), `load_menu` unpacks the previewed menu of that name, and start-up begins at
// menu1. With --watch a changed menu file (or a changed file that the folder held at the
// last start, or one that the menus name in any folder below) ends the window and starts a
// new one at menu1 with fresh variables, as a new start of the disc would; what the running
// menu writes (a new file, a copy or save over an old one) and the trace's own file do not
// count, so a script that writes into its folder does not restart itself. At every start
// autorun-pack's checks, when it stands beside the player, say which warnings are new.
class PlayerSession : public QObject {
    Q_OBJECT
public:
    // The windows are made through `toolkit`, which outlives the session.
    PlayerSession(QtToolkit& toolkit, PlayerOptions options, PlayerEnvironment environment, std::ostream& out);
    ~PlayerSession() override;

    // Reads the menus and shows the window. Raises autorun::Exception, naming the folder or
    // file, when the menus cannot be read or lack menu1.
    void start();

    // The window being shown; null before start().
    TForm1* window() { return m_form.get(); }

    // Looks at the watched files now and starts the menus again if one changed; the watch
    // calls it once the folder has been quiet for a moment. While a script runs (it waits in
    // a box, say) the window cannot go: the look is made again later.
    void checkWatchedFiles();

private:
    struct FileState {
        bool exists { false };
        std::uintmax_t size { 0 };
        std::filesystem::file_time_type time {};
        bool operator==(const FileState&) const = default;
    };
    using Snapshot = std::map<std::string, FileState>;

    void makePathsAbsolute();
    PlayerEnvironment previewEnvironment();
    void unpackPreviewMenu(std::string_view menuName);
    void createWindow();
    void collectWatchedFiles();
    void reportLeftOut();
    void checkAgain();
    void renewWatches();
    Snapshot takeSnapshot() const;
    bool filesChanged() const;
    void absorbOwnWrites();

    QtToolkit& m_toolkit;
    PlayerOptions m_options;
    PlayerEnvironment m_environment;
    std::ostream& m_out;
    PreviewMenus m_menus;
    std::unique_ptr<ScriptTrace> m_trace;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<TForm2> m_form2;
    QFileSystemWatcher* m_watcher { nullptr };
    QTimer m_settle;
    QTimer m_poll;
    std::vector<std::string> m_watchedFiles;
    std::vector<std::string> m_watchedFolders;
    Snapshot m_snapshot;
    class OwnWrites;
    std::unique_ptr<OwnWrites> m_ownWrites;
    std::optional<std::filesystem::file_time_type> m_lastOwnWrite; // when a script line last wrote files
    std::vector<std::string> m_warnings; // autorun-pack --check's at the last start
    bool m_checked { false };
};

}
