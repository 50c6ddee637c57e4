#include "Wave.h"

#include "Bytes.h"

namespace autorun::test {

std::string pcmWave(uint32_t rate, uint16_t bitsPerSample, std::string_view samples)
{
    const uint32_t frameBytes = bitsPerSample / 8u;
    const auto dataBytes = static_cast<uint32_t>(samples.size());
    ByteWriter wave;
    wave.text("RIFF").le32(36 + dataBytes).text("WAVE");
    wave.text("fmt ").le32(16).le16(1).le16(1).le32(rate).le32(rate * frameBytes).le16(frameBytes).le16(bitsPerSample);
    wave.text("data").le32(dataBytes).text(samples);
    return wave.bytes;
}

}
