// KeyTable: entries addressed by string key, per column kept in ascending key order. The row
// operations of Table use the row's decimal text as key, so row 7 and key "7" are one entry.
#pragma once

#include <map>
#include <string>

#include "foundation/database/ColumnTable.h"

namespace Tamb::Database {

class KeyTable : public ColumnTable<std::map<std::string, std::string>> {
public:
    static constexpr std::uint32_t kBodyVersion = 256;

    int RowCount() const override;
    void SetText(int row, const std::string& text) override;
    std::string GetText(int row) const override;
    bool HasRow(int row) const override;
    void InsertRow(int row, const std::string& text) override;
    void DeleteRow(int row) override;
    bool Load(Tamb::IO::IIOStream& stream) override;
    // Columns of different sizes cannot share the file's one entry count: then every column is
    // written with the keys of all columns, missing entries as empty texts.
    void Save(Tamb::IO::IIOStream& stream) const override;
    int GetKind() const override { return kKeyTable; }

    // Sets the entry in the current column, creating the column when needed.
    void SetText(const std::string& key, const std::string& text);
    // The entry of the current column; empty when the column or the key is absent.
    std::string GetText(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // The index-th entry of the current column in key order; empty when out of range.
    std::string GetTextAt(int index) const;
    bool RenameKey(const std::string& oldKey, const std::string& newKey);

private:
    using Entries = std::map<std::string, std::string>;
};

}  // namespace Tamb::Database
