// Database tables: string tables with several columns (typically one per language) and a
// current column that selects which one is read. SimpleTable addresses its entries by row
// number, KeyTable by string key (row numbers become their decimal text).
//
// Bodies are read with the stream's short-read rules: a truncated body loads as far as it goes
// and never reads past the end of the data.
#pragma once

#include <cstdint>
#include <string>

namespace Tamb::IO {
class IIOStream;
}

namespace Tamb::Database {

class Table {
public:
    static constexpr int kSimpleTable = 0;
    static constexpr int kKeyTable = 1;

    Table() = default;
    Table(const Table&) = default;
    Table& operator=(const Table&) = default;
    virtual ~Table() = default;

    virtual int RowCount() const = 0;
    virtual void SetText(int row, const std::string& text) = 0;
    virtual std::string GetText(int row) const = 0;
    virtual bool HasRow(int row) const = 0;
    virtual void InsertRow(int row, const std::string& text) = 0;
    virtual void DeleteRow(int row) = 0;
    // Replaces the table's contents with the body read from the stream.
    virtual bool Load(Tamb::IO::IIOStream& stream) = 0;
    virtual void Save(Tamb::IO::IIOStream& stream) const = 0;
    virtual int ColumnCount() const = 0;
    // Key of the index-th column in ascending key order; 0 when out of range.
    virtual std::uint32_t ColumnKeyAt(int index) const = 0;
    virtual bool RenameColumn(std::uint32_t from, std::uint32_t to) = 0;
    // A copy of column copyFrom, else of the first column, else an empty column.
    virtual bool AddColumn(std::uint32_t key, std::uint32_t copyFrom) = 0;
    virtual void DeleteColumn(std::uint32_t key) = 0;
    virtual bool HasColumn(std::uint32_t key) const = 0;
    virtual int GetKind() const = 0;

    void SetColumn(std::uint32_t key) { column_ = key; }
    std::uint32_t GetColumn() const { return column_; }

protected:
    std::uint32_t column_ = 0;  // current column key; 0 for a new table
};

}  // namespace Tamb::Database
