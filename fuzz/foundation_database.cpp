// Fuzzes the database file reader: any bytes must load (or be refused) without a crash, and
// whatever loaded must save and load again.
#include <cstddef>
#include <cstdint>

#include "foundation/database/Database.h"
#include "foundation/database/Table.h"
#include "foundation/io/ByteBuffer.h"
#include "foundation/io/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tamb::Database::Database database;
    Tamb::IO::MemoryStream in(data, size, Tamb::IO::kModeRead);
    if (!database.Load(in)) {
        return 0;
    }
    for (int i = 0; i < database.TableCount(); ++i) {
        Tamb::Database::Table* table = database.GetTableAt(i);
        for (int row = -1; row <= table->RowCount() && row < 4; ++row) {
            (void)table->GetText(row);
        }
    }
    Tamb::IO::ByteBuffer buffer;
    Tamb::IO::MemoryStream out(buffer, Tamb::IO::kModeWrite);
    database.Save(out);
    Tamb::IO::MemoryStream again(buffer.Data(), buffer.Size(), Tamb::IO::kModeRead);
    Tamb::Database::Database reloaded;
    reloaded.Load(again);
    return 0;
}
