/*
 * Maps registered names to numeric identifiers and hands events to a list of listeners, either
 * queued until ProcessEvents or at once through SendEvent. The overloads taking a name look up its
 * identifier and end in the overload that takes only an event. While ProcessEvents walks the list,
 * delivering_ is set: posts then go to a second queue, and additions and removals are recorded and
 * applied when the walk ends. The queue adds itself as the first listener, so listeners can also
 * be added and removed by event.
 */
#include "core/EventQueue.h"

#include <algorithm>
#include <utility>

#include "core/DebugOutput.h"

namespace Tamb {

namespace {
constexpr const char* kAddListenerName = "Queue.AddListener";
constexpr const char* kRemoveListenerName = "Queue.RemoveListener";

tGlobalEvent MakeEvent(std::int32_t id, const std::string& text, std::intptr_t p1, std::intptr_t p2,
                       std::intptr_t p3, std::intptr_t p4) {
    tGlobalEvent event;
    event.id = id;
    event.p1 = p1;
    event.p2 = p2;
    event.p3 = p3;
    event.p4 = p4;
    event.text = text;
    return event;
}
}  // namespace

// The two own names take the identifiers 1 and 2. Being listed first, the queue reads the whole
// batch before the other listeners, so a listener whose removal was posted gets nothing from that
// batch.
CEventQueue::CEventQueue() {
    addListenerId_ = RegisterEvent(kAddListenerName);
    removeListenerId_ = RegisterEvent(kRemoveListenerName);
    AddListener(this);
}

// Drops its own two names first, so what is left in names_ was registered by others and is
// reported by name.
CEventQueue::~CEventQueue() {
    UnregisterEvent(addListenerId_);
    UnregisterEvent(removeListenerId_);
    if (!names_.empty()) {
        DebugPrint("CEventQueue %d Events not unregistered!", static_cast<int>(names_.size()));
        for (const auto& entry : names_) {
            DebugPrint("Event %s", entry.first.c_str());
        }
    }
    names_.clear();
    listeners_.clear();
    pendingAdditions_.clear();
    pendingRemovals_.clear();
    queued_.clear();
    postedDuringDelivery_.clear();
}

void CEventQueue::OnGlobalEvent(const tGlobalEvent& event) {
    if (event.id == addListenerId_) {
        AddListener(event.ObjectParam<IGlobalEventListener>());
    } else if (event.id == removeListenerId_) {
        RemoveListener(event.ObjectParam<IGlobalEventListener>());
    }
}

std::int32_t CEventQueue::RegisterEvent(const std::string& name) {
    auto it = names_.find(name);
    if (it != names_.end()) {
        return it->second;
    }
    names_[name] = ++lastId_;
    return lastId_;
}

// Searches by value because the map is keyed by name; an unknown identifier changes nothing.
// Events already queued keep their identifier and are still delivered.
void CEventQueue::UnregisterEvent(std::int32_t id) {
    for (auto it = names_.begin(); it != names_.end(); ++it) {
        if (it->second == id) {
            names_.erase(it);
            return;
        }
    }
}

std::int32_t CEventQueue::FindEvent(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? -1 : it->second;
}

bool CEventQueue::IsListed(const IGlobalEventListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void CEventQueue::AddListener(IGlobalEventListener* listener) {
    if (listener == nullptr || IsListed(listener)) {
        return;
    }
    if (delivering_) {
        if (std::find(pendingAdditions_.begin(), pendingAdditions_.end(), listener) ==
            pendingAdditions_.end()) {
            pendingAdditions_.push_back(listener);
        }
        changes_ = true;
        return;
    }
    // A listener removed during an earlier delivery may come back; it hears sends again.
    listener->SetRemovedMark(false);
    listeners_.push_back(listener);
}

void CEventQueue::RemoveListener(IGlobalEventListener* listener) {
    if (listener == nullptr) {
        return;
    }
    if (delivering_) {
        changes_ = true;
        // The listener stays in listeners_ until the walk ends, so this mark is what keeps
        // SendEvent from calling it in the meantime.
        listener->SetRemovedMark(true);
        pendingRemovals_.insert(listener);
        return;
    }
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) {
        listeners_.erase(it);
    }
}

void CEventQueue::PostEvent(const std::string& name, std::intptr_t p1, std::intptr_t p2,
                            std::intptr_t p3, std::intptr_t p4) {
    const std::int32_t id = FindEvent(name);
    if (id != -1) {
        PostEvent(MakeEvent(id, std::string(), p1, p2, p3, p4));
    }
}

void CEventQueue::PostEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                            std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) {
    const std::int32_t id = FindEvent(name);
    if (id == -1) {
        DebugPrint("Event %s not found (%d Events registered)", name.c_str(),
                   static_cast<int>(names_.size()));
        return;
    }
    PostEvent(MakeEvent(id, text, p1, p2, p3, p4));
}

void CEventQueue::PostEvent(const std::string& name, const tGlobalEvent& event) {
    const std::int32_t id = FindEvent(name);
    if (id != -1) {
        tGlobalEvent copy = event;
        copy.id = id;
        PostEvent(copy);
    }
}

void CEventQueue::PostEvent(const tGlobalEvent& event) {
    // ProcessEvents is iterating over queued_ at this point, and appending to a deque invalidates
    // its iterators, so the event goes to the second queue.
    if (delivering_) {
        postedDuringDelivery_.push_back(event);
    } else {
        queued_.push_back(event);
    }
}

void CEventQueue::SendEvent(const std::string& name, const tGlobalEvent& event) {
    const std::int32_t id = FindEvent(name);
    if (id != -1) {
        tGlobalEvent copy = event;
        copy.id = id;
        SendEvent(copy);
    }
}

void CEventQueue::SendEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                            std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) {
    const std::int32_t id = FindEvent(name);
    if (id != -1) {
        SendEvent(MakeEvent(id, text, p1, p2, p3, p4));
    }
}

void CEventQueue::SendEvent(const tGlobalEvent& event) {
    // Outside a delivery a handler may change the list at once; walk a snapshot and only call
    // listeners that are still listed (a removed one may already be gone).
    const std::vector<IGlobalEventListener*> snapshot = listeners_;
    // This walk does not set delivering_ itself, so outside ProcessEvents a handler's additions
    // and removals take effect at once. A listener added that way is missing from the snapshot and
    // does not get this event.
    for (IGlobalEventListener* listener : snapshot) {
        if (IsListed(listener) && !listener->IsRemovedMark()) {
            listener->OnGlobalEvent(event);
        }
    }
}

void CEventQueue::ProcessEvents() {
    // A handler calling ProcessEvents again would walk the events being delivered.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    // With listeners X and Y and queued events 5 and 6, the calls run X5, X6, Y5, Y6. If X removes
    // Y while handling 5, Y gets neither event; if X removes itself there, it misses 6.
    for (IGlobalEventListener* listener : listeners_) {
        if (pendingRemovals_.count(listener) != 0) {
            continue;
        }
        for (const tGlobalEvent& event : queued_) {
            listener->OnGlobalEvent(event);
            if (changes_ && pendingRemovals_.count(listener) != 0) {
                break;
            }
        }
    }
    queued_.clear();
    // The posts made during the walk become the next batch and the second queue is left empty. A
    // handler that posts again on every event therefore cannot keep this call running.
    std::swap(queued_, postedDuringDelivery_);
    for (IGlobalEventListener* listener : pendingAdditions_) {
        if (!IsListed(listener)) {
            listeners_.push_back(listener);
            // Removals are applied after additions, so a listener both added and removed in one
            // delivery ends up unlisted. Its mark is not touched here, since it may already have
            // been destroyed.
            if (pendingRemovals_.count(listener) == 0) {
                listener->SetRemovedMark(false);
            }
        }
    }
    pendingAdditions_.clear();
    for (IGlobalEventListener* listener : pendingRemovals_) {
        auto it = std::find(listeners_.begin(), listeners_.end(), listener);
        if (it != listeners_.end()) {
            listeners_.erase(it);
        }
    }
    pendingRemovals_.clear();
    delivering_ = false;
    changes_ = false;
}

CEventQueue& GetGlobalQueue() {
    static CEventQueue queue;
    return queue;
}

}  // namespace Tamb
