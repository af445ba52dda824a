#ifndef TS_IMAGEFILTEREFFECT_H_INCLUDED
#define TS_IMAGEFILTEREFFECT_H_INCLUDED

// eCImageFilterEffect: a filter that draws a screen grid of "TileCount"
// quads with a shader effect file and one of its techniques. This form
// loads no effect yet: it keeps the file name, the technique and every
// input as set (up to ms_iMaxInputs slots), makes its render target of the
// size its modes give, and records what each evaluation would draw with
// (GetLastEvaluation); it draws nothing and knows no parameter.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/imagefilter/ts_imagefilterrtbase.h"

class eCGfxEffect;

class ENGINE_EXPORT eCImageFilterEffect : public eCImageFilterRTBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterEffect, eCImageFilterRTBase)

public:
    static constexpr TSI32 ms_iMaxInputs = 8;

    // What one evaluation used: the file, the technique, each input's image
    // (null where none) and the target drawn into (null: the bound one).
    struct eSEvaluation
    {
        bCString                      m_strEffectFile;
        bCString                      m_strTechnique;
        std::vector<eCGfxImageData *> m_arrInputImages;
        eCGfxImageData *              m_pTarget = nullptr;
        bCPoint                       m_Size{0, 0};
    };

public:
    eCImageFilterEffect();
    eCImageFilterEffect(eCImageFilterEffect const & a_Source);
    eCImageFilterEffect & operator=(eCImageFilterEffect const & a_Source);
    ~eCImageFilterEffect() override;

public:
    // Tile count (1, 1), then the render-target defaults.
    bEResult PostInitializeProperties() override;

    TSI32  GetInputCount() const override;
    TSBool GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const override;
    // Any slot below ms_iMaxInputs; the list grows to it.
    TSBool SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex) override;

protected:
    TSBool OnUpdateOutput(TSI32 a_iIndex) override;

public:
    bCString GetEffectFileName() const { return m_strEffectFileName; }
    void     SetEffectFileName(bCString const & a_strName);
    // Null: no effect is loaded by this form.
    eCGfxEffect * GetEffect() const { return nullptr; }
    // Keeps the name; true.
    TSBool   SetTechinque(bCString const & a_strName);
    bCString GetTechinque() const { return m_strTechnique; }
    // No parameter is known: false.
    TSBool SetParameterData(bCString const & a_strName, void * a_pData, TSU32 a_u32Size);

    bCPoint const & GetTileCount() const { return m_TileCount; }
    bCPoint &       AccessTileCount() { return m_TileCount; }
    void            SetTileCount(bCPoint const & a_Count);

    eSEvaluation const & GetLastEvaluation() const { return m_LastEvaluation; }
    TSU32                GetEvaluationCount() const { return m_u32Evaluations; }

private:
    bCString             m_strEffectFileName;
    bCString             m_strTechnique;
    bCPoint              m_TileCount{1, 1};
    std::vector<eSInput> m_arrInputs;
    eSEvaluation         m_LastEvaluation;
    TSU32                m_u32Evaluations = 0;
};

#endif
