// The libFuzzer program: runs the reader named by REEFSHOT_FUZZ_TARGET (see ./run fuzz).

#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Set in LLVMFuzzerInitialize, which libFuzzer runs before the first input, so
// LLVMFuzzerTestOneInput can use it without a null check.
const reef::fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("REEFSHOT_FUZZ_TARGET");
    g_target = name ? reef::fuzz::FindTarget(name) : nullptr;
    if (!g_target) {
        std::fprintf(stderr, "reefshot_fuzz: set REEFSHOT_FUZZ_TARGET to one of:");
        // The explicit length in %.*s means the name does not need a terminating zero.
        for (const auto& t : reef::fuzz::Targets()) std::fprintf(stderr, " %.*s", static_cast<int>(t.name.size()), t.name.data());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    g_target->entry(data, size);
    return 0;
}
