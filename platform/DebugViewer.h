// The channel to the debug viewer ("Lognook V2"). On Linux the viewer is a datagram socket in
// the abstract namespace under that name; finding the viewer is a connect, and one message is
// one datagram: identifier (u32), size (u32), then the bytes. On Windows the viewer is a
// message-only window titled with the name; finding it is FindWindowEx, and one message is one
// WM_COPYDATA (dwData the identifier, then the bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

inline constexpr const char* kDebugViewerName = "Lognook V2";

// The name in use: kDebugViewerName, unless the environment variable VANTOR_DEBUG_VIEWER names
// another (tests use a private name per process so parallel runs do not hear each other).
std::string DebugViewerName();

struct ViewerMessage {
    std::uint32_t identifier = 0;
    std::string bytes;  // exactly the bytes sent, terminating zero included
};

// Sends one message to the running viewer. False when no viewer runs (nothing is sent).
bool SendToDebugViewer(std::uint32_t identifier, const void* data, std::size_t size);

// The receiving side, as the viewer (tools/lognook) and tests use it.
class DebugViewerReceiver {
public:
    // Binds the viewer's name; Open fails while another viewer runs.
    static std::unique_ptr<DebugViewerReceiver> Open(const std::string& name = DebugViewerName());
    ~DebugViewerReceiver();
    DebugViewerReceiver(const DebugViewerReceiver&) = delete;
    DebugViewerReceiver& operator=(const DebugViewerReceiver&) = delete;

    // Waits up to timeoutMs (negative: forever) for one message.
    std::optional<ViewerMessage> Receive(int timeoutMs);

private:
    struct State;  // the back end's receiving end
    explicit DebugViewerReceiver(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace Platform
