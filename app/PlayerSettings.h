// PlayerSettings: everything a player changes and expects back on the next start (volumes,
// window size and full screen, renderer, language, best score), kept in one place: the
// registry stand-in's current-user tree under "Software\<application>", i.e. a file in the
// user's XDG configuration folder.
//
// Rules: Load reads what is stored; a value that is missing keeps its default, one that is
// damaged (wrong type, out of range) or a damaged file gives the defaults and one debug
// warning, and nothing is written back then. Each setter writes at once when the value
// changes (and only then), so a damaged file stays as it is until the next change, which
// replaces the damaged key with the values in use. Setters return false when the value is out
// of range or could not be stored.
//
// The application object owns one (CXFrameApp2d::GetPlayerSettings); it reads it after
// "vantor.cfg" at start. Options screens and the game use the same object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tamb::Gamebase {

class PlayerSettings {
public:
    static constexpr int kMinWindowWidth = 160;
    static constexpr int kMinWindowHeight = 120;
    static constexpr int kMaxWindowSize = 16384;

    // application: the folder name below "Software" (for example "Skyrend").
    explicit PlayerSettings(std::string application = "Vantor");

    // Reads the stored values; true when nothing stored was damaged.
    bool Load();
    // The registry key the values live in, and the file that holds it.
    std::string Key() const { return "Software\\" + application_; }
    std::string File() const;

    // 0 to 100.
    int FxVolume() const { return fxVolume_; }
    int MusicVolume() const { return musicVolume_; }
    bool SetFxVolume(int volume);
    bool SetMusicVolume(int volume);

    // The window's client size in window mode; none until the player has sized it.
    std::optional<std::pair<int, int>> WindowSize() const { return windowSize_; }
    bool SetWindowSize(int width, int height);
    // Full screen (true) or window (false); none until chosen, so "vantor.cfg" decides.
    std::optional<bool> FullScreen() const { return fullScreen_; }
    bool SetFullScreen(bool on);

    // "accelerated", "basic" or empty (the default order).
    const std::string& Renderer() const { return renderer_; }
    bool SetRenderer(const std::string& renderer);
    // A language code such as "en" or "de"; empty for the default.
    const std::string& Language() const { return language_; }
    bool SetLanguage(const std::string& language);

    // The best score so far; OfferScore keeps the higher one and says whether it was higher.
    std::int32_t BestScore() const { return bestScore_; }
    bool OfferScore(std::int32_t score);

private:
    bool Repair();
    bool SetVolume(int& field, const char* name, int volume);
    bool WriteNumber(const char* name, std::uint32_t value);
    bool WriteText(const char* name, const std::string& value);

    std::string application_;
    int fxVolume_ = 100;
    int musicVolume_ = 80;
    std::optional<std::pair<int, int>> windowSize_;
    std::optional<bool> fullScreen_;
    std::string renderer_;
    std::string language_;
    std::int32_t bestScore_ = 0;
    bool damaged_ = false;
};

}  // namespace Tamb::Gamebase
