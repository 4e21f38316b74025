// The shared window registry of the window wrapper: one per process, shared by every module
// (the executable and plug-in libraries, each with its own copy of this code). It holds two
// doubly linked lists of plain nodes allocated with malloc, so any module can add and remove
// nodes: the window map (window handle -> CWnd) and the resource modules (libraries loaded
// through the wrapper).
//
// Finding it: a named shared-memory block "TAMB_CWND_HELPER_<pid in hex>" holds the registry's
// address; the first module creates block and registry, later modules read the address. The
// slot of the window being created is found through the environment variable
// "TambCWnd-CreatingWnd" (its address in decimal); "TambCWnd-WNDHELPER" names the process that
// published it, so a value inherited from a parent process is never used. Each module looks
// both up once and caches them. Used on the main thread only; nothing is locked.
#pragma once

#include <cstdint>

namespace Tamb {

class CWnd;

struct WndRegistryNode {
    WndRegistryNode* previous;
    WndRegistryNode* next;
    void* key;
    void* value;
};

struct WndRegistryList {
    WndRegistryNode* first;
    WndRegistryNode* last;
};

struct SharedWndRegistry {
    WndRegistryList windows;
    WndRegistryList modules;
};

namespace WndRegistry {

// The process's registry, null when the shared block could not be made (then no handle is
// ever found and messages go to the default procedure).
SharedWndRegistry* Get();
// The process-wide slot holding the CWnd whose window is being created.
CWnd** CreatingWndSlot();

// List operations; Add replaces the value of an existing key.
void Add(WndRegistryList& list, void* key, void* value);
bool Remove(WndRegistryList& list, void* key);
void* Find(const WndRegistryList& list, void* key);

// The slot another module of this process published; null when there is none or the variables
// were inherited from another process.
CWnd** PublishedSlot();

// Clears both environment variables (at program start, before any module publishes them).
void ClearEnvironment();

inline constexpr const char* kBlockNameFormat = "TAMB_CWND_HELPER_%0x";
inline constexpr const char* kCreatingWndVariable = "TambCWnd-CreatingWnd";
inline constexpr const char* kHelperVariable = "TambCWnd-WNDHELPER";

}  // namespace WndRegistry
}  // namespace Tamb
