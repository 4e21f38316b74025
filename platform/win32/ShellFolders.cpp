// Shell folders, shortcuts and document types on Windows: folders from the shell by their
// CSIDL, shortcuts as .lnk files written through the shell link interface, document types as
// the extension and "<type>.Document" keys under the classes root.
#include "platform/ShellFolders.h"

#include <strings.h>

#include "platform/File.h"
#include "platform/Registry.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include "platform/win32/WindowsHeader.h"

namespace Platform {
namespace {

struct FolderName {
    const char* name;
    int perUser;
    int common;  // -1: none for all users
};

// Matched in order by GetShellFolder, ignoring case. Two names may share folders: "Personal" and
// "My Documents" give the same pair, and both AppData entries share one folder for all users.
// Fonts has the same id in both columns, so perUser makes no difference there.
constexpr FolderName kFolders[] = {
    {"AppData", CSIDL_APPDATA, CSIDL_COMMON_APPDATA},
    {"Local AppData", CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA},
    {"Desktop", CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY},
    {"Programs", CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS},
    {"Start Menu", CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU},
    {"Startup", CSIDL_STARTUP, CSIDL_COMMON_STARTUP},
    {"Personal", CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS},
    {"My Documents", CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS},
    {"My Music", CSIDL_MYMUSIC, CSIDL_COMMON_MUSIC},
    {"My Pictures", CSIDL_MYPICTURES, CSIDL_COMMON_PICTURES},
    {"My Video", CSIDL_MYVIDEO, CSIDL_COMMON_VIDEO},
    {"Templates", CSIDL_TEMPLATES, CSIDL_COMMON_TEMPLATES},
    {"Fonts", CSIDL_FONTS, CSIDL_FONTS},
};

// Converts from the ANSI code page in two passes: the first call measures, the second fills. The
// length -1 makes both count the terminator, so "abc" measures 4, fills four characters and is
// then cut to 3. A failed measurement leaves one character, which the same cut turns into an empty
// string.
std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? static_cast<std::size_t>(length) : 1, L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    }
    wide.resize(wide.size() - 1);
    return wide;
}

std::string Backslashed(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

// Registering and checking both build the key here, so the two must stay in step: "Save" gives
// "Save.Document".
std::string DocumentKey(const std::string& typeName) {
    return typeName + ".Document";
}

// "sav" becomes ".sav" and ".sav" stays as it is. Empty text stays empty, so callers can refuse
// it, together with a lone dot, by asking for at least two characters.
std::string DotExtension(const std::string& extension) {
    return extension.empty() || extension[0] == '.' ? extension : "." + extension;
}

// COM for the calling thread while it lives; released in every case.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        // Each successful CoInitializeEx needs its own CoUninitialize, also when COM was already
        // running on the thread. RPC_E_CHANGED_MODE is a failure code, so that case is usable but
        // must not be balanced here.
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    // A copy would call CoUninitialize a second time for one initialisation.
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // A thread already in another apartment can still use the shell link.
    bool Ok() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// Owns one COM reference and gives it back on every return path. A holder must be declared after
// the ComScope, so that it is destroyed first and releases its object while COM is still up.
template <typename T>
struct Released {
    T* pointer = nullptr;
    ~Released() {
        if (pointer) {
            pointer->Release();
        }
    }
};

}  // namespace

// Gives the folder's path without a trailing separator, or an empty string for an unknown name or
// a failed lookup. A "Common " prefix overrides perUser: "Common Desktop" is looked up as
// "Desktop" for all users.
std::string GetShellFolder(const std::string& requested, bool perUser) {
    std::string name = requested;
    // Longer than 7 means that something follows the prefix; "Common " alone goes to the table
    // unchanged and matches nothing.
    if (name.size() > 7 && strncasecmp(name.c_str(), "Common ", 7) == 0) {
        name = name.substr(7);
        perUser = false;
    }
    for (const FolderName& folder : kFolders) {
        if (strcasecmp(name.c_str(), folder.name) != 0) {
            continue;
        }
        char path[MAX_PATH] = {};
        const int csidl = perUser ? folder.perUser : folder.common;
        // CSIDL_FLAG_CREATE has the shell make a missing folder, so a lookup can change the disk.
        if (FAILED(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                    path))) {
            return {};
        }
        std::string result = path;
        // Stops at three characters so that "C:\" keeps its backslash; a bare "C:" would mean the
        // current directory of that drive.
        while (result.size() > 3 && (result.back() == '\\' || result.back() == '/')) {
            result.pop_back();
        }
        return result;
    }
    return {};
}

// Writes folder\linkName.lnk, creating the folder first. Cleanup relies on the order of the
// locals: file, link and com are destroyed in reverse, so both interfaces are released before COM
// closes.
bool CreateShortcut(const std::string& folder, const std::string& linkName,
                    const std::string& target, const std::string& iconPath,
                    const std::string& arguments) {
    // A separator in the link name would put the file into some other folder than the one created
    // below.
    if (folder.empty() || linkName.empty() || target.empty() ||
        linkName.find_first_of("/\\") != std::string::npos) {
        return false;
    }
    const std::string program = Backslashed(target);
    std::string directory = Backslashed(folder);
    if (directory.back() != '\\') {
        directory += '\\';
    }
    if (!CreateDirectories(directory)) {
        return false;
    }
    ComScope com;
    if (!com.Ok()) {
        return false;
    }
    Released<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link.pointer)))) {
        return false;
    }
    link.pointer->SetPath(program.c_str());
    // The program starts in its own folder: "C:\Game\run.exe" gives "C:\Game\". A target without
    // any backslash leaves the working directory unset.
    const std::size_t slash = program.rfind('\\');
    if (slash != std::string::npos) {
        link.pointer->SetWorkingDirectory(program.substr(0, slash + 1).c_str());
    }
    if (!arguments.empty()) {
        link.pointer->SetArguments(arguments.c_str());
    }
    if (!iconPath.empty()) {
        // Index 0 takes the first icon in the file.
        link.pointer->SetIconLocation(Backslashed(iconPath).c_str(), 0);
    }
    Released<IPersistFile> file;
    if (FAILED(link.pointer->QueryInterface(IID_IPersistFile,
                                            reinterpret_cast<void**>(&file.pointer)))) {
        return false;
    }
    // IPersistFile takes wide paths only, although the link itself is filled through the ANSI
    // interface.
    const std::wstring path = Wide(directory + linkName + ".lnk");
    return SUCCEEDED(file.pointer->Save(path.c_str(), TRUE));
}

// Links the extension to the document key, then gives that key its name, icon and open command.
// The steps are chained through ok, so the first failure skips the remaining writes and the shell
// is not notified.
bool RegisterDocumentType(const std::string& extension, const std::string& typeName,
                          const std::string& iconPath, const std::string& openCommand) {
    const std::string ext = DotExtension(extension);
    if (ext.size() < 2 || typeName.empty()) {
        return false;
    }
    const std::string document = DocumentKey(typeName);
    const HKEY classes = HKEY_CLASSES_ROOT;
    bool ok = RegCreateKey(classes, ext) && RegSetString(classes, ext, "", document);
    ok = ok && RegCreateKey(classes, document) && RegSetString(classes, document, "", typeName);
    ok = ok && RegCreateKey(classes, document + "\\DefaultIcon") &&
         RegSetString(classes, document + "\\DefaultIcon", "", iconPath);
    const std::string command = document + "\\shell\\open\\command";
    ok = ok && RegCreateKey(classes, command) && RegSetString(classes, command, "", openCommand);
    // Explorer caches associations; without this notice, icons and open commands could stay old
    // until it reloads them.
    if (ok) {
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    }
    return ok;
}

bool IsDocumentTypeRegistered(const std::string& extension, const std::string& typeName) {
    const std::string ext = DotExtension(extension);
    if (ext.size() < 2 || typeName.empty()) {
        return false;
    }
    const std::optional<std::string> value = RegGetString(HKEY_CLASSES_ROOT, ext, "");
    // Compared without case, since registry key names ignore it too. A missing value counts as not
    // registered.
    return value && strcasecmp(value->c_str(), DocumentKey(typeName).c_str()) == 0;
}

bool UnregisterDocumentType(const std::string& extension, const std::string& typeName) {
    // The extension's key goes only while it still points to this type, so an extension since
    // taken over by another program is left alone.
    if (!IsDocumentTypeRegistered(extension, typeName)) {
        return false;
    }
    return RegDeleteKey(HKEY_CLASSES_ROOT, DotExtension(extension));
}

}  // namespace Platform
