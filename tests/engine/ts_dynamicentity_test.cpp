/*
 * Checks how a dynamic entity behaves on its own and within a tree: its registration by identifier
 * and name, the spread of matrices and boxes between parents and children, event delivery, decay,
 * mesh setup and its stored record. Most tests attach probe components that log each call to a
 * shared scene log, clear that log once the setup is done, and compare the lines that follow. Box
 * tests use STree, a chain of three entities, or bare roots with children. The scene admin and the
 * processor are shared state, so entities have to be released for the counts to come out right.
 * Attaching gives the parent a reference of its own, after which a test usually drops its creation
 * reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/core/ts_processor.h"
#include "ts_geometrytesting.h"

namespace
{
    using DynamicEntityTest = DynamicTest;

    // The three validity bits as one mask, used both to check that an update set them all and to
    // clear them before an old record is built.
    TSU32 const g_u32BoundaryBits = eSEntityFlags::ms_u32LocalNodeBoundaryValid |
                                    eSEntityFlags::ms_u32WorldNodeBoundaryValid |
                                    eSEntityFlags::ms_u32WorldTreeBoundaryValid;

    // A collision shape that logs the entity's calls around its components.
    class eCLoggingShape_PS : public eCCollisionShape_PS
    {
    public:
        void OnPreTouch(eCEntity *, eCContactIterator & a_Contacts) override { Log("OnPreTouch", a_Contacts); }
        void OnPostTouch(eCEntity *, eCContactIterator & a_Contacts) override { Log("OnPostTouch", a_Contacts); }
        void OnPreUntouch(eCEntity *, eCContactIterator & a_Contacts) override { Log("OnPreUntouch", a_Contacts); }
        void OnTouch(eCEntity *, eCContactIterator & a_Contacts) override { Log("OnTouch", a_Contacts); }

    private:
        static void Log(char const * a_pcHook, eCContactIterator & a_Contacts)
        {
            // The question itself moves the iterator on, so a receiver that gets it after another
            // one would log "used" unless the entity had set it back to the start in between. That
            // makes the shared position visible in the log.
            g_Log(std::string("shape:") + a_pcHook + (a_Contacts.GoNextShape() ? " fresh" : " used"));
        }
    };

    // Compares exactly, without a tolerance. The tests therefore use coordinates that a float
    // holds and adds without rounding.
    void ExpectBox(bCBox const & a_Box, bCBox const & a_Expected, char const * a_pcWhat)
    {
        EXPECT_EQ(a_Box.GetMin(), a_Expected.GetMin()) << a_pcWhat;
        EXPECT_EQ(a_Box.GetMax(), a_Expected.GetMax()) << a_pcWhat;
    }

    // R (root) > P > C with the node boxes of P (+-10) and C (+-1, at the
    // given place), all updated.
    struct STree
    {
        eCDynamicEntity * m_pRoot;
        eCDynamicEntity * m_pParent;
        eCDynamicEntity * m_pChild;

        explicit STree(bCVector const & a_vecChild)
        {
            m_pRoot   = DynamicTest::NewEntity();
            m_pParent = DynamicTest::NewEntity();
            m_pChild  = DynamicTest::NewEntity();
            m_pRoot->AttachChild(m_pParent);
            m_pParent->AttachChild(m_pChild);
            // Only after attaching: before it, this would be the last reference and the entity
            // would be gone. The root now keeps the chain alive, which is why the destructor
            // releases the root alone.
            m_pParent->ReleaseReference();
            m_pChild->ReleaseReference();
            m_pParent->SetLocalNodeBoundary(g_Box(-10, -10, -10, 10, 10, 10));
            m_pChild->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
            bCMatrix matChild;
            matChild.SetToTranslation(a_vecChild);
            m_pChild->SetLocalMatrix(matChild);
            // Setting the child's matrix does not bring the boxes up to the root in each case, so
            // the tree is updated once from the top. The tests rely on this settled state for
            // their "before" boxes.
            m_pRoot->UpdateChildDependencies();
        }
        ~STree() { m_pRoot->ReleaseReference(); }
    };
} // namespace

// ---------------------------------------------------------------------------
// Identity, name, creator
// ---------------------------------------------------------------------------

TEST_F(DynamicEntityTest, AnEntityIsRegisteredAndCountedFromConstructionToDestruction)
{
    // The entity is in the registry as soon as it exists. The count and the lookup by identifier
    // are both checked, since they could go wrong separately.
    eCDynamicEntity * pEntity = NewEntity();
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 1u);
    bCPropertyID const ID = pEntity->GetID();
    EXPECT_TRUE(ID.IsValid());
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ID, eEEntityType_Node), pEntity);
    ASSERT_NE(pEntity->GetEntityID(), nullptr);
    EXPECT_EQ(pEntity->GetEntityID()->m_u8Kind, eEEntityType_Dynamic);
    EXPECT_TRUE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic));
    EXPECT_EQ(pEntity->QueryDynamicEntity(), pEntity);
    EXPECT_EQ(pEntity->GetVersion(), 214);

    // An identifier another entity holds gives a fresh one.
    eCDynamicEntity * pOther = NewEntity();
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 2u);
    // The identifier is taken, so the request is not honoured and the first holder keeps its
    // entry. The second entity stays findable under whatever identifier it got instead.
    pOther->SetID(ID);
    EXPECT_NE(pOther->GetID(), ID);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(pOther->GetID(), eEEntityType_Node), pOther);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ID, eEEntityType_Node), pEntity);
    pEntity->ReleaseReference();
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 1u);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ID, eEEntityType_Node), nullptr);
    // Free now: it can be taken.
    pOther->SetID(ID);
    EXPECT_EQ(pOther->GetID(), ID);
    // Changing the identifier moves the entry rather than adding one, so the count stays at 1.
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 1u);
    pOther->ReleaseReference();
}

// Uses TEST and not the fixture, so no scene admin is set up for it. Without an entry, GetID gives
// an invalid identifier with a report, and a name that is set is not kept.
TEST(DynamicEntityWithoutScene, WithoutARegistryEntryTheIdentifierIsEmptyAndReported)
{
    FaultCapture      Capture;
    eCDynamicEntity * pEntity = new eCDynamicEntity;
    EXPECT_EQ(pEntity->GetEntityID(), nullptr);
    EXPECT_FALSE(pEntity->GetID().IsValid());
    EXPECT_TRUE(Capture.Reported("eCDynamicEntity::GetID - no valid id found !"));
    pEntity->SetName(bCString("N"));
    EXPECT_TRUE(pEntity->GetName().IsEmpty());
    pEntity->ReleaseReference();
}

TEST_F(DynamicEntityTest, ANameIsRegisteredAnnouncedAndReleased)
{
    eCDynamicEntity * pEntity   = NewEntity();
    gCProbe_PS *      pListener = static_cast<gCProbe_PS *>(gCProbe_PS::CreateObject());
    pListener->m_strLabel       = "l";
    // Makes the probe log the events its entity sends, each as a line "l:event" and the number.
    pListener->m_bListener      = TSTrue;
    pEntity->AddPropertySet(pListener);
    pListener->ReleaseReference();
    g_SceneLog().clear();

    pEntity->SetName(bCString("Torch"));
    EXPECT_EQ(pEntity->GetName(), "Torch");
    eCEntityNameInfo const * pInfo = pEntity->GetNameInfo();
    ASSERT_NE(pInfo, nullptr);
    ASSERT_EQ(pInfo->GetEntityCount(), 1);
    EXPECT_EQ(pInfo->GetEntityAt(0), pEntity);

    // Setting the name it has keeps it.
    pEntity->SetName(pEntity->GetName());
    EXPECT_EQ(pEntity->GetName(), "Torch");
    pEntity->SetName(bCString());
    EXPECT_TRUE(pEntity->GetName().IsEmpty());
    // Three calls give three events. Setting the same name again is announced like a real change,
    // and so is clearing it; a listener cannot take the event as proof that the name differs.
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"l:event 5", "l:event 5", "l:event 5"}));
    pEntity->ReleaseReference();
}

TEST_F(DynamicEntityTest, ACloneOfANamedEntityIsRegisteredOnceUnderTheName)
{
    eCDynamicEntity * pSource = NewEntity("Chest");
    eCNode *          pClone  = pSource->Clone();
    ASSERT_NE(pClone, nullptr);
    eCDynamicEntity * pCopy = pClone->QueryDynamicEntity();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetName(), "Chest");
    EXPECT_NE(pCopy->GetID(), pSource->GetID());
    ASSERT_EQ(pCopy->GetNameInfo(), pSource->GetNameInfo());
    eCEntityNameInfo const & Info    = *pCopy->GetNameInfo();
    // Counting the copy itself tells a double entry apart from a wrong total: under the name there
    // must be the source once and the copy once, 2 in all.
    TSI32                    iCopies = 0;
    for (TSI32 i = 0; i < Info.GetEntityCount(); ++i)
        iCopies += Info.GetEntityAt(i) == pCopy ? 1 : 0;
    EXPECT_EQ(iCopies, 1);
    EXPECT_EQ(Info.GetEntityCount(), 2);
    // A copy starts with the identity local matrix and invalid node boxes.
    EXPECT_TRUE(pCopy->GetLocalMatrix().IsIdentity());
    EXPECT_FALSE(pCopy->GetLocalNodeBoundary().IsValid());
    // Releasing the source alone brings the count of dynamic entities to 0, so the clone needs no
    // release here. pClone and pCopy are not to be used after this line.
    pSource->ReleaseReference();
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 0u);
}

TEST_F(DynamicEntityTest, TheCreatorIsATemplateByIdentifierAndQuestionsAskTheSets)
{
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    eCDynamicEntity *  pEntity   = NewEntity();
    EXPECT_FALSE(pEntity->HasCreator());
    pEntity->SetCreator(pTemplate);
    EXPECT_TRUE(pEntity->HasCreator());
    EXPECT_EQ(pEntity->GetCreator(), pTemplate);
    EXPECT_EQ(pEntity->GetCreatorID(), pTemplate->GetID());
    // Clearing the creator leaves an invalid identifier rather than the one of the former
    // template.
    pEntity->SetCreator(nullptr);
    EXPECT_FALSE(pEntity->GetCreatorID().IsValid());

    EXPECT_FALSE(pEntity->IsDummy());
    EXPECT_FALSE(pEntity->IsAutoKillEnabled());
    gCProbe_PS * pProbe = AttachProbe<gCProbe_PS>(*pEntity, "p");
    EXPECT_FALSE(pEntity->IsAutoKillEnabled());
    // The field is changed without telling the entity, and the answer still follows. The entity
    // thus asks its sets at the time of the question and keeps no stored result. One set that says
    // yes is enough here.
    pProbe->m_bAutoKill = TSTrue;
    EXPECT_TRUE(pEntity->IsAutoKillEnabled());
    pEntity->ReleaseReference();
    pTemplate->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Transformation and the update rules
// ---------------------------------------------------------------------------

TEST_F(DynamicEntityTest, SettingTheSameLocalMatrixChangesNothingAndANewOneReachesTheTree)
{
    eCDynamicEntity * pParent = NewEntity();
    eCDynamicEntity * pChild  = NewEntity();
    pParent->AttachChild(pChild);
    pChild->ReleaseReference();
    AttachProbe<gCProbe_PS>(*pChild, "c");
    pChild->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
    pChild->SetLocalMatrix(g_Translation(0, 0, 5));
    // The setup has already moved the child and logged it. Cleared here, the log must stay empty
    // when the equal matrix is set again below.
    g_SceneLog().clear();

    pChild->SetLocalMatrix(g_Translation(0, 0, 5));
    EXPECT_TRUE(g_SceneLog().empty());

    pParent->SetLocalMatrix(g_Translation(100, 0, 0));
    // The parent's 100 in x and the child's own 5 in z add up to (100, 0, 5). The unit box around
    // it reaches from (99, -1, 4) to (101, 1, 6).
    EXPECT_EQ(pChild->GetWorldMatrix(), g_Translation(100, 0, 5));
    ExpectBox(pChild->GetWorldNodeBoundary(), g_Box(99, -1, 4, 101, 1, 6), "child node");
    // A root's tree box is its children's alone.
    ExpectBox(pParent->GetWorldTreeBoundary(), g_Box(99, -1, 4, 101, 1, 6), "root tree");
    EXPECT_FALSE(pParent->GetWorldNodeBoundary().IsValid());
    EXPECT_EQ(pChild->GetEntityFlags().m_u32Bits & g_u32BoundaryBits, g_u32BoundaryBits);
    EXPECT_TRUE(pChild->IsTransformChanged());
    // One call of the parent reaches the child's set once per hook, the matrix before the tree
    // box. A set may thus rely on the new world matrix when it hears of the box.
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"c:OnUpdatedWorldMatrix", "c:OnUpdatedWorldTreeBoundary"}));

    // The world node sphere follows the world node box.
    EXPECT_EQ(pChild->GetWorldNodeSphere().GetPosition(), bCVector(100, 0, 5));
    pParent->ReleaseReference();
}

TEST_F(DynamicEntityTest, TheDependencyUpdateStopsAtAnEntityWhoseWorldDataDidNotChange)
{
    STree Tree(bCVector(0, 0, 0));
    AttachProbe<gCProbe_PS>(*Tree.m_pChild, "c");
    g_SceneLog().clear();
    // Nothing changed below the root: the child hears nothing.
    Tree.m_pRoot->UpdateChildDependencies();
    EXPECT_TRUE(g_SceneLog().empty());
    // The move of the root goes through the parent, which has no components, down to the child two
    // levels below.
    Tree.m_pRoot->SetLocalMatrix(g_Translation(1, 0, 0));
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"c:OnUpdatedWorldMatrix", "c:OnUpdatedWorldTreeBoundary"}));
}

TEST_F(DynamicEntityTest, AChildMovedInsideItsParentLeavesTheParentsBoxAsItWas)
{
    // The child first defines the parent's +x face (16), then moves to the
    // middle: the parent keeps 16, larger than needed, never smaller.
    STree Tree(bCVector(15, 0, 0));
    ExpectBox(Tree.m_pParent->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 16, 10, 10), "before");
    // The new box, -1 to 1, lies wholly inside the parent's and touches none of its faces. In that
    // case the parent is left alone, which saves a pass over all its children at the price of a
    // box that may be too large.
    Tree.m_pChild->SetLocalMatrix(g_Translation(0, 0, 0));
    ExpectBox(Tree.m_pChild->GetWorldTreeBoundary(), g_Box(-1, -1, -1, 1, 1, 1), "child");
    ExpectBox(Tree.m_pParent->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 16, 10, 10), "parent kept");
}

TEST_F(DynamicEntityTest, AChildMovedOutOfItsParentGrowsTheParentAndNotTheGrandparent)
{
    STree Tree(bCVector(0, 0, 0));
    ExpectBox(Tree.m_pRoot->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 10, 10, 10), "root before");
    // The child's box now reaches x = 31, past the parent's 10. The parent takes it in, but the
    // growth is not passed on: the root stays at 10 and for now does not enclose its own child.
    Tree.m_pChild->SetLocalMatrix(g_Translation(30, 0, 0));
    ExpectBox(Tree.m_pParent->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 31, 10, 10), "parent grown");
    ExpectBox(Tree.m_pRoot->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 10, 10, 10), "root unchanged");
}

TEST_F(DynamicEntityTest, AChildSharingAFaceRecomputesItsParentsUpToTheContextBox)
{
    eCEntityDynamicContext * pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
    {
        // The child spans x 19 to 21 and y 18 to 20, so it makes the parent's +x face at 21 and
        // its +y face at 20. The move then gives up the second and keeps the first.
        STree Tree(bCVector(20, 19, 0));
        pContext->SetGraph(Tree.m_pRoot);
        ExpectBox(Tree.m_pParent->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 21, 20, 10), "before");
        // Still on the parent's +x face; the +y face it made goes.
        Tree.m_pChild->SetLocalMatrix(g_Translation(20, 0, 0));
        // Touching a face leads to a full recomputation, so the parent can shrink: y falls from 20
        // back to the 10 of its own node box. Unlike plain growth, this goes on to the root and to
        // the context box.
        ExpectBox(Tree.m_pParent->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 21, 10, 10), "parent");
        ExpectBox(Tree.m_pRoot->GetWorldTreeBoundary(), g_Box(-10, -10, -10, 21, 10, 10), "root");
        ExpectBox(pContext->GetContextBox(), g_Box(-10, -10, -10, 21, 10, 10), "context");
        // The context lets go of the root before the tree at the end of this scope releases it.
        pContext->SetGraph(nullptr);
    }
    pContext->ReleaseReference();
}

TEST_F(DynamicEntityTest, ARootsTreeBoxIsItsChildrenMergedInOrderThroughAttachesChangesMovesAndRemovals)
{
    // Two roots swap children, children come, change their boxes and go, in
    // a fixed pseudo-random order; after each step each root's recomputed
    // tree box must be bit for bit the boxes of its children merged one by
    // one in child order. The coordinates are few, so that faces are often
    // shared by several children, and hold both zeros (the merge keeps the
    // first of equal values, so a -0 and a 0 at one face are told apart).
    TSF32 const afValues[] = {-2.0f, -1.0f, -0.0f, 0.0f, 1.0f, 2.0f};
    // A constant seed makes each run take the same steps, so a failure comes back at the step it
    // names.
    TSU32       u32Seed    = 12345;
    auto const  Next       = [&u32Seed](TSU32 a_u32Range)
    {
        u32Seed = u32Seed * 1664525u + 1013904223u;
        // Unsigned overflow in the line above wraps and is wanted. The low bits of such a
        // generator repeat after few draws, hence the shift before the remainder. The range must
        // not be 0.
        return (u32Seed >> 8) % a_u32Range;
    };
    auto const RandomBox = [&]()
    {
        bCBox Box;
        // About one box in twelve is invalid, so that children without an extent take part in the
        // merges as well.
        if (Next(12) == 0)
        {
            Box.Invalidate();
            return Box;
        }
        for (TSI32 i = 0; i < 3; ++i)
        {
            // Minimum and maximum come from separate halves of the table, so no box is turned
            // inside out. The flattest one runs from -0 to 0.
            Box.SetCoordinate(i, afValues[Next(3)]);         // -2, -1 or -0
            Box.SetCoordinate(i + 3, afValues[3 + Next(3)]); // 0, 1 or 2
        }
        return Box;
    };
    // The plain reference to test against: it starts from an invalid box and walks the children in
    // order each time. A root without children must therefore match the invalidated box too.
    auto const MergedChildren = [](eCDynamicEntity * a_pRoot)
    {
        bCBox Box;
        Box.Invalidate();
        for (eCNode * pChild = a_pRoot->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            Box.Merge(pChild->QueryGeometryEntity()->GetWorldTreeBoundary());
        return Box;
    };
    // Taken as a list, since a step picks a child by number and may then detach or move it.
    auto const Children = [](eCDynamicEntity * a_pRoot)
    {
        std::vector<eCDynamicEntity *> arrChildren;
        for (eCNode * pChild = a_pRoot->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            arrChildren.push_back(pChild->QueryDynamicEntity());
        return arrChildren;
    };

    eCDynamicEntity * apRoots[2] = {NewEntity(), NewEntity()};
    for (TSI32 iStep = 0; iStep < 600; ++iStep)
    {
        eCDynamicEntity * const        pRoot       = apRoots[Next(2)];
        std::vector<eCDynamicEntity *> arrChildren = Children(pRoot);
        // 0 adds a child, 1 removes one, 2 changes a box and 3 moves a child to the other root. An
        // empty root can only be added to, which also keeps the range of the later choice of a
        // child above 0.
        TSU32 const                    u32Kind     = arrChildren.empty() ? 0 : Next(4);
        if (u32Kind == 0)
        {
            eCDynamicEntity * const pChild = NewEntity();
            pRoot->AttachChild(pChild);
            pChild->ReleaseReference();
            pChild->SetWorldTreeBoundary(RandomBox());
        }
        else
        {
            eCDynamicEntity * const pChild = arrChildren[Next(static_cast<TSU32>(arrChildren.size()))];
            // The child's creation reference was dropped when it was added, so the root's is the
            // one that goes here. pChild is not touched again in this step.
            if (u32Kind == 1)
                pRoot->DetachChild(pChild);
            else if (u32Kind == 2)
                pChild->SetWorldTreeBoundary(RandomBox());
            else
                apRoots[pRoot == apRoots[0] ? 1 : 0]->AttachChild(pChild);
        }
        // Both roots are checked after each step, as a move changes two lists of children and a
        // stale box could remain on either side.
        for (eCDynamicEntity * pEach : apRoots)
        {
            pEach->UpdateBoundary();
            bCBox const Expected = MergedChildren(pEach);
            for (TSI32 i = 0; i < 6; ++i)
            {
                TSF32 const fHeld = pEach->GetWorldTreeBoundary().GetCoordinate(i);
                TSF32 const fWant = Expected.GetCoordinate(i);
                // Compared as bytes, because == holds 0 and -0 to be equal and would hide the very
                // difference this test is after. ASSERT stops at the first mismatch, since later
                // steps build on the same state.
                ASSERT_EQ(std::memcmp(&fHeld, &fWant, sizeof(TSF32)), 0)
                    << "step " << iStep << ", coordinate " << i << ": " << fHeld << " where " << fWant;
            }
        }
    }
    for (eCDynamicEntity * pEach : apRoots)
        pEach->ReleaseReference();
}

TEST_F(DynamicEntityTest, TheZeroTheMergeKeptFirstStaysWhenItsTwinOfTheOtherSignGoes)
{
    // Min x of A is -0 and of B 0: merged in order the root keeps -0; with
    // A gone, B's 0; with A back (now last), B's 0 still.
    eCDynamicEntity * pRoot = NewEntity();
    eCDynamicEntity * pA    = NewEntity();
    eCDynamicEntity * pB    = NewEntity();
    for (eCDynamicEntity * pChild : {pA, pB})
        pRoot->AttachChild(pChild);
    pA->SetWorldTreeBoundary(g_Box(-0.0f, 0, 0, 1, 1, 1));
    pB->SetWorldTreeBoundary(g_Box(0.0f, 0, 0, 2, 1, 1));
    // Updates first, then looks at the sign bit, as a plain comparison cannot tell -0 from 0. Each
    // call thus judges the children as they are at that moment.
    auto const MinXIsNegative = [pRoot]()
    {
        pRoot->UpdateBoundary();
        return std::signbit(pRoot->GetWorldTreeBoundary().GetCoordinate(0));
    };
    EXPECT_TRUE(MinXIsNegative());
    pRoot->DetachChild(pA); // kept by its creation reference
    EXPECT_FALSE(MinXIsNegative());
    // It comes back behind B. What counts in the merge is the place in the list, not which child
    // was created first.
    pRoot->AttachChild(pA);
    EXPECT_FALSE(MinXIsNegative());
    // B, now first, changes to -0 while A holds 0: the first in order wins.
    pA->SetWorldTreeBoundary(g_Box(0.0f, 0, 0, 1, 1, 1));
    pB->SetWorldTreeBoundary(g_Box(-0.0f, 0, 0, 1, 1, 1));
    EXPECT_TRUE(MinXIsNegative()) << "B is first";
    // Both creation references were kept until here so that A could be detached and attached again
    // without being destroyed.
    pA->ReleaseReference();
    pB->ReleaseReference();
    pRoot->ReleaseReference();
}

TEST_F(DynamicEntityTest, WithoutBoundariesOfItsSetsTheNodeBoxIsTheUnitCubeAroundTheTranslation)
{
    eCDynamicEntity * pEntity = NewEntity();
    gCProbe_PS *      pProbe  = AttachProbe<gCProbe_PS>(*pEntity, "p");
    pEntity->SetLocalMatrix(g_Translation(5, 6, 7));
    pEntity->UpdateAll(TSFalse);
    // One unit to each side of the translation: (5, 6, 7) gives (4, 5, 6) to (6, 7, 8). This
    // default is used although the entity has a set, because that set offers no box.
    ExpectBox(pEntity->GetLocalNodeBoundary(), g_Box(4, 5, 6, 6, 7, 8), "default");
    // A set with a box gives it.
    pProbe->m_bHasBox = TSTrue;
    pProbe->m_Box     = g_Box(0, 0, 0, 3, 3, 3);
    pEntity->UpdateAll(TSFalse);
    // The set's box is taken as it is, neither moved by the translation nor merged with the
    // default cube. The update asks the sets again, so the box given since the last one is found.
    ExpectBox(pEntity->GetLocalNodeBoundary(), g_Box(0, 0, 0, 3, 3, 3), "set's box");
    pEntity->ReleaseReference();
}

TEST_F(DynamicEntityTest, ATemplateGivesAlphaAndRangeAndWithAllItsPlaceAndName)
{
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    pTemplate->SetName(bCString("Barrel"));
    pTemplate->SetRenderAlphaValue(0.25f);
    pTemplate->SetViewRange(500.0f);
    // The position of the template arrives as the translation of the entity's local matrix.
    // Creating from a template also records it as the creator, without a call of SetCreator.
    pTemplate->SetPosition(bCVector(7, 8, 9));
    eCDynamicEntity * pEntity = NewEntity();
    EXPECT_TRUE(pEntity->CreateFromTemplate(*pTemplate));
    EXPECT_EQ(pEntity->GetRenderAlphaValue(), 0.25f);
    EXPECT_EQ(pEntity->GetViewRange(), 500.0f);
    EXPECT_EQ(pEntity->GetLocalMatrix().GetTranslation(), bCVector(7, 8, 9));
    EXPECT_EQ(pEntity->GetName(), "Barrel");
    EXPECT_EQ(pEntity->GetCreator(), pTemplate);
    pEntity->ReleaseReference();
    pTemplate->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

TEST_F(DynamicEntityTest, TriggerAndUntriggerAreNotDeliveredAgainFromInside)
{
    eCDynamicEntity * pEntity = NewEntity();
    gCProbe_PS *      pProbe  = AttachProbe<gCProbe_PS>(*pEntity, "p");
    // The probe is pointed at its own entity, so it triggers that entity again while a trigger is
    // being delivered. Without a guard this would not end.
    pProbe->m_pRetrigger      = pEntity;
    g_SceneLog().clear();
    pEntity->OnTrigger(nullptr, nullptr);
    pEntity->OnTrigger(nullptr, nullptr);
    pEntity->OnUntrigger(nullptr, nullptr);
    // Two triggers from outside give two lines and not one, so the guard has to be lifted after
    // each delivery. The flags are checked below for the same reason: a bit left set would swallow
    // later events.
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"p:OnTrigger", "p:OnTrigger", "p:OnUntrigger"}));
    EXPECT_EQ(pEntity->GetDynamicFlags() &
                  (eCDynamicEntity::ms_u16TriggerDelivering | eCDynamicEntity::ms_u16UntriggerDelivering),
              0);
    pEntity->ReleaseReference();
}

TEST_F(DynamicEntityTest, TouchesGoThroughTheCollisionShapeAndEveryReceiverSeesTheContactsFromTheStart)
{
    eCDynamicEntity *   pEntity = NewEntity();
    eCDynamicEntity *   pOther  = NewEntity();
    eCLoggingShape_PS * pShape  = new eCLoggingShape_PS;
    pEntity->AddPropertySet(pShape);
    pShape->ReleaseReference();
    AttachProbe<gCProbe_PS>(*pEntity, "a");
    AttachProbe<gCProbeItem_PS>(*pEntity, "b");
    eCCollisionShape  OtherShape;
    // One iterator serves all the calls below. Each receiver moves it on while logging, so "fresh"
    // in every expected line means that the entity sets it back before each of them.
    eCContactIterator Contacts(eEPropertySetType_CollisionShape, bCVector(0.0f), &OtherShape);

    g_SceneLog().clear();
    // The shape frames the delivery: its pre-hook comes before any component hears of the touch,
    // its post-hook after the last one. In between it is told like the others, in the order of
    // attaching.
    pEntity->OnTouch(pOther, Contacts);
    EXPECT_EQ(g_SceneLog(),
              (std::vector<std::string>{"shape:OnPreTouch fresh", "shape:OnTouch fresh", "a:OnTouch fresh",
                                        "b:OnTouch fresh", "shape:OnPostTouch fresh"}));
    g_SceneLog().clear();
    pEntity->OnUntouch(pOther, Contacts);
    EXPECT_EQ(g_SceneLog(),
              (std::vector<std::string>{"shape:OnPreUntouch fresh", "a:OnUntouch fresh", "b:OnUntouch fresh"}));
    // Without another entity the shape is not asked.
    g_SceneLog().clear();
    // The pre- and post-hooks concern the pair of entities and fall away without a second one. The
    // ordinary touch still reaches all three components.
    pEntity->OnTouch(nullptr, Contacts);
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"shape:OnTouch fresh", "a:OnTouch fresh", "b:OnTouch fresh"}));
    g_SceneLog().clear();
    pEntity->OnDamage(pOther, pEntity, 5, 1, Contacts);
    // Damage runs through the probes in the opposite order to a touch: b, attached last, is told
    // first.
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"b:OnDamage fresh", "a:OnDamage fresh"}));

    // An intersection that is no touch yet becomes one first.
    g_SceneLog().clear();
    // With no touch on record between the two, the full touch sequence runs first and the
    // intersection follows. A component thus hears of a touch before it hears of an intersection.
    pEntity->OnIntersect(pOther, Contacts);
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"shape:OnPreTouch fresh", "shape:OnTouch fresh",
                                                      "a:OnTouch fresh", "b:OnTouch fresh", "shape:OnPostTouch fresh",
                                                      "a:OnIntersect fresh", "b:OnIntersect fresh"}));
    // Once a shape of the other entity touches, it is only an intersection.
    eCCollisionShape_PS * pOtherComponent = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    pOther->AddPropertySet(pOtherComponent);
    pOtherComponent->ReleaseReference();
    // The shape is tied to a component of the other entity, which is how the touch can be traced
    // back to that entity. It lives on the stack and outlasts both entities, which are released
    // before the scope ends.
    eCCollisionShape TouchingShape(pOtherComponent);
    pShape->AddTouchingShape(&TouchingShape);
    g_SceneLog().clear();
    pEntity->OnIntersect(pOther, Contacts);
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"a:OnIntersect fresh", "b:OnIntersect fresh"}));
    pEntity->ReleaseReference();
    pOther->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Decay
// ---------------------------------------------------------------------------

TEST_F(DynamicEntityTest, AnEntityWhoseSetsDecayAtOnceIsKilled)
{
    eCDynamicEntity * pEntity = NewEntity();
    AttachProbe<gCProbe_PS>(*pEntity, "p");
    // The probe's default is to be decayed at once, so there is nothing to wait for and the entity
    // never stays with the processor. The test's own reference keeps it readable after the kill.
    pEntity->Decay();
    EXPECT_TRUE(pEntity->IsKilled());
    EXPECT_EQ(eCProcessor::GetInstance().GetCount(255), 0);
    // An entity without sets is killed as well.
    eCDynamicEntity * pEmpty = NewEntity();
    pEmpty->Decay();
    EXPECT_TRUE(pEmpty->IsKilled());
    pEntity->ReleaseReference();
    pEmpty->ReleaseReference();
}

TEST_F(DynamicEntityTest, ADecayingEntityIsProcessedUntilItsSetsDecayedAndThenKilled)
{
    eCDynamicEntity * pEntity = NewEntity();
    eCDynamicEntity * pChild  = NewEntity();
    pEntity->AttachChild(pChild);
    pChild->ReleaseReference();
    gCProbe_PS * pProbe     = AttachProbe<gCProbe_PS>(*pEntity, "p");
    // The state the probe takes on when told to decay. Left unfinished, it holds back the kill and
    // brings the entity under the processor.
    pProbe->m_enuAfterDecay = eEDecayState_Decaying;
    pEntity->Decay();
    EXPECT_FALSE(pEntity->IsKilled());
    // The children are marked temporary as soon as the decay begins, not when the parent is
    // killed.
    EXPECT_TRUE(pChild->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
    EXPECT_EQ(eCProcessor::GetInstance().GetCount(255), 1);
    ASSERT_EQ(eCProcessor::GetInstance().FindHead(255)->GetProcessingMask(), 0x10u);

    // A pass while the probe is still decaying must change nothing. Its mask is the one the entity
    // was just seen to be processed with.
    eCProcessor::GetInstance().Process(0x10);
    EXPECT_FALSE(pEntity->IsKilled());
    // The probe's end is set by hand; the entity notices it in the next pass, kills itself and
    // leaves the processor.
    pProbe->m_enuDecay = eEDecayState_Decayed;
    eCProcessor::GetInstance().Process(0x10);
    EXPECT_TRUE(pEntity->IsKilled());
    EXPECT_EQ(eCProcessor::GetInstance().GetCount(255), 0);
    pEntity->ReleaseReference();
}

TEST_F(DynamicEntityTest, LeavingTheProcessingRangeWhileDecayingKillsAtOnce)
{
    eCDynamicEntity * pEntity = NewEntity();
    gCProbe_PS *      pProbe  = AttachProbe<gCProbe_PS>(*pEntity, "p");
    // First without a decay, to show that leaving the range alone does no harm. Only the two
    // together lead to the kill.
    pEntity->EnterProcessingRange();
    pEntity->ExitProcessingRange();
    EXPECT_FALSE(pEntity->IsKilled());
    // Has to be set before Decay, as a probe that decays at once would get the entity killed right
    // there and leave the range out of it.
    pProbe->m_enuAfterDecay = eEDecayState_Decaying;
    pEntity->Decay();
    pEntity->EnterProcessingRange();
    pEntity->ExitProcessingRange();
    // No processor pass has run and the probe is still decaying, so the kill comes from leaving
    // the range alone. The entity must also be gone from the processor, or it would be handled
    // again later.
    EXPECT_TRUE(pEntity->IsKilled());
    EXPECT_FALSE(pEntity->IsInProcessingRange());
    EXPECT_EQ(eCProcessor::GetInstance().GetCount(255), 0);
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Mesh visual, axes
// ---------------------------------------------------------------------------

TEST_F(DynamicEntityTest, TheMeshVisualAddsMeshAndIlluminationAndNamesTheFile)
{
    eCDynamicEntity * pEntity = NewEntity();
    // No such file in the volume: the name is set anyway, result 10.
    EXPECT_EQ(pEntity->SetMeshVisual(bCString("Meshes/Barrel_01.xmsh"), TSTrue), 10);
    eCEntityPropertySet * pMesh = pEntity->GetPropertySet(eEPropertySetType_Mesh);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->GetClassName(), "eCMesh_PS");
    // The directory is cut off: "Meshes/Barrel_01.xmsh" is kept as "Barrel_01.xmsh". The result
    // reports the file that was not found, but the component has been added and named all the
    // same.
    EXPECT_EQ(static_cast<eCMesh_PS *>(pMesh)->GetMeshFileName(), "Barrel_01.xmsh");
    EXPECT_TRUE(pEntity->HasPropertySet(eEPropertySetType_Illuminated));
    // Again: the components are kept.
    EXPECT_EQ(pEntity->SetMeshVisual(bCString("Other.xmsh"), TSFalse), 10);
    // The same component with a new name, so pointers to it stay good across a second call.
    EXPECT_EQ(pEntity->GetPropertySet(eEPropertySetType_Mesh), pMesh);
    EXPECT_EQ(static_cast<eCMesh_PS *>(pMesh)->GetMeshFileName(), "Other.xmsh");
    // An empty name removes the mesh.
    EXPECT_EQ(pEntity->SetMeshVisual(bCString(), TSTrue), 3);
    EXPECT_FALSE(pEntity->HasPropertySet(eEPropertySetType_Mesh));
    EXPECT_TRUE(pEntity->HasPropertySet(eEPropertySetType_Illuminated));
    pEntity->ReleaseReference();
}

TEST_F(DynamicEntityTest, TheVisualizedAxesKeepTheirBitsApart)
{
    eCDynamicEntity * pEntity = NewEntity();
    pEntity->SetVisualizedTransAxes(0xFF);
    // Of the 8 bits passed in, 4 are kept for the translation axes and 6 for the rotation axes;
    // the rest is dropped and must not spill into neighbouring flags.
    EXPECT_EQ(pEntity->GetVisualizedTransAxes(), 15);
    EXPECT_EQ(pEntity->GetVisualizedRotAxes(), 0);
    pEntity->SetVisualizedRotAxes(0xFF);
    EXPECT_EQ(pEntity->GetVisualizedRotAxes(), 0x3F);
    EXPECT_EQ(pEntity->GetDynamicFlags() & 0x6007, 0);
    pEntity->SetVisualizedTransAxes(0);
    EXPECT_EQ(pEntity->GetVisualizedRotAxes(), 0x3F);
    // The six rotation bits sit at 7 to 12: 0x3F shifted left by 7 is 0x1F80. Since this is the
    // whole value, clearing the translation axes left nothing behind.
    EXPECT_EQ(pEntity->GetDynamicFlags(), 0x1F80);
    pEntity->ReleaseReference();
}

TEST_F(DynamicEntityTest, TheLocalMatrixIsNativePropertyThree)
{
    eCDynamicEntity *      pEntity = NewEntity();
    bCPropertyConverterPtr pLocal  = pEntity->GetNativePropertyAt(3);
    ASSERT_TRUE(pLocal.IsValid());
    EXPECT_EQ(pLocal->GetPropertyName(), "Local");
    bCString strDescription;
    pLocal->GetPropertyDescription(strDescription);
    EXPECT_EQ(strDescription, "Dynamic Entity's local transformation");
    ASSERT_EQ(pLocal->GetChildCount(), 3);
    // Child 0 is the translation. The text carries units and the matrix counts in centimetres, so
    // 2m becomes 200. The world matrix follows at once, which shows that the converter goes
    // through the entity's update.
    EXPECT_TRUE(pLocal->GetChild(0)->SetValueFromString(bCString("0cm; 0cm; 2m")));
    EXPECT_EQ(pEntity->GetLocalMatrix().GetTranslation(), bCVector(0, 0, 200));
    EXPECT_EQ(pEntity->GetWorldMatrix().GetTranslation(), bCVector(0, 0, 200));
    bCString strName;
    pEntity->SetName(bCString("Lamp"));
    EXPECT_TRUE(pEntity->GetNativePropertyAt(1)->GetValueAsString(strName));
    EXPECT_EQ(strName, "Lamp");
    // Writing through the property has the same effect as SetName: GetName shows the new name
    // right away.
    EXPECT_TRUE(pEntity->GetNativePropertyAt(1)->SetValueFromString(bCString("Lantern")));
    EXPECT_EQ(pEntity->GetName(), "Lantern");
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// The dynamic part of the entity record
// ---------------------------------------------------------------------------

TEST_F(DynamicEntityTest, ARecordReadsBackAsANativeEntityUnderItsIdentifierAndName)
{
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    eCDynamicEntity *  pSource   = NewEntity("Crate");
    pSource->SetCreator(pTemplate);
    pSource->SetLocalNodeBoundary(g_Box(-1, -2, -3, 1, 2, 3));
    pSource->SetLocalMatrix(g_Translation(10, 20, 30));
    AttachProbe<gCProbe_PS>(*pSource, "p")->m_iValue = 42;
    bCMemoryStream Stream;
    EXPECT_TRUE(pSource->Write(Stream));
    bCPropertyID const ID = pSource->GetID();
    ByteBuilder        Head;
    // The record starts with the version, the 16 bytes of the identifier, a zero word and the
    // name. Only this head is compared byte by byte; the rest is judged by what is read back.
    Head.U16(214).Raw(std::string(reinterpret_cast<char const *>(ID.GetCore().m_arrBytes), 16)).U32(0).Str("Crate");
    EXPECT_EQ(g_StreamBytes(Stream).substr(0, Head.Size()), Head.Get());
    bCMatrix const matLocal = pSource->GetLocalMatrix();
    bCBox const    NodeBox  = pSource->GetWorldNodeBoundary();
    // The source has to be gone before the read. While it lived, its identifier would be taken and
    // the reading entity would be given another. What is compared later was copied just above.
    pSource->ReleaseReference();

    eCDynamicEntity * pRead = NewEntity();
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pRead->Read(Stream));
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    EXPECT_EQ(pRead->GetID(), ID);
    EXPECT_EQ(pRead->GetName(), "Crate");
    // The record leads back to the template by its identifier, so the template must still exist at
    // this point.
    EXPECT_EQ(pRead->GetCreator(), pTemplate);
    EXPECT_EQ(pRead->GetLocalMatrix(), matLocal);
    ExpectBox(pRead->GetWorldNodeBoundary(), NodeBox, "node box");
    EXPECT_TRUE(pRead->IsNativeSaveGameEntity());
    // The source had been moved, but reading sets the starting place and does not count as a move.
    // Save data of this entity would therefore leave the place out until it moves.
    EXPECT_FALSE(pRead->IsTransformChanged());
    ASSERT_NE(pRead->GetPropertySet(eEPropertySetType_NPC), nullptr);
    EXPECT_EQ(static_cast<gCProbe_PS *>(pRead->GetPropertySet(eEPropertySetType_NPC))->m_iValue, 42);
    pRead->ReleaseReference();
    pTemplate->ReleaseReference();
}

TEST_F(DynamicEntityTest, ARecordOfVersion210HoldsTheReplacementVersionAndTheOldCreatorForm)
{
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    eCDynamicEntity *  pSource   = NewEntity();
    pSource->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
    pSource->SetLocalMatrix(g_Translation(0, 5, 0));
    // With the bits cleared, the part written below carries none of them, and the reader has to
    // work them out from the boxes.
    pSource->GetEntityFlags().Set(g_u32BoundaryBits, TSFalse);
    bCMemoryStream GeometryPart;
    // The qualified call skips the overrides of the derived classes and yields the geometry part
    // alone, as an old record holds it behind the dynamic part.
    pSource->eCGeometryEntity::OnWrite(GeometryPart);
    bCMemoryStream Boxes;
    // The order is that of the old record: local matrix, world node box, world node sphere, local
    // node box. A change of order would still give the right length but wrong values.
    pSource->GetLocalMatrix() >> Boxes;
    pSource->GetWorldNodeBoundary() >> Boxes;
    pSource->GetWorldNodeSphere() >> Boxes;
    pSource->GetLocalNodeBoundary() >> Boxes;
    pSource->ReleaseReference();

    bCPropertyID ID;
    ID.CreateRandom();
    ByteBuilder Record;
    // Two version words in a row: a reader of a 210 record has to take the second one as well, or
    // all that follows is shifted by 2 bytes.
    Record.U16(210).U16(211);
    Record.Raw(std::string(reinterpret_cast<char const *>(ID.GetCore().m_arrBytes), 16)).U32(0).Str("Old");
    Record.Raw(g_StreamBytes(Boxes));
    // In this form a flag comes before the creator's identifier and says that there is one.
    Record.Bool(true).Raw(std::string(reinterpret_cast<char const *>(pTemplate->GetID().GetCore().m_arrBytes), 16));
    Record.U32(0).Raw(g_StreamBytes(GeometryPart));
    bCMemoryStream Stream;
    g_FillStream(Stream, Record.Get());
    eCDynamicEntity * pRead = NewEntity();
    EXPECT_TRUE(pRead->OnRead(Stream));
    // Nothing left over shows that the extra version word and the old creator form were both
    // consumed in full.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    EXPECT_EQ(pRead->GetID(), ID);
    EXPECT_EQ(pRead->GetName(), "Old");
    EXPECT_EQ(pRead->GetCreator(), pTemplate);
    EXPECT_EQ(pRead->GetLocalMatrix().GetTranslation(), bCVector(0, 5, 0));
    // Below 212 the bits follow the boxes (the entity part carried none): a
    // root has only its local node box.
    EXPECT_TRUE(pRead->GetLocalNodeBoundary().IsValid());
    EXPECT_TRUE(pRead->GetEntityFlags().Has(eSEntityFlags::ms_u32LocalNodeBoundaryValid));
    EXPECT_FALSE(pRead->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid));
    EXPECT_FALSE(pRead->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid));
    pRead->ReleaseReference();
    pTemplate->ReleaseReference();
}

TEST_F(DynamicEntityTest, AShortOrDamagedRecordFailsWithAReport)
{
    eCDynamicEntity * pSource = NewEntity("Damaged");
    bCMemoryStream    Stream;
    pSource->Write(Stream);
    std::string const strBytes = g_StreamBytes(Stream);
    // Frees the identifier and the name, so that the reads below fail for their length and not for
    // a clash with a living entity.
    pSource->ReleaseReference();
    // The cuts go from early to late: 3 bytes end inside the identifier, 30 lie shortly behind the
    // 22 bytes before the name, and the last lacks a single byte. Even that one must fail rather
    // than pass with a guessed value.
    for (std::size_t uLength : {std::size_t(3), std::size_t(30), std::size_t(120), strBytes.size() - 1})
    {
        FaultCapture   Capture;
        bCMemoryStream Short;
        g_FillStream(Short, strBytes.substr(0, uLength));
        eCDynamicEntity * pRead = NewEntity();
        EXPECT_FALSE(pRead->OnRead(Short)) << uLength;
        // The stream itself has to remember the failure, so that a caller who looks at the stream
        // and not at the result notices it too.
        EXPECT_TRUE(Short.IsFailed());
        EXPECT_FALSE(g_strReport.empty());
        pRead->ReleaseReference();
    }
}
