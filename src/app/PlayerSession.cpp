#include "app/PlayerSession.h"

#include "app/ScriptTrace.h"
#include "app/TForm2.h"
#include "core/Exception.h"
#include "ini/TVirtualIniFile.h"
#include "model/TForm1.h"
#include "package/NativeFile.h"
#include "package/ScratchFile.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "core/Replace.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "script/ScriptEngine.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QFileSystemWatcher>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>

#include <sys/stat.h>

namespace autorun {

namespace {

// Editors write a file in several steps (truncate, write, rename): the restart waits until
// the folder has been quiet this long.
constexpr int settleMilliseconds = 300;
// Paths that Qt's watcher cannot name (bytes that are no UTF-8) are looked at this often.
constexpr int pollMilliseconds = 1000;
// The most files the watch looks at: a folder of a whole disc's media stays cheap to compare.
constexpr size_t mostWatchedFiles = 4000;

// The file of a standard stream, when it is one: a trace redirected into the folder is the
// player's own writing and never restarts it.
std::optional<std::pair<dev_t, ino_t>> fileOfStream(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return std::pair { status.st_dev, status.st_ino };
}

bool isStreamFile(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    for (int descriptor : { 1, 2 }) {
        if (fileOfStream(descriptor) == std::pair { status.st_dev, status.st_ino })
            return true;
    }
    return false;
}

// The relative paths a menu text names: each key's value and each quoted argument, in any
// folder below `folder`, that is an existing file.
void addNamedFiles(const std::string& text, const std::string& folder, std::set<std::string>& files)
{
    const auto consider = [&](std::string_view candidate) {
        candidate = trimControl(candidate);
        if (candidate.empty() || candidate.size() > 1024 || files.size() >= mostWatchedFiles)
            return;
        const std::string path = folder + "/" + toNativePath(candidate);
        if (isExistingFile(path))
            files.insert(nativePathOf(std::filesystem::path(filesystemPath(path)).lexically_normal()));
    };
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view value = line.substr(equals + 1);
        consider(value);
        for (size_t quote = value.find('"'); quote != std::string_view::npos;) {
            const size_t close = value.find('"', quote + 1);
            if (close == std::string_view::npos)
                break;
            consider(value.substr(quote + 1, close - quote - 1));
            quote = value.find('"', close + 1);
        }
    }
}

// The script lines that write files: what they change is the menu's own doing.
bool writesFiles(std::string_view line)
{
    for (std::string_view command : { "copy_file(\"", "cut_file(\"", "rename_file(\"", "delete_file(\"" }) {
        if (startsWith(line, command))
            return true;
    }
    return line.ends_with(".save") || line.find(".save\"") != std::string_view::npos;
}

}

// Passes the engine's lines on to the trace and notes each line that writes files.
class PlayerSession::OwnWrites final : public ScriptObserver {
public:
    OwnWrites(ScriptObserver* trace, std::function<void()> wrote) : m_trace(trace), m_wrote(std::move(wrote)) { }

    void lineRead(std::string_view section, size_t number, std::string_view line, LineRun run) noexcept override
    {
        if (m_trace)
            m_trace->lineRead(section, number, line, run);
    }
    void lineExpanded(std::string_view line) noexcept override
    {
        if (m_trace)
            m_trace->lineExpanded(line);
        if (writesFiles(line)) {
            try {
                m_wrote();
            } catch (...) {
            }
        }
    }
    void lineFailed(std::string_view section, size_t number) noexcept override
    {
        if (m_trace)
            m_trace->lineFailed(section, number);
    }
    void conditionTested(bool result) noexcept override
    {
        if (m_trace)
            m_trace->conditionTested(result);
    }

private:
    ScriptObserver* m_trace;
    std::function<void()> m_wrote;
};

namespace {

// Whether Qt names the path as the bytes it is.
bool qtCanName(const std::string& path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

}

PlayerSession::PlayerSession(QtToolkit& toolkit, PlayerOptions options, PlayerEnvironment environment, std::ostream& out)
    : m_toolkit(toolkit), m_options(std::move(options)), m_environment(std::move(environment)), m_out(out)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, [this] { checkWatchedFiles(); });
    m_poll.setInterval(pollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (!m_settle.isActive())
            checkWatchedFiles();
    });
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
        reportLeftOut();
        checkAgain();
    }
    // A preview names where each error came from; --trace adds every line.
    if (m_options.trace || m_options.preview()) {
        m_trace = std::make_unique<ScriptTrace>(m_out, [this] { return m_form ? m_form->menuName() : std::string(); },
            m_options.trace ? TraceLines::All : TraceLines::ErrorsOnly);
        m_trace->filter(m_options.traceFilter, [this](std::string_view section) {
            return m_form ? m_form->MenuIni().ReadString(section, "name", "") : std::string();
        });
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
    writeScratchFile(m_environment, menu ? std::string_view(menu->text) : std::string_view());
}

// The checks of autorun-pack, when it stands beside the player, over the menus as they are
// now: the warnings that are new since the last start, and those that went.
void PlayerSession::checkAgain()
{
    const QString packer = QCoreApplication::applicationDirPath() + "/autorun-pack";
    if (!m_options.watch || !QFile::exists(packer))
        return;
    QStringList arguments { "--check" };
    QString folder;
    if (!m_options.menuDirectory.empty()) {
        folder = QFile::decodeName(QByteArray::fromStdString(m_options.menuDirectory));
        for (const std::string& file : m_menus.files) {
            if (!qtCanName(file))
                return;
            arguments << QFile::decodeName(QByteArray::fromStdString(file));
        }
    } else {
        for (const std::string& argument : m_options.menuArguments)
            arguments << QFile::decodeName(QByteArray::fromStdString(argument));
    }
    QProcess check;
    if (!folder.isEmpty())
        check.setWorkingDirectory(folder);
    check.start(packer, arguments);
    constexpr int mostMilliseconds = 20000;
    if (!check.waitForFinished(mostMilliseconds)) {
        check.kill();
        check.waitForFinished();
        return;
    }
    std::vector<std::string> warnings;
    const QByteArray err = check.readAllStandardError();
    const std::string prefix = folder.isEmpty() ? std::string() : m_options.menuDirectory + "/";
    for (const QByteArray& line : err.split('\n')) {
        std::string text = line.toStdString();
        if (text.find(": warning: ") == std::string::npos)
            continue;
        if (!prefix.empty() && text.starts_with(prefix))
            text.erase(0, prefix.size());
        warnings.push_back(std::move(text));
    }
    for (const std::string& warning : warnings) {
        if (std::find(m_warnings.begin(), m_warnings.end(), warning) == m_warnings.end())
            m_out << (m_checked ? "autorun-player: new: " : "autorun-player: ") << warning << std::endl;
    }
    for (const std::string& warning : m_warnings) {
        if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
            m_out << "autorun-player: fixed: " << warning << std::endl;
    }
    if (m_checked && warnings.empty() && !m_warnings.empty())
        m_out << "autorun-player: the menus draw no warning now" << std::endl;
    m_warnings = std::move(warnings);
    m_checked = true;
}

void PlayerSession::reportLeftOut()
{
    for (const std::string& note : m_menus.leftOut)
        m_out << "autorun-player: " << note << std::endl;
}

void PlayerSession::createWindow()
{
    // Between the old window and the new one no window is shown: a start script that waits
    // (a copy, a box) would let the application end there, as after its last window.
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const auto restoreQuit = qScopeGuard([quitOnLastWindow] { QApplication::setQuitOnLastWindowClosed(quitOnLastWindow); });
    m_form2.reset();
    m_form.reset();
    std::error_code error;
    std::filesystem::current_path(filesystemPath(m_environment.currentDirectory), error);
    if (error)
        raise("%s: the folder cannot be entered: %s", { m_environment.currentDirectory, error.message() });
    m_form = std::make_unique<TForm1>(m_toolkit, m_environment);
    if (m_watcher) {
        m_ownWrites = std::make_unique<OwnWrites>(m_trace.get(), [this] {
            m_lastOwnWrite = std::filesystem::file_time_type::clock::now();
        });
        m_form->engine().setObserver(m_ownWrites.get());
    } else if (m_trace) {
        m_form->engine().setObserver(m_trace.get());
    }
    if (m_trace) {
        m_form->setErrorListener(
            [this](std::string_view text, std::string_view section) { m_trace->errorReported(text, section); });
    }
    collectWatchedFiles();
    m_form->FormCreate();
    // What the start scripts wrote (a copy into the folder) is the menu's own doing.
    if (m_watcher) {
        m_snapshot = takeSnapshot();
        m_lastOwnWrite.reset();
    }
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
            if (entry.is_regular_file(typeError) && files.size() < mostWatchedFiles)
                files.insert(nativePathOf(entry.path()));
        }
    }
    // The pictures, memos, sounds and menu files the menus name, in any folder below.
    const std::string root = m_environment.currentDirectory.empty() ? std::string(".") : m_environment.currentDirectory;
    for (const MenuFile& menu : m_menus.menus)
        addNamedFiles(menu.text, root, files);
    std::erase_if(files, isStreamFile);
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
    bool unnamed = false;
    for (const std::vector<std::string>* list : { &m_watchedFiles, &m_watchedFolders }) {
        for (const std::string& path : *list) {
            if (!qtCanName(path)) {
                unnamed = true;
                continue;
            }
            paths << QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
        }
    }
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
    if (unnamed && !m_poll.isActive())
        m_poll.start();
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

// A file that a script line of the menu wrote (a copy, a saved memo) changed at or after
// that line: the change is the menu's, and the snapshot takes it in.
void PlayerSession::absorbOwnWrites()
{
    if (!m_lastOwnWrite)
        return;
    // The kernel stamps files with a clock a tick coarser than this one.
    const auto since = *m_lastOwnWrite - std::chrono::milliseconds(50);
    for (const auto& [path, state] : takeSnapshot()) {
        const bool menuFile = std::find(m_menus.files.begin(), m_menus.files.end(), path) != m_menus.files.end();
        if (!menuFile && state != m_snapshot[path] && (!state.exists || state.time >= since))
            m_snapshot[path] = state;
    }
    m_lastOwnWrite.reset();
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
    absorbOwnWrites();
    if (!filesChanged()) {
        renewWatches();
        return;
    }
    try {
        m_menus = readPreviewMenus(m_options);
        reportLeftOut();
        checkAgain();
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
