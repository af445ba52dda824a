#ifndef TS_DX9EFFECT_H_INCLUDED
#define TS_DX9EFFECT_H_INCLUDED

// eCDX9Effect: the Direct3D 9 back end of an effect, a D3DX effect with its
// current pass. The device creates it (eCDX9Device::CreateEffect) from
// compiled effect data with the device's effect pool and hands it the
// device's effect state manager, so that every state the effect changes goes
// through the device's caches; an effect whose creation failed has no D3DX
// effect and answers 0 everywhere.
//
// A technique runs as: SetTechnique, BeginTechnique (a render-state block is
// opened on the device and the effect begun without saving state),
// SetPassNumber for each pass (the same number again commits the parameters
// changed since), EndTechnique (the open pass ended, the effect ended and the
// render-state block closed, which puts every render state the technique
// changed back). Only one technique may be open on a device at a time.
//
// The D3DX effect is held with two references; destruction gives back the
// first and, when references remain, the second.

#include "engine/components/gfx/dx9/ts_dx9device.h"

struct ID3DXEffect;

class ENGINE_EXPORT eCDX9Effect : public eCAPIEffect
{
public:
    ~eCDX9Effect() override;

    bEResult OnResetDevice() override;
    bEResult OnLostDevice() override;
    // Result 1 whatever D3DX answers (0 without an effect or handle).
    bEResult SetTexture(void * a_pParameter, eCAPITexture * a_pTexture) override;
    bEResult SetCubeMap(void * a_pParameter, eCAPICubeMap * a_pCubeMap) override;
    bEResult SetVolume(void * a_pParameter, eCAPIVolume * a_pVolume) override;
    // 0 bytes: the parameter's own size (D3DX_DEFAULT).
    bEResult SetParameter(void * a_pParameter, void const * a_pData, TSU32 a_u32Bytes) override;
    // The getters answer 1 whatever D3DX answers; the setters 0 when it
    // fails.
    bEResult GetParameter(void * a_pParameter, void * a_pData, TSU32 a_u32Bytes) override;
    bEResult SetBoolArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count) override;
    bEResult GetBoolArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count) override;
    bEResult SetFloatArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count) override;
    bEResult GetFloatArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count) override;
    bEResult SetIntArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count) override;
    bEResult GetIntArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count) override;
    bEResult SetMatrixArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count) override;
    bEResult GetMatrixArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count) override;
    bEResult SetMatrixTransposeArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count) override;
    bEResult GetMatrixTransposeArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count) override;
    bEResult SetVectorArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count) override;
    bEResult GetVectorArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count) override;
    void *   GetParameterByName(char const * a_pcName) override;
    bEResult GetEffectDescription(eSGfxEffectDesc & a_Desc) override;
    // The parameter `a_u32Index` of the parent (null: the effect's own).
    bEResult GetParameterDescription(TSU32 a_u32Index, eSGfxParameterDesc & a_Desc, void * a_pParent) override;
    bEResult GetTechniqueDescription(TSU32 a_u32Index, eSGfxTechniqueDesc & a_Desc) override;
    bEResult IsTechniqueValid(TSU32 a_u32Index, bool & a_bValid) override;
    bEResult IsParameterUsed(void * a_pParameter, void * a_pTechnique, bool & a_bUsed) override;
    bEResult SetTechnique(void * a_pTechnique) override;
    // The current pass again: its parameter changes are committed; another
    // pass: the open one is ended, the switch hook runs, the new one begins.
    // 0 at the first failure (a pass beyond the technique's fails to begin).
    bEResult SetPassNumber(TSU32 a_u32Pass) override;
    bEResult BeginTechnique() override;
    bEResult EndTechnique() override;

    // The D3DX effect (no reference added; null when creation failed) and
    // the open pass (-1 for none).
    ID3DXEffect * GetEffectHandle() const { return m_pEffect; }
    TSI32         GetCurrentPass() const { return m_iPass; }

    // The switch hook runs once per pass switch, not for a commit.
    static void sSetEffectActCallback(eCAPIDevice::eFRegisterCall a_pfnHook);
    static void sEnableOptimization();
    static void sDisableOptimization();

protected:
    friend class eCDX9Device;

    // D3DXCreateEffect from the data with the device's pool; the flag
    // reports whether an effect was made.
    eCDX9Effect(void const * a_pData, TSU32 a_u32Size, eCDX9Device * a_pDevice, ID3DXEffectPool * a_pPool,
                bool & a_bCreated);

    static eCAPIDevice::eFRegisterCall ms_pRegEffectSwitch;
    static bool                        ms_bOptimize;

private:
    eCDX9Device * m_pDevice = nullptr;
    ID3DXEffect * m_pEffect = nullptr;
    TSI32         m_iPass   = -1;
};

// Floating-point exceptions off for a scope: the whole floating-point
// environment of the thread (exception masks, flags and rounding) is saved
// and every exception masked on entry, and the saved environment put back on
// every way out, an exception included. Effect compilation runs inside one.
class ENGINE_EXPORT eCDX9FPUScope
{
public:
    eCDX9FPUScope();
    ~eCDX9FPUScope();
    eCDX9FPUScope(eCDX9FPUScope const &)             = delete;
    eCDX9FPUScope & operator=(eCDX9FPUScope const &) = delete;

private:
    // Room for the platform's fenv_t, kept out of this header.
    alignas(16) unsigned char m_arrEnvironment[64];
};

#endif
