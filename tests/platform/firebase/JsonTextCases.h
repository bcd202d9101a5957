#pragma once
// Cases of the event logs' JSON text writers (each stand-in has its own copy of the writer).

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine::testing {

struct JsonStringCase {
    std::string text;
    std::string written;  // what the writer must produce
};

inline std::vector<JsonStringCase> JsonStringCases() {
    return {
        {"plain", R"("plain")"},
        {"quote \" and \\ back", R"("quote \" and \\ back")"},
        {"line\nfeed\ttab\r", R"("line\nfeed\ttab\r")"},
        {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
        {"c\xC3\xA1 \xF0\x9F\x90\x9F", "\"c\xC3\xA1 \xF0\x9F\x90\x9F\""},
        {"bad \xC3 byte \xFF", "\"bad \xEF\xBF\xBD byte \xEF\xBF\xBD\""},
        {"", R"("")"},
    };
}

/// Every written text must read back as JSON.
inline bool ParsesAsJson(const std::string& text) { return nlohmann::json::accept(text); }

}  // namespace engine::testing
