/*
 * Cuts a sprite out of a sheet as a square icon with a transparent background, and writes pictures
 * as PNG files without a compression library. Pixels are 32-bit numbers with alpha in the top
 * byte, then red, green and blue. WritePng lays the rows out as bytes, wraps them in a zlib stream
 * that stores instead of compressing, and frames each part as a chunk with length and checksum.
 * The whole file is built in memory before it is opened on disk.
 */
#include "Icon.h"

#include <array>
#include <cstdio>

namespace PixelArt {
namespace {

std::uint32_t Crc32(const std::string& bytes) {
    // The table is computed on the first call and kept for later ones.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char b : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Highest byte first, as PNG and the zlib checksum require.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The length counts the data alone, while the checksum covers the type as well.
void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    PutU32(png, Crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string ZlibStored(const std::string& raw) {
    // The two header bytes read as one number must be divisible by 31: 0x7801 is 30721, or 31 *
    // 991.
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // The body runs at least once, so empty input still gets the final block a stream must have.
    do {
        // A stored block's length has 16 bits. 100000 bytes become blocks of 65535 and 34465.
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        // The format repeats the length with its bits inverted, as a check for the reader.
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 runs over the raw bytes, not the block headers. Reducing at each step keeps both
    // sums within 16 bits, so they can be packed into one number.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(out, (b << 16) | a);
    return out;
}

}  // namespace

// Each icon pixel takes the nearest sprite pixel to its upper left. Multiplying before dividing
// keeps the fraction: for a sprite 24 wide and size 32, x = 31 reads column 23, the last one. The
// sprite must lie inside the sheet, as nothing checks it here.
Picture MakeIcon(const Picture& sheet, const SpritePlacement& sprite, std::uint32_t key, int size) {
    Picture icon(size, size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t pixel = sheet.pixels[static_cast<std::size_t>(
                (sprite.y + y * sprite.height / size) * sheet.width + sprite.x +
                x * sprite.width / size)];
            // The alpha of both colours is masked off, so the key matches whatever its top byte
            // holds.
            icon.At(x, y) = (pixel & 0xFFFFFF) == (key & 0xFFFFFF) ? 0 : pixel;
        }
    }
    return icon;
}

bool WritePng(const std::string& path, const Picture& picture) {
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(picture.width));
    PutU32(header, static_cast<std::uint32_t>(picture.height));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    std::string raw;
    raw.reserve(static_cast<std::size_t>(picture.height) * (picture.width * 4 + 1));
    for (int y = 0; y < picture.height; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            // Reorders to the file's RGBA: 0xFF2850C8 is written as 28 50 C8 FF.
            raw += static_cast<char>(p >> 16);
            raw += static_cast<char>(p >> 8);
            raw += static_cast<char>(p);
            raw += static_cast<char>(p >> 24);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibStored(raw));
    PutChunk(png, "IEND", "");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing comes first so that the file is closed even after a short write. It can itself fail
    // when buffered bytes are flushed, so its result counts too.
    return std::fclose(file) == 0 && ok;
}

}  // namespace PixelArt
