// The default material and its shader-model-3 version: what it defines for
// the compiler, how its passes are keyed, that its effect file compiles for
// every variant the version asks for, and that the sample project's mesh
// and material draw through the sub-mesh, the material, its version and
// the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstantswitch.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderleafs.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_lightingshaderconstants.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversiondefault_3_0.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_resourcetesting.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    using VKeys   = std::vector<TSU32>;
    using Version = eCShaderVersionDefault_3_0;

    // Reads the whole file in binary mode, so the bytes arrive unchanged. A file that cannot be
    // opened gives an empty string, not an error, which is why SetUp asserts that the content is
    // not empty.
    std::string SampleFile(char const * a_pcRelative)
    {
        std::ifstream     In(std::string(KALDER_SAMPLE_DATA) + "/" + a_pcRelative, std::ios::binary);
        std::stringstream Out;
        Out << In.rdbuf();
        return Out.str();
    }

    std::vector<std::string> Names(bTObjArray<eSShaderMaterialDeclaration> const & a_arrDeclarations)
    {
        // Each definition becomes one "NAME=VALUE" text in the order of the array, so comparing
        // the result with a list checks names, values, order and number in one step.
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_arrDeclarations.GetCount(); ++i)
            arrNames.push_back(std::string(a_arrDeclarations[i].m_strName.GetText()) + "=" +
                               a_arrDeclarations[i].m_strValue.GetText());
        return arrNames;
    }

    eCShaderDefault * NewDefault()
    {
        // The properties get their starting values before Create makes the material. The caller
        // owns the one reference returned and has to release it.
        eCShaderDefault * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        pShader->PostInitializeProperties();
        pShader->Create();
        return pShader;
    }

    VKeys PassKeys(eCShaderDefault & a_Shader, eSShaderMaterialIllumination * a_pIllumination, bool a_bInstanced,
                   TSI32 a_iLightmap = 0)
    {
        // GetPasses returns only the number of passes; the passes stand in a list that belongs to
        // eCShaderBase and not to this shader. The keys are copied out at once, so that two
        // results can be compared without depending on that shared list.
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
            // Only the part after the last slash is kept, so "common/effects/ts_default_phong.fx"
            // is written as "data/ts_default_phong.fx". All files end up in one folder, so their
            // base names have to differ.
            for (char const * pcFile : {"common/effects/ts_default_phong.fx", "common/effects/ts_default_leafs.fx",
                                        "common/meshes/Sample_Well._xmsh", "common/materials/Sample_Default._xmat",
                                        "common/images/Sample_Stone._ximg", "common/meshes/Sample_Ground._xmsh",
                                        "common/meshes/Sample_Villager._xmsh"})
            {
                std::string const strContent = SampleFile(pcFile);
                ASSERT_FALSE(strContent.empty()) << pcFile;
                std::string const strName = std::string(pcFile).substr(std::string(pcFile).rfind('/') + 1);
                m_Folder.Write(("data/" + strName).c_str(), strContent);
            }
            // The file system must be started and have its volume and directory before the test
            // folder can be mounted there. The copied files are already in the folder at this
            // point.
            ASSERT_TRUE(m_System.Startup());
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
            m_System.EnableCache(true);
            m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH);
            // Variants compile through the admin's shader pool, whose code
            // key runs the preprocessor through the graphics assistant.
            eCTestApplication::SetInitialised(TSTrue);
            // The assistant is made before the admin, since a compile that goes through the
            // admin's pool needs it.
            ASSERT_EQ(g_TestGfxAdmin().GetAccessToAssistant().Create(), bEResult_Ok);
            m_pAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(m_pAdmin->Create(), bEResult_Ok);
            // Quality 2 and version 3_0 are assumed by the tests: the dependency bits they expect
            // and the check that the quality is 2 again after compiling for all systems rest on
            // these two lines.
            m_pAdmin->SetQuality(2);
            m_pAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_3_0);
        }
        void TearDown() override
        {
            // The admin goes first, while the graphics module and its assistant, which its pool
            // uses for compiling, still exist. Then the assistant is destroyed, and after it the
            // module itself.
            delete m_pAdmin;
            m_pAdmin = nullptr;
            g_TestGfxAdmin().GetAccessToAssistant().Destroy();
            // The graphics module lets go of the current device when it
            // goes; the device is the fixture's.
            eCTestContextAdmin::SetDevice(nullptr);
            g_ReleaseTestGfxAdmin();
            // The active shaders and the constant cache are class-wide and would otherwise carry
            // over into the next test, where a register write could be skipped as already done.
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
            // Both checks come before anything is written, so a file with a bad header leaves the
            // stream, the resource and m_u32Revision as they were.
            if (!Header.Decode(strBytes.data(), static_cast<TSU32>(strBytes.size())) ||
                Header.m_u32Magic != eSResourceFileHeader::Magic)
                return false;
            // The header's offsets count from the start of the file. The whole file is therefore
            // written, header included, and a_Stream has to be empty when it is passed in, or the
            // two seeks below would miss their blocks.
            a_Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
            a_Stream.Seek(Header.m_u32PropertyOffset, bEStreamSeekMode_Begin);
            if (!bCPropertyObjectTypeBase::ReadObject(a_Stream, a_Resource))
                return false;
            a_Stream.Seek(Header.m_u32DataOffset, bEStreamSeekMode_Begin);
            // Holds the data revision of the file read last. A caller has to use it before it
            // reads another file, as the next successful read overwrites it.
            m_u32Revision = Header.m_u32DataRevision;
            return true;
        }

        // The sample well's mesh with its data, one sub-mesh.
        bool ReadSampleWell(eCMeshResource2 & a_Mesh)
        {
            // The operands of && run from left to right, so the first call has set m_u32Revision
            // and placed the stream at the data block before ReadDataBlock uses both. The stream
            // can be local, as the mesh is complete when the function returns.
            bCMemoryStream MeshFile;
            return ReadResourceFile("Sample_Well._xmsh", a_Mesh, MeshFile) &&
                   a_Mesh.ReadDataBlock(MeshFile, m_u32Revision, bCString("Sample_Well._xmsh")) &&
                   a_Mesh.GetSubMeshes().GetCount() == 1;
        }

        CWFTestFolder           m_Folder;
        // One object for the whole process, so its mounts outlast a test. TearDown has to unmount
        // the directory, or the next SetUp would find the old one.
        CFXVirtualFileSystem &  m_System      = CFXVirtualFileSystem::GetInstance();
        TSU32                   m_u32Revision = 0;
        eCShaderMaterialAdmin * m_pAdmin      = nullptr;
    };
} // namespace

// Each row sets three properties on a new material and compares the full list of definitions. The
// expected order is: transformation, alpha blending, specular, unlit, normal map, lighting type,
// and masking last.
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
    // The masked row gets two definitions from its blend mode, XFX_ALPHABLEND near the front and
    // XFX_MASKED at the end. Skinned_Morphed also gives two, while the number 40 gives none and
    // must not read past the table.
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

// The version slot is checked first, then a material with three changed values is written and read
// back. The reader gets a new object and must be able to use it without a call to Create by the
// test.
TEST(ShaderDefault, OnlyVersion3_0ExistsAndTheStoredFormRoundTrips)
{
    eCShaderDefault * pShader = NewDefault();
    EXPECT_EQ(pShader->GetShaderVersion(eEShaderMaterialVersion_2_0), nullptr);
    ASSERT_NE(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0), nullptr);
    EXPECT_EQ(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0)->GetMaterialVersion(),
              eEShaderMaterialVersion_3_0);
    pShader->SetTransformationType(eEShaderMaterialTransformation_Vegetation);
    pShader->SetDoubleSided(true);
    // A setting of one input link, not of the material itself, so the round trip covers the links
    // as well as the declared properties.
    pShader->AccessInput(eCShaderDefault::EInput_Specular)->SetColorModifier(3);

    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pShader);
    // Writing leaves the position at the end of the stream, so it has to go back to the start
    // before reading.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    // ReadObject returns the general base type. The kind is checked before the static_cast, which
    // itself checks nothing.
    ASSERT_TRUE(pRead->IsKindOf(&eCShaderDefault::GetThisType()));
    eCShaderDefault * pCopy = static_cast<eCShaderDefault *>(pRead);
    EXPECT_EQ(pCopy->GetTransformationType(), eEShaderMaterialTransformation_Vegetation);
    EXPECT_TRUE(pCopy->GetDoubleSided());
    EXPECT_EQ(pCopy->GetInput(eCShaderDefault::EInput_Specular)->GetColorModifier(), 3u);
    EXPECT_NE(pCopy->GetShaderVersion(eEShaderMaterialVersion_3_0), nullptr) << "a read material can draw";
    EXPECT_STREQ(pCopy->GetVertexShaderConstantPool().GetName().GetText(), "g_vShaderData");
    // Registers 6 to 13 belong to the material. The shared lighting block begins at 14, so a
    // larger count here would run into it.
    EXPECT_EQ(pCopy->GetPixelShaderConstantPool().GetFirst(), 6u);
    EXPECT_EQ(pCopy->GetPixelShaderConstantPool().GetCount(), 8u);
    pCopy->ReleaseReference();
    pShader->ReleaseReference();
}

// An old stream is made from a current one: the version number is lowered and the links that
// version did not have are cut out. The rows show two limits. Overlay names are replaced up to
// version 3, and only for some transformations; the change to WrapAround still applies in version
// 4, and version 5 keeps what was stored.
TEST(ShaderDefault, OlderStreamsNameTheOverlaysByTransformationAndLightSkinnedMaterialsWrappingAround)
{
    struct SCase
    {
        TSU16                          m_u16Version;
        eEShaderMaterialTransformation m_enuType;
        char const *                   m_pcSuffix; // null: the overlays stay as stored
        eEShaderMaterialBRDFType       m_enuBRDF;
    };
    SCase const arrCases[] = {
        {3, eEShaderMaterialTransformation_Skinned, "Skinned", eEShaderMaterialBRDFType_WrapAround},
        {3, eEShaderMaterialTransformation_Default, "Default", eEShaderMaterialBRDFType_Simple},
        {1, eEShaderMaterialTransformation_Skinned_Morphed, "SkinnedMorphed", eEShaderMaterialBRDFType_WrapAround},
        {2, eEShaderMaterialTransformation_Morphed, "Morphed", eEShaderMaterialBRDFType_WrapAround},
        {3, eEShaderMaterialTransformation_Vegetation, nullptr, eEShaderMaterialBRDFType_Simple},
        {4, eEShaderMaterialTransformation_Skinned, nullptr, eEShaderMaterialBRDFType_WrapAround},
        {5, eEShaderMaterialTransformation_Skinned, nullptr, eEShaderMaterialBRDFType_Simple},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u16Version);
        SCOPED_TRACE(static_cast<TSI32>(Case.m_enuType));
        eCShaderDefault * pShader = NewDefault();
        pShader->SetTransformationType(Case.m_enuType);
        pShader->SetBRDFLightingType(eEShaderMaterialBRDFType_Simple);
        pShader->SetFrozenOverlayMaterialName(bCString("Stored_Frozen._xmat"));
        // The native part: the version, the links (version 1 has six,
        // version 2 seven, of 32 bytes each), then the base's form. The
        // declared properties came before it and are set on the reader.
        bCMemoryStream Native;
        // OnWrite gives only the native part, without the declared properties. This is why the
        // reader below has to be given the same transformation, lighting type and overlay name by
        // hand.
        ASSERT_TRUE(pShader->OnWrite(Native));
        TSU32 const u32Size = static_cast<TSU32>(Native.GetSize());
        Native.Seek(0, bEStreamSeekMode_Begin);
        // The stream's bytes are copied into a vector, because the next steps change one byte and
        // remove a range from the middle.
        TSU8 const *      pBytes = Native.GetBuffer(u32Size);
        std::vector<TSU8> arrBytes(pBytes, pBytes + u32Size);
        // The version is a 16-bit number with its low byte first, so replacing byte 0 is enough
        // for versions below 256. The check also fails when the current version moves on from 5, a
        // sign that the rows need another look.
        ASSERT_EQ(arrBytes[0], 5);
        arrBytes[0]          = static_cast<TSU8>(Case.m_u16Version);
        TSU32 const u32Links = Case.m_u16Version <= 1 ? 6 : Case.m_u16Version == 2 ? 7 : 8;
        // The links begin after the two version bytes. For version 1 the bytes 194 to 257 go,
        // which is two links; for version 2 the bytes 226 to 257, one link; from version 3 on both
        // ends of the range are equal and nothing is removed.
        arrBytes.erase(arrBytes.begin() + 2 + 32 * u32Links, arrBytes.begin() + 2 + 32 * 8);
        bCMemoryStream Patched;
        Patched.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        Patched.Seek(0, bEStreamSeekMode_Begin);
        eCShaderDefault * pOld = NewDefault();
        pOld->SetTransformationType(Case.m_enuType);
        pOld->SetBRDFLightingType(eEShaderMaterialBRDFType_Simple);
        pOld->SetFrozenOverlayMaterialName(bCString("Stored_Frozen._xmat"));
        ASSERT_TRUE(pOld->OnRead(Patched));
        // Nothing may be left over: a reader that took the wrong number of links for this version
        // would be 32 bytes or more out of step.
        EXPECT_EQ(Patched.GetRemainingSize(), 0);
        EXPECT_EQ(pOld->GetBRDFLightingType(), Case.m_enuBRDF);
        if (Case.m_pcSuffix)
        {
            // The suffix completes all three names, so version 3 with Skinned gives
            // "Special_Overlay_Frozen_Skinned._xmat". The stored name "Stored_Frozen._xmat" has to
            // be gone.
            std::string const strTail = std::string(Case.m_pcSuffix) + "._xmat";
            EXPECT_EQ(pOld->GetFrozenOverlayMaterialName(), ("Special_Overlay_Frozen_" + strTail).c_str());
            EXPECT_EQ(pOld->GetBurnedOverlayMaterialName(), ("Special_Overlay_Burned_" + strTail).c_str());
            EXPECT_EQ(pOld->GetHighlightedOverlayMaterialName(), ("Special_Overlay_Highlighted_" + strTail).c_str());
        }
        else
        {
            EXPECT_EQ(pOld->GetFrozenOverlayMaterialName(), "Stored_Frozen._xmat");
            EXPECT_EQ(pOld->GetBurnedOverlayMaterialName(), "");
        }
        pOld->ReleaseReference();
        pShader->ReleaseReference();
    }
}

// A colour source whose expression and own definitions a test chooses.
class eCLinkTestColorSrc : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCLinkTestColorSrc, eCColorSrcBase)

public:
    bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool) override
    {
        // Refuses before writing to a_strCode, so the caller's text stays as it was. The link test
        // relies on this when it looks for "untouched" afterwards.
        if (!m_bGivesCode)
            return false;
        a_strCode = m_strCode;
        return true;
    }
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override
    {
        // The counter is raised and the definition added before the answer is returned. A source
        // that declines with false has therefore already changed both, and its caller has to take
        // the changes back.
        ++a_iCounter;
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        // The name contains the source's code, so "d" gives XFX_LOCAL_d, and a list of definitions
        // shows which source was asked and in which form.
        Declaration.m_strName                     = bCString("XFX_LOCAL_") + m_strCode;
        Declaration.m_strValue                    = bCString(a_bAdvanced ? "advanced" : "plain");
        return m_bDeclares;
    }

    bool Prefetch(bool a_bAdvanced, TSI32 a_iParam) override
    {
        // The sign carries the form that was asked for: 7 means advanced and -7 plain. A parameter
        // of 0 would look the same in both forms, so a test has to use another number.
        m_arrPrefetches.push_back(a_bAdvanced ? a_iParam : -a_iParam);
        return true;
    }

    bCString           m_strCode    = bCString("c");
    bool               m_bGivesCode = true;
    bool               m_bDeclares  = true;
    std::vector<TSI32> m_arrPrefetches; // the parameter, negative when not advanced
};

TS_IMPLEMENT_PROPERTYOBJECT(eCLinkTestColorSrc, eCColorSrcBase)

namespace
{
    eCLinkTestColorSrc * NewSource(char const * a_pcCode)
    {
        // The expression is set after Create. The caller owns the returned reference; a test that
        // adds the source to a shader can release it right away, as the shader holds its own.
        eCLinkTestColorSrc * pSource = static_cast<eCLinkTestColorSrc *>(eCLinkTestColorSrc::CreateObject());
        pSource->Create();
        pSource->m_strCode = bCString(a_pcCode);
        return pSource;
    }
} // namespace

// Checks the text a link builds first, then the cases in which it gives none, then copying and
// comparison, and last the two stored forms. One source and one link are used throughout, so the
// settings made in a step are still there in the next.
TEST(ShaderDefault, AColourLinkShapesItsSourcesExpressionAndCopiesUnlinked)
{
    eCLinkTestColorSrc * pSource = NewSource("X");
    struct SCase
    {
        TSU32        m_u32Modifier;
        TSU32        m_u32Component;
        char const * m_pcSource;
        char const * m_pcExpected;
    };
    // The expression is put in brackets, the modifier goes around or before it and the component
    // after it. The brackets matter for "A + B": without them the minus sign would apply to A
    // only. In "1-(X).a" the component is taken first, so the result is one minus the alpha value.
    SCase const arrCases[] = {
        {0, 0, "X", "(X)"},          {2, 5, "X", "1-(X).a"},   {3, 1, "X", "saturate(X).rgb"},
        {1, 0, "A + B", "-(A + B)"}, {7, 2, "X", "frac(X).r"}, {5, 4, "X", "floor(X).b"},
    };
    eCColorSrcProxy Link(pSource);
    EXPECT_EQ(Link.GetToken(), pSource->GetToken());
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcExpected);
        pSource->m_strCode = bCString(Case.m_pcSource);
        Link.SetColorModifier(Case.m_u32Modifier);
        Link.SetColorComponent(Case.m_u32Component);
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        bCString                                strCode;
        ASSERT_TRUE(Link.GetImplementation(arrDeclarations, strCode, true));
        EXPECT_STREQ(strCode.GetText(), Case.m_pcExpected);
    }
    // A source that gives no expression, a copy with its token but no
    // source yet, and no source at all: false, the code left alone.
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    bCString                                strCode("untouched");
    // Switched off for one call and on again right after, so that the later failures come from a
    // link without a source and not from a source that refuses.
    pSource->m_bGivesCode = false;
    EXPECT_FALSE(Link.GetImplementation(arrDeclarations, strCode, true));
    pSource->m_bGivesCode = true;
    Link.SetColorModifier(6);
    Link.SetColorComponent(2);
    eCColorSrcProxy Copy;
    Copy = Link;
    EXPECT_EQ(Copy.GetColorModifier(), 6u);
    EXPECT_EQ(Copy.GetColorComponent(), 2u);
    EXPECT_EQ(Copy.GetInstance(), nullptr) << "linked again only when its owner resolves it";
    // A link without an instance equals one with it, while a different modifier makes them unequal
    // two lines on. The comparison is thus about the stored choices and the token.
    EXPECT_TRUE(Copy == Link);
    EXPECT_FALSE(Copy.GetImplementation(arrDeclarations, strCode, true));
    Copy.SetColorModifier(1);
    EXPECT_TRUE(Copy != Link);
    EXPECT_FALSE(eCColorSrcProxy().GetImplementation(arrDeclarations, strCode, true));
    EXPECT_STREQ(strCode.GetText(), "untouched");
    EXPECT_EQ(arrDeclarations.GetCount(), 0);

    // Written and read back: the same choices and token, 32 bytes; the
    // older form (24 bytes) keeps the modifier the link had.
    bCMemoryStream Stream;
    Link.Write(Stream);
    // Three numbers of 4 bytes and the token, which takes 20. The older form has one number and
    // the token, hence 24.
    EXPECT_EQ(Stream.GetSize(), 32);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCColorSrcProxy Read;
    Read.Read(Stream);
    EXPECT_TRUE(Read == Link);
    bCMemoryStream Older;
    Older.Write(static_cast<TSU32>(3));
    Older.Write(pSource->GetToken());
    // This number lies after the 24 bytes of the older record and is not part of it. The position
    // checked below shows that it is left unread for whatever follows in the stream.
    Older.Write(static_cast<TSU32>(0xABCD));
    Older.Seek(0, bEStreamSeekMode_Begin);
    eCColorSrcProxy OlderRead;
    // Set before reading, because the older form has no modifier: 4 has to survive, while the
    // component is replaced by the 3 from the stream.
    OlderRead.SetColorModifier(4);
    OlderRead.Read(Older);
    EXPECT_EQ(OlderRead.GetColorComponent(), 3u);
    EXPECT_EQ(OlderRead.GetColorModifier(), 4u);
    EXPECT_EQ(OlderRead.GetToken(), pSource->GetToken());
    EXPECT_EQ(Older.GetPosition(), 24);
    pSource->ReleaseReference();
}

TEST(ShaderDefault, LinkedInputsDefineTheirCodeWithTheSourcesOwnDefinitionsAfterThem)
{
    eCShaderDefault *    pShader  = NewDefault();
    eCLinkTestColorSrc * pDiffuse = NewSource("d");
    eCLinkTestColorSrc * pNormal  = NewSource("n");
    eCLinkTestColorSrc * pOpacity = NewSource("o");
    // This source still raises the counter and adds XFX_LOCAL_o before it declines, so the lists
    // below also show that the shader removes what a declining source left behind.
    pOpacity->m_bDeclares         = false; // declines: defines nothing
    for (eCLinkTestColorSrc * pSource : {pDiffuse, pNormal, pOpacity})
    {
        pShader->AddEllement(pSource);
        // From here on the shader's references alone keep the sources alive. The pointers remain
        // usable until pShader is released at the end of the test.
        pSource->ReleaseReference();
    }
    pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pDiffuse);
    pShader->AccessInput(eCShaderDefault::EInput_Normal)->SetShaderEllement(pNormal);
    pShader->AccessInput(eCShaderDefault::EInput_Opacity)->SetShaderEllement(pOpacity);
    pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetColorComponent(1);
    struct SCase
    {
        bool                     m_bAdvanced;
        TSI32                    m_iCounter;
        std::vector<std::string> m_arrExpected;
    };
    // Three links are set but two are defined in the advanced form and one in the plain form,
    // where the normal and the tangent space line are missing. Component 1 of the diffuse link
    // gives the ".rgb" after "(d)". A source's own definition stands directly after the input that
    // uses it.
    SCase const arrCases[] = {
        {true,
         2,
         {"XFX_ALPHABLEND=true", "XFX_SPECULAR=true", "XFX_COMPRESSEDNORMALMAP=true", "XFX_LIGHTINGTYPE=1",
          "XFX_PS_DIFFUSE=(d).rgb", "XFX_LOCAL_d=advanced", "XFX_PS_NORMAL=(n)", "XFX_LOCAL_n=advanced",
          "XFX_TANGENTSPACE=1"}},
        {false,
         1,
         {"XFX_ALPHABLEND=true", "XFX_SPECULAR=true", "XFX_COMPRESSEDNORMALMAP=true", "XFX_LIGHTINGTYPE=1",
          "XFX_PS_DIFFUSE=(d).rgb", "XFX_LOCAL_d=plain"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_bAdvanced ? "advanced" : "plain");
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        TSI32                                   iCounter = 0;
        EXPECT_TRUE(pShader->GetDeclarations(arrDeclarations, iCounter, Case.m_bAdvanced));
        EXPECT_EQ(Names(arrDeclarations), Case.m_arrExpected);
        // Opacity's source has raised the counter itself by the time it says no, so 2 and 1 are
        // only reached if the shader puts the old value back.
        EXPECT_EQ(iCounter, Case.m_iCounter) << "a declining source does not move the counter";
    }
    pShader->ReleaseReference();
}

// Every input gets its own recording source, so a row can say for each input whether it was asked
// and in which form.
TEST(ShaderDefault, PrefetchAsksTheInputsTheDrawsVersionReadsInItsForm)
{
    eCShaderDefault *                 pShader = NewDefault();
    std::vector<eCLinkTestColorSrc *> arrSources;
    for (TSI32 i = 0; i < eCShaderDefault::EInput_Count; ++i)
    {
        eCLinkTestColorSrc * pSource = NewSource("s");
        pShader->AddEllement(pSource);
        pSource->ReleaseReference();
        pShader->AccessInput(i)->SetShaderEllement(pSource);
        // Kept in input order, so the index in this vector is the input's number. The shader owns
        // the sources.
        arrSources.push_back(pSource);
    }
    struct SCase
    {
        char const *            m_pcWhat;
        eEShaderMaterialVersion m_enuMax;
        std::vector<TSI32>      m_arrPerInput; // what each input's source heard, 0 nothing
    };
    // The default material has only the 3_0 slot: below it no version is
    // taken, so the plain form goes to the first four inputs only.
    SCase const arrCases[] = {
        {"3_0", eEShaderMaterialVersion_3_0, {7, 7, 7, 7, 7, 7, 7, 0}},
        {"1_4: no slot", eEShaderMaterialVersion_1_4, {-7, -7, -7, -7, 0, 0, 0, 0}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // The sources are used for both rows, so what they heard in the first has to go before the
        // second.
        for (eCLinkTestColorSrc * pSource : arrSources)
            pSource->m_arrPrefetches.clear();
        pShader->SetMaxShaderVersion(Case.m_enuMax);
        EXPECT_TRUE(pShader->Prefetch(7));
        for (TSI32 i = 0; i < eCShaderDefault::EInput_Count; ++i)
        {
            // A 0 in the row stands for an empty record and another number for a record with
            // exactly that entry. An input asked twice would therefore fail, not only one asked in
            // the wrong form.
            std::vector<TSI32> const & arrHeard = arrSources[static_cast<std::size_t>(i)]->m_arrPrefetches;
            EXPECT_EQ(arrHeard, Case.m_arrPerInput[static_cast<std::size_t>(i)]
                                    ? std::vector<TSI32>{Case.m_arrPerInput[static_cast<std::size_t>(i)]}
                                    : std::vector<TSI32>{})
                << "input " << i;
        }
    }
    pShader->ReleaseReference();
}

// The setters write to a register block shared by the class, so the test reads that block and not
// the shader. Bounds are tried first, then the values, including the fade line for vegetation.
TEST(ShaderDefault, PerObjectSettersWriteTheClassWideRegistersAndIgnoreSlotsOutsideTheirTables)
{
    eCShaderDefault *                 pShader  = NewDefault();
    eCShaderConstantRegisters const & Block    = pShader->GetGlobalShaderConstants()->GetVertexRegisters();
    auto const                        Register = [&](TSU32 a_u32Register)
    {
        // Returns the four floats by value, so a result stays as it was when a later setter writes
        // the same register.
        TSF32 const * pfValues = &(*Block.GetRegister(a_u32Register))[0];
        return std::vector<TSF32>(pfValues, pfValues + 4);
    };
    bCMatrix Bone;
    Bone.SetIdentity();
    Bone[12] = 7.0f; // row 3, column 0: the translation's x
    // 66 matrices mean slots 0 to 65. With three registers each and slot 65 at 228, slot 0 stands
    // at 228 - 195 = 33.
    EXPECT_EQ(pShader->GetMaxBoneMatrixCount(), 66);
    pShader->SetBoneMatrix(65, Bone);
    // Column 0 of the last bone (registers 228 to 230): 1, 0, 0, 7.
    EXPECT_EQ(Register(228), (std::vector<TSF32>{1.0f, 0.0f, 0.0f, 7.0f}));
    // Noted after a valid write. The block counts writes it refuses, so an unchanged number below
    // means the setters stop a bad index themselves before it gets to the block.
    TSU32 const u32Refused = Block.GetRefusedWriteCount();
    TSU32 const u32From = Block.GetChangedFrom(), u32To = Block.GetChangedTo();
    // One past the end, a negative index and one far outside, so both ends of the range are tried.
    for (TSI32 iBone : {66, -1, 1000})
        pShader->SetBoneMatrix(iBone, Bone);
    pShader->SetSpeedTreeInstanceData(bCVector2(1.0f, 1.0f), 50);
    EXPECT_EQ(Block.GetChangedFrom(), u32From) << "bones and slots outside their tables write nothing";
    EXPECT_EQ(Block.GetChangedTo(), u32To);
    EXPECT_EQ(Block.GetRefusedWriteCount(), u32Refused);

    // Register 31 takes the morph weights here and the vegetation fade further down. The two uses
    // share it, and the later write replaces the earlier one.
    pShader->SetMorphTargetWeights(bCVector(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(Register(31)[0], 0.25f);
    EXPECT_EQ(Register(31)[2], 0.75f);
    pShader->SetSpeedTreeInstanceData(bCVector2(4.0f, 5.0f), 1);
    EXPECT_EQ(Register(36)[0], 4.0f);
    EXPECT_EQ(Register(36)[1], 5.0f);

    // Vegetation fades from 1 at 1,000 to the mask reference (128 / 256)
    // at 2,000; an empty range leaves the fade as it was.
    pShader->SetMaskReference(128);
    // Set away from 1 first, so that the 1 read below is seen to come from SetVegationAlpha.
    pShader->SetGlobalAlpha(0.25f, 0);
    pShader->SetVegationAlpha(1000.0f, 2000.0f);
    // The fade is a straight line, alpha = x * distance + y. The slope is (0.5 - 1) / (2000 -
    // 1000) = -0.0005 and the offset 1 + 0.0005 * 1000 = 1.5, which gives 0.5 at 2,000.
    EXPECT_FLOAT_EQ(Register(31)[0], -0.0005f);
    EXPECT_FLOAT_EQ(Register(31)[1], 1.5f);
    EXPECT_FLOAT_EQ(Register(31)[0] * 2000.0f + Register(31)[1], 0.5f);
    EXPECT_EQ(pShader->GetGlobalAlpha(0), 1.0f);
    pShader->SetGlobalAlpha(0.25f, 0);
    // Start and end are equal, so the slope would be a division by zero. The register keeps the
    // old line, but the global alpha still goes back to 1.
    pShader->SetVegationAlpha(300.0f, 300.0f);
    EXPECT_FLOAT_EQ(Register(31)[0], -0.0005f);
    EXPECT_FLOAT_EQ(Register(31)[1], 1.5f);
    EXPECT_EQ(pShader->GetGlobalAlpha(0), 1.0f);
    pShader->ReleaseReference();
}

// First a full pass is written and its registers are read; then a second, smaller pass is repeated
// under changing conditions and only the range of changed registers is compared. The order of the
// rows matters, because each depends on what the one before left in the cache.
TEST(ShaderDefault, LightingRegistersFollowThePassAndRewriteOnlyWhatChanged)
{
    eCLightingShaderConstants * pLighting = eCLightingShaderConstants::Enter();
    eCShaderConstantRegisters & Block     = pLighting->AccessPixelRegisters();
    // Registers 14 to 37, directly above the material's own 6 to 13.
    ASSERT_EQ(Block.GetFirst(), 14u);
    ASSERT_EQ(Block.GetCount(), 24u);
    auto const Register = [&](TSU32 a_u32Register) { return (*Block.GetRegister(a_u32Register))[0]; };
    // Each vector of a light holds its own number in x: own lights 1-8,
    // the list's 11-18.
    eSShaderMaterialLightList List;
    List.m_u8PointLightCount      = 2;
    List.m_vecIndoorAmbient       = bCVector(0.1f, 0.2f, 0.3f);
    List.m_vecDirectionalDiffuse  = bCVector4(0.7f, 0.0f, 0.0f, 1.0f);
    List.m_vecDirectionalSpecular = bCVector4(0.8f, 0.0f, 0.0f, 1.0f);
    List.m_vecDirectionalVector   = bCVector4(0.9f, 0.0f, 0.0f, 0.0f);
    List.m_arrAmbientSH[0]        = bCVector4(2.0f, 0.0f, 0.0f, 0.0f);
    eSShaderMaterialIllumination Illumination;
    Illumination.m_pLightList         = &List;
    Illumination.m_u8StaticLightCount = 1;
    Illumination.m_fOutdoorFactor     = 0.5f;
    for (TSI32 i = 0; i < eSShaderMaterialLightList::ms_iPointLightVectorCount; ++i)
    {
        List.m_arrPointLights[i]          = bCVector4(static_cast<TSF32>(11 + i), 0.0f, 0.0f, 0.0f);
        Illumination.m_arrStaticLights[i] = bCVector4(static_cast<TSF32>(1 + i), 0.0f, 0.0f, 0.0f);
    }
    eSShaderMaterialPass Pass;
    Pass.m_pIllumination = &Illumination;
    // In the order used here the key holds the directional light (1), the point lights (3), the
    // lightmap (0), the kind of pass (0), the flag for not instanced (1) and the vertex set (0).
    Pass.m_u32Key        = eCShaderVersionDefault_3_0::MakeKey(1, 3, 0, 0, 1, 0);
    Pass.m_u8FirstLight  = 0;
    pLighting->SetLighting(Pass);
    EXPECT_FLOAT_EQ(Register(14), 0.1f);
    // The list's first ambient vector has 2 in x and the outdoor weight is 0.5, which gives 1. The
    // indoor ambient in register 14 is written without the weight.
    EXPECT_FLOAT_EQ(Register(15), 1.0f) << "the ambient block times the weight";
    EXPECT_FLOAT_EQ(Register(22), 0.7f);
    EXPECT_FLOAT_EQ(Register(24), 0.9f);
    // Own light 0, then the list's lights 0 and 1.
    EXPECT_EQ(std::vector<TSF32>({Register(25), Register(28), Register(29), Register(33), Register(36)}),
              std::vector<TSF32>({1.0f, 4.0f, 11.0f, 15.0f, 18.0f}));

    // The block begins at register 14, so an offset is the register minus 14. The point light in
    // registers 25 to 28 gives 11 to 15, where the end is one past the last. Offset 1 is the start
    // of the ambient block and 0 the indoor ambient.
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fWeight;
        TSBool       m_bExtra;
        bool         m_bReset;
        TSU32        m_u32From; // changed block range, from - first
        TSU32        m_u32To;
    };
    // The second pass of the same list draws one point light (the list's
    // light 1, number 2 overall) into c25-c28.
    SCase const arrCases[] = {
        {"same list and weight: the point light only", 0.5f, TSFalse, false, 11, 15},
        {"a new weight: the ambient block too", 0.25f, TSFalse, false, 1, 15},
        {"extra ambient: the ambient block every time", 0.25f, TSTrue, false, 1, 15},
        {"and once more after it went", 0.25f, TSFalse, false, 1, 15},
        {"after a cache reset: everything", 0.25f, TSFalse, true, 0, 15},
    };
    Pass.m_u32Key       = eCShaderVersionDefault_3_0::MakeKey(0, 1, 0, 1, 1, 0);
    // Numbers run over the object's own lights first and then the list's. With one own light,
    // number 2 is the list's light at index 1, whose first vector holds 15, the value expected in
    // register 25 below.
    Pass.m_u8FirstLight = 2;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // Without this the range of the pass before would still be open, and a row would see both
        // writes together.
        Block.Execute(false); // empties the changed range
        Illumination.m_fOutdoorFactor = Case.m_fWeight;
        Illumination.m_bHasStaticSH   = Case.m_bExtra;
        // The cache remembers what was written last, for all shaders. After the reset nothing
        // counts as known, so even values that have not changed go out again.
        if (Case.m_bReset)
            eCShaderVersionBase::ResetConstantCache();
        pLighting->SetLighting(Pass);
        EXPECT_EQ(Block.GetChangedFrom(), Case.m_u32From);
        EXPECT_EQ(Block.GetChangedTo(), Case.m_u32To);
        EXPECT_FLOAT_EQ(Register(25), 15.0f);
    }
    // Light numbers past both lists and passes without a light list write
    // nothing.
    Block.Execute(false);
    // One own light and two in the list give the numbers 0 to 2, so 3 is the first one past the
    // end. List and weight are the same as in the last row, so nothing else is due either.
    Pass.m_u8FirstLight = 3;
    pLighting->SetLighting(Pass);
    EXPECT_EQ(Block.GetChangedTo(), 0u);
    Pass.m_pIllumination = nullptr;
    pLighting->SetLighting(Pass);
    EXPECT_EQ(Block.GetChangedTo(), 0u);
    // Matches the Enter at the start of the test. The block belongs to the shared constants and
    // must not be used after this.
    eCLightingShaderConstants::Leave();
}

// Builds the records by hand, so numbers that a link would not write itself can be tried too.
TEST(ShaderDefault, ColourLinksReadBothFormsAndTreatNumbersOutsideTheTablesAsZero)
{
    struct SCase
    {
        char const *       m_pcWhat;
        // The numbers before the token. With 666 in front the component and the modifier follow;
        // otherwise the first number is itself the component and no modifier is stored.
        std::vector<TSU32> m_arrHead;
        TSU32              m_u32Component;
        TSU32              m_u32Modifier;
    };
    SCase const arrCases[] = {
        {"current form", {666, 2, 7}, 2, 7},
        {"older form: component only", {4}, 4, 0},
        {"component and modifier beyond their tables", {666, 6, 8}, 0, 0},
    };
    // The third row goes one past the ends: components run from 0 to 5 and modifiers from 0 to 7.
    // Both become 0, and the record is still read to its end, so data after it would be found in
    // place.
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

// Compares lists of keys, so the number, order and contents of the passes are checked together.
// The light counts are raised, switched off and overfilled in turn on the same two records, and
// the changes add up from step to step.
TEST(ShaderDefault, PassesSplitThePointLightsByThreeWithTheDirectionalLightAndLightmapInTheFirstOnly)
{
    eCShaderDefault *         pShader = NewDefault();
    eSShaderMaterialLightList List;
    List.m_u8HasDirectionalLight = 1;
    List.m_u8PointLightCount     = 2;
    eSShaderMaterialIllumination Illumination;
    Illumination.m_pLightList         = &List;
    // Two own lights and the list's two make four point lights. A pass takes up to three, so there
    // are two passes, and the second has to be additive so that it adds to the first instead of
    // replacing it.
    Illumination.m_u8StaticLightCount = 2;

    // Four lights: (directional, 3 points, lightmap) then (1 point, additive).
    EXPECT_EQ(PassKeys(*pShader, &Illumination, true, 1),
              (VKeys{Version::MakeKey(1, 3, 1, 0, 0, 0), Version::MakeKey(0, 1, 0, 1, 0, 0)}));
    // The flag on the object's illumination overrules the list, which still has its directional
    // light. These calls are not instanced, which is why the fifth field is now 1.
    Illumination.m_u8NoDirectionalLight = 1;
    EXPECT_EQ(PassKeys(*pShader, &Illumination, false),
              (VKeys{Version::MakeKey(0, 3, 0, 0, 1, 0), Version::MakeKey(0, 1, 0, 1, 1, 0)}));
    // Counts above the record's slots are clamped.
    List.m_u8PointLightCount          = 200;
    // The records have room for two lights on each side, so 200 and 9 become 2 and 2 and the
    // result is two passes again. Taken as they are, 209 lights would need 70 passes.
    Illumination.m_u8StaticLightCount = 9;
    EXPECT_EQ(PassKeys(*pShader, &Illumination, false).size(), 2u);
    EXPECT_EQ(PassKeys(*pShader, nullptr, false), (VKeys{Version::MakeKey(0, 0, 0, 0, 1, 0)})) << "no light list";

    // Tree billboards draw every pass once per vertex set.
    pShader->SetTransformationType(eEShaderMaterialTransformation_Tree_Billboards);
    EXPECT_EQ(PassKeys(*pShader, nullptr, false),
              (VKeys{Version::MakeKey(0, 0, 0, 0, 1, 1), Version::MakeKey(0, 0, 0, 0, 1, 2)}));
    // A blended material that writes depth gets its pre-pass first.
    pShader->SetTransformationType(eEShaderMaterialTransformation_Default);
    // The pre-pass is kind 2 and has no lights. It has to come first, so that the depth is in
    // place before the blended pass of kind 0 draws.
    pShader->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    pShader->SetEnableAlphaZWrite(true);
    EXPECT_EQ(PassKeys(*pShader, nullptr, true),
              (VKeys{Version::MakeKey(0, 0, 0, 2, 0, 0), Version::MakeKey(0, 0, 0, 0, 0, 0)}));
    // A lightmap field beyond 0 and 1 stays inside the pixel table.
    EXPECT_EQ(Version::GetPixelIndex(Version::MakeKey(1, 3, 3, 2, 0, 0)), Version::ms_iPixelVariants - 1);
    pShader->ReleaseReference();
}

// The counter of D3DXCompileShader calls separates real compiling from finding a variant in the
// pool. The test goes from the main variants to the special and radiosity passes, then clears the
// tables and ends with every pixel variant.
TEST_F(ShaderDefaultTest, TheEffectFileCompilesEveryVariantTheVersionAsksFor)
{
    eCShaderDefault * pShader = NewDefault();
    pShader->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    // Blending with depth writing adds the depth pre-pass, so more variants are asked for than for
    // a plain material.
    pShader->SetEnableAlphaZWrite(true);
    auto * pVersion = static_cast<eCShaderVersionDefault_3_0 *>(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0));
    ASSERT_NE(pVersion, nullptr);
    // Noted before the compile, as the counter also contains calls from before this line.
    TSU64 const u64Compiles = Calls(d3d9::ECall::D3DXCompileShader);
    EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_3_0, true));
    for (TSI32 i = 0; i < eCShaderVersionDefault_3_0::ms_iVertexVariants; ++i)
        EXPECT_TRUE(pVersion->IsVertexCompiled(i)) << "vertex variant " << i;
    // The variants went through the admin's pool: a second material of the
    // same settings finds every one of them there without compiling, and
    // its elements are the first material's, serving 3_0 at quality 2.
    TSU64 const       u64FirstCompiles = Calls(d3d9::ECall::D3DXCompileShader) - u64Compiles;
    eCShaderDefault * pTwin            = NewDefault();
    // The same settings give the same definitions and so the same source keys. Leaving out one of
    // these two lines would lead to other variants and to new compiles.
    pTwin->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    pTwin->SetEnableAlphaZWrite(true);
    // Guards the comparison below: if the counter did not move for the first material, an
    // unchanged counter for the second would say nothing.
    EXPECT_GT(u64FirstCompiles, 0u);
    TSU64 const u64Before = Calls(d3d9::ECall::D3DXCompileShader);
    EXPECT_TRUE(pTwin->CompileVersion(eEShaderMaterialVersion_3_0, true));
    EXPECT_EQ(Calls(d3d9::ECall::D3DXCompileShader), u64Before) << "every variant found by its source key";
    auto * pTwinVersion =
        static_cast<eCShaderVersionDefault_3_0 *>(pTwin->GetShaderVersion(eEShaderMaterialVersion_3_0));
    for (TSI32 i = 0; i < eCShaderVersionDefault_3_0::ms_iVertexVariants; ++i)
    {
        ASSERT_NE(pVersion->GetVertexShader(i), nullptr);
        EXPECT_EQ(pTwinVersion->GetVertexShader(i), pVersion->GetVertexShader(i));
        // 0x408 is 0x400 for quality 2 together with 0x008 for version 3_0. Masking first allows
        // other bits to be set as well.
        EXPECT_EQ(pVersion->GetVertexShader(i)->GetDependencies() & 0x408u, 0x408u) << "bit 3_0 and quality 2";
    }
    pTwin->ReleaseReference();
    // The depth, shadow-map and radiosity pairs of every slot, for a plain
    // and a tree-billboard material, and the five radiosity types.
    for (eEShaderMaterialTransformation enuType :
         {eEShaderMaterialTransformation_Default, eEShaderMaterialTransformation_Tree_Billboards})
    {
        // The same version object is used for both transformations, so the special passes have to
        // follow the material's present setting.
        pShader->SetTransformationType(enuType);
        for (TSI32 iType = 0; iType < eEShaderMaterialSpecialPassType_None; ++iType)
            for (TSI32 iOption = 0; iOption < 2; ++iOption)
                EXPECT_TRUE(pVersion->CompileSpecialPass(static_cast<eEShaderMaterialSpecialPassType>(iType),
                                                         static_cast<eEShaderMaterialSpecialPassOption>(iOption), true))
                    << "special pass " << iType << "/" << iOption << " of transformation " << enuType;
    }
    pShader->SetTransformationType(eEShaderMaterialTransformation_Default);
    for (TSI32 iType = 0; iType < 5; ++iType)
    {
        EXPECT_TRUE(pVersion->CompileRadiosityPass(iType)) << "radiosity " << iType;
        EXPECT_TRUE(pVersion->IsRadiosityCompiled(iType));
    }
    // The types are 0 to 4, so 5 is the first outside the range. It has to be refused without
    // touching the table.
    EXPECT_FALSE(pVersion->CompileRadiosityPass(5)) << "no such lightmap type";
    // A Create (what clearing the tables runs) keeps the radiosity pairs.
    pShader->ClearConstantTables();
    EXPECT_TRUE(pVersion->IsRadiosityCompiled(3));
    EXPECT_FALSE(pVersion->IsVertexCompiled(0));
    // The vertex variants were dropped by the clearing above, so they are needed again before
    // single passes can be tried.
    EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_3_0, true));
    // Every pixel variant, the additive ones that compile on demand too.
    for (TSU32 d = 0; d < 2; ++d)
        for (TSU32 l = 0; l < 2; ++l)
            for (TSU32 k = 0; k < 3; ++k)
                for (TSU32 p = 0; p < 4; ++p)
                {
                    eSShaderMaterialPass Pass;
                    // The loops run through 2 x 2 x 3 x 4 = 48 keys: directional light, lightmap,
                    // kind of pass and number of point lights. Instancing and vertex set stay
                    // fixed, as they do not belong to the pixel side.
                    Pass.m_u32Key = Version::MakeKey(d, p, l, k, 1, 0);
                    EXPECT_TRUE(pVersion->CompilePass(Pass)) << d << l << k << p;
                }
    pShader->ReleaseReference();
}

// A colour on the second texture coordinate set compiles for a mesh's
// vertex, which brings the set, and for a skinned one, which reads its one
// set instead.
TEST_F(ShaderDefaultTest, ASamplerOnTheSecondCoordinateSetCompilesForEveryVertexKind)
{
    // A new material is made for each transformation, so no variant compiled for one can hide a
    // failure in the next.
    for (eEShaderMaterialTransformation enuType :
         {eEShaderMaterialTransformation_Default, eEShaderMaterialTransformation_Skinned,
          eEShaderMaterialTransformation_Skinned_Morphed})
    {
        eCShaderDefault * pShader = NewDefault();
        pShader->SetTransformationType(enuType);
        auto * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
        pSampler->PostInitializeProperties();
        pSampler->SetImageFilePath(bCString("Sample_Stone._ximg"));
        // Coordinate sets are counted from 0, so 1 is the second one.
        pSampler->GetTexCoordSrc().SetVertexTexCoord(1);
        ASSERT_TRUE(pShader->AddEllement(pSampler));
        pSampler->ReleaseReference();
        pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pSampler);
        auto * pVersion =
            static_cast<eCShaderVersionDefault_3_0 *>(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0));
        ASSERT_NE(pVersion, nullptr);
        EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_3_0, true)) << "transformation " << enuType;
        // CompileVersion gives one answer for everything; the loop names the vertex variant that
        // is missing. The check after it makes sure that no failure was recorded on the material
        // along the way.
        for (TSI32 i = 0; i < eCShaderVersionDefault_3_0::ms_iVertexVariants; ++i)
            EXPECT_TRUE(pVersion->IsVertexCompiled(i)) << "transformation " << enuType << ", vertex variant " << i;
        EXPECT_FALSE(pShader->IsFailed()) << "transformation " << enuType;
        pShader->ReleaseReference();
    }
}

// Counts the entries of the three pool maps before and after. Sources are kept by source key and
// codes by code key, so their growth shows at which of the two a variant was found.
TEST_F(ShaderDefaultTest, CompilingForEverySystemTagsEachVariantWithEveryQualityAndKeepsTheCurrentOne)
{
    eCShaderDefault * pShader = NewDefault();
    auto * pVersion = static_cast<eCShaderVersionDefault_3_0 *>(pShader->GetShaderVersion(eEShaderMaterialVersion_3_0));
    ASSERT_NE(pVersion, nullptr);
    typedef eCShaderMaterialAdmin A;
    // The current quality first: what one quality compiles.
    ASSERT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_3_0, true));
    // The numbers for one quality, taken before the other two are added. They are the measure for
    // the comparisons after CompileAllSystemDependencies.
    TSI32 const iSources   = m_pAdmin->AccessShaderPoolSources(A::eEShaderPool_User).GetCount();
    TSI32 const iCodes     = m_pAdmin->AccessShaderPoolCodes(A::eEShaderPool_User).GetCount();
    TSI32 const iEllements = m_pAdmin->AccessShaderPoolEllements(A::eEShaderPool_User).GetCount();
    // The plus sign turns the class constant into a plain value, so the macro, which takes its
    // arguments by reference, needs no definition of it. There must be more sources than vertex
    // variants, since the pixel variants are in the map too.
    ASSERT_GT(iSources, +eCShaderVersionDefault_3_0::ms_iVertexVariants);
    TSI32 const iReloads  = m_pAdmin->GetPoolReloadCount();
    TSU64 const u64Before = Calls(d3d9::ECall::D3DXCompileShader);
    m_pAdmin->CompileAllSystemDependencies(pShader);
    // Back at the value from SetUp, although the call went through the other qualities.
    EXPECT_EQ(m_pAdmin->GetQuality(), 2);
    EXPECT_EQ(m_pAdmin->GetPoolReloadCount(), iReloads) << "the quality is switched without reloading the pools";
    // The effect file does not read XFX_QUALITY: the other two qualities
    // add their source keys and find every variant by its code key, so each
    // element now serves 3_0 at every quality.
    EXPECT_EQ(Calls(d3d9::ECall::D3DXCompileShader), u64Before);
    // Each of the three qualities has its own source key for the same variant, hence three times
    // the number. Codes and elements stay as they were, because the preprocessed text is the same.
    EXPECT_EQ(m_pAdmin->AccessShaderPoolSources(A::eEShaderPool_User).GetCount(), 3 * iSources);
    EXPECT_EQ(m_pAdmin->AccessShaderPoolCodes(A::eEShaderPool_User).GetCount(), iCodes);
    EXPECT_EQ(m_pAdmin->AccessShaderPoolEllements(A::eEShaderPool_User).GetCount(), iEllements);
    for (TSI32 i = 0; i < eCShaderVersionDefault_3_0::ms_iVertexVariants; ++i)
    {
        ASSERT_NE(pVersion->GetVertexShader(i), nullptr) << i;
        // 0x708 is 0x008 for version 3_0 with 0x100, 0x200 and 0x400 for the three qualities.
        // Before the call an element had only the bit of the quality it was compiled at.
        EXPECT_EQ(pVersion->GetVertexShader(i)->GetDependencies() & 0x708u, 0x708u) << i;
    }

    // A quality change reloads the pools and every live material drops its
    // variants.
    m_pAdmin->SetQuality(1);
    // One more reload, in contrast to the call above, which changed the quality without any. The
    // version object itself stays and only loses its variants, so pVersion can still be asked.
    EXPECT_EQ(m_pAdmin->GetPoolReloadCount(), iReloads + 1);
    for (TSI32 i = 0; i < eCShaderVersionDefault_3_0::ms_iVertexVariants; ++i)
        EXPECT_FALSE(pVersion->IsVertexCompiled(i)) << i;
    pShader->ReleaseReference();
}

// Follows two values, a colour and a factor, from the setters into pixel register 6, through a
// stream and into a second material. After that the variants are compiled from the leaf effect
// file.
TEST_F(ShaderDefaultTest, TheLeafMaterialKeepsPixelRegisterSixForItsBackLightAndCompilesFromItsOwnFile)
{
    eCShaderLeafs * pLeafs = static_cast<eCShaderLeafs *>(eCShaderLeafs::CreateObject());
    ASSERT_NE(pLeafs, nullptr);
    pLeafs->PostInitializeProperties();
    // Set before the material is made: kept and written at Create.
    pLeafs->SetLeafBackViewFactor(0.5f);
    pLeafs->SetLeafBackDiffuseColor(bCFloatColor(0.25f, 0.5f, 0.75f));
    pLeafs->Create();
    EXPECT_STREQ(pLeafs->GetEllementTypeName().GetText(), "Shader Leafs");
    EXPECT_STREQ(pLeafs->GetShaderFileName().GetText(), "ts_default_leafs.fx");
    eCShaderConstantPool & Pixel = pLeafs->GetPixelShaderConstantPool();
    bCVector4 const *      pSix  = Pixel.GetRegister(6);
    // The colour fills x, y and z and the factor w. Both were set before Create, when they could
    // only be remembered.
    EXPECT_EQ(std::vector<TSF32>({(*pSix)[0], (*pSix)[1], (*pSix)[2], (*pSix)[3]}),
              std::vector<TSF32>({0.25f, 0.5f, 0.75f, 0.5f}));
    Pixel.ResetAllocation();
    // The pool begins at 6 as for the default material. After a reset the first free register must
    // be 7, or an element would write its constant over the leaf values.
    EXPECT_EQ(Pixel.AllocRegisters(1), 7) << "the elements start above the leaf register";
    pLeafs->SetLeafBackViewFactor(0.125f);
    // After Create the setter reaches the register at once, with no further call.
    EXPECT_EQ((*Pixel.GetRegister(6))[3], 0.125f);

    // The values travel with the material and reach the register of the
    // copy once it is made.
    bCMemoryStream Data;
    bCPropertyObjectTypeBase::WriteObject(Data, pLeafs);
    Data.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Data);
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsKindOf(&eCShaderLeafs::GetThisType()));
    eCShaderLeafs * pRead = static_cast<eCShaderLeafs *>(pObject);
    EXPECT_EQ(pRead->GetLeafBackViewFactor(), 0.125f);
    EXPECT_EQ(pRead->GetLeafBackDiffuseColor().GetBlue(), 0.75f);
    // Reading restores the properties, checked above; this Create is what carries them into the
    // register. It is called here explicitly, since the register is compared right after.
    pRead->Create();
    EXPECT_EQ((*pRead->GetPixelShaderConstantPool().GetRegister(6))[3], 0.125f);
    pRead->ReleaseReference();

    // Its own effect file gives every main variant.
    auto * pVersion = static_cast<eCShaderVersionDefault_3_0 *>(pLeafs->GetShaderVersion(eEShaderMaterialVersion_3_0));
    ASSERT_NE(pVersion, nullptr);
    EXPECT_TRUE(pLeafs->CompileVersion(eEShaderMaterialVersion_3_0, true));
    for (TSI32 i = 0; i < eCShaderVersionDefault_3_0::ms_iVertexVariants; ++i)
        EXPECT_TRUE(pVersion->IsVertexCompiled(i)) << i;
    for (TSU32 d = 0; d < 2; ++d)
        for (TSU32 k = 0; k < 3; ++k)
            for (TSU32 p = 0; p < 4; ++p)
            {
                eSShaderMaterialPass Pass;
                // The lightmap field stays 0, so these are 2 x 3 x 4 = 24 passes.
                Pass.m_u32Key = Version::MakeKey(d, p, 0, k, 1, 0);
                EXPECT_TRUE(pVersion->CompilePass(Pass)) << d << k << p;
            }
    // Variant 0 was compiled in the loop above by the key with no lights and kind 0, so there is a
    // shader to ask for its file name.
    EXPECT_STREQ(pVersion->GetPixelShader(0)->GetFileName().GetText(), "ts_default_leafs.fx");
    pLeafs->ReleaseReference();
}

// The sample's boxes show every face from outside: each triangle turns the
// same way about its corners' normal (the way the well's front face, seen
// from the default camera, is drawn), so that culling keeps the faces
// turned to the camera whichever way the box is turned. The ground's
// texture repeats across its slab.
TEST_F(ShaderDefaultTest, TheSampleBoxesAreWoundAlikeOnEveryFace)
{
    struct SCase
    {
        char const * m_pcMesh;
        char const * m_pcMaterial;
        // The greatest texture coordinate on the box: 1 means the texture covers a face once, 50
        // that it repeats fifty times.
        TSF32        m_fRepeat;
    };
    for (SCase const & Case : {SCase{"Sample_Well._xmsh", "Sample_Default._xmat", 1.0f},
                               SCase{"Sample_Ground._xmsh", "Sample_Grass._xmat", 50.0f},
                               SCase{"Sample_Villager._xmsh", "Sample_Cloth._xmat", 1.0f}})
    {
        eCMeshResource2 Mesh;
        bCMemoryStream  MeshFile;
        ASSERT_TRUE(ReadResourceFile(Case.m_pcMesh, Mesh, MeshFile)) << Case.m_pcMesh;
        // ReadResourceFile has just set the revision and the position for this mesh, so the two
        // calls must stay together and in this order.
        ASSERT_TRUE(Mesh.ReadDataBlock(MeshFile, m_u32Revision, bCString(Case.m_pcMesh))) << Case.m_pcMesh;
        ASSERT_EQ(Mesh.GetSubMeshes().GetCount(), 1) << Case.m_pcMesh;
        EXPECT_STREQ(Mesh.GetSubMeshes()[0].GetMaterialName().GetText(), Case.m_pcMaterial);
        eTVertexBufferArray<bCVector> const  Positions = Mesh.GetPositionData(true);
        eTVertexBufferArray<bCVector> const  Normals   = Mesh.GetNormalData(true);
        eTVertexBufferArray<bCVector2> const UVs       = Mesh.GetUVData(0, true);
        eTIndexBufferArray<TSU32> const      Indices   = Mesh.GetIndexData(true);
        ASSERT_TRUE(Positions.IsValid() && Normals.IsValid() && UVs.IsValid() && Indices.IsValid()) << Case.m_pcMesh;
        // Six faces with four corners of their own make 24 vertices, so each corner can have its
        // face's normal. Two triangles on each face make 36 indices, the 12 triangles of the loop
        // below.
        ASSERT_EQ(Positions.GetCount(), 24u) << Case.m_pcMesh;
        ASSERT_EQ(Indices.GetCount(), 36u) << Case.m_pcMesh;
        TSF32 fMaxUV = 0.0f;
        for (TSU32 i = 0; i < Positions.GetCount(); ++i)
            fMaxUV = std::max({fMaxUV, UVs.Get(i)[0], UVs.Get(i)[1]});
        EXPECT_FLOAT_EQ(fMaxUV, Case.m_fRepeat) << Case.m_pcMesh;
        for (TSU32 t = 0; t < 12; ++t)
        {
            TSU32 const    a = Indices[3 * t], b = Indices[3 * t + 1], c = Indices[3 * t + 2];
            bCVector const A = Positions.Get(a), B = Positions.Get(b), C = Positions.Get(c);
            // For corners (0, 0, 0), (0, 1, 0) and (1, 0, 0) with the normal (0, 0, 1) the cross
            // product is (0, 0, -1) and the dot product -1, which is the accepted direction. The
            // comparison is strict, so a triangle without area, which gives 0, fails as well.
            bCVector const Turn = bCVector::CrossProduct(B - A, C - A);
            EXPECT_LT(Turn.GetDotProduct(Normals.Get(a)), 0.0f) << Case.m_pcMesh << ", triangle " << t;
        }
    }
}

// Puts the sample files together by hand, without the resource loader, and looks at the device
// calls of one draw. The second half repeats the draw with a material that cannot find its effect
// file.
TEST_F(ShaderDefaultTest, ASampleMeshNamingTheSampleMaterialDrawsThroughItsVersion)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(ReadSampleWell(Mesh));
    eCSubMesh & SubMesh = Mesh.AccessSubMeshes()[0];
    EXPECT_STREQ(SubMesh.GetMaterialName().GetText(), "Sample_Default._xmat");

    eCMaterialResource2 Material;
    bCMemoryStream      MaterialFile;
    ASSERT_TRUE(ReadResourceFile("Sample_Default._xmat", Material, MaterialFile));
    // The revision must be the class's current one before ReadShader takes the data block; the
    // stream is already standing there.
    ASSERT_EQ(m_u32Revision, eCMaterialResource2::GetClassDataRevision());
    ASSERT_TRUE(Material.ReadShader(MaterialFile));
    ASSERT_NE(Material.GetShader(), nullptr);
    EXPECT_TRUE(Material.GetShader()->IsKindOf(&eCShaderDefault::GetThisType()));
    // The material was read directly and not through loading, so its state has to be set to loaded
    // by hand before it is drawn.
    eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
    SubMesh.SetMaterial(&Material);
    // Its diffuse colour is the sample's stone texture on the first
    // coordinate set.
    eCShaderDefault *      pSample  = static_cast<eCShaderDefault *>(Material.GetShader());
    eCShaderEllementBase * pDiffuse = pSample->AccessInput(eCShaderDefault::EInput_Diffuse)->GetShaderEllement();
    // The null check comes first, and the kind is confirmed before the cast below, so a wrong
    // sample file stops the test here.
    ASSERT_TRUE(pDiffuse && pDiffuse->IsKindOf(&eCColorSrcSampler::GetThisType()));
    eCColorSrcSampler const * pTexture = static_cast<eCColorSrcSampler const *>(pDiffuse);
    EXPECT_STREQ(pTexture->GetImageFilePath().GetText(), "Sample_Stone._ximg");
    EXPECT_EQ(pTexture->GetTexCoordSrc().GetVertexTexCoord(), 0);
    // The image it names is the sample's own: an 8 x 8 image whose data
    // block the device takes.
    eCImageResource2 Stone;
    bCMemoryStream   StoneFile;
    ASSERT_TRUE(ReadResourceFile("Sample_Stone._ximg", Stone, StoneFile));
    EXPECT_EQ(m_u32Revision, eCImageResource2::GetClassDataRevision());
    EXPECT_EQ(Stone.GetWidth(), 8);
    EXPECT_EQ(Stone.GetHeight(), 8);
    // The stream stands at the data block, which runs to the end of the file, so its size is the
    // total minus the position.
    TSU32 const u32Block = static_cast<TSU32>(StoneFile.GetSize() - StoneFile.GetPosition());
    ASSERT_TRUE(Stone.ReadDataBlock(StoneFile.GetBuffer(u32Block), u32Block));
    ASSERT_NE(Stone.GetImageData(), nullptr);

    // Empties the call record, so the counts below belong to this draw and not to loading or
    // setting up.
    d3d9::ClearCalls();
    ASSERT_TRUE(SubMesh.Render(&Mesh, 0, 0, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0));
    // No lights are passed, so one pass is enough, and the mesh has one sub-mesh: one draw call.
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);
    EXPECT_GE(Calls(d3d9::ECall::SetVertexShader), 1u);
    EXPECT_GE(Calls(d3d9::ECall::SetPixelShader), 1u);
    EXPECT_FALSE(Material.GetShader()->IsFailed());
    // The texture took the material's first sampler (unit 9) and wrote its
    // record there: wrap, linear magnification and mips, the user's filter
    // to come for minification.
    EXPECT_EQ(pTexture->GetSamplerHandle().m_i16Index, 0);
    eSShaderSampler const & Record = pSample->GetShaderSamplerPool().GetSampler(0);
    EXPECT_EQ(pSample->GetShaderSamplerPool().GetFirstUnit(), 9u);
    EXPECT_EQ(Record.m_u32AddressU, 1u);
    EXPECT_EQ(Record.m_u32MagFilter, 2u);
    EXPECT_EQ(Record.m_u32MinFilter, 0xABABABABu);
    EXPECT_EQ(Record.m_u32MipFilter, 2u);

    // Without its effect file the material cannot compile: the pass fails,
    // nothing is drawn and the material is marked failed.
    eCShaderDefault * pOther = NewDefault();
    // TearDown unmounts the same path again, after this early unmount.
    m_System.UnmountDirectory(bCString("#K4:/data"));
    Material.SetShader(pOther);
    // The material resource holds the shader now. The pointer is still used below, up to the check
    // for failure, which is before Material lets go of it.
    pOther->ReleaseReference();
    d3d9::ClearCalls();
    SubMesh.Render(&Mesh, 0, 0, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0);
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 0u);
    EXPECT_TRUE(pOther->IsFailed());
    // Material was declared after Mesh and is destroyed before it, so the sub-mesh has to give up
    // its pointer first.
    SubMesh.SetMaterial(nullptr);
}

// Follows a switch number from the call to Render to the colour in pixel register 6. The colour
// source is checked in the definitions first, then one draw compiles the variants, and four more
// change the switch.
TEST_F(ShaderDefaultTest, ADrawsSwitchValueReachesTheSwitchedColourBeforeItsRegisterIsUploaded)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(ReadSampleWell(Mesh));
    eCSubMesh & SubMesh = Mesh.AccessSubMeshes()[0];

    // A default material whose diffuse colour is switched among three.
    eCShaderDefault *          pShader = NewDefault();
    eCColorSrcConstantSwitch * pSwitch =
        static_cast<eCColorSrcConstantSwitch *>(eCColorSrcConstantSwitch::CreateObject());
    bTValArray<bCFloatAlphaColor> arrColors;
    arrColors.Add(bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f));
    arrColors.Add(bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f));
    // All three colours differ, and this one alone has an alpha other than 1, so the fourth
    // component is checked too.
    arrColors.Add(bCFloatAlphaColor(0.0f, 0.0f, 1.0f, 0.5f));
    pSwitch->SetColors(arrColors);
    ASSERT_TRUE(pShader->AddEllement(pSwitch));
    pSwitch->ReleaseReference();
    // The shader counts switch elements separately. It must know this one as such, since the draw
    // passes its number on to those elements.
    ASSERT_EQ(pShader->GetSwitchEllementCount(), 1);
    pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pSwitch);
    pShader->UpdateShaderConstants();
    eCMaterialResource2 Material;
    Material.SetShader(pShader);
    // The resource holds the shader from here on, and pShader remains valid as long as Material
    // keeps it.
    pShader->ReleaseReference();
    eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
    SubMesh.SetMaterial(&Material);

    // The diffuse input's code names the switched colour's register.
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    TSI32                                   iCounter = 0;
    ASSERT_TRUE(pShader->GetDeclarations(arrDeclarations, iCounter, true));
    // The comparison sits inside an if, so a missing definition would pass unnoticed. The flag
    // makes sure it was reached. Index 0 in the code is the first register of the material's pool,
    // which is register 6.
    bool bDiffuse = false;
    for (TSI32 i = 0; i < arrDeclarations.GetCount(); ++i)
        if (arrDeclarations[i].m_strName == "XFX_PS_DIFFUSE")
        {
            bDiffuse = true;
            EXPECT_EQ(arrDeclarations[i].m_strValue, "(g_ShaderData[0])");
        }
    EXPECT_TRUE(bDiffuse);

    // The first draw compiles the variants, and compiling updates the
    // material's constants: the register holds the first colour then.
    d3d9::ClearCalls();
    ASSERT_TRUE(SubMesh.Render(&Mesh, 0, 2, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0));
    eCShaderConstantPool const & Pixel = pShader->GetPixelShaderConstantPool();
    // The draw asked for number 2, the blue colour, but x is 1, which is the red of the first
    // colour.
    EXPECT_EQ(Pixel.GetRegister(6)->GetX(), 1.0f);

    // The mesh hands its material switch with each draw; the pass sets it
    // on the switch elements before the material's changed registers are
    // uploaded, so the register has gone to the device by the draw's end.
    for (TSI32 iSwitch : {2, 1, 4, -1})
    {
        SCOPED_TRACE(iSwitch);
        d3d9::ClearCalls();
        ASSERT_TRUE(
            SubMesh.Render(&Mesh, 0, iSwitch, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0));
        EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);
        EXPECT_FALSE(pShader->IsFailed());
        // Wraps the number into 0 to 2. In C++ -1 % 3 is -1, so 3 is added and the remainder taken
        // once more, which gives 2; for 4 the steps are 1, 4 and 1.
        bCFloatAlphaColor const & Expected = arrColors[(iSwitch % 3 + 3) % 3];
        bCVector4 const *         pValue   = Pixel.GetRegister(6);
        EXPECT_EQ(
            (std::vector<TSF32>{pValue->GetX(), pValue->GetY(), pValue->GetZ(), pValue->GetW()}),
            (std::vector<TSF32>{Expected.GetRed(), Expected.GetGreen(), Expected.GetBlue(), Expected.GetAlpha()}));
        // A start above the end means that the changed range is empty, so no register is still
        // waiting to be sent.
        EXPECT_GT(Pixel.GetChangedFrom(), Pixel.GetChangedTo()) << "uploaded";
    }
    // The sub-mesh lets go of the material, which is destroyed before the mesh because it was
    // declared later.
    SubMesh.SetMaterial(nullptr);
}
