// Fuzzes the asset project reader and the record building on top of it: the bytes go to a
// temporary project file, which is loaded, built into records, looked up and released.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "assets/AssetRecords.h"
#include "assets/AssetTypes.h"
#include "assets/XAssetLoader.h"
#include "foundation/database/Database.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzSupport::WriteScratchFile("project.xml", data, size);
    Vantor::Asset::XAssetLoader loader;
    const bool loaded = loader.LoadProject(path);
    std::remove(path.c_str());
    if (!loaded) {
        return 0;
    }
    for (int type = 0; type <= 14; ++type) {
        for (int i = -1; i <= loader.AssetCount(type); ++i) {
            (void)loader.AssetAttribute(type, i, "Name");
            (void)loader.AssetElement(type, i);
        }
    }
    Tamb::Gamebase::AssetRecords records(&loader);
    Tamb::Database::Database database;
    // No Textbase asset may name a file outside the fuzzer's control: skip those.
    if (loader.AssetCount(Vantor::Asset::kAssetTextbase) == 0) {
        records.BuildAssets(path, database);
        (void)records.ValueTableCount("a");
        (void)records.Spline("a");
        (void)records.SectionAt(records.AnimationPos("a"));
        records.ReleaseAssets();
    }
    loader.ReleaseAll();
    return 0;
}
