#pragma once

#include <cstdint>
#include <string>

namespace autorun::pack {

// The most bytes autorun-pack reads from one player or menu: a package holds at most 2 GiB
// in all, and a player beyond that is no program anyone would put on a medium.
constexpr uint64_t MostInputBytes = uint64_t { 1 } << 31;

// Reads a player or menu file whole. Only a regular file is read: a device such as /dev/zero
// never ends and a FIFO would wait for a writer, so both are refused before a byte is read,
// as is a file larger than MostInputBytes. Raises "Cannot open file \"%s\". %s" naming the
// path and the reason.
std::string readInputFile(const std::string& path);

}
