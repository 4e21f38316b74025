// Loading libraries (the plug-ins) by the file names the engine uses. "gfxmain.dll" maps to
// "gfxmain.so"; a bare name is looked up beside the executable only (never on the library
// search path, so nothing else can stand in for a plug-in); a name with a folder is used as it
// is, through the file layer (either separator, case fallback). Libraries are opened with
// RTLD_NOW | RTLD_LOCAL. When loading or a symbol lookup fails, ModuleError gives the reason
// (the dlerror text) for the caller's message.
#pragma once

#include <memory>
#include <string>

#include "platform/Types.h"

namespace Platform {

// The file a module name resolves to (empty for an empty name).
std::string ModuleFilePath(const std::string& name);

HMODULE LoadLibrary(const std::string& name);
void* GetProcAddress(HMODULE module, const char* symbol);
bool FreeLibrary(HMODULE module);
// The process itself (symbols of the executable and its libraries); never freed.
HMODULE GetProcessModule();
// Keeps the library that holds `address` loaded until the process ends, whatever frees it;
// false when no library holds it.
bool PinModuleOf(const void* address);
// The reason for the calling thread's last failure of LoadLibrary or GetProcAddress.
std::string ModuleError();

struct ModuleDeleter {
    void operator()(Module* module) const { FreeLibrary(module); }
};
using ModulePtr = std::unique_ptr<Module, ModuleDeleter>;

}  // namespace Platform
