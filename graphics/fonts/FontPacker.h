// The binary-split packer that places letters in the font atlas: a tree of rectangles whose
// root is the whole area. A leaf that fits exactly takes the letter; a larger one splits along
// its larger leftover (ties: a top strip) and the first child takes it. Placements are read
// back in pre-order. Walks are iterative, so thousands of letters cannot exhaust the stack.
#pragma once

#include <memory>
#include <vector>

namespace Vantor {

class FontPacker {
public:
    struct Placement {
        int x;
        int y;
        int width;
        int height;
        int id;  // the value given to Insert
    };

    FontPacker(int width, int height);
    ~FontPacker();
    FontPacker(const FontPacker&) = delete;
    FontPacker& operator=(const FontPacker&) = delete;

    // Places a w x h rectangle; false when no leaf can hold it.
    bool Insert(int w, int h, int id);
    // Occupied leaves in pre-order (node, first child, second child), then the letters without
    // area (placed at 0, 0).
    std::vector<Placement> Placements() const;

private:
    struct Node;
    std::unique_ptr<Node> root_;
    std::vector<Placement> empty_;
};

}  // namespace Vantor
