#ifndef TS_MESHTESTING_H_INCLUDED
#define TS_MESHTESTING_H_INCLUDED

// Data blocks of the mesh resource written field by field, as the compiled
// files hold them, for the mesh tests, its fuzz target and its benchmark.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_types.h"

struct SMeshBlockElement
{
    TSU16 u16Stream;
    TSU16 u16Offset;
    TSU8  u8Type; // 0 FLOAT1 … 3 FLOAT4
    TSU8  u8Method;
    TSU8  u8Usage; // 0 position, 3 normal, 5 texture coordinate, 6 tangent
    TSU8  u8UsageIndex;
};

struct SMeshBlock
{
    std::vector<SMeshBlockElement> arrElements; // the end element is added
    std::string                    astrStreams[3];
    TSU32                          au32Strides[3] = {0, 0, 0};
    std::string                    strIndices;
    TSU32                          u32IndexFormat = 101;
    bool                           bInstancing    = false;
    // Sizes written in the record in place of the real ones (0: the real one).
    TSU32 au32SizeOverride[3]  = {0, 0, 0};
    TSU32 u32IndexSizeOverride = 0;
    // No end element in any of the 16 slots.
    bool bNoEnd = false;

    static void PutU16(std::string & a_str, TSU16 a_u16)
    {
        a_str.push_back(static_cast<char>(a_u16 & 0xFF));
        a_str.push_back(static_cast<char>(a_u16 >> 8));
    }
    static void PutU32(std::string & a_str, TSU32 a_u32)
    {
        for (TSI32 i = 0; i < 4; ++i)
            a_str.push_back(static_cast<char>((a_u32 >> (8 * i)) & 0xFF));
    }
    static void PutF32(std::string & a_str, TSF32 a_f)
    {
        TSU32 u32 = 0;
        std::memcpy(&u32, &a_f, 4);
        PutU32(a_str, u32);
    }
    static void PutElement(std::string & a_str, SMeshBlockElement const & a_Element)
    {
        PutU16(a_str, a_Element.u16Stream);
        PutU16(a_str, a_Element.u16Offset);
        a_str.push_back(static_cast<char>(a_Element.u8Type));
        a_str.push_back(static_cast<char>(a_Element.u8Method));
        a_str.push_back(static_cast<char>(a_Element.u8Usage));
        a_str.push_back(static_cast<char>(a_Element.u8UsageIndex));
    }
    static SMeshBlockElement End() { return SMeshBlockElement{255, 0, 17, 0, 0, 0}; }

    void WriteStreamDesc(std::string & a_str, TSU32 i) const
    {
        TSU32 const u32Size = au32SizeOverride[i] ? au32SizeOverride[i] : static_cast<TSU32>(astrStreams[i].size());
        PutU32(a_str, u32Size);
        PutU32(a_str, 0);                            // usage
        PutU32(a_str, 0);                            // flexible vertex format
        PutU32(a_str, u32Size ? 1 : 0);              // managed pool
        PutU32(a_str, u32Size ? au32Strides[i] : 0); // stride
    }
    void WriteIndexDesc(std::string & a_str) const
    {
        TSU32 const u32Size = u32IndexSizeOverride ? u32IndexSizeOverride : static_cast<TSU32>(strIndices.size());
        PutU32(a_str, u32Size);
        PutU32(a_str, 0);
        PutU32(a_str, u32Size ? u32IndexFormat : 0);
        PutU32(a_str, u32Size ? 1 : 0);
    }

    // Revision MS02: the 204-byte record, the bytes, the flag.
    std::string Version2() const
    {
        std::string strBlock;
        for (TSU32 i = 0; i < 16; ++i)
        {
            if (i < arrElements.size())
                PutElement(strBlock, arrElements[i]);
            else if (!bNoEnd && (i == arrElements.size() || i == arrElements.size() + 1))
                PutElement(strBlock, End());
            else
                PutElement(strBlock,
                           bNoEnd ? SMeshBlockElement{0, 0, 2, 0, 0, 0} : SMeshBlockElement{0, 0, 0, 0, 0, 0});
        }
        for (TSU32 i = 0; i < 3; ++i)
            WriteStreamDesc(strBlock, i);
        WriteIndexDesc(strBlock);
        for (std::string const & strStream : astrStreams)
            strBlock += strStream;
        strBlock += strIndices;
        strBlock.push_back(bInstancing ? 1 : 0);
        return strBlock;
    }

    // Revision MS01: three counted arrays, then the bytes; a_u32Streams
    // descriptions (more than three are refused).
    std::string Version1(TSU32 a_u32Streams = 3) const
    {
        std::string strBlock;
        strBlock.push_back(1);
        PutU32(strBlock, static_cast<TSU32>(arrElements.size() + 1));
        for (SMeshBlockElement const & Element : arrElements)
            PutElement(strBlock, Element);
        PutElement(strBlock, End());
        strBlock.push_back(1);
        PutU32(strBlock, a_u32Streams);
        for (TSU32 i = 0; i < a_u32Streams; ++i)
        {
            if (i < 3)
                WriteStreamDesc(strBlock, i);
            else
                strBlock.append(20, '\0');
        }
        strBlock.push_back(1);
        PutU32(strBlock, 1);
        WriteIndexDesc(strBlock);
        for (std::string const & strStream : astrStreams)
            strBlock += strStream;
        strBlock += strIndices;
        return strBlock;
    }

    // One stream of FLOAT3 positions and FLOAT2 texture coordinates
    // (TEXCOORD a_u8UVIndex), 32-bit indices.
    static SMeshBlock Triangles(std::vector<TSF32> const & a_arrPositions, std::vector<TSF32> const & a_arrUVs,
                                std::vector<TSU32> const & a_arrIndices, TSU8 a_u8UVIndex = 0)
    {
        SMeshBlock Block;
        Block.arrElements    = {{0, 0, 2, 0, 0, 0}, {0, 12, 1, 0, 5, a_u8UVIndex}};
        Block.au32Strides[0] = 20;
        for (std::size_t v = 0; v < a_arrPositions.size() / 3; ++v)
        {
            for (std::size_t k = 0; k < 3; ++k)
                PutF32(Block.astrStreams[0], a_arrPositions[3 * v + k]);
            for (std::size_t k = 0; k < 2; ++k)
                PutF32(Block.astrStreams[0], a_arrUVs[2 * v + k]);
        }
        Block.u32IndexFormat = 102;
        for (TSU32 u32Index : a_arrIndices)
            PutU32(Block.strIndices, u32Index);
        return Block;
    }
};

#endif
