/*
 * Ties window handles to CWnd objects and sends each window's messages through its object.
 * CreateWndEx leaves the object in the shared slot, and the creation hook picks it up, records the
 * handle and installs WrapperWindowProc before creation finishes; Attach does the same for a
 * window that already exists. WrapperWindowProc then finds the object in the registry and calls
 * its WindowProc, which passes messages on to the procedure that was there before. WM_NCDESTROY
 * undoes the binding. The hook must be installed before CreateWndEx can succeed.
 */
#include "foundation/win/Wnd.h"

#include "core/DebugOutput.h"
#include "foundation/win/WinUtils.h"
#include "foundation/win/WindowRegistry.h"
#include "platform/Module.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace Tamb {
namespace {

// Zero means that no hook is installed.
Platform::HookId g_hook = 0;
// Stays true after the hook is removed, so a second installation does not wipe a slot that modules
// have already published.
bool g_environmentCleared = false;

// Without a registry nothing is recorded, and the window's messages then fall through to the
// default procedure.
void MapAdd(Platform::HWND window, CWnd* object) {
    if (SharedWndRegistry* registry = WndRegistry::Get()) {
        WndRegistry::Add(registry->windows, window, object);
    }
}

void MapRemove(Platform::HWND window) {
    if (SharedWndRegistry* registry = WndRegistry::Get()) {
        WndRegistry::Remove(registry->windows, window);
    }
}

}  // namespace

// Null covers a null handle, a missing registry and a window that no object wraps.
CWnd* CWnd::FromHandle(Platform::HWND window) {
    SharedWndRegistry* registry = WndRegistry::Get();
    return registry != nullptr && window != nullptr
               ? static_cast<CWnd*>(WndRegistry::Find(registry->windows, window))
               : nullptr;
}

// Calling it again while the hook is installed does nothing and returns true.
bool CWnd::InstallCreationHook() {
    if (g_hook != 0) {
        return true;
    }
    // Only once: afterwards the variables hold this process's own published slot.
    if (!g_environmentCleared) {
        g_environmentCleared = true;
        WndRegistry::ClearEnvironment();
    }
    g_hook = Platform::AddCreationHook(&CWnd::CreationHook, nullptr);
    return g_hook != 0;
}

void CWnd::RemoveCreationHook() {
    if (g_hook != 0) {
        Platform::RemoveCreationHook(g_hook);
        g_hook = 0;
    }
}

void CWnd::CreationHook(int code, Platform::HWND window, Platform::CREATESTRUCT*, void*) {
    if (code != Platform::HCBT_CREATEWND) {
        return;
    }
    // The slot is read and emptied before anything else, so a further window created while this
    // one is being set up is not bound to the same object. An empty slot means the window was not
    // made through CreateWndEx, and it is left alone.
    CWnd** slot = WndRegistry::CreatingWndSlot();
    CWnd* pending = *slot;
    *slot = nullptr;
    if (pending == nullptr) {
        return;
    }
    if (pending->m_hWnd != nullptr) {
        DebugPrint("OVERRIDE HWND!!!!\n");
    }
    pending->m_hWnd = window;
    // Mapped before the procedure is swapped, so the first message to reach the wrapper already
    // finds its object.
    MapAdd(window, pending);
    // A window class may already use the wrapper as its procedure. Then there is nothing to save,
    // and WindowProc falls back to DefWindowProc. m_subclassed stays 0 in both cases, which marks
    // the window as created by the object, not attached.
    if (Platform::GetWindowProc(window) != &CWnd::WrapperWindowProc) {
        pending->m_previousProc = Platform::SetWindowProc(window, &CWnd::WrapperWindowProc);
    }
}

Platform::LRESULT CWnd::WrapperWindowProc(Platform::HWND window, Platform::UINT message,
                                          Platform::WPARAM wParam, Platform::LPARAM lParam) {
    CWnd* object = FromHandle(window);
    if (object == nullptr) {
        return Platform::DefWindowProc(window, message, wParam, lParam);
    }
    // The map still leads to this object although it now holds another handle or none, so the
    // message is dropped.
    if (object->m_hWnd != window) {
        return 0;
    }
    // The message is rebuilt from the arguments, with the time and cursor position taken now,
    // because a window procedure receives neither.
    Platform::MSG current;
    current.hwnd = window;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    current.time = Platform::GetTickCount();
    Platform::GetCursorPos(&current.pt);
    object->m_current = current;
    const Platform::LRESULT result = object->WindowProc(message, wParam, lParam);
    // The object is used again after its WindowProc returns, so a message handler must not delete
    // it.
    object->m_previous = object->m_current;
    return result;
}

// Only WM_INITDIALOG reaches the object, through OnInitDialog; other messages return 0.
Platform::LRESULT CWnd::WrapperDialogProc(Platform::HWND window, Platform::UINT message,
                                          Platform::WPARAM, Platform::LPARAM) {
    CWnd* object = FromHandle(window);
    return object != nullptr && message == Platform::WM_INITDIALOG ? object->OnInitDialog() : 0;
}

Platform::LRESULT CWnd::WindowProc(Platform::UINT message, Platform::WPARAM wParam,
                                   Platform::LPARAM lParam) {
    // Kept in a local because handling the message can change m_hWnd, and the cleanup below still
    // needs the old handle.
    const Platform::HWND window = m_hWnd;
    // The wrapper itself is ruled out as previous procedure, since calling it would lead straight
    // back here without end.
    const Platform::LRESULT result =
        m_previousProc != nullptr && m_previousProc != &CWnd::WrapperWindowProc &&
                m_previousProc != &Platform::DefWindowProc
            ? Platform::CallWindowProc(m_previousProc, window, message, wParam, lParam)
            : Platform::DefWindowProc(window, message, wParam, lParam);
    // WM_NCDESTROY is the last message a window receives, so the binding ends after the previous
    // procedure has seen it. The second test skips the cleanup if the object has meanwhile moved
    // to another handle.
    if (message == Platform::WM_NCDESTROY && window == m_hWnd) {
        // Does the whole job for an attached window. For a created one it returns at once, and the
        // lines that follow unmap the handle and restore the procedure.
        Detach();
        MapRemove(window);
        if (m_previousProc != nullptr && Platform::IsWindow(window)) {
            Platform::SetWindowProc(window, m_previousProc);
        }
        m_hWnd = nullptr;
        m_subclassed = 0;
    }
    return result;
}

CWnd::~CWnd() {
    // m_subclassed is 0 for a window made by CreateWndEx, which is destroyed here; an attached one
    // is only released by Detach. Derived parts are gone by now, so messages sent during the
    // destruction reach CWnd::WindowProc and not an override.
    if (m_hWnd != nullptr && m_subclassed == 0 && Platform::IsWindow(m_hWnd)) {
        Platform::DestroyWindow(m_hWnd);
    }
    Detach();
    if (m_hWnd != nullptr) {
        // Created but not destroyed (the window was gone already): forget the handle.
        MapRemove(m_hWnd);
    }
}

std::uint32_t CWnd::GetWindowStyle() const {
    return static_cast<std::uint32_t>(Platform::GetWindowLongPtr(m_hWnd, Platform::GWL_STYLE));
}

std::uint32_t CWnd::GetWindowExStyle() const {
    return static_cast<std::uint32_t>(Platform::GetWindowLongPtr(m_hWnd, Platform::GWL_EXSTYLE));
}

namespace {

// Bits are removed before others are added, so a bit named in both ends up set. Style 0x6 with
// remove 0x2 and add 0x1 becomes (0x6 & ~0x2) | 0x1 = 0x5.
bool ModifyLong(Platform::HWND window, int index, std::uint32_t remove, std::uint32_t add,
                Platform::UINT positionFlags) {
    const auto style = static_cast<std::uint32_t>(Platform::GetWindowLongPtr(window, index));
    Platform::SetWindowLongPtr(window, index, static_cast<std::intptr_t>((style & ~remove) | add));
    if (positionFlags != 0) {
        // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call
        // serves only to apply the caller's flags.
        Platform::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                               positionFlags | Platform::SWP_NOACTIVATE | Platform::SWP_NOZORDER |
                                   Platform::SWP_NOMOVE | Platform::SWP_NOSIZE);
    }
    return true;
}

}  // namespace

bool CWnd::ModifyWindowStyle(std::uint32_t remove, std::uint32_t add,
                             Platform::UINT positionFlags) {
    return ModifyLong(m_hWnd, Platform::GWL_STYLE, remove, add, positionFlags);
}

bool CWnd::ModifyWindowExStyle(std::uint32_t remove, std::uint32_t add,
                               Platform::UINT positionFlags) {
    return ModifyLong(m_hWnd, Platform::GWL_EXSTYLE, remove, add, positionFlags);
}

Platform::HWND CWnd::GetOwner() const {
    return m_owner != nullptr ? m_owner : Platform::GetParent(m_hWnd);
}

// Recorded in the object only; the window itself is not changed. Null brings back the parent as
// the answer of GetOwner.
void CWnd::SetOwner(Platform::HWND owner) {
    m_owner = owner;
}

// False lets PumpMessage go on to the parent windows and finally dispatch the message.
bool CWnd::PreTranslateMessage(const Platform::MSG&) {
    return false;
}

bool CWnd::Attach(Platform::HWND window) {
    // The window held so far gets its old procedure back and leaves the map before its handle is
    // overwritten.
    if (m_hWnd != nullptr && Platform::IsWindow(m_hWnd)) {
        Platform::SetWindowProc(m_hWnd, m_previousProc);
        MapRemove(m_hWnd);
    }
    m_hWnd = window;
    // A window that already has an object is not subclassed a second time, which would save the
    // wrapper as its own previous procedure.
    if (Platform::IsWindow(window) && FromHandle(window) == nullptr) {
        m_previousProc = Platform::SetWindowProc(window, &CWnd::WrapperWindowProc);
        MapAdd(window, this);
        m_subclassed = 1;
        // Called last, so an override already finds the handle, the map entry and the procedure in
        // place.
        OnAttach();
    }
    return true;
}

void CWnd::OnAttach() {}

// Works only for windows taken over by Attach; for a created window it changes nothing and returns
// null. Otherwise the window lives on with its former procedure, and the caller gets the handle
// back.
Platform::HWND CWnd::Detach() {
    if (m_hWnd == nullptr || m_subclassed == 0) {
        return nullptr;
    }
    const Platform::HWND old = m_hWnd;
    if (Platform::IsWindow(old)) {
        Platform::SetWindowProc(old, m_previousProc);
    }
    MapRemove(old);
    m_hWnd = nullptr;
    m_subclassed = 0;
    return old;
}

bool CWnd::CreateWnd(const char* className, const char* title, std::uint32_t style,
                     const Platform::RECT& rect, Platform::HWND parent, std::uintptr_t menu,
                     void* param) {
    return CreateWndEx(0, className, title, style, rect, parent, menu, param);
}

bool CWnd::CreateWndEx(std::uint32_t exStyle, const char* className, const char* title,
                       std::uint32_t style, const Platform::RECT& rect, Platform::HWND parent,
                       std::uintptr_t menu, void* param) {
    // The object must be in the slot before CreateWindowEx, because the hook runs inside that
    // call.
    CWnd** slot = WndRegistry::CreatingWndSlot();
    *slot = this;
    // The rectangle holds edges, while the call wants a size: left 10 and right 110 give a width
    // of 100.
    const Platform::HWND window =
        Platform::CreateWindowEx(exStyle, className, title, style, rect.left, rect.top,
                                 rect.Width(), rect.Height(), parent, menu, nullptr, param);
    if (*slot == this) {
        // No hook took the object (creation failed before it ran, or no hook is installed).
        *slot = nullptr;
    }
    if (window == nullptr) {
        // The hook can bind the handle before creation fails. If that window no longer exists, its
        // map entry and the handle are dropped here.
        if (m_hWnd != nullptr && !Platform::IsWindow(m_hWnd)) {
            MapRemove(m_hWnd);
            m_hWnd = nullptr;
        }
        return false;
    }
    if (m_hWnd != window) {
        // Nobody captured it (no creation hook in this program): do not leave it unwrapped.
        Platform::DestroyWindow(window);
        return false;
    }
    return true;
}

bool CWnd::DestroyWnd() {
    // DestroyWindow can clear m_hWnd through WM_NCDESTROY while it runs, so the handle is copied
    // first. Attached windows are destroyed as well, and the result is true even without a window.
    const Platform::HWND window = m_hWnd;
    if (window != nullptr) {
        Platform::DestroyWindow(window);
    }
    m_hWnd = nullptr;
    return true;
}

Platform::LRESULT CWnd::Send(Platform::UINT message, Platform::WPARAM wParam,
                             Platform::LPARAM lParam) {
    return Platform::SendMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::SetWindowPosition(Platform::HWND insertAfter, int x, int y, int width, int height,
                             Platform::UINT flags) {
    return Platform::SetWindowPos(m_hWnd, insertAfter, x, y, width, height, flags);
}

// Does nothing outside a modal loop, so a second call cannot replace the first result.
void CWnd::EndModal(int result) {
    if (m_modal != 0) {
        m_modalResult = result;
        m_modal = 0;
        // The loop tests m_modal only between messages, and GetMessage may be waiting for one. The
        // empty message wakes it.
        Platform::PostMessage(m_hWnd, Platform::WM_NULL, 0, 0);
    }
}

int CWnd::PumpMessage() {
    Platform::MSG message;
    const int got = Platform::GetMessage(&message, nullptr, 0, 0);
    // Zero is WM_QUIT and a negative value an error; neither leaves a message to dispatch.
    if (got <= 0) {
        return got;
    }
    // A message without a window, such as one posted to the thread, skips this walk and goes
    // straight to dispatch. Unwrapped windows on the way up are passed over.
    for (Platform::HWND window = message.hwnd; window != nullptr;
         window = Platform::GetParent(window)) {
        CWnd* object = FromHandle(window);
        if (object != nullptr && object->PreTranslateMessage(message)) {
            return got;
        }
    }
    // Turns key presses into character messages, so it must come before the dispatch and is
    // skipped for consumed messages.
    Platform::TranslateMessage(&message);
    Platform::DispatchMessage(&message);
    return got;
}

// EndModal clears m_modal from within a handler, which ends the loop after that message. If a quit
// or an error ends it instead, the return value is whatever m_modalResult already held.
int CWnd::RunModalLoop() {
    m_modal = 1;
    while (m_modal != 0 && PumpMessage() > 0) {
    }
    m_modal = 0;
    return m_modalResult;
}

bool CWnd::Post(Platform::UINT message, Platform::WPARAM wParam, Platform::LPARAM lParam) const {
    return Platform::PostMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::SetWindowText(const std::string& text) const {
    return Platform::SetWindowText(m_hWnd, text);
}

std::string CWnd::GetWindowText() const {
    return Platform::GetWindowText(m_hWnd);
}

// An empty string counts as missing, and the present title is then kept.
bool CWnd::SetWindowTextFromResource(unsigned id) const {
    const std::string text = CWinUtils::LoadString(id);
    return !text.empty() && SetWindowText(text);
}

// The child's id doubles as the string id, so the two numberings must agree. Children without a
// string keep their text.
void CWnd::SetChildTextsFromResource() const {
    for (Platform::HWND child : Platform::EnumChildWindows(m_hWnd)) {
        const auto id = static_cast<unsigned>(Platform::GetWindowLongPtr(child, Platform::GWLP_ID));
        const std::string text = CWinUtils::LoadString(id);
        if (!text.empty()) {
            Platform::SetWindowText(child, text);
        }
    }
}

// The first child with the id wins if several share it.
Platform::HWND CWnd::GetDlgItem(int id) const {
    for (Platform::HWND child : Platform::EnumChildWindows(m_hWnd)) {
        if (Platform::GetWindowLongPtr(child, Platform::GWLP_ID) == id) {
            return child;
        }
    }
    return nullptr;
}

bool CWnd::SetDlgItemText(int id, const std::string& text) const {
    const Platform::HWND item = GetDlgItem(id);
    return item != nullptr && Platform::SetWindowText(item, text);
}

// Empty for a missing child as well as for one without text.
std::string CWnd::GetDlgItemText(int id) const {
    const Platform::HWND item = GetDlgItem(id);
    return item != nullptr ? Platform::GetWindowText(item) : std::string();
}

// A return of 0 may be the child's own answer or mean that there is no such child.
Platform::LRESULT CWnd::SendDlgItemMessage(int id, Platform::UINT message, Platform::WPARAM wParam,
                                           Platform::LPARAM lParam) const {
    const Platform::HWND item = GetDlgItem(id);
    return item != nullptr ? Platform::SendMessage(item, message, wParam, lParam) : 0;
}

bool CWnd::SetIcon(const CWinUtils::CIcon& icon) const {
    return CWinUtils::SetWindowIcon(m_hWnd, icon);
}

// The null rectangle stands for the whole client area.
bool CWnd::Invalidate(bool erase) const {
    return Platform::InvalidateRect(m_hWnd, nullptr, erase);
}

bool CWnd::Validate() const {
    return Platform::ValidateRect(m_hWnd, nullptr);
}

bool CWnd::Update() const {
    return Platform::UpdateWindow(m_hWnd);
}

Platform::HWND CWnd::SetFocus() const {
    return Platform::SetFocus(m_hWnd);
}

Platform::HWND CWnd::SetCapture() const {
    return Platform::SetCapture(m_hWnd);
}

bool CWnd::SetForeground() const {
    return Platform::SetForegroundWindow(m_hWnd);
}

bool CWnd::Enable(bool enable) const {
    return Platform::EnableWindow(m_hWnd, enable);
}

bool CWnd::Show(int command) const {
    return Platform::ShowWindow(m_hWnd, command);
}

bool CWnd::IsVisible() const {
    return Platform::IsWindowVisible(m_hWnd);
}

bool CWnd::IsIconic() const {
    return Platform::IsIconic(m_hWnd);
}

bool CWnd::IsZoomed() const {
    return Platform::IsZoomed(m_hWnd);
}

bool CWnd::Move(int x, int y, int width, int height, bool repaint) const {
    return Platform::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

bool CWnd::Center() const {
    return Platform::CenterWindow(m_hWnd);
}

Platform::RECT CWnd::GetClientRect() const {
    Platform::RECT rect;
    Platform::GetClientRect(m_hWnd, &rect);
    return rect;
}

Platform::RECT CWnd::GetWindowRect() const {
    Platform::RECT rect;
    Platform::GetWindowRect(m_hWnd, &rect);
    return rect;
}

bool CWnd::ClientToScreen(Platform::POINT* point) const {
    return Platform::ClientToScreen(m_hWnd, point);
}

bool CWnd::ScreenToClient(Platform::POINT* point) const {
    return Platform::ScreenToClient(m_hWnd, point);
}

std::uintptr_t CWnd::SetTimer(std::uintptr_t id, std::uint32_t intervalMs) const {
    return Platform::SetTimer(m_hWnd, id, intervalMs);
}

bool CWnd::KillTimer(std::uintptr_t id) const {
    return Platform::KillTimer(m_hWnd, id);
}

Platform::HWND CWnd::GetParent() const {
    return Platform::GetParent(m_hWnd);
}

// A context obtained here is to be handed back through ReleaseDC on the same object.
Platform::HDC CWnd::GetDC() const {
    return Platform::GetDC(m_hWnd);
}

int CWnd::ReleaseDC(Platform::HDC dc) const {
    return Platform::ReleaseDC(m_hWnd, dc);
}

int CWnd::MessageBox(const std::string& text, const std::string& caption,
                     Platform::UINT type) const {
    return Platform::MessageBox(m_hWnd, text, caption, type);
}

// The handle is returned even when there is no registry to record it in, but FindResourceModule
// will then not search it. A handle already on the list keeps its single entry.
Platform::HMODULE CWnd::LoadResourceModule(const std::string& name) {
    Platform::HMODULE module = Platform::LoadLibrary(name);
    SharedWndRegistry* registry = WndRegistry::Get();
    if (module != nullptr && registry != nullptr) {
        WndRegistry::Add(registry->modules, module, module);
    }
    return module;
}

// Only libraries on the shared list are freed; for others the result is false. The entry is
// removed first, so no search can reach a library that has been unloaded.
bool CWnd::FreeResourceModule(Platform::HMODULE module) {
    SharedWndRegistry* registry = WndRegistry::Get();
    if (module == nullptr || registry == nullptr ||
        !WndRegistry::Remove(registry->modules, module)) {
        return false;
    }
    return Platform::FreeLibrary(module);
}

// Libraries are searched in the order they were recorded, and the first one holding the resource
// wins.
Platform::HMODULE CWnd::FindResourceModule(const std::string& name, const std::string& type) {
    if (SharedWndRegistry* registry = WndRegistry::Get()) {
        for (const WndRegistryNode* node = registry->modules.first; node != nullptr;
             node = node->next) {
            auto* module = static_cast<Platform::HMODULE>(node->key);
            if (Platform::FindResource(module, type, name) != nullptr) {
                return module;
            }
        }
    }
    return nullptr;
}

}  // namespace Tamb
