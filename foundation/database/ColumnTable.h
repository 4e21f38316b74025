// ColumnTable: the column handling SimpleTable and KeyTable share. A table holds one Column
// (the rows of SimpleTable, the keyed entries of KeyTable) per column key, in ascending key
// order; the current column (Table::SetColumn) is the one read and written.
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <utility>

#include "foundation/database/Table.h"

namespace Tamb::Database {

template <class Column>
class ColumnTable : public Table {
public:
    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    std::uint32_t ColumnKeyAt(int index) const override {
        if (index < 0 || index >= ColumnCount()) {
            return 0;
        }
        return std::next(columns_.begin(), index)->first;
    }
    bool RenameColumn(std::uint32_t from, std::uint32_t to) override {
        auto it = columns_.find(from);
        if (it == columns_.end() || columns_.count(to) != 0) {
            return false;
        }
        auto node = columns_.extract(it);
        node.key() = to;
        columns_.insert(std::move(node));
        return true;
    }
    bool AddColumn(std::uint32_t key, std::uint32_t copyFrom) override {
        if (columns_.count(key) != 0) {
            return false;
        }
        Column column;
        auto source = columns_.find(copyFrom);
        if (source != columns_.end()) {
            column = source->second;
        } else if (!columns_.empty()) {
            column = columns_.begin()->second;
        }
        columns_.emplace(key, std::move(column));
        return true;
    }
    void DeleteColumn(std::uint32_t key) override { columns_.erase(key); }
    bool HasColumn(std::uint32_t key) const override { return columns_.count(key) != 0; }

protected:
    // The current column; none when it does not exist.
    const Column* Current() const {
        auto it = columns_.find(column_);
        return it == columns_.end() ? nullptr : &it->second;
    }
    Column* Current() {
        auto it = columns_.find(column_);
        return it == columns_.end() ? nullptr : &it->second;
    }

    std::map<std::uint32_t, Column> columns_;
};

}  // namespace Tamb::Database
