/*
 * Checks RegistryValue, which ties one key of a LocalRegistry to assignment and arithmetic. Values
 * are stored as text, so the tests change the accessor and then compare the string found under the
 * key. A second accessor can come from a postfix operator, and such a copy holds the old value
 * until something is written through it.
 */
#include "foundation/registry/RegistryValue.h"

#include <gtest/gtest.h>

#include "foundation/registry/LocalRegistry.h"

namespace {

using Tamb::LocalRegistry;
using Tamb::RegistryValue;

struct Counter {
    int calls = 0;
    void OnChange(int, const std::string&) { ++calls; }
};

TEST(RegistryValueTest, InitialValueIsStoredAndWritesNotify) {
    LocalRegistry registry;
    Counter counter;
    registry.AddChangeHandler(Tamb::RegistryChangeHandler::Bind<&Counter::OnChange>(&counter));

    RegistryValue lives(registry, "Player.Lives", 3);
    EXPECT_EQ(registry.GetString("Player.Lives"), "3");
    lives = "7";
    lives += 2;
    EXPECT_EQ(lives.Int(), 9);
    // Storing the initial 3, assigning "7" and adding 2 each notify once; reading does not.
    EXPECT_EQ(counter.calls, 3);

    // Without an initial value the accessor creates no key and sends no change.
    RegistryValue unbound(registry, "Other");
    EXPECT_FALSE(registry.HasKey("Other"));
    EXPECT_EQ(counter.calls, 3);
}

TEST(RegistryValueTest, ArithmeticTable) {
    struct Case {
        const char* start;
        void (*apply)(RegistryValue&);
        const char* expected;
    };
    // The operand decides the form of the result: integers give plain digits, with 10 / 3 cut to
    // 3, and doubles give six decimals. Dividing -2147483648 by -1 would give 2147483648, which
    // does not fit into 32 bits, so the value stays. Text without a number counts as 0, so "junk"
    // becomes 1.
    const Case cases[] = {
        {"10", [](RegistryValue& v) { v += 5; }, "15"},
        {"10", [](RegistryValue& v) { v -= 15; }, "-5"},
        {"10", [](RegistryValue& v) { v *= 3; }, "30"},
        {"10", [](RegistryValue& v) { v /= 3; }, "3"},
        {"10", [](RegistryValue& v) { v /= 0; }, "10"},  // no division by zero
        {"-2147483648", [](RegistryValue& v) { v /= -1; }, "-2147483648"},
        {"1.5", [](RegistryValue& v) { v += 1.0; }, "2.500000"},
        {"3", [](RegistryValue& v) { v *= 0.5; }, "1.500000"},
        {"3", [](RegistryValue& v) { v /= 2.0; }, "1.500000"},
        {"ab", [](RegistryValue& v) { v += "cd"; }, "abcd"},
        {"x", [](RegistryValue& v) { v = 2.0; }, "2.000000"},
        {"41", [](RegistryValue& v) { ++v; }, "42"},
        {"41", [](RegistryValue& v) { --v; }, "40"},
        {"junk", [](RegistryValue& v) { ++v; }, "1"},
    };
    for (const Case& c : cases) {
        LocalRegistry registry;
        RegistryValue value(registry, "k", c.start);
        c.apply(value);
        EXPECT_EQ(registry.GetString("k"), c.expected) << c.start;
    }
}

TEST(RegistryValueTest, PostfixReturnsACopyHoldingThePreviousValue) {
    LocalRegistry registry;
    RegistryValue value(registry, "n", 5);
    // The copy has to keep 5 by itself, since the key already holds 6 by now.
    RegistryValue before = value++;
    EXPECT_TRUE(before.IsCopy());
    EXPECT_FALSE(value.IsCopy());
    EXPECT_EQ(before.Int(), 5);
    EXPECT_EQ(value.Int(), 6);
    RegistryValue again = value--;
    EXPECT_EQ(again.String(), "6");
    EXPECT_EQ(registry.GetString("n"), "5");

    // Writing through the copy writes the key and makes it live again.
    before = 10;
    EXPECT_FALSE(before.IsCopy());
    // This accessor sees the 10 because it reads the shared key and keeps no value of its own.
    EXPECT_EQ(value.Int(), 10);
}

TEST(RegistryValueTest, AssigningAccessorsCopiesTheValue) {
    LocalRegistry registry;
    RegistryValue a(registry, "a", "left");
    RegistryValue b(registry, "b", "right");
    a = b;
    EXPECT_EQ(registry.GetString("a"), "right");
    // Assignment moves the text only; the accessor stays bound to its own key.
    EXPECT_EQ(a.Key(), "a");
    EXPECT_DOUBLE_EQ(RegistryValue(registry, "f", 0.25).Float(), 0.25);
}

}  // namespace
