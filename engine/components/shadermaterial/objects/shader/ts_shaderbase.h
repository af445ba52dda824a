#ifndef TS_SHADERBASE_H_INCLUDED
#define TS_SHADERBASE_H_INCLUDED

// eCShaderBase: the material shader, root of a material's graph of shader
// elements. It owns the element list (one reference per element), the
// switch-element list, and the material's vertex, pixel and sampler pools
// from which its elements allocate. It is reference counted (a material
// resource holds one reference) and travels as one property object in the
// material's data block: its own version, the element form, then the
// elements, each as a property object.
//
// After reading, the links are resolved (the material's own inputs first,
// then each element's in list order) and every link that would close a
// cycle is cut, so the depth-first walks over the graph always end.
//
// Still to come of the material: shader versions and passes, blending, the
// macro list, fallback and overlay materials. Until then those operations
// answer the empty case: not blended, not masked, no pass set up.

#include <vector>

#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"

class bCMatrix;
class eCTemplateEntityProxy;
struct eSShaderMaterialIllumination;

// 0: no lightmap bound, 1: the mesh's lightmaps bound.
typedef TSI32 eEShaderMaterialLightmapCombi;
// 0 no lightmap, 1 the mesh's lightmaps, 2 a pass's radiosity image; 3 and 4
// are 0 and 1 for a negative pass number.
typedef TSI32 eERadiosityLightmapType;

class ENGINE_EXPORT eCShaderBase : public eCShaderEllementBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderBase, eCShaderEllementBase)

public:
    eCShaderBase();
    ~eCShaderBase() override;

public:
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    void   Destroy() override;
    void   SetSwitch(TSI32 a_iValue) override;
    void   UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                 eCShaderSamplerPool & a_Samplers) override;
    void   CleanupFileNames() override;
    using eCShaderEllementBase::Prefetch;
    using eCShaderEllementBase::UpdateShaderConstants;

    virtual bool IsBlended() const;
    virtual bool IsMasked() const;
    virtual bool IsRefracted() const;
    virtual void Prefetch(TSI32 a_iParam);
    // How many copies one instanced draw may hold.
    virtual TSU8 GetMaxInstanceCount() const;
    // Per-instance constants of instance slot a_iSlot.
    virtual void SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot);
    virtual void SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot);
    // True when the depth-only pass is set up and the caller is to draw.
    virtual bool ExecuteSpecialPass(bool a_bFlag);
    // True when the radiosity pass of that lightmap type is set up.
    virtual bool ExecuteRadiosityPass(eERadiosityLightmapType a_enuType);
    // The number of passes for that illumination and lightmap combination.
    virtual TSI32 GetPasses(TSI32 a_iPassArgument, eSShaderMaterialIllumination * a_pIllumination,
                            eEShaderMaterialLightmapCombi a_enuCombination, bool a_bInstanced, TSU8 a_u8Byte);

public:
    // Appends (no duplicate check), references, owns; a switch element joins
    // the switch list. True.
    bool AddEllement(eCShaderEllementBase * a_pEllement);
    bool RemoveEllement(eCShaderEllementBase * a_pEllement);
    // False when already listed.
    bool AddSwitchEllement(eCShaderEllementBase * a_pEllement);
    // From the end; false when not listed.
    bool                   RemoveSwitchEllement(eCShaderEllementBase * a_pEllement);
    eCShaderEllementBase * GetShaderEllement(TSI32 a_iIndex) const;
    // The first element with that token.
    eCShaderEllementBase * GetShaderEllement(bCGuid const & a_Token) const;
    TSI32                  GetShaderEllementCount() const;
    TSI32                  GetSwitchEllementCount() const;

    // Resets the three pools' allocation, marks every element pending and
    // lets the graph write its constants from the material's inputs.
    void UpdateShaderConstants();

    eCShaderConstantPool & GetVertexShaderConstantPool() { return m_VertexPool; }
    eCShaderConstantPool & GetPixelShaderConstantPool() { return m_PixelPool; }
    eCShaderSamplerPool &  GetShaderSamplerPool() { return m_SamplerPool; }

    // Links cut because they closed a cycle, in the last resolve.
    TSI32 GetCutLinkCount() const { return m_iCutLinks; }

protected:
    void ResolveProxies(eCShaderEllementBase * a_pEllement);
    // Resolves every link, then cuts those that close a cycle.
    void ResolveAll();
    void RemoveAllEllements();

private:
    void CutCycles();

private:
    eCShaderConstantPool                m_VertexPool;
    eCShaderConstantPool                m_PixelPool;
    eCShaderSamplerPool                 m_SamplerPool;
    std::vector<eCShaderEllementBase *> m_arrEllements;
    std::vector<eCShaderEllementBase *> m_arrSwitchEllements;
    TSI32                               m_iCutLinks = 0;
};

#endif
