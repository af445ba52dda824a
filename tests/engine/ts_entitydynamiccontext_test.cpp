/*
 * Checks how a dynamic entity context keeps, writes, reads and copies its tree of entities, and
 * how it saves and restores them in a save-game block. Most tests build a tree, hand it to the
 * context with SetGraph, turn it into a byte string and read that into a second context, whose
 * tree is compared as a text of nested names. Older versions and damaged data are byte strings put
 * together by hand. The fixture owns one context; further ones come from Read, the constructor or
 * CreateObject and must go through Drop. The order of releases matters throughout, because an
 * identifier still held by a living entity changes what a read gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "ts_geometrytesting.h"

namespace
{
    // Holds one created context without a graph. The helpers are shared by the stream tests, and
    // Read does not touch m_pContext, so the written and the read tree can be compared side by
    // side.
    class ContextTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            m_pContext->Create();
        }
        void TearDown() override
        {
            // Destroy comes before the last reference goes, and both come before the base takes
            // down the scene the context belongs to.
            m_pContext->Destroy();
            m_pContext->ReleaseReference();
            DynamicTest::TearDown();
        }

        // A child of the parent with the name; the parent holds it.
        static eCDynamicEntity * AddChild(eCEntity & a_Parent, char const * a_pcName)
        {
            // The new entity arrives with a reference for the caller. Attaching adds the parent's,
            // and the release below leaves that one alone, so the returned pointer is good as long
            // as the child stays in the tree.
            eCDynamicEntity * const pChild = NewEntity(a_pcName);
            a_Parent.AttachChild(pChild);
            pChild->ReleaseReference();
            return pChild;
        }

        // The context's bytes.
        std::string Write(eCEntityDynamicContext & a_Context)
        {
            bCMemoryStream Stream;
            // A failed write is reported but does not end the test; the bytes written so far are
            // still returned.
            EXPECT_TRUE(a_Context.OnWrite(Stream));
            return g_StreamBytes(Stream);
        }

        // The bytes read into a new context, which the caller releases.
        eCEntityDynamicContext * Read(std::string const & a_strBytes, TSBool a_bExpected = TSTrue)
        {
            eCEntityDynamicContext * const pContext =
                static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            pContext->Create();
            pContext->SetFilePath(bCString("layer.lrentdat"));
            bCMemoryStream Stream;
            g_FillStream(Stream, a_strBytes);
            // Pass TSFalse for bytes that must be refused. The context is returned in both cases,
            // so the caller has to drop it after a failed read too.
            EXPECT_EQ(pContext->OnRead(Stream), a_bExpected);
            return pContext;
        }

        // The counterpart of Create and the creating reference, in the same order as TearDown.
        static void Drop(eCEntityDynamicContext * a_pContext)
        {
            a_pContext->Destroy();
            a_pContext->ReleaseReference();
        }

        eCEntityDynamicContext * m_pContext = nullptr;
    };

    // "name(child child(...))" of a subtree.
    std::string Shape(eCNode const * a_pNode)
    {
        // A context without a graph gives a null root, which shows as a dash and not as an empty
        // name.
        if (!a_pNode)
            return "-";
        // The cast is needed because the query is called on a non-const node; nothing is changed.
        // A node that is no dynamic entity shows as a question mark.
        eCDynamicEntity * const pEntity  = const_cast<eCNode *>(a_pNode)->QueryDynamicEntity();
        std::string             strShape = pEntity ? pEntity->GetName().GetText() : "?";
        if (a_pNode->GetFirstChild())
        {
            strShape += "(";
            // Siblings are parted by one space with none after the last, so a root with children A
            // and B, where A has A1, gives "DRE(A(A1) B)".
            for (eCNode const * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
                strShape += Shape(pChild) + (pChild->GetNextNeighbour() ? " " : "");
            strShape += ")";
        }
        return strShape;
    }

    // Lets the expected bytes hold whatever an invalidated box streams as, without spelling out
    // its values here.
    std::string InvalidBox()
    {
        bCBox Box;
        Box.Invalidate();
        bCMemoryStream Stream;
        Box >> Stream;
        return g_StreamBytes(Stream);
    }

    // The data part of a save-game record without its header; its length tells where the next
    // record in a block starts.
    std::string SaveDataBytes(eCDynamicEntity & a_Entity)
    {
        bCMemoryStream Stream;
        a_Entity.WriteSaveGame(Stream);
        return g_StreamBytes(Stream);
    }

    // Closes the list of parent and child index pairs: one pair with both halves at 0xFFFFFFFF, 8
    // bytes in all.
    std::string const g_strTerminator = ByteBuilder().U32(0xFFFFFFFF).U32(0xFFFFFFFF).Get();

    // Visits the entity before its children. The result of QueryEntity is used unchecked, so every
    // node below must be an entity. It recurses once per level and is not meant for very deep
    // trees.
    template <typename F> void ForEachEntity(eCEntity & a_Entity, F const & a_Do)
    {
        a_Do(a_Entity);
        for (eCNode * pChild = a_Entity.GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            ForEachEntity(*pChild->QueryEntity(), a_Do);
    }

    // a_pUser must point to a vector of strings. Returning false stops the walk, which happens
    // once the vector holds three names; names already in it count, as it is not cleared here.
    bool Collect(eCEntity * a_pEntity, void * a_pUser)
    {
        auto & arrNames = *static_cast<std::vector<std::string> *>(a_pUser);
        arrNames.push_back(a_pEntity->QueryDynamicEntity()->GetName().GetText());
        return arrNames.size() < 3;
    }
} // namespace

TEST_F(ContextTest, TheCountersFlagsAndWalksOfAContext)
{
    EXPECT_EQ(m_pSceneAdmin->GetDynamicEntityContextCount(), 1);
    EXPECT_EQ(m_pContext->GetVersion(), 212);
    // Unlocking a context that is not locked stays at 0; a count below zero would swallow the next
    // Lock.
    EXPECT_EQ(m_pContext->Unlock(), 0);
    EXPECT_FALSE(m_pContext->IsLocked());
    EXPECT_EQ(m_pContext->Lock(), 1);
    EXPECT_EQ(m_pContext->Lock(), 2);
    // Locks are counted: after two Locks, one Unlock leaves the context locked.
    EXPECT_EQ(m_pContext->Unlock(), 1);
    EXPECT_TRUE(m_pContext->IsLocked());
    EXPECT_EQ(m_pContext->QueryProgress(), 100.0f);
    EXPECT_FALSE(m_pContext->IsDataAvailable());
    std::vector<std::string> arrNames;
    // Walking nothing counts as a completed walk and leaves arrNames empty, which the comparison
    // with exactly three names further down depends on.
    EXPECT_TRUE(m_pContext->EnumEntities(&Collect, &arrNames)) << "no graph";
    // A missing callback is refused, even though there is no graph to walk.
    EXPECT_FALSE(m_pContext->EnumEntities(nullptr, &arrNames));

    eCDynamicEntity * pRoot = NewEntity("DRE");
    eCDynamicEntity * pA    = AddChild(*pRoot, "A");
    AddChild(*pA, "A1");
    AddChild(*pRoot, "B");
    m_pContext->SetGraph(pRoot);
    // The context holds the root from SetGraph on, so the test can give up its own reference and
    // the tree stays.
    pRoot->ReleaseReference();
    EXPECT_TRUE(m_pContext->IsDataAvailable());
    // The context was set on the root, yet the child knows it too: SetGraph passes it down the
    // tree.
    EXPECT_EQ(pA->GetContext(), m_pContext);

    // Pre-order; the callback stops the walk at the third entity.
    EXPECT_FALSE(m_pContext->EnumEntities(&Collect, &arrNames));
    EXPECT_EQ(arrNames, (std::vector<std::string>{"DRE", "A", "A1"}));

    m_pContext->Enable(TSFalse);
    // The context's switch reaches the entities of its graph and does not stay a flag of the
    // context.
    EXPECT_FALSE(pA->IsEnabled());
    m_pContext->Enable(TSTrue);
    EXPECT_TRUE(pA->IsEnabled());

    // The save-game entities: below the root only.
    ForEachEntity(*pRoot, [](eCEntity & a_Entity) { a_Entity.SetSaveGameRelevant(TSFalse); });
    // The root is marked as well, so its absence from the collected array shows that it is left
    // out for being the root and not for lacking the mark.
    pRoot->SetSaveGameRelevant(TSTrue);
    pA->SetSaveGameRelevant(TSTrue);
    bTValArray<eCEntity *> arrSaved;
    m_pContext->CollectSaveGameEntities(arrSaved);
    ASSERT_EQ(arrSaved.GetCount(), 1);
    EXPECT_EQ(arrSaved[0], pA);
}

TEST_F(ContextTest, AContextWithoutGraphWritesItsHeadAndTerminatorOnly)
{
    // Gives the box a known state, so that its bytes can be compared with those of InvalidBox.
    m_pContext->AccessContextBox().Invalidate();
    std::string const strBytes = Write(*m_pContext);
    // The smallest context: version (2 bytes), enabled flag (1), box (24), entity count 0 (4) and
    // the terminator (8), 39 bytes in all.
    EXPECT_EQ(strBytes, ByteBuilder().U16(212).Bool(true).Raw(InvalidBox()).U32(0).Raw(g_strTerminator).Get());
    eCEntityDynamicContext * pRead = Read(strBytes);
    // A count of 0 gives no graph at all, not an empty root.
    EXPECT_FALSE(pRead->HasGraph());
    EXPECT_TRUE(pRead->IsEnabled());
    Drop(pRead);
}

TEST_F(ContextTest, ATreeReadsBackWithItsLinksAndBelowATemporaryEntityUnderTheNearestWrittenAncestor)
{
    eCDynamicEntity * pRoot = NewEntity("DRE");
    eCDynamicEntity * pA    = AddChild(*pRoot, "A");
    eCDynamicEntity * pTemp = AddChild(*pA, "T");
    AddChild(*pTemp, "T1");
    // T2 has a child of its own, so the test also sees whether a subtree below the temporary
    // entity stays together when it moves up to A.
    eCDynamicEntity * pDeep = AddChild(*pTemp, "T2");
    AddChild(*pDeep, "T2a");
    AddChild(*pA, "A2");
    AddChild(*pRoot, "B");
    pA->SetLocalMatrix(g_Translation(10, 0, 0));
    // Temporary alone (SetTemporary would mark the subtree as well).
    pTemp->GetEntityFlags().Set(eSEntityFlags::ms_u32Temporary, TSTrue);
    m_pContext->SetGraph(pRoot);
    pRoot->ReleaseReference();
    // Switched off before writing, because a newly read context without this flag would be enabled
    // and the check could not tell.
    m_pContext->Enable(TSFalse);

    std::string const        strBytes = Write(*m_pContext);
    eCEntityDynamicContext * pRead    = Read(strBytes);
    ASSERT_TRUE(pRead->HasGraph());
    EXPECT_FALSE(pRead->IsEnabled());
    // The temporary entity's children keep their order where it stood.
    EXPECT_EQ(Shape(pRead->GetGraph()), "DRE(A(T1 T2(T2a) A2) B)");
    eCDynamicEntity * pReadA = pRead->GetGraph()->GetFirstChild()->QueryDynamicEntity();
    // The root has no translation of its own, so A's world position equals the local one that was
    // written.
    EXPECT_EQ(pReadA->GetWorldMatrix().GetTranslation(), bCVector(10, 0, 0));
    EXPECT_EQ(pReadA->GetContext(), pRead);
    // The mark was not set on the written entity by this test; entities read with a context carry
    // it.
    EXPECT_TRUE(pReadA->IsNativeSaveGameEntity());
    // The written tree is still alive and holds the identifiers: the copy
    // gets fresh ones.
    EXPECT_NE(pReadA->GetID(), pA->GetID());
    EXPECT_TRUE(pReadA->GetID().IsValid());
    Drop(pRead);
}

TEST_F(ContextTest, AWorldMatrixThatOverflowsFromHugeCoordinatesIsWrittenAsTheReaderTakesIt)
{
    // Two finite translations whose sum overflows: the child's world
    // matrix reaches infinity, which no reader takes as it is.
    eCDynamicEntity * pRoot = NewEntity("DRE");
    eCDynamicEntity * pA    = AddChild(*pRoot, "A");
    eCDynamicEntity * pA1   = AddChild(*pA, "A1");
    pA->SetLocalMatrix(g_Translation(3.0e38f, 0, 0));
    pA1->SetLocalMatrix(g_Translation(3.0e38f, 0, 0));
    pRoot->UpdateAll(TSTrue);
    // 3.0e38 fits a float, whose largest finite value is about 3.4e38, but the sum of 6.0e38 does
    // not. Without this check the test could pass on a matrix that had not overflowed.
    ASSERT_FALSE(std::isfinite(pA1->GetWorldMatrix().GetTranslation().GetX()));
    bCMemoryStream Out;
    ASSERT_TRUE(pA1->Write(Out));
    std::string const strFirst = g_StreamBytes(Out);
    // The tree has to be gone before the record is read: while the written entity lives, a read
    // one gets a fresh identifier, and the bytes compared at the end would differ.
    pRoot->Destroy();
    pRoot->ReleaseReference();

    // Read alone and written again, the record keeps its bytes: what was
    // written is what the reader made of it.
    eCDynamicEntity * const pRead = NewEntity();
    bCMemoryStream          In;
    g_FillStream(In, strFirst);
    ASSERT_TRUE(pRead->Read(In));
    EXPECT_TRUE(std::isfinite(pRead->GetWorldMatrix().GetTranslation().GetX()));
    bCMemoryStream Again;
    ASSERT_TRUE(pRead->Write(Again));
    // A stable second write shows that the writer had already stored the value in the form the
    // reader turns it into.
    EXPECT_EQ(g_StreamBytes(Again), strFirst);
    pRead->Destroy();
    pRead->ReleaseReference();
}

TEST_F(ContextTest, OlderContextsHoldTheLegacyFloatsOrNoBox)
{
    bCBox const    Box = g_Box(1, 2, 3, 4, 5, 6);
    bCMemoryStream BoxStream;
    Box >> BoxStream;
    std::string const strBox = g_StreamBytes(BoxStream);
    // The rows stand on both sides of the format changes. Version 1 has just the count; 39 has the
    // enabled flag and two floats before it; 40 adds the box behind the floats; 211 still has
    // both; 212 has dropped the floats, so the box follows the flag directly. m_bBox tells whether
    // the stream sets the context's box.
    struct SCase
    {
        TSU16       m_u16Version;
        std::string m_strBytes;
        TSBool      m_bBox;
    } const arrCases[] = {
        {1, ByteBuilder().U16(1).U32(0).Raw(g_strTerminator).Get(), TSFalse},
        {39, ByteBuilder().U16(39).Bool(false).U32(0).U32(0).U32(0).Raw(g_strTerminator).Get(), TSFalse},
        {40, ByteBuilder().U16(40).Bool(false).U32(0).U32(0).Raw(strBox).U32(0).Raw(g_strTerminator).Get(), TSTrue},
        {211, ByteBuilder().U16(211).Bool(false).U32(0).U32(0).Raw(strBox).U32(0).Raw(g_strTerminator).Get(), TSTrue},
        {212, ByteBuilder().U16(212).Bool(false).Raw(strBox).U32(0).Raw(g_strTerminator).Get(), TSTrue},
    };
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Stream;
        g_FillStream(Stream, Case.m_strBytes);
        // Built here and not with Read, because the box must be invalidated between Create and
        // OnRead.
        eCEntityDynamicContext * pRead = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
        pRead->Create();
        // Starts from an invalid box, so a valid one afterwards can have come from the stream
        // alone.
        pRead->AccessContextBox().Invalidate();
        EXPECT_TRUE(pRead->OnRead(Stream)) << Case.m_u16Version;
        // Taking one field too many or too few for a version would leave bytes over or run short,
        // so an exact end confirms the layout.
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Case.m_u16Version;
        EXPECT_EQ(pRead->GetContextBox().IsValid(), Case.m_bBox) << Case.m_u16Version;
        // The rows with a flag store false. Version 1 has none, and its context stays enabled.
        EXPECT_EQ(pRead->IsEnabled(), Case.m_u16Version == 1) << Case.m_u16Version;
        Drop(pRead);
    }
}

TEST_F(ContextTest, BadLinksArePassedOverAndBadCountsOrCutDataFailTheRead)
{
    eCDynamicEntity * pRoot = NewEntity("DRE");
    AddChild(*pRoot, "A");
    m_pContext->SetGraph(pRoot);
    pRoot->ReleaseReference();
    std::string const strBytes = Write(*m_pContext);
    // Head: version, flag, box; then count 2, two records, pairs.
    std::string const strHead    = strBytes.substr(0, 2 + 1 + 24);
    // Cuts out the two entity records: what lies between the head with its 4-byte count and the
    // last 16 bytes, which are one pair and the terminator.
    std::string const strRecords = strBytes.substr(strHead.size() + 4, strBytes.size() - strHead.size() - 4 - 16);
    // Guards the cut above. The records are numbered in writing order, so the pair 0, 1 says that
    // the root is the parent of A.
    ASSERT_EQ(strBytes.substr(strBytes.size() - 16), ByteBuilder().U32(0).U32(1).Raw(g_strTerminator).Get());

    // With two records the valid indices are 0 and 1, so parent 5 and child 0xFFFFFFFE are passed
    // over and A is left out of the tree. In the third row the link of 1 to itself is dropped and
    // the good pair behind it is still taken. In the last, 0, 1 is taken first, and 1, 0 would
    // then put the root below its own child.
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strPairs;
        std::string  m_strShape;
    } const arrCases[] = {
        {"parent out of range", ByteBuilder().U32(5).U32(1).Get(), "DRE"},
        {"child out of range", ByteBuilder().U32(0).U32(0xFFFFFFFE).Get(), "DRE"},
        {"itself", ByteBuilder().U32(1).U32(1).U32(0).U32(1).Get(), "DRE(A)"},
        {"a cycle", ByteBuilder().U32(0).U32(1).U32(1).U32(0).Get(), "DRE(A)"},
    };
    for (SCase const & Case : arrCases)
    {
        eCEntityDynamicContext * pRead =
            Read(strHead + ByteBuilder().U32(2).Get() + strRecords + Case.m_strPairs + g_strTerminator);
        EXPECT_EQ(Shape(pRead->GetGraph()), Case.m_strShape) << Case.m_pcName;
        Drop(pRead);
    }

    // m_pcReport is a part of the message the failed read must report, so a row also proves that
    // it failed for its own reason and not for another.
    struct SBad
    {
        char const * m_pcName;
        std::string  m_strBytes;
        char const * m_pcReport;
    } const arrBad[] = {
        {"a count beyond the bytes", strHead + ByteBuilder().U32(0x10000000).Get() + strRecords + g_strTerminator,
         "cannot be in the"},
        {"no terminator", strHead + ByteBuilder().U32(2).Get() + strRecords + ByteBuilder().U32(0).U32(1).Get(),
         "end before their terminator"},
        {"a cut record", strHead + ByteBuilder().U32(2).Get() + strRecords.substr(0, strRecords.size() - 10),
         "cannot be read"},
        {"a cut head", strHead.substr(0, 10), "ends before its entities"},
    };
    for (SBad const & Bad : arrBad)
    {
        // Must exist before the read, whose reports it collects, and is renewed for each row so
        // that no earlier message can satisfy the check.
        FaultCapture             Capture;
        eCEntityDynamicContext * pRead = Read(Bad.m_strBytes, TSFalse);
        // A failed read leaves no partial tree, even in the row where both records could be read
        // and just the terminator is absent.
        EXPECT_FALSE(pRead->HasGraph()) << Bad.m_pcName;
        EXPECT_TRUE(Capture.Reported(Bad.m_pcReport)) << Bad.m_pcName << "\n" << g_strReport;
        Drop(pRead);
    }
}

TEST_F(ContextTest, AnEntityOfADeletedTemplateIsKilledWhenTheContextIsRead)
{
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    pTemplate->SetName(bCString("Crate"));
    eCDynamicEntity * pRoot = NewEntity("DRE");
    eCDynamicEntity * pMade = NewEntity();
    EXPECT_TRUE(pMade->CreateFromTemplate(*pTemplate));
    pRoot->AttachChild(pMade);
    pMade->ReleaseReference();
    m_pContext->SetGraph(pRoot);
    pRoot->ReleaseReference();
    std::string const  strBytes   = Write(*m_pContext);
    // Taken as a copy while the template is still alive, since it is released before the
    // identifier is needed.
    bCPropertyID const TemplateID = pTemplate->GetID();
    // Drops the written tree first, so neither the made entity nor its identifier is around when
    // the bytes are read.
    m_pContext->SetGraph(nullptr);
    pTemplate->ReleaseReference();
    m_pSceneAdmin->AddDeletedTemplate(TemplateID);

    eCEntityDynamicContext * pRead = Read(strBytes);
    ASSERT_TRUE(pRead->HasGraph());
    eCDynamicEntity * pReadMade = pRead->GetGraph()->GetFirstChild()->QueryDynamicEntity();
    // The entity is still linked into the tree that was read, but marked killed and with its
    // creator cleared, so nothing points to the deleted template any more.
    EXPECT_TRUE(pReadMade->IsKilled());
    EXPECT_FALSE(pReadMade->GetCreatorID().IsValid());
    Drop(pRead);
}

// ---------------------------------------------------------------------------
// The save-game block
// ---------------------------------------------------------------------------

TEST_F(ContextTest, TheSaveGameBlockFindsNativeEntitiesAndRemakesTheOthersUnderTheirParents)
{
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    pTemplate->SetName(bCString("Torch"));
    eCDynamicEntity * pRoot   = NewEntity("DRE");
    eCDynamicEntity * pNative = AddChild(*pRoot, "Native");
    // This translation is in the block; the entity itself is set back to zero before the read, so
    // finding 3 again proves that the record was applied.
    pNative->SetLocalMatrix(g_Translation(3, 0, 0));
    eCDynamicEntity * pMade = NewEntity();
    ASSERT_TRUE(pMade->CreateFromTemplate(*pTemplate));
    pNative->AttachChild(pMade);
    pMade->ReleaseReference();
    pMade->SetLocalMatrix(g_Translation(0, 4, 0));
    // An entity that is not saved, with a saved child.
    eCDynamicEntity * pGone = AddChild(*pRoot, "Gone");
    // Gets no record of its own, while the entity below it does, and that record names this one as
    // its parent.
    pGone->SetSaveGameRelevant(TSFalse);
    eCDynamicEntity * pOrphan = NewEntity();
    ASSERT_TRUE(pOrphan->CreateFromTemplate(*pTemplate));
    pGone->AttachChild(pOrphan);
    pOrphan->ReleaseReference();
    eCDynamicEntity * pTemp = AddChild(*pRoot, "Temp");
    // Marked for saving below like the others, so the count of 4 shows that being temporary
    // outweighs the mark.
    pTemp->SetTemporary();
    for (eCDynamicEntity * pEntity : {pRoot, pNative, pMade, pOrphan, pTemp})
        pEntity->SetSaveGameRelevant(TSTrue);
    // Decides how the record is read: a native entity is looked up by its identifier, the others
    // are made anew.
    pNative->SetNativeSaveGameEntity(TSTrue);
    m_pContext->SetGraph(pRoot);
    pRoot->ReleaseReference();

    bCMemoryStream File;
    File.Write(static_cast<TSU32>(0xA5A5A5A5)); // what comes before the block
    EXPECT_EQ(m_pContext->WriteSaveGame(File), bEResult_Ok);
    std::string const strFile  = g_StreamBytes(File);
    std::string const strBlock = strFile.substr(4);
    // Block size, count 4 (root, native, made, orphan; not the temporary).
    TSU32 u32Size  = 0;
    TSU32 u32Count = 0;
    std::memcpy(&u32Size, strBlock.data(), 4);
    std::memcpy(&u32Count, strBlock.data() + 4, 4);
    // The size covers what follows the block's head, so the 8 bytes of size and count are not in
    // it.
    EXPECT_EQ(u32Size, strBlock.size() - 8);
    EXPECT_EQ(u32Count, 4u);
    // The native record's header, field by field: ID, the root's ID as
    // parent, no creator, native, then the size of its data.
    bCMemoryStream Header;
    pNative->GetID().Write(Header);
    pRoot->GetID().Write(Header);
    bCPropertyID().Write(Header);
    std::string const strRootRecord = SaveDataBytes(*pRoot);
    // A record's header has 65 bytes: three identifiers of 20 bytes, the native flag at offset 60
    // and the 4-byte data size. The root's record comes first, so the native one starts after the
    // head of 8, the root's header and the root's data.
    std::string const strNative     = strBlock.substr(8 + 65 + strRootRecord.size(), 65);
    EXPECT_EQ(strNative.substr(0, 60), g_StreamBytes(Header));
    EXPECT_EQ(strNative[60], 1);

    // Reading: the native entity is found by its identifier and read in
    // place; the made one comes anew under the native one; the orphan's
    // recorded parent is gone and it goes under the root.
    bCPropertyID const MadeID   = pMade->GetID();
    bCPropertyID const OrphanID = pOrphan->GetID();
    // The parents held the last references, so detaching destroys pMade and pGone with the orphan
    // below it. Their pointers must not be used from here on; the identifiers were copied for that
    // reason.
    pNative->DetachChild(pMade);
    pRoot->DetachChild(pGone);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(OrphanID, eEEntityType_Node), nullptr);
    pNative->SetLocalMatrix(g_Translation(0, 0, 0));
    EXPECT_EQ(m_pSceneAdmin->GetEntity(MadeID, eEEntityType_Node), nullptr);

    bCMemoryStream Loaded;
    g_FillStream(Loaded, strFile + "tail");
    TSU32 u32Before = 0;
    // Steps over the leading number, so that the block is read from a position other than 0 and
    // its end is worked out from there.
    Loaded.Read(u32Before);
    EXPECT_EQ(m_pContext->ReadSaveGame(Loaded), bEResult_Ok);
    EXPECT_EQ(Loaded.GetRemainingSize(), 4) << "the reader ends at the block's end";
    EXPECT_EQ(pNative->GetLocalMatrix().GetTranslation(), bCVector(3, 0, 0));
    eCDynamicEntity * pRemade = static_cast<eCDynamicEntity *>(m_pSceneAdmin->GetEntity(MadeID, eEEntityType_Node));
    ASSERT_NE(pRemade, nullptr);
    EXPECT_EQ(pRemade->GetParent(), pNative);
    // Being made during a load does not turn the entity into a native one; the flag comes back as
    // it was saved.
    EXPECT_FALSE(pRemade->IsNativeSaveGameEntity());
    EXPECT_EQ(pRemade->GetLocalMatrix().GetTranslation(), bCVector(0, 4, 0));
    eCNode * pRemadeOrphan = m_pSceneAdmin->GetEntity(OrphanID, eEEntityType_Node);
    ASSERT_NE(pRemadeOrphan, nullptr);
    // Its recorded parent had no record and is no longer in the scene, so the root takes the
    // orphan in and the entity is not lost.
    EXPECT_EQ(pRemadeOrphan->GetParent(), pRoot);
    pTemplate->ReleaseReference();
}

TEST_F(ContextTest, ASaveGameBlockOfEmptyOrDamagedRecordsIsLeftAtItsEnd)
{
    eCDynamicEntity * pRoot = NewEntity("DRE");
    m_pContext->SetGraph(pRoot);
    pRoot->ReleaseReference();
    // The size of one record header; its last four bytes give a data size of 0.
    std::string const strEmptyRecord(65, '\0');
    // m_uRemaining is what the stream must have left. Rows ending in "tail" expect 4: the block's
    // own size gives the end, however bad the records are. Two empty records make 130 bytes, and
    // nine cannot fit in 65. In the fourth row, 69 is a header of 65 plus 4 bytes of data, while
    // the record claims 900. Where the size or the head itself runs past the stream, nothing may
    // be left.
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBlock;
        std::size_t  m_uRemaining;
        TSBool       m_bReported;
    } const arrCases[] = {
        // Records of data size 0 make no entity.
        {"empty records", ByteBuilder().U32(130).U32(2).Raw(strEmptyRecord + strEmptyRecord).Get() + "tail", 4, 0},
        {"a size beyond the stream", ByteBuilder().U32(5000).U32(1).Raw(strEmptyRecord).Get(), 0, 1},
        {"a count beyond the block", ByteBuilder().U32(65).U32(9).Raw(strEmptyRecord).Get() + "tail", 4, 1},
        {"a record's data beyond the block",
         ByteBuilder().U32(69).U32(1).Raw(std::string(61, '\0')).U32(900).U32(0).Get() + "tail", 4, 1},
        {"a cut header", ByteBuilder().U16(1).Get(), 0, 1},
    };
    for (SCase const & Case : arrCases)
    {
        FaultCapture   Capture;
        bCMemoryStream Stream;
        g_FillStream(Stream, Case.m_strBlock);
        m_pContext->ReadSaveGame(Stream);
        // A negative rest is taken as 0 first, as the cast to an unsigned type would turn it into
        // a huge number.
        EXPECT_EQ(static_cast<std::size_t>(Stream.GetRemainingSize() < 0 ? 0 : Stream.GetRemainingSize()),
                  Case.m_uRemaining)
            << Case.m_pcName;
        EXPECT_EQ(!g_strReport.empty(), Case.m_bReported) << Case.m_pcName << "\n" << g_strReport;
        EXPECT_EQ(pRoot->GetFirstChild(), nullptr) << Case.m_pcName;
        // The root alone is counted, so no damaged record left an entity behind, not even one
        // outside the tree.
        EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 1u) << Case.m_pcName;
    }
}

TEST_F(ContextTest, ACopyHasTheSourcesIdentityBoxAndATreeOfItsOwn)
{
    // Declared by the base, copied and streamed for every context.
    bCPropertyObjectTypeBase & Type = eCContextBase::GetThisType();
    EXPECT_NE(Type.FindPropertyTemplate(bCString("ID")), nullptr);
    EXPECT_NE(Type.FindPropertyTemplate(bCString("ContextBox")), nullptr);

    bCGuid ID;
    ID.Generate();
    m_pContext->SetID(ID);
    eCDynamicEntity * pRoot = NewEntity("DRE");
    // Gives the tree an extent through a child, so that the box compared below belongs to a tree
    // with more than a bare root.
    AddChild(*pRoot, "A")->SetLocalNodeBoundary(g_Box(0, 0, 0, 2, 2, 2));
    m_pContext->SetGraph(pRoot);
    pRoot->ReleaseReference();
    m_pContext->OnUpdateInternals();

    eCEntityDynamicContext * pCopy = new eCEntityDynamicContext(*m_pContext);
    // The copy counts as a context of the scene from its constructor on, without a call to Create.
    EXPECT_EQ(m_pSceneAdmin->GetDynamicEntityContextCount(), 2);
    EXPECT_EQ(pCopy->GetID(), ID);
    ASSERT_TRUE(pCopy->HasGraph());
    // The copy must own its entities: with a shared tree, dropping the copy would tear down the
    // source's.
    EXPECT_NE(pCopy->GetGraph(), m_pContext->GetGraph());
    EXPECT_EQ(Shape(pCopy->GetGraph()), "DRE(A)");
    EXPECT_EQ(pCopy->GetGraph()->GetParent(), nullptr);
    EXPECT_EQ(Shape(m_pContext->GetGraph()), "DRE(A)") << "the source keeps its tree";
    EXPECT_EQ(pCopy->GetContextBox().GetMax(), m_pContext->GetContextBox().GetMax());
    Drop(pCopy);
    EXPECT_EQ(m_pSceneAdmin->GetDynamicEntityContextCount(), 1);
}

// A chain of 200,000 entities, each the only child of the one before: the
// context setting, the dependency update, the save-game writer and the
// release walk it on stacks of their own (recursing once per level overflows
// the thread's stack near 100,000 levels).
TEST_F(ContextTest, AChainOfTwoHundredThousandEntitiesIsGivenItsContextUpdatedAndSaved)
{
    constexpr TSI32                s_iDepth = 200000;
    std::vector<eCDynamicEntity *> arrChain;
    arrChain.push_back(NewEntity("root"));
    // Starts at 1 because the root is already in the chain. Each entity is held by its parent
    // alone, so the pointers in arrChain last as long as the root does.
    for (TSI32 i = 1; i < s_iDepth; ++i)
        arrChain.push_back(AddChild(*arrChain.back(), ""));
    eCDynamicEntity * const pRoot = arrChain.front();
    eCDynamicEntity * const pLast = arrChain.back();
    // The test keeps its own reference to the root this time, as it has to outlive the context's
    // hold on it until the counted release at the end.
    m_pContext->SetGraph(pRoot);
    EXPECT_EQ(pLast->GetContext(), m_pContext);

    pRoot->SetLocalMatrix(g_Translation(5, 0, 0));
    // The other local matrices have no translation, so the root's 5 must arrive unchanged at the
    // far end, right after it was set and with no explicit update in between.
    EXPECT_EQ(pLast->GetWorldMatrix(), g_Translation(5, 0, 0));

    // Every entity's record, each naming the one above it: the count in the
    // block's head.
    bCMemoryStream Save;
    ASSERT_EQ(m_pContext->WriteSaveGame(Save), bEResult_Ok);
    // Skips the block size, the first four bytes, to stand at the record count.
    Save.Seek(4, bEStreamSeekMode_Begin);
    TSU32 u32Count = 0;
    Save.Read(u32Count);
    EXPECT_EQ(u32Count, static_cast<TSU32>(s_iDepth));

    // Released from its root, the whole chain goes.
    m_pContext->SetGraph(nullptr);
    // Counted after the context has let go and before the test does, so the difference is due to
    // the release of the root alone.
    TSU32 const u32Entities = m_pSceneAdmin->GetNumberOfDynamicEntities();
    pRoot->ReleaseReference();
    // The count drops by the full 200,000: an entity left behind anywhere in the chain would show
    // here.
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), u32Entities - static_cast<TSU32>(s_iDepth));
}
