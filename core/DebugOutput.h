// Debug output shared by the whole engine: DebugPrint, DebugWarning and DebugError.
//
// Each source unit (module) has its own settings, created on first use: flags (1 warnings,
// 2 errors, 8 plain messages; 11 at start) and a prefix put before every message of that unit.
// A message goes to the debug viewer ("Lognook V2") as one message with identifier 0 whose
// bytes are the prefix, the text and a terminating zero byte. Without a running viewer the
// message is dropped and the functions return false.
//
// Warnings and errors are also written to stderr, one line each (a line that keeps coming
// back is shown a few times only), so a player sees what went wrong without a viewer; with
// SetStderrEcho(All) plain messages follow them there too. A CaptureScope collects the
// messages sent while it lives, for callers that pass a lower layer's reason on.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace Tamb::Debug {

inline constexpr std::uint32_t kWarnings = 1;
inline constexpr std::uint32_t kErrors = 2;
inline constexpr std::uint32_t kMessages = 8;
inline constexpr std::uint32_t kInitialFlags = 11;
inline constexpr int kMaxMessageLength = 4999;

struct ModuleSettings {
    std::uint32_t flags = kInitialFlags;
    std::string prefix;
};

enum class Kind { Print, Warning, Error };

// Formats and sends one message under the given module's settings.
bool SendV(const ModuleSettings& settings, Kind kind, const char* format, va_list args);

// Sends the text unformatted as a plain message (flag 8), followed by "\n".
bool SendText(const ModuleSettings& settings, const std::string& text);

enum class Echo { ProblemsOnly, All, None };
// What reaches stderr besides the viewer (ProblemsOnly at start); `program` starts each line.
void SetStderrEcho(Echo echo, const std::string& program = {});
// How often the same line is echoed before it is held back.
inline constexpr int kEchoRepeats = 3;

// Hands a message to the innermost CaptureScope of this thread (used by the senders).
void NoteCaptured(const std::string& text);

// Collects the texts (without the "[Warning]"/"[Error]" tag and the line break) of the
// messages sent on this thread while it lives; scopes nest.
class CaptureScope {
public:
    CaptureScope();
    ~CaptureScope();
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;
    const std::vector<std::string>& Messages() const { return messages_; }
    // The last message, or empty.
    std::string Last() const { return messages_.empty() ? std::string() : messages_.back(); }

private:
    friend void NoteCaptured(const std::string& text);
    std::vector<std::string> messages_;
    CaptureScope* outer_;
};

}  // namespace Tamb::Debug

namespace {
// One instance per source unit that includes this header.
inline Tamb::Debug::ModuleSettings& ThisModuleDebugSettings() {
    static Tamb::Debug::ModuleSettings settings;
    return settings;
}

[[maybe_unused]] __attribute__((format(printf, 1, 2))) inline bool DebugPrint(const char* format,
                                                                              ...) {
    va_list args;
    va_start(args, format);
    const bool sent =
        Tamb::Debug::SendV(ThisModuleDebugSettings(), Tamb::Debug::Kind::Print, format, args);
    va_end(args);
    return sent;
}

[[maybe_unused]] __attribute__((format(printf, 1, 2))) inline bool DebugWarning(const char* format,
                                                                                ...) {
    va_list args;
    va_start(args, format);
    const bool sent =
        Tamb::Debug::SendV(ThisModuleDebugSettings(), Tamb::Debug::Kind::Warning, format, args);
    va_end(args);
    return sent;
}

[[maybe_unused]] __attribute__((format(printf, 1, 2))) inline bool DebugError(const char* format,
                                                                              ...) {
    va_list args;
    va_start(args, format);
    const bool sent =
        Tamb::Debug::SendV(ThisModuleDebugSettings(), Tamb::Debug::Kind::Error, format, args);
    va_end(args);
    return sent;
}

// Sends a text that is not a format (log lines, console echoes) as a plain message.
[[maybe_unused]] inline bool DebugPrintText(const std::string& text) {
    return Tamb::Debug::SendText(ThisModuleDebugSettings(), text);
}

[[maybe_unused]] inline void DebugSetFlags(std::uint32_t flags) {
    ThisModuleDebugSettings().flags = flags;
}

[[maybe_unused]] inline void DebugSetPrefix(const std::string& prefix) {
    ThisModuleDebugSettings().prefix = prefix;
}
}  // namespace
