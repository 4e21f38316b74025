// Plug-in loading with its defaults and fallbacks, the ABI check, the silent components, the
// framework events of each loader, and unloading.
#include <gtest/gtest.h>

#include "core/AppPath.h"
#include "core/Environment.h"
#include "plugins/contracts/XInput.h"
#include "plugins/contracts/XNullSound.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace AppTest;
using Strings = std::vector<std::string>;

// "accel.Init 0 0 0 nowindow windowed env" -> "accel.Init": only the lifecycle calls.
Strings Lifecycle() {
    Strings calls;
    for (const std::string& entry : AppFixture::Entries()) {
        // Cuts at the first space; without one, find returns npos and substr keeps the whole
        // entry.
        const std::string head = entry.substr(0, entry.find(' '));
        // Takes what follows the dot: "sound.SetVolume 30 1" becomes "SetVolume" and is skipped,
        // while "sound.Init 16 env" becomes "Init" and is kept as "sound.Init".
        const std::string op = head.substr(head.find('.') + 1);
        if (op == "Init" || op == "Release") {
            calls.push_back(head);
        }
    }
    return calls;
}

std::string SoundKind(const TestApp& app) {
    if (app.GetSound() == nullptr) {
        return "none";
    }
    return app.GetSound() == &Vantor::XNullSound::Instance() ? "silent" : "loaded";
}

// Works like SoundKind, but here "none" also occurs after a normal load: it is the result when no
// music library is found, whereas a library that fails to start leaves "silent".
std::string MusicKind(const TestApp& app) {
    if (app.GetMusic() == nullptr) {
        return "none";
    }
    return app.GetMusic() == &Vantor::XNullMusic::Instance() ? "silent" : "loaded";
}

class PluginLoading : public ::testing::Test {
protected:
    void SetUp() override { AppFixture::Reset(); }
    void TearDown() override { AppFixture::Reset(); }

    // Loads with the fixture links changed as given and no configuration file.
    void Load(TestApp& app, const PluginFolder& folder, const std::string& config = "") {
        app.SetPluginFolder(folder.Path());
        // A new folder per call, so a configuration written for one case is not found by the next.
        const std::string dir = VantorTest::MakeScratchDir("config");
        // An empty text means that no file is written, which is a different case from a file with
        // nothing usable in it.
        if (!config.empty()) {
            VantorTest::WriteFileBytes(dir + "vantor.cfg", config);
        }
        app.SetConfigFile(dir + "vantor.cfg");
        // The listener has to be in place before LoadPlugins, because the events are sent while
        // the components are being loaded.
        app.Tamb::EventProducer<Tamb::tXFrameEvent>::AddListener(&events);
        app.LoadPlugins();
    }

    // Shared by the rounds of a table test, so it is cleared per round, and it is taken off an
    // application before that one is destroyed.
    FrameEventRecorder events;
};

TEST_F(PluginLoading, DefaultsAndFallbacks) {
    const struct {
        const char* what;
        // Changes to the folder's default set: a library name mapped to an empty text is missing,
        // and one mapped to a fixture name is replaced by that fixture.
        std::map<std::string, std::string> links;
        // Fixture settings that make a component's Init fail although its library loads.
        std::map<std::string, std::string> switches;
        // The expected Init and Release calls in order. A component whose Init fails is released
        // at once, before the fallback or the next component is tried. A library refused for its
        // contract or entry point makes no call.
        Strings lifecycle;
        bool accelerated;
        // Kinds in the order sent: 1 comes from the renderer loader, 2 from sound, 3 from input
        // and 9 from music. A second 1 or 9 marks a second attempt. In these cases 1 and 2 come on
        // failure too, while 3 is absent when input fails and 9 is absent when the first music
        // library fails to start.
        std::vector<int> events;
        const char* sound;
        const char* music;
        // Input has no silent replacement, so the component is either there or null.
        bool input;
    } cases[] = {
        {"all present",
         {},
         {},
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init"},
         true,
         {1, 2, 3, 9},
         "loaded",
         "loaded",
         true},
        {"accelerated renderer missing",
         {{"gfxmain", ""}},
         {},
         {"basic.Init", "sound.Init", "input.Init", "tunemain.Init"},
         false,
         {1, 1, 2, 3, 9},
         "loaded",
         "loaded",
         true},
        {"accelerated renderer fails to start",
         {},
         {{"accel.init", "fail"}},
         {"accel.Init", "accel.Release", "basic.Init", "sound.Init", "input.Init", "tunemain.Init"},
         false,
         {1, 1, 2, 3, 9},
         "loaded",
         "loaded",
         true},
        {"accelerated renderer built for another contract",
         {{"gfxmain", "fixture_stale_abi"}},
         {},
         {"basic.Init", "sound.Init", "input.Init", "tunemain.Init"},
         false,
         {1, 1, 2, 3, 9},
         "loaded",
         "loaded",
         true},
        {"no renderer at all: nothing else is loaded",
         {{"gfxmain", ""}, {"gfxbasic", "fixture_null_object"}},
         {},
         {},
         false,
         {1, 1},
         "none",
         "none",
         false},
        {"first music library missing",
         {{"tunemain", ""}},
         {},
         {"accel.Init", "sound.Init", "input.Init", "tunestream.Init"},
         true,
         {1, 2, 3, 9, 9},
         "loaded",
         "loaded",
         true},
        {"first music library fails: the silent music ends the chain",
         {},
         {{"tunemain.init", "fail"}},
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init", "tunemain.Release"},
         true,
         {1, 2, 3},
         "loaded",
         "silent",
         true},
        {"no music library at all",
         {{"tunemain", ""}, {"tunestream", ""}},
         {},
         {"accel.Init", "sound.Init", "input.Init"},
         true,
         {1, 2, 3, 9, 9},
         "loaded",
         "none",
         true},
        {"sound library without GetInterface",
         {{"sfxmain", "fixture_no_entry"}},
         {},
         {"accel.Init", "input.Init", "tunemain.Init"},
         true,
         {1, 2, 3, 9},
         "silent",
         "loaded",
         true},
        {"sound library returning no object",
         {{"sfxmain", "fixture_null_object"}},
         {},
         {"accel.Init", "input.Init", "tunemain.Init"},
         true,
         {1, 2, 3, 9},
         "silent",
         "loaded",
         true},
        {"sound library fails to start",
         {},
         {{"sound.init", "fail"}},
         {"accel.Init", "sound.Init", "sound.Release", "input.Init", "tunemain.Init"},
         true,
         {1, 2, 3, 9},
         "silent",
         "loaded",
         true},
        {"input library missing",
         {{"ctlmain", ""}},
         {},
         {"accel.Init", "sound.Init", "tunemain.Init"},
         true,
         {1, 2, 9},
         "loaded",
         "loaded",
         false},
        {"input library fails to start",
         {},
         {{"input.init", "fail"}},
         {"accel.Init", "sound.Init", "input.Init", "input.Release", "tunemain.Init"},
         true,
         {1, 2, 9},
         "loaded",
         "loaded",
         false},
        {"input library of another contract",
         {{"ctlmain", "fixture_stale_abi"}},
         {},
         {"accel.Init", "sound.Init", "tunemain.Init"},
         true,
         {1, 2, 9},
         "loaded",
         "loaded",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset takes back the switches of the previous case; without it, a failure set there
        // would carry over into this one.
        AppFixture::Reset();
        events.events.clear();
        for (const auto& [key, value] : c.switches) {
            // Set after the reset and before loading, since the fixtures must have the values when
            // their Init is called.
            AppFixture::Set(key, value);
        }
        // Created outside the inner block, so the folder still exists while the application is
        // destroyed at the end of that block.
        PluginFolder folder(c.links);
        {
            TestApp app;
            Load(app, folder);
            EXPECT_EQ(Lifecycle(), c.lifecycle);
            EXPECT_EQ(app.IsAccelerated(), c.accelerated);
            EXPECT_EQ(events.Kinds(), c.events);
            EXPECT_EQ(SoundKind(app), c.sound);
            EXPECT_EQ(MusicKind(app), c.music);
            EXPECT_EQ(app.GetInput() != nullptr, c.input);
            // An empty call list belongs to the case without a renderer, where loading stops
            // before the other components. In the other cases a renderer must be present, whether
            // accelerated or basic.
            EXPECT_EQ(app.GetRenderer() != nullptr, !c.lifecycle.empty());
            // The recorder lives on into the next case, so it is detached here and hears nothing
            // of this application's destruction.
            app.Tamb::EventProducer<Tamb::tXFrameEvent>::RemoveListener(&events);
        }
    }
}

TEST_F(PluginLoading, ComponentsArePublishedAndUnloadedInOrder) {
    PluginFolder folder;
    TestApp app;
    Load(app, folder);
    auto& env = Tamb::Service::GlobalEnvironment();
    // The environment hands out IService pointers, so both sides are compared as that base type.
    // The cast may shift the address of an object with several bases. Sound supplies its pointer
    // through AsService.
    EXPECT_EQ(env.GetService("Renderer"), static_cast<Tamb::IService*>(app.GetRenderer()));
    EXPECT_EQ(env.GetService("Sound"), app.GetSound()->AsService());
    EXPECT_EQ(env.GetService("Music"), static_cast<Tamb::IService*>(app.GetMusic()));
    EXPECT_EQ(env.GetService("Input"), static_cast<Tamb::IService*>(app.GetInput()));
    // LoadPlugins is called here without Create, so there is no window for the renderer to
    // receive.
    EXPECT_TRUE(Logged("accel.Init 0 0 0 nowindow windowed env"));
    EXPECT_TRUE(Logged("sound.Init 16 env"));

    AppFixture::Reset();
    app.UnloadPlugins();
    // Music is released before input although it was loaded after it, so this order is not simply
    // the loading order reversed.
    EXPECT_EQ(Lifecycle(),
              (Strings{"accel.Release", "sound.Release", "tunemain.Release", "input.Release"}));
    for (const char* name : {"Renderer", "Sound", "Music", "Input"}) {
        EXPECT_EQ(env.GetService(name), nullptr) << name;
    }
    EXPECT_EQ(app.GetRenderer(), nullptr);
    EXPECT_EQ(app.GetSound(), nullptr);
    AppFixture::Reset();
    // A second call must find cleared pointers and release nothing twice.
    app.UnloadPlugins();  // nothing left: no calls
    EXPECT_TRUE(Lifecycle().empty());
}

TEST_F(PluginLoading, ConfigurationChoosesModeAndLibraries) {
    const struct {
        const char* what;
        // The XML written to the configuration file, or an empty text for no file. A file that is
        // broken or lacks VantorConfig gives the same result as no file.
        const char* config;
        // The order changes with the file: sound and music named there start before the renderer,
        // while a named input library takes the place of the default one. An unusable sound name
        // gives no Init at all, because the default library is not tried in its place.
        Strings lifecycle;
        // Without a usable file the mode is windowed. Once a 2dRenderer element is read, only the
        // exact value Yes keeps it so; "yes" or a missing attribute gives full screen.
        const char* windowMode;
        const char* sound;
    } cases[] = {
        {"no file",
         "",
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init"},
         "windowed",
         "loaded"},
        {"windowed",
         "<VantorConfig><2dRenderer Windowed='Yes'/></VantorConfig>",
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init"},
         "windowed",
         "loaded"},
        {"lower-case yes means full screen",
         "<VantorConfig><2dRenderer Windowed='yes'/></VantorConfig>",
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init"},
         "full",
         "loaded"},
        {"no Windowed attribute means full screen",
         "<Settings><VantorConfig><2dRenderer/></VantorConfig></Settings>",
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init"},
         "full",
         "loaded"},
        {"file without VantorConfig is ignored",
         "<Config><2dRenderer Windowed='No'/><Sound>othersound</Sound></Config>",
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init"},
         "windowed",
         "loaded"},
        {"broken file is ignored",
         "<VantorConfig><2dRenderer Windowed='No'",
         {"accel.Init", "sound.Init", "input.Init", "tunemain.Init"},
         "windowed",
         "loaded"},
        {"named libraries replace the defaults",
         "<VantorConfig><2dRenderer Windowed='No'/><Sound>othersound.old</Sound>"
         "<Music>tunestream</Music></VantorConfig>",
         {"othersound.Init", "tunestream.Init", "accel.Init", "input.Init"},
         "full",
         "loaded"},
        {"an unusable sound library leaves the silent sound, no default",
         "<VantorConfig><Sound>nosuchsound</Sound></VantorConfig>",
         {"accel.Init", "input.Init", "tunemain.Init"},
         "windowed",
         "silent"},
        {"a library name with a path is refused",
         "<VantorConfig><Sound>../fixtures/othersound</Sound></VantorConfig>",
         {"accel.Init", "input.Init", "tunemain.Init"},
         "windowed",
         "silent"},
        {"the application takes Input from the file when the program names none",
         "<VantorConfig><Input>otherinput</Input></VantorConfig>",
         {"accel.Init", "sound.Init", "otherinput.Init", "tunemain.Init"},
         "windowed",
         "loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture::Reset();
        // The additional libraries are present in all rounds, so whether they are loaded depends
        // on the configuration alone.
        PluginFolder folder(
            Links{{"othersound", "fixture_sound_other"}, {"otherinput", "fixture_input_other"}});
        TestApp app;
        Load(app, folder, c.config);
        EXPECT_EQ(Lifecycle(), c.lifecycle);
        const std::string init = AppFixture::EntriesWith("accel.Init").at(0);
        // The spaces on both sides make this a search for a whole word in the argument list, so
        // part of a longer word does not match.
        EXPECT_NE(init.find(std::string(" ") + c.windowMode + " "), std::string::npos) << init;
        EXPECT_EQ(SoundKind(app), c.sound);
        app.Tamb::EventProducer<Tamb::tXFrameEvent>::RemoveListener(&events);
    }
}

TEST_F(PluginLoading, ChosenInputLibraryReplacesTheDefault) {
    PluginFolder folder(Links{{"otherinput", "fixture_input_other"}});
    TestApp app;
    // Has to be set before loading. The name is given with its .dll ending, while the folder entry
    // has none, and both mean the same library.
    app.SetInputLibrary("otherinput.dll");
    Load(app, folder);
    // The chosen library starts where the default input would, and the default one is not started
    // in addition.
    EXPECT_EQ(Lifecycle(),
              (Strings{"accel.Init", "sound.Init", "otherinput.Init", "tunemain.Init"}));
    app.Tamb::EventProducer<Tamb::tXFrameEvent>::RemoveListener(&events);
}

TEST_F(PluginLoading, DefaultConfigurationFileIsInTheDataFolder) {
    TestApp app;
    // No plug-in is loaded here: the path is already set once the application has been
    // constructed.
    EXPECT_EQ(app.ConfigFile(), std::string(AppPath("vantor.cfg")));
}

TEST_F(PluginLoading, FrameworkDefaultReadsSoundMusicAndInputWithoutFallbacks) {
    // Replaces the renderer loader alone and lets it fail, so the remaining behaviour is that of
    // the Framework base class.
    struct BareFramework : Tamb::Gamebase::Framework {
        bool LoadRenderer(const std::string&) override { return false; }
    };
    PluginFolder folder(Links{{"otherinput", "fixture_input_other"}});
    const std::string dir = VantorTest::MakeScratchDir("config");
    // The music name matches no library, while sound and input can both be loaded.
    VantorTest::WriteFileBytes(dir + "vantor.cfg",
                               "<VantorConfig><Sound>sfxmain</Sound><Music>nosuch</Music>"
                               "<Input>otherinput</Input></VantorConfig>");
    BareFramework framework;
    framework.SetPluginFolder(folder.Path());
    framework.SetConfigFile(dir + "vantor.cfg");
    framework.LoadPlugins();
    // Sound and input are started although the renderer loader returned false, unlike the
    // application above, which loads nothing more without a renderer. The missing music leaves no
    // call.
    EXPECT_EQ(Lifecycle(), (Strings{"sound.Init", "otherinput.Init"}));
    EXPECT_EQ(framework.GetMusic(), nullptr);  // no fallback to the default libraries
}

}  // namespace
