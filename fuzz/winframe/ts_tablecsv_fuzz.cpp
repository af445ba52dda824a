// Reads arbitrary bytes as a CSV string table (UTF-16 with its mark, UTF-8
// with its mark, or 8-bit), with and without a column filter. A table that
// can be written must read back into a table that writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "winframe/ts_memorystream.h"
#include "winframe/ts_table.h"

namespace
{
    class CFuzzTable : public CFXTable
    {
    public:
        using CFXTable::ReadCsv;
        using CFXTable::WriteUnicodeCsv;
    };

    bool Same(const CFXMemoryStream & a_Left, const CFXMemoryStream & a_Right)
    {
        return a_Left.GetSize() == a_Right.GetSize() &&
               (a_Left.GetSize() == 0 || std::memcmp(a_Left.GetData(), a_Right.GetData(), a_Left.GetSize()) == 0);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    CFXMemoryStream       Input(a_pData, static_cast<TSU32>(a_Size));
    CFuzzTable            Table;
    CFXTable::SReadFilter Filter;
    if (!Table.ReadCsv(Input, Filter))
        return 0;
    for (TSI32 r = 0; r < Table.GetKeyCount(); ++r)
    {
        bCUnicodeString strKey, strValue;
        Table.GetKey(r, strKey);
        Table.LookupValue(Table.FindRowIndex(strKey), strValue);
    }

    CFXMemoryStream First;
    if (Table.WriteUnicodeCsv(First))
    {
        CFuzzTable            Again;
        CFXTable::SReadFilter AgainFilter;
        CFXMemoryStream       Reread(First.GetData(), First.GetSize());
        if (!Again.ReadCsv(Reread, AgainFilter))
            __builtin_trap();
        CFXMemoryStream Second;
        if (!Again.WriteUnicodeCsv(Second) || !Same(First, Second))
            __builtin_trap(); // what was written did not read back the same
    }

    // The same input with a filter on the header's second label.
    bCUnicodeString strLabel;
    if (Table.GetColumnLabel(1, strLabel))
    {
        CFuzzTable            Filtered;
        CFXTable::SReadFilter ColumnFilter;
        ColumnFilter.Column = strLabel;
        ColumnFilter.Column.ToLower();
        Input.SetPosition(0, ERKFileSeek_Begin);
        Filtered.ReadCsv(Input, ColumnFilter);
    }
    Table.Sort();
    return 0;
}
