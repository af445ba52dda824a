#ifndef TS_CONFIGMERGER_H_INCLUDED
#define TS_CONFIGMERGER_H_INCLUDED

// eCConfigMerger: three-way merges of ini files. Given a common base and two
// files derived from it, it computes the changes of each against the base,
// refuses the merge when both change the same key of the same section to
// different values (a removal counts as the empty value), and otherwise
// writes the base with both sets of changes applied, sorted. Section names
// and keys are compared exactly here (while the files themselves match them
// without regard to case). It holds no state.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class eCConfigFile;

class ENGINE_EXPORT eCConfigMerger
{
public:
    enum EDiffType : TSI32
    {
        EDiffType_Add    = 0,
        EDiffType_Remove = 1,
        EDiffType_Change = 2
    };

    // One change; an empty key changes a whole section.
    struct SDiff
    {
        TSI32    m_iType = EDiffType_Add;
        bCString m_strSection;
        bCString m_strKey;
        bCString m_strValue; // empty for removals
    };

public:
    // Appends the changes that turn base into other; always true.
    TSBool Diff(eCConfigFile const & a_Base, eCConfigFile const & a_Other, bTObjArray<SDiff> & a_arrOut) const;
    // False on a conflict (out unchanged); otherwise appends a, then b.
    TSBool Merge(bTObjArray<SDiff> const & a_arrA, bTObjArray<SDiff> const & a_arrB,
                 bTObjArray<SDiff> & a_arrOut) const;
    // Applies the changes in order; always true.
    TSBool Apply(bTObjArray<SDiff> const & a_arrChanges, eCConfigFile & a_File) const;
    // False on a conflict (out untouched). Otherwise out becomes the base
    // with both changes applied, sorted, and is written to its path when it
    // has one; the result is then whether that write succeeded.
    TSBool Merge(eCConfigFile const & a_Base, eCConfigFile const & a_Mine, eCConfigFile const & a_Theirs,
                 eCConfigFile & a_Out) const;
    // The same on files: false as well when base, mine or theirs cannot be
    // read (a missing file would read as every section removed).
    TSBool Merge(bCString const & a_strBase, bCString const & a_strMine, bCString const & a_strTheirs,
                 bCString const & a_strOut) const;
    TSBool Copy(eCConfigFile const & a_From, eCConfigFile & a_To) const;
    // One line per change to the debug output: "Add: ", "Rem: " or "Chg: ",
    // then "[section] key = value".
    TSBool Dump(bTObjArray<SDiff> const & a_arrChanges) const;
};

#endif
