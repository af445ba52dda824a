#include <map>
#include <string>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"

namespace
{
    std::string UpkeepFlag(bool a_bValue)
    {
        return a_bValue ? "1" : "0";
    }

    template <typename TComponent> TComponent * UpkeepComponent(eCEntity * a_pEntity, eEPropertySetType a_enuType)
    {
        return a_pEntity ? static_cast<TComponent *>(a_pEntity->GetPropertySet(a_enuType)) : nullptr;
    }
} // namespace

bCString Entity::GetName() const
{
    eCEntity const * pEntity = GetInstance();
    return pEntity ? pEntity->GetName() : bCString();
}

void Entity::Trigger(Entity const & a_Other) const
{
    ScriptLog::Record("Trigger", *this, {ScriptLog::NameOf(a_Other)});
    if (auto * pEntity = dynamic_cast<eCDynamicEntity *>(GetInstance()))
        pEntity->OnTrigger(pEntity, a_Other.GetInstance());
}

void Entity::UnTrigger(Entity const & a_Other) const
{
    ScriptLog::Record("UnTrigger", *this, {ScriptLog::NameOf(a_Other)});
    if (auto * pEntity = dynamic_cast<eCDynamicEntity *>(GetInstance()))
        pEntity->OnUntrigger(pEntity, a_Other.GetInstance());
}

void Entity::EnableRendering(bool a_bEnable)
{
    if (eCEntity * pEntity = GetInstance())
        pEntity->EnableRendering(a_bEnable);
    ScriptLog::Record("EnableRendering", *this, {UpkeepFlag(a_bEnable)});
}

void Entity::EnableCollision(bool a_bEnable)
{
    if (eCGeometryEntity * pGeometry = GetInstance() ? GetInstance()->QueryGeometryEntity() : nullptr)
        pGeometry->EnableCollision(a_bEnable);
    ScriptLog::Record("EnableCollision", *this, {UpkeepFlag(a_bEnable)});
}

void Entity::EnableTraceRay(bool a_bEnable)
{
    ScriptLog::Record("EnableTraceRay", *this, {UpkeepFlag(a_bEnable)});
    // Rays pass through the entity's collision shapes while it is ignored;
    // an entity without shapes has nothing for a ray to hit anyway.
    if (auto * pShapes = UpkeepComponent<eCCollisionShape_PS>(GetInstance(), eEPropertySetType_CollisionShape))
        pShapes->SetIgnoredByTraceRay(!a_bEnable);
}

void Entity::SetHighlighted(bool a_bHighlighted)
{
    if (eCEntity * pEntity = GetInstance())
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Highlighted, a_bHighlighted);
}

bool Entity::IsHighlighted() const
{
    eCEntity const * pEntity = GetInstance();
    return pEntity && pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Highlighted);
}

void Entity::Decay()
{
    if (eCEntity * pEntity = GetInstance())
    {
        ScriptLog::Record("Decay", *this);
        pEntity->Decay();
    }
}

void Entity::EnableDCC(bool a_bEnable)
{
    ScriptLog::Record("EnableDCC", *this, {UpkeepFlag(a_bEnable)});
    // The dynamic collision circle keeps other walkers off the character.
    auto * pNavigation = UpkeepComponent<gCNavigation_PS>(GetInstance(), eEPropertySetType_Navigation);
    if (gCDynamicCollisionCircle_PS * pCircle = pNavigation ? pNavigation->GetDCC() : nullptr)
        pCircle->SetDCCEnabled(a_bEnable);
}

void Entity::SetCollisionGroup(int a_iGroup)
{
    ScriptLog::Record("SetCollisionGroup", *this, {std::to_string(a_iGroup)});
    // The whole entity's group: its shapes' component tells the physic
    // object, whose actor takes it in the physics scene. A number outside
    // the groups changes nothing.
    if (a_iGroup < eECollisionGroup_Undefined || a_iGroup > eECollisionGroup_CharacterTrigger)
        return;
    if (auto * pShapes = UpkeepComponent<eCCollisionShape_PS>(GetInstance(), eEPropertySetType_CollisionShape))
        pShapes->SetGroup(static_cast<eECollisionGroup>(a_iGroup));
}

void Entity::SetLookAtTarget(Entity const & a_Target)
{
    ScriptLog::Record("SetLookAtTarget", *this, {ScriptLog::NameOf(a_Target)});
    // The head turns to the target through the skeleton's look-at
    // controllers; None lets them fade out.
    if (auto * pAnimation = UpkeepComponent<eCAnimation_PS>(GetInstance(), eEPropertySetType_Animation))
        pAnimation->SetLookAtTarget(a_Target.GetInstance(), bCString());
}

void Entity::SetAlignmentTarget(Entity const & a_Target)
{
    eCEntity * pEntity = GetInstance();
    if (auto * pMovement = pEntity ? static_cast<gCCharacterMovement_PS *>(
                                         pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                                   : nullptr)
        pMovement->SetAlignmentTarget(a_Target.GetInstance(), TSFalse);
    ScriptLog::Record("SetAlignmentTarget", *this, {ScriptLog::NameOf(a_Target)});
}

void Entity::ResetInteractAnimation(float a_fBlendOut, float a_fBlendIn)
{
    bCString strArguments;
    strArguments.Format("%g:%g", a_fBlendOut, a_fBlendIn);
    ScriptLog::Record("ResetInteractAnimation", *this, {strArguments.GetText()});
}

void Entity::StartDialogCamera(Entity const & a_Other)
{
    ScriptLog::Record("StartDialogCamera", *this, {ScriptLog::NameOf(a_Other)});
    // The other opens the conversation and this entity listens: the camera
    // admin starts the dialogue sequence with its start-up shot. Without
    // the admin, or when either lacks a navigation component (no
    // character), nothing starts.
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->SetDialogRoles(a_Other.GetInstance(), GetInstance(), false, true);
}

namespace
{
    bCVector & EntityLastCameraOffset()
    {
        static bCVector s_vecOffset(0.0f);
        return s_vecOffset;
    }
} // namespace

bCVector Entity::GetLastCameraOffset()
{
    return EntityLastCameraOffset();
}

void Entity::SetCameraTarget(Entity const & a_Target, bool a_bUseHeadBone, bCVector const & a_vecOffset, bool a_bForced,
                             Entity const & a_Ignore, int a_iOffsetSpeed)
{
    // The entity is the camera's target; the target given turns its space.
    SetCameraTarget(*this, a_Target, a_bUseHeadBone, a_vecOffset, a_bForced, a_Ignore,
                    static_cast<float>(a_iOffsetSpeed));
}

void Entity::SetCurrentCameraByName(bCString const & a_strName)
{
    ScriptLog::Record("SetCurrentCameraByName", *this, {a_strName.GetText()});
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->SetCurrentCameraByName(a_strName, false, false);
}

void Entity::SetCameraTarget(Entity const & a_First, Entity const & a_Second, bool a_bFlag,
                             bCVector const & a_vecOffset, bool a_bForced, Entity const & a_Third, float a_fTime)
{
    ScriptLog::Record("SetCameraTarget", a_First, {ScriptLog::NameOf(a_Second)});
    EntityLastCameraOffset() = a_vecOffset;
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->SetCameraTargets(a_First.GetInstance(), a_Second.GetInstance(), a_bFlag, a_vecOffset, a_bForced,
                                  a_Third.GetInstance(), a_fTime);
}

void Entity::SetCurrentCameraByName(bCString const & a_strName, bool a_bAtOnce)
{
    ScriptLog::Record("SetCurrentCameraByName", *this, {a_strName.GetText(), UpkeepFlag(a_bAtOnce)});
    // A script's camera switch ends a running dialogue camera.
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->SetCurrentCameraByName(a_strName, a_bAtOnce, false);
}

namespace
{
    // The direction each entity's animations were last chosen for, by the
    // entity's instance (an entity that never set one has 1). The entry
    // keeps its entity's identifier as well: an entity that went leaves its
    // entry, and another made later at the same address must not take the
    // direction over. The identifier is a copy, not a reference, so that an
    // entry holds nothing of the scene's registry.
    struct SAniDirection
    {
        bCPropertyID m_ID;
        int          m_iDirection = 1;
    };

    std::map<eCEntity const *, SAniDirection> & UpkeepAniDirections()
    {
        static std::map<eCEntity const *, SAniDirection> s_mapDirections;
        return s_mapDirections;
    }

    // The identifier the scene's registry knows the entity by; none for
    // an entity that has none.
    bCPropertyID UpkeepIdentifier(eCEntity * a_pEntity)
    {
        eCDynamicEntity * const  pDynamic = a_pEntity->QueryDynamicEntity();
        eSEntityID const * const pID      = pDynamic ? pDynamic->GetEntityID() : nullptr;
        return pID ? pID->GetID() : bCPropertyID();
    }
} // namespace

void Entity::SetCurrentAniDirection(int a_iDirection)
{
    ScriptLog::Record("SetCurrentAniDirection", *this, {std::to_string(a_iDirection)});
    if (eCEntity * pEntity = GetInstance())
    {
        SAniDirection & Entry = UpkeepAniDirections()[pEntity];
        Entry.m_ID            = UpkeepIdentifier(pEntity);
        Entry.m_iDirection    = a_iDirection;
    }
}

void Entity::SetName(bCString const & a_strName)
{
    eCGeometryEntity * pEntity = GetInstance() ? GetInstance()->QueryGeometryEntity() : nullptr;
    if (!pEntity)
        return;
    pEntity->SetName(a_strName);
    ScriptLog::Record("SetName", *this, {a_strName.GetText()});
}

int Entity::GetCurrentAniDirection() const
{
    eCEntity * const pEntity = GetInstance();
    auto const       It      = UpkeepAniDirections().find(pEntity);
    if (!pEntity || It == UpkeepAniDirections().end() || !(It->second.m_ID == UpkeepIdentifier(pEntity)))
        return 1;
    return It->second.m_iDirection;
}

bCString Entity::GetCurrentCameraName()
{
    gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance();
    return pCamera ? bCString(pCamera->GetCurrentCameraName()) : bCString();
}
