#include "app/LoaderStart.h"
#include "app/PlayerEnvironment.h"
#include "app/TForm1.h"
#include "app/TForm2.h"

#include <QApplication>

#include <algorithm>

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

}

int main(int argc, char* argv[])
{
    allowDeepPainting();
    autorun::findPluginsBesidePlayer();
    QApplication application(argc, argv);
    autorun::TForm1 form1(autorun::PlayerEnvironment::fromProcess());
    form1.FormCreate();
    autorun::TForm2 form2(&form1);
    form1.show();
    return application.exec();
}
