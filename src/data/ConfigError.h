#pragma once
// A configuration text that is missing, does not parse, or holds a value its record cannot take.
// The texts ship with the game, so the start-up sequence ends on one; what() is one line naming
// the resource and where in the text the fault lies.

#include <stdexcept>
#include <string>

namespace reef {

class ConfigError : public std::runtime_error {
public:
    ConfigError(std::string resource, const std::string& message)
        : std::runtime_error(message), m_resource(std::move(resource)) {}

    /// The resource path, e.g. "Data/fish_config_v2".
    const std::string& resource() const { return m_resource; }

private:
    std::string m_resource;
};

}  // namespace reef
