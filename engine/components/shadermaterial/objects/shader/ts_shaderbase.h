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
// Its properties say how it blends with the frame (the blend table below),
// the alpha reference of a masked material, the highest shader model it
// may use, whether its passes take the admin's depth bias and whether its
// alpha is ignored for sorting.
//
// Still to come of the material: shader versions and passes, the macro
// list, fallback and overlay materials. Until then those operations answer
// the empty case: no pass set up.

#include <vector>

#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"

class bCMatrix;
class eCTemplateEntityProxy;
struct eSShaderMaterialIllumination;
struct eSShaderRenderStates;
class eCShaderMacroList;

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
    // MaxShaderVersion 3_0, BlendMode Normal, UseDepthBias and
    // TradeAlphaAsSolid off, RenderPriority 0.
    bEResult PostInitializeProperties() override;
    // ("XFX_MASKED", "true") for a masked material, then the element walk.
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    using eCShaderEllementBase::Prefetch;
    using eCShaderEllementBase::UpdateShaderConstants;

    // True: the material's pixels carry an alpha that blending may read.
    virtual bool HasOpacity() const;
    // False with TradeAlphaAsSolid; for Normal, HasOpacity or IsRefracted;
    // false for Masked; true for every other mode.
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
    // --- properties ---
    // Each setter brackets the write with the change notifications.
    eEShaderMaterialBlendMode GetBlendMode() const { return m_enuBlendMode; }
    void                      SetBlendMode(eEShaderMaterialBlendMode a_enuMode);
    // The alpha reference of a masked material, 0 to 255 (the shader sees
    // it divided by 256). A fresh material holds 0, what binding gives a
    // number property; constructed alone it holds 0 too.
    TSU8 const &            GetMaskReference() const { return m_u8MaskReference; }
    TSU8 &                  AccessMaskReference() { return m_u8MaskReference; }
    void                    SetMaskReference(TSU8 const & a_u8Reference);
    eEShaderMaterialVersion GetMaxShaderVersion() const { return m_enuMaxShaderVersion; }
    void                    SetMaxShaderVersion(eEShaderMaterialVersion a_enuVersion);
    bool const &            GetUseDepthBias() const { return m_bUseDepthBias; }
    bool &                  AccessUseDepthBias() { return m_bUseDepthBias; }
    void                    SetUseDepthBias(bool const & a_bUse);
    bool const &            GetTradeAlphaAsSolid() const { return m_bTradeAlphaAsSolid; }
    bool &                  AccessTradeAlphaAsSolid() { return m_bTradeAlphaAsSolid; }
    void                    SetTradeAlphaAsSolid(bool const & a_bSolid);
    TSI32 const &           GetRenderPriority() const { return m_iRenderPriority; }
    TSI32 &                 AccessRenderPriority() { return m_iRenderPriority; }
    void                    SetRenderPriority(TSI32 const & a_iPriority);

    // --- render states ---
    // The blending fields of a_States for this material's blend mode; an
    // additive pass adds onto pixels already drawn, a_fAlpha is the
    // object's global alpha. An unknown mode changes nothing.
    void FillBlendingRenderStates(eSShaderRenderStates & a_States, bool a_bAdditive, TSF32 a_fAlpha) const;
    // Hand the admin the record of a single element's preview, or of the
    // debug view's mode a_iMode (1 to 9).
    void SetPreviewRenderStates() const;
    void SetIndicatorRenderStates(TSI32 a_iMode) const;
    // The two records themselves. Their alpha test always passes
    // (compare always, reference 0), so it never hides a preview.
    static void GetPreviewRenderStates(eSShaderRenderStates & a_States);
    static void GetIndicatorRenderStates(eSShaderRenderStates & a_States, TSI32 a_iMode);

    // --- compiling ---
    // The compiler's macro list from the declarations the material's
    // elements gave. With a_bRemap, texture-coordinate interpolators whose
    // vertex expressions are equal are merged: the "XFX_VS_TEX<i>"
    // declarations are renumbered by value (first met from the end, 0 up)
    // and every "XFX_PS_TEX<i>" reference follows its interpolator's new
    // number. Then the admin's own declarations are appended. The list owns
    // its strings.
    void SetupShaderMacros(eCShaderMacroList & a_List, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                           bool a_bRemap);

    // --- editor ---
    // Lays the graph out left to right: every element back at the origin,
    // then each input's element in a column right of its consumer (64
    // pixels per input to place, 32 between rows), a consumer centred on
    // its inputs, the material at (32, 32). An element already placed keeps
    // its place; a link that would lead back into the element being placed
    // is not followed.
    void AutoArangeLayout();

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
    // Places a_pEllement's subtree from (x, y); answers the subtree's
    // height.
    TSI32 AutoArangeEllement(eCShaderEllementBase * a_pEllement, TSI32 a_iX, TSI32 a_iY);
    void  ResolveProxies(eCShaderEllementBase * a_pEllement);
    // Resolves every link, then cuts those that close a cycle.
    void ResolveAll();
    void RemoveAllEllements();

private:
    void CutCycles();

private:
    bTPropertyContainer<eEShaderMaterialBlendMode> m_enuBlendMode        = eEShaderMaterialBlendMode_Normal;
    TSU8                                           m_u8MaskReference     = 0;
    bTPropertyContainer<eEShaderMaterialVersion>   m_enuMaxShaderVersion = eEShaderMaterialVersion_3_0;
    bool                                           m_bUseDepthBias       = false;
    bool                                           m_bTradeAlphaAsSolid  = false;
    TSI32                                          m_iRenderPriority     = 0;

    eCShaderConstantPool                m_VertexPool;
    eCShaderConstantPool                m_PixelPool;
    eCShaderSamplerPool                 m_SamplerPool;
    std::vector<eCShaderEllementBase *> m_arrEllements;
    std::vector<eCShaderEllementBase *> m_arrSwitchEllements;
    TSI32                               m_iCutLinks = 0;
    // The elements whose inputs are being laid out.
    std::vector<eCShaderEllementBase *> m_arrArranging;
};

#endif
