// Binary-split packer of the font atlas.
#include "graphics/fonts/FontPacker.h"

namespace Vantor {

// Insert walks the tree from the root to a free leaf, splits it until one leaf has exactly the
// requested size, and marks that leaf occupied; Placements later walks the same tree to report the
// marked leaves. A node owns its children through first and second, which are set together or not
// at all, while parent is a plain back pointer used to pass the full mark upward. Requests without
// area stay out of the tree and wait in empty_. Occupied leaves are never released or moved, so a
// placement holds for the life of the packer.
struct FontPacker::Node {
    int x;
    int y;
    int w;
    int h;
    bool occupied = false;
    bool full = false;  // nothing more fits below this node
    int id = -1;
    Node* parent = nullptr;
    std::unique_ptr<Node> first;
    std::unique_ptr<Node> second;
};

FontPacker::FontPacker(int width, int height) : root_(std::make_unique<Node>()) {
    root_->x = 0;
    root_->y = 0;
    root_->w = width;
    root_->h = height;
}

FontPacker::~FontPacker() {
    // Tear the tree down without recursion.
    std::vector<std::unique_ptr<Node>> pending;
    pending.push_back(std::move(root_));
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        // Both children move to the pending list before this node is destroyed at the end of the
        // pass, so its own destructor finds null pointers and does not descend.
        if (node->first) {
            pending.push_back(std::move(node->first));
        }
        if (node->second) {
            pending.push_back(std::move(node->second));
        }
    }
}

bool FontPacker::Insert(int w, int h, int id) {
    if (w <= 0 || h <= 0) {
        // Nothing to place: such a letter takes no room.
        empty_.push_back({0, 0, w < 0 ? 0 : w, h < 0 ? 0 : h, id});
        return true;
    }
    // Depth-first, first child before second.
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (node->full) {
            continue;
        }
        if (node->first) {
            stack.push_back(node->second.get());
            stack.push_back(node->first.get());
            continue;
        }
        // Passing this test means both leftovers below are zero or more, which the split relies
        // on.
        if (node->occupied || node->w < w || node->h < h) {
            continue;
        }
        if (node->w == w && node->h == h) {
            node->occupied = true;
            node->full = true;
            node->id = id;
            // Subtrees with no room left are skipped by later walks.
            for (Node* up = node->parent; up != nullptr && up->first->full && up->second->full;
                 up = up->parent) {
                up->full = true;
            }
            return true;
        }
        const auto child = [node](int x, int y, int cw, int ch) {
            auto made = std::make_unique<Node>();
            made->x = x;
            made->y = y;
            made->w = cw;
            made->h = ch;
            made->full = cw == 0 || ch == 0;
            made->parent = node;
            return made;
        };
        // A 30 x 20 request in a free 100 x 50 leaf leaves 70 across and 30 down, so the leaf is
        // cut into a 30 x 50 column and a 70 x 50 rest at x + 30. The column then leaves 0 across
        // and 30 down, so it is cut into a 30 x 20 strip, an exact fit, and a 30 x 30 rest.
        if (node->h - h < node->w - w) {
            node->first = child(node->x, node->y, w, node->h);
            node->second = child(node->x + w, node->y, node->w - w, node->h);
        } else {
            node->first = child(node->x, node->y, node->w, h);
            node->second = child(node->x, node->y + h, node->w, node->h - h);
        }
        stack.push_back(node->first.get());
    }
    return false;
}

std::vector<FontPacker::Placement> FontPacker::Placements() const {
    std::vector<Placement> out;
    std::vector<const Node*> stack{root_.get()};
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (node->occupied) {
            out.push_back({node->x, node->y, node->w, node->h, node->id});
        }
        // The second child goes on the stack first so that the first child is popped before it,
        // which gives the pre-order.
        if (node->second) {
            stack.push_back(node->second.get());
        }
        if (node->first) {
            stack.push_back(node->first.get());
        }
    }
    out.insert(out.end(), empty_.begin(), empty_.end());
    return out;
}

}  // namespace Vantor
