// Command-line splitting (see CommandLine.h).
#include "app/CommandLine.h"

namespace Tamb::Gamebase {

// Scans the line once from left to right, gathering characters in a buffer that a space or a
// closing quote turns into an argument; HasOption then searches such a list for a switch.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        const char c = commandLine[i];
        if (c == '"') {
            const std::size_t close = commandLine.find('"', i + 1);
            const std::size_t end = close == std::string::npos ? commandLine.size() : close;
            // Text gathered before the quote belongs to the quoted argument.
            current += commandLine.substr(i + 1, end - i - 1);
            arguments.push_back(current);
            current.clear();
            // Text after the closing quote starts a new argument: ab"c d"e gives "abc d" and "e".
            // An unclosed quote has already taken the rest of the line, so the index goes to the
            // end and the loop stops.
            i = end == commandLine.size() ? end : end + 1;
            continue;
        }
        if (c == ' ') {
            if (!current.empty()) {
                arguments.push_back(current);
                current.clear();
            }
        } else {
            current += c;
        }
        ++i;
    }
    if (!current.empty()) {
        arguments.push_back(current);
    }
    return arguments;
}

bool HasOption(const std::vector<std::string>& arguments, const std::string& name) {
    for (const std::string& argument : arguments) {
        // The whole remainder must match, case included: -window does not satisfy the name win.
        if (!argument.empty() && (argument[0] == '-' || argument[0] == '/') &&
            argument.compare(1, std::string::npos, name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace Tamb::Gamebase
