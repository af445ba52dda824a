// Maps: the class facts and the own block with its legacy form, world to
// map coordinates and the marker's turn, marker pictures and texts, the
// pick under a point, the containment tests with dead and missing entities,
// inserting and removing markers and quests, the sizes and CanUse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/inventory/ts_map_ps.h"
#include "game/inventory/ts_mapinfo_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    // Returns the whole content wherever the stream stood, and leaves the position moved. If the
    // stream hands out no buffer, the result is empty.
    std::vector<TSU8> MapBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
    }

    class Map : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The game's mounts and a folder for the string table.
            m_Game.Files().Write(
                "bin/mountlist.ini",
                g_HeadlessMountList("..",
                                    {"ini=data/ini", "appdata=data/appdata", "save=data/save",
                                     "statistics=data/statistics", "data/common/workspace", "data/common/projects",
                                     "data/common/templates", "data/common/meshes", "data/common/materials",
                                     "data/common/images", "data/common/effects", "data/compiled", "data/loc"}));
            // Points the string table at the CSV below, under the data/loc folder mounted above.
            m_Game.Files().Write("data/loc/loc.ini", "[strings]\r\nprefix=focus_unique\r\ncsv=#K4:/data/loc/doc.csv\r\n"
                                                     "bin=#K4:/data/loc/doc.bin\r\n");
            // Only Alpha and Beta get a row. The identifier is FO_MAP_ followed by the entity's
            // name, so a marker for another name finds no text here.
            m_Game.Files().Write("data/loc/doc.csv", "ID|English_Text\r\nFO_MAP_Alpha|Alpha's place\r\n"
                                                     "FO_MAP_Beta|Beta's place\r\n");
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            // The tables of this sandbox, read anew.
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            // The sample world has to be on disk before StartWorld can load it from the Projects
            // folder.
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            // The reference from CreateObject belongs to the fixture until TearDown releases it.
            m_pMap = static_cast<gCMap_PS *>(gCMap_PS::CreateObject());
            // The vertical axis runs against world Z: the top edge is Z 1000 and the bottom edge Z
            // 0. A point at X 250, Z 750 lies at U 250 / 1000 = 0.25 and V (1000 - 750) / 1000 =
            // 0.25.
            m_pMap->SetMapTopLeft(bCVector2(0.0f, 1000.0f));
            m_pMap->SetMapBottomRight(bCVector2(1000.0f, 0.0f));
        }
        void TearDown() override
        {
            // Drops the tables read from this sandbox, so that a later test does not get its
            // strings from them.
            eCLocAdmin2::Shutdown();
            // The entries live as long as the map's proxies: unbind them first.
            for (eSScriptBase * pEntry : m_arrEntries)
                pEntry->m_pScriptModule = nullptr;
            // Gives back the reference from CreateObject. The entries must not be touched after
            // this point.
            m_pMap->ReleaseReference();
        }
        // A world entity of that name at X, Z, facing along the direction.
        eCDynamicEntity * Entity(char const * a_pcName, TSF32 a_fX, TSF32 a_fZ,
                                 bCVector const & a_vecFacing = bCVector(0.0f, 0.0f, 1.0f))
        {
            // Markers hold only a name, so the entity has to be in the current world under that
            // name for the map to find it.
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            pEntity->SetName(bCString(a_pcName));
            bCMatrix matPlace;
            matPlace.SetIdentity();
            // The direction goes into the matrix before the position. The default facing, along
            // positive Z, is the one that gives a marker angle of 0.
            matPlace.LookAt(a_vecFacing);
            matPlace.ModifyTranslation(bCVector(a_fX, 0.0f, a_fZ));
            pEntity->SetToWorldMatrix(matPlace);
            return pEntity;
        }
        // The entity keeps its own reference to the set, so the local one is released and the
        // returned pointer is valid only while the entity holds the set. EXPECT_TRUE is used
        // because the ASSERT macros cannot stand in a function that returns a value.
        template <typename T> T * Add(eCEntity * a_pEntity)
        {
            T * pSet = static_cast<T *>(T::CreateObject());
            EXPECT_TRUE(a_pEntity->AddPropertySet(pSet));
            pSet->ReleaseReference();
            return pSet;
        }
        // A dead entity is one whose script routine has the AI mode Dead; the set is added here
        // because Entity makes none.
        void MakeDead(eCEntity * a_pEntity) { Add<gCScriptRoutine_PS>(a_pEntity)->AccessAIMode() = gEAIMode_Dead; }
        // The narrow string is a temporary, so its text is copied into the result before it goes.
        std::string Text(bCUnicodeString const & a_strText) { return bCString(a_strText).GetText(); }

        CGameSandbox                m_Game;
        // A member, so it exists before SetUp starts the game and the game can take it as its
        // script admin.
        gCRecordingScriptAdmin      m_Scripts;
        gCMap_PS *                  m_pMap     = nullptr;
        // Only its address is used, as a script module that is not null.
        int                         m_iLibrary = 0;
        // The entries a test has bound to m_iLibrary. A test that binds one must add it here, or
        // TearDown will not unbind it.
        std::vector<eSScriptBase *> m_arrEntries;
    };
} // namespace

TEST(MapClass, ClassFactsPropertiesDefaultsAndOwnBlocks)
{
    g_ExpectProperties(gCMap_PS::GetThisType(), {{"Marker", "", "", 0, "bTObjArray<class gCMapEntry>"},
                                                 {"Title", "", "", 0, "eCLocString"},
                                                 {"Image", "", "", 0, "eCGuiBitmapProxy2"},
                                                 {"DefaultMarkerImage", "", "", 0, "eCGuiBitmapProxy2"},
                                                 {"MapTopLeft", "", "", 0, "bCVector2"},
                                                 {"MapBottomRight", "", "", 0, "bCVector2"},
                                                 {"CanUse", "", "", 0, "eCScriptProxyScript"},
                                                 {"Priority", "", "", 0, "long"}});
    g_ExpectProperties(gCMapEntry::GetThisType(), {{"Entity", "Setup", "", 0, "eCEntityStringProxy"},
                                                   {"Overlay", "Setup", "", 1, "eCGuiBitmapProxy2"}});
    EXPECT_TRUE(gCMapEntry::GetThisType().GetPropertyType(0).IsPatchable());
    auto * pMap = static_cast<gCMap_PS *>(gCMap_PS::CreateObject());
    EXPECT_EQ(pMap->GetPropertySetType(), eEPropertySetType_Map);
    EXPECT_EQ(pMap->GetVersion(), 2);
    EXPECT_STREQ(pMap->GetTitle().GetID().GetText(), "HUD2_Written_Map_Default");
    EXPECT_STREQ(pMap->GetImage().GetName().GetText(), "img_map_defaultmap");
    EXPECT_STREQ(pMap->GetDefaultMarkerImage().GetName().GetText(), "img_map_defaultmarker");
    EXPECT_EQ(pMap->GetPriority(), 0u);
    bCMemoryStream Own;
    EXPECT_TRUE(pMap->OnWrite(Own));
    // The own block is the version alone, 2 as 16 bits with the low byte first. The markers are
    // not in it; they travel with the properties.
    EXPECT_EQ(MapBytes(Own), (std::vector<TSU8>{2, 0}));
    // The corners read as lengths.
    bCPropertyTypeBase const * pCorner = gCMap_PS::GetThisType().FindPropertyTemplate(bCString("MapTopLeft"));
    ASSERT_NE(pCorner, nullptr);
    // Lengths are kept in centimetres: 2m becomes 200 and -50cm becomes -50.
    EXPECT_TRUE(pCorner->SetValueFromText(pMap, bCString("2m; -50cm")));
    EXPECT_EQ(pMap->GetMapTopLeft().GetX(), 200.0f);
    EXPECT_EQ(pMap->GetMapTopLeft().GetY(), -50.0f);
    // Both components are required; a single length is refused.
    EXPECT_FALSE(pCorner->SetValueFromText(pMap, bCString("2m")));
    pMap->ReleaseReference();
}

TEST(MapClass, AVersionOneBlockDropsItsRecordsAndABadCountFailsTheRead)
{
    // Two legacy records: a string, a vector and a bool each.
    bCMemoryStream Legacy;
    // The legacy form begins with a 16-bit version, a signed 32-bit record count and one more
    // 32-bit value, followed by the records.
    Legacy.Write(static_cast<TSU16>(1));
    Legacy.Write(static_cast<TSI32>(2));
    Legacy.Write(static_cast<TSU32>(77));
    for (char const * pcName : {"Old_A", "Old_B"})
    {
        Legacy << bCString(pcName);
        for (TSF32 fCoordinate : {1.0f, 2.0f, 3.0f})
            Legacy.Write(fCoordinate);
        Legacy.Write(true);
    }
    Legacy.Write(static_cast<TSU8>(0xAB)); // what follows the block
    Legacy.Seek(0, bEStreamSeekMode_Begin);
    gCMap_PS Map;
    // One marker is present before the read, so the check below can show that the two old records
    // neither add to the list nor replace it: the count stays 1.
    Map.InsertEntity(bCString("Kept"), bCString());
    EXPECT_TRUE(Map.OnRead(Legacy));
    EXPECT_EQ(Map.GetMarkerCount(), 1) << "the markers stay as the properties gave them";
    TSU8 u8Next = 0;
    // Had the read stopped short or gone too far, this byte would not be the 0xAB written right
    // behind the second record.
    Legacy.Read(u8Next);
    EXPECT_EQ(u8Next, 0xAB) << "the whole block was read";

    struct SCase
    {
        char const * m_pcWhat;
        // The count the block claims. Each case really holds two well-formed records, so the count
        // alone makes the read fail.
        TSI32        m_iCount;
    };
    for (SCase const & Case :
         {SCase{"more records than bytes", 3}, SCase{"a negative count", -1}, SCase{"above the cap", 65537}})
    {
        // A new stream for each case, since a failed one stays marked as failed.
        bCMemoryStream Bad;
        Bad.Write(static_cast<TSU16>(1));
        Bad.Write(Case.m_iCount);
        Bad.Write(static_cast<TSU32>(0));
        for (int i = 0; i < 2; ++i)
        {
            Bad << bCString("X");
            for (TSF32 fCoordinate : {1.0f, 2.0f, 3.0f})
                Bad.Write(fCoordinate);
            Bad.Write(false);
        }
        Bad.Seek(0, bEStreamSeekMode_Begin);
        // Made anew for each case and before the read, so a report from an earlier case cannot
        // satisfy the check.
        FaultCapture Faults;
        EXPECT_FALSE(Map.OnRead(Bad)) << Case.m_pcWhat;
        EXPECT_TRUE(Bad.IsFailed()) << Case.m_pcWhat;
        EXPECT_TRUE(Faults.Reported("the old marker block claims")) << Case.m_pcWhat;
    }
}

TEST_F(Map, WorldPositionsBecomeFractionsOfThePictureAndTheInsideTestIsStrict)
{
    Entity("Alpha", 250.0f, 750.0f);
    // X 1000 is exactly the right edge, so U comes out as 1.
    Entity("Edge", 1000.0f, 500.0f);
    // Beyond two edges: U is 2000 / 1000 = 2 and V is (1000 + 500) / 1000 = 1.5.
    Entity("Far", 2000.0f, -500.0f);
    for (char const * pcName : {"Alpha", "Edge", "Far"})
        ASSERT_TRUE(m_pMap->InsertEntity(bCString(pcName), bCString()));
    // The angle starts at 7, a value the call would not produce, to show whether it was written.
    TSF32 fU = 0.0f, fV = 0.0f, fAngle = 7.0f;
    ASSERT_TRUE(m_pMap->CalcMarkerData(0, fU, fV, fAngle));
    EXPECT_FLOAT_EQ(fU, 0.25f);
    EXPECT_FLOAT_EQ(fV, 0.25f);
    EXPECT_EQ(fAngle, 7.0f) << "no map information: no turn";
    ASSERT_TRUE(m_pMap->CalcMarkerData(1, fU, fV, fAngle));
    EXPECT_FLOAT_EQ(fU, 1.0f);
    ASSERT_TRUE(m_pMap->CalcMarkerData(2, fU, fV, fAngle));
    EXPECT_FLOAT_EQ(fU, 2.0f) << "not clamped";
    EXPECT_FLOAT_EQ(fV, 1.5f);
    EXPECT_TRUE(m_pMap->ContainsEntity(bCString("Alpha")));
    EXPECT_FALSE(m_pMap->ContainsEntity(bCString("Edge"))) << "on the edge is outside";
    // By index the test works as by name; index 2 is Far, which lies outside.
    EXPECT_FALSE(m_pMap->ContainsEntity(2));
    EXPECT_FALSE(m_pMap->ContainsEntity(3)) << "an index outside";
    EXPECT_TRUE(m_pMap->ContainsEntity(bCString("Nobody"))) << "a missing entity counts as inside";
    // Alpha is inside, but Edge and Far are not, so a single marker on the map is not enough.
    EXPECT_FALSE(m_pMap->ContainsContent());
    // The count is 3, so 3 is the first index past the end.
    EXPECT_FALSE(m_pMap->CalcMarkerData(3, fU, fV, fAngle));

    // Equal corners give no coordinates, no size and no ratio.
    m_pMap->SetMapBottomRight(bCVector2(0.0f, 1000.0f));
    // With both corners at the same point width and height are 0, and the fractions would divide
    // by zero. The 9s show that the call gives up before it writes an output.
    fU = fV = fAngle = 9.0f;
    EXPECT_FALSE(m_pMap->CalcMarkerData(0, fU, fV, fAngle));
    EXPECT_TRUE(fU == 9.0f && fV == 9.0f && fAngle == 9.0f) << "the outputs untouched";
    EXPECT_EQ(m_pMap->GetWorldSize(), 0);
    EXPECT_EQ(m_pMap->GetWorldAspectRatio(), 0.0f);
}

TEST_F(Map, AMarkerWithMapInformationTurnsWithItsEntity)
{
    struct SCase
    {
        bCVector m_vecFacing;
        // The turn in radians, measured from positive Z towards positive X: facing X gives a
        // quarter turn, facing against it the negative quarter.
        TSF32    m_fAngle;
    };
    SCase const arrCases[] = {{bCVector(0.0f, 0.0f, 1.0f), 0.0f},
                              {bCVector(1.0f, 0.0f, 0.0f), g_fPIDiv2},
                              {bCVector(-1.0f, 0.0f, 0.0f), -g_fPIDiv2},
                              {bCVector(0.0f, 0.0f, -1.0f), g_fPI}};
    TSI32       i          = 0;
    for (SCase const & Case : arrCases)
    {
        // Each entity needs a name of its own, as the marker finds it by name.
        std::string const strName                        = "Turner_" + std::to_string(i);
        eCDynamicEntity * pEntity                        = Entity(strName.c_str(), 500.0f, 500.0f, Case.m_vecFacing);
        // The turn is asked for explicitly; an entity without this property set leaves the angle
        // at 7, as the test above shows.
        Add<gCMapInfo_PS>(pEntity)->AccessCalcRotation() = true;
        m_pMap->InsertEntity(bCString(strName.c_str()), bCString());
        TSF32 fU = 0.0f, fV = 0.0f, fAngle = 7.0f;
        // The marker inserted in this round has index i, so the index advances together with the
        // entities.
        ASSERT_TRUE(m_pMap->CalcMarkerData(i++, fU, fV, fAngle));
        // The angle comes from float arithmetic on the matrix, hence the small tolerance.
        EXPECT_NEAR(fAngle, Case.m_fAngle, 1e-5f) << strName;
    }
}

TEST_F(Map, PicturesTextsAndThePickUnderAPoint)
{
    Entity("Alpha", 250.0f, 750.0f);
    Entity("Beta", 270.0f, 750.0f);  // 0.02 from Alpha
    Entity("Gamma", 500.0f, 500.0f); // no text
    eCDynamicEntity * pDead = Entity("Corpse", 600.0f, 600.0f);
    MakeDead(pDead);
    // Has map information but no bitmap in it, which is a different case from the dead entity
    // below.
    Add<gCMapInfo_PS>(Entity("Shown", 700.0f, 700.0f));
    // The order gives the indices used below: Alpha 0, Beta 1, Gamma 2, Corpse 3 and Shown 4.
    for (char const * pcName : {"Alpha", "Beta", "Gamma", "Corpse", "Shown"})
        m_pMap->InsertEntity(bCString(pcName), bCString());
    EXPECT_EQ(Text(m_pMap->GetMarkerInfo(0)), "Alpha's place");
    EXPECT_EQ(Text(m_pMap->GetMarkerInfo(2)), "") << "no tooltip, no focus key, no interaction";
    // An index past the last marker gives an empty text, just like a marker without one.
    EXPECT_EQ(Text(m_pMap->GetMarkerInfo(9)), "");
    bCRect const Rect(0, 0, 0, 0);
    // Midway: both at 0.01, the earlier wins; 0.013 away is too far.
    EXPECT_EQ(Text(m_pMap->GetInfo(0.26f, 0.25f, Rect)), "Alpha's place");
    // Right on Beta, with Alpha 0.02 away and out of reach.
    EXPECT_EQ(Text(m_pMap->GetInfo(0.27f, 0.25f, Rect)), "Beta's place");
    // 0.013 below Alpha and farther still from Beta, so the reach ends somewhere between 0.01 and
    // 0.013.
    EXPECT_EQ(Text(m_pMap->GetInfo(0.25f, 0.263f, Rect)), "");

    // The dead get no picture and stay inside; the bitmaps have no picture
    // yet, so no marker has one.
    void * pImage   = reinterpret_cast<void *>(1);
    // Both pointers start as a dummy that is not null and is never followed, so an untouched
    // output can be told from one set to null.
    void * pOverlay = reinterpret_cast<void *>(1);
    // For a dead entity the call returns before it writes the outputs.
    EXPECT_FALSE(m_pMap->GetMarkerImage(3, &pImage, &pOverlay));
    EXPECT_EQ(pImage, reinterpret_cast<void *>(1)) << "the outputs untouched";
    // At X 600, Z 600 the corpse lies at 0.6, 0.4; the containment test does not ask whether it
    // lives.
    EXPECT_TRUE(m_pMap->ContainsEntity(bCString("Corpse")));
    EXPECT_FALSE(m_pMap->GetMarkerImage(4, &pImage, &pOverlay)) << "the map information names no bitmap";
    // Unlike the dead entity, this one has its output cleared although the call returns false as
    // well. A caller cannot take from the result alone whether the pointers changed.
    EXPECT_EQ(pImage, nullptr);
    // Without a picture there is no height to divide by, and the answer is 0.
    EXPECT_EQ(m_pMap->GetImageAspectRatio(), 0.0f);
}

TEST_F(Map, InsertAppendsEvenEqualMarkersAndRemoveTakesTheLastEqualOne)
{
    // An empty entity name is refused, while an empty image name is accepted two lines further
    // down.
    EXPECT_FALSE(m_pMap->InsertEntity(bCString(), bCString("img_a")));
    // No entity called Alpha was created in this test: inserting needs only the name.
    EXPECT_TRUE(m_pMap->InsertEntity(bCString("Alpha"), bCString("img_a")));
    EXPECT_TRUE(m_pMap->InsertEntity(bCString("Beta"), bCString()));
    EXPECT_TRUE(m_pMap->InsertEntity(bCString("Alpha"), bCString("img_a")));
    ASSERT_EQ(m_pMap->GetMarkerCount(), 3);
    // Name and image must both match. The list is Alpha, Beta, Alpha; taking the last match leaves
    // Alpha, Beta, while taking the first would leave Beta, Alpha.
    EXPECT_TRUE(m_pMap->RemoveEntity(bCString("Alpha"), bCString("img_a")));
    ASSERT_EQ(m_pMap->GetMarkerCount(), 2);
    EXPECT_STREQ(m_pMap->GetMarker()[0].GetEntity().GetEntityName().GetText(), "Alpha");
    EXPECT_STREQ(m_pMap->GetMarker()[1].GetEntity().GetEntityName().GetText(), "Beta") << "the order kept";
    EXPECT_FALSE(m_pMap->RemoveEntity(bCString("alpha"), bCString("img_a"))) << "names compare exactly";
    EXPECT_FALSE(m_pMap->InsertQuest(bCString("No_Such_Quest")));
    EXPECT_FALSE(m_pMap->RemoveQuest(bCString("No_Such_Quest")));
    EXPECT_FALSE(m_pMap->ContainsQuest(bCString("No_Such_Quest")));
    // The failed removal and the calls with an unknown quest changed nothing.
    EXPECT_EQ(m_pMap->GetMarkerCount(), 2);
}

TEST_F(Map, SizesSaturateAndTheScriptDecidesUse)
{
    m_pMap->SetMapTopLeft(bCVector2(-100.0f, 400.0f));
    m_pMap->SetMapBottomRight(bCVector2(700.0f, 0.0f));
    // The width is 700 + 100 = 800 and the height 400, so the size is 800 * 400 = 320000 and the
    // ratio 800 / 400 = 2.
    EXPECT_EQ(m_pMap->GetWorldSize(), 320000);
    EXPECT_FLOAT_EQ(m_pMap->GetWorldAspectRatio(), 2.0f);
    // 500 m square is beyond 32 bits.
    m_pMap->SetMapTopLeft(bCVector2(0.0f, 50000.0f));
    m_pMap->SetMapBottomRight(bCVector2(50000.0f, 0.0f));
    // 50000 * 50000 is 2500000000, above the largest signed 32-bit value; the result stops there
    // instead of wrapping to a negative size.
    EXPECT_EQ(m_pMap->GetWorldSize(), 2147483647);

    EXPECT_TRUE(m_pMap->CanUse()) << "no script";
    m_pMap->AccessCanUse() = bCString("Map_CanUse");
    eSScriptBase * pEntry  = m_pMap->AccessCanUse().GetScript();
    ASSERT_NE(pEntry, nullptr);
    // Binds the entry to a module that is not null, so that the call reaches the recording admin,
    // which supplies the answer.
    pEntry->m_pScriptModule = &m_iLibrary;
    m_arrEntries.push_back(pEntry);
    EXPECT_FALSE(m_pMap->CanUse()) << "the script answers 0";
    // 2 rather than 1, to show that an answer other than 0 is enough and no exact match with 1 is
    // needed.
    m_Scripts.m_mapAnswers["Map_CanUse"] = 2;
    EXPECT_TRUE(m_pMap->CanUse());
    // Stops the test here if nothing was recorded, since the next lines read element 0.
    ASSERT_FALSE(m_Scripts.Calls("Map_CanUse").empty());
    EXPECT_EQ(m_Scripts.Calls("Map_CanUse")[0].pOther, nullptr);
    EXPECT_EQ(m_Scripts.Calls("Map_CanUse")[0].iParam, 0);
}
