#ifndef TS_PORTALTESTING_H_INCLUDED
#define TS_PORTALTESTING_H_INCLUDED

// Shared pieces of the portal and occluder tests: meshes made of boxes
// served by name through the cells' mesh source, and a fixture with the
// process's one portal admin that checks every cell is gone after a test.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/visibility/ts_occluder_ps.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "ts_geometrytesting.h"

// A mesh under construction: quads are two triangles whose
// (p1 - p0) x (p2 - p0) points out of the solid.
struct STestMesh
{
    eSPortalMeshData m_Data;

    STestMesh() { m_Data.m_Box.Invalidate(); }
    void AddTriangle(bCVector const & a_P0, bCVector const & a_P1, bCVector const & a_P2);
    void AddQuad(bCVector const & a_P0, bCVector const & a_P1, bCVector const & a_P2, bCVector const & a_P3);
    // The twelve triangles of the box's faces, in the current sub-mesh.
    void AddBox(bCBox const & a_Box);
    // Ends the current sub-mesh at the indices added so far.
    void EndSubMesh();
};

// The outer faces of unit cells of the size on a grid (z one layer), one
// sub-mesh: a closed mesh, convex for one cell, an L for three.
STestMesh g_CellMesh(std::set<std::pair<int, int>> const & a_setCells, TSF32 a_fSize);

// Serves the meshes by name while installed.
class eCTestMeshSource
{
public:
    eCTestMeshSource();
    ~eCTestMeshSource();
    void Add(char const * a_pcName, STestMesh a_Mesh);

private:
    static TSBool      Serve(bCString const & a_strName, eSPortalMeshData & a_Data);
    eFPortalMeshSource m_pfnPrevious;
};

class PortalTest : public DynamicTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A detached room over a box mesh of the name, its hull built.
    eCPortalRoom_PS * NewRoom(char const * a_pcMesh, bCBox const & a_Box);

    eCPortalAdmin *  m_pAdmin = nullptr;
    eCTestMeshSource m_Meshes;
};

// A dynamic entity at the position that carries a new set of the class.
template <typename T> T * g_AttachCell(eCDynamicEntity & a_Entity)
{
    T * pSet = static_cast<T *>(T::CreateObject());
    EXPECT_TRUE(a_Entity.AddPropertySet(pSet));
    pSet->ReleaseReference();
    return pSet;
}

#endif
