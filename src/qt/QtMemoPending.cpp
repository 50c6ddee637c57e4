/*
 * Refuses to create a memo control by raising an error.
 */
#include "core/Exception.h"
#include "qt/QtToolkit.h"

namespace autorun {

std::unique_ptr<MemoPeer> QtToolkit::createMemo(WindowPeer&, TRichEdit&) { raise("No memo control yet"); }

}
