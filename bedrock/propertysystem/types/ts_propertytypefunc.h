/*
 * Adapts a getter and setter pair to the common property interface, so generic code can read,
 * assign, copy and stream a value without knowing the class. Each access casts the bCObjectBase to
 * CLASS and calls through the two stored member pointers. Reading from a stream takes the getter's
 * value, lets the stream overwrite it and passes the result to the setter. The converter made by
 * GetConverter goes back through ProperyGetter and SetValue, so it follows the same path.
 */
#ifndef TS_PROPERTYTYPEFUNC_H_INCLUDED
#define TS_PROPERTYTYPEFUNC_H_INCLUDED

// bTPropertyTypeFunc: a property reached through a getter returning TYPE
// and a setter taking TYPE const &, both members of its class. The setter
// does the class's own bookkeeping; after a value read from a stream or a
// document the exit notification follows with true.
//
// Declare one with TS_PROPERTY_FUNC (ts_propertytemplates.h).

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"

template <typename CLASS, typename TYPE, typename TYPECONVERTER = bTPropertyTypeConverter<TYPE>>
class bTPropertyTypeFunc : public bTPropertyType<CLASS, TYPE, TYPECONVERTER>
{
    typedef bTPropertyType<CLASS, TYPE, TYPECONVERTER> bCBase;

public:
    // The signature must match exactly: a getter that is not const or that returns a reference
    // does not convert to this type.
    typedef TYPE (CLASS::*bFGetter)() const;
    typedef void (CLASS::*bFSetter)(TYPE const &);

    // Neither pointer is tested here or at the calls, so both must be non-null.
    bTPropertyTypeFunc(bFGetter a_pfnGetter, bFSetter a_pfnSetter, bCString const & a_strName,
                       bCString const & a_strCategory = bCString(), bCString const & a_strDescription = bCString(),
                       bEPropertyType a_enuKind = bEPropertyType_Default, TSU8 a_u8Attributes = 0)
        : bCBase(a_strName, a_strCategory, a_strDescription, a_enuKind, a_u8Attributes), m_pfnGetter(a_pfnGetter),
          m_pfnSetter(a_pfnSetter)
    {
    }

public:
    bFGetter GetGetter() const { return m_pfnGetter; }
    bFSetter GetSetter() const { return m_pfnSetter; }

    TYPE ProperyGetter(bCObjectBase const * a_pObject) const override
    {
        // After the report the caller still gets a usable value, a value-initialized TYPE, for
        // example 0 for an integer.
        if (!a_pObject)
        {
            bCPropertyTemplateSupport::ReportNullObject(
                " bTPropertyTypeFunc<CLASS, TYPE, TYPECONVERTER>::ProperyGetter - Propertyobject is NULL, can\xB4t get "
                "propertyvalue from NULLobject ! ",
                nullptr, "bedrock/propertysystem/types/ts_propertytypefunc", 492);
            return TYPE();
        }
        // The cast is unchecked: the object must really be a CLASS.
        return (static_cast<CLASS const *>(a_pObject)->*m_pfnGetter)();
    }

    // Sends no change notification of its own, unlike bTPropertyTypeMember::SetValue; whatever has
    // to happen on a change happens in the setter.
    void SetValue(bCObjectBase * a_pObject, TYPE const & a_Value) const override
    {
        if (!a_pObject)
        {
            bCPropertyTemplateSupport::ReportNullObject(
                "bTPropertyTypeFunc<CLASS, TYPE, TYPECONVERTER>::SetValue - Propertyobject is NULL, can\xB4t access "
                "propertyvalue from NULobject ! ",
                nullptr, "bedrock/propertysystem/types/ts_propertytypefunc", 508);
            return;
        }
        (static_cast<CLASS *>(a_pObject)->*m_pfnSetter)(a_Value);
    }

    // The setter with a default value (an empty array for arrays).
    void SetDefaultValue(bCObjectBase * a_pObject) const override
    {
        // A null object is passed over silently here, while SetValue reports it.
        if (!a_pObject)
            return;
        TYPE Value = TYPE();
        g_ResetPropertyValue(Value);
        (static_cast<CLASS *>(a_pObject)->*m_pfnSetter)(Value);
    }

    TSBool CopyValue(bCObjectBase * a_pObject, bCObjectBase const * a_pSource) const override
    {
        // Obsolete types and null objects give false without a report, and neither object is
        // touched.
        if (bTPropertyTypeOnly<TYPE>::IsObsolete() || !a_pObject || !a_pSource)
            return TSFalse;
        (static_cast<CLASS *>(a_pObject)->*m_pfnSetter)((static_cast<CLASS const *>(a_pSource)->*m_pfnGetter)());
        // True means the setter was called, not that it kept the value unchanged.
        return TSTrue;
    }

    TSBool PropertyWrite(bCOStream & a_Stream, bCObjectBase const * a_pObject) const override
    {
        if (!a_pObject)
        {
            bCPropertyTemplateSupport::ReportNullObject(
                "bTPropertyTypeFunc<CLASS, TYPE, TYPECONVERTER>::PropertyWrite - Propertysource must not NULL ! ",
                "TSFalse == (NULL != a_pSource)", "bedrock/propertysystem/types/ts_propertytypefunc", 373);
            return TSFalse;
        }
        // PropertyRead takes these parts back in the same order, first Read and then the frame, so
        // the two methods must change together.
        this->Write(a_Stream);
        bCPropertyValueWriteFrame Frame(a_Stream);
        // An obsolete type leaves its frame without a value. The compile-time test also means such
        // a type needs no stream operator.
        if constexpr (!bTPropertyTypeOnly<TYPE>::IsObsolete())
            (static_cast<CLASS const *>(a_pObject)->*m_pfnGetter)() >> Frame.GetStream();
        return Frame.Close();
    }

    // Reads into a temporary, calls the setter, then the exit notification
    // with true.
    TSBool PropertyRead(bCIStream & a_Stream, bCObjectBase * a_pObject) const override
    {
        TSU16 const              u16Version = this->Read(a_Stream);
        bCPropertyValueReadFrame Frame;
        if (!Frame.Open(a_Stream, this->GetPropertyName().GetText()))
            return TSFalse;
        // The frame is already open, so skipping it lets the stream go on behind a value that has
        // nowhere to go.
        if (!a_pObject || bTPropertyTypeOnly<TYPE>::IsObsolete())
            return Frame.Skip(a_Stream);
        // Arrays stored before version 30 have another form: their bytes
        // are passed over and the setter gets the array as it was.
        TSBool const bRead = !bTPropertyArrayTraits<TYPE>::ms_bArray || u16Version > 29;
        if constexpr (!bTPropertyTypeOnly<TYPE>::IsObsolete())
        {
            // Starting from the current value is what keeps old arrays intact: with version 29
            // bRead is false and the setter receives the elements the object already had, with
            // version 30 the stream fills Value first.
            TYPE Value = (static_cast<CLASS const *>(a_pObject)->*m_pfnGetter)();
            if (bRead)
                Value << a_Stream;
            (static_cast<CLASS *>(a_pObject)->*m_pfnSetter)(Value);
        }
        // Comes after the setter, so a listener that asks for the property sees the new value. It
        // is also sent when an old array was passed over.
        a_pObject->NotifyPropertyValueChangedExitEx(this->GetPropertyName().GetText(), TSTrue);
        return bRead ? Frame.Close(a_Stream) : Frame.Skip(a_Stream);
    }

    // The converter of the property of one object: its value is a copy
    // refreshed from the getter whenever it is asked for, and assigning
    // calls the setter.
    class bTPropertyConverterPropertyFunc : public bTPropertyConverterProperty<TYPE, TYPECONVERTER>
    {
    public:
        bTPropertyConverterPropertyFunc(bTPropertyTypeFunc const * a_pTemplate, bCObjectBase * a_pObject)
            : bTPropertyConverterProperty<TYPE, TYPECONVERTER>(a_pTemplate, a_pObject), m_pFuncTemplate(a_pTemplate),
              m_Value()
        {
        }
        // The pointer leads to the converter's own copy. Writing through it does not reach the
        // object, and the next call overwrites it; changes have to go through SetTypedValue.
        TYPE * AccessTypedValue() override
        {
            if (!this->m_pObject)
                return nullptr;
            m_Value = m_pFuncTemplate->ProperyGetter(this->m_pObject);
            return &m_Value;
        }
        void SetTypedValue(TYPE const & a_Value) override
        {
            // Without an object the assignment is dropped here, before SetValue could report it.
            if (this->m_pObject)
                m_pFuncTemplate->SetValue(this->m_pObject, a_Value);
        }

    private:
        // Not owned: the property has to outlive its converters.
        bTPropertyTypeFunc const * m_pFuncTemplate;
        TYPE                       m_Value;
    };

    bCPropertyConverterPtr GetConverter(bCObjectBase * a_pObject) const override
    {
        // Every call makes a new converter with its own copy of the value.
        return bCPropertyConverterPtr(new bTPropertyConverterPropertyFunc(this, a_pObject));
    }

    bCPropertyTypeBase * DoClone() const override
    {
        bCPropertyTemplateSupport::ReportImproperUse(
            "bTPropertyTypeFunc<CLASS, TYPE, TYPECONVERTER>::DoClone",
            "It is not allowed to make a clone of propertytype.\nDo not call it from derived class or change access !");
        // Callers get null after the report and must not use the result unchecked.
        return nullptr;
    }

    // The base part is still copied after the report, but the getter and setter pointers stay
    // those of this property.
    void CopyFrom(bCPropertyTypeBase const & a_Source) override
    {
        bCPropertyTemplateSupport::ReportImproperUse(
            "bTPropertyTypeFunc<CLASS, TYPE, TYPECONVERTER>::CopyFrom",
            "It is not allowed to make a copy of propertytype.\nDo not call it from derived class or change access !");
        bCPropertyTypeBase::CopyFrom(a_Source);
    }

protected:
    // Goes straight to the setter with no null test and no notification, so a_pObject must be
    // valid.
    void AssignFromStream(bCObjectBase * a_pObject, TYPE const & a_Value) const override
    {
        (static_cast<CLASS *>(a_pObject)->*m_pfnSetter)(a_Value);
    }

private:
    bFGetter m_pfnGetter;
    bFSetter m_pfnSetter;
};

#endif
