// Reading "vantor.cfg" (see Configuration.h).
#include "app/Configuration.h"

#include "foundation/xml/XML.h"

namespace Tamb::Gamebase {

// Reads the configuration in two early-exit steps, document then root element, and fills a field
// just when its element is present, so an empty optional means that the entry is absent. Library
// entries pass through LibraryNameFromText, which cuts at the last dot alone: a.b.old becomes
// a.b.dll.
std::string LibraryNameFromText(const std::string& text) {
    const std::size_t dot = text.rfind('.');
    return (dot == std::string::npos ? text : text.substr(0, dot)) + ".dll";
}

VantorConfig ReadVantorConfig(const std::string& path) {
    VantorConfig config;
    Strings::XML document;
    if (!document.Load(path)) {
        return config;
    }
    const Strings::XMLElement* root = document.FindElement("VantorConfig");
    if (root == nullptr) {
        return config;
    }
    config.loaded = true;
    if (const Strings::XMLElement* renderer = root->FindElement("2dRenderer")) {
        // A present element sets the value even when the result is false; a missing element leaves
        // it empty.
        config.windowed = renderer->Attribute("Windowed") == "Yes";
    }
    if (const Strings::XMLElement* sound = root->FindElement("Sound")) {
        config.sound = LibraryNameFromText(sound->Content());
    }
    if (const Strings::XMLElement* music = root->FindElement("Music")) {
        config.music = LibraryNameFromText(music->Content());
    }
    if (const Strings::XMLElement* input = root->FindElement("Input")) {
        config.input = LibraryNameFromText(input->Content());
    }
    return config;
}

}  // namespace Tamb::Gamebase
