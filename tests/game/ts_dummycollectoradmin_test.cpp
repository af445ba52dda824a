/*
 * Checks the dummy collector admin against a small test game: which helper entities it builds for
 * the property sets of world entities, and how edits made on those helpers travel back. The
 * fixture's tests mostly place entities with prepared components, enable property set types, run
 * Process as one frame and then read the entries, member dummies and links. Changes run in both
 * directions: a moved dummy writes into its component, while a component changed directly shows in
 * the view after a Refresh, an Apply or a new collection. World, admin and scene tree leaves are
 * shared through the fixture, whose teardown drops the leaves first, then the dummies, then the
 * world. One test runs outside the fixture because it needs the state in which no application
 * exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_timer.h"
#include "game/interaction/ts_door_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/dummycollector/ts_dummycollectorentity.h"
#include "game/navigation/dummycollector/ts_dummycollectors.h"
#include "game/navigation/dummycollector/ts_dummymatrix.h"
#include "game/navigation/dummycollector/ts_dummyvisual_ps.h"
#include "game/navigation/dummycollector/ts_editorentitypropertyset.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_aihelper_label_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"
#include "game/navigation/ts_dummycollectoradmin.h"
#include "game/world/ts_sector.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // A billboard stand-in of type 94 with the one property the stacking
    // sets.
    class CDummyViewBillboard : public eCEntityPropertySet
    {
        TS_DECLARE_PROPERTYSET(CDummyViewBillboard, eCEntityPropertySet, eEPropertySetType_Billboard)

    public:
        // Starts at zero, so a height found here later was put there by the admin and not by the
        // test.
        bCVector m_vecOffset{0.0f, 0.0f, 0.0f};
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(CDummyViewBillboard, eCEntityPropertySet)
{
    // Registers the member as a property called "Offset", so code that knows the component just by
    // its property set type can still set the value by name. Renaming the property would cut that
    // route even though the member stayed the same.
    TS_PROPERTY_MEMBER(CDummyViewBillboard, m_vecOffset, "Offset");
}

namespace
{
    // Googletest builds a new fixture object for each test, so enabled types, collectors and
    // placed entities do not carry over from one test to the next.
    class DummyViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failed ASSERT returns from SetUp and the test body is skipped, but TearDown still
            // runs. That is why TearDown has to cope with an admin pointer that was not set yet.
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            // Tests begin in game mode. Those that need the editor switch the mode themselves, and
            // the number of links a path gets depends on it.
            m_Game.App().SetMode(gCTestGameApp::EMode::Game);
            m_pWorld = std::make_unique<CTestWorld>();
            ASSERT_TRUE(m_pWorld->IsActivated());
            m_pAdmin = gCDummyCollectorAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            // The region of interest reaches 5000 around the origin. The farthest entity these
            // tests place stands at 4000, so distance alone keeps none of them out of a
            // collection.
            Prefetch().SetROISphere(bCSphere(bCVector(0.0f, 0.0f, 0.0f), 5000.0f));
        }
        void TearDown() override
        {
            // The leaves hold plain entity pointers, so they go before the world that owns those
            // entities is torn down.
            for (TSI32 iLeaf : m_arrLeaves)
                Prefetch().AccessSceneTree().Remove(iLeaf);
            m_arrLeaves.clear();
            // Disabling the types clears the collected dummies while the world they live in still
            // exists. The pointer is null when SetUp stopped before reaching the admin.
            if (m_pAdmin)
                m_pAdmin->DisableAllPropertySets();
            m_pWorld.reset();
        }

        static eCPrefetchAdmin & Prefetch() { return eCSceneAdmin::GetInstance()->GetPrefetchAdmin(); }

        // A world entity at the position with the component, in the
        // processing range and in the scene tree.
        eCDynamicEntity * Place(bCVector const & a_vecPosition, eCEntityPropertySet * a_pSet)
        {
            // Creation goes through the test world, so this fails while a test has told the world
            // to refuse entities. Callers therefore place their entities first and switch the
            // refusal on afterwards.
            eCDynamicEntity * const pEntity = m_pWorld->World().CreateDynamicEntity();
            EXPECT_NE(pEntity, nullptr);
            if (!pEntity)
                return nullptr;
            pEntity->SetLocalMatrix(g_NavTranslation(a_vecPosition.GetX(), a_vecPosition.GetY(), a_vecPosition.GetZ()));
            if (a_pSet)
            {
                // Runs after the caller has filled the component's lists, and the tests count on
                // those values being kept.
                a_pSet->PostInitializeProperties();
                pEntity->AddPropertySet(a_pSet);
                // The creator's reference is given up once the entity holds the component. A test
                // may go on using its raw pointer for as long as the entity keeps the component,
                // but must not release it again.
                a_pSet->ReleaseReference();
            }
            pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
            eCPrefetchAdmin::eSSceneTreeObject Object;
            Object.m_pEntity = pEntity;
            // The sphere is centred on the entity's position with a fixed radius of 100 and
            // ignores the component's points. A zone whose entity stands at the origin therefore
            // counts as near even if its stakes lie 30000 away. The returned index is kept because
            // Remove and GetObject need it.
            m_arrLeaves.push_back(Prefetch().AccessSceneTree().Add(bCSphere(a_vecPosition, 100.0f), Object));
            // Added leaves wait in a queue. Working it off here lets the very next Process find
            // the entity without a frame of the prefetch admin in between.
            Prefetch().AccessSceneTree().ProcessIntegrationQueue();
            return pEntity;
        }
        void Unplace(eCDynamicEntity * a_pEntity)
        {
            // Searches for the leaf by entity pointer and forgets its index together with the
            // leaf, so TearDown does not remove it a second time. The return has to follow the
            // erase at once, since the erase shifts the later indices. An entity without a leaf is
            // passed over silently.
            for (std::size_t i = 0; i < m_arrLeaves.size(); ++i)
                if (Prefetch().GetSceneTree().GetObject(m_arrLeaves[i]).m_pEntity == a_pEntity)
                {
                    Prefetch().AccessSceneTree().Remove(m_arrLeaves[i]);
                    m_arrLeaves.erase(m_arrLeaves.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
        }

        gCNavZone_PS * NewZone(std::vector<bCVector> const & a_arrStakes)
        {
            // The new component carries one reference that belongs to the caller. Handing it to
            // Place passes that reference on.
            gCNavZone_PS * const pZone = new gCNavZone_PS;
            pZone->AccessPoint()       = g_NavList<bCVector>(a_arrStakes);
            return pZone;
        }

        // A component whose two lists are set to the points and radii: a
        // path, a preferred path, or a collision circle (enabled as an
        // obstacle).
        template <typename T>
        static T * NewListed(bTValArray<bCVector> & (T::*a_pfnPoints)(), bTValArray<TSF32> & (T::*a_pfnRadii)(),
                             std::vector<bCVector> const & a_arrPoints, std::vector<TSF32> const & a_arrRadii)
        {
            // The two accessors come in as member function pointers returning references, because
            // the component classes name their lists differently: AccessRadius here,
            // AccessPointRadius or AccessOffset there. The lists are meant to have equal length,
            // one radius per point, and nothing here checks that.
            T * const pSet         = new T;
            (pSet->*a_pfnPoints)() = g_NavList<bCVector>(a_arrPoints);
            (pSet->*a_pfnRadii)()  = g_NavList<TSF32>(a_arrRadii);
            return pSet;
        }
        static gCNavPath_PS * NewPath(std::vector<bCVector> const & a_arrPoints, std::vector<TSF32> const & a_arrRadii)
        {
            return NewListed(&gCNavPath_PS::AccessPoint, &gCNavPath_PS::AccessRadius, a_arrPoints, a_arrRadii);
        }
        static gCPrefPath_PS * NewPrefPath(std::vector<bCVector> const & a_arrPoints,
                                           std::vector<TSF32> const &    a_arrRadii)
        {
            return NewListed(&gCPrefPath_PS::AccessPoint, &gCPrefPath_PS::AccessPointRadius, a_arrPoints, a_arrRadii);
        }
        static gCCollisionCircle_PS * NewCircle(std::vector<bCVector> const & a_arrOffsets,
                                                std::vector<TSF32> const &    a_arrRadii)
        {
            gCCollisionCircle_PS * const pCircle = NewListed(
                &gCCollisionCircle_PS::AccessOffset, &gCCollisionCircle_PS::AccessRadius, a_arrOffsets, a_arrRadii);
            // A circle that is not enabled as an obstacle is not collected, so without this flag
            // the tests would find no entry for it.
            pCircle->AccessEnabledAsObstacle() = TSTrue;
            return pCircle;
        }

        gSDummyCollectionEntry const & EntryOf(eEPropertySetType a_enuType, eCDynamicEntity const & a_Entity)
        {
            gCDummyCollectorPSet_Base * const   pCollector = m_pAdmin->GetCollector(a_enuType);
            // Stands in for a missing collector or entry. The caller then sees empty member and
            // link lists and fails on a size check, where dereferencing a missing entry would
            // crash the whole run.
            static gSDummyCollectionEntry const s_None;
            if (!pCollector || pCollector->FindEntry(a_Entity) < 0)
                return s_None;
            // The reference leads into the collector's own storage. After a call that clears or
            // drops entries it must be fetched again and not reused.
            return pCollector->GetEntry(pCollector->FindEntry(a_Entity));
        }

        static std::string NameOf(eCEntity const * a_pEntity)
        {
            return a_pEntity ? std::string(a_pEntity->GetName().GetText()) : std::string("<none>");
        }
        static bCMatrix LocalOf(eCEntity const * a_pEntity)
        {
            // The query is called on a non-const entity, hence the cast; nothing is changed
            // through it. The matrix comes back by value, so a later move of the dummy does not
            // alter a result already taken.
            return const_cast<eCEntity *>(a_pEntity)->QueryGeometryEntity()->GetLocalMatrix();
        }
        static TSI32 MaterialOf(eCEntity const * a_pEntity)
        {
            eCEntityPropertySet const * pMesh = a_pEntity->GetPropertySet(eEPropertySetType_Mesh);
            // An entity without a mesh component gives -1, which differs from the material numbers
            // 0 to 9 that the tests expect, so a missing mesh cannot pass for a material.
            return pMesh ? static_cast<eCMesh_PS const *>(pMesh)->GetMaterialSwitch() : -1;
        }

        // Declared before the world, so even without the explicit reset in TearDown the world
        // would be destroyed first and the game it depends on after it.
        CGameSandbox                m_Game;
        std::unique_ptr<CTestWorld> m_pWorld;
        gCDummyCollectorAdmin *     m_pAdmin = nullptr;
        // Indices of the scene tree leaves that Place added and that are still in the tree.
        // Unplace and TearDown take them out again.
        std::vector<TSI32>          m_arrLeaves;
    };

    void ExpectNear(bCVector const & a_vecActual, bCVector const & a_vecExpected, char const * a_pcWhat)
    {
        // Compares axis by axis with a tolerance of 0.001, enough for the rounding of matrix
        // products. The checks do not stop the test, so a wrong vector reports all of its wrong
        // axes under the same label.
        EXPECT_NEAR(a_vecActual.GetX(), a_vecExpected.GetX(), 1e-3f) << a_pcWhat;
        EXPECT_NEAR(a_vecActual.GetY(), a_vecExpected.GetY(), 1e-3f) << a_pcWhat;
        EXPECT_NEAR(a_vecActual.GetZ(), a_vecExpected.GetZ(), 1e-3f) << a_pcWhat;
    }
} // namespace

// --- module, switches and the frame --------------------------------------------------------------

TEST_F(DummyViewTest, TheModuleStartsIdleWithItsDefaultsAndMakesNothingWithoutATypeEnabled)
{
    EXPECT_EQ(m_pAdmin->GetModuleLevel(), 40);
    EXPECT_EQ(m_pAdmin->GetProcessor().GetProcessingPriority(), 48);
    EXPECT_EQ(m_pAdmin->GetProcessor().GetProcessingMask(), 16u);
    EXPECT_TRUE(m_pAdmin->GetProcessor().IsRegistered());
    EXPECT_TRUE(m_pAdmin->GetShowPropertyset_Types());
    EXPECT_TRUE(m_pAdmin->GetShowPropertyset_Attribs());
    EXPECT_TRUE(m_pAdmin->GetShowPropertyset_Entities());
    EXPECT_TRUE(m_pAdmin->IsApplyToTemplateEnabled());
    EXPECT_TRUE(m_pAdmin->IsApplyToTemplateInstancesEnabled());
    EXPECT_FALSE(m_pAdmin->GetShowNavigationPSCollisionHelpers());
    EXPECT_EQ(m_pAdmin->GetNavigationPSCollisionHelpersDistance(), 35.0f);
    EXPECT_EQ(m_pAdmin->GetDecalTimer(), 1.0f);

    // The zone would qualify for collecting: it is in range and has a leaf. With no type enabled
    // the frame must still create neither a root nor a collector, so an idle view puts nothing
    // into the world.
    Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    m_pAdmin->Process();
    EXPECT_FALSE(m_pAdmin->IsCollecting());
    EXPECT_EQ(m_pAdmin->GetRoot(), nullptr);
    EXPECT_EQ(m_pAdmin->GetCollectorCount(), 0);
}

TEST_F(DummyViewTest, ViewNavigationTogglesTheTypesInItsOrderAndEveryToggleStartsAfresh)
{
    // The order matters as much as the content, because the enabled list is compared element by
    // element and collectors are created in enabling order.
    std::vector<eEPropertySetType> const arrNavigation = {
        static_cast<eEPropertySetType>(5),  static_cast<eEPropertySetType>(49), static_cast<eEPropertySetType>(65),
        static_cast<eEPropertySetType>(6),  static_cast<eEPropertySetType>(7),  static_cast<eEPropertySetType>(8),
        static_cast<eEPropertySetType>(9),  static_cast<eEPropertySetType>(10), static_cast<eEPropertySetType>(11),
        static_cast<eEPropertySetType>(28), static_cast<eEPropertySetType>(29), static_cast<eEPropertySetType>(27),
        static_cast<eEPropertySetType>(26)};
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    // Switched off beforehand to show that ViewNavigation turns the entity dummies back on by
    // itself.
    m_pAdmin->SetShowPropertyset_Entities(TSFalse);
    m_pAdmin->ViewNavigation();
    EXPECT_EQ(m_pAdmin->GetEnabledTypes(), arrNavigation);
    EXPECT_TRUE(m_pAdmin->GetShowPropertyset_Entities()) << "set again directly";
    m_pAdmin->Process();
    // Collectors for the types that have one, in enabling order, then the
    // entity collector.
    ASSERT_EQ(m_pAdmin->GetCollectorCount(), 10);
    EXPECT_EQ(NameOf(m_pAdmin->GetRoot()), "gCDummyCollectorBase_Root");
    EXPECT_EQ(m_pAdmin->GetCollectorAt(0), m_pAdmin->GetCollector(eEPropertySetType_NavOffset));
    EXPECT_EQ(m_pAdmin->GetCollectorAt(9), m_pAdmin->GetEntityCollector());
    ASSERT_EQ(m_pAdmin->GetCollector(eEPropertySetType_NavZone)->GetEntryCount(), 1);
    EXPECT_EQ(m_pAdmin->GetEntityList(), std::vector<eCDynamicEntity *>{pZone});
    EXPECT_NE(m_pAdmin->GetEntityCollector()->GetEntityDummy(*pZone), nullptr);

    // The second call finds the types enabled and turns them off. The entries go at once, without
    // a frame, but the collector object stays, which is why it can still be asked for its entry
    // count on the next lines.
    m_pAdmin->ViewNavigation();
    EXPECT_TRUE(m_pAdmin->GetEnabledTypes().empty()) << "twice: off";
    EXPECT_EQ(m_pAdmin->GetCollector(eEPropertySetType_NavZone)->GetEntryCount(), 0);
    EXPECT_TRUE(m_pAdmin->GetEntityList().empty());
    m_pAdmin->ViewNavigation();
    EXPECT_EQ(m_pAdmin->GetEnabledTypes(), arrNavigation) << "three times: on";
    m_pAdmin->Process();
    EXPECT_EQ(m_pAdmin->GetCollector(eEPropertySetType_NavZone)->GetEntryCount(), 1) << "built afresh";

    // ViewLights and ViewLabels toggle on their own key types.
    m_pAdmin->ViewLabels();
    EXPECT_FALSE(m_pAdmin->IsPropertysetEnabled(eEPropertySetType_AIHelper_FreePoint));
    EXPECT_TRUE(m_pAdmin->IsPropertysetEnabled(eEPropertySetType_NavZone));
    m_pAdmin->ViewLights();
    EXPECT_TRUE(m_pAdmin->IsPropertysetEnabled(static_cast<eEPropertySetType>(18)));
}

TEST_F(DummyViewTest, OnlyAChangeOfTheEnabledTypesOrAShowFlagTurnedOffClearsTheCollections)
{
    Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    // The pointer is used through the rest of the test. Clearing a collection removes the entries
    // and leaves the collector in place, so it stays valid across the switches below.
    gCDummyCollectorPSet_Base * const pZones = m_pAdmin->GetCollector(eEPropertySetType_NavZone);
    ASSERT_NE(pZones, nullptr);
    ASSERT_EQ(pZones->GetEntryCount(), 1);

    // Calls that change nothing must not throw the dummies away, otherwise repeating a setting
    // would rebuild the whole view. The entry count of 1 is read without a Process in between, so
    // a needless clear would show as 0.
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    EXPECT_EQ(pZones->GetEntryCount(), 1) << "enabling an enabled type";
    m_pAdmin->EnablePropertyset(eEPropertySetType_NegZone, TSFalse);
    EXPECT_EQ(pZones->GetEntryCount(), 1) << "disabling a type that is not enabled";
    m_pAdmin->SetShowPropertyset_Types(TSTrue);
    m_pAdmin->SetShowNavigationPSCollisionHelpers(TSTrue);
    m_pAdmin->SetShowNavigationPSCollisionHelpers(TSFalse);
    EXPECT_EQ(pZones->GetEntryCount(), 1) << "helper settings and a show flag left on";
    // Turning a show flag off clears right away; the count drops to 0 before another frame has
    // run.
    m_pAdmin->SetShowPropertyset_Types(TSFalse);
    EXPECT_EQ(pZones->GetEntryCount(), 0) << "a show flag turned off";
    EXPECT_EQ(m_pAdmin->GetDecalTimer(), 1.0f);

    // Without the attributes flag nothing is collected.
    m_pAdmin->SetShowPropertyset_Attribs(TSFalse);
    m_pAdmin->Process();
    EXPECT_EQ(pZones->GetEntryCount(), 0);
    // The types flag is still off here, yet the entry comes back. Collecting waits for the
    // attributes flag and is not held back by the types flag.
    m_pAdmin->SetShowPropertyset_Attribs(TSTrue);
    m_pAdmin->Process();
    EXPECT_EQ(pZones->GetEntryCount(), 1);
}

TEST_F(DummyViewTest, EditorAndGameTogetherDeleteTheCollectorsOnceAndStayPassive)
{
    Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    // Two collectors: the one for zones and the entity collector, which is created along with it.
    ASSERT_EQ(m_pAdmin->GetCollectorCount(), 2);
    m_Game.App().SetMode(gCTestGameApp::EMode::EditorPlaying);
    m_pAdmin->Process();
    EXPECT_EQ(m_pAdmin->GetCollectorCount(), 0);
    EXPECT_TRUE(m_pAdmin->IsHeldBack());
    // A second frame in the same mode has nothing left to delete and must not start building
    // again.
    m_pAdmin->Process();
    EXPECT_EQ(m_pAdmin->GetCollectorCount(), 0);
    m_Game.App().SetMode(gCTestGameApp::EMode::Game);
    // The zone type was not enabled again, so the enabled types outlive the deletion of the
    // collectors. One frame back in game mode is enough to restore the same two collectors and the
    // entry.
    m_pAdmin->Process();
    EXPECT_FALSE(m_pAdmin->IsHeldBack());
    ASSERT_EQ(m_pAdmin->GetCollectorCount(), 2);
    EXPECT_EQ(m_pAdmin->GetCollector(eEPropertySetType_NavZone)->GetEntryCount(), 1);
}

TEST_F(DummyViewTest, AForeignSectorsReleaseLeavesTheCollectionsAndTheSystemSectorsDeletesThem)
{
    Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    ASSERT_EQ(m_pAdmin->GetCollectorCount(), 2);

    // The test needs an ordinary sector. If this one were a system sector, the message below would
    // rightly delete everything and the check would prove nothing.
    gCSector * const pForeign = m_pWorld->Sector("Sector_A");
    ASSERT_NE(pForeign, nullptr);
    ASSERT_FALSE(pForeign->IsSysSector());
    // The message carries the released element as a plain integer, so the admin has to find out
    // for itself whether it is a sector, and of which kind, before it acts.
    eSEngineMessage Foreign{eEEngineMessageType_FileElementReleasing, reinterpret_cast<std::uintptr_t>(pForeign)};
    m_pAdmin->EngineMessageProc(Foreign);
    EXPECT_EQ(m_pAdmin->GetCollectorCount(), 2);
    // An element that is no sector (the world itself).
    eSEngineMessage World{eEEngineMessageType_FileElementReleasing,
                          reinterpret_cast<std::uintptr_t>(&m_pWorld->World())};
    m_pAdmin->EngineMessageProc(World);
    EXPECT_EQ(m_pAdmin->GetCollectorCount(), 2);

    // The system sector's release takes the collectors and their root together, at once and
    // without a frame. A root left behind would be a pointer into a sector that is going away.
    eSEngineMessage System{eEEngineMessageType_FileElementReleasing,
                           reinterpret_cast<std::uintptr_t>(m_pWorld->World().GetSystemSector())};
    m_pAdmin->EngineMessageProc(System);
    EXPECT_EQ(m_pAdmin->GetCollectorCount(), 0);
    EXPECT_EQ(m_pAdmin->GetRoot(), nullptr);
    // The next frame starts again.
    m_pAdmin->Process();
    EXPECT_EQ(m_pAdmin->GetCollectorCount(), 2);
}

TEST_F(DummyViewTest, AnEntityLeavingTheRangeLosesItsDummiesAndItsPlaceInTheListNextFrame)
{
    eCDynamicEntity * const pNear =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    eCDynamicEntity * const pFar =
        Place(bCVector(500, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    gCDummyCollectorPSet_Base * const pZones = m_pAdmin->GetCollector(eEPropertySetType_NavZone);
    ASSERT_EQ(pZones->GetEntryCount(), 2);
    // In the order the scene tree hands them out.
    EXPECT_EQ(std::set<eCDynamicEntity *>(m_pAdmin->GetEntityList().begin(), m_pAdmin->GetEntityList().end()),
              (std::set<eCDynamicEntity *>{pNear, pFar}));
    // Taken before the entity leaves, since the entry that leads to the supporter is gone
    // afterwards. Each collected entity has one supporter under the collector's root, and its
    // dummies hang below that.
    eCDynamicEntity * const pSupporter = pZones->GetDummyEntity(*pFar);
    ASSERT_NE(pSupporter, nullptr);
    EXPECT_EQ(NameOf(pSupporter), "Dummy Collector Supporter Entity");
    EXPECT_EQ(NameOf(pSupporter->GetParent()->QueryEntity()), "gCDummyCollectorPSet_Base_Root");

    // The entity is taken out of the range and out of the scene tree, so the next frame no longer
    // meets it and drops its entry, its entity dummy and its place in the list.
    pFar->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    Unplace(pFar);
    m_pAdmin->Process();
    EXPECT_EQ(pZones->GetEntryCount(), 1);
    EXPECT_EQ(pZones->FindEntry(*pFar), -1);
    // Killing the supporter is what takes the dummies out of the world. The old pointer is read
    // after the frame, so the test counts on a killed entity still being readable at that moment.
    EXPECT_TRUE(pSupporter->IsKilled());
    EXPECT_EQ(m_pAdmin->GetEntityCollector()->GetEntityDummy(*pFar), nullptr);
    EXPECT_EQ(m_pAdmin->GetEntityList(), std::vector<eCDynamicEntity *>{pNear});
}

TEST_F(DummyViewTest, AGameEntityKilledOrDestroyedWithDummiesLeavesNoEntryBehind)
{
    eCDynamicEntity * const pKilled =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    eCDynamicEntity * const pDestroyed =
        Place(bCVector(200, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    gCDummyCollectorPSet_Base * const pZones = m_pAdmin->GetCollector(eEPropertySetType_NavZone);
    ASSERT_EQ(pZones->GetEntryCount(), 2);
    // The dummies gave both entities the game's editor component.
    EXPECT_TRUE(pKilled->GetPropertySet(eEPropertySetType_EditorEntityPropertySet)
                    ->IsKindOf(&gCEditorEntityPropertySet::GetThisType()));

    // A killed entity is dropped by the next frame, so Process has to run before the entry is
    // expected to be gone.
    pKilled->Kill();
    Unplace(pKilled);
    m_pAdmin->Process();
    EXPECT_EQ(pZones->FindEntry(*pKilled), -1);

    // Destroyed outright: its editor component reports it at once.
    Unplace(pDestroyed);
    pDestroyed->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    // Leaving the parent may give up the last reference. The extra one keeps the entity alive
    // until Destroy has run on it, and is then released.
    pDestroyed->AddReference();
    pDestroyed->RemoveFromParent();
    pDestroyed->Destroy();
    pDestroyed->ReleaseReference();
    // Read without a Process in between. From two entries the kill left one, and the destruction
    // removes that one at once, so no entry keeps pointing at freed memory until the next frame.
    EXPECT_EQ(pZones->GetEntryCount(), 0);
    EXPECT_TRUE(m_pAdmin->GetEntityList().empty());
    m_pAdmin->Process();
    EXPECT_EQ(pZones->GetEntryCount(), 0);
}

TEST_F(DummyViewTest, TheEntityDummyIsABoxOverTheEntityRedForALabel)
{
    // The label is the one component that differs between the two entities, so the box colour can
    // be put down to it. It is added after Place, but before the first frame builds the dummies.
    gCAIHelper_Label_PS * const pLabel = new gCAIHelper_Label_PS;
    eCDynamicEntity * const pMarked    = Place(bCVector(10, 20, 30), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0)}));
    pMarked->AddPropertySet(pLabel);
    pLabel->ReleaseReference();
    eCDynamicEntity * const pPlain = Place(bCVector(-10, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    struct SCase
    {
        eCDynamicEntity * m_pEntity;
        char const *      m_pcMesh;
    };
    for (SCase const & Case :
         {SCase{pMarked, "EditSupporter_'BOX'_'RED'._xmsh"}, SCase{pPlain, "EditSupporter_'BOX'_'BLUE'._xmsh"}})
    {
        eCDynamicEntity * const pDummy = m_pAdmin->GetEntityCollector()->GetEntityDummy(*Case.m_pEntity);
        ASSERT_NE(pDummy, nullptr);
        EXPECT_EQ(NameOf(pDummy), "DummyEntity");
        EXPECT_EQ(NameOf(pDummy->GetParent()->QueryEntity()), "gCDummyCollectorEntity_Root");
        gCEntityDummyVisual_PS const * const pVisual =
            static_cast<gCEntityDummyVisual_PS const *>(pDummy->GetPropertySet(eEPropertySetType_EntityDummyVisual));
        ASSERT_NE(pVisual, nullptr);
        EXPECT_STREQ(pVisual->GetMeshFileName().GetText(), Case.m_pcMesh);
        EXPECT_EQ(pVisual->GetVisGameEntity(), Case.m_pEntity);
        // The dummy is a box scaled by 50 and set 100 above the entity's own position. For the
        // marked entity at (10, 20, 30) that gives (10, 120, 30).
        EXPECT_EQ(pDummy->GetViewRange(), 4000.0f);
        ExpectNear(LocalOf(pDummy).GetXAxis(), bCVector(50, 0, 0), "scaled 50");
        ExpectNear(LocalOf(pDummy).GetTranslation(), Case.m_pEntity->GetWorldPosition() + bCVector(0, 100, 0),
                   "100 above");
    }
    // It follows its entity, and moving it leaves the entity alone.
    pPlain->SetLocalMatrix(g_NavTranslation(-10, 0, 50));
    eCDynamicEntity * const pDummy = m_pAdmin->GetEntityCollector()->GetEntityDummy(*pPlain);
    ExpectNear(LocalOf(pDummy).GetTranslation(), bCVector(-10, 100, 50), "followed");
    // The coupling runs one way. Unlike a member dummy, which writes into its component, the
    // entity dummy must not push its position back to the entity.
    pDummy->SetLocalMatrix(g_NavTranslation(900, 0, 0));
    ExpectNear(pPlain->GetWorldPosition(), bCVector(-10, 0, 50), "not moved by its dummy");
}

// --- editing through the admin --------------------------------------------------------------------

TEST_F(DummyViewTest, EditingCallsAnswerTheirAbsentValuesAndIgnoreIndicesOutsideTheEntry)
{
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}));
    // Both out parameters start at a valid entity, so finding them null afterwards proves that a
    // failed call resets them and does not leave the old value standing.
    eCDynamicEntity * pEntity = pZone;
    eCDynamicEntity * pNew    = pZone;
    // No collector of the type yet.
    EXPECT_EQ(m_pAdmin->AddPropertySetMember(eEPropertySetType_NavZone, *pZone, pNew, 0, -1, 0), bEResult_False);
    EXPECT_EQ(pNew, nullptr);
    EXPECT_EQ(m_pAdmin->DeletePropertySetMember(eEPropertySetType_NavZone, *pZone, 0), bEResult_False);
    EXPECT_EQ(m_pAdmin->GetPropertySetMemberCount(eEPropertySetType_NavZone, *pZone), 0);
    EXPECT_EQ(m_pAdmin->GetEntityAndMemberIndex(eEPropertySetType_NavZone, pZone, pEntity), -1);
    EXPECT_EQ(pEntity, nullptr);
    EXPECT_EQ(m_pAdmin->GetDummyEntityAtIndex(eEPropertySetType_NavZone, *pZone, 0), nullptr);

    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    gCNavZone_PS * const pSet = static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone));
    ASSERT_EQ(m_pAdmin->GetPropertySetMemberCount(eEPropertySetType_NavZone, *pZone), 3);
    pEntity = pZone;
    EXPECT_EQ(m_pAdmin->GetEntityAndMemberIndex(eEPropertySetType_NavZone, nullptr, pEntity), -1);
    EXPECT_EQ(pEntity, nullptr);
    // The way there and back: index 2 gives a dummy, and that dummy must lead to the same zone and
    // to index 2 again. Picking in the view needs this second direction to know what was hit.
    eCEntity * const pStake2 = m_pAdmin->GetDummyEntityAtIndex(eEPropertySetType_NavZone, *pZone, 2);
    ASSERT_NE(pStake2, nullptr);
    EXPECT_EQ(m_pAdmin->GetEntityAndMemberIndex(eEPropertySetType_NavZone, pStake2->QueryDynamicEntity(), pEntity), 2);
    EXPECT_EQ(pEntity, pZone);

    // Deleting at the member count: nothing.
    EXPECT_EQ(m_pAdmin->DeletePropertySetMember(eEPropertySetType_NavZone, *pZone, 3), bEResult_Ok);
    EXPECT_EQ(pSet->GetPoint().GetCount(), 3);
    // Deleting stake 1 rebuilds the entry.
    EXPECT_EQ(m_pAdmin->DeletePropertySetMember(eEPropertySetType_NavZone, *pZone, 1), bEResult_Ok);
    ASSERT_EQ(pSet->GetPoint().GetCount(), 2);
    EXPECT_EQ(pSet->GetPoint()[1], bCVector(0, 0, 100));
    EXPECT_EQ(m_pAdmin->GetPropertySetMemberCount(eEPropertySetType_NavZone, *pZone), 2);
    // Adding copies the source stake's dummy and hands out the new dummy.
    EXPECT_EQ(m_pAdmin->AddPropertySetMember(eEPropertySetType_NavZone, *pZone, pNew, 1, 0, 0), bEResult_Ok);
    ASSERT_EQ(pSet->GetPoint().GetCount(), 3);
    EXPECT_EQ(pSet->GetPoint()[1], bCVector(0, 0, 0));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(NameOf(pNew), "NavZoneStake_Index_1");
    EXPECT_EQ(m_pAdmin->GetPropertySetMemberCount(eEPropertySetType_NavZone, *pZone), 3);
    // Rendering of one member off and on again.
    m_pAdmin->EnableRenderingForIndex(eEPropertySetType_NavZone, *pZone, 1, TSFalse);
    EXPECT_FALSE(pNew->IsRenderingEnabled());
    m_pAdmin->EnableRenderingForIndex(eEPropertySetType_NavZone, *pZone, 1, TSTrue);
    EXPECT_TRUE(pNew->IsRenderingEnabled());
}

// --- the billboards ----------------------------------------------------------------------------------

TEST_F(DummyViewTest, BillboardsOfTwoCollectorsOnOneEntityStandOneAboveTheOther)
{
    gCAnchor_PS * const     pAnchor = new gCAnchor_PS;
    // One entity carries both a zone and an anchor, so two collectors each build dummies for it
    // and their billboards would cover one another.
    eCDynamicEntity * const pEntity = Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(100, 0, 0)}));
    pAnchor->PostInitializeProperties();
    pEntity->AddPropertySet(pAnchor);
    pAnchor->ReleaseReference();
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->EnablePropertyset(eEPropertySetType_Anchor, TSTrue);
    m_pAdmin->Process();
    // Zones, anchors and the entity collector.
    ASSERT_EQ(m_pAdmin->GetCollectorCount(), 3);
    std::vector<CDummyViewBillboard *> arrBillboards;
    // Same order as the enabling above: index 0 is the zone's billboard, index 1 the anchor's. The
    // height checks at the end rest on this order.
    for (eEPropertySetType enuType : {eEPropertySetType_NavZone, eEPropertySetType_Anchor})
    {
        eCEntity * const pDummy = m_pAdmin->GetDummyEntityAtIndex(enuType, *pEntity, 0);
        ASSERT_NE(pDummy, nullptr);
        CDummyViewBillboard * const pBillboard = new CDummyViewBillboard;
        pDummy->AddPropertySet(pBillboard);
        pBillboard->ReleaseReference();
        arrBillboards.push_back(pBillboard);
    }
    // The timer stood at 1.0 and passes it with the next frame's time.
    TSU32     u32Now = 1000;
    eCTimer & Timer  = eCTimer::GetInstance();
    // The timer singleton gets a clock that reads the local variable through a raw pointer. The
    // clock must be taken out again before this function returns, or the timer would read a dead
    // stack slot in a later test.
    Timer.SetClock([](void * a_pNow) { return *static_cast<TSU32 *>(a_pNow); }, &u32Now);
    // An empty sleep keeps the timer from really waiting for the fixed frame time to pass.
    Timer.SetSleep([](TSU32, void *) {}, nullptr);
    Timer.SetFixedFrameTime(50.0f);
    // The clock moves from 1000 to 1050, matching the fixed frame time of 50, so the update sees
    // one whole frame and the frame time becomes greater than zero.
    u32Now += 50;
    Timer.IncreaseMasterFrameCounter();
    Timer.Update(TSFalse);
    m_pAdmin->Process();
    // The timer's settings are put back before the next ASSERT, since a failing ASSERT leaves the
    // function and would skip the clean-up.
    Timer.SetFixedFrameTime(0.0f);
    Timer.SetClock(nullptr, nullptr);
    Timer.SetSleep(nullptr, nullptr);
    ASSERT_GT(Timer.GetFrameTimeInSeconds(), 0.0f) << Timer.GetFrameTimeInSeconds();
    // The timer stood at exactly 1.0 and the frame pushed it past that. A value below 1.0 now
    // shows that it started over and that the stacking ran in this frame.
    EXPECT_LT(m_pAdmin->GetDecalTimer(), 1.0f);
    // The base height comes from the entity's real boundary and not from a fixed number. It must
    // be positive, or the two offsets could match by accident with a boundary that was never set.
    TSF32 const fHalf = pEntity->GetWorldNodeBoundary().GetHeight() * 0.5f;
    ASSERT_GT(fHalf, 0.0f);
    // Stacking runs from the last collector to the first: the anchor's billboard stands at half
    // the height, the zone's 35 above it.
    EXPECT_FLOAT_EQ(arrBillboards[1]->m_vecOffset.GetY(), fHalf) << "the later collector: half the height";
    EXPECT_FLOAT_EQ(arrBillboards[0]->m_vecOffset.GetY(), fHalf + 35.0f) << "2 x 15 + 5 higher";
}

// --- the collectors ----------------------------------------------------------------------------------

TEST_F(DummyViewTest, AZoneShowsAColumnPerStakeAndTwoEdgesPerStakeFromTwoStakesOn)
{
    struct SCase
    {
        std::vector<bCVector>                m_arrStakes;
        // The pair of stake indices per link. Each side has two equal pairs, the edge box first
        // and its direction arrow second.
        std::vector<std::pair<TSI32, TSI32>> m_arrLinks;
    };
    // A single stake has no side. Two stakes give a side there and one back, so four links. From
    // three on the sides close into a ring, 2 x 3 = 6 links, the last pair leading from stake 2 to
    // stake 0.
    SCase const arrCases[] = {
        {{bCVector(10, 0, 20)}, {}},
        {{bCVector(0, 0, 0), bCVector(300, 0, 0)}, {{0, 1}, {0, 1}, {1, 0}, {1, 0}}},
        {{bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(0, 0, 300)},
         {{0, 1}, {0, 1}, {1, 2}, {1, 2}, {2, 0}, {2, 0}}},
    };
    // Enabled once for the whole loop; each Process then picks up the zone that was placed just
    // before it.
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity * const pZone = Place(bCVector(0, 0, 0), NewZone(Case.m_arrStakes));
        m_pAdmin->Process();
        // The entry is looked up by its entity and not by position, so what became of the zones of
        // earlier cases does not matter.
        gSDummyCollectionEntry const & Entry = EntryOf(eEPropertySetType_NavZone, *pZone);
        ASSERT_EQ(Entry.m_arrMembers.size(), Case.m_arrStakes.size());
        for (std::size_t i = 0; i < Case.m_arrStakes.size(); ++i)
        {
            eCEntity const * const pStake = Entry.m_arrMembers[i].m_pMainDummy;
            EXPECT_EQ(NameOf(pStake), "NavZoneStake_Index_" + std::to_string(i));
            // Stake dummies hang directly below the supporter, so their local position equals the
            // stake's position in the zone's own space.
            EXPECT_EQ(pStake->GetParent(), Entry.m_pSupporter);
            EXPECT_EQ(pStake->GetInsertType(), eCEntity::eEInsertType_Floor);
            ExpectNear(LocalOf(pStake).GetTranslation(), Case.m_arrStakes[i], "at its stake");
            ExpectNear(LocalOf(pStake).GetPureScaling(), bCVector(20, 100, 20), "column scale");
            EXPECT_EQ(MaterialOf(pStake), 1);
            gCPropertyDummyVisual_PS const * const pVisual = static_cast<gCPropertyDummyVisual_PS const *>(
                pStake->GetPropertySet(eEPropertySetType_PropertyDummyVisual));
            ASSERT_NE(pVisual, nullptr);
            EXPECT_STREQ(pVisual->GetMeshFileName().GetText(), "EditSupporter_COLUMN._xmsh");
            EXPECT_EQ(pVisual->GetVisPSType(), eEPropertySetType_NavZone);
            EXPECT_EQ(pVisual->GetVisPropertySet(), pZone->GetPropertySet(eEPropertySetType_NavZone));
            EXPECT_EQ(pVisual->GetVisGameEntity(), pZone);
            // While the block is set, moving a dummy does not write into the component. If it
            // stayed set after the build, dragging a stake would have no effect.
            EXPECT_FALSE(pVisual->IsBlockApplyExternal()) << "unblocked after the build";
        }
        ASSERT_EQ(Entry.m_arrLinks.size(), Case.m_arrLinks.size());
        for (std::size_t i = 0; i < Case.m_arrLinks.size(); ++i)
        {
            gSDummyLink const & Link = Entry.m_arrLinks[i];
            EXPECT_EQ(NameOf(Link.m_pDummy), "NavZone_Stake_Link");
            EXPECT_EQ(std::make_pair(Link.m_iFirst, Link.m_iSecond), Case.m_arrLinks[i]);
            // Links are drawn aids without a member of their own, so they must not catch a click
            // meant for a stake.
            EXPECT_FALSE(Link.m_pDummy->IsPickingEnabled());
        }
        if (Case.m_arrStakes.size() == 2)
        {
            // The edge box: 1 x 20 x length, halfway and 163 up; the arrow a
            // pyramid of material 8.
            eCEntity const * const pEdge = Entry.m_arrLinks[0].m_pDummy;
            ExpectNear(LocalOf(pEdge).GetPureScaling(), bCVector(1, 20, 300), "edge scale");
            ExpectNear(LocalOf(pEdge).GetTranslation(), bCVector(150, 163, 0), "edge place");
            // The box is stretched along its Z axis by the edge length. Dividing that axis by 300
            // leaves the pure direction, which must point from stake 0 to stake 1.
            ExpectNear(LocalOf(pEdge).GetZAxis() * (1.0f / 300.0f), bCVector(1, 0, 0), "along the edge");
            EXPECT_EQ(MaterialOf(pEdge), 1);
            EXPECT_EQ(MaterialOf(Entry.m_arrLinks[1].m_pDummy), 8);
            ExpectNear(LocalOf(Entry.m_arrLinks[1].m_pDummy).GetTranslation(), bCVector(150, 163, 0), "arrow place");
        }
        m_pAdmin->RemoveEntity(*pZone);
    }
}

TEST_F(DummyViewTest, HelpersAddAWallPerStakeAndUpToEightMarksPerPathSegment)
{
    m_pAdmin->ClearAllCollections();
    m_pAdmin->SetShowNavigationPSCollisionHelpers(TSTrue);
    // The distance is subtracted from the helper cylinder's radius, so it is set explicitly; the
    // expected size below is worked out with the same 35.
    m_pAdmin->SetNavigationPSCollisionHelpersDistance(35.0f);
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)}));
    gCNavPath_PS * const pPathSet = new gCNavPath_PS;
    // Three points make two segments of 400. By the marks listed further down, the first segment
    // has five and the second six, 11 together.
    pPathSet->AccessPoint()       = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(0, 0, 400), bCVector(0, 0, 800)});
    pPathSet->AccessRadius()      = g_NavList<TSF32>({50, 50, 50});
    eCDynamicEntity * const      pPath      = Place(bCVector(1000, 0, 0), pPathSet);
    gCCollisionCircle_PS * const pCircleSet = new gCCollisionCircle_PS;
    pCircleSet->AccessOffset()              = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(200, 0, 0)});
    pCircleSet->AccessRadius()              = g_NavList<TSF32>({100, 80});
    pCircleSet->AccessEnabledAsObstacle()   = TSTrue;
    eCDynamicEntity * const pCircle         = Place(bCVector(-1000, 0, 0), pCircleSet);
    for (eEPropertySetType enuType :
         {eEPropertySetType_NavZone, eEPropertySetType_NavPath, eEPropertySetType_CollisionCircle})
        m_pAdmin->EnablePropertyset(enuType, TSTrue);
    m_pAdmin->Process();

    // Three stakes with three links apiece, compared with two apiece when the helpers are off.
    EXPECT_EQ(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrLinks.size(), 9u) << "edge, arrow, wall per stake";
    // Segment 0: kinds 0, 1, 2, (no 3), 6, 7 (no zone marks in the game
    // without zones); segment 1: 0, 1, 2, 3, 6, 7.
    EXPECT_EQ(EntryOf(eEPropertySetType_NavPath, *pPath).m_arrLinks.size(), 11u);
    gSDummyCollectionEntry const & Circles = EntryOf(eEPropertySetType_CollisionCircle, *pCircle);
    // Without helpers two circles have three links between them. The helper flag doubles those to
    // six and adds one cylinder per circle.
    ASSERT_EQ(Circles.m_arrLinks.size(), 6u + 2u) << "six marks between the circles, a helper cylinder each";
    // The helper cylinder of circle 1: radius max(0, 0.91 x 80 - 35).
    eCEntity const * const pHelper = Circles.m_arrLinks.back().m_pDummy;
    ExpectNear(LocalOf(pHelper).GetPureScaling(), bCVector(0.91f * 80 - 35, 65, 0.91f * 80 - 35), "helper radius");
    EXPECT_EQ(MaterialOf(pHelper), 8);

    // The helper flag turned off without a clear: the next build of an
    // entry makes its dummies anew, with no second set.
    m_pAdmin->SetShowNavigationPSCollisionHelpers(TSFalse);
    gCDummyCollectorPSet_Base * const pZones = m_pAdmin->GetCollector(eEPropertySetType_NavZone);
    ASSERT_EQ(pZones->Refresh(*pZone), bEResult_Ok);
    gSDummyCollectionEntry const & Zone = EntryOf(eEPropertySetType_NavZone, *pZone);
    EXPECT_EQ(Zone.m_arrMembers.size(), 3u);
    EXPECT_EQ(Zone.m_arrLinks.size(), 6u);
    TSI32 iChildren = 0;
    // Killed dummies may still hang below the supporter, so they are skipped in the count. Three
    // stakes and six links must remain; leftovers of the first build would push the number above
    // 9.
    for (eCNode * pChild = Zone.m_pSupporter->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        if (!pChild->QueryEntity() || !pChild->QueryEntity()->IsKilled())
            ++iChildren;
    EXPECT_EQ(iChildren, 9) << "the old dummies are gone";
    // A write-back then reads exactly the three stakes.
    ASSERT_EQ(pZones->Apply(*pZone), bEResult_Ok);
    EXPECT_EQ(static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone))->GetPoint().GetCount(), 3);
}

TEST_F(DummyViewTest, AStakeAddedBehindTheCollectorsBackRebuildsTheEntryInsteadOfReadingPastItsMembers)
{
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    gCNavZone_PS * const pSet = static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone));
    // Changes the component directly, so the collector hears nothing and its entry still has three
    // members for four points.
    pSet->AccessPoint().Add(bCVector(0, 0, 300));
    gCDummyCollectorPSet_Base * const pZones = m_pAdmin->GetCollector(eEPropertySetType_NavZone);
    // Refresh has to notice that the counts differ and build the entry anew. Just placing the
    // existing dummies would ask for a fourth member that is not there.
    ASSERT_EQ(pZones->Refresh(*pZone), bEResult_Ok);
    EXPECT_EQ(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrMembers.size(), 4u);
    EXPECT_EQ(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrLinks.size(), 8u);
    // The higher index goes first, because removing index 2 would move the last stake down and
    // make index 3 invalid.
    pSet->AccessPoint().RemoveAt(3);
    pSet->AccessPoint().RemoveAt(2);
    // The other direction: fewer points than members. The surplus dummies must go, or a later
    // write-back would bring the deleted stakes back.
    ASSERT_EQ(pZones->Refresh(*pZone), bEResult_Ok);
    EXPECT_EQ(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrMembers.size(), 2u);
}

TEST_F(DummyViewTest, AMovedStakeDummyIsWrittenBackUnlessTheAdminIsCollecting)
{
    // The zone stands at (100, 0, 0) and not at the origin, so a mix-up of local and world
    // positions would show: the stake written back must read 250 and not 350.
    eCDynamicEntity * const pZone =
        Place(bCVector(100, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    gCNavZone_PS * const pSet   = static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone));
    eCEntity * const     pStake = m_pAdmin->GetDummyEntityAtIndex(eEPropertySetType_NavZone, *pZone, 1);
    ASSERT_NE(pStake, nullptr);
    // Setting the matrix is the whole edit. The dummy's own component notices the move and starts
    // the write-back, so no call to Apply or Process follows.
    pStake->QueryGeometryEntity()->SetLocalMatrix(g_DummyAt(g_DummyScaling(20, 100, 20), bCVector(250, 0, -40)));
    ASSERT_EQ(pSet->GetPoint().GetCount(), 3);
    EXPECT_EQ(pSet->GetPoint()[1], bCVector(250, 0, -40)) << "the dummy's local translation";
    EXPECT_EQ(pSet->GetPoint()[0], bCVector(0, 0, 0));
    // The refresh placed the edges anew.
    ExpectNear(LocalOf(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrLinks[0].m_pDummy).GetTranslation(),
               bCVector(125, 163, -20), "the edge follows");

    // A block keeps the write-back away.
    gCPropertyDummyVisual_PS * const pVisual =
        static_cast<gCPropertyDummyVisual_PS *>(pStake->GetPropertySet(eEPropertySetType_PropertyDummyVisual));
    // The collector sets this same block while it places dummies itself. Without it, each
    // placement would count as an edit and write back into the component it was just read from.
    pVisual->SetBlockApplyExternal(TSTrue);
    pStake->QueryGeometryEntity()->SetLocalMatrix(g_DummyAt(g_DummyScaling(20, 100, 20), bCVector(999, 0, 0)));
    EXPECT_EQ(pSet->GetPoint()[1], bCVector(250, 0, -40));
    pVisual->SetBlockApplyExternal(TSFalse);
}

// A zone's write-back refreshes the paths about it (its boundary widened
// by 100): a path near the zone shows its changed point at once, one far
// away only when it is refreshed itself.
TEST_F(DummyViewTest, AZonesWriteBackRefreshesThePathsAboutItAndNoneFarther)
{
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)}));
    gCNavPath_PS *    arrPaths[2]    = {};
    eCDynamicEntity * arrEntities[2] = {};
    for (TSI32 i = 0; i < 2; ++i)
    {
        arrPaths[i]    = NewPath({bCVector(0, 0, 0), bCVector(0, 0, 200)}, {50, 50});
        // The first path stands inside the zone's extent, the second 4000 away, far outside the
        // widened boundary but still within the region of interest, so both get an entry.
        arrEntities[i] = Place(i == 0 ? bCVector(150, 0, 50) : bCVector(4000, 0, 0), arrPaths[i]);
        ASSERT_NE(arrEntities[i], nullptr);
    }
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavPath, TSTrue);
    // The entries have to exist before the points change, otherwise both paths would be built with
    // the new points and the difference could not be seen.
    m_pAdmin->Process();
    // The paths change behind the view's back.
    for (gCNavPath_PS * pPath : arrPaths)
        pPath->AccessPoint()[0] = bCVector(20, 0, -30);
    eCEntity * const pStake = m_pAdmin->GetDummyEntityAtIndex(eEPropertySetType_NavZone, *pZone, 1);
    ASSERT_NE(pStake, nullptr);
    // Moves a stake of the zone, not a path. What the near path shows afterwards comes from the
    // refresh that the zone's write-back sets off.
    pStake->QueryGeometryEntity()->SetLocalMatrix(g_DummyAt(g_DummyScaling(20, 100, 20), bCVector(320, 0, 0)));
    ExpectNear(
        LocalOf(EntryOf(eEPropertySetType_NavPath, *arrEntities[0]).m_arrMembers[0].m_pMainDummy).GetTranslation(),
        bCVector(20, 0, -30), "the near path is refreshed");
    ExpectNear(
        LocalOf(EntryOf(eEPropertySetType_NavPath, *arrEntities[1]).m_arrMembers[0].m_pMainDummy).GetTranslation(),
        bCVector(0, 0, 0), "the far path is not");
}

TEST_F(DummyViewTest, APathShowsItsZoneMarksByModeAndAClosedPathInTheGameWithMaterialZero)
{
    gCNavPath_PS * const pSet     = new gCNavPath_PS;
    pSet->AccessPoint()           = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(0, 0, 400)});
    pSet->AccessRadius()          = g_NavList<TSF32>({50, 70});
    eCDynamicEntity * const pPath = Place(bCVector(0, 0, 0), pSet);
    pSet->SetOpenStatus(TSFalse);
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavPath, TSTrue);
    m_pAdmin->Process();
    // Kept as a pointer so it can be aimed at the new entry later on. It is not null even when the
    // entry is missing, since EntryOf then returns its empty entry.
    gSDummyCollectionEntry const * pEntry = &EntryOf(eEPropertySetType_NavPath, *pPath);
    ASSERT_EQ(pEntry->m_arrMembers.size(), 2u);
    EXPECT_EQ(NameOf(pEntry->m_arrMembers[0].m_pMainDummy), "NavPath_MainDummy");
    EXPECT_FALSE(pEntry->m_arrMembers[0].m_pMainDummy->IsRenderingEnabled());
    EXPECT_EQ(MaterialOf(pEntry->m_arrMembers[0].m_pMainDummy), 4);
    ASSERT_EQ(pEntry->m_arrLinks.size(), 3u) << "in the game no zone mark without the zone";
    for (gSDummyLink const & Link : pEntry->m_arrLinks)
        EXPECT_EQ(MaterialOf(Link.m_pDummy), 0) << "closed in the game";
    // The width box: 2 min(r0, r1) wide, at the middle 85 up.
    ExpectNear(LocalOf(pEntry->m_arrLinks[0].m_pDummy).GetPureScaling(), bCVector(100, 10, 400), "width box");
    ExpectNear(LocalOf(pEntry->m_arrLinks[0].m_pDummy).GetTranslation(), bCVector(0, 85, 200), "width place");

    // In the editor's edit mode both zone marks exist, shrunk to nothing.
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    // A change of mode between game and editor does not rebuild an existing entry by itself in
    // this test, so the collections are cleared first. This also ends the old entry, and the
    // pointer must be fetched again.
    m_pAdmin->ClearAllCollections();
    m_pAdmin->Process();
    pEntry = &EntryOf(eEPropertySetType_NavPath, *pPath);
    ASSERT_EQ(pEntry->m_arrLinks.size(), 5u);
    // The first three links are the same marks as in the game; the zone marks follow at 3 and 4.
    // No zone is linked here, so they exist with their mesh but have no size to be seen.
    for (std::size_t i = 3; i < 5; ++i)
    {
        ExpectNear(LocalOf(pEntry->m_arrLinks[i].m_pDummy).GetPureScaling(), bCVector(0, 0, 0), "zone mark");
        EXPECT_STREQ(static_cast<gCPropertyDummyVisual_PS const *>(
                         pEntry->m_arrLinks[i].m_pDummy->GetPropertySet(eEPropertySetType_PropertyDummyVisual))
                         ->GetMeshFileName()
                         .GetText(),
                     "EditSupporter_CYLINDER._xmsh");
    }
    EXPECT_NE(MaterialOf(pEntry->m_arrLinks[0].m_pDummy), 0) << "the editor shows a closed path as any other";
}

TEST_F(DummyViewTest, ACircleSwitchedOffShowsMaterialTwoAtItsNextPlacementAndOneNeverOnIsNotCollected)
{
    gCCollisionCircle_PS * const pOff   = new gCCollisionCircle_PS;
    pOff->AccessOffset()                = g_NavList<bCVector>({bCVector(0, 0, 0)});
    pOff->AccessRadius()                = g_NavList<TSF32>({100});
    pOff->AccessEnabledAsObstacle()     = TSFalse;
    eCDynamicEntity * const      pNever = Place(bCVector(0, 0, 0), pOff);
    gCCollisionCircle_PS * const pOn    = new gCCollisionCircle_PS;
    pOn->AccessOffset()                 = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(300, 0, 0)});
    pOn->AccessRadius()                 = g_NavList<TSF32>({100, 60});
    pOn->AccessEnabledAsObstacle()      = TSTrue;
    eCDynamicEntity * const pCircle     = Place(bCVector(500, 0, 0), pOn);
    m_pAdmin->EnablePropertyset(eEPropertySetType_CollisionCircle, TSTrue);
    m_pAdmin->Process();
    gCDummyCollectorPSet_Base * const pCircles = m_pAdmin->GetCollector(eEPropertySetType_CollisionCircle);
    // The flag is looked at when collecting, so a circle that is switched off then gets no entry,
    // although its lists are as valid as those of the other one.
    EXPECT_EQ(pCircles->FindEntry(*pNever), -1);
    ASSERT_GE(pCircles->FindEntry(*pCircle), 0);
    gSDummyCollectionEntry const & Entry = EntryOf(eEPropertySetType_CollisionCircle, *pCircle);
    ASSERT_EQ(Entry.m_arrMembers.size(), 2u);
    ASSERT_EQ(Entry.m_arrLinks.size(), 3u);
    EXPECT_EQ(MaterialOf(Entry.m_arrMembers[0].m_pMainDummy), 0);
    ExpectNear(LocalOf(Entry.m_arrMembers[1].m_pMainDummy).GetTranslation(), bCVector(300, 0, 0), "circle 1");
    // Link 0 joins the centres (0, 0, 0) and (300, 0, 0), so it lies at x = 150 and 35 above the
    // ground. Links 1 and 2 are the border lines.
    ExpectNear(LocalOf(Entry.m_arrLinks[0].m_pDummy).GetTranslation(), bCVector(150, 35, 0), "centre line");

    // Writing through the accessor goes past the component's own setter, so nobody is told. The
    // entry stays until the next placement, where Apply shows the circle with material 2.
    pOn->AccessEnabledAsObstacle() = TSFalse;
    ASSERT_EQ(pCircles->Apply(*pCircle), bEResult_Ok);
    EXPECT_EQ(MaterialOf(Entry.m_arrMembers[0].m_pMainDummy), 2);
    EXPECT_EQ(MaterialOf(Entry.m_arrLinks[1].m_pDummy), 2);
    // Switched off through its property: it leaves the view at once.
    pOn->SetEnabledAsObstacle(TSTrue);
    pOn->SetEnabledAsObstacle(TSFalse);
    EXPECT_EQ(pCircles->FindEntry(*pCircle), -1);
}

// A moved circle dummy writes the circles back into the component and
// copies the five circle properties into the circle component of the
// entity's creator; an entity made from no template writes only its own.
TEST_F(DummyViewTest, AMovedCircleDummyIsCopiedIntoTheCreatorsCircleComponent)
{
    eCTemplateEntity * const pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    gCCollisionCircle_PS * const pKind = new gCCollisionCircle_PS;
    pKind->PostInitializeProperties();
    // The template starts with one circle of radius 40, unlike the two circles of the entities, so
    // the copied values cannot be mistaken for its own.
    pKind->AccessOffset() = g_NavList<bCVector>({bCVector(0, 0, 0)});
    pKind->AccessRadius() = g_NavList<TSF32>({40});
    ASSERT_TRUE(pTemplate->AddPropertySet(pKind));
    // The template now holds the component. pKind stays usable until the template's reference is
    // released at the end.
    pKind->ReleaseReference();

    eCDynamicEntity * arrCircles[2] = {};
    for (TSI32 i = 0; i < 2; ++i)
    {
        gCCollisionCircle_PS * const pSet = new gCCollisionCircle_PS;
        pSet->AccessOffset()              = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(300, 0, 0)});
        pSet->AccessRadius()              = g_NavList<TSF32>({100, 60});
        // Count, default radius and type are set to recognisable values, because the write-back
        // has to carry them over to the creator along with the offsets and radii.
        pSet->AccessCircleCount()         = 2;
        pSet->AccessDefaultRadius()       = 75.0f;
        pSet->AccessType()                = gENavObstacleType_Climbable;
        pSet->AccessEnabledAsObstacle()   = TSTrue;
        arrCircles[i]                     = Place(bCVector(2000.0f * static_cast<TSF32>(i), 0, 0), pSet);
        ASSERT_NE(arrCircles[i], nullptr);
    }
    // The first entity gets a creator and the second does not. Both then go through the same
    // steps, which shows that a write-back without a creator goes through as well.
    arrCircles[0]->SetCreator(pTemplate);
    ASSERT_EQ(arrCircles[0]->GetCreator(), pTemplate);
    m_pAdmin->EnablePropertyset(eEPropertySetType_CollisionCircle, TSTrue);
    m_pAdmin->Process();
    for (eCDynamicEntity * const pEntity : arrCircles)
    {
        gSDummyCollectionEntry const & Entry = EntryOf(eEPropertySetType_CollisionCircle, *pEntity);
        ASSERT_EQ(Entry.m_arrMembers.size(), 2u);
        // A circle dummy carries two values: its translation becomes the offset and its X scale
        // the radius. Moving circle 1 from (300, 0, 0) and scaling it from 60 to 90 therefore
        // changes both lists in one edit.
        Entry.m_arrMembers[1].m_pMainDummy->QueryGeometryEntity()->SetLocalMatrix(
            g_DummyAt(g_DummyScaling(90, 50, 90), bCVector(250, 0, -40)));
        gCCollisionCircle_PS const & Circle =
            *static_cast<gCCollisionCircle_PS const *>(pEntity->GetPropertySet(eEPropertySetType_CollisionCircle));
        ASSERT_EQ(Circle.GetOffset().GetCount(), 2);
        EXPECT_EQ(Circle.GetOffset()[1], bCVector(250, 0, -40)) << "the dummy's translation";
        EXPECT_NEAR(Circle.GetRadius()[1], 90.0f, 1e-3f) << "the dummy's X scale";
        // Circle 0 was not moved. The write-back reads back the whole list, and its radius must
        // come out of the dummy's scale unchanged.
        EXPECT_NEAR(Circle.GetRadius()[0], 100.0f, 1e-3f);
    }
    // The creator's list has grown from one circle to two, so the lists are replaced as a whole
    // and not matched up circle by circle.
    ASSERT_EQ(pKind->GetOffset().GetCount(), 2) << "the creator's circles";
    EXPECT_EQ(pKind->GetOffset()[0], bCVector(0, 0, 0));
    EXPECT_EQ(pKind->GetOffset()[1], bCVector(250, 0, -40));
    ASSERT_EQ(pKind->GetRadius().GetCount(), 2);
    EXPECT_NEAR(pKind->GetRadius()[1], 90.0f, 1e-3f);
    EXPECT_EQ(pKind->GetCircleCount(), 2u);
    EXPECT_EQ(pKind->GetDefaultRadius(), 75.0f);
    EXPECT_EQ(pKind->GetType().GetValue(), gENavObstacleType_Climbable);
    // The entity lets go of the template before the test releases its reference, so it is not left
    // pointing at a template that may be gone.
    arrCircles[0]->SetCreator(nullptr);
    pTemplate->ReleaseReference();
}

// A member added through the admin: a path point takes radius 60 at the
// origin without a source, else the source dummy's place and X scale; a
// preferred path's point radius 60 and its centre and radius worked out
// again; a circle radius 100 at the source's place.
TEST_F(DummyViewTest, AddedMembersTakeTheirStartRadiiAndThePreferredPathItsCircleAnew)
{
    gCNavPath_PS * const         pPath   = NewPath({bCVector(0, 0, 0), bCVector(400, 0, 0)}, {50, 70});
    eCDynamicEntity * const      pOn     = Place(bCVector(0, 0, 0), pPath);
    gCPrefPath_PS * const        pPref   = NewPrefPath({bCVector(0, 0, 0), bCVector(200, 0, 0)}, {40, 40});
    eCDynamicEntity * const      pWay    = Place(bCVector(3000, 0, 0), pPref);
    gCCollisionCircle_PS * const pCircle = NewCircle({bCVector(30, 0, 10)}, {45});
    eCDynamicEntity * const      pRound  = Place(bCVector(-3000, 0, 0), pCircle);
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavPath, TSTrue);
    m_pAdmin->EnablePropertyset(eEPropertySetType_PrefPath, TSTrue);
    m_pAdmin->EnablePropertyset(eEPropertySetType_CollisionCircle, TSTrue);
    m_pAdmin->Process();

    eCDynamicEntity * pNew = nullptr;
    // Index 2 equals the current count, so the point is appended. The radii are now 50, 70, 60.
    ASSERT_EQ(m_pAdmin->AddPropertySetMember(eEPropertySetType_NavPath, *pOn, pNew, 2, -1, 0), bEResult_Ok);
    ASSERT_EQ(pPath->GetRadius().GetCount(), 3);
    EXPECT_EQ(pPath->GetPoint()[2], bCVector(0, 0, 0));
    EXPECT_EQ(pPath->GetRadius()[2], 60.0f) << "no source";
    // Inserts a copy of point 1 in front of it: the points become 0, 400, 400, 0 along x and the
    // radii 50, 70, 70, 60. Point and radius lists have to grow at the same index, or later radii
    // would belong to the wrong points.
    ASSERT_EQ(m_pAdmin->AddPropertySetMember(eEPropertySetType_NavPath, *pOn, pNew, 1, 1, 0), bEResult_Ok);
    ASSERT_EQ(pPath->GetRadius().GetCount(), 4);
    EXPECT_EQ(pPath->GetPoint()[1], bCVector(400, 0, 0));
    EXPECT_NEAR(pPath->GetRadius()[1], 70.0f, 1e-3f) << "the source dummy's X scale";

    // A preferred path copies the place of the source but not its radius: the new point gets 60
    // although its source has 40.
    ASSERT_EQ(m_pAdmin->AddPropertySetMember(eEPropertySetType_PrefPath, *pWay, pNew, 2, 1, 0), bEResult_Ok);
    ASSERT_EQ(pPref->GetPointRadius().GetCount(), 3);
    EXPECT_EQ(pPref->GetPoint()[2], bCVector(200, 0, 0));
    EXPECT_EQ(pPref->GetPointRadius()[2], 60.0f);
    // The mean of (0, 0, 0), (200, 0, 0), (200, 0, 0); the farthest reach
    // is the first point's 133.33 + 40 (the new point reaches 66.67 + 60).
    ExpectNear(pPref->GetRadiusOffset(), bCVector(400.0f / 3.0f, 0, 0), "the centre");
    EXPECT_NEAR(pPref->GetRadius(), 400.0f / 3.0f + 40.0f, 1e-3f);

    // The source circle has radius 45, so the expected 100 shows that just the place (30, 0, 10)
    // is taken over.
    ASSERT_EQ(m_pAdmin->AddPropertySetMember(eEPropertySetType_CollisionCircle, *pRound, pNew, 1, 0, 0), bEResult_Ok);
    ASSERT_EQ(pCircle->GetRadius().GetCount(), 2);
    EXPECT_EQ(pCircle->GetOffset()[1], bCVector(30, 0, 10));
    EXPECT_EQ(pCircle->GetRadius()[1], 100.0f) << "whatever the source's radius";
}

// In the editor's edit mode a path is tested afresh: its ends are linked
// anew to the zones the test found, the old links dropped, and the
// navigation admin places each linked end where the path leaves its zone.
TEST_F(DummyViewTest, InEditModeAPathsEndsAreLinkedAnewToTheZonesTheFreshTestFinds)
{
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    eCDynamicEntity * const pWest =
        Place(bCVector(0, 0, 0),
              NewZone({bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(1000, 0, 1000), bCVector(0, 0, 1000)}));
    // The entity itself stands at the origin and only its stakes lie at 30000. Its leaf is
    // therefore inside the region of interest like that of the west zone.
    eCDynamicEntity * const pEast = Place(
        bCVector(0, 0, 0),
        NewZone({bCVector(30000, 0, 0), bCVector(31000, 0, 0), bCVector(31000, 0, 1000), bCVector(30000, 0, 1000)}));
    // The stakes were set directly, so the zones have to be told. The navigation admin's list is
    // checked right after, because a zone missing there could not be found by the path test.
    for (eCDynamicEntity * const pZone : {pWest, pEast})
        static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone))->OnStakesChanged();
    gCNavigationAdmin * const pNavigation = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pNavigation, nullptr);
    ASSERT_EQ(pNavigation->GetNavZonePSList().GetCount(), 2) << "both zones take part in the test";

    struct SCase
    {
        char const *     m_pcWhat;
        bCVector         m_vecEnd;
        eCEntity const * m_pZoneB;
    };
    // In the second case the path ends at x = 20000, between the zones. The expected result is one
    // dead end with no zone B.
    for (SCase const & Case : {SCase{"both ends in a zone", bCVector(30500, 0, 500), pEast},
                               SCase{"the last end outside", bCVector(20000, 0, 500), nullptr}})
    {
        SCOPED_TRACE(Case.m_pcWhat);
        gCNavPath_PS * const    pSet  = NewPath({bCVector(500, 0, 500), Case.m_vecEnd}, {50, 50});
        eCDynamicEntity * const pPath = Place(bCVector(0, 0, 0), pSet);
        ASSERT_NE(pPath, nullptr);
        // Stale links, crossed over.
        pSet->AccessZoneAEntityProxy().SetEntity(pEast);
        pSet->AccessZoneBEntityProxy().SetEntity(pWest);
        m_pAdmin->EnablePropertyset(eEPropertySetType_NavPath, TSTrue);
        // Cleared first so that the following frame builds the path entry anew, which is when the
        // fresh test and the linking happen.
        m_pAdmin->ClearAllCollections();
        m_pAdmin->Process();
        ASSERT_GE(m_pAdmin->GetCollector(eEPropertySetType_NavPath)->FindEntry(*pPath), 0);
        EXPECT_EQ(pSet->GetZoneAEntityProxy().GetEntity(), pWest);
        EXPECT_EQ(pSet->GetZoneBEntityProxy().GetEntity(), Case.m_pZoneB);
        EXPECT_EQ(pSet->GetNavTestResult(),
                  Case.m_pZoneB ? gENavTestResult_Succeeded : gENavTestResult_NavPathWithOneDeadEnd);
        // 1.5 before the crossing of the first segment with the west zone's
        // border, measured from half a unit behind the path's end inside
        // the zone; the margins beside it at the point radius.
        ExpectNear(pSet->GetZoneAIntersectionCenter(), bCVector(999, 0, 500), "zone A centre");
        // The margin lies 50 to one side of the line z = 500, at 450 or 550. The absolute value
        // leaves open which side is the first.
        EXPECT_NEAR(std::abs(pSet->GetZoneAIntersectionMargin1().GetZ() - 500.0f), 50.0f, 1e-3f);
        if (Case.m_pZoneB)
            ExpectNear(pSet->GetZoneBIntersectionCenter(), bCVector(30001, 0, 500), "zone B centre");
        else
            ExpectNear(pSet->GetZoneBIntersectionCenter(), bCVector(0, 0, 0), "no end placed");
        // The path is taken out of the view, the tree and the world, so the next case tests its
        // own path against the same two zones and nothing else.
        m_pAdmin->DisableAllPropertySets();
        Unplace(pPath);
        pPath->Kill();
    }
}

TEST_F(DummyViewTest, APreferredPathWithoutPointsKeepsAZeroCircle)
{
    gCPrefPath_PS * const pSet    = new gCPrefPath_PS;
    pSet->AccessPoint()           = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(200, 0, 0)});
    pSet->AccessPointRadius()     = g_NavList<TSF32>({50, 30});
    eCDynamicEntity * const pPath = Place(bCVector(0, 0, 0), pSet);
    m_pAdmin->EnablePropertyset(eEPropertySetType_PrefPath, TSTrue);
    m_pAdmin->Process();
    ASSERT_EQ(EntryOf(eEPropertySetType_PrefPath, *pPath).m_arrMembers.size(), 2u);
    EXPECT_EQ(EntryOf(eEPropertySetType_PrefPath, *pPath).m_arrLinks.size(), 3u) << "three marks on the first segment";
    EXPECT_EQ(MaterialOf(EntryOf(eEPropertySetType_PrefPath, *pPath).m_arrMembers[0].m_pMainDummy), 9);
    // One point of radius 50 at the origin is left, so it is itself the centre and the circle's
    // radius is its own.
    ASSERT_EQ(m_pAdmin->DeletePropertySetMember(eEPropertySetType_PrefPath, *pPath, 1), bEResult_Ok);
    EXPECT_EQ(pSet->GetRadiusOffset(), bCVector(0, 0, 0));
    EXPECT_EQ(pSet->GetRadius(), 50.0f);
    // Deleting the last point leaves no mean to form. Centre and radius must both come out as
    // exact zeros, which a division by the point count of 0 would not give.
    ASSERT_EQ(m_pAdmin->DeletePropertySetMember(eEPropertySetType_PrefPath, *pPath, 0), bEResult_Ok);
    EXPECT_EQ(pSet->GetPoint().GetCount(), 0);
    EXPECT_EQ(pSet->GetRadiusOffset(), bCVector(0, 0, 0));
    EXPECT_EQ(pSet->GetRadius(), 0.0f);
    // A new point takes radius 60; the circle follows.
    eCDynamicEntity * pNew = nullptr;
    // Adding works on an entry without members too: with no source the point lands at the origin,
    // and the circle around this one point has its radius of 60.
    ASSERT_EQ(m_pAdmin->AddPropertySetMember(eEPropertySetType_PrefPath, *pPath, pNew, 0, -1, 0), bEResult_Ok);
    ASSERT_EQ(pSet->GetPointRadius().GetCount(), 1);
    EXPECT_EQ(pSet->GetPointRadius()[0], 60.0f);
    EXPECT_EQ(pSet->GetRadius(), 60.0f);
}

TEST_F(DummyViewTest, ADummyTheWorldDeclinesIsNotRecordedAndTheNextRefreshMakesIt)
{
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    gCDummyCollectorPSet_Base * const pZones = m_pAdmin->GetCollector(eEPropertySetType_NavZone);
    // From here on the world creates no entities. The added stake makes the counts differ, so
    // Refresh takes the old dummies down and then gets no replacements.
    m_pWorld->World().SetRefuseEntities(TSTrue);
    static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone))
        ->AccessPoint()
        .Add(bCVector(0, 0, 300));
    ASSERT_EQ(pZones->Refresh(*pZone), bEResult_Ok);
    // A null dummy recorded as a member would be dereferenced by the next placement or write-back,
    // so the lists must be empty and not filled with nulls.
    EXPECT_TRUE(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrMembers.empty()) << "nothing made, nothing recorded";
    EXPECT_TRUE(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrLinks.empty());
    ASSERT_EQ(pZones->Apply(*pZone), bEResult_Ok) << "a write-back over no dummies";
    m_pWorld->World().SetRefuseEntities(TSFalse);
    // The stakes are set afresh, so the following check does not depend on what the write-back
    // without dummies left in the list.
    static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone))->AccessPoint() =
        g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)});
    ASSERT_EQ(pZones->Refresh(*pZone), bEResult_Ok);
    EXPECT_EQ(EntryOf(eEPropertySetType_NavZone, *pZone).m_arrMembers.size(), 3u);

    // Collected while the world refuses: an entry without supporter, which
    // still goes with its entity.
    eCDynamicEntity * const pLate =
        Place(bCVector(600, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)}));
    // Set after Place, which itself needs the world to create the entity, and lifted again right
    // after Collect.
    m_pWorld->World().SetRefuseEntities(TSTrue);
    ASSERT_EQ(pZones->Collect(*pLate), bEResult_Ok);
    m_pWorld->World().SetRefuseEntities(TSFalse);
    ASSERT_GE(pZones->FindEntry(*pLate), 0);
    EXPECT_EQ(pZones->GetDummyEntity(*pLate), nullptr);
    // The return value speaks of the supporter and not of the entry. The entry is dropped although
    // the call answers False.
    EXPECT_EQ(pZones->RemoveFromCollection(*pLate), bEResult_False) << "no supporter to kill";
    EXPECT_EQ(pZones->FindEntry(*pLate), -1) << "but no entry is left pointing at the entity";
}

TEST_F(DummyViewTest, RunTimeObjectEntriesFollowTheListTheyAreGiven)
{
    m_pAdmin->EnablePropertyset(eEPropertySetType_NegZone, TSTrue);
    // One frame is needed to create the collector. No entity with such a component is placed, so
    // it starts without entries.
    m_pAdmin->Process();
    gCDummyCollectorNegZone * const pNegZones =
        static_cast<gCDummyCollectorNegZone *>(m_pAdmin->GetCollector(eEPropertySetType_NegZone));
    ASSERT_NE(pNegZones, nullptr);
    // The objects live on the stack and the collector keeps plain pointers to them. The test
    // therefore has to empty the collector before it ends.
    gCNegZone_PSObj A;
    A.SetWorldPoint(g_NavList<bCVector>({bCVector(1000, 0, 0), bCVector(1100, 0, 0), bCVector(1100, 0, 100)}));
    gCNegZone_PSObj B;
    B.SetWorldPoint(g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(100, 0, 0)}));
    B.SetNavTestResult(gENavTestResult_NegZoneIllegalBuild);
    bTPtrArray<gCNegZone_PSObj *> arrObjects;
    arrObjects.Add(&A);
    arrObjects.Add(&B);
    pNegZones->CollectPSObjects(arrObjects);
    ASSERT_EQ(pNegZones->GetEntryCount(), 2);
    gSDummyCollectionEntry const & First = pNegZones->GetEntry(0);
    // These entries come from run-time objects, so no entity belongs to them. Code that walks the
    // entries has to expect a null entity here.
    EXPECT_EQ(First.m_pEntity, nullptr);
    ASSERT_EQ(First.m_arrMembers.size(), 3u);
    EXPECT_EQ(NameOf(First.m_arrMembers[0].m_pMainDummy), "NegStake_Index_0");
    // Run-time objects give their points in world space, and the dummies take them as they are,
    // without an entity's matrix in between.
    ExpectNear(LocalOf(First.m_arrMembers[2].m_pMainDummy).GetTranslation(), bCVector(1100, 0, 100), "world point");
    EXPECT_EQ(MaterialOf(First.m_arrMembers[0].m_pMainDummy), 0);
    EXPECT_EQ(MaterialOf(pNegZones->GetEntry(1).m_arrMembers[0].m_pMainDummy), 5) << "a failed test";
    EXPECT_EQ(pNegZones->GetReferencedEntityAt(0), nullptr);

    // Object A left the region of interest.
    arrObjects.RemoveAt(0);
    // The list is the full set and not an addition. The entry of the object no longer in it is
    // dropped, the other one moves to index 0, and references fetched before this call must not be
    // used any more.
    pNegZones->CollectPSObjects(arrObjects);
    ASSERT_EQ(pNegZones->GetEntryCount(), 1);
    EXPECT_EQ(pNegZones->GetEntry(0).m_pRuntimeObject, &B);
    // An empty list clears the entries, and with them the last pointer to a local object.
    pNegZones->CollectPSObjects(bTPtrArray<gCNegZone_PSObj *>());
    EXPECT_EQ(pNegZones->GetEntryCount(), 0);
}

TEST_F(DummyViewTest, WhileTheGameRunsOnCompiledDataTheViewShowsTheMapsRunTimeObjectsInTheArea)
{
    gCNavigationAdmin * const pNavigation = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pNavigation, nullptr);
    m_pAdmin->EnablePropertyset(eEPropertySetType_NegZone, TSTrue);
    m_pAdmin->Process();
    gCDummyCollectorNegZone * const pNegZones =
        static_cast<gCDummyCollectorNegZone *>(m_pAdmin->GetCollector(eEPropertySetType_NegZone));
    ASSERT_NE(pNegZones, nullptr);

    // The map owns its records: one near the centre, one far outside.
    gCNegZone_PSObj * const pNear = new gCNegZone_PSObj;
    pNear->SetWorldPoint(g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100)}));
    // Centre and radius are set by hand next to the points, since nothing here derives them. The
    // near object lies about 71 from the origin, well within the 1000 asked for below; the far one
    // lies at 90050.
    pNear->SetWorldRadiusOffset(bCVector(50, 0, 50));
    pNear->SetRadius(80.0f);
    gCNegZone_PSObj * const pFar = new gCNegZone_PSObj;
    pFar->SetWorldPoint(g_NavList<bCVector>({bCVector(90000, 0, 0), bCVector(90100, 0, 0)}));
    pFar->SetWorldRadiusOffset(bCVector(90050, 0, 0));
    pFar->SetRadius(50.0f);
    bTValArray<gCNegZone_PSObj *> arrNegZones;
    arrNegZones.Add(pNear);
    arrNegZones.Add(pFar);
    gCNavigationMap & Map = pNavigation->GetNavigationMap();
    Map.SetPSObjLists(arrNegZones, bTValArray<gCCollisionCircle_PSObj *>(), bTValArray<gCPrefPath_PSObj *>());

    // Without compiled data the view keeps to the components.
    EXPECT_FALSE(pNavigation->UsePSObjectsForDummyColl());
    // The lists are filled already, but the flag for compiled data is off, so the run-time objects
    // must not show up.
    EXPECT_EQ(pNegZones->CollectAutomatic(bCVector(0, 0, 0), 1000.0f), bEResult_Ok);
    EXPECT_EQ(pNegZones->GetEntryCount(), 0);

    Map.SetRunningWithCompiledData(TSTrue);
    EXPECT_TRUE(pNavigation->UsePSObjectsForDummyColl());
    EXPECT_EQ(pNegZones->CollectAutomatic(bCVector(0, 0, 0), 1000.0f), bEResult_Ok);
    ASSERT_EQ(pNegZones->GetEntryCount(), 1);
    EXPECT_EQ(pNegZones->GetEntry(0).m_pRuntimeObject, pNear);

    // In the editor the components are shown again.
    m_Game.App().SetMode(gCTestGameApp::EMode::EditorPlaying);
    EXPECT_FALSE(pNavigation->UsePSObjectsForDummyColl());
    m_Game.App().SetMode(gCTestGameApp::EMode::Game);

    // The entries point at the map's records, so the view is emptied before DeletePSObjLists frees
    // them. In the other order the collector would be left with dangling pointers.
    pNegZones->CollectPSObjects(bTPtrArray<gCNegZone_PSObj *>());
    Map.SetRunningWithCompiledData(TSFalse);
    Map.DeletePSObjLists();
}

TEST_F(DummyViewTest, FreePointsAnchorsAndDoorsStandWhereTheirTablesPutThem)
{
    eCDynamicEntity * const pPoint  = Place(bCVector(0, 0, 0), new gCAIHelper_FreePoint_PS);
    eCDynamicEntity * const pAnchor = Place(bCVector(500, 0, 0), new gCAnchor_PS);
    m_pAdmin->EnablePropertyset(eEPropertySetType_AIHelper_FreePoint, TSTrue);
    m_pAdmin->EnablePropertyset(eEPropertySetType_Anchor, TSTrue);
    m_pAdmin->Process();
    gSDummyCollectionEntry const & Point = EntryOf(eEPropertySetType_AIHelper_FreePoint, *pPoint);
    ASSERT_EQ(Point.m_arrMembers.size(), 1u);
    ASSERT_EQ(Point.m_arrLinks.size(), 1u);
    eCEntity const * const pMain = Point.m_arrMembers[0].m_pMainDummy;
    EXPECT_EQ(NameOf(pMain), "Freepoint_MainDummy");
    // The sine of 1.57 is almost exactly 1, so the main dummy stands practically 45 along z and
    // 125 up.
    ExpectNear(LocalOf(pMain).GetTranslation(), bCVector(0, 125, 45 * std::sin(1.57f)), "in front of the point");
    EXPECT_NEAR(LocalOf(pMain).GetPureScaling().GetX(), 70.0f, 1e-3f);
    EXPECT_FALSE(pMain->IsPickingEnabled());
    EXPECT_EQ(MaterialOf(pMain), 8);
    EXPECT_EQ(NameOf(Point.m_arrLinks[0].m_pDummy), "Freepoint_SecondaryDummy");
    EXPECT_EQ(MaterialOf(Point.m_arrLinks[0].m_pDummy), 3);

    gSDummyCollectionEntry const & Anchor = EntryOf(eEPropertySetType_Anchor, *pAnchor);
    ASSERT_EQ(Anchor.m_arrMembers.size(), 1u);
    ASSERT_EQ(Anchor.m_arrLinks.size(), 1u);
    ExpectNear(LocalOf(Anchor.m_arrMembers[0].m_pMainDummy).GetPureScaling(), bCVector(20, 200, 20), "column");
    // The column is the member and the ball a link, so one anchor has exactly one member index, 0.
    ExpectNear(LocalOf(Anchor.m_arrLinks[0].m_pDummy).GetTranslation(), bCVector(0, 400, 0), "the ball above");
    EXPECT_EQ(MaterialOf(Anchor.m_arrLinks[0].m_pDummy), 3);
}

// --- the game's editor component ------------------------------------------------------------------

TEST(GameEditorEntityPropertySet, IsVersionOneNotEditorRelevantAndQuietWithoutEntityOrModule)
{
    gCEditorEntityPropertySet * const pLoose = new gCEditorEntityPropertySet;
    EXPECT_EQ(pLoose->GetVersion(), 1);
    EXPECT_FALSE(pLoose->IsEditorRelevant());
    EXPECT_EQ(pLoose->GetPropertySetType(), eEPropertySetType_EditorEntityPropertySet);
    // Create and Destroy must both get by without an entity, since the component belongs to none
    // here.
    EXPECT_EQ(pLoose->Create(), bEResult_Ok);
    pLoose->Destroy();
    pLoose->ReleaseReference();

    // No application: no module to tell of a move or of the end.
    ASSERT_EQ(gCDummyCollectorAdmin::GetInstance(), nullptr);
    // Built by hand and not through a world, so the test creates, destroys and releases it itself.
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCEditorEntityPropertySet * const pSet = new gCEditorEntityPropertySet;
    ASSERT_TRUE(pEntity->AddPropertySet(pSet));
    pSet->ReleaseReference();
    // The move notifies the component, which finds no admin to pass it on to. It must return
    // quietly and leave the new position in force.
    pEntity->SetLocalMatrix(g_NavTranslation(10, 0, 0));
    EXPECT_EQ(pEntity->GetWorldPosition(), bCVector(10, 0, 0));
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

TEST_F(DummyViewTest, TheEditorComponentMovesTheSupporterAndItsRemovalDropsTheEntries)
{
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0), NewZone({bCVector(0, 0, 0), bCVector(300, 0, 0), bCVector(300, 0, 300)}));
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->Process();
    gCDummyCollectorPSet_Base * const pZones     = m_pAdmin->GetCollector(eEPropertySetType_NavZone);
    eCDynamicEntity * const           pSupporter = pZones->GetDummyEntity(*pZone);
    ASSERT_NE(pSupporter, nullptr);
    // No frame follows. The editor component passes the move on at once, so the supporter and the
    // dummies below it stay with the zone.
    pZone->SetLocalMatrix(g_NavTranslation(70, 0, -30));
    ExpectNear(pSupporter->GetLocalMatrix().GetTranslation(), bCVector(70, 0, -30), "the supporter follows");
    ExpectNear(m_pAdmin->GetEntityCollector()->GetEntityDummy(*pZone)->GetLocalMatrix().GetTranslation(),
               bCVector(70, 100, -30), "so does the entity dummy");

    // A free-standing editor component that goes tells nobody.
    gCEditorEntityPropertySet * const pLoose = new gCEditorEntityPropertySet;
    pLoose->Destroy();
    pLoose->ReleaseReference();
    EXPECT_EQ(pZones->GetEntryCount(), 1);

    // The entity lets its editor component go: it leaves the view with it.
    ASSERT_TRUE(pZone->RemovePropertySet(bCString("gCEditorEntityPropertySet")));
    EXPECT_EQ(pZones->GetEntryCount(), 0);
    EXPECT_TRUE(m_pAdmin->GetEntityList().empty());
    EXPECT_EQ(m_pAdmin->GetEntityCollector()->GetEntityDummy(*pZone), nullptr);
}

TEST_F(DummyViewTest, AnIllegalZoneShowsTheFailedMaterialAndStoresItsVerdictADoorItsImage)
{
    // Edges that cross: an illegal build.
    eCDynamicEntity * const pZone =
        Place(bCVector(0, 0, 0),
              NewZone({bCVector(0, 0, 0), bCVector(300, 0, 300), bCVector(300, 0, 0), bCVector(0, 0, 300)}));
    eCDynamicEntity * const pDoor = Place(bCVector(900, 0, 0), new gCDoor_PS);
    m_pAdmin->EnablePropertyset(eEPropertySetType_NavZone, TSTrue);
    m_pAdmin->EnablePropertyset(eEPropertySetType_Door, TSTrue);
    m_pAdmin->Process();
    gSDummyCollectionEntry const & Zone = EntryOf(eEPropertySetType_NavZone, *pZone);
    ASSERT_EQ(Zone.m_arrMembers.size(), 4u);
    // The verdict colours the entry as a whole, stakes and links alike, and is not limited to the
    // two edges that cross.
    for (gSDummyCollectionMember const & Member : Zone.m_arrMembers)
        EXPECT_EQ(MaterialOf(Member.m_pMainDummy), 5);
    for (gSDummyLink const & Link : Zone.m_arrLinks)
        EXPECT_EQ(MaterialOf(Link.m_pDummy), 5);
    // The verdict is also stored in the component, so it can be read there without asking the
    // collector.
    EXPECT_EQ(static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone))->GetNavTestResult(),
              gENavTestResult_NavZoneIllegalBuild);

    gSDummyCollectionEntry const & Door = EntryOf(eEPropertySetType_Door, *pDoor);
    ASSERT_EQ(Door.m_arrMembers.size(), 1u);
    // A door is a single place, so it has one member and nothing to link.
    EXPECT_TRUE(Door.m_arrLinks.empty());
    eCEntity const * const pMain = Door.m_arrMembers[0].m_pMainDummy;
    EXPECT_EQ(NameOf(pMain), "Door_MainDummy");
    EXPECT_STREQ(
        static_cast<gCPropertyDummyVisual_PS const *>(pMain->GetPropertySet(eEPropertySetType_PropertyDummyVisual))
            ->GetMeshFileName()
            .GetText(),
        "EditSupporter_'DOOR'._xmsh");
    ExpectNear(LocalOf(pMain).GetTranslation(), bCVector(0, 0, 0), "at the door");
}

TEST_F(DummyViewTest, ATiltedCirclesDummiesStandUprightAndItsBorderLinesLieLevel)
{
    gCCollisionCircle_PS * const pSet = new gCCollisionCircle_PS;
    pSet->AccessOffset()              = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(300, 0, 0)});
    pSet->AccessRadius()              = g_NavList<TSF32>({100, 60});
    pSet->AccessEnabledAsObstacle()   = TSTrue;
    eCDynamicEntity * const pCircle   = Place(bCVector(0, 0, 0), pSet);
    // Tilted about Z and turned about Y, so an upright axis in the circle's own space is no longer
    // upright in the world.
    bCMatrix                matTilt   = g_DummyThen(g_DummyRotationZ(0.4f), g_DummyRotationY(0.7f));
    pCircle->SetLocalMatrix(matTilt);
    m_pAdmin->EnablePropertyset(eEPropertySetType_CollisionCircle, TSTrue);
    m_pAdmin->Process();
    gSDummyCollectionEntry const & Entry = EntryOf(eEPropertySetType_CollisionCircle, *pCircle);
    ASSERT_EQ(Entry.m_arrMembers.size(), 2u);
    ASSERT_EQ(Entry.m_arrLinks.size(), 3u);
    // The dummy's local matrix followed by the circle's world matrix gives its place in the world.
    // The local matrix has to contain the counter-rotation, or the Y axis would lean with the
    // entity.
    bCMatrix const matCylinder = g_DummyThen(LocalOf(Entry.m_arrMembers[0].m_pMainDummy), pCircle->GetWorldMatrix());
    ExpectNear(matCylinder.GetYAxis(), bCVector(0, 50, 0), "the cylinder stands upright");
    // Starts at 1 because link 0 is the centre line; links 1 and 2 are the border lines.
    for (std::size_t i = 1; i < 3; ++i)
    {
        bCMatrix const matLine = g_DummyThen(LocalOf(Entry.m_arrLinks[i].m_pDummy), pCircle->GetWorldMatrix());
        EXPECT_NEAR(matLine.GetXAxis().GetY(), 0.0f, 1e-3f) << "border line " << i << " lies level";
    }
}

TEST_F(DummyViewTest, ViewWeatherZonesFlipsTheAreaDebugDrawingAndViewSoundsNothing)
{
    eCAreaAdmin * const pAreas = eCAreaAdmin::GetInstance();
    ASSERT_NE(pAreas, nullptr);
    // The flag belongs to the area admin and not to the collector admin, so the test works from
    // whatever value it finds.
    TSBool const bBefore = pAreas->IsRenderDebugEnabled();
    m_pAdmin->ViewWeatherZones();
    EXPECT_EQ(pAreas->IsRenderDebugEnabled(), !bBefore);
    // ViewSounds must leave both the area drawing and the enabled types as they are.
    m_pAdmin->ViewSounds();
    EXPECT_EQ(pAreas->IsRenderDebugEnabled(), !bBefore);
    EXPECT_TRUE(m_pAdmin->GetEnabledTypes().empty());
    // A second call flips the drawing back, which checks the toggle and also leaves the area admin
    // as it was found.
    m_pAdmin->ViewWeatherZones();
    EXPECT_EQ(pAreas->IsRenderDebugEnabled(), bBefore);
}
