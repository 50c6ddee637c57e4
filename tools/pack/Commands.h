#pragma once

#include "CommandLine.h"

#include <iosfwd>

namespace autorun::pack {

// Each raises autorun::Exception with a one-line message on failure; warnings go to `errors`.
void packMenus(const Options& options, std::ostream& errors);
void listMenus(const Options& options, std::ostream& out);
void extractMenus(const Options& options, std::ostream& errors);
void layOutMedia(const Options& options, std::ostream& out, std::ostream& errors);

}
