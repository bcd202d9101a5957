#pragma once
// An operation the current platform does not offer.

#include <stdexcept>

namespace Ambrix {

class NotImplementedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Ambrix
