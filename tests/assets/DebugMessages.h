// Collects the debug messages a block of test code sends, as plain texts without the trailing
// line break and terminating zero.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/DebugViewer.h"

namespace AssetTest {

class DebugMessages {
public:
    DebugMessages() : viewer_(Platform::DebugViewerReceiver::Open()) {}
    bool IsOpen() const { return viewer_ != nullptr; }

    // Everything received so far.
    std::vector<std::string> Take() {
        std::vector<std::string> texts;
        while (viewer_) {
            auto message = viewer_->Receive(0);
            if (!message) {
                break;
            }
            std::string text = message->bytes;
            while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) {
                text.pop_back();
            }
            texts.push_back(text);
        }
        return texts;
    }

private:
    std::unique_ptr<Platform::DebugViewerReceiver> viewer_;
};

}  // namespace AssetTest
