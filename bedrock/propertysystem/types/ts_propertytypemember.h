#ifndef TS_PROPERTYTYPEMEMBER_H_INCLUDED
#define TS_PROPERTYTYPEMEMBER_H_INCLUDED

// bTPropertyTypeMember: a property bound to a data member of its class
// through a pointer to member. Assigning from code (SetValue) sends the
// change notifications with false, reading from a stream with true.
//
// Declare one with TS_PROPERTY_MEMBER (ts_propertytemplates.h).

#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"

template <typename CLASS, typename TYPE, typename TYPECONVERTER = bTPropertyTypeConverter<TYPE>>
class bTPropertyTypeMember : public bTPropertyType<CLASS, TYPE, TYPECONVERTER>
{
    typedef bTPropertyType<CLASS, TYPE, TYPECONVERTER> bCBase;

public:
    typedef TYPE CLASS::*bCMemberPointer;

    bTPropertyTypeMember(bCMemberPointer a_pMember, bCString const & a_strName,
                         bEPropertyType a_enuKind = bEPropertyType_Default)
        : bCBase(a_strName, bCString(), bCString(), a_enuKind, 0), m_pMember(a_pMember)
    {
    }
    bTPropertyTypeMember(bCMemberPointer a_pMember, bCString const & a_strName, bCString const & a_strCategory,
                         bCString const & a_strDescription, bEPropertyType a_enuKind, TSU8 a_u8Attributes)
        : bCBase(a_strName, a_strCategory, a_strDescription, a_enuKind, a_u8Attributes), m_pMember(a_pMember)
    {
    }

public:
    bCMemberPointer GetMemberPointer() const { return m_pMember; }

    // The member of the object; null, with a fault report, for a null object.
    TYPE * AccessValue(bCObjectBase * a_pObject) const
    {
        if (!a_pObject)
        {
            bCPropertyTemplateSupport::ReportNullObject("bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::AccessValue "
                                                        "- Propertyobject is NULL, can\xB4t access "
                                                        "propertyvalue from NULobject ! ",
                                                        nullptr, "bedrock/propertysystem/types/ts_propertytypemember",
                                                        494);
            return nullptr;
        }
        return &(static_cast<CLASS *>(a_pObject)->*m_pMember);
    }

    TYPE ProperyGetter(bCObjectBase const * a_pObject) const override
    {
        if (!a_pObject)
        {
            bCPropertyTemplateSupport::ReportNullObject(
                " bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::ProperyGetter - Propertyobject is NULL, can\xB4t "
                "get "
                "propertyvalue from NULLobject ! ",
                nullptr, "bedrock/propertysystem/types/ts_propertytypemember", 510);
            return TYPE();
        }
        return static_cast<CLASS const *>(a_pObject)->*m_pMember;
    }

    void SetValue(bCObjectBase * a_pObject, TYPE const & a_Value) const override
    {
        if (!a_pObject)
        {
            bCPropertyTemplateSupport::ReportNullObject(
                "bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::SetValue - Propertyobject is NULL, can\xB4t access "
                "propertyvalue from NULobject ! ",
                nullptr, "bedrock/propertysystem/types/ts_propertytypemember", 526);
            return;
        }
        char const * pcName = this->GetPropertyName().GetText();
        a_pObject->NotifyPropertyValueChangedEnterEx(pcName, TSFalse);
        static_cast<CLASS *>(a_pObject)->*m_pMember = a_Value;
        a_pObject->NotifyPropertyValueChangedExitEx(pcName, TSFalse);
    }

    void SetDefaultValue(bCObjectBase * a_pObject) const override
    {
        if (a_pObject)
            g_ResetPropertyValue(static_cast<CLASS *>(a_pObject)->*m_pMember);
    }

    TSBool CopyValue(bCObjectBase * a_pObject, bCObjectBase const * a_pSource) const override
    {
        if constexpr (bTPropertyTypeOnly<TYPE>::IsObsolete())
            return TSFalse;
        else
        {
            if (!a_pObject || !a_pSource)
                return TSFalse;
            static_cast<CLASS *>(a_pObject)->*m_pMember = static_cast<CLASS const *>(a_pSource)->*m_pMember;
            return TSTrue;
        }
    }

    // u16 30, u32 size, the value in its stream form.
    TSBool PropertyWrite(bCOStream & a_Stream, bCObjectBase const * a_pObject) const override
    {
        if (!a_pObject)
        {
            bCPropertyTemplateSupport::ReportNullObject(
                "bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::PropertyWrite - Propertysource must not NULL ! ",
                "TSFalse == (NULL != a_pSource)", "bedrock/propertysystem/types/ts_propertytypemember", 377);
            return TSFalse;
        }
        if constexpr (ms_bRawValue)
            if (IsPlainMemberTemplate() && !this->GetPropertyName().IsEmpty() &&
                bCPropertyTemplateSupport::WriteRawValue(a_Stream, &(static_cast<CLASS const *>(a_pObject)->*m_pMember),
                                                         sizeof(TYPE)))
                return !a_Stream.IsWriteFailed();
        this->Write(a_Stream);
        bCPropertyValueWriteFrame Frame(a_Stream);
        if constexpr (!bTPropertyTypeOnly<TYPE>::IsObsolete())
            static_cast<CLASS const *>(a_pObject)->*m_pMember >> Frame.GetStream();
        return Frame.Close();
    }

    // Reads the value straight into the member between the two change
    // notifications (with true). Array values stored before property
    // version 30 are not read. The stream continues behind the value's
    // frame whatever the value's reader consumed.
    TSBool PropertyRead(bCIStream & a_Stream, bCObjectBase * a_pObject) const override
    {
        if constexpr (ms_bRawValue)
        {
            TSU16        u16Stored = 0;
            void const * pValue    = nullptr;
            if (a_pObject && IsPlainMemberTemplate() &&
                bCPropertyTemplateSupport::ReadRawValue(a_Stream, sizeof(TYPE), u16Stored, pValue))
            {
                // The frame holds exactly the value: read as below, without
                // the frame's bookkeeping.
                TYPE Value;
                std::memcpy(&Value, pValue, sizeof(TYPE));
                char const * pcName = this->GetPropertyName().GetText();
                a_pObject->NotifyPropertyValueChangedEnterEx(pcName, TSTrue);
                static_cast<CLASS *>(a_pObject)->*m_pMember = Value;
                a_pObject->NotifyPropertyValueChangedExitEx(pcName, TSTrue);
                return !a_Stream.IsFailed();
            }
        }
        TSU16 const              u16Version = this->Read(a_Stream);
        bCPropertyValueReadFrame Frame;
        if (!Frame.Open(a_Stream, this->GetPropertyName().GetText()))
            return TSFalse;
        if (!a_pObject || bTPropertyTypeOnly<TYPE>::IsObsolete())
            return Frame.Skip(a_Stream);
        char const * pcName = this->GetPropertyName().GetText();
        // Arrays stored before version 30 have another form: their bytes
        // are passed over and the array keeps its elements.
        TSBool const bRead = !bTPropertyArrayTraits<TYPE>::ms_bArray || u16Version > 29;
        a_pObject->NotifyPropertyValueChangedEnterEx(pcName, TSTrue);
        if constexpr (!bTPropertyTypeOnly<TYPE>::IsObsolete())
            if (bRead)
                static_cast<CLASS *>(a_pObject)->*m_pMember << a_Stream;
        a_pObject->NotifyPropertyValueChangedExitEx(pcName, TSTrue);
        return bRead ? Frame.Close(a_Stream) : Frame.Skip(a_Stream);
    }

    // The converter of the property of one object: its value is the member
    // itself, assigned through SetValue.
    class bTPropertyConverterPropertyMember : public bTPropertyConverterProperty<TYPE, TYPECONVERTER>
    {
    public:
        bTPropertyConverterPropertyMember(bTPropertyTypeMember const * a_pTemplate, bCObjectBase * a_pObject)
            : bTPropertyConverterProperty<TYPE, TYPECONVERTER>(a_pTemplate, a_pObject), m_pMemberTemplate(a_pTemplate)
        {
        }
        TYPE * AccessTypedValue() override
        {
            return this->m_pObject ? m_pMemberTemplate->AccessValue(this->m_pObject) : nullptr;
        }
        void SetTypedValue(TYPE const & a_Value) override
        {
            if (this->m_pObject)
                m_pMemberTemplate->SetValue(this->m_pObject, a_Value);
        }

    private:
        bTPropertyTypeMember const * m_pMemberTemplate;
    };

    bCPropertyConverterPtr GetConverter(bCObjectBase * a_pObject) const override
    {
        return bCPropertyConverterPtr(new bTPropertyConverterPropertyMember(this, a_pObject));
    }

    bCPropertyTypeBase * DoClone() const override
    {
        bCPropertyTemplateSupport::ReportImproperUse(
            "bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::DoClone",
            "It is not allowed to make a clone of propertytype.\nDo not call it from derived class or change access !");
        return nullptr;
    }

    void CopyFrom(bCPropertyTypeBase const & a_Source) override
    {
        bCPropertyTemplateSupport::ReportImproperUse(
            "bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::CopyFrom",
            "It is not allowed to make a copy of propertytype.\nDo not call it from derived class or change access !");
        bCPropertyTypeBase::CopyFrom(a_Source);
    }

protected:
    void AssignFromStream(bCObjectBase * a_pObject, TYPE const & a_Value) const override
    {
        static_cast<CLASS *>(a_pObject)->*m_pMember = a_Value;
    }

private:
    // Numbers (bool aside, whose form is a 0 or 1) are streamed as their raw
    // bytes; their frames are written and read in one piece.
    static constexpr bool ms_bRawValue = std::is_arithmetic_v<TYPE> && !std::is_same_v<TYPE, bool> && sizeof(TYPE) <= 8;
    // A class derived from this template may stream its own way.
    bool IsPlainMemberTemplate() const { return typeid(*this) == typeid(bTPropertyTypeMember); }

    bCMemberPointer m_pMember;
};

#endif
