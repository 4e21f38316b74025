// CGUIComponent: the component that draws itself through the renderer. It is the base of the
// engine's concrete controls: a control derives from it, registers its class with the
// displayer and overrides Paint(renderer) to draw its content; the frame (background and edge)
// is drawn by PaintFrame.
//
// Rules:
// - A new component takes the displayer's default font, default sections and colour table, so
//   create components after the game has set them (through the displayer's class registry or
//   directly).
// - The displayer's display pass sets the clip rectangle and the origin before calling
//   PaintFrame (origin at the outer top-left) and Paint (origin at the client top-left); both
//   draw in those local coordinates.
// - Sections hold the renderer's images by pointer; they belong to the renderer (usually as
//   image-section assets) and must outlive the component's use of them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "gui/Component.h"
#include "gui/display/GuiSection.h"

namespace Vantor {
class X2dRenderer;
}

namespace Tamb::Gui {

class CGUIComponentDisplayer;

class CGUIComponent : public CComponent {
public:
    explicit CGUIComponent(std::int32_t id = 0);
    CGUIComponent(int x, int y, int width, int height, std::int32_t id = 0);
    CGUIComponent(int x, int y, int width, int height, const std::string& caption,
                  std::int32_t id = 0);

    int GetBorderWidth(int side) const override;
    int GetBorderHeight(int side) const override;

    virtual void DrawEdge(Vantor::X2dRenderer& renderer, std::uint32_t edge, const Rect& rect);
    virtual void DrawText(Vantor::X2dRenderer& renderer, int x, int y, const std::string& text,
                          std::uint32_t alignment, std::uint32_t colour);
    virtual void DrawTextInRect(Vantor::X2dRenderer& renderer, const std::string& text,
                                const Rect& rect, std::uint32_t alignment, std::uint32_t colour);
    virtual void DrawFocusRect(Vantor::X2dRenderer& renderer, const Rect& rect);
    // The content of the component class, in client coordinates.
    virtual void Paint(Vantor::X2dRenderer& renderer) = 0;
    // Paint with the displayer's renderer; nothing without one.
    virtual void Paint(CGUIComponentDisplayer& displayer);
    // Background and edge, in outer coordinates.
    virtual void PaintFrame(Vantor::X2dRenderer& renderer);
    virtual void PaintFrame(CGUIComponentDisplayer& displayer);
    virtual void SetNamedSection(std::uint32_t key, const Vantor::ImageSection& section,
                                 std::uint32_t colourKey);

    // One of the 17 frame sections (Side::...); recomputes the client rectangle.
    void SetSection(int index, const Vantor::ImageSection& section, std::uint32_t colourKey);
    const tGuiSection& GetSection(int index) const;
    // An unknown key gives an empty section.
    const tGuiSection& GetNamedSection(std::uint32_t key) const;
    void DrawNamedSection(Vantor::X2dRenderer& renderer, std::uint32_t key, int x, int y);
    // Replaces section 16 while set; none clears it.
    void SetBackgroundImage(Vantor::X2dTexture* image) { backgroundImage_ = image; }
    Vantor::X2dTexture* GetBackgroundImage() const { return backgroundImage_; }

    // Remembers that the font was chosen here, so it no longer follows the default font.
    void SetFont(Interface::IFont* font) override;
    // Called by the displayer when its default font changes: a component that took the default
    // (or holds the old one) takes the new one.
    void FollowDefaultFont(Interface::IFont* oldFont, Interface::IFont* newFont);

    // Draws one section at (x, y), colour-keyed when it has a key; nothing without an image.
    static void DrawSection(Vantor::X2dRenderer& renderer, const tGuiSection& section, int x,
                            int y);
    // Covers (x, y, width, height) with copies of the section, starting at the top-left.
    static void TileSection(Vantor::X2dRenderer& renderer, const tGuiSection& section, int x, int y,
                            int width, int height);

private:
    void TakeDisplayerDefaults();
    int BorderOf(int side, bool width) const;
    bool HasFrameImages() const;
    void DrawImageFrame(Vantor::X2dRenderer& renderer, int first, const Rect& rect);

    std::array<tGuiSection, 17> sections_{};
    std::map<std::uint32_t, tGuiSection> namedSections_;
    Vantor::X2dTexture* backgroundImage_ = nullptr;
    bool usesDefaultFont_ = false;
};

}  // namespace Tamb::Gui
