/*
 * Compares a plug-in's ABI record with one built here for the expected kind, and puts the result
 * into words. The checks run in a fixed order, so a record with several differences is reported by
 * the first one found.
 */
#include "plugins/contracts/PluginAbi.h"

#include <cstdio>
#include <cstring>

namespace Vantor {

AbiCheck CheckPluginAbi(const PluginAbi* theirs, PluginKind expected) {
    if (theirs == nullptr) {
        return AbiCheck::Missing;
    }
    const PluginAbi ours = MakePluginAbi(expected);
    // The version sits at a fixed place, so it can be read from any record.
    if (theirs->contractVersion != ours.contractVersion) {
        return AbiCheck::WrongVersion;
    }
    // Must precede the memcmp, which reads sizeof ours bytes and would run past the end of a
    // shorter record.
    if (theirs->recordSize != ours.recordSize) {
        return AbiCheck::WrongRecords;
    }
    if (theirs->kind != ours.kind) {
        return AbiCheck::WrongKind;
    }
    // All fields are 32-bit integers, so no padding bytes can disturb the comparison.
    return std::memcmp(theirs, &ours, sizeof ours) == 0 ? AbiCheck::Match : AbiCheck::WrongRecords;
}

std::string DescribeAbiCheck(const PluginAbi* theirs, PluginKind expected) {
    const PluginAbi ours = MakePluginAbi(expected);
    char text[128];
    switch (CheckPluginAbi(theirs, expected)) {
        case AbiCheck::Match:
            return "ABI matches";
        case AbiCheck::Missing:
            return "no ABI record";
        // The record is dereferenced only for results that a null pointer cannot produce.
        case AbiCheck::WrongVersion:
            std::snprintf(text, sizeof text, "contract version %u, expected %u",
                          static_cast<unsigned>(theirs->contractVersion),
                          static_cast<unsigned>(ours.contractVersion));
            return text;
        case AbiCheck::WrongKind:
            std::snprintf(text, sizeof text, "plug-in kind %u, expected %u",
                          static_cast<unsigned>(theirs->kind), static_cast<unsigned>(ours.kind));
            return text;
        case AbiCheck::WrongRecords:
            break;
    }
    return "shared record sizes differ";
}

}  // namespace Vantor
