/*
 * Supplies the defaults a plain effect command falls back on, and the entity-spawning layer above
 * them. The base acts on a record the caller passes in, so the progress of a run stays out of the
 * command. The entity layer creates an entity in the current world, places it and files a proxy to
 * it in a map the caller owns; the kill methods later find it there by index. Ending an entity may
 * reach that map again, so these methods work from copied keys or proxies and not from a live
 * iterator.
 */
#include "game/effects/ts_effectcommand.h"

#include <cmath>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/effects/ts_effect.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommand, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCEffectCommand, m_fTimeOffset, "TimeOffset", "Time", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandEntity, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandEntity, m_iDummy, "Dummy", "General", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
}

// --- gCEffectCommand ------------------------------------------------------------------

gCEffectCommand::gCEffectCommand() = default;

// The reference-counted base is default-constructed on purpose: a copy takes over the settings of
// the source but not its references.
gCEffectCommand::gCEffectCommand(gCEffectCommand const & a_Source)
    : bCObjectRefBase(), m_fTimeOffset(a_Source.m_fTimeOffset)
{
}

gCEffectCommand & gCEffectCommand::operator=(gCEffectCommand const & a_Source)
{
    m_fTimeOffset = a_Source.m_fTimeOffset;
    return *this;
}

gCEffectCommand::~gCEffectCommand() = default;

void gCEffectCommand::Destroy() {}

TSI32 gCEffectCommand::GetCommandPriority() const
{
    return 0;
}

bCString gCEffectCommand::GetCommandString() const
{
    return bCString("Invalid");
}

void gCEffectCommand::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                      bTObjArray<eCTemplateEntityProxy> &)
{
}

TSBool gCEffectCommand::Prefetch()
{
    return TSTrue;
}

void gCEffectCommand::OnStart(gSEffectCommandInstance &) const {}

void gCEffectCommand::OnStop(gSEffectCommandInstance &) const {}

// False on the first call means that a command without its own OnProcess runs OnStart, OnProcess
// and OnStop within one step and is finished.
TSBool gCEffectCommand::OnProcess(gSEffectCommandInstance &) const
{
    return TSFalse;
}

void gCEffectCommand::Invalidate() {}

void gCEffectCommand::SetTimeOffset(TSF32 const & a_fTimeOffset)
{
    // The two notifications must enclose the assignment and carry the name the property is
    // registered under. Writing through AccessTimeOffset skips both.
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fTimeOffset;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

TSBool gCEffectCommand::Process(gSEffectCommandInstance & a_Instance) const
{
    // A record without an effect counts as being at time 0, so a command with an offset of 0 or
    // less runs and one with a later offset stays unstarted.
    return ProcessAt(a_Instance, a_Instance.m_pEffect ? a_Instance.m_pEffect->GetTime() : 0.0f);
}

TSBool gCEffectCommand::Stop(gSEffectCommandInstance & a_Instance) const
{
    // The state is left at running, so a second Stop on the same record calls OnStop again; an
    // override has to cope with that, for instance by clearing m_pData.
    if (a_Instance.m_u32State != gSEffectCommandInstance::ms_u32StateRunning)
        return TSFalse;
    OnStop(a_Instance);
    return TSTrue;
}

// --- gCEffectCommandEntity ------------------------------------------------------------

gCEffectCommandEntity::gCEffectCommandEntity() = default;

gCEffectCommandEntity::gCEffectCommandEntity(gCEffectCommandEntity const & a_Source)
    : gCEffectCommand(a_Source), m_iDummy(a_Source.m_iDummy)
{
}

gCEffectCommandEntity & gCEffectCommandEntity::operator=(gCEffectCommandEntity const & a_Source)
{
    gCEffectCommand::operator=(a_Source);
    m_iDummy = a_Source.m_iDummy;
    return *this;
}

gCEffectCommandEntity::~gCEffectCommandEntity() = default;

void gCEffectCommandEntity::SetDummy(TSI32 const & a_iDummy)
{
    NotifyPropertyValueChangedEnterEx("Dummy", TSFalse);
    m_iDummy = a_iDummy;
    NotifyPropertyValueChangedExitEx("Dummy", TSFalse);
}

void gCEffectCommandEntity::Spawn(eCTemplateEntity * a_pTemplate, TSI32 a_iEntityIndex, gEEffectLink a_enuLink,
                                  bCString const & a_strBoneName, bCMotion const & a_Offset, eCEntity * a_pTarget,
                                  eCEntity *, bCMatrix const * a_pMatrix, gCEffectSpawneeMap & a_mapSpawnees,
                                  bTObjArray<eCEntityProxy> & a_arrSpawnees, TSBool a_bTrack) const
{
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    if (!a_pTemplate || !pWorld)
        return;
    TSBool const      bLinked  = a_enuLink == gEEffectLink_TargetEntity || a_enuLink == gEEffectLink_TargetBone;
    eCDynamicEntity * pSpawnee = nullptr;
    // If no child can be made, pSpawnee stays null and the code below builds a free entity from
    // the same template instead.
    if (a_pTarget && bLinked)
        pSpawnee = pWorld->CreateChildEntityFromTemplate(a_pTarget, a_pTemplate);
    if (!pSpawnee)
    {
        pSpawnee = pWorld->CreateDynamicEntity();
        if (!pSpawnee)
            return;
        // An entity that could not take over the template is killed here, before it is filed
        // anywhere, so no half-built one stays in the world.
        if (!pSpawnee->PatchWithTemplate(*a_pTemplate, TSFalse))
        {
            pSpawnee->Kill();
            return;
        }
    }
    pSpawnee->SetName(a_pTemplate->GetName());
    pSpawnee->SetInsertType(eCEntity::eEInsertType_None);

    eCAnimation_PS * pAnimation = nullptr;
    if (a_pTarget)
    {
        eCEntityPropertySet * pSet = a_pTarget->GetPropertySet(eEPropertySetType_Animation);
        // The type is checked before the cast because the set is fetched by its slot and comes
        // back as the general property set class.
        if (pSet && pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
            pAnimation = static_cast<eCAnimation_PS *>(pSet);
    }

    bCMatrix matPlace;
    if (a_pTarget)
    {
        eCGeometryEntity * pGeometry = a_pTarget->QueryGeometryEntity();
        // A target without a geometry entity counts as standing at the origin, unrotated.
        bCMatrix const     matTarget = pGeometry ? pGeometry->GetWorldMatrix() : bCMatrix::GetIdentity();
        // The order of the tests matters: GetBoneMatrix runs last and fills matPlace itself. When
        // a test before it fails, or the bone is not found, the target's matrix is used instead.
        if (a_strBoneName.IsEmpty() || !pAnimation || !pAnimation->GetBoneMatrix(a_strBoneName, matPlace))
            matPlace = matTarget;
        if (a_pMatrix)
            matPlace *= *a_pMatrix;
    }
    else
    {
        // With neither target nor matrix there is no place to put the entity, so the one already
        // created has to be killed before leaving.
        if (!a_pMatrix)
        {
            pSpawnee->Kill();
            return;
        }
        matPlace = *a_pMatrix;
    }
    bCMatrix matOffset;
    matOffset.SetMatrix(a_Offset);
    matPlace *= matOffset;
    pSpawnee->SetToWorldMatrix(matPlace);
    pSpawnee->SetTemporary();

    if (!a_strBoneName.IsEmpty() && a_pTarget && pAnimation && a_enuLink == gEEffectLink_TargetBone)
        pAnimation->AddAttachment(pSpawnee, a_strBoneName, a_pMatrix, 0, TSTrue);

    // A negative index, such as -1, leaves the entity out of the map, where Kill and its relatives
    // cannot find it.
    if (a_iEntityIndex >= 0)
        a_mapSpawnees.SetAt(a_iEntityIndex, eCEntityProxy(pSpawnee));
    if (a_bTrack)
        a_arrSpawnees.Add(eCEntityProxy(pSpawnee));
    else if (!pSpawnee->IsAutoKillEnabled())
        pSpawnee->Kill();
}

namespace
{
    void EndSpawnee(eCEntityProxy const & a_Proxy, TSBool a_bDecay)
    {
        // The proxy yields null once its entity is gone; then there is nothing to end.
        eCEntity * pEntity = a_Proxy.GetEntity();
        if (!pEntity)
            return;
        if (a_bDecay)
            pEntity->Decay();
        else
            pEntity->Kill();
    }
} // namespace

void gCEffectCommandEntity::Kill(gCEffectSpawneeMap & a_mapSpawnees, TSI32 a_iEntityIndex, TSBool a_bDecay) const
{
    auto * pNode = a_mapSpawnees.Find(a_iEntityIndex);
    if (!pNode)
        return;
    // A copy: ending the entity may reach the map again.
    eCEntityProxy const Proxy = pNode->GetValue();
    EndSpawnee(Proxy, a_bDecay);
    // Removed by key and not through pNode, since ending the entity may already have changed the
    // map.
    a_mapSpawnees.Remove(a_iEntityIndex);
}

void gCEffectCommandEntity::KillRange(gCEffectSpawneeMap & a_mapSpawnees, TSI32 a_iMinEntityIndex,
                                      TSI32 a_iMaxEntityIndex, TSBool a_bDecay) const
{
    if (a_iMinEntityIndex > a_iMaxEntityIndex)
        return;
    // One pass in map order gives the kills, and their order, of a scan
    // that starts again from the first entry after every removal.
    std::vector<TSI32> arrKeys;
    // Keys are gathered first because Kill removes entries, which must not happen under a running
    // iterator. With keys 2, 5 and 9 and a range of 3 to 9, the list becomes 5, 9.
    for (auto It = a_mapSpawnees.Begin(); It != a_mapSpawnees.End(); ++It)
        if (It.GetKey() >= a_iMinEntityIndex && It.GetKey() <= a_iMaxEntityIndex)
            arrKeys.push_back(It.GetKey());
    // Kill looks each key up again, so an entry that vanished while an earlier entity ended is
    // passed over.
    for (TSI32 iKey : arrKeys)
        Kill(a_mapSpawnees, iKey, a_bDecay);
}

void gCEffectCommandEntity::KillAll(gCEffectSpawneeMap & a_mapSpawnees, TSBool a_bDecay) const
{
    // Proxies are copied out so that the loop below does not depend on the map while entities end.
    std::vector<eCEntityProxy> arrProxies;
    for (auto It = a_mapSpawnees.Begin(); It != a_mapSpawnees.End(); ++It)
        arrProxies.push_back(It.GetValue());
    for (eCEntityProxy const & Proxy : arrProxies)
        EndSpawnee(Proxy, a_bDecay);
    a_mapSpawnees.RemoveAll();
}
