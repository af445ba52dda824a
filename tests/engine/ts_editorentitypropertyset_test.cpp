/*
 * Exercises two property sets on entities made by the DynamicTest fixture. The first builds a mesh
 * or billboard plus an illumination component on its entity, supplies a fallback box and forwards
 * a material switch; the second passes entity events to a callback. Sets come from CreateObject
 * with a reference the test must release, while the entity keeps its own. Setup needs an attached
 * entity, so attachment comes before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/environment/ts_billboard_ps.h"
#include "engine/components/scene/propertysets/ts_editorentitypropertyset.h"
#include "engine/components/scene/propertysets/ts_genericentitylistener_ps.h"
#include "ts_geometrytesting.h"

namespace
{
    using EditorSetTest = DynamicTest;

    // The creator's reference is released once the entity has taken its own, so the returned
    // pointer is borrowed and must not be used after the entity lets go of the set. The check is
    // an EXPECT because gtest's fatal assertions need a function returning void.
    eCEditorEntityPropertySet * AttachEditorSet(eCEntity & a_Entity)
    {
        eCEditorEntityPropertySet * const pSet =
            static_cast<eCEditorEntityPropertySet *>(eCEditorEntityPropertySet::CreateObject());
        EXPECT_TRUE(a_Entity.AddPropertySet(pSet));
        pSet->ReleaseReference();
        return pSet;
    }

    // The cast is unchecked, so T must be the class that belongs to a_enuType. A null result stays
    // null through static_cast, which lets callers test for a component that is absent.
    template <typename T> T * SetOf(eCEntity & a_Entity, eEPropertySetType a_enuType)
    {
        return static_cast<T *>(a_Entity.GetPropertySet(a_enuType));
    }

    // A cube around the origin with an edge of 200, giving a volume of 8,000,000; the boundary
    // test uses that volume in its moved-cube case.
    bCBox const g_DefaultBox(bCVector(-100.0f), bCVector(100.0f));

    // What the listener's callback was called with.
    struct SHeard
    {
        eCEntity *                     m_pEntity;
        eSEntityListenerEvent::eEEvent m_enuKind;
        // For a PropertySetAdded event this is the set that was attached.
        void *                         m_pParameter;
    };

    // a_pUser must be the address of the vector given to SetUserData, and that vector has to
    // outlive any event the listener can still raise.
    void Hear(eCEntity * a_pEntity, eSEntityListenerEvent::eEEvent a_enuKind, void * a_pParameter, void * a_pUser)
    {
        static_cast<std::vector<SHeard> *>(a_pUser)->push_back(SHeard{a_pEntity, a_enuKind, a_pParameter});
    }
} // namespace

TEST_F(EditorSetTest, TheEditorSetIsNeitherStreamedNorCopiedNorListed)
{
    // No entity is involved here, which is why the Setup call below is expected to return false.
    eCEditorEntityPropertySet * pSet =
        static_cast<eCEditorEntityPropertySet *>(eCEditorEntityPropertySet::CreateObject());
    EXPECT_EQ(static_cast<TSI32>(pSet->GetPropertySetType()), 25);
    EXPECT_EQ(pSet->GetVersion(), 1);
    EXPECT_FALSE(pSet->IsPersistable());
    EXPECT_FALSE(pSet->IsCopyable());
    EXPECT_FALSE(pSet->IsEditorRelevant());
    EXPECT_FALSE(pSet->Setup(bCString("a.xmsh"), bCString())) << "not attached";

    // Its own data: u16 1, then the base's u16 2 and the rendering flag.
    bCMemoryStream Stream;
    EXPECT_TRUE(pSet->OnWrite(Stream));
    EXPECT_EQ(g_StreamBytes(Stream), ByteBuilder().U16(1).U16(2).Bool(true).Get());
    // Writing leaves the position at the end, so the stream is rewound first. A remainder of 0
    // after OnRead then shows that reading consumed exactly what OnWrite produced.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pSet->OnRead(Stream));
    EXPECT_EQ(Stream.GetRemainingSize(), 0);

    // A property-system copy keeps the mesh name.
    pSet->SetMeshFileName(bCString("tree.xmsh"));
    // The qualified call picks the base class's Clone without virtual dispatch. It yields a copy
    // even though IsCopyable is false, and that copy carries its own reference to release.
    eCEditorEntityPropertySet * pCopy = static_cast<eCEditorEntityPropertySet *>(pSet->bCObjectBase::Clone());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetMeshFileName(), "tree.xmsh");
    pCopy->ReleaseReference();
    pSet->ReleaseReference();
}

TEST_F(EditorSetTest, SetupBuildsBillboardOrMeshAndAnIlluminationWithoutShadows)
{
    // The rows cover the four combinations of empty and given names. The two flags are never both
    // true, because Setup attaches at most one visual component.
    struct SCase
    {
        char const * m_pcMesh;
        char const * m_pcImage;
        TSBool       m_bMesh;
        TSBool       m_bBillboard;
    } const arrCases[] = {
        {"", "", TSFalse, TSFalse},
        {"rock.xmsh", "", TSTrue, TSFalse},
        {"rock.xmsh", "marker.tga", TSFalse, TSTrue}, // the image wins; the name is kept
        {"", "marker.tga", TSFalse, TSTrue},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcMesh) + "|" + Case.m_pcImage);
        // A fresh entity per row keeps components of an earlier row from affecting the lookups and
        // the count.
        eCDynamicEntity *           pEntity = NewEntity();
        eCEditorEntityPropertySet * pSet    = AttachEditorSet(*pEntity);
        EXPECT_TRUE(pSet->Setup(bCString(Case.m_pcMesh), bCString(Case.m_pcImage)));
        // Holds in the row with both names too: "rock.xmsh" is stored although no mesh component
        // is created for it.
        EXPECT_EQ(pSet->GetMeshFileName(), Case.m_pcMesh);

        eCMesh_PS * pMesh = SetOf<eCMesh_PS>(*pEntity, eEPropertySetType_Mesh);
        EXPECT_EQ(pMesh != nullptr, Case.m_bMesh);
        if (pMesh)
        {
            EXPECT_EQ(pMesh->GetMeshFileName(), Case.m_pcMesh);
        }
        eCBillboard_PS * pBillboard = SetOf<eCBillboard_PS>(*pEntity, eEPropertySetType_Billboard);
        EXPECT_EQ(pBillboard != nullptr, Case.m_bBillboard);
        if (pBillboard)
        {
            EXPECT_EQ(pBillboard->GetImageOrMaterial(), Case.m_pcImage);
            EXPECT_EQ(pBillboard->GetSize().GetX(), 15.0f);
            EXPECT_EQ(pBillboard->GetSize().GetY(), 15.0f);
        }
        eCIlluminated_PS * pLight = SetOf<eCIlluminated_PS>(*pEntity, eEPropertySetType_Illuminated);
        ASSERT_NE(pLight, nullptr);
        EXPECT_EQ(pLight->GetShadowCasterType(), eEShadowCasterType_None);
        EXPECT_FALSE(pLight->GetCastDirLightShadows());
        EXPECT_FALSE(pLight->GetCastPntLightShadows());
        EXPECT_EQ(pLight->GetStaticIlluminated(), eEStaticIlluminated_Dynamic);
        // The entity holds the only reference of each component it got.
        EXPECT_EQ(pLight->GetReferenceCount(), 1u);
        // The editor set and the illumination make 2, and a mesh or billboard adds one. Row one
        // gives 2; the row with both names gives 3, not 4.
        EXPECT_EQ(pEntity->GetPropertySetCount(), 2 + (Case.m_bMesh || Case.m_bBillboard ? 1 : 0));
        // The entity was updated: without other extent it has the default box.
        EXPECT_EQ(pEntity->GetLocalNodeBoundary().GetMin(), g_DefaultBox.GetMin());
        EXPECT_EQ(pEntity->GetLocalNodeBoundary().GetMax(), g_DefaultBox.GetMax());
        pEntity->ReleaseReference();
    }
}

TEST_F(EditorSetTest, AComponentOfATypeTheEntityHasIsNotAttachedAgain)
{
    // The entity gets its own illumination before Setup runs. Comparing pointers afterwards proves
    // that the same object is still there, and the count of 2 is that object plus the editor set.
    // Setup still reports success when it skips a component.
    eCDynamicEntity *  pEntity = NewEntity();
    eCIlluminated_PS * pOwn    = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
    pEntity->AddPropertySet(pOwn);
    pOwn->ReleaseReference();
    eCEditorEntityPropertySet * pSet = AttachEditorSet(*pEntity);
    EXPECT_TRUE(pSet->Setup(bCString(), bCString()));
    EXPECT_EQ(pEntity->GetPropertySet(eEPropertySetType_Illuminated), pOwn);
    EXPECT_EQ(pEntity->GetPropertySetCount(), 2);
    pEntity->ReleaseReference();
}

TEST_F(EditorSetTest, TheDefaultBoxStandsOnlyForAnEntityWithoutOtherExtent)
{
    eCDynamicEntity *           pEntity = NewEntity();
    eCEditorEntityPropertySet * pSet    = AttachEditorSet(*pEntity);
    // Differs from the default box in both corners, so a box left untouched by GetBoundary can be
    // told from one that was overwritten.
    bCBox const                 Caller  = g_Box(1, 2, 3, 4, 5, 6);
    struct SCase
    {
        char const * m_pcName;
        bCBox        m_Tree;
        TSBool       m_bDefault;
    } const arrCases[] = {
        {"invalid", bCBox(), TSTrue},
        {"flat", g_Box(0, 0, 0, 10, 0, 10), TSTrue},
        {"the default cube", g_DefaultBox, TSTrue},
        {"the default cube moved", g_Box(0, 0, 0, 200, 200, 200), TSTrue}, // the same volume
        {"another extent", g_Box(0, 0, 0, 10, 10, 10), TSFalse},
    };
    // The choice depends on the extent's volume, not its position: the flat box has 10 * 0 * 10 =
    // 0, the moved cube 200 * 200 * 200 = 8,000,000 like the default, and both give the default
    // box. The last has 1,000, so the caller's box stays as it was.
    for (SCase const & Case : arrCases)
    {
        bCBox Tree = Case.m_Tree;
        // The invalid state is set explicitly instead of relying on what the default constructor
        // leaves.
        if (std::string(Case.m_pcName) == "invalid")
            Tree.Invalidate();
        pEntity->SetWorldTreeBoundary(Tree);
        bCBox Box = Caller;
        pSet->GetBoundary(Box, TSFalse);
        bCBox const & Expected = Case.m_bDefault ? g_DefaultBox : Caller;
        EXPECT_EQ(Box.GetMin(), Expected.GetMin()) << Case.m_pcName;
        EXPECT_EQ(Box.GetMax(), Expected.GetMax()) << Case.m_pcName;
    }
    pEntity->ReleaseReference();
}

TEST_F(EditorSetTest, TheMaterialSwitchGoesToTheMeshWhenThereIsOne)
{
    eCDynamicEntity *           pEntity = NewEntity();
    eCEditorEntityPropertySet * pSet    = AttachEditorSet(*pEntity);
    // With no mesh attached the call must be harmless and must not create one, so the count stays
    // at the editor set alone.
    pSet->SetMaterialSwitch(4);
    EXPECT_EQ(pEntity->GetPropertySetCount(), 1);
    pSet->Setup(bCString("rock.xmsh"), bCString());
    // Sent again now that Setup has attached a mesh; the test does not expect the earlier value to
    // have been remembered.
    pSet->SetMaterialSwitch(4);
    EXPECT_EQ(SetOf<eCMesh_PS>(*pEntity, eEPropertySetType_Mesh)->GetMaterialSwitch(), 4);
    pEntity->ReleaseReference();
}

TEST_F(EditorSetTest, TheListenerHearsEveryEventFromItsOwnAttachmentOnAndACopyHearsNothing)
{
    // Declared before the entity and still alive when the entity is released at the end, so the
    // pointer held as user data stays valid for late events.
    std::vector<SHeard>          arrHeard;
    eCDynamicEntity *            pEntity = NewEntity();
    eCGenericEntityListener_PS * pListener =
        static_cast<eCGenericEntityListener_PS *>(eCGenericEntityListener_PS::CreateObject());
    EXPECT_EQ(static_cast<TSI32>(pListener->GetPropertySetType()), 93);
    EXPECT_TRUE(pListener->IsEntityListener());
    EXPECT_FALSE(pListener->IsPersistable());
    EXPECT_FALSE(pListener->IsCopyable());
    // Without a callback an event is still answered.
    EXPECT_TRUE(pListener->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_NameChanged, 0)));

    // Callback and user data are set before attaching, because attaching the listener already
    // raises the first event, PropertySetAdded, with the listener itself as parameter.
    pListener->SetCallback(&Hear);
    pListener->SetUserData(&arrHeard);
    pEntity->AddPropertySet(pListener);
    // Fatal, since the lines below index the vector.
    ASSERT_EQ(arrHeard.size(), 1u);
    EXPECT_EQ(arrHeard[0].m_pEntity, pEntity);
    EXPECT_EQ(arrHeard[0].m_enuKind, eSEntityListenerEvent::eEEvent_PropertySetAdded);
    EXPECT_EQ(arrHeard[0].m_pParameter, pListener);

    pEntity->SetName(bCString("Watched"));
    ASSERT_EQ(arrHeard.size(), 2u);
    EXPECT_EQ(arrHeard[1].m_enuKind, eSEntityListenerEvent::eEEvent_NameChanged);

    // The copy is made while the original still has its callback and user data, so the two null
    // results show that Clone leaves both out.
    eCGenericEntityListener_PS * pCopy = static_cast<eCGenericEntityListener_PS *>(pListener->bCObjectBase::Clone());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetCallback(), nullptr);
    EXPECT_EQ(pCopy->GetUserData(), nullptr);
    pCopy->ReleaseReference();

    // Kept until here because the test goes on using pListener after attaching it; the entity's
    // own reference goes with the entity.
    pListener->ReleaseReference();
    pEntity->ReleaseReference();
}
