/*
 * Feeds small scene texts to the scene file reader and checks what it leaves behind. A test opens
 * a text, asks a Begin call how many passes there are, then runs passes by index; each run puts
 * its result into the process-wide scene data or mesh buffers, where the next one replaces it. The
 * last two tests skip the text and call the mesh builders directly. Expected positions are in
 * engine axes, where a file's (x; y; z) becomes (x, z, -y).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "importer/readers/sce/ts_scefilereader.h"
#include "importer/support/ts_scewriter.h"
#include "support/ts_tempfolder.h"

namespace
{
    // Gives each test its own temporary folder and freshly reset import singletons. Without the
    // reset, scene data or buffers of an earlier test could satisfy the checks of a later one.
    class SceReaderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Dir = g_MakeTempFolder("kalder_sce_");
            ASSERT_FALSE(m_Dir.empty());
            ResetImportSettings();
            ResetImportBuffers();
            // These folders are the prefixes of the expected names, such as "Meshes/Zone_A". They
            // are set after the reset so that it can't undo them.
            iSImportSettings::GetInstance().m_strMeshPath     = "Meshes";
            iSImportSettings::GetInstance().m_strMaterialPath = "Materials";
            iSImportSettings::GetInstance().m_strImagePath    = "Images";
        }
        void TearDown() override
        {
            // The overload with an error code doesn't throw, so a folder that is already gone
            // causes no trouble here.
            std::error_code Error;
            std::filesystem::remove_all(m_Dir, Error);
        }
        // The stream is a temporary: it is flushed and closed at the end of its statement, before
        // the path is handed to a reader. Binary mode and writing a std::string keep line ends and
        // zero bytes as given.
        std::string Save(std::string const & a_strName, std::string const & a_strText) const
        {
            std::string const strPath = (m_Dir / a_strName).string();
            std::ofstream(strPath, std::ios::binary) << a_strText;
            return strPath;
        }
        // Writes to the same file name each time, so a second call in one test replaces the scene.
        // The ASSERT leaves this helper alone on failure; the calling test runs on and records its
        // own failures.
        void Open(iCSCEFileReader & a_Reader, std::string const & a_strText)
        {
            ASSERT_TRUE(a_Reader.OpenFile(bCString(Save("scene.sce", a_strText).c_str())));
        }
        std::filesystem::path m_Dir;
    };

    void ExpectSceVector(bCVector const & a_vec, float a_fX, float a_fY, float a_fZ, float a_fTolerance = 1e-4f)
    {
        EXPECT_NEAR(a_vec.GetX(), a_fX, a_fTolerance);
        EXPECT_NEAR(a_vec.GetY(), a_fY, a_fTolerance);
        EXPECT_NEAR(a_vec.GetZ(), a_fZ, a_fTolerance);
    }

    // Returns a reference to the live singleton, not a snapshot: values seen through it change
    // with the next pass or builder call.
    iSImportMeshBuffers const & SceBuffers()
    {
        return iSImportMeshBuffers::GetInstance();
    }

    iSImportSceneData const & SceScene()
    {
        return iSImportSceneData::GetInstance();
    }

    // The header line and both flags with their vectors, which is all the three fixed entity
    // passes need. The start (10;20;0) is expected at (10, 0, -20) in engine axes.
    std::string const g_strSceFlags = "*SCE_EXPORT 1.0\nstartFlag = (10;20;0)\nstartVector = (0;1;0)\n"
                                      "destinationFlag = (100;200;50)\ndestinationVector = (1;0;0)\n";
} // namespace

TEST_F(SceReaderTest, AScenesHeaderIsNeededAndTheTextEndsAtAZeroByte)
{
    iCSCEFileReader Reader;
    EXPECT_EQ(Reader.GetReaderType(), 2);
    // A text without the header line is refused, and the reader keeps no part of it.
    EXPECT_FALSE(Reader.OpenFile(bCString(Save("plain.sce", "*ZONE \"A\" ZONE_POS\n").c_str())));
    EXPECT_TRUE(Reader.GetText().empty());
    EXPECT_FALSE(Reader.OpenFile(bCString((m_Dir / "missing.sce").string().c_str())));
    // The explicit length 28 is needed to get past the zero byte: 2 + 16 characters for the two
    // lines, 1 for the zero and 9 for the zone. The reader must keep the first 18. The header may
    // stand on a later line than the first.
    ASSERT_TRUE(
        Reader.OpenFile(bCString(Save("zero.sce", std::string("x\n*SCE_EXPORT 1.0\n\0*ZONE \"A\"", 28)).c_str())));
    EXPECT_EQ(Reader.GetText(), "x\n*SCE_EXPORT 1.0\n");
    // 512 MB or more (a sparse file) is refused.
    std::string const strHuge = Save("huge.sce", g_strSceFlags);
    // 0x20000000 bytes are exactly 512 MB, the first refused size. The text begins with a valid
    // header, so the size is the reason for the refusal.
    std::filesystem::resize_file(strHuge, 0x20000000u);
    EXPECT_FALSE(Reader.OpenFile(bCString(strHuge.c_str())));
}

TEST_F(SceReaderTest, AFlagsOnlySceneHasTheKitsPassesAndThePosesOfItsFlags)
{
    iCSCEFileReader Reader;
    // A second startFlag is appended to show that the first one counts; 999 must not turn up in
    // any pose.
    Open(Reader, g_strSceFlags + "startFlag = (999;999;999)\n");
    // Twelve passes leave ten material lists, so a pass index is not a list index.
    ASSERT_EQ(Reader.BeginMaterialPasses(), 12u);
    for (TSU32 i = 0; i < 12; ++i)
        ASSERT_TRUE(Reader.RunMaterialPass(i));
    ASSERT_EQ(SceScene().m_arrMaterialLists.GetCount(), 10);
    EXPECT_EQ(SceScene().m_arrMaterialLists[1].GetCount(), 2);
    EXPECT_EQ(SceScene().m_arrMaterialLists[1][1].m_strName, "Materials/NavProto_SCE_NavigationZoneLimiter");
    EXPECT_EQ(SceScene().m_arrMaterialLists[9][0].m_arrMaps[0].m_strPath, "Images/checker_grey.tga");
    EXPECT_TRUE(SceScene().m_arrMaterialLists[5][0].m_bOpacityMap);
    EXPECT_EQ(Reader.BeginSplinePasses(), 0u);
    // These four mesh passes exist without any zone or path. Meshes of zones and paths therefore
    // start at index 4 in the tests below.
    ASSERT_EQ(Reader.BeginMeshPasses(), 4u);
    for (TSU32 i = 0; i < 4; ++i)
        ASSERT_TRUE(Reader.RunMeshPass(i, TSFalse)) << i;
    ASSERT_EQ(Reader.BeginGeomEntityPasses(TSFalse), 1u);
    ASSERT_TRUE(Reader.RunGeomEntityPass(0, TSFalse));
    EXPECT_EQ(SceScene().m_strGeomEntityMeshName, "Meshes/NavProto_Ground");
    // The fixed entity passes are 0 for the NPC, 1 for the start flag and 2 for the destination
    // flag; zones and paths follow from 3. They are run out of order here, so a pass must not rely
    // on the one before it.
    ASSERT_EQ(Reader.BeginDynamicEntityPasses(), 3u);
    // The start flag: the first "startFlag" (10, 20, 0) in engine axes.
    ASSERT_TRUE(Reader.RunDynamicEntityPass(1));
    EXPECT_EQ(SceScene().m_eNavEntityKind, 7u);
    ExpectSceVector(SceScene().m_matNavEntityPose.GetTranslation(), 10, 0, -20);
    // The NPC stands one unit higher; the destination (100, 200, 50)
    // becomes (100, 50, -200).
    ASSERT_TRUE(Reader.RunDynamicEntityPass(0));
    EXPECT_EQ(SceScene().m_eNavEntityKind, 1u);
    ExpectSceVector(SceScene().m_matNavEntityPose.GetTranslation(), 10, 1, -20);
    ExpectSceVector(SceScene().m_motNPCDestination.GetPosition(), 100, 50, -200);
    EXPECT_EQ(SceScene().m_strNavEntityMesh, "Meshes/NavProto_NPC");
    // The start vector (0; 1; 0) reads (0, 0, -1) in engine axes: the pose's
    // Z axis, X = Y × Z.
    ExpectSceVector(SceScene().m_matNavEntityPose.GetZAxis(), 0, 0, -1);
    // With Y = (0, 1, 0) and Z = (0, 0, -1) the cross product Y × Z is (-1, 0, 0).
    ExpectSceVector(SceScene().m_matNavEntityPose.GetXAxis(), -1, 0, 0);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(2));
    EXPECT_EQ(SceScene().m_eNavEntityKind, 8u);
}

// Leaves out destinationVector. The destination flag can't be posed without it, and the NPC fails
// too because it needs the destination as well; the start flag has both its values and still
// passes.
TEST_F(SceReaderTest, AFlagWithoutItsVectorFailsItsPassAndTheCharactersPass)
{
    iCSCEFileReader Reader;
    Open(Reader, "*SCE_EXPORT 1.0\nstartFlag = (1;2;3)\nstartVector = (0;1;0)\ndestinationFlag = (1;2;3)\n");
    ASSERT_EQ(Reader.BeginDynamicEntityPasses(), 3u);
    EXPECT_TRUE(Reader.RunDynamicEntityPass(1));
    EXPECT_FALSE(Reader.RunDynamicEntityPass(2));
    EXPECT_FALSE(Reader.RunDynamicEntityPass(0));
}

// A value starts two characters behind the sign, on the assumption of one blank there. So "=12.5"
// loses its first digit and reads 2.5, while extra blanks are skipped. For the direction, 1 and 2
// give clockwise, 0 and -1 counterclockwise.
TEST_F(SceReaderTest, ValuesAreReadFromTheSecondCharacterBehindTheEqualsSign)
{
    struct SCase
    {
        char const * m_pcRadius;
        float        m_fRadius;
        char const * m_pcClockwise;
        bool         m_bCounterClockwise;
    } const arrCases[] = {{"= 12.5", 12.5f, "= 1", false},
                          {"=  12.5", 12.5f, "= 2", false},
                          {"=12.5", 2.5f, "= 0", true},
                          {"= 1.5e1", 15.0f, "= -1", true}};
    for (SCase const & Case : arrCases)
    {
        iCSCEFileReader Reader;
        Open(Reader, g_strSceFlags + "*ZONE \"Zone\" ZONE_POSITIVE location = (100;200;50) radius " + Case.m_pcRadius +
                         " clockwise " + Case.m_pcClockwise + " numVertices = 2 (1;2;3) (4;5;6)\n");
        // Three fixed passes and the one zone, which has index 3.
        ASSERT_EQ(Reader.BeginDynamicEntityPasses(), 4u);
        ASSERT_TRUE(Reader.RunDynamicEntityPass(3)) << Case.m_pcRadius;
        EXPECT_FLOAT_EQ(SceScene().m_fNavZoneRadius, Case.m_fRadius) << Case.m_pcRadius;
        EXPECT_EQ(static_cast<bool>(SceScene().m_bNavZoneCounterClockwise), Case.m_bCounterClockwise);
        ExpectSceVector(SceScene().m_matNavEntityPose.GetTranslation(), 100, 50, -200);
        // The outline stays relative to the location.
        ASSERT_EQ(SceScene().m_arrNavZonePoints.GetCount(), 2);
        // (4;5;6) becomes (4, 6, -5) by the change of axes alone. Had the location been added, X
        // would be 104.
        ExpectSceVector(SceScene().m_arrNavZonePoints[1], 4, 6, -5);
        EXPECT_EQ(SceScene().m_eNavEntityKind, 2u);
        EXPECT_EQ(SceScene().m_strNavZoneName, "Zone");
    }
}

// The writer puts the paths in front of the zones in the text, yet mesh passes 4 and 5 must be the
// zones and 6 the path.
TEST_F(SceReaderTest, ZoneMeshesComeBeforePathMeshesAndNamesAreCountedAsTheyAreTaken)
{
    scewriter::SScene Scene;
    Scene.m_bPathsFirst = true;
    scewriter::SZone Zone;
    Zone.m_arrPoints        = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    Zone.m_strName          = "Zone_A";
    scewriter::SZone Second = Zone;
    Second.m_strName        = "Zone_B";
    scewriter::SPath Path;
    Path.m_strName     = "Path_AB";
    Path.m_strFromZone = "Zone_A";
    Path.m_strToZone   = "Zone_B";
    Path.m_arrPoints   = {{0, 0, 0}, {100, 0, 0}};
    Scene.m_arrZones   = {Zone, Second};
    // The same path twice: one mesh can serve both, but each needs its own entity.
    Scene.m_arrPaths   = {Path, Path};
    iCSCEFileReader Reader;
    Open(Reader, scewriter::Write(Scene));
    // The second path of one name is counted once for the meshes and twice
    // for the entities.
    ASSERT_EQ(Reader.BeginMeshPasses(), 7u);
    ASSERT_TRUE(Reader.RunMeshPass(4, TSFalse));
    EXPECT_EQ(iSImportSceneData::GetInstance().m_strMeshName, "Meshes/Zone_A");
    EXPECT_EQ(iSImportSceneData::GetInstance().m_iMaterialList, 1);
    ASSERT_TRUE(Reader.RunMeshPass(6, TSFalse));
    EXPECT_EQ(iSImportSceneData::GetInstance().m_strMeshName, "Meshes/Path_AB");
    EXPECT_EQ(iSImportSceneData::GetInstance().m_iMaterialList, 3);
    ASSERT_EQ(Reader.BeginDynamicEntityPasses(), 7u);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(3));
    EXPECT_EQ(iSImportSceneData::GetInstance().m_eNavEntityKind, 2u);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(5));
    EXPECT_EQ(iSImportSceneData::GetInstance().m_eNavEntityKind, 5u);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(6));
    // Two zones of one name: both get a mesh of that name.
    Scene.m_arrZones = {Zone, Zone};
    Scene.m_arrPaths.clear();
    Open(Reader, scewriter::Write(Scene));
    // 4 fixed meshes and 2 zones: unlike paths, zones with equal names are not merged.
    ASSERT_EQ(Reader.BeginMeshPasses(), 6u);
}

// The entity stands at the mean of the path's points and the points are stored relative to it. For
// (0;0;0), (200;0;0) and (400;0;10) the mean is (200; 0; 10/3), in engine axes (200, 10/3, 0), so
// the first point is kept as (-200, -10/3, 0).
TEST_F(SceReaderTest, PathsComeOutCentredWithTheirEntityAtTheMean)
{
    scewriter::SScene Scene;
    scewriter::SPath  Path;
    Path.m_strName             = "Road";
    Path.m_strFromZone         = "A";
    Path.m_strToZone           = "B";
    Path.m_arrPoints           = {{0, 0, 0}, {200, 0, 0}, {400, 0, 10}};
    Path.m_arrRadii            = {30, 40, 50};
    scewriter::SPath Preferred = Path;
    Preferred.m_strName        = "Same";
    Preferred.m_strKind        = "PATH_PREFERRED";
    // Both points coincide, so the preferred path has no length; it must still succeed, with an
    // extent of 0.
    Preferred.m_arrPoints      = {{5, 5, 5}, {5, 5, 5}};
    Scene.m_arrPaths           = {Path, Preferred};
    iCSCEFileReader Reader;
    Open(Reader, scewriter::Write(Scene));
    ASSERT_EQ(Reader.BeginDynamicEntityPasses(), 5u);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(3));
    iSImportSceneData const & Data = SceScene();
    EXPECT_EQ(Data.m_strNavPathFromZone, "A");
    EXPECT_EQ(Data.m_strNavPathToZone, "B");
    ExpectSceVector(Data.m_matNavEntityPose.GetTranslation(), 200, 10.0f / 3.0f, 0);
    ASSERT_EQ(Data.m_arrNavPathPoints.GetCount(), 3);
    ExpectSceVector(Data.m_arrNavPathPoints[0], -200, -10.0f / 3.0f, 0);
    EXPECT_FLOAT_EQ(Data.m_arrNavPathRadii[2], 50.0f);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(4));
    EXPECT_EQ(Data.m_eNavEntityKind, 6u);
    EXPECT_EQ(Data.m_fPrefPathExtent, 0.0f);
    ASSERT_EQ(Reader.BeginMeshPasses(), 6u);
    ASSERT_TRUE(Reader.RunMeshPass(4, TSFalse));
    // A path of n points has 126n - 6 corners and 45n - 4 vertices: 372 and 131 for three points.
    // The single point in the builder test below gives 120 and 41 by the same rule.
    EXPECT_EQ(SceBuffers().m_iCornerCount, 126 * 3 - 6);
    EXPECT_EQ(SceBuffers().m_iVertexCount, 45 * 3 - 4);
}

// Five negative zones differ in shape: one circle, two circles, a polygon, an unknown shape and a
// circle of radius 0. All are counted as passes; whether a shape is usable shows when its pass
// runs.
TEST_F(SceReaderTest, NegativeZonesReadTheirShapes)
{
    scewriter::SScene Scene;
    scewriter::SZone  Circle;
    Circle.m_strName         = "Hole";
    Circle.m_strKind         = "ZONE_NEGATIVE";
    Circle.m_strParent       = "Zone_A";
    Circle.m_strShape        = "*CYLINDER";
    Circle.m_vecLocation     = {10, 0, 0};
    Circle.m_fRadius         = 25.0f;
    scewriter::SZone Two     = Circle;
    Two.m_strName            = "Twins";
    Two.m_strShape           = "*NCYLINDER";
    Two.m_vecSecondCentre    = {50, 0, 0};
    Two.m_fSecondRadius      = 15.0f;
    scewriter::SZone Polygon = Circle;
    Polygon.m_strName        = "Pit";
    Polygon.m_strShape       = "*NGON";
    Polygon.m_arrPoints      = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    scewriter::SZone Odd     = Circle;
    Odd.m_strName            = "Odd";
    Odd.m_strShape           = "*SPHERE";
    scewriter::SZone Flat    = Circle;
    Flat.m_strName           = "Flat";
    Flat.m_fRadius           = 0.0f;
    Scene.m_arrZones         = {Circle, Two, Polygon, Odd, Flat};
    iCSCEFileReader Reader;
    Open(Reader, scewriter::Write(Scene));
    // 3 fixed passes and 5 zones, so zone k of the list runs as entity pass 3 + k and, further
    // down, as mesh pass 4 + k.
    ASSERT_EQ(Reader.BeginDynamicEntityPasses(), 8u);
    iSImportSceneData const & Data = iSImportSceneData::GetInstance();
    ASSERT_TRUE(Reader.RunDynamicEntityPass(3));
    EXPECT_EQ(Data.m_eNavEntityKind, 4u);
    EXPECT_EQ(Data.m_strNegCircleParent, "Zone_A");
    ASSERT_EQ(Data.m_arrNegCircleRadii.GetCount(), 1);
    EXPECT_FLOAT_EQ(Data.m_arrNegCircleRadii[0], 25.0f);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(4));
    ASSERT_EQ(Data.m_arrNegCircleOffsets.GetCount(), 2);
    // Circle centres are kept relative to the zone's location: 50 - 10 = 40.
    ExpectSceVector(Data.m_arrNegCircleOffsets[1], 40, 0, 0);
    EXPECT_FLOAT_EQ(Data.m_arrNegCircleRadii[1], 15.0f);
    ASSERT_TRUE(Reader.RunDynamicEntityPass(5));
    EXPECT_EQ(Data.m_eNavEntityKind, 3u);
    EXPECT_EQ(Data.m_arrNegZonePoints.GetCount(), 4);
    // The unknown shape fails its pass, and the kind is back at 0 rather than that of the polygon
    // before it, so a caller can't take up stale data.
    EXPECT_FALSE(Reader.RunDynamicEntityPass(6));
    EXPECT_EQ(Data.m_eNavEntityKind, 0u);
    ASSERT_EQ(Reader.BeginMeshPasses(), 9u);
    ASSERT_TRUE(Reader.RunMeshPass(4, TSFalse));
    EXPECT_EQ(SceBuffers().m_iCornerCount, 1440);
    ASSERT_TRUE(Reader.RunMeshPass(5, TSFalse));
    // Two circles cost more than twice one circle: 2 × 1440 + 24 = 2904. The polygon below needs
    // 102 corners a point, 408 for four.
    EXPECT_EQ(SceBuffers().m_iCornerCount, 2904);
    ASSERT_TRUE(Reader.RunMeshPass(6, TSFalse));
    EXPECT_EQ(SceBuffers().m_iCornerCount, 408);
    EXPECT_EQ(iSImportSceneData::GetInstance().m_iMaterialList, 2);
    EXPECT_FALSE(Reader.RunMeshPass(7, TSFalse));
    // A circle of radius 0 fails its mesh.
    EXPECT_FALSE(Reader.RunMeshPass(8, TSFalse));
}

// Negative, zero and absurdly large counts. The last must be refused from the number itself, since
// the text behind it holds one point at the most; reserving room for a billion points first would
// be ruinous.
TEST_F(SceReaderTest, BadCountsFailTheirPassesBeforeAnythingIsMade)
{
    struct SCase
    {
        char const * m_pcCount;
    } const arrCases[] = {{"-1"}, {"0"}, {"1000000000"}};
    for (SCase const & Case : arrCases)
    {
        iCSCEFileReader Reader;
        Open(Reader,
             g_strSceFlags + "*ZONE \"Z\" ZONE_POSITIVE location = (0;0;0) radius = 5 clockwise = 1 numVertices = " +
                 Case.m_pcCount + " (1;2;3)\n*PATH \"P\" PATH_STANDARD fromZone = \"Z\" toZone = \"Z\" numVertices = " +
                 Case.m_pcCount + "\n");
        // The broken zone and path are still counted (4 + 2), so the failure belongs to the single
        // pass and not to the Begin call.
        ASSERT_EQ(Reader.BeginMeshPasses(), 6u);
        EXPECT_FALSE(Reader.RunMeshPass(4, TSFalse)) << Case.m_pcCount;
        EXPECT_FALSE(Reader.RunMeshPass(5, TSFalse)) << Case.m_pcCount;
        ASSERT_EQ(Reader.BeginDynamicEntityPasses(), 5u);
        EXPECT_FALSE(Reader.RunDynamicEntityPass(3)) << Case.m_pcCount;
        EXPECT_FALSE(Reader.RunDynamicEntityPass(4)) << Case.m_pcCount;
    }
}

// Every scene commits the same marker figures: a figure asked for again (the
// kept one) gives the buffers of the first, and other measures their own.
TEST_F(SceReaderTest, AMarkerFigureAskedForAgainCommitsTheSameBuffers)
{
    // A deep copy of the buffers. It is needed because the next builder call overwrites the
    // singleton, and a kept reference would compare the new figure with itself.
    struct SFigure
    {
        std::vector<bCVector> m_arrPositions, m_arrNormals;
        std::vector<TSI32>    m_arrPositionIndices, m_arrNormalIndices, m_arrMaterialIds, m_arrCorners;
        TSI32                 m_iVertexCount = 0, m_iCornerCount = 0;
        TSU32                 m_dwChannels = 0;
        // Vectors are compared byte for byte, so even 0 and -0 differ; a repeated figure has to be
        // identical, not merely close. The four-iterator form of std::equal also compares the
        // lengths.
        bool                  operator==(SFigure const & a_Other) const
        {
            auto const Same = [](bCVector const & a_vecA, bCVector const & a_vecB)
            { return std::memcmp(&a_vecA, &a_vecB, sizeof(bCVector)) == 0; };
            return std::equal(m_arrPositions.begin(), m_arrPositions.end(), a_Other.m_arrPositions.begin(),
                              a_Other.m_arrPositions.end(), Same) &&
                   std::equal(m_arrNormals.begin(), m_arrNormals.end(), a_Other.m_arrNormals.begin(),
                              a_Other.m_arrNormals.end(), Same) &&
                   m_arrPositionIndices == a_Other.m_arrPositionIndices &&
                   m_arrNormalIndices == a_Other.m_arrNormalIndices && m_arrMaterialIds == a_Other.m_arrMaterialIds &&
                   m_arrCorners == a_Other.m_arrCorners && m_iVertexCount == a_Other.m_iVertexCount &&
                   m_iCornerCount == a_Other.m_iCornerCount && m_dwChannels == a_Other.m_dwChannels;
        }
    };
    // Copies the present state of the buffers, so it must be called right after the build it is
    // meant to record.
    auto const Taken = []
    {
        iSImportMeshBuffers const & B = SceBuffers();
        SFigure                     Figure;
        Figure.m_arrPositions.assign(B.m_arrPositionSets[0].GetArray(),
                                     B.m_arrPositionSets[0].GetArray() + B.m_arrPositionSets[0].GetCount());
        Figure.m_arrNormals.assign(B.m_arrNormals.GetArray(), B.m_arrNormals.GetArray() + B.m_arrNormals.GetCount());
        Figure.m_arrPositionIndices.assign(B.m_arrPositionIndices.GetArray(),
                                           B.m_arrPositionIndices.GetArray() + B.m_arrPositionIndices.GetCount());
        Figure.m_arrNormalIndices.assign(B.m_arrNormalIndices.GetArray(),
                                         B.m_arrNormalIndices.GetArray() + B.m_arrNormalIndices.GetCount());
        Figure.m_arrMaterialIds.assign(B.m_arrMaterialIds.GetArray(),
                                       B.m_arrMaterialIds.GetArray() + B.m_arrMaterialIds.GetCount());
        Figure.m_arrCorners.assign(B.m_arrCorners.GetArray(), B.m_arrCorners.GetArray() + B.m_arrCorners.GetCount());
        Figure.m_iVertexCount = B.m_iVertexCount;
        Figure.m_iCornerCount = B.m_iCornerCount;
        Figure.m_dwChannels   = B.m_dwChannels;
        return Figure;
    };
    iCSCEFileReader Reader;
    ASSERT_TRUE(Reader.BuildMarkerMesh(5.0f, 10.0f, 6.0f, 0.0f, 400.0f, 60.0f, 58.0f, 1.0f));
    SFigure const First = Taken();
    // A cone, a ball and a pole: 287 + 481 + 328 vertices, 1,760 triangles.
    EXPECT_EQ(First.m_iVertexCount, 1096);
    EXPECT_EQ(First.m_iCornerCount, 5280);
    ASSERT_EQ(First.m_arrPositions.size(), 1096u);
    ASSERT_EQ(First.m_arrPositionIndices.size(), 5280u);
    ASSERT_EQ(First.m_arrCorners.size(), 5280u);
    // The cone's tip, the ball's top and the pole's lowest ring.
    ExpectSceVector(First.m_arrPositions[0], 0, 6, 10);
    // The parts follow each other in the vertex array: the ball begins at 287 and the pole at 287
    // + 481 = 768. The ball's centre is at 400 + 58 = 458 and its radius is 60, hence the top at
    // 518.
    ExpectSceVector(First.m_arrPositions[287], 0, 518, 0);
    ExpectSceVector(First.m_arrPositions[768], 0, 400, 1);
    EXPECT_EQ(First.m_arrPositionIndices, First.m_arrNormalIndices);
    // The corner list is simply 0, 1, 2 and so on up to 5279.
    for (TSI32 i = 0; i < 5280; ++i)
        ASSERT_EQ(First.m_arrCorners[static_cast<size_t>(i)], i);
    // Other measures change positions but not the layout, so the vertex count stays 1096. The tip
    // moves to Z = 11 - 0.5 = 10.5.
    ASSERT_TRUE(Reader.BuildMarkerMesh(6.0f, 11.0f, 6.0f, -0.5f, 400.0f, 61.0f, 58.0f, 2.0f));
    SFigure const Other = Taken();
    EXPECT_EQ(Other.m_iVertexCount, 1096);
    EXPECT_FALSE(Other == First);
    ExpectSceVector(Other.m_arrPositions[0], 0, 6, 10.5f);
    // A different reader object asked for the first measures must give the first figure again,
    // although another figure was built in between.
    iCSCEFileReader Second;
    ASSERT_TRUE(Second.BuildMarkerMesh(5.0f, 10.0f, 6.0f, 0.0f, 400.0f, 60.0f, 58.0f, 1.0f));
    EXPECT_TRUE(Taken() == First);
    // A refused build must not touch the buffers: they still hold the last figure that succeeded.
    EXPECT_FALSE(Second.BuildMarkerMesh(0.0f, 10.0f, 6.0f, 0.0f, 400.0f, 60.0f, 58.0f, 1.0f));
    EXPECT_TRUE(Taken() == First);
}

// Runs the builders one after another on the same buffers. After a refusal the counts must still
// be those of the previous success, so the order of the calls matters to the numbers expected.
TEST_F(SceReaderTest, TheBuildersMakeTheirMeshesAndARefusalLeavesTheBuffers)
{
    iCSCEFileReader Reader;
    ASSERT_TRUE(Reader.BuildCylinderMesh(10.0f, 13.0f));
    iSImportMeshBuffers const & B = SceBuffers();
    EXPECT_EQ(B.m_iCornerCount, 1440);
    EXPECT_EQ(B.m_iVertexCount, 328);
    ExpectSceVector(B.m_arrPositionSets[0][0], 0, 13, 10);
    // The checked indices are multiples of 41 (5 × 41 = 205, 7 × 41 = 287), and 8 × 41 gives the
    // whole 328. Index 0 lies on the upper rim, 205 on the lower one and 287 at the centre of the
    // top.
    ExpectSceVector(B.m_arrPositionSets[0][205], 0, 0, 10);
    ExpectSceVector(B.m_arrPositionSets[0][287], 0, 13, 0);
    ExpectSceVector(B.m_arrNormals[205], 0, 0, 1);
    EXPECT_EQ(B.m_dwChannels, 0x1u | 0x2u | 0x4u | 0x8000u | 0x10000u | 0x20000u);
    EXPECT_FALSE(Reader.BuildCylinderMesh(0.0f, 13.0f));
    EXPECT_EQ(B.m_iCornerCount, 1440);
    // A radius of 0 is accepted here for the first circle, unlike in the cylinder builder; the
    // negative one below is refused.
    ASSERT_TRUE(Reader.BuildTwoCircleMesh(bCVector2(0, 0), 0.0f, 13.0f, bCVector2(100, 0), 5.0f, 13.0f));
    EXPECT_EQ(B.m_iCornerCount, 2904);
    EXPECT_EQ(B.m_iVertexCount, 672);
    EXPECT_FALSE(Reader.BuildTwoCircleMesh(bCVector2(0, 0), 0.0f, 13.0f, bCVector2(100, 0), -1.0f, 13.0f));
    bTValArray<bCVector> arrPoints;
    arrPoints.Add(bCVector(0, 0, 0));
    arrPoints.Add(bCVector(100, 0, 0));
    arrPoints.Add(bCVector(0, 0, 100));
    ASSERT_TRUE(Reader.BuildZoneMesh(arrPoints));
    EXPECT_EQ(B.m_iCornerCount, 306);
    EXPECT_EQ(B.m_iVertexCount, 102);
    // The third wall joins point 2 to point 0, material 1.
    EXPECT_EQ(B.m_arrPositionIndices[270 + 24], 90 + 8);
    EXPECT_EQ(B.m_arrPositionIndices[270 + 26], 90);
    EXPECT_EQ(B.m_arrMaterialIds[270 + 24], 1);
    bTValArray<TSF32> arrRadii, arrSecond;
    arrRadii.Add(20.0f);
    bTValArray<bCVector> arrOne;
    arrOne.Add(bCVector(0, 0, 0));
    ASSERT_TRUE(Reader.BuildPathMesh(arrOne, arrRadii, arrSecond));
    EXPECT_EQ(B.m_iCornerCount, 120);
    EXPECT_EQ(B.m_iVertexCount, 41);
    ASSERT_TRUE(Reader.BuildMarkerMesh(5, 10, 6, 0, 400, 60, 58, 1));
    EXPECT_EQ(B.m_iCornerCount, 5280);
    EXPECT_EQ(B.m_iVertexCount, 1096);
    ExpectSceVector(B.m_arrPositionSets[0][0], 0, 6, 10);
    EXPECT_FLOAT_EQ(B.m_arrPositionSets[0][287].GetY(), 518.0f);
    // The ball's lowest point: centre 458 less radius 60.
    EXPECT_FLOAT_EQ(B.m_arrPositionSets[0][748].GetY(), 398.0f);
    EXPECT_FALSE(Reader.BuildMarkerMesh(5, 10, 6, 0, 400, 60, 58, 0));
    EXPECT_EQ(B.m_iCornerCount, 5280);
    ASSERT_TRUE(Reader.BuildGroundMesh(15000, 15000, -15000, -15000));
    EXPECT_EQ(B.m_iCornerCount, 6);
    ASSERT_EQ(B.m_iUVCount[0], 4);
    // The ground spans 30000 units a side and the texture coordinate 200, so the texture repeats
    // every 150 units.
    float const arrUV[4][2] = {{0, 0}, {0, 200}, {-200, 200}, {-200, 0}};
    for (TSI32 i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(B.m_arrUVSets[0][i].GetX(), arrUV[i][0]) << i;
        EXPECT_FLOAT_EQ(B.m_arrUVSets[0][i].GetY(), arrUV[i][1]) << i;
    }
    EXPECT_NE(B.m_dwChannels & 0x80u, 0u);
}
