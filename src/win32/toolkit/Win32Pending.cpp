#include "core/Exception.h"
#include "win32/toolkit/Win32Toolkit.h"

namespace autorun::win32 {

std::unique_ptr<ImagePeer> Win32Toolkit::createImage(WindowPeer&, TImage&) { throw Exception("No pictures yet"); }
std::unique_ptr<MemoPeer> Win32Toolkit::createMemo(WindowPeer&, TRichEdit&) { throw Exception("No memos yet"); }
std::shared_ptr<const PictureData> Win32Toolkit::loadPicture(std::string_view) { throw Exception("No pictures yet"); }
std::shared_ptr<const PictureData> Win32Toolkit::loadPictureIfExists(std::string_view) { throw Exception("No pictures yet"); }
std::optional<std::shared_ptr<const PictureData>> Win32Toolkit::loadGlyph(std::string_view) { return std::nullopt; }

}
