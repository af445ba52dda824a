// The cast states: the cast input, the loop's hand-over to the spell's
// state, casting on nothing, the anti-magic zone, and the joke spell on a
// sleeper and on an awake character.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class CastStates : public CReactionWorld
    {
    protected:
        CastStates()
            : CReactionWorld(
                  {"IsInPlayerParty", "OnPlayerGameKeyPressed", "CanCast", "IsInAntiMagicZone", "GetAttitude"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            gSPlayerActionBuffer::Reset();
            ResetVoiceLineMemory();
            m_Self = Hero();
            ScriptLog::Take();
        }
        void TearDown() override
        {
            Input::ClearActionEvent();
            Focus::Forget();
            gSPlayerActionBuffer::Reset();
            m_Self = None;
            CReactionWorld::TearDown();
        }
        // A spell of the cast slot whose state is the start task.
        int Spell(char const * a_pcStartTask)
        {
            eCTemplateEntity * pSpell = MakeItemTemplate("It_Spell_Joke", gEItemUseType_Cast);
            auto *             pCast  = new gCCastInfo_PS;
            pCast->SetStartTask(bCString(a_pcStartTask));
            pCast->SetManaCost(bTPropertyInt<0>(5));
            pSpell->AddPropertySet(pCast);
            pCast->ReleaseReference();
            auto * pInventory =
                static_cast<gCInventory_PS *>(m_Self.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
            TSI32 const iStack = pInventory->CreateItems(pSpell, 1, gEStackType_Normal);
            pInventory->EquipStack(iStack);
            EXPECT_EQ(PSInventory(m_Self).GetEquipSlotStack(10), iStack);
            return iStack;
        }
        void Run(char const * a_pcState)
        {
            StartAIState(m_Self, None, gEAIMode_Routine, bCString("PS_Cast"));
            Routine(m_Self)->AISetState(bCString(a_pcState));
            gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
            Unit.SetSelfEntity(m_Self.GetInstance());
            Unit.ProcessScript();
        }

        Entity m_Self;
    };
} // namespace

// Only presses are taken: the primary key casts, weapon mode and the
// secondary key put the spell away; the rest goes to the key handler.
TEST_F(CastStates, Input)
{
    struct SCase
    {
        TSU32 m_u32Key;
        TSU32 m_u32Kind;
        TSI32 m_iResult;
        TSI32 m_iQueued;
    };
    SCase const arrCases[] = {
        {gEActionKey_PrimaryAction, gEActionKind_Pressed, 1, 19},
        {gEActionKey_WeaponMode, gEActionKind_Pressed, 1, 23},
        {gEActionKey_SecondaryAction, gEActionKind_Pressed, 1, 23},
        {gEActionKey_PrimaryAction, gEActionKind_Released, 0, 0},
        {gEActionKey_MoveLeft, gEActionKind_Pressed, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        gSPlayerActionBuffer::Clear(m_Self);
        Input::SetActionEvent(gSAction(Case.m_u32Key, Case.m_u32Kind, 1.0f));
        EXPECT_EQ(Call("OnCastHandleInput", m_Self), Case.m_iResult) << Case.m_u32Key << " " << Case.m_u32Kind;
        EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), Case.m_iQueued);
    }
}

// The cast request hands over to the spell's start task; an anti-magic
// zone sends the player back to normal.
TEST_F(CastStates, LoopHandsOver)
{
    Spell("PS_Cast_Joke");
    gSPlayerActionBuffer::SetAction(m_Self, 19);
    Run("PS_Cast_Loop");
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Cast_Joke"));
    Answer("IsInAntiMagicZone", 1);
    Run("PS_Cast_Loop");
    EXPECT_EQ(Routine(m_Self)->GetCurrentTask(), bCString("PS_Normal"));
}

// Casting on nothing or on himself returns to the cast state unspent; a
// spell that cannot be paid fails.
TEST_F(CastStates, CastOnNothing)
{
    int const iSpell = Spell("PS_Cast_Interact");
    Answer("CanCast", 1);
    for (Entity const & Focused : {Entity(None), m_Self})
    {
        Focus::SetFocusEntity(Focused);
        ScriptLog::Take();
        Run("PS_Cast_Interact");
        EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Cast"));
        EXPECT_TRUE(Logged("Consume").empty()) << "stack " << iSpell;
    }
    Answer("CanCast", 0);
    Run("PS_Cast_Interact");
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Cast_Fail"));
}

// A spell cast at an object begins the object's magic use, paid from the
// caster's mana; an object the player can only use by hand is no target:
// the spell goes back to the cast state unspent.
TEST_F(CastStates, CastBeginsTheMagicUse)
{
    Spell("PS_Cast_Interact");
    Answer("CanCast", 1);
    if (!PSInteraction(m_Self).IsValid())
        Add<gCInteraction_PS>(m_Self);
    auto const Usable = [this](char const * a_pcName, gEInteractionType a_enuType)
    {
        Entity const Object(Make(a_pcName));
        auto *       pUse  = static_cast<gCInteraction *>(gCInteraction::CreateObject());
        pUse->AccessType() = a_enuType;
        Add<gCInteraction_PS>(Object)->AddInteraction(pUse);
        pUse->ReleaseReference();
        return Object;
    };
    Entity const ByHand = Usable("ByHand", gEInteractionType_Interact_Player);
    Focus::SetFocusEntity(ByHand);
    ScriptLog::Take();
    Run("PS_Cast_Interact");
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Cast"));
    EXPECT_TRUE(Logged("Consume").empty());
    EXPECT_EQ(PSInteraction(m_Self).GetCurrentTarget(), None);

    Entity const ByMagic = Usable("ByMagic", gEInteractionType_Magic);
    EXPECT_EQ(Call("OnGetTelekinesisFocusPriority", ByHand, m_Self), 0) << "not an item";
    Focus::SetFocusEntity(ByMagic);
    ScriptLog::Take();
    Run("PS_Cast_Interact");
    EXPECT_EQ(PSInteraction(m_Self).GetCurrentTarget(), ByMagic);
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("ZS_Interact_PreInteract"));
    EXPECT_EQ(Logged("Consume").size(), 1u);
}

// A sleeper refuses the joke; an awake character starts the joke task and
// counts for the achievement.
TEST_F(CastStates, Joke)
{
    Entity const Sleeper = Fighter("Sleeper", gESpecies_Human, gEGuild_None, gEAIMode_Sleep);
    EXPECT_EQ(Call("StartJoke", Sleeper, m_Self), 0);
    std::vector<std::string> arrLog   = ScriptLog::Take();
    bool                     bRefused = false;
    for (std::string const & strLine : arrLog)
    {
        bRefused = bRefused || strLine.find("RefuseSleep") != std::string::npos;
        EXPECT_EQ(strLine.find("OnHandleJokeSpell"), std::string::npos);
    }
    EXPECT_TRUE(bRefused);

    Entity const Awake = Fighter("Awake");
    EXPECT_EQ(Call("StartJoke", Awake, m_Self), 1);
    EXPECT_EQ(Logged("OnHandleJokeSpell"), std::vector<std::string>{"OnHandleJokeSpell:Awake"});
    EXPECT_EQ(Call("StartJokeTask", Awake), 1);
    EXPECT_EQ(Routine(Awake)->GetCurrentTask(), bCString("ZS_Joke"));
    EXPECT_EQ(Call("StartJoke", None, m_Self), 0);
}

// The object spells' focus priorities by the object's use type; magic
// opens what is locked, a door only while it is closed.
TEST_F(CastStates, ObjectFocusPriorities)
{
    struct SCase
    {
        int   m_iUseType;
        TSI32 m_iTelekinesis;
        TSI32 m_iRed;
        TSI32 m_iBlue;
    };
    SCase const arrCases[] = {
        {52, 3, 0, 0}, {53, 3, 0, 0}, {54, 3, 0, 0}, {59, 3, 0, 0},
        {61, 0, 3, 0}, {62, 0, 0, 3}, {49, 0, 0, 0}, {0, 0, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Object(Make("Object"));
        Add<gCInteraction_PS>(Object)->SetUseType(
            bTPropertyContainer<gEInteractionUseType>(static_cast<gEInteractionUseType>(Case.m_iUseType)));
        EXPECT_EQ(Call("OnGetTelekinesisFocusPriority", Object, m_Self), Case.m_iTelekinesis) << Case.m_iUseType;
        EXPECT_EQ(Call("OnGetRedBarrierFocusPriority", Object, m_Self), Case.m_iRed) << Case.m_iUseType;
        EXPECT_EQ(Call("OnGetBlueBarrierFocusPriority", Object, m_Self), Case.m_iBlue) << Case.m_iUseType;
        EXPECT_EQ(Call("OnGetMagicOpenFocusPriority", Object, m_Self), 0) << "no lock";
        Add<gCLock_PS>(Object);
        EXPECT_EQ(Call("OnGetMagicOpenFocusPriority", Object, m_Self), Case.m_iUseType == 49 ? 0 : 3)
            << "a door without a closed state stays out of focus";
    }
}
