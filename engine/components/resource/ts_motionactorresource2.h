#ifndef TS_MOTIONACTORRESOURCE2_H_INCLUDED
#define TS_MOTIONACTORRESOURCE2_H_INCLUDED

// The resource kind of motion actors: its class, compiled extension "._xmac"
// and data revision "MA02". Its data block is an animation-kit actor file;
// loading it makes the kit actor (null until then) and sets the boundary
// from the actor's bind pose, unloading deletes it. The look-at
// constraints are kept with the resource (filled by its import). Loading
// also registers the actor as a master actor of the animation layer and
// builds its render hook (the GPU buffers of its meshes) through the maker
// that layer installs; a failed hook leaves the actor loaded without one.
// Unloading takes the actor off the kit's actor list. EnsureMaterial finds the compiled material
// "<material name>._xmat" of one of the actor's standard materials; making
// a missing one is not done yet (null). The rag-doll collection (already
// converted to the engine's conventions) and its body count are kept while
// the data is loaded; the resource owns the collection.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/resource/ts_lookatconstraintdata.h"
#include "engine/components/resource/ts_resource2.h"

namespace AnimKit
{
    class Actor;
}
namespace NXU
{
    class NxuPhysicsCollection;
}
class eCAnimation_HardRenderActor2;
class eCMaterialResource2;

class ENGINE_EXPORT eCMotionActorResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMotionActorResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('M', 'A', '0', '2'); }
    static bCString GetClassCompiledExt() { return bCString("._xmac"); }

public:
    eCMotionActorResource2();
    eCMotionActorResource2(eCMotionActorResource2 const &)             = delete;
    eCMotionActorResource2 & operator=(eCMotionActorResource2 const &) = delete;
    ~eCMotionActorResource2() override;

public:
    bCString                 GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                    GetDataRevision() const override { return GetClassDataRevision(); }
    eCMotionActorResource2 * QueryMotionActor() override { return this; }
    bool                     OnLoadData(eCResourceInputStream2 & a_Data) override;
    void                     OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void                     OnUnloadData() override;

    AnimKit::Actor * GetActor() const { return m_pActor; }
    AnimKit::Actor * GetEMFX3Actor() const { return m_pActor; }
    bCBox const &    GetBoundary() const { return m_Boundary; }
    bCBox &          AccessBoundary() { return m_Boundary; }
    void             SetBoundary(bCBox const & a_Boundary);
    void             GetInitialBoundary(bCBox & a_Boundary) const { a_Boundary = m_Boundary; }
    // The node whose matrix is the mesh's (the level-0 mesh node); negative when there is none.
    TSI32                                                   GetMeshNodeIndex() const;
    bTObjArray<eAnimShared::eSLookAtConstraintData> const & GetLookAtConstraints() const
    {
        return m_arrLookAtConstraints;
    }
    bTObjArray<eAnimShared::eSLookAtConstraintData> & AccessLookAtConstraints() { return m_arrLookAtConstraints; }
    // The standard material (kit type 1) of that number as the loaded
    // material resource of its name; null for another type, an unknown
    // number or no such material.
    eCMaterialResource2 *       EnsureMaterial(TSU32 a_u32Material, TSU16 a_u16Level);
    NXU::NxuPhysicsCollection * GetRagDolls() const { return m_pRagDolls; }
    NXU::NxuPhysicsCollection * GetPhysicsCollection() const { return m_pRagDolls; }
    TSU32                       GetNumOfRagDollActors() const { return m_u32RagDollActors; }
    // Takes the collection (releasing the one held) and its body count.
    void SetPhysicsCollection(NXU::NxuPhysicsCollection * a_pCollection, TSU32 a_u32Bodies);
    // Morph targets of the level (the kit keeps them for the first level only).
    TSU32                          GetNumMorphTargets(TSU16 a_u16Level) const;
    eCAnimation_HardRenderActor2 * GetAnimationRenderHook() const { return m_pRenderHook; }

    // The animation layer makes and deletes render hooks (it sits above resources).
    typedef eCAnimation_HardRenderActor2 * (*eFCreateRenderHook)(eCMotionActorResource2 & a_Resource);
    typedef void (*eFDestroyRenderHook)(eCAnimation_HardRenderActor2 * a_pHook);
    static void SetRenderHookMaker(eFCreateRenderHook a_pfnCreate, eFDestroyRenderHook a_pfnDestroy);
    // Builds the hook anew (after a graphics device came, say); false without one.
    bool CreateRenderHook();
    void DestroyRenderHook();

private:
    // White-box benchmarks give a resource a kit actor without a file through it; the product has no such class.
    friend class eCWrapperTestAccess;

    AnimKit::Actor *                                m_pActor           = nullptr;
    eCAnimation_HardRenderActor2 *                  m_pRenderHook      = nullptr;
    NXU::NxuPhysicsCollection *                     m_pRagDolls        = nullptr;
    TSU32                                           m_u32RagDollActors = 0;
    bCBox                                           m_Boundary;
    bTObjArray<eAnimShared::eSLookAtConstraintData> m_arrLookAtConstraints;
};

#endif
