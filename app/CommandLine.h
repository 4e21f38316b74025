// Splitting the raw command line into arguments and testing for options.
//
// A double quote starts a quoted argument that runs to the next double quote (the quotes are
// dropped; an empty quoted argument is kept); a space ends an unquoted argument.
#pragma once

#include <string>
#include <vector>

namespace Tamb::Gamebase {

std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// True when an argument starting with '-' or '/' equals the name after that character.
bool HasOption(const std::vector<std::string>& arguments, const std::string& name);

}  // namespace Tamb::Gamebase
