// Collects the debug messages the code under test sends, as the viewer would see them (without
// the trailing line break and zero byte), so tests can check the exact texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/DebugViewer.h"

namespace FoundationTest {

class DebugCapture {
public:
    DebugCapture() : receiver_(Platform::DebugViewerReceiver::Open()) {
        EXPECT_TRUE(receiver_) << "debug viewer name taken";
    }

    // Every message received so far, oldest first; the capture starts empty again.
    std::vector<std::string> Take() {
        std::vector<std::string> messages;
        if (!receiver_) {
            return messages;
        }
        while (auto message = receiver_->Receive(0)) {
            std::string text = message->bytes;
            if (!text.empty() && text.back() == '\0') {
                text.pop_back();
            }
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            messages.push_back(text);
        }
        return messages;
    }

    // The messages joined by '|' (handy in table-driven expectations).
    std::string TakeJoined() {
        std::string joined;
        for (const std::string& m : Take()) {
            if (!joined.empty()) {
                joined += '|';
            }
            joined += m;
        }
        return joined;
    }

private:
    std::unique_ptr<Platform::DebugViewerReceiver> receiver_;
};

}  // namespace FoundationTest
