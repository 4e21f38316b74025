// Renders arbitrary format texts against a fixed set of text, integer and float arguments.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/text/StringUtils.h"
#include "foundation/text/TextFormat.h"

// The input supplies only the format; the arguments stay fixed, so a failure depends on the text
// alone. The same text then goes through the wide formatter and the number parsers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string format(reinterpret_cast<const char*>(data), size);
    Tamb::Strings::TextFormat f(format);
    // The largest unsigned value does not fit a signed 64-bit integer, and infinity and NaN have
    // no digits to print.
    f.Add("text").Add(-123).Add(std::numeric_limits<std::uint64_t>::max()).Add(3.75);
    f.Add(-std::numeric_limits<double>::infinity()).Add(std::numeric_limits<double>::quiet_NaN());
    f.Add(std::string()).Add(true);
    (void)f.Render();
    Tamb::Strings::WTextFormat w(Tamb::Strings::Widen(format));
    w.Add(L"wide").Add(42).Add(-0.5);
    (void)w.Render();
    (void)Tamb::Strings::ToInt(format);
    (void)Tamb::Strings::ToInt(format, 16);
    (void)Tamb::Strings::ToFloat(format);
    return 0;
}
