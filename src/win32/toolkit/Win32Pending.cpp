/*
 * Refuses every request for a memo with an exception, creating nothing.
 */
#include "core/Exception.h"
#include "win32/toolkit/Win32Toolkit.h"

namespace autorun::win32 {

std::unique_ptr<MemoPeer> Win32Toolkit::createMemo(WindowPeer&, TRichEdit&) { throw Exception("No memos yet"); }

}
