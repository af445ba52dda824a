/*
 * Gives commands of an info sequence their common behaviour: conversion to and from one line of
 * text, cloning, access to entity keywords and text, and the filling of the localisation table.
 * Most of it works through the property system, so a derived class that declares its properties
 * and overrides GetCommandType gets these services without code of its own. The command type
 * decides which property counts as first entity, second entity or text. UpdateTable asks
 * GetTableKeys for the rows and the two GetTableValue overloads for the cells, while the caller
 * carries the order and serial counters from one command to the next. Several accessors fall back
 * to function-local static objects shared by all commands, so their references are good for
 * immediate use and not for keeping.
 */
#include "game/infos/ts_infocommand.h"

#include <charconv>
#include <initializer_list>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/map/ts_objmap.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/infos/ts_info.h"
#include "game/npc/ts_npc_ps.h"
#include "winframe/ts_table.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/admin/ts_trace.h"
#include "game/infos/ts_infolocstring.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoCommand, bCObjectRefBase)

namespace
{
    // Indexed directly by ETableLanguageColumn, so the entries must stay in the order of that
    // enum.
    char const * const g_arrLanguageSuffixes[] = {"_Text", "_StageDir", "_WaveFile"};
    // Indexed by ETableAppendixColumn. The array takes its size from its entries, so a new enum
    // value before the Count needs a name here too, or GetAppendixColumnName would read past the
    // end.
    char const * const g_arrAppendixColumns[]  = {"Voice", "Role",          "Info",        "Info Type", "Quest",
                                                  "Order", "Serial Number", "Info Folder", "Parent",    "Owner"};

    // The named properties of the object in the order of the property
    // iteration: the class's own first, then each base's.
    std::vector<bCPropertyTypeBase const *> NamedProperties(bCObjectBase const & a_Object)
    {
        // The pointers refer to templates held by the types, so the caller does not free them.
        std::vector<bCPropertyTypeBase const *> arrProperties;
        for (bCPropertyObjectTypeBase const * pType = a_Object.GetObjectType(); pType; pType = pType->GetBase())
        {
            for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            {
                bCPropertyTypeBase const & Property = pType->GetPropertyType(i);
                // Templates without a name are skipped. ToString and FromString both use this
                // list, so such a template takes up no position in the text form.
                if (!Property.GetPropertyName().IsEmpty())
                    arrProperties.push_back(&Property);
            }
            // A root type may name itself as its base; without this check the walk up the bases
            // would not end.
            if (pType->GetBase() == pType)
                break;
        }
        return arrProperties;
    }

    // The first template of the name on the object's class or a base.
    bCPropertyTypeBase const * FindProperty(bCObjectBase const & a_Object, char const * a_pcName)
    {
        bCString const strName(a_pcName);
        for (bCPropertyObjectTypeBase const * pType = a_Object.GetObjectType(); pType; pType = pType->GetBase())
        {
            // The search starts at the object's own class, so a property of a derived class hides
            // one of the same name in a base.
            if (bCPropertyTypeBase const * pProperty = pType->FindPropertyTemplate(strName))
                return pProperty;
            if (pType->GetBase() == pType)
                break;
        }
        return nullptr;
    }

    // The result is empty both when the object has no such property and when its value has an
    // empty text form; callers cannot tell the two apart.
    bCString PropertyText(bCObjectBase const & a_Object, char const * a_pcName)
    {
        bCString strText;
        if (bCPropertyTypeBase const * pProperty = FindProperty(a_Object, a_pcName))
            pProperty->GetValueAsText(&a_Object, strText);
        return strText;
    }

    bool IsOneOf(TSI32 a_iType, std::initializer_list<TSI32> a_Types)
    {
        for (TSI32 iType : a_Types)
            if (iType == a_iType)
                return true;
        return false;
    }

    // A cell that holds a non-negative 32-bit decimal number, and only that.
    bool ParseSerial(bCString const & a_strCell, TSI64 & a_iValue)
    {
        // The length sets the end of the range, so the whole cell has to be digits: "12" gives 12,
        // while "12a", " 12" and "-1" are refused. 4294967296 is refused as well, because it does
        // not fit the 32-bit value. On failure a_iValue keeps what it held.
        char const * pcBegin  = a_strCell.GetText();
        char const * pcEnd    = pcBegin + a_strCell.GetLength();
        TSU32        u32Value = 0;
        auto const   Result   = std::from_chars(pcBegin, pcEnd, u32Value);
        if (Result.ec != std::errc() || Result.ptr != pcEnd || pcBegin == pcEnd)
            return false;
        // Widened to 64 bits so that values above 0x7FFFFFFF stay positive and the caller can add
        // one without overflow.
        a_iValue = u32Value;
        return true;
    }

    // The check goes by the name of the stored type, so a plain string property is not taken for
    // an info text even if it is called "Text".
    bool IsInfoText(bCPropertyTypeBase const & a_Property)
    {
        return a_Property.GetValueTypeName() == bCString("gCInfoLocString");
    }

    // The text split at every blank, each word trimmed of white space.
    std::vector<bCString> SplitWords(bCString const & a_strText)
    {
        std::vector<bCString> arrWords;
        char const *          pcText = a_strText.GetText();
        TSI32 const           iCount = a_strText.GetLength();
        TSI32                 iStart = 0;
        // The loop runs one step past the last character so that the final word is closed like the
        // others. For "a  b" with two blanks it closes "a" at 1, an empty word at 2 and "b" at 4.
        // Empty words are kept and count as positions; an empty text gives one empty word.
        for (TSI32 i = 0; i <= iCount; ++i)
        {
            // The bound is tested first, so the character at iCount is not read.
            if (i < iCount && pcText[i] != ' ')
                continue;
            bCString strWord(pcText + iStart, i - iStart);
            strWord.Trim();
            arrWords.push_back(strWord);
            iStart = i + 1;
        }
        return arrWords;
    }
} // namespace

char const * gCInfoCommand::GetLanguageColumnSuffix(ETableLanguageColumn a_enuColumn)
{
    // The enum has a fixed underlying type, so a cast can bring in any 32-bit number; negative
    // values and the Count itself are turned away before the array is indexed.
    if (a_enuColumn < 0 || a_enuColumn >= ETableLanguageColumn_Count)
        return nullptr;
    return g_arrLanguageSuffixes[a_enuColumn];
}

char const * gCInfoCommand::GetAppendixColumnName(ETableAppendixColumn a_enuColumn)
{
    if (a_enuColumn < 0 || a_enuColumn >= ETableAppendixColumn_Count)
        return nullptr;
    return g_arrAppendixColumns[a_enuColumn];
}

gCInfoCommand::gCInfoCommand()  = default;
gCInfoCommand::~gCInfoCommand() = default;

// This gives a warning and nothing more: the calling base method goes on and returns its default
// value.
void gCInfoCommand::ReportImproperUse(char const * a_pcMethod)
{
    g_DebugWarnF("The method %s detected an improper usage! \nHint:%s ", a_pcMethod,
                 "Implement this method in derived classes.");
}

eCEntityProxy & gCInfoCommand::AccessEmptyProxy()
{
    // One object serves both GetEntityProxy1 and GetEntityProxy2 of all commands that do not
    // override them, so clearing it on each call also affects a reference handed out earlier.
    static eCEntityProxy s_Proxy;
    // Whatever a caller did to it, it never holds an entity.
    s_Proxy.Clear();
    return s_Proxy;
}

bCString gCInfoCommand::GetCommandName()
{
    // A class named gCInfoCommandSay, for example, gives "Say".
    bCString strName = GetClassName();
    strName.Replace("gCInfoCommand", "");
    return strName;
}

gEInfoCommand gCInfoCommand::GetCommandType()
{
    ReportImproperUse("gCInfoCommand::GetCommandType");
    // The value -1 is in none of the type lists below, so a command that does not override this
    // method gets empty keywords and an empty text from the typed accessors.
    return static_cast<gEInfoCommand>(-1);
}

gEInfoCommand gCInfoCommand::GetCommandTypeForScript()
{
    return gEInfoCommand_None;
}

bool gCInfoCommand::GetDialogDescription(SDialogDescription *, gCRuntimeInfo *)
{
    return false;
}

void gCInfoCommand::OldFormatWrite(bCString &, bCString &, bCString &, bCString &, bCString &) const
{
    ReportImproperUse("gCInfoCommand::OldFormatWrite");
}

void gCInfoCommand::OldFormatRead(int, bCString const &, bCString const &, bCString const &, bCString const &,
                                  bCString const &)
{
    ReportImproperUse("gCInfoCommand::OldFormatRead");
}

eCEntityProxy & gCInfoCommand::GetEntityProxy1(gCRuntimeInfo &)
{
    return AccessEmptyProxy();
}

eCEntityProxy & gCInfoCommand::GetEntityProxy2(gCRuntimeInfo &)
{
    return AccessEmptyProxy();
}

void gCInfoCommand::ResetProxies() {}

// With no keys, UpdateTable writes no row, leaves both counters alone and returns true.
void gCInfoCommand::GetTableKeys(bTObjArray<bCString> &) {}

bool gCInfoCommand::Execute(gCRuntimeInfo &, bool)
{
    ReportImproperUse("gCInfoCommand::Execute");
    // Reporting "finished" lets the sequence move on; false would make the running info call this
    // command again and again.
    return true;
}

bool gCInfoCommand::IsValid(bCString &, gCInfo const &) const
{
    ReportImproperUse("gCInfoCommand::IsValid");
    // A command class without its own check counts as invalid, and no line is added to the
    // messages.
    return false;
}

void gCInfoCommand::OnAttachedToInfo(gCInfo const &) {}

// With a number 5 followed by an info text Hello, the line is 5 "Hello" with no blank at the end.
// In the other order it is "Hello" 5 with a blank after the 5, since plain values are followed by
// one even in last place.
bCString gCInfoCommand::ToString()
{
    bCString                                      strResult;
    std::vector<bCPropertyTypeBase const *> const arrProperties = NamedProperties(*this);
    for (std::size_t i = 0; i < arrProperties.size(); ++i)
    {
        bCPropertyTypeBase const * pProperty = arrProperties[i];
        bCString                   strValue;
        pProperty->GetValueAsText(this, strValue);
        if (IsInfoText(*pProperty))
        {
            // The text form of an info text is its key; the line shows the
            // text itself. The blank only separates it from a next value.
            gCInfoLocString const Text(strValue);
            strResult += "\"";
            strResult += bCString(Text.GetPlainText());
            strResult += (i + 1 < arrProperties.size()) ? "\" " : "\"";
        }
        else
        {
            strResult += strValue;
            strResult += " ";
        }
    }
    return strResult;
}

// Words go to properties by position alone, with no names in the text. Adding, removing or moving
// a named property in a class therefore changes how existing lines are read. Surplus words are
// ignored, such as the empty one that a trailing blank produces.
void gCInfoCommand::FromString(bCString const & a_strText)
{
    std::vector<bCString> const                   arrWords      = SplitWords(a_strText);
    std::vector<bCPropertyTypeBase const *> const arrProperties = NamedProperties(*this);
    for (std::size_t i = 0; i < arrProperties.size(); ++i)
    {
        if (i >= arrWords.size())
            return;
        bCPropertyTypeBase const & Property = *arrProperties[i];
        bCString                   strWord  = arrWords[i];
        if (IsInfoText(Property))
        {
            strWord.Trim('"');
            // The word becomes the text under the string's key; a string
            // without a key gets a new one.
            bCString strKey;
            Property.GetValueAsText(this, strKey);
            gCInfoLocString Text(strKey);
            // The key is written back only when it differs from the old one. A property that keeps
            // its key needs no change, since the new text is found through that key, and a failed
            // insert leaves the property alone.
            if (Text.InsertText(strWord) && Text.GetID() != strKey)
                Property.SetValueFromText(this, Text.GetID());
            continue;
        }
        Property.SetValueFromText(this, strWord);
    }
}

gCInfoCommand * gCInfoCommand::Clone() const
{
    // GetObjectType gives the type of the actual object, so a derived command is cloned as its own
    // class although the method is written once here.
    bCObjectBase * pObject = GetObjectType()->CreateNewObject();
    if (!pObject)
        return nullptr;
    // The created object is known only as a bCObjectBase; this check is what makes the casts to
    // gCInfoCommand below valid.
    if (!pObject->IsKindOf(&gCInfoCommand::GetThisType()))
    {
        bCObjectBase::DiscardObject(pObject);
        return nullptr;
    }
    pObject->CopyFrom(*this, TSFalse);
    // Called on the copy, so that a derived class which caches entity proxies starts without any
    // and looks up its entities afresh.
    static_cast<gCInfoCommand *>(pObject)->ResetProxies();
    return static_cast<gCInfoCommand *>(pObject);
}

bCString gCInfoCommand::GetEntity1()
{
    TSI32 const iType = GetCommandType();
    // The numbers are gEInfoCommand values. These lists are repeated in Entity1PropertyName, and a
    // new type has to go into both; otherwise GetEntity1 and AccessEntity1 would disagree about
    // the same command.
    if (IsOneOf(iType, {1, 3, 9, 10, 13, 14, 16, 21, 34, 35, 37, 38, 39, 40, 41, 43, 44, 45, 48, 49, 51, 52}))
        return PropertyText(*this, "Entity1");
    if (IsOneOf(iType, {22, 27, 28, 29, 30, 31, 32}))
        return PropertyText(*this, "Speaker");
    if (iType == gEInfoCommand_Trigger)
        return PropertyText(*this, "TargetEntity");
    return bCString();
}

bCString gCInfoCommand::GetEntity2()
{
    TSI32 const iType = GetCommandType();
    if (IsOneOf(iType, {1, 9, 10, 14, 16, 21, 38, 41, 45}))
        return PropertyText(*this, "Entity2");
    // Type 31 is missing here although GetEntity1 lists it: it has a Speaker but no Listener, so
    // its second entity is empty. Entity2PropertyName must keep the same lists.
    if (IsOneOf(iType, {22, 27, 28, 29, 30, 32}))
        return PropertyText(*this, "Listener");
    return bCString();
}

namespace
{
    // The name of the property that holds a command type's first or second
    // entity keyword; null for a type without one.
    char const * Entity1PropertyName(TSI32 a_iType)
    {
        if (IsOneOf(a_iType, {1, 3, 9, 10, 13, 14, 16, 21, 34, 35, 37, 38, 39, 40, 41, 43, 44, 45, 48, 49, 51, 52}))
            return "Entity1";
        if (IsOneOf(a_iType, {22, 27, 28, 29, 30, 31, 32}))
            return "Speaker";
        return a_iType == gEInfoCommand_Trigger ? "TargetEntity" : nullptr;
    }

    char const * Entity2PropertyName(TSI32 a_iType)
    {
        if (IsOneOf(a_iType, {1, 9, 10, 14, 16, 21, 38, 41, 45}))
            return "Entity2";
        return IsOneOf(a_iType, {22, 27, 28, 29, 30, 32}) ? "Listener" : nullptr;
    }

    // The value of the object's property of that name when its stored type
    // is the one given; null otherwise.
    void * PropertyValueAddress(bCObjectBase & a_Object, char const * a_pcName, char const * a_pcValueType)
    {
        bCPropertyTypeBase const * pProperty = a_pcName ? FindProperty(a_Object, a_pcName) : nullptr;
        // The type name has to match exactly, because callers cast the untyped address straight to
        // bCString or gCInfoLocString.
        if (!pProperty || pProperty->GetValueTypeName() != a_pcValueType)
            return nullptr;
        // The converter goes out of scope on return while the address is still used, so that
        // address must lie in the object and not in the converter.
        bCPropertyConverterPtr pConverter = pProperty->GetConverter(&a_Object);
        return pConverter ? pConverter->GetValueAddress() : nullptr;
    }

    // Each call returns the same string, emptied. For a command with neither keyword,
    // AccessEntity1 and AccessEntity2 refer to one object, and the second call wipes what was
    // written through the first.
    bCString & SharedScratchKeyword()
    {
        static bCString s_strScratch;
        s_strScratch.Clear();
        return s_strScratch;
    }
} // namespace

// Returns the command's own member, so writing through the reference changes the command directly,
// without passing through SetValueFromText.
bCString & gCInfoCommand::AccessEntity1()
{
    if (void * pValue = PropertyValueAddress(*this, Entity1PropertyName(GetCommandType()), "bCString"))
        return *static_cast<bCString *>(pValue);
    return SharedScratchKeyword();
}

bCString & gCInfoCommand::AccessEntity2()
{
    if (void * pValue = PropertyValueAddress(*this, Entity2PropertyName(GetCommandType()), "bCString"))
        return *static_cast<bCString *>(pValue);
    return SharedScratchKeyword();
}

gCInfoLocString & gCInfoCommand::AccessText()
{
    TSI32 const iType = GetCommandType();
    // The type is tested as well as the property name: a command of another type that happens to
    // have a "Text" property is not reached through this accessor.
    if (IsOneOf(iType, {gEInfoCommand_Description, gEInfoCommand_ShowSubtitle, gEInfoCommand_Say}))
        if (void * pValue = PropertyValueAddress(*this, "Text", "gCInfoLocString"))
            return *static_cast<gCInfoLocString *>(pValue);
    static gCInfoLocString s_Empty;
    return s_Empty;
}

gCInfoLocString gCInfoCommand::GetText()
{
    TSI32 const iType = GetCommandType();
    if (!IsOneOf(iType, {gEInfoCommand_Description, gEInfoCommand_ShowSubtitle, gEInfoCommand_Say}))
        return gCInfoLocString();
    bCPropertyTypeBase const * pProperty = FindProperty(*this, "Text");
    if (!pProperty || !IsInfoText(*pProperty))
        return gCInfoLocString();
    // The text form of the property is its key, so the result is a separate string object built
    // from that key, whereas AccessText refers to the command's own member.
    return gCInfoLocString(PropertyText(*this, "Text"));
}

bool gCInfoCommand::GetTableValue(bCString const & a_strKey, ETableLanguageColumn a_enuColumn, gCInfo const & a_Info,
                                  bCString const & a_strLanguage, bCString & a_strResult)
{
    if (a_enuColumn != ETableLanguageColumn_WaveFile)
        return false;
    // A command without a first entity has no speaker to name a wave file after, which is a normal
    // case and gives no warning. The failures further down do warn, because there a keyword is set
    // but leads to no usable voice.
    bCString const strKeyword = GetEntity1();
    if (strKeyword.IsEmpty())
        return false;
    eCEntity * pTemplate = a_Info.GetTemplateEntityByKeyword(strKeyword);
    if (!pTemplate)
    {
        g_DebugWarnF("gCInfoCommand::GetTableValue -> command '%s': no template entity for '%s'.",
                     GetCommandName().GetText(), strKeyword.GetText());
        return false;
    }
    eCEntityPropertySet * pNPC     = pTemplate->GetPropertySet(eEPropertySetType_NPC);
    bCString const        strVoice = pNPC ? PropertyText(*pNPC, "Voice") : bCString();
    if (!pNPC || strVoice.IsEmpty())
    {
        g_DebugWarnF("gCInfoCommand::GetTableValue -> command '%s': template '%s' has no %s.",
                     GetCommandName().GetText(), strKeyword.GetText(), pNPC ? "voice" : "NPC component");
        return false;
    }
    // Key K1, voice V2, language English and template Guard give "K1_V2_English_%_Guard.wav". The
    // doubled percent sign in the format is what puts a single one into the name.
    a_strResult.Format("%s_%s_%s_%%_%s.wav", a_strKey.GetText(), strVoice.GetText(), a_strLanguage.GetText(),
                       pTemplate->GetName().GetText());
    return true;
}

bool gCInfoCommand::GetTableValue(bCString const &, ETableAppendixColumn a_enuColumn, gCInfo const & a_Info,
                                  int a_iOrder, bCString & a_strResult)
{
    switch (a_enuColumn)
    {
    case ETableAppendixColumn_Voice:
    case ETableAppendixColumn_Role:
    {
        eCEntity *            pTemplate = a_Info.GetTemplateEntityByKeyword(GetEntity1());
        eCEntityPropertySet * pNPC      = pTemplate ? pTemplate->GetPropertySet(eEPropertySetType_NPC) : nullptr;
        if (!pNPC)
            return false;
        // An empty voice still counts as a value here and returns true, unlike in the wave file
        // column. For the role, a template Guard with the description Gatekeeper gives "Guard
        // (Gatekeeper)".
        if (a_enuColumn == ETableAppendixColumn_Voice)
            a_strResult = PropertyText(*pNPC, "Voice");
        else
            a_strResult.Format("%s (%s)", pTemplate->GetName().GetText(),
                               PropertyText(*pNPC, "RoleDescription").GetText());
        return true;
    }
    case ETableAppendixColumn_Info:
        a_strResult = a_Info.GetName();
        return true;
    case ETableAppendixColumn_InfoType:
        if (bCPropertyTypeBase const * pType = FindProperty(a_Info, "Type"))
            return pType->GetValueAsText(&a_Info, a_strResult);
        return false;
    case ETableAppendixColumn_Quest:
        a_strResult = a_Info.GetQuest();
        return true;
    case ETableAppendixColumn_Order:
        a_strResult.Format("%d", a_iOrder);
        return true;
    case ETableAppendixColumn_InfoFolder:
    {
        // The folder goes into a local string first, so a failed split leaves a_strResult
        // untouched.
        bCString strFolder;
        if (!eCArchiveManager::GetInstance().SplitPath(a_Info.GetRawFilePath(), &strFolder, nullptr, nullptr))
            return false;
        a_strResult = strFolder;
        return true;
    }
    case ETableAppendixColumn_Parent:
        a_strResult = a_Info.GetParent();
        return true;
    case ETableAppendixColumn_Owner:
        a_strResult = a_Info.GetOwner();
        return true;
    // The serial number column ends up here; UpdateTable handles it before it asks for a value.
    default:
        return false;
    }
}

// Pass the same a_iOrder and a_iSerial for all commands of one table: both are read and advanced
// here, and starting them over for each command would repeat order numbers.
bool gCInfoCommand::UpdateTable(CFXTable & a_Table, bTObjMap<bCString, int> & a_mapUnconfirmed, int & a_iOrder,
                                int & a_iSerial, gCInfo const & a_Info)
{
    bTObjArray<bCString> arrKeys;
    GetTableKeys(arrKeys);
    bool                bResult = true;
    eCLocAdmin2 const & Admin   = eCLocAdmin2::GetInstance();
    for (TSI32 iKey = 0; iKey < arrKeys.GetCount(); ++iKey)
    {
        bCString const & strKey = arrKeys[iKey];
        TSI32 const      iRow   = a_Table.InsertKey(strKey.GetUnicodeText());
        if (iRow < 0)
        {
            g_DebugWarnF("gCInfoCommand::UpdateTable -> Could not insert key '%s' into info table.", strKey.GetText());
            bResult = false;
            // A key without a row is skipped entirely: it stays in the unconfirmed map and uses up
            // no order number. A failed column, by contrast, loses just its own cell, and the key
            // still counts as written.
            continue;
        }
        for (TSI32 iLanguage = 0; iLanguage < Admin.GetLanguageCount(); ++iLanguage)
        {
            bCString const strLanguage = Admin.FindLanguage(iLanguage);
            for (TSI32 iColumn = 0; iColumn < ETableLanguageColumn_Count; ++iColumn)
            {
                auto const     enuColumn = static_cast<ETableLanguageColumn>(iColumn);
                // The loop bound keeps the suffix from being null.
                bCString const strLabel  = strLanguage + GetLanguageColumnSuffix(enuColumn);
                // The column is added before its value is known, so the text and stage direction
                // columns exist for every language even though GetTableValue has no value for
                // them.
                TSI32 const    iIndex    = a_Table.AddColumn(strLabel.GetUnicodeText());
                if (iIndex < 0)
                {
                    g_DebugWarnF("gCInfoCommand::UpdateTable -> Could not insert column '%s' into info table.",
                                 strLabel.GetText());
                    bResult = false;
                    continue;
                }
                bCString strValue;
                if (GetTableValue(strKey, enuColumn, a_Info, strLanguage, strValue))
                    a_Table.SetValue(iIndex, iRow, strValue.GetUnicodeText());
            }
        }
        for (TSI32 iColumn = 0; iColumn < ETableAppendixColumn_Count; ++iColumn)
        {
            auto const     enuColumn = static_cast<ETableAppendixColumn>(iColumn);
            bCString const strLabel(GetAppendixColumnName(enuColumn));
            TSI32 const    iIndex = a_Table.AddColumn(strLabel.GetUnicodeText());
            if (iIndex < 0)
            {
                g_DebugWarnF("gCInfoCommand::UpdateTable -> Could not insert column '%s' into info table.",
                             strLabel.GetText());
                bResult = false;
                continue;
            }
            if (enuColumn == ETableAppendixColumn_SerialNumber)
            {
                bCUnicodeString strCell;
                // A number already in the row is kept, so updating an existing table again does
                // not renumber its rows.
                if (a_Table.LookupValue(iIndex, iRow, strCell) && !bCString(strCell).IsEmpty())
                    continue;
                // A negative counter means the column has not been scanned yet. The scan runs for
                // the first row that needs a number; after that the counter is not negative and
                // later rows simply count on.
                if (a_iSerial < 0)
                {
                    // Starting at -1 makes an empty column begin at 0. With cells 4, 17 and "x"
                    // the largest is 17 and the next number is 18.
                    TSI64 iLargest = -1;
                    for (TSI32 iOther = 0; iOther < a_Table.GetKeyCount(); ++iOther)
                    {
                        bCUnicodeString strOther;
                        TSI64           iNumber = 0;
                        // The order of the tests matters: iNumber is compared only after the cell
                        // was found and parsed.
                        if (a_Table.LookupValue(iIndex, iOther, strOther) && ParseSerial(bCString(strOther), iNumber) &&
                            iNumber > iLargest)
                            iLargest = iNumber;
                    }
                    // A column that already holds the largest number cannot
                    // be counted past: the counter stays at its top.
                    a_iSerial = static_cast<int>(iLargest + 1 > 0x7FFFFFFF ? 0x7FFFFFFF : iLargest + 1);
                }
                bCString strSerial;
                strSerial.Format("%d", a_iSerial);
                a_Table.SetValue(iIndex, iRow, strSerial.GetUnicodeText());
                // Stopping at the top avoids overflowing the signed counter, which would be
                // undefined behaviour.
                if (a_iSerial < 0x7FFFFFFF)
                    ++a_iSerial;
                continue;
            }
            bCString strValue;
            if (GetTableValue(strKey, enuColumn, a_Info, a_iOrder, strValue))
                a_Table.SetValue(iIndex, iRow, strValue.GetUnicodeText());
        }
        // The map is searched by lower-case key, so a copy is converted and the table keeps the
        // key's own spelling. Entries still in the map afterwards are keys that no update has
        // written.
        bCString strLower = strKey;
        strLower.ToLower();
        a_mapUnconfirmed.Remove(strLower);
        ++a_iOrder;
    }
    return bResult;
}

bool gCInfoCommand::StartScriptState(bCString a_strStateName)
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    if (!pSystem)
        return false;
    // The true that follows says that the name was handed over, not that the state has finished.
    pSystem->OnInfoStarted(a_strStateName);
    return true;
}

// Overrides the inherited method with an empty body, so the call leaves the command and its
// properties as they are.
void gCInfoCommand::Destroy() {}
