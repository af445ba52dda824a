#ifndef TS_SVMADMIN_H_INCLUDED
#define TS_SVMADMIN_H_INCLUDED

// gCSvmAdmin: the table of standard voice lines (short lines any character
// can speak in its own voice). It holds three named lists: the lines (each
// with a stage direction), the groups (sets of line positions) and the
// voices (each owning group positions). Names are found without regard to
// case through one index per list. Only the combinations a voice reaches
// through its groups get rows in the "svm" localisation table; callers at
// run time form keys and sample names for any voice and line.
//
// The table is read once from "#K4:/data/common/library/k4.svm" when first
// used (a missing or foreign file leaves it empty). Reading is all or
// nothing: a file of another version, a damaged or short payload keeps the
// table as it was and reports a fault naming the file. Writing goes beside
// the old file and is renamed over it. Main thread only.

#include <memory>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class CFXTable;

// One voice line: its name and stage direction.
class GAME_EXPORT gCSvmItem
{
public:
    bCString        m_strName;
    bCUnicodeString m_strStageDirection;
};

// One group: its name and the positions of its lines (repeats allowed).
class GAME_EXPORT gCSvmGroup
{
public:
    bCString          m_strName;
    bTObjArray<TSI32> m_arrSvms;
};

// One voice: its name and the positions of its groups (repeats allowed).
class GAME_EXPORT gCSvmVoice
{
public:
    bCString          m_strName;
    bTObjArray<TSI32> m_arrGroups;
};

class GAME_EXPORT gCSvmAdmin
{
public:
    enum ETableLanguageColumn
    {
        ETableLanguageColumn_Text     = 0,
        ETableLanguageColumn_StageDir = 1,
        ETableLanguageColumn_WaveFile = 2
    };
    enum ETableAppendixColumn
    {
        ETableAppendixColumn_Voice = 0,
        ETableAppendixColumn_Group = 1,
        ETableAppendixColumn_Svm   = 2
    };
    // One row the table generates: a line a voice reaches through a group.
    struct SCombination
    {
        TSI32           m_iVoice = -1;
        TSI32           m_iGroup = -1;
        TSI32           m_iSvm   = -1;
        bCString        m_strVoice;
        bCString        m_strGroup;
        bCString        m_strSvm;
        bCString        m_strKey; // "SVM_" voice "_" line
        bCUnicodeString m_strWideKey;
    };

    static char const * const ms_pcTablePrefix; // "svm"
    static char const * const ms_pcSvmFilePath; // "#K4:/data/common/library/k4.svm"
    static char const *       GetLanguageColumnSuffix(ETableLanguageColumn a_enuColumn);
    static char const *       GetAppendixColumnName(ETableAppendixColumn a_enuColumn);

    // Made and read on first use; lives until the process ends.
    static gCSvmAdmin & GetInstance();

    ~gCSvmAdmin();

public:
    bCString GetSvmFilePath() const;
    // The file through the archive manager; false when it cannot be opened
    // or is refused (the table then stays as it was).
    bool Read();
    // Beside the old file, then renamed over it.
    bool Write() const;

    // The arguments are inserted as they stand.
    bool FormatTableKey(bCString const & a_strVoice, bCString const & a_strSvm, bCString & a_strOut) const;
    // The key, "_" and the voice language.
    bool FormatSampleTitle(bCString const & a_strVoice, bCString const & a_strSvm, bCString & a_strOut) const;
    // The sample title and ".wav".
    bool FormatSampleFileName(bCString const & a_strVoice, bCString const & a_strSvm, bCString & a_strOut) const;

    // Positions are compared unsigned: a negative one is out of range.
    TSI32           GetVoiceCount() const;
    TSI32           GetGroupCount() const;
    TSI32           GetSvmCount() const;
    bCString        GetVoiceName(TSI32 a_iIndex) const; // empty outside the list
    bCString        GetGroupName(TSI32 a_iIndex) const;
    bCString        GetSvmName(TSI32 a_iIndex) const;
    bCUnicodeString GetSvmStageDirection(TSI32 a_iIndex) const;
    // Case ignored; -1 when none.
    TSI32 FindVoiceIndex(bCString const & a_strName) const;
    TSI32 FindGroupIndex(bCString const & a_strName) const;
    TSI32 FindSvmIndex(bCString const & a_strName) const;
    TSI32 VoiceGetGroupCount(TSI32 a_iVoice) const; // 0 outside the list
    TSI32 GroupGetSvmCount(TSI32 a_iGroup) const;
    TSI32 VoiceGetGroupIndex(TSI32 a_iVoice, TSI32 a_iMember) const; // -1 outside
    TSI32 GroupGetSvmIndex(TSI32 a_iGroup, TSI32 a_iMember) const;

    // -1 for an empty name; the existing position when the name is there
    // (case ignored); else the new item's position.
    TSI32 AddVoice(bCString const & a_strName);
    TSI32 AddGroup(bCString const & a_strName);
    TSI32 AddSvm(bCString const & a_strName);
    // False for an empty name, a position outside the list and a name
    // already present (case ignored, the item's own included).
    bool RenameVoice(TSI32 a_iIndex, bCString const & a_strName);
    bool RenameGroup(TSI32 a_iIndex, bCString const & a_strName);
    bool RenameSvm(TSI32 a_iIndex, bCString const & a_strName);
    // Later items move down; the member arrays and indexes follow.
    bool DeleteVoice(TSI32 a_iIndex);
    bool DeleteGroup(TSI32 a_iIndex);
    bool DeleteSvm(TSI32 a_iIndex);
    bool VoiceAddGroup(TSI32 a_iVoice, TSI32 a_iGroup);
    bool GroupAddSvm(TSI32 a_iGroup, TSI32 a_iSvm);
    // The last occurrence.
    bool VoiceRemoveGroup(TSI32 a_iVoice, TSI32 a_iGroup);
    bool GroupRemoveSvm(TSI32 a_iGroup, TSI32 a_iSvm);
    bool SetSvmStageDirection(TSI32 a_iIndex, bCUnicodeString const & a_strText);
    void DeleteAllVoices();
    void DeleteAllGroups();
    void DeleteAllSvms();
    void DeleteAll();

    // Voice by voice, group by group, line by line. False at the first
    // group or line position outside its list, keeping what was appended.
    bool GenerateCombinations(bTObjArray<SCombination> & a_arrCombinations) const;

    // The "svm" localisation table: imported, exported, its rows of lines
    // no voice reaches any more deleted, and its rows and columns filled
    // from the combinations (per language "_Text", never written,
    // "_StageDir", written for German only, and "_WaveFile"; then "Voice",
    // "Group" and "Svm"). Each is false without the table.
    bool ReadSvmTable();
    bool WriteSvmTable() const;
    bool DeleteOrphanedKeys() const;
    bool PopulateSvmTable() const;

protected:
    gCSvmItem const *  GetSvm(TSI32 a_iIndex) const;
    gCSvmGroup const * GetGroup(TSI32 a_iIndex) const;
    gCSvmVoice const * GetVoice(TSI32 a_iIndex) const;
    // The payload after the archive header: false (table unchanged) for
    // another header or a short or damaged payload.
    bool Read(bCIStream & a_Stream);
    bool Write(bCOStream & a_Stream) const;
    bool DeleteOrphanedKeys(CFXTable * a_pTable, bTObjArray<SCombination> const & a_arrCombinations) const;
    bool PopulateTableColumn(CFXTable * a_pTable, TSI32 a_iColumn, ETableLanguageColumn a_enuKind,
                             bCString const & a_strLanguage, bTObjArray<SCombination> const & a_arrCombinations) const;
    bool PopulateTableColumn(CFXTable * a_pTable, TSI32 a_iColumn, ETableAppendixColumn a_enuKind,
                             bTObjArray<SCombination> const & a_arrCombinations) const;

    // The instance's; a table of its own (an empty one for a copy, which
    // reads nothing) serves the tools and the tests.
    gCSvmAdmin();
    gCSvmAdmin(gCSvmAdmin const & a_Source);
    gCSvmAdmin & operator=(gCSvmAdmin const & a_Source); // changes nothing

private:
    struct SData;
    std::unique_ptr<SData> m_pData;
};

#endif
