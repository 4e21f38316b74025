// Helpers for the image tests: catching debug messages, building small images pixel by pixel
// and reading the ImageMagick pixel listings recorded beside the fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "platform/DebugViewer.h"

namespace ImageTest {

// Listens as the debug viewer while it lives; Messages() returns what arrived so far, without
// the "\n" and the zero byte the debug output adds.
class MessageLog {
public:
    MessageLog() : receiver_(Platform::DebugViewerReceiver::Open()) {}
    bool Listening() const { return receiver_ != nullptr; }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        if (!receiver_) {
            return out;
        }
        while (auto m = receiver_->Receive(0)) {
            std::string text = m->bytes;
            if (!text.empty() && text.back() == '\0') {
                text.pop_back();
            }
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            out.push_back(text);
        }
        return out;
    }
    bool Saw(const std::string& text) {
        for (const std::string& m : Messages()) {
            if (m == text) {
                return true;
            }
        }
        return false;
    }

private:
    std::unique_ptr<Platform::DebugViewerReceiver> receiver_;
};

// Stores a pixel's value in the image's own layout (byte formats only).
inline void PutValue(Tamb::Graphic::ImageData& image, int x, int y, std::uint32_t value) {
    std::uint8_t* p = image.PixelAddress(x, y);
    for (int i = 0; i < image.BytesPerPixel(); ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Sets pixel x of row y of an Indexed4 or Indexed1 image.
inline void PutIndex(Tamb::Graphic::ImageData& image, int x, int y, unsigned index) {
    std::uint8_t* row = image.Row(y);
    if (image.Format() == Tamb::Graphic::ImageFormat::Indexed4) {
        const int shift = (x & 1) ? 0 : 4;
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & ~(0xF << shift)) | (index << shift));
    } else {
        const int shift = 7 - (x & 7);
        row[x / 8] =
            static_cast<std::uint8_t>((row[x / 8] & ~(1 << shift)) | ((index & 1) << shift));
    }
}

// One pixel of an ImageMagick txt: listing, as 0xAARRGGBB (alpha 255 when the listing has none).
struct ListedPixel {
    int x = 0;
    int y = 0;
    std::uint32_t argb = 0;
};

inline std::vector<ListedPixel> ReadListing(const std::string& text) {
    std::vector<ListedPixel> pixels;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ListedPixel p;
        if (line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%d,%d:", &p.x, &p.y) != 2) {
            continue;
        }
        const std::size_t hash = line.find(" #");
        if (hash == std::string::npos) {
            continue;
        }
        std::size_t digits = 0;
        while (hash + 2 + digits < line.size() &&
               std::isxdigit(static_cast<unsigned char>(line[hash + 2 + digits]))) {
            ++digits;
        }
        const std::uint32_t v =
            static_cast<std::uint32_t>(std::stoul(line.substr(hash + 2, digits), nullptr, 16));
        p.argb = digits == 8 ? ((v & 0xFF) << 24) | (v >> 8) : 0xFF000000u | v;
        pixels.push_back(p);
    }
    return pixels;
}

}  // namespace ImageTest
