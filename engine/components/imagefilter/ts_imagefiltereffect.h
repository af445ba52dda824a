#ifndef TS_IMAGEFILTEREFFECT_H_INCLUDED
#define TS_IMAGEFILTEREFFECT_H_INCLUDED

// eCImageFilterEffect: a filter that draws a screen grid of "TileCount"
// quads with a shader effect file and one of its techniques.
//
// Loading a file compiles it through the graphics assistant (with the
// macro "SHADOWFORMAT_4" or "SHADOWFORMAT_6" when the directional shadow
// map has that depth format) and reads the effect: every texture parameter
// whose semantic begins with "TEXTURE" becomes an input, named after the
// parameter; every other parameter gets the record the semantic table or
// its type chooses (ts_imageeffectparam.h), with a mask of the techniques
// that use it (bit i mod 32 for technique i). Loading another file drops
// every input, record and link.
//
// An evaluation takes the render target, builds the grid once, makes the
// current technique the effect's, binds the target and runs every pass
// between the scene brackets: before the passes each record the technique
// uses uploads its value and each input's image is attached; after them
// exactly the images attached are detached again. Without an effect (or
// with a technique index out of range) an evaluation fails.
//
// The binary block after the properties: u16 1, u32 record count, per
// record its name, type, class, elements and members (u32 each) and its
// value block (u32 size, bytes); then the i32 technique index and the base
// block. A stored record is read back only into a record of the same name
// and shape and a block of its value's size; anything else is skipped.
//
// Each evaluation is also recorded (GetLastEvaluation): file, technique,
// the input images and the target.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/imagefilter/ts_imagefilterrtbase.h"

class eCGfxVisual;
class eCGfxVertexData;
class eCGfxIndexData;
struct eSImageEffectParam;

class ENGINE_EXPORT eCImageFilterEffect : public eCImageFilterRTBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterEffect, eCImageFilterRTBase)

protected:
    // Its scheduling answers follow its inputs (made with its effect) and
    // its output mode.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

public:
    // An input made from a texture parameter: the link, the parameter and
    // its semantic without "TEXTURE".
    struct ENGINE_EXPORT eSEffectInput
    {
        eSInput            m_Input;
        eSGfxParameterDesc m_Desc;
        bCString           m_strSemanticRest;
        // The image attached by the last OnSetParams, detached by the next
        // OnResetParams.
        eCGfxImageData * m_pAttached = nullptr;
    };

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

    // The vertex of the screen grid: clip-space position and texture
    // coordinate (20 bytes).
    struct eSGridVertex
    {
        TSF32 m_fX, m_fY, m_fZ, m_fU, m_fV;
    };

    static constexpr char const * ms_pcGridLabel = "eCImageFilterEffect::CreateVertexAndIndexData";

public:
    eCImageFilterEffect();
    eCImageFilterEffect(eCImageFilterEffect const & a_Source);
    eCImageFilterEffect & operator=(eCImageFilterEffect const & a_Source);
    ~eCImageFilterEffect() override;

public:
    // Tile count (1, 1), then the render-target defaults.
    bEResult PostInitializeProperties() override;

    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;

    TSI32                 GetInputCount() const override;
    TSBool                GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const override;
    eCImageFilterBase *   GetInputSource(TSI32 a_iIndex, TSI32 & a_iOutputIndex) const override;
    TSBool                SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex) override;
    TSBool                IsInputUsed(TSI32 a_iIndex) const override;
    eSEffectInput const * GetEffectInputAt(TSI32 a_iIndex) const;

    // The render-target part, then the effect's device loss or restore;
    // without an effect that step is skipped and counts as done.
    TSBool OnResetResources(TSBool a_bFlag) override;
    TSBool OnRestoreResources(TSBool a_bFlag) override;

protected:
    TSBool OnUpdateOutput(TSI32 a_iIndex) override;
    // The render-target update and the evaluation record; derived filters
    // that draw without an effect call it alone.
    TSBool UpdateTargetAndRecord(TSI32 a_iIndex);

    virtual TSBool OnParseEffectParam(eSGfxParameterDesc const & a_Desc);
    virtual TSBool OnParseEffectTechnique(eSGfxTechniqueDesc const & a_Desc);
    virtual TSBool CreateVertexDecl(eCGfxVisual & a_Visual);
    virtual TSBool CreateVertexAndIndexData(eCGfxVisual & a_Visual);
    virtual TSBool UpdateVisual();
    virtual TSBool UpdateEffect();

public:
    // Uploads the records the technique uses and attaches the inputs'
    // images; detaches exactly those images and resets the records.
    virtual TSBool OnSetParams();
    virtual TSBool OnResetParams();

protected:
    virtual TSU32  BeginEffectTechnique();
    virtual TSBool EndEffectTechnique();
    virtual TSBool ExecuteEffectPass(TSU32 a_u32Pass);
    virtual TSBool ExecuteVisual();
    virtual TSBool ExecuteEffect();

public:
    // The record of a parameter, or null when the parameter has none.
    static eSImageEffectParam * CreateEffectParam(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner);
    // Reads one stored value block of a_u32Size bytes into a_pParam (null:
    // skipped) through a bounded copy of the block, so a record never reads
    // past it; false when the stream has fewer bytes left.
    static TSBool ReadParamBlock(bCIStream & a_Stream, TSU32 a_u32Size, eSImageEffectParam * a_pParam);

    bCString GetEffectFileName() const { return m_strEffectFileName; }
    // Stores the name and loads the effect (null when that fails).
    void          SetEffectFileName(bCString const & a_strName);
    eCGfxEffect * GetEffect() const { return m_pEffect; }
    void          SetEffect(eCGfxEffect * a_pEffect);
    eCGfxVisual * GetVisual() const { return m_pVisual; }
    void          SetVisual(eCGfxVisual * a_pVisual);

    // The first technique of that name (case matters); false without an
    // effect or a match, the index kept.
    TSBool   SetTechinque(bCString const & a_strName);
    bCString GetTechinque() const;
    TSI32    GetTechinqueIndex() const { return m_iTechnique; }
    void     SetTechinqueIndex(TSI32 a_iIndex) { m_iTechnique = a_iIndex; }
    TSI32    GetTechniqueCount() const { return static_cast<TSI32>(m_arrTechniques.size()); }

    TSI32                GetParameterCount() const { return static_cast<TSI32>(m_arrParams.size()); }
    eSImageEffectParam * GetParameterAt(TSI32 a_iIndex) const { return m_arrParams[static_cast<size_t>(a_iIndex)]; }
    eSImageEffectParam * GetParameter(bCString const & a_strName) const;
    // The same from a plain name, without a string made for it: the
    // passes set their parameters by name every frame.
    eSImageEffectParam * GetParameter(char const * a_pcName) const;
    // The record's SetData; false without such a record.
    TSBool SetParameterData(bCString const & a_strName, void * a_pData, TSU32 a_u32Size);
    TSBool SetParameterData(char const * a_pcName, void * a_pData, TSU32 a_u32Size);

    // 1 (the technique) plus the records the current technique uses; 1
    // without an effect or with the index out of range.
    TSI32 GetNativePropertyCount() const override;
    // Entry i >= 1 of the native properties: that record; null otherwise.
    eSImageEffectParam * GetNativeParameterAt(TSI32 a_iIndex) const;
    // Entry 0: the technique; entry i >= 1: that record's converter.
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    bCPoint const & GetTileCount() const { return m_TileCount; }
    bCPoint &       AccessTileCount() { return m_TileCount; }
    void            SetTileCount(bCPoint const & a_Count);
    // The most tiles the grid takes along either axis: (257 x 257) vertices
    // of 20 bytes are 1.3 MB, where a count from a damaged document would
    // ask for gigabytes. A count below 1 draws one tile.
    static constexpr TSI32 ms_iMaxTileCount = 256;
    // True when neither axis of the tile count passes ms_iMaxTileCount;
    // otherwise reports a data fault naming the filter and a_pcWhere (the
    // document or the caller) and answers false.
    TSBool CheckTileCount(char const * a_pcWhere) const;

    eSEvaluation const & GetLastEvaluation() const { return m_LastEvaluation; }
    TSU32                GetEvaluationCount() const { return m_u32Evaluations; }

private:
    void ClearEffectData();
    void ParseEffect();

private:
    bCPoint                           m_TileCount{1, 1};
    bCString                          m_strEffectFileName;
    eCGfxEffect *                     m_pEffect = nullptr;
    eCGfxVisual *                     m_pVisual = nullptr;
    std::vector<eSEffectInput>        m_arrInputs;
    std::vector<eSGfxTechniqueDesc>   m_arrTechniques;
    std::vector<eSImageEffectParam *> m_arrParams;
    TSI32                             m_iTechnique = 0;
    eSEvaluation                      m_LastEvaluation;
    TSU32                             m_u32Evaluations = 0;
};

#endif
