// Reads arbitrary bytes as light-streak data; the first byte picks the
// reader: even, a component's own block (then cached in, drawn without a
// device, bounded and cached out, and what it kept must write and read back
// the same bytes); odd, a mesh of up to 255 vertices on a line whose
// triangles are the following 16-bit indices, from which the outlines are
// extracted: every loop must close on its first point and hold only the
// mesh's points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/particles/ts_lightstreaks_ps.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

namespace
{
    std::vector<TSU8> LightStreakFuzzBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
    }

    void FuzzLightStreakBlock(bCMemoryStream & a_Stream)
    {
        eCLightStreaks_PS * pStreaks = static_cast<eCLightStreaks_PS *>(eCLightStreaks_PS::CreateObject());
        if (pStreaks->OnRead(a_Stream))
        {
            pStreaks->OnCacheIn();
            pStreaks->Render(1.0f);
            pStreaks->CreateBuffers();
            bCBox Box;
            pStreaks->GetBoundary(Box, TSFalse);
            pStreaks->OnCacheOut();
            bCMemoryStream Written;
            pStreaks->OnWrite(Written);
            Written.SetPosition(0, bEStreamSeekMode_Begin);
            eCLightStreaks_PS * pAgain = static_cast<eCLightStreaks_PS *>(eCLightStreaks_PS::CreateObject());
            if (!pAgain->OnRead(Written))
                std::abort();
            bCMemoryStream Again;
            pAgain->OnWrite(Again);
            if (LightStreakFuzzBytes(Again) != LightStreakFuzzBytes(Written))
                std::abort();
            pAgain->ReleaseReference();
        }
        else if (pStreaks->GetLightStreakPolys().GetCount() != 0)
            std::abort();
        pStreaks->ReleaseReference();
    }

    void FuzzLightStreakOutlines(std::uint8_t const * a_pData, std::size_t a_uSize)
    {
        if (!a_uSize)
            return;
        std::vector<bCVector> arrPositions;
        for (TSU32 v = 0; v < a_pData[0]; ++v)
            arrPositions.push_back(bCVector(static_cast<TSF32>(v), static_cast<TSF32>(v % 7), 0.0f));
        std::vector<TSU32> arrIndices;
        for (std::size_t i = 1; i + 1 < a_uSize; i += 2)
            arrIndices.push_back(static_cast<TSU32>(a_pData[i] | (a_pData[i + 1] << 8)));
        bTObjArray<eSLightStreakPoly> arrPolys;
        if (!eCLightStreaks_PS::ExtractLightStreakPolys(arrPositions, {}, arrIndices, arrPolys))
            std::abort();
        for (TSI32 k = 0; k < arrPolys.GetCount(); ++k)
        {
            bTValArray<bCVector> const & arrPoints = arrPolys[k].m_arrPoints;
            if (arrPoints.GetCount() < 2 || !(arrPoints[0] == arrPoints[arrPoints.GetCount() - 1]))
                std::abort();
            for (TSI32 p = 0; p < arrPoints.GetCount(); ++p)
            {
                TSF32 const fX = arrPoints[p].GetX();
                if (!(fX >= 0.0f && fX < static_cast<TSF32>(arrPositions.size())))
                    std::abort();
            }
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    if (!a_uSize)
        return 0;
    if (a_pData[0] % 2)
    {
        FuzzLightStreakOutlines(a_pData + 1, a_uSize - 1);
        return 0;
    }
    bCMemoryStream Stream;
    if (a_uSize > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_uSize - 1));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    FuzzLightStreakBlock(Stream);
    return 0;
}
