#pragma once

#include "pictures/formats/PictureFormats.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QMovie;

namespace autorun {

// The file a picture was read from as it was then: its absolute path, size and time of
// change, so that its bytes can be read again to save it rather than held beside the
// decoded image.
struct PictureSource {
    std::string nativePath;
    uintmax_t size { 0 };
    std::filesystem::file_time_type modified {};
};

// One decoded picture file. `image` is the still picture (the first frame of an animation);
// `movie`, when set, plays the frames of an animated GIF or MNG. So that the picture can be
// saved in the format it holds, `data` keeps the file's bytes of the formats whose bytes are
// kept anyway (an animation plays from them) or that have no faithful encoder here (icons,
// metafiles); a PNG or JPEG keeps only its `source` and is read again when saved. Bitmaps
// are saved from their image.
struct Picture {
    QImage image;
    std::shared_ptr<QMovie> movie;
    PictureFormat format { PictureFormat::Bitmap };
    QByteArray data;
    std::optional<PictureSource> source;

    bool isAnimated() const { return movie != nullptr; }
    PictureTransparency transparency() const;
};

// The picture loader: the decoder follows the extension, its letter case ignored.
// Raises "Unknown picture file extension (.%s)" for an extension it does not know (checked
// first, as the file is never opened then), "Cannot open file \"%s\". %s" for a file it
// cannot read, and the decoder's own error for a damaged file.
Picture loadPicture(std::string_view menuPath);

// As loadPicture, but a path that names no existing file gives nothing instead of an error.
std::optional<Picture> loadPictureIfExists(std::string_view menuPath);

// Button glyphs know only the extensions ".bmp", ".png", ".pcx", ".jpg", ".jpeg", ".gif",
// ".wmf", ".emf", each in all lower or all upper case. Nothing when no file exists at the
// path; a null image when the extension is not one of those; the decoded picture (a still
// image) otherwise. Raises the decoder's error for a damaged file.
std::optional<QImage> loadGlyph(std::string_view menuPath);

// The picture as a file in the format it holds (a picture read from a JPEG file is JPEG
// data, whatever name it is saved under; a PCX picture is a bitmap). A PNG or JPEG gives its
// file's bytes while the file is as it was read; once it changed or went, its image encoded
// anew in its format.
std::string pictureFileBytes(const Picture& picture);

}
