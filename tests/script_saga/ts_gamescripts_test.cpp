#include <gtest/gtest.h>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    gSScriptRegistryEntry const * FindScript(char const * a_pcName)
    {
        gSScriptRegistryArray const & Scripts = ScriptInit()->m_arrScripts;
        for (TSI32 i = 0; i < Scripts.m_iCount; ++i)
            if (Scripts.m_pData[i].m_strName == bCString(a_pcName))
                return &Scripts.m_pData[i];
        return nullptr;
    }
} // namespace

// The scripts the program calls at the start of a game and every frame are
// in the library's record as scripts (not as AI code), each with its own
// function and source file, and each answers 1 without a unit or entities.
TEST(ScriptSagaGameScripts, AreRegisteredAsScriptsAndAnswerOne)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcSourceFile;
    };
    SCase const              arrCases[] = {{"OnGameInit", "Engine/Engine_GameScripts/ts_ongameinit.cpp"},
                                           {"OnGameStart", "Engine/Engine_GameScripts/ts_ongamestart.cpp"},
                                           {"OnPlayerTick", "Engine/Engine_Callback/ts_onplayertick.cpp"}};
    gSScriptRegistry const & Record     = *ScriptInit();
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        gSScriptRegistryEntry const * pEntry = FindScript(Case.m_pcName);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_TRUE(pEntry->IsUsable());
        EXPECT_GE(pEntry->m_strSourcePath.Find(Case.m_pcSourceFile), 0) << pEntry->m_strSourcePath.GetText();
        for (gSScriptRegistryArray const * pOther :
             {&Record.m_arrAIStates, &Record.m_arrAIFunctions, &Record.m_arrAICallbacks})
            for (TSI32 i = 0; i < pOther->m_iCount; ++i)
                EXPECT_NE(pOther->m_pData[i].m_strName, bCString(Case.m_pcName));
        auto pfnScript = reinterpret_cast<gFScript>(pEntry->m_pfnFunction);
        EXPECT_EQ(pfnScript(nullptr, nullptr, nullptr, 0), 1);
        for (SCase const & Other : arrCases)
            if (gSScriptRegistryEntry const * pOtherEntry = FindScript(Other.m_pcName); pOtherEntry && &Other != &Case)
                EXPECT_NE(pOtherEntry->m_pfnFunction, pEntry->m_pfnFunction);
    }
}
