// Labels, free points and the AI helper admin: the classes and their stored
// forms (one u16 of class data, written once), the boundary, the free
// point's registration with the navigation admin through its entity's
// events, its visibility in the three modes, its screen message, the map
// tester's verdict for it (the nameless 15 in an interactive object's
// circle), and the admin's label-rendering switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_aihelperadmin.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_aihelper_label_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // Stands in for the real free point so that a test can see its property notifications. Both
    // overrides write down their call and then hand it to the base class, so the point behaves as
    // it would without the recording.
    class CAIHelperFreePoint : public gCAIHelper_FreePoint_PS
    {
    public:
        // The note is taken before the base class runs, so the list keeps the order in which the
        // calls arrive. The base's answer goes back unchanged.
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNotes.push_back(std::string("enter ") + a_pcName);
            return gCAIHelper_FreePoint_PS::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNotes.push_back(std::string("exit ") + a_pcName);
            return gCAIHelper_FreePoint_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
        // Grows for the life of the object and is not cleared between steps, so a test that
        // expects "no further notification" compares against the earlier size.
        std::vector<std::string> m_arrNotes;
    };

    // Writes the object into a fresh stream and returns the bytes as a string. Callers compare
    // from the end, where the class data stands, and so need not know how long the part before it
    // is.
    std::string AIHelperBody(bCObjectBase & a_Object)
    {
        bCMemoryStream Stream;
        a_Object.Write(Stream);
        return g_NavContents(Stream);
    }
} // namespace

TEST(AIHelper, LabelAndFreePointAreMarksWithOneU16OfClassData)
{
    for (char const * pcClass : {"gCAIHelper_Label_PS", "gCAIHelper_FreePoint_PS"})
    {
        // The object comes with a reference that this test owns and gives back at the end of each
        // round.
        bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject(pcClass);
        ASSERT_NE(pObject, nullptr) << pcClass;
        // One cast serves both names: it relies on the free point deriving from the label, so the
        // calls below reach the free point's own overrides through the label's type.
        gCAIHelper_Label_PS * const pLabel = static_cast<gCAIHelper_Label_PS *>(pObject);
        // Selects the expectations in which the two classes differ: the set type, whether the set
        // listens to entity events, and the property value in front of the class data.
        bool const                  bFree  = std::string(pcClass) == "gCAIHelper_FreePoint_PS";
        EXPECT_EQ(pLabel->GetPropertySetType(), bFree ? 27 : 26);
        EXPECT_EQ(pLabel->GetVersion(), 1);
        EXPECT_TRUE(pLabel->IsReferencedByTemplate());
        EXPECT_FALSE(pLabel->IsInZone());
        EXPECT_EQ(bool(pLabel->IsEntityListener()), bFree);
        EXPECT_EQ(pLabel->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_None);
        // Neither object belongs to an entity here, so the local and the world request must both
        // give the plain cube. The box is new in each round, so a call that wrote nothing could
        // not pass on the result of the one before.
        for (TSBool bWorld : {TSFalse, TSTrue})
        {
            bCBox Box;
            pLabel->GetBoundary(Box, bWorld);
            EXPECT_EQ(Box.GetMin(), bCVector(-50, -50, -50));
            EXPECT_EQ(Box.GetMax(), bCVector(50, 50, 50));
        }
        // The label has no properties: its body ends in the one u16 1; the
        // free point's "NavTestResult" (u16 201, i32 0) comes before it.
        std::string const strBody = AIHelperBody(*pLabel);
        // Keeps the substr calls below in range: with a shorter body, size() - 8 would wrap round
        // to a huge offset and substr would throw. Eight bytes are the longest tail compared: 2
        // for the type version, 4 for the value and 2 for the class data.
        ASSERT_GE(strBody.size(), 8u);
        EXPECT_EQ(strBody.substr(strBody.size() - 2), CNavBytes().U16(1).Get()) << pcClass;
        if (bFree)
        {
            EXPECT_EQ(strBody.substr(strBody.size() - 8), CNavBytes().U16(201).U32(0).U16(1).Get());
        }
        pObject->ReleaseReference();
    }
}

TEST(AIHelper, FreePointTestResultRoundTripsAndItsSetterAlwaysNotifies)
{
    CAIHelperFreePoint Point;
    EXPECT_EQ(Point.GetNavTestResult().GetValue(), gENavTestResult_Succeeded);
    // Sets the value the point already holds. The two notes expected next show that the setter
    // does not skip the notifications when nothing changes.
    Point.SetNavTestResult(gENavTestResult_Succeeded);
    EXPECT_EQ(Point.m_arrNotes, (std::vector<std::string>{"enter NavTestResult", "exit NavTestResult"}));
    // Writes straight into the property instead of going through the setter, so the list must stay
    // at the two notes from before.
    Point.AccessNavTestResult() = static_cast<gENavTestResult>(15);
    EXPECT_EQ(Point.m_arrNotes.size(), 2u);

    // 15 has no name: its text is the enumeration's type name, and the value
    // survives the stored form, whatever class-data version follows it.
    bCPropertyTypeBase const * pProperty =
        gCAIHelper_FreePoint_PS::GetThisType().FindPropertyTemplate(bCString("NavTestResult"));
    ASSERT_NE(pProperty, nullptr);
    EXPECT_EQ(pProperty->GetEnumCount(), 16);
    std::string strBody = AIHelperBody(Point);
    // The last two bytes are the class-data version. They are replaced by another two, so the
    // length and the property in front stay as written, and the read must succeed without regard
    // to that number.
    strBody.replace(strBody.size() - 2, 2, CNavBytes().U16(0xBEEF).Get());
    gCAIHelper_FreePoint_PS Copy;
    bCMemoryStream          Stream;
    g_NavFill(Stream, strBody);
    // Copy is a new point, whose result starts as gENavTestResult_Succeeded, so the 15 found
    // afterwards can only have come from the stream.
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(static_cast<TSI32>(Copy.GetNavTestResult().GetValue()), 15);
}

TEST(AIHelper, FreePointRegistersThroughItsGeometryEntityAndShowsItsNameInTheEditor)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // Bound once as a reference and read again after each step: the counts below rely on it
    // following the admin's live list.
    auto const & arrPoints = pAdmin->GetNavigationMap().GetFreePointPSList();

    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    pEntity->SetName(bCString("Bench_Point"));
    // This label is never added to an entity. It serves only as the subject of an event that
    // concerns some other set.
    gCAIHelper_Label_PS * const     pOther = new gCAIHelper_Label_PS;
    gCAIHelper_FreePoint_PS * const pPoint = new gCAIHelper_FreePoint_PS;
    // Adding the set is what registers the point; the test makes no call to the admin itself. The
    // test keeps its own reference until after the removal, so pPoint stays valid when the entity
    // has let go of it.
    ASSERT_TRUE(pEntity->AddPropertySet(pPoint));
    ASSERT_EQ(arrPoints.GetCount(), 1);
    EXPECT_EQ(arrPoints[0], pPoint);
    // Another component's arrival answers false and adds nothing; a repeated
    // event for the point adds no second entry.
    EXPECT_FALSE(
        pPoint->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded, pOther)));
    EXPECT_TRUE(
        pPoint->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded, pPoint)));
    EXPECT_EQ(arrPoints.GetCount(), 1);

    struct SMode
    {
        gCTestGameApp::EMode enuMode;
        bool                 bVisual;
    };
    // Only plain editing shows the point. Playing inside the editor counts as the game here, which
    // is why it has a row of its own.
    for (SMode const & Mode : {SMode{gCTestGameApp::EMode::Game, false}, SMode{gCTestGameApp::EMode::Edit, true},
                               SMode{gCTestGameApp::EMode::EditorPlaying, false}})
    {
        Game.App().SetMode(Mode.enuMode);
        EXPECT_EQ(bool(pPoint->IsVisual()), Mode.bVisual);
    }

    gCGUIEntityRenderer * const pRenderer = gCGUIEntityRenderer::GetInstance();
    // Starts a new frame so that the count of one below stands for this call's message alone.
    pRenderer->BeginFrame();
    // The loop above ended in EditorPlaying, where IsVisual answers false, and yet a message is
    // expected: OnRenderDebug does not check the visibility itself.
    pPoint->OnRenderDebug();
    ASSERT_EQ(pRenderer->GetQueuedMessages().size(), 1u);
    gCGUIEntityRenderer::gSScreenMessage const & Message = pRenderer->GetQueuedMessages()[0];
    EXPECT_EQ(Message.m_pEntity, pEntity);
    EXPECT_EQ(Message.m_vecPoint, bCVector(0, 0, 0));
    EXPECT_EQ(Message.m_vecOffset, bCVector(0, 10, 0));
    EXPECT_TRUE(Message.m_strText == bCUnicodeString("Bench_Point"));
    EXPECT_FALSE(Message.m_bFlag);
    EXPECT_EQ(Message.m_u32Color, 0xFFFF6060u);
    EXPECT_EQ(Message.m_fAlpha, 1.0f);
    // With entity names off nothing is queued.
    pRenderer->SetRenderEntityNames(TSFalse);
    pPoint->OnRenderDebug();
    // No new frame was begun since the first message, so that one is still queued; a count of 1
    // means the second call added nothing.
    EXPECT_EQ(pRenderer->GetQueuedMessages().size(), 1u);
    // The renderer is a shared instance, so the switch is put back. The new frame is begun while
    // pEntity still exists, because the queued message refers to it.
    pRenderer->SetRenderEntityNames(TSTrue);
    pRenderer->BeginFrame();

    ASSERT_TRUE(pEntity->RemovePropertySet(pPoint));
    EXPECT_EQ(arrPoints.GetCount(), 0);
    pPoint->ReleaseReference();
    pOther->ReleaseReference();
    pEntity->Destroy();
    pEntity->ReleaseReference();

    // Without a geometry entity both events answer true and nothing is listed.
    gCAIHelper_FreePoint_PS Loose;
    // The events are delivered by hand, since a point on the stack without an entity receives
    // none.
    for (auto enuKind :
         {eSEntityListenerEvent::eEEvent_PropertySetAdded, eSEntityListenerEvent::eEEvent_PropertySetRemoved})
        EXPECT_TRUE(Loose.OnListenEntityEvent(eSEntityListenerEvent(enuKind, &Loose)));
    EXPECT_EQ(arrPoints.GetCount(), 0);
}

TEST(AIHelper, TheAdminIsALevel30ComponentWhoseSwitchFollowsTheEditor)
{
    EXPECT_EQ(eCAIHelperAdmin::GetInstance(), nullptr) << "absent before the application";
    {
        // The inner block ends the sandbox before Fresh is built further down, so the game's own
        // admin and the separate one do not exist side by side.
        CGameSandbox Game;
        ASSERT_EQ(Game.Start(""), bEResult_Ok);
        eCAIHelperAdmin * const pAdmin = eCAIHelperAdmin::GetInstance();
        ASSERT_NE(pAdmin, nullptr) << "the game's start-up makes it";
        EXPECT_FALSE(pAdmin->IsLabelRenderingEnabled()) << "the game is no editor";
        EXPECT_EQ(pAdmin->GetVersion(), 1);
        EXPECT_EQ(AIHelperBody(*pAdmin).substr(AIHelperBody(*pAdmin).size() - 2), CNavBytes().U16(1).Get());
        Game.App().SetMode(gCTestGameApp::EMode::Edit);
        // Initialize is what takes the switch from the application's mode, so it is called again
        // after each change of mode. Destroy in between puts the switch back to false, and the
        // second Initialize, now in game mode, has to leave it there.
        EXPECT_EQ(pAdmin->Initialize(), bEResult_Ok);
        EXPECT_TRUE(pAdmin->IsLabelRenderingEnabled());
        pAdmin->Destroy();
        EXPECT_FALSE(pAdmin->IsLabelRenderingEnabled());
        Game.App().SetMode(gCTestGameApp::EMode::Game);
        EXPECT_EQ(pAdmin->Initialize(), bEResult_Ok);
        EXPECT_FALSE(pAdmin->IsLabelRenderingEnabled());
    }
    eCAIHelperAdmin Fresh;
    EXPECT_FALSE(Fresh.IsLabelRenderingEnabled()) << "false at construction";
}

TEST(AIHelper, TheTesterJudgesAFreePointByTheZoneHoleOrCircleAtItsPlace)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    Game.App().SetMode(gCTestGameApp::EMode::Edit);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // Holds the creation reference of each entity the helper below makes; the loop at the end of
    // the test gives them back.
    std::vector<eCDynamicEntity *> arrEntities;
    // Makes an entity at (x, 0, z) and records it for the clean-up. The entity has no parent, so
    // its local matrix is also its place in the world.
    auto                           Entity = [&](TSF32 a_fX, TSF32 a_fZ)
    {
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        bCMatrix matWorld;
        matWorld.SetIdentity();
        matWorld.AccessTranslation() = bCVector(a_fX, 0.0f, a_fZ);
        pEntity->SetLocalMatrix(matWorld);
        arrEntities.push_back(pEntity);
        return pEntity;
    };
    // A zone of 1,000 by 1,000 with a hole round (200, 200) and two circles
    // of 50: one of an interactive object at (600, 600), one of a plain
    // obstacle at (600, 200).
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    for (bCVector const & vecStake :
         {bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(1000, 0, 1000), bCVector(0, 0, 1000)})
        pZone->AccessPoint().Add(vecStake);
    ASSERT_TRUE(Entity(0, 0)->AddPropertySet(pZone));
    pZone->ReleaseReference();
    // The stakes were put in through AccessPoint, so the change is announced by hand, once the
    // list is complete and the zone has its entity.
    pZone->OnStakesChanged();
    gCNegZone_PS * const pHole = new gCNegZone_PS;
    // The stakes are relative to the hole's entity: placed at (200, 200), they span 150 to 250 on
    // both axes, which takes in the test point (210, 190).
    for (bCVector const & vecStake :
         {bCVector(-50, 0, -50), bCVector(50, 0, -50), bCVector(50, 0, 50), bCVector(-50, 0, 50)})
        pHole->AccessPoint().Add(vecStake);
    ASSERT_TRUE(Entity(200, 200)->AddPropertySet(pHole));
    pHole->ReleaseReference();
    pHole->OnStakesChanged();
    // Registration with the zone takes the hole's object, not the property set, so the object has
    // to be made first.
    pHole->CreatePSObject();
    ASSERT_NE(pHole->GetPSObject(), nullptr);
    EXPECT_EQ(pZone->RegisterNegZonePSObject(pHole->GetPSObject()), bEResult_Ok);
    for (bool bInteractive : {true, false})
    {
        eCDynamicEntity * const      pOwner  = Entity(600, bInteractive ? 600.0f : 200.0f);
        gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
        pCircle->Create();
        // Offsets and radii are separate lists that belong together by index: one entry in each
        // makes one circle, centred on its owner.
        pCircle->AccessOffset().Add(bCVector(0, 0, 0));
        pCircle->AccessRadius().Add(50.0f);
        ASSERT_TRUE(pOwner->AddPropertySet(pCircle));
        pCircle->ReleaseReference();
        if (bInteractive)
        {
            // Apart from the place, this set is the only difference between the two owners, so it
            // is what turns the verdict from 14 into 15.
            gCInteraction_PS * const pInteraction = new gCInteraction_PS;
            ASSERT_TRUE(pOwner->AddPropertySet(pInteraction));
            pInteraction->ReleaseReference();
        }
        pCircle->CreatePSObject();
        ASSERT_NE(pCircle->GetPSObject(), nullptr);
        EXPECT_EQ(pZone->RegisterCollisionCirclePSObject(pCircle->GetPSObject()), bEResult_Ok);
    }

    struct SCase
    {
        char const * pcWhere;
        TSF32        fX, fZ;
        TSI32        iVerdict;
    };
    // Both circle points lie 10 off the centre on each axis, about 14 away and well within the
    // radius of 50. The open point (400, 800) is inside the zone and about 283 from the nearer
    // circle's centre.
    SCase const             arrCases[] = {{"open ground", 400, 800, 0},
                                          {"outside every zone", 2000, 2000, 12},
                                          {"in the hole", 210, 190, 13},
                                          {"in the plain obstacle", 610, 190, 14},
                                          {"in the interactive object's circle", 590, 610, 15}};
    gCNavigationMapTester & Tester     = *pAdmin->GetNavigationMapTester();
    for (SCase const & Case : arrCases)
    {
        gCAIHelper_FreePoint_PS * const pPoint = new gCAIHelper_FreePoint_PS;
        ASSERT_TRUE(Entity(Case.fX, Case.fZ)->AddPropertySet(pPoint));
        pPoint->ReleaseReference();
        bCPropertyID Found;
        // Starts as true so that the false expected below proves the tester wrote to it.
        bool         bIsPath = true;
        EXPECT_EQ(static_cast<TSI32>(Tester.TestFreePoint(*pPoint, &Found, &bIsPath)), Case.iVerdict) << Case.pcWhere;
        EXPECT_FALSE(bIsPath) << Case.pcWhere;
        // The zone's entity is reported even when a hole or a circle spoils the point. Only
        // verdict 12, outside every zone, leaves Found different from it.
        EXPECT_EQ(Found == pZone->GetEntity()->GetID(), Case.iVerdict != 12) << Case.pcWhere;
        // Both output pointers may be null, and leaving them out must not change the verdict.
        EXPECT_EQ(static_cast<TSI32>(Tester.TestFreePoint(*pPoint, nullptr, nullptr)), Case.iVerdict) << Case.pcWhere;
    }
    // Goes backwards so that the zone's entity, made first, is destroyed last, after the hole and
    // the circles that were registered with the zone.
    for (auto it = arrEntities.rbegin(); it != arrEntities.rend(); ++it)
    {
        (*it)->Destroy();
        (*it)->ReleaseReference();
    }
}

TEST(AIHelper, CandidatePointsKeepTheirDistanceFromTheFreePointsOfTheirArea)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    gCNavigationMap const &        Map = pAdmin->GetNavigationMap();
    std::vector<eCDynamicEntity *> arrEntities;
    auto                           Entity = [&](TSF32 a_fX)
    {
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        bCMatrix matWorld;
        matWorld.SetIdentity();
        matWorld.AccessTranslation() = bCVector(a_fX, 0.0f, 0.0f);
        pEntity->SetLocalMatrix(matWorld);
        arrEntities.push_back(pEntity);
        return pEntity;
    };
    // Both areas are bare entities at the same place, so only their identity can tell them apart,
    // not their position.
    eCDynamicEntity * const pAreaA = Entity(0);
    eCDynamicEntity * const pAreaB = Entity(0);
    // A free point of an interactive object in area A at x 100, and a bare
    // free point (no interaction) at x 400.
    eCDynamicEntity * const pBench = Entity(100);
    for (eCDynamicEntity * pOwner : {pBench, Entity(400)})
    {
        gCAIHelper_FreePoint_PS * const pPoint = new gCAIHelper_FreePoint_PS;
        ASSERT_TRUE(pOwner->AddPropertySet(pPoint));
        pPoint->ReleaseReference();
    }
    gCInteraction_PS * const pInteraction = new gCInteraction_PS;
    ASSERT_TRUE(pBench->AddPropertySet(pInteraction));
    pInteraction->ReleaseReference();
    // A free point's area comes from the navigation zone of the interaction beside it, not from
    // where it stands. The point at x 400 has no interaction and therefore no area to match.
    pInteraction->SetNavigationZone(pAreaA);
    // Both points must be listed; otherwise the case at x 400 would pass merely because its point
    // was absent.
    ASSERT_EQ(Map.GetFreePointPSList().GetCount(), 2);

    struct SCase
    {
        TSF32            fX, fZ;
        eCEntity const * pArea;
        bool             bPasses;
    };
    SCase const arrCases[] = {
        {150, 0, pAreaA, false},                             // 50 from the bench
        {100, 99, pAreaA, false},  {100, 100, pAreaA, true}, // exactly the distance: not closer
        {250, 0, pAreaA, true},    {150, 0, pAreaB, true},   // the bench stands in another area
        {150, 0, nullptr, true},                             // no area: nothing is refused
        {400, 10, pAreaA, true},                             // the bare free point is skipped
        {150, 5000, pAreaA, true},                           // height does not count, the ground plane does
    };
    // Every candidate is at height 300 while the free points are at 0. If height counted, the
    // first case would be about 304 from the bench and pass; on the ground plane it is 50 away,
    // under the distance of 100, and is refused.
    for (SCase const & Case : arrCases)
        EXPECT_EQ(bool(Map.TestPointAgainstFreepoints(bCVector(Case.fX, 300.0f, Case.fZ), Case.pArea, 100.0f)),
                  Case.bPasses)
            << Case.fX << ", " << Case.fZ;
    // In reverse order the bench goes before area A, which its interaction names as navigation
    // zone.
    for (auto it = arrEntities.rbegin(); it != arrEntities.rend(); ++it)
    {
        (*it)->Destroy();
        (*it)->ReleaseReference();
    }
}
