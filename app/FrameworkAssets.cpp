// The framework's asset steps: loading the asset project, building and releasing the asset
// records, and publishing the asset loader.
#include "app/Framework.h"

namespace Tamb::Gamebase {

bool Framework::LoadAssetProject(const std::string& /*path*/) {
    return false;
}

bool Framework::BuildAssets() {
    return true;
}

void Framework::ReleaseAssets() {}

}  // namespace Tamb::Gamebase
