/*
 * Implements ten console commands that change the running game: items, skills, property sets,
 * sectors, maps, the tutorial and the end fight. Most handlers decode the request and branch on
 * its mode: help prompts for the parameter being typed, completion overwrites that parameter in
 * place, and execution resolves the named entities, refuses with a message or a plain 0, or acts.
 * Small shared helpers read, convert and write the parameters. No handler keeps a position between
 * calls, since the text already in the parameter tells the next completion where to go on.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_map_ps.h"
#include "game/npc/ts_skills_ps.h"

// The console's commands that act on characters, items, sectors and the
// end fight. The request protocol is that of the other console commands:
// help on the parameter being typed, its completion, or the execution;
// parameters beyond those typed count as empty texts.

namespace
{
    // A zero argument becomes a null pointer; the handlers test for that before touching the
    // request.
    eSConsoleCommand * WorldCmdRequest(std::intptr_t a_iArgument)
    {
        return reinterpret_cast<eSConsoleCommand *>(a_iArgument);
    }

    TSI32 WorldCmdCount(eSConsoleCommand const & a_Request)
    {
        return a_Request.m_arrArguments.GetCount();
    }

    // The parameter converted straight from the request's own text.
    bCString WorldCmdText(eSConsoleCommand const & a_Request, TSI32 a_iNumber)
    {
        // Numbers count from 1. Because a missing parameter reads as empty, a handler may fetch
        // one before checking the count, as ConsolePSModify and ConsoleSector do with the first.
        if (a_iNumber < 1 || a_iNumber > WorldCmdCount(a_Request))
            return bCString(bCUnicodeString());
        return bCString(a_Request.m_arrArguments[a_iNumber - 1]);
    }

    // Replaces a parameter that exists and ignores any other number; it does not lengthen the
    // list.
    void WorldCmdSet(eSConsoleCommand & a_Request, TSI32 a_iNumber, bCString const & a_strText)
    {
        if (a_iNumber >= 1 && a_iNumber <= WorldCmdCount(a_Request))
            a_Request.m_arrArguments[a_iNumber - 1] = bCUnicodeString(a_strText);
    }

    void WorldCmdOutput(eSConsoleCommand & a_Request, std::string const & a_strText)
    {
        a_Request.m_strOutput = bCUnicodeString(bCString(a_strText.c_str()));
    }

    // Turns a null text into an empty string, because std::string must not be built from a null
    // pointer.
    std::string WorldCmdString(bCString const & a_strText)
    {
        return a_strText.GetText() ? a_strText.GetText() : "";
    }

    // Reads leading digits with an optional minus sign and ignores what follows: "12abc" gives 12.
    // Text that does not start with a number, including one with a leading blank or plus sign,
    // gives 0, and so does a value too large for the type.
    TSI32 WorldCmdNumber(bCString const & a_strText)
    {
        std::string const strText = WorldCmdString(a_strText);
        TSI32             iValue  = 0;
        auto const        Result  = std::from_chars(strText.data(), strText.data() + strText.size(), iValue);
        return Result.ec == std::errc() ? iValue : 0;
    }

    // The number plus one ("%d"); 0 for an empty text.
    bCString WorldCmdNextNumber(bCString const & a_strText)
    {
        // "5" becomes "6" and "-1" becomes "0"; an empty or non-numeric text reads as 0 and so
        // becomes "1".
        TSI32 const iValue = WorldCmdNumber(a_strText);
        char        acText[16];
        // The largest value is kept as it is, since adding one would overflow a signed integer.
        // The longest result, "-2147483648", takes 12 bytes with its terminator and fits the
        // buffer.
        std::snprintf(acText, sizeof(acText), "%d", iValue == INT32_MAX ? iValue : iValue + 1);
        return bCString(acText);
    }

    // Whatever does not contain a lower-case "off" counts as on, an empty text included.
    bool WorldCmdOnOff(bCString const & a_strText)
    {
        std::string const strText = WorldCmdString(a_strText);
        return strText.find("off") == std::string::npos;
    }

    // Only a text beginning with "on" turns into "off"; an empty or partly typed one becomes "on",
    // so repeated completion alternates between the two.
    bCString WorldCmdToggle(bCString const & a_strText)
    {
        return bCString(WorldCmdString(a_strText).rfind("on", 0) == 0 ? "off" : "on");
    }

    // A name completion: the next name after the text, or the first of the
    // list when none follows (so that repeated TAB presses cycle).
    template <class F> bCString WorldCmdCycle(bCString const & a_strText, F && a_fnNext)
    {
        // Relies on a_fnNext returning its argument unchanged when no name follows; that is the
        // signal to start again from the empty text. With names A and B: empty gives A, A gives B,
        // and B comes back unchanged and so gives A.
        bCString strNext = a_fnNext(a_strText);
        if (strNext == a_strText)
            return a_fnNext(bCString());
        return strNext;
    }

    bCString WorldCmdNextNPC(bCString const & a_strText)
    {
        return WorldCmdCycle(a_strText,
                             [](bCString const & a_strAfter) { return Entity::FindNextNPC(a_strAfter, bCString()); });
    }

    bCString WorldCmdNextItemTemplate(bCString const & a_strText)
    {
        return WorldCmdCycle(a_strText,
                             [](bCString const & a_strAfter)
                             {
                                 // Built once, on the first call. It limits completion to names
                                 // beginning with "It_"; executing give has no such limit and
                                 // takes any item template that matches.
                                 static bCString const s_strPrefix("It_");
                                 return World::FindNextTemplate(a_strAfter, s_strPrefix, eEPropertySetType_Item);
                             });
    }

    // The number of parameters present tells which one is being typed, so two parameters select
    // the second prompt. With none, or more than there are prompts, the result is 0 and the output
    // stays as it was.
    std::intptr_t WorldCmdHelp(eSConsoleCommand & a_Request, std::initializer_list<char const *> a_Texts)
    {
        TSI32 const iNumber = WorldCmdCount(a_Request);
        if (iNumber < 1 || iNumber > static_cast<TSI32>(a_Texts.size()))
            return 0;
        // An initializer_list has no index operator, hence the step through begin().
        WorldCmdOutput(a_Request, a_Texts.begin()[iNumber - 1]);
        return 1;
    }

    // The target of give and teach: the player, or the entity parameter 3
    // names.
    Entity WorldCmdTarget(eSConsoleCommand const & a_Request)
    {
        // A third parameter that finds no entity does not fall back to the player, so callers must
        // test GetInstance before using the result.
        return WorldCmdCount(a_Request) >= 3 ? Entity::GetEntity(WorldCmdText(a_Request, 3)) : Entity::GetPlayer();
    }

    // --- give -------------------------------------------------------------------------------

    std::intptr_t ConsoleGive(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = WorldCmdCount(*pRequest);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            // Surplus parameters clear the prompt and count as handled here, whereas WorldCmdHelp
            // alone would return 0 and leave the old output.
            if (iCount > 3)
            {
                pRequest->m_strOutput = bCUnicodeString();
                return 1;
            }
            return WorldCmdHelp(*pRequest, {"please enter template item. ( example: It_Apple )",
                                            "please enter item amount. ( example: 1 )",
                                            "please enter target entity. ( example: Wombat )"});
        // Each position has its own kind of completion: an item template, a number counted
        // upwards, then an NPC name.
        case eEConsoleCommandMode_Complete:
            if (iCount == 1)
                WorldCmdSet(*pRequest, 1, WorldCmdNextItemTemplate(WorldCmdText(*pRequest, 1)));
            else if (iCount == 2)
                WorldCmdSet(*pRequest, 2, WorldCmdNextNumber(WorldCmdText(*pRequest, 2)));
            else if (iCount == 3)
                WorldCmdSet(*pRequest, 3, WorldCmdNextNPC(WorldCmdText(*pRequest, 3)));
            else
                return 0;
            return 1;
        // Execution is the only mode that gets past the switch, so everything below it may assume
        // that mode.
        case eEConsoleCommandMode_Execute:
            break;
        default:
            return 0;
        }
        if (iCount < 1)
        {
            WorldCmdOutput(*pRequest, "not enough parameters given.");
            return 0;
        }
        Entity const Target  = WorldCmdTarget(*pRequest);
        // A missing amount means 1, but an amount that is typed and is not a number reads as 0.
        TSI32 const  iAmount = iCount >= 2 ? WorldCmdNumber(WorldCmdText(*pRequest, 2)) : 1;
        if (!Target.GetInstance())
        {
            WorldCmdOutput(*pRequest, "target entity could not be found.");
            return 0;
        }
        PSInventory Inventory(Target);
        if (!Inventory.IsValid())
        {
            WorldCmdOutput(*pRequest, "target entity has no inventory.");
            return 0;
        }
        bCString strText = WorldCmdText(*pRequest, 1);
        // "all" is turned into the empty text, which every name begins with, so the prefix walk
        // below visits all item templates.
        if (strText == bCString("all"))
            strText = bCString();
        // Counts the kinds of item handed out, not the pieces; the amount per kind is reported
        // separately.
        TSI32 iGiven   = 0;
        auto  GiveKind = [&](bCString const & a_strTemplate)
        {
            Template const Kind(a_strTemplate);
            // AssureItems is given a total to reach, so the amount already held is added: asking
            // for 3 with 2 in the inventory requests 5. A result of -1 is not counted as given.
            if (Inventory.AssureItems(Kind, iAmount + Inventory.GetItemAmount(Kind), gEStackType_Normal) != -1)
                ++iGiven;
        };
        // A text that names a template exactly gives that one alone, even if longer names begin
        // with it too; only otherwise is it treated as a prefix.
        if (!strText.IsEmpty() && Template(strText).IsValid())
            GiveKind(strText);
        else
        {
            // Every item template beginning with the text, in name order. The
            // walk is capped at the number of names it can meet, so that a
            // walk that does not end by itself still ends.
            bTPtrArray<eCTemplateEntity *> arrTemplates;
            // The array is fetched only for its size, which becomes the step limit. Without a
            // scene admin the limit is 0 and the walk gives nothing.
            if (eCSceneAdmin const * pScene = eCSceneAdmin::GetInstance())
                pScene->GetTemplateEntities(arrTemplates, TSTrue, TSFalse, TSFalse, TSTrue, TSTrue);
            bCString    strName = strText;
            TSI32       iSteps  = 0;
            TSI32 const iLimit  = arrTemplates.GetCount();
            while (iSteps++ < iLimit)
            {
                // The search goes on from the last name found while strText stays the prefix.
                // Getting the same name back means that none follows, which is the normal end of
                // the walk.
                bCString const strNext = World::FindNextTemplate(strName, strText, eEPropertySetType_Item);
                if (strNext == strName)
                    break;
                GiveKind(strNext);
                strName = strNext;
            }
        }
        char acText[512];
        // The name is cut to 200 characters, so the whole line fits the buffer. Giving three of
        // one kind reads "1 item added to", the name, then "( each 3 times )". The command returns
        // 1 even when the count is 0.
        std::snprintf(acText, sizeof(acText), "%d %s added to %.200s 's inventory ( each %d times ).", iGiven,
                      iGiven == 1 ? "item" : "items", WorldCmdString(Target.GetName()).c_str(), iAmount);
        WorldCmdOutput(*pRequest, acText);
        return 1;
    }

    // --- teach ------------------------------------------------------------------------------

    std::intptr_t ConsoleTeach(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = WorldCmdCount(*pRequest);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            return WorldCmdHelp(*pRequest, {"please enter skill you want to teach ( example: HP for health ).",
                                            "please enter new skill amount ( example: 1000 ).",
                                            "please enter target entity. ( example: Wombat )"});
        case eEConsoleCommandMode_Complete:
            // The cycle runs over the skill tags, the same texts that execution compares the first
            // parameter with.
            if (iCount == 1)
                WorldCmdSet(*pRequest, 1,
                            WorldCmdCycle(WorldCmdText(*pRequest, 1), [](bCString const & a_strAfter)
                                          { return gCSkills_PS::FindNextSkill(a_strAfter, bCString()); }));
            else if (iCount == 2)
                WorldCmdSet(*pRequest, 2, WorldCmdNextNumber(WorldCmdText(*pRequest, 2)));
            else if (iCount == 3)
                WorldCmdSet(*pRequest, 3, WorldCmdNextNPC(WorldCmdText(*pRequest, 3)));
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Execute:
            break;
        default:
            return 0;
        }
        if (iCount < 1)
        {
            WorldCmdOutput(*pRequest, "not enough parameters given.");
            return 0;
        }
        Entity const Target  = WorldCmdTarget(*pRequest);
        // As with give, a missing amount is 1 and a typed non-number is 0; a 0 here sets the
        // matching skills to 0.
        TSI32 const  iAmount = iCount >= 2 ? WorldCmdNumber(WorldCmdText(*pRequest, 2)) : 1;
        if (!Target.GetInstance())
        {
            WorldCmdOutput(*pRequest, "target entity could not be found.");
            return 0;
        }
        PSSkills Skills(Target);
        if (!Skills.IsValid())
        {
            WorldCmdOutput(*pRequest, "target entity has no valid skill PS.");
            return 0;
        }
        bCString const strTag  = WorldCmdText(*pRequest, 1);
        bool const     bAll    = strTag == bCString("all");
        TSI32          iTaught = 0;
        // Walks the whole skill range and changes each skill whose tag begins with the typed text,
        // ignoring case, so a short text can reach several skills at once.
        for (TSI32 i = 0; i < gESkill_Count; ++i)
        {
            gESkill const    enuSkill = static_cast<gESkill>(i);
            bCString const & strSkill = gCSkills_PS::GetSkillTag(enuSkill);
            // The length test has to come first: the next operand cuts the tag to the length of
            // the typed text, which a shorter tag could not supply.
            if (!bAll && (strSkill.GetLength() < strTag.GetLength() ||
                          bCString(strSkill.GetText(), strTag.GetLength()).CompareNoCase(strTag) != 0))
                continue;
            // The amount replaces the old value and is not added to it, so teaching 1000 leaves
            // the skill at 1000, and a smaller amount lowers it.
            Skills.Modify(enuSkill, iAmount, gESkillModifier_SetToValue);
            // These two stats each have a companion attribute that gets the same value, so the
            // pair stays equal. The extra write does not raise iTaught.
            if (enuSkill == gESkill_Stat_HP)
                Skills.Modify(gESkill_Atrib_HP, iAmount, gESkillModifier_SetToValue);
            else if (enuSkill == gESkill_Stat_MP)
                Skills.Modify(gESkill_Atrib_MP, iAmount, gESkillModifier_SetToValue);
            ++iTaught;
        }
        char acText[512];
        // iTaught counts matching skills and may be 0, in which case the command still reports and
        // returns 1. The name is cut to 200 characters to fit the buffer.
        std::snprintf(acText, sizeof(acText), "%.200s has learned %d %s to level %d.",
                      WorldCmdString(Target.GetName()).c_str(), iTaught, iTaught == 1 ? "skill" : "skills", iAmount);
        WorldCmdOutput(*pRequest, acText);
        return 1;
    }

    // --- PS_modify, edit, ShowSkeleton -----------------------------------------------------

    std::intptr_t ConsolePSModify(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = WorldCmdCount(*pRequest);
        // Resolved before the switch because both completion and execution need the entity. With
        // no parameter the lookup gets an empty name, and the branches that use the target test it
        // first.
        Entity      Target = Entity::GetEntity(WorldCmdText(*pRequest, 1));
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            return WorldCmdHelp(*pRequest, {"please enter NPC name.", "please enter PropertySet name.",
                                            "please enter attribute name.", "please enter new value."});
        case eEConsoleCommandMode_Complete:
        {
            if (iCount < 1 || iCount > 4)
                return 0;
            // The name is still being typed at this point, so it is completed before the test
            // below asks for an existing entity.
            if (iCount == 1)
            {
                WorldCmdSet(*pRequest, 1, WorldCmdNextNPC(WorldCmdText(*pRequest, 1)));
                return 1;
            }
            // Without an entity there are no sets or attributes to offer; the request counts as
            // handled and the parameter keeps its text.
            if (!Target.GetInstance())
                return 1;
            bCString const strSet = WorldCmdText(*pRequest, 2);
            // Each later position depends on the earlier ones: sets of the entity, then attributes
            // of the set in parameter 2, then the current value of that attribute. The last
            // replaces whatever was typed with the present value, ready to be edited.
            if (iCount == 2)
                WorldCmdSet(*pRequest, 2,
                            WorldCmdCycle(strSet, [&](bCString const & a_strAfter)
                                          { return Target.FindNextPropertySet(a_strAfter); }));
            else if (iCount == 3)
                WorldCmdSet(*pRequest, 3,
                            WorldCmdCycle(WorldCmdText(*pRequest, 3), [&](bCString const & a_strAfter)
                                          { return Target.FindNextPropertySetAttribute(strSet, a_strAfter); }));
            else
                WorldCmdSet(*pRequest, 4, Target.GetPropertySetAttribute(strSet, WorldCmdText(*pRequest, 3)));
            return 1;
        }
        case eEConsoleCommandMode_Execute:
            // All four parameters are required; there is no default value and no toggle.
            if (iCount < 4)
            {
                WorldCmdOutput(*pRequest, "not enough parameters given ( NPC PropertySet Attribute Value ).");
                return 0;
            }
            if (!Target.GetInstance())
            {
                WorldCmdOutput(*pRequest, "target entity not valid.");
                return 0;
            }
            // The value is passed on as text, and no result is looked at: the 1 returned says that
            // the call was made, not that the attribute accepted the value.
            Target.SetPropertySetAttribute(WorldCmdText(*pRequest, 2), WorldCmdText(*pRequest, 3),
                                           WorldCmdText(*pRequest, 4));
            return 1;
        default:
            return 0;
        }
    }

    std::intptr_t ConsoleEdit(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            return WorldCmdHelp(*pRequest, {"please enter NPC name."});
        case eEConsoleCommandMode_Complete:
            if (WorldCmdCount(*pRequest) != 1)
                return 0;
            WorldCmdSet(*pRequest, 1, WorldCmdNextNPC(WorldCmdText(*pRequest, 1)));
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            // Without a name the command takes the entity now in focus. A name that is typed but
            // finds nothing is refused and does not fall back to the focus.
            Entity const Target =
                WorldCmdCount(*pRequest) >= 1 ? Entity::GetEntity(WorldCmdText(*pRequest, 1)) : Focus::GetFocusEntity();
            if (!Target.GetInstance())
            {
                WorldCmdOutput(*pRequest, "target entity not valid.");
                return 0;
            }
            // Without an application object no editor opens, though the command still returns 1.
            if (eCApplication * pApplication = eCApplication::GetInstance())
                pApplication->GetConsole2().ShowPropertyEditor(eCEntityProxy(Target.GetInstance()), TSTrue);
            return 1;
        }
        default:
            return 0;
        }
    }

    std::intptr_t ConsoleShowSkeleton(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = WorldCmdCount(*pRequest);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            return WorldCmdHelp(*pRequest,
                                {"please enter NPC name.", "please enter skeleton visibility ( on / off )."});
        case eEConsoleCommandMode_Complete:
            if (iCount == 1)
                WorldCmdSet(*pRequest, 1, WorldCmdNextNPC(WorldCmdText(*pRequest, 1)));
            else if (iCount == 2)
                WorldCmdSet(*pRequest, 2, WorldCmdToggle(WorldCmdText(*pRequest, 2)));
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            if (iCount < 1)
            {
                WorldCmdOutput(*pRequest, "not enough parameters given ( entity   on/off ).");
                return 0;
            }
            Entity const Target = Entity::GetEntity(WorldCmdText(*pRequest, 1));
            if (!Target.GetInstance())
            {
                WorldCmdOutput(*pRequest, "target entity not valid.");
                return 0;
            }
            // The cast relies on the set registered under the animation type being an
            // eCAnimation_PS. An entity without such a set gives null, which the lines below allow
            // for.
            auto * pAnimation =
                static_cast<eCAnimation_PS *>(Target.GetInstance()->GetPropertySet(eEPropertySetType_Animation));
            bool const bNow = pAnimation && pAnimation->GetShowSkeleton();
            // A second parameter states the wanted visibility; without one the present state is
            // inverted, which is why it is read first.
            bool const bNew = iCount >= 2 ? WorldCmdOnOff(WorldCmdText(*pRequest, 2)) : !bNow;
            if (pAnimation)
                pAnimation->SetShowSkeleton(bNew);
            WorldCmdOutput(*pRequest, "debug mode for " + WorldCmdString(Target.GetName()) + " " +
                                          (bNew ? "enabled" : "disabled"));
            return 1;
        }
        default:
            return 0;
        }
    }

    // --- TutorialSystem, sector -------------------------------------------------------------

    std::intptr_t ConsoleTutorialSystem(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            return WorldCmdHelp(*pRequest, {"please enter system status ( on / off )."});
        case eEConsoleCommandMode_Complete:
            if (WorldCmdCount(*pRequest) != 1)
                return 0;
            WorldCmdSet(*pRequest, 1, WorldCmdToggle(WorldCmdText(*pRequest, 1)));
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            // The parameter is required here: the current state is not read, so there is nothing
            // to toggle from.
            if (WorldCmdCount(*pRequest) < 1)
            {
                WorldCmdOutput(*pRequest, "not enough parameters given ( on/off ).");
                return 0;
            }
            bool const bOn = WorldCmdOnOff(WorldCmdText(*pRequest, 1));
            // Any parameter without a lower-case "off" in it enables the system, as WorldCmdOnOff
            // decides.
            Tutorial::SetEnable(bOn);
            WorldCmdOutput(*pRequest, std::string("tutorial system is now ") + (bOn ? "enabled" : "disabled"));
            return 1;
        }
        default:
            return 0;
        }
    }

    std::intptr_t ConsoleSector(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = WorldCmdCount(*pRequest);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            return WorldCmdHelp(*pRequest, {"please enter sector name.", "please enter sector status ( on / off )."});
        case eEConsoleCommandMode_Complete:
            if (iCount == 1)
                WorldCmdSet(*pRequest, 1,
                            WorldCmdCycle(WorldCmdText(*pRequest, 1), [](bCString const & a_strAfter)
                                          { return World::FindNextSector(a_strAfter, bCString()); }));
            else if (iCount == 2)
                WorldCmdSet(*pRequest, 2, WorldCmdToggle(WorldCmdText(*pRequest, 2)));
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            // A missing first parameter reads as empty, so one test refuses both a command without
            // parameters and an empty name.
            bCString const strSector = WorldCmdText(*pRequest, 1);
            if (strSector.IsEmpty())
            {
                WorldCmdOutput(*pRequest, "sector not valid.");
                return 0;
            }
            // A second parameter sets the status, otherwise the sector's present status is
            // inverted. Success gives no output text.
            bool const bNew =
                iCount >= 2 ? WorldCmdOnOff(WorldCmdText(*pRequest, 2)) : !World::GetSectorStatus(strSector);
            World::SetSectorStatus(strSector, bNew);
            return 1;
        }
        default:
            return 0;
        }
    }

    // --- MapEdit ----------------------------------------------------------------------------

    gCMap_PS * WorldCmdMapOf(Template const & a_Template)
    {
        // Completion uses this only to ask whether an item template is a map at all; null covers
        // both a missing template and one without a map set. Execution reads the set from the
        // carried item instead.
        eCTemplateEntity * pTemplate = a_Template.GetInstance();
        return pTemplate ? static_cast<gCMap_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Map)) : nullptr;
    }

    std::intptr_t ConsoleMapEdit(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const       iCount = WorldCmdCount(*pRequest);
        // Player and inventory are set up for each mode, since completing the third parameter and
        // executing both search the stacks.
        Entity const      Player = Entity::GetPlayer();
        PSInventory const Inventory(Player);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            return WorldCmdHelp(*pRequest,
                                {"type insert to add an entity to given map. type remove to clear an entity from "
                                 "given map.",
                                 "please enter name of character you want to insert/remove. ( example: PC_Hero )",
                                 "please enter template name of a map in players inventory. ( example: It_Map )"});
        case eEConsoleCommandMode_Complete:
            // Only "remove", in any letter case, turns into "insert"; any other text, the empty
            // one included, becomes "remove".
            if (iCount == 1)
                WorldCmdSet(*pRequest, 1,
                            bCString(WorldCmdText(*pRequest, 1).CompareNoCase("remove") == 0 ? "insert" : "remove"));
            else if (iCount == 2)
                WorldCmdSet(*pRequest, 2, WorldCmdNextNPC(WorldCmdText(*pRequest, 2)));
            else if (iCount == 3)
            {
                // The next map item after the stack of the typed template,
                // else the first map item; unchanged without another map.
                TSI32 const iStacks = Inventory.GetStackCount();
                // A template that is not carried gives -1, so the first loop then starts at stack
                // 0. With maps in stacks 2 and 5, a text naming the map in 5 finds nothing further
                // on and wraps to 2; a text that names no carried item also gives 2.
                TSI32 const iAfter  = Inventory.FindStackIndex(Template(WorldCmdText(*pRequest, 3)), -1, true);
                TSI32       iFound  = -1;
                for (TSI32 i = iAfter + 1; i < iStacks && iFound < 0; ++i)
                    if (WorldCmdMapOf(Inventory.GetTemplateItem(i)))
                        iFound = i;
                // Runs only if nothing was found after the typed map. It can come round to stack
                // iAfter itself, which the test below treats as no other map.
                for (TSI32 i = 0; i < iStacks && iFound < 0; ++i)
                    if (WorldCmdMapOf(Inventory.GetTemplateItem(i)))
                        iFound = i;
                if (iFound >= 0 && iFound != iAfter)
                    WorldCmdSet(*pRequest, 3, Inventory.GetTemplateItem(iFound).GetName());
            }
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            // All three parameters are needed: action, character and map.
            if (iCount < 3)
            {
                WorldCmdOutput(*pRequest, "not enough parameters given.");
                return 0;
            }
            // Each lookup yields null if the one before it failed, so the single test of pMap
            // further down covers a missing stack, inventory, item or map set.
            TSI32 const              iStack = Inventory.FindStackIndex(Template(WorldCmdText(*pRequest, 3)), -1, true);
            gCInventory_PS *         pInventory = Inventory.GetComponent();
            gCInventoryStack const * pStack     = pInventory && iStack >= 0 ? pInventory->GetStack(iStack) : nullptr;
            eCEntity *               pItem      = pStack ? pStack->GetItem().GetEntity() : nullptr;
            // The set belongs to the item entity in the player's stack, not to its template, so
            // the edit is made on the carried map.
            auto *       pMap = pItem ? static_cast<gCMap_PS *>(pItem->GetPropertySet(eEPropertySetType_Map)) : nullptr;
            Entity const Character = Entity::GetEntity(WorldCmdText(*pRequest, 2));
            // An unknown character or a map that is not carried is refused without an output text.
            if (!pMap || !Character.GetInstance())
                return 0;
            bCString const strAction = WorldCmdText(*pRequest, 1);
            // Insert and remove pass the same marker name along with the character's name, so a
            // removal asks for the very entry that an insertion made. The map's own answer decides
            // between 1 and 0.
            bCString const strMarker("img_map_defaultmarker");
            if (strAction.CompareNoCase("insert") == 0)
                return pMap->InsertEntity(Character.GetName(), strMarker) ? 1 : 0;
            if (strAction.CompareNoCase("remove") == 0)
                return pMap->RemoveEntity(Character.GetName(), strMarker) ? 1 : 0;
            return 0;
        }
        default:
            return 0;
        }
    }

    // --- CameraDump, EndBoss ----------------------------------------------------------------

    std::intptr_t ConsoleCameraDump(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Help)
            return WorldCmdHelp(*pRequest,
                                {"please enter a name for this dump.", "please enter a description for this dump."});
        // There is no completion for a dump's name, so every mode besides help and execution is
        // declined.
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        if (WorldCmdCount(*pRequest) < 1)
        {
            WorldCmdOutput(*pRequest, "enter a description for this dump.");
            return 0;
        }
        bCString const strName = WorldCmdText(*pRequest, 1);
        // A parameter can be present and yet empty, which the count above does not catch; the name
        // is handed to SnapshotEx and so must hold something.
        if (strName.IsEmpty())
        {
            WorldCmdOutput(*pRequest, "enter a valid name for this dump.");
            return 0;
        }
        // Hidden before the snapshot is requested; in the other order the console would still be
        // up when SnapshotEx is called. It is not shown again here.
        Panelkit::SetConsoleVisible(false);
        if (eCApplication * pApplication = eCApplication::GetInstance())
            pApplication->SnapshotEx(strName);
        return 1;
    }

    // Switches an entity to a routine and then starts either the given task or, for a null task,
    // the routine itself. A missing entity is skipped, so callers can pass the result of a lookup
    // unchecked.
    void WorldCmdRoutine(Entity const & a_Entity, char const * a_pcRoutine, char const * a_pcTask)
    {
        if (!a_Entity.GetInstance())
            return;
        PSRoutine Routine(a_Entity);
        Routine.SetRoutine(bCString(a_pcRoutine));
        // The full stop comes between setting the routine and starting anything: placed last, it
        // would also stop the task or routine just begun.
        Routine.AIFullStop();
        if (a_pcTask)
            Routine.AISetTask(bCString(a_pcTask));
        else
            Routine.AIContinueRoutine();
    }

    std::intptr_t ConsoleEndBoss(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = WorldCmdRequest(a_iArgument);
        if (!pRequest)
            return 0;
        // Help and completion count as handled but do nothing, so the fight is set up only on
        // execution.
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 1;
        Entity   Player = Entity::GetPlayer();
        PSSkills Skills(Player);
        // The maximum goes first, so that 500 current hit points lie within it when they are set.
        // These values replace the player's own, whether higher or lower.
        Skills.SetHitPointsMax(500, gESkillModifier_SetToValue);
        Skills.SetHitPoints(500, gESkillModifier_SetToValue);
        Skills.SetStrength(50, gESkillModifier_SetToValue);
        Skills.SetCombatAxe(10, gESkillModifier_SetToValue);
        Skills.SetCombatSword(10, gESkillModifier_SetToValue);
        PSInventory Inventory(Player);
        // The total asked for is 1 and leaves out what is already held, unlike give, so running
        // the command again does not pile up further sets.
        for (char const * pcItem :
             {"It_Armor_Titanlord", "It_Shield_Titanlord", "It_Axe_TitanHammer", "It_Helmet_Titanlord"})
            Inventory.AssureItems(Template(bCString(pcItem)), 1, gEStackType_Normal);
        Entity const Titan = Entity::GetEntity(bCString("Titan"));
        // Both entities go back to their first routine in every variant; the later stages below
        // then give the titan another one.
        WorldCmdRoutine(Titan, "Rtn_Titan_01", nullptr);
        WorldCmdRoutine(Entity::GetEntity(bCString("TitanPlate")), "Rtn_TitanPlate_01", nullptr);
        bCString const strSector("Dungeon_Titan_Story_Titan");
        TSI32 const    iCount = WorldCmdCount(*pRequest);
        // Without parameters the fight is staged from its beginning: the sector is switched off,
        // and the player is moved to the start point, gets the normal camera and enters the
        // opening state.
        if (iCount == 0)
        {
            World::SetSectorStatus(strSector, false);
            Player.Teleport(Entity::GetEntity(bCString("Hlp_Story_BossFight_01")));
            Entity::SetCameraTarget(Player, Player, false, bCVector(0.0f), false, None, -1.0f);
            Player.SetCurrentCameraByName(bCString("cam_normal"), true);
            if (Player.GetInstance())
            {
                // The player's AI is stopped before the new state is set, so that the state does
                // not compete with whatever was still running.
                PSRoutine Routine(Player);
                Routine.AIFullStop();
                Routine.AISetState(bCString("PS_Titan_Begin"));
            }
            return 1;
        }
        // With any parameter the sector is switched on instead, and the player is placed in front
        // of the titan.
        World::SetSectorStatus(strSector, true);
        // Both are needed, since the pose is read from one and applied to the other; if either is
        // missing the move is left out.
        if (Titan.GetInstance() && Player.GetInstance())
        {
            // 1000 units along the titan's forward axis, turned about to face
            // it.
            bCMatrix       matPose      = Titan.GetPose();
            // Must be worked out before the axes are negated, or the point would lie behind the
            // titan. For a titan at the origin facing (0, 0, 1) it is (0, 0, 1000), and the player
            // then faces (0, 0, -1).
            bCVector const vecAt        = matPose.GetTranslation() + matPose.GetZAxis() * 1000.0f;
            // Negating both Z and X is a half turn about Y; negating Z alone would mirror the
            // pose. matPose is a local copy, so the titan itself does not move.
            matPose.AccessZAxis()       = -matPose.GetZAxis();
            matPose.AccessXAxis()       = -matPose.GetXAxis();
            matPose.AccessTranslation() = vecAt;
            Player.MoveTo(matPose);
        }
        // A single parameter chooses the stage: 0, or text that is not a number, starts the second
        // routine, and 1 starts it with the healing task. Any other number leaves the titan in the
        // first routine set above. Two or more parameters count as 0.
        TSI32 const iVariant = iCount == 1 ? WorldCmdNumber(WorldCmdText(*pRequest, 1)) : 0;
        if (iVariant == 0)
            WorldCmdRoutine(Titan, "Rtn_Titan_02", nullptr);
        else if (iVariant == 1)
            WorldCmdRoutine(Titan, "Rtn_Titan_02", "ZS_Titan_Heal_01");
        return 1;
    }

    // These objects do their work in their constructors, during static initialisation: each passes
    // a command name and its handler to the registration. A new command needs an entry here, as
    // its handler has internal linkage and is not called from within the namespace.
    gCScriptRegistration const s_RegConsoleGive("CON_give", &ConsoleGive, __FILE__);
    gCScriptRegistration const s_RegConsoleTeach("CON_teach", &ConsoleTeach, __FILE__);
    gCScriptRegistration const s_RegConsolePSModify("CON_PS_modify", &ConsolePSModify, __FILE__);
    gCScriptRegistration const s_RegConsoleEdit("CON_edit", &ConsoleEdit, __FILE__);
    gCScriptRegistration const s_RegConsoleShowSkeleton("CON_ShowSkeleton", &ConsoleShowSkeleton, __FILE__);
    gCScriptRegistration const s_RegConsoleTutorialSystem("CON_TutorialSystem", &ConsoleTutorialSystem, __FILE__);
    gCScriptRegistration const s_RegConsoleSector("CON_sector", &ConsoleSector, __FILE__);
    gCScriptRegistration const s_RegConsoleMapEdit("CON_MapEdit", &ConsoleMapEdit, __FILE__);
    gCScriptRegistration const s_RegConsoleCameraDump("CON_CameraDump", &ConsoleCameraDump, __FILE__);
    gCScriptRegistration const s_RegConsoleEndBoss("CON_EndBoss", &ConsoleEndBoss, __FILE__);
} // namespace
