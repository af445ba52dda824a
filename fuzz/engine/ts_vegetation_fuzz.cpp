// Reads arbitrary bytes as painted vegetation: the first byte picks the
// vegetation component's body (0), the grid's record (1), a grid node's
// record (2) or a vegetation mesh's class block (3); the rest is the data.
// Bad data must fail or stop, never crash, hang or reserve without bound;
// what reads must write bytes that read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"

namespace
{
    std::vector<char> Bytes(bCMemoryStream & a_Stream)
    {
        std::vector<char> arrBytes(static_cast<std::size_t>(a_Stream.GetSize()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (!arrBytes.empty())
            a_Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    // Reads, writes, reads the written bytes into a fresh object and
    // writes again: the two writes must agree.
    template <typename T, typename FNew> void RoundTrip(bCMemoryStream & a_In, FNew a_fnNew)
    {
        T * pFirst = a_fnNew();
        if (pFirst->OnRead(a_In))
        {
            bCMemoryStream Out;
            pFirst->OnWrite(Out);
            T * pAgain = a_fnNew();
            Out.SetPosition(0, bEStreamSeekMode_Begin);
            if (!pAgain->OnRead(Out))
                std::abort();
            bCMemoryStream Out2;
            pAgain->OnWrite(Out2);
            if (Bytes(Out) != Bytes(Out2))
                std::abort();
            pAgain->ReleaseReference();
        }
        pFirst->ReleaseReference();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    bCMemoryStream In;
    if (a_Size > 1)
        In.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    // The owner the grid and its nodes look their meshes up in.
    eCVegetation_PS * pOwner = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
    pOwner->CreateMesh();
    switch (a_pData[0] & 3)
    {
    case 0:
        RoundTrip<eCVegetation_PS>(In, [] { return static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject()); });
        break;
    case 1:
        RoundTrip<eCVegetation_Grid>(In,
                                     [pOwner]
                                     {
                                         eCVegetation_Grid * pGrid = new eCVegetation_Grid;
                                         pGrid->Create(pOwner, 1000.0f);
                                         return pGrid;
                                     });
        break;
    case 2:
        RoundTrip<eCVegetation_GridNode>(In,
                                         [pOwner]
                                         {
                                             eCVegetation_GridNode * pNode = new eCVegetation_GridNode;
                                             pNode->SetOwner(pOwner);
                                             return pNode;
                                         });
        break;
    default:
        RoundTrip<eCVegetation_Mesh>(In, []
                                     { return static_cast<eCVegetation_Mesh *>(eCVegetation_Mesh::CreateObject()); });
        break;
    }
    pOwner->ReleaseReference();
    return 0;
}
