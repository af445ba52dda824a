/*
 * Keeps the values of an effect's parameters outside the effect, so that they can be stored,
 * edited and moved to and from it. A record carries its parameter's description and its owning
 * filter; SetParam sends the kept value to the filter's effect and GetParam fetches it back, while
 * reading, parsing and editing touch only the record until SetParam is called. Binary forms are
 * raw bytes whose length comes from the record, so a reader must have built the same records
 * first; XML forms go by parameter name and through the text functions. A structure record has no
 * value and passes the work on to the member records it owns. The converters at the end show
 * records and the technique to the property editor.
 */
#include "engine/components/imagefilter/ts_imageeffectparam.h"

#include <cstring>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    // Used in both directions: WriteMatrixXML multiplies radians by it and ReadMatrixXML divides
    // the stored degrees by it, so both must keep the same constant.
    constexpr TSF32 g_fEffectParamDegreesPerRadian = 57.29577951308232f;

    TSBool EffectParamOk(bEResult a_enuResult)
    {
        return a_enuResult == bEResult_Ok;
    }

    // Splits at ";" (each piece trimmed) and scans a_iCount floats.
    TSBool ParseEffectParamFloats(bCString const & a_strText, TSF32 * a_pOut, TSI32 a_iCount)
    {
        // Four slots bound a_iCount: a caller must ask for at most 4 values, the length of a
        // bCVector4.
        TSF32          arrValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        bCString const strSeparators(";");
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            bCString strWord;
            // Too few pieces fail the whole parse, while pieces beyond a_iCount are not looked at.
            // "1; 0.5; 0" read with a count of 3 gives 1, 0.5 and 0; with a count of 4 it fails at
            // i = 3.
            if (a_strText.GetWord(i, strSeparators, strWord, TSTrue, TSTrue) < 0)
                return TSFalse;
            if (strWord.Scan("%g", &arrValues[i]) != 1)
                return TSFalse;
        }
        // The output is written only once all the values have scanned, so a text that breaks off
        // in the middle leaves the caller's floats as they were.
        std::memcpy(a_pOut, arrValues, sizeof(TSF32) * static_cast<size_t>(a_iCount));
        return TSTrue;
    }

    // Joins with "; " what ParseEffectParamFloats splits at ";": (1, 0.5, 0) becomes "1; 0.5; 0".
    // "%g" keeps six significant digits, so 0.1234567 is stored as 0.123457; the XML form can lose
    // precision that the binary form keeps.
    bCString FormatEffectParamFloats(TSF32 const * a_pValues, TSI32 a_iCount)
    {
        bCString strText;
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            if (i > 0)
                strText += "; ";
            strText += bCString::GetFormattedString("%g", static_cast<double>(a_pValues[i]));
        }
        return strText;
    }

    // The value text forms, by type (the matrices have none here).
    TSBool EffectParamAttributeText(TSI32 a_iValue, bCString & a_strText)
    {
        a_strText = eNImageEffectParamText::Format(a_iValue);
        return TSTrue;
    }
    TSBool EffectParamAttributeText(TSF32 a_fValue, bCString & a_strText)
    {
        a_strText = eNImageEffectParamText::Format(a_fValue);
        return TSTrue;
    }
    // Takes the vector types. For TSI32 and TSF32 the plain overloads above match as well and win
    // over a template.
    template <typename V> TSBool EffectParamAttributeText(V const & a_Value, bCString & a_strText)
    {
        a_strText = eNImageEffectParamText::Format(a_Value);
        return TSTrue;
    }

    // The common case: one attribute named after the parameter on the given node. The two matrix
    // overloads below are not templates and are therefore chosen before this one for their types.
    template <typename T>
    TSBool SerializeEffectParamValue(T const & a_Value, bCString const & a_strName, bCXMLParserNode * a_pNode)
    {
        bCString strText;
        EffectParamAttributeText(a_Value, strText);
        a_pNode->SetAttribute(a_strName, strText);
        return TSTrue;
    }
    // A bCMatrix becomes a child node with three attributes instead of a single attribute on
    // a_pNode.
    TSBool SerializeEffectParamValue(bCMatrix const & a_Value, bCString const & a_strName, bCXMLParserNode * a_pNode)
    {
        return eNImageEffectParamText::WriteMatrixXML(a_Value, a_strName, a_pNode);
    }
    TSBool SerializeEffectParamValue(bCMatrix3 const &, bCString const & a_strName, bCXMLParserNode * a_pNode)
    {
        // No text form of its own: the type's name stands in.
        a_pNode->SetAttribute(a_strName, "class bCMatrix3");
        return TSTrue;
    }

    // False for a missing attribute as well as for text that does not parse; in both cases a_Value
    // keeps what it held, because Parse assigns only on success.
    template <typename T>
    TSBool DeserializeEffectParamValue(T & a_Value, bCString const & a_strName, bCXMLParserNode * a_pNode)
    {
        bCString strText;
        if (!a_pNode->GetAttribute(a_strName, strText))
            return TSFalse;
        return eNImageEffectParamText::Parse(strText, a_Value);
    }
    TSBool DeserializeEffectParamValue(bCMatrix & a_Value, bCString const & a_strName, bCXMLParserNode * a_pNode)
    {
        return eNImageEffectParamText::ReadMatrixXML(a_Value, a_strName, a_pNode);
    }
    // False whatever the attribute holds, and the value is left alone: the text written for a
    // bCMatrix3 is only the type's name. The binary form, through Read and Write of the record,
    // does carry the matrix.
    TSBool DeserializeEffectParamValue(bCMatrix3 &, bCString const & a_strName, bCXMLParserNode * a_pNode)
    {
        bCString strText;
        a_pNode->GetAttribute(a_strName, strText);
        return TSFalse;
    }
} // namespace

// --- text forms ---

bCString eNImageEffectParamText::Format(TSI32 a_iValue)
{
    return bCString::GetFormattedString("%d", a_iValue);
}

bCString eNImageEffectParamText::Format(TSF32 a_fValue)
{
    return bCString::GetFormattedString("%g", static_cast<double>(a_fValue));
}

bCString eNImageEffectParamText::Format(bCVector2 const & a_vecValue)
{
    TSF32 const arr[2] = {a_vecValue[0], a_vecValue[1]};
    return FormatEffectParamFloats(arr, 2);
}

bCString eNImageEffectParamText::Format(bCVector const & a_vecValue)
{
    TSF32 const arr[3] = {a_vecValue[0], a_vecValue[1], a_vecValue[2]};
    return FormatEffectParamFloats(arr, 3);
}

bCString eNImageEffectParamText::Format(bCVector4 const & a_vecValue)
{
    TSF32 const arr[4] = {a_vecValue[0], a_vecValue[1], a_vecValue[2], a_vecValue[3]};
    return FormatEffectParamFloats(arr, 4);
}

// Like the other Parse forms, this scans into a local first, so a failed scan does not change the
// caller's value.
TSBool eNImageEffectParamText::Parse(bCString const & a_strText, TSI32 & a_iValue)
{
    TSI32 iValue = 0;
    if (a_strText.Scan("%d", &iValue) != 1)
        return TSFalse;
    a_iValue = iValue;
    return TSTrue;
}

TSBool eNImageEffectParamText::Parse(bCString const & a_strText, TSF32 & a_fValue)
{
    TSF32 fValue = 0.0f;
    if (a_strText.Scan("%g", &fValue) != 1)
        return TSFalse;
    a_fValue = fValue;
    return TSTrue;
}

TSBool eNImageEffectParamText::Parse(bCString const & a_strText, bCVector2 & a_vecValue)
{
    TSF32 arr[2];
    if (!ParseEffectParamFloats(a_strText, arr, 2))
        return TSFalse;
    a_vecValue = bCVector2(arr[0], arr[1]);
    return TSTrue;
}

TSBool eNImageEffectParamText::Parse(bCString const & a_strText, bCVector & a_vecValue)
{
    TSF32 arr[3];
    if (!ParseEffectParamFloats(a_strText, arr, 3))
        return TSFalse;
    a_vecValue = bCVector(arr[0], arr[1], arr[2]);
    return TSTrue;
}

TSBool eNImageEffectParamText::Parse(bCString const & a_strText, bCVector4 & a_vecValue)
{
    TSF32 arr[4];
    if (!ParseEffectParamFloats(a_strText, arr, 4))
        return TSFalse;
    a_vecValue = bCVector4(arr[0], arr[1], arr[2], arr[3]);
    return TSTrue;
}

// Splits the matrix into translation, rotation and scale, stored as "Pos", "Rot" and "Scale" on a
// new child tagged with the parameter's name. ReadMatrixXML needs all three to build the matrix
// again.
TSBool eNImageEffectParamText::WriteMatrixXML(bCMatrix const & a_matValue, bCString const & a_strName,
                                              bCXMLParserNode * a_pParent)
{
    if (!a_pParent)
        return TSFalse;
    bCXMLParserNode * pNode = a_pParent->InsertChild();
    if (!pNode)
        return TSFalse;
    pNode->SetTag(a_strName);
    bCEulerAngles Angles;
    Angles.SetEulerAngles(a_matValue);
    // The order yaw, pitch, roll is part of the stored form and must match the argument order of
    // the bCEulerAngles constructor in ReadMatrixXML. Angles are stored in degrees: a yaw of
    // 1.5708 radians is written as 90, to the precision of "%g".
    TSF32 const arrDegrees[3] = {Angles.GetYaw() * g_fEffectParamDegreesPerRadian,
                                 Angles.GetPitch() * g_fEffectParamDegreesPerRadian,
                                 Angles.GetRoll() * g_fEffectParamDegreesPerRadian};
    pNode->SetAttribute(bCString("Pos"), Format(a_matValue.GetTranslation()));
    pNode->SetAttribute(bCString("Rot"), FormatEffectParamFloats(arrDegrees, 3));
    pNode->SetAttribute(bCString("Scale"), Format(a_matValue.GetPureScaling()));
    return TSTrue;
}

TSBool eNImageEffectParamText::ReadMatrixXML(bCMatrix & a_matValue, bCString const & a_strName,
                                             bCXMLParserNode * a_pParent)
{
    // A null parent and a missing child are treated alike: nothing was stored for this matrix, and
    // a_matValue stays unchanged.
    bCXMLParserNode * pNode = a_pParent ? a_pParent->GetChild(a_strName) : nullptr;
    if (!pNode)
        return TSFalse;
    bCString strPos, strRot, strScale;
    bCVector vecPos, vecRot, vecScale;
    if (!pNode->GetAttribute(bCString("Pos"), strPos) || !pNode->GetAttribute(bCString("Rot"), strRot) ||
        !pNode->GetAttribute(bCString("Scale"), strScale))
        return TSFalse;
    // Every part must parse before anything is built, so a node with one bad part does not give a
    // matrix that mixes stored and old parts.
    if (!Parse(strPos, vecPos) || !Parse(strRot, vecRot) || !Parse(strScale, vecScale))
        return TSFalse;
    bCEulerAngles const Angles(vecRot[0] / g_fEffectParamDegreesPerRadian, vecRot[1] / g_fEffectParamDegreesPerRadian,
                               vecRot[2] / g_fEffectParamDegreesPerRadian);
    // Rotation and translation come from the constructor and the scale is applied afterwards. The
    // result is built in a local and assigned last.
    bCMatrix            matValue(Angles, vecPos);
    matValue.Scale(vecScale);
    a_matValue = matValue;
    return TSTrue;
}

// --- base ---

eSImageEffectParam::eSImageEffectParam(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner)
    : m_Desc(a_Desc), m_pOwner(a_pOwner)
{
}

eSImageEffectParam::~eSImageEffectParam() = default;

// Asks the owner on each call instead of keeping a pointer, so a record follows the filter's
// current effect. Null without an owner or when the filter has no effect; the transfer methods
// then answer false.
eCGfxEffect * eSImageEffectParam::GetEffect() const
{
    return m_pOwner ? m_pOwner->GetEffect() : nullptr;
}

// Writes a u32 byte count followed by the record's own bytes. The length is not known until Write
// has run, so the record goes to a memory block first. The count is what
// eSImageEffectParamStruct::Read takes in before it hands a member to ReadParamBlock.
TSBool eSImageEffectParam::WriteWithSize(bCOStream & a_Stream)
{
    bCMemoryStream Block;
    Write(Block);
    TSU32 const u32Size = static_cast<TSU32>(Block.GetSize());
    a_Stream.Write(u32Size);
    // A record that wrote nothing, such as an empty array, is stored as the count 0 alone.
    if (u32Size)
    {
        // Writing left the block's position at its end; it has to go back to the start before the
        // bytes are fetched.
        Block.Seek(0, bEStreamSeekMode_Begin);
        a_Stream.Write(Block.GetBuffer(u32Size), u32Size);
    }
    return TSTrue;
}

// --- value records ---

template <typename T> TSBool eTEffectParam<T>::Read(bCIStream & a_Stream)
{
    // Reads into a copy, so a stream that ends early fails without leaving a half-overwritten
    // value in the record.
    T Value = m_Value;
    if (a_Stream.Read(&Value, ms_u32ValueSize) != ms_u32ValueSize)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    m_Value = Value;
    return TSTrue;
}

template <typename T> TSBool eTEffectParam<T>::Write(bCOStream & a_Stream)
{
    a_Stream.Write(&m_Value, ms_u32ValueSize);
    return TSTrue;
}

// The value is looked up by the parameter's name, so the order of attributes does not matter.
// Unlike the array and structure records, a value record answers false when nothing is stored for
// it.
template <typename T> TSBool eTEffectParam<T>::Deserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    return DeserializeEffectParamValue(m_Value, m_Desc.m_strName, a_pNode);
}

template <typename T> TSBool eTEffectParam<T>::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    return SerializeEffectParamValue(m_Value, m_Desc.m_strName, a_pNode);
}

// Sends the kept value to the effect through the handle in the description. False when there is no
// effect or it refuses the value; the record itself is not changed.
template <typename T> TSBool eTEffectParam<T>::SetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    return pEffect && EffectParamOk(pEffect->SetImmParameter(m_Desc.m_pHandle, &m_Value, ms_u32ValueSize));
}

// The opposite way to SetParam: the effect's current value replaces the kept one.
template <typename T> TSBool eTEffectParam<T>::GetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    return pEffect && EffectParamOk(pEffect->GetImmParameter(m_Desc.m_pHandle, &m_Value, ms_u32ValueSize));
}

// The size must match exactly; a buffer that is larger or smaller is refused, not filled in part.
template <typename T> TSBool eTEffectParam<T>::GetData(void * a_pOut, TSU32 a_u32Size)
{
    if (!a_pOut || a_u32Size != ms_u32ValueSize)
        return TSFalse;
    std::memcpy(a_pOut, &m_Value, ms_u32ValueSize);
    return TSTrue;
}

// Changes only the record. The effect sees the new value at the next SetParam.
template <typename T> TSBool eTEffectParam<T>::SetData(void const * a_pIn, TSU32 a_u32Size)
{
    if (!a_pIn || a_u32Size != ms_u32ValueSize)
        return TSFalse;
    std::memcpy(&m_Value, a_pIn, ms_u32ValueSize);
    return TSTrue;
}

// For matrices that the effect takes with rows and columns swapped. The swap is made on a copy, so
// m_Value stays in the engine's layout for storing, editing and the next call. "this->" is needed
// because the members belong to a base class that depends on T.
template <typename T> TSBool eTEffectParamTransposedMatrix<T>::SetParam()
{
    eCGfxEffect * pEffect = this->GetEffect();
    T             matUpload(this->m_Value);
    matUpload.Transpose();
    return pEffect && EffectParamOk(pEffect->SetImmParameter(this->m_Desc.m_pHandle, &matUpload,
                                                             eTEffectParam<T>::ms_u32ValueSize));
}

template <typename T> TSBool eTEffectParamTransposedMatrix<T>::GetParam()
{
    eCGfxEffect * pEffect = this->GetEffect();
    // Leaves before the transpose when the fetch fails; otherwise each failed call would flip the
    // kept matrix.
    if (!pEffect || !EffectParamOk(pEffect->GetImmParameter(this->m_Desc.m_pHandle, &this->m_Value,
                                                            eTEffectParam<T>::ms_u32ValueSize)))
        return TSFalse;
    // The effect's layout was read straight into m_Value, so it is turned back here. This undoes
    // the transpose in SetParam, and a set followed by a get gives the same matrix.
    this->m_Value.Transpose();
    return TSTrue;
}

// --- array records ---

template <typename T> TSBool eTEffectParamArray<T>::Read(bCIStream & a_Stream)
{
    // The stream holds no element count: the length comes from the array as it stands, so the
    // record must have its final size before Read.
    TSU32 const    u32Size = GetValueSize();
    // The copy gives the read buffer the right size and keeps the old elements until the whole
    // block has arrived; the swap then takes it over at once.
    std::vector<T> arrRead(m_arrElements);
    if (u32Size && a_Stream.Read(arrRead.data(), u32Size) != u32Size)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    m_arrElements.swap(arrRead);
    return TSTrue;
}

template <typename T> TSBool eTEffectParamArray<T>::Write(bCOStream & a_Stream)
{
    // An empty array writes no bytes, which matches Read asking for none.
    if (!m_arrElements.empty())
        a_Stream.Write(m_arrElements.data(), GetValueSize());
    return TSTrue;
}

template <typename T> TSBool eTEffectParamArray<T>::Deserialize(bCXMLParserNode * a_pNode)
{
    bCXMLParserNode * pChild = a_pNode ? a_pNode->GetChild(m_Desc.m_strName) : nullptr;
    // No stored node is not an error: the elements keep their present values and the answer is
    // true.
    if (!pChild)
        return TSTrue;
    for (bCXMLParserNode * pElement = pChild->GetFirstChild(); pElement; pElement = pElement->GetNextSibling())
    {
        if (pElement->GetTag() != bCString("Element"))
            continue;
        bCString strIndex, strValue;
        TSU32    u32Index = 0;
        // Elements are placed by their "Index", not by their order in the file, and the array
        // never grows. With 4 elements the indices 0 to 3 are taken and 4 is skipped. Elements
        // that are not listed keep their values, and of two with the same index the later one
        // wins.
        if (!pElement->GetAttribute(bCString("Index"), strIndex) || strIndex.Scan("%u", &u32Index) != 1 ||
            u32Index >= m_arrElements.size())
            continue;
        if (!pElement->GetAttribute(bCString("Value"), strValue))
            continue;
        // Text that does not parse leaves this element as it was, and the loop goes on with the
        // next.
        eNImageEffectParamText::Parse(strValue, m_arrElements[u32Index]);
    }
    return TSTrue;
}

// One child tagged with the parameter's name holds an "Element" node per entry, with a zero-based
// "Index". An empty array still writes its child node. On a failed insert, the nodes made so far
// stay in the tree.
template <typename T> TSBool eTEffectParamArray<T>::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    bCXMLParserNode * pChild = a_pNode->InsertChild();
    if (!pChild)
        return TSFalse;
    pChild->SetTag(m_Desc.m_strName);
    for (size_t i = 0; i < m_arrElements.size(); ++i)
    {
        bCXMLParserNode * pElement = pChild->InsertChild();
        if (!pElement)
            return TSFalse;
        pElement->SetTag(bCString("Element"));
        pElement->SetAttribute(bCString("Index"), bCString::GetFormattedString("%u", static_cast<unsigned>(i)));
        pElement->SetAttribute(bCString("Value"), eNImageEffectParamText::Format(m_arrElements[i]));
    }
    return TSTrue;
}

// The whole array goes to the effect in one call; single elements are not sent on their own.
template <typename T> TSBool eTEffectParamArray<T>::SetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    return pEffect && EffectParamOk(pEffect->SetImmParameter(m_Desc.m_pHandle, m_arrElements.data(), GetValueSize()));
}

template <typename T> TSBool eTEffectParamArray<T>::GetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    return pEffect && EffectParamOk(pEffect->GetImmParameter(m_Desc.m_pHandle, m_arrElements.data(), GetValueSize()));
}

template <typename T> TSBool eTEffectParamArray<T>::GetData(void * a_pOut, TSU32 a_u32Size)
{
    if (!a_pOut || a_u32Size != GetValueSize())
        return TSFalse;
    // An empty array may have a null data pointer, which must not be passed to memcpy even for 0
    // bytes. The caller's pointer still has to be non-null, as checked above.
    if (a_u32Size)
        std::memcpy(a_pOut, m_arrElements.data(), a_u32Size);
    return TSTrue;
}

template <typename T> TSBool eTEffectParamArray<T>::SetData(void const * a_pIn, TSU32 a_u32Size)
{
    if (!a_pIn || a_u32Size != GetValueSize())
        return TSFalse;
    if (a_u32Size)
        std::memcpy(m_arrElements.data(), a_pIn, a_u32Size);
    return TSTrue;
}

// --- structure record ---

eSImageEffectParamStruct::eSImageEffectParamStruct(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner)
    : eSImageEffectParam(a_Desc, a_pOwner)
{
    // The base constructor has already set the owner, so GetEffect works here. Without an effect
    // the members cannot be asked for and the record stays empty; it is not filled later.
    eCGfxEffect * pEffect = GetEffect();
    if (!pEffect)
        return;
    for (TSU32 i = 0; i < a_Desc.m_u32Members; ++i)
    {
        eSGfxParameterDesc Member;
        // The structure's handle as parent makes i count within this structure. A member that
        // cannot be described or gets no record is left out, so positions can shift: if member 1
        // of 3 is left out, member 2 stands at position 1 in m_arrMembers.
        if (pEffect->GetParameterDescription(i, Member, a_Desc.m_pHandle) != bEResult_Ok)
            continue;
        if (eSImageEffectParam * pMember = eCImageFilterEffect::CreateEffectParam(Member, a_pOwner))
            m_arrMembers.push_back(pMember);
    }
}

// The structure owns its members; deleting a nested structure deletes that one's members in turn.
eSImageEffectParamStruct::~eSImageEffectParamStruct()
{
    for (eSImageEffectParam * pMember : m_arrMembers)
        delete pMember;
}

// Members are matched by position, with no names in the stream, so the structure must have the
// same members in the same order as when it was written. The first failure stops the loop; members
// read before it keep their new values.
TSBool eSImageEffectParamStruct::Read(bCIStream & a_Stream)
{
    for (eSImageEffectParam * pMember : m_arrMembers)
    {
        TSU32 u32Size = 0;
        a_Stream.Read(u32Size);
        // Checked before the size is used: after a failed read it would not be a stored count.
        if (a_Stream.IsFailed())
            return TSFalse;
        if (!eCImageFilterEffect::ReadParamBlock(a_Stream, u32Size, pMember))
            return TSFalse;
    }
    return TSTrue;
}

// Each member brings its own size. Two members of 4 value bytes each give 4 + 4 + 4 + 4 = 16
// bytes, and WriteWithSize on the structure puts the count 16 in front of them.
TSBool eSImageEffectParamStruct::Write(bCOStream & a_Stream)
{
    for (eSImageEffectParam * pMember : m_arrMembers)
        pMember->WriteWithSize(a_Stream);
    return TSTrue;
}

TSBool eSImageEffectParamStruct::Deserialize(bCXMLParserNode * a_pNode)
{
    bCXMLParserNode * pChild = a_pNode ? a_pNode->GetChild(m_Desc.m_strName) : nullptr;
    if (!pChild)
        return TSTrue;
    // The structure's node is the parent for its members, so equal member names in different
    // structures do not meet. A member's false, for example for a missing attribute, does not
    // change the answer; that member keeps its value.
    for (eSImageEffectParam * pMember : m_arrMembers)
        pMember->Deserialize(pChild);
    return TSTrue;
}

TSBool eSImageEffectParamStruct::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    bCXMLParserNode * pChild = a_pNode->InsertChild();
    if (!pChild)
        return TSFalse;
    pChild->SetTag(m_Desc.m_strName);
    for (eSImageEffectParam * pMember : m_arrMembers)
        pMember->Serialize(pChild);
    return TSTrue;
}

TSBool eSImageEffectParamStruct::SetParam()
{
    TSBool bAll = TSTrue;
    // The call stands to the left of "&&" so that it runs for every member. With bAll first, one
    // failure would keep the remaining members from being sent. GetParam uses the same order.
    for (eSImageEffectParam * pMember : m_arrMembers)
        bAll = pMember->SetParam() && bAll;
    return bAll;
}

TSBool eSImageEffectParamStruct::GetParam()
{
    TSBool bAll = TSTrue;
    for (eSImageEffectParam * pMember : m_arrMembers)
        bAll = pMember->GetParam() && bAll;
    return bAll;
}

// The index counts the member records kept here, not the effect's own member numbers. Null outside
// the range; the record answered still belongs to the structure.
eSImageEffectParam * eSImageEffectParamStruct::GetChildAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetChildCount())
        return nullptr;
    return m_arrMembers[static_cast<size_t>(a_iIndex)];
}

// --- technique property ---

bCString eSEffectTechniqueProperty::GetText() const
{
    return m_pFilter ? m_pFilter->GetTechinque() : bCString();
}

TSBool eSEffectTechniqueProperty::SetText(bCString const & a_strText)
{
    return m_pFilter && m_pFilter->SetTechinque(a_strText);
}

// The list is asked from the effect anew on each call. It is empty without a filter, without an
// effect, or when the effect cannot be described.
std::vector<bCString> eSEffectTechniqueProperty::GetChoices() const
{
    std::vector<bCString> arrChoices;
    eCGfxEffect *         pEffect = m_pFilter ? m_pFilter->GetEffect() : nullptr;
    eSGfxEffectDesc       Desc;
    if (!pEffect || pEffect->GetEffectDescription(Desc) != bEResult_Ok)
        return arrChoices;
    for (TSU32 i = 0; i < Desc.m_u32Techniques; ++i)
    {
        eSGfxTechniqueDesc Technique;
        // A technique that cannot be described is left out, so a position in the list need not be
        // the effect's technique index; a choice is applied by its name.
        if (pEffect->GetTechniqueDescription(i, Technique) == bEResult_Ok)
            arrChoices.push_back(Technique.m_strName);
    }
    return arrChoices;
}

// --- editor converters ---

namespace
{
    bCString const g_strEffectParamCategory("Parameter");

    // A record's value as the editor edits it: the record's own member.
    template <typename T> class eTEffectParamValueConverter : public bTPropertyConverter<T, bTPropertyTypeConverter<T>>
    {
    public:
        // Holds a reference, not a copy: edits go straight into the record, and the converter must
        // not be used after the record is gone.
        explicit eTEffectParamValueConverter(eTEffectParam<T> & a_Record) : m_Record(a_Record) {}
        bCString GetPropertyName() const override { return m_Record.m_Desc.m_strName; }
        void GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = g_strEffectParamCategory; }
        void GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = bCString(); }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }
        // Hands out the address of the kept value itself, so a write through it changes the record
        // directly. Neither this nor SetTypedValue calls SetParam.
        T *    AccessTypedValue() override { return &m_Record.m_Value; }
        void   SetTypedValue(T const & a_Value) override { m_Record.m_Value = a_Value; }

    private:
        eTEffectParam<T> & m_Record;
    };

    // Element i of an array record: named i + 1, described "Element %02i".
    template <typename T>
    class eTEffectParamElementConverter : public bTPropertyConverter<T, bTPropertyTypeConverter<T>>
    {
    public:
        eTEffectParamElementConverter(eTEffectParamArray<T> & a_Record, TSI32 a_iIndex)
            : m_Record(a_Record), m_iIndex(a_iIndex)
        {
        }
        // The name counts from 1 and the description from 0: the first element is called "1" and
        // described as "Element 00".
        bCString GetPropertyName() const override { return bCString::GetFormattedString("%i", m_iIndex + 1); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = bCString(); }
        void     GetPropertyDescription(bCString & a_strDescription) const override
        {
            a_strDescription = bCString::GetFormattedString("Element %02i", m_iIndex);
        }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }
        // GetElement gives a const reference; the cast lets the editor write to the element in
        // place. The index is not checked here, as GetPropertyAt has refused those out of range.
        T *    AccessTypedValue() override { return const_cast<T *>(&m_Record.GetElement(m_iIndex)); }
        void   SetTypedValue(T const & a_Value) override { m_Record.SetElement(m_iIndex, a_Value); }

    private:
        eTEffectParamArray<T> & m_Record;
        TSI32                   m_iIndex;
    };

    // An array or structure record: no value of its own, its sub-properties
    // are the record's.
    class eCEffectParamGroupConverter : public bCPropertyConverter
    {
    public:
        explicit eCEffectParamGroupConverter(eSImageEffectParam & a_Record) : m_Record(a_Record) {}
        bCString GetPropertyName() const override { return m_Record.m_Desc.m_strName; }
        bCString GetValueClassName() const override { return bCString(); }
        bCString GetValueTypeName() const override { return bCString(); }
        void GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = g_strEffectParamCategory; }
        void GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = bCString(); }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }
        // A group has no text, so setting, getting and copying a value all answer false; editing
        // happens on the sub-properties.
        TSBool SetValueFromString(bCString const &) override { return TSFalse; }
        TSBool GetValueAsString(bCString & a_strText) const override
        {
            a_strText = bCString();
            return TSFalse;
        }
        TSBool                 IsEnum() const override { return TSFalse; }
        void *                 GetValueAddress() override { return nullptr; }
        // Children come from the record on request: converters for the elements of an array, or
        // the members' own converters for a structure.
        TSI32                  GetChildCount() override { return m_Record.GetPropertyCount(); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override { return m_Record.GetPropertyAt(a_iIndex); }
        TSBool                 CopyValueFrom(bCPropertyConverter &) override { return TSFalse; }
        // With no value to compare, a group equals only itself; two converters made for the same
        // record are unequal.
        TSBool                 IsValueEqual(bCPropertyConverter & a_Other) override { return &a_Other == this; }
        TSBool                 IsChild() const override { return TSFalse; }
        TSBool                 IsArray() const override { return TSFalse; }
        TSBool                 IsNotArray() const override { return TSTrue; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(); }
        TSBool                 AddElement(bCPropertyConverter *) override { return TSFalse; }
        TSBool                 RemoveElement(bCPropertyConverter *) override { return TSFalse; }
        bCObjectBase *         GetValueObject() override { return nullptr; }

    private:
        eSImageEffectParam & m_Record;
    };
} // namespace

// The base answers an empty pointer: a record type without an override has nothing to show in the
// editor. The same goes for its sub-properties below.
bCPropertyConverterPtr eSImageEffectParam::GetPropertyConverter()
{
    return bCPropertyConverterPtr();
}

bCPropertyConverterPtr eSImageEffectParam::GetPropertyAt(TSI32)
{
    return bCPropertyConverterPtr();
}

template <typename T> bCPropertyConverterPtr eTEffectParam<T>::GetPropertyConverter()
{
    return bCPropertyConverterPtr(new eTEffectParamValueConverter<T>(*this));
}

template <typename T> bCPropertyConverterPtr eTEffectParamArray<T>::GetPropertyConverter()
{
    return bCPropertyConverterPtr(new eCEffectParamGroupConverter(*this));
}

// Each call makes a new converter for one element; a negative index or one past the end gives an
// empty pointer.
template <typename T> bCPropertyConverterPtr eTEffectParamArray<T>::GetPropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetPropertyCount())
        return bCPropertyConverterPtr();
    return bCPropertyConverterPtr(new eTEffectParamElementConverter<T>(*this, a_iIndex));
}

bCPropertyConverterPtr eSImageEffectParamStruct::GetPropertyConverter()
{
    return bCPropertyConverterPtr(new eCEffectParamGroupConverter(*this));
}

bCPropertyConverterPtr eSImageEffectParamStruct::GetPropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetPropertyCount())
        return bCPropertyConverterPtr();
    // A member that is a structure or an array answers a group converter here, so nested
    // parameters unfold level by level.
    return m_arrMembers[static_cast<size_t>(a_iIndex)]->GetPropertyConverter();
}

namespace
{
    // The technique as text; its choices are the value's GetChoices.
    class eCEffectTechniqueConverter : public bCPropertyConverter
    {
    public:
        // Keeps a copy of the property value, but SetText and GetText on that copy go to the
        // filter it points to, so the technique itself is stored in the filter alone.
        explicit eCEffectTechniqueConverter(eSEffectTechniqueProperty const & a_Value) : m_Value(a_Value) {}
        bCString GetPropertyName() const override { return bCString("Technique"); }
        bCString GetValueClassName() const override { return bCString("eSEffectTechniqueProperty"); }
        bCString GetValueTypeName() const override { return bCString("eSEffectTechniqueProperty"); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = bCString("Effect"); }
        void     GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = bCString(); }
        TSBool   IsReadOnly() const override { return TSFalse; }
        TSBool   IsPatchable() const override { return TSFalse; }
        TSBool   SetValueFromString(bCString const & a_strText) override { return m_Value.SetText(a_strText); }
        TSBool   GetValueAsString(bCString & a_strText) const override
        {
            a_strText = m_Value.GetText();
            return TSTrue;
        }
        TSBool                 IsEnum() const override { return TSFalse; }
        void *                 GetValueAddress() override { return &m_Value; }
        TSI32                  GetChildCount() override { return 0; }
        bCPropertyConverterPtr GetChild(TSI32) override { return bCPropertyConverterPtr(); }
        // Copies by text, so the source may be of another converter class. A source without text,
        // such as a group converter, answers false and the technique is left alone.
        TSBool                 CopyValueFrom(bCPropertyConverter & a_Other) override
        {
            bCString strText;
            return a_Other.GetValueAsString(strText) && m_Value.SetText(strText);
        }
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            // A converter of another class gives null in the cast and counts as unequal, even if
            // its text is the same.
            auto * pOther = dynamic_cast<eCEffectTechniqueConverter *>(&a_Other);
            return pOther && pOther->m_Value == m_Value;
        }
        TSBool                 IsChild() const override { return TSFalse; }
        TSBool                 IsArray() const override { return TSFalse; }
        TSBool                 IsNotArray() const override { return TSTrue; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(); }
        TSBool                 AddElement(bCPropertyConverter *) override { return TSFalse; }
        TSBool                 RemoveElement(bCPropertyConverter *) override { return TSFalse; }
        bCObjectBase *         GetValueObject() override { return nullptr; }

    private:
        eSEffectTechniqueProperty m_Value;
    };
} // namespace

bCPropertyConverterPtr eSEffectTechniqueProperty::GetPropertyConverter() const
{
    return bCPropertyConverterPtr(new eCEffectTechniqueConverter(*this));
}

// The template bodies stand in this source file, so the types used elsewhere must be instantiated
// here. A new value type needs its own line, together with Format and Parse overloads or serialize
// overloads like those of the matrices. Arrays exist for the scalar and vector types only, since
// their elements are stored through Format and Parse, which have no matrix form.
template struct eTEffectParam<TSI32>;
template struct eTEffectParam<TSF32>;
template struct eTEffectParam<bCVector2>;
template struct eTEffectParam<bCVector>;
template struct eTEffectParam<bCVector4>;
template struct eTEffectParam<bCMatrix>;
template struct eTEffectParam<bCMatrix3>;
template struct eTEffectParamTransposedMatrix<bCMatrix>;
template struct eTEffectParamTransposedMatrix<bCMatrix3>;
template struct eTEffectParamArray<TSI32>;
template struct eTEffectParamArray<TSF32>;
template struct eTEffectParamArray<bCVector2>;
template struct eTEffectParamArray<bCVector>;
template struct eTEffectParamArray<bCVector4>;
