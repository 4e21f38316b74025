// The debug service ("Logger"): named message categories, each routed to the debug output
// and/or appended to the log file "log.txt" in the write folder (core/WriteFolder.h).
//
// A category that was never configured has both routes off. The service is owned by the
// framework and published by it; it keeps no file open between writes.
#pragma once

#include <map>
#include <string>

#include "core/Service.h"

namespace Tamb {

class IDebugService : public Tamb::Service::Service {
public:
    virtual void SetOutput(const std::string& category, bool on) = 0;
    virtual void SetLog(const std::string& category, bool on) = 0;
    virtual bool IsOutput(const std::string& category) const = 0;
    virtual bool IsLog(const std::string& category) const = 0;
    // The text goes out as it is (it is not a format).
    virtual void Write(const std::string& category, const std::string& text) = 0;
    // Formats only when the category's output is on, then writes.
    virtual void Printf(const std::string& category, const char* format, ...)
        __attribute__((format(printf, 3, 4))) = 0;
};

class DebugService : public IDebugService {
public:
    static constexpr int kMaxFormattedLength = 4999;

    void SetOutput(const std::string& category, bool on) override;
    void SetLog(const std::string& category, bool on) override;
    bool IsOutput(const std::string& category) const override;
    bool IsLog(const std::string& category) const override;
    void Write(const std::string& category, const std::string& text) override;
    void Printf(const std::string& category, const char* format, ...) override
        __attribute__((format(printf, 3, 4)));

private:
    struct Routes {
        bool output = false;
        bool log = false;
    };
    std::map<std::string, Routes> categories_;
};

}  // namespace Tamb
