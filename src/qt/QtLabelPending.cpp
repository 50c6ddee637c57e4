/*
 * Answers requests to create a label or measure a caption by raising an error.
 */
#include "core/Exception.h"
#include "qt/QtToolkit.h"

namespace autorun {

std::unique_ptr<ControlPeer> QtToolkit::createLabel(WindowPeer&, TLabel&) { raise("No label control yet"); }

Size QtToolkit::measureCaption(WindowPeer&, const MenuFont&, std::string_view, std::optional<int>)
{
    raise("No caption measure yet");
}

}
