#pragma once

#include <cstdint>
#include <vector>

namespace autorun {

class TVirtualIniFile;

// The object sections are "obj_1" to "obj_N" with N the menu's obj_count, visited in that
// order, and a missing one creates nothing. A menu may give an obj_count of two thousand
// million with a handful of sections: counting through the empty numbers would keep the
// player busy for minutes before its window shows. These are the numbers K from 1 to
// `objectCount` whose section "obj_K" the store holds, ascending and each once, so a visit
// of them creates exactly what counting through all would.
std::vector<int32_t> objectSectionNumbers(const TVirtualIniFile& menu, int32_t objectCount);

}
