// Collects the debug messages the code under test sends, as the viewer would see them (without
// the trailing line break and zero byte), so tests can check the exact texts.
//
// Sending blocks while the viewer's queue is full (it is short), so a thread drains it all the
// time, as the real viewer would.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DebugViewer.h"

namespace FoundationTest {

class DebugCapture {
public:
    DebugCapture() : receiver_(Platform::DebugViewerReceiver::Open()) {
        EXPECT_TRUE(receiver_) << "debug viewer name taken";
        if (receiver_) {
            drain_ = std::thread([this] { Drain(); });
        }
    }

    ~DebugCapture() {
        stop_ = true;
        if (drain_.joinable()) {
            drain_.join();
        }
    }

    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Every message sent before the call, oldest first; the capture starts empty again.
    std::vector<std::string> Take() {
        std::unique_lock lock(mutex_);
        // Two idle rounds of the drain after this point mean the queue was empty after the
        // call began, so everything sent before it has arrived.
        const unsigned long target = idleRounds_ + 2;
        changed_.wait(lock, [&] { return idleRounds_ >= target || !receiver_; });
        std::vector<std::string> taken;
        taken.swap(messages_);
        return taken;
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
    void Drain() {
        while (!stop_) {
            auto message = receiver_->Receive(5);
            std::lock_guard lock(mutex_);
            if (message) {
                std::string text = message->bytes;
                if (!text.empty() && text.back() == '\0') {
                    text.pop_back();
                }
                if (!text.empty() && text.back() == '\n') {
                    text.pop_back();
                }
                messages_.push_back(text);
            } else {
                ++idleRounds_;
                changed_.notify_all();
            }
        }
    }

    std::unique_ptr<Platform::DebugViewerReceiver> receiver_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> messages_;
    unsigned long idleRounds_ = 0;
    std::atomic<bool> stop_{false};
    std::thread drain_;
};

}  // namespace FoundationTest
