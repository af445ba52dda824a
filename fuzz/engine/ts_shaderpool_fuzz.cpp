// Reads arbitrary bytes as a shader pool file ("SMPL") on a device of the
// Direct3D 9 stand-in. Every answer is one of the reader's results; what it
// accepts whole is written again and read back to the same elements and
// pairs; nothing read is left behind once the maps are emptied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/support/ts_dx9devicesupport.h"

namespace
{
    typedef eCShaderMaterialAdmin A;

    class CFuzzContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    eCAPIDevice * MakeDevice()
    {
        eCDX9Device * pDevice = g_MakeDX9Device();
        if (!pDevice)
            std::abort();
        CFuzzContexts::SetDevice(pDevice);
        return pDevice;
    }

    void Free(A::eCEllementMap & a_Map)
    {
        for (auto & Node : a_Map)
            Node.GetValue()->Release();
        a_Map.RemoveAll();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    static eCAPIDevice * s_pDevice = MakeDevice();
    (void)s_pDevice;
    static A *  s_pAdmin = new A;
    TSU32 const u32Live  = d3d9::GetLiveObjectCount();
    {
        bCMemoryStream Stream;
        if (a_Size)
            Stream.Write(a_pData, static_cast<TSU32>(a_Size));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        // The first byte's low bit decides whether entries are filtered by
        // the current system mask (the file's own first byte is its magic).
        bool const       bFilter = a_Size && (a_pData[0] & 1);
        A::eCEllementMap Ellements;
        A::eCKeyMap      Sources;
        bEResult const   enuRead = s_pAdmin->ReadShaderPool(Stream, Ellements, Sources, bFilter);
        if (enuRead != bEResult_Ok && enuRead != A::ms_enuPoolBadMagic && enuRead != A::ms_enuPoolBadVersion &&
            enuRead != A::ms_enuPoolDamaged)
            std::abort();
        for (auto & Pair : Sources)
            if (!Ellements.Contains(Pair.GetValue()))
                std::abort();
        if (enuRead == bEResult_Ok)
        {
            bCMemoryStream Written;
            if (s_pAdmin->WriteShaderPool(Written, Ellements, Sources) != bEResult_Ok)
                std::abort();
            Written.SetPosition(0, bEStreamSeekMode_Begin);
            A::eCEllementMap Again;
            A::eCKeyMap      AgainSources;
            if (s_pAdmin->ReadShaderPool(Written, Again, AgainSources, false) != bEResult_Ok ||
                Again.GetCount() != Ellements.GetCount() || AgainSources.GetCount() != Sources.GetCount())
                std::abort();
            for (auto & Node : Ellements)
                if (!Again.Contains(Node.GetKey()))
                    std::abort();
            Free(Again);
        }
        Free(Ellements);
    }
    if (d3d9::GetLiveObjectCount() != u32Live)
        std::abort();
    return 0;
}
