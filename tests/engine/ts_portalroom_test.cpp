/*
 * Checks portals, the cells that hold them, portal rooms and the admin that registers them, mostly
 * by building byte streams by hand and comparing what the readers and writers make of them. The
 * helpers at the top nest: floats form vectors, vectors form a portal record, and records form a
 * cell part, which the room tests put behind a version, a box and a tree. One rectangle of area 8
 * serves as the common portal, so most expected boxes and areas follow from its corners. Tests on
 * the PortalTest fixture also take room hulls from named meshes registered in m_Meshes, and a room
 * looks its mesh up by that name. Objects are reference counted, so these tests release what they
 * create, and several check what a release does to the remaining rooms.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "bedrock/math/ts_frustum.h"
#include "ts_portaltesting.h"

namespace
{
    // Appends the bit pattern of the float rather than a converted number, so a NaN corner reaches
    // the reader as a NaN. The builder is returned so that calls can be nested.
    ByteBuilder & F32(ByteBuilder & a_Bytes, TSF32 a_fValue)
    {
        // memcpy is the well-defined way to reinterpret the bits; a pointer cast would break the
        // aliasing rules.
        TSU32 u32Bits = 0;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return a_Bytes.U32(u32Bits);
    }

    // The innermost call runs first, so the order in the stream is X, Y, Z although the line reads
    // from the outside in.
    ByteBuilder & Vec(ByteBuilder & a_Bytes, bCVector const & a_vecValue)
    {
        return F32(F32(F32(a_Bytes, a_vecValue.GetX()), a_vecValue.GetY()), a_vecValue.GetZ());
    }

    // A portal record of the version over the corners (normal +x), to no
    // cell, with box and area when the version has them.
    std::string PortalRecord(TSU16 a_u16Version, bCVector const (&a_arrCorners)[4], TSF32 a_fArea = 0.0f)
    {
        ByteBuilder Bytes;
        Bytes.U16(a_u16Version);
        for (bCVector const & vecCorner : a_arrCorners)
            Vec(Bytes, vecCorner);
        Vec(Bytes, bCVector(1, 0, 0));
        Bytes.U16(1).Bool(false); // the reference: none
        // The stored box runs from -1 to 1 on purpose and does not match the corners. A test can
        // therefore tell a box taken from the record from one computed out of the corners.
        if (a_u16Version >= 2)
        {
            Vec(Bytes, bCVector(-1, -1, -1));
            Vec(Bytes, bCVector(1, 1, 1));
        }
        if (a_u16Version >= 3)
            F32(Bytes, a_fArea);
        return Bytes.Get();
    }

    // Builds a cell part: version, one byte of 1, portal count, then the records as given. The
    // count is not compared with the records, which lets the damage tests announce more portals
    // than follow. The part before the records takes 4 + 1 + 4 = 9 bytes.
    std::string CellPart(TSU32 a_u32Version, TSU32 a_u32Count, std::string const & a_strRecords)
    {
        return ByteBuilder().U32(a_u32Version).U8(1).U32(a_u32Count).Raw(a_strRecords).Get();
    }

    // A rectangle in the plane x = 0, 4 wide in y and 2 high in z. Its area is 8 and its box runs
    // from (0, 0, 0) to (0, 4, 2), flat in x; the expectations below use these numbers.
    bCVector const g_arrRect[4] = {bCVector(0, 0, 0), bCVector(0, 4, 0), bCVector(0, 4, 2), bCVector(0, 0, 2)};

    // A cell whose protected stream parts a test reaches.
    class eCCellProbe : public eCPortalCell_PS
    {
    public:
        using eCPortalCell_PS::m_arrPortals;
    };

    // Turns an axis-aligned box into the frustum that AddPortalTo takes as the volume of an
    // opening.
    bCFrustum BoxVolume(TSF32 a_fMinX, TSF32 a_fMinY, TSF32 a_fMinZ, TSF32 a_fMaxX, TSF32 a_fMaxY, TSF32 a_fMaxZ)
    {
        return bCFrustum(g_Box(a_fMinX, a_fMinY, a_fMinZ, a_fMaxX, a_fMaxY, a_fMaxZ));
    }
} // namespace

// The area is the sum of the triangles on either side of a diagonal: for the 4 x 2 rectangle 4 + 4
// = 8. Degenerate corners and a NaN corner must both give 0, because a NaN area would spread into
// whatever is calculated with it.
TEST(Portal, AreasComeFromTheTwoTrianglesAndNeverGiveNaN)
{
    struct SCase
    {
        char const * m_pcName;
        bCVector     m_arrCorners[4];
        TSF32        m_fArea;
    };
    TSF32 const fNaN       = std::numeric_limits<TSF32>::quiet_NaN();
    SCase const arrCases[] = {
        {"rectangle 4 x 2", {g_arrRect[0], g_arrRect[1], g_arrRect[2], g_arrRect[3]}, 8.0f},
        {"collinear sliver", {bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(2, 0, 0), bCVector(3, 0, 0)}, 0.0f},
        // Far from the origin the side lengths of a sliver round so that
        // the product under a square root of side lengths goes negative.
        {"far sliver",
         {bCVector(1.0e6f, 1.0e6f, 0), bCVector(1.0e6f + 1.0f, 1.0e6f + 1.0f, 0),
          bCVector(1.0e6f + 2.0f, 1.0e6f + 2.0f, 0), bCVector(1.0e6f + 3.0f, 1.0e6f + 3.0f, 0)},
         0.0f},
        {"NaN corner", {bCVector(fNaN, 0, 0), g_arrRect[1], g_arrRect[2], g_arrRect[3]}, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        // Only the corners are filled in, as the expected areas depend on nothing else.
        eCPortalBSP::eSPortalRect Rect;
        for (TSI32 i = 0; i < 4; ++i)
            Rect.m_arrCorners[i] = Case.m_arrCorners[i];
        TSF32 const fArea = eCPortal::ComputeArea(Rect);
        EXPECT_FALSE(std::isnan(fArea)) << Case.m_pcName;
        EXPECT_NEAR(fArea, Case.m_fArea, 1e-3f) << Case.m_pcName;
    }
}

// The box is never set here, so the one in the written record has to come from the corners. Write
// also leaves that box in the portal itself, which is why GetPortalBox is checked after the call.
TEST(Portal, TheRecordIsWrittenFieldByFieldWithTheBoxOfItsCornersAndReadsBack)
{
    eCPortal Portal;
    for (TSI32 i = 0; i < 4; ++i)
        Portal.GetPortalRect().m_arrCorners[i] = g_arrRect[i];
    Portal.GetPortalRect().m_vecNormal = bCVector(1, 0, 0);
    Portal.SetArea(8.0f);
    bCMemoryStream Stream;
    Portal.Write(Stream);

    ByteBuilder Expected;
    Expected.U16(3);
    for (bCVector const & vecCorner : g_arrRect)
        Vec(Expected, vecCorner);
    Vec(Expected, bCVector(1, 0, 0));
    // The portal has no target cell, so its reference is written as 1 and false, the same form
    // PortalRecord uses.
    Expected.U16(1).Bool(false);
    Vec(Vec(Expected, bCVector(0, 0, 0)), bCVector(0, 4, 2));
    F32(Expected, 8.0f);
    EXPECT_EQ(g_StreamBytes(Stream), Expected.Get());
    EXPECT_EQ(Portal.GetPortalBox(), g_Box(0, 0, 0, 0, 4, 2));

    eCPortal Read;
    // Writing leaves the position behind the record, so the stream has to be rewound before it is
    // read.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(Read.Read(Stream));
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(Read.GetPortalRect().m_arrCorners[i], g_arrRect[i]);
    EXPECT_EQ(Read.GetPortalRect().m_vecNormal, bCVector(1, 0, 0));
    EXPECT_EQ(Read.GetPortalBox(), Portal.GetPortalBox());
    EXPECT_FLOAT_EQ(Read.GetArea(), 8.0f);
    EXPECT_EQ(Read.GetCell(), nullptr);
}

// What a record lacks is computed from its corners. Version 1 gets box and area that way, version
// 2 brings its box and gets only the area (8), and version 3 brings both (area 5). A NaN corner
// empties the box even where one was stored, while a stored area is kept; a computed one becomes
// 0.
TEST(Portal, OlderRecordsGetBoxAndAreaFromTheirCornersAndNaNCornersAnEmptyBox)
{
    TSF32 const    fNaN         = std::numeric_limits<TSF32>::quiet_NaN();
    bCVector const arrNaN[4]    = {bCVector(fNaN, 0, 0), g_arrRect[1], g_arrRect[2], g_arrRect[3]};
    bCBox const    boxOfCorners = g_Box(0, 0, 0, 0, 4, 2);
    bCBox const    boxStored    = g_Box(-1, -1, -1, 1, 1, 1);
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBytes;
        bCBox        m_Box; // invalid: empty
        TSF32        m_fArea;
    };
    bCBox boxEmpty;
    // An invalid box in the table marks the cases that expect an empty one, and the loop below
    // branches on it instead of comparing boxes.
    boxEmpty.Invalidate();
    SCase const arrCases[] = {
        {"version 1", PortalRecord(1, g_arrRect), boxOfCorners, 8.0f},
        {"version 2", PortalRecord(2, g_arrRect), boxStored, 8.0f},
        {"version 3", PortalRecord(3, g_arrRect, 5.0f), boxStored, 5.0f},
        {"version 1, NaN corner", PortalRecord(1, arrNaN), boxEmpty, 0.0f},
        {"version 3, NaN corner", PortalRecord(3, arrNaN, 5.0f), boxEmpty, 5.0f},
    };
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Stream;
        g_FillStream(Stream, Case.m_strBytes);
        eCPortal Portal;
        ASSERT_TRUE(Portal.Read(Stream)) << Case.m_pcName;
        // Nothing may be left over: the version alone decides how many bytes belong to a record,
        // and a wrong length would shift every record behind it in a cell part.
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Case.m_pcName;
        EXPECT_FLOAT_EQ(Portal.GetArea(), Case.m_fArea) << Case.m_pcName;
        if (Case.m_Box.IsValid())
            EXPECT_EQ(Portal.GetPortalBox(), Case.m_Box) << Case.m_pcName;
        else
        {
            // Nothing is ever inside it, not even the portal's own corners.
            EXPECT_FALSE(Portal.GetPortalBox().IsValid()) << Case.m_pcName;
            // This corner is finite, so the check fails if the box was merely built from the three
            // good corners.
            EXPECT_FALSE(Portal.GetPortalBox().Intersects(g_arrRect[1])) << Case.m_pcName;
            EXPECT_FALSE(Portal.GetPortalBox().Intersects(g_Box(-100, -100, -100, 100, 100, 100))) << Case.m_pcName;
        }
    }
}

// Versions 0 and 1 drop a portal whose target and corners match one already read; versions 2 and 3
// keep all. The four records have areas 1, 2, 3, 2, and those with area 2 repeat the first one's
// corners, so the old versions keep 1 and 3. The area plays no part in the comparison, and the
// first of the equal portals survives.
TEST(PortalCell, TheCellPartReadsBackAndOldVersionsDropRepeatedPortals)
{
    // Differs from g_arrRect only in its width, 5 instead of 4, which is enough to make it another
    // portal.
    bCVector const    arrOther[4] = {bCVector(0, 0, 0), bCVector(0, 5, 0), bCVector(0, 5, 2), bCVector(0, 0, 2)};
    std::string const strA        = PortalRecord(3, g_arrRect, 1.0f);
    std::string const strA2       = PortalRecord(3, g_arrRect, 2.0f); // same target and corners
    std::string const strB        = PortalRecord(3, arrOther, 3.0f);
    struct SCase
    {
        TSU32              m_u32Version;
        std::vector<TSF32> m_arrAreas; // of the portals kept, in order
    };
    SCase const arrCases[] = {
        {0, {1.0f, 3.0f}}, {1, {1.0f, 3.0f}}, {2, {1.0f, 2.0f, 3.0f, 2.0f}}, {3, {1.0f, 2.0f, 3.0f, 2.0f}}};
    for (SCase const & Case : arrCases)
    {
        eCCellProbe    Cell;
        bCMemoryStream Stream;
        g_FillStream(Stream, CellPart(Case.m_u32Version, 4, strA + strA2 + strB + strA2));
        ASSERT_TRUE(Cell.OnRead(Stream)) << Case.m_u32Version;
        // An ASSERT, because the loop below indexes the portals by the expected count.
        ASSERT_EQ(Cell.GetPortals().GetCount(), static_cast<TSI32>(Case.m_arrAreas.size())) << Case.m_u32Version;
        for (std::size_t i = 0; i < Case.m_arrAreas.size(); ++i)
            EXPECT_FLOAT_EQ(Cell.GetPortals()[static_cast<TSI32>(i)].GetArea(), Case.m_arrAreas[i])
                << Case.m_u32Version;

        // Written back as the cell's own version with every portal.
        bCMemoryStream Out;
        ASSERT_TRUE(Cell.OnWrite(Out));
        std::string strRecords;
        // The area also tells which corners belong to a record: 3 stands for arrOther, any other
        // value for g_arrRect.
        for (TSF32 fArea : Case.m_arrAreas)
            strRecords += PortalRecord(3, fArea == 3.0f ? arrOther : g_arrRect, fArea);
        std::string strExpected = CellPart(3, static_cast<TSU32>(Case.m_arrAreas.size()), strRecords);
        // The writer stores the box of the corners.
        eCCellProbe Reread;
        Out.SetPosition(0, bEStreamSeekMode_Begin);
        ASSERT_TRUE(Reread.OnRead(Out));
        EXPECT_EQ(Reread.GetPortals().GetCount(), Cell.GetPortals().GetCount());
        EXPECT_EQ(Reread.GetPortals()[0].GetPortalBox(), g_Box(0, 0, 0, 0, 4, 2));
        // Only the sizes are compared. The expected records carry the fixed box from -1 to 1,
        // while the written ones carry the box of their corners, so the bytes differ although the
        // layout is the same.
        EXPECT_EQ(g_StreamBytes(Out).size(), strExpected.size());
    }
}

// A failed read must not leave a half-filled list. The cases end the data before the count,
// announce far more or just one more portal than is there, and cut the last record inside its
// final float, leaving one of the four area bytes.
TEST(PortalCell, DamagedCellPartsFailTheReadAndLeaveNoPortals)
{
    std::string const strRecord = PortalRecord(3, g_arrRect, 1.0f);
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBytes;
    };
    SCase const arrCases[] = {
        {"no count", ByteBuilder().U32(3).U8(1).Get()},
        {"count beyond the bytes", CellPart(3, 0xFFFFFFFFu, strRecord)},
        {"two announced, one there", CellPart(3, 2, strRecord)},
        {"record cut short", CellPart(3, 1, strRecord.substr(0, strRecord.size() - 3))},
    };
    for (SCase const & Case : arrCases)
    {
        eCCellProbe Cell;
        // The cell starts with a portal, so the count of 0 below shows that a failed read also
        // clears what was there before.
        Cell.m_arrPortals.AddNew();
        bCMemoryStream Stream;
        g_FillStream(Stream, Case.m_strBytes);
        EXPECT_FALSE(Cell.OnRead(Stream)) << Case.m_pcName;
        EXPECT_EQ(Cell.GetPortals().GetCount(), 0) << Case.m_pcName;
    }
}

// The hull answers in world coordinates and follows the entity, while GetBoundary keeps giving the
// box of the mesh as it was modelled.
TEST_F(PortalTest, TheHullIsBuiltInWorldSpaceWhileTheBoxStaysInMeshSpace)
{
    STestMesh Mesh;
    Mesh.AddBox(g_Box(0, 0, 0, 10, 10, 10));
    m_Meshes.Add("hall", Mesh);

    // Detached, the name is only stored.
    eCPortalRoom_PS * pLoose = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
    pLoose->SetMeshFileName(bCString("hall"));
    // Without an entity, setting the name triggers no build; that waits for OnPostRead.
    EXPECT_EQ(pLoose->GetPortalBSP().GetRoot(), nullptr);
    // After reading with an invalid box the hull is built.
    pLoose->OnPostRead();
    EXPECT_TRUE(pLoose->GetPortalBSP().Contains(bCVector(5, 5, 5)));
    // Gives back the reference from CreateObject. Rooms attached to an entity further down are not
    // released one by one; the test releases the entity.
    pLoose->ReleaseReference();

    eCDynamicEntity * pEntity = NewEntity("room");
    pEntity->SetWorldMatrix(g_Translation(100, 0, 0));
    eCPortalRoom_PS * pRoom = g_AttachCell<eCPortalRoom_PS>(*pEntity);
    EXPECT_EQ(pRoom->GetPortalBSP().GetOwner(), pRoom);
    pRoom->SetMeshFileName(bCString("hall"));
    // With the entity moved by 100 in x, the mesh point (5, 5, 5) lies at (105, 5, 5), and the
    // untranslated point must no longer be inside.
    EXPECT_TRUE(pRoom->GetPortalBSP().Contains(bCVector(105, 5, 5)));
    EXPECT_FALSE(pRoom->GetPortalBSP().Contains(bCVector(5, 5, 5)));
    bCBox boxRoom;
    pRoom->GetBoundary(boxRoom, TSTrue);
    EXPECT_EQ(boxRoom, g_Box(0, 0, 0, 10, 10, 10));

    // Moving the entity rebuilds the hull; a missing mesh keeps it.
    pEntity->SetWorldMatrix(g_Translation(0, 50, 0));
    // The new matrix replaces the old one, so the mesh point (5, 5, 5) is now at (5, 55, 5).
    EXPECT_TRUE(pRoom->GetPortalBSP().Contains(bCVector(5, 55, 5)));
    pRoom->SetMeshFileName(bCString("missing"));
    // A name without a mesh leaves the last hull in place instead of emptying it.
    EXPECT_TRUE(pRoom->GetPortalBSP().Contains(bCVector(5, 55, 5)));
    pEntity->ReleaseReference();
}

// Takes one stream from the writer, cuts it into its parts and reassembles them as older versions.
// All three must be read to the last byte and give the same hull and portal.
TEST_F(PortalTest, TheRoomStreamReadsBackAndSkipsTheOldLightingGrid)
{
    STestMesh Mesh;
    Mesh.AddBox(g_Box(0, 0, 0, 10, 10, 10));
    m_Meshes.Add("hall", Mesh);
    eCPortalRoom_PS * pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
    pRoom->SetMeshFileName(bCString("hall"));
    pRoom->OnPostRead();
    // The volume spans x from 8 to 12 and so crosses the wall at x = 10, which is what yields a
    // portal.
    pRoom->AddPortalTo(BoxVolume(8, 2, 2, 12, 6, 6), nullptr);
    ASSERT_EQ(pRoom->GetPortals().GetCount(), 1);
    bCMemoryStream Stream;
    ASSERT_TRUE(pRoom->OnWrite(Stream));
    std::string const strBytes = g_StreamBytes(Stream);
    ASSERT_EQ(strBytes.substr(0, 4), ByteBuilder().U32(4).Get());

    // The parts: version, box (24 bytes), tree ... cell part (its own
    // version 4 first).
    bCMemoryStream Tree;
    // The tree has no length in front of it, so it is written once more on its own; its size gives
    // the start of the cell part at 4 + 24 + tree size.
    pRoom->GetPortalBSP().Write(Tree);
    std::string const strTree = g_StreamBytes(Tree);
    std::string const strBox  = strBytes.substr(4, 24);
    std::string const strCell = strBytes.substr(4 + 24 + strTree.size());
    EXPECT_EQ(strCell.substr(0, 9), ByteBuilder().U32(4).U8(1).U32(1).Get());

    // The grid holds two counted blocks: 2 entries of 260 bytes, and 6 entries (1 x 2 x 3) in 12
    // bytes. The reader has to step over exactly this many bytes, or it would take the filler for
    // the start of the cell part.
    std::string const strGrid = ByteBuilder()
                                    .U16(1)
                                    .Raw(std::string(24, '\0'))
                                    .U8(1)
                                    .U32(2)
                                    .Raw(std::string(2 * 260, '\x11'))
                                    .U16(1)
                                    .U16(2)
                                    .U16(3)
                                    .U16(6)
                                    .Raw(std::string(12, '\x22'))
                                    .Get();
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBytes;
        TSBool       m_bBoxKept;
    };
    // Version 3 carries the grid between tree and cell part, versions 4 and 1 do not. In version 1
    // the box is present in the bytes but is not kept: the room ends up with an invalid one.
    SCase const arrCases[] = {
        {"version 4", strBytes, TSTrue},
        {"version 3 with grid", ByteBuilder().U32(3).Raw(strBox + strTree + strGrid + strCell).Get(), TSTrue},
        {"version 1", ByteBuilder().U32(1).Raw(strBox + strTree + strCell).Get(), TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        eCPortalRoom_PS * pRead = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
        bCMemoryStream    In;
        g_FillStream(In, Case.m_strBytes);
        ASSERT_TRUE(pRead->OnRead(In)) << Case.m_pcName;
        EXPECT_EQ(In.GetRemainingSize(), 0) << Case.m_pcName;
        EXPECT_EQ(pRead->GetRoomBox().IsValid(), Case.m_bBoxKept) << Case.m_pcName;
        // No mesh name was set and OnPostRead was not called, so this answer comes from the tree
        // in the stream.
        EXPECT_TRUE(pRead->GetPortalBSP().Contains(bCVector(5, 5, 5))) << Case.m_pcName;
        EXPECT_FALSE(pRead->GetPortalBSP().Contains(bCVector(15, 5, 5))) << Case.m_pcName;
        ASSERT_EQ(pRead->GetPortals().GetCount(), 1) << Case.m_pcName;
        EXPECT_EQ(pRead->GetPortals()[0].GetPortalBox(), pRoom->GetPortals()[0].GetPortalBox()) << Case.m_pcName;
        pRead->ReleaseReference();
    }
    pRoom->ReleaseReference();
}

// Whatever part is damaged, the read reports failure and leaves no portals, and a following
// OnPostRead still gives a usable hull from the named mesh.
TEST_F(PortalTest, DamagedRoomStreamsFailTheReadAndLeaveTheHullToTheMesh)
{
    STestMesh Mesh;
    Mesh.AddBox(g_Box(0, 0, 0, 10, 10, 10));
    m_Meshes.Add("hall", Mesh);
    std::string const strBox  = ByteBuilder().Raw(std::string(24, '\0')).Get();
    std::string const strCell = CellPart(4, 0, "");
    bCMemoryStream    Tree;
    {
        // This room exists only to supply the bytes of an intact tree, so that the later parts can
        // be damaged behind it.
        eCPortalRoom_PS * pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
        pRoom->SetMeshFileName(bCString("hall"));
        pRoom->OnPostRead();
        pRoom->GetPortalBSP().Write(Tree);
        pRoom->ReleaseReference();
    }
    std::string const strTree = g_StreamBytes(Tree);
    // Builds a grid whose announced counts need not match its data. At most two samples of 260
    // bytes are really appended, so a huge count costs no memory here.
    auto              Grid    = [](TSU32 a_u32Samples, TSU16 a_u16Cells, std::size_t a_Tail)
    {
        return ByteBuilder()
            .U16(1)
            .Raw(std::string(24, '\0'))
            .U8(1)
            .U32(a_u32Samples)
            .Raw(std::string(std::min<std::size_t>(a_u32Samples, 2) * 260, '\0'))
            .U16(1)
            .U16(1)
            .U16(1)
            .U16(a_u16Cells)
            .Raw(std::string(a_Tail, '\0'))
            .Get();
    };
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBytes;
    };
    // The first grid announces 0x01000000 samples of 260 bytes, 4,362,076,160 in all, which no
    // longer fits into 32 bits; only 520 bytes follow. The second announces 65535 cells with 4
    // bytes behind them. The cell part is cut after 6 of its 9 bytes, inside the count.
    SCase const arrCases[] = {
        {"grid samples beyond the bytes", ByteBuilder().U32(3).Raw(strBox + strTree + Grid(0x01000000, 0, 0)).Get()},
        {"grid cells beyond the bytes", ByteBuilder().U32(3).Raw(strBox + strTree + Grid(1, 0xFFFF, 4)).Get()},
        {"tree cut short", ByteBuilder().U32(4).Raw(strBox + strTree.substr(0, strTree.size() / 2)).Get()},
        {"tree node of the older layout cut short",
         ByteBuilder().U32(4).Raw(strBox).Bool(true).U32(0x12345678).Raw(std::string(8, '\0')).Get()},
        {"cell part cut short", ByteBuilder().U32(4).Raw(strBox + strTree + strCell.substr(0, 6)).Get()},
    };
    for (SCase const & Case : arrCases)
    {
        eCPortalRoom_PS * pRead = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
        // The name is set before the read because OnPostRead needs it to find the mesh after the
        // stream has failed.
        pRead->SetMeshFileName(bCString("hall"));
        bCMemoryStream In;
        g_FillStream(In, Case.m_strBytes);
        EXPECT_FALSE(pRead->OnRead(In)) << Case.m_pcName;
        EXPECT_EQ(pRead->GetPortals().GetCount(), 0) << Case.m_pcName;
        pRead->OnPostRead();
        EXPECT_TRUE(pRead->GetPortalBSP().Contains(bCVector(5, 5, 5))) << Case.m_pcName;
        pRead->ReleaseReference();
    }
}

// The two rooms share the wall at x = 10, and each gets its own portal from the same door volume.
// Afterwards the test follows the link from portal to cell through a stream and through the
// release of a room.
TEST_F(PortalTest, APortalVolumeBetweenTwoRoomsGivesEachAPortalToTheOther)
{
    STestMesh West, East;
    West.AddBox(g_Box(0, 0, 0, 10, 10, 10));
    East.AddBox(g_Box(10, 0, 0, 20, 10, 10));
    m_Meshes.Add("west", West);
    m_Meshes.Add("east", East);
    eCDynamicEntity * pWestEntity = NewEntity("west");
    eCDynamicEntity * pEastEntity = NewEntity("east");
    eCPortalRoom_PS * pWest       = g_AttachCell<eCPortalRoom_PS>(*pWestEntity);
    eCPortalRoom_PS * pEast       = g_AttachCell<eCPortalRoom_PS>(*pEastEntity);
    pWest->SetMeshFileName(bCString("west"));
    pEast->SetMeshFileName(bCString("east"));

    bCFrustum const Door = BoxVolume(9, 2, 0, 11, 6, 8);
    pWest->AddPortalTo(Door, pEast);
    pEast->AddPortalTo(Door, pWest);
    pWest->AddPortalTo(BoxVolume(50, 50, 50, 60, 60, 60), pEast); // touches nothing
    // Still 1 after two calls: a volume that meets no wall of the room adds no portal.
    ASSERT_EQ(pWest->GetPortals().GetCount(), 1);
    ASSERT_EQ(pEast->GetPortals().GetCount(), 1);
    eCPortal const & Portal = pWest->GetPortals()[0];
    EXPECT_EQ(Portal.GetCell(), pEast);
    EXPECT_TRUE(pWest->HasPortalTo(pEast));
    EXPECT_EQ(Portal.GetCellProxy().GetEntityID(), pEastEntity->GetID());
    // The door covers y from 2 to 6 and z from 0 to 8 on the wall, thus 4 x 8 = 32 with its centre
    // at (10, 4, 4).
    EXPECT_NEAR(Portal.GetArea(), 4.0f * 8.0f, 1e-3f);
    for (bCVector const & vecCorner : Portal.GetPortalRect().m_arrCorners)
        EXPECT_NEAR(vecCorner.GetX(), 10.0f, 1e-3f);
    // The box of the opening is there at once, before any write.
    EXPECT_NEAR((Portal.GetPortalBox().GetCenter() - bCVector(10, 4, 4)).GetMagnitude(), 0.0f, 1e-3f);

    // A portal read from a stream finds its cell through the reference:
    // the room, else the occluder, else nothing (and forgets the entity).
    eCDynamicEntity * pRock     = NewEntity("rock");
    eCOccluder_PS *   pOccluder = g_AttachCell<eCOccluder_PS>(*pRock);
    eCDynamicEntity * pPlain    = NewEntity("plain");
    struct SCase
    {
        eCEntity *        m_pEntity;
        eCPortalCell_PS * m_pCell;
    };
    SCase const arrCases[] = {{pEastEntity, pEast}, {pRock, pOccluder}, {pPlain, nullptr}};
    for (SCase const & Case : arrCases)
    {
        eCPortal Linked;
        Linked.SetCell(pEast);
        // Points the reference at the entity of the case after SetCell had set it to the east
        // room. The record then names this entity, and Read has to find the fitting cell on it.
        const_cast<eCEntityProxy &>(Linked.GetCellProxy()).SetEntity(Case.m_pEntity);
        bCMemoryStream Stream;
        Linked.Write(Stream);
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        eCPortal Read;
        ASSERT_TRUE(Read.Read(Stream));
        EXPECT_EQ(Read.GetCell(), Case.m_pCell) << Case.m_pEntity->GetName().GetText();
        // The entity ID survives only where a cell was found; for the plain entity the reference
        // is cleared as well.
        EXPECT_EQ(Read.GetCellProxy().IsEntityIDValid(), Case.m_pCell != nullptr);
    }

    // The rooms go: the portals leading to them go with them.
    pOccluder->AddPortalTo(Door, pWest);
    ASSERT_EQ(pOccluder->GetPortals().GetCount(), 1);
    EXPECT_EQ(pOccluder->GetPortals()[0].GetCell(), pWest);
    // Portal refers into the west room's own list, so nothing may read it after this release.
    pWestEntity->ReleaseReference();
    EXPECT_EQ(pEast->GetPortals().GetCount(), 0);
    EXPECT_EQ(pOccluder->GetPortals().GetCount(), 0);
    // Only the east room is left; the occluder, though a portal cell, does not count as a room.
    EXPECT_EQ(m_pAdmin->GetPortalRooms().GetCount(), 1);
    pEastEntity->ReleaseReference();
    pRock->ReleaseReference();
    pPlain->ReleaseReference();
}

// The rooms overlap for x from 5 to 20, and there the one registered first wins. Points on a wall
// count as inside: (20, 2, 2) lies on the first room's wall and below the second, which starts at
// y = 5.
TEST_F(PortalTest, FindPortalRoomAsksTheRoomsInRegistrationOrder)
{
    eCPortalRoom_PS * pFirst  = NewRoom("big", g_Box(0, 0, 0, 20, 20, 20));
    eCPortalRoom_PS * pSecond = NewRoom("small", g_Box(5, 5, 5, 30, 15, 15));
    ASSERT_EQ(m_pAdmin->GetPortalRooms().GetCount(), 2);
    EXPECT_EQ(m_pAdmin->GetPortalCells().GetCount(), 2);

    struct SCase
    {
        bCVector          m_vecPoint;
        eCPortalRoom_PS * m_pRoom;
    };
    SCase const arrCases[] = {
        {bCVector(10, 10, 10), pFirst},  // in both: the first registered
        {bCVector(2, 2, 2), pFirst},     // in the first only
        {bCVector(25, 10, 10), pSecond}, // in the second only
        {bCVector(20, 2, 2), pFirst},    // on the first's wall
        {bCVector(30, 10, 10), pSecond}, // on the second's wall
        {bCVector(40, 10, 10), nullptr},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(m_pAdmin->FindPortalRoom(Case.m_vecPoint), Case.m_pRoom) << Case.m_vecPoint.GetX();

    pFirst->ReleaseReference();
    // Releasing a room takes it out of the admin's list, so the point in the overlap now falls to
    // the second room.
    EXPECT_EQ(m_pAdmin->FindPortalRoom(bCVector(10, 10, 10)), pSecond);
    pSecond->ReleaseReference();
    EXPECT_EQ(m_pAdmin->FindPortalRoom(bCVector(10, 10, 10)), nullptr);
}

TEST_F(PortalTest, PortalsAreDrawnRedFromBothSidesWithoutACellAndBlueOnceWithOne)
{
    // Static, so that the lambda below can reach it without a capture. It outlives the test, hence
    // the clear before use, which matters when the test is repeated in one process.
    static std::vector<std::pair<TSU32, std::vector<bCVector>>> s_arrDrawn;
    s_arrDrawn.clear();
    auto Sink = [](bTValArray<bCVector> const & a_arrTriangles, TSU32 a_u32Colour)
    {
        std::vector<bCVector> arrPoints;
        for (TSI32 i = 0; i < a_arrTriangles.GetCount(); ++i)
            arrPoints.push_back(a_arrTriangles[i]);
        s_arrDrawn.emplace_back(a_u32Colour, arrPoints);
    };
    // The previous sink is kept and put back at the end, as the setting is shared by all cells.
    eCPortalCell_PS::eFDrawTriangles const pfnOld = eCPortalCell_PS::SetDebugTriangleSink(Sink);

    eCPortalRoom_PS * pRoom  = NewRoom("hall", g_Box(0, 0, 0, 10, 10, 10));
    // Needs neither mesh nor entity; it only serves as a target that is not null.
    eCPortalRoom_PS * pOther = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
    bCFrustum const   Door   = BoxVolume(9, 2, 0, 11, 6, 8);
    pRoom->AddPortalTo(Door, nullptr);
    pRoom->AddPortalTo(Door, pOther);
    ASSERT_EQ(pRoom->GetPortals().GetCount(), 2);
    pRoom->OnRenderDebug();
    EXPECT_TRUE(s_arrDrawn.empty()) << "drawn while portal rendering is off";

    m_pAdmin->EnableRenderPortals(TSTrue);
    pRoom->OnRenderDebug();
    // Both portals were cut from the same door in the same room, so the corners of the first
    // describe the second as well.
    bCVector const *                                           C = pRoom->GetPortals()[0].GetPortalRect().m_arrCorners;
    // Each face is two triangles along the diagonal from corner 0 to corner 2. The portal without
    // a cell appears twice, first with reversed winding and then forwards, so it shows from both
    // sides; the one with a cell appears once, forwards.
    std::vector<std::pair<TSU32, std::vector<bCVector>>> const arrExpected = {
        {0x3FFF0000, {C[2], C[1], C[0], C[3], C[2], C[0]}},
        {0x3FFF0000, {C[0], C[1], C[2], C[0], C[2], C[3]}},
        {0x3F0000FF, {C[0], C[1], C[2], C[0], C[2], C[3]}},
    };
    EXPECT_EQ(s_arrDrawn, arrExpected);

    eCPortalCell_PS::SetDebugTriangleSink(pfnOld);
    pRoom->ReleaseReference();
    pOther->ReleaseReference();
}

// The running engine's rooms take their hulls from the compiled meshes:
// the admin installs that source where no other is installed, keeps a
// source installed before it (the fixture's), and takes away only its own.
TEST_F(PortalTest, TheAdminServesTheCompiledMeshesOnlyWhereNoOtherSourceIsInstalled)
{
    // The setter returns the source it replaces, so the current one is read by installing null and
    // putting the result straight back.
    auto const Current = []
    {
        eFPortalMeshSource const pfnSource = g_SetPortalMeshSource(nullptr);
        g_SetPortalMeshSource(pfnSource);
        return pfnSource;
    };
    eFPortalMeshSource const pfnFixture = Current();
    // The fixture's source must exist and differ from the admin's own, or the checks below could
    // not tell the two apart.
    ASSERT_NE(pfnFixture, nullptr);
    ASSERT_NE(pfnFixture, &g_ReadPortalMeshResource);
    m_pAdmin->Destroy();
    EXPECT_EQ(Current(), pfnFixture);

    // With the place empty, Create installs the compiled meshes, and Destroy leaves it empty
    // again.
    g_SetPortalMeshSource(nullptr);
    EXPECT_EQ(m_pAdmin->Create(), bEResult_Ok);
    EXPECT_EQ(Current(), &g_ReadPortalMeshResource);
    m_pAdmin->Destroy();
    EXPECT_EQ(Current(), nullptr);

    // The fixture's source goes back before Create, since Create would otherwise fill the empty
    // place with its own. The test ends with the fixture's source installed and the admin created.
    g_SetPortalMeshSource(pfnFixture);
    EXPECT_EQ(m_pAdmin->Create(), bEResult_Ok);
    EXPECT_EQ(Current(), pfnFixture);
}
