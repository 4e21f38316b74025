// Plug-in libraries through LoadLibrary: "gfxmain.dll" is the DLL beside the executable (never
// one found on the DLL search path), a name with a folder is used as it is. The module handle
// is the HMODULE itself. Errors are the system's message text for GetLastError.
#include "platform/Module.h"

#include <strings.h>

#include "platform/win32/WindowsHeader.h"

#include "platform/ExecutablePath.h"
#include "platform/File.h"
#include "platform/win32/ErrorText.h"

namespace Platform {
namespace {

thread_local std::string lastError;

::HMODULE NativeOf(HMODULE module) {
    return reinterpret_cast<::HMODULE>(module);
}

}  // namespace

std::string ModuleFilePath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    std::string path = NormalizeSeparators(name);
    const std::size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (fileName.find('.') == std::string::npos) {
        path += ".dll";
    }
    if (slash == std::string::npos) {
        const std::string exe = ExecutablePath();
        path = exe.substr(0, exe.rfind('/') + 1) + path;
    }
    return path;
}

HMODULE LoadLibrary(const std::string& name) {
    const std::string path = ModuleFilePath(name);
    if (path.empty()) {
        lastError = "empty library name";
        return nullptr;
    }
    std::string native = path;
    for (char& c : native) {
        if (c == '/') {
            c = '\\';
        }
    }
    // Only the file itself: the loader would otherwise take an already loaded or built-in
    // module of the same name.
    const DWORD attributes = GetFileAttributesA(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        lastError = path + ": " + ErrorText(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // No "cannot find the DLL" dialog box; the caller reports the reason.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ::HMODULE handle = LoadLibraryExA(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = ::GetLastError();
    SetErrorMode(oldMode);
    if (!handle) {
        lastError = path + ": " + ErrorText(error);
        return nullptr;
    }
    lastError.clear();
    return reinterpret_cast<HMODULE>(handle);
}

void* GetProcAddress(HMODULE module, const char* symbol) {
    if (!module || !symbol) {
        lastError = "no library or no symbol name";
        return nullptr;
    }
    FARPROC address = ::GetProcAddress(NativeOf(module), symbol);
    if (!address) {
        lastError = std::string(symbol) + ": " + ErrorText(::GetLastError());
        return nullptr;
    }
    lastError.clear();
    return reinterpret_cast<void*>(address);
}

bool FreeLibrary(HMODULE module) {
    return module && ::FreeLibrary(NativeOf(module)) != 0;
}

HMODULE GetProcessModule() {
    return reinterpret_cast<HMODULE>(GetModuleHandleA(nullptr));
}

bool PinModuleOf(const void* address) {
    ::HMODULE module = nullptr;
    return GetModuleHandleExA(
               GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
               static_cast<const char*>(address), &module) != 0;
}

std::string ModuleError() {
    return lastError;
}

}  // namespace Platform
