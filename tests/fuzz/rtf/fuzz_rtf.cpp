// The RTF reader on any bytes, as a memo loads a text file of a damaged menu; then the
// document is written back as RTF and that is read again, as a memo saved and reloaded.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// QTextDocument lays out text with fonts, which need a GUI application; the offscreen
// platform needs no display. The application lives until the process ends and is never
// destroyed: by then Qt's own globals are gone.
void ensureApplication()
{
    if (QGuiApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = { name, nullptr };
    static const QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    autorun::isRtf(bytes);

    QTextDocument document;
    autorun::readRtf(bytes, document);
    const std::string written = autorun::writeRtf(document);
    if (!autorun::isRtf(written)) {
        std::fprintf(stderr, "rtf invariant broken: the writer's text is no rich text\n");
        std::abort();
    }
    QTextDocument reloaded;
    autorun::readRtf(written, reloaded);
    return 0;
}
