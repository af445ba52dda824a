// The sample's old tomb: a sarcophagus of the player's sarcophagus scripts
// (their test is that of every container; the use walks him to it, lifts
// the lid, opens the "Loot" page on what it holds and lays the lid back
// once the page is closed) and a lizard book of his lizard-book scripts
// (the use walks him to it and hands over to its reading: intelligence
// once, kept in the book's interaction counter, and "nothing new" after),
// and three magic orbs of his orb scripts (the use walks him to the orb,
// empties his hands and touches it, and the orb's spell is cast through a
// hidden orb item of its own: the plain orb levitates him, the others put
// the open-lock and the telekinesis spell in his cast slot, free of mana),
// and a trap sarcophagus of his trap scripts (its test asks that it still
// waits; his touch breaks it where he stands and releases the skeleton
// lying in it, which rises and attacks him).

#include "tools/sampleworld/ts_sample_tomb.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_fight.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_mechanisms.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleSarcophagusName     = "Sample_Sarcophagus";
char const * const g_pcSampleLizardBookName      = "Sample_LizardBook";
char const * const g_pcSampleGraveCoinName       = "It_Sample_GraveCoin";
char const * const g_pcSampleTrapSarcophagusName = "Sample_TrapSarcophagus";

namespace
{
    char const * const g_pcTombSarcophagusMesh = "Sample_Sarcophagus._xmsh";
    char const * const g_pcTombLizardBookMesh  = "Sample_LizardBook._xmsh";
    char const * const g_pcTombOrbMesh         = "Sample_MagicOrb._xmsh";

    // The tomb: 33 m south and 10 m east of the start, between the shrine
    // and the thieving yard and south of both, off every way and picture of
    // the other stories and within the focus's reach of the start (see the
    // thieving yard). The sarcophagus, the book and the three orbs stand
    // three metres apart on a row running east.
    constexpr TSF32 g_fTombX          = 1000.0f;
    constexpr TSF32 g_fTombZ          = -3300.0f;
    constexpr TSF32 g_fTombBookOffset = 300.0f;
    constexpr TSF32 g_fTombOrbSpacing = 300.0f;
    // The trap sarcophagus lies three metres west of the other.
    constexpr TSF32 g_fTombTrapOffset = -300.0f;
    // The name of the template the trap spawns.
    char const * const g_pcTombTrapSkeleton = "Skeleton";

    // The orbs east of the book, each with the interaction that casts its
    // spell (the plain one's is levitation).
    struct STombOrb
    {
        char const * m_pcName;
        char const * m_pcInteract;
    };

    STombOrb const g_arrTombOrbs[] = {
        {"Sample_LevitationOrb", "Interact_Player_MagicOrb"},
        {"Sample_OpenLockOrb", "Interact_Player_MagicOrb_OpenLock"},
        {"Sample_TelekinesisOrb", "Interact_Player_MagicOrb_Telekinesis"},
    };

    // The hidden items the orbs cast through, each with how it is cast.
    struct STombOrbItem
    {
        char const * m_pcName;
        char const * m_pcFocusMode; // null: an instant spell, not of the cast slot
    };

    STombOrbItem const g_arrTombOrbItems[] = {
        {"It_Orb_Levitate", nullptr},
        {"It_Orb_OpenLock", "magicopen"},
        {"It_Orb_Telekinesis", "telekinesis"},
    };

    eCTemplateEntity * g_pGraveCoinTemplate = nullptr;

    // The sarcophagus holds one grave coin.
    bool TombAddSarcophagus(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pSarcophagus =
            g_SamplePlaceWorkedObject(a_Layer, g_pcSampleSarcophagusName, g_pcTombSarcophagusMesh, g_fTombX, g_fTombZ);
        if (!pSarcophagus || !g_pGraveCoinTemplate)
            return false;
        bool bDone = g_SampleAddPlayerUses(
            *pSarcophagus, gEInteractionUseType_Sarcophagus,
            {{"CanInteract_Player_Sarcophagus", "PreInteract_Player_Sarcophagus", "Interact_Player_Sarcophagus"}});
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        bDone             = pInventory->CreateItems(g_pGraveCoinTemplate, 1, gEStackType_Normal) >= 0 && bDone;
        bDone             = pSarcophagus->AddPropertySet(pInventory) && bDone;
        pInventory->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    bool TombAddLizardBook(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pBook = g_SamplePlaceWorkedObject(a_Layer, g_pcSampleLizardBookName, g_pcTombLizardBookMesh,
                                                            g_fTombX + g_fTombBookOffset, g_fTombZ);
        return pBook && g_SampleAddPlayerUses(
                            *pBook, gEInteractionUseType_LizardBook,
                            {{"CanInteract_Player", "PreInteract_Player_LizardBook", "Interact_Player_LizardBook"}});
    }

    // The trap sarcophagus waits ("Wait") until touched; broken, it is
    // "Destroyed".
    bool TombAddTrapSarcophagus(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pTrap = g_SamplePlaceWorkedObject(
            a_Layer, g_pcSampleTrapSarcophagusName, g_pcTombSarcophagusMesh, g_fTombX + g_fTombTrapOffset, g_fTombZ);
        if (!pTrap)
            return false;
        auto *              pGraph     = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pWait      = pGraph->InsertNewState(bCString("Wait"));
        gCStateGraphState * pDestroyed = pGraph->InsertNewState(bCString("Destroyed"));
        if (pWait && pDestroyed)
            pWait->AddTransition(pDestroyed);
        pGraph->SetDefaultState(bCString("Wait"));
        bool const bGraph = pWait && pDestroyed && pTrap->AddPropertySet(pGraph);
        pGraph->ReleaseReference(); // the entity holds its own reference
        return g_SampleAddPlayerUses(
                   *pTrap, gEInteractionUseType_Sarcophagus,
                   {{"CanInteract_Player_Sarcophagus_Trap", nullptr, "Interact_Player_Sarcophagus_Trap"}}) &&
               bGraph;
    }

    bool TombAddOrbs(gCDynamicLayer & a_Layer)
    {
        bool  bDone = true;
        TSF32 fX    = g_fTombX + g_fTombBookOffset + g_fTombOrbSpacing;
        for (STombOrb const & Orb : g_arrTombOrbs)
        {
            eCDynamicEntity * pOrb = g_SamplePlaceWorkedObject(a_Layer, Orb.m_pcName, g_pcTombOrbMesh, fX, g_fTombZ);
            bDone                  = pOrb &&
                    g_SampleAddPlayerUses(
                        *pOrb, gEInteractionUseType_MagicOrb,
                        {{"CanInteract_Player_MagicOrb", "PreInteract_Player_MagicOrb", Orb.m_pcInteract}}) &&
                    bDone;
            fX += g_fTombOrbSpacing;
        }
        return bDone;
    }

    // An orb's hidden item: a magic item with how it is cast, free of mana;
    // one of the cast slot goes there and is held in the cast state, the
    // focus in its spell's mode.
    bool TombWriteOrbItem(STombOrbItem const & a_Orb)
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_Orb.m_pcName);
        if (!pTemplate)
            return false;
        auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->SetCategory(gEItemCategory_Magic);
        pItem->SetUseType(a_Orb.m_pcFocusMode ? gEItemUseType_Cast : gEItemUseType_None);
        if (a_Orb.m_pcFocusMode)
            pItem->AccessCanEquipScript() = eCScriptProxyScript(bCString("CanEquipCastItem"));
        bool bDone = pTemplate->AddPropertySet(pItem);
        pItem->ReleaseReference();
        auto * pCast = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
        pCast->PostInitializeProperties();
        if (a_Orb.m_pcFocusMode)
        {
            pCast->AccessStartTask() = bCString("PS_Cast_Interact");
            pCast->AccessFocusMode() = bCString(a_Orb.m_pcFocusMode);
        }
        bDone = pTemplate->AddPropertySet(pCast) && bDone;
        pCast->ReleaseReference();
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_Item, {});
        return g_SampleSaveAndReleaseTemplate(pTemplate, a_Orb.m_pcName) && bDone;
    }
} // namespace

bool g_WriteSampleTombTemplates()
{
    g_ReleaseSampleTombTemplates(); // that of an earlier layer's writing
    g_pGraveCoinTemplate = g_SampleCreateItemTemplate(g_pcSampleGraveCoinName, gEItemCategory_Misc, 15, "metal");
    bool bDone = g_pGraveCoinTemplate && g_SampleSaveItemTemplate(*g_pGraveCoinTemplate, g_pcSampleGraveCoinName);
    for (STombOrbItem const & Orb : g_arrTombOrbItems)
        bDone = TombWriteOrbItem(Orb) && bDone;
    return g_WriteSampleSkeletonTemplate(g_pcTombTrapSkeleton) && bDone;
}

void g_ReleaseSampleTombTemplates()
{
    g_SampleReleaseItemTemplate(g_pGraveCoinTemplate);
}

bool g_WriteSampleTombMeshes()
{
    // The sarcophagus: a stone chest two metres long and knee high, lying
    // east to west; the lizard book: a low slab with the book open on it.
    bool const bSarcophagus = g_SampleWriteBoxMesh(
        g_pcTombSarcophagusMesh, bCBox(bCVector(-100.0f, 0.0f, 0.0f), bCVector(100.0f, 60.0f, 60.0f)));
    bool const bBook = g_SampleWriteBoxMesh(g_pcTombLizardBookMesh,
                                            bCBox(bCVector(-35.0f, 0.0f, 0.0f), bCVector(35.0f, 70.0f, 40.0f)));
    // An orb: a glass ball on a pillar, chest high.
    return g_SampleWriteBoxMesh(g_pcTombOrbMesh, bCBox(bCVector(-20.0f, 0.0f, 0.0f), bCVector(20.0f, 130.0f, 40.0f))) &&
           bSarcophagus && bBook;
}

bool g_AddSampleTomb(gCDynamicLayer & a_Layer)
{
    bool const bSarcophagus = TombAddSarcophagus(a_Layer);
    bool const bBook        = TombAddLizardBook(a_Layer);
    bool const bOrbs        = TombAddOrbs(a_Layer);
    bool const bTrap        = TombAddTrapSarcophagus(a_Layer);
    // The walks to them are navigated ones.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_TombZone", g_fTombX, g_fTombZ);
    bool const        bZone =
        pZone && g_SampleAddNavZone(*pZone, {bCVector(-450.0f, 0.0f, -400.0f), bCVector(1600.0f, 0.0f, -400.0f),
                                             bCVector(1600.0f, 0.0f, 150.0f), bCVector(-450.0f, 0.0f, 150.0f)});
    return bSarcophagus && bBook && bOrbs && bTrap && bZone;
}
