// Reads arbitrary bytes as a compiled image-collection record (the object
// record with the collection's own data: the i32 layer count, the layers'
// records, then u16 1). A count that the bytes cannot hold must fail
// before anything is made; whatever reads must hold image lists only, must
// answer every index without a fault, and must write back.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guiimagecollection2.h"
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
    // collection's own data alone.
    bCMemoryStream Stream;
    if (a_Size > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiImageCollection2 * pCollection = nullptr;
    if (a_Size > 0 && (a_pData[0] & 1))
    {
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
        if (!pObject)
            return 0;
        if (!pObject->IsKindOf(&eCGuiImageCollection2::GetThisType()))
        {
            bCObjectBase::DiscardObject(pObject);
            return 0;
        }
        pCollection = static_cast<eCGuiImageCollection2 *>(pObject);
    }
    else
    {
        pCollection = new eCGuiImageCollection2;
        pCollection->OnRead(Stream);
    }
    if (pCollection->GetLayerCount() > eCGuiImageCollection2::ms_iMaxLayers)
        __builtin_trap();
    for (TSI32 i = 0; i < pCollection->GetLayerCount(); ++i)
        if (!pCollection->GetLayer(i) || !pCollection->GetLayer(i)->IsKindOf(&eCGuiImageList2::GetThisType()))
            __builtin_trap();
    TSI32 const iImages = pCollection->GetImageCount();
    for (TSI32 i = -1; i <= iImages; ++i)
    {
        tagRECT Rect;
        if (pCollection->GetImageRect(i, Rect) != (i >= 0 && i < iImages))
            __builtin_trap();
    }
    bCMemoryStream Out;
    pCollection->OnWrite(Out);
    pCollection->Release();
    return 0;
}
