/*
 * Stores input as runs of identical frames, converts them to and from text, and feeds them to the
 * game through TapeInput. When recording, TapeInput takes a snapshot of the real component after
 * updating it and appends that to the tape; when replaying, it copies the next tape frame into
 * frame_, from which the inherited queries answer. The replay position lives in the tape and is
 * rewound by Parse.
 */
#include "game/InputTape.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Skyrend {
namespace {

// Keys come out in ascending order as two-digit hexadecimal: 0x18 and 0xCB give "18,CB". No keys
// give "-", because an empty field would vanish when Parse splits the line at white space.
std::string FormatKeys(const std::bitset<InputFrame::kKeyCount>& keys) {
    std::string text;
    for (int key = 0; key < InputFrame::kKeyCount; ++key) {
        if (keys.test(static_cast<std::size_t>(key))) {
            // Needs at most four bytes: comma, two digits and the terminator.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%s%02X", text.empty() ? "" : ",", key);
            text += buffer;
        }
    }
    return text.empty() ? "-" : text;
}

// Reads what FormatKeys writes, in either letter case but without a "0x" prefix. An empty piece,
// as in "CB,", or a code above FF fails, and the keys read before it stay set, so the result
// counts only on true.
bool ParseKeys(const std::string& text, std::bitset<InputFrame::kKeyCount>& keys) {
    keys.reset();
    if (text == "-") {
        return true;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        unsigned key = 0;
        auto [end, ec] = std::from_chars(first, last, key, 16);
        if (first == last || ec != std::errc() || end != last || key >= InputFrame::kKeyCount) {
            return false;
        }
        keys.set(key);
        start = comma + 1;
    }
    return true;
}

template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

// Three equal frames in a row become one run with a count of 3; a frame equal to an earlier but
// not the latest run starts a new one.
void InputTape::Append(const InputFrame& frame) {
    if (!runs_.empty() && runs_.back().frame == frame) {
        ++runs_.back().frames;
        return;
    }
    runs_.push_back({1, frame});
}

bool InputTape::Next(InputFrame& frame) {
    // A used-up run is left only on the following call. After the last frame of a tape AtEnd is
    // therefore still false, and turns true once Next has returned false.
    while (run_ < runs_.size() && inRun_ >= runs_[run_].frames) {
        ++run_;
        inRun_ = 0;
    }
    if (run_ >= runs_.size()) {
        return false;
    }
    frame = runs_[run_].frame;
    ++inRun_;
    return true;
}

std::uint64_t InputTape::FrameCount() const {
    std::uint64_t count = 0;
    for (const Run& run : runs_) {
        count += run.frames;
    }
    return count;
}

// Replaces the whole tape and rewinds it. Text with no data lines is valid and gives an empty
// tape.
bool InputTape::Parse(const std::string& text, std::string& error) {
    runs_.clear();
    run_ = 0;
    inRun_ = 0;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a "#" find returns npos and substr keeps the whole line. Splitting at white
        // space below also removes the carriage return of a Windows line ending.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::vector<std::string> field;
        for (std::string word; fields >> word;) {
            field.push_back(word);
        }
        if (field.empty()) {
            // Blank and comment lines are skipped but still counted, so the number in the message
            // matches a text editor's.
            continue;
        }
        Run run;
        // The field count is tested first because the later tests index up to field[4].
        if (field.size() != 5 || !ParseNumber(field[0], run.frames) || run.frames == 0 ||
            !ParseKeys(field[1], run.frame.held) || !ParseKeys(field[2], run.frame.pressed) ||
            !ParseNumber(field[3], run.frame.mouse.x) ||
            !ParseNumber(field[4], run.frame.mouse.y)) {
            error = "line " + std::to_string(number) +
                    ": expected <frames> <held keys> <pressed keys> <mouse x> <mouse y>";
            // A faulty line discards the runs before it, so a half-read tape is not played.
            runs_.clear();
            return false;
        }
        runs_.push_back(run);
    }
    return true;
}

std::string InputTape::Format() const {
    // Starts with "#", so Parse skips it when the text is read back.
    std::string text =
        "# Skyrend input tape: <frames> <held keys> <pressed keys> <mouse x> <mouse y>\n";
    for (const Run& run : runs_) {
        text += std::to_string(run.frames) + " " + FormatKeys(run.frame.held) + " " +
                FormatKeys(run.frame.pressed) + " " + std::to_string(run.frame.mouse.x) + " " +
                std::to_string(run.frame.mouse.y) + "\n";
    }
    return text;
}

bool InputTape::Load(const std::string& path, std::string& error) {
    std::error_code ignored;
    // Opening a folder as a stream can succeed on some systems and would then look like an empty
    // tape. The error_code form does not throw; a missing path gives false and is reported by the
    // open below.
    if (std::filesystem::is_directory(path, ignored)) {
        error = "cannot read " + path + ": it is a folder, not a recording";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}

bool InputTape::Save(const std::string& path, std::string& error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string text = Format();
    // The flush is part of the test because buffered data may fail to reach the disk only then,
    // for instance when it is full.
    if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())) ||
        !file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Forgetting the pointer keeps a second Release from reaching the real component again. The tape
// itself is kept, so it can still be read through Tape() afterwards.
void TapeInput::Release() {
    if (inner_ != nullptr) {
        inner_->Release();
        inner_ = nullptr;
    }
    ScriptedInput::Release();
}

void TapeInput::Acquire() {
    if (inner_ != nullptr) {
        inner_->Acquire();
    }
}

void TapeInput::Unacquire() {
    if (inner_ != nullptr) {
        inner_->Unacquire();
    }
}

void TapeInput::SetMouseArea(int width, int height) {
    if (inner_ != nullptr) {
        inner_->SetMouseArea(width, height);
    }
}

void TapeInput::EnableTextInput(bool on) {
    if (inner_ != nullptr) {
        inner_->EnableTextInput(on);
    }
}

const char* TapeInput::GetTextInput() const {
    // Typed text is not on the tape, so a replay reports none rather than letting live typing in.
    return inner_ != nullptr && mode_ == Mode::Record ? inner_->GetTextInput() : "";
}

// Subscribers get the real component's producer in both modes, so Attach has to come before anyone
// asks for it.
Tamb::IEventProducer<Tamb::tInputEvent>* TapeInput::GetEventProducer() {
    return inner_ != nullptr ? inner_->GetEventProducer() : this;
}

void TapeInput::Update(float elapsed) {
    // The real input is updated first; otherwise a recording would hold the previous frame's keys.
    if (inner_ != nullptr) {
        if (Vantor::IInputUpdate* updater = inner_->GetUpdater()) {
            updater->Update(elapsed);
        }
    }
    if (mode_ == Mode::Record) {
        frame_ = Snapshot();
        // The tape keeps its own copy, so a later ClearKey on frame_ does not alter the recording.
        tape_.Append(frame_);
        return;
    }
    InputFrame next;
    if (tape_.Next(next)) {
        frame_ = next;
    } else {
        // Only the keys are cleared, which leaves the mouse where the last frame put it.
        frame_.held.reset();
        frame_.pressed.reset();
    }
}

InputFrame TapeInput::Snapshot() const {
    InputFrame frame;
    if (inner_ == nullptr) {
        return frame;
    }
    // Only the listed keys are copied; one that the game starts to read must be added to
    // kTapeKeys, or it will seem never pressed, even while recording.
    for (int key : kTapeKeys) {
        frame.held.set(static_cast<std::size_t>(key), inner_->IsKeyDown(key));
        frame.pressed.set(static_cast<std::size_t>(key), inner_->WasKeyPressed(key));
    }
    inner_->GetMousePosition(frame.mouse);
    return frame;
}

}  // namespace Skyrend
