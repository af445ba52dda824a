/*
 * Merging works on lists of changes rather than on text: both derived files are diffed against the
 * same base, the two lists are checked against each other, and their concatenation is replayed on
 * a copy of the base. The overload taking paths loads the files and passes them to the one taking
 * file objects, which runs Diff twice, then the list overload, then Copy, Apply and Sort. The
 * output is filled only after the conflict check has passed. Diff and Apply depend on each other
 * through the order of the entries and through the empty key that marks a whole section.
 */
#include "engine/io/physical/ts_configmerger.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/io/physical/ts_configfile.h"

namespace
{
    // The key lines of the first section of that name, in order.
    std::vector<eCConfigFile_KeyObject const *> KeyLines(eCConfigFile const & a_File, bCString const & a_strSection)
    {
        // The pointers refer to lines owned by a_File, so the list is usable only while that file
        // lives and is not modified. A section that does not exist gives an empty list.
        std::vector<eCConfigFile_KeyObject const *> arrLines;
        if (eCConfigFile_SectionObject const * pSection = a_File.GetSection(a_strSection))
            for (TSI32 i = 0; i < pSection->GetKeyCount(); ++i)
            {
                eCConfigFile_KeyObject const * pLine = pSection->GetKeyObject(i);
                // Blank lines and comments are key objects as well. Leaving them out means that an
                // edit to a comment alone never counts as a change.
                if (!pLine->IsEmpty() && !pLine->IsComment())
                    arrLines.push_back(pLine);
            }
        return arrLines;
    }

    void AddDiff(bTObjArray<eCConfigMerger::SDiff> & a_arrOut, TSI32 a_iType, bCString const & a_strSection,
                 bCString const & a_strKey, bCString const & a_strValue)
    {
        eCConfigMerger::SDiff & Diff = a_arrOut.AddNew();
        Diff.m_iType                 = a_iType;
        Diff.m_strSection            = a_strSection;
        Diff.m_strKey                = a_strKey;
        Diff.m_strValue              = a_strValue;
    }

    std::string PairKey(bCString const & a_strSection, bCString const & a_strKey)
    {
        // The zero character between the parts keeps different pairs apart: section "ab" with key
        // "c" and section "a" with key "bc" would otherwise both become "abc". The lengths are
        // passed explicitly, and the += adds the zero as a real character of the string.
        std::string strPair(a_strSection.GetText(), static_cast<std::size_t>(a_strSection.GetLength()));
        strPair += '\0';
        strPair.append(a_strKey.GetText(), static_cast<std::size_t>(a_strKey.GetLength()));
        return strPair;
    }
} // namespace

// Entries come out as removed sections, added sections with their keys, then for each common
// section its changes, removals and additions. For a section with a=1, b=2 in the base and b=3,
// c=4 in the other file, that is: change b to 3, remove a, add c=4.
TSBool eCConfigMerger::Diff(eCConfigFile const & a_Base, eCConfigFile const & a_Other,
                            bTObjArray<SDiff> & a_arrOut) const
{
    bTObjArray<bCString> arrBase, arrOther, arrCommon;
    a_Base.GetSections(arrBase);
    a_Other.GetSections(arrOther);
    // Names in both (exact comparison) are the common sections.
    for (TSI32 i = 0; i < arrBase.GetCount();)
    {
        TSI32 const iOther = arrOther.Find(arrBase[i]);
        if (iOther < 0)
        {
            ++i;
            continue;
        }
        // A matched name leaves both lists, so afterwards these hold just the removed and the
        // added sections. The index stays where it is, because another name has moved to position
        // i.
        arrCommon.Add(arrBase[i]);
        arrOther.RemoveAt(iOther);
        arrBase.RemoveAt(i);
    }
    // Removals have to precede additions. A section renamed from "Video" to "video" is a removal
    // plus an addition here, but the file matches both names alike, so a removal applied last
    // would delete what was just added.
    for (bCString const & strSection : arrBase)
        AddDiff(a_arrOut, EDiffType_Remove, strSection, bCString(), bCString());
    for (bCString const & strSection : arrOther)
    {
        // This entry with an empty key stands for the section itself. Apply does nothing for it
        // and works from the key entries that follow.
        AddDiff(a_arrOut, EDiffType_Add, strSection, bCString(), bCString());
        for (eCConfigFile_KeyObject const * pLine : KeyLines(a_Other, strSection))
            AddDiff(a_arrOut, EDiffType_Add, strSection, pLine->GetKey(), pLine->GetValue());
    }
    for (bCString const & strSection : arrCommon)
    {
        std::vector<eCConfigFile_KeyObject const *> arrBaseLines  = KeyLines(a_Base, strSection);
        std::vector<eCConfigFile_KeyObject const *> arrOtherLines = KeyLines(a_Other, strSection);
        // Each key of the other file with the places it stands at, so that
        // pairing lines stays linear in the number of keys.
        std::unordered_map<std::string, std::vector<std::size_t>> mapOther;
        for (std::size_t i = arrOtherLines.size(); i-- > 0;)
            mapOther[PairKey(bCString(), arrOtherLines[i]->GetKey())].push_back(i);
        std::vector<bool> arrOtherTaken(arrOtherLines.size(), false);
        std::vector<bool> arrBaseTaken(arrBaseLines.size(), false);
        for (std::size_t i = 0; i < arrBaseLines.size(); ++i)
        {
            auto itFound = mapOther.find(PairKey(bCString(), arrBaseLines[i]->GetKey()));
            // A key stays in the map after its last line has been paired, so the list must be
            // tested too: back() on an empty vector is undefined.
            if (itFound == mapOther.end() || itFound->second.empty())
                continue;
            std::size_t const uOther = itFound->second.back(); // the first one not yet paired
            itFound->second.pop_back();
            arrOtherTaken[uOther] = true;
            arrBaseTaken[i]       = true;
            // Lines with equal values are marked as taken but give no entry, which keeps them out
            // of the removals and additions below.
            if (arrBaseLines[i]->GetValue() != arrOtherLines[uOther]->GetValue())
                AddDiff(a_arrOut, EDiffType_Change, strSection, arrBaseLines[i]->GetKey(),
                        arrOtherLines[uOther]->GetValue());
        }
        // As with sections, removals go before additions, so that a key whose letter case alone
        // changed survives Apply.
        for (std::size_t i = 0; i < arrBaseLines.size(); ++i)
            if (!arrBaseTaken[i])
                AddDiff(a_arrOut, EDiffType_Remove, strSection, arrBaseLines[i]->GetKey(), bCString());
        for (std::size_t i = 0; i < arrOtherLines.size(); ++i)
            if (!arrOtherTaken[i])
                AddDiff(a_arrOut, EDiffType_Add, strSection, arrOtherLines[i]->GetKey(), arrOtherLines[i]->GetValue());
    }
    return TSTrue;
}

// The whole of a is checked before the first append, which is what leaves the output unchanged on
// a conflict. If a sets a key to 800 and b removes it, 800 differs from the empty value and the
// merge fails; if both set 800, both entries pass and Apply sets the same value twice. The output
// must be a different array from the inputs, since it grows while they are walked.
TSBool eCConfigMerger::Merge(bTObjArray<SDiff> const & a_arrA, bTObjArray<SDiff> const & a_arrB,
                             bTObjArray<SDiff> & a_arrOut) const
{
    // Every value b gives each section and key; a conflict is a pair with
    // the same section and key and another value, whatever the types.
    std::unordered_map<std::string, std::vector<bCString const *>> mapB;
    // The map points at the values inside a_arrB instead of copying them, so that array must stay
    // as it is until the check is done.
    for (SDiff const & Change : a_arrB)
        mapB[PairKey(Change.m_strSection, Change.m_strKey)].push_back(&Change.m_strValue);
    for (SDiff const & Change : a_arrA)
    {
        auto const itFound = mapB.find(PairKey(Change.m_strSection, Change.m_strKey));
        if (itFound == mapB.end())
            continue;
        for (bCString const * pValue : itFound->second)
            if (*pValue != Change.m_strValue)
                return TSFalse;
    }
    for (SDiff const & Change : a_arrA)
        a_arrOut.Add(Change);
    for (SDiff const & Change : a_arrB)
        a_arrOut.Add(Change);
    return TSTrue;
}

TSBool eCConfigMerger::Apply(bTObjArray<SDiff> const & a_arrChanges, eCConfigFile & a_File) const
{
    for (SDiff const & Change : a_arrChanges)
    {
        if (Change.m_iType == EDiffType_Remove)
        {
            if (Change.m_strKey.IsEmpty())
                a_File.RemoveSection(Change.m_strSection);
            else
                a_File.RemoveKey(Change.m_strSection, Change.m_strKey);
        }
        else if (!Change.m_strKey.IsEmpty())
        {
            // Additions and changes need no distinction here, as both end in setting the value.
            a_File.SetValue(Change.m_strSection, Change.m_strKey, Change.m_strValue);
        }
    }
    return TSTrue;
}

TSBool eCConfigMerger::Merge(eCConfigFile const & a_Base, eCConfigFile const & a_Mine, eCConfigFile const & a_Theirs,
                             eCConfigFile & a_Out) const
{
    bTObjArray<SDiff> arrMine, arrTheirs, arrMerged;
    Diff(a_Base, a_Mine, arrMine);
    Diff(a_Base, a_Theirs, arrTheirs);
    // Both diffs are complete before a_Out is touched. Returning here therefore leaves it as the
    // caller passed it.
    if (!Merge(arrMine, arrTheirs, arrMerged))
        return TSFalse;
    Copy(a_Base, a_Out);
    Apply(arrMerged, a_Out);
    a_Out.Sort();
    return a_Out.GetFilePath().IsEmpty() ? TSTrue : a_Out.WriteFile();
}

TSBool eCConfigMerger::Merge(bCString const & a_strBase, bCString const & a_strMine, bCString const & a_strTheirs,
                             bCString const & a_strOut) const
{
    eCConfigFile Base, Mine, Theirs, Out;
    if (!Base.ReadFile(a_strBase) || !Mine.ReadFile(a_strMine) || !Theirs.ReadFile(a_strTheirs))
        return TSFalse;
    // The out file may not exist yet: its path is what counts.
    Out.ReadFile(a_strOut);
    return Merge(Base, Mine, Theirs, Out);
}

TSBool eCConfigMerger::Copy(eCConfigFile const & a_From, eCConfigFile & a_To) const
{
    a_To.CopyFrom(a_From);
    return TSTrue;
}

TSBool eCConfigMerger::Dump(bTObjArray<SDiff> const & a_arrChanges) const
{
    for (SDiff const & Change : a_arrChanges)
    {
        // Any type other than add or remove is printed as a change. A removed section Video has
        // neither key nor value and prints as "Rem: [Video]  = ".
        char const * pcType = Change.m_iType == EDiffType_Add      ? "Add: "
                              : Change.m_iType == EDiffType_Remove ? "Rem: "
                                                                   : "Chg: ";
        g_OutputDebugString(pcType);
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for the call to read its text.
        g_OutputDebugString(("[" + Change.m_strSection + "]").GetText());
        g_OutputDebugString(" ");
        g_OutputDebugString(Change.m_strKey.GetText());
        g_OutputDebugString(" = ");
        g_OutputDebugString(Change.m_strValue.GetText());
        g_OutputDebugString("\n");
    }
    return TSTrue;
}
