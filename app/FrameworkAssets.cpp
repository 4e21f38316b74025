// The framework's asset steps: loading the asset project into the process-wide asset loader,
// and building and releasing the framework's asset records (which publish and withdraw the
// "AssetLoader" service).
#include "app/Framework.h"

#include <algorithm>

#include "assets/XAssetLoader.h"
#include "core/DebugOutput.h"
#include "platform/File.h"

namespace Tamb::Gamebase {
namespace {

// The line of the file where the parser's complaint points: the parser quotes the text it
// stopped at, so the first line holding that quote is taken (0 when nothing matches).
int LineOfComplaint(const std::string& path, const std::string& message) {
    std::string text;
    if (!Platform::ReadWholeFile(path, &text)) {
        return 0;
    }
    std::string quoted;
    const std::size_t open = message.find('(');
    const std::size_t close = message.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open + 1) {
        quoted = message.substr(open + 1, close - open - 1);
        const std::size_t relation = quoted.find(" != ");
        if (relation != std::string::npos) {
            quoted = quoted.substr(relation + 4);
        }
    } else if (const std::size_t space = message.rfind(' '); space != std::string::npos) {
        quoted = message.substr(space + 1);
    }
    if (quoted.size() < 2) {
        return 0;
    }
    const std::size_t at = text.find(quoted);
    if (at == std::string::npos) {
        return 0;
    }
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

}  // namespace

bool Framework::LoadAssetProject(const std::string& path) {
    assetProjectFault_.clear();
    if (!Platform::FileExists(path)) {
        assetProjectFault_ = "asset project " + path + " is missing";
        DebugError("%s", assetProjectFault_.c_str());
        return false;
    }
    Debug::CaptureScope capture;
    if (Vantor::Asset::XAssetLoader::Instance().LoadProject(path)) {
        return true;
    }
    std::string reason = capture.Last();
    if (reason.empty()) {
        reason = "it holds no AssetProject element";
    } else if (const int line = LineOfComplaint(path, reason); line > 0) {
        reason = "line " + std::to_string(line) + ": " + reason;
    }
    assetProjectFault_ = "asset project " + path + " cannot be read: " + reason;
    DebugError("%s", assetProjectFault_.c_str());
    return false;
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
