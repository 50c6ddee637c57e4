#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace autorun::test {

// A RIFF WAVE file of mono PCM at `rate` samples a second around `samples`, given as they
// are stored: unsigned bytes for 8 bits, signed little-endian words for 16.
std::string pcmWave(uint32_t rate, uint16_t bitsPerSample, std::string_view samples);

// A sine tone as a 16-bit mono WAVE file at 22,050 samples a second.
std::string toneWave(double seconds, double frequency = 440);

}
