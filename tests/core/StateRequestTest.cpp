#include "core/StateRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tamb::EventParameters;
using Tamb::Gamebase::ParseStateRequest;

TEST(StateRequest, NamesAndBracketParameters) {
    struct Case {
        std::string text;
        std::string name;
        EventParameters parameters;
    };
    const Case cases[] = {
        {"GSGame", "GSGame", {}},
        {"GSGame()", "GSGame", {}},
        // Only the pieces are trimmed: the space before "=" stays in the key, the one after it in
        // the value.
        {"GSGame(Level=3, Mode = hard)", "GSGame", {{"Level", "3"}, {"Mode ", " hard"}}},
        // No closing bracket: the name is cut, no parameters.
        {"GSGame(Level=3", "GSGame", {}},
        {"GSGame(a=1,a=2)", "GSGame", {{"a", "2"}}},
        {"GSGame(x=1=2)", "GSGame", {{"x", "1=2"}}},
        {"GSGame( , =v, k=,plain, )", "GSGame", {{"", "v"}, {"k", ""}}},
        {"GSGame(  spaced  =  both  )", "GSGame", {{"spaced  ", "  both"}}},
        // Only character 32 is trimmed.
        {"GSGame(\tk=v\t)", "GSGame", {{"\tk", "v\t"}}},
        // The first ")" after the first "(" ends the list; the rest is ignored.
        {"GS(a=1)tail(b=2)", "GS", {{"a", "1"}}},
        {"GS)(a=1)", "GS)", {{"a", "1"}}},
        {"(a=1)", "", {{"a", "1"}}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const auto request = ParseStateRequest(c.text);
        EXPECT_EQ(request.name, c.name) << c.text;
        EXPECT_EQ(request.parameters, c.parameters) << c.text;
    }
}

TEST(StateRequest, BracketParametersOverrideTheEventsOwn) {
    const EventParameters fromEvent = {{"Level", "1"}, {"Mode", "easy"}};
    const auto request = ParseStateRequest("GSGame(Level=7)", fromEvent);
    const EventParameters expected = {{"Level", "7"}, {"Mode", "easy"}};
    EXPECT_EQ(request.parameters, expected);
    EXPECT_EQ(ParseStateRequest("GSGame", fromEvent).parameters, fromEvent);
}

}  // namespace
