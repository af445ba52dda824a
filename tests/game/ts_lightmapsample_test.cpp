#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/ts_faultcapture.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "game/session/ts_session.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"

namespace
{
    typedef eCGfxShared G;

    struct SBakeProgress
    {
        std::vector<std::string> m_arrTexts;
        std::vector<TSI32>       m_arrIndices;
    };
    SBakeProgress g_BakeProgress;

    TSBool RecordBake(TSI32 a_iIndex, TSI32, bCString const & a_strText)
    {
        g_BakeProgress.m_arrTexts.push_back(a_strText.GetText());
        g_BakeProgress.m_arrIndices.push_back(a_iIndex);
        return TSTrue;
    }

    std::string ShippedLightmapEffect()
    {
        std::filesystem::path const Path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                           "data" / "common" / "effects" / "pre_lightmap.fx";
        std::ifstream      In(Path, std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }

    // The named entity of the running world that has a mesh, or null.
    eCDynamicEntity * FindMeshEntity(char const * a_pcName)
    {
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
        G::eEColorFormat   m_enuFormat = G::eEColorFormat_Unknown;
        TSU32              m_u32Size   = 0;
        std::vector<TSU32> m_arrTexels;
    };
    SBakedPage DecodeBakedPage(std::string const & a_strBytes)
    {
        SBakedPage       Page;
        eCGfxImageData * pImage = new eCGfxImageData;
        if (!a_strBytes.empty() && pImage->CreateImageFromMemoryExt(G::eEPoolType_Managed, 1, a_strBytes.data(),
                                                                    TSU32(a_strBytes.size()), 0) == bEResult_Ok)
        {
            Page.m_enuFormat = pImage->GetLayersDescription().m_enuFormat;
            Page.m_u32Size   = pImage->GetLayersDescription().m_u32Width;
            G::eSGfxLockedRect Locked;
            if (pImage->ConvertInPlace(G::eEColorFormat_A8R8G8B8) == bEResult_Ok &&
                pImage->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok)
            {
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

TEST(LightmapSampleWorld, TheLitWallBakesIntoDXT5PagesAndASecondRunReadsTheIncrementalFile)
{
    // The page's passes must really draw, whatever the test run's default.
    struct SRasterising
    {
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    CGameSandbox Game;
    Game.MountRawLibraries();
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
    ASSERT_GT(pMeshSet->GetUnitsPerLightmapTexel(), 0.0f);
    eCMeshResource2 * const pMesh = eCResource2::GetMesh(bCString(g_pcSampleLitWallMesh));
    ASSERT_NE(pMesh, nullptr);
    pMesh->RequestData(eEResourceLoadMode_Direct);

    for (TSBool bReuse : {TSFalse, TSTrue})
    {
        SCOPED_TRACE(bReuse ? "the second run" : "the first run");
        g_BakeProgress = SBakeProgress();
        eCLightmapPreprocessor Preprocessor;
        Preprocessor.SetProgressCallback(&RecordBake);
        ASSERT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
        ASSERT_TRUE(Preprocessor.AddMesh(0, pMesh, 1.0f / pMeshSet->GetUnitsPerLightmapTexel(), pWall->GetWorldMatrix(),
                                         TSFalse));
        FaultCapture Faults;
        Preprocessor.RenderLightmaps(bReuse);
        EXPECT_EQ(Preprocessor.GetLightmaps().GetCount(), 0);
        std::string const strFile = "Temp/World.xilmf\"";
        if (bReuse)
        {
            // Read, not prepared: (0, 2), (1, 2), (2, 2) of the loading.
            ASSERT_GE(g_BakeProgress.m_arrTexts.size(), 3u);
            for (TSI32 i = 0; i < 3; ++i)
            {
                EXPECT_EQ(g_BakeProgress.m_arrTexts[i].rfind("Load file \"", 0), 0u) << g_BakeProgress.m_arrTexts[i];
                EXPECT_EQ(g_BakeProgress.m_arrIndices[i], i);
            }
            for (std::string const & strText : g_BakeProgress.m_arrTexts)
                EXPECT_NE(strText.rfind("Prepare mesh", 0), 0u) << "nothing is prepared anew";
        }
        else
        {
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
        EXPECT_GE(Layer1.m_u32Size, 4u);
        EXPECT_EQ(Layer1.m_u32Size & (Layer1.m_u32Size - 1), 0u);
        TSU32 u32Lit = 0;
        for (TSU32 u32Texel : Layer1.m_arrTexels)
            u32Lit += (u32Texel & 0x00FFFFFFu) != 0 ? 1 : 0;
        EXPECT_GT(u32Lit, 0u) << "some of the wall is lit";
        EXPECT_EQ(pMesh->GetLightmapName(), bCString("World_0"));
        EXPECT_NE(Game.Files().Read("data/common/meshes/Sample_LitWall._xmsh").find("World_0"), std::string::npos)
            << "the mesh was saved with its page";
        eTVertexBufferArray<bCVector2> const UVs(
            pMesh->GetVertexData(eCMeshResource2::ms_u8UsageTexCoord, eCMeshResource2::ms_u8LightmapUVSet, true));
        ASSERT_GT(UVs.GetCount(), 0u);
        for (TSU32 v = 0; v < UVs.GetCount(); ++v)
        {
            bCVector2 const vecUV = UVs.Get(v);
            EXPECT_TRUE((vecUV.GetX() == -1.0f && vecUV.GetY() == -1.0f) ||
                        (vecUV.GetX() >= 0.0f && vecUV.GetX() <= 1.0f && vecUV.GetY() >= 0.0f && vecUV.GetY() <= 1.0f))
                << "vertex " << v << " on the page, or unlit";
        }
    }
    pSession->Stop();
    Game.Stop();
}
