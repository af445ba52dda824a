#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/script/ts_scriptproxyaicallback.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game/script/ts_scriptproxyaistate.h"

namespace
{
    eCScriptFunctionMap & Map()
    {
        return eCScriptFunctionMap::GetInstance();
    }

    void NoCode() {}
} // namespace

// Blanks around a name are trimmed: the proxy holds the record of the name.
TEST(ScriptProxyAI, TrimsTheName)
{
    gCScriptProxyAIState Padded(bCString(" ZS_ProxyTrim "));
    ASSERT_TRUE(Padded.IsValid());
    EXPECT_STREQ(Padded.GetScriptName().GetText(), "ZS_ProxyTrim");
    EXPECT_EQ(Map().GetScriptAIState("ZS_ProxyTrim"), Padded.GetScript());
    gCScriptProxyAIState Plain(bCString("ZS_ProxyTrim"));
    EXPECT_EQ(Plain.GetScript(), Padded.GetScript());

    gCScriptProxyAIState Empty(bCString(""));
    EXPECT_FALSE(Empty.IsValid());
    // A name of blanks names nothing in any kind (no nameless record).
    gCScriptProxyAIState    BlankState(bCString(" \r\t"));
    gCScriptProxyAIFunction BlankFunction(bCString("  "));
    gCScriptProxyAICallback BlankCallback(bCString("\r"));
    EXPECT_FALSE(BlankState.IsValid());
    EXPECT_FALSE(BlankFunction.IsValid());
    EXPECT_FALSE(BlankCallback.IsValid());
    EXPECT_EQ(Map().GetScriptAIState(""), nullptr);
    EXPECT_EQ(Map().GetScriptAIFunction(""), nullptr);
    EXPECT_EQ(Map().GetScriptAICallback(""), nullptr);
}

// Each class registers in its own kind's map: one name, three records, and
// none of them in the scripts' map.
TEST(ScriptProxyAI, EachKindHasItsOwnRecord)
{
    bCString const          strName("ZS_ProxyKinds");
    gCScriptProxyAIState    State(strName);
    gCScriptProxyAIFunction Function(strName);
    gCScriptProxyAICallback Callback(strName);
    ASSERT_TRUE(State.IsValid() && Function.IsValid() && Callback.IsValid());
    EXPECT_NE(State.GetScript(), Function.GetScript());
    EXPECT_NE(State.GetScript(), Callback.GetScript());
    EXPECT_NE(Function.GetScript(), Callback.GetScript());
    EXPECT_EQ(Map().GetScriptAIState(strName), State.GetScript());
    EXPECT_EQ(Map().GetScriptAIFunction(strName), Function.GetScript());
    EXPECT_EQ(Map().GetScriptAICallback(strName), Callback.GetScript());
    EXPECT_EQ(Map().GetScript(strName), nullptr);
}

// Holders share a record; it outlives every holder but the last, and leaves
// the map with it. Copies and assignments hold references of their own.
TEST(ScriptProxyAI, RecordLivesWithItsHolders)
{
    bCString const                         strName("ZS_ProxyShared");
    std::optional<gCScriptProxyAIFunction> pFirst(std::in_place, strName);
    eSScriptBase *                         pEntry = pFirst->GetScript();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_iRefCount, 1);

    std::optional<gCScriptProxyAIFunction> pSecond(std::in_place, strName);
    EXPECT_EQ(pSecond->GetScript(), pEntry);
    std::optional<gCScriptProxyAIFunction> pCopy(std::in_place, *pFirst);
    EXPECT_EQ(pCopy->GetScript(), pEntry);
    gCScriptProxyAIFunction Assigned;
    Assigned = *pSecond;
    EXPECT_EQ(Assigned.GetScript(), pEntry);
    EXPECT_EQ(pEntry->m_iRefCount, 4);

    // Rebinding to the name held keeps the record.
    Assigned = strName;
    EXPECT_EQ(Assigned.GetScript(), pEntry);
    EXPECT_EQ(pEntry->m_iRefCount, 4);

    pFirst.reset();
    pCopy.reset();
    Assigned.Clear();
    EXPECT_EQ(Map().GetScriptAIFunction(strName), pEntry);
    EXPECT_EQ(pSecond->GetScript(), pEntry);
    EXPECT_EQ(pEntry->m_iRefCount, 1);
    pSecond.reset();
    EXPECT_EQ(Map().GetScriptAIFunction(strName), nullptr);
}

// A proxy that holds nothing shares the record another holds, as a copy
// does; one that held another record lets it go. Each holder gives its
// reference back when it goes, and the record leaves the map with the last.
TEST(ScriptProxyAI, SharingTakesAReferenceAsACopyDoes)
{
    bCString const                         strName("ZS_ProxyShareSource");
    bCString const                         strOther("ZS_ProxyShareOther");
    std::optional<gCScriptProxyAIFunction> pSource(std::in_place, strName);
    eSScriptBase const * const             pEntry = pSource->GetScript();
    ASSERT_NE(pEntry, nullptr);
    {
        gCScriptProxyAIFunction Fresh;
        Fresh.ShareFrom(*pSource);
        EXPECT_EQ(Fresh.GetScript(), pEntry);
        EXPECT_EQ(pEntry->m_iRefCount, 2);
        gCScriptProxyAIFunction Holding(strOther);
        Holding.ShareFrom(*pSource);
        EXPECT_EQ(Holding.GetScript(), pEntry);
        EXPECT_EQ(pEntry->m_iRefCount, 3);
        EXPECT_EQ(Map().GetScriptAIFunction(strOther), nullptr) << "the other record went with its only holder";
        gCScriptProxyAIFunction Empty;
        Fresh.ShareFrom(Empty);
        EXPECT_FALSE(Fresh.IsValid()) << "sharing nothing lets the record go";
        EXPECT_EQ(pEntry->m_iRefCount, 2);
    }
    EXPECT_EQ(pEntry->m_iRefCount, 1);
    EXPECT_EQ(Map().GetScriptAIFunction(strName), pEntry);
    pSource.reset();
    EXPECT_EQ(Map().GetScriptAIFunction(strName), nullptr);
}

// A proxy made before any library provides its name is valid but not
// script-valid; once a library fills the record it is script-valid without
// being bound again, and not any more when the library goes.
TEST(ScriptProxyAI, BecomesScriptValidWhenTheRecordIsFilled)
{
    gCScriptProxyAICallback Callback(bCString("CB_ProxyLate"));
    ASSERT_TRUE(Callback.IsValid());
    EXPECT_FALSE(Callback.IsScriptValid());

    // What a loading library does to the record.
    int            iLibrary = 0;
    eSScriptBase * pEntry   = Map().RegisterScriptAICallback("CB_ProxyLate");
    ASSERT_EQ(pEntry, Callback.GetScript());
    pEntry->m_pScriptModule = &iLibrary;
    pEntry->m_pfnFunction   = &NoCode;
    EXPECT_TRUE(Callback.IsScriptValid());

    // And what unloading it does.
    pEntry->m_pScriptModule = nullptr;
    pEntry->m_pfnFunction   = nullptr;
    Map().UnRegisterScriptAICallback(pEntry);
    EXPECT_TRUE(Callback.IsValid());
    EXPECT_FALSE(Callback.IsScriptValid());
}
