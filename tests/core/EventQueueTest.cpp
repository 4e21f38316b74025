/*
 * Checks the global event queue: names are registered for integer identifiers, events are posted
 * for later or sent at once, and listeners may change the list while they are being called.
 * Recorder logs each event as one line and can run a hook inside the handler, which is how the
 * tests post, send, add, remove and even destroy listeners in the middle of a delivery. Posted
 * events wait for ProcessEvents, whereas SendEvent reaches the listeners before it returns. The
 * queue registers two names of its own and lists itself as a listener, which explains the
 * identifiers and counts expected here.
 */
#include "core/EventQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/core/MessageCapture.h"

namespace {

using Tamb::CEventQueue;
using Tamb::tGlobalEvent;

// Logs "name:id:text" for every event; an optional hook runs inside the handler.
class Recorder : public Tamb::IGlobalEventListener {
public:
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnGlobalEvent(const tGlobalEvent& event) override {
        // Logged before the hook, so whatever the hook sends appears after this entry.
        log_.push_back(name_ + ":" + std::to_string(event.id) + ":" + event.text);
        if (hook) {
            hook(event);
        }
    }
    std::function<void(const tGlobalEvent&)> hook;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(EventQueue, IdentifiersStartAtOneAndAreNeverReused) {
    CEventQueue queue;
    // The queue's own two names come first.
    EXPECT_EQ(queue.FindEvent("Queue.AddListener"), 1);
    EXPECT_EQ(queue.FindEvent("Queue.RemoveListener"), 2);
    const int change = queue.RegisterEvent("App.ChangeState");
    // The first name a test registers gets 3, after the queue's own two. The expected logs further
    // down rely on this when they contain ":3:".
    EXPECT_EQ(change, 3);
    // Registering a known name returns its present identifier instead of a new one.
    EXPECT_EQ(queue.RegisterEvent("App.ChangeState"), change);
    EXPECT_EQ(queue.FindEvent("App.ChangeState"), change);
    EXPECT_EQ(queue.FindEvent("app.changestate"), -1);

    queue.UnregisterEvent(change);
    EXPECT_EQ(queue.FindEvent("App.ChangeState"), -1);
    // Identifier 3 is free again but isn't handed out a second time, so an old identifier can't
    // come to mean a different event.
    EXPECT_EQ(queue.RegisterEvent("App.ChangeState"), 4);
    queue.UnregisterEvent(4);
    queue.UnregisterEvent(99);  // unknown: nothing happens
    // Both registrations of "App.ChangeState" are gone, which leaves the queue's own two names.
    EXPECT_EQ(queue.RegisteredEventCount(), 2u);
}

TEST(EventQueue, UnknownNamesAreIgnoredAndOnlyTextPostsReportThem) {
    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    CEventQueue queue;
    queue.RegisterEvent("App.ShutDown");
    // These four calls cover the silent cases: a post with numbers, a post with a record, and both
    // forms of send. An unknown name drops the event without a message.
    queue.PostEvent("App.ToggleWindowMode", 1, 2, 3, 4);
    queue.PostEvent("App.ToggleWindowMode", tGlobalEvent{});
    queue.SendEvent("App.ToggleWindowMode", "text");
    queue.SendEvent("App.ToggleWindowMode", tGlobalEvent{});
    EXPECT_TRUE(messages.Empty());
    EXPECT_EQ(queue.QueuedEventCount(), 0u);

    queue.PostEvent("App.ChangeState", "GSGame");
    // The count of 3 is made up of the queue's own two names and "App.ShutDown".
    EXPECT_EQ(messages.Next(), "Event App.ChangeState not found (3 Events registered)");
    EXPECT_EQ(queue.QueuedEventCount(), 0u);
}

TEST(EventQueue, EachListenerSeesAllQueuedEventsBeforeTheNext) {
    std::vector<std::string> log;
    CEventQueue queue;
    const int a = queue.RegisterEvent("A");
    const int b = queue.RegisterEvent("B");
    Recorder first("first", log), second("second", log);
    queue.AddListener(&first);
    queue.AddListener(&second);
    queue.AddListener(&first);  // listed already

    queue.PostEvent("A", "one");
    queue.PostEvent("B", "two");
    EXPECT_TRUE(log.empty());  // queued, not sent
    queue.ProcessEvents();
    const std::string sa = std::to_string(a), sb = std::to_string(b);
    // Delivery goes listener by listener, not event by event: first gets A and B before second
    // gets A. The repeated AddListener of first adds no further entries.
    const std::vector<std::string> expected = {"first:" + sa + ":one", "first:" + sb + ":two",
                                               "second:" + sa + ":one", "second:" + sb + ":two"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(queue.QueuedEventCount(), 0u);

    log.clear();
    // The events were used up by the first delivery, so a second one has nothing to hand out.
    queue.ProcessEvents();
    EXPECT_TRUE(log.empty());
}

TEST(EventQueue, RecordsBuiltFromNamesCarryTheRightFields) {
    CEventQueue queue;
    const int id = queue.RegisterEvent("App.PushState");
    std::vector<tGlobalEvent> seen;
    std::vector<std::string> log;
    Recorder recorder("r", log);
    // Keeps a copy of the whole record, because the log holds only the identifier and the text.
    recorder.hook = [&](const tGlobalEvent& event) { seen.push_back(event); };
    queue.AddListener(&recorder);

    tGlobalEvent withParameters;
    // Differs from the registered identifier, so the checks below can tell whether the queue
    // replaced it or left it alone.
    withParameters.id = 77;
    withParameters.text = "GSPause";
    withParameters.parameters["Level"] = "2";
    queue.PostEvent("App.PushState", 1, 2, 3, 4);
    queue.PostEvent("App.PushState", "GSGame", 5, 6, 7, 8);
    queue.PostEvent("App.PushState", withParameters);  // takes the name's identifier
    queue.PostEvent(withParameters);                   // queued unchanged
    queue.ProcessEvents();

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, id);
    // The four numbers 1, 2, 3 and 4 add up to 10, and this form of the call leaves the text
    // empty.
    EXPECT_EQ(seen[0].p1 + seen[0].p2 + seen[0].p3 + seen[0].p4, 10);
    EXPECT_EQ(seen[0].text, "");
    EXPECT_EQ(seen[1].text, "GSGame");
    EXPECT_EQ(seen[1].p4, 8);
    EXPECT_TRUE(seen[1].parameters.empty());
    EXPECT_EQ(seen[2].id, id);
    EXPECT_EQ(seen[2].parameters.at("Level"), "2");
    EXPECT_EQ(seen[3].id, 77);
}

TEST(EventQueue, EventsPostedDuringDeliveryArriveAtTheNextDelivery) {
    std::vector<std::string> log;
    CEventQueue queue;
    queue.RegisterEvent("Ping");
    Recorder recorder("r", log);
    int posts = 0;
    recorder.hook = [&](const tGlobalEvent&) {
        // Posts on the first event only: posts is 0 then and 1 on the next event, so the test
        // comes to an end.
        if (posts++ < 1) {
            queue.PostEvent("Ping", "again");
        }
        queue.ProcessEvents();  // re-entered: must not deliver anything
    };
    queue.AddListener(&recorder);
    queue.PostEvent("Ping", "first");
    queue.ProcessEvents();
    EXPECT_EQ(log.size(), 1u);
    // "again" was posted during the delivery and is still waiting, although ProcessEvents was
    // called once more inside the handler.
    EXPECT_EQ(queue.QueuedEventCount(), 1u);
    queue.ProcessEvents();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "r:3:again");
}

TEST(EventQueue, ListenersRemovedDuringDeliveryStopHearing) {
    std::vector<std::string> log;
    CEventQueue queue;
    queue.RegisterEvent("E");
    Recorder self("self", log), later("later", log), last("last", log);
    queue.AddListener(&self);
    queue.AddListener(&later);
    queue.AddListener(&last);
    // On its first event "self" removes itself and "later", then sends at once.
    self.hook = [&](const tGlobalEvent& event) {
        if (event.text == "1") {
            queue.RemoveListener(&self);
            queue.RemoveListener(&later);
            queue.SendEvent("E", "sent");
        }
    };
    queue.PostEvent("E", "1");
    queue.PostEvent("E", "2");
    queue.ProcessEvents();

    // Self gets "1", removes itself and later, and sends "sent", which reaches last at once and so
    // overtakes the queued events. Self then misses "2", later hears nothing, and last gets "1"
    // and "2" in its own turn.
    const std::vector<std::string> expected = {"self:3:1", "last:3:sent", "last:3:1", "last:3:2"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(queue.ListenerCount(), 2u);  // the queue itself and "last"
    // A removed listener keeps its mark after the delivery has ended.
    EXPECT_TRUE(self.IsRemovedMark());
    EXPECT_TRUE(later.IsRemovedMark());
}

TEST(EventQueue, ListenersAddedDuringDeliveryHearTheNextOne) {
    std::vector<std::string> log;
    CEventQueue queue;
    queue.RegisterEvent("E");
    Recorder adder("adder", log), added("added", log);
    // Runs for both events; the second request finds the listener already listed and changes
    // nothing.
    adder.hook = [&](const tGlobalEvent&) { queue.AddListener(&added); };
    queue.AddListener(&adder);
    queue.PostEvent("E", "1");
    queue.ProcessEvents();
    queue.PostEvent("E", "2");
    queue.ProcessEvents();
    // The new listener doesn't get "1", although it was added while that delivery was still
    // running.
    const std::vector<std::string> expected = {"adder:3:1", "adder:3:2", "added:3:2"};
    EXPECT_EQ(log, expected);
}

TEST(EventQueue, ARemovedListenerAddedAgainHearsSendsAgain) {
    std::vector<std::string> log;
    CEventQueue queue;
    queue.RegisterEvent("E");
    Recorder remover("remover", log), comeback("comeback", log);
    remover.hook = [&](const tGlobalEvent& event) {
        // Limits the removal to the posted event, so the later send doesn't remove comeback again.
        if (event.text == "post") {
            queue.RemoveListener(&comeback);
        }
    };
    queue.AddListener(&remover);
    queue.AddListener(&comeback);
    queue.PostEvent("E", "post");
    queue.ProcessEvents();
    // The removal during delivery marked the listener as removed. Adding it again has to undo
    // that, or the send below would pass it over.
    queue.AddListener(&comeback);
    log.clear();
    queue.SendEvent("E", "send");
    const std::vector<std::string> expected = {"remover:3:send", "comeback:3:send"};
    EXPECT_EQ(log, expected);
}

TEST(EventQueue, ASendSurvivesHandlersThatRemoveAndDestroyListeners) {
    std::vector<std::string> log;
    CEventQueue queue;
    queue.RegisterEvent("E");
    Recorder killer("killer", log);
    // Owned by a pointer so that the handler can destroy it in the middle of a send.
    auto victim = std::make_unique<Recorder>("victim", log);
    killer.hook = [&](const tGlobalEvent&) {
        if (victim) {
            // The removal has to come before the destruction, because the queue was given a plain
            // pointer. Killer was added first, so victim is gone before its turn and the send must
            // not touch it any more.
            queue.RemoveListener(victim.get());
            victim.reset();
        }
    };
    queue.AddListener(&killer);
    queue.AddListener(victim.get());
    queue.SendEvent("E", "now");
    const std::vector<std::string> expected = {"killer:3:now"};
    EXPECT_EQ(log, expected);
}

TEST(EventQueue, QueueEventsAddAndRemoveListeners) {
    std::vector<std::string> log;
    CEventQueue queue;
    queue.RegisterEvent("E");
    Recorder recorder("r", log);
    // The template argument names the interface, so the Recorder pointer is converted to it before
    // it goes into the record.
    queue.PostEvent("Queue.AddListener",
                    tGlobalEvent::FromObject<Tamb::IGlobalEventListener>(&recorder));
    queue.PostEvent("E", "during");
    queue.ProcessEvents();  // the addition takes effect when this delivery ends
    EXPECT_TRUE(log.empty());
    queue.SendEvent("E", "now");
    // Sent rather than posted, so the removal has taken effect when the call returns and "gone"
    // isn't heard.
    queue.SendEvent("Queue.RemoveListener", "",
                    tGlobalEvent::FromObject<Tamb::IGlobalEventListener>(&recorder));
    queue.SendEvent("E", "gone");
    const std::vector<std::string> expected = {"r:3:now"};
    EXPECT_EQ(log, expected);
}

TEST(EventQueue, DestructionReportsNamesLeftRegistered) {
    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    {
        // The inner block ends the queue's life, so its destructor has reported before the
        // messages are read.
        CEventQueue queue;
        queue.RegisterEvent("App.ShutDown");
        queue.RegisterEvent("App.PopState");
    }
    // The queue's own two names aren't counted. The others are listed by name, not in the order of
    // registration: "App.PopState" comes first although it was registered second.
    EXPECT_EQ(messages.Next(), "CEventQueue 2 Events not unregistered!");
    EXPECT_EQ(messages.Next(), "Event App.PopState");
    EXPECT_EQ(messages.Next(), "Event App.ShutDown");
    { CEventQueue tidy; }
    EXPECT_TRUE(messages.Empty());
}

TEST(EventQueue, GlobalQueueIsOnePerProcess) {
    EXPECT_EQ(&Tamb::GetGlobalQueue(), &Tamb::GetGlobalQueue());
    // The shared queue sets up its own names just like a queue made by a test.
    EXPECT_EQ(Tamb::GetGlobalQueue().FindEvent("Queue.AddListener"), 1);
}

}  // namespace
