// The plug-in entry points and the ABI check.
//
// Every plug-in library exports two functions with C linkage and default visibility (plug-ins
// are built with hidden visibility; VANTOR_EXPORT_PLUGIN writes both):
// - GetInterface(): the library's single component object as a pointer to its contract
//   (X2dRenderer, XInput, XSound or XMusic), converted to void*;
// - VantorPluginAbi(): the PluginAbi record the library was built with.
// The loader compares the record with its own (CheckPluginAbi) before it calls GetInterface and
// treats a library whose record is present and different like one that cannot be loaded, so a
// stale plug-in never crashes the engine. The first two fields of the record never move.
//
// Plug-ins link the engine's static libraries and so carry their own copy of every process-wide
// singleton (the environment, the global queue, the state registry, the debug output
// settings, the silent components). A plug-in therefore reaches the engine only through the
// environment pointer it is given and through interfaces, never through those getters.
#pragma once

#include <cstdint>
#include <string>

#include "core/EventRecords.h"
#include "platform/Types.h"
#include "plugins/contracts/RenderRecords.h"

namespace Vantor {

class X2dRenderer;
class XInput;
class XSound;
class XMusic;

// Raise whenever a contract or a shared record changes.
inline constexpr std::uint32_t kContractVersion = 1;

inline constexpr const char* kInterfaceEntryName = "GetInterface";
inline constexpr const char* kAbiEntryName = "VantorPluginAbi";

enum class PluginKind : std::uint32_t { Renderer = 1, Input = 2, Sound = 3, Music = 4 };

template <class T>
struct PluginKindOf;
template <>
struct PluginKindOf<X2dRenderer> {
    static constexpr PluginKind value = PluginKind::Renderer;
};
template <>
struct PluginKindOf<XInput> {
    static constexpr PluginKind value = PluginKind::Input;
};
template <>
struct PluginKindOf<XSound> {
    static constexpr PluginKind value = PluginKind::Sound;
};
template <>
struct PluginKindOf<XMusic> {
    static constexpr PluginKind value = PluginKind::Music;
};

struct PluginAbi {
    std::uint32_t recordSize = 0;
    std::uint32_t contractVersion = 0;
    std::uint32_t kind = 0;
    std::uint32_t pointerSize = 0;
    std::uint32_t stringSize = 0;
    std::uint32_t imageSectionSize = 0;
    std::uint32_t clipRectSize = 0;
    std::uint32_t pointSize = 0;
    std::uint32_t rectSize = 0;
    std::uint32_t inputEventSize = 0;
    std::uint32_t outputEventSize = 0;
    std::uint32_t globalEventSize = 0;
};

constexpr PluginAbi MakePluginAbi(PluginKind kind) {
    PluginAbi abi;
    abi.recordSize = sizeof(PluginAbi);
    abi.contractVersion = kContractVersion;
    abi.kind = static_cast<std::uint32_t>(kind);
    abi.pointerSize = sizeof(void*);
    abi.stringSize = sizeof(std::string);
    abi.imageSectionSize = sizeof(ImageSection);
    abi.clipRectSize = sizeof(tClipRect);
    abi.pointSize = sizeof(Platform::POINT);
    abi.rectSize = sizeof(Platform::RECT);
    abi.inputEventSize = sizeof(Tamb::tInputEvent);
    abi.outputEventSize = sizeof(Tamb::COutputEvent);
    abi.globalEventSize = sizeof(Tamb::tGlobalEvent);
    return abi;
}

using GetInterfaceFunction = void* (*)();
using PluginAbiFunction = const PluginAbi* (*)();

enum class AbiCheck {
    Match,
    Missing,  // the library exports no record (accepted: it predates the check)
    WrongVersion,
    WrongKind,
    WrongRecords,
};

// Compares a library's record (null when it exports none) with the engine's for that kind.
AbiCheck CheckPluginAbi(const PluginAbi* theirs, PluginKind expected);
// True when the loader may use the library.
inline bool IsUsable(AbiCheck check) {
    return check == AbiCheck::Match || check == AbiCheck::Missing;
}
// A short reason for the debug output ("contract version 2, expected 1").
std::string DescribeAbiCheck(const PluginAbi* theirs, PluginKind expected);

}  // namespace Vantor

#define VANTOR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// In one source file of a plug-in, e.g.
//   VANTOR_EXPORT_PLUGIN(Vantor::X2dRenderer, &TheRenderer())
// The expression gives the library's component object; it is converted to the contract first,
// so objects with several bases are handed out correctly.
#define VANTOR_EXPORT_PLUGIN(Contract, expression)                            \
    VANTOR_PLUGIN_EXPORT void* GetInterface() {                               \
        Contract* vantorComponent = (expression);                             \
        return static_cast<void*>(vantorComponent);                           \
    }                                                                         \
    VANTOR_PLUGIN_EXPORT const ::Vantor::PluginAbi* VantorPluginAbi() {       \
        static constexpr ::Vantor::PluginAbi vantorAbi =                      \
            ::Vantor::MakePluginAbi(::Vantor::PluginKindOf<Contract>::value); \
        return &vantorAbi;                                                    \
    }
