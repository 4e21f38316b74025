// State requests by name: the text of "App.ChangeState", "App.PushState" and
// "App.PushStateOnStack" names a registered state and may carry parameters in brackets, e.g.
// "GSGame(Level=3, Mode = hard)".
//
// Parsing: the parameters start as a copy of the event's map. The text between the first "("
// and the first ")" after it is split at every ","; each piece loses its leading and trailing
// spaces (character 32 only) and, when it holds a "=", gives key = text before the first "=",
// value = text after it (not trimmed further; a later key replaces an earlier one). The name is
// the text before the "(" whether or not a ")" follows.
#pragma once

#include <string>

#include "core/EventRecords.h"

namespace Tamb::Gamebase {

enum class StateRequestKind { Change, Push, PushOnStack };

struct StateRequest {
    std::string name;
    EventParameters parameters;
};

StateRequest ParseStateRequest(const std::string& text,
                               const EventParameters& eventParameters = {});

// Warnings for a request naming no registered state; %s is the full request text.
inline constexpr const char* kChangeToUnregisteredState =
    "XFrameApp: Trying to change to unregistered state %s";
inline constexpr const char* kPushUnregisteredState =
    "XFrameApp: Trying to push unregistered state %s";

// Reports the warning that fits the request kind (push-on-stack requests are push requests).
bool WarnUnregisteredState(StateRequestKind kind, const std::string& requestText);

}  // namespace Tamb::Gamebase
