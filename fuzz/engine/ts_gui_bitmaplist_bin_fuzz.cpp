// Reads arbitrary bytes as a bitmap list: the first byte picks the whole
// compiled record or the stored entries alone (u8 1, u32 count, names). A
// count beyond the bytes or the cap must fail before anything is made;
// whatever reads must answer for every entry and write back.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    static bool const s_bPrepared = []
    {
        g_PrepareFuzzRun();
        return true;
    }();
    (void)s_bPrepared;
    if (a_Size > 0x10000)
        return 0;
    bCMemoryStream Stream;
    if (a_Size > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiBitmapList2 * pList = nullptr;
    if (a_Size > 0 && (a_pData[0] & 1))
    {
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
        if (!pObject)
            return 0;
        if (!pObject->IsKindOf(&eCGuiBitmapList2::GetThisType()))
        {
            bCObjectBase::DiscardObject(pObject);
            return 0;
        }
        pList = static_cast<eCGuiBitmapList2 *>(pObject);
    }
    else
    {
        pList = new eCGuiBitmapList2;
        pList->AccessBitmaps().Read(Stream);
    }
    if (pList->GetImageCount() > static_cast<TSI32>(c_u32GuiBitmapProxyListCap))
        __builtin_trap();
    for (TSI32 i = 0; i < pList->GetImageCount(); ++i)
    {
        tagRECT         Rect = {0, 0, 0, 0};
        tagUI_IMAGEINFO Info;
        pList->GetImageRect(i, Rect);
        pList->GetImageInfo(i, &Info);
    }
    bCMemoryStream Out;
    bCPropertyObjectTypeBase::WriteObject(Out, pList);
    bCXMLParserNode Root;
    pList->Serialize(&Root);
    pList->Release();
    return 0;
}
