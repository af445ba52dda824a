// The world entity's game scripts: what the component declares, what it
// runs when, and its stream.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/core/ts_processor.h"
#include "game/npc/ts_gamescript_ps.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    char const * const g_arrGameScriptNames[] = {"OnGameInit",    "OnGameStart",      "OnGameEnd",
                                                 "OnGameProcess", "OnGamePauseStart", "OnGamePauseProcess",
                                                 "OnGamePauseEnd"};

    class GameScriptComponent : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pScripts = static_cast<gCGameScript_PS *>(gCGameScript_PS::CreateObject());
        }
        void TearDown() override
        {
            if (m_pScripts)
                m_pScripts->ReleaseReference();
            m_Game.Stop();
        }
        std::vector<std::string> Names() const
        {
            std::vector<std::string> arrNames;
            for (gCRecordingScriptAdmin::SCall const & Call : m_Admin.m_arrCalls)
                arrNames.push_back(Call.strName);
            return arrNames;
        }

        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Admin;
        gCGameScript_PS *      m_pScripts = nullptr;
    };
} // namespace

// Type 100, version 1, not referenced by a template, its empty save record
// counted as data; seven script properties in order, without category or
// description, each defaulting to the script of its own name.
TEST_F(GameScriptComponent, DeclaresSevenScriptsNamedAfterThemselves)
{
    EXPECT_EQ(m_pScripts->GetPropertySetType(), static_cast<eEPropertySetType>(100));
    EXPECT_EQ(m_pScripts->GetVersion(), 1);
    EXPECT_FALSE(m_pScripts->IsReferencedByTemplate());
    EXPECT_EQ(m_pScripts->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_TRUE(m_pScripts->IsClassProcessible());
    bCMemoryStream Save;
    EXPECT_EQ(m_pScripts->WriteSaveGame(Save), bEResult_Ok);
    EXPECT_EQ(Save.GetSize(), 0);
    Save.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(m_pScripts->ReadSaveGame(Save), bEResult_Ok);

    bCPropertyObjectTypeBase const & Type = gCGameScript_PS::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), 7);
    eCScriptProxyScript const * arrValues[] = {&m_pScripts->GetOnGameInit(),       &m_pScripts->GetOnGameStart(),
                                               &m_pScripts->GetOnGameEnd(),        &m_pScripts->GetOnGameProcess(),
                                               &m_pScripts->GetOnGamePauseStart(), &m_pScripts->GetOnGamePauseProcess(),
                                               &m_pScripts->GetOnGamePauseEnd()};
    for (TSI32 i = 0; i < 7; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), g_arrGameScriptNames[i]);
        EXPECT_STREQ(Property.GetPropertyDescription().GetText(), "");
        EXPECT_STREQ(arrValues[i]->GetScriptName().GetText(), g_arrGameScriptNames[i]);
    }

    // Its own stream data is the version word; reading takes any value.
    bCMemoryStream Own;
    EXPECT_TRUE(m_pScripts->OnWrite(Own));
    ASSERT_GE(Own.GetSize(), 2);
    Own.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Own.GetBuffer(2);
    EXPECT_EQ(pBytes[0], 1);
    EXPECT_EQ(pBytes[1], 0);
    Own.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(m_pScripts->OnRead(Own));
}

// Each run calls its own script with no entities and 0 and answers the
// script's answer; a script named otherwise by the world runs under that
// name, and one named nothing runs nothing.
TEST_F(GameScriptComponent, RunsCallTheirScriptsWithNoEntities)
{
    for (char const * pcName : g_arrGameScriptNames)
        m_Admin.m_mapAnswers[pcName] = 7;
    EXPECT_EQ(m_pScripts->RunOnGameInitScript(), 7);
    EXPECT_EQ(m_pScripts->RunOnGameStartScript(), 7);
    EXPECT_EQ(m_pScripts->RunOnGameEndScript(), 7);
    EXPECT_EQ(m_pScripts->RunOnGameProcessScript(), 7);
    EXPECT_EQ(m_pScripts->RunOnGamePauseStartScript(), 7);
    EXPECT_EQ(m_pScripts->RunOnGamePauseProcessScript(), 7);
    EXPECT_EQ(m_pScripts->RunOnGamePauseEndScript(), 7);
    EXPECT_EQ(Names(), std::vector<std::string>(std::begin(g_arrGameScriptNames), std::end(g_arrGameScriptNames)));
    for (gCRecordingScriptAdmin::SCall const & Call : m_Admin.m_arrCalls)
    {
        EXPECT_EQ(Call.pSelf, nullptr);
        EXPECT_EQ(Call.pOther, nullptr);
        EXPECT_EQ(Call.iParam, 0);
    }
    m_Admin.m_arrCalls.clear();
    m_pScripts->SetOnGameStart(eCScriptProxyScript(bCString("OnOtherStart")));
    m_Admin.m_mapAnswers["OnOtherStart"] = 3;
    EXPECT_EQ(m_pScripts->RunOnGameStartScript(), 3);
    m_pScripts->SetOnGameProcess(eCScriptProxyScript(bCString("")));
    EXPECT_EQ(m_pScripts->RunOnGameProcessScript(), 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"OnOtherStart"}) << "an empty name runs nothing";
}

// In the processing range the component is processed in bucket 112 with
// mask 16; a frame runs the per-frame script only while the game runs and
// class processing is on; leaving the range ends it. A copy takes the
// scripts.
TEST_F(GameScriptComponent, ProcessesTheFrameScriptWhileTheGameRuns)
{
    gCGameScript_PS::CProcessor const & Processor = m_pScripts->GetProcessor();
    EXPECT_EQ(Processor.GetProcessingPriority(), 112);
    EXPECT_EQ(Processor.GetProcessingMask(), 16u);
    m_pScripts->EnterProcessingRange();
    EXPECT_TRUE(Processor.IsRegistered());
    EXPECT_EQ(Processor.GetOwner(), m_pScripts);
    m_pScripts->EnterProcessingRange();
    EXPECT_TRUE(Processor.IsRegistered()) << "registered once again";

    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    const_cast<gCGameScript_PS::CProcessor &>(Processor).OnProcess();
    EXPECT_TRUE(Names().empty()) << "no game runs";
    m_Game.App().SetMode(gCTestGameApp::EMode::Game);
    const_cast<gCGameScript_PS::CProcessor &>(Processor).OnProcess();
    EXPECT_EQ(Names(), std::vector<std::string>{"OnGameProcess"});
    m_pScripts->EnableClassProcessing(TSFalse);
    EXPECT_FALSE(m_pScripts->IsClassProcessingEnabled());
    const_cast<gCGameScript_PS::CProcessor &>(Processor).OnProcess();
    m_pScripts->EnableClassProcessing(TSTrue);
    EXPECT_EQ(Names().size(), 1u) << "class processing off";

    m_pScripts->ExitProcessingRange();
    EXPECT_FALSE(Processor.IsRegistered());

    auto * pCopy = static_cast<gCGameScript_PS *>(gCGameScript_PS::CreateObject());
    m_pScripts->SetOnGameEnd(eCScriptProxyScript(bCString("OnOtherEnd")));
    *pCopy = *m_pScripts;
    EXPECT_STREQ(pCopy->GetOnGameEnd().GetScriptName().GetText(), "OnOtherEnd");
    EXPECT_STREQ(pCopy->GetOnGameInit().GetScriptName().GetText(), "OnGameInit");
    EXPECT_FALSE(pCopy->GetProcessor().IsRegistered());
    pCopy->ReleaseReference();
}
