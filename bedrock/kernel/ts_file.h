#ifndef TS_FILE_H_INCLUDED
#define TS_FILE_H_INCLUDED

// The base library's abstract interfaces for a file as a stream and for the
// operations of a file system. The base gives them default behaviour only:
// every operation reports failure or an empty result, except the path
// operations, which work on the text alone. The concrete file streams of
// the system derive from bCIOStream directly.

#include "bedrock/kernel/ts_stream.h"

class bCString;
class bCDateTime;
template <typename T> class bTObjArray;

// How a file is opened. Nothing in the base library interprets the values;
// concrete files give them their meaning.
enum bEFileCreationMode : TSI32
{
    bEFileCreationMode_Read      = 0, // an existing file, for reading
    bEFileCreationMode_Write     = 1, // a new or emptied file, for writing
    bEFileCreationMode_ReadWrite = 2, // an existing file, for reading and writing
    bEFileCreationMode_Append    = 3  // a file written at its end, made when missing
};

class BEDROCK_EXPORT bCFile : public bCIOStream
{
public:
    bCFile();
    bCFile(bCFile const & a_Source); // copies the stream version
    bCFile & operator=(bCFile const & a_Source);
    ~bCFile() override;

public:
    using bCIOStream::Seek;

    TSI64          GetPosition() const override;                                   // -1
    virtual TSBool IsValid() const;                                                // false
    virtual TSBool IsOpen() const;                                                 // false
    virtual TSI64  GetLength() const;                                              // -1
    virtual TSBool Open(bCString const & a_strPath, bEFileCreationMode a_enuMode); // false
    virtual TSBool Close();                                                        // false
    // The seek of a file that does not change the file object's own state.
    virtual TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) const; // false

public:
    // True when the position has reached the length (so true for the
    // defaults, -1 and -1).
    TSBool Eof() const;
    TSBool SeekToBegin() const;
    TSBool SeekToEnd() const;
};

class BEDROCK_EXPORT bCFileSystem
{
public:
    bCFileSystem();
    virtual ~bCFileSystem();

public:
    virtual TSI32      GetResult();         // 0
    virtual bCString   GetCurrentDirPath(); // empty
    virtual TSBool     DeleteFileA(bCString const & a_strPath);
    virtual TSBool     CopyFileA(bCString const & a_strFrom, bCString const & a_strTo);
    virtual TSBool     RenameFile(bCString const & a_strFrom, bCString const & a_strTo);
    virtual TSBool     ExistsFile(bCString const & a_strPath) const;
    virtual TSI64      GetFileSize(bCString const & a_strPath) const; // -1
    virtual bCDateTime GetFileTime(bCString const & a_strPath);       // the time 0
    virtual TSBool     MakeAbsolutePath(bCString & a_strResult, bCString const & a_strPath);
    virtual TSBool     MakePath(bCString & a_strResult, bCString const & a_strDrive, bCString const & a_strDirectory,
                                bCString const & a_strName, bCString const & a_strExtension);
    // Cuts a path into drive ("C:"), directory (ending in "/"), name and
    // extension (from the last point on). Backslashes become slashes first.
    // A drive is only taken from a directory part. Always true.
    virtual TSBool SplitPath(bCString const & a_strPath, bCString & a_strDrive, bCString & a_strDirectory,
                             bCString & a_strName, bCString & a_strExtension);
    // Appends a slash unless the path ends in a slash or backslash; the empty
    // path becomes "/". Always true.
    virtual TSBool MakePathDir(bCString & a_strPath);
    virtual TSBool ChangeDir(bCString const & a_strPath);
    virtual TSBool MakeDir(bCString const & a_strPath);
    virtual TSBool DeleteDir(bCString const & a_strPath);
    // Both leave the list untouched by default.
    virtual TSBool FindFiles(bCString a_strPattern, bTObjArray<bCString> & a_arrFound);
    virtual TSBool FindDirectories(bCString a_strPattern, bTObjArray<bCString> & a_arrFound);

public:
    // Backslashes become slashes, then each "//" (taken from left to right,
    // in one pass) becomes "/": a run of three slashes becomes two.
    void MakeCommonFilename(bCString & a_strPath);
};

#endif
