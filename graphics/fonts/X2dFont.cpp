// X2dFont: square letter sheets, drawing, measuring and wrapping. Letter font files are read
// and packed in X2dFontFile.cpp.
#include "graphics/fonts/X2dFont.h"

#include <algorithm>

#include "core/DebugOutput.h"
#include "core/Service.h"
#include "graphics/ImageData.h"
#include "graphics/formats/ImageFormatManager.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Vantor {

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

namespace {

// The letters reaching highest and lowest, measured for an empty text.
const std::string kTallLetters = "\xC4\xD6\xDC\xDFyg";

}  // namespace

// The font borrows both pointers and does not delete them, so they must stay valid while it is in
// use. Either may be null: LoadFontSquare then returns false, and DrawLetter without a renderer
// only returns the width.
X2dFont::X2dFont(X2dRenderer* renderer, Tamb::Service::IEnvironment* environment)
    : renderer_(renderer), environment_(environment) {}

X2dFont::~X2dFont() = default;

const X2dFont::XLetter* X2dFont::Letter(int code) const {
    const auto it = letters_.find(code);
    return it != letters_.end() ? it->second.get() : nullptr;
}

// The image from the loader serves only for measuring and is released on return. The sections
// point into a texture the renderer loads from the same path, so coordinates measured in one must
// hold in the other.
bool X2dFont::LoadFontSquare(const std::string& path, int flags, std::uint32_t key) {
    if (environment_ == nullptr || renderer_ == nullptr) {
        return false;
    }
    auto* loader =
        dynamic_cast<Tamb::Graphic::IImageFormatManager*>(environment_->GetService("ImageLoader"));
    if (loader == nullptr) {
        return false;
    }
    std::unique_ptr<ImageData> sheet = loader->LoadImage(path);
    if (sheet == nullptr) {
        DebugPrint("X2dFont::LoadFontSquare File %s not found", path.c_str());
        return false;
    }
    path_ = path;
    flags_ = flags | kSquare;
    key_ = key;
    cellWidth_ = sheet->Width() / 16;
    cellHeight_ = sheet->Height() / 16;

    ImageFormat format = sheet->Format();
    if (format == ImageFormat::A1R5G5B5 || format == ImageFormat::A8R8G8B8) {
        flags_ |= kNeedsAlpha;
    }
    if (!renderer_->SupportsFormat(format)) {
        if ((flags_ & kAllowA1R5G5B5) != 0 && renderer_->SupportsFormat(ImageFormat::A1R5G5B5)) {
            format = ImageFormat::A1R5G5B5;
        }
        // This runs after the A1R5G5B5 choice and overrides it when a candidate is supported; the
        // first supported one in list order wins. With no match, the format chosen so far stays.
        if ((flags_ & kNeedsAlpha) != 0) {
            for (ImageFormat candidate :
                 {ImageFormat::Alpha8, ImageFormat::A8R8G8B8, ImageFormat::A4R4G4B4}) {
                if (renderer_->SupportsFormat(candidate)) {
                    format = candidate;
                    break;
                }
            }
        }
    }
    X2dTexture* texture = renderer_->LoadTexture(path.c_str(), format, key);
    if (texture == nullptr) {
        return false;
    }

    // Cells are a sixteenth of the sheet in both directions even when only the upper eight rows
    // are read. A full sheet covers codes 0 to 255, otherwise 32 to 159: 'A' (65) sits in row 4,
    // column 1 of a full sheet, but in row 2, column 1 of the other kind.
    const int rows = (flags_ & kFullSheet) != 0 ? 16 : 8;
    const std::uint32_t keyRgb = key & 0xFFFFFF;
    // The top byte is masked off on both sides, so pixels that differ from the key only in alpha
    // still count as background.
    const auto ink = [&](int x, int y) { return (sheet->GetPixel(x, y) & 0xFFFFFF) != keyRgb; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 16; ++c) {
            const int cellX = cellWidth_ * c;
            const int cellY = cellHeight_ * r;
            const auto columnHasInk = [&](int x) {
                for (int y = 0; y < cellHeight_; ++y) {
                    if (ink(cellX + x, cellY + y)) {
                        return true;
                    }
                }
                return false;
            };
            // The cell is trimmed to its inked columns. In a 16 pixel cell with ink in columns 3
            // to 9, left is 3, right is 9 and the advance 7. A blank cell gets left 0 and right 7,
            // thus an advance of 8.
            int left = 0;
            while (left < cellWidth_ && !columnHasInk(left)) {
                ++left;
            }
            int right = cellWidth_ - 1;
            if (left == cellWidth_) {
                left = 0;
                right = (cellWidth_ - 1) / 2;
            } else {
                while (right > left && !columnHasInk(right)) {
                    --right;
                }
            }
            auto letter = std::make_unique<XLetter>();
            letter->leftOffset = left;
            letter->advance = right - left + 1;
            letter->section =
                ImageSection::Make(texture, cellX + left, cellY, letter->advance, cellHeight_);
            const int code = (flags_ & kFullSheet) != 0 ? 16 * r + c : 16 * r + c + 32;
            letters_[code] = std::move(letter);
        }
    }
    // The space has no ink to measure, so it takes the width of 'I' in place of the half cell
    // given to blank cells. This has to wait until the whole sheet is cut, since 'I' comes later
    // than the space.
    const auto i = letters_.find('I');
    const auto space = letters_.find(' ');
    if (i != letters_.end() && space != letters_.end()) {
        space->second->advance = i->second->advance;
        space->second->section = ImageSection::Make(
            space->second->section.image, space->second->section.x, space->second->section.y,
            i->second->section.width, space->second->section.height);
    }
    return true;
}

int X2dFont::DrawLetter(int x, int y, int code, std::uint32_t colour) {
    const XLetter* letter = Letter(code);
    if (letter == nullptr) {
        DebugPrint("DrawLetter Unused Letter 0x%x", static_cast<unsigned>(code));
        return 0;
    }
    if (renderer_ != nullptr) {
        if (colour == 0xFFFFFFFFu) {
            renderer_->DrawSectionKeyed(x, y, letter->section, key_, 1);
        } else {
            renderer_->DrawSectionTinted(x, y, letter->section, key_, colour, 1);
        }
    }
    return letter->section.width;
}

void X2dFont::DrawText(int x, int y, const std::string& text, std::uint32_t colour) {
    // Letter files are loaded on first use if a path is set but no letters exist. The kSquare test
    // keeps the path of a square sheet away from LoadFont, and a failed load is caught by the
    // empty check that follows.
    if (letters_.empty() && renderer_ != nullptr && (flags_ & kSquare) == 0 && !path_.empty()) {
        LoadFont(path_, flags_, key_);
    }
    if (letters_.empty()) {
        DebugPrint("CBasicFont::DrawText no letters");
        return;
    }
    // The unsigned type matters: with a signed char, bytes from 0x80 up would become negative
    // codes and miss their letters.
    for (unsigned char c : text) {
        x += DrawLetter(x, y, c, colour) + LetterSpacing();
    }
}

// Each known letter adds its advance plus a gap of 2, and the gap after the last one is taken off
// again: advances 7 and 5 give 9 + 7 - 2 = 14. Codes without a letter add nothing.
int X2dFont::TextWidth(const std::string& text) {
    int sum = 0;
    for (unsigned char c : text) {
        if (const XLetter* letter = Letter(c)) {
            sum += letter->advance + 2;
        }
    }
    return sum != 0 ? sum - 2 : 0;
}

int X2dFont::TextHeight(const std::string& text) {
    const std::string& measured = text.empty() ? kTallLetters : text;
    int height = 0;
    for (unsigned char c : measured) {
        if (const XLetter* letter = Letter(c)) {
            height = std::max(height, letter->section.height);
        }
    }
    return height;
}

void X2dFont::WrapText(const std::string& text, Box& box, std::vector<std::string>& lines) {
    lines.clear();
    std::size_t start = 0;
    std::size_t pos = 0;
    for (;;) {
        // The rest is added even when it is empty, so an empty text gives one empty line and a
        // trailing break gives an empty last line.
        if (pos >= text.size()) {
            lines.push_back(text.substr(start));
            break;
        }
        // The two characters backslash and n break a line just as a real newline does, and neither
        // form is kept in the output.
        if (text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == 'n') {
            lines.push_back(text.substr(start, pos - start));
            start = pos = pos + 2;
            continue;
        }
        if (text[pos] == '\n') {
            lines.push_back(text.substr(start, pos - start));
            start = pos = pos + 1;
            continue;
        }
        // A line keeps at least one character, so a narrow box cannot stall the scan.
        if (pos > start && TextWidth(text.substr(start, pos - start)) >= box.width) {
            // The search runs back over the whole text, so a space before start belongs to an
            // earlier line and is rejected. For "ab cdef" stopped at pos 5, the space at 2 gives
            // the line "ab", and scanning resumes at 3, reading "cd" again.
            const std::size_t space = text.rfind(' ', pos - 1);
            if (space != std::string::npos && space >= start) {
                lines.push_back(text.substr(start, space - start));
                start = pos = space + 1;
            } else {
                lines.push_back(text.substr(start, pos - start));
                start = pos;
            }
            continue;
        }
        ++pos;
    }
    // box.width was the limit up to here and now becomes the widest line, so a caller reusing the
    // box must set the limit again. The height counts every line, empty ones too, at the height of
    // the tall letters.
    int width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, TextWidth(line));
    }
    box.width = width;
    box.height = TextHeight("") * static_cast<int>(lines.size());
}

}  // namespace Vantor
