#include "plugins/common/RendererAssets.h"

namespace Vantor::Plugin {

RendererAssets::~RendererAssets() {
    Release();
}

void RendererAssets::Build(Tamb::IEnvironment* /*environment*/, RendererBase& /*renderer*/) {}

void RendererAssets::Release() {}

}  // namespace Vantor::Plugin
