/*
 * Picks the folder for the program's own output by trying to create a file in the data folder, and
 * falls back to a per-program folder under the user's data. The choice is cached on first use, and
 * WritePath builds full file names on it.
 */
#include "core/WriteFolder.h"

#include <algorithm>
#include <cctype>

#include "core/AppPath.h"
#include "core/DebugOutput.h"
#include "platform/ExecutablePath.h"
#include "platform/File.h"
#include "platform/ShellFolders.h"

namespace Tamb {
namespace {

// Creating a file is the only test that also holds for read-only mounts and ACLs.
bool CanCreateFileIn(const std::string& folder) {
    // The name is appended directly, so the folder must already end with '/'.
    const std::string probe = folder + ".vantor-write-probe";
    Platform::File file;
    if (!file.Open(probe, Platform::kFileWrite)) {
        return false;
    }
    file.Close();
    Platform::DeleteFile(probe);
    return true;
}

std::string ProgramName() {
    const std::string exe = Platform::ExecutablePath();
    // Without a '/', npos + 1 wraps to 0 and the whole path is kept as the name.
    std::string name = exe.substr(exe.find_last_of('/') + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.empty() ? "vantor" : name;
}

}  // namespace

std::string ChooseWriteFolder(const std::string& dataFolder, const std::string& userDataFolder,
                              const std::string& program) {
    if (CanCreateFileIn(dataFolder)) {
        return dataFolder;
    }
    return userDataFolder + "/" + program + "/";
}

const std::string& WriteFolder() {
    // The initialiser runs once, so the probe and the message are not repeated.
    static const std::string folder = [] {
        std::string chosen = ChooseWriteFolder(
            AppPath("%s", ""), Platform::GetShellFolder("AppData", true), ProgramName());
        DebugPrint("Log and screenshots go to %s", chosen.c_str());
        return chosen;
    }();
    return folder;
}

std::string WritePath(const std::string& fileName) {
    const std::string& folder = WriteFolder();
    // Checked on every call, so a folder deleted while the program runs is created again.
    if (!Platform::DirectoryExists(folder)) {
        Platform::CreateDirectories(folder);
    }
    return folder + fileName;
}

}  // namespace Tamb
