/*
 * Maps a language code to its table column and fills a KeyTable from an XML file, storing one
 * entry per text and language.
 */
#include "game/TextTable.h"

#include "foundation/xml/XML.h"

namespace Skyrend {

int LanguageColumn(const std::string& code) {
    for (int column = 0; column < kLanguageCount; ++column) {
        if (code == kLanguages[column]) {
            return column;
        }
    }
    return 0;
}

bool LoadTextTable(const std::string& path, Tamb::Database::KeyTable& table, std::string& error) {
    Tamb::Strings::XML document;
    if (!document.Load(path)) {
        error = path + " cannot be read";
        return false;
    }
    const Tamb::Strings::XMLElement* texts = document.FindElement("Texts");
    if (texts == nullptr) {
        error = path + " holds no Texts element";
        return false;
    }
    // The loop below moves the table's current column, so the caller's choice is kept here and put
    // back before returning.
    const std::uint32_t before = table.GetColumn();
    for (const auto* text = texts->FirstChild(); text != nullptr; text = text->NextSibling()) {
        if (text->Name() != "Text" || !text->HasAttribute("ID")) {
            continue;
        }
        // Read once per text because each column with an empty attribute falls back to it: a text
        // with only en='OPTIONS' stores OPTIONS in both columns.
        const std::string english = text->Attribute(kLanguages[0]);
        for (int column = 0; column < kLanguageCount; ++column) {
            table.SetColumn(static_cast<std::uint32_t>(column));
            const std::string translated = text->Attribute(kLanguages[column]);
            table.SetText(text->Attribute("ID"), translated.empty() ? english : translated);
        }
    }
    table.SetColumn(before);
    return true;
}

}  // namespace Skyrend
