#pragma once

#include <QByteArray>

namespace autorun {

// Rewrites bitmap file data into a form whose every pixel the bitmap reader defines:
// - an OS/2 bitmap (12-byte header) becomes a Windows one whose palette holds the entries
//   the file has, which may be fewer than its depth allows;
// - a run-length coded bitmap is expanded here; pixels the runs never reach (a stream cut
//   short or damaged, a skip, an early end) take palette entry 0;
// - an uncompressed bitmap cut short is filled up with zero bytes.
// Data that needs none of this, or whose header cannot be read, is given back unchanged for
// the reader to judge.
QByteArray completedBitmap(const QByteArray& data);

}
