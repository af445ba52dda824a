// Sleepers whose sleeping point is a bed or a place on the ground that
// names the NPC sleep scripts, so that their routine's night starts the
// interaction frame there: the walk, the lying down, the sleep.

#include "tools/sampleworld/ts_sample_slumber.h"

#include <string>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_night.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

// Builds two groups of sample humans in a dynamic layer, the pair who sleep at a scripted place
// and the evening's workers. Each group is a table whose rows go one at a time to a helper, which
// places the entities, adds an NPC interaction use to the places, puts the script names on that
// interaction and at last ties the person to his places with g_SampleMakeDailySleeper. The public
// functions then lay one navigation zone around the whole group. A failure turns the result false
// but does not stop the remaining rows, and what was already placed stays in the layer.
char const * const g_pcSampleBedSleeperName    = "Sample_BedSleeper";
char const * const g_pcSampleGroundSleeperName = "Sample_GroundSleeper";

namespace
{
    // East of the crafts' site, out of its pictures, two north-south rows
    // in a navigation zone of their own: the bookstand north, the sleeping
    // place 8 m south of it.
    constexpr TSF32 g_fSlumberZoneX  = 4450.0f;
    // The zone's outline reaches 600 either way from this centre, from -2100 to -900, so the
    // bookstand at -1100 and the sleeping place at -1900 each keep 200 of walkable ground behind
    // them. Moving either one means checking the outline in g_AddSampleSlumber too.
    constexpr TSF32 g_fSlumberZoneZ  = -1500.0f;
    constexpr TSF32 g_fSlumberDayZ   = -1100.0f;
    constexpr TSF32 g_fSlumberNightZ = -1900.0f;
    constexpr TSF32 g_fSlumberStartZ = -1300.0f;

    // One sleeper with his day place and his night place. The three entities share one x, so his
    // way between them is a straight north-south line.
    struct SSlumber
    {
        char const *         m_pcSleeper;
        char const *         m_pcBookstand;
        char const *         m_pcPlace;
        gEInteractionUseType m_enuUseType;
        // The script that runs before the sleep itself; it differs between bed and ground, while
        // the sleep script is the same for both.
        char const *         m_pcPreInteract;
        char const *         m_pcMesh; // nullptr: nothing drawn, a spot on the ground
        TSF32                m_fX;
    };

    // The cast is unchecked and relies on the property set type asked for. A null set stays null
    // through it, so callers test the result before use.
    gCInteraction_PS * SlumberUse(eCDynamicEntity & a_Place)
    {
        return static_cast<gCInteraction_PS *>(a_Place.GetPropertySet(eEPropertySetType_Interaction));
    }

    // Returns false at the first step that fails, leaving the entities placed so far without the
    // rest of their setup.
    bool SlumberAdd(gCDynamicLayer & a_Layer, SSlumber const & a_Slumber)
    {
        eCDynamicEntity * pBookstand =
            g_SamplePlaceAt(a_Layer, a_Slumber.m_pcBookstand, a_Slumber.m_fX, g_fSlumberDayZ);
        eCDynamicEntity * pPlace   = g_SamplePlaceAt(a_Layer, a_Slumber.m_pcPlace, a_Slumber.m_fX, g_fSlumberNightZ);
        eCDynamicEntity * pSleeper = g_SamplePlaceAt(a_Layer, a_Slumber.m_pcSleeper, a_Slumber.m_fX, g_fSlumberStartZ);
        if (!pBookstand || !pPlace || !pSleeper)
            return false;
        // By day the bookstand's own task, the study.
        g_SampleAddInteractionUse(*pBookstand, gEInteractionUseType_Bookstand, {gEInteractionType_Interact_NPC});
        gCInteraction_PS * pStudy = SlumberUse(*pBookstand);
        // At night the place's scripts, under the interaction frame.
        g_SampleAddInteractionUse(*pPlace, a_Slumber.m_enuUseType, {gEInteractionType_Interact_NPC});
        gCInteraction_PS * pSleep = SlumberUse(*pPlace);
        // The count is tested because GetInteractionAt(0) below is used without a null check.
        if (!pStudy || !pSleep || pSleep->GetInteractionCount() < 1)
            return false;
        // The day's work is a routine task on the property set as a whole, whereas the night's
        // scripts go on the single interaction inside it.
        pStudy->AccessRoutineTask()  = gCScriptProxyAIState(bCString("ZS_Study"));
        gCInteraction * pInteraction = pSleep->GetInteractionAt(0);
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(a_Slumber.m_pcPreInteract)));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_NPC_Sleep")));
        if (a_Slumber.m_pcMesh)
            g_SampleAddMesh(*pPlace, a_Slumber.m_pcMesh);
        // The day place comes before the night place in the arguments; swapped, he would study at
        // night. It comes last, when both places have their scripts.
        return g_SampleMakeDailySleeper(*pSleeper, *pBookstand, *pPlace);
    }
} // namespace

namespace
{
    // The evening's workers south-east of the thieving yard, in a
    // navigation zone of their own: each of the plain daily routine at a
    // place of the interaction frame, his working point, which he walks to
    // from two metres south of it and works as its NPC script has him (and
    // again, as his routine goes on at the same place).
    struct SWorkPlace
    {
        char const *         m_pcName; // "Sample_Work<name>", its worker "Sample_Worker<name>"
        gEInteractionUseType m_enuUseType;
        char const *         m_pcInteract;
        // Rows that stop after the third value get these defaults. The values are positional, so a
        // row that changes only the last one, such as "Pee", has to repeat this one.
        char const *         m_pcPre = "PreInteract_NPC"; // the walk there, and what comes before the work
        char const *         m_pcCan = "CanInteract_NPC";
    };

    // A row's position decides where it stands, so a row inserted in the middle shifts the later
    // ones, while one appended moves nothing. Names must stay unique, as the entity names are made
    // from them.
    SWorkPlace const g_arrWorkPlaces[] = {
        {"Fountain", gEInteractionUseType_Fountain, "Interact_NPC_Fountain"},
        {"Alchemy", gEInteractionUseType_Alchemy, "Interact_NPC_Alchemy"},
        {"Bookstand", gEInteractionUseType_Bookstand, "Interact_NPC_Bookstand"},
        {"LizardBook", gEInteractionUseType_LizardBook, "Interact_NPC_LizardBook"},
        {"Cauldron", gEInteractionUseType_Cauldron, "Interact_NPC_Cauldron"},
        {"Bard", gEInteractionUseType_Bard, "Interact_NPC_Bard"},
        {"Barbecue", gEInteractionUseType_Barbecue, "Interact_NPC_Barbecue"},
        {"Fieldwork", gEInteractionUseType_Fieldwork, "Interact_NPC_Fieldwork"},
        {"Plunder", gEInteractionUseType_Plunder, "Interact_NPC_Plunder"},
        {"SweepFloor", gEInteractionUseType_SweepFloor, "Interact_NPC_SweepFloor"},
        {"Chest", gEInteractionUseType_Chest, "Interact_NPC_Chest"},
        {"Cupboard", gEInteractionUseType_Cupboard, "Interact_NPC_Cupboard"},
        {"Throne", gEInteractionUseType_Throne, "Interact_NPC_Throne"},
        {"Stove", gEInteractionUseType_Stove, "Interact_NPC_Stove"},
        {"LookAt", gEInteractionUseType_LookAt, "Interact_NPC_LookAt"},
        {"Flute", gEInteractionUseType_Flute, "Interact_NPC_Flute"},
        {"Waterpipe", gEInteractionUseType_Waterpipe, "Interact_NPC_Waterpipe"},
        {"Pee", gEInteractionUseType_Pee, "Interact_NPC_Pee", "PreInteract_NPC", "CanInteract_Male"},
        {"BossStand", gEInteractionUseType_Boss, "Interact_NPC_Boss_Stand"},
        {"BossPace", gEInteractionUseType_Pace, "Interact_NPC_Boss_Pace"},
        {"Trader", gEInteractionUseType_Trader, "Interact_NPC_Trader"},
        {"Goldsmith", gEInteractionUseType_Goldsmith, "Interact_NPC_Goldsmith"},
        {"WriteScroll", gEInteractionUseType_WriteScroll, "Interact_NPC_WriteScroll"},
        {"PracticeMagic", gEInteractionUseType_PracticeMagic, "Interact_NPC_PracticeMagic"},
        {"Roam", gEInteractionUseType_Roam, "Interact_NPC_Monster_Roam"},
        {"Bathtub", gEInteractionUseType_Bathtub, "Interact_NPC_Bathtub"},
        {"Bench", gEInteractionUseType_Bench, "Interact_NPC_Bench"},
        {"SitGround", gEInteractionUseType_SitGround, "Interact_NPC_SitGround"},
        {"Stand", gEInteractionUseType_Stand, "Interact_NPC_Stand"},
        {"PracticeSword", gEInteractionUseType_PracticeSword, "Interact_NPC_PracticeSword"},
        {"Stool", gEInteractionUseType_Stool, "Interact_NPC_Stool"},
        {"Anvil", gEInteractionUseType_Anvil, "Interact_NPC_Anvil"},
        {"Forge", gEInteractionUseType_Forge, "Interact_NPC_Forge"},
        {"CoolWeapon", gEInteractionUseType_CoolWeapon, "Interact_NPC_CoolWeapon"},
        {"GrindStone", gEInteractionUseType_GrindStone, "Interact_NPC_GrindStone"},
        {"PickGround", gEInteractionUseType_PickGround, "Interact_NPC_PickGround"},
        {"DigGround", gEInteractionUseType_DigGround, "Interact_NPC_DigGround"},
        {"PickOre", gEInteractionUseType_PickOre, "Interact_NPC_PickOre"},
        {"Dance", gEInteractionUseType_Dance, "Interact_NPC_Dance"},
        {"PracticeStaff", gEInteractionUseType_PracticeStaff, "Interact_NPC_PracticeStaff"},
        {"Spectator", gEInteractionUseType_Spectator, "Interact_NPC_Spectator"},
        {"Guard", gEInteractionUseType_Guard, "Interact_NPC_Guard", "PreInteract_NPC_Guard"},
        {"Attack", gEInteractionUseType_Attack, "Interact_NPC_Attack", "PreInteract_NPC_Attack"},
        {"TakeCrate", gEInteractionUseType_TakeCarryable, "Interact_NPC_TakeCarryCrate",
         "PreInteract_NPC_TakeCarryCrate"},
        {"DropCrate", gEInteractionUseType_DropCarryable, "Interact_NPC_DropCarryCrate",
         "PreInteract_NPC_DropCarryCrate"},
        {"Unconscious", gEInteractionUseType_None, "Interact_NPC_Unconscious"},
    };

    // Five rows running east, 1.5 m between the places, 3 m between the
    // rows.
    constexpr TSF32 g_fWorkFirstX   = 3300.0f;
    constexpr TSF32 g_fWorkFirstZ   = -3300.0f;
    constexpr TSF32 g_fWorkStepX    = 150.0f;
    // Negative, as south is towards smaller z.
    constexpr TSF32 g_fWorkRowZ     = -300.0f;
    constexpr int   g_iWorkPerRow   = 10;
    // Two metres south of his own place, which leaves the worker one metre north of the next row's
    // place: -3500 in the first row, with the second row at -3600.
    constexpr TSF32 g_fWorkerStartZ = -200.0f;

    // The index counts from zero through the table and gives the grid cell: index 23 is column 3
    // of row 2, so the place stands at x 3750, z -3900 and its worker at z -4100.
    bool WorkAdd(gCDynamicLayer & a_Layer, SWorkPlace const & a_Place, int a_iIndex)
    {
        TSF32 const       fX      = g_fWorkFirstX + g_fWorkStepX * static_cast<TSF32>(a_iIndex % g_iWorkPerRow);
        // The division is done on integers, before the cast, so that all ten places of a row get
        // the same z.
        TSF32 const       fZ      = g_fWorkFirstZ + g_fWorkRowZ * static_cast<TSF32>(a_iIndex / g_iWorkPerRow);
        std::string const strName = a_Place.m_pcName;
        // The joined name is a temporary that lives only until the call returns.
        eCDynamicEntity * pPlace  = g_SamplePlaceAt(a_Layer, ("Sample_Work" + strName).c_str(), fX, fZ);
        eCDynamicEntity * pWorker =
            g_SamplePlaceAt(a_Layer, ("Sample_Worker" + strName).c_str(), fX, fZ + g_fWorkerStartZ);
        if (!pPlace || !pWorker)
            return false;
        g_SampleAddInteractionUse(*pPlace, a_Place.m_enuUseType, {gEInteractionType_Interact_NPC});
        gCInteraction_PS * pUse = SlumberUse(*pPlace);
        if (!pUse || pUse->GetInteractionCount() < 1)
            return false;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        // This script is wrapped in a different proxy type from the two below it.
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(a_Place.m_pcCan)));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(a_Place.m_pcPre)));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(a_Place.m_pcInteract)));
        // The same entity serves as day and night place, so his routine keeps him at his work
        // around the clock.
        return g_SampleMakeDailySleeper(*pWorker, *pPlace, *pPlace);
    }
} // namespace

bool g_AddSampleWorkers(gCDynamicLayer & a_Layer)
{
    bool bAdded = true;
    int  iIndex = 0;
    // WorkAdd stands left of the && so that it runs even after an earlier failure; the other way
    // round, the first failure would skip the remaining rows.
    for (SWorkPlace const & Place : g_arrWorkPlaces)
        bAdded = WorkAdd(a_Layer, Place, iIndex++) && bAdded;
    // The outline below is relative to this point and spans x 3175 to 4775 and z -4800 to -3100.
    // The fifth row's workers start at -4700, just inside; a sixth row, from the 51st entry on,
    // would put its workers at -5000, outside the zone.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_WorkZone", 3975.0f, -3900.0f);
    return pZone &&
           g_SampleAddNavZone(*pZone, {bCVector(-800.0f, 0.0f, -900.0f), bCVector(800.0f, 0.0f, -900.0f),
                                       bCVector(800.0f, 0.0f, 800.0f), bCVector(-800.0f, 0.0f, 800.0f)}) &&
           bAdded;
}

bool g_AddSampleSlumber(gCDynamicLayer & a_Layer)
{
    // The x values lie 150 either side of the zone's centre at 4450, well within its half width of
    // 450.
    SSlumber const arrSlumbers[] = {
        {g_pcSampleBedSleeperName, "Sample_BedSleeperBookstand", "Sample_SlumberBed", gEInteractionUseType_Bed,
         "PreInteract_NPC_SleepBed", g_pcSampleBedMesh, 4300.0f},
        {g_pcSampleGroundSleeperName, "Sample_GroundSleeperBookstand", "Sample_SlumberGround",
         gEInteractionUseType_SleepGround, "PreInteract_NPC_SleepGround", nullptr, 4600.0f},
    };
    bool bAdded = true;
    for (SSlumber const & Slumber : arrSlumbers)
        bAdded = SlumberAdd(a_Layer, Slumber) && bAdded;
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_SlumberZone", g_fSlumberZoneX, g_fSlumberZoneZ);
    // The pointer is tested before it is dereferenced, and bAdded comes last so that the zone is
    // still laid when a sleeper failed.
    return pZone &&
           g_SampleAddNavZone(*pZone, {bCVector(-450.0f, 0.0f, -600.0f), bCVector(450.0f, 0.0f, -600.0f),
                                       bCVector(450.0f, 0.0f, 600.0f), bCVector(-450.0f, 0.0f, 600.0f)}) &&
           bAdded;
}
