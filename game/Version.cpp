/*
 * Fetches the version numbers first and gives up without them. The product and engine names are
 * optional: an empty one is replaced by a fixed text and the function still succeeds.
 */
#include "game/Version.h"

#include <cstdio>
#include <string>

#include "foundation/win/WinUtils.h"

namespace Skyrend {

bool PrintVersion() {
    namespace WinUtils = Tamb::CWinUtils;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    if (!WinUtils::GetModuleVersion(nullptr, "#1", &a, &b, &c, &d)) {
        std::fputs("Skyrend: no version information compiled in\n", stderr);
        return false;
    }
    const std::string product = WinUtils::GetModuleVersionString(nullptr, "ProductName");
    const std::string engine = WinUtils::GetModuleVersionString(nullptr, "EngineVersion");
    std::printf("%s %d.%d.%d.%d\n", product.empty() ? "Skyrend" : product.c_str(), a, b, c, d);
    std::printf("Vantor engine %s\n", engine.empty() ? "(unknown)" : engine.c_str());
    return true;
}

}  // namespace Skyrend
