// The system's message for a Windows error code, for the Win32 back ends' error reports.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

std::string ErrorText(std::uint32_t code);

}  // namespace Platform
