#ifndef TS_PROPERTYTYPE_H_INCLUDED
#define TS_PROPERTYTYPE_H_INCLUDED

// The layers shared by the property templates:
//
//   bCPropertyTypeBase                       the descriptor (name, kind, attributes)
//   └ bTPropertyTypeOnly<TYPE>               the value type alone: size and stored name
//     └ bTPropertyType<CLASS, TYPE, CONV>    owner class, enumeration names, text, XML
//       ├ bTPropertyTypeMember<...>          bound to a data member (ts_propertytypemember.h)
//       └ bTPropertyTypeFunc<...>            bound to a getter and a setter (ts_propertytypefunc.h)
//
// A template registers itself with its owner class's record when it is
// constructed and leaves it when destroyed; its place in the record's list
// is the place of its value in the binary form.
//
// TYPECONVERTER gives the text form of a TYPE value. It is a class with two
// static functions:
//
//   static void   ValueToText(TYPE const & a_Value, bCString & a_strText);
//   static TSBool TextToValue(bCString const & a_strText, TYPE & a_Value);  // false: no value
//
// The default is bTPropertyTypeConverter<TYPE>, defined with the converters.
// Enumeration properties take their text from their value names and array
// properties from their element count; neither asks the converter. Array
// elements, in the XML form, go through the array converter's
// bCElementConverter when it names one, else bTPropertyTypeConverter<ELEMENT>.
//
// A reflective class held by value (a property object inside another, or
// the elements of an array of them) streams as the object's body; its text
// is the class name and no text makes one. In XML such a property writes its
// text attribute and a child element named after the property that holds the
// object's own XML form (reading takes the child); an array of them holds
// each element as a "Value" child of its "Item". So does an array whose
// element converter gives a node form (ms_bNodeForm, with
// ValueToNode(E const &, bCXMLParserNode &) and
// NodeToValue(bCXMLParserNode const &, E &), false when it does not read).

#include <type_traits>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

template <typename T> class bTPropertyTypeConverter;

// ---------------------------------------------------------------------------
// Value traits
// ---------------------------------------------------------------------------

// Array value types: read only from property version 30 on, text
// "Array[n]", an XML form of their own, left alone by a reset.
template <typename T> struct bTPropertyArrayTraits
{
    static constexpr bool ms_bArray        = false;
    static constexpr bool ms_bTextElements = false;
};
template <typename E> struct bTPropertyArrayTraits<bTObjArray<E>>
{
    static constexpr bool ms_bArray        = true;
    static constexpr bool ms_bTextElements = true;
    typedef E             bCElement;
};
template <typename E> struct bTPropertyArrayTraits<bTValArray<E>>
{
    static constexpr bool ms_bArray        = true;
    static constexpr bool ms_bTextElements = true;
    typedef E             bCElement;
};
template <typename E> struct bTPropertyArrayTraits<bTRefPtrArray<E>>
{
    static constexpr bool ms_bArray        = true;
    static constexpr bool ms_bTextElements = false;
};
template <typename E> struct bTPropertyArrayTraits<bTRefPropertyArray<E>>
{
    static constexpr bool ms_bArray        = true;
    static constexpr bool ms_bTextElements = false;
};

// The converter of array elements in the XML form: the array converter's
// bCElementConverter when it names one, else bTPropertyTypeConverter<E>.
template <typename CONVERTER, typename E> struct bTPropertyElementConverter
{
    typedef bTPropertyTypeConverter<E> bCType;
};
template <typename CONVERTER, typename E>
requires requires
{
    typename CONVERTER::bCElementConverter;
}
struct bTPropertyElementConverter<CONVERTER, E>
{
    typedef typename CONVERTER::bCElementConverter bCType;
};

// Reflective classes held by value, and arrays of them.
template <typename T> inline constexpr bool g_bPropertyObjectValue = std::is_base_of_v<bCObjectBase, T>;
template <typename T, bool = bTPropertyArrayTraits<T>::ms_bTextElements> struct bTPropertyObjectElements
{
    static constexpr bool ms_bValue = false;
};
template <typename T> struct bTPropertyObjectElements<T, true>
{
    static constexpr bool ms_bValue = g_bPropertyObjectValue<typename bTPropertyArrayTraits<T>::bCElement>;
};
// Arrays of reference-counted property objects (bTRefPropertyArray): in XML
// each element is the "Value" of an "Item", made by its class name.
template <typename T> struct bTPropertyRefElements
{
    static constexpr bool ms_bValue = false;
};
template <typename E> struct bTPropertyRefElements<bTRefPropertyArray<E>>
{
    static constexpr bool ms_bValue = true;
    typedef E             bCElement;
};
// Element converters with a node form of their own.
template <typename CONVERTER> constexpr bool g_bPropertyConverterHasNodeForm = requires
{
    requires CONVERTER::ms_bNodeForm;
};
template <typename T, typename CONVERTER, bool = bTPropertyArrayTraits<T>::ms_bTextElements>
struct bTPropertyNodeElements
{
    static constexpr bool ms_bValue = false;
};
template <typename T, typename CONVERTER> struct bTPropertyNodeElements<T, CONVERTER, true>
{
    typedef typename bTPropertyElementConverter<CONVERTER, typename bTPropertyArrayTraits<T>::bCElement>::bCType
                          bCConverter;
    static constexpr bool ms_bValue = g_bPropertyConverterHasNodeForm<bCConverter>;
};

// Value types whose text is an enumeration value name.
template <typename T> struct bTPropertyEnumTraits
{
    static constexpr bool   ms_bEnum = std::is_enum_v<T> && sizeof(T) == 4;
    static TSI32            Get(T const & a_Value) { return static_cast<TSI32>(a_Value); }
    static void             Set(T & a_Value, TSI32 a_iValue) { a_Value = static_cast<T>(a_iValue); }
    static bCString const & GetEnumRawName() { return bTPropertyTypeName<T>::GetRawName(); }
};
template <typename E> struct bTPropertyEnumTraits<bTPropertyContainer<E>>
{
    static constexpr bool ms_bEnum = true;
    static TSI32          Get(bTPropertyContainer<E> const & a_Value) { return static_cast<TSI32>(a_Value.GetValue()); }
    static void Set(bTPropertyContainer<E> & a_Value, TSI32 a_iValue) { a_Value.SetValue(static_cast<E>(a_iValue)); }
    static bCString const & GetEnumRawName() { return bTPropertyTypeName<E>::GetRawName(); }
};

// The default of a value: zero for numbers, enumerations and pointers, the
// reset of an enumeration container, the cleared value of a class with
// Clear (an empty string), a value-initialised one otherwise. Arrays keep
// their elements.
template <typename T> void g_ResetPropertyValue(T & a_Value)
{
    if constexpr (bTPropertyArrayTraits<T>::ms_bArray || std::is_same_v<T, bCObsoleteClass>)
        return;
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>)
        a_Value = T();
    else if constexpr (std::is_base_of_v<bCPropertyContainer, T>)
        a_Value.Reset();
    else if constexpr (requires(T & a_Target) { a_Target.Clear(); })
        a_Value.Clear();
    else
        a_Value = T();
}

// True when the converter gives a text form: every converter but one that
// declares ms_bHasTextForm false (the default converter of a type it has
// no form for).
template <typename CONVERTER> constexpr bool g_bPropertyConverterHasText = !requires
{
    requires !CONVERTER::ms_bHasTextForm;
};

// ---------------------------------------------------------------------------
// Non-template support (ts_propertytemplates.cpp)
// ---------------------------------------------------------------------------

class BEDROCK_EXPORT bCPropertyTemplateSupport
{
public:
    // A value operation met a null object: a fault report with the condition
    // "TSFalse == (NULL != a_pPropertyObject)" (or the given one).
    static void ReportNullObject(char const * a_pcMessage, char const * a_pcCondition, char const * a_pcFile,
                                 TSI32 a_iLine);
    // False once the memory admin is gone: memory is then left alone.
    static TSBool CanReleaseMemory();
    // Improper use of a descriptor (cloning, copying): the no-op sink.
    static void ReportImproperUse(char const * a_pcMethod, char const * a_pcHint);

    // The first entry whose name equals the text without regard to case.
    static TSBool EnumFromText(bTObjArray<bSPropertyEnumValue> const & a_arrEntries, bCString const & a_strText,
                               TSI32 & a_iValue);
    // The first entry's name of that number, else the raw enumeration name;
    // a number without a name is a fault of the property (its text does not
    // read back), reported once for each property and number.
    static void EnumToText(bTObjArray<bSPropertyEnumValue> const & a_arrEntries, TSI32 a_iValue,
                           bCString const & a_strRawName, bCString & a_strText, bCPropertyTypeBase const & a_Template);
    // The faults GetDeclarationFault names.
    static char const * const ms_pcFaultNoTextForm;
    static char const * const ms_pcFaultNoElementTextForm;
    static char const * const ms_pcFaultEnumWithoutNames;
    static char const * const ms_pcFaultEnumDefaultWithoutName;
    // The enumeration default has a name among the entries.
    static TSBool IsEnumValueNamed(bTObjArray<bSPropertyEnumValue> const & a_arrEntries, TSI32 a_iValue);
    // "Array[%i]".
    static void ArrayToText(TSI32 a_iCount, bCString & a_strText);

    // The framed form of a value of a_u32Size raw bytes (u16 30, u32 size,
    // the bytes) in one transfer, when the stream is a plain memory stream
    // (a property-object stream or a bCMemoryStream itself) or its write
    // window has room for the frame; false, with nothing written, for any
    // other stream.
    static TSBool WriteRawValue(bCOStream & a_Stream, void const * a_pValue, TSU32 a_u32Size);
    // The reading side: when the stream is a plain memory stream, or its
    // read window holds the frame, and the frame holds a value of exactly
    // a_u32Size bytes, reads the version and the size, points a_pValue at
    // the value's bytes (the caller copies them before it reads on) and
    // moves past it; false, with nothing read, for any other stream or
    // frame.
    static TSBool ReadRawValue(bCIStream & a_Stream, TSU32 a_u32Size, TSU16 & a_u16Version, void const *& a_pValue);

    // The XML form of a value: one attribute named after the property.
    static TSBool ReadAttribute(bCXMLParserNode const * a_pNode, bCString const & a_strName, bCString & a_strText);
    static void   WriteAttribute(bCXMLParserNode * a_pNode, bCString const & a_strName, bCString const & a_strText);
    // The XML form of an array: a child element named after the property
    // holding one "Item" child per element with the text as "Value".
    static bCXMLParserNode * InsertArrayNode(bCXMLParserNode * a_pNode, bCString const & a_strName);
    // A null text leaves the "Value" attribute out.
    static void              InsertArrayItem(bCXMLParserNode * a_pArrayNode, bCString const * a_pText);
    static bCXMLParserNode * FindArrayNode(bCXMLParserNode const * a_pNode, bCString const & a_strName);
    // The next child after a_pPrevious (null: the first) tagged "Item" with
    // a "Value" attribute; null at the end. Other children are passed over.
    static bCXMLParserNode * NextArrayItem(bCXMLParserNode const * a_pArrayNode, bCXMLParserNode const * a_pPrevious,
                                           bCString & a_strText);
    // A reflective value in XML: a child element named after the property
    // (or "Value" inside an array's "Item") holding the object's own form.
    // Reading is false when there is no such child or it does not read.
    static void   WriteObjectNode(bCXMLParserNode * a_pNode, bCString const & a_strName, bCObjectBase & a_Object);
    static TSBool ReadObjectNode(bCXMLParserNode const * a_pNode, bCString const & a_strName, bCObjectBase & a_Object);
    // One "Item" child of the array node holding the object as its "Value".
    static void InsertArrayObjectItem(bCXMLParserNode * a_pArrayNode, bCObjectBase & a_Object);
    // A new object (one reference for the caller) from the "Value" of an
    // item, made by its "ClassName" when that names a class derived from
    // the expected one; null when there is no value, the class is unknown
    // or another, or the object does not read.
    static bCObjectBase * ReadArrayObjectReference(bCXMLParserNode const *          a_pItem,
                                                   bCPropertyObjectTypeBase const & a_Expected);
    // One "Item" child with an empty "Value" child, which it answers (null
    // when memory runs out).
    static bCXMLParserNode * InsertArrayValueNode(bCXMLParserNode * a_pArrayNode);
    // The "Value" child of an item; null when it has none.
    static bCXMLParserNode const * GetArrayItemValue(bCXMLParserNode const * a_pItem);
    // The next child after a_pPrevious (null: the first) tagged "Item";
    // null at the end.
    static bCXMLParserNode * NextArrayObjectItem(bCXMLParserNode const * a_pArrayNode,
                                                 bCXMLParserNode const * a_pPrevious);
};

// The size frame of a written value or body: a u32 byte count ahead of the
// bytes. On a stream that can seek the count is patched in place; any other
// stream gets the bytes through a buffer. Bytes go to GetStream() between
// construction and Close.
class BEDROCK_EXPORT bCPropertyValueWriteFrame
{
public:
    explicit bCPropertyValueWriteFrame(bCOStream & a_Stream);
    ~bCPropertyValueWriteFrame();
    bCPropertyValueWriteFrame(bCPropertyValueWriteFrame const &)             = delete;
    bCPropertyValueWriteFrame & operator=(bCPropertyValueWriteFrame const &) = delete;

    bCOStream & GetStream() { return *m_pTarget; }
    // Writes the count; false (and the stream's write flag set) when the
    // bytes could not be framed.
    TSBool Close();

private:
    bCOStream *  m_pStream;
    bCOStream *  m_pTarget;
    bCIOStream * m_pSeekable;
    void *       m_pBuffer; // a bCMemoryStream when the stream cannot seek
    TSI64        m_i64SizePosition;
};

// The reading side: Open reads the u32 count and checks it against the
// bytes left; Close puts the stream at the end of the frame whatever the
// reader consumed, and reports a reader that did not consume exactly the
// frame. The check and the resync need a stream that tells its position
// (a two-way stream) or its remaining size.
class BEDROCK_EXPORT bCPropertyValueReadFrame
{
public:
    bCPropertyValueReadFrame() = default;

    // False, with a fault report and the fail flag set, when the count is
    // larger than the bytes left or the stream failed already. a_pcWhat
    // names the framed thing in the report.
    TSBool Open(bCIStream & a_Stream, char const * a_pcWhat);
    // Moves the frame's start to where the stream stands now (for fields
    // that older forms keep between the size and the framed bytes), with the
    // same check as Open.
    TSBool Reopen(bCIStream & a_Stream);
    // True when the frame was consumed exactly; otherwise a fault report,
    // and the stream continues at the frame's end (or fails when that lies
    // behind the stream).
    TSBool Close(bCIStream & a_Stream);
    // Skips the whole frame without reading it.
    TSBool Skip(bCIStream & a_Stream);
    TSU32  GetSize() const { return m_u32Size; }

    // Skips bytes by seeking where the stream can, else in bounded pieces.
    static TSBool SkipBytes(bCIStream & a_Stream, TSU32 a_u32Count);

private:
    // Continues at the frame's end after a_i64Consumed bytes of it.
    TSBool Resync(bCIStream & a_Stream, TSI64 a_i64Consumed);

    TSI64        m_i64Start    = -1; // position or remaining size at the start, -1 unknown
    TSBool       m_bByPosition = TSFalse;
    TSBool       m_bWasFailed  = TSFalse;
    TSU32        m_u32Size     = 0;
    char const * m_pcWhat      = nullptr;
};

// ---------------------------------------------------------------------------
// bTPropertyTypeOnly: the value type alone
// ---------------------------------------------------------------------------

template <typename TYPE> class bTPropertyTypeOnly : public bCPropertyTypeBase
{
    static_assert(bCPropertyNamedType<TYPE>,
                  "a property value type needs a stored name: TS_DECLARE_PROPERTY_..._TYPENAME");

public:
    using bCPropertyTypeBase::bCPropertyTypeBase;

    TSU32            GetValueSize() const override { return sizeof(TYPE); }
    bCString const & GetValueTypeName() const override { return g_GetPropertyStoredTypeName<TYPE>(); }

    // The full run-time name of the value type ("class bCString").
    static bCString const & GetValueRawTypeName() { return bTPropertyTypeName<TYPE>::GetRawName(); }
    static constexpr bool   IsObsolete() { return std::is_same_v<TYPE, bCObsoleteClass>; }
};

// ---------------------------------------------------------------------------
// bTPropertyType: owner class, enumeration names, text and XML
// ---------------------------------------------------------------------------

template <typename CLASS, typename TYPE, typename TYPECONVERTER = bTPropertyTypeConverter<TYPE>>
class bTPropertyType : public bTPropertyTypeOnly<TYPE>
{
    static_assert(std::is_base_of_v<bCObjectBase, CLASS>, "a property belongs to a reflective class");

public:
    typedef CLASS         bCOwnerClass;
    typedef TYPE          bCValueType;
    typedef TYPECONVERTER bCTypeConverter;

    bTPropertyType(bCString const & a_strName, bCString const & a_strCategory, bCString const & a_strDescription,
                   bEPropertyType a_enuKind, TSU8 a_u8Attributes)
        : bTPropertyTypeOnly<TYPE>(a_strName, a_strCategory, a_strDescription, a_enuKind, a_u8Attributes)
    {
        CLASS::GetThisType().RegisterPropertyTemplate(this);
    }
    ~bTPropertyType() override
    {
        Destroy();
        // Templates live until the end of the process; once the memory
        // admin is gone their entries stay where they are.
        if (bCPropertyTemplateSupport::CanReleaseMemory())
            delete m_parrEnumEntries;
    }

    bTPropertyType(bTPropertyType const &)             = delete;
    bTPropertyType & operator=(bTPropertyType const &) = delete;

public:
    // The value of the object's property; a null object is a fault and
    // gives a default value.
    virtual TYPE ProperyGetter(bCObjectBase const * a_pObject) const = 0;
    // Assigns the value as code does: the change notifications run with
    // false around the store. A null object is a fault.
    virtual void SetValue(bCObjectBase * a_pObject, TYPE const & a_Value) const = 0;

    // Names one value of an enumeration property; entries keep their order.
    bTPropertyType & AddEnumValue(char const * a_pcName, TSI32 a_iValue)
    {
        if (!m_parrEnumEntries)
            m_parrEnumEntries = new bTObjArray<bSPropertyEnumValue>;
        m_parrEnumEntries->Add(bSPropertyEnumValue{bCString(a_pcName), a_iValue});
        return *this;
    }
    template <typename ENUM>
    requires std::is_enum_v<ENUM> bTPropertyType & AddEnumValue(char const * a_pcName, ENUM a_enuValue)
    {
        return AddEnumValue(a_pcName, static_cast<TSI32>(a_enuValue));
    }

public:
    bCString const &           GetOwnerClassName() const override { return CLASS::GetThisType().GetClassName(); }
    bCPropertyObjectTypeBase * GetOwnerType() const override { return &CLASS::GetThisType(); }

    TSBool                      IsEnum() const override { return m_parrEnumEntries && !m_parrEnumEntries->IsEmpty(); }
    TSI32                       GetEnumCount() const override { return IsEnum() ? m_parrEnumEntries->GetCount() : -1; }
    bSPropertyEnumValue const * GetEnumEntry(TSI32 a_iIndex) const override
    {
        return IsEnum() && a_iIndex >= 0 && a_iIndex < m_parrEnumEntries->GetCount() ? &(*m_parrEnumEntries)[a_iIndex]
                                                                                     : nullptr;
    }

    TSBool SetValueFromText(bCObjectBase * a_pObject, bCString const & a_strText) const override
    {
        TYPE Value;
        if (!a_pObject || !TextToValue(a_pObject, a_strText, Value))
            return TSFalse;
        SetValue(a_pObject, Value);
        return TSTrue;
    }

    TSBool GetValueAsText(bCObjectBase const * a_pObject, bCString & a_strText) const override
    {
        if (!a_pObject)
            return TSFalse;
        ValueToText(ProperyGetter(a_pObject), a_strText);
        return TSTrue;
    }

    TSBool ReadXML(bCObjectBase * a_pObject, bCXMLParserNode * a_pNode) const override
    {
        if (!a_pObject || !a_pNode)
            return TSFalse;
        TYPE Value;
        if constexpr (bTPropertyArrayTraits<TYPE>::ms_bArray)
        {
            if (!ReadArrayNode(a_pNode, Value))
                return TSFalse;
        }
        else if constexpr (g_bPropertyObjectValue<TYPE>)
        {
            Value = ProperyGetter(a_pObject);
            if (!bCPropertyTemplateSupport::ReadObjectNode(a_pNode, this->GetPropertyName(), Value))
                return TSFalse;
        }
        else
        {
            bCString strText;
            if (!bCPropertyTemplateSupport::ReadAttribute(a_pNode, this->GetPropertyName(), strText) ||
                !TextToValue(a_pObject, strText, Value))
                return TSFalse;
        }
        AssignFromStream(a_pObject, Value);
        a_pObject->NotifyPropertyValueChangedExitEx(this->GetPropertyName().GetText(), TSTrue);
        return TSTrue;
    }

    TSBool WriteXML(bCObjectBase const * a_pObject, bCXMLParserNode * a_pNode) const override
    {
        if (!a_pObject || !a_pNode)
            return TSFalse;
        if constexpr (bTPropertyArrayTraits<TYPE>::ms_bArray)
            WriteArrayNode(a_pNode, ProperyGetter(a_pObject));
        else
        {
            TYPE     Value = ProperyGetter(a_pObject);
            bCString strText;
            ValueToText(Value, strText);
            bCPropertyTemplateSupport::WriteAttribute(a_pNode, this->GetPropertyName(), strText);
            if constexpr (g_bPropertyObjectValue<TYPE>)
                bCPropertyTemplateSupport::WriteObjectNode(a_pNode, this->GetPropertyName(), Value);
        }
        return TSTrue;
    }

    char const * GetDeclarationFault() const override
    {
        if constexpr (bTPropertyTypeOnly<TYPE>::IsObsolete())
            return nullptr;
        else if constexpr (bTPropertyArrayTraits<TYPE>::ms_bArray)
        {
            if constexpr (bTPropertyArrayTraits<TYPE>::ms_bTextElements)
                if constexpr (!bTPropertyObjectElements<TYPE>::ms_bValue &&
                              !bTPropertyNodeElements<TYPE, TYPECONVERTER>::ms_bValue &&
                              !g_bPropertyConverterHasText<typename bTPropertyElementConverter<
                                  TYPECONVERTER, typename bTPropertyArrayTraits<TYPE>::bCElement>::bCType>)
                    return bCPropertyTemplateSupport::ms_pcFaultNoElementTextForm;
            return nullptr;
        }
        else if constexpr (bTPropertyEnumTraits<TYPE>::ms_bEnum)
        {
            if (IsEnum())
            {
                TYPE Default = TYPE();
                g_ResetPropertyValue(Default);
                return bCPropertyTemplateSupport::IsEnumValueNamed(*m_parrEnumEntries,
                                                                   bTPropertyEnumTraits<TYPE>::Get(Default))
                           ? nullptr
                           : bCPropertyTemplateSupport::ms_pcFaultEnumDefaultWithoutName;
            }
            return g_bPropertyConverterHasText<TYPECONVERTER> ? nullptr
                                                              : bCPropertyTemplateSupport::ms_pcFaultEnumWithoutNames;
        }
        else
            return g_bPropertyConverterHasText<TYPECONVERTER> ? nullptr
                                                              : bCPropertyTemplateSupport::ms_pcFaultNoTextForm;
    }

    // Templates register with their owner: Create puts this one last in the
    // owner's list, Destroy takes it out.
    void Create() override
    {
        Destroy();
        CLASS::GetThisType().RegisterPropertyTemplate(this);
    }
    void Destroy() override { CLASS::GetThisType().UnregisterPropertyTemplate(this); }

    // The text form of a value of this property: enumeration names, the
    // array count, or the converter's text.
    void ValueToText(TYPE const & a_Value, bCString & a_strText) const
    {
        if constexpr (bTPropertyArrayTraits<TYPE>::ms_bArray)
            bCPropertyTemplateSupport::ArrayToText(a_Value.GetCount(), a_strText);
        else if constexpr (bTPropertyEnumTraits<TYPE>::ms_bEnum)
        {
            if (IsEnum())
                bCPropertyTemplateSupport::EnumToText(*m_parrEnumEntries, bTPropertyEnumTraits<TYPE>::Get(a_Value),
                                                      bTPropertyEnumTraits<TYPE>::GetEnumRawName(), a_strText, *this);
            else
                TYPECONVERTER::ValueToText(a_Value, a_strText);
        }
        else
            TYPECONVERTER::ValueToText(a_Value, a_strText);
    }

protected:
    // The text as a value, starting from the object's value; false when the
    // text does not convert (arrays never do).
    TSBool TextToValue(bCObjectBase const * a_pObject, bCString const & a_strText, TYPE & a_Value) const
    {
        if constexpr (bTPropertyArrayTraits<TYPE>::ms_bArray)
            return TSFalse;
        else
        {
            a_Value = ProperyGetter(a_pObject);
            if constexpr (bTPropertyEnumTraits<TYPE>::ms_bEnum)
                if (IsEnum())
                {
                    TSI32 iValue = 0;
                    if (!bCPropertyTemplateSupport::EnumFromText(*m_parrEnumEntries, a_strText, iValue))
                        return TSFalse;
                    bTPropertyEnumTraits<TYPE>::Set(a_Value, iValue);
                    return TSTrue;
                }
            return TYPECONVERTER::TextToValue(a_strText, a_Value);
        }
    }

    // Stores a value that came from a stream or a document (no enter
    // notification; the caller sends the exit notification).
    virtual void AssignFromStream(bCObjectBase * a_pObject, TYPE const & a_Value) const = 0;

private:
    TSBool ReadArrayNode(bCXMLParserNode * a_pNode, TYPE & a_Value) const
    {
        if constexpr (bTPropertyObjectElements<TYPE>::ms_bValue)
        {
            // One element per "Item" whose "Value" reads; other children and
            // unreadable items are passed over.
            typedef typename bTPropertyArrayTraits<TYPE>::bCElement bCElement;
            bCXMLParserNode * pArrayNode = bCPropertyTemplateSupport::FindArrayNode(a_pNode, this->GetPropertyName());
            if (!pArrayNode)
                return TSFalse;
            a_Value.RemoveAll();
            static bCString const s_strValue("Value");
            for (bCXMLParserNode * pItem = bCPropertyTemplateSupport::NextArrayObjectItem(pArrayNode, nullptr); pItem;
                 pItem                   = bCPropertyTemplateSupport::NextArrayObjectItem(pArrayNode, pItem))
            {
                bCElement Element;
                if (bCPropertyTemplateSupport::ReadObjectNode(pItem, s_strValue, Element))
                    a_Value.Add(Element);
            }
            return TSTrue;
        }
        else if constexpr (bTPropertyRefElements<TYPE>::ms_bValue)
        {
            // One element per "Item" whose "Value" makes an object of the
            // element class; other children and unreadable items are passed
            // over.
            typedef typename bTPropertyRefElements<TYPE>::bCElement bCElement;
            bCXMLParserNode * pArrayNode = bCPropertyTemplateSupport::FindArrayNode(a_pNode, this->GetPropertyName());
            if (!pArrayNode)
                return TSFalse;
            a_Value.RemoveAll();
            for (bCXMLParserNode * pItem = bCPropertyTemplateSupport::NextArrayObjectItem(pArrayNode, nullptr); pItem;
                 pItem                   = bCPropertyTemplateSupport::NextArrayObjectItem(pArrayNode, pItem))
                if (bCObjectBase * pObject = bCPropertyTemplateSupport::ReadArrayObjectReference(
                                          pItem, std::remove_pointer_t<bCElement>::GetThisType()))
                {
                                      a_Value.Add(static_cast<bCElement>(pObject));
                                      pObject->ReleaseReference();
                }
            return TSTrue;
        }
        else if constexpr (bTPropertyNodeElements<TYPE, TYPECONVERTER>::ms_bValue)
        {
            typedef typename bTPropertyArrayTraits<TYPE>::bCElement                   bCElement;
            typedef typename bTPropertyNodeElements<TYPE, TYPECONVERTER>::bCConverter bCConverter;
            bCXMLParserNode * pArrayNode = bCPropertyTemplateSupport::FindArrayNode(a_pNode, this->GetPropertyName());
            if (!pArrayNode)
                return TSFalse;
            a_Value.RemoveAll();
            for (bCXMLParserNode * pItem = bCPropertyTemplateSupport::NextArrayObjectItem(pArrayNode, nullptr); pItem;
                 pItem                   = bCPropertyTemplateSupport::NextArrayObjectItem(pArrayNode, pItem))
            {
                bCElement               Element = bCElement();
                bCXMLParserNode const * pValue  = bCPropertyTemplateSupport::GetArrayItemValue(pItem);
                if (pValue && bCConverter::NodeToValue(*pValue, Element))
                    a_Value.Add(Element);
            }
            return TSTrue;
        }
        else if constexpr (bTPropertyArrayTraits<TYPE>::ms_bTextElements)
        {
            typedef typename bTPropertyArrayTraits<TYPE>::bCElement bCElement;
            bCXMLParserNode * pArrayNode = bCPropertyTemplateSupport::FindArrayNode(a_pNode, this->GetPropertyName());
            if (!pArrayNode)
                return TSFalse;
            a_Value.RemoveAll();
            bCString strText;
            for (bCXMLParserNode * pItem = bCPropertyTemplateSupport::NextArrayItem(pArrayNode, nullptr, strText);
                 pItem; pItem            = bCPropertyTemplateSupport::NextArrayItem(pArrayNode, pItem, strText))
            {
                bCElement Element = bCElement();
                if (bTPropertyElementConverter<TYPECONVERTER, bCElement>::bCType::TextToValue(strText, Element))
                    a_Value.Add(Element);
            }
            return TSTrue;
        }
        else
        {
            (void)a_pNode;
            (void)a_Value;
            return TSFalse;
        }
    }

    void WriteArrayNode(bCXMLParserNode * a_pNode, TYPE const & a_Value) const
    {
        bCXMLParserNode * pArrayNode = bCPropertyTemplateSupport::InsertArrayNode(a_pNode, this->GetPropertyName());
        if constexpr (bTPropertyObjectElements<TYPE>::ms_bValue)
        {
            // Serialize is no const operation: the elements of a copy.
            TYPE Copy = a_Value;
            for (TSI32 i = 0; pArrayNode && i < Copy.GetCount(); ++i)
                bCPropertyTemplateSupport::InsertArrayObjectItem(pArrayNode, Copy[i]);
        }
        else if constexpr (bTPropertyRefElements<TYPE>::ms_bValue)
        {
            for (TSI32 i = 0; pArrayNode && i < a_Value.GetCount(); ++i)
                if (a_Value[i])
                    bCPropertyTemplateSupport::InsertArrayObjectItem(pArrayNode, *a_Value[i]);
        }
        else if constexpr (bTPropertyNodeElements<TYPE, TYPECONVERTER>::ms_bValue)
        {
            for (TSI32 i = 0; pArrayNode && i < a_Value.GetCount(); ++i)
                if (bCXMLParserNode * pValue = bCPropertyTemplateSupport::InsertArrayValueNode(pArrayNode))
                    bTPropertyNodeElements<TYPE, TYPECONVERTER>::bCConverter::ValueToNode(a_Value[i], *pValue);
        }
        else if constexpr (bTPropertyArrayTraits<TYPE>::ms_bTextElements)
            for (TSI32 i = 0; pArrayNode && i < a_Value.GetCount(); ++i)
            {
                bCString strText;
                bTPropertyElementConverter<
                    TYPECONVERTER, typename bTPropertyArrayTraits<TYPE>::bCElement>::bCType::ValueToText(a_Value[i],
                                                                                                         strText);
                bCPropertyTemplateSupport::InsertArrayItem(pArrayNode, &strText);
            }
    }

    // The named values, made by the first AddEnumValue.
    bTObjArray<bSPropertyEnumValue> * m_parrEnumEntries = nullptr;
};

#endif
