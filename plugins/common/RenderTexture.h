// The textures both renderers hand out: an A8R8G8B8 master copy of the picture that the
// renderer keeps in memory, plus whatever the device needs (derived classes).
//
// The master is the truth: device copies are rebuilt from it after the device was released
// or a keyed variant is asked for, and ReadTexture answers from it. The colour key given when
// a texture is made becomes alpha 0 (the colour stays); formats without alpha are opaque.
#pragma once

#include <cstdint>

#include "graphics/ImageData.h"
#include "plugins/contracts/RenderRecords.h"

namespace Vantor::Plugin {

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

class RenderTexture : public X2dTexture {
public:
    explicit RenderTexture(ImageFormat format) : format_(format) {}
    ~RenderTexture() override = default;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int GetWidth() const override { return master_.Width(); }
    int GetHeight() const override { return master_.Height(); }
    ImageFormat GetFormat() const override { return format_; }

    // A transparent picture of the size.
    bool Allocate(int width, int height);
    // Replaces the picture with the image, converted; keyOn makes the key's pixels transparent.
    bool Assign(const ImageData& image, bool keyOn, std::uint32_t key);
    // Copies the image into the top-left corner (clipped to the texture).
    bool CopyIn(const ImageData& image);

    const ImageData& Master() const { return master_; }
    // True when every pixel is fully opaque (the plain copy path of the software renderer).
    bool IsOpaque() const { return opaque_; }
    const std::uint32_t* Row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(master_.Row(y));
    }

protected:
    // Called after the master changed, so device copies can follow.
    virtual void OnMasterChanged() {}

private:
    void Finish();

    ImageData master_;
    ImageFormat format_;
    bool opaque_ = false;
};

// The ARGB value of every pixel of an image, whatever its format; false for formats that
// cannot be read.
bool ToArgbPixels(const ImageData& image, std::uint32_t* out, int outPitchPixels, int width,
                  int height);

}  // namespace Vantor::Plugin
