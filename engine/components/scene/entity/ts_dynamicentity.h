#ifndef TS_DYNAMICENTITY_H_INCLUDED
#define TS_DYNAMICENTITY_H_INCLUDED

// eCDynamicEntity: the concrete entity of the world, made by the contexts
// (also when they re-create entities from a save game). On top of the
// geometry entity it has a unique identifier registered with the scene
// admin from construction to destruction (a clash gets a fresh random one),
// an optional name registered for lookup, the template it was made from, its
// own local matrix and local and world node boundaries, and the rules that
// keep the matrices and boxes of a whole tree consistent:
//
//   world matrix(E)        = local matrix(E) x world matrix(parent)
//   world node boundary(E) = local node boundary(E) through world matrix(E)
//   world tree boundary(E) = world node boundary(E) merged with the world
//                            tree boundaries of E's children (for a root,
//                            only the children's)
//
// The world data is kept up to date at once on every change of a local
// matrix or boundary; updates stop early where nothing changed, and the
// upward update only walks up while an entity's box shares a face with its
// parent's (otherwise it at most grows the parent's box, which may so stay
// larger than needed, never smaller). Bits 14, 15 and 16 of the entity flags
// follow the local node, world node and world tree boundary one by one;
// bit 17 marks every dynamic entity.
//
// It also carries the entity's save data, the trigger, touch and damage
// events it passes to its components, the decay of entities whose
// components decay (through a processible of its own, bucket 255, mask
// 0x10), and which of its axes the debug view draws.
//
// The dynamic part of an entity record, little-endian, ahead of the geometry
// part (ts_geometryentity.h):
//   u16 214 | identifier | name | local matrix | world node box |
//   world node sphere | local node box | creator reference | geometry part
// Records below 211 hold a second version word after the first, which
// counts for everything after it; records below 213 hold the creator as a
// bool and, when true, an identifier; below 212 the three boundary bits
// are taken from the boxes. A read entity is a native save-game entity; its
// transform-changed flag is clear.
//
// Save data (WriteSaveGame / ReadSaveGame), little-endian:
//   u16 214 | bool transform changed | when true: world matrix, local
//   matrix, world tree box, local node box, world node box, world tree
//   sphere, world node sphere | u8 block count | blocks
// with one block per persistable component whose save-game relevance is
// not 0, in array order: u16 class version | u8 property-set type |
// u32 body size | body (relevance 2: the whole component as a property
// object; relevance 1: the component's own save data). A component reads
// its body through a window of exactly the body's bytes, and the next block
// is read from the body's end whatever the component took. A version other
// than 214 changes nothing and gives 4. The three boundary bits are not
// stored: a read transformation sets them as its boxes are valid, and the
// prefetch admin takes the entity's place read.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_processor.h"

class eCContactIterator;
class eCEntityNameInfo;

class ENGINE_EXPORT eCDynamicEntity : public eCGeometryEntity
{
public:
    static constexpr TSU16 ms_u16Version         = 214;
    static constexpr TSU16 ms_u16SaveGameVersion = 214;

    // The dynamic flags.
    static constexpr TSU16 ms_u16NativeSaveGame      = 0x0001;
    static constexpr TSU16 ms_u16TransformChanged    = 0x0002;
    static constexpr TSU16 ms_u16TransAxesMask       = 0x0078; // bits 3-6
    static constexpr TSU16 ms_u16TransAxesShift      = 3;
    static constexpr TSU16 ms_u16RotAxesMask         = 0x1F80; // bits 7-12
    static constexpr TSU16 ms_u16RotAxesShift        = 7;
    static constexpr TSU16 ms_u16TriggerDelivering   = 0x2000;
    static constexpr TSU16 ms_u16UntriggerDelivering = 0x4000;

    // Results of SetMeshVisual and ReadSaveGame beside 1 (success).
    static constexpr bEResult ms_enuNoMeshFile       = static_cast<bEResult>(3);
    static constexpr bEResult ms_enuVersionMismatch  = static_cast<bEResult>(4);
    static constexpr bEResult ms_enuMeshFileNotFound = static_cast<bEResult>(10);

    // The entity's processible: runs the entity each frame while it decays.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        CProcessor() : m_pOwner(nullptr) {}
        // A copy has no owner and is not registered.
        CProcessor(CProcessor const &) : eCProcessible(), m_pOwner(nullptr) {}
        CProcessor & operator=(CProcessor const &) { return *this; }

        TSU8              GetProcessingPriority() const override { return 0xFF; }
        TSU32             GetProcessingMask() const override { return 0x10; }
        void              OnProcess() override;
        eCDynamicEntity * GetOwner() const { return m_pOwner; }
        void              SetOwner(eCDynamicEntity * a_pOwner) { m_pOwner = a_pOwner; }

    private:
        eCDynamicEntity * m_pOwner;
    };

public:
    // A random identifier registered with the scene admin, which counts the
    // entity; no name, no creator, identity local matrix, invalid boxes.
    eCDynamicEntity();
    // The same, with the source's data copied before the identifier is
    // registered.
    eCDynamicEntity(eCDynamicEntity const & a_Source);
    eCDynamicEntity & operator=(eCDynamicEntity const & a_Source);
    // Unregisters the identifier, lowers the count, leaves the processor.
    ~eCDynamicEntity() override;

public:
    TSU16  GetVersion() const override; // 214
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    // Releases the prefetch entry, the name and the creator, invalidates,
    // then the geometry entity's Destroy.
    void                   Destroy() override;
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    eCDynamicEntity *      QueryDynamicEntity() override;
    eSEntityID *           GetEntityID() const override;
    // A dynamic entity reads no content lazily: its hook does nothing, and
    // its property-set look-up (asked many times a frame by the scripts)
    // goes without it.
    void                  OnReadContent() final {}
    eCEntityPropertySet * GetPropertySet(eEPropertySetType a_enuType) final { return FindPropertySet(a_enuType); }
    using eCEntity::GetPropertySet;
    void     UpdateParentBoundaries() override;
    void     UpdateChildDependencies() override;
    eCNode * DoClone() const override; // a new dynamic entity
    // The registered identifier; without a registry entry a fault report
    // and one shared empty identifier.
    bCPropertyID const &     GetID() const override;
    TSBool                   IsDummy() const override; // has a set of type 3
    void                     SetCreator(eCTemplateEntity * a_pTemplate) override;
    eCTemplateEntity const * GetCreator() const override;
    bCString const &         GetName() const override;
    // Each set decays; all decayed (or none there): killed; otherwise the
    // processor runs the entity and it becomes temporary.
    void   Decay() override;
    TSBool IsAutoKillEnabled() const override;
    void   OnUpdateBoundary() override;
    // A decaying entity is killed; then the geometry entity's exit.
    void ExitProcessingRange() override;
    // Unregisters a name it holds, registers a non-empty one, then listener
    // event 5.
    void   SetName(bCString const & a_strName) override;
    TSBool HasCreator() const override;
    void   OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld) override;
    void   OnUpdatedWorldTreeBoundary() override;
    // Nothing when equal; otherwise the sets hear of it, then the downward
    // and (with a parent) the upward update.
    void SetLocalMatrix(bCMatrix const & a_matLocal) override;
    // Box, sphere and bit 16 only.
    void             SetWorldTreeBoundary(bCBox const & a_Box) override;
    bCMatrix const & GetLocalMatrix() const override;
    bCBox const &    GetLocalNodeBoundary() const override;
    bCBox const &    GetWorldNodeBoundary() const override;
    bCSphere const & GetWorldNodeSphere() const override;

    // Re-registers under the identifier (a fresh one when it is taken).
    virtual void SetID(bCPropertyID const & a_ID);
    // Guarded against re-entry from the components' own calls.
    virtual void OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther);
    virtual void OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther);
    // The collision shape first and last, the sets in array order between;
    // the contacts are rewound after every call that receives them.
    virtual void OnTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);
    virtual void OnIntersect(eCEntity * a_pOther, eCContactIterator & a_Contacts);
    virtual void OnUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);
    virtual void OnDamage(eCEntity * a_pEntity, eCEntity * a_pOther, TSI32 a_iDamage, TSI32 a_iKind,
                          eCContactIterator & a_Contacts);
    // Draws the visualised axes.
    virtual void Render(TSI16 a_iUnused);
    // Bit 14 and the local node box, then the boundary update without
    // moving.
    virtual void SetLocalNodeBoundary(bCBox const & a_Box);
    // Box, sphere and bit 15; no notification.
    virtual void SetWorldNodeBoundary(bCBox const & a_Box);

protected:
    virtual void OnProcess();
    virtual void OnUpdatedLocalMatrix();
    virtual void DoSaveGameEntityPostRead();
    virtual void UpdateChildBoundaries();

public:
    // --- identity ---------------------------------------------------------------------------
    bCPropertyID const & GetCreatorID() const { return m_Creator.GetEntityID(); }
    // The scene admin's record of the name; null without a name.
    eCEntityNameInfo const * GetNameInfo() const { return m_pNameInfo; }
    TSBool                   IsNativeSaveGameEntity() const { return (m_u16DynamicFlags & ms_u16NativeSaveGame) != 0; }
    void                     SetNativeSaveGameEntity(TSBool a_bNative);
    TSBool                   IsTransformChanged() const { return (m_u16DynamicFlags & ms_u16TransformChanged) != 0; }
    TSU16                    GetDynamicFlags() const { return m_u16DynamicFlags; }

    // --- the debug view's axes --------------------------------------------------------------
    // Bits 3-6 as a number 0-15: the value bits 2, 4 and 8 select X, Y, Z.
    TSU16 GetVisualizedTransAxes() const;
    void  SetVisualizedTransAxes(TSU16 a_u16Axes);
    // Bits 7-12 as a number 0-63: 0x10 and 0x20 select X and Y. The Z axis
    // is drawn for 0x40, which six bits cannot hold.
    TSU16 GetVisualizedRotAxes() const;
    void  SetVisualizedRotAxes(TSU16 a_u16Axes);

    // --- mesh visual ------------------------------------------------------------------------
    // An empty name removes the mesh component (3). Otherwise a mesh and an
    // illumination component are added where missing and the mesh takes the
    // file's name and extension; 1 when the archive manager finds the file
    // (then, with a_bUpdate, UpdateAll(false)), else 10.
    bEResult SetMeshVisual(bCString const & a_strFileName, TSBool a_bUpdate);

    // --- save data --------------------------------------------------------------------------
    // The stream is written through; sizes are patched where it can seek.
    bEResult WriteSaveGame(bCOStream & a_Stream);
    // 1; 4 (a fault report, nothing changed) for another version; 0 (a
    // fault report) when the data ends early or a block does not fit.
    bEResult ReadSaveGame(bCIStream & a_Stream);

protected:
    void CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll) override;
    // Flags 1, 2 and 17 set, dynamic flags clear, no name, identity local
    // matrix, invalid node boxes, no creator.
    void Invalidate();

private:
    friend class eCSceneAdmin;
    friend class CProcessor;

    // The entity's own part of UpdateChildDependencies: its world matrix and
    // node box from its parent. False when nothing changed and the walk
    // stops here; otherwise a_Tree starts as the new node box.
    TSBool UpdateOwnDependencies(bCBox & a_Tree);

    void   RegisterID(bCPropertyID const & a_ID);
    void   UnregisterID();
    void   StartProcessing();
    void   StopProcessing();
    TSBool AllSetsDecayed();

    CProcessor         m_Processor;
    bCMatrix           m_matLocal;
    bCBox              m_boxWorldNode;
    bCSphere           m_sphWorldNode;
    bCBox              m_boxLocalNode;
    eCEntityNameInfo * m_pNameInfo;
    eSEntityID *       m_pEntityID;
    eCEntityProxy      m_Creator;
    TSU16              m_u16DynamicFlags;
    // Whether the scene admin's count holds this entity.
    TSBool m_bCounted = TSFalse;
};

#endif
