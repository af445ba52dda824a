/*
 * Describes one data member of a class through a pointer to member, so a single property object
 * serves any object of CLASS. Converter, text and copy writes go through SetValue, which puts the
 * store between an enter and an exit notification; ReadXML stores directly and sends only the
 * exit. Text is parsed into a local value first, so a failed conversion never assigns the member.
 * Objects arrive as bCObjectBase pointers and are cast statically, so callers must pass a CLASS
 * object. A converter keeps a raw pointer to its property and must not outlive it.
 */
#ifndef TS_TESTPROPERTY_H_INCLUDED
#define TS_TESTPROPERTY_H_INCLUDED

// A small property of a data member for the tests of converters, the XML
// form and accessors: it registers with its class, hands out a converter of
// its value type and writes and reads its XML attribute through the type
// converter. Assigning notifies the object as the real templates do.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

template <typename CLASS, typename T, typename TC = bTPropertyTypeConverter<T>>
class bTTestMemberProperty : public bCPropertyTypeBase
{
public:
    class bCConverter : public bTPropertyConverterProperty<T, TC>
    {
    public:
        bCConverter(bTTestMemberProperty const * a_pTemplate, bCObjectBase * a_pObject) :
            bTPropertyConverterProperty<T, TC>(a_pTemplate, a_pObject), m_pOwner(a_pTemplate)
        {
        }
        T * AccessTypedValue() override
        {
            // The result points into the object itself, so a write through it bypasses SetValue
            // and sends no notification. A converter made without an object yields null.
            return this->m_pObject ? &(static_cast<CLASS *>(this->m_pObject)->*(m_pOwner->m_pMember)) : nullptr;
        }
        void SetTypedValue(T const & a_Value) override { m_pOwner->SetValue(this->m_pObject, a_Value); }

    private:
        bTTestMemberProperty const * m_pOwner;
    };

public:
    bTTestMemberProperty(T CLASS::*a_pMember, char const * a_pcName, char const * a_pcTypeName, TSU8 a_u8Attributes = 0,
                         char const * a_pcCategory = "", char const * a_pcDescription = "") :
        bCPropertyTypeBase(bCString(a_pcName), bCString(a_pcCategory), bCString(a_pcDescription), bEPropertyType_Default,
                           a_u8Attributes),
        m_pMember(a_pMember),
        m_strTypeName(a_pcTypeName)
    {
        // The destructor unregisters the same pointer, so the type returned by GetThisType() must
        // be usable both here and when the property is destroyed.
        CLASS::GetThisType().RegisterPropertyTemplate(this);
    }
    ~bTTestMemberProperty() override { CLASS::GetThisType().UnregisterPropertyTemplate(this); }

    void SetValue(bCObjectBase * a_pObject, T const & a_Value) const
    {
        if (!a_pObject)
            return;
        // Sent before the store, while the member still holds its old value.
        a_pObject->NotifyPropertyValueChangedEnterEx(GetPropertyName().GetText(), TSFalse);
        T & Member = static_cast<CLASS *>(a_pObject)->*m_pMember;
        // a_Value may be the member itself, for instance when a caller passes on what
        // AccessTypedValue() points to. The store is then skipped, but both notifications still go
        // out.
        if (&Member != &a_Value)
            Member = a_Value;
        a_pObject->NotifyPropertyValueChangedExitEx(GetPropertyName().GetText(), TSFalse);
    }

    TSU32                      GetValueSize() const override { return sizeof(T); }
    bCString const &           GetOwnerClassName() const override { return CLASS::GetThisType().GetClassName(); }
    bCString const &           GetValueTypeName() const override { return m_strTypeName; }
    bCPropertyObjectTypeBase * GetOwnerType() const override { return &CLASS::GetThisType(); }
    void                       SetDefaultValue(bCObjectBase *) const override {}
    TSBool                     IsEnum() const override { return TSFalse; }
    TSI32                      GetEnumCount() const override { return -1; }
    bSPropertyEnumValue const * GetEnumEntry(TSI32) const override { return nullptr; }
    bCPropertyConverterPtr     GetConverter(bCObjectBase * a_pObject) const override
    {
        // Each call makes a new converter. A null a_pObject is accepted here: its typed setter
        // then does nothing, because SetValue returns early.
        return bCPropertyConverterPtr(new bCConverter(this, a_pObject));
    }
    TSBool SetValueFromText(bCObjectBase * a_pObject, bCString const & a_strText) const override
    {
        if (!a_pObject)
            return TSFalse;
        // Starts from the current value, so T needs no default constructor and parts that
        // FromString leaves alone keep their present content.
        T Value(static_cast<CLASS *>(a_pObject)->*m_pMember);
        if (!bTPropertyValueText<T, TC>::FromString(a_strText, Value))
            return TSFalse;
        SetValue(a_pObject, Value);
        return TSTrue;
    }
    TSBool GetValueAsText(bCObjectBase const * a_pObject, bCString & a_strText) const override
    {
        return a_pObject && bTPropertyValueText<T, TC>::ToString(static_cast<CLASS const *>(a_pObject)->*m_pMember, a_strText);
    }
    TSBool CopyValue(bCObjectBase * a_pObject, bCObjectBase const * a_pSource) const override
    {
        if (!a_pObject || !a_pSource)
            return TSFalse;
        // Copying an object onto itself succeeds too: source and target are then the same member,
        // which SetValue detects.
        SetValue(a_pObject, static_cast<CLASS const *>(a_pSource)->*m_pMember);
        return TSTrue;
    }
    TSBool PropertyWrite(bCOStream &, bCObjectBase const *) const override { return TSFalse; }
    TSBool PropertyRead(bCIStream &, bCObjectBase *) const override { return TSFalse; }
    TSBool ReadXML(bCObjectBase * a_pObject, bCXMLParserNode * a_pNode) const override
    {
        bCString strText;
        // The attribute is looked up only once both pointers are known to be set. If it is
        // missing, the member stays as it is and the object is not notified.
        if (!a_pObject || !a_pNode || !a_pNode->GetAttribute(GetPropertyName(), strText))
            return TSFalse;
        T Value(static_cast<CLASS *>(a_pObject)->*m_pMember);
        if (!bTPropertyValueText<T, TC>::FromString(strText, Value))
            return TSFalse;
        static_cast<CLASS *>(a_pObject)->*m_pMember = Value;
        // Passes TSTrue where SetValue passes TSFalse, so the object can tell a value that was
        // read from XML from an assigned one.
        a_pObject->NotifyPropertyValueChangedExitEx(GetPropertyName().GetText(), TSTrue);
        return TSTrue;
    }
    TSBool WriteXML(bCObjectBase const * a_pObject, bCXMLParserNode * a_pNode) const override
    {
        bCString strText;
        if (!a_pObject || !a_pNode)
            return TSFalse;
        bTPropertyValueText<T, TC>::ToString(static_cast<CLASS const *>(a_pObject)->*m_pMember, strText);
        // Uses the name that ReadXML looks up, so the attribute written here is the one found on
        // reading.
        a_pNode->SetAttribute(GetPropertyName(), strText);
        return TSTrue;
    }

private:
    // Names a member, not an address: it gives a value only when combined with an object through
    // ->*.
    T CLASS::*m_pMember;
    bCString  m_strTypeName;
};

#endif
