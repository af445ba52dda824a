/*
 * Builds one shader expression out of the expressions of two linked colour sources. Declarations
 * are gathered through both links, then GetImplementation asks each link for its text and joins
 * the two with the chosen operator. The order Color1, Color2 is the same in the link indices, the
 * declarations, the operands and the stream, and has to stay so. No value is kept in a register,
 * so a changed operation shows once the text is built again.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcCombiner, eCColorSrcBase)
{
    // A static call on the container type, not on the member: the default belongs to the
    // containers of this enum rather than to one object.
    bTPropertyContainer<eEColorSrcCombinerType>::SetDefault(eEColorSrcCombinerType_Add);
    TS_PROPERTY_MEMBER(eCColorSrcCombiner, m_enuCombinerType, "CombinerType")
        .AddEnumValue("eEColorSrcCombinerType_Add", eEColorSrcCombinerType_Add)
        .AddEnumValue("eEColorSrcCombinerType_Subtract", eEColorSrcCombinerType_Subtract)
        .AddEnumValue("eEColorSrcCombinerType_Multiply", eEColorSrcCombinerType_Multiply)
        .AddEnumValue("eEColorSrcCombinerType_Max", eEColorSrcCombinerType_Max)
        .AddEnumValue("eEColorSrcCombinerType_Min", eEColorSrcCombinerType_Min);
}

eCColorSrcCombiner::eCColorSrcCombiner() = default;

eCColorSrcCombiner::eCColorSrcCombiner(eCColorSrcCombiner const & a_Source)
    : eCColorSrcBase(a_Source), m_enuCombinerType(a_Source.m_enuCombinerType), m_Color1(a_Source.m_Color1),
      m_Color2(a_Source.m_Color2)
{
}

eCColorSrcCombiner & eCColorSrcCombiner::operator=(eCColorSrcCombiner const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_enuCombinerType = a_Source.m_enuCombinerType;
        m_Color1          = a_Source.m_Color1;
        m_Color2          = a_Source.m_Color2;
    }
    return *this;
}

eCColorSrcCombiner::~eCColorSrcCombiner() = default;

void eCColorSrcCombiner::SetCombinerType(bTPropertyContainer<eEColorSrcCombinerType> const & a_enuType)
{
    NotifyPropertyValueChangedEnterEx("CombinerType", TSFalse);
    m_enuCombinerType = a_enuType;
    NotifyPropertyValueChangedExitEx("CombinerType", TSFalse);
}

bCString const & eCColorSrcCombiner::GetEllementTypeName() const
{
    static bCString const s_strName("Combiner");
    return s_strName;
}

TSI32 eCColorSrcCombiner::GetProxyCount() const
{
    return 2;
}

// Valid indices are 0 and 1, matching GetProxyCount; others give null here and an empty name in
// GetProxyNameAt. The pointer refers to a member, so it is good only as long as the combiner
// lives.
eCShaderEllementProxy const * eCColorSrcCombiner::GetProxyAt(TSI32 a_iIndex) const
{
    return a_iIndex == 0 ? &m_Color1 : a_iIndex == 1 ? &m_Color2 : nullptr;
}

bCString eCColorSrcCombiner::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("Color1") : a_iIndex == 1 ? bCString("Color2") : bCString();
}

bool eCColorSrcCombiner::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                         TSI32 & a_iCounter, bool a_bAdvanced)
{
    // Both links share the caller's array and counter, so what the first one adds or counts is
    // already there for the second.
    return eCColorSrcProxy::DeclareLinked({&m_Color1, &m_Color2}, a_arrDeclarations, a_iCounter, a_bAdvanced);
}

bool eCColorSrcCombiner::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                           bCString & a_strCode, bool a_bAdvanced)
{
    // Both links are tested before either is asked for text, so a half-connected combiner
    // generates nothing.
    if (!m_Color1.GetInstance() || !m_Color2.GetInstance())
        return false;
    // The operands go into local strings, so a_strCode stays untouched when either link fails. If
    // Color1 fails, Color2 is not asked.
    bCString strA;
    bCString strB;
    if (!m_Color1.GetImplementation(a_arrDeclarations, strA, a_bAdvanced) ||
        !m_Color2.GetImplementation(a_arrDeclarations, strB, a_bAdvanced))
        return false;
    char const * const pcA = strA.GetText();
    char const * const pcB = strB.GetText();
    // The stored number is compared as a plain integer, so a value outside the enum can arrive
    // here and falls to the default case.
    switch (static_cast<TSI32>(m_enuCombinerType))
    {
    case eEColorSrcCombinerType_Add:
        a_strCode.Format("%s + %s", pcA, pcB);
        break;
    case eEColorSrcCombinerType_Subtract:
        // Operand order matters here: Color1 is the minuend. The links deliver their text in
        // parentheses, so a Color2 of x + y is subtracted as a whole and not just its x.
        a_strCode.Format("%s - %s", pcA, pcB);
        break;
    case eEColorSrcCombinerType_Multiply:
        a_strCode.Format("%s * %s", pcA, pcB);
        break;
    case eEColorSrcCombinerType_Max:
        a_strCode.Format("max( %s, %s )", pcA, pcB);
        break;
    case eEColorSrcCombinerType_Min:
        a_strCode.Format("min( %s, %s )", pcA, pcB);
        break;
    default:
        break;
    }
    return true;
}

TSU16 eCColorSrcCombiner::GetVersion() const
{
    return 1;
}

// Must read in exactly the order OnWrite uses. The version is read to move the stream past its two
// bytes; its value selects nothing.
TSBool eCColorSrcCombiner::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    m_Color1.Read(a_Stream);
    m_Color2.Read(a_Stream);
    return eCColorSrcBase::OnRead(a_Stream);
}

TSBool eCColorSrcCombiner::OnWrite(bCOStream & a_Stream)
{
    // The same number GetVersion returns; the two must change together.
    a_Stream.Write(static_cast<TSU16>(1));
    m_Color1.Write(a_Stream);
    m_Color2.Write(a_Stream);
    return eCColorSrcBase::OnWrite(a_Stream);
}
