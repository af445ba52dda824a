#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/admin/ts_componenttable.h"
#include "engine/admin/ts_moduleadmin.h"
#include "ts_enginetesting.h"

TEST(ComponentTable, EveryGuidParsesAndIsUniqueAndEveryClassHasOneRow)
{
    ASSERT_EQ(g_GetEngineComponentCount(), 40);
    std::set<std::string> arrGuids, arrNames;
    for (TSI32 i = 0; i < g_GetEngineComponentCount(); ++i)
    {
        eSEngineComponentEntry const * pEntry = g_GetEngineComponentEntry(i);
        ASSERT_NE(pEntry, nullptr);
        bCGuid const Guid(bCString(pEntry->m_pcGuid));
        ASSERT_TRUE(Guid.IsValid()) << pEntry->m_pcClassName;
        // The text comes back the same but for the letter case.
        EXPECT_EQ(Guid.GetText().CompareNoCase(pEntry->m_pcGuid), 0) << pEntry->m_pcClassName;
        EXPECT_TRUE(arrGuids.insert(Guid.GetText().GetText()).second) << pEntry->m_pcClassName;
        EXPECT_TRUE(arrNames.insert(pEntry->m_pcClassName).second) << pEntry->m_pcClassName;
        EXPECT_EQ(g_FindEngineComponentEntry(pEntry->m_pcClassName), pEntry);
    }
    EXPECT_EQ(g_GetEngineComponentEntry(40), nullptr);
    EXPECT_EQ(g_GetEngineComponentEntry(-1), nullptr);
    EXPECT_EQ(g_FindEngineComponentEntry("eCNoSuchAdmin"), nullptr);
    EXPECT_EQ(g_FindEngineComponentEntry(nullptr), nullptr);
}

TEST(ComponentTable, LevelsOrderEngineBeforeGame)
{
    struct Case
    {
        char const * pcClass;
        TSI32        iLevel;
        char const * pcGuid;
    };
    Case const arrCases[] = {
        {"eCProfilerAdmin", 20, "{D991CE89-6997-420B-B20B-95A740A2C441}"},
        {"eCInputAdmin", 20, "{6389899C-5DCE-48FC-80FE-1EC6C1D4D0D2}"},
        {"eCResourceModule2", 22, "{899E7A00-00AB-40BE-B91D-C2A2CD71EAE4}"},
        {"eCGuiModule2", 30, "{23B5163C-5A1A-48AC-AA19-977941C8D766}"},
        {"eCDecalAdmin", 31, "{D46016E4-C988-4EE9-B975-DD87D715AEFE}"},
        {"eCIlluminationAdmin", 31, "{E2A3A506-F2D1-4113-91B6-21B59C1D83B5}"},
        {"eCSceneAdmin", 35, "{73664A01-0219-472E-9B33-0136EAE8B7FF}"},
        {"eCAIHelperAdmin", 30, "{63A89794-0E97-480A-9999-3A9569A4FCE3}"},
        {"gCPartyAdmin", 40, "{37A034B0-06E0-11DD-BD0B-0800200C9A66}"},
        {"gCCameraAdmin", 40, "{F2E3AF3B-50F7-4462-9BFE-64174D55A90D}"},
        {"gCScriptAdmin", 41, "{49A024BA-970A-41A6-993C-458A39DF1B61}"},
    };
    for (Case const & c : arrCases)
    {
        eSEngineComponentEntry const * pEntry = g_FindEngineComponentEntry(c.pcClass);
        ASSERT_NE(pEntry, nullptr) << c.pcClass;
        EXPECT_EQ(pEntry->m_iLevel, c.iLevel) << c.pcClass;
        EXPECT_EQ(bCGuid(bCString(pEntry->m_pcGuid)).GetText(), bCString(c.pcGuid)) << c.pcClass;
    }
    // Every game component after every engine component (but the AI helper
    // admin, which lives in the game library and registers with the engine).
    for (TSI32 i = 0; i < g_GetEngineComponentCount(); ++i)
    {
        eSEngineComponentEntry const * pEntry = g_GetEngineComponentEntry(i);
        bool const                     bGame  = pEntry->m_pcClassName[0] == 'g';
        EXPECT_EQ(bGame, pEntry->m_iLevel >= 40) << pEntry->m_pcClassName;
    }
}

TEST(ComponentTable, RegisteringAClassWithoutARowIsAFault)
{
    eCModuleAdmin         Registry;
    eCEngineComponentBase Component;
    FaultCapture          Capture;
    EXPECT_FALSE(g_RegisterEngineComponent(Component, "eCNoSuchAdmin", &Registry));
    EXPECT_TRUE(Capture.Reported("\"eCNoSuchAdmin\" has no level and GUID"));
    EXPECT_EQ(Registry.GetModuleCount(), 0);
    EXPECT_TRUE(g_RegisterEngineComponent(Component, "eCSceneAdmin", &Registry));
    EXPECT_EQ(Component.GetModuleLevel(), 35);
    EXPECT_EQ(Registry.FindModule(bCGuid(bCString("{73664A01-0219-472e-9B33-0136EAE8B7FF}"))), &Component);
}
