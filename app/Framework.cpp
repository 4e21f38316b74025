// The framework's plug-in loaders, settings chunk, volumes and data folder (see Framework.h).
#include "app/Framework.h"

#include "app/Configuration.h"
#include "core/AppPath.h"
#include "core/DebugOutput.h"
#include "core/Environment.h"
#include "foundation/io/FileChunk.h"
#include "foundation/io/MemoryStream.h"
#include "foundation/text/StringUtils.h"
#include "platform/File.h"
#include "platform/MessageQueue.h"
#include "platform/ShellFolders.h"
#include "plugins/contracts/X2dRenderer.h"
#include "plugins/contracts/XInput.h"
#include "plugins/contracts/XNullSound.h"

namespace Tamb::Gamebase {
namespace {

// Runs plug-in components through one common path: a public loader unloads the current component,
// lets LoadPluginLibrary open and check the library, starts the component with Init and keeps the
// pointer together with the library handle. LoadPlugins feeds these loaders with names from the
// configuration file. Volume changes arrive from the registry through OnRegistryChange and go to
// the members, the player settings and the current component; SaveSettings and LoadSettings carry
// the same volumes and the settings map in a chunk. SetDataFolder stores a process-wide folder
// name that DataPath later reads.
Service::Environment& Env() {
    return Service::GlobalEnvironment();
}

// The per-user data folder name given to SetDataFolder, shared by the whole process.
std::string& DataFolderName() {
    // A function-local static rather than a member, because DataPath is a static method and has no
    // Framework object to ask.
    static std::string name;
    return name;
}

// Plug-in names come from the configuration file and the console: they name a library
// beside the executable (or in the plug-in folder), never a path of their own.
bool IsBareLibraryName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

}  // namespace

Framework::Framework() {
    // The registry is a base of this object, so the framework listens to its own changes. The
    // destructor has to build the same binding of method and object to take the handler out again.
    AddChangeHandler(RegistryChangeHandler::Bind<&Framework::OnRegistryChange>(this));
}

Framework::~Framework() {
    // The handler goes first, so a registry change made while the components shut down no longer
    // reaches OnRegistryChange.
    RemoveChangeHandler(RegistryChangeHandler::Bind<&Framework::OnRegistryChange>(this));
    // Inside a destructor a virtual call stops at this class anyway; the qualified name makes that
    // plain. An override in a derived class does not run from here.
    Framework::UnloadPlugins();
}

bool Framework::SendFrameworkEvent(std::int32_t kind, std::int32_t param1, std::int32_t param2,
                                   const std::string& text) {
    tXFrameEvent event;
    event.kind = kind;
    event.param1 = param1;
    event.param2 = param2;
    event.text = text;
    // The base is named because the class has two event producers, this one and the one inside
    // IRenderFrame; a plain SendEvent would be ambiguous.
    return EventProducer<tXFrameEvent>::SendEvent(event);
}

std::string Framework::PluginFileName(const std::string& fileName) const {
    const std::string path =
        Platform::ModuleFilePath(pluginFolder_.empty() ? fileName : pluginFolder_ + "/" + fileName);
    // Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole text is returned.
    return path.substr(path.rfind('/') + 1);
}

void Framework::NotePluginFault(const std::string& fileName, const std::string& reason) {
    // The loader's reason starts with the full path; the file's name leads, the path follows.
    const std::string path =
        Platform::ModuleFilePath(pluginFolder_.empty() ? fileName : pluginFolder_ + "/" + fileName);
    // Searching backwards from position 0 is a prefix test. With the path /g/sfx.so, the reason
    // "/g/sfx.so: missing" becomes "sfx.so: missing (/g/sfx.so)"; the 2 skips the colon and the
    // space. Other reasons are kept whole behind the file name.
    if (reason.rfind(path + ": ", 0) == 0) {
        lastPluginFault_ =
            PluginFileName(fileName) + ": " + reason.substr(path.size() + 2) + " (" + path + ")";
    } else {
        lastPluginFault_ = PluginFileName(fileName) + ": " + reason;
    }
}

void* Framework::LoadPluginLibrary(const std::string& fileName, Vantor::PluginKind kind,
                                   Platform::ModulePtr* module) {
    // Cleared first, so that after any failure the caller holds no library from an earlier load.
    module->reset();
    if (!IsBareLibraryName(fileName)) {
        lastPluginFault_ = fileName + ": not a library file name";
        DebugPrint("Framework: plug-in name %s is not a library file name", fileName.c_str());
        return nullptr;
    }
    // The name check covers fileName alone; the plug-in folder is put in front afterwards and may
    // contain separators.
    const std::string path = pluginFolder_.empty() ? fileName : pluginFolder_ + "/" + fileName;
    const std::string shown = PluginFileName(fileName);
    // This local handle owns the library until the last check has passed, so each early return
    // below also frees it.
    Platform::ModulePtr library(Platform::LoadLibrary(path));
    if (!library) {
        NotePluginFault(fileName, Platform::ModuleError());
        DebugPrint("Framework: cannot load %s: %s", shown.c_str(), Platform::ModuleError().c_str());
        return nullptr;
    }
    const auto abiEntry = reinterpret_cast<Vantor::PluginAbiFunction>(
        Platform::GetProcAddress(library.get(), Vantor::kAbiEntryName));
    const Vantor::PluginAbi* abi = abiEntry != nullptr ? abiEntry() : nullptr;
    // The ABI record is checked before the component is requested, so a library of the wrong kind
    // or build is turned away without running its GetInterface. A library lacking the ABI entry
    // arrives here with a null record.
    if (!Vantor::IsUsable(Vantor::CheckPluginAbi(abi, kind))) {
        NotePluginFault(fileName,
                        "does not fit this engine (" + Vantor::DescribeAbiCheck(abi, kind) + ")");
        DebugPrint("Framework: %s does not fit this engine (%s)", shown.c_str(),
                   Vantor::DescribeAbiCheck(abi, kind).c_str());
        return nullptr;
    }
    const auto getInterface = reinterpret_cast<Vantor::GetInterfaceFunction>(
        Platform::GetProcAddress(library.get(), Vantor::kInterfaceEntryName));
    if (getInterface == nullptr) {
        NotePluginFault(fileName, "has no GetInterface");
        DebugPrint("Framework: %s has no GetInterface: %s", shown.c_str(),
                   Platform::ModuleError().c_str());
        return nullptr;
    }
    // The result is an untyped pointer. The kind checked above is what entitles the caller to cast
    // it to XSound, XMusic or XInput.
    void* component = getInterface();
    if (component == nullptr) {
        NotePluginFault(fileName, "GetInterface gave no object");
        DebugPrint("Framework: GetInterface of %s gave no object", shown.c_str());
        return nullptr;
    }
    *module = std::move(library);
    return component;
}

void Framework::UnloadSound() {
    if (sound_ == nullptr) {
        return;
    }
    // The service is withdrawn before the release, so nobody can look up a component that is
    // already shutting down.
    Env().RemoveService("Sound");
    sound_->Release();
    sound_ = nullptr;
    // The library goes last: the code of Release lives in it, and freeing it earlier would leave
    // the call without code to run. With the silent component this handle is empty and the reset
    // does nothing.
    soundLibrary_.reset();
}

void Framework::UnloadMusic() {
    if (music_ == nullptr) {
        return;
    }
    music_->Release();
    Env().RemoveService("Music");
    music_ = nullptr;
    musicLibrary_.reset();
}

void Framework::UnloadInput() {
    if (input_ == nullptr) {
        return;
    }
    Env().RemoveService("Input");
    input_->Release();
    input_ = nullptr;
    // As with sound, the library may be freed only after the component's Release has returned.
    inputLibrary_.reset();
}

Vantor::XSound* Framework::LoadSound(const std::string& fileName) {
    UnloadSound();
    Vantor::XSound* loaded = nullptr;
    if (!fileName.empty()) {
        Platform::ModulePtr library;
        auto* candidate = static_cast<Vantor::XSound*>(
            LoadPluginLibrary(fileName, Vantor::PluginKind::Sound, &library));
        if (candidate != nullptr && candidate->Init(&Env(), GetWindow(), 16)) {
            loaded = candidate;
            // The handle moves to the member only after Init has succeeded. If Init refuses, the
            // local handle frees the library at the end of this block, after the component's
            // release.
            soundLibrary_ = std::move(library);
        } else if (candidate != nullptr) {
            // A component that refused to start must not keep anything alive.
            candidate->Release();
        }
    }
    if (loaded == nullptr) {
        // An empty name, a failed load and a refused Init all end here, so sound_ is not null
        // after this method; the null result tells the caller that the silent component is in use.
        // The silent one is not published as a service.
        sound_ = &Vantor::XNullSound::Instance();
        if (GetWindow() != nullptr) {
            Platform::InvalidateRect(GetWindow(), nullptr, false);
        }
        SendFrameworkEvent(tXFrameEvent::kSoundLoaded);
        return nullptr;
    }
    sound_ = loaded;
    Env().SetService("Sound", sound_->AsService());
    // Listeners get this event on both outcomes and can call GetSound from it, since sound_ is set
    // beforehand.
    SendFrameworkEvent(tXFrameEvent::kSoundLoaded);
    return sound_;
}

Vantor::XMusic* Framework::LoadMusic(const std::string& fileName) {
    UnloadMusic();
    if (fileName.empty()) {
        music_ = &Vantor::XNullMusic::Instance();
        return nullptr;
    }
    Platform::ModulePtr library;
    auto* candidate = static_cast<Vantor::XMusic*>(
        LoadPluginLibrary(fileName, Vantor::PluginKind::Music, &library));
    if (candidate != nullptr) {
        music_ = candidate;
        musicLibrary_ = std::move(library);
        // Unlike sound and input, music is stored and published before Init runs. That is why a
        // failed Init goes through UnloadMusic, which undoes the service, the pointer and the
        // library together.
        Env().SetService("Music", music_);
        if (!music_->Init(&Env(), GetWindow())) {
            // Withdraw the failed component before the silent one takes its place.
            UnloadMusic();
            music_ = &Vantor::XNullMusic::Instance();
            return nullptr;
        }
    }
    SendFrameworkEvent(tXFrameEvent::kMusicLoaded);
    return candidate;
}

Vantor::XInput* Framework::LoadInput(const std::string& fileName) {
    UnloadInput();
    Platform::ModulePtr library;
    auto* candidate = static_cast<Vantor::XInput*>(
        LoadPluginLibrary(fileName, Vantor::PluginKind::Input, &library));
    if (candidate != nullptr) {
        // Collects debug output while Init runs, so that the component's last message can be
        // quoted as the reason in lastPluginFault_.
        Debug::CaptureScope capture;
        if (!candidate->Init(&Env(), GetWindow())) {
            NotePluginFault(fileName, capture.Last().empty()
                                          ? std::string("could not start")
                                          : "could not start (" + capture.Last() + ")");
            // Released while the local library handle is still alive; the library is freed when
            // the method returns.
            candidate->Release();
            candidate = nullptr;
        }
    }
    if (candidate == nullptr) {
        return nullptr;
    }
    input_ = candidate;
    inputLibrary_ = std::move(library);
    Env().SetService("Input", input_);
    SendFrameworkEvent(tXFrameEvent::kInputLoaded);
    return input_;
}

std::string Framework::ConfigFile() const {
    return configFile_.empty() ? std::string(AppPath("vantor.cfg")) : configFile_;
}

void Framework::LoadPlugins() {
    const VantorConfig config = ReadVantorConfig(ConfigFile());
    if (!config.loaded) {
        return;
    }
    // An absent entry leaves the component of that kind as it is, whereas a present one replaces
    // it even if the new library then fails to load.
    if (config.sound) {
        soundName_ = *config.sound;
        LoadSound(soundName_);
    }
    if (config.music) {
        musicName_ = *config.music;
        LoadMusic(musicName_);
    }
    if (config.input) {
        inputName_ = *config.input;
        LoadInput(inputName_);
    }
}

void Framework::UnloadPlugins() {
    UnloadSound();
    UnloadMusic();
    UnloadInput();
}

void Framework::OnRegistryChange(int kind, const std::string& key) {
    // Removing a key keeps the last volume instead of falling back to a default.
    if (kind == kRemoved) {
        return;
    }
    if (key == "FX.Volume") {
        fxVolume_ = static_cast<int>(GetInteger(key));
        playerSettings_.SetFxVolume(fxVolume_);
        // The volume is remembered even when there is no component to receive it.
        if (sound_ != nullptr) {
            sound_->SetVolume(fxVolume_, Vantor::ISound::kEffectsVolume);
        }
    } else if (key == "Music.Volume") {
        musicVolume_ = static_cast<int>(GetInteger(key));
        playerSettings_.SetMusicVolume(musicVolume_);
        if (music_ != nullptr) {
            music_->SetVolume(musicVolume_);
        }
    }
}

bool Framework::SaveSettings(IO::IIOStream& stream) {
    IO::FileChunk chunk(kSettingsChunkId);
    IO::MemoryStream payload(chunk, 2);
    // The payload is the entry count, then key and value pairs, then the effects and music
    // volumes, four bytes each: two entries take 4 + 16 + 8 = 28 bytes. LoadSettings reads in this
    // same order, so both methods must change together.
    payload.WriteU32(static_cast<std::uint32_t>(settings_.size()));
    for (const auto& [key, value] : settings_) {
        payload.WriteI32(key);
        payload.WriteI32(value);
    }
    payload.WriteI32(fxVolume_);
    payload.WriteI32(musicVolume_);
    payload.Close();
    return chunk.Write(stream);
}

bool Framework::LoadSettings(IO::IIOStream& stream) {
    // Defaults come first, so a missing or foreign chunk leaves an empty map and default volumes,
    // not the values from before the call.
    settings_.clear();
    fxVolume_ = kDefaultFxVolume;
    musicVolume_ = kDefaultMusicVolume;
    IO::FileChunk chunk;
    if (!chunk.Read(stream) || chunk.Id() != kSettingsChunkId) {
        return false;
    }
    IO::MemoryStream payload;
    chunk.OpenStream(payload);
    const std::uint32_t count = payload.ReadU32();
    // A count beyond the payload is a damaged chunk: stop at its end instead of reading on.
    for (std::uint32_t i = 0; i < count && !payload.IsEOF(); ++i) {
        const std::int32_t key = payload.ReadI32();
        const std::int32_t value = payload.ReadI32();
        // A pair cut off by the end of the payload is not stored. If a 28-byte payload claims 1000
        // entries, three pairs fit after the count, the fourth read runs off the end and the loop
        // stops.
        if (!payload.IsEOF()) {
            settings_[key] = value;
        }
    }
    const std::int32_t fx = payload.ReadI32();
    const std::int32_t music = payload.ReadI32();
    // The volumes are read into locals and assigned only after this test, so a truncated chunk
    // leaves the defaults in place and discards the pairs already stored.
    if (payload.IsEOF()) {
        settings_.clear();
        return false;
    }
    fxVolume_ = fx;
    musicVolume_ = music;
    return true;
}

bool Framework::SetDataFolder(const std::string& projectFile, const std::string& folderName) {
    assetProjectFile_ = projectFile;
    // Stored before anything can fail, so DataPath uses the new name even when this method returns
    // false.
    DataFolderName() = folderName;
    if (!folderName.empty()) {
        // The flag true asks for the per-user folder, the same one DataPath picks by default,
        // where allUsers is false and gets negated.
        const std::string folder = Platform::GetShellFolder("AppData", true) + "/" + folderName;
        if (!Platform::CreateDirectories(folder)) {
            return false;
        }
    }
    // The name is passed as an argument, not as the format, so a percent sign in it stays plain
    // text.
    return LoadAssetProject(AppPath("%s", projectFile.c_str()));
}

std::string Framework::DataPath(const std::string& fileName, bool allUsers) {
    std::string path = Platform::GetShellFolder("AppData", !allUsers);
    // Without a folder name the file sits directly in the application data folder.
    if (!DataFolderName().empty()) {
        path = Strings::AppendPath(path, DataFolderName());
    }
    return Strings::AppendPath(path, fileName);
}

}  // namespace Tamb::Gamebase
