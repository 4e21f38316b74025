/*
 * Checks the stack of game states: which calls a state gets when it is pushed, popped, changed or
 * removed, who owns it, and which announcements go to the event queue. LoggingState writes its
 * calls to a log reached through a global pointer, and the fixture listens on a private queue and
 * turns announcements into text. Tests act on the manager, then read the calls with TakeLog and
 * the announcements with Announcements, each of which returns what is new since it was last used.
 * The request tests add the process-wide registry, from which states are created by name and given
 * parameters.
 */
#include "core/GameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/MessageCapture.h"

namespace {

using Tamb::CEventQueue;
using Tamb::tGlobalEvent;
using Tamb::Gamebase::StateRequestKind;

// The manager and its states are templates over the renderer type and only pass a pointer along,
// so an empty type is enough.
struct FakeRenderer {};

using Manager = Tamb::Gamebase::IGameStateManager<FakeRenderer>;
using GameState = Tamb::Gamebase::IGameState<FakeRenderer>;

// States made by the registry can't be handed a log, so all of them use this pointer. It is set by
// the fixture for the length of a test; while it is null, entries are dropped, so a state
// destroyed outside a test does no harm.
std::vector<std::string>* gLog = nullptr;

void Log(const std::string& entry) {
    if (gLog != nullptr) {
        gLog->push_back(entry);
    }
}

// Logs "Name.Call" for every state operation, destruction included.
class LoggingState : public GameState {
public:
    // The default argument allows creation without a name. A state made through the registry still
    // ends up with its registered name, as the request tests check.
    explicit LoggingState(const std::string& name = "") { SetClassName(name); }
    // GetName still works here, because the base part of the object is destroyed only after this
    // body has run.
    ~LoggingState() override { Log(GetName() + ".Deleted"); }
    std::unique_ptr<Tamb::ICloneAble> Clone() const override {
        return std::make_unique<LoggingState>(*this);
    }
    void Init() override { Log(GetName() + ".Init"); }
    void Exit() override { Log(GetName() + ".Exit"); }
    void Render(FakeRenderer* renderer) override {
        Log(GetName() + (renderer ? ".Render" : ".Render(none)"));
    }
    void FrameUpdate(float elapsed) override {
        // std::to_string gives six decimals, so 0.25 becomes "0.250000" and the first four
        // characters "0.25" are logged.
        Log(GetName() + ".FrameUpdate(" + std::to_string(elapsed).substr(0, 4) + ")");
    }
    void Update() override { Log(GetName() + ".Update"); }
    void Covered() override { Log(GetName() + ".Covered"); }
    void Resume() override { Log(GetName() + ".Resume"); }
    bool OnOutputEvent(const Tamb::COutputEvent& event) override {
        Log(GetName() + ".Output(" + std::to_string(event.type) + ")");
        return false;
    }
};

// Keeps the default Uncovered, which resumes.
class PauseAware : public LoggingState {
public:
    using LoggingState::LoggingState;
    // Replaces the default, so a pop with a parameter logs Uncovered for this state and no Resume.
    void Uncovered(int parameter) override {
        Log(GetName() + ".Uncovered(" + std::to_string(parameter) + ")");
    }
};

std::unique_ptr<GameState> MakeState(const std::string& name) {
    return std::make_unique<LoggingState>(name);
}

// A private queue, a manager on it, and a listener that turns the announcements into
// "EventName:Text" lines.
class GameStateTest : public ::testing::Test, public Tamb::IGlobalEventListener {
protected:
    void SetUp() override {
        // Must be set before a test creates its first state, or the early calls would be missing
        // from the log.
        gLog = &log;
        queue.AddListener(this);
    }
    void TearDown() override {
        // The manager goes first, while the queue and the log still exist, because destroying it
        // exits and deletes the remaining states, which write to the log. Only then is the pointer
        // cleared, before the log itself is destroyed with the fixture.
        manager.reset();
        gLog = nullptr;
    }

    void OnGlobalEvent(const tGlobalEvent& event) override {
        for (const char* name : {Manager::kStateInitialized, Manager::kStateExited,
                                 Manager::kStatePushedOnStack, Manager::kStateRemovedFromStack}) {
            // Compares identifiers looked up by name, since they depend on the order of
            // registration. Events with other names are ignored.
            if (queue.FindEvent(name) == event.id) {
                announcements.push_back(std::string(name) + ":" + event.text);
            }
        }
    }

    std::vector<std::string> Announcements() {
        // Cleared first, so the result holds only what this call delivers. Calling it without
        // using the result throws away the announcements of the setup.
        announcements.clear();
        queue.ProcessEvents();
        return announcements;
    }

    std::vector<std::string> TakeLog() {
        std::vector<std::string> taken;
        // The swap empties the log, so the next call returns only later entries.
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
    std::vector<std::string> announcements;
    // Declared before the manager, which is constructed with a reference to it. Members are
    // initialised in this order and destroyed in reverse.
    CEventQueue queue;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>(queue);
};

TEST_F(GameStateTest, ChangingStatesExitsDeletesAndInitialises) {
    manager->PushState(MakeState("GSBelow"));
    manager->PushState(MakeState("GSMenu"));
    Announcements();
    TakeLog();

    // The old top state is exited and deleted before the new one is initialised, so the two don't
    // run side by side.
    manager->ChangeState(MakeState("GSGame"));
    // The state below the replaced one is neither resumed nor covered.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"GSMenu.Exit", "GSMenu.Deleted", "GSGame.Init"}));
    EXPECT_EQ(Announcements(),
              (std::vector<std::string>{"App.StateExited:GSMenu", "App.StateInitialized:GSGame"}));
    EXPECT_EQ(manager->StateCount(), 2u);
    EXPECT_EQ(manager->TopState()->GetName(), "GSGame");
    EXPECT_EQ(manager->TopState()->GetManager(), manager.get());
    // Back at zero once the change is complete.
    EXPECT_EQ(manager->ChangeDepth(), 0);
}

TEST_F(GameStateTest, PushingCoversAndPoppingResumes) {
    manager->PushState(std::make_unique<PauseAware>("GSGame"));
    manager->PushState(MakeState("GSPause"));
    manager->PushState(MakeState("GSHelp"));
    manager->PopState();
    // A pop with a parameter calls Uncovered with it, whereas the plain pop above calls Resume.
    manager->PopState(5);
    // Each push initialises the new state after covering the one below. Each pop exits and deletes
    // the top state before the one below is told, so GSPause resumes after GSHelp is gone.
    const std::vector<std::string> expected = {
        "GSGame.Init",  "GSGame.Covered",  "GSPause.Init",        "GSPause.Covered",
        "GSHelp.Init",  "GSHelp.Exit",     "GSHelp.Deleted",      "GSPause.Resume",
        "GSPause.Exit", "GSPause.Deleted", "GSGame.Uncovered(5)",
    };
    EXPECT_EQ(TakeLog(), expected);

    // The default Uncovered resumes.
    manager->PushState(MakeState("GSLower"));
    manager->PushState(MakeState("GSUpper"));
    TakeLog();
    manager->PopState(1);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"GSUpper.Exit", "GSUpper.Deleted", "GSLower.Resume"}));
}

TEST_F(GameStateTest, NothingToPushOrPopChangesNothing) {
    // Popping an empty stack and pushing null are both allowed: no state is called and nothing is
    // announced.
    manager->PopState();
    manager->PopState(3);
    manager->PushState(nullptr);
    manager->PushStateOnStack(nullptr);
    EXPECT_TRUE(Announcements().empty());
    EXPECT_TRUE(TakeLog().empty());

    // Changing to none only pops.
    manager->PushState(MakeState("GSMenu"));
    Announcements();
    manager->ChangeState(nullptr);
    EXPECT_EQ(manager->StateCount(), 0u);
    EXPECT_EQ(Announcements(), std::vector<std::string>{"App.StateExited:GSMenu"});
}

TEST_F(GameStateTest, StatesPutOnAndTakenFromTheStackDirectly) {
    manager->PushState(MakeState("GSGame"));
    // Only places the state on the stack and announces it, so GSGame isn't covered and GSOverlay
    // isn't initialised.
    manager->PushStateOnStack(MakeState("GSOverlay"));
    auto owned = MakeState("GSLoose");
    // The state is passed as a plain pointer, so owned keeps it. An unknown state gives null and
    // leaves the stack alone.
    EXPECT_EQ(manager->RemoveStateFromStack(owned.get()), nullptr);  // not on the stack
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"GSGame.Init"});   // no Init, no Covered
    EXPECT_EQ(Announcements(), (std::vector<std::string>{"App.StateInitialized:GSGame",
                                                         "App.StatePushedOnStack:GSOverlay"}));

    // Position 0 is the bottom of the stack, here the state pushed first.
    GameState* bottom = manager->StateAt(0);
    // Ownership passes back to the caller. The state no longer knows a manager and is destroyed
    // when removed goes out of scope.
    std::unique_ptr<GameState> removed = manager->RemoveStateFromStack(bottom);
    ASSERT_EQ(removed.get(), bottom);
    EXPECT_EQ(removed->GetManager(), nullptr);
    EXPECT_EQ(manager->StateCount(), 1u);
    EXPECT_EQ(manager->TopState()->GetName(), "GSOverlay");
    EXPECT_TRUE(TakeLog().empty());  // neither exited nor deleted
    EXPECT_EQ(Announcements(), std::vector<std::string>{"App.StateRemovedFromStack:GSGame"});
}

TEST_F(GameStateTest, AllStatesDrawButOnlyTheTopUpdates) {
    FakeRenderer renderer;
    // With an empty stack these three calls do nothing.
    manager->UpdateTop();
    manager->RenderStates(&renderer);
    manager->FrameUpdateStates(0.5f);
    EXPECT_TRUE(TakeLog().empty());

    manager->PushState(MakeState("GSGame"));
    manager->PushState(MakeState("GSPause"));
    TakeLog();
    manager->UpdateTop();
    manager->RenderStates(&renderer);
    manager->FrameUpdateStates(0.25f);
    // Drawing and frame updates run from bottom to top, so a higher state draws over a lower one.
    // Only the top state gets the elapsed time of 0.25; the covered one gets 0, so it is still
    // called but no time passes for it.
    const std::vector<std::string> expected = {
        "GSPause.Update",
        "GSGame.Render",
        "GSPause.Render",
        "GSGame.FrameUpdate(0.00)",
        "GSPause.FrameUpdate(0.25)",
    };
    EXPECT_EQ(TakeLog(), expected);
}

TEST_F(GameStateTest, OutputEventsGoToTheTopStateAndCountAsHandled) {
    // The manager reports an output event as handled even when there is no state to receive it.
    EXPECT_TRUE(manager->HandleEvent(Tamb::COutputEvent{}));
    manager->PushState(MakeState("GSGame"));
    manager->PushState(MakeState("GSPause"));
    TakeLog();
    Tamb::COutputEvent event;
    event.type = Tamb::COutputEvent::kKeyDown;
    // The manager is an event listener with a queue of its own, so the event reaches a state only
    // in ProcessEvents. It goes to GSPause alone, and 4352 is the value of kKeyDown.
    manager->QueueEvent(event);
    manager->ProcessEvents();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"GSPause.Output(4352)"});
}

TEST_F(GameStateTest, AnnouncementsArriveAfterTheTransition) {
    manager->PushState(MakeState("GSMenu"));
    // The push has finished, but its announcement is posted rather than sent: it waits in the
    // queue until ProcessEvents runs, so listeners hear of a transition after it is over.
    EXPECT_TRUE(announcements.empty());
    EXPECT_EQ(queue.QueuedEventCount(), 1u);
}

TEST_F(GameStateTest, TheManagerRegistersItsNamesAndPopsEverythingWhenDestroyed) {
    for (const char* name :
         {Manager::kStateInitialized, Manager::kStateExited, Manager::kStatePushedOnStack,
          Manager::kStateRemovedFromStack, Manager::kSendStateParam}) {
        EXPECT_NE(queue.FindEvent(name), -1) << name;
    }
    manager->PushState(MakeState("GSGame"));
    manager->PushState(MakeState("GSPause"));
    TakeLog();
    // Destroying the manager pops the states one at a time from the top.
    manager.reset();
    // Plain pops: the state below is resumed before it goes too.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"GSPause.Exit", "GSPause.Deleted", "GSGame.Resume",
                                        "GSGame.Exit", "GSGame.Deleted"}));
    EXPECT_EQ(queue.RegisteredEventCount(), 2u);  // only the queue's own names remain
}

// Adds registered state names to the fixture, so that states can be asked for by text.
class StateRequestTest : public GameStateTest {
protected:
    // Runs once for the whole suite, which is enough because the registry is shared by the process
    // and keeps its entries between tests.
    static void SetUpTestSuite() {
        auto& registry = Tamb::Gamebase::StateRegistry();
        registry.Register<LoggingState>("TestGSMenu", true);
        // The factory yields null, which gives a name that is registered but produces no state.
        registry.Register<LoggingState>("TestGSGame", true);
        registry.Register(
            "TestNotAState", [] { return std::unique_ptr<Tamb::ICloneAble>(); }, true);
    }

    // Builds a request that has only text, without a state object in p1.
    tGlobalEvent Request(const std::string& text) {
        tGlobalEvent event;
        event.text = text;
        return event;
    }
};

TEST_F(StateRequestTest, RequestsByNameCreateRegisteredStatesWithParameters) {
    EXPECT_TRUE(manager->HandleStateRequest(StateRequestKind::Push, Request("TestGSMenu")));
    // The name ends at the bracket, and the list inside is split at commas and equals signs. The
    // space after the comma is dropped but those around the equals sign stay, so "Mode = hard"
    // gives the key "Mode " and the value " hard". The event's own parameters are added, here
    // Seed.
    tGlobalEvent change = Request("TestGSGame(Level=3, Mode = hard)");
    change.parameters["Seed"] = "42";
    EXPECT_TRUE(manager->HandleStateRequest(StateRequestKind::Change, change));
    ASSERT_EQ(manager->StateCount(), 1u);
    GameState* game = manager->TopState();
    EXPECT_EQ(game->GetName(), "TestGSGame");
    const Tamb::EventParameters expected = {{"Level", "3"}, {"Mode ", " hard"}, {"Seed", "42"}};
    EXPECT_EQ(game->Parameters(), expected);
    EXPECT_EQ(game->Parameter("Level"), "3");
    // The second argument is returned when the parameter is missing.
    EXPECT_EQ(game->Parameter("Missing", "none"), "none");

    // Empty brackets give a state without parameters. This kind of request doesn't initialise the
    // state, so the log below has no second "TestGSMenu.Init".
    EXPECT_TRUE(
        manager->HandleStateRequest(StateRequestKind::PushOnStack, Request("TestGSMenu()")));
    EXPECT_EQ(manager->StateCount(), 2u);
    EXPECT_TRUE(manager->TopState()->Parameters().empty());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"TestGSMenu.Init", "TestGSMenu.Exit",
                                                   "TestGSMenu.Deleted", "TestGSGame.Init"}));
}

TEST_F(StateRequestTest, UnregisteredNamesAreReportedAndIgnored) {
    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    manager->PushState(MakeState("GSMenu"));
    TakeLog();
    struct Case {
        StateRequestKind kind;
        std::string text;
        std::string message;
    };
    // The message repeats the whole text, parameters included. Names are case-sensitive, so
    // "testgsgame" doesn't match "TestGSGame", and a factory that yields null is reported like an
    // unknown name.
    const Case cases[] = {
        {StateRequestKind::Change, "GSNowhere(Level=1)",
         "[Warning]XFrameApp: Trying to change to unregistered state GSNowhere(Level=1)"},
        {StateRequestKind::Push, "testgsgame",
         "[Warning]XFrameApp: Trying to push unregistered state testgsgame"},
        {StateRequestKind::PushOnStack, "TestNotAState",
         "[Warning]XFrameApp: Trying to push unregistered state TestNotAState"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(manager->HandleStateRequest(c.kind, Request(c.text))) << c.text;
        EXPECT_EQ(messages.Next(), c.message);
    }
    // GSMenu is still there: a failed change must not pop the present state first.
    EXPECT_EQ(manager->StateCount(), 1u);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StateRequestTest, AStateObjectInTheEventIsUsedDirectly) {
    tGlobalEvent push;
    // The state travels in p1 as a number, and the manager takes over ownership when it handles
    // the request. Each such event may therefore be handled only once.
    push.p1 = Manager::ToEventParam(std::make_unique<LoggingState>("Direct"));
    // With an object present the text isn't read, neither as a name nor for parameters.
    push.text = "ignored(Level=1)";
    EXPECT_TRUE(manager->HandleStateRequest(StateRequestKind::Push, push));
    ASSERT_EQ(manager->StateCount(), 1u);
    EXPECT_EQ(manager->TopState()->GetName(), "Direct");
    EXPECT_TRUE(manager->TopState()->Parameters().empty());

    // No object and no text: a change to none, which only pops.
    EXPECT_TRUE(manager->HandleStateRequest(StateRequestKind::Change, tGlobalEvent{}));
    EXPECT_EQ(manager->StateCount(), 0u);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Direct.Init", "Direct.Exit", "Direct.Deleted"}));
}

// States registered in one place can be found by any manager because the registry is a single
// object.
TEST(StateRegistry, IsOnePerProcess) {
    EXPECT_EQ(&Tamb::Gamebase::StateRegistry(), &Tamb::Gamebase::StateRegistry());
}

}  // namespace
