#ifndef TS_COLLISIONDESC_H_INCLUDED
#define TS_COLLISIONDESC_H_INCLUDED

// Collision descriptions: the detail a ray test hands back with its hit
// (how many intersections, at which distances along the ray, with which
// material). A component's IntersectsRay creates one on demand and passes it
// out; whoever keeps it holds a reference, and the last release deletes it.
//
// The family: the common base, the geometry base (intersection count,
// distances, points and materials), the polygon base (adds the hit
// triangle, in the object's space and in the world) and the primitive
// description of the editor's debug primitives (a list of distances and one
// material for all of them). The mesh, tree and skinned-actor descriptions
// sit on the polygon base in their own folders. The by-value form of each
// getter answers what its reference form writes.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class bCUnitedRay;
class eCMaterialResource2;

class ENGINE_EXPORT eCCollisionDesc : public bCObjectRefBase
{
public:
    enum eECollisionDescType : TSI32
    {
        eECollisionDescType_None      = 0,
        eECollisionDescType_Mesh      = 1,
        eECollisionDescType_SpeedTree = 2,
        eECollisionDescType_Animation = 3,
        eECollisionDescType_Primitive = 4
    };

public:
    eCCollisionDesc();
    eCCollisionDesc(eCCollisionDesc const & a_Source);
    ~eCCollisionDesc() override;

public:
    bEResult                    Create() override;
    void                        Destroy() override;
    virtual eECollisionDescType GetCollisionDescType() const; // 0

protected:
    eCCollisionDesc & operator=(eCCollisionDesc const & a_Source);
};

class ENGINE_EXPORT eCGeometryCollisionDesc : public eCCollisionDesc
{
public:
    virtual TSU32 GetIntersectionCount() const = 0;
    // The point of the (world) ray at intersection i.
    virtual void     GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32 a_i) const = 0;
    virtual bCVector GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i)                              = 0;
    virtual TSF32    GetIntersectionDistance(TSI32 a_i) const                                                     = 0;
    virtual eCMaterialResource2 * GetIntersectionMaterial(TSI32 a_i) const                                        = 0;
};

class ENGINE_EXPORT eCPolyGeometryCollisionDesc : public eCGeometryCollisionDesc
{
public:
    // Intersection i's triangle in the tested object's space, and in the
    // world; false where there is none.
    virtual bool       GetLocalPolygon(bCTriangle & a_Triangle, TSI32 a_i) const = 0;
    virtual bCTriangle GetLocalPolygon(TSI32 a_i)                                = 0;
    virtual bool       GetWorldPolygon(bCTriangle & a_Triangle, TSI32 a_i) const = 0;
    virtual bCTriangle GetWorldPolygon(TSI32 a_i)                                = 0;
};

class ENGINE_EXPORT eCPrimitiveCollisionDesc : public eCGeometryCollisionDesc
{
public:
    eCPrimitiveCollisionDesc();
    eCPrimitiveCollisionDesc(eCPrimitiveCollisionDesc const & a_Source);
    ~eCPrimitiveCollisionDesc() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    // Copies the distances, not the material.
    TSBool              OnCopyFrom(bCObjectBase const & a_Source) override;
    eECollisionDescType GetCollisionDescType() const override; // 4
    TSU32               GetIntersectionCount() const override;
    void     GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32 a_i) const override;
    bCVector GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i) override;
    TSF32    GetIntersectionDistance(TSI32 a_i) const override;
    // The one material, whatever the index.
    eCMaterialResource2 *     GetIntersectionMaterial(TSI32 a_i) const override;
    void                      SetIntersectionMaterial(eCMaterialResource2 * a_pMaterial);
    bTValArray<TSF32> &       GetIntersectionDistances() { return m_arrDistances; }
    bTValArray<TSF32> const & GetIntersectionDistances() const { return m_arrDistances; }
    void                      SetIntersectionDistances(bTValArray<TSF32> const & a_arrDistances);

protected:
    // No distance (the storage stays), no material.
    void Invalidate();

private:
    bTValArray<TSF32>     m_arrDistances;
    eCMaterialResource2 * m_pMaterial = nullptr;
};

#endif
