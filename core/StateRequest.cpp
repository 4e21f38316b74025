/*
 * Turns the text of a state request into a state name and a parameter map, and reports requests
 * whose name is not registered. Parameters in the text are written over the copied event map, so
 * they win over event parameters with the same key.
 */
#include "core/StateRequest.h"

#include "core/DebugOutput.h"

namespace Tamb::Gamebase {

namespace {

std::string TrimSpaces(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(' ');
    // Text of spaces alone must leave here, since substr throws when its start is npos.
    if (first == std::string::npos) {
        return std::string();
    }
    const std::string::size_type last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

StateRequest ParseStateRequest(const std::string& text, const EventParameters& eventParameters) {
    StateRequest request;
    request.name = text;
    request.parameters = eventParameters;
    const std::string::size_type open = text.find('(');
    if (open == std::string::npos) {
        return request;
    }
    request.name = text.substr(0, open);
    const std::string::size_type close = text.find(')', open + 1);
    // An unclosed "GSGame(Level=3" gives the name GSGame and only the event's parameters.
    if (close == std::string::npos) {
        return request;
    }
    const std::string inner = text.substr(open + 1, close - open - 1);
    std::string::size_type start = 0;
    // "Level=3, Mode = hard" gives "Level" = "3" and "Mode " = " hard": spaces around "=" stay in
    // key and value.
    while (true) {
        const std::string::size_type comma = inner.find(',', start);
        const std::string piece = TrimSpaces(
            inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        const std::string::size_type equals = piece.find('=');
        if (equals != std::string::npos) {
            request.parameters[piece.substr(0, equals)] = piece.substr(equals + 1);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return request;
}

bool WarnUnregisteredState(StateRequestKind kind, const std::string& requestText) {
    if (kind == StateRequestKind::Change) {
        return DebugWarning(kChangeToUnregisteredState, requestText.c_str());
    }
    return DebugWarning(kPushUnregisteredState, requestText.c_str());
}

}  // namespace Tamb::Gamebase
