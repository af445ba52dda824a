// Reads the modules' chunk block of a save game, a script proxy's stream form
// and a bitmap file's headers from arbitrary bytes. Whatever the counts and
// sizes say, the readers must stay inside the bytes, give every component
// only bytes of the block, refuse what they cannot read and never end the
// process.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "platform/winsys/ts_winsys.h"

// A component that reads a length-prefixed piece of its chunk, as a real
// component reads its own fields, and trusts nothing of it.
class eCFuzzComponent : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCFuzzComponent, eCEngineComponentBase)

public:
    bEResult ReadSaveGame(bCIStream & a_Stream) override
    {
        TSU16 u16Count = 0;
        a_Stream.Read(u16Count);
        TSU8 arrBuffer[64];
        a_Stream.Read(arrBuffer, u16Count < sizeof(arrBuffer) ? u16Count : sizeof(arrBuffer));
        return bEResult_Ok;
    }
    bEResult OnReadPreLoadData(bCIStream & a_Stream) override
    {
        bCString strName;
        a_Stream.Read(strName);
        return bEResult_Ok;
    }
};

TS_IMPLEMENT_PROPERTYOBJECT(eCFuzzComponent, eCEngineComponentBase)

namespace
{
    eCModuleAdmin & Registry()
    {
        static eCModuleAdmin * const s_pRegistry = []
        {
            bCEngineDialogs::GetDialogHandle().AddReference();
            bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
            auto * pRegistry = new eCModuleAdmin;
            // GUIDs {00000001-0000-0000-0000-000000000000} and so on.
            for (TSU32 u = 1; u <= 4; ++u)
            {
                _GUID Guid{};
                Guid.m_u32Data1 = u;
                pRegistry->RegisterModule(*new eCFuzzComponent, 20 + static_cast<TSI32>(u), bCGuid(Guid));
            }
            return pRegistry;
        }();
        return *s_pRegistry;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    eCModuleAdmin & Admin = Registry();
    bCMemoryStream  Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(1, bEStreamSeekMode_Begin);
    switch (a_Size ? a_pData[0] % 4 : 0)
    {
    case 0:
        Admin.ReadSaveGame(Stream);
        break;
    case 1:
        Admin.ReadPreLoadData(Stream);
        break;
    case 2:
    {
        eCScriptProxyScript Proxy;
        for (int i = 0; i < 8 && !Stream.IsFailed() && Stream.GetRemainingSize() > 0; ++i)
            Proxy.Read(Stream);
        break;
    }
    default:
    {
        TSI32 iWidth = 0, iHeight = 0;
        winsys::ParseBitmapHeader(a_pData + 1, static_cast<TSU32>(a_Size - 1), &iWidth, &iHeight);
        break;
    }
    }
    return 0;
}
