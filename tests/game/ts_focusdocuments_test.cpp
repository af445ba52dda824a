// The focus documents' names: the deferred handles and their table, the
// proxies that resolve names through the focus module, the collector and
// indicator maps that bind documents to handles, and the indicators' peak
// follower.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/focus/ts_focuscollector2.h"
#include "game/focus/ts_focusdeferred2.h"
#include "game/focus/ts_focusindicator2.h"
#include "game/focus/ts_focusmaps2.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/focus/ts_focusproxy2.h"
#include "game/focus/ts_focussystem2.h"
#include "tests/game/ts_gametesting.h"

namespace
{
    // Gives the whole content from offset 0, wherever the stream stood. The explicit length keeps
    // embedded zero bytes, and a null buffer becomes an empty string. The stream's position is
    // moved, so seek again before reading from it, as the mode list test does.
    std::string FocusBytes(bCMemoryStream & a_Stream)
    {
        TSI64 const i64Size = a_Stream.GetSize();
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(static_cast<TSU32>(i64Size));
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), static_cast<std::size_t>(i64Size))
                      : std::string();
    }

    // Writes the name in the stream form of bCString and rewinds, so the next read starts at the
    // name. By the bytes expected below, that form is a two-byte length, low byte first, then the
    // characters without a terminator.
    bCMemoryStream FocusNameStream(std::string const & a_strName)
    {
        bCMemoryStream Stream;
        Stream.Write(bCString(a_strName.c_str()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return Stream;
    }

    // The caller owns the reference that CreateObject gives and must release it, usually right
    // after an archive has taken the document.
    gCFocusCollector2 * NewFocusCollector(char const * a_pcTitle)
    {
        gCFocusCollector2 * pCollector = static_cast<gCFocusCollector2 *>(gCFocusCollector2::CreateObject());
        pCollector->SetFileTitleA(bCString(a_pcTitle));
        return pCollector;
    }

    // A started game whose focus module resolves through the maps of the
    // test until the test ends.
    class FocusDocuments : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            m_pFocus = gCFocusModule2::GetInstance();
            ASSERT_EQ(m_pFocus, &gCFocusModule2::GetStaticInstance());
            ASSERT_NE(m_pFocus->GetSystem(), nullptr);
            // From here a proxy's SetName looks in these two maps, which start empty, so handle
            // counts in a test start from zero.
            m_pFocus->SetMaps(&m_Collectors, &m_Indicators);
        }
        // Runs even when an assertion ended SetUp early, so m_pFocus may still be null here. The
        // module gets the system's own maps back because it would otherwise keep pointers to
        // members that die with the fixture.
        void TearDown() override
        {
            m_Collectors.Clear();
            m_Indicators.Clear();
            if (gCFocusSystem2 * pSystem = m_pFocus ? m_pFocus->GetSystem() : nullptr)
                m_pFocus->SetMaps(&pSystem->GetCollectorMap(), &pSystem->GetIndicatorMap());
        }

        // Declared before the maps, so it is destroyed after them: members go in reverse order.
        CGameSandbox         m_Game;
        gCFocusCollectorMap2 m_Collectors;
        gCFocusIndicatorMap2 m_Indicators;
        gCFocusModule2 *     m_pFocus = nullptr;
    };
} // namespace

TEST(FocusHandleTable, NamesFoldToOneLowerCaseHandleInItsBucketAndEmptyNamesGetNone)
{
    gTFocusHandleTable<gCDeferredFocusCollector2> Table;
    // An empty name also leaves no entry behind; the count of 1 further down comes from "ground"
    // alone.
    EXPECT_EQ(Table.GetDeferred(bCString("")), nullptr);
    gCDeferredFocusCollector2 * pUpper = Table.GetDeferred(bCString("Ground"));
    gCDeferredFocusCollector2 * pLower = Table.GetDeferred(bCString("ground"));
    ASSERT_NE(pUpper, nullptr);
    EXPECT_EQ(pUpper, pLower);
    // Each GetDeferred call on the table adds a reference for its caller, and the two calls
    // reached the same handle.
    EXPECT_EQ(pUpper->GetRefCount(), 2);
    EXPECT_EQ(std::string(pUpper->GetName().GetText()), "ground");
    EXPECT_EQ(pUpper->GetDocument(), nullptr);
    EXPECT_EQ(Table.GetCount(), 1);
    // The bucket is the hash of the name modulo 43.
    EXPECT_EQ(gTFocusHandleTable<gCDeferredFocusCollector2>::GetBucket(bCString("ground")),
              g_GetHashValue<bCString>(bCString("ground")) % 43u);

    // CacheOut takes only the very handle it is given.
    gCDeferredFocusCollector2 Stranger(bCString("ground"));
    // Same name but another object: the match is by address, so a handle that was never in the
    // table cannot push out its namesake.
    EXPECT_FALSE(Table.CacheOut(&Stranger));
    EXPECT_EQ(Table.GetCount(), 1);
    // Removal does not depend on the count, which is still 2 here from the two GetDeferred calls.
    EXPECT_TRUE(Table.CacheOut(pUpper));
    EXPECT_EQ(Table.GetCount(), 0);
    EXPECT_EQ(Table.Find(bCString("ground")), nullptr);
}

TEST(FocusHandleTable, ManyNamesStayFindableAcrossSharedBucketsAndRemovalKeepsTheOthers)
{
    gTFocusHandleTable<gCDeferredFocusIndicator2> Table;
    // 200 names over 43 buckets put at least five names into some bucket, so chains are walked
    // whatever the hash spreads.
    for (int i = 0; i < 200; ++i)
        Table.GetDeferred(bCString(("Name" + std::to_string(i)).c_str()));
    EXPECT_EQ(Table.GetCount(), 200);
    // Removes the even numbers, 100 handles, from the shared chains. The names were added as
    // "Name0" and are found as "name0", since Find folds the case too.
    for (int i = 0; i < 200; i += 2)
        EXPECT_TRUE(Table.CacheOut(Table.Find(bCString(("name" + std::to_string(i)).c_str()))));
    EXPECT_EQ(Table.GetCount(), 100);
    for (int i = 0; i < 200; ++i)
    {
        // An unlinked node must not cut off those behind it: odd numbers are still found and even
        // ones give null.
        gCDeferredFocusIndicator2 * pHandle = Table.Find(bCString(("NAME" + std::to_string(i)).c_str()));
        EXPECT_EQ(pHandle != nullptr, i % 2 == 1) << i;
    }
}

// A node's kept hash only passes over the others: two names of one hash
// (the multiplier 33 makes "a~" and "b]" equal) are still two handles.
TEST(FocusHandleTable, NamesOfOneHashAreTwoHandles)
{
    // Checks the premise of the test: 97 * 33 + 126 and 98 * 33 + 93 are both 3327. With another
    // hash function the names could differ in hash, and the rest would no longer exercise the
    // comparison of the names themselves.
    ASSERT_EQ(g_GetHashValue<bCString>(bCString("a~")), g_GetHashValue<bCString>(bCString("b]")));
    gTFocusHandleTable<gCDeferredFocusCollector2> Table;
    gCDeferredFocusCollector2 *                   pFirst  = Table.GetDeferred(bCString("a~"));
    gCDeferredFocusCollector2 *                   pSecond = Table.GetDeferred(bCString("B]"));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(Table.GetCount(), 2);
    // The repeated request must pass the namesake in hash and raise the count of its own handle
    // alone: 2 for the first, still 1 for the second.
    EXPECT_EQ(Table.GetDeferred(bCString("A~")), pFirst);
    EXPECT_EQ(pFirst->GetRefCount(), 2);
    EXPECT_EQ(pSecond->GetRefCount(), 1);
    EXPECT_EQ(Table.Find(bCString("b]")), pSecond);
    EXPECT_TRUE(Table.CacheOut(pSecond));
    EXPECT_EQ(Table.Find(bCString("b]")), nullptr);
    EXPECT_EQ(Table.Find(bCString("a~")), pFirst);
}

// No sandbox is started here, so a proxy has no map to ask. The table is a local one that no
// module knows.
TEST(FocusHandles, WithoutAFocusModuleNamesDoNotResolveAndReleasedHandlesStayAtZero)
{
    gTFocusHandleTable<gCDeferredFocusCollector2> Table;
    gCDeferredFocusCollector2 *                   pHandle = Table.GetDeferred(bCString("x"));
    {
        gCFocusCollectorProxy2 Proxy;
        Proxy.SetName(bCString("x"));
        EXPECT_EQ(Proxy.GetDeferred(), nullptr);
        // Setting a handle directly needs no module. The proxy adds its own reference to the one
        // GetDeferred gave, which makes 2.
        Proxy.SetDeferred(pHandle);
        EXPECT_EQ(pHandle->GetRefCount(), 2);
        // Gives back the reference from GetDeferred. The proxy holds the last one and drops it at
        // the end of the block.
        pHandle->Release();
    }
    EXPECT_EQ(pHandle->GetRefCount(), 0);
    // At zero the handle is still in the table and still readable. With a module's maps set, the
    // last proxy of an unbound handle takes it out, as a later test shows.
    EXPECT_EQ(Table.GetCount(), 1);
}

TEST(FocusHandles, TheIndicatorPeakFollowerFallsByFrameOverDelayAndRisesTwiceAsFast)
{
    // One run of the follower: the delay and the frame time in the same unit, the target given at
    // each step, and the value expected after that step. Both lists have the same length.
    struct SCase
    {
        TSF32              fDelay;
        TSF32              fFrame;
        std::vector<TSF32> arrTargets;
        std::vector<TSF32> arrShown;
    };
    // A fall moves by frame / delay and a rise by twice that, stopping at the target. In the first
    // case 0.125 / 0.5 = 0.25, so it climbs 0.5, 1.0 and falls 0.75, 0.5, 0.25, 0. In the second
    // the rise is 0.8, and the next step stops at 1 instead of 1.6. A delay of zero or less jumps
    // straight to the target.
    SCase const arrCases[] = {
        {0.5f, 0.125f, {1, 1, 1, 0, 0, 0, 0, 0}, {0.5f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
        {0.5f, 0.2f, {1, 1}, {0.8f, 1.0f}},
        {0.0f, 0.2f, {1, 0.3f}, {1.0f, 0.3f}},
        {-1.0f, 0.2f, {1}, {1.0f}},
    };
    for (SCase const & Case : arrCases)
    {
        // The follower keeps no state of its own: both values are passed by reference and carried
        // from step to step, so they are reset per case and not per step.
        TSF32 fTarget = 0.0f;
        TSF32 fShown  = 0.0f;
        for (std::size_t i = 0; i < Case.arrTargets.size(); ++i)
        {
            EXPECT_FLOAT_EQ(
                gCFocusIndicator2::UpdatePeak(fTarget, fShown, Case.arrTargets[i], Case.fDelay, Case.fFrame),
                Case.arrShown[i])
                << "delay " << Case.fDelay << " step " << i;
            // The call stores the new target unchanged and leaves the shown value in the second
            // variable as well as returning it.
            EXPECT_EQ(fTarget, Case.arrTargets[i]);
            EXPECT_EQ(fShown, Case.arrShown[i]);
        }
    }
}

TEST(FocusHandles, TheFamiliesAnswerTheirRawExtensionsInTheOneFocusFolder)
{
    gCFocusCollector2 * pCollector = static_cast<gCFocusCollector2 *>(gCFocusCollector2::CreateObject());
    gCFocusIndicator2 * pIndicator = static_cast<gCFocusIndicator2 *>(gCFocusIndicator2::CreateObject());
    ASSERT_NE(pCollector, nullptr);
    ASSERT_NE(pIndicator, nullptr);
    EXPECT_EQ(std::string(pCollector->GetRawExt().GetText()), ".xfoccol");
    EXPECT_EQ(std::string(pIndicator->GetRawExt().GetText()), ".xfocind");
    // The casts give both pointers one type, which the braced list needs to be deduced.
    for (eCDocObject * pDocument : {static_cast<eCDocObject *>(pCollector), static_cast<eCDocObject *>(pIndicator)})
        EXPECT_EQ(std::string(pDocument->GetRawPath().GetText()), "#K4:/data/raw/library/focus/");
    EXPECT_EQ(std::string(pCollector->GetObjectType()->GetClassName().GetText()), "gCFocusCollector2");
    EXPECT_TRUE(pCollector->IsKindOf(&gCFocusObject2::GetThisType()));
    EXPECT_TRUE(pIndicator->IsKindOf(&gCFocusObject2::GetThisType()));
    pCollector->ReleaseReference();
    pIndicator->ReleaseReference();
}

TEST_F(FocusDocuments, ProxiesReadWithOneNameInTwoCasesShareAHandleAndWriteItLowerCase)
{
    gCFocusCollectorProxy2 First;
    gCFocusCollectorProxy2 Second;
    bCMemoryStream         Upper = FocusNameStream("Ground");
    bCMemoryStream         Lower = FocusNameStream("ground");
    Upper >> First;
    Lower >> Second;
    ASSERT_NE(First.GetDeferred(), nullptr);
    EXPECT_EQ(First.GetDeferred(), Second.GetDeferred());
    EXPECT_TRUE(First == Second);
    // One reference per proxy. A proxy's GetDeferred adds none, unlike the table's function of the
    // same name.
    EXPECT_EQ(First.GetDeferred()->GetRefCount(), 2);
    // The name has a handle, but no document has been read into the map, so there is nothing
    // behind it yet.
    EXPECT_EQ(First.GetCollector(), nullptr);
    for (gCFocusCollectorProxy2 const * pProxy : {&First, &Second})
    {
        bCMemoryStream Out;
        Out << *pProxy;
        // Length 6 in two bytes, then six letters: 8 bytes. The size is passed because the literal
        // holds a zero byte, at which a plain C string would end.
        EXPECT_EQ(FocusBytes(Out), std::string("\x06\x00ground", 8));
    }

    // An empty name holds no handle and writes the empty string.
    gCFocusCollectorProxy2 Empty;
    bCMemoryStream         None = FocusNameStream("");
    None >> Empty;
    EXPECT_EQ(Empty.GetDeferred(), nullptr);
    // Two proxies without a handle compare equal.
    EXPECT_TRUE(Empty == gCFocusCollectorProxy2());
    bCMemoryStream Out;
    Out << Empty;
    EXPECT_EQ(FocusBytes(Out), std::string("\x00\x00", 2));

    // A stream that ends inside the name clears the proxy.
    bCMemoryStream Short;
    // The length announces 9 characters, but 2 follow.
    Short.Write("\x09\x00gr", 4);
    Short.Seek(0, bEStreamSeekMode_Begin);
    // The failed read also gives back the handle First held before, which leaves Second as its one
    // holder.
    EXPECT_FALSE(First.ReadName(Short));
    EXPECT_EQ(First.GetDeferred(), nullptr);
    EXPECT_EQ(Second.GetDeferred()->GetRefCount(), 1);
}

// A handle made by naming a document that is not there lives as long as some proxy uses it; this
// follows its count up to 3 and down to its removal from the map's table.
TEST_F(FocusDocuments, TheLastProxyOfAnUnboundHandleRemovesItAndCopiesShareTheHandle)
{
    {
        gCFocusIndicatorProxy2 Proxy;
        Proxy.SetName(bCString("Marker"));
        ASSERT_NE(Proxy.GetDeferred(), nullptr);
        EXPECT_EQ(m_Indicators.GetHandles().GetCount(), 1);
        {
            gCFocusIndicatorProxy2 Copy(Proxy);
            gCFocusIndicatorProxy2 Assigned;
            Assigned = Proxy;
            EXPECT_TRUE(Copy == Proxy);
            EXPECT_TRUE(Assigned == Proxy);
            // The original, the copy-constructed and the assigned proxy each hold one reference.
            EXPECT_EQ(Proxy.GetDeferred()->GetRefCount(), 3);
        }
        EXPECT_EQ(Proxy.GetDeferred()->GetRefCount(), 1);
        // Naming another document lets the first handle go.
        Proxy.SetName(bCString("Other"));
        EXPECT_EQ(m_Indicators.GetHandles().Find(bCString("marker")), nullptr);
        // "marker" has gone and "other" has come, so the count stays at 1.
        EXPECT_EQ(m_Indicators.GetHandles().GetCount(), 1);
    }
    // The last proxy went with the block, and no document was bound to keep the handle.
    EXPECT_EQ(m_Indicators.GetHandles().GetCount(), 0);
}

TEST_F(FocusDocuments, ANameResolvedBeforeTheLibraryReachesItsDocumentAndTheLaterDuplicateWins)
{
    gCFocusCollectorProxy2 Proxy;
    // Makes an unbound handle "x" in the collectors' table before any document exists. Reading the
    // library must bind that same handle, or this proxy would never see its document.
    Proxy.SetName(bCString("X"));
    gCFocusCollector2 * pFirst  = NewFocusCollector("X");
    gCFocusCollector2 * pSecond = NewFocusCollector("x");
    gCFocusCollector2 * pOther  = NewFocusCollector("Other");
    // An indicator with the same title as two of the collectors. It must neither be stored in the
    // collector map nor take over the handle, although it comes after them in the archive.
    gCFocusIndicator2 * pStray  = static_cast<gCFocusIndicator2 *>(gCFocusIndicator2::CreateObject());
    pStray->SetFileTitleA(bCString("x"));
    {
        eCDocArchive Archive;
        for (eCDocObject * pDocument : {static_cast<eCDocObject *>(pFirst), static_cast<eCDocObject *>(pSecond),
                                        static_cast<eCDocObject *>(pStray), static_cast<eCDocObject *>(pOther)})
        {
            Archive.GetDocuments().Add(pDocument);
            // The archive holds its own reference once the document is added, so the local pointer
            // stays usable without the creator's reference.
            pDocument->ReleaseReference();
        }
        m_Collectors.ReadFromArchive(Archive);
    }
    // The archive is gone: the map holds the documents it took.
    EXPECT_EQ(m_Collectors.GetDocuments().GetCount(), 2);
    // From here pFirst may no longer be used: the map did not keep it and the archive is gone.
    EXPECT_EQ(m_Collectors.FindDoc(bCString("X")), pSecond);
    EXPECT_EQ(Proxy.GetCollector(), pSecond);
    EXPECT_EQ(pSecond->GetDeferred(), Proxy.GetDeferred());
    // The proxy and the document's back reference.
    EXPECT_EQ(Proxy.GetDeferred()->GetRefCount(), 2);
    gCDeferredFocusCollector2 * pOtherHandle = m_Collectors.GetHandles().Find(bCString("other"));
    ASSERT_NE(pOtherHandle, nullptr);
    EXPECT_EQ(pOtherHandle->GetDocument(), pOther);
    // No proxy ever named "other". The map made the handle while reading, and the one reference is
    // the document's.
    EXPECT_EQ(pOtherHandle->GetRefCount(), 1);

    // Releasing every proxy of a bound handle keeps it: the document holds it.
    gCDeferredFocusCollector2 * pHandle = Proxy.GetDeferred();
    // Drops the count from 2 to 1. The raw pointer was taken first, since the proxy can no longer
    // supply it.
    Proxy.SetDeferred(nullptr);
    EXPECT_EQ(m_Collectors.GetHandles().Find(bCString("x")), pHandle);
    EXPECT_EQ(pHandle->GetRefCount(), 1);
}

TEST_F(FocusDocuments, ADocumentLeavingItsMapLeavesNoHandlePointingAtIt)
{
    gCFocusCollectorProxy2 Proxy;
    Proxy.SetName(bCString("gone"));
    {
        eCDocArchive        Archive;
        gCFocusCollector2 * pCollector = NewFocusCollector("Gone");
        Archive.GetDocuments().Add(pCollector);
        pCollector->ReleaseReference();
        m_Collectors.ReadFromArchive(Archive);
    }
    ASSERT_NE(Proxy.GetCollector(), nullptr);
    // Clear keeps the handle (the proxy holds it) without its document.
    m_Collectors.Clear();
    EXPECT_EQ(m_Collectors.GetDocuments().GetCount(), 0);
    ASSERT_NE(Proxy.GetDeferred(), nullptr);
    EXPECT_EQ(Proxy.GetCollector(), nullptr);
    // The document's back reference went with it, from 2 to 1.
    EXPECT_EQ(Proxy.GetDeferred()->GetRefCount(), 1);

    // A collector destroyed while a proxy still reaches its handle.
    gCFocusCollector2 * pLoose = NewFocusCollector("gone");
    // Binds by hand, outside any map. The link has two sides: the document holds the handle with a
    // reference, and the handle points back at the document. Both have to be set.
    pLoose->SetDeferred(Proxy.GetDeferred());
    Proxy.GetDeferred()->SetDocument(pLoose);
    EXPECT_EQ(Proxy.GetCollector(), pLoose);
    // Releases the last reference. The dying collector clears the handle's pointer and gives back
    // its own reference, so the proxy sees null and not a dead object.
    pLoose->ReleaseReference();
    EXPECT_EQ(Proxy.GetCollector(), nullptr);
    EXPECT_EQ(Proxy.GetDeferred()->GetRefCount(), 1);
}

TEST_F(FocusDocuments, AChangedFileThatDoesNotReadLeavesNoDocumentBehind)
{
    gCFocusCollectorProxy2 Proxy;
    Proxy.SetName(bCString("missing"));
    // No raw file of the title: the made document is removed again.
    EXPECT_FALSE(m_Collectors.OnFileChanged(bCString("Missing")));
    EXPECT_EQ(m_Collectors.FindDoc(bCString("missing")), nullptr);
    EXPECT_EQ(m_Collectors.GetDocuments().GetCount(), 0);

    // A stored document whose file is gone leaves the map and its handle.
    {
        eCDocArchive        Archive;
        gCFocusCollector2 * pCollector = NewFocusCollector("Missing");
        Archive.GetDocuments().Add(pCollector);
        pCollector->ReleaseReference();
        m_Collectors.ReadFromArchive(Archive);
    }
    ASSERT_NE(Proxy.GetCollector(), nullptr);
    // The lower-case title finds the document stored as "Missing". A failed read removes it
    // instead of keeping the old content.
    EXPECT_FALSE(m_Collectors.OnFileChanged(bCString("missing")));
    EXPECT_EQ(m_Collectors.FindDoc(bCString("missing")), nullptr);
    EXPECT_EQ(Proxy.GetCollector(), nullptr);
    // The proxy alone holds the handle now, so a later document of that name can be bound to it
    // again.
    EXPECT_EQ(Proxy.GetDeferred()->GetRefCount(), 1);
}

namespace
{
    // An indicator that logs what it is told, like a crosshair that takes a
    // camera on Activate and gives it back on Deactivate.
    class CLoggingFocusIndicator : public gCFocusIndicator2
    {
    public:
        CLoggingFocusIndicator(std::vector<std::string> & a_arrLog, char const * a_pcName)
            : m_pLog(&a_arrLog), m_strName(a_pcName)
        {
            // The title is the name under which the map will file this indicator.
            SetFileTitleA(bCString(a_pcName));
        }
        void Activate() override { m_pLog->push_back(m_strName + " on"); }
        void Deactivate() override { m_pLog->push_back(m_strName + " off"); }
        void OnPostRender() override { m_pLog->push_back(m_strName + " draw"); }

        // Not owned. The log must outlive every call on the indicator, including the Deactivate
        // calls made when a map of modes is cleared.
        std::vector<std::string> * m_pLog;
        // Keeps the case it was given, so the log says "X" although the handles' names are
        // lower-case.
        std::string                m_strName;
    };

    class FocusModes : public FocusDocuments
    {
    protected:
        void SetUp() override
        {
            // Comes first: the proxies in the modes below resolve through the maps that the base
            // class sets.
            FocusDocuments::SetUp();
            {
                // The block ends the archive's hold, so the map alone keeps the indicators alive.
                eCDocArchive Archive;
                for (char const * pcName : {"X", "Y"})
                {
                    gCFocusIndicator2 * pIndicator = new CLoggingFocusIndicator(m_arrLog, pcName);
                    Archive.GetDocuments().Add(pIndicator);
                    pIndicator->ReleaseReference();
                }
                m_Indicators.ReadFromArchive(Archive);
            }
            eCDocArchive Archive;
            AddMode(Archive, "A", {"X"});
            // Covers a repeated indicator and one that no document answers, with X shared by both
            // modes.
            AddMode(Archive, "B", {"Y", "nope", "X", "Y"});
            m_Modes.ReadFromArchive(Archive);
        }
        void TearDown() override
        {
            // Clearing deactivates a current mode, which calls its indicators and writes to the
            // log. It therefore has to happen while both still exist: before the base class clears
            // the indicators, and before m_arrLog, which is destroyed ahead of m_Modes.
            m_Modes.Clear();
            FocusDocuments::TearDown();
        }
        static void AddMode(eCDocArchive & a_Archive, char const * a_pcTitle,
                            std::initializer_list<char const *> a_Indicators)
        {
            gCFocusMode2 * pMode = static_cast<gCFocusMode2 *>(gCFocusMode2::CreateObject());
            pMode->SetFileTitleA(bCString(a_pcTitle));
            for (char const * pcName : a_Indicators)
                pMode->GetIndicators().AddNew().SetName(bCString(pcName));
            a_Archive.GetDocuments().Add(pMode);
            pMode->ReleaseReference();
        }
        // Hands out the log and leaves it empty, so each expectation sees just the calls since the
        // last one. Some tests drop the result to forget the calls of their own preparation.
        std::vector<std::string> TakeLog()
        {
            std::vector<std::string> arrLog;
            arrLog.swap(m_arrLog);
            return arrLog;
        }

        gCFocusModeMap2          m_Modes;
        std::vector<std::string> m_arrLog;
    };

    using CLog = std::vector<std::string>;
} // namespace

TEST_F(FocusModes, SwitchingModesDeactivatesTheOldIndicatorsBeforeActivatingTheNewInListOrder)
{
    EXPECT_EQ(std::string(m_Modes.GetFocusMode().GetText()), "");
    m_Modes.OnPostRender();
    EXPECT_TRUE(TakeLog().empty()) << "no mode is current";

    EXPECT_TRUE(m_Modes.SetFocusMode(bCString("A")));
    EXPECT_EQ(std::string(m_Modes.GetFocusMode().GetText()), "a");
    EXPECT_EQ(TakeLog(), (CLog{"X on"}));
    // B names Y twice and an indicator the library lacks (skipped).
    EXPECT_TRUE(m_Modes.SetFocusMode(bCString("b")));
    // X belongs to both modes and is still switched off and on again. Y is activated twice, as no
    // duplicates are folded.
    EXPECT_EQ(TakeLog(), (CLog{"X off", "Y on", "X on", "Y on"}));
    EXPECT_TRUE(m_Modes.SetFocusMode(bCString("B")));
    EXPECT_TRUE(TakeLog().empty()) << "already current";
    // An unknown title is refused before anything is switched: B stays current, and the next
    // drawing shows its indicators.
    EXPECT_FALSE(m_Modes.SetFocusMode(bCString("nope")));
    EXPECT_EQ(std::string(m_Modes.GetFocusMode().GetText()), "b");
    m_Modes.OnPostRender();
    EXPECT_EQ(TakeLog(), (CLog{"Y draw", "X draw", "Y draw"}));
}

TEST_F(FocusModes, TheCurrentModeLeavingItsMapIsDeactivatedFirstButANewLibraryDropsItQuietly)
{
    ASSERT_TRUE(m_Modes.SetFocusMode(bCString("A")));
    TakeLog();
    // Its raw file is gone: the reload fails, the mode is let go of once.
    EXPECT_FALSE(m_Modes.OnFileChanged(bCString("a")));
    // One entry shows that the failed reload and the removal do not deactivate the mode twice.
    EXPECT_EQ(TakeLog(), (CLog{"X off"}));
    EXPECT_EQ(m_Modes.GetCurrentMode(), nullptr);
    EXPECT_EQ(m_Modes.FindDoc(bCString("a")), nullptr);
    EXPECT_FALSE(m_Modes.SetFocusMode(bCString("a")));

    ASSERT_TRUE(m_Modes.SetFocusMode(bCString("B")));
    TakeLog();
    m_Modes.Clear();
    // Deactivation also runs in list order and once per entry, duplicates included.
    EXPECT_EQ(TakeLog(), (CLog{"Y off", "X off", "Y off"}));
    EXPECT_EQ(std::string(m_Modes.GetFocusMode().GetText()), "");

    eCDocArchive Archive;
    AddMode(Archive, "C", {"X"});
    m_Modes.ReadFromArchive(Archive);
    ASSERT_TRUE(m_Modes.SetFocusMode(bCString("c")));
    TakeLog();
    // Reads the same archive again while C is current. Unlike Clear, this sends no Deactivate, and
    // no mode is current afterwards even though the new library has a C too.
    m_Modes.ReadFromArchive(Archive);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(m_Modes.GetCurrentMode(), nullptr);
}

TEST_F(FocusModes, ModeListsStreamAsVersionCountAndNamesAndOperationsSkipWhatDoesNotResolve)
{
    gCFocusMode2 * pMode = m_Modes.FindDoc(bCString("b"));
    ASSERT_NE(pMode, nullptr);
    bCMemoryStream Out;
    pMode->GetIndicators().Write(Out);
    // A version byte of 1, the count 4 in four bytes with the low byte first, then each name with
    // its two-byte length: 5 + 3 + 6 + 3 + 3 = 20 bytes. "nope" is written although it has no
    // document, because the name comes from the handle.
    std::string const strExpected = std::string("\x01\x04\x00\x00\x00", 5) + std::string("\x01\x00y", 3) +
                                    std::string("\x04\x00nope", 6) + std::string("\x01\x00x", 3) +
                                    std::string("\x01\x00y", 3);
    EXPECT_EQ(FocusBytes(Out), strExpected);

    // Read back into another list, the names resolve again.
    gCFocusMode2 * pCopy = static_cast<gCFocusMode2 *>(gCFocusMode2::CreateObject());
    Out.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pCopy->GetIndicators().Read(Out));
    ASSERT_EQ(pCopy->GetIndicators().GetCount(), 4);
    // Equal because both proxies share the handle of "x".
    EXPECT_TRUE(pCopy->GetIndicators()[2] == pMode->GetIndicators()[2]);
    EXPECT_EQ(pCopy->GetIndicators()[0].GetIndicator(), m_Indicators.FindDoc(bCString("y")));
    // Called on the mode itself, so m_Modes is not involved and gets no current mode. The entry
    // "nope" is passed over.
    pCopy->Activate();
    EXPECT_EQ(TakeLog(), (CLog{"Y on", "X on", "Y on"}));
    pCopy->ReleaseReference();
}

TEST_F(FocusModes, TheModeListsAreNamedPropertiesReadFromItemValuesInDocumentOrder)
{
    for (char const * pcName : {"Collectors", "Indicators"})
    {
        bCPropertyTypeBase const * pType = gCFocusMode2::GetThisType().FindPropertyTemplate(bCString(pcName));
        ASSERT_NE(pType, nullptr) << pcName;
        // The first letter of the property's name picks the proxy class expected inside the array
        // type.
        EXPECT_EQ(std::string(pType->GetValueTypeName().GetText()),
                  std::string("bTObjArray<class gCFocus") + (pcName[0] == 'C' ? "Collector" : "Indicator") + "Proxy2>");
    }

    // Item a, another tag, an Item without Value, Item b.
    gCFocusMode2 *  pMode = static_cast<gCFocusMode2 *>(gCFocusMode2::CreateObject());
    bCXMLParserNode Node;
    // A new mode writes its lists as empty nodes, which gives the test a tree of the right shape
    // to fill in.
    ASSERT_TRUE(pMode->Serialize(&Node));
    bCXMLParserNode * pList = Node.GetChild(bCString("Indicators"));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetChildCount(), 0);
    bCXMLParserNode * pFirst = pList->InsertChild();
    pFirst->SetTag(bCString("Item"));
    pFirst->SetAttribute(bCString("Value"), "X");
    pList->InsertChild()->SetTag(bCString("Note"));
    pList->InsertChild()->SetTag(bCString("Item"));
    bCXMLParserNode * pLast = pList->InsertChild();
    pLast->SetTag(bCString("Item"));
    pLast->SetAttribute(bCString("Value"), "y");

    ASSERT_TRUE(pMode->Deserialize(&Node));
    // Four children give two entries: the other tag and the Item without a Value add nothing, not
    // even an empty proxy.
    ASSERT_EQ(pMode->GetIndicators().GetCount(), 2);
    EXPECT_EQ(std::string(pMode->GetIndicators()[0].GetName().GetText()), "x");
    EXPECT_EQ(pMode->GetIndicators()[1].GetIndicator(), m_Indicators.FindDoc(bCString("y")));

    // Written back: one Item per entry with the lower-case name as Value.
    bCXMLParserNode Written;
    ASSERT_TRUE(pMode->Serialize(&Written));
    bCXMLParserNode * pWritten = Written.GetChild(bCString("Indicators"));
    ASSERT_NE(pWritten, nullptr);
    ASSERT_EQ(pWritten->GetChildCount(), 2);
    bCString strText;
    EXPECT_TRUE(pWritten->GetFirstChild()->GetAttribute(bCString("Value"), strText));
    EXPECT_EQ(std::string(strText.GetText()), "x");

    // The compiled form holds the list as version, count and names.
    bCMemoryStream Out;
    pMode->Write(Out);
    // Version 1, count 2, then "x" and "y" at three bytes each: 1 + 4 + 3 + 3 = 11 bytes.
    std::string const strList = std::string("\x01\x02\x00\x00\x00\x01\x00x\x01\x00y", 11);
    // Searched for as a part, since the object's stream holds more than this one list.
    EXPECT_NE(FocusBytes(Out).find(strList), std::string::npos);
    pMode->ReleaseReference();
}
