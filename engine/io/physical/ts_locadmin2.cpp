/*
 * Connects language names and text identifiers to the shared localization table, where each
 * language has a text column and a stage direction column. The first GetInstance call registers
 * the tables listed in loc.ini, imports them, derives the languages from the column labels and
 * selects the first one. From then on, reads and writes build a column name from a language,
 * convert it to wide characters and go straight to the table. The admin itself keeps just the
 * language list, the current text and voice languages and the prefixes it must unregister. A
 * separate flag for the complete table decides whether a language switch imports a single column.
 */
#include "engine/io/physical/ts_locadmin2.h"

#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/physical/ts_configfile.h"
#include "winframe/ts_locstring.h"

namespace
{
    // Set once a caller asked for the complete table; cleared by Shutdown.
    TSBool g_bCompleteTable = TSFalse;

    // Null before the first GetInstance call and again after Shutdown, so a later call builds and
    // initializes a new admin.
    eCLocAdmin2 * g_pAdmin = nullptr;

    // Without a runtime state the editor counts as not running.
    TSBool LocAdminEditorRunning()
    {
        eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
        return pRuntime && pRuntime->IsEditorRunning();
    }

    bCUnicodeString Wide(bCString const & a_strText)
    {
        return a_strText.GetUnicodeText();
    }

    // A failed lookup and an empty text both come back as an empty string; callers that must tell
    // a missing identifier apart can ask ExistsID.
    bCUnicodeString Lookup(bCString const & a_strColumn, bCString const & a_strID)
    {
        bCUnicodeString strText;
        if (!CFXLocTable::GetInstance().LookupValue(Wide(a_strColumn), Wide(a_strID), strText))
            return bCUnicodeString();
        return strText;
    }

    TSBool InsertAndSet(bCString const & a_strColumn, bCString const & a_strID, bCUnicodeString const & a_strText)
    {
        CFXLocTable & Table = CFXLocTable::GetInstance();
        // The key is inserted first so that the value has a row to go to. The outcome of the
        // insertion is not considered; SetValue alone decides the result.
        Table.InsertKey(Wide(a_strID));
        return Table.SetValue(Wide(a_strColumn), Wide(a_strID), a_strText);
    }
} // namespace

eCLocAdmin2 & eCLocAdmin2::GetInstance()
{
    if (!g_pAdmin)
    {
        // The pointer is set before Initialize runs, so a GetInstance call made during
        // initialization gets this same object instead of creating another.
        g_pAdmin = new eCLocAdmin2;
        g_pAdmin->Initialize();
    }
    return *g_pAdmin;
}

// Deleting the admin also unregisters its prefixes, and references obtained from GetInstance are
// invalid afterwards. Calling it without an admin merely clears the flag.
void eCLocAdmin2::Shutdown()
{
    delete g_pAdmin;
    g_pAdmin         = nullptr;
    g_bCompleteTable = TSFalse;
}

TSBool eCLocAdmin2::IsCompleteTableRequested()
{
    return g_bCompleteTable;
}

eCLocAdmin2::eCLocAdmin2() = default;

eCLocAdmin2::~eCLocAdmin2()
{
    // The table map outlives the admin only until the end of the process.
    CFXLocTable * pTable = CFXLocTable::FindInstance();
    if (!pTable)
        return;
    // The list holds just the prefixes the table accepted from this admin, so registrations made
    // elsewhere are not taken back here.
    for (TSI32 i = 0; i < m_arrRegisteredPrefixes.GetCount(); ++i)
        pTable->UnregisterPrefixPath(m_arrRegisteredPrefixes[i]);
}

// "German" becomes "German_Text". BuildLanguages does the reverse by cutting labels at the same
// suffix, so the two must be changed together.
void eCLocAdmin2::LanguageToTextColumn(bCString const & a_strLanguage, bCString & a_strColumn)
{
    a_strColumn = a_strLanguage + "_Text";
}

void eCLocAdmin2::LanguageToStageDirectionColumn(bCString const & a_strLanguage, bCString & a_strColumn)
{
    a_strColumn = a_strLanguage + "_StageDir";
}

// The order is fixed: the labels BuildLanguages reads exist only once the tables are imported, and
// its result supplies the default language. Index 0 is valid because that list is never left
// empty. The import is skipped for the default language, as ProcessPrefixes has already done one.
void eCLocAdmin2::Initialize()
{
    ProcessPrefixes(bCString("loc.ini"));
    BuildLanguages();
    SetTextLanguage(m_arrLanguages[0], TSFalse, TSTrue);
    m_strVoiceLanguage = m_arrLanguages[0];
}

TSBool eCLocAdmin2::ReadLocConfig(bCString const & a_strFile, bTObjArray<eSLocTablePaths> & a_arrTables)
{
    eCConfigFile File;
    if (!File.ReadFile(a_strFile))
        return TSFalse;
    bCString const strPrefix("prefix");
    bCString const strCsv("csv");
    bCString const strBin("bin");
    // Every section describes one table, whatever the section is called; only its three values are
    // used. Entries are appended to what the array already holds.
    for (eCConfigFile_SectionObject const & Section : File.GetSectionArray())
        a_arrTables.Add(
            eSLocTablePaths{Section.GetValue(strPrefix), Section.GetValue(strCsv), Section.GetValue(strBin)});
    return TSTrue;
}

// When the configuration cannot be read, nothing is registered or imported, and the admin still
// starts with whatever languages BuildLanguages finds or falls back to.
void eCLocAdmin2::ProcessPrefixes(bCString const & a_strFile)
{
    bTObjArray<eSLocTablePaths> arrTables;
    if (!ReadLocConfig(a_strFile, arrTables))
        return;
    CFXLocTable & Table = CFXLocTable::GetInstance();
    for (TSI32 i = 0; i < arrTables.GetCount(); ++i)
    {
        bCUnicodeString const strPrefix = Wide(arrTables[i].m_strPrefix);
        if (Table.RegisterPrefixPath(strPrefix, arrTables[i].m_strCsvPath, arrTables[i].m_strBinPath))
            m_arrRegisteredPrefixes.Add(strPrefix);
    }
    // One import after the loop covers all prefixes registered above.
    Table.Import(nullptr);
}

// Labels "German_Text", "German_StageDir" and "English_Text" give German and English, since the
// stage direction label lacks the marker. A language found in several tables is listed once, in
// the spelling met first, because the check ignores case. Column 0 is not examined.
void eCLocAdmin2::BuildLanguages()
{
    m_arrLanguages.RemoveAll();
    CFXLocTable &         Table = CFXLocTable::GetInstance();
    bCUnicodeString const strMarker(u"_Text");
    for (TSI32 iTable = 0; iTable < Table.GetTableCount(); ++iTable)
    {
        CFXTable const * pTable = Table.GetTable(iTable);
        if (!pTable)
            continue;
        for (TSI32 iColumn = 1; iColumn < pTable->GetColumnCount(); ++iColumn)
        {
            bCUnicodeString strLabel;
            if (!pTable->GetColumnLabel(iColumn, strLabel))
                continue;
            TSI32 const iMarker = strLabel.Find(strMarker.GetText());
            if (iMarker < 0)
                continue;
            bCString const strLanguage(strLabel.Left(iMarker));
            if (FindLanguageIndex(strLanguage) < 0)
                m_arrLanguages.Add(strLanguage);
        }
    }
    // Initialize reads the first entry without a check, so the list needs a fallback when no label
    // carries the marker.
    if (m_arrLanguages.GetCount() == 0)
    {
        m_arrLanguages.Add(bCString("German"));
        m_arrLanguages.Add(bCString("English"));
    }
}

// Does nothing while the editor runs or once the complete table was requested; the table then
// keeps the columns it already holds.
void eCLocAdmin2::ImportTextColumnOnly(bCString const & a_strLanguage)
{
    if (LocAdminEditorRunning() || g_bCompleteTable)
        return;
    bCString strColumn;
    LanguageToTextColumn(a_strLanguage, strColumn);
    CFXTable::SRead Read;
    Read.Column = Wide(strColumn);
    CFXLocTable::GetInstance().Import(&Read);
}

// The name is not checked against the language list, and the voice language stays as it is. With
// a_bSkipImport set, a_bCompleteTable has no effect and only the column selection changes.
void eCLocAdmin2::SetTextLanguage(bCString const & a_strLanguage, TSBool a_bCompleteTable, TSBool a_bSkipImport)
{
    m_strTextLanguage = a_strLanguage;
    if (!a_bSkipImport)
    {
        // This has to come before the import, which tests the flag. Passing false does not clear
        // an earlier request; only Shutdown does.
        if (a_bCompleteTable)
            g_bCompleteTable = TSTrue;
        ImportTextColumnOnly(a_strLanguage);
    }
    bCString strColumn;
    LanguageToTextColumn(a_strLanguage, strColumn);
    CFXLocTable::GetInstance().SelectColumns(Wide(strColumn));
}

// Follows the same steps as SetTextLanguage, with the values taken from the options. The voice
// language is merely recorded and causes no import.
void eCLocAdmin2::ApplyConfiguration()
{
    eSLanguageOptions const & Options = eSLanguageOptions::GetInstance();
    m_strTextLanguage                 = Options.m_SubtitleLanguage.Get();
    if (Options.m_CompleteLocTable.Get())
        g_bCompleteTable = TSTrue;
    ImportTextColumnOnly(m_strTextLanguage);
    bCString strColumn;
    LanguageToTextColumn(m_strTextLanguage, strColumn);
    CFXLocTable::GetInstance().SelectColumns(Wide(strColumn));
    m_strVoiceLanguage = Options.m_VoiceLanguage.Get();
}

// An index outside the list gives an empty string, so the -1 of FindLanguageIndex can be passed in
// directly.
bCString eCLocAdmin2::FindLanguage(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrLanguages.GetCount())
        return bCString();
    return m_arrLanguages[a_iIndex];
}

TSI32 eCLocAdmin2::FindLanguageIndex(bCString const & a_strLanguage) const
{
    for (TSI32 i = 0; i < m_arrLanguages.GetCount(); ++i)
        if (m_arrLanguages[i].CompareNoCase(a_strLanguage) == 0)
            return i;
    return -1;
}

// The text is looked up as a column label just as given, without adding a suffix. The language
// list is not consulted, so the fallback names do not count as existing by themselves.
TSBool eCLocAdmin2::ExistsLanguage(bCString const & a_strLanguage) const
{
    CFXLocTable &         Table = CFXLocTable::GetInstance();
    bCUnicodeString const strLabel(Wide(a_strLanguage));
    for (TSI32 iTable = 0; iTable < Table.GetTableCount(); ++iTable)
    {
        CFXTable const * pTable = Table.GetTable(iTable);
        if (pTable && pTable->FindColumnIndex(strLabel) >= 0)
            return TSTrue;
    }
    return TSFalse;
}

// --- identifiers ------------------------------------------------------------------------------

TSBool eCLocAdmin2::ExistsID(bCString const & a_strID) const
{
    return CFXLocTable::GetInstance().HasKey(Wide(a_strID));
}

// Inserts the key alone; no text is set for any language.
TSBool eCLocAdmin2::ReserveID(bCString const & a_strID)
{
    return CFXLocTable::GetInstance().InsertKey(Wide(a_strID));
}

TSBool eCLocAdmin2::CloneID(bCString const & a_strFrom, bCString const & a_strTo)
{
    return CFXLocTable::GetInstance().CopyKey(Wide(a_strFrom), Wide(a_strTo));
}

TSBool eCLocAdmin2::RenameID(bCString const & a_strFrom, bCString const & a_strTo)
{
    return CFXLocTable::GetInstance().RenameKey(Wide(a_strFrom), Wide(a_strTo));
}

TSBool eCLocAdmin2::RemoveID(bCString const & a_strID)
{
    return CFXLocTable::GetInstance().DeleteKey(Wide(a_strID));
}

// Appends without clearing the array and without removing duplicates: a key present in two tables
// is listed twice.
TSBool eCLocAdmin2::GetIDList(bTObjArray<bCString> & a_arrIDs) const
{
    CFXLocTable & Table = CFXLocTable::GetInstance();
    for (TSI32 iTable = 0; iTable < Table.GetTableCount(); ++iTable)
    {
        CFXTable const * pTable = Table.GetTable(iTable);
        if (!pTable)
            continue;
        for (TSI32 iRow = 0; iRow < pTable->GetKeyCount(); ++iRow)
        {
            bCUnicodeString strKey;
            if (pTable->GetKey(iRow, strKey))
                a_arrIDs.Add(bCString(strKey));
        }
    }
    return TSTrue;
}

// --- texts ------------------------------------------------------------------------------------

bCUnicodeString eCLocAdmin2::GetString(bCString const & a_strColumn, bCString const & a_strID) const
{
    return Lookup(a_strColumn, a_strID);
}

// Reads the current text language: with "English" selected, the identifier is looked up in the
// column "English_Text".
bCUnicodeString eCLocAdmin2::GetString(bCString const & a_strID) const
{
    bCString strColumn;
    LanguageToTextColumn(m_strTextLanguage, strColumn);
    return Lookup(strColumn, a_strID);
}

bCUnicodeString eCLocAdmin2::GetStageDirection(bCString const & a_strLanguage, bCString const & a_strID) const
{
    bCString strColumn;
    LanguageToStageDirectionColumn(a_strLanguage, strColumn);
    return Lookup(strColumn, a_strID);
}

bCUnicodeString eCLocAdmin2::GetStageDirection(bCString const & a_strID) const
{
    return GetStageDirection(m_strTextLanguage, a_strID);
}

// Expects a complete column name such as "German_Text", whereas SetStageDirection takes the
// language and builds the column itself.
TSBool eCLocAdmin2::SetString(bCString const & a_strColumn, bCString const & a_strID, bCUnicodeString const & a_strText)
{
    return InsertAndSet(a_strColumn, a_strID, a_strText);
}

TSBool eCLocAdmin2::SetStageDirection(bCString const & a_strLanguage, bCString const & a_strID,
                                      bCUnicodeString const & a_strText)
{
    bCString strColumn;
    LanguageToStageDirectionColumn(a_strLanguage, strColumn);
    return InsertAndSet(strColumn, a_strID, a_strText);
}

TSBool eCLocAdmin2::SetPair(bCString const & a_strLanguage, bCString const & a_strID, bCUnicodeString const & a_strText,
                            bCUnicodeString const & a_strStageDirection)
{
    bCString strColumn;
    LanguageToTextColumn(a_strLanguage, strColumn);
    // Both writes are carried out before the results are combined, so a failed text does not
    // prevent the stage direction from being stored. False means at least one failed, and the
    // other may have been written.
    TSBool const bText  = SetString(strColumn, a_strID, a_strText);
    TSBool const bStage = SetStageDirection(a_strLanguage, a_strID, a_strStageDirection);
    return bText && bStage;
}

TSBool eCLocAdmin2::SetPair(bCString const & a_strID, bCUnicodeString const & a_strText,
                            bCUnicodeString const & a_strStageDirection)
{
    return SetPair(m_strTextLanguage, a_strID, a_strText, a_strStageDirection);
}
