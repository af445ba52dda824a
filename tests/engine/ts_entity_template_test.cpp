/*
 * Checks how an entity takes over content: creating a tree from a template tree, patching a single
 * entity, copying sets and flags from another entity, and redirecting references inside a copied
 * group. The fixture creates two configuration layers and switches template loading on, because
 * patching depends on that setting, and drops the layers after each test since the store serves
 * the whole process. NewTemplate and Attach build template trees in which the parent keeps its
 * children alive, so releasing the root releases the tree. MeshValue and Names turn a result into
 * a number or a string that can be compared.
 */
#include <gtest/gtest.h>

#include "bedrock/container/map/ts_valmap.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "ts_scenetesting.h"

namespace
{
    class TemplateTest : public SceneTest
    {
    protected:
        void SetUp() override
        {
            SceneTest::SetUp();
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Override);
            // The layers have to exist before this, as the setting is written into the override
            // layer.
            SetTemplateLoading(1);
        }
        void TearDown() override
        {
            // The scene is taken down while the layers still exist; they are dropped last.
            SceneTest::TearDown();
            eCConfigAdmin::GetInstance().DropLayers();
        }
        static void SetTemplateLoading(TSI32 a_iValue)
        {
            eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Override, bCString("/Engine/Scene/TemplateLoading"),
                                                  a_iValue);
        }

        // A template with one set of each given kind, its creation
        // reference the caller's.
        static eCTemplateEntity * NewTemplate(char const * a_pcName, TSI32 a_iValue)
        {
            eCTemplateEntity * pTemplate = new eCTemplateEntity;
            pTemplate->Create();
            pTemplate->SetName(bCString(a_pcName));
            // The template's only set is a mesh set named after it, so "crate" gets "crate.mesh".
            // Its value is the mark by which a test recognises content that came from this
            // template.
            gCTestSet_PS * pSet = g_NewSet<gCTestSet_PS>(std::string(a_pcName) + ".mesh");
            pSet->m_iValue      = a_iValue;
            pTemplate->AddPropertySet(pSet);
            pSet->ReleaseReference();
            return pTemplate;
        }

        static void Attach(eCNode * a_pParent, eCNode * a_pChild)
        {
            a_pParent->AttachChild(a_pChild);
            // The parent holds the child from here on. A test may go on using the child's pointer
            // as long as the parent lives.
            a_pChild->ReleaseReference();
        }

        static TSI32 MeshValue(eCEntity const * a_pEntity)
        {
            auto const * pSet = static_cast<gCTestSet_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_Mesh));
            // An entity without a mesh set gives -1, a value that no template here uses, so
            // missing content cannot pass for copied content.
            return pSet ? pSet->m_iValue : -1;
        }
    };

    std::string Names(eCNode * a_pNode)
    {
        // Writes the children of a node, not the node itself, as nested brackets with the name of
        // each child's creator. A child a with one child a1, followed by b, gives "(a(a1))(b)". A
        // node that is no entity or has no creator appears as "none".
        std::string strNames;
        for (eCNode * p = a_pNode->GetFirstChild(); p; p = p->GetNextNeighbour())
        {
            eCEntity *        pEntity = p->QueryEntity();
            std::string const strCreator =
                pEntity && pEntity->GetCreator() ? pEntity->GetCreator()->GetName().GetText() : "none";
            strNames += "(" + strCreator + Names(p) + ")";
        }
        return strNames;
    }
} // namespace

TEST_F(TemplateTest, CreatingFromATemplateBuildsAnEntityPerTemplateChildToAnyDepth)
{
    eCTemplateEntity * pRoot = NewTemplate("root", 1);
    eCTemplateEntity * pA    = NewTemplate("a", 2);
    Attach(pRoot, pA);
    Attach(pA, NewTemplate("a1", 3));
    Attach(pRoot, NewTemplate("b", 4));

    eCTestEntity * pEntity = new eCTestEntity("E");
    EXPECT_TRUE(pEntity->CreateFromTemplate(*pRoot));
    EXPECT_EQ(pEntity->GetCreator(), pRoot);
    // The names are those of the template children. The root is not among them, because the entity
    // itself takes the root's content.
    EXPECT_EQ(Names(pEntity), "(a(a1))(b)");
    EXPECT_EQ(MeshValue(pEntity), 1);
    eCEntity * pMadeA = pEntity->GetFirstChild()->QueryEntity();
    EXPECT_EQ(MeshValue(pMadeA), 2);
    EXPECT_EQ(MeshValue(pMadeA->GetFirstChild()->QueryEntity()), 3);
    // The tree holds every made entity alone.
    EXPECT_EQ(pMadeA->GetReferenceCount(), 1u);
    // Made from the template: its time is the template's.
    EXPECT_EQ(pEntity->GetDataChangedTimeStamp(), pRoot->GetDataChangedTimeStamp());

    EXPECT_TRUE(pEntity->CreateFromTemplate(pRoot->GetID()));
    // Creating again by identifier adds a second pair of children behind the first one; the
    // existing children are not replaced.
    EXPECT_EQ(Names(pEntity), "(a(a1))(b)(a(a1))(b)");
    bCPropertyID Unknown;
    Unknown.CreateRandom();
    // A random identifier belongs to no template, so the lookup fails and the call answers false.
    EXPECT_FALSE(pEntity->CreateFromTemplate(Unknown));
    pEntity->ReleaseReference();
    pRoot->ReleaseReference();
}

TEST_F(TemplateTest, AnEntityThatCannotCloneStopsAtTheFirstTemplateChild)
{
    eCTemplateEntity * pRoot = NewTemplate("root", 1);
    Attach(pRoot, NewTemplate("a", 2));
    eCUnclonableEntity * pEntity = new eCUnclonableEntity("E");
    EXPECT_FALSE(pEntity->CreateFromTemplate(*pRoot));
    EXPECT_EQ(MeshValue(pEntity), 1); // its own content was patched first
    // The entity for the first template child could not be made, so nothing was attached.
    EXPECT_EQ(pEntity->GetFirstChild(), nullptr);
    pEntity->ReleaseReference();
    pRoot->ReleaseReference();
}

TEST_F(TemplateTest, PatchingFollowsTheSettingAndTheTemplatesTime)
{
    eCTemplateEntity * pTemplate = NewTemplate("crate", 5);
    pTemplate->Modified();
    eCTestEntity * pEntity = new eCTestEntity("E");
    // The template was modified after its set was added, and a time of 1 lies far before that, so
    // the patch is due.
    pEntity->SetTime(1); // older than the template

    // Switched off: nothing changes, and that is no failure.
    SetTemplateLoading(0);
    EXPECT_TRUE(pEntity->PatchWithTemplate(*pTemplate, TSFalse));
    EXPECT_EQ(pEntity->GetPropertySetCount(), 0);
    EXPECT_EQ(pEntity->GetCreator(), nullptr);

    SetTemplateLoading(1);
    EXPECT_TRUE(pEntity->PatchWithTemplate(*pTemplate, TSFalse));
    EXPECT_EQ(MeshValue(pEntity), 5);
    EXPECT_EQ(pEntity->GetCreator(), pTemplate);
    EXPECT_EQ(pEntity->GetDataChangedTimeStamp(), pTemplate->GetDataChangedTimeStamp());

    // Equal times: only the creator is set.
    static_cast<gCTestSet_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Mesh))->m_iValue = 6;
    // The template's value is now 6 but its time has not moved. The creator is emptied so that the
    // next call shows it being set again while the value stays 5.
    pEntity->SetCreator(nullptr);
    EXPECT_TRUE(pEntity->PatchWithTemplate(*pTemplate, TSFalse));
    EXPECT_EQ(MeshValue(pEntity), 5);
    EXPECT_EQ(pEntity->GetCreator(), pTemplate);
    // Forced, equal times do not hold it back.
    EXPECT_TRUE(pEntity->OnPatchWithTemplate(*pTemplate, TSTrue, TSFalse));
    EXPECT_EQ(MeshValue(pEntity), 6);

    // A failed patch is answered as one and leaves the time.
    pEntity->SetTime(1);
    // A killed entity refuses the patch. The time was put back to 1 first, so the times would call
    // for one and the refusal can only come from this flag.
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSTrue);
    EXPECT_FALSE(pEntity->PatchWithTemplate(*pTemplate, TSFalse));
    EXPECT_EQ(pEntity->GetDataChangedTimeStamp().GetDateTime(), 1u);
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSFalse);
    pEntity->ReleaseReference();
    pTemplate->ReleaseReference();
}

TEST_F(TemplateTest, PatchingByIdentifierAndByNameFindsTheTemplate)
{
    // A single-template file: a helper root over one template.
    eCTemplateEntity * pRoot = new eCTemplateEntity;
    pRoot->SetAsHelperParent();
    // The helper root has the same name as the template below it, and the creator check shows that
    // the search by name passes over the helper.
    pRoot->SetName(bCString("crate"));
    eCTemplateEntity * pCrate = NewTemplate("crate", 8);
    pCrate->Modified();
    Attach(pRoot, pCrate);

    eCTestEntity * pByName = new eCTestEntity("N");
    EXPECT_TRUE(pByName->PatchWithTemplate(bCString("crate"), TSFalse));
    EXPECT_EQ(pByName->GetCreator(), pCrate);
    EXPECT_FALSE(pByName->PatchWithTemplate(bCString("barrel"), TSFalse));

    eCTestEntity * pByID = new eCTestEntity("I");
    pByID->SetTime(1);
    EXPECT_TRUE(pByID->PatchWithTemplate(pCrate->GetID(), TSFalse));
    EXPECT_EQ(MeshValue(pByID), 8);
    EXPECT_EQ(pByID->GetTemplateID(), pCrate->GetID());
    bCPropertyID Unknown;
    Unknown.CreateRandom();
    EXPECT_FALSE(pByID->PatchWithTemplate(Unknown, TSFalse));
    pByID->SetCreator(nullptr);
    // Without a creator an entity answers with its own identifier in place of a template's.
    EXPECT_EQ(pByID->GetTemplateID(), pByID->GetID());
    pByName->ReleaseReference();
    pByID->ReleaseReference();
    pRoot->ReleaseReference();
}

TEST_F(TemplateTest, CopyingReplacesTheTemplatesSetsClonesTheCopyableOnesAndCopiesTheFlags)
{
    eCTestEntity * pSource = new eCTestEntity("S");
    gCTestSet_PS * pMesh   = g_NewSet<gCTestSet_PS>("s.mesh");
    pMesh->m_iValue        = 11;
    gCTestNpc_PS * pNpc    = g_NewSet<gCTestNpc_PS>("s.npc");
    pNpc->m_bCopyable      = TSFalse;
    gCTestItem_PS * pItem  = g_NewSet<gCTestItem_PS>("s.item");
    for (eCEntityPropertySet * pSet : std::initializer_list<eCEntityPropertySet *>{pMesh, pNpc, pItem})
    {
        pSource->AddPropertySet(pSet);
        pSet->ReleaseReference();
    }
    // The source also carries 0x8, 0x10, 0x20 and 0x20000, the four bits that a copy does not take
    // over, so a plain assignment of the word would be noticed.
    TSU32 const u32Source = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80 | 0x200 | (5u << 10) | 0x4000 | 0x20000 |
                            0x40000 | 0x100000 | 0x400000;
    pSource->GetEntityFlags().m_u32Bits = u32Source;

    eCTestEntity *   pTarget = new eCTestEntity("T");
    gCTestItem_PS *  pOwn    = g_NewSet<gCTestItem_PS>("t.item"); // referenced by its template: replaced
    gCTestOwner_PS * pKept   = g_NewSet<gCTestOwner_PS>("t.owner");
    pKept->m_bReferenced     = TSFalse; // its own: kept
    pTarget->AddPropertySet(pOwn);
    pTarget->AddPropertySet(pKept);
    pOwn->ReleaseReference();
    pKept->ReleaseReference();
    // 0x100 and 0x800000 are set in the target alone and must be gone after the copy.
    pTarget->GetEntityFlags().m_u32Bits = 0x8 | 0x10 | 0x20 | 0x100 | 0x20000 | 0x800000;

    // Adding the sets may have logged lines too; from here on the log holds only what the copy
    // causes.
    g_SceneLog().clear();
    pTarget->CopyFrom(*pSource, TSFalse);
    // Each clone hears of the set it was copied from.
    std::vector<std::string> arrPostCopies;
    for (std::string const & strLine : g_SceneLog())
        if (strLine.find("OnPostCopy") != std::string::npos)
            arrPostCopies.push_back(strLine);
    EXPECT_EQ(arrPostCopies, (std::vector<std::string>{"set:OnPostCopy from s.mesh", "set:OnPostCopy from s.item"}));
    // The mesh and item were cloned, the NPC is not copyable, the owner kept.
    ASSERT_EQ(pTarget->GetPropertySetCount(), 3);
    EXPECT_EQ(pTarget->GetPropertySet(eEPropertySetType_Party), pKept);
    EXPECT_EQ(MeshValue(pTarget), 11);
    EXPECT_NE(pTarget->GetPropertySet(eEPropertySetType_Mesh), pMesh);
    EXPECT_NE(pTarget->GetPropertySet(eEPropertySetType_Item), pItem);
    EXPECT_EQ(pTarget->GetPropertySet(eEPropertySetType_NPC), nullptr);
    // Killed and cached in are cleared; in processing range and dynamic stay
    // the target's; everything else is the source's.
    EXPECT_EQ(pTarget->GetEntityFlags().m_u32Bits, (u32Source & ~(0x8u | 0x10u | 0x20u | 0x20000u)) | 0x10 | 0x20000);
    // The bits were written straight into the word with no call behind them, so they are taken out
    // again before the entity goes.
    pSource->GetEntityFlags().m_u32Bits = 0;
    pSource->ReleaseReference();
    pTarget->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    pTarget->ReleaseReference();
}

TEST_F(TemplateTest, PrivateDataCopiesSomeBitsAlwaysAndTheRestOnlyWithAll)
{
    // The using declarations make the copying method callable from the test and take over the
    // constructors of eCTestEntity.
    struct eCCopyingEntity : eCTestEntity
    {
        using eCTestEntity::CopyEntityPrivateData;
        using eCTestEntity::eCTestEntity;
    };
    // The two masks and the four bits 0x8, 0x10, 0x20 and 0x20000 make up the whole 0xFFFFFF that
    // the source has set, so no bit of the word goes unchecked.
    TSU32 const u32Always = 0x40 | 0x80 | 0x100 | 0x200 | 0x3C00 | 0x40000 | 0x80000 | 0x200000 | 0x400000 | 0x800000;
    TSU32 const u32All    = 0x1 | 0x2 | 0x4 | 0x4000 | 0x8000 | 0x10000 | 0x100000;
    TSU32 const u32Target = 0x1 | 0x8 | 0x10 | 0x20 | 0x4000 | 0x20000;
    struct Case
    {
        TSBool bAll;
        TSU32  u32Expected;
    };
    // Without all, the result is 0xEE7FD9: the target keeps its own 0x1, 0x8 and 0x4000 and does
    // not get 0x2. With all, it is 0xFFFFD7, and 0x8 is cleared as well. 0x20 is cleared in both
    // cases, while 0x10 and 0x20000 remain as the target had them.
    for (Case const & Test : {Case{TSFalse, u32Always | 0x1 | 0x8 | 0x10 | 0x4000 | 0x20000},
                              Case{TSTrue, u32Always | u32All | 0x10 | 0x20000}})
    {
        eCCopyingEntity * pSource           = new eCCopyingEntity("S");
        eCCopyingEntity * pTarget           = new eCCopyingEntity("T");
        pSource->GetEntityFlags().m_u32Bits = 0x00FFFFFF;
        pTarget->GetEntityFlags().m_u32Bits = u32Target;
        pTarget->CopyEntityPrivateData(*pSource, Test.bAll);
        EXPECT_EQ(pTarget->GetEntityFlags().m_u32Bits, Test.u32Expected) << Test.bAll;
        pTarget->GetEntityFlags().m_u32Bits = 0;
        pSource->GetEntityFlags().m_u32Bits = 0;
        pSource->ReleaseReference();
        pTarget->ReleaseReference();
    }
}

TEST_F(TemplateTest, RemappingPointsReferencesIntoTheCopiedGroup)
{
    eCTestEntity * pA       = new eCTestEntity("A");
    eCTestEntity * pB       = new eCTestEntity("B");
    eCTestEntity * pOutside = new eCTestEntity("O");
    gCTestSet_PS * pSetA    = g_NewSet<gCTestSet_PS>("a.mesh");
    // Both ends of this reference are in the copied group, so it has to follow to the copy. The
    // owner's reference below leads out of the group and its identifier leads into it, which
    // covers the other cases.
    pSetA->m_Target.SetEntity(pB);
    gCTestOwner_PS * pOwnerA = g_NewSet<gCTestOwner_PS>("a.owner");
    pOwnerA->m_OwnerID       = pB->GetID();
    pOwnerA->m_Target.SetEntity(pOutside);
    gCTestNpc_PS * pNpcA = g_NewSet<gCTestNpc_PS>("a.npc");
    pNpcA->m_Target.SetEntity(pB);
    for (eCEntityPropertySet * pSet : std::initializer_list<eCEntityPropertySet *>{pSetA, pOwnerA, pNpcA})
    {
        pA->AddPropertySet(pSet);
        pSet->ReleaseReference();
    }

    struct Case
    {
        TSBool bIdentifiers;
        TSBool bClearOutside;
    };
    // The originals serve both passes; the copies are made anew, because remapping changes them.
    for (Case const & Test : {Case{TSFalse, TSFalse}, Case{TSTrue, TSTrue}})
    {
        // The copies, as a group copy leaves them: references unchanged.
        eCTestEntity * pA2 = new eCTestEntity("A2");
        eCTestEntity * pB2 = new eCTestEntity("B2");
        pA2->CopyFrom(*pA, TSFalse);
        // The NPC's place holds another class of its type: not remapped.
        pA2->RemovePropertySet(bCString("gCTestNpc_PS"));
        // The twin shares the NPC's set type but not its class. Sets of the original and the copy
        // are matched by both, so its reference must stay on the original.
        gCTestTwin_PS * pTwin = g_NewSet<gCTestTwin_PS>("a2.twin");
        pTwin->m_Target.SetEntity(pB);
        pA2->AddPropertySet(pTwin);
        pTwin->ReleaseReference();

        // The identifier is no declared property: the copy gets it by hand.
        static_cast<gCTestOwner_PS *>(pA2->GetPropertySet(eEPropertySetType_Party))->m_OwnerID = pB->GetID();

        bTValMap<eCEntity *, eCEntity *> mapOldToNew;
        mapOldToNew.SetAt(pA, pA2);
        mapOldToNew.SetAt(pB, pB2);
        // With the pair skipped, pOutside counts as an entity outside the group, and the second
        // flag decides about references to it.
        mapOldToNew.SetAt(pOutside, nullptr); // a pair with a null side is skipped
        eCEntity::RemapEntityProxies(mapOldToNew, Test.bIdentifiers, Test.bClearOutside);

        auto * pMesh2  = static_cast<gCTestSet_PS *>(pA2->GetPropertySet(eEPropertySetType_Mesh));
        auto * pOwner2 = static_cast<gCTestOwner_PS *>(pA2->GetPropertySet(eEPropertySetType_Party));
        EXPECT_EQ(pMesh2->m_Target.GetEntity(), pB2);
        EXPECT_EQ(pTwin->m_Target.GetEntity(), pB);
        // An identifier is remapped only when asked to.
        EXPECT_EQ(pOwner2->m_OwnerID, Test.bIdentifiers ? pB2->GetID() : pB->GetID());
        // A reference out of the group stays, or is emptied on request.
        EXPECT_EQ(pOwner2->m_Target.GetEntity(), Test.bClearOutside ? nullptr : pOutside);
        // Emptying a reference also clears its identifier, so it cannot find the old entity again
        // later.
        EXPECT_EQ(pOwner2->m_Target.IsEntityIDValid(), !Test.bClearOutside);
        // The originals are untouched.
        EXPECT_EQ(pSetA->m_Target.GetEntity(), pB);
        pA2->ReleaseReference();
        pB2->ReleaseReference();
    }
    pA->ReleaseReference();
    pB->ReleaseReference();
    pOutside->ReleaseReference();
}
