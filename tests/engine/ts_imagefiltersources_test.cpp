// The filters that bring images into a graph and out of it: the scene
// filter's own targets (sizes, HDR and its fallback, depth output), the copy
// filter's stretch and grab, the image-effect filter's public outputs and
// its nesting stop, the texture filters' outputs and the random texture's
// bytes and levels, and the shipped "Bloom" effect drawn on the stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_packedshadowmap.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imageeffectparam.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefiltercopy.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/imagefilter/ts_imagefilterimage.h"
#include "engine/components/imagefilter/ts_imagefilterscene.h"
#include "engine/components/imagefilter/ts_imagefiltershadowmask.h"
#include "engine/components/imagefilter/ts_imagefiltertexture.h"
#include "engine/components/scene/ts_camerabase.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_imagefiltertesting.h"

namespace
{
    // Collects the debug text while RecordSourcesTrace is installed as the sink. It is a global
    // because the sink is registered with a null context pointer, so the callback has no other
    // place to write. Text is only appended, so a test must clear it before it starts listening.
    std::string g_strSourcesTrace;
    void        RecordSourcesTrace(void *, char const * a_pcText)
    {
        g_strSourcesTrace += a_pcText;
    }

    // The using-declaration makes Install callable from the fixture, which needs it to put its own
    // application with the test camera in force.
    struct SSourcesApplication : public eCTestApplication
    {
        using eCRuntimeState::Install;
    };

    // Base of the tests here: it supplies a device, a filter admin and an application whose
    // default camera has a screen of 64 by 32. Objects from Make and Image belong to the fixture,
    // one reference each, so a test uses the raw pointers and must not release them. Objects a
    // test creates in another way are its own to let go.
    class ImageFilterSources : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_pAdmin                  = new eCImageFilterAdmin;
            m_pCamera                 = new eCCameraBase;
            // The expected sizes follow from this rectangle: the scene's targets are 64 by 32, and
            // a quarter of that in each direction is 16 by 8.
            m_pCamera->AccessScreen() = bCRect(0, 0, 64, 32);
            m_App.SetDefaultCamera(m_pCamera);
            m_App.Install();
        }
        void TearDown() override
        {
            for (eCImageFilterBase * pFilter : m_arrFilters)
            {
                // The inputs are cut before the reference goes, so a filter let go here no longer
                // reads from another one.
                pFilter->DisconnectAllInputs();
                pFilter->ReleaseReference();
            }
            m_arrFilters.clear();
            for (eCGfxImageData * pImage : m_arrImages)
                pImage->ReleaseReference();
            m_arrImages.clear();
            // The admin goes after the filters and images, and the base fixture, which was set up
            // first, is torn down last.
            m_pAdmin->Shutdown();
            m_pAdmin->ReleaseReference();
            GfxAdminTest::TearDown();
        }
        template <typename T> T * Make(char const * a_pcName)
        {
            // The cast is unchecked, so T must be the very class whose CreateObject runs. A
            // subclass that merely inherits CreateObject would get an object of its base type;
            // such a filter has to be made with new and pushed onto m_arrFilters by hand.
            T * pFilter = static_cast<T *>(T::CreateObject());
            pFilter->SetName(bCString(a_pcName));
            // The creation reference passes to this list, and TearDown releases it.
            m_arrFilters.push_back(pFilter);
            return pFilter;
        }
        // Makes a managed 32-bit image with a single level unless asked otherwise. The fixture's
        // list keeps the creation reference, which a test that checks a reference count has to
        // include.
        eCGfxImageData * Image(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels = 1)
        {
            eCGfxShared::eSGfxLayersDesc Desc;
            Desc.m_u32Width         = a_u32Width;
            Desc.m_u32Height        = a_u32Height;
            Desc.m_u32MipLevels     = a_u32Levels;
            Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
            Desc.m_enuPool          = eCGfxShared::eEPoolType_Managed;
            eCGfxImageData * pImage = new eCGfxImageData;
            EXPECT_EQ(pImage->Create(Desc), bEResult_Ok);
            m_arrImages.push_back(pImage);
            return pImage;
        }
        // A null image yields (0, 0), so a missing target shows up as a failed size comparison and
        // not as a crash.
        static bCPoint SizeOf(eCGfxImageData const * a_pImage)
        {
            return a_pImage ? bCPoint(static_cast<TSI32>(a_pImage->GetLayersDescription().m_u32Width),
                                      static_cast<TSI32>(a_pImage->GetLayersDescription().m_u32Height))
                            : bCPoint(0, 0);
        }

        eCImageFilterAdmin *             m_pAdmin  = nullptr;
        eCCameraBase *                   m_pCamera = nullptr;
        SSourcesApplication              m_App;
        std::vector<eCImageFilterBase *> m_arrFilters;
        std::vector<eCGfxImageData *>    m_arrImages;
    };

    // Reads in binary mode so that the bytes reach the sandbox unchanged. A file that cannot be
    // opened gives an empty string and no error here; the failure then appears in the test when
    // the document or effect made from it does not load.
    std::string HostText(std::string const & a_strPath)
    {
        std::ifstream In(a_strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
} // namespace

// --- scene filter -----------------------------------------------------------------------------

TEST_F(ImageFilterSources, TheSceneOffersBothNamedOutputsBeforeItDrawsAndNoOthers)
{
    eCImageFilterScene * pScene = Make<eCImageFilterScene>("Scene");
    EXPECT_FALSE(pScene->GetEnabledHDR());
    EXPECT_FALSE(pScene->GetEnabledDepthOutput());
    struct SCase
    {
        TSI32        m_iIndex;
        TSBool       m_bFound;
        char const * m_pcName;
    };
    // Both outputs are listed although the depth output is switched off and nothing has been
    // drawn, so a graph can be wired up first. The index -1, which AddJobs accepts, is no valid
    // output here.
    SCase const arrCases[] = {
        {0, TSTrue, "ColorOut"}, {1, TSTrue, "DepthOut"}, {2, TSFalse, "untouched"}, {-1, TSFalse, "untouched"}};
    for (SCase const & Case : arrCases)
    {
        eCImageFilterBase::eSOutput Output;
        // The marker text tells a lookup that leaves the record alone from one that empties it:
        // for 2 and -1 the name must still be there afterwards.
        Output.m_strName = "untouched";
        EXPECT_EQ(pScene->GetOutputAt(Case.m_iIndex, Output), Case.m_bFound) << Case.m_iIndex;
        EXPECT_STREQ(Output.m_strName.GetText(), Case.m_pcName) << Case.m_iIndex;
        EXPECT_EQ(Output.GetImage(), nullptr) << Case.m_iIndex;
    }
}

TEST_F(ImageFilterSources, AGraphReadingBothSceneOutputsDrawsTheSceneOnce)
{
    eCImageFilterScene *     pScene  = Make<eCImageFilterScene>("Scene");
    eCTestImageFilterClear * pReader = Make<eCTestImageFilterClear>("Reader");
    pScene->SetEnabledDepthOutput(TSTrue);
    // Two inputs lead to the same source, so collecting the jobs reaches the scene twice. The job
    // list has to merge both requests into one entry, or the whole scene would be drawn twice per
    // frame.
    pReader->SetInputAt(0, pScene, 0);
    pReader->SetInputAt(1, pScene, 1);
    eCImageFilterBase::eCJobArray arrJobs;
    pReader->AddJobs(0, arrJobs);
    TSI32 iSceneJobs = 0;
    for (TSI32 i = 0; i < arrJobs.GetCount(); ++i)
        iSceneJobs += arrJobs[i].m_pFilter == pScene ? 1 : 0;
    EXPECT_EQ(iSceneJobs, 1);
    // Collecting the jobs draws nothing; the targets exist only after this call, which is why the
    // outputs are asked for again below.
    eCImageFilterBase::ExecuteJobs(arrJobs);
    EXPECT_EQ(pScene->GetDrawCount(), 1u);
    // Both outputs now hold images of the camera's screen.
    eCImageFilterBase::eSOutput Color, Depth;
    ASSERT_TRUE(pScene->GetOutputAt(0, Color));
    ASSERT_TRUE(pScene->GetOutputAt(1, Depth));
    ASSERT_NE(Color.GetImage(), nullptr);
    ASSERT_NE(Depth.GetImage(), nullptr);
    EXPECT_EQ(Color.m_Size, bCPoint(64, 32));
    EXPECT_EQ(Depth.GetImage()->GetLayersDescription().m_enuFormat, eCGfxShared::eEColorFormat_R32F);
    EXPECT_STREQ(Color.GetImage()->GetLayersDescription().m_pcLabel, eCImageFilterScene::ms_pcTargetLabel);
    // A document asks for index -1: the scene is drawn all the same.
    eCImageFilterBase::eCJobArray arrOwn;
    EXPECT_TRUE(pScene->AddJobs(-1, arrOwn));
    ASSERT_EQ(arrOwn.GetCount(), 1);
    // The request for -1 is stored as a job for output 0.
    EXPECT_EQ(arrOwn[0].m_iIndex, 0);
}

TEST_F(ImageFilterSources, SceneTargetsFollowTheScreenTheHDRSwitchAndTheDepthSwitch)
{
    eCImageFilterScene * pScene = Make<eCImageFilterScene>("Scene");
    // The output first: the order in which a call's arguments are evaluated
    // is the compiler's.
    eCGfxImageData * const pOutput = pScene->UpdateOutput(0);
    ASSERT_EQ(pOutput, pScene->GetColorImage());
    eCGfxImageData * const pFirst = pScene->GetColorImage();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetLayersDescription().m_enuFormat, eCGfxShared::eEColorFormat_A8R8G8B8);
    EXPECT_EQ(pScene->GetHDRTarget(), nullptr);
    EXPECT_EQ(pScene->GetDepthImage(), nullptr) << "no depth output asked for";

    pScene->UpdateOutput(0);
    // The same pointer shows that an unchanged frame creates no new target.
    EXPECT_EQ(pScene->GetColorImage(), pFirst) << "size and format fit: kept";

    // The screen is changed behind the filter's back, without any call to it. The filter therefore
    // has to read the camera's rectangle at every update and compare it with the size of the image
    // it holds.
    m_pCamera->AccessScreen() = bCRect(0, 0, 40, 20);
    pScene->UpdateOutput(0);
    EXPECT_EQ(SizeOf(pScene->GetColorImage()), bCPoint(40, 20)) << "a resize makes it anew";

    pScene->SetEnabledHDR(TSTrue);
    pScene->SetEnabledDepthOutput(TSTrue);
    // One update applies both switches. The setters only record the request; targets are made and
    // dropped in UpdateOutput.
    eCGfxImageData * const pOut = pScene->UpdateOutput(0);
    ASSERT_NE(pScene->GetHDRTarget(), nullptr);
    EXPECT_EQ(pOut, pScene->GetHDRTarget()) << "with HDR the HDR target is ColorOut";
    EXPECT_EQ(pScene->GetHDRTarget()->GetLayersDescription().m_enuFormat, eCGfxShared::eEColorFormat_A16B16G16R16F);
    EXPECT_EQ(SizeOf(pScene->GetDepthImage()), bCPoint(40, 20));

    pScene->SetEnabledHDR(TSFalse);
    pScene->SetEnabledDepthOutput(TSFalse);
    eCGfxImageData * const pPlain = pScene->UpdateOutput(0);
    EXPECT_EQ(pPlain, pScene->GetColorImage());
    EXPECT_EQ(pScene->GetHDRTarget(), nullptr);
    EXPECT_EQ(pScene->GetDepthImage(), nullptr) << "switched off: released at the next update";

    // Device loss lets every target go.
    EXPECT_TRUE(pScene->OnResetResources(TSFalse));
    EXPECT_EQ(pScene->GetColorImage(), nullptr);

    // An empty screen draws nothing and keeps what there is.
    TSU32 const u32Draws      = pScene->GetDrawCount();
    // A width of 0 is enough to make the screen empty, whatever the height. The null result and
    // the unchanged draw count show that the update ends before any drawing.
    m_pCamera->AccessScreen() = bCRect(0, 0, 0, 20);
    EXPECT_EQ(pScene->UpdateOutput(0), nullptr);
    EXPECT_EQ(pScene->GetDrawCount(), u32Draws);
}

TEST_F(ImageFilterSources, WithoutAnHDRTargetTheSceneDrawsAsWithoutHDRAndSaysSoOnce)
{
    eCImageFilterScene * pScene = Make<eCImageFilterScene>("Scene");
    // This plain frame matters for what follows: it creates the colour image, which then fits and
    // is kept. The next CreateTexture call is therefore the one for the HDR target, and the armed
    // failure hits that and not the colour image. It is also the first of the three draws counted
    // below.
    ASSERT_NE(pScene->UpdateOutput(0), nullptr);
    // The device blends into no floating-point target and cannot make one.
    d3d9::SetFormatAnswer(D3DFMT_A16B16G16R16F, D3DRTYPE_TEXTURE, false);
    pScene->SetEnabledHDR(TSTrue);
    g_strSourcesTrace.clear();
    bSDebugOutputSink const Previous = g_SetDebugOutputSink({&RecordSourcesTrace, nullptr});
    d3d9::FailNext(d3d9::ECall::CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
    eCGfxImageData * const pFirst = pScene->UpdateOutput(0);
    // FailNext covers a single call, so it is armed again for the second frame. That the fallback
    // holds in both frames also shows that the filter tries anew at each update.
    d3d9::FailNext(d3d9::ECall::CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
    pScene->UpdateOutput(0);
    // The old sink is put back before the first ASSERT, since a failing ASSERT returns at once and
    // would leave the recording sink installed for later tests.
    g_SetDebugOutputSink(Previous);
    EXPECT_EQ(pScene->GetDrawCount(), 3u) << "both frames were drawn";
    EXPECT_EQ(pFirst, pScene->GetColorImage()) << "the colour image is the output";
    EXPECT_EQ(pScene->GetColorImage()->GetLayersDescription().m_enuFormat, eCGfxShared::eEColorFormat_A8R8G8B8);
    EXPECT_EQ(pScene->GetHDRTarget(), nullptr);
    EXPECT_TRUE(pScene->GetEnabledHDR()) << "the request is kept";
    std::string::size_type const uFirst = g_strSourcesTrace.find("cannot make the HDR target");
    ASSERT_NE(uFirst, std::string::npos) << g_strSourcesTrace;
    // Searching on from one character past the first hit finds a second message if there is one.
    EXPECT_EQ(g_strSourcesTrace.find("cannot make the HDR target", uFirst + 1), std::string::npos)
        << "one line while it keeps failing";
    // Once the device can make it again, HDR is back.
    pScene->UpdateOutput(0);
    EXPECT_NE(pScene->GetHDRTarget(), nullptr);
}

// --- copy filter ------------------------------------------------------------------------------

TEST_F(ImageFilterSources, TheCopyStretchesItsSourceGrabsWithoutOneAndDoesNothingWithNeither)
{
    eCImageFilterTexture * pSource = Make<eCImageFilterTexture>("Source");
    // The source is 16 by 8 and the copy 32 by 32, so the sizes differ and the copy has to scale.
    pSource->SetTexture(Image(16, 8));
    struct SCase
    {
        char const *   m_pcName;
        eEIFOutputMode m_enuMode;
        TSBool         m_bSource;
        TSU64          m_u64Stretches;
        TSBool         m_bOwnImage;
    };
    // A grab is done with StretchRect too, from the bound target into the filter's own image, so
    // it counts as one like the two stretches. Only the last row, with no source and no own
    // target, has nothing to copy from or to.
    SCase const arrCases[] = {
        {"stretch into the bound target", eEIFOutputMode_FrameBuffer, TSTrue, 1, TSFalse},
        {"stretch into its own target", eEIFOutputMode_Texture, TSTrue, 1, TSTrue},
        {"grab the bound target", eEIFOutputMode_Texture, TSFalse, 1, TSTrue},
        {"neither", eEIFOutputMode_FrameBuffer, TSFalse, 0, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCImageFilterCopy * pCopy = Make<eCImageFilterCopy>("Copy");
        pCopy->AccessOutputMode() = Case.m_enuMode;
        pCopy->SetSizeMode(eEIFSizeMode_Absolute);
        pCopy->SetOutputSize(bCPoint(32, 32));
        pCopy->SetShareTexture(TSFalse);
        if (Case.m_bSource)
            pCopy->SetInputAt(0, pSource, 0);
        void * pColorBefore = nullptr;
        void * pDepthBefore = nullptr;
        Mixer().GetRenderTarget(pColorBefore, pDepthBefore);
        // Cleared after the bound targets were read and the filter was set up, so that the count
        // covers collecting and running the jobs alone.
        d3d9::ClearCalls();
        eCImageFilterBase::eCJobArray arrJobs;
        // In frame-buffer mode the filter has no output image to ask for, so it is scheduled with
        // -1, as a document does for a filter that draws to the bound target. In texture mode
        // output 0 is requested.
        pCopy->AddJobs(Case.m_enuMode == eEIFOutputMode_FrameBuffer ? -1 : 0, arrJobs);
        eCImageFilterBase::ExecuteJobs(arrJobs);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::StretchRect), Case.m_u64Stretches);
        EXPECT_EQ(pCopy->GetOutput().GetImage() != nullptr, Case.m_bOwnImage);
        void * pColorAfter = nullptr;
        void * pDepthAfter = nullptr;
        Mixer().GetRenderTarget(pColorAfter, pDepthAfter);
        // The filter may bind its own target while it works, but has to restore both surfaces, or
        // whatever is drawn next would land in the copy.
        EXPECT_EQ(pColorAfter, pColorBefore) << "the bound target is back";
        EXPECT_EQ(pDepthAfter, pDepthBefore);
    }
}

// --- image-effect filter ----------------------------------------------------------------------

TEST_F(ImageFilterSources, TheImageEffectFilterOffersThePublicOutputsOfItsDocumentEndToEnd)
{
    eCImageEffect * pOther = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
    pOther->SetFileTitleA(bCString("Glow"));
    // Each of the three filters has one output, but C is not public. The referring filter must
    // therefore show two outputs and answer false for index 2, although the document holds a third
    // filter.
    for (char const * pcName : {"A", "B", "C"})
    {
        eCTestImageFilterClear * pFilter = g_NewImageFilter<eCTestImageFilterClear>(pcName);
        pFilter->SetPublic(pcName[0] != 'C');
        pOther->AccessImageFilter().Add(pFilter);
        // From here on the document's array keeps the filter alive, and in the same way the
        // admin's map keeps the document after its release below.
        pFilter->ReleaseReference();
    }
    m_pAdmin->GetImageEffectMap().Add(pOther);
    pOther->ReleaseReference();

    eCImageFilterImageEffect * pRef = Make<eCImageFilterImageEffect>("Ref");
    pRef->SetImageEffectName(bCString("GLOW"));
    EXPECT_EQ(pRef->GetImageEffect(), pOther) << "names differing in case find the document";
    EXPECT_EQ(pRef->GetOutputCount(), 2);
    struct SCase
    {
        TSI32        m_iIndex;
        TSBool       m_bFound;
        char const * m_pcName;
    };
    // A public output is named after the inner filter and its output, joined by a colon: filter A
    // with ColorOut gives "A:ColorOut".
    SCase const arrCases[] = {{0, TSTrue, "A:ColorOut"}, {1, TSTrue, "B:ColorOut"}, {2, TSFalse, ""}};
    for (SCase const & Case : arrCases)
    {
        eCImageFilterBase::eSOutput Output;
        EXPECT_EQ(pRef->GetOutputAt(Case.m_iIndex, Output), Case.m_bFound) << Case.m_iIndex;
        EXPECT_STREQ(Output.m_strName.GetText(), Case.m_pcName) << Case.m_iIndex;
    }
    // Index -1 does nothing; a reader's request schedules the public filter.
    eCImageFilterBase::eCJobArray arrJobs;
    EXPECT_TRUE(pRef->AddJobs(-1, arrJobs));
    EXPECT_EQ(arrJobs.GetCount(), 0);
    // The index counts public outputs across the document, so 1 means the output of B. The job
    // added is for B itself and not for the referring filter, which only passes the request on.
    EXPECT_TRUE(pRef->AddJobs(1, arrJobs));
    ASSERT_EQ(arrJobs.GetCount(), 1);
    EXPECT_STREQ(arrJobs[0].m_pFilter->GetName().GetText(), "B");

    // A missing document: no outputs, no failure beyond false answers.
    pRef->SetImageEffectName(bCString("Missing"));
    eCImageFilterBase::eSOutput None;
    EXPECT_EQ(pRef->GetOutputCount(), 0);
    EXPECT_FALSE(pRef->GetOutputAt(0, None));
    EXPECT_FALSE(pRef->AddRefOutputAt(0));
    // Releasing with -1 succeeds even without a document, whereas taking a reference on output 0
    // fails, so a caller may release unconditionally but has to check the result of
    // AddRefOutputAt.
    EXPECT_TRUE(pRef->ReleaseOutputAt(-1));
    // Setting no document also clears the name; otherwise the filter would look for "Missing"
    // again at the next query.
    pRef->SetImageEffect(nullptr);
    EXPECT_TRUE(pRef->GetImageEffectName().IsEmpty());
}

TEST_F(ImageFilterSources, AnImageEffectThatNamesItselfStopsAtTheNestingDepth)
{
    eCImageEffect * pSelf = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
    pSelf->SetFileTitleA(bCString("Loop"));
    eCImageFilterImageEffect * pInner = g_NewImageFilter<eCImageFilterImageEffect>("Inner");
    // The inner filter is public so that every query on the document is passed on to it. It names
    // the same document, so the query comes back to where it began.
    pInner->SetPublic(TSTrue);
    pInner->SetImageEffectName(bCString("Loop"));
    pSelf->AccessImageFilter().Add(pInner);
    pInner->ReleaseReference();
    m_pAdmin->GetImageEffectMap().Add(pSelf);
    pSelf->ReleaseReference();

    eCImageFilterImageEffect * pRef = Make<eCImageFilterImageEffect>("Ref");
    pRef->SetImageEffectName(bCString("Loop"));
    eCImageFilterBase::eSOutput   Output;
    eCImageFilterBase::eCJobArray arrJobs;
    // Each of these four calls descends from the document into its inner filter and from there
    // into the document again. No real output is ever reached, so at the depth limit the count is
    // 0 and the others answer false. Without the limit each call would recurse until the stack ran
    // out.
    EXPECT_EQ(pRef->GetOutputCount(), 0);
    EXPECT_FALSE(pRef->GetOutputAt(0, Output));
    EXPECT_FALSE(pRef->AddJobs(0, arrJobs));
    EXPECT_FALSE(pRef->AddRefOutputAt(0));
}

// --- texture filters --------------------------------------------------------------------------

TEST_F(ImageFilterSources, TheTextureFilterOffersItsImageUnderItsNameOrLeavesTheRecord)
{
    eCImageFilterTexture * pTexture = Make<eCImageFilterTexture>("Noise");
    EXPECT_EQ(pTexture->GetOutputCount(), 1);
    eCImageFilterBase::eSOutput Output;
    Output.m_strName = "untouched";
    EXPECT_FALSE(pTexture->GetOutputAt(1, Output));
    // True with an untouched record means that the output exists but has no image yet. A reader
    // therefore has to check the image as well as the return value.
    EXPECT_TRUE(pTexture->GetOutputAt(0, Output)) << "no texture: true";
    EXPECT_STREQ(Output.m_strName.GetText(), "untouched");
    EXPECT_EQ(Output.GetImage(), nullptr);

    eCGfxImageData * pImage = Image(16, 8);
    pTexture->SetTexture(pImage);
    pTexture->SetTexture(pImage); // the same again: kept alive
    ASSERT_TRUE(pTexture->GetOutputAt(0, Output));
    EXPECT_EQ(Output.GetImage(), pImage);
    EXPECT_STREQ(Output.m_strName.GetText(), "Noise");
    EXPECT_EQ(Output.m_Size, bCPoint(16, 8));
    // The second SetTexture with the same image must not add a fourth reference, nor drop one: the
    // three are held by m_arrImages, the filter and Output.
    EXPECT_EQ(pImage->GetReferenceCount(), 3) << "ours, the filter's and the record's";
    EXPECT_EQ(pTexture->UpdateOutput(0), pImage);
}

namespace
{
    // The first texel the random texture makes from the generator's next
    // eight draws.
    TSU32 ExpectedTexel(TSBool a_bNormalize)
    {
        // The draws are taken in order into a[0] to a[7], and always all eight, so that a second
        // call goes on exactly where the generator stands for the second texel.
        TSF32 a[8];
        for (TSF32 & fDraw : a)
            fDraw = bCMersenneTwister::GetInstance().RandF();
        // Each channel is the difference of two draws four apart, with the channels in reverse
        // order of drawing: the first uses draws 3 and 7, the fourth draws 0 and 4.
        TSF32 v[4] = {a[3] - a[7], a[2] - a[6], a[1] - a[5], a[0] - a[4]};
        if (a_bNormalize)
        {
            // Only the first three channels form the vector that is scaled to length 1; the fourth
            // keeps its plain difference.
            TSF32 const fLength = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (TSI32 i = 0; i < 3; ++i)
                v[i] /= fLength;
        }
        TSU32 arrBytes[4];
        // Maps -1..1 to 0..255 and cuts off the fraction: -1 gives 0, 0 gives 127 (from 127.5) and
        // 1 gives 255. Rounding here would put the expected texel one off.
        for (TSI32 i = 0; i < 4; ++i)
            arrBytes[i] = static_cast<TSU32>(static_cast<TSI32>((v[i] * 0.5f + 0.5f) * 255.0f));
        // The fourth channel goes into alpha and the first three into red, green and blue. For
        // example, channels (1, 0, -1, 0) become the bytes 255, 127, 0, 127 and the texel
        // 0x7FFF7F00.
        return (arrBytes[3] << 24) | (arrBytes[0] << 16) | (arrBytes[1] << 8) | arrBytes[2];
    }

    TSU32 TexelAt(eCGfxImageData & a_Image, TSU32 a_u32Level, TSI32 a_iX = 0, TSI32 a_iY = 0)
    {
        // Reads one texel from a level of a lockable image. If the lock fails or gives no pointer,
        // the result is the marker 0xDEADBEEF and there is nothing to unlock.
        TSI32  iPitch = 0, iSlice = 0;
        void * pBits = nullptr;
        if (a_Image.LockLayer(a_u32Level, eCGfxShared::eECubeMapFace_None, 0, iPitch, iSlice, &pBits) != bEResult_Ok ||
            !pBits)
            return 0xDEADBEEF;
        // Rows are stepped by the pitch, which may be larger than the width times 4. The factor of
        // 4 for the column ties this helper to formats of 32 bits per texel.
        TSU32 const u32Texel =
            *reinterpret_cast<TSU32 const *>(static_cast<TSU8 const *>(pBits) + a_iY * iPitch + a_iX * 4);
        // UnlockLayer takes the face first and then the level, the other way round from LockLayer.
        // The texel was copied out before, because the pointer is not valid once the layer is
        // unlocked.
        a_Image.UnlockLayer(eCGfxShared::eECubeMapFace_None, a_u32Level);
        return u32Texel;
    }
} // namespace

TEST_F(ImageFilterSources, TheRandomTexelsComeFromEightDrawsEach)
{
    for (TSBool bNormalize : {TSFalse, TSTrue})
    {
        SCOPED_TRACE(bNormalize ? "normalised" : "plain");
        eCImageFilterTextureRandom * pRandom = Make<eCImageFilterTextureRandom>("Random");
        // The defaults are checked before the setters change them, as a document that leaves a
        // property out depends on them.
        EXPECT_EQ(pRandom->GetWidth(), 128);
        EXPECT_EQ(pRandom->GetHeight(), 128);
        EXPECT_EQ(pRandom->GetLayers(), 4);
        EXPECT_TRUE(pRandom->GetGenMipMaps());
        EXPECT_FALSE(pRandom->GetNormalize());
        pRandom->SetWidth(4);
        pRandom->SetHeight(2);
        pRandom->SetLayers(1);
        pRandom->SetGenMipMaps(TSFalse);
        pRandom->SetNormalize(bNormalize);
        // The generator is shared, so the test seeds it, works out two texels, and seeds it again
        // to let the filter see the same draws. Nothing may draw between the second seeding and
        // the update.
        bCMersenneTwister::SetSeed(1234);
        TSU32 const u32First  = ExpectedTexel(bNormalize);
        TSU32 const u32Second = ExpectedTexel(bNormalize);
        bCMersenneTwister::SetSeed(1234);
        eCGfxImageData * const pImage = pRandom->UpdateOutput(0);
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->GetLayersDescription().m_enuFormat, eCGfxShared::eEColorFormat_A8R8G8B8);
        EXPECT_EQ(pImage->GetLayersDescription().m_enuPool, eCGfxShared::eEPoolType_Managed);
        EXPECT_STREQ(pImage->GetLayersDescription().m_pcLabel, eCImageFilterTextureRandom::ms_pcTextureLabel);
        EXPECT_EQ(TexelAt(*pImage, 0, 0, 0), u32First);
        // The second group of eight draws belongs to the texel to the right of the first, so the
        // level is filled along the row.
        EXPECT_EQ(TexelAt(*pImage, 0, 1, 0), u32Second);
        EXPECT_EQ(pRandom->UpdateOutput(0), pImage) << "size and levels fit: kept";
    }
}

TEST_F(ImageFilterSources, TheRandomTextureFillsTheLevelsItsSettingsAsk)
{
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iSide;
        TSI32        m_iLayers;
        TSBool       m_bGenMipMaps;
        TSU32        m_u32Filled; // levels whose first texel is drawn
        TSU32        m_u32Levels;
    };
    // With 4 layers a side of 128 gives the levels 128, 64, 32 and 16. With 0 layers the chain is
    // complete: from 512 down to 1 are ten levels, of which nine are filled.
    SCase const arrCases[] = {
        {"four independent levels", 128, 4, TSFalse, 4, 4},
        {"nine of ten levels", 512, 0, TSFalse, 9, 10},
        {"level 0 and the device's box filter", 128, 4, TSTrue, 4, 4},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCImageFilterTextureRandom * pRandom = Make<eCImageFilterTextureRandom>("Random");
        pRandom->SetWidth(Case.m_iSide);
        pRandom->SetHeight(Case.m_iSide);
        pRandom->SetLayers(Case.m_iLayers);
        pRandom->SetGenMipMaps(Case.m_bGenMipMaps);
        eCGfxImageData * const pImage = pRandom->UpdateOutput(0);
        ASSERT_NE(pImage, nullptr);
        ASSERT_EQ(pImage->GetLayersDescription().m_u32MipLevels, Case.m_u32Levels);
        // A level counts as filled when its first texel is not 0. This relies on unwritten levels
        // reading as 0 on the test device.
        TSU32 u32Filled = 0;
        for (TSU32 u32Level = 0; u32Level < Case.m_u32Levels; ++u32Level)
            u32Filled += TexelAt(*pImage, u32Level) != 0 ? 1 : 0;
        EXPECT_EQ(u32Filled, Case.m_u32Filled);
        if (Case.m_iLayers == 0)
        {
            EXPECT_NE(pRandom->UpdateOutput(0), pImage) << "Layers 0 never matches: made anew";
        }
    }
}

TEST_F(ImageFilterSources, ARandomTextureOfABadSizeFailsAndKeepsThePreviousOne)
{
    eCImageFilterTextureRandom * pRandom = Make<eCImageFilterTextureRandom>("Random");
    pRandom->SetWidth(8);
    pRandom->SetHeight(8);
    eCGfxImageData * const pGood = pRandom->UpdateOutput(0);
    ASSERT_NE(pGood, nullptr);
    // Only the width is changed, the height stays at 8. The cases are zero, a negative value and
    // one above 8192; a negative value must be refused before it is turned into an unsigned size.
    for (TSI32 iSide : {0, -4, 8193})
    {
        pRandom->SetWidth(iSide);
        eCImageFilterBase::eCJobArray arrJobs;
        pRandom->AddJobs(0, arrJobs);
        // Runs through the job list as a graph would. The filter has to check the size before it
        // lets go of its present texture, so that readers still find an image after a failed
        // update.
        eCImageFilterBase::ExecuteJobs(arrJobs);
        EXPECT_EQ(pRandom->GetCustomTexture(), pGood) << iSide;
    }
}

// --- the shipped "Bloom" ----------------------------------------------------------------------

namespace
{
    class eCBloomWeather : public eCWeatherAdmin
    {
    };
} // namespace

TEST_F(ImageFilterSources, TheShippedBloomDrawsTheSceneOnceAndEveryPassAsOneStrip)
{
    // The shipped files are copied into a sandbox and then mounted, in that order, before the
    // document is loaded by its "#K4:" path. The document needs the effect file as well, since its
    // filters compile it.
    CEngineFileSandbox Files;
    Files.MakeFolder("data/raw/library/imageeffects");
    Files.Write("data/raw/library/imageeffects/Bloom.xieff",
                HostText(std::string(KALDER_SAMPLE_DATA) + "/raw/library/imageeffects/Bloom.xieff"));
    Files.Write("data/common/effects/post_bloom.fx",
                HostText(std::string(KALDER_SAMPLE_DATA) + "/common/effects/post_bloom.fx"));
    ASSERT_TRUE(Files.Mount(CEngineFileSandbox::DataMountList()));
    eCBloomWeather Weather;
    // The weather object lives on the stack, so the instance pointer has to be reset before the
    // test returns.
    eCWeatherAdmin::SetInstance(&Weather);
    eCImageEffect * pBloom = eCImageEffect::LoadRaw(bCString("#K4:/data/raw/library/imageeffects/Bloom.xieff"));
    ASSERT_NE(pBloom, nullptr);
    // This is a reference into the document and is valid only until the document is released at
    // the end.
    eCImageEffect::eCFilterArray const & arrFilters = pBloom->GetImageFilter();
    ASSERT_EQ(arrFilters.GetCount(), 4);
    auto * pScene = dynamic_cast<eCImageFilterScene *>(arrFilters[0]);
    ASSERT_NE(pScene, nullptr);
    std::vector<eCImageFilterEffect *> arrEffects;
    for (TSI32 i = 1; i < 4; ++i)
    {
        auto * pEffect = dynamic_cast<eCImageFilterEffect *>(arrFilters[i]);
        ASSERT_NE(pEffect, nullptr) << i;
        ASSERT_NE(pEffect->GetEffect(), nullptr) << "post_bloom.fx compiles";
        arrEffects.push_back(pEffect);
    }
    EXPECT_STREQ(arrEffects[0]->GetTechinque().GetText(), "BrightPass");
    EXPECT_STREQ(arrEffects[1]->GetTechinque().GetText(), "Blur");
    EXPECT_STREQ(arrEffects[2]->GetTechinque().GetText(), "Combine");
    EXPECT_EQ(arrEffects[2]->GetOutputMode().GetValue(), eEIFOutputMode_FrameBuffer);

    d3d9::ClearCalls();
    ASSERT_TRUE(pBloom->Execute());
    EXPECT_EQ(pScene->GetDrawCount(), 1u);
    for (eCImageFilterEffect * pEffect : arrEffects)
        EXPECT_EQ(pEffect->GetEvaluationCount(), 1u) << pEffect->GetName().GetText();
    // The scene is 64 by 32, so the bright pass works on 64 / 4 = 16 by 32 / 4 = 8.
    EXPECT_EQ(arrEffects[0]->GetLastEvaluation().m_Size, bCPoint(16, 8)) << "a quarter of the scene";
    ASSERT_EQ(arrEffects[2]->GetLastEvaluation().m_arrInputImages.size(), 1u);
    EXPECT_NE(arrEffects[2]->GetLastEvaluation().m_arrInputImages[0], nullptr) << "the glow reaches the combine";
    // One strip per pass: three passes (the scene draws no world here).
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive), 3u);

    // The filters of a document are linked by their inputs, so the links are cut while the
    // document still holds all of them.
    for (TSI32 i = 0; i < arrFilters.GetCount(); ++i)
        arrFilters[i]->DisconnectAllInputs();
    pBloom->ReleaseReference();
    eCWeatherAdmin::SetInstance(nullptr);
}

// --- shadow mask ------------------------------------------------------------------------------

namespace
{
    // The mask as the lighting drives it, noting each technique it starts
    // and, at every pass, the master stencil record then in force.
    class eCTestShadowMask : public eCImageFilterShadowMask
    {
    public:
        // A copy of the mixer's master stencil state for one pass, so that later changes by the
        // mask do not alter what was recorded.
        struct SPass
        {
            eCGfxShared::eEMasterStencil  m_enuMode;
            eCGfxShared::eSGfxStencilData m_Data;
        };
        std::vector<std::string> m_arrTechniques;
        std::vector<SPass>       m_arrPasses;

    protected:
        TSBool UpdateEffect() override
        {
            // Noted before the base class runs, so a technique is listed even if starting it
            // fails. The list shows the order in which techniques start, not the number of passes
            // drawn with them.
            m_arrTechniques.push_back(GetTechinque().GetText());
            return eCImageFilterShadowMask::UpdateEffect();
        }
        TSBool ExecuteEffectPass(TSU32 a_u32Pass) override
        {
            SPass Pass{};
            // Read before the base class draws, because the state is changed from pass to pass and
            // is gone after the update.
            eCGfxAdmin::GetInstance()->GetAccessToMixer().GetMasterStencilTesting(Pass.m_enuMode, Pass.m_Data);
            m_arrPasses.push_back(Pass);
            return eCImageFilterShadowMask::ExecuteEffectPass(a_u32Pass);
        }
    };

    class ShadowMaskFilter : public ImageFilterSources
    {
    protected:
        void SetUp() override
        {
            ImageFilterSources::SetUp();
            // The effect file has to be written and mounted before the mask is created below,
            // which looks for its effect while it is being set up.
            m_Files.Write("data/common/effects/post_SSM.fx",
                          HostText(std::string(KALDER_SAMPLE_DATA) + "/common/effects/post_SSM.fx"));
            m_Files.Write("data/raw/library/imageeffects/ShadowMask.xieff",
                          HostText(std::string(KALDER_SAMPLE_DATA) + "/raw/library/imageeffects/ShadowMask.xieff"));
            ASSERT_TRUE(m_Files.Mount(CEngineFileSandbox::DataMountList()));
            ASSERT_EQ(m_pCamera->Init(bCRect(0, 0, 64, 32), 1.0f, 1.0f, 5000.0f), bEResult_Ok);
            m_pDepth = Make<eCImageFilterTexture>("Depth");
            m_pDepth->SetTexture(Image(64, 32));
            // Made with new because this test class has no CreateObject of its own, so Make would
            // produce the plain filter. BindPOType has to be called by hand, and the reference
            // then goes to the base fixture's list.
            m_pMask = new eCTestShadowMask;
            m_pMask->BindPOType();
            m_arrFilters.push_back(m_pMask);
            ASSERT_NE(m_pMask->GetEffect(), nullptr) << "post_SSM.fx compiles";
            m_pMask->SetEnableSSAO(TSFalse);
            // An uncommon colour, so that the clear test cannot pass with a default such as white.
            m_pMask->SetClearColor(0xFF336699);
            m_pMask->SetInputAt(0, m_pDepth, 0);
        }
        void TearDown() override
        {
            // The mask is null if SetUp stopped at an earlier ASSERT. Otherwise the maps are
            // detached first, so that the mask does not keep pointers to maps that are deleted in
            // the next lines.
            if (m_pMask)
            {
                m_pMask->SetCascadeShadowMap(nullptr);
                m_pMask->SetTerrainsShadowMap(nullptr);
                m_pMask->SetPackedShadowMaps(nullptr, 0);
            }
            // The cascade map is reference counted, while the terrain map and the atlas are
            // plainly owned by the fixture and deleted.
            if (m_pCascade)
                m_pCascade->ReleaseReference();
            delete m_pTerrain;
            delete m_pAtlas;
            ImageFilterSources::TearDown();
        }
        // Without placing the splits every split but the last ends at 0.
        void UseCascade(TSI32 a_iSplits, TSF32 a_fMaxDistance, TSBool a_bPlace = TSTrue)
        {
            // Overwrites m_pCascade without releasing it, so a test that calls this in a loop has
            // to detach, release and null the previous map first. UseTerrain and UseAtlas have the
            // same rule with delete.
            m_pCascade = static_cast<eCCascadeShadowMap *>(eCCascadeShadowMap::CreateObject());
            m_pCascade->SetShadowMapSize(1024);
            m_pCascade->SetSplitCount(a_iSplits);
            m_pCascade->SetMaxDistance(a_fMaxDistance);
            if (a_bPlace)
                m_pCascade->ComputeSplitDistances(5000.0f, nullptr);
            m_pMask->SetCascadeShadowMap(m_pCascade);
        }
        void UseTerrain()
        {
            m_pTerrain = new eCShadowMapDirectionalLight2;
            m_pMask->SetTerrainsShadowMap(m_pTerrain);
        }
        // Cells around the camera (inside its near sphere) or far to the side.
        void UseAtlas(TSI32 a_iNear, TSI32 a_iFar)
        {
            m_pAtlas = new eCPackedShadowMap;
            ASSERT_EQ(m_pAtlas->Create(1024, TSFalse, eEDepthMapFormat_A8R8G8B8, 0), bEResult_Ok);
            // The near cells are added first, so in the recorded passes the cells around the
            // camera come before the far ones.
            for (TSI32 i = 0; i < a_iNear + a_iFar; ++i)
            {
                bCMatrix matView;
                matView.SetIdentity();
                if (i >= a_iNear)
                    matView(3, 0) = -10000.0f; // the cell's box lies 10,000 units along x
                bCMatrix matProjection;
                // A scale of 0.01 makes the cell's box reach 1 / 0.01 = 100 units to each side,
                // far less than the 10,000 units by which a far cell is moved away.
                matProjection.SetToScaling(0.01f);
                ASSERT_TRUE(m_pAtlas->AddCell(3, matView, matProjection, matProjection * matView,
                                              bCVector2(1.0f, 100.0f), 0.001f, 0x00FF0000u))
                    << i;
            }
            m_pMask->SetPackedShadowMaps(m_pAtlas, 1);
        }
        // Reads an effect parameter back by name. T must have the parameter's exact kind and size,
        // and a missing parameter gives a zeroed value besides the failed expectation.
        template <typename T> T Value(char const * a_pcName)
        {
            T      Out{};
            auto * pParam = m_pMask->GetParameter(bCString(a_pcName));
            EXPECT_NE(pParam, nullptr) << a_pcName;
            if (pParam)
            {
                EXPECT_TRUE(pParam->GetData(&Out, sizeof(T))) << a_pcName;
            }
            return Out;
        }
        // Counts since the last ClearCalls, so each test has to clear the log just before the
        // update it wants to measure.
        TSU64 Draws() const { return d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive); }

        CEngineFileSandbox             m_Files;
        eCImageFilterTexture *         m_pDepth   = nullptr;
        eCTestShadowMask *             m_pMask    = nullptr;
        eCCascadeShadowMap *           m_pCascade = nullptr;
        eCShadowMapDirectionalLight2 * m_pTerrain = nullptr;
        eCPackedShadowMap *            m_pAtlas   = nullptr;
    };
} // namespace

TEST_F(ShadowMaskFilter, WithoutMapsOrOcclusionTheMaskIsOneClearToItsColour)
{
    d3d9::ClearCalls();
    ASSERT_NE(m_pMask->UpdateOutput(0), nullptr);
    EXPECT_EQ(Draws(), 0u);
    ASSERT_EQ(d3d9::GetCallCount(d3d9::ECall::Clear), 1u);
    // The log also holds the other device calls of the update, so the single Clear has to be
    // searched for. Its flag value 1 is D3DCLEAR_TARGET, without the depth and stencil bits.
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
    {
        d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
        if (Record.m_enuCall != d3d9::ECall::Clear)
            continue;
        EXPECT_EQ(Record.m_arrArgs[0], 1u) << "colour only";
        EXPECT_EQ(Record.m_arrArgs[1], 0xFF336699u);
        EXPECT_EQ(Record.m_arrArgs[3], 0u) << "stencil 0";
    }
    EXPECT_TRUE(m_pMask->m_arrTechniques.empty());

    // With the occlusion on, the base is the upscale pass instead.
    m_pMask->SetEnableSSAO(TSTrue);
    d3d9::ClearCalls();
    m_pMask->UpdateOutput(0);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Clear), 0u);
    EXPECT_EQ(m_pMask->m_arrTechniques, (std::vector<std::string>{"UpscaleSSAO"}));
    EXPECT_EQ(Draws(), 1u);
}

TEST_F(ShadowMaskFilter, TheTechniquesFollowTheMapsAndTheQuality)
{
    struct SCase
    {
        char const *             m_pcName;
        TSI32                    m_iSplits; // -1: no cascade map
        TSBool                   m_bTerrain;
        TSBool                   m_bHigh;
        std::vector<std::string> m_arrTechniques;
        // The defaults of the last two fields let most rows of the table leave them out.
        TSBool                   m_bPlaced     = TSTrue;
        TSI32                    m_iSplitDraws = -1; // -1: one per split
    };
    // The draws are one per split plus one for the terrain: two splits and terrain make 3. A
    // technique is started once for all splits, so it is listed once. In the last row three splits
    // are not placed, two of them end at 0, and only one is drawn.
    SCase const arrCases[] = {
        {"splits alone", 2, TSFalse, TSTrue, {"DSSM"}},
        {"splits and terrain", 2, TSTrue, TSTrue, {"SSM", "VSSM"}},
        {"low quality", 2, TSTrue, TSFalse, {"SSM_Low", "VSSM"}},
        {"no split: the terrain pass alone", 0, TSTrue, TSTrue, {"VSSM"}},
        {"a split ending at 0 is left out", 3, TSFalse, TSTrue, {"DSSM"}, TSFalse, 1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        m_pMask->SetHighQuality(Case.m_bHigh);
        if (Case.m_iSplits >= 0)
            UseCascade(Case.m_iSplits, 1000.0f, Case.m_bPlaced);
        if (Case.m_bTerrain)
            UseTerrain();
        // All cases share one mask, so its record is emptied before each update.
        m_pMask->m_arrTechniques.clear();
        d3d9::ClearCalls();
        ASSERT_NE(m_pMask->UpdateOutput(0), nullptr);
        EXPECT_EQ(m_pMask->m_arrTechniques, Case.m_arrTechniques);
        TSI32 const iSplitDraws = Case.m_iSplitDraws >= 0 ? Case.m_iSplitDraws : std::max(Case.m_iSplits, 0);
        EXPECT_EQ(Draws(), static_cast<TSU64>(iSplitDraws + (Case.m_bTerrain ? 1 : 0)));
        // The maps are detached before they are freed, and the pointers are set to null so that
        // neither the next case nor TearDown frees them again.
        m_pMask->SetCascadeShadowMap(nullptr);
        m_pMask->SetTerrainsShadowMap(nullptr);
        if (m_pCascade)
            m_pCascade->ReleaseReference();
        m_pCascade = nullptr;
        delete m_pTerrain;
        m_pTerrain = nullptr;
    }
}

TEST_F(ShadowMaskFilter, TheCascadeSetsItsFadeKernelAndFilterFromItsSizes)
{
    struct SCase
    {
        TSF32 m_fMaxDistance;
        TSF32 m_fFadeX;
        TSF32 m_fFadeY;
    };
    // A reach of 0 fades over the far clip instead of dividing by 0.
    SCase const arrCases[] = {{1000.0f, 25.0f, -4.0f}, {0.0f, 5.0f, -4.0f}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_fMaxDistance);
        UseCascade(2, Case.m_fMaxDistance);
        ASSERT_NE(m_pMask->UpdateOutput(0), nullptr);
        bCVector2 const vecFade = Value<bCVector2>("FadOut");
        EXPECT_NEAR(vecFade.GetX(), Case.m_fFadeX, 1e-4f);
        EXPECT_NEAR(vecFade.GetY(), Case.m_fFadeY, 1e-4f);
        // The kernel is 2.5 texels wide and the offsets are half a texel, all as fractions of the
        // map's side of 1024. A change of SetShadowMapSize in UseCascade has to be followed here.
        EXPECT_FLOAT_EQ(Value<TSF32>("DizzerKernelSize"), 2.5f / 1024.0f);
        bCVector4 const vecOffset = Value<bCVector4>("PCFFilterOffset");
        EXPECT_FLOAT_EQ(vecOffset.GetX(), -0.5f / 1024.0f);
        EXPECT_FLOAT_EQ(vecOffset.GetW(), 0.5f / 1024.0f);
        EXPECT_FLOAT_EQ(Value<bCVector2>("PCFFilterScale").GetX(), 1024.0f);
        EXPECT_EQ(Value<eCGfxImageData *>("ShadowTexture"), nullptr) << "cleared at the end";
        m_pMask->SetCascadeShadowMap(nullptr);
        m_pCascade->ReleaseReference();
        m_pCascade = nullptr;
    }
}

TEST_F(ShadowMaskFilter, AnAtlasOfUpTo48CellsDrawsThreePassesEachAndMore49IsSkipped)
{
    struct SCase
    {
        TSI32 m_iCells;
        TSU64 m_u64Draws;
    };
    // 48 cells with three passes each give 144 draws. One cell more and the whole atlas is left
    // out, not just the last cell, while the mask itself is still produced.
    SCase const arrCases[] = {{48, 144}, {49, 0}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iCells);
        UseAtlas(0, Case.m_iCells);
        d3d9::ClearCalls();
        ASSERT_NE(m_pMask->UpdateOutput(0), nullptr);
        EXPECT_EQ(Draws(), Case.m_u64Draws);
        // Checked for both rows: the kernel is set from the atlas size even when the atlas has too
        // many cells to be drawn. It is 2 texels here, against 2.5 for the cascade.
        EXPECT_FLOAT_EQ(Value<TSF32>("DizzerKernelSize"), 2.0f / 1024.0f);
        m_pMask->SetPackedShadowMaps(nullptr, 0);
        delete m_pAtlas;
        m_pAtlas = nullptr;
    }
    // The volumes are still there although the atlas was detached and deleted, so they belong to
    // the mask and are reused from frame to frame until the device is lost.
    ASSERT_NE(m_pMask->GetVolumeVisual(), nullptr);
    eCGfxVertexData * pVertices = nullptr;
    ASSERT_EQ(m_pMask->GetVolumeVisual()->GetAttachedVertexData(0, pVertices), bEResult_Ok);
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    ASSERT_EQ(pVertices->GetBufferDescription(VertexDesc), bEResult_Ok);
    // 19200 bytes at 80 per vertex are 240 vertices, or 5 for each of the 48 cells; the buffer has
    // its full size whatever the number of cells in use.
    EXPECT_EQ(VertexDesc.m_u32Size, 19200u);
    EXPECT_EQ(VertexDesc.m_u32Stride, 80u);
    EXPECT_TRUE(m_pMask->OnResetResources(TSFalse));
    EXPECT_EQ(m_pMask->GetVolumeVisual(), nullptr) << "device loss lets the volumes go";
}

TEST_F(ShadowMaskFilter, CellsCountByDepthFailInsideTheNearSphereAndTheStencilIsReleasedAfter)
{
    UseAtlas(1, 1);
    struct SExpected
    {
        TSU32 m_u32DepthFail;
        TSU32 m_u32Pass;
        TSU32 m_u32Func;
    };
    // Increment, decrement, then zero where not equal: on depth-fail for the
    // cell around the camera, on pass for the far one. A field of view
    // whose cosine is not above epsilon gives no near sphere: both cells
    // count by depth-fail, which is always right.
    SExpected const arrInsideThenOutside[] = {{7, 1, 8}, {8, 1, 8}, {2, 2, 6}, {1, 7, 8}, {1, 8, 8}, {2, 2, 6}};
    SExpected const arrBothInside[]        = {{7, 1, 8}, {8, 1, 8}, {2, 2, 6}, {7, 1, 8}, {8, 1, 8}, {2, 2, 6}};
    struct SCase
    {
        TSF32             m_fFieldOfView;
        SExpected const * m_pExpected;
    };
    // The cosine of 1.0 is about 0.54 and gives a near sphere; that of 1.5707964, a right angle,
    // is practically 0 and does not.
    SCase const arrCases[] = {{1.0f, arrInsideThenOutside}, {1.5707964f, arrBothInside}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_fFieldOfView);
        m_pCamera->AccessFieldOfView() = Case.m_fFieldOfView;
        m_pMask->m_arrPasses.clear();
        ASSERT_NE(m_pMask->UpdateOutput(0), nullptr);
        // Two cells with three passes each. This has to be an ASSERT, because the loop below
        // indexes all six entries.
        ASSERT_EQ(m_pMask->m_arrPasses.size(), 6u);
        for (size_t i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(m_pMask->m_arrPasses[i].m_enuMode, eCGfxShared::eEMasterStencil_On);
            EXPECT_EQ(m_pMask->m_arrPasses[i].m_Data.m_u32DepthFail, Case.m_pExpected[i].m_u32DepthFail);
            EXPECT_EQ(m_pMask->m_arrPasses[i].m_Data.m_u32Pass, Case.m_pExpected[i].m_u32Pass);
            EXPECT_EQ(m_pMask->m_arrPasses[i].m_Data.m_u32Func, Case.m_pExpected[i].m_u32Func);
        }
        // Starts as On, so the check passes only if the mixer really reports None.
        eCGfxShared::eEMasterStencil  enuMode = eCGfxShared::eEMasterStencil_On;
        eCGfxShared::eSGfxStencilData Data{};
        Mixer().GetMasterStencilTesting(enuMode, Data);
        EXPECT_EQ(enuMode, eCGfxShared::eEMasterStencil_None) << "later drawing is not masked";
    }
}

TEST_F(ShadowMaskFilter, TheShippedShadowMaskDocumentFeedsTheDepthMapAndTheNoiseIntoTheMask)
{
    bCString const  strPath("#K4:/data/raw/library/imageeffects/ShadowMask.xieff");
    eCImageEffect * pDocument = eCImageEffect::LoadRaw(strPath);
    ASSERT_NE(pDocument, nullptr);
    ASSERT_EQ(pDocument->GetImageFilter().GetCount(), 3);
    // The document lists the depth texture first, the noise second and the mask third; the checks
    // below depend on these positions.
    auto * pMask = dynamic_cast<eCImageFilterShadowMask *>(pDocument->GetImageFilter()[2]);
    ASSERT_NE(pMask, nullptr);
    EXPECT_NE(pMask->GetEffect(), nullptr);
    EXPECT_FALSE(pMask->GetEnableSSAO());
    EXPECT_EQ(pMask->GetClearColor(), 0xFFFFFFFFu);
    eCImageFilterBase::eSInput Depth, Noise;
    ASSERT_TRUE(pMask->GetInputAt(0, Depth));
    // The noise goes to input 2 and the depth map to input 0, the same slot the fixture uses for
    // its own mask.
    ASSERT_TRUE(pMask->GetInputAt(2, Noise));
    EXPECT_EQ(Depth.GetSource(), pDocument->GetImageFilter()[0]);
    EXPECT_EQ(Noise.GetSource(), pDocument->GetImageFilter()[1]);
    auto * pDepth = dynamic_cast<eCImageFilterTexture *>(pDocument->GetImageFilter()[0]);
    ASSERT_NE(pDepth, nullptr);
    EXPECT_EQ(pDepth->GetTextureMode().GetValue(), eEIFTextureMode_DepthBuffer);
    for (TSI32 i = 0; i < pDocument->GetImageFilter().GetCount(); ++i)
        pDocument->GetImageFilter()[i]->DisconnectAllInputs();
    pDocument->ReleaseReference();
}
