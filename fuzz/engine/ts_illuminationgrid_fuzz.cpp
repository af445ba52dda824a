// Reads arbitrary bytes as a stored illumination grid (a light-probe
// lattice of the static lighting). A stream the reader refuses leaves the
// grid empty; one it takes holds the lattice its box and spacing make,
// never more than the cap, and writes bytes that read back into a grid
// that writes the same bytes.
//
// The seeds are grids the writer itself makes (an empty one and a small
// lattice with one entry changed); they are written into the folder named
// by KALDER_ILLUMINATIONGRID_SEEDS when that is set:
//
//   KALDER_ILLUMINATIONGRID_SEEDS=fuzz/corpus/illuminationgrid build/test/bin/fuzz_illuminationgrid -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/illumination/ts_illuminationgrid.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzscene.h"

namespace
{
    void FuzzCheck(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }

    std::string WriteGrid(eCIlluminationGrid & a_Grid)
    {
        bCMemoryStream Out;
        a_Grid.OnWrite(Out);
        return g_FuzzStreamBytes(Out);
    }

    eCIlluminationGrid * NewGrid()
    {
        return static_cast<eCIlluminationGrid *>(eCIlluminationGrid::CreateObject());
    }

    // Reads the bytes into a new grid; null when the reader refuses them.
    eCIlluminationGrid * ReadGrid(void const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        eCIlluminationGrid * const pGrid = NewGrid();
        if (pGrid->OnRead(In))
            return pGrid;
        FuzzCheck(pGrid->GetCountX() == 0 && pGrid->GetCountY() == 0 && pGrid->GetCountZ() == 0);
        pGrid->ReleaseReference();
        return nullptr;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        eCIlluminationGrid * const pEmpty = NewGrid();
        g_WriteFuzzSeed(a_pcFolder, "empty", WriteGrid(*pEmpty));
        pEmpty->ReleaseReference();

        eCIlluminationGrid * const pSmall = NewGrid();
        if (pSmall->Create(bCBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(200.0f, 100.0f, 100.0f)), 100.0f))
        {
            if (eCIlluminationGrid::eSIlluminationGridEntry * const pEntry = pSmall->GetEntry(1))
            {
                pEntry->m_fOutdoorFactor = 0.25f;
                pEntry->m_bFilled        = TSTrue;
            }
            g_WriteFuzzSeed(a_pcFolder, "small", WriteGrid(*pSmall));
        }
        pSmall->ReleaseReference();
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzRun();
    if (char const * pcFolder = std::getenv("KALDER_ILLUMINATIONGRID_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    eCIlluminationGrid * const pGrid = ReadGrid(a_pData, a_Size);
    if (!pGrid)
        return 0;
    TSU64 const u64Entries = TSU64(pGrid->GetCountX()) * pGrid->GetCountY() * pGrid->GetCountZ();
    FuzzCheck(u64Entries <= eCIlluminationGrid::ms_u32MaxEntries);
    std::string const          strFirst = WriteGrid(*pGrid);
    eCIlluminationGrid * const pAgain   = ReadGrid(strFirst.data(), strFirst.size());
    FuzzCheck(pAgain != nullptr);
    FuzzCheck(WriteGrid(*pAgain) == strFirst);
    pAgain->ReleaseReference();
    pGrid->ReleaseReference();
    return 0;
}
