// The options screen with the game's own document and text table: every caption in both
// languages, each change through the frame's path (registry volumes, window mode and renderer
// requests, stored renderer and language), and leaving by Escape or "back".
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayerSettings.h"
#include "core/EventQueue.h"
#include "foundation/registry/LocalRegistry.h"
#include "game/GSOptions.h"
#include "game/GameContext.h"
#include "game/TextTable.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/OptionCycler.h"
#include "gui/controls/Slider.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "plugins/contracts/XInput.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Gui::CCheckBox;
using Tamb::Gui::CComponent;
using Tamb::Gui::COptionCycler;
using Tamb::Gui::CSlider;

// Letters 8 pixels wide, so captions can be measured.
class Font : public Tamb::Interface::IFont {
public:
    // Counts bytes, which equals letters here because the captions use one byte for each letter.
    int TextWidth(const std::string& text) override { return 8 * static_cast<int>(text.size()); }
    int TextHeight(const std::string&) override { return 10; }
};

// Stands in for the running game: posted events and sounds are only recorded, so the window mode
// and the renderer change when a test sets the flags, not when the screen asks for it. Registry
// and settings are real objects that the screen writes to.
class OptionsContext final : public Skyrend::IGameContext {
public:
    // The screen reaches its context through this global pointer, so only one such context can be
    // in place at a time.
    OptionsContext() { Skyrend::SetGameContext(this); }
    ~OptionsContext() override { Skyrend::SetGameContext(nullptr); }

    std::set<int> pressed;
    std::vector<std::string> posted;
    std::vector<std::string> sounds;
    Tamb::LocalRegistry registry;
    Tamb::Gamebase::PlayerSettings settings{"SkyrendOptionsTest"};
    bool fullScreen = false;
    bool accelerated = true;

    Vantor::ImageSection Section(const std::string&) const override { return {}; }
    Tamb::Interface::IFont* Font(const std::string&) const override {
        // The leading :: is needed because inside this class Font names the member function. The
        // cast removes the const that the method puts on font_.
        return const_cast<::Font*>(&font_);
    }
    Vantor::XSoundSample* Sound(const std::string&) const override { return nullptr; }
    Vantor::XInput* Input() const override { return nullptr; }
    Vantor::XSound* SoundPlayer() const override { return nullptr; }
    Tamb::IEventQueue& Queue() override { return queue_; }
    // Both key queries answer from the same set, so a key counts as newly pressed in every call
    // until the test removes it.
    bool KeyPressed(int key) const override { return pressed.count(key) != 0; }
    bool KeyPressedThisFrame(int key) const override { return pressed.count(key) != 0; }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void Post(const std::string& event, const std::string& text) override {
        // Joins event and text with a space, as in "App.ChangeState GSMenu"; an event without text
        // gets no trailing space.
        posted.push_back(event + (text.empty() ? "" : " " + text));
    }
    Tamb::LocalRegistry* Registry() override { return &registry; }
    Tamb::Gamebase::PlayerSettings* Settings() override { return &settings; }
    bool IsFullScreen() const override { return fullScreen; }
    bool IsAcceleratedRenderer() const override { return accelerated; }
    int Volume(bool music) const override {
        // Reads the registry each time, so a change made by a slider is visible at once.
        return static_cast<int>(registry.GetInteger(music ? "Music.Volume" : "FX.Volume"));
    }
    std::string DataFile(const std::string& name) const override { return folder + name; }
    // A test can point this elsewhere, but must do so before Init loads the document and the
    // texts.
    std::string folder = VantorTest::SourcePath("data/");

private:
    ::Font font_;
    Tamb::CEventQueue queue_;
};

// Every component below the panel with a caption, by ID (the panel's own caption is the
// layout's name and is not shown).
std::vector<std::pair<int, std::string>> Captions(CComponent* root) {
    std::vector<std::pair<int, std::string>> found;
    // Starts from the root's children, which is what leaves out the root's own caption.
    std::vector<CComponent*> open(root->Children().begin(), root->Children().end());
    while (!open.empty()) {
        // Taking from the back visits the last child first, so the result is not in document
        // order. Lists from the same layout still come out in the same order and can be compared.
        CComponent* component = open.back();
        open.pop_back();
        if (!component->GetCaption().empty()) {
            found.emplace_back(component->GetID(), component->GetCaption());
        }
        open.insert(open.end(), component->Children().begin(), component->Children().end());
    }
    return found;
}

class OptionsScreenTest : public ::testing::Test {
protected:
    OptionsScreenTest() {
        // Init reads these values into the sliders, so they are set before any test calls it.
        context.registry.SetInteger("FX.Volume", 60);
        context.registry.SetInteger("Music.Volume", 40);
    }
    template <class T>
    T* Control(int id) {
        // Needs a panel, so Init must have succeeded. A control of another type gives null.
        return dynamic_cast<T*>(options.Panel()->FindComponent(id));
    }

    // Declared before the screen so that it is destroyed after it.
    OptionsContext context;
    CGSOptions options;
};

// The codes the game's font draws: the glyphs of its source.
std::set<unsigned char> FontLetters() {
    std::set<unsigned char> letters;
    std::istringstream source(
        VantorTest::ReadFileBytes(VantorTest::SourcePath("data/gfx/skyfont.glyphs")));
    std::string line;
    while (std::getline(source, line)) {
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        if (line.rfind("glyph ", 0) != 0) {
            continue;
        }
        // Cuts off the six characters of "glyph ".
        const std::string name = line.substr(6);
        if (name == "space") {
            letters.insert(' ');
        } else if (name.size() == 1) {
            // The cast keeps codes above 0x7F positive, so that they match the lookups made with
            // unsigned char.
            letters.insert(static_cast<unsigned char>(name[0]));
        } else if (name.rfind("0x", 0) == 0) {
            // A name such as 0xDC loses its first two characters and is read in base 16, giving
            // 220.
            letters.insert(static_cast<unsigned char>(std::stoul(name.substr(2), nullptr, 16)));
        }
    }
    return letters;
}

TEST_F(OptionsScreenTest, EveryCaptionIsThereInBothLanguagesAndTheFontHasItsLetters) {
    const std::set<unsigned char> font = FontLetters();
    // Without this an unreadable file would make each letter fail below. 'Z' covers the names of
    // one character, 0xDC the hexadecimal ones.
    ASSERT_TRUE(font.count('Z') && font.count(0xDC)) << "the font's source was read";
    // The IDs are compared as a whole set, so a caption too many fails just like a missing one.
    const std::set<int> captioned = {1, 10, 12, 14, 16, 17, 18, 19, 20};
    std::vector<std::vector<std::pair<int, std::string>>> languages;
    for (const char* language : {"en", "de"}) {
        // The language must be set before Init, which fills in the captions.
        ASSERT_TRUE(context.settings.SetLanguage(language));
        CGSOptions screen;
        screen.Init();
        ASSERT_NE(screen.Panel(), nullptr) << "the document builds";
        auto captions = Captions(screen.Panel());
        std::set<int> ids;
        for (const auto& [id, text] : captions) {
            ids.insert(id);
            for (char c : text) {
                // On failure the message gives the byte in hexadecimal; the mask keeps a negative
                // char from printing as a long value.
                EXPECT_TRUE(font.count(static_cast<unsigned char>(c)))
                    << language << " " << id << ": " << text << " (0x" << std::hex
                    << (static_cast<unsigned>(c) & 0xFFu) << std::dec << ")";
            }
            // The text table is keyed by component ID, so each caption must be the entry under its
            // own number.
            EXPECT_EQ(text, screen.Texts().GetText(std::to_string(id)));
        }
        EXPECT_EQ(ids, captioned) << language;
        auto* renderer = dynamic_cast<COptionCycler*>(screen.Panel()->FindComponent(17));
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->Count(), 2);
        auto* languageCycler = dynamic_cast<COptionCycler*>(screen.Panel()->FindComponent(19));
        EXPECT_EQ(languageCycler->GetIndex(), Skyrend::LanguageColumn(language));
        languages.push_back(captions);
        // Closes the panel before the next language builds its own; the check after the loop
        // relies on it.
        screen.Exit();
    }
    EXPECT_NE(languages[0], languages[1]) << "German differs from English";
    EXPECT_EQ(Tamb::Gui::GuiDisplayer().Children().size(), 0u) << "Exit closes everything";
}

TEST_F(OptionsScreenTest, ShowsTheValuesInUseAndAppliesEachChangeAtOnce) {
    context.fullScreen = true;
    options.Init();
    ASSERT_NE(options.Panel(), nullptr);
    EXPECT_EQ(Control<CSlider>(CGSOptions::kFxVolume)->GetValue(), 60);
    EXPECT_EQ(Control<CSlider>(CGSOptions::kMusicVolume)->GetValue(), 40);
    EXPECT_TRUE(Control<CCheckBox>(CGSOptions::kFullScreen)->IsChecked());
    // Index 0 is the accelerated renderer, which the context reports as in use by default; index 1
    // is the basic one.
    EXPECT_EQ(Control<COptionCycler>(CGSOptions::kRenderer)->GetIndex(), 0);
    EXPECT_EQ(Tamb::Gui::GuiDisplayer().GetFocus(), Control<CSlider>(CGSOptions::kFxVolume));

    // The changes made with true take effect straight away: the registry is checked without a
    // FrameUpdate in between.
    Control<CSlider>(CGSOptions::kFxVolume)->SetValue(25, true);
    Control<CSlider>(CGSOptions::kMusicVolume)->SetValue(90, true);
    EXPECT_EQ(context.registry.GetInteger("FX.Volume"), 25);
    EXPECT_EQ(context.registry.GetInteger("Music.Volume"), 90);
    // Two volumes changed but there is one sound, so only the effects slider plays a sample.
    EXPECT_EQ(context.sounds, std::vector<std::string>{"Hit"}) << "the new level is heard";

    Control<CCheckBox>(CGSOptions::kFullScreen)->SetChecked(false, true);
    Control<COptionCycler>(CGSOptions::kRenderer)->SetIndex(1, true);
    // The screen only asks for the switches; nothing is stored for the renderer yet.
    EXPECT_EQ(context.posted,
              (std::vector<std::string>{"App.ToggleWindowMode", "App.ToggleAcceleration"}));
    // The switch happened at the delivery point; the next frame stores what is in use.
    context.accelerated = false;
    context.fullScreen = false;
    // The screen now asks the context which renderer runs and stores that, not the choice made in
    // the control.
    options.FrameUpdate(0.02f);
    EXPECT_EQ(context.settings.Renderer(), "basic");
    EXPECT_EQ(Control<COptionCycler>(CGSOptions::kRenderer)->GetIndex(), 1);

    // The captions change on the open screen without another Init. Controls are looked up again
    // afterwards, so the test does not rely on old pointers.
    Control<COptionCycler>(CGSOptions::kLanguage)->SetIndex(1, true);
    EXPECT_EQ(context.settings.Language(), "de");
    EXPECT_EQ(context.registry.GetInteger("GUI.Language"), 1);
    // The literal is split because C is a hexadecimal digit: written in one piece, "\xDCCK" would
    // take the C into the escape.
    EXPECT_EQ(options.Panel()->FindComponent(20)->GetCaption(),
              "ZUR\xDC"
              "CK");
    EXPECT_EQ(Control<COptionCycler>(CGSOptions::kRenderer)->GetIndex(), 1) << "kept";
    options.Exit();
}

TEST_F(OptionsScreenTest, AFallBackToTheOtherRendererShowsAndStoresTheOneInUse) {
    context.accelerated = false;
    options.Init();
    // Asks for the accelerated renderer while the basic one runs. The context's flag stays false,
    // which plays the part of a failed start.
    Control<COptionCycler>(CGSOptions::kRenderer)->SetIndex(0, true);
    EXPECT_EQ(context.posted, std::vector<std::string>{"App.ToggleAcceleration"});
    options.FrameUpdate(0.02f);  // the accelerated renderer could not start
    EXPECT_EQ(context.settings.Renderer(), "basic");
    // The control goes back from 0 to 1, so it does not go on showing a renderer that is not
    // running.
    EXPECT_EQ(Control<COptionCycler>(CGSOptions::kRenderer)->GetIndex(), 1);
    options.Exit();
}

TEST_F(OptionsScreenTest, EscapeAndBackReturnToTheTitleOnce) {
    const struct {
        const char* what;
        bool escape;
        bool back;
    } cases[] = {{"Escape", true, false}, {"back", false, true}, {"nothing", false, false}};
    for (const auto& c : cases) {
        // The context is shared by all rows, so events and keys of the row before are removed
        // first.
        context.posted.clear();
        context.pressed.clear();
        CGSOptions screen;
        screen.Init();
        if (c.escape) {
            context.pressed.insert(Vantor::Keys::kEscape);
        }
        if (c.back) {
            auto* back = dynamic_cast<Tamb::Gui::CButton*>(screen.Panel()->FindComponent(20));
            // The key event names no target, so the button gets the focus before the event is
            // sent.
            Tamb::Gui::GuiDisplayer().SetFocus(back);
            Tamb::Gui::CComponentEvent key;
            key.type = Tamb::Gui::CComponentEvent::kKeyDown;
            key.key = Vantor::Keys::kFire;
            Tamb::Gui::GuiDisplayer().ProcessEvent(key);
        }
        // Escape is still in the pressed set for the second call, yet a single state change may be
        // posted.
        screen.Update();
        screen.Update();
        const std::vector<std::string> expected =
            c.escape || c.back ? std::vector<std::string>{"App.ChangeState GSMenu"}
                               : std::vector<std::string>{};
        EXPECT_EQ(context.posted, expected) << c.what;
        screen.Exit();
    }
}

TEST_F(OptionsScreenTest, MissingFilesLeaveAnEmptyScreenThatStillGoesBack) {
    // The new folder is empty, so neither the document nor the text table can be loaded.
    context.folder = VantorTest::MakeScratchDir("no-gui");
    options.Init();
    EXPECT_EQ(options.Panel(), nullptr);
    // A frame without a panel must pass without touching any control.
    options.FrameUpdate(0.02f);
    context.pressed.insert(Vantor::Keys::kEscape);
    options.Update();
    EXPECT_EQ(context.posted, std::vector<std::string>{"App.ChangeState GSMenu"});
    options.Exit();

    Tamb::Database::KeyTable table;
    std::string error;
    // The two failures have different messages: a file that cannot be read, and one that parses
    // but has no Texts element.
    EXPECT_FALSE(Skyrend::LoadTextTable(context.folder + "options-texts.xml", table, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    ASSERT_TRUE(VantorTest::WriteFileBytes(context.folder + "other.xml", "<Other/>"));
    EXPECT_FALSE(Skyrend::LoadTextTable(context.folder + "other.xml", table, error));
    EXPECT_NE(error.find("holds no Texts element"), std::string::npos) << error;
}

}  // namespace
