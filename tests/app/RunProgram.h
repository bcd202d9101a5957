#pragma once
// Runs the built program as a user would: its exit status and everything it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace apptest {

struct Result {
    int status;
    std::string output;
};

/// `build/reefshot args`, stdout and stderr together unless `args` redirects them.
inline Result RunProgram(const std::string& args) {
    std::string command = std::string(REEFSHOT_BUILD_DIR) + "/reefshot " + args + " 2>&1";
    Result r{0, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace apptest
