// Console history and command tokenising (see Console.h).
#include "app/Console.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Time.h"

namespace Tamb {

// Formats local timestamps and implements a console that registers its command words on
// construction, passes typed text through the tokenizer to an overridable handler that does
// nothing here, and stores printed lines in a bounded queue.
std::string Timestamp() {
    const Platform::LocalTime now = Platform::GetLocalTime();
    char text[64];
    std::snprintf(text, sizeof text, "<%02d.%02d.%04d-%02d:%02d:%02d:%03d>", now.day, now.month,
                  now.year, now.hour, now.minute, now.second, now.milliseconds);
    return text;
}

Console::Console() {
    // The word order must match the Command enumeration, because CommandId uses the enumerator as
    // the index into commandIds_.
    static const char* const kWords[kCommandCount] = {"set",    "inc",  "dec",  "erase",
                                                      "toggle", "quit", "help", "sound",
                                                      "play",   "stop", "loop", "info"};
    for (int i = 0; i < kCommandCount; ++i) {
        commandIds_[i] = tokenizer_.AddSymbol(kWords[i]);
    }
}

void Console::Execute(const std::string& text) {
    OnCommand(tokenizer_.Tokenize(text), text);
}

void Console::OnCommand(const TokenList&, const std::string&) {}

void Console::Print(const char* format, ...) {
    char buffer[kMaxLineLength + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    history_.emplace_back(buffer);
    // Each call adds one line, so dropping one restores the limit: the 50th line pushes out the
    // oldest.
    if (history_.size() > kHistoryLimit) {
        history_.pop_front();
    }
}

}  // namespace Tamb
