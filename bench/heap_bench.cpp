// Allocation and collection: short-lived lists over a fixed live set, and the longest
// pause of one collection with a small and a large live set.

#include <benchmark/benchmark.h>

#include <chrono>

#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"

namespace tav {
namespace {

void StartHeap(uint64_t limit) {
  HeapOptions options;
  options.memoryLimit = limit;
  InitHeap(options);
  InitValues();
}

// Keeps about `bytes` of live lists: chains of 100 cells, each holding a word made with
// the chain, as lists read from text hold their own words.
void BuildLiveSet(RootedList& live, uint64_t bytes) {
  for (uint64_t made = 0; made < bytes; made += 100 * 10 + 10) {
    Root word(MakeWord(ByteString::Ascii("live")));
    Root chain;
    for (int i = 0; i < 100; ++i) chain = NewListCell(0, word, chain);
    live.push_back(chain);
  }
}

void ChurnOnce() {
  Root chain;
  for (int i = 0; i < 10; ++i) chain = NewListCell(0, EmptyWord, chain);
}

void BM_ShortLivedLists(benchmark::State& state) {
  StartHeap(64u << 20);
  RootedList live;
  BuildLiveSet(live, 1u << 20);
  int64_t cells = 0;
  for (auto _ : state) {
    ChurnOnce();
    cells += 10;
  }
  state.counters["cells_per_second"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
  live.clear();
  ReleaseHeap();
}
BENCHMARK(BM_ShortLivedLists);

// The longest single allocation, which is where a collection happens.
void BM_LongestPause(benchmark::State& state) {
  uint64_t liveBytes = static_cast<uint64_t>(state.range(0)) << 20;
  StartHeap(liveBytes * 2 + (16u << 20));
  RootedList live;
  BuildLiveSet(live, liveBytes);
  double longest = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20000; ++i) {
      auto start = std::chrono::steady_clock::now();
      ChurnOnce();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ms > longest) longest = ms;
    }
  }
  state.counters["longest_pause_ms"] = longest;
  state.counters["collections"] = static_cast<double>(GetHeapStats().collections);
  live.clear();
  ReleaseHeap();
}
BENCHMARK(BM_LongestPause)->Arg(1)->Arg(50)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
