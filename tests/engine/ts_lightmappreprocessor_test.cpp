/*
 * Feeds flat quads of known size through the lightmap preprocessor and checks the charts, pages
 * and texture coordinates that come out. A fixture test builds its meshes in memory, adds a
 * lightmap, adds meshes to it by index, and then either makes a full run or calls the protected
 * steps singly. Preparation has to come before filling and packing, since it sizes the charts and
 * gives them the places the later steps work on. Progress reports land in a global record that the
 * fixture clears before a test. The shrinking test needs no mesh and works on bare bitmaps.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"

namespace
{
    // What the progress callback was told, and where it answers false.
    struct SProgress
    {
        // The three arrays grow together, one element per report, so entry i of each belongs to
        // the same call.
        std::vector<std::string> m_arrTexts;
        std::vector<TSI32>       m_arrIndices;
        std::vector<TSI32>       m_arrTotals;
        std::string              m_strCancelAt; // a text that starts the cancel
    };
    // A global, because the callback is a plain function without a context argument. A test that
    // makes several runs has to assign a fresh SProgress between them, or the reports and the
    // cancel text of the last run carry over.
    SProgress g_Progress;

    // Stores the report before it answers, so the report that cancels a run is itself on record.
    // True lets the run go on, false asks it to stop.
    TSBool RecordProgress(TSI32 a_iIndex, TSI32 a_iTotal, bCString const & a_strText)
    {
        g_Progress.m_arrTexts.push_back(a_strText.GetText());
        g_Progress.m_arrIndices.push_back(a_iIndex);
        g_Progress.m_arrTotals.push_back(a_iTotal);
        // The empty text is tested first because rfind finds an empty text at position 0 of any
        // string, which would cancel every run at its first report. With a text given, rfind(text,
        // 0) can match only at the very start, so "Render" cancels at "Render lightmap 1/2" but
        // not at "Prepare mesh".
        return g_Progress.m_strCancelAt.empty() ||
               std::string(a_strText.GetText()).rfind(g_Progress.m_strCancelAt, 0) != 0;
    }

    // Opens the protected steps of a run.
    class eCTestLightmapPreprocessor : public eCLightmapPreprocessor
    {
    public:
        using eCLightmapPreprocessor::FillBitmap;
        using eCLightmapPreprocessor::PackLightmap;
        using eCLightmapPreprocessor::PrepareLightMap;
        // Takes the const off the public list so that the steps that change a lightmap can be
        // called on one entry. The reference points into the preprocessor's own list and must not
        // be used once that entry is gone, as it is after RenderLightmaps.
        eSLightmap & AccessLightmap(TSI32 a_iIndex) { return const_cast<eSLightmap &>(GetLightmaps()[a_iIndex]); }
    };

    // At density 1 a quad of 100 by 50 units becomes a bitmap of 102 by 52 texels, one border
    // texel on each side.
    struct SQuad
    {
        TSF32 m_fWidth; // world units
        TSF32 m_fHeight;
    };

    class LightmapPreprocessorTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            // Without this a cancel text left by an earlier test would stop the runs of the next
            // one.
            g_Progress = SProgress();
        }
        void TearDown() override
        {
            // The meshes' buffers go before the device.
            m_arrMeshes.clear();
            GfxObjectTest::TearDown();
        }

        // Separate quads side by side in the plane z = 0, each its own chart
        // of the lightmap set (texture coordinates = position / 1000), or of
        // set a_u8Set.
        eCMeshResource2 & NewMesh(std::vector<SQuad> const & a_arrQuads, TSU8 a_u8Set = 6, TSF32 a_fUVSpoil = 0.0f)
        {
            std::vector<TSF32> arrPositions, arrUVs;
            std::vector<TSU32> arrIndices;
            TSF32              fX = 0.0f;
            for (SQuad const & Quad : a_arrQuads)
            {
                // Quads share no vertices, so no triangle edge joins two of them and each stays a
                // chart of its own.
                TSU32 const u32First = TSU32(arrPositions.size() / 3);
                // Bit 0 of v picks the right side and bit 1 the upper one: corner 0 is (0, 0), 1
                // is (w, 0), 2 is (0, h) and 3 is (w, h). Later checks rely on corner 3 lying
                // opposite corner 0.
                for (TSI32 v = 0; v < 4; ++v)
                {
                    TSF32 const fPX = fX + ((v & 1) ? Quad.m_fWidth : 0.0f);
                    TSF32 const fPY = (v & 2) ? Quad.m_fHeight : 0.0f;
                    arrPositions.insert(arrPositions.end(), {fPX, fPY, 0.0f});
                    // The spoil goes into u alone. Not-a-number or infinity ruins every u of the
                    // mesh, while v and the positions stay finite.
                    arrUVs.insert(arrUVs.end(), {fPX / 1000.0f + a_fUVSpoil, fPY / 1000.0f});
                }
                for (TSU32 k : {0u, 1u, 2u, 2u, 1u, 3u})
                    arrIndices.push_back(u32First + k);
                fX += Quad.m_fWidth + 10.0f;
            }
            // The preprocessor is given plain pointers to these meshes. Holding each in its own
            // allocation keeps the address, and the reference returned here, valid when the vector
            // grows.
            m_arrMeshes.push_back(std::make_unique<eCMeshResource2>());
            eCMeshResource2 & Mesh     = *m_arrMeshes.back();
            std::string const strBlock = SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices, a_u8Set).Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), TSU32(strBlock.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
            // stand in a function that returns one.
            EXPECT_TRUE(Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("wall._xmsh")));
            return Mesh;
        }

        static bCMatrix Identity()
        {
            bCMatrix mat;
            mat.SetIdentity();
            return mat;
        }

        std::vector<std::unique_ptr<eCMeshResource2>> m_arrMeshes;
    };
} // namespace

TEST_F(LightmapPreprocessorTest, LightmapsAreNumberedInOrderAndNamesThatLeaveTheFolderAreRefused)
{
    eCLightmapPreprocessor Preprocessor;
    EXPECT_EQ(Preprocessor.GetTextureSize(), 1024);
    EXPECT_TRUE(Preprocessor.IsLightmapPackingEnabled());
    EXPECT_FALSE(Preprocessor.IsRadiosityEnabled());
    EXPECT_FALSE(Preprocessor.IsShadowsEnabled());
    EXPECT_FALSE(Preprocessor.IsPrePackingEnabled());
    EXPECT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
    EXPECT_EQ(Preprocessor.AddLightmap(bCString("Cave")), 1);
    struct SCase
    {
        char const * m_pcName;
    } const arrBad[] = {{"../World"}, {"sub/World"}, {"a..b"}, {"back\\slash"}, {""}};
    // "a..b" holds no separator and is refused all the same, so two dots in a row are enough. The
    // capture is made anew in each round, so a report from the previous name cannot satisfy this
    // one.
    for (SCase const & Case : arrBad)
    {
        FaultCapture Capture;
        EXPECT_EQ(Preprocessor.AddLightmap(bCString(Case.m_pcName)), -1) << Case.m_pcName;
        EXPECT_TRUE(Capture.Reported("refused lightmap name")) << Case.m_pcName;
    }
    // The refused names took no index: the two good ones still stand at 0 and 1.
    ASSERT_EQ(Preprocessor.GetLightmaps().GetCount(), 2);
    EXPECT_EQ(Preprocessor.GetLightmaps()[1].m_strName, bCString("Cave"));

    eCMeshResource2 & Mesh = NewMesh({{100, 100}});
    EXPECT_TRUE(Preprocessor.AddMesh(1, &Mesh, 0.5f, Identity(), TSTrue));
    // Indices 0 and 1 exist, so 2 is the first one past the end.
    EXPECT_FALSE(Preprocessor.AddMesh(2, &Mesh, 0.5f, Identity(), TSTrue)) << "no third lightmap";
    EXPECT_FALSE(Preprocessor.AddMesh(-1, &Mesh, 0.5f, Identity(), TSTrue));
    EXPECT_FALSE(Preprocessor.AddMesh(0, nullptr, 0.5f, Identity(), TSTrue));
    // Only the accepted call left an entry; the refusals changed nothing here.
    ASSERT_EQ(Preprocessor.GetLightmaps()[1].m_arrMeshes.GetCount(), 1);
    eCLightmapPreprocessor::eSLightmapMesh const & Added = Preprocessor.GetLightmaps()[1].m_arrMeshes[0];
    EXPECT_EQ(Added.m_pMesh, &Mesh);
    EXPECT_EQ(Added.m_fDensity, 0.5f);
    EXPECT_TRUE(Added.m_bRadiosity);
    EXPECT_FALSE(Added.m_bSplit);
    // Adding only records the mesh and its settings. Charts appear with the preparation.
    EXPECT_EQ(Added.m_arrCharts.GetCount(), 0);
}

TEST_F(LightmapPreprocessorTest, ARunReportsPreparationRenderingAndPackingAndACancelStopsItWhereItIs)
{
    struct SCase
    {
        char const *             m_pcWhat;
        char const *             m_pcCancelAt;
        std::vector<std::string> m_arrTexts;
    };
    // The text names the resource's file (none for a mesh read from memory).
    std::string const strPrepare = std::string("Prepare mesh: \"") + NewMesh({{1, 1}}).GetFileName().GetText() + "\"";
    // Two meshes and two pages written into the incremental file: five
    // reports of the writing.
    std::string const              strWrite    = "Write file \"World.xilmf\"";
    // Two meshes give two preparation reports, followed by the five of the writing. Every case
    // that gets past preparation starts with these seven texts.
    std::vector<std::string> const arrPrepared = {strPrepare, strPrepare, strWrite, strWrite,
                                                  strWrite,   strWrite,   strWrite};
    auto const                     Then        = [&arrPrepared](std::vector<std::string> const & a_arrMore)
    {
        std::vector<std::string> arrAll = arrPrepared;
        arrAll.insert(arrAll.end(), a_arrMore.begin(), a_arrMore.end());
        return arrAll;
    };
    // The expected texts show the order of a run: prepare, write, render, pack. A run cancelled at
    // packing reports the same texts as a whole one, since the cancelling report is recorded too;
    // the two differ only in the names left on the meshes.
    SCase const arrCases[] = {
        {"the whole run", "", Then({"Render lightmap 1/2", "Render lightmap 2/2", "Packing lightmap 1/1"})},
        {"cancelled at the first rendering report", "Render", Then({"Render lightmap 1/2"})},
        {"cancelled in preparation", "Prepare", {strPrepare}},
        // Only the last report of the writing can cancel.
        {"cancelled by the writing", "Write", arrPrepared},
        {"cancelled at packing", "Packing",
         Then({"Render lightmap 1/2", "Render lightmap 2/2", "Packing lightmap 1/1"})},
    };
    for (SCase const & Case : arrCases)
    {
        // The record is replaced before the cancel text is set, as the assignment clears that text
        // as well.
        g_Progress               = SProgress();
        g_Progress.m_strCancelAt = Case.m_pcCancelAt;
        eCLightmapPreprocessor Preprocessor;
        Preprocessor.SetProgressCallback(&RecordProgress);
        ASSERT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
        // Two charts of 702 texels each: one page each.
        eCMeshResource2 & Big   = NewMesh({{700, 700}});
        // Side by side the two charts would need 1404 texels, more than the 1024 of a page in
        // either direction, so preparation opens a second page and there are two rendering
        // reports.
        eCMeshResource2 & Other = NewMesh({{700, 700}});
        // A known name beforehand makes it visible whether packing has overwritten it.
        Big.SetLightmapName(bCString("old"));
        Other.SetLightmapName(bCString("old"));
        Preprocessor.AddMesh(0, &Big, 1.0f, Identity(), TSFalse);
        Preprocessor.AddMesh(0, &Other, 1.0f, Identity(), TSFalse);
        Preprocessor.RenderLightmaps(TSFalse);
        EXPECT_EQ(g_Progress.m_arrTexts, Case.m_arrTexts) << Case.m_pcWhat;
        // The list is emptied at the end of a run whether it finished or was cancelled, so
        // lightmaps and meshes have to be added again before another.
        EXPECT_EQ(Preprocessor.GetLightmaps().GetCount(), 0) << Case.m_pcWhat;
        // Only a packing that ran names the meshes' pages; charts that
        // received no light take no room, so both share the first page.
        bool const bPacked = std::string(Case.m_pcCancelAt).empty();
        EXPECT_EQ(Big.GetLightmapName(), bCString(bPacked ? "World_0" : "old")) << Case.m_pcWhat;
        EXPECT_EQ(Other.GetLightmapName(), bCString(bPacked ? "World_0" : "old")) << Case.m_pcWhat;
    }
    // Indices and totals of the whole run.
    g_Progress = SProgress();
    eCLightmapPreprocessor Preprocessor;
    Preprocessor.SetProgressCallback(&RecordProgress);
    Preprocessor.RenderLightmaps(TSFalse);
    EXPECT_TRUE(g_Progress.m_arrTexts.empty()) << "a run without lightmaps reports nothing";
    Preprocessor.AddLightmap(bCString("World"));
    Preprocessor.AddMesh(0, &NewMesh({{700, 700}}), 1.0f, Identity(), TSFalse);
    Preprocessor.AddMesh(0, &NewMesh({{700, 700}}), 1.0f, Identity(), TSFalse);
    Preprocessor.RenderLightmaps(TSFalse);
    // The index counts from 0 while the text counts from 1. Preparation gives 0 and 1 of 2,
    // writing 0 to 4 of 4, so there the index reaches the total, rendering 0 and 1 of 2, and
    // packing 0 of 1.
    EXPECT_EQ(g_Progress.m_arrIndices, (std::vector<TSI32>{0, 1, 0, 1, 2, 3, 4, 0, 1, 0}));
    EXPECT_EQ(g_Progress.m_arrTotals, (std::vector<TSI32>{2, 2, 4, 4, 4, 4, 4, 2, 2, 1}));
}

TEST_F(LightmapPreprocessorTest, SmallMeshesShareTheFirstPageAndAMeshWithoutTheSetGetsNoChart)
{
    eCTestLightmapPreprocessor Preprocessor;
    // With packing off, a page that is still open is kept as final, which the check of
    // m_bTemporary below depends on.
    Preprocessor.EnableLightmapPacking(TSFalse);
    Preprocessor.AddLightmap(bCString("World"));
    Preprocessor.AddMesh(0, &NewMesh({{100, 50}, {30, 30}}), 1.0f, Identity(), TSFalse);
    Preprocessor.AddMesh(0, &NewMesh({{100, 100}}, 0), 1.0f, Identity(), TSFalse); // its UVs are set 0
    Preprocessor.AddMesh(0, &NewMesh({{200, 20}}), 1.0f, Identity(), TSFalse);
    eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
    ASSERT_TRUE(Preprocessor.PrepareLightMap(Lightmap));
    ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 1);
    eCLightmapPreprocessor::eSLightmapImage const & Page = Lightmap.m_arrImages[0];
    EXPECT_EQ(Page.m_strName, bCString("World_0"));
    EXPECT_EQ(Page.m_iSize, 1024);
    EXPECT_FALSE(Page.m_bClosed);
    EXPECT_FALSE(Page.m_bTemporary) << "packing is off and the page is not closed";
    ASSERT_EQ(Page.m_arrEntries.GetCount(), 2);
    // Entries point at the elements of the lightmap's mesh list. The second entry belongs to mesh
    // 2, because mesh 1 has no chart and is passed over.
    EXPECT_EQ(Page.m_arrEntries[0].m_pMesh, &Lightmap.m_arrMeshes[0]);
    EXPECT_EQ(Page.m_arrEntries[0].m_arrCharts.GetCount(), 2);
    EXPECT_EQ(Page.m_arrEntries[1].m_pMesh, &Lightmap.m_arrMeshes[2]);
    EXPECT_EQ(Lightmap.m_arrMeshes[1].m_arrCharts.GetCount(), 0);

    // Chart sizes: world length × density + a border texel each side; the
    // longer side across.
    eCLightmapPreprocessor::eSLightmapMesh const & First = Lightmap.m_arrMeshes[0];
    ASSERT_EQ(First.m_arrBitmaps.GetCount(), 2);
    EXPECT_EQ(First.m_arrBitmaps[0].GetWidth(), 102);
    EXPECT_EQ(First.m_arrBitmaps[0].GetHeight(), 52);
    EXPECT_EQ(First.m_arrBitmaps[0].GetLayerCount(), 3);
    EXPECT_EQ(First.m_arrBitmaps[1].GetWidth(), 32);
    // Every chart placed, none on another's texels, the first pixel free;
    // its coordinates start a border texel and a half inside its place.
    std::vector<eCLightmapBitmap const *> arrPlaced;
    // Mesh 1 has no bitmaps, so meshes 0 and 2 give three rectangles in all.
    for (TSI32 m : {0, 2})
        for (TSI32 c = 0; c < Lightmap.m_arrMeshes[m].m_arrBitmaps.GetCount(); ++c)
            arrPlaced.push_back(&Lightmap.m_arrMeshes[m].m_arrBitmaps[c]);
    for (std::size_t i = 0; i < arrPlaced.size(); ++i)
    {
        eCLightmapBitmap const & A = *arrPlaced[i];
        ASSERT_GE(A.GetOffsetX(), 0) << i;
        EXPECT_FALSE(A.GetOffsetX() == 0 && A.GetOffsetY() == 0) << i;
        EXPECT_LE(A.GetOffsetX() + A.GetWidth(), 1024);
        for (std::size_t j = i + 1; j < arrPlaced.size(); ++j)
        {
            eCLightmapBitmap const & B = *arrPlaced[j];
            // Two rectangles are apart when one ends at or before the start of the other on at
            // least one axis. Touching is allowed: a chart at x = 1 with width 102 ends at 103,
            // and a neighbour may start there.
            bool const               bApart =
                A.GetOffsetX() + A.GetWidth() <= B.GetOffsetX() || B.GetOffsetX() + B.GetWidth() <= A.GetOffsetX() ||
                A.GetOffsetY() + A.GetHeight() <= B.GetOffsetY() || B.GetOffsetY() + B.GetHeight() <= A.GetOffsetY();
            EXPECT_TRUE(bApart) << i << " " << j;
        }
    }
    eCLightmapPreprocessor::eSLightmapChart const & Chart = First.m_arrCharts[0];
    // For a chart placed at x = 1 this is (1 + 1.5) / 1024, about 0.00244.
    EXPECT_NEAR(Chart.m_vecUVMin.GetX(), (First.m_arrBitmaps[0].GetOffsetX() + 1.5f) / 1024.0f, 1e-6f);
    EXPECT_NEAR(Chart.m_vecUVMin.GetY(), (First.m_arrBitmaps[0].GetOffsetY() + 1.5f) / 1024.0f, 1e-6f);
    // The coordinates span the 100 texels of the quad and not the 102 of the bitmap, which include
    // the border.
    EXPECT_NEAR(Chart.m_vecUVMax.GetX() - Chart.m_vecUVMin.GetX(), 100.0f / 1024.0f, 1e-4f);
}

TEST_F(LightmapPreprocessorTest, AChartLargerThanThePageShrinksBySteps)
{
    eCTestLightmapPreprocessor Preprocessor;
    Preprocessor.AddLightmap(bCString("World"));
    // 2000 texels across: 0.8^4 × 2000 = 819.2 is the first that fits.
    Preprocessor.AddMesh(0, &NewMesh({{2000, 100}}), 1.0f, Identity(), TSFalse);
    eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
    // The steps are 2000, 1600, 1280, 1024 and 819.2. The third step gives 1024 texels, but with
    // the two border texels that is 1026, so a fourth is needed.
    ASSERT_TRUE(Preprocessor.PrepareLightMap(Lightmap));
    ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 1);
    eCLightmapPreprocessor::eSLightmapMesh const & Mesh = Lightmap.m_arrMeshes[0];
    ASSERT_EQ(Mesh.m_arrCharts.GetCount(), 1);
    TSF32 const fScale = 0.8f * 0.8f * 0.8f * 0.8f;
    EXPECT_FLOAT_EQ(Mesh.m_arrCharts[0].m_fScale, fScale);
    // 819.2 is rounded up to 820, and the border makes it 822.
    EXPECT_EQ(Mesh.m_arrBitmaps[0].GetWidth(), TSI32(std::ceil(2000.0f / 1024.0f * fScale * 1024.0f)) + 2);
    EXPECT_LE(Mesh.m_arrBitmaps[0].GetWidth(), 1024);
    // A chart that is too large for a page is scaled down; splitting is for meshes whose charts
    // fit singly but not together.
    EXPECT_FALSE(Mesh.m_bSplit);
    EXPECT_TRUE(Lightmap.m_arrImages[0].m_bTemporary) << "packing is on";
}

TEST_F(LightmapPreprocessorTest, AMeshThatNeedsTwoPagesIsSplitItsPagesCloseAndItLeavesRadiosity)
{
    eCTestLightmapPreprocessor Preprocessor;
    Preprocessor.EnableLightmapPacking(TSFalse);
    Preprocessor.EnableRadiosity(TSTrue);
    Preprocessor.AddLightmap(bCString("World"));
    // The charts are 702 and 602 texels wide and high. Together they need 1304 in either
    // direction, so each takes a page of its own although neither has to shrink.
    Preprocessor.AddMesh(0, &NewMesh({{700, 700}, {600, 600}}), 1.0f, Identity(), TSTrue);
    Preprocessor.AddMesh(0, &NewMesh({{50, 50}}), 1.0f, Identity(), TSTrue);
    eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
    ASSERT_TRUE(Preprocessor.PrepareLightMap(Lightmap));
    eCLightmapPreprocessor::eSLightmapMesh const & Split = Lightmap.m_arrMeshes[0];
    EXPECT_TRUE(Split.m_bSplit);
    // The mesh was added with radiosity on and the switch is on too, so it is the split that
    // clears the flag.
    EXPECT_FALSE(Split.m_bRadiosity);
    // The split pages take no further mesh: the small one opens a third.
    ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 3);
    for (TSI32 p = 0; p < 2; ++p)
    {
        eCLightmapPreprocessor::eSLightmapImage const & Page = Lightmap.m_arrImages[p];
        EXPECT_TRUE(Page.m_bClosed) << p;
        EXPECT_TRUE(Page.m_bTemporary) << "closed pages are repacked whatever the switch";
        EXPECT_FALSE(Page.m_bRadiosity) << p;
        ASSERT_EQ(Page.m_arrEntries.GetCount(), 1) << p;
        EXPECT_EQ(Page.m_arrEntries[0].m_arrCharts.GetCount(), 1) << p;
    }
    EXPECT_EQ(Lightmap.m_arrImages[0].m_strName, bCString("World_0"));
    EXPECT_EQ(Lightmap.m_arrImages[1].m_strName, bCString("World_1"));
    EXPECT_EQ(Lightmap.m_arrImages[2].m_strName, bCString("World_2"));
    EXPECT_FALSE(Lightmap.m_arrImages[2].m_bClosed);
    EXPECT_TRUE(Lightmap.m_arrImages[2].m_bRadiosity) << "the small mesh and the switch both take part";
}

TEST_F(LightmapPreprocessorTest, MeshesWithADensityThatIsNoPositiveNumberAreSkippedWithAReport)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fDensity;
    } const arrCases[] = {{"zero", 0.0f}, {"negative", -1.0f}, {"not a number", std::nanf("")}};
    // Not-a-number compares false with everything, so a check written as "density <= 0" would let
    // it through; the case holds the check to "not greater than 0".
    for (SCase const & Case : arrCases)
    {
        eCTestLightmapPreprocessor Preprocessor;
        Preprocessor.AddLightmap(bCString("World"));
        Preprocessor.AddMesh(0, &NewMesh({{100, 100}}), Case.m_fDensity, Identity(), TSFalse);
        // Opened after AddMesh, so the report has to come from the preparation.
        FaultCapture Capture;
        // A skipped mesh is no failure: preparation still returns true, and with nothing else to
        // place it opens no page.
        ASSERT_TRUE(Preprocessor.PrepareLightMap(Preprocessor.AccessLightmap(0))) << Case.m_pcWhat;
        EXPECT_TRUE(Capture.Reported("texel density")) << Case.m_pcWhat;
        EXPECT_EQ(Preprocessor.AccessLightmap(0).m_arrImages.GetCount(), 0) << Case.m_pcWhat;
        EXPECT_EQ(Preprocessor.AccessLightmap(0).m_arrMeshes[0].m_arrCharts.GetCount(), 0) << Case.m_pcWhat;
    }
}

TEST(LightmapPacking, APageShrinksToTwiceTheFirstSizeAtWhichItsChartsNoLongerFit)
{
    struct SCase
    {
        char const *                     m_pcWhat;
        std::vector<std::pair<int, int>> m_arrSizes;
        TSI32                            m_iSize;
    };
    // ShrinkPage halves the size as long as the charts fit. Two charts of 200 need 400 texels in
    // one direction, so 256 is too small and 512 is the answer. The chart of 2 by 2 would cover
    // all of a page of 2, the reserved pixel included, so it stops at 4.
    SCase const arrCases[] = {
        {"fits at 1024, 512 and 256, not at 128", {{200, 200}}, 256},
        {"the whole width", {{1000, 10}}, 1024},
        {"two that fit one above the other only from 512", {{200, 200}, {200, 200}}, 512},
        {"a tiny chart beside the reserved pixel", {{2, 2}}, 4},
    };
    for (SCase const & Case : arrCases)
    {
        // Sized once and never grown, because the pointer array refers to its elements.
        std::vector<eCLightmapBitmap>  arrBitmaps(Case.m_arrSizes.size());
        bTValArray<eCLightmapBitmap *> arrPointers;
        for (std::size_t i = 0; i < arrBitmaps.size(); ++i)
        {
            arrBitmaps[i].Create(Case.m_arrSizes[i].first, Case.m_arrSizes[i].second, 3);
            arrPointers.Add(&arrBitmaps[i]);
        }
        eCLightmapPreprocessor::SortBitmaps(arrPointers);
        EXPECT_EQ(eCLightmapPreprocessor::ShrinkPage(arrPointers, 1024), Case.m_iSize) << Case.m_pcWhat;
        // The places stored are those of the final size.
        for (eCLightmapBitmap const & Bitmap : arrBitmaps)
        {
            // The search ends with a size that failed, and that attempt must not leave its offsets
            // behind.
            EXPECT_GE(Bitmap.GetOffsetX(), 0) << Case.m_pcWhat;
            EXPECT_LE(Bitmap.GetOffsetX() + Bitmap.GetWidth(), Case.m_iSize) << Case.m_pcWhat;
            EXPECT_LE(Bitmap.GetOffsetY() + Bitmap.GetHeight(), Case.m_iSize) << Case.m_pcWhat;
        }
    }
}

TEST_F(LightmapPreprocessorTest, PackingDropsUnlitChartsToMinusOneAndWritesTheLitOnesOntoTheShrunkPage)
{
    eCTestLightmapPreprocessor Preprocessor;
    Preprocessor.AddLightmap(bCString("World"));
    eCMeshResource2 & Mesh = NewMesh({{100, 100}, {40, 40}});
    Preprocessor.AddMesh(0, &Mesh, 1.0f, Identity(), TSFalse);
    eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
    ASSERT_TRUE(Preprocessor.PrepareLightMap(Lightmap));
    ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 1);
    eCLightmapPreprocessor::eSLightmapMesh & Prepared = Lightmap.m_arrMeshes[0];
    ASSERT_EQ(Prepared.m_arrCharts.GetCount(), 2);
    // The rendered page: the large chart (sorted first) lit, the other black.
    std::vector<TSU32> arrPage(1024 * 1024, 0xFF000000u);
    eCLightmapBitmap & Lit = Prepared.m_arrBitmaps[0];
    ASSERT_EQ(Lit.GetWidth(), 102);
    // Paints the whole place of the chart, border included, in page rows of 1024 texels.
    for (TSI32 y = 0; y < Lit.GetHeight(); ++y)
        for (TSI32 x = 0; x < Lit.GetWidth(); ++x)
            arrPage[std::size_t(Lit.GetOffsetY() + y) * 1024 + std::size_t(Lit.GetOffsetX() + x)] = 0xFF808080u;
    // Copies the texels at each chart's place on the page into layers 1 and 2. The unlit test
    // looks at both.
    for (TSI32 c = 0; c < 2; ++c)
        for (TSI32 iLayer : {1, 2})
            Preprocessor.FillBitmap(Prepared.m_arrBitmaps[c], iLayer, arrPage.data(), 1024, 0xFFFFFFFFu);
    // The black chart does hold pixels at this point, so their absence later is the work of the
    // packing.
    ASSERT_TRUE(Prepared.m_arrBitmaps[1].HasPixels());
    Preprocessor.PackLightmap(Lightmap);

    EXPECT_EQ(Lightmap.m_arrImages.GetCount(), 0);
    EXPECT_EQ(Mesh.GetLightmapName(), bCString("World_0"));
    EXPECT_FALSE(Prepared.m_arrBitmaps[1].HasPixels()) << "black in both layers: unlit";
    ASSERT_TRUE(Prepared.m_arrBitmaps[0].HasPixels());
    // The lit chart alone: 102 texels fit at 128, not at 64.
    eTVertexBufferArray<bCVector2> const UVs(Mesh.GetVertexData(5, 6, true));
    // Two quads of four corners, read from set 6, the one NewMesh filled.
    ASSERT_EQ(UVs.GetCount(), 8u);
    // Vertex 0 is the lit chart's lower corner, vertex 4 the black one's.
    TSF32 const fS = 128.0f;
    EXPECT_NEAR(UVs.Get(0).GetX(), (Prepared.m_arrBitmaps[0].GetOffsetX() + 1.5f) / fS, 1e-4f);
    EXPECT_NEAR(UVs.Get(0).GetY(), (Prepared.m_arrBitmaps[0].GetOffsetY() + 1.5f) / fS, 1e-4f);
    // Corner 3 lies opposite corner 0, and 100 / 128 = 0.78125. The same span was 100 / 1024
    // before, so this also shows that the coordinates were rewritten for the smaller page.
    EXPECT_NEAR(UVs.Get(3).GetX() - UVs.Get(0).GetX(), 100.0f / fS, 1e-3f);
    // A chart without light has no place on the page, and its vertices are marked by -1 in both
    // coordinates.
    EXPECT_NEAR(UVs.Get(4).GetX(), -1.0f, 1e-4f);
    EXPECT_NEAR(UVs.Get(4).GetY(), -1.0f, 1e-4f);
}

TEST_F(LightmapPreprocessorTest, AChartWhoseCoordinatesAreNoNumbersIsSkippedWithAReport)
{
    eCTestLightmapPreprocessor Preprocessor;
    Preprocessor.AddLightmap(bCString("World"));
    Preprocessor.AddMesh(0, &NewMesh({{100, 100}}, 6, std::nanf("")), 1.0f, Identity(), TSFalse);
    Preprocessor.AddMesh(0, &NewMesh({{100, 100}}, 6, std::numeric_limits<TSF32>::infinity()), 1.0f, Identity(),
                         TSFalse);
    // A good mesh after the two bad ones shows that preparation goes on past them.
    Preprocessor.AddMesh(0, &NewMesh({{100, 100}}), 1.0f, Identity(), TSFalse);
    FaultCapture Capture;
    ASSERT_TRUE(Preprocessor.PrepareLightMap(Preprocessor.AccessLightmap(0)));
    EXPECT_TRUE(Capture.Reported("coordinates are no numbers"));
    eCLightmapPreprocessor::eSLightmap const & Lightmap = Preprocessor.AccessLightmap(0);
    EXPECT_EQ(Lightmap.m_arrMeshes[0].m_arrCharts.GetCount(), 0);
    EXPECT_EQ(Lightmap.m_arrMeshes[1].m_arrCharts.GetCount(), 0);
    ASSERT_EQ(Lightmap.m_arrMeshes[2].m_arrCharts.GetCount(), 1) << "the sound mesh is prepared";
    ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 1);
    // The skipped meshes leave no entry on the page either.
    EXPECT_EQ(Lightmap.m_arrImages[0].m_arrEntries.GetCount(), 1);
}
