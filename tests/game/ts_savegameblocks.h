#ifndef TS_SAVEGAMEBLOCKS_H_INCLUDED
#define TS_SAVEGAMEBLOCKS_H_INCLUDED

// A save game's bytes cut into its blocks, for the tests that compare saves:
// the archive header with the save's header (magic, tag, version), the info
// block, the preload chunks, the world block, the module chunks and the
// archive's string table. Empty when the bytes do not have that shape.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct SSaveGameBlocks
{
    std::string strHeader, strInfo, strPreload, strWorld, strModules, strTable;

    static std::uint32_t U32(std::string const & a_strBytes, size_t a_uAt)
    {
        std::uint32_t u32Value = 0;
        if (a_uAt + 4 <= a_strBytes.size())
            std::memcpy(&u32Value, a_strBytes.data() + a_uAt, 4);
        return u32Value;
    }

    // False when the bytes do not split.
    bool Split(std::string const & a_strBytes)
    {
        size_t const uTrailer = U32(a_strBytes, 10);
        if (a_strBytes.size() < 24 || uTrailer > a_strBytes.size() || uTrailer < 24)
            return false;
        size_t uAt = 24;
        strHeader  = a_strBytes.substr(0, uAt);
        auto Take  = [&](size_t a_uSize, std::string & a_strOut)
        {
            if (uAt + a_uSize > uTrailer)
                return false;
            a_strOut = a_strBytes.substr(uAt, a_uSize);
            uAt += a_uSize;
            return true;
        };
        auto Chunks = [&](std::string & a_strOut)
        {
            size_t              uEnd   = uAt + 4;
            std::uint32_t const uCount = U32(a_strBytes, uAt);
            for (std::uint32_t i = 0; i < uCount && uEnd + 24 <= uTrailer; ++i)
                uEnd += 24 + U32(a_strBytes, uEnd + 20);
            return Take(uEnd - uAt, a_strOut);
        };
        if (!Take(4 + U32(a_strBytes, uAt), strInfo) || !Chunks(strPreload) ||
            !Take(4 + U32(a_strBytes, uAt), strWorld) || !Chunks(strModules) || uAt != uTrailer)
            return false;
        strTable = a_strBytes.substr(uTrailer);
        return true;
    }
};

#endif
