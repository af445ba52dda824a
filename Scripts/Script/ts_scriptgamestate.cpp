// The module-wide game state the scripting library keeps for the scripts:
// the chapter, the world torch with its burn timer and the combat mode the
// player returns to.

#include <string>

#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/quests/ts_questmanager.h"
#include "game/world/ts_world.h"

namespace
{
    struct SGameState
    {
        int           m_iChapter = 0;
        eCEntityProxy m_Torch;
        float         m_fTorchTimer        = -1.0f;
        int           m_iRestoreCombatMode = 0;
    };

    SGameState & GameState()
    {
        static auto * const s_pState = new SGameState;
        return *s_pState;
    }
} // namespace

// The game's chapter is the quest manager's: the infos and quests of a
// chapter follow it, and a save keeps it, so a loaded game is in its
// chapter again. A chapter below 0, which the manager cannot hold, stays
// the library's own; without a quest manager the library keeps it alone.
int Entity::GetCurrentChapter()
{
    gCQuestManager const * pManager = gCQuestManager::GetInstance();
    if (pManager && GameState().m_iChapter >= 0)
        return static_cast<int>(pManager->GetCurrentChapter());
    return GameState().m_iChapter;
}

void Entity::SetCurrentChapter(int a_iChapter)
{
    ScriptLog::Record("SetCurrentChapter", None, {std::to_string(a_iChapter)});
    GameState().m_iChapter = a_iChapter;
    if (gCQuestManager * pManager = gCQuestManager::GetInstance(); pManager && a_iChapter >= 0)
        pManager->SetCurrentChapter(static_cast<TSU32>(a_iChapter), TSFalse);
}

int Entity::GetRestorePlayerCombatMode()
{
    return GameState().m_iRestoreCombatMode;
}

void Entity::SetRestorePlayerCombatMode(int a_iMode)
{
    GameState().m_iRestoreCombatMode = a_iMode;
}

Entity Entity::GetWorldTorch()
{
    return Entity(GameState().m_Torch.GetEntity());
}

void Entity::SetWorldTorch(Entity const & a_Torch)
{
    ScriptLog::Record("SetWorldTorch", a_Torch);
    GameState().m_Torch = eCEntityProxy(a_Torch.GetInstance());
}

void Entity::ResetWorldTorchTimer(int a_iValue)
{
    GameState().m_fTorchTimer = static_cast<float>(a_iValue);
}

int Entity::ProcessWorldTorchTimer()
{
    float & fTimer = GameState().m_fTorchTimer;
    if (fTimer > 0.0f)
        fTimer -= GetLastFrameTimeInSeconds();
    return g_TruncToI32(static_cast<TSF64>(fTimer));
}

void Entity::RestoreWorldTorch()
{
    GameState().m_Torch       = eCEntityProxy();
    GameState().m_fTorchTimer = -1.0f;
}

Entity Entity::Spawn(Template const & a_Template, bCMatrix const & a_matPose)
{
    gCWorld *         pWorld  = gCWorld::GetCurrentWorld();
    eCDynamicEntity * pEntity = pWorld && a_Template.IsValid()
                                    ? pWorld->Spawn(a_Template.GetInstance(), nullptr, bCString(), &a_matPose)
                                    : nullptr;
    return pEntity ? Entity(pEntity) : None;
}

void Entity::Kill()
{
    if (eCEntity * pEntity = GetInstance())
    {
        ScriptLog::Record("Kill", *this);
        pEntity->Kill();
    }
}

void Entity::SetTemporary()
{
    if (eCEntity * pEntity = GetInstance())
        pEntity->SetTemporary();
}

void Entity::StartRuntimeEffect(bCString const & a_strName) const
{
    ScriptLog::Record("StartRuntimeEffect", *this, {a_strName.GetText()});
    PSEffect(*this).StartRuntimeEffect(a_strName);
}

void Entity::StopAllRuntimeEffects() const
{
    ScriptLog::Record("StopAllRuntimeEffects", *this);
    PSEffect(*this).StopAllRuntimeEffects();
}

bool Entity::CanInteractWith(Entity const & a_Object, int a_iType) const
{
    // The user's interaction component asks the object's interactions.
    eCEntity * pUser = GetInstance();
    auto *     pInteraction =
        pUser ? static_cast<gCInteraction_PS *>(pUser->GetPropertySet(eEPropertySetType_Interaction)) : nullptr;
    return pInteraction && a_Object.GetInstance() &&
           pInteraction->CanInteractWith(a_Object.GetInstance(), static_cast<gEInteractionType>(a_iType), 0);
}

bCMatrix Entity::GetPose() const
{
    eCGeometryEntity const * pGeometry = GetInstance() ? GetInstance()->QueryGeometryEntity() : nullptr;
    return pGeometry ? pGeometry->GetWorldMatrix() : bCMatrix::GetIdentity();
}

bool Entity::StartGoto(Entity const & a_Target, int a_iWalkMode) const
{
    return PSNavigation(*this).StartGoto(a_Target, a_iWalkMode);
}

void Entity::SetPose(bCMatrix const & a_matPose)
{
    bCVector const vecAt = a_matPose.GetTranslation();
    if (ScriptLog::IsRecording())
        ScriptLog::Record("SetPose", *this,
                          {bCString::GetFormattedString("%g", vecAt.GetX()).GetText(),
                           bCString::GetFormattedString("%g", vecAt.GetY()).GetText(),
                           bCString::GetFormattedString("%g", vecAt.GetZ()).GetText()});
    eCGeometryEntity * pGeometry = GetInstance() ? GetInstance()->QueryGeometryEntity() : nullptr;
    if (!pGeometry)
        return;
    // An entity the scene does not process (one spawned elsewhere, far from
    // the camera) is placed through its matrix in its parent: its boxes and
    // its place in the scene's trees follow, so that it is cached in and
    // processed where it now stands, and its parent's next update keeps it
    // there. One that is processed keeps its place in the trees until its
    // own movement and body carry them along: moved at once, it would
    // leave the processing range around the camera that has not followed
    // it yet. The world matrix is then the pose exactly (the way back
    // through the parent may round).
    eCDynamicEntity * pDynamic = pGeometry->QueryDynamicEntity();
    if (pDynamic && !pDynamic->IsInProcessingRange())
        pDynamic->SetToWorldMatrix(a_matPose);
    if (pGeometry->GetWorldMatrix() != a_matPose)
        pGeometry->SetWorldMatrix(a_matPose);
}

void Entity::SetBurned(bool a_bBurned)
{
    ScriptLog::Record("SetBurned", *this, {a_bBurned ? "1" : "0"});
    if (eCEntity * pEntity = GetInstance())
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Burned, a_bBurned);
}

bool Entity::IsBurned() const
{
    eCEntity const * pEntity = GetInstance();
    return pEntity && pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Burned);
}

float Entity::GetPivotVelocityY() const
{
    eCEntity *                  pEntity = GetInstance();
    eCEntityPropertySet const * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_RigidBody) : nullptr;
    // The rigid-body type is shared with its base: the kind is asked.
    auto const * pBody =
        pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()) ? static_cast<eCRigidBody_PS const *>(pSet) : nullptr;
    return pBody ? pBody->GetPivotVelocity().GetY() : 0.0f;
}

void Entity::SetRigidBodyControlledByAI(bool a_bControlled)
{
    ScriptLog::Record("SetRigidBodyControlledByAI", *this, {a_bControlled ? "1" : "0"});
    eCEntity *            pEntity = GetInstance();
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_RigidBody) : nullptr;
    // The same hand-over as the body's own (PSRigidBody::EnableControlByAI).
    if (pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()))
        static_cast<eCRigidBody_PS *>(pSet)->EnableMovementControlByAI(a_bControlled, false, false);
}
