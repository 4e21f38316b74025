// The framework's asset steps: loading the asset project into the process-wide asset loader,
// and building and releasing the framework's asset records (which publish and withdraw the
// "AssetLoader" service).
#include "app/Framework.h"

#include "assets/XAssetLoader.h"

namespace Tamb::Gamebase {

bool Framework::LoadAssetProject(const std::string& path) {
    return Vantor::Asset::XAssetLoader::Instance().LoadProject(path);
}

bool Framework::BuildAssets() {
    assetsBuilt_ = true;
    return assets_.BuildAssets(assetProjectFile_, database_);
}

void Framework::ReleaseAssets() {
    if (!assetsBuilt_) {
        return;
    }
    assetsBuilt_ = false;
    assets_.ReleaseAssets();
}

}  // namespace Tamb::Gamebase
