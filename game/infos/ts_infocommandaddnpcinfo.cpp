/*
 * Turns an NPC keyword, a location, a type and a description into a note and passes it to the info
 * system. Two free functions do the shared work: one builds a note from the first three values,
 * the other checks those same values. Execute and IsValid each call one of them and then deal with
 * the description themselves. The free functions stand outside the unnamed namespace, so other
 * commands can use them for notes without a description.
 */
#include "game/infos/ts_infocommandaddnpcinfo.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_infotextparts.h"
#include "game/infos/ts_runtimeinfo.h"

namespace
{
    // The "Description" property offers its key ("ID") in the editor.
    struct SAddNPCInfoParts
    {
        typedef gTInfoTextKey<gCNPCInfoLocString> SKey;

        // With a single part the index passed to Make carries no information, which is why Make
        // leaves it unnamed and returns the "ID" part for any value.
        static TSI32                                Count() { return 1; }
        static gTInfoTextPart<gCNPCInfoLocString> * Make(bTPropertyConverterTyped<gCNPCInfoLocString> * a_pParent,
                                                         TSI32)
        {
            return new gTInfoTextPart<gCNPCInfoLocString>(a_pParent, "ID", &SKey::Read, &SKey::Write);
        }
    };

    typedef gTInfoTextProperty<gCInfoCommandAddNPCInfo, gCNPCInfoLocString, SAddNPCInfoParts> CAddNPCInfoDescription;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandAddNPCInfo, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandAddNPCInfo, m_strNPC, "NPC", "", "", bEPropertyType_Default, 0);
    // The defaults (Main, Vendor) are registered by the quest and the
    // note-removing command; the names are registered on every property.
    g_AddInfoLocationNames(
        TS_PROPERTY_MEMBER(gCInfoCommandAddNPCInfo, m_enuLocation, "Location", "", "", bEPropertyType_Default, 0));
    g_AddInfoNPCTypeNames(
        TS_PROPERTY_MEMBER(gCInfoCommandAddNPCInfo, m_enuType, "Type", "", "", bEPropertyType_Default, 0));
    // Registered by building a static object, which happens once, on the first pass through this
    // block.
    static CAddNPCInfoDescription s_Description(&gCInfoCommandAddNPCInfo::m_Description, bCString("Description"),
                                                bCString(""), bCString(""), bEPropertyType_Default, 0);
}

// Fills in the character, location and type only. The description keeps its default, so a caller
// that needs one must set it on the returned note.
gSNPCInfo g_MakeInfoCommandNote(gCRuntimeInfo & a_RuntimeInfo, bCString const & a_strNPC, gEInfoLocation a_enuLocation,
                                gEInfoNPCType a_enuType)
{
    gSNPCInfo Note;
    // The keyword is resolved against the running info at this moment, so the same command can
    // name a different entity in another run.
    Note.m_Entity.SetEntity(a_RuntimeInfo.GetEntityByKeyword(a_strNPC));
    Note.m_enuLocation = a_enuLocation;
    Note.m_enuType     = a_enuType;
    return Note;
}

// Runs all three checks and appends to a_strMessages without clearing it, so text from earlier
// checks is kept. For example, an empty name with location -1 and a valid type adds two messages
// and returns false.
bool g_CheckInfoCommandNote(bCString & a_strMessages, bCString const & a_strNPC, gEInfoLocation a_enuLocation,
                            gEInfoNPCType a_enuType)
{
    bool bValid = true;
    if (a_strNPC.IsEmpty())
    {
        a_strMessages += "no NPC name given.\n";
        bValid = false;
    }
    // The value -1 counts as "no location chosen"; it is the only location refused here, and the
    // type is tested in the same way below.
    if (a_enuLocation == static_cast<gEInfoLocation>(-1))
    {
        a_strMessages += "no valid location given.\n";
        bValid = false;
    }
    if (a_enuType == static_cast<gEInfoNPCType>(-1))
    {
        a_strMessages += "information type is not valid.";
        bValid = false;
    }
    return bValid;
}

gCInfoCommandAddNPCInfo::gCInfoCommandAddNPCInfo() = default;

gCInfoCommandAddNPCInfo::gCInfoCommandAddNPCInfo(gCInfoCommandAddNPCInfo const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandAddNPCInfo & gCInfoCommandAddNPCInfo::operator=(gCInfoCommandAddNPCInfo const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandAddNPCInfo::~gCInfoCommandAddNPCInfo() = default;

gEInfoCommand gCInfoCommandAddNPCInfo::GetCommandType()
{
    return gEInfoCommand_AddNPCInfo;
}

// The resume flag is ignored because no script state is started: a call does all its work at once
// and returns true, also when there is no info system.
bool gCInfoCommandAddNPCInfo::Execute(gCRuntimeInfo & a_RuntimeInfo, bool)
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    if (!pSystem)
        return true;
    gSNPCInfo Record     = g_MakeInfoCommandNote(a_RuntimeInfo, m_strNPC, m_enuLocation, m_enuType);
    // Has to be set before the note is handed over, since the helper leaves the description out.
    Record.m_Description = m_Description;
    pSystem->AddNPCInfo(Record);
    return true;
}

bool gCInfoCommandAddNPCInfo::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    // The shared check runs first and its result is kept, so its messages come before the one
    // about the text key. A known key returns that result as it is; an unknown one makes the
    // command invalid even if the other three values are fine.
    bool const bValid = g_CheckInfoCommandNote(a_strMessages, m_strNPC, m_enuLocation, m_enuType);
    if (m_Description.ExistsID())
        return bValid;
    a_strMessages += bCString::GetFormattedString(
        "Text-ID '%s' for command 'AddNPCInfo' doesn't exist in string table.\n", m_Description.GetID().GetText());
    return false;
}

void gCInfoCommandAddNPCInfo::SetNPC(bCString const & a_strValue)
{
    // The four setters share this order of enter, write, exit; a write through one of the Access
    // methods goes past the notifications.
    NotifyPropertyValueChangedEnterEx("NPC", TSFalse);
    m_strNPC = a_strValue;
    NotifyPropertyValueChangedExitEx("NPC", TSFalse);
}

void gCInfoCommandAddNPCInfo::SetLocation(bTPropertyContainer<gEInfoLocation> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Location", TSFalse);
    m_enuLocation = a_enuValue;
    NotifyPropertyValueChangedExitEx("Location", TSFalse);
}

void gCInfoCommandAddNPCInfo::SetType(bTPropertyContainer<gEInfoNPCType> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Type", TSFalse);
    m_enuType = a_enuValue;
    NotifyPropertyValueChangedExitEx("Type", TSFalse);
}

void gCInfoCommandAddNPCInfo::SetDescription(gCNPCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Description", TSFalse);
    m_Description = a_Value;
    NotifyPropertyValueChangedExitEx("Description", TSFalse);
}
