#pragma once
// The readers of outside text, each behind one entry point taking raw bytes: the libFuzzer
// programs (tools/fuzz) and the corpus replay test call the same functions. An entry point
// returns normally for any input; a crash, a sanitizer report or an exception that the reader
// does not document as its way of refusing is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace reef::fuzz {

using Entry = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // also the folder of its seed corpus under tests/fuzz/corpus
    Entry entry;
};

/// Every target, by name.
const std::vector<Target>& Targets();
/// The target called `name`, or null.
const Target* FindTarget(std::string_view name);

}  // namespace reef::fuzz
