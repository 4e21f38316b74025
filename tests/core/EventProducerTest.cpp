/*
 * Checks how a producer delivers events to its listeners, either at once with SendEvent or through
 * a queue in each listener with PostEvent and ProcessListenerQueues. Listener logs every event it
 * gets, then runs an optional hook, then returns the result set by the test. The hooks change the
 * listener list or send again from inside a delivery, and the shared log shows when such a change
 * takes effect. Single additions and removals wait until the outermost send is over, while
 * RemoveAllListeners also cuts the running one short.
 */
#include "core/EventProducer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Event {
    int value = 0;
};

// Logs "name:value"; the handler's result and an optional hook are set per test.
class Listener : public Tamb::EventListener<Event> {
public:
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    bool HandleEvent(const Event& event) override {
        // Logged before the hook runs, so entries from a nested send come after the entry of the
        // event that caused it.
        log_.push_back(name_ + ":" + std::to_string(event.value));
        if (hook) {
            hook(event);
        }
        return handles(event);
    }
    // Decides per event whether it counts as handled. The default handles nothing.
    std::function<bool(const Event&)> handles = [](const Event&) { return false; };
    std::function<void(const Event&)> hook;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

using Producer = Tamb::EventProducer<Event>;

TEST(EventProducer, SendReachesEveryListenerInOrder) {
    std::vector<std::string> log;
    Producer producer;
    Listener a("a", log), b("b", log);
    producer.AddListener(&a);
    producer.AddListener(&b);
    // Adding a listener twice has no effect, so the count stays at 2 and "a" gets each event once.
    producer.AddListener(&a);
    EXPECT_EQ(producer.ListenerCount(), 2u);

    EXPECT_FALSE(producer.SendEvent({1}));
    b.handles = [](const Event&) { return true; };
    // One listener that handles the event is enough for a true result: a returns false here and b
    // returns true.
    EXPECT_TRUE(producer.SendEvent({2}));  // every listener still gets it
    const std::vector<std::string> expected = {"a:1", "b:1", "a:2", "b:2"};
    EXPECT_EQ(log, expected);

    producer.RemoveListener(&a);
    // Removing a listener that is no longer listed is allowed and does nothing.
    producer.RemoveListener(&a);
    log.clear();
    producer.SendEvent({3});
    EXPECT_EQ(log, std::vector<std::string>{"b:3"});
}

TEST(EventProducer, AHandledQueuedEventLeavesTheRestForTheNextRound) {
    std::vector<std::string> log;
    Producer producer;
    Listener listener("l", log), other("o", log);
    // Only event 1 is handled, and only by this listener. Its round ends there with 2 and 3 still
    // queued, while the other listener handles nothing and gets all three in one round. This works
    // because each listener has its own queue.
    listener.handles = [](const Event& event) { return event.value == 1; };
    producer.AddListener(&listener);
    producer.AddListener(&other);
    producer.PostEvent({1});
    producer.PostEvent({2});
    producer.PostEvent({3});
    EXPECT_TRUE(log.empty());

    producer.ProcessListenerQueues();
    EXPECT_EQ(log, (std::vector<std::string>{"l:1", "o:1", "o:2", "o:3"}));
    EXPECT_EQ(listener.QueuedEventCount(), 2u);
    log.clear();
    // Neither 2 nor 3 is handled, so this round empties the queue. The other listener has nothing
    // left and logs nothing.
    producer.ProcessListenerQueues();
    EXPECT_EQ(log, (std::vector<std::string>{"l:2", "l:3"}));
    EXPECT_EQ(listener.QueuedEventCount(), 0u);
}

TEST(EventProducer, EventsQueuedWhileProcessingWaitForTheNextRound) {
    std::vector<std::string> log;
    Listener listener("l", log);
    // A handler that queues to itself again must not keep the loop running.
    listener.hook = [&](const Event& event) { listener.QueueEvent({event.value + 1}); };
    listener.QueueEvent({1});
    listener.ProcessEvents();
    EXPECT_EQ(log, std::vector<std::string>{"l:1"});
    // Handling event 1 queued event 2, which is still waiting.
    EXPECT_EQ(listener.QueuedEventCount(), 1u);
}

TEST(EventProducer, RemovingALaterListenerDuringASendTakesEffectAfterIt) {
    std::vector<std::string> log;
    Producer producer;
    Listener first("first", log), second("second", log);
    // The removal is requested before second has had its turn, yet second still gets event 1. It
    // is gone once the send has returned.
    first.hook = [&](const Event&) { producer.RemoveListener(&second); };
    producer.AddListener(&first);
    producer.AddListener(&second);
    producer.SendEvent({1});
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "second:1"}));
    EXPECT_FALSE(producer.HasListener(&second));
    log.clear();
    producer.SendEvent({2});
    EXPECT_EQ(log, std::vector<std::string>{"first:2"});
}

TEST(EventProducer, RemoveAllDuringASendEndsTheWalk) {
    std::vector<std::string> log;
    Producer producer;
    Listener first("first", log), second("second", log), late("late", log);
    first.hook = [&](const Event&) {
        // Unlike a single removal, this ends the running send, so second no longer gets event 1.
        producer.RemoveAllListeners();
        producer.AddListener(&late);  // asked for after the removal: it stays
    };
    producer.AddListener(&first);
    producer.AddListener(&second);
    producer.SendEvent({1});
    EXPECT_EQ(log, std::vector<std::string>{"first:1"});
    EXPECT_EQ(producer.ListenerCount(), 1u);
    EXPECT_TRUE(producer.HasListener(&late));
}

TEST(EventProducer, AdditionsDuringASendJoinAfterIt) {
    std::vector<std::string> log;
    Producer producer;
    Listener first("first", log), added("added", log);
    // The hook runs on both sends, and its second request is a duplicate. The new listener misses
    // event 1, during which it was added, and hears event 2.
    first.hook = [&](const Event&) { producer.AddListener(&added); };
    producer.AddListener(&first);
    producer.SendEvent({1});
    producer.SendEvent({2});
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "first:2", "added:2"}));
    EXPECT_EQ(producer.ListenerCount(), 2u);
}

TEST(EventProducer, ANestedSendDoesNotChangeTheOuterWalk) {
    std::vector<std::string> log;
    Producer producer;
    Listener first("first", log), second("second", log), third("third", log);
    // On the outer event, first removes second and sends again; the inner send must not apply
    // the removal while the outer walk still runs.
    first.hook = [&](const Event& event) {
        // Only the outer event acts; without this condition the inner send would start another one
        // without end.
        if (event.value == 1) {
            producer.RemoveListener(&second);
            producer.AddListener(&third);
            producer.SendEvent({2});
        }
    };
    producer.AddListener(&first);
    producer.AddListener(&second);
    producer.SendEvent({1});
    // Event 2 is sent from inside first's handler, so both listeners get it before second gets
    // event 1. The removal of second and the addition of third wait for the outer send, so second
    // hears both events and third hears neither.
    const std::vector<std::string> expected = {"first:1", "first:2", "second:2", "second:1"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(producer.HasListener(&second));
    EXPECT_TRUE(producer.HasListener(&third));
}

TEST(EventProducer, RemoveAndAddAgainDuringADeliveryKeepsTheListener) {
    std::vector<std::string> log;
    Producer producer;
    Listener first("first", log), second("second", log), brief("brief", log);
    first.hook = [&](const Event&) {
        // The last request made during a delivery decides: second is removed and then added, so it
        // stays; brief is added and then removed, so it doesn't join.
        producer.RemoveListener(&second);
        producer.AddListener(&second);
        producer.AddListener(&brief);
        producer.RemoveListener(&brief);
    };
    producer.AddListener(&first);
    producer.AddListener(&second);
    producer.SendEvent({1});
    EXPECT_TRUE(producer.HasListener(&second));
    EXPECT_FALSE(producer.HasListener(&brief));
    // A null listener is ignored, which leaves first and second in the count.
    producer.AddListener(nullptr);
    EXPECT_EQ(producer.ListenerCount(), 2u);
}

}  // namespace
