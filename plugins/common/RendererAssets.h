// The renderer's part of the asset project: Image, ImageSection and Font assets, built when the
// renderer initialises and stored as asset values; released (values back to 0) with the
// renderer, so a renderer switch builds them again with the new renderer's textures.
#pragma once

#include "core/Service.h"

namespace Vantor::Plugin {

class RendererBase;

class RendererAssets {
public:
    RendererAssets() = default;
    ~RendererAssets();
    RendererAssets(const RendererAssets&) = delete;
    RendererAssets& operator=(const RendererAssets&) = delete;

    // Builds every asset the loader holds; missing files leave empty values and a message.
    void Build(Tamb::IEnvironment* environment, RendererBase& renderer);
    // Sets the values back to 0 and frees the records (textures and fonts stay the
    // renderer's until it releases them).
    void Release();
};

}  // namespace Vantor::Plugin
