// Animation: frame list, playback modes and the animation and ANI files.
#include "graphics/Common/Grafik/Image/Animation.h"

#include <algorithm>

#include "core/DebugOutput.h"
#include "foundation/io/FileStream.h"
#include "graphics/Common/Grafik/Image/Image.h"

namespace Tamb::Graphic {

// Holds an ordered list of owned images, each with a time, and a position that Advance moves as
// the mode bits say. Advance goes one step per call and does not look at the times; they are only
// stored and handed out by TimeAt. Loading clears the list through SetMode and then adds frames
// one at a time, so a read that fails midway returns 0 but leaves the frames read so far.
Animation::Animation(std::uint32_t mode) : mode_(mode) {}

Animation::Animation(const std::string& path) {
    Load(path);
}

Animation::Animation(IO::IIOStream* stream) {
    Load(stream);
}

Animation::~Animation() = default;

void Animation::Clear() {
    frames_.clear();
    mode_ = 0;
    position_ = 0;
}

// Changing the mode also drops all frames and rewinds, so it has to come before the frames are
// added.
void Animation::SetMode(std::uint32_t mode) {
    Clear();
    mode_ = mode;
}

int Animation::Add(std::unique_ptr<Image> image, float time) {
    if (image == nullptr) {
        return 0;
    }
    frames_.push_back({std::move(image), time});
    return 1;
}

// The position is a plain index and does not follow its frame: at position 2, inserting before
// frame 0 makes it name the former frame 1. An image refused for a bad index is destroyed with the
// parameter.
int Animation::InsertBefore(std::size_t n, std::unique_ptr<Image> image, float time) {
    if (image == nullptr || n >= frames_.size()) {
        return 0;
    }
    frames_.insert(frames_.begin() + static_cast<std::ptrdiff_t>(n), {std::move(image), time});
    return 1;
}

int Animation::InsertAfter(std::size_t n, std::unique_ptr<Image> image, float time) {
    if (image == nullptr || n >= frames_.size()) {
        return 0;
    }
    // For the last frame, n + 1 is the end of the list, which is a valid place to insert. An empty
    // list has no valid n and needs Add.
    frames_.insert(frames_.begin() + static_cast<std::ptrdiff_t>(n) + 1, {std::move(image), time});
    return 1;
}

// Finds the frame by pointer identity and passes ownership of the image to the caller; the frame's
// time is dropped.
std::unique_ptr<Image> Animation::Detach(const Image* image) {
    const auto it = std::find_if(frames_.begin(), frames_.end(),
                                 [&](const Frame& f) { return f.image.get() == image; });
    if (image == nullptr || it == frames_.end()) {
        return nullptr;
    }
    std::unique_ptr<Image> out = std::move(it->image);
    frames_.erase(it);
    // Keep the position on a frame that exists.
    if (position_ >= frames_.size()) {
        position_ = frames_.empty() ? 0 : static_cast<std::uint32_t>(frames_.size() - 1);
    }
    return out;
}

bool Animation::Delete(const Image* image) {
    // The returned pointer is a temporary, so the image is freed at the end of this statement.
    return Detach(image) != nullptr;
}

bool Animation::Replace(std::size_t index, std::unique_ptr<Image> image) {
    if (image == nullptr || index >= frames_.size()) {
        return false;
    }
    // Frees the old image, so pointers to it from ImageAt become invalid. The frame keeps its
    // time.
    frames_[index].image = std::move(image);
    return true;
}

unsigned Animation::Width() const {
    // Only the first frame is asked, whatever the size of the others. Its image can be used
    // unchecked because the methods that add or replace images refuse null.
    return frames_.empty() ? 0 : frames_.front().image->Width();
}

unsigned Animation::Height() const {
    return frames_.empty() ? 0 : frames_.front().image->Height();
}

Image* Animation::ImageAt(std::size_t index) const {
    return index < frames_.size() ? frames_[index].image.get() : nullptr;
}

float Animation::TimeAt(std::size_t index) const {
    return index < frames_.size() ? frames_[index].time : 0.0f;
}

void Animation::SetPosition(std::uint32_t position) {
    // An empty animation refuses every position, even 0.
    if (position >= frames_.size()) {
        DebugPrint("Fehler: Animation.SetPosition Position %lu out of Range.",
                   static_cast<unsigned long>(position));
        return;
    }
    position_ = position;
}

void Animation::Advance() {
    if (frames_.empty()) {
        return;
    }
    const auto last = static_cast<std::uint32_t>(frames_.size() - 1);
    // If several direction bits are set, the first match in this chain wins, and with none set the
    // position stays put.
    if ((mode_ & kForward) != 0) {
        if (position_ >= last) {
            position_ = (mode_ & kLoop) != 0 ? 0 : last;
        } else {
            ++position_;
        }
    } else if ((mode_ & kPingPongForward) != 0) {
        if (position_ >= last) {
            // Turning round takes a call of its own, so the end frames count twice: three frames
            // run 0, 1, 2, 2, 1, 0, 0, 1.
            position_ = last;
            mode_ = (mode_ & ~kPingPongForward) | kPingPongBackward;
        } else {
            ++position_;
        }
    } else if ((mode_ & kPingPongBackward) != 0) {
        if (position_ == 0) {
            mode_ = (mode_ & ~kPingPongBackward) | kPingPongForward;
        } else {
            --position_;
        }
    } else if ((mode_ & kBackward) != 0) {
        if (position_ == 0) {
            // SetMode rewinds to 0, so without kLoop a backward animation stays there until
            // SetPosition moves it.
            position_ = (mode_ & kLoop) != 0 ? last : 0;
        } else {
            --position_;
        }
    }
}

int Animation::PutAnimation(GFXPage* page, int x, int y, int flags, Image* other) {
    Image* frame = ImageAt(position_);
    if (frame == nullptr) {
        DebugPrint("Fehler: Animation.PutAnimation No Image found.");
        return 0;
    }
    // Draws without advancing; the result of 1 says that a frame existed, not how the drawing
    // went.
    frame->PutImage(page, x, y, flags, other);
    return 1;
}

int Animation::Save(const std::string& path) const {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeWrite)) {
        DebugPrint("Fehler: Animation.Save Could'nt save %s.", path.c_str());
        return 0;
    }
    // The leading 8 tells Read that a mode follows the count and that each image is preceded by
    // its time and one extra word.
    file.WriteU8(8);
    file.WriteU8(frames_.empty() ? 0 : static_cast<std::uint8_t>(frames_.front().image->Depth()));
    file.WriteU32(static_cast<std::uint32_t>(frames_.size()));
    file.WriteU32(mode_);
    std::size_t written = 0;
    for (const Frame& frame : frames_) {
        file.WriteF32(frame.time);
        file.WriteU32(0);
        // The header already promises the full count, so a single image without data or with a
        // failed write makes the whole save return 0.
        if (frame.image->GetData() != nullptr && frame.image->SaveAt(&file) != 0) {
            ++written;
        }
    }
    file.Close();
    if (written < frames_.size()) {
        DebugPrint("Fehler: Animation.Save %lu Images saved out of %lu.",
                   static_cast<unsigned long>(written), static_cast<unsigned long>(frames_.size()));
        DebugPrint("Note: Animation.Save Please delete the File %s. It may contain errors now.",
                   path.c_str());
        return 0;
    }
    return 1;
}

int Animation::Load(const std::string& path) {
    IO::FileStream file;
    // A file that cannot be opened leaves the present frames and mode as they were.
    if (!file.Open(path, IO::kModeRead)) {
        DebugPrint("Fehler: Animation.Load Could'nt load %s.", path.c_str());
        return 0;
    }
    const int result = Read(&file);
    file.Close();
    return result;
}

int Animation::Load(IO::IIOStream* stream) {
    if (stream == nullptr || !stream->IsOpen()) {
        return 0;
    }
    // The stream stays open and belongs to the caller.
    return Read(stream);
}

int Animation::Read(IO::IIOStream* file) {
    const std::uint8_t kind = file->ReadU8();
    int depth = file->ReadU8();
    if (depth == 16) {
        depth = 15;
    }
    const std::uint32_t count = file->ReadU32();
    // Other kinds have no mode field, so nothing is read for them here; they loop forward with a
    // time of 1 per frame. Either way the old frames are gone from this point on.
    SetMode(kind == 8 ? file->ReadU32() : (kForward | kLoop));
    if (file->IsEOF()) {
        return 0;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        float time = 1.0f;
        if (kind == 8) {
            time = file->ReadF32();
            // Skips the word that Save writes as 0, which keeps the stream at the start of the
            // image.
            file->ReadU32();
        }
        auto image = std::make_unique<Image>();
        // A frame that cannot be read ends the list (the file is cut short or broken).
        if (image->LoadAt(file, depth) == 0) {
            return 0;
        }
        Add(std::move(image), time);
    }
    return 1;
}

int Animation::LoadAni(const std::string& path, int depth) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        DebugPrint("Fehler: Animation.LoadAni Could'nt load %s.", path.c_str());
        return 0;
    }
    const int result = LoadAniAt(&file, depth);
    file.Close();
    return result;
}

// This format gives only a 16-bit count before the images, so the depth has to come from the
// caller and each frame gets the time 1.
int Animation::LoadAniAt(IO::IIOStream* file, int depth) {
    if (file == nullptr || !file->IsOpen()) {
        return 0;
    }
    const std::uint16_t count = file->ReadU16();
    SetMode(kForward | kLoop);
    for (std::uint16_t i = 0; i < count; ++i) {
        auto image = std::make_unique<Image>();
        if (image->LoadBTNAt(file, depth) == 0) {
            return 0;
        }
        Add(std::move(image), 1.0f);
    }
    return 1;
}

// Reaches only the frames held now; images added later need another call.
void Animation::CompressAll(std::uint32_t rgb) {
    for (Frame& frame : frames_) {
        frame.image->SetTransparentColour(rgb);
        frame.image->Compress(true);
    }
}

}  // namespace Tamb::Graphic
