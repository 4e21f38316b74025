/*
 * Cuts the ship's rectangle out of the sprite sheet and makes it the window's icon. The rectangle
 * comes from the app's "Player.Ship" section, so the app needs its sections and its window before
 * the call.
 */
#include "game/ShipIcon.h"

#include "core/AppPath.h"
#include "foundation/win/Icons.h"
#include "game/Brimwell.h"
#include "graphics/formats/ImageFormatManager.h"

namespace Skyrend {
namespace {

// The sheet and colour key of the "Sprites" image in Skyrend.assetproject.
constexpr const char* kSpriteSheet = "gfx/sprites.tga";
constexpr std::uint32_t kColourKey = 0xFF00FF;

}  // namespace

bool SetShipIcon(CBrimwell& app) {
    const Vantor::ImageSection ship = app.Section("Player.Ship");
    std::unique_ptr<Tamb::Graphic::ImageData> sheet =
        Tamb::Graphic::ImageFormatManager::Instance().LoadImage(AppPath("%s", kSpriteSheet));
    // The null test must come first, as the others read the sheet. A rectangle ending exactly at
    // the sheet's edge still fits.
    if (sheet == nullptr || ship.width <= 0 || ship.height <= 0 ||
        ship.x + ship.width > sheet->Width() || ship.y + ship.height > sheet->Height()) {
        return false;
    }
    Tamb::CWinUtils::IconImage bitmap{ship.width, ship.height, {}};
    for (int y = 0; y < ship.height; ++y) {
        for (int x = 0; x < ship.width; ++x) {
            // Pixels are appended row by row from the top, with alpha forced to full: 0x00FF00FF
            // becomes 0xFFFF00FF.
            bitmap.pixels.push_back(sheet->GetPixel(ship.x + x, ship.y + y) | 0xFF000000u);
        }
    }
    return Tamb::CWinUtils::SetWindowIcon(app.GetWindow(),
                                          Tamb::CWinUtils::MakeIconFromBitmap(bitmap, kColourKey));
}

}  // namespace Skyrend
