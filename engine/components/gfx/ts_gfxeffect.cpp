/*
 * Wraps one compiled effect of the graphics interface and keeps the technique and pass number
 * chosen for it. Create releases any earlier interface effect and makes a new one through the
 * device. A technique is stored first and reaches the interface effect in BeginEffectApplication,
 * then a pass number is stored and sent by Execute, and EndEffectApplication closes the technique.
 * Which effect Execute really sends, and whether it sends anything, is decided by one execute
 * state that all effects share. Parameters and images bypass that state and go straight to the
 * interface effect.
 */
#include "engine/components/gfx/ts_gfxeffect.h"

#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfximagedata.h"

namespace
{
    // Without a master (the mixer may attach one) each effect executes
    // itself.
    eCGfxExecuteState & EffectState()
    {
        // Built on the first call, so the static setters work however early they are called. There
        // is one state for the whole class: a callback, master or optimisation switch set through
        // it concerns every effect.
        static eCGfxExecuteState s_State(1);
        return s_State;
    }
} // namespace

// The callback is class-wide. The gauge admin installs its effect execute counter here and passes
// null to remove it.
void eCGfxEffect::sSetEffectExecuteCallback(eCGfxExecuteState::eFExecuteCallback a_pfnCallback)
{
    EffectState().SetCallback(a_pfnCallback);
}
void eCGfxEffect::sSetMasterEffect(eCGfxEffect * a_pMaster)
{
    EffectState().SetMaster(0, a_pMaster);
}
eCGfxEffect * eCGfxEffect::sGetMasterEffect()
{
    // The downcast holds because this file hands the state nothing but eCGfxEffect pointers,
    // through sSetMasterEffect and Execute. The same goes for sGetActiveEffect.
    return static_cast<eCGfxEffect *>(EffectState().GetMaster(0));
}
eCGfxEffect * eCGfxEffect::sGetActiveEffect()
{
    return static_cast<eCGfxEffect *>(EffectState().GetActive(0));
}
void eCGfxEffect::sEnableOptimization()
{
    EffectState().EnableOptimization();
}
void eCGfxEffect::sDisableOptimization()
{
    EffectState().DisableOptimization();
}
void eCGfxEffect::sResetCachedStates()
{
    EffectState().ResetCachedStates();
}

eCGfxEffect::eCGfxEffect()
{
    Invalidate();
}

// The base is default-constructed and the fields are cleared first, so CopyConstructFrom starts on
// an object that holds no interface effect.
eCGfxEffect::eCGfxEffect(eCGfxEffect const & a_Source) : eCGfxObject()
{
    Invalidate();
    CopyConstructFrom(a_Source);
}

eCGfxEffect::~eCGfxEffect()
{
    Destroy();
    // The shared state outlives this effect, so it has to drop its pointers to it here; otherwise
    // a later GetMaster or GetActive could return a destroyed object.
    EffectState().Forget(this);
}

bEResult eCGfxEffect::Create(void const * a_pData, TSU32 a_u32Size)
{
    // The base creation must come first, and the device pointer is tested only after it.
    if (eCGfxObject::Create() != bEResult_Ok || !m_pAPIDevice)
        return bEResult_False;
    return CreateEffect(a_pData, a_u32Size);
}

// The old interface effect is released before the new one is requested, so a failed creation
// leaves the object without an effect, not with the old one. The stored technique handle is not
// reset: after a second creation, select a technique of the new effect before opening it.
bEResult eCGfxEffect::CreateEffect(void const * a_pData, TSU32 a_u32Size)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pEffect)
        m_pEffect->Release();
    m_pEffect = nullptr;
    // A new interface effect has not received the pass number yet, so the object counts as changed
    // even if the number stays the same.
    SetChanged();
    return m_pAPIDevice->CreateEffect(a_pData, a_u32Size, &m_pEffect);
}

// Drops the interface effect but leaves the object created, with its technique and pass number in
// place. It gives 1 when there was nothing to release and 0 only without a device.
bEResult eCGfxEffect::DestroyEffect()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pEffect)
        m_pEffect->Release();
    m_pEffect = nullptr;
    return bEResult_Ok;
}

bEResult eCGfxEffect::OnResetDevice()
{
    return m_pEffect ? m_pEffect->OnResetDevice() : bEResult_False;
}

bEResult eCGfxEffect::OnLostDevice()
{
    return m_pEffect ? m_pEffect->OnLostDevice() : bEResult_False;
}

bEResult eCGfxEffect::AttachImmImageData(void * a_pParameter, eCGfxImageData * a_pImage)
{
    if (!m_pEffect || !a_pParameter)
        return bEResult_False;
    if (!a_pImage)
    {
        m_pEffect->SetTexture(a_pParameter, nullptr);
        return bEResult_Ok;
    }
    // The reference is taken before binding and stays taken if the binding call fails, so the
    // de-attach is due in that case too. The null path above takes none.
    a_pImage->AddReference();
    eCAPIRefCounted * pObject = a_pImage->GetAPIObject();
    // The kind tells which interface type stands behind the common base pointer, so each cast must
    // match its case; every kind other than cube map and volume is bound as a texture.
    switch (a_pImage->Kind())
    {
    case eCGfxImageData::EKind::CubeMap:
        return m_pEffect->SetCubeMap(a_pParameter, static_cast<eCAPICubeMap *>(pObject));
    case eCGfxImageData::EKind::Volume:
        return m_pEffect->SetVolume(a_pParameter, static_cast<eCAPIVolume *>(pObject));
    default:
        return m_pEffect->SetTexture(a_pParameter, static_cast<eCAPITexture *>(pObject));
    }
}

bEResult eCGfxEffect::DeAttachImmImageData(void * a_pParameter, eCGfxImageData *& a_pImage)
{
    if (!m_pEffect || !a_pParameter)
        return bEResult_False;
    // A null image skips the release and only unbinds. The caller's pointer keeps its value
    // although it is passed by reference.
    if (a_pImage)
        a_pImage->ReleaseReference();
    m_pEffect->SetTexture(a_pParameter, nullptr);
    return bEResult_Ok;
}

// The immediate parameter calls: a null handle gives 0, anything else goes
// straight to the interface effect.
#define TS_GFX_EFFECT_IMM(NAME)                                                                                        \
    bEResult eCGfxEffect::SetImm##NAME(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                          \
    {                                                                                                                  \
        if (!m_pEffect || !a_pParameter)                                                                               \
            return bEResult_False;                                                                                     \
        return m_pEffect->Set##NAME(a_pParameter, a_pData, a_u32Count);                                                \
    }                                                                                                                  \
    bEResult eCGfxEffect::GetImm##NAME(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                          \
    {                                                                                                                  \
        if (!m_pEffect || !a_pParameter)                                                                               \
            return bEResult_False;                                                                                     \
        return m_pEffect->Get##NAME(a_pParameter, a_pData, a_u32Count);                                                \
    }

// The third argument is a size in bytes for this pair and a number of elements for the array pairs
// below. None of these calls marks the effect changed, so setting a parameter does not make
// Execute send the pass again.
TS_GFX_EFFECT_IMM(Parameter)
TS_GFX_EFFECT_IMM(BoolArray)
TS_GFX_EFFECT_IMM(FloatArray)
TS_GFX_EFFECT_IMM(IntArray)
TS_GFX_EFFECT_IMM(MatrixArray)
TS_GFX_EFFECT_IMM(MatrixTransposeArray)
TS_GFX_EFFECT_IMM(VectorArray)
#undef TS_GFX_EFFECT_IMM

void * eCGfxEffect::GetParameterByName(char const * a_pcName)
{
    return m_pEffect ? m_pEffect->GetParameterByName(a_pcName) : nullptr;
}

bEResult eCGfxEffect::GetEffectDescription(eSGfxEffectDesc & a_Desc)
{
    return m_pEffect ? m_pEffect->GetEffectDescription(a_Desc) : bEResult_False;
}

bEResult eCGfxEffect::GetParameterDescription(TSU32 a_u32Index, eSGfxParameterDesc & a_Desc, void * a_pParent)
{
    return m_pEffect ? m_pEffect->GetParameterDescription(a_u32Index, a_Desc, a_pParent) : bEResult_False;
}

bEResult eCGfxEffect::GetTechniqueDescription(TSU32 a_u32Index, eSGfxTechniqueDesc & a_Desc)
{
    return m_pEffect ? m_pEffect->GetTechniqueDescription(a_u32Index, a_Desc) : bEResult_False;
}

// The result only tells whether the question could be put; the answer is in a_bValid, which stays
// untouched without an interface effect.
bEResult eCGfxEffect::IsTechniqueValid(TSU32 a_u32Index, bool & a_bValid)
{
    return m_pEffect ? m_pEffect->IsTechniqueValid(a_u32Index, a_bValid) : bEResult_False;
}

bEResult eCGfxEffect::IsParameterUsed(void * a_pParameter, void * a_pTechnique, bool & a_bUsed)
{
    return m_pEffect ? m_pEffect->IsParameterUsed(a_pParameter, a_pTechnique, a_bUsed) : bEResult_False;
}

bEResult eCGfxEffect::SetCurrentTechnique(void * a_pTechnique)
{
    // A null handle is refused and the technique chosen before stays current.
    if (!m_pEffect || !a_pTechnique)
        return bEResult_False;
    m_pTechnique = a_pTechnique;
    return bEResult_Ok;
}

bEResult eCGfxEffect::GetCurrentTechnique(void *& a_pTechnique) const
{
    if (!m_pEffect)
        return bEResult_False;
    a_pTechnique = m_pTechnique;
    return bEResult_Ok;
}

bEResult eCGfxEffect::SetCurrentPassNumber(TSU32 a_u32Pass)
{
    if (!m_pEffect)
        return bEResult_False;
    // The number is not checked against the technique's passes here; a pass that does not exist
    // can only be refused when Execute sends it.
    m_u32Pass = a_u32Pass;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxEffect::GetCurrentPassNumber(TSU32 & a_u32Pass) const
{
    if (!m_pEffect)
        return bEResult_False;
    a_u32Pass = m_u32Pass;
    return bEResult_Ok;
}

bEResult eCGfxEffect::BeginEffectApplication()
{
    if (!m_pEffect)
        return bEResult_False;
    // The technique is sent at every opening, so one chosen while another is open takes effect at
    // the next opening.
    m_pEffect->SetTechnique(m_pTechnique);
    return m_pEffect->BeginTechnique();
}

bEResult eCGfxEffect::EndEffectApplication()
{
    return m_pEffect ? m_pEffect->EndTechnique() : bEResult_False;
}

bEResult eCGfxEffect::Execute()
{
    if (!m_pEffect)
        return bEResult_False;
    bEResult      enuResult = bEResult_False;
    // The state may answer with another effect, the master, so everything below works on pEffect
    // and not on this. Null means that nothing is to be sent, and enuResult then holds the result
    // to hand back.
    eCGfxEffect * pEffect   = static_cast<eCGfxEffect *>(EffectState().BeginExecute(*this, enuResult));
    if (!pEffect)
        return enuResult;
    enuResult = pEffect->m_pEffect->SetPassNumber(pEffect->m_u32Pass);
    // A pass the effect refused is sent again next time.
    if (enuResult != bEResult_Ok)
        pEffect->SetChanged();
    return enuResult;
}

// Forgets the interface effect without releasing it; whoever calls this while holding one must
// release it first, as Destroy does.
void eCGfxEffect::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pEffect    = nullptr;
    m_pTechnique = nullptr;
    m_u32Pass    = 0;
}

void eCGfxEffect::Destroy()
{
    // Has to come before Invalidate, which sets the pointer to null.
    if (m_pAPIDevice && m_pEffect)
        m_pEffect->Release();
    Invalidate();
    eCGfxObject::Destroy();
}
