/*
 * Keeps tables in a map sorted by name and moves the whole set to and from a versioned binary
 * stream. Lookups hand out raw pointers that stay owned by the map, and a caller passes such a
 * pointer back to delete or rename its table. Load picks the record layout from the file's version
 * and leaves each body to the table class; Save writes just the newest layout.
 */
#include "foundation/database/Database.h"

#include <iterator>

#include "core/DebugOutput.h"
#include "foundation/database/KeyTable.h"
#include "foundation/database/SimpleTable.h"
#include "foundation/io/IOStream.h"

namespace Tamb::Database {

void Database::Clear() {
    tables_.clear();
}

void Database::SetTable(const std::string& name, std::unique_ptr<Table> table) {
    tables_.insert_or_assign(name, std::move(table));
}

// Linear search by address. Null matches nothing, so it ends up as "not found" in both DeleteTable
// and RenameTable.
Database::TableMap::const_iterator Database::Find(const Table* table) const {
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (table != nullptr && it->second.get() == table) {
            return it;
        }
    }
    return tables_.end();
}

void Database::DeleteTable(const Table* table) {
    auto it = Find(table);
    if (it != tables_.end()) {
        tables_.erase(it);
    }
}

bool Database::RenameTable(const Table* table, const std::string& newName) {
    auto it = Find(table);
    if (it == tables_.end()) {
        return false;
    }
    // Checked before the extract: inserting a node whose key is taken fails, and the table would
    // die with the node.
    if (tables_.count(newName) != 0) {
        DebugPrint("Database::RenameTable denied, target name already used");
        return false;
    }
    // Moving the map node keeps the Table object itself, so pointers to it stay valid under the
    // new name.
    auto node = tables_.extract(it);
    node.key() = newName;
    tables_.insert(std::move(node));
    return true;
}

Table* Database::GetTable(const std::string& name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
}

Table* Database::GetTableAt(int index) const {
    if (index < 0 || index >= TableCount()) {
        return nullptr;
    }
    // The index counts in name order, so adding, deleting or renaming a table can shift it.
    return std::next(tables_.begin(), index)->second.get();
}

std::string Database::GetTableNameAt(int index) const {
    if (index < 0 || index >= TableCount()) {
        return std::string();
    }
    return std::next(tables_.begin(), index)->first;
}

void Database::GetTableNames(std::vector<std::string>& names) const {
    for (const auto& entry : tables_) {
        names.push_back(entry.first);
    }
}

// Reaches the tables present now; one stored later by SetTable keeps its own column until the next
// call.
void Database::SetColumn(std::uint32_t key) {
    column_ = key;
    for (auto& entry : tables_) {
        entry.second->SetColumn(key);
    }
}

// The old tables are dropped before the magic number is checked, so a refused file leaves the
// database empty.
bool Database::Load(Tamb::IO::IIOStream& stream) {
    tables_.clear();
    const std::uint32_t magic = stream.ReadU32();
    if (magic != kMagic) {
        stream.Close();
        DebugPrint("Database::Load Missing Magic Number (Read %x)", magic);
        return false;
    }
    const std::uint32_t version = stream.ReadU32();
    // Each field is read only if the version has it, in exactly this order. A version 2 file gives
    // column, count, then name and old body per table; version 3 switches to the new body, version
    // 4 puts a kind before the name.
    if (version > 1) {
        column_ = stream.ReadU32();
    }
    if (version > 0) {
        const std::uint32_t count = stream.ReadU32();
        // The count may be corrupt: stop at the end of the data.
        for (std::uint32_t i = 0; i < count && !stream.IsEOF(); ++i) {
            std::uint32_t kind = Table::kSimpleTable;
            if (version > 3) {
                kind = stream.ReadU32();
                if (kind != Table::kSimpleTable && kind != Table::kKeyTable) {
                    continue;  // unknown kinds carry nothing but the kind field
                }
            }
            std::string name;
            stream.ReadString(name);
            if (stream.IsEOF()) {
                break;
            }
            std::unique_ptr<Table> table;
            if (kind == Table::kKeyTable) {
                table = std::make_unique<KeyTable>();
                table->Load(stream);
            } else {
                auto simple = std::make_unique<SimpleTable>();
                if (version < 3) {
                    // A new SimpleTable has current column 0, so the old rows land in column 0.
                    simple->LoadOldBody(stream);
                } else {
                    simple->Load(stream);
                }
                table = std::move(simple);
            }
            // A name that occurs twice in the file keeps the later table.
            tables_.insert_or_assign(name, std::move(table));
        }
    }
    stream.Close();
    return true;
}

bool Database::Save(Tamb::IO::IIOStream& stream) const {
    if (!stream.IsGood()) {
        return false;
    }
    stream.WriteU32(kMagic);
    stream.WriteU32(kVersion);
    stream.WriteU32(column_);
    stream.WriteU32(static_cast<std::uint32_t>(tables_.size()));
    // Field order must match what Load reads for version 4: kind, name, body.
    for (const auto& [name, table] : tables_) {
        stream.WriteU32(static_cast<std::uint32_t>(table->GetKind()));
        stream.WriteString(name);
        table->Save(stream);
    }
    return true;
}

}  // namespace Tamb::Database
