#include "game/infos/ts_infocommandaddlogtext.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    // One part of the log text as a sub-property of "Text", as a string (the
    // stage direction narrowed and widened byte for byte, as the line's
    // string form has it): read from the text each time; a new part is
    // written into a copy of the text that is then assigned to the
    // property, with its change notifications.
    class CAddLogTextPart : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        typedef bCString (*bFRead)(gCInfoLocString const &);
        typedef void (*bFWrite)(gCInfoLocString &, bCString const &);

        CAddLogTextPart(bTPropertyConverterTyped<gCInfoLocString> * a_pParent, char const * a_pcName, bFRead a_pfnRead,
                        bFWrite a_pfnWrite)
            : m_pParent(a_pParent), m_pcName(a_pcName), m_pfnRead(a_pfnRead), m_pfnWrite(a_pfnWrite)
        {
            m_pParent->AddReference();
        }
        ~CAddLogTextPart() override { m_pParent->ReleaseReference(); }

        bCString GetPropertyName() const override { return bCString(m_pcName); }
        void     GetPropertyCategory(bCString & a_strCategory) const override
        {
            m_pParent->GetPropertyCategory(a_strCategory);
        }
        void   GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_pcName; }
        TSBool IsReadOnly() const override { return m_pParent->IsReadOnly(); }
        TSBool IsPatchable() const override { return TSFalse; }
        TSBool IsChild() const override { return TSTrue; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }
        bCString *             AccessTypedValue() override
        {
            gCInfoLocString const * pText = m_pParent->AccessTypedValue();
            if (!pText)
                return nullptr;
            m_Value = m_pfnRead(*pText);
            return &m_Value;
        }
        void SetTypedValue(bCString const & a_Value) override
        {
            gCInfoLocString const * pText = m_pParent->AccessTypedValue();
            if (!pText)
                return;
            gCInfoLocString Text(*pText);
            m_pfnWrite(Text, a_Value);
            m_pParent->SetTypedValue(Text);
        }

    private:
        bTPropertyConverterTyped<gCInfoLocString> * m_pParent;
        char const *                                m_pcName;
        bFRead                                      m_pfnRead;
        bFWrite                                     m_pfnWrite;
        bCString                                    m_Value;
    };

    struct SAddLogTextParts
    {
        static bCString ReadID(gCInfoLocString const & a_Text) { return a_Text.GetID(); }
        static void     WriteID(gCInfoLocString & a_Text, bCString const & a_strID) { a_Text.SetID(a_strID); }
        static bCString ReadStageDirection(gCInfoLocString const & a_Text)
        {
            return bCString(a_Text.GetPlainStageDirection());
        }
        static void WriteStageDirection(gCInfoLocString & a_Text, bCString const & a_strStageDirection)
        {
            a_Text.SetStageDirection(a_strStageDirection.GetUnicodeText());
        }
    };

    // The "Text" property: stored, streamed and converted as any info text
    // property; in the editor it offers the key ("ID") and the stage
    // direction ("Stage Direction") of the line.
    class CAddLogTextProperty : public bTPropertyTypeMember<gCInfoCommandAddLogText, gCInfoLocString>
    {
        typedef bTPropertyTypeMember<gCInfoCommandAddLogText, gCInfoLocString> bCBase;

    public:
        using bCBase::bCBase;

        class CConverter : public bCBase::bTPropertyConverterPropertyMember
        {
        public:
            using bCBase::bTPropertyConverterPropertyMember::bTPropertyConverterPropertyMember;

            TSI32                  GetChildCount() override { return this->AccessTypedValue() ? 2 : 0; }
            bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override
            {
                if (!this->AccessTypedValue())
                    return bCPropertyConverterPtr();
                switch (a_iIndex)
                {
                case 0:
                    return bCPropertyConverterPtr(
                        new CAddLogTextPart(this, "ID", &SAddLogTextParts::ReadID, &SAddLogTextParts::WriteID));
                case 1:
                    return bCPropertyConverterPtr(new CAddLogTextPart(this, "Stage Direction",
                                                                      &SAddLogTextParts::ReadStageDirection,
                                                                      &SAddLogTextParts::WriteStageDirection));
                default:
                    return bCPropertyConverterPtr();
                }
            }
        };

        bCPropertyConverterPtr GetConverter(bCObjectBase * a_pObject) const override
        {
            return bCPropertyConverterPtr(new CConverter(this, a_pObject));
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandAddLogText, gCInfoCommand)
{
    static CAddLogTextProperty s_Text(&gCInfoCommandAddLogText::m_Text, bCString("Text"), bCString("Setup"),
                                      bCString("information that will be added to questlog."), bEPropertyType_Default,
                                      0);
    TS_PROPERTY_MEMBER(gCInfoCommandAddLogText, m_strQuestName, "QuestName", "Setup",
                       "name of the quest the information belongs to.", bEPropertyType_Default, 0);
}

gCInfoCommandAddLogText::gCInfoCommandAddLogText() = default;

gCInfoCommandAddLogText::gCInfoCommandAddLogText(gCInfoCommandAddLogText const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandAddLogText & gCInfoCommandAddLogText::operator=(gCInfoCommandAddLogText const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandAddLogText::~gCInfoCommandAddLogText() = default;

void gCInfoCommandAddLogText::Destroy() {}

gEInfoCommand gCInfoCommandAddLogText::GetCommandType()
{
    return gEInfoCommand_AddLogText;
}

bool gCInfoCommandAddLogText::Execute(gCRuntimeInfo &, bool)
{
    return true;
}

bool gCInfoCommandAddLogText::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    bool bValid = true;
    if (m_strQuestName.IsEmpty())
    {
        a_strMessages += "no quest name given.\n";
        bValid = false;
    }
    if (m_Text.ExistsID())
        return bValid;
    a_strMessages += bCString::GetFormattedString(
        "Text-ID '%s' for command 'AddLogText' doesn't exist in string table\n", m_Text.GetID().GetText());
    return false;
}

void gCInfoCommandAddLogText::GetTableKeys(bTObjArray<bCString> & a_arrKeys)
{
    if (!m_Text.ExistsID())
        m_Text.GenerateID();
    a_arrKeys.Add(m_Text.GetID());
}

void gCInfoCommandAddLogText::SetText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Text", TSFalse);
    m_Text = a_Value;
    NotifyPropertyValueChangedExitEx("Text", TSFalse);
}

void gCInfoCommandAddLogText::SetQuestName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("QuestName", TSFalse);
    m_strQuestName = a_strValue;
    NotifyPropertyValueChangedExitEx("QuestName", TSFalse);
}
