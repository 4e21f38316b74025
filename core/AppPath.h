// The data folder: the executable's folder, with a trailing Release/ or Debug/ build folder
// removed. Every data file of the game (configuration, asset project, log, screenshots) is
// resolved against it.
#pragma once

#include <string>

// Formats printf-style and returns the data folder followed by the result. The text lives in
// one buffer shared by all calls and stays valid until the next call.
__attribute__((format(printf, 1, 2))) const char* AppPath(const char* format, ...);

namespace Tamb {

// The data folder rule applied to an executable path; the folder always ends with '/'.
std::string DataFolderFromExecutable(const std::string& executablePath);

}  // namespace Tamb
