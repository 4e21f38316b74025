/*
 * Carries debug messages from a program to a viewer process over a Unix datagram socket in Linux's
 * abstract namespace, so no socket file is left on disk. SendToDebugViewer packs identifier, size
 * and payload into one datagram and sends it over a connection kept for the whole process.
 * DebugViewerReceiver binds the name and unpacks one datagram per Receive call. Both ends build
 * the address with AbstractAddress, because they meet only if the name bytes and the length agree.
 */
#include "platform/DebugViewer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {
namespace {

// Every byte within the returned length is part of an abstract name, so the length must exclude
// the unused zeros. With a 2-byte family field, "abc" gives 2 + 1 + 3 = 6. Names too long for
// sun_path are cut.
socklen_t AbstractAddress(const std::string& name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::size_t len = std::min(name.size(), sizeof addr.sun_path - 1);
    std::memcpy(addr.sun_path + 1, name.data(), len);  // leading zero byte: abstract namespace
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len);
}

// One socket per process, connected while a viewer runs; reconnected when the viewer restarts.
struct ViewerConnection {
    int fd = -1;
    ~ViewerConnection() { Close(); }
    void Close() {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    bool Connect() {
        Close();
        fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        sockaddr_un addr;
        const socklen_t len = AbstractAddress(DebugViewerName(), addr);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
            Close();
            return false;
        }
        return true;
    }
};

}  // namespace

std::string DebugViewerName() {
    const char* name = std::getenv("VANTOR_DEBUG_VIEWER");
    // A variable that is set but empty counts as unset.
    return name && *name ? name : kDebugViewerName;
}

bool SendToDebugViewer(std::uint32_t identifier, const void* data, std::size_t size) {
    static ViewerConnection connection;
    // Header of 8 bytes, the identifier and then the payload size, both in the machine's own byte
    // order since the two ends share a host.
    std::vector<unsigned char> packet(8 + size);
    const std::uint32_t size32 = static_cast<std::uint32_t>(size);
    std::memcpy(packet.data(), &identifier, 4);
    std::memcpy(packet.data() + 4, &size32, 4);
    if (size > 0) {
        std::memcpy(packet.data() + 8, data, size);
    }
    // The second attempt is for a connection that went stale since the last call: the failed send
    // closes it and the next pass reconnects. With no viewer running, Connect fails and the call
    // returns without a retry.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (connection.fd < 0 && !connection.Connect()) {
            return false;
        }
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the process.
        if (send(connection.fd, packet.data(), packet.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(packet.size())) {
            return true;
        }
        connection.Close();  // the viewer went away or was restarted
    }
    return false;
}

// Owns the bound socket; copying is deleted because two owners would close the same descriptor
// twice.
struct DebugViewerReceiver::State {
    explicit State(int socket) : fd(socket) {}
    ~State() { close(fd); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    int fd;
};

DebugViewerReceiver::DebugViewerReceiver(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<DebugViewerReceiver> DebugViewerReceiver::Open(const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    sockaddr_un addr;
    const socklen_t len = AbstractAddress(name, addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<DebugViewerReceiver>(
        new DebugViewerReceiver(std::make_unique<State>(fd)));
}

DebugViewerReceiver::~DebugViewerReceiver() = default;

std::optional<ViewerMessage> DebugViewerReceiver::Receive(int timeoutMs) {
    pollfd pfd{state_->fd, POLLIN, 0};
    // A timeout and a poll error both come back as no message. A negative timeout waits without
    // limit.
    if (poll(&pfd, 1, timeoutMs) <= 0) {
        return std::nullopt;
    }
    // Room for 131072 bytes; recv cuts off and drops whatever part of a longer datagram does not
    // fit.
    std::vector<unsigned char> buffer(1 << 17);
    const ssize_t got = recv(state_->fd, buffer.data(), buffer.size(), 0);
    if (got < 8) {
        return std::nullopt;
    }
    ViewerMessage message;
    std::uint32_t size = 0;
    std::memcpy(&message.identifier, buffer.data(), 4);
    std::memcpy(&size, buffer.data() + 4, 4);
    // The sender's size is not taken on faith: if 20 bytes arrive and the header claims 100, only
    // the 12 bytes after the header are used.
    size = std::min<std::uint32_t>(size, static_cast<std::uint32_t>(got - 8));
    message.bytes.assign(reinterpret_cast<const char*>(buffer.data()) + 8, size);
    return message;
}

}  // namespace Platform
