#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "corekit/ts_rkthread.h"
#include "importer/helpers/ts_importhelper.h"
#include "importer/helpers/ts_optimizer_kept.h"
#include "importer/helpers/ts_optimizer_order.h"

// The weld of one mesh: the raw corners of the reader buffers become
// vertices that agree exactly in every channel, split again by
// sub-material, ordered by sub-material, with collapsed triangles removed.
// Index values are checked against their value buffers, and every index
// buffer against the records: a reader's bad index or short channel fails
// the pass instead of reading outside a buffer.

namespace
{
    // One channel as the weld sees it: its index buffer, its per-corner
    // stream of floats (each value `m_iFloats` wide) and where its values
    // come from.
    struct SWeldChannel
    {
        TSU32                     m_u32IndexBit = 0;
        TSU32                     m_u32ValueBit = 0;
        TSI32                     m_iFloats     = 0;
        bTValArray<TSI32> const * m_pIndices    = nullptr;
        TSF32 const *             m_pValues     = nullptr; // m_iValues × m_iFloats floats
        TSI32                     m_iValues     = 0;
        std::vector<TSF32>        m_arrStream; // one value per corner slot
    };

    template <typename T> TSF32 const * Floats(bTValArray<T> const & a_arrValues)
    {
        static_assert(sizeof(T) % sizeof(TSF32) == 0, "values of whole floats");
        return a_arrValues.GetCount() ? reinterpret_cast<TSF32 const *>(a_arrValues.GetArray()) : nullptr;
    }

    // Colours are compared as the numbers they are: a channel of unsigned
    // values, kept apart from the floats.
    struct SColorChannel
    {
        TSU32                     m_u32IndexBit = 0;
        TSU32                     m_u32ValueBit = 0;
        bTValArray<TSI32> const * m_pIndices    = nullptr;
        bTValArray<TSU32> const * m_pValues     = nullptr;
        std::vector<TSU32>        m_arrStream;
    };

    class CWeld
    {
    public:
        std::vector<SWeldChannel>  m_arrFloatChannels; // position sets, normals, alphas, shadings
        std::vector<SColorChannel> m_arrColorChannels; // colours, second colours
        std::vector<SWeldChannel>  m_arrUVChannels;    // UV sets 0 to 7
        // Every record's key, a row of one value per float and colour, in
        // the order's channels: positions, normals, alpha, shading, colour,
        // second colour, UV sets. Computed once per record, then grouped.
        std::size_t KeyWidth() const
        {
            std::size_t uWidth = m_arrColorChannels.size();
            for (SWeldChannel const & Channel : m_arrFloatChannels)
                uWidth += static_cast<std::size_t>(Channel.m_iFloats);
            return uWidth + 2 * m_arrUVChannels.size();
        }
        std::vector<TSU64> Keys(TSI32 a_iRecords) const
        {
            std::size_t const  uWidth = KeyWidth();
            std::vector<TSU64> arrKeys(static_cast<std::size_t>(a_iRecords) * uWidth);
            std::size_t        uColumn = 0;
            // Every stream holds a value for each record (RunMeshPass refuses
            // a channel whose index buffer is shorter than the records).
            auto const AddFloats = [&](SWeldChannel const & a_Channel, TSI32 a_iFloats)
            {
                g_PutWeldFloatKeys(arrKeys, uWidth, uColumn, a_Channel.m_arrStream.data(), a_iRecords, a_iFloats);
                uColumn += static_cast<std::size_t>(a_iFloats);
            };
            for (SWeldChannel const & Channel : m_arrFloatChannels)
                AddFloats(Channel, Channel.m_iFloats);
            for (SColorChannel const & Channel : m_arrColorChannels)
                g_PutWeldColorKeys(arrKeys, uWidth, uColumn++, Channel.m_arrStream.data(), a_iRecords);
            for (SWeldChannel const & Channel : m_arrUVChannels)
                AddFloats(Channel, 2);
            return arrKeys;
        }
        void Move(TSI32 a_iFrom, TSI32 a_iTo)
        {
            for (auto * pChannels : {&m_arrFloatChannels, &m_arrUVChannels})
                for (SWeldChannel & Channel : *pChannels)
                    for (TSI32 f = 0; f < Channel.m_iFloats; ++f)
                        Channel.m_arrStream[static_cast<size_t>(a_iTo) * Channel.m_iFloats + f] =
                            Channel.m_arrStream[static_cast<size_t>(a_iFrom) * Channel.m_iFloats + f];
            for (SColorChannel & Channel : m_arrColorChannels)
                Channel.m_arrStream[static_cast<size_t>(a_iTo)] = Channel.m_arrStream[static_cast<size_t>(a_iFrom)];
        }
    };

    // The per-corner stream of a channel: slot c holds the value its index
    // buffer names for corner c; false when an index lies outside.
    bool Deindex(SWeldChannel & a_Channel, bTValArray<TSI32> const & a_arrCorners)
    {
        bTValArray<TSI32> const & arrIndices = *a_Channel.m_pIndices;
        a_Channel.m_arrStream.assign(static_cast<size_t>(arrIndices.GetCount()) * a_Channel.m_iFloats, 0.0f);
        for (TSI32 k = 0; k < a_arrCorners.GetCount(); ++k)
        {
            TSI32 const c = a_arrCorners[k];
            if (c < 0 || c >= arrIndices.GetCount())
                return false;
            TSI32 const iValue = arrIndices[c];
            if (iValue < 0 || iValue >= a_Channel.m_iValues)
                return false;
            std::memcpy(&a_Channel.m_arrStream[static_cast<size_t>(c) * a_Channel.m_iFloats],
                        a_Channel.m_pValues + static_cast<size_t>(iValue) * a_Channel.m_iFloats,
                        sizeof(TSF32) * static_cast<size_t>(a_Channel.m_iFloats));
        }
        return true;
    }

    bool Deindex(SColorChannel & a_Channel, bTValArray<TSI32> const & a_arrCorners)
    {
        bTValArray<TSI32> const & arrIndices = *a_Channel.m_pIndices;
        a_Channel.m_arrStream.assign(static_cast<size_t>(arrIndices.GetCount()), 0u);
        for (TSI32 k = 0; k < a_arrCorners.GetCount(); ++k)
        {
            TSI32 const c = a_arrCorners[k];
            if (c < 0 || c >= arrIndices.GetCount())
                return false;
            TSI32 const iValue = arrIndices[c];
            if (iValue < 0 || iValue >= a_Channel.m_pValues->GetCount())
                return false;
            a_Channel.m_arrStream[static_cast<size_t>(c)] = (*a_Channel.m_pValues)[iValue];
        }
        return true;
    }

    // What a fault line calls the channel of an index bit.
    bCString ChannelName(TSU32 a_u32IndexBit)
    {
        switch (a_u32IndexBit)
        {
        case iEImportBuffer_NormalIndices:
            return "normal";
        case iEImportBuffer_AlphaIndices:
            return "alpha";
        case iEImportBuffer_ShadingIndices:
            return "shading";
        case iEImportBuffer_ColorIndices:
            return "colour";
        case iEImportBuffer_Color2Indices:
            return "second colour";
        default:
            break;
        }
        TSI32 k = 0;
        while (k + 1 < g_iImportUVSets && (static_cast<TSU32>(iEImportBuffer_UVIndices0) << k) != a_u32IndexBit)
            ++k;
        return bCString::GetFormattedString("texture set %d", k);
    }

    // The weld keeps one record per position index and compares the values
    // of every channel for every record, referenced or not: a channel with
    // fewer index entries than that has records without a value. No rule
    // fills them in, so the mesh is refused with a fault line.
    bool CoversRecords(TSU32 a_u32IndexBit, bTValArray<TSI32> const & a_arrIndices, TSI32 a_iRecords)
    {
        if (a_arrIndices.GetCount() >= a_iRecords)
            return true;
        g_RKReportDataFault(
            bCString::GetFormattedString("iCOptimizer: mesh \"%s\" not welded: %d %s indices for %d position indices",
                                         iSImportSceneData::GetInstance().m_strMeshName.GetText(),
                                         a_arrIndices.GetCount(), ChannelName(a_u32IndexBit).GetText(), a_iRecords)
                .GetText(),
            "importer/helpers/ts_optimizer", __LINE__);
        return false;
    }

    void AppendFloats(bTValArray<bCVector> & a_arrOut, TSF32 const * a_pValue)
    {
        a_arrOut.Add(bCVector(a_pValue[0], a_pValue[1], a_pValue[2]));
    }

    void AppendFloats(bTValArray<bCVector2> & a_arrOut, TSF32 const * a_pValue)
    {
        a_arrOut.Add(bCVector2(a_pValue[0], a_pValue[1]));
    }
} // namespace

namespace
{
    // The weld of the reader's buffers into the optimized mesh (both the
    // helpers' shared records); it renumbers the corners in place.
    TSBool WeldMesh(iSImportMeshBuffers & a_In, iSOptimizedMesh & a_Out)
    {
        iSImportMeshBuffers & In  = a_In;
        iSOptimizedMesh &     Out = a_Out;
        TSU32 const           dw  = In.m_dwChannels;
        CWeld                 Weld;

        // 1, 2: the channels that take part (their index bit), de-indexed.
        if (dw & iEImportBuffer_PositionIndices)
            for (TSI32 s = 0; s < In.m_arrPositionSets.GetCount(); ++s)
            {
                SWeldChannel Channel;
                Channel.m_u32IndexBit = iEImportBuffer_PositionIndices;
                Channel.m_u32ValueBit = iEImportBuffer_Positions;
                Channel.m_iFloats     = 3;
                Channel.m_pIndices    = &In.m_arrPositionIndices;
                Channel.m_pValues     = Floats(In.m_arrPositionSets[s]);
                Channel.m_iValues     = In.m_arrPositionSets[s].GetCount();
                Weld.m_arrFloatChannels.push_back(std::move(Channel));
            }
        auto const AddFloats = [&](std::vector<SWeldChannel> & a_arrChannels, TSU32 a_u32Index, TSU32 a_u32Value,
                                   TSI32 a_iFloats, bTValArray<TSI32> const & a_arrIndices, TSF32 const * a_pValues,
                                   TSI32 a_iValues)
        {
            if (!(dw & a_u32Index))
                return;
            SWeldChannel Channel;
            Channel.m_u32IndexBit = a_u32Index;
            Channel.m_u32ValueBit = a_u32Value;
            Channel.m_iFloats     = a_iFloats;
            Channel.m_pIndices    = &a_arrIndices;
            Channel.m_pValues     = a_pValues;
            Channel.m_iValues     = a_iValues;
            a_arrChannels.push_back(std::move(Channel));
        };
        AddFloats(Weld.m_arrFloatChannels, iEImportBuffer_NormalIndices, iEImportBuffer_Normals, 3,
                  In.m_arrNormalIndices, Floats(In.m_arrNormals), In.m_arrNormals.GetCount());
        AddFloats(Weld.m_arrFloatChannels, iEImportBuffer_AlphaIndices, iEImportBuffer_Alphas, 1, In.m_arrAlphaIndices,
                  Floats(In.m_arrAlphas), In.m_arrAlphas.GetCount());
        AddFloats(Weld.m_arrFloatChannels, iEImportBuffer_ShadingIndices, iEImportBuffer_Shadings, 3,
                  In.m_arrShadingIndices, Floats(In.m_arrShadings), In.m_arrShadings.GetCount());
        for (auto const & [u32Index, u32Value, pIndices, pValues] :
             {std::make_tuple(static_cast<TSU32>(iEImportBuffer_ColorIndices),
                              static_cast<TSU32>(iEImportBuffer_Colors), &In.m_arrColorIndices, &In.m_arrColors),
              std::make_tuple(static_cast<TSU32>(iEImportBuffer_Color2Indices),
                              static_cast<TSU32>(iEImportBuffer_Colors2), &In.m_arrColor2Indices, &In.m_arrColors2)})
            if (dw & u32Index)
            {
                SColorChannel Channel;
                Channel.m_u32IndexBit = u32Index;
                Channel.m_u32ValueBit = u32Value;
                Channel.m_pIndices    = pIndices;
                Channel.m_pValues     = pValues;
                Weld.m_arrColorChannels.push_back(std::move(Channel));
            }
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            AddFloats(Weld.m_arrUVChannels, static_cast<TSU32>(iEImportBuffer_UVIndices0) << k,
                      static_cast<TSU32>(iEImportBuffer_UV0) << k, 2, In.m_arrUVIndices[k], Floats(In.m_arrUVSets[k]),
                      In.m_arrUVSets[k].GetCount());
        // One record per slot of the position stream (step 3); every channel's
        // stream must reach as far before anything is de-indexed.
        TSI32 const iRecords = (dw & iEImportBuffer_PositionIndices) ? In.m_arrPositionIndices.GetCount() : 0;
        for (auto * pChannels : {&Weld.m_arrFloatChannels, &Weld.m_arrUVChannels})
            for (SWeldChannel const & Channel : *pChannels)
                if (!CoversRecords(Channel.m_u32IndexBit, *Channel.m_pIndices, iRecords))
                    return TSFalse;
        for (SColorChannel const & Channel : Weld.m_arrColorChannels)
            if (!CoversRecords(Channel.m_u32IndexBit, *Channel.m_pIndices, iRecords))
                return TSFalse;
        for (auto * pChannels : {&Weld.m_arrFloatChannels, &Weld.m_arrUVChannels})
            for (SWeldChannel & Channel : *pChannels)
                if (!Deindex(Channel, In.m_arrCorners))
                    return TSFalse;
        for (SColorChannel & Channel : Weld.m_arrColorChannels)
            if (!Deindex(Channel, In.m_arrCorners))
                return TSFalse;

        // 3: the records with the corners that name each (kept as first
        // reference and count: the corners are walked in order, so each
        // record's references are ascending).
        TSI32 const        iCorners = In.m_arrCorners.GetCount();
        std::vector<TSI32> arrReferenceCounts(static_cast<size_t>(iRecords), 0);
        for (TSI32 k = 0; k < iCorners; ++k)
        {
            TSI32 const c = In.m_arrCorners[k];
            if (c < 0 || c >= iRecords)
                return TSFalse;
            ++arrReferenceCounts[static_cast<size_t>(c)];
        }

        // 4, 5: group the records of equal values (exact equality of every
        // channel, a NaN equal to nothing); a group's representative is its
        // smallest record.
        std::vector<TSI32> const arrRepresentative = g_GroupWeldRecords(Weld.Keys(iRecords), Weld.KeyWidth(), iRecords);

        // 6, 7: in corner order, a referenced representative gets the next
        // vertex number.
        std::vector<TSI32> arrNewIndex(static_cast<size_t>(iRecords), -1);
        TSI32              iVertices = 0;
        for (TSI32 i = 0; i < iRecords; ++i)
            if (arrReferenceCounts[static_cast<size_t>(i)] > 0 && arrRepresentative[static_cast<size_t>(i)] == i)
                arrNewIndex[static_cast<size_t>(i)] = iVertices++;

        // 8: compact in place (a new index is never larger than its corner) and
        // point every corner at its welded vertex.
        TSI32 iNumbered = 0;
        for (TSI32 i = 0; i < iRecords; ++i)
            if (arrNewIndex[static_cast<size_t>(i)] >= 0)
            {
                if (arrNewIndex[static_cast<size_t>(i)] != iNumbered)
                    return TSFalse;
                Weld.Move(i, iNumbered++);
            }
        for (TSI32 k = 0; k < iCorners; ++k)
        {
            TSI32 const c      = In.m_arrCorners[k];
            In.m_arrCorners[k] = arrNewIndex[static_cast<size_t>(arrRepresentative[static_cast<size_t>(c)])];
        }
        for (auto * pChannels : {&Weld.m_arrFloatChannels, &Weld.m_arrUVChannels})
            for (SWeldChannel & Channel : *pChannels)
                Channel.m_arrStream.resize(static_cast<size_t>(iVertices) * Channel.m_iFloats);
        for (SColorChannel & Channel : Weld.m_arrColorChannels)
            Channel.m_arrStream.resize(static_cast<size_t>(iVertices));

        // 9: the output.
        if (!(dw & iEImportBuffer_Corners) || In.m_iCornerCount != iCorners)
            return TSFalse;
        Out = iSOptimizedMesh();
        Out.m_arrIndices.SetCountExact(iCorners);
        Out.m_iIndexCount = iCorners;
        Out.m_dwStreams   = g_u32OptimizedStream_Indices;

        // 10: split by sub-material: per sub-material (ascending) its vertices
        // (ascending) become output vertices.
        if (iCorners > 0 && (!(dw & iEImportBuffer_MaterialIds) || In.m_arrMaterialIds.GetCount() < iCorners))
            return TSFalse;
        std::vector<iSMaterialCorner> arrMaterialCorners(static_cast<size_t>(iCorners));
        for (TSI32 k = 0; k < iCorners; ++k)
        {
            if (In.m_arrCorners[k] < 0 || In.m_arrCorners[k] >= iVertices)
                return TSFalse;
            arrMaterialCorners[static_cast<size_t>(k)] = {k, In.m_arrCorners[k], In.m_arrMaterialIds[k]};
        }
        g_OrderMaterialCorners(arrMaterialCorners);
        bool const bOutPositions = (dw & iEImportBuffer_PositionIndices) && (dw & iEImportBuffer_Positions);
        TSI32      iOutput       = -1;
        for (size_t u = 0; u < arrMaterialCorners.size(); ++u)
        {
            iSMaterialCorner const & Corner = arrMaterialCorners[u];
            bool const               bNew   = u == 0 || Corner.m_iMaterial != arrMaterialCorners[u - 1].m_iMaterial ||
                              Corner.m_iVertex != arrMaterialCorners[u - 1].m_iVertex;
            if (bNew)
            {
                ++iOutput;
                Out.m_arrVertexMaterialIds.Add(Corner.m_iMaterial);
                Out.m_dwStreams |= g_u32OptimizedStream_VertexMaterialIds;
                size_t      uChannel = 0;
                TSI32 const v        = Corner.m_iVertex;
                if (dw & iEImportBuffer_PositionIndices)
                    for (TSI32 s = 0; s < In.m_arrPositionSets.GetCount(); ++s, ++uChannel)
                        if (bOutPositions)
                        {
                            while (Out.m_arrPositionSets.GetCount() <= s)
                                Out.m_arrPositionSets.AddNew();
                            AppendFloats(Out.m_arrPositionSets[s],
                                         &Weld.m_arrFloatChannels[uChannel].m_arrStream[static_cast<size_t>(v) * 3]);
                            Out.m_dwStreams |= iEImportBuffer_Positions;
                        }
                for (; uChannel < Weld.m_arrFloatChannels.size(); ++uChannel)
                {
                    SWeldChannel const & Channel = Weld.m_arrFloatChannels[uChannel];
                    if (!(dw & Channel.m_u32ValueBit))
                        continue;
                    TSF32 const * pValue = &Channel.m_arrStream[static_cast<size_t>(v) * Channel.m_iFloats];
                    if (Channel.m_u32ValueBit == iEImportBuffer_Normals)
                        AppendFloats(Out.m_arrNormals, pValue);
                    else if (Channel.m_u32ValueBit == iEImportBuffer_Alphas)
                        Out.m_arrAlphas.Add(*pValue);
                    else
                        AppendFloats(Out.m_arrShadings, pValue);
                    Out.m_dwStreams |= Channel.m_u32ValueBit;
                }
                for (SColorChannel const & Channel : Weld.m_arrColorChannels)
                {
                    if (!(dw & Channel.m_u32ValueBit))
                        continue;
                    (Channel.m_u32ValueBit == iEImportBuffer_Colors ? Out.m_arrColors : Out.m_arrColors2)
                        .Add(Channel.m_arrStream[static_cast<size_t>(v)]);
                    Out.m_dwStreams |= Channel.m_u32ValueBit;
                }
                for (SWeldChannel const & Channel : Weld.m_arrUVChannels)
                {
                    if (!(dw & Channel.m_u32ValueBit))
                        continue;
                    TSI32 k = 0;
                    while ((static_cast<TSU32>(iEImportBuffer_UV0) << k) != Channel.m_u32ValueBit)
                        ++k;
                    AppendFloats(Out.m_arrUVSets[k], &Channel.m_arrStream[static_cast<size_t>(v) * 2]);
                    Out.m_dwStreams |= Channel.m_u32ValueBit;
                }
            }
            Out.m_arrIndices[Corner.m_iCorner] = iOutput;
        }

        // 11: collapsed triangles go; the others keep their order.
        if (Out.m_iIndexCount >= 3)
        {
            TSI32 iKept = 0;
            for (TSI32 t = 0; t + 2 < Out.m_iIndexCount; t += 3)
            {
                TSI32 const a = Out.m_arrIndices[t], b = Out.m_arrIndices[t + 1], c = Out.m_arrIndices[t + 2];
                if (a == b || b == c || a == c)
                    continue;
                Out.m_arrIndices[iKept++] = a;
                Out.m_arrIndices[iKept++] = b;
                Out.m_arrIndices[iKept++] = c;
            }
            // A count that is no multiple of three keeps its last entries.
            for (TSI32 i = Out.m_iIndexCount - Out.m_iIndexCount % 3; i < Out.m_iIndexCount; ++i)
                Out.m_arrIndices[iKept++] = Out.m_arrIndices[i];
            Out.m_iIndexCount = iKept;
            Out.m_arrIndices.SetCount(Out.m_iIndexCount);
        }

        // 12: the counts.
        TSI32 const iOutputVertices  = iOutput + 1;
        Out.m_iVertexMaterialIdCount = iOutputVertices;
        if (Out.m_dwStreams & iEImportBuffer_Positions)
            Out.m_iPositionCount = iOutputVertices;
        if (Out.m_dwStreams & iEImportBuffer_Normals)
            Out.m_iNormalCount = iOutputVertices;
        if (Out.m_dwStreams & iEImportBuffer_Alphas)
            Out.m_iAlphaCount = iOutputVertices;
        if (Out.m_dwStreams & iEImportBuffer_Shadings)
            Out.m_iShadingCount = iOutputVertices;
        if (Out.m_dwStreams & iEImportBuffer_Colors)
            Out.m_iColorCount = iOutputVertices;
        if (Out.m_dwStreams & iEImportBuffer_Colors2)
            Out.m_iColor2Count = iOutputVertices;
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            if (Out.m_dwStreams & (static_cast<TSU32>(iEImportBuffer_UV0) << k))
            {
                Out.m_iUVCount[k]      = iOutputVertices;
                Out.m_iUVComponents[k] = In.m_iUVComponents[k];
            }
        return TSTrue;
    }
} // namespace

TSBool iCOptimizer::RunMeshPass(TSU32, TSBool)
{
    iSImportMeshBuffers & In  = iSImportMeshBuffers::GetInstance();
    iSOptimizedMesh &     Out = iSOptimizedMesh::GetInstance();
    std::string           strKey;
    if (g_FindKeptWeld(In, Out, strKey))
        return TSTrue;
    if (!WeldMesh(In, Out))
        return TSFalse;
    g_KeepWeld(std::move(strKey), In, Out);
    return TSTrue;
}
