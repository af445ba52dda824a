// The far trees' billboard mesh component: its properties and values, its
// stream part with the texture-coordinate table and the sub-mesh records,
// tables whose counts the bytes cannot hold, and the entries a sub-mesh
// may upload.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/environment/ts_speedtreebbmesh_ps.h"

namespace
{
    // The new object comes with a reference that belongs to the caller, so each test that takes
    // one ends with ReleaseReference. The cast is unchecked and holds because CreateObject is
    // called on this very class.
    eCSpeedTreeBBMesh_PS * NewBillboards()
    {
        return static_cast<eCSpeedTreeBBMesh_PS *>(eCSpeedTreeBBMesh_PS::CreateObject());
    }

    // Takes the size, then rewinds, so the copy starts at the first byte wherever writing left the
    // position. The stream's own position is moved by this. A null buffer gives an empty string,
    // which the caller's size assertion catches.
    std::string BillboardBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), u32Size) : std::string();
    }

    // Appends the value as it lies in memory, so T decides how many bytes go out: a count needs
    // PutBillboard<TSU32> for its four bytes, while a bare literal 1 would be deduced as int. Name
    // the type wherever the argument's own type is not that of the layout.
    template <typename T> void PutBillboard(std::string & a_strOut, T a_Value)
    {
        a_strOut.append(reinterpret_cast<char const *>(&a_Value), sizeof(T));
    }
} // namespace

TEST(TreeBillboardMesh, DeclaresItsTwoPropertiesAndStartsWithoutMeshOrTables)
{
    bCPropertyObjectTypeBase const & Type = eCSpeedTreeBBMesh_PS::GetThisType();
    // Asserted rather than expected, because the reads by index below need both entries to exist.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 2);
    EXPECT_EQ(Type.GetPropertyType(0).GetPropertyName(), "MeshFileName");
    EXPECT_EQ(Type.GetPropertyType(0).GetPropertyCategory(), "Resource");
    EXPECT_EQ(Type.GetPropertyType(0).GetPropertyDescription(), "The mesh file to use");
    EXPECT_EQ(Type.GetPropertyType(1).GetPropertyName(), "MaxSubMeshTriangles");
    EXPECT_EQ(Type.GetPropertyType(1).GetPropertyCategory(), "Rendering");

    eCSpeedTreeBBMesh_PS * pBillboards = NewBillboards();
    EXPECT_EQ(pBillboards->GetPropertySetType(), eEPropertySetType_SpeedTreeBBMesh);
    EXPECT_EQ(pBillboards->GetVersion(), 1);
    EXPECT_TRUE(pBillboards->IsVisual());
    EXPECT_TRUE(pBillboards->IsEditorRelevant());
    EXPECT_EQ(pBillboards->GetMaxSubMeshTriangles(), 1000);
    EXPECT_TRUE(pBillboards->GetMeshFileName().IsEmpty());
    EXPECT_EQ(pBillboards->GetMesh(), nullptr);
    EXPECT_FALSE(pBillboards->ConvertFrom(*pBillboards));
    bCBox Box;
    pBillboards->GetBoundary(Box, TSTrue);
    EXPECT_FALSE(Box.IsValid()) << "no mesh, no box";
    EXPECT_FALSE(pBillboards->UploadTexCoords(0)) << "no mesh to upload for";
    pBillboards->ReleaseReference();
}

TEST(TreeBillboardMesh, TheOwnPartHoldsBothTablesAndReadsBack)
{
    eCSpeedTreeBBMesh_PS * pBillboards = NewBillboards();
    // The x value carries the entry's index, so a lost or swapped entry shows after reading back.
    // The two records cover the table without a gap: two trees on entries 0 and 1, then one tree
    // on entry 2.
    for (int i = 0; i < 3; ++i)
        pBillboards->AccessTexCoords().push_back(bCVector4(static_cast<TSF32>(i), 0.5f, 1.0f, 0.25f));
    pBillboards->AccessSubMeshes().push_back({2, 0, 2});
    pBillboards->AccessSubMeshes().push_back({1, 2, 1});
    bCMemoryStream Own;
    ASSERT_TRUE(pBillboards->OnWrite(Own));
    std::string const strOwn = BillboardBytes(Own);
    std::string       strExpected;
    // The expected layout: a 2-byte version, a 1-byte 1 and a 4-byte count ahead of 3 * 16 bytes
    // of entries, then again a 1-byte 1 and a 4-byte count ahead of 2 * 12 bytes of records. That
    // makes 7 + 48 + 5 + 24 = 84 bytes.
    PutBillboard<TSU16>(strExpected, 1);
    PutBillboard<TSU8>(strExpected, 1);
    PutBillboard<TSU32>(strExpected, 3);
    for (int i = 0; i < 3; ++i)
        for (TSF32 f : {static_cast<TSF32>(i), 0.5f, 1.0f, 0.25f})
            PutBillboard(strExpected, f);
    PutBillboard<TSU8>(strExpected, 1);
    PutBillboard<TSU32>(strExpected, 2);
    for (TSU32 u : {2u, 0u, 2u, 1u, 2u, 1u})
        PutBillboard(strExpected, u);
    // Only the leading 84 bytes are compared, so bytes written after the two tables do not fail
    // this check. The size has to be asserted before the prefix is cut out.
    ASSERT_GE(strOwn.size(), strExpected.size());
    EXPECT_EQ(strOwn.substr(0, strExpected.size()), strExpected) << "version, then the two tables";

    // The whole component, properties first, reads back.
    pBillboards->SetMaxSubMeshTriangles(250);
    bCMemoryStream Object;
    ASSERT_EQ(pBillboards->Write(Object), bEDoNotOverwriteMethod_True);
    // Taken before the rewind and compared with the position after reading: equal values mean Read
    // consumed exactly what Write produced. The limit of 250 differs from the default of 1000, so
    // finding it in the new object shows that it came from the stream.
    TSI64 const i64Size = Object.GetSize();
    Object.SetPosition(0, bEStreamSeekMode_Begin);
    eCSpeedTreeBBMesh_PS * pRead = NewBillboards();
    ASSERT_EQ(pRead->Read(Object), bEDoNotOverwriteMethod_True);
    EXPECT_FALSE(Object.IsFailed());
    EXPECT_EQ(Object.GetPosition(), i64Size);
    EXPECT_EQ(pRead->GetMaxSubMeshTriangles(), 250);
    ASSERT_EQ(pRead->GetTexCoords().size(), 3u);
    EXPECT_EQ(pRead->GetTexCoords()[2].GetX(), 2.0f);
    ASSERT_EQ(pRead->GetSubMeshes().size(), 2u);
    EXPECT_EQ(pRead->GetSubMeshes()[1].m_u32First, 2u);
    // Destroy frees both tables.
    pRead->Destroy();
    EXPECT_TRUE(pRead->GetTexCoords().empty());
    EXPECT_TRUE(pRead->GetSubMeshes().empty());
    pRead->ReleaseReference();
    pBillboards->ReleaseReference();
}

TEST(TreeBillboardMesh, ACountTheBytesCannotHoldStopsTheRead)
{
    struct SCase
    {
        char const * m_pcWhat;
        // Counts chosen so that their byte sizes overflow 32 bits. 0x10000000 entries of 16 bytes
        // are 0x100000000, whose low 32 bits are 0, and 0x20000000 records of 12 bytes are
        // 0x180000000. A size check done in 32-bit arithmetic would let the first one pass.
        TSU32        m_u32Entries;
        TSU32        m_u32Records;
        bool         m_bCutShort; // the bytes end after the entries' count
    } const arrCases[] = {
        {"more entries than bytes", 0x10000000u, 0, false},
        {"an entry count near the top", 0xFFFFFFFFu, 0, false},
        {"more records than bytes", 1, 0x20000000u, false},
        {"the bytes end after a count", 1, 0, true},
    };
    for (SCase const & Case : arrCases)
    {
        std::string strBytes;
        PutBillboard<TSU16>(strBytes, 7); // any version is read
        PutBillboard<TSU8>(strBytes, 1);
        PutBillboard<TSU32>(strBytes, Case.m_u32Entries);
        if (!Case.m_bCutShort)
        {
            // One whole entry follows whatever the count claims. With a count of 1 the first table
            // therefore reads completely, and the record count is what stops the read.
            for (int f = 0; f < 4; ++f)
                PutBillboard<TSF32>(strBytes, 1.0f);
            PutBillboard<TSU8>(strBytes, 1);
            PutBillboard<TSU32>(strBytes, Case.m_u32Records);
        }
        bCMemoryStream In;
        In.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        eCSpeedTreeBBMesh_PS * pBillboards = NewBillboards();
        // A record left from before the read. It must be gone even when the read already stops in
        // the first table, so a failed read may not leave the old records standing.
        pBillboards->AccessSubMeshes().push_back({1, 0, 1});
        EXPECT_FALSE(pBillboards->OnRead(In)) << Case.m_pcWhat;
        EXPECT_TRUE(In.IsFailed()) << Case.m_pcWhat;
        EXPECT_TRUE(pBillboards->GetSubMeshes().empty()) << Case.m_pcWhat << ": nothing half read is kept";
        pBillboards->ReleaseReference();
    }
}

TEST(TreeBillboardMesh, ARecordUploadsOnlyTheEntriesTheTableAndTheRegistersHold)
{
    struct SCase
    {
        eCSpeedTreeBBMesh_PS::eSSubMesh m_Record;
        TSU32                           m_u32Table;
        TSU32                           m_u32First;
        TSU32                           m_u32Count;
    } const arrCases[] = {
        {{3, 0, 32}, 32, 0, 32},    // the record as it stands
        {{1, 30, 10}, 32, 30, 2},   // running past the table
        {{1, 40, 4}, 32, 32, 0},    // starting past it
        {{9, 0, 196}, 300, 0, 195}, // more than the registers hold
        {{9, 100, 195}, 300, 100, 195}, {{1, 0xFFFFFFF0u, 0x20u}, 32, 32, 0},
    };
    for (SCase const & Case : arrCases)
    {
        // 99 is not an expected value in any case, so an output left unwritten shows up.
        TSU32 u32First = 99, u32Count = 99;
        eCSpeedTreeBBMesh_PS::GetUploadRange(Case.m_Record, Case.m_u32Table, u32First, u32Count);
        EXPECT_EQ(u32First, Case.m_u32First) << Case.m_Record.m_u32First << " + " << Case.m_Record.m_u32Count;
        EXPECT_EQ(u32Count, Case.m_u32Count) << Case.m_Record.m_u32First << " + " << Case.m_Record.m_u32Count;
    }
}

TEST(TreeBillboardMesh, TreesGroupIntoSubMeshesOfAtMost195Entries)
{
    using eCMesh = eCSpeedTreeBBMesh_PS;
    struct SRecord
    {
        TSU32 m_u32Trees, m_u32First, m_u32Count;
    };
    struct SCase
    {
        char const *         m_pcName;
        // One flag and one image count per tree, in step with each other. The count is repeated
        // for each tree of a model but adds to the record only where the flag is true: in the
        // first case 8 + 8 + 16 = 32 entries serve five trees.
        std::vector<bool>    m_arrNewModel;
        std::vector<TSU32>   m_arrImages;
        std::vector<SRecord> m_arrRecords;
    } const arrCases[] = {
        {"three models of 8, 8 and 16 images share one record",
         {true, false, true, true, false},
         {8, 8, 8, 16, 16},
         {{5, 0, 32}}},
        {"a model that would bring the count to 196 opens the next record",
         {true, true},
         {180, 16},
         {{1, 0, 180}, {1, 180, 16}}},
        {"exactly 195 entries stay in one record", {true, true}, {180, 15}, {{2, 0, 195}}},
        {"trees of the open model never split", {true, false, false}, {195, 195, 195}, {{3, 0, 195}}},
        {"no trees, no record", {}, {}, {}},
    };
    for (SCase const & Case : arrCases)
    {
        std::vector<eCMesh::eSSubMesh> arrRecords;
        eCMesh::PlanSubMeshes(Case.m_arrNewModel, Case.m_arrImages, arrRecords);
        ASSERT_EQ(arrRecords.size(), Case.m_arrRecords.size()) << Case.m_pcName;
        for (std::size_t i = 0; i < arrRecords.size(); ++i)
        {
            EXPECT_EQ(arrRecords[i].m_u32Trees, Case.m_arrRecords[i].m_u32Trees) << Case.m_pcName << " " << i;
            EXPECT_EQ(arrRecords[i].m_u32First, Case.m_arrRecords[i].m_u32First) << Case.m_pcName << " " << i;
            EXPECT_EQ(arrRecords[i].m_u32Count, Case.m_arrRecords[i].m_u32Count) << Case.m_pcName << " " << i;
        }
    }
}

TEST(TreeBillboardMesh, AzimuthsAndTheDrawWalksNodeRule)
{
    using eCMesh       = eCSpeedTreeBBMesh_PS;
    TSF32 const fTwoPi = 6.28318530718f;
    struct SAzimuth
    {
        // The expected angle is 2 pi minus the input brought into [0, 2 pi), so results lie above
        // 0 and up to 2 pi. For example 2 pi + 1 is brought to 1 and gives 2 pi - 1, while 0 gives
        // 2 pi and not 0.
        TSF32 m_fIn, m_fOut;
    } const arrAzimuths[] = {{-0.5f, 0.5f}, {0.5f, fTwoPi - 0.5f}, {fTwoPi + 1.0f, fTwoPi - 1.0f}, {0.0f, fTwoPi}};
    for (SAzimuth const & Case : arrAzimuths)
        EXPECT_NEAR(eCMesh::BillboardAzimuth(Case.m_fIn), Case.m_fOut, 1e-5f) << Case.m_fIn;

    struct SNode
    {
        char const *       m_pcName;
        // The cases use 0 for outside, 1 for fully inside and 2 for partly visible.
        TSI32              m_iCull;
        bool               m_bLeaf;
        TSU32              m_u32Indices;
        eCMesh::eENodeStep m_enuStep;
    } const arrNodes[] = {
        {"outside, with its subtree", 0, false, 10, eCMesh::eENodeStep_Skip},
        {"outside leaf", 0, true, 10, eCMesh::eENodeStep_Skip},
        {"fully inside", 1, false, 100000, eCMesh::eENodeStep_Emit},
        {"a partly visible leaf", 2, true, 100000, eCMesh::eENodeStep_Emit},
        {"partly visible, fewer than 3,000 indices", 2, false, 2999, eCMesh::eENodeStep_Emit},
        {"partly visible, exactly 3,000 indices", 2, false, 3000, eCMesh::eENodeStep_Descend},
    };
    // The limit of 1000 triangles stands for 3 * 1000 indices, and the comparison is strict: 2999
    // emits the node whole, 3000 descends. The index count matters only for a partly visible node
    // with children; a leaf is emitted at 100000 too, and a node outside is skipped whether leaf
    // or not.
    for (SNode const & Case : arrNodes)
        EXPECT_EQ(eCMesh::StepNode(Case.m_iCull, Case.m_bLeaf, Case.m_u32Indices, 1000), Case.m_enuStep)
            << Case.m_pcName;
}
