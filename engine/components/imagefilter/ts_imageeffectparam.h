#ifndef TS_IMAGEEFFECTPARAM_H_INCLUDED
#define TS_IMAGEEFFECTPARAM_H_INCLUDED

// The parameter records of an effect filter. Every top-level parameter of
// the filter's effect gets one record: it holds the parameter's value (or,
// for the engine-valued records, computes it), uploads it before the filter
// draws (SetParam), reads it back from the effect (GetParam), streams it
// (Read/Write, the filter stores it through WriteWithSize) and writes it as
// XML (Serialize/Deserialize). A record reaches the effect through its
// owner at each call and holds no reference to it.
//
// Value records keep one value of T; the transposed twin uploads and reads
// back the transpose, so the stored matrix is always the engine's form.
// Array records keep elements values of T back to back, as the effect lays
// them out. A structure record owns one record per representable member.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/gfx/ts_gfxeffect.h"

class bCIStream;
class bCOStream;
class bCPropertyConverterPtr;
class bCXMLParserNode;
class eCImageFilterEffect;

// The byte size of an image pointer handed to the image and texture records.
constexpr TSU32 g_u32EffectImagePointerSize = sizeof(void *);

struct ENGINE_EXPORT eSImageEffectParam
{
    eSImageEffectParam(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner);
    eSImageEffectParam(eSImageEffectParam const &)             = delete;
    eSImageEffectParam & operator=(eSImageEffectParam const &) = delete;

    virtual TSBool Read(bCIStream & a_Stream)  = 0;
    virtual TSBool Write(bCOStream & a_Stream) = 0;
    virtual ~eSImageEffectParam();
    virtual TSBool Deserialize(bCXMLParserNode * a_pNode) = 0;
    virtual TSBool Serialize(bCXMLParserNode * a_pNode)   = 0;
    virtual TSBool SetParam()                             = 0;
    virtual TSBool ResetParam()                           = 0;
    virtual TSBool GetParam()                             = 0;
    // The editor's view of the record: a converter of its value (name the
    // parameter's, category "Parameter"), or a group whose sub-properties
    // are GetPropertyAt(0 .. GetPropertyCount() - 1); none here.
    virtual bCPropertyConverterPtr GetPropertyConverter();
    virtual TSI32                  GetPropertyCount() const = 0;
    virtual bCPropertyConverterPtr GetPropertyAt(TSI32 a_iIndex);
    virtual TSI32                  GetChildCount() const                        = 0;
    virtual eSImageEffectParam *   GetChildAt(TSI32 a_iIndex)                   = 0;
    virtual TSBool                 GetData(void * a_pOut, TSU32 a_u32Size)      = 0;
    virtual TSBool                 SetData(void const * a_pIn, TSU32 a_u32Size) = 0;

    // Write into a memory stream, then the byte count (u32) and the bytes.
    TSBool WriteWithSize(bCOStream & a_Stream);

    eSGfxParameterDesc const & GetDescription() const { return m_Desc; }
    eCImageFilterEffect *      GetOwner() const { return m_pOwner; }
    // The owner's current effect, or null.
    eCGfxEffect * GetEffect() const;

    eSGfxParameterDesc    m_Desc;
    eCImageFilterEffect * m_pOwner           = nullptr;
    TSU32                 m_u32TechniqueMask = 0;
};

// The text forms of the XML values (false: the text did not scan, the value
// is unchanged).
namespace eNImageEffectParamText
{
    ENGINE_EXPORT bCString Format(TSI32 a_iValue);
    ENGINE_EXPORT bCString Format(TSF32 a_fValue);
    ENGINE_EXPORT bCString Format(bCVector2 const & a_vecValue);
    ENGINE_EXPORT bCString Format(bCVector const & a_vecValue);
    ENGINE_EXPORT bCString Format(bCVector4 const & a_vecValue);
    ENGINE_EXPORT TSBool   Parse(bCString const & a_strText, TSI32 & a_iValue);
    ENGINE_EXPORT TSBool   Parse(bCString const & a_strText, TSF32 & a_fValue);
    ENGINE_EXPORT TSBool   Parse(bCString const & a_strText, bCVector2 & a_vecValue);
    ENGINE_EXPORT TSBool   Parse(bCString const & a_strText, bCVector & a_vecValue);
    ENGINE_EXPORT TSBool   Parse(bCString const & a_strText, bCVector4 & a_vecValue);
    // A child tagged a_strName with "Pos", "Rot" (yaw; pitch; roll in
    // degrees) and "Scale".
    ENGINE_EXPORT TSBool WriteMatrixXML(bCMatrix const & a_matValue, bCString const & a_strName,
                                        bCXMLParserNode * a_pParent);
    ENGINE_EXPORT TSBool ReadMatrixXML(bCMatrix & a_matValue, bCString const & a_strName, bCXMLParserNode * a_pParent);
} // namespace eNImageEffectParamText

template <typename T> struct ENGINE_EXPORT eTEffectParam : public eSImageEffectParam
{
    eTEffectParam(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner)
        : eSImageEffectParam(a_Desc, a_pOwner), m_Value()
    {
    }
    ~eTEffectParam() override = default;

    static constexpr TSU32 ms_u32ValueSize = sizeof(T);

    TSBool Read(bCIStream & a_Stream) override;
    TSBool Write(bCOStream & a_Stream) override;
    TSBool Deserialize(bCXMLParserNode * a_pNode) override;
    TSBool Serialize(bCXMLParserNode * a_pNode) override;
    TSBool SetParam() override;
    TSBool ResetParam() override { return TSFalse; }
    TSBool GetParam() override;
    // A converter bound to the value: editing writes it directly.
    bCPropertyConverterPtr GetPropertyConverter() override;
    TSI32                  GetPropertyCount() const override { return 0; }
    TSI32                  GetChildCount() const override { return 0; }
    eSImageEffectParam *   GetChildAt(TSI32) override { return nullptr; }
    TSBool                 GetData(void * a_pOut, TSU32 a_u32Size) override;
    TSBool                 SetData(void const * a_pIn, TSU32 a_u32Size) override;

    T m_Value;
};

template <typename T> struct ENGINE_EXPORT eTEffectParamTransposedMatrix : public eTEffectParam<T>
{
    eTEffectParamTransposedMatrix(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner)
        : eTEffectParam<T>(a_Desc, a_pOwner)
    {
    }
    ~eTEffectParamTransposedMatrix() override = default;
    TSBool SetParam() override;
    TSBool GetParam() override;
};

template <typename T> struct ENGINE_EXPORT eTEffectParamArray : public eSImageEffectParam
{
    eTEffectParamArray(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner)
        : eSImageEffectParam(a_Desc, a_pOwner), m_arrElements(a_Desc.m_u32Elements)
    {
    }
    ~eTEffectParamArray() override = default;

    TSU32 GetValueSize() const { return static_cast<TSU32>(m_arrElements.size() * sizeof(T)); }
    // Unchecked: 0 <= a_iIndex < elements.
    T const & GetElement(TSI32 a_iIndex) const { return m_arrElements[static_cast<size_t>(a_iIndex)]; }
    void      SetElement(TSI32 a_iIndex, T const & a_Value) { m_arrElements[static_cast<size_t>(a_iIndex)] = a_Value; }

    TSBool Read(bCIStream & a_Stream) override;
    TSBool Write(bCOStream & a_Stream) override;
    TSBool Deserialize(bCXMLParserNode * a_pNode) override;
    TSBool Serialize(bCXMLParserNode * a_pNode) override;
    TSBool SetParam() override;
    TSBool ResetParam() override { return TSFalse; }
    TSBool GetParam() override;
    // A group of the elements, each named by its index + 1.
    bCPropertyConverterPtr GetPropertyConverter() override;
    TSI32                  GetPropertyCount() const override { return static_cast<TSI32>(m_arrElements.size()); }
    bCPropertyConverterPtr GetPropertyAt(TSI32 a_iIndex) override;
    TSI32                  GetChildCount() const override { return 0; }
    eSImageEffectParam *   GetChildAt(TSI32) override { return nullptr; }
    TSBool                 GetData(void * a_pOut, TSU32 a_u32Size) override;
    TSBool                 SetData(void const * a_pIn, TSU32 a_u32Size) override;

    std::vector<T> m_arrElements;
};

struct ENGINE_EXPORT eSImageEffectParamStruct : public eSImageEffectParam
{
    // Asks the owner's effect for each member and makes its record; a member
    // no record represents is left out.
    eSImageEffectParamStruct(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner);
    ~eSImageEffectParamStruct() override;

    TSBool Read(bCIStream & a_Stream) override;
    TSBool Write(bCOStream & a_Stream) override;
    TSBool Deserialize(bCXMLParserNode * a_pNode) override;
    TSBool Serialize(bCXMLParserNode * a_pNode) override;
    TSBool SetParam() override;
    TSBool ResetParam() override { return TSFalse; }
    TSBool GetParam() override;
    // A group of the members' own converters.
    bCPropertyConverterPtr GetPropertyConverter() override;
    TSI32                  GetPropertyCount() const override { return static_cast<TSI32>(m_arrMembers.size()); }
    bCPropertyConverterPtr GetPropertyAt(TSI32 a_iIndex) override;
    TSI32                  GetChildCount() const override { return static_cast<TSI32>(m_arrMembers.size()); }
    eSImageEffectParam *   GetChildAt(TSI32 a_iIndex) override;
    TSBool                 GetData(void *, TSU32) override { return TSFalse; }
    TSBool                 SetData(void const *, TSU32) override { return TSFalse; }

    std::vector<eSImageEffectParam *> m_arrMembers;
};

// The value of the filter's "Technique" entry: the filter it shows.
struct ENGINE_EXPORT eSEffectTechniqueProperty
{
    eCImageFilterEffect * m_pFilter = nullptr;

    bCString GetText() const;
    // The filter's SetTechinque.
    TSBool SetText(bCString const & a_strText);
    // The names of the techniques whose description the effect gives, in
    // technique order; empty without an effect.
    std::vector<bCString> GetChoices() const;
    bool operator==(eSEffectTechniqueProperty const & a_Other) const { return m_pFilter == a_Other.m_pFilter; }
    // The editor's "Technique" entry (category "Effect") over this value.
    bCPropertyConverterPtr GetPropertyConverter() const;
};

extern template struct ENGINE_EXPORT eTEffectParam<TSI32>;
extern template struct ENGINE_EXPORT eTEffectParam<TSF32>;
extern template struct ENGINE_EXPORT eTEffectParam<bCVector2>;
extern template struct ENGINE_EXPORT eTEffectParam<bCVector>;
extern template struct ENGINE_EXPORT eTEffectParam<bCVector4>;
extern template struct ENGINE_EXPORT eTEffectParam<bCMatrix>;
extern template struct ENGINE_EXPORT eTEffectParam<bCMatrix3>;
extern template struct ENGINE_EXPORT eTEffectParamTransposedMatrix<bCMatrix>;
extern template struct ENGINE_EXPORT eTEffectParamTransposedMatrix<bCMatrix3>;
extern template struct ENGINE_EXPORT eTEffectParamArray<TSI32>;
extern template struct ENGINE_EXPORT eTEffectParamArray<TSF32>;
extern template struct ENGINE_EXPORT eTEffectParamArray<bCVector2>;
extern template struct ENGINE_EXPORT eTEffectParamArray<bCVector>;
extern template struct ENGINE_EXPORT eTEffectParamArray<bCVector4>;

#endif
