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
// Drawing goes through the material's versions: slots 0 to 3 hold its
// compiled forms for the shader models 1_1, 1_4, 2_0 and 3_0 (empty where
// the class offers none). GetPasses fills one pass list shared by every
// material and ExecutePass(i) has the pass's version run it; a pass that
// fails marks the material failed. Every material also owns an indicator
// version: while the admin shows a debug view it draws the material's
// passes (after them in wireframe mode 8). A failed material draws its
// fallback material instead while fallbacks are on and the fallback has a
// shader (a fallback that failed too hands on to its own fallback; a chain
// that comes back to a material it passed ends at the error marker), else
// its indicator draws the error marker (mode 9) while error handling is
// on. The overlay materials (burned, frozen, highlighted) add their passes
// after the material's own when the draw asks for them and their data is
// loaded; they are asked for in the background, so the first frame may
// draw without them.
//
// Material resources live in a later engine folder: the resource system
// installs the hooks through which a material finds a material resource by
// name, asks for its shader and names it. Without hooks there is no
// fallback and no overlay. The names are kept as given, so a name whose
// resource is missing is still written back, and looked up when needed.

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/components/shadermaterial/ts_shadermaterialversiontypes.h"

class bCMatrix;
class bCVector;
class bCVector2;
class eCMaterialResource2;
class eCTemplateEntityProxy;
struct eSShaderMaterialIllumination;
struct eSShaderRenderStates;
class eCShaderMacroList;
class eCShaderConstantsBase;
class eCShaderVersionBase;
class eCShaderVersionIndicator_2_0;
class eCShaderVersionPreview_2_0;
struct eSShaderMaterialPass;
template <typename T> class bTValArray;

class ENGINE_EXPORT eCShaderBase : public eCShaderEllementBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderBase, eCShaderEllementBase)

public:
    struct SMaterialHooks
    {
        // The material resource of a name; null for none.
        eCMaterialResource2 * (*m_pfnFind)(bCString const & a_strName) = nullptr;
        // Asks for the resource's data, at once (a_bWait) or in the
        // background, and answers its shader: null while its data is not
        // there or when it has none.
        eCShaderBase * (*m_pfnShader)(eCMaterialResource2 * a_pMaterial, bool a_bWait) = nullptr;
        // The resource's file name.
        bCString (*m_pfnName)(eCMaterialResource2 const * a_pMaterial) = nullptr;
    };
    static void                   SetMaterialHooks(SMaterialHooks const & a_Hooks);
    static SMaterialHooks const & GetMaterialHooks();

public:
    eCShaderBase();
    // A copy shares the source's elements, taking its own reference on
    // each, and carries its properties, overlays and pools; it has no shader
    // versions (they are built again on demand) and is not registered with
    // the admin.
    eCShaderBase(eCShaderBase const & a_Source);
    eCShaderBase & operator=(eCShaderBase const & a_Source);
    ~eCShaderBase() override;

public:
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    void   Destroy() override;
    // Creates the versions the class offers, then the element.
    bEResult Create() override;
    void     SetSwitch(TSI32 a_iValue) override;
    void     UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                   eCShaderSamplerPool & a_Samplers) override;
    void     CleanupFileNames() override;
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
    // Prefetches what the elements linked to the inputs need, for the
    // version a draw would take (advanced from 2_0 on). True when all of it
    // is there.
    virtual bool Prefetch(TSI32 a_iParam);
    // How many copies one instanced draw may hold.
    virtual TSU8 GetMaxInstanceCount() const;
    // Per-instance constants of instance slot a_iSlot.
    virtual void  SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot);
    virtual void  SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot);
    virtual TSF32 GetGlobalAlpha(TSI32 a_iSlot) const;
    // Per-object constants of skinned, morphed, tree and vegetation
    // materials; none here (0 bones, nothing written).
    virtual TSI32 GetMaxBoneMatrixCount() const;
    virtual void  SetBoneMatrix(TSI32 a_iBone, bCMatrix const & a_matBone);
    virtual void  SetMorphTargetWeights(bCVector const & a_vecWeights);
    virtual void  SetSpeedTreeInstanceData(bCVector2 const & a_vecData, TSI32 a_iSlot);
    virtual void  SetVegationAlpha(TSF32 a_fNear, TSF32 a_fFar);
    // True when the depth-only pass is set up and the caller is to draw:
    // the admin's current version slot (no clamp, no step down) runs it.
    virtual bool ExecuteSpecialPass(bool a_bFlag);
    // True when ExecuteSpecialPass(true) sets up the depth-only pass for
    // instanced copies (a world matrix and alpha per instance slot, the
    // geometry repeated by the stream frequency), so that the copies of one
    // mesh may write their depth in batches; none in the base.
    virtual bool HasInstancedSpecialPass() const;
    // True when the radiosity pass of that lightmap type is set up.
    virtual bool ExecuteRadiosityPass(eERadiosityLightmapType a_enuType);
    // Creating and destroying the version of one slot; the base offers
    // none (false).
    virtual bool CreateShaderVersion(eEShaderMaterialVersion a_enuVersion);
    virtual void DestroyShaderVersion(eEShaderMaterialVersion a_enuVersion);
    // The constant set shared by the materials of this class; none here.
    virtual eCShaderConstantsBase * GetGlobalShaderConstants();
    // Uploads for a pass about to draw: the class's constant set (in full
    // when another set went last), the material's vertex and pixel pools
    // and samplers (in full when another material went last, restricted to
    // the sampler units of a_u16SamplerMask, the ones the pixel shader
    // uses), then the admin's changed registers.
    virtual void ExecuteShaderConstants(TSU16 a_u16SamplerMask);
    // The chosen version's passes, then those of the overlays a_u8Overlays
    // names (bit 0 burned, 1 frozen, 2 highlighted) whose shader is loaded,
    // with the same switch value and no overlays of their own; false
    // without a version.
    virtual bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                             eSShaderMaterialIllumination * a_pIllumination,
                             eEShaderMaterialLightmapCombi a_enuCombination, bool a_bInstanced, TSU8 a_u8Overlays);
    // Pass a_iPass of the shared list: the switch elements get its switch
    // value (last to first), the admin's depth bias follows UseDepthBias,
    // and the pass's version runs it. A failure marks the material failed;
    // an index outside the list is false.
    virtual bool ExecutePass(TSI32 a_iPass);

    // Empties the shared pass list, fills it with this draw's passes and
    // answers their number: a failed material's fallback or error marker
    // (see above), else its own passes and the debug view's.
    TSI32 GetPasses(TSI32 a_iSwitchValue, eSShaderMaterialIllumination * a_pIllumination,
                    eEShaderMaterialLightmapCombi a_enuCombination, bool a_bInstanced, TSU8 a_u8Overlays);
    // The passes of the last GetPasses.
    static bTValArray<eSShaderMaterialPass> const & GetPassList();
    // Forgets the material and the constant set that went last, so the
    // next pass uploads everything.
    static void ResetActives();
    // The pass list and the active pointers are shared by every material
    // and unguarded: debug builds stop when a material draws on another
    // thread than the one that drew first.
    static void AssertRenderThread();

    // --- versions ---
    // Slot 0 to 3; null when empty or outside.
    eCShaderVersionBase * GetShaderVersion(eEShaderMaterialVersion a_enuVersion) const;
    // The version a draw uses: the slot of the smaller of MaxShaderVersion
    // and the admin's current version, stepping down past empty slots.
    eCShaderVersionBase * ChooseShaderVersion() const;
    // The slot ChooseShaderVersion takes; 1_1 when there is none.
    eEShaderMaterialVersion ChooseShaderVersionSlot() const;
    // The debug-view version every material owns from Create on.
    eCShaderVersionIndicator_2_0 * GetIndicatorVersion() const { return m_pIndicatorVersion; }
    // False above the smaller of MaxShaderVersion and the admin's maximum;
    // true for an empty slot; else the version compiles its main variants
    // and the special passes 0, 2, 3 and 4 with both options.
    bool CompileVersion(eEShaderMaterialVersion a_enuVersion, bool a_bForce);
    // 1_1, 1_4, 2_0 and 3_0 in turn. True.
    bool CompileAll(bool a_bForce);
    bool CompileSpecialPass(eEShaderMaterialVersion a_enuVersion, eEShaderMaterialSpecialPassType a_enuType,
                            eEShaderMaterialSpecialPassOption a_enuOption);
    // Every version drops its compiled variants; the failed flag clears.
    void ClearConstantTables();
    bool IsFailed() const { return m_bFailed; }

public:
    // --- properties ---
    // Each setter brackets the write with the change notifications.
    eEShaderMaterialBlendMode                        GetBlendMode() const { return m_enuBlendMode; }
    bTPropertyContainer<eEShaderMaterialBlendMode> & AccessBlendMode() { return m_enuBlendMode; }
    void                                             SetBlendMode(eEShaderMaterialBlendMode a_enuMode);
    // The alpha reference of a masked material, 0 to 255 (the shader sees
    // it divided by 256). A fresh material holds 0, what binding gives a
    // number property; constructed alone it holds 0 too.
    TSU8 const &                                   GetMaskReference() const { return m_u8MaskReference; }
    TSU8 &                                         AccessMaskReference() { return m_u8MaskReference; }
    void                                           SetMaskReference(TSU8 const & a_u8Reference);
    eEShaderMaterialVersion                        GetMaxShaderVersion() const { return m_enuMaxShaderVersion; }
    bTPropertyContainer<eEShaderMaterialVersion> & AccessMaxShaderVersion() { return m_enuMaxShaderVersion; }
    void                                           SetMaxShaderVersion(eEShaderMaterialVersion a_enuVersion);
    bool const &                                   GetUseDepthBias() const { return m_bUseDepthBias; }
    bool &                                         AccessUseDepthBias() { return m_bUseDepthBias; }
    void                                           SetUseDepthBias(bool const & a_bUse);
    bool const &                                   GetTradeAlphaAsSolid() const { return m_bTradeAlphaAsSolid; }
    bool &                                         AccessTradeAlphaAsSolid() { return m_bTradeAlphaAsSolid; }
    void                                           SetTradeAlphaAsSolid(bool const & a_bSolid);
    TSI32 const &                                  GetRenderPriority() const { return m_iRenderPriority; }
    TSI32 &                                        AccessRenderPriority() { return m_iRenderPriority; }
    void                                           SetRenderPriority(TSI32 const & a_iPriority);
    // The name of the material drawn instead once this one failed.
    bCString const & GetFallbackMaterial() const { return m_strFallbackMaterial; }
    bCString &       AccessFallbackMaterial() { return m_strFallbackMaterial; }
    void             SetFallbackMaterial(bCString const & a_strName);
    // The fallback's resource, looked up by its name through the hooks on
    // every call (a material keeps no pointer into the resource caches, so
    // a resource that goes never leaves one behind); null without one.
    eCMaterialResource2 * GetFallbackMaterialResource() const;

    // --- overlay materials ---
    // Kept by name as given (an empty name: none) and looked up like the
    // fallback; a resource set by pointer is kept by its file name.
    eCMaterialResource2 * GetFrozenOverlayMaterial() const;
    void                  SetFrozenOverlayMaterial(eCMaterialResource2 * a_pMaterial);
    bCString              GetFrozenOverlayMaterialName() const;
    void                  SetFrozenOverlayMaterialName(bCString const & a_strName);
    eCMaterialResource2 * GetBurnedOverlayMaterial() const;
    void                  SetBurnedOverlayMaterial(eCMaterialResource2 * a_pMaterial);
    bCString              GetBurnedOverlayMaterialName() const;
    void                  SetBurnedOverlayMaterialName(bCString const & a_strName);
    eCMaterialResource2 * GetHighlightedOverlayMaterial() const;
    void                  SetHighlightedOverlayMaterial(eCMaterialResource2 * a_pMaterial);
    bCString              GetHighlightedOverlayMaterialName() const;
    void                  SetHighlightedOverlayMaterialName(bCString const & a_strName);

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

    // --- element previews ---
    // Makes (a_bForce: remakes) the preview of one of this material's
    // elements and compiles it; false, and none kept, when the element
    // cannot be previewed or its pair does not compile.
    bool                         CreatePreviewShader(eCShaderEllementBase * a_pEllement, bool a_bForce);
    void                         DestroyPreviewShader(eCShaderEllementBase * a_pEllement);
    eCShaderVersionPreview_2_0 * GetPreviewShader(eCShaderEllementBase * a_pEllement) const;
    // Binds the element's preview and sets the preview render states;
    // false without a preview or when it does not bind.
    bool ExecutePreviewShader(eCShaderEllementBase * a_pEllement);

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

    eCShaderConstantPool &       GetVertexShaderConstantPool() { return m_VertexPool; }
    eCShaderConstantPool &       GetPixelShaderConstantPool() { return m_PixelPool; }
    eCShaderSamplerPool &        GetShaderSamplerPool() { return m_SamplerPool; }
    eCShaderConstantPool const & GetVertexShaderConstantPool() const { return m_VertexPool; }
    eCShaderConstantPool const & GetPixelShaderConstantPool() const { return m_PixelPool; }
    eCShaderSamplerPool const &  GetShaderSamplerPool() const { return m_SamplerPool; }

    // Links cut because they closed a cycle, in the last resolve.
    TSI32 GetCutLinkCount() const { return m_iCutLinks; }

protected:
    // The material's pools; none here. A class whose pools hold fixed
    // registers creates them in Create and before a read into an object
    // that was never created.
    virtual void CreatePools();
    // The stored form of a material class whose own part is u16 1 and its
    // input links, before the material base's form. Reading takes any
    // version number, creates the pools when they are missing and, after
    // the base's form, the version a_enuVersion when its slot is empty;
    // false when the stream fails.
    TSBool WriteLinkedForm(bCOStream & a_Stream, std::initializer_list<eCShaderEllementProxy *> a_Links);
    TSBool ReadLinkedForm(bCIStream & a_Stream, std::initializer_list<eCShaderEllementProxy *> a_Links,
                          eEShaderMaterialVersion a_enuVersion);

    // Puts a_pVersion (owned from now on) into the slot, replacing and
    // deleting the one there, and creates it for this material.
    void SetShaderVersion(eEShaderMaterialVersion a_enuVersion, eCShaderVersionBase * a_pVersion);

    // Places a_pEllement's subtree from (x, y); answers the subtree's
    // height.
    TSI32 AutoArangeEllement(eCShaderEllementBase * a_pEllement, TSI32 a_iX, TSI32 a_iY);
    void  ResolveProxies(eCShaderEllementBase * a_pEllement);
    // Resolves every link, then cuts those that close a cycle.
    void ResolveAll();
    void RemoveAllEllements();

private:
    enum EOverlay
    {
        EOverlay_Burned,
        EOverlay_Frozen,
        EOverlay_Highlighted,
        EOverlay_Count
    };
    void CutCycles();
    void DeleteVersions();
    // The copied part of a_Source into an emptied shader (no versions, no
    // elements).
    void                         CopyShaderFrom(eCShaderBase const & a_Source);
    static eCMaterialResource2 * FindMaterial(bCString const & a_strName);
    void                         SetOverlay(EOverlay a_enuOverlay, eCMaterialResource2 * a_pMaterial);
    // The shader this failed material hands its passes to: its fallback's,
    // with the data asked for at once; null without one.
    eCShaderBase * GetFallbackShader() const;

    static eCShaderBase *          ms_pActiveShader;
    static eCShaderConstantsBase * ms_pActiveShaderConstants;

private:
    bTPropertyContainer<eEShaderMaterialBlendMode> m_enuBlendMode        = eEShaderMaterialBlendMode_Normal;
    TSU8                                           m_u8MaskReference     = 0;
    bTPropertyContainer<eEShaderMaterialVersion>   m_enuMaxShaderVersion = eEShaderMaterialVersion_3_0;
    bCString                                       m_strFallbackMaterial;
    bool                                           m_bUseDepthBias      = false;
    bool                                           m_bTradeAlphaAsSolid = false;
    TSI32                                          m_iRenderPriority    = 0;

    bCString                            m_arrOverlayNames[EOverlay_Count];
    eCShaderConstantPool                m_VertexPool;
    eCShaderConstantPool                m_PixelPool;
    eCShaderSamplerPool                 m_SamplerPool;
    std::vector<eCShaderEllementBase *> m_arrEllements;
    std::vector<eCShaderEllementBase *> m_arrSwitchEllements;
    TSI32                               m_iCutLinks         = 0;
    eCShaderVersionBase *               m_arrVersions[4]    = {};
    eCShaderVersionIndicator_2_0 *      m_pIndicatorVersion = nullptr;
    // Element and its preview, one entry per previewed element.
    std::vector<std::pair<eCShaderEllementBase *, eCShaderVersionPreview_2_0 *>> m_arrPreviews;
    bool                                                                         m_bFailed = false;
    // The elements whose inputs are being laid out.
    std::vector<eCShaderEllementBase *> m_arrArranging;
};

#endif
