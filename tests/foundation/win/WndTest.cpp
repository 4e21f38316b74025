// The window wrapper: capturing the handle at creation, routing messages to the object,
// attaching and detaching, the message pump with PreTranslateMessage, modal loops, the shared
// registry seen from a second module, resize anchoring and the application window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/win/App.h"
#include "foundation/win/ResizeWnd.h"
#include "foundation/win/WindowRegistry.h"
#include "foundation/win/Wnd.h"
#include "platform/ExecutablePath.h"
#include "platform/Module.h"
#include "platform/Process.h"
#include "platform/SharedMemory.h"
#include "tests/support/TestSupport.h"

namespace {

using Platform::HWND;
using Platform::LPARAM;
using Platform::LRESULT;
using Platform::RECT;
using Platform::UINT;
using Platform::WPARAM;
using Tamb::CWnd;

// Message numbers from WM_USER upwards are left to window classes, so the system does not send
// this one by itself. The answer tells the path taken: 100 from a bare window, 101 through a
// Recorder, 0 when no test window was reached.
constexpr UINT kPing = Platform::WM_USER + 1;

// The window class is registered once for the suite, while the creation hook is installed and
// removed around each test, so no test inherits a hook from the one before.
class WndTest : public ::testing::Test {
protected:
    // Runs before the first test of the suite. Windows are created by class name, so without this
    // registration each CreateWindow on WndTestClass would fail.
    static void SetUpTestSuite() {
        Platform::WNDCLASS windowClass;
        windowClass.className = "WndTestClass";
        windowClass.lpfnWndProc = &ClassProc;
        Platform::RegisterClass(windowClass);
    }
    // A fatal failure here makes gtest skip the test body, so no window is created without the
    // hook; TearDown still runs.
    void SetUp() override { ASSERT_TRUE(CWnd::InstallCreationHook()); }
    void TearDown() override { CWnd::RemoveCreationHook(); }

    // The class procedure answers kPing with 100, so chaining to it can be seen.
    static LRESULT ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Everything but kPing gets default handling, so creation, styles and texts behave as in
        // an ordinary window.
        return message == kPing ? 100 : Platform::DefWindowProc(window, message, wParam, lParam);
    }
};

// Records what reaches its WindowProc and adds 1 to the class procedure's answer.
class Recorder : public CWnd {
public:
    // In order of arrival and with repeats, so back() is the latest message.
    std::vector<UINT> seen;
    // Affects kPing only; other messages pass the pump even while this is set.
    bool consume = false;
    // Counts OnAttach calls. It stays 0 when Attach returns true without taking the window over.
    int attached = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before the base call, so a message sent while this one is being handled comes
        // after it in the list.
        seen.push_back(message);
        // The base call has to happen for every message, as it leads on to the class procedure. An
        // answer of 101 therefore proves that both layers ran: 100 from ClassProc plus 1 added
        // here.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        return message == kPing ? result + 1 : result;
    }
    // Returning true tells the pump that the message is dealt with, so it is not dispatched.
    // Messages sent with SendMessage bypass the pump and do not come through here.
    bool PreTranslateMessage(const Platform::MSG& message) override {
        return consume && message.message == kPing;
    }
    void OnAttach() override { ++attached; }
    bool Saw(UINT message) const {
        return std::find(seen.begin(), seen.end(), message) != seen.end();
    }
    // Opens the base class's record of the message being handled to the tests.
    const Platform::MSG& Current() const { return m_current; }
};

// Without a parent the style is 0; with one the window becomes a visible child. Tests that compare
// the whole style create their window themselves, since WS_VISIBLE would be in the way.
bool Create(CWnd& object, HWND parent = nullptr, RECT rect = {0, 0, 100, 100}) {
    return object.CreateWnd("WndTestClass", "wrapped",
                            parent != nullptr ? Platform::WS_CHILD | Platform::WS_VISIBLE : 0, rect,
                            parent, 0, nullptr);
}

TEST_F(WndTest, CreationCapturesTheHandleAndRoutesEveryMessage) {
    Recorder object;
    ASSERT_TRUE(Create(object));
    // Kept in a local because DestroyWnd empties the object's handle, and the checks after it
    // still need the old value.
    const HWND window = object.GetSafeHwnd();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CWnd::FromHandle(window), &object);
    // The creation notifications already came through the wrapper.
    EXPECT_TRUE(object.Saw(Platform::WM_NCCREATE));
    EXPECT_TRUE(object.Saw(Platform::WM_CREATE));
    // The slot holds an object only while a creation is under way. It must be null again when
    // CreateWnd returns, after success and after failure alike.
    EXPECT_EQ(*Tamb::WndRegistry::CreatingWndSlot(), nullptr);
    // The class procedure still answers, below the object.
    EXPECT_EQ(Platform::SendMessage(window, kPing, 0, 0), 101);
    // The record is not put back when handling ends: kPing can still be read after SendMessage has
    // returned.
    EXPECT_EQ(object.Current().message, kPing);

    EXPECT_TRUE(object.DestroyWnd());
    EXPECT_EQ(object.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(Platform::IsWindow(window));
    EXPECT_EQ(CWnd::FromHandle(window), nullptr);
    // WM_NCDESTROY is the last message a window gets. Seeing it here means that the object is not
    // released from the window before that message has passed through it.
    EXPECT_EQ(object.seen.back(), Platform::WM_NCDESTROY);

    // Creation that fails leaves the object empty and the slot clear.
    Recorder failed;
    // The class name is not registered, so the system refuses before any window exists.
    EXPECT_FALSE(failed.CreateWnd("NoSuchClass", "x", 0, {0, 0, 10, 10}, nullptr, 0, nullptr));
    EXPECT_EQ(failed.GetSafeHwnd(), nullptr);
    EXPECT_EQ(*Tamb::WndRegistry::CreatingWndSlot(), nullptr);
}

TEST_F(WndTest, StylesAndOwner) {
    Recorder parent;
    ASSERT_TRUE(Create(parent));
    Recorder object;
    // Created directly and without WS_VISIBLE, so that the style can be compared as a whole below.
    ASSERT_TRUE(object.CreateWndEx(Platform::WS_EX_TOPMOST, "WndTestClass", "styled",
                                   Platform::WS_CHILD, {0, 0, 10, 10}, parent.GetSafeHwnd(), 0,
                                   nullptr));
    // Masked, so other extended bits do not matter.
    EXPECT_EQ(object.GetWindowExStyle() & Platform::WS_EX_TOPMOST, Platform::WS_EX_TOPMOST);
    // The first argument lists bits to remove, the second bits to add, the third extra SWP flags.
    // (0, WS_BORDER) adds the border, and (WS_BORDER, 0) two lines on takes it away again.
    EXPECT_TRUE(object.ModifyWindowStyle(0, Platform::WS_BORDER, 0));
    EXPECT_EQ(object.GetWindowStyle(), Platform::WS_CHILD | Platform::WS_BORDER);
    EXPECT_TRUE(object.ModifyWindowStyle(Platform::WS_BORDER, 0, Platform::SWP_FRAMECHANGED));
    EXPECT_EQ(object.GetWindowStyle(), Platform::WS_CHILD);
    EXPECT_TRUE(object.ModifyWindowExStyle(Platform::WS_EX_TOPMOST, 0, 0));
    EXPECT_EQ(object.GetWindowExStyle() & Platform::WS_EX_TOPMOST, 0u);

    // Before SetOwner is called, the owner reported for the child is its parent.
    EXPECT_EQ(object.GetOwner(), parent.GetSafeHwnd());
    // A window unrelated to the parent, so the changed answer cannot come from the parent by
    // chance.
    Recorder other;
    ASSERT_TRUE(Create(other));
    object.SetOwner(other.GetSafeHwnd());
    EXPECT_EQ(object.GetOwner(), other.GetSafeHwnd());
}

TEST_F(WndTest, ChildrenByIdTextsFromStringResourcesAndIcon) {
    Recorder parent;
    ASSERT_TRUE(Create(parent));
    // Both children are bare windows without a wrapper. String 17 exists in the resources and
    // string 2 does not, so one child shows the replacement and the other that a missing string
    // leaves the text alone.
    const HWND quit = Platform::CreateWindow("WndTestClass", "", Platform::WS_CHILD, 0, 0, 10, 10,
                                             parent.GetSafeHwnd(), 17, nullptr, nullptr);
    const HWND other = Platform::CreateWindow("WndTestClass", "keep", Platform::WS_CHILD, 0, 0, 10,
                                              10, parent.GetSafeHwnd(), 2, nullptr, nullptr);
    ASSERT_TRUE(quit && other);
    EXPECT_EQ(parent.GetDlgItem(17), quit);
    EXPECT_EQ(parent.GetDlgItem(99), nullptr);
    EXPECT_EQ(parent.SendDlgItemMessage(17, kPing, 0, 0), 100);
    // A missing child gives 0, which cannot be mistaken for the 100 of the class procedure.
    EXPECT_EQ(parent.SendDlgItemMessage(99, kPing, 0, 0), 0);

    const char* old = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the old pointer is
    // only compared with null.
    const std::string saved = old != nullptr ? old : "";
    // The locale selects the language of the strings. Up to the point where it is put back there
    // are only EXPECT checks, which do not return, so a failed check cannot leave the German
    // locale set for later tests.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    parent.SetChildTextsFromResource();
    // The text is in an 8-bit encoding, one byte per umlaut. The literal is split because a hex
    // escape takes in every hex digit that follows: unsplit, the 'b' and 'e' of "ber" would become
    // part of the number.
    EXPECT_EQ(parent.GetDlgItemText(17),
              "Beenden \xFC"
              "ber Men\xFC ?");
    EXPECT_EQ(parent.GetDlgItemText(2), "keep");  // string 2 does not exist
    EXPECT_TRUE(parent.SetWindowTextFromResource(1));
    EXPECT_EQ(parent.GetWindowText(), "Spiel starten");
    // A failed lookup returns false and must keep the earlier title instead of clearing it.
    EXPECT_FALSE(parent.SetWindowTextFromResource(2));
    EXPECT_EQ(parent.GetWindowText(), "Spiel starten");
    // An unset variable is not the same as an empty one, so it is removed again if it was not
    // there before.
    if (old != nullptr) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_TRUE(parent.SetDlgItemText(17, "x"));
    EXPECT_EQ(parent.GetDlgItemText(17), "x");
    EXPECT_FALSE(parent.SetDlgItemText(99, "x"));

    // Two pixels, one row: the low 24 bits of the first equal the key colour 0xFF00FF, those of
    // the second do not.
    const auto icon =
        Tamb::CWinUtils::MakeIconFromBitmap({2, 1, {0xFFFF00FF, 0xFF00FF00}}, 0xFF00FF);
    EXPECT_TRUE(parent.SetIcon(icon));
    // An empty icon is refused.
    EXPECT_FALSE(parent.SetIcon(Tamb::CWinUtils::CIcon()));
}

TEST_F(WndTest, DestructorDestroysCreatedWindowsButLeavesAttachedOnes) {
    HWND created = nullptr;
    {
        // The inner block ends the object's life while the test goes on; the handle is copied out
        // to ask about the window afterwards.
        Recorder object;
        ASSERT_TRUE(Create(object));
        created = object.GetSafeHwnd();
    }
    EXPECT_FALSE(Platform::IsWindow(created));

    // Created without a wrapper object, so it belongs to the test and not to the Recorder attached
    // to it later.
    const HWND plain = Platform::CreateWindow("WndTestClass", "plain", 0, 0, 0, 50, 50, nullptr, 0,
                                              nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    {
        Recorder object;
        ASSERT_TRUE(object.Attach(plain));
        EXPECT_EQ(object.attached, 1);
        // Attaching replaces the window procedure with the shared wrapper procedure, which still
        // chains to the old one: the ping gives 101, not 1.
        EXPECT_EQ(Platform::GetWindowProc(plain), &CWnd::WrapperWindowProc);
        EXPECT_EQ(Platform::SendMessage(plain, kPing, 0, 0), 101);
    }
    ASSERT_TRUE(Platform::IsWindow(plain));
    // The class procedure is back.
    EXPECT_EQ(Platform::GetWindowProc(plain), &ClassProc);
    EXPECT_EQ(Platform::SendMessage(plain, kPing, 0, 0), 100);
    // The Recorder left this window alive, so the test has to destroy it.
    Platform::DestroyWindow(plain);
}

TEST_F(WndTest, AttachAndDetach) {
    const HWND first =
        Platform::CreateWindow("WndTestClass", "a", 0, 0, 0, 50, 50, nullptr, 0, nullptr, nullptr);
    const HWND second =
        Platform::CreateWindow("WndTestClass", "b", 0, 0, 0, 50, 50, nullptr, 0, nullptr, nullptr);
    Recorder object;
    // Detaching an empty object is allowed and gives null.
    EXPECT_EQ(object.Detach(), nullptr);  // nothing attached
    ASSERT_TRUE(object.Attach(first));
    // Attaching elsewhere releases the first window.
    ASSERT_TRUE(object.Attach(second));
    // The first window is fully given back: its registry entry is gone and its own procedure is in
    // place again. An entry left behind would lead to an object that no longer wraps it.
    EXPECT_EQ(CWnd::FromHandle(first), nullptr);
    EXPECT_EQ(Platform::GetWindowProc(first), &ClassProc);
    EXPECT_EQ(CWnd::FromHandle(second), &object);

    // A window another object wraps is not taken over.
    Recorder other;
    // A true return does not mean that this object now wraps the window. The OnAttach count,
    // FromHandle and the null from Detach show that it stays with the first object.
    ASSERT_TRUE(other.Attach(second));
    EXPECT_EQ(other.attached, 0);
    EXPECT_EQ(CWnd::FromHandle(second), &object);
    EXPECT_EQ(other.Detach(), nullptr);

    // Detach hands back the handle and leaves the window alive, so destroying it is up to the
    // caller again.
    EXPECT_EQ(object.Detach(), second);
    EXPECT_EQ(object.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(second), nullptr);
    EXPECT_EQ(Platform::GetWindowProc(second), &ClassProc);
    Platform::DestroyWindow(first);
    Platform::DestroyWindow(second);
}

TEST_F(WndTest, PumpLetsParentsConsumeMessagesAndModalLoopsEnd) {
    Recorder parent;
    ASSERT_TRUE(Create(parent));
    Recorder child;
    ASSERT_TRUE(Create(child, parent.GetSafeHwnd(), {0, 0, 20, 20}));

    // Only the parent consumes. The message is posted to the child, so the pump must ask the
    // parents of the target window as well as the target.
    parent.consume = true;
    ASSERT_TRUE(child.Post(kPing, 0, 0));
    // A positive result means that a message was taken from the queue, even when
    // PreTranslateMessage consumed it; 0 stands for quit.
    EXPECT_GT(CWnd::PumpMessage(), 0);
    EXPECT_FALSE(child.Saw(kPing));  // the parent's PreTranslateMessage took it

    // The same post again with the parent standing aside shows that the message was missing before
    // only because it had been consumed.
    parent.consume = false;
    ASSERT_TRUE(child.Post(kPing, 0, 0));
    EXPECT_GT(CWnd::PumpMessage(), 0);
    EXPECT_TRUE(child.Saw(kPing));

    // EndModal from inside the loop stores the result and wakes the loop.
    class Modal : public Recorder {
    public:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == kPing) {
                // Called while the loop is dispatching this very message. The message still goes
                // on to the base class, and the loop ends after that.
                EndModal(42);
            }
            return Recorder::WindowProc(message, wParam, lParam);
        }
    } modal;
    ASSERT_TRUE(Create(modal));
    // Posted before the loop starts, because RunModalLoop returns only once EndModal has been
    // called and this message is what calls it.
    ASSERT_TRUE(modal.Post(kPing, 0, 0));
    EXPECT_EQ(modal.RunModalLoop(), 42);

    // Quit ends the pump once the messages still waiting are through.
    Platform::PostQuitMessage(0);
    // Starts above 0 so that the loop is entered.
    int got = 1;
    // Earlier windows may have left messages in the queue, so their number is not assumed. The
    // limit of 100 turns a pump that keeps returning messages into a failed check instead of an
    // endless test.
    for (int i = 0; i < 100 && got > 0; ++i) {
        got = CWnd::PumpMessage();
    }
    EXPECT_EQ(got, 0);
}

TEST_F(WndTest, ASecondModuleFindsTheSameRegistryAndCreationSlot) {
    // Held to the end of the test, since the function pointers below point into the loaded module.
    Platform::ModulePtr module(Platform::LoadLibrary(VANTOR_SECOND_MODULE));
    ASSERT_TRUE(module) << Platform::ModuleError();
    // Uses EXPECT because gtest's ASSERT cannot return from a function with a result. That way
    // each missing export is reported by name before the combined ASSERT below stops the test.
    auto symbol = [&](const char* name) {
        void* address = Platform::GetProcAddress(module.get(), name);
        EXPECT_NE(address, nullptr) << name;
        return address;
    };
    using Getter = void* (*)();
    using Lookup = void* (*)(void*);
    using Adder = void (*)(void*, void*);
    using Remover = void (*)(void*);
    // The casts are not checked by the compiler: the pointer types above must match the signatures
    // exported by the second module.
    const auto registry = reinterpret_cast<Getter>(symbol("SecondModuleRegistry"));
    const auto slot = reinterpret_cast<Getter>(symbol("SecondModuleCreatingSlot"));
    const auto fromHandle = reinterpret_cast<Lookup>(symbol("SecondModuleFromHandle"));
    const auto add = reinterpret_cast<Adder>(symbol("SecondModuleAddWindow"));
    const auto remove = reinterpret_cast<Remover>(symbol("SecondModuleRemoveWindow"));
    ASSERT_TRUE(registry && slot && fromHandle && add && remove);

    // Checked first, because two null registries would compare equal and prove nothing.
    ASSERT_NE(Tamb::WndRegistry::Get(), nullptr);
    EXPECT_EQ(registry(), Tamb::WndRegistry::Get());
    EXPECT_EQ(slot(), Tamb::WndRegistry::CreatingWndSlot());

    // A window wrapped here is found there, and a node added there is found here.
    Recorder object;
    ASSERT_TRUE(Create(object));
    EXPECT_EQ(fromHandle(object.GetSafeHwnd()), &object);
    // The address of a local serves as a handle no real window has. The registry uses it as a key,
    // so no window is needed behind it.
    int marker = 0;
    auto* fake = reinterpret_cast<HWND>(&marker);
    add(fake, &object);
    EXPECT_EQ(CWnd::FromHandle(fake), &object);
    // The registry is shared, so the entry must go before the marker and the object leave scope;
    // otherwise it would still point at them.
    remove(fake);
    EXPECT_EQ(CWnd::FromHandle(fake), nullptr);
}

TEST_F(WndTest, ACreationSlotInheritedFromAnotherProcessIsNotUsed) {
    using namespace Tamb::WndRegistry;
    const std::string self = std::to_string(Platform::GetCurrentProcessId());
    // The slot address is published as decimal text, so the expected value is built the same way.
    const std::string ours = std::to_string(reinterpret_cast<long long>(CreatingWndSlot()));
    struct Case {
        // Null removes the variable, which differs from setting it to some other process id.
        const char* owner;
        std::string address;
        // Whether PublishedSlot should return a slot for this pair of variables.
        bool trusted;
    };
    // The address is right in the first three cases and only the owner changes: this process,
    // process 1, none. The last two keep the right owner and spoil the address, with "12ab"
    // showing that a number with trailing letters is refused as a whole.
    const Case cases[] = {
        {self.c_str(), ours, true},    {"1", ours, false},  // left by a parent process
        {nullptr, ours, false},                             // no owner
        {self.c_str(), "", false},                          // nothing published
        {self.c_str(), "12ab", false},                      // not a number
    };
    for (const Case& c : cases) {
        Platform::SetEnvironmentVariable(kHelperVariable, c.owner);
        Platform::SetEnvironmentVariable(kCreatingWndVariable, c.address.c_str());
        EXPECT_EQ(PublishedSlot() != nullptr, c.trusted)
            << (c.owner ? c.owner : "-") << " " << c.address;
    }
    // The loop ends on an unusable address, and the environment belongs to the whole process, so
    // the proper values go back for later code. The text must also convert back to the very same
    // pointer.
    Platform::SetEnvironmentVariable(kHelperVariable, self.c_str());
    Platform::SetEnvironmentVariable(kCreatingWndVariable, ours.c_str());
    EXPECT_EQ(PublishedSlot(), CreatingWndSlot());
}

// Shared memory outlives a crashed process on Linux: a block of that name left by an earlier
// process with the same id must be replaced, not trusted. Runs in a fresh child process, so
// that no registry has been looked up yet.
TEST(WindowRegistryTest, AStaleBlockIsReplaced) {
    if (VantorTest::kWindows) {
        GTEST_SKIP() << "a block ends with its last process on Windows; nothing stale can be left";
    }
    // The test plays two parts. Without the variable it starts its own program again with a filter
    // for this one test; with it, it is the child and does the real work. The variable also keeps
    // the child from starting another child.
    if (!Platform::GetEnvironmentVariable("VANTOR_STALE_BLOCK_CHILD")) {
        // Starts at -1 so that a code never filled in cannot pass for success.
        int exitCode = -1;
        ASSERT_TRUE(
            Platform::RunProgram({"env", "VANTOR_STALE_BLOCK_CHILD=1", Platform::ExecutablePath(),
                                  "--gtest_filter=WindowRegistryTest.AStaleBlockIsReplaced"},
                                 "", &exitCode));
        EXPECT_EQ(exitCode, 0);
        return;
    }
    // The block has to carry exactly the name that the registry will look for, so it is built from
    // the registry's own format and this process's id.
    char name[64];
    std::snprintf(name, sizeof name, Tamb::WndRegistry::kBlockNameFormat,
                  Platform::GetCurrentProcessId());
    // Stays open until the end of the test, so the block still exists when the registry opens its
    // own.
    auto stale = Platform::SharedMemory::Create(name, 64);
    ASSERT_TRUE(stale);
    // Bytes of 0xFF rather than zeros, so that the leftovers cannot pass for a fresh, empty block.
    std::memset(stale->Data(), 0xFF, 64);

    // Must be the first lookup in this process and come after the block has been prepared; an
    // earlier one would already have set up a registry under that name.
    Tamb::SharedWndRegistry* registry = Tamb::WndRegistry::Get();
    ASSERT_NE(registry, nullptr);
    int marker = 0;
    // Adding and finding an entry makes the registry walk its own data, which would go wrong on
    // leftover bytes.
    Tamb::WndRegistry::Add(registry->windows, &marker, &marker);
    EXPECT_EQ(Tamb::WndRegistry::Find(registry->windows, &marker), &marker);
    Tamb::WndRegistry::Remove(registry->windows, &marker);
}

TEST(AnchorTest, ChildRectanglesFollowTheParentsClientArea) {
    using Tamb::AnchorRect;
    const RECT initialClient{0, 0, 100, 100};
    const RECT child{10, 10, 20, 20};
    struct Case {
        std::uint32_t flags;
        int width;
        int height;
        RECT expected;
    };
    // Move adds the change in size: from 100 to 150 the edges 10 and 20 become 60 and 70. Scale
    // multiplies by new over old: 10 * 150 / 100 = 15 and 20 becomes 30. Right and Bottom shift
    // one edge only, and nothing is clamped: at height 80 the bottom goes from 20 to 0, above the
    // top at 10. With scale and move at width 200, 10 becomes 20 and then 120; moving first would
    // give 220.
    const Case cases[] = {
        {Tamb::kAnchorMoveX, 150, 100, {60, 10, 70, 20}},
        {Tamb::kAnchorScaleX, 150, 100, {15, 10, 30, 20}},
        {Tamb::kAnchorMoveY, 100, 130, {10, 40, 20, 50}},
        {Tamb::kAnchorScaleY, 100, 200, {10, 20, 20, 40}},
        {Tamb::kAnchorRight, 150, 100, {10, 10, 70, 20}},
        {Tamb::kAnchorBottom, 100, 80, {10, 10, 20, 0}},
        {Tamb::kAnchorMoveX | Tamb::kAnchorMoveY, 50, 60, {-40, -30, -30, -20}},
        // Scaling first, then moving by the change of size.
        {Tamb::kAnchorScaleX | Tamb::kAnchorMoveX, 200, 100, {120, 10, 140, 20}},
        {0, 300, 300, {10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        // The anchor's window is null, as the calculation works on the rectangles alone.
        const RECT r = AnchorRect({nullptr, c.flags, child}, child, c.width, c.height,
                                  initialClient, initialClient);
        // Compared as vectors so that a failure prints all four edges.
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right,
                                    c.expected.bottom}))
            << "flags " << c.flags << " to " << c.width << "x" << c.height;
    }
    // A parent created without a client area: scaling has nothing to work from.
    const RECT empty{0, 0, 0, 0};
    // The original width and height of 0 would be the divisors in scaling, so the child has to
    // keep its edges.
    const RECT r = AnchorRect({nullptr, Tamb::kAnchorScaleX | Tamb::kAnchorScaleY, child}, child,
                              50, 50, empty, empty);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 20);
}

TEST_F(WndTest, ResizingMovesAnchoredChildrenOfARealWindow) {
    Tamb::CResizeWndImpl<CWnd> parent;
    ASSERT_TRUE(Create(parent, nullptr, {0, 0, 100, 100}));
    Recorder moving;
    Recorder scaling;
    // Both children start from the same rectangle, so any difference after the resize comes from
    // their anchors.
    ASSERT_TRUE(Create(moving, parent.GetSafeHwnd(), {10, 10, 20, 20}));
    ASSERT_TRUE(Create(scaling, parent.GetSafeHwnd(), {10, 10, 20, 20}));
    ASSERT_TRUE(parent.AddAnchor(moving.GetSafeHwnd(), Tamb::kAnchorMoveX));
    ASSERT_TRUE(parent.AddAnchor(scaling.GetSafeHwnd(), Tamb::kAnchorScaleX));
    // The window itself is not one of its children and cannot be anchored.
    EXPECT_FALSE(parent.AddAnchor(parent.GetSafeHwnd(), Tamb::kAnchorMoveX));

    // No message is pumped between this call and the checks, so the children have to be placed
    // before Move returns. The numbers match those of AnchorTest for a width going from 100 to
    // 150.
    ASSERT_TRUE(parent.Move(0, 0, 150, 100));
    RECT moved = Tamb::ChildRectInParent(moving.GetSafeHwnd());
    RECT scaled = Tamb::ChildRectInParent(scaling.GetSafeHwnd());
    EXPECT_EQ((std::vector<int>{moved.left, moved.top, moved.right, moved.bottom}),
              (std::vector<int>{60, 10, 70, 20}));
    EXPECT_EQ((std::vector<int>{scaled.left, scaled.top, scaled.right, scaled.bottom}),
              (std::vector<int>{15, 10, 30, 20}));
    // Back to the start: both return home.
    ASSERT_TRUE(parent.Move(0, 0, 100, 100));
    moved = Tamb::ChildRectInParent(moving.GetSafeHwnd());
    scaled = Tamb::ChildRectInParent(scaling.GetSafeHwnd());
    EXPECT_EQ(moved.left, 10);
    EXPECT_EQ(scaled.right, 20);
}

TEST_F(WndTest, ApplicationRunsUntilItsWindowGoes) {
    // Run calls InitInstance, then loops, then calls ExitInstance. The flags show which of these
    // steps were reached.
    class App : public Tamb::CApp {
    public:
        bool initOk = true;
        bool exited = false;
        bool InitInstance() override {
            if (!initOk) {
                return false;
            }
            if (!CreateAppWindow(0, 200, 100, "Sample")) {
                return false;
            }
            // Quit from inside the loop, once it runs.
            Post(kPing, 0, 0);
            return true;
        }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == kPing) {
                // The value given to Quit comes back as the result of Run.
                Quit(5);
                return 0;
            }
            return CApp::WindowProc(message, wParam, lParam);
        }
        void ExitInstance() override { exited = true; }
    };
    App app;
    EXPECT_EQ(app.Run(), 5);
    EXPECT_TRUE(app.exited);
    // Run does not leave the window behind: the handle is already empty when it returns.
    EXPECT_EQ(app.GetSafeHwnd(), nullptr);

    App refused;
    refused.initOk = false;
    // When InitInstance returns false, Run gives 0 and skips both the loop and ExitInstance. That
    // 0 equals a normal end, so the result alone does not tell the two apart.
    EXPECT_EQ(refused.Run(), 0);
    EXPECT_FALSE(refused.exited);

    // Closing the window ends the loop too; a second window is refused while one exists.
    class Closing : public Tamb::CApp {
    public:
        bool InitInstance() override {
            const bool made = CreateAppWindow(0, 100, 100, "Closing");
            second = CreateAppWindow(0, 100, 100, "Again");
            // Posted, so the close is handled once the loop runs. The base class's handling of it
            // ends the loop with result 0.
            Post(Platform::WM_CLOSE, 0, 0);
            return made;
        }
        // Starts as true, so that a false after Run can only come from the refused second
        // creation.
        bool second = true;
    } closing;
    EXPECT_EQ(closing.Run(), 0);
    EXPECT_FALSE(closing.second);
}

}  // namespace
