/*
 * Compiles an effect file, reads its techniques and parameters back, and draws a tiled screen quad
 * with it into the filter's render target. SetEffectFileName leads through SetEffect to
 * ParseEffect, which sorts the effect's parameters into inputs fed by other filters and value
 * records the user can edit. The technique index chooses which records count as properties and
 * which passes are drawn. An evaluation goes through OnUpdateOutput: target and record first, then
 * grid and technique, then the passes between OnSetParams and OnResetParams. Inputs, techniques
 * and records hold handles of the loaded effect, so they are rebuilt together whenever it changes.
 * Stored values are matched by name to existing records, so the effect must be loaded before they
 * are read.
 */
#include "engine/components/imagefilter/ts_imagefiltereffect.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/imagefilter/ts_imageeffectparam.h"
#include "engine/components/imagefilter/ts_imageeffectparamsemantic.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/core/ts_mathtypenames.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterEffect, eCImageFilterRTBase)
{
    // Goes through the setter, so changing the property also loads the file.
    TS_PROPERTY_FUNC(eCImageFilterEffect, GetEffectFileName, SetEffectFileName, "EffectFileName", "Effect",
                     "The effect file to use", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterEffect, m_TileCount, "TileCount", "Render",
                       "The number of tiles to render the screen quad with", bEPropertyType_Default, 0);
}

namespace
{
    constexpr TSU16    g_u16EffectFilterVersion  = 1;
    constexpr TSU32    g_u32EffectUsageWriteOnly = 8;
    constexpr TSU32    g_u32EffectIndexFormat32  = 102;
    constexpr TSU32    g_u32EffectDrawIndexed    = 1;
    constexpr TSU8     g_u8EffectDclFloat2       = 1;
    constexpr TSU8     g_u8EffectDclFloat3       = 2;
    constexpr TSU8     g_u8EffectUsePosition     = 0;
    constexpr TSU8     g_u8EffectUseTexCoord     = 5;
    char const * const g_pcEffectInputPrefix     = "TEXTURE";

    // The same codes, 5 to 9, that CreateEffectParam turns into texture records.
    TSBool IsEffectTextureType(TSU32 a_u32Type)
    {
        return a_u32Type >= 5 && a_u32Type <= 9;
    }

    // Removes every match of a_pcPart, so "TEXTURE0" without "TEXTURE" is "0". The part must not
    // be empty: an empty one is found at every step and erases nothing, so the loop would not end.
    bCString EffectSemanticWithout(bCString const & a_strSemantic, char const * a_pcPart)
    {
        std::string       strText(a_strSemantic.GetText());
        std::string const strPart(a_pcPart);
        for (size_t i = strText.find(strPart); i != std::string::npos; i = strText.find(strPart, i))
            strText.erase(i, strPart.size());
        return bCString(strText.c_str());
    }

    // Takes the pointer by reference so the caller's own variable is null afterwards and a second
    // call does nothing.
    template <typename T> void ReleaseEffectObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // Bit (i mod 32): more than 32 techniques share bits.
    TSU32 EffectTechniqueBit(TSI32 a_iTechnique)
    {
        // The modulo keeps the shift below 32, beyond which it is undefined. Technique 33 gives 33
        // % 32 = 1 and so the value 2, the same as technique 1.
        return 1u << (static_cast<TSU32>(a_iTechnique) % 32u);
    }
} // namespace

eCImageFilterEffect::eCImageFilterEffect() = default;

// Runs the default constructor first, because the assignment releases the effect already held and
// needs initialised members for that.
eCImageFilterEffect::eCImageFilterEffect(eCImageFilterEffect const & a_Source) : eCImageFilterEffect()
{
    *this = a_Source;
}

// Inputs and parameter records come from loading the file again, so values set on the source's
// records are not carried over here. The test for self-assignment keeps a filter from throwing
// away its own records by such a reload.
eCImageFilterEffect & eCImageFilterEffect::operator=(eCImageFilterEffect const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterRTBase::operator=(a_Source);
        m_TileCount = a_Source.m_TileCount;
        // The copy loads the file for itself: records belong to one filter.
        SetEffectFileName(a_Source.m_strEffectFileName);
        m_iTechnique = a_Source.m_iTechnique;
    }
    return *this;
}

eCImageFilterEffect::~eCImageFilterEffect()
{
    // Deletes the parameter records and drops the effect reference in one go, in the order
    // SetEffect keeps.
    SetEffect(nullptr);
    ReleaseEffectObject(m_pVisual);
}

bEResult eCImageFilterEffect::PostInitializeProperties()
{
    // One tile per axis gives a grid of 2 by 2 vertices, a plain quad of two triangles.
    m_TileCount = bCPoint(1, 1);
    return eCImageFilterRTBase::PostInitializeProperties();
}

// --- loading ---

void eCImageFilterEffect::SetEffectFileName(bCString const & a_strName)
{
    // The name is kept even if the load below fails, so the filter may name a file and still have
    // no effect.
    m_strEffectFileName   = a_strName;
    eCGfxEffect * pEffect = nullptr;
    eCGfxAdmin *  pGfx    = eCGfxAdmin::GetInstance();
    if (a_strName.GetLength() && pGfx)
    {
        // At most the first entry is filled. With no material admin, or a format other than 4 and
        // 6, the file compiles without a shadow format macro.
        eCGfxShared::eSGfxMacro arrMacros[2];
        if (eCShaderMaterialAdmin * pMaterials = eCShaderMaterialAdmin::GetInstance())
        {
            TSI32 const iFormat = static_cast<TSI32>(pMaterials->GetDirectionalLightShadowMapFormat());
            if (iFormat == 4)
                arrMacros[0] = {"SHADOWFORMAT_4", "true"};
            else if (iFormat == 6)
                arrMacros[0] = {"SHADOWFORMAT_6", "true"};
        }
        eCGfxShared::eSGfxEffectFileSource Source;
        Source.m_strPath                = a_strName;
        Source.m_u32CompileFlags        = 0;
        Source.m_pMacros                = arrMacros;
        eCGfxAssistantAdmin & Assistant = pGfx->GetAccessToAssistant();
        void *                pData     = nullptr;
        TSU32                 u32Size   = 0;
        // The assistant is created on first need, since compiling depends on it.
        if (!Assistant.IsValid())
            Assistant.Create();
        // The compiled code is fetched from the assistant's buffer directly after the compile. A
        // failure at either step, or a null buffer, leaves pEffect null.
        if (Assistant.CompileEffectFromFile(Source) == bEResult_Ok &&
            Assistant.GetAuxBuffer(eCGfxShared::eEAuxBufferType_Code, &pData, u32Size) == bEResult_Ok && pData)
        {
            pEffect = new eCGfxEffect;
            if (pEffect->Create(pData, u32Size) != bEResult_Ok)
                ReleaseEffectObject(pEffect);
        }
    }
    // Runs on every path, so an empty name or a failed load also removes the previous effect with
    // its inputs and records.
    SetEffect(pEffect);
    // SetEffect has taken its own reference, so the one held since the creation above is given up
    // here.
    if (pEffect)
        pEffect->ReleaseReference();
}

// Deletes the records m_arrParams owns, so pointers handed out by GetParameter are invalid
// afterwards. m_iTechnique is left as it is and may lie beyond the next effect's technique count,
// which is why its users check the range.
void eCImageFilterEffect::ClearEffectData()
{
    // The inputs go, and the effect's parse makes them anew.
    NoteScheduleChange();
    m_arrInputs.clear();
    m_arrTechniques.clear();
    for (eSImageEffectParam * pParam : m_arrParams)
        delete pParam;
    m_arrParams.clear();
}

// Replaces the effect and everything derived from it. The records go first, while the effect their
// handles belong to is still referenced.
void eCImageFilterEffect::SetEffect(eCGfxEffect * a_pEffect)
{
    ClearEffectData();
    // The new reference is taken before the old one is released, so setting the effect already
    // held does not destroy it in between.
    if (a_pEffect)
        a_pEffect->AddReference();
    ReleaseEffectObject(m_pEffect);
    m_pEffect = a_pEffect;
    if (m_pEffect)
        ParseEffect();
    // ClearEffectData noted a change before the new inputs existed; this one covers the inputs the
    // parse has added.
    NoteScheduleChange();
}

// Techniques must be read before parameters, because OnParseEffectParam tests each parameter
// record against the complete technique list to build its mask. If the effect gives no
// description, all lists stay empty.
void eCImageFilterEffect::ParseEffect()
{
    eSGfxEffectDesc Desc;
    if (m_pEffect->GetEffectDescription(Desc) != bEResult_Ok)
        return;
    // A technique without a description is skipped, so m_iTechnique is an index into
    // m_arrTechniques and not necessarily the effect's own number.
    for (TSU32 i = 0; i < Desc.m_u32Techniques; ++i)
    {
        eSGfxTechniqueDesc Technique;
        if (m_pEffect->GetTechniqueDescription(i, Technique) == bEResult_Ok)
            OnParseEffectTechnique(Technique);
    }
    for (TSU32 i = 0; i < Desc.m_u32Parameters; ++i)
    {
        eSGfxParameterDesc Param;
        if (m_pEffect->GetParameterDescription(i, Param, nullptr) == bEResult_Ok)
            OnParseEffectParam(Param);
    }
}

TSBool eCImageFilterEffect::OnParseEffectTechnique(eSGfxTechniqueDesc const & a_Desc)
{
    m_arrTechniques.push_back(a_Desc);
    return TSTrue;
}

// A texture whose semantic starts with "TEXTURE", in exactly this case, becomes an input:
// "TEXTURE1" gives one with the rest "1". Everything else, other textures included, is offered to
// CreateEffectParam.
TSBool eCImageFilterEffect::OnParseEffectParam(eSGfxParameterDesc const & a_Desc)
{
    if (IsEffectTextureType(a_Desc.m_u32Type) &&
        std::strncmp(a_Desc.m_strSemantic.GetText(), g_pcEffectInputPrefix, std::strlen(g_pcEffectInputPrefix)) == 0)
    {
        eSEffectInput Input;
        Input.m_Input.m_strName      = a_Desc.m_strName;
        Input.m_Input.m_iOutputIndex = 0;
        Input.m_Desc                 = a_Desc;
        Input.m_strSemanticRest      = EffectSemanticWithout(a_Desc.m_strSemantic, g_pcEffectInputPrefix);
        m_arrInputs.push_back(Input);
        return TSTrue;
    }
    eSImageEffectParam * pParam = CreateEffectParam(a_Desc, this);
    // A parameter of a shape without a record is left out and is no error.
    if (!pParam)
        return TSTrue;
    // One bit for each technique that uses the parameter: used by techniques 0 and 2, it gets 1 |
    // 4 = 5. A failed query counts as unused.
    pParam->m_u32TechniqueMask = 0;
    for (size_t i = 0; i < m_arrTechniques.size(); ++i)
    {
        bool bUsed = false;
        if (m_pEffect->IsParameterUsed(a_Desc.m_pHandle, m_arrTechniques[i].m_pHandle, bUsed) == bEResult_Ok && bUsed)
            pParam->m_u32TechniqueMask |= EffectTechniqueBit(static_cast<TSI32>(i));
    }
    m_arrParams.push_back(pParam);
    return TSTrue;
}

// Makes the record that fits the parameter's type, class and shape, or returns null if none does.
// A known semantic goes before the type. The caller owns the result; OnParseEffectParam puts it
// into m_arrParams.
eSImageEffectParam * eCImageFilterEffect::CreateEffectParam(eSGfxParameterDesc const & a_Desc,
                                                            eCImageFilterEffect *      a_pOwner)
{
    if (eSImageEffectParam * pSemantic = g_CreateSemanticEffectParam(a_Desc, a_pOwner))
        return pSemantic;
    // Zero elements means a single value, so an array of one element still gets an array record.
    TSBool const         bArray = a_Desc.m_u32Elements != 0;
    eSImageEffectParam * pParam = nullptr;
    switch (a_Desc.m_u32Type)
    {
    // Type 0 gets a record only if it has members to hold.
    case 0:
        if (a_Desc.m_u32Members != 0)
            pParam = new eSImageEffectParamStruct(a_Desc, a_pOwner);
        break;
    case 1:
    case 2:
        // The cast gives both arms of the conditional one common pointer type; the two record
        // classes are different types. The same holds for the casts below.
        pParam = bArray ? static_cast<eSImageEffectParam *>(new eTEffectParamArray<TSI32>(a_Desc, a_pOwner))
                        : new eTEffectParam<TSI32>(a_Desc, a_pOwner);
        break;
    case 3:
        if (a_Desc.m_u32Class == 0)
            pParam = bArray ? static_cast<eSImageEffectParam *>(new eTEffectParamArray<TSF32>(a_Desc, a_pOwner))
                            : new eTEffectParam<TSF32>(a_Desc, a_pOwner);
        else if (a_Desc.m_u32Class == 1)
        {
            // Only two, three and four columns have a vector type here; other widths leave pParam
            // null.
            switch (a_Desc.m_u32Columns)
            {
            case 2:
                pParam = bArray ? static_cast<eSImageEffectParam *>(new eTEffectParamArray<bCVector2>(a_Desc, a_pOwner))
                                : new eTEffectParam<bCVector2>(a_Desc, a_pOwner);
                break;
            case 3:
                pParam = bArray ? static_cast<eSImageEffectParam *>(new eTEffectParamArray<bCVector>(a_Desc, a_pOwner))
                                : new eTEffectParam<bCVector>(a_Desc, a_pOwner);
                break;
            case 4:
                pParam = bArray ? static_cast<eSImageEffectParam *>(new eTEffectParamArray<bCVector4>(a_Desc, a_pOwner))
                                : new eTEffectParam<bCVector4>(a_Desc, a_pOwner);
                break;
            default:
                break;
            }
        }
        else if ((a_Desc.m_u32Class == 2 || a_Desc.m_u32Class == 3) && a_Desc.m_u32Elements < 2)
        {
            // Class 2 is held as it stands, class 3 through a record that transposes. Only 4 by 4
            // and 3 by 3 matrices get a record, and the element test above lets an array of one
            // pass as a single matrix but refuses longer ones.
            TSBool const bRows = a_Desc.m_u32Class == 2;
            if (a_Desc.m_u32Rows == 4 && a_Desc.m_u32Columns == 4)
                pParam = bRows ? static_cast<eSImageEffectParam *>(new eTEffectParam<bCMatrix>(a_Desc, a_pOwner))
                               : new eTEffectParamTransposedMatrix<bCMatrix>(a_Desc, a_pOwner);
            else if (a_Desc.m_u32Rows == 3 && a_Desc.m_u32Columns == 3)
                pParam = bRows ? static_cast<eSImageEffectParam *>(new eTEffectParam<bCMatrix3>(a_Desc, a_pOwner))
                               : new eTEffectParamTransposedMatrix<bCMatrix3>(a_Desc, a_pOwner);
        }
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        // Called from OnParseEffectParam, this meets only textures that did not qualify as inputs.
        pParam = new eSImageEffectParamTexture(a_Desc, a_pOwner, eSImageEffectParamTexture::eEKind_Outside);
        break;
    default:
        break;
    }
    // Reached only by records made in the switch; one made for a semantic has already been
    // returned.
    if (pParam)
        pParam->GetParam();
    return pParam;
}

// --- techniques, parameters, inputs ---

TSBool eCImageFilterEffect::SetTechinque(bCString const & a_strName)
{
    // Takes the first technique of exactly this name and leaves the current one in place if there
    // is none. Only the index changes here; UpdateEffect hands it to the effect at the next
    // evaluation.
    if (!m_pEffect)
        return TSFalse;
    for (size_t i = 0; i < m_arrTechniques.size(); ++i)
    {
        if (std::strcmp(m_arrTechniques[i].m_strName.GetText(), a_strName.GetText()) == 0)
        {
            m_iTechnique = static_cast<TSI32>(i);
            return TSTrue;
        }
    }
    return TSFalse;
}

// Gives an empty name if there is no effect or the kept index is out of its range.
bCString eCImageFilterEffect::GetTechinque() const
{
    if (!m_pEffect || m_iTechnique < 0 || m_iTechnique >= GetTechniqueCount())
        return bCString();
    return m_arrTechniques[static_cast<size_t>(m_iTechnique)].m_strName;
}

eSImageEffectParam * eCImageFilterEffect::GetParameter(bCString const & a_strName) const
{
    return GetParameter(a_strName.GetText());
}

// Finds the first record of this exact name. Textures that became inputs are not among the records
// and are not found. The filter keeps ownership, and the pointer lasts until the effect is next
// set.
eSImageEffectParam * eCImageFilterEffect::GetParameter(char const * a_pcName) const
{
    if (!a_pcName)
        return nullptr;
    for (eSImageEffectParam * pParam : m_arrParams)
        if (std::strcmp(pParam->m_Desc.m_strName.GetText(), a_pcName) == 0)
            return pParam;
    return nullptr;
}

TSBool eCImageFilterEffect::SetParameterData(bCString const & a_strName, void * a_pData, TSU32 a_u32Size)
{
    return SetParameterData(a_strName.GetText(), a_pData, a_u32Size);
}

TSBool eCImageFilterEffect::SetParameterData(char const * a_pcName, void * a_pData, TSU32 a_u32Size)
{
    // A null or unknown name gives no record and therefore TSFalse, as does data the record
    // refuses.
    eSImageEffectParam * pParam = GetParameter(a_pcName);
    return pParam && pParam->SetData(a_pData, a_u32Size);
}

// Entry 0 is the technique itself, so the count is 1 even without an effect. The rest are the
// records the current technique uses: with masks 1, 2 and 3 and technique 0, the first and third
// match and the count is 3. It changes with the technique.
TSI32 eCImageFilterEffect::GetNativePropertyCount() const
{
    if (!m_pEffect || m_iTechnique < 0 || m_iTechnique >= GetTechniqueCount())
        return 1;
    TSU32 const u32Bit = EffectTechniqueBit(m_iTechnique);
    TSI32       iCount = 1;
    for (eSImageEffectParam * pParam : m_arrParams)
        if (pParam->m_u32TechniqueMask & u32Bit)
            ++iCount;
    return iCount;
}

// Counts from 1, as entry 0 is the technique. The increment runs only for records whose mask
// matches, so with masks 1, 2 and 3 and technique 0, index 2 gives the third record. The test must
// stay the same as in GetNativePropertyCount.
eSImageEffectParam * eCImageFilterEffect::GetNativeParameterAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 1 || !m_pEffect || m_iTechnique < 0 || m_iTechnique >= GetTechniqueCount())
        return nullptr;
    TSU32 const u32Bit = EffectTechniqueBit(m_iTechnique);
    TSI32       iEntry = 0;
    for (eSImageEffectParam * pParam : m_arrParams)
        if ((pParam->m_u32TechniqueMask & u32Bit) && ++iEntry == a_iIndex)
            return pParam;
    return nullptr;
}

bCPropertyConverterPtr eCImageFilterEffect::GetNativePropertyAt(TSI32 a_iIndex)
{
    // The technique is offered first and does not depend on a loaded effect, so there is something
    // to show even for an empty filter.
    if (a_iIndex == 0)
        return eSEffectTechniqueProperty{this}.GetPropertyConverter();
    eSImageEffectParam * const pParam = GetNativeParameterAt(a_iIndex);
    return pParam ? pParam->GetPropertyConverter() : bCPropertyConverterPtr();
}

TSI32 eCImageFilterEffect::GetInputCount() const
{
    return static_cast<TSI32>(m_arrInputs.size());
}

// On a bad index a_Input keeps what the caller had in it.
TSBool eCImageFilterEffect::GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const
{
    if (a_iIndex < 0 || a_iIndex >= GetInputCount())
        return TSFalse;
    a_Input = m_arrInputs[static_cast<size_t>(a_iIndex)].m_Input;
    return TSTrue;
}

eCImageFilterBase * eCImageFilterEffect::GetInputSource(TSI32 a_iIndex, TSI32 & a_iOutputIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetInputCount())
        return nullptr;
    eSInput const & Input = m_arrInputs[static_cast<size_t>(a_iIndex)].m_Input;
    // The output index is written only if a source is connected; otherwise the caller's value
    // stays.
    if (Input.GetSource())
        a_iOutputIndex = Input.m_iOutputIndex;
    return Input.GetSource();
}

// A bad index is refused before anything changes or a schedule change is noted. Connections live
// in m_arrInputs and are lost when the effect is set again.
TSBool eCImageFilterEffect::SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetInputCount())
        return TSFalse;
    NoteScheduleChange();
    eSInput & Input = m_arrInputs[static_cast<size_t>(a_iIndex)].m_Input;
    Input.SetSource(a_pSource);
    Input.m_iOutputIndex = a_iOutputIndex;
    return TSTrue;
}

// Inputs carry no technique mask, so the effect is asked directly. The answer is therefore exact
// even where techniques share a mask bit.
TSBool eCImageFilterEffect::IsInputUsed(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetInputCount() || !m_pEffect || m_iTechnique < 0 ||
        m_iTechnique >= GetTechniqueCount())
        return TSFalse;
    bool bUsed = false;
    return m_pEffect->IsParameterUsed(m_arrInputs[static_cast<size_t>(a_iIndex)].m_Desc.m_pHandle,
                                      m_arrTechniques[static_cast<size_t>(m_iTechnique)].m_pHandle,
                                      bUsed) == bEResult_Ok &&
           bUsed;
}

// Points into m_arrInputs, so the result must not be kept across SetEffect, which clears that
// array.
eCImageFilterEffect::eSEffectInput const * eCImageFilterEffect::GetEffectInputAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetInputCount())
        return nullptr;
    return &m_arrInputs[static_cast<size_t>(a_iIndex)];
}

void eCImageFilterEffect::SetTileCount(bCPoint const & a_Count)
{
    NotifyPropertyValueChangedEnterEx("TileCount", TSFalse);
    m_TileCount = a_Count;
    NotifyPropertyValueChangedExitEx("TileCount", TSFalse);
}

// The new reference is taken before the old is released, so passing the visual already held is
// fine. After a null one, UpdateVisual builds the grid again at the next evaluation.
void eCImageFilterEffect::SetVisual(eCGfxVisual * a_pVisual)
{
    if (a_pVisual)
        a_pVisual->AddReference();
    ReleaseEffectObject(m_pVisual);
    m_pVisual = a_pVisual;
}

// --- device loss ---

TSBool eCImageFilterEffect::OnResetResources(TSBool a_bFlag)
{
    // The base result is stored first so that the effect is told of the lost device even if the
    // base fails. No effect counts as success.
    TSBool const bBase = eCImageFilterRTBase::OnResetResources(a_bFlag);
    return (!m_pEffect || m_pEffect->OnLostDevice() == bEResult_Ok) && bBase;
}

TSBool eCImageFilterEffect::OnRestoreResources(TSBool a_bFlag)
{
    // Same pattern as for the loss: both sides run, and both must succeed.
    TSBool const bBase = eCImageFilterRTBase::OnRestoreResources(a_bFlag);
    return (!m_pEffect || m_pEffect->OnResetDevice() == bEResult_Ok) && bBase;
}

// --- the grid ---

TSBool eCImageFilterEffect::CreateVertexDecl(eCGfxVisual & a_Visual)
{
    // Must agree with the vertices CreateVertexAndIndexData writes: three floats of position, then
    // two of texture coordinate at offset 12, which is 3 * 4 bytes.
    eCGfxShared::eSGfxDclElement const arrElements[] = {{0, 0, g_u8EffectDclFloat3, 0, g_u8EffectUsePosition, 0},
                                                        {0, 12, g_u8EffectDclFloat2, 0, g_u8EffectUseTexCoord, 0},
                                                        g_EndDclElement};
    eCGfxVertexDecl *                  pDecl         = new eCGfxVertexDecl;
    TSBool const bOk = pDecl->Create(arrElements) == bEResult_Ok && a_Visual.AttachVertexDecl(pDecl) == bEResult_Ok;
    // Gives up this method's reference on success and on failure alike, so a declaration that
    // could not be attached is freed here.
    pDecl->ReleaseReference();
    return bOk;
}

// Tests only the upper limit. Zero and negative counts pass, because the grid raises them to one
// tile. A larger count is reported and makes the evaluation fail before anything is drawn.
TSBool eCImageFilterEffect::CheckTileCount(char const * a_pcWhere) const
{
    if (m_TileCount.GetX() <= ms_iMaxTileCount && m_TileCount.GetY() <= ms_iMaxTileCount)
        return TSTrue;
    bCString strText;
    strText.Format("eCImageFilterEffect - the filter \"%s\" of %s asks for (%d, %d) tiles, more than %d along an "
                   "axis; it draws nothing",
                   GetName().GetText(), a_pcWhere ? a_pcWhere : "", m_TileCount.GetX(), m_TileCount.GetY(),
                   ms_iMaxTileCount);
    g_RKReportDataFault(strText.GetText(), "engine/components/imagefilter/ts_imagefiltereffect", __LINE__);
    return TSFalse;
}

TSBool eCImageFilterEffect::CreateVertexAndIndexData(eCGfxVisual & a_Visual)
{
    // The sizes below stay far inside 32 bits only for a bounded count.
    if (!CheckTileCount("the grid"))
        return TSFalse;
    // Vertices per axis, one more than tiles. The count is raised to at least 1 while still
    // signed, as a negative one would turn huge in the cast. Both c and r are thus at least 2,
    // which the subtractions and divisions below rely on.
    TSU32 const c        = static_cast<TSU32>(std::max(m_TileCount.GetX(), 1) + 1);
    TSU32 const r        = static_cast<TSU32>(std::max(m_TileCount.GetY(), 1) + 1);
    TSU32 const u32Verts = c * r;
    // Two indices per column for each of the r - 1 bands, and two more to join each band to the
    // next. For 2 by 2 tiles, c and r are 3: 2 * 3 * 2 + 2 * 1 = 14 indices for 9 vertices.
    TSU32 const u32Index = 2 * c * (r - 1) + 2 * (r - 2);

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size        = u32Verts * sizeof(eSGridVertex);
    VertexDesc.m_u32Usage       = g_u32EffectUsageWriteOnly;
    VertexDesc.m_u32FVF         = 0;
    VertexDesc.m_enuPool        = eCGfxShared::eEPoolType_Managed;
    VertexDesc.m_u32Stride      = sizeof(eSGridVertex);
    VertexDesc.m_pcLabel        = ms_pcGridLabel;
    eCGfxVertexData * pVertices = new eCGfxVertexData;
    TSU8 *            pBytes    = nullptr;
    TSBool            bOk       = pVertices->Create(VertexDesc) == bEResult_Ok &&
                 pVertices->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
    if (bOk)
    {
        eSGridVertex * pVertex = reinterpret_cast<eSGridVertex *>(pBytes);
        // Written row by row, so vertex j of row i has the index i * c + j, on which the index
        // loop below depends.
        for (TSU32 i = 0; i < r; ++i)
            for (TSU32 j = 0; j < c; ++j)
            {
                // u and v run from 0 to 1 across the grid, while x runs from -1 to 1 and y from 1
                // down to -1, so row 0 is the top edge. With two tiles across, the middle vertex
                // of that row has u = 0.5, v = 0 and the position (0, 1, 0).
                TSF32 const u = static_cast<TSF32>(j) / static_cast<TSF32>(c - 1);
                TSF32 const v = static_cast<TSF32>(i) / static_cast<TSF32>(r - 1);
                *pVertex++    = {2.0f * u - 1.0f, 1.0f - 2.0f * v, 0.0f, u, v};
            }
        pVertices->UnlockBuffer();
    }

    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size       = u32Index * sizeof(TSU32);
    IndexDesc.m_u32Usage      = g_u32EffectUsageWriteOnly;
    IndexDesc.m_u32Format     = g_u32EffectIndexFormat32;
    IndexDesc.m_enuPool       = eCGfxShared::eEPoolType_Managed;
    IndexDesc.m_pcLabel       = ms_pcGridLabel;
    eCGfxIndexData * pIndices = new eCGfxIndexData;
    // Still holds the address of the vertex buffer, which would make the null test after the next
    // lock meaningless.
    pBytes                    = nullptr;
    // A failed vertex buffer skips the index work, yet pIndices exists either way, so both can be
    // released at the end without further tests.
    bOk = bOk && pIndices->Create(IndexDesc) == bEResult_Ok && pIndices->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok &&
          pBytes;
    if (bOk)
    {
        TSU32 * pIndex  = reinterpret_cast<TSU32 *>(pBytes);
        TSU32   u32Last = 0;
        for (TSU32 b = 0; b + 1 < r; ++b)
        {
            // Repeats the last index of one band and the first of the next, which makes four
            // triangles without area instead of visible ones across the grid. For 2 by 2 tiles the
            // strip is 3 0 4 1 5 2, then 2 6, then 6 3 7 4 8 5. Two joining indices keep every
            // band starting at an even position, so its triangles keep their winding.
            if (b > 0)
            {
                *pIndex++ = u32Last;
                *pIndex++ = (b + 1) * c;
            }
            for (TSU32 j = 0; j < c; ++j)
            {
                *pIndex++ = (b + 1) * c + j;
                *pIndex++ = b * c + j;
                // After the loop this is the band's final index, which the next join repeats.
                u32Last   = b * c + j;
            }
        }
        pIndices->UnlockBuffer();
    }

    if (bOk)
    {
        a_Visual.AttachVertexData(0, pVertices);
        a_Visual.AttachIndexData(pIndices);
        a_Visual.SetStreamStride(0, sizeof(eSGridVertex));
        eCGfxShared::eSGfxDrawCallDesc DrawCall;
        DrawCall.m_u32DrawKind       = g_u32EffectDrawIndexed;
        DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleStrip;
        // A strip of n indices draws n - 2 triangles, the joining ones included: 14 indices give
        // 12, of which 8 are visible.
        DrawCall.m_u32PrimitiveCount = u32Index - 2;
        DrawCall.m_u32MinVertexIndex = 0;
        DrawCall.m_u32VertexCount    = u32Verts;
        DrawCall.m_u32StartIndex     = 0;
        DrawCall.m_iBaseVertexIndex  = 0;
        a_Visual.SetDrawCallDescription(DrawCall);
    }
    pVertices->ReleaseReference();
    pIndices->ReleaseReference();
    return bOk;
}

// Builds the grid once and keeps whatever visual is present, including one given through
// SetVisual. After a failure m_pVisual stays null, so the next evaluation tries again.
TSBool eCImageFilterEffect::UpdateVisual()
{
    if (m_pVisual)
        return TSTrue;
    eCGfxVisual * pVisual = new eCGfxVisual;
    if (pVisual->Create() != bEResult_Ok || !CreateVertexDecl(*pVisual) || !CreateVertexAndIndexData(*pVisual))
    {
        pVisual->ReleaseReference();
        return TSFalse;
    }
    // The quad has to cover the target whatever depth is stored there, and must leave that depth
    // unchanged.
    pVisual->SetDepthTesting(eCGfxShared::eECmpFunc_Always);
    pVisual->SetDepthWrite(eCGfxShared::eEWrite_Off);
    // Takes over the reference from the creation, so nothing is released here.
    m_pVisual = pVisual;
    return TSTrue;
}

TSBool eCImageFilterEffect::UpdateEffect()
{
    if (!m_pEffect || m_iTechnique < 0 || m_iTechnique >= GetTechniqueCount())
        return TSFalse;
    // This is where the index chosen by SetTechinque or read from a stream reaches the effect. It
    // has to come before BeginEffectTechnique.
    return m_pEffect->SetCurrentTechnique(m_arrTechniques[static_cast<size_t>(m_iTechnique)].m_pHandle) == bEResult_Ok;
}

// --- evaluation ---

TSBool eCImageFilterEffect::UpdateTargetAndRecord(TSI32 a_iIndex)
{
    // The base prepares the target first; if it fails, the record of the last evaluation stays
    // untouched.
    if (!eCImageFilterRTBase::OnUpdateOutput(a_iIndex))
        return TSFalse;
    // Counted before grid and technique are checked, so an evaluation that then draws nothing is
    // counted too.
    ++m_u32Evaluations;
    m_LastEvaluation.m_strEffectFile = m_strEffectFileName;
    m_LastEvaluation.m_strTechnique  = GetTechinque();
    m_LastEvaluation.m_arrInputImages.clear();
    // One entry per input, null where no image is available, so positions in the list match the
    // input indices.
    for (eSEffectInput const & Input : m_arrInputs)
    {
        eSOutput Source;
        if (Input.m_Input.GetSource() && Input.m_Input.GetSource()->GetOutputAt(Input.m_Input.m_iOutputIndex, Source))
            m_LastEvaluation.m_arrInputImages.push_back(Source.GetImage());
        else
            m_LastEvaluation.m_arrInputImages.push_back(nullptr);
    }
    m_LastEvaluation.m_pTarget = IsTextureMode() ? GetOutput().GetImage() : nullptr;
    m_LastEvaluation.m_Size    = GetOutputSize();
    return TSTrue;
}

TSBool eCImageFilterEffect::OnUpdateOutput(TSI32 a_iIndex)
{
    // Everything that can stop the evaluation is tested before the render target changes. After
    // this there is no early return, so the target and the scene are closed again in the reverse
    // order.
    if (!UpdateTargetAndRecord(a_iIndex) || !UpdateVisual() || !UpdateEffect())
        return TSFalse;
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    eSRTBackup   Backup;
    SetRenderTarget(Backup);
    if (pGfx)
        pGfx->GetAccessToMixer().BeginScene();
    ExecuteEffect();
    if (pGfx)
        pGfx->GetAccessToMixer().EndScene();
    ResetRenderTarget(Backup);
    return TSTrue;
}

// A pass that cannot be set up is left out and the others still run. The end call is made even
// with no passes, because OnSetParams may have attached images before the begin failed.
TSBool eCImageFilterEffect::ExecuteEffect()
{
    TSU32 const u32Passes = BeginEffectTechnique();
    for (TSU32 i = 0; i < u32Passes; ++i)
        if (ExecuteEffectPass(i))
            ExecuteVisual();
    EndEffectTechnique();
    return TSTrue;
}

TSU32 eCImageFilterEffect::BeginEffectTechnique()
{
    if (!m_pEffect || m_iTechnique < 0 || m_iTechnique >= GetTechniqueCount())
        return 0;
    // Values and images are in place before the effect begins, so all passes see them.
    OnSetParams();
    if (m_pEffect->BeginEffectApplication() != bEResult_Ok)
        return 0;
    return m_arrTechniques[static_cast<size_t>(m_iTechnique)].m_u32Passes;
}

TSBool eCImageFilterEffect::EndEffectTechnique()
{
    // Detaches the inputs' images whatever the end call below returns.
    OnResetParams();
    return m_pEffect && m_pEffect->EndEffectApplication() == bEResult_Ok;
}

TSBool eCImageFilterEffect::ExecuteEffectPass(TSU32 a_u32Pass)
{
    return m_pEffect && m_pEffect->SetCurrentPassNumber(a_u32Pass) == bEResult_Ok &&
           m_pEffect->Execute() == bEResult_Ok;
}

TSBool eCImageFilterEffect::ExecuteVisual()
{
    return m_pVisual && m_pVisual->Execute() == bEResult_Ok;
}

// Sets only the records the current technique uses, but attaches an image to every input, null
// where there is no source or output. Each call needs a matching OnResetParams with m_iTechnique
// unchanged, or other records would be reset than were set.
TSBool eCImageFilterEffect::OnSetParams()
{
    if (!m_pEffect)
        return TSFalse;
    TSU32 const u32Bit = EffectTechniqueBit(m_iTechnique);
    for (eSImageEffectParam * pParam : m_arrParams)
        if (pParam->m_u32TechniqueMask & u32Bit)
            pParam->SetParam();
    for (eSEffectInput & Input : m_arrInputs)
    {
        eSOutput         Source;
        eCGfxImageData * pImage = nullptr;
        if (Input.m_Input.GetSource() && Input.m_Input.GetSource()->GetOutputAt(Input.m_Input.m_iOutputIndex, Source))
            pImage = Source.GetImage();
        // Remembers what was really attached, null if the call failed, for OnResetParams to
        // detach.
        Input.m_pAttached =
            m_pEffect->AttachImmImageData(Input.m_Desc.m_pHandle, pImage) == bEResult_Ok ? pImage : nullptr;
    }
    return TSTrue;
}

TSBool eCImageFilterEffect::OnResetParams()
{
    if (!m_pEffect)
        return TSFalse;
    // Exactly the images attached, even when a source answers another one
    // by now.
    for (eSEffectInput & Input : m_arrInputs)
    {
        eCGfxImageData * pImage = Input.m_pAttached;
        // Cleared at once, so no stale image is left for a later reset.
        Input.m_pAttached       = nullptr;
        m_pEffect->DeAttachImmImageData(Input.m_Desc.m_pHandle, pImage);
    }
    TSU32 const u32Bit = EffectTechniqueBit(m_iTechnique);
    for (eSImageEffectParam * pParam : m_arrParams)
        if (pParam->m_u32TechniqueMask & u32Bit)
            pParam->ResetParam();
    return TSTrue;
}

// --- stored forms ---

TSBool eCImageFilterEffect::ReadParamBlock(bCIStream & a_Stream, TSU32 a_u32Size, eSImageEffectParam * a_pParam)
{
    // An empty block takes nothing from the stream and leaves the record's value alone.
    if (a_u32Size == 0)
        return TSTrue;
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // A negative remaining size is not taken as a limit; a short stream is then noticed by the
    // loop below. The sign is tested before the cast, which would make such a value huge.
    if (i64Left >= 0 && static_cast<TSU64>(i64Left) < a_u32Size)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // Read in bounded steps, so a size the stream cannot back never
    // allocates more than what arrives.
    bCMemoryStream Block;
    TSU8           arrChunk[4096];
    TSU32          u32Left = a_u32Size;
    // A block of 10000 bytes arrives in steps of 4096, 4096 and 1808. A short step marks the
    // stream as failed.
    while (u32Left)
    {
        TSU32 const u32Step = std::min<TSU32>(u32Left, sizeof(arrChunk));
        if (a_Stream.Read(arrChunk, u32Step) != u32Step)
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
        Block.Write(arrChunk, u32Step);
        u32Left -= u32Step;
    }
    // The record reads from the copy, so it cannot run into the next entry. Without a record the
    // block is dropped, but the stream already stands behind it.
    if (a_pParam)
    {
        Block.Seek(0, bEStreamSeekMode_Begin);
        a_pParam->Read(Block);
    }
    return TSTrue;
}

// Writes version, record count, then for each record its name, four shape values and sized block,
// and last the technique index and the base data. OnRead takes them in the same order, so both
// must change together.
TSBool eCImageFilterEffect::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16EffectFilterVersion);
    a_Stream.Write(static_cast<TSU32>(m_arrParams.size()));
    for (eSImageEffectParam * pParam : m_arrParams)
    {
        eSGfxParameterDesc const & Desc = pParam->m_Desc;
        a_Stream.Write(Desc.m_strName);
        a_Stream.Write(Desc.m_u32Type);
        a_Stream.Write(Desc.m_u32Class);
        a_Stream.Write(Desc.m_u32Elements);
        a_Stream.Write(Desc.m_u32Members);
        pParam->WriteWithSize(a_Stream);
    }
    a_Stream.Write(m_iTechnique);
    return eCImageFilterRTBase::OnWrite(a_Stream);
}

TSBool eCImageFilterEffect::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Count);
    // The test of the stream ends the loop early when the stored count is larger than the data
    // behind it.
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        bCString strName;
        TSU32    arrShape[4] = {0, 0, 0, 0};
        TSU32    u32Size     = 0;
        a_Stream.Read(strName);
        for (TSU32 & u32Value : arrShape)
            a_Stream.Read(u32Value);
        a_Stream.Read(u32Size);
        if (a_Stream.IsFailed())
            break;
        // Entries are matched by name to the records of the effect now loaded, so their order may
        // differ. An unknown name still has its block read past.
        eSImageEffectParam * pParam = GetParameter(strName);
        if (pParam)
        {
            eSGfxParameterDesc const & Desc = pParam->m_Desc;
            // A record whose shape differs from the stored one keeps its present value.
            if (Desc.m_u32Type != arrShape[0] || Desc.m_u32Class != arrShape[1] || Desc.m_u32Elements != arrShape[2] ||
                Desc.m_u32Members != arrShape[3])
                pParam = nullptr;
        }
        // A block of another size than the record's value is another value.
        if (pParam)
        {
            // Writes the present value to a scratch stream just to learn its size. Struct and
            // image records are accepted with any size.
            bCMemoryStream Probe;
            pParam->Write(Probe);
            if (static_cast<TSU32>(Probe.GetSize()) != u32Size && !dynamic_cast<eSImageEffectParamStruct *>(pParam) &&
                !dynamic_cast<eSImageEffectParamImage *>(pParam))
                pParam = nullptr;
        }
        if (!ReadParamBlock(a_Stream, u32Size, pParam))
            break;
    }
    // A failed stream ends the read with TSTrue; the failure itself stays visible in the stream.
    // Records read up to here keep their new values.
    if (a_Stream.IsFailed())
        return TSTrue;
    // Read into a local first, so a failed read leaves the current technique in place.
    TSI32 iTechnique = m_iTechnique;
    a_Stream.Read(iTechnique);
    if (a_Stream.IsFailed())
        return TSTrue;
    // Stored without a range check; the methods that index m_arrTechniques with it compare it with
    // the count first.
    m_iTechnique = iTechnique;
    return eCImageFilterRTBase::OnRead(a_Stream);
}

TSBool eCImageFilterEffect::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSTrue;
    for (eSImageEffectParam * pParam : m_arrParams)
        pParam->Serialize(a_pNode);
    // Stored by name, unlike the index in the binary form, so it still fits when the effect file
    // orders its techniques differently.
    a_pNode->SetAttribute(bCString("Technique"), GetTechinque());
    return eCImageFilterRTBase::OnSerialize(a_pNode);
}

TSBool eCImageFilterEffect::OnDeserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSTrue;
    for (eSImageEffectParam * pParam : m_arrParams)
        pParam->Deserialize(a_pNode);
    bCString strTechnique;
    // A missing attribute or an unknown name leaves the current technique as it is.
    if (a_pNode->GetAttribute(bCString("Technique"), strTechnique))
        SetTechinque(strTechnique);
    return eCImageFilterRTBase::OnDeserialize(a_pNode);
}

bCPropertyObjectTypeBase const * eCImageFilterEffect::GetScheduleClass() const
{
    // Names this class explicitly, so a derived class that does not override the method gives the
    // same answer.
    return &eCImageFilterEffect::GetThisType();
}
