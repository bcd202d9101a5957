// Cost of the preferences store on the paths the game uses: a batch of writes committed by one
// Save (a durable fsync'd commit), and a read of an existing key (served from memory).

#include "engine/storage/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A store in a fresh temp folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "reefshot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_folder = pattern;
        m_store.Open(m_folder + "/prefs.sqlite");
    }
    ~TempStore() {
        m_store.Close();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    engine::PrefsStore& store() { return m_store; }

private:
    std::string m_folder;
    engine::PrefsStore m_store;
};

void BM_HundredSetsThenSave(benchmark::State& state) {
    TempStore temp;
    engine::PrefsStore& store = temp.store();
    std::vector<std::string> intKeys, textKeys;
    for (int i = 0; i < 100; ++i) {
        intKeys.push_back("fish_caught_" + std::to_string(i));
        textKeys.push_back("task_state_" + std::to_string(i));
    }
    int round = 0;
    for (auto _ : state) {
        ++round;  // new values each round, so no write is skipped as unchanged
        for (int i = 0; i < 100; ++i) {
            store.SetInt(intKeys[i], round * 1000 + i);
            store.SetString(textKeys[i], "progress " + std::to_string(round + i));
        }
        benchmark::DoNotOptimize(store.Save());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_HundredSetsThenSave)->Unit(benchmark::kMillisecond);

void BM_GetIntOfExistingKey(benchmark::State& state) {
    TempStore temp;
    engine::PrefsStore& store = temp.store();
    for (int i = 0; i < 500; ++i) store.SetInt("key_" + std::to_string(i), i);
    store.SetInt("current_gold", 123456);
    store.Save();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("current_gold"));
}
BENCHMARK(BM_GetIntOfExistingKey);

// Opening a store of a full record's size: the full integrity check runs on every open.
void BM_OpenFullStore(benchmark::State& state) {
    std::string path;
    {
        TempStore temp;
        path = temp.store().Path();
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        engine::PrefsStore store;
        store.Open(path);
        for (int i = 0; i < 1000; ++i) store.SetString("record_key_" + std::to_string(i), std::string(60, 'v'));
        store.Close();
    }
    for (auto _ : state) {
        engine::PrefsStore store;
        benchmark::DoNotOptimize(store.Open(path));
    }
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
}
BENCHMARK(BM_OpenFullStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
