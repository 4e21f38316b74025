/*
 * Checks that a factory creates objects by registered name, keeps the first registration unless
 * told to overwrite, and gives the objects a class name that survives cloning.
 */
#include "core/CloneFactory.h"

#include <gtest/gtest.h>

namespace {

struct Thing : Tamb::ICloneAble {
    explicit Thing(int v = 0) : value(v) {}
    // Copies the whole object, base part included, which is how a clone keeps its class name.
    std::unique_ptr<ICloneAble> Clone() const override { return std::make_unique<Thing>(*this); }
    int value;
};

TEST(CloneFactory, RegisterWithAndWithoutOverwrite) {
    Tamb::CCloneFactory factory;
    EXPECT_TRUE(factory.Register("Thing", [] { return std::make_unique<Thing>(1); }));
    EXPECT_FALSE(factory.Register("Thing", [] { return std::make_unique<Thing>(2); }));
    auto first = factory.Create("Thing");
    ASSERT_TRUE(first);
    // A value of 1 shows that the refused second registration left the first one in place.
    EXPECT_EQ(static_cast<Thing&>(*first).value, 1);
    EXPECT_EQ(first->GetClassName(), "Thing");

    EXPECT_TRUE(factory.Register(
        "Thing", [] { return std::make_unique<Thing>(2); }, true));
    EXPECT_EQ(static_cast<Thing&>(*factory.Create("Thing")).value, 2);
}

TEST(CloneFactory, UnknownAndCaseSensitiveNames) {
    Tamb::CCloneFactory factory;
    factory.Register<Thing>("Thing");
    EXPECT_EQ(factory.Create("thing"), nullptr);
    EXPECT_EQ(factory.Create(""), nullptr);
    auto clone = factory.Create("Thing")->Clone();
    EXPECT_EQ(clone->GetClassName(), "Thing");
}

}  // namespace
