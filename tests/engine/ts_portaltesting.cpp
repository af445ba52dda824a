/*
 * Builds closed test meshes triangle by triangle and hands them to the engine by name through the
 * portal mesh source hook. A mesh grows by quads, its sub-meshes are cut off by EndSubMesh, and
 * Add stores a copy in one list shared by the whole process. Serve searches that list when the
 * hook is called. The fixture's mesh source is a member, so the hook is installed before SetUp and
 * taken out after TearDown.
 */
#include "ts_portaltesting.h"

#include <utility>

namespace
{
    // The list lives outside the class because Serve is static and has no object to look in. Two
    // sources alive at once would therefore share it, and the first one destroyed would empty it
    // for both.
    std::vector<std::pair<std::string, eSPortalMeshData>> & Meshes()
    {
        static std::vector<std::pair<std::string, eSPortalMeshData>> s_arrMeshes;
        return s_arrMeshes;
    }
} // namespace

void STestMesh::AddTriangle(bCVector const & a_P0, bCVector const & a_P1, bCVector const & a_P2)
{
    for (bCVector const & vecPoint : {a_P0, a_P1, a_P2})
    {
        // The index is taken before the position is added, so it names the vertex about to be
        // stored. Corners are not shared: a box ends up with 36 positions and 36 indices.
        m_Data.m_arrIndices.Add(static_cast<TSU32>(m_Data.m_arrPositions.GetCount()));
        m_Data.m_arrPositions.Add(vecPoint);
        m_Data.m_Box.Merge(vecPoint);
    }
}

void STestMesh::AddQuad(bCVector const & a_P0, bCVector const & a_P1, bCVector const & a_P2, bCVector const & a_P3)
{
    AddTriangle(a_P0, a_P1, a_P2);
    AddTriangle(a_P0, a_P2, a_P3);
}

void STestMesh::AddBox(bCBox const & a_Box)
{
    bCVector const & L = a_Box.GetMin();
    bCVector const & H = a_Box.GetMax();
    auto             P = [&](int x, int y, int z)
    { return bCVector(x ? H.GetX() : L.GetX(), y ? H.GetY() : L.GetY(), z ? H.GetZ() : L.GetZ()); };
    // P picks the maximum for 1 and the minimum for 0. Here the edges (0, 1, 0) and (0, 1, 1) give
    // the cross product (1, 0, 0), out of the box; reordering the corners would turn the face
    // inwards.
    AddQuad(P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1));
    AddQuad(P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0));
    AddQuad(P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0));
    AddQuad(P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1));
    AddQuad(P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1));
    AddQuad(P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0));
}

void STestMesh::EndSubMesh()
{
    eSPortalMeshData::eSSubMesh Sub;
    // Sub-meshes lie back to back. After one ended box of 36 indices, a second box gets first
    // index 36 and count 36.
    Sub.m_u32FirstIndex = 0;
    for (TSI32 i = 0; i < m_Data.m_arrSubMeshes.GetCount(); ++i)
        Sub.m_u32FirstIndex += m_Data.m_arrSubMeshes[i].m_u32IndexCount;
    Sub.m_u32IndexCount = static_cast<TSU32>(m_Data.m_arrIndices.GetCount()) - Sub.m_u32FirstIndex;
    m_Data.m_arrSubMeshes.Add(Sub);
}

STestMesh g_CellMesh(std::set<std::pair<int, int>> const & a_setCells, TSF32 a_fSize)
{
    STestMesh Mesh;
    auto      P = [a_fSize](int x, int y, int z) {
        return bCVector(static_cast<TSF32>(x) * a_fSize, static_cast<TSF32>(y) * a_fSize,
                             static_cast<TSF32>(z) * a_fSize);
    };
    for (auto [x, y] : a_setCells)
    {
        // A wall between two cells of the set is left out, since it would lie inside the solid.
        if (!a_setCells.count({x + 1, y}))
            Mesh.AddQuad(P(x + 1, y, 0), P(x + 1, y + 1, 0), P(x + 1, y + 1, 1), P(x + 1, y, 1));
        if (!a_setCells.count({x - 1, y}))
            Mesh.AddQuad(P(x, y, 0), P(x, y, 1), P(x, y + 1, 1), P(x, y + 1, 0));
        if (!a_setCells.count({x, y + 1}))
            Mesh.AddQuad(P(x, y + 1, 0), P(x, y + 1, 1), P(x + 1, y + 1, 1), P(x + 1, y + 1, 0));
        if (!a_setCells.count({x, y - 1}))
            Mesh.AddQuad(P(x, y, 0), P(x + 1, y, 0), P(x + 1, y, 1), P(x, y, 1));
        Mesh.AddQuad(P(x, y, 1), P(x + 1, y, 1), P(x + 1, y + 1, 1), P(x, y + 1, 1));
        Mesh.AddQuad(P(x, y, 0), P(x, y + 1, 0), P(x + 1, y + 1, 0), P(x + 1, y, 0));
    }
    Mesh.EndSubMesh();
    return Mesh;
}

eCTestMeshSource::eCTestMeshSource()
{
    m_pfnPrevious = g_SetPortalMeshSource(&eCTestMeshSource::Serve);
}

eCTestMeshSource::~eCTestMeshSource()
{
    g_SetPortalMeshSource(m_pfnPrevious);
    Meshes().clear();
}

void eCTestMeshSource::Add(char const * a_pcName, STestMesh a_Mesh)
{
    // Without a sub-mesh the indices would belong to no range, so a mesh that has none gets one
    // over everything.
    if (a_Mesh.m_Data.m_arrSubMeshes.GetCount() == 0)
        a_Mesh.EndSubMesh();
    Meshes().emplace_back(a_pcName, a_Mesh.m_Data);
}

TSBool eCTestMeshSource::Serve(bCString const & a_strName, eSPortalMeshData & a_Data)
{
    for (auto const & Entry : Meshes())
        if (Entry.first == a_strName.GetText())
        {
            a_Data = Entry.second;
            return TSTrue;
        }
    return TSFalse;
}

void PortalTest::SetUp()
{
    DynamicTest::SetUp();
    // The engine's start-up made it.
    m_pAdmin = eCPortalAdmin::GetInstance();
    ASSERT_NE(m_pAdmin, nullptr);
}

void PortalTest::TearDown()
{
    // The counts are read before Destroy, while the admin still holds whatever the test left
    // behind.
    EXPECT_EQ(m_pAdmin->GetPortalCells().GetCount(), 0) << "cells left registered";
    EXPECT_EQ(m_pAdmin->GetPortalRooms().GetCount(), 0);
    EXPECT_EQ(m_pAdmin->GetOccluders().GetCount(), 0);
    m_pAdmin->Destroy();
    DynamicTest::TearDown();
}

eCPortalRoom_PS * PortalTest::NewRoom(char const * a_pcMesh, bCBox const & a_Box)
{
    STestMesh Mesh;
    Mesh.AddBox(a_Box);
    // The mesh must be in the list before OnPostRead, which builds the room's hull from the mesh
    // of that name.
    m_Meshes.Add(a_pcMesh, Mesh);
    eCPortalRoom_PS * pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
    pRoom->SetMeshFileName(bCString(a_pcMesh));
    pRoom->OnPostRead();
    return pRoom;
}
