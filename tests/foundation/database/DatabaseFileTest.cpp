/*
 * Fixes the saved layout of a database byte by byte and checks what loading makes of older
 * versions and damaged input. Small helpers build the files from 32-bit numbers and
 * length-prefixed strings, so the expected bytes do not come from the writer being tested. Saved
 * or hand-made bytes go through a stream into a Database, whose column, table names and texts are
 * then compared. Loading replaces what the database held before and closes the stream.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/database/Database.h"
#include "foundation/database/KeyTable.h"
#include "foundation/database/SimpleTable.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/MemoryStream.h"
#include "platform/DebugViewer.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Database::Database;
using Tamb::Database::KeyTable;
using Tamb::Database::SimpleTable;
using Tamb::Database::Table;

// Shifts the bytes out lowest first, so the result does not depend on the byte order of the
// machine: 0x1234 becomes 34 12 00 00. The braced list keeps zero bytes as ordinary characters of
// the string.
std::string U32(std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// The prefix counts the bytes of the text and no terminator follows: "Old" becomes 03 00 00 00 and
// three letters.
std::string Str(const std::string& s) {
    return U32(static_cast<std::uint32_t>(s.size())) + s;
}

// A failed save is only recorded here; the buffer is still returned, so the caller's comparison
// shows how far the writing got.
std::string SaveToBytes(const Database& database) {
    Tamb::IO::ByteBuffer buffer;
    Tamb::IO::MemoryStream stream(buffer, Tamb::IO::kModeWrite);
    EXPECT_TRUE(database.Save(stream));
    return buffer.ToString();
}

// The size is passed along because the data is full of zero bytes and cannot be measured as a C
// string.
bool LoadFromBytes(Database& database, const std::string& bytes) {
    Tamb::IO::MemoryStream stream(bytes.data(), bytes.size(), Tamb::IO::kModeRead);
    return database.Load(stream);
}

// Four fields: magic 0x1234, version 4, column 0 and table count 0. The explicit length is needed
// because the string would otherwise end at its first zero byte, after two characters.
const std::string kEmptyFile = std::string("\x34\x12\0\0\x04\0\0\0\0\0\0\0\0\0\0\0", 16);

TEST(DatabaseFileTest, EmptyDatabaseIsSixteenBytes) {
    const std::string dir = VantorTest::MakeScratchDir("database-empty");
    Database database;
    {
        // The block destroys the output stream before the file is read back, so the comparison
        // does not depend on when the stream flushes.
        Tamb::IO::FileStream out(dir + "text.db", Tamb::IO::kModeWrite);
        ASSERT_TRUE(database.Save(out));
    }
    EXPECT_EQ(VantorTest::ReadFileBytes(dir + "text.db"), kEmptyFile);

    Database loaded;
    // The table and column 9 are leftovers that the load has to remove; on a fresh database the
    // two checks at the end would prove nothing.
    loaded.SetTable("stale", std::make_unique<SimpleTable>());
    loaded.SetColumn(9);
    Tamb::IO::FileStream in(dir + "text.db", Tamb::IO::kModeRead);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_FALSE(in.IsGood());  // the load closes the stream
    EXPECT_EQ(loaded.TableCount(), 0);
    EXPECT_EQ(loaded.GetColumn(), 0u);
}

TEST(DatabaseFileTest, EngineFileRoundTrip) {
    Database database;
    auto simple = std::make_unique<SimpleTable>();
    simple->AddColumn(1, 0);
    simple->SetColumn(1);
    simple->SetText(0, "Start");
    simple->SetText(1, "Ende");
    // The second argument names the column to copy. Column 2 therefore starts with "Start" and
    // "Ende", and only row 1 is changed afterwards, which is why "Start" occurs twice in the
    // expected bytes.
    simple->AddColumn(2, 1);
    simple->SetColumn(2);
    simple->SetText(1, "End");
    database.SetTable("Menu", std::move(simple));
    auto keyed = std::make_unique<KeyTable>();
    keyed->SetColumn(1);
    keyed->SetText("Title", "Skyrend");
    keyed->SetText("Quit", "Beenden");
    database.SetTable("Captions", std::move(keyed));
    // Selecting column 2 does not create it in the key table: the expected bytes still list one
    // column for "Captions".
    database.SetColumn(2);

    const std::string bytes = SaveToBytes(database);
    // Tables are written in name order, so "Captions" precedes "Menu" although it was added later.
    // Each record is kind, name and body. The simple body is version 1, column count, row count,
    // then each column's key and texts; the key table writes key and text pairs, also sorted.
    const std::string expected =
        U32(0x1234) + U32(4) + U32(2) + U32(2) +                                 // header
        U32(1) + Str("Captions") + U32(256) + U32(1) + U32(2) +                  // key table
        U32(1) + Str("Quit") + Str("Beenden") + Str("Title") + Str("Skyrend") +  //
        U32(0) + Str("Menu") + U32(1) + U32(2) + U32(2) +                        // simple table
        U32(1) + Str("Start") + Str("Ende") + U32(2) + Str("Start") + Str("End");
    EXPECT_EQ(bytes, expected);

    Database loaded;
    ASSERT_TRUE(LoadFromBytes(loaded, bytes));
    EXPECT_EQ(loaded.GetColumn(), 2u);
    ASSERT_EQ(loaded.TableCount(), 2);
    Table* menu = loaded.GetTable("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetKind(), Table::kSimpleTable);
    // Tables are not told the database's column: they start at their lowest column.
    EXPECT_EQ(menu->GetColumn(), 1u);
    EXPECT_EQ(menu->GetText(1), "Ende");
    // Setting the column on the database hands it on to its tables, so the same pointer now reads
    // column 2. Loading only stored the number.
    loaded.SetColumn(2);
    EXPECT_EQ(menu->GetText(1), "End");
    // The cast also checks that kind 1 in the file brings back a KeyTable.
    auto* captions = dynamic_cast<KeyTable*>(loaded.GetTable("Captions"));
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->GetText("Title"), "");  // column 2 does not exist there
    captions->SetColumn(1);
    EXPECT_EQ(captions->GetText("Title"), "Skyrend");
}

TEST(DatabaseFileTest, HandMadeFilesOfEveryVersion) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t column;
        std::vector<std::string> tables;
        std::string table;  // checked table
        int row;
        std::string text;
    };
    // Body version 1 with one column, two rows and column key 5. The checks below find "a" and "b"
    // without selecting column 5 because a loaded table starts at its lowest column.
    const std::string currentBody = U32(1) + U32(1) + U32(2) + U32(5) + Str("a") + Str("b");
    // Versions 1 and 2 store pairs of strings and only the first of each pair becomes a row:
    // "one", "x", "two", "y" gives the rows "one" and "two". The unknown kind 9 still counts as
    // one of the two announced records. Table "A" with body version 2 stays in the database, and
    // the next record is read right behind that version field.
    const std::vector<Case> cases = {
        {"version 0: header only", U32(0x1234) + U32(0), 0, {}, "", 0, ""},
        {"version 1: no column field",
         U32(0x1234) + U32(1) + U32(1) + Str("Old") + U32(2) + Str("one") + Str("x") + Str("two") +
             Str("y"),
         0,
         {"Old"},
         "Old",
         1,
         "two"},
        {"version 2: column, old body",
         U32(0x1234) + U32(2) + U32(7) + U32(1) + Str("T") + U32(1) + Str("r0") + Str("drop"),
         7,
         {"T"},
         "T",
         0,
         "r0"},
        {"version 3: untagged current body",
         U32(0x1234) + U32(3) + U32(5) + U32(1) + Str("T") + currentBody,
         5,
         {"T"},
         "T",
         1,
         "b"},
        {"version 4: unknown kind has only its kind field",
         U32(0x1234) + U32(4) + U32(0) + U32(2) + U32(9) + U32(0) + Str("T") + currentBody,
         0,
         {"T"},
         "T",
         0,
         "a"},
        {"version 4: later record of the same name wins",
         U32(0x1234) + U32(4) + U32(0) + U32(2) + U32(0) + Str("T") + currentBody + U32(1) +
             Str("T") + U32(256) + U32(1) + U32(1) + U32(3) + Str("0") + Str("zero"),
         0,
         {"T"},
         "T",
         0,
         "zero"},
        {"wrong body version ends the body only",
         U32(0x1234) + U32(4) + U32(0) + U32(2) + U32(0) + Str("A") + U32(2) + U32(0) + Str("B") +
             currentBody,
         0,
         {"A", "B"},
         "B",
         1,
         "b"},
    };
    for (const Case& c : cases) {
        Database database;
        ASSERT_TRUE(LoadFromBytes(database, c.bytes)) << c.name;
        EXPECT_EQ(database.GetColumn(), c.column) << c.name;
        std::vector<std::string> names;
        database.GetTableNames(names);
        EXPECT_EQ(names, c.tables) << c.name;
        // An empty table name marks a case that has no text to check.
        if (!c.table.empty()) {
            Table* table = database.GetTable(c.table);
            ASSERT_NE(table, nullptr) << c.name;
            EXPECT_EQ(table->GetText(c.row), c.text) << c.name;
        }
    }
}

TEST(DatabaseFileTest, DamagedFilesLoadAsFarAsTheyGo) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> tables;
        int rows;  // rows of the first table
    };
    // Counts in the file are only upper limits. A row count of 0xFFFFFFFF followed by one string
    // gives one row, and a string that announces 100 bytes but has two is dropped. A table whose
    // name is complete is kept even if its body breaks off, while a cut name adds no table.
    const std::vector<Case> cases = {
        {"huge table count", U32(0x1234) + U32(4) + U32(0) + U32(0xFFFFFFFF), {}, 0},
        {"huge row count",
         U32(0x1234) + U32(4) + U32(0) + U32(1) + U32(0) + Str("T") + U32(1) + U32(1) +
             U32(0xFFFFFFFF) + U32(0) + Str("a"),
         {"T"},
         1},
        {"huge column count",
         U32(0x1234) + U32(4) + U32(0) + U32(1) + U32(1) + Str("K") + U32(256) + U32(0xFFFFFFFF) +
             U32(0),
         {"K"},
         0},
        {"string cut short",
         U32(0x1234) + U32(4) + U32(0) + U32(1) + U32(0) + Str("T") + U32(1) + U32(1) + U32(2) +
             U32(0) + Str("a") + U32(100) + "bc",
         {"T"},
         1},
        {"name cut short", U32(0x1234) + U32(4) + U32(0) + U32(1) + U32(0) + U32(50) + "T", {}, 0},
        {"old body with huge count",
         U32(0x1234) + U32(1) + U32(1) + Str("O") + U32(0x7FFFFFFF) + Str("x") + Str("y"),
         {"O"},
         1},
    };
    for (const Case& c : cases) {
        Database database;
        EXPECT_TRUE(LoadFromBytes(database, c.bytes)) << c.name;
        std::vector<std::string> names;
        database.GetTableNames(names);
        EXPECT_EQ(names, c.tables) << c.name;
        // Without this check the cases that load no table would call RowCount on a null pointer.
        if (!names.empty()) {
            EXPECT_EQ(database.GetTableAt(0)->RowCount(), c.rows) << c.name;
        }
    }
}

TEST(DatabaseFileTest, WrongMagicIsReportedAndLoadsNothing) {
    // Opened before the load, so that the receiver is already listening when the message is sent.
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    Database database;
    database.SetTable("Old", std::make_unique<SimpleTable>());
    const std::string bytes = U32(0xBEEF) + U32(4);
    // The stream is made here instead of in LoadFromBytes because the test looks at it after the
    // load: a refused file must close it too.
    Tamb::IO::MemoryStream stream(bytes.data(), bytes.size(), Tamb::IO::kModeRead);
    EXPECT_FALSE(database.Load(stream));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(database.TableCount(), 0);
    auto message = viewer->Receive(1000);
    ASSERT_TRUE(message);
    // The number is printed in lowercase hex without a prefix, and the received bytes include the
    // terminating zero, which has to be added to the expected text.
    EXPECT_EQ(message->bytes,
              std::string("Database::Load Missing Magic Number (Read beef)\n") + '\0');
}

}  // namespace
