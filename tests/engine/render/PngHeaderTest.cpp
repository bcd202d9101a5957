/*
 * Builds small PNG headers in memory and checks which ones the parser accepts and what reason it
 * gives for the rest. Header turns a set of field values into bytes with a matching checksum, so a
 * test can choose between a sound header with bad values and one whose bytes were changed
 * afterwards. The reasons are matched as parts of the error text.
 */
#include "engine/render/PngHeader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace engine {
namespace {

// The checksum PNG uses for its chunks, taken bit by bit from the lowest bit up. It is computed
// here so that the headers don't depend on the parser under test.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Most significant byte first, as PNG stores numbers: 13 becomes 0, 0, 0, 13.
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// The cases fill these by position, so the order matters; fields they leave out keep these valid
// defaults.
struct Fields {
    std::uint32_t width = 64, height = 32;
    std::uint8_t depth = 8, colour = 6, compression = 0, filter = 0, interlace = 0;
};

// A signature and an IHDR chunk with a correct checksum.
std::vector<std::uint8_t> Header(const Fields& f) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Put32(out, 13);
    // The checksum starts at the chunk type and leaves out the length before it.
    const std::size_t type = out.size();
    for (char c : std::string("IHDR")) out.push_back(std::uint8_t(c));
    Put32(out, f.width);
    Put32(out, f.height);
    for (std::uint8_t b : {f.depth, f.colour, f.compression, f.filter, f.interlace}) out.push_back(b);
    Put32(out, Crc(out.data() + type, out.size() - type));
    return out;
}

TEST(PngHeader, ReadsTheSizeOfWellFormedHeaders) {
    struct Case {
        Fields fields;
        int width, height;
    };
    const Case cases[] = {
        {{64, 32}, 64, 32},
        {{1, 1, 1, 0}, 1, 1},             // one-bit grey
        {{1920, 1080, 8, 2}, 1920, 1080},  // colour, no alpha
        {{300, 5, 4, 3, 0, 0, 1}, 300, 5},  // palette, interlaced
        {{PngHeader::kMaxSide, 2, 16, 6}, PngHeader::kMaxSide, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<std::uint8_t> bytes = Header(c.fields);
        std::string error;
        const std::optional<PngHeader> header = PngHeader::Parse(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(header) << error;
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
    }
}

TEST(PngHeader, RejectsMalformedHeadersWithAReason) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto damaged = [](std::size_t at, std::uint8_t value) {
        // Damaging the finished bytes leaves the old checksum in place. Bytes 8 to 11 hold the
        // length, 12 to 15 the type and 16 to 19 the width, so 0x41 at 19 makes the width 65.
        std::vector<std::uint8_t> b = Header({});
        b[at] = value;
        return b;
    };
    std::vector<std::uint8_t> cut = Header({});
    cut.resize(20);
    // The cases built by Header have a correct checksum, so they get past it to the range and
    // format checks.
    const Case cases[] = {
        {"empty", {}, "not a PNG"},
        {"wrong signature", damaged(1, 'J'), "not a PNG"},
        {"cut inside the header", cut, "truncated"},
        {"first chunk is not the header", damaged(15, 'X'), "does not start"},
        {"wrong header length", damaged(11, 12), "does not start"},
        {"size changed under its checksum", damaged(19, 0x41), "checksum"},
        {"zero width", Header({0, 10}), "out of range"},
        {"zero height", Header({10, 0}), "out of range"},
        {"absurd width", Header({0x7fffffffu, 10}), "out of range"},
        {"negative-looking height", Header({10, 0x80000000u}), "out of range"},
        {"depth the colour type lacks", Header({8, 8, 4, 6}), "unknown format"},
        {"unknown colour type", Header({8, 8, 8, 5}), "unknown format"},
        {"unknown compression", Header({8, 8, 8, 6, 1}), "unknown format"},
        {"unknown interlace", Header({8, 8, 8, 6, 0, 0, 2}), "unknown format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(PngHeader::Parse(c.bytes.data(), c.bytes.size(), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
