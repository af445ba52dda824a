#ifndef TS_ARCHIVIST_PAKBYTES_H_INCLUDED
#define TS_ARCHIVIST_PAKBYTES_H_INCLUDED

// Builds packed volumes byte by byte from the documented field layout, so
// that the tests compare the module's reader and writer against an
// independent expectation.

#include <cstring>
#include <string>
#include <vector>

#include "archivist/ts_compressor.h"
#include "bedrock/kernel/ts_types.h"

class CPakBytes
{
public:
    std::vector<TSU8> Bytes;

    CPakBytes & U32(TSU32 a_Value)
    {
        for (int i = 0; i < 4; ++i)
            Bytes.push_back(static_cast<TSU8>(a_Value >> (8 * i)));
        return *this;
    }
    CPakBytes & U64(TSU64 a_Value)
    {
        for (int i = 0; i < 8; ++i)
            Bytes.push_back(static_cast<TSU8>(a_Value >> (8 * i)));
        return *this;
    }
    CPakBytes & Raw(const std::vector<TSU8> & a_Data)
    {
        Bytes.insert(Bytes.end(), a_Data.begin(), a_Data.end());
        return *this;
    }
    // u32 length, then the characters and a zero when the length is not 0.
    CPakBytes & Str(const std::string & a_strText)
    {
        U32(static_cast<TSU32>(a_strText.size()));
        if (!a_strText.empty())
        {
            Bytes.insert(Bytes.end(), a_strText.begin(), a_strText.end());
            Bytes.push_back(0);
        }
        return *this;
    }
    // A folder record head: name, three times (given as one value each),
    // attributes, child count.
    CPakBytes & Folder(const std::string & a_strName, TSU32 a_Attributes, TSU32 a_Children, TSU64 a_Time = 0)
    {
        Str(a_strName).U64(a_Time).U64(a_Time).U64(a_Time);
        return U32(a_Attributes).U32(a_Children);
    }
    // A file record: name, offset, the 44-byte block.
    CPakBytes & File(const std::string & a_strName, TSU64 a_Offset, TSU32 a_Attributes, TSU32 a_Encryption,
                     TSU32 a_Compression, TSU32 a_Stored, TSU32 a_Decoded, TSU64 a_Time = 0)
    {
        Str(a_strName).U64(a_Offset).U64(a_Time).U64(a_Time).U64(a_Time);
        return U32(a_Attributes).U32(a_Encryption).U32(a_Compression).U32(a_Stored).U32(a_Decoded);
    }
    std::size_t Size() const { return Bytes.size(); }
};

// A whole volume: the header, the data region and the directory (scrambled
// when asked).
inline std::vector<TSU8> g_MakeVolume(const std::vector<TSU8> & a_Data, std::vector<TSU8> a_Directory,
                                      TSU32 a_ScrambleDirectory = 0, TSU32 a_Version = 1)
{
    if (a_ScrambleDirectory == 1)
    {
        CRKInternalEncryptor Scrambler;
        Scrambler.Encrypt(a_Directory.data(), static_cast<TSU32>(a_Directory.size()));
    }
    CPakBytes Volume;
    TSU64     DirectoryStart = 48 + a_Data.size();
    Volume.U32(a_Version).U32(0).U32(0).U32(a_ScrambleDirectory).U32(0).U32(0);
    Volume.U64(48).U64(DirectoryStart).U64(DirectoryStart + a_Directory.size());
    Volume.Raw(a_Data).Raw(a_Directory);
    return Volume.Bytes;
}

inline void g_PatchU32(std::vector<TSU8> & a_Bytes, std::size_t a_Offset, TSU32 a_Value)
{
    for (int i = 0; i < 4; ++i)
        a_Bytes[a_Offset + i] = static_cast<TSU8>(a_Value >> (8 * i));
}

inline void g_PatchU64(std::vector<TSU8> & a_Bytes, std::size_t a_Offset, TSU64 a_Value)
{
    for (int i = 0; i < 8; ++i)
        a_Bytes[a_Offset + i] = static_cast<TSU8>(a_Value >> (8 * i));
}

#endif
