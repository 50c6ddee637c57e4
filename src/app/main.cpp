#include "app/DisplayCheck.h"
#include "app/LoaderStart.h"
#include "app/PlayerOptions.h"
#include "app/PlayerSession.h"
#include "app/TForm2.h"
#include "core/CodePages.h"
#include "core/Exception.h"
#include "model/TForm1.h"
#include "package/ContainerLength.h"
#include "package/OwnExecutable.h"
#include "platform/ProgramEnd.h"
#include "qt/QtEnvironment.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"

#include <QApplication>

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace {

// Qt paints overlapping sibling controls recursively, one stack frame per painted sibling, so
// a menu of some tens of thousands of objects overflows the usual 8 MiB main stack at its
// first paint. The main thread's stack grows up to the soft limit in force when it grows, and
// the kernel keeps at least 128 MiB free below it, so raising the limit here is enough.
void allowDeepPainting()
{
#ifdef __linux__
    constexpr rlim_t wanted = 112u * 1024 * 1024;
    rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
#endif
}

// The player as it always was: menu1 of the package, no command line.
int playPackage(QApplication& application, autorun::QtToolkit& toolkit, autorun::PlayerEnvironment environment)
{
    autorun::TForm1 form1(toolkit, std::move(environment));
    form1.FormCreate();
    autorun::QtWindow& window = autorun::QtToolkit::windowOf(form1.window());
    autorun::TForm2 form2(&window);
    window.show();
    return application.exec();
}

// What Qt left of the command line after taking its own options, as the bytes given: a
// folder whose name is no UTF-8 (Windows-1251 bytes) stays the folder it names.
std::vector<std::string> commandLine(int argc, char* argv[])
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool asksForHelp(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

// The program itself: every object it makes is gone when this returns.
int run(int& argc, char* argv[])
{
    // Help needs no display: answered before the GUI starts.
    if (asksForHelp(argc, argv)) {
        const QCoreApplication core(argc, argv);
        std::string own = autorun::ownExecutablePath();
        if (own.empty())
            own = QCoreApplication::applicationFilePath().toStdString();
        if (!autorun::carriesMenuPackage(own)) {
            std::cout << autorun::playerUsage();
            return 0;
        }
    }
    const autorun::DisplayChoice display = autorun::chooseDisplay();
    if (!display.problem.empty()) {
        std::cerr << "autorun-player: " << display.problem << std::endl;
        return 1;
    }
    // Qt takes "-platform NAME" off the command line it is given.
    std::vector<char*> arguments(argv, argv + argc);
    std::string platformOption = "-platform";
    std::string platform = display.platform;
    if (!platform.empty())
        arguments.insert(arguments.begin() + 1, { platformOption.data(), platform.data() });
    arguments.push_back(nullptr);
    int argumentCount = static_cast<int>(arguments.size()) - 1;
    autorun::findPluginsBesidePlayer();
    QApplication application(argumentCount, arguments.data());
    autorun::QtToolkit toolkit;
    autorun::PlayerEnvironment environment = autorun::processEnvironment(toolkit);
    // The medium's launcher hands a packed player whatever it was started with.
    if (autorun::carriesMenuPackage(environment.executablePath))
        return playPackage(application, toolkit, std::move(environment));

    autorun::PlayerOptions options;
    try {
        options = autorun::parsePlayerOptions(commandLine(argc, argv));
    } catch (const autorun::Exception& error) {
        std::cerr << "autorun-player: " << error.message() << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << autorun::playerUsage();
        return 0;
    }
    autorun::setMenuCodePage(*autorun::ansiCodePage(options.codePage));
    if (!options.preview() && !options.trace && !options.watch)
        return playPackage(application, toolkit, std::move(environment));

    autorun::PlayerSession session(toolkit, std::move(options), std::move(environment), std::cerr);
    try {
        session.start();
    } catch (const autorun::Exception& error) {
        std::cerr << "autorun-player: " << error.message() << std::endl;
        return 2;
    }
    return application.exec();
}

}

int main(int argc, char* argv[])
{
    allowDeepPainting();
    return autorun::platform::endOfProcess(run(argc, argv));
}
