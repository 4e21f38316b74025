/*
 * Loads shared libraries and looks up their symbols through the dl functions, accepting library
 * names written for Windows. LoadLibrary turns the name into a path with ModuleFilePath and opens
 * it; the handle then serves GetProcAddress and FreeLibrary. LoadLibrary and GetProcAddress record
 * their outcome in lastError, which ModuleError returns.
 */
#include "platform/Module.h"

#include <dlfcn.h>
#include <strings.h>

#include "platform/ExecutablePath.h"
#include "platform/File.h"

// A module handle is the dlopen handle itself, so there is nothing of ours to own or free.
namespace Platform {
namespace {

// Kept per thread, so ModuleError must be called on the thread where the call failed.
thread_local std::string lastError;

void* NativeOf(HMODULE module) {
    return reinterpret_cast<void*>(module);
}

bool EndsWithCaseless(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

}  // namespace

std::string ModuleFilePath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    std::string path = NormalizeSeparators(name);
    const std::size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    // "Tools.DLL" becomes "Tools.so" and "tools" becomes "tools.so", while a name with another
    // dot, such as "tools.so.1", stays as it is. Only the file name is tested, so dots in folder
    // names do not count.
    if (EndsWithCaseless(fileName, ".dll")) {
        path.replace(path.size() - 4, 4, ".so");
    } else if (fileName.find('.') == std::string::npos) {
        path += ".so";
    }
    if (slash == std::string::npos) {
        const std::string exe = ExecutablePath();
        // A bare name is taken from the program's own folder, not from the system's library search
        // path.
        path = exe.substr(0, exe.rfind('/') + 1) + path;
    }
    return MapPath(path);
}

HMODULE LoadLibrary(const std::string& name) {
    const std::string path = ModuleFilePath(name);
    if (path.empty()) {
        lastError = "empty library name";
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        lastError = reason ? reason : path + ": cannot be loaded";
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
    // Clears any older error, so that the dlerror below speaks of this dlsym only. A symbol may
    // exist with a null address; dlerror then has nothing to report and the fallback text is used.
    dlerror();
    void* address = dlsym(NativeOf(module), symbol);
    if (!address) {
        const char* reason = dlerror();
        lastError = reason ? reason : std::string(symbol) + ": symbol is null";
        return nullptr;
    }
    lastError.clear();
    return address;
}

bool FreeLibrary(HMODULE module) {
    return module && dlclose(NativeOf(module)) == 0;
}

HMODULE GetProcessModule() {
    // A null name gives the handle of the main program. It is opened once and kept, so repeated
    // calls add no references.
    static void* const self = dlopen(nullptr, RTLD_NOW);
    return reinterpret_cast<HMODULE>(self);
}

bool PinModuleOf(const void* address) {
    Dl_info info{};
    // RTLD_NOLOAD finds the module only if it is already loaded, and RTLD_NODELETE keeps it in
    // memory from then on, whatever dlclose calls follow.
    return dladdr(address, &info) != 0 && info.dli_fname != nullptr &&
           dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

std::string ModuleError() {
    return lastError;
}

}  // namespace Platform
