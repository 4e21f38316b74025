/*
 * Counts nested deliveries in one shared state and holds back deletions while the count is above
 * zero. Dispose queues components during that time, and the last scope to close empties the queue.
 */
#include "gui/DeliveryScope.h"

#include <vector>

#include "gui/Component.h"

namespace Tamb::Gui {
namespace {

struct DeliveryState {
    int depth = 0;
    bool flushing = false;
    std::vector<CComponent*> graveyard;
};

DeliveryState& State() {
    static DeliveryState state;
    return state;
}

}  // namespace

DeliveryScope::DeliveryScope() {
    ++State().depth;
}

DeliveryScope::~DeliveryScope() {
    DeliveryState& state = State();
    // A destructor run by the flush may open and close a scope of its own, bringing the depth back
    // to zero; the flag stops it from starting a second flush inside the first.
    if (--state.depth > 0 || state.flushing) {
        return;
    }
    state.flushing = true;
    // Destructors may dispose of further components; they join the loop.
    while (!state.graveyard.empty()) {
        // Swapped out first, since a deletion may append to the graveyard and invalidate iterators
        // over it.
        std::vector<CComponent*> batch;
        batch.swap(state.graveyard);
        for (CComponent* component : batch) {
            delete component;
        }
    }
    state.flushing = false;
}

bool DeliveryScope::IsDelivering() {
    return State().depth > 0;
}

void DeliveryScope::Dispose(CComponent* component) {
    if (component == nullptr) {
        return;
    }
    DeliveryState& state = State();
    if (state.depth > 0 || state.flushing) {
        state.graveyard.push_back(component);
        return;
    }
    delete component;
}

}  // namespace Tamb::Gui
