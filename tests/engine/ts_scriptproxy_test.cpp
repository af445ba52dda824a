/*
 * Checks how script names map to shared, reference-counted entries and how proxies hold, copy,
 * stream and call those entries. Constructing or naming a proxy takes a reference in the one
 * process-wide map, and clearing or destroying it gives the reference back, so most tests follow
 * the count and then look the name up again. Because the map outlives each test, a test must
 * return what it registered: a leftover name could change the counts or the walk order seen by
 * another. Calls go from the proxy through the script admin to the function bound in the entry,
 * which needs an application and a registered admin first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "ts_enginetesting.h"
#include "ts_scriptadmintesting.h"

namespace
{
    typedef std::vector<TSU8> Bytes;

    eCScriptFunctionMap & Map()
    {
        return eCScriptFunctionMap::GetInstance();
    }

    // The lookup takes no reference, so counting does not disturb the count. A missing entry gives
    // 0, which is why tests for removal compare GetScript with null instead.
    TSI32 CountOf(char const * a_pcName)
    {
        eSScriptBase const * pEntry = Map().GetScript(bCString(a_pcName));
        return pEntry ? pEntry->m_iRefCount : 0;
    }

    Bytes Written(eCScriptProxy const & a_Proxy)
    {
        bCMemoryStream Stream;
        Stream << a_Proxy;
        Bytes arrOut(static_cast<std::size_t>(Stream.GetSize()));
        // Writing left the position at the end, so without the rewind the read would find nothing.
        // The size was taken beforehand and fixes the length of the result.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        Stream.Read(arrOut.data(), static_cast<TSU32>(arrOut.size()));
        return arrOut;
    }

    // Passes on the result of Read, so a test can tell a refused stream from one that validly
    // holds an empty proxy; both leave the proxy without a name.
    bEResult ReadInto(eCScriptProxy & a_Proxy, Bytes const & a_arrBytes)
    {
        bCMemoryStream Stream;
        Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return a_Proxy.Read(Stream);
    }
} // namespace

TEST(ScriptFunctionMap, NamesWithBlanksShareTheEntryAndItGoesWithItsLastHolder)
{
    {
        // The leading spaces and the trailing tab are dropped before the name is looked up, so
        // both proxies land on one entry with a count of 2.
        eCScriptProxyScript Padded(bCString("  OnTestOpen\t"));
        eCScriptProxyScript Plain(bCString("OnTestOpen"));
        ASSERT_NE(Padded.GetScript(), nullptr);
        EXPECT_EQ(Padded.GetScript(), Plain.GetScript());
        EXPECT_EQ(Padded, Plain);
        EXPECT_EQ(CountOf("OnTestOpen"), 2);
        EXPECT_EQ(Padded.GetScriptName(), bCString("OnTestOpen"));
        // Clear gives back one of the two references. Plain still holds the entry until the block
        // ends, when the count goes from 1 to 0 and the name disappears.
        Padded.Clear();
        EXPECT_EQ(CountOf("OnTestOpen"), 1);
        EXPECT_NE(Padded, Plain);
    }
    EXPECT_EQ(Map().GetScript(bCString("OnTestOpen")), nullptr);
    // A name of blanks names nothing: no nameless entry, and the proxy
    // streams as empty (so a stream read back writes the same bytes).
    eCScriptProxyScript Blank(bCString(" \r\t "));
    EXPECT_FALSE(Blank.IsValid());
    EXPECT_EQ(Map().GetScript(bCString("")), nullptr);
}

TEST(ScriptFunctionMap, SettingTheNameItHoldsKeepsTheEntry)
{
    eCScriptProxyScript Proxy(bCString("OnTestSame"));
    eSScriptBase *      pEntry = Proxy.GetScript();
    // The proxy holds the sole reference. Giving it back before taking the new one would bring the
    // count to 0 and lose the entry, along with whatever was bound to it.
    Proxy.SetScript(bCString("OnTestSame"));
    EXPECT_EQ(Proxy.GetScript(), pEntry);
    EXPECT_EQ(CountOf("OnTestSame"), 1);
    // Self is the same object under another name, so the next line is a self-assignment. It must
    // leave the count at 1, neither dropping the entry nor counting it twice.
    eCScriptProxyScript const & Self = Proxy;
    Proxy                            = Self;
    EXPECT_EQ(CountOf("OnTestSame"), 1);
    Proxy.SetScript(bCString(""));
    EXPECT_FALSE(Proxy.IsValid());
    EXPECT_EQ(Map().GetScript(bCString("OnTestSame")), nullptr);
}

TEST(ScriptFunctionMap, RegistrationCountsAndNeverRebinds)
{
    // Registering directly takes a reference that no proxy will return, so each RegisterScript
    // here needs its own UnRegisterScript below.
    eSScriptBase * pFirst   = Map().RegisterScript(bCString("OnTestBound"));
    // The address is a recognisable non-null value that this test compares but does not call. If
    // the second registration reset the entry, the comparison further down would fail.
    pFirst->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(&Map);
    pFirst->m_pScriptModule = pFirst;
    eSScriptBase * pSecond  = Map().RegisterScript(bCString("OnTestBound"));
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst->m_iRefCount, 2);
    EXPECT_EQ(pFirst->m_pfnFunction, reinterpret_cast<eSScriptBase::eFScriptFunction>(&Map));
    EXPECT_EQ(*pFirst->m_pName, bCString("OnTestBound"));
    EXPECT_TRUE(Map().UnRegisterScript(pSecond));
    EXPECT_TRUE(Map().UnRegisterScript(pFirst));
    EXPECT_EQ(Map().GetScript(bCString("OnTestBound")), nullptr);
}

TEST(ScriptFunctionMap, LookupsCreateNothingAndNamesAreCaseSensitive)
{
    EXPECT_EQ(Map().GetScript(bCString("OnTestLookup")), nullptr);
    // Asked twice because an entry created by the first lookup would show up in the second.
    EXPECT_EQ(Map().GetScript(bCString("OnTestLookup")), nullptr);
    eSScriptBase * pUpper = Map().RegisterScript(bCString("OnTestLookup"));
    eSScriptBase * pLower = Map().RegisterScript(bCString("ontestlookup"));
    EXPECT_NE(pUpper, pLower);
    EXPECT_EQ(Map().GetScript(bCString("OnTestLookup")), pUpper);
    Map().UnRegisterScript(pUpper);
    Map().UnRegisterScript(pLower);
}

TEST(ScriptFunctionMap, TheFourKindsAreIndependent)
{
    bCString const       strName("TestShared");
    // Entries of a braced list are evaluated left to right, so the indices used below are 0 state,
    // 1 function, 2 callback, 3 plain script.
    eSScriptBase * const arrEntries[] = {Map().RegisterScriptAIState(strName), Map().RegisterScriptAIFunction(strName),
                                         Map().RegisterScriptAICallback(strName), Map().RegisterScript(strName)};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(arrEntries[i], arrEntries[j]);
    EXPECT_EQ(Map().GetScriptAIState(strName), arrEntries[0]);
    EXPECT_EQ(Map().GetScriptAIFunction(strName), arrEntries[1]);
    EXPECT_EQ(Map().GetScriptAICallback(strName), arrEntries[2]);
    // An entry given back to the wrong kind is left alone.
    EXPECT_TRUE(Map().UnRegisterScript(arrEntries[0]));
    // The call above returned true although it released nothing, so its result cannot show a
    // mismatch; the lookup and the unchanged count do.
    EXPECT_EQ(Map().GetScriptAIState(strName), arrEntries[0]);
    EXPECT_EQ(arrEntries[0]->m_iRefCount, 1);
    Map().UnRegisterScriptAIState(arrEntries[0]);
    Map().UnRegisterScriptAIFunction(arrEntries[1]);
    Map().UnRegisterScriptAICallback(arrEntries[2]);
    Map().UnRegisterScript(arrEntries[3]);
    EXPECT_EQ(Map().GetScriptAIState(strName), nullptr);
    EXPECT_EQ(Map().GetScript(strName), nullptr);
}

TEST(ScriptFunctionMap, FindNextScriptWalksThePrefixedNamesInOrderWithoutRegardToCase)
{
    // The proxies keep the names registered during the walk. As the vector grows they are
    // relocated, so each must carry its reference along correctly.
    std::vector<eCScriptProxyScript> arrProxies;
    for (char const * pcName : {"CONT_sky", "CONT_Beta", "CONT_alpha", "CONT_Gamma", "OnTestOther", "CONT_beta2"})
        arrProxies.emplace_back(bCString(pcName));
    std::vector<std::string> arrSeen;
    bCString                 strCurrent("");
    // The map has no end marker: when nothing follows, FindNextScript returns the name it was
    // given. That equality ends the loop, here after CONT_sky.
    for (;;)
    {
        bCString const strNext = Map().FindNextScript(strCurrent, bCString("CONT_"));
        if (strNext == strCurrent)
            break;
        arrSeen.push_back(strNext.GetText());
        strCurrent = strNext;
    }
    // Plain byte order would put CONT_Beta and CONT_Gamma before CONT_alpha. Ignoring case gives
    // alpha, Beta, beta2, Gamma, sky, with Beta ahead of beta2 because it is the shorter of two
    // names that start alike.
    EXPECT_EQ(arrSeen, (std::vector<std::string>{"CONT_alpha", "CONT_Beta", "CONT_beta2", "CONT_Gamma", "CONT_sky"}));
    EXPECT_EQ(Map().FindNextScript(bCString("CONT_sky"), bCString("CONT_")), bCString("CONT_sky"));
    EXPECT_EQ(Map().FindNextScript(bCString("zzz"), bCString("CONT_")), bCString("zzz"));
    // An empty prefix admits any name, so the walk leaves the CONT_ group. OnTestOther is next
    // only if no other test left a name that sorts between the two.
    EXPECT_EQ(Map().FindNextScript(bCString("CONT_sky"), bCString("")), bCString("OnTestOther"));
}

TEST(ScriptFunctionMap, FindNextScriptKeepsItsAnswersWhileNamesComeAndGo)
{
    // Names that differ only in case, names that begin with the prefix in
    // another case, and names on both sides of the prefix.
    std::vector<std::unique_ptr<eCScriptProxyScript>> arrProxies;
    for (char const * pcName :
         {"NEXT_b", "next_B", "NEXT_a", "next_a", "NEXTa", "NEXT_", "NEXT_c", "NEXU", "NEXS_z", "NEXT_B"})
        arrProxies.push_back(std::make_unique<eCScriptProxyScript>(bCString(pcName)));
    // One question to FindNextScript and its answer. Where m_pcNext equals m_pcAfter, no further
    // name matches.
    struct SCase
    {
        char const * m_pcAfter;
        char const * m_pcPrefix;
        char const * m_pcNext;
    };
    // Order ignores case but the prefix does not. After next_B the search skips NEXT_b and NEXT_B,
    // which rank equal to it, and gives NEXT_c; after next_a with prefix next_ it passes over
    // NEXT_b and gives next_B. The starting name need not be registered, as NEXS shows, and a name
    // equal to the prefix matches too.
    SCase const aCases[] = {
        {"", "NEXT_", "NEXT_"},        {"NEXT_", "NEXT_", "NEXT_a"},  {"next_B", "NEXT_", "NEXT_c"},
        {"NEXT_b", "NEXT_", "NEXT_c"}, {"NEXT_c", "NEXT_", "NEXT_c"}, {"zzz", "NEXT_", "zzz"},
        {"next_", "next_", "next_a"},  {"next_a", "next_", "next_B"}, {"NEXS", "NEX", "NEXS_z"},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Map().FindNextScript(bCString(Case.m_pcAfter), bCString(Case.m_pcPrefix)), bCString(Case.m_pcNext))
            << Case.m_pcAfter << " " << Case.m_pcPrefix;
    // Of "NEXT_b" and "NEXT_B" the map meets one first: that one is given,
    // and the other once it is gone.
    bCString const strFirst = Map().FindNextScript(bCString("NEXT_a"), bCString("NEXT_"));
    EXPECT_TRUE(strFirst == bCString("NEXT_b") || strFirst == bCString("NEXT_B"));
    // Resetting the pointer destroys that proxy and with it the last reference to its name. Each
    // element is visited once, so the emptied pointer is not followed again.
    for (auto & pProxy : arrProxies)
        if (pProxy->GetScriptName() == strFirst)
            pProxy.reset();
    EXPECT_EQ(Map().FindNextScript(bCString("NEXT_a"), bCString("NEXT_")),
              bCString(strFirst == bCString("NEXT_b") ? "NEXT_B" : "NEXT_b"));
    // A name that comes is found at once.
    eCScriptProxyScript Late(bCString("NEXT_aa"));
    EXPECT_EQ(Map().FindNextScript(bCString("NEXT_a"), bCString("NEXT_")), bCString("NEXT_aa"));
}

TEST(ScriptProxy, StreamFormAndItsBadInputs)
{
    eCScriptProxyScript Empty;
    // Two version bytes, low byte first, then the has-byte. With 0 there the stream ends, without
    // a name length.
    EXPECT_EQ(Written(Empty), (Bytes{0x01, 0x00, 0x00}));
    EXPECT_EQ(Empty.GetScriptName(), bCString(""));
    EXPECT_FALSE(Empty.IsValid());

    eCScriptProxyScript Named(bCString("OnTestStream"));
    Bytes const         arrNamed = Written(Named);
    EXPECT_EQ(arrNamed,
              (Bytes{0x01, 0x00, 0x01, 0x0C, 0x00, 'O', 'n', 'T', 'e', 's', 't', 'S', 't', 'r', 'e', 'a', 'm'}));

    struct Case
    {
        char const * pcName;
        Bytes        arrBytes;
        bEResult     enuResult;
        char const * pcExpected; // the name afterwards; null: empty proxy
    };
    // The length field still promises 12 characters (0x0C) but after the cut only the 9 of
    // "OnTestStr" remain, so the read must fail rather than accept a shortened name.
    Bytes Truncated = arrNamed;
    Truncated.resize(arrNamed.size() - 3);
    Case const arrCases[] = {
        {"named", arrNamed, bEResult_Ok, "OnTestStream"},
        {"empty", {0x01, 0x00, 0x00}, bEResult_Ok, nullptr},
        {"has-byte 2", {0x01, 0x00, 0x02, 0x01, 0x00, 'X'}, bEResult_Ok, nullptr},
        {"other version", {0x07, 0x00, 0x01, 0x01, 0x00, 'Y'}, bEResult_Ok, "Y"},
        {"name cut short", Truncated, bEResult_False, nullptr},
        {"no has-byte", {0x01, 0x00}, bEResult_False, nullptr},
        {"nothing", {}, bEResult_False, nullptr},
    };
    for (Case const & c : arrCases)
    {
        // Starting from a proxy that already holds a name shows that a failed read also releases
        // the old entry instead of leaving it in place.
        eCScriptProxyScript Proxy(bCString("OnTestPrevious"));
        EXPECT_EQ(ReadInto(Proxy, c.arrBytes), c.enuResult) << c.pcName;
        EXPECT_EQ(Proxy.GetScriptName(), bCString(c.pcExpected ? c.pcExpected : "")) << c.pcName;
        EXPECT_EQ(Proxy.IsValid(), c.pcExpected != nullptr) << c.pcName;
        EXPECT_EQ(Map().GetScript(bCString("OnTestPrevious")), nullptr) << c.pcName << ": the old entry was let go";
    }
    EXPECT_EQ(Map().GetScript(bCString("Y")), nullptr);
}

TEST(ScriptProxy, CopiesHoldTheSameEntryWithTheirOwnReference)
{
    eCScriptProxyScript Original(bCString("OnTestCopy"));
    {
        eCScriptProxyScript Copy(Original);
        EXPECT_EQ(Copy, Original);
        EXPECT_TRUE(Copy.Compare(Original));
        EXPECT_EQ(CountOf("OnTestCopy"), 2);
        eCScriptProxyScript Assigned;
        Assigned = Original;
        EXPECT_EQ(CountOf("OnTestCopy"), 3);
        // Assigned already holds this entry, so taking one reference and returning another leaves
        // the count at 3.
        EXPECT_EQ(Assigned.CopyFrom(Copy), bEResult_Ok);
        EXPECT_EQ(CountOf("OnTestCopy"), 3);
        eCScriptProxyScript ByEntry(Original.GetScript());
        EXPECT_EQ(CountOf("OnTestCopy"), 4);
        ByEntry.Invalidate(); // forgets without giving back
        EXPECT_EQ(CountOf("OnTestCopy"), 4);
        // Returns by hand the reference that ByEntry forgot, taking the count from 4 to 3. At the
        // end of the block Copy and Assigned return theirs, ByEntry has nothing to return, and 1
        // is left for Original.
        Map().UnRegisterScript(Original.GetScript());
    }
    EXPECT_EQ(CountOf("OnTestCopy"), 1);
}

TEST(ScriptProxy, CallsFindTheScriptAdminOnceItExists)
{
    eCScriptProxyScript Proxy(bCString("OnTestCall"));
    EXPECT_TRUE(Proxy.IsValid());
    // IsValid asks whether the proxy has an entry; IsScriptValid also needs that entry to be
    // bound, which happens further down.
    EXPECT_FALSE(Proxy.IsScriptValid()) << "no library bound it";
    EXPECT_EQ(Proxy(nullptr, nullptr, 5), 0) << "no application, no admin";

    eCTestApplication App;
    eCTestApplication::SetInitialised(TSTrue);
    EXPECT_EQ(Proxy(nullptr, nullptr, 5), 0) << "no script admin yet";

    // The admin registers after that first call and is found by the next.
    // Held to the test's end, where it goes, leaving the registry, and its
    // row leaves the component table (as at the game's shut-down).
    std::unique_ptr<gCScriptAdmin, void (*)(gCScriptAdmin *)> Held(new gCScriptAdmin,
                                                                   [](gCScriptAdmin * a_pAdmin)
                                                                   {
                                                                       // Runs even if the ASSERT below leaves the test
                                                                       // early. Held is declared after App, so the admin
                                                                       // goes before the application does.
                                                                       a_pAdmin->ReleaseReference();
                                                                       g_RemoveComponentRows(&gCScriptAdmin::ms_Row);
                                                                   });
    gCScriptAdmin *                                           pAdmin = Held.get();
    EXPECT_EQ(pAdmin->GetModuleLevel(), 41);
    eSScriptBase * pEntry = Proxy.GetScript();
    // A lambda without captures converts to a plain function pointer, which is then stored under
    // the entry's own function type. Doubling the parameter makes the answer differ from the
    // input: 21 gives 42.
    pEntry->m_pfnFunction = reinterpret_cast<eSScriptBase::eFScriptFunction>(
        static_cast<gCScriptAdmin::eFTestScript>([](std::intptr_t a_iParam) { return a_iParam * 2; }));
    pEntry->m_pScriptModule = pAdmin;
    EXPECT_TRUE(Proxy.IsScriptValid());
    // Arbitrary distinct addresses: the test compares them as pointers and does not look behind
    // them.
    eCEntity * pSelf  = reinterpret_cast<eCEntity *>(0x1000);
    eCEntity * pOther = reinterpret_cast<eCEntity *>(0x2000);
    EXPECT_EQ(Proxy(pSelf, pOther, 21), 42);
    EXPECT_EQ(Proxy.CallScript(pSelf, nullptr, 4), 8);
    // Two, not four: the calls made before the admin existed returned 0 without reaching it.
    ASSERT_EQ(pAdmin->m_arrCalls.size(), 2u);
    EXPECT_EQ(pAdmin->m_arrCalls[0].pScript, pEntry);
    EXPECT_EQ(pAdmin->m_arrCalls[0].pSelf, pSelf);
    EXPECT_EQ(pAdmin->m_arrCalls[0].pOther, pOther);
    EXPECT_EQ(pAdmin->m_arrCalls[0].iParam, 21);

    eCScriptProxyScript Empty;
    EXPECT_EQ(Empty(pSelf, pOther, 1), 0);
    EXPECT_EQ(pAdmin->m_arrCalls.back().pScript, nullptr) << "an empty proxy passes no entry";

    // The integer is pointer-wide all the way to the admin: an address
    // arrives whole, not cut to 32 bits.
    TSI32               iTarget  = 0;
    std::intptr_t const iAddress = reinterpret_cast<std::intptr_t>(&iTarget);
    Empty(pSelf, pOther, iAddress);
    EXPECT_EQ(pAdmin->m_arrCalls.back().iParam, iAddress);
    // The low 32 bits of this value are zero, so a cut anywhere on the way would deliver 0. The
    // address above might happen to fit in 32 bits and hide that.
    Empty.CallScript(pSelf, pOther, std::intptr_t(1) << 40);
    EXPECT_EQ(pAdmin->m_arrCalls.back().iParam, std::intptr_t(1) << 40);
    // So is the answer: a script may hand an address back.
    EXPECT_EQ(Proxy(pSelf, pOther, std::intptr_t(1) << 40), std::intptr_t(1) << 41);
    // Doubling moves the shift from 36 to 37, and the sign has to survive both the way in and the
    // way back.
    EXPECT_EQ(Proxy.CallScript(pSelf, pOther, -(std::intptr_t(3) << 36)), -(std::intptr_t(3) << 37));
    // Proxy was declared before Held and so outlives the admin. Unbinding here keeps the entry
    // from pointing at an admin that is already gone.
    pEntry->m_pfnFunction   = nullptr;
    pEntry->m_pScriptModule = nullptr;
}

namespace
{
    // A minimal reference-counted object with one script property, made through CreateObject and
    // given up through ReleaseReference, which also ends the reference held by its proxy.
    class eCScriptHolder : public bCObjectRefBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCScriptHolder, bCObjectRefBase)

    public:
        eCScriptProxyScript m_OnClick;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCScriptHolder, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(eCScriptHolder, m_OnClick, "OnClick");
}

TEST(ScriptProxy, AScriptPropertyIsTheNameInTextAndTheProxyInStreams)
{
    bCPropertyTypeBase const * pProperty = eCScriptHolder::GetThisType().FindPropertyTemplate(bCString("OnClick"));
    ASSERT_NE(pProperty, nullptr);
    EXPECT_EQ(pProperty->GetValueTypeName(), bCString("eCScriptProxyScript"));

    eCScriptHolder * pSource = static_cast<eCScriptHolder *>(eCScriptHolder::CreateObject());
    // Text passes through the same trimming as a proxy's constructor, so the blanks around the
    // name do not come back from GetValueAsText.
    ASSERT_TRUE(pProperty->SetValueFromText(pSource, bCString(" OnTestClick ")));
    EXPECT_EQ(pSource->m_OnClick.GetScriptName(), bCString("OnTestClick"));
    bCString strText;
    ASSERT_TRUE(pProperty->GetValueAsText(pSource, strText));
    EXPECT_EQ(strText, bCString("OnTestClick"));

    bCMemoryStream Stream;
    pSource->Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCScriptHolder * pTarget = static_cast<eCScriptHolder *>(eCScriptHolder::CreateObject());
    pTarget->Read(Stream);
    // Reading finds the name already in the map and shares its entry, so the two objects together
    // hold a count of 2.
    EXPECT_EQ(pTarget->m_OnClick, pSource->m_OnClick);
    EXPECT_EQ(CountOf("OnTestClick"), 2);
    pSource->ReleaseReference();
    pTarget->ReleaseReference();
    EXPECT_EQ(Map().GetScript(bCString("OnTestClick")), nullptr);
}
