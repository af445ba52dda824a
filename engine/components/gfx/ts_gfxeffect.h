#ifndef TS_GFXEFFECT_H_INCLUDED
#define TS_GFXEFFECT_H_INCLUDED

// eCGfxEffect: a compiled effect of techniques and passes with its current
// technique and pass. The caller opens the technique (BeginEffectApplication),
// runs each pass by setting its number and executing, and closes the
// technique (EndEffectApplication). Executing sends only the pass number;
// with optimisation on, an unchanged active effect sends nothing. There is no
// master effect. Parameters are "immediate": they go to the interface effect
// at once and the graphics object keeps nothing of them. Every operation
// gives 0 (null for a handle) without an interface effect, and 0 for a null
// parameter handle where one is needed. Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/gfx/ts_gfxobject.h"

class eCAPIEffect;
class eCGfxImageData;

struct eSGfxEffectDesc
{
    TSU32 m_u32Parameters = 0;
    TSU32 m_u32Techniques = 0;
};

// Class and type are the platform's parameter class and type codes.
struct eSGfxParameterDesc
{
    bCString m_strName;
    void *   m_pHandle = nullptr;
    bCString m_strSemantic;
    TSU32    m_u32Class       = 0;
    TSU32    m_u32Type        = 0;
    TSU32    m_u32Rows        = 0;
    TSU32    m_u32Columns     = 0;
    TSU32    m_u32Elements    = 0;
    TSU32    m_u32Annotations = 0;
    TSU32    m_u32Members     = 0;
    TSU32    m_u32Flags       = 0;
    TSU32    m_u32Bytes       = 0;
};

struct eSGfxTechniqueDesc
{
    bCString m_strName;
    void *   m_pHandle        = nullptr;
    TSU32    m_u32Passes      = 0;
    TSU32    m_u32Annotations = 0;
};

class ENGINE_EXPORT eCGfxEffect : public eCGfxObject
{
public:
    static void          sSetEffectExecuteCallback(eCGfxExecuteState::eFExecuteCallback a_pfnCallback);
    static void          sSetMasterEffect(eCGfxEffect * a_pMaster);
    static eCGfxEffect * sGetMasterEffect();
    static eCGfxEffect * sGetActiveEffect();
    static void          sEnableOptimization();
    static void          sDisableOptimization();
    static void          sResetCachedStates();

public:
    eCGfxEffect();
    eCGfxEffect(eCGfxEffect const & a_Source);
    ~eCGfxEffect() override;

    using eCGfxObject::Create;
    // Create(), then the interface effect from the compiled data (the one
    // held so far is released first); the device's result.
    virtual bEResult Create(void const * a_pData, TSU32 a_u32Size);

    bEResult OnResetDevice();
    bEResult OnLostDevice();

    // With an image: one reference to it, and its interface object bound to
    // the parameter as texture, cube map or volume by its kind; without one
    // the parameter is unbound (1). The caller pairs each attach with a
    // de-attach, which releases the reference and unbinds.
    bEResult AttachImmImageData(void * a_pParameter, eCGfxImageData * a_pImage);
    bEResult DeAttachImmImageData(void * a_pParameter, eCGfxImageData *& a_pImage);

    bEResult SetImmParameter(void * a_pParameter, void * a_pData, TSU32 a_u32Bytes);
    bEResult GetImmParameter(void * a_pParameter, void * a_pData, TSU32 a_u32Bytes);
    bEResult SetImmBoolArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult GetImmBoolArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult SetImmFloatArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult GetImmFloatArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult SetImmIntArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult GetImmIntArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult SetImmMatrixArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult GetImmMatrixArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult SetImmMatrixTransposeArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult GetImmMatrixTransposeArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult SetImmVectorArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);
    bEResult GetImmVectorArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count);

    void *   GetParameterByName(char const * a_pcName);
    bEResult GetEffectDescription(eSGfxEffectDesc & a_Desc);
    bEResult GetParameterDescription(TSU32 a_u32Index, eSGfxParameterDesc & a_Desc, void * a_pParent);
    bEResult GetTechniqueDescription(TSU32 a_u32Index, eSGfxTechniqueDesc & a_Desc);
    bEResult IsTechniqueValid(TSU32 a_u32Index, bool & a_bValid);
    bEResult IsParameterUsed(void * a_pParameter, void * a_pTechnique, bool & a_bUsed);

    // Storing the technique does not mark the effect changed.
    bEResult SetCurrentTechnique(void * a_pTechnique);
    bEResult GetCurrentTechnique(void *& a_pTechnique) const;
    bEResult SetCurrentPassNumber(TSU32 a_u32Pass);
    bEResult GetCurrentPassNumber(TSU32 & a_u32Pass) const;

    // Selects the current technique and opens it; closes it again.
    bEResult BeginEffectApplication();
    bEResult EndEffectApplication();

    // Sends the current pass number.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;

    eCAPIEffect * GetAPIEffect() const { return m_pEffect; }

protected:
    bEResult CreateEffect(void const * a_pData, TSU32 a_u32Size);
    bEResult DestroyEffect();

private:
    eCAPIEffect * m_pEffect    = nullptr;
    void *        m_pTechnique = nullptr;
    TSU32         m_u32Pass    = 0;
};

#endif
