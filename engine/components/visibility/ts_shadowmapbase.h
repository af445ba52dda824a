#ifndef TS_SHADOWMAPBASE_H_INCLUDED
#define TS_SHADOWMAPBASE_H_INCLUDED

// What the visibility pipeline asks of the lighting's depth images.
//
// eCDepthMap: an image the depth passes of the shader and material admin
// draw into (a depth map or a shadow map).
//
// eCShadowMapBase: a light's shadow map. Its camera's frustum database
// extracts the shadow casters through it: the shadow map sets up the
// database's filter (and may narrow its scene-tree flags), may hand over a
// list of caster entities of its own, says whether those are culled, and
// decides after extraction whether it is drawn at all. The lighting's shadow
// maps derive from it; the base answers as a map without a caster list that
// is always drawn.

#include "bedrock/container/array/ts_valarray.h"
#include "engine_export.h"

class eCFrustumDatabase;
class eCGeometryEntity;

class ENGINE_EXPORT eCDepthMap
{
public:
    virtual ~eCDepthMap() = default;
};

class ENGINE_EXPORT eCShadowMapBase : public eCDepthMap
{
public:
    ~eCShadowMapBase() override = default;

    // Sets up the database's filter for the shadow camera; nothing here.
    virtual void UpdateFrustumFilter(eCFrustumDatabase & a_Database) { (void)a_Database; }
    // The casters to draw, or null to take them from the scene tree.
    virtual bTValArray<eCGeometryEntity *> const * GetShadowCaster() const { return nullptr; }
    // Whether the entities of the caster list are culled first.
    virtual bool IsShadowCusterCullingEnabled() const { return false; }
    // False skips drawing this shadow map after extraction.
    virtual bool OnPostExtraction() { return true; }
};

#endif
