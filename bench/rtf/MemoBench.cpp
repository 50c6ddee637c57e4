#include "model/ControlStack.h"
#include "model/PictureLibrary.h"
#include "model/TImage.h"
#include "core/MenuFiles.h"
#include "qt/QtRichEdit.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "rtf/RtfReader.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// A window for the picture object to stand on; nobody moves over it or types into it.
class QuietWindow : public autorun::WindowEvents {
public:
    void windowMouseMoved(int, int) override { }
    bool windowKeyTyped(char) override { return false; }
    bool windowKeyPressed(autorun::WindowKey) override { return false; }
    void windowControlFocused(autorun::ControlPeer&) override { }
    void windowClosing() override { }
};

// A stretched 800x450 picture object on a shown window.
struct ImageOnWindow {
    ImageOnWindow()
    {
        image.resize(800, 450);
        image.setStretch(true);
        autorun::QtToolkit::windowOf(*window).show();
    }
    QWidget& control() { return dynamic_cast<QWidget&>(image.peer()); }

    QuietWindow events;
    autorun::QtToolkit toolkit;
    std::unique_ptr<autorun::WindowPeer> window { toolkit.createWindow(events) };
    autorun::ControlStack stack;
    autorun::PictureLibrary pictures { toolkit };
    autorun::TImage image { autorun::ControlSite { toolkit, *window, stack, pictures } };
};

// About 1 MiB of rich text as a word processor writes it: a font and colour table, then
// paragraphs of Cyrillic and Latin words switching bold, italic, colour and size.
std::string sampleRtf(size_t target)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman\\fcharset204 Times New Roman;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}{\\*\\generator Bench;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    const std::string words[] = {
        "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 ", "menu ", "{\\b \\'ec\\'e8\\'f0} ", "{\\i install} ", "{\\cf1 red} ",
        "\\u8364? ", "{\\f1\\fs28 large} ", "setup.exe ", "{\\ul underline}\\tab ", "\\'e4\\'e8\\'f1\\'ea ",
    };
    size_t n = 0;
    while (rtf.size() < target) {
        rtf += words[n % std::size(words)];
        if (++n % 40 == 0)
            rtf += (n % 120 == 0) ? "\\par\\pard\\qc " : "\\par\n";
    }
    rtf += "}";
    return rtf;
}

void ReadRtfIntoDocument(benchmark::State& state)
{
    const std::string rtf = sampleRtf(1 << 20);
    for (auto _ : state) {
        QTextDocument document;
        autorun::readRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(ReadRtfIntoDocument)->Unit(benchmark::kMillisecond);

// The whole memo path: a 1 MiB file read from disk into a shown memo, laid out and painted.
void LoadRtfFileIntoMemo(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/readme.rtf";
    std::ofstream(path, std::ios::binary) << sampleRtf(1 << 20);
    autorun::QtRichEdit memo(nullptr);
    memo.resize(600, 400);
    memo.setScrollBars(autorun::MemoPeer::ScrollBars::Vertical);
    memo.show();
    for (auto _ : state) {
        memo.loadDocument(autorun::readNativeFileBounded(path, autorun::NoLimit, path).bytes);
        QApplication::processEvents();
        benchmark::DoNotOptimize(memo.grab());
    }
}
BENCHMARK(LoadRtfFileIntoMemo)->Unit(benchmark::kMillisecond);

QByteArray fullHdJpeg()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// A 1920x1080 JPEG decoded into a picture and drawn scaled into an 800x450 image control.
void LoadJpegIntoImage(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/background.jpg";
    const QByteArray jpeg = fullHdJpeg();
    std::ofstream(path, std::ios::binary).write(jpeg.constData(), jpeg.size());
    ImageOnWindow shown;
    for (auto _ : state) {
        shown.image.loadFromFile(path);
        benchmark::DoNotOptimize(shown.control().grab());
    }
}
BENCHMARK(LoadJpegIntoImage)->Unit(benchmark::kMillisecond);

// Repainting once loaded: the scaled copy is kept, so a repaint only copies pixels.
void RepaintLoadedJpeg(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/background.jpg";
    const QByteArray jpeg = fullHdJpeg();
    std::ofstream(path, std::ios::binary).write(jpeg.constData(), jpeg.size());
    ImageOnWindow shown;
    shown.image.loadFromFile(path);
    shown.control().grab();
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.control().grab());
}
BENCHMARK(RepaintLoadedJpeg)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
