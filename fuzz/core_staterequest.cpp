// State request texts come from events that scripts and the console can post; any text must
// parse without fault, and the name is always the text before the first bracket.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/StateRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Tamb::Gamebase::StateRequest request =
        Tamb::Gamebase::ParseStateRequest(text, {{"k", "v"}});
    if (request.name != text.substr(0, text.find('('))) {
        std::abort();
    }
    if (text.find('(') == std::string::npos && request.parameters.size() != 1) {
        std::abort();
    }
    return 0;
}
