/*
 * Tests a registry that keeps text values by key, converts them to numbers when they are read, and
 * tells registered handlers of changes. A handler gets a kind and the key: 0 for a new key, 1 for
 * a write to an existing one, 2 for a removal. The tests register handlers that record these
 * calls, then compare the record or the stored text with what is expected. Merging changes values
 * without telling the handlers.
 */
#include "foundation/registry/LocalRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tamb::LocalRegistry;
using Tamb::RegistryChangeHandler;
using Change = std::pair<int, std::string>;

// Records every notification it receives.
struct Recorder {
    std::vector<Change> changes;
    void OnChange(int kind, const std::string& key) { changes.emplace_back(kind, key); }
    RegistryChangeHandler Handler() {
        // The handler is bound to this recorder, so the recorder has to stay alive while the
        // registry can still notify.
        return RegistryChangeHandler::Bind<&Recorder::OnChange>(this);
    }
};

TEST(LocalRegistryTest, NotificationKindsAndOrder) {
    LocalRegistry registry;
    Recorder recorder;
    registry.AddChangeHandler(recorder.Handler());

    registry.SetString("b", "1");
    registry.SetString("b", "1");  // unchanged value still counts as a change
    registry.SetInteger("a", 5);
    registry.Remove("missing");
    registry.Remove("b");
    registry.SetString("c", "x");
    // Clearing reports each key that is left as a removal, here "a" and then "c".
    registry.Clear();

    const std::vector<Change> expected = {{0, "b"}, {1, "b"}, {0, "a"}, {2, "b"},
                                          {0, "c"}, {2, "a"}, {2, "c"}};
    EXPECT_EQ(recorder.changes, expected);
    EXPECT_TRUE(registry.IsEmpty());
}

TEST(LocalRegistryTest, HandlersAreCalledInRegistrationOrderAndOnlyOnce) {
    LocalRegistry registry;
    std::vector<std::string> calls;
    struct Named {
        std::vector<std::string>* calls;
        std::string name;
        void OnChange(int, const std::string& key) { calls->push_back(name + ":" + key); }
    };
    Named first{&calls, "first"};
    Named second{&calls, "second"};
    auto firstHandler = RegistryChangeHandler::Bind<&Named::OnChange>(&first);
    registry.AddChangeHandler(firstHandler);
    registry.AddChangeHandler(RegistryChangeHandler::Bind<&Named::OnChange>(&second));
    registry.AddChangeHandler(firstHandler);             // already there
    registry.AddChangeHandler(RegistryChangeHandler());  // empty: skipped when notifying

    registry.SetString("k", "v");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:k", "second:k"}));

    calls.clear();
    // An equal handler is enough to find the registered one, so the caller keeps firstHandler for
    // this call.
    registry.RemoveChangeHandler(firstHandler);
    registry.SetString("k", "w");
    EXPECT_EQ(calls, (std::vector<std::string>{"second:k"}));
}

TEST(LocalRegistryTest, HandlerMayWriteValuesRecursively) {
    LocalRegistry registry;
    struct Mirror {
        LocalRegistry* registry;
        std::vector<Change> seen;
        void OnChange(int kind, const std::string& key) {
            seen.emplace_back(kind, key);
            if (key == "FX.Volume") {
                // The new value is already stored when the handler runs, so "50" can be copied.
                // The write calls this handler again before returning; it ends there because
                // "FX.Copy" does not match the test above.
                registry->SetString("FX.Copy", registry->GetString(key));
            }
        }
    } mirror{&registry, {}};
    registry.AddChangeHandler(RegistryChangeHandler::Bind<&Mirror::OnChange>(&mirror));

    registry.SetInteger("FX.Volume", 50);
    EXPECT_EQ(registry.GetString("FX.Copy"), "50");
    EXPECT_EQ(mirror.seen, (std::vector<Change>{{0, "FX.Volume"}, {0, "FX.Copy"}}));
}

TEST(LocalRegistryTest, RemoveWithTheMapsOwnKeyNotifiesThatKey) {
    LocalRegistry registry;
    Recorder recorder;
    registry.SetString("only", "1");
    registry.AddChangeHandler(recorder.Handler());
    // The argument refers to a key taken from Values(), which erasing the entry may destroy; the
    // notification must still carry "only".
    registry.Remove(registry.Values().begin()->first);
    EXPECT_EQ(recorder.changes, (std::vector<Change>{{2, "only"}}));
}

TEST(LocalRegistryTest, IntegerReadings) {
    struct Case {
        const char* text;
        std::int64_t integer;
        std::uint64_t unsignedValue;
    };
    const Case cases[] = {
        {"0x10", 16, 16},
        {"12abc", 12, 12},
        {"#ff", 255, 255},
        {"  42", 42, 42},
        {"-7", -7, static_cast<std::uint64_t>(-7)},
        {"abc", 0, 0},
        {"", 0, 0},
    };
    // The text is parsed on reading: leading spaces are skipped, "0x" and "#" mean hexadecimal,
    // parsing stops at the first character that does not fit, and no digits give 0. Read as
    // unsigned, "-7" wraps to 2^64 - 7.
    for (const Case& c : cases) {
        LocalRegistry registry;
        registry.SetString("k", c.text);
        EXPECT_EQ(registry.GetInteger("k"), c.integer) << c.text;
        EXPECT_EQ(registry.GetUnsigned("k"), c.unsignedValue) << c.text;
    }
    LocalRegistry empty;
    EXPECT_EQ(empty.GetInteger("absent"), 0);
    EXPECT_EQ(empty.GetUnsigned("absent"), 0u);
    EXPECT_EQ(empty.GetFloat("absent"), 0.0);
    EXPECT_EQ(empty.GetString("absent"), "");
    // Checked last to show that the four reads above did not create the key.
    EXPECT_FALSE(empty.HasKey("absent"));
}

TEST(LocalRegistryTest, WritersStoreTheirPrintedForms) {
    LocalRegistry registry;
    registry.AddInteger("counter", 1);  // missing key counts as 0
    EXPECT_EQ(registry.GetString("counter"), "1");
    registry.AddInteger("counter", -3);
    EXPECT_EQ(registry.GetString("counter"), "-2");

    registry.SetLong("long", 1234567890123LL);
    EXPECT_EQ(registry.GetString("long"), "1234567890123");

    registry.SetString("u", "0xFFFFFFFFFFFFFFFF");
    // The hexadecimal text reads as 2^64 - 1; the sum is stored back in decimal.
    registry.AddUnsigned("u", 1);  // wraps in unsigned arithmetic
    EXPECT_EQ(registry.GetString("u"), "0");

    registry.SetString("max", "9223372036854775807");
    registry.AddInteger("max", 1);  // wraps instead of overflowing
    EXPECT_EQ(registry.GetString("max"), "-9223372036854775808");

    registry.SetDecimal("dec", -45);
    registry.AddDecimal("dec", 5);
    EXPECT_EQ(registry.GetString("dec"), "-40");
    EXPECT_EQ(registry.GetDecimal("dec"), -40);
}

TEST(LocalRegistryTest, FloatsUseThirtySignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "0.5"},
        {100.0, "100"},
        {static_cast<double>(0.1f), "0.100000001490116119384765625"},
        {0.1, "0.100000000000000005551115123126"},
        {1e-5, "1.00000000000000008180305391403e-05"},
        {-2.25, "-2.25"},
    };
    // Digits stop at 30 and trailing zeros are dropped: 0.1f needs 27 digits to be exact, 0.1 is
    // rounded at the 30th. Very small values switch to an exponent.
    for (const Case& c : cases) {
        LocalRegistry registry;
        registry.SetFloat("f", c.value);
        EXPECT_EQ(registry.GetString("f"), c.text);
        EXPECT_EQ(registry.GetFloat("f"), c.value) << c.text;  // the form reads back exactly
    }
    LocalRegistry registry;
    registry.SetFloat("f", 1.5);
    registry.AddFloat("f", 0.25);
    EXPECT_EQ(registry.GetString("f"), "1.75");
    registry.SetString("g", " 3.5x");
    EXPECT_EQ(registry.GetFloat("g"), 3.5);
}

TEST(LocalRegistryTest, MergeCopiesWithoutNotifying) {
    LocalRegistry target;
    target.SetString("a", "old");
    target.SetString("b", "keep");
    LocalRegistry source;
    source.SetString("a", "new");
    source.SetString("c", "added");
    Recorder recorder;
    target.AddChangeHandler(recorder.Handler());

    // The flag decides whether existing keys are replaced: with false "a" stays "old" while the
    // missing "c" is added.
    target.Merge(source, false);
    EXPECT_EQ(target.GetString("a"), "old");
    EXPECT_EQ(target.GetString("c"), "added");
    target.Merge(source, true);
    EXPECT_EQ(target.GetString("a"), "new");
    EXPECT_EQ(target.GetString("b"), "keep");
    // Merging a registry into itself must not add or lose a key: a, b and c make 3.
    target.Merge(target, true);
    EXPECT_EQ(target.Count(), 3u);
    // The recorder joined after the first two writes, so an empty list covers the three merges
    // alone.
    EXPECT_TRUE(recorder.changes.empty());
}

}  // namespace
