// The files a writer keeps for the process: for each path the key of what
// was written there last (everything the file was made from) and the
// file's bytes as the write put them on disk. A file asked for
// again with the same key, and still byte for byte as written, needs no new
// build: it stays as it is. A different key, or a file changed or removed
// since, is a miss (and forgets the path) and the caller builds and writes
// it again. A bounded number of files is kept, the most recently used
// first; a file larger than the bound is not kept.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"

class bCMemoryStream;

class iCKeptFiles
{
public:
    iCKeptFiles(std::size_t a_uFiles, TSU64 a_u64FileBytes) : m_uFiles(a_uFiles), m_u64FileBytes(a_u64FileBytes) {}

    // True when the path's kept file has the key and is still on disk as
    // written; an empty key never hits.
    bool IsStillWritten(bCString const & a_strPath, std::string const & a_strKey);
    // Keeps the file just written at the path from the key's inputs, whose
    // bytes are the whole of a_Written as the writer handed them to the
    // file layer (the file is not read back); nothing is kept for an empty
    // key or a file larger than the bound.
    void Keep(bCString const & a_strPath, std::string && a_strKey, bCMemoryStream & a_Written);
    // Forgets every kept file; answers how many there were.
    int Forget();

    // The file's whole bytes, when it is there and no larger than the bound.
    static bool ReadFile(bCString const & a_strPath, TSU64 a_u64MaxBytes, std::string & a_strBytes);

private:
    struct SKept
    {
        std::string strPath;
        std::string strKey;
        std::string strBytes;
    };

    std::size_t const  m_uFiles;
    TSU64 const        m_u64FileBytes;
    std::mutex         m_Lock;
    std::vector<SKept> m_arrFiles; // the most recently used first
};
