// Cost of the event paths the main loop takes every step: queued global events delivered to a
// few listeners, immediate global sends, and typed sends and queue processing.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/EventProducer.h"
#include "core/EventQueue.h"

namespace {

// Adds up p1 so that each delivery has an effect the benchmark can observe.
struct CountingListener : Tamb::IGlobalEventListener {
    long long seen = 0;
    void OnGlobalEvent(const Tamb::tGlobalEvent& event) override { seen += event.p1; }
};

struct CountingTyped : Tamb::EventListener<int> {
    long long seen = 0;
    bool HandleEvent(const int& event) override {
        seen += event;
        return false;
    }
};

void BM_GlobalPostAndDeliver(benchmark::State& state) {
    Tamb::CEventQueue queue;
    const int id = queue.RegisterEvent("App.StateInitialized");
    // Sized once and never grown, because the queue is given pointers to the elements.
    std::vector<CountingListener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& listener : listeners) {
        queue.AddListener(&listener);
    }
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            queue.PostEvent("App.StateInitialized", "GSGame", i);
        }
        // Drains the queue in every iteration, so the eight posts do not pile up from one to the
        // next.
        queue.ProcessEvents();
    }
    benchmark::DoNotOptimize(listeners.front().seen);
    // Items are posted events, not deliveries: time per item therefore includes reaching all
    // listeners, and rises with their number.
    state.SetItemsProcessed(state.iterations() * 8);
    queue.UnregisterEvent(id);
}
BENCHMARK(BM_GlobalPostAndDeliver)->Arg(1)->Arg(4)->Arg(16);

void BM_GlobalSend(benchmark::State& state) {
    Tamb::CEventQueue queue;
    const int id = queue.RegisterEvent("App.Info.ShuttingDown");
    std::vector<CountingListener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& listener : listeners) {
        queue.AddListener(&listener);
    }
    // Filled in once outside the loop, with the id from RegisterEvent, so only SendEvent is timed
    // and no event name is passed.
    Tamb::tGlobalEvent event;
    event.id = id;
    event.p1 = 1;
    for (auto _ : state) {
        queue.SendEvent(event);
    }
    benchmark::DoNotOptimize(listeners.front().seen);
    state.SetItemsProcessed(state.iterations());
    queue.UnregisterEvent(id);
}
BENCHMARK(BM_GlobalSend)->Arg(1)->Arg(4)->Arg(16);

void BM_TypedSend(benchmark::State& state) {
    Tamb::EventProducer<int> producer;
    std::vector<CountingTyped> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& listener : listeners) {
        producer.AddListener(&listener);
    }
    for (auto _ : state) {
        // The result is handed to DoNotOptimize so the compiler cannot discard it.
        benchmark::DoNotOptimize(producer.SendEvent(1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypedSend)->Arg(1)->Arg(4)->Arg(16);

void BM_TypedPostAndProcess(benchmark::State& state) {
    Tamb::EventProducer<int> producer;
    // The listener count is fixed at 4 here; the typed send above is the one that varies it.
    std::vector<CountingTyped> listeners(4);
    for (auto& listener : listeners) {
        producer.AddListener(&listener);
    }
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            producer.PostEvent(i);
        }
        // Posting and processing are timed together, eight events per pass, which is why the item
        // count is multiplied by 8.
        producer.ProcessListenerQueues();
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_TypedPostAndProcess);

}  // namespace
