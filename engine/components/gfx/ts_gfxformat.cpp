/*
 * Answers questions about surface formats from one constant table: a format's name, its bits per
 * pixel and the bytes of a chain of mip levels. The size calculation takes block-compressed
 * formats by their block size and all others by the bits in the table. Nothing is stored between
 * calls, and an unknown code gives null or 0.
 */
#include "engine/components/gfx/ts_gfxformat.h"

namespace
{
    // A four-character code as its 32-bit little-endian value.
    constexpr TSU32 FourCC(char const (&a_acCode)[5])
    {
        // Each character goes through the unsigned byte type so that a negative char cannot spread
        // its sign into the higher bytes. "DXT1" is 0x44, 0x58, 0x54, 0x31 and gives 0x31545844.
        // The array type of five admits exactly four characters and the terminator.
        return static_cast<TSU32>(static_cast<TSU8>(a_acCode[0])) |
               (static_cast<TSU32>(static_cast<TSU8>(a_acCode[1])) << 8) |
               (static_cast<TSU32>(static_cast<TSU8>(a_acCode[2])) << 16) |
               (static_cast<TSU32>(static_cast<TSU8>(a_acCode[3])) << 24);
    }

    struct SFormat
    {
        TSU32        m_u32Code;
        char const * m_pcName;
        TSU32        m_u32Bits;
    };

    // Every named format with its bits per pixel (0: no fixed size). The
    // packed video formats hold two pixels in 32 bits.
    constexpr SFormat s_arrFormats[] = {
        {20, "R8G8B8", 24},
        {21, "A8R8G8B8", 32},
        {22, "X8R8G8B8", 32},
        {23, "R5G6B5", 16},
        {24, "X1R5G5B5", 16},
        {25, "A1R5G5B5", 16},
        {26, "A4R4G4B4", 16},
        {27, "R3G3B2", 8},
        {28, "A8", 8},
        {29, "A8R3G3B2", 16},
        {30, "X4R4G4B4", 16},
        {31, "A2B10G10R10", 32},
        {32, "A8B8G8R8", 32},
        {33, "X8B8G8R8", 32},
        {34, "G16R16", 32},
        {35, "A2R10G10B10", 32},
        {36, "A16B16G16R16", 64},
        {40, "A8P8", 16},
        {41, "P8", 8},
        {50, "L8", 8},
        {51, "A8L8", 16},
        {52, "A4L4", 8},
        {60, "V8U8", 16},
        {61, "L6V5U5", 16},
        {62, "X8L8V8U8", 32},
        {63, "Q8W8V8U8", 32},
        {64, "V16U16", 32},
        {67, "A2W10V10U10", 32},
        {70, "D16_LOCKABLE", 16},
        {71, "D32", 32},
        {73, "D15S1", 16},
        {75, "D24S8", 32},
        {77, "D24X8", 32},
        {79, "D24X4S4", 32},
        {80, "D16", 16},
        {81, "L16", 16},
        {82, "D32F_LOCKABLE", 32},
        {83, "D24FS8", 32},
        {100, "VERTEXDATA", 0},
        {101, "INDEX16", 16},
        {102, "INDEX32", 32},
        {110, "Q16W16V16U16", 64},
        {111, "R16F", 16},
        {112, "G16R16F", 32},
        {113, "A16B16G16R16F", 64},
        {114, "R32F", 32},
        {115, "G32R32F", 64},
        {116, "A32B32G32R32F", 128},
        {117, "CxV8U8", 16},
        {FourCC("MET1"), "MET1", 0},
        {FourCC("DXT1"), "DXT1", 4},
        {FourCC("DXT2"), "DXT2", 8},
        {FourCC("YUY2"), "YUY2", 16},
        {FourCC("DXT3"), "DXT3", 8},
        {FourCC("DF24"), "DF24", 24},
        {FourCC("DXT4"), "DXT4", 8},
        {FourCC("DXT5"), "DXT5", 8},
        {FourCC("DF16"), "DF16", 16},
        {FourCC("GRGB"), "GRGB", 32},
        {FourCC("RGBG"), "RGBG", 32},
        {FourCC("NULL"), "NULL", 0},
        {FourCC("UYVY"), "UYVY", 16},
    };

    // Searches linearly and returns a pointer into the constant table, which stays valid for the
    // whole run.
    SFormat const * FindFormat(TSU32 a_u32Code)
    {
        for (SFormat const & Format : s_arrFormats)
            if (Format.m_u32Code == a_u32Code)
                return &Format;
        return nullptr;
    }

    // The 0 also tells g_GfxMipChainBytes that a format is not stored in blocks. A block format
    // missing here would be counted by its bits per pixel: a 1 x 1 level of DXT5 would come to 1
    // byte, not 16.
    TSU32 BlockBytes(TSU32 a_u32Format)
    {
        if (a_u32Format == FourCC("DXT1"))
            return 8;
        if (a_u32Format == FourCC("DXT2") || a_u32Format == FourCC("DXT3") || a_u32Format == FourCC("DXT4") ||
            a_u32Format == FourCC("DXT5"))
            return 16;
        return 0;
    }
} // namespace

char const * g_GfxFormatName(TSU32 a_u32Format)
{
    SFormat const * pFormat = FindFormat(a_u32Format);
    return pFormat ? pFormat->m_pcName : nullptr;
}

// A 0 has two meanings, no fixed size or unknown code; g_GfxFormatName tells them apart, since it
// returns null only for the unknown code.
TSU32 g_GfxBitsPerPixel(TSU32 a_u32Format)
{
    SFormat const * pFormat = FindFormat(a_u32Format);
    return pFormat ? pFormat->m_u32Bits : 0;
}

// An A8R8G8B8 image of 4 x 2 with three levels takes 32 + 8 + 4 = 44 bytes; with a_u32First 1 it
// takes 12. If a_u32First is not below a_u32Levels, the result is 0.
TSU64 g_GfxMipChainBytes(TSU32 a_u32Format, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth, TSU32 a_u32Levels,
                         TSU32 a_u32First)
{
    TSU32 const u32BlockBytes = BlockBytes(a_u32Format);
    TSU64 const u64Bits       = g_GfxBitsPerPixel(a_u32Format);
    bool const  bVolume       = a_u32Depth != 0;
    // The sides are widened to 64 bits because the product with the bits outgrows 32: 16384 x
    // 16384 pixels of 32 bits are 2 to the power of 33 bits.
    TSU64       u64W = a_u32Width, u64H = a_u32Height, u64D = bVolume ? a_u32Depth : 1;
    TSU64       u64Bytes = 0;
    // An image without pixels has no chain.
    if (!u64W || !u64H || !u64D)
        return 0;
    // A side that has reached 1 stays 1 while the others go on halving, as
    // in the device's own chain (256 x 1 has nine levels, down to 1 x 1).
    auto const Half = [](TSU64 a_u64Side) { return a_u64Side > 1 ? a_u64Side / 2 : a_u64Side; };
    for (TSU32 u32Level = 0; u32Level < a_u32Levels; ++u32Level)
    {
        // Levels before the first one wanted add no bytes but still run through the halving below,
        // which yields the size of the levels that follow.
        if (u32Level >= a_u32First)
        {
            // An 8 x 8 DXT1 image with four levels has 2 x 2 blocks and then three levels of one
            // block each: 32 + 8 + 8 + 8 = 56 bytes.
            if (u32BlockBytes)
                u64Bytes += (u64W / 4 ? u64W / 4 : 1) * (u64H / 4 ? u64H / 4 : 1) * u64D * u32BlockBytes;
            else
                u64Bytes += u64W * u64H * u64D * u64Bits / 8;
        }
        // Without this stop, a level count above the real chain length would add the 1 x 1 level
        // again and again.
        if (u64W == 1 && u64H == 1 && u64D == 1)
            break;
        u64W = Half(u64W);
        u64H = Half(u64H);
        if (bVolume)
            u64D = Half(u64D);
    }
    return u64Bytes;
}
