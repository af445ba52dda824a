/*
 * Keeps a localised text and a quest name as properties and checks that both are usable; executing
 * the command has no effect of its own. The text is published through a special property that
 * splits it into two editable parts, each with a read and a write function. IsValid only reports a
 * text key that is missing from the string table, whereas GetTableKeys replaces such a key before
 * handing it out. A caller that gathers keys may therefore change the command.
 */
#include "game/infos/ts_infocommandaddlogtext.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/infos/ts_infotextparts.h"

namespace
{
    // The "Text" property offers the key ("ID") and the stage direction
    // ("Stage Direction", narrowed and widened byte for byte, as the line's
    // string form has it) of the line.
    struct SAddLogTextParts
    {
        typedef gTInfoTextKey<gCInfoLocString> SKey;

        static bCString ReadStageDirection(gCInfoLocString const & a_Text)
        {
            return bCString(a_Text.GetPlainStageDirection());
        }
        // Counterpart of ReadStageDirection: the two must convert in opposite directions, or an
        // edited value would not read back as it was entered.
        static void WriteStageDirection(gCInfoLocString & a_Text, bCString const & a_strStageDirection)
        {
            a_Text.SetStageDirection(a_strStageDirection.GetUnicodeText());
        }
        // Has to agree with the indices Make tells apart. Index 0 gives "ID" and any other gives
        // "Stage Direction", so a count of 3 would offer the stage direction twice.
        static TSI32                             Count() { return 2; }
        static gTInfoTextPart<gCInfoLocString> * Make(bTPropertyConverterTyped<gCInfoLocString> * a_pParent,
                                                      TSI32                                       a_iIndex)
        {
            if (a_iIndex == 0)
                return new gTInfoTextPart<gCInfoLocString>(a_pParent, "ID", &SKey::Read, &SKey::Write);
            return new gTInfoTextPart<gCInfoLocString>(a_pParent, "Stage Direction", &ReadStageDirection,
                                                       &WriteStageDirection);
        }
    };

    typedef gTInfoTextProperty<gCInfoCommandAddLogText, gCInfoLocString, SAddLogTextParts> CAddLogTextProperty;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandAddLogText, gCInfoCommand)
{
    // Being a function-local static, the property object is built on the first pass through this
    // block and stays alive until the program ends. It is used in place of the plain member macro
    // because the parts come from SAddLogTextParts.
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

// Does not stop at the first problem, so the caller gets every message in one go. With an empty
// quest name and an unknown key both messages are appended; with an empty name and a known key
// only the first is, and bValid carries the failure out.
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
    // The new key must be made before the Add below, otherwise the caller would collect the key
    // that is not in the table.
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
