// The subclass chain: calling order, passing messages on, replacing and removing handlers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/win/SubclassManager.h"
#include "platform/Window.h"

namespace {

using Platform::HWND;
using Platform::LPARAM;
using Platform::LRESULT;
using Platform::UINT;
using Platform::WPARAM;
using Tamb::CSubclassManager;
using Tamb::SubclassDelegate;

constexpr UINT kMessage = Platform::WM_USER + 7;

// A handler that records its calls, optionally passes the message on, and answers its id.
struct Handler {
    // Both pointers lead to the fixture's members and are not owned. A test must fill them, as
    // Make does, because OnMessage uses them without a null check.
    CSubclassManager* manager = nullptr;
    std::vector<std::string>* calls = nullptr;
    std::string name;
    bool passOn = false;
    LRESULT answer = 0;

    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        calls->push_back(name);
        if (passOn) {
            // The name is recorded before passing on, so the list shows calling order. Adding the
            // answers lets one result tell who took part: 100 from this handler plus 5 from the
            // next gives 105.
            return manager->CallNext(window, message, wParam, lParam) + answer;
        }
        return answer;
    }
    // The delegate is bound to this very object, so the Handler has to stay at its address and
    // outlive every dispatch that may reach it.
    SubclassDelegate Delegate() { return SubclassDelegate::Bind<&Handler::OnMessage>(this); }
};

// GoogleTest builds a new fixture for each test, so each one starts with an empty chain and an
// empty call list.
class SubclassChain : public ::testing::Test {
protected:
    Handler Make(const std::string& name, bool passOn, LRESULT answer) {
        return Handler{&manager, &calls, name, passOn, answer};
    }
    CSubclassManager manager;
    std::vector<std::string> calls;
};

TEST_F(SubclassChain, NewestHandlerFirstAndCallNextReachesTheApplication) {
    Handler app = Make("XFrameApp2d", false, 5);
    Handler plugin = Make("Plugin", true, 100);
    EXPECT_TRUE(manager.IsEmpty());
    manager.AddSubclass(app.name, app.Delegate());
    EXPECT_EQ(manager.Dispatch(nullptr, kMessage, 0, 0), 5);
    manager.AddSubclass(plugin.name, plugin.Delegate());
    EXPECT_EQ(manager.Dispatch(nullptr, kMessage, 0, 0), 105);
    // The list covers both dispatches: the first adds one name, the second adds Plugin and then
    // the application it passed on to.
    EXPECT_EQ(calls, (std::vector<std::string>{"XFrameApp2d", "Plugin", "XFrameApp2d"}));
    EXPECT_FALSE(manager.IsEmpty());
}

TEST_F(SubclassChain, CallNextFromTheLastHandlerGivesTheDefaultProcedure) {
    Handler last = Make("Last", true, 0);
    manager.AddSubclass(last.name, last.Delegate());
    // The handler adds 0, so the result is the default procedure's own answer, unchanged.
    EXPECT_EQ(manager.Dispatch(nullptr, kMessage, 1, 2),
              Platform::DefWindowProc(nullptr, kMessage, 1, 2));
    EXPECT_EQ(manager.Dispatch(nullptr, Platform::WM_NCCREATE, 0, 0),
              Platform::DefWindowProc(nullptr, Platform::WM_NCCREATE, 0, 0));
}

TEST_F(SubclassChain, ReplacingKeepsThePlaceAndRemovingTakesTheFirstOfTheName) {
    Handler a = Make("A", true, 1);
    Handler b = Make("B", true, 10);
    Handler b2 = Make("B2", true, 1000);
    manager.AddSubclass("A", a.Delegate());
    manager.AddSubclass("B", b.Delegate());
    manager.AddSubclass("B", b2.Delegate());  // same name: replaced in place, still first
    // Names are recorded from the Handler, not from the registration, so "B2" shows that the
    // second delegate now runs under the name "B".
    manager.Dispatch(nullptr, kMessage, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"B2", "A"}));

    calls.clear();
    manager.RemoveSubclass("B");
    // Removing a name that was never added leaves the chain as it is; A still answers below.
    manager.RemoveSubclass("unknown");
    manager.Dispatch(nullptr, kMessage, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    manager.RemoveSubclass("A");
    EXPECT_TRUE(manager.IsEmpty());
}

TEST_F(SubclassChain, AHandlerMayPassOnTwiceAndTheChainStaysConsistent) {
    struct Twice {
        CSubclassManager* manager;
        LRESULT OnMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            // The first CallNext has to restore the position in the chain before it returns.
            // Otherwise the second would go past App, and the sum would not be 3 + 3 = 6.
            return manager->CallNext(w, m, wp, lp) + manager->CallNext(w, m, wp, lp);
        }
    } twice{&manager};
    Handler app = Make("App", false, 3);
    manager.AddSubclass("App", app.Delegate());
    manager.AddSubclass("Twice", SubclassDelegate::Bind<&Twice::OnMessage>(&twice));
    EXPECT_EQ(manager.Dispatch(nullptr, kMessage, 0, 0), 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"App", "App"}));
}

TEST_F(SubclassChain, CallNextOutsideADispatchAnswersZero) {
    Handler app = Make("App", false, 3);
    manager.AddSubclass("App", app.Delegate());
    // Without a running dispatch there is no current place to go on from, so App is not called
    // although it is registered.
    EXPECT_EQ(manager.CallNext(nullptr, kMessage, 0, 0), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SubclassChain, EmptyChainDispatchesToTheDefaultProcedure) {
    EXPECT_EQ(manager.Dispatch(nullptr, Platform::WM_NCCREATE, 0, 0),
              Platform::DefWindowProc(nullptr, Platform::WM_NCCREATE, 0, 0));
}

}  // namespace
