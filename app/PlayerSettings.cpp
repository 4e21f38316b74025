/*
 * Keeps the player's choices in memory and mirrors them to a registry key held in a file. Load
 * resets the object, checks each stored value and takes the set over only if all of it passes. A
 * setter checks its argument, changes the field and hands the value to WriteNumber or WriteText.
 * Both writers look at damaged_, which a failed Load sets, and turn to Repair while it is true;
 * Repair rewrites the key from the fields. A field must therefore hold its new value before the
 * write starts.
 */
#include "app/PlayerSettings.h"

#include "core/DebugOutput.h"
#include "platform/File.h"
#include "platform/Registry.h"

namespace Tamb::Gamebase {
namespace {

using Platform::HKEY_CURRENT_USER;

constexpr const char* kFxVolume = "FX.Volume";
constexpr const char* kMusicVolume = "Music.Volume";
constexpr const char* kWindowWidth = "Window.Width";
constexpr const char* kWindowHeight = "Window.Height";
constexpr const char* kFullScreen = "Window.FullScreen";
constexpr const char* kRenderer = "Renderer";
constexpr const char* kLanguage = "Language";
constexpr const char* kBestScore = "BestScore";
constexpr const char* kFileHeader = "VantorRegistry 1";

// Load and SetRenderer share this test, so a value the setter accepts also passes when it is read
// back.
bool IsRendererChoice(const std::string& text) {
    return text.empty() || text == "accelerated" || text == "basic";
}

// Checks the form only, not whether such a language exists: up to 16 ASCII letters, '-' or '_'.
// "pt-BR" passes, "en.1" fails at the dot, and empty text passes because the loop never runs.
bool IsLanguageCode(const std::string& text) {
    if (text.size() > 16) {
        return false;
    }
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) {
            return false;
        }
    }
    return true;
}

}  // namespace

PlayerSettings::PlayerSettings(std::string application) : application_(std::move(application)) {}

std::string PlayerSettings::File() const {
    return Platform::RegistryFilePath(HKEY_CURRENT_USER);
}

// Assigning a fresh object first drops the values of an earlier load and clears damaged_, so Load
// can be called again.
bool PlayerSettings::Load() {
    *this = PlayerSettings(application_);
    const std::string file = File();
    std::string text;
    // A file that cannot be read does not count as damage: the header test is skipped and the load
    // goes on. Searching backwards from position 0 can match only at the very start of the text.
    if (Platform::ReadWholeFile(file, &text) && text.rfind(kFileHeader, 0) != 0) {
        DebugWarning("player settings %s are damaged (no registry header); using the defaults",
                     file.c_str());
        damaged_ = true;
        return false;
    }
    bool intact = true;
    const std::string key = Key();
    // A stored value of the wrong type or range: the defaults, one warning, nothing written.
    auto number = [&](const char* name, std::int64_t low,
                      std::int64_t high) -> std::optional<std::int64_t> {
        // The untyped lookup tells a missing value, which is fine, from one that is there but for
        // which the typed lookup below gives no number, which is damage.
        const std::optional<Platform::RegValue> raw =
            Platform::RegGetValue(HKEY_CURRENT_USER, key, name);
        if (!raw) {
            return std::nullopt;
        }
        const std::optional<std::uint32_t> value =
            Platform::RegGetDword(HKEY_CURRENT_USER, key, name);
        // Taking the 32 bits as signed turns a stored 0xFFFFFFFF into -1, which is below every
        // lower bound used here.
        const auto signedValue =
            value ? static_cast<std::int64_t>(static_cast<std::int32_t>(*value)) : std::int64_t{0};
        if (!value || signedValue < low || signedValue > high) {
            intact = false;
            return std::nullopt;
        }
        return signedValue;
    };
    auto textValue = [&](const char* name, bool (*valid)(const std::string&)) -> std::string {
        if (!Platform::RegGetValue(HKEY_CURRENT_USER, key, name)) {
            return {};
        }
        const std::optional<std::string> value =
            Platform::RegGetString(HKEY_CURRENT_USER, key, name);
        if (!value || !valid(*value)) {
            intact = false;
            return {};
        }
        return *value;
    };
    // All values are read before any field changes, so one bad value leaves the defaults
    // everywhere. A stored effects volume of 50 beside a width of 20 (minimum 160) ends as volume
    // 100, not 50.
    const auto fx = number(kFxVolume, 0, 100);
    const auto music = number(kMusicVolume, 0, 100);
    const auto width = number(kWindowWidth, kMinWindowWidth, kMaxWindowSize);
    const auto height = number(kWindowHeight, kMinWindowHeight, kMaxWindowSize);
    const auto full = number(kFullScreen, 0, 1);
    const auto best = number(kBestScore, 0, INT32_MAX);
    const std::string renderer = textValue(kRenderer, &IsRendererChoice);
    const std::string language = textValue(kLanguage, &IsLanguageCode);
    if (!intact) {
        DebugWarning("player settings %s are damaged (key %s); using the defaults", file.c_str(),
                     key.c_str());
        damaged_ = true;
        return false;
    }
    fxVolume_ = fx ? static_cast<int>(*fx) : fxVolume_;
    musicVolume_ = music ? static_cast<int>(*music) : musicVolume_;
    // The size counts only as a pair; a width without a height is ignored and is not treated as
    // damage.
    if (width && height) {
        windowSize_ = std::make_pair(static_cast<int>(*width), static_cast<int>(*height));
    }
    if (full) {
        fullScreen_ = *full != 0;
    }
    bestScore_ = best ? static_cast<std::int32_t>(*best) : 0;
    renderer_ = renderer;
    language_ = language;
    return true;
}

// damaged_ has to be cleared before the first write, because the writers call Repair while it is
// set and would recurse without end.
bool PlayerSettings::Repair() {
    // The first change after a damaged load replaces the whole key with what is in use.
    damaged_ = false;
    Platform::RegDeleteKey(HKEY_CURRENT_USER, Key());
    bool stored = WriteNumber(kFxVolume, static_cast<std::uint32_t>(fxVolume_)) &&
                  WriteNumber(kMusicVolume, static_cast<std::uint32_t>(musicVolume_)) &&
                  WriteText(kRenderer, renderer_) && WriteText(kLanguage, language_) &&
                  WriteNumber(kBestScore, static_cast<std::uint32_t>(bestScore_));
    // Choices the player never made are left out, so the next Load still finds them unset.
    if (windowSize_) {
        stored = stored &&
                 WriteNumber(kWindowWidth, static_cast<std::uint32_t>(windowSize_->first)) &&
                 WriteNumber(kWindowHeight, static_cast<std::uint32_t>(windowSize_->second));
    }
    if (fullScreen_) {
        stored = stored && WriteNumber(kFullScreen, *fullScreen_ ? 1 : 0);
    }
    return stored;
}

// After a damaged load, name and value are not used here: Repair stores the fields, among them the
// one the caller has just changed.
bool PlayerSettings::WriteNumber(const char* name, std::uint32_t value) {
    if (damaged_) {
        return Repair();
    }
    // The key may not exist at this point, for example right after Repair deleted it, so it is
    // created before the value is set.
    if (Platform::RegCreateKey(HKEY_CURRENT_USER, Key()) &&
        Platform::RegSetDword(HKEY_CURRENT_USER, Key(), name, value)) {
        return true;
    }
    DebugWarning("player settings: cannot store %s in %s", name, File().c_str());
    return false;
}

bool PlayerSettings::WriteText(const char* name, const std::string& value) {
    if (damaged_) {
        return Repair();
    }
    if (Platform::RegCreateKey(HKEY_CURRENT_USER, Key()) &&
        Platform::RegSetString(HKEY_CURRENT_USER, Key(), name, value)) {
        return true;
    }
    DebugWarning("player settings: cannot store %s in %s", name, File().c_str());
    return false;
}

// field and name must belong to the same setting, since the range check and the write treat them
// as one.
bool PlayerSettings::SetVolume(int& field, const char* name, int volume) {
    if (volume < 0 || volume > 100) {
        return false;
    }
    if (volume == field) {
        return true;
    }
    field = volume;
    return WriteNumber(name, static_cast<std::uint32_t>(volume));
}

bool PlayerSettings::SetFxVolume(int volume) {
    return SetVolume(fxVolume_, kFxVolume, volume);
}

bool PlayerSettings::SetMusicVolume(int volume) {
    return SetVolume(musicVolume_, kMusicVolume, volume);
}

bool PlayerSettings::SetWindowSize(int width, int height) {
    if (width < kMinWindowWidth || height < kMinWindowHeight || width > kMaxWindowSize ||
        height > kMaxWindowSize) {
        return false;
    }
    if (windowSize_ && windowSize_->first == width && windowSize_->second == height) {
        return true;
    }
    windowSize_ = std::make_pair(width, height);
    // After a damaged load the first write runs Repair, which stores both sizes; the second then
    // finds damaged_ cleared and simply writes the height again.
    return WriteNumber(kWindowWidth, static_cast<std::uint32_t>(width)) &&
           WriteNumber(kWindowHeight, static_cast<std::uint32_t>(height));
}

bool PlayerSettings::SetFullScreen(bool on) {
    // An empty optional equals neither true nor false, so the player's first choice is stored even
    // when it is false.
    if (fullScreen_ == on) {
        return true;
    }
    fullScreen_ = on;
    return WriteNumber(kFullScreen, on ? 1 : 0);
}

bool PlayerSettings::SetRenderer(const std::string& renderer) {
    if (!IsRendererChoice(renderer)) {
        return false;
    }
    if (renderer == renderer_) {
        return true;
    }
    renderer_ = renderer;
    return WriteText(kRenderer, renderer);
}

bool PlayerSettings::SetLanguage(const std::string& language) {
    if (!IsLanguageCode(language)) {
        return false;
    }
    if (language == language_) {
        return true;
    }
    language_ = language;
    return WriteText(kLanguage, language);
}

// Only a strictly higher score counts: 500 against a best of 500 returns false. The best score
// never drops below 0, so negative scores are refused too. The result speaks of the record, not of
// storage; a failed write shows only as a debug warning.
bool PlayerSettings::OfferScore(std::int32_t score) {
    if (score <= bestScore_) {
        return false;
    }
    bestScore_ = score;
    WriteNumber(kBestScore, static_cast<std::uint32_t>(score));
    return true;
}

}  // namespace Tamb::Gamebase
