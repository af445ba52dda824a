/*
 * Checks the node tree: attaching, moving and detaching children, reference ownership, hook order,
 * queries, cloning and the stored version. Most tests build a small tree of eCLogNode objects,
 * whose hooks write to one shared log and whose constructor and destructor keep a count of living
 * nodes. Add() leaves a new node owned by its parent alone, so releasing the root has to destroy
 * the whole tree. The fixture clears the log before each test and expects the count to be zero
 * after it, which makes a reference left over in any test show up as a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/core/ts_node.h"

namespace
{
    // Shared by all log nodes, so entries of different nodes stand in the order in which their
    // hooks ran. Tests that compare it after building a tree clear it first.
    std::vector<std::string> g_arrLog;

    // A node with a name that logs its hooks, can be cloned and counts the
    // nodes alive.
    class eCLogNode : public eCNode
    {
    public:
        // Counts on construction, so clones made by DoClone() are included as well.
        explicit eCLogNode(std::string a_strName = "copy") : m_strName(std::move(a_strName)) { ++ms_iAlive; }
        ~eCLogNode() override { --ms_iAlive; }

        void OnParentChanged(eCNode * a_pParent) override
        {
            // Whether the new parent already lists this node.
            TSBool bListed = TSFalse;
            // Without a new parent there is no list to search, so a detached node logs "parent
            // null unlisted".
            if (a_pParent)
                for (eCNode * p = a_pParent->GetFirstChild(); p; p = p->GetNextNeighbour())
                    bListed = bListed || p == this;
            g_arrLog.push_back(m_strName + ":parent " + Name(a_pParent) + (bListed ? " listed" : " unlisted"));
        }
        // Logs the child's reference count as the parent sees it: 2 for a new node, its creation
        // reference plus the parent's.
        void OnAttachChild(eCNode * a_pChild) override
        {
            g_arrLog.push_back(m_strName + ":attached " + Name(a_pChild) + " refs " +
                               std::to_string(a_pChild->GetReferenceCount()));
        }
        void OnDetachChild(eCNode * a_pChild) override
        {
            // A hook that walks the list must only meet living children.
            std::string strList;
            for (eCNode * p = GetFirstChild(); p; p = p->GetNextNeighbour())
                strList += Name(p);
            g_arrLog.push_back(m_strName + ":detached " + Name(a_pChild) + " list [" + strList + "]");
        }
        // Logs the call and does not go on to the base class.
        void     UpdateParentBoundaries() override { g_arrLog.push_back(m_strName + ":UpdateParentBoundaries"); }
        void     OnReadContent() override { ++m_iContentReads; }
        // Copies nothing but the name, with an apostrophe added: "N" becomes "N'". Children found
        // under a clone therefore come from the node's own cloning methods, not from here.
        eCNode * DoClone() const override { return new eCLogNode(m_strName + "'"); }

        static std::string Name(eCNode * a_pNode)
        {
            if (!a_pNode)
                return "null";
            // Plain nodes have no name; they appear as "node", and a null pointer as "null".
            eCLogNode const * pLogNode = dynamic_cast<eCLogNode const *>(a_pNode);
            return pLogNode ? pLogNode->m_strName : std::string("node");
        }

        std::string  m_strName;
        TSI32        m_iContentReads = 0;
        static TSI32 ms_iAlive;
    };
    TSI32 eCLogNode::ms_iAlive = 0;

    // Lists the direct children from first to last, such as "A,B,C"; no children give an empty
    // string. The cast is there because the walk starts from a non-const pointer.
    std::string Children(eCNode const * a_pNode)
    {
        std::string strNames;
        for (eCNode * p = const_cast<eCNode *>(a_pNode)->GetFirstChild(); p; p = p->GetNextNeighbour())
        {
            if (!strNames.empty())
                strNames += ',';
            strNames += eCLogNode::Name(p);
        }
        return strNames;
    }

    // A tree of log nodes; the root's creation reference is the fixture's.
    class NodeTest : public testing::Test
    {
    protected:
        void SetUp() override { g_arrLog.clear(); }
        // Runs after the test body, when local nodes are gone too. Plain eCNode objects are not
        // part of this count.
        void TearDown() override { EXPECT_EQ(eCLogNode::ms_iAlive, 0) << "nodes left alive"; }

        // Attaches a new node and drops its creation reference: the parent
        // holds it alone.
        static eCLogNode * Add(eCNode * a_pParent, std::string const & a_strName)
        {
            eCLogNode * pNode = new eCLogNode(a_strName);
            EXPECT_TRUE(a_pParent->AttachChild(pNode));
            // Released only after attaching: before that, this is the node's sole reference. The
            // returned pointer stays valid as long as something in the tree holds the node.
            pNode->ReleaseReference();
            return pNode;
        }
    };
} // namespace

TEST_F(NodeTest, ChildrenKeepTheirAttachOrderAndADetachedChildThatOnlyItsParentHeldIsDestroyed)
{
    eCLogNode * pRoot = new eCLogNode("R");
    Add(pRoot, "A");
    eCLogNode * pB = Add(pRoot, "B");
    Add(pRoot, "C");
    EXPECT_EQ(Children(pRoot), "A,B,C");
    EXPECT_EQ(eCLogNode::Name(pRoot->GetLastChild()), "C");
    EXPECT_TRUE(pRoot->HasMultiChildren());
    EXPECT_FALSE(pRoot->HasSingleChild());

    // Four nodes live here, the root and three children. Detaching B drops its last reference and
    // leaves three, so pB must not be used afterwards.
    TSI32 const iAlive = eCLogNode::ms_iAlive;
    EXPECT_TRUE(pRoot->DetachChild(pB));
    EXPECT_EQ(Children(pRoot), "A,C");
    EXPECT_EQ(eCLogNode::Name(pRoot->GetLastChild()), "C");
    EXPECT_EQ(eCLogNode::ms_iAlive, iAlive - 1);

    // The tail follows a detached last child: appending lands at the end.
    pRoot->DetachChild(pRoot->GetLastChild());
    Add(pRoot, "D");
    EXPECT_EQ(Children(pRoot), "A,D");
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, AttachingANodeThatHasAParentMovesItToTheEndKeepingItsReferenceCount)
{
    eCLogNode * pRoot = new eCLogNode("R");
    eCLogNode * pP1   = Add(pRoot, "P1");
    eCLogNode * pP2   = Add(pRoot, "P2");
    Add(pP2, "X");
    eCLogNode * pChild = Add(pP1, "C");
    // A second holder besides the parent, which makes the count 2. The move gives up the old
    // parent's reference and takes one for the new parent, so it is 2 again afterwards.
    pChild->AddReference();
    TSU32 const u32Count = pChild->GetReferenceCount();

    EXPECT_TRUE(pP2->AttachChild(pChild));
    EXPECT_EQ(pChild->GetParent(), pP2);
    EXPECT_EQ(Children(pP2), "X,C");
    EXPECT_EQ(Children(pP1), "");
    EXPECT_EQ(pChild->GetReferenceCount(), u32Count);
    // Both nodes' content was asked for before the move.
    EXPECT_GE(pChild->m_iContentReads, 1);
    EXPECT_GE(pP2->m_iContentReads, 1);

    // Attaching to the same parent again moves it to the end there.
    pP2->AttachChild(pP2->GetFirstChild());
    EXPECT_EQ(Children(pP2), "C,X");
    pChild->ReleaseReference();
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, TheChildLearnsItsParentBeforeItIsLinkedAndTheParentHearsLast)
{
    eCLogNode * pRoot = new eCLogNode("R");
    eCLogNode * pA    = new eCLogNode("A");
    pRoot->AttachChild(pA);
    // The count goes from 1 at creation to 2 by attaching and 3 here; detaching takes the parent's
    // share and leaves 2, which the two releases below give back.
    pA->AddReference();
    pRoot->DetachChild(pA);
    // The child hears of its new parent while still unlisted, and the parent's hook comes second
    // in both directions. On detaching, the list is already without the child when the parent is
    // told.
    EXPECT_EQ(g_arrLog, (std::vector<std::string>{"A:parent R unlisted", "R:attached A refs 2",
                                                  "A:parent null unlisted", "R:detached A list []"}));
    EXPECT_EQ(pA->GetReferenceCount(), 2u);
    pA->ReleaseReference();
    pA->ReleaseReference();
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, NullSelfAndAncestorsAreRefusedAndLeaveTheTreeAsItWas)
{
    eCLogNode * pRoot  = new eCLogNode("R");
    eCLogNode * pChild = Add(pRoot, "C");
    eCLogNode * pGrand = Add(pChild, "G");
    // Lives on the stack and is never attached, so no parent ever holds a reference to it.
    eCLogNode   Other("O");
    // Drops the entries from building the tree, so that an empty log further down proves that no
    // refused call ran a hook.
    g_arrLog.clear();

    EXPECT_FALSE(pRoot->AttachChild(nullptr));
    EXPECT_FALSE(pRoot->DetachChild(nullptr));
    EXPECT_FALSE(pChild->AttachChild(pChild));
    // An ancestor below its descendant would make the tree a cycle.
    EXPECT_FALSE(pGrand->AttachChild(pRoot));
    EXPECT_FALSE(pGrand->AttachChild(pChild));
    EXPECT_TRUE(g_arrLog.empty());
    EXPECT_EQ(pRoot->GetParent(), nullptr);
    EXPECT_EQ(pGrand->GetParent(), pChild);
    EXPECT_EQ(pChild->GetRoot(), pRoot);
    // A refused attach must not keep a reference either: the root still has only the one from its
    // creation.
    EXPECT_EQ(pRoot->GetReferenceCount(), 1u);

    // Detaching a node that is no child changes nothing and answers true.
    EXPECT_TRUE(pRoot->DetachChild(pGrand));
    EXPECT_EQ(pGrand->GetParent(), pChild);
    EXPECT_TRUE(pRoot->DetachChild(&Other));
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, RemovingAllChildrenDestroysThoseOnlyTheParentHeldAndUpdatesTheBoundaryOnce)
{
    eCLogNode * pRoot = new eCLogNode("R");
    Add(pRoot, "A");
    eCLogNode * pB = Add(pRoot, "B");
    Add(pRoot, "C");
    // Gives B a holder outside the tree, so it outlives its removal while A and C do not.
    pB->AddReference();
    g_arrLog.clear();

    pRoot->RemoveAllChildren();
    // The list is empty while the children go: no hook meets a released one.
    // A and C go as they are detached (their own Destroy empties them); B
    // stays with its holder.
    EXPECT_EQ(g_arrLog, (std::vector<std::string>{
                            "A:parent null unlisted", "R:detached A list []", "A:UpdateParentBoundaries",
                            "B:parent null unlisted", "R:detached B list []", "C:parent null unlisted",
                            "R:detached C list []", "C:UpdateParentBoundaries", "R:UpdateParentBoundaries"}));
    EXPECT_EQ(pRoot->GetFirstChild(), nullptr);
    EXPECT_EQ(eCLogNode::ms_iAlive, 2); // the root and B, which has its own holder
    EXPECT_EQ(pB->GetParent(), nullptr);
    pB->ReleaseReference();
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, RemoveFromParentAndReleasingARootTakeTheWholeTree)
{
    eCLogNode * pRoot = new eCLogNode("R");
    eCLogNode * pA    = Add(pRoot, "A");
    Add(pA, "A1");
    Add(Add(pA, "A2"), "A21");
    // Without this reference, taking A out of the root would destroy it together with A1, A2 and
    // A21.
    pA->AddReference();
    pA->RemoveFromParent();
    EXPECT_EQ(pA->GetParent(), nullptr);
    EXPECT_EQ(pRoot->GetFirstChild(), nullptr);
    pA->RemoveFromParent(); // no parent: nothing
    pRoot->AttachChild(pA);
    // The root holds A again, so the test's share can go; the next release then takes all five
    // nodes.
    pA->ReleaseReference();
    pRoot->ReleaseReference();
    EXPECT_EQ(eCLogNode::ms_iAlive, 0);
}

TEST_F(NodeTest, ChildrenLeaveFromAnyPlaceAndTheListStaysWholeBothWays)
{
    // Each step takes the named child out (D: DetachChild on the parent, F:
    // RemoveFromParent on the child); the list after it, then a new last
    // child must land at the end.
    struct Case
    {
        // Two characters per step: how the child leaves, then its name. "FB" calls
        // RemoveFromParent() on B. The list at the same index is what must remain afterwards.
        std::vector<std::string> arrSteps;
        std::vector<std::string> arrLists;
    };
    // The cases take children from the front, from the back, from the middle outwards and in mixed
    // places, so the first, last, inner and sole child each get unlinked.
    for (Case const & Test : {
             Case{{"DA", "FB", "DC", "FD", "DE"}, {"B,C,D,E", "C,D,E", "D,E", "E", ""}},
             Case{{"FE", "DD", "FC", "DB", "FA"}, {"A,B,C,D", "A,B,C", "A,B", "A", ""}},
             Case{{"DC", "FB", "DD", "FA", "DE"}, {"A,B,D,E", "A,D,E", "A,E", "E", ""}},
             Case{{"FB", "DD", "FA", "DE", "FC"}, {"A,C,D,E", "A,C,E", "C,E", "C", ""}},
         })
    {
        eCLogNode *              pRoot = new eCLogNode("R");
        std::vector<eCLogNode *> arrChildren;
        for (char const * pcName : {"A", "B", "C", "D", "E"})
            arrChildren.push_back(Add(pRoot, pcName));
        for (std::size_t i = 0; i < Test.arrSteps.size(); ++i)
        {
            std::string const & strStep = Test.arrSteps[i];
            // The letter is the index, 'A' being 0 and 'E' being 4. Only the parent held the node,
            // so its pointer is dead after its step; each letter occurs once per case.
            eCLogNode * const   pChild  = arrChildren[static_cast<std::size_t>(strStep[1] - 'A')];
            if (strStep[0] == 'D')
                EXPECT_TRUE(pRoot->DetachChild(pChild));
            else
                pChild->RemoveFromParent();
            EXPECT_EQ(Children(pRoot), Test.arrLists[i]) << strStep;
            // The list read from its end agrees with the list read forwards.
            std::string strTail =
                Test.arrLists[i].empty() ? "null" : Test.arrLists[i].substr(Test.arrLists[i].size() - 1);
            // The child names are single letters, so the last character of the list is the last
            // child's name: "B,C" gives "C". An empty list must answer null.
            EXPECT_EQ(eCLogNode::Name(pRoot->GetLastChild()), strTail) << strStep;
            Add(pRoot, "N");
            EXPECT_EQ(Children(pRoot), Test.arrLists[i] + (Test.arrLists[i].empty() ? "N" : ",N")) << strStep;
            // Takes the probe node out again, so the next step starts from exactly the list
            // checked above.
            pRoot->DetachChild(pRoot->GetLastChild());
        }
        EXPECT_EQ(pRoot->GetFirstChild(), nullptr);
        pRoot->ReleaseReference();
    }
    EXPECT_EQ(eCLogNode::ms_iAlive, 0);
}

TEST_F(NodeTest, ANodeWhoseParentLinkWasSetWithoutTheListIsNoChildToDetach)
{
    eCLogNode * pRoot  = new eCLogNode("R");
    eCLogNode * pA     = Add(pRoot, "A");
    eCLogNode * pB     = Add(pRoot, "B");
    eCLogNode * pAlone = new eCLogNode("X");
    eCLogNode * pA1    = Add(pA, "A1");
    Add(pA, "A2");

    // Linked to the root by SetParent alone: neither detaching it from the
    // root nor removing it from its parent touches the root's list.
    pAlone->SetParent(pRoot);
    EXPECT_TRUE(pRoot->DetachChild(pAlone));
    pAlone->RemoveFromParent();
    EXPECT_EQ(Children(pRoot), "A,B");
    EXPECT_EQ(pAlone->GetReferenceCount(), 1u);

    // Listed under A, its parent link pointed at B: B does not list it.
    pA1->SetParent(pB);
    EXPECT_TRUE(pB->DetachChild(pA1));
    EXPECT_EQ(Children(pA), "A1,A2");
    // With the link pointing at A again, both sides agree and the detach goes through. A held the
    // last reference, so A1 is destroyed by it.
    pA1->SetParent(pA);
    EXPECT_TRUE(pA->DetachChild(pA1));
    EXPECT_EQ(Children(pA), "A2");

    pAlone->SetParent(nullptr);
    pAlone->ReleaseReference();
    pRoot->ReleaseReference();
    EXPECT_EQ(eCLogNode::ms_iAlive, 0);
}

TEST_F(NodeTest, TreeQueries)
{
    eCLogNode * pRoot = new eCLogNode("R");
    eCLogNode * pA    = Add(pRoot, "A");
    eCLogNode * pA1   = Add(pA, "A1");
    Add(pRoot, "B");

    EXPECT_EQ(pRoot->GetLevel(), 0);
    EXPECT_EQ(pA1->GetLevel(), 2);
    EXPECT_TRUE(pRoot->IsRoot());
    EXPECT_TRUE(pA1->HasParent());
    // A node does not count as its own parent; only the nodes above it do.
    EXPECT_FALSE(pA1->ContainsParent(pA1));
    EXPECT_TRUE(pA1->ContainsParent(pRoot));
    EXPECT_FALSE(pRoot->ContainsParent(pA1));
    EXPECT_FALSE(pA1->ContainsParent(nullptr));
    EXPECT_EQ(pA1->GetRoot(), pRoot);
    EXPECT_TRUE(pA->HasSingleChild());

    bTPtrArray<eCNode *> arrNodes;
    // The root is put in by hand. The call appends to what is there and does not add the node it
    // is called on, so R appears exactly once, followed by each child directly before its own
    // children.
    arrNodes.Add(pRoot); // not cleared first
    pRoot->CollectChildrenRecursive(arrNodes);
    std::string strOrder;
    for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
        strOrder += eCLogNode::Name(arrNodes[i]) + " ";
    EXPECT_EQ(strOrder, "R A A1 B ");

    std::string strIterated;
    // The iterator stays on one level: A1 lies below A and does not show up in "AB".
    for (eCNode::eCIterator it = pRoot->GetChildIterator(); it != eCNode::EndIterator(); ++it)
        strIterated += eCLogNode::Name(*it);
    EXPECT_EQ(strIterated, "AB");
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, ClonesGoUnderTheRootOrBesideTheOriginal)
{
    eCLogNode * pRoot = new eCLogNode("R");
    eCLogNode * pP    = Add(pRoot, "P");
    eCLogNode * pN    = Add(pP, "N");
    Add(pN, "N1");
    Add(pN, "N2");

    // A plain clone comes back without children and attached as the last child of the root, not
    // beside N. The pointer is borrowed, as the tree holds the only reference.
    eCNode * pClone = pN->Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->GetParent(), pRoot);
    EXPECT_EQ(pRoot->GetLastChild(), pClone);
    EXPECT_EQ(pClone->GetFirstChild(), nullptr);
    EXPECT_EQ(pClone->GetReferenceCount(), 1u); // the tree's

    eCNode * pSubgraph = pN->CloneSubgraph();
    EXPECT_EQ(pSubgraph->GetParent(), pRoot);
    EXPECT_EQ(Children(pSubgraph), "N1',N2'");

    // Copies the children too, but puts the copy under N's own parent P. The two N' under the root
    // are the results of the earlier calls.
    eCNode * pWorld = pN->CloneIntoWorld();
    EXPECT_EQ(pWorld->GetParent(), pP);
    EXPECT_EQ(Children(pP), "N,N'");
    EXPECT_EQ(Children(pWorld), "N1',N2'");
    EXPECT_EQ(Children(pRoot), "P,N',N'");
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, ARootsSubgraphCloneCopiesTheChildrenItHadAndStaysUnderTheRoot)
{
    eCLogNode * pRoot = new eCLogNode("R");
    Add(pRoot, "A");
    Add(pRoot, "B");
    // The root has no parent to put a copy beside, so the copy ends up below the root itself. It
    // must hold only A' and B': the children are those from before the copy joined the list, so it
    // does not contain a copy of itself.
    eCNode * pCopy = pRoot->CloneIntoWorld();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetParent(), pRoot);
    EXPECT_EQ(Children(pRoot), "A,B,R'");
    EXPECT_EQ(Children(pCopy), "A',B'");
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, APlainNodeCannotBeClonedAndNothingIsAttached)
{
    // Created as the base type, whose DoClone() answers null. All three cloning methods have to
    // pass that on and leave the tree unchanged.
    eCNode *    pRoot = static_cast<eCNode *>(eCNode::CreateObject());
    eCLogNode * pA    = Add(pRoot, "A");
    eCNode *    pNode = static_cast<eCNode *>(eCNode::CreateObject());
    pA->AttachChild(pNode);
    pNode->ReleaseReference();
    EXPECT_EQ(pNode->DoClone(), nullptr);
    EXPECT_EQ(pNode->Clone(), nullptr);
    EXPECT_EQ(pNode->CloneSubgraph(), nullptr);
    EXPECT_EQ(pNode->CloneIntoWorld(), nullptr);
    EXPECT_EQ(Children(pRoot), "A");
    EXPECT_TRUE(pA->HasSingleChild());
    pRoot->ReleaseReference();
}

TEST_F(NodeTest, TheNodeIsRegisteredAsANodeThatStreamsOnlyItsOwnData)
{
    bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName("eCNode");
    ASSERT_EQ(pType, &eCNode::GetThisType());
    EXPECT_EQ(pType->GetBaseClassName(), "bCObjectRefBase");
    EXPECT_TRUE(pType->HasFlag(1));

    eCNode * pNode = static_cast<eCNode *>(pType->CreateNewObject());
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->GetVersion(), 210);
    EXPECT_TRUE(pNode->IsValid());
    EXPECT_EQ(pNode->QueryEntity(), nullptr);
    bCMemoryStream Stream;
    EXPECT_TRUE(pNode->OnWrite(Stream));
    EXPECT_EQ(Stream.GetSize(), 2);
    // Writing left the position at the end, so it goes back to the start before the version is
    // read. The two bytes are the whole record: neither links nor children are written.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    Stream.Read(u16Version);
    EXPECT_EQ(u16Version, 210);
    pNode->ReleaseReference();
}

TEST_F(NodeTest, AnOldNodeVersionIsReportedOnceAndReadOnAShortOneFails)
{
    eCLogNode Node("N");
    struct Case
    {
        std::string strBytes;
        // The expected result of OnRead(), and whether it must report the version as too old.
        TSBool      bRead;
        TSBool      bReported;
    };
    // The low byte comes first: 0xD2 is 210, the lowest version that raises no report, and 0xD1 is
    // 209, which is reported but still read. A single byte is too short for a version and fails
    // without that report. Lengths are given explicitly because a literal with a zero byte would
    // otherwise end there.
    for (Case const & Test :
         {Case{std::string("\xD2\x00", 2), TSTrue, TSFalse}, Case{std::string("\xD1\x00", 2), TSTrue, TSTrue},
          Case{std::string("\xD2", 1), TSFalse, TSFalse}})
    {
        // Made anew for each case, so a report from the case before cannot be mistaken for one of
        // this case.
        FaultCapture   Capture;
        bCMemoryStream Stream;
        Stream.Write(Test.strBytes.data(), static_cast<TSU32>(Test.strBytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(Node.OnRead(Stream), Test.bRead);
        EXPECT_EQ(Capture.Reported("eCNode::OnRead: fatal error: internal fileversion must be >= 210"), Test.bReported);
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
    }
}
