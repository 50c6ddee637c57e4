#include "app/PlayerSession.h"

#include "app/ScriptTrace.h"
#include "app/TForm2.h"
#include "core/Exception.h"
#include "model/TForm1.h"
#include "package/NativeFile.h"
#include "package/ScratchFile.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "script/ScriptEngine.h"

#include <QFileSystemWatcher>
#include <QStringList>

#include <ostream>
#include <set>

namespace autorun {

namespace {

// Editors write a file in several steps (truncate, write, rename): the restart waits until
// the folder has been quiet this long.
constexpr int settleMilliseconds = 300;

}

PlayerSession::PlayerSession(QtToolkit& toolkit, PlayerOptions options, PlayerEnvironment environment, std::ostream& out)
    : m_toolkit(toolkit), m_options(std::move(options)), m_environment(std::move(environment)), m_out(out)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, [this] { checkWatchedFiles(); });
}

PlayerSession::~PlayerSession()
{
    m_form2.reset();
    m_form.reset();
}

void PlayerSession::start()
{
    if (m_options.watch && !m_options.preview())
        raise("--watch needs a folder or menu files to watch; see --help");
    if (m_options.preview()) {
        makePathsAbsolute();
        m_menus = readPreviewMenus(m_options);
        m_environment = previewEnvironment();
    }
    // A preview names where each error came from; --trace adds every line.
    if (m_options.trace || m_options.preview()) {
        m_trace = std::make_unique<ScriptTrace>(m_out, [this] { return m_form ? m_form->menuName() : std::string(); },
            m_options.trace ? TraceLines::All : TraceLines::ErrorsOnly);
    }
    if (m_options.watch) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    }
    createWindow();
}

// Scripts move the current directory (opening a file enters its folder): the menus are read
// again, and the window starts again, from where the command line meant.
void PlayerSession::makePathsAbsolute()
{
    const auto absolute = [](const std::string& path) {
        std::filesystem::path full = std::filesystem::absolute(filesystemPath(path)).lexically_normal();
        if (!full.has_filename())
            full = full.parent_path(); // "disc/" is "disc"
        return nativePathOf(full);
    };
    if (!m_options.menuDirectory.empty())
        m_options.menuDirectory = absolute(m_options.menuDirectory);
    for (std::string& argument : m_options.menuArguments) {
        const size_t equals = argument.find('=');
        if (equals == std::string::npos)
            argument = absolute(argument);
        else if (equals + 1 < argument.size())
            argument = argument.substr(0, equals + 1) + absolute(argument.substr(equals + 1));
    }
}

PlayerEnvironment PlayerSession::previewEnvironment()
{
    PlayerEnvironment environment = m_environment;
    // The folder is what the disc's root would be: the current directory at start-up.
    if (!m_options.menuDirectory.empty())
        environment.currentDirectory = m_options.menuDirectory;
    environment.unpackMenu = [this](TStreamDirector&, std::string_view menuName) { unpackPreviewMenu(menuName); };
    environment.hasMenu = [this](std::string_view menuName) { return m_menus.find(menuName) != nullptr; };
    return environment;
}

void PlayerSession::unpackPreviewMenu(std::string_view menuName)
{
    const MenuFile* menu = m_menus.find(menuName);
    if (!menu && m_trace) {
        m_trace->warning("no menu \"" + std::string(menuName)
            + "\" among the previewed menus: the window shows an empty menu, as a packed player does");
    }
    writePrivateFile(m_environment.scratchFile, menu ? std::string_view(menu->text) : std::string_view());
}

void PlayerSession::createWindow()
{
    m_form2.reset();
    m_form.reset();
    std::error_code error;
    std::filesystem::current_path(filesystemPath(m_environment.currentDirectory), error);
    if (error)
        raise("%s: the folder cannot be entered: %s", { m_environment.currentDirectory, error.message() });
    m_form = std::make_unique<TForm1>(m_toolkit, m_environment);
    if (m_trace) {
        m_form->engine().setObserver(m_trace.get());
        m_form->setErrorListener(
            [this](std::string_view text, std::string_view section) { m_trace->errorReported(text, section); });
    }
    collectWatchedFiles();
    m_form->FormCreate();
    QtWindow& window = QtToolkit::windowOf(m_form->window());
    m_form2 = std::make_unique<TForm2>(&window);
    window.show();
}

// The files that count are fixed at each start: what the running menu creates later never
// restarts it, even when it writes the same file again.
void PlayerSession::collectWatchedFiles()
{
    if (!m_watcher)
        return;
    std::set<std::string> files(m_menus.files.begin(), m_menus.files.end());
    std::set<std::string> folders;
    for (const std::string& file : m_menus.files)
        folders.insert(nativePathOf(std::filesystem::absolute(filesystemPath(file)).parent_path()));
    if (!m_options.menuDirectory.empty()) {
        const std::string& folder = m_options.menuDirectory;
        folders.insert(folder);
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(filesystemPath(folder), error)) {
            std::error_code typeError;
            if (entry.is_regular_file(typeError))
                files.insert(nativePathOf(entry.path()));
        }
    }
    m_watchedFiles.assign(files.begin(), files.end());
    m_watchedFolders.assign(folders.begin(), folders.end());
    m_snapshot = takeSnapshot();
    renewWatches();
}

// An editor that saves by renaming leaves the watch on the old file: watch afresh.
void PlayerSession::renewWatches()
{
    if (!m_watcher)
        return;
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    QStringList paths;
    for (const std::string& path : m_watchedFiles)
        paths << QString::fromStdString(path);
    for (const std::string& path : m_watchedFolders)
        paths << QString::fromStdString(path);
    m_watcher->addPaths(paths);
}

PlayerSession::Snapshot PlayerSession::takeSnapshot() const
{
    Snapshot snapshot;
    for (const std::string& path : m_watchedFiles) {
        FileState state;
        std::error_code error;
        const std::filesystem::path file = filesystemPath(path);
        state.exists = std::filesystem::is_regular_file(file, error);
        if (state.exists) {
            state.size = std::filesystem::file_size(file, error);
            state.time = std::filesystem::last_write_time(file, error);
        }
        snapshot[path] = state;
    }
    return snapshot;
}

bool PlayerSession::filesChanged() const
{
    if (takeSnapshot() != m_snapshot)
        return true;
    // A new menu file in the folder is a new menu of the package.
    if (!m_options.menuDirectory.empty()) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(filesystemPath(m_options.menuDirectory), error)) {
            std::error_code typeError;
            const std::string path = nativePathOf(entry.path());
            if (entry.is_regular_file(typeError) && isMenuFileName(path) && !m_snapshot.contains(path))
                return true;
        }
    }
    return false;
}

void PlayerSession::checkWatchedFiles()
{
    // A script waits in a box or copies a file: the window cannot go now.
    if (m_form && m_form->isRunning()) {
        m_settle.start();
        return;
    }
    if (!filesChanged()) {
        renewWatches();
        return;
    }
    try {
        m_menus = readPreviewMenus(m_options);
    } catch (const Exception& error) {
        m_out << "autorun-player: " << error.message() << "; the menus stay as they were" << std::endl;
        // The broken state is the new baseline: the next save is looked at afresh.
        collectWatchedFiles();
        return;
    }
    m_out << "autorun-player: a file changed: the menus start again at menu1" << std::endl;
    try {
        createWindow();
    } catch (const Exception& error) {
        m_out << "autorun-player: " << error.message() << std::endl;
    }
}

}
