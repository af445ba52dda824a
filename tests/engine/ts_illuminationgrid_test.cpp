// The relighting grid: its lattice over a box, look-ups, the entry visit the
// static-light baker's relighting pass uses, and its stored form with bad
// input.

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/illumination/ts_illuminationgrid.h"
#include "engine/components/mesh/ts_staticlightpreprocessor.h"

namespace
{
    typedef eCIlluminationGrid::eSIlluminationGridEntry GridEntry;

    // The baker's entry update, reached as its relighting pass reaches it.
    class eCGridTestBaker : public eCStaticLightPreprocessor
    {
    public:
        using eCStaticLightPreprocessor::UpdateRelightingGridEntry;
    };

    // Expected bytes, built field by field.
    struct SBytes
    {
        // The bytes in Put order with nothing between them, so a padding byte in the stored form
        // would show up as a mismatch.
        std::vector<TSU8>              m_arrBytes;
        // The width stored is the width of T, so callers name the type: Put(TSU16(1)) adds two
        // bytes, where a plain Put(1) would add the size of an int. The bytes are copied in the
        // machine's own order.
        template <typename T> SBytes & Put(T a_Value)
        {
            TSU8 arr[sizeof(T)];
            std::memcpy(arr, &a_Value, sizeof(T));
            m_arrBytes.insert(m_arrBytes.end(), arr, arr + sizeof(T));
            return *this;
        }
    };

    // Every byte of the stream; the position is left at its start.
    std::vector<TSU8> StreamBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        // The bytes are copied out into a vector, so the result stays usable however the stream
        // changes later. A null buffer gives an empty vector, which makes a comparison fail
        // instead of reading through null.
        TSU8 const *            pBytes   = a_Stream.GetBuffer(u32Size);
        std::vector<TSU8> const arrBytes = pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        return arrBytes;
    }

    // Fills the stream with the given bytes and rewinds it, ready for a read from the first byte.
    void LoadBytes(bCMemoryStream & a_Stream, std::vector<TSU8> const & a_arrBytes)
    {
        // An empty vector may return null from data(), so nothing is written for it and the stream
        // simply stays empty.
        if (!a_arrBytes.empty())
            a_Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    }
} // namespace

TEST(IlluminationGrid, TheLatticeSpansTheBoxAtTheSpacingOrIsRefused)
{
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    struct SCase
    {
        char const * m_pcWhat;
        bCBox        m_Box;
        TSF32        m_fSpacing;
        TSBool       m_bMade;
        // Expected points along x, y and z. Each axis has floor(extent / spacing) + 1 of them: a
        // 10 by 20 by 5 box at spacing 5 gives 3, 5 and 2. With a remainder the last point falls
        // short of the far side: -1 to 6 at spacing 5 has points at -1 and 4. A refused box
        // expects zeros.
        TSU32        m_arrCounts[3];
    } const arrCases[] = {
        {"spacing dividing every axis", bCBox(bCVector(0.0f), bCVector(10.0f, 20.0f, 5.0f)), 5.0f, TSTrue, {3, 5, 2}},
        {"spacing leaving a remainder", bCBox(bCVector(-1.0f), bCVector(6.0f, 1.0f, 1.0f)), 5.0f, TSTrue, {2, 1, 1}},
        {"a flat box", bCBox(bCVector(2.0f), bCVector(2.0f, 12.0f, 2.0f)), 10.0f, TSTrue, {1, 2, 1}},
        {"a point", bCBox(bCVector(7.0f), bCVector(7.0f)), 1.0f, TSTrue, {1, 1, 1}},
        {"spacing 0", bCBox(bCVector(0.0f), bCVector(1.0f)), 0.0f, TSFalse, {0, 0, 0}},
        {"negative spacing", bCBox(bCVector(0.0f), bCVector(1.0f)), -1.0f, TSFalse, {0, 0, 0}},
        {"spacing not a number", bCBox(bCVector(0.0f), bCVector(1.0f)), fNaN, TSFalse, {0, 0, 0}},
        {"an inverted box", bCBox(bCVector(1.0f), bCVector(0.0f)), 1.0f, TSFalse, {0, 0, 0}},
        {"too many entries", bCBox(bCVector(0.0f), bCVector(1000.0f)), 1.0f, TSFalse, {0, 0, 0}},
        {"one axis past the cap", bCBox(bCVector(0.0f), bCVector(1.0e9f, 0.0f, 0.0f)), 1.0f, TSFalse, {0, 0, 0}},
    };
    // The not-a-number case matters because NaN compares false with everything, so a test for
    // spacing <= 0 alone would let it through. The 1000-unit cube asks for 1001 points an axis,
    // about 1.0e9 entries; that product still fits 32 bits, so its refusal can't come from an
    // overflow.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCIlluminationGrid Grid;
        // A grid made before is replaced either way.
        ASSERT_TRUE(Grid.Create(bCBox(bCVector(0.0f), bCVector(1.0f)), 1.0f));
        EXPECT_EQ(Grid.Create(Case.m_Box, Case.m_fSpacing), Case.m_bMade);
        EXPECT_EQ(Grid.GetCountX(), Case.m_arrCounts[0]);
        EXPECT_EQ(Grid.GetCountY(), Case.m_arrCounts[1]);
        EXPECT_EQ(Grid.GetCountZ(), Case.m_arrCounts[2]);
        EXPECT_EQ(Grid.GetEntryCount(),
                  static_cast<TSI32>(Case.m_arrCounts[0] * Case.m_arrCounts[1] * Case.m_arrCounts[2]));
        if (!Case.m_bMade)
        {
            // A refused grid must look empty from every side: no valid box, and a null look-up
            // instead of a pointer into the former entries.
            EXPECT_FALSE(Grid.GetBox().IsValid());
            EXPECT_EQ(Grid.FindNearestEntry(bCVector(0.0f)), nullptr);
        }
    }
}

TEST(IlluminationGrid, EntriesRunXFastestAndStartNeutral)
{
    eCIlluminationGrid Grid;
    ASSERT_TRUE(Grid.Create(bCBox(bCVector(10.0f, 20.0f, 30.0f), bCVector(14.0f, 22.0f, 32.0f)), 2.0f));
    ASSERT_EQ(Grid.GetEntryCount(), 3 * 2 * 2);
    // Counts up in step with the loops, so it equals x + 3 * (y + 2 * z). Cell (1, 1, 1) is index
    // 10 and lies at (12, 22, 32).
    TSI32 iIndex = 0;
    for (TSU32 z = 0; z < 2; ++z)
        for (TSU32 y = 0; y < 2; ++y)
            for (TSU32 x = 0; x < 3; ++x, ++iIndex)
            {
                GridEntry const * pEntry = Grid.GetEntry(iIndex);
                // Fatal on null, since the lines below read through the pointer.
                ASSERT_NE(pEntry, nullptr);
                EXPECT_EQ(Grid.GetEntryAt(x, y, z), pEntry);
                EXPECT_EQ(pEntry->m_vecPosition, bCVector(10.0f + 2.0f * x, 20.0f + 2.0f * y, 30.0f + 2.0f * z));
                EXPECT_EQ(pEntry->m_fOutdoorFactor, 1.0f);
                EXPECT_FALSE(pEntry->m_bFilled);
                for (bCVector4 const & vecSH : pEntry->m_arrSH)
                    EXPECT_EQ(vecSH[0] + vecSH[1] + vecSH[2] + vecSH[3], 0.0f);
            }
    EXPECT_EQ(Grid.GetEntry(-1), nullptr);
    EXPECT_EQ(Grid.GetEntry(12), nullptr);
    // Each axis needs its own range check. Flattened, (3, 0, 0) would be index 3, which is the
    // existing entry (0, 1, 0), and (0, 2, 0) would be index 6, which is (0, 0, 1).
    EXPECT_EQ(Grid.GetEntryAt(3, 0, 0), nullptr);
    EXPECT_EQ(Grid.GetEntryAt(0, 2, 0), nullptr);
    EXPECT_EQ(Grid.GetEntryAt(0, 0, 2), nullptr);

    // The nearest lattice point, a position off the box taking its side.
    struct SCase
    {
        bCVector m_vecAt;
        TSU32    m_arrCell[3];
    } const arrCases[] = {
        {bCVector(10.0f, 20.0f, 30.0f), {0, 0, 0}},  {bCVector(10.9f, 20.0f, 30.0f), {0, 0, 0}},
        {bCVector(11.1f, 21.2f, 30.0f), {1, 1, 0}},  {bCVector(13.5f, 20.0f, 31.5f), {2, 0, 1}},
        {bCVector(-50.0f, 99.0f, 31.0f), {0, 1, 1}}, {bCVector(1.0e30f, -1.0e30f, 29.0f), {2, 0, 0}},
    };
    // The offset from the box minimum is divided by the spacing and rounded: x 10.9 gives 0.45 and
    // cell 0, 11.1 gives 0.55 and cell 1. The z of 31 lies exactly halfway and is expected in the
    // upper cell. The 1.0e30 positions are far beyond any integer cell, so they have to be clamped
    // before a conversion to an integer.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(testing::Message() << Case.m_vecAt[0] << ", " << Case.m_vecAt[1] << ", " << Case.m_vecAt[2]);
        // Compares addresses, so the look-up must return the grid's own entry and not an equal
        // copy.
        EXPECT_EQ(Grid.FindNearestEntry(Case.m_vecAt),
                  Grid.GetEntryAt(Case.m_arrCell[0], Case.m_arrCell[1], Case.m_arrCell[2]));
    }
}

TEST(IlluminationGrid, TheBakersEntryUpdateChangesNothingWhereAFillingUpdateFillsEveryEntry)
{
    eCIlluminationGrid Grid;
    ASSERT_TRUE(Grid.Create(bCBox(bCVector(0.0f), bCVector(4.0f, 2.0f, 0.0f)), 2.0f));
    ASSERT_EQ(Grid.GetEntryCount(), 6);
    TSI32 iMarker = 0;
    // The marker goes in as the user data; that it is still 0 afterwards shows the update left it
    // alone.
    EXPECT_EQ(Grid.ForEachEntry(&eCGridTestBaker::UpdateRelightingGridEntry, &iMarker), 0);
    for (TSI32 i = 0; i < Grid.GetEntryCount(); ++i)
    {
        EXPECT_FALSE(Grid.GetEntry(i)->m_bFilled);
        EXPECT_EQ(Grid.GetEntry(i)->m_fOutdoorFactor, 1.0f);
    }
    EXPECT_EQ(iMarker, 0);
    // A null update is accepted and counts as no change.
    EXPECT_EQ(Grid.ForEachEntry(nullptr, nullptr), 0);

    // An update that fills the entries in the upper half of the box only:
    // its count is the entries it changed, each visited once in order.
    std::vector<bCVector> arrVisited;
    // The lambda captures nothing, which lets it convert to a plain function pointer; the visited
    // list therefore travels through the void pointer.
    auto const            pfnFill = [](GridEntry & a_Entry, void * a_pData) -> TSBool
    {
        // Recorded before the early return, so entries left unchanged are in the list too: six
        // visits against three changes.
        static_cast<std::vector<bCVector> *>(a_pData)->push_back(a_Entry.m_vecPosition);
        // The lattice has y at 0 and 2 only, so the three entries at y 0 are left as they were.
        if (a_Entry.m_vecPosition.GetY() < 1.0f)
            return TSFalse;
        a_Entry.m_bFilled        = TSTrue;
        a_Entry.m_fOutdoorFactor = 0.25f;
        a_Entry.m_arrSH[0]       = bCVector4(1.0f, 2.0f, 3.0f, 4.0f);
        return TSTrue;
    };
    EXPECT_EQ(Grid.ForEachEntry(pfnFill, &arrVisited), 3);
    ASSERT_EQ(arrVisited.size(), 6u);
    for (TSI32 i = 0; i < 6; ++i)
        EXPECT_EQ(arrVisited[static_cast<size_t>(i)], Grid.GetEntry(i)->m_vecPosition);
    EXPECT_TRUE(Grid.GetEntryAt(1, 1, 0)->m_bFilled);
    EXPECT_EQ(Grid.GetEntryAt(1, 1, 0)->m_fOutdoorFactor, 0.25f);
    EXPECT_FALSE(Grid.GetEntryAt(1, 0, 0)->m_bFilled);
}

TEST(IlluminationGrid, TheStoredFormIsFieldByFieldAndReadsBack)
{
    eCIlluminationGrid Grid;
    bCBox const        Box(bCVector(1.0f, 2.0f, 3.0f), bCVector(3.0f, 2.0f, 3.0f));
    ASSERT_TRUE(Grid.Create(Box, 2.0f));
    ASSERT_EQ(Grid.GetEntryCount(), 2);
    // A reference into the grid, so the values set here are the ones OnWrite stores.
    GridEntry & Second      = *Grid.GetEntry(1);
    Second.m_bFilled        = TSTrue;
    Second.m_fOutdoorFactor = 0.5f;
    // The last of the seven vectors is the one set, so a form that dropped or shifted any of them
    // would not match.
    Second.m_arrSH[6]       = bCVector4(-1.0f, 0.5f, 0.25f, 8.0f);
    bCMemoryStream Stream;
    ASSERT_TRUE(Grid.OnWrite(Stream));

    SBytes Expected;
    Expected.Put(TSU16(1));
    // Box minimum, box maximum, then spacing.
    for (TSF32 f : {1.0f, 2.0f, 3.0f, 3.0f, 2.0f, 3.0f, 2.0f})
        Expected.Put(f);
    Expected.Put(TSU32(2)).Put(TSU32(1)).Put(TSU32(1));
    for (TSI32 k = 0; k < 2; ++k)
    {
        // The entry's position; only x differs between the two, 1 and then 3.
        for (TSF32 f : {k == 0 ? 1.0f : 3.0f, 2.0f, 3.0f})
            Expected.Put(f);
        for (TSI32 v = 0; v < 7; ++v)
            for (TSI32 c = 0; c < 4; ++c)
                Expected.Put(k == 1 && v == 6 ? Second.m_arrSH[6][c] : 0.0f);
        Expected.Put(k == 0 ? 1.0f : 0.5f);
        // The filled flag takes one byte, making an entry 12 + 112 + 4 + 1 = 129 bytes.
        Expected.Put(TSU8(k == 1 ? 1 : 0));
    }
    EXPECT_EQ(StreamBytes(Stream), Expected.m_arrBytes);

    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCIlluminationGrid Back;
    ASSERT_TRUE(Back.OnRead(Stream));
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(Back.GetEntryCount(), 2);
    EXPECT_EQ(Back.GetBox().GetMin(), Box.GetMin());
    EXPECT_EQ(Back.GetBox().GetMax(), Box.GetMax());
    EXPECT_EQ(Back.GetSpacing(), 2.0f);
    ASSERT_NE(Back.GetEntry(1), nullptr);
    EXPECT_TRUE(Back.GetEntry(1)->m_bFilled);
    EXPECT_EQ(Back.GetEntry(1)->m_fOutdoorFactor, 0.5f);
    EXPECT_EQ(Back.GetEntry(1)->m_arrSH[6][3], 8.0f);
    EXPECT_EQ(Back.GetEntry(0)->m_vecPosition, bCVector(1.0f, 2.0f, 3.0f));

    // An empty grid stores its header with zero counts and reads back empty.
    eCIlluminationGrid Empty;
    bCMemoryStream     EmptyStream;
    ASSERT_TRUE(Empty.OnWrite(EmptyStream));
    EmptyStream.SetPosition(0, bEStreamSeekMode_Begin);
    // Back still holds the two entries read above, so the read has to clear them. All three counts
    // being zero is valid, unlike a single zero count.
    EXPECT_TRUE(Back.OnRead(EmptyStream));
    EXPECT_FALSE(EmptyStream.IsFailed());
    EXPECT_EQ(Back.GetEntryCount(), 0);
}

TEST(IlluminationGrid, ADamagedStoredFormFailsTheReadAndLeavesTheGridEmpty)
{
    eCIlluminationGrid Source;
    ASSERT_TRUE(Source.Create(bCBox(bCVector(0.0f), bCVector(4.0f, 2.0f, 2.0f)), 2.0f));
    bCMemoryStream Stream;
    ASSERT_TRUE(Source.OnWrite(Stream));
    std::vector<TSU8> const arrGood = StreamBytes(Stream);
    size_t const            uCounts = 2 + 7 * 4; // version, box, spacing
    // 30 bytes up to the counts, 12 of counts and 12 entries of 129 bytes make 1590. The offsets
    // patched below rely on this layout.
    ASSERT_EQ(arrGood.size(), uCounts + 3 * 4 + 12 * (3 * 4 + 7 * 16 + 4 + 1));

    // Returns a copy of the good bytes with one 32-bit value replaced. The counts for x, y and z
    // lie at uCounts, uCounts + 4 and uCounts + 8.
    auto const WithCount = [&](size_t a_uAt, TSU32 a_u32Value)
    {
        std::vector<TSU8> arrBytes = arrGood;
        std::memcpy(arrBytes.data() + a_uAt, &a_u32Value, 4);
        return arrBytes;
    };
    std::vector<TSU8> arrVersion = arrGood;
    arrVersion[0]                = 2;
    struct SCase
    {
        char const *      m_pcWhat;
        std::vector<TSU8> m_arrBytes;
        char const *      m_pcFault;
    } const arrCases[] = {
        {"nothing", {}, "inside the grid's header"},
        {"cut inside the header", std::vector<TSU8>(arrGood.begin(), arrGood.begin() + 20), "inside the grid's header"},
        {"an unknown version", arrVersion, "unknown grid version"},
        {"cut inside the entries", std::vector<TSU8>(arrGood.begin(), arrGood.end() - 1), "shorter than the grid"},
        {"counts past the cap", WithCount(uCounts, 0xFFFFFFFFu), "counts are out of range"},
        {"counts past the bytes", WithCount(uCounts + 4, 1000u), "shorter than the grid"},
        {"counts the box does not make", WithCount(uCounts, 2u), "do not fit its box"},
        {"one count zero", WithCount(uCounts + 8, 0u), "counts are out of range"},
    };
    // The cases reach different checks. A y count of 1000 claims 3 * 1000 * 2 entries, far more
    // bytes than follow. An x count of 2 claims only 8 entries, which the bytes do cover, so only
    // comparing with the 3 points the box makes can refuse it.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCIlluminationGrid Grid;
        // Starts with entries in place, so the empty grid expected below must come from the failed
        // read.
        ASSERT_TRUE(Grid.Create(bCBox(bCVector(0.0f), bCVector(1.0f)), 1.0f));
        bCMemoryStream Damaged;
        LoadBytes(Damaged, Case.m_arrBytes);
        // Set up before the read so that it is there when the fault is reported.
        FaultCapture Faults;
        EXPECT_FALSE(Grid.OnRead(Damaged));
        EXPECT_TRUE(Damaged.IsFailed());
        // The text tells which check refused the bytes; a failed read alone could come from the
        // wrong one.
        EXPECT_TRUE(Faults.Reported(Case.m_pcFault));
        EXPECT_EQ(Grid.GetEntryCount(), 0);
        EXPECT_FALSE(Grid.GetBox().IsValid());
    }
    // The undamaged bytes read.
    eCIlluminationGrid Grid;
    bCMemoryStream     Good;
    LoadBytes(Good, arrGood);
    // Shows that the cases above fail through their damage and not through the bytes they were
    // made from.
    EXPECT_TRUE(Grid.OnRead(Good));
    EXPECT_EQ(Grid.GetEntryCount(), 3 * 2 * 2);
}
