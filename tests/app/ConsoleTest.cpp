// The console: history, command words, the framework's commands and the overlay layout.
#include <regex>

#include <gtest/gtest.h>

#include "app/Console.h"
#include "platform/Messages.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace AppTest;

TEST(ConsoleHistory, KeepsTheNewest49LinesCutAt2999Characters) {
    Tamb::Console console;
    for (int i = 1; i <= 60; ++i) {
        console.Print("line %d", i);
    }
    ASSERT_EQ(console.History().size(), 49u);
    EXPECT_EQ(console.History().front(), "line 12");
    EXPECT_EQ(console.History().back(), "line 60");
    // The long text goes in as an argument of "%s", so the cut applies to the formatted result and
    // not to the format string: 5000 characters go in and 2999 stay.
    console.Print("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(console.History().back().size(), 2999u);
}

TEST(ConsoleHistory, CommandWordsGetTheIdsAfterTheOperators) {
    Tamb::Console console;
    EXPECT_EQ(console.CommandId(Tamb::Console::kSet), 28);
    EXPECT_EQ(console.CommandId(Tamb::Console::kQuit), 33);
    EXPECT_EQ(console.CommandId(Tamb::Console::kInfo), 39);
}

TEST(ConsoleHistory, TimestampFormat) {
    // regex_match has to cover the whole string, so extra text before or after the angle brackets
    // fails as well. The last group has three digits, the ones before it two, and the year four.
    EXPECT_TRUE(std::regex_match(Tamb::Timestamp(),
                                 std::regex(R"(<\d\d\.\d\d\.\d{4}-\d\d:\d\d:\d\d:\d{3}>)")))
        << Tamb::Timestamp();
}

class ConsoleCommands : public ::testing::Test {
protected:
    // The first reset clears journal entries and switches left by an earlier test. The second
    // drops the calls made while loading, so a test can compare the complete journal with just the
    // calls it caused.
    void SetUp() override {
        AppFixture::Reset();
        app.SetPluginFolder(folder.Path());
        app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
        app.LoadPlugins();
        // The application listens to its own frame events here. It is added after LoadPlugins, so
        // the events sent while loading do not reach it through this registration.
        app.Tamb::EventProducer<Tamb::tXFrameEvent>::AddListener(&app);
        AppFixture::Reset();
    }
    // Undoes SetUp in reverse: the listener goes first, so the application no longer hears its own
    // events while the plug-ins are unloaded.
    void TearDown() override {
        app.Tamb::EventProducer<Tamb::tXFrameEvent>::RemoveListener(&app);
        app.UnloadPlugins();
        AppFixture::Reset();
    }
    // Feeds the text through the same entry point as typed characters and ends with 13, the
    // carriage return that submits the line.
    void Type(const std::string& text) {
        for (const char c : text) {
            // Without the cast, a byte above 127 could be negative where char is signed and would
            // no longer be the character code that was meant.
            app.ConsoleChar(static_cast<unsigned char>(c));
        }
        app.ConsoleChar(13);
    }

    // Declared before the application, so it is destroyed after it and the library folder outlasts
    // the application that loaded from it.
    PluginFolder folder;
    TestApp app;
};

TEST_F(ConsoleCommands, KeyValueSetsTheRegistryAndReachesTheComponents) {
    Type("FX.Volume=30");
    EXPECT_EQ(app.GetString("FX.Volume"), "30");
    EXPECT_EQ(app.FxVolume(), 30);
    EXPECT_EQ(app.History().back(), "FX.Volume set to 30");
    Type("Music.Volume=55");
    EXPECT_EQ(app.MusicVolume(), 55);
    // The whole journal is compared, so a volume passed on twice, or sent to the wrong component,
    // fails the test.
    EXPECT_EQ(AppFixture::Entries(),
              (std::vector<std::string>{"sound.SetVolume 30 1", "tunemain.SetVolume 55"}));
    Type("Name=a=b");  // the first '=' splits
    EXPECT_EQ(app.GetString("Name"), "a=b");
}

TEST_F(ConsoleCommands, OtherCommands) {
    app.SetString("A", "1");
    app.SetString("B", "2");
    // Counts are taken relative to this value because SetUp may already have printed lines. This
    // holds while the history stays below its 49-line limit, where a new line would push out an
    // old one.
    const std::size_t before = app.History().size();
    Type("=5");  // an equals sign first does nothing
    EXPECT_EQ(app.History().size(), before);
    EXPECT_FALSE(app.HasKey(""));
    Type("reset");  // contains "set": lists the registry in key order
    ASSERT_EQ(app.History().size(), before + 2);
    EXPECT_EQ(app.History()[before], "A=1");
    EXPECT_EQ(app.History()[before + 1], "B=2");
    // An unknown word adds no line, so the count stays where the listing left it.
    Type("hello");
    EXPECT_EQ(app.History().size(), before + 2);
    EXPECT_FALSE(app.IsQuitRequested());
    Type("quit ");  // only exactly "quit"
    EXPECT_FALSE(app.IsQuitRequested());
    Type("quit");
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(app.ExitCode(), 0);
}

TEST_F(ConsoleCommands, HelpListsEveryCommand) {
    const std::size_t before = app.History().size();
    Type("help");
    // The new lines are joined into one text, so a command is found whichever line names it, and a
    // failure can show the complete help.
    std::string listed;
    for (std::size_t i = before; i < app.History().size(); ++i) {
        listed += app.History()[i] + "\n";
    }
    for (const char* command : {"help", "quit", "KEY=VALUE", "set", "SwitchRenderer"}) {
        EXPECT_NE(listed.find(command), std::string::npos) << command << " missing in\n" << listed;
    }
    // The help text contains the word "quit", but printing it must not run it.
    EXPECT_FALSE(app.IsQuitRequested());
}

TEST_F(ConsoleCommands, SwitchRendererLoadsTheNamedLibrary) {
    Type("SwitchRenderer gfxbasic.dll");
    // The old renderer is released before the new one starts, so the two are not active together.
    EXPECT_EQ(AppFixture::Entries().at(0), "accel.Release");
    // rfind with position 0 can match at the start only, which makes it a prefix test; whatever
    // follows "basic.Init" in the entry is left open.
    EXPECT_EQ(AppFixture::Entries().at(1).rfind("basic.Init", 0), 0u);
    ASSERT_NE(app.GetRenderer(), nullptr);
    EXPECT_STREQ(app.GetRenderer()->GetRendererName(), "basic");
    // The running renderer is given up even when the named library cannot be loaded. There is no
    // fallback on this path, so code using GetRenderer must be ready for null.
    Type("SwitchRenderer nosuch.dll");
    EXPECT_EQ(app.GetRenderer(), nullptr);
}

TEST_F(ConsoleCommands, BackspaceOnAnEmptyLineKeepsItEmpty) {
    app.ConsoleChar(8);
    EXPECT_EQ(app.ConsoleInput(), "");
    // The code stays one byte in the input line and is not turned into a two-byte UTF-8 sequence.
    app.ConsoleChar(0xE4);  // ISO-8859-1 letters are typed as they are
    EXPECT_EQ(app.ConsoleInput(), "\xE4");
}

TEST_F(ConsoleCommands, OverlayLayoutWithRenderer) {
    for (int i = 1; i <= 40; ++i) {
        app.Print("line %d", i);
    }
    app.ToggleConsole();
    app.ConsoleChar('a');
    AppFixture::Reset();
    app.DrawFrame();  // the first frame only creates the console font
    EXPECT_EQ(LogOf("accel"),
              (std::vector<std::string>{"BeginFrame", "FillRect 0 0 640 480 FF000000",
                                        "CreateConsoleFont", "EndFrame", "Present"}));
    AppFixture::Reset();
    // The second frame has the font, so this is the one whose text calls are counted.
    app.DrawFrame();
    std::vector<std::string> texts;
    for (const std::string& call : LogOf("accel")) {
        if (call.rfind("DrawText", 0) == 0) {
            texts.push_back(call);
        }
    }
    // Newest line at the bottom, 14 pixels apart, up to y = -12; then the input line.
    ASSERT_EQ(texts.size(), 35u);
    EXPECT_EQ(texts.front(), "DrawText console 4 450 FFFF00FF line 40");
    EXPECT_EQ(texts[33], "DrawText console 4 -12 FFFF00FF line 7");
    // The input line has its own colour and shows the typed "a" followed by an underscore.
    EXPECT_EQ(texts.back(), "DrawText console 4 465 FFFFFFFF a_");

    // A resize drops the console font; the next frame creates it again.
    AppFixture::Reset();
    // The message is handed straight to WindowProc with a null window, so this test needs no real
    // window.
    app.WindowProc(nullptr, Platform::WM_SIZE, 0, 0);
    app.DrawFrame();
    EXPECT_TRUE(Logged("accel.ReleaseFont console"));
    EXPECT_TRUE(Logged("accel.CreateConsoleFont"));
}

// When BeginFrame refuses, the frame ends there: there is no drawing, and no EndFrame or Present
// either.
TEST_F(ConsoleCommands, RefusedFrameDrawsNothing) {
    AppFixture::Set("accel.begin", "refuse");
    app.DrawFrame();
    EXPECT_EQ(LogOf("accel"), (std::vector<std::string>{"BeginFrame"}));
}

TEST_F(ConsoleCommands, CustomCursorIsDrawnAtTheMouseMinusTheHotspot) {
    Vantor::ImageSection cursor;
    cursor.width = 8;
    cursor.height = 9;
    app.SetCursorImage(cursor, Platform::POINT{3, 4}, 0xFFFF00FF);
    app.DrawFrame();
    // The expected corner 97, 46 is the mouse position 100, 50 less the hotspot 3, 4. The size and
    // the key colour come from the image and the call above.
    EXPECT_TRUE(Logged("accel.DrawSectionKeyed 97 46 8x9 FFFF00FF 1"));
    AppFixture::Reset();
    // A section without width and height takes the custom cursor away again.
    app.SetCursorImage(Vantor::ImageSection{}, Platform::POINT{}, 0);
    app.DrawFrame();
    EXPECT_TRUE(AppFixture::EntriesWith("accel.DrawSectionKeyed").empty());
}

}  // namespace
