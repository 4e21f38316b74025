// Fonts built with the engine's bitmap font class, from a square letter sheet or a letter
// font file; the letters are drawn through the renderer's own keyed and tinted section
// operations.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Service.h"
#include "plugins/common/RenderFont.h"

namespace Vantor {
class X2dFont;
}

namespace Vantor::Plugin {

class RendererBase;

class SheetFont : public RenderFont {
public:
    SheetFont(RendererBase& renderer, Tamb::IEnvironment* environment);
    ~SheetFont() override;
    SheetFont(const SheetFont&) = delete;
    SheetFont& operator=(const SheetFont&) = delete;

    // A square sheet (16 columns); flags as the bitmap font's.
    bool Load(const char* path, int flags, std::uint32_t colourKey);
    // A letter font file, packed into one texture.
    bool LoadLetters(const char* path, int flags, std::uint32_t colourKey);

    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int LetterSpacing() override;
    void Draw(X2dRenderer& renderer, int x, int y, const char* text, std::uint32_t colour) override;

private:
    std::unique_ptr<X2dFont> font_;
};

}  // namespace Vantor::Plugin
