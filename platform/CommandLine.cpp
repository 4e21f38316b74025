// Joining arguments into one command line and expanding %VARIABLES%: the same on every system.
#include "platform/Process.h"

namespace Platform {

// Turns a list of arguments into one line and fills %NAME% parts of a text from the environment;
// neither function keeps state between calls.
std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        // An empty argument needs quotes too, or it would vanish between the spaces: a, nothing
        // and b c join as a "" "b c".
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) {
            line += '"' + argument + '"';
        } else {
            line += argument;
        }
    }
    return line;
}

std::string ExpandEnvironmentStrings(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('%', at);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) {
            break;
        }
        out.append(text, at, open - at);
        const std::optional<std::string> value =
            GetEnvironmentVariable(text.substr(open + 1, close - open - 1));
        if (close > open + 1 && value) {
            out += *value;
            at = close + 1;
        } else {
            // Unknown: keep the first '%' and look again from the second.
            out += text.substr(open, close - open);
            // The second '%' may open the next name: with only B set, to x, "%A%B%" first gives
            // "%A", then "%Ax".
            at = close;
        }
    }
    out.append(text, at, std::string::npos);
    return out;
}

}  // namespace Platform
