// A rectangular grid of cells of type T, cell (x, y) at index x + y * width. Reads outside the
// grid return a scratch copy of the default tile, so writing into it changes nothing; with
// wrapping on, coordinates wrap around in that direction.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tamb::Gamebase {

// Keeps the cells in one vector, and single-cell reads and writes take the same path: wrap the
// coordinates, check the bounds, then index. Create starts a fresh grid filled with the default
// tile, while Resize keeps the part that old and new size share. Reads that miss refresh one
// scratch tile owned by the object, so a reference from a miss holds its value only until the next
// miss. A new default tile affects later misses and newly made cells, not the cells already
// stored.
template <class T>
class TileLayer2D {
public:
    TileLayer2D() = default;
    virtual ~TileLayer2D() = default;
    TileLayer2D(const TileLayer2D&) = default;
    TileLayer2D& operator=(const TileLayer2D&) = default;

    virtual void Create(int width, int height) {
        cells_.clear();
        width_ = width;
        height_ = height;
        // A zero or negative side leaves the vector empty although both sizes are stored, so the
        // accessors test for empty cells first.
        if (width > 0 && height > 0) {
            cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        }
        Fill(defaultTile_);
    }

    virtual void Fill(const T& tile) { std::fill(cells_.begin(), cells_.end(), tile); }

    virtual void SetTile(int x, int y, const T& tile) {
        if (cells_.empty()) {
            return;
        }
        Wrap(x, y);
        if (Inside(x, y)) {
            cells_[Index(x, y)] = tile;
        }
    }

    virtual T& Tile(int x, int y) {
        if (!cells_.empty() && width_ != 0 && height_ != 0) {
            Wrap(x, y);
            if (Inside(x, y)) {
                return cells_[Index(x, y)];
            }
        }
        // Refreshed on each miss, because a caller may have written through the reference handed
        // out before.
        scratchTile_ = defaultTile_;
        return scratchTile_;
    }

    virtual const T& Tile(int x, int y) const {
        if (!cells_.empty() && width_ != 0 && height_ != 0) {
            Wrap(x, y);
            if (Inside(x, y)) {
                return cells_[Index(x, y)];
            }
        }
        scratchTile_ = defaultTile_;
        return scratchTile_;
    }

    virtual void Resize(int width, int height) {
        if (width < 1 || height < 1 || (width == width_ && height == height_)) {
            return;
        }
        // The index depends on the width, so the cells are copied into a new vector: going from 3
        // to 5 columns, cell (1, 2) moves from index 7 to 11.
        std::vector<T> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                               defaultTile_);
        for (int y = 0; y < std::min(height, height_); ++y) {
            for (int x = 0; x < std::min(width, width_); ++x) {
                resized[static_cast<std::size_t>(x + y * width)] = cells_[Index(x, y)];
            }
        }
        cells_ = std::move(resized);
        width_ = width;
        height_ = height;
    }

    virtual void SetDefaultTile(const T& tile) {
        defaultTile_ = tile;
        scratchTile_ = tile;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWrap(bool horizontal, bool vertical) {
        wrapX_ = horizontal;
        wrapY_ = vertical;
    }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + y * width_); }
    void Wrap(int& x, int& y) const {
        if (wrapX_ && width_ > 0) {
            // A C++ remainder keeps the sign of the dividend, so the width is added before the
            // second remainder: with width 5, x = -1 gives -1, then 4, and stays 4.
            x = ((x % width_) + width_) % width_;
        }
        if (wrapY_ && height_ > 0) {
            y = ((y % height_) + height_) % height_;
        }
    }

    T defaultTile_{};
    mutable T scratchTile_{};  // reads outside the grid hand out a copy of the default
    int width_ = 0;
    int height_ = 0;
    bool wrapX_ = false;
    bool wrapY_ = false;
    std::vector<T> cells_;
};

}  // namespace Tamb::Gamebase
