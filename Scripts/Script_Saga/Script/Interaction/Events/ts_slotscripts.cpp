/*
 * Reacts to items entering and leaving the slots of an object, which is self, while the item is
 * other. The plain pair moves the object's state graph whatever the item is. The named pairs are
 * all made from one template, which compares the item's name with a table entry and then triggers
 * or untriggers the object. The registrations at the end bind each script name to a table index
 * and a direction, so table and registrations must be changed together.
 */
#include <cstdint>

#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// What objects with slots do when an item is put into one of their slots
// or taken out: the plain pair opens and closes the object's state graph;
// the named pairs pass the object's trigger on while the one bust or skull
// the socket waits for lies there (the item is known by its name, exactly
// as written).

namespace
{
    // The item is not looked at, so anything put into the slot opens the object. The state graph
    // has to know a state of exactly this name.
    std::intptr_t OnAttachSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSStateGraph(Call.Self).GoToState(bCString("Opened"));
        return 1;
    }

    // Taking any item out sends the graph to Closed; other slots of the object that may still be
    // filled are not asked about.
    std::intptr_t OnDetachSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSStateGraph(Call.Self).GoToState(bCString("Closed"));
        return 1;
    }

    // The items the named sockets wait for, in the order of the pairs.
    char const * const g_arrSlotItems[] = {
        "It_Bust_LizardPriest",
        "It_Bust_Oldmine",
        "It_Bust_VulcanTemple_MainDoor",
        "It_Bust_VulcanTemple_Breakthrough",
        "It_Bust_BD_Vulcan_Left",
        "It_Bust_BD_Vulcan_Left",
        "It_Bust_BD_Vulcan_Left",
        "It_Bust_BD_DonCamp",
        "It_Skull_Titanlord",
        "It_Skull_UndeadWarrior",
        "It_Skull_UndeadPriest",
        "It_Skull_UndeadBeast",
        "It_Bust_BD_Farm",
        "It_Bust_Titanlord_Chamber",
        "It_Bust_UndeadChambers",
    };

    // SOCKET is the index into g_arrSlotItems and ATTACH the direction, both fixed at compile
    // time. Each registration below thus gets a plain function of its own with the common script
    // signature, and needs no data at run time to know its socket.
    template <int SOCKET, bool ATTACH>
    std::intptr_t OnSlotOfSocket(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // The test for None comes first, so that a name is asked only of an existing entity. A
        // wrong item leaves the object untouched but still returns 1, so the result does not tell
        // whether the trigger was passed on. For socket 1, It_Bust_Oldmine goes on to the trigger,
        // while It_Bust_BD_Farm ends here.
        if (Call.Other == None || Call.Other.GetName() != bCString(g_arrSlotItems[SOCKET]))
            return 1;
        // None is passed as the cause, so the item is not handed on as the one who set the object
        // off. Removing the awaited item undoes the trigger by the same name test, and removing
        // any other item changes nothing.
        if (ATTACH)
            Call.Self.Trigger(None);
        else
            Call.Self.UnTrigger(None);
        return 1;
    }

    // This pair stands outside the table and serves objects that accept any item.
    gCScriptRegistration const s_RegOnAttachSlot("OnAttachSlot", &OnAttachSlot, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot("OnDetachSlot", &OnDetachSlot, __FILE__);
    // From here on, each attach and detach pair must carry the same index. With different ones,
    // the item that triggers the object would not be the one that untriggers it. An entry inserted
    // in the middle of the table shifts all later indices, so a new socket is best added at the
    // end.
    gCScriptRegistration const s_RegOnAttachSlot_BD_VulcanRight_MainDoor("OnAttachSlot_BD_VulcanRight_MainDoor",
                                                                         &OnSlotOfSocket<0, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_BD_VulcanRight_MainDoor("OnDetachSlot_BD_VulcanRight_MainDoor",
                                                                         &OnSlotOfSocket<0, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_OldmineGate("OnAttachSlot_OldmineGate", &OnSlotOfSocket<1, true>,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_OldmineGate("OnDetachSlot_OldmineGate", &OnSlotOfSocket<1, false>,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_VulcanTemple_MainDoor("OnAttachSlot_VulcanTemple_MainDoor",
                                                                       &OnSlotOfSocket<2, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_VulcanTemple_MainDoor("OnDetachSlot_VulcanTemple_MainDoor",
                                                                       &OnSlotOfSocket<2, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_VulcanTemple_Breakthrough("OnAttachSlot_VulcanTemple_Breakthrough",
                                                                           &OnSlotOfSocket<3, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_VulcanTemple_Breakthrough("OnDetachSlot_VulcanTemple_Breakthrough",
                                                                           &OnSlotOfSocket<3, false>, __FILE__);
    // Indices 4, 5 and 6 name the same bust, It_Bust_BD_Vulcan_Left, for three separate script
    // names. Each still has its own entry, so one of them can be given another item without
    // touching the other two.
    gCScriptRegistration const s_RegOnAttachSlot_BD_VulcanLeft("OnAttachSlot_BD_VulcanLeft", &OnSlotOfSocket<4, true>,
                                                               __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_BD_VulcanLeft("OnDetachSlot_BD_VulcanLeft", &OnSlotOfSocket<4, false>,
                                                               __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_BD_VulcanLeft_RDoor("OnAttachSlot_BD_VulcanLeft_RDoor",
                                                                     &OnSlotOfSocket<5, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_BD_VulcanLeft_RDoor("OnDetachSlot_BD_VulcanLeft_RDoor",
                                                                     &OnSlotOfSocket<5, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_BD_VulcanLeft_LDoor("OnAttachSlot_BD_VulcanLeft_LDoor",
                                                                     &OnSlotOfSocket<6, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_BD_VulcanLeft_LDoor("OnDetachSlot_BD_VulcanLeft_LDoor",
                                                                     &OnSlotOfSocket<6, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_BD_DonCamp("OnAttachSlot_BD_DonCamp", &OnSlotOfSocket<7, true>,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_BD_DonCamp("OnDetachSlot_BD_DonCamp", &OnSlotOfSocket<7, false>,
                                                            __FILE__);
    // The sockets 01 to 04 use the indices 8 to 11, the four skulls: 01 waits for
    // It_Skull_Titanlord and 04 for It_Skull_UndeadBeast.
    gCScriptRegistration const s_RegOnAttachSlot_TitanDungeon_Lord_01("OnAttachSlot_TitanDungeon_Lord_01",
                                                                      &OnSlotOfSocket<8, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_TitanDungeon_Lord_01("OnDetachSlot_TitanDungeon_Lord_01",
                                                                      &OnSlotOfSocket<8, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_TitanDungeon_Lord_02("OnAttachSlot_TitanDungeon_Lord_02",
                                                                      &OnSlotOfSocket<9, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_TitanDungeon_Lord_02("OnDetachSlot_TitanDungeon_Lord_02",
                                                                      &OnSlotOfSocket<9, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_TitanDungeon_Lord_03("OnAttachSlot_TitanDungeon_Lord_03",
                                                                      &OnSlotOfSocket<10, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_TitanDungeon_Lord_03("OnDetachSlot_TitanDungeon_Lord_03",
                                                                      &OnSlotOfSocket<10, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_TitanDungeon_Lord_04("OnAttachSlot_TitanDungeon_Lord_04",
                                                                      &OnSlotOfSocket<11, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_TitanDungeon_Lord_04("OnDetachSlot_TitanDungeon_Lord_04",
                                                                      &OnSlotOfSocket<11, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_BD_Farm("OnAttachSlot_BD_Farm", &OnSlotOfSocket<12, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_BD_Farm("OnDetachSlot_BD_Farm", &OnSlotOfSocket<12, false>, __FILE__);
    gCScriptRegistration const s_RegOnAttachSlot_TitanDungeon_Lord_Chamber("OnAttachSlot_TitanDungeon_Lord_Chamber",
                                                                           &OnSlotOfSocket<13, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_TitanDungeon_Lord_Chamber("OnDetachSlot_TitanDungeon_Lord_Chamber",
                                                                           &OnSlotOfSocket<13, false>, __FILE__);
    // Index 14 is the last of the table's 15 entries; a further socket needs a new entry before it
    // can use 15.
    gCScriptRegistration const s_RegOnAttachSlot_TitanDungeon_UndeadChambers("OnAttachSlot_TitanDungeon_UndeadChambers",
                                                                             &OnSlotOfSocket<14, true>, __FILE__);
    gCScriptRegistration const s_RegOnDetachSlot_TitanDungeon_UndeadChambers("OnDetachSlot_TitanDungeon_UndeadChambers",
                                                                             &OnSlotOfSocket<14, false>, __FILE__);
} // namespace
