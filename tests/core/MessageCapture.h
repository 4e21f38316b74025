// Receives the debug output of the test process as a viewer would, so tests can check the exact
// messages the code under test reports.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/DebugViewer.h"

namespace CoreTest {

class MessageCapture {
public:
    MessageCapture() : viewer_(Platform::DebugViewerReceiver::Open()) {}

    bool IsOpen() const { return viewer_ != nullptr; }

    // The next message without its "\n" and terminating zero; none when nothing arrives.
    std::optional<std::string> Next(int timeoutMs = 1000) {
        if (!viewer_) {
            return std::nullopt;
        }
        auto message = viewer_->Receive(timeoutMs);
        if (!message) {
            return std::nullopt;
        }
        std::string text = message->bytes;
        if (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    // True when no further message is waiting (messages are sent synchronously).
    bool Empty() { return !Next(0).has_value(); }

private:
    std::unique_ptr<Platform::DebugViewerReceiver> viewer_;
};

}  // namespace CoreTest
