/*
 * Drives the lightmap baker, the static light pass and the radiosity gather over a generated
 * sample world and checks what they leave behind. The tests share one path: mount the libraries in
 * a sandboxed game, start it, write the sample world, start that world and a new session, then
 * look up the lit wall by name and work on its property sets and mesh. Results are read back from
 * written files, from the wall's illumination record, or from the log of Direct3D 9 calls.
 * Progress texts, filter techniques, the rasterising switch and the lightmap hooks are global
 * state, so tests clear or restore them around use. The session is stopped before the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/ts_faultcapture.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/mesh/ts_staticlightpreprocessor.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "game/session/ts_session.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"

namespace
{
    typedef eCGfxShared G;

    // What the baker reported, in call order. The two arrays grow together, so entry i of both
    // comes from the same callback call.
    struct SBakeProgress
    {
        std::vector<std::string> m_arrTexts;
        std::vector<TSI32>       m_arrIndices;
    };
    // Global because the progress callback is a plain function and can carry no state of its own;
    // each bake run resets it first.
    SBakeProgress g_BakeProgress;

    // Progress callback given to the preprocessor. It copies the text into a std::string, so the
    // record does not depend on how long the argument lives, and it ignores the second number.
    TSBool RecordBake(TSI32 a_iIndex, TSI32, bCString const & a_strText)
    {
        g_BakeProgress.m_arrTexts.push_back(a_strText.GetText());
        g_BakeProgress.m_arrIndices.push_back(a_iIndex);
        return TSTrue;
    }

    // Reads the effect from the source tree and not from the sandbox, so the bake runs with the
    // effect as it stands in the repository. A file that cannot be opened yields an empty string,
    // without an error here.
    std::string ShippedLightmapEffect()
    {
        // Three parents up from this source file: tests/game, then tests, then the root that holds
        // data. Moving this file to another depth changes the count, and the source tree has to be
        // present when the test runs.
        std::filesystem::path const Path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                           "data" / "common" / "effects" / "pre_lightmap.fx";
        std::ifstream      In(Path, std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }

    // A shipped effect of data/common/effects, as the sandbox's game reads it.
    void WriteShippedEffect(CGameSandbox & a_Game, char const * a_pcName)
    {
        // Finds the root the same way as ShippedLightmapEffect, three folders above this source
        // file. The copy keeps its name and relative folder inside the sandbox; an unreadable
        // source produces an empty file there.
        std::filesystem::path const Path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                           "data" / "common" / "effects" / a_pcName;
        std::ifstream      In(Path, std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        a_Game.Files().Write((std::string("data/common/effects/") + a_pcName).c_str(), Text.str());
    }

    // The named entity of the running world that has a mesh, or null.
    eCDynamicEntity * FindMeshEntity(char const * a_pcName)
    {
        // The search goes by property set and then by name, so the world must already be running.
        // Reports without an entity, or with one that is not dynamic, are skipped, and the first
        // entity with the name wins.
        eEPropertySetType const arrTypes[2] = {eEPropertySetType_Mesh, static_cast<eEPropertySetType>(106)};
        eCIterator              Iterator;
        Iterator.Collect(static_cast<eIterator::eEHitSubType>(7), arrTypes);
        for (TSI32 i = 0; i < Iterator.GetIteratorReportCount(); ++i)
        {
            eCEntity * const        pHit    = Iterator.AccessIteratorReportAtIndex(i).GetCollisionEntity();
            eCDynamicEntity * const pEntity = pHit ? pHit->QueryDynamicEntity() : nullptr;
            if (pEntity && pEntity->GetName() == bCString(a_pcName))
                return pEntity;
        }
        return nullptr;
    }

    // Layer f's page image: format, edge and texels in 32-bit ARGB.
    struct SBakedPage
    {
        // The format as stored in the file, not that of m_arrTexels, which is always 32-bit.
        G::eEColorFormat   m_enuFormat = G::eEColorFormat_Unknown;
        // The image's width. It serves as the row count as well, so a page is taken to be square.
        TSU32              m_u32Size   = 0;
        std::vector<TSU32> m_arrTexels;
    };
    // Decodes a DDS file held in memory. Empty or undecodable bytes give the default page, with an
    // unknown format and size 0; if only the conversion or the lock fails, format and size are set
    // but the texel list stays empty. The callers' expectations on format, size and lit texels
    // turn either case into a test failure.
    SBakedPage DecodeBakedPage(std::string const & a_strBytes)
    {
        SBakedPage       Page;
        // Reference counted: the single ReleaseReference at the end gives up this reference on the
        // success and the failure path alike.
        eCGfxImageData * pImage = new eCGfxImageData;
        if (!a_strBytes.empty() && pImage->CreateImageFromMemoryExt(G::eEPoolType_Managed, 1, a_strBytes.data(),
                                                                    TSU32(a_strBytes.size()), 0) == bEResult_Ok)
        {
            // Has to be read before ConvertInPlace, which changes the image to A8R8G8B8;
            // afterwards the check for DXT5 could no longer succeed.
            Page.m_enuFormat = pImage->GetLayersDescription().m_enuFormat;
            Page.m_u32Size   = pImage->GetLayersDescription().m_u32Width;
            G::eSGfxLockedRect Locked;
            if (pImage->ConvertInPlace(G::eEColorFormat_A8R8G8B8) == bEResult_Ok &&
                pImage->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok)
            {
                // Rows are stepped by the locked pitch in bytes, which may be larger than four
                // times the width, and only then indexed as 32-bit texels. Texel (x, y) ends up at
                // index y * size + x.
                for (TSU32 y = 0; y < Page.m_u32Size; ++y)
                    for (TSU32 x = 0; x < Page.m_u32Size; ++x)
                        Page.m_arrTexels.push_back(reinterpret_cast<TSU32 const *>(
                            static_cast<TSU8 const *>(Locked.m_pBits) + y * TSU32(Locked.m_iPitch))[x]);
                pImage->UnlockRect(G::eECubeMapFace_None, 0);
            }
        }
        pImage->ReleaseReference();
        return Page;
    }
} // namespace

// Bakes the same wall twice. The first run prepares the mesh and writes the intermediate files,
// the second is told to reuse them, and both must end in the same kind of pages, mesh name and
// texture coordinates.
TEST(LightmapSampleWorld, TheLitWallBakesIntoDXT5PagesAndASecondRunReadsTheIncrementalFile)
{
    // The page's passes must really draw, whatever the test run's default.
    struct SRasterising
    {
        // Initialised before the constructor body runs, so it holds the setting from before the
        // switch. The destructor puts that back even when an ASSERT leaves the test early, and
        // since this object is declared before the game, it does so after the game is destroyed.
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    CGameSandbox Game;
    Game.MountRawLibraries();
    // The intermediate files of the bake, World.xilmf and World_0_Temp_1.dds, are looked for in
    // this folder further down.
    Game.Files().MakeFolder("data/raw/images/lightmaps/Temp");
    Game.Files().Write("data/common/effects/pre_lightmap.fx", ShippedLightmapEffect());
    Game.App().m_bHeadless = TSFalse;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));

    eCDynamicEntity * const pWall = FindMeshEntity(g_pcSampleLitWallName);
    ASSERT_NE(pWall, nullptr) << "the sample world has its lit wall";
    auto * const pMeshSet = static_cast<eCMesh_PS *>(pWall->GetPropertySet(eEPropertySetType_Mesh));
    ASSERT_NE(pMeshSet, nullptr);
    EXPECT_TRUE(pMeshSet->GetLightmaped());
    // Checked here because the density passed to AddMesh is one divided by this value.
    ASSERT_GT(pMeshSet->GetUnitsPerLightmapTexel(), 0.0f);
    eCMeshResource2 * const pMesh = eCResource2::GetMesh(bCString(g_pcSampleLitWallMesh));
    ASSERT_NE(pMesh, nullptr);
    pMesh->RequestData(eEResourceLoadMode_Direct);

    // The order matters: the run without reuse writes the incremental file that the run with reuse
    // reads.
    for (TSBool bReuse : {TSFalse, TSTrue})
    {
        SCOPED_TRACE(bReuse ? "the second run" : "the first run");
        g_BakeProgress = SBakeProgress();
        // A new preprocessor for each run, so the second cannot draw on lists still held by the
        // first.
        eCLightmapPreprocessor Preprocessor;
        Preprocessor.SetProgressCallback(&RecordBake);
        ASSERT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
        // The mesh set stores units per texel while the baker takes texels per unit, hence the
        // reciprocal: 4 units per texel would become a density of 0.25.
        ASSERT_TRUE(Preprocessor.AddMesh(0, pMesh, 1.0f / pMeshSet->GetUnitsPerLightmapTexel(), pWall->GetWorldMatrix(),
                                         TSFalse));
        // Created before the bake, so that faults reported during RenderLightmaps are there to be
        // searched afterwards.
        FaultCapture Faults;
        Preprocessor.RenderLightmaps(bReuse);
        // Rendering also empties the list of lightmaps, so the index returned by AddLightmap is of
        // no use from here on.
        EXPECT_EQ(Preprocessor.GetLightmaps().GetCount(), 0);
        std::string const strFile = "Temp/World.xilmf\"";
        if (bReuse)
        {
            // Read, not prepared: (0, 2), (1, 2), (2, 2) of the loading.
            ASSERT_GE(g_BakeProgress.m_arrTexts.size(), 3u);
            for (TSI32 i = 0; i < 3; ++i)
            {
                // Calling rfind with position 0 can only match at the very start, which makes it a
                // prefix test: 0 means the text begins with the words, npos that it does not.
                EXPECT_EQ(g_BakeProgress.m_arrTexts[i].rfind("Load file \"", 0), 0u) << g_BakeProgress.m_arrTexts[i];
                EXPECT_EQ(g_BakeProgress.m_arrIndices[i], i);
            }
            for (std::string const & strText : g_BakeProgress.m_arrTexts)
                EXPECT_NE(strText.rfind("Prepare mesh", 0), 0u) << "nothing is prepared anew";
        }
        else
        {
            // An ASSERT and not an EXPECT, since the next check reads the first entry.
            ASSERT_FALSE(g_BakeProgress.m_arrTexts.empty());
            EXPECT_EQ(g_BakeProgress.m_arrTexts[0], std::string("Prepare mesh: \"") + g_pcSampleLitWallMesh + "\"");
        }
        EXPECT_TRUE(Game.Files().Exists("data/raw/images/lightmaps/Temp/World.xilmf"));
        EXPECT_TRUE(Game.Files().Exists("data/raw/images/lightmaps/Temp/World_0_Temp_1.dds"));
        EXPECT_FALSE(Faults.Reported("could not")) << "every file was written and read";

        // The final pages: two DXT5 images of one power-of-two edge; the
        // wall's charts that the sample world's lights reach are lit.
        SBakedPage const Layer1 = DecodeBakedPage(Game.Files().Read("data/raw/images/lightmaps/World_0_1.dds"));
        SBakedPage const Layer2 = DecodeBakedPage(Game.Files().Read("data/raw/images/lightmaps/World_0_2.dds"));
        EXPECT_EQ(Layer1.m_enuFormat, G::eEColorFormat_DXT5);
        EXPECT_EQ(Layer2.m_enuFormat, G::eEColorFormat_DXT5);
        EXPECT_EQ(Layer1.m_u32Size, Layer2.m_u32Size);
        // Also keeps out size 0, the value of a page that failed to decode, which would pass the
        // power-of-two test below.
        EXPECT_GE(Layer1.m_u32Size, 4u);
        // A power of two has a single bit set, so clearing its lowest set bit leaves nothing: 256
        // & 255 is 0, whereas 192 & 191 is 128.
        EXPECT_EQ(Layer1.m_u32Size & (Layer1.m_u32Size - 1), 0u);
        TSU32 u32Lit = 0;
        // The mask drops alpha, so an opaque black texel, 0xFF000000, counts as unlit. One lit
        // texel is enough; the number depends on the chart layout.
        for (TSU32 u32Texel : Layer1.m_arrTexels)
            u32Lit += (u32Texel & 0x00FFFFFFu) != 0 ? 1 : 0;
        EXPECT_GT(u32Lit, 0u) << "some of the wall is lit";
        // The mesh carries the page's name without the layer suffix: World_0 stands for both
        // World_0_1.dds and World_0_2.dds.
        EXPECT_EQ(pMesh->GetLightmapName(), bCString("World_0"));
        EXPECT_NE(Game.Files().Read("data/common/meshes/Sample_LitWall._xmsh").find("World_0"), std::string::npos)
            << "the mesh was saved with its page";
        // The lightmap has its own texture coordinate set, fetched by its set index, so the
        // material's coordinates are not what is checked here.
        eTVertexBufferArray<bCVector2> const UVs(
            pMesh->GetVertexData(eCMeshResource2::ms_u8UsageTexCoord, eCMeshResource2::ms_u8LightmapUVSet, true));
        ASSERT_GT(UVs.GetCount(), 0u);
        for (TSU32 v = 0; v < UVs.GetCount(); ++v)
        {
            bCVector2 const vecUV = UVs.Get(v);
            // A vertex without a place on the page has exactly -1 in both coordinates. A mixed
            // pair such as (-1, 0.5) fails both halves of the condition.
            EXPECT_TRUE((vecUV.GetX() == -1.0f && vecUV.GetY() == -1.0f) ||
                        (vecUV.GetX() >= 0.0f && vecUV.GetX() <= 1.0f && vecUV.GetY() >= 0.0f && vecUV.GetY() <= 1.0f))
                << "vertex " << v << " on the page, or unlit";
        }
    }
    pSession->Stop();
    Game.Stop();
}

// Runs the two passes of the static light baker on the wall, first without and then with its
// lightmap flag. Unflagged, the wall gets its lights written straight into its record; flagged,
// the first pass leaves it to the second, which queues its mesh for baking.
TEST(LightmapSampleWorld, TheStaticLightPassFillsTheWallsRecordFromTheLampAndTheAmbientLightsOrHandsItToTheBaker)
{
    CGameSandbox Game;
    Game.MountRawLibraries();
    Game.App().m_bHeadless = TSFalse;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));

    // The world ships without baked light, so its objects are lit
    // dynamically; the bake is asked for the wall beside the lamp.
    eCDynamicEntity * const pWall = FindMeshEntity(g_pcSampleLitWallName);
    // The control object: it is never switched to static lighting, so neither pass may write to
    // its record.
    eCDynamicEntity * const pFar  = FindMeshEntity("Sample_Stone");
    ASSERT_NE(pWall, nullptr);
    ASSERT_NE(pFar, nullptr);
    auto * const pIlluminated = static_cast<eCIlluminated_PS *>(pWall->GetPropertySet(eEPropertySetType_Illuminated));
    auto * const pFarIlluminated = static_cast<eCIlluminated_PS *>(pFar->GetPropertySet(eEPropertySetType_Illuminated));
    auto * const pMeshSet        = static_cast<eCMesh_PS *>(pWall->GetPropertySet(eEPropertySetType_Mesh));
    ASSERT_NE(pIlluminated, nullptr);
    ASSERT_NE(pFarIlluminated, nullptr);
    ASSERT_NE(pMeshSet, nullptr);
    pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Static;
    // Climbs to the topmost geometry entity above the wall and stops at the first parent that is
    // missing or not one. Both passes are started from this root and not from the wall itself.
    eCGeometryEntity * pRoot                = pWall;
    while (pRoot->GetParent() && pRoot->GetParent()->QueryGeometryEntity())
        pRoot = pRoot->GetParent()->QueryGeometryEntity();
    // References into the property sets, so what the baker writes shows here without fetching the
    // records again.
    eSShaderMaterialIllumination & Record    = pIlluminated->GetShaderMaterialIllumination();
    eSShaderMaterialIllumination & FarRecord = pFarIlluminated->GetShaderMaterialIllumination();
    // Static lights lie in one flat array, a fixed number of vectors to each light. Slot(1, 3) is
    // therefore element ms_iVectorsPerStaticLight + 3. It reads through Record, so it returns the
    // state at the time of the call.
    auto const                     Slot      = [&](TSI32 a_iSlot, TSI32 a_iVector)
    { return Record.m_arrStaticLights[a_iSlot * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight + a_iVector]; };
    auto const Near = [](bCVector4 const & a_vecIs, bCVector4 const & a_vecWanted)
    {
        for (TSI32 k = 0; k < 4; ++k)
            EXPECT_NEAR(a_vecIs[k], a_vecWanted[k], 1e-4f) << "component " << k;
    };

    // Record is not rebuilt between the rounds: harmonics set in the first are still flagged in
    // the second, which is what gives the later check for cleared harmonics its meaning.
    for (TSBool bLightmapped : {TSFalse, TSTrue})
    {
        SCOPED_TRACE(bLightmapped ? "the wall lightmapped" : "the wall not lightmapped");
        pMeshSet->SetLightmaped(bLightmapped);
        // Marker values that no pass is expected to produce: the results wanted below are 2 or 0
        // lights and an outdoor factor of 1, so a remaining 7 or -1 shows that the record was not
        // touched.
        Record.m_u8StaticLightCount    = 7;
        Record.m_fOutdoorFactor        = -1.0f;
        FarRecord.m_u8StaticLightCount = 7;
        eCStaticLightPreprocessor Baker;
        ASSERT_TRUE(Baker.ComputeInstanceLighting(pRoot, TSTrue, TSTrue));
        EXPECT_EQ(FarRecord.m_u8StaticLightCount, 7) << "a dynamically lit object is left alone";
        if (!bLightmapped)
        {
            // The northern ambient light (its colour × 0.03 × 4) scores above
            // the lamp 2 m away; the two other ambient lights go into the
            // harmonics. Nothing stands between the wall and either light.
            ASSERT_EQ(Record.m_u8StaticLightCount, 2);
            // The fourth component is compared with itself, which leaves it unchecked; only x, y
            // and z count here.
            Near(Slot(0, 0), bCVector4(0.0f, 3000.0f, 7000.0f, Slot(0, 0)[3]));
            // The factor 0.12 is 0.03 × 4, so the stored colour is about (0.12, 0.1176, 0.114).
            Near(Slot(0, 1), bCVector4(1.0f * 0.12f, 0.98f * 0.12f, 0.95f * 0.12f, 0.0f));
            Near(Slot(1, 0), bCVector4(2500.0f, 150.0f, 3850.0f, Slot(1, 0)[3]));
            Near(Slot(1, 1), bCVector4(1.0f, 0.8f, 0.55f, 0.0f));
            // The lamp casts shadows into the red mask.
            Near(Slot(1, 3), bCVector4(1.0f, 0.0f, 0.0f, 0.0f));
            EXPECT_TRUE(Record.m_bHasStaticSH);
            EXPECT_EQ(Record.m_fOutdoorFactor, 1.0f) << "open sky: the wall has no openness colours";
            continue;
        }
        // The marker is still in place: the instance pass skipped the wall because of its lightmap
        // flag.
        EXPECT_EQ(Record.m_u8StaticLightCount, 7) << "a lightmapped wall is the lightmap's";
        // The lightmap pass clears the record and hands the wall's mesh to
        // the baker at its lightmap density.
        TSI32 const iLightmap = Baker.GetLightmapPreProcessor()->AddLightmap(bCString("World"));
        ASSERT_EQ(iLightmap, 0);
        ASSERT_TRUE(Baker.ComputeLightmapLighting(pRoot, iLightmap, TSTrue));
        // Now the marker has to be gone. The lightmap pass resets the record instead of leaving
        // old lights in it, since the wall's light is to come from its page.
        EXPECT_EQ(Record.m_u8StaticLightCount, 0);
        EXPECT_EQ(Record.m_fOutdoorFactor, 1.0f);
        EXPECT_FALSE(Record.m_bHasStaticSH);
        EXPECT_EQ(FarRecord.m_u8StaticLightCount, 7);
        bTObjArray<eCLightmapPreprocessor::eSLightmap> const & arrLightmaps =
            Baker.GetLightmapPreProcessor()->GetLightmaps();
        // The passes only queue work here; nothing calls RenderLightmaps, so the list still holds
        // its single lightmap with the wall as the only mesh.
        ASSERT_EQ(arrLightmaps.GetCount(), 1);
        ASSERT_EQ(arrLightmaps[0].m_arrMeshes.GetCount(), 1);
        EXPECT_EQ(arrLightmaps[0].m_arrMeshes[0].m_pMesh, eCResource2::GetMesh(bCString(g_pcSampleLitWallMesh)));
        EXPECT_FLOAT_EQ(arrLightmaps[0].m_arrMeshes[0].m_fDensity, 1.0f / pMeshSet->GetUnitsPerLightmapTexel());
    }
    pSession->Stop();
    Game.Stop();
}

// Gathers the light arriving at a point by drawing the scene onto six cube faces, and reads from
// the call log which faces the wall was drawn on. The gathered colour is then checked for being
// present where the wall was drawn and for growing with the wall's own light.
TEST(LightmapSampleWorld, TheFinalGatherDrawsTheStaticLightmappedWallOnTheCubeFacesThatSeeIt)
{
    struct SRasterising
    {
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    CGameSandbox Game;
    Game.MountRawLibraries();
    // The wall's material draws its radiosity pass with the default effect.
    WriteShippedEffect(Game, "ts_default_phong.fx");
    Game.App().m_bHeadless = TSFalse;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * const pWall = FindMeshEntity(g_pcSampleLitWallName);
    ASSERT_NE(pWall, nullptr);
    auto * const pIlluminated = static_cast<eCIlluminated_PS *>(pWall->GetPropertySet(eEPropertySetType_Illuminated));
    ASSERT_NE(pIlluminated, nullptr);
    eCMeshResource2 * const pMesh = eCResource2::GetMesh(bCString(g_pcSampleLitWallMesh));
    ASSERT_NE(pMesh, nullptr);
    // A tool has the wall's mesh and materials loaded.
    pMesh->RequestData(eEResourceLoadMode_Direct);
    // A submesh may have no material; those are passed over.
    for (TSI32 i = 0; i < pMesh->GetSubMeshes().GetCount(); ++i)
        if (eCMaterialResource2 * const pMaterial = pMesh->GetSubMeshes()[i].GetMaterial())
            pMaterial->RequestData(eEResourceLoadMode_Direct);

    // The wall (4 m wide, its middle at (2500, 100, 4000), facing -z) seen
    // from points in front of it: the six faces look along +x, -x, +y, -y,
    // +z, -z, each drawn after its clear.
    struct SCase
    {
        char const *        m_pcWhat;
        eEStaticIlluminated m_enuIlluminated;
        bCVector            m_vecAt;
        // One number for each face in drawing order, so index 4 is the face looking along +z,
        // towards the wall.
        std::vector<TSU32>  m_arrFaceDraws;
    };
    // With the wall at z 4000, the points lie 100, 1000 and 11000 units in front of it, the last
    // past the far plane. The fourth case repeats the first point, so only the lighting mode can
    // account for its zeros.
    SCase const arrCases[] = {
        {"just in front: within its bounds every face takes it",
         eEStaticIlluminated_Static,
         bCVector(2500.0f, 100.0f, 3900.0f),
         {1, 1, 1, 1, 1, 1}},
        {"10 m in front: only the face looking at it",
         eEStaticIlluminated_Static,
         bCVector(2500.0f, 100.0f, 3000.0f),
         {0, 0, 0, 0, 1, 0}},
        {"beyond the far plane of 10000",
         eEStaticIlluminated_Static,
         bCVector(2500.0f, 100.0f, -7000.0f),
         {0, 0, 0, 0, 0, 0}},
        {"lit dynamically, the wall takes no part",
         eEStaticIlluminated_Dynamic,
         bCVector(2500.0f, 100.0f, 3900.0f),
         {0, 0, 0, 0, 0, 0}},
    };
    // Its targets and camera go before the game stops.
    auto Preprocessor = std::make_unique<eCLightmapPreprocessor>();
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        pIlluminated->AccessStaticIlluminated() = Case.m_enuIlluminated;
        // What a tool finds around the point: the world cached in and lit.
        eCSceneAdmin::GetInstance()->GetPrefetchAdmin().CacheEntities(Case.m_vecAt, 0, TSFalse, TSTrue);
        pIlluminated->UpdateIllumination();
        bTSphericalHarmonics3<bCVector4> SH;
        // Comes directly before the gather, so that draws from caching the world or updating the
        // wall are not counted.
        d3d9::ClearCalls();
        bCVector4 const    vecGathered = Preprocessor->FinalGatherAmbient(Case.m_vecAt, SH);
        std::vector<TSU32> arrFaceDraws;
        // Each clear opens a new face and each indexed draw is added to the latest one: clear,
        // clear, draw, clear gives {0, 1, 0}. Draws before the first clear are ignored, and a
        // surplus clear would lengthen the list and fail the comparison.
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::ECall const enuCall = d3d9::GetCallLogEntry(i).m_enuCall;
            if (enuCall == d3d9::ECall::Clear)
                arrFaceDraws.push_back(0);
            else if (enuCall == d3d9::ECall::DrawIndexedPrimitive && !arrFaceDraws.empty())
                ++arrFaceDraws.back();
        }
        EXPECT_EQ(arrFaceDraws, Case.m_arrFaceDraws) << "draws after each face's clear";
        EXPECT_NEAR(vecGathered[3], 1.0f, 1e-5f) << "every texel opaque, drawn or cleared";
        if (Case.m_arrFaceDraws == std::vector<TSU32>(6, 0u))
        {
            EXPECT_EQ(vecGathered[0] + vecGathered[1] + vecGathered[2], 0.0f) << "nothing seen, nothing gathered";
        }
        else
        {
            // What is gathered is the wall's own light on its material: each
            // channel of it, and more of each when the wall is lit more (its
            // record given a white ambient of 0.5 on top).
            for (TSI32 c = 0; c < 3; ++c)
                EXPECT_GT(vecGathered[c], 0.0f) << "the lit wall's light is gathered, channel " << c;
            // The record is changed in place and the gather repeated from the same point, so the
            // added light is the only difference between the two results.
            eSShaderMaterialIllumination & Record = pIlluminated->GetShaderMaterialIllumination();
            Record.m_bHasStaticSH                 = TSTrue;
            // Zeroes every coefficient first; then only the last component of the first three
            // vectors, one for each colour channel, is set, which adds the same light whatever the
            // direction.
            for (bCVector4 & vecSH : Record.m_arrStaticSH)
                vecSH = bCVector4(0.0f);
            for (TSI32 c = 0; c < 3; ++c)
                Record.m_arrStaticSH[c][3] = 0.5f;
            bTSphericalHarmonics3<bCVector4> BrighterSH;
            bCVector4 const                  vecBrighter = Preprocessor->FinalGatherAmbient(Case.m_vecAt, BrighterSH);
            for (TSI32 c = 0; c < 3; ++c)
                EXPECT_GT(vecBrighter[c], vecGathered[c]) << "a brighter wall gathers more, channel " << c;
            // Switches the added light off again before the next case. The coefficients stay in
            // the record, but the flag is down.
            Record.m_bHasStaticSH = TSFalse;
        }
    }
    Preprocessor.reset();
    pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Dynamic;
    pSession->Stop();
    Game.Stop();
}

namespace
{
    // Adds no behaviour; the using declarations only make the two steps callable from the test, so
    // that a single sample can be run without a whole bake.
    class eCPeelTestPreprocessor : public eCLightmapPreprocessor
    {
    public:
        using eCLightmapPreprocessor::RenderRadiosityPass;
        using eCLightmapPreprocessor::RenderRadiositySample;
    };

    // Techniques in the order they were asked for. Global because the hooks are plain function
    // pointers, which a capturing lambda could not fill.
    std::vector<std::string> g_arrPeelTechniques;

    // The baker's image filter stood in by one that records the techniques
    // it is asked to draw; the scene's own draws are real.
    eCLightmapPreprocessor::eSLightmapHooks PeelRecordingHooks()
    {
        // The parameter and render hooks report success without drawing, so filter passes add
        // nothing to the call log and the indexed draws counted there belong to the scene. Filters
        // are still real reference-counted objects, created and released in pairs.
        eCLightmapPreprocessor::eSLightmapHooks Hooks;
        Hooks.m_pfnCreateFilter = [](bCString const &) -> eCImageFilterEffect *
        { return static_cast<eCImageFilterEffect *>(eCImageFilterEffect::CreateObject()); };
        Hooks.m_pfnReleaseFilter = [](eCImageFilterEffect * a_pFilter)
        {
            if (a_pFilter)
                a_pFilter->ReleaseReference();
        };
        Hooks.m_pfnSetParameter = [](eCImageFilterEffect *, bCString const &, void const *, TSU32) -> TSBool
        { return TSTrue; };
        Hooks.m_pfnRender = [](eCImageFilterEffect *, bCString const & a_strTechnique) -> TSBool
        {
            g_arrPeelTechniques.push_back(a_strTechnique.GetText());
            return TSTrue;
        };
        return Hooks;
    }
} // namespace

// A radiosity sample peels what lies behind its mesh one depth layer at a
// time, counting each layer's pixels with the occlusion query over what is
// really drawn. From a box in front of the lit wall (a single quad facing
// it, its back face culled) the sample peels the wall in one layer and
// stops at the second, where the wall is drawn again but every pixel of it
// was peeled; a wall behind the viewer gives only the empty first layer.
TEST(LightmapSampleWorld, ARadiositySamplePeelsTheWallInOneLayerAndStopsAtTheEmptyNextOne)
{
    struct SRasterising
    {
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    CGameSandbox Game;
    Game.MountRawLibraries();
    WriteShippedEffect(Game, "ts_default_phong.fx");
    Game.App().m_bHeadless = TSFalse;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * const pWall = FindMeshEntity(g_pcSampleLitWallName);
    ASSERT_NE(pWall, nullptr);
    auto * const pIlluminated = static_cast<eCIlluminated_PS *>(pWall->GetPropertySet(eEPropertySetType_Illuminated));
    ASSERT_NE(pIlluminated, nullptr);
    eCMeshResource2 * const pMesh = eCResource2::GetMesh(bCString(g_pcSampleLitWallMesh));
    ASSERT_NE(pMesh, nullptr);
    pMesh->RequestData(eEResourceLoadMode_Direct);
    for (TSI32 i = 0; i < pMesh->GetSubMeshes().GetCount(); ++i)
        if (eCMaterialResource2 * const pMaterial = pMesh->GetSubMeshes()[i].GetMaterial())
            pMaterial->RequestData(eEResourceLoadMode_Direct);
    pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Static;
    eCSceneAdmin::GetInstance()->GetPrefetchAdmin().CacheEntities(pWall->GetWorldPosition(), 0, TSFalse, TSTrue);
    bCBox const Wall = pWall->GetWorldNodeBoundary();
    // The boxes for the cases are made from this boundary, so an invalid one would make every
    // viewpoint meaningless.
    ASSERT_TRUE(Wall.IsValid());
    // The wall (its middle at z 4000, 20 cm thick) seen from a box of its
    // width and height 2 m in front of it, or 2 m behind it.
    auto const Shifted = [&Wall](TSF32 a_fZ)
    { return bCBox(Wall.GetMin() + bCVector(0.0f, 0.0f, a_fZ), Wall.GetMax() + bCVector(0.0f, 0.0f, a_fZ)); };

    // The hooks are shared by all preprocessors, so the previous set is kept and put back at the
    // end.
    eCLightmapPreprocessor::eSLightmapHooks const Old = eCLightmapPreprocessor::GetLightmapHooks();
    eCLightmapPreprocessor::SetLightmapHooks(PeelRecordingHooks());
    {
        auto                                     Preprocessor = std::make_unique<eCPeelTestPreprocessor>();
        eCLightmapPreprocessor::eSLightmap       Lightmap;
        // The only mesh added to this lightmap, so the reference and the pointer the page takes to
        // it stay valid while the cases change its box.
        eCLightmapPreprocessor::eSLightmapMesh & Entry = Lightmap.m_arrMeshes.AddNew();
        Entry.m_pMesh                                  = pMesh;
        eCLightmapPreprocessor::eSLightmapImage & Page = Lightmap.m_arrImages.AddNew();
        Page.m_strName                                 = "World_0";
        Page.m_bRadiosity                              = TSTrue;
        Page.m_arrEntries.AddNew().m_pMesh             = &Entry;
        // The pass makes the sample's targets (the entry takes no part).
        Preprocessor->RenderRadiosityPass(Page, Lightmap, 0);

        // The wall is submitted to each layer, the final empty one too, so the draws are one more
        // than the layers that drew: 1 and 2 for the view onto the wall, 0 and 1 for the views
        // away from it.
        struct SCase
        {
            char const * m_pcWhat;
            bCBox        m_Box;
            bCVector     m_vecDirection;
            TSI32        m_iLayers; // layers that drew pixels
            TSI32        m_iWallDraws;
        } const arrCases[] = {
            {"from in front, towards the wall", Shifted(-200.0f), bCVector(0.0f, 0.0f, 1.0f), 1, 2},
            {"from behind, looking away", Shifted(200.0f), bCVector(0.0f, 0.0f, 1.0f), 0, 1},
            {"from in front, looking away", Shifted(-200.0f), bCVector(0.0f, 0.0f, -1.0f), 0, 1},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcWhat);
            // Only the box differs in the entry from case to case. It sets where the sample looks
            // from: shifted by -200 it is centred near z 3800 and looks along +z at the wall,
            // shifted by 200 near z 4200 with the wall behind it.
            Entry.m_boxWorld = Case.m_Box;
            // Both records are emptied here, which also drops whatever RenderRadiosityPass left in
            // them while making the targets.
            g_arrPeelTechniques.clear();
            d3d9::ClearCalls();
            Preprocessor->RenderRadiositySample(Entry, 0, Case.m_vecDirection);
            TSI32 iLayers = 0, iDraws = 0;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
                // Only clears whose first recorded argument is 3 mark a new layer; other clears
                // are passed over.
                if (Record.m_enuCall == d3d9::ECall::Clear && Record.m_arrArgs[0] == 3)
                    ++iLayers;
                else if (Record.m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                    ++iDraws;
            }
            EXPECT_EQ(iLayers, Case.m_iLayers + 1) << "one clear a layer, the empty one included";
            EXPECT_EQ(iDraws, Case.m_iWallDraws)
                << "the wall drawn into each layer (clipped away where it is not seen)";
            // Builds one RadiositySample for each layer that drew, followed by the two
            // accumulation steps, which run even when there was none. One layer expects three
            // techniques, no layer expects two.
            std::vector<std::string> arrExpected(static_cast<size_t>(Case.m_iLayers), "RadiositySample");
            arrExpected.push_back("AccumulateRadiositySamples");
            arrExpected.push_back("AccumulateRadiosityNormals");
            EXPECT_EQ(g_arrPeelTechniques, arrExpected) << "a sample for each layer that drew";
        }
    }
    // Comes after the block above has closed, so the preprocessor is destroyed while the recording
    // hooks are still set and its filters go through the release hook that matches their creation.
    eCLightmapPreprocessor::SetLightmapHooks(Old);
    pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Dynamic;
    pSession->Stop();
    Game.Stop();
}
