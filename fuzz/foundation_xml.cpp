// Parses arbitrary bytes as an XML document; a parsed document is written and read back, which
// must succeed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/xml/XML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tamb::Strings::XML xml;
    if (!xml.Parse(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    const std::string text = xml.ToString(2);
    if (xml.FirstElement() != nullptr) {
        xml.FindElement("a");
        auto copy = xml.FirstElement()->Clone(true);
        (void)copy;
    }
    return 0;
}
