// Database: a named set of string tables, loaded from and saved to one binary file, with one
// current column for all tables. The database owns its tables.
//
// File: magic 0x1234, version (written as 4), column (versions 2+), table count (versions 1+),
// then the table records: kind-tagged from version 4, plain SimpleTables before (old body in
// versions 1 and 2). Loading replaces everything that was there.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Service.h"
#include "foundation/database/Table.h"

namespace Tamb::IO {
class IIOStream;
}

namespace Tamb::Database {

class Database : public Tamb::Service::Service {
public:
    static constexpr std::uint32_t kMagic = 0x1234;
    static constexpr std::uint32_t kVersion = 4;

    Database() = default;
    ~Database() override = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Clear();
    // Stores the table under the name, destroying a table already stored there.
    void SetTable(const std::string& name, std::unique_ptr<Table> table);
    // Unknown pointers are ignored.
    void DeleteTable(const Table* table);
    // Refused, with a debug message, when the new name is in use (also by the table itself).
    bool RenameTable(const Table* table, const std::string& newName);

    int TableCount() const { return static_cast<int>(tables_.size()); }
    Table* GetTable(const std::string& name) const;
    Table* GetTableAt(int index) const;
    std::string GetTableNameAt(int index) const;
    void GetTableNames(std::vector<std::string>& names) const;

    // Stores the key and makes it the current column of every table.
    void SetColumn(std::uint32_t key);
    std::uint32_t GetColumn() const { return column_; }

    // Closes the stream when done; false (with a debug message) on a wrong magic number.
    bool Load(Tamb::IO::IIOStream& stream);
    // Writes the current format; the stream stays open.
    bool Save(Tamb::IO::IIOStream& stream) const;

private:
    using TableMap = std::map<std::string, std::unique_ptr<Table>>;
    TableMap::const_iterator Find(const Table* table) const;

    TableMap tables_;
    std::uint32_t column_ = 0;
};

}  // namespace Tamb::Database
