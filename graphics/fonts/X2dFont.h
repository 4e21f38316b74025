// X2dFont: single-line text drawn with letters cut out of renderer textures.
//
// A font is built either from a square letter sheet (16 columns; LoadFontSquare) or from a
// letter font file whose letters are packed into one 256 x 256 texture (LoadFont). Each letter
// is an XLetter: a texture section plus its advance width and left offset. Characters are
// ISO-8859-1 bytes, looked up by value.
//
// The font talks to the renderer only through the renderer contract and holds no globals: the
// renderer and the service environment (where "ImageLoader" is found) are passed in, so every
// renderer plug-in can build its own fonts. Textures belong to the renderer; the font keeps
// only sections that point into them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugins/contracts/IFont.h"
#include "plugins/contracts/RenderRecords.h"

namespace Tamb::Service {
class IEnvironment;
}

namespace Vantor {

class X2dRenderer;

class X2dFont : public Tamb::Interface::IFont {
public:
    // Flags.
    static constexpr int kAllowA1R5G5B5 = 0x02;
    static constexpr int kNeedsAlpha = 0x04;
    static constexpr int kSquare = 0x10;
    static constexpr int kFullSheet = 0x20;

    static constexpr int kAtlasSize = 256;

    class XLetter {
    public:
        virtual ~XLetter() = default;
        ImageSection section;
        int advance = 0;
        int leftOffset = 0;
    };

    struct Box {
        int width = 0;
        int height = 0;
    };

    X2dFont(X2dRenderer* renderer, Tamb::Service::IEnvironment* environment);
    ~X2dFont() override;
    X2dFont(const X2dFont&) = delete;
    X2dFont& operator=(const X2dFont&) = delete;

    bool LoadFontSquare(const std::string& path, int flags, std::uint32_t key);
    bool LoadFont(const std::string& path, int flags, std::uint32_t key);

    // Draws one letter (colour -1: as it is, else tinted); returns the width drawn, 0 for a
    // code without letter.
    int DrawLetter(int x, int y, int code, std::uint32_t colour);
    void DrawText(int x, int y, const std::string& text, std::uint32_t colour);

    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int LetterSpacing() override { return 2; }

    // Splits text into lines that fit box.width and sets box to the size of the result.
    void WrapText(const std::string& text, Box& box, std::vector<std::string>& lines);

    const XLetter* Letter(int code) const;
    std::size_t LetterCount() const { return letters_.size(); }
    const std::string& Path() const { return path_; }
    int Flags() const { return flags_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    std::uint32_t ColourKey() const { return key_; }

private:
    X2dRenderer* renderer_;
    std::map<int, std::unique_ptr<XLetter>> letters_;
    std::string path_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int flags_ = 0;
    std::uint32_t key_ = 0;
    Tamb::Service::IEnvironment* environment_;
};

}  // namespace Vantor
