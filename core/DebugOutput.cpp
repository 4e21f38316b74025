#include "core/DebugOutput.h"

#include <cstdio>

#include "platform/DebugViewer.h"

namespace Tamb::Debug {
namespace {

bool Send(const ModuleSettings& settings, const std::string& text) {
    std::string bytes = settings.prefix + text;
    bytes.push_back('\0');
    return Platform::SendToDebugViewer(0, bytes.data(), bytes.size());
}

}  // namespace

bool SendV(const ModuleSettings& settings, Kind kind, const char* format, va_list args) {
    const std::uint32_t flag = kind == Kind::Print     ? kMessages
                               : kind == Kind::Warning ? kWarnings
                                                       : kErrors;
    if ((settings.flags & flag) == 0) {
        return false;
    }
    char buffer[kMaxMessageLength + 1];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (written < 0) {
        buffer[0] = '\0';
    }
    std::string text = kind == Kind::Warning ? "[Warning]" : kind == Kind::Error ? "[Error]" : "";
    text += buffer;
    text += '\n';
    return Send(settings, text);
}

bool SendText(const ModuleSettings& settings, const std::string& text) {
    if ((settings.flags & kMessages) == 0) {
        return false;
    }
    return Send(settings, text + "\n");
}

}  // namespace Tamb::Debug
