// Splitting a command line the way CWinUtils::RunProgram starts it: the program is the text in
// the leading quotes, else the text before the first space, else the whole line; the rest is
// split into arguments at blanks, double quotes grouping (\" is a literal quote). The working
// directory is the program's folder.
#pragma once

#include <string>
#include <vector>

namespace Tamb::CWinUtils {

struct SplitCommand {
    std::vector<std::string> arguments;  // the program first
    std::string workingDirectory;        // empty: the program has no folder
};

SplitCommand SplitCommandLine(const std::string& commandLine);

}  // namespace Tamb::CWinUtils
