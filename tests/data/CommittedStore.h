#pragma once
// What another reader of a store file sees: only what was committed, as a process killed at this
// moment would leave it.

#include "engine/storage/PrefsStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace reef::test {

inline std::map<std::string, engine::PrefValue> CommittedPrefs(const std::string& file) {
    engine::PrefsStore reader;
    EXPECT_TRUE(reader.OpenReadOnly(file)) << reader.LastError();
    return reader.All();
}

}  // namespace reef::test
