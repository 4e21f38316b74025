// Input tapes: the input a run read, frame by frame (held keys, fresh presses, the mouse), so
// that a run can be replayed exactly (with the same seed and a fixed clock).
//
// The file is text. Each line is one run of identical frames:
//   <frames> <held keys> <pressed keys> <mouse x> <mouse y>
// keys as hexadecimal scan codes joined by commas, or "-" for none, e.g. "12 CB,D8 D8 320 240".
// '#' starts a comment. Recording merges equal consecutive frames into one line.
//
// TapeInput sits between the engine and the loaded input component: each frame it updates the
// real input and then either records what it reports or replaces it with the tape's next frame
// (after the tape's end: nothing held, mouse where it last was).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ScriptedInput.h"

namespace Skyrend {

// O opens the options screen from the title.
inline constexpr int kOptionsKey = 0x18;

// The keys a recording keeps: everything the game and the frame read.
inline constexpr int kTapeKeys[] = {
    Vantor::Keys::kEscape, Vantor::Keys::kTab,   Vantor::Keys::kF3,   Vantor::Keys::kUp,
    Vantor::Keys::kLeft,   Vantor::Keys::kRight, Vantor::Keys::kDown, Vantor::Keys::kFire,
    Vantor::Keys::kP,      kOptionsKey};

class InputTape {
public:
    struct Run {
        std::uint64_t frames = 0;
        InputFrame frame;
    };

    void Append(const InputFrame& frame);
    // The next frame in order; false at the end of the tape.
    bool Next(InputFrame& frame);
    bool AtEnd() const { return run_ >= runs_.size(); }
    std::uint64_t FrameCount() const;
    const std::vector<Run>& Runs() const { return runs_; }

    // False with a message naming the line for malformed text.
    bool Parse(const std::string& text, std::string& error);
    std::string Format() const;
    bool Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;

private:
    std::vector<Run> runs_;
    std::size_t run_ = 0;      // replay position: run ...
    std::uint64_t inRun_ = 0;  // ... and frames taken from it
};

class TapeInput final : public ScriptedInput {
public:
    enum class Mode { Record, Replay };

    // Replay: the tape to play. Record: an empty tape, saved by Finish.
    TapeInput(Mode mode, InputTape tape) : mode_(mode), tape_(std::move(tape)) {}

    // The real input component; none to replay without one.
    void Attach(Vantor::XInput* inner) { inner_ = inner; }
    Vantor::XInput* Inner() const { return inner_; }
    Mode GetMode() const { return mode_; }
    const InputTape& Tape() const { return tape_; }

    const char* GetInputName() const override {
        return mode_ == Mode::Replay ? "input tape (replay)" : "input tape (recording)";
    }
    // The real component goes with it (the framework calls this when it unloads the input).
    void Release() override;
    void Acquire() override;
    void Unacquire() override;
    void SetMouseArea(int width, int height) override;
    void EnableTextInput(bool on) override;
    const char* GetTextInput() const override;
    Tamb::IEventProducer<Tamb::tInputEvent>* GetEventProducer() override;
    void Update(float elapsed) override;

private:
    InputFrame Snapshot() const;

    Mode mode_;
    InputTape tape_;
    Vantor::XInput* inner_ = nullptr;
};

}  // namespace Skyrend
