#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/ts_scriptregistry.h"

namespace
{
    std::intptr_t ScriptA(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return static_cast<TSI32>(a_iArgument);
    }

    TSBool CallbackB(gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    gSScriptRegistryEntry MakeEntry(std::string const & a_strName, gFScriptRegistryFunction a_pfnFunction)
    {
        gSScriptRegistryEntry Entry;
        Entry.m_strName       = a_strName.c_str();
        Entry.m_strSourcePath = ("Scripts/" + a_strName + ".cpp").c_str();
        Entry.m_pfnFunction   = a_pfnFunction;
        return Entry;
    }

    gFScriptRegistryFunction AsEntry(gFScript a_pfnScript)
    {
        return reinterpret_cast<gFScriptRegistryFunction>(a_pfnScript);
    }
} // namespace

// A full array grows by an eighth of its capacity, at least 4 and at most
// 1024, beyond the new count.
TEST(ScriptRegistry, GrowthRule)
{
    struct SCase
    {
        TSI32 iCapacity;
        TSI64 i64Grown;
    };
    SCase const arrCases[] = {{0, 5},   {5, 10},      {31, 36},     {32, 37},      {40, 46},
                              {64, 73}, {8184, 9208}, {8192, 9217}, {20000, 21025}};
    for (SCase const & Case : arrCases)
        EXPECT_EQ(gSScriptRegistryArray::GetGrownCapacity(Case.iCapacity), Case.i64Grown) << Case.iCapacity;
}

// Appending keeps the entries in order and their content across every move
// of the storage, and the capacities follow the growth rule up past 8192.
TEST(ScriptRegistry, AppendKeepsOrderAndGrowsByTheRule)
{
    gSScriptRegistryArray Array{};
    std::vector<TSI32>    vecCapacities;
    TSI32 const           iTotal = 10000;
    for (TSI32 i = 0; i < iTotal; ++i)
    {
        TSI32 const iBefore = Array.m_iCapacity;
        ASSERT_TRUE(Array.Add(MakeEntry(std::string("S").append(std::to_string(i)), AsEntry(&ScriptA))));
        ASSERT_EQ(Array.m_iCount, i + 1);
        if (Array.m_iCapacity != iBefore)
        {
            // Growth only when full.
            ASSERT_EQ(iBefore, i);
            vecCapacities.push_back(Array.m_iCapacity);
        }
    }
    std::vector<TSI32> const vecFirst = {5, 10, 15, 20, 25, 30, 35, 40, 46, 52};
    ASSERT_GE(vecCapacities.size(), vecFirst.size());
    EXPECT_EQ(std::vector<TSI32>(vecCapacities.begin(), vecCapacities.begin() + 10), vecFirst);
    // Every growth at or beyond 8192 adds 1024 to the new count.
    TSI32 iBigGrowths = 0;
    for (std::size_t i = 1; i < vecCapacities.size(); ++i)
        if (vecCapacities[i - 1] >= 8192)
        {
            EXPECT_EQ(vecCapacities[i], vecCapacities[i - 1] + 1 + 1024);
            ++iBigGrowths;
        }
    EXPECT_GE(iBigGrowths, 1);

    for (TSI32 i = 0; i < iTotal; ++i)
    {
        ASSERT_EQ(std::string(Array.m_pData[i].m_strName.GetText()), std::string("S").append(std::to_string(i)));
        ASSERT_EQ(std::string(Array.m_pData[i].m_strSourcePath.GetText()), "Scripts/S" + std::to_string(i) + ".cpp");
        ASSERT_EQ(Array.m_pData[i].m_pfnFunction, AsEntry(&ScriptA));
    }
    // The slots beyond the count are constructed and empty.
    for (TSI32 i = iTotal; i < Array.m_iCapacity; ++i)
    {
        EXPECT_TRUE(Array.m_pData[i].m_strName.IsEmpty());
        EXPECT_TRUE(Array.m_pData[i].m_strSourcePath.IsEmpty());
        EXPECT_EQ(Array.m_pData[i].m_pfnFunction, nullptr);
    }
    Array.Destroy();
    EXPECT_EQ(Array.m_pData, nullptr);
    EXPECT_EQ(Array.m_iCount, 0);
    EXPECT_EQ(Array.m_iCapacity, 0);
}

// The host reads an array only when its shape is sound.
TEST(ScriptRegistry, ReadableShapes)
{
    gSScriptRegistryEntry arrSlots[4];
    struct SCase
    {
        gSScriptRegistryEntry * pData;
        TSI32                   iCount;
        TSI32                   iCapacity;
        TSBool                  bReadable;
    };
    SCase const arrCases[] = {
        {nullptr, 0, 0, TSTrue},    // never appended to
        {arrSlots, 2, 4, TSTrue},   // room to spare
        {arrSlots, 4, 4, TSTrue},   // full
        {nullptr, 1, 1, TSFalse},   // a count without storage
        {arrSlots, -1, 4, TSFalse}, // negative count
        {arrSlots, 5, 4, TSFalse},  // count beyond capacity
        {arrSlots, 0, -3, TSFalse}, // negative capacity
    };
    for (SCase const & Case : arrCases)
    {
        gSScriptRegistryArray const Array{Case.pData, Case.iCount, Case.iCapacity};
        EXPECT_EQ(Array.IsReadable(), Case.bReadable) << Case.iCount << "/" << Case.iCapacity;
        gSScriptRegistry Registry{};
        Registry.m_arrAICallbacks = Array;
        EXPECT_EQ(Registry.IsReadable(), Case.bReadable);
    }
}

// An entry owns a name only with a name and a function.
TEST(ScriptRegistry, UsableEntries)
{
    EXPECT_TRUE(MakeEntry("ZS_Talk", AsEntry(&ScriptA)).IsUsable());
    EXPECT_FALSE(MakeEntry("ZS_Talk", nullptr).IsUsable());
    EXPECT_FALSE(MakeEntry("", AsEntry(&ScriptA)).IsUsable());
    EXPECT_FALSE(gSScriptRegistryEntry().IsUsable());
}

// A malformed array is not appended to and stays as it was.
TEST(ScriptRegistry, AddRefusesMalformedArrays)
{
    gSScriptRegistryEntry arrSlots[2];
    gSScriptRegistryArray Over{arrSlots, 3, 2};
    EXPECT_FALSE(Over.Add(MakeEntry("X", AsEntry(&ScriptA))));
    EXPECT_EQ(Over.m_pData, arrSlots);
    EXPECT_EQ(Over.m_iCount, 3);
    EXPECT_EQ(Over.m_iCapacity, 2);

    gSScriptRegistryArray NoStorage{nullptr, 0, 2};
    EXPECT_FALSE(NoStorage.Add(MakeEntry("X", AsEntry(&ScriptA))));
    EXPECT_EQ(NoStorage.m_iCount, 0);
}

// Each kind keeps its own array; tearing the record down empties all four.
TEST(ScriptRegistry, KindsAreSeparateAndTornDown)
{
    gSScriptRegistry Registry{};
    ASSERT_TRUE(Registry.m_arrScripts.Add(MakeEntry("PrintX", AsEntry(&ScriptA))));
    ASSERT_TRUE(
        Registry.m_arrAICallbacks.Add(MakeEntry("CB_X", reinterpret_cast<gFScriptRegistryFunction>(&CallbackB))));
    EXPECT_EQ(Registry.m_arrAIStates.m_iCount, 0);
    EXPECT_EQ(Registry.m_arrAIStates.m_pData, nullptr);
    EXPECT_EQ(Registry.m_arrAIFunctions.m_iCount, 0);
    EXPECT_EQ(Registry.m_arrScripts.m_iCount, 1);
    EXPECT_EQ(Registry.m_arrAICallbacks.m_iCount, 1);
    auto pfnScript = reinterpret_cast<gFScript>(Registry.m_arrScripts.m_pData[0].m_pfnFunction);
    EXPECT_EQ(pfnScript(nullptr, nullptr, nullptr, 42), 42);

    Registry.Destroy();
    for (gSScriptRegistryArray const * pArray :
         {&Registry.m_arrAIStates, &Registry.m_arrAIFunctions, &Registry.m_arrAICallbacks, &Registry.m_arrScripts})
    {
        EXPECT_EQ(pArray->m_pData, nullptr);
        EXPECT_EQ(pArray->m_iCount, 0);
        EXPECT_EQ(pArray->m_iCapacity, 0);
    }
}
