#include "platform/ProcessIdentity.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace Platform {

std::uint64_t ProcessStartTime() {
    std::ifstream file("/proc/self/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return 0;
    }
    // The command name (field 2) may hold spaces; the fields after its ')' are plain.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // Field 3 is the first after ')'; the start time is field 22.
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            return std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    return 0;
}

}  // namespace Platform
