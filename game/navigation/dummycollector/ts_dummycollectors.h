#ifndef TS_DUMMYCOLLECTORS_H_INCLUDED
#define TS_DUMMYCOLLECTORS_H_INCLUDED

// The ten type-specific collectors of the navigation view: what dummies
// each component type shows (names, editor meshes, scales, offsets and
// material variants; a failed navigation test always shows variant 5) and
// how moved dummies are written back into the component.
//
// The collision-circle, negative-zone and preferred-path collectors can
// show the navigation map's run-time objects instead of components (while
// the navigation admin asks for it): CollectPSObjects keeps one entry per
// object of the list given, without game entity, at world coordinates.

#include "game/navigation/dummycollector/ts_dummycollectorbase.h"

class gCCollisionCircle_PSObj;
class gCNegZone_PSObj;
class gCPrefPath_PSObj;
template <typename T> class bTPtrArray;

// The collector of a type with one (6, 7, 8, 9, 10, 11, 27, 49, 57, 65),
// built on the admin's root; null for other types.
GAME_EXPORT gCDummyCollectorPSet_Base * g_CreateDummyCollector(eEPropertySetType a_enuType, eCDynamicEntity * a_pRoot);

// The zones and negative zones (stakes, edges, arrows, helper walls).
class GAME_EXPORT gCDummyCollectorNavZone : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorNavZone(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_NavZone; }
    bEResult          Apply(eCDynamicEntity & a_Entity) override;
    bEResult          DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember) override;
    bEResult          AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther) override;
    virtual void      RefreshAdditionalProperties(eCEntityPropertySet * a_pSet, TSI32 a_iEntry);

protected:
    void   BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
    TSBool NeedsRebuild() override;
    // The stakes of the entry's zone and where the write-back refreshes.
    virtual bTValArray<bCVector> * AccessStakes(TSI32 a_iEntry);
    virtual void                   RefreshNeighbours(eCDynamicEntity & a_Entity);
};

class GAME_EXPORT gCDummyCollectorNegZone : public gCDummyCollectorNavZone
{
public:
    explicit gCDummyCollectorNegZone(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_NegZone; }
    void              RefreshAdditionalProperties(eCEntityPropertySet * a_pSet, TSI32 a_iEntry) override;
    void              CollectPSObjects(bTPtrArray<gCNegZone_PSObj *> const & a_arrObjects);

protected:
    void   QueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius, std::vector<void *> & a_arrOut) override;
    void   BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
    TSBool NeedsRebuild() override;
    bTValArray<bCVector> * AccessStakes(TSI32 a_iEntry) override;
    void                   RefreshNeighbours(eCDynamicEntity & a_Entity) override;
};

class GAME_EXPORT gCDummyCollectorNavPath : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorNavPath(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_NavPath; }
    bEResult          Apply(eCDynamicEntity & a_Entity) override;
    bEResult          DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember) override;
    bEResult          AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther) override;

protected:
    void   BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
    TSBool NeedsRebuild() override;
};

class GAME_EXPORT gCDummyCollectorPrefPath : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorPrefPath(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_PrefPath; }
    bEResult          Apply(eCDynamicEntity & a_Entity) override;
    bEResult          DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember) override;
    bEResult          AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther) override;
    // The enclosing circle: "RadiusOffset" the mean of the points, "Radius"
    // the largest distance from it plus the point's radius; (0, 0, 0) and
    // 0 for a path without points.
    void RefreshAdditionalProperties(eCEntityPropertySet * a_pSet, TSI32 a_iEntry);
    void CollectPSObjects(bTPtrArray<gCPrefPath_PSObj *> const & a_arrObjects);

protected:
    void QueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius, std::vector<void *> & a_arrOut) override;
    void BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
};

class GAME_EXPORT gCDummyCollectorCollisionCircle : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorCollisionCircle(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_CollisionCircle; }
    bEResult          Apply(eCDynamicEntity & a_Entity) override;
    bEResult          DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember) override;
    bEResult          AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther) override;
    void              CollectPSObjects(bTPtrArray<gCCollisionCircle_PSObj *> const & a_arrObjects);

protected:
    void   QueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius, std::vector<void *> & a_arrOut) override;
    void   BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
    TSBool NeedsRebuild() override;
};

class GAME_EXPORT gCDummyCollectorDynamicCollisionCircle : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorDynamicCollisionCircle(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_DynamicCollisionCircle; }
    bEResult          Apply(eCDynamicEntity & a_Entity) override;

protected:
    void BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
};

class GAME_EXPORT gCDummyCollectorNavOffset : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorNavOffset(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_NavOffset; }

protected:
    void BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
};

class GAME_EXPORT gCDummyCollectorFreepoint : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorFreepoint(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_AIHelper_FreePoint; }
    bEResult          DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember) override;
    bEResult          AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther) override;

protected:
    void BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
};

class GAME_EXPORT gCDummyCollectorAnchor : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorAnchor(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_Anchor; }

protected:
    void BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
};

class GAME_EXPORT gCDummyCollectorDoor : public gCDummyCollectorPSet_Base
{
public:
    explicit gCDummyCollectorDoor(eCDynamicEntity * a_pRoot);

public:
    eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_Door; }

protected:
    void BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes) override;
};

#endif
