/*
 * Checks the two kinds of table and the database that holds them. A SimpleTable numbers its rows
 * and keeps them aligned across its columns, while a KeyTable finds its texts by string key and
 * lets its columns differ. Both read and write through a current column, which may name a column
 * that does not exist, so many tests switch it between an edit and a check. The database tests
 * cover lookup, replacement, removal and renaming by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/database/Database.h"
#include "foundation/database/KeyTable.h"
#include "foundation/database/SimpleTable.h"
#include "foundation/io/MemoryStream.h"
#include "platform/DebugViewer.h"

namespace {

using Tamb::Database::Database;
using Tamb::Database::KeyTable;
using Tamb::Database::SimpleTable;
using Tamb::Database::Table;

// Reads the current column only, so callers select the column first. A missing column has a row
// count of 0 and gives an empty list.
std::vector<std::string> Column(const Table& table) {
    std::vector<std::string> rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        rows.push_back(table.GetText(row));
    }
    return rows;
}

// A SimpleTable with columns 1 (current) and 2, three rows each.
SimpleTable TwoColumns() {
    SimpleTable table;
    table.AddColumn(1, 0);
    table.SetColumn(1);
    for (const char* text : {"a", "b", "c"}) {
        // Writing to the row just past the end appends, so passing the row count adds one row each
        // time.
        table.SetText(table.RowCount(), text);
    }
    // Added last so that it copies the finished column 1; both columns then hold "a", "b", "c".
    table.AddColumn(2, 1);
    return table;
}

TEST(SimpleTableTest, RowEditsReachEveryColumn) {
    // The edit runs while column 1 is current. Both lists are needed because an edit may change
    // the row count of every column but the text of just one.
    struct Case {
        const char* name;
        void (*edit)(SimpleTable&);
        std::vector<std::string> column1;
        std::vector<std::string> column2;
    };
    // Appending with SetText writes the text to both columns, whereas InsertRow leaves the new row
    // empty in the other one: inserting "new" at 1 makes column 2 "a", "", "b", "c". InsertRow
    // accepts the row count itself, here 3, as the end position; DeleteRow does not.
    const Case cases[] = {
        {"append row 3",
         [](SimpleTable& t) { t.SetText(3, "d"); },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"row 5 ignored",
         [](SimpleTable& t) { t.SetText(5, "x"); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"negative row ignored",
         [](SimpleTable& t) { t.SetText(-1, "x"); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"replace in current only",
         [](SimpleTable& t) { t.SetText(1, "B"); },
         {"a", "B", "c"},
         {"a", "b", "c"}},
        {"insert",
         [](SimpleTable& t) { t.InsertRow(1, "new"); },
         {"a", "new", "b", "c"},
         {"a", "", "b", "c"}},
        {"insert at end",
         [](SimpleTable& t) { t.InsertRow(3, "z"); },
         {"a", "b", "c", "z"},
         {"a", "b", "c", ""}},
        {"insert past end ignored",
         [](SimpleTable& t) { t.InsertRow(4, "z"); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"delete", [](SimpleTable& t) { t.DeleteRow(0); }, {"b", "c"}, {"b", "c"}},
        {"delete out of range",
         [](SimpleTable& t) { t.DeleteRow(3); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        // Each case edits its own table, so no case sees the rows of an earlier one.
        SimpleTable table = TwoColumns();
        c.edit(table);
        EXPECT_EQ(Column(table), c.column1) << c.name;
        table.SetColumn(2);
        EXPECT_EQ(Column(table), c.column2) << c.name;
    }
}

TEST(SimpleTableTest, InvalidRowsAndMissingColumn) {
    SimpleTable table = TwoColumns();
    EXPECT_EQ(table.GetText(3), "Invalid Index (3)");
    EXPECT_EQ(table.GetText(-2), "Invalid Index (-2)");
    EXPECT_FALSE(table.HasRow(3));
    EXPECT_TRUE(table.HasRow(2));

    // Selecting a missing column is allowed and makes the table look empty. Row 0 then equals the
    // row count, but the two writes below still neither append nor create the column, as the
    // return to column 1 shows.
    table.SetColumn(7);  // no such column
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.GetText(0), "Invalid Index (0)");
    table.SetText(0, "x");
    table.InsertRow(0, "x");
    table.SetColumn(1);
    EXPECT_EQ(Column(table), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(SimpleTableTest, ColumnOperations) {
    SimpleTable table = TwoColumns();
    EXPECT_EQ(table.ColumnCount(), 2);
    EXPECT_EQ(table.ColumnKeyAt(0), 1u);
    EXPECT_EQ(table.ColumnKeyAt(1), 2u);
    // An index outside the range gives 0, which can also be a real column key, so the index has to
    // be compared with ColumnCount to tell them apart.
    EXPECT_EQ(table.ColumnKeyAt(2), 0u);
    EXPECT_EQ(table.ColumnKeyAt(-1), 0u);

    EXPECT_FALSE(table.AddColumn(2, 1));
    // Makes column 1 differ from column 2, which still has "a" in row 0. Otherwise the copy below
    // would not reveal which column it came from.
    table.SetText(0, "first");
    EXPECT_TRUE(table.AddColumn(5, 99));  // unknown source: copy of the first column
    table.SetColumn(5);
    EXPECT_EQ(Column(table), (std::vector<std::string>{"first", "b", "c"}));

    // Renaming fails when the old key is missing, as with 9, or when the new key is taken, as with
    // 2. Nothing is merged or overwritten.
    EXPECT_FALSE(table.RenameColumn(9, 10));
    EXPECT_FALSE(table.RenameColumn(5, 2));
    EXPECT_TRUE(table.RenameColumn(5, 10));
    EXPECT_FALSE(table.HasColumn(5));
    table.SetColumn(10);
    EXPECT_EQ(table.GetText(0), "first");
    table.DeleteColumn(10);
    EXPECT_FALSE(table.HasColumn(10));
    EXPECT_EQ(table.ColumnCount(), 2);
}

TEST(KeyTableTest, RowNumbersAreDecimalKeys) {
    KeyTable table;
    EXPECT_EQ(table.GetText("7"), "");
    // The number is turned into the key "7", so both kinds of access reach the same entry.
    table.SetText(7, "seven");  // creates the current column
    EXPECT_EQ(table.GetText("7"), "seven");
    EXPECT_TRUE(table.HasKey("7"));
    EXPECT_TRUE(table.HasRow(7));
    // Rows are only keys here, so a negative number is valid and inserting moves no other row. A
    // SimpleTable ignores the same call.
    table.InsertRow(-3, "minus");
    EXPECT_EQ(table.GetText("-3"), "minus");
    table.SetText("7", "sieben");
    EXPECT_EQ(table.GetText(7), "sieben");
    EXPECT_EQ(table.RowCount(), 2);
    // GetTextAt takes a position in the sorted keys, not a row number: position 0 is "-3", while
    // row 0 does not exist.
    EXPECT_EQ(table.GetTextAt(0), "minus");  // "-3" sorts before "7"
    EXPECT_EQ(table.GetTextAt(2), "");
    table.DeleteRow(7);
    EXPECT_FALSE(table.HasKey("7"));
    EXPECT_EQ(table.GetText(12), "");  // missing entries read empty
}

TEST(KeyTableTest, KeysAndColumns) {
    KeyTable table;
    table.SetText("a", "1");
    table.SetText("b", "2");
    // Renaming is refused when the new key exists or the old one does not, so no text is lost by
    // it.
    EXPECT_FALSE(table.RenameKey("a", "b"));
    EXPECT_FALSE(table.RenameKey("x", "y"));
    EXPECT_TRUE(table.RenameKey("a", "c"));
    EXPECT_EQ(table.GetText("c"), "1");
    EXPECT_FALSE(table.HasKey("a"));

    EXPECT_TRUE(table.AddColumn(3, 0));
    EXPECT_FALSE(table.AddColumn(3, 0));
    table.SetColumn(3);
    EXPECT_EQ(table.GetText("b"), "2");  // the whole key map was copied
    // Changing the copy must leave column 0 alone, which the read after switching back confirms.
    table.SetText("b", "zwei");
    table.SetColumn(0);
    EXPECT_EQ(table.GetText("b"), "2");
    EXPECT_TRUE(table.RenameColumn(3, 4));
    EXPECT_EQ(table.ColumnKeyAt(1), 4u);
    // Column 0 is current at this point. After the deletion the table reads as empty and does not
    // fall back to column 4, which is still there.
    table.DeleteColumn(0);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.GetText("b"), "");
    table.DeleteKey("b");  // no current column: nothing
    EXPECT_EQ(table.GetKind(), Table::kKeyTable);
}

TEST(KeyTableTest, UnequalColumnsSurviveSaveAndLoad) {
    KeyTable table;
    // Selecting column 1 creates nothing yet; the first SetText does. Column 1 ends up with the
    // keys "a" and "b", column 2 only with "c".
    table.SetColumn(1);
    table.SetText("a", "A1");
    table.SetText("b", "B1");
    table.SetColumn(2);
    table.SetText("c", "C2");

    Tamb::IO::ByteBuffer buffer;
    Tamb::IO::MemoryStream out(buffer, Tamb::IO::kModeWrite);
    table.Save(out);
    Tamb::IO::MemoryStream in(buffer.Data(), buffer.Size(), Tamb::IO::kModeRead);
    KeyTable loaded;
    ASSERT_TRUE(loaded.Load(in));
    // Column 2 was current when the table was saved. The loaded table starts at its lowest column
    // instead, so the current column is not restored.
    EXPECT_EQ(loaded.GetColumn(), 1u);
    EXPECT_EQ(loaded.GetText("a"), "A1");
    EXPECT_EQ(loaded.GetText("b"), "B1");
    loaded.SetColumn(2);
    EXPECT_EQ(loaded.GetText("c"), "C2");
    EXPECT_EQ(loaded.GetText("a"), "");
}

TEST(DatabaseTest, TablesByNameAndIndex) {
    Database database;
    database.SetTable("b", std::make_unique<SimpleTable>());
    database.SetTable("a", std::make_unique<KeyTable>());
    database.SetTable("b", std::make_unique<KeyTable>());  // replaces the first "b"
    EXPECT_EQ(database.TableCount(), 2);
    EXPECT_EQ(database.GetTableNameAt(0), "a");
    EXPECT_EQ(database.GetTableNameAt(2), "");
    // Outside the range the name lookup gives an empty string but the table lookup gives null, so
    // callers must check the pointer.
    EXPECT_EQ(database.GetTableAt(2), nullptr);
    EXPECT_EQ(database.GetTableAt(-1), nullptr);
    EXPECT_EQ(database.GetTable("b")->GetKind(), Table::kKeyTable);
    EXPECT_EQ(database.GetTable("c"), nullptr);

    database.SetColumn(4);
    EXPECT_EQ(database.GetTable("a")->GetColumn(), 4u);
    EXPECT_EQ(database.GetTable("b")->GetColumn(), 4u);

    // Tables are deleted by address. One that the database does not hold is ignored, which matters
    // here because this one lives on the stack.
    KeyTable stranger;
    database.DeleteTable(&stranger);
    EXPECT_EQ(database.TableCount(), 2);
    database.DeleteTable(database.GetTable("a"));
    std::vector<std::string> names;
    database.GetTableNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"b"});
    database.Clear();
    EXPECT_EQ(database.TableCount(), 0);
}

TEST(DatabaseTest, RenameTable) {
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    Database database;
    database.SetTable("a", std::make_unique<SimpleTable>());
    database.SetTable("b", std::make_unique<SimpleTable>());
    Table* a = database.GetTable("a");

    const std::string denied =
        std::string("Database::RenameTable denied, target name already used\n") + '\0';
    // Its own name "a" is refused just like "b", since the check only asks whether the name is in
    // use.
    for (const char* target : {"a", "b"}) {
        EXPECT_FALSE(database.RenameTable(a, target)) << target;
        auto message = viewer->Receive(1000);
        ASSERT_TRUE(message) << target;
        EXPECT_EQ(message->bytes, denied);
    }
    EXPECT_TRUE(database.RenameTable(a, "z"));
    // Renaming keeps the same table object, so pointers obtained earlier stay valid. Only its
    // position changes: "b" is now first and "z" second.
    EXPECT_EQ(database.GetTable("z"), a);
    EXPECT_EQ(database.GetTable("a"), nullptr);
    EXPECT_EQ(database.GetTableNameAt(1), "z");
}

}  // namespace
