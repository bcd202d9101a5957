#pragma once
// The facts of a PNG file the engine needs without decoding it: its size, and that the file is
// whole (a valid first chunk and the closing chunk at the end). Headless runs lay sprites out
// from this alone; the pixels are decoded only when something is drawn.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct PngHeader {
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels

    /// The largest side accepted; anything bigger is a damaged header, not art.
    static constexpr int kMaxSide = 16384;

    /// Checks the first bytes of a file (signature, then the IHDR chunk with its checksum).
    /// On failure returns nothing and puts a short reason in `error`.
    static std::optional<PngHeader> Parse(const std::uint8_t* bytes, std::size_t size, std::string& error);
    /// Reads the header of the file at `path` and checks that it ends with the closing chunk,
    /// so a cut-off file is caught before anything tries to draw it. The reason goes in `error`
    /// without the path.
    static std::optional<PngHeader> Read(const std::string& path, std::string& error);
};

}  // namespace engine
