// File access shared by the image formats.
#include "graphics/formats/FormatSupport.h"

#include <cctype>
#include <new>

#include "foundation/io/FileStream.h"

namespace Tamb::Graphic::FormatSupport {

// Loads a file into one heap block for in-memory decoding and tests path endings without regard to
// case. The reported size is what the read returned, so a short read never counts unread bytes.
bool ReadWholeFile(const std::string& path, FileBytes& out) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        return false;
    }
    const std::int64_t size = file.GetSize();
    out.size = 0;
    // At least one byte is allocated, so an empty file still yields a non-null pointer with size
    // 0.
    out.data.reset(new (std::nothrow) std::uint8_t[size > 0 ? static_cast<std::size_t>(size) : 1]);
    if (!out.data) {
        return false;
    }
    if (size > 0) {
        out.size = file.ReadBlock(out.data.get(), static_cast<std::size_t>(size));
    }
    file.Close();
    return true;
}

bool EndsWithNoCase(const std::string& path, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    // Without this test, path.size() - n would wrap around for a short path.
    if (path.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(path[path.size() - n + i]);
        const auto b = static_cast<unsigned char>(suffix[i]);
        if (std::tolower(a) != std::tolower(b)) {
            return false;
        }
    }
    return true;
}

}  // namespace Tamb::Graphic::FormatSupport
