/*
 * Answers requests for an image control or a picture by raising an error that names the lacking
 * feature.
 */
#include "core/Exception.h"
#include "qt/QtToolkit.h"

namespace autorun {

std::unique_ptr<ImagePeer> QtToolkit::createImage(WindowPeer&, TImage&) { raise("No image control yet"); }
std::shared_ptr<const PictureData> QtToolkit::loadPicture(std::string_view) { raise("No pictures yet"); }
std::shared_ptr<const PictureData> QtToolkit::loadPictureIfExists(std::string_view) { raise("No pictures yet"); }

}
