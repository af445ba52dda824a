/*
 * Builds and edits the quads of a billboard set and tests them against a ray. A quad is stored as
 * a centre plus four offsets in the camera plane, so no camera is needed until IntersectsRay turns
 * the offsets into world corners with BillboardAxes and BillboardCorners. SetBillboardCount has to
 * come before SetBillboard or SetPosition, since both ignore an index past the count. The hook
 * functions wrap the same methods as plain functions, and their table is handed to
 * eCIteratorPrimitiveBillboard during static initialisation, so the editor primitive works on
 * billboards through pointers.
 */
#include "engine/components/environment/ts_billboard.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"

namespace
{
    // Values compared with the ray description's m_HitMode. A mode equal to neither of the two
    // makes IntersectsRay append the distance of each quad it hits.
    constexpr TSU32 g_u32BillboardFirstHit   = 1;
    constexpr TSU32 g_u32BillboardNearestHit = 2;

    // The camera plane's right and up axes in the world: those of the
    // camera-to-world matrix (the inverse of the view), else the world's own.
    void BillboardAxes(eCCameraBase const * a_pCamera, bCVector & a_vecRight, bCVector & a_vecUp)
    {
        // The world axes are written first, so the early return for a null camera still leaves
        // both outputs usable.
        a_vecRight = bCVector(1.0f, 0.0f, 0.0f);
        a_vecUp    = bCVector(0.0f, 1.0f, 0.0f);
        if (!a_pCamera)
            return;
        bCMatrix const matCameraToWorld = a_pCamera->GetViewMatrix().GetInverted();
        a_vecRight                      = matCameraToWorld.GetXAxis();
        a_vecUp                         = matCameraToWorld.GetYAxis();
    }

    void BillboardCorners(eCBillboard::eSBillboardMesh const & a_Mesh, bCVector const & a_vecRight,
                          bCVector const & a_vecUp, bCVector (&a_arrCorners)[4])
    {
        for (TSI32 c = 0; c < 4; ++c)
        {
            eCBillboard::eSBillboardVertex const & Vertex = a_Mesh.m_arrVertices[c];
            // With centre (5, 0, 0), right (1, 0, 0), up (0, 1, 0) and offset (-2, -3) the corner
            // is (3, -3, 0).
            a_arrCorners[c] =
                Vertex.m_vecCentre + a_vecRight * Vertex.m_vecOffset.GetX() + a_vecUp * Vertex.m_vecOffset.GetY();
        }
    }

    // The editor primitive's operations on billboards.
    eCBillboard * BillboardHookCreate()
    {
        return new eCBillboard;
    }

    void BillboardHookDelete(eCBillboard * a_pBillboard)
    {
        delete a_pBillboard;
    }

    // The width and height reach SetBillboard as distances from the centre to the edges, so a
    // width of 10 gives a quad 20 across.
    void BillboardHookReset(eCBillboard & a_Billboard, TSF32 a_fWidth, TSF32 a_fHeight)
    {
        a_Billboard.SetBillboardCount(1);
        a_Billboard.SetBillboard(0, bCVector(0.0f), bCVector2(a_fWidth, a_fHeight), 0.0f);
    }

    void BillboardHookAssign(eCBillboard & a_Target, eCBillboard const & a_Source)
    {
        a_Target = a_Source;
    }

    void BillboardHookSetPosition(eCBillboard & a_Billboard, bCVector const & a_vecPosition)
    {
        a_Billboard.SetPosition(a_vecPosition, 0);
    }

    bool BillboardHookHasTexture(eCBillboard const & a_Billboard)
    {
        return a_Billboard.GetTexture() != nullptr;
    }

    // Both setters are needed: passing null to one leaves the other pointer as it was.
    void BillboardHookClearTexture(eCBillboard & a_Billboard)
    {
        a_Billboard.SetTexture(nullptr);
        a_Billboard.SetMaterial(nullptr);
    }

    void BillboardHookLoad(eCBillboard & a_Billboard, bCString const & a_strName)
    {
        a_Billboard.SetMaterialOrTexture(a_strName);
    }

    // Passing true for the alpha pass makes the admin draw at once instead of queueing the set for
    // RenderBillboards, so the result tells whether this draw worked. The draw sits between
    // BeginMaterial and EndMaterial when a material admin exists.
    bool BillboardHookRender(eCBillboard & a_Billboard, eEShaderMaterialBlendMode a_enuBlendMode)
    {
        eCBillboardAdmin * const pAdmin = eCBillboardAdmin::GetInstance();
        if (!pAdmin)
            return false;
        eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
        if (pMaterials)
            pMaterials->BeginMaterial();
        bool const bDrawn = pAdmin->RenderBillboard(&a_Billboard, nullptr, a_enuBlendMode, 0, true, 1.0f);
        if (pMaterials)
            pMaterials->EndMaterial();
        return bDrawn;
    }

    bool BillboardHookIntersectsRay(eCBillboard const & a_Billboard, eSRayIntersectionDesc & a_Desc,
                                    eCCollisionDesc ** a_ppCollision)
    {
        return a_Billboard.IntersectsRay(a_Desc, a_ppCollision);
    }

    eSBillboardPrimitiveHooks const g_BillboardPrimitiveHooks = {
        &BillboardHookCreate,      &BillboardHookDelete,       &BillboardHookReset,        &BillboardHookAssign,
        &BillboardHookSetPosition, &BillboardHookHasTexture,   &BillboardHookClearTexture, &BillboardHookLoad,
        &BillboardHookRender,      &BillboardHookIntersectsRay};

    // The comma expression exists for its side effect: the hooks are installed while this variable
    // is initialised, and the variable itself just holds true. The table stands above it and has
    // static storage, so it is filled by then and its address stays valid.
    [[maybe_unused]] bool const g_bBillboardHooksInstalled =
        (eCIteratorPrimitiveBillboard::SetBillboardHooks(&g_BillboardPrimitiveHooks), true);
} // namespace

// ---------------------------------------------------------------------------
// eCBillboard
// ---------------------------------------------------------------------------

eCBillboard::eCBillboard() = default;

eCBillboard::eCBillboard(bCString const & a_strResource, bCVector const & a_vecCentre, bCVector2 const & a_vecSize,
                         TSF32 a_fAngle)
{
    // The count comes first because SetBillboard would ignore index 0 in an empty set.
    SetBillboardCount(1);
    SetBillboard(0, a_vecCentre, a_vecSize, a_fAngle);
    SetMaterialOrTexture(a_strResource);
}

eCBillboard::~eCBillboard() = default;

// Null empties the material and leaves the texture alone; a non-null material drops the texture,
// so the setters keep at most one of the two pointers set.
void eCBillboard::SetMaterial(eCMaterialResource2 * a_pMaterial)
{
    m_pMaterial = a_pMaterial;
    if (a_pMaterial)
        m_pTexture = nullptr;
}

void eCBillboard::SetTexture(eCImageResource2 * a_pTexture)
{
    m_pTexture = a_pTexture;
    if (a_pTexture)
        m_pMaterial = nullptr;
}

void eCBillboard::SetMaterialOrTexture(eCResource2 * a_pResource)
{
    if (!a_pResource)
        return;
    if (eCMaterialResource2 * const pMaterial = a_pResource->QueryMaterial())
        SetMaterial(pMaterial);
    else
        SetTexture(a_pResource->QueryImage());
}

void eCBillboard::SetMaterialOrTexture(bCString const & a_strName)
{
    SetMaterialOrTexture(eCResource2::GetResource(a_strName));
}

// Null when the set has neither a material nor a texture.
eCResource2 * eCBillboard::GetMaterialOrTexture() const
{
    if (m_pMaterial)
        return m_pMaterial;
    return m_pTexture;
}

void eCBillboard::SetBillboardCount(TSI32 a_iCount)
{
    if (a_iCount < 0)
        a_iCount = 0;
    TSI32 const iOld = m_arrMeshes.GetCount();
    m_arrMeshes.SetCount(a_iCount);
    // Quads past the old count are reset by hand, so growing again after a shrink brings back no
    // old data: going from 3 quads to 1 and back to 3 zeroes quads 1 and 2.
    for (TSI32 i = iOld; i < a_iCount; ++i)
        m_arrMeshes[i] = eSBillboardMesh{};
}

void eCBillboard::SetBillboard(TSI32 a_i, bCVector const & a_vecCentre, bCVector4 const & a_vecRect,
                               bCVector2 const & a_vecTexStart, bCVector2 const & a_vecTexSize, TSF32 a_fAngle)
{
    if (a_i < 0 || a_i >= m_arrMeshes.GetCount())
        return;
    TSF32 const     fX0 = a_vecRect.GetX(), fY0 = a_vecRect.GetY(), fX1 = a_vecRect.GetZ(), fY1 = a_vecRect.GetW();
    TSF32 const     fAX = a_vecTexStart.GetX(), fAY = a_vecTexStart.GetY();
    TSF32 const     fBX = a_vecTexSize.GetX(), fBY = a_vecTexSize.GetY();
    // The corners run round the rect: (x0, y0), (x1, y0), (x1, y1), (x0, y1). IntersectsRay splits
    // the quad along corners 1 and 3 and relies on this order.
    bCVector2 const arrOffsets[4]   = {bCVector2(fX0, fY0), bCVector2(fX1, fY0), bCVector2(fX1, fY1),
                                       bCVector2(fX0, fY1)};
    // Texture coordinates fall as the offsets rise. With start (0.25, 0.5) and size (0.25, 0.5),
    // corner 0 gets (0.5, 1.0) and corner 2 gets (0.25, 0.5).
    bCVector2 const arrTexCoords[4] = {bCVector2(fAX + fBX, fAY + fBY), bCVector2(fAX, fAY + fBY), bCVector2(fAX, fAY),
                                       bCVector2(fAX + fBX, fAY)};
    eSBillboardMesh & Mesh          = m_arrMeshes[a_i];
    for (TSI32 c = 0; c < 4; ++c)
    {
        eSBillboardVertex & Vertex = Mesh.m_arrVertices[c];
        Vertex.m_vecCentre         = a_vecCentre;
        Vertex.m_vecNormal         = bCVector(0.0f, 0.0f, 1.0f);
        Vertex.m_vecTangent        = bCVector(1.0f, 0.0f, 0.0f);
        Vertex.m_vecTexCoord       = arrTexCoords[c];
        Vertex.m_vecOffset         = arrOffsets[c];
        // Just the offset is turned; centre and texture coordinates stay, so the quad turns in the
        // camera plane about its centre point and the image turns with it.
        if (a_fAngle != 0.0f)
        {
            TSF32 const fSin = g_sinf(a_fAngle), fCos = g_cosf(a_fAngle);
            TSF32 const fX = arrOffsets[c].GetX(), fY = arrOffsets[c].GetY();
            Vertex.m_vecOffset = bCVector2(fX * fSin - fY * fCos, fX * fCos + fY * fSin);
        }
    }
}

void eCBillboard::SetBillboard(TSI32 a_i, bCVector const & a_vecCentre, bCVector2 const & a_vecSize, TSF32 a_fAngle)
{
    SetBillboard(a_i, a_vecCentre, bCVector4(-a_vecSize.GetX(), -a_vecSize.GetY(), a_vecSize.GetX(), a_vecSize.GetY()),
                 bCVector2(0.0f, 0.0f), bCVector2(1.0f, 1.0f), a_fAngle);
}

// The centre is repeated in the four vertices, so all of them have to change together; offsets and
// texture coordinates are kept.
void eCBillboard::SetPosition(bCVector const & a_vecCentre, TSI32 a_i)
{
    if (a_i < 0 || a_i >= m_arrMeshes.GetCount())
        return;
    for (eSBillboardVertex & Vertex : m_arrMeshes[a_i].m_arrVertices)
        Vertex.m_vecCentre = a_vecCentre;
}

// Vertex 0 speaks for the quad because the setters write one centre to all four vertices. An index
// outside the quads gives the zero vector.
bCVector eCBillboard::GetPosition(TSI32 a_i) const
{
    if (a_i < 0 || a_i >= m_arrMeshes.GetCount())
        return bCVector(0.0f);
    return m_arrMeshes[a_i].m_arrVertices[0].m_vecCentre;
}

TSBool eCBillboard::IntersectsRay(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision) const
{
    if (!a_Desc.m_pCamera)
        return TSFalse;
    bCVector vecRight, vecUp;
    BillboardAxes(a_Desc.m_pCamera, vecRight, vecUp);
    // The cast is unchecked, so a description passed in must already be an
    // eCPrimitiveCollisionDesc.
    eCPrimitiveCollisionDesc * pCollision =
        a_ppCollision && *a_ppCollision ? static_cast<eCPrimitiveCollisionDesc *>(*a_ppCollision) : nullptr;
    TSBool bHit = TSFalse;
    for (TSI32 i = 0; i < m_arrMeshes.GetCount(); ++i)
    {
        bCVector arrCorners[4];
        BillboardCorners(m_arrMeshes[i], vecRight, vecUp, arrCorners);
        TSI32 const arrTriangles[2][3] = {{0, 1, 3}, {1, 2, 3}};
        for (auto const & arrTriangle : arrTriangles)
        {
            TSF32 fDistance = 0.0f;
            if (!a_Desc.m_WorldRay.Intersects(arrCorners[arrTriangle[0]], arrCorners[arrTriangle[1]],
                                              arrCorners[arrTriangle[2]], static_cast<bCTriangle::bESides>(3),
                                              fDistance))
                continue;
            // Nearest mode narrows the limit as it goes: with a maximum of 100 and quads at 12, 7
            // and 9, the first two are accepted and the third is skipped because 9 is above 7.
            if (a_Desc.m_HitMode == g_u32BillboardNearestHit && fDistance > a_Desc.m_fMaxDistance)
                continue;
            if (!pCollision)
            {
                pCollision = new eCPrimitiveCollisionDesc;
                pCollision->Create();
            }
            bTValArray<TSF32> & arrDistances = pCollision->GetIntersectionDistances();
            if (a_Desc.m_HitMode == g_u32BillboardNearestHit)
            {
                a_Desc.m_fMaxDistance = fDistance;
                // One slot is kept and overwritten, so the array ends with the nearest distance
                // alone.
                arrDistances.SetCount(1);
                arrDistances[0] = fDistance;
            }
            else
                arrDistances.Add(fDistance);
            bHit = TSTrue;
            // One quad is one intersection: a ray along the diagonal the two
            // triangles share does not count it twice.
            break;
        }
        if (bHit && a_Desc.m_HitMode == g_u32BillboardFirstHit)
            break;
    }
    // The material is null for a set that has just a texture. A hit implies that pCollision
    // exists, as it is made before bHit is set.
    if (bHit)
        pCollision->SetIntersectionMaterial(m_pMaterial);
    // A description made here goes to the caller along with its reference; when the caller gave no
    // place for it, the reference is released. Without a hit the caller's pointer keeps its value.
    if (a_ppCollision)
        *a_ppCollision = pCollision;
    else if (pCollision)
        pCollision->ReleaseReference();
    return bHit;
}
