// Fuzzes the input-tape parser; a tape that parses must format to text that parses back to the
// same frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/InputTape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Skyrend::InputTape tape;
    std::string error;
    if (!tape.Parse(text, error)) {
        if (error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    Skyrend::InputTape back;
    if (!back.Parse(tape.Format(), error) || back.Format() != tape.Format() ||
        back.FrameCount() != tape.FrameCount()) {
        std::abort();
    }
    return 0;
}
