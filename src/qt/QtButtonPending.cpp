/*
 * Both functions only pass a fixed message to raise; neither has a return statement.
 */
#include "core/Exception.h"
#include "qt/QtToolkit.h"

namespace autorun {

std::unique_ptr<ControlPeer> QtToolkit::createButton(WindowPeer&, TLbSpeedButton&) { raise("No button control yet"); }

std::optional<std::shared_ptr<const PictureData>> QtToolkit::loadGlyph(std::string_view) { raise("No glyphs yet"); }

}
