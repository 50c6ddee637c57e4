#include "pictures/MetafileDecoder.h"

#include "pictures/IsolatedDecode.h"
#include "pictures/MetafileSize.h"
#include "pictures/MetafileText.h"
#include "pictures/formats/DecodeBudget.h"
#include "pictures/formats/MetafileRecords.h"

#include "package/OwnExecutable.h"
#include "platform/LazyLibraries.h"
#include "platform/MetafileFonts.h"
#include "platform/SharedLibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace autorun {

namespace {

// libwmf (with libwmflite) and libemf2svg, each opened by the first metafile of its kind
// (see LazyLibraries.h).
struct WmfCalls {
    decltype(&wmf_api_create) api_create;
    decltype(&wmf_api_destroy) api_destroy;
    decltype(&wmf_svg_function) svg_function;
    decltype(&wmf_mem_open) mem_open;
    decltype(&wmf_mem_close) mem_close;
    decltype(&wmf_scan) scan;
    decltype(&wmf_stream_create) stream_create;
    decltype(&wmf_stream_destroy) stream_destroy;
    decltype(&wmf_display_size) display_size;
    decltype(&wmf_play) play;
    std::string error;
};

const WmfCalls& wmfLibrary()
{
    static const WmfCalls loaded = [] {
        // libwmf needs libwmflite and maps it by itself; the reading calls live there.
        static platform::SharedLibrary wmf(platform::WmfLibrary);
        WmfCalls c {};
        wmf.bind(c.api_create, "wmf_api_create");
        wmf.bind(c.api_destroy, "wmf_api_destroy");
        wmf.bind(c.svg_function, "wmf_svg_function");
        wmf.bind(c.mem_open, "wmf_mem_open");
        wmf.bind(c.mem_close, "wmf_mem_close");
        wmf.bind(c.scan, "wmf_scan");
        wmf.bind(c.stream_create, "wmf_stream_create");
        wmf.bind(c.stream_destroy, "wmf_stream_destroy");
        wmf.bind(c.display_size, "wmf_display_size");
        wmf.bind(c.play, "wmf_play");
        c.error = wmf.error();
        return c;
    }();
    return loaded;
}

struct EmfCalls {
    decltype(&emf2svg) convert;
    std::string error;
};

const EmfCalls& emfLibrary()
{
    static const EmfCalls loaded = [] {
        static platform::SharedLibrary emf(platform::Emf2SvgLibrary);
        EmfCalls c {};
        emf.bind(c.convert, "emf2svg");
        c.error = emf.error();
        return c;
    }();
    return loaded;
}

const std::string& svgPluginProblem()
{
    static const std::string problem = QImageReader::supportedImageFormats().contains("svg")
        ? std::string()
        : std::string("Qt's SVG image plugin (imageformats/libqsvg.so) is not installed");
    return problem;
}

constexpr int maximumSide = decodeBudget::maximumMetafileSide;

// The fonts a medium's bundle carries beside the player, when it has them. The player's
// own file, not the process's: a medium without execute bits starts the player through
// the dynamic loader.
const QByteArray& bundledFontFolder()
{
    static const QByteArray folder = [] {
        const std::string player = ownExecutablePath();
        const size_t slash = player.rfind('/');
        if (slash == std::string::npos)
            return QByteArray();
        const QByteArray path = QByteArray::fromStdString(player.substr(0, slash + 1))
            + QByteArray(platform::WmfBundledFontFolder.data(), static_cast<qsizetype>(platform::WmfBundledFontFolder.size()));
        return QDir(QFile::decodeName(path)).exists() ? path : QByteArray();
    }();
    return folder;
}

QByteArray wmfToSvg(const QByteArray& data)
{
    const WmfCalls& wmf = wmfLibrary();
    wmfAPI_Options options {};
    options.function = wmf.svg_function;
    unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    // libwmf searches these before the folder it was built with.
    QByteArray fontFolder = bundledFontFolder();
    char* fontFolders[] = { fontFolder.data(), nullptr };
    if (!fontFolder.isEmpty()) {
        options.fontdirs = fontFolders;
        flags |= WMF_OPT_FONTDIRS;
    }
    wmfAPI* api = nullptr;
    if (wmf.api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf.api_destroy(api);
        return {};
    }
    QByteArray svg;
    QByteArray input = data; // libwmf takes a non-const buffer
    wmfD_Rect bounds {};
    if (wmf.mem_open(api, reinterpret_cast<unsigned char*>(input.data()), static_cast<long>(input.size())) == wmf_E_None
        && wmf.scan(api, 0, &bounds) == wmf_E_None) {
        // Text whose letters libwmf's fonts lack measures no width: a picture of such text
        // alone would have an empty box, which the SVG device refuses.
        bounds.BR.x = std::max(bounds.BR.x, bounds.TL.x + 1);
        bounds.BR.y = std::max(bounds.BR.y, bounds.TL.y + 1);
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf.stream_create(api, nullptr);
        device->Description = const_cast<char*>("picture");
        device->bbox = bounds;
        unsigned int width = 0;
        unsigned int height = 0;
        wmf.display_size(api, &width, &height, 96, 96);
        device->width = width;
        device->height = height;
        const bool played = wmf.play(api, 0, &bounds) == wmf_E_None;
        char* text = nullptr;
        unsigned long length = 0;
        // The stream's memory belongs to the API and goes with it.
        wmf.stream_destroy(api, device->out, &text, &length);
        if (played && text)
            svg = QByteArray(text, static_cast<qsizetype>(length));
        wmf.mem_close(api);
    }
    wmf.api_destroy(api);
    return svg;
}

QByteArray emfToSvg(const QByteArray& data)
{
    generatorOptions options {};
    // Without a namespace prefix the converter allocates none (it leaks the one it makes).
    options.nameSpace = nullptr;
    options.svgDelimiter = true;
    options.emfplus = true;
    QByteArray input = data;
    char* text = nullptr;
    size_t length = 0;
    const int converted = emfLibrary().convert(input.data(), static_cast<size_t>(input.size()), &text, &length, &options);
    QByteArray svg;
    if (converted && text)
        svg = QByteArray(text, static_cast<qsizetype>(length));
    std::free(text);
    return svg;
}

}

const std::string& wmfDecoderProblem()
{
    const std::string& problem = wmfLibrary().error;
    return problem.empty() ? svgPluginProblem() : problem;
}

const std::string& emfDecoderProblem()
{
    const std::string& problem = emfLibrary().error;
    return problem.empty() ? svgPluginProblem() : problem;
}

QImage renderSvg(const QByteArray& svg, QSize size)
{
    if (svg.isEmpty())
        return {};
    // Through Qt's SVG image plugin rather than QSvgRenderer itself: Qt loads the plugin, and
    // QtSvg with it, when the first metafile is drawn, so the player does not link QtSvg.
    // The plugin draws on a transparent ARGB32 premultiplied image of the default size.
    QBuffer buffer;
    buffer.setData(svg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    reader.setAutoDetectImageFormat(false);
    if (size.isEmpty())
        size = reader.size();
    else
        reader.setScaledSize(size);
    if (size.isEmpty() || size.width() > maximumSide || size.height() > maximumSide)
        return {};
    return reader.read();
}

QImage decodeWmf(const QByteArray& data)
{
    if (!isWellFormedWmf(std::string_view(data.constData(), static_cast<size_t>(data.size()))) || !wmfDecoderProblem().empty())
        return {};
    return drawIsolatedWithinAllowance([&data] { return renderSvg(svgWithEscapedText(wmfToSvg(wmfWithUtf8Text(data))), placeableWmfSize(data)); });
}

QImage decodeEmf(const QByteArray& data)
{
    if (!isWellFormedEmf(std::string_view(data.constData(), static_cast<size_t>(data.size()))) || !emfDecoderProblem().empty())
        return {};
    return drawIsolatedWithinAllowance([&data] { return renderSvg(emfToSvg(data), emfFrameSize(data)); });
}

}
