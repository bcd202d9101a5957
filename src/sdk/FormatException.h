#pragma once
// Text that does not have the format an operation reads (non-hexadecimal obfuscated text).

#include <stdexcept>

namespace Ambrix {

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Ambrix
