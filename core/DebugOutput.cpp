/*
 * Passes each message whose kind is enabled in the module's flags to three places in turn: the
 * innermost CaptureScope of the calling thread, the stderr echo and the debug viewer. The flag
 * test comes first, so a disabled message is not captured either. Captures are per thread and need
 * no lock, while the echo settings and repeat counts are shared and guarded by a mutex.
 */
#include "core/DebugOutput.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/DebugViewer.h"

namespace Tamb::Debug {
namespace {

thread_local CaptureScope* currentCapture = nullptr;

struct EchoState {
    std::mutex mutex;
    Echo echo = Echo::ProblemsOnly;
    std::string program;
    std::map<std::string, int> seen;
};

// Built on first use, so messages sent during static initialisation find it ready.
EchoState& Echoes() {
    static EchoState state;
    return state;
}

// One line on stderr; a line seen kEchoRepeats times is held back from then on.
void EchoLine(Kind kind, const std::string& text) {
    EchoState& state = Echoes();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.echo == Echo::None || (state.echo == Echo::ProblemsOnly && kind == Kind::Print)) {
        return;
    }
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    // The count belongs to the text without its line ends or tag, so a warning and an error with
    // the same words share it. Lines the echo mode rejects are not counted.
    const int count = ++state.seen[line];
    if (count > kEchoRepeats) {
        return;
    }
    const char* tag = kind == Kind::Warning ? "warning: " : kind == Kind::Error ? "error: " : "";
    const std::string program = state.program.empty() ? "" : state.program + ": ";
    std::fprintf(stderr, "%s%s%s%s\n", program.c_str(), tag, line.c_str(),
                 count == kEchoRepeats ? " (repeated; not shown again)" : "");
}

bool Send(const ModuleSettings& settings, const std::string& text) {
    std::string bytes = settings.prefix + text;
    // The terminator is part of the string, so the size passed on includes it.
    bytes.push_back('\0');
    return Platform::SendToDebugViewer(0, bytes.data(), bytes.size());
}

}  // namespace

bool SendV(const ModuleSettings& settings, Kind kind, const char* format, va_list args) {
    const std::uint32_t flag = kind == Kind::Print     ? kMessages
                               : kind == Kind::Warning ? kWarnings
                                                       : kErrors;
    if ((settings.flags & flag) == 0) {
        return false;
    }
    // Longer messages are cut to kMaxMessageLength characters.
    char buffer[kMaxMessageLength + 1];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    // After a formatting error the buffer cannot be relied on, so an empty message goes out.
    if (written < 0) {
        buffer[0] = '\0';
    }
    NoteCaptured(buffer);
    EchoLine(kind, buffer);
    std::string text = kind == Kind::Warning ? "[Warning]" : kind == Kind::Error ? "[Error]" : "";
    text += buffer;
    text += '\n';
    return Send(settings, text);
}

bool SendText(const ModuleSettings& settings, const std::string& text) {
    if ((settings.flags & kMessages) == 0) {
        return false;
    }
    NoteCaptured(text);
    EchoLine(Kind::Print, text);
    return Send(settings, text + "\n");
}

void SetStderrEcho(Echo echo, const std::string& program) {
    EchoState& state = Echoes();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.echo = echo;
    state.program = program;
}

void NoteCaptured(const std::string& text) {
    if (currentCapture != nullptr) {
        currentCapture->messages_.push_back(text);
    }
}

// Scopes form a stack per thread through outer_, so they must end in reverse order, on the thread
// that opened them.
CaptureScope::CaptureScope() : outer_(currentCapture) {
    currentCapture = this;
}

CaptureScope::~CaptureScope() {
    currentCapture = outer_;
    if (outer_ != nullptr) {
        // The outer scope receives the inner messages only now, after those it already holds,
        // which keeps them in order.
        outer_->messages_.insert(outer_->messages_.end(), messages_.begin(), messages_.end());
    }
}

}  // namespace Tamb::Debug
