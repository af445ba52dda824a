// Reads arbitrary bytes as a binary "TAB0" string table. Every count and
// length is checked against the bytes that remain; a table that was read
// must write back and read into a table that writes the same bytes.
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
        using CFXTable::Read;
        using CFXTable::ReadBinary;
        using CFXTable::WriteBinary;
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
    if (!Table.ReadBinary(Input, Filter))
    {
        // Read falls back to the CSV form on the same bytes.
        CFuzzTable            Either;
        CFXTable::SReadFilter EitherFilter;
        Input.SetPosition(0, ERKFileSeek_Begin);
        Either.Read(Input, EitherFilter);
        return 0;
    }
    CFXTable::SBinaryHeader Header;
    Input.SetPosition(0, ERKFileSeek_Begin);
    if (!Table.ReadBinaryHeader(Input, Header))
        __builtin_trap();

    CFXMemoryStream First;
    if (!Table.WriteBinary(First, Header))
        __builtin_trap(); // whatever was read fits the form
    CFuzzTable            Again;
    CFXTable::SReadFilter AgainFilter;
    CFXMemoryStream       Reread(First.GetData(), First.GetSize());
    if (!Again.ReadBinary(Reread, AgainFilter))
        __builtin_trap();
    CFXMemoryStream Second;
    if (!Again.WriteBinary(Second, Header) || !Same(First, Second))
        __builtin_trap();

    bCUnicodeString strKey;
    for (TSI32 r = 0; r < Table.GetKeyCount(); ++r)
        if (Table.GetKey(r, strKey) && Table.FindRowIndex(strKey) < 0)
            __builtin_trap(); // every key is found
    Table.Sort();
    return 0;
}
