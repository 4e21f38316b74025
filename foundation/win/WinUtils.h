// CWinUtils: free-standing utility functions of the engine's Windows heritage, each with the
// meaning a Linux user expects: directories and XDG shell folders, freedesktop shortcuts and
// MIME document types, usage counters and uninstall entries in the registry stand-in, resources
// compiled into the executable, starting programs without a shell, message-loop helpers and
// icon images. Everything goes through the platform layer; the functions are stateless and
// report failure by their result. Only CreateSubDir writes to the debug output.
//
// Paths handed in may use '\' or '/'; folder results end with '/'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/MemoryStream.h"
#include "platform/Resources.h"
#include "platform/Types.h"

namespace Tamb::CWinUtils {

// Status codes of GetFileVersion.
inline constexpr std::uint32_t S_OK = 0;
inline constexpr std::uint32_t E_FAIL = 0x80004005u;
inline constexpr std::uint32_t E_OUTOFMEMORY = 0x8007000Eu;
inline constexpr std::uint32_t E_INVALIDARG = 0x80070057u;

// Creates every missing directory of the path; the current directory is left as it was.
bool CreateSubDir(const std::string& path);

// Version probes (see VersionProbes.h for the tables); on Linux they find no DirectX, no
// Internet Explorer and no Windows, and answer 0.
std::uint32_t GetDirectXVersion();
int GetIEVersion();
int GetWindowsVersion();
// The file version of a file's version information: the running executable's (and any
// library's) compiled-in version resource; E_FAIL for files without one.
std::uint32_t GetFileVersion(const char* path, std::uint32_t* versionHigh,
                             std::uint32_t* versionLow);
// The four numbers of the "FileVersion" text of a module's version resource (null module: the
// executable). True when the module has that version resource.
bool GetModuleVersion(Platform::HMODULE module, const std::string& resourceName, int* a, int* b,
                      int* c, int* d);
// Any text of the version resource's string tables ("ProductName", "EngineVersion"), from the
// last translation listed; empty when absent.
std::string GetModuleVersionString(Platform::HMODULE module, const std::string& key);

// String resources of the executable, converted to ISO-8859-1; empty when absent.
std::string LoadStringForLanguage(unsigned id, Platform::LANGID language);
// The user's language (from the locale), then the neutral one.
std::string LoadString(unsigned id);
// A read stream over a binary resource's bytes; null when absent.
std::unique_ptr<IO::MemoryStream> LoadResourceStream(Platform::HMODULE module,
                                                     const std::string& name,
                                                     const std::string& type);

// First top-level window whose title contains the text (case-sensitive); null when none.
Platform::HWND FindWindowByTitle(const std::string& part);
// Starts the program of a command line ("quoted path" args...), without a shell, in the
// program's folder. showMode has no meaning on Linux.
bool RunProgram(const std::string& commandLine, int showMode);
// The same in its own process group; waits, dispatching window messages, until it ends (or the
// session ends) and stores its exit code.
bool RunProgramAndWait(const std::string& commandLine, int* exitCode, int showMode);
// Dispatches messages for the given time; false when a quit message arrived (it is posted
// again for the caller's loop).
bool WaitWithMessages(std::uint32_t milliseconds);
// True for root.
bool IsUserAdmin();
// The desktop's folder chooser (zenity or kdialog); the chosen folder with a trailing '/',
// empty when cancelled or when no chooser is installed.
std::string BrowseForFolder(Platform::HWND owner, const std::string& title);

std::string RemoveChar(const std::string& text, char ch);

// XDG folders by the engine's names ("AppData", "Desktop", "Programs", ...), with a trailing
// '/'; empty for unknown names.
std::string GetShellFolder(const std::string& name, bool perUser);
// A value under "Software\Microsoft\Windows\CurrentVersion" of the machine's registry stand-in
// ("ProgramFilesDir" is /opt when unset), with a trailing '/'; empty when absent.
std::string GetWindowsPath(const std::string& valueName);
// A folder below the applications folder.
bool CreateProgramGroup(const std::string& name, bool perUser);
// Desktop entries (<folder>/<linkName>.desktop); the icon index has no meaning on Linux.
bool CreateShortcut(const std::string& folder, const std::string& linkName,
                    const std::string& target, const std::string& iconPath, int iconIndex,
                    const std::string& arguments);
bool CreateProgramsShortcut(const std::string& linkName, const std::string& target,
                            const std::string& iconPath, int iconIndex,
                            const std::string& arguments, bool perUser);
bool CreateDesktopShortcut(const std::string& linkName, const std::string& target,
                           const std::string& iconPath, int iconIndex, bool perUser);

// A shared-mime-info package and the desktop entry that opens the type, in the user's data
// folder; update-mime-database runs afterwards when it is installed.
bool RegisterDocumentType(const std::string& extension, const std::string& typeName,
                          const std::string& iconPath, const std::string& openCommand);
bool IsDocumentTypeRegistered(const std::string& extension, const std::string& typeName);
bool UnregisterDocumentType(const std::string& extension, const std::string& typeName);

// Shared counters under "Software\<product>" of the machine (or the user, perUser).
int IncrementUsageCount(const std::string& product, const std::string& valueName, bool perUser);
// True when the count reached zero (the value, and the key when left empty, are deleted) or the
// value is missing.
bool DecrementUsageCount(const std::string& product, const std::string& valueName, bool perUser);
// "...\CurrentVersion\Uninstall\<name>" with DisplayName and UninstallString, made anew.
bool WriteUninstallEntry(const std::string& name, const std::string& displayName,
                         const std::string& uninstallCommand);

}  // namespace Tamb::CWinUtils
