/*
 * Writes small scenes to a temporary folder as ASE text or BSE binary, reads them back with
 * iCASEFileReader and compares the import singletons with values worked out by hand. The reader
 * leaves its results in shared records (settings, mesh buffers, scene data), so the fixture resets
 * them before a test and copies them out of a read when they must outlive the reader. A read goes
 * in a fixed order: open the file, run the material passes, then begin and run the mesh, entity or
 * spline passes. The last tests drive the import tool through its argument list and check exit
 * codes, output and parsed options.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_wrappers.h"
#include "importer/inspect/ts_importinspect.h"
#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/support/ts_asewriter.h"
#include "support/ts_scopedenv.h"
#include "support/ts_tempfolder.h"

namespace
{
    using namespace asewriter;

    // What the last message box said, plus a count of boxes. A test can so tell that no box came
    // up (m_iShown is 0) as well as that exactly one did.
    struct SBox
    {
        std::string m_strText;
        std::string m_strCaption;
        TSU32       m_u32Style = 0;
        int         m_iShown   = 0;
    };

    // Stands in for the real message box while the fixture's sink is set. The context is the
    // fixture's m_Box, and the strings are copied into it because the pointers belong to the
    // caller. It answers IDOK at once, so code that raises a box goes on without waiting for a
    // user.
    TSI32 CaptureBox(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
    {
        auto & Box       = *static_cast<SBox *>(a_pContext);
        Box.m_strText    = a_pcText;
        Box.m_strCaption = a_pcCaption;
        Box.m_u32Style   = a_u32Style;
        ++Box.m_iShown;
        return IDOK;
    }

    // Each test gets its own folder and freshly reset import records. The records are process-wide
    // singletons, so a setting changed by one test would otherwise be seen by the next.
    class AseReaderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Dir = g_MakeTempFolder("kalder_ase_");
            ASSERT_FALSE(m_Dir.empty());
            // The resets come before the three paths, since they bring the settings back to their
            // defaults. The paths then show up as prefixes in the results: a mesh "Tri" is read as
            // "Meshes/Tri".
            ResetImportSettings();
            ResetImportBuffers();
            iSImportSettings::GetInstance().m_strMeshPath     = "Meshes";
            iSImportSettings::GetInstance().m_strMaterialPath = "Materials";
            iSImportSettings::GetInstance().m_strImagePath    = "Images";
            // The sink holds a pointer to a member of this fixture, so it must not stay set longer
            // than the fixture lives. The previous sink is kept for TearDown to put back.
            m_PreviousSink = g_SetMessageBoxSink(bSMessageBoxSink{&CaptureBox, &m_Box});
        }
        void TearDown() override
        {
            g_SetMessageBoxSink(m_PreviousSink);
            std::error_code Error;
            // The overload with an error code does not throw for a file system error, so a folder
            // that cannot be removed does not fail a test that has passed.
            std::filesystem::remove_all(m_Dir, Error);
        }

        // Writes the text byte for byte: binary mode keeps zero bytes and line ends as they are,
        // which the offsets into BSE blocks rely on. Saving under a name already used replaces the
        // file.
        std::string Save(std::string const & a_strName, std::string const & a_strText) const
        {
            std::string const strPath = (m_Dir / a_strName).string();
            // The stream is a temporary, so it is flushed and closed at the end of this statement
            // and the file is complete before its path is handed out.
            std::ofstream(strPath, std::ios::binary) << a_strText;
            return strPath;
        }
        // Opens the scene in the given form and runs the material passes.
        void Open(iCASEFileReader & a_Reader, SScene const & a_Scene, bool a_bBinary)
        {
            // The extension has to agree with the form, as the reader refuses a BSE marker in a
            // path with ".ase".
            std::string const strPath = Save(a_bBinary ? "scene.bse" : "scene.ase", Write(a_Scene, a_bBinary));
            ASSERT_TRUE(a_Reader.OpenFile(bCString(strPath.c_str())));
            // Material passes go before mesh passes because a mesh's material ids are folded by
            // the size of the material lists these passes fill. A failed ASSERT leaves only this
            // helper; the calling test carries on with the reader as it is, so a test that expects
            // a material to fail does not come through here.
            TSU32 const u32Materials = a_Reader.BeginMaterialPasses();
            for (TSU32 i = 0; i < u32Materials; ++i)
                ASSERT_TRUE(a_Reader.RunMaterialPass(i)) << "material item " << i;
        }
        // The scene's first mesh, read in the given form.
        TSBool ReadMesh(SScene const & a_Scene, bool a_bBinary, TSU32 a_u32Mesh = 0)
        {
            // A reader of its own for each call. When it goes as the last one alive, it frees the
            // shared buffers, so a second call in the same test starts with none of the first
            // mesh's data.
            iCASEFileReader Reader;
            Open(Reader, a_Scene, a_bBinary);
            // The count has to be above the index: with one mesh only index 0 is valid. On this
            // way out nothing is copied, and m_Buffers and m_Scene keep what an earlier read left
            // there.
            if (Reader.BeginMeshPasses() <= a_u32Mesh)
                return TSFalse;
            TSBool const bRead = Reader.RunMeshPass(a_u32Mesh, a_bBinary);
            // Keep the buffers beyond the reader's end for the checks.
            m_Buffers = iSImportMeshBuffers::GetInstance();
            // Both copies are made whether or not the pass succeeded, so a test can also look at
            // what a failed pass left behind.
            m_Scene   = iSImportSceneData::GetInstance();
            return bRead;
        }

        std::filesystem::path m_Dir;
        SBox                  m_Box;
        bSMessageBoxSink      m_PreviousSink{};
        // Copies of the singletons as they stood after the last mesh pass, not the live records.
        // Tests that keep a reader of their own look at GetInstance() instead.
        iSImportMeshBuffers   m_Buffers;
        iSImportSceneData     m_Scene;
    };

    // A scene of one material and one object that holds the mesh. The number of sub-materials sets
    // the length of material list 0, by which the ids fold; with 0 the material has no
    // sub-materials and stands for itself.
    SScene OneMesh(SMesh const & a_Mesh, int a_iSubMaterials = 2)
    {
        SScene    Scene;
        SMaterial Material;
        Material.m_strName = "Material";
        for (int i = 0; i < a_iSubMaterials; ++i)
        {
            SMaterial Sub;
            Sub.m_strName = "Sub" + std::to_string(i);
            Material.m_arrSubMaterials.push_back(Sub);
        }
        Scene.m_arrMaterials.push_back(Material);
        Scene.m_arrObjects.emplace_back().m_Mesh = a_Mesh;
        return Scene;
    }

    // The smallest mesh that reads: one face, its material id and one normal for each of its three
    // corners. The normals point along the file's Z, so they come out as (0, 1, 0) once Y and Z
    // are exchanged. Tests change single fields of it to bring out one effect.
    SMesh Triangle(std::string const & a_strName = "Tri")
    {
        SMesh Mesh;
        Mesh.m_strName        = a_strName;
        Mesh.m_arrVertices    = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
        Mesh.m_arrFaces       = {{0, 1, 2}};
        Mesh.m_arrMaterialIds = {0};
        Mesh.m_arrNormals     = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        return Mesh;
    }

    // Compares to within a few units in the last place, not with a fixed tolerance. Where 0 is
    // expected, the value must therefore be practically exact, though -0 counts as 0.
    void ExpectVector(bCVector const & a_vec, float a_fX, float a_fY, float a_fZ)
    {
        EXPECT_FLOAT_EQ(a_vec.GetX(), a_fX);
        EXPECT_FLOAT_EQ(a_vec.GetY(), a_fY);
        EXPECT_FLOAT_EQ(a_vec.GetZ(), a_fZ);
    }
} // namespace

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

TEST_F(AseReaderTest, AFileIsTakenOnlyWithItsMarkerAndAnExtensionOfItsFormInThePath)
{
    // The extension is looked for anywhere in the path and only in all lower or all upper case:
    // "a.ase.bak" opens, "Model.Ase" does not. The marker must fit the form. In "late.bse" the 21
    // bytes are 7 of "*SCENE\n", one zero byte, the 11 of the marker and two more, so the whole
    // marker is there but behind a zero byte, and the file is refused.
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strText;
        bool         m_bOpens;
    } const arrCases[] = {
        {"model.ASE", "*3DSMAX_ASCIIEXPORT 200\n", true},
        {"a.ase.bak", "*3DSMAX_ASCIIEXPORT 200\n", true},
        {"Model.Ase", "*3DSMAX_ASCIIEXPORT 200\n", false},
        {"plain.ase", "*SCENE {\n}\n", false},
        {"model.bse", "*3DSMAX_BSE 200\n", true},
        {"model.BSE", "*3DSMAX_BSE 200\n", true},
        {"binary.ase", "*3DSMAX_BSE 200\n", false},
        {"late.bse", std::string("*SCENE\n\0*3DSMAX_BSE 200\n", 21), false},
    };
    for (SCase const & Case : arrCases)
    {
        iCASEFileReader Reader;
        EXPECT_EQ(Reader.OpenFile(bCString(Save(Case.m_pcName, Case.m_strText).c_str())), Case.m_bOpens)
            << Case.m_pcName;
        if (!Case.m_bOpens)
        {
            // A refused file leaves the reader without text, so no later pass can work on contents
            // that were turned down.
            EXPECT_TRUE(Reader.GetText().empty()) << Case.m_pcName;
        }
    }
    iCASEFileReader Reader;
    EXPECT_FALSE(Reader.OpenFile(bCString((m_Dir / "missing.ase").string().c_str())));
    // Wrong markers, wrong extensions and a missing file are refused silently; the size limit in
    // the next test is the refusal that shows a box.
    EXPECT_EQ(m_Box.m_iShown, 0);
}

TEST_F(AseReaderTest, AFileOf512MBOrMoreIsRefusedWithAMessageBoxBeforeItIsRead)
{
    std::string const strPath = (m_Dir / "huge.ase").string();
    {
        // The inner block closes the stream, so the marker is on disk before the file is resized.
        // With a valid marker and extension, the size is the one thing left to refuse.
        std::ofstream File(strPath, std::ios::binary);
        File << "*3DSMAX_ASCIIEXPORT 200\n";
    }
    // Sparse: the size is there without the bytes.
    std::filesystem::resize_file(strPath, 600ull << 20);
    iCASEFileReader Reader;
    EXPECT_FALSE(Reader.OpenFile(bCString(strPath.c_str())));
    // 600 << 20 is 629,145,600 bytes, above the limit of 536,870,912 that the message gives. One
    // box is expected, with its exact text, and the empty text below shows that the contents were
    // not kept.
    EXPECT_EQ(m_Box.m_iShown, 1);
    EXPECT_EQ(m_Box.m_strText, "ASE file is too big (file size >= 512 MB)");
    EXPECT_EQ(m_Box.m_strCaption, "iCASEFileReader::OpenFile(const bCString)");
    EXPECT_EQ(m_Box.m_u32Style, 0x10u);
    EXPECT_TRUE(Reader.GetText().empty());
}

TEST_F(AseReaderTest, RealsReadOneToEightFractionDigitsAndOtherwiseTheirIntegerPart)
{
    // Up to eight digits after the point count; a ninth drops the fraction altogether instead of
    // rounding it. "-12.12345678" keeps its eight digits, while "123.987654321" has nine and reads
    // as 123. "12." and "5" have no fraction to read, and a leading plus sign is accepted.
    struct SCase
    {
        char const * m_pcToken;
        float        m_fValue;
    } const arrCases[] = {{"2.5", 2.5f},     {"12.", 12.0f},           {"-0.5", -0.5f}, {"0.123456789", 0.0f},
                          {"-3.25", -3.25f}, {"7.125", 7.125f},        {"5", 5.0f},     {"-12.12345678", -12.12345678f},
                          {"+4.75", 4.75f},  {"123.987654321", 123.0f}};
    for (SCase const & Case : arrCases)
    {
        iCASEFileReader Reader;
        ASSERT_TRUE(Reader.OpenFile(
            bCString(Save("number.ase", std::string("*3DSMAX_ASCIIEXPORT\n") + Case.m_pcToken + " 9.5\n").c_str())));
        // Positions are offsets into the file's text. The marker line takes 20 characters, so the
        // token "2.5" covers offsets 20 to 23, the end not included. The " 9.5" behind each token
        // would show up in the value if the read ran past the end it was given.
        TSI32 const iStart = static_cast<TSI32>(std::strlen("*3DSMAX_ASCIIEXPORT\n"));
        TSI32       iPos   = iStart;
        TSF32 const fValue = Reader.ReadNumber(iPos, iStart + static_cast<TSI32>(std::strlen(Case.m_pcToken)), TSFalse);
        EXPECT_FLOAT_EQ(fValue, Case.m_fValue) << Case.m_pcToken;
    }
}

// ---------------------------------------------------------------------------
// Shared buffers
// ---------------------------------------------------------------------------

TEST_F(AseReaderTest, BeginMeshNumbersTheCornersAndAllocationStartsEachBufferAfresh)
{
    iCASEFileReader Reader;
    EXPECT_EQ(Reader.GetReaderType(), 1);
    // Four faces make 12 corners, numbered 0 to 11. The channel mask then holds its lowest bit
    // alone, as nothing but the corners has been set up.
    ASSERT_TRUE(Reader.BeginMesh(4));
    iSImportMeshBuffers const & Buffers = iSImportMeshBuffers::GetInstance();
    EXPECT_EQ(Buffers.m_iCornerCount, 12);
    EXPECT_EQ(Buffers.m_dwChannels, 0x1u);
    ASSERT_EQ(Buffers.m_arrCorners.GetCount(), 12);
    for (TSI32 i = 0; i < 12; ++i)
        EXPECT_EQ(Buffers.m_arrCorners[i], i);
    // Allocating the same size again must not keep old contents: the vector written to element 2
    // between the two calls is zero after the second. Later passes can so count on cleared
    // buffers.
    Reader.AllocImportBuffer(iEImportBuffer_Normals, 5);
    iSImportMeshBuffers::GetInstance().m_arrNormals[2] = bCVector(1.0f, 2.0f, 3.0f);
    Reader.AllocImportBuffer(iEImportBuffer_Normals, 5);
    ASSERT_EQ(Buffers.m_arrNormals.GetCount(), 5);
    ExpectVector(Buffers.m_arrNormals[2], 0, 0, 0);
    Reader.AllocImportBuffer(iEImportBuffer_Positions, 3);
    // A second allocation of positions replaces the set instead of adding one: there is still a
    // single set, now with 4 entries and not 3. UV buffers each have their own set, so UV3 goes to
    // index 3.
    Reader.AllocImportBuffer(iEImportBuffer_Positions, 4);
    ASSERT_EQ(Buffers.m_arrPositionSets.GetCount(), 1);
    EXPECT_EQ(Buffers.m_arrPositionSets[0].GetCount(), 4);
    Reader.AllocImportBuffer(iEImportBuffer_UV3, 6);
    EXPECT_EQ(Buffers.m_arrUVSets[3].GetCount(), 6);
}

TEST_F(AseReaderTest, TheLastReaderToGoFreesTheReaderBuffers)
{
    {
        iCASEFileReader First;
        {
            iCASEFileReader Second;
            // The buffers belong to all readers together. Second fills them with 2 * 3 = 6 corners
            // and dies first, yet they stay because First is still counted as alive.
            Second.BeginMesh(2);
        }
        // One reader still lives: the corners stay.
        EXPECT_EQ(iSImportMeshBuffers::GetInstance().m_arrCorners.GetCount(), 6);
    }
    // This holds only if no other reader is alive in the process, so a reader leaked by any
    // earlier test would show here.
    EXPECT_EQ(iCBaseFileReader::GetLiveReaderCount(), 0);
    iCASEFileReader Fresh;
    EXPECT_EQ(iSImportMeshBuffers::GetInstance().m_iCornerCount, 0);
    EXPECT_EQ(iSImportMeshBuffers::GetInstance().m_arrCorners.GetCount(), 0);
}

TEST_F(AseReaderTest, TheResetsBringEveryRecordBackToItsDefaults)
{
    // Settings, scene data and the list of empty entities are each changed first, so the checks
    // below cannot pass just because the values were never touched. Each of the three has its own
    // reset call. Settings is a reference to the singleton and sees the reset in place.
    iSImportSettings & Settings                      = iSImportSettings::GetInstance();
    Settings.m_fScaleFactor                          = 3.0f;
    Settings.m_bReplaceOldMeshFiles                  = TSFalse;
    iSImportSceneData::GetInstance().m_iMaterialList = 7;
    g_GetEmptyEntityList().Add(bCString("Empty"));
    ResetImportSettings();
    ResetImportBuffers();
    ClearEmptyEntityList();
    EXPECT_EQ(Settings.m_fScaleFactor, 1.0f);
    EXPECT_TRUE(Settings.m_bReplaceOldMeshFiles);
    EXPECT_TRUE(Settings.m_bEntityUpdate);
    EXPECT_FALSE(Settings.m_bReplaceOldMaterialFiles);
    iSImportSceneData const & Scene = iSImportSceneData::GetInstance();
    // In the scene data -1 means that nothing is chosen or stored yet, since 0 is a valid list or
    // sub-material index.
    EXPECT_EQ(Scene.m_iMaterialList, -1);
    EXPECT_EQ(Scene.m_iSubMaterial, -1);
    EXPECT_EQ(Scene.m_iLastStoredMaterial, -1);
    EXPECT_EQ(Scene.m_iStoredSubMaterials, -1);
    EXPECT_EQ(Scene.m_matObjectWorld, bCMatrix(0.0f));
    EXPECT_EQ(g_GetEmptyEntityList().GetCount(), 0);
    iSImportMaterial const Material;
    EXPECT_TRUE(Material.m_bSimpleLayers);
    EXPECT_TRUE(Material.m_bUseLightmaps);
    TSI32 const arrChannels[8] = {0, 1, 1, 2, 0, 1, 0, 1};
    for (TSI32 i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Material.m_arrMaps[i].m_iChannel, arrChannels[i]);
        EXPECT_TRUE(Material.m_arrMaps[i].m_matTransform.IsIdentity());
    }
}

// ---------------------------------------------------------------------------
// Mesh pass
// ---------------------------------------------------------------------------

TEST_F(AseReaderTest, VerticesComeIntoTheObjectsFrameScaledWithYAndZExchanged)
{
    // With the node at (10, 0, 0) the vertex (10, 3, 4) becomes (0, 3, 4) in the object's frame,
    // (0, 6, 8) after the scale of 2 and (0, 8, 6) once Y and Z are exchanged. Leaving out any of
    // the three steps changes the result.
    SMesh Mesh                                     = Triangle();
    Mesh.m_arrVertices[1]                          = {10, 3, 4};
    Mesh.m_Node.m_arrRows[3]                       = {10, 0, 0};
    iSImportSettings::GetInstance().m_fScaleFactor = 2.0f;
    for (bool bBinary : {false, true})
    {
        ASSERT_TRUE(ReadMesh(OneMesh(Mesh), bBinary)) << bBinary;
        ExpectVector(m_Buffers.m_arrPositionSets[0][1], 0, 8, 6);
        EXPECT_EQ(m_Scene.m_strMeshName, "Meshes/Tri");
        // Set again so that the binary round starts with a scale of 2, whatever the first read
        // left in the setting.
        iSImportSettings::GetInstance().m_fScaleFactor = 2.0f;
    }
    // A rotated node: the vertices are taken back through its rotation.
    SMesh Turned                                   = Triangle();
    // The first row sends the local X axis to the file's Y, so a local (5, 0, 0) is stored as (0,
    // 5, 0). Reading has to apply the inverse rotation to get (5, 0, 0) back; applying the
    // rotation forwards would give (-5, 0, 0).
    Turned.m_Node.m_arrRows[0]                     = {0, 1, 0};
    Turned.m_Node.m_arrRows[1]                     = {-1, 0, 0};
    Turned.m_arrVertices[1]                        = {0, 5, 0};
    iSImportSettings::GetInstance().m_fScaleFactor = 1.0f;
    ASSERT_TRUE(ReadMesh(OneMesh(Turned), false));
    ExpectVector(m_Buffers.m_arrPositionSets[0][1], 5, 0, 0);
}

TEST_F(AseReaderTest, TextureColourAndNormalValuesAreConvertedAsStored)
{
    SMesh       Mesh = Triangle();
    STexChannel Channel;
    // V is turned over: 0.75 is read as 1 - 0.75 = 0.25, while U stays 0.25. The third component
    // is 0 in all values, and the set is read as having two components.
    Channel.m_arrVertices = {{0.25f, 0.75f, 0.0f}, {1, 1, 0}, {0, 0, 0}};
    Channel.m_arrFaces    = {{0, 1, 2}};
    Mesh.m_arrTexChannels = {Channel};
    Mesh.m_arrColors      = {{0.5f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    Mesh.m_arrColorFaces  = {{0, 1, 1}};
    Mesh.m_arrNormals     = {{0, 0, 2}, {0, 0, 0.05f}, {0, 1, 0}};
    for (bool bBinary : {false, true})
    {
        ASSERT_TRUE(ReadMesh(OneMesh(Mesh), bBinary)) << bBinary;
        EXPECT_FLOAT_EQ(m_Buffers.m_arrUVSets[0][0].GetX(), 0.25f);
        EXPECT_FLOAT_EQ(m_Buffers.m_arrUVSets[0][0].GetY(), 0.25f);
        EXPECT_EQ(m_Buffers.m_iUVComponents[0], 2);
        ASSERT_EQ(m_Buffers.m_iColorCount, 2);
        // Only the first component of a colour shows in the packed value. 0.5 * 255 is 127.5, cut
        // to 0x7F in the top byte; the lower three bytes are 0xFF even for the colour (1, 0, 0),
        // whose other components are 0.
        EXPECT_EQ(m_Buffers.m_arrColors[0], 0x7FFFFFFFu);
        EXPECT_EQ(m_Buffers.m_arrColors[1], 0xFFFFFFFFu);
        // The normal (0, 0, 2) is brought to length 1 before or after its axes are exchanged. The
        // one of length 0.05 is too short to be normalised and is replaced by (1, 0, 0), not blown
        // up to a unit vector of its own direction.
        ExpectVector(m_Buffers.m_arrNormals[0], 0, 1, 0);
        ExpectVector(m_Buffers.m_arrNormals[1], 1, 0, 0);
        ExpectVector(m_Buffers.m_arrNormals[2], 0, 0, 1);
        // The mask is compared as a whole, so a channel set without data fails the check just as a
        // missing one does.
        TSU32 const u32Expected = 0x1 | 0x2 | 0x4 | 0x20 | 0x80 | 0x8000 | 0x10000 | 0x20000 | 0x100000 | 0x400000;
        EXPECT_EQ(m_Buffers.m_dwChannels, u32Expected);
    }
    // The name alone switches this on. The three normals differ in the file, and without the word
    // in the name they read as (0, 1, 0), (1, 0, 0) and (0, 0, 1), as checked above.
    Mesh.m_strName = "Wall_FIXNORMALS_01";
    ASSERT_TRUE(ReadMesh(OneMesh(Mesh), false));
    for (TSI32 i = 0; i < 3; ++i)
        ExpectVector(m_Buffers.m_arrNormals[i], 0, 1, 0);
}

TEST_F(AseReaderTest, SubMaterialIdsFoldIntoTheReferencedListAndKeepTheirValueOutsideTheLists)
{
    // The id is taken modulo the length of the list the mesh refers to: id 5 in a list of 3 is
    // stored as 2, and in a list of 1 as 0. Reference 4 names a list that does not exist, so there
    // is no length to fold by and 5 stays 5. The reference itself is kept in m_iMaterialList even
    // then.
    struct SCase
    {
        int m_iSubMaterials;
        int m_iRef;
        int m_iId;
        int m_iStored;
    } const arrCases[] = {{3, 0, 5, 2}, {3, 0, 1, 1}, {3, 4, 5, 5}, {1, 0, 5, 0}};
    for (SCase const & Case : arrCases)
    {
        SMesh Mesh            = Triangle();
        Mesh.m_arrMaterialIds = {Case.m_iId};
        Mesh.m_iMaterialRef   = Case.m_iRef;
        ASSERT_TRUE(ReadMesh(OneMesh(Mesh, Case.m_iSubMaterials), false));
        for (TSI32 k = 0; k < 3; ++k)
            EXPECT_EQ(m_Buffers.m_arrMaterialIds[k], Case.m_iStored) << Case.m_iSubMaterials << " " << Case.m_iRef;
        EXPECT_EQ(m_Scene.m_iMaterialList, Case.m_iRef);
    }
}

TEST_F(AseReaderTest, AnIdOfAMaterialListWithoutRecordsIsKeptAsItIs)
{
    // Material 1 only: list 0 stays empty, and nothing folds into it.
    SMesh Mesh            = Triangle();
    Mesh.m_arrMaterialIds = {5};
    std::string strText   = Write(OneMesh(Mesh, 0), false);
    // The search text is 13 characters long, the count that is replaced. If the writer's layout
    // changed and it were not found, replace would throw instead of leaving the scene as it was.
    strText.replace(strText.find("*MATERIAL 0 {"), 13, "*MATERIAL 1 {");
    iCASEFileReader Reader;
    ASSERT_TRUE(Reader.OpenFile(bCString(Save("gap.ase", strText).c_str())));
    ASSERT_EQ(Reader.BeginMaterialPasses(), 1u);
    ASSERT_TRUE(Reader.RunMaterialPass(0));
    // Lists are indexed by material number, so a lone material 1 still makes two of them, the
    // first without records. A mesh that refers to list 0 passes a check on the number of lists,
    // and the empty list needs a check of its own before any folding.
    ASSERT_EQ(iSImportSceneData::GetInstance().m_arrMaterialLists.GetCount(), 2);
    ASSERT_EQ(Reader.BeginMeshPasses(), 1u);
    ASSERT_TRUE(Reader.RunMeshPass(0, TSFalse));
    EXPECT_EQ(iSImportMeshBuffers::GetInstance().m_arrMaterialIds[0], 5);
}

TEST_F(AseReaderTest, AMappingChannelFillsItsOwnSetAndAnimationFramesFollowThePose)
{
    SMesh       Mesh = Triangle();
    STexChannel Base;
    Base.m_arrVertices    = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Base.m_arrFaces       = {{0, 1, 2}};
    STexChannel Third     = Base;
    Third.m_iChannel      = 3;
    Mesh.m_arrTexChannels = {Base, Third};
    // Each frame holds its time and a full set of vertices. The mesh's own pose is position set 0,
    // so two frames make three sets, and set 2 is the frame at 320, whose second vertex is (12, 0,
    // 0).
    Mesh.m_arrFrames      = {{160, {{1, 0, 0}, {11, 0, 0}, {1, 10, 0}}}, {320, {{2, 0, 0}, {12, 0, 0}, {2, 10, 0}}}};
    for (bool bBinary : {false, true})
    {
        SScene Scene = OneMesh(Mesh);
        // A later mesh whose own pose (time 0) ends the frames.
        Scene.m_arrObjects.emplace_back().m_Mesh = Triangle("Next");
        ASSERT_TRUE(ReadMesh(Scene, bBinary)) << bBinary;
        // Mapping channel 3 goes to set 2, one below its number, and the unused set between them
        // stays at 0 values. The mask follows the same index: the bit shifted by 1 is clear and
        // the one shifted by 2 is set.
        EXPECT_EQ(m_Buffers.m_iUVCount[0], 3);
        EXPECT_EQ(m_Buffers.m_iUVCount[1], 0);
        EXPECT_EQ(m_Buffers.m_iUVCount[2], 3);
        EXPECT_EQ(m_Buffers.m_dwChannels & (0x400000u << 1), 0u);
        EXPECT_NE(m_Buffers.m_dwChannels & (0x400000u << 2), 0u);
        ASSERT_EQ(m_Buffers.m_arrPositionSets.GetCount(), 3);
        ExpectVector(m_Buffers.m_arrPositionSets[2][1], 12, 0, 0);
    }
}

TEST_F(AseReaderTest, EqualTextureValuesShareARepresentativeInTheTextFormOnly)
{
    SMesh       Mesh = Triangle();
    STexChannel Channel;
    // Values 0 and 5 are equal and the face uses 5. The text form stores the index of the first
    // equal value, 0, while the binary form keeps 5 as it stands in the file. Code that compares
    // indices between the two forms must allow for this.
    Channel.m_arrVertices = {{0.5f, 0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}};
    Channel.m_arrFaces    = {{5, 1, 2}};
    Mesh.m_arrTexChannels = {Channel};
    ASSERT_TRUE(ReadMesh(OneMesh(Mesh), false));
    EXPECT_EQ(m_Buffers.m_arrUVIndices[0][0], 0);
    ASSERT_TRUE(ReadMesh(OneMesh(Mesh), true));
    EXPECT_EQ(m_Buffers.m_arrUVIndices[0][0], 5);
    // The normals of a face that are equal share one index in both forms.
    EXPECT_EQ(m_Buffers.m_arrNormalIndices[1], m_Buffers.m_arrNormalIndices[0]);
}

TEST_F(AseReaderTest, TheTextAndBinaryFormsOfOneSceneReadTheSame)
{
    SScene const Scene = MakeCrateScene();
    ASSERT_TRUE(ReadMesh(Scene, false));
    // Copied by value, because the binary read below replaces m_Buffers. The comparisons are exact
    // and not approximate, so the text form must lose nothing of these numbers on its way through
    // the file.
    iSImportMeshBuffers const Text = m_Buffers;
    ASSERT_TRUE(ReadMesh(Scene, true));
    EXPECT_EQ(m_Buffers.m_dwChannels, Text.m_dwChannels);
    EXPECT_EQ(m_Buffers.m_iCornerCount, 36);
    EXPECT_EQ(m_Buffers.m_iVertexCount, 8);
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_EQ(m_Buffers.m_arrPositionSets[0][i], Text.m_arrPositionSets[0][i]) << i;
    for (TSI32 i = 0; i < 36; ++i)
    {
        EXPECT_EQ(m_Buffers.m_arrPositionIndices[i], Text.m_arrPositionIndices[i]) << i;
        EXPECT_EQ(m_Buffers.m_arrMaterialIds[i], Text.m_arrMaterialIds[i]) << i;
        EXPECT_EQ(m_Buffers.m_arrNormals[i], Text.m_arrNormals[i]) << i;
    }
}

TEST_F(AseReaderTest, BinaryBlocksHaveTheirSizesAndAShortBlockFailsBeforeAnythingIsCopied)
{
    SMesh Mesh                = Triangle();
    Mesh.m_arrColors          = {{1, 1, 1}, {0.5f, 0, 0}};
    Mesh.m_arrColorFaces      = {{0, 1, 0}};
    SScene const      Scene   = OneMesh(Mesh);
    std::string const strText = Write(Scene, true);
    // Two vertex colours take 24 bytes behind the marker, the normals of a
    // face 36.
    size_t const uColors = strText.find("*MESH_CVERTLIST");
    // The marker is 18 characters long, so the sum is the offset of the block's first byte. Two
    // colours of three 4-byte floats fill 24 bytes and three normals 36, and the line end straight
    // after shows that the block has just that size. Each search starts at the block's keyword,
    // since the marker occurs in front of several blocks.
    size_t const uMarker = strText.find("*BSE_BINARYSTART->", uColors) + 18;
    EXPECT_EQ(strText.substr(uMarker + 24, 1), "\n");
    size_t const uNormals = strText.find("*BSE_BINARYSTART->", strText.find("*MESH_NORMALS")) + 18;
    EXPECT_EQ(strText.substr(uNormals + 36, 1), "\n");
    // The file ends one byte short of its normals.
    std::string const strShort = strText.substr(0, uNormals + 35);
    iCASEFileReader   Reader;
    ASSERT_TRUE(Reader.OpenFile(bCString(Save("short.bse", strShort).c_str())));
    Reader.BeginMaterialPasses();
    Reader.RunMaterialPass(0);
    // The cut file still opens, and its mesh is still counted, because neither step looks at the
    // size of the blocks. The missing byte is noticed by the pass that has to read the normals.
    ASSERT_EQ(Reader.BeginMeshPasses(), 1u);
    EXPECT_FALSE(Reader.RunMeshPass(0, TSTrue));
}

TEST_F(AseReaderTest, BadCountsAndIndicesFailThePassAndEmptyMeshesHaveNoChannel)
{
    // Each case spoils a good triangle in one way. Lambdas without a capture convert to the plain
    // function pointer. m_bChannels is looked at only for a mesh that reads, which here is the one
    // without vertices: it counts as an empty mesh, not as an error, and leaves the channel mask
    // at 0.
    struct SCase
    {
        char const * m_pcWhat;
        void (*m_pfnSpoil)(SMesh &);
        bool m_bRead;
        bool m_bChannels;
    } const arrCases[] = {
        {"a corner past the vertices", [](SMesh & a_Mesh) { a_Mesh.m_arrFaces[0][2] = 3; }, false, false},
        {"a negative corner", [](SMesh & a_Mesh) { a_Mesh.m_arrFaces[0][0] = -1; }, false, false},
        {"a texture index past its values",
         [](SMesh & a_Mesh)
         {
             // The channel has a single value, so index 0 is valid and 7 is past its end. The
             // check has to be made against the channel's own count, not the mesh's vertex count.
             STexChannel Channel;
             Channel.m_arrVertices   = {{0, 0, 0}};
             Channel.m_arrFaces      = {{0, 0, 7}};
             a_Mesh.m_arrTexChannels = {Channel};
         },
         false, false},
        {"no normals", [](SMesh & a_Mesh) { a_Mesh.m_arrNormals.clear(); }, false, false},
        {"no vertices", [](SMesh & a_Mesh) { a_Mesh.m_arrVertices.clear(); }, true, false},
        {"vertex alphas in the text form",
         [](SMesh & a_Mesh)
         {
             a_Mesh.m_arrAlphas     = {1.0f};
             a_Mesh.m_arrAlphaFaces = {{0, 0, 0}};
         },
         false, false},
    };
    for (SCase const & Case : arrCases)
    {
        SMesh Mesh = Triangle();
        Case.m_pfnSpoil(Mesh);
        EXPECT_EQ(static_cast<bool>(ReadMesh(OneMesh(Mesh), false)), Case.m_bRead) << Case.m_pcWhat;
        if (Case.m_bRead)
        {
            EXPECT_EQ(m_Buffers.m_dwChannels != 0, Case.m_bChannels) << Case.m_pcWhat;
        }
    }
    // Counts the text cannot hold fail before anything is reserved.
    std::string strHuge = Write(OneMesh(Triangle()), false);
    // 2,000,000,000 still fits a signed 32-bit number, so it parses cleanly and cannot be caught
    // as an overflow. It has to be refused by comparing it with what a text of this length could
    // hold.
    strHuge.replace(strHuge.find("*MESH_NUMVERTEX 3"), 17, "*MESH_NUMVERTEX 2000000000");
    iCASEFileReader Reader;
    ASSERT_TRUE(Reader.OpenFile(bCString(Save("huge.ase", strHuge).c_str())));
    ASSERT_EQ(Reader.BeginMeshPasses(), 1u);
    EXPECT_FALSE(Reader.RunMeshPass(0, TSFalse));
}

TEST_F(AseReaderTest, AlphasAndShadingsOfTheBinaryFormAreCopiedWithTheirFaces)
{
    // The same alphas that fail the pass in the text form are read here. Shadings keep their
    // component order, (1, 2, 3) staying (1, 2, 3), unlike positions and normals, whose Y and Z
    // are exchanged.
    SMesh Mesh             = Triangle();
    Mesh.m_arrAlphas       = {0.25f, 0.75f};
    Mesh.m_arrAlphaFaces   = {{0, 1, 1}};
    Mesh.m_arrShadings     = {{1, 2, 3}};
    Mesh.m_arrShadingFaces = {{0, 0, 0}};
    ASSERT_TRUE(ReadMesh(OneMesh(Mesh), true));
    ASSERT_EQ(m_Buffers.m_iAlphaCount, 2);
    EXPECT_EQ(m_Buffers.m_arrAlphas[1], 0.75f);
    EXPECT_EQ(m_Buffers.m_arrAlphaIndices[2], 1);
    ASSERT_EQ(m_Buffers.m_iShadingCount, 1);
    ExpectVector(m_Buffers.m_arrShadings[0], 1, 2, 3);
    EXPECT_NE(m_Buffers.m_dwChannels & 0x8u, 0u);
    EXPECT_NE(m_Buffers.m_dwChannels & 0x80000u, 0u);
}

// ---------------------------------------------------------------------------
// Counting, splines and entities
// ---------------------------------------------------------------------------

TEST_F(AseReaderTest, ObjectsAreCountedOnceByTheirNameLineAndCollisionMeshesAreNoEntities)
{
    SScene Scene;
    Scene.AddMesh("Wall")     = Triangle("Wall");
    Scene.AddMesh("Wall")     = Triangle("Wall");
    Scene.AddMesh("Wall_COL") = Triangle("Wall_COL");
    iCASEFileReader Reader;
    Open(Reader, Scene, false);
    // Both counts are 2, for different reasons. Meshes are counted by name, so the two "Wall"
    // objects are one mesh and "Wall_COL" is the second. Entities are counted by object: both
    // walls count, and the collision mesh does not.
    EXPECT_EQ(Reader.BeginMeshPasses(), 2u);
    EXPECT_EQ(Reader.BeginGeomEntityPasses(TSFalse), 2u);
}

TEST_F(AseReaderTest, OffsetHelpersBelongToTheEntityBeforeThemWithTheValueOfTheirName)
{
    SScene Scene;
    // The order of the Add calls is the order in the file, and it decides ownership: the three
    // helpers stand between Bench and Table and so belong to Bench. Moved behind Table, they would
    // be Table's.
    Scene.AddMesh("Bench")   = Triangle("Bench");
    SHelper & Back           = Scene.AddHelper("Dummy_Offset_Back_01");
    Back.m_Node.m_arrRows[3] = {0, -50, 0};
    Scene.AddHelper("Dummy_Offset_Circle_01");
    Scene.AddHelper("Dummy_Offset_Seat_Item");
    Scene.AddMesh("Table") = Triangle("Table");
    iCASEFileReader Reader;
    Open(Reader, Scene, false);
    ASSERT_EQ(Reader.BeginGeomEntityPasses(TSFalse), 2u);
    ASSERT_TRUE(Reader.RunGeomEntityPass(0, TSFalse));
    iSImportSceneData const & Data = iSImportSceneData::GetInstance();
    EXPECT_EQ(Data.m_strGeomEntityMeshName, "Meshes/Bench");
    // Two of the three helpers are navigation offsets: "Back" gives the value 2 and "Circle" the
    // value 1, and Circle also sets its own flag. The "Seat_Item" helper goes to the interaction
    // slots instead, which is why that list has one entry.
    ASSERT_EQ(Data.m_arrNavOffsetValues.GetCount(), 2);
    EXPECT_EQ(Data.m_arrNavOffsetValues[0], 2);
    EXPECT_EQ(Data.m_arrNavOffsetValues[1], 1);
    EXPECT_TRUE(Data.m_bNavOffsetCircle);
    EXPECT_TRUE(Data.m_bNavOffsetPending);
    // With the entity at the origin, the pose is the helper's own converted
    // matrix: (0, -50, 0) with Y and Z exchanged.
    ExpectVector(Data.m_arrNavOffsetPoses[0].GetTranslation(), 0, 0, -50);
    EXPECT_EQ(Data.m_arrInteractSlotOffsets.GetCount(), 1);
    ASSERT_TRUE(Reader.RunGeomEntityPass(1, TSFalse));
    // Data refers to the live record. The pass for Table, which has no helpers, must clear what
    // Bench left, or Table would take over the offsets of the entity before it.
    EXPECT_FALSE(Data.m_bNavOffsetPending);
    EXPECT_EQ(Data.m_arrNavOffsetValues.GetCount(), 0);
}

TEST_F(AseReaderTest, AReplaceGroupIsPlacedByItsThreeHelpersAndNamedWithoutItsPrefix)
{
    SScene const    Scene = MakePropsScene();
    iCASEFileReader Reader;
    Open(Reader, Scene, false);
    // The flag is the same for the count and for the pass, so that index 0 means the same entity
    // in both calls.
    ASSERT_EQ(Reader.BeginGeomEntityPasses(TSTrue), 1u);
    ASSERT_TRUE(Reader.RunGeomEntityPass(0, TSTrue));
    iSImportSceneData const & Data = iSImportSceneData::GetInstance();
    EXPECT_TRUE(Data.m_matObjectWorld.IsIdentity());
    EXPECT_EQ(Data.m_strGeomEntityMeshName, "Meshes/Chair01");
    EXPECT_EQ(Reader.BeginEntityGroupPasses(), 1u);
}

TEST_F(AseReaderTest, AShapeBecomesAZoneOfItsPointsInEngineAxes)
{
    SScene   Scene;
    SShape & Shape    = Scene.AddShape("Zone_Market");
    // The third point is scaled by 0.5 to (50, 100, 2.5) and then has Y and Z exchanged, which
    // gives (50, 2.5, 100).
    Shape.m_arrPoints = {{0, 0, 0}, {100, 0, 0}, {100, 200, 5}};
    Scene.AddShape("Zone_Empty");
    iSImportSettings::GetInstance().m_fScaleFactor = 0.5f;
    iCASEFileReader Reader;
    Open(Reader, Scene, false);
    ASSERT_EQ(Reader.BeginSplinePasses(), 2u);
    ASSERT_TRUE(Reader.RunSplinePass(0));
    // A shape without points is counted and its pass succeeds, yet it adds no zone. Two passes so
    // leave one zone, and a pass index must not be used as an index into m_arrZones.
    ASSERT_TRUE(Reader.RunSplinePass(1));
    iSImportSceneData const & Data = iSImportSceneData::GetInstance();
    ASSERT_EQ(Data.m_arrZones.GetCount(), 1);
    EXPECT_EQ(Data.m_arrZones[0].m_strName, "Zone_Market");
    ASSERT_EQ(Data.m_arrZones[0].m_arrPoints.GetCount(), 3);
    ExpectVector(Data.m_arrZones[0].m_arrPoints[2], 50, 2.5f, 100);
}

// ---------------------------------------------------------------------------
// Materials
// ---------------------------------------------------------------------------

TEST_F(AseReaderTest, MaterialItemsFillTheirListsAndGapsAreFilledWithCopies)
{
    SScene    Scene;
    SMaterial Plain;
    // The folder, the extension and everything behind it are dropped from the name, and the
    // material path is put in front: "Materials/Stone_Wall".
    Plain.m_strName        = "maps/Stone_Wall.tga|x";
    Plain.m_fShine         = 0.5f;
    Plain.m_vecSpecular    = {1, 1, 1};
    Plain.m_fShineStrength = 1.0f;
    SMaterial Layered;
    Layered.m_strName = "Layered";
    SMaterial First, Third;
    First.m_strName           = "First";
    Third.m_strName           = "Third";
    Third.m_fShineStrength    = 0.0f;
    Third.m_vecSpecular       = {1, 1, 1};
    Layered.m_arrSubMaterials = {First, Third};
    // Sub-materials 0 and 2 leave number 1 open. The list must still be indexable by sub-material
    // number, so it gets three records, and the open one is a copy of Third, the record after the
    // gap, not of First.
    Layered.m_arrSubNumbers   = {0, 2};
    Scene.m_arrMaterials      = {Plain, Layered};
    iCASEFileReader Reader;
    Open(Reader, Scene, false);
    iSImportSceneData const & Data = iSImportSceneData::GetInstance();
    // Items are what the passes run over: Plain, First and Third. Layered has sub-materials and is
    // no item itself, though it does have a list, so the number of items and of lists differ.
    ASSERT_EQ(Reader.GetMaterialItems().GetCount(), 3);
    ASSERT_EQ(Data.m_arrMaterialLists.GetCount(), 2);
    ASSERT_EQ(Data.m_arrMaterialLists[0].GetCount(), 1);
    ASSERT_EQ(Data.m_arrMaterialLists[1].GetCount(), 3);
    iSImportMaterial const & Stone = Data.m_arrMaterialLists[0][0];
    EXPECT_EQ(Stone.m_strName, "Materials/Stone_Wall");
    // A shine of 0.5 is read as a shininess of 35, and the white specular colour at strength 1 as
    // 0.5 in each component. Third has the same white colour at strength 0, which turns its
    // specular off and leaves the colour black.
    EXPECT_FLOAT_EQ(Stone.m_fShininess, 35.0f);
    EXPECT_TRUE(Stone.m_bSpecular);
    ExpectVector(Stone.m_vecSpecular, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(Data.m_arrMaterialLists[1][0].m_strName, "Materials/First");
    EXPECT_EQ(Data.m_arrMaterialLists[1][1].m_strName, "Materials/Third");
    EXPECT_EQ(Data.m_arrMaterialLists[1][2].m_strName, "Materials/Third");
    EXPECT_FALSE(Data.m_arrMaterialLists[1][2].m_bSpecular);
    ExpectVector(Data.m_arrMaterialLists[1][2].m_vecSpecular, 0, 0, 0);
}

namespace
{
    // The bitmap is put under "maps/" so that the tests can tell whether that folder was replaced
    // by the import's image path.
    SMap Bitmap(std::string const & a_strName, std::string const & a_strFile, char const * a_pcKeyword = "*MAP_GENERIC")
    {
        SMap Map;
        Map.m_strKeyword = a_pcKeyword;
        Map.m_strName    = a_strName;
        Map.m_strBitmap  = "maps/" + a_strFile;
        return Map;
    }

    // A map that combines others. The sub-maps are kept in the order given, and that order decides
    // which slot each bitmap ends up in.
    SMap Layer(std::string const & a_strClass, std::vector<SMap> a_arrSubs, char const * a_pcKeyword = "*MAP_GENERIC")
    {
        SMap Map;
        Map.m_strKeyword = a_pcKeyword;
        Map.m_strName    = a_strClass + " layer";
        Map.m_strClass   = a_strClass;
        Map.m_arrSubMaps = std::move(a_arrSubs);
        return Map;
    }
} // namespace

TEST_F(AseReaderTest, EachDiffuseLayoutFillsItsSlots)
{
    struct SCase
    {
        char const *             m_pcWhat;
        SMap                     m_Diffuse;
        std::vector<std::string> m_arrSlots; // slots 0 to 3, empty: unused
        bool                     m_bSimple;
    };
    SMap const A = Bitmap("A", "a.tga"), B = Bitmap("B", "b.tga"), C = Bitmap("C", "c.tga"), D = Bitmap("D", "d.tga");
    // In a multiply, the second bitmap goes to slot 2, not 1; in a mix, the second layer goes to
    // slot 1. A mix of two multiplies, (A, B) and (C, D), so fills slots 0 to 3 with A, C, B, D. A
    // plain mix of three bitmaps puts its third, C, into slot 1 and B into slot 2. Only the
    // layouts marked true count as simple.
    std::vector<SCase> const arrCases = {
        {"Bitmap", Bitmap("A", "a.tga", "*MAP_DIFFUSE"), {"a.tga", "", "", ""}, true},
        {"RGB Multiply of two bitmaps",
         Layer("RGB Multiply", {A, B}, "*MAP_DIFFUSE"),
         {"a.tga", "", "b.tga", ""},
         true},
        {"RGB Multiply of RGB Multiply",
         Layer("RGB Multiply", {Layer("RGB Multiply", {A, B}), C}, "*MAP_DIFFUSE"),
         {"a.tga", "", "b.tga", "c.tga"},
         false},
        {"RGB Multiply of Mix",
         Layer("RGB Multiply", {Layer("Mix", {A, B}), C}, "*MAP_DIFFUSE"),
         {"a.tga", "b.tga", "c.tga", ""},
         true},
        {"Mix of bitmaps", Layer("Mix", {A, B, C}, "*MAP_DIFFUSE"), {"a.tga", "c.tga", "b.tga", ""}, true},
        // Read as the layout reads: the layer's own name takes its first
        // bitmap into slot 2, one name is passed over, then two bitmaps.
        {"Mix of a bitmap and RGB Multiply",
         Layer("Mix", {A, Layer("RGB Multiply", {C, D}), Bitmap("E", "e.tga"), Bitmap("F", "f.tga")}, "*MAP_DIFFUSE"),
         {"a.tga", "e.tga", "c.tga", "f.tga"},
         false},
        {"Mix of RGB Multiply and a bitmap",
         Layer("Mix", {Layer("RGB Multiply", {A, B}), C}, "*MAP_DIFFUSE"),
         {"a.tga", "c.tga", "b.tga", ""},
         false},
        {"Mix of RGB Multiply and RGB Multiply",
         Layer("Mix", {Layer("RGB Multiply", {A, B}), Layer("RGB Multiply", {C, D})}, "*MAP_DIFFUSE"),
         {"a.tga", "c.tga", "b.tga", "d.tga"},
         false},
    };
    for (SCase const & Case : arrCases)
    {
        SScene    Scene;
        SMaterial Material;
        Material.m_strName   = "Layers";
        Material.m_arrMaps   = {Case.m_Diffuse};
        Scene.m_arrMaterials = {Material};
        iCASEFileReader Reader;
        Open(Reader, Scene, false);
        iSImportMaterial const & Read = iSImportSceneData::GetInstance().m_arrMaterialLists[0][0];
        for (TSI32 i = 0; i < 4; ++i)
        {
            // An unused slot must stay an empty path. It must not become the bare folder
            // "Images/", which would look like an image.
            std::string const strExpected = Case.m_arrSlots[static_cast<size_t>(i)].empty()
                                                ? ""
                                                : "Images/" + Case.m_arrSlots[static_cast<size_t>(i)];
            EXPECT_EQ(std::string(Read.m_arrMaps[i].m_strPath.GetText()), strExpected)
                << Case.m_pcWhat << " slot " << i;
        }
        EXPECT_EQ(static_cast<bool>(Read.m_bSimpleLayers), Case.m_bSimple) << Case.m_pcWhat;
    }
    // A Mix whose first layer is itself a Mix fails the material.
    SScene    Scene;
    SMaterial Material;
    Material.m_strName   = "Bad";
    Material.m_arrMaps   = {Layer("Mix", {Layer("Mix", {A, B}), C}, "*MAP_DIFFUSE")};
    Scene.m_arrMaterials = {Material};
    iCASEFileReader Reader;
    // Opened by hand, because Open asserts that each material pass succeeds and this one has to
    // fail.
    ASSERT_TRUE(Reader.OpenFile(bCString(Save("bad.ase", Write(Scene, false)).c_str())));
    ASSERT_EQ(Reader.BeginMaterialPasses(), 1u);
    EXPECT_FALSE(Reader.RunMaterialPass(0));
    // The list itself exists from BeginMaterialPasses on, so it can be indexed; the failed pass
    // just adds no record to it.
    EXPECT_EQ(iSImportSceneData::GetInstance().m_arrMaterialLists[0].GetCount(), 0);
}

TEST_F(AseReaderTest, MapNamesSetChannelsAndAlphaTestAndTheRefractionMapCarriesTheUserProperties)
{
    // The name carries settings: "ch3" selects channel index 2, one below the number, and "_AT_"
    // turns on the alpha test. The upper-case "CH2" of the bump map works the same way and gives
    // index 1.
    SMap Diffuse       = Bitmap("ch3_Fence_AT_01", "fence.tga", "*MAP_DIFFUSE");
    Diffuse.m_fUOffset = 0.5f;
    Diffuse.m_fVTiling = 4.0f;
    SMap Bump          = Layer("RGB Multiply", {Bitmap("CH2_Bump", "b1.tga"), Bitmap("Bump2", "b2.tga")}, "*MAP_BUMP");
    SMap Refraction    = Layer("Unknown", {}, "*MAP_REFRACT");
    // The name is read as a list of key=value settings. The last key has no number, so the
    // lightmap setting keeps its default of true and does not turn into 0.
    Refraction.m_strName = "ShapeMaterial=12 DisableCollision=1 UseLightmaps=";
    SMaterial Material;
    Material.m_strName = "Fence";
    Material.m_arrMaps = {Diffuse, Bitmap("Opacity", "o.tga", "*MAP_OPACITY"), Bump, Refraction};
    SScene Scene;
    Scene.m_arrMaterials = {Material};
    iCASEFileReader Reader;
    Open(Reader, Scene, false);
    iSImportMaterial const & Read = iSImportSceneData::GetInstance().m_arrMaterialLists[0][0];
    EXPECT_EQ(Read.m_arrMaps[0].m_iChannel, 2);
    EXPECT_TRUE(Read.m_bAlphaTest);
    // The offset of U lands in the third row of the transform and the tiling of V on its diagonal,
    // which is the layout for a row vector (u, v, 1) multiplied from the left.
    EXPECT_FLOAT_EQ(Read.m_arrMaps[0].m_matTransform(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(Read.m_arrMaps[0].m_matTransform(1, 1), 4.0f);
    EXPECT_TRUE(Read.m_bOpacityMap);
    EXPECT_FALSE(Read.m_bSpecularMap);
    EXPECT_TRUE(Read.m_bBumpMapPair);
    // A bump map that multiplies two bitmaps fills slots 4 and 5 and sets the pair flag. Each slot
    // keeps the channel from its own bitmap's name.
    EXPECT_EQ(Read.m_arrMaps[4].m_strPath, "Images/b1.tga");
    EXPECT_EQ(Read.m_arrMaps[4].m_iChannel, 1);
    EXPECT_EQ(Read.m_arrMaps[5].m_strPath, "Images/b2.tga");
    EXPECT_EQ(Read.m_byPhysicMaterial, 12);
    EXPECT_TRUE(Read.m_bDisableCollision);
    EXPECT_FALSE(Read.m_bDisableResponse);
    EXPECT_FALSE(Read.m_bIgnoredByTraceRay);
    // A key with no number after it is no setting.
    EXPECT_TRUE(Read.m_bUseLightmaps);
}

TEST_F(AseReaderTest, WithoutAKnownMapClassOnlyTheFirstRefractionMapIsRead)
{
    SMap Refraction      = Layer("Unknown", {}, "*MAP_REFRACT");
    Refraction.m_strName = "IsIgnoredByTraceRay=1 DisableResponse=1";
    SMaterial Material;
    Material.m_strName = "Odd";
    // "Falloff" is no class the reader knows, so the diffuse slot stays empty. The material is
    // still stored, and the settings in the refraction map's name still take effect.
    Material.m_arrMaps = {Layer("Falloff", {}, "*MAP_DIFFUSE"), Refraction};
    SScene Scene;
    Scene.m_arrMaterials = {Material};
    iCASEFileReader Reader;
    Open(Reader, Scene, false);
    iSImportMaterial const & Read = iSImportSceneData::GetInstance().m_arrMaterialLists[0][0];
    EXPECT_TRUE(Read.m_arrMaps[0].m_strPath.IsEmpty());
    EXPECT_TRUE(Read.m_bIgnoredByTraceRay);
    EXPECT_TRUE(Read.m_bDisableResponse);
}

TEST_F(AseReaderTest, ASubMaterialBeforeEveryMaterialFailsAndStoresNothing)
{
    // The sub-material is counted as an item, but no material stands before it to own a list. Its
    // pass fails, and no list is made up for it.
    std::string const strText = "*3DSMAX_ASCIIEXPORT\n*SUBMATERIAL 0 {\n*MATERIAL_NAME \"Lost\"\n}\n";
    iCASEFileReader   Reader;
    ASSERT_TRUE(Reader.OpenFile(bCString(Save("lost.ase", strText).c_str())));
    ASSERT_EQ(Reader.BeginMaterialPasses(), 1u);
    EXPECT_FALSE(Reader.RunMaterialPass(0));
    EXPECT_EQ(iSImportSceneData::GetInstance().m_arrMaterialLists.GetCount(), 0);
    // A material number beyond what the file can hold makes no lists.
    iCASEFileReader Big;
    ASSERT_TRUE(Big.OpenFile(bCString(Save("big.ase", "*3DSMAX_ASCIIEXPORT\n*MATERIAL 2000000000 {\n}\n").c_str())));
    // Lists are indexed by material number, so taking this number at its word would mean two
    // billion lists for a file of a few dozen bytes. It is dropped during counting, before any
    // list is made.
    EXPECT_EQ(Big.BeginMaterialPasses(), 0u);
    EXPECT_EQ(iSImportSceneData::GetInstance().m_arrMaterialLists.GetCount(), 0);
}

// ---------------------------------------------------------------------------
// The import tool
// ---------------------------------------------------------------------------

TEST_F(AseReaderTest, TheInspectCommandAnswersItsExitCodes)
{
    std::string const strAse   = Save("crate.ase", Write(MakeCrateScene(), false));
    std::string const strBse   = Save("crate.bse", Write(MakeCrateScene(), true));
    std::string const strText  = Write(MakeCrateScene(), true);
    // The cut falls 30 bytes after the start of the last marker. The marker takes 18 of them,
    // which leaves 12 bytes of that block, so the file opens and lists its mesh but the mesh
    // cannot be read.
    std::string const strShort = Save("short.bse", strText.substr(0, strText.rfind("*BSE_BINARYSTART->") + 30));
    // The exit codes tell apart success (0), a file that is missing or no export (1), a bad
    // command line (2) and a file whose contents fail to read (3). Scripts that call the tool see
    // only these numbers.
    struct SCase
    {
        std::vector<std::string> m_arrArgs;
        int                      m_iExit;
        char const *             m_pcOut; // a part of the output
    } const arrCases[] = {
        {{"inspect", strAse},
         0,
         ": 2 materials, 0 splines, 1 meshes, 1 geometry entities, 0 entity groups, 0 dynamic entities"},
        {{"inspect", strBse, "--items", "--quiet"}, 0, "36 corners"},
        {{"inspect", (m_Dir / "missing.ase").string()}, 1, "not found"},
        {{"inspect", Save("plain.ase", "*SCENE\n")}, 1, "not an ASE export"},
        {{"inspect", strAse, "--fast"}, 2, "unknown option"},
        {{"inspect"}, 2, "inspect needs a file"},
        {{"convert", strAse}, 2, "unknown command"},
        {{"inspect", strShort}, 3, "mesh 0 could not be read"},
    };
    for (SCase const & Case : arrCases)
    {
        std::ostringstream Out, Err;
        EXPECT_EQ(g_ImportToolMain(Case.m_arrArgs, Out, Err), Case.m_iExit) << Case.m_arrArgs[0];
        // Both streams are searched together, so the table fixes what is said but not whether it
        // goes to the output or the error stream.
        EXPECT_NE((Out.str() + Err.str()).find(Case.m_pcOut), std::string::npos)
            << Case.m_pcOut << " in: " << Out.str() << Err.str();
    }
}

TEST_F(AseReaderTest, TheImportCommandRefusesBadLinesAndFilesBeforeAnythingStarts)
{
    std::string const strAse   = Save("crate.ase", Write(MakeCrateScene(), false));
    std::string const strOdd   = Save("Crate.Ase", Write(MakeCrateScene(), false));
    std::string const strPlain = Save("plain.sce", "no navigation scene\n");
    // No mount list in the folder it runs in: the engine cannot start.
    std::filesystem::create_directories(m_Dir / "nodata");
    std::error_code Error;
    // The working folder is the process's again when the test ends.
    CScopedCurrentFolder const Current;
    // The guard above is made before the change of folder, so it holds the old one. It is a local,
    // so it goes back before TearDown removes the folder that is current here.
    std::filesystem::current_path(m_Dir / "nodata", Error);
    ASSERT_FALSE(Error);
    // Exit code 4 is the proof that a line got through all the checks before it, since it is
    // reached only when the engine is to start. "crate.txt" was never written and is still
    // answered with the extension message, not "not found", so the extension is checked before the
    // file is looked for. Numbers must be used up whole: "1.5x" is refused, and so is "inf".
    struct SCase
    {
        std::vector<std::string> m_arrArgs;
        int                      m_iExit;
        char const *             m_pcOut; // a part of the output
    } const arrCases[] = {
        {{"import", strAse}, 2, "import needs --world and --sector (or --mesh-only)"},
        {{"import", strAse, "--world", "World"}, 2, "import needs --world and --sector"},
        {{"import", strAse, "--world"}, 2, "--world needs a value"},
        {{"import", strAse, "--mesh-only", "--scale", "0"}, 2, "--scale needs a positive number"},
        {{"import", strAse, "--mesh-only", "--scale", "-2"}, 2, "--scale needs a positive number"},
        {{"import", strAse, "--mesh-only", "--scale", "1.5x"}, 2, "--scale needs a positive number"},
        {{"import", strAse, "--mesh-only", "--scale", "inf"}, 2, "--scale needs a positive number"},
        {{"import", strAse, "--mesh-only", "--layer", "Props"}, 2, "--mesh-only writes no layer"},
        {{"import", strAse, "--mesh-only", "--delete-entities"}, 2, "--mesh-only writes no layer"},
        {{"import", strAse, "--mesh-only", "--items"}, 2, "unknown option \"--items\" for import"},
        {{"import", strAse, "--mesh-only", "-mnt="}, 2, "unknown option \"-mnt=\""},
        {{"inspect", strAse, "--mesh-only"}, 2, "unknown option \"--mesh-only\""},
        {{"import", "--mesh-only"}, 2, "import needs a file"},
        // Refused files change nothing and start nothing.
        {{"import", (m_Dir / "missing.ase").string(), "--mesh-only"}, 1, "not found"},
        {{"import", strOdd, "--mesh-only"}, 1, "no reader for this extension"},
        {{"import", (m_Dir / "crate.txt").string(), "--mesh-only"}, 1, "no reader for this extension"},
        {{"import", strPlain, "--world", "World", "--sector", "S"}, 1, "not a navigation scene"},
        {{"import", Save("plain.bse", "*SCENE\n"), "--mesh-only"}, 1, "not a BSE export"},
        // A readable file, but no data folder here.
        {{"import", strAse, "--mesh-only", "-v", "--scale", "2.5"}, 4, "no mount list"},
        {{"import", strAse, "--mesh-only", "-mnt=other.ini"}, 4, "no mount list (other.ini, mountlist.ini"},
    };
    for (SCase const & Case : arrCases)
    {
        std::ostringstream Out, Err;
        EXPECT_EQ(g_ImportToolMain(Case.m_arrArgs, Out, Err), Case.m_iExit) << Case.m_pcOut;
        EXPECT_NE((Out.str() + Err.str()).find(Case.m_pcOut), std::string::npos)
            << Case.m_pcOut << " in: " << Out.str() << Err.str();
    }

    // What the options set.
    SImportToolOptions Options;
    std::string        strError;
    // Parsing alone fills the options and starts nothing, so each field can be checked without a
    // data folder.
    ASSERT_TRUE(g_ParseImportToolArgs({"import", strAse, "--world", "World", "--sector", "World_Village", "--layer",
                                       "Props", "--replace-scene", "--delete-entities", "--no-collision", "--scale",
                                       "0.5", "-mnt=list.ini", "-v"},
                                      Options, strError))
        << strError;
    EXPECT_EQ(Options.m_strWorld, "World");
    EXPECT_EQ(Options.m_strSector, "World_Village");
    EXPECT_EQ(Options.m_strLayer, "Props");
    EXPECT_EQ(Options.m_strMountList, "list.ini");
    EXPECT_TRUE(Options.m_bReplaceScene);
    EXPECT_TRUE(Options.m_bDeleteEntities);
    EXPECT_TRUE(Options.m_bNoCollision);
    EXPECT_TRUE(Options.m_bVerbose);
    EXPECT_FALSE(Options.m_bMeshOnly);
    EXPECT_FLOAT_EQ(Options.m_fScale, 0.5f);
}

TEST_F(AseReaderTest, TheMorphCommandRefusesBadLinesNamesAndFilesBeforeAnythingStarts)
{
    // The content is no real actor. The command checks that the file is there and leaves reading
    // it until the engine runs, so the good line below gets as far as exit code 4.
    std::string const strActor = Save("blink.xac", "not read before the engine starts");
    std::filesystem::create_directories(m_Dir / "nodata");
    std::error_code Error;
    // The working folder is the process's again when the test ends.
    CScopedCurrentFolder const Current;
    std::filesystem::current_path(m_Dir / "nodata", Error);
    ASSERT_FALSE(Error);
    // A bad name and a missing file both give 3 here, where import answers 1 for a missing file.
    // Names with either kind of slash and ".." are refused, so the result cannot land outside the
    // mesh folder.
    struct SCase
    {
        std::vector<std::string> m_arrArgs;
        int                      m_iExit;
        char const *             m_pcOut; // a part of the output
    } const arrCases[] = {
        {{"morph"}, 2, "morph needs a file"},
        {{"morph", strActor, "--name"}, 2, "--name needs a value"},
        {{"morph", strActor, "--mesh-only"}, 2, "unknown option \"--mesh-only\""},
        {{"morph", strActor, "--items"}, 2, "unknown option \"--items\" for morph"},
        {{"morph", strActor, strActor}, 2, "more than one file"},
        {{"import", strActor, "--name", "x"}, 2, "unknown option \"--name\""},
        // The name is a file of the mesh folder, never a path.
        {{"morph", strActor, "--name", "../escape"}, 3, "is not a bare mesh name"},
        {{"morph", strActor, "--name", "sub\\mesh"}, 3, "is not a bare mesh name"},
        {{"morph", strActor, "--name", ".."}, 3, "is not a bare mesh name"},
        {{"morph", (m_Dir / "missing.xac").string()}, 3, "not found"},
        // A present file, but no data folder here.
        {{"morph", strActor, "--name", "Blink"}, 4, "no mount list"},
    };
    for (SCase const & Case : arrCases)
    {
        std::ostringstream Out, Err;
        EXPECT_EQ(g_ImportToolMain(Case.m_arrArgs, Out, Err), Case.m_iExit) << Case.m_pcOut;
        EXPECT_NE((Out.str() + Err.str()).find(Case.m_pcOut), std::string::npos)
            << Case.m_pcOut << " in: " << Out.str() << Err.str();
    }
    SImportToolOptions Options;
    std::string        strError;
    ASSERT_TRUE(g_ParseImportToolArgs({"morph", strActor, "--name", "Blink", "-mnt=list.ini"}, Options, strError))
        << strError;
    EXPECT_EQ(Options.m_strName, "Blink");
    EXPECT_EQ(Options.m_strMountList, "list.ini");
}

TEST_F(AseReaderTest, TheBakeCommandRefusesBadLinesAndNamesBeforeAnythingStarts)
{
    std::filesystem::create_directories(m_Dir / "nodata");
    std::error_code Error;
    // The working folder is the process's again when the test ends.
    CScopedCurrentFolder const Current;
    std::filesystem::current_path(m_Dir / "nodata", Error);
    ASSERT_FALSE(Error);
    std::vector<std::string> const arrPair = {"bake", "--low", "bake_low._xmsh", "--high", "bake_high._xmsh"};
    // Adds arguments to a copy of the valid pair, so arrPair stays unchanged from case to case and
    // a failure comes from the added arguments alone.
    auto                           With    = [&](std::vector<std::string> a_arrMore)
    {
        std::vector<std::string> arrArgs = arrPair;
        arrArgs.insert(arrArgs.end(), a_arrMore.begin(), a_arrMore.end());
        return arrArgs;
    };
    // 3 and 4097 lie just outside the allowed range of 4 to 4096. The 20-digit size and "1e999"
    // are too large for their number types and must be refused, not wrapped or read as infinity.
    // "._xmsh" and ".tga" have the right ending but no name in front of it. Bad mesh names give 2
    // here, as part of the command line, where morph answers 3.
    struct SCase
    {
        std::vector<std::string> m_arrArgs;
        int                      m_iExit;
        char const *             m_pcOut; // a part of the output
    } const arrCases[] = {
        {{"bake"}, 2, "bake needs --low and --high"},
        {{"bake", "--low", "bake_low._xmsh"}, 2, "bake needs --low and --high"},
        {{"bake", "--high", "bake_high._xmsh"}, 2, "bake needs --low and --high"},
        {{"bake", "--low"}, 2, "--low needs a value"},
        {With({"--size"}), 2, "--size needs a value"},
        {With({"extra.ase"}), 2, "bake takes no file (\"extra.ase\")"},
        {{"bake", "--low", "bake_low._xmsh", "--high", "bake_low._xmsh"}, 2, "name the same mesh"},
        // Meshes are bare names of the compiled mesh folder.
        {{"bake", "--low", "../bake_low._xmsh", "--high", "bake_high._xmsh"}, 2, "is not a compiled mesh's bare name"},
        {{"bake", "--low", "bake_low._xmsh", "--high", "sub\\high._xmsh"}, 2, "is not a compiled mesh's bare name"},
        {{"bake", "--low", "bake_low.ase", "--high", "bake_high._xmsh"}, 2, "is not a compiled mesh's bare name"},
        {{"bake", "--low", "._xmsh", "--high", "bake_high._xmsh"}, 2, "is not a compiled mesh's bare name"},
        // Sizes are whole texel counts the render target can hold.
        {With({"--size", "0"}), 2, "--size needs a whole number of texels from 4 to 4096"},
        {With({"--size", "3"}), 2, "--size needs a whole number of texels from 4 to 4096"},
        {With({"--size", "4097"}), 2, "--size needs a whole number of texels from 4 to 4096"},
        {With({"--size", "64px"}), 2, "--size needs a whole number of texels"},
        {With({"--size", "99999999999999999999"}), 2, "--size needs a whole number of texels"},
        {With({"--size", "6.5"}), 2, "--size needs a whole number of texels"},
        {With({"--density", "0"}), 2, "--density needs a positive number, not \"0\""},
        {With({"--density", "nan"}), 2, "--density needs a positive number"},
        {With({"--distance", "-1"}), 2, "--distance needs a positive number"},
        {With({"--distance", "1e999"}), 2, "--distance needs a positive number"},
        {With({"--out", "Bake.png"}), 2, "--out needs an image name ending in \".tga\""},
        {With({"--out", "#K4:/Data/raw/.tga"}), 2, "--out needs an image name ending in \".tga\""},
        {With({"--items"}), 2, "unknown option \"--items\" for bake"},
        {With({"--mesh-only"}), 2, "unknown option \"--mesh-only\""},
        {{"morph", "blink.xac", "--low", "a._xmsh"}, 2, "unknown option \"--low\""},
        // A good line, but no data folder here.
        {With({"--size", "64"}), 4, "no mount list"},
        {With({"-mnt=other.ini"}), 4, "no mount list (other.ini, mountlist.ini"},
    };
    for (SCase const & Case : arrCases)
    {
        std::ostringstream Out, Err;
        EXPECT_EQ(g_ImportToolMain(Case.m_arrArgs, Out, Err), Case.m_iExit) << Case.m_pcOut;
        EXPECT_NE((Out.str() + Err.str()).find(Case.m_pcOut), std::string::npos)
            << Case.m_pcOut << " in: " << Out.str() << Err.str();
    }

    // What the options set, and their defaults.
    SImportToolOptions Options;
    std::string        strError;
    ASSERT_TRUE(g_ParseImportToolArgs(arrPair, Options, strError)) << strError;
    EXPECT_EQ(Options.m_iBakeSize, 512);
    EXPECT_FLOAT_EQ(Options.m_fBakeDensity, 1.0f);
    // A negative distance stands for "not given". It cannot be mixed up with a user's value,
    // because --distance accepts positive numbers only.
    EXPECT_LT(Options.m_fSearchDistance, 0.0f);
    EXPECT_EQ(Options.m_strBakeOut, "TextureBake.tga");
    // The same record is parsed into again, so the values checked below must have replaced the
    // defaults seen above, such as 64 for 512.
    ASSERT_TRUE(g_ParseImportToolArgs(With({"--size", "64", "--density", "2.5", "--distance", "0.75", "--out",
                                            "#K4:/Data/common/images/Rock.tga", "-mnt=list.ini"}),
                                      Options, strError))
        << strError;
    EXPECT_EQ(Options.m_strLowMesh, "bake_low._xmsh");
    EXPECT_EQ(Options.m_strHighMesh, "bake_high._xmsh");
    EXPECT_EQ(Options.m_iBakeSize, 64);
    EXPECT_FLOAT_EQ(Options.m_fBakeDensity, 2.5f);
    EXPECT_FLOAT_EQ(Options.m_fSearchDistance, 0.75f);
    EXPECT_EQ(Options.m_strBakeOut, "#K4:/Data/common/images/Rock.tga");
    EXPECT_EQ(Options.m_strMountList, "list.ini");
}

TEST_F(AseReaderTest, TheBakerSamplePairReadsAsAChartedQuadAndAColouredDome)
{
    // The low mesh is two triangles, 6 corners, and the high one 2048 triangles, 6144 corners. The
    // baker's two inputs differ in their channels: the low mesh has UV sets 0 and 6 and no
    // colours, the high one has set 0 and colours but no set 6.
    struct SCase
    {
        char const * m_pcWhat;
        SScene       m_Scene;
        TSI32        m_iCorners;
        TSU32        m_dwWanted;
        TSU32        m_dwAbsent;
    } const arrCases[] = {
        {"low", MakeBakeLowScene(), 6, iEImportBuffer_UVIndices0 | iEImportBuffer_UVIndices6,
         iEImportBuffer_ColorIndices},
        {"high", MakeBakeHighScene(), 3 * 2048, iEImportBuffer_UVIndices0 | iEImportBuffer_ColorIndices,
         iEImportBuffer_UVIndices6},
    };
    for (SCase const & Case : arrCases)
    {
        ASSERT_TRUE(ReadMesh(Case.m_Scene, false)) << Case.m_pcWhat;
        EXPECT_EQ(m_Buffers.m_iCornerCount, Case.m_iCorners) << Case.m_pcWhat;
        // Masking and comparing with the whole mask asks for all wanted bits at once; a test for
        // non-zero would pass with just one of them. The absent bits must all be clear, and bits
        // in neither mask are left open.
        EXPECT_EQ(m_Buffers.m_dwChannels & Case.m_dwWanted, Case.m_dwWanted) << Case.m_pcWhat;
        EXPECT_EQ(m_Buffers.m_dwChannels & Case.m_dwAbsent, 0u) << Case.m_pcWhat;
    }
}
