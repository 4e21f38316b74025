// CWinUtils: directories, XDG shell folders, freedesktop shortcuts and document types, usage
// counters and uninstall entries in the registry stand-in.
#include "core/DebugOutput.h"
#include "foundation/registry/WinRegistry.h"
#include "foundation/text/StringUtils.h"
#include "foundation/win/WinUtils.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"
#include "platform/Registry.h"
#include "platform/ShellFolders.h"

namespace Tamb::CWinUtils {
namespace {

constexpr const char* kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";

// An empty folder stays empty, so callers can still tell "unknown" from the root folder "/".
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    return folder;
}

// The quote counts as a separator so that the closing quote of a quoted path ends its last level.
bool IsSeparator(char c) {
    return c == '"' || c == '/' || c == '\\';
}

// Refreshes the MIME database of the user's data folder when the tool is installed; the
// package files are in place either way.
void UpdateMimeDatabase() {
    const std::string tool = Platform::FindProgram("update-mime-database");
    const std::string data = Platform::GetShellFolder("AppData", true);
    if (!tool.empty() && !data.empty()) {
        int exitCode = 0;
        // The outcome is not looked at: a failed refresh does not change what the caller reports.
        Platform::RunAndCapture({tool, data + "/mime"}, nullptr, &exitCode);
    }
}

Platform::HKEY UsageRoot(bool perUser) {
    return perUser ? Platform::HKEY_CURRENT_USER : Platform::HKEY_LOCAL_MACHINE;
}

// The stored usage count, written as text or as a 32-bit number; false when there is none.
bool ReadUsageCount(Platform::HKEY root, const std::string& key, const std::string& valueName,
                    int& count) {
    char text[kRegStringBufferSize];
    std::uint32_t number = 0;
    // Text is tried first because that is the form IncrementUsageCount and DecrementUsageCount
    // write; a 32-bit number is the fallback. count is assigned only on success, so a caller's
    // starting value survives a miss.
    if (ReadRegString(root, key, valueName, text)) {
        count = static_cast<int>(Strings::ToInt(text));
        return true;
    }
    if (ReadRegDword(root, key, valueName, number)) {
        count = static_cast<int>(number);
        return true;
    }
    return false;
}

}  // namespace

// Grows the path one character at a time and stops at the end of each level. A level that can be
// entered exists already; any other is created. From /home/u, "a/b" tries /home/u/a and then
// /home/u/a/b. The first failure ends the work, and levels made before it stay.
bool CreateSubDir(const std::string& path) {
    const std::string remembered = Platform::GetCurrentDirectory();
    // The first three characters are left for a drive ("C:\"); a POSIX path has no drive, and
    // relative levels are taken from the directory we started in, not the one last entered.
    // A leading quote comes before the drive.
    const std::size_t start = !path.empty() && path[0] == '"' ? 1 : 0;
    const bool drive = path.size() >= start + 2 && path[start + 1] == ':';
    // For "C:\a\b" this is 3, so the first level tried is "C:\a" and the bare drive is never
    // created; a leading quote makes it 4.
    const std::size_t first = drive ? start + 3 : 0;
    std::string prefix;
    for (std::size_t i = 0; i < path.size(); ++i) {
        prefix += path[i];
        const bool last = i + 1 == path.size();
        // A level is complete when the next character is a separator or the path ends here.
        if (i < first || !(last || IsSeparator(path[i + 1]))) {
            continue;
        }
        std::string level = prefix;
        if (!level.empty() && level.front() == '"') {
            level.erase(0, 1);
        }
        if (!level.empty() && (level.back() == '"' || level.back() == '/')) {
            level.pop_back();
        }
        // Nothing is left of a lone "/" or a closing quote by itself, and there is nothing to
        // create for it.
        if (level.empty()) {
            continue;
        }
        const std::string mapped = Platform::NormalizeSeparators(level);
        // Entering a level changes the current directory, so a relative level is joined to the
        // remembered one; otherwise "a/b" would be looked up inside "a".
        const std::string absolute =
            mapped[0] == '/' || drive ? level : WithSlash(remembered) + level;
        if (Platform::SetCurrentDirectory(absolute)) {
            continue;
        }
        if (!Platform::CreateDirectory(absolute)) {
            // The error code is fetched before the debug output and the change of directory, which
            // could replace it.
            const int error = Platform::GetLastError();
            DebugPrint("CWinUtils::CreateSubDir  Failed to create directory %s (%x)", level.c_str(),
                       static_cast<unsigned>(error));
            Platform::SetCurrentDirectory(remembered);
            return false;
        }
    }
    Platform::SetCurrentDirectory(remembered);
    return true;
}

std::string GetShellFolder(const std::string& name, bool perUser) {
    return WithSlash(Platform::GetShellFolder(name, perUser));
}

std::string GetWindowsPath(const std::string& valueName) {
    std::optional<std::string> value =
        Platform::RegGetString(Platform::HKEY_LOCAL_MACHINE, kCurrentVersion, valueName);
    // The default applies only when the value is missing. One that is present but empty still
    // gives an empty result.
    if (!value && valueName == "ProgramFilesDir") {
        value = "/opt";
    }
    return value && !value->empty() ? WithSlash(*value) : std::string();
}

bool CreateProgramGroup(const std::string& name, bool perUser) {
    const std::string programs = Platform::GetShellFolder("Programs", perUser);
    // An empty name would stand for the Programs folder itself and report a group that was never
    // made.
    if (programs.empty() || name.empty()) {
        return false;
    }
    const std::string folder = programs + "/" + name;
    if (Platform::SetCurrentDirectory(folder)) {
        return true;
    }
    return Platform::CreateDirectories(folder);
}

bool CreateShortcut(const std::string& folder, const std::string& linkName,
                    const std::string& target, const std::string& iconPath, int /*iconIndex*/,
                    const std::string& arguments) {
    return Platform::CreateShortcut(folder, linkName, target, iconPath, arguments);
}

bool CreateProgramsShortcut(const std::string& linkName, const std::string& target,
                            const std::string& iconPath, int iconIndex,
                            const std::string& arguments, bool perUser) {
    const std::string folder = Platform::GetShellFolder("Programs", perUser);
    // Without a known folder nothing is written and the result is false.
    return !folder.empty() &&
           CreateShortcut(folder, linkName, target, iconPath, iconIndex, arguments);
}

bool CreateDesktopShortcut(const std::string& linkName, const std::string& target,
                           const std::string& iconPath, int iconIndex, bool perUser) {
    const std::string folder = Platform::GetShellFolder("Desktop", perUser);
    return !folder.empty() && CreateShortcut(folder, linkName, target, iconPath, iconIndex, "");
}

bool RegisterDocumentType(const std::string& extension, const std::string& typeName,
                          const std::string& iconPath, const std::string& openCommand) {
    const bool written = Platform::RegisterDocumentType(extension, typeName, iconPath, openCommand);
    // The database is refreshed only after the files have changed, and the result tells about the
    // files alone.
    if (written) {
        UpdateMimeDatabase();
    }
    return written;
}

bool IsDocumentTypeRegistered(const std::string& extension, const std::string& typeName) {
    return Platform::IsDocumentTypeRegistered(extension, typeName);
}

bool UnregisterDocumentType(const std::string& extension, const std::string& typeName) {
    const bool removed = Platform::UnregisterDocumentType(extension, typeName);
    // The database is refreshed here too, so that it no longer lists the removed type.
    if (removed) {
        UpdateMimeDatabase();
    }
    return removed;
}

int IncrementUsageCount(const std::string& product, const std::string& valueName, bool perUser) {
    const Platform::HKEY root = UsageRoot(perUser);
    const std::string key = "Software\\" + product;
    int count = 0;
    // The result can be ignored: with no stored count, count stays 0 and the first use is written
    // as 1.
    ReadUsageCount(root, key, valueName, count);
    ++count;
    const std::string written = std::to_string(count);
    // A failed write gives 0, which a caller can tell from the 1 or more of a normal count.
    return WriteRegString(root, key, valueName, written.c_str()) ? count : 0;
}

// A stored 2 becomes 1 and gives false; a stored 1 reaches 0, so the value is deleted and the
// result is true. A count that was already 0 or negative is cleaned up the same way.
bool DecrementUsageCount(const std::string& product, const std::string& valueName, bool perUser) {
    const Platform::HKEY root = UsageRoot(perUser);
    const std::string key = "Software\\" + product;
    int count = 0;
    if (!ReadUsageCount(root, key, valueName, count)) {
        return true;
    }
    --count;
    if (count > 0) {
        WriteRegString(root, key, valueName, std::to_string(count).c_str());
        return false;
    }
    DeleteRegValue(root, key, valueName);
    // This has to follow the deletion of the value, which would itself keep the key from being
    // empty. Other values in the product's key keep it alive.
    if (IsRegKeyEmpty(root, key)) {
        DeleteRegKey(root, key);
    }
    return true;
}

// The name must be a single key level. A separator would point to a deeper key, and an empty name
// to the Uninstall key that all entries share.
bool WriteUninstallEntry(const std::string& name, const std::string& displayName,
                         const std::string& uninstallCommand) {
    // The stand-in starts empty, where a Windows system always has this key.
    if (name.empty() || name.find_first_of("\\/") != std::string::npos ||
        !Platform::RegCreateKey(Platform::HKEY_LOCAL_MACHINE, kCurrentVersion)) {
        return false;
    }
    const std::string key = std::string(kCurrentVersion) + "\\Uninstall\\" + name;
    // The old entry goes first, so none of its values outlive it in the new one.
    if (Platform::RegKeyExists(Platform::HKEY_LOCAL_MACHINE, key)) {
        Platform::RegDeleteKey(Platform::HKEY_LOCAL_MACHINE, key);
    }
    // The chain stops at the first failure; what was written before it stays in place.
    return Platform::RegCreateKey(Platform::HKEY_LOCAL_MACHINE, key) &&
           Platform::RegSetString(Platform::HKEY_LOCAL_MACHINE, key, "DisplayName", displayName) &&
           Platform::RegSetString(Platform::HKEY_LOCAL_MACHINE, key, "UninstallString",
                                  uninstallCommand);
}

}  // namespace Tamb::CWinUtils
