#pragma once
// One URL that opened the app: its scheme, host and query pairs.

#include <map>
#include <string>

namespace Ambrix {

struct DeeplinkInfo {
    std::string Scheme;
    std::string Host;
    std::map<std::string, std::string> Params;

    bool operator==(const DeeplinkInfo&) const = default;
};

}  // namespace Ambrix
