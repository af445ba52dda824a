#ifndef TS_PROPERTYCONVERTER_GENERIC_H_INCLUDED
#define TS_PROPERTYCONVERTER_GENERIC_H_INCLUDED

// The converter templates behind bCPropertyConverter:
//
//   bTPropertyConverterTyped<T>           a converter whose value is a T: the
//                                         typed access (AccessTypedValue,
//                                         SetTypedValue) the others build on;
//   bTPropertyConverter<T, TC>            the text form through the type
//                                         converter TC and everything that
//                                         depends on T alone (children,
//                                         copy, equality, array editing);
//   bTPropertyConverterProperty<T, TC>    the converter of a declared
//                                         property of an object: name,
//                                         category, description, read-only
//                                         and patchable come from the
//                                         property template. The templates
//                                         derive their own converters from it
//                                         and supply the typed access;
//   bTPropertyConverterGeneric<...>       a child: one part of a value (the
//                                         X of a vector) or one element of an
//                                         array;
//   bTPropertyConverterDummy<T, TC>       a converter that owns its value,
//                                         for values no property declares.
//
// Assigning through a converter (text, copy, array editing, children) goes
// through SetTypedValue, so the owner of a property receives its change
// notifications. A child assigns the whole changed value to its parent, so
// that a change of an element or a coordinate reaches the property even
// when the property is reached through a getter and a setter.

#include <type_traits>

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

// Reports a child converter made over a parent that does not hold the
// owner type: a fatal error naming the constructor variant by its line.
BEDROCK_EXPORT void g_PropertyConverterGenericWithoutInstance(TSI32 a_iLine);

// --- what the converters need of a value type ------------------------------------------------

// The value type's name as editors show it: its full run-time name when the
// type is named (ts_propertytypename.h), "class X" for reflective classes,
// else empty.
template <typename T> bCString g_GetPropertyConverterTypeName()
{
    if constexpr (std::is_base_of_v<bCObjectBase, T>)
        return "class " + T::GetThisType().GetClassName();
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<bCObjectBase, std::remove_pointer_t<T>>)
        return "class " + std::remove_pointer_t<T>::GetThisType().GetClassName() + " *";
    else if constexpr (bCPropertyNamedType<T>)
        return bTPropertyTypeName<T>::GetRawName();
    else
        return bCString();
}

// Arrays as the converters see them.
template <typename T> inline constexpr TSBool g_bIsPropertyArray = bTPropertyArrayTraits<T>::ms_bArray;

template <typename T> struct bTPropertyConverterArray;
template <typename E> struct bTPropertyConverterArray<bTObjArray<E>>
{
    typedef E               bCElement;
    static constexpr TSBool ms_bRefPointer = TSFalse;
};
template <typename E> struct bTPropertyConverterArray<bTValArray<E>>
{
    typedef E               bCElement;
    static constexpr TSBool ms_bRefPointer = TSFalse;
};
// Pointers to reference-counted objects: stored with SetAt; a new element
// cannot be made from text.
template <typename E> struct bTPropertyConverterArray<bTRefPtrArray<E>>
{
    typedef E               bCElement;
    static constexpr TSBool ms_bRefPointer = TSTrue;
};
template <typename E> struct bTPropertyConverterArray<bTRefPropertyArray<E>>
{
    typedef E               bCElement;
    static constexpr TSBool ms_bRefPointer = TSTrue;
};

// The converter of the elements of an array converted by TC (the array
// converter's bCElementConverter, else the element type's default).
template <typename T, typename TC>
using bTPropertyArrayElementConverter =
    typename bTPropertyElementConverter<TC, typename bTPropertyConverterArray<T>::bCElement>::bCType;

// The text of a value through a converter, as property templates and
// converters give it: arrays are "Array[%i]" and never read from text
// whatever the converter; every other value goes through TC.
template <typename T, typename TC> struct bTPropertyValueText
{
    static void ToString(T const & a_Value, bCString & a_strText)
    {
        if constexpr (g_bIsPropertyArray<T>)
            a_strText = bCString::GetFormattedString("Array[%i]", a_Value.GetCount());
        else
            TC::ValueToText(a_Value, a_strText);
    }
    static TSBool FromString(bCString const & a_strText, T & a_Value)
    {
        if constexpr (g_bIsPropertyArray<T>)
            return TSFalse;
        else
            return TC::TextToValue(a_strText, a_Value);
    }
};

// The object a value is: the value itself for objects, the object pointed to
// for pointers to objects, else null.
template <typename T> bCObjectBase * g_GetPropertyConverterValueObject(T * a_pValue)
{
    if constexpr (std::is_base_of_v<bCObjectBase, T>)
        return a_pValue;
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<bCObjectBase, std::remove_pointer_t<T>>)
        return a_pValue ? static_cast<bCObjectBase *>(*a_pValue) : nullptr;
    else
        return nullptr;
}

// The converter of the coordinates of a vector converted by TC.
template <typename TC> struct bTPropertyCoordinateConverter
{
    template <typename C> static typename C::bCCoordinateConverter Pick(int);
    template <typename C> static bTPropertyTypeConverter<TSF32>    Pick(...);
    typedef decltype(Pick<TC>(0))                                  bCType;
};

template <typename T> inline constexpr TSBool g_bIsPropertyVector = std::is_same_v<T, bCVector>;

// Points and rectangles show their integer parts as children: "X", "Y" of a
// point; "PosX", "PosY", "SizeX", "SizeY" of a rectangle (moving keeps the
// size, sizing moves the right or bottom edge).
template <typename T>
inline constexpr TSBool g_bIsPropertyPointOrRect = std::is_same_v<T, bCPoint> || std::is_same_v<T, bCRect>;
template <typename T> inline constexpr TSI32 g_iPropertyPartCount = std::is_same_v<T, bCRect> ? 4 : 2;

// A type converter may name the integer parts of its value itself: a part
// count ms_iPartCount and static GetPart, SetPart and GetPartName.
template <typename TYPECONVERTER> inline constexpr TSBool g_bPropertyConverterHasParts = requires
{
    TYPECONVERTER::GetPartName(0);
};

BEDROCK_EXPORT TSI32        g_GetPropertyPointPart(bCPoint const & a_Point, TSI32 a_iIndex);
BEDROCK_EXPORT void         g_SetPropertyPointPart(bCPoint & a_Point, TSI32 a_iIndex, TSI32 a_iValue);
BEDROCK_EXPORT TSI32        g_GetPropertyRectPart(bCRect const & a_Rect, TSI32 a_iIndex);
BEDROCK_EXPORT void         g_SetPropertyRectPart(bCRect & a_Rect, TSI32 a_iIndex, TSI32 a_iValue);
BEDROCK_EXPORT char const * g_GetPropertyPartName(TSBool a_bRect, TSI32 a_iIndex);

// --- bTPropertyConverterTyped ------------------------------------------------------------------

template <typename T> class bTPropertyConverterTyped : public bCPropertyConverter
{
public:
    typedef T bCValueType;

    // The address of the value; null when there is none.
    virtual T * AccessTypedValue() = 0;
    // Assigns the value (through the property, with its notifications).
    virtual void SetTypedValue(T const & a_Value) = 0;

    void * GetValueAddress() override { return AccessTypedValue(); }

    // The converter as one of this value type, or null.
    static bTPropertyConverterTyped * CastFrom(bCPropertyConverter * a_pConverter)
    {
        return dynamic_cast<bTPropertyConverterTyped *>(a_pConverter);
    }
};

template <typename ELEMENT, typename OWNER, typename GETTER, typename SETTER, typename TYPECONVERTER, TSBool INDEXED>
class bTPropertyConverterGeneric;

// --- bTPropertyConverter -------------------------------------------------------------------------

template <typename T, typename TYPECONVERTER> class bTPropertyConverter : public bTPropertyConverterTyped<T>
{
public:
    typedef TYPECONVERTER bCTypeConverter;

    bCString GetValueClassName() const override
    {
        bCObjectBase * pObject = const_cast<bTPropertyConverter *>(this)->GetValueObject();
        return pObject ? pObject->GetClassName() : GetValueTypeName();
    }
    // A type converter that names itself (static GetConverterTypeName)
    // reports that name in place of the value type's.
    bCString GetValueTypeName() const override
    {
        if constexpr (requires { TYPECONVERTER::GetConverterTypeName(); })
            return bCString(TYPECONVERTER::GetConverterTypeName());
        else
            return g_GetPropertyConverterTypeName<T>();
    }

    TSBool SetValueFromString(bCString const & a_strText) override
    {
        if constexpr (g_bIsPropertyArray<T> || !std::is_copy_constructible_v<T>)
            return TSFalse;
        else
        {
            T * pValue = this->AccessTypedValue();
            if (!pValue)
                return TSFalse;
            T Value(*pValue);
            if (!bTPropertyValueText<T, TYPECONVERTER>::FromString(a_strText, Value))
                return TSFalse;
            this->SetTypedValue(Value);
            return TSTrue;
        }
    }

    TSBool GetValueAsString(bCString & a_strText) const override
    {
        T * pValue = const_cast<bTPropertyConverter *>(this)->AccessTypedValue();
        if (!pValue)
        {
            a_strText.Clear();
            return TSFalse;
        }
        bTPropertyValueText<T, TYPECONVERTER>::ToString(*pValue, a_strText);
        return TSTrue;
    }

    TSBool IsEnum() const override { return TSFalse; }

    TSI32 GetChildCount() override
    {
        T * pValue = this->AccessTypedValue();
        if (!pValue)
            return 0;
        if constexpr (g_bIsPropertyArray<T>)
            return pValue->GetCount();
        else if constexpr (g_bIsPropertyVector<T>)
            return 3;
        else if constexpr (g_bPropertyConverterHasParts<TYPECONVERTER>)
            return TYPECONVERTER::ms_iPartCount;
        else if constexpr (g_bIsPropertyPointOrRect<T>)
            return g_iPropertyPartCount<T>;
        else
            return bCPropertyConverter::GetObjectChildCount(g_GetPropertyConverterValueObject(pValue));
    }

    bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override;

    TSBool CopyValueFrom(bCPropertyConverter & a_Other) override
    {
        bTPropertyConverterTyped<T> * pOther = bTPropertyConverterTyped<T>::CastFrom(&a_Other);
        if (!pOther)
            return TSFalse;
        if constexpr (std::is_copy_constructible_v<T>)
        {
            T * pValue = pOther->AccessTypedValue();
            if (!pValue)
                return TSFalse;
            T const Copy(*pValue);
            this->SetTypedValue(Copy);
            return TSTrue;
        }
        else
            return TSFalse;
    }

    TSBool IsValueEqual(bCPropertyConverter & a_Other) override
    {
        bTPropertyConverterTyped<T> * pOther = bTPropertyConverterTyped<T>::CastFrom(&a_Other);
        if (!pOther)
            return TSFalse;
        T const * pValue      = this->AccessTypedValue();
        T const * pOtherValue = pOther->AccessTypedValue();
        if (!pValue || !pOtherValue)
            return TSFalse;
        if constexpr (g_bIsPropertyArray<T>)
        {
            typedef typename bTPropertyConverterArray<T>::bCElement E;
            if constexpr (requires(E const & a_A) { a_A == a_A; })
            {
                if (pValue->GetCount() != pOtherValue->GetCount())
                    return TSFalse;
                for (TSI32 i = 0; i < pValue->GetCount(); ++i)
                    if (!(pValue->GetAt(i) == pOtherValue->GetAt(i)))
                        return TSFalse;
                return TSTrue;
            }
            else
                return TSFalse;
        }
        else if constexpr (requires(T const & a_A) { a_A == a_A; })
            return (*pValue == *pOtherValue) ? TSTrue : TSFalse;
        else
            return TSFalse;
    }

    TSBool                 IsChild() const override { return TSFalse; }
    TSBool                 IsArray() const override { return g_bIsPropertyArray<T>; }
    TSBool                 IsNotArray() const override { return !g_bIsPropertyArray<T>; }
    bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(); }
    TSBool                 AddElement(bCPropertyConverter * a_pOther) override;
    TSBool                 RemoveElement(bCPropertyConverter * a_pOther) override;

    bCObjectBase * GetValueObject() override
    {
        if constexpr (g_bIsPropertyArray<T>)
            return nullptr;
        else
            return g_GetPropertyConverterValueObject(this->AccessTypedValue());
    }
};

// --- bTPropertyConverterProperty ---------------------------------------------------------------

template <typename T, typename TYPECONVERTER>
class bTPropertyConverterProperty : public bTPropertyConverter<T, TYPECONVERTER>
{
public:
    bTPropertyConverterProperty(bCPropertyTypeBase const * a_pTemplate, bCObjectBase * a_pObject)
        : m_pTemplate(a_pTemplate), m_pObject(a_pObject)
    {
    }

    bCPropertyTypeBase const * GetPropertyTemplate() const { return m_pTemplate; }
    bCObjectBase *             GetPropertyObject() const { return m_pObject; }

    bCString GetPropertyName() const override { return m_pTemplate ? m_pTemplate->GetPropertyName() : bCString(); }
    bCString GetValueTypeName() const override
    {
        bCString strName = bTPropertyConverter<T, TYPECONVERTER>::GetValueTypeName();
        if (strName.IsEmpty() && m_pTemplate)
            strName = m_pTemplate->GetValueTypeName();
        return strName;
    }
    void GetPropertyCategory(bCString & a_strCategory) const override
    {
        a_strCategory = m_pTemplate ? m_pTemplate->GetPropertyCategory() : bCString();
    }
    void GetPropertyDescription(bCString & a_strDescription) const override
    {
        a_strDescription = m_pTemplate ? m_pTemplate->GetPropertyDescription() : bCString();
    }
    TSBool IsReadOnly() const override { return m_pTemplate && m_pTemplate->IsReadOnly(); }
    TSBool IsPatchable() const override { return m_pTemplate && m_pTemplate->IsPatchable(); }
    TSBool IsEnum() const override { return m_pTemplate && m_pTemplate->IsEnum(); }

    // Enumeration values take their names from the property template.
    TSBool SetValueFromString(bCString const & a_strText) override
    {
        if (m_pTemplate && m_pTemplate->IsEnum())
            return m_pObject && m_pTemplate->SetValueFromText(m_pObject, a_strText);
        return bTPropertyConverter<T, TYPECONVERTER>::SetValueFromString(a_strText);
    }
    TSBool GetValueAsString(bCString & a_strText) const override
    {
        if (m_pTemplate && m_pTemplate->IsEnum())
        {
            if (m_pObject && m_pTemplate->GetValueAsText(m_pObject, a_strText))
                return TSTrue;
            a_strText.Clear();
            return TSFalse;
        }
        return bTPropertyConverter<T, TYPECONVERTER>::GetValueAsString(a_strText);
    }

protected:
    bCPropertyTypeBase const * m_pTemplate;
    bCObjectBase *             m_pObject;
};

// --- bTPropertyConverterGeneric ----------------------------------------------------------------

// GETTER gives the address of the part or element of an OWNER value for the
// selector (null when there is none); SETTER stores a new part or element
// into an OWNER value (null: the child cannot be assigned). INDEXED children
// are elements: named by index + 1 and described "Element %02i".
template <typename ELEMENT, typename OWNER, typename GETTER, typename SETTER, typename TYPECONVERTER, TSBool INDEXED>
class bTPropertyConverterGeneric : public bTPropertyConverter<ELEMENT, TYPECONVERTER>
{
public:
    // The source lines that name the constructor variant in the fatal
    // report of a parent without the owner type.
    static constexpr TSI32 ms_iLinePartMember      = 1148;
    static constexpr TSI32 ms_iLinePartReference   = 1192;
    static constexpr TSI32 ms_iLinePartFunctions   = 1217;
    static constexpr TSI32 ms_iLineArrayElement    = 1372;
    static constexpr TSI32 ms_iLineKeyElement      = 1416;
    static constexpr TSI32 ms_iLineIndexedElement  = 1439;
    static constexpr TSI32 ms_iLineIndexedNoSetter = 1463;

public:
    // The parent must be a converter of OWNER values; it keeps one
    // reference while the child lives. The child takes the parent's
    // patchable answer as it is now.
    bTPropertyConverterGeneric(bCPropertyConverter * a_pParent, GETTER a_Getter, SETTER a_Setter, TSI32 a_iSelector,
                               bCString const & a_strName, bCString const & a_strCategory, TSI32 a_iLine)
        : m_Getter(a_Getter), m_iSelector(a_iSelector), m_Setter(a_Setter),
          m_pParent(bTPropertyConverterTyped<OWNER>::CastFrom(a_pParent)), m_strName(a_strName),
          m_strCategory(a_strCategory), m_bPatchable(TSFalse)
    {
        if (!m_pParent)
        {
            g_PropertyConverterGenericWithoutInstance(a_iLine);
            return;
        }
        m_pParent->AddReference();
        m_bPatchable = m_pParent->IsPatchable();
    }
    ~bTPropertyConverterGeneric() override
    {
        if (m_pParent)
            m_pParent->ReleaseReference();
    }

    TSI32 GetSelector() const { return m_iSelector; }

    bCString GetPropertyName() const override
    {
        if (INDEXED)
            return bCString::GetFormattedString("%i", m_iSelector + 1);
        return m_strName;
    }
    void GetPropertyCategory(bCString & a_strCategory) const override
    {
        a_strCategory = INDEXED ? bCString() : m_strCategory;
    }
    void GetPropertyDescription(bCString & a_strDescription) const override
    {
        a_strDescription = INDEXED ? bCString::GetFormattedString("Element %02i", m_iSelector) : m_strName;
    }
    TSBool                 IsReadOnly() const override { return m_pParent && m_pParent->IsReadOnly(); }
    TSBool                 IsPatchable() const override { return m_bPatchable; }
    TSBool                 IsChild() const override { return TSTrue; }
    bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }

    ELEMENT * AccessTypedValue() override
    {
        OWNER * pOwner = m_pParent ? m_pParent->AccessTypedValue() : nullptr;
        return pOwner ? m_Getter(*pOwner, m_iSelector) : nullptr;
    }

    // The part or element is stored into a copy of the parent's value,
    // which is then assigned to the parent.
    void SetTypedValue(ELEMENT const & a_Value) override
    {
        OWNER * pOwner = m_pParent ? m_pParent->AccessTypedValue() : nullptr;
        if (!pOwner || !m_Setter || !m_Getter(*pOwner, m_iSelector))
            return;
        OWNER Copy(*pOwner);
        m_Setter(Copy, m_iSelector, a_Value);
        m_pParent->SetTypedValue(Copy);
    }

private:
    GETTER                            m_Getter;
    TSI32                             m_iSelector;
    SETTER                            m_Setter;
    bTPropertyConverterTyped<OWNER> * m_pParent;
    bCString                          m_strName;
    bCString                          m_strCategory;
    TSBool                            m_bPatchable;
};

// --- bTPropertyConverterPart ----------------------------------------------------------------

// An integer part of a point or rectangle value. Its value is read from the
// parent's current value each time it is asked for (a width has no address
// of its own); a new part is applied to a copy of the parent's value, which
// is then assigned to the parent, so the owner is notified once, for the
// parent property.
// The integer base depends on a template argument, so that it is made only
// with a part, never ahead of the declaration that Bedrock holds it.
template <typename OWNER, typename PART = TSI32>
class bTPropertyConverterPart : public bTPropertyConverter<PART, bTPropertyTypeConverter<PART>>
{
public:
    typedef TSI32 (*bFRead)(OWNER const &, TSI32);
    typedef void (*bFWrite)(OWNER &, TSI32, TSI32);

    bTPropertyConverterPart(bTPropertyConverterTyped<OWNER> * a_pParent, bFRead a_Read, bFWrite a_Write, TSI32 a_iIndex,
                            bCString const & a_strName, bCString const & a_strCategory)
        : m_pParent(a_pParent), m_Read(a_Read), m_Write(a_Write), m_iIndex(a_iIndex), m_iValue(0), m_strName(a_strName),
          m_strCategory(a_strCategory), m_bPatchable(a_pParent->IsPatchable())
    {
        m_pParent->AddReference();
    }
    ~bTPropertyConverterPart() override { m_pParent->ReleaseReference(); }

    bCString GetPropertyName() const override { return m_strName; }
    void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = m_strCategory; }
    void     GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_strName; }
    TSBool   IsReadOnly() const override { return m_pParent->IsReadOnly(); }
    TSBool   IsPatchable() const override { return m_bPatchable; }
    TSBool   IsChild() const override { return TSTrue; }
    bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }

    TSI32 * AccessTypedValue() override
    {
        OWNER * pOwner = m_pParent->AccessTypedValue();
        if (!pOwner)
            return nullptr;
        m_iValue = m_Read(*pOwner, m_iIndex);
        return &m_iValue;
    }
    void SetTypedValue(TSI32 const & a_iValue) override
    {
        OWNER * pOwner = m_pParent->AccessTypedValue();
        if (!pOwner)
            return;
        OWNER Copy(*pOwner);
        m_Write(Copy, m_iIndex, a_iValue);
        m_pParent->SetTypedValue(Copy);
    }

private:
    bTPropertyConverterTyped<OWNER> * m_pParent;
    bFRead                            m_Read;
    bFWrite                           m_Write;
    TSI32                             m_iIndex;
    TSI32                             m_iValue;
    bCString                          m_strName;
    bCString                          m_strCategory;
    TSBool                            m_bPatchable;
};

// --- bTPropertyConverterDummy --------------------------------------------------------------------

template <typename T, typename TYPECONVERTER = bTPropertyTypeConverter<T>>
class bTPropertyConverterDummy : public bTPropertyConverter<T, TYPECONVERTER>
{
public:
    bTPropertyConverterDummy(bCString const & a_strName, T const & a_Value, bCString const & a_strCategory = bCString(),
                             bCString const & a_strDescription = bCString())
        : m_Value(a_Value), m_strName(a_strName), m_strCategory(a_strCategory), m_strDescription(a_strDescription),
          m_bReadOnly(TSFalse)
    {
    }

    void SetReadOnly(TSBool a_bReadOnly) { m_bReadOnly = a_bReadOnly; }

    bCString GetPropertyName() const override { return m_strName; }
    void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = m_strCategory; }
    void     GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_strDescription; }
    TSBool   IsReadOnly() const override { return m_bReadOnly; }
    TSBool   IsPatchable() const override { return TSFalse; }
    T *      AccessTypedValue() override { return &m_Value; }
    void     SetTypedValue(T const & a_Value) override
    {
        if (&a_Value != &m_Value)
            m_Value = a_Value;
    }

private:
    T        m_Value;
    bCString m_strName;
    bCString m_strCategory;
    bCString m_strDescription;
    TSBool   m_bReadOnly;
};

// --- children and array editing --------------------------------------------------------------

// Element and coordinate access for the children.
template <typename ARRAY> struct bTPropertyArrayAccess
{
    typedef typename bTPropertyConverterArray<ARRAY>::bCElement E;

    static E * GetElement(ARRAY & a_Array, TSI32 a_iIndex)
    {
        if (a_iIndex < 0 || a_iIndex >= a_Array.GetCount())
            return nullptr;
        return a_Array.GetArray() + a_iIndex;
    }
    static void SetElement(ARRAY & a_Array, TSI32 a_iIndex, E const & a_Value)
    {
        if (a_iIndex < 0 || a_iIndex >= a_Array.GetCount())
            return;
        if constexpr (bTPropertyConverterArray<ARRAY>::ms_bRefPointer)
            a_Array.SetAt(a_iIndex, a_Value);
        else
            a_Array.GetArray()[a_iIndex] = a_Value;
    }
};

template <typename V> struct bTPropertyVectorAccess
{
    static TSF32 * GetCoordinate(V & a_Vector, TSI32 a_iIndex) { return &a_Vector.AccessCoordinate(a_iIndex); }
    static void    SetCoordinate(V & a_Vector, TSI32 a_iIndex, TSF32 const & a_fValue)
    {
        a_Vector.AccessCoordinate(a_iIndex) = a_fValue;
    }
};

template <typename T, typename TYPECONVERTER>
bCPropertyConverterPtr bTPropertyConverter<T, TYPECONVERTER>::GetChild(TSI32 a_iIndex)
{
    T * pValue = this->AccessTypedValue();
    if (!pValue || a_iIndex < 0)
        return bCPropertyConverterPtr();
    if constexpr (g_bIsPropertyArray<T>)
    {
        typedef typename bTPropertyConverterArray<T>::bCElement E;
        typedef bTPropertyArrayAccess<T>                        bCAccess;
        typedef E * (*bFGetter)(T &, TSI32);
        typedef void (*bFSetter)(T &, TSI32, E const &);
        typedef bTPropertyConverterGeneric<E, T, bFGetter, bFSetter, bTPropertyArrayElementConverter<T, TYPECONVERTER>,
                                           TSTrue>
            bCChild;
        if (a_iIndex >= pValue->GetCount())
            return bCPropertyConverterPtr();
        return bCPropertyConverterPtr(new bCChild(this, &bCAccess::GetElement, &bCAccess::SetElement, a_iIndex,
                                                  bCString(), bCString(), bCChild::ms_iLineArrayElement));
    }
    else if constexpr (g_bIsPropertyVector<T>)
    {
        typedef bTPropertyVectorAccess<T> bCAccess;
        typedef TSF32 * (*bFGetter)(T &, TSI32);
        typedef void (*bFSetter)(T &, TSI32, TSF32 const &);
        typedef bTPropertyConverterGeneric<TSF32, T, bFGetter, bFSetter,
                                           typename bTPropertyCoordinateConverter<TYPECONVERTER>::bCType, TSFalse>
                                  bCChild;
        static char const * const c_arrNames[3] = {"X", "Y", "Z"};
        if (a_iIndex >= 3)
            return bCPropertyConverterPtr();
        bCString strCategory;
        this->GetPropertyCategory(strCategory);
        return bCPropertyConverterPtr(new bCChild(this, &bCAccess::GetCoordinate, &bCAccess::SetCoordinate, a_iIndex,
                                                  bCString(c_arrNames[a_iIndex]), strCategory,
                                                  bCChild::ms_iLinePartReference));
    }
    else if constexpr (g_bPropertyConverterHasParts<TYPECONVERTER>)
    {
        if (a_iIndex >= TYPECONVERTER::ms_iPartCount)
            return bCPropertyConverterPtr();
        bCString strCategory;
        this->GetPropertyCategory(strCategory);
        return bCPropertyConverterPtr(
            new bTPropertyConverterPart<T>(this, &TYPECONVERTER::GetPart, &TYPECONVERTER::SetPart, a_iIndex,
                                           bCString(TYPECONVERTER::GetPartName(a_iIndex)), strCategory));
    }
    else if constexpr (g_bIsPropertyPointOrRect<T>)
    {
        if (a_iIndex >= g_iPropertyPartCount<T>)
            return bCPropertyConverterPtr();
        bCString strCategory;
        this->GetPropertyCategory(strCategory);
        TSBool const bRect = std::is_same_v<T, bCRect>;
        if constexpr (std::is_same_v<T, bCRect>)
            return bCPropertyConverterPtr(
                new bTPropertyConverterPart<T>(this, &g_GetPropertyRectPart, &g_SetPropertyRectPart, a_iIndex,
                                               bCString(g_GetPropertyPartName(bRect, a_iIndex)), strCategory));
        else
            return bCPropertyConverterPtr(
                new bTPropertyConverterPart<T>(this, &g_GetPropertyPointPart, &g_SetPropertyPointPart, a_iIndex,
                                               bCString(g_GetPropertyPartName(bRect, a_iIndex)), strCategory));
    }
    else
        return bCPropertyConverter::GetObjectChild(g_GetPropertyConverterValueObject(pValue), a_iIndex);
}

template <typename T, typename TYPECONVERTER>
TSBool bTPropertyConverter<T, TYPECONVERTER>::AddElement(bCPropertyConverter * a_pOther)
{
    if constexpr (!g_bIsPropertyArray<T>)
    {
        (void)a_pOther;
        return TSFalse;
    }
    else
    {
        typedef typename bTPropertyConverterArray<T>::bCElement E;
        T *                                                     pArray = this->AccessTypedValue();
        if (!pArray)
            return TSFalse;
        T                             Copy(*pArray);
        bTPropertyConverterTyped<E> * pTyped = bTPropertyConverterTyped<E>::CastFrom(a_pOther);
        if (pTyped)
        {
            E * pElement = pTyped->AccessTypedValue();
            if (!pElement)
                return TSFalse;
            Copy.Add(*pElement);
        }
        else if constexpr (bTPropertyConverterArray<T>::ms_bRefPointer)
        {
            // A new element of a reference array cannot be made: the array
            // reports it.
            Copy.InsertNewAt(Copy.GetCount());
            return TSFalse;
        }
        else
        {
            E Element{};
            if (a_pOther)
            {
                // The new element from the other's text; a text that does
                // not convert adds nothing.
                bCString strText;
                a_pOther->GetValueAsString(strText);
                if (!bTPropertyArrayElementConverter<T, TYPECONVERTER>::TextToValue(strText, Element))
                    return TSFalse;
            }
            Copy.Add(Element);
        }
        this->SetTypedValue(Copy);
        return TSTrue;
    }
}

template <typename T, typename TYPECONVERTER>
TSBool bTPropertyConverter<T, TYPECONVERTER>::RemoveElement(bCPropertyConverter * a_pOther)
{
    if constexpr (!g_bIsPropertyArray<T>)
    {
        (void)a_pOther;
        return TSFalse;
    }
    else
    {
        typedef typename bTPropertyConverterArray<T>::bCElement E;
        bTPropertyConverterTyped<E> * pTyped = bTPropertyConverterTyped<E>::CastFrom(a_pOther);
        T *                           pArray = this->AccessTypedValue();
        if (!pTyped || !pArray)
            return TSFalse;
        E * pElement = pTyped->AccessTypedValue();
        if (!pElement)
            return TSFalse;
        if constexpr (requires(E const & a_A) { a_A == a_A; })
        {
            // The last equal element; found or not, the array is assigned.
            E const     Element(*pElement);
            T           Copy(*pArray);
            TSI32 const iIndex = Copy.Find(Element);
            if (iIndex != -1)
                Copy.RemoveAt(iIndex);
            this->SetTypedValue(Copy);
            return TSTrue;
        }
        else
            return TSFalse;
    }
}

// The common value types are instantiated once, in Bedrock.
#include "bedrock/propertysystem/types/ts_propertyinstances.h"

#endif
