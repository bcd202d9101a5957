/*
 * Turns a nlohmann parse error into readable text: a line and column counted by walking the input
 * up to the error's byte, and the message with its prefix cut off.
 */
#include "engine/app/JsonErrors.h"

#include <fmt/format.h>

namespace engine {

std::string JsonErrorPosition(std::string_view text, std::size_t position) {
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

std::string JsonErrorReason(const nlohmann::json::parse_error& error) {
    std::string what = error.what();
    if (std::size_t colon = what.find(": "); colon != std::string::npos) return what.substr(colon + 2);
    return what;
}

}  // namespace engine
