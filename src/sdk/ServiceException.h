#pragma once
// A service-locator failure: a type with no marked interface, or a name with no entry.

#include <stdexcept>

namespace Ambrix {

class ServiceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Ambrix
