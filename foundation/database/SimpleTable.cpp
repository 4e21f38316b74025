/*
 * Stores text by row number, with one vector of strings per column. Reads and overwrites use the
 * current column, while appending, inserting and deleting go through all columns so that a row
 * number means the same entry in each. Load accepts what the file holds, even columns cut short,
 * so the editing functions check each column's own length and Save evens the lengths out.
 */
#include "foundation/database/SimpleTable.h"

#include <algorithm>

#include "foundation/database/TableIO.h"
#include "foundation/io/IOStream.h"

namespace Tamb::Database {

int SimpleTable::RowCount() const {
    const auto* column = Current();
    return column == nullptr ? 0 : static_cast<int>(column->size());
}

void SimpleTable::SetText(int row, const std::string& text) {
    const int count = RowCount();
    // The current column must exist; unlike KeyTable, setting a text does not create it. With 3
    // rows, row 3 appends and row 4 is ignored.
    if (Current() == nullptr || row < 0 || row > count) {
        return;
    }
    if (row == count) {
        for (auto& [key, rows] : columns_) {
            rows.push_back(text);
        }
        return;
    }
    // The check above proved that the column exists, so this subscript never adds one.
    columns_[column_][static_cast<std::size_t>(row)] = text;
}

std::string SimpleTable::GetText(int row) const {
    if (!HasRow(row)) {
        return "Invalid Index (" + std::to_string(row) + ")";
    }
    // Current() cannot be null here: without a column RowCount is 0 and HasRow has already failed.
    return (*Current())[static_cast<std::size_t>(row)];
}

bool SimpleTable::HasRow(int row) const {
    return row >= 0 && row < RowCount();
}

void SimpleTable::InsertRow(int row, const std::string& text) {
    if (Current() == nullptr || row < 0 || row > RowCount()) {
        return;
    }
    for (auto& [key, rows] : columns_) {
        // Columns read from a file may be shorter; insert at their end rather than past it.
        const std::size_t at = std::min(static_cast<std::size_t>(row), rows.size());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at),
                    key == column_ ? text : std::string());
    }
}

// Needs no current column. The length is tested per column, since a loaded one may be shorter than
// the others.
void SimpleTable::DeleteRow(int row) {
    if (row < 0) {
        return;
    }
    for (auto& [key, rows] : columns_) {
        if (static_cast<std::size_t>(row) < rows.size()) {
            rows.erase(rows.begin() + row);
        }
    }
}

// An unknown body version leaves the table empty and still returns true. Otherwise the lowest
// column key read becomes current.
bool SimpleTable::Load(Tamb::IO::IIOStream& stream) {
    columns_.clear();
    const std::uint32_t version = stream.ReadU32();
    if (version == kBodyVersion) {
        const std::uint32_t columnCount = stream.ReadU32();
        const std::uint32_t rowCount = stream.ReadU32();
        for (std::uint32_t c = 0; c < columnCount && !stream.IsEOF(); ++c) {
            const std::uint32_t key = stream.ReadU32();
            if (stream.IsEOF()) {
                break;
            }
            auto& rows = columns_[key];
            rows.clear();
            TableIO::ReadStrings(stream, rowCount,
                                 [&rows](std::string text) { rows.push_back(std::move(text)); });
        }
    }
    if (!columns_.empty()) {
        column_ = columns_.begin()->first;
    }
    return true;
}

bool SimpleTable::LoadOldBody(Tamb::IO::IIOStream& stream) {
    columns_.clear();
    const std::uint32_t rowCount = stream.ReadU32();
    // Creates the column even when no row follows, so the table can be edited at once.
    auto& rows = columns_[column_];
    for (std::uint32_t r = 0; r < rowCount && !stream.IsEOF(); ++r) {
        std::string text;
        std::string dropped;
        stream.ReadString(text);
        if (stream.IsEOF()) {
            break;
        }
        // Must be read although unused, to bring the stream to the next pair.
        stream.ReadString(dropped);
        rows.push_back(std::move(text));
    }
    return true;
}

void SimpleTable::Save(Tamb::IO::IIOStream& stream) const {
    // The first column sets the count: if it has 3 rows, a column of 2 gets one empty text and a
    // column of 5 loses its last two.
    const std::size_t rowCount = columns_.empty() ? 0 : columns_.begin()->second.size();
    stream.WriteU32(kBodyVersion);
    stream.WriteU32(static_cast<std::uint32_t>(columns_.size()));
    stream.WriteU32(static_cast<std::uint32_t>(rowCount));
    for (const auto& [key, rows] : columns_) {
        stream.WriteU32(key);
        // One row count serves all columns: pad or cut so the file always reads back.
        for (std::size_t r = 0; r < rowCount; ++r) {
            stream.WriteString(r < rows.size() ? rows[r] : std::string());
        }
    }
}

}  // namespace Tamb::Database
