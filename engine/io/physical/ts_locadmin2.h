#ifndef TS_LOCADMIN2_H_INCLUDED
#define TS_LOCADMIN2_H_INCLUDED

// eCLocAdmin2: sets up the window framework's localisation table
// (CFXLocTable) from loc.ini, finds the languages its tables offer, selects
// the text language and remembers the voice language; tools edit table
// entries by identifier through it.
//
// loc.ini (found by name through the archive manager): every section, the
// lines before the first header included, names one string table with the
// keys "prefix" (the identifier prefix the table serves), "csv" and "bin"
// (the paths of its two forms). A missing key reads as empty; the table map
// refuses a registration with an empty prefix or path, so an empty section
// registers nothing. Without loc.ini the tables stay empty.
//
// A language L has the text column L + "_Text" and the stage-direction
// column L + "_StageDir". The languages are the labels before "_Text" of
// every table's columns (the first column holds the identifiers), in the
// order they are found; without any, "German" and "English". The first one
// becomes the text and the voice language when the admin is made.
//
// Once anyone asked for the complete table (SetTextLanguage with the flag,
// or "/Game/Language/CompleteLocTable"), the tables keep every column for
// the rest of the run; before that, and without the editor, choosing a text
// language imports the tables again with its text column only.
//
// The admin lives from its first use to Shutdown (the application's
// shut-down calls it): the tables it registered leave the table map and the
// complete-table request is forgotten, so a start after it in the same
// process (a game back at its menu) builds the admin again from the files
// mounted then.
//
// Failed lookups give empty texts or false; nothing is reported. Main
// thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine_export.h"

// One string table of the localisation configuration.
struct ENGINE_EXPORT eSLocTablePaths
{
    bCString m_strPrefix;
    bCString m_strCsvPath;
    bCString m_strBinPath;
};

class ENGINE_EXPORT eCLocAdmin2
{
public:
    // The tables the localisation configuration names, one per section (the
    // lines before the first header included), in file order; false when
    // the file cannot be read.
    static TSBool ReadLocConfig(bCString const & a_strFile, bTObjArray<eSLocTablePaths> & a_arrTables);

    // Made on first use with its tables loaded; kept until Shutdown.
    static eCLocAdmin2 & GetInstance();
    // Deletes the admin, unregisters the tables it registered and clears the
    // complete-table request; nothing happens without an admin. References
    // to the old admin are dead afterwards.
    static void Shutdown();
    // Whether anyone asked for the complete table since the admin was made.
    static TSBool IsCompleteTableRequested();

    static void LanguageToTextColumn(bCString const & a_strLanguage, bCString & a_strColumn);
    static void LanguageToStageDirectionColumn(bCString const & a_strLanguage, bCString & a_strColumn);

    eCLocAdmin2(eCLocAdmin2 const &)             = delete;
    eCLocAdmin2 & operator=(eCLocAdmin2 const &) = delete;

public:
    // The language settings of the configuration: the subtitle language
    // becomes the text language, the voice language is taken over.
    void ApplyConfiguration();

    bCString const & GetTextLanguage() const { return m_strTextLanguage; }
    bCString const & GetVoiceLanguage() const { return m_strVoiceLanguage; }
    // Stored only.
    void SetVoiceLanguage(bCString const & a_strLanguage) { m_strVoiceLanguage = a_strLanguage; }
    // The language's text column is selected in every table (see above for
    // the import).
    void SetTextLanguage(bCString const & a_strLanguage, TSBool a_bCompleteTable, TSBool a_bSkipImport);

    TSI32 GetLanguageCount() const { return m_arrLanguages.GetCount(); }
    // Empty past the end.
    bCString FindLanguage(TSI32 a_iIndex) const;
    // Without regard to case; -1 when absent.
    TSI32 FindLanguageIndex(bCString const & a_strLanguage) const;
    // Some table has a column of exactly that label (without regard to case).
    TSBool ExistsLanguage(bCString const & a_strLanguage) const;

    // --- identifiers (the table map's key operations) ----------------------------------
    TSBool ExistsID(bCString const & a_strID) const;
    TSBool ReserveID(bCString const & a_strID);
    TSBool CloneID(bCString const & a_strFrom, bCString const & a_strTo);
    TSBool RenameID(bCString const & a_strFrom, bCString const & a_strTo);
    TSBool RemoveID(bCString const & a_strID);
    // Appends the keys of every table, table by table.
    TSBool GetIDList(bTObjArray<bCString> & a_arrIDs) const;

    // --- texts --------------------------------------------------------------------------------
    bCUnicodeString GetString(bCString const & a_strColumn, bCString const & a_strID) const;
    // In the text language's column.
    bCUnicodeString GetString(bCString const & a_strID) const;
    bCUnicodeString GetStageDirection(bCString const & a_strLanguage, bCString const & a_strID) const;
    bCUnicodeString GetStageDirection(bCString const & a_strID) const;
    // Each inserts the key first (it may exist), then sets the value.
    TSBool SetString(bCString const & a_strColumn, bCString const & a_strID, bCUnicodeString const & a_strText);
    TSBool SetStageDirection(bCString const & a_strLanguage, bCString const & a_strID,
                             bCUnicodeString const & a_strText);
    // Both; true when both succeed.
    TSBool SetPair(bCString const & a_strLanguage, bCString const & a_strID, bCUnicodeString const & a_strText,
                   bCUnicodeString const & a_strStageDirection);
    TSBool SetPair(bCString const & a_strID, bCUnicodeString const & a_strText,
                   bCUnicodeString const & a_strStageDirection);

    // The admin has no file of its own: true, nothing done; never modified.
    TSBool Read() { return TSTrue; }
    TSBool Write() { return TSTrue; }
    TSBool IsModified() const { return TSFalse; }

private:
    eCLocAdmin2();
    ~eCLocAdmin2();

    void Initialize();
    void ProcessPrefixes(bCString const & a_strFile);
    void BuildLanguages();
    // Re-imports the text column of the language alone unless the editor
    // runs or the complete table was asked for.
    void ImportTextColumnOnly(bCString const & a_strLanguage);

    bCString                    m_strTextLanguage;
    bCString                    m_strVoiceLanguage;
    bTObjArray<bCString>        m_arrLanguages;
    bTObjArray<bCUnicodeString> m_arrRegisteredPrefixes; // unregistered again by the destructor
};

#endif
