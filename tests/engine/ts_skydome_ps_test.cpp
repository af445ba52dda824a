// The sky dome: its properties and values for a new component, its own
// stream part, the reactions to size and image changes, the dome grid and
// its one strip draw at the far plane with the camera put back, the star
// field, the sun and moon quads, the cloud colour reaching the material in
// the frame it is drawn, the render context's late operations, and the
// dome's colours and clouds on a rasterised screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscale.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscroller.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_resourcetesting.h"
#include "ts_scenetesting.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The reference that CreateObject returns belongs to the test, which gives it back with
    // ReleaseReference when it is done.
    eCSkydome_PS * NewSky()
    {
        return static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
    }

    // Opens the billboard builders and lets a test hand the sky images
    // without the resource system.
    class eCSkydomeProbe : public eCSkydome_PS
    {
    public:
        using eCSkydome_PS::CreateMoon;
        using eCSkydome_PS::CreateStars;
        using eCSkydome_PS::CreateSunOcclusion;
        using eCSkydome_PS::RenderFrom;
        // The tests hand in images that are locals of their own, and they set the three pointers
        // back to null before the sky is destroyed or released. Without that the sky would end
        // while still pointing at images whose scope is closing.
        void SetImages(eCImageResource2 * a_pStar, eCImageResource2 * a_pSun, eCImageResource2 * a_pMoon)
        {
            m_pStarImage = a_pStar;
            m_pSunImage  = a_pSun;
            m_pMoonImage = a_pMoon;
        }
    };

    // The probe is made with new instead of through CreateObject, so Create is called by hand
    // before the sky is used. The caller ends it with ReleaseReference, as with NewSky.
    eCSkydomeProbe * NewProbe()
    {
        eCSkydomeProbe * pSky = new eCSkydomeProbe;
        pSky->Create();
        return pSky;
    }

    // Compares the sixteen elements exactly, with no tolerance. A camera matrix put back from a
    // saved copy passes, while one recomputed with the slightest rounding difference fails.
    bool SkyMatrixEqual(bCMatrix const & a_A, bCMatrix const & a_B)
    {
        for (TSI32 i = 0; i < 16; ++i)
            if (a_A.GetElement(i) != a_B.GetElement(i))
                return false;
        return true;
    }

    // The device compiles with the shader compiler and the sample
    // project's effect files are mounted, so that the dome material draws.
    class SkydomeDrawTest : public GfxObjectTest
    {
    protected:
        // The order matters: the base set-up provides m_pDevice, the effect files are mounted
        // before the material admin is created, and the camera comes last. A failed ASSERT leaves
        // only this function, and gtest still runs TearDown, which therefore has to cope with
        // members that are still null.
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            m_pDevice->m_fnMakeShader = [this]() -> eCAPIHLSLShader *
            {
                eCAPIHLSLShader * pShader = nullptr;
                // The qualified name calls eCTestDX9Device's own version without virtual dispatch,
                // whatever class the device really has.
                m_pDevice->eCTestDX9Device::CreateHLSLShader(&pShader);
                return pShader;
            };
            ASSERT_TRUE(m_System.Startup());
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            bCString const strEffects(KALDER_SAMPLE_DATA "/common/effects");
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), strEffects, RK_MOUNT_NO_WATCH));
            m_System.EnableCache(true);
            // Mounted a second time once the cache is on, so that the mount the tests read through
            // is one made with caching enabled.
            m_System.RemountDirectory(bCString("#K4:/data"), strEffects, RK_MOUNT_NO_WATCH);
            eCTestApplication::SetInitialised(TSTrue);
            ASSERT_EQ(g_TestGfxAdmin().GetAccessToAssistant().Create(), bEResult_Ok);
            m_pAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(m_pAdmin->Create(), bEResult_Ok);
            m_pAdmin->SetQuality(2);
            m_pAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_2_0);

            m_pCamera = new eCGfxCamera;
            ASSERT_EQ(m_pCamera->Create(), bEResult_Ok);
            // The view is deliberately not the identity: the dome has to change the matrices for
            // its draw, and a view left changed would show up in the comparison with m_matView.
            m_matView.SetIdentity();
            m_matView.AccessTranslation() = bCVector(100.0f, -20.0f, 3000.0f);
            m_matProjection.SetIdentity();
            // A perspective projection for row vectors: w becomes z, and depth is 1.0001 - 10 / z.
            // Depth 0 thus lies at about z = 10 and depth 1 at about z = 100000. The x and y
            // scales stay 1, which gives a field of view of 90 degrees, 45 to each side of the
            // axis.
            m_matProjection.AccessElement(2, 2) = 1.0001f;
            m_matProjection.AccessElement(2, 3) = 1.0f;
            m_matProjection.AccessElement(3, 2) = -10.0f;
            m_matProjection.AccessElement(3, 3) = 0.0f;
            m_pCamera->SetViewMatrix(m_matView);
            m_pCamera->SetProjectionMatrix(m_matProjection);
            m_pCamera->Execute();
        }
        // Undoes the set-up from the last object to the first: camera, material admin, assistant,
        // then the device and the graphics admin. Objects that may still use the device go while
        // it is there.
        void TearDown() override
        {
            // The camera is null if the set-up stopped before creating it. Deleting a null
            // m_pAdmin below needs no such test.
            if (m_pCamera)
                m_pCamera->ReleaseReference();
            m_pCamera = nullptr;
            delete m_pAdmin;
            m_pAdmin = nullptr;
            g_TestGfxAdmin().GetAccessToAssistant().Destroy();
            eCTestContextAdmin::SetDevice(nullptr);
            g_ReleaseTestGfxAdmin();
            // Both are static calls, and what they reset outlasts this test's objects. The next
            // test brings a new device and must not start from shaders or constants remembered for
            // this one.
            eCShaderBase::ResetActives();
            eCShaderVersionBase::ResetConstantCache();
            // The file system is a singleton shared with other tests, so the mount is taken off
            // first and the directory under it removed after.
            m_System.UnmountDirectory(bCString("#K4:/data"));
            m_System.RemoveDirectoryA(bCString("#K4:/data"));
            // The set-up's application state is this test's alone.
            eCTestApplication::SetInitialised(TSFalse);
            GfxObjectTest::TearDown();
        }

        struct SDraw
        {
            TSU32 m_u32Type;
            TSU32 m_u32Primitives;
        };
        // Indexed draws: primitive type and count.
        std::vector<SDraw> Draws() const
        {
            // The log is only read here, not emptied, so the result holds every indexed draw since
            // the last ClearCalls. Slot 0 of a logged entry is the primitive type and slot 3 the
            // primitive count, which is the sixth parameter in the Direct3D 9 call itself.
            std::vector<SDraw> arrDraws;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
                if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                    arrDraws.push_back({static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[0]),
                                        static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[3])});
            return arrDraws;
        }

        // A reference to the one global instance, not a file system of the fixture's own. Whatever
        // SetUp mounts stays there until TearDown removes it.
        CFXVirtualFileSystem &  m_System  = CFXVirtualFileSystem::GetInstance();
        eCShaderMaterialAdmin * m_pAdmin  = nullptr;
        eCGfxCamera *           m_pCamera = nullptr;
        bCMatrix                m_matView;
        bCMatrix                m_matProjection;
    };

    // A device whose programs are the stand-in's own, so that the dome's
    // shaders really run and colour the pixels they reach.
    class eCSkyProgramDevice : public eCRecordingDX9Device
    {
    public:
        using eCRecordingDX9Device::eCRecordingDX9Device;
        // Each override names eCDX9Device explicitly and so steps over what eCRecordingDX9Device
        // does with the same call. Creating, setting and destroying have to be forwarded together,
        // because a program number handed out by eCDX9Device means something only to that class.
        bEResult CreateVertexProgram(void * a_pDeclaration, void * a_pCode, TSU32 * a_pu32Program,
                                     bool a_bFlag) override
        {
            return eCDX9Device::CreateVertexProgram(a_pDeclaration, a_pCode, a_pu32Program, a_bFlag);
        }
        bEResult DestroyVertexProgram(TSU32 a_u32Program) override
        {
            return eCDX9Device::DestroyVertexProgram(a_u32Program);
        }
        // The registers must go the same way as the programs. A program that runs without its
        // constants would see neither the camera's matrices nor the weather's colours.
        bEResult SetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count) override
        {
            return eCDX9Device::SetVertexProgramRegisterF(a_u32Start, a_pfValues, a_u32Count);
        }
        bEResult SetVertexProgram(TSU32 a_u32Program, bool a_bIsFormat, bool a_bSetFormat) override
        {
            return eCDX9Device::SetVertexProgram(a_u32Program, a_bIsFormat, a_bSetFormat);
        }
        bEResult CreatePixelProgram(void * a_pCode, TSU32 * a_pu32Program) override
        {
            return eCDX9Device::CreatePixelProgram(a_pCode, a_pu32Program);
        }
        bEResult DestroyPixelProgram(TSU32 a_u32Program) override
        {
            return eCDX9Device::DestroyPixelProgram(a_u32Program);
        }
        bEResult SetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count) override
        {
            return eCDX9Device::SetPixelProgramRegisterF(a_u32Start, a_pfValues, a_u32Count);
        }
        bEResult SetPixelProgram(TSU32 a_u32Program) override { return eCDX9Device::SetPixelProgram(a_u32Program); }
    };

    // With the render mixer, through which the materials' registers and
    // the camera reach the device.
    class SkydomePictureTest : public SkydomeDrawTest
    {
    protected:
        void SetUp() override
        {
            SkydomeDrawTest::SetUp();
            ASSERT_EQ(g_TestGfxAdmin().GetAccessToMixer().Create(), bEResult_Ok);
            // The base set-up executed the camera before the mixer existed. It is executed again
            // so that its matrices reach the device through the mixer.
            m_pCamera->Execute();
        }
        void TearDown() override
        {
            // The mixer belongs to the graphics admin, which the base tear-down releases, so it
            // has to be destroyed before that call.
            g_TestGfxAdmin().GetAccessToMixer().Destroy();
            SkydomeDrawTest::TearDown();
        }
        // Replaces the device for this fixture alone; the tests built directly on SkydomeDrawTest
        // keep the base fixture's choice.
        eCRecordingDX9Device * MakeDevice() override { return eCRecordingDX9Device::Make<eCSkyProgramDevice>(); }
    };

    // The pictures are drawn by the rasteriser, whatever the run asked for.
    struct SRasterising
    {
        // The member initialiser runs before the constructor's body, so this holds the setting
        // from before rasterising was switched on. The destructor puts it back even when an ASSERT
        // leaves the test early.
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    };

    // Red, green and blue each within 2 of the colour's (alpha aside), as
    // the rasteriser's rounding leaves them.
    bool Near(TSU32 a_u32Colour, TSU32 a_u32Expected)
    {
        // The channels are compared one by one, so an error in one cannot be hidden by another.
        // Against 0x3366CC the colour 0x3565CE passes (off by 2, 1 and 2), while 0x3666CC fails
        // because its red is off by 3.
        for (TSU32 uShift : {0u, 8u, 16u})
        {
            // Signed values are needed for the lower bound: for an expected 0 it is -2, where an
            // unsigned subtraction would wrap to a huge number and reject black.
            TSI32 const iHave = static_cast<TSI32>((a_u32Colour >> uShift) & 0xFFu);
            TSI32 const iWant = static_cast<TSI32>((a_u32Expected >> uShift) & 0xFFu);
            if (iHave < iWant - 2 || iHave > iWant + 2)
                return false;
        }
        return true;
    }
} // namespace

TEST(Skydome, DeclaresItsFifteenPropertiesAndStartsWithTheTableDefaultsAndItsMaterials)
{
    struct SProperty
    {
        char const * m_pcName;
        char const * m_pcCategory;
    };
    // The order is part of what is tested, as entry i is compared with the type's property i. A
    // property inserted in the middle shifts the ones behind it and fails here.
    SProperty const arrProperties[] = {
        {"StarTexture", "Stars"},     {"StarCount", "Stars"},       {"SunColor", "Sun"},
        {"SunTexture", "Sun"},        {"SunSize", "Sun"},           {"MoonColor", "Moon"},
        {"MoonTexture", "Moon"},      {"MoonSize", "Moon"},         {"CloudTexture1", "Clouds"},
        {"CloudTexture2", "Clouds"},  {"CloudThickness", "Clouds"}, {"CloudColor", "Clouds"},
        {"CloudDirection", "Clouds"}, {"CloudSize1", "Clouds"},     {"CloudSize2", "Clouds"},
    };
    bCPropertyObjectTypeBase const & Type = eCSkydome_PS::GetThisType();
    // An ASSERT and not an EXPECT, because the loop below would otherwise ask for properties that
    // do not exist.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 15);
    for (TSI32 i = 0; i < 15; ++i)
    {
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyName(), arrProperties[i].m_pcName);
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyCategory(), arrProperties[i].m_pcCategory);
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyDescription(), "");
    }
    EXPECT_EQ(Type.GetPropertyType(1).GetValueTypeName(), "int");

    eCSkydome_PS * pSky = NewSky();
    EXPECT_EQ(pSky->GetPropertySetType(), eEPropertySetType_Skydome);
    EXPECT_EQ(pSky->GetVersion(), 1);
    EXPECT_TRUE(pSky->IsVisual());
    EXPECT_TRUE(pSky->IsEditorRelevant());
    // Values of a sky on which nothing has been set. Other tests build on them, for example the
    // moon quad of 0.5 and the sun occlusion quad of 0.4 that comes from a sun size of 0.8.
    EXPECT_EQ(pSky->GetStarCount(), 100);
    EXPECT_EQ(pSky->GetSunSize(), 0.8f);
    EXPECT_EQ(pSky->GetMoonSize(), 0.5f);
    EXPECT_EQ(pSky->GetCloudThickness(), 0.5f);
    EXPECT_EQ(pSky->GetCloudColor().GetRed(), 0.5f);
    EXPECT_EQ(pSky->GetCloudColor().GetBlue(), 0.5f);
    EXPECT_EQ(pSky->GetSunColor().GetGreen(), 1.0f);
    EXPECT_EQ(pSky->GetMoonColor().GetRed(), 1.0f);
    EXPECT_EQ(pSky->GetCloudDirection(), bCVector2(0.2f, 0.0f));
    EXPECT_EQ(pSky->GetCloudSize1(), 0.3f);
    EXPECT_EQ(pSky->GetCloudSize2(), 3.0f);
    EXPECT_TRUE(pSky->GetStarTexture().IsEmpty());
    EXPECT_TRUE(SkyMatrixEqual(pSky->GetStarsMatrix(), bCMatrix::GetIdentity()));
    EXPECT_TRUE(SkyMatrixEqual(pSky->GetSunMatrix(), bCMatrix::GetIdentity()));
    EXPECT_TRUE(SkyMatrixEqual(pSky->GetMoonMatrix(), bCMatrix::GetIdentity()));
    EXPECT_EQ(pSky->GetStarsColor().GetRed(), 1.0f);
    EXPECT_EQ(pSky->GetSunSizeFactor(), 1.0f);

    // The three materials and what the sets were given.
    ASSERT_NE(pSky->GetSkyDomeShader(), nullptr);
    ASSERT_NE(pSky->GetBillboardShader(), nullptr);
    ASSERT_NE(pSky->GetSunShader(), nullptr);
    // The blend mode belongs to the material. That is why the sun, which brightens what is behind
    // it, has a material apart from the one the stars and the moon share.
    EXPECT_EQ(pSky->GetSkyDomeShader()->GetBlendMode(), eEShaderMaterialBlendMode_AlphaModulate);
    EXPECT_EQ(pSky->GetSunShader()->GetBlendMode(), eEShaderMaterialBlendMode_Brighten);
    for (eCShaderDefault * pShader : {pSky->GetBillboardShader(), pSky->GetSunShader()})
    {
        EXPECT_EQ(pShader->GetTransformationType(), eEShaderMaterialTransformation_Billboard);
        EXPECT_TRUE(pShader->GetDisableLighting());
        EXPECT_TRUE(pShader->GetDisableFog());
        EXPECT_EQ(pShader->GetMaxShaderVersion(), eEShaderMaterialVersion_3_0);
    }
    // Four sets share three materials: the occlusion set borrows the dome's, the stars and the
    // moon use the billboard one, and the sun has its own.
    EXPECT_EQ(pSky->GetSunOcclusion().GetShader(), pSky->GetSkyDomeShader());
    EXPECT_EQ(pSky->GetStars().GetShader(), pSky->GetBillboardShader());
    EXPECT_EQ(pSky->GetMoon().GetShader(), pSky->GetBillboardShader());
    EXPECT_EQ(pSky->GetSun().GetShader(), pSky->GetSunShader());
    // The sun is drawn whatever depth is already stored and leaves the depth buffer as it was. The
    // occlusion set below does the opposite: it is tested against the scene's depth and writes its
    // own.
    EXPECT_EQ(pSky->GetSun().GetDepthTest(), eCGfxShared::eECmpFunc_Always);
    EXPECT_EQ(pSky->GetSun().GetDepthWrite(), eCGfxShared::eEWrite_Off);
    // The sun's quad exists as soon as the sky is created, even without an image. The stars and
    // the moon wait for theirs.
    EXPECT_EQ(pSky->GetSun().GetBillboardCount(), 1);
    EXPECT_EQ(pSky->GetSunOcclusion().GetDepthTest(), eCGfxShared::eECmpFunc_LessEqual);
    EXPECT_EQ(pSky->GetSunOcclusion().GetDepthWrite(), eCGfxShared::eEWrite_On);
    EXPECT_EQ(pSky->GetCloudScroller()->GetRate(), 0.1f);

    // The boundary is the same huge box wherever the entity stands.
    bCBox Box;
    pSky->GetBoundary(Box, TSTrue);
    EXPECT_EQ(Box.GetMin(), bCVector(-1e10f));
    EXPECT_EQ(Box.GetMax(), bCVector(1e10f));

    // The cube map's refresh refuses a missing image; no absorption image
    // without a cloud image.
    EXPECT_FALSE(pSky->UpdateSkydomeEnvCubemap(nullptr));
    EXPECT_EQ(pSky->CreateAbsorbationImage(nullptr), nullptr);
    pSky->ReleaseReference();
}

TEST(Skydome, TheOwnPartIsTwoBytesAndAStoredSkyReadsBack)
{
    // The three values differ from the defaults, so finding them in the second sky proves that
    // they came through the stream.
    eCSkydome_PS * pSky = NewSky();
    pSky->SetStarCount(42);
    pSky->SetCloudDirection(bCVector2(-1.0f, 0.5f));
    pSky->SetMoonTexture(bCString("Moon_Full.tga"));
    bCMemoryStream Object;
    ASSERT_EQ(pSky->Write(Object), bEDoNotOverwriteMethod_True);
    TSI64 const i64Size = Object.GetSize();
    // Writing leaves the position at the end of the stream, so it goes back to the start before
    // reading.
    Object.SetPosition(0, bEStreamSeekMode_Begin);
    eCSkydome_PS * pRead = NewSky();
    ASSERT_EQ(pRead->Read(Object), bEDoNotOverwriteMethod_True);
    EXPECT_FALSE(Object.IsFailed());
    // A position short of the size, or beyond it, would mean that Read and Write disagree about
    // the layout. Whatever follows a sky in a larger stream would then be read from the wrong
    // place.
    EXPECT_EQ(Object.GetPosition(), i64Size) << "everything written was read, nothing more";
    EXPECT_EQ(pRead->GetStarCount(), 42);
    EXPECT_EQ(pRead->GetCloudDirection(), bCVector2(-1.0f, 0.5f));
    EXPECT_EQ(pRead->GetMoonTexture(), "Moon_Full.tga");

    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // Of the five texture properties only the moon's has been set, and the empty names must not be
    // listed as resources. That leaves exactly one dependency.
    pRead->GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 1);
    EXPECT_EQ(arrResources[0], "Moon_Full.tga");

    // Its own part begins with the 16-bit version 1.
    bCMemoryStream Own;
    // OnWrite is called directly here, without the property data that Write puts into the stream,
    // so the version is the first thing to read.
    EXPECT_TRUE(pSky->OnWrite(Own));
    Own.SetPosition(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    Own.Read(u16Version);
    EXPECT_EQ(u16Version, 1);
    pRead->ReleaseReference();
    pSky->ReleaseReference();
}

TEST(Skydome, SizeChangesEmptyTheirSetsAndTheStarFieldFollowsStarCount)
{
    // This sky lives on the stack, so it ends with Destroy at the bottom of the test and not with
    // ReleaseReference.
    eCSkydomeProbe Sky;
    Sky.Create();
    eCImageResource2 Star;
    eCImageResource2 Moon;
    Sky.SetImages(&Star, nullptr, &Moon);
    // The stars are placed by the random generator. A fixed seed gives the same field on every
    // run, so a failure can be repeated.
    bCMersenneTwister::SetSeed(7);

    struct SCase
    {
        TSI32 m_iCount;
        bool  m_bMade;
        TSI32 m_iStars;
    };
    // The cases run on one sky and their order matters. Zero and a negative count are refused
    // while the set is still empty, 100 fills it, and 3 shows that a changed count replaces the
    // old field instead of adding to it or keeping it.
    for (SCase const & Case : {SCase{0, false, 0}, SCase{-5, false, 0}, SCase{100, true, 100}, SCase{3, true, 3}})
    {
        Sky.SetStarCount(Case.m_iCount);
        EXPECT_EQ(Sky.CreateStars(), Case.m_bMade) << Case.m_iCount;
        if (!Case.m_bMade)
            continue;
        ASSERT_EQ(Sky.GetStars().GetBillboardCount(), Case.m_iStars);
        for (eCSkyObject::eSSkyObjectBillboard const & Billboard : Sky.GetStars().GetBillboards())
        {
            // Stars are directions on the unit sphere, not places in the world. The tolerance
            // covers the rounding of the normalisation.
            EXPECT_NEAR(Billboard.m_vecCentre.GetMagnitude(), 1.0f, 1e-5f);
            // The first axis carries the size in x and the second the same size in y, which makes
            // the quad square.
            TSF32 const fSize = Billboard.m_vecAxisA[0];
            EXPECT_GE(fSize, 0.01f);
            EXPECT_LE(fSize, 0.03f);
            EXPECT_EQ(Billboard.m_vecAxisB[1], fSize);
            // The low byte is taken as the grey, and multiplying it by 0x01010101 copies it into
            // all four bytes, alpha included: 0x80 gives 0x80808080. The check thus demands equal
            // channels, with a brightness of at least half.
            TSU32 const u32Grey = Billboard.m_u32Colour & 0xFF;
            EXPECT_GE(u32Grey, 128u);
            EXPECT_EQ(Billboard.m_u32Colour, u32Grey * 0x01010101u);
            EXPECT_EQ(Billboard.m_vecTexRect, bCVector4(0.0f, 0.0f, 1.0f, 1.0f));
        }
    }
    // The same count keeps the field.
    bCVector const vecFirst = Sky.GetStars().GetBillboards()[0].m_vecCentre;
    // A rebuilt field would draw new random numbers and move the first star. An unchanged centre
    // shows that the call returned early with the field it had.
    EXPECT_TRUE(Sky.CreateStars());
    EXPECT_EQ(Sky.GetStars().GetBillboards()[0].m_vecCentre, vecFirst);

    // More stars than a set holds: the set's limit, reported.
    {
        FaultCapture Faults;
        // Too large a count is no failure: CreateStars still returns true, with the set filled to
        // ms_iMaxStars. The report names the count that was asked for, not the one that was used.
        Sky.SetStarCount(20000);
        EXPECT_TRUE(Sky.CreateStars());
        EXPECT_EQ(Sky.GetStars().GetBillboardCount(), eCSkydome_PS::ms_iMaxStars);
        EXPECT_TRUE(Faults.Reported("StarCount 20000"));
    }

    // The moon quad, rebuilt with a new size after MoonSize changes.
    EXPECT_TRUE(Sky.CreateMoon());
    ASSERT_EQ(Sky.GetMoon().GetBillboardCount(), 1);
    EXPECT_EQ(Sky.GetMoon().GetBillboards()[0].m_vecAxisA[0], 0.5f);
    EXPECT_EQ(Sky.GetMoon().GetBillboards()[0].m_vecCentre, bCVector(0.0f, 0.0f, -1.0f));
    Sky.SetMoonSize(0.75f);
    // The setter empties the set at once but does not build a new quad. The empty set is what
    // makes the next CreateMoon build one with the new size.
    EXPECT_EQ(Sky.GetMoon().GetBillboardCount(), 0);
    EXPECT_TRUE(Sky.CreateMoon());
    EXPECT_EQ(Sky.GetMoon().GetBillboards()[0].m_vecAxisB[1], 0.75f);

    // SunSize empties the sun and its occlusion set.
    EXPECT_TRUE(Sky.CreateSunOcclusion());
    // The occlusion quad takes half the sun's size: 0.8 gives 0.4.
    EXPECT_EQ(Sky.GetSunOcclusion().GetBillboards()[0].m_vecAxisA[0], 0.4f);
    EXPECT_EQ(Sky.GetSun().GetBillboardCount(), 1);
    // Both sets depend on SunSize, so one setter has to empty both. If one were missed, the
    // visible sun and the quad that measures it would differ in size.
    Sky.SetSunSize(1.6f);
    EXPECT_EQ(Sky.GetSun().GetBillboardCount(), 0);
    EXPECT_EQ(Sky.GetSunOcclusion().GetBillboardCount(), 0);

    // Without images there is no moon and there are no stars.
    Sky.SetImages(nullptr, nullptr, nullptr);
    // StarCount is still 20000 and the set is still full, so the missing image alone makes
    // CreateStars refuse.
    EXPECT_FALSE(Sky.CreateStars());
    EXPECT_FALSE(Sky.CreateMoon());
    Sky.Destroy();
}

TEST(Skydome, TheRenderContextAsksForOneLateSolidAndOneLateAlphaOperation)
{
    eCSkydome_PS *    pSky     = NewSky();
    eCRenderContext * pContext = pSky->CreateRenderContext();
    eCFrustumDatabase Database;
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->GetPassMask(), 70);
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid | eERenderRequest_Alpha);
    ASSERT_EQ(Database.GetLastRenderedSolidObjects().GetCount(), 1);
    ASSERT_EQ(Database.GetLastRenderedAlphaObjects().GetCount(), 1);
    // Both operations come from the same context. The number is what tells the solid one, 0, from
    // the alpha one, 1.
    EXPECT_EQ(Database.GetLastRenderedSolidObjects()[0].GetRenderContextDesc(), 0u);
    EXPECT_EQ(Database.GetLastRenderedAlphaObjects()[0].GetRenderContextDesc(), 1u);
    EXPECT_EQ(Database.GetLastRenderedSolidObjects()[0].GetRenderContext(), pContext);
    // Only what the mask asks for.
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Alpha);
    // The database is not cleared between the two requests, so its lists grow. The solid list
    // staying at 1 while the alpha list reaches 2 shows that the second request added an alpha
    // operation only.
    EXPECT_EQ(Database.GetLastRenderedSolidObjects().GetCount(), 1);
    EXPECT_EQ(Database.GetLastRenderedAlphaObjects().GetCount(), 2);
    // The context belongs to whoever asked for it. It is deleted first, while the sky it was made
    // from still exists.
    delete pContext;
    pSky->ReleaseReference();
}

TEST_F(SkydomeDrawTest, WithoutImagesOnlyTheDomeIsDrawnAsOneStripAtTheFarPlaneAndTheCameraIsPutBack)
{
    eCSkydomeProbe * pSky = NewProbe();
    // Drops whatever the set-up logged, so that Draws returns the draws of this frame alone.
    d3d9::ClearCalls();
    pSky->RenderFrom(*m_pCamera);

    std::vector<SDraw> const arrDraws = Draws();
    // The sun's set already holds a quad at this point. It is the missing image that keeps it from
    // being drawn.
    ASSERT_EQ(arrDraws.size(), 1u);
    EXPECT_EQ(arrDraws[0].m_u32Type, 5u) << "a triangle strip";
    // The 25 rows of points enclose 24 bands with 2 x 32 indices each, 1536 in all. A strip of n
    // indices makes n - 2 triangles, hence 1534.
    EXPECT_EQ(arrDraws[0].m_u32Primitives, 1534u);
    EXPECT_TRUE(SkyMatrixEqual(m_pCamera->GetViewMatrix(), m_matView));
    EXPECT_TRUE(SkyMatrixEqual(m_pCamera->GetProjectionMatrix(), m_matProjection));

    // The grid: 32 × 25 points on z = 1, rows from x = +1 to x = -1; the
    // strip walks the rows alternately.
    eCGfxVisual * pVisual = pSky->GetDomeVisual();
    // The grid is built by the first visible frame, so the visual can be asked for only after
    // RenderFrom.
    ASSERT_NE(pVisual, nullptr);
    eCGfxVertexData * pVertices = nullptr;
    eCGfxIndexData *  pIndices  = nullptr;
    pVisual->GetAttachedVertexData(0, pVertices);
    pVisual->GetAttachedIndexData(pIndices);
    ASSERT_NE(pVertices, nullptr);
    ASSERT_NE(pIndices, nullptr);
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(pVertices->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    // Three floats a point with nothing between them. The point in row r and column c starts at (r
    // * 32 + c) * 3, which the index expressions below use.
    std::vector<TSF32> arrPoints(32 * 25 * 3);
    std::memcpy(arrPoints.data(), pBytes, arrPoints.size() * sizeof(TSF32));
    pVertices->UnlockBuffer();
    EXPECT_EQ(arrPoints[0], 1.0f);
    EXPECT_EQ(arrPoints[1], -1.0f);
    EXPECT_EQ(arrPoints[2], 1.0f);
    // The last point of row 0: x has run from 1 to -1 along the row. The next line takes the y of
    // the very last point, which has gone from -1 in row 0 to 1 in row 24.
    EXPECT_EQ(arrPoints[31 * 3], -1.0f);
    EXPECT_EQ(arrPoints[(24 * 32 + 31) * 3 + 1], 1.0f);
    ASSERT_EQ(pIndices->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    std::vector<TSU16> arrIndex(1536);
    std::memcpy(arrIndex.data(), pBytes, arrIndex.size() * sizeof(TSU16));
    pIndices->UnlockBuffer();
    std::vector<TSU16> const arrStart(arrIndex.begin(), arrIndex.begin() + 4);
    // Band 0 runs from column 31 back to column 0 and pairs a point of row 0 with the one below it
    // in row 1: 31 with 63, then 30 with 62.
    EXPECT_EQ(arrStart, (std::vector<TSU16>{31, 63, 30, 62}));
    // Row 1 runs the other way, from its upper row down.
    std::vector<TSU16> const arrRow1(arrIndex.begin() + 64, arrIndex.begin() + 68);
    // By its pattern band 0 ends with 0 and 32, and band 1 goes on with 64 and 32. The triangle 0,
    // 32, 64 lies on one edge of the grid and 32, 64, 32 repeats a point, so neither covers any
    // area. This is how one strip turns around without a break.
    EXPECT_EQ(arrRow1, (std::vector<TSU16>{64, 32, 65, 33}));
    // Band 23 is odd and runs like band 1, from column 0 to column 31 with the point of the later
    // row first. It therefore ends with 799 and 767, the last points of rows 24 and 23.
    EXPECT_EQ(arrIndex[1534], 24 * 32 + 31);
    EXPECT_EQ(arrIndex[1535], 23 * 32 + 31);

    // A second frame keeps the grid.
    pSky->RenderFrom(*m_pCamera);
    // The same address means that the visual was reused. Building it anew each frame would cost a
    // vertex and an index buffer every time.
    EXPECT_EQ(pSky->GetDomeVisual(), pVisual);
    pSky->ReleaseReference();
}

TEST_F(SkydomeDrawTest, TheDrawRecordHoldsTheDomesPrimitivesSinceTheLastRequestForOperations)
{
    eCSkydomeProbe *  pSky     = NewProbe();
    eCRenderContext * pContext = pSky->CreateRenderContext();
    ASSERT_NE(pContext, nullptr);
    eCFrustumDatabase Database;
    EXPECT_EQ(pSky->GetDomePrimitivesDrawn(), 0u);
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid | eERenderRequest_Alpha);
    pSky->RenderFrom(*m_pCamera);
    EXPECT_EQ(pSky->GetDomePrimitivesDrawn(), 1534u);
    // Drawn twice before the next frame's request (a cube-map face, say).
    pSky->RenderFrom(*m_pCamera);
    // The record adds up over the draws: RenderFrom does not reset it, only a request that
    // includes the solid operation does.
    EXPECT_EQ(pSky->GetDomePrimitivesDrawn(), 2u * 1534u);
    // An alpha-only request is no new frame of the dome.
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Alpha);
    EXPECT_EQ(pSky->GetDomePrimitivesDrawn(), 2u * 1534u);
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid);
    EXPECT_EQ(pSky->GetDomePrimitivesDrawn(), 0u);
    // A hidden sky asks for nothing and draws nothing.
    pSky->EnableRendering(TSFalse);
    // The record was set to zero by the request just above, so a 0 after this call means that the
    // hidden sky added nothing.
    pSky->RenderFrom(*m_pCamera);
    EXPECT_EQ(pSky->GetDomePrimitivesDrawn(), 0u);
    delete pContext;
    pSky->ReleaseReference();
}

TEST_F(SkydomeDrawTest, TheCloudColourReachesTheMaterialInTheFrameItIsDrawn)
{
    eCSkydomeProbe * pSky = NewProbe();
    // Colour and thickness are separate properties but reach the material as one value, with the
    // thickness in alpha.
    pSky->SetCloudColor(bCFloatColor(0.25f, 0.5f, 0.75f));
    pSky->SetCloudThickness(0.9f);
    pSky->SetCloudSize1(2.0f);
    m_pDevice->m_arrCalls.clear();
    pSky->RenderFrom(*m_pCamera);
    bCFloatAlphaColor const & Cloud = pSky->GetSkyDomeShader()->GetCloudColor();
    EXPECT_EQ(Cloud.GetRed(), 0.25f);
    EXPECT_EQ(Cloud.GetGreen(), 0.5f);
    EXPECT_EQ(Cloud.GetBlue(), 0.75f);
    EXPECT_EQ(Cloud.GetAlpha(), 0.9f);
    // The texture coordinates are scaled by the reciprocal of the cloud size: a size of 2 gives
    // 0.5, so a larger size stretches the image over more of the sky.
    EXPECT_EQ(pSky->GetCloudScale1()->GetScale()[0], 0.5f);
    // Pixel register c6 holds it now, not a frame later.
    bCVector4 const * pRegister = pSky->GetSkyDomeShader()->GetPixelShaderConstantPool().GetRegister(6);
    // The register holds red in x, blue in z and the thickness in w. Reading it after a single
    // RenderFrom shows that the properties are handed over before the constants are filled; the
    // other order would leave the defaults here for one frame.
    ASSERT_NE(pRegister, nullptr);
    EXPECT_EQ(pRegister->GetX(), 0.25f);
    EXPECT_EQ(pRegister->GetZ(), 0.75f);
    EXPECT_EQ(pRegister->GetW(), 0.9f);
    pSky->ReleaseReference();
}

TEST_F(SkydomeDrawTest, AHiddenSkyDrawsNothing)
{
    eCSkydomeProbe * pSky = NewProbe();
    pSky->EnableRendering(TSFalse);
    d3d9::ClearCalls();
    pSky->RenderFrom(*m_pCamera);
    EXPECT_TRUE(Draws().empty());
    // The missing visual shows that a hidden sky returns before the grid is built, and does not
    // merely leave out the draw.
    EXPECT_EQ(pSky->GetDomeVisual(), nullptr);
    pSky->ReleaseReference();
}

TEST_F(SkydomeDrawTest, TheSunQuadIsItsSizeTimesTheFactorAndTheMoonIsBuiltOnTheNextFrame)
{
    eCSkydomeProbe * pSky = NewProbe();
    eCImageResource2 Sun;
    eCImageResource2 Moon;
    pSky->SetImages(nullptr, &Sun, &Moon);
    // A new size empties the sun's set, so the frame below has to rebuild the quad. With the
    // factor it measures 1.6 * 0.5 = 0.8.
    pSky->SetSunSize(1.6f);
    pSky->SetSunSizeFactor(0.5f);
    // Handing over an image builds nothing by itself; the moon's quad appears during the next
    // RenderFrom.
    EXPECT_EQ(pSky->GetMoon().GetBillboardCount(), 0);
    pSky->RenderFrom(*m_pCamera);
    ASSERT_EQ(pSky->GetSun().GetBillboardCount(), 1);
    // A reference into the set's own list, good only while the set is left alone. A size setter
    // would empty the list under it.
    eCSkyObject::eSSkyObjectBillboard const & Quad = pSky->GetSun().GetBillboards()[0];
    EXPECT_FLOAT_EQ(Quad.m_vecAxisA[0], 0.8f);
    EXPECT_FLOAT_EQ(Quad.m_vecAxisB[1], 0.8f);
    EXPECT_EQ(Quad.m_vecCentre, bCVector(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(pSky->GetSun().GetBillboardRenderCount(), 1u);
    ASSERT_EQ(pSky->GetMoon().GetBillboardCount(), 1);
    EXPECT_EQ(pSky->GetMoon().GetBillboards()[0].m_vecAxisA[0], 0.5f);
    // The camera is put back after the billboards too.
    EXPECT_TRUE(SkyMatrixEqual(m_pCamera->GetViewMatrix(), m_matView));
    // Sun and Moon are locals of this test, so the sky has to forget them before they go out of
    // scope.
    pSky->SetImages(nullptr, nullptr, nullptr);
    pSky->ReleaseReference();
}

// Drawn after the solid objects over a screen cleared black: the dome
// covers every pixel the scene left at the far depth with the colours the
// weather gave its material (here one colour for sky, haze and sun, so
// that every direction shows it), and a cloud layer without an image (the
// magenta error image) leaves them as they are. Nothing it draws stands in
// front of a nearer surface.
TEST_F(SkydomePictureTest, TheDomeFillsTheFarScreenInTheWeathersColours)
{
    SRasterising const Rasterising;
    eCSkydomeProbe *   pSky = NewProbe();
    ASSERT_NE(pSky->GetSkyDomeShader(), nullptr);
    bCFloatColor const Weather(0.2f, 0.4f, 0.8f);
    // These three are set on the material directly, in place of the weather. The clouds' values go
    // through the sky's own properties instead, since RenderFrom copies those into the material.
    pSky->GetSkyDomeShader()->SetSkyColor(Weather);
    pSky->GetSkyDomeShader()->SetHazeColor(Weather);
    pSky->GetSkyDomeShader()->SetSunColor(Weather);
    // A thickness well above 0 is needed here: at 0 a cloud layer without an image could not show,
    // and the test would prove nothing about it.
    pSky->SetCloudThickness(0.9f);
    // Black, with a nearer surface's depth over the left half.
    ASSERT_EQ(m_pD3D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
    D3DVIEWPORT9 Viewport = {};
    ASSERT_EQ(m_pD3D->GetViewport(&Viewport), D3D_OK);
    tagRECT const Left = {0, 0, static_cast<TSI32>(Viewport.Width / 2), static_cast<TSI32>(Viewport.Height)};
    // Writes depth alone, so the left half stays black but now holds 0.5. The dome at the far
    // plane must fail the depth test there.
    ASSERT_EQ(m_pD3D->Clear(1, &Left, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);

    pSky->RenderFrom(*m_pCamera);
    EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
    // The scene has to be ended before Present shows the picture. A new one is begun at once, so
    // that the device is left inside a scene as it was before.
    ASSERT_EQ(m_pD3D->EndScene(), D3D_OK);
    ASSERT_EQ(m_pD3D->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);

    TSU32                    u32Width = 0, u32Height = 0;
    std::vector<TSU32> const arrFront = d3d9::GetFrontBuffer(&u32Width, &u32Height);
    ASSERT_EQ(arrFront.size(), static_cast<size_t>(u32Width) * u32Height);
    ASSERT_GE(u32Width, 4u);
    // Each channel is the value times 255: 51, 102 and 204.
    TSU32 const u32Sky       = 0x3366CCu; // 0.2, 0.4, 0.8
    TSU32       u32SkyPixels = 0, u32Black = 0, u32Other = 0;
    for (TSU32 y = 0; y < u32Height; ++y)
        for (TSU32 x = 0; x < u32Width; ++x)
        {
            // The alpha byte is masked away, as only the visible colour is compared.
            TSU32 const u32Colour = arrFront[static_cast<size_t>(y) * u32Width + x] & 0xFFFFFFu;
            bool const  bFar      = x >= u32Width / 2;
            // The far half is compared with a tolerance for rounding, the near half with exactly
            // 0, because nothing at all may be drawn over the nearer surface.
            if (bFar ? Near(u32Colour, u32Sky) : u32Colour == 0)
                ++(bFar ? u32SkyPixels : u32Black);
            else
                ++u32Other;
        }
    EXPECT_EQ(u32Other, 0u) << "the far half is the sky's colour, the near half stays black";
    // With an odd width the extra column belongs to the far half: 5 columns split into 2 near and
    // 3 far, the same split as the rectangle cleared above.
    EXPECT_EQ(u32SkyPixels, (u32Width - u32Width / 2) * u32Height);
    EXPECT_EQ(u32Black, u32Width / 2 * u32Height) << "the nearer surface stays in front of the sky";
    pSky->ReleaseReference();
}

// The clouds over a black sky (sky, haze and sun all black): the first
// layer's image is one grey of density 0.5, the second layer has none and
// neither has an absorption image (each of those samples the magenta error
// image, as in the game). Looking up,
// every pixel shows the weather's cloud colour at half the thickness the
// weather gave: black at no thickness, and the missing layer and
// absorption change nothing. Looking level, the clouds show fully high up
// and not on the horizon nor below it.
TEST_F(SkydomePictureTest, TheCloudsCoverTheSkyByTheWeathersThickness)
{
    SRasterising const Rasterising;
    eCSkydomeProbe *   pSky = NewProbe();
    ASSERT_NE(pSky->GetSkyDomeShader(), nullptr);
    ASSERT_NE(pSky->GetCloudSampler1(), nullptr);
    bCFloatColor const Black(0.0f, 0.0f, 0.0f);
    pSky->GetSkyDomeShader()->SetSkyColor(Black);
    pSky->GetSkyDomeShader()->SetHazeColor(Black);
    pSky->GetSkyDomeShader()->SetSunColor(Black);
    pSky->SetCloudColor(bCFloatColor(1.0f, 0.8f, 0.4f));

    // The error image: one magenta texel.
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width         = 1;
    Desc.m_u32Height        = 1;
    Desc.m_u32MipLevels     = 1;
    Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool          = eCGfxShared::eEPoolType_Managed;
    eCGfxImageData * pError = new eCGfxImageData;
    ASSERT_EQ(pError->Create(Desc), bEResult_Ok);
    TSI32  iPitch = 0, iSlicePitch = 0;
    void * pBits = nullptr;
    ASSERT_EQ(pError->LockLayer(0, eCGfxShared::eECubeMapFace_PositiveX, 0, iPitch, iSlicePitch, &pBits), bEResult_Ok);
    ASSERT_NE(pBits, nullptr);
    *static_cast<TSU32 *>(pBits) = eCShaderMaterialAdmin::ms_u32ErrorImageTexel;
    pError->UnlockLayer(eCGfxShared::eECubeMapFace_PositiveX, 0);
    // The error image is static state shared by the samplers. This guard keeps the former one and
    // brings it back at the end of the test, also when an ASSERT returns early.
    struct SErrorImage
    {
        eCGfxImageData * const m_pWas = eSShaderSampler::GetErrorImage();
        eCGfxImageData * const m_pImage;
        explicit SErrorImage(eCGfxImageData * a_pImage) : m_pImage(a_pImage)
        {
            eSShaderSampler::SetErrorImage(a_pImage);
        }
        ~SErrorImage()
        {
            // The former image goes back in before the test's own is released, so the samplers are
            // not left with a pointer to an image that has been freed.
            eSShaderSampler::SetErrorImage(m_pWas);
            m_pImage->ReleaseReference();
        }
    } const ErrorImage(pError);

    // An 8 x 8 cloud image of density 0.5 (0x80 in red, green and blue).
    Desc.m_u32Width         = 8;
    Desc.m_u32Height        = 8;
    Desc.m_u32MipLevels     = 1;
    Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool          = eCGfxShared::eEPoolType_Managed;
    eCGfxImageData * pImage = new eCGfxImageData;
    ASSERT_EQ(pImage->Create(Desc), bEResult_Ok);
    ASSERT_EQ(pImage->LockLayer(0, eCGfxShared::eECubeMapFace_PositiveX, 0, iPitch, iSlicePitch, &pBits), bEResult_Ok);
    ASSERT_NE(pBits, nullptr);
    // Rows lie iPitch bytes apart, which may be more than the 32 bytes that 8 texels need, so the
    // row address is worked out in bytes before the cast to texels.
    for (TSU32 y = 0; y < Desc.m_u32Height; ++y)
        for (TSU32 x = 0; x < Desc.m_u32Width; ++x)
            reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(pBits) + static_cast<size_t>(y) * iPitch)[x] = 0xFF808080u;
    pImage->UnlockLayer(eCGfxShared::eECubeMapFace_PositiveX, 0);
    eCImageResource2 Clouds;
    Clouds.SetImageData(pImage);
    pImage->ReleaseReference();
    // No resource system loads this image, so its state is set to loaded by hand.
    eCResource2TestAccess::SetState(Clouds, eEResourceState_Loaded);
    pSky->GetCloudSampler1()->SetImageResource(&Clouds);

    TSU32      u32Width = 0, u32Height = 0;
    // Draws one frame from a cleared screen and returns what was presented; it also sets u32Width
    // and u32Height for the code below. The checks are EXPECTs because an ASSERT returns without a
    // value, which a lambda that returns the pixels cannot do.
    auto const Draw = [&]
    {
        std::vector<TSU32> arrFront;
        EXPECT_EQ(m_pD3D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
        pSky->RenderFrom(*m_pCamera);
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
        EXPECT_EQ(m_pD3D->EndScene(), D3D_OK);
        EXPECT_EQ(m_pD3D->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(m_pD3D->BeginScene(), D3D_OK);
        arrFront = d3d9::GetFrontBuffer(&u32Width, &u32Height);
        EXPECT_EQ(arrFront.size(), static_cast<size_t>(u32Width) * u32Height);
        EXPECT_GE(u32Height, 4u);
        return arrFront;
    };

    // Looking straight up (the camera's y axis towards -z, its view up).
    bCMatrix matUp;
    matUp.SetIdentity();
    // The rows are the camera's right, up and forward axes in the world, so forward is +y. The
    // view matrix is the inverse of this camera matrix. With a field of view of 90 degrees even
    // the corners of the screen look about 35 degrees above the horizon.
    matUp.SetRow(0, bCVector(1.0f, 0.0f, 0.0f));
    matUp.SetRow(1, bCVector(0.0f, 0.0f, -1.0f));
    matUp.SetRow(2, bCVector(0.0f, 1.0f, 0.0f));
    m_pCamera->SetViewMatrix(matUp.GetInverted());
    m_pCamera->Execute();
    struct SCase
    {
        TSF32 m_fThickness;
        TSU32 m_u32Colour; // the cloud colour times 0.5 times the thickness
    } const arrCases[] = {
        {0.0f, 0x000000u},
        {0.5f, 0x403319u},
        {1.0f, 0x806633u},
    };
    // For a thickness of 0.5 the cover is 0.5 * 0.5 = 0.25 over black. The cloud colour 1.0, 0.8,
    // 0.4 then gives 63.75, 51 and 25.5 out of 255, which is 0x403319 within the tolerance of
    // Near.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_fThickness);
        pSky->SetCloudThickness(Case.m_fThickness);
        std::vector<TSU32> const arrFront = Draw();
        ASSERT_FALSE(arrFront.empty());
        TSU32 u32Off = 0, u32First = 0;
        // The count goes up only for a pixel that is off, because the right side of the && is not
        // evaluated otherwise. The first such pixel is kept for the message.
        for (TSU32 const u32Pixel : arrFront)
            if (!Near(u32Pixel, Case.m_u32Colour) && u32Off++ == 0)
                u32First = u32Pixel & 0xFFFFFFu;
        EXPECT_EQ(u32Off, 0u) << "of " << arrFront.size() << " pixels, the first off " << std::hex << u32First;
    }

    // Looking level: the top row 45 degrees up and more is cloud, the
    // lower half (the horizon and below) black.
    m_pCamera->SetViewMatrix(m_matView);
    m_pCamera->Execute();
    // The thickness is still 1.0 from the last case, so full cloud is 0x806633 here too.
    std::vector<TSU32> const arrLevel = Draw();
    ASSERT_EQ(arrLevel.size(), static_cast<size_t>(u32Width) * u32Height);
    TSU32 u32TopOff = 0, u32LowOff = 0;
    for (TSU32 y = 0; y < u32Height; ++y)
        for (TSU32 x = 0; x < u32Width; ++x)
        {
            TSU32 const u32Pixel = arrLevel[static_cast<size_t>(y) * u32Width + x];
            // Row 0 is the top of the screen. The rows between it and the middle are left
            // unchecked, since the clouds fade out towards the horizon there.
            if (y == 0 && !Near(u32Pixel, 0x806633u))
                ++u32TopOff;
            if (y >= u32Height / 2 && !Near(u32Pixel, 0))
                ++u32LowOff;
        }
    EXPECT_EQ(u32TopOff, 0u) << "the clouds high up";
    EXPECT_EQ(u32LowOff, 0u) << "no clouds on the horizon and below";

    // The sampler lets go of the resource first and the resource of its image second, so neither
    // is left pointing at something that has gone.
    pSky->GetCloudSampler1()->SetImageResource(nullptr);
    Clouds.SetImageData(nullptr);
    pSky->ReleaseReference();
}
