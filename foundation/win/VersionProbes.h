// The decision tables behind GetDirectXVersion, GetWindowsVersion and GetIEVersion, as pure
// functions of the facts they read: file versions in the system folder, the running system's
// platform and version numbers, and the browser's registry values. The real source on Linux
// has no system folder and no Windows platform, so every probe gives its "unknown" value; on
// Windows it reads the system's real file versions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tamb::CWinUtils {

// Four 16-bit parts in one number, most significant first: 4.7.0.700.
constexpr std::uint64_t MakeVersion(std::uint16_t a, std::uint16_t b, std::uint16_t c,
                                    std::uint16_t d) {
    return (static_cast<std::uint64_t>(a) << 48) | (static_cast<std::uint64_t>(b) << 32) |
           (static_cast<std::uint64_t>(c) << 16) | d;
}

inline constexpr int kPlatformWin32s = 0;
inline constexpr int kPlatform9x = 1;
inline constexpr int kPlatformNT = 2;
inline constexpr int kPlatformOther = -1;

class IVersionFacts {
public:
    virtual ~IVersionFacts() = default;
    // False when the system folder cannot be read.
    virtual bool HasSystemFolder() = 0;
    // The file version of a file in the system folder ("\ddraw.dll"); none when unreadable.
    virtual std::optional<std::uint64_t> SystemFileVersion(const std::string& file) = 0;
    virtual int Platform() = 0;
    virtual int MajorVersion() = 0;
    virtual int MinorVersion() = 0;
};

// The facts of the running system.
IVersionFacts& SystemVersionFacts();

// 0x801 is 8.1; 0 when unknown.
std::uint32_t DirectXVersionFrom(IVersionFacts& facts);
int WindowsVersionCode(int platform, int major, int minor);
// From the "Version" text (its leading number) or, without one, the "IVer" text.
int IEVersionFrom(const std::optional<std::string>& version,
                  const std::optional<std::string>& iver);

}  // namespace Tamb::CWinUtils
