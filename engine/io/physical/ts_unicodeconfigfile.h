#ifndef TS_UNICODECONFIGFILE_H_INCLUDED
#define TS_UNICODECONFIGFILE_H_INCLUDED

// eCUnicodeConfigFile: the UTF-16 twin of eCConfigFile (ts_configfile.h),
// with wide section names, keys, values and comments; the path stays 8-bit.
// The file is UTF-16 little-endian and must start with the byte-order mark
// FF FE, else reading fails; lines end with the units 13 10 (a lone 13 ends
// a line too), and a last odd byte is left out. Writing puts the mark first
// and ends each line with 13 10. A modified file is written back when it is
// dropped whether or not the application is initialised.

#include "engine/io/physical/ts_configfile.h"

class ENGINE_EXPORT eCUnicodeConfigFile : public eTConfigFile<bCUnicodeString>
{
public:
    eCUnicodeConfigFile();
    explicit eCUnicodeConfigFile(bCString const & a_strPath);
    eCUnicodeConfigFile(eCUnicodeConfigFile const & a_Source)             = default;
    eCUnicodeConfigFile & operator=(eCUnicodeConfigFile const & a_Source) = default;
    ~eCUnicodeConfigFile() override;

    using eTConfigFile<bCUnicodeString>::ReadFile;
    // False when the stream does not start with the byte-order mark.
    TSBool ReadFile(bCIStream & a_Stream) override;

protected:
    char const * GetReportClassName() const override;
    char const * GetSourceName() const override;
    TSBool       WritesBackOnDrop() const override;
    void         WritePreamble(bCOStream & a_Stream) const override;
};

using eCUnicodeConfigFile_KeyObject     = eTConfigFileKeyObject<bCUnicodeString>;
using eCUnicodeConfigFile_SectionObject = eTConfigFileSectionObject<bCUnicodeString>;

#endif
