/*
 * Checks the 12-byte RIFF/WAVE start of a file, then walks its chunks until the data chunk,
 * reading only headers and never the samples. The format chunk fills the header fields and must
 * come first, because the data chunk's frame count is worked out from them. Each failure sets the
 * error text and returns nothing, so a returned header has passed the checks.
 */
#include "engine/audio/WavHeader.h"

#include <array>
#include <fstream>

namespace engine {
namespace {

// Builds the value from little-endian bytes whatever the host's byte order: 44 AC 00 00 (hex)
// gives 44100. The casts come before the shifts so that a high top byte is not shifted into the
// sign bit of an int.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

}  // namespace

std::optional<WavHeader> WavHeader::Read(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open the file";
        return std::nullopt;
    }
    file.seekg(0, std::ios::end);
    const std::uint64_t fileSize = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);

    std::array<unsigned char, 12> riff{};
    if (!file.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::string(riff.begin(), riff.begin() + 4) != "RIFF" || std::string(riff.begin() + 8, riff.end()) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }

    WavHeader header;
    bool haveFormat = false;
    std::uint64_t offset = 12;
    // Walk the chunks; anything besides "fmt " and "data" (lists, cue points) is skipped.
    while (offset + 8 <= fileSize) {
        std::array<unsigned char, 8> chunk{};
        file.seekg(static_cast<std::streamoff>(offset));
        if (!file.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) break;
        const std::string id(chunk.begin(), chunk.begin() + 4);
        // Held in 64 bits so that body + size cannot wrap for a 32-bit chunk size near its
        // maximum.
        const std::uint64_t size = U32(chunk.data() + 4);
        const std::uint64_t body = offset + 8;
        if (id == "fmt ") {
            if (size < 16 || body + size > fileSize) {
                error = "damaged format chunk";
                return std::nullopt;
            }
            std::array<unsigned char, 26> fmt{};
            // 26 bytes just reach the two format bytes at offset 24 of an extensible chunk; a
            // shorter chunk yields only the 16 basic bytes, and its tag is used as it stands.
            const std::size_t want = size >= 26 ? 26 : 16;
            if (!file.read(reinterpret_cast<char*>(fmt.data()), static_cast<std::streamsize>(want))) {
                error = "damaged format chunk";
                return std::nullopt;
            }
            header.formatTag = U16(fmt.data());
            // An extensible header names the real format in the first two bytes of its GUID.
            if (header.formatTag == kExtensible && want == 26) header.formatTag = U16(fmt.data() + 24);
            header.channels = U16(fmt.data() + 2);
            header.sampleRate = static_cast<int>(U32(fmt.data() + 4));
            header.blockAlign = U16(fmt.data() + 12);
            header.bitsPerSample = U16(fmt.data() + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return std::nullopt;
            }
            if (body + size > fileSize) {
                error = "truncated: the data chunk runs past the end of the file";
                return std::nullopt;
            }
            const bool pcm = header.formatTag == kPcm &&
                             (header.bitsPerSample == 8 || header.bitsPerSample == 16 ||
                              header.bitsPerSample == 24 || header.bitsPerSample == 32);
            const bool flt = header.formatTag == kFloat && header.bitsPerSample == 32;
            if (!pcm && !flt) {
                error = "unsupported sample format " + std::to_string(header.formatTag) + " with " +
                        std::to_string(header.bitsPerSample) + " bits";
                return std::nullopt;
            }
            // Also protects the division below: at least one channel of at least 8 bits means
            // blockAlign is at least 1. For 16-bit stereo it must be 2 * 16 / 8 = 4.
            if (header.channels < 1 || header.channels > 8 || header.sampleRate < 1000 || header.sampleRate > 384000 ||
                header.blockAlign != header.channels * header.bitsPerSample / 8) {
                error = "inconsistent format chunk";
                return std::nullopt;
            }
            // Integer division drops an incomplete last frame: 10 bytes at 4 per frame count as 2
            // frames.
            header.frames = size / static_cast<std::uint64_t>(header.blockAlign);
            return header;
        }
        // A 5-byte chunk at offset 12 has its body at 20, so the next chunk starts at 20 + 5 + 1 =
        // 26.
        offset = body + size + (size & 1);  // chunks are padded to an even size
    }
    // Reached when the walk ends without meeting a data chunk.
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

}  // namespace engine
