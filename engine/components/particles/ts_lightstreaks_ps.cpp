/*
 * Finds the open borders of a mesh as outlines, each with a normal and a centre, and keeps them
 * with a boundary box as the data of a light streak property set. A live change of the mesh
 * property loads the mesh, copies its vertex data out and has ExtractLightStreakPolys chain the
 * border edges into loops; OnRead restores the same polygons from a stream without the mesh.
 * Vertex and index buffers are dropped through ReleaseBuffers whenever the polygons are replaced,
 * and can be dropped alone while the polygons stay.
 */
#include "engine/components/particles/ts_lightstreaks_ps.h"

#include <algorithm>
#include <cstring>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/entity/ts_entity.h"

namespace
{
    // Makes a_pTarget hold a_pSource with a reference of its own; either may be null. The new
    // reference is taken before the old one is released, so an object that is both source and
    // target never loses its last reference in between.
    template <typename T> void ShareLightStreakObject(T *& a_pTarget, T * a_pSource)
    {
        if (a_pSource)
            a_pSource->AddReference();
        if (a_pTarget)
            a_pTarget->ReleaseReference();
        a_pTarget = a_pSource;
    }

    // The stored vector: three little-endian floats.
    void ReadStreakVector(bCIStream & a_Stream, bCVector & a_vecValue)
    {
        // Zeroed first, so that the vector has defined values even when the read delivers nothing;
        // callers test the stream for failure themselves.
        TSF32 arrXYZ[3] = {0.0f, 0.0f, 0.0f};
        a_Stream.Read(arrXYZ, sizeof(arrXYZ));
        a_vecValue = bCVector(arrXYZ[0], arrXYZ[1], arrXYZ[2]);
    }
    void WriteStreakVector(bCOStream & a_Stream, bCVector const & a_vecValue)
    {
        TSF32 const arrXYZ[3] = {a_vecValue.GetX(), a_vecValue.GetY(), a_vecValue.GetZ()};
        a_Stream.Write(arrXYZ, sizeof(arrXYZ));
    }

    // A stream that cannot tell what is left (negative) is trusted; its
    // reads fail at the end.
    bool StreakBytesLeft(bCIStream & a_Stream, TSU64 a_u64Need)
    {
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        return !a_Stream.IsFailed() && (i64Left < 0 || static_cast<TSU64>(i64Left) >= a_u64Need);
    }

    // The normal of a loop's outline: the sum of the cross products of
    // consecutive points, normalised; (0, 1, 0) when it vanishes.
    bCVector OutlineNormal(std::vector<bCVector> const & a_arrPositions, std::vector<TSU16> const & a_arrPoints,
                           size_t a_uFrom, size_t a_uTo)
    {
        // For the square (0,0,0), (1,0,0), (1,1,0), (0,1,0) the four products are 0, (0,0,1),
        // (0,0,1) and 0; their sum (0,0,2) normalises to (0,0,1).
        bCVector vecSum(0.0f, 0.0f, 0.0f);
        for (size_t i = a_uFrom; i < a_uTo; ++i)
        {
            // The last point pairs with the first, which closes the outline. A chain of just two
            // points gives a x b + b x a = 0 and so takes the fallback normal.
            size_t const uNext = i + 1 < a_uTo ? i + 1 : a_uFrom;
            vecSum += bCVector::CrossProduct(a_arrPositions[a_arrPoints[i]], a_arrPositions[a_arrPoints[uNext]]);
        }
        // The negated comparison also sends a NaN sum to the fallback, and the division by a
        // vanishing length is avoided.
        if (!(vecSum.GetSquareMagnitude() > 1e-20f))
            return bCVector(0.0f, 1.0f, 0.0f);
        vecSum.Normalize();
        return vecSum;
    }
} // namespace

#define TS_LIGHTSTREAKS_UNIT(MEMBER, NAME)                                                                             \
    TS_PROPERTY_MEMBER_CONV(eCLightStreaks_PS, MEMBER, bCPropertyTypeConverterUnit, NAME)

// OnNotifyPropertyValueChangedExitEx compares against the names "Mesh" and "MaterialResource"
// given here, so a renamed property must be renamed there too.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCLightStreaks_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(eCLightStreaks_PS, m_strMesh, bCPropertyTypeConverterMeshResource, "Mesh");
    TS_LIGHTSTREAKS_UNIT(m_fMaxLenght, "MaxLenght");
    TS_LIGHTSTREAKS_UNIT(m_fMinLenght, "MinLenght");
    TS_PROPERTY_MEMBER_CONV(eCLightStreaks_PS, m_strMaterialResource, bCPropertyTypeConverterMaterialResource,
                            "MaterialResource");
    TS_LIGHTSTREAKS_UNIT(m_fInnerConeScale, "InnerConeScale");
    TS_LIGHTSTREAKS_UNIT(m_fInnerLenghtScale, "InnerLenghtScale");
    TS_LIGHTSTREAKS_UNIT(m_fOuterConeScale, "OuterConeScale");
    TS_PROPERTY_MEMBER(eCLightStreaks_PS, m_bSupportPointLights, "SupportPointLights");
}

#undef TS_LIGHTSTREAKS_UNIT

TS_PROPERTYSET_SETTER(eCLightStreaks_PS, bCMeshResourceString, Mesh, m_strMesh)
TS_PROPERTYSET_SETTER(eCLightStreaks_PS, TSF32, MaxLenght, m_fMaxLenght)
TS_PROPERTYSET_SETTER(eCLightStreaks_PS, TSF32, MinLenght, m_fMinLenght)
TS_PROPERTYSET_SETTER(eCLightStreaks_PS, bCString, MaterialResource, m_strMaterialResource)
TS_PROPERTYSET_SETTER(eCLightStreaks_PS, TSF32, OuterConeScale, m_fOuterConeScale)
TS_PROPERTYSET_SETTER(eCLightStreaks_PS, TSF32, InnerConeScale, m_fInnerConeScale)
TS_PROPERTYSET_SETTER(eCLightStreaks_PS, TSF32, InnerLenghtScale, m_fInnerLenghtScale)
TS_PROPERTYSET_SETTER(eCLightStreaks_PS, TSBool, SupportPointLights, m_bSupportPointLights)

eCLightStreaks_PS::eCLightStreaks_PS()
{
    m_Boundary.Invalidate();
}

// Delegates to the default constructor first, because the assignment releases the target's own
// buffers and visual and so needs initialised members.
eCLightStreaks_PS::eCLightStreaks_PS(eCLightStreaks_PS const & a_Source) : eCLightStreaks_PS()
{
    *this = a_Source;
}

eCLightStreaks_PS & eCLightStreaks_PS::operator=(eCLightStreaks_PS const & a_Source)
{
    // Without this test a self-assignment would release the buffers and empty the polygon list
    // before copying from it.
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_strMesh             = a_Source.m_strMesh;
    m_fMaxLenght          = a_Source.m_fMaxLenght;
    m_fMinLenght          = a_Source.m_fMinLenght;
    m_strMaterialResource = a_Source.m_strMaterialResource;
    m_fOuterConeScale     = a_Source.m_fOuterConeScale;
    m_fInnerConeScale     = a_Source.m_fInnerConeScale;
    m_fInnerLenghtScale   = a_Source.m_fInnerLenghtScale;
    m_bSupportPointLights = a_Source.m_bSupportPointLights;
    // The target's own device objects go before the source's are taken over below.
    ReleaseBuffers();
    DestroyVisual();
    m_arrPolys.RemoveAll();
    for (TSI32 i = 0; i < a_Source.m_arrPolys.GetCount(); ++i)
        m_arrPolys.Add(a_Source.m_arrPolys[i]);
    m_Boundary  = a_Source.m_Boundary;
    // The material is a plain pointer copy; unlike the three device objects it takes no reference
    // here.
    m_pMaterial = a_Source.m_pMaterial;
    // The device objects are shared, each with a reference of its own.
    ShareLightStreakObject(m_pVisual, a_Source.m_pVisual);
    ShareLightStreakObject(m_pVertexData, a_Source.m_pVertexData);
    ShareLightStreakObject(m_pIndexData, a_Source.m_pIndexData);
    return *this;
}

eCLightStreaks_PS::~eCLightStreaks_PS()
{
    // The qualified name states which Destroy runs: in a destructor a virtual call would not reach
    // a derived class either.
    eCLightStreaks_PS::Destroy();
}

TSU16 eCLightStreaks_PS::GetVersion() const
{
    return ms_u16Version;
}

// The defaults are written only after the base class has succeeded; otherwise the members keep
// what they held and the base's result is passed on.
bEResult eCLightStreaks_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    if (enuResult == bEResult_Ok)
    {
        m_fMinLenght        = 100.0f;
        m_fMaxLenght        = 200.0f;
        m_fOuterConeScale   = 1.1f;
        m_fInnerConeScale   = 0.5f;
        m_fInnerLenghtScale = 0.8f;
    }
    return enuResult;
}

bEResult eCLightStreaks_PS::Create()
{
    // A second call on a valid set does nothing, so the base class is not created twice.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// Invalidate must come last: it only sets the pointers to null, so run earlier it would hide the
// buffers and the visual from the calls that release them.
void eCLightStreaks_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
    DestroyLightStreakPolys();
    DestroyVisual();
    Invalidate();
}

// Forgets the device objects and the material without releasing anything; whoever calls it must
// have given up the references before.
void eCLightStreaks_PS::Invalidate()
{
    m_pVisual     = nullptr;
    m_pVertexData = nullptr;
    m_pIndexData  = nullptr;
    m_pMaterial   = nullptr;
    m_Boundary.Invalidate();
}

void eCLightStreaks_PS::ReleaseBuffers()
{
    // Counts the calls, not the buffers freed: it rises even when no buffers exist.
    ++m_u32BufferDrops;
    DestroyBuffers();
}

void eCLightStreaks_PS::DestroyLightStreakPolys()
{
    ReleaseBuffers();
    m_arrPolys.RemoveAll();
}

// Only the buffers go; the polygons, the boundary and the visual stay.
void eCLightStreaks_PS::OnCacheOut()
{
    ReleaseBuffers();
}

// The box is the mesh's, widened by the maximum length, after a build from a mesh, or the stored
// one after OnRead. It is invalid on a new or destroyed set.
void eCLightStreaks_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box = m_Boundary;
}

eCResource2 * eCLightStreaks_PS::GetMaterialEntity() const
{
    return reinterpret_cast<eCResource2 *>(m_pMaterial);
}

void eCLightStreaks_PS::SetMaterialEntity(eCResource2 * a_pResource)
{
    m_pMaterial = a_pResource ? a_pResource->QueryMaterial() : nullptr;
}

// Three outcomes: a live mesh change rebuilds the polygons, a material change looks the material
// up again and keeps the buffers, and everything else, a null name included, just drops the
// buffers. A mesh name set from a stream takes the last way, since the polygons themselves come
// from the stream in OnRead.
TSBool eCLightStreaks_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    bool const bMesh = a_pcName && std::strcmp(a_pcName, "Mesh") == 0;
    if (bMesh && !a_bFromStream)
        CreateLightStreakPolys();
    else if (a_pcName && std::strcmp(a_pcName, "MaterialResource") == 0)
        m_pMaterial = m_strMaterialResource.IsEmpty() ? nullptr : eCResource2::GetMaterial(m_strMaterialResource);
    else
        ReleaseBuffers();
    return TSTrue;
}

// --- the polygons -----------------------------------------------------------------------------

void eCLightStreaks_PS::CreateLightStreakPolys()
{
    // The old polygons go before the mesh is looked up, so an empty name or a failed load leaves
    // the set with none.
    ReleaseBuffers();
    m_arrPolys.RemoveAll();
    eCMeshResource2 * pMesh = m_strMesh.IsEmpty() ? nullptr : eCResource2::GetMesh(m_strMesh);
    if (pMesh)
        pMesh->RequestData(eEResourceLoadMode_Direct);
    if (!pMesh || pMesh->GetResourceState() == eEResourceState_Failed)
    {
        g_EmptyDebugOutput(1, "eCLightStreaks_PS::CreateLightStreakPolys - Could not load mesh resource '%s'!",
                           m_strMesh.GetText());
        return;
    }
    // Taken afresh from the mesh before each widening, so repeated rebuilds do not add up the
    // maximum length. The entity is told last, when the box has its final size.
    m_Boundary = pMesh->GetBoundary();
    CreateLightStreakPolys(pMesh);
    m_Boundary.Widen(bCVector(m_fMaxLenght, m_fMaxLenght, m_fMaxLenght));
    if (eCEntity * pEntity = GetEntity())
        pEntity->UpdateBoundary();
}

// Copies positions, normals and indices out under short locks, so the extraction works on plain
// vectors with no buffer locked. An array that cannot be locked stays empty; without positions or
// indices no triangle counts and no polygon results.
void eCLightStreaks_PS::CreateLightStreakPolys(eCMeshResource2 * a_pMesh)
{
    if (!a_pMesh)
        return;
    std::vector<bCVector> arrPositions;
    std::vector<bCVector> arrNormals;
    std::vector<TSU32>    arrIndices;
    {
        eTVertexBufferArray<bCVector> const Positions = a_pMesh->GetPositionData(true);
        // Leaves before anything is locked; the caller has already emptied the list, so such a
        // mesh has no polygons.
        if (Positions.GetCount() > ms_u32MaxVertices)
            return;
        if (Positions.IsValid() && Positions.Lock())
        {
            arrPositions.resize(Positions.GetCount());
            for (TSU32 i = 0; i < Positions.GetCount(); ++i)
                arrPositions[i] = Positions.Get(i);
            Positions.UnLock();
        }
        eTVertexBufferArray<bCVector> const Normals = a_pMesh->GetNormalData(true);
        // Normals are used only when there is one for each position. Otherwise the vector stays
        // empty, which makes the extraction compute normals from the outlines.
        if (Normals.IsValid() && Normals.GetCount() == Positions.GetCount() && Normals.Lock())
        {
            arrNormals.resize(Normals.GetCount());
            for (TSU32 i = 0; i < Normals.GetCount(); ++i)
                arrNormals[i] = Normals.Get(i);
            Normals.UnLock();
        }
        eTIndexBufferArray<TSU32> const Indices = a_pMesh->GetIndexData(true);
        if (Indices.IsValid() && Indices.Lock())
        {
            arrIndices.resize(Indices.GetCount());
            for (TSU32 i = 0; i < Indices.GetCount(); ++i)
                arrIndices[i] = Indices[i];
            Indices.UnLock();
        }
    }
    ExtractLightStreakPolys(arrPositions, arrNormals, arrIndices, m_arrPolys);
}

// Works in four steps: count how many triangles use each edge, keep the edges used once, chain
// them into loops, and turn each loop into a polygon. The order of the steps' results is fixed by
// the input, so equal meshes give equal polygons. Too many vertices answers false and leaves
// a_arrPolys as it was; otherwise its old content is replaced.
bool eCLightStreaks_PS::ExtractLightStreakPolys(std::vector<bCVector> const &   a_arrPositions,
                                                std::vector<bCVector> const &   a_arrNormals,
                                                std::vector<TSU32> const &      a_arrIndices,
                                                bTObjArray<eSLightStreakPoly> & a_arrPolys)
{
    size_t const uVertices = a_arrPositions.size();
    // The edge keys and the loop points hold vertex indices in 16 bits, so this limit must never
    // admit an index above 0xFFFF.
    if (uVertices > ms_u32MaxVertices)
        return false;

    // Edge counts; a triangle naming a vertex the mesh lacks is skipped.
    // The boundary edges come out in the order of a chained map of 43
    // buckets, a key's bucket (key >> 4) mod 43, each new key at the head
    // of its chain: bucket by bucket, and in a bucket the key first met
    // last. The counting itself runs in an open table of its own that keeps
    // each key's first meeting, so that large meshes count in linear time.
    struct SEdgeCount
    {
        TSU32 m_u32Key   = 0;
        TSU32 m_u32First = 0; // the meeting number + 1; 0: a free slot
        TSU32 m_u32Count = 0;
    };
    // The size stays a power of two so that uMask can wrap a slot number. Each index brings at
    // most one new key, so the table is at most half full and a probe always meets a free slot:
    // 300 indices need 600 slots and get 1024.
    size_t uSlots = 64;
    while (uSlots < a_arrIndices.size() * 2)
        uSlots *= 2;
    std::vector<SEdgeCount> arrTable(uSlots);
    size_t const            uMask  = uSlots - 1;
    TSU32                   u32Met = 0;
    auto                    Count  = [&](TSU32 a_u32A, TSU32 a_u32B)
    {
        // The larger index goes into the high half, so both directions of an edge share a key: 3
        // to 7 and 7 to 3 both give 0x00070003.
        TSU32 const u32Key = a_u32A > a_u32B ? (a_u32A << 16) | a_u32B : (a_u32B << 16) | a_u32A;
        size_t      i      = static_cast<size_t>((u32Key * 0x9E3779B97F4A7C15ull) >> 20) & uMask;
        // Linear probing: walks on until it meets this key or a free slot. Nothing is ever
        // removed, so a free slot proves that the key is new.
        while (arrTable[i].m_u32First && arrTable[i].m_u32Key != u32Key)
            i = (i + 1) & uMask;
        SEdgeCount & Slot = arrTable[i];
        if (!Slot.m_u32First)
        {
            Slot.m_u32Key   = u32Key;
            Slot.m_u32First = ++u32Met;
        }
        ++Slot.m_u32Count;
    };
    // One or two indices left over at the end are ignored.
    for (size_t t = 0; t + 3 <= a_arrIndices.size(); t += 3)
    {
        TSU32 const i0 = a_arrIndices[t];
        TSU32 const i1 = a_arrIndices[t + 1];
        TSU32 const i2 = a_arrIndices[t + 2];
        if (i0 >= uVertices || i1 >= uVertices || i2 >= uVertices)
            continue;
        // The order of these three calls sets the meeting numbers, and through the sort below the
        // order and starting points of the loops. Changing it changes the polygons.
        Count(i0, i2);
        Count(i1, i0);
        Count(i2, i1);
    }

    // Boundary edges (smaller, larger) in the map's walk order.
    struct SEdge
    {
        TSU16 m_u16First;
        TSU16 m_u16Second;
    };
    // An edge used exactly once lies on a border. For the triangles 0 1 2 and 0 2 3 the edge 0-2
    // is counted twice and drops out, which leaves 0-1, 1-2, 2-3 and 0-3.
    std::vector<SEdgeCount> arrOnce;
    for (SEdgeCount const & Slot : arrTable)
        if (Slot.m_u32First && Slot.m_u32Count == 1)
            arrOnce.push_back(Slot);
    // Meeting numbers are unique, so no two entries tie and the result does not depend on the
    // table's layout. In the example the buckets are 11 for 0-1, 22 for 1-2 and 33 for both
    // others; 2-3 was met after 0-3 and so comes before it.
    std::sort(arrOnce.begin(), arrOnce.end(),
              [](SEdgeCount const & a_Left, SEdgeCount const & a_Right)
              {
                  TSU32 const u32Left  = (a_Left.m_u32Key >> 4) % 43u;
                  TSU32 const u32Right = (a_Right.m_u32Key >> 4) % 43u;
                  if (u32Left != u32Right)
                      return u32Left < u32Right;
                  return a_Left.m_u32First > a_Right.m_u32First;
              });
    std::vector<SEdge> arrEdges;
    arrEdges.reserve(arrOnce.size());
    for (SEdgeCount const & Slot : arrOnce)
        arrEdges.push_back(SEdge{static_cast<TSU16>(Slot.m_u32Key & 0xFFFFu), static_cast<TSU16>(Slot.m_u32Key >> 16)});

    // The edges at each vertex, in list order, each with a cursor past the
    // visited ones: the first unvisited edge at a vertex is the one a scan
    // of the whole list from its start finds.
    std::vector<TSU32> arrAtStart(uVertices + 1, 0);
    for (SEdge const & Edge : arrEdges)
    {
        ++arrAtStart[Edge.m_u16First + 1];
        if (Edge.m_u16Second != Edge.m_u16First)
            ++arrAtStart[Edge.m_u16Second + 1];
    }
    for (size_t v = 0; v < uVertices; ++v)
        arrAtStart[v + 1] += arrAtStart[v];
    std::vector<TSU32> arrAt(arrAtStart.back());
    std::vector<TSU32> arrFill(arrAtStart.begin(), arrAtStart.end() - 1);
    // Filling by ascending edge number keeps each vertex's edges in list order, which the cursors
    // below depend on.
    for (TSU32 e = 0; e < arrEdges.size(); ++e)
    {
        arrAt[arrFill[arrEdges[e].m_u16First]++] = e;
        if (arrEdges[e].m_u16Second != arrEdges[e].m_u16First)
            arrAt[arrFill[arrEdges[e].m_u16Second]++] = e;
    }
    std::vector<TSU32> arrCursor(arrAtStart.begin(), arrAtStart.end() - 1);
    std::vector<bool>  arrVisited(arrEdges.size(), false);

    std::vector<TSU16>  arrPoints;
    std::vector<size_t> arrStarts;
    size_t              uNextFree = 0;
    size_t              uLeft     = arrEdges.size();
    bool                bNewLoop  = true;
    TSU16               u16Start  = 0;
    TSU16               u16At     = 0;
    // Each pass either starts a loop, extends or closes it, or finds a dead end. In the example it
    // starts with 0 and 1, goes on to 2 and 3, and edge 0-3 leads back to the start: one loop of
    // the points 0, 1, 2, 3.
    while (uLeft)
    {
        if (bNewLoop)
        {
            // Visited edges never become free again, so the search goes on from where it last
            // stopped; uLeft above 0 guarantees that it finds one.
            while (arrVisited[uNextFree])
                ++uNextFree;
            arrStarts.push_back(arrPoints.size());
            SEdge const & Edge = arrEdges[uNextFree];
            arrPoints.push_back(Edge.m_u16First);
            arrPoints.push_back(Edge.m_u16Second);
            u16Start              = Edge.m_u16First;
            u16At                 = Edge.m_u16Second;
            arrVisited[uNextFree] = true;
            --uLeft;
            bNewLoop = false;
            continue;
        }
        // A reference, so the advance is kept when the walk comes to this vertex again and no edge
        // is passed over twice.
        TSU32 & uCursor = arrCursor[u16At];
        while (uCursor < arrAtStart[u16At + 1u] && arrVisited[arrAt[uCursor]])
            ++uCursor;
        if (uCursor == arrAtStart[u16At + 1u])
        {
            // The chain cannot go on: it ends here as a loop of its own.
            bNewLoop = true;
            continue;
        }
        TSU32 const   e       = arrAt[uCursor];
        SEdge const & Edge    = arrEdges[e];
        // Edges are stored smaller index first, whatever way the walk runs, so the next vertex is
        // whichever end is not the current one.
        TSU16 const   u16Next = Edge.m_u16First == u16At ? Edge.m_u16Second : Edge.m_u16First;
        arrVisited[e]         = true;
        --uLeft;
        // The closing edge adds no point; the start is repeated only when the polygon is built.
        if (u16Next == u16Start)
            bNewLoop = true;
        else
        {
            arrPoints.push_back(u16Next);
            u16At = u16Next;
        }
    }
    // The closing entry gives the last loop its end. A mesh without border edges has this entry
    // alone, and the loop below makes no polygon.
    arrStarts.push_back(arrPoints.size());

    bool const bNormals = a_arrNormals.size() == uVertices;
    a_arrPolys.RemoveAll();
    for (size_t k = 0; k + 1 < arrStarts.size(); ++k)
    {
        size_t const      uFrom = arrStarts[k];
        size_t const      uTo   = arrStarts[k + 1];
        eSLightStreakPoly Poly;
        bCVector          vecNormal(0.0f, 0.0f, 0.0f);
        bCVector          vecCenter(0.0f, 0.0f, 0.0f);
        for (size_t i = uFrom; i < uTo; ++i)
        {
            if (bNormals)
                vecNormal += a_arrNormals[arrPoints[i]];
            vecCenter += a_arrPositions[arrPoints[i]];
            Poly.m_arrPoints.Add(a_arrPositions[arrPoints[i]]);
        }
        // Repeats the first point so that the outline is closed, chains that ended early included.
        // Added after the sums, it does not weigh on the centre: the example stores five points
        // but averages four.
        Poly.m_arrPoints.Add(a_arrPositions[arrPoints[uFrom]]);
        if (bNormals)
            vecNormal.Normalize();
        else
            vecNormal = OutlineNormal(a_arrPositions, arrPoints, uFrom, uTo);
        Poly.m_vecNormal = vecNormal;
        // The divisor cannot be 0, since every loop begins with the two points of its first edge.
        Poly.m_vecCenter = vecCenter / static_cast<TSF32>(uTo - uFrom);
        a_arrPolys.Add(std::move(Poly));
    }
    return true;
}

// --- the stream block ----------------------------------------------------------------------------

TSBool eCLightStreaks_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    a_Stream.Write(static_cast<TSU32>(m_arrPolys.GetCount()));
    for (TSI32 i = 0; i < m_arrPolys.GetCount(); ++i)
    {
        eSLightStreakPoly const & Poly = m_arrPolys[i];
        WriteStreakVector(a_Stream, Poly.m_vecNormal);
        WriteStreakVector(a_Stream, Poly.m_vecCenter);
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(Poly.m_arrPoints.GetCount()));
        for (TSI32 p = 0; p < Poly.m_arrPoints.GetCount(); ++p)
            WriteStreakVector(a_Stream, Poly.m_arrPoints[p]);
    }
    m_Boundary >> a_Stream;
    return TSTrue;
}

TSBool eCLightStreaks_PS::OnRead(bCIStream & a_Stream)
{
    // What was held before goes first, so every failure below ends with an empty list instead of
    // old polygons or part of the new ones.
    ReleaseBuffers();
    m_arrPolys.RemoveAll();
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    TSU32 u32Polys = 0;
    a_Stream.Read(u32Polys);
    // Each polygon takes at least 29 bytes.
    if (a_Stream.IsFailed() || u32Polys > ms_u32MaxStreamCount || !StreakBytesLeft(a_Stream, TSU64{29} * u32Polys))
        return TSFalse;
    for (TSU32 i = 0; i < u32Polys; ++i)
    {
        eSLightStreakPoly Poly;
        ReadStreakVector(a_Stream, Poly.m_vecNormal);
        ReadStreakVector(a_Stream, Poly.m_vecCenter);
        TSU8 u8PointVersion = 0;
        a_Stream.Read(u8PointVersion);
        TSU32 u32Points = 0;
        a_Stream.Read(u32Points);
        // The same test for the points, 12 bytes each, before any is added. Polygons already read
        // are dropped on failure.
        if (a_Stream.IsFailed() || u32Points > ms_u32MaxStreamCount ||
            !StreakBytesLeft(a_Stream, TSU64{12} * u32Points))
        {
            m_arrPolys.RemoveAll();
            return TSFalse;
        }
        for (TSU32 p = 0; p < u32Points; ++p)
        {
            bCVector vecPoint;
            ReadStreakVector(a_Stream, vecPoint);
            Poly.m_arrPoints.Add(vecPoint);
        }
        m_arrPolys.Add(std::move(Poly));
    }
    // The box is taken as stored, already widened if it came from a mesh build, so it is not
    // widened again here.
    m_Boundary << a_Stream;
    // Also catches failed point reads, which the loop above does not test one by one.
    if (a_Stream.IsFailed())
    {
        m_arrPolys.RemoveAll();
        return TSFalse;
    }
    return TSTrue;
}
