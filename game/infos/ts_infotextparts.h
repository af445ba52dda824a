#ifndef TS_INFOTEXTPARTS_H_INCLUDED
#define TS_INFOTEXTPARTS_H_INCLUDED

// The editor's view of a localised text property of an info command: the
// property is stored, streamed and converted as any localised text, and
// beside that offers parts of the text as sub-properties (its key "ID", for
// an info line also its "Stage Direction"). Internal to the classes that
// show their texts this way (info commands, books and letters); include it
// only from their sources.

#include "bedrock/propertysystem/ts_propertytemplates.h"

// One part of a localised text as a sub-property, as a string: read from the
// text each time; a new part is written into a copy of the text that is then
// assigned to the property, with its change notifications.
template <typename TText> class gTInfoTextPart : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
{
public:
    typedef bCString (*bFRead)(TText const &);
    typedef void (*bFWrite)(TText &, bCString const &);

    gTInfoTextPart(bTPropertyConverterTyped<TText> * a_pParent, char const * a_pcName, bFRead a_pfnRead,
                   bFWrite a_pfnWrite)
        : m_pParent(a_pParent), m_pcName(a_pcName), m_pfnRead(a_pfnRead), m_pfnWrite(a_pfnWrite)
    {
        m_pParent->AddReference();
    }
    ~gTInfoTextPart() override { m_pParent->ReleaseReference(); }

    bCString GetPropertyName() const override { return bCString(m_pcName); }
    void GetPropertyCategory(bCString & a_strCategory) const override { m_pParent->GetPropertyCategory(a_strCategory); }
    void GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_pcName; }
    TSBool                 IsReadOnly() const override { return m_pParent->IsReadOnly(); }
    TSBool                 IsPatchable() const override { return TSFalse; }
    TSBool                 IsChild() const override { return TSTrue; }
    bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }
    bCString *             AccessTypedValue() override
    {
        TText const * pText = m_pParent->AccessTypedValue();
        if (!pText)
            return nullptr;
        m_Value = m_pfnRead(*pText);
        return &m_Value;
    }
    void SetTypedValue(bCString const & a_Value) override
    {
        TText const * pText = m_pParent->AccessTypedValue();
        if (!pText)
            return;
        TText Text(*pText);
        m_pfnWrite(Text, a_Value);
        m_pParent->SetTypedValue(Text);
    }

private:
    bTPropertyConverterTyped<TText> * m_pParent;
    char const *                      m_pcName;
    bFRead                            m_pfnRead;
    bFWrite                           m_pfnWrite;
    bCString                          m_Value;
};

// A text's key, the part every localised text offers.
template <typename TText> struct gTInfoTextKey
{
    static bCString Read(TText const & a_Text) { return a_Text.GetID(); }
    static void     Write(TText & a_Text, bCString const & a_strID) { a_Text.SetID(a_strID); }
};

// The text property of an owner class. TParts gives the parts:
// `static TSI32 Count()` and `static gTInfoTextPart<TText> * Make(parent,
// index)` (null outside 0 ... Count() - 1).
template <typename TOwner, typename TText, typename TParts>
class gTInfoTextProperty : public bTPropertyTypeMember<TOwner, TText>
{
    typedef bTPropertyTypeMember<TOwner, TText> bCBase;

public:
    using bCBase::bCBase;

    class CConverter : public bCBase::bTPropertyConverterPropertyMember
    {
    public:
        using bCBase::bTPropertyConverterPropertyMember::bTPropertyConverterPropertyMember;

        TSI32                  GetChildCount() override { return this->AccessTypedValue() ? TParts::Count() : 0; }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override
        {
            if (!this->AccessTypedValue() || a_iIndex < 0 || a_iIndex >= TParts::Count())
                return bCPropertyConverterPtr();
            return bCPropertyConverterPtr(TParts::Make(this, a_iIndex));
        }
    };

    bCPropertyConverterPtr GetConverter(bCObjectBase * a_pObject) const override
    {
        return bCPropertyConverterPtr(new CConverter(this, a_pObject));
    }
};

#endif
