/*
 * Checks how the ABI record of a plug-in is judged against the one the host expects. Each case
 * takes a matching record from MakePluginAbi, alters at most one field, and compares the verdict,
 * the usability and the description. The other test shows that records of two kinds agree once the
 * kind is made equal.
 */
#include "plugins/contracts/PluginAbi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Vantor::AbiCheck;
using Vantor::PluginAbi;
using Vantor::PluginKind;

TEST(PluginAbi, ALibraryIsUsableOnlyWithTheSameContractAndRecords) {
    struct Case {
        const char* what;
        std::function<void(PluginAbi&)> change;
        AbiCheck check;
        std::string description;
    };
    // The texts hold literal numbers: version 1 less 1 gives "contract version 0, expected 1".
    // Raising the contract version or renumbering the renderer kind means editing them too.
    const Case cases[] = {
        {"same", [](PluginAbi&) {}, AbiCheck::Match, "ABI matches"},
        {"older contract", [](PluginAbi& abi) { abi.contractVersion -= 1; }, AbiCheck::WrongVersion,
         "contract version 0, expected 1"},
        {"other kind", [](PluginAbi& abi) { abi.kind = 3; }, AbiCheck::WrongKind,
         "plug-in kind 3, expected 1"},
        {"bigger section", [](PluginAbi& abi) { abi.imageSectionSize += 4; },
         AbiCheck::WrongRecords, "shared record sizes differ"},
        {"other string", [](PluginAbi& abi) { abi.stringSize = 8; }, AbiCheck::WrongRecords,
         "shared record sizes differ"},
        {"shorter record", [](PluginAbi& abi) { abi.recordSize = 12; }, AbiCheck::WrongRecords,
         "shared record sizes differ"},
    };
    for (const Case& c : cases) {
        // A fresh record per case, so that changes do not add up from row to row.
        PluginAbi theirs = Vantor::MakePluginAbi(PluginKind::Renderer);
        c.change(theirs);
        EXPECT_EQ(Vantor::CheckPluginAbi(&theirs, PluginKind::Renderer), c.check) << c.what;
        // Within the table only Match is usable. Missing is the other usable verdict and is
        // checked after the loop.
        EXPECT_EQ(Vantor::IsUsable(c.check), c.check == AbiCheck::Match) << c.what;
        EXPECT_EQ(Vantor::DescribeAbiCheck(&theirs, PluginKind::Renderer), c.description) << c.what;
    }
    // A library from before the check exports no record; it is loaded as before.
    EXPECT_EQ(Vantor::CheckPluginAbi(nullptr, PluginKind::Music), AbiCheck::Missing);
    EXPECT_TRUE(Vantor::IsUsable(AbiCheck::Missing));
    EXPECT_EQ(Vantor::DescribeAbiCheck(nullptr, PluginKind::Music), "no ABI record");
}

TEST(PluginAbi, RecordsOfEachKindDifferOnlyInTheKind) {
    const PluginAbi renderer = Vantor::MakePluginAbi(PluginKind::Renderer);
    PluginAbi input = Vantor::MakePluginAbi(PluginKind::Input);
    EXPECT_EQ(input.kind, 2u);
    // With the kind copied over, any other field that differed and is compared would keep the
    // check from matching.
    input.kind = renderer.kind;
    EXPECT_EQ(Vantor::CheckPluginAbi(&input, PluginKind::Renderer), AbiCheck::Match);
    EXPECT_EQ(renderer.recordSize, sizeof(PluginAbi));
    EXPECT_EQ(renderer.contractVersion, Vantor::kContractVersion);
}

}  // namespace
