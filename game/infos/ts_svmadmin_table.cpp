/*
 * Brings the rows and columns of the "svm" localisation table into line with the voices, groups
 * and lines held by gCSvmAdmin. Everything starts from the list GenerateCombinations makes: its
 * keys decide which rows may stay, then its fields fill the columns. PopulateSvmTable runs both
 * steps in that order, while the public DeleteOrphanedKeys runs the first alone. The table is
 * looked up through CFXLocTable at each call and no pointer to it is kept. ReadSvmTable and
 * WriteSvmTable are separate calls, so a change made here is exported only when the caller asks
 * for it.
 */
#include <unordered_set>

#include "engine/io/physical/ts_locadmin2.h"
#include "game/infos/ts_svmadmin.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_table.h"

namespace
{
    // Null both when there is no CFXLocTable instance and when it gives no table for the prefix;
    // callers treat the two alike.
    CFXTable * SvmTable()
    {
        CFXLocTable * pTables = CFXLocTable::FindInstance();
        return pTables ? pTables->FindTableByPrefix(bCString(gCSvmAdmin::ms_pcTablePrefix).GetUnicodeText()) : nullptr;
    }

    // Takes the key by value because ToLower changes it in place. A null text becomes an empty
    // string, since std::u16string must not be built from a null pointer.
    std::u16string SvmLowerKey(bCUnicodeString a_strKey)
    {
        a_strKey.ToLower();
        return std::u16string(a_strKey.GetText() ? a_strKey.GetText() : u"");
    }
} // namespace

bool gCSvmAdmin::ReadSvmTable()
{
    CFXLocTable * pTables = CFXLocTable::FindInstance();
    return pTables && pTables->ImportTable(bCString(ms_pcTablePrefix).GetUnicodeText(), nullptr);
}

bool gCSvmAdmin::WriteSvmTable() const
{
    CFXLocTable * pTables = CFXLocTable::FindInstance();
    return pTables && pTables->ExportTable(bCString(ms_pcTablePrefix).GetUnicodeText());
}

bool gCSvmAdmin::DeleteOrphanedKeys() const
{
    CFXTable * pTable = SvmTable();
    if (!pTable)
        return false;
    bTObjArray<SCombination> arrCombinations;
    // A failed GenerateCombinations leaves a partial list, and deleting by it would drop rows that
    // voices still reach; so nothing is deleted then.
    return GenerateCombinations(arrCombinations) && DeleteOrphanedKeys(pTable, arrCombinations);
}

bool gCSvmAdmin::DeleteOrphanedKeys(CFXTable * a_pTable, bTObjArray<SCombination> const & a_arrCombinations) const
{
    if (!a_pTable)
        return false;
    // Both sides are lowered before comparing, so a row whose key differs from a combination only
    // in case stays. With no combinations the set is empty and each row with a readable key is up
    // for deletion.
    std::unordered_set<std::u16string> setKeys;
    for (TSI32 i = 0; i < a_arrCombinations.GetCount(); ++i)
        setKeys.insert(SvmLowerKey(a_arrCombinations[i].m_strWideKey));
    // A deleted row's place is taken by the next one, which is looked at
    // in its turn.
    for (TSI32 iRow = 0; iRow < a_pTable->GetKeyCount();)
    {
        bCUnicodeString strKey;
        if (a_pTable->GetKey(iRow, strKey) && !setKeys.count(SvmLowerKey(strKey)) && a_pTable->DeleteRow(iRow))
            continue;
        // Also reached when the key cannot be read or DeleteRow refuses, so the loop moves on and
        // ends.
        ++iRow;
    }
    return true;
}

bool gCSvmAdmin::PopulateSvmTable() const
{
    CFXTable * pTable = SvmTable();
    if (!pTable)
        return false;
    bTObjArray<SCombination> arrCombinations;
    if (!GenerateCombinations(arrCombinations) || !DeleteOrphanedKeys(pTable, arrCombinations))
        return false;
    eCLocAdmin2 & Loc = eCLocAdmin2::GetInstance();
    for (TSI32 i = 0; i < Loc.GetLanguageCount(); ++i)
    {
        bCString const strLanguage = Loc.FindLanguage(i);
        // The "_Text" column is looked up and added like the others, though PopulateTableColumn
        // then leaves its cells alone.
        for (ETableLanguageColumn enuKind :
             {ETableLanguageColumn_Text, ETableLanguageColumn_StageDir, ETableLanguageColumn_WaveFile})
        {
            bCString const strLabel = strLanguage + GetLanguageColumnSuffix(enuKind);
            TSI32          iColumn  = pTable->FindColumnIndex(strLabel.GetUnicodeText());
            if (iColumn < 0)
                iColumn = pTable->AddColumn(strLabel.GetUnicodeText());
            PopulateTableColumn(pTable, iColumn, enuKind, strLanguage, arrCombinations);
        }
    }
    for (ETableAppendixColumn enuKind :
         {ETableAppendixColumn_Voice, ETableAppendixColumn_Group, ETableAppendixColumn_Svm})
    {
        bCUnicodeString const strLabel = bCString(GetAppendixColumnName(enuKind)).GetUnicodeText();
        TSI32                 iColumn  = pTable->FindColumnIndex(strLabel);
        if (iColumn < 0)
            iColumn = pTable->AddColumn(strLabel);
        PopulateTableColumn(pTable, iColumn, enuKind, arrCombinations);
    }
    return true;
}

bool gCSvmAdmin::PopulateTableColumn(CFXTable * a_pTable, TSI32 a_iColumn, ETableLanguageColumn a_enuKind,
                                     bCString const &                 a_strLanguage,
                                     bTObjArray<SCombination> const & a_arrCombinations) const
{
    if (!a_pTable)
        return false;
    // Subtitle texts are kept in the table itself; stage directions go
    // into the German column only.
    if (a_enuKind == ETableLanguageColumn_Text)
        return true;
    if (a_enuKind == ETableLanguageColumn_StageDir && a_strLanguage.CompareNoCase("German") != 0)
        return true;
    if (a_enuKind != ETableLanguageColumn_StageDir && a_enuKind != ETableLanguageColumn_WaveFile)
        return false;
    for (TSI32 i = 0; i < a_arrCombinations.GetCount(); ++i)
    {
        SCombination const & Combination = a_arrCombinations[i];
        // Each column pass asks for the row by key again, so no row numbers need to stay valid
        // between passes. A key that gets no row is skipped and the rest still go in.
        TSI32 const          iRow        = a_pTable->InsertKey(Combination.m_strWideKey);
        if (iRow < 0)
            continue;
        if (a_enuKind == ETableLanguageColumn_StageDir)
        {
            if (gCSvmItem const * pSvm = GetSvm(Combination.m_iSvm))
                a_pTable->SetValue(a_iColumn, iRow, pSvm->m_strStageDirection);
            continue;
        }
        // For voice "Anna", line "Hello" and language "German" this gives
        // "SVM_Anna_Hello_German.wav".
        bCString const strFile = Combination.m_strKey + "_" + a_strLanguage + ".wav";
        a_pTable->SetValue(a_iColumn, iRow, strFile.GetUnicodeText());
    }
    return true;
}

bool gCSvmAdmin::PopulateTableColumn(CFXTable * a_pTable, TSI32 a_iColumn, ETableAppendixColumn a_enuKind,
                                     bTObjArray<SCombination> const & a_arrCombinations) const
{
    if (!a_pTable)
        return false;
    if (a_enuKind != ETableAppendixColumn_Voice && a_enuKind != ETableAppendixColumn_Group &&
        a_enuKind != ETableAppendixColumn_Svm)
        return false;
    for (TSI32 i = 0; i < a_arrCombinations.GetCount(); ++i)
    {
        SCombination const & Combination = a_arrCombinations[i];
        TSI32 const          iRow        = a_pTable->InsertKey(Combination.m_strWideKey);
        if (iRow < 0)
            continue;
        // The key holds voice and line but not the group. A voice that reaches one line through
        // two groups therefore brings the same key here twice, each time with another group name.
        bCString const & strValue = a_enuKind == ETableAppendixColumn_Voice   ? Combination.m_strVoice
                                    : a_enuKind == ETableAppendixColumn_Group ? Combination.m_strGroup
                                                                              : Combination.m_strSvm;
        a_pTable->SetValue(a_iColumn, iRow, strValue.GetUnicodeText());
    }
    return true;
}
