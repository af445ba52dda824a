// The byte-code container of the stand-in's shader compiler: writing it,
// walking its tokens and reading its constant table back.

#include "ts_d3dxshadercode.h"

#include "ts_d3d9device.h"
#include "ts_d3dx9.h"

#include <cstring>
#include <utility>

namespace d3d9
{
    namespace
    {
        // Builds, walks and reads a token stream whose metadata travels in comment blocks between
        // a version token and an end token. BuildShaderCode writes the blocks in a fixed order.
        // CountShaderTokens is the one bounds check: FindShaderComment and both exported queries
        // rely on its count, and ReadShaderConstants reaches its table through FindShaderComment.
        // No state is shared. The writer and ReadShaderConstants must agree on the entry layout,
        // so a change to one needs the same change to the other.
        constexpr TSU32 s_u32CommentOpcode = 0x0000FFFEu;
        constexpr TSU32 s_u32EntryTokens   = 5; // name offset, then eight u16 fields
        // Counts tokens, not bytes: the walk gives up after 1,048,576 of them.
        constexpr TSU32 s_u32MaxShaderSize = 1u << 20;

        // The first character lands in the lowest byte, so 'H','A','S','H' gives 0x48534148. Going
        // through TSU8 keeps a negative char from spreading sign bits over the other bytes.
        constexpr TSU32 FourCC(char a, char b, char c, char d)
        {
            return static_cast<TSU32>(static_cast<TSU8>(a)) | static_cast<TSU32>(static_cast<TSU8>(b)) << 8 |
                   static_cast<TSU32>(static_cast<TSU8>(c)) << 16 | static_cast<TSU32>(static_cast<TSU8>(d)) << 24;
        }
        constexpr TSU32 s_u32TableCode   = FourCC('C', 'T', 'A', 'B');
        constexpr TSU32 s_u32HashCode    = FourCC('H', 'A', 'S', 'H');
        constexpr TSU32 s_u32ProgramCode = FourCC('C', 'O', 'D', 'E');

        // The kind sits in the high half: 0xFFFE0300 passes, while the comment token 0x0000FFFE
        // does not.
        bool IsVersionToken(TSU32 a_u32Token)
        {
            TSU32 const u32Kind = a_u32Token & 0xFFFF0000u;
            return u32Kind == 0xFFFE0000u || u32Kind == 0xFFFF0000u;
        }

        // Widening before the shift keeps the arithmetic unsigned. Pack(2, 5) gives 0x00050002.
        TSU32 Pack(TSU16 a_u16Low, TSU16 a_u16High)
        {
            return static_cast<TSU32>(a_u16Low) | static_cast<TSU32>(a_u16High) << 16;
        }

        void AppendComment(std::vector<TSU32> & a_arrTokens, TSU32 a_u32Code, std::vector<TSU32> const & a_arrBody)
        {
            // The length includes the code token, so the two-token hash body is announced as
            // 0x0003FFFE.
            a_arrTokens.push_back(s_u32CommentOpcode | static_cast<TSU32>(a_arrBody.size() + 1) << 16);
            a_arrTokens.push_back(a_u32Code);
            a_arrTokens.insert(a_arrTokens.end(), a_arrBody.begin(), a_arrBody.end());
        }
    } // namespace

    std::vector<TSU32> BuildShaderCode(TSU32 a_u32Version, std::vector<SShaderConstant> const & a_arrConstants,
                                       TSU64 a_u64SourceHash, std::vector<TSU32> const * a_pProgram)
    {
        // The table: count and entries, then the names.
        TSU32 const        u32Fixed = 1 + static_cast<TSU32>(a_arrConstants.size()) * s_u32EntryTokens;
        std::vector<TSU8>  arrNames;
        std::vector<TSU32> arrTable;
        arrTable.push_back(static_cast<TSU32>(a_arrConstants.size()));
        for (SShaderConstant const & Constant : a_arrConstants)
        {
            // Offsets are in bytes from the count token. With two constants the fixed part is 11
            // tokens, so a first name "ab" starts at 44 and the second, after its terminator, at
            // 47.
            arrTable.push_back(u32Fixed * 4 + static_cast<TSU32>(arrNames.size()));
            arrNames.insert(arrNames.end(), Constant.m_strName.begin(), Constant.m_strName.end());
            arrNames.push_back(0);
            arrTable.push_back(Pack(Constant.m_u16RegisterSet, Constant.m_u16RegisterIndex));
            arrTable.push_back(Pack(Constant.m_u16RegisterCount, Constant.m_u16Class));
            arrTable.push_back(Pack(Constant.m_u16Type, Constant.m_u16Rows));
            arrTable.push_back(Pack(Constant.m_u16Columns, Constant.m_u16Elements));
        }
        // Rounds up to whole tokens: 7 bytes of names become 8.
        arrNames.resize((arrNames.size() + 3) / 4 * 4, 0);
        size_t const Start = arrTable.size();
        arrTable.resize(Start + arrNames.size() / 4);
        // Without constants the table is just its zero count, which ReadShaderConstants accepts as
        // an empty list.
        if (!arrNames.empty())
            std::memcpy(arrTable.data() + Start, arrNames.data(), arrNames.size());

        std::vector<TSU32> arrTokens;
        arrTokens.push_back(a_u32Version);
        AppendComment(arrTokens, s_u32TableCode, arrTable);
        // Low half first, then the high half.
        AppendComment(arrTokens, s_u32HashCode,
                      {static_cast<TSU32>(a_u64SourceHash), static_cast<TSU32>(a_u64SourceHash >> 32)});
        if (a_pProgram)
            AppendComment(arrTokens, s_u32ProgramCode, *a_pProgram);
        arrTokens.push_back(s_u32ShaderEndToken);
        return arrTokens;
    }

    TSU32 CountShaderTokens(TSU32 const * a_pFunction, TSU32 a_u32MaxTokens)
    {
        if (!a_pFunction || a_u32MaxTokens == 0 || !IsVersionToken(a_pFunction[0]))
            return 0;
        TSU32 i = 1;
        while (i < a_u32MaxTokens)
        {
            TSU32 const u32Token = a_pFunction[i];
            if (u32Token == s_u32ShaderEndToken)
                return i + 1;
            if ((u32Token & 0xFFFFu) == s_u32CommentOpcode)
            {
                // A comment's body may hold any value, the end token included.
                TSU32 const u32Length = (u32Token >> 16) & 0x7FFFu;
                // The body must end before the limit. With a limit of 10 and the comment at 4, a
                // length of 5 ends at token 9 and passes; 6 would reach token 10 and is refused.
                // Comparing with the remainder also avoids an overflowing sum.
                if (u32Length >= a_u32MaxTokens - i)
                    return 0;
                // Stops on the body's last token; the increment below then moves to the next one.
                i += u32Length;
            }
            ++i;
        }
        return 0;
    }

    TSU32 const * FindShaderComment(TSU32 const * a_pFunction, TSU32 a_u32Code, TSU32 & a_u32Tokens)
    {
        a_u32Tokens           = 0;
        // Counting first proves that each comment length stays inside the function, so the loop
        // need not check again. A count of 0 skips the loop.
        TSU32 const u32Tokens = CountShaderTokens(a_pFunction, s_u32MaxShaderSize);
        for (TSU32 i = 1; i + 1 < u32Tokens; ++i)
        {
            TSU32 const u32Token = a_pFunction[i];
            if ((u32Token & 0xFFFFu) != s_u32CommentOpcode)
                continue;
            TSU32 const u32Length = (u32Token >> 16) & 0x7FFFu;
            // A comment of length 0 has no code token, and the token after it is not its own.
            if (u32Length != 0 && a_pFunction[i + 1] == a_u32Code)
            {
                a_u32Tokens = u32Length - 1;
                // Points into the caller's function, so it is valid only as long as that memory.
                return a_pFunction + i + 2;
            }
            i += u32Length;
        }
        return nullptr;
    }

    bool ReadShaderConstants(TSU32 const * a_pFunction, std::vector<SShaderConstant> & a_arrConstants)
    {
        a_arrConstants.clear();
        TSU32               u32Size = 0; // tokens of the table
        TSU32 const * const pTable  = FindShaderComment(a_pFunction, s_u32TableCode, u32Size);
        if (!pTable || u32Size == 0)
            return false;
        TSU32 const u32Count = pTable[0];
        // Dividing avoids the overflow that multiplying an arbitrary count could cause. A table of
        // 13 tokens has room for (13 - 1) / 5 = 2 entries.
        if (u32Count > (u32Size - 1) / s_u32EntryTokens)
            return false;
        char const * pcBytes  = reinterpret_cast<char const *>(pTable);
        TSU32 const  u32Bytes = u32Size * 4;
        for (TSU32 c = 0; c < u32Count; ++c)
        {
            TSU32 const * pEntry    = pTable + 1 + c * s_u32EntryTokens;
            TSU32 const   u32Offset = pEntry[0];
            // A failure from here on leaves the constants already read in the list, so the result
            // must be checked before using it. Passing this test also keeps the length given to
            // memchr above zero.
            if (u32Offset >= u32Bytes)
                return false;
            void const * pEnd = std::memchr(pcBytes + u32Offset, 0, u32Bytes - u32Offset);
            if (!pEnd)
                return false;
            SShaderConstant Constant;
            Constant.m_strName.assign(pcBytes + u32Offset, static_cast<char const *>(pEnd));
            // Undoes Pack: the cast keeps the low half, the shift brings down the high one.
            Constant.m_u16RegisterSet   = static_cast<TSU16>(pEntry[1]);
            Constant.m_u16RegisterIndex = static_cast<TSU16>(pEntry[1] >> 16);
            Constant.m_u16RegisterCount = static_cast<TSU16>(pEntry[2]);
            Constant.m_u16Class         = static_cast<TSU16>(pEntry[2] >> 16);
            Constant.m_u16Type          = static_cast<TSU16>(pEntry[3]);
            Constant.m_u16Rows          = static_cast<TSU16>(pEntry[3] >> 16);
            Constant.m_u16Columns       = static_cast<TSU16>(pEntry[4]);
            Constant.m_u16Elements      = static_cast<TSU16>(pEntry[4] >> 16);
            a_arrConstants.push_back(std::move(Constant));
        }
        return true;
    }

    TSU64 HashShaderSource(char const * a_pcText, size_t a_Length)
    {
        TSU64 u64Hash = 0xCBF29CE484222325ull;
        for (size_t i = 0; i < a_Length; ++i)
        {
            // The unsigned cast makes the hash independent of whether char is signed; a byte 0xE9
            // would otherwise flip the upper bits too. The XOR must precede the multiplication,
            // which wraps modulo 2^64.
            u64Hash ^= static_cast<TSU8>(a_pcText[i]);
            u64Hash *= 0x100000001B3ull;
        }
        return u64Hash;
    }
} // namespace d3d9

extern "C" TSU32 D3DXGetShaderVersion(TSU32 const * a_pFunction)
{
    // The count is 0 for a null pointer, so the first token is read only after the walk has
    // succeeded.
    return d3d9::CountShaderTokens(a_pFunction, d3d9::s_u32MaxShaderSize) ? a_pFunction[0] : 0;
}

extern "C" TSU32 D3DXGetShaderSize(TSU32 const * a_pFunction)
{
    // In bytes, end token included; the token limit keeps the product within 32 bits.
    return d3d9::CountShaderTokens(a_pFunction, d3d9::s_u32MaxShaderSize) * 4;
}
