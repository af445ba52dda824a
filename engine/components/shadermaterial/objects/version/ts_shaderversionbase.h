#ifndef TS_SHADERVERSIONBASE_H_INCLUDED
#define TS_SHADERVERSIONBASE_H_INCLUDED

// eCShaderVersionBase: one compiled form of a material for one shader
// model. The material owns one per model it offers and never draws itself:
// it asks its version for the passes one draw needs and has the version
// execute each pass (compile its variant if needed, write the constants,
// set the render states, bind the shader pair).
//
// eSShaderMaterialPass is the record of one such pass; the material keeps
// the passes of the draw being made in one shared list.
//
// This frame holds what every version shares: the owning material and the
// admin, the twelve special-pass slots (type x 2 + option) with their
// enabled flags and compiled pairs, the common way a variant is compiled
// (the version's own macros, then the material's, through the admin's
// shader pool) and the way a compiled pair is bound with its constants.

#include <string>

#include "bedrock/kernel/ts_types.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellementproxy.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/components/shadermaterial/ts_shadermaterialversiontypes.h"
#include "engine_export.h"

template <typename T> class bTValArray;
template <typename T> class bTObjArray;
struct eSShaderMaterialDeclaration;
class bCIStream;
class bCOStream;
class eCShaderBase;
class eCShaderConstantsBase;
class eCShaderMacroList;
class eCShaderMaterialAdmin;
class eCShaderVersionBase;
struct eSShaderMaterialIllumination;

struct eSShaderMaterialPass
{
    eCShaderVersionBase *          m_pVersion      = nullptr;
    TSU32                          m_u32Key        = 0;
    eSShaderMaterialIllumination * m_pIllumination = nullptr;
    TSU8                           m_u8FirstLight  = 0;
    TSI32                          m_iSwitchValue  = 0;
};

class ENGINE_EXPORT eCShaderVersionBase
{
public:
    static TSI32 const ms_iSpecialPassSlotCount = 12;

public:
    eCShaderVersionBase();
    virtual ~eCShaderVersionBase();
    eCShaderVersionBase(eCShaderVersionBase const &)             = delete;
    eCShaderVersionBase & operator=(eCShaderVersionBase const &) = delete;

public:
    // The shader model this version compiles for.
    virtual eEShaderMaterialVersion GetMaterialVersion() const = 0;
    // Destroy, then take the material and the admin and enable every
    // special pass again.
    virtual void Create(eCShaderBase * a_pShader);
    // Releases the special-pass pairs and forgets the material.
    virtual void Destroy();
    // Appends this draw's passes, each carrying a_iSwitchValue.
    virtual bool GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                           eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                           bool a_bInstanced) = 0;
    // False when the pass's shader pair cannot be compiled or bound.
    virtual bool ExecutePass(eSShaderMaterialPass const & a_Pass) = 0;
    // The variant of the admin's current special pass (compiled on first
    // use; a slot whose compile failed stays off); false without one.
    virtual bool ExecuteSpecialPass(bool a_bOption);
    virtual bool ExecuteRadiosityPass(eERadiosityLightmapType a_enuType);
    // Colour writing on, alpha writing off, depth compare less-or-equal,
    // the material's blending at full alpha, depth writing off for a
    // blended material that does not refract; handed to the admin.
    virtual void SetRenderStates(eSShaderMaterialPass const & a_Pass);
    // Precompiles the main variants.
    virtual bool Compile(bool a_bForce)                           = 0;
    virtual bool CompilePass(eSShaderMaterialPass const & a_Pass) = 0;
    // One special-pass pair: without force true at once when the slot's
    // pair is compiled. The frame itself has no special variants (false);
    // false too for a slot outside the table or one whose compile failed
    // before (it stays off until the next Create).
    virtual bool CompileSpecialPass(eEShaderMaterialSpecialPassType   a_enuType,
                                    eEShaderMaterialSpecialPassOption a_enuOption, bool a_bForce);
    // The constants shared by every material of this version's class.
    virtual eCShaderConstantsBase * GetShaderConstants();
    // The u16 class version and the frame's u16 version, both ignored.
    virtual bool Read(bCIStream & a_Stream);
    virtual bool Write(bCOStream & a_Stream);
    // The u16 class version Write puts first.
    virtual TSU16 GetClassVersion() const;

    // The first pass after this uploads every version constant in full.
    static void ResetConstantCache();

public:
    eCShaderBase *          GetShader() const { return m_pShader; }
    eCShaderMaterialAdmin * GetAdmin() const { return m_pAdmin; }
    // Slot = type x 2 + option; false outside the table.
    bool IsSpecialPassEnabled(TSI32 a_iSlot) const;
    // The special-pass pair of a slot; null outside the table.
    eCShaderPoolEllementProxy * GetSpecialVertexShader(TSI32 a_iSlot);
    eCShaderPoolEllementProxy * GetSpecialPixelShader(TSI32 a_iSlot);
    static TSI32                GetSpecialPassSlot(eEShaderMaterialSpecialPassType   a_enuType,
                                                   eEShaderMaterialSpecialPassOption a_enuOption);
    // A compile call of the material (every variant of a version, its
    // special passes) opens one of these and closes it; while one is open
    // the effect file is looked up through the archive once per name, not
    // once per variant: nothing within the call changes the files. Nested
    // calls share the outer one's look-up; the last close forgets it.
    void BeginCompileCall();
    void EndCompileCall();

protected:
    // Uploads the material's constants, samplers (those of a_u16SamplerMask)
    // and the admin's, then this class's constants: in full when another
    // class's set went last, else their changed ranges.
    void ExecuteShaders(TSU16 a_u16SamplerMask);
    // The same for a compiled pair: the sampler units are those of the
    // pixel shader.
    void ExecuteShaders(eCShaderPoolEllement * a_pVertexShader, eCShaderPoolEllement * a_pPixelShader);
    void DisableSpecialPass(TSI32 a_iSlot);
    // The render states of SetRenderStates, blending at a_fAlpha (a
    // version whose material has a per-object alpha hands it in).
    void SetBaseRenderStates(TSF32 a_fAlpha);
    // One variant into a_Proxy: the material allocates its registers, its
    // declarations (a_bAdvanced) follow a_arrDeclarations (the version's
    // own), the macro list is built (a_bRemap) and the effect file
    // a_pcFile is compiled for a_pcEntry and profile a_u32Profile through
    // the admin's pool (its preview map with a_bPreview). False, and the
    // proxy empty, without a material, without the file or when the
    // compile fails.
    bool CompileVariant(eCShaderPoolEllementProxy &               a_Proxy,
                        bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bool a_bAdvanced, bool a_bRemap,
                        char const * a_pcFile, char const * a_pcEntry, TSU32 a_u32Profile, bool a_bPreview);
    // The last steps of it: a_pcFile with a ready macro list.
    bool CompileSource(eCShaderPoolEllementProxy & a_Proxy, eCShaderMacroList const & a_Macros, char const * a_pcFile,
                       char const * a_pcEntry, TSU32 a_u32Profile, bool a_bPreview);

protected:
    eCShaderMaterialAdmin *   m_pAdmin                                          = nullptr;
    eCShaderBase *            m_pShader                                         = nullptr;
    bool                      m_arrSpecialPassEnabled[ms_iSpecialPassSlotCount] = {};
    eCShaderPoolEllementProxy m_arrSpecialVertexShaders[ms_iSpecialPassSlotCount];
    eCShaderPoolEllementProxy m_arrSpecialPixelShaders[ms_iSpecialPassSlotCount];

private:
    void ExecuteVersionConstants();
    // Whether a_pcFile is in the archive: through the archive, or from the
    // open compile call's look-up of that name.
    bool HasSourceFile(char const * a_pcFile);

    TSI32       m_iCompileCalls = 0;
    bool        m_bFileChecked  = false;
    bool        m_bFileFound    = false;
    std::string m_strCheckedFile;

    static eCShaderConstantsBase * ms_pLastConstants;
};

#endif
