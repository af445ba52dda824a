#ifndef TS_INFOCOMMAND_H_INCLUDED
#define TS_INFOCOMMAND_H_INCLUDED

// gCInfoCommand: the base of every command of an info's command sequence.
// A running info hands each command its turn: ResetProxies, then Execute
// with the resumed flag false; true means finished, false means "still in
// progress", and the running info calls again with the flag true until the
// command is done (a command handed to the dialogue script state is done
// when that state reports completion). The base declares no properties; it
// gives the one-line string form of a command's properties, cloning, the
// command name and the dialogue script state start. An info holds one
// reference on each of its commands. Main thread only.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game/infos/ts_infocommandtype.h"
#include "game_export.h"

class CFXTable;
class eCEntityProxy;
class gCInfo;
class gCInfoLocString;
class gCRuntimeInfo;
struct SDialogDescription;
template <typename T> class bTObjArray;
template <typename K, typename V> class bTObjMap;

// The target of a boost of attributes (the command that boosts sets its
// default, Intelligence).
enum gEBoostTarget : TSI32
{
    gEBoostTarget_Strength     = 0,
    gEBoostTarget_Dexterity    = 1,
    gEBoostTarget_Intelligence = 2
};
TS_DECLARE_PROPERTY_ENUM(gEBoostTarget)

// The gesture a speaker makes with a line (default Ambient).
enum gEInfoGesture : TSI32
{
    gEInfoGesture_Ambient  = 0,
    gEInfoGesture_Me       = 1,
    gEInfoGesture_You      = 2,
    gEInfoGesture_Threaten = 3,
    gEInfoGesture_Yes      = 4,
    gEInfoGesture_No       = 5,
    gEInfoGesture_All      = 6,
    gEInfoGesture_Back     = 7,
    gEInfoGesture_Tell     = 8,
    gEInfoGesture_Admonish = 9,
    gEInfoGesture_Secret   = 10,
    gEInfoGesture_Recall   = 11,
    gEInfoGesture_YouAndMe = 12
};
TS_DECLARE_PROPERTY_ENUM(gEInfoGesture)

// Registers the thirteen gesture names on a command's gesture property, in
// their order (each speaking command registers them on its own property).
template <typename TProperty> void g_AddInfoGestureNames(TProperty & a_Property)
{
    a_Property.AddEnumValue("gEInfoGesture_Ambient", gEInfoGesture_Ambient)
        .AddEnumValue("gEInfoGesture_Me", gEInfoGesture_Me)
        .AddEnumValue("gEInfoGesture_You", gEInfoGesture_You)
        .AddEnumValue("gEInfoGesture_Threaten", gEInfoGesture_Threaten)
        .AddEnumValue("gEInfoGesture_Yes", gEInfoGesture_Yes)
        .AddEnumValue("gEInfoGesture_No", gEInfoGesture_No)
        .AddEnumValue("gEInfoGesture_All", gEInfoGesture_All)
        .AddEnumValue("gEInfoGesture_Back", gEInfoGesture_Back)
        .AddEnumValue("gEInfoGesture_Tell", gEInfoGesture_Tell)
        .AddEnumValue("gEInfoGesture_Admonish", gEInfoGesture_Admonish)
        .AddEnumValue("gEInfoGesture_Secret", gEInfoGesture_Secret)
        .AddEnumValue("gEInfoGesture_Recall", gEInfoGesture_Recall)
        .AddEnumValue("gEInfoGesture_YouAndMe", gEInfoGesture_YouAndMe);
}

class GAME_EXPORT gCInfoCommand : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommand, bCObjectRefBase)

public:
    // The columns of the info localisation table: one per language and
    // value (language name + suffix), and the appendix columns after them.
    enum ETableLanguageColumn : TSI32
    {
        ETableLanguageColumn_Text     = 0,
        ETableLanguageColumn_StageDir = 1,
        ETableLanguageColumn_WaveFile = 2,
        ETableLanguageColumn_Count    = 3
    };
    enum ETableAppendixColumn : TSI32
    {
        ETableAppendixColumn_Voice        = 0,
        ETableAppendixColumn_Role         = 1,
        ETableAppendixColumn_Info         = 2,
        ETableAppendixColumn_InfoType     = 3,
        ETableAppendixColumn_Quest        = 4,
        ETableAppendixColumn_Order        = 5,
        ETableAppendixColumn_SerialNumber = 6,
        ETableAppendixColumn_InfoFolder   = 7,
        ETableAppendixColumn_Parent       = 8,
        ETableAppendixColumn_Owner        = 9,
        ETableAppendixColumn_Count        = 10
    };
    // "_Text", "_StageDir", "_WaveFile"; "Voice" ... "Owner". Null out of
    // range.
    static char const * GetLanguageColumnSuffix(ETableLanguageColumn a_enuColumn);
    static char const * GetAppendixColumnName(ETableAppendixColumn a_enuColumn);

public:
    gCInfoCommand();
    ~gCInfoCommand() override;

public:
    using bCObjectRefBase::IsValid;

    // The class name without "gCInfoCommand" (empty for the base).
    virtual bCString GetCommandName();
    // The base gives the improper-usage warning and -1.
    virtual gEInfoCommand GetCommandType();
    // The type the dialogue script state carries out: 61 (none) here.
    virtual gEInfoCommand GetCommandTypeForScript();
    // Fills the record; false here.
    virtual bool GetDialogDescription(SDialogDescription * a_pDescription, gCRuntimeInfo * a_pRuntimeInfo);
    // Kept for the interface; nothing calls them (improper-usage warning).
    virtual void OldFormatWrite(bCString & a_str1, bCString & a_str2, bCString & a_str3, bCString & a_str4,
                                bCString & a_str5) const;
    virtual void OldFormatRead(int a_iVersion, bCString const & a_str1, bCString const & a_str2,
                               bCString const & a_str3, bCString const & a_str4, bCString const & a_str5);
    // The cached proxies of the first and second entity; here a shared proxy
    // that never holds an entity.
    virtual eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo);
    virtual eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo);
    virtual void            ResetProxies();
    // Appends the keys of the command's texts that belong in the info
    // localisation table; none here.
    virtual void GetTableKeys(bTObjArray<bCString> & a_arrKeys);
    // The base gives the improper-usage warning and true (finished).
    virtual bool Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed);
    // Appends one line per fault; the base gives the improper-usage warning
    // and false.
    virtual bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const;
    // After the command was inserted into an info's sequence (not after a
    // read or a copy); nothing here.
    virtual void OnAttachedToInfo(gCInfo const & a_Info);
    // The named properties' values in declaration order, each followed by
    // one blank; an info text property ("gCInfoLocString") as its plain text
    // in double quotes, followed by one blank when another value follows
    // (so that FromString can split it from the next value), else by none.
    virtual bCString ToString();
    // The n-th blank-separated word (trimmed) to the n-th named property;
    // double quotes are stripped from the word of an info text property. The
    // first missing word stops the reading; a word the property's type does
    // not take leaves the property as it was.
    virtual void FromString(bCString const & a_strText);
    // A new command of the same class with this one's properties (one
    // reference for the caller; proxies are not copied); null when the class
    // cannot be created.
    virtual gCInfoCommand * Clone() const;

public:
    // One property of any command through its type id: the first entity
    // keyword (Entity1, the Speaker of the spoken lines and the pickpocket,
    // the TargetEntity of Trigger), the second (Entity2, the Listener) and
    // the text (of Description, ShowSubtitle and Say only). A type without
    // the property gives the empty value.
    bCString        GetEntity1();
    bCString        GetEntity2();
    gCInfoLocString GetText();
    // The same properties to write; a type without the property gets a
    // shared value (the keyword emptied first), which callers must not
    // keep.
    bCString &        AccessEntity1();
    bCString &        AccessEntity2();
    gCInfoLocString & AccessText();

    // One cell of the info localisation table for the key: a language
    // column has a value only for "_WaveFile" (key, voice, language and
    // template name: "%s_%s_%s_%%_%s.wav", a literal percent sign); the
    // appendix columns as their names say ("Serial Number" has none: the
    // table update numbers it). False, with the result untouched, when there
    // is no value.
    bool GetTableValue(bCString const & a_strKey, ETableLanguageColumn a_enuColumn, gCInfo const & a_Info,
                       bCString const & a_strLanguage, bCString & a_strResult);
    bool GetTableValue(bCString const & a_strKey, ETableAppendixColumn a_enuColumn, gCInfo const & a_Info, int a_iOrder,
                       bCString & a_strResult);
    // Writes the rows of the command's keys into the table: the language
    // cells of every language, the appendix cells, a serial number for a
    // row without one (a negative counter first rises above the largest
    // number in the column; cells that are no non-negative 32-bit number
    // are passed over). Each key leaves the map of unconfirmed keys (lower
    // case) and counts one order. False when a key or column could not be
    // added (the others are still written).
    bool UpdateTable(CFXTable & a_Table, bTObjMap<bCString, int> & a_mapUnconfirmed, int & a_iOrder, int & a_iSerial,
                     gCInfo const & a_Info);

    // Hands the state name to the info system (OnInfoStarted) and answers
    // true; false, doing nothing, without an info system.
    bool StartScriptState(bCString a_strStateName);

    void Destroy() override;

protected:
    // The improper-usage warning of a base operation.
    static void ReportImproperUse(char const * a_pcMethod);
    // The shared proxy that never holds an entity.
    static eCEntityProxy & AccessEmptyProxy();
};

#endif
