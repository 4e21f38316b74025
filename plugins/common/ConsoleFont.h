// The console's font: the built-in 8 x 8 letters on one white texture of the renderer, drawn
// as tinted sections so any colour works. Characters without a letter show as '?'.
#pragma once

#include "plugins/common/RenderFont.h"
#include "plugins/contracts/RenderRecords.h"

namespace Vantor::Plugin {

class RendererBase;

class ConsoleFont : public RenderFont {
public:
    ConsoleFont() = default;
    ~ConsoleFont() override;
    ConsoleFont(const ConsoleFont&) = delete;
    ConsoleFont& operator=(const ConsoleFont&) = delete;

    bool Build(RendererBase& renderer);

    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int LetterSpacing() override { return 0; }
    void Draw(X2dRenderer& renderer, int x, int y, const char* text, std::uint32_t colour) override;

private:
    RendererBase* renderer_ = nullptr;
    X2dTexture* sheet_ = nullptr;
};

}  // namespace Vantor::Plugin
