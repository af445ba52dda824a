/*
 * Reads one mesh of an ASE file, as text or with binary blocks, into the shared import buffers.
 * RunMeshPass takes the node transform and the counts, then calls one reader per channel in file
 * order; they hand on a single text position, so their order is fixed. The counts stored by a
 * value reader tell the matching face reader whether it has work and how far its indices may go.
 * Material ids are folded into the lists of the scene data, which therefore have to be filled
 * before.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/readers/ase/ts_representativemap.h"

namespace
{
    iSImportMeshBuffers & MeshBuffers()
    {
        return iSImportMeshBuffers::GetInstance();
    }

    // A block may start at any byte of the text, so the value is copied out; reading it through a
    // cast pointer would need an alignment that is not given. The bytes are taken in the order of
    // the machine.
    TSF32 LoadF32(char const * a_pBytes)
    {
        TSF32 fValue;
        std::memcpy(&fValue, a_pBytes, sizeof(fValue));
        return fValue;
    }

    TSI32 LoadI32(char const * a_pBytes)
    {
        TSI32 iValue;
        std::memcpy(&iValue, a_pBytes, sizeof(iValue));
        return iValue;
    }

    // White, with the red value in the top byte.
    TSU32 PackColor(TSF32 a_fRed)
    {
        // The product is cut, not rounded: 0.5 gives 127.5, then 127, and the packed colour
        // 0x7FFFFFFF.
        TSU32 const u32Red = static_cast<TSU32>(g_TruncToI32(static_cast<TSF64>(a_fRed * 255.0f)));
        return (u32Red << 24) | 0x00FFFFFFu;
    }

    TSBool InRange(TSI32 a_iIndex, TSI32 a_iCount)
    {
        return a_iIndex >= 0 && a_iIndex < a_iCount;
    }
} // namespace

// Returns TSFalse as soon as a part cannot be read; the buffers may then hold a part of the mesh.
// A mesh without vertices or faces succeeds with no channel set.
TSBool iCASEFileReader::RunMeshPass(TSU32 a_u32Index, TSBool a_bBinary)
{
    if (a_u32Index >= static_cast<TSU32>(m_arrMeshPositions.GetCount()))
        return TSFalse;
    iSImportMeshBuffers &    Buffers  = MeshBuffers();
    iSImportSceneData &      Scene    = iSImportSceneData::GetInstance();
    iSImportSettings const & Settings = iSImportSettings::GetInstance();
    TSI32 const              iStart   = m_arrMeshPositions[static_cast<TSI32>(a_u32Index)];

    TSI32    iPos = iStart;
    bCString strName;
    if (!ReadQuoted(iPos, strName, a_bBinary))
        return TSFalse;
    Scene.m_strMeshName = Settings.m_strMeshPath + "/" + strName;

    TSF32 arrRows[4][4];
    if (!ReadNodeRows(iStart, arrRows, a_bBinary))
        return TSFalse;
    // The identity is tested exactly, element by element. The flag spares ReadVertices the
    // rotation and must be settled before it runs.
    m_bNodeRIdentity = TSTrue;
    for (TSI32 r = 0; r < 3; ++r)
    {
        // The fourth row is the translation, the first three are the rotation with its rows as
        // axes. Points are thus row vectors, and the sums in ReadVertices and ReadNormals run over
        // the rows.
        m_arrNodeT[r] = arrRows[3][r];
        for (TSI32 c = 0; c < 3; ++c)
        {
            m_arrNodeR[r][c] = arrRows[r][c];
            if (arrRows[r][c] != (r == c ? 1.0f : 0.0f))
                m_bNodeRIdentity = TSFalse;
        }
    }
    // The inverse is made for a real rotation only. With the identity m_arrNodeRInv keeps old
    // values, so it may be used only while the flag is off.
    if (!m_bNodeRIdentity)
    {
        bCMatrix matRotation;
        matRotation.SetIdentity();
        for (TSI32 r = 0; r < 3; ++r)
            for (TSI32 c = 0; c < 3; ++c)
                matRotation(r, c) = m_arrNodeR[r][c];
        bCMatrix const matInverse = matRotation.GetInverted();
        for (TSI32 r = 0; r < 3; ++r)
            for (TSI32 c = 0; c < 3; ++c)
                m_arrNodeRInv[r][c] = matInverse(r, c);
    }

    TSI32 iVertexCount = Find("*MESH_NUMVERTEX ", iStart, a_bBinary);
    TSI32 iFaceCount   = Find("*MESH_NUMFACES ", iStart, a_bBinary);
    if (iVertexCount < 0 || iFaceCount < 0)
        return TSFalse;
    iVertexCount += 16;
    iFaceCount += 15;
    TSI32 iV = 0, iF = 0;
    if (!ReadInteger(iVertexCount, iV, a_bBinary) || !ReadInteger(iFaceCount, iF, a_bBinary))
        return TSFalse;

    // The buffers are shared by all meshes. Counts left from the mesh before would make the face
    // readers look for blocks this one does not have, so they are cleared even ahead of the early
    // return below.
    Buffers.m_dwChannels    = 0;
    Buffers.m_iVertexCount  = 0;
    Buffers.m_iNormalCount  = 0;
    Buffers.m_iAlphaCount   = 0;
    Buffers.m_iShadingCount = 0;
    Buffers.m_iColorCount   = 0;
    Buffers.m_iColor2Count  = 0;
    Buffers.m_iCornerCount  = 0;
    for (TSI32 k = 0; k < g_iImportUVSets; ++k)
        Buffers.m_iUVCount[k] = 0;
    // A negative count is no count: the mesh has no channel.
    if (iV <= 0 || iF <= 0)
        return TSTrue;
    // Counts the rest of the file cannot hold fail before anything is
    // reserved: a text element takes at least a byte, a binary one its size.
    TSI64 const i64Left = static_cast<TSI64>(Limit(a_bBinary)) - iPos;
    // A binary vertex is three floats and a binary face four integers. 1000 vertices and 2000
    // faces thus need 12000 + 32000 = 44000 bytes. The sum is made in 64 bits, as large counts
    // would overflow 32.
    TSI64 const i64Need = a_bBinary ? static_cast<TSI64>(iV) * 12 + static_cast<TSI64>(iF) * 16
                                    : static_cast<TSI64>(iV) + static_cast<TSI64>(iF);
    if (i64Need > i64Left)
        return TSFalse;
    // The face readers size their blocks and index buffers by this count, so it is set before the
    // first of them.
    m_iMeshFaces = iF;
    BeginMesh(static_cast<TSU32>(iF));
    Buffers.m_iVertexCount = iV;

    // Back to the start of the mesh: the counts above were found with positions of their own, and
    // from here on one position runs through all readers.
    iPos = iStart;
    if (!ReadVertices(iPos, 0, a_bBinary) || !ReadFaces(iPos, a_bBinary))
        return TSFalse;
    TSI32 iChannel = 0;
    for (TSI32 j = 0; j < g_iImportUVSets; ++j)
    {
        // The reader may replace the channel by the one named in the file, or by 1000 for no set,
        // so it gets a fresh copy in each round and the loop counter stays intact.
        iChannel = j;
        if (!ReadTextureVertices(iPos, iChannel, a_bBinary) || !ReadTextureFaces(iPos, iChannel, a_bBinary))
            return TSFalse;
    }
    if (!ReadVertexAlphas(iPos, a_bBinary) || !ReadAlphaFaces(iPos, a_bBinary) ||
        !ReadVertexShadings(iPos, a_bBinary) || !ReadShadingFaces(iPos, a_bBinary) ||
        !ReadVertexColors(iPos, a_bBinary) || !ReadColorFaces(iPos, a_bBinary))
        return TSFalse;
    // The mark is searched in the full mesh name, with the mesh path in front of it.
    if (!ReadNormals(iPos, std::strstr(Scene.m_strMeshName.GetText(), "_FIXNORMALS_") != nullptr, a_bBinary))
        return TSFalse;
    if (!ReadAnimation(iPos, a_bBinary))
        return TSFalse;
    return BuildNormalIndices();
}

// Reads one set of positions: frame 0 is the mesh itself, a higher frame one more set from
// ReadAnimation with the same number of vertices. The size is checked against the text before
// memory is taken.
TSBool iCASEFileReader::ReadVertices(TSI32 & a_iPos, TSI32 a_iFrame, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    TSI32 const           iV      = Buffers.m_iVertexCount;
    TSI32                 iBlock  = -1;
    if (a_bBinary)
    {
        iBlock = FindBlock(a_iPos, static_cast<TSI64>(iV) * 12);
        if (iBlock < 0)
            return TSFalse;
    }
    else if (iV > Limit(a_bBinary) - a_iPos)
        return TSFalse;
    if (a_iFrame == 0)
        AllocImportBuffer(iEImportBuffer_Positions, static_cast<TSU32>(iV));
    else
    {
        bTValArray<bCVector> & arrFrame = Buffers.m_arrPositionSets.AddNew();
        arrFrame.SetCountExact(iV);
        // Text vertices carry their own index, and a file may repeat one and leave out another.
        // The zeros give the left out ones a defined place.
        for (TSI32 i = 0; i < iV; ++i)
            arrFrame[i] = bCVector(0.0f, 0.0f, 0.0f);
    }
    // Both branches above end with the wanted set as the last one, so the code below need not know
    // the frame.
    bTValArray<bCVector> & arrSet = Buffers.m_arrPositionSets[Buffers.m_arrPositionSets.GetCount() - 1];
    TSF32 const            fScale = iSImportSettings::GetInstance().m_fScaleFactor;
    auto const             Store  = [&](TSI32 a_iIndex, TSF32 const(&a_arrPoint)[3])
    {
        // Takes the point out of the node's frame: first the translation off, then the inverse
        // rotation, the reverse of how the node places it. The order of the two steps matters.
        TSF32 arrLocal[3] = {a_arrPoint[0] - m_arrNodeT[0], a_arrPoint[1] - m_arrNodeT[1],
                             a_arrPoint[2] - m_arrNodeT[2]};
        if (!m_bNodeRIdentity)
        {
            TSF32 arrRotated[3];
            // The result goes to a second array because each sum needs all three old coordinates.
            for (TSI32 c = 0; c < 3; ++c)
                arrRotated[c] = arrLocal[0] * m_arrNodeRInv[0][c] + arrLocal[1] * m_arrNodeRInv[1][c] +
                                arrLocal[2] * m_arrNodeRInv[2][c];
            std::copy(arrRotated, arrRotated + 3, arrLocal);
        }
        // The second and third axis change places. With the translation (10,0,0), no rotation and
        // a scale of 0.5, the point (12,5,7) becomes (2,5,7) and is stored as (1,3.5,2.5).
        arrSet[a_iIndex] = bCVector(arrLocal[0] * fScale, arrLocal[2] * fScale, arrLocal[1] * fScale);
    };
    if (a_bBinary)
    {
        char const * pData = m_strText.data() + iBlock;
        for (TSI32 i = 0; i < iV; ++i)
        {
            TSF32 const arrPoint[3] = {LoadF32(pData + 12 * i), LoadF32(pData + 12 * i + 4),
                                       LoadF32(pData + 12 * i + 8)};
            Store(i, arrPoint);
        }
        // Raw float bytes can look like a brace, so the search for the next one starts behind the
        // block.
        a_iPos = NextBrace(iBlock + iV * 12, a_bBinary);
    }
    else
    {
        for (TSI32 i = 0; i < iV; ++i)
        {
            a_iPos = Find("*MESH_VERTEX", a_iPos, a_bBinary);
            if (a_iPos < 0)
                return TSFalse;
            a_iPos += 12;
            TSI32 iIndex = 0;
            TSF32 arrPoint[3];
            // The index comes from the file and is checked before Store writes with it.
            if (!ReadInteger(a_iPos, iIndex, a_bBinary) || !ReadReals(a_iPos, arrPoint, 3, a_bBinary) ||
                !InRange(iIndex, iV))
                return TSFalse;
            Store(iIndex, arrPoint);
        }
        a_iPos = NextBrace(a_iPos, a_bBinary);
    }
    // The channel is announced after the last vertex, so a read that breaks off does not announce
    // it.
    Buffers.m_dwChannels |= iEImportBuffer_Positions;
    return TSTrue;
}

// Stores three position indices and three material ids per face, the id being repeated for each
// corner so that both arrays are indexed alike.
TSBool iCASEFileReader::ReadFaces(TSI32 & a_iPos, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    iSImportSceneData &   Scene   = iSImportSceneData::GetInstance();
    TSI32 const           iF      = m_iMeshFaces;
    TSI32 const           iV      = Buffers.m_iVertexCount;
    AllocImportBuffer(iEImportBuffer_PositionIndices, static_cast<TSU32>(iF * 3));
    AllocImportBuffer(iEImportBuffer_MaterialIds, static_cast<TSU32>(iF * 3));
    TSI32 iRef = Find("*MATERIAL_REF", a_iPos, a_bBinary);
    if (iRef < 0)
        return TSFalse;
    iRef += 13;
    // This replaces the material list left by the material passes. It has to be known before the
    // first face, since Fold looks up the list by it.
    if (!ReadInteger(iRef, Scene.m_iMaterialList, a_bBinary))
        return TSFalse;
    // Ids beyond the sub-materials fold into them; an empty list keeps
    // the id (there is nothing to fold into).
    auto const Fold = [&](TSI32 a_iId)
    {
        // As an unsigned number a negative reference is larger than any count, so one comparison
        // covers both ends, and the id is kept as it is.
        TSU32 const u32List = static_cast<TSU32>(Scene.m_iMaterialList);
        if (u32List >= static_cast<TSU32>(Scene.m_arrMaterialLists.GetCount()))
            return a_iId;
        TSU32 const u32Length = static_cast<TSU32>(Scene.m_arrMaterialLists[static_cast<TSI32>(u32List)].GetCount());
        if (u32Length == 0 || static_cast<TSU32>(a_iId) < u32Length)
            return a_iId;
        // With three sub-materials the id 7 becomes 7 % 3 = 1. A negative id turns into a large
        // unsigned number and also ends up below the length.
        return static_cast<TSI32>(static_cast<TSU32>(a_iId) % u32Length);
    };
    auto const Store = [&](TSI32 a_iFace, TSI32 const(&a_arrCorners)[3], TSI32 a_iId)
    {
        for (TSI32 k = 0; k < 3; ++k)
        {
            if (!InRange(a_arrCorners[k], iV))
                return TSFalse;
            Buffers.m_arrPositionIndices[3 * a_iFace + k] = a_arrCorners[k];
            Buffers.m_arrMaterialIds[3 * a_iFace + k]     = Fold(a_iId);
        }
        return TSTrue;
    };
    if (a_bBinary)
    {
        // Each binary face takes 16 bytes: three corners, then the material id. It has no face
        // number, so its place in the block is its index.
        TSI32 const iBlock = FindBlock(a_iPos, static_cast<TSI64>(iF) * 16);
        if (iBlock < 0)
            return TSFalse;
        char const * pData = m_strText.data() + iBlock;
        for (TSI32 f = 0; f < iF; ++f)
        {
            TSI32 const arrCorners[3] = {LoadI32(pData + 16 * f), LoadI32(pData + 16 * f + 4),
                                         LoadI32(pData + 16 * f + 8)};
            if (!Store(f, arrCorners, LoadI32(pData + 16 * f + 12)))
                return TSFalse;
        }
        a_iPos = NextBrace(iBlock + iF * 16 - 1, a_bBinary);
    }
    else
    {
        for (TSI32 i = 0; i < iF; ++i)
        {
            a_iPos = Find("*MESH_FACE", a_iPos, a_bBinary);
            if (a_iPos < 0)
                return TSFalse;
            a_iPos += 10;
            TSI32 iFace = 0;
            if (!ReadInteger(a_iPos, iFace, a_bBinary) || !InRange(iFace, iF))
                return TSFalse;
            // The corners follow the colon behind the face number. The number itself decides where
            // the face is stored, so text faces may come in another order.
            a_iPos = FindChar(':', a_iPos, a_bBinary);
            if (a_iPos < 0)
                return TSFalse;
            TSI32 arrCorners[3];
            for (TSI32 & iCorner : arrCorners)
                if (!ReadInteger(a_iPos, iCorner, a_bBinary))
                    return TSFalse;
            a_iPos = Find("*MESH_MTLID", a_iPos, a_bBinary);
            if (a_iPos < 0)
                return TSFalse;
            a_iPos += 11;
            TSI32 iId = 0;
            if (!ReadInteger(a_iPos, iId, a_bBinary) || !Store(iFace, arrCorners, iId))
                return TSFalse;
        }
        a_iPos = NextBrace(a_iPos, a_bBinary);
    }
    Buffers.m_dwChannels |= iEImportBuffer_PositionIndices | iEImportBuffer_MaterialIds;
    return TSTrue;
}

// Reads the next set of texture coordinates, if there is one, and returns its channel through
// a_iChannel. A missing set is no error: the channel becomes 1000, which ReadTextureFaces passes
// over.
TSBool iCASEFileReader::ReadTextureVertices(TSI32 & a_iPos, TSI32 & a_iChannel, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    // The window of 100 characters ties the set to the current place. A free search could find the
    // set of a later mesh and carry the position away with it.
    TSI32 const           iCount  = FindWithin("*MESH_NUMTVERTEX", a_iPos, 100, a_bBinary);
    if (iCount < 0)
    {
        a_iChannel = 1000;
        return TSTrue;
    }
    // The channel keyword stands before the count, so it is searched in the stretch up to the
    // count.
    TSI32 const iChannelKeyword = FindWithin("*MESH_MAPPINGCHANNEL", a_iPos, iCount - a_iPos - 1, a_bBinary);
    a_iPos                      = iCount;
    if (iChannelKeyword >= 0 && iChannelKeyword < iCount)
    {
        TSI32 iAt = iChannelKeyword + 20, iNumber = 0;
        if (!ReadInteger(iAt, iNumber, a_bBinary))
            return TSFalse;
        // The file counts channels from 1, the buffers from 0: mapping channel 3 goes to set 2.
        a_iChannel = iNumber - 1;
    }
    else if (a_iChannel != 0)
    {
        a_iChannel = 1000;
        return TSTrue;
    }
    // The cast also catches negative channels, such as -1 from a mapping channel 0. The set is
    // then left unread without failing the mesh.
    if (static_cast<TSU32>(a_iChannel) >= 8)
        return TSTrue;
    TSI32 iAt = iCount + 16, iT = 0;
    if (!ReadInteger(iAt, iT, a_bBinary))
        return TSFalse;
    if (iT <= 0)
        return TSTrue;
    TSI32 iBlock = -1;
    if (a_bBinary)
    {
        iBlock = FindBlock(a_iPos, static_cast<TSI64>(iT) * 8);
        if (iBlock < 0)
            return TSFalse;
    }
    else if (iT > Limit(a_bBinary) - a_iPos)
        return TSFalse;
    TSI32 const c = a_iChannel;
    // The eight sets have consecutive bits, so shifting the bit of set 0 by the channel gives the
    // flag: channel 2 is two bits up. The index buffers are addressed in the same way.
    Buffers.m_dwChannels |= static_cast<TSU32>(iEImportBuffer_UV0) << c;
    Buffers.m_iUVCount[c]      = iT;
    Buffers.m_iUVComponents[c] = 2;
    AllocImportBuffer(static_cast<iEImportBuffer>(static_cast<TSU32>(iEImportBuffer_UV0) << c), static_cast<TSU32>(iT));
    bTValArray<bCVector2> & arrSet = Buffers.m_arrUVSets[c];
    if (a_bBinary)
    {
        char const * pData = m_strText.data() + iBlock;
        for (TSI32 i = 0; i < iT; ++i)
            arrSet[i] = bCVector2(LoadF32(pData + 8 * i), 1.0f - LoadF32(pData + 8 * i + 4));
        a_iPos = NextBrace(iBlock + iT * 8, a_bBinary);
        return TSTrue;
    }
    for (TSI32 i = 0; i < iT; ++i)
    {
        a_iPos = Find("*MESH_TVERT", a_iPos, a_bBinary);
        if (a_iPos < 0)
            return TSFalse;
        a_iPos += 11;
        TSI32 iIndex = 0;
        TSF32 arrUVW[3];
        if (!ReadInteger(a_iPos, iIndex, a_bBinary) || !ReadReals(a_iPos, arrUVW, 3, a_bBinary) || !InRange(iIndex, iT))
            return TSFalse;
        arrSet[iIndex] = bCVector2(arrUVW[0], 1.0f - arrUVW[1]);
    }
    a_iPos = NextBrace(a_iPos, a_bBinary);
    return TSTrue;
}

// Common to the face lists of texture, alpha, shading and colour. In binary form the keyword, the
// skip and the map play no part; in text form the skip is the length of the keyword. The target
// array must already hold three entries per face.
TSBool iCASEFileReader::ReadIndexFaces(TSI32 & a_iPos, char const * a_pcKeyword, TSI32 a_iSkip, TSI32 a_iValueCount,
                                       bTValArray<TSI32> const * a_pMap, bTValArray<TSI32> & a_arrIndices,
                                       TSBool a_bBinary)
{
    TSI32 const iF = m_iMeshFaces;
    if (a_bBinary)
    {
        TSI32 const iBlock = FindBlock(a_iPos, static_cast<TSI64>(iF) * 12);
        if (iBlock < 0)
            return TSFalse;
        char const * pData = m_strText.data() + iBlock;
        // Copied as they are, but no index may point past its values.
        for (TSI32 i = 0; i < iF * 3; ++i)
        {
            TSI32 const iIndex = LoadI32(pData + 4 * i);
            if (!InRange(iIndex, a_iValueCount))
                return TSFalse;
            a_arrIndices[i] = iIndex;
        }
        a_iPos = NextBrace(iBlock + iF * 12 - 1, a_bBinary);
        return TSTrue;
    }
    for (TSI32 i = 0; i < iF; ++i)
    {
        a_iPos = Find(a_pcKeyword, a_iPos, a_bBinary);
        if (a_iPos < 0)
            return TSFalse;
        a_iPos += a_iSkip;
        TSI32 iFace = 0;
        // Only a checked face number may be used here, as it decides the place written below.
        if (!ReadInteger(a_iPos, iFace, a_bBinary) || !InRange(iFace, iF))
            return TSFalse;
        for (TSI32 k = 0; k < 3; ++k)
        {
            TSI32 iIndex = 0;
            if (!ReadInteger(a_iPos, iIndex, a_bBinary) || !InRange(iIndex, a_iValueCount))
                return TSFalse;
            // With a map, the index in the file is replaced by the map's entry for it: if entry 5
            // holds 2, a corner with 5 is stored as 2. The map needs an entry for every value,
            // because the index was checked against the value count alone.
            a_arrIndices[3 * iFace + k] = a_pMap ? (*a_pMap)[iIndex] : iIndex;
        }
    }
    a_iPos = NextBrace(a_iPos, a_bBinary);
    return TSTrue;
}

TSBool iCASEFileReader::ReadTextureFaces(TSI32 & a_iPos, TSI32 a_iChannel, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    // The range is tested first: with the channel 1000 the count array must not be touched. A
    // count of 0 means that no coordinates were read, so there is no face list to look for.
    if (static_cast<TSU32>(a_iChannel) >= 8 || Buffers.m_iUVCount[a_iChannel] == 0)
        return TSTrue;
    TSI32 const       c = a_iChannel;
    bTValArray<TSI32> arrMap;
    // The map is built from the stored coordinates, so it sees V already turned over. Binary
    // indices are taken without a map.
    if (!a_bBinary)
        g_BuildRepresentativeMap(Buffers.m_arrUVSets[c], bCVector2(-70.70707f, 70.70707f), arrMap);
    AllocImportBuffer(static_cast<iEImportBuffer>(static_cast<TSU32>(iEImportBuffer_UVIndices0) << c),
                      static_cast<TSU32>(m_iMeshFaces * 3));
    Buffers.m_dwChannels |= static_cast<TSU32>(iEImportBuffer_UVIndices0) << c;
    return ReadIndexFaces(a_iPos, "*MESH_TFACE", 11, Buffers.m_iUVCount[c], a_bBinary ? nullptr : &arrMap,
                          Buffers.m_arrUVIndices[c], a_bBinary);
}

// An absent or empty list leaves the count at 0 and succeeds, which makes ReadAlphaFaces return at
// once. The reset at the top matters for that.
TSBool iCASEFileReader::ReadVertexAlphas(TSI32 & a_iPos, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    Buffers.m_iAlphaCount         = 0;
    TSI32 const iCount            = FindWithin("*MESH_NUMAVERTEX", a_iPos, 100, a_bBinary);
    if (iCount < 0)
        return TSTrue;
    TSI32 const iOpen = FindWithin("*MESH_VERTEXALPHA", a_iPos, iCount - a_iPos - 1, a_bBinary);
    a_iPos            = iCount;
    // The list has to be opened before its count appears. Otherwise the count is not accepted as
    // the start of an alpha list, though the position has moved on to it.
    if (iOpen < 0 || iOpen >= iCount)
        return TSTrue;
    TSI32 iAt = iCount + 16, iA = 0;
    if (!ReadInteger(iAt, iA, a_bBinary))
        return TSFalse;
    if (iA < 1)
        return TSTrue;
    // Vertex alphas exist only in the binary form.
    if (!a_bBinary)
        return TSFalse;
    TSI32 const iBlock = FindBlock(a_iPos, static_cast<TSI64>(iA) * 4);
    if (iBlock < 0)
        return TSFalse;
    Buffers.m_dwChannels |= iEImportBuffer_Alphas;
    Buffers.m_iAlphaCount = iA;
    AllocImportBuffer(iEImportBuffer_Alphas, static_cast<TSU32>(iA));
    // One float per entry, copied as a block; the array was sized for iA entries just above.
    std::memcpy(Buffers.m_arrAlphas.GetArray(), m_strText.data() + iBlock, static_cast<size_t>(iA) * 4);
    a_iPos = NextBrace(iBlock + iA * 4 - 1, a_bBinary);
    return TSTrue;
}

TSBool iCASEFileReader::ReadAlphaFaces(TSI32 & a_iPos, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    if (Buffers.m_iAlphaCount == 0)
        return TSTrue;
    AllocImportBuffer(iEImportBuffer_AlphaIndices, static_cast<TSU32>(m_iMeshFaces * 3));
    Buffers.m_dwChannels |= iEImportBuffer_AlphaIndices;
    if (!a_bBinary)
        return TSFalse;
    // Keyword and skip are left empty because the binary branch of ReadIndexFaces does not use
    // them.
    return ReadIndexFaces(a_iPos, "", 0, Buffers.m_iAlphaCount, nullptr, Buffers.m_arrAlphaIndices, a_bBinary);
}

// Works like ReadVertexAlphas, with three floats per entry. A text file with a count above 0 fails
// here as well.
TSBool iCASEFileReader::ReadVertexShadings(TSI32 & a_iPos, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    Buffers.m_iShadingCount       = 0;
    TSI32 const iCount            = FindWithin("*MESH_NUMSVERTEX", a_iPos, 100, a_bBinary);
    if (iCount < 0)
        return TSTrue;
    TSI32 const iOpen = FindWithin("*MESH_VERTEXSHADING", a_iPos, iCount - a_iPos - 1, a_bBinary);
    a_iPos            = iCount;
    if (iOpen < 0 || iOpen >= iCount)
        return TSTrue;
    TSI32 iAt = iCount + 16, iS = 0;
    if (!ReadInteger(iAt, iS, a_bBinary))
        return TSFalse;
    if (iS < 1)
        return TSTrue;
    if (!a_bBinary)
        return TSFalse;
    TSI32 const iBlock = FindBlock(a_iPos, static_cast<TSI64>(iS) * 12);
    if (iBlock < 0)
        return TSFalse;
    Buffers.m_dwChannels |= iEImportBuffer_Shadings;
    Buffers.m_iShadingCount = iS;
    AllocImportBuffer(iEImportBuffer_Shadings, static_cast<TSU32>(iS));
    char const * pData = m_strText.data() + iBlock;
    for (TSI32 i = 0; i < iS; ++i)
        Buffers.m_arrShadings[i] =
            bCVector(LoadF32(pData + 12 * i), LoadF32(pData + 12 * i + 4), LoadF32(pData + 12 * i + 8));
    a_iPos = NextBrace(iBlock + iS * 12 - 1, a_bBinary);
    return TSTrue;
}

TSBool iCASEFileReader::ReadShadingFaces(TSI32 & a_iPos, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    if (Buffers.m_iShadingCount == 0)
        return TSTrue;
    AllocImportBuffer(iEImportBuffer_ShadingIndices, static_cast<TSU32>(m_iMeshFaces * 3));
    Buffers.m_dwChannels |= iEImportBuffer_ShadingIndices;
    if (!a_bBinary)
        return TSFalse;
    return ReadIndexFaces(a_iPos, "", 0, Buffers.m_iShadingCount, nullptr, Buffers.m_arrShadingIndices, a_bBinary);
}

// Unlike the alpha and shading readers it accepts text too, and it moves the position only when
// there are colours to read.
TSBool iCASEFileReader::ReadVertexColors(TSI32 & a_iPos, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    Buffers.m_iColorCount         = 0;
    // The window is just 20 characters, so the count has to follow almost directly on the part
    // read before.
    TSI32 const iCount            = FindWithin("*MESH_NUMCVERTEX", a_iPos, 20, a_bBinary);
    if (iCount < 0)
        return TSTrue;
    TSI32 iAt = iCount + 16, iC = 0;
    if (!ReadInteger(iAt, iC, a_bBinary))
        return TSFalse;
    if (iC <= 0)
        return TSTrue;
    TSI32 iBlock = -1;
    if (a_bBinary)
    {
        iBlock = FindBlock(iAt, static_cast<TSI64>(iC) * 12);
        if (iBlock < 0)
            return TSFalse;
    }
    else if (iC > Limit(a_bBinary) - iAt)
        return TSFalse;
    Buffers.m_iColorCount = iC;
    AllocImportBuffer(iEImportBuffer_Colors, static_cast<TSU32>(iC));
    Buffers.m_dwChannels |= iEImportBuffer_Colors;
    if (a_bBinary)
    {
        char const * pData = m_strText.data() + iBlock;
        // Entries are 12 bytes apart, but the first float, the red value, is the only one used.
        // The text form below drops green and blue in the same way.
        for (TSI32 i = 0; i < iC; ++i)
            Buffers.m_arrColors[i] = PackColor(LoadF32(pData + 12 * i));
        // Straight on to the colour faces.
        a_iPos = iBlock + iC * 12;
        return TSTrue;
    }
    a_iPos = iAt;
    for (TSI32 i = 0; i < iC; ++i)
    {
        a_iPos = Find("*MESH_VERTCOL", a_iPos, a_bBinary);
        if (a_iPos < 0)
            return TSFalse;
        a_iPos += 13;
        TSI32 iIndex = 0;
        TSF32 arrRGB[3];
        if (!ReadInteger(a_iPos, iIndex, a_bBinary) || !ReadReals(a_iPos, arrRGB, 3, a_bBinary) || !InRange(iIndex, iC))
            return TSFalse;
        Buffers.m_arrColors[iIndex] = PackColor(arrRGB[0]);
    }
    return TSTrue;
}

TSBool iCASEFileReader::ReadColorFaces(TSI32 & a_iPos, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    if (Buffers.m_iColorCount == 0)
        return TSTrue;
    bTValArray<TSI32> arrMap;
    // As with the texture coordinates, text indices go through a map, here built from the packed
    // colours; two colours that differ in green or blue alone are equal by then.
    if (!a_bBinary)
        g_BuildRepresentativeMap(Buffers.m_arrColors, 0x7FF77FF7u, arrMap);
    AllocImportBuffer(iEImportBuffer_ColorIndices, static_cast<TSU32>(m_iMeshFaces * 3));
    Buffers.m_dwChannels |= iEImportBuffer_ColorIndices;
    return ReadIndexFaces(a_iPos, "*MESH_CFACE", 11, Buffers.m_iColorCount, a_bBinary ? nullptr : &arrMap,
                          Buffers.m_arrColorIndices, a_bBinary);
}

// Reads one normal per face corner, not per vertex, so there are three times as many normals as
// faces and a binary block takes 36 bytes a face.
TSBool iCASEFileReader::ReadNormals(TSI32 & a_iPos, TSBool a_bFixed, TSBool a_bBinary)
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    TSI32 const           iF      = m_iMeshFaces;
    TSI32                 iBlock  = -1;
    if (a_bBinary)
    {
        iBlock = FindBlock(a_iPos, static_cast<TSI64>(iF) * 36);
        if (iBlock < 0)
            return TSFalse;
    }
    Buffers.m_iNormalCount = iF * 3;
    AllocImportBuffer(iEImportBuffer_Normals, static_cast<TSU32>(iF * 3));
    Buffers.m_dwChannels |= iEImportBuffer_Normals;
    auto const Process = [&](TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        // Fixed normals replace the values of the file but go through the same steps. With an
        // identity rotation (0,0,1) ends up as (0,1,0) after the change of axes.
        bCVector vecNormal = a_bFixed ? bCVector(0.0f, 0.0f, 1.0f) : bCVector(a_fX, a_fY, a_fZ);
        TSF32    fSquare   = vecNormal.GetSquareMagnitude();
        // Lengths up to about 0.1 are not scaled, as their direction means little and a zero
        // length would divide by zero. (0,0,2) has the square 4, is scaled by 0.5 and becomes
        // (0,0,1).
        if (fSquare != 1.0f && fSquare > 0.01f)
        {
            vecNormal = vecNormal * (1.0f / std::sqrt(fSquare));
            fSquare   = vecNormal.GetSquareMagnitude();
        }
        // Written as a negation so that a NaN, for which each comparison is false, is replaced
        // too. A zero normal and those left unscaled as too short also become (1,0,0).
        if (!(fSquare >= 0.95f && fSquare <= 1.05f))
            vecNormal = bCVector(1.0f, 0.0f, 0.0f);
        TSF32 arrTurned[3];
        // Here the rotation itself is applied, not the inverse used for positions, and no
        // translation, since a normal is a direction. The axes are exchanged afterwards as in
        // ReadVertices, so that both agree.
        for (TSI32 c = 0; c < 3; ++c)
            arrTurned[c] = vecNormal.GetX() * m_arrNodeR[0][c] + vecNormal.GetY() * m_arrNodeR[1][c] +
                           vecNormal.GetZ() * m_arrNodeR[2][c];
        return bCVector(arrTurned[0], arrTurned[2], arrTurned[1]);
    };
    if (a_bBinary)
    {
        char const * pData = m_strText.data() + iBlock;
        for (TSI32 i = 0; i < iF * 3; ++i)
            Buffers.m_arrNormals[i] =
                Process(LoadF32(pData + 12 * i), LoadF32(pData + 12 * i + 4), LoadF32(pData + 12 * i + 8));
        a_iPos = NextBrace(iBlock + iF * 36 - 1, a_bBinary);
        return TSTrue;
    }
    for (TSI32 i = 0; i < iF; ++i)
    {
        a_iPos = Find("*MESH_FACENORMAL", a_iPos, a_bBinary);
        if (a_iPos < 0)
            return TSFalse;
        a_iPos += 16;
        TSI32 iFace = 0;
        if (!ReadInteger(a_iPos, iFace, a_bBinary) || !InRange(iFace, iF))
            return TSFalse;
        // The vertex number is read to get to the three values behind it but is not used: the
        // normals of a face are assigned to its corners in the order they appear.
        for (TSI32 k = 0; k < 3; ++k)
        {
            a_iPos = Find("*MESH_VERTEXNORMAL", a_iPos, a_bBinary);
            if (a_iPos < 0)
                return TSFalse;
            a_iPos += 18;
            TSI32 iVertex = 0;
            TSF32 arrNormal[3];
            if (!ReadInteger(a_iPos, iVertex, a_bBinary) || !ReadReals(a_iPos, arrNormal, 3, a_bBinary))
                return TSFalse;
            Buffers.m_arrNormals[3 * iFace + k] = Process(arrNormal[0], arrNormal[1], arrNormal[2]);
        }
    }
    a_iPos = NextBrace(a_iPos, a_bBinary);
    return TSTrue;
}

// Adds one position set per animation frame. A mesh without an animation block nearby keeps its
// single set and succeeds.
TSBool iCASEFileReader::ReadAnimation(TSI32 & a_iPos, TSBool a_bBinary)
{
    TSI32 iAt = FindWithin("*MESH_ANIMATION", a_iPos, 100, a_bBinary);
    if (iAt < 0)
        return TSTrue;
    TSI32 iFrame = 0;
    for (;;)
    {
        TSI32 const iTime = Find("*TIMEVALUE", iAt, a_bBinary);
        if (iTime < 0)
            break;
        iAt         = iTime + 10;
        TSI32 iTick = 0;
        if (!ReadInteger(iAt, iTick, a_bBinary))
            return TSTrue;
        // Tick 0 before the first frame is the pose already read as frame 0 and is passed over.
        // Tick 0 after a frame starts another series and ends the loop: the ticks 0, 160, 320, 0
        // give two further sets.
        if (iTick != 0)
        {
            ++iFrame;
            if (!ReadVertices(iAt, iFrame, a_bBinary))
                return TSFalse;
        }
        else if (iFrame > 0)
            break;
    }
    a_iPos = NextBrace(iAt, a_bBinary);
    return TSTrue;
}

// The file has no index list for normals, so one is made here from the normals themselves, for
// text and binary alike. ReadNormals must have run, as it sets the count and the values.
TSBool iCASEFileReader::BuildNormalIndices()
{
    iSImportMeshBuffers & Buffers = MeshBuffers();
    bTValArray<TSI32>     arrMap;
    g_BuildRepresentativeMap(Buffers.m_arrNormals, bCVector(70.70707f, -70.70707f, 70.70707f), arrMap);
    AllocImportBuffer(iEImportBuffer_NormalIndices, static_cast<TSU32>(Buffers.m_iNormalCount));
    Buffers.m_dwChannels |= iEImportBuffer_NormalIndices;
    // Normals are stored per corner, so entry i belongs to corner i % 3 of face i / 3, in step
    // with the position indices.
    for (TSI32 i = 0; i < Buffers.m_iNormalCount; ++i)
        Buffers.m_arrNormalIndices[i] = arrMap[i];
    return TSTrue;
}
