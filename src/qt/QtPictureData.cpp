/*
 * Wraps what the free loading functions decode in shared, read-only picture objects; the optional
 * load turns an empty result into a null pointer, which callers must test.
 */
#include "qt/QtPictureData.h"

#include "qt/QtToolkit.h"

namespace autorun {

std::shared_ptr<const PictureData> QtToolkit::loadPicture(std::string_view menuPath)
{
    return std::make_shared<QtPictureData>(autorun::loadPicture(menuPath));
}

std::shared_ptr<const PictureData> QtToolkit::loadPictureIfExists(std::string_view menuPath)
{
    std::optional<Picture> loaded = autorun::loadPictureIfExists(menuPath);
    if (!loaded)
        return nullptr;
    return std::make_shared<QtPictureData>(*std::move(loaded));
}

}
