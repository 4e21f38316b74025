// The debug service (see DebugService.h).
#include "app/DebugService.h"

#include <cstdarg>
#include <cstdio>

#include "core/DebugOutput.h"
#include "core/WriteFolder.h"
#include "foundation/io/FileStream.h"

namespace Tamb {

// Keeps two switches per category in a map and consults them for each message: Write sends the
// text to the debug output, the log file, both or neither. Printf formats into a fixed buffer and
// passes the result on to Write.
void DebugService::SetOutput(const std::string& category, bool on) {
    categories_[category].output = on;
}

void DebugService::SetLog(const std::string& category, bool on) {
    categories_[category].log = on;
}

bool DebugService::IsOutput(const std::string& category) const {
    const auto found = categories_.find(category);
    // Looking up with find leaves the map unchanged, so asking about an unknown category does not
    // create an entry for it.
    return found != categories_.end() && found->second.output;
}

bool DebugService::IsLog(const std::string& category) const {
    const auto found = categories_.find(category);
    return found != categories_.end() && found->second.log;
}

void DebugService::Write(const std::string& category, const std::string& text) {
    if (IsOutput(category)) {
        DebugPrintText(text);
    }
    if (IsLog(category)) {
        // Append mode creates the file when it is missing; an unopenable file drops the line.
        IO::FileStream file(WritePath("log.txt"), 4);
        if (file.IsGood()) {
            file.WriteBlock(text.data(), text.size());
            file.WriteBlock("\r\n", 2);
            file.Close();
        }
    }
}

void DebugService::Printf(const std::string& category, const char* format, ...) {
    // The output switch alone opens this path; a category with just its log on gets lines through
    // Write, not through Printf.
    if (!IsOutput(category)) {
        return;
    }
    char buffer[kMaxFormattedLength + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Write(category, buffer);
}

}  // namespace Tamb
