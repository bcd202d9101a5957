/*
 * Writes text as the uppercase hexadecimal digits of its bytes, last byte first, and reads that
 * form back. Reading decodes the digit pairs, restores the byte order and then replaces malformed
 * UTF-8, so its result is well-formed UTF-8. A round trip therefore returns the exact input only
 * when that input was well-formed itself.
 */
#include "sdk/Encryption.h"

#include "sdk/FormatException.h"

#include <algorithm>

namespace Ambrix::Security {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Zero is a valid digit value, so a negative result marks a bad character.
    return -1;
}

// Well-formed UTF-8 is copied; every byte of a malformed sequence becomes U+FFFD, as a lenient
// UTF-8 reader would decode it.
std::string SanitizeUtf8(const std::string& bytes) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Stays 0 for bytes that cannot start a sequence (0x80 to 0xC1 and 0xF5 to 0xFF), which
        // the check below rejects.
        std::size_t length = 0;
        unsigned char minSecond = 0x80;
        unsigned char maxSecond = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) minSecond = 0xA0;  // no overlong forms
            if (lead == 0xED) maxSecond = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) minSecond = 0x90;
            if (lead == 0xF4) maxSecond = 0x8F;  // nothing above U+10FFFF
        }
        // Testing the length first keeps the loop from reading past the end of a truncated
        // sequence.
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            unsigned char low = k == 1 ? minSecond : 0x80;
            unsigned char high = k == 1 ? maxSecond : 0xBF;
            valid = next >= low && next <= high;
        }
        if (valid) {
            out.append(bytes, i, length);
            i += length;
        } else {
            out += kReplacement;
            // Moving on by one byte gives the next one its own chance as a lead: C3 41 becomes
            // U+FFFD followed by "A".
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string Encryption::Obfuscate(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        // Where char is signed, a byte above 0x7F would otherwise give a negative table index.
        // "AB" (41 42) comes out as "4241".
        const auto byte = static_cast<unsigned char>(*it);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

std::string Encryption::DeObfuscate(std::string_view text) {
    if (text.size() % 2 != 0) {
        throw FormatException("Obfuscated text has an odd number of hexadecimal digits");
    }
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexValue(text[i]);
        int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            // The position is zero-based in the encoded text: "4G" reports 1.
            throw FormatException("Obfuscated text holds a character that is not a hexadecimal digit at " +
                                  std::to_string(high < 0 ? i : i + 1));
        }
        bytes += static_cast<char>((high << 4) | low);
    }
    // Must precede the UTF-8 check, because multi-byte characters are stored backwards: "A9C3" has
    // to become C3 A9 first.
    std::reverse(bytes.begin(), bytes.end());
    return SanitizeUtf8(bytes);
}

}  // namespace Ambrix::Security
