/*
 * Keeps a placed light's bounding sphere registered in the illumination admin's tree and answers
 * range and portal questions from that sphere. Attaching, moving or changing a light leads to
 * OnBoundingSphereChanged, which asks the virtual GetBoundingSphere for the sphere and then adds,
 * moves or removes the entry. The stored id ties the light to its entry, and both Destroy and the
 * destructor use it to take the light out. Derived lights also use the helpers here to read,
 * write, draw and pick at a world position they compute themselves.
 */
#include "engine/components/illumination/ts_staticlight_ps.h"

#include <cmath>
#include <limits>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_portalcell_ps.h"
#include "engine/core/ts_runtimestate.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCStaticLight_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16StaticLightVersion = 1;
    bCVector const  g_vecStaticLightOrigin(0.0f, 0.0f, 0.0f);
} // namespace

eCStaticLight_PS::eCStaticLight_PS() = default;

eCStaticLight_PS::~eCStaticLight_PS()
{
    // A light freed without Destroy still leaves the tree.
    if (m_u32SphereTreeID != ms_u32NotInTree)
        if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
            pAdmin->GetStaticLightTree().Remove(static_cast<TSI32>(m_u32SphereTreeID));
}

TSU16 eCStaticLight_PS::GetVersion() const
{
    return g_u16StaticLightVersion;
}

TSBool eCStaticLight_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCStaticLight_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16StaticLightVersion);
    return TSTrue;
}

bCVector eCStaticLight_PS::UnknownPosition()
{
    // Infinity serves as the mark because the origin is a place a light can really have.
    // IsFinitePosition is the matching test and rejects NaN as well.
    TSF32 const fInfinity = std::numeric_limits<TSF32>::infinity();
    return bCVector(fInfinity, fInfinity, fInfinity);
}

TSBool eCStaticLight_PS::IsFinitePosition(bCVector const & a_vecPosition)
{
    return std::isfinite(a_vecPosition.GetX()) && std::isfinite(a_vecPosition.GetY()) &&
           std::isfinite(a_vecPosition.GetZ());
}

void eCStaticLight_PS::ReadStoredPosition(bCIStream & a_Stream, bCVector & a_vecPosition)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (u16Version <= 1)
        return;
    // The floats go to a local first, so a stream that ends after one or two of them cannot leave
    // a half-read position.
    bCVector vecStored(0.0f);
    for (TSI32 i = 0; i < 3; ++i)
        a_Stream.Read(vecStored[i]);
    if (!a_Stream.IsFailed() && IsFinitePosition(vecStored))
    {
        a_vecPosition = vecStored;
        // Naming the class bypasses derived overrides: the static ambient light's would compute
        // the position from the entity's matrix and overwrite the value just read.
        eCStaticLight_PS::OnBoundingSphereChanged();
    }
}

void eCStaticLight_PS::WriteStoredPosition(bCOStream & a_Stream, TSU16 a_u16Version, bCVector const & a_vecPosition)
{
    a_Stream.Write(a_u16Version);
    for (TSI32 i = 0; i < 3; ++i)
        a_Stream.Write(a_vecPosition[i]);
}

void eCStaticLight_PS::RenderEditorIcon(eCIteratorPrimitiveBillboard & a_Billboard, bCVector const & a_vecPosition)
{
    eCRuntimeState * const      pState = eCRuntimeState::GetInstance();
    eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
    if (!pState || pState->IsGameRunning() || !pAdmin || !pAdmin->IsRenderStaticLightsEnabled() ||
        !IsFinitePosition(a_vecPosition))
        return;
    bCMatrix matIcon;
    matIcon.SetToTranslation(a_vecPosition);
    a_Billboard.Render(&matIcon, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
}

TSBool eCStaticLight_PS::IntersectEditorIcon(eCIteratorPrimitiveBillboard & a_Billboard, bCVector const & a_vecPosition,
                                             eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision)
{
    if (!eCRuntimeState::sIsEditorRunning() || !IsFinitePosition(a_vecPosition))
    {
        if (a_ppCollision)
            *a_ppCollision = nullptr;
        return TSFalse;
    }
    bCMatrix matIcon;
    matIcon.SetToTranslation(a_vecPosition);
    eCPrimitiveCollisionDesc * pCollision = nullptr;
    TSBool const               bHit       = a_Billboard.IntersectsRay(a_Desc, matIcon, &pCollision);
    // A collision description handed back by the billboard carries a reference. It passes to the
    // caller, or is released here when the caller gave no place for it.
    if (a_ppCollision)
        *a_ppCollision = pCollision;
    else if (pCollision)
        pCollision->ReleaseReference();
    return bHit;
}

bEResult eCStaticLight_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCStaticLight_PS::Destroy()
{
    // The entry has to go while the id is still known. Clearing the id afterwards keeps the
    // destructor from removing the same number again.
    if (m_u32SphereTreeID != ms_u32NotInTree)
        if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
            pAdmin->GetStaticLightTree().Remove(static_cast<TSI32>(m_u32SphereTreeID));
    m_u32SphereTreeID = ms_u32NotInTree;
    eCEntityPropertySet::Destroy();
}

void eCStaticLight_PS::Invalidate()
{
    // The entry itself is not removed, so this fits only a light whose entry is already gone: with
    // the id lost, neither Destroy nor the destructor would take it out.
    m_u32SphereTreeID = ms_u32NotInTree;
}

void eCStaticLight_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    OnBoundingSphereChanged();
}

TSBool eCStaticLight_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded &&
        a_Event.GetParameter<eCEntityPropertySet const>() == this)
        OnBoundingSphereChanged();
    return TSTrue;
}

void eCStaticLight_PS::OnBoundingSphereChanged()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    bCSphere Sphere;
    GetBoundingSphere(Sphere);
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
    {
        eTSphereTree<eCStaticLight_PS *> & Tree = pAdmin->GetStaticLightTree();
        if (m_u32SphereTreeID == ms_u32NotInTree)
        {
            // A negative number means the tree refused the sphere; the id then stays unset and the
            // next change tries to add it again.
            TSI32 const iNode = Tree.Add(Sphere, this);
            if (iNode >= 0)
                m_u32SphereTreeID = static_cast<TSU32>(iNode);
        }
        else if (!Tree.Update(static_cast<TSI32>(m_u32SphereTreeID), Sphere) && !eCSphereTreeBase::IsPlaceable(Sphere))
        {
            // A sphere the tree does not take: out until it has one again.
            Tree.Remove(static_cast<TSI32>(m_u32SphereTreeID));
            m_u32SphereTreeID = ms_u32NotInTree;
        }
    }
    pEntity->UpdateBoundary();
}

void eCStaticLight_PS::GetBoundingSphere(bCSphere &) const {}

TSBool eCStaticLight_PS::IsBoxInRange(bCBox const & a_Box) const
{
    // The base GetBoundingSphere writes nothing, so the radius 0 set here makes a light without a
    // sphere of its own reach nothing.
    bCSphere Sphere(g_vecStaticLightOrigin, 0.0f);
    GetBoundingSphere(Sphere);
    // A range that is not a positive number reaches nothing.
    return Sphere.GetRadius() > 0.0f && std::isfinite(Sphere.GetRadius()) && Sphere.Intersects(a_Box);
}

TSBool eCStaticLight_PS::IsObjectInRange(eCEntity * a_pEntity) const
{
    eCGeometryEntity * const pEntity = a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
    return pEntity && IsBoxInRange(pEntity->GetWorldNodeBoundary());
}

bCVector const & eCStaticLight_PS::GetPosition() const
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    return pEntity ? pEntity->GetWorldPosition() : g_vecStaticLightOrigin;
}

TSBool eCStaticLight_PS::SetupPortalFrustum(bCFrustum & a_Frustum, eCPortal const & a_Portal, TSBool a_bFlip)
{
    if (!IsBoxInRange(a_Portal.GetPortalBox()))
        return TSFalse;
    TSF32 const                       fSign = a_bFlip ? -1.0f : 1.0f;
    eCPortalBSP::eSPortalRect const & Rect  = a_Portal.GetPortalRect();
    bCSphere                          Sphere(g_vecStaticLightOrigin, 0.0f);
    GetBoundingSphere(Sphere);
    bCVector const & vecCentre = Sphere.GetPosition();
    bCVector const   vecToP0   = Rect.m_arrCorners[0] - vecCentre;
    // With normal (0, 0, 1), a light at (0, 0, 5) and a corner at (1, 1, 0) the product is -5:
    // unflipped it passes, flipped it becomes 5 and the portal is refused. No plane may be set
    // before this test, since false promises an unchanged frustum.
    if (vecToP0.GetDotProduct(Rect.m_vecNormal) * fSign > 0.0f)
        return TSFalse;
    a_Frustum.SetClippingPlane(0, bCPlane(Rect.m_vecNormal * -fSign, Rect.m_arrCorners[0]));
    bCVector vecUnit = vecToP0;
    vecUnit.Normalize();
    // The range plane touches the sphere in the direction of the first corner and faces back to
    // the light, so the whole sphere lies on its inner side.
    a_Frustum.SetClippingPlane(1, bCPlane(vecUnit * -1.0f, vecCentre + vecUnit * Sphere.GetRadius()));
    for (TSI32 k = 0; k < 4; ++k)
    {
        bCVector const & vecCorner = Rect.m_arrCorners[k];
        // Index (k + 3) % 4 is the corner before k, so k = 0 pairs with corner 3. The plane built
        // from this edge also holds the light's centre. Seen from the portal's other side the
        // corners run the opposite way round, which fSign makes up for.
        bCVector const   vecEdge   = vecCorner - Rect.m_arrCorners[(k + 3) % 4];
        a_Frustum.SetClippingPlane(2 + k,
                                   bCPlane(bCVector::CrossProduct(vecCorner - vecCentre, vecEdge) * fSign, vecCorner));
    }
    return TSTrue;
}
