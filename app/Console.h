// The console: a history of text lines, the command words of its tokenizer and the entry
// point for typed commands.
//
// The history keeps the newest 49 lines. The framework (CXFrameApp2d) owns the input line,
// the overlay and the handling of the framework's commands; Console itself only keeps lines
// and tokenises commands for OnCommand.
#pragma once

#include <deque>
#include <string>

#include "foundation/text/Tokenizer.h"

namespace Tamb {

// The local time as "<dd.mm.yyyy-hh:mm:ss:mmm>", e.g. <24.12.2012-18:05:09:042>.
std::string Timestamp();

class Console {
public:
    static constexpr std::size_t kHistoryLimit = 49;
    static constexpr int kMaxLineLength = 2999;

    // The command words, registered in this order (ids 28 to 39 on a fresh tokenizer).
    enum Command {
        kSet,
        kInc,
        kDec,
        kErase,
        kToggle,
        kQuit,
        kHelp,
        kSound,
        kPlay,
        kStop,
        kLoop,
        kInfo,
        kCommandCount
    };

    Console();
    virtual ~Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Tokenises the text and hands the tokens to OnCommand.
    virtual void Execute(const std::string& text);
    virtual void OnCommand(const TokenList& tokens, const std::string& text);

    // Formats one line (cut at 2999 characters) and appends it to the history.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const std::deque<std::string>& History() const { return history_; }
    int CommandId(Command command) const { return commandIds_[command]; }

private:
    std::deque<std::string> history_;
    CTokenizer tokenizer_;
    int commandIds_[kCommandCount] = {};
};

}  // namespace Tamb
