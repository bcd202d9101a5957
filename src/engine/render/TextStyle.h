#pragma once
// How a text is set: size, weight, alignment in its box and wrapping.

#include <cstdint>

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 36;              ///< design pixels (the font's em size)
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = true;                 ///< break lines to fit the box width (never inside a word that fits)
    float lineSpacing = 1;            ///< multiple of the font's line height

    constexpr bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
