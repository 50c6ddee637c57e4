/*
 * Builds WAVE files in memory: toneWave computes signed 16-bit samples and passes their bytes to
 * pcmWave, which puts the 44-byte header in front.
 */
#include "Wave.h"

#include "Bytes.h"

#include <cmath>
#include <numbers>

namespace autorun::test {

std::string pcmWave(uint32_t rate, uint16_t bitsPerSample, std::string_view samples)
{
    const uint32_t frameBytes = bitsPerSample / 8u;
    const auto dataBytes = static_cast<uint32_t>(samples.size());
    ByteWriter wave;
    // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36.
    wave.text("RIFF").le32(36 + dataBytes).text("WAVE");
    wave.text("fmt ").le32(16).le16(1).le16(1).le32(rate).le32(rate * frameBytes).le16(frameBytes).le16(bitsPerSample);
    wave.text("data").le32(dataBytes).text(samples);
    return wave.bytes;
}

std::string toneWave(double seconds, double frequency)
{
    constexpr uint32_t rate = 22050;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    ByteWriter samples;
    for (uint32_t i = 0; i < frames; ++i)
        samples.le16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * frequency * i / rate))));
    return pcmWave(rate, 16, samples.bytes);
}

}
