// The call-script and start-effect actions: their registration tables and
// texts, the three scripts with their entities and integers, Wait on the
// process script, the effect's start at the time offset with its placement
// and keep flag, the kept handle stopped at exit, by Wait once the effect
// has finished and by Destroy, and one start per visit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionscript.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    TSU32 g_u32SGScriptClock = 0;

    TSU32 SGScriptClock(void *)
    {
        return g_u32SGScriptClock;
    }
    void SGScriptNoSleep(TSU32, void *) {}

    // The frame time the states add to their state time.
    void SGScriptFrameTime(TSU32 a_u32Milliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetClock(&SGScriptClock, nullptr);
        Timer.SetSleep(&SGScriptNoSleep, nullptr);
        Timer.SetFixedFrameTime(static_cast<TSF32>(a_u32Milliseconds));
        g_u32SGScriptClock += a_u32Milliseconds;
        Timer.Update(TSFalse);
    }

    // Known names start effects with handles never given twice; the calls
    // are kept in order.
    class CSGRecordingEffects : public gCEffectSystem
    {
    public:
        struct SStart
        {
            std::string strName;
            eCEntity *  pOwner;
            eCEntity *  pTarget;
            bool        bHasMatrix;
            bCMatrix    matPlace;
            bool        bPermanent;
            void *      pHandle;
        };

        void * StartEffect(bCString const & a_strName, eCEntity * a_pOwner, eCEntity * a_pTarget,
                           bCMatrix const * a_pMatrix, TSBool a_bPermanent) override
        {
            void * pHandle = nullptr;
            if (m_setKnown.count(a_strName.GetText()))
            {
                pHandle = reinterpret_cast<void *>(static_cast<std::uintptr_t>(++m_u32Serial * 16));
                m_setRunning.insert(pHandle);
            }
            m_arrStarts.push_back({a_strName.GetText(), a_pOwner, a_pTarget, a_pMatrix != nullptr,
                                   a_pMatrix ? *a_pMatrix : bCMatrix::GetIdentity(), a_bPermanent != TSFalse, pHandle});
            m_arrLog.push_back("start " + std::string(a_strName.GetText()));
            return pHandle;
        }
        TSBool StopEffect(void * a_pHandle, TSBool a_bDecay) override
        {
            TSBool const bRunning = m_setRunning.erase(a_pHandle) != 0;
            m_arrStops.push_back(a_pHandle);
            m_arrLog.push_back(std::string("stop") + (bRunning ? "" : " unknown") + (a_bDecay ? " decay" : ""));
            return bRunning;
        }
        void GetEffectDependencies(bCString const & a_strName, bTObjArray<bCString> & a_arrResources,
                                   bTObjArray<bCString> &, bTObjArray<eCTemplateEntityProxy> &) override
        {
            a_arrResources.Add(bCString(("sound of " + std::string(a_strName.GetText())).c_str()));
        }
        TSBool IsEffectFinished(void * a_pHandle) override
        {
            return !m_setRunning.count(a_pHandle) || m_setFinished.count(a_pHandle);
        }

        std::set<std::string>    m_setKnown = {"Fx_Sparks", "Fx_Smoke"};
        std::set<void *>         m_setRunning;
        std::set<void *>         m_setFinished;
        std::vector<SStart>      m_arrStarts;
        std::vector<void *>      m_arrStops;
        std::vector<std::string> m_arrLog;
        TSU32                    m_u32Serial = 0;
    };

    class StateGraphScriptEffect : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            gCStateGraph_PS::SetClassProcessing(TSTrue);
            m_pEntity = NewEntity();
            m_pOther  = NewEntity();
            m_pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
            ASSERT_TRUE(m_pEntity->AddPropertySet(m_pGraph));
            gCEffectModule * pModule = gCEffectModule::GetInstance();
            ASSERT_NE(pModule, nullptr);
            m_pEffects = new CSGRecordingEffects;
            delete pModule->ReplaceSystem(m_pEffects);
            SGScriptFrameTime(100);
        }
        void TearDown() override
        {
            for (eSScriptBase * pEntry : m_arrBound)
                pEntry->m_pScriptModule = nullptr;
            m_pGraph->ReleaseReference();
            for (eCDynamicEntity * pEntity : {m_pEntity, m_pOther})
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            eCTimer::GetInstance().Restart();
        }
        static eCDynamicEntity * NewEntity()
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            return pEntity;
        }
        gCStateGraphState * State(char const * a_pcName)
        {
            gCStateGraphState * pState = m_pGraph->GetStateByName(bCString(a_pcName));
            return pState ? pState : m_pGraph->InsertNewState(bCString(a_pcName));
        }
        template <typename T> T * Add(gCStateGraphState * a_pState)
        {
            auto * pAction = static_cast<T *>(T::CreateObject());
            a_pState->AddAction(pAction);
            pAction->ReleaseReference();
            return pAction;
        }
        // A proxy of the name that counts as a loaded script.
        eCScriptProxyScript Script(char const * a_pcName)
        {
            eCScriptProxyScript Proxy(bCString{a_pcName});
            if (eSScriptBase * pEntry = Proxy.GetScript())
            {
                pEntry->m_pScriptModule = &m_iLibrary;
                m_arrBound.push_back(pEntry);
                // Held here, so that the entry lives until TearDown.
                m_arrProxies.push_back(Proxy);
            }
            return Proxy;
        }
        std::string Current() const
        {
            return m_pGraph->GetCurrentState() ? m_pGraph->GetCurrentState()->GetName().GetText() : "-";
        }

        CGameSandbox                     m_Game;
        gCRecordingScriptAdmin           m_Scripts;
        eCDynamicEntity *                m_pEntity  = nullptr;
        eCDynamicEntity *                m_pOther   = nullptr;
        gCStateGraph_PS *                m_pGraph   = nullptr;
        CSGRecordingEffects *            m_pEffects = nullptr;
        int                              m_iLibrary = 0;
        std::vector<eSScriptBase *>      m_arrBound;
        std::vector<eCScriptProxyScript> m_arrProxies;
    };

    void SGScriptExpectPatchable(bCPropertyObjectTypeBase const & a_Type)
    {
        for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
            EXPECT_TRUE(a_Type.GetPropertyType(i).IsPatchable())
                << a_Type.GetPropertyType(i).GetPropertyName().GetText();
    }
} // namespace

TEST_F(StateGraphScriptEffect, RegistrationTablesAndTexts)
{
    g_ExpectProperties(
        gCStateGraphActionCallScript::GetThisType(),
        {{"EnterScript", "Script", "The script to call when enter the state", 0},
         {"ExitScript", "Script", "The script to call when exit the state", 0},
         {"ProcessScript", "Script",
          "The script to call while processing the state, the script's int param is the state time in miliseconds", 0},
         {"Wait", "Time", "Determines if the state should wait while the script returns true", 0, "bool"}});
    g_ExpectProperties(gCStateGraphActionStartEffect::GetThisType(),
                       {{"TimeOffset", "Time", "The time offset for this action", 0, "float"},
                        {"Effect", "Action", "The effect to start", 0, "bCString"},
                        {"StopEffect", "Action", "Determine if the effect should be stopped if the state was left", 0},
                        {"Wait", "Time", "Determines if the state should wait if the ani is still playing", 0},
                        {"Offset", "Action", "The effects positional offset", 0, "bCVector"}});
    SGScriptExpectPatchable(gCStateGraphActionCallScript::GetThisType());
    SGScriptExpectPatchable(gCStateGraphActionStartEffect::GetThisType());

    auto * pCall = static_cast<gCStateGraphActionCallScript *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCStateGraphActionCallScript"));
    auto * pEffect = static_cast<gCStateGraphActionStartEffect *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCStateGraphActionStartEffect"));
    ASSERT_TRUE(pCall && pEffect);
    EXPECT_FALSE(pCall->GetWait());
    EXPECT_FALSE(pEffect->GetWait());
    EXPECT_FALSE(pEffect->GetStopEffect());
    EXPECT_EQ(pEffect->GetOffset(), bCVector(0.0f));
    EXPECT_EQ(pEffect->GetEffectHandle(), nullptr);
    bCString strText;
    pCall->GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action calls scripts.");
    pCall->AccessProcessScript() = eCScriptProxyScript(bCString("Door_Tick"));
    pCall->GetActionDescription(strText);
    EXPECT_STREQ(strText.GetText(), "Door_Tick");
    pEffect->GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action starts the given effect.");
    pEffect->AccessEffect() = "Fx_Sparks";
    pEffect->GetActionDescription(strText);
    EXPECT_STREQ(strText.GetText(), "Fx_Sparks");

    // Its dependencies are the effect's, asked of the effect system; the
    // graph gathers them through its states.
    State("A")->AddAction(pEffect);
    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    m_pGraph->GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 1);
    EXPECT_STREQ(arrResources[0].GetText(), "sound of Fx_Sparks");
    pCall->ReleaseReference();
    pEffect->ReleaseReference();
}

// Milliseconds truncated toward zero; beyond the 32-bit range (a state
// held for about 24.8 days) the nearest limit, never a wrapped sign.
TEST_F(StateGraphScriptEffect, TheProcessIntegerIsTheStateTimeInMilliseconds)
{
    struct SCase
    {
        TSF32 fSeconds;
        TSI32 iParam;
    };
    for (SCase const & Case :
         {SCase{0.0f, 0}, SCase{0.1f, 100}, SCase{2.0009f, 2000}, SCase{-0.0015f, -1}, SCase{2147483.0f, 2147483000},
          SCase{2147483.75f, INT32_MAX}, SCase{3.0e6f, INT32_MAX}, SCase{-3.0e6f, INT32_MIN}, SCase{std::nanf(""), 0}})
        EXPECT_EQ(gCStateGraphActionCallScript::GetProcessParam(Case.fSeconds), Case.iParam) << Case.fSeconds;
}

// Event type None, Wait: the enter script on entry without other entity,
// the process script every frame with the state time in milliseconds (0 in
// the first frame) holding the state while it answers non-zero, the exit
// script when the state is left; nothing at all while no game runs.
TEST_F(StateGraphScriptEffect, CallScriptRunsItsThreeScriptsAndWaitsOnTheProcessScript)
{
    State("A")->SetNextState(State("B"));
    auto * pAction                       = Add<gCStateGraphActionCallScript>(State("A"));
    pAction->AccessEnterScript()         = Script("Sg_Enter");
    pAction->AccessProcessScript()       = Script("Sg_Process");
    pAction->AccessExitScript()          = Script("Sg_Exit");
    pAction->AccessWait()                = TSTrue;
    m_Scripts.m_mapAnswers["Sg_Process"] = 1;

    m_Game.App().SetGameRunning(TSFalse);
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_TRUE(m_Scripts.m_arrCalls.empty()) << "no game runs";
    EXPECT_EQ(Current(), "B") << "and the state is not held";

    m_Game.App().SetGameRunning(TSTrue);
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    for (int i = 0; i < 3; ++i)
        m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "A") << "held while the process script answers non-zero";
    m_Scripts.m_mapAnswers["Sg_Process"] = 0;
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B");
    std::vector<std::string> arrCalls;
    for (auto const & Call : m_Scripts.m_arrCalls)
    {
        arrCalls.push_back(Call.strName + "(" + std::to_string(Call.iParam) + ")");
        EXPECT_EQ(Call.pSelf, m_pEntity);
        EXPECT_EQ(Call.pOther, nullptr);
    }
    EXPECT_EQ(arrCalls, (std::vector<std::string>{"Sg_Enter(0)", "Sg_Process(0)", "Sg_Process(100)", "Sg_Process(200)",
                                                  "Sg_Process(300)", "Sg_Exit(0)"}));

    // Without Wait the answer is ignored.
    pAction->AccessWait()                = TSFalse;
    m_Scripts.m_mapAnswers["Sg_Process"] = 1;
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B");

    // A script that does not resolve calls nothing and holds nothing.
    pAction->AccessWait()          = TSTrue;
    pAction->AccessProcessScript() = eCScriptProxyScript(bCString("Sg_NotLoaded"));
    m_Scripts.m_arrCalls.clear();
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(m_Scripts.Calls("Sg_NotLoaded").empty());
}

// Event type Touch: nothing until a touch is accepted; then the enter
// script with the toucher as other entity, the process script with the
// time since the state's entry; an action active from the entry has none.
TEST_F(StateGraphScriptEffect, AnEventCallScriptPassesTheEventEntity)
{
    m_Game.App().SetGameRunning(TSTrue);
    auto * pAction                 = Add<gCStateGraphActionCallScript>(State("A"));
    pAction->AccessEventType()     = gEStateGraphEventType_Touch;
    pAction->AccessEnterScript()   = Script("Sg_Enter");
    pAction->AccessProcessScript() = Script("Sg_Process");
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_TRUE(m_Scripts.m_arrCalls.empty());
    eCContactIterator Contacts;
    m_pGraph->OnTouch(m_pOther, Contacts);
    m_pGraph->OnProcess();
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 2u);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].strName, "Sg_Enter");
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pOther, m_pOther);
    EXPECT_EQ(m_Scripts.m_arrCalls[1].strName, "Sg_Process");
    EXPECT_EQ(m_Scripts.m_arrCalls[1].pOther, m_pOther);
    EXPECT_EQ(m_Scripts.m_arrCalls[1].iParam, 200);
    EXPECT_EQ(pAction->GetEventEntity().GetEntity(), m_pOther);

    // Back to event type None: the next entry forgets the entity.
    pAction->AccessEventType() = gEStateGraphEventType_None;
    m_Scripts.m_arrCalls.clear();
    m_pGraph->SetCurrentState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 1u);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pOther, nullptr);
}

// TimeOffset 0.5, StopEffect: started once, at the owner with Offset as the
// placement's translation, kept (permanent), stopped when the state is left;
// held before the offset.
TEST_F(StateGraphScriptEffect, AKeptEffectStartsAtTheOffsetAndStopsAtExit)
{
    auto * pAction              = Add<gCStateGraphActionStartEffect>(State("A"));
    pAction->AccessEffect()     = "Fx_Sparks";
    pAction->AccessTimeOffset() = 0.5f;
    pAction->AccessStopEffect() = TSTrue;
    pAction->AccessOffset()     = bCVector(10.0f, 20.0f, -30.0f);
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    for (int i = 0; i < 5; ++i)
        m_pGraph->OnProcess();
    EXPECT_TRUE(m_pEffects->m_arrStarts.empty()) << "before half a second";
    EXPECT_EQ(Current(), "A") << "held";
    m_pGraph->OnProcess();
    ASSERT_EQ(m_pEffects->m_arrStarts.size(), 1u);
    CSGRecordingEffects::SStart const & Start = m_pEffects->m_arrStarts[0];
    EXPECT_EQ(Start.pOwner, m_pEntity);
    EXPECT_EQ(Start.pTarget, nullptr);
    ASSERT_TRUE(Start.bHasMatrix);
    bCMatrix matExpected            = bCMatrix::GetIdentity();
    matExpected.AccessTranslation() = bCVector(10.0f, 20.0f, -30.0f);
    EXPECT_TRUE(Start.matPlace == matExpected);
    EXPECT_TRUE(Start.bPermanent);
    EXPECT_EQ(Current(), "B") << "StopEffect alone does not hold";
    EXPECT_EQ(m_pEffects->m_arrLog, (std::vector<std::string>{"start Fx_Sparks", "stop decay"}));
    ASSERT_EQ(m_pEffects->m_arrStops.size(), 1u);
    EXPECT_EQ(m_pEffects->m_arrStops[0], Start.pHandle) << "the kept handle";
    EXPECT_EQ(pAction->GetEffectHandle(), nullptr);

    // Left before the offset: nothing started, nothing stopped.
    m_pEffects->m_arrLog.clear();
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    m_pGraph->SetCurrentState(State("B"));
    EXPECT_TRUE(m_pEffects->m_arrLog.empty());
}

// Neither flag: a one-shot effect whose handle is not kept, nothing stopped;
// an unknown name is counted as started, so it is asked once per visit.
TEST_F(StateGraphScriptEffect, AnEffectNotKeptEndsByItselfAndStartsOncePerVisit)
{
    auto * pAction          = Add<gCStateGraphActionStartEffect>(State("A"));
    pAction->AccessEffect() = "Fx_Smoke";
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    m_pGraph->SetCurrentState(State("B"));
    ASSERT_EQ(m_pEffects->m_arrStarts.size(), 1u);
    EXPECT_FALSE(m_pEffects->m_arrStarts[0].bPermanent);
    EXPECT_NE(m_pEffects->m_arrStarts[0].pHandle, nullptr);
    EXPECT_EQ(pAction->GetEffectHandle(), nullptr);
    EXPECT_TRUE(m_pEffects->m_arrStops.empty());

    for (char const * pcName : {"Fx_Unknown", ""})
    {
        pAction->AccessEffect()     = pcName;
        pAction->AccessStopEffect() = TSTrue;
        m_pEffects->m_arrLog.clear();
        m_pGraph->SetCurrentState(State("A"));
        for (int i = 0; i < 3; ++i)
            m_pGraph->OnProcess();
        m_pGraph->SetCurrentState(State("B"));
        EXPECT_EQ(m_pEffects->m_arrLog, (std::vector<std::string>{"start " + std::string(pcName)}))
            << "asked once, nothing to stop: " << pcName;
    }
}

// Wait keeps the effect and holds the state until it has finished; then the
// action stops it and forgets the handle. Destroy stops a kept effect.
TEST_F(StateGraphScriptEffect, WaitHoldsUntilTheEffectHasFinishedAndDestroyStopsAKeptOne)
{
    auto * pAction          = Add<gCStateGraphActionStartEffect>(State("A"));
    pAction->AccessEffect() = "Fx_Sparks";
    pAction->AccessWait()   = TSTrue;
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    ASSERT_EQ(m_pEffects->m_arrStarts.size(), 1u);
    EXPECT_TRUE(m_pEffects->m_arrStarts[0].bPermanent) << "Wait keeps the effect";
    void * pHandle = m_pEffects->m_arrStarts[0].pHandle;
    EXPECT_EQ(pAction->GetEffectHandle(), pHandle);
    EXPECT_EQ(Current(), "A") << "held while the effect plays";
    m_pEffects->m_setFinished.insert(pHandle);
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(m_pEffects->m_arrLog, (std::vector<std::string>{"start Fx_Sparks", "stop decay"}));
    EXPECT_EQ(pAction->GetEffectHandle(), nullptr);

    // Left while the effect plays (StopEffect false): it plays on, and the
    // next visit's start ends it first, so the action keeps one at most.
    m_pEffects->m_arrLog.clear();
    State("A")->SetNextState(nullptr);
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    void * pFirst = pAction->GetEffectHandle();
    ASSERT_NE(pFirst, nullptr);
    m_pGraph->SetCurrentState(State("B"));
    EXPECT_TRUE(m_pEffects->m_setRunning.count(pFirst)) << "not stopped at exit";
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(m_pEffects->m_arrLog, (std::vector<std::string>{"start Fx_Sparks", "start Fx_Sparks", "stop decay"}));
    EXPECT_FALSE(m_pEffects->m_setRunning.count(pFirst));
    EXPECT_NE(pAction->GetEffectHandle(), pFirst);
    m_pEffects->m_setFinished.insert(pAction->GetEffectHandle());
    m_pGraph->OnProcess();
    EXPECT_EQ(pAction->GetEffectHandle(), nullptr);

    // A kept effect that is still running when the action is destroyed.
    pAction->AccessWait()       = TSFalse;
    pAction->AccessStopEffect() = TSTrue;
    m_pGraph->SetCurrentState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    ASSERT_NE(pAction->GetEffectHandle(), nullptr);
    void * pKept = pAction->GetEffectHandle();

    // A copy begins without the handle and stops nothing of it.
    {
        gCStateGraphActionStartEffect Copy(*pAction);
        EXPECT_EQ(Copy.GetEffectHandle(), nullptr);
    }
    EXPECT_TRUE(m_pEffects->m_setRunning.count(pKept));

    m_pEffects->m_arrLog.clear();
    pAction->AddReference();
    State("A")->RemoveAction(pAction);
    pAction->Destroy();
    EXPECT_EQ(m_pEffects->m_arrLog, (std::vector<std::string>{"stop decay"}));
    EXPECT_FALSE(m_pEffects->m_setRunning.count(pKept));
    EXPECT_EQ(pAction->GetEffectHandle(), nullptr);
    pAction->ReleaseReference();
}
