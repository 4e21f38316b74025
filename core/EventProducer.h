// Typed events: an EventProducer<T> keeps a list of EventListener<T>s and either delivers an
// event at once (SendEvent) or puts a copy into each listener's own queue (PostEvent), which the
// listeners work through when the producer tells them to (ProcessListenerQueues).
//
// Handlers may add or remove listeners while a delivery runs: such requests are recorded and
// applied when the outermost delivery ends, so the walk in progress is never disturbed. A
// handler that calls RemoveAllListeners ends the walk after itself.
//
// Neither side owns the other: a listener's owner removes it from every producer before
// destroying it. Plug-ins implement these interfaces from this header, so the slot order of the
// virtual operations is part of the plug-in contract.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace Tamb {

template <class T>
class IEventListener {
public:
    virtual ~IEventListener() = default;
    // Appends a copy to this listener's queue.
    virtual void QueueEvent(const T& event) = 0;
    // True when the event was handled.
    virtual bool HandleEvent(const T& event) = 0;
    // Works through the queue; stops after the first event that was handled.
    virtual void ProcessEvents() = 0;
};

template <class T>
class EventListener : public IEventListener<T> {
public:
    void QueueEvent(const T& event) override { queued_.push_back(event); }

    // Only the events queued before the call are looked at; events queued by the handlers wait
    // for the next call, so a handler that queues again cannot keep this loop running.
    void ProcessEvents() override {
        std::size_t remaining = queued_.size();
        while (remaining > 0 && !queued_.empty()) {
            --remaining;
            T event = std::move(queued_.front());
            queued_.pop_front();
            if (this->HandleEvent(event)) {
                break;
            }
        }
    }

    std::size_t QueuedEventCount() const { return queued_.size(); }
    void ClearQueuedEvents() { queued_.clear(); }

private:
    std::deque<T> queued_;
};

template <class T>
class IEventProducer {
public:
    virtual ~IEventProducer() = default;
    virtual void AddListener(IEventListener<T>* listener) = 0;
    virtual void RemoveListener(IEventListener<T>* listener) = 0;
    virtual void RemoveAllListeners() = 0;
    // Queues a copy with every listener.
    virtual void PostEvent(const T& event) = 0;
    // Delivers at once to every listener; true when any of them handled it.
    virtual bool SendEvent(const T& event) = 0;
    // Every listener works through its queue.
    virtual void ProcessListenerQueues() = 0;
};

template <class T>
class EventProducer : public IEventProducer<T> {
public:
    void AddListener(IEventListener<T>* listener) override {
        if (listener == nullptr) {
            return;
        }
        if (depth_ > 0) {
            Erase(pendingRemovals_, listener);  // removed and added again: it stays
            if (!Contains(listeners_, listener) && !Contains(pendingAdditions_, listener)) {
                pendingAdditions_.push_back(listener);
                changes_ = true;
            }
            return;
        }
        if (!Contains(listeners_, listener)) {
            listeners_.push_back(listener);
        }
    }

    void RemoveListener(IEventListener<T>* listener) override {
        if (depth_ > 0) {
            Erase(pendingAdditions_, listener);
            if (Contains(listeners_, listener) && !Contains(pendingRemovals_, listener)) {
                pendingRemovals_.push_back(listener);
                changes_ = true;
            }
            return;
        }
        auto it = std::find(listeners_.begin(), listeners_.end(), listener);
        if (it != listeners_.end()) {
            listeners_.erase(it);
        }
    }

    void RemoveAllListeners() override {
        if (depth_ > 0) {
            pendingRemovals_ = listeners_;
            pendingAdditions_.clear();
            changes_ = true;
            abort_ = true;
            return;
        }
        listeners_.clear();
    }

    void PostEvent(const T& event) override {
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            listeners_[i]->QueueEvent(event);
        }
    }

    bool SendEvent(const T& event) override {
        ++depth_;
        bool handled = false;
        // The list only changes when the outermost delivery ends, so indices stay valid.
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i]->HandleEvent(event)) {
                handled = true;
            }
            if (abort_) {
                break;
            }
        }
        --depth_;
        ApplyChanges();
        return handled;
    }

    void ProcessListenerQueues() override {
        ++depth_;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            listeners_[i]->ProcessEvents();
            if (abort_) {
                break;
            }
        }
        --depth_;
        ApplyChanges();
    }

    std::size_t ListenerCount() const { return listeners_.size(); }
    bool HasListener(const IEventListener<T>* listener) const {
        return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
    }

private:
    template <class List>
    static bool Contains(const List& list, const IEventListener<T>* listener) {
        return std::find(list.begin(), list.end(), listener) != list.end();
    }
    static void Erase(std::vector<IEventListener<T>*>& list, const IEventListener<T>* listener) {
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    }

    // Runs when a delivery ends; only the outermost one applies the recorded changes.
    void ApplyChanges() {
        if (depth_ > 0) {
            return;
        }
        abort_ = false;
        if (!changes_) {
            return;
        }
        for (IEventListener<T>* listener : pendingAdditions_) {
            if (!Contains(listeners_, listener)) {
                listeners_.push_back(listener);
            }
        }
        pendingAdditions_.clear();
        for (IEventListener<T>* listener : pendingRemovals_) {
            auto it = std::find(listeners_.begin(), listeners_.end(), listener);
            if (it != listeners_.end()) {
                listeners_.erase(it);
            }
        }
        pendingRemovals_.clear();
        changes_ = false;
    }

    std::vector<IEventListener<T>*> listeners_;
    std::vector<IEventListener<T>*> pendingAdditions_;
    std::vector<IEventListener<T>*> pendingRemovals_;
    bool changes_ = false;
    bool abort_ = false;
    int depth_ = 0;
};

}  // namespace Tamb
