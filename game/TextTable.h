// Text tables for GUI captions: an XML file of texts, one column per language, read into a
// KeyTable whose column keys are the language numbers ("GUI.Language"):
//   <Texts>
//     <Text ID='1' en='OPTIONS' de='OPTIONEN'/>
//   </Texts>
// Languages are numbered in kLanguages order; a missing translation is the English text.
#pragma once

#include <string>

#include "foundation/database/KeyTable.h"

namespace Skyrend {

inline constexpr const char* kLanguages[] = {"en", "de"};
inline constexpr int kLanguageCount = 2;

// The column of a language code; 0 (English) for an unknown or empty one.
int LanguageColumn(const std::string& code);

// False with the reason in `error` when the file is missing or not a text table; the table
// keeps the entries read before.
bool LoadTextTable(const std::string& path, Tamb::Database::KeyTable& table, std::string& error);

}  // namespace Skyrend
