// The renderer's part of the asset project: Image, ImageSection and Font assets, built when the
// renderer initialises and parked as asset values; released with the renderer (values back to
// 0), so a renderer switch builds them again with the new renderer's textures and fonts.
//
// Assets that cannot be built leave their value at 0 and one message; a section whose image is
// missing still gets a value, an empty section, so lookups stay quiet and draw nothing.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/Service.h"

namespace Vantor::Plugin {

class RendererBase;

class RendererAssets {
public:
    RendererAssets() = default;
    ~RendererAssets();
    RendererAssets(const RendererAssets&) = delete;
    RendererAssets& operator=(const RendererAssets&) = delete;

    void Build(Tamb::IEnvironment* environment, RendererBase& renderer);
    // Sets the values back to 0 and frees the records (textures and fonts stay the
    // renderer's until it releases them).
    void Release();

private:
    struct Parked {
        int type;
        int index;
        std::intptr_t value;
    };
    template <class Value>
    void Park(int type, int index, std::unique_ptr<Value> value);

    Tamb::IEnvironment* environment_ = nullptr;
    std::vector<Parked> parked_;
    std::vector<std::shared_ptr<void>> values_;
};

}  // namespace Vantor::Plugin
