/*
 * Makes an info's commands and conditions readable and changeable through property converters.
 * gCInfo lists them as native properties: the commands, the conditions, then two "New:" entries
 * that create an object from typed text. Each entry wraps a small record that points to the info
 * and, where there is one, the command or condition, so edits act on the live objects. The
 * converter classes supply the text forms, CInfoEditEntry adds children, equality and the object,
 * and CInfoPointerEntry stands for the whole info and takes objects in or out.
 */
#include "game/infos/ts_infoeditrecords.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocondition.h"

namespace
{
    // The class names of the registry's classes below the base, the base's
    // name cut from their front, in the registry's order.
    void InfoEditChoices(bCPropertyObjectTypeBase const & a_Base, bTObjArray<bCString> & a_arrChoices)
    {
        // The array is filled anew, whatever the caller left in it.
        a_arrChoices.RemoveAll();
        bCString const & strBase = a_Base.GetClassName();
        for (bCPropertyObjectTypeBase const * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
             pType                                  = pType->GetListNext())
        {
            // The base itself is no choice, only classes derived from it.
            if (pType == &a_Base || !pType->IsDerivedFrom(&a_Base))
                continue;
            bCString const & strClass = pType->GetClassName();
            // With the base gCInfoCondition, gCInfoConditionScript is listed as "Script". The
            // length must be greater, so a cut name is never empty; a class whose name does not
            // start with the base's is listed in full.
            if (strClass.GetLength() > strBase.GetLength() && strClass.Left(strBase.GetLength()) == strBase)
                a_arrChoices.Add(strClass.Mid(strBase.GetLength()));
            else
                a_arrChoices.Add(strClass);
        }
    }

    // A new object of the class base name + name, when it is of the base;
    // one reference for the caller.
    bCObjectBase * NewInfoEditObject(bCPropertyObjectTypeBase const & a_Base, bCString const & a_strName)
    {
        // Puts back the front that InfoEditChoices cut off: "Script" becomes gCInfoConditionScript
        // again.
        bCString const strClass = a_Base.GetClassName() + a_strName;
        bCObjectBase * pObject  = bCPropertyObjectTypeBase::QueryNewObject(strClass.GetText());
        if (pObject && !pObject->IsKindOf(&a_Base))
        {
            // The caller gets only null and could not release the object, so it is discarded here.
            bCObjectBase::DiscardObject(pObject);
            return nullptr;
        }
        return pObject;
    }

    // An empty start matches every text; callers have to rule it out themselves.
    bool StartsWithNoCase(bCString const & a_strText, bCString const & a_strStart)
    {
        return a_strText.GetLength() >= a_strStart.GetLength() &&
               a_strText.Left(a_strStart.GetLength()).CompareNoCase(a_strStart) == 0;
    }

    // What every edit entry tells about its info.
    class CInfoEditOwned
    {
    public:
        virtual ~CInfoEditOwned()    = default;
        // Lets g_GetInfoEditEntryOwner ask any entry for its info without knowing the record type.
        virtual gCInfo * OwnerInfo() = 0;
    };

    // An edit entry: the detached converter over a record, with the record's
    // children, equality and object.
    template <typename RECORD, typename TC>
    class CInfoEditEntry : public bTPropertyConverterDummy<RECORD, TC>, public CInfoEditOwned
    {
    public:
        using bTPropertyConverterDummy<RECORD, TC>::bTPropertyConverterDummy;

        // A reference to the converter's own value, not a copy.
        RECORD & Record() { return *this->AccessTypedValue(); }

        gCInfo * OwnerInfo() override
        {
            // Only command and condition entries name their info. The "New:" and index entries
            // answer null although their records hold one too.
            if constexpr (std::is_same_v<RECORD, gSInfoCommandProperty> ||
                          std::is_same_v<RECORD, gSInfoConditionProperty>)
                return Record().m_pInfo;
            else
                return nullptr;
        }

        TSI32 GetChildCount() override
        {
            // The extra child is the command's position, which GetChild puts at index 0. A command
            // whose object has three children thus reports 4.
            if constexpr (std::is_same_v<RECORD, gSInfoCommandProperty>)
                return 1 + bCPropertyConverter::GetObjectChildCount(Record().m_pCommand);
            else if constexpr (std::is_same_v<RECORD, gSInfoConditionProperty>)
                return bCPropertyConverter::GetObjectChildCount(Record().m_pCondition);
            else
                return 0;
        }

        // Defined further down because it creates a CInfoCommandIndexEntry, a type that is named
        // only after this template.
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override;

        // Commands and conditions are compared by their text, so two separate objects with the
        // same text are equal. An index entry is equal only for the same info and the same
        // command, and a "New:" entry equals nothing, not even itself.
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            // Succeeds only for an entry over the same record type; a command entry never equals a
            // condition entry.
            auto * pOther = dynamic_cast<CInfoEditEntry *>(&a_Other);
            if (!pOther)
                return TSFalse;
            RECORD const & Own   = Record();
            RECORD const & Other = pOther->Record();
            if constexpr (std::is_same_v<RECORD, gSInfoCommandProperty>)
            {
                // No command counts as empty text, and so equals a command whose text is empty.
                bCString const strOwn   = Own.m_pCommand ? Own.m_pCommand->ToString() : bCString();
                bCString const strOther = Other.m_pCommand ? Other.m_pCommand->ToString() : bCString();
                return strOwn == strOther;
            }
            else if constexpr (std::is_same_v<RECORD, gSInfoConditionProperty>)
                return gCInfoConditionPropertyConverter::ConditionText(Own.m_pCondition) ==
                       gCInfoConditionPropertyConverter::ConditionText(Other.m_pCondition);
            else if constexpr (std::is_same_v<RECORD, gSInfoCommandIndexProperty>)
                return Own.m_pInfo == Other.m_pInfo && Own.m_pCommand == Other.m_pCommand;
            else
                return TSFalse;
        }

        // What CInfoPointerEntry::Dispatch reads to learn which object is being added or removed.
        // Entries that answer null here cannot be dropped on an info. No reference is added for
        // the caller.
        bCObjectBase * GetValueObject() override
        {
            if constexpr (std::is_same_v<RECORD, gSInfoCommandProperty>)
                return Record().m_pCommand;
            else if constexpr (std::is_same_v<RECORD, gSInfoConditionProperty>)
                return Record().m_pCondition;
            else
                return nullptr;
        }

        // Single entries take no elements; the lists change through CInfoPointerEntry.
        TSBool AddElement(bCPropertyConverter *) override { return TSFalse; }
        TSBool RemoveElement(bCPropertyConverter *) override { return TSFalse; }
    };

    typedef CInfoEditEntry<gSInfoCommandProperty, gCInfoCommandPropertyConverter>           CInfoCommandEntry;
    typedef CInfoEditEntry<gSInfoConditionProperty, gCInfoConditionPropertyConverter>       CInfoConditionEntry;
    typedef CInfoEditEntry<gSNewInfoCommandProperty, gCNewInfoCommandPropertyConverter>     CNewInfoCommandEntry;
    typedef CInfoEditEntry<gSNewInfoConditionProperty, gCNewInfoConditionPropertyConverter> CNewInfoConditionEntry;
    typedef CInfoEditEntry<gSInfoCommandIndexProperty, gCInfoCommandIndexPropertyConverter> CInfoCommandIndexEntry;

    template <typename RECORD, typename TC> bCPropertyConverterPtr CInfoEditEntry<RECORD, TC>::GetChild(TSI32 a_iIndex)
    {
        if constexpr (std::is_same_v<RECORD, gSInfoCommandProperty>)
        {
            // Index 0 is the position entry, so the object's own children are shifted by one:
            // index 3 is the object's child 2.
            if (a_iIndex != 0)
                return bCPropertyConverter::GetObjectChild(Record().m_pCommand, a_iIndex - 1);
            // The child carries both the info and the command, since a new position is written by
            // moving that command within that info's list.
            gSInfoCommandIndexProperty Index;
            Index.m_pInfo    = Record().m_pInfo;
            Index.m_pCommand = Record().m_pCommand;
            return bCPropertyConverterPtr(new CInfoCommandIndexEntry(bCString("Index"), Index));
        }
        else if constexpr (std::is_same_v<RECORD, gSInfoConditionProperty>)
            return bCPropertyConverter::GetObjectChild(Record().m_pCondition, a_iIndex);
        else
            return bCPropertyConverterPtr();
    }

    // The text form of an info pointer: its class name.
    class CInfoPointerTextConverter
    {
    public:
        static void ValueToText(gCInfo * const & a_pInfo, bCString & a_strText)
        {
            // A null pointer has no class to name, so the name of the pointer type is shown
            // instead.
            a_strText = a_pInfo ? static_cast<bCObjectBase *>(a_pInfo)->GetClassName()
                                : g_GetPropertyConverterTypeName<gCInfo *>();
        }
        // An info cannot be made or chosen from text.
        static TSBool TextToValue(bCString const &, gCInfo *&) { return TSFalse; }
    };

    // The converter over an info pointer: the info's properties and entries
    // as children; a dropped command or condition joins its list.
    class CInfoPointerEntry : public bTPropertyConverterDummy<gCInfo *, CInfoPointerTextConverter>
    {
    public:
        using bTPropertyConverterDummy<gCInfo *, CInfoPointerTextConverter>::bTPropertyConverterDummy;

        // Compares classes, not identity: two different infos of the same class are equal, and so
        // are two null pointers. A converter over another type is never equal.
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            auto * pOther = bTPropertyConverterTyped<gCInfo *>::CastFrom(&a_Other);
            if (!pOther || !pOther->AccessTypedValue())
                return TSFalse;
            gCInfo * pOwn   = *AccessTypedValue();
            gCInfo * pInfo2 = *pOther->AccessTypedValue();
            if (!pOwn || !pInfo2)
                return !pOwn && !pInfo2;
            return Object(pOwn)->GetObjectType() == Object(pInfo2)->GetObjectType();
        }
        TSBool AddElement(bCPropertyConverter * a_pOther) override { return Dispatch(a_pOther, true); }
        TSBool RemoveElement(bCPropertyConverter * a_pOther) override { return Dispatch(a_pOther, false); }

    private:
        static bCObjectBase * Object(gCInfo * a_pInfo) { return a_pInfo; }

        // Adding and removing share this path. The object's class decides whether the command or
        // the condition list is meant; any other class, a missing object or a null info is
        // refused.
        TSBool Dispatch(bCPropertyConverter * a_pOther, bool a_bInsert)
        {
            gCInfo *       pInfo   = *AccessTypedValue();
            bCObjectBase * pObject = a_pOther ? a_pOther->GetValueObject() : nullptr;
            if (!pInfo || !pObject)
                return TSFalse;
            bool bDone = false;
            if (pObject->IsKindOf(&gCInfoCommand::GetThisType()))
            {
                auto * pCommand = static_cast<gCInfoCommand *>(pObject);
                // Inserting answers an index, where a negative one means failure, while removing
                // answers a plain yes or no; both end up in bDone.
                bDone = a_bInsert ? pInfo->InsertComSeqItem(pCommand) >= 0 : pInfo->RemoveComSeqItem(pCommand);
            }
            else if (pObject->IsKindOf(&gCInfoCondition::GetThisType()))
            {
                auto * pCondition = static_cast<gCInfoCondition *>(pObject);
                bDone = a_bInsert ? pInfo->InsertCondSeqItem(pCondition) >= 0 : pInfo->RemoveCondSeqItem(pCondition);
            }
            if (!bDone)
                return TSFalse;
            // Sets the pointer already held, so the value stays the same but passes through the
            // converter's setter. Reached only after the list has accepted the change.
            SetTypedValue(pInfo);
            return TSTrue;
        }
    };
} // namespace

// --- the records' text forms ----------------------------------------------------------------

void gCInfoCommandPropertyConverter::ValueToText(gSInfoCommandProperty const & a_Value, bCString & a_strText)
{
    a_strText = a_Value.m_pCommand ? a_Value.m_pCommand->ToString() : bCString();
}

// The text goes to the existing command, which is never replaced. Success is reported in every
// case, also without a command, where nothing happens.
TSBool gCInfoCommandPropertyConverter::TextToValue(bCString const & a_strText, gSInfoCommandProperty & a_Value)
{
    if (a_Value.m_pCommand)
        a_Value.m_pCommand->FromString(a_strText);
    return TSTrue;
}

// Joins the values of all named properties, walking from the condition's own class up to its base
// classes, so the most specific values come first. The result serves both as the entry's text and
// as the measure of equality.
bCString gCInfoConditionPropertyConverter::ConditionText(gCInfoCondition const * a_pCondition)
{
    bCString strText;
    if (!a_pCondition)
        return strText;
    for (bCPropertyObjectTypeBase const * pType = a_pCondition->GetObjectType(); pType; pType = pType->GetBase())
    {
        for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
        {
            bCPropertyTypeBase const & Property = pType->GetPropertyType(i);
            // Properties without a name add nothing to the text.
            if (Property.GetPropertyName().IsEmpty())
                continue;
            bCString strValue;
            // A plain value gets a blank behind it, also the last one: a PlayerKnows value of
            // MetGuard gives "MetGuard " before any values of the base class.
            Property.GetValueAsText(a_pCondition, strValue);
            // A quoted text needs no blank to end it.
            if (Property.GetValueTypeName() == bCString("gCInfoLocString"))
                strText += "\"" + strValue + "\"";
            else
                strText += strValue + " ";
        }
        // Ends the walk at a root type that names itself as its base, which would otherwise loop
        // forever.
        if (pType->GetBase() == pType)
            break;
    }
    return strText;
}

void gCInfoConditionPropertyConverter::ValueToText(gSInfoConditionProperty const & a_Value, bCString & a_strText)
{
    a_strText = ConditionText(a_Value.m_pCondition);
}

TSBool gCInfoConditionPropertyConverter::TextToValue(bCString const &, gSInfoConditionProperty &)
{
    // The joined text is for reading only; a condition is changed through its child properties.
    return TSFalse;
}

void gCNewInfoCommandPropertyConverter::ValueToText(gSNewInfoCommandProperty const &, bCString & a_strText)
{
    // The entry is a place to type in and shows nothing of its own.
    a_strText.Clear();
}

void gCNewInfoCommandPropertyConverter::GetChoices(bTObjArray<bCString> & a_arrChoices)
{
    InfoEditChoices(gCInfoCommand::GetThisType(), a_arrChoices);
}

// Takes a command name, which may be shortened, and optional arguments after the first blank.
// Success is reported even when nothing could be created, so the return value does not tell
// whether a command was added.
TSBool gCNewInfoCommandPropertyConverter::TextToValue(bCString const & a_strText, gSNewInfoCommandProperty & a_Value)
{
    if (!a_Value.m_pInfo)
        return TSTrue;
    // The word ends at the first blank unless the text starts with one.
    TSI32 const    iBlank = a_strText.Find(' ');
    // "Say hello there" has its blank at 3 and gives the word "Say". With a blank at 0 the whole
    // text is the word, leading blank included.
    bCString const strWord(a_strText.GetText(), iBlank > 0 ? iBlank : a_strText.GetLength());
    // An empty word would match every name by its start.
    if (strWord.IsEmpty())
        return TSTrue;
    bTObjArray<bCString> arrNames;
    GetChoices(arrNames);
    // Points into arrNames, so the array must not change while this is in use.
    bCString const * pChosen = nullptr;
    // Of all names that start with the word, ignoring case, the alphabetically first wins. With
    // Give and GiveItem, "gi" picks Give; typing a name in full finds exactly that one, since it
    // sorts before its longer forms.
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
        if (StartsWithNoCase(arrNames[i], strWord) && (!pChosen || arrNames[i].CompareNoCase(*pChosen) < 0))
            pChosen = &arrNames[i];
    if (!pChosen)
        return TSTrue;
    bCObjectBase * pObject = NewInfoEditObject(gCInfoCommand::GetThisType(), *pChosen);
    if (!pObject)
        return TSTrue;
    auto * pCommand = static_cast<gCInfoCommand *>(pObject);
    // Inserted before the arguments are read, so the command stays in the list whatever FromString
    // makes of them.
    a_Value.m_pInfo->InsertComSeqItem(pCommand);
    // Without a blank there are no arguments and the command keeps the state it was created with.
    if (iBlank >= 0)
    {
        bCString strRest = a_strText.Mid(iBlank + 1);
        strRest.Trim();
        pCommand->FromString(strRest);
    }
    // Gives back the reference that came from NewInfoEditObject, and does so after the last use of
    // pCommand.
    pCommand->ReleaseReference();
    return TSTrue;
}

void gCNewInfoConditionPropertyConverter::ValueToText(gSNewInfoConditionProperty const &, bCString & a_strText)
{
    a_strText.Clear();
}

void gCNewInfoConditionPropertyConverter::GetChoices(bTObjArray<bCString> & a_arrChoices)
{
    InfoEditChoices(gCInfoCondition::GetThisType(), a_arrChoices);
}

// Unlike a new command, a new condition needs its whole name, in any case of letters, and takes no
// arguments: "script" works, "scr" or "Script x" adds nothing. Success is reported either way.
TSBool gCNewInfoConditionPropertyConverter::TextToValue(bCString const &             a_strText,
                                                        gSNewInfoConditionProperty & a_Value)
{
    if (!a_Value.m_pInfo)
        return TSTrue;
    bTObjArray<bCString> arrNames;
    GetChoices(arrNames);
    bCString const * pChosen = nullptr;
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
        if (arrNames[i].CompareNoCase(a_strText) == 0)
            pChosen = &arrNames[i];
    if (!pChosen)
        return TSTrue;
    if (bCObjectBase * pObject = NewInfoEditObject(gCInfoCondition::GetThisType(), *pChosen))
    {
        a_Value.m_pInfo->InsertCondSeqItem(static_cast<gCInfoCondition *>(pObject));
        // Gives back the creation reference once the condition has been handed to the list.
        static_cast<gCInfoCondition *>(pObject)->ReleaseReference();
    }
    return TSTrue;
}

void gCInfoCommandIndexPropertyConverter::ValueToText(gSInfoCommandIndexProperty const & a_Value, bCString & a_strText)
{
    // Shown counting from 1, so list index 0 reads "1". Without an info the -1 shows as "0".
    TSI32 const iIndex = a_Value.m_pInfo ? a_Value.m_pInfo->GetComSeqItemIndex(a_Value.m_pCommand) : -1;
    a_strText          = bCString::GetFormattedString("%i", iIndex + 1);
}

// Reads a leading integer as "%i" would and ignores what follows it. Values outside the 32-bit
// range are clamped to its ends instead of failing; only a text without a number answers false and
// leaves a_iValue untouched.
bool gCInfoCommandIndexPropertyConverter::ReadInteger(bCString const & a_strText, TSI32 & a_iValue)
{
    char const * pcAt  = a_strText.GetText();
    char const * pcEnd = pcAt + a_strText.GetLength();
    // Skips the blank and the control characters from tab to carriage return, as from_chars
    // accepts no leading white space.
    while (pcAt < pcEnd && (*pcAt == ' ' || (*pcAt >= '\t' && *pcAt <= '\r')))
        ++pcAt;
    bool bNegative = false;
    // The sign is taken here because from_chars reads no plus and, for an unsigned type, no minus.
    // A second sign, as in "+-5", then makes the reading fail.
    if (pcAt < pcEnd && (*pcAt == '+' || *pcAt == '-'))
        bNegative = *pcAt++ == '-';
    // The base as "%i" finds it: 0x hex, a leading 0 octal, else decimal.
    int base = 10;
    // "010" gives 8 and "0x1F" gives 31. "0x" without a hex digit stays octal, so the 0 is read
    // and the x ignored.
    if (pcAt < pcEnd && *pcAt == '0')
    {
        base                 = 8;
        // The range is tested before the third character is read; the cast matters because
        // isxdigit is undefined for negative char values.
        bool const bHexDigit = pcAt + 2 < pcEnd && std::isxdigit(static_cast<unsigned char>(pcAt[2]));
        if (pcAt + 1 < pcEnd && (pcAt[1] == 'x' || pcAt[1] == 'X') && bHexDigit)
        {
            base = 16;
            // from_chars does not accept the 0x prefix even in base 16.
            pcAt += 2;
        }
    }
    TSU64      u64Magnitude = 0;
    auto const Result       = std::from_chars(pcAt, pcEnd, u64Magnitude, base);
    // No digit was consumed, so there is no number.
    if (Result.ptr == pcAt)
        return false;
    // On overflow from_chars leaves the value as it was, here 0; the maximum makes the clamp below
    // take effect.
    if (Result.ec == std::errc::result_out_of_range)
        u64Magnitude = std::numeric_limits<TSU64>::max();
    // The negative side reaches one further: 2147483648 against 2147483647. So "-3000000000" ends
    // as -2147483648.
    TSU64 const u64Limit = bNegative ? TSU64(1) << 31 : (TSU64(1) << 31) - 1;
    if (u64Magnitude > u64Limit)
        u64Magnitude = u64Limit;
    // Negated in 64 bits, where 2147483648 fits; in 32 bits it would overflow.
    TSI64 const i64Value = static_cast<TSI64>(u64Magnitude);
    a_iValue             = static_cast<TSI32>(bNegative ? -i64Value : i64Value);
    return true;
}

TSBool gCInfoCommandIndexPropertyConverter::TextToValue(bCString const &             a_strText,
                                                        gSInfoCommandIndexProperty & a_Value)
{
    TSI32 iValue = 0;
    // Text without a number is refused and the order of the commands stays as it is.
    if (!a_Value.m_pInfo || !ReadInteger(a_strText, iValue))
        return TSFalse;
    // The 1-based position as a list index; the list clamps it.
    TSI32 const iTarget = iValue == std::numeric_limits<TSI32>::min() ? iValue : iValue - 1;
    return a_Value.m_pInfo->SetComSeqItemIndex(a_Value.m_pCommand, iTarget) ? TSTrue : TSFalse;
}

// --- the entries --------------------------------------------------------------------------

bCPropertyConverterPtr g_NewInfoPointerConverter(gCInfo * a_pInfo, bCString const & a_strName)
{
    return bCPropertyConverterPtr(new CInfoPointerEntry(a_strName, a_pInfo));
}

bCPropertyConverterPtr g_GetInfoEditEntryOwner(bCPropertyConverter & a_Entry)
{
    // A cast across to the second base class of the entry; a converter that is no edit entry gives
    // null, and the result is then an empty pointer.
    auto *   pOwned = dynamic_cast<CInfoEditOwned *>(&a_Entry);
    gCInfo * pInfo  = pOwned ? pOwned->OwnerInfo() : nullptr;
    return pInfo ? g_NewInfoPointerConverter(pInfo) : bCPropertyConverterPtr();
}

TSI32 gCInfo::GetNativePropertyCount() const
{
    // The 2 stands for the two "New:" entries. This sum has to agree with the layout in
    // GetNativePropertyAt: 3 commands and 2 conditions give 7, with commands at 0 to 2, conditions
    // at 3 and 4, the new command at 5 and the new condition at 6.
    return GetComSeqItemCount() + GetCondSeqItemCount() + 2;
}

// Finds the section by subtracting each list's count in turn, so the order of the blocks is the
// order of the entries. An index outside the range gives an empty pointer.
bCPropertyConverterPtr gCInfo::GetNativePropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0)
        return bCPropertyConverterPtr();
    if (a_iIndex < GetComSeqItemCount())
    {
        gCInfoCommand * pCommand = GetComSeqItem(a_iIndex);
        // Names count from 1 with at least two digits, so the first command's name starts with
        // "01: "; an empty list slot keeps its number but has no name behind it.
        bCString const  strName  = bCString::GetFormattedString("%02i: %s", a_iIndex + 1,
                                                              pCommand ? pCommand->GetCommandName().GetText() : "");
        return bCPropertyConverterPtr(
            new CInfoCommandEntry(strName, gSInfoCommandProperty{this, pCommand}, bCString("Commands")));
    }
    // From here on the index is relative to the conditions, whose numbering therefore starts at 01
    // again.
    a_iIndex -= GetComSeqItemCount();
    if (a_iIndex < GetCondSeqItemCount())
    {
        gCInfoCondition * pCondition = GetCondSeqItem(a_iIndex);
        bCString const    strName    = bCString::GetFormattedString(
                  "%02i: %s", a_iIndex + 1, pCondition ? pCondition->GetConditionName().GetText() : "");
        return bCPropertyConverterPtr(
            new CInfoConditionEntry(strName, gSInfoConditionProperty{this, pCondition}, bCString("Conditions")));
    }
    // What remains is 0 for the new command, 1 for the new condition, and anything above is out of
    // range.
    a_iIndex -= GetCondSeqItemCount();
    if (a_iIndex == 0)
        return bCPropertyConverterPtr(new CNewInfoCommandEntry(bCString("New:"), gSNewInfoCommandProperty{this},
                                                               bCString("Commands"), bCString("Insert a new command")));
    if (a_iIndex == 1)
        return bCPropertyConverterPtr(new CNewInfoConditionEntry(bCString("New:"), gSNewInfoConditionProperty{this},
                                                                 bCString("Conditions"),
                                                                 bCString("Insert a new condition")));
    return bCPropertyConverterPtr();
}
