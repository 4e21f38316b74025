// Where the running executable lives.
#pragma once

#include <string>

namespace Platform {

// Full path of the running executable (from /proc/self/exe); empty when it cannot be read.
std::string ExecutablePath();

}  // namespace Platform
