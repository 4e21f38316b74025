// Input tapes: the file format, merging equal frames, and recording and replaying through the
// tape component in front of a real input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/InputTape.h"
#include "tests/support/TestSupport.h"

namespace {

using Skyrend::InputFrame;
using Skyrend::InputTape;
using Skyrend::TapeInput;
namespace Keys = Vantor::Keys;

// Builds a frame by setting one bit for each key code, so the order of the lists and repeated keys
// make no difference to comparisons.
InputFrame Frame(std::vector<int> held, std::vector<int> pressed, int x, int y) {
    InputFrame frame;
    for (int key : held) {
        frame.held.set(static_cast<std::size_t>(key));
    }
    for (int key : pressed) {
        frame.pressed.set(static_cast<std::size_t>(key));
    }
    frame.mouse = {x, y};
    return frame;
}

TEST(InputTape, ParsesRunsOfFrames) {
    InputTape tape;
    std::string error;
    // A line holds a repeat count, the held keys, the newly pressed keys and the mouse position.
    // "-" stands for no keys, codes are hexadecimal in either case, and comments, blank lines and
    // a carriage return at the end are skipped. The counts 3, 1 and 2 add up to six frames.
    ASSERT_TRUE(
        tape.Parse("# a comment\n"
                   "3 - - 320 240\n"
                   "\n"
                   "1 D8,CB D8 100 -20   # fire pressed\n"
                   "2 d8 - 100 -20\r\n",
                   error))
        << error;
    EXPECT_EQ(tape.FrameCount(), 6u);
    const std::vector<InputFrame> expected = {
        Frame({}, {}, 320, 240),
        Frame({}, {}, 320, 240),
        Frame({}, {}, 320, 240),
        Frame({Keys::kFire, Keys::kLeft}, {Keys::kFire}, 100, -20),
        Frame({Keys::kFire}, {}, 100, -20),
        Frame({Keys::kFire}, {}, 100, -20),
    };
    // Next unfolds the runs and hands out a single frame for each call.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        InputFrame frame;
        ASSERT_TRUE(tape.Next(frame)) << i;
        EXPECT_TRUE(frame == expected[i]) << "frame " << i;
    }
    InputFrame frame;
    EXPECT_FALSE(tape.Next(frame));
    EXPECT_TRUE(tape.AtEnd());
}

TEST(InputTape, RejectsMalformedLinesNamingThem) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"1 - - 320\n", "line 1"},
        {"1 - - 320 240\n0 - - 1 1\n", "line 2"},
        {"x - - 1 1\n", "line 1"},
        {"1 100 - 1 1\n", "line 1"},  // scan codes stop at FF
        {"1 D8,,CB - 1 1\n", "line 1"},
        {"1 - - 1 1 extra\n", "line 1"},
        {"\n\n1 - q 1 1\n", "line 3"},
        {"1 - - 1.5 1\n", "line 1"},
        {"99999999999999999999999 - - 1 1\n", "line 1"},
    };
    for (const auto& c : cases) {
        InputTape tape;
        std::string error;
        EXPECT_FALSE(tape.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << ": " << error;
        // Nothing is kept from a tape that fails, not even the good first line of the second row.
        EXPECT_TRUE(tape.Runs().empty());
    }
}

TEST(InputTape, MergesEqualFramesAndRoundTrips) {
    InputTape tape;
    tape.Append(Frame({}, {}, 1, 2));
    tape.Append(Frame({}, {}, 1, 2));
    tape.Append(Frame({Keys::kUp}, {Keys::kUp}, 1, 2));
    tape.Append(Frame({Keys::kUp}, {}, 1, 2));
    tape.Append(Frame({Keys::kUp}, {}, 1, 3));
    // Five frames make four runs. Only the first two are equal; the third and fourth differ just
    // in the pressed keys, the last two just in the mouse's y.
    ASSERT_EQ(tape.Runs().size(), 4u);
    EXPECT_EQ(tape.Runs()[0].frames, 2u);

    const std::string text = tape.Format();
    // Looks for the four lines in a row and leaves open what else the text holds; the comparison
    // after parsing covers the whole text.
    EXPECT_NE(text.find("2 - - 1 2\n1 C8 C8 1 2\n1 C8 - 1 2\n1 C8 - 1 3\n"), std::string::npos)
        << text;
    InputTape again;
    std::string error;
    ASSERT_TRUE(again.Parse(text, error)) << error;
    EXPECT_EQ(again.Format(), text);

    const std::string folder = VantorTest::MakeScratchDir("tape");
    ASSERT_TRUE(tape.Save(folder + "run.tape", error)) << error;
    InputTape loaded;
    ASSERT_TRUE(loaded.Load(folder + "run.tape", error)) << error;
    EXPECT_EQ(loaded.Format(), text);

    EXPECT_FALSE(loaded.Load(folder + "missing.tape", error));
    EXPECT_NE(error.find("missing.tape"), std::string::npos);
    // Save does not create missing folders; it fails with a message.
    EXPECT_FALSE(tape.Save(folder + "no/such/folder/run.tape", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// The real input underneath: scripted per update.
class InnerInput final : public Skyrend::ScriptedInput {
public:
    std::vector<InputFrame> script;
    std::size_t updates = 0;
    bool released = false;
    const char* GetInputName() const override { return "inner"; }
    void Release() override { released = true; }
    void Update(float) override {
        // Once the script has run out, updates deliver an empty frame, and the counter still goes
        // up.
        frame_ = updates < script.size() ? script[updates] : InputFrame();
        ++updates;
    }
};

TEST(TapeInput, RecordsWhatTheRealInputReportedAndReplaysIt) {
    InnerInput inner;
    inner.script = {Frame({}, {}, 5, 5), Frame({Keys::kFire, 0x42}, {Keys::kFire}, 6, 7),
                    Frame({Keys::kFire}, {}, 6, 7), Frame({Keys::kEscape}, {Keys::kEscape}, 0, 0)};
    TapeInput recorder(TapeInput::Mode::Record, InputTape());
    recorder.Attach(&inner);
    std::vector<InputFrame> seen;
    for (int i = 0; i < 4; ++i) {
        // Updating the recorder updates the input below it exactly once, which the counter after
        // the loop confirms.
        recorder.GetUpdater()->Update(0.05f);
        seen.push_back(recorder.Frame());
        EXPECT_EQ(recorder.IsKeyDown(Keys::kFire), inner.IsKeyDown(Keys::kFire));
        EXPECT_EQ(recorder.GetMouseX(), inner.GetMouseX());
    }
    EXPECT_EQ(inner.updates, 4u);
    // Keys nobody reads (0x42) are not kept.
    EXPECT_FALSE(recorder.IsKeyDown(0x42));
    EXPECT_FALSE(seen[1].Held(0x42));
    EXPECT_EQ(recorder.Tape().FrameCount(), 4u);

    InputTape tape;
    std::string error;
    // The recording goes through its text form first, so the replay also depends on Format and
    // Parse losing nothing.
    ASSERT_TRUE(tape.Parse(recorder.Tape().Format(), error)) << error;
    TapeInput player(TapeInput::Mode::Replay, std::move(tape));
    InnerInput live;  // whatever the devices say is ignored
    // Left is held here and appears nowhere in the recording, so any leak from the live input
    // would show up in the checks.
    live.script = {Frame({Keys::kLeft}, {Keys::kLeft}, 99, 99)};
    player.Attach(&live);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        player.GetUpdater()->Update(0.05f);
        EXPECT_TRUE(player.Frame() == seen[i]) << "frame " << i;
        EXPECT_FALSE(player.IsKeyDown(Keys::kLeft));
    }
    // The live input is still updated at each step even though its answers are not used.
    EXPECT_EQ(live.updates, seen.size());
    // The fourth recorded frame is still the current one.
    EXPECT_TRUE(player.WasKeyPressed(Keys::kEscape));
    EXPECT_EQ(player.GetPressedKey(), Keys::kEscape);

    // Past the end nothing is held; the mouse stays.
    player.GetUpdater()->Update(0.05f);
    EXPECT_FALSE(player.IsKeyDown(Keys::kEscape));
    EXPECT_FALSE(player.WasKeyPressed(Keys::kEscape));
    EXPECT_EQ(player.GetMouseX(), 0);

    // Release is passed on to the attached input, and the pointer to it is dropped.
    player.Release();
    EXPECT_TRUE(live.released);
    EXPECT_EQ(player.Inner(), nullptr);
}

TEST(TapeInput, FireIsTheLeftMouseButton) {
    InputTape tape;
    tape.Append(Frame({Keys::kFire}, {Keys::kFire}, 0, 0));
    TapeInput player(TapeInput::Mode::Replay, std::move(tape));
    player.GetUpdater()->Update(0.0f);
    // The tape has no mouse buttons of its own: button 0 is answered from the fire key, for held
    // as well as for pressed.
    EXPECT_TRUE(player.IsMouseButtonDown(0));
    EXPECT_TRUE(player.WasMouseButtonPressed(0));
    EXPECT_FALSE(player.IsMouseButtonDown(1));
    EXPECT_EQ(player.GetMouseButtons(), 1);
    // Clearing a key takes away the press but leaves the key held.
    player.ClearKey(Keys::kFire);
    EXPECT_FALSE(player.WasKeyPressed(Keys::kFire));
    EXPECT_TRUE(player.IsKeyDown(Keys::kFire));
}

}  // namespace
