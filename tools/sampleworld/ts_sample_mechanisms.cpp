// The sample's workshop yard: a cupboard of the player's cupboard scripts,
// a keyhole of his keyhole scripts, a winch of his winch scripts that
// raises a portcullis and one that is jammed, a button of his button scripts that opens a hatch,
// a secret ring of his ring scripts that opens a panel, and a loose mallet
// of his take scripts.

#include "tools/sampleworld/ts_sample_mechanisms.h"

#include <initializer_list>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionfollowstate.h"
#include "game/stategraph/ts_stategraphactionscript.h"
#include "game/stategraph/ts_stategraphactiontrigger.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleCupboardName    = "Sample_Cupboard";
char const * const g_pcSampleKeyholeName     = "Sample_Keyhole";
char const * const g_pcSampleWinchName       = "Sample_Winch";
char const * const g_pcSampleJammedWinchName = "Sample_JammedWinch";
char const * const g_pcSampleButtonName      = "Sample_Button";
char const * const g_pcSamplePortcullisName  = "Sample_Portcullis";
char const * const g_pcSampleHatchName       = "Sample_Hatch";
char const * const g_pcSampleSecretRingName  = "Sample_SecretRing";
char const * const g_pcSampleSecretPanelName = "Sample_SecretPanel";
char const * const g_pcSampleLooseMalletName = "Sample_LooseMallet";
char const * const g_pcSampleGateKeyName     = "It_Sample_GateKey";
char const * const g_pcSampleMalletName      = "It_Sample_Mallet";

namespace
{
    char const * const g_pcYardCupboardMesh = "Sample_Cupboard._xmsh";
    char const * const g_pcYardPostMesh     = "Sample_MechanismPost._xmsh";
    char const * const g_pcYardGateMesh     = "Sample_YardGate._xmsh";
    char const * const g_pcYardMalletMesh   = "Sample_Mallet._xmsh";

    // The yard: the crafts' zone west of the vein and north of its row, off
    // every way and picture of the other stories. The cupboard and the
    // keyhole stand on the vein's row, two metres apart; the winch, a
    // jammed one, the button, the mallet and the secret ring on a row three
    // metres north, each of the winch, the button and the ring with what it
    // opens a metre north of it. Every
    // marker is 1.5 m south of its object.
    constexpr TSF32 g_fYardSouthZ        = -1500.0f;
    constexpr TSF32 g_fYardNorthZ        = -1200.0f;
    constexpr TSF32 g_fYardCupboardX     = 2600.0f;
    constexpr TSF32 g_fYardKeyholeX      = 2800.0f;
    constexpr TSF32 g_fYardWinchX        = 2600.0f;
    constexpr TSF32 g_fYardJammedWinchX  = 2750.0f;
    constexpr TSF32 g_fYardButtonX       = 2900.0f;
    constexpr TSF32 g_fYardMalletX       = 3200.0f;
    constexpr TSF32 g_fYardSecretRingX   = 3400.0f;
    constexpr TSF32 g_fYardGateDistance  = 100.0f;
    constexpr TSF32 g_fYardStepDistance  = 150.0f;
    constexpr TSF32 g_fYardStandDistance = 80.0f;

    eCTemplateEntity * g_pYardGateKeyTemplate = nullptr;
    eCTemplateEntity * g_pYardMalletTemplate  = nullptr;

    template <typename T> T * YardAddAction(gCStateGraphState * a_pState)
    {
        auto * pAction = static_cast<T *>(T::CreateObject());
        if (a_pState)
            a_pState->AddAction(pAction);
        pAction->ReleaseReference(); // the state holds its own reference
        return a_pState ? pAction : nullptr;
    }

    // A state graph of the two states, the first its default, with a
    // transition each way; the graph, or null when it is not there.
    gCStateGraph_PS * YardAddStates(eCDynamicEntity & a_Entity, char const * a_pcFirst, char const * a_pcSecond)
    {
        auto *              pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pFirst  = pGraph->InsertNewState(bCString(a_pcFirst));
        gCStateGraphState * pSecond = pGraph->InsertNewState(bCString(a_pcSecond));
        if (pFirst && pSecond)
        {
            pFirst->AddTransition(pSecond);
            pSecond->AddTransition(pFirst);
        }
        pGraph->SetDefaultState(bCString(a_pcFirst));
        bool const bDone = pFirst && pSecond && a_Entity.AddPropertySet(pGraph);
        pGraph->ReleaseReference(); // the entity holds its own reference
        return bDone ? pGraph : nullptr;
    }

    // What a mechanism opens: a gate a metre north of it, "Closed" until the
    // mechanism's state sends it to "Opened".
    bool YardAddOpenedGate(gCDynamicLayer & a_Layer, gCStateGraph_PS & a_Mechanism, char const * a_pcState,
                           char const * a_pcGate, TSF32 a_fX, TSF32 a_fZ)
    {
        eCDynamicEntity * pGate = g_SamplePlaceAt(a_Layer, a_pcGate, a_fX, a_fZ + g_fYardGateDistance);
        if (!pGate)
            return false;
        g_SampleAddMesh(*pGate, g_pcYardGateMesh);
        auto * pOpen = YardAddAction<gCStateGraphActionTriggerState>(a_Mechanism.GetStateByName(bCString(a_pcState)));
        if (!pOpen)
            return false;
        pOpen->AccessTriggerStateName() = "Opened";
        a_Mechanism.AccessTriggerTargets().Add(eCEntityProxy(pGate));
        gCStateGraph_PS * pGates = YardAddStates(*pGate, "Closed", "Opened");
        if (!pGates)
            return false;
        // Opened, the gate lets one through and a ray pass; closed, it
        // stands in the way again.
        auto * pShut   = YardAddAction<gCStateGraphActionCallScript>(pGates->GetStateByName(bCString("Closed")));
        auto * pOpened = YardAddAction<gCStateGraphActionCallScript>(pGates->GetStateByName(bCString("Opened")));
        if (!pShut || !pOpened)
            return false;
        pShut->SetEnterScript(eCScriptProxyScript(bCString("EventEnableCollision")));
        pOpened->SetEnterScript(eCScriptProxyScript(bCString("EventDisableCollision")));
        return true;
    }

    // The cupboard has no lock and holds the gate's key.
    bool YardAddCupboard(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pCupboard = g_SamplePlaceWorkedObject(a_Layer, g_pcSampleCupboardName, g_pcYardCupboardMesh,
                                                                g_fYardCupboardX, g_fYardSouthZ);
        if (!pCupboard || !g_pYardGateKeyTemplate)
            return false;
        bool bDone = g_SampleAddPlayerUses(
            *pCupboard, gEInteractionUseType_Cupboard,
            {{"CanInteract_Player_Cupboard", "PreInteract_Player_Cupboard", "Interact_Player_Cupboard"}});
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        bDone             = pInventory->CreateItems(g_pYardGateKeyTemplate, 1, gEStackType_Normal) >= 0 && bDone;
        bDone             = pCupboard->AddPropertySet(pInventory) && bDone;
        pInventory->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // The keyhole stands "Locked", its lock shut; the gate's key turns it to
    // "Unlocked" and opens the lock, whose change the lock's script passes
    // on to the keyhole's graph as a trigger.
    bool YardAddKeyhole(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pKeyhole =
            g_SamplePlaceWorkedObject(a_Layer, g_pcSampleKeyholeName, g_pcYardPostMesh, g_fYardKeyholeX, g_fYardSouthZ);
        if (!pKeyhole || !g_pYardGateKeyTemplate)
            return false;
        bool   bDone                       = YardAddStates(*pKeyhole, "Locked", "Unlocked") != nullptr;
        auto * pLock                       = static_cast<gCLock_PS *>(gCLock_PS::CreateObject());
        pLock->AccessStatus()              = gELockStatus_Locked;
        pLock->AccessKey()                 = eCTemplateEntityProxy(g_pYardGateKeyTemplate);
        pLock->AccessOnLockStatusChanged() = eCScriptProxyScript(bCString("OnLockStatusChanged_Lock"));
        bDone                              = pKeyhole->AddPropertySet(pLock) && bDone;
        pLock->ReleaseReference(); // the entity holds its own reference
        return g_SampleAddPlayerUses(
                   *pKeyhole, gEInteractionUseType_Keyhole,
                   {{"CanInteract_Player_Keyhole", "PreInteract_Player_Keyhole", "Interact_Player_Keyhole"}}) &&
               bDone;
    }

    // A use of the telekinesis spell beside the player's own, after them:
    // the spell's focus finds the object by its test.
    bool YardAddTelekinesis(eCEntity & a_Object, char const * a_pcCan, char const * a_pcInteract)
    {
        auto * pUse = static_cast<gCInteraction_PS *>(a_Object.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse)
            return false;
        auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
        pInteraction->AccessType() = gEInteractionType_Magic;
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(a_pcCan)));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Magic_Object")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(a_pcInteract)));
        pUse->AddInteraction(pInteraction);
        pInteraction->ReleaseReference(); // the component holds its own reference
        return true;
    }

    // The winch stands "Released"; spun, it is "Spun" and raises the
    // portcullis; let go, by hand or by the telekinesis spell, it is
    // "Released" again and lets it down (the spell finds a released winch
    // jammed).
    bool YardAddWinch(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pWinch =
            g_SamplePlaceWorkedObject(a_Layer, g_pcSampleWinchName, g_pcYardPostMesh, g_fYardWinchX, g_fYardNorthZ);
        gCStateGraph_PS * pGraph = pWinch ? YardAddStates(*pWinch, "Released", "Spun") : nullptr;
        if (!pGraph)
            return false;
        bool const bGate =
            YardAddOpenedGate(a_Layer, *pGraph, "Spun", g_pcSamplePortcullisName, g_fYardWinchX, g_fYardNorthZ);
        auto * pLower = YardAddAction<gCStateGraphActionTriggerState>(pGraph->GetStateByName(bCString("Released")));
        if (!pLower)
            return false;
        pLower->AccessTriggerStateName() = "Closed";
        return g_SampleAddPlayerUses(
                   *pWinch, gEInteractionUseType_Winch,
                   {{"CanInteract_Player_WinchReleased", "PreInteract_Player_Winch", "Interact_Player_WinchReleased"},
                    {"CanInteract_Player_WinchSpun", "PreInteract_Player_Winch", "Interact_Player_WinchSpun"}}) &&
               YardAddTelekinesis(*pWinch, "CanInteract_Magic_WinchSpun", "Telekinesis_WinchSpun") &&
               YardAddTelekinesis(*pWinch, "CanInteract_Magic_WinchReleased", "Telekinesis_WinchReleased") && bGate;
    }

    // The jammed winch stands "Released" and stays so: the player tries to
    // spin it and gives up.
    bool YardAddJammedWinch(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pWinch  = g_SamplePlaceWorkedObject(a_Layer, g_pcSampleJammedWinchName, g_pcYardPostMesh,
                                                              g_fYardJammedWinchX, g_fYardNorthZ);
        bool const        bStates = pWinch && YardAddStates(*pWinch, "Released", "Spun") != nullptr;
        return bStates && g_SampleAddPlayerUses(*pWinch, gEInteractionUseType_Winch,
                                                {{"CanInteract_Player_WinchJammed", "PreInteract_Player_Winch",
                                                  "Interact_Player_WinchJammed"}});
    }

    // A mechanism the player's push or pull triggers: it stands in its
    // first state, and a trigger takes it to the second, which opens the
    // gate.
    struct SYardTriggered
    {
        char const *         m_pcName;
        TSF32                m_fX;
        gEInteractionUseType m_enuUseType;
        char const *         m_pcPre;
        char const *         m_pcInteract;
        char const *         m_pcFirst;
        char const *         m_pcSecond;
        char const *         m_pcGate;
        char const *         m_pcCanSpell; // the telekinesis spell's use
        char const *         m_pcSpell;
    };

    // The button stands "Out"; a push triggers it "In", which opens the
    // hatch. The secret ring hangs "Up"; a pull triggers it "Pulled", which
    // opens the panel beside it. The telekinesis spell pushes and pulls them
    // as well.
    SYardTriggered const g_arrYardTriggered[] = {
        {g_pcSampleButtonName, g_fYardButtonX, gEInteractionUseType_Button, "PreInteract_Player_Button",
         "Interact_Player_Button", "Out", "In", g_pcSampleHatchName, "CanInteract_Magic_Button", "Telekinesis_Button"},
        {g_pcSampleSecretRingName, g_fYardSecretRingX, gEInteractionUseType_SecretRing, "PreInteract_Player_SecretRing",
         "Interact_Player_SecretRing", "Up", "Pulled", g_pcSampleSecretPanelName, "CanInteract_Magic_SecretRing",
         "Telekinesis_SecretRing"},
    };

    bool YardAddTriggered(gCDynamicLayer & a_Layer, SYardTriggered const & a_Object)
    {
        eCDynamicEntity * pObject =
            g_SamplePlaceWorkedObject(a_Layer, a_Object.m_pcName, g_pcYardPostMesh, a_Object.m_fX, g_fYardNorthZ);
        gCStateGraph_PS * pGraph = pObject ? YardAddStates(*pObject, a_Object.m_pcFirst, a_Object.m_pcSecond) : nullptr;
        if (!pGraph)
            return false;
        auto * pPush =
            YardAddAction<gCStateGraphActionFollowState>(pGraph->GetStateByName(bCString(a_Object.m_pcFirst)));
        if (!pPush)
            return false;
        pPush->AccessEventType()            = gEStateGraphEventType_Trigger;
        pPush->AccessInteruptCurrentState() = TSTrue;
        pPush->AccessFollowStateName()      = a_Object.m_pcSecond;
        bool const bGate =
            YardAddOpenedGate(a_Layer, *pGraph, a_Object.m_pcSecond, a_Object.m_pcGate, a_Object.m_fX, g_fYardNorthZ);
        return g_SampleAddPlayerUses(*pObject, a_Object.m_enuUseType,
                                     {{"CanInteract_Player", a_Object.m_pcPre, a_Object.m_pcInteract}}) &&
               YardAddTelekinesis(*pObject, a_Object.m_pcCanSpell, a_Object.m_pcSpell) && bGate;
    }

    // The mallet lies on the ground, an item of the world: taken, it is the
    // player's (the item's inventory form is the mallet's template).
    bool YardAddLooseMallet(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pMallet = g_SamplePlaceAt(a_Layer, g_pcSampleLooseMalletName, g_fYardMalletX, g_fYardNorthZ);
        eCDynamicEntity * pStep   = g_SamplePlaceAt(a_Layer, (bCString(g_pcSampleLooseMalletName) + "Step").GetText(),
                                                    g_fYardMalletX, g_fYardNorthZ - g_fYardStepDistance);
        if (!pMallet || !pStep || !g_pYardMalletTemplate)
            return false;
        g_SampleAddMesh(*pMallet, g_pcYardMalletMesh);
        auto * pItem                 = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->AccessAmount()        = 1;
        pItem->AccessItemInventory() = eCTemplateEntityProxy(g_pYardMalletTemplate);
        bool const bItem             = pMallet->AddPropertySet(pItem);
        pItem->ReleaseReference(); // the entity holds its own reference
        return g_SampleAddPlayerUses(
                   *pMallet, gEInteractionUseType_Item,
                   {{"CanInteract_Player_TakeItem_NotInSlot", nullptr, "Interact_Player_TakeItem"}}) &&
               bItem;
    }
} // namespace

eCDynamicEntity * g_SamplePlaceWorkedObject(gCDynamicLayer & a_Layer, char const * a_pcName, char const * a_pcMesh,
                                            TSF32 a_fX, TSF32 a_fZ)
{
    eCDynamicEntity * pObject = g_SamplePlaceAt(a_Layer, a_pcName, a_fX, a_fZ);
    eCDynamicEntity * pStep =
        g_SamplePlaceAt(a_Layer, (bCString(a_pcName) + "Step").GetText(), a_fX, a_fZ - g_fYardStepDistance);
    if (!pObject || !pStep)
        return nullptr;
    g_SampleAddMesh(*pObject, a_pcMesh);
    auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
    bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
    pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, -g_fYardStandDistance), quatFacing));
    bool const bDone = pObject->AddPropertySet(pStand);
    pStand->ReleaseReference(); // the entity holds its own reference
    return bDone ? pObject : nullptr;
}

bool g_SampleAddPlayerUses(eCEntity & a_Object, gEInteractionUseType a_enuUseType,
                           std::initializer_list<SSamplePlayerUse> a_Uses)
{
    if (a_Uses.size() == 1)
        g_SampleAddInteractionUse(a_Object, a_enuUseType, {gEInteractionType_Interact_Player});
    else
        g_SampleAddInteractionUse(a_Object, a_enuUseType,
                                  {gEInteractionType_Interact_Player, gEInteractionType_Interact_Player});
    auto * pUse = static_cast<gCInteraction_PS *>(a_Object.GetPropertySet(eEPropertySetType_Interaction));
    if (!pUse || pUse->GetInteractionCount() != static_cast<TSI32>(a_Uses.size()))
        return false;
    TSI32 i = 0;
    for (SSamplePlayerUse const & Use : a_Uses)
    {
        gCInteraction * pInteraction = pUse->GetInteractionAt(i++);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(Use.m_pcCan)));
        if (Use.m_pcPre)
            pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(Use.m_pcPre)));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(Use.m_pcInteract)));
    }
    return true;
}

bool g_WriteSampleMechanismTemplates()
{
    g_ReleaseSampleMechanismTemplates(); // those of an earlier layer's writing
    g_pYardGateKeyTemplate = g_SampleCreateItemTemplate(g_pcSampleGateKeyName, gEItemCategory_Misc, 5, "metal");
    g_pYardMalletTemplate  = g_SampleCreateItemTemplate(g_pcSampleMalletName, gEItemCategory_Misc, 8, "wood");
    if (!g_pYardGateKeyTemplate || !g_pYardMalletTemplate)
        return false;
    bool const bKey = g_SampleSaveItemTemplate(*g_pYardGateKeyTemplate, g_pcSampleGateKeyName);
    return g_SampleSaveItemTemplate(*g_pYardMalletTemplate, g_pcSampleMalletName) && bKey;
}

void g_ReleaseSampleMechanismTemplates()
{
    g_SampleReleaseItemTemplate(g_pYardGateKeyTemplate);
    g_SampleReleaseItemTemplate(g_pYardMalletTemplate);
}

bool g_WriteSampleMechanismMeshes()
{
    // The cupboard: a wardrobe a metre wide and two high; the keyhole, the
    // winch and the button: posts; the gates: a grid two metres wide; the
    // mallet: a short stick on the ground.
    bool bDone =
        g_SampleWriteBoxMesh(g_pcYardCupboardMesh, bCBox(bCVector(-50.0f, 0.0f, 0.0f), bCVector(50.0f, 200.0f, 50.0f)));
    bDone =
        g_SampleWriteBoxMesh(g_pcYardPostMesh, bCBox(bCVector(-10.0f, 0.0f, -10.0f), bCVector(10.0f, 110.0f, 10.0f))) &&
        bDone;
    bDone =
        g_SampleWriteBoxMesh(g_pcYardGateMesh, bCBox(bCVector(-100.0f, 0.0f, -5.0f), bCVector(100.0f, 200.0f, 5.0f))) &&
        bDone;
    return g_SampleWriteBoxMesh(g_pcYardMalletMesh,
                                bCBox(bCVector(-20.0f, 0.0f, -5.0f), bCVector(20.0f, 10.0f, 5.0f))) &&
           bDone;
}

bool g_AddSampleMechanisms(gCDynamicLayer & a_Layer)
{
    bool const bCupboard  = YardAddCupboard(a_Layer);
    bool const bKeyhole   = YardAddKeyhole(a_Layer);
    bool const bWinch     = YardAddWinch(a_Layer) && YardAddJammedWinch(a_Layer);
    bool       bTriggered = true;
    for (SYardTriggered const & Object : g_arrYardTriggered)
        bTriggered = YardAddTriggered(a_Layer, Object) && bTriggered;
    bool const bMallet = YardAddLooseMallet(a_Layer);
    return bCupboard && bKeyhole && bWinch && bTriggered && bMallet;
}
