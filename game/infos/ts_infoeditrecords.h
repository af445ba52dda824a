#ifndef TS_INFOEDITRECORDS_H_INCLUDED
#define TS_INFOEDITRECORDS_H_INCLUDED

// The editor's view of an info's two lists. Besides its declared
// properties an info offers native properties (gCInfo::GetNativePropertyAt):
// one entry per command ("%02i: <command name>", category "Commands"), one
// per condition ("%02i: <condition name>", "Conditions", numbered afresh),
// then a "New:" entry of each list. Each entry is a detached converter
// (bTPropertyConverterDummy) over one of the records below; the records
// point into the info and own nothing.
//
//   a command entry   text: the command's one-line form; set from text:
//                      the command reads the line (always true); sub-
//                      properties: "Index" (its 1-based position; setting
//                      a number moves the command, clamped to the list,
//                      false when it stays), then the command's own;
//   a condition entry text: the named properties' values, an info text in
//                      double quotes, any other followed by one blank;
//                      refuses any text; sub-properties: its own;
//   "New:" (commands) the first word picks the command class whose name
//                      (without "gCInfoCommand") begins with it ignoring
//                      case and sorts first; the rest of the line, trimmed,
//                      fills it. Nothing found changes nothing; true always;
//   "New:" (conditions) the whole text names a condition class exactly
//                      (ignoring case); true always.
//
// Two command (condition) entries are equal when their texts are; "New:"
// entries never are. The entries' owner is a converter over the info
// pointer, which takes a dropped command or condition into its list and
// gives one back. Editor only, main thread.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

class gCInfo;
class gCInfoCommand;
class gCInfoCondition;
template <typename T> class bTObjArray;

struct gSInfoCommandProperty
{
    gCInfo *        m_pInfo    = nullptr;
    gCInfoCommand * m_pCommand = nullptr;
};

struct gSInfoConditionProperty
{
    gCInfo *          m_pInfo      = nullptr;
    gCInfoCondition * m_pCondition = nullptr;
};

struct gSNewInfoCommandProperty
{
    gCInfo * m_pInfo = nullptr;
};

struct gSNewInfoConditionProperty
{
    gCInfo * m_pInfo = nullptr;
};

struct gSInfoCommandIndexProperty
{
    void *          m_pUnused1 = nullptr;
    void *          m_pUnused2 = nullptr;
    gCInfo *        m_pInfo    = nullptr;
    gCInfoCommand * m_pCommand = nullptr;
};

TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gSInfoCommandProperty)
TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gSInfoConditionProperty)
TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gSNewInfoCommandProperty)
TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gSNewInfoConditionProperty)
TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gSInfoCommandIndexProperty)

// The text forms and the set-from-text of the records.
class GAME_EXPORT gCInfoCommandPropertyConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(gSInfoCommandProperty const & a_Value, bCString & a_strText);
    static TSBool         TextToValue(bCString const & a_strText, gSInfoCommandProperty & a_Value);
};

class GAME_EXPORT gCInfoConditionPropertyConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(gSInfoConditionProperty const & a_Value, bCString & a_strText);
    static TSBool         TextToValue(bCString const & a_strText, gSInfoConditionProperty & a_Value);
    // The condition's text form (empty without a condition).
    static bCString ConditionText(gCInfoCondition const * a_pCondition);
};

class GAME_EXPORT gCNewInfoCommandPropertyConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(gSNewInfoCommandProperty const & a_Value, bCString & a_strText);
    static TSBool         TextToValue(bCString const & a_strText, gSNewInfoCommandProperty & a_Value);
    // The command class names without "gCInfoCommand", in the class
    // registry's order.
    static void GetChoices(bTObjArray<bCString> & a_arrChoices);
};

class GAME_EXPORT gCNewInfoConditionPropertyConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(gSNewInfoConditionProperty const & a_Value, bCString & a_strText);
    static TSBool         TextToValue(bCString const & a_strText, gSNewInfoConditionProperty & a_Value);
    static void           GetChoices(bTObjArray<bCString> & a_arrChoices);
};

class GAME_EXPORT gCInfoCommandIndexPropertyConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(gSInfoCommandIndexProperty const & a_Value, bCString & a_strText);
    // One integer as "%i" reads it (leading white space, a sign, 0x for hex
    // and a leading 0 for octal); a number outside 32 bits saturates.
    static TSBool TextToValue(bCString const & a_strText, gSInfoCommandIndexProperty & a_Value);
    // The integer at the start of the text; false when there is none.
    static bool ReadInteger(bCString const & a_strText, TSI32 & a_iValue);
};

// The converter over an info pointer (text "gCInfo"); insert and remove
// take a converter whose object is a command or a condition.
GAME_EXPORT bCPropertyConverterPtr g_NewInfoPointerConverter(gCInfo * a_pInfo, bCString const & a_strName = bCString());
// The owner of an info edit entry (a converter over its info pointer with
// an empty name); empty for the "New:" and "Index" entries, another
// converter or a record without info.
GAME_EXPORT bCPropertyConverterPtr g_GetInfoEditEntryOwner(bCPropertyConverter & a_Entry);

#endif
