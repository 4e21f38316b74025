// Reading the configuration file "vantor.cfg": window mode and the sound, music and input
// libraries.
//
// The file is an XML document whose first "VantorConfig" element (searched through the whole
// document) is the root; without it the file is ignored. Elements below the root:
// "2dRenderer" (attribute "Windowed": exactly "Yes" means windowed, anything else or no
// attribute means full screen), "Sound", "Music" and "Input" (text content naming a library).
#pragma once

#include <optional>
#include <string>

namespace Tamb::Gamebase {

struct VantorConfig {
    bool loaded = false;  // the file was read and holds "VantorConfig"
    std::optional<bool> windowed;
    std::optional<std::string> sound;  // library names already in "name.dll" form
    std::optional<std::string> music;
    std::optional<std::string> input;
};

VantorConfig ReadVantorConfig(const std::string& path);

// The text with everything from its last '.' removed and ".dll" appended: sfxmain,
// sfxmain.dll and sfxmain.old all name "sfxmain.dll".
std::string LibraryNameFromText(const std::string& text);

}  // namespace Tamb::Gamebase
