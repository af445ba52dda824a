// Water zones and their surfaces: a new zone's settings, a surface filled
// from its corner points and its four point queries, the surface record
// byte for byte and its bad forms, the zone's stored body, its emitter, its
// self-registration and the navigation admin's contact test with the
// zone's contact script.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/world/ts_world.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // The corners follow the outline, so the edge from the last corner back to the first runs
    // along x = 0. The polygon cases below depend on that: a point on this closing edge counts as
    // outside, one on the first edge along z = 0 as inside.
    bTValArray<bCVector> WaterSquare()
    {
        return g_NavList<bCVector>(
            {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100), bCVector(0, 0, 100)});
    }

    // Makes the zone through the property system by class name, so the class must be registered
    // under exactly this text. The caller owns one reference and gives it back with
    // ReleaseReference, also after an entity has taken the zone.
    gCWaterZone_PS * NewWaterZone()
    {
        return static_cast<gCWaterZone_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCWaterZone_PS"));
    }

    // Gives the bytes of one surface record alone, without a zone around it, for the byte
    // comparison and as the raw material of the damaged records.
    std::string WaterRecord(gCWaterSubZone_PS & a_SubZone)
    {
        bCMemoryStream Stream;
        a_SubZone.Write(Stream);
        return g_NavContents(Stream);
    }

    // For the tests that need a running game. Members are destroyed in reverse order, so the
    // script recorder goes before the game it listens to. A failed start is fatal in SetUp, and
    // the test body is then not run.
    class WaterZone : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_EQ(m_Game.Start(), bEResult_Ok); }

        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts;
    };
} // namespace

// The zone here belongs to no entity and no world, so what it answers are the defaults a stored
// zone starts from before its values are read.
TEST(WaterZoneData, ANewZoneWadesWithWaterMaterialAndReachesTwoMetresDown)
{
    gCWaterZone_PS * const pZone = NewWaterZone();
    ASSERT_NE(pZone, nullptr);
    EXPECT_EQ(pZone->GetPropertySetType(), eEPropertySetType_WaterZone);
    EXPECT_EQ(pZone->GetVersion(), 79);
    EXPECT_EQ(pZone->GetSubZoneCount(), 0);
    EXPECT_TRUE(pZone->GetUseWadeMovement());
    EXPECT_STREQ(pZone->GetEffectMaterial().GetText(), "water");
    EXPECT_EQ(pZone->GetDepthRange(), 200.0f);
    EXPECT_FALSE(pZone->GetOnContact().IsValid());
    EXPECT_EQ(pZone->GetEmitterTemplate().GetEntity(), nullptr);
    EXPECT_EQ(pZone->GetEmitter().GetEntity(), nullptr) << "no template, no world: nothing spawned";
    EXPECT_FALSE(pZone->IsReferencedByTemplate());
    EXPECT_TRUE(pZone->IsEntityListener());
    bCBox Box;
    // A zone without surfaces still gives a small box around the origin, from -1 to 1 on each
    // axis.
    pZone->GetBoundary(Box, TSTrue);
    EXPECT_EQ(Box.GetMin(), bCVector(-1.0f));
    EXPECT_EQ(Box.GetMax(), bCVector(1.0f));
    pZone->ReleaseReference();
}

// Checks the values derived from four corners first, then the point queries through the zone's
// index, then the refusals, so that a wrong query can be told from a wrong derived value.
TEST(WaterZoneData, ASurfaceFromItsCornersAnswersItsFourQueries)
{
    gCWaterZone_PS * const pZone = NewWaterZone();
    ASSERT_EQ(pZone->CreateNewWaterSubZone(WaterSquare()), bEResult_Ok);
    ASSERT_EQ(pZone->GetSubZoneCount(), 1);
    gCWaterSubZone_PS const & Surface = pZone->GetSubZones()[0];
    // The centre is the mean of the corners: x is (0 + 100 + 100 + 0) / 4 = 50, and z likewise.
    EXPECT_EQ(Surface.GetRadiusOffset(), bCVector(50, 0, 50));
    // The squared distance from the centre to a corner: 50 * 50 + 50 * 50 = 5000.
    EXPECT_EQ(Surface.GetSquareRadius(), 5000.0f);
    EXPECT_EQ(Surface.GetMinX(), 0.0f);
    EXPECT_EQ(Surface.GetMaxX(), 100.0f);
    EXPECT_EQ(Surface.GetMinZ(), 0.0f);
    EXPECT_EQ(Surface.GetMaxZ(), 100.0f);
    EXPECT_EQ(Surface.GetFaceNormal(), bCVector(0, 1, 0));
    EXPECT_EQ(Surface.GetCoveringPoint().GetCount(), 4);
    // The root of the square radius 5000, hence the tolerance.
    EXPECT_NEAR(pZone->GetCenterRadius(0), 70.7107f, 1e-3f);
    EXPECT_EQ(pZone->GetCenterOffset(0), bCVector(50, 0, 50));

    // One point with the answer expected of each query. The three answers are independent: a point
    // can lie in the circle yet beside the rectangle, or in the rectangle yet not in the polygon.
    struct SCase
    {
        bCVector     m_vecPoint;
        bool         m_bRadius, m_bBox, m_bPolygon;
        char const * m_pcWhat;
    };
    // By numbers: (100, 0, 100) is 5000 from the centre squared, exactly the square radius, so the
    // circle includes its rim. (101, 0, 50) gives 51 * 51 = 2601 and is in the circle, but 101 is
    // beyond the largest x of 100. (150, 0, 50) gives 10000 and fails all three. The point at
    // height 500 passes, so the queries look at x and z only.
    for (SCase const & Case :
         {SCase{bCVector(50, 500, 50), true, true, true, "centre, high above"},
          SCase{bCVector(100, 0, 100), true, true, true, "a later corner: bounds included, inside"},
          SCase{bCVector(101, 0, 50), true, false, false, "in the radius, beside the rectangle"},
          SCase{bCVector(150, 0, 50), false, false, false, "outside"},
          SCase{bCVector(0, 0, 50), true, true, false, "on the closing edge"},
          SCase{bCVector(0, 0, 0), true, true, false, "on the first corner, the closing edge's end"},
          SCase{bCVector(50, 0, 0), true, true, true, "on the first edge"},
          SCase{bCVector(NAN, 0, 50), false, false, false, "no position"}})
    {
        EXPECT_EQ(pZone->Test3DPointInWaterRadius(0, Case.m_vecPoint), Case.m_bRadius) << Case.m_pcWhat;
        EXPECT_EQ(pZone->Test3DPointInWaterAABBox(0, Case.m_vecPoint), Case.m_bBox) << Case.m_pcWhat;
        EXPECT_EQ(pZone->Test3DPointInCoveringZone(0, Case.m_vecPoint), Case.m_bPolygon) << Case.m_pcWhat;
    }
    // Depth is signed: the surface lies at height 0, so a point 30 below it answers -30, not 30.
    EXPECT_EQ(pZone->GetUnderWaterDepth(0, bCVector(50, -30, 50)), -30.0f);

    // Indices outside the list answer neutrally.
    for (TSI32 iIndex : {-1, 1})
    {
        // With one surface in the list, -1 lies before it and 1 is the first index past it.
        EXPECT_FALSE(pZone->Test3DPointInWaterRadius(iIndex, bCVector(50, 0, 50)));
        EXPECT_FALSE(pZone->Test3DPointInWaterAABBox(iIndex, bCVector(50, 0, 50)));
        EXPECT_FALSE(pZone->Test3DPointInCoveringZone(iIndex, bCVector(50, 0, 50)));
        EXPECT_EQ(pZone->GetUnderWaterDepth(iIndex, bCVector(50, -30, 50)), 0.0f);
        EXPECT_EQ(pZone->GetCenterOffset(iIndex), bCVector(0.0f));
        EXPECT_EQ(pZone->GetCenterRadius(iIndex), 0.0f);
    }

    // No points: nothing appended (the centre would divide by zero).
    EXPECT_EQ(pZone->CreateNewWaterSubZone(bTValArray<bCVector>()), bEResult_False);
    // The refused call left the list as it was, without an empty surface at its end.
    EXPECT_EQ(pZone->GetSubZoneCount(), 1);
    pZone->ReleaseReference();
}

// Works on surfaces without a zone, so the normal, the bounds and the kept radius can be set one
// by one.
TEST(WaterZoneData, DepthTiltTiesAndTheKeptCentreRadius)
{
    gCWaterSubZone_PS Surface;
    // A sloping surface: normal along (-1, 1, 0) normalised, y about 0.71.
    ASSERT_EQ(Surface.FillProperties(g_NavList<bCVector>(
                  {bCVector(0, 0, 0), bCVector(100, 100, 0), bCVector(100, 100, 100), bCVector(0, 0, 100)})),
              bEResult_Ok);
    EXPECT_NEAR(Surface.GetFaceNormal().GetX(), -0.7071f, 1e-4f);
    EXPECT_NEAR(Surface.GetFaceNormal().GetY(), 0.7071f, 1e-4f);
    EXPECT_GT(Surface.GetFaceNormal().GetY(), 0.0f) << "always upward";
    EXPECT_EQ(Surface.GetMaxX(), 100.0f);
    // A normal with y 0.9 measures along world up.
    Surface.SetFaceNormal(bCVector(0.4359f, 0.9f, 0.0f));
    // The centre height is the mean of 0, 100, 100 and 0, so 50, and the point at height 20
    // answers 20 - 50 = -30. The height is taken from the centre, not from the slope above the
    // point. Measured along the tilted normal the answer would be about 30 * 0.4359 - 30 * 0.9 =
    // -13.9.
    EXPECT_FLOAT_EQ(Surface.GetUnderWaterDepth(bCVector(80, 20, 50)), -30.0f);
    Surface.SetFaceNormal(bCVector(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(Surface.GetUnderWaterDepth(bCVector(80, 20, 50)), -30.0f);

    // The square radius set later leaves the kept centre radius.
    EXPECT_NEAR(Surface.GetCenterRadius(), 70.7107f, 1e-3f);
    Surface.SetSquareRadius(40000.0f);
    // The root of the new square radius would be 200. The centre radius is thus a value of its
    // own, fixed when the corners were filled in, and not derived on each call.
    EXPECT_NEAR(Surface.GetCenterRadius(), 70.7107f, 1e-3f);

    // Ties keep the earlier point: the first of the two x minima is the
    // minimum-x point, so a is (1, 0, 0) and the normal is upright.
    gCWaterSubZone_PS Tied;
    ASSERT_EQ(Tied.FillProperties(g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(0, 0, 50), bCVector(100, 0, 0)})),
              bEResult_Ok);
    EXPECT_EQ(Tied.GetFaceNormal(), bCVector(0, 1, 0));
    EXPECT_EQ(Tied.GetMinZ(), 0.0f);
    EXPECT_EQ(Tied.GetMaxZ(), 50.0f);

    // A surface without corner points covers every point.
    gCWaterSubZone_PS Open;
    // The polygon test has no edge that could turn the point away, so even a far point passes.
    EXPECT_TRUE(Open.Test3DPointInCoveringZone(bCVector(12345, 0, -5)));
    EXPECT_EQ(Open.FillProperties(bTValArray<bCVector>()), bEResult_False);
}

// Values that are not finite, as corrupt data may hold them, answer every
// point test with false, even where an infinite bound would take every
// point.
TEST(WaterZoneData, NonFiniteSurfaceValuesFailThePointTests)
{
    // Each of the three bad values needs its own look: NaN fails comparisons by itself, while an
    // infinite square radius or upper bound would pass a plain comparison for any finite point.
    TSF32 const    fInf = std::numeric_limits<TSF32>::infinity();
    TSF32 const    fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    bCVector const vecInside(50, 0, 50);
    // A case names one value of the surface, a function that overwrites it, and the queries that
    // depend on it. The lambdas capture nothing, which is what lets them convert to a plain
    // function pointer.
    struct SCase
    {
        char const * m_pcWhat;
        void (*m_pfnSpoil)(gCWaterSubZone_PS &, TSF32);
        bool m_bRadius, m_bRectangle, m_bPolygon; // the tests it spoils
    };
    // Fifteen combinations: three bad values by five places to put them.
    for (TSF32 fBad : {fInf, -fInf, fNaN})
        for (SCase const &Case :
             {SCase{"square radius", [](gCWaterSubZone_PS &a_Zone, TSF32 a_f) { a_Zone.SetSquareRadius(a_f); }, true,
                    false, false},
              SCase{"centre", [](gCWaterSubZone_PS &a_Zone, TSF32 a_f) { a_Zone.SetRadiusOffset(bCVector(a_f, 0, 0)); },
                    true, false, false},
              SCase{"a bound", [](gCWaterSubZone_PS &a_Zone, TSF32 a_f) { a_Zone.AccessMinX() = a_f; }, false, true,
                    false},
              SCase{"the other bound", [](gCWaterSubZone_PS &a_Zone, TSF32 a_f) { a_Zone.AccessMaxZ() = a_f; }, false,
                    true, false},
              SCase{"a corner",
                    [](gCWaterSubZone_PS &a_Zone, TSF32 a_f)
                    { a_Zone.AccessCoveringPoint()[2] = bCVector(a_f, 0, a_f); },
                    false, false, true}})
        {
            // A new surface for each combination, since the spoiled value would otherwise still be
            // there in the next one.
            gCWaterSubZone_PS Surface;
            ASSERT_EQ(Surface.FillProperties(WaterSquare()), bEResult_Ok);
            // All three queries must accept the point beforehand, or a later false would prove
            // nothing about the spoiled value.
            ASSERT_TRUE(Surface.Test3DPointInWaterRadius(vecInside) && Surface.Test3DPointInWaterAABBox(vecInside) &&
                        Surface.Test3DPointInCoveringZone(vecInside));
            Case.m_pfnSpoil(Surface, fBad);
            // The queries that don't use the spoiled value must still accept the point, so each
            // expectation is the negated flag rather than a plain false.
            EXPECT_EQ(Surface.Test3DPointInWaterRadius(vecInside), !Case.m_bRadius) << Case.m_pcWhat << " " << fBad;
            EXPECT_EQ(Surface.Test3DPointInWaterAABBox(vecInside), !Case.m_bRectangle) << Case.m_pcWhat << " " << fBad;
            EXPECT_EQ(Surface.Test3DPointInCoveringZone(vecInside), !Case.m_bPolygon) << Case.m_pcWhat << " " << fBad;
        }
}

TEST(WaterZoneData, TheSurfaceRecordIsByteExactAndBadRecordsFailTheRead)
{
    gCWaterSubZone_PS Surface;
    ASSERT_EQ(Surface.FillProperties(WaterSquare()), bEResult_Ok);
    // The upward normal is the negated cross product: its zero components
    // are negative zeros.
    CNavBytes Expected;
    // The head of a record takes 19 bytes: the version in 2, the normal in 12, a flag byte in 1
    // and the point count in 4. The signs of the zeros matter, because -0.0f equals 0.0f as a
    // number but not byte for byte.
    Expected.U16(201).Vec(-0.0f, 1, -0.0f).U8(1).U32(4);
    for (bCVector const & vecPoint :
         {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100), bCVector(0, 0, 100)})
        Expected.Vec(vecPoint.GetX(), vecPoint.GetY(), vecPoint.GetZ());
    Expected.F32(5000).Vec(50, 0, 50).F32(0).F32(100).F32(0).F32(100);
    std::string const strRecord = WaterRecord(Surface);
    EXPECT_EQ(strRecord, Expected.Get());
    // 51 bytes are fixed, the 19 of the head and 32 behind the points for the square radius, the
    // centre and four bounds. Each point adds three floats of 4 bytes, so this record has 99.
    EXPECT_EQ(strRecord.size(), 51u + 12u * 4u);

    gCWaterSubZone_PS Read;
    bCMemoryStream    In;
    g_NavFill(In, strRecord);
    ASSERT_EQ(Read.Read(In), bEDoNotOverwriteMethod_True);
    EXPECT_TRUE(Read == Surface);
    // The read took exactly what the write produced. A byte left over would shift whatever follows
    // the record in a longer stream.
    EXPECT_EQ(In.GetRemainingSize(), 0);

    // Version 1 or less ends the record: the sub-zone keeps its values.
    {
        // The two bytes of the version are the whole record here, and the read still counts as a
        // success.
        gCWaterSubZone_PS Old;
        bCMemoryStream    OldIn;
        g_NavFill(OldIn, CNavBytes().U16(1).Get());
        ASSERT_EQ(Old.Read(OldIn), bEDoNotOverwriteMethod_True);
        EXPECT_TRUE(Old == gCWaterSubZone_PS());
    }
    // Point counts the bytes cannot hold, or above the cap, and a short
    // record fail without touching the surface.
    struct SBad
    {
        std::string  m_strBytes;
        char const * m_pcWhat;
    };
    // Five points claimed over 80 remaining bytes would take 60 and leave 20 of the 32 that must
    // follow. The record above the cap does bring all of its bytes, so the cap alone can refuse
    // it. The last record is good but for its missing final byte.
    for (SBad const & Bad :
         {SBad{CNavBytes().U16(201).Vec(0, 1, 0).U8(1).U32(5).Bytes(strRecord.substr(19)).Get(), "one point too many"},
          SBad{CNavBytes().U16(201).Vec(0, 1, 0).U8(1).U32(0xFFFFFFFFu).Get(), "a huge count"},
          SBad{CNavBytes().U16(201).Vec(0, 1, 0).U8(1).U32(65537).Bytes(std::string(65537 * 12 + 32, '\0')).Get(),
               "above the cap"},
          SBad{strRecord.substr(0, strRecord.size() - 1), "one byte short"}})
    {
        // Filled beforehand, so that a read which stored some values before failing would show in
        // the comparison with Surface.
        gCWaterSubZone_PS Kept;
        Kept.FillProperties(WaterSquare());
        bCMemoryStream BadIn;
        g_NavFill(BadIn, Bad.m_strBytes);
        EXPECT_EQ(Kept.Read(BadIn), bEDoNotOverwriteMethod_False) << Bad.m_pcWhat;
        EXPECT_TRUE(Kept == Surface) << Bad.m_pcWhat;
    }
}

// The body is written once, read back, written again, and then serves as the pattern for the
// damaged copies. Its two surfaces let a fault sit in the first or the last record of the list.
TEST(WaterZoneData, TheZonesBodyEndsWithClassDataOneAndReadsBackEqual)
{
    gCWaterZone_PS * const pZone = NewWaterZone();
    ASSERT_EQ(pZone->CreateNewWaterSubZone(WaterSquare()), bEResult_Ok);
    ASSERT_EQ(pZone->CreateNewWaterSubZone(
                  g_NavList<bCVector>({bCVector(500, -20, 0), bCVector(600, -20, 0), bCVector(550, -20, 90)})),
              bEResult_Ok);
    // Every setting differs from its default, so a value the stream lost would show as the default
    // after the read.
    pZone->SetUseWadeMovement(TSFalse);
    pZone->SetEffectMaterial(bCString("mud"));
    pZone->SetDepthRange(75.0f);
    pZone->AccessOnContact() = bCString("Water_Contact");
    bCMemoryStream Out;
    ASSERT_EQ(pZone->Write(Out), bEDoNotOverwriteMethod_True);
    std::string const strBody = g_NavContents(Out);
    ASSERT_GE(strBody.size(), 2u);
    EXPECT_EQ(strBody.substr(strBody.size() - 2), CNavBytes().U16(1).Get()) << "the class data";

    gCWaterZone_PS * const pRead = NewWaterZone();
    bCMemoryStream         In;
    g_NavFill(In, strBody);
    ASSERT_EQ(pRead->Read(In), bEDoNotOverwriteMethod_True);
    ASSERT_EQ(pRead->GetSubZoneCount(), 2);
    EXPECT_TRUE(pRead->GetSubZones()[0] == pZone->GetSubZones()[0]);
    EXPECT_TRUE(pRead->GetSubZones()[1] == pZone->GetSubZones()[1]);
    EXPECT_FALSE(pRead->GetUseWadeMovement());
    EXPECT_STREQ(pRead->GetEffectMaterial().GetText(), "mud");
    EXPECT_EQ(pRead->GetDepthRange(), 75.0f);
    EXPECT_STREQ(pRead->GetOnContact().GetScriptName().GetText(), "Water_Contact");
    bCMemoryStream Again;
    pRead->Write(Again);
    // Writing the zone just read gives the same bytes, which also covers stored values that have
    // no check of their own here.
    EXPECT_EQ(g_NavContents(Again), strBody);

    // Any class-data version is taken and kept until the next write.
    std::string strOther          = strBody;
    // The class data is a 16-bit number, low byte first, so the byte before the last turns version
    // 1 into 7.
    strOther[strOther.size() - 2] = 7;
    bCMemoryStream OtherIn;
    g_NavFill(OtherIn, strOther);
    ASSERT_EQ(pRead->Read(OtherIn), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(pRead->GetClassDataVersion(), 7);

    // A surface record with a point count its bytes cannot hold or above
    // the cap, in the first or the last record of the list, empties the
    // list without allocating for it, and the zone's read fails with a
    // fault line. The stream keeps in step behind the list's frame.
    std::size_t const iFirstAt = strBody.find(CNavBytes().U16(201).Vec(-0.0f, 1, -0.0f).U8(1).U32(4).Get());
    ASSERT_NE(iFirstAt, std::string::npos);
    // The search starts behind the first record's 19 head bytes and its four points. It looks for
    // the flag byte and the count 3 only, and so finds the flag of the second record, not its
    // start.
    std::size_t const iSecondAt = strBody.find(CNavBytes().U8(1).U32(3).Get(), iFirstAt + 19 + 4 * 12);
    ASSERT_NE(iSecondAt, std::string::npos);
    // Describes one changed byte inside a point count; the rest of the body stays good.
    struct SBadList
    {
        std::size_t  m_iCountByte;
        char         m_cCount;
        char const * m_pcWhat;
    };
    // The first count starts 15 bytes into its record, low byte first. Its low byte set to 0x40
    // makes 64, and its third byte set to 1 makes 4 + 65536 = 65540. The second count starts one
    // byte behind the flag that iSecondAt marks, so its second byte set to 1 makes 3 + 256 = 259.
    for (SBadList const & Bad : {SBadList{iFirstAt + 15, '\x40', "64 points in the first record"},
                                 SBadList{iFirstAt + 17, '\x01', "65,540 points, above the cap"},
                                 SBadList{iSecondAt + 2, '\x01', "259 points in the last record"}})
    {
        std::string strBad             = strBody;
        strBad[Bad.m_iCountByte]       = Bad.m_cCount;
        gCWaterZone_PS * const pBad    = NewWaterZone();
        // The counter belongs to the class and goes on across zones and tests, so only its growth
        // by one can be checked.
        TSU32 const            uBefore = gCWaterSubZone_PS::GetRefusedReadCount();
        // Has to exist before the read, because it collects the fault lines reported during its
        // lifetime.
        FaultCapture           Capture;
        bCMemoryStream         BadIn;
        g_NavFill(BadIn, strBad);
        EXPECT_EQ(pBad->Read(BadIn), bEDoNotOverwriteMethod_False) << Bad.m_pcWhat;
        EXPECT_EQ(gCWaterSubZone_PS::GetRefusedReadCount(), uBefore + 1) << Bad.m_pcWhat;
        EXPECT_EQ(pBad->GetSubZoneCount(), 0) << Bad.m_pcWhat;
        EXPECT_TRUE(Capture.Reported("a water surface record of \"SubZones\" cannot be read")) << Bad.m_pcWhat;
        // The class data behind the list was consumed as well, although the list itself was
        // refused.
        EXPECT_EQ(BadIn.GetRemainingSize(), 0) << Bad.m_pcWhat;
        pBad->ReleaseReference();
    }

    // The refusal belongs to that read: the same zone reads good data
    // again.
    gCWaterZone_PS * const pAgain = NewWaterZone();
    {
        // In a block of its own, so that the capture and the bad stream are gone before the good
        // read.
        std::string strBad    = strBody;
        strBad[iFirstAt + 15] = '\x40';
        bCMemoryStream BadIn;
        g_NavFill(BadIn, strBad);
        FaultCapture Capture;
        EXPECT_EQ(pAgain->Read(BadIn), bEDoNotOverwriteMethod_False);
    }
    bCMemoryStream GoodIn;
    g_NavFill(GoodIn, strBody);
    EXPECT_EQ(pAgain->Read(GoodIn), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(pAgain->GetSubZoneCount(), 2);
    pAgain->ReleaseReference();
    pRead->ReleaseReference();
    pZone->ReleaseReference();
}

// Follows one emitter through its life: no template, a template, one spawned entity, its removal,
// and a new one on writing.
TEST_F(WaterZone, TheEmitterIsSpawnedOnceAtTheOwnerAndDecaysOnce)
{
    CTestWorld Test;
    ASSERT_TRUE(Test.IsActivated());
    eCTemplateEntity * const pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    eCDynamicEntity * const pLake = Test.World().CreateDynamicEntity();
    ASSERT_NE(pLake, nullptr);
    // The lake is moved before it gets the zone, so the emitter's place can only come from its
    // owner.
    pLake->SetWorldMatrix(g_NavTranslation(300, -10, 40));
    gCWaterZone_PS * const pZone = NewWaterZone();
    ASSERT_TRUE(pLake->AddPropertySet(pZone));
    // The entity holds the zone from here on, and pZone stays usable for as long as the lake
    // carries it.
    pZone->ReleaseReference();
    EXPECT_FALSE(pZone->CreateEmitter()) << "no template";
    pZone->SetEmitterTemplate(eCTemplateEntityProxy(pTemplate));

    eCEntity * const pEmitter = pZone->GetEmitter().GetEntity();
    ASSERT_NE(pEmitter, nullptr);
    EXPECT_EQ(pEmitter->GetCreator(), pTemplate);
    EXPECT_EQ(static_cast<eCDynamicEntity *>(pEmitter)->GetWorldPosition(), bCVector(300, -10, 40));
    EXPECT_EQ(pZone->GetEmitter().GetEntity(), pEmitter) << "the same entity";
    EXPECT_FALSE(pZone->CreateEmitter()) << "one exists";
    EXPECT_TRUE(pZone->DestroyEmitter());
    EXPECT_FALSE(pZone->DestroyEmitter());

    // Kept as specified: writing a zone without an emitter spawns one.
    bCMemoryStream Out;
    // The emitter was destroyed just above and the template is still set.
    pZone->Write(Out);
    EXPECT_NE(pZone->GetEmitter().GetEntity(), nullptr);
    EXPECT_TRUE(pZone->DestroyEmitter());
    pTemplate->ReleaseReference();
}

// The lake carries the zone and the swimmer carries the navigation component. The admin connects
// the two through its own list, to which nothing here adds the zone by hand.
TEST_F(WaterZone, TheAdminListsTheZoneWhileAnEntityCarriesItAndRunsItsContactScript)
{
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCDynamicEntity * const pLake = new eCDynamicEntity;
    pLake->Create();
    gCWaterZone_PS * const pZone = NewWaterZone();
    ASSERT_EQ(pZone->CreateNewWaterSubZone(WaterSquare()), bEResult_Ok);
    pZone->AccessOnContact() = bCString("Water_Contact");
    ASSERT_TRUE(pLake->AddPropertySet(pZone));
    // Adding the component to an entity was enough to list the zone, and the list holds this very
    // object.
    ASSERT_EQ(pAdmin->GetWaterZonePSList().GetCount(), 1);
    EXPECT_EQ(pAdmin->GetWaterZonePSList()[0], pZone);

    eCDynamicEntity * const pSwimmer = new eCDynamicEntity;
    pSwimmer->Create();
    gCNavigation_PS * const pNavigation = new gCNavigation_PS;
    ASSERT_TRUE(pSwimmer->AddPropertySet(pNavigation));
    TSF32 fDepth = 0.0f;
    // The point lies over the square and 30.7 down, within the default reach of 200. The depth
    // comes back with its fraction.
    EXPECT_TRUE(pAdmin->DetectWaterContact(pNavigation, bCVector(50, -30.7f, 50), &fDepth));
    EXPECT_FLOAT_EQ(fDepth, -30.7f);
    auto const arrCalls = m_Scripts.Calls("Water_Contact");
    ASSERT_EQ(arrCalls.size(), 1u);
    // The script gets the swimmer both as itself and as the other; the lake isn't passed.
    EXPECT_EQ(arrCalls[0].pSelf, pSwimmer);
    EXPECT_EQ(arrCalls[0].pOther, pSwimmer);
    EXPECT_EQ(arrCalls[0].iParam, -30) << "cut toward zero";

    // Deeper than the zone reaches: no contact, depth 0, no script.
    EXPECT_FALSE(pAdmin->DetectWaterContact(pNavigation, bCVector(50, -250, 50), &fDepth));
    EXPECT_EQ(fDepth, 0.0f);
    EXPECT_EQ(pNavigation->GetUnderWaterDepth(), 0.0f);
    // Without a component the script has no character and is not run.
    EXPECT_TRUE(pAdmin->DetectWaterContact(nullptr, bCVector(50, -30, 50), &fDepth));
    // The contact is reported all the same, but the number of script calls stays at the one from
    // before.
    EXPECT_EQ(m_Scripts.Calls("Water_Contact").size(), 1u);

    // Leaving the entity takes the zone off the admin's list. The test still holds its own
    // reference, which is why the pointer can be released afterwards.
    ASSERT_TRUE(pLake->RemovePropertySet(pZone));
    EXPECT_EQ(pAdmin->GetWaterZonePSList().GetCount(), 0);
    pZone->ReleaseReference();
    pNavigation->ReleaseReference();
    pSwimmer->Destroy();
    pSwimmer->ReleaseReference();
    pLake->Destroy();
    pLake->ReleaseReference();
}

// The conversion needs its own rule, as C++ leaves a cast from float to int undefined when the
// value doesn't fit, and NaN and infinity never do.
TEST(WaterZoneData, DepthsReachScriptsCutTowardZeroAndOutOfRangeAsTheSmallestInteger)
{
    struct SCase
    {
        TSF32 m_fDepth;
        TSI32 m_iScript;
    };
    // Both signs lose their fraction, -30.9 to -30 and 12.7 to 12, so nothing is rounded down. 3e9
    // lies above the largest 32-bit integer, 2147483647, and still gives the smallest one.
    for (SCase const & Case :
         {SCase{-30.9f, -30}, SCase{-0.5f, 0}, SCase{12.7f, 12}, SCase{-3e9f, INT32_MIN}, SCase{3e9f, INT32_MIN},
          SCase{NAN, INT32_MIN}, SCase{-std::numeric_limits<TSF32>::infinity(), INT32_MIN}})
        EXPECT_EQ(g_NavScriptDepth(Case.m_fDepth), Case.m_iScript) << Case.m_fDepth;
}
