// The device's mesh operations: the stock meshes of D3DX handed out as
// vertex and index data, the simplification of a mesh to a lower level of
// detail and the partition of a mesh into a UV atlas.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/dx9/ts_dx9buffers.h"
#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Builds temporary D3DX meshes, lets D3DX work on them and takes the results back out in the
// engine's own form. The stock shapes and the level of detail both end in HandOutMesh, which wraps
// the buffers of the finished mesh and uses up the mesh itself. The UV atlas works on plain arrays
// instead: it fills a mesh from them, partitions it and reads the result back into arrays. Each
// operation needs m_pDevice and returns bEResult_False without it. D3DX objects live only within a
// call and are counted references, so every exit has to release what has been created up to that
// point.
static_assert(sizeof(eCGfxShared::eSGfxAttributeWeigths) == sizeof(D3DXATTRIBUTEWEIGHTS),
              "the attribute weights go to D3DX unchanged");

namespace
{
    // Accepts a null address, so the operations can clear their outputs before they check their
    // arguments.
    template <typename T> void Clear(T ** a_ppObject)
    {
        if (a_ppObject)
            *a_ppObject = nullptr;
    }

    // Takes the pointer by reference and nulls it, so a second call on the same variable does
    // nothing and the variable can be filled again. The clean-up code relies on this to release
    // objects that may never have been created.
    template <typename T> void ReleaseObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->Release();
        a_pObject = nullptr;
    }

    // A D3DX report goes to the debug output between a lead and a tail.
    void ReportText(char const * a_pcLead, ID3DXBuffer * a_pReport, char const * a_pcTail)
    {
        if (!a_pReport || !a_pReport->GetBufferPointer() || a_pReport->GetBufferSize() == 0)
            return;
        char const * pcText = static_cast<char const *>(a_pReport->GetBufferPointer());
        // The search for the terminator stops at the buffer size, so a report without a closing
        // zero is taken whole and never read past its end.
        void const * pEnd   = std::memchr(pcText, 0, a_pReport->GetBufferSize());
        std::string  strLine(a_pcLead);
        strLine.append(pcText, pEnd ? static_cast<char const *>(pEnd) - pcText : a_pReport->GetBufferSize());
        strLine += a_pcTail;
        g_OutputDebugString(strLine.c_str());
    }

    // The UV atlas never gives up part-way.
    HRESULT AlwaysGoOn(TSF32, void *)
    {
        // D3DX calls this with its progress while it partitions, and a failure code would abort
        // the work.
        return S_OK;
    }

    // Copies all bytes of a locked source into a mesh buffer that holds at
    // most as many; false on any failed lock or unlock.
    template <typename S>
    bool CopyInto(S * a_pSource, TSU32 a_u32Bytes, HRESULT (ID3DXMesh::*a_pfnLock)(TSU32, void **),
                  HRESULT (ID3DXMesh::*a_pfnUnlock)(), ID3DXMesh * a_pMesh)
    {
        // The lock and unlock methods come in as member pointers, so one body serves both the
        // vertex and the index buffer of the mesh. The caller has to pass a byte count that fits
        // the source as well as the target.
        TSU8 * pSource = nullptr;
        if (!a_pSource->LockBuffer(0, 0, D3DLOCK_READONLY, &pSource) || !pSource)
            return false;
        void * pTarget = nullptr;
        bool   bCopied = SUCCEEDED((a_pMesh->*a_pfnLock)(0, &pTarget)) && pTarget;
        if (bCopied)
        {
            std::memcpy(pTarget, pSource, a_u32Bytes);
            bCopied = SUCCEEDED((a_pMesh->*a_pfnUnlock)());
        }
        // The unlock stands before the && on purpose: the other way round, a failed copy would
        // skip it and leave the source locked.
        return a_pSource->UnlockBuffer() && bCopied;
    }
} // namespace

// Takes over the caller's reference to a_pMesh and releases it on success, so the caller must not
// touch the mesh afterwards. The two output addresses are used unchecked; callers test them first.
// A null mesh leaves the outputs as they are.
bEResult eCDX9Device::HandOutMesh(ID3DXMesh * a_pMesh, eCAPIVertexData ** a_ppVertices, eCAPIIndexData ** a_ppIndices)
{
    if (!a_pMesh)
        return bEResult_False;
    IDirect3DVertexBuffer9 * pVertices = nullptr;
    IDirect3DIndexBuffer9 *  pIndices  = nullptr;
    a_pMesh->GetVertexBuffer(&pVertices);
    a_pMesh->GetIndexBuffer(&pIndices);
    *a_ppVertices = new eCDX9VertexData(pVertices, m_pDevice, a_pMesh->GetFVF(), a_pMesh->GetNumBytesPerVertex());
    *a_ppIndices  = new eCDX9IndexData(pIndices, m_pDevice);
    // GetVertexBuffer and GetIndexBuffer each added a reference, which is given back here once the
    // wrappers exist. From then on the buffers live by the references the wrappers hold, not by
    // the mesh.
    ReleaseObject(pVertices);
    ReleaseObject(pIndices);
    a_pMesh->Release();
    // The creation hooks are optional and run last, when both wrappers are already in the caller's
    // hands.
    if (ms_pRegVertexBufferCreate)
        ms_pRegVertexBufferCreate();
    if (ms_pRegIndexBufferCreate)
        ms_pRegIndexBufferCreate();
    return bEResult_Ok;
}

// --- stock meshes ----------------------------------------------------------------------

#define TS_DX9_STOCK_MESH(SIGNATURE, CALL)                                                                             \
    bEResult eCDX9Device::SIGNATURE                                                                                    \
    {                                                                                                                  \
        Clear(a_ppVertices);                                                                                           \
        Clear(a_ppIndices);                                                                                            \
        if (!m_pDevice || !a_ppVertices || !a_ppIndices)                                                               \
            return bEResult_False;                                                                                     \
        ID3DXMesh *   pMesh      = nullptr;                                                                            \
        ID3DXBuffer * pAdjacency = nullptr;                                                                            \
        HRESULT const Result     = CALL;                                                                               \
        ReleaseObject(pAdjacency);                                                                                     \
        if (FAILED(Result))                                                                                            \
        {                                                                                                              \
            ReleaseObject(pMesh);                                                                                      \
            return bEResult_False;                                                                                     \
        }                                                                                                              \
        return HandOutMesh(pMesh, a_ppVertices, a_ppIndices);                                                          \
    }

// Each use of the macro defines one whole method. CALL is pasted into its body and so has to name
// the locals pMesh and pAdjacency exactly. The outputs are cleared before the argument test, so
// they read null after any failure. The adjacency is not handed on and is released before the
// result is checked, which covers both outcomes.
TS_DX9_STOCK_MESH(CreateBox(G::eSGfxBoxData const & a_Data, eCAPIVertexData ** a_ppVertices,
                            eCAPIIndexData ** a_ppIndices),
                  D3DXCreateBox(m_pDevice, a_Data.m_fWidth, a_Data.m_fHeight, a_Data.m_fDepth, &pMesh, &pAdjacency))
TS_DX9_STOCK_MESH(CreateCylinder(G::eSGfxCylinderData const & a_Data, eCAPIVertexData ** a_ppVertices,
                                 eCAPIIndexData ** a_ppIndices),
                  D3DXCreateCylinder(m_pDevice, a_Data.m_fRadius1, a_Data.m_fRadius2, a_Data.m_fLength,
                                     a_Data.m_u32Slices, a_Data.m_u32Stacks, &pMesh, &pAdjacency))
TS_DX9_STOCK_MESH(CreatePolygon(G::eSGfxPolygonData const & a_Data, eCAPIVertexData ** a_ppVertices,
                                eCAPIIndexData ** a_ppIndices),
                  D3DXCreatePolygon(m_pDevice, a_Data.m_fLength, a_Data.m_u32Sides, &pMesh, &pAdjacency))
TS_DX9_STOCK_MESH(CreateSphere(G::eSGfxSphereData const & a_Data, eCAPIVertexData ** a_ppVertices,
                               eCAPIIndexData ** a_ppIndices),
                  D3DXCreateSphere(m_pDevice, a_Data.m_fRadius, a_Data.m_u32Slices, a_Data.m_u32Stacks, &pMesh,
                                   &pAdjacency))
TS_DX9_STOCK_MESH(CreateTeapot(eCAPIVertexData ** a_ppVertices, eCAPIIndexData ** a_ppIndices),
                  D3DXCreateTeapot(m_pDevice, &pMesh, &pAdjacency))
TS_DX9_STOCK_MESH(CreateText(G::eSGfxTextData const & a_Data, eCAPIVertexData ** a_ppVertices,
                             eCAPIIndexData ** a_ppIndices),
                  D3DXCreateTextA(m_pDevice, a_Data.m_hDC, a_Data.m_pcText, a_Data.m_fDeviation, a_Data.m_fExtrusion,
                                  &pMesh, &pAdjacency, nullptr))
TS_DX9_STOCK_MESH(CreateTorus(G::eSGfxTorusData const & a_Data, eCAPIVertexData ** a_ppVertices,
                              eCAPIIndexData ** a_ppIndices),
                  D3DXCreateTorus(m_pDevice, a_Data.m_fInnerRadius, a_Data.m_fOuterRadius, a_Data.m_u32Sides,
                                  a_Data.m_u32Rings, &pMesh, &pAdjacency))
#undef TS_DX9_STOCK_MESH

// --- level of detail -------------------------------------------------------------------

bEResult eCDX9Device::GenerateLODMesh(eCAPIVertexData * a_pVertices, eCAPIIndexData * a_pIndices,
                                      G::eSGfxAttributeWeigths const & a_Weights,
                                      bTValArray<TSF32> const * a_pVertexWeights, TSU32 a_u32MinimumFaces,
                                      eCAPIVertexData ** a_ppNewVertices, eCAPIIndexData ** a_ppNewIndices, bool)
{
    // Cleared before any test, so the caller finds null in both outputs on every failing path
    // below.
    Clear(a_ppNewVertices);
    Clear(a_ppNewIndices);
    if (!m_pDevice || !a_pVertices || !a_pIndices || !a_ppNewVertices || !a_ppNewIndices)
        return bEResult_False;
    G::eSGfxVertexBufDesc VertexDesc;
    G::eSGfxIndexBufDesc  IndexDesc;
    if (!a_pVertices->GetDesc(&VertexDesc) || !a_pIndices->GetDesc(&IndexDesc))
        return bEResult_False;
    bool const  b16Bit    = IndexDesc.m_u32Format == D3DFMT_INDEX16;
    // A triangle takes three indices: 6 bytes at 16 bits, 12 bytes at 32. An index buffer of 72
    // bytes thus holds 12 faces in the 16-bit format and 6 in the other; leftover bytes are
    // dropped by the division.
    TSU32 const u32Faces  = IndexDesc.m_u32Size / (b16Bit ? 6 : 12);
    TSU32       u32Stride = 0;
    GetFVFSize(VertexDesc.m_u32FVF, &u32Stride);
    // Vertices described by a declaration have no format to simplify by.
    if (u32Stride == 0 || u32Faces == 0)
        return bEResult_False;
    // The stride must be known to be non-zero before this division. With a position, a normal and
    // one 2D texture coordinate it is 12 + 12 + 8 = 32 bytes, so 3200 bytes make 100 vertices.
    TSU32 const u32Vertices = VertexDesc.m_u32Size / u32Stride;
    ID3DXMesh * pMesh       = nullptr;
    // The new mesh gets the vertex format and the index width of the source, because the contents
    // are then copied byte for byte without conversion.
    if (FAILED(D3DXCreateMeshFVF(u32Faces, u32Vertices, D3DXMESH_SYSTEMMEM | (b16Bit ? 0 : D3DXMESH_32BIT),
                                 VertexDesc.m_u32FVF, m_pDevice, &pMesh)) ||
        !pMesh)
        return bEResult_False;
    if (!CopyInto(a_pVertices, u32Vertices * u32Stride, &ID3DXMesh::LockVertexBuffer, &ID3DXMesh::UnlockVertexBuffer,
                  pMesh) ||
        !CopyInto(a_pIndices, u32Faces * 3 * (b16Bit ? 2 : 4), &ID3DXMesh::LockIndexBuffer,
                  &ID3DXMesh::UnlockIndexBuffer, pMesh))
    {
        pMesh->Release();
        return bEResult_False;
    }
    // One entry per edge of each face, naming the face on the other side: 12 faces need 36
    // entries.
    std::vector<TSU32> arrAdjacency(static_cast<std::size_t>(u32Faces) * 3);
    // Vertices closer together than 0.01 count as one point here, so faces are still found to be
    // neighbours where a vertex was doubled for a different normal or texture coordinate.
    if (FAILED(pMesh->GenerateAdjacency(0.01f, arrAdjacency.data())))
    {
        pMesh->Release();
        return bEResult_False;
    }
    // A mesh with problems is cleaned first, and the report goes to the
    // debug output.
    ID3DXMesh *   pWorking = pMesh;
    // pWorking only points at the mesh in use and owns nothing; releases go through pMesh and
    // pClean.
    ID3DXMesh *   pClean   = nullptr;
    ID3DXBuffer * pReport  = nullptr;
    if (FAILED(D3DXValidMesh(pMesh, arrAdjacency.data(), &pReport)))
    {
        // The report of the validation is dropped so that pReport can receive that of the
        // cleaning, which is the one printed.
        ReleaseObject(pReport);
        // The adjacency array is both input and output, so afterwards it describes pClean, as the
        // simplification needs.
        if (FAILED(D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, pMesh, arrAdjacency.data(), &pClean, arrAdjacency.data(),
                                 &pReport)) ||
            !pClean)
        {
            ReleaseObject(pReport);
            pMesh->Release();
            return bEResult_False;
        }
        ReportText("", pReport, "");
        // Cleaning can add vertices, and the weight test below counts those of pWorking. An array
        // of 100 weights made for 100 vertices is therefore no longer passed if pClean has 102.
        pWorking = pClean;
    }
    ReleaseObject(pReport);
    // D3DX reads a weight for every vertex: a shorter array is not passed.
    TSF32 const * pfVertexWeights =
        a_pVertexWeights && static_cast<TSU32>(a_pVertexWeights->GetCount()) >= pWorking->GetNumVertices()
            ? a_pVertexWeights->GetArray()
            : nullptr;
    ID3DXMesh *   pSimple = nullptr;
    // D3DXMESHSIMP_FACE makes a_u32MinimumFaces a number of faces, not of vertices. It is a goal:
    // D3DX also succeeds when it has to stop above it. The cast of the weights needs the same
    // field order on both sides, while the assertion at the top compares only the sizes.
    HRESULT const Result =
        D3DXSimplifyMesh(pWorking, arrAdjacency.data(), reinterpret_cast<D3DXATTRIBUTEWEIGHTS const *>(&a_Weights),
                         pfVertexWeights, a_u32MinimumFaces, D3DXMESHSIMP_FACE, &pSimple);
    // The source meshes are finished with whatever the outcome, so they go before the result is
    // tested. pClean is null if no cleaning was needed.
    ReleaseObject(pClean);
    pMesh->Release();
    if (FAILED(Result) || !pSimple)
    {
        ReleaseObject(pSimple);
        return bEResult_False;
    }
    return HandOutMesh(pSimple, a_ppNewVertices, a_ppNewIndices);
}

// --- UV atlas --------------------------------------------------------------------------

bEResult eCDX9Device::CreateUVAtlas(bTValArray<bCVector> const & a_arrPositions, bTValArray<TSU32> & a_arrIndices,
                                    bTValArray<bCVector2> & a_arrUVs, bTValArray<TSU32> & a_arrVertexRemap,
                                    bTValArray<TSU32> & a_arrFacePartitioning, TSF32 a_fMaximumStretch)
{
    // a_arrIndices is input and output at once. The output arrays are not cleared on entry, so
    // they keep their former contents if the work fails before the partition has succeeded.
    if (!m_pDevice || a_arrIndices.GetCount() < 0 || a_arrPositions.GetCount() < 0)
        return bEResult_False;
    // Positions and one texture coordinate: 20 bytes a vertex.
    static D3DVERTEXELEMENT9 const s_arrElements[] = {{0, 0, 2, 0, 0, 0}, {0, 12, 1, 0, 5, 0}, D3DDECL_END};
    // Incomplete triangles are cut off: 14 indices give 4 faces, and only the first 12 indices are
    // copied.
    TSU32 const                    u32Faces        = static_cast<TSU32>(a_arrIndices.GetCount()) / 3;
    TSU32 const                    u32Vertices     = static_cast<TSU32>(a_arrPositions.GetCount());
    ID3DXMesh *                    pMesh           = nullptr;
    // The indices are always 32 bits wide here, since a_arrIndices holds TSU32 values that are
    // copied in and out unconverted.
    if (FAILED(D3DXCreateMesh(u32Faces, u32Vertices, D3DXMESH_MANAGED | D3DXMESH_32BIT, s_arrElements, m_pDevice,
                              &pMesh)) ||
        !pMesh)
        return bEResult_False;
    void * pData = nullptr;
    if (FAILED(pMesh->LockVertexBuffer(0, &pData)) || !pData)
    {
        pMesh->Release();
        return bEResult_False;
    }
    // Sets the texture coordinates to zero; the loop writes only the position, the first 12 of
    // each 20 bytes.
    std::memset(pData, 0, static_cast<std::size_t>(u32Vertices) * 20);
    for (TSU32 i = 0; i < u32Vertices; ++i)
    {
        // Going through the getters and a plain float array keeps the vertex layout independent of
        // how bCVector stores its values. Vertex 3 starts at byte 60, with its texture coordinate
        // at byte 72.
        TSF32 const arrPosition[3] = {a_arrPositions[static_cast<TSI32>(i)].GetX(),
                                      a_arrPositions[static_cast<TSI32>(i)].GetY(),
                                      a_arrPositions[static_cast<TSI32>(i)].GetZ()};
        std::memcpy(static_cast<TSU8 *>(pData) + static_cast<std::size_t>(i) * 20, arrPosition, 12);
    }
    pMesh->UnlockVertexBuffer();
    if (FAILED(pMesh->LockIndexBuffer(0, &pData)) || !pData)
    {
        pMesh->Release();
        return bEResult_False;
    }
    std::memcpy(pData, a_arrIndices.GetArray(), static_cast<std::size_t>(u32Faces) * 3 * sizeof(TSU32));
    pMesh->UnlockIndexBuffer();

    std::vector<TSU32> arrAdjacency(static_cast<std::size_t>(u32Faces) * 3);
    pMesh->GenerateAdjacency(g_fEpsilon, arrAdjacency.data());
    ID3DXBuffer * pReport = nullptr;
    // Unlike in GenerateLODMesh, a failed validation is only reported here, and the partition is
    // still tried with the mesh as it is.
    if (FAILED(D3DXValidMesh(pMesh, arrAdjacency.data(), &pReport)))
        ReportText("eCDX9Device::CreateUVAtlas - D3DXValidMesh: ", pReport, " ");
    ReleaseObject(pReport);

    ID3DXMesh *   pOut          = nullptr;
    ID3DXBuffer * pPartitioning = nullptr;
    ID3DXBuffer * pRemap        = nullptr;
    ID3DXBuffer * pAdjacency    = nullptr;
    TSF32         fStretch      = 0.0f;
    TSU32         u32Charts     = 0;
    bool          bDone         = false;
    // A chart limit of 0 leaves the number of charts to D3DX, so a_fMaximumStretch governs how
    // finely the mesh is cut.
    if (SUCCEEDED(D3DXUVAtlasPartition(pMesh, 0, a_fMaximumStretch, 0, arrAdjacency.data(), nullptr, nullptr,
                                       &AlwaysGoOn, 0.0001f, nullptr, &pOut, &pPartitioning, &pRemap, &pAdjacency,
                                       &fStretch, &u32Charts)) &&
        pOut)
    {
        // The counts are taken from pOut because vertices on the seams between charts are doubled,
        // so there can be more of them than u32Vertices.
        TSU32 const u32OutVertices = pOut->GetNumVertices();
        TSU32 const u32OutFaces    = pOut->GetNumFaces();
        if (SUCCEEDED(pOut->LockVertexBuffer(D3DLOCK_READONLY, &pData)) && pData)
        {
            a_arrUVs.SetCount(static_cast<TSI32>(u32OutVertices));
            for (TSU32 i = 0; i < u32OutVertices; ++i)
            {
                TSF32 arrUV[2];
                // Reads the texture coordinate behind the position, on the assumption that pOut
                // keeps the 20-byte layout: for vertex 2 these are bytes 52 to 59.
                std::memcpy(arrUV, static_cast<TSU8 const *>(pData) + static_cast<std::size_t>(i) * 20 + 12, 8);
                a_arrUVs[static_cast<TSI32>(i)] = bCVector2(arrUV[0], arrUV[1]);
            }
            pOut->UnlockVertexBuffer();
        }
        if (SUCCEEDED(pOut->LockIndexBuffer(D3DLOCK_READONLY, &pData)) && pData)
        {
            // The new indices replace the caller's and count the vertices of pOut, so they no
            // longer fit a_arrPositions directly.
            a_arrIndices.SetCount(static_cast<TSI32>(u32OutFaces * 3));
            std::memcpy(a_arrIndices.GetArray(), pData, static_cast<std::size_t>(u32OutFaces) * 3 * sizeof(TSU32));
            pOut->UnlockIndexBuffer();
            // The method reports success only once the new indices are back in a_arrIndices.
            bDone = true;
        }
        // Sizes the target first and copies only if the buffer holds enough: 10 entries need 40
        // bytes. Otherwise the array has the right length, but its entries are whatever SetCount
        // leaves there.
        auto Fill = [](bTValArray<TSU32> & a_arrTarget, ID3DXBuffer * a_pBuffer, TSU32 a_u32Count)
        {
            a_arrTarget.SetCount(static_cast<TSI32>(a_u32Count));
            if (a_pBuffer && a_pBuffer->GetBufferSize() >= a_u32Count * sizeof(TSU32) && a_u32Count)
                std::memcpy(a_arrTarget.GetArray(), a_pBuffer->GetBufferPointer(), a_u32Count * sizeof(TSU32));
        };
        // Holds, for each new vertex, the index of the vertex it came from, so position i of the
        // result is a_arrPositions[a_arrVertexRemap[i]].
        Fill(a_arrVertexRemap, pRemap, u32OutVertices);
        // Holds the number of the chart for each face.
        Fill(a_arrFacePartitioning, pPartitioning, u32OutFaces);
    }
    // Reached after success and failure of the partition alike; outputs that were never filled are
    // still null and are passed over.
    ReleaseObject(pOut);
    ReleaseObject(pPartitioning);
    ReleaseObject(pRemap);
    ReleaseObject(pAdjacency);
    pMesh->Release();
    return bDone ? bEResult_Ok : bEResult_False;
}
