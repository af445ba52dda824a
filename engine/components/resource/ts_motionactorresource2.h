#ifndef TS_MOTIONACTORRESOURCE2_H_INCLUDED
#define TS_MOTIONACTORRESOURCE2_H_INCLUDED

// The resource kind of motion actors: its class, compiled extension "._xmac"
// and data revision "MA02".
//
// Data block: u32 actor size n, the n bytes of the animation-kit actor
// file; u32 rag-doll body count c and, when c is not 0, u32 collection
// size m and the m bytes of the rag-doll collection in the physics kit's
// binary form; u32 look-at constraint count k and k constraints (name as a
// counted string, minimum angles 3 f32, maximum angles 3 f32, speed f32).
// Every size is checked against the bytes left: a block that breaks one
// fails the load with a data fault and leaves nothing loaded.
//
// Import takes the raw actor file and two optional files beside it: the
// ini file "<title>.xlac" (every named section one constraint, keys
// "InterpolationSpeed", "MinConstraints", "MaxConstraints", angles in
// degrees) and the rag-doll "<title>.xml", which the animation layer
// converts to the engine's conventions. The "Boundary" property is the box
// of the bind pose (mesh-based when the actor has a level-0 mesh, else from
// the node positions).
//
// Loading makes the kit actor, whose custom data points back here, marks
// every child node (and no root) for the bounds when the actor has more
// than one node, builds the render hook for the level-0 mesh node through
// the maker the animation layer installs (outside the editor the kit's CPU
// meshes are released once the hook exists) and registers the actor as a
// master actor. A failed hook leaves the actor loaded without one.
// Unloading takes the actor off the kit's actor list.
//
// EnsureMaterial answers the compiled material "<material name>._xmat" of
// one of the actor's standard materials (kit type 1), or makes one: a
// default material, skinned (morphed too when the actor has morph targets),
// its colour, opacity and normal maps sampled (a second colour map on the
// second coordinate set multiplies the first), its specular colour and its
// shine / 10 (0.5 to 1.0) as specular power, the specular colour multiplied
// by a specular map where there is one; an opacity map that names the
// colour map's file makes it alpha-blended. The editor writes what it made
// under the application's material path and answers the material of that
// file; a game run keeps it in memory until the data is unloaded.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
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
class eCConfigFile;
class eCMaterialResource2;
class eCMotionResource2;
class bCIStream;
class bCOStream;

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
    bEResult                 PostInitializeProperties() override;
    bool                     OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override;
    bool                     OnLoadData(eCResourceInputStream2 & a_Data) override;
    // The block is made by the import only: nothing is written.
    void OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void OnPrefetchData(TSI32 a_iParam) override;
    void OnUnloadData() override;
    // The render hook's files, then every motion whose name begins with the
    // second "_" word of the actor's title (without its extension), without
    // regard to case.
    void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

    // Reads a data block (see above) from the stream; false, with a data
    // fault naming the source, when it breaks a rule.
    bool ReadDataBlock(bCIStream & a_Stream, bCString const & a_strSource);
    // Writes a data block: the actor file, the rag-doll collection (none
    // when null or the count is 0) and the constraints.
    static void WriteDataBlock(void const * a_pActor, TSU32 a_u32ActorSize,
                               NXU::NxuPhysicsCollection const * a_pRagDolls, TSU32 a_u32RagDollActors,
                               bTObjArray<eAnimShared::eSLookAtConstraintData> const & a_arrConstraints,
                               bCOStream &                                             a_Out);
    // The box of the actor's bind pose as the import takes it.
    static bCBox GetBindPoseBoundary(AnimKit::Actor & a_Actor);
    // The constraints of an ini text in the ".xlac" form.
    static void ReadLookAtConstraints(eCConfigFile &                                    a_File,
                                      bTObjArray<eAnimShared::eSLookAtConstraintData> & a_arrConstraints);

    AnimKit::Actor * GetActor() const { return m_pActor; }
    AnimKit::Actor * GetEMFX3Actor() const { return m_pActor; }
    bCBox const &    GetBoundary() const { return m_Boundary; }
    bCBox &          AccessBoundary() { return m_Boundary; }
    void             SetBoundary(bCBox const & a_Boundary);
    void             GetInitialBoundary(bCBox & a_Boundary) const { a_Boundary = m_Boundary; }
    // The node whose matrix is the mesh's (the level-0 mesh node); negative when there is none.
    TSI32                                                   GetMeshNodeIndex() const { return m_iMeshNode; }
    bTObjArray<eAnimShared::eSLookAtConstraintData> const & GetLookAtConstraints() const
    {
        return m_arrLookAtConstraints;
    }
    bTObjArray<eAnimShared::eSLookAtConstraintData> & AccessLookAtConstraints() { return m_arrLookAtConstraints; }
    // The engine material of the actor's standard material (see above);
    // null for another type, an unknown number or level.
    eCMaterialResource2 *       EnsureMaterial(TSU32 a_u32Material, TSU16 a_u16Level);
    NXU::NxuPhysicsCollection * GetRagDolls() const { return m_pRagDolls; }
    NXU::NxuPhysicsCollection * GetPhysicsCollection() const { return m_pRagDolls; }
    TSU32                       GetNumOfRagDollActors() const { return m_u32RagDollActors; }
    // Takes the collection (releasing the one held) and its body count.
    void SetPhysicsCollection(NXU::NxuPhysicsCollection * a_pCollection, TSU32 a_u32Bodies);
    // Morph targets of the level (the kit keeps them for the first level only).
    TSU32                          GetNumMorphTargets(TSU16 a_u16Level) const;
    eCAnimation_HardRenderActor2 * GetAnimationRenderHook() const { return m_pRenderHook; }

    // The animation layer makes and deletes render hooks, registers master
    // actors, finds motions and converts rag-dolls (it sits above resources).
    typedef eCAnimation_HardRenderActor2 * (*eFCreateRenderHook)(eCMotionActorResource2 & a_Resource);
    typedef void (*eFDestroyRenderHook)(eCAnimation_HardRenderActor2 * a_pHook);
    static void SetRenderHookMaker(eFCreateRenderHook a_pfnCreate, eFDestroyRenderHook a_pfnDestroy);
    struct SAnimationHooks
    {
        void (*m_pfnRegisterMasterActor)(AnimKit::Actor * a_pActor) = nullptr;
        // The known motions whose names begin with the prefix (no regard to case).
        void (*m_pfnFindMotions)(bCString const &                  a_strPrefix,
                                 bTValArray<eCMotionResource2 *> & a_arrMotions) = nullptr;
        // A new collection converted from the modelling tool's XML form and
        // its body count; null when the bytes are no collection.
        NXU::NxuPhysicsCollection * (*m_pfnConvertRagDoll)(void const * a_pData, TSU32 a_u32Size,
                                                           TSU32 & a_u32Actors) = nullptr;
        // The render hook's prefetch and files.
        void (*m_pfnPrefetchHook)(eCAnimation_HardRenderActor2 & a_Hook, TSI32 a_iParam)  = nullptr;
        void (*m_pfnHookDependencies)(eCAnimation_HardRenderActor2 & a_Hook, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<bCString> &              a_arrMoreFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) = nullptr;
    };
    static void SetAnimationHooks(SAnimationHooks const & a_Hooks);
    // Where the debug lines of import, load and dependencies go; discarded
    // without a sink (the default). Returns the sink it replaces.
    typedef void (*eFTraceLine)(bCString const & a_strLine);
    static eFTraceLine SetTraceSink(eFTraceLine a_pfnSink);
    // Builds the hook anew (after a graphics device came, say); false without one.
    bool CreateRenderHook();
    void DestroyRenderHook();

private:
    // Builds the render hook for the mesh node (none without one), releases
    // the CPU meshes outside the editor and registers the master actor.
    bool CreateMesh(TSI32 a_iMeshNode);
    void ReleaseBuiltMaterials();

    // A material made in memory by EnsureMaterial, under its file name.
    struct SBuiltMaterial
    {
        bCString              m_strName;
        eCMaterialResource2 * m_pMaterial = nullptr;
    };

    // White-box benchmarks give a resource a kit actor without a file through it; the product has no such class.
    friend class eCWrapperTestAccess;

    AnimKit::Actor *                                m_pActor           = nullptr;
    eCAnimation_HardRenderActor2 *                  m_pRenderHook      = nullptr;
    NXU::NxuPhysicsCollection *                     m_pRagDolls        = nullptr;
    TSU32                                           m_u32RagDollActors = 0;
    TSI32                                           m_iMeshNode        = -1;
    bCBox                                           m_Boundary         = bCBox(bCVector(0.0f), bCVector(0.0f));
    bTObjArray<eAnimShared::eSLookAtConstraintData> m_arrLookAtConstraints;
    bTObjArray<SBuiltMaterial>                      m_arrBuiltMaterials;
};

#endif
