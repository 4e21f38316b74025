// Drives the global queue and a typed producer with operations read from the input, including
// handlers that add, remove, post, send and deliver while a delivery runs. Nothing may crash,
// leak or touch a listener after it was removed and destroyed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/EventProducer.h"
#include "core/EventQueue.h"

namespace {

// Input bytes act as a small program: the main loop hands them to World::Step, and each step works
// on the queue, the producer or their listeners. Handlers called during a delivery read from the
// same Input and may call Step again, so later bytes decide what happens inside that delivery.
// Bytes 0, 3, 1, 1, for example, add global listener 0, send "A" and, when its handler runs, make
// that listener remove itself.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    int depth = 0;
    bool More() const { return at < size; }
    std::uint8_t Next() { return at < size ? data[at++] : 0; }
};

constexpr int kListeners = 4;

struct World;

struct GlobalListener : Tamb::IGlobalEventListener {
    World* world = nullptr;
    void OnGlobalEvent(const Tamb::tGlobalEvent& event) override;
};

struct TypedListener : Tamb::EventListener<int> {
    World* world = nullptr;
    bool HandleEvent(const int& event) override;
};

struct World {
    Input& input;
    Tamb::CEventQueue queue;
    Tamb::EventProducer<int> producer;
    std::array<std::unique_ptr<GlobalListener>, kListeners> globals;
    std::array<std::unique_ptr<TypedListener>, kListeners> typed;

    explicit World(Input& in) : input(in) {
        queue.RegisterEvent("A");
        queue.RegisterEvent("B");
        for (int i = 0; i < kListeners; ++i) {
            Renew(i);
        }
    }
    // Members are destroyed in reverse order, so the global listeners go before the queue; they
    // are taken out here while both still exist, whether or not a step had added them.
    ~World() {
        for (auto& listener : globals) {
            queue.RemoveListener(listener.get());
        }
        queue.UnregisterEvent(queue.FindEvent("A"));
        queue.UnregisterEvent(queue.FindEvent("B"));
    }

    // Assigning the new object destroys the old one at once, so a listener being replaced must
    // already be out of the queue and the producer.
    void Renew(int i) {
        globals[i] = std::make_unique<GlobalListener>();
        globals[i]->world = this;
        typed[i] = std::make_unique<TypedListener>();
        typed[i]->world = this;
    }

    // One operation; inside handlers the nesting is limited so every input ends.
    void Step() {
        // At most five steps nest; a sixth returns without reading a byte.
        if (input.depth > 4) {
            return;
        }
        ++input.depth;
        const std::uint8_t op = input.Next();
        // One byte gives both choices: 0x11 is 17, so 17 % 12 selects case 5 and 17 >> 4 selects
        // listener 1.
        const int who = (op >> 4) % kListeners;
        switch (op % 12) {
            case 0:
                queue.AddListener(globals[who].get());
                break;
            case 1:
                queue.RemoveListener(globals[who].get());
                break;
            case 2:
                queue.PostEvent(op & 0x20 ? "A" : "B", "text", op);
                break;
            case 3:
                queue.SendEvent("A", "sent", op);
                break;
            case 4:
                queue.ProcessEvents();
                break;
            case 5:
                producer.AddListener(typed[who].get());
                break;
            case 6:
                producer.RemoveListener(typed[who].get());
                break;
            case 7:
                producer.RemoveAllListeners();
                break;
            case 8:
                producer.PostEvent(op);
                break;
            case 9:
                producer.SendEvent(op);
                break;
            case 10:
                producer.ProcessListenerQueues();
                break;
            // A step started by a handler has a depth of at least 2, so depth 1 also rules out a
            // running producer delivery.
            case 11:
                // Only outside every delivery: the owners' rule is to remove before destroying.
                if (input.depth == 1 && !queue.IsDelivering()) {
                    queue.RemoveListener(globals[who].get());
                    producer.RemoveListener(typed[who].get());
                    Renew(who);
                }
                break;
        }
        --input.depth;
    }
};

void GlobalListener::OnGlobalEvent(const Tamb::tGlobalEvent&) {
    if (world->input.More() && (world->input.Next() & 1)) {
        world->Step();
    }
}

bool TypedListener::HandleEvent(const int& event) {
    if (world->input.More() && (world->input.Next() & 1)) {
        world->Step();
    }
    // Case 8 posts multiples of 4, such as 20, which return true; case 9 sends values such as 21,
    // which return false.
    return (event & 3) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input{data, size};
    World world(input);
    while (input.More()) {
        world.Step();
    }
    // The input is used up by now, so handlers return without another step and these drains add no
    // events.
    world.queue.ProcessEvents();
    world.producer.ProcessListenerQueues();
    return 0;
}
