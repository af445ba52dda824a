/*
 * Checks the table that gives component classes their level and GUID: its lookups by index and by
 * class name, the adding and removing of a game's rows, and the registration that takes a
 * component's level and GUID from its row. The table is shared by all tests of the process, so a
 * test that adds rows has to take them out again. Refused rows and classes are judged by the
 * reported text, which a FaultCapture created before the call collects.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleadmin.h"
#include "ts_enginetesting.h"

TEST(ComponentTable, EveryGuidParsesAndIsUniqueAndEveryClassHasOneRow)
{
    // The exact count ties this test to the engine's table: a row added there needs a new number
    // here and below, where 22 is the first index past the end.
    ASSERT_EQ(g_GetEngineComponentCount(), 22);
    std::set<std::string> arrGuids, arrNames;
    for (TSI32 i = 0; i < g_GetEngineComponentCount(); ++i)
    {
        eSEngineComponentEntry const * pEntry = g_GetEngineComponentEntry(i);
        ASSERT_NE(pEntry, nullptr);
        bCGuid const Guid(bCString(pEntry->m_pcGuid));
        ASSERT_TRUE(Guid.IsValid()) << pEntry->m_pcClassName;
        // The text comes back the same but for the letter case.
        EXPECT_EQ(Guid.GetText().CompareNoCase(pEntry->m_pcGuid), 0) << pEntry->m_pcClassName;
        // insert().second is false for a text already in the set. The parsed GUID's text goes in
        // rather than the row's own, so two rows that differ only in letter case would still count
        // as duplicates.
        EXPECT_TRUE(arrGuids.insert(Guid.GetText().GetText()).second) << pEntry->m_pcClassName;
        EXPECT_TRUE(arrNames.insert(pEntry->m_pcClassName).second) << pEntry->m_pcClassName;
        // Compares addresses: the lookup has to end at this very row, not at another one with
        // equal contents.
        EXPECT_EQ(g_FindEngineComponentEntry(pEntry->m_pcClassName), pEntry);
    }
    EXPECT_EQ(g_GetEngineComponentEntry(22), nullptr);
    EXPECT_EQ(g_GetEngineComponentEntry(-1), nullptr);
    EXPECT_EQ(g_FindEngineComponentEntry("eCNoSuchAdmin"), nullptr);
    EXPECT_EQ(g_FindEngineComponentEntry(nullptr), nullptr);
}

TEST(ComponentTable, EngineRowsKeepTheirLevelsAndNameNoGameClass)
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
    };
    for (Case const & c : arrCases)
    {
        eSEngineComponentEntry const * pEntry = g_FindEngineComponentEntry(c.pcClass);
        ASSERT_NE(pEntry, nullptr) << c.pcClass;
        EXPECT_EQ(pEntry->m_iLevel, c.iLevel) << c.pcClass;
        // The row's text passes through bCGuid first, so its letter case in the table does not
        // matter; the expected texts are in upper case.
        EXPECT_EQ(bCGuid(bCString(pEntry->m_pcGuid)).GetText(), bCString(c.pcGuid)) << c.pcClass;
    }
    // The game's classes come from the game, never from the engine's table.
    for (TSI32 i = 0; i < g_GetEngineComponentCount(); ++i)
    {
        eSEngineComponentEntry const * pEntry = g_GetEngineComponentEntry(i);
        EXPECT_EQ(pEntry->m_pcClassName[0], 'e') << pEntry->m_pcClassName;
        // The game rows in these tests start at level 40, so every engine level lies below them.
        EXPECT_LT(pEntry->m_iLevel, 40) << pEntry->m_pcClassName;
    }
    EXPECT_EQ(g_FindEngineComponentEntry("eCAIHelperAdmin"), nullptr);
    EXPECT_EQ(g_FindEngineComponentEntry("gCScriptAdmin"), nullptr);
}

namespace
{
    // The table hands out pointers to these very rows, so they need static storage that outlasts
    // their time in it.
    eSEngineComponentEntry const s_arrGameRows[] = {
        {"gCTableTestAdmin", 40, "{0B1E55ED-0000-4000-8000-000000000040}"},
        {"gCTableTestScripts", 41, "{0B1E55ED-0000-4000-8000-000000000041}"},
    };
} // namespace

TEST(ComponentTable, AGameAddsItsRowsAfterTheEngineAndRegistersUnderThem)
{
    TSI32 const iEngine = g_GetEngineComponentCount();
    ASSERT_TRUE(g_AddComponentRows(s_arrGameRows, 2));
    EXPECT_TRUE(g_AddComponentRows(s_arrGameRows, 2)) << "the same rows again add nothing";
    ASSERT_EQ(g_GetEngineComponentCount(), iEngine + 2);
    // Added rows follow the engine's own: with 22 engine rows they get the indices 22 and 23.
    EXPECT_EQ(g_GetEngineComponentEntry(iEngine), &s_arrGameRows[0]);
    EXPECT_EQ(g_GetEngineComponentEntry(iEngine + 1), &s_arrGameRows[1]);
    EXPECT_EQ(g_GetEngineComponentEntry(iEngine + 2), nullptr);
    EXPECT_EQ(g_FindEngineComponentEntry("gCTableTestScripts"), &s_arrGameRows[1]);

    eCModuleAdmin         Registry;
    eCEngineComponentBase Component;
    EXPECT_TRUE(g_RegisterEngineComponent(Component, "gCTableTestScripts", &Registry));
    EXPECT_EQ(Component.GetModuleLevel(), 41);

    // The rows are taken out by the address they were added with. Left behind, they would break
    // the tests that expect 22 rows and names starting with 'e'.
    g_RemoveComponentRows(s_arrGameRows);
    EXPECT_EQ(g_GetEngineComponentCount(), iEngine);
    EXPECT_EQ(g_FindEngineComponentEntry("gCTableTestScripts"), nullptr);
}

TEST(ComponentTable, ABadRowIsReportedAndNoneOfItsRowsIsAdded)
{
    struct Case
    {
        char const *           pcName;
        eSEngineComponentEntry Bad;
        char const *           pcReport;
    };
    // Each bad row breaks one rule only. The engine GUID is written in lower case, so it is found
    // only if GUIDs compare without regard to case; "twice" repeats the name gCFirst under another
    // GUID.
    Case const arrCases[] = {
        {"no class", {"", 40, "{11111111-2222-3333-4444-555555555555}"}, "has no class name"},
        {"level 0", {"gCZero", 0, "{11111111-2222-3333-4444-555555555555}"}, "\"gCZero\" has a level below 1"},
        {"bad GUID", {"gCBadGuid", 40, "{not a guid}"}, "\"gCBadGuid\" has no valid GUID"},
        {"engine class",
         {"eCSceneAdmin", 40, "{11111111-2222-3333-4444-555555555555}"},
         "names a class the table holds"},
        {"engine GUID", {"gCCopy", 40, "{73664a01-0219-472e-9b33-0136eae8b7ff}"}, "has a GUID the table holds"},
        {"twice", {"gCFirst", 40, "{11111111-2222-3333-4444-555555555555}"}, "\"gCFirst\" is given twice"},
    };
    for (Case const & c : arrCases)
    {
        // A good row first: it must not stay behind when the second fails.
        eSEngineComponentEntry const arrRows[] = {{"gCFirst", 40, "{AAAAAAAA-2222-3333-4444-555555555555}"}, c.Bad};
        TSI32 const                  iBefore   = g_GetEngineComponentCount();
        // A new capture for each case, so a report from the case before cannot satisfy this one.
        FaultCapture                 Capture;
        EXPECT_FALSE(g_AddComponentRows(arrRows, 2)) << c.pcName;
        EXPECT_TRUE(Capture.Reported(c.pcReport)) << c.pcName;
        EXPECT_EQ(g_GetEngineComponentCount(), iBefore) << c.pcName;
        EXPECT_EQ(g_FindEngineComponentEntry("gCFirst"), nullptr) << c.pcName;
    }
    EXPECT_FALSE(g_AddComponentRows(nullptr, 1));
    EXPECT_FALSE(g_AddComponentRows(s_arrGameRows, 0));
}

TEST(ComponentTable, RegisteringAClassWithoutARowIsAFault)
{
    eCModuleAdmin         Registry;
    eCEngineComponentBase Component;
    FaultCapture          Capture;
    EXPECT_FALSE(g_RegisterEngineComponent(Component, "eCNoSuchAdmin", &Registry));
    EXPECT_TRUE(Capture.Reported("\"eCNoSuchAdmin\" has no level and GUID"));
    // The refused call left nothing in the registry, and the same component can still be
    // registered under a known class below.
    EXPECT_EQ(Registry.GetModuleCount(), 0);
    EXPECT_TRUE(g_RegisterEngineComponent(Component, "eCSceneAdmin", &Registry));
    EXPECT_EQ(Component.GetModuleLevel(), 35);
    // The mixed-case GUID text leads to the component itself, so the registry holds a pointer to
    // it and not a copy.
    EXPECT_EQ(Registry.FindModule(bCGuid(bCString("{73664A01-0219-472e-9B33-0136EAE8B7FF}"))), &Component);
}
