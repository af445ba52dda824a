/*
 * Makes the keys of info texts and reaches a line's stage direction through the localisation
 * tables. The getters and the setter ask StageDirectionColumn for the column on each call, so they
 * follow the table's current selection.
 */
#include "game/infos/ts_infolocstring.h"

#include "winframe/ts_locstring.h"

bCString gCInfoLocString::GetPrefix() const
{
    static bCString const s_strPrefix("info:INFO_");
    return s_strPrefix;
}

bCString gCInfoLocString::ComposeID(bCString const & a_strPrefix) const
{
    CFXLocTable *   pTables = CFXLocTable::FindInstance();
    // On a computer named PC1 the prefix "info:INFO_" gives the stem "info:INFO_PC1_", which
    // FindNextFreeKey then completes.
    bCString const  strStem = a_strPrefix + GetComputerName() + "_";
    bCUnicodeString strKey;
    if (!pTables || !pTables->FindNextFreeKey(strStem.GetUnicodeText(), strKey))
        return bCString();
    return bCString(strKey);
}

bCString gCInfoLocString::StageDirectionColumn()
{
    CFXLocTable * pTables = CFXLocTable::FindInstance();
    CFXTable *    pTable  = pTables ? pTables->FindTableByPrefix(bCString("info").GetUnicodeText()) : nullptr;
    if (!pTable || pTable->GetSelectedColumn() < 0)
        return bCString();
    bCUnicodeString strLabel;
    if (!pTable->GetColumnLabel(pTable->GetSelectedColumn(), strLabel))
        return bCString();
    bCString strColumn(strLabel);
    // A label "English_Text" becomes "English_StageDir"; a label without "_Text" is returned as it
    // is.
    strColumn.Replace("_Text", "_StageDir");
    return strColumn;
}

bCUnicodeString gCInfoLocString::GetStageDirection() const
{
    return GetText(StageDirectionColumn());
}

bCUnicodeString gCInfoLocString::GetPlainStageDirection() const
{
    return GetPlainText(StageDirectionColumn());
}

void gCInfoLocString::SetStageDirection(bCUnicodeString const & a_strStageDirection)
{
    CFXLocString Cell(GetID());
    Cell.SetText(StageDirectionColumn().GetUnicodeText(), a_strStageDirection);
}
