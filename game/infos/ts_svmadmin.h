#ifndef TS_SVMADMIN_H_INCLUDED
#define TS_SVMADMIN_H_INCLUDED

// gCSvmAdmin: the table of standard voice lines (short lines any character
// can speak in its own voice), found by name without regard to case.
//
// Only the line list is here so far, for the commands that check a line's
// name: the voices, the groups, the stored table file and the rows of the
// localisation table come with the table's own work, which replaces this
// declaration. Until then the table starts empty. Main thread only.

#include <memory>

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class GAME_EXPORT gCSvmAdmin
{
public:
    // Made on first use; lives until the process ends.
    static gCSvmAdmin & GetInstance();

    gCSvmAdmin();
    ~gCSvmAdmin();
    gCSvmAdmin(gCSvmAdmin const &)             = delete;
    gCSvmAdmin & operator=(gCSvmAdmin const &) = delete;

public:
    TSI32    GetSvmCount() const;
    bCString GetSvmName(TSI32 a_iIndex) const; // empty outside the list
    // The position of the line of that name, case ignored; -1 when none.
    TSI32 FindSvmIndex(bCString const & a_strName) const;
    // -1 for an empty name; the existing position when the name is there
    // (case ignored); else the new line's position.
    TSI32 AddSvm(bCString const & a_strName);
    void  DeleteAllSvms();

private:
    struct SData;
    std::unique_ptr<SData> m_pData;
};

#endif
