// Anchors and arenas: the classes and their stored forms (the anchor's old
// record with its entity references read and dropped, a reference count the
// bytes cannot hold refused), the interact-point list that interactions keep
// through their anchor point (child entities, the parent at the
// interaction's arrival, removal of the anchor), the user count, the
// boundary in its mixed frame, the screen message, and the arena's status
// through a save game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_arena_ps.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // An interaction whose current user the test sets.
    class CAnchorInteraction : public gCInteraction_PS
    {
    public:
        using gCInteraction_PS::SetCurrentUser;
    };

    // An anchor that writes the class data the test gives.
    class CAnchorWriter : public gCAnchor_PS
    {
    public:
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_strClassData.data(), static_cast<TSU32>(m_strClassData.size()));
            return TSTrue;
        }
        std::string m_strClassData;
    };

    class CAnchorArena : public gCArena_PS
    {
    public:
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNotes.push_back(a_pcName);
            return gCArena_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
        std::vector<std::string> m_arrNotes;
    };

    std::string AnchorBody(bCObjectBase & a_Object)
    {
        bCMemoryStream Stream;
        a_Object.Write(Stream);
        return g_NavContents(Stream);
    }

    eCDynamicEntity * AnchorEntity(TSF32 a_fX = 0.0f)
    {
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetWorldMatrix(g_NavTranslation(a_fX, 0.0f, 0.0f));
        return pEntity;
    }

    void AnchorDrop(eCDynamicEntity * a_pEntity)
    {
        a_pEntity->Destroy();
        a_pEntity->ReleaseReference();
    }
} // namespace

TEST(Anchor, ANewAnchorRoundTripsAndAnOldRecordDropsItsReferences)
{
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCAnchor_PS");
    ASSERT_NE(pObject, nullptr);
    gCAnchor_PS * const pAnchor = static_cast<gCAnchor_PS *>(pObject);
    EXPECT_EQ(pAnchor->GetPropertySetType(), 65);
    EXPECT_EQ(pAnchor->GetVersion(), 2);
    EXPECT_EQ(pAnchor->GetAnchorType().GetValue(), gEAnchorType_Local);
    EXPECT_EQ(pAnchor->GetMaxUsers(), 0u);
    EXPECT_EQ(pAnchor->GetPatrolIndex(), 0u);
    EXPECT_EQ(pAnchor->GetInteractPoints().GetCount(), 0);
    EXPECT_EQ(pAnchor->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_None);
    EXPECT_FALSE(pAnchor->IsReferencedByTemplate());

    pAnchor->SetAnchorType(gEAnchorType_Patrol);
    pAnchor->SetMaxUsers(3);
    pAnchor->SetPatrolIndex(7);
    std::string const strBody = AnchorBody(*pAnchor);
    // The three properties, then the class data alone: u16 2.
    std::string const strTail = CNavBytes().U16(201).U32(2).Get();
    ASSERT_NE(strBody.find(strTail), std::string::npos);
    EXPECT_EQ(strBody.substr(strBody.size() - 2), CNavBytes().U16(2).Get());

    struct SCase
    {
        char const * pcName;
        std::string  strClassData;
        bool         bRead;
    };
    bCPropertyID const ID = g_NavRandomID();
    std::string        strID(20, '\0');
    {
        bCMemoryStream IDStream;
        IDStream << ID;
        strID = g_NavContents(IDStream);
    }
    // Three references: none, one with an identifier, none.
    std::string const strThree =
        CNavBytes().U16(1).U8(1).U32(3).U16(1).U8(0).U16(1).U8(1).Bytes(strID).U16(1).U8(0).Get();
    SCase const arrCases[] = {
        {"version 2", CNavBytes().U16(2).Get(), true},
        {"any other version", CNavBytes().U16(9).Get(), true},
        {"version 1 with three references", strThree, true},
        {"a count the bytes cannot hold", CNavBytes().U16(1).U8(1).U32(1000).U16(1).U8(0).Get(), false},
        {"a count above the cap", CNavBytes().U16(1).U8(1).U32(0xFFFFFFFFu).Get(), false},
        {"a reference cut short", CNavBytes().U16(1).U8(1).U32(2).U16(1).U8(1).Bytes(strID.substr(0, 6)).Get(), false},
    };
    for (SCase const & Case : arrCases)
    {
        CAnchorWriter Writer;
        Writer.SetAnchorType(gEAnchorType_Patrol);
        Writer.SetMaxUsers(3);
        Writer.SetPatrolIndex(7);
        Writer.m_strClassData = Case.strClassData;
        gCAnchor_PS    Copy;
        bCMemoryStream Stream;
        g_NavFill(Stream, AnchorBody(Writer));
        bool const bRead = Copy.Read(Stream) == bEDoNotOverwriteMethod_True && !Stream.IsFailed();
        EXPECT_EQ(bRead, Case.bRead) << Case.pcName;
        if (!Case.bRead)
            continue;
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Case.pcName << ": the whole record is consumed";
        EXPECT_EQ(Copy.GetAnchorType().GetValue(), gEAnchorType_Patrol) << Case.pcName;
        EXPECT_EQ(Copy.GetMaxUsers(), 3u) << Case.pcName;
        EXPECT_EQ(Copy.GetPatrolIndex(), 7u) << Case.pcName;
        EXPECT_EQ(Copy.GetInteractPoints().GetCount(), 0) << Case.pcName;
        EXPECT_EQ(AnchorBody(Copy), strBody) << Case.pcName;
    }
    pObject->ReleaseReference();
}

TEST(Anchor, InteractionsJoinThroughTheirParentAndLeaveWithTheAnchor)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);

    eCDynamicEntity * const pAnchorEntity = AnchorEntity();
    pAnchorEntity->SetName(bCString("Market_Anchor"));
    gCAnchor_PS * const pAnchor = new gCAnchor_PS;
    ASSERT_TRUE(pAnchorEntity->AddPropertySet(pAnchor));
    pAnchor->ReleaseReference();
    ASSERT_EQ(pAdmin->GetAnchorPSList().GetCount(), 1);
    EXPECT_EQ(pAdmin->GetAnchorPSList()[0], pAnchor);

    // A: attached first, then given its interaction (joins through its
    // parent). B and C: interaction first, then attached (joins through the
    // anchor's child event). D: an entity far away, for the boundary.
    std::vector<eCDynamicEntity *>    arrChildren;
    std::vector<CAnchorInteraction *> arrPoints;
    for (TSI32 i = 0; i < 4; ++i)
    {
        eCDynamicEntity * const    pChild       = AnchorEntity(i == 3 ? 1000.0f : 10.0f * i);
        CAnchorInteraction * const pInteraction = new CAnchorInteraction;
        if (i == 0)
        {
            ASSERT_TRUE(pAnchorEntity->AttachChild(pChild));
            ASSERT_TRUE(pChild->AddPropertySet(pInteraction));
        }
        else
        {
            ASSERT_TRUE(pChild->AddPropertySet(pInteraction));
            EXPECT_EQ(pInteraction->GetAnchorPoint(), nullptr);
            ASSERT_TRUE(pAnchorEntity->AttachChild(pChild));
        }
        pInteraction->ReleaseReference();
        EXPECT_EQ(pInteraction->GetAnchorPoint(), pAnchorEntity) << i;
        arrChildren.push_back(pChild);
        arrPoints.push_back(pInteraction);
    }
    ASSERT_EQ(pAnchor->GetInteractPoints().GetCount(), 4);
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(pAnchor->GetInteractPoints()[i], arrPoints[i]) << i;
    EXPECT_EQ(pAdmin->GetNavigationMap().GetInteractionPSList().GetCount(), 4);

    // The boundary: the cube of 300, grown by the world position of D.
    bCBox Box;
    pAnchor->GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMin(), bCVector(-300, -300, -300));
    EXPECT_EQ(Box.GetMax(), bCVector(1000, 300, 300));

    // Users A, nobody, B (and D free): the count leaves out the asker.
    eCDynamicEntity * const pUserA = AnchorEntity();
    eCDynamicEntity * const pUserB = AnchorEntity();
    eCDynamicEntity * const pUserC = AnchorEntity();
    arrPoints[0]->SetCurrentUser(pUserA);
    arrPoints[2]->SetCurrentUser(pUserB);
    EXPECT_EQ(pAnchor->GetUserCount(pUserA), 1u);
    EXPECT_EQ(pAnchor->GetUserCount(pUserC), 2u);
    EXPECT_EQ(pAnchor->GetUserCount(nullptr), 2u);

    // Admission at the free point D: the anchor's limit is "MaxUsers", or
    // its number of points when that is 0; the points others use count.
    {
        auto * pUse = static_cast<gCInteraction *>(gCInteraction::CreateObject());
        arrPoints[3]->AddInteraction(pUse);
        pUse->ReleaseReference();
        for (eCDynamicEntity * pUser : {pUserA, pUserC})
        {
            CAnchorInteraction * pOwn = new CAnchorInteraction; // a user carries a routine or an interaction
            ASSERT_TRUE(pUser->AddPropertySet(pOwn));
            pOwn->ReleaseReference();
        }
        struct
        {
            TSU32             u32MaxUsers;
            eCDynamicEntity * pUser;
            TSBool            bAdmitted;
        } const arrCases[] = {
            {0, pUserC, TSTrue},  // 2 others + 1 <= 4 points
            {3, pUserC, TSTrue},  // 2 + 1 <= 3
            {2, pUserC, TSFalse}, // 2 + 1 > 2
            {2, pUserA, TSTrue},  // A's own point is not counted: 1 + 1 <= 2
            {1, pUserA, TSFalse}, // 1 + 1 > 1
        };
        for (auto const & Case : arrCases)
        {
            pAnchor->SetMaxUsers(Case.u32MaxUsers);
            EXPECT_EQ(pUse->CanInteractWith(Case.pUser, 0), Case.bAdmitted)
                << "MaxUsers " << Case.u32MaxUsers << (Case.pUser == pUserA ? ", user A" : ", user C");
        }
        pAnchor->SetMaxUsers(0);
    }

    // Detaching the middle child keeps the others in order; a second
    // removal of it changes nothing.
    ASSERT_TRUE(pAnchorEntity->DetachChild(arrChildren[1]));
    EXPECT_EQ(arrPoints[1]->GetAnchorPoint(), nullptr);
    ASSERT_EQ(pAnchor->GetInteractPoints().GetCount(), 3);
    EXPECT_EQ(pAnchor->GetInteractPoints()[0], arrPoints[0]);
    EXPECT_EQ(pAnchor->GetInteractPoints()[1], arrPoints[2]);
    EXPECT_EQ(pAnchor->GetInteractPoints()[2], arrPoints[3]);
    arrPoints[1]->SetAnchorPoint(nullptr);
    EXPECT_EQ(pAnchor->GetInteractPoints().GetCount(), 3);
    // Joining twice leaves one entry.
    arrPoints[0]->SetAnchorPoint(pAnchorEntity);
    EXPECT_EQ(pAnchor->GetInteractPoints().GetCount(), 3);
    // An entity without an anchor gives no anchor point.
    arrPoints[1]->SetAnchorPoint(pUserC);
    EXPECT_EQ(arrPoints[1]->GetAnchorPoint(), nullptr);

    gCGUIEntityRenderer * const pRenderer = gCGUIEntityRenderer::GetInstance();
    pRenderer->BeginFrame();
    pAnchor->OnRenderDebug();
    ASSERT_EQ(pRenderer->GetQueuedMessages().size(), 1u);
    EXPECT_TRUE(pRenderer->GetQueuedMessages()[0].m_strText == bCUnicodeString("Market_Anchor"));
    EXPECT_EQ(pRenderer->GetQueuedMessages()[0].m_u32Color, 0xFFFFFF00u);
    EXPECT_EQ(pRenderer->GetQueuedMessages()[0].m_vecOffset, bCVector(0, 10, 0));
    pRenderer->BeginFrame();
    Game.App().SetMode(gCTestGameApp::EMode::Edit);
    EXPECT_TRUE(pAnchor->IsVisual());
    Game.App().SetMode(gCTestGameApp::EMode::EditorPlaying);
    EXPECT_FALSE(pAnchor->IsVisual());

    // Removing the anchor deregisters it and releases every interact point.
    pAnchor->AddReference();
    ASSERT_TRUE(pAnchorEntity->RemovePropertySet(pAnchor));
    EXPECT_EQ(pAdmin->GetAnchorPSList().GetCount(), 0);
    EXPECT_EQ(pAnchor->GetInteractPoints().GetCount(), 0);
    for (CAnchorInteraction * pPoint : arrPoints)
        EXPECT_EQ(pPoint->GetAnchorPoint(), nullptr);
    pAnchor->ReleaseReference();

    for (eCDynamicEntity * pEntity : {pUserA, pUserB, pUserC})
        AnchorDrop(pEntity);
    for (eCDynamicEntity * pChild : arrChildren)
    {
        if (eCNode * pParent = pChild->GetParent())
            pParent->DetachChild(pChild);
        AnchorDrop(pChild);
    }
    AnchorDrop(pAnchorEntity);
    EXPECT_EQ(pAdmin->GetNavigationMap().GetInteractionPSList().GetCount(), 0);
}

TEST(Anchor, ArenaStatusSurvivesASaveGameAndItsSetterAlwaysNotifies)
{
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCArena_PS");
    ASSERT_NE(pObject, nullptr);
    gCArena_PS * const pNew = static_cast<gCArena_PS *>(pObject);
    EXPECT_EQ(pNew->GetPropertySetType(), 50);
    EXPECT_EQ(pNew->GetStatus().GetValue(), gEArenaStatus_None);
    EXPECT_FALSE(pNew->IsEntityListener());
    EXPECT_EQ(pNew->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Object);
    bCBox Box;
    pNew->GetBoundary(Box, TSTrue);
    EXPECT_EQ(Box.GetMin(), bCVector(0, 0, 0));
    EXPECT_EQ(Box.GetMax(), bCVector(0, 0, 0));
    std::string const strBody = AnchorBody(*pNew);
    EXPECT_EQ(strBody.substr(strBody.size() - 8), CNavBytes().U16(201).U32(0).U16(1).Get());
    pObject->ReleaseReference();

    CAnchorArena Arena;
    Arena.SetStatus(gEArenaStatus_None);
    EXPECT_EQ(Arena.m_arrNotes, std::vector<std::string>{"Status"});

    eCDynamicEntity * const pEntity = AnchorEntity();
    gCArena_PS * const      pArena  = new gCArena_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pArena));
    pArena->ReleaseReference();
    pArena->SetStatus(gEArenaStatus_Running);
    bCMemoryStream Save;
    ASSERT_EQ(pEntity->WriteSaveGame(Save), bEResult_Ok);
    std::string const strSave = g_NavContents(Save);
    pArena->SetStatus(gEArenaStatus_None);
    bCMemoryStream Load;
    g_NavFill(Load, strSave);
    ASSERT_EQ(pEntity->ReadSaveGame(Load), bEResult_Ok);
    // The stored object takes the place of the set.
    gCArena_PS const * const pRead = static_cast<gCArena_PS *>(pEntity->GetPropertySet(eEPropertySetType_Arena));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetStatus().GetValue(), gEArenaStatus_Running);
    AnchorDrop(pEntity);
}
