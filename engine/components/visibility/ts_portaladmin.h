#ifndef TS_PORTALADMIN_H_INCLUDED
#define TS_PORTALADMIN_H_INCLUDED

// eCPortalAdmin: the engine component that knows every portal room and
// occluder (plain pointers, in registration order) and finds the room that
// contains a point: the first registered room whose hull contains it, so
// where rooms overlap the earlier one wins. It does no per-frame work.
//
// Registering a room lets every entity of the enabled contexts near the
// room recompute its room (subtrees whose world box misses the room's
// bounding sphere are skipped). Removing a cell removes every portal that
// leads to it; removing a room also lets each entity that stood in it
// recompute its room.

#include "bedrock/container/array/ts_valarray.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCVector;
class eCEntity;
class eCOccluder_PS;
class eCPortalCell_PS;
class eCPortalRoom_PS;

class ENGINE_EXPORT eCPortalAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCPortalAdmin, eCEngineComponentBase)

public:
    // The registered admin; null while the application is not initialised.
    static eCPortalAdmin * GetInstance();
    // Registers with the module registry (level 30).
    eCPortalAdmin();
    ~eCPortalAdmin() override;

public:
    bEResult Create() override;
    // Both render switches off; the registries stay.
    void Destroy() override;

    bTValArray<eCPortalRoom_PS *> const & GetPortalRooms() const { return m_arrRooms; }
    bTValArray<eCPortalCell_PS *> const & GetPortalCells() const { return m_arrCells; }
    bTValArray<eCOccluder_PS *> const &   GetOccluders() const { return m_arrOccluders; }

    void AddPortalRoom(eCPortalRoom_PS * a_pRoom);
    void RemovePortalRoom(eCPortalRoom_PS * a_pRoom);
    void AddOccluder(eCOccluder_PS * a_pOccluder);
    void RemoveOccluder(eCOccluder_PS * a_pOccluder);

    eCPortalRoom_PS * FindPortalRoom(bCVector const & a_vecPoint) const;

    TSBool IsRenderPortalsEnabled() const { return m_bRenderPortals; }
    void   EnableRenderPortals(TSBool a_bEnable) { m_bRenderPortals = a_bEnable; }
    TSBool IsRenderOccluderEnabled() const { return m_bRenderOccluder; }
    void   EnableRenderOccluder(TSBool a_bEnable) { m_bRenderOccluder = a_bEnable; }

protected:
    void AddPortalCell(eCPortalCell_PS * a_pCell);
    void RemovePortalCell(eCPortalCell_PS * a_pCell);
    // The entity and its subtree, pruned by the room's bounding sphere.
    void UpdatePortalEntities(eCPortalRoom_PS * a_pRoom, eCEntity * a_pEntity);
    void Invalidate();

private:
    bTValArray<eCPortalRoom_PS *> m_arrRooms;
    bTValArray<eCOccluder_PS *>   m_arrOccluders;
    bTValArray<eCPortalCell_PS *> m_arrCells;
    TSBool                        m_bRenderPortals  = TSFalse;
    TSBool                        m_bRenderOccluder = TSFalse;
};

#endif
