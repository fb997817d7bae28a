// The key-value store on the paths the game uses: per-frame reads of video-unlock keys, and a
// launch that rewrites all 120 of them in one commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/key_value_store.h"

namespace {

std::string videoKey(int n) { return "V4VC_PlayVideo" + std::to_string(n); }

class StoreFolder {
public:
    StoreFolder() {
        char pattern[] = "/tmp/bench-store-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~StoreFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file() const { return path_ + "/settings.sqlite"; }

private:
    std::string path_;
};

void BM_StoreReadBool(benchmark::State& state) {
    StoreFolder folder;
    engine::KeyValueStore store(folder.file());
    for (int i = 501; i <= 620; ++i) store.setBool(videoKey(i), i % 3 == 0);
    store.commit();
    const std::string key = videoKey(517);
    for (auto _ : state) benchmark::DoNotOptimize(store.getBool(key));
}
BENCHMARK(BM_StoreReadBool);

void BM_StoreCommit120Keys(benchmark::State& state) {
    StoreFolder folder;
    engine::KeyValueStore store(folder.file());
    std::string keys[120];
    for (int i = 0; i < 120; ++i) keys[i] = videoKey(501 + i);
    bool value = false;
    for (auto _ : state) {
        value = !value;  // every round really changes every key
        for (const std::string& key : keys) store.setBool(key, value);
        if (!store.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_StoreCommit120Keys)->Unit(benchmark::kMillisecond);

}  // namespace
