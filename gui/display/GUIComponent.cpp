// CGUIComponent: construction from the displayer's defaults, border sizes, sections and the
// frame (background and edge). Text and the focus rectangle are in GUIComponentText.cpp.
#include "gui/display/GUIComponent.h"

#include "core/Environment.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

// Gives a component its starting look and paints the frame around it. The constructors take font,
// sections and colours from the displayer published as "GUI", and later painting works from the
// component's own members. The sections and the edge flags feed two paths that have to agree:
// BorderOf derives border sizes from them, while PaintFrame draws the background and then the edge
// with them, from images when the frame has some and from lines otherwise. The empty section below
// has static lifetime, so the getters can return it by reference.
const tGuiSection kEmptySection{};

// The displayer published as "GUI", if any.
ComponentDisplayerBase* PublishedDisplayer() {
    // A service of another type also gives null here, and TakeDisplayerDefaults then skips the
    // defaults.
    return dynamic_cast<ComponentDisplayerBase*>(Service::GlobalEnvironment().GetService("GUI"));
}

void Line(Vantor::X2dRenderer& renderer, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    renderer.DrawLine(Platform::POINT{x1, y1}, Platform::POINT{x2, y2}, colour);
}

}  // namespace

CGUIComponent::CGUIComponent(std::int32_t id) : CComponent(id) {
    TakeDisplayerDefaults();
}

CGUIComponent::CGUIComponent(int x, int y, int width, int height, std::int32_t id)
    : CComponent(x, y, width, height, id) {
    TakeDisplayerDefaults();
}

CGUIComponent::CGUIComponent(int x, int y, int width, int height, const std::string& caption,
                             std::int32_t id)
    : CComponent(x, y, width, height, caption, id) {
    TakeDisplayerDefaults();
}

// Shared last step of the constructors. Without a displayer the font, colours and sections stay as
// the base class and the member initialisers left them, but the client rectangle is still
// computed.
void CGUIComponent::TakeDisplayerDefaults() {
    if (ComponentDisplayerBase* displayer = PublishedDisplayer()) {
        // Assigned directly, because SetFont would mark the font as chosen by the caller and clear
        // usesDefaultFont_.
        font_ = displayer->GetDefaultFont();
        usesDefaultFont_ = true;
        for (int i = 0; i < Side::kCount; ++i) {
            sections_[static_cast<std::size_t>(i)] =
                displayer->DefaultSections()[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < kColourCount; ++i) {
            SetColour(i, displayer->GetColour(i));
        }
    }
    // Has to follow the section copy, since border sizes depend on the sections. The qualified
    // call names this class's version, the furthest a virtual call could reach during construction
    // anyway.
    CGUIComponent::RecalcClientRect();
}

void CGUIComponent::SetFont(Interface::IFont* font) {
    usesDefaultFont_ = false;
    CComponent::SetFont(font);
}

// Goes through the base SetFont, as the override would clear the flag. A component given font A
// explicitly also switches when the default changes from A to B, and follows the default from then
// on. The null test keeps a component without a font from matching a missing old default.
void CGUIComponent::FollowDefaultFont(Interface::IFont* oldFont, Interface::IFont* newFont) {
    if (usesDefaultFont_ || (oldFont != nullptr && font_ == oldFont)) {
        CComponent::SetFont(newFont);
        usesDefaultFont_ = true;
    }
}

// Size that one side takes from the outer rectangle: the image's size if the side has an image and
// an edge flag is set, otherwise the thickness of the drawn lines. With kRaised and no images,
// side 0 gives 2 by 2, side 1 gives width 0 and height 2, side 3 gives width 2 and height 0, and
// side 16 gives 0 both ways.
int CGUIComponent::BorderOf(int side, bool width) const {
    if (side < 0 || side >= Side::kCount) {
        return 0;
    }
    const tGuiSection& section = sections_[static_cast<std::size_t>(side)];
    const bool framed = (edge_ & (Edge::kSunken | Edge::kThin | Edge::kRaised)) != 0;
    if (!section.IsEmpty() && framed) {
        return width ? section.Width() : section.Height();
    }
    const bool none = width ? (side == 1 || side == 6 || side == 9 || side == 14 || side == 16)
                            : (side == 3 || side == 4 || side == 11 || side == 12 || side == 16);
    if (none) {
        return 0;
    }
    // Thin is tested before raised and sunken, the same precedence as the line drawing in
    // DrawEdge, so the reserved space matches the number of rings drawn.
    if ((edge_ & Edge::kThin) != 0) {
        return 1;
    }
    return (edge_ & (Edge::kRaised | Edge::kSunken)) != 0 ? 2 : 0;
}

int CGUIComponent::GetBorderWidth(int side) const {
    return BorderOf(side, true);
}

int CGUIComponent::GetBorderHeight(int side) const {
    return BorderOf(side, false);
}

// An index out of range is ignored. The client rectangle is recomputed because BorderOf reads the
// image sizes.
void CGUIComponent::SetSection(int index, const Vantor::ImageSection& section,
                               std::uint32_t colourKey) {
    if (index < 0 || index >= Side::kCount) {
        return;
    }
    sections_[static_cast<std::size_t>(index)] = {section, colourKey};
    RecalcClientRect();
}

const tGuiSection& CGUIComponent::GetSection(int index) const {
    if (index < 0 || index >= Side::kCount) {
        return kEmptySection;
    }
    return sections_[static_cast<std::size_t>(index)];
}

// Replaces an earlier section under the same key. Named sections play no part in the border sizes,
// so the client rectangle stays as it is.
void CGUIComponent::SetNamedSection(std::uint32_t key, const Vantor::ImageSection& section,
                                    std::uint32_t colourKey) {
    namedSections_[key] = {section, colourKey};
}

const tGuiSection& CGUIComponent::GetNamedSection(std::uint32_t key) const {
    // A lookup with find leaves the map unchanged for an unknown key, where operator[] would
    // insert an entry.
    auto found = namedSections_.find(key);
    return found == namedSections_.end() ? kEmptySection : found->second;
}

void CGUIComponent::DrawNamedSection(Vantor::X2dRenderer& renderer, std::uint32_t key, int x,
                                     int y) {
    DrawSection(renderer, GetNamedSection(key), x, y);
}

void CGUIComponent::DrawSection(Vantor::X2dRenderer& renderer, const tGuiSection& section, int x,
                                int y) {
    if (section.IsEmpty()) {
        return;
    }
    if (section.colourKey != 0) {
        renderer.DrawSectionKeyed(x, y, section.section, section.colourKey, 1);
    } else {
        renderer.DrawSection(x, y, section.section);
    }
}

void CGUIComponent::TileSection(Vantor::X2dRenderer& renderer, const tGuiSection& section, int x,
                                int y, int width, int height) {
    // The size test also protects the divisions below from a zero divisor.
    if (section.IsEmpty() || section.Width() <= 0 || section.Height() <= 0) {
        return;
    }
    // The extra column and row cover the remainder: a width of 100 with a 32 wide section gives 3
    // + 1 = 4 columns, reaching 128. An exact fit of 96 also gives 4, so copies can run past the
    // area and it is the clip rectangle that cuts them off.
    const int columns = width / section.Width() + 1;
    const int rows = height / section.Height() + 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            DrawSection(renderer, section, x + column * section.Width(),
                        y + row * section.Height());
        }
    }
}

void CGUIComponent::Paint(CGUIComponentDisplayer& displayer) {
    if (Vantor::X2dRenderer* renderer = displayer.GetRenderer()) {
        Paint(*renderer);
    }
}

void CGUIComponent::PaintFrame(CGUIComponentDisplayer& displayer) {
    if (Vantor::X2dRenderer* renderer = displayer.GetRenderer()) {
        PaintFrame(*renderer);
    }
}

void CGUIComponent::PaintFrame(Vantor::X2dRenderer& renderer) {
    const int width = GetWidth();
    const int height = GetHeight();
    // One background source is used, in this order: the background image, a plain fill when
    // section 16 is empty, tiles, or a single copy. The image and the single copy keep their own
    // size and are not stretched to the component.
    if ((edge_ & Edge::kNoBackground) == 0) {
        const tGuiSection& background = sections_[Side::kBackground];
        if (backgroundImage_ != nullptr) {
            renderer.DrawImage(0, 0, backgroundImage_);
        } else if (background.IsEmpty()) {
            renderer.FillRect(0, 0, width, height, GetColour(5));
        } else if ((edge_ & Edge::kTiled) != 0) {
            TileSection(renderer, background, 0, 0, width, height);
        } else {
            DrawSection(renderer, background, 0, 0);
        }
    }
    // Drawn after the background so that the edge lies on top of it.
    DrawEdge(renderer, edge_, Rect{0, 0, width, height});
}

// One image among sections 0 to 7 is enough to switch DrawEdge from lines to images.
bool CGUIComponent::HasFrameImages() const {
    for (int i = 0; i < 8; ++i) {
        if (!sections_[static_cast<std::size_t>(i)].IsEmpty()) {
            return true;
        }
    }
    return false;
}

void CGUIComponent::DrawEdge(Vantor::X2dRenderer& renderer, std::uint32_t edge, const Rect& rect) {
    if (HasFrameImages()) {
        // Thin and raised edges share the first set of pieces; sunken edges use the set starting
        // at kSunkenOffset.
        if ((edge & (Edge::kThin | Edge::kRaised)) != 0) {
            DrawImageFrame(renderer, 0, rect);
        } else if ((edge & Edge::kSunken) != 0) {
            DrawImageFrame(renderer, Side::kSunkenOffset, rect);
        }
        // Images and lines are never mixed: pieces that are missing from the set are left out, not
        // replaced by lines.
        return;
    }
    const int x1 = rect.left;
    const int y1 = rect.top;
    // Last column and row inside the rectangle: left 0 and width 100 give 99.
    const int x2 = rect.left + rect.Width() - 1;
    const int y2 = rect.top + rect.Height() - 1;
    // Ends at x2 - 1 and y2 - 1, leaving the last column and row to outerBottomRight, so the two
    // colours do not overlap.
    const auto outerTopLeft = [&](int colour) {
        Line(renderer, x1, y1, x2 - 1, y1, GetColour(colour));
        Line(renderer, x1, y1, x1, y2 - 1, GetColour(colour));
    };
    const auto innerTopLeft = [&](int colour) {
        Line(renderer, x1 + 1, y1 + 1, x2 - 2, y1 + 1, GetColour(colour));
        Line(renderer, x1 + 1, y1 + 1, x1 + 1, y2 - 2, GetColour(colour));
    };
    const auto outerBottomRight = [&](int colour) {
        Line(renderer, x2, y1 + 1, x2, y2, GetColour(colour));
        Line(renderer, x1 + 1, y2, x2, y2, GetColour(colour));
    };
    const auto innerBottomRight = [&](int colour) {
        Line(renderer, x2 - 1, y1 + 2, x2 - 1, y2 - 1, GetColour(colour));
        Line(renderer, x1 + 2, y2 - 1, x2 - 1, y2 - 1, GetColour(colour));
    };
    // Thin draws one ring, raised and sunken draw two, matching the 1 and 2 that BorderOf returns.
    if ((edge & Edge::kThin) != 0) {
        outerTopLeft(21);
        outerBottomRight(21);
    } else if ((edge & Edge::kRaised) != 0) {
        innerTopLeft(22);
        outerTopLeft(20);
        outerBottomRight(21);
        innerBottomRight(16);
    } else if ((edge & Edge::kSunken) != 0) {
        outerTopLeft(16);
        innerTopLeft(21);
        outerBottomRight(22);
        innerBottomRight(20);
    }
}

// Draws the eight pieces starting at index first. The edges come before the corners because a
// repeated edge can run on underneath the far corner, which then has to cover it. An empty corner
// has size 0, so the edges beside it extend to the end of the rectangle.
void CGUIComponent::DrawImageFrame(Vantor::X2dRenderer& renderer, int first, const Rect& rect) {
    const auto piece = [&](int side) -> const tGuiSection& {
        return sections_[static_cast<std::size_t>(first + side)];
    };
    const int x1 = rect.left;
    const int y1 = rect.top;
    const int x2 = rect.left + rect.Width() - 1;
    const int y2 = rect.top + rect.Height() - 1;
    const tGuiSection& topLeft = piece(Side::kTopLeft);
    const tGuiSection& topRight = piece(Side::kTopRight);
    const tGuiSection& bottomLeft = piece(Side::kBottomLeft);
    const tGuiSection& bottomRight = piece(Side::kBottomRight);
    // An edge piece repeated from the end of the first corner; `along` is its step.
    const auto repeat = [&](const tGuiSection& edge, int x, int y, int span, bool horizontal) {
        const int step = horizontal ? edge.Width() : edge.Height();
        if (edge.IsEmpty() || step <= 0) {
            return;
        }
        // Rounded up by one piece to leave no gap. With width 100, corners 8 wide and a top piece
        // 16 wide, the span is 99 - 16 = 83, giving 5 + 1 = 6 pieces from 8 to 103; the right
        // corner then covers 92 to 99.
        const int count = span / step + 1;
        for (int i = 0; i < count; ++i) {
            DrawSection(renderer, edge, horizontal ? x + i * step : x,
                        horizontal ? y : y + i * step);
        }
    };
    const tGuiSection& top = piece(Side::kTop);
    const tGuiSection& bottom = piece(Side::kBottom);
    const tGuiSection& left = piece(Side::kLeft);
    const tGuiSection& right = piece(Side::kRight);
    repeat(top, x1 + topLeft.Width(), y1, x2 - x1 - topLeft.Width() - topRight.Width(), true);
    repeat(bottom, x1 + bottomLeft.Width(), y2 - bottom.Height() + 1,
           x2 - x1 - bottomLeft.Width() - bottomRight.Width(), true);
    repeat(left, x1, y1 + topLeft.Height(), y2 - y1 - topLeft.Height() - bottomLeft.Height(),
           false);
    repeat(right, x2 - right.Width() + 1, y1 + topRight.Height(),
           y2 - y1 - topRight.Height() - bottomRight.Height(), false);
    DrawSection(renderer, topLeft, x1, y1);
    DrawSection(renderer, topRight, x2 - topRight.Width() + 1, y1);
    DrawSection(renderer, bottomLeft, x1, y2 - bottomLeft.Height() + 1);
    DrawSection(renderer, bottomRight, x2 - bottomRight.Width() + 1, y2 - bottomRight.Height() + 1);
}

}  // namespace Tamb::Gui
