/*
 * Builds small vegetation components, grids, nodes and meshes in memory and checks how they place,
 * remove, stream, draw and cull plants. An entry carries a mesh ID whose upper half is the mesh's
 * slot in the component; the grid assigns the entry to a cell by its x and z, and the cell's node
 * keeps its entries sorted by slot. A render request fills the component's list of visible nodes,
 * and Render copies their entries into the vertex stream of the eCVegetationAdmin instance. That
 * instance is shared state, so the tests that set it reset it to null at the end.
 */
#include "engine/components/environment/ts_rendercontextvegetation.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/environment/ts_vegetationadmin.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/core/ts_configadmin.h"
#include "tests/engine/ts_frustumdatabasetesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"
#include "tests/engine/ts_resourcetesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The protected operations the grid and the renderer use, for the tests.
class eCVegetationTestAccess
{
public:
    static TSI32 AddEntry(eCVegetation_GridNode & a_Node, eSVegetationNodeEntry const & a_Entry)
    {
        return a_Node.AddEntry(a_Entry);
    }
    static void RemoveEntryAt(eCVegetation_GridNode & a_Node, TSI32 a_iIndex) { a_Node.RemoveEntryAt(a_iIndex); }
    static void RemoveEntry(eCVegetation_GridNode & a_Node, bCVector const & a_vecPosition)
    {
        a_Node.RemoveEntry(a_vecPosition);
    }
    // a_pFilter limits the removal to the mesh IDs in the list; a list without elements limits
    // nothing. The centre is given as x and z, and heights take no part.
    static void RemoveEntries(eCVegetation_GridNode & a_Node, bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                              bTObjArray<eSVegetationMeshID> const * a_pFilter)
    {
        a_Node.RemoveEntries(a_vecCenter, a_fRadius, a_pFilter);
    }
    // The answer depends on a_pCollected: with a list, entries of other meshes that stand too near
    // are put in it by index and do not block; without one they do.
    static TSBool Blocks(eCVegetation_GridNode & a_Node, eSVegetationNodeEntry const & a_Entry, TSBool a_bAll,
                         bTValArray<TSI32> * a_pCollected)
    {
        return a_Node.IntersectsMinSpacing(a_Entry, a_bAll, a_pCollected);
    }
    static void Bind(eCVegetation_Mesh & a_Mesh, eCMeshResource2 * a_pResource) { a_Mesh.BindResource(a_pResource); }
    static eSVegetationMeshID AddMesh(eCVegetation_PS & a_Set, eCVegetation_Mesh * a_pMesh)
    {
        return a_Set.AddMesh(a_pMesh);
    }
    // A visible node with the light set (one reference taken) and, when
    // statically lit, one static light.
    static void PushVisible(eCVegetation_PS & a_Set, eCVegetation_GridNode * a_pNode, eCLightSet * a_pLightSet,
                            bool a_bStatic)
    {
        eSVegetationVisibleGridNode Record;
        Record.m_pNode     = a_pNode;
        Record.m_pLightSet = a_pLightSet;
        // ClearVisibleGridNodes gives one reference back per record. Without this one it would use
        // up the caller's own reference, and the light set would go while the test still holds its
        // pointer.
        if (a_pLightSet)
            a_pLightSet->AddReference();
        Record.m_Illumination.m_u8StaticLightCount = a_bStatic ? 1 : 0;
        a_Set.m_arrVisible.push_back(Record);
    }
};

namespace
{
    // a_u32Mesh is the whole ID: the slot in the upper 16 bits, the type in the lower 16, so
    // 0x00010000 is slot 1 with type 0. The rest is neutral: rotation (0, 0, 0, 1) is the identity
    // quaternion and both scales are 1.
    eSVegetationNodeEntry Entry(TSU32 a_u32Mesh, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        eSVegetationNodeEntry Out;
        Out.m_MeshID         = eSVegetationMeshID(a_u32Mesh);
        Out.m_arrPosition[0] = a_fX;
        Out.m_arrPosition[1] = a_fY;
        Out.m_arrPosition[2] = a_fZ;
        Out.m_arrRotation[0] = 0.0f;
        Out.m_arrRotation[1] = 0.0f;
        Out.m_arrRotation[2] = 0.0f;
        Out.m_arrRotation[3] = 1.0f;
        Out.m_arrScale[0]    = 1.0f;
        Out.m_arrScale[1]    = 1.0f;
        Out.m_u32Color       = 0xFFFFFFFFu;
        return Out;
    }

    std::string VegetationBytes(bCMemoryStream & a_Stream)
    {
        TSI64 const i64Size = a_Stream.GetSize();
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        std::string strOut(static_cast<size_t>(i64Size), '\0');
        a_Stream.Read(strOut.data(), static_cast<TSU32>(i64Size));
        return strOut;
    }

    // The Put helpers append the value's own bytes in the machine's order. Expected records built
    // from them match a stream that stores raw values; the patches of single bytes further down
    // count on the low byte coming first.
    void PutU16(std::string & a_str, TSU16 a_u16)
    {
        a_str.append(reinterpret_cast<char const *>(&a_u16), 2);
    }
    void PutU32(std::string & a_str, TSU32 a_u32)
    {
        a_str.append(reinterpret_cast<char const *>(&a_u32), 4);
    }
    void PutF32(std::string & a_str, TSF32 a_f)
    {
        a_str.append(reinterpret_cast<char const *>(&a_f), 4);
    }
    void PutBox(std::string & a_str, bCBox const & a_Box)
    {
        for (TSI32 i = 0; i < 6; ++i)
            PutF32(a_str, a_Box.GetCoordinate(i));
    }

    bCMemoryStream StreamOf(std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return Stream;
    }

    // A component made as the world makes one, with a grid of cells of 1000.
    class VegetationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pSet = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
            ASSERT_NE(m_pSet, nullptr);
        }
        void TearDown() override { m_pSet->ReleaseReference(); }

        eCVegetation_Grid & Grid() { return *m_pSet->GetGrid(); }

        eCVegetation_PS * m_pSet = nullptr;
    };
} // namespace

TEST_F(VegetationTest, EntriesFallIntoCellsByRoundingHalvesToEvenAndTheGridGrowsAroundThem)
{
    // The local variable hides the fixture's method of the same name, even within its own
    // initialiser, so the call needs this->.
    eCVegetation_Grid & Grid = this->Grid();
    EXPECT_TRUE(Grid.IsEmpty());
    EXPECT_EQ(0, Grid.GetGridWidth());
    bCVector2 vecSize(9.0f);
    Grid.GetWorldDimension(vecSize);
    EXPECT_EQ(0.0f, vecSize.GetX());
    Grid.UpdateBounds(TSTrue);
    EXPECT_EQ(bCBox(bCVector(-1.0f), bCVector(1.0f)), Grid.GetBoundingBox());

    ASSERT_TRUE(Grid.InsertEntry(Entry(0, 1499.0f, 0.0f, -2600.0f)));
    // 1499 / 1000 rounds to column 1 and -2600 / 1000 to row -3; the grid's rows follow the
    // world's z. Right and bottom lie one past the last cell, so this rectangle holds exactly one.
    EXPECT_EQ(1, Grid.GetGridRect().GetLeft());
    EXPECT_EQ(-3, Grid.GetGridRect().GetTop());
    EXPECT_EQ(2, Grid.GetGridRect().GetRight());
    EXPECT_EQ(-2, Grid.GetGridRect().GetBottom());
    ASSERT_NE(Grid.GetNodeAt(0), nullptr);
    eCVegetation_GridNode * pFirst = Grid.GetNodeAt(0);

    // Halves go to the even cell.
    struct SCase
    {
        TSF32 fX;
        TSI32 iColumn;
    };
    for (SCase const & Case : {SCase{1500.0f, 2}, SCase{2500.0f, 2}, SCase{500.0f, 0}, SCase{-500.0f, 0}})
    {
        // WorldToGridSpace counts columns from the grid's left edge, which is 1 here; adding it
        // gives the absolute column. 1.5 and 2.5 both go to 2, and 0.5 and -0.5 both go to 0,
        // where rounding halves upwards would give 2, 3, 1 and 0.
        bCPoint Cell;
        Grid.WorldToGridSpace(bCVector2(Case.fX, -3000.0f), Cell);
        EXPECT_EQ(Case.iColumn, Cell.GetX() + Grid.GetGridRect().GetLeft()) << Case.fX;
    }

    // An entry in cell (-1, -3) widens the grid to the left; the first node
    // moves to column 2 of a width of 3.
    ASSERT_TRUE(Grid.InsertEntry(Entry(0, -1000.0f, 0.0f, -3000.0f)));
    EXPECT_EQ(-1, Grid.GetGridRect().GetLeft());
    EXPECT_EQ(3, Grid.GetGridWidth());
    EXPECT_EQ(1, Grid.GetGridHeight());
    // Growing moves nodes rather than making them anew: the pointer is the same, now at index 1 -
    // (-1) = 2. A cell that no entry fell into has no node, so callers of GetNodeAt must expect
    // null.
    EXPECT_EQ(pFirst, Grid.GetNodeAt(2));
    EXPECT_EQ(nullptr, Grid.GetNodeAt(1));

    // A smaller rectangle without merging drops what lies outside it.
    ASSERT_TRUE(Grid.ResizeGrid(bCRect(-1, -3, 0, -2), TSFalse));
    EXPECT_EQ(1, Grid.GetCellCount());
    ASSERT_NE(Grid.GetNodeAt(0), nullptr);
    EXPECT_EQ(-1000.0f, Grid.GetNodeAt(0)->GetEntry(0).m_arrPosition[0]);
}

TEST_F(VegetationTest, TheGridRefusesWhatWouldExceedItsCellLimitAndTakesNoHugeCoordinates)
{
    eCVegetation_Grid & Grid = this->Grid();
    ASSERT_TRUE(Grid.InsertEntry(Entry(0, 0.0f, 0.0f, 0.0f)));
    // 3,000 cells away in both directions: 9 million cells.
    EXPECT_FALSE(Grid.InsertEntry(Entry(0, 3.0e6f, 0.0f, 3.0e6f)));
    EXPECT_EQ(1, Grid.GetCellCount());
    // 1.0e30 / 1000 is far beyond a 32-bit cell number, and converting such a float to an integer
    // is undefined in C++, so the refusal has to come before the conversion. Both ways of
    // inserting are covered.
    EXPECT_FALSE(Grid.InsertEntry(Entry(0, 1.0e30f, 0.0f, 0.0f)));
    EXPECT_FALSE(Grid.InsertEntryCheckSpacing(Entry(0, -1.0e30f, 0.0f, 0.0f), TSTrue, TSFalse));
    EXPECT_EQ(1, Grid.GetCellCount());
    // A cell size that would need too many cells keeps the old one.
    ASSERT_TRUE(Grid.InsertEntry(Entry(0, 100000.0f, 0.0f, 100000.0f)));
    // The grid spans cells 0 to 100 on both axes. With cells of 1 it would need 100,001 in each
    // direction, about 10 billion in all.
    EXPECT_FALSE(Grid.SetNodeDimension(1.0f));
    EXPECT_EQ(1000.0f, Grid.GetNodeDimension());
    EXPECT_EQ(101 * 101, Grid.GetCellCount());
    EXPECT_FALSE(Grid.SetNodeDimension(0.0f));
}

TEST_F(VegetationTest, ANodeKeepsItsEntriesSortedBySlotWithOneRangePerSlot)
{
    for (TSI32 i = 0; i < 4; ++i)
        ASSERT_NE(m_pSet->CreateMesh(), nullptr);
    eCVegetation_GridNode Node;
    Node.SetOwner(m_pSet);
    eCVegetationTestAccess::AddEntry(Node, Entry(0x00030000u, 1.0f, 0.0f, 0.0f));
    eCVegetationTestAccess::AddEntry(Node, Entry(0x00010000u, 2.0f, 0.0f, 0.0f));
    eCVegetationTestAccess::AddEntry(Node, Entry(0x00030000u, 3.0f, 0.0f, 0.0f));
    // Three is the number of entries before the call, not the place of the new one: sorted by slot
    // it stands at index 1, as the order below shows.
    EXPECT_EQ(3, eCVegetationTestAccess::AddEntry(Node, Entry(0x00010000u, 4.0f, 0.0f, 0.0f)));

    std::vector<TSF32> arrOrder;
    for (TSI32 i = 0; i < Node.GetEntryCount(); ++i)
        arrOrder.push_back(Node.GetEntry(i).m_arrPosition[0]);
    // Slot 1 first; within a slot the order of arrival.
    EXPECT_EQ((std::vector<TSF32>{2.0f, 4.0f, 1.0f, 3.0f}), arrOrder);
    // The count and the pointer belong together: the entries of a slot lie next to each other,
    // starting at the pointer.
    EXPECT_EQ(2u, Node.GetEntryCountFromMeshID(1));
    EXPECT_EQ(&Node.GetEntry(0), Node.GetEntriesFromMeshID(1));
    EXPECT_EQ(2u, Node.GetEntryCountFromMeshID(3));
    EXPECT_EQ(&Node.GetEntry(2), Node.GetEntriesFromMeshID(3));
    // Slots 0 and 2 exist but have no entries, 4 is one past the owner's last slot and -1 is below
    // the first. They answer alike, with 0 and null.
    for (TSI32 iSlot : {0, 2, 4, -1})
    {
        EXPECT_EQ(0u, Node.GetEntryCountFromMeshID(iSlot)) << iSlot;
        EXPECT_EQ(nullptr, Node.GetEntriesFromMeshID(iSlot)) << iSlot;
    }

    // An index at or beyond the count removes nothing.
    eCVegetationTestAccess::RemoveEntryAt(Node, 4);
    EXPECT_EQ(4, Node.GetEntryCount());
    eCVegetationTestAccess::RemoveEntryAt(Node, 0);
    EXPECT_EQ(4.0f, Node.GetEntry(0).m_arrPosition[0]);
    EXPECT_EQ(1u, Node.GetEntryCountFromMeshID(1));

    // A slot the owner does not have stays, in no range.
    eCVegetationTestAccess::AddEntry(Node, Entry(0x00090000u, 5.0f, 0.0f, 0.0f));
    EXPECT_EQ(4, Node.GetEntryCount());
    EXPECT_EQ(0u, Node.GetEntryCountFromMeshID(9));
}

TEST_F(VegetationTest, RemovalsByPositionAndRadiusHonourTheFilterAndTheMeshSpacing)
{
    eCVegetation_Mesh * pA = m_pSet->CreateMesh();
    eCVegetation_Mesh * pB = m_pSet->CreateMesh();
    ASSERT_TRUE(pA && pB);
    pB->SetMinSpacing(5.0f);
    eCVegetation_GridNode Node;
    Node.SetOwner(m_pSet);
    // Two entries share one position; the one nearer the end goes.
    eSVegetationNodeEntry First = Entry(pA->GetMeshID().m_u32Value, 10.0f, 0.0f, 10.0f);
    eSVegetationNodeEntry Twin  = First;
    Twin.m_u32Color             = 0x12345678u;
    eCVegetationTestAccess::AddEntry(Node, First);
    eCVegetationTestAccess::AddEntry(Node, Twin);
    eCVegetationTestAccess::RemoveEntry(Node, bCVector(10.0f, 0.0f, 10.0f));
    ASSERT_EQ(1, Node.GetEntryCount());
    EXPECT_EQ(0xFFFFFFFFu, Node.GetEntry(0).m_u32Color);

    // Radius 4 around (0, 0): mesh A at 3 is in; mesh B at 8 is in through
    // its spacing of 5 (8 < 4 + 5); mesh A at 8 is out.
    eCVegetationTestAccess::AddEntry(Node, Entry(pA->GetMeshID().m_u32Value, 3.0f, 100.0f, 0.0f));
    eCVegetationTestAccess::AddEntry(Node, Entry(pB->GetMeshID().m_u32Value, 0.0f, 0.0f, 8.0f));
    eCVegetationTestAccess::AddEntry(Node, Entry(pA->GetMeshID().m_u32Value, 8.0f, 0.0f, 0.0f));
    bTValArray<eSVegetationNodeEntry *> arrFound;
    Node.CollectEntries(arrFound, bCVector2(0.0f, 0.0f), 4.0f);
    // The distance is taken over x and z alone: the entry at x = 3 is counted although it stands
    // 100 high. The first entry, at (10, 10), is about 14.1 away and stays out.
    EXPECT_EQ(2, arrFound.GetCount());

    bTObjArray<eSVegetationMeshID> arrOnlyB;
    arrOnlyB.Add(pB->GetMeshID());
    eCVegetationTestAccess::RemoveEntries(Node, bCVector2(0.0f, 0.0f), 4.0f, &arrOnlyB);
    EXPECT_EQ(3, Node.GetEntryCount());
    bTObjArray<eSVegetationMeshID> const arrEmpty;
    eCVegetationTestAccess::RemoveEntries(Node, bCVector2(0.0f, 0.0f), 4.0f, &arrEmpty);
    // An empty filter is no filter: this time the A at x = 3 goes, leaving the A at (10, 10) and
    // the one at x = 8.
    EXPECT_EQ(2, Node.GetEntryCount());
}

TEST_F(VegetationTest, SpacingBlocksTheSameMeshInAllThreeAxesAndCollectsOthersForRemoval)
{
    eCVegetation_Mesh * pA = m_pSet->CreateMesh();
    eCVegetation_Mesh * pB = m_pSet->CreateMesh();
    ASSERT_TRUE(pA && pB);
    pA->SetMinSpacing(2.0f);
    eCVegetation_Grid & Grid = this->Grid();
    TSU32 const         u32A = pA->GetMeshID().m_u32Value;
    TSU32 const         u32B = pB->GetMeshID().m_u32Value;
    // An empty grid inserts without a test.
    EXPECT_TRUE(Grid.InsertEntryCheckSpacing(Entry(u32A, 0.0f, 0.0f, 0.0f), TSFalse, TSFalse));
    // Two entries of mesh A must be 2 + 2 = 4 apart, since the spacings of both are added. 3.9 is
    // refused along x, y and z alike, and exactly 4.0 is accepted, so the limit itself is free.
    struct SCase
    {
        bCVector vecAt;
        bool     bPlaced;
    };
    for (SCase const & Case : {SCase{bCVector(3.9f, 0.0f, 0.0f), false}, SCase{bCVector(0.0f, 3.9f, 0.0f), false},
                               SCase{bCVector(0.0f, 0.0f, -3.9f), false}, SCase{bCVector(0.0f, 4.0f, 0.0f), true}})
    {
        // A grid of its own for each case: a plant accepted in one would otherwise take part in
        // the next. The grid needs the component as owner, because the spacing comes from its
        // meshes.
        eCVegetation_Grid Copy;
        Copy.Create(m_pSet, 1000.0f);
        Copy.InsertEntry(Entry(u32A, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(Case.bPlaced ? TSTrue : TSFalse,
                  Copy.InsertEntryCheckSpacing(Entry(u32A, Case.vecAt.GetX(), Case.vecAt.GetY(), Case.vecAt.GetZ()),
                                               TSFalse, TSFalse))
            << Case.vecAt.GetX() << " " << Case.vecAt.GetY() << " " << Case.vecAt.GetZ();
    }
    // Another mesh blocks only when tested against all meshes and no
    // removal is asked; with removal it is taken away for the new one.
    EXPECT_TRUE(Grid.InsertEntryCheckSpacing(Entry(u32B, 1.0f, 0.0f, 0.0f), TSFalse, TSFalse));
    // The distance to the A at the origin is 1.5, less than 2 + 0, and this time the test covers
    // other meshes.
    EXPECT_FALSE(Grid.InsertEntryCheckSpacing(Entry(u32B, 1.5f, 0.0f, 0.0f), TSTrue, TSFalse));
    eCVegetation_GridNode * pNode = Grid.GetNodeAt(bCVector2(0.0f, 0.0f));
    ASSERT_NE(pNode, nullptr);
    // A new B at 0.5: the A at the origin (within 2 + 0) is collected, the
    // B at 1.0 (spacing 0) neither blocks nor is collected.
    bTValArray<TSI32> arrCollected;
    EXPECT_FALSE(eCVegetationTestAccess::Blocks(*pNode, Entry(u32B, 0.5f, 0.0f, 0.0f), TSTrue, &arrCollected));
    ASSERT_EQ(1, arrCollected.GetCount());
    // The list holds indices into the node's entries. Index 0 is the A at the origin, as slot 0 is
    // sorted first.
    EXPECT_EQ(0, arrCollected[0]);
    // Without a list to collect in, the A blocks.
    EXPECT_TRUE(eCVegetationTestAccess::Blocks(*pNode, Entry(u32B, 0.5f, 0.0f, 0.0f), TSTrue, nullptr));
    EXPECT_TRUE(Grid.InsertEntryCheckSpacing(Entry(u32A, 300.0f, 0.0f, 0.0f), TSFalse, TSFalse));
    TSI32 const iBefore = pNode->GetEntryCount();
    // A mesh-B entry 1.0 from the A at the origin (spacing 2 + 0): with
    // removal, the A entry goes and the B entry comes.
    EXPECT_TRUE(Grid.InsertEntryCheckSpacing(Entry(u32B, -1.0f, 0.0f, 0.0f), TSTrue, TSTrue));
    // One out and one in leaves the total at 3. The single entry left in slot 0 is the A at x =
    // 300, which is far enough away to stay.
    EXPECT_EQ(iBefore, pNode->GetEntryCount());
    EXPECT_EQ(1u, pNode->GetEntryCountFromMeshID(0));
}

TEST_F(VegetationTest, ANewCellSizeKeepsEveryEntryAndTheSameSizeKeepsEveryNode)
{
    eCVegetation_Grid & Grid = this->Grid();
    for (TSI32 i = 0; i < 10; ++i)
        ASSERT_TRUE(Grid.InsertEntry(Entry(0, 300.0f * i, 0.0f, -250.0f * i)));
    eCVegetation_GridNode * pNode = Grid.GetNodeAt(0);
    ASSERT_TRUE(Grid.SetNodeDimension(1000.0f));
    EXPECT_EQ(pNode, Grid.GetNodeAt(0));
    m_pSet->SetGridNodeSize(500.0f);
    EXPECT_EQ(500.0f, Grid.GetNodeDimension());
    TSI32 iEntries = 0;
    for (TSI32 i = 0; i < Grid.GetCellCount(); ++i)
        if (eCVegetation_GridNode * pCell = Grid.GetNodeAt(i))
            iEntries += pCell->GetEntryCount();
    EXPECT_EQ(10, iEntries);
    // x = 2700 lies in column round(5.4) = 5 of cells of 500.
    EXPECT_EQ(0, Grid.GetGridRect().GetLeft());
    EXPECT_EQ(6, Grid.GetGridRect().GetRight());
}

TEST_F(VegetationTest, TheNodeRecordIsVersionBoxCountAndRawEntriesAndReadsBack)
{
    eCVegetation_GridNode Node;
    Node.SetOwner(m_pSet);
    eSVegetationNodeEntry Stored = Entry(0x00010000u, 1.0f, 2.0f, 3.0f);
    Stored.m_arrScale[1]         = 2.0f;
    Stored.m_u32Color            = 0xFF112233u;
    eCVegetationTestAccess::AddEntry(Node, Stored);
    bCMemoryStream Written;
    ASSERT_TRUE(Node.OnWrite(Written));
    std::string strExpected;
    // The record is 74 bytes: a version of 2, a box of 24, a count of 4 and one entry of 44, made
    // of the ID (4), position (12), rotation (16), scale (8) and colour (4). The entries are raw
    // memory, so a change to the layout of eSVegetationNodeEntry changes the stored format.
    PutU16(strExpected, 1);
    // Without a mesh resource the entry is a point box at its position.
    PutBox(strExpected, bCBox(bCVector(1.0f, 2.0f, 3.0f), bCVector(1.0f, 2.0f, 3.0f)));
    PutU32(strExpected, 1);
    for (TSU32 u32 : {0x00010000u})
        PutU32(strExpected, u32);
    for (TSF32 f : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f})
        PutF32(strExpected, f);
    PutU32(strExpected, 0xFF112233u);
    std::string const strWritten = VegetationBytes(Written);
    EXPECT_EQ(strExpected, strWritten);

    bCMemoryStream        Again = StreamOf(strWritten);
    eCVegetation_GridNode Read;
    ASSERT_TRUE(Read.OnRead(Again));
    ASSERT_EQ(1, Read.GetEntryCount());
    EXPECT_EQ(0, std::memcmp(&Stored, &Read.GetEntry(0), sizeof(Stored)));
    EXPECT_EQ(Node.GetBoundingBox(), Read.GetBoundingBox());

    // A count the bytes cannot hold leaves the node empty.
    std::string strShort = strWritten.substr(0, 2 + 24);
    // The version and box stay valid and only the count is wrong: a million entries would take 44
    // million bytes, and 44 are there. Read still holds the entry from before, so the 0 below
    // shows that a failed read clears the node.
    PutU32(strShort, 1000000u);
    strShort += std::string(44, '\0');
    bCMemoryStream Short = StreamOf(strShort);
    EXPECT_FALSE(Read.OnRead(Short));
    EXPECT_EQ(0, Read.GetEntryCount());
}

TEST_F(VegetationTest, TheGridRecordRoundTripsAndRefusesBadCellSizesRectanglesAndCells)
{
    eCVegetation_Grid & Grid = this->Grid();
    // The plants fall into cells 0 and 2 of a row of three. The empty cell between them is not
    // written, which is why a cell index stands in front of each node.
    Grid.InsertEntry(Entry(0, 0.0f, 0.0f, 0.0f));
    Grid.InsertEntry(Entry(0, 2000.0f, 5.0f, 0.0f));
    Grid.UpdateBounds(TSTrue);
    bCMemoryStream Written;
    ASSERT_TRUE(Grid.OnWrite(Written));
    std::string const strWritten = VegetationBytes(Written);
    std::string       strHead;
    PutU16(strHead, 2);
    PutF32(strHead, 1000.0f);
    for (TSI32 i : {0, 0, 3, 1})
        PutU32(strHead, static_cast<TSU32>(i));
    PutU32(strHead, 2);
    PutU32(strHead, 0); // the first node's cell
    EXPECT_EQ(strHead, strWritten.substr(0, strHead.size()));
    // After the head come two node records of 74 bytes, the 4-byte cell index before the second,
    // and the grid's box of 24. The index before the first node is already part of strHead.
    EXPECT_EQ(strHead.size() + 2 * (2 + 24 + 4 + 44) + 4 + 24, strWritten.size());

    eCVegetation_Grid Read;
    Read.Create(m_pSet, 1000.0f);
    bCMemoryStream Again = StreamOf(strWritten);
    ASSERT_TRUE(Read.OnRead(Again));
    EXPECT_EQ(3, Read.GetCellCount());
    EXPECT_EQ(Grid.GetBoundingBox(), Read.GetBoundingBox());
    ASSERT_NE(Read.GetNodeAt(2), nullptr);
    EXPECT_EQ(2000.0f, Read.GetNodeAt(2)->GetEntry(0).m_arrPosition[0]);

    // Version 1 has no box: the union of the node boxes.
    std::string strVersion1 = strWritten.substr(0, strWritten.size() - 24);
    strVersion1[0]          = 1;
    bCMemoryStream Old      = StreamOf(strVersion1);
    ASSERT_TRUE(Read.OnRead(Old));
    EXPECT_EQ(bCBox(bCVector(0.0f), bCVector(2000.0f, 5.0f, 0.0f)), Read.GetBoundingBox());

    struct SBad
    {
        char const * pcWhat;
        TSF32        fCellSize;
        // Left, top, right, bottom. For the whole integer range, right minus left is
        // 4,294,967,295, which does not fit a signed 32-bit number, so a width computed in that
        // type would overflow before it could be checked.
        TSI32        arrRect[4];
        TSU32        u32Nodes;
        // True where the head is refused before its cell size is taken over, so the 1000 of the
        // last good read remains. The last row has a usable cell size and rectangle and fails
        // later, at the node count.
        bool         bKeepsCellSize;
    };
    for (SBad const & Bad :
         {SBad{"zero cell", 0.0f, {0, 0, 1, 1}, 0, true}, SBad{"NaN cell", NAN, {0, 0, 1, 1}, 0, true},
          SBad{"huge rectangle", 1.0f, {-100000, -100000, 100000, 100000}, 0, true},
          SBad{"the whole integer range", 1.0f, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, true},
          SBad{"more nodes than cells", 1.0f, {0, 0, 1, 1}, 2, false}})
    {
        std::string strBad;
        PutU16(strBad, 2);
        PutF32(strBad, Bad.fCellSize);
        for (TSI32 i : Bad.arrRect)
            PutU32(strBad, static_cast<TSU32>(i));
        PutU32(strBad, Bad.u32Nodes);
        // Enough zero bytes for the rest of a record, so the refusal comes from the bad value and
        // not from a stream that ends early.
        strBad += std::string(200, '\0');
        bCMemoryStream Stream = StreamOf(strBad);
        EXPECT_FALSE(Read.OnRead(Stream)) << Bad.pcWhat;
        if (Bad.bKeepsCellSize)
        {
            EXPECT_EQ(1000.0f, Read.GetNodeDimension()) << Bad.pcWhat;
        }
    }
    // A cell outside the rectangle is read past and dropped; the next one
    // is still found.
    std::string strOutside;
    PutU16(strOutside, 2);
    PutF32(strOutside, 1000.0f);
    for (TSI32 i : {0, 0, 2, 1})
        PutU32(strOutside, static_cast<TSU32>(i));
    PutU32(strOutside, 2);
    std::string const strNode = strWritten.substr(strHead.size(), 2 + 24 + 4 + 44);
    // The rectangle has two cells, 0 and 1; index 7 is outside. Its record must still be parsed to
    // its end, or the reader would take its bytes for the next cell index.
    PutU32(strOutside, 7);
    strOutside += strNode;
    PutU32(strOutside, 1);
    strOutside += strNode;
    PutBox(strOutside, bCBox(bCVector(0.0f), bCVector(1.0f)));
    bCMemoryStream Outside = StreamOf(strOutside);
    ASSERT_TRUE(Read.OnRead(Outside));
    EXPECT_EQ(nullptr, Read.GetNodeAt(0));
    ASSERT_NE(Read.GetNodeAt(1), nullptr);
    EXPECT_EQ(1, Read.GetNodeAt(1)->GetEntryCount());
}

TEST_F(VegetationTest, MeshSlotsAreReusedAndTypesAreNamedWithoutRegardToCase)
{
    EXPECT_EQ(1, m_pSet->GetTypeCount());
    EXPECT_EQ(bCString("Default"), m_pSet->GetTypeAt(0));
    EXPECT_EQ(0, m_pSet->AddType("default"));
    EXPECT_EQ(1, m_pSet->GetTypeCount());
    EXPECT_EQ(0, m_pSet->GetMeshCount());

    eCVegetation_Mesh * pFirst  = m_pSet->CreateMesh();
    eCVegetation_Mesh * pSecond = m_pSet->CreateMesh();
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(0x00000000u, pFirst->GetMeshID().m_u32Value);
    // Slots are counted in the upper half of the ID, and the lower half is type 0, the default.
    EXPECT_EQ(0x00010000u, pSecond->GetMeshID().m_u32Value);
    EXPECT_TRUE(eCVegetationTestAccess::AddMesh(*m_pSet, pSecond).IsInvalid());
    m_pSet->RemoveMesh(pFirst);
    eCVegetation_Mesh * pThird = m_pSet->CreateMesh();
    ASSERT_NE(pThird, nullptr);
    // The slot freed by the removal is used again. The mesh list, however, is in order of arrival,
    // so it reads slot 1, then slot 0: a place in the list must not be taken for a slot.
    EXPECT_EQ(0x00000000u, pThird->GetMeshID().m_u32Value);
    EXPECT_EQ(2, m_pSet->GetMeshIDCount());
    ASSERT_EQ(2, m_pSet->GetMeshCount());
    EXPECT_EQ(1, m_pSet->GetMeshListAt(0));
    EXPECT_EQ(0, m_pSet->GetMeshListAt(1));
    EXPECT_EQ(nullptr, m_pSet->GetMesh(TSU16(7)));

    // A type moves a mesh's entries with it; a removed type hands its
    // meshes to the replacement.
    TSU16 const u16Grass = m_pSet->AddType("Grass");
    EXPECT_EQ(1, u16Grass);
    m_pSet->GetGrid()->InsertEntry(Entry(pSecond->GetMeshID().m_u32Value, 0.0f, 0.0f, 0.0f));
    // Changing the type changes the lower half of the ID, and entries store the whole ID. The
    // grid's entries are therefore rewritten along with the mesh; the old ID, although it names
    // the same slot, is no longer valid.
    pSecond->SetTypeName("GRASS");
    EXPECT_EQ(0x00010001u, pSecond->GetMeshID().m_u32Value);
    EXPECT_EQ(0x00010001u, m_pSet->GetGrid()->GetNodeAt(0)->GetEntry(0).m_MeshID.m_u32Value);
    EXPECT_FALSE(m_pSet->IsIDValid(eSVegetationMeshID(0x00010000u)));
    EXPECT_TRUE(m_pSet->IsIDValid(eSVegetationMeshID(0x00010001u)));
    m_pSet->RemoveType(u16Grass, 0);
    EXPECT_EQ(0x00010000u, m_pSet->GetGrid()->GetNodeAt(0)->GetEntry(0).m_MeshID.m_u32Value);
    EXPECT_EQ(0xFFFF, m_pSet->GetTypeID("Grass"));
    EXPECT_EQ(bCString(), m_pSet->GetType(TSU16(9)));
    EXPECT_EQ(1, m_pSet->AddType("Flowers")); // the lowest free ID
}

TEST_F(VegetationTest, TheBodyRoundTripsItsTypesMeshesAndGridAndOldVersionsRead)
{
    eCVegetation_Mesh * pMesh = m_pSet->CreateMesh();
    ASSERT_NE(pMesh, nullptr);
    pMesh->SetWindStrength(0.0f);
    m_pSet->AddType("Grass");
    m_pSet->GetGrid()->InsertEntry(Entry(0, 10.0f, 0.0f, 10.0f));
    bCMemoryStream Written;
    ASSERT_TRUE(m_pSet->OnWrite(Written));
    std::string const strWritten = VegetationBytes(Written);
    std::string       strHead;
    // Version 3, one byte, then a 32-bit count of the types, here Default and Grass. The head is 7
    // bytes long with the count at offset 3, and the damaged stream below relies on that offset.
    PutU16(strHead, 3);
    strHead.push_back(1);
    PutU32(strHead, 2);
    EXPECT_EQ(strHead, strWritten.substr(0, strHead.size()));

    for (TSU16 u16Version : {TSU16(3), TSU16(2), TSU16(1)})
    {
        // Version 1 has a second version word that replaces the first.
        std::string strBody;
        PutU16(strBody, u16Version);
        if (u16Version == 1)
            PutU16(strBody, 1);
        // The same body follows all three versions, with the writer's own version word cut off.
        strBody += strWritten.substr(2);
        eCVegetation_PS * pRead  = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
        bCMemoryStream    Stream = StreamOf(strBody);
        EXPECT_TRUE(pRead->OnRead(Stream)) << u16Version;
        // The read has to end on the last byte: a version that took a field too few or too many
        // would stop elsewhere.
        EXPECT_EQ(Stream.GetSize(), Stream.GetPosition()) << u16Version;
        EXPECT_EQ(2, pRead->GetTypeCount()) << u16Version;
        EXPECT_EQ(bCString("Grass"), pRead->GetType(TSU16(1))) << u16Version;
        ASSERT_NE(pRead->GetMesh(TSU16(0)), nullptr) << u16Version;
        EXPECT_EQ(0.0f, pRead->GetMesh(TSU16(0))->GetWindStrength()) << u16Version;
        EXPECT_EQ(pRead, pRead->GetMesh(TSU16(0))->GetOwner()) << u16Version;
        ASSERT_NE(pRead->GetGrid()->GetNodeAt(0), nullptr) << u16Version;
        EXPECT_EQ(1u, pRead->GetGrid()->GetNodeAt(0)->GetEntryCountFromMeshID(0)) << u16Version;
        pRead->ReleaseReference();
    }

    // Counts the bytes cannot hold stop the read.
    std::string strBad = strHead;
    // With the low byte first, these four bytes are a count of 268,435,455, and nothing follows
    // them in the stream.
    strBad.replace(3, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    bCMemoryStream Bad = StreamOf(strBad);
    EXPECT_FALSE(m_pSet->OnRead(Bad));
}

TEST_F(VegetationTest, FollowingTheModulesViewRangeSetsTheFadeAndTheGrid)
{
    eCVegetationAdmin Admin;
    // The module is a local object registered as the shared instance; it must be unregistered
    // before the test returns, or the pointer would outlive it. The component reads the default
    // range through this instance.
    eCVegetationAdmin::SetInstance(&Admin);
    Admin.SetDefaultViewRange(2500.0f);
    m_pSet->UpdateDefaultViewRange();
    EXPECT_EQ(2500.0f, m_pSet->GetViewRange());
    // The fade starts at three quarters of the range: 0.75 * 2500 = 1875. The grid is given both
    // numbers, and the range once more as its cache range.
    EXPECT_EQ(1875.0f, m_pSet->GetFadeOutStart());
    EXPECT_EQ(2500.0f, Grid().GetCacheRange());
    EXPECT_EQ(1875.0f, Grid().GetAlphaDisolve().GetX());
    EXPECT_EQ(2500.0f, Grid().GetAlphaDisolve().GetY());
    // Equal ranges leave the fade alone; without the switch nothing follows.
    m_pSet->SetFadeOutStart(100.0f);
    // The range is already 2500, so this call changes nothing and the 100 set by hand survives. A
    // recomputed fade would be 1875 again.
    m_pSet->UpdateDefaultViewRange();
    EXPECT_EQ(100.0f, m_pSet->GetFadeOutStart());
    m_pSet->SetUseDefaultViewRange(false);
    Admin.SetDefaultViewRange(900.0f);
    m_pSet->UpdateDefaultViewRange();
    EXPECT_EQ(2500.0f, m_pSet->GetViewRange());
    eCVegetationAdmin::SetInstance(nullptr);
}

TEST(VegetationAdmin, AnEmptyConfigurationGainsTheKeysButNeverTheTabEndedOne)
{
    // The configuration is one object for the whole process. Dropping its layers before and after
    // keeps other tests' settings out of this one and this one's out of theirs.
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.DropLayers();
    ASSERT_TRUE(Config.CreateConfig(eECfgLayer_Global));
    eCCfgOptionBase::AddEveryDefault();
    eSVegetationOptions::GetInstance();
    eCVegetationAdmin Admin;
    Admin.ApplyConfiguration();
    for (char const * pcKey :
         {"/Engine/Vegetation/Quality", "/Engine/Vegetation/WindFactor", "/Engine/Vegetation/WindBendWeight",
          "/Engine/Vegetation/WindWaveSpeed", "/Engine/Vegetation/High/ViewRange", "/Engine/Vegetation/High/Density",
          "/Engine/Vegetation/High/Enabled"})
    {
        bCString strValue;
        EXPECT_TRUE(Config.GetValue(bCString(pcKey), strValue, bCString())) << pcKey;
    }
    bCString strTab;
    EXPECT_FALSE(Config.GetValue(bCString("/Engine/Vegetation/WindBase\t"), strTab, bCString()));
    EXPECT_EQ(2500.0f, Admin.GetDefaultViewRange());
    EXPECT_EQ(1, Admin.GetDensity());
    EXPECT_TRUE(Admin.IsEnabled());
    EXPECT_EQ(0.0f, Admin.GetWindBase());
    EXPECT_EQ(1.5f, Admin.GetWindFactor());
    EXPECT_EQ(0.002f, Admin.GetWindBendWeight());
    EXPECT_EQ(2.0f, Admin.GetWindWaveSpeed());

    struct SCase
    {
        // The density is held between 1 and 8: 12 becomes 8, 0 and -3 become 1, and 5 passes
        // unchanged. The stored value is applied again before each check.
        TSI32 iStored;
        TSI32 iDensity;
    };
    for (SCase const & Case : {SCase{12, 8}, SCase{0, 1}, SCase{-3, 1}, SCase{5, 5}})
    {
        ASSERT_TRUE(Config.SetValue(eECfgLayer_Global, bCString("/Engine/Vegetation/High/Density"), Case.iStored));
        Admin.ApplyConfiguration();
        EXPECT_EQ(Case.iDensity, Admin.GetDensity()) << Case.iStored;
    }
    Config.DropLayers();
}

TEST(VegetationAdmin, TheWindFollowsItsFactorAndBaseAndAFactorOfZeroGivesNoNaN)
{
    eCVegetationAdmin Admin;
    // The arguments are base, factor, bend weight and wave speed. A strength of 1 gives 0 + 1 *
    // 1.5 = 1.5.
    Admin.SetWindParameters(0.0f, 1.5f, 0.002f, 2.0f);
    Admin.SetWindStrength(1.0f);
    EXPECT_EQ(1.5f, Admin.GetWindStrength());
    // From a factor of 1.5 and a base of 0: (1.5 - 0) / 1.5 = 1 times 2, plus 1.
    Admin.SetWindParameters(1.0f, 2.0f, 0.01f, 3.0f);
    EXPECT_EQ(3.0f, Admin.GetWindStrength());
    Admin.SetWindParameters(0.5f, 0.0f, 0.0f, 0.0f);
    // With a factor of 0 the old strength cannot be recovered: (0.5 - 0.5) / 0 would be NaN and
    // would stay in the wind from then on. It counts as 0 instead, which leaves the new base: 0.25
    // + 0 * 1.
    Admin.SetWindParameters(0.25f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(0.25f, Admin.GetWindStrength());
    bool const bEnabled = Admin.IsEnabled();
    Admin.ToggleVegetation();
    EXPECT_NE(bEnabled, static_cast<bool>(Admin.IsEnabled()));
    Admin.ToggleVegetation();
    EXPECT_EQ(bEnabled, static_cast<bool>(Admin.IsEnabled()));
}

namespace
{
    // Runs Render against a vertex stream but stops short of the draw call: the component is a
    // derived class that records what would be drawn. The nodes are made by hand and put straight
    // into the visible list, so the grid and the culling take no part.
    class VegetationDrawing : public GfxObjectTest
    {
    protected:
        // Records each instanced draw in place of drawing it.
        class CRecordingVegetation : public eCVegetation_PS
        {
        public:
            struct SDraw
            {
                TSU32                          u32Offset;
                TSU32                          u32Count;
                bool                           bDepth;
                eSShaderMaterialIllumination * pIllumination;
            };
            // a_u32Offset is a byte offset into the stream, and an instance record has 44 bytes.
            // The stream is read back during the call, because a later batch may overwrite the
            // same bytes. m_arrInstances holds the latest draw only, whereas m_arrDraws collects
            // them until a test clears it.
            bool RenderMeshInstanced(TSI32, TSU32 a_u32Offset, TSU32 a_u32Count, bool a_bDepth,
                                     eSShaderMaterialIllumination * a_pIllumination) override
            {
                m_arrDraws.push_back({a_u32Offset, a_u32Count, a_bDepth, a_pIllumination});
                // What the stream holds for this draw.
                TSU8 *            pBytes  = nullptr;
                eCGfxVertexData * pStream = eCVegetationAdmin::GetInstance()->GetVertexStream();
                if (pStream->LockBuffer(a_u32Offset, a_u32Count * 44, 0, &pBytes) == bEResult_Ok && pBytes)
                {
                    auto const * pData = reinterpret_cast<eSVegetationVertexData const *>(pBytes);
                    m_arrInstances.assign(pData, pData + a_u32Count);
                }
                pStream->UnlockBuffer();
                return true;
            }
            std::vector<SDraw>                  m_arrDraws;
            std::vector<eSVegetationVertexData> m_arrInstances;
        };

        void SetUp() override
        {
            // The base class goes first, since the stream is made on top of what it sets up. The
            // module is registered before the component exists, and the one mesh gets slot 0,
            // which is the slot the tests render.
            GfxObjectTest::SetUp();
            m_pAdmin = new eCVegetationAdmin;
            ASSERT_TRUE(m_pAdmin->CreateVertexStream());
            eCVegetationAdmin::SetInstance(m_pAdmin);
            m_pSet = new CRecordingVegetation;
            m_pSet->BindPOType();
            m_pMesh = m_pSet->CreateMesh();
            ASSERT_NE(m_pMesh, nullptr);
        }
        void TearDown() override
        {
            // The visible records go before the component and the nodes they refer to, and the
            // instance pointer is cleared before the module is deleted.
            m_pSet->ClearVisibleGridNodes();
            m_pSet->ReleaseReference();
            for (eCVegetation_GridNode * pNode : m_arrNodes)
                pNode->ReleaseReference();
            eCVegetationAdmin::SetInstance(nullptr);
            delete m_pAdmin;
            GfxObjectTest::TearDown();
        }
        eCVegetation_GridNode * NodeWith(TSI32 a_iEntries)
        {
            // The node is not part of a grid. The fixture holds its reference until TearDown,
            // which keeps it alive while visible records point at it. The entries stand at x = 0,
            // 1, 2 and so on, so an instance can be recognised by its x.
            eCVegetation_GridNode * pNode = new eCVegetation_GridNode;
            pNode->SetOwner(m_pSet);
            for (TSI32 i = 0; i < a_iEntries; ++i)
                eCVegetationTestAccess::AddEntry(*pNode, Entry(0, static_cast<TSF32>(i), 0.0f, 0.0f));
            m_arrNodes.push_back(pNode);
            return pNode;
        }
        std::vector<TSU32> Counts() const
        {
            std::vector<TSU32> arrCounts;
            for (auto const & Draw : m_pSet->m_arrDraws)
                arrCounts.push_back(Draw.u32Count);
            return arrCounts;
        }

        eCVegetationAdmin *                  m_pAdmin = nullptr;
        CRecordingVegetation *               m_pSet   = nullptr;
        eCVegetation_Mesh *                  m_pMesh  = nullptr;
        std::vector<eCVegetation_GridNode *> m_arrNodes;
    };
} // namespace

TEST_F(VegetationDrawing, NodesOfOneLightSetShareADrawStaticLightsDrawAloneAndFullStreamsSplit)
{
    eCLightSet * pSetA = new eCLightSet;
    eCLightSet * pSetB = new eCLightSet;
    struct SNode
    {
        TSI32        iEntries;
        eCLightSet * pLightSet;
        bool         bStatic;
    };
    struct SCase
    {
        char const *       pcWhat;
        std::vector<SNode> arrNodes;
        std::vector<TSU32> arrDraws;
    };
    // A batch grows over nodes as long as the light set stays the same, no static light is
    // involved and the stream has room for its 1000 instances. 300 + 400 gives one draw of 700.
    // With 1200 + 1300 = 2500 the draws are 1000, 1000 and 500, so a batch can end in the middle
    // of a node and the next can span two nodes.
    std::vector<SCase> const arrCases = {
        {"one light set", {{300, pSetA, false}, {400, pSetA, false}}, {700}},
        {"two light sets", {{300, pSetA, false}, {400, pSetB, false}}, {300, 400}},
        {"a static light", {{300, pSetA, false}, {400, pSetA, true}, {100, pSetA, false}}, {300, 400, 100}},
        {"a full stream", {{1200, pSetA, false}, {1300, pSetA, false}}, {1000, 1000, 500}},
    };
    for (SCase const & Case : arrCases)
    {
        m_pSet->ClearVisibleGridNodes();
        m_pSet->m_arrDraws.clear();
        m_pAdmin->Process();
        for (SNode const & Node : Case.arrNodes)
            eCVegetationTestAccess::PushVisible(*m_pSet, NodeWith(Node.iEntries), Node.pLightSet, Node.bStatic);
        m_pSet->Render(0, false);
        EXPECT_EQ(Case.arrDraws, Counts()) << Case.pcWhat;
    }
    // The full stream ends its mesh with the last 500 in use.
    EXPECT_EQ(500u, m_pAdmin->GetUsedVertexCount());
    ASSERT_EQ(3u, m_pSet->m_arrDraws.size());
    EXPECT_EQ(0u, m_pSet->m_arrDraws[1].u32Offset);
    // The depth pass draws every node in one batch, without lighting.
    m_pSet->m_arrDraws.clear();
    m_pAdmin->Process();
    m_pSet->Render(0, true);
    // The visible nodes of the last case are still listed, so the depth pass meets the same 2500
    // entries. It gets null for the lighting.
    EXPECT_EQ((std::vector<TSU32>{1000, 1000, 500}), Counts());
    EXPECT_EQ(nullptr, m_pSet->m_arrDraws[0].pIllumination);
    pSetA->ReleaseReference();
    pSetB->ReleaseReference();
}

TEST_F(VegetationDrawing, VisibleNodesSortByLightSetKeepingTheOrderFoundWithinEachSet)
{
    eCLightSet * const pSetA = new eCLightSet;
    eCLightSet * const pSetB = new eCLightSet;
    // The sort goes by address. std::less gives a total order even for pointers to unrelated
    // objects, which the built-in < does not promise. Which of the two sets is lower may differ
    // from run to run, so the expected orders are written in terms of pLow and pHigh.
    eCLightSet * const pLow  = std::less<eCLightSet *>()(pSetA, pSetB) ? pSetA : pSetB;
    eCLightSet * const pHigh = pLow == pSetA ? pSetB : pSetA;
    struct SCase
    {
        char const *              pcWhat;
        std::vector<eCLightSet *> arrSets;  // in the order found
        std::vector<TSI32>        arrOrder; // the places found, in the sorted order
    };
    // In the mixed row null comes first (places 2 and 5), then pLow (1, 4, 6), then pHigh (0, 3).
    // The places rise within each group, which is what a stable sort gives.
    std::vector<SCase> const arrCases = {
        {"none", {}, {}},
        {"one node", {pHigh}, {0}},
        {"in order already", {nullptr, pLow, pLow, pHigh, pHigh}, {0, 1, 2, 3, 4}},
        {"one set", {pHigh, pHigh, pHigh}, {0, 1, 2}},
        {"mixed", {pHigh, pLow, nullptr, pHigh, pLow, nullptr, pLow}, {2, 5, 1, 4, 6, 0, 3}},
        {"the last out of order", {pLow, pLow, pHigh, nullptr}, {3, 0, 1, 2}},
    };
    for (SCase const & Case : arrCases)
    {
        m_pSet->ClearVisibleGridNodes();
        std::vector<eCVegetation_GridNode *> arrFound;
        for (size_t i = 0; i < Case.arrSets.size(); ++i)
        {
            arrFound.push_back(NodeWith(1));
            // Nodes at odd places get a static light, so a record whose lighting stayed behind
            // while its node moved is caught below.
            eCVegetationTestAccess::PushVisible(*m_pSet, arrFound.back(), Case.arrSets[i], i % 2 == 1);
        }
        m_pSet->SortVisibleGridNodes();
        ASSERT_EQ(static_cast<TSI32>(Case.arrOrder.size()), m_pSet->GetVisibleGridNodeCount()) << Case.pcWhat;
        for (size_t i = 0; i < Case.arrOrder.size(); ++i)
        {
            size_t const                        uFound = static_cast<size_t>(Case.arrOrder[i]);
            eSVegetationVisibleGridNode const & Record = m_pSet->GetVisibleGridNode(static_cast<TSI32>(i));
            EXPECT_EQ(arrFound[uFound], Record.m_pNode) << Case.pcWhat << ", place " << i;
            EXPECT_EQ(Case.arrSets[uFound], Record.m_pLightSet) << Case.pcWhat << ", place " << i;
            // The lighting record moves with its node.
            EXPECT_EQ(uFound % 2 == 1 ? 1 : 0, Record.m_Illumination.m_u8StaticLightCount)
                << Case.pcWhat << ", place " << i;
        }
    }
    // Each record still holds its one reference: clearing them leaves the
    // test's own.
    m_pSet->ClearVisibleGridNodes();
    // Moving records about must neither add nor drop a reference. A count above 1 would mean a
    // leak, and a reference dropped too often would have ended the light set.
    EXPECT_EQ(1u, pSetA->GetReferenceCount());
    EXPECT_EQ(1u, pSetB->GetReferenceCount());
    pSetA->ReleaseReference();
    pSetB->ReleaseReference();
}

TEST_F(VegetationDrawing, InstancesCarryTheWindFlagAndShadingAndLocksDiscardOnlyFirst)
{
    eCLightSet * pLightSet = new eCLightSet;
    m_pMesh->SetWindStrength(0.3f);
    m_pAdmin->Process();
    eCVegetationTestAccess::PushVisible(*m_pSet, NodeWith(2), pLightSet, false);
    m_pSet->Render(0, false);
    ASSERT_EQ(1u, m_pSet->m_arrDraws.size());
    // What the stream held: the instance records, the colour left out.
    ASSERT_EQ(2u, m_pSet->m_arrInstances.size());
    // The wind field is a flag: a strength of 0.3 is stored as 1. Instance 1 is the second plant,
    // at x = 1, and 0.8 is the shading for a mesh left at its default shading mode.
    EXPECT_EQ(1.0f, m_pSet->m_arrInstances[1].m_fWind);
    EXPECT_EQ(1.0f, m_pSet->m_arrInstances[1].m_arrPosition[0]);
    EXPECT_EQ(0.8f, m_pSet->m_arrInstances[1].m_fShading);
    EXPECT_EQ(1.0f, m_pSet->m_arrInstances[1].m_arrRotation[3]);

    eSVegetationVertexData * pData = nullptr;
    // 999 used, then a lock of 10 gets 1 and the next none.
    m_pAdmin->DiscardVertexStream();
    ASSERT_EQ(999u, m_pAdmin->LockVertexStream(pData, 999));
    m_pAdmin->UnlockVertexStream();
    // The offset is in bytes, so the next records go behind the 999 already there. Of the 1000
    // places one is left, and a lock grants what is left rather than failing.
    EXPECT_EQ(999u * 44u, m_pAdmin->GetVertexStreamOffset());
    EXPECT_EQ(1u, m_pAdmin->LockVertexStream(pData, 10));
    m_pAdmin->UnlockVertexStream();
    EXPECT_EQ(0u, m_pAdmin->LockVertexStream(pData, 10));
    EXPECT_EQ(nullptr, pData);

    // A mesh without wind and lit by its normals.
    m_pMesh->SetWindStrength(0.0f);
    m_pMesh->SetMeshShading(eEVegetationMeshShading_MeshNormal);
    m_pAdmin->Process();
    m_pSet->Render(0, false);
    ASSERT_EQ(2u, m_pSet->m_arrInstances.size());
    EXPECT_EQ(0.0f, m_pSet->m_arrInstances[0].m_fWind);
    EXPECT_EQ(0.0f, m_pSet->m_arrInstances[0].m_fShading);
    pLightSet->ReleaseReference();
}

TEST_F(VegetationDrawing, AStreamThatCannotBeLockedDrawsNothingAndReadsNothing)
{
    m_pAdmin->DestroyVertexStream();
    // Starts as a pointer that is not null, so the null afterwards must come from
    // LockVertexStream. It is never read through.
    eSVegetationVertexData * pData = reinterpret_cast<eSVegetationVertexData *>(this);
    EXPECT_EQ(0u, m_pAdmin->LockVertexStream(pData, 5));
    EXPECT_EQ(nullptr, pData);
    eCVegetationTestAccess::PushVisible(*m_pSet, NodeWith(5), nullptr, false);
    m_pSet->Render(0, false);
    // A lock that grants nothing has to end the loop over the entries; retrying until the five are
    // placed would never return.
    EXPECT_TRUE(m_pSet->m_arrDraws.empty());
}

namespace
{
    // A loaded mesh resource of one quad with one sub-mesh whose extents
    // are 200 wide and 50 deep.
    class VegetationBinding : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            SMeshBlock Block = SMeshBlock::Triangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 0, 1, 1, 1},
                                                     {0, 1, 2, 2, 1, 3});
            std::string const strBlock = Block.Version2();
            bCMemoryStream    Stream   = StreamOf(strBlock);
            ASSERT_TRUE(m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("tuft._xmsh")));
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetExtends(bCBox(bCVector(-100.0f, 0.0f, -25.0f), bCVector(100.0f, 10.0f, 25.0f)));
            SubMesh.SetMaterialName(bCString("tuft._xmat"));
        }
        void TearDown() override
        {
            m_Mesh.OnUnloadData();
            eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Unloaded);
            GfxObjectTest::TearDown();
        }
        // The visual's declaration, its end element included.
        std::vector<eCGfxShared::eSGfxDclElement> Declaration()
        {
            eCGfxVertexDecl * pDecl = nullptr;
            m_Mesh.GetVisual()->GetAttachedVertexDecl(pDecl);
            std::vector<eCGfxShared::eSGfxDclElement> arrOut(70);
            // Goes in and out: the call receives the room in the array and returns the number of
            // elements in it. A failure gives an empty list, so the size checks in the test fail
            // before elements that do not exist are read.
            TSU32                                     u32Count = 70;
            if (!pDecl || pDecl->GetDeclaration(arrOut.data(), u32Count) != bEResult_Ok)
                return {};
            arrOut.resize(u32Count);
            return arrOut;
        }

        eCMeshResource2 m_Mesh;
    };
} // namespace

TEST_F(VegetationBinding, BindingAddsTheInstanceElementsOnceDerivesTheSpacingAndHoldsOneLock)
{
    ASSERT_NE(m_Mesh.GetVisual(), nullptr);
    std::vector<eCGfxShared::eSGfxDclElement> const arrBefore = Declaration();
    ASSERT_EQ(3u, arrBefore.size());
    eCVegetation_Mesh * pMesh = static_cast<eCVegetation_Mesh *>(eCVegetation_Mesh::CreateObject());
    eCVegetationTestAccess::Bind(*pMesh, &m_Mesh);
    EXPECT_EQ(&m_Mesh, pMesh->GetMeshResource());
    EXPECT_EQ(1u, m_Mesh.GetLockCount());
    EXPECT_EQ(50.0f, pMesh->GetMinSpacing()); // 0.5 * sqrt(200 * 50)
    EXPECT_EQ(bCString("tuft._xmat"), pMesh->GetMaterialName());
    std::vector<eCGfxShared::eSGfxDclElement> const arrAfter = Declaration();
    ASSERT_EQ(6u, arrAfter.size());
    struct SElement
    {
        TSU16 u16Offset;
        TSU8  u8Type;
        TSU8  u8Index;
    };
    // Offsets 0, 16 and 32 in a record of 44 bytes leave 16, 16 and 12 bytes for the three
    // elements. They come from stream 1, apart from the mesh's own vertices, and are put in front
    // of the end element, which moves from index 2 to 5.
    SElement const arrExpected[3] = {{0, 3, 0}, {16, 3, 1}, {32, 2, 2}};
    for (TSU32 i = 0; i < 3; ++i)
    {
        eCGfxShared::eSGfxDclElement const & Element = arrAfter[2 + i];
        EXPECT_EQ(1, Element.m_u16Stream) << i;
        EXPECT_EQ(arrExpected[i].u16Offset, Element.m_u16Offset) << i;
        EXPECT_EQ(arrExpected[i].u8Type, Element.m_u8Type) << i;
        EXPECT_EQ(1, Element.m_u8Usage) << i;
        EXPECT_EQ(arrExpected[i].u8Index, Element.m_u8UsageIndex) << i;
    }
    EXPECT_EQ(255, arrAfter[5].m_u16Stream);

    // Binding again keeps one lock, adds no elements and keeps a spacing set.
    pMesh->SetMinSpacing(7.0f);
    eCVegetationTestAccess::Bind(*pMesh, &m_Mesh);
    EXPECT_EQ(1u, m_Mesh.GetLockCount());
    EXPECT_EQ(6u, Declaration().size());
    // Binding derives a spacing only where none was set, so the 7 is not replaced by 50.
    EXPECT_EQ(7.0f, pMesh->GetMinSpacing());
    // An assigned copy holds a lock of its own; each gives back its own.
    eCVegetation_Mesh * pCopy = static_cast<eCVegetation_Mesh *>(eCVegetation_Mesh::CreateObject());
    *pCopy                    = *pMesh;
    EXPECT_EQ(2u, m_Mesh.GetLockCount());
    // Destroy returns the lock and makes the mesh ID invalid, but the object stays until its last
    // reference is released, which is why the ID can still be asked for afterwards.
    pCopy->Destroy();
    pMesh->Destroy();
    EXPECT_EQ(0u, m_Mesh.GetLockCount());
    EXPECT_TRUE(pMesh->GetMeshID().IsInvalid());
    pCopy->ReleaseReference();
    pMesh->ReleaseReference();
}

TEST(VegetationMesh, TheClassBlockReadsVersionsThreeTwoAndOneAndRefusesALegacyCountTooLarge)
{
    eCVegetation_Mesh * pMesh = static_cast<eCVegetation_Mesh *>(eCVegetation_Mesh::CreateObject());
    EXPECT_EQ(eEVegetationMeshShading_EntryOrientation, pMesh->GetMeshShading());
    EXPECT_EQ(0.5f, pMesh->GetWindStrength());
    EXPECT_EQ(bCString("bCMeshResourceString"),
              bCClassNameBase::UnMangle(bTPropertyTypeName<bCMeshResourceString>::GetRawName().GetText()));
    // Version 3 has the material name and nothing after it, version 2 adds a box and four arrays
    // behind the name, and version 1 has neither. The last row is version 2 with a count far
    // beyond the bytes that follow.
    struct SCase
    {
        TSU16        u16Version;
        bool         bName;
        bool         bLegacy;
        TSU32        u32LegacyCount;
        bool         bRead;
        char const * pcName;
    };
    for (SCase const & Case :
         {SCase{3, true, false, 0, true, "Grass._xmat"}, SCase{2, true, true, 2, true, "Grass._xmat"},
          SCase{1, false, false, 0, true, ""}, SCase{2, true, true, 0x10000000u, false, ""}})
    {
        std::string strBlock;
        PutU16(strBlock, Case.u16Version);
        PutU32(strBlock, 0x00020001u);
        strBlock += std::string(8, '\x11');
        if (Case.bName)
        {
            PutU16(strBlock, 11);
            strBlock += "Grass._xmat";
        }
        if (Case.bLegacy)
        {
            PutBox(strBlock, bCBox(bCVector(0.0f), bCVector(1.0f)));
            for (TSU32 u32Size : {12u, 12u, 8u, 4u})
            {
                // Each array is one byte, a 32-bit count and the elements, of 12, 12, 8 and 4
                // bytes. For the huge count no elements are written, so a reader that did not
                // compare the count with the bytes left would run off the stream.
                strBlock.push_back(1);
                PutU32(strBlock, Case.u32LegacyCount);
                if (Case.u32LegacyCount < 100)
                    strBlock += std::string(u32Size * Case.u32LegacyCount, '\0');
            }
        }
        strBlock += "TAIL";
        bCMemoryStream    Stream = StreamOf(strBlock);
        eCVegetation_Mesh Read;
        EXPECT_EQ(Case.bRead ? TSTrue : TSFalse, Read.OnRead(Stream)) << Case.u16Version;
        if (!Case.bRead)
            continue;
        EXPECT_EQ(0x00020001u, Read.GetMeshID().m_u32Value) << Case.u16Version;
        EXPECT_EQ(bCString(Case.pcName), Read.GetMaterialName()) << Case.u16Version;
        // The read must stop right before the 4 bytes of TAIL, because in a larger stream the next
        // block starts there.
        EXPECT_EQ(Stream.GetSize() - 4, Stream.GetPosition()) << Case.u16Version;
    }
    pMesh->ReleaseReference();
}

namespace
{
    // A frustum database looking along +z from the origin, a vegetation
    // component with plants in two cells (one 2,000 ahead, one 9,000 to
    // the side inside the cache rectangle but beyond the view range), and
    // the module.
    class VegetationRequests : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pCamera = g_MakeTestCamera(bCVector(0.0f, 0.0f, 0.0f), 1.5f, 1.0f, 20000.0f);
            m_Database.SetCamera(m_pCamera);
            m_Database.GetFrustumFilter().UpdateFrameDependencies(*m_pCamera, TSFalse);
            eCVegetationAdmin::SetInstance(&m_Admin);
            m_Admin.SetDefaultViewRange(6000.0f);
            m_pSet = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
            m_pSet->CreateMesh();
            // The plants use slot 1 and slot 0 stays without plants, so a request that ignored the
            // entry counts would show up as a second operation.
            m_pSet->CreateMesh();
            m_pSet->SetViewRange(6000.0f);
            m_pSet->GetGrid()->InsertEntry(Entry(0x00010000u, 0.0f, 0.0f, 2000.0f));
            m_pSet->GetGrid()->InsertEntry(Entry(0x00010000u, 5000.0f, 0.0f, 4000.0f));
            m_pContext = static_cast<eCRenderContextVegetation *>(m_pSet->CreateRenderContext());
        }
        void TearDown() override
        {
            delete m_pContext;
            m_pSet->ReleaseReference();
            eCVegetationAdmin::SetInstance(nullptr);
            m_Database.SetCamera(nullptr);
            m_pCamera->ReleaseReference();
            m_Database.Destroy();
        }
        std::vector<TSU32> Solid()
        {
            std::vector<TSU32> arrOut;
            for (TSI32 i = 0; i < m_Database.GetRenderElementsSolid().GetCount(); ++i)
                arrOut.push_back(m_Database.GetRenderElementsSolid()[i].GetRenderContextDesc());
            return arrOut;
        }

        eCCameraBase *              m_pCamera = nullptr;
        eCFrustumDatabase           m_Database;
        eCVegetationAdmin           m_Admin;
        eCVegetation_PS *           m_pSet     = nullptr;
        eCRenderContextVegetation * m_pContext = nullptr;
    };
} // namespace

TEST_F(VegetationRequests, OneOperationPerMeshInViewAndNoneWhileVegetationIsOff)
{
    m_pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid | eERenderRequest_ZPass);
    EXPECT_EQ(std::vector<TSU32>{1}, Solid());
    EXPECT_EQ(1, m_Database.GetRenderElementsZPass().GetCount());
    // The node 6,400 away lies in the cache rectangle but beyond the range.
    EXPECT_EQ(1, m_pSet->GetVisibleGridNodeCount());
    EXPECT_EQ(2000.0f, m_pSet->GetVisibleGridNode(0).m_pNode->GetEntry(0).m_arrPosition[2]);

    struct SCase
    {
        char const * pcWhat;
        bool         bCaps;
        bool         bModule;
    };
    for (SCase const & Case : {SCase{"the render option off", false, true}, SCase{"the module toggled", true, false}})
    {
        m_Database.GetRenderElementsSolid().RemoveAll();
        m_Database.GetRenderElementsZPass().RemoveAll();
        m_Database.GetCaps().EnableVegetation = Case.bCaps;
        m_Admin.Enable(Case.bModule ? TSTrue : TSFalse);
        // A default of 1000 that must not be picked up: if the request did any work while
        // vegetation is off, the component's range would change from 6000.
        m_Admin.SetDefaultViewRange(1000.0f);
        m_pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid | eERenderRequest_ZPass);
        EXPECT_TRUE(Solid().empty()) << Case.pcWhat;
        EXPECT_EQ(0, m_Database.GetRenderElementsZPass().GetCount()) << Case.pcWhat;
        // The view range was not followed either.
        EXPECT_EQ(6000.0f, m_pSet->GetViewRange()) << Case.pcWhat;
        m_Database.GetCaps().EnableVegetation = true;
        m_Admin.Enable(TSTrue);
        m_Admin.SetDefaultViewRange(6000.0f);
    }
    // Looking away, nothing is in view.
    eCCameraBase * pAway = g_MakeTestCamera(bCVector(0.0f, 0.0f, 10000.0f), 1.5f, 1.0f, 20000.0f);
    // Only the filter is updated. The eye at z = 10,000 looks along +z, which puts the plants at
    // 2000 and 4000 behind it. The list of elements was left empty by the last case.
    m_Database.GetFrustumFilter().UpdateFrameDependencies(*pAway, TSFalse);
    m_pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    EXPECT_TRUE(Solid().empty());
    pAway->ReleaseReference();
}

namespace
{
    // The camera of g_MakeTestCamera turned about the up axis by the angle
    // (row vectors: view = (p - position) R).
    eCCameraBase * TurnedCamera(bCVector const & a_vecPosition, TSF32 a_fYaw, TSF32 a_fFar)
    {
        eCCameraBase * pCamera = g_MakeTestCamera(a_vecPosition, 1.5f, 1.0f, a_fFar);
        TSF32 const    c       = std::cos(a_fYaw);
        TSF32 const    s       = std::sin(a_fYaw);
        // The rotation maps a point to the view depth -x * s + z * c, so an angle of 0 looks along
        // +z. The last row is the eye's position turned the same way and negated, which puts the
        // eye at the origin of view space. Rotation and translation must use the same signs, or
        // the eye would drift with the angle.
        bCMatrix       matView;
        matView.SetIdentity();
        matView.AccessElement(0, 0) = c;
        matView.AccessElement(0, 2) = -s;
        matView.AccessElement(2, 0) = s;
        matView.AccessElement(2, 2) = c;
        bCVector const & p          = a_vecPosition;
        matView.AccessElement(3, 0) = -(p.GetX() * c + p.GetZ() * s);
        matView.AccessElement(3, 1) = -p.GetY();
        matView.AccessElement(3, 2) = -(-p.GetX() * s + p.GetZ() * c);
        pCamera->SetViewMatrix(matView);
        return pCamera;
    }

    // The counters say at which stage a box was dropped. Comparing them one by one shows that the
    // block route books culled cells under the same stage as single tests do, not only that it
    // finds the same nodes.
    bool StatisticsEqual(eSCullStatistics const & a_Left, eSCullStatistics const & a_Right)
    {
        return a_Left.m_u32Tested == a_Right.m_u32Tested &&
               a_Left.m_u32CameraSphereCulled == a_Right.m_u32CameraSphereCulled &&
               a_Left.m_u32DistanceCulled == a_Right.m_u32DistanceCulled &&
               a_Left.m_u32FrustumSphereCulled == a_Right.m_u32FrustumSphereCulled &&
               a_Left.m_u32FrustumBoxCulled == a_Right.m_u32FrustumBoxCulled;
    }
} // namespace

// The request answers whole blocks of cells by one box where it can; what
// it finds must be what the frustum test of every cell in range finds, in
// the same order, with the same cull counts: cameras turned every way, a
// view range beyond the far plane (cells culled by the view sphere's box),
// a node box flat on a plane of the frustum, boxes of one plant and of
// several, an occluder's shadow in the beam tree, and a camera that culls
// nothing.
TEST(VegetationGridCull, BlocksAnswerAsEveryCellsOwnTestInItsOrderAndCounts)
{
    eCVegetationAdmin Admin;
    eCVegetationAdmin::SetInstance(&Admin);
    auto * pSet = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
    pSet->CreateMesh();
    pSet->CreateMesh();
    pSet->SetUseDefaultViewRange(false);
    pSet->SetViewRange(9000.0f);
    eCVegetation_Grid & Grid = *pSet->GetGrid();
    for (TSI32 z = -12; z < 12; ++z)
        for (TSI32 x = -12; x < 12; ++x)
        {
            TSF32 const fX = 1000.0f * static_cast<TSF32>(x);
            TSF32 const fZ = 1000.0f * static_cast<TSF32>(z);
            // A fixed pattern that spreads the kinds of cell over the grid. The sum can be
            // negative, and % keeps its sign in C++: x = -12 and z = -11 give -17 and a remainder
            // of -2, which falls to the default case.
            switch ((x * 7 + z * 3 + 100) % 5)
            {
            case 0: // empty
                break;
            case 1: // one plant: a box without extent
                Grid.InsertEntry(Entry(0x00010000u, fX + 500.0f, 0.0f, fZ + 500.0f));
                break;
            default: // several plants of both meshes, a box of some height
                Grid.InsertEntry(Entry(0x00010000u, fX + 100.0f, -50.0f, fZ + 200.0f));
                Grid.InsertEntry(Entry(0x00020000u, fX + 900.0f, 400.0f, fZ + 700.0f));
                break;
            }
        }
    // A node whose box has no width: two plants at x = 0.
    Grid.InsertEntry(Entry(0x00010000u, 0.0f, 0.0f, 3000.0f));
    Grid.InsertEntry(Entry(0x00010000u, 0.0f, 100.0f, 3600.0f));
    eCRenderContextVegetation * pContext = static_cast<eCRenderContextVegetation *>(pSet->CreateRenderContext());

    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecEye;
        TSF32        m_fYaw;
        TSF32        m_fFar;
        bool         m_bOccluder;
    };
    SCase const aCases[] = {
        {"along +z", bCVector(0.0f, 150.0f, 0.0f), 0.0f, 6000.0f, false},
        {"turned a little", bCVector(250.0f, 150.0f, -300.0f), 0.7f, 6000.0f, false},
        {"along -x", bCVector(-1200.0f, 150.0f, 800.0f), -1.5707964f, 6000.0f, false},
        {"backwards", bCVector(3000.0f, 900.0f, 2000.0f), 3.4f, 4000.0f, false},
        {"towards a corner", bCVector(-4000.0f, 0.0f, -4000.0f), 0.785f, 12000.0f, false},
        {"an occluder ahead", bCVector(0.0f, 150.0f, 0.0f), 0.0f, 6000.0f, true},
        {"no far plane: nothing culled", bCVector(500.0f, 150.0f, 500.0f), 2.0f, 0.0f, false},
    };
    // The statistics pointer is static and is aimed at local counters below. The old one is put
    // back after each request, before those counters go out of scope.
    eSCullStatistics * const pOldStatistics = eCFrustumFilter::GetCullStatistics();
    for (SCase const & Case : aCases)
    {
        eCCameraBase *    pCamera = TurnedCamera(Case.m_vecEye, Case.m_fYaw, Case.m_fFar);
        eCFrustumDatabase Database;
        Database.SetCamera(pCamera);
        eCFrustumFilter & Filter = Database.GetFrustumFilter();
        Filter.UpdateFrameDependencies(*pCamera, TSFalse);
        if (Case.m_bOccluder)
        {
            // A wall 3000 wide and 1300 high at z = 2500, between the eye at z = 0 and the cells
            // behind it; the normal points back towards the eye.
            bCVector const aQuad[4] = {bCVector(-1500.0f, -500.0f, 2500.0f), bCVector(-1500.0f, 800.0f, 2500.0f),
                                       bCVector(1500.0f, 800.0f, 2500.0f), bCVector(1500.0f, -500.0f, 2500.0f)};
            Filter.GetBeamTree().AddPoly(aQuad, 4, bCVector(0.0f, 0.0f, -1.0f), Case.m_vecEye, Filter.GetCameraZProj(),
                                         TSFalse, nullptr, TSFalse);
            // If the quad had added no planes, this case would equal the first row, which has the
            // same eye, angle and far plane, and would prove nothing about shadows.
            ASSERT_GT(Filter.GetBeamTree().GetPlaneCount(), 6) << Case.m_pcWhat;
        }

        // Every cell of the cache rectangle, one by one.
        eSCullStatistics Expected;
        eCFrustumFilter::SetCullStatistics(&Expected);
        std::vector<eCVegetation_GridNode *> arrExpected;
        bCRect                               rectCache;
        Grid.CalculateCacheRect(*pCamera, rectCache);
        bCRect const & rectGrid = Grid.GetGridRect();
        TSF32 const    fRange   = Grid.GetCacheRange();
        // Cells outside the grid do not exist and cells outside the cache rectangle are not asked
        // for, so the loop runs over the overlap; both rectangles have exclusive ends. Row by row,
        // left to right, is the order the request has to reproduce.
        TSI32 const    iTop     = std::max(rectCache.GetTop(), rectGrid.GetTop());
        TSI32 const    iBottom  = std::min(rectCache.GetBottom(), rectGrid.GetBottom());
        for (TSI32 y = iTop; y < iBottom; ++y)
            for (TSI32 x = std::max(rectCache.GetLeft(), rectGrid.GetLeft());
                 x < std::min(rectCache.GetRight(), rectGrid.GetRight()); ++x)
            {
                eCVegetation_GridNode * pNode =
                    Grid.GetNodeAt((y - rectGrid.GetTop()) * Grid.GetGridWidth() + (x - rectGrid.GetLeft()));
                if (!pNode || !pNode->GetBoundingBox().IsValid())
                    continue;
                bCBox const & Box       = pNode->GetBoundingBox();
                // Squared distance from the eye to the nearest point of the box. An axis adds only
                // the part by which the eye is outside: for a box from 100 to 900 an eye at -100
                // adds 200 * 200, and an eye at 500 adds nothing. Staying with squares avoids the
                // root.
                TSF32         fDistance = 0.0f;
                for (TSI32 i = 0; i < 3; ++i)
                {
                    TSF32 const fBelow = Box.GetMin()[i] - Case.m_vecEye[i];
                    TSF32 const fAbove = Case.m_vecEye[i] - Box.GetMax()[i];
                    TSF32 const fOut   = fBelow > 0.0f ? fBelow : (fAbove > 0.0f ? fAbove : 0.0f);
                    fDistance += fOut * fOut;
                }
                // The order of the two tests matters for the counts: a cell beyond the range must
                // not reach CullCamera, since that would change the counters compared below.
                if (fDistance <= fRange * fRange && Filter.CullCamera(Box) != eCFrustumFilter::eECullStatus_Outside)
                    arrExpected.push_back(pNode);
            }

        eSCullStatistics Counted;
        eCFrustumFilter::SetCullStatistics(&Counted);
        pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid);
        eCFrustumFilter::SetCullStatistics(pOldStatistics);
        std::vector<eCVegetation_GridNode *> arrFound;
        for (TSI32 i = 0; i < pSet->GetVisibleGridNodeCount(); ++i)
            arrFound.push_back(pSet->GetVisibleGridNode(i).m_pNode);
        EXPECT_EQ(arrExpected, arrFound) << Case.m_pcWhat;
        EXPECT_TRUE(StatisticsEqual(Expected, Counted))
            << Case.m_pcWhat << ": tested " << Expected.m_u32Tested << " / " << Counted.m_u32Tested << ", sphere "
            << Expected.m_u32CameraSphereCulled << " / " << Counted.m_u32CameraSphereCulled << ", frustum "
            << Expected.m_u32FrustumBoxCulled << " / " << Counted.m_u32FrustumBoxCulled;
        // Neither all nor nothing, except where nothing is culled.
        EXPECT_FALSE(arrExpected.empty()) << Case.m_pcWhat;
        if (Case.m_fFar > 0.0f)
            EXPECT_LT(arrExpected.size(), static_cast<size_t>(Expected.m_u32Tested)) << Case.m_pcWhat;
        pSet->ClearVisibleGridNodes();
        Database.SetCamera(nullptr);
        pCamera->ReleaseReference();
        Database.Destroy();
    }
    // A camera beside the grid, its cache rectangle beside the grid's
    // columns and across its rows: no cell, and nothing found.
    {
        // The plants end at x = 11,900 and the range is 9000, so from x = 40,000 the cache
        // rectangle lies beyond the grid's last column. Clipping one to the other then gives a
        // right end below the left one, which has to count as no cells rather than a negative
        // number.
        eCCameraBase *    pCamera = TurnedCamera(bCVector(40000.0f, 150.0f, 0.0f), -1.5707964f, 6000.0f);
        eCFrustumDatabase Database;
        Database.SetCamera(pCamera);
        Database.GetFrustumFilter().UpdateFrameDependencies(*pCamera, TSFalse);
        pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid);
        EXPECT_EQ(0, pSet->GetVisibleGridNodeCount());
        EXPECT_EQ(0, Database.GetRenderElementsSolid().GetCount());
        Database.SetCamera(nullptr);
        pCamera->ReleaseReference();
        Database.Destroy();
    }
    // The context was made by the component and goes before it; the instance pointer is cleared
    // before the local module ends.
    delete pContext;
    pSet->ReleaseReference();
    eCVegetationAdmin::SetInstance(nullptr);
}
