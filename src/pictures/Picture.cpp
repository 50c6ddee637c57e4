#include "pictures/Picture.h"

#include "core/BoundedRead.h"
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/NativePath.h"
#include "pictures/BitmapRepair.h"
#include "pictures/IsolatedDecode.h"
#include "pictures/MetafileDecoder.h"
#include "pictures/PcxDecoder.h"
#include "pictures/formats/DecodeBudget.h"
#include "pictures/formats/HeaderLimits.h"
#include "pictures/formats/IconEntry.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMovie>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace autorun {

namespace {

enum class Decoder { Qt, Pcx, Wmf, Emf };

// The decoder of each format here, and the name of Qt's reader for it.
struct FormatInfo {
    PictureFormat format;
    Decoder decoder;
    const char* qtFormat;
};

constexpr std::array decoders {
    FormatInfo { PictureFormat::Bitmap, Decoder::Qt, "bmp" },
    FormatInfo { PictureFormat::Icon, Decoder::Qt, "ico" },
    FormatInfo { PictureFormat::Wmf, Decoder::Wmf, nullptr },
    FormatInfo { PictureFormat::Emf, Decoder::Emf, nullptr },
    FormatInfo { PictureFormat::Jpeg, Decoder::Qt, "jpeg" },
    FormatInfo { PictureFormat::Gif, Decoder::Qt, "gif" },
    FormatInfo { PictureFormat::Png, Decoder::Qt, "png" },
    FormatInfo { PictureFormat::Mng, Decoder::Qt, "mng" },
    FormatInfo { PictureFormat::Pcx, Decoder::Pcx, nullptr },
};

const FormatInfo& decoderOf(PictureFormat format)
{
    for (const FormatInfo& info : decoders) {
        if (info.format == format)
            return info;
    }
    return decoders.front();
}

bool fileExists(std::string_view menuPath)
{
    return isExistingFile(toNativePath(menuPath));
}

// The formats read again from their file when saved: those that hold the most bytes and
// whose bytes nothing else keeps.
bool isReadAgainToSave(PictureFormat format) { return format == PictureFormat::Png || format == PictureFormat::Jpeg; }

// The formats whose file's bytes the picture keeps; bitmaps and PCX pictures are saved from
// their image.
bool keepsFileBytes(PictureFormat format)
{
    return !isReadAgainToSave(format) && format != PictureFormat::Bitmap && format != PictureFormat::Pcx;
}

std::optional<PictureSource> sourceOf(const std::string& nativePath)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(filesystemPath(nativePath), error);
    if (error)
        return std::nullopt;
    PictureSource source { nativePathOf(path), std::filesystem::file_size(path, error), {} };
    if (error)
        return std::nullopt;
    source.modified = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return source;
}

// The file's bytes, once more, when it is still the file that was read.
std::optional<std::string> readAgain(const PictureSource& source)
{
    const std::optional<PictureSource> now = sourceOf(source.nativePath);
    if (!now || now->size != source.size || now->modified != source.modified)
        return std::nullopt;
    try {
        BoundedFile file = readNativeFileBounded(source.nativePath, decodeBudget::maximumFileBytes, source.nativePath);
        if (file.tooLarge || file.bytes.size() != source.size)
            return std::nullopt;
        return std::move(file.bytes);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// A picture file's bytes as read, with the file as it was before they were read. A file
// past the budget's size is damaged as far as its format goes.
struct ReadFile {
    BoundedFile file;
    std::optional<PictureSource> source;

    // The bytes without a copy: for decoding while this lives.
    QByteArray bytes() const { return QByteArray::fromRawData(file.bytes.data(), static_cast<qsizetype>(file.bytes.size())); }
};

ReadFile readFile(std::string_view menuPath, const PictureFormatInfo& info)
{
    ReadFile read;
    if (isReadAgainToSave(info.format))
        read.source = sourceOf(toNativePath(menuPath));
    read.file = readFileBounded(menuPath, decodeBudget::maximumFileBytes);
    if (read.file.tooLarge)
        throw Exception(std::string(info.damagedMessage));
    return read;
}

// Qt's reader of one named format over bytes in memory: a file is read by its extension,
// never by what its content looks like.
struct FormatReader {
    FormatReader(const QByteArray& data, const char* qtFormat)
    {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(qtFormat);
        reader.setAutoDetectImageFormat(false);
    }
    QBuffer buffer;
    QImageReader reader;
};

QImage readWithQt(const QByteArray& data, const char* qtFormat)
{
    FormatReader formatReader(data, qtFormat);
    QImageReader& reader = formatReader.reader;
    // A photo shows its pixels as stored, whatever orientation its EXIF data names: menus
    // are laid out by the size their maker showed, which is that of the stored pixels.
    reader.setAutoTransform(false);
    if (std::strcmp(qtFormat, "ico") == 0 && !reader.jumpToImage(preferredIconEntry(std::string_view(data.constData(), static_cast<size_t>(data.size())))))
        return {};
    return reader.read();
}

bool hasSecondFrame(const QByteArray& data, const char* qtFormat)
{
    FormatReader formatReader(data, qtFormat);
    QImageReader& reader = formatReader.reader;
    return !reader.read().isNull() && reader.canRead() && !reader.read().isNull();
}

// libmng plays an MNG's loops itself, and a loop whose frames take no time (a TERM chunk that
// repeats them 0x7FFFFFFF times) holds it inside one read for ever. So a child process reads
// the file first as the animation will (IsolatedDecode.h): the first pass of its frames and
// the first frame of the next, where the loop turns, or as many frames as come in this
// time. A file whose reads do not come back within the decode budget is damaged; one that
// passes is read here.
constexpr std::chrono::milliseconds mngReadAheadTime { 1000 };

bool mngReadsInTime(const QByteArray& data)
{
    const QImage read = drawIsolatedWithinAllowance([&data] {
        FormatReader formatReader(data, "mng");
        QImageReader& reader = formatReader.reader;
        if (reader.read().isNull())
            return QImage();
        const auto until = std::chrono::steady_clock::now() + mngReadAheadTime;
        while (std::chrono::steady_clock::now() < until) {
            if (!reader.canRead()) {
                if (reader.imageCount() > 1 && reader.jumpToImage(0))
                    reader.read();
                break;
            }
            if (reader.read().isNull())
                break;
        }
        // Only word that the reads came back is sent, not the frame.
        return QImage(1, 1, QImage::Format_ARGB32);
    });
    return !read.isNull();
}

std::shared_ptr<QMovie> movieOf(const QByteArray& data, const char* qtFormat, const QImage& firstFrame)
{
    auto movie = std::make_shared<QMovie>();
    auto* buffer = new QBuffer(movie.get());
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    movie->setDevice(buffer);
    movie->setFormat(qtFormat);
    // An MNG may leave its frame count unspecified (0); then the frames are counted.
    if (!movie->isValid() || movie->frameCount() == 1 || (movie->frameCount() == 0 && !hasSecondFrame(data, qtFormat)))
        return nullptr;
    // Every frame of the animation kept as a full image of its size, unless together they
    // would pass the budget (or their number is not told): then each frame is decoded as it
    // comes.
    const uint64_t frameBytes = static_cast<uint64_t>(firstFrame.sizeInBytes());
    const bool cached = movie->frameCount() > 0
        && frameBytes * static_cast<uint64_t>(movie->frameCount()) <= decodeBudget::maximumFrameCacheBytes;
    movie->setCacheMode(cached ? QMovie::CacheAll : QMovie::CacheNone);
    return movie;
}

// Why the decoder's library cannot be loaded; empty for the readers built in and when it loads.
const std::string& decoderProblem(Decoder decoder)
{
    static const std::string none;
    switch (decoder) {
    case Decoder::Qt:
    case Decoder::Pcx:
        return none;
    case Decoder::Wmf:
        return wmfDecoderProblem();
    case Decoder::Emf:
        return emfDecoderProblem();
    }
    return none;
}

// Qt reads a PNG with an alpha channel as ARGB32 even when every pixel is opaque, as most
// backgrounds are; such an image is made RGB32 where it lies, which draws the same and which
// the painter takes as it is, where the ARGB32 one would be drawn from a converted copy.
void dropOpaqueAlpha(QImage& image)
{
    if (image.format() != QImage::Format_ARGB32)
        return;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return;
        }
    }
    image.convertTo(QImage::Format_RGB32);
}

// `read` may borrow its bytes: what is kept past the decoding is copied.
Picture decode(const QByteArray& read, const PictureFormatInfo& info)
{
    const FormatInfo& decoder = decoderOf(info.format);
    // A machine without the decoder's library cannot tell whether the file is damaged; the
    // error says what it lacks.
    if (const std::string& problem = decoderProblem(decoder.decoder); !problem.empty())
        raise("%s. %s", { info.damagedMessage, problem });
    if (!headersWithinBudget(info.format, std::string_view(read.constData(), static_cast<size_t>(read.size()))))
        throw Exception(std::string(info.damagedMessage));
    Picture picture;
    picture.format = info.format;
    if (keepsFileBytes(info.format))
        picture.data = QByteArray(read.constData(), read.size());
    // An animation plays from the bytes it keeps.
    const QByteArray& data = keepsFileBytes(info.format) ? picture.data : read;
    switch (decoder.decoder) {
    case Decoder::Qt:
        if (info.format == PictureFormat::Mng && !mngReadsInTime(data))
            throw Exception(std::string(info.damagedMessage));
        picture.image = readWithQt(info.format == PictureFormat::Bitmap ? completedBitmap(data) : data, decoder.qtFormat);
        if (info.format == PictureFormat::Png)
            dropOpaqueAlpha(picture.image);
        if (!picture.image.isNull() && (info.format == PictureFormat::Gif || info.format == PictureFormat::Mng))
            picture.movie = movieOf(data, decoder.qtFormat, picture.image);
        break;
    case Decoder::Pcx:
        picture.image = decodePcx(data);
        break;
    case Decoder::Wmf:
        picture.image = decodeWmf(data);
        break;
    case Decoder::Emf:
        picture.image = decodeEmf(data);
        break;
    }
    // Whatever the headers said, a picture that came out past the budget is not kept.
    if (picture.image.isNull() || !decodeBudget::fits(static_cast<uint64_t>(picture.image.width()), static_cast<uint64_t>(picture.image.height())))
        throw Exception(std::string(info.damagedMessage));
    return picture;
}

}

PictureTransparency Picture::transparency() const
{
    return pictureFormatInfo(format).transparency;
}

Picture loadPicture(std::string_view menuPath)
{
    const PictureFormatInfo& info = pictureFormatOfPath(menuPath);
    const ReadFile read = readFile(menuPath, info);
    Picture picture = decode(read.bytes(), info);
    picture.source = read.source;
    return picture;
}

std::optional<Picture> loadPictureIfExists(std::string_view menuPath)
{
    if (!fileExists(menuPath))
        return std::nullopt;
    return loadPicture(menuPath);
}

std::optional<QImage> loadGlyph(std::string_view menuPath)
{
    if (!fileExists(menuPath))
        return std::nullopt;
    const PictureFormatInfo* info = glyphFormatOfPath(menuPath);
    if (!info)
        return QImage();
    const ReadFile read = readFile(menuPath, *info);
    return decode(read.bytes(), *info).image;
}

std::string pictureFileBytes(const Picture& picture)
{
    // Formats without an encoder of their own here are written as the bytes they were read
    // from, which is what they hold; PCX pictures live as bitmaps once decoded.
    if (keepsFileBytes(picture.format) || !picture.data.isEmpty())
        return { picture.data.constData(), static_cast<size_t>(picture.data.size()) };
    if (picture.source) {
        if (std::optional<std::string> bytes = readAgain(*picture.source))
            return *std::move(bytes);
    }
    const char* encoder = picture.format == PictureFormat::Png ? "PNG" : picture.format == PictureFormat::Jpeg ? "JPEG" : "BMP";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.image.save(&buffer, encoder);
    return { bytes.constData(), static_cast<size_t>(bytes.size()) };
}

}
