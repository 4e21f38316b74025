/*
 * Adapts an X2dFont to the RenderFont interface by forwarding loading, measuring and drawing to
 * it, and stops null paths and texts first. Drawing uses the renderer given at construction; the
 * one passed to Draw is ignored.
 */
#include "plugins/common/SheetFont.h"

#include "graphics/fonts/X2dFont.h"
#include "plugins/common/RendererBase.h"

namespace Vantor::Plugin {

SheetFont::SheetFont(RendererBase& renderer, Tamb::IEnvironment* environment)
    : font_(std::make_unique<X2dFont>(&renderer, environment)) {}

// Defined here because unique_ptr needs the complete X2dFont to delete it, and the header only
// declares that class.
SheetFont::~SheetFont() = default;

bool SheetFont::Load(const char* path, int flags, std::uint32_t colourKey) {
    return path != nullptr && font_->LoadFontSquare(path, flags, colourKey);
}

bool SheetFont::LoadLetters(const char* path, int flags, std::uint32_t colourKey) {
    return path != nullptr && font_->LoadFont(path, flags, colourKey);
}

int SheetFont::TextWidth(const std::string& text) {
    return font_->TextWidth(text);
}

int SheetFont::TextHeight(const std::string& text) {
    return font_->TextHeight(text);
}

int SheetFont::LetterSpacing() {
    return font_->LetterSpacing();
}

void SheetFont::Draw(X2dRenderer& /*renderer*/, int x, int y, const char* text,
                     std::uint32_t colour) {
    if (text != nullptr) {
        font_->DrawText(x, y, text, colour);
    }
}

}  // namespace Vantor::Plugin
