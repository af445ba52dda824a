#ifndef TS_GEOMETRYENTITY_H_INCLUDED
#define TS_GEOMETRYENTITY_H_INCLUDED

// eCGeometryEntity: an entity with a place in the world: a world matrix, an
// axis-aligned boundary with its sphere, an alpha value for rendering, a
// view range and a cache-in range (centimetres). It ties the entity to its
// record in the visibility database, the prefetch admin, the physics scene
// (an owned physic object), its context, the light sets and the editor's
// gizmos and debug drawing.
//
// The geometry entity keeps one matrix and one box and presents them through
// virtual accessors as its world and local matrix and as its world tree,
// world node and local node boundary; the dynamic entity, its subclass,
// keeps them apart. Code that works with either always goes through the
// accessors. Only subclasses are made, and a plain geometry entity cannot be
// cloned. Matrices use row vectors: world = local x the parent's world.
//
// Bits 14, 15 and 16 of the entity flags (local node, world node and world
// tree boundary valid) follow the one box together. Bit 4 is set while the
// entity is in the processing range, bit 5 while it is cached in, bit 8
// while collision is enabled.
//
// The geometry part of an entity record, little-endian, ahead of the entity
// part (ts_entity.h):
//   u16 214 | matrix (16 floats) | box (min x, y, z, max x, y, z) |
//   sphere (radius, centre x, y, z) | f32 alpha | f32 view range |
//   f32 cache-in range | entity part
// Older records are read as well: below 214 a float follows the version,
// below 212 a 16-byte block follows the sphere and alpha and view range are
// absent (1 and 0), below 213 the cache-in range is absent (0); below 211
// the three boundary bits are taken from the box. A box or matrix with a
// coordinate that is not a number or infinite is reported; the box is read
// as invalid, the matrix as the identity.

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "engine/components/scene/entity/ts_childboxunion.h"
#include "engine/components/scene/entity/ts_entity.h"

class bCQuaternion;
class eCContextBase;
class eCFrustumElementItem;
class eCLightSet;
class eCPhysicObject;
class eCPrefetchAdmin;

class ENGINE_EXPORT eCGeometryEntity : public eCEntity
{
public:
    static constexpr TSU16 ms_u16Version          = 214;
    static constexpr TSU32 ms_u32NoPrefetchSphere = 0xFFFFFFFF;
    // Property-set type of the collision shape component.
    static constexpr eEPropertySetType ms_enuCollisionShapeType = eEPropertySetType_CollisionShape;

protected:
    // The entity's construction, then the defaults: identity, invalid box,
    // cleared sphere, alpha 1, ranges 0, no physic object, no context, no
    // prefetch sphere.
    eCGeometryEntity();
    // The same, then CopyFrom(source, false).
    eCGeometryEntity(eCGeometryEntity const & a_Source);
    eCGeometryEntity & operator=(eCGeometryEntity const & a_Source);

public:
    ~eCGeometryEntity() override;

public:
    TSU16  GetVersion() const override; // 214
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    // The entity's Create, then the render record takes the entity.
    bEResult Create() override;
    // Leaves the prefetch admin and the render record, the entity's Destroy,
    // frees the physic object, then every field to its default.
    void Destroy() override;
    // The private data (all), the entity's part, then the copy drops any
    // physic object: a copy never shares or keeps one.
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    eCGeometryEntity *     QueryGeometryEntity() override;
    // The child takes this entity's context; a detached child loses it.
    void OnAttachChild(eCNode * a_pChild) override;
    void OnDetachChild(eCNode * a_pChild) override;
    // Keep the children's box union (GetChildTreeUnion) in step with the list.
    void OnChildLinked(eCNode * a_pChild) override;
    void OnChildUnlinked(eCNode * a_pChild) override;
    // The entity's recursive Enable, then the prefetch admin hears of it.
    void             Enable(TSBool a_bEnable) override;
    bCString const & GetName() const override; // the shared default string
    void             OnUpdateBoundary() override;
    void             OnCacheIn() override;
    void             OnCacheOut() override;
    // Sets bit 4, makes the physic object of a physics-relevant entity, then
    // the sets from the last to the first.
    void EnterProcessingRange() override;
    // The sets from the last to the first, clears bit 4, then destroys the
    // physic object unless the collision shape's Range is other than 1.
    void ExitProcessingRange() override;
    // Asks the prefetch admin to cache the entity out (without one the
    // entity caches out at once).
    void   CacheOut() override;
    void   RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    void   RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass) override;
    TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                       TSF32 a_fDelta, TSI32 a_iPass) override;

    virtual void   SetName(bCString const & a_strName); // nothing here
    virtual TSBool HasCreator() const;                  // false here
    // Sends listener event 6 with the room to the listening sets.
    virtual void OnPortalRoomChanged(eCEntity * a_pRoom);
    // The physic object follows (unless the physics scene places entities),
    // then the sets from the last to the first.
    virtual void OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld);
    virtual void OnUpdatedWorldTreeBoundary();
    // Here: assigns the one matrix, nothing else.
    virtual void SetLocalMatrix(bCMatrix const & a_matLocal);
    // Box, sphere and bits 14 to 16, then OnUpdatedWorldTreeBoundary.
    virtual void             SetWorldTreeBoundary(bCBox const & a_Box);
    virtual bCMatrix const & GetLocalMatrix() const;
    virtual bCBox const &    GetLocalNodeBoundary() const;
    virtual bCBox const &    GetWorldNodeBoundary() const;
    virtual bCSphere const & GetWorldNodeSphere() const;
    // The lights that reach the entity, through the light-set query; null
    // without one.
    virtual eCLightSet * QueryLightSet();

    // The lighting sits above the scene and installs the light-set query
    // QueryLightSet asks (null removes it: no entity has lights).
    typedef eCLightSet * (*eFQueryLightSet)(eCGeometryEntity * a_pEntity);
    static void SetLightSetQuery(eFQueryLightSet a_pfnQuery);

    // One observer hears of every write of any entity's world matrix (after
    // it), so that an index of positions kept outside the scene stays in
    // step with the entities; null (the default) for none. Gives the one
    // before. Main thread only, as the writes.
    typedef void (*eFWorldMatrixObserver)(eCGeometryEntity const & a_Entity);
    static eFWorldMatrixObserver SetWorldMatrixObserver(eFWorldMatrixObserver a_pfnObserver);

public:
    // --- transformation --------------------------------------------------------------------
    bCMatrix const & GetWorldMatrix() const { return m_matWorld; }
    // Assigns the world matrix and calls OnUpdatedWorldMatrix; nothing else
    // (the local data, the boxes and the children stay).
    void SetWorldMatrix(bCMatrix const & a_matWorld);
    // The local matrix that gives this world matrix under the parent.
    void             SetToWorldMatrix(bCMatrix const & a_matWorld);
    bCVector const & GetWorldPosition() const { return m_matWorld.GetTranslation(); }
    void             GetWorldPosition(bCVector & a_vecOut) const { a_vecOut = m_matWorld.GetTranslation(); }
    // Moves the entity by the difference to its world position.
    void         SetWorldPosition(bCVector const & a_vecPosition);
    bCQuaternion GetWorldRotation() const;
    void         GetWorldRotation(bCQuaternion & a_quatOut) const;
    // The length of the world matrix's X axis, exactly 1 when its square lies
    // within g_fEpsilon of 1.
    TSF32 GetUniformScaling() const;
    // Re-parents the entity keeping its place in the world.
    void MoveToWorldNode(eCGeometryEntity * a_pNewParent);

    // --- boundaries --------------------------------------------------------------------------
    bCBox const &    GetWorldTreeBoundary() const { return m_boxWorldTree; }
    bCSphere const & GetWorldTreeSphere() const { return m_sphWorldTree; }

    // --- alpha and ranges --------------------------------------------------------------------
    TSF32 GetRenderAlphaValue() const { return m_fRenderAlphaValue; }
    void  SetRenderAlphaValue(TSF32 a_fValue) { m_fRenderAlphaValue = a_fValue; }
    TSF32 GetViewRange() const { return m_fViewRange; }
    // Stores, then tells the prefetch admin.
    void  SetViewRange(TSF32 a_fValue);
    TSF32 GetCacheInRange() const { return m_fCacheInRange; }
    void  SetCacheInRange(TSF32 a_fValue);
    TSU32 GetPrefetchSphere() const { return m_u32PrefetchSphere; }
    void  SetPrefetchSphere(TSU32 a_u32Handle) { m_u32PrefetchSphere = a_u32Handle; }

    // --- physics -----------------------------------------------------------------------------
    eCPhysicObject *       GetPhysicObject() { return m_pPhysicObject; }
    eCPhysicObject const * GetPhysicObject() const { return m_pPhysicObject; }
    // A new physic object when there is none and a physics scene exists.
    void CreatePhysicObject();
    void DestroyPhysicObject();
    // Bit 8; the collision shape's "DisableCollision" the opposite; then
    // every child.
    void EnableCollision(TSBool a_bEnable);

    // --- context and render record -----------------------------------------------------------
    eCContextBase *       GetContext() { return m_pContext; }
    eCContextBase const * GetContext() const { return m_pContext; }
    TSBool                IsInContext() const { return m_pContext != nullptr; }
    // This entity and its whole subtree.
    void SetContext(eCContextBase * a_pContext);
    // The entity's record in the visibility system, made with the entity
    // (engine/components/visibility/ts_frustumelementitem.h; the scene makes
    // and drives it through eSVisibilityHooks).
    eCFrustumElementItem &       GetFrustumElementItem() { return *m_pFrustumElementItem; }
    eCFrustumElementItem const & GetFrustumElementItem() const { return *m_pFrustumElementItem; }

    // --- queries between entities ------------------------------------------------------------
    TSF32 GetDistanceToEntity(eCGeometryEntity const & a_Other) const;
    TSF32 GetDistanceToEntity2(eCGeometryEntity const & a_Other) const;
    // Azimuth and elevation of the point relative to the entity's facing
    // (its Z axis), in degrees within -180 to 180.
    void GetAziElev(bCVector const & a_vecPoint, TSF32 & a_fAzimuth, TSF32 & a_fElevation) const;
    // Whether nothing blocks the line between the two entities' eye points;
    // false for null, true without a physics scene.
    TSBool IsFreeLOS(eCGeometryEntity * a_pOther, TSBool a_bFlag) const;

    // --- editor gizmos and debug drawing -----------------------------------------------------
    // 0.002 x the entity's depth in the camera's view; 1 without a camera.
    TSF32 GetGizmoScaling(eCCameraBase * a_pCamera) const;
    // The gizmo's frame by the editor's transform space, orthonormalised,
    // its axes scaled by the gizmo scaling.
    void GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, bCMatrix & a_matOut) const;
    // Hands the local matrix to a translate-and-scale gizmo and takes the
    // edited one back (SetLocalMatrix).
    void SetGizmoData(void * a_pGizmo);
    void GetGizmoData(void * a_pGizmo);
    // Cones along the world matrix's Y, Z and X axes whose flag is set.
    void RenderTranslationAxes(TSF32 a_fSize, TSBool a_bX, TSBool a_bY, TSBool a_bZ);
    // Arrows along the three axes; an axis whose flag is set is highlighted.
    void RenderCoordinateAxes(TSF32 a_fSize, TSBool a_bX, TSBool a_bY, TSBool a_bZ);
    // Three lines into the box at each corner of a valid world tree box.
    void RenderBoundingBox(TSU32 a_u32Colour, TSBool a_bFlag1, TSBool a_bFlag2);
    void PrintDebug() const {}

    static constexpr TSU32 ms_u32ColourX         = 0xFFFF0000;
    static constexpr TSU32 ms_u32ColourY         = 0xFF00FF00;
    static constexpr TSU32 ms_u32ColourZ         = 0xFF0000FF;
    static constexpr TSU32 ms_u32ColourHighlight = 0x0FFFFFFF;

protected:
    void CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll) override;
    // Every field of the data model to its default; the physic object is
    // forgotten, not freed.
    void Invalidate();
    // Re-parents the entity keeping its local matrix, and updates both.
    void             MoveToLocalNode(eCGeometryEntity * a_pNewParent);
    bCVector const & GetLocalPosition() const { return GetLocalMatrix().GetTranslation(); }
    void             GetLocalPosition(bCVector & a_vecOut) const { a_vecOut = GetLocalMatrix().GetTranslation(); }
    void             SetLocalPosition(bCVector const & a_vecPosition);
    bCQuaternion     GetLocalRotation() const;
    void             GetLocalRotation(bCQuaternion & a_quatOut) const;
    void             SetLocalRotation(bCQuaternion const & a_quatRotation);
    // The local matrix as a native property (its text form and children as
    // those of "World").
    bCPropertyConverterPtr GetLocalMatrixNativeProperty(char const * a_pcName, char const * a_pcCategory,
                                                        char const * a_pcDescription);
    // For the dynamic entity, which keeps the bits apart: the box and its
    // sphere without touching the flags.
    void StoreWorldTreeBoundary(bCBox const & a_Box);
    // Fields as stored elsewhere (save data): no notification, no update.
    void StoreWorldMatrix(bCMatrix const & a_matWorld)
    {
        m_matWorld = a_matWorld;
        NotifyWorldMatrix();
    }
    void StoreWorldTreeSphere(bCSphere const & a_Sphere)
    {
        m_sphWorldTree = a_Sphere;
        LogNodeChanged(this);
    }
    // Each set from the last to the first; the count is read anew each step.
    template <typename FUNC> void ForEachSetBackward(FUNC && a_Func)
    {
        for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
            if (eCEntityPropertySet * pSet = GetPropertySetAt(i))
                a_Func(*pSet);
    }
    static eCPrefetchAdmin * GetPrefetchAdmin();
    // The world tree boxes of the geometry children merged in child order
    // (the invalid box without any): what merging every child's box one by
    // one gives, kept up to date as children come, go and change their box,
    // so that a parent of many children does not merge them all again after
    // each change of one.
    bCBox const & GetChildTreeUnion();

private:
    static eFWorldMatrixObserver ms_pfnWorldMatrixObserver;

    // After every write of m_matWorld.
    void NotifyWorldMatrix() const
    {
        if (ms_pfnWorldMatrixObserver)
            ms_pfnWorldMatrixObserver(*this);
    }

    void SetPhysicObject(eCPhysicObject * a_pObject);
    // Every change of the world tree box goes through here: the parent that
    // counts the box in its union hears of it.
    void AssignWorldTreeBoundary(bCBox const & a_Box);

    eCPhysicObject *       m_pPhysicObject;
    bCMatrix               m_matWorld;
    bCBox                  m_boxWorldTree;
    bCSphere               m_sphWorldTree;
    TSF32                  m_fRenderAlphaValue;
    TSF32                  m_fViewRange;
    TSF32                  m_fCacheInRange;
    eCFrustumElementItem * m_pFrustumElementItem;
    eCContextBase *        m_pContext;
    TSU32                  m_u32PrefetchSphere;
    // The union of the children's boxes, and the parent whose union counts
    // this entity's box (set while the entity is listed under it).
    eCChildBoxUnion    m_ChildBoxes;
    eCGeometryEntity * m_pCountedIn = nullptr;
};

// The sphere around a box: its centre and half the length of its diagonal;
// the invalidated sphere for an invalid box.
ENGINE_EXPORT void g_SphereAroundBox(bCBox const & a_Box, bCSphere & a_Sphere);

#endif
