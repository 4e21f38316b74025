/*
 * Stores text under string keys, one sorted map per column. The row functions turn the number into
 * its decimal text and go through the same key functions, which work on the current column.
 * Reading from a missing column or key gives an empty result, while setting a text creates both.
 * Load and Save use a body with one entry count for all columns, so Save evens out columns of
 * different sizes.
 */
#include "foundation/database/KeyTable.h"

#include <iterator>
#include <set>

#include "foundation/database/TableIO.h"
#include "foundation/io/IOStream.h"

namespace Tamb::Database {

namespace {
// No padding, so map order is text order: "10" sorts before "2". The index of GetTextAt is
// therefore not a row number.
std::string RowKey(int row) {
    return std::to_string(row);
}
}  // namespace

int KeyTable::RowCount() const {
    const Entries* entries = Current();
    return entries == nullptr ? 0 : static_cast<int>(entries->size());
}

void KeyTable::SetText(int row, const std::string& text) {
    SetText(RowKey(row), text);
}

std::string KeyTable::GetText(int row) const {
    return GetText(RowKey(row));
}

bool KeyTable::HasRow(int row) const {
    return HasKey(RowKey(row));
}

// Nothing moves up as it would in a SimpleTable: an existing entry for the row is overwritten.
void KeyTable::InsertRow(int row, const std::string& text) {
    SetText(RowKey(row), text);
}

void KeyTable::DeleteRow(int row) {
    DeleteKey(RowKey(row));
}

void KeyTable::SetText(const std::string& key, const std::string& text) {
    // Both subscripts insert what is missing, first the column, then the entry.
    columns_[column_][key] = text;
}

std::string KeyTable::GetText(const std::string& key) const {
    const Entries* entries = Current();
    if (entries == nullptr) {
        return std::string();
    }
    auto it = entries->find(key);
    return it == entries->end() ? std::string() : it->second;
}

bool KeyTable::HasKey(const std::string& key) const {
    const Entries* entries = Current();
    return entries != nullptr && entries->count(key) != 0;
}

void KeyTable::DeleteKey(const std::string& key) {
    if (Entries* entries = Current()) {
        entries->erase(key);
    }
}

std::string KeyTable::GetTextAt(int index) const {
    const Entries* entries = Current();
    if (entries == nullptr || index < 0 || index >= static_cast<int>(entries->size())) {
        return std::string();
    }
    return std::next(entries->begin(), index)->second;
}

// Affects the current column only. A new key already in use is refused, which includes renaming a
// key to itself; otherwise the insert below would fail and lose the text.
bool KeyTable::RenameKey(const std::string& oldKey, const std::string& newKey) {
    Entries* entries = Current();
    if (entries == nullptr || entries->count(newKey) != 0) {
        return false;
    }
    auto it = entries->find(oldKey);
    if (it == entries->end()) {
        return false;
    }
    auto node = entries->extract(it);
    node.key() = newKey;
    entries->insert(std::move(node));
    return true;
}

// A body version other than kBodyVersion leaves the table empty and still returns true.
bool KeyTable::Load(Tamb::IO::IIOStream& stream) {
    columns_.clear();
    const std::uint32_t version = stream.ReadU32();
    if (version == kBodyVersion) {
        const std::uint32_t columnCount = stream.ReadU32();
        const std::uint32_t entryCount = stream.ReadU32();
        for (std::uint32_t c = 0; c < columnCount && !stream.IsEOF(); ++c) {
            const std::uint32_t key = stream.ReadU32();
            if (stream.IsEOF()) {
                break;
            }
            // A column key repeated in the file starts over, so its last block wins.
            Entries& entries = columns_[key];
            entries.clear();
            TableIO::ReadPairs(stream, entryCount, [&entries](std::string k, std::string text) {
                entries.insert_or_assign(std::move(k), std::move(text));
            });
        }
    }
    // The lowest column key becomes current, so that the selection names a column that exists. An
    // empty table keeps the old selection.
    if (!columns_.empty()) {
        column_ = columns_.begin()->first;
    }
    return true;
}

void KeyTable::Save(Tamb::IO::IIOStream& stream) const {
    bool sameSize = true;
    for (const auto& [key, entries] : columns_) {
        // Only sizes are compared. Columns of equal size fit the shared count even if their keys
        // differ, and each is written with its own keys.
        sameSize = sameSize && entries.size() == columns_.begin()->second.size();
    }
    std::set<std::string> allKeys;
    if (!sameSize) {
        for (const auto& [key, entries] : columns_) {
            for (const auto& entry : entries) {
                allKeys.insert(entry.first);
            }
        }
    }
    // With columns {a, b} and {a}, allKeys is {a, b} and the count is 2; the second column is
    // written as a with its text and b with an empty one.
    const std::size_t entryCount = columns_.empty() ? 0
                                   : sameSize       ? columns_.begin()->second.size()
                                                    : allKeys.size();
    stream.WriteU32(kBodyVersion);
    stream.WriteU32(static_cast<std::uint32_t>(columns_.size()));
    stream.WriteU32(static_cast<std::uint32_t>(entryCount));
    for (const auto& [key, entries] : columns_) {
        stream.WriteU32(key);
        if (sameSize) {
            for (const auto& [entryKey, text] : entries) {
                stream.WriteString(entryKey);
                stream.WriteString(text);
            }
        } else {
            for (const auto& entryKey : allKeys) {
                auto it = entries.find(entryKey);
                stream.WriteString(entryKey);
                stream.WriteString(it == entries.end() ? std::string() : it->second);
            }
        }
    }
}

}  // namespace Tamb::Database
