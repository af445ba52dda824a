#include "ts_sample_fight.h"

#include "bedrock/math/ts_matrix.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"

char const * const g_pcSampleArenaStartName   = "Sample_Arena_Start";
char const * const g_pcSampleArenaMonsterName = "Sample_Skeleton";

namespace
{
    // Where the player stands at the start of the fight.
    constexpr TSF32 g_fArenaX = -3000.0f;
    constexpr TSF32 g_fArenaZ = 300.0f;
    // Three blows of the hero's fists (5 damage and his strength: 105).
    constexpr TSI32 g_iArenaMonsterHitPoints = 300;
    constexpr TSU32 g_u32ArenaMonsterGold    = 7;

    eCDynamicEntity * ArenaPlace(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fZ, TSF32 a_fYaw)
    {
        eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
        if (!pEntity)
            return nullptr;
        pEntity->SetName(bCString(a_pcName));
        bCMatrix matWorld;
        matWorld.SetToRotationAxisY(a_fYaw);
        matWorld.AccessTranslation() = bCVector(g_fArenaX, 0.0f, a_fZ);
        pEntity->SetLocalMatrix(matWorld);
        return pEntity;
    }

    // The monster's template, which a fight spawns in front of the player
    // (see the header).
    bool ArenaWriteMonsterTemplate()
    {
        eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
        if (!pRoot)
            return false;
        pRoot->SetAsHelperParent();
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        if (!pTemplate || !pRoot->AttachChild(pTemplate))
        {
            if (pTemplate)
                pTemplate->ReleaseReference();
            pRoot->ReleaseReference();
            return false;
        }
        pTemplate->ReleaseReference(); // the root holds it
        pTemplate->SetName(bCString(g_pcSampleArenaMonsterName));
        bCPropertyID ID;
        ID.CreateFromString(bCString(g_pcSampleArenaMonsterName));
        pTemplate->SetID(ID);
        bCPropertyID RootID;
        RootID.CreateFromString(bCString(g_pcSampleArenaMonsterName) + eCTemplateEntity::GetFileExt());
        pRoot->SetID(RootID);
        auto *                      pCombat    = new gCCombatSystem_PS;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        auto *                      pSkills    = new gCSkills_PS;
        auto *                      pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        eCEntityPropertySet * const arrSets[]  = {
             new gCCharacterMovement_PS, pNpc,    pSkills,    new gCScriptRoutine_PS,
             new gCNavigation_PS,        pCombat, pAnimation, pInventory};
        bool bDone = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pCombat)
                pCombat->SetCombatSpecies(bCString("Human"));
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString("Sample_Walker"));
            if (pSet == pNpc)
            {
                pNpc->AccessSpecies()               = gESpecies_Skeleton;
                pNpc->AccessDamageCalculationType() = gEDamageCalculationType_Monster;
            }
            if (pSet == pSkills)
            {
                pSkills->SetSkillBaseValue(gESkill_Atrib_HP, g_iArenaMonsterHitPoints);
                pSkills->SetSkillValue(gESkill_Atrib_HP, g_iArenaMonsterHitPoints);
            }
            bDone = pTemplate->AddPropertySet(pSet) && bDone;
            pSet->ReleaseReference(); // the template holds its own reference
        }
        // What its killer takes from it.
        bCPropertyID GoldID;
        GoldID.CreateFromString(bCString("It_Gold"));
        pInventory->CreateItems(GoldID, g_u32ArenaMonsterGold, gEStackType_Normal);
        // A fighter's blow finds it among the characters by its NPC use.
        auto * pUse           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pUse->AccessUseType() = gEInteractionUseType_NPC;
        pUse->AccessEnterROIScript().Clear();
        pUse->AccessExitROIScript().Clear();
        pUse->AccessFocusPriorityScript().Clear();
        bDone = pTemplate->AddPropertySet(pUse) && bDone;
        pUse->ReleaseReference();
        // What the camera sees of it: the villagers' figure.
        auto * pMesh = new eCMesh_PS;
        pMesh->PostInitializeProperties();
        pMesh->SetMeshFileName(bCString("Sample_Villager._xmsh"));
        bDone = pTemplate->AddPropertySet(pMesh) && bDone;
        pMesh->ReleaseReference();
        bDone = pTemplate->Save(bCString("#K4:/Data/common/templates/") + g_pcSampleArenaMonsterName +
                                eCTemplateEntity::GetFileExt()) == bEResult_Ok &&
                bDone;
        pRoot->ReleaseReference();
        return bDone;
    }
} // namespace

bool g_AddSampleArena(gCDynamicLayer & a_Layer)
{
    bool const bPlaced = ArenaPlace(a_Layer, g_pcSampleArenaStartName, g_fArenaZ, 0.0f) != nullptr;
    return ArenaWriteMonsterTemplate() && bPlaced;
}
