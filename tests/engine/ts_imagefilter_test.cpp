// The image-filter graph: its records, the scheduling and use counting,
// the render-target base (modes, sizes, sharing through the admin's pool,
// binding), the stored forms of filters and image effect documents with
// their links and bad input, and the image-filter admin (pool ageing,
// overlays, default effect, device reset, shut-down, save-game load).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefiltercopy.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/imagefilter/ts_imagefilterscene.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_imagefiltertesting.h"

// Small graphs of image filters are built on a test device, evaluated, and judged by what ran, in
// which order and into which images. The test filters leave a record in the global list behind
// g_ImageFilterRuns() when they draw; a case links filters with SetInputAt, evaluates through
// UpdateOutput, ExecuteJobs or an effect's Execute, and compares the records, the use counts and
// the admin's pool. The fixtures build on one another: ImageFilterGraph owns device, admin and
// filters, ImageEffectDocs adds owned effects, ImageEffectFiles a mounted file sandbox, and
// ImageFilterAdminOverlay two named effects. Because the run list is global, a case that evaluates
// repeatedly either clears it in between or expects the joined sequence.
TS_IMPLEMENT_PROPERTYOBJECT(eCTestImageFilterClear, eCImageFilterRTBase)
TS_IMPLEMENT_PROPERTYOBJECT(eCTestImageFilterFrame, eCTestImageFilterClear)

namespace
{
    typedef eCGfxShared                 G;
    typedef eCImageFilterBase::eSOutput FOutput;
    typedef eCImageFilterBase::eSInput  FInput;

    // Reads the run list without clearing it, so two evaluations in a row give their names joined:
    // a graph that runs S, B, F yields six entries after the second. Clear the list first to see
    // only the last evaluation.
    std::vector<std::string> RunNames()
    {
        std::vector<std::string> arrNames;
        for (SImageFilterRun const & Run : g_ImageFilterRuns())
            arrNames.push_back(Run.m_strName);
        return arrNames;
    }

    // Writes a job as its filter's name, a colon and the index it was scheduled for, so a whole
    // schedule compares as one vector: "S:0" is S for its output 0, "F:-1" is F drawing into the
    // frame buffer. The filter pointers are followed unchecked, so the jobs' filters must still be
    // alive.
    std::vector<std::string> JobNames(eCImageFilterBase::eCJobArray const & a_arrJobs)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_arrJobs.GetCount(); ++i)
            arrNames.push_back(std::string(a_arrJobs[i].m_pFilter->GetName().GetText()) + ":" +
                               std::to_string(a_arrJobs[i].m_iIndex));
        return arrNames;
    }

    // Returns a copy of the whole stream and leaves the stream at its start, so that a test can
    // compare the bytes and then hand the same stream straight to OnRead. An empty stream gives an
    // empty vector without a buffer being asked for.
    std::vector<TSU8> StreamBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        // After a write the position stands behind the data, so the buffer has to be asked for
        // from the start. The second seek below puts the position back there whatever GetBuffer
        // did to it.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * p = u32Size ? a_Stream.GetBuffer(u32Size) : nullptr;
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return p ? std::vector<TSU8>(p, p + u32Size) : std::vector<TSU8>();
    }

    // Reads from the host's file system, not through the engine's archives. A file that cannot be
    // opened gives an empty string and no error, so the failure only shows in the caller when the
    // document does not load. Binary mode keeps line ends as they are stored.
    std::string HostFile(std::string const & a_strPath)
    {
        std::ifstream In(a_strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // Appends the low byte first by shifting, so the expected bytes do not depend on the host's
    // own byte order: 300, which is 0x12C, becomes 2C 01 00 00. Negative numbers are passed as
    // their unsigned pattern, -2 as 0xFFFFFFFE.
    void PutU32(std::vector<TSU8> & a_arrBytes, TSU32 a_u32Value)
    {
        for (TSI32 i = 0; i < 4; ++i)
            a_arrBytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
    }

    // The graph tests run on a device and an admin of their own; every
    // filter and image is given back by the end (the fixture checks the
    // stand-in's live objects).
    class ImageFilterGraph : public GfxAdminTest
    {
    protected:
        // The base fixture comes first, then the device, then the admin. The run list is emptied
        // here as well as in TearDown, since it outlives the fixture and a leftover record would
        // shift the indices the cases use.
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            g_ImageFilterRuns().clear();
            m_pAdmin = new eCImageFilterAdmin;
            // Creating the admin is what makes GetInstance answer it. An instance left over from
            // an earlier case would show here as another pointer and stop the case before its body
            // runs.
            ASSERT_EQ(eCImageFilterAdmin::GetInstance(), m_pAdmin);
        }
        void TearDown() override
        {
            // All links are cut before the first reference is dropped. An input holds a reference
            // to its source, so two filters that read each other would otherwise keep each other
            // alive after the fixture has let go of both.
            for (eCImageFilterBase * pFilter : m_arrFilters)
                pFilter->DisconnectAllInputs();
            for (eCImageFilterBase * pFilter : m_arrFilters)
                pFilter->ReleaseReference();
            m_arrFilters.clear();
            // The admin goes after the filters, so a filter that still keeps a target can hand it
            // back while the pool is there. m_pAdmin is used unchecked: a case that releases the
            // admin itself has to put a new one in its place before it ends.
            m_pAdmin->Shutdown();
            m_pAdmin->ReleaseReference();
            g_ImageFilterRuns().clear();
            GfxAdminTest::TearDown();
        }
        // The fixture takes over the reference that comes with the new filter and releases it in
        // TearDown; the returned pointer is only borrowed. A case that destroys a filter early
        // must first erase it from m_arrFilters, or it would be released twice.
        template <typename T = eCTestImageFilterClear> T * Make(char const * a_pcName)
        {
            T * pFilter = g_NewImageFilter<T>(a_pcName);
            m_arrFilters.push_back(pFilter);
            return pFilter;
        }
        // A texture filter of an absolute size.
        eCTestImageFilterClear * MakeSized(char const * a_pcName, TSI32 a_iWidth, TSI32 a_iHeight)
        {
            eCTestImageFilterClear * pFilter = Make(a_pcName);
            // An absolute size needs no input to be derived from, which lets the filter stand at
            // the head of a chain. In the default relative mode an unconnected filter has no size
            // and its update fails.
            pFilter->SetSizeMode(eEIFSizeMode_Absolute);
            pFilter->SetOutputSize(bCPoint(a_iWidth, a_iHeight));
            return pFilter;
        }
        // The uses of the output that are scheduled and not yet drawn. AddJobs raises the count
        // and running the jobs takes it down again, so it is expected to be 0 between complete
        // evaluations.
        static TSI32 UseCount(eCImageFilterRTBase const & a_Filter) { return a_Filter.GetOutput().m_iUseCount; }

        // One reference of the fixture's own. It must point to a live admin when TearDown starts.
        eCImageFilterAdmin *             m_pAdmin = nullptr;
        // Holds one reference per entry, in order of creation. References taken by links or by an
        // effect's filter array come on top of these.
        std::vector<eCImageFilterBase *> m_arrFilters;
    };
} // namespace

// --- records ----------------------------------------------------------------------------------

TEST_F(ImageFilterGraph, OutputRecordsCountTheirImageAndAssignmentKeepsTheUseCount)
{
    eCGfxImageData * pImage = m_pAdmin->AllocRenderTarget(G::eEColorFormat_A8R8G8B8, bCPoint(8, 8));
    ASSERT_NE(pImage, nullptr);
    // The count is measured instead of assumed, because the pool holds references of its own and
    // only the differences matter here.
    TSU32 const u32Before = pImage->GetReferenceCount();
    {
        FOutput Source;
        Source.SetImage(pImage);
        Source.m_strName   = "ColorOut";
        Source.m_Size      = bCPoint(8, 8);
        Source.m_iUseCount = 5;
        EXPECT_EQ(pImage->GetReferenceCount(), u32Before + 1);
        FOutput Assigned;
        // Different counts on the two sides, 2 and 5, show which one survives. Assignment leaves
        // the 2 alone, while the copy constructor below has no earlier count to keep and takes the
        // 5.
        Assigned.m_iUseCount = 2;
        Assigned             = Source;
        EXPECT_EQ(Assigned.m_iUseCount, 2) << "assignment keeps the destination's count";
        EXPECT_EQ(Assigned.GetImage(), pImage);
        EXPECT_STREQ(Assigned.m_strName.GetText(), "ColorOut");
        FOutput const Copied(Source);
        EXPECT_EQ(Copied.m_iUseCount, 5) << "the copy carries the source's count";
        // Assigning a record to itself must not lose the image, which could happen if the old
        // image were released before the new one is taken. The total of u32Before + 3 that follows
        // is one reference each for Source, Assigned and Copied.
        Assigned = Assigned;
        EXPECT_EQ(pImage->GetReferenceCount(), u32Before + 3);
    }
    // The three records have left their scope, and each destructor has given back the one
    // reference its record held.
    EXPECT_EQ(pImage->GetReferenceCount(), u32Before);
}

TEST_F(ImageFilterGraph, InputRecordsHoldTheirSourceAndSelfAssignmentKeepsIt)
{
    eCTestImageFilterClear * pSource = Make("Source");
    TSU32 const              u32Base = pSource->GetReferenceCount();
    {
        FInput Input;
        Input.SetSource(pSource);
        Input.m_iOutputIndex = 3;
        // If the old source were released before the new one is stored, self-assignment could drop
        // the record's only hold on it. Neither the source nor the output index 3 may change.
        Input                = Input;
        EXPECT_EQ(Input.GetSource(), pSource);
        FInput const Copy(Input);
        EXPECT_EQ(Copy.m_iOutputIndex, 3);
        // One reference for Input and one for Copy. Clearing Input below gives back the first, the
        // end of the block the second, so the count returns to u32Base.
        EXPECT_EQ(pSource->GetReferenceCount(), u32Base + 2);
        Input.SetSource(nullptr);
        EXPECT_EQ(Input.m_iOutputIndex, 3) << "the output index stays";
    }
    EXPECT_EQ(pSource->GetReferenceCount(), u32Base);
}

// --- scheduling -------------------------------------------------------------------------------

TEST_F(ImageFilterGraph, TwoReadersOfOneSourceScheduleItOnceAndCountBothUses)
{
    eCTestImageFilterClear * pSource = MakeSized("S", 64, 64);
    eCTestImageFilterClear * pLeft   = Make("L");
    eCTestImageFilterClear * pRight  = Make("R");
    eCTestImageFilterFrame * pFinal  = Make<eCTestImageFilterFrame>("F");
    // The graph is a diamond: L and R both read S, and F reads L and R. S can be reached on two
    // paths, which is the case where a plain walk would list it twice.
    pLeft->SetInputAt(0, pSource, 0);
    pRight->SetInputAt(0, pSource, 0);
    pFinal->SetInputAt(0, pLeft, 0);
    pFinal->SetInputAt(1, pRight, 0);

    eCImageFilterBase::eCJobArray arrJobs;
    // The index -1 asks a filter to draw into the frame buffer, where 0 and above name an output.
    // F has no output, so -1 is the index it accepts.
    ASSERT_TRUE(pFinal->AddJobs(-1, arrJobs));
    // The walk goes through the inputs in order and lists a filter after what it reads. L brings
    // in S; when R reaches S again the job is already listed, so no second one is added, yet the
    // use is counted, which makes S's count 2.
    EXPECT_EQ(JobNames(arrJobs), (std::vector<std::string>{"S:0", "L:0", "R:0", "F:-1"}));
    EXPECT_EQ(UseCount(*pSource), 2);
    EXPECT_EQ(UseCount(*pLeft), 1);
    eCImageFilterBase::ExecuteJobs(arrJobs);
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"S", "L", "R", "F"}));
    // A reader gives its uses back once it has drawn: S goes from 2 to 1 after L and to 0 after R,
    // and only then may its image be handed on. Giving it back after L would let R draw into the
    // image it reads.
    EXPECT_EQ(UseCount(*pSource), 0);
    EXPECT_EQ(UseCount(*pLeft), 0);
    EXPECT_EQ(UseCount(*pRight), 0);
    // Every shared target went back to the pool after its last reader.
    for (TSI32 i = 0; i < m_pAdmin->GetRenderTargetPool().GetCount(); ++i)
        EXPECT_FALSE(m_pAdmin->GetRenderTargetPool()[i].m_bInUse) << i;
    // The output record must let go of an image that went back to the pool; otherwise the filter
    // would go on pointing at a target that another job may be drawing into.
    EXPECT_EQ(pSource->GetOutput().GetImage(), nullptr);
}

TEST_F(ImageFilterGraph, EveryFiltersInputSourceIsTheOneItsInputRecordHands)
{
    // The scheduling reads the links through GetInputSource: for the
    // engine's filters that keep their inputs and for a filter that only
    // answers GetInputAt (the default), it must name the record's source
    // and output index, and nothing where the record names none.
    eCTestImageFilterClear * pSource = MakeSized("S", 16, 16);
    eCImageFilterCopy *      pCopy   = Make<eCImageFilterCopy>("C");
    eCTestImageFilterClear * pPlain  = Make("P");
    struct SCase
    {
        char const *        m_pcWhat;
        eCImageFilterBase * m_pFilter;
        TSI32               m_iIndex;
        eCImageFilterBase * m_pSource;
        TSI32               m_iOutput;
    };
    // The cases run in this order on the same two filters, so links stay from one to the next: the
    // last case links input 0 of P to output 5 while its input 1 still names output 2. S has no
    // such outputs, which does no harm as P is not scheduled here; only the stored numbers are
    // compared.
    SCase const arrCases[] = {
        {"the copy, unlinked", pCopy, 0, nullptr, 0},
        {"the copy, linked", pCopy, 0, pSource, 0},
        {"the record's own, unlinked", pPlain, 1, nullptr, 0},
        {"the record's own, linked", pPlain, 1, pSource, 2},
        {"the record's own, its other input linked", pPlain, 0, pSource, 5},
    };
    for (SCase const & Case : arrCases)
    {
        Case.m_pFilter->SetInputAt(Case.m_iIndex, Case.m_pSource, Case.m_iOutput);
        // Starts at -1 and ends at the input count itself, one step beyond the valid range on both
        // sides, so the two ways of asking are also compared where there is no such input.
        for (TSI32 iIndex = -1; iIndex <= Case.m_pFilter->GetInputCount(); ++iIndex)
        {
            eCImageFilterBase::eSInput Record;
            TSBool const               bRecord = Case.m_pFilter->GetInputAt(iIndex, Record);
            // A marker that no case uses as an output index. GetInputSource must leave the
            // variable alone when it finds no source, so -7 is expected back for an unlinked or
            // out-of-range input.
            TSI32                      iOutput = -7;
            eCImageFilterBase * const  pFound  = Case.m_pFilter->GetInputSource(iIndex, iOutput);
            EXPECT_EQ(pFound, bRecord ? Record.GetSource() : nullptr) << Case.m_pcWhat << ", input " << iIndex;
            EXPECT_EQ(iOutput, pFound ? Record.m_iOutputIndex : -7) << Case.m_pcWhat << ", input " << iIndex;
        }
    }
    // The copy's linked source is scheduled through it.
    eCImageFilterBase::eCJobArray arrJobs;
    ASSERT_TRUE(pCopy->AddJobs(0, arrJobs));
    ASSERT_EQ(arrJobs.GetCount(), 2);
    EXPECT_EQ(arrJobs[0].m_pFilter, pSource);
    EXPECT_EQ(arrJobs[0].m_iIndex, 0);
    // Adding the jobs raised the source's use count; running them takes it down again and returns
    // its target to the pool.
    eCImageFilterBase::ExecuteJobs(arrJobs);
}

TEST_F(ImageFilterGraph, ACycleIsWalkedOnceAndEnds)
{
    eCTestImageFilterClear * pA = MakeSized("A", 16, 16);
    eCTestImageFilterClear * pB = MakeSized("B", 16, 16);
    pA->SetInputAt(0, pB, 0);
    pB->SetInputAt(0, pA, 0);
    eCImageFilterBase::eCJobArray arrJobs;
    ASSERT_TRUE(pA->AddJobs(0, arrJobs));
    // Asking A first enters B, and B's input leads back to A, which is still being walked and is
    // not entered again. B is therefore complete first and A follows. Without that stop the two
    // would call each other without end.
    EXPECT_EQ(JobNames(arrJobs), (std::vector<std::string>{"B:0", "A:0"}));
}

TEST_F(ImageFilterGraph, TheBaseSchedulesEveryIndexAndTwoIndicesAreTwoJobs)
{
    eCImageFilterScene * pScene = Make<eCImageFilterScene>("Scene");
    // Made by the type's own factory and not by Make, so the name has to be set and the filter put
    // into m_arrFilters by hand to have it released in TearDown.
    eCImageFilterBase *  pPlain = static_cast<eCImageFilterBase *>(eCImageFilterBase::CreateObject());
    pPlain->SetName(bCString("P"));
    m_arrFilters.push_back(pPlain);
    eCImageFilterBase::eCJobArray arrJobs;
    pPlain->AddJobs(0, arrJobs);
    pPlain->AddJobs(3, arrJobs);
    pPlain->AddJobs(3, arrJobs);
    // A job is identified by its filter and its index together: 0 and 3 make two jobs, and the
    // second request for 3 adds nothing.
    EXPECT_EQ(JobNames(arrJobs), (std::vector<std::string>{"P:0", "P:3"}));
    EXPECT_EQ(pPlain->UpdateOutput(-1), nullptr);
    // The scene filter's outputs come from one job.
    eCImageFilterBase::eCJobArray arrScene;
    pScene->AddJobs(1, arrScene);
    pScene->AddJobs(-1, arrScene);
    // The requests for output 1 and for -1 both end in the single job with index 0, unlike the
    // plain filter above, which keeps each index as its own job.
    EXPECT_EQ(JobNames(arrScene), (std::vector<std::string>{"Scene:0"}));
    FOutput Output;
    // Output 1 is the last one the scene filter answers for, so the request for 2 has to be
    // refused.
    EXPECT_TRUE(pScene->GetOutputAt(1, Output));
    EXPECT_STREQ(Output.m_strName.GetText(), "DepthOut");
    EXPECT_FALSE(pScene->GetOutputAt(2, Output));
    pPlain->DisconnectAllInputs(); // no inputs: nothing happens
}

TEST_F(ImageFilterGraph, AFrameBufferFilterHasNoOutputAndRunsOnlyForNegativeIndices)
{
    eCTestImageFilterFrame * pFrame = Make<eCTestImageFilterFrame>("F");
    FOutput                  Output;
    EXPECT_EQ(pFrame->GetOutputCount(), 0);
    EXPECT_FALSE(pFrame->GetOutputAt(0, Output));
    eCImageFilterBase::eCJobArray arrJobs;
    // The refusal must also leave the job array as it was, since a caller collects jobs of many
    // filters in the same array. This is the mirror image of a texture filter, which accepts 0 and
    // refuses -1.
    EXPECT_FALSE(pFrame->AddJobs(0, arrJobs));
    EXPECT_EQ(arrJobs.GetCount(), 0);
    EXPECT_TRUE(pFrame->AddJobs(-1, arrJobs));
    EXPECT_EQ(arrJobs.GetCount(), 1);

    void * pBound = nullptr;
    void * pDepth = nullptr;
    Mixer().GetRenderTarget(pBound, pDepth);
    // The null answer is no failure here: a frame-buffer filter has no image to return, and only
    // the run list shows that it has drawn.
    EXPECT_EQ(pFrame->UpdateOutput(-1), nullptr);
    ASSERT_EQ(g_ImageFilterRuns().size(), 1u);
    EXPECT_EQ(g_ImageFilterRuns()[0].m_pBoundColour, pBound) << "drawn into the bound target";
    EXPECT_EQ(pFrame->UpdateOutput(0), nullptr);
    EXPECT_EQ(g_ImageFilterRuns().size(), 1u) << "index 0 schedules nothing";
}

TEST_F(ImageFilterGraph, ATextureFilterTakesIndexZeroOnly)
{
    eCTestImageFilterClear * pFilter = MakeSized("T", 32, 32);
    // -1 belongs to frame-buffer filters, 1 is the first index past the only output, and 7 lies
    // further out. None of them may add a job, fill a record or move the use count.
    for (TSI32 iIndex : {-1, 1, 7})
    {
        FOutput                       Output;
        eCImageFilterBase::eCJobArray arrJobs;
        EXPECT_FALSE(pFilter->AddJobs(iIndex, arrJobs)) << iIndex;
        EXPECT_EQ(arrJobs.GetCount(), 0) << iIndex;
        EXPECT_FALSE(pFilter->GetOutputAt(iIndex, Output)) << iIndex;
        EXPECT_FALSE(pFilter->AddRefOutputAt(iIndex)) << iIndex;
        EXPECT_FALSE(pFilter->ReleaseOutputAt(iIndex)) << iIndex;
    }
    EXPECT_EQ(UseCount(*pFilter), 0);
    // The answer tells whether the index names an output, not whether a use was pending, so it is
    // true even at a count of 0. The count must not go below 0, or the next scheduled use would be
    // lost in bringing it back up.
    EXPECT_TRUE(pFilter->ReleaseOutputAt(0));
    EXPECT_EQ(UseCount(*pFilter), 0) << "a release at 0 stays at 0";
}

// --- the render-target base -------------------------------------------------------------------

TEST_F(ImageFilterGraph, TheRenderTargetBaseStartsWithItsDefaults)
{
    // Made with Make and not MakeSized, which would already have replaced the size mode and the
    // output size under test.
    eCTestImageFilterClear * pFilter = Make("T");
    EXPECT_EQ(pFilter->GetOutputMode().GetValue(), eEIFOutputMode_Texture);
    EXPECT_EQ(pFilter->GetSizeMode().GetValue(), eEIFSizeMode_Relative);
    EXPECT_TRUE(pFilter->GetOutputSize() == bCPoint(512, 512));
    EXPECT_EQ(pFilter->GetInputSizeScale().GetX(), 1.0f);
    EXPECT_EQ(pFilter->GetInputSizeScale().GetY(), 1.0f);
    EXPECT_EQ(pFilter->GetInputSizeIndex(), 0);
    EXPECT_EQ(pFilter->GetColorFormat().GetValue(), G::eEColorFormat_A8R8G8B8);
    EXPECT_TRUE(pFilter->GetShareTexture());
    EXPECT_STREQ(pFilter->GetOutput().m_strName.GetText(), "ColorOut");
    // Looks each property up by its name in the type's own table; one that is renamed or not
    // registered gives a null template here.
    for (char const * pcName :
         {"OutputMode", "SizeMode", "OutputSize", "InputSizeScale", "InputSizeIndex", "ColorFormat", "ShareTexture"})
        EXPECT_NE(eCImageFilterRTBase::GetThisType().FindPropertyTemplate(bCString(pcName)), nullptr) << pcName;
}

TEST_F(ImageFilterGraph, RelativeSizesFollowTheSourceScaledAndRoundedUp)
{
    struct SCase
    {
        TSI32 m_iWidth, m_iHeight;
        TSF32 m_fScaleX, m_fScaleY;
        TSI32 m_iWantWidth, m_iWantHeight;
    };
    // The products are rounded up per axis: 1023 * 0.5 = 511.5 gives 512 and 767 * 0.5 = 383.5
    // gives 384, while 640 * 0.25 = 160 is exact and stays. In the last case 3 * 0.1 = 0.3 becomes
    // 1, so a small source never scales down to an empty target.
    SCase const arrCases[] = {
        {1023, 767, 0.5f, 0.5f, 512, 384},
        {1023, 767, 1.0f, 1.0f, 1023, 767},
        {640, 480, 0.25f, 1.0f, 160, 480},
        {3, 3, 0.1f, 0.1f, 1, 1},
    };
    for (SCase const & Case : arrCases)
    {
        eCTestImageFilterClear * pSource = MakeSized("S", Case.m_iWidth, Case.m_iHeight);
        eCTestImageFilterClear * pReader = Make("R");
        pReader->SetInputAt(0, pSource, 0);
        pReader->SetInputSizeScale(bCVector2(Case.m_fScaleX, Case.m_fScaleY));
        // One call does the whole evaluation: it schedules the source before the reader, runs
        // both, and returns the reader's image. The size is worked out on the way and is stored as
        // the reader's output size, which the next check reads.
        eCGfxImageData * pImage = pReader->UpdateOutput(0);
        ASSERT_NE(pImage, nullptr) << Case.m_iWidth;
        EXPECT_TRUE(pReader->GetOutputSize() == bCPoint(Case.m_iWantWidth, Case.m_iWantHeight))
            << Case.m_iWidth << "x" << Case.m_iHeight << " * " << Case.m_fScaleX << " gives "
            << pReader->GetOutputSize().GetX() << "x" << pReader->GetOutputSize().GetY();
        EXPECT_EQ(pImage->GetLayersDescription().m_u32Width, static_cast<TSU32>(Case.m_iWantWidth));
        ASSERT_FALSE(g_ImageFilterRuns().empty());
        // The last record is the reader's, as its source has to run first. The viewport starts at
        // 0, so its right and bottom edges are the width and the height.
        EXPECT_EQ(g_ImageFilterRuns().back().m_Viewport.m_Rect.GetRight(), Case.m_iWantWidth);
        EXPECT_EQ(g_ImageFilterRuns().back().m_Viewport.m_Rect.GetBottom(), Case.m_iWantHeight);
        g_ImageFilterRuns().clear();
    }
}

TEST_F(ImageFilterGraph, WithoutASizeSourceTheUpdateFailsAndHoldsNoImage)
{
    eCTestImageFilterClear * pReader = Make("R"); // relative, input 0 unconnected
    EXPECT_EQ(pReader->UpdateOutput(0), nullptr);
    eCTestImageFilterClear * pFar = Make("Far");
    pFar->SetInputSizeIndex(5); // no such input
    // S is linked to input 0, but the size is to come from input 5. Far's source can therefore be
    // drawn, and takes the single pool entry counted at the end, while Far itself gets no size and
    // no target.
    pFar->SetInputAt(0, MakeSized("S", 8, 8), 0);
    EXPECT_EQ(pFar->UpdateOutput(0), nullptr);
    // A size with one empty side is refused even in absolute mode, where no input is involved.
    eCTestImageFilterClear * pZero = MakeSized("Z", 0, 16);
    EXPECT_EQ(pZero->UpdateOutput(0), nullptr);
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 1) << "only the source of Far took a target";
}

TEST_F(ImageFilterGraph, DrawingBindsTheTargetWithAViewportOverItsSizeAndRestoresTheBoundState)
{
    // Width and height differ, so that swapped axes would show in the viewport.
    eCTestImageFilterClear * pFilter = MakeSized("T", 96, 48);
    void *                   pBound  = nullptr;
    void *                   pDepth  = nullptr;
    // The bound target and the viewport are noted before the update. Drawing replaces both, and
    // whoever called the update relies on finding them as they were.
    Mixer().GetRenderTarget(pBound, pDepth);
    G::eSGfxViewport Before{};
    Mixer().GetViewport(Before);
    eCGfxImageData * pImage = pFilter->UpdateOutput(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(g_ImageFilterRuns().size(), 1u);
    SImageFilterRun const & Run     = g_ImageFilterRuns()[0];
    void *                  pHandle = nullptr;
    // The record notes which colour target was bound at the moment the filter drew; it has to be
    // the handle of the very image that the update returned.
    ASSERT_EQ(pImage->GetRenderTargetHandle(G::eECubeMapFace_None, pHandle), bEResult_Ok);
    EXPECT_EQ(Run.m_pBoundColour, pHandle);
    EXPECT_TRUE(Run.m_Viewport.m_Rect.GetLeft() == 0 && Run.m_Viewport.m_Rect.GetTop() == 0 &&
                Run.m_Viewport.m_Rect.GetRight() == 96 && Run.m_Viewport.m_Rect.GetBottom() == 48);
    EXPECT_EQ(Run.m_Viewport.m_fMinZ, 0.0f);
    EXPECT_EQ(Run.m_Viewport.m_fMaxZ, 1.0f);
    void * pAfter      = nullptr;
    void * pAfterDepth = nullptr;
    Mixer().GetRenderTarget(pAfter, pAfterDepth);
    G::eSGfxViewport After{};
    Mixer().GetViewport(After);
    EXPECT_EQ(pAfter, pBound);
    EXPECT_EQ(pAfterDepth, pDepth);
    EXPECT_TRUE(After.m_Rect == Before.m_Rect);
}

TEST_F(ImageFilterGraph, ASharedTargetIsHandedToTheNextJobOnceItsReaderHasDrawn)
{
    // A -> B -> C -> F: A's target is free after B has drawn, so C gets it.
    eCTestImageFilterClear * pA = MakeSized("A", 64, 64);
    eCTestImageFilterClear * pB = Make("B");
    eCTestImageFilterClear * pC = Make("C");
    eCTestImageFilterFrame * pF = Make<eCTestImageFilterFrame>("F");
    pB->SetInputAt(0, pA, 0);
    pC->SetInputAt(0, pB, 0);
    pF->SetInputAt(0, pC, 0);
    pF->UpdateOutput(-1);
    ASSERT_EQ(RunNames(), (std::vector<std::string>{"A", "B", "C", "F"}));
    auto const & arrRuns = g_ImageFilterRuns();
    // B reads A's image while it draws into its own, so these two can never be the same. By the
    // time C is drawn A's only use is over, and C takes that target. Three texture filters in a
    // row thus need just two pool entries.
    EXPECT_NE(arrRuns[0].m_pImage, arrRuns[1].m_pImage);
    EXPECT_EQ(arrRuns[2].m_pImage, arrRuns[0].m_pImage);
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 2);
    // Without sharing a filter keeps its target from frame to frame.
    pA->SetShareTexture(TSFalse);
    g_ImageFilterRuns().clear();
    pF->UpdateOutput(-1);
    eCGfxImageData * pKept = pA->GetOutput().GetImage();
    ASSERT_NE(pKept, nullptr);
    pF->UpdateOutput(-1);
    EXPECT_EQ(pA->GetOutput().GetImage(), pKept);
    // Switching sharing on with no use pending hands it back at once.
    pA->SetShareTexture(TSTrue);
    EXPECT_EQ(pA->GetOutput().GetImage(), nullptr);
}

TEST_F(ImageFilterGraph, AKeptTargetThatNoLongerFitsGoesBackToThePool)
{
    eCTestImageFilterClear * pFilter = MakeSized("T", 40, 30);
    pFilter->SetShareTexture(TSFalse);
    eCGfxImageData * pFirst = pFilter->UpdateOutput(0);
    ASSERT_NE(pFirst, nullptr);
    // A window resize drags through many sizes: no target stays in use.
    for (TSI32 iWidth = 41; iWidth < 61; ++iWidth)
    {
        // Each new width makes the kept target unfit, so the update must free it before it takes
        // another. The loop covers the 20 widths from 41 to 60; counting the first target, 21
        // sizes have been used and only the last may still be held.
        pFilter->SetOutputSize(bCPoint(iWidth, 30));
        ASSERT_NE(pFilter->UpdateOutput(0), nullptr);
    }
    TSI32 iInUse = 0;
    for (TSI32 i = 0; i < m_pAdmin->GetRenderTargetPool().GetCount(); ++i)
        iInUse += m_pAdmin->GetRenderTargetPool()[i].m_bInUse ? 1 : 0;
    EXPECT_EQ(iInUse, 1);
    // The old targets were all freed without a frame passing in between, so they reach the age
    // limit together at the third Process. The kept target is in use and does not age.
    for (TSI32 i = 0; i < 3; ++i)
        m_pAdmin->Process(0.0f);
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 1) << "the freed targets aged out";
    // A filter that is destroyed hands its kept target back too.
    std::erase(m_arrFilters, pFilter);
    pFilter->ReleaseReference();
    EXPECT_FALSE(m_pAdmin->GetRenderTargetPool()[0].m_bInUse);
}

TEST_F(ImageFilterGraph, DeviceLossFreesTheTargetsAndTheNextUpdateTakesANewOne)
{
    eCTestImageFilterClear * pFilter = MakeSized("T", 32, 32);
    // Without sharing the filter still holds its image when the device is lost. A shared target
    // would already be back in the pool, and the filter would have nothing to give up.
    pFilter->SetShareTexture(TSFalse);
    ASSERT_NE(pFilter->UpdateOutput(0), nullptr);
    // Two holders have to let go: the filters clear their output records and the admin empties its
    // pool. A pool emptied alone would leave the filter with an image that the pool no longer
    // knows.
    EXPECT_EQ(m_pAdmin->ResetResources(TSFalse), bEResult_Ok);
    EXPECT_EQ(pFilter->GetOutput().GetImage(), nullptr);
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 0);
    EXPECT_EQ(m_pAdmin->RestoreResources(TSFalse), bEResult_Ok);
    EXPECT_NE(pFilter->UpdateOutput(0), nullptr);
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 1);

    // One filter that fails makes the walk report 0; the others are still
    // reached and the pool is still emptied.
    struct SFailingFilter : eCTestImageFilterClear
    {
        // Does the base's work first and then answers with a failure, so its own target is let go
        // as usual and only the reported result differs.
        TSBool OnResetResources(TSBool a_bFlag) override
        {
            eCTestImageFilterClear::OnResetResources(a_bFlag);
            return TSFalse;
        }
        TSBool OnRestoreResources(TSBool) override { return TSFalse; }
    };
    SFailingFilter * pFailing = new SFailingFilter;
    // Created with new and not through Make, so it is entered here by hand for its release in
    // TearDown.
    m_arrFilters.push_back(pFailing);
    EXPECT_EQ(m_pAdmin->ResetResources(TSTrue), bEResult_False);
    // The update before had given pFilter a new target, so there is something to free again, and
    // the failing neighbour must not prevent it. The failure only turns the admin's answer into
    // bEResult_False.
    EXPECT_EQ(pFilter->GetOutput().GetImage(), nullptr);
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 0);
    EXPECT_EQ(m_pAdmin->RestoreResources(TSTrue), bEResult_False);
}

// --- the pool ---------------------------------------------------------------------------------

TEST_F(ImageFilterGraph, ThePoolReusesTheFirstFreeTargetOfAFormatAndSize)
{
    bCPoint const    Size(64, 32);
    eCGfxImageData * pFirst  = m_pAdmin->AllocRenderTarget(G::eEColorFormat_A8R8G8B8, Size);
    eCGfxImageData * pSecond = m_pAdmin->AllocRenderTarget(G::eEColorFormat_A8R8G8B8, Size);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // The first target is still in use when the second is asked for, so an equal format and size
    // is not enough to be given it.
    EXPECT_NE(pFirst, pSecond);
    G::eSGfxLayersDesc const & Desc = pFirst->GetLayersDescription();
    EXPECT_EQ(Desc.m_u32Width, 64u);
    EXPECT_EQ(Desc.m_u32Height, 32u);
    EXPECT_EQ(Desc.m_u32Usage, 1u);
    EXPECT_EQ(Desc.m_enuPool, G::eEPoolType_Default);
    EXPECT_STREQ(Desc.m_pcLabel, "eCImageFilterAdmin::AllocRenderTarget");
    // Freed in the opposite order of their creation. Getting pFirst back then shows that the place
    // in the pool decides and not which target was freed last.
    m_pAdmin->FreeRenderTarget(pSecond);
    m_pAdmin->FreeRenderTarget(pFirst);
    EXPECT_EQ(m_pAdmin->AllocRenderTarget(G::eEColorFormat_A8R8G8B8, Size), pFirst);
    // pSecond is free and has the right size, but the other format rules it out. A third entry is
    // made for the request, which the count below confirms.
    EXPECT_EQ(m_pAdmin->AllocRenderTarget(G::eEColorFormat_R32F, Size) == pSecond, false) << "another format";
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 3);
    m_pAdmin->FreeRenderTarget(nullptr);
    // An image that the pool never made. Freeing it, like freeing null, must leave the entries
    // alone; the test holds the only reference it knows of and gives it back itself.
    eCGfxImageData * pStranger = new eCGfxImageData;
    m_pAdmin->FreeRenderTarget(pStranger);
    pStranger->ReleaseReference();
    EXPECT_TRUE(m_pAdmin->GetRenderTargetPool()[0].m_bInUse);
}

TEST_F(ImageFilterGraph, AFreedTargetSurvivesTwoFramesAndGoesAtTheThird)
{
    m_pAdmin->Process(0.0f); // the counter at 1: F
    eCGfxImageData * pImage = m_pAdmin->AllocRenderTarget(G::eEColorFormat_A8R8G8B8, bCPoint(16, 16));
    ASSERT_NE(pImage, nullptr);
    // Freeing notes the current frame, F = 1. Each Process checks the age before it moves the
    // counter on, so the three calls below see 1, 2 and 3, and the entry goes at 3. A target that
    // is freed and taken again in every frame is therefore not created anew each time.
    m_pAdmin->FreeRenderTarget(pImage);
    m_pAdmin->Process(0.0f); // sees F
    m_pAdmin->Process(0.0f); // sees F + 1
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 1);
    m_pAdmin->Process(0.0f); // sees F + 2
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 0);
    // One handed out again in time stays.
    eCGfxImageData * pAgain = m_pAdmin->AllocRenderTarget(G::eEColorFormat_A8R8G8B8, bCPoint(16, 16));
    // An entry in use is kept however many frames pass; only the time since it was freed counts.
    for (TSI32 i = 0; i < 5; ++i)
        m_pAdmin->Process(0.0f);
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 1);
    m_pAdmin->FreeRenderTarget(pAgain);
}

TEST_F(ImageFilterGraph, AFailedCreationLeavesNoPoolEntry)
{
    // The stand-in refuses a texture format it does not know.
    EXPECT_EQ(m_pAdmin->AllocRenderTarget(static_cast<G::eEColorFormat>(0x7777), bCPoint(16, 16)), nullptr);
    // An entry without an image would be met by later searches of the pool, so it may only be
    // added once the texture exists.
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 0);
}

// --- filter stored forms ----------------------------------------------------------------------

TEST_F(ImageFilterGraph, TheFilterBlockIsTheVersionTheRectangleAndTheFlag)
{
    eCTestImageFilterClear * pFilter = Make("T");
    // The values are picked to expose mistakes in the stored form: -2 shows how a negative number
    // is written, and 0x01020304 has four different bytes, which shows their order.
    pFilter->GetEditorLayout().m_Rect.SetRect(1, -2, 300, 0x01020304);
    pFilter->GetEditorLayout().m_bMinimized = TSTrue;
    bCMemoryStream Stream;
    ASSERT_TRUE(pFilter->OnWrite(Stream));
    // The version takes two bytes, low byte first. The four edges of the rectangle follow with
    // four bytes each and then one byte for the flag, 2 + 16 + 1 = 19 bytes in all.
    std::vector<TSU8> arrWant = {1, 0};
    for (TSU32 u32 : {1u, 0xFFFFFFFEu, 300u, 0x01020304u})
        PutU32(arrWant, u32);
    arrWant.push_back(1);
    EXPECT_EQ(StreamBytes(Stream), arrWant);
    eCTestImageFilterClear * pRead = Make("U");
    // StreamBytes has put the stream back to its start, so the block can be read without another
    // seek.
    ASSERT_TRUE(pRead->OnRead(Stream));
    EXPECT_TRUE(pRead->GetEditorLayout().m_Rect == pFilter->GetEditorLayout().m_Rect);
    EXPECT_TRUE(pRead->GetEditorLayout().m_bMinimized);
}

TEST_F(ImageFilterGraph, TheXMLLayoutIsSetOnlyFromFourNumbersAndMinimizedReadsCaseBlind)
{
    eCTestImageFilterClear * pFilter = Make("T");
    bCXMLParserNode          Node;
    ASSERT_TRUE(pFilter->OnSerialize(&Node));
    bCString strText;
    ASSERT_TRUE(Node.GetAttribute(bCString("Layout"), strText));
    // A new filter writes its default rectangle. The bad layouts below expect these same numbers,
    // which is how the test tells that nothing was set.
    EXPECT_STREQ(strText.GetText(), "0; 0; 240; 168");
    ASSERT_TRUE(Node.GetAttribute(bCString("Minimized"), strText));
    EXPECT_STREQ(strText.GetText(), "False");
    struct SCase
    {
        char const * m_pcLayout;
        char const * m_pcMinimized;
        bCRect       m_WantRect;
        TSBool       m_bWantMinimized;
    };
    // A layout counts only as a whole: three numbers, or one bad entry among four, leave the
    // default rectangle without a partial change. Spaces after the semicolons are optional, as
    // "-1;2;3;4" shows. For the flag, "true" in any mix of cases sets it, and "maybe" or an empty
    // text reads as not set.
    SCase const arrCases[] = {
        {"5; 6; 7; 8", "TRUE", bCRect(5, 6, 7, 8), TSTrue},  {"5; 6; 7", "maybe", bCRect(0, 0, 240, 168), TSFalse},
        {"garbage", "true", bCRect(0, 0, 240, 168), TSTrue}, {"-1;2;3;4", "fAlSe", bCRect(-1, 2, 3, 4), TSFalse},
        {"1; x; 3; 4", "", bCRect(0, 0, 240, 168), TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        // A new filter for each case, so that values accepted by an earlier case cannot pass for
        // the defaults in a later one.
        eCTestImageFilterClear * pRead = Make("U");
        bCXMLParserNode          In;
        In.SetAttribute(bCString("Layout"), Case.m_pcLayout);
        In.SetAttribute(bCString("Minimized"), Case.m_pcMinimized);
        ASSERT_TRUE(pRead->OnDeserialize(&In));
        EXPECT_TRUE(pRead->GetEditorLayout().m_Rect == Case.m_WantRect) << Case.m_pcLayout;
        EXPECT_EQ(pRead->GetEditorLayout().m_bMinimized, Case.m_bWantMinimized) << Case.m_pcMinimized;
    }
}

// --- image effects ----------------------------------------------------------------------------

namespace
{
    // Adds effects to the graph fixture. An effect's filter array holds references of its own, so
    // filters made by Make belong to both the fixture and the effect, while the filters of a
    // loaded document live only through their effect.
    class ImageEffectDocs : public ImageFilterGraph
    {
    protected:
        // Builds an effect that holds the given filters in the given order; null entries and
        // repeated filters are passed on as they are. The effect stays owned by m_arrEffects, so
        // the caller must not release it.
        eCImageEffect * NewEffect(std::vector<eCImageFilterBase *> const & a_arrFilters)
        {
            eCImageEffect * pEffect = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
            for (eCImageFilterBase * pFilter : a_arrFilters)
                pEffect->AccessImageFilter().Add(pFilter);
            m_arrEffects.push_back(pEffect);
            return pEffect;
        }
        void TearDown() override
        {
            // Effects go before the filters and the admin. Filters of a loaded document are
            // unknown to the base fixture, so their links have to be cut here; otherwise a cycle
            // among them would outlive the effect. Empty entries are skipped.
            for (eCImageEffect * pEffect : m_arrEffects)
            {
                for (TSI32 i = 0; i < pEffect->GetImageFilter().GetCount(); ++i)
                    if (pEffect->GetImageFilter()[i])
                        pEffect->GetImageFilter()[i]->DisconnectAllInputs();
                pEffect->ReleaseReference();
            }
            m_arrEffects.clear();
            ImageFilterGraph::TearDown();
        }
        // Writes each link as source.output>destination.input, using positions in the effect's
        // filter array: "0.0>1.1" leads from output 0 of filter 0 to input 1 of filter 1. A source
        // of -1 means a filter that the effect does not hold. The order is the one CollectLinks
        // gives, by destination and then by input.
        static std::vector<std::string> Links(eCImageEffect const & a_Effect)
        {
            eCImageEffect::eCLinkArray arrLinks;
            a_Effect.CollectLinks(arrLinks);
            std::vector<std::string> arrOut;
            for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
                arrOut.push_back(std::to_string(arrLinks[i].m_iSource) + "." +
                                 std::to_string(arrLinks[i].m_iSourceIndex) + ">" +
                                 std::to_string(arrLinks[i].m_iDest) + "." + std::to_string(arrLinks[i].m_iDestIndex));
            return arrOut;
        }
        // A whole document in its stored form and back.
        static eCImageEffect * RoundTrip(eCImageEffect & a_Effect)
        {
            bCMemoryStream Stream;
            // Goes through the property accessor, which stores the filters as well as the links;
            // the effect's own OnWrite stores only the link block. A refused document comes back
            // as null, and the caller has to enter a loaded one in m_arrEffects.
            bCAccessorPropertyObject(static_cast<bCObjectBase *>(&a_Effect)).Write(Stream);
            Stream.Seek(0, bEStreamSeekMode_Begin);
            return eCImageEffect::LoadBinary(Stream);
        }

        // Holds one reference per effect, both for those built here and for those loaded from a
        // file or a stream.
        std::vector<eCImageEffect *> m_arrEffects;
    };
} // namespace

TEST_F(ImageEffectDocs, ExecuteSchedulesEveryFilterForTheFrameBufferAfterWhatItReads)
{
    eCTestImageFilterFrame * pFinal  = Make<eCTestImageFilterFrame>("F");
    eCTestImageFilterClear * pBlur   = Make("B");
    eCTestImageFilterClear * pSource = MakeSized("S", 32, 32);
    eCTestImageFilterClear * pUnread = MakeSized("U", 32, 32);
    pFinal->SetInputAt(0, pBlur, 0);
    pFinal->SetInputAt(1, pSource, 0);
    pBlur->SetInputAt(0, pSource, 0);
    // The array starts with the filter that must run last and has an empty entry. Execute asks
    // every filter to draw into the frame buffer: F accepts and pulls in S and B before itself,
    // while B, S and U are texture filters and refuse. U has no reader, so it never runs.
    eCImageEffect * pEffect = NewEffect({pFinal, nullptr, pBlur, pSource, pUnread});
    EXPECT_TRUE(pEffect->Execute());
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"S", "B", "F"})) << "the unread texture filter does not run";
    EXPECT_EQ(UseCount(*pSource), 0);
    EXPECT_TRUE(pEffect->OnResetResources(TSTrue));
    EXPECT_TRUE(pEffect->OnRestoreResources(TSTrue));
    g_ImageFilterRuns().clear();
    // An effect without filters has nothing that could fail, so it succeeds and draws nothing.
    EXPECT_TRUE(NewEffect({})->Execute());
    EXPECT_TRUE(g_ImageFilterRuns().empty());
}

// A frame-buffer filter that answers its first input from a switch (another
// source) instead of its stored link, and does not vouch for its schedule:
// a graph that reaches it is walked every time.
class eCTestImageFilterSwitch : public eCTestImageFilterFrame
{
    TS_DECLARE_PROPERTYOBJECT(eCTestImageFilterSwitch, eCTestImageFilterFrame)

public:
    // The base fills the record from the stored link first, and then only the source is exchanged,
    // so the output index stays that of the link. Input 1 is not affected. A walk that asks for
    // the inputs sees the switched source although the stored link never changed.
    TSBool GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const override
    {
        if (!eCTestImageFilterFrame::GetInputAt(a_iIndex, a_Input))
            return TSFalse;
        if (a_iIndex == 0 && m_pSwitched)
            a_Input.SetSource(m_pSwitched);
        return TSTrue;
    }

    // A plain pointer without a reference, null while the stored link is to be used. It is written
    // directly and not through a setter, so nothing announces the change.
    eCImageFilterBase * m_pSwitched = nullptr;
};

TS_IMPLEMENT_PROPERTYOBJECT(eCTestImageFilterSwitch, eCTestImageFilterFrame)

namespace
{
    // The images of the runs as bare pointers, in drawing order. They hold no reference, so
    // comparing them between evaluations only makes sense while the pool keeps its entries; no
    // frame may pass in between.
    std::vector<eCGfxImageData *> RunImages()
    {
        std::vector<eCGfxImageData *> arrImages;
        for (SImageFilterRun const & Run : g_ImageFilterRuns())
            arrImages.push_back(Run.m_pImage);
        return arrImages;
    }
} // namespace

TEST_F(ImageEffectDocs, AnUnchangedGraphRunsTheSameJobsOnTheSameTargetsAsAFreshWalk)
{
    // Two shared sources read by two filters each, and a chain into the
    // frame buffer: the targets go back to the pool as their last reader
    // draws, so the image each job gets follows the order and the use
    // counts exactly.
    eCTestImageFilterClear * pS0    = MakeSized("S0", 32, 32);
    eCTestImageFilterClear * pS1    = MakeSized("S1", 32, 32);
    eCTestImageFilterClear * pA     = Make("A");
    eCTestImageFilterClear * pB     = Make("B");
    eCTestImageFilterClear * pC     = Make("C");
    eCTestImageFilterFrame * pFinal = Make<eCTestImageFilterFrame>("F");
    for (eCTestImageFilterClear * pFilter : {pS0, pS1, pA, pB, pC})
        pFilter->SetShareTexture(TSTrue);
    // With these links S0 is read by A and F, S1 by A and B, and A, B and C by one filter each. S1
    // is therefore free again after B, but S0 only after F at the very end.
    pA->SetInputAt(0, pS0, 0);
    pA->SetInputAt(1, pS1, 0);
    pB->SetInputAt(0, pA, 0);
    pB->SetInputAt(1, pS1, 0);
    pC->SetInputAt(0, pB, 0);
    pFinal->SetInputAt(0, pC, 0);
    pFinal->SetInputAt(1, pS0, 0);
    std::vector<eCImageFilterBase *> const arrFilters = {pS0, pS1, pA, pB, pC, pFinal};
    eCImageEffect *                        pEffect    = NewEffect(arrFilters);

    std::vector<std::vector<std::string>>      arrNames;
    std::vector<std::vector<eCGfxImageData *>> arrImages;
    for (TSI32 iRun = 0; iRun < 3; ++iRun)
    {
        // The first run has to walk the graph, and the second can repeat the schedule the effect
        // kept from it. The records are cleared each time so that every run is compared on its
        // own.
        g_ImageFilterRuns().clear();
        // The third run is another effect's over the same filters: a walk.
        EXPECT_TRUE((iRun < 2 ? pEffect : NewEffect(arrFilters))->Execute());
        arrNames.push_back(RunNames());
        arrImages.push_back(RunImages());
        for (eCTestImageFilterClear * pFilter : {pS0, pS1, pA, pB, pC})
            EXPECT_EQ(UseCount(*pFilter), 0) << pFilter->GetName().GetText() << ", run " << iRun;
        for (TSI32 i = 0; i < m_pAdmin->GetRenderTargetPool().GetCount(); ++i)
            EXPECT_FALSE(m_pAdmin->GetRenderTargetPool()[i].m_bInUse) << i << ", run " << iRun;
    }
    // F is the only filter that accepts the frame buffer, so the order is the walk from F: down
    // through C, B and A to S0 and S1, and back up. The order of the array alone does not explain
    // it.
    EXPECT_EQ(arrNames[0], (std::vector<std::string>{"S0", "S1", "A", "B", "C", "F"}));
    EXPECT_EQ(arrNames[1], arrNames[0]);
    EXPECT_EQ(arrNames[2], arrNames[0]);
    EXPECT_EQ(arrImages[1], arrImages[0]);
    EXPECT_EQ(arrImages[2], arrImages[0]);
    // B is the last reader of S1 and A: once it has drawn, C is handed the
    // first of their targets in the pool (S1's, made first), while S0
    // (read by F) keeps its own.
    ASSERT_EQ(arrImages[0].size(), 6u);
    EXPECT_NE(arrImages[0][1], nullptr);
    // Position 4 is C and position 1 is S1. When B has drawn, the targets of S1 and A are free;
    // the pool is searched from the front and S1's entry comes first.
    EXPECT_EQ(arrImages[0][4], arrImages[0][1]);
    EXPECT_NE(arrImages[0][4], arrImages[0][0]);
}

TEST_F(ImageEffectDocs, EveryChangeOfTheGraphIsSeenByTheNextEvaluation)
{
    // S and T are sources; B reads S; F draws into the frame buffer from B
    // and S; G, outside the effect, draws from T. Each change comes after
    // two evaluations of the graph as built, which the next evaluation must
    // not repeat.
    struct SGraph
    {
        eCTestImageFilterClear * m_pS;
        eCTestImageFilterClear * m_pT;
        eCTestImageFilterClear * m_pB;
        eCTestImageFilterFrame * m_pF;
        // Draws into the frame buffer from T but does not belong to the effect at first, so it
        // runs only after a case has put it in.
        eCTestImageFilterFrame * m_pG;
        eCImageEffect *          m_pEffect;
    };
    struct SCase
    {
        char const * m_pcWhat;
        // A plain function pointer, so the lambdas in the table cannot capture anything and
        // receive the graph as their argument. The same table can then be applied to a new graph
        // for each case.
        void (*m_pChange)(SGraph &);
        std::vector<std::string> m_arrWant;
    };
    SCase const arrCases[] = {
        {"a link set anew", [](SGraph & G) { G.m_pF->SetInputAt(0, G.m_pT, 0); }, {"T", "S", "F"}},
        {"the links disconnected", [](SGraph & G) { G.m_pF->DisconnectAllInputs(); }, {"F"}},
        {"a link applied from stored links",
         [](SGraph & G)
         {
             eCImageEffect::eCLinkArray arrLinks;
             // The numbers are source, output, destination and input. The effect holds F, B, S, T
             // in this order, so the link leads from T (3) to input 0 of F (0). F's input 1 is not
             // named and goes on reading S, which is why the wanted order is T, S, F.
             arrLinks.Add(eCImageEffect::eSImageFilterLink{3, 0, 0, 0});
             G.m_pEffect->ApplyLinks(arrLinks);
         },
         {"T", "S", "F"}},
        {"the output mode set", [](SGraph & G) { G.m_pB->SetOutputMode(eEIFOutputMode_FrameBuffer); }, {"S", "F", "B"}},
        {"the output mode written through its access",
         [](SGraph & G) { G.m_pB->AccessOutputMode() = eEIFOutputMode_FrameBuffer; },
         {"S", "F", "B"}},
        {"a filter added to the effect",
         [](SGraph & G) { G.m_pEffect->AccessImageFilter().Add(G.m_pG); },
         {"S", "B", "F", "T", "G"}},
        {"a filter taken out of the effect", [](SGraph & G) { G.m_pEffect->AccessImageFilter().RemoveAt(0); }, {}},
        {"a filter put in another's place",
         [](SGraph & G) { G.m_pEffect->AccessImageFilter().SetAt(0, G.m_pG); },
         {"T", "G"}},
    };
    for (SCase const & Case : arrCases)
    {
        // Each case works on a new graph, so a change made by one case cannot reach the next.
        SGraph G{};
        G.m_pS = MakeSized("S", 16, 16);
        G.m_pT = MakeSized("T", 16, 16);
        G.m_pB = Make("B");
        G.m_pF = Make<eCTestImageFilterFrame>("F");
        G.m_pG = Make<eCTestImageFilterFrame>("G");
        G.m_pB->SetInputAt(0, G.m_pS, 0);
        G.m_pF->SetInputAt(0, G.m_pB, 0);
        G.m_pF->SetInputAt(1, G.m_pS, 0);
        G.m_pG->SetInputAt(0, G.m_pT, 0);
        G.m_pEffect = NewEffect({G.m_pF, G.m_pB, G.m_pS, G.m_pT});
        g_ImageFilterRuns().clear();
        // Executed twice so that there is a kept schedule which has already been repeated once.
        // Only then can the change below reveal a schedule that is used for too long.
        ASSERT_TRUE(G.m_pEffect->Execute());
        ASSERT_TRUE(G.m_pEffect->Execute());
        EXPECT_EQ(RunNames(), (std::vector<std::string>{"S", "B", "F", "S", "B", "F"})) << Case.m_pcWhat;
        Case.m_pChange(G);
        g_ImageFilterRuns().clear();
        ASSERT_TRUE(G.m_pEffect->Execute());
        // The two output mode cases explain their order this way: B no longer has an output for F
        // to read, so F pulls in only S, and B then draws by itself at its place in the effect
        // after F. S is listed once although both read it. Removing F leaves nothing that accepts
        // the frame buffer, so no filter runs.
        EXPECT_EQ(RunNames(), Case.m_arrWant) << Case.m_pcWhat;
        // A repeated schedule has to raise the use counts just as a walk does. A count left above
        // 0 would keep a shared target out of the pool, even though the names come out right.
        for (eCTestImageFilterClear * pFilter : {G.m_pS, G.m_pT, G.m_pB})
            EXPECT_EQ(UseCount(*pFilter), 0) << Case.m_pcWhat << ", " << pFilter->GetName().GetText();
    }
}

TEST_F(ImageEffectDocs, TheCopysRelinkIsSeenByTheNextEvaluation)
{
    // The engine's own link write: a copy into the frame buffer from S,
    // then from T.
    eCTestImageFilterClear * pS    = MakeSized("S", 16, 16);
    eCTestImageFilterClear * pT    = MakeSized("T", 16, 16);
    eCImageFilterCopy *      pCopy = Make<eCImageFilterCopy>("C");
    // In the default texture mode the copy would refuse the request for the frame buffer, and
    // Execute would not run anything.
    pCopy->SetOutputMode(eEIFOutputMode_FrameBuffer);
    pCopy->SetInputAt(0, pS, 0);
    eCImageEffect * pEffect = NewEffect({pCopy, pS, pT});
    ASSERT_TRUE(pEffect->Execute());
    ASSERT_TRUE(pEffect->Execute());
    // The copy is an engine filter and leaves no record, so only its source appears, once per
    // evaluation. After the relink the name T alone tells that the new link was followed.
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"S", "S"}));
    pCopy->SetInputAt(0, pT, 0);
    g_ImageFilterRuns().clear();
    ASSERT_TRUE(pEffect->Execute());
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"T"}));
    EXPECT_EQ(UseCount(*pS), 0);
    EXPECT_EQ(UseCount(*pT), 0);
}

TEST_F(ImageEffectDocs, ACycleInAnEffectRunsEachOfItsFiltersOnce)
{
    // A and B read each other; F draws A. The walk stops where it comes
    // back to a filter it is still scheduling, the kept run as the walk.
    eCTestImageFilterClear * pA = MakeSized("A", 16, 16);
    eCTestImageFilterClear * pB = MakeSized("B", 16, 16);
    eCTestImageFilterFrame * pF = Make<eCTestImageFilterFrame>("F");
    pA->SetInputAt(0, pB, 0);
    pB->SetInputAt(0, pA, 0);
    pF->SetInputAt(0, pA, 0);
    eCImageEffect * pEffect = NewEffect({pF, pA, pB});
    ASSERT_TRUE(pEffect->Execute());
    ASSERT_TRUE(pEffect->Execute());
    // F enters A, A enters B, and B's link back to A ends there, which gives B, A, F. The second
    // evaluation must repeat exactly this without adding B or A again.
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"B", "A", "F", "B", "A", "F"}));
    // Both filters are read inside the cycle as well as on the way to F, so a use counted for a
    // link that is not walked would remain here.
    EXPECT_EQ(UseCount(*pA), 0);
    EXPECT_EQ(UseCount(*pB), 0);
}

TEST_F(ImageEffectDocs, AFilterAnsweringFromASwitchIsWalkedEveryTime)
{
    eCTestImageFilterClear *  pS      = MakeSized("S", 16, 16);
    eCTestImageFilterClear *  pT      = MakeSized("T", 16, 16);
    eCTestImageFilterSwitch * pSwitch = Make<eCTestImageFilterSwitch>("X");
    // Both inputs read S: each walk lists it once.
    pSwitch->SetInputAt(0, pS, 0);
    pSwitch->SetInputAt(1, pS, 0);
    eCImageEffect * pEffect = NewEffect({pSwitch, pS, pT});
    ASSERT_TRUE(pEffect->Execute());
    ASSERT_TRUE(pEffect->Execute());
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"S", "X", "S", "X"}));
    // Nothing raises the count here: only a walk finds the new source.
    pSwitch->m_pSwitched = pT;
    g_ImageFilterRuns().clear();
    ASSERT_TRUE(pEffect->Execute());
    // Input 0 now answers T, while input 1 still answers S from its stored link, so both sources
    // run, in the order of the inputs. A repeated schedule would have given S and X.
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"T", "S", "X"}));
    EXPECT_EQ(UseCount(*pS), 0);
    EXPECT_EQ(UseCount(*pT), 0);
    // Reset before the fixture takes the filters down one after another: the switch holds no
    // reference, so nothing would keep T alive for a filter that still answers with it.
    pSwitch->m_pSwitched = nullptr;
}

TEST_F(ImageEffectDocs, TheCompiledBlockCountsItsLinksAndTheyReadBack)
{
    eCTestImageFilterClear * pA = MakeSized("A", 8, 8);
    eCTestImageFilterClear * pB = Make("B");
    pB->SetInputAt(0, pA, 0);
    pB->SetInputAt(1, pA, 0);
    eCImageEffect * pEffect = NewEffect({pA, pB});
    bCMemoryStream  Stream;
    ASSERT_TRUE(pEffect->OnWrite(Stream));
    // The block starts with three fixed bytes, followed by the link count 2 in four bytes. Each
    // link then takes four numbers, source, output, destination and input: 0, 0, 1, 0 and 0, 0, 1,
    // 1. The filters themselves are not part of this block.
    std::vector<TSU8> arrWant = {0x01, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00};
    for (TSU32 u32 : {0u, 0u, 1u, 0u, 0u, 0u, 1u, 1u})
        PutU32(arrWant, u32);
    EXPECT_EQ(StreamBytes(Stream), arrWant);

    eCImageEffect * pBack = RoundTrip(*pEffect);
    ASSERT_NE(pBack, nullptr);
    m_arrEffects.push_back(pBack);
    ASSERT_EQ(pBack->GetImageFilter().GetCount(), 2);
    EXPECT_EQ(Links(*pBack), (std::vector<std::string>{"0.0>1.0", "0.0>1.1"}));
    EXPECT_STREQ(pBack->GetImageFilter()[1]->GetName().GetText(), "B");
    // The class name has to survive as well, as it decides what type of filter is created when the
    // document is read.
    EXPECT_EQ(pBack->GetImageFilter()[0]->GetClassName(), bCString("eCTestImageFilterClear"));
}

TEST_F(ImageEffectDocs, AForeignSourceIsWrittenAsMinusOneAndReadsBackDisconnected)
{
    eCTestImageFilterClear * pForeign = MakeSized("X", 8, 8);
    eCTestImageFilterClear * pA       = MakeSized("A", 8, 8);
    eCTestImageFilterClear * pB       = Make("B");
    pB->SetInputAt(0, pForeign, 0);
    pB->SetInputAt(1, pA, 0);
    // A is held twice, at positions 0 and 2, and X not at all. A link can name only one position,
    // so the source of B's input 1 is written as 2, the last match, and that of input 0 as -1.
    eCImageEffect * pEffect = NewEffect({pA, pB, pA});
    EXPECT_EQ(Links(*pEffect), (std::vector<std::string>{"-1.0>1.0", "2.0>1.1"})) << "the last of a twice-held source";
    eCImageEffect * pBack = RoundTrip(*pEffect);
    ASSERT_NE(pBack, nullptr);
    m_arrEffects.push_back(pBack);
    FInput Input;
    ASSERT_TRUE(pBack->GetImageFilter()[1]->GetInputAt(0, Input));
    // The -1 is read as no source. The input itself remains and can be linked again.
    EXPECT_EQ(Input.GetSource(), nullptr);
    ASSERT_TRUE(pBack->GetImageFilter()[1]->GetInputAt(1, Input));
    EXPECT_EQ(Input.GetSource(), pBack->GetImageFilter()[2]);
}

TEST_F(ImageEffectDocs, LinksOutOfRangeDisconnectOrAreSkipped)
{
    eCTestImageFilterClear * pA = MakeSized("A", 8, 8);
    eCTestImageFilterClear * pB = Make("B");
    pB->SetInputAt(0, pA, 0);
    // B's input 0 starts out linked to A, so that the first entry below has something to
    // disconnect. The third filter is left empty to serve as a destination that cannot take a
    // link.
    eCImageEffect *            pEffect = NewEffect({pA, pB, nullptr});
    eCImageEffect::eCLinkArray arrLinks;
    arrLinks.Add({7, 0, 1, 0});  // no such source: disconnects B's input 0
    arrLinks.Add({0, 0, 2, 0});  // an empty destination: skipped
    arrLinks.Add({0, 0, -1, 0}); // a destination out of range: skipped
    arrLinks.Add({0, 0, 1, 9});  // no such input: SetInputAt refuses
    // A valid link after the bad ones, which shows that a skipped entry does not end the loop.
    arrLinks.Add({0, 0, 1, 1});
    // Entries that were skipped do not count as a failure: the answer is true, and what remains is
    // decided by the usable links alone.
    EXPECT_TRUE(pEffect->ApplyLinks(arrLinks));
    EXPECT_EQ(Links(*pEffect), (std::vector<std::string>{"0.0>1.1"}));
}

TEST_F(ImageEffectDocs, ALinkCountBeyondItsBytesOrTheCapReadsNoLink)
{
    eCTestImageFilterClear * pA      = MakeSized("A", 8, 8);
    eCTestImageFilterClear * pB      = Make("B");
    eCImageEffect *          pEffect = NewEffect({pA, pB});
    struct SCase
    {
        char const * m_pcName;
        // The count claimed by the block, against m_u32Links, the number of links whose bytes
        // really follow.
        TSU32        m_u32Count;
        TSU32        m_u32Links;
    };
    // The first case claims 3 links, 48 bytes, where 16 are present. The second has all its 4097 *
    // 16 = 65552 bytes, so only the cap can refuse it. The third claims the largest possible count
    // with no link bytes at all.
    SCase const arrCases[] = {
        {"more than the bytes", 3, 1},
        {"above the cap", 4097, 4097},
        {"a huge count", 0xFFFFFFFFu, 0},
    };
    for (SCase const & Case : arrCases)
    {
        std::vector<TSU8> arrBytes = {1, 0, 1};
        PutU32(arrBytes, Case.m_u32Count);
        for (TSU32 i = 0; i < Case.m_u32Links; ++i)
            for (TSU32 u32 : {0u, 0u, 1u, 0u})
                PutU32(arrBytes, u32);
        bCMemoryStream Stream;
        Stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        // Faults reported during the read are captured for as long as this object is in scope. It
        // is made anew in each pass, so one case does not see the reports of another.
        FaultCapture Faults;
        EXPECT_FALSE(pEffect->OnRead(Stream)) << Case.m_pcName;
        // The stream has to be marked as failed too, so that whoever reads on from it notices that
        // its position means nothing any more.
        EXPECT_TRUE(Stream.IsFailed()) << Case.m_pcName;
        // The effect is the same in all cases, and B never had a link. Any link found here would
        // come from a block that was refused.
        EXPECT_TRUE(Links(*pEffect).empty()) << Case.m_pcName;
    }
}

TEST_F(ImageEffectDocs, AFilterArrayCountBeyondTheBytesIsRefused)
{
    eCImageEffect::eCFilterArray arrFilters;
    std::vector<TSU8>            arrBytes;
    // Claims 100,000,000 entries with just three bytes behind the count. Sizing the array by the
    // claim would ask for a huge block of memory before the first entry is found to be absent.
    PutU32(arrBytes, 100000000u);
    for (TSU8 u8Byte : {1, 0, 0})
        arrBytes.push_back(u8Byte);
    bCMemoryStream Stream;
    Stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(arrFilters.Read(Stream));
    EXPECT_TRUE(Stream.IsFailed());
    EXPECT_EQ(arrFilters.GetCount(), 0);
}

namespace
{
    class ImageEffectFiles : public ImageEffectDocs
    {
    protected:
        // The base fixture comes first, as the admin has to exist before documents are loaded. The
        // raw folder is where WriteRaw puts its documents, and the compiled one is where the admin
        // writes its library during PostInitialize.
        void SetUp() override
        {
            ImageEffectDocs::SetUp();
            m_Files.MakeFolder("data/raw/library/imageeffects");
            m_Files.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Files.Mount(CEngineFileSandbox::DataMountList()));
        }
        // Adds only the outer element, so the body can hold any mixture of filters, links and
        // stray elements. A title used twice overwrites the earlier document. A failed assertion
        // leaves just this helper; the calling test goes on and then fails at its load.
        void WriteRaw(char const * a_pcTitle, std::string const & a_strBody) const
        {
            // Through the file layer, so that its file-name cache knows it.
            std::string const strText = "<Document ClassName=\"eCImageEffect\">" + a_strBody + "</Document>";
            ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(
                bCString((std::string("#K4:/data/raw/library/imageeffects/") + a_pcTitle + ".xieff").c_str()),
                strText.data(), static_cast<TSU32>(strText.size())));
        }
        // Builds the text of one filter entry. The class and the name are inserted without
        // escaping, so they must not contain markup characters.
        static std::string Filter(char const * a_pcClass, char const * a_pcName)
        {
            return std::string("<Item><Value ClassName=\"") + a_pcClass + "\" Name=\"" + a_pcName +
                   "\"></Value></Item>";
        }
        // Gives null for a document that is absent or refused. A loaded effect is handed to
        // m_arrEffects, so the caller never releases it.
        eCImageEffect * Load(char const * a_pcTitle)
        {
            eCImageEffect * pEffect = eCImageEffect::LoadRaw(
                bCString((std::string("#K4:/data/raw/library/imageeffects/") + a_pcTitle + ".xieff").c_str()));
            if (pEffect)
                m_arrEffects.push_back(pEffect);
            return pEffect;
        }

        CEngineFileSandbox m_Files;
        // Declared after m_Files and therefore destroyed before it, while the sandbox still
        // exists. Both are destroyed only after TearDown has run.
        SDropConfigLayers  m_DropLayers;
    };
} // namespace

TEST_F(ImageEffectFiles, RawLinksTakeZeroForAMissingAttributeAndStrayElementsAreIgnored)
{
    // The array takes only the Item elements, so A is 0, the unknown class 1 and B 2. The first
    // link has no DestIndex and the second no SourceIndex; both read as 0. The links are collected
    // by destination, which puts the second one of the document first.
    WriteRaw("Glow", "<ImageFilter><Stray/>" + Filter("eCTestImageFilterClear", "A") + "<Note>x</Note>" +
                         Filter("eCNoSuchFilter", "Lost") + Filter("eCTestImageFilterClear", "B") +
                         "</ImageFilter><Link Source=\"0\" SourceIndex=\"0\" Dest=\"2\"/><Other/>"
                         "<Link Source=\"2\" Dest=\"0\" DestIndex=\"1\"/>");
    FaultCapture    Faults;
    eCImageEffect * pEffect = Load("Glow");
    ASSERT_NE(pEffect, nullptr);
    EXPECT_STREQ(pEffect->GetFileTitleA().GetText(), "Glow");
    ASSERT_EQ(pEffect->GetImageFilter().GetCount(), 3);
    EXPECT_EQ(pEffect->GetImageFilter()[1], nullptr) << "the unknown class leaves its entry empty";
    EXPECT_EQ(Links(*pEffect), (std::vector<std::string>{"2.0>0.1", "0.0>2.0"}));
    // Written back as raw text the empty entry is left out and the links
    // follow the filters to their new places.
    ASSERT_TRUE(pEffect->SaveRawAs(bCString("GlowCopy"), eCImageEffect::GetClassRawPath()));
    eCImageEffect * pGlowCopy = Load("GlowCopy");
    ASSERT_NE(pGlowCopy, nullptr);
    ASSERT_EQ(pGlowCopy->GetImageFilter().GetCount(), 2);
    // With the empty entry gone B moves from 2 to 1, so "2.0>0.1" becomes "1.0>0.1" and "0.0>2.0"
    // becomes "0.0>1.0". Links saved with the old positions would point past the end of the
    // shorter array.
    EXPECT_EQ(Links(*pGlowCopy), (std::vector<std::string>{"1.0>0.1", "0.0>1.0"}));
    EXPECT_STREQ(pGlowCopy->GetImageFilter()[1]->GetName().GetText(), "B");

    EXPECT_EQ(eCImageEffect::LoadRaw(bCString("#K4:/data/raw/library/imageeffects/none.xieff")), nullptr);

    // The raw form written back reads the same.
    WriteRaw("Pair", "<ImageFilter>" + Filter("eCTestImageFilterClear", "A") + Filter("eCTestImageFilterFrame", "B") +
                         "</ImageFilter><Link Source=\"0\" Dest=\"1\" DestIndex=\"1\"/>");
    eCImageEffect * pPair = Load("Pair");
    ASSERT_NE(pPair, nullptr);
    ASSERT_TRUE(pPair->SaveRawAs(bCString("Copy"), eCImageEffect::GetClassRawPath()));
    eCImageEffect * pCopy = Load("Copy");
    ASSERT_NE(pCopy, nullptr);
    // The source index left out of the document is 0 again after saving and loading, and the input
    // index 1 is kept.
    EXPECT_EQ(Links(*pCopy), (std::vector<std::string>{"0.0>1.1"}));
    ASSERT_EQ(pCopy->GetImageFilter().GetCount(), 2);
    EXPECT_STREQ(pCopy->GetImageFilter()[1]->GetName().GetText(), "B");
}

TEST_F(ImageEffectFiles, AnEffectFilterAskingForMoreTilesThanItsBoundRefusesTheDocument)
{
    struct SCase
    {
        char const * m_pcTiles;
        bCPoint      m_Tiles;
        bool         m_bRead;
    };
    // The bound holds for each axis and not for the product: 256 by 256 is read, while 1 by 257,
    // with far fewer tiles, is refused. The large pairs are sizes whose product would overflow or
    // come close to it in 32 bits. A negative count lies under the bound and is read back
    // unchanged.
    SCase const arrCases[] = {
        {"256; 256", bCPoint(256, 256), true},      {"-5; 3", bCPoint(-5, 3), true},
        {"5000; 5000", bCPoint(5000, 5000), false}, {"65535; 65536", bCPoint(65535, 65536), false},
        {"1; 257", bCPoint(1, 257), false},         {"2147483647; 1", bCPoint(2147483647, 1), false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcTiles);
        // The raw document, as a damaged "Bloom" would hold it.
        WriteRaw("Tiled", std::string("<ImageFilter>") + Filter("eCTestImageFilterClear", "A") +
                              "<Item><Value ClassName=\"eCImageFilterEffect\" Name=\"Grid\" TileCount=\"" +
                              Case.m_pcTiles + "\"></Value></Item></ImageFilter><Link Source=\"0\" Dest=\"1\"/>");
        {
            FaultCapture          Faults;
            eCImageEffect * const pRaw = Load("Tiled");
            EXPECT_EQ(pRaw != nullptr, Case.m_bRead);
            // The report has to name the filter, so that the damaged entry can be found, and it
            // must not appear for a document that was accepted.
            EXPECT_EQ(Faults.Reported("\"Grid\""), !Case.m_bRead) << g_strReport;
            if (pRaw)
            {
                ASSERT_EQ(pRaw->GetImageFilter().GetCount(), 2);
                // The second entry was written with this class name above, which is what makes the
                // cast valid.
                auto const * pGrid = static_cast<eCImageFilterEffect const *>(pRaw->GetImageFilter()[1]);
                EXPECT_EQ(pGrid->GetTileCount(), Case.m_Tiles);
            }
        }
        // The compiled form of such a document.
        auto * pGrid = static_cast<eCImageFilterEffect *>(eCImageFilterEffect::CreateObject());
        pGrid->SetName(bCString("Grid"));
        // The setter takes the count as it is, so a document beyond the bound can be built and
        // stored; the refusal comes when it is read back.
        pGrid->SetTileCount(Case.m_Tiles);
        eCImageEffect * pEffect = NewEffect({Make("A"), pGrid});
        // The effect's array holds its own reference by now. The grid was not made by Make, so no
        // one else would give back the one from its creation.
        pGrid->ReleaseReference();
        FaultCapture          Faults;
        eCImageEffect * const pRead = RoundTrip(*pEffect);
        EXPECT_EQ(pRead != nullptr, Case.m_bRead);
        EXPECT_EQ(Faults.Reported("\"Grid\""), !Case.m_bRead) << g_strReport;
        if (pRead)
            m_arrEffects.push_back(pRead);
    }
}

TEST_F(ImageEffectFiles, TheAdminLoadsTheLibraryActivatesBloomAndReadsTheCompiledFileLater)
{
    // Bloom gets a frame-buffer filter so that executing it leaves a record, while Dream stays
    // empty. That makes the two effects distinguishable by their runs as well as by their titles.
    WriteRaw("Bloom", "<ImageFilter>" + Filter("eCTestImageFilterFrame", "F") + "</ImageFilter>");
    WriteRaw("Dream", "<ImageFilter></ImageFilter>");
    // One call reads the raw documents, fills the effect map, writes the compiled library and
    // activates the default effect, as the checks below show one by one.
    ASSERT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
    ASSERT_NE(m_pAdmin->GetActiveEffect(), nullptr) << "no key: the default Bloom";
    EXPECT_STREQ(m_pAdmin->GetActiveEffect()->GetFileTitleA().GetText(), "Bloom");
    EXPECT_EQ(m_pAdmin->GetImageEffectMap().GetCount(), 2);
    EXPECT_TRUE(m_Files.Exists("data/compiled/library/compiled_imageeffects.bin"));
    EXPECT_TRUE(m_pAdmin->ActivateEffect(bCString("DREAM")));
    EXPECT_STREQ(m_pAdmin->GetActiveEffect()->GetFileTitleA().GetText(), "Dream");
    // A name that is not found gives false and leaves the active effect as it was, so a wrong name
    // does not switch the effect off.
    EXPECT_FALSE(m_pAdmin->ActivateEffect(bCString("Nothing")));
    EXPECT_STREQ(m_pAdmin->GetActiveEffect()->GetFileTitleA().GetText(), "Dream");
    EXPECT_TRUE(m_pAdmin->ActivateEffect(bCString("BLOOM")));
    EXPECT_TRUE(m_pAdmin->ExecuteActiveEffect());
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"F"}));

    // A second start reads the compiled library; a configured default wins.
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(
        eECfgLayer_Global, bCString("/Engine/Render/PostProcessing/DefaultEffect"), bCString("Dream")));
    // Makes sure that the value has reached the option before the admin is started again;
    // otherwise a wrong default below could come from either side.
    ASSERT_STREQ(eSRenderOptions::GetInstance().m_PostProcessing.m_DefaultEffect.Get().GetText(), "Dream");
    m_pAdmin->Shutdown();
    EXPECT_EQ(m_pAdmin->GetActiveEffect(), nullptr);
    ASSERT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
    ASSERT_NE(m_pAdmin->GetActiveEffect(), nullptr);
    EXPECT_STREQ(m_pAdmin->GetActiveEffect()->GetFileTitleA().GetText(), "Dream");
    ASSERT_NE(m_pAdmin->FindImageEffect(bCString("bloom")), nullptr);
    // The filter inside Bloom has to come back too, not only the title. The lookup ignores case,
    // here with "bloom".
    EXPECT_EQ(m_pAdmin->FindImageEffect(bCString("bloom"))->GetImageFilter().GetCount(), 1);

    // A library that cannot be written (here the name of this process's new
    // file is taken by a folder) leaves the old one whole; the raw effects
    // are used.
    std::string const strLibrary = m_Files.Read("data/compiled/library/compiled_imageeffects.bin");
    std::string const strOwnTemporary =
        "data/compiled/library/compiled_imageeffects.bin." + std::to_string(g_GetCurrentProcessId()) + ".new";
    m_Files.MakeFolder(strOwnTemporary);
    // A further raw document gives the next start something that the library on disk does not
    // contain, so it has to be compiled again. The folder made above stands in the way of that.
    WriteRaw("Extra", "<ImageFilter></ImageFilter>");
    m_pAdmin->Shutdown();
    {
        FaultCapture Faults;
        ASSERT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
    }
    // The new effect is available although it could not be stored, so a failed write costs the
    // library file its update but not the running program its effects.
    EXPECT_NE(m_pAdmin->FindImageEffect(bCString("extra")), nullptr);
    EXPECT_EQ(m_pAdmin->GetImageEffectMap().GetCount(), 3);
    EXPECT_EQ(m_Files.Read("data/compiled/library/compiled_imageeffects.bin"), strLibrary);

    // Another program compiling the same library at the same time writes a
    // temporary of its own: a folder (or a half-written file) under another
    // writer's name stops nothing, and is neither renamed nor removed.
    std::filesystem::remove(m_Files.Path(strOwnTemporary));
    m_Files.MakeFolder("data/compiled/library/compiled_imageeffects.bin.new");
    m_Files.MakeFolder("data/compiled/library/compiled_imageeffects.bin.1.new");
    m_pAdmin->Shutdown();
    ASSERT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
    EXPECT_EQ(m_pAdmin->GetImageEffectMap().GetCount(), 3);
    // Extra is now part of the library, so its bytes must differ from the copy taken before. The
    // own temporary has to be gone afterwards, because its content has become the library.
    EXPECT_NE(m_Files.Read("data/compiled/library/compiled_imageeffects.bin"), strLibrary) << "written anew";
    EXPECT_TRUE(m_Files.Exists("data/compiled/library/compiled_imageeffects.bin.new"));
    EXPECT_TRUE(m_Files.Exists("data/compiled/library/compiled_imageeffects.bin.1.new"));
    EXPECT_FALSE(m_Files.Exists(strOwnTemporary));
}

// The shipped documents' filters: "Bloom", the scene (drawn into the
// frame), the bright pass, the blur and the combine into the frame buffer;
// "ShadowMask", idle until the lighting hands it maps, the materials' depth
// map and a noise texture into the mask. (Without a device the effect
// filters load no effect and so have no inputs to link; the sources' tests
// follow the links on the stand-in.)
TEST(ImageEffectSample, TheShippedDocumentsLoadTheirFiltersAndLinks)
{
    struct SCase
    {
        char const *             m_pcTitle;
        std::vector<std::string> m_arrClasses;
    };
    std::vector<SCase> const arrCases = {
        {"Bloom", {"eCImageFilterScene", "eCImageFilterEffect", "eCImageFilterEffect", "eCImageFilterEffect"}},
        {"ShadowMask", {"eCImageFilterTexture", "eCImageFilterTextureRandom", "eCImageFilterShadowMask"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcTitle);
        // A sandbox for each document, so the second one is loaded without the first being
        // present.
        CEngineFileSandbox Files;
        std::string const  strFile = std::string("raw/library/imageeffects/") + Case.m_pcTitle + ".xieff";
        Files.MakeFolder("data/raw/library/imageeffects");
        // Copies the document from the sample folder into the sandbox. If the sample cannot be
        // read the copy is empty, and the failure appears at the load below.
        Files.Write("data/" + strFile, HostFile(std::string(KALDER_SAMPLE_DATA) + "/" + strFile));
        ASSERT_TRUE(Files.Mount(CEngineFileSandbox::DataMountList()));
        eCImageEffect * pEffect = eCImageEffect::LoadRaw(bCString(("#K4:/data/" + strFile).c_str()));
        ASSERT_NE(pEffect, nullptr);
        std::vector<std::string> arrClasses;
        for (TSI32 i = 0; i < pEffect->GetImageFilter().GetCount(); ++i)
            arrClasses.push_back(pEffect->GetImageFilter()[i] ? pEffect->GetImageFilter()[i]->GetClassName().GetText()
                                                              : "none");
        EXPECT_EQ(arrClasses, Case.m_arrClasses);
        // There is no fixture here to clean up, so the links are cut before the effect's only
        // known reference is given up.
        for (TSI32 i = 0; i < pEffect->GetImageFilter().GetCount(); ++i)
            if (pEffect->GetImageFilter()[i])
                pEffect->GetImageFilter()[i]->DisconnectAllInputs();
        pEffect->ReleaseReference();
    }
}

// --- the admin --------------------------------------------------------------------------------

namespace
{
    class ImageFilterAdminOverlay : public ImageFilterGraph
    {
    protected:
        void SetUp() override
        {
            ImageFilterGraph::SetUp();
            // The names are enough for the overlay cases: both effects are empty, and what is
            // tested is their timing and not their drawing.
            m_pAdmin->AddImageEffect(bCString("Dream"));
            m_pAdmin->AddImageEffect(bCString("Fade"));
        }
        // Frames of the length until the elapsed time reaches the time.
        void RunTo(TSF32 a_fTime, TSF32 a_fStep = 0.5f)
        {
            // A step is taken only if it still fits before the wanted time; the small margin
            // absorbs rounding in the sum. A time that is no multiple of the step is therefore not
            // quite reached. If the overlay ends on the way the loop stops early, which is why
            // callers check that it is still active.
            while (m_pAdmin->GetOverlayElapsedTime() + a_fStep <= a_fTime + 1e-4f && m_pAdmin->GetActiveOverlayEffect())
                m_pAdmin->Process(a_fStep);
        }
    };
} // namespace

TEST_F(ImageFilterAdminOverlay, TheBlendRampsMultiplyAndTheOverlayEndsAfterItsDuration)
{
    EXPECT_EQ(m_pAdmin->GetOverlayBlendValue(), 1.0f) << "before any overlay";
    struct SCase
    {
        TSF32 m_fDuration, m_fIn, m_fOut, m_fAt, m_fWant;
    };
    // The value is the product of two ramps, each limited to the range 0 to 1: elapsed / in and
    // (duration - elapsed) / out. With 10, 2, 3 the time 1 gives 1/2, and 8.5 gives 1.5 / 3 = 0.5.
    // In 2, 2, 2 at time 1 both ramps are at 0.5 and give 0.25. A duration of 0 means endless, so
    // there is no ramp out and time 30 still gives 1.
    SCase const arrCases[] = {
        {10.0f, 2.0f, 3.0f, 1.0f, 0.5f}, {10.0f, 2.0f, 3.0f, 2.0f, 1.0f},  {10.0f, 2.0f, 3.0f, 7.0f, 1.0f},
        {10.0f, 2.0f, 3.0f, 8.5f, 0.5f}, {10.0f, 2.0f, 3.0f, 10.0f, 0.0f}, {2.0f, 2.0f, 2.0f, 1.0f, 0.25f},
        {0.0f, 1.0f, 5.0f, 30.0f, 1.0f},
    };
    for (SCase const & Case : arrCases)
    {
        // Needed before each start: starting an effect that already runs keeps its elapsed time
        // and its old durations, so the case would be measured with the values of the one before.
        m_pAdmin->StopOverlayEffect(TSFalse);
        ASSERT_TRUE(m_pAdmin->StartOverlayEffect(bCString("dream"), Case.m_fDuration, Case.m_fIn, Case.m_fOut));
        EXPECT_EQ(m_pAdmin->GetOverlayBlendValue(), 0.0f);
        RunTo(Case.m_fAt);
        ASSERT_NE(m_pAdmin->GetActiveOverlayEffect(), nullptr) << Case.m_fAt;
        EXPECT_FLOAT_EQ(m_pAdmin->GetOverlayBlendValue(), Case.m_fWant)
            << Case.m_fDuration << "/" << Case.m_fIn << "/" << Case.m_fOut << " at " << Case.m_fAt;
    }
    // The 10 s overlay ends on the first frame after 10 s.
    m_pAdmin->StopOverlayEffect(TSFalse);
    ASSERT_TRUE(m_pAdmin->StartOverlayEffect(bCString("Dream"), 10.0f, 2.0f, 3.0f));
    RunTo(10.0f);
    EXPECT_NE(m_pAdmin->GetActiveOverlayEffect(), nullptr);
    // At exactly 10 s the overlay is still active with a value of 0; it ends only when the elapsed
    // time is greater than the duration, here at 10.01.
    m_pAdmin->Process(0.01f);
    EXPECT_EQ(m_pAdmin->GetActiveOverlayEffect(), nullptr);
    EXPECT_EQ(m_pAdmin->GetOverlayBlendValue(), 0.0f) << "after one ended";
    EXPECT_FALSE(m_pAdmin->StartOverlayEffect(bCString("Nothing"), 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pAdmin->GetActiveOverlayEffect(), nullptr);
}

TEST_F(ImageFilterAdminOverlay, AStopWithBlendOutFadesAnEndlessOverlayAndARestartKeepsProgress)
{
    // Duration 0 makes it endless, with 1 s to blend in and 1.5 s to blend out. The blend-out time
    // has no effect until a stop asks for it.
    ASSERT_TRUE(m_pAdmin->StartOverlayEffect(bCString("Dream"), 0.0f, 1.0f, 1.5f));
    RunTo(20.0f);
    EXPECT_TRUE(m_pAdmin->StartOverlayEffect(bCString("DREAM"), 3.0f, 9.0f, 9.0f));
    EXPECT_FLOAT_EQ(m_pAdmin->GetOverlayElapsedTime(), 20.0f) << "the running overlay keeps its progress";
    EXPECT_EQ(m_pAdmin->GetOverlayDuration(), 0.0f) << "and its times";
    m_pAdmin->StopOverlayEffect(TSTrue);
    // The stop turns the endless overlay into one that ends: the elapsed 20 s plus the blend-out
    // time of 1.5 s give 21.5. The normal ramp at the end then does the fading.
    EXPECT_FLOAT_EQ(m_pAdmin->GetOverlayDuration(), 21.5f);
    RunTo(21.0f);
    EXPECT_NE(m_pAdmin->GetActiveOverlayEffect(), nullptr);
    // Half a second is left of 1.5, which gives a third. The ramp in was complete long ago and
    // contributes 1.
    EXPECT_FLOAT_EQ(m_pAdmin->GetOverlayBlendValue(), 0.5f / 1.5f);
    // Asking for the same effect again answers true but changes nothing, so the fade goes on and
    // the overlay still ends after 21.5 s.
    EXPECT_TRUE(m_pAdmin->StartOverlayEffect(bCString("Dream"), 0.0f, 0.0f, 0.0f)) << "even while it fades";
    RunTo(21.5f);
    EXPECT_NE(m_pAdmin->GetActiveOverlayEffect(), nullptr);
    m_pAdmin->Process(0.5f);
    EXPECT_EQ(m_pAdmin->GetActiveOverlayEffect(), nullptr);
    // Another effect resets the progress; a stop without blend-out time
    // ends at once.
    ASSERT_TRUE(m_pAdmin->StartOverlayEffect(bCString("Dream"), 0.0f, 0.0f, 0.0f));
    // Gives Dream 4 s of progress, so that the 0 expected after the change to Fade is a real
    // reset.
    m_pAdmin->Process(4.0f);
    ASSERT_TRUE(m_pAdmin->StartOverlayEffect(bCString("Fade"), 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pAdmin->GetOverlayElapsedTime(), 0.0f);
    m_pAdmin->StopOverlayEffect(TSTrue);
    EXPECT_EQ(m_pAdmin->GetActiveOverlayEffect(), nullptr);
}

TEST_F(ImageFilterAdminOverlay, ALoadedSaveGameEndsTheOverlayAndReadsNothing)
{
    ASSERT_TRUE(m_pAdmin->StartOverlayEffect(bCString("Dream"), 0.0f, 0.0f, 0.0f));
    bCMemoryStream Stream;
    EXPECT_EQ(m_pAdmin->ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(m_pAdmin->GetActiveOverlayEffect(), nullptr);
    // The stream was empty to begin with, so a successful answer shows that the admin does not
    // look for data of its own, and the size shows that it wrote none.
    EXPECT_EQ(Stream.GetSize(), 0u);
    // Through the module registry's load path: the admin writes nothing,
    // and reading the block back ends a running overlay.
    bCMemoryStream Saved;
    ASSERT_EQ(eCModuleAdmin::GetInstance().WriteSaveGame(Saved), bEResult_Ok);
    // Started only after the save was written. The overlay cannot be part of the saved data, so it
    // is the reading that has to end it.
    ASSERT_TRUE(m_pAdmin->StartOverlayEffect(bCString("Fade"), 0.0f, 0.0f, 0.0f));
    Saved.Seek(0, bEStreamSeekMode_Begin);
    eCModuleAdmin::GetInstance().ReadSaveGame(Saved);
    EXPECT_EQ(m_pAdmin->GetActiveOverlayEffect(), nullptr);
}

TEST_F(ImageFilterAdminOverlay, TheAdminIsAModuleOfLevelThirtyWithItsProcessible)
{
    EXPECT_EQ(m_pAdmin->GetModuleLevel(), 30);
    EXPECT_EQ(eCModuleAdmin::GetInstance().GetGuid(m_pAdmin).GetText(),
              bCString("{DF120B5D-A6EE-4FCF-99D6-E3FA29F12564}"));
    EXPECT_TRUE(m_pAdmin->GetProcessor().IsRegistered());
    EXPECT_EQ(m_pAdmin->GetProcessor().GetProcessingPriority(), 112);
    EXPECT_EQ(m_pAdmin->GetProcessor().GetProcessingMask(), 0x10u);
    m_pAdmin->Process(0.25f);
    m_pAdmin->Process(0.25f);
    // 0.25 and 0.5 are exact in binary floating point, so a plain comparison is enough.
    EXPECT_EQ(m_pAdmin->GetOverlayElapsedTime(), 0.5f) << "time runs without an overlay";
    EXPECT_EQ(m_pAdmin->GetFrameCounter(), 2u);
}

TEST_F(ImageFilterGraph, FiltersEnterAndLeaveTheRegistryAndOutliveTheShutDown)
{
    TSI32 const              iBefore = m_pAdmin->GetImageFilters().GetCount();
    eCTestImageFilterClear * pFilter = MakeSized("T", 8, 8);
    EXPECT_EQ(m_pAdmin->GetImageFilters().GetCount(), iBefore + 1);
    // A new filter enters the registry by itself on creation and is placed at the end, hence at
    // the index that was the count before.
    EXPECT_EQ(m_pAdmin->GetImageFilters()[iBefore], pFilter);
    // Lets the filter hold on to its target, so the shut-down meets a pool entry that is still in
    // use.
    pFilter->SetShareTexture(TSFalse);
    ASSERT_NE(pFilter->UpdateOutput(0), nullptr);
    m_pAdmin->Shutdown();
    EXPECT_EQ(eCImageFilterAdmin::GetInstance(), nullptr) << "not answered once shut down";
    EXPECT_EQ(m_pAdmin->GetRenderTargetPool().GetCount(), 0);
    // The filter, destroyed after the admin has gone, touches nothing of it
    // (the sanitizer would report a use after free).
    m_pAdmin->ReleaseReference();
    // Cleared at once, as the admin is gone. Between here and the new admin at the end nothing may
    // go through m_pAdmin.
    m_pAdmin = nullptr;
    // Taken off the fixture's list so that the release below is the last one and the destructor
    // runs now, while there is no admin.
    std::erase(m_arrFilters, pFilter);
    pFilter->ReleaseReference();
    // TearDown shuts down and releases whatever m_pAdmin points to, so it needs a live admin
    // again.
    m_pAdmin = new eCImageFilterAdmin;
}

TEST_F(ImageFilterAdminOverlay, AnAdminReleasedWithoutItsShutDownGivesItsEffectsBack)
{
    eCImageEffect * const pDream = m_pAdmin->FindImageEffect(bCString("Dream"));
    eCImageEffect * const pFade  = m_pAdmin->FindImageEffect(bCString("Fade"));
    ASSERT_NE(pDream, nullptr);
    ASSERT_NE(pFade, nullptr);
    // References of the test's own keep both effects alive past the admin, so that their counts
    // can still be read afterwards.
    pDream->AddReference();
    pFade->AddReference();
    ASSERT_TRUE(m_pAdmin->ActivateEffect(pDream));
    ASSERT_TRUE(m_pAdmin->StartOverlayEffect(pFade, 0.0f, 0.0f, 0.0f));
    // One for the admin's map, one for being the active effect and one for the test.
    EXPECT_EQ(pDream->GetReferenceCount(), 3u);
    // Released without Shutdown on purpose: destroying the admin must by itself give back the
    // map's references as well as those of the active effect and the overlay.
    m_pAdmin->ReleaseReference();
    // Replaces the released admin before the counts are checked, because TearDown will use
    // m_pAdmin.
    m_pAdmin = new eCImageFilterAdmin;
    EXPECT_EQ(pDream->GetReferenceCount(), 1u) << "only the test's own reference is left";
    EXPECT_EQ(pFade->GetReferenceCount(), 1u);
    pDream->ReleaseReference();
    pFade->ReleaseReference();
}
