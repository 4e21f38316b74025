// SimpleTable: entries addressed by row number. Every column holds the same number of rows:
// rows are appended and inserted in all columns at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/database/ColumnTable.h"

namespace Tamb::Database {

class SimpleTable : public ColumnTable<std::vector<std::string>> {
public:
    static constexpr std::uint32_t kBodyVersion = 1;

    int RowCount() const override;
    // Row equal to the count appends the text to every column; a row past it does nothing.
    void SetText(int row, const std::string& text) override;
    // "Invalid Index (<row>)" for a row that does not exist.
    std::string GetText(int row) const override;
    bool HasRow(int row) const override;
    // Inserts the text in the current column and an empty entry in every other one.
    void InsertRow(int row, const std::string& text) override;
    void DeleteRow(int row) override;
    bool Load(Tamb::IO::IIOStream& stream) override;
    void Save(Tamb::IO::IIOStream& stream) const override;
    int GetKind() const override { return kSimpleTable; }

    // The body of database files of versions 1 and 2: rows of (text, dropped text) pairs, all
    // going to the current column.
    bool LoadOldBody(Tamb::IO::IIOStream& stream);
};

}  // namespace Tamb::Database
