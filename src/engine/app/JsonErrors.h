#pragma once
// Wording of JSON parse errors for messages that name where a text went wrong.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// "line L, column C" of the byte at 1-based `position` of `text`.
std::string JsonErrorPosition(std::string_view text, std::size_t position);
/// nlohmann's message without its "[json.exception...] " tag and its own position prefix.
std::string JsonErrorReason(const nlohmann::json::parse_error& error);

}  // namespace engine
