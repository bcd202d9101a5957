#pragma once
// A resolved service that is not of the type asked for.

#include <stdexcept>

namespace Ambrix {

class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Ambrix
