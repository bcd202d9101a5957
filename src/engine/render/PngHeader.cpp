/*
 * Answers from the first 33 and last 12 bytes of a file whether it is a whole PNG and how large
 * its picture is, without touching the pixel data. Read fetches the head and hands it to Parse,
 * which tests signature, chunk layout, checksum, size and format in that order and reports the
 * first test that fails. Only after Parse succeeds does Read look at the file's tail. Damage
 * between those two ends goes unnoticed until a decode.
 */
#include "engine/render/PngHeader.h"

#include <array>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// An empty IEND chunk: length 0, type, checksum.
constexpr std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
// Signature, then the chunk's length, type, 13 data bytes and checksum: 33 bytes.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;

std::uint32_t BigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The table is built once, on the first call, and holds the effect of eight single-bit steps for
// each byte value, so the loop needs one lookup per byte. The register starts as all ones and is
// inverted at the end, as PNG checksums require.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

bool DepthFits(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;                 // palette
        case 2: case 4: case 6: return depth == 8 || depth == 16;  // colour, grey+alpha, colour+alpha
        default: return false;
    }
}

}  // namespace

std::optional<PngHeader> PngHeader::Parse(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    if (size < kHeaderBytes) {
        error = "truncated PNG header";
        return std::nullopt;
    }
    const std::uint8_t* chunk = bytes + 8;
    if (BigEndian(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        error = "PNG file does not start with its image header";
        return std::nullopt;
    }
    // The checksum covers type and data but not the length field: 17 bytes from chunk + 4,
    // compared with the value stored at chunk + 21.
    if (Crc32(chunk + 4, 4 + 13) != BigEndian(chunk + 8 + 13)) {
        error = "PNG image header is damaged (checksum)";
        return std::nullopt;
    }
    const std::uint8_t* data = chunk + 8;
    const std::uint32_t w = BigEndian(data), h = BigEndian(data + 4);
    // Compared while still unsigned, so a side of 0x80000000 is rejected here and cannot turn
    // negative in the int casts below.
    if (w == 0 || h == 0 || w > std::uint32_t(kMaxSide) || h > std::uint32_t(kMaxSide)) {
        error = "PNG image size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
        return std::nullopt;
    }
    // data[8] is the bit depth and data[9] the colour type; compression and filter must be 0,
    // interlace 0 or 1.
    if (!DepthFits(data[9], data[8]) || data[10] != 0 || data[11] != 0 || data[12] > 1) {
        error = "PNG image header has an unknown format";
        return std::nullopt;
    }
    return PngHeader{int(w), int(h)};
}

std::optional<PngHeader> PngHeader::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::uint8_t head[kHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    std::optional<PngHeader> header = Parse(head, std::size_t(in.gcount()), error);
    if (!header) return std::nullopt;
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    std::uint8_t tail[sizeof kEnd] = {};
    // A file under 45 bytes cannot hold both ends; tail then stays zero and fails the comparison
    // below.
    if (length >= std::streamoff(kHeaderBytes + sizeof kEnd)) {
        in.seekg(length - std::streamoff(sizeof kEnd));
        in.read(reinterpret_cast<char*>(tail), sizeof tail);
    }
    if (!in || std::memcmp(tail, kEnd, sizeof kEnd) != 0) {
        error = "PNG file is cut short (no closing chunk)";
        return std::nullopt;
    }
    return header;
}

}  // namespace engine
