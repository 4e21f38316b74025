// Tamb::Gamebase::Framework: the part of the application object that owns what every game
// needs besides its window and main loop: the plug-in components (sound, music, input) and
// their libraries, the global registry (the framework is the LocalRegistry published as
// "GlobalRegistry"), the settings map and volumes, the database, the debug service ("Logger")
// and the subclass manager ("SubclassManager").
//
// It produces framework events (tXFrameEvent) for its listeners and, as the render frame,
// holds the main window handle. Plug-in objects belong to their libraries: the framework calls
// their release operation, withdraws their service and frees the library, and never deletes
// them. CXFrameApp2d (XFrameApp2d.h) builds the window and the main loop on top.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/DebugService.h"
#include "app/PlayerSettings.h"
#include "assets/AssetRecords.h"
#include "core/EventProducer.h"
#include "core/EventRecords.h"
#include "foundation/database/Database.h"
#include "foundation/registry/LocalRegistry.h"
#include "foundation/win/SubclassManager.h"
#include "platform/Module.h"
#include "platform/Types.h"
#include "plugins/contracts/PluginAbi.h"

namespace Tamb::IO {
class IIOStream;
}
namespace Vantor {
class XInput;
class XMusic;
class XSound;
}  // namespace Vantor

namespace Tamb::Gamebase {

// A producer of window frame events that holds the main window handle.
class IRenderFrame : public EventProducer<tRenderFrameEvent> {
public:
    Platform::HWND GetWindow() const { return window_; }

protected:
    Platform::HWND window_ = nullptr;
};

class Framework : public EventProducer<tXFrameEvent>, public IRenderFrame, public LocalRegistry {
public:
    static constexpr std::uint16_t kSettingsChunkId = 0xF100;
    static constexpr int kDefaultFxVolume = 100;
    static constexpr int kDefaultMusicVolume = 80;

    Framework();
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The settings chunk: the settings map and the two volumes. Loading resets the map and
    // the volumes first and does not call the components.
    virtual bool SaveSettings(IO::IIOStream& stream);
    virtual bool LoadSettings(IO::IIOStream& stream);
    virtual bool LoadRenderer(const std::string& fileName) = 0;
    // Reads "Sound", "Music" and "Input" from "vantor.cfg" and loads them; no fallbacks.
    virtual void LoadPlugins();
    // Sound, music and input, each only when present.
    virtual void UnloadPlugins();

    // Each loader first removes and releases the component of its kind. An empty name installs
    // the silent component (sound, music). The result is the loaded component or none.
    Vantor::XSound* LoadSound(const std::string& fileName);
    Vantor::XMusic* LoadMusic(const std::string& fileName);
    Vantor::XInput* LoadInput(const std::string& fileName);

    // The current components; the sound and music may be the silent ones.
    Vantor::XSound* GetSound() const { return sound_; }
    Vantor::XMusic* GetMusic() const { return music_; }
    Vantor::XInput* GetInput() const { return input_; }

    // Where plug-in libraries are looked up; empty (the default) means beside the executable.
    void SetPluginFolder(const std::string& folder) { pluginFolder_ = folder; }
    const std::string& PluginFolder() const { return pluginFolder_; }
    // The configuration file LoadPlugins reads; by default "vantor.cfg" in the data folder.
    void SetConfigFile(const std::string& path) { configFile_ = path; }
    std::string ConfigFile() const;
    // The input library LoadPlugins loads by default; empty means "ctlmain.dll".
    void SetInputLibrary(const std::string& fileName) { inputName_ = fileName; }

    // Stores the asset project name, creates the per-user data folder when a folder name is
    // given, and loads the asset project from the data folder.
    bool SetDataFolder(const std::string& projectFile, const std::string& folderName);
    const std::string& AssetProjectFile() const { return assetProjectFile_; }
    // Why the asset project could not be loaded (naming the file); empty after a good load.
    const std::string& AssetProjectFault() const { return assetProjectFault_; }
    // A file in the application data folder named by SetDataFolder (per user or all users).
    static std::string DataPath(const std::string& fileName, bool allUsers = false);

    std::map<std::int32_t, std::int32_t>& Settings() { return settings_; }
    // What the player changed (volumes, window, renderer, language, best score); read after
    // "vantor.cfg" when the plug-ins load, written when a value changes.
    PlayerSettings& GetPlayerSettings() { return playerSettings_; }
    const PlayerSettings& GetPlayerSettings() const { return playerSettings_; }
    int FxVolume() const { return fxVolume_; }
    int MusicVolume() const { return musicVolume_; }
    Database::Database& GetDatabase() { return database_; }
    DebugService& GetLogger() { return logger_; }
    CSubclassManager& GetSubclassManager() { return subclassManager_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // Asset lookups (the records built at window creation and the plug-ins' values). Missing
    // assets are reported and give empty results.
    std::string ParameterList(const std::string& listName, const std::string& key) const {
        return assets_.ParameterList(listName, key);
    }
    std::string ValueList(const std::string& tableName, int index) const {
        return assets_.ValueList(tableName, index);
    }
    int ValueListInt(const std::string& tableName, int index) const {
        return assets_.ValueListInt(tableName, index);
    }
    int ValueTableCount(const std::string& tableName) const {
        return assets_.ValueTableCount(tableName);
    }
    Vantor::ImageSection Section(const std::string& name) const { return assets_.Section(name); }
    Vantor::Asset::XAnimation Animation(const std::string& name) const {
        return assets_.Animation(name);
    }
    Vantor::Asset::XAnimationPos AnimationPos(const std::string& name) const {
        return assets_.AnimationPos(name);
    }
    Vantor::ImageSection SectionAt(const Vantor::Asset::XAnimationPos& position) const {
        return assets_.SectionAt(position);
    }
    Vantor::X2dTexture* ImageAsset(const std::string& name) const {
        return assets_.ImageAsset(name);
    }
    Interface::IFont* Font(const std::string& name) const { return assets_.Font(name); }
    Vantor::XSoundSample* Sound(const std::string& name) const { return assets_.Sound(name); }
    Vantor::Asset::XSpline Spline(const std::string& name) const { return assets_.Spline(name); }

    // Why the last plug-in library failed, as "file: reason" with the library's real file
    // name (gfxmain.so); empty before any failure.
    const std::string& LastPluginFault() const { return lastPluginFault_; }
    // The file a plug-in name loads ("gfxmain.dll" gives "gfxmain.so").
    std::string PluginFileName(const std::string& fileName) const;

    // Sends a framework event at once to every listener.
    bool SendFrameworkEvent(std::int32_t kind, std::int32_t param1 = 0, std::int32_t param2 = 0,
                            const std::string& text = {});

protected:
    // Loads a plug-in library by name, checks its ABI record and asks it for its component.
    // On any failure the reason goes to the debug output and the result is null (the library
    // is not kept). On success `module` holds the library.
    void* LoadPluginLibrary(const std::string& fileName, Vantor::PluginKind kind,
                            Platform::ModulePtr* module);
    // The asset project, the framework's asset records and the "AssetLoader" service.
    bool LoadAssetProject(const std::string& path);
    bool BuildAssets();
    void ReleaseAssets();

    void NotePluginFault(const std::string& fileName, const std::string& reason);
    void UnloadSound();
    void UnloadMusic();
    void UnloadInput();

    // The registry's change callback: applies "FX.Volume" and "Music.Volume".
    void OnRegistryChange(int kind, const std::string& key);

    std::map<std::int32_t, std::int32_t> settings_;
    Platform::ModulePtr soundLibrary_;
    Platform::ModulePtr inputLibrary_;
    Platform::ModulePtr musicLibrary_;
    std::string soundName_;  // configured library names
    std::string musicName_;
    std::string inputName_;
    Vantor::XSound* sound_ = nullptr;
    Vantor::XMusic* music_ = nullptr;
    Vantor::XInput* input_ = nullptr;
    std::vector<std::string> arguments_;
    std::string assetProjectFile_;
    int musicVolume_ = kDefaultMusicVolume;
    int fxVolume_ = kDefaultFxVolume;
    Database::Database database_;
    DebugService logger_;
    CSubclassManager subclassManager_;
    std::string pluginFolder_;
    std::string configFile_;
    AssetRecords assets_;
    bool assetsBuilt_ = false;
    std::string lastPluginFault_;
    std::string assetProjectFault_;
    PlayerSettings playerSettings_;
};

}  // namespace Tamb::Gamebase
