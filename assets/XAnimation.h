// Payloads of the animation and tile-set asset records, and the position inside an animation
// that the framework's SectionAt resolves to an image section.
#pragma once

#include <string>
#include <vector>

namespace Vantor::Asset {

struct XAnimationFrame {
    std::string section;  // name of an image-section asset
    float length = 0.0f;

    bool operator==(const XAnimationFrame&) const = default;
};

struct XAnimation {
    bool flag = false;  // false for loaded animations
    std::vector<XAnimationFrame> frames;

    bool operator==(const XAnimation&) const = default;
};

struct XAnimationPos {
    int animation = 0;  // index into the framework's animation list
    int frame = 0;
    int time = 0;  // 0 at creation

    bool operator==(const XAnimationPos&) const = default;
};

struct XTile {
    std::string section;  // name of an image-section asset
    int type = 0;

    bool operator==(const XTile&) const = default;
};

}  // namespace Vantor::Asset
