#ifndef TS_SPEEDTREERENDERBUFFER_H_INCLUDED
#define TS_SPEEDTREERENDERBUFFER_H_INCLUDED

// eCSpeedTreeRenderBuffer: the materials and geometry one tree model is
// drawn with, shared by every placed tree of that model. Create keeps the
// wrapper and finds the four materials by the titles of the tree's
// textures: branches "<branch map title>._xmat"; fronds
// "<title>_Fronds._xmat" of the first composite map, or of the first frond
// map when there is none; leaf cards "<title>_LeafCards._xmat" and leaf
// meshes "<title>_LeafMeshes._xmat" of the first composite map, or of the
// first leaf map. A material that is not there (or failed) is absent.
//
// Making missing materials and the geometry itself belong to the world
// environment's tree drawing and are not here yet. Main thread only.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCMaterialResource2;
class eCWraper_SpeedTreeRT;

class ENGINE_EXPORT eCSpeedTreeRenderBuffer
{
public:
    enum eEGeometryType : TSI32
    {
        eEGeometryType_Branches   = 0,
        eEGeometryType_Fronds     = 1,
        eEGeometryType_LeafCards  = 2,
        eEGeometryType_LeafMeshes = 3,
        eEGeometryType_Count      = 4
    };

public:
    eCSpeedTreeRenderBuffer();
    eCSpeedTreeRenderBuffer(eCSpeedTreeRenderBuffer const &)             = delete;
    eCSpeedTreeRenderBuffer & operator=(eCSpeedTreeRenderBuffer const &) = delete;
    virtual ~eCSpeedTreeRenderBuffer();

    // False without a wrapper holding a tree.
    bool Create(eCWraper_SpeedTreeRT * a_pWrapper);
    // The material of the kind; null when it has none or the kind is unknown.
    eCMaterialResource2 *  GetMaterial(eEGeometryType a_enuType) const;
    eCWraper_SpeedTreeRT * GetWrapper() const { return m_pWrapper; }

private:
    eCWraper_SpeedTreeRT * m_pWrapper = nullptr;
    eCMaterialResource2 *  m_apMaterials[eEGeometryType_Count]{};
};

#endif
