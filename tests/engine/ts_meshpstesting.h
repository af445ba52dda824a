#ifndef TS_MESHPSTESTING_H_INCLUDED
#define TS_MESHPSTESTING_H_INCLUDED

#include <vector>

#include "engine/components/mesh/ts_mesh_ps.h"

// Places level-of-detail meshes as SetMeshFileName would find them in the
// resource caches.
class eCMesh_PSTestAccess
{
public:
    static void SetLoDs(eCMesh_PS & a_Set, std::vector<eCMeshResource2 *> const & a_arrMeshes)
    {
        a_Set.ClearLoDs();
        for (eCMeshResource2 * pMesh : a_arrMeshes)
            a_Set.m_apLoDs[a_Set.m_u8LoDCount++] = pMesh;
    }
};

#endif
