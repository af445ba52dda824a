// The default material and its shader-model-3 version: what it defines for
// the compiler, how its passes are keyed, that its effect file compiles for
// every variant the version asks for, and that the sample project's mesh
// and material draw through the sub-mesh, the material, its version and
// the device.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversiondefault_3_0.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_resourcetesting.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    using VKeys   = std::vector<TSU32>;
    using Version = eCShaderVersionDefault_3_0;

    std::string SampleFile(char const * a_pcRelative)
    {
        std::ifstream     In(std::string(KALDER_SAMPLE_DATA) + "/" + a_pcRelative, std::ios::binary);
        std::stringstream Out;
        Out << In.rdbuf();
        return Out.str();
    }

    std::vector<std::string> Names(bTObjArray<eSShaderMaterialDeclaration> const & a_arrDeclarations)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_arrDeclarations.GetCount(); ++i)
            arrNames.push_back(std::string(a_arrDeclarations[i].m_strName.GetText()) + "=" +
                               a_arrDeclarations[i].m_strValue.GetText());
        return arrNames;
    }

    eCShaderDefault * NewDefault()
    {
        eCShaderDefault * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        pShader->PostInitializeProperties();
        pShader->Create();
        return pShader;
    }

    VKeys PassKeys(eCShaderDefault & a_Shader, eSShaderMaterialIllumination * a_pIllumination, bool a_bInstanced,
                   TSI32 a_iLightmap = 0)
    {
        VKeys       arrKeys;
        TSI32 const iPasses = a_Shader.GetPasses(0, a_pIllumination, a_iLightmap, a_bInstanced, 0);
        for (TSI32 i = 0; i < iPasses; ++i)
            arrKeys.push_back(eCShaderBase::GetPassList()[i].m_u32Key);
        return arrKeys;
    }

    // A device, and #K4:/data mounted with the sample project's effect
    // file, mesh and material copied in.
    class ShaderDefaultTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            // The device compiles shaders with the shader compiler.
            m_pDevice->m_fnMakeShader = [this]() -> eCAPIHLSLShader *
            {
                eCAPIHLSLShader * pShader = nullptr;
                m_pDevice->eCTestDX9Device::CreateHLSLShader(&pShader);
                return pShader;
            };
            ::mkdir(m_Folder.Path("data").GetText(), 0755);
            for (char const * pcFile : {"common/effects/ts_default_phong.fx", "common/meshes/Sample_Well._xmsh",
                                        "common/materials/Sample_Default._xmat"})
            {
                std::string const strContent = SampleFile(pcFile);
                ASSERT_FALSE(strContent.empty()) << pcFile;
                std::string const strName = std::string(pcFile).substr(std::string(pcFile).rfind('/') + 1);
                m_Folder.Write(("data/" + strName).c_str(), strContent);
            }
            ASSERT_TRUE(m_System.Startup());
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
            m_System.EnableCache(true);
            m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH);
        }
        void TearDown() override
        {
            eCShaderBase::ResetActives();
            eCShaderVersionBase::ResetConstantCache();
            m_System.UnmountDirectory(bCString("#K4:/data"));
            m_System.RemoveDirectoryA(bCString("#K4:/data"));
            GfxObjectTest::TearDown();
        }

        // The resource file's property block read into a_Resource; the
        // stream is left at the data block.
        bool ReadResourceFile(char const * a_pcName, bCObjectBase & a_Resource, bCMemoryStream & a_Stream)
        {
            std::string const    strBytes = m_Folder.Read((std::string("data/") + a_pcName).c_str());
            eSResourceFileHeader Header;
            if (!Header.Decode(strBytes.data(), static_cast<TSU32>(strBytes.size())) ||
                Header.m_u32Magic != eSResourceFileHeader::Magic)
                return false;
            a_Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
            a_Stream.Seek(Header.m_u32PropertyOffset, bEStreamSeekMode_Begin);
            if (!bCPropertyObjectTypeBase::ReadObject(a_Stream, a_Resource))
                return false;
            a_Stream.Seek(Header.m_u32DataOffset, bEStreamSeekMode_Begin);
            m_u32Revision = Header.m_u32DataRevision;
            return true;
        }

        CWFTestFolder          m_Folder;
        CFXVirtualFileSystem & m_System      = CFXVirtualFileSystem::GetInstance();
        TSU32                  m_u32Revision = 0;
    };
} // namespace

TEST(ShaderDefault, DefinesItsSettingsInOrderAndNamesItsTransformation)
{
    struct SCase
    {
        char const *                   m_pcWhat;
        eEShaderMaterialTransformation m_enuType;
        eEShaderMaterialBlendMode      m_enuBlend;
        bool                           m_bNoLighting;
        std::vector<std::string>       m_arrExpected;
    };
    SCase const arrCases[] = {
        {"defaults",
         eEShaderMaterialTransformation_Default,
         eEShaderMaterialBlendMode_Normal,
         false,
         {"XFX_SPECULAR=true", "XFX_COMPRESSEDNORMALMAP=true", "XFX_LIGHTINGTYPE=1"}},
        {"skinned and morphed, masked, unlit",
         eEShaderMaterialTransformation_Skinned_Morphed,
         eEShaderMaterialBlendMode_Masked,
         true,
         {"XFX_SKINNED=true", "XFX_MORPHED=true", "XFX_ALPHABLEND=true", "XFX_SPECULAR=true",
          "XFX_DISABLELIGHTING=true", "XFX_COMPRESSEDNORMALMAP=true", "XFX_LIGHTINGTYPE=1", "XFX_MASKED=true"}},
        {"a type outside the table adds nothing",
         static_cast<eEShaderMaterialTransformation>(40),
         eEShaderMaterialBlendMode_Normal,
         false,
         {"XFX_SPECULAR=true", "XFX_COMPRESSEDNORMALMAP=true", "XFX_LIGHTINGTYPE=1"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCShaderDefault * pShader = NewDefault();
        pShader->SetTransformationType(Case.m_enuType);
        pShader->SetBlendMode(Case.m_enuBlend);
        pShader->SetDisableLighting(Case.m_bNoLighting);
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        TSI32                                   iCounter = 0;
        EXPECT_TRUE(pShader->GetDeclarations(arrDeclarations, iCounter, true));
        EXPECT_EQ(Names(arrDeclarations), Case.m_arrExpected);
        pShader->ReleaseReference();
    }
}

TEST(ShaderDefault, OnlyVersion3_0ExistsAndTheStoredFormRoundTrips)
{
    eCShaderDefault * pShader = NewDefault();
    EXPECT_EQ(pShader->GetShaderVersion(eEShaderMaterialVersion_2_0), nullptr);
    ASSERT_NE(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0), nullptr);
    EXPECT_EQ(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0)->GetMaterialVersion(),
              eEShaderMaterialVersion_3_0);
    pShader->SetTransformationType(eEShaderMaterialTransformation_Vegetation);
    pShader->SetDoubleSided(true);
    pShader->AccessInput(eCShaderDefault::EInput_Specular)->SetColorModifier(3);

    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pShader);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    ASSERT_TRUE(pRead->IsKindOf(&eCShaderDefault::GetThisType()));
    eCShaderDefault * pCopy = static_cast<eCShaderDefault *>(pRead);
    EXPECT_EQ(pCopy->GetTransformationType(), eEShaderMaterialTransformation_Vegetation);
    EXPECT_TRUE(pCopy->GetDoubleSided());
    EXPECT_EQ(pCopy->GetInput(eCShaderDefault::EInput_Specular)->GetColorModifier(), 3u);
    EXPECT_NE(pCopy->GetShaderVersion(eEShaderMaterialVersion_3_0), nullptr) << "a read material can draw";
    EXPECT_STREQ(pCopy->GetVertexShaderConstantPool().GetName().GetText(), "g_vShaderData");
    EXPECT_EQ(pCopy->GetPixelShaderConstantPool().GetFirst(), 6u);
    EXPECT_EQ(pCopy->GetPixelShaderConstantPool().GetCount(), 8u);
    pCopy->ReleaseReference();
    pShader->ReleaseReference();
}

TEST(ShaderDefault, ColourLinksReadBothFormsAndTreatNumbersOutsideTheTablesAsZero)
{
    struct SCase
    {
        char const *       m_pcWhat;
        std::vector<TSU32> m_arrHead;
        TSU32              m_u32Component;
        TSU32              m_u32Modifier;
    };
    SCase const arrCases[] = {
        {"current form", {666, 2, 7}, 2, 7},
        {"older form: component only", {4}, 4, 0},
        {"component and modifier beyond their tables", {666, 6, 8}, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        bCMemoryStream Stream;
        for (TSU32 u32 : Case.m_arrHead)
            Stream.Write(u32);
        bCGuid Token;
        Stream.Write(Token);
        TSU32 const u32Written = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCColorSrcProxy Link;
        Link.Read(Stream);
        EXPECT_FALSE(Stream.IsFailed());
        EXPECT_EQ(Stream.GetPosition(), u32Written) << "the whole record is read";
        EXPECT_EQ(Link.GetColorComponent(), Case.m_u32Component);
        EXPECT_EQ(Link.GetColorModifier(), Case.m_u32Modifier);
    }
}

TEST(ShaderDefault, PassesSplitThePointLightsByThreeWithTheDirectionalLightAndLightmapInTheFirstOnly)
{
    eCShaderDefault *         pShader = NewDefault();
    eSShaderMaterialLightList List;
    List.m_u8HasDirectionalLight = 1;
    List.m_u8PointLightCount     = 2;
    eSShaderMaterialIllumination Illumination;
    Illumination.m_pLightList         = &List;
    Illumination.m_u8StaticLightCount = 2;

    // Four lights: (directional, 3 points, lightmap) then (1 point, additive).
    EXPECT_EQ(PassKeys(*pShader, &Illumination, true, 1),
              (VKeys{Version::MakeKey(1, 3, 1, 0, 0, 0), Version::MakeKey(0, 1, 0, 1, 0, 0)}));
    Illumination.m_u8NoDirectionalLight = 1;
    EXPECT_EQ(PassKeys(*pShader, &Illumination, false),
              (VKeys{Version::MakeKey(0, 3, 0, 0, 1, 0), Version::MakeKey(0, 1, 0, 1, 1, 0)}));
    // Counts above the record's slots are clamped.
    List.m_u8PointLightCount          = 200;
    Illumination.m_u8StaticLightCount = 9;
    EXPECT_EQ(PassKeys(*pShader, &Illumination, false).size(), 2u);
    EXPECT_EQ(PassKeys(*pShader, nullptr, false), (VKeys{Version::MakeKey(0, 0, 0, 0, 1, 0)})) << "no light list";

    // Tree billboards draw every pass once per vertex set.
    pShader->SetTransformationType(eEShaderMaterialTransformation_Tree_Billboards);
    EXPECT_EQ(PassKeys(*pShader, nullptr, false),
              (VKeys{Version::MakeKey(0, 0, 0, 0, 1, 1), Version::MakeKey(0, 0, 0, 0, 1, 2)}));
    // A blended material that writes depth gets its pre-pass first.
    pShader->SetTransformationType(eEShaderMaterialTransformation_Default);
    pShader->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    pShader->SetEnableAlphaZWrite(true);
    EXPECT_EQ(PassKeys(*pShader, nullptr, true),
              (VKeys{Version::MakeKey(0, 0, 0, 2, 0, 0), Version::MakeKey(0, 0, 0, 0, 0, 0)}));
    // A lightmap field beyond 0 and 1 stays inside the pixel table.
    EXPECT_EQ(Version::GetPixelIndex(Version::MakeKey(1, 3, 3, 2, 0, 0)), Version::ms_iPixelVariants - 1);
    pShader->ReleaseReference();
}

TEST_F(ShaderDefaultTest, TheEffectFileCompilesEveryVariantTheVersionAsksFor)
{
    eCShaderDefault * pShader = NewDefault();
    pShader->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    pShader->SetEnableAlphaZWrite(true);
    auto * pVersion = static_cast<eCShaderVersionDefault_3_0 *>(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0));
    ASSERT_NE(pVersion, nullptr);
    EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_3_0, true));
    for (TSI32 i = 0; i < eCShaderVersionDefault_3_0::ms_iVertexVariants; ++i)
        EXPECT_TRUE(pVersion->IsVertexCompiled(i)) << "vertex variant " << i;
    // Every pixel variant, the additive ones that compile on demand too.
    for (TSU32 d = 0; d < 2; ++d)
        for (TSU32 l = 0; l < 2; ++l)
            for (TSU32 k = 0; k < 3; ++k)
                for (TSU32 p = 0; p < 4; ++p)
                {
                    eSShaderMaterialPass Pass;
                    Pass.m_u32Key = Version::MakeKey(d, p, l, k, 1, 0);
                    EXPECT_TRUE(pVersion->CompilePass(Pass)) << d << l << k << p;
                }
    pShader->ReleaseReference();
}

TEST_F(ShaderDefaultTest, ASampleMeshNamingTheSampleMaterialDrawsThroughItsVersion)
{
    eCMeshResource2 Mesh;
    bCMemoryStream  MeshFile;
    ASSERT_TRUE(ReadResourceFile("Sample_Well._xmsh", Mesh, MeshFile));
    ASSERT_TRUE(Mesh.ReadDataBlock(MeshFile, m_u32Revision, bCString("Sample_Well._xmsh")));
    ASSERT_EQ(Mesh.GetSubMeshes().GetCount(), 1);
    eCSubMesh & SubMesh = Mesh.AccessSubMeshes()[0];
    EXPECT_STREQ(SubMesh.GetMaterialName().GetText(), "Sample_Default._xmat");

    eCMaterialResource2 Material;
    bCMemoryStream      MaterialFile;
    ASSERT_TRUE(ReadResourceFile("Sample_Default._xmat", Material, MaterialFile));
    ASSERT_EQ(m_u32Revision, eCMaterialResource2::GetClassDataRevision());
    ASSERT_TRUE(Material.ReadShader(MaterialFile));
    ASSERT_NE(Material.GetShader(), nullptr);
    EXPECT_TRUE(Material.GetShader()->IsKindOf(&eCShaderDefault::GetThisType()));
    eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
    SubMesh.SetMaterial(&Material);

    d3d9::ClearCalls();
    ASSERT_TRUE(SubMesh.Render(&Mesh, 0, 0, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0));
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);
    EXPECT_GE(Calls(d3d9::ECall::SetVertexShader), 1u);
    EXPECT_GE(Calls(d3d9::ECall::SetPixelShader), 1u);
    EXPECT_FALSE(Material.GetShader()->IsFailed());

    // Without its effect file the material cannot compile: the pass fails,
    // nothing is drawn and the material is marked failed.
    eCShaderDefault * pOther = NewDefault();
    m_System.UnmountDirectory(bCString("#K4:/data"));
    Material.SetShader(pOther);
    pOther->ReleaseReference();
    d3d9::ClearCalls();
    SubMesh.Render(&Mesh, 0, 0, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0);
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 0u);
    EXPECT_TRUE(pOther->IsFailed());
    SubMesh.SetMaterial(nullptr);
}
