#pragma once
// A reversible obfuscation of stored keys and values: not encryption, it only keeps texts from
// being read at a glance in the preferences store.

#include <string>
#include <string_view>

namespace Ambrix::Security {

class Encryption {
public:
    /// The UTF-8 bytes of `text`, in reverse order, each as two upper-case hex digits:
    /// "abc" -> "636261".
    static std::string Obfuscate(std::string_view text);
    /// Undoes Obfuscate: hex pairs (either case) to bytes, reversed, read as UTF-8 (malformed
    /// sequences become U+FFFD). Text of odd length or with a non-hex digit throws
    /// Ambrix::FormatException.
    static std::string DeObfuscate(std::string_view text);
};

}  // namespace Ambrix::Security
