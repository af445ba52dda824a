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
// admin, and the twelve special-pass slots (type x 2 + option) with their
// enabled flags. The special-pass variants themselves, and the compiled
// pairs of the pool, join with the shader pool.

#include "bedrock/kernel/ts_types.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/components/shadermaterial/ts_shadermaterialversiontypes.h"
#include "engine_export.h"

template <typename T> class bTValArray;
class bCIStream;
class bCOStream;
class eCShaderBase;
class eCShaderConstantsBase;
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
    // Drops what was compiled and forgets the material.
    virtual void Destroy();
    // Appends this draw's passes, each carrying a_iSwitchValue.
    virtual bool GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                           eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                           bool a_bInstanced) = 0;
    // False when the pass's shader pair cannot be compiled or bound.
    virtual bool ExecutePass(eSShaderMaterialPass const & a_Pass) = 0;
    // The variant of the admin's current special pass; false without one.
    virtual bool ExecuteSpecialPass(bool a_bOption);
    virtual bool ExecuteRadiosityPass(eERadiosityLightmapType a_enuType);
    virtual void SetRenderStates(eSShaderMaterialPass const & a_Pass) = 0;
    // Precompiles the main variants.
    virtual bool Compile(bool a_bForce)                           = 0;
    virtual bool CompilePass(eSShaderMaterialPass const & a_Pass) = 0;
    // One special-pass pair; false for a slot outside the table or one
    // whose compile failed before (it stays off until the next Create).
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
    bool         IsSpecialPassEnabled(TSI32 a_iSlot) const;
    static TSI32 GetSpecialPassSlot(eEShaderMaterialSpecialPassType   a_enuType,
                                    eEShaderMaterialSpecialPassOption a_enuOption);

protected:
    // Uploads the material's constants, samplers (those of a_u16SamplerMask)
    // and the admin's, then this class's constants: in full when another
    // class's set went last, else their changed ranges.
    void ExecuteShaders(TSU16 a_u16SamplerMask);
    void DisableSpecialPass(TSI32 a_iSlot);

protected:
    eCShaderMaterialAdmin * m_pAdmin                                          = nullptr;
    eCShaderBase *          m_pShader                                         = nullptr;
    bool                    m_arrSpecialPassEnabled[ms_iSpecialPassSlotCount] = {};

private:
    static eCShaderConstantsBase * ms_pLastConstants;
};

#endif
