/*
 * Projects an entity's image or material onto the meshes around it and keeps the resulting decals
 * until they expire, decay or are cached out. CreateDecals turns the properties and the entity's
 * world matrix into a frame and lets the decal admin fill m_arrDecals. Caching in, a property
 * change and a move all lead there. While the entity is in processing range, the CProcessor member
 * forwards frame ticks to OnProcess, which retries empty builds, advances m_fAge and passes the
 * fading alpha on. The decals in m_arrDecals belong to this set and are deleted through
 * DestroyDecals, whose flag decides whether the age starts again.
 */
#include "engine/components/particles/ts_decal_ps.h"

#include <algorithm>
#include <limits>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"

// Shared by all instances: while it is false, CProcessor::OnProcess forwards nothing, although the
// processors stay registered.
TSBool eCDecal_PS::ms_bClassProcessing = TSTrue;

// Fixes the arguments that are the same for all registrations below, so that a line there differs
// only in member, converter, name and category.
#define TS_DECAL_PROPERTY(MEMBER, CONVERTER, NAME, CATEGORY)                                                           \
    TS_PROPERTY_MEMBER_CONV(eCDecal_PS, MEMBER, CONVERTER, NAME, CATEGORY, "", bEPropertyType_Default, 0)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCDecal_PS, eCEntityPropertySet)
{
    typedef bTPropertyTypeConverterVector3<bCPropertyTypeConverterUnit> eCDecalLengthText;
    TS_DECAL_PROPERTY(m_strImageOrMaterial, bCPropertyTypeConverterImageOrMaterialResource, "ImageOrMaterial", "Decal");
    TS_DECAL_PROPERTY(m_fLifeTime, bCPropertyTypeConverterTimeInSec, "LifeTime", "Decal");
    TS_DECAL_PROPERTY(m_vecSize, eCDecalLengthText, "Size", "Extent");
    TS_DECAL_PROPERTY(m_vecOffset, eCDecalLengthText, "Offset", "Position");
    TS_DECAL_PROPERTY(m_bUseEntityDirection, bTPropertyTypeConverter<TSBool>, "UseEntityDirection", "Direction");
    TS_DECAL_PROPERTY(m_eaDirectionOffset, bTPropertyTypeConverter<bCEulerAngles>, "DirectionOffset", "Direction");
    TS_DECAL_PROPERTY(m_fFadeInTime, bCPropertyTypeConverterTimeInSec, "FadeInTime", "Fading");
    TS_DECAL_PROPERTY(m_fFadeOutTime, bCPropertyTypeConverterTimeInSec, "FadeOutTime", "Fading");
    TS_DECAL_PROPERTY(m_bCreateOnDynamicEntities, bTPropertyTypeConverter<TSBool>, "CreateOnDynamicEntities", "Decal");
    TS_DECAL_PROPERTY(m_iTileCountX, bTPropertyTypeConverter<TSI32>, "TileCountX", "Decal");
    TS_DECAL_PROPERTY(m_iTileCountY, bTPropertyTypeConverter<TSI32>, "TileCountY", "Decal");
    TS_DECAL_PROPERTY(m_iTileIndex, bTPropertyTypeConverter<TSI32>, "TileIndex", "Decal");
    TS_DECAL_PROPERTY(m_bRandomTile, bTPropertyTypeConverter<TSBool>, "RandomTile", "Decal");
    TS_DECAL_PROPERTY(m_fBackfaceThreshold, bTPropertyTypeConverter<TSF32>, "BackfaceThreshold", "Decal");
}

#undef TS_DECAL_PROPERTY

TS_PROPERTYSET_SETTER(eCDecal_PS, bCImageOrMaterialResourceString, ImageOrMaterial, m_strImageOrMaterial)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSF32, LifeTime, m_fLifeTime)
TS_PROPERTYSET_SETTER(eCDecal_PS, bCVector, Size, m_vecSize)
TS_PROPERTYSET_SETTER(eCDecal_PS, bCVector, Offset, m_vecOffset)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSBool, UseEntityDirection, m_bUseEntityDirection)
TS_PROPERTYSET_SETTER(eCDecal_PS, bCEulerAngles, DirectionOffset, m_eaDirectionOffset)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSF32, FadeInTime, m_fFadeInTime)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSF32, FadeOutTime, m_fFadeOutTime)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSBool, CreateOnDynamicEntities, m_bCreateOnDynamicEntities)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSI32, TileCountX, m_iTileCountX)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSI32, TileCountY, m_iTileCountY)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSI32, TileIndex, m_iTileIndex)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSBool, RandomTile, m_bRandomTile)
TS_PROPERTYSET_SETTER(eCDecal_PS, TSF32, BackfaceThreshold, m_fBackfaceThreshold)

// --- the processible -----------------------------------------------------------------------------

eCDecal_PS::CProcessor::~CProcessor()
{
    Detach();
}

// Both tests are needed: the class switch can be turned off while processors are registered, and
// m_pOwner is null after Detach.
void eCDecal_PS::CProcessor::OnProcess()
{
    if (ms_bClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

void eCDecal_PS::CProcessor::Attach(eCDecal_PS * a_pOwner)
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Leaves the old registration first, so attaching twice does not register this object twice. A
    // null owner ends up unregistered.
    if (IsRegistered())
        Processor.Unregister(this);
    m_pOwner = a_pOwner;
    if (a_pOwner)
        Processor.Register(this);
}

void eCDecal_PS::CProcessor::Detach()
{
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = nullptr;
}

// --- life ----------------------------------------------------------------------------------------

eCDecal_PS::eCDecal_PS() = default;

eCDecal_PS::eCDecal_PS(eCDecal_PS const & a_Source) : eCDecal_PS()
{
    *this = a_Source;
}

// Age, current alpha and pending retries stay those of the target as well. Nothing is rebuilt
// here, so decals that already exist keep their look until the next CreateDecals.
eCDecal_PS & eCDecal_PS::operator=(eCDecal_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The properties only; the decals are the target entity's own.
    m_strImageOrMaterial       = a_Source.m_strImageOrMaterial;
    m_fLifeTime                = a_Source.m_fLifeTime;
    m_vecSize                  = a_Source.m_vecSize;
    m_vecOffset                = a_Source.m_vecOffset;
    m_bUseEntityDirection      = a_Source.m_bUseEntityDirection;
    m_eaDirectionOffset        = a_Source.m_eaDirectionOffset;
    m_fFadeInTime              = a_Source.m_fFadeInTime;
    m_fFadeOutTime             = a_Source.m_fFadeOutTime;
    m_bCreateOnDynamicEntities = a_Source.m_bCreateOnDynamicEntities;
    m_iTileCountX              = a_Source.m_iTileCountX;
    m_iTileCountY              = a_Source.m_iTileCountY;
    m_iTileIndex               = a_Source.m_iTileIndex;
    m_bRandomTile              = a_Source.m_bRandomTile;
    m_fBackfaceThreshold       = a_Source.m_fBackfaceThreshold;
    return *this;
}

eCDecal_PS::~eCDecal_PS()
{
    DestroyDecals(true);
    m_arrDecals.RemoveAll();
    // Unregisters while the object is still whole, so that no tick can reach a half-destroyed
    // owner.
    m_Processor.Detach();
}

TSU16 eCDecal_PS::GetVersion() const
{
    return ms_u16Version;
}

TSBool eCDecal_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    return TSTrue;
}

TSBool eCDecal_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The number is read only to move the stream past what OnWrite put there; no decision depends
    // on it. Both sides must keep the same width, or whatever is read next is misplaced.
    a_Stream.Read(u16Version);
    return TSTrue;
}

bEResult eCDecal_PS::Create()
{
    // Only a set that is not yet valid goes through the base creation, so a repeated call changes
    // nothing.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCDecal_PS::Destroy()
{
    DestroyDecals(true);
    eCEntityPropertySet::Destroy();
    Invalidate();
}

// Resets the running state only; properties and decals are not touched. An alpha of 1 is also what
// a new eCDecal starts with, which matters because OnProcess calls SetAlpha only when the computed
// alpha differs from m_fCurrentAlpha.
void eCDecal_PS::Invalidate()
{
    m_fAge          = 0.0f;
    m_fCurrentAlpha = 1.0f;
}

bEResult eCDecal_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    // The defaults are set only after the base has succeeded; otherwise the members stay as they
    // were and the base's result is returned.
    if (enuResult == bEResult_Ok)
    {
        m_strImageOrMaterial.Clear();
        // Zero means no expiry: OnProcess and GetAlphaAt act on a life time only above 0, and
        // auto-kill is off.
        m_fLifeTime                = 0.0f;
        m_vecSize                  = bCVector(10.0f, 10.0f, 10.0f);
        m_vecOffset                = bCVector(0.0f, 0.0f, 0.0f);
        m_bUseEntityDirection      = TSTrue;
        m_eaDirectionOffset        = bCEulerAngles(0.0f, 0.0f, 0.0f);
        m_fFadeInTime              = 0.0f;
        m_fFadeOutTime             = 0.0f;
        m_bCreateOnDynamicEntities = TSFalse;
        m_iTileCountX              = 1;
        m_iTileCountY              = 1;
        m_iTileIndex               = 0;
        m_bRandomTile              = TSFalse;
        // Compared with the cosine between face normal and facing direction: a triangle is kept
        // when that is below -0.25, so its normal may lean up to about 75.5 degrees away from
        // pointing straight against the projection.
        m_fBackfaceThreshold       = 0.25f;
    }
    return enuResult;
}

TSBool eCDecal_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessing;
}

void eCDecal_PS::EnableClassProcessing(TSBool a_bEnable)
{
    ms_bClassProcessing = a_bEnable;
}

void eCDecal_PS::EnterProcessingRange()
{
    m_Processor.Attach(this);
    eCEntityPropertySet::EnterProcessingRange();
}

void eCDecal_PS::ExitProcessingRange()
{
    // Stops the ticks but leaves m_arrDecals and m_fAge alone, so ageing goes on from the same
    // point when the range is entered again.
    m_Processor.Detach();
    eCEntityPropertySet::ExitProcessingRange();
}

namespace
{
    bool DecalEntityCachedIn(eCEntity const * a_pEntity)
    {
        // A missing entity counts as not cached in, so callers can pass GetEntity() unchecked.
        return a_pEntity && (a_pEntity->GetEntityFlags().m_u32Bits & eSEntityFlags::ms_u32CachedIn) != 0;
    }

    // The tiles of the image, counts of at least 1 each: the product in 64
    // bits, held at the 32-bit limit, since both counts come from documents.
    TSI32 DecalTiles(TSI32 a_iCountX, TSI32 a_iCountY)
    {
        // Two 32-bit counts cannot overflow the 64-bit product. For example, 100,000 by 100,000
        // gives 10,000,000,000, which is returned as 2,147,483,647.
        TSI64 const iTiles = static_cast<TSI64>(a_iCountX) * static_cast<TSI64>(a_iCountY);
        return static_cast<TSI32>(std::min<TSI64>(iTiles, std::numeric_limits<TSI32>::max()));
    }
} // namespace

TSBool eCDecal_PS::IsAutoKillEnabled() const
{
    eCEntity const * pEntity = GetEntity();
    // Only temporary entities are killed, and only when a life time is set; a permanent entity
    // merely loses its decals.
    return m_fLifeTime != 0.0f && pEntity && (pEntity->GetEntityFlags().m_u32Bits & eSEntityFlags::ms_u32Temporary);
}

// Both callers make this their last step, after the decals are gone.
void eCDecal_PS::DoAutoKill()
{
    if (IsAutoKillEnabled())
        if (eCEntity * pEntity = GetEntity())
            pEntity->Kill();
}

TSBool eCDecal_PS::OnNotifyPropertyValueChangedExitEx(char const *, TSBool)
{
    // Which property changed is not looked at: each change rebuilds the decals. An entity that is
    // not cached in needs nothing now, since OnCacheIn builds from the values of that moment.
    if (DecalEntityCachedIn(GetEntity()))
        CreateDecals();
    return TSTrue;
}

// Decals on static owners are stored in world space and do not follow this entity, so a move means
// projecting again. The matrices passed in are unused because CreateDecals asks the entity for its
// world matrix.
void eCDecal_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    if (DecalEntityCachedIn(GetEntity()))
        CreateDecals();
}

void eCDecal_PS::OnCacheIn()
{
    CreateDecals();
}

void eCDecal_PS::OnCacheOut()
{
    // The reset clears the age too, so an entity cached in again starts a full life time and
    // fade-in.
    DestroyDecals(true);
    DoAutoKill();
}

void eCDecal_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The box is centred on the offset, in the same space as m_vecOffset. With the default size of
    // 10 and no offset it runs from -5 to 5 on each axis.
    bCVector const vecHalf = m_vecSize * 0.5f;
    a_Box                  = bCBox(m_vecOffset - vecHalf, m_vecOffset + vecHalf);
}

void eCDecal_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                 bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_strImageOrMaterial.IsEmpty())
        a_arrResources.Add(m_strImageOrMaterial);
}

// --- building ------------------------------------------------------------------------------------

eCDecal_PS::eSDecalFrame eCDecal_PS::GetDecalFrame(bCMatrix const & a_matEntity, TSI32 a_iTile) const
{
    bCMatrix matFrame;
    if (m_bUseEntityDirection)
        matFrame = a_matEntity;
    else
    {
        // Without the entity's direction only its position is taken over; its rotation and scale
        // are both dropped.
        matFrame.SetIdentity();
        matFrame.AccessTranslation() = a_matEntity.GetTranslation();
    }
    bCMatrix matLocal(m_eaDirectionOffset, m_vecOffset);
    // The size is put into the local matrix as scale, so after the product the length of each axis
    // is the projected size including any scale of the entity.
    matLocal.Scale(m_vecSize);
    matFrame *= matLocal;
    eSDecalFrame Frame;
    // The lengths have to be read before the axes are normalized below, as that sets them to 1.
    // The Z axis is left unnormalized because only its length is used.
    Frame.m_vecSize = bCVector(matFrame.GetXAxis().GetMagnitude(), matFrame.GetYAxis().GetMagnitude(),
                               matFrame.GetZAxis().GetMagnitude());
    matFrame.AccessXAxis().Normalize();
    matFrame.AccessYAxis().Normalize();
    Frame.m_vecPosition  = matFrame.GetTranslation();
    Frame.m_vecDirection = matFrame.GetYAxis();
    Frame.m_vecSide      = matFrame.GetXAxis();
    // A count below 1 counts as 1.
    TSI32 const iCountX  = m_iTileCountX > 1 ? m_iTileCountX : 1;
    TSI32 const iCountY  = m_iTileCountY > 1 ? m_iTileCountY : 1;
    TSI32 const iTiles   = DecalTiles(iCountX, iCountY);
    // Holds the tile inside the grid: with 4 by 2 tiles, -3 becomes 0 and 9 becomes 7.
    TSI32 const iTile    = a_iTile < 0 ? 0 : (a_iTile >= iTiles ? iTiles - 1 : a_iTile);
    Frame.m_vecTexOffset = bCVector2(0.0f, 0.0f);
    Frame.m_vecTexScale  = bCVector2(1.0f, 1.0f);
    // Tiles are numbered row by row. With 4 by 2 tiles, tile 6 is column 6 % 4 = 2 and row 6 / 4 =
    // 1, giving scale (0.25, 0.5) and offset (0.5, 0.5). This step writes 0 as the vertical
    // offset, so it must come before the one for rows, which keeps the horizontal part.
    if (iCountX > 1)
    {
        Frame.m_vecTexScale  = bCVector2(1.0f / static_cast<TSF32>(iCountX), Frame.m_vecTexScale.GetY());
        Frame.m_vecTexOffset = bCVector2(Frame.m_vecTexScale.GetX() * static_cast<TSF32>(iTile % iCountX), 0.0f);
    }
    if (iCountY > 1)
    {
        Frame.m_vecTexScale = bCVector2(Frame.m_vecTexScale.GetX(), 1.0f / static_cast<TSF32>(iCountY));
        Frame.m_vecTexOffset =
            bCVector2(Frame.m_vecTexOffset.GetX(), Frame.m_vecTexScale.GetY() * static_cast<TSF32>(iTile / iCountX));
    }
    return Frame;
}

bool eCDecal_PS::CreateDecals()
{
    // Removes the old decals without resetting the age, so a rebuild after a move or a property
    // change does not prolong the life time.
    DestroyDecals(false);
    eCResource2 * pResource = m_strImageOrMaterial.IsEmpty() ? nullptr : eCResource2::GetResource(m_strImageOrMaterial);
    eCDecalAdmin *     pAdmin  = eCDecalAdmin::GetInstance();
    eCGeometryEntity * pEntity = GetGeometryEntity();
    // The old decals are already gone here, so a failure leaves the set empty. This return and the
    // one for the size do not touch m_iBuildRetries.
    if (!pResource || !pResource->Exists() || !pAdmin || !pEntity)
        return false;
    TSI32 const iCountX = m_iTileCountX > 1 ? m_iTileCountX : 1;
    TSI32 const iCountY = m_iTileCountY > 1 ? m_iTileCountY : 1;
    // Drawn anew on each build, so a rebuild can show another tile. The counts are floored at 1
    // just as in GetDecalFrame, so both work with the same number of tiles.
    TSI32 const iTile =
        m_bRandomTile ? bCMersenneTwister::GetInstance().RandCount(DecalTiles(iCountX, iCountY)) : m_iTileIndex;
    eSDecalFrame const Frame = GetDecalFrame(pEntity->GetWorldMatrix(), iTile);
    // Written as a negated comparison so that a NaN size is refused along with zero.
    if (!(Frame.m_vecSize.GetX() > 0.0f) || !(Frame.m_vecSize.GetY() > 0.0f))
        return false;
    bool const bMade = pAdmin->CreateDecals(m_arrDecals, Frame.m_vecPosition, Frame.m_vecDirection, Frame.m_vecSide,
                                            Frame.m_vecSize, Frame.m_vecTexOffset, Frame.m_vecTexScale, pResource,
                                            nullptr, m_bCreateOnDynamicEntities != TSFalse, m_fBackfaceThreshold);
    // The meshes around may join the scene only after this entity was
    // cached in (the same frame's integration): a build that found none is
    // tried again on the next frames.
    m_iBuildRetries = bMade ? 0 : ms_iBuildRetries;
    return bMade;
}

// Deletes the decals this set owns. With a_bReset the age and alpha go back to their start as
// well; CreateDecals passes false to keep them.
void eCDecal_PS::DestroyDecals(bool a_bReset)
{
    for (TSI32 i = 0; i < m_arrDecals.GetCount(); ++i)
        delete m_arrDecals[i];
    m_arrDecals.RemoveAll();
    if (a_bReset)
        Invalidate();
}

// --- aging ---------------------------------------------------------------------------------------

TSF32 eCDecal_PS::GetAlphaAt(TSF32 a_fAge) const
{
    // Rises linearly from 0: with a fade-in of 2 seconds, an age of 0.5 gives 0.25.
    TSF32 fAlpha = m_fFadeInTime > 0.0f && a_fAge < m_fFadeInTime ? a_fAge / m_fFadeInTime : 1.0f;
    // Fading out replaces the fade-in value when the two overlap. With a life time of 10 and a
    // fade-out of 4, an age of 9 leaves 1 second, so alpha is 1 / 4 = 0.25. Past the life time the
    // result would be negative, but OnProcess removes the decals before using it.
    if (m_fLifeTime > 0.0f && m_fFadeOutTime > 0.0f && m_fFadeOutTime > m_fLifeTime - a_fAge)
        fAlpha = (m_fLifeTime - a_fAge) / m_fFadeOutTime;
    return fAlpha;
}

void eCDecal_PS::OnProcess()
{
    if (m_iBuildRetries > 0 && m_arrDecals.GetCount() == 0 && DecalEntityCachedIn(GetEntity()))
    {
        // CreateDecals sets the counter back to its full value when it makes nothing. The reduced
        // count is therefore saved first and restored after a failure, or the retries would never
        // run out.
        TSI32 const iLeft = m_iBuildRetries - 1;
        CreateDecals();
        if (m_arrDecals.GetCount() == 0)
            m_iBuildRetries = iLeft;
    }
    m_fAge += eCTimer::GetInstance().GetFrameTime() / 1000.0f;
    TSF32 const fAlpha = GetAlphaAt(m_fAge);
    // Expiry is tested before the alpha is applied, so the zero or negative alpha at the end of
    // life never reaches a decal.
    if (m_fLifeTime > 0.0f && m_fAge >= m_fLifeTime)
        DestroyDecals(true);
    else if (fAlpha != m_fCurrentAlpha)
    {
        for (TSI32 i = 0; i < m_arrDecals.GetCount(); ++i)
            m_arrDecals[i]->SetAlpha(fAlpha);
        m_fCurrentAlpha = fAlpha;
    }
    if (m_arrDecals.GetCount() == 0)
    {
        // Completes what Decay started: the state moves on only once the last decal is gone.
        if (GetDecayState() == eEDecayState_Decaying)
            SetDecayState(eEDecayState_Decayed);
        DoAutoKill();
    }
}

void eCDecal_PS::Decay()
{
    if (m_arrDecals.GetCount() && m_fFadeOutTime > 0.0f)
    {
        SetDecayState(eEDecayState_Decaying);
        // Moves the end of life so that the fade-out starts now. At age 7 with a fade-out of 2 the
        // life time becomes 9, so alpha is 1 now and 0.5 at age 8. OnProcess does the rest, and
        // the LifeTime property keeps the new value.
        m_fLifeTime = m_fAge + m_fFadeOutTime;
        return;
    }
    // With no decals or no fade-out time there is nothing to fade, so the decals go at once and
    // the base handles the decay.
    DestroyDecals(true);
    eCEntityPropertySet::Decay();
}

// --- picking -------------------------------------------------------------------------------------

TSBool eCDecal_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                 eCCollisionDesc **      a_ppCollision) const
{
    eCPrimitiveCollisionDesc * pHit   = nullptr;
    // Decides whether a hit counts and records its distance. The description object is created
    // with the first accepted hit, so a miss allocates nothing and pHit doubles as the "something
    // was hit" flag.
    auto                       Accept = [&](TSF32 a_fDistance) -> bool
    {
        // In this mode each accepted hit lowers the limit for later ones. Starting from 100, hits
        // at 40, 60 and 25 record 40 and 25, so the last entry is the nearest.
        if (a_Desc.m_HitMode == 2)
        {
            if (a_fDistance > a_Desc.m_fMaxDistance)
                return false;
            a_Desc.m_fMaxDistance = a_fDistance;
        }
        if (!pHit)
        {
            pHit = new eCPrimitiveCollisionDesc;
            pHit->Create();
        }
        pHit->GetIntersectionDistances().Add(a_fDistance);
        return true;
    };
    // Without decals there are no triangles to test, so the entity's world boundary stands in and
    // the entity can still be picked.
    if (m_arrDecals.GetCount() == 0)
    {
        eCGeometryEntity const * pEntity = GetGeometryEntity();
        TSF32                    fT      = 0.0f;
        if (!pEntity || !pEntity->GetWorldNodeBoundary().Intersects(a_Desc.m_WorldRay, fT) || !Accept(fT))
            return TSFalse;
    }
    else
    {
        for (TSI32 d = 0; d < m_arrDecals.GetCount(); ++d)
        {
            eCDecal const * pDecal = m_arrDecals[d];
            bCUnitedRay     Ray    = a_Desc.m_WorldRay;
            // A dynamic decal's vertices are in its owner's local space, so the ray is brought
            // there with the inverse world matrix. If the owner or its geometry is gone, the decal
            // is passed over. The ray is copied per decal so that one transform does not carry
            // over to the next.
            if (pDecal->IsDynamic())
            {
                eCEntity *         pOwner    = pDecal->GetOwner();
                eCGeometryEntity * pGeometry = pOwner ? pOwner->QueryGeometryEntity() : nullptr;
                if (!pGeometry)
                    continue;
                Ray.Transform(pGeometry->GetWorldMatrix().GetInverted());
            }
            bTValArray<eCDecal::eSDecalVertex> const & arrVertices = pDecal->GetVertices();
            bTValArray<TSU16> const &                  arrIndices  = pDecal->GetIndices();
            for (TSI32 t = 0; t + 2 < arrIndices.GetCount(); t += 3)
            {
                bCVector aCorners[3];
                bool     bInside = true;
                for (TSI32 c = 0; c < 3; ++c)
                {
                    TSI32 const v = arrIndices[t + c];
                    // Once one index is out of range the flag stays false, so no later corner is
                    // read and the triangle is skipped.
                    bInside       = bInside && v < arrVertices.GetCount();
                    if (bInside)
                        aCorners[c] = arrVertices[v].m_vecPosition;
                }
                TSF32 fT = 0.0f;
                if (!bInside || !Ray.Intersects(aCorners, static_cast<bCTriangle::bESides>(3), fT) || !Accept(fT))
                    continue;
                if (a_Desc.m_HitMode == 1)
                    break;
            }
            // The break above leaves only the triangle loop; this one ends the search over the
            // decals too, as mode 1 is content with the first hit.
            if (pHit && a_Desc.m_HitMode == 1)
                break;
        }
    }
    if (!pHit)
        return TSFalse;
    // The material the name gives; none for an image.
    eCResource2 * pResource = m_strImageOrMaterial.IsEmpty() ? nullptr : eCResource2::GetResource(m_strImageOrMaterial);
    pHit->SetIntersectionMaterial(pResource ? pResource->QueryMaterial() : nullptr);
    // The caller receives the description together with its reference. When nobody asked for it,
    // the reference is released here so that the object does not leak.
    if (a_ppCollision)
        *a_ppCollision = pHit;
    else
        pHit->ReleaseReference();
    return TSTrue;
}
