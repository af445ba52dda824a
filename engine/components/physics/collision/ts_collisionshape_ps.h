#ifndef TS_COLLISIONSHAPE_PS_H_INCLUDED
#define TS_COLLISIONSHAPE_PS_H_INCLUDED

// eCCollisionShape_PS: the entity component (property-set type 14) that
// gives an entity its collision geometry: an ordered list of collision
// shapes, the collision group of the whole entity, the range rule that
// decides when the entity's physic object exists, and six flags.
//
// Every change of the list or of a physically relevant setting changes the
// component's own data at once and, for a component of a geometry entity,
// sends the matching command to the entity's physic-object state buffer,
// which carries it to the physics scene.
//
// It also keeps the touching list: the shapes of other entities that touch
// its entity, fed by the contact messages the entity passes on (one
// reference per entry), and it sweeps its point shapes, which never exist in
// the physics scene, through the world whenever the entity moves.
//
// Stream (after the declared properties): u16 version 63, u32 n, then the n
// shapes that are not lazily generated, each as an accessor property object.
// Save game: u16 63, u16 Group, DisableCollision, DisableResponse and
// IgnoredByTraceRay (one byte each).

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshapebase_ps.h"

class bCRay;
class eCSpeedTreeResource2;
class eCCollisionMeshResource2;
class eCPhysicObjectStateBuffer;

// When an entity's physic object exists.
enum eEPhysicRangeType : TSI32
{
    eEPhysicRangeType_World           = 0, // always; kept when leaving the processing range
    eEPhysicRangeType_ProcessingRange = 1, // while in the processing range
    eEPhysicRangeType_VisibilityRange = 2  // from cache-in; kept when leaving the processing range
};
TS_DECLARE_PROPERTY_ENUM(eEPhysicRangeType)

// The collision group of a whole entity: the actor's group in the physics
// scene, whose tables say which pairs of groups collide and report touches.
// 0 exists for the tables but is not offered by the component's property.
enum eECollisionGroup : TSI32
{
    eECollisionGroup_Undefined        = 0,
    eECollisionGroup_Static           = 1,
    eECollisionGroup_Dynamic          = 2,
    eECollisionGroup_Player           = 3,
    eECollisionGroup_NPC              = 4,
    eECollisionGroup_Item_Equipped    = 5,
    eECollisionGroup_Item_World       = 6,
    eECollisionGroup_Item_Attack      = 7,
    eECollisionGroup_Interactable     = 8,
    eECollisionGroup_Trigger          = 9,
    eECollisionGroup_Zone             = 10,
    eECollisionGroup_Camera           = 11,
    eECollisionGroup_Tree             = 12,
    eECollisionGroup_DownCharacter    = 13,
    eECollisionGroup_PlayerTrigger    = 14,
    eECollisionGroup_ObjectTrigger    = 15,
    eECollisionGroup_Ghost            = 16,
    eECollisionGroup_Mover            = 17,
    eECollisionGroup_RagDoll          = 18,
    eECollisionGroup_CharacterTrigger = 19
};
TS_DECLARE_PROPERTY_ENUM(eECollisionGroup)

class ENGINE_EXPORT eCCollisionShape_PS : public eCCollisionShapeBase_PS
{
    TS_DECLARE_PROPERTYSET(eCCollisionShape_PS, eCCollisionShapeBase_PS, eEPropertySetType_CollisionShape)

public:
    static constexpr TSU16 ms_u16Version = 63;
    // The end-of-touch notification flag of a group pair.
    static constexpr TSU32 ms_u32NotifyOnEndTouch = 0x04;

    eCCollisionShape_PS();
    // Takes the source's values through the property system.
    eCCollisionShape_PS(eCCollisionShape_PS const & a_Source);
    // Group, Range, the six flags, both lists (each taking its own
    // references), the dirty flag, the touch type and the bone.
    eCCollisionShape_PS & operator=(eCCollisionShape_PS const & a_Source);
    ~eCCollisionShape_PS() override;

public:
    // --- the object ------------------------------------------------------------------------
    TSU16    GetVersion() const override; // 63
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    // Appends a clone of every shape of the source (the list is not emptied).
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;
    // The reaction to a property set through its setter (not from a stream)
    // on a component of a geometry entity; see the .cpp.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    // --- the entity component --------------------------------------------------------------
    TSBool                IsReferencedByTemplate() const override; // not IsUnique
    TSBool                IsPhysicRelevant() const override;       // true
    TSBool                IsEditorRelevant() const override;       // true
    TSBool                IsTriggerable() const override;          // the entity's triggerable flag
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    void                  GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void                  OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;   // nothing
    void                  OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override; // nothing
    void                  OnEnterProcessingRange() override; // the switches missed outside it reach the actor
    void                  OnExitProcessingRange() override;
    void                  GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void                  OnPostRead() override;
    void                  OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    void                  OnUpdatedWorldTreeBoundary() override;
    void                  OnCacheIn() override;
    void                  OnCacheOut() override;
    void                  OnPrefetch(bCVector const & a_Position) override;
    // Outside the editor: the description's (local) ray against the box and
    // sphere shapes; the hit record of the last shape hit (list order) goes
    // out. None while IgnoredByTraceRay is set. The matrix is not used.
    // While the editor runs the box, capsule and sphere gizmos test their
    // shapes instead (see IntersectsRayInEditor).
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    // Editing (ts_collisionshape_ps_gizmo.cpp): box, capsule, sphere and
    // point shapes get the gizmo of their kind; a pick records the shape's
    // index, the drag that follows edits that shape.
    void RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    // Outside the game, with the component gizmos on, for an entity without
    // a visual: the outline of every box, capsule and sphere shape through
    // its gizmo, sized for the current camera. (The gizmos take no colour
    // yet: the outlines draw in the gizmo's own.)
    void   OnRenderDebug() override;
    void   RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iIndex) override;
    TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass) override;
    TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                       TSF32 a_fDelta, TSI32 a_iPass) override;
    TSBool IsEntityListener() const override; // while the editor runs
    // A component added to a non-template entity takes its template's
    // IsUnique.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;
    // The property editor's entries (ts_collisionshape_ps_nativeproperties.cpp):
    // one per shape, then "New".
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    // What the entry "New" does with its text (compared without regard to
    // case): one of ms_arrNewShapeChoices adds that shape, 100 units or the
    // size of the entity's local node box; any other text is a resource
    // name. False when nothing was added.
    TSBool                    AddShapeByChoice(bCString const & a_strChoice);
    static constexpr TSI32    ms_iNewShapeChoiceCount = 7;
    static char const * const ms_arrNewShapeChoices[ms_iNewShapeChoiceCount];

    // --- the collision-shape interface -----------------------------------------------------
    using eCCollisionShapeBase_PS::AddShape;
    using eCCollisionShapeBase_PS::GetShapeAtIndex;
    using eCCollisionShapeBase_PS::SetShape;
    // Removes every shape, then adds this one; success.
    bEResult SetShape(eCCollisionShape * a_pShape) override;
    // Appends the shape (the list takes a reference; the component becomes
    // its source) and sends it to the buffer; a null shape fails (0).
    bEResult AddShape(eCCollisionShape * a_pShape) override;
    TSU32    GetNumShapes() const override;
    void     Invalidate() override;
    // Removes every shape, then AddShape(name, convex).
    virtual bEResult SetShape(bCString const & a_strName, bool a_bConvex);
    // A new shape of the kind, group, centre and size (see the .cpp); Point
    // goes to AddPointShape, Plane fails.
    virtual bEResult AddShape(eECollisionShapeType a_enuType, eEShapeGroup a_enuGroup, bCVector const & a_vecCenter,
                              bCVector const & a_vecSize);
    // The shapes of a tree or of a compiled collision mesh resource, by
    // name; failure (nothing added) when it is missing, not loaded, or of
    // another kind.
    virtual bEResult AddShape(bCString const & a_strResource, bool a_bConvex);
    // The shapes of the entity's tree component's resource; false without
    // entity or tree component.
    virtual TSBool AddShapesFromSpeedTreePS();
    // The tree's collision shapes; false (nothing changed) when it has none,
    // else the component's Group becomes Tree.
    virtual TSBool AddShapesFromSpeedTreeResource(eCSpeedTreeResource2 * a_pTree);
    // A 10-unit primitive that adapts to the entity's bounds; TriMesh,
    // Plane, ConvexHull and Point fail.
    virtual bEResult AddDynamicShape(eECollisionShapeType a_enuType, eEShapeGroup a_enuGroup,
                                     eEShapeAABBAdapt a_enuAdapt, TSF32 a_fAdaptScale);
    // A point shape (never sent to the physics scene).
    virtual bEResult           AddPointShape(eEShapeGroup a_enuGroup, bCVector const & a_vecPoint);
    virtual TSBool             AddTouchingShape(eCCollisionShape * a_pShape);
    virtual eCCollisionShape * GetShapeAtIndex(int a_iIndex) const;
    virtual void               RemoveShapes(eECollisionShapeType a_enuType);
    virtual void               RemoveShapes(eEShapeGroup a_enuGroup);
    virtual void               RemoveShapes();
    virtual void               RemoveShape(eCCollisionShape * a_pShape);
    virtual void               RemoveTouchingShape(eCCollisionShape * a_pShape);
    virtual void               RemoveShapeAt(int a_iIndex);
    // Called by the entity around the touch and untouch of its components.
    virtual void OnPreTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);
    virtual void OnPreUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);
    virtual void OnPostTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);

    // --- properties (Get, Access without notification, Set between the
    //     change notifications of the property's name) ------------------------------------
    bTPropertyContainer<eECollisionGroup> const &  GetGroup() const { return m_enuGroup; }
    bTPropertyContainer<eECollisionGroup> &        AccessGroup() { return m_enuGroup; }
    void                                           SetGroup(bTPropertyContainer<eECollisionGroup> const & a_Value);
    bTPropertyContainer<eEPhysicRangeType> const & GetRange() const { return m_enuRange; }
    bTPropertyContainer<eEPhysicRangeType> &       AccessRange() { return m_enuRange; }
    void                                           SetRange(bTPropertyContainer<eEPhysicRangeType> const & a_Value);
    bool const &                                   GetDisableCollision() const { return m_bDisableCollision; }
    bool &                                         AccessDisableCollision() { return m_bDisableCollision; }
    void                                           SetDisableCollision(bool const & a_Value);
    bool const &                                   GetDisableResponse() const { return m_bDisableResponse; }
    bool &                                         AccessDisableResponse() { return m_bDisableResponse; }
    void                                           SetDisableResponse(bool const & a_Value);
    bool const &                                   GetIgnoredByTraceRay() const { return m_bIgnoredByTraceRay; }
    bool &                                         AccessIgnoredByTraceRay() { return m_bIgnoredByTraceRay; }
    void                                           SetIgnoredByTraceRay(bool const & a_Value);
    bool const &                                   GetIsUnique() const { return m_bIsUnique; }
    bool &                                         AccessIsUnique() { return m_bIsUnique; }
    void                                           SetIsUnique(bool const & a_Value);
    bool const &                                   GetIsClimbable() const { return m_bIsClimbable; }
    bool &                                         AccessIsClimbable() { return m_bIsClimbable; }
    void                                           SetIsClimbable(bool const & a_Value);
    bool const &                                   GetHitByProjectile() const { return m_bHitByProjectile; }
    bool &                                         AccessHitByProjectile() { return m_bHitByProjectile; }
    void                                           SetHitByProjectile(bool const & a_Value);

    // --- the list and its queries -----------------------------------------------------------
    bTRefPtrArray<eCCollisionShape *> const & GetShapes() const { return m_arrShapes; }
    // Replaces the list with the given shapes; no buffer command.
    void SetShapes(bTRefPtrArray<eCCollisionShape *> const & a_arrShapes);
    // Every shape of the group gets "Group" = a_enuTo, then the buffer is told.
    void SetShapeGroup(eEShapeGroup a_enuFrom, eEShapeGroup a_enuTo);
    // Every shape of the group gets "DisableCollision" = !a_bEnable, then the
    // buffer is told (a_iExtra is only passed on).
    void   EnableShapeGroupCollision(eEShapeGroup a_enuGroup, bool a_bEnable, TSI32 a_iExtra);
    TSBool HasTriangleMesh() const;
    TSBool HasConvexMesh() const;
    TSBool HasScalableMesh() const;
    TSBool HasGroup(eEShapeGroup a_enuGroup) const;
    // True for an entity without creator template; else the property.
    TSBool IsClimbable() const;
    // Whether any shape's SDK shape is hit by the ray (list order).
    TSBool TraceRayFirstHit(bCRay & a_Ray);

    // The animation component sits above physics; it installs how its
    // skeleton's collision is switched (called with the entity's component of
    // type 82, whatever its class). Without it the switch is skipped.
    using FEnableSkeletonCollision = void (*)(eCEntityPropertySet & a_Animation, TSBool a_bEnable);
    static void SetEnableSkeletonCollisionHook(FEnableSkeletonCollision a_pHook);

    // --- touching ---------------------------------------------------------------------------
    eEPropertySetType GetTouchType() const { return m_enuTouchType; }
    bCString const &  GetTouchingBone() const { return m_strTouchingBone; }
    // Drops the shapes that lost their SDK shape first (when marked dirty).
    TSU32              GetNumTouchingShapes() const;
    eCCollisionShape * GetTouchingShapeAtIndex(TSU32 a_uIndex) const;
    NxShape *          GetProprietaryTouchingShape(TSU32 a_uIndex) const;
    void               ClearTouchingShapes();
    // The touching list may hold shapes whose SDK shapes are gone.
    void SetTouchingShapesDirty() { m_bTouchingShapesDirty = TSTrue; }

protected:
    // The SDK side of the state buffer's shape commands, called by the
    // buffer under the scene's lock. Every shape of the group that has an
    // SDK shape gets that shape's collision switched (a_iExtra is not used);
    // every SDK shape of SDK group a_enuFrom moves to a_enuTo.
    friend class eCPhysicObjectStateBuffer;
    virtual void EnableShapeGroupCollisionInternal(eEShapeGroup a_enuGroup, bool a_bEnable, TSI32 a_iExtra);
    virtual void SetShapeGroupInternal(eEShapeGroup a_enuFrom, eEShapeGroup a_enuTo);
    // (ts_collisionshape_ps_sdk.cpp) The SDK shapes of the entity's actor go
    // away: all of them, those of a shape group, those of the SDK kind a
    // shape kind makes, or one. The last shapes of a static actor stay; the
    // entity is cached out instead.
    virtual void RemoveShapesInternal();
    virtual void RemoveShapesInternal(eEShapeGroup a_enuGroup);
    virtual void RemoveShapesInternal(eECollisionShapeType a_enuType);
    virtual void RemoveShapesInternal(NxShape * a_pShape);
    // Makes the SDK shapes the list's shapes lack (each once); an entity
    // without a physic object gets one instead. Nothing with physics
    // disabled.
    void SetProprietaryShapes();
    // After the actor's shapes changed: the mass of a dynamic actor with
    // shapes is spread anew (keeping its total), the actor takes the
    // component's group, and the scene takes the physic object again.
    void OnProprietaryShapesChanged();

public:
    // A physic object built anew takes every switch from the component:
    // none is waiting for the entity to enter the processing range.
    void ForgetSwitchesMissedOutOfRange() { m_u8SwitchesMissed = 0; }
    // The actor's i-th SDK shape (counting the actor's shapes); null outside
    // the processing range, without a physic object or beyond the count.
    NxShape * GetProprietaryShapeAtIndex(TSU32 a_uIndex) const;

protected:
    void ShrinkTouchingShapes();
    // The editor's ray test (ts_collisionshape_ps_gizmo.cpp): none while the
    // component gizmos are off, or for an entity with a visual (or none);
    // else every box, capsule and sphere shape is set on its gizmo and the
    // gizmo tests the shape; the record of the last hit goes out.
    TSBool IntersectsRayInEditor(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision) const;

    // The gizmo size: the entity's distance in the camera's view space
    // x 0.002; 1 without a camera.
    TSF32 GetGizmoScaling(eCCameraBase * a_pCamera) const;
    // The frame of the shape's gizmo in the world, in the editor's
    // transform space, with the shape's axes and centre scaled by the gizmo
    // size.
    void GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, eCCollisionShape * a_pShape,
                                       bCMatrix & a_matOut) const;
    // Shape to gizmo (an eCGizmoTranslateAndScale) and back; nothing without
    // a gizmo. Back sets the shape's sizes, centre and orientation (a
    // sphere's radius floored at 0.2) and, with applying to the template on,
    // the template's shape at the same index.
    void SetGizmoData(eCCollisionShape * a_pShape, void * a_pGizmo);
    void GetGizmoData(eCCollisionShape * a_pShape, void * a_pGizmo);
    // False for a component that follows a read-only template.
    TSBool IsGizmoEditingAllowed() const;

private:
    eCPhysicObjectStateBuffer * GetBuffer();
    void                        UnlinkShape(eCCollisionShape & a_Shape);
    void                        AppendShape(eCCollisionShape * a_pShape);
    void                        CopyMembers(eCCollisionShape_PS const & a_Source);
    void                        ClearMembers();
    void                        SweepPointShapes();
    void                        SendPointTouch(eCEntity * a_pHit, bCVector const & a_vecImpact);
    eCCollisionMeshResource2 *  FindFirstMesh() const;
    void                        UnlockCachedMesh();

    // The switches of the mask (see the .cpp) to the physic object's actor:
    // at once in the processing range, on entering it outside; nothing
    // without a physic object (a new one is built from the values).
    void SendSwitches(TSU8 a_u8Switches);

    bTPropertyContainer<eECollisionGroup>  m_enuGroup;
    bTPropertyContainer<eEPhysicRangeType> m_enuRange;
    bool                                   m_bDisableCollision  = false;
    bool                                   m_bDisableResponse   = false;
    bool                                   m_bIgnoredByTraceRay = false;
    bool                                   m_bIsUnique          = false;
    bool                                   m_bIsClimbable       = false;
    bool                                   m_bHitByProjectile   = false;
    bTRefPtrArray<eCCollisionShape *>      m_arrShapes;
    // mutable: the count query shrinks the list first.
    mutable bTRefPtrArray<eCCollisionShape *> m_arrTouchingShapes;
    mutable TSBool                            m_bTouchingShapesDirty = TSFalse;
    eEPropertySetType                         m_enuTouchType         = static_cast<eEPropertySetType>(0);
    bCString                                  m_strTouchingBone;
    // The collision mesh that the last cache-in locked (given back by the
    // cache-out), or null.
    eCCollisionMeshResource2 * m_pLockedMesh = nullptr;
    // The switches (collision, response, trace rays, group) changed while
    // the entity was outside the processing range with a physic object,
    // one bit each; not copied and not saved (the values themselves are).
    TSU8 m_u8SwitchesMissed = 0;
};

#endif
