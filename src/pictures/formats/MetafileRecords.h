#pragma once

#include <string_view>

namespace autorun {

// Whether a metafile's record chain stays inside the data and reaches its end record. The
// converters and the system's record player trust record lengths; a file that fails here is
// refused before they see it, on both players.
bool isWellFormedWmf(std::string_view data);
bool isWellFormedEmf(std::string_view data);

}
