#ifndef TS_FXIOSTATISTICS_H_INCLUDED
#define TS_FXIOSTATISTICS_H_INCLUDED

// CFXIOStatistics: turns the file-system module's I/O statistics records into
// two 8-bit CSV tables, a full one with a row per recorded stream (key: the
// record's position) and a summary with a row per physical file (key: the
// physical path).
//
// Numbers are written as 64-bit decimals, so byte counts of 2 GiB and more
// keep their true value; times are milliseconds truncated toward zero. The
// summary groups the full rows by physical path without regard to case, as
// its own key lookup does: paths that differ only in case make one row,
// keyed by the first row's spelling, holding the sums of all of them.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "winframe_export.h"

class CFXTable;
struct SRKFileStatistics;

class WINFRAME_EXPORT CFXIOStatistics
{
public:
    CFXIOStatistics()                                    = default;
    CFXIOStatistics(const CFXIOStatistics &)             = default;
    CFXIOStatistics & operator=(const CFXIOStatistics &) = default;
    virtual ~CFXIOStatistics();

    // Asks the module for its records and writes the full table to
    // a_strFullPath and the summary to a_strSummaryPath (virtual or physical
    // paths). A full table that cannot be written returns false at once and
    // leaves the summary file untouched; otherwise the result is the
    // summary's write.
    static bool WriteStatistics(const bCString & a_strFullPath, const bCString & a_strSummaryPath);
    // The same report from records the caller holds.
    static bool WriteStatistics(const std::vector<SRKFileStatistics> & a_Records, const bCString & a_strFullPath,
                                const bCString & a_strSummaryPath);

    // The steps of the report. BuildFullTable fills an empty table with the
    // 15 columns and one row per record. BuildSummary fills an empty table
    // with the 14 summary columns from the rows of a full table, reading its
    // numbers back from the cells (a cell that is not an integer counts as
    // 0), and sorts it by key.
    static void BuildFullTable(const std::vector<SRKFileStatistics> & a_Records, CFXTable & a_Full);
    static void BuildSummary(const CFXTable & a_Full, CFXTable & a_Summary);
};

#endif
