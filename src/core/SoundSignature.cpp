/*
 * Tells MIDI from sampled sound by a file's first bytes, and separately by its name.
 * readSoundHeader fetches the bytes and soundContentOf compares them with a table of signatures,
 * then tries the MPEG frame pattern, which has no fixed text to look up. Header and name are
 * judged independently, so callers can combine the two answers.
 */
#include "core/SoundSignature.h"

#include "core/Cp1251.h"

#include <array>
#include <fstream>

namespace autorun {

namespace {

struct Signature {
    std::string_view container; // at offset 0, when the format lives in one
    // Offset plus length must stay within soundHeaderSize: "WAVE" at 8 ends at 12, exactly the
    // limit. A signature reaching further would never match a header from readSoundHeader.
    size_t offset;
    std::string_view bytes;
    SoundContent content;
};

// RIFF and FORM containers name their content at offset 8, after the chunk size.
constexpr std::array signatures {
    Signature { "", 0, "MThd", SoundContent::Midi },
    Signature { "RIFF", 8, "RMID", SoundContent::Midi },
    Signature { "RIFF", 8, "WAVE", SoundContent::Audio },
    Signature { "FORM", 8, "AIFF", SoundContent::Audio },
    Signature { "FORM", 8, "AIFC", SoundContent::Audio },
    Signature { "", 0, "OggS", SoundContent::Audio },
    Signature { "", 0, "fLaC", SoundContent::Audio },
    Signature { "", 0, "ID3", SoundContent::Audio },
};

bool hasSignature(std::string_view header, const Signature& signature)
{
    // The size is checked before substr, which throws when the offset lies past the end, as with a
    // header of just "RIFF".
    return header.starts_with(signature.container) && header.size() >= signature.offset + signature.bytes.size()
        && header.substr(signature.offset, signature.bytes.size()) == signature.bytes;
}

// An MPEG audio frame without an ID3 tag in front: eleven set sync bits, then a layer
// field that is not the reserved 00.
bool isMpegFrame(std::string_view header)
{
    if (header.size() < 2)
        return false;
    const auto first = static_cast<unsigned char>(header[0]);
    const auto second = static_cast<unsigned char>(header[1]);
    // For the second byte 0xFB the masks give 0xE0 and 0x02, so it passes; 0xF1 gives 0 for the
    // layer and is refused.
    return first == 0xFF && (second & 0xE0) == 0xE0 && (second & 0x06) != 0;
}

constexpr std::array midiExtensions { ".mid", ".midi", ".kar", ".rmi" };

}

SoundContent soundContentOf(std::string_view header)
{
    for (const Signature& signature : signatures) {
        if (hasSignature(header, signature))
            return signature.content;
    }
    return isMpegFrame(header) ? SoundContent::Audio : SoundContent::Unknown;
}

std::string readSoundHeader(const std::string& nativePath)
{
    std::string header(soundHeaderSize, '\0');
    std::ifstream file(nativePath, std::ios::binary);
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    // A short read sets the fail state, and gcount then tells how many bytes are real. A file that
    // did not open gives an empty header, hence Unknown.
    header.resize(file ? header.size() : static_cast<size_t>(file.gcount()));
    return header;
}

bool hasMidiExtension(std::string_view fileName)
{
    for (const std::string_view extension : midiExtensions) {
        // The size check comes first because the subtraction would wrap around for a name shorter
        // than the extension.
        if (fileName.size() >= extension.size()
            && equalsIgnoreCaseAscii(fileName.substr(fileName.size() - extension.size()), extension))
            return true;
    }
    return false;
}

}
