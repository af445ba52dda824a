#ifndef TS_PARTICLEMODULE_H_INCLUDED
#define TS_PARTICLEMODULE_H_INCLUDED

// eCParticleModule: the particle system's engine component (level 30). It
// keeps every live emitter and trail strip, so that a device reset reaches
// them all (emitters first, then strips); the master emitters of instanced
// emitters, one per creator template; the two shared particle materials;
// and the time spent processing and drawing particles per frame, which its
// processor (bucket 48, mask 16) turns into the previous frame's values.
//
// Masters are keyed by the template's address: an entry lives as long as
// instances of its template are registered, and the last one to leave kills
// the master's entity. A template destroyed while its entry lives, with a
// new template later at the same address, shares that entry.
//
// The registries are searched from the end; null and second registrations
// are ignored. GetInstance answers null until the application is
// initialised. Main thread only; nothing is locked.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"

class eCParticle_PS;
class eCParticleMaterial;
class eCStrip_PS;
class eCTemplateEntity;

class ENGINE_EXPORT eCParticleModule : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCParticleModule, eCEngineComponentBase)

public:
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 48;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8               GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32              GetProcessingMask() const override { return ms_u32Mask; }
        void               OnProcess() override;
        void               Attach(eCParticleModule * a_pOwner);
        void               Detach();
        eCParticleModule * GetOwner() const { return m_pOwner; }

    private:
        eCParticleModule * m_pOwner = nullptr;
    };

    // What a shared particle material is asked for.
    struct SCreateParticleMaterial
    {
        TSBool m_bBlendBetweenSubdivisions = TSFalse;
    };

    // The master and the instances of one creator template.
    struct SInstanceEntry
    {
        eCParticle_PS *              m_pMaster = nullptr; // held by its own entity
        std::vector<eCParticle_PS *> m_arrInstances;
    };

    static constexpr TSU32 ms_u32InstanceBuckets = 43;
    // The colour component ".a" of a colour link: the blending material's
    // factor is the vertex colour's alpha.
    static constexpr TSU32 ms_u32BlendAlphaComponent = 5;

public:
    static eCParticleModule * GetInstance();

    // How a registered strip drops its device buffers. The strips live in a
    // layer above this one; the strip installs it before it registers.
    using FStripDeviceReset = void (*)(eCStrip_PS *);
    static void SetStripDeviceReset(FStripDeviceReset a_pfnReset);

public:
    eCParticleModule();
    eCParticleModule(eCParticleModule const &)             = delete;
    eCParticleModule & operator=(eCParticleModule const &) = delete;
    ~eCParticleModule() override;

public:
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;
    void     Process() override;

    virtual TSU32 GetProfileLastTicksFirst() const { return m_u32LastProcessTicks; }
    virtual TSU32 GetProfileLastTicksSecond() const { return m_u32LastRenderTicks; }

public:
    void Register(eCParticle_PS * a_pEmitter);
    void Unregister(eCParticle_PS * a_pEmitter);
    void Register(eCStrip_PS * a_pStrip);
    void Unregister(eCStrip_PS * a_pStrip);

    bool            RegisterInstance(eCParticle_PS * a_pEmitter);
    bool            UnregisterInstance(eCParticle_PS * a_pEmitter);
    eCParticle_PS * GetMasterInstance(eCParticle_PS const * a_pEmitter);
    void            OnDestroy(eCParticle_PS const * a_pEmitter);

    // The shared material of the request: slot 1 (subdivision blending) or
    // slot 0 (simple), built on first request. Null when it cannot be built
    // (no resource module, an element that cannot be made); the slot then
    // stays empty and the next request tries again.
    eCParticleMaterial * CreateParticleMaterial(SCreateParticleMaterial const & a_Request);
    eCParticleMaterial * GetParticleMaterial(TSI32 a_iSlot) const
    {
        return a_iSlot == 0 || a_iSlot == 1 ? m_arrParticleMaterials[a_iSlot] : nullptr;
    }

    void AddProfileTicksProcess(TSU32 a_u32Ticks) { m_u32ProcessTicks += a_u32Ticks; }
    void AddProfileTicksRender(TSU32 a_u32Ticks) { m_u32RenderTicks += a_u32Ticks; }

    TSI32           GetEmitterCount() const { return static_cast<TSI32>(m_arrEmitters.size()); }
    eCParticle_PS * GetEmitterAt(TSI32 a_iIndex) const { return m_arrEmitters[a_iIndex]; }
    TSI32           GetStripCount() const { return static_cast<TSI32>(m_arrStrips.size()); }
    eCStrip_PS *    GetStripAt(TSI32 a_iIndex) const { return m_arrStrips[a_iIndex]; }
    // The entry of a template, or null.
    SInstanceEntry const * FindInstanceEntry(eCTemplateEntity const * a_pTemplate) const;
    TSI32                  GetInstanceEntryCount() const;
    CProcessor const &     GetProcessor() const { return m_Processor; }

private:
    struct SNode
    {
        eCTemplateEntity const * m_pKey = nullptr;
        SInstanceEntry           m_Entry;
        SNode *                  m_pNext = nullptr;
    };

    static TSU32                    BucketOf(eCTemplateEntity const * a_pKey);
    static eCTemplateEntity const * KeyOf(eCParticle_PS const * a_pEmitter);
    SNode *                         FindNode(eCTemplateEntity const * a_pKey) const;
    void                            RemoveNode(eCTemplateEntity const * a_pKey);

private:
    static FStripDeviceReset ms_pfnStripDeviceReset;

    CProcessor                   m_Processor;
    std::vector<eCParticle_PS *> m_arrEmitters;
    SNode *                      m_arrBuckets[ms_u32InstanceBuckets] = {};
    std::vector<eCStrip_PS *>    m_arrStrips;
    eCParticleMaterial *         m_arrParticleMaterials[2] = {nullptr, nullptr};
    TSU32                        m_u32LastProcessTicks     = 0;
    TSU32                        m_u32ProcessTicks         = 0;
    TSU32                        m_u32LastRenderTicks      = 0;
    TSU32                        m_u32RenderTicks          = 0;
};

#endif
