// Animation: an ordered list of Image frames, each with a display time in seconds, a current
// position and a playback mode. The animation owns its frames (Detach hands one back).
// It reads and writes its own file format (kind 8, older kinds read with mode 3) and the older
// ANI layout (a 16-bit count of BTN records).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tamb::IO {
class IIOStream;
}

namespace Tamb::Graphic {

class GFXPage;
class Image;

class Animation {
public:
    static constexpr std::uint32_t kForward = 0x01;
    static constexpr std::uint32_t kLoop = 0x02;
    static constexpr std::uint32_t kPingPongForward = 0x04;
    static constexpr std::uint32_t kPingPongBackward = 0x08;
    static constexpr std::uint32_t kBackward = 0x10;

    explicit Animation(std::uint32_t mode = kForward | kLoop);
    explicit Animation(const std::string& path);
    explicit Animation(IO::IIOStream* stream);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    Animation(Animation&&) noexcept = default;
    Animation& operator=(Animation&&) noexcept = default;
    ~Animation();

    void Clear();
    void SetMode(std::uint32_t mode);
    std::uint32_t Mode() const { return mode_; }

    // Adding or inserting no image does nothing and gives 0; otherwise 1. The animation takes
    // the image over.
    int Add(std::unique_ptr<Image> image, float time);
    int InsertBefore(std::size_t n, std::unique_ptr<Image> image, float time);
    int InsertAfter(std::size_t n, std::unique_ptr<Image> image, float time);
    // Removes the frame holding this image and hands it back (none when it is not a frame).
    std::unique_ptr<Image> Detach(const Image* image);
    // Removes and deletes the frame holding this image; false when it is not a frame.
    bool Delete(const Image* image);
    // Deletes the image at index and puts the new one in its place (time kept).
    bool Replace(std::size_t index, std::unique_ptr<Image> image);

    std::size_t Count() const { return frames_.size(); }
    unsigned Width() const;
    unsigned Height() const;
    Image* ImageAt(std::size_t index) const;
    float TimeAt(std::size_t index) const;
    Image* First() const { return ImageAt(0); }

    std::uint32_t Position() const { return position_; }
    void SetPosition(std::uint32_t position);
    void Advance();

    int PutAnimation(GFXPage* page, int x, int y, int flags, Image* other = nullptr);

    int Save(const std::string& path) const;
    int Load(const std::string& path);
    int Load(IO::IIOStream* stream);
    int LoadAni(const std::string& path, int depth);
    int LoadAniAt(IO::IIOStream* file, int depth);

    void CompressAll(std::uint32_t rgb);

private:
    struct Frame {
        std::unique_ptr<Image> image;
        float time;
    };

    int Read(IO::IIOStream* file);

    std::uint32_t position_ = 0;
    std::vector<Frame> frames_;
    std::uint32_t mode_ = kForward | kLoop;
};

}  // namespace Tamb::Graphic
