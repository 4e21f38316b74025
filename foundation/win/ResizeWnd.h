// CResizeWndImpl<Base>: a window wrapper that keeps anchored child windows in place when its
// client area changes size. Each child is anchored with flags (combinable): kAnchorMoveX and
// kAnchorMoveY move it with the right or bottom edge, kAnchorScaleX and kAnchorScaleY scale its
// position and size with the width or height, kAnchorRight and kAnchorBottom keep the distance
// of its right or bottom edge to the parent's. Positions are worked out from the rectangles
// recorded when the window was created and the child was anchored (integer arithmetic).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/win/Wnd.h"

namespace Tamb {

inline constexpr std::uint32_t kAnchorMoveX = 0x04;
inline constexpr std::uint32_t kAnchorMoveY = 0x08;
inline constexpr std::uint32_t kAnchorScaleX = 0x10;
inline constexpr std::uint32_t kAnchorScaleY = 0x20;
inline constexpr std::uint32_t kAnchorRight = 0x40;
inline constexpr std::uint32_t kAnchorBottom = 0x80;

struct AnchoredChild {
    Platform::HWND window = nullptr;
    std::uint32_t flags = 0;
    Platform::RECT initial;  // in the parent's client coordinates
};

// The new rectangle of a child, from its present one: W, H the new client size; current the
// client rectangle before the change; initial the one at creation.
Platform::RECT AnchorRect(const AnchoredChild& child, const Platform::RECT& present, int width,
                          int height, const Platform::RECT& current, const Platform::RECT& initial);

// A child's rectangle in its parent's client coordinates.
Platform::RECT ChildRectInParent(Platform::HWND child);

template <class Base = CWnd>
class CResizeWndImpl : public Base {
public:
    // Records the child's present rectangle as its initial one. False for a window that is not
    // a child of this one.
    bool AddAnchor(Platform::HWND child, std::uint32_t flags) {
        if (child == nullptr || Platform::GetParent(child) != this->m_hWnd) {
            return false;
        }
        m_anchors.push_back({child, flags, ChildRectInParent(child)});
        return true;
    }
    const std::vector<AnchoredChild>& Anchors() const { return m_anchors; }

    Platform::LRESULT WindowProc(Platform::UINT message, Platform::WPARAM wParam,
                                 Platform::LPARAM lParam) override {
        if (message == Platform::WM_CREATE) {
            Platform::GetClientRect(this->m_hWnd, &m_currentClient);
            m_initialClient = m_currentClient;
        } else if (message == Platform::WM_SIZE) {
            const int width = Platform::LOWORD(static_cast<std::uintptr_t>(lParam));
            const int height = Platform::HIWORD(static_cast<std::uintptr_t>(lParam));
            for (const AnchoredChild& child : m_anchors) {
                if (!Platform::IsWindow(child.window)) {
                    continue;
                }
                const Platform::RECT rect =
                    AnchorRect(child, ChildRectInParent(child.window), width, height,
                               m_currentClient, m_initialClient);
                Platform::SetWindowPos(child.window, nullptr, rect.left, rect.top, rect.Width(),
                                       rect.Height(),
                                       Platform::SWP_NOACTIVATE | Platform::SWP_NOZORDER);
            }
            Platform::GetClientRect(this->m_hWnd, &m_currentClient);
        }
        return Base::WindowProc(message, wParam, lParam);
    }

protected:
    std::vector<AnchoredChild> m_anchors;
    Platform::RECT m_currentClient;
    Platform::RECT m_initialClient;
};

}  // namespace Tamb
