/*
 * Registration objects at the end make these functions callable by name. The plain scripts get
 * self, other and a number and answer 0 or 1, while the inventory-use functions work through
 * numbered steps and return TSFalse when the common container command does. A container use runs
 * that command first, then creates its goods with a log line or, for an empty shell, only gives a
 * message, and last resumes the player's task. The count of opened shells is kept in a game
 * variable, so it lasts from one use to the next.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// The story's own items and places: bags and purses that turn into gold or
// goods when opened, the shell that holds a pearl only now and then, the
// item that must not be opened, the sarcophagus that opens only after its
// quest, the item line of the container items, the empty container's line
// and the test script that kills the three test fighters at once.

namespace
{
    // The item an entity stands for: a template handed over as an entity,
    // or the template an entity of the world was made from.
    Template StoryTemplateOf(Entity const & a_Item)
    {
        // The cast gives null for an entity that is not itself a template, and then the entity's
        // own template is taken. That one may be invalid too, so CreateItemsLog checks the result
        // before it creates anything.
        Template const Direct(dynamic_cast<eCTemplateEntity const *>(a_Item.GetInstance()));
        return Direct.IsValid() ? Direct : a_Item.GetTemplate();
    }

    // The log line repeats the requested template and count; it does not look at what CreateItems
    // gave back.
    void StoryCreateItemsLog(Entity const & a_Receiver, Template const & a_Item, int a_iCount)
    {
        PSInventory(a_Receiver).CreateItems(a_Item, a_iCount, gEStackType_Normal);
        Panelkit::PrintItemLog(a_Item, a_iCount);
    }

    // Self receives the items, and other says which item is meant, either as a template or as an
    // entity made from one. The number is the count to create.
    std::intptr_t CreateItemsLog(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iCount)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Template const     Item = StoryTemplateOf(Call.Other);
        // Both conditions are checked before the inventory is touched, so a call that returns 0
        // has neither created nor logged anything.
        if (Call.Self == None || !Item.IsValid())
            return 0;
        // Script numbers are pointer-sized while the inventory takes an int, so a caller has to
        // keep the count within the int range.
        StoryCreateItemsLog(Call.Self, Item, static_cast<int>(a_iCount));
        return 1;
    }

    // The spoken line and the log line belong together; the empty container and the empty shells
    // share them here so that both give the same answer.
    void StoryNothingToGet()
    {
        PlayerSaySVM(bCString("NothingToGet"), 3);
        Panelkit::PrintGameLog(eCLocString(bCString("STORY_NothingToGet")).GetText(), 1, false);
    }

    // No argument is read, so the answer does not depend on who calls it or on what.
    std::intptr_t ContainerItem_Empty(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        StoryNothingToGet();
        return 1;
    }

    // The general check decides first, and the quest can only narrow its answer, never widen it.
    std::intptr_t CanInteract_Player_SarcophagusTitanlord(gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                                                          void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // This refusal is silent. Because it comes before the quest test, the spoken "BadIdea" is
        // heard only when the quest is the one thing in the way.
        if (s_CanInteract(Call.Self, Call.Other, 0) == 0)
            return 0;
        if (QuestManager::IsSucceeded(bCString("Ursegor_Freedom")))
            return 1;
        PlayerSaySVMLine(bCString("BadIdea"));
        return 0;
    }

    // The three test fighters the kill-them-all test script names.
    char const * const g_arrMultiKillNames[] = {"Test_Fighter_01", "Test_Fighter_02", "Test_Fighter_03"};

    // The fighters are passed to the Kill script as other, with None as self, so no killer is
    // named.
    std::intptr_t MultiKill(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_Kill("Kill");
        Entity                      arrFighters[3];
        // All three names are resolved before the first kill, so nothing a kill sets off can
        // change which entities the later names find.
        for (int i = 0; i < 3; ++i)
            arrFighters[i] = Entity::GetEntity(bCString(g_arrMultiKillNames[i]));
        for (Entity const & Fighter : arrFighters)
            s_Kill(None, Fighter, 0);
        return 1;
    }

    // Each use that reaches its end in this file calls this last: after the goods, after the empty
    // shell's message and after the refusal. The early returns, for a command that gave false or
    // for steps that are over, do not call it.
    void StoryResume(Entity const & a_Player)
    {
        static gCScriptByName const s_Resume("ResumePlayerTask");
        s_Resume(a_Player, None, 0);
    }

    // The use of a container item: its use effect and one item of the
    // stack gone, by the common container use.
    TSBool StoryOpenContainer(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                              gSInteractArgs const & a_Args)
    {
        // A function-local static is built on the first call and then shared by all later
        // container uses.
        static gCAICommand const s_Open("InventoryUse_Player_ContainerBase");
        // The nothrow form gives null instead of an exception when memory runs out. The pointer
        // goes straight to the command, and nothing here deletes it.
        return s_Open(a_Stack, a_pUnit,
                      new (std::nothrow)
                          gSAIScriptArgs(a_Args.Self.GetInstance(), a_Args.Other.GetInstance(), a_Args.Param));
    }

    // What one container yields. The name is kept as a bare pointer, so it has to outlive the
    // object; the string literals used below do.
    struct SStoryContent
    {
        char const * m_pcTemplate;
        int          m_iCount;
    };

    // The content is a template argument because a registered function takes only the stack and
    // the unit, which leaves no room to pass it. Each content object thus gets its own function:
    // the one for g_GoldBagSmall creates 25 of It_Gold.
    template <SStoryContent const & CONTENT>
    TSBool StoryContainerUse(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // A false answer from the opening command ends this call before any goods exist. A true
        // answer lets control run on to the next step in the same call.
        if (Steps.Run(0) && !StoryOpenContainer(a_Stack, a_pUnit, Args))
            return TSFalse;
        // This test has to stand between the two steps; without it, a use that is already over
        // could still go on to hand out its goods.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The goods are created before the player's task resumes, so whatever the task does
            // next finds them in the inventory.
            StoryCreateItemsLog(Args.Self, Template(bCString(CONTENT.m_pcTemplate)), CONTENT.m_iCount);
            StoryResume(Args.Self);
        }
        return TSTrue;
    }

    // These must stay named objects of static storage, since StoryContainerUse takes them by
    // reference as template arguments. A new container of this kind needs one object here and one
    // registration below.
    SStoryContent const g_GoldBagSmall{"It_Gold", 25};
    SStoryContent const g_GoldBagMedium{"It_Gold", 50};
    SStoryContent const g_GoldBagLarge{"It_Gold", 100};
    SStoryContent const g_PacketHemlar{"It_Joint", 5};
    SStoryContent const g_PurseCosta{"It_Gold", 300};

    // The first shell ever opened holds a pearl, then nine are empty, and
    // the tenth after a pearl holds the next.
    TSBool InventoryUse_Player_Shell(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // The shell is used up in the same way whether or not it turns out to hold a pearl, since
        // the content is decided only in step 1.
        if (Steps.Run(0) && !StoryOpenContainer(a_Stack, a_pUnit, Args))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            bCString const strCounter("shellnumber");
            // A missing variable means that no shell has been counted yet, so the first one skips
            // the count and goes straight to the pearl.
            if (InfoSystem::ExistsGameVariable(strCounter))
            {
                // The old value decides and the raised one is stored. After a pearl the counter is
                // 1, so the next nine shells read 1 to 9 and are empty; the one after them reads
                // 10 and falls through to the pearl.
                int const iOpened = InfoSystem::GetGameVariable(strCounter);
                InfoSystem::SetGameVariable(strCounter, iOpened + 1);
                if (iOpened < 10)
                {
                    StoryNothingToGet();
                    StoryResume(Args.Self);
                    return TSTrue;
                }
            }
            PlayerSaySVM(bCString("OpenLock"), 5);
            StoryCreateItemsLog(Args.Self, Template(bCString("It_Pearl")), 1);
            // This overwrites the 11 that was stored just above on the tenth shell, and it creates
            // the variable on the very first one. Starting at 1 instead of 0 is what makes the
            // empty run nine long and not ten.
            InfoSystem::SetGameVariable(strCounter, 1);
            StoryResume(Args.Self);
        }
        return TSTrue;
    }

    // Refused, and the item stays.
    TSBool InventoryUse_Player_DoNotOpen(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // The only step. The container command is not started here, which is why the item is not
        // used up, but the player's task still has to be resumed.
        if (Steps.Run(0))
        {
            PlayerSaySVM(bCString("BadIdea"), 1);
            Panelkit::PrintGameLog(eCLocString(bCString("STORY_BadIdea")).GetText(), 1, false);
            StoryResume(Args.Self);
        }
        return TSTrue;
    }

    // Scripts are found by these strings and not by the C++ names, so changing a string breaks its
    // callers even though everything still compiles.
    gCScriptRegistration const s_RegCreateItemsLog("CreateItemsLog", &CreateItemsLog, __FILE__);
    gCScriptRegistration const s_RegContainerItem_Empty("ContainerItem_Empty", &ContainerItem_Empty, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_SarcophagusTitanlord("CanInteract_Player_SarcophagusTitanlord",
                                                                            &CanInteract_Player_SarcophagusTitanlord,
                                                                            __FILE__);
    gCScriptRegistration const s_RegMultiKill("MultiKill", &MultiKill, __FILE__);
    // Functions that take the stack and the unit are registered with this type; those that take
    // self, other and a number use the one above.
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_GoldBagSmall("InventoryUse_Player_GoldBagSmall",
                                                                               &StoryContainerUse<g_GoldBagSmall>,
                                                                               __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_GoldBagMedium("InventoryUse_Player_GoldBagMedium",
                                                                                &StoryContainerUse<g_GoldBagMedium>,
                                                                                __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_GoldBagLarge("InventoryUse_Player_GoldBagLarge",
                                                                               &StoryContainerUse<g_GoldBagLarge>,
                                                                               __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_PacketHemlar("InventoryUse_Player_PacketHemlar",
                                                                               &StoryContainerUse<g_PacketHemlar>,
                                                                               __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_PurseCosta("InventoryUse_Player_PurseCosta",
                                                                             &StoryContainerUse<g_PurseCosta>,
                                                                             __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Shell("InventoryUse_Player_Shell",
                                                                        &InventoryUse_Player_Shell, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_DoNotOpen("InventoryUse_Player_DoNotOpen",
                                                                            &InventoryUse_Player_DoNotOpen, __FILE__);
} // namespace
