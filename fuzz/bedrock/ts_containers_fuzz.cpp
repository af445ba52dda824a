// Reads the stream forms of object arrays, nested arrays and maps (selector
// bit 0x40: the hash map's own reader with raw values) from arbitrary bytes,
// through a stream that knows its size and through one that cannot tell it.
// A form that reads must write back and read again to the same content; any
// other input must be refused without crashing, hanging or allocating beyond
// what the bytes can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/container/map/ts_hashmap.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    // A reader over the fuzz bytes that cannot tell how many remain.
    class bCBlindStream : public bCIStream
    {
    public:
        bCBlindStream(std::uint8_t const * a_pData, std::size_t a_Size) : m_pData(a_pData), m_Size(a_Size) {}
        using bCIStream::Read;
        TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override
        {
            std::size_t const Count = a_u32Count < m_Size - m_Position ? a_u32Count : m_Size - m_Position;
            if (Count)
                std::memcpy(a_pDestination, m_pData + m_Position, Count);
            m_Position += Count;
            return static_cast<TSU32>(Count);
        }

    private:
        std::uint8_t const * m_pData;
        std::size_t          m_Size;
        std::size_t          m_Position = 0;
    };

    bool SameStrings(bTObjArray<bCString> const & a_Left, bTObjArray<bCString> const & a_Right)
    {
        if (a_Left.GetCount() != a_Right.GetCount())
            return false;
        for (TSI32 i = 0; i < a_Left.GetCount(); ++i)
            if (!(a_Left[i] == a_Right[i]))
                return false;
        return true;
    }

    // Both maps hold the same keys, with values the check finds equal.
    template <typename Map, typename Same> bool SameEntries(Map const & a_Left, Map const & a_Right, Same a_Same)
    {
        if (a_Left.GetCount() != a_Right.GetCount())
            return false;
        for (auto const & Node : a_Left)
        {
            auto const * pOther = a_Right.Find(Node.GetKey());
            if (!pOther || !a_Same(pOther->GetValue(), Node.GetValue()))
                return false;
        }
        return true;
    }

    // Writes the container, reads it back into a fresh one and hands both to
    // the check; a difference is a failure.
    template <typename Container, typename Check> void RoundTrip(Container const & a_Read, Check a_Check)
    {
        bCMemoryStream Stream;
        a_Read.Write(Stream);
        if (Stream.IsWriteFailed())
            return; // e.g. a string too long for its form was refused
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        Container Again;
        if (!Again.Read(Stream) || !a_Check(a_Read, Again))
            std::abort();
    }

    template <typename IStream> void ReadAll(IStream & a_Stream, TSU8 a_u8Selector)
    {
        if (a_u8Selector & 0x40)
        {
            // The hash map's own reader with raw values.
            bTHashMap<TSU32, TSU64, true> Map;
            if (Map.Read(a_Stream))
                RoundTrip(Map, [](auto const & a_Left, auto const & a_Right)
                          { return SameEntries(a_Left, a_Right, [](TSU64 a_A, TSU64 a_B) { return a_A == a_B; }); });
            else if (Map.GetCount() != 0)
                std::abort(); // a refused form leaves the map empty
            return;
        }
        switch (a_u8Selector % 5)
        {
        case 0:
        {
            bTObjArray<bCString> Texts;
            if (Texts.Read(a_Stream))
                RoundTrip(Texts, SameStrings);
            break;
        }
        case 1:
        {
            bTStringObjMap<bCString> Map;
            if (Map.Read(a_Stream))
                RoundTrip(Map,
                          [](auto const & a_Left, auto const & a_Right) {
                              return SameEntries(a_Left, a_Right,
                                                 [](bCString const & a_A, bCString const & a_B) { return a_A == a_B; });
                          });
            break;
        }
        case 2:
        {
            bTObjArray<bTValArray<TSI16>> Nested;
            if (Nested.Read(a_Stream))
                RoundTrip(
                    Nested,
                    [](auto const & a_Left, auto const & a_Right)
                    {
                        if (a_Left.GetCount() != a_Right.GetCount())
                            return false;
                        for (TSI32 i = 0; i < a_Left.GetCount(); ++i)
                            if (a_Left[i].GetCount() != a_Right[i].GetCount() ||
                                (a_Left[i].GetCount() &&
                                 std::memcmp(a_Left[i].GetArray(), a_Right[i].GetArray(),
                                             sizeof(TSI16) * static_cast<std::size_t>(a_Left[i].GetCount())) != 0))
                                return false;
                        return true;
                    });
            break;
        }
        case 3:
        {
            bTObjMap<TSI32, bTObjArray<bCString>> Map;
            if (Map.Read(a_Stream))
                RoundTrip(Map, [](auto const & a_Left, auto const & a_Right)
                          { return SameEntries(a_Left, a_Right, SameStrings); });
            break;
        }
        default:
        {
            // Array-map edits driven by the bytes: access, remove, find.
            bTArrayMap<bCString, TSI32> Map;
            TSU8                        u8Op = 0;
            bCString                    strKey;
            while (!a_Stream.IsFailed() && a_Stream.Read(u8Op) == 1 && a_Stream.Read(strKey) > 0)
            {
                switch (u8Op % 3)
                {
                case 0:
                    Map[strKey] = u8Op;
                    break;
                case 1:
                    Map.Remove(strKey);
                    break;
                default:
                    if (Map.Find(strKey) && !Map.IsSorted())
                        std::abort();
                }
            }
            Map.Sort();
            for (TSI32 i = 1; i < Map.GetCount(); ++i)
                if (Map.GetAt(i - 1).GetKey().Compare(Map.GetAt(i).GetKey()) > 0)
                    std::abort();
        }
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    TSU8 const u8Selector = a_pData[0];
    if (u8Selector & 0x80)
    {
        bCBlindStream Stream(a_pData + 1, a_Size - 1);
        ReadAll(Stream, u8Selector);
    }
    else
    {
        bCMemoryStream Stream;
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        ReadAll(Stream, u8Selector);
    }
    return 0;
}
