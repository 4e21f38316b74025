// The global event queue: events identified by registered names, either queued and delivered at
// fixed points of the main loop (PostEvent, then ProcessEvents) or sent at once (SendEvent) to
// every IGlobalEventListener.
//
// Names are registered by the parts that own the events; posting by name requires the name to be
// registered, so events are only accepted while their owner exists. Identifiers start at 1 and
// are never reused.
//
// Delivery: each listener sees all queued events before the next listener sees any. Events
// posted during a delivery arrive at the next one. Listeners added or removed during a delivery
// change the list when it ends; a listener removed during a delivery gets no further events from
// it and no immediate sends. The queue owns none of its listeners.
//
// GetGlobalQueue() is the one queue of the process (engine code only; it is published as the
// service "GlobalQueue" by the application).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/EventRecords.h"
#include "core/Service.h"

namespace Tamb {

class IGlobalEventListener {
public:
    virtual ~IGlobalEventListener() = default;
    virtual void OnGlobalEvent(const tGlobalEvent& event) = 0;

    // Set while the listener is being removed during a delivery.
    bool IsRemovedMark() const { return removed_ != 0; }
    void SetRemovedMark(bool on) { removed_ = on ? 1 : 0; }

private:
    std::uint8_t removed_ = 0;
};

class IEventQueue : public Service::Service {
public:
    // The existing identifier of a registered name, else a new one.
    virtual std::int32_t RegisterEvent(const std::string& name) = 0;
    virtual void UnregisterEvent(std::int32_t id) = 0;
    // -1 for an unknown name.
    virtual std::int32_t FindEvent(const std::string& name) const = 0;
    virtual void AddListener(IGlobalEventListener* listener) = 0;
    virtual void RemoveListener(IGlobalEventListener* listener) = 0;
    // Queued; an unknown name is ignored.
    virtual void PostEvent(const std::string& name, std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                           std::intptr_t p3 = 0, std::intptr_t p4 = 0) = 0;
    // Queued; an unknown name is logged.
    virtual void PostEvent(const std::string& name, const std::string& text, std::intptr_t p1 = 0,
                           std::intptr_t p2 = 0, std::intptr_t p3 = 0, std::intptr_t p4 = 0) = 0;
    // A copy carrying the name's identifier is queued; an unknown name is ignored.
    virtual void PostEvent(const std::string& name, const tGlobalEvent& event) = 0;
    virtual void PostEvent(const tGlobalEvent& event) = 0;
    // Sent at once; unknown names are ignored.
    virtual void SendEvent(const std::string& name, const tGlobalEvent& event) = 0;
    virtual void SendEvent(const std::string& name, const std::string& text, std::intptr_t p1 = 0,
                           std::intptr_t p2 = 0, std::intptr_t p3 = 0, std::intptr_t p4 = 0) = 0;
    virtual void SendEvent(const tGlobalEvent& event) = 0;
    // Delivers the queued events.
    virtual void ProcessEvents() = 0;
};

class CEventQueue : public IGlobalEventListener, public IEventQueue {
public:
    CEventQueue();
    ~CEventQueue() override;
    CEventQueue(const CEventQueue&) = delete;
    CEventQueue& operator=(const CEventQueue&) = delete;

    void OnGlobalEvent(const tGlobalEvent& event) override;

    std::int32_t RegisterEvent(const std::string& name) override;
    void UnregisterEvent(std::int32_t id) override;
    std::int32_t FindEvent(const std::string& name) const override;
    void AddListener(IGlobalEventListener* listener) override;
    void RemoveListener(IGlobalEventListener* listener) override;
    // The defaults repeat the interface's so calls on a CEventQueue read the same.
    void PostEvent(const std::string& name, std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                   std::intptr_t p3 = 0, std::intptr_t p4 = 0) override;
    void PostEvent(const std::string& name, const std::string& text, std::intptr_t p1 = 0,
                   std::intptr_t p2 = 0, std::intptr_t p3 = 0, std::intptr_t p4 = 0) override;
    void PostEvent(const std::string& name, const tGlobalEvent& event) override;
    void PostEvent(const tGlobalEvent& event) override;
    void SendEvent(const std::string& name, const tGlobalEvent& event) override;
    void SendEvent(const std::string& name, const std::string& text, std::intptr_t p1 = 0,
                   std::intptr_t p2 = 0, std::intptr_t p3 = 0, std::intptr_t p4 = 0) override;
    void SendEvent(const tGlobalEvent& event) override;
    void ProcessEvents() override;

    std::size_t RegisteredEventCount() const { return names_.size(); }
    std::size_t QueuedEventCount() const { return queued_.size() + postedDuringDelivery_.size(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    bool IsDelivering() const { return delivering_; }

private:
    bool IsListed(const IGlobalEventListener* listener) const;

    std::int32_t lastId_ = 0;
    std::int32_t addListenerId_ = 0;
    std::int32_t removeListenerId_ = 0;
    std::vector<IGlobalEventListener*> listeners_;
    std::vector<IGlobalEventListener*> pendingAdditions_;
    std::set<IGlobalEventListener*> pendingRemovals_;
    std::deque<tGlobalEvent> queued_;
    std::deque<tGlobalEvent> postedDuringDelivery_;
    std::map<std::string, std::int32_t> names_;
    bool delivering_ = false;
    bool changes_ = false;
};

// The process-wide queue, created on first use and destroyed at process exit.
CEventQueue& GetGlobalQueue();

}  // namespace Tamb
