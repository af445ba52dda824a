/*
 * Keeps the state that particle emitters share: lists of emitters and strips, two materials built
 * on demand, and a hash table that groups instanced emitters by the template entity their own
 * entity came from. A device reset walks the two lists. Once a template has a registered instance,
 * GetMasterInstance clones an emitter onto an unrendered entity and returns that same clone until
 * it goes away. Removing the last instance kills the master's entity and drops the table entry,
 * while OnDestroy clears the pointer of a master that is destroyed. A nested processor object
 * forwards its processing calls to the module.
 */
#include "engine/components/particles/ts_particlemodule.h"

#include <algorithm>
#include <cstdint>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/particles/ts_particlematerial.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcblend.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCParticleModule, eCEngineComponentBase)

eCParticleModule::FStripDeviceReset eCParticleModule::ms_pfnStripDeviceReset = nullptr;

// One hook serves the whole class. ResetResources calls it for each registered strip, and a null
// hook leaves the strips out of the reset.
void eCParticleModule::SetStripDeviceReset(FStripDeviceReset a_pfnReset)
{
    ms_pfnStripDeviceReset = a_pfnReset;
}

namespace
{
    // The last place of an element in a registry, or -1.
    template <typename T> TSI32 FindFromEnd(std::vector<T *> const & a_arrItems, T const * a_pItem)
    {
        // The index is signed so that an empty list starts at -1 and skips the loop.
        for (TSI32 i = static_cast<TSI32>(a_arrItems.size()) - 1; i >= 0; --i)
            if (a_arrItems[i] == a_pItem)
                return i;
        return -1;
    }
} // namespace

eCParticleModule * eCParticleModule::GetInstance()
{
    // The string matches the name the constructor registers the module under. The accessor is a
    // function static, so it is constructed on the first call only.
    static eTModuleAccessor<eCParticleModule> s_Accessor("eCParticleModule");
    return s_Accessor.Get();
}

// --- the processible -----------------------------------------------------------------------------

eCParticleModule::CProcessor::~CProcessor()
{
    Detach();
}

void eCParticleModule::CProcessor::OnProcess()
{
    if (m_pOwner)
        m_pOwner->OnProcess();
}

void eCParticleModule::CProcessor::Attach(eCParticleModule * a_pOwner)
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Attaching again, even to another owner, leaves the processor first, so this object is not
    // registered twice.
    if (m_pOwner && IsRegistered())
        Processor.Unregister(this);
    m_pOwner = a_pOwner;
    Processor.Register(this);
}

void eCParticleModule::CProcessor::Detach()
{
    if (m_pOwner && IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    // Without an owner a second call does nothing. That matters at teardown: the module's
    // destructor detaches, and then this object's own destructor detaches again.
    m_pOwner = nullptr;
}

// --- life ----------------------------------------------------------------------------------------

eCParticleModule::eCParticleModule()
{
    g_RegisterEngineComponent(*this, "eCParticleModule");
    m_Processor.Attach(this);
}

eCParticleModule::~eCParticleModule()
{
    m_arrStrips.clear();
    // The head is taken by reference, so each bucket is null once its chain is freed. The next
    // pointer is read before the delete because it lives in the node. Masters are not deleted
    // here, since they are property sets of scene entities.
    for (SNode *& pHead : m_arrBuckets)
        while (pHead)
        {
            SNode * const pNext = pHead->m_pNext;
            delete pHead;
            pHead = pNext;
        }
    m_arrEmitters.clear();
    m_Processor.Detach();
    // A module that was never shut down still owns its materials.
    for (eCParticleMaterial *& pMaterial : m_arrParticleMaterials)
    {
        delete pMaterial;
        pMaterial = nullptr;
    }
}

bEResult eCParticleModule::PostInitialize()
{
    return bEResult_Ok;
}

bEResult eCParticleModule::RestoreResources(TSBool)
{
    return bEResult_Ok;
}

bEResult eCParticleModule::Shutdown()
{
    // Nulling each slot keeps the destructor from deleting the same material twice, and lets a
    // later CreateParticleMaterial build a new one.
    for (eCParticleMaterial *& pMaterial : m_arrParticleMaterials)
    {
        delete pMaterial;
        pMaterial = nullptr;
    }
    return bEResult_Ok;
}

bEResult eCParticleModule::ResetResources(TSBool)
{
    // A copy of each list: a reset may not change them, but a walk over a
    // copy stays sound when one does.
    std::vector<eCParticle_PS *> const arrEmitters = m_arrEmitters;
    for (eCParticle_PS * pEmitter : arrEmitters)
        pEmitter->OnDeviceReset();
    std::vector<eCStrip_PS *> const arrStrips = m_arrStrips;
    if (ms_pfnStripDeviceReset)
        for (eCStrip_PS * pStrip : arrStrips)
            ms_pfnStripDeviceReset(pStrip);
    return bEResult_Ok;
}

void eCParticleModule::Process()
{
    // The counts must be saved before they are cleared. With 120 process ticks gathered, the last
    // value becomes 120 and the running one restarts at 0.
    m_u32LastProcessTicks = m_u32ProcessTicks;
    m_u32LastRenderTicks  = m_u32RenderTicks;
    m_u32ProcessTicks     = 0;
    m_u32RenderTicks      = 0;
}

namespace
{
    // A new shader element with its properties set up, one reference for the
    // caller; null when it cannot be made.
    template <typename T> T * NewParticleEllement()
    {
        T * pEllement = T::NewObject();
        if (pEllement)
            pEllement->PostInitializeProperties();
        return pEllement;
    }

    // Accepts null, so the builders can release everything they tried to make without tracking
    // which step failed.
    template <typename T> void ReleaseParticleEllement(T *& a_pEllement)
    {
        if (a_pEllement)
            a_pEllement->ReleaseReference();
        a_pEllement = nullptr;
    }

    eCColorSrcSampler * NewParticleSampler(TSI32 a_iTexCoordSet)
    {
        eCColorSrcSampler * pSampler = NewParticleEllement<eCColorSrcSampler>();
        if (pSampler)
            pSampler->GetTexCoordSrc().SetVertexTexCoord(a_iTexCoordSet);
        return pSampler;
    }

    eCParticleMaterial * BuildSimpleParticleMaterial()
    {
        // Each object is made only if the one before it exists, so a failure leaves the later
        // pointers null and control falls through to the releases.
        eCColorSrcSampler *        pSampler  = NewParticleSampler(0);
        eCShaderParticle *         pShader   = pSampler ? NewParticleEllement<eCShaderParticle>() : nullptr;
        eCParticleMaterialSimple * pMaterial = pShader ? new eCParticleMaterialSimple : nullptr;
        // Without a material resource nothing would keep the shader alive, so the material is
        // given up and the result is null.
        if (pMaterial && !pMaterial->GetMaterial())
        {
            delete pMaterial;
            pMaterial = nullptr;
        }
        if (pMaterial)
        {
            // The shader has to take its hold on the sampler before the local references are
            // dropped below, because the pointer the material keeps is not counted.
            pShader->AddEllement(pSampler);
            pShader->GetColorSrcDiffuse().SetShaderEllement(pSampler);
            pMaterial->SetShader(pShader);
            pMaterial->SetSampler(pSampler);
        }
        // The shader holds the sampler, the material resource the shader.
        ReleaseParticleEllement(pSampler);
        ReleaseParticleEllement(pShader);
        return pMaterial;
    }

    eCParticleMaterial * BuildBlendingParticleMaterial()
    {
        eCColorSrcSampler *                   pSampler1 = NewParticleSampler(0);
        eCColorSrcSampler *                   pSampler2 = NewParticleSampler(1);
        eCColorSrcVertexColor *               pVertex   = NewParticleEllement<eCColorSrcVertexColor>();
        eCColorSrcBlend *                     pBlend    = NewParticleEllement<eCColorSrcBlend>();
        eCShaderParticle *                    pShader   = NewParticleEllement<eCShaderParticle>();
        eCParticleMaterialBlendSubdivisions * pMaterial = nullptr;
        // All five elements are requested up front and any may be null; a material is made only
        // when the set is complete.
        if (pSampler1 && pSampler2 && pVertex && pBlend && pShader)
        {
            pMaterial = new eCParticleMaterialBlendSubdivisions;
            if (!pMaterial->GetMaterial())
            {
                delete pMaterial;
                pMaterial = nullptr;
            }
        }
        if (pMaterial)
        {
            // The samplers for coordinate sets 0 and 1 become the two blend inputs, and one
            // component of the vertex colour becomes the weight. The diffuse input then reads the
            // blend, not a sampler.
            pBlend->GetColorSrc1().SetShaderEllement(pSampler1);
            pBlend->GetColorSrc2().SetShaderEllement(pSampler2);
            pBlend->GetBlendSrc().SetShaderEllement(pVertex);
            pBlend->GetBlendSrc().SetColorComponent(eCParticleModule::ms_u32BlendAlphaComponent);
            pShader->AddEllement(pSampler1);
            pShader->AddEllement(pSampler2);
            pShader->AddEllement(pVertex);
            pShader->AddEllement(pBlend);
            pShader->GetColorSrcDiffuse().SetShaderEllement(pBlend);
            pMaterial->SetShader(pShader);
            pMaterial->SetSamplers(pSampler1, pSampler2);
        }
        ReleaseParticleEllement(pSampler1);
        ReleaseParticleEllement(pSampler2);
        ReleaseParticleEllement(pVertex);
        ReleaseParticleEllement(pBlend);
        ReleaseParticleEllement(pShader);
        return pMaterial;
    }
} // namespace

eCParticleMaterial * eCParticleModule::CreateParticleMaterial(SCreateParticleMaterial const & a_Request)
{
    // Slot 0 is the simple material, slot 1 the blending one. A failed build leaves its slot null,
    // so the next request tries again. The module keeps ownership: callers must not delete the
    // result or use it after Shutdown.
    TSI32 const iSlot = a_Request.m_bBlendBetweenSubdivisions ? 1 : 0;
    if (!m_arrParticleMaterials[iSlot])
        m_arrParticleMaterials[iSlot] = iSlot ? BuildBlendingParticleMaterial() : BuildSimpleParticleMaterial();
    return m_arrParticleMaterials[iSlot];
}

// --- registries ----------------------------------------------------------------------------------

void eCParticleModule::Register(eCParticle_PS * a_pEmitter)
{
    // Null and duplicates are ignored, so an emitter is listed at most once and a single
    // Unregister removes it entirely.
    if (a_pEmitter && FindFromEnd(m_arrEmitters, a_pEmitter) < 0)
        m_arrEmitters.push_back(a_pEmitter);
}

void eCParticleModule::Unregister(eCParticle_PS * a_pEmitter)
{
    TSI32 const iIndex = a_pEmitter ? FindFromEnd(m_arrEmitters, a_pEmitter) : -1;
    if (iIndex >= 0)
        m_arrEmitters.erase(m_arrEmitters.begin() + iIndex);
}

void eCParticleModule::Register(eCStrip_PS * a_pStrip)
{
    if (a_pStrip && FindFromEnd(m_arrStrips, a_pStrip) < 0)
        m_arrStrips.push_back(a_pStrip);
}

void eCParticleModule::Unregister(eCStrip_PS * a_pStrip)
{
    TSI32 const iIndex = a_pStrip ? FindFromEnd(m_arrStrips, a_pStrip) : -1;
    if (iIndex >= 0)
        m_arrStrips.erase(m_arrStrips.begin() + iIndex);
}

// --- masters -------------------------------------------------------------------------------------

TSU32 eCParticleModule::BucketOf(eCTemplateEntity const * a_pKey)
{
    // The low four address bits are dropped because they hardly differ between aligned objects.
    // Address 0x1230 gives 0x123, which is 291, and the modulo then picks the bucket.
    return static_cast<TSU32>((reinterpret_cast<uintptr_t>(a_pKey) >> 4) % ms_u32InstanceBuckets);
}

eCTemplateEntity const * eCParticleModule::KeyOf(eCParticle_PS const * a_pEmitter)
{
    // Null means the emitter cannot take part in instancing: no emitter, no entity, or an entity
    // without a creator. The key is read afresh on each call, so the creator must not change
    // between RegisterInstance and UnregisterInstance, or the entry will not be found.
    if (!a_pEmitter)
        return nullptr;
    eCEntity const * pEntity = a_pEmitter->GetEntity();
    return pEntity ? pEntity->GetCreator() : nullptr;
}

eCParticleModule::SNode * eCParticleModule::FindNode(eCTemplateEntity const * a_pKey) const
{
    for (SNode * pNode = m_arrBuckets[BucketOf(a_pKey)]; pNode; pNode = pNode->m_pNext)
        if (pNode->m_pKey == a_pKey)
            return pNode;
    return nullptr;
}

void eCParticleModule::RemoveNode(eCTemplateEntity const * a_pKey)
{
    // Walks the links rather than the nodes, so removing the head of a chain and removing a later
    // node are the same assignment.
    for (SNode ** ppNode = &m_arrBuckets[BucketOf(a_pKey)]; *ppNode; ppNode = &(*ppNode)->m_pNext)
        if ((*ppNode)->m_pKey == a_pKey)
        {
            SNode * const pGone = *ppNode;
            *ppNode             = pGone->m_pNext;
            delete pGone;
            return;
        }
}

eCParticleModule::SInstanceEntry const * eCParticleModule::FindInstanceEntry(eCTemplateEntity const * a_pTemplate) const
{
    // The returned entry lives inside the node, so the pointer is good only until the template's
    // last instance is unregistered. A null template finds nothing, because RegisterInstance
    // refuses null keys.
    SNode const * const pNode = FindNode(a_pTemplate);
    return pNode ? &pNode->m_Entry : nullptr;
}

TSI32 eCParticleModule::GetInstanceEntryCount() const
{
    TSI32 iCount = 0;
    for (SNode const * pHead : m_arrBuckets)
        for (SNode const * pNode = pHead; pNode; pNode = pNode->m_pNext)
            ++iCount;
    return iCount;
}

bool eCParticleModule::RegisterInstance(eCParticle_PS * a_pEmitter)
{
    eCTemplateEntity const * const pKey = KeyOf(a_pEmitter);
    if (!pKey)
        return false;
    if (SNode * const pNode = FindNode(pKey))
    {
        // An emitter already in the group is refused, so false covers both a duplicate and an
        // emitter without a key.
        if (FindFromEnd(pNode->m_Entry.m_arrInstances, a_pEmitter) >= 0)
            return false;
        pNode->m_Entry.m_arrInstances.push_back(a_pEmitter);
        return true;
    }
    SNode * const pNode = new SNode;
    pNode->m_pKey       = pKey;
    pNode->m_Entry.m_arrInstances.push_back(a_pEmitter);
    // The new node goes to the front of its chain, and the reference makes the last assignment
    // update the bucket itself.
    SNode *& pHead = m_arrBuckets[BucketOf(pKey)];
    pNode->m_pNext = pHead;
    pHead          = pNode;
    return true;
}

bool eCParticleModule::UnregisterInstance(eCParticle_PS * a_pEmitter)
{
    eCTemplateEntity const * const pKey  = KeyOf(a_pEmitter);
    SNode * const                  pNode = pKey ? FindNode(pKey) : nullptr;
    if (!pNode)
        return false;
    std::vector<eCParticle_PS *> & arrInstances = pNode->m_Entry.m_arrInstances;
    TSI32 const                    iIndex       = FindFromEnd(arrInstances, a_pEmitter);
    if (iIndex < 0)
        return false;
    arrInstances.erase(arrInstances.begin() + iIndex);
    // With two instances, the first removal leaves one and the master stays; the second empties
    // the list and ends both master and entry. The node is removed after Kill, so an OnDestroy
    // call arising from it still finds the entry to clear.
    if (arrInstances.empty())
    {
        if (eCParticle_PS * const pMaster = pNode->m_Entry.m_pMaster)
            if (eCEntity * const pMasterEntity = pMaster->GetEntity())
                pMasterEntity->Kill();
        RemoveNode(pKey);
    }
    return true;
}

eCParticle_PS * eCParticleModule::GetMasterInstance(eCParticle_PS const * a_pEmitter)
{
    eCTemplateEntity const * const pKey  = KeyOf(a_pEmitter);
    SNode * const                  pNode = pKey ? FindNode(pKey) : nullptr;
    // A master exists only for a template with a registered instance, so RegisterInstance has to
    // come first for some emitter of that template.
    if (!pNode)
        return nullptr;
    if (pNode->m_Entry.m_pMaster)
        return pNode->m_Entry.m_pMaster;

    // The emitter cannot be null here, since KeyOf would have returned null and ended the call
    // above.
    eCGeometryEntity const * const pOwner   = a_pEmitter->GetGeometryEntity();
    eCContextBase * const          pContext = pOwner ? const_cast<eCContextBase *>(pOwner->GetContext()) : nullptr;
    if (!pContext)
        return nullptr;
    eCNode * const pMade = pContext->CreateSpecificEntity();
    if (!pMade)
        return nullptr;
    eCGeometryEntity * const pEntity = pMade->QueryGeometryEntity();
    if (!pEntity)
    {
        pMade->ReleaseReference();
        return nullptr;
    }
    if (eCNode * const pGraph = pContext->GetGraph())
        pEntity->MoveToWorldNode(pGraph->QueryGeometryEntity());
    // The scene keeps the entity from here on.
    pMade->ReleaseReference();
    pEntity->SetTemporary();
    pEntity->EnableRendering(TSFalse);

    // The master copies the emitter that happens to ask first. Later callers of the same template
    // get that copy, whatever their own property values are.
    bCAccessorPropertyObject const Source(static_cast<bCObjectBase const *>(a_pEmitter));
    bCAccessorPropertyObject       Clone   = Source.Clone();
    bCObjectBase * const           pObject = Clone.GetNativeObject();
    eCParticle_PS * const          pMaster =
        pObject && pObject->IsKindOf(&eCParticle_PS::GetThisType()) ? static_cast<eCParticle_PS *>(pObject) : nullptr;
    if (!pMaster || !pEntity->AddPropertySet(pMaster))
    {
        pEntity->Kill();
        return nullptr;
    }
    // Stored only once the entity has accepted the clone, so a failed attempt leaves the entry
    // without a master and the next call tries again.
    pNode->m_Entry.m_pMaster = pMaster;
    // The clone may carry the instanced flag of its source. OnDestroy ignores instanced emitters,
    // so with the flag left set the entry would keep pointing at a destroyed master.
    pMaster->SetInstanced(false);
    pMaster->SetSecondsBeforeInactive(-1.0f);
    return pMaster;
}

void eCParticleModule::OnDestroy(eCParticle_PS const * a_pEmitter)
{
    if (!a_pEmitter || a_pEmitter->GetInstanced())
        return;
    // The master sits on an entity of its own, not on one found through the template key, so the
    // whole table is searched by pointer.
    for (SNode * pHead : m_arrBuckets)
        for (SNode * pNode = pHead; pNode; pNode = pNode->m_pNext)
            if (pNode->m_Entry.m_pMaster == a_pEmitter)
            {
                // Only the pointer is cleared. The node stays with its instances, and the next
                // GetMasterInstance for that template makes a new master.
                pNode->m_Entry.m_pMaster = nullptr;
                return;
            }
}
