/*
 * Builds a decal by cutting the owner's mesh with a six-plane volume and keeping the clipped
 * triangles as its own vertices and indices. The box and projector forms of Create both make a
 * volume and pass it to the frustum form, which gathers candidate triangles per sub-mesh, sends
 * them through ClipMesh, ClipPolygon and AddPolygon, and registers the decal with the admin. The
 * callers then compute texture coordinates and finish the vertices. A dynamic owner's decal stays
 * in the owner's space; any other is moved to world space. Each Create starts with Destroy, so
 * material, texture and alpha must be set afterwards.
 */
#include "engine/components/particles/ts_decal.h"

#include <cstddef>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

// Three vectors of 12 bytes, two colours of 4 and two coordinate pairs of 8 make 36 + 8 + 16 = 60.
// Reordered members or padding stop the build here instead of shifting what the vertex format
// reads.
static_assert(sizeof(eCDecal::eSDecalVertex) == 60, "the decal vertex is the admin's vertex format");
static_assert(offsetof(eCDecal::eSDecalVertex, m_vecPosition) == 0, "position");
static_assert(offsetof(eCDecal::eSDecalVertex, m_vecNormal) == 12, "normal");
static_assert(offsetof(eCDecal::eSDecalVertex, m_vecTangent) == 24, "tangent");
static_assert(offsetof(eCDecal::eSDecalVertex, m_u32Color0) == 36, "colour set 0");
static_assert(offsetof(eCDecal::eSDecalVertex, m_u32Color1) == 40, "colour set 1");
static_assert(offsetof(eCDecal::eSDecalVertex, m_vecTexCoord) == 44, "texture coordinates set 0");
static_assert(offsetof(eCDecal::eSDecalVertex, m_vecLightmapCoord) == 52, "lightmap coordinates");

namespace
{
    constexpr TSU8 g_u8DecalUsageColor = 10;

    // A null owner, or one that is no geometry entity, gets the identity, so callers can transform
    // without a check. The identity is static because a reference to it is returned.
    bCMatrix const & DecalOwnerMatrix(eCEntity * a_pOwner)
    {
        static bCMatrix s_matIdentity = []()
        {
            bCMatrix mat;
            mat.SetIdentity();
            return mat;
        }();
        eCGeometryEntity * pGeometry = a_pOwner ? a_pOwner->QueryGeometryEntity() : nullptr;
        return pGeometry ? pGeometry->GetWorldMatrix() : s_matIdentity;
    }
} // namespace

eCDecal::eCDecal() = default;

eCDecal::eCDecal(eCDecal const & a_Source)
{
    *this = a_Source;
}

// Copies geometry and settings but makes no call to the admin, so assigning a decal does not
// register the target.
eCDecal & eCDecal::operator=(eCDecal const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_pMaterial = a_Source.m_pMaterial;
    m_pTexture  = a_Source.m_pTexture;
    m_Owner.CopyFrom(a_Source.m_Owner);
    m_arrVertices   = a_Source.m_arrVertices;
    m_arrIndices    = a_Source.m_arrIndices;
    m_fAlpha        = a_Source.m_fAlpha;
    m_bDynamic      = a_Source.m_bDynamic;
    m_pLightmapMesh = a_Source.m_pLightmapMesh;
    return *this;
}

eCDecal::~eCDecal()
{
    // Destroy comes first because its Invalidate still uses m_Owner; only then is the owner
    // reference itself taken down.
    Destroy();
    m_Owner.Destroy();
}

void eCDecal::SetMaterial(eCMaterialResource2 * a_pMaterial)
{
    // Material and texture exclude each other: setting one clears the other. A null argument
    // clears only its own kind and leaves the other in place.
    m_pMaterial = a_pMaterial;
    if (a_pMaterial)
        m_pTexture = nullptr;
}

void eCDecal::SetTexture(eCImageResource2 * a_pTexture)
{
    m_pTexture = a_pTexture;
    if (a_pTexture)
        m_pMaterial = nullptr;
}

void eCDecal::SetMaterialOrTexture(eCResource2 * a_pResource)
{
    // Null keeps the current choice. A resource that is neither material nor image ends in
    // SetTexture with null, which clears the texture but not the material.
    if (!a_pResource)
        return;
    if (eCMaterialResource2 * pMaterial = a_pResource->QueryMaterial())
        SetMaterial(pMaterial);
    else
        SetTexture(a_pResource->QueryImage());
}

eCResource2 * eCDecal::GetMaterialOrTexture() const
{
    if (m_pMaterial)
        return m_pMaterial;
    return m_pTexture;
}

// Resets settings and owner but not vertices and indices; Destroy empties those itself.
void eCDecal::Invalidate()
{
    m_pMaterial     = nullptr;
    m_pTexture      = nullptr;
    m_fAlpha        = 1.0f;
    m_bDynamic      = false;
    m_pLightmapMesh = nullptr;
    m_Owner.SetEntity(static_cast<eCEntity *>(nullptr));
}

// Also the first step of the frustum Create, so a decal can be created again without being listed
// twice for its old geometry.
void eCDecal::Destroy()
{
    m_pMaterial = nullptr;
    m_pTexture  = nullptr;
    m_arrVertices.RemoveAll();
    m_arrIndices.RemoveAll();
    // Before the admin exists there is nothing to leave.
    if (eCDecalAdmin * pAdmin = eCDecalAdmin::GetInstance())
        pAdmin->RemoveDecal(this);
    Invalidate();
}

// The normals point inwards: a point is inside when normal · point + distance is not negative.
// With direction (0, 0, 1), centre z = 5 and depth 2, plane 0 has distance -4 and keeps z ≥ 4,
// plane 1 has distance 6 and keeps z ≤ 6. Size X runs along the side, Y along the cross product
// and Z along the direction. Direction and side must be perpendicular unit vectors for the size to
// hold, and ClipMesh relies on the direction in plane 0 and the side in plane 2.
void eCDecal::GetBoxPlanes(bCVector const & a_vecPosition, bCVector const & a_vecDirection, bCVector const & a_vecSide,
                           bCVector const & a_vecSize, bCFrustum & a_Volume)
{
    bCVector const vecC  = bCVector::CrossProduct(a_vecDirection, a_vecSide);
    bCVector const vecH  = a_vecSize * 0.5f;
    TSF32 const    fDir  = a_vecDirection.GetDotProduct(a_vecPosition);
    TSF32 const    fSide = a_vecSide.GetDotProduct(a_vecPosition);
    TSF32 const    fC    = vecC.GetDotProduct(a_vecPosition);
    auto           Plane = [](bCVector const & a_vecNormal, TSF32 a_fDistance)
    { return bCPlane(a_vecNormal.GetX(), a_vecNormal.GetY(), a_vecNormal.GetZ(), a_fDistance); };
    a_Volume.SetClippingPlane(0, Plane(a_vecDirection, vecH.GetZ() - fDir));
    a_Volume.SetClippingPlane(1, Plane(-a_vecDirection, vecH.GetZ() + fDir));
    a_Volume.SetClippingPlane(2, Plane(a_vecSide, vecH.GetX() - fSide));
    a_Volume.SetClippingPlane(3, Plane(-a_vecSide, vecH.GetX() + fSide));
    a_Volume.SetClippingPlane(4, Plane(-vecC, vecH.GetY() + fC));
    a_Volume.SetClippingPlane(5, Plane(vecC, vecH.GetY() - fC));
}

bool eCDecal::Create(bCVector const & a_vecPosition, bCVector const & a_vecDirection, bCVector const & a_vecSide,
                     bCVector const & a_vecSize, eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold)
{
    // Offset 0 and scale 1 spread the coordinates 0 to 1 once over the box.
    return Create(a_vecPosition, a_vecDirection, a_vecSide, a_vecSize, bCVector2(0.0f, 0.0f), bCVector2(1.0f, 1.0f),
                  a_pOwner, a_fBackfaceThreshold);
}

bool eCDecal::Create(bCVector const & a_vecPosition, bCVector const & a_vecDirection, bCVector const & a_vecSide,
                     bCVector const & a_vecSize, bCVector2 const & a_vecTexOffset, bCVector2 const & a_vecTexScale,
                     eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold)
{
    // A box without width or height covers nothing.
    if (!(a_vecSize.GetX() > 0.0f) || !(a_vecSize.GetY() > 0.0f))
    {
        // An earlier decal is removed too, so a failed call leaves no old geometry. The negated
        // tests also bring sizes that are not numbers here.
        Destroy();
        return false;
    }
    bCFrustum Volume;
    GetBoxPlanes(a_vecPosition, a_vecDirection, a_vecSide, a_vecSize, Volume);
    if (!Create(Volume, a_pOwner, a_fBackfaceThreshold))
        return false;
    bCVector vecPosition = a_vecPosition;
    bCVector vecSide     = a_vecSide;
    bCVector vecC        = bCVector::CrossProduct(a_vecDirection, a_vecSide);
    // Texture coordinates need the vertices and the box axes in one space. The clipped vertices
    // are in the owner's space, so for a dynamic owner the box goes there, and otherwise the
    // vertices go to the world where the box already is.
    if (m_bDynamic)
    {
        bCMatrix const matInverse = DecalOwnerMatrix(a_pOwner).GetInverted();
        vecPosition.Transform(matInverse);
        vecSide.TransformDirection(matInverse);
        vecC.TransformDirection(matInverse);
    }
    else
        MoveToWorld(a_pOwner);
    for (TSI32 i = 0; i < m_arrVertices.GetCount(); ++i)
    {
        eSDecalVertex & Vertex = m_arrVertices[i];
        bCVector const  vecD   = Vertex.m_vecPosition - vecPosition;
        // The centre of the box gives 0.5 and its edges 0 and 1: with width 2, a vertex 0.5 along
        // the side gives 0.5 / 2 + 0.5 = 0.75.
        bCVector2       vecUV(vecD.GetDotProduct(vecSide) / a_vecSize.GetX() + 0.5f,
                              vecD.GetDotProduct(vecC) / a_vecSize.GetY() + 0.5f);
        // Scale comes before offset: scale 0.5 with offset 0.5 maps 0 to 1 onto 0.5 to 1.
        vecUV.Scale(a_vecTexScale);
        Vertex.m_vecTexCoord = vecUV + a_vecTexOffset;
    }
    FinishVertices();
    return true;
}

bool eCDecal::Create(bCMatrix const & a_matProjector, eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold)
{
    // The projector takes world space to the cube from -1 to 1, so the cube taken back through it
    // is the volume in world space.
    bCFrustum Volume(bCBox(bCVector(-1.0f, -1.0f, -1.0f), bCVector(1.0f, 1.0f, 1.0f)));
    Volume.InvTransform(a_matProjector);
    if (!Create(Volume, a_pOwner, a_fBackfaceThreshold))
        return false;
    if (!m_bDynamic)
        MoveToWorld(a_pOwner);
    bCMatrix const & matOwner = DecalOwnerMatrix(a_pOwner);
    for (TSI32 i = 0; i < m_arrVertices.GetCount(); ++i)
    {
        eSDecalVertex & Vertex = m_arrVertices[i];
        // Works on a copy: a dynamic decal's vertex visits world space only for the projection,
        // and its stored position stays in the owner's space.
        bCVector        vecAt  = Vertex.m_vecPosition;
        if (m_bDynamic)
            vecAt.Transform(matOwner);
        vecAt.Transform(a_matProjector);
        // Maps -1 to 1 onto 0 to 1 with Y turned over: (-1, 1) becomes (0, 0) and (1, -1) becomes
        // (1, 1).
        Vertex.m_vecTexCoord = bCVector2(0.5f * vecAt.GetX() + 0.5f, 0.5f - 0.5f * vecAt.GetY());
    }
    FinishVertices();
    return true;
}

// Must run once at most per creation, since it overwrites the vertices in place. Normals and
// tangents can lose unit length here; FinishVertices restores it.
void eCDecal::MoveToWorld(eCEntity * a_pOwner)
{
    bCMatrix const & matWorld = DecalOwnerMatrix(a_pOwner);
    for (TSI32 i = 0; i < m_arrVertices.GetCount(); ++i)
    {
        eSDecalVertex & Vertex = m_arrVertices[i];
        Vertex.m_vecPosition.Transform(matWorld);
        Vertex.m_vecNormal.TransformDirection(matWorld);
        Vertex.m_vecTangent.TransformDirection(matWorld);
    }
}

// Runs last in the box and projector forms, after clipping has blended the directions and
// MoveToWorld may have scaled them. It also replaces the zero that AddPolygon left in colour set
// 0; the frustum form called alone keeps that zero.
void eCDecal::FinishVertices()
{
    for (TSI32 i = 0; i < m_arrVertices.GetCount(); ++i)
    {
        eSDecalVertex & Vertex = m_arrVertices[i];
        Vertex.m_vecNormal.Normalize();
        Vertex.m_vecTangent.Normalize();
        Vertex.m_u32Color0 = ms_u32CreatedColor;
    }
}

bool eCDecal::Create(bCFrustum const & a_Volume, eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold)
{
    // Clears the old state before the owner is set, as Destroy would otherwise reset the new owner
    // and the dynamic flag.
    Destroy();
    m_Owner.SetEntity(a_pOwner);
    m_bDynamic = a_pOwner && (a_pOwner->GetEntityFlags().m_u32Bits & eSEntityFlags::ms_u32Dynamic) != 0;
    eCMesh_PS const * pMeshSet =
        a_pOwner ? static_cast<eCMesh_PS const *>(a_pOwner->GetPropertySet(eEPropertySetType_Mesh)) : nullptr;
    // Without an owner, a mesh set or enabled decals there is no mesh, and the call ends below
    // with false.
    eCMeshResource2 * pMesh = pMeshSet && pMeshSet->GetEnableDecals() ? pMeshSet->GetMeshResource(0) : nullptr;
    if (pMesh && pMesh->Exists())
    {
        pMesh->RequestData(eEResourceLoadMode_Direct);
        pMesh->Lock();
        // Taking the volume into the owner's space once avoids transforming the mesh's vertices
        // for the test.
        bCFrustum const Local = a_Volume.GetInvTransformed(DecalOwnerMatrix(a_pOwner));
        bCSphere        Sphere;
        Sphere.Invalidate();
        // The sphere around the eight corners is a coarse filter for sub-meshes and tree nodes;
        // the exact cut is made by the planes later.
        for (TSI32 i = 0; i < 8; ++i)
            Sphere.Merge(Local.GetVertex(i));

        eSMeshSource Source;
        Source.m_Positions = pMesh->GetPositionData(true);
        Source.m_Normals   = pMesh->GetNormalData(true);
        Source.m_Tangents  = pMesh->GetTangentData(true);
        Source.m_Lightmap  = pMesh->GetLightmapUVData(true);
        Source.m_Colors1   = eTVertexBufferArray<TSU32>(pMesh->GetVertexData(g_u8DecalUsageColor, 1, true));
        eTIndexBufferArray<TSU32> const Indices       = pMesh->GetIndexData(true);
        TSU32 const                     u32IndexTotal = Indices.GetCount();

        std::vector<TSU32>            arrCandidates;
        bTObjArray<eCSubMesh> const & arrSubMeshes = pMesh->GetSubMeshes();
        for (TSI32 s = 0; s < arrSubMeshes.GetCount(); ++s)
        {
            eCSubMesh const & SubMesh = arrSubMeshes[s];
            if (!Sphere.Intersects(SubMesh.GetExtends()))
                continue;
            arrCandidates.clear();
            // Positions given to Append count from the sub-mesh's first index, not from the start
            // of the buffer.
            TSU32 const u32First = SubMesh.GetFirstIndex();
            auto        Append   = [&](TSU32 a_u32Begin, TSU32 a_u32End)
            {
                // Never past the sub-mesh or the buffer.
                TSU32 const u32Size = SubMesh.GetIndexCount();
                for (TSU32 k = a_u32Begin; k < a_u32End && k < u32Size && u32First + k < u32IndexTotal; ++k)
                    arrCandidates.push_back(Indices[u32First + k]);
            };
            eCSubMesh::bCHierarchy const & Tree = SubMesh.GetHierarchy();
            if (Tree.IsEmpty())
                Append(0, SubMesh.GetIndexCount());
            else
            {
                // The nodes are walked in stored order without a stack: a hit goes on to the next
                // node, a miss jumps to the node's skip index. That index must lie beyond the
                // current node, or the loop would not end.
                TSU32 u32Node = 0;
                while (u32Node < Tree.GetNodeCount())
                {
                    auto const & Node = Tree.GetNode(u32Node);
                    if (Sphere.Intersects(Node.m_Key))
                    {
                        // A node's own indices run from its value to the next node's value: values
                        // 0 and 12 give indices 0 to 11, four triangles. At the last node this
                        // reads the entry at GetNodeCount(), which has to hold the end value.
                        Append(Node.m_Value, Tree.GetNode(u32Node + 1).m_Value);
                        ++u32Node;
                    }
                    else
                        u32Node = Node.m_u32Skip;
                }
            }
            if (!arrCandidates.empty())
                ClipMesh(Local, arrCandidates.data(), static_cast<TSU32>(arrCandidates.size()), Source,
                         a_fBackfaceThreshold);
        }
        if (!pMesh->GetLightmapName().IsEmpty())
            m_pLightmapMesh = pMesh;
        // The index array is released before the mesh it came from is unlocked.
        Indices.UnLock();
        pMesh->Unlock();
    }
    // With no triangle left the decal is not registered, though its owner stays set.
    if (m_arrVertices.GetCount() == 0)
        return false;
    // The admin is given this object's address, so the decal must leave through Destroy before its
    // memory goes; the destructor sees to that. Registration happens before the calling forms fill
    // in texture coordinates.
    if (eCDecalAdmin * pAdmin = eCDecalAdmin::GetInstance())
        pAdmin->AddDecal(this);
    return true;
}

void eCDecal::ClipMesh(bCFrustum const & a_Volume, TSU32 const * a_pIndices, TSU32 a_u32Count,
                       eSMeshSource const & a_Mesh, TSF32 a_fBackfaceThreshold)
{
    // These planes supply the projection direction and the side axis in the mesh's space, also
    // used as normal and tangent where the mesh has none.
    bCVector const & vecFacing  = a_Volume.GetClippingPlane(0).GetNormal();
    bCVector const & vecTangent = a_Volume.GetClippingPlane(2).GetNormal();
    TSU32 const      u32Count   = a_Mesh.m_Positions.GetCount();
    bool const       bNormals   = a_Mesh.m_Normals.IsValid();
    bool const       bTangents  = a_Mesh.m_Tangents.IsValid();
    bool const       bLightmap  = a_Mesh.m_Lightmap.IsValid();
    bool const       bColors    = a_Mesh.m_Colors1.IsValid();
    eSClipPolygon    Polygon;
    // Indices left over after the last full triple are ignored, and a triangle with a corner
    // outside the position buffer is skipped whole.
    for (TSU32 t = 0; t < a_u32Count / 3; ++t)
    {
        TSU32 const * pCorner = a_pIndices + 3 * t;
        if (pCorner[0] >= u32Count || pCorner[1] >= u32Count || pCorner[2] >= u32Count)
            continue;
        for (TSI32 c = 0; c < 3; ++c)
            Polygon.m_arrPositions[c] = a_Mesh.m_Positions.Get(pCorner[c]);
        bCVector vecN = bCVector::CrossProduct(Polygon.m_arrPositions[1] - Polygon.m_arrPositions[0],
                                               Polygon.m_arrPositions[2] - Polygon.m_arrPositions[0]);
        // Tested before normalising: it drops triangles turned away cheaply, and those without
        // area, whose cross product is zero and has no direction.
        if (!(vecFacing.GetDotProduct(vecN) < 0.0f))
            continue;
        vecN.Normalize();
        // The threshold is the cosine of the largest angle allowed: 0.5 keeps triangles tilted
        // less than 60 degrees from squarely facing the projection, 0 keeps the whole facing half.
        if (!(vecFacing.GetDotProduct(vecN) < -a_fBackfaceThreshold))
            continue;
        for (TSI32 c = 0; c < 3; ++c)
        {
            TSU32 const v            = pCorner[c];
            Polygon.m_arrNormals[c]  = bNormals ? a_Mesh.m_Normals.Get(v) : vecFacing;
            Polygon.m_arrTangents[c] = bTangents ? a_Mesh.m_Tangents.Get(v) : vecTangent;
            Polygon.m_arrLightmap[c] = bLightmap ? a_Mesh.m_Lightmap.Get(v) : bCVector2(0.0f, 0.0f);
            // The top byte carries the alpha, so 0x80000000 gives 128 / 255, about 0.5. A mesh
            // without this colour set counts as opaque.
            Polygon.m_arrAlphas[c]   = bColors ? static_cast<TSF32>(a_Mesh.m_Colors1.Get(v) >> 24) / 255.0f : 1.0f;
        }
        TSI32 const iCount = ClipPolygon(a_Volume, 3, Polygon, Polygon);
        // The result is not checked: once the decal has no room, a polygon that does not fit is
        // left out and the rest stays usable.
        if (iCount > 0)
            AddPolygon(iCount, Polygon);
    }
}

TSI32 eCDecal::ClipPolygon(bCFrustum const & a_Volume, TSI32 a_iCount, eSClipPolygon const & a_In,
                           eSClipPolygon & a_Out)
{
    eSClipPolygon Scratch;
    TSI32         iCount = a_iCount;
    // Plane 0 reads the input and writes the scratch; the planes then
    // alternate so that plane 5 writes the output.
    eSClipPolygon const * pFrom = &a_In;
    if (&a_In == &a_Out)
    {
        Scratch = a_In;
        pFrom   = &Scratch;
    }
    eSClipPolygon Other;
    // A convex polygon gains at most one corner per plane, so a triangle leaves the six planes
    // with at most 3 + 6 = 9.
    for (TSI32 k = 0; k < 6; ++k)
    {
        eSClipPolygon & Target = (k % 2 == 1) ? a_Out : Other;
        iCount                 = ClipPolygonAgainstPlane(a_Volume.GetClippingPlane(k), iCount, *pFrom, Target);
        // On this early exit a_Out may hold an intermediate polygon or none, so the caller must go
        // by the count.
        if (iCount == 0)
            return 0;
        pFrom = &Target;
    }
    return iCount;
}

TSI32 eCDecal::ClipPolygonAgainstPlane(bCPlane const & a_Plane, TSI32 a_iCount, eSClipPolygon const & a_In,
                                       eSClipPolygon & a_Out)
{
    // The limit is the size of the distance array and of the polygon's arrays; a larger count is
    // refused, not cut short.
    if (a_iCount <= 0 || a_iCount > ms_iMaxPlaneClipVertices)
        return 0;
    // Distances and blends in double: a corner far outside the box puts the
    // crossing at a blend weight next to 1, where the float 1 - u keeps too
    // few digits and the new corner lands off the plane (a corner 412,234
    // away gave one 0.006 outside the box).
    TSF64 arrD[ms_iMaxPlaneClipVertices];
    bool  bAnyInside = false;
    auto  Distance   = [&](bCVector const & a_vecPoint)
    {
        bCVector const & vecNormal = a_Plane.GetNormal();
        return static_cast<TSF64>(vecNormal.GetX()) * a_vecPoint.GetX() +
               static_cast<TSF64>(vecNormal.GetY()) * a_vecPoint.GetY() +
               static_cast<TSF64>(vecNormal.GetZ()) * a_vecPoint.GetZ() + a_Plane.GetDistance();
    };
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        arrD[i]    = Distance(a_In.m_arrPositions[i]);
        // A corner exactly on the plane counts as inside, so a polygon that merely touches the
        // plane is not thrown away here.
        bAnyInside = bAnyInside || !(arrD[i] < 0.0);
    }
    if (!bAnyInside)
        return 0;
    TSI32 iOut = 0;
    auto  Mix  = [](TSF32 a_fA, TSF32 a_fB, TSF64 a_dU)
    { return static_cast<TSF32>(static_cast<TSF64>(a_fA) * (1.0 - a_dU) + static_cast<TSF64>(a_fB) * a_dU); };
    auto MixVector = [&Mix](bCVector const & a_vecA, bCVector const & a_vecB, TSF64 a_dU)
    {
        return bCVector(Mix(a_vecA.GetX(), a_vecB.GetX(), a_dU), Mix(a_vecA.GetY(), a_vecB.GetY(), a_dU),
                        Mix(a_vecA.GetZ(), a_vecB.GetZ(), a_dU));
    };
    // Writes one output corner at weight u between two input corners, mixing position, normal,
    // tangent, lightmap coordinates and alpha alike. Weight 0 copies the first corner. Corners
    // beyond the array's limit are dropped.
    auto Blend = [&](TSI32 a_iA, TSI32 a_iB, TSF64 a_dU)
    {
        if (iOut >= ms_iMaxPlaneClipVertices)
            return;
        a_Out.m_arrPositions[iOut] = MixVector(a_In.m_arrPositions[a_iA], a_In.m_arrPositions[a_iB], a_dU);
        a_Out.m_arrNormals[iOut]   = MixVector(a_In.m_arrNormals[a_iA], a_In.m_arrNormals[a_iB], a_dU);
        a_Out.m_arrTangents[iOut]  = MixVector(a_In.m_arrTangents[a_iA], a_In.m_arrTangents[a_iB], a_dU);
        bCVector2 const & vecA     = a_In.m_arrLightmap[a_iA];
        bCVector2 const & vecB     = a_In.m_arrLightmap[a_iB];
        a_Out.m_arrLightmap[iOut] = bCVector2(Mix(vecA.GetX(), vecB.GetX(), a_dU), Mix(vecA.GetY(), vecB.GetY(), a_dU));
        a_Out.m_arrAlphas[iOut]   = Mix(a_In.m_arrAlphas[a_iA], a_In.m_arrAlphas[a_iB], a_dU);
        ++iOut;
    };
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        // The edge examined runs from the previous corner to this one; for corner 0 that is the
        // last corner, which closes the outline.
        TSI32 const p        = i == 0 ? a_iCount - 1 : i - 1;
        bool const  bInside  = !(arrD[i] < 0.0);
        bool const  bPInside = !(arrD[p] < 0.0);
        // On entering, the crossing point is written before the corner itself, which keeps the
        // outline's winding.
        if (bInside && !bPInside)
        {
            TSF64 const dDen = arrD[i] - arrD[p];
            // With distances 1 inside and -3 outside the weight is 1 / 4, and 1 - 4 · 0.25 = 0
            // puts the point on the plane.
            Blend(i, p, dDen != 0.0 ? arrD[i] / dDen : 0.0);
            Blend(i, i, 0.0);
        }
        else if (bInside)
            Blend(i, i, 0.0);
        else if (bPInside)
        {
            TSF64 const dDen = arrD[p] - arrD[i];
            // Like the entering case, this blends from the inside corner to the outside one. Two
            // triangles that run along a shared edge in opposite directions thus compute the same
            // point and leave no gap.
            Blend(p, i, dDen != 0.0 ? arrD[p] / dDen : 0.0);
        }
    }
    return iOut;
}

// Adds a polygon whole or not at all: both checks come before the first index is written.
bool eCDecal::AddPolygon(TSI32 a_iCount, eSClipPolygon const & a_Polygon)
{
    if (a_iCount < 3 || a_iCount > ms_iMaxPlaneClipVertices)
        return false;
    // 16-bit indices: a decal never passes 65,535 vertices.
    if (m_arrVertices.GetCount() + a_iCount > ms_iMaxVertices)
        return false;
    // Taken before the new vertices are added, so it is the index of the polygon's first corner.
    TSU16 const u16Base = static_cast<TSU16>(m_arrVertices.GetCount());
    // A fan around the first corner, valid because the clipped polygon is convex: base 10 with 5
    // corners gives (10, 11, 12), (10, 12, 13) and (10, 13, 14).
    for (TSI32 k = 0; k + 2 < a_iCount; ++k)
    {
        m_arrIndices.Add(u16Base);
        m_arrIndices.Add(static_cast<TSU16>(u16Base + k + 1));
        m_arrIndices.Add(static_cast<TSU16>(u16Base + k + 2));
    }
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        eSDecalVertex Vertex;
        Vertex.m_vecPosition      = a_Polygon.m_arrPositions[i];
        Vertex.m_vecNormal        = a_Polygon.m_arrNormals[i];
        Vertex.m_vecTangent       = a_Polygon.m_arrTangents[i];
        Vertex.m_vecLightmapCoord = a_Polygon.m_arrLightmap[i];
        TSF32 fAlpha              = a_Polygon.m_arrAlphas[i];
        fAlpha                    = fAlpha < 0.0f ? 0.0f : (fAlpha > 1.0f ? 1.0f : fAlpha);
        // A value that is not a number passes both comparisons of the clamp, and converting it to
        // an integer would be undefined.
        if (!(fAlpha == fAlpha))
            fAlpha = 0.0f;
        // The fraction is cut off: 1.0 gives 0xFF000000 and 0.5 gives 127, thus 0x7F000000. The
        // lower three bytes stay 0.
        Vertex.m_u32Color1   = static_cast<TSU32>(fAlpha * 255.0f) << 24;
        // Colour set 0 and the texture coordinates are only given a defined start value; the box
        // and projector forms fill them in after clipping.
        Vertex.m_u32Color0   = 0;
        Vertex.m_vecTexCoord = bCVector2(0.0f, 0.0f);
        m_arrVertices.Add(Vertex);
    }
    return true;
}
