// Reads arbitrary bytes as a compiled image-list record (the object record
// with the list's own data: u16 1, the i32 image count and the images'
// records). A count that the bytes cannot hold must fail before anything
// is made; whatever reads must hold images that name the list, and must
// write back.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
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
    // The first byte picks the form: the whole object record, or the
    // list's own data alone.
    bCMemoryStream Stream;
    if (a_Size > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiImageList2 * pList = nullptr;
    if (a_Size > 0 && (a_pData[0] & 1))
    {
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
        if (!pObject)
            return 0;
        if (!pObject->IsKindOf(&eCGuiImageList2::GetThisType()))
        {
            bCObjectBase::DiscardObject(pObject);
            return 0;
        }
        pList = static_cast<eCGuiImageList2 *>(pObject);
    }
    else
    {
        pList = new eCGuiImageList2;
        pList->OnRead(Stream);
    }
    if (pList->GetImageCount() > eCGuiImageList2::ms_iMaxImages)
        __builtin_trap();
    for (TSI32 i = 0; i < pList->GetImageCount(); ++i)
        if (!pList->GetImage(i) || pList->GetImage(i)->GetImageList() != pList)
            __builtin_trap();
    bCMemoryStream Out;
    pList->OnWrite(Out);
    pList->Release();
    return 0;
}
