// sfxsynth: the sound descriptions of the game become samples of the stated length; a looping
// sound repeats without a click; mistakes in a description are reported with their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Synth.h"
#include "tests/support/TestSupport.h"

namespace {

// Turns a description into samples by parsing it and then rendering the voice. The checks are
// EXPECT rather than ASSERT because a function that returns a value cannot use ASSERT; after a
// failure it carries on and returns whatever it has, so a caller may get an empty buffer.
std::vector<std::int16_t> Rendered(const std::string& text) {
    Sfx::Voice voice;
    std::string error;
    EXPECT_TRUE(Sfx::ParseVoice(text, voice, error)) << error;
    std::vector<std::int16_t> samples;
    EXPECT_TRUE(Sfx::Render(voice, samples, error)) << error;
    return samples;
}

// Subtracting two 16-bit samples happens in int, so even a jump from -32768 to 32767 does not
// overflow. Fewer than two samples give 0.
int LargestStep(const std::vector<std::int16_t>& samples) {
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    return largest;
}

TEST(Synth, SoundsLastAsLongAsTheyAreDescribed) {
    const struct {
        const char* text;
        std::size_t samples;
    } cases[] = {
        {"duration 0.2\n", 4410},
        {"rate 11025\nduration 0.5\n", 5513},
        // Notes play for their length each, longer than the duration given.
        {"notes 440 550 660\nnotelength 0.1\nduration 0.1\n", 6615},
    };
    // The first case implies a default rate of 22050: 0.2 s is 4410 samples. Half a second at
    // 11025 is 5512.5, so 5513 pins the rounding up. Three notes of 0.1 s give 6615.
    for (const auto& c : cases) {
        EXPECT_EQ(Rendered(c.text).size(), c.samples) << c.text;
    }
}

TEST(Synth, OneShotSoundsFadeInAndOut) {
    const auto samples =
        Rendered("wave square\nfreq 440\nduration 0.2\nattack 0.01\nrelease 0.05\n");
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LE(std::abs(samples.back()), 100);
    // Guards against a silent buffer, which would pass both fade checks above.
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 10000);
}

TEST(Synth, TheLaserLoopsWithoutAClick) {
    const std::string laser =
        VantorTest::ReadFileBytes(VantorTest::SourcePath("data/sfx/player_shot.sfx"));
    ASSERT_FALSE(laser.empty());
    const auto samples = Rendered(laser);
    ASSERT_GT(samples.size(), 100u);
    // Going from the last sample back to the first is no bigger a step than the sound makes
    // anyway.
    EXPECT_LE(std::abs(samples.front() - samples.back()), LargestStep(samples));
    // A constant buffer would pass the seam check with 0 <= 0, so the sound must also move.
    EXPECT_GT(LargestStep(samples), 0);
}

// The cases fail for different reasons: the pitch glides; 441 Hz for 0.3 s is 132.3 cycles;
// neither 0.1 nor 3 per second makes whole vibrato cycles in half a second; noise has no cycle to
// repeat.
TEST(Synth, LoopsThatCannotRepeatSeamlesslyAreRefused) {
    for (const char* text :
         {"loop yes\nfreq 440 880\nduration 0.5\n", "loop yes\nfreq 441\nduration 0.3\n",
          "loop yes\nfreq 440\nvibrato 0.1 3\nduration 0.5\n",
          "loop yes\nwave noise\nfreq 440\nduration 0.5\n"}) {
        Sfx::Voice voice;
        std::string error;
        // These descriptions are well formed, so parsing must succeed; the refusal comes from
        // Render.
        ASSERT_TRUE(Sfx::ParseVoice(text, voice, error)) << error;
        std::vector<std::int16_t> samples;
        EXPECT_FALSE(Sfx::Render(voice, samples, error)) << text;
        EXPECT_EQ(error, "a looping sound needs a steady pitch and vibrato with whole cycles");
    }
}

// Comment and blank lines count towards the line number, as the second and fourth cases show. The
// two range errors come from ParseVoice as well, but without a line.
TEST(Synth, MistakesAreReportedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wave blip\n", "line 1: unknown wave blip"},
        {"# a comment\nfreq\n", "line 2: freq needs 1 number(s)"},
        {"duration 0.2\nvibrato 0.1\n", "line 2: vibrato needs 2 number(s)"},
        {"\n\nbogus 3\n", "line 3: unknown setting bogus"},
        {"rate 100\n", "rate or duration out of range"},
        {"duration 11\n", "rate or duration out of range"},
    };
    for (const auto& c : cases) {
        Sfx::Voice voice;
        std::string error;
        EXPECT_FALSE(Sfx::ParseVoice(c.text, voice, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Synth, WavFilesCarryRateAndSamples) {
    const std::string path = VantorTest::MakeScratchDir("sfxsynth") + "out.wav";
    ASSERT_TRUE(Sfx::WriteWav(path, 22050, {1, -2, 300}));
    const std::string bytes = VantorTest::ReadFileBytes(path);
    // A 44-byte header, then three samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 6u);
    // WAV numbers are little-endian, so the bytes are gathered from the highest down. The cast to
    // an unsigned byte keeps values from 0x80 up from being sign-extended over the rest.
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return v;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first eight bytes: 50 - 8 = 42.
    EXPECT_EQ(u32(4), 42u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 6u);
    // The length 6 is needed because the literal contains a zero byte. -2 is stored as FE FF, and
    // 300, which is 0x012C, as 2C 01.
    EXPECT_EQ(bytes.substr(44), std::string("\x01\x00\xFE\xFF\x2C\x01", 6));
    EXPECT_FALSE(Sfx::WriteWav("/nonexistent/folder/out.wav", 22050, {}));
}

}  // namespace
