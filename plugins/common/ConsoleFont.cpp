/*
 * Build paints the built-in letters into one image, sixteen to a row, and makes a texture of it;
 * Draw then cuts each character's cell out of that texture and tints it. Both use the same index
 * arithmetic, so the layout must change in both together. Until Build succeeds, Draw does nothing.
 */
#include "plugins/common/ConsoleFont.h"

#include <cstring>

#include "graphics/ImageData.h"
#include "plugins/common/ConsoleGlyphs.h"
#include "plugins/common/RendererBase.h"

namespace Vantor::Plugin {
namespace {

constexpr int kColumns = 16;
// Rounds up: (126 - 32 + 16) / 16 is 6 rows for 95 letters.
constexpr int kRows = (kConsoleGlyphLast - kConsoleGlyphFirst + kColumns) / kColumns;

int GlyphIndex(unsigned char c) {
    const int code = (c < kConsoleGlyphFirst || c > kConsoleGlyphLast) ? '?' : c;
    return code - kConsoleGlyphFirst;
}

}  // namespace

ConsoleFont::~ConsoleFont() {
    // The texture goes back to the renderer that made it, so that renderer must outlive the font.
    if (renderer_ != nullptr && sheet_ != nullptr) {
        renderer_->ReleaseTexture(sheet_);
    }
}

bool ConsoleFont::Build(RendererBase& renderer) {
    ImageData sheet;
    if (!sheet.CreateData(kColumns * kConsoleGlyphSize, kRows * kConsoleGlyphSize,
                          ImageFormat::A8R8G8B8, 0)) {
        return false;
    }
    for (int code = kConsoleGlyphFirst; code <= kConsoleGlyphLast; ++code) {
        const int index = code - kConsoleGlyphFirst;
        const std::uint8_t* rows = ConsoleGlyph(code);
        for (int y = 0; y < kConsoleGlyphSize; ++y) {
            // 'A' is code 65, index 33: column 1, row 2, so its cell starts at pixel (8, 16).
            auto* line = reinterpret_cast<std::uint32_t*>(
                sheet.Row((index / kColumns) * kConsoleGlyphSize + y));
            for (int x = 0; x < kConsoleGlyphSize; ++x) {
                if ((rows[y] >> x) & 1) {
                    // White, so that the tint alone decides the colour.
                    line[(index % kColumns) * kConsoleGlyphSize + x] = 0xFFFFFFFFu;
                }
            }
        }
    }
    sheet_ = renderer.CreateTextureFromImage(sheet, 0);
    renderer_ = sheet_ != nullptr ? &renderer : nullptr;
    return sheet_ != nullptr;
}

int ConsoleFont::TextWidth(const std::string& text) {
    return static_cast<int>(text.size()) * kConsoleGlyphSize;
}

int ConsoleFont::TextHeight(const std::string& /*text*/) {
    return kConsoleGlyphSize;
}

void ConsoleFont::Draw(X2dRenderer& renderer, int x, int y, const char* text,
                       std::uint32_t colour) {
    if (sheet_ == nullptr || text == nullptr) {
        return;
    }
    // The step sits in the loop header, so a skipped space still moves the pen by 8.
    for (const char* c = text; *c != '\0'; ++c, x += kConsoleGlyphSize) {
        if (*c == ' ') {
            continue;
        }
        const int index = GlyphIndex(static_cast<unsigned char>(*c));
        const ImageSection letter = ImageSection::Make(
            sheet_, (index % kColumns) * kConsoleGlyphSize, (index / kColumns) * kConsoleGlyphSize,
            kConsoleGlyphSize, kConsoleGlyphSize);
        renderer.DrawSectionTinted(x, y, letter, 0, colour, 0);
    }
}

}  // namespace Vantor::Plugin
