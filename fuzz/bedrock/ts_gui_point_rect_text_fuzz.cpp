// Reads arbitrary bytes as the text of a point and of a rectangle. A failed
// read must leave the value as it was; a read value must write a text that
// reads back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

namespace
{
    template <typename T> void Check(bCString const & a_strText, T const & a_Sentinel)
    {
        typedef bTPropertyTypeConverter<T> bCText;
        T                                  Value(a_Sentinel);
        if (!bCText::TextToValue(a_strText, Value))
        {
            if (!(Value == a_Sentinel))
                std::abort();
            return;
        }
        bCString strWritten;
        bCText::ValueToText(Value, strWritten);
        T Back(a_Sentinel);
        if (!bCText::TextToValue(strWritten, Back) || !(Back == Value))
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size > 0xFFFF)
        return 0;
    bCString const strText(reinterpret_cast<char const *>(a_pData), static_cast<TSI32>(a_Size));
    Check(strText, bCPoint(123, -456));
    Check(strText, bCRect(1, -2, 3, -4));
    return 0;
}
