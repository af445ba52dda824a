// The stand-in's own file formats: DDS (textures, cube maps and volumes with
// their mip chains, DXT1-5 and the uncompressed formats by their masks or
// format codes), TGA (24 and 32 bits, uncompressed and run-length) and BMP (24
// and 32 bits, bottom-up or top-down), and the dispatch by magic bytes. PNG
// and JPEG are in ts_d3dximagelib.cpp.

#include "ts_d3dximage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace d3d9
{
    namespace image
    {
        // PNG and JPEG, from ts_d3dximagelib.cpp.
        bool IsPNG(TSU8 const * a_pData, std::size_t a_Size);
        bool IsJPG(TSU8 const * a_pData, std::size_t a_Size);

        namespace
        {
            TSU32 Read32(TSU8 const * a_p)
            {
                return static_cast<TSU32>(a_p[0]) | (static_cast<TSU32>(a_p[1]) << 8) |
                       (static_cast<TSU32>(a_p[2]) << 16) | (static_cast<TSU32>(a_p[3]) << 24);
            }
            TSU16 Read16(TSU8 const * a_p)
            {
                return static_cast<TSU16>(a_p[0] | (a_p[1] << 8));
            }
            void Put32(std::vector<TSU8> & a_arrOut, TSU32 a_u32Value)
            {
                for (TSU32 i = 0; i < 4; ++i)
                    a_arrOut.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
            }
            void Put16(std::vector<TSU8> & a_arrOut, TSU32 a_u32Value)
            {
                a_arrOut.push_back(static_cast<TSU8>(a_u32Value));
                a_arrOut.push_back(static_cast<TSU8>(a_u32Value >> 8));
            }

            bool Fail(std::string & a_strError, char const * a_pcText)
            {
                a_strError = a_pcText;
                return false;
            }

            TSU32 FullChain(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth)
            {
                TSU32 const u32Largest = std::max({a_u32Width, a_u32Height, a_u32Depth});
                TSU32       u32Levels  = 1;
                while ((u32Largest >> u32Levels) > 0)
                    ++u32Levels;
                return u32Levels;
            }

            // --- DDS ----------------------------------------------------------

            constexpr TSU32       DDSD_CAPS          = 0x1;
            constexpr TSU32       DDSD_HEIGHT        = 0x2;
            constexpr TSU32       DDSD_WIDTH         = 0x4;
            constexpr TSU32       DDSD_PITCH         = 0x8;
            constexpr TSU32       DDSD_PIXELFORMAT   = 0x1000;
            constexpr TSU32       DDSD_MIPMAPCOUNT   = 0x20000;
            constexpr TSU32       DDSD_LINEARSIZE    = 0x80000;
            constexpr TSU32       DDSD_DEPTH         = 0x800000;
            constexpr TSU32       DDPF_ALPHAPIXELS   = 0x1;
            constexpr TSU32       DDPF_ALPHA         = 0x2;
            constexpr TSU32       DDPF_FOURCC        = 0x4;
            constexpr TSU32       DDPF_RGB           = 0x40;
            constexpr TSU32       DDPF_LUMINANCE     = 0x20000;
            constexpr TSU32       DDPF_BUMPLUMINANCE = 0x40000;
            constexpr TSU32       DDPF_BUMPDUDV      = 0x80000;
            constexpr TSU32       DDSCAPS_COMPLEX    = 0x8;
            constexpr TSU32       DDSCAPS_TEXTURE    = 0x1000;
            constexpr TSU32       DDSCAPS_MIPMAP     = 0x400000;
            constexpr TSU32       DDSCAPS2_CUBEMAP   = 0x200;
            constexpr TSU32       DDSCAPS2_ALLFACES  = 0xFC00;
            constexpr TSU32       DDSCAPS2_VOLUME    = 0x200000;
            constexpr std::size_t g_DDSHeader        = 128; // magic and header

            struct SMasks
            {
                D3DFORMAT m_enuFormat;
                TSU32     m_u32Kind; // the pixel-format flags without ALPHAPIXELS
                TSU32     m_u32Bits;
                TSU32     m_u32R, m_u32G, m_u32B, m_u32A;
            };

            constexpr SMasks g_arrMasks[] = {
                {D3DFMT_A8R8G8B8, DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                {D3DFMT_X8R8G8B8, DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0},
                {D3DFMT_R8G8B8, DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0},
                {D3DFMT_R5G6B5, DDPF_RGB, 16, 0xF800, 0x7E0, 0x1F, 0},
                {D3DFMT_A1R5G5B5, DDPF_RGB, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
                {D3DFMT_X1R5G5B5, DDPF_RGB, 16, 0x7C00, 0x3E0, 0x1F, 0},
                {D3DFMT_A4R4G4B4, DDPF_RGB, 16, 0xF00, 0xF0, 0xF, 0xF000},
                {D3DFMT_X4R4G4B4, DDPF_RGB, 16, 0xF00, 0xF0, 0xF, 0},
                {D3DFMT_R3G3B2, DDPF_RGB, 8, 0xE0, 0x1C, 0x3, 0},
                {D3DFMT_A8R3G3B2, DDPF_RGB, 16, 0xE0, 0x1C, 0x3, 0xFF00},
                {D3DFMT_A8B8G8R8, DDPF_RGB, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                {D3DFMT_X8B8G8R8, DDPF_RGB, 32, 0xFF, 0xFF00, 0xFF0000, 0},
                {D3DFMT_A2B10G10R10, DDPF_RGB, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
                {D3DFMT_A2R10G10B10, DDPF_RGB, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},
                {D3DFMT_G16R16, DDPF_RGB, 32, 0xFFFF, 0xFFFF0000, 0, 0},
                {D3DFMT_L8, DDPF_LUMINANCE, 8, 0xFF, 0, 0, 0},
                {D3DFMT_A8L8, DDPF_LUMINANCE, 16, 0xFF, 0, 0, 0xFF00},
                {D3DFMT_A4L4, DDPF_LUMINANCE, 8, 0xF, 0, 0, 0xF0},
                {D3DFMT_L16, DDPF_LUMINANCE, 16, 0xFFFF, 0, 0, 0},
                {D3DFMT_A8, DDPF_ALPHA, 8, 0, 0, 0, 0xFF},
                {D3DFMT_V8U8, DDPF_BUMPDUDV, 16, 0xFF, 0xFF00, 0, 0},
                {D3DFMT_Q8W8V8U8, DDPF_BUMPDUDV, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                {D3DFMT_V16U16, DDPF_BUMPDUDV, 32, 0xFFFF, 0xFFFF0000, 0, 0},
                {D3DFMT_A2W10V10U10, DDPF_BUMPDUDV, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
                {D3DFMT_X8L8V8U8, DDPF_BUMPLUMINANCE, 32, 0xFF, 0xFF00, 0xFF0000, 0},
                {D3DFMT_L6V5U5, DDPF_BUMPLUMINANCE, 16, 0x1F, 0x3E0, 0xFC00, 0},
            };

            // Formats stored by their format code in the four-character field.
            constexpr D3DFORMAT g_arrCoded[] = {D3DFMT_A16B16G16R16, D3DFMT_Q16W16V16U16,  D3DFMT_R16F,
                                                D3DFMT_G16R16F,      D3DFMT_A16B16G16R16F, D3DFMT_R32F,
                                                D3DFMT_G32R32F,      D3DFMT_A32B32G32R32F, D3DFMT_CxV8U8};

            bool FormatFromPixelFormat(TSU8 const * a_pPF, D3DFORMAT & a_enuFormat)
            {
                TSU32 const u32Flags = Read32(a_pPF + 4);
                if (u32Flags & DDPF_FOURCC)
                {
                    TSU32 const u32Code = Read32(a_pPF + 8);
                    if (IsCompressed(static_cast<D3DFORMAT>(u32Code)))
                    {
                        a_enuFormat = static_cast<D3DFORMAT>(u32Code);
                        return true;
                    }
                    for (D3DFORMAT enuFormat : g_arrCoded)
                        if (u32Code == static_cast<TSU32>(enuFormat))
                        {
                            a_enuFormat = enuFormat;
                            return true;
                        }
                    return false;
                }
                TSU32 const u32Kind =
                    u32Flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA | DDPF_BUMPDUDV | DDPF_BUMPLUMINANCE);
                TSU32 const u32Bits = Read32(a_pPF + 12);
                TSU32 const u32R = Read32(a_pPF + 16), u32G = Read32(a_pPF + 20), u32B = Read32(a_pPF + 24);
                TSU32 const u32A = (u32Flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? Read32(a_pPF + 28) : 0;
                for (SMasks const & Masks : g_arrMasks)
                    if (Masks.m_u32Kind == u32Kind && Masks.m_u32Bits == u32Bits && Masks.m_u32R == u32R &&
                        Masks.m_u32G == u32G && Masks.m_u32B == u32B && Masks.m_u32A == u32A)
                    {
                        a_enuFormat = Masks.m_enuFormat;
                        return true;
                    }
                return false;
            }

            void WritePixelFormat(D3DFORMAT a_enuFormat, std::vector<TSU8> & a_arrOut)
            {
                Put32(a_arrOut, 32);
                for (SMasks const & Masks : g_arrMasks)
                    if (Masks.m_enuFormat == a_enuFormat)
                    {
                        Put32(a_arrOut,
                              Masks.m_u32Kind | (Masks.m_u32A && Masks.m_u32Kind != DDPF_ALPHA ? DDPF_ALPHAPIXELS : 0));
                        Put32(a_arrOut, 0);
                        Put32(a_arrOut, Masks.m_u32Bits);
                        Put32(a_arrOut, Masks.m_u32R);
                        Put32(a_arrOut, Masks.m_u32G);
                        Put32(a_arrOut, Masks.m_u32B);
                        Put32(a_arrOut, Masks.m_u32A);
                        return;
                    }
                Put32(a_arrOut, DDPF_FOURCC);
                Put32(a_arrOut, a_enuFormat);
                for (TSU32 i = 0; i < 5; ++i)
                    Put32(a_arrOut, 0);
            }

            bool ReadDDSHeader(TSU8 const * a_pData, std::size_t a_Size, SInfo & a_Info, TSU32 & a_u32Faces,
                               std::string & a_strError)
            {
                if (a_Size < g_DDSHeader || std::memcmp(a_pData, "DDS ", 4) != 0)
                    return Fail(a_strError, "DDS: the file is shorter than its header or lacks the magic \"DDS \"");
                TSU8 const * pHeader = a_pData + 4;
                if (Read32(pHeader) != 124 || Read32(pHeader + 72) != 32)
                    return Fail(a_strError, "DDS: the header sizes are not 124 and 32");
                TSU32 const u32Flags = Read32(pHeader + 4);
                a_Info.m_u32Height   = Read32(pHeader + 8);
                a_Info.m_u32Width    = Read32(pHeader + 12);
                TSU32 const u32Caps2 = Read32(pHeader + 108);
                if (a_Info.m_u32Width == 0 || a_Info.m_u32Height == 0 || a_Info.m_u32Width > g_u32MaxImageSide ||
                    a_Info.m_u32Height > g_u32MaxImageSide)
                    return Fail(a_strError, "DDS: a side is 0 or larger than 16384");
                a_Info.m_u32Depth = 1;
                a_Info.m_enuType  = D3DRTYPE_TEXTURE;
                a_u32Faces        = 1;
                if (u32Caps2 & DDSCAPS2_CUBEMAP)
                {
                    if ((u32Caps2 & DDSCAPS2_ALLFACES) != DDSCAPS2_ALLFACES)
                        return Fail(a_strError, "DDS: a cube map without all six faces");
                    if (a_Info.m_u32Width != a_Info.m_u32Height)
                        return Fail(a_strError, "DDS: a cube map whose faces are not square");
                    a_Info.m_enuType = D3DRTYPE_CUBETEXTURE;
                    a_u32Faces       = 6;
                }
                else if ((u32Caps2 & DDSCAPS2_VOLUME) && (u32Flags & DDSD_DEPTH))
                {
                    a_Info.m_u32Depth = Read32(pHeader + 20);
                    if (a_Info.m_u32Depth == 0 || a_Info.m_u32Depth > g_u32MaxImageSide)
                        return Fail(a_strError, "DDS: a volume depth of 0 or above 16384");
                    a_Info.m_enuType = D3DRTYPE_VOLUMETEXTURE;
                }
                TSU32 const u32Mips = (u32Flags & DDSD_MIPMAPCOUNT) ? Read32(pHeader + 24) : 0;
                a_Info.m_u32Levels  = u32Mips ? u32Mips : 1;
                if (a_Info.m_u32Levels > FullChain(a_Info.m_u32Width, a_Info.m_u32Height, a_Info.m_u32Depth))
                    return Fail(a_strError, "DDS: more mip levels than the sizes allow");
                if (!FormatFromPixelFormat(pHeader + 72, a_Info.m_enuFormat))
                    return Fail(a_strError, "DDS: an unknown pixel format or four-character code");
                if (IsCompressed(a_Info.m_enuFormat) &&
                    ((a_Info.m_u32Width % 4) || (a_Info.m_u32Height % 4) || a_Info.m_enuType == D3DRTYPE_VOLUMETEXTURE))
                    return Fail(a_strError, "DDS: a DXT image whose sides are not multiples of 4");
                a_Info.m_enuFile = EFile::DDS;
                return true;
            }

            // --- TGA -----------------------------------------------------------------

            struct STGAHeader
            {
                TSU32       m_u32Width, m_u32Height, m_u32Bytes;
                bool        m_bRunLength, m_bTopDown, m_bRightToLeft;
                std::size_t m_Pixels; // offset of the pixel data
            };

            bool ReadTGAHeader(TSU8 const * a_pData, std::size_t a_Size, STGAHeader & a_Header,
                               std::string & a_strError)
            {
                if (a_Size < 18)
                    return Fail(a_strError, "TGA: the file is shorter than its header");
                TSU8 const u8Type = a_pData[2];
                if (a_pData[1] != 0 || (u8Type != 2 && u8Type != 10))
                    return Fail(a_strError, "TGA: not a true-colour image (colour maps and grey images are not read)");
                a_Header.m_u32Width  = Read16(a_pData + 12);
                a_Header.m_u32Height = Read16(a_pData + 14);
                TSU8 const u8Bits    = a_pData[16];
                if (u8Bits != 24 && u8Bits != 32)
                    return Fail(a_strError, "TGA: pixels of neither 24 nor 32 bits");
                if (a_Header.m_u32Width == 0 || a_Header.m_u32Height == 0)
                    return Fail(a_strError, "TGA: a side is 0");
                a_Header.m_u32Bytes     = u8Bits / 8u;
                a_Header.m_bRunLength   = u8Type == 10;
                a_Header.m_bTopDown     = (a_pData[17] & 0x20) != 0;
                a_Header.m_bRightToLeft = (a_pData[17] & 0x10) != 0;
                a_Header.m_Pixels       = 18 + static_cast<std::size_t>(a_pData[0]);
                if (a_Header.m_Pixels > a_Size)
                    return Fail(a_strError, "TGA: the image identifier runs past the end");
                TSU64 const u64Pixels = static_cast<TSU64>(a_Header.m_u32Width) * a_Header.m_u32Height;
                TSU64 const u64Left   = a_Size - a_Header.m_Pixels;
                // Raw pixels must all be there; a run packet covers at most
                // 128 pixels with at least 1 + bytes-per-pixel bytes.
                if (!a_Header.m_bRunLength ? u64Left < u64Pixels * a_Header.m_u32Bytes : u64Left * 128 < u64Pixels * 1)
                    return Fail(a_strError, "TGA: the pixel data is shorter than the image");
                return true;
            }

            // --- BMP -----------------------------------------------------------------

            struct SBMPHeader
            {
                TSU32       m_u32Width, m_u32Height, m_u32Bytes;
                bool        m_bTopDown, m_bAlpha;
                std::size_t m_Pixels;
                TSU32       m_u32Stride;
                TSU32       m_arrMasks[4]; // red, green, blue, alpha
            };

            bool ReadBMPHeader(TSU8 const * a_pData, std::size_t a_Size, SBMPHeader & a_Header,
                               std::string & a_strError)
            {
                if (a_Size < 54 || a_pData[0] != 'B' || a_pData[1] != 'M')
                    return Fail(a_strError, "BMP: the file is shorter than its headers or lacks the magic \"BM\"");
                TSU32 const u32Offset      = Read32(a_pData + 10);
                TSU32 const u32Info        = Read32(a_pData + 14);
                TSI32 const iWidth         = static_cast<TSI32>(Read32(a_pData + 18));
                TSI32 const iHeight        = static_cast<TSI32>(Read32(a_pData + 22));
                TSU16 const u16Planes      = Read16(a_pData + 26);
                TSU16 const u16Bits        = Read16(a_pData + 28);
                TSU32 const u32Compression = Read32(a_pData + 30);
                if (u32Info != 40 && u32Info != 108 && u32Info != 124)
                    return Fail(a_strError, "BMP: an unknown information header");
                if (u16Planes != 1 || (u16Bits != 24 && u16Bits != 32))
                    return Fail(a_strError, "BMP: pixels of neither 24 nor 32 bits");
                if (iWidth <= 0 || iHeight == 0 || iHeight == INT32_MIN ||
                    iWidth > static_cast<TSI32>(g_u32MaxImageSide) ||
                    std::abs(iHeight) > static_cast<TSI32>(g_u32MaxImageSide))
                    return Fail(a_strError, "BMP: a side is 0 or larger than 16384");
                a_Header.m_u32Width  = static_cast<TSU32>(iWidth);
                a_Header.m_u32Height = static_cast<TSU32>(std::abs(iHeight));
                a_Header.m_bTopDown  = iHeight < 0;
                a_Header.m_u32Bytes  = u16Bits / 8u;
                // Plain 32-bit pixels keep their fourth byte unused; masks
                // say where the colours are and whether there is alpha.
                TSU32 arrMasks[4] = {0xFF0000, 0xFF00, 0xFF, 0};
                if (u32Compression == 3)
                {
                    if (u16Bits != 32 || a_Size < 14 + static_cast<std::size_t>(u32Info == 40 ? 52 : 56))
                        return Fail(a_strError, "BMP: bit fields without their masks");
                    for (TSU32 i = 0; i < (u32Info == 40 ? 3u : 4u); ++i)
                        arrMasks[i] = Read32(a_pData + 54 + 4 * i);
                    // Only the byte-aligned orders of the channels are read.
                    for (TSU32 i = 0; i < 4; ++i)
                        if (arrMasks[i] != 0 && arrMasks[i] != 0xFF && arrMasks[i] != 0xFF00 &&
                            arrMasks[i] != 0xFF0000 && arrMasks[i] != 0xFF000000)
                            return Fail(a_strError, "BMP: bit-field masks that are not whole bytes");
                }
                else if (u32Compression != 0)
                    return Fail(a_strError, "BMP: compressed pixels are not read");
                std::memcpy(a_Header.m_arrMasks, arrMasks, sizeof(arrMasks));
                a_Header.m_bAlpha    = arrMasks[3] != 0;
                a_Header.m_u32Stride = (a_Header.m_u32Width * a_Header.m_u32Bytes + 3) & ~3u;
                a_Header.m_Pixels    = u32Offset;
                if (u32Offset < 14 + u32Info || u32Offset > a_Size ||
                    static_cast<TSU64>(a_Header.m_u32Stride) * a_Header.m_u32Height > a_Size - u32Offset)
                    return Fail(a_strError, "BMP: the pixel data is shorter than the image or lies outside the file");
                return true;
            }

            TSU32 MaskShift(TSU32 a_u32Mask)
            {
                return a_u32Mask ? static_cast<TSU32>(std::countr_zero(a_u32Mask)) : 0;
            }

        } // namespace

        bool MakeARGB(SPicture & a_Picture, TSU32 a_u32Width, TSU32 a_u32Height, bool a_bAlpha)
        {
            a_Picture.m_enuFormat = a_bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            a_Picture.m_u32Width  = a_u32Width;
            a_Picture.m_u32Height = a_u32Height;
            a_Picture.m_u32Depth  = 1;
            return a_Picture.Allocate();
        }

        bool ToARGB(SPicture const & a_Picture, std::vector<TSU8> & a_arrARGB)
        {
            if (!CanConvert(a_Picture.m_enuFormat) || a_Picture.m_u32Width == 0 || a_Picture.m_u32Height == 0 ||
                a_Picture.m_u32Width > g_u32MaxImageSide || a_Picture.m_u32Height > g_u32MaxImageSide)
                return false;
            std::size_t const Pixels = static_cast<std::size_t>(a_Picture.m_u32Width) * a_Picture.m_u32Height;
            a_arrARGB.resize(Pixels * 4);
            if (a_Picture.m_enuFormat == D3DFMT_A8R8G8B8 || a_Picture.m_enuFormat == D3DFMT_X8R8G8B8)
            {
                for (TSU32 y = 0; y < a_Picture.m_u32Height; ++y)
                    std::memcpy(a_arrARGB.data() + 4 * static_cast<std::size_t>(y) * a_Picture.m_u32Width,
                                a_Picture.Bits() + static_cast<std::size_t>(y) * a_Picture.m_u32RowPitch,
                                4 * static_cast<std::size_t>(a_Picture.m_u32Width));
                if (a_Picture.m_enuFormat == D3DFMT_X8R8G8B8)
                    for (std::size_t i = 0; i < Pixels; ++i)
                        a_arrARGB[4 * i + 3] = 255;
                return true;
            }
            std::vector<TSF32> arrRGBA;
            SPicture           Slice = a_Picture;
            Slice.m_u32Depth         = 1;
            if (!ToFloat(Slice, arrRGBA))
                return false;
            return EncodeArea(D3DFMT_A8R8G8B8, arrRGBA.data(), a_Picture.m_u32Width, a_Picture.m_u32Height,
                              a_arrARGB.data(), 4 * a_Picture.m_u32Width);
        }

        // --- DDS ----------------------------------------------------------------------

        bool ReadDDS(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                     TSU32 a_u32FirstLevel)
        {
            TSU8 const * pData = static_cast<TSU8 const *>(a_pData);
            a_File             = SFile();
            if (!ReadDDSHeader(pData, a_Size, a_File.m_Info, a_File.m_u32Faces, a_strError))
                return false;
            SInfo const & Info = a_File.m_Info;
            if (a_u32FirstLevel >= Info.m_u32Levels)
                return Fail(a_strError, "DDS: the levels to skip are not below the level count");
            // Every level of every face must lie inside the file.
            std::size_t Offset = g_DDSHeader;
            a_File.m_arrPictures.resize(static_cast<std::size_t>(a_File.m_u32Faces) * Info.m_u32Levels);
            for (TSU32 f = 0; f < a_File.m_u32Faces; ++f)
                for (TSU32 l = 0; l < Info.m_u32Levels; ++l)
                {
                    SPicture Picture;
                    Picture.m_enuFormat = Info.m_enuFormat;
                    Picture.m_u32Width  = std::max(1u, Info.m_u32Width >> l);
                    Picture.m_u32Height = std::max(1u, Info.m_u32Height >> l);
                    Picture.m_u32Depth  = std::max(1u, Info.m_u32Depth >> l);
                    TSU64 const u64Bytes =
                        PictureBytes(Picture.m_enuFormat, Picture.m_u32Width, Picture.m_u32Height, Picture.m_u32Depth,
                                     &Picture.m_u32RowPitch, &Picture.m_u32SlicePitch);
                    if (u64Bytes > a_Size - Offset)
                        return Fail(a_strError,
                                    "DDS: the file ends before its last level (truncated, or more levels than data)");
                    if (l >= a_u32FirstLevel)
                    {
                        Picture.m_pView                                = pData + Offset;
                        a_File.m_arrPictures[f * Info.m_u32Levels + l] = std::move(Picture);
                    }
                    Offset += static_cast<std::size_t>(u64Bytes);
                }
            return true;
        }

        bool WriteDDS(SFile const & a_File, std::vector<TSU8> & a_arrOut)
        {
            SInfo const & Info     = a_File.m_Info;
            TSU32 const   u32Faces = Info.m_enuType == D3DRTYPE_CUBETEXTURE ? 6 : 1;
            if (Info.m_u32Levels == 0 ||
                a_File.m_arrPictures.size() < static_cast<std::size_t>(u32Faces) * Info.m_u32Levels)
                return false;
            TSU32 u32Pitch, u32Slice;
            if (PictureBytes(Info.m_enuFormat, Info.m_u32Width, Info.m_u32Height, 1, &u32Pitch, &u32Slice) == 0)
                return false;
            bool const bCompressed = IsCompressed(Info.m_enuFormat);
            bool const bVolume     = Info.m_enuType == D3DRTYPE_VOLUMETEXTURE;
            // The file's whole size first, so that its rows are appended
            // into one block instead of a block grown (and copied) again
            // and again; a picture the writing below refuses reserves
            // nothing.
            std::size_t uTotal = 128;
            bool        bSized = true;
            for (TSU32 f = 0; f < u32Faces && bSized; ++f)
                for (TSU32 l = 0; l < Info.m_u32Levels && bSized; ++l)
                {
                    SPicture const & Picture = a_File.Picture(f, l);
                    TSU32            u32Row, u32SliceBytes;
                    bSized = Picture.m_enuFormat == Info.m_enuFormat &&
                             PictureBytes(Picture.m_enuFormat, Picture.m_u32Width, Picture.m_u32Height, 1, &u32Row,
                                          &u32SliceBytes) != 0;
                    if (bSized)
                        uTotal += static_cast<std::size_t>(Picture.m_u32Depth) * (u32Row ? u32SliceBytes / u32Row : 0) *
                                  u32Row;
                }
            if (bSized)
                a_arrOut.reserve(uTotal);
            a_arrOut.assign({'D', 'D', 'S', ' '});
            Put32(a_arrOut, 124);
            Put32(a_arrOut, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT |
                                (Info.m_u32Levels > 1 ? DDSD_MIPMAPCOUNT : 0) |
                                (bCompressed ? DDSD_LINEARSIZE : DDSD_PITCH) | (bVolume ? DDSD_DEPTH : 0));
            Put32(a_arrOut, Info.m_u32Height);
            Put32(a_arrOut, Info.m_u32Width);
            Put32(a_arrOut, bCompressed ? u32Slice : u32Pitch);
            Put32(a_arrOut, bVolume ? Info.m_u32Depth : 0);
            Put32(a_arrOut, Info.m_u32Levels > 1 ? Info.m_u32Levels : 0);
            for (TSU32 i = 0; i < 11; ++i)
                Put32(a_arrOut, 0);
            WritePixelFormat(Info.m_enuFormat, a_arrOut);
            Put32(a_arrOut, DDSCAPS_TEXTURE | (Info.m_u32Levels > 1 ? DDSCAPS_MIPMAP | DDSCAPS_COMPLEX : 0) |
                                (u32Faces > 1 || bVolume ? DDSCAPS_COMPLEX : 0));
            Put32(a_arrOut, u32Faces > 1 ? DDSCAPS2_CUBEMAP | DDSCAPS2_ALLFACES : (bVolume ? DDSCAPS2_VOLUME : 0));
            for (TSU32 i = 0; i < 3; ++i)
                Put32(a_arrOut, 0);
            for (TSU32 f = 0; f < u32Faces; ++f)
                for (TSU32 l = 0; l < Info.m_u32Levels; ++l)
                {
                    SPicture const & Picture = a_File.Picture(f, l);
                    TSU32            u32Row, u32SliceBytes;
                    if (Picture.m_enuFormat != Info.m_enuFormat ||
                        PictureBytes(Picture.m_enuFormat, Picture.m_u32Width, Picture.m_u32Height, 1, &u32Row,
                                     &u32SliceBytes) == 0)
                        return false;
                    TSU32 const u32Rows = u32Row ? u32SliceBytes / u32Row : 0;
                    for (TSU32 z = 0; z < Picture.m_u32Depth; ++z)
                        for (TSU32 y = 0; y < u32Rows; ++y)
                        {
                            TSU8 const * pRow = Picture.Bits() + static_cast<std::size_t>(z) * Picture.m_u32SlicePitch +
                                                static_cast<std::size_t>(y) * Picture.m_u32RowPitch;
                            a_arrOut.insert(a_arrOut.end(), pRow, pRow + u32Row);
                        }
                }
            return true;
        }

        // --- TGA ----------------------------------------------------------------------

        bool ReadTGA(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                     bool a_bInfoOnly)
        {
            TSU8 const * pData = static_cast<TSU8 const *>(a_pData);
            a_File             = SFile();
            STGAHeader Header;
            if (!ReadTGAHeader(pData, a_Size, Header, a_strError))
                return false;
            a_File.m_Info.m_u32Width  = Header.m_u32Width;
            a_File.m_Info.m_u32Height = Header.m_u32Height;
            a_File.m_Info.m_enuFormat = Header.m_u32Bytes == 4 ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
            a_File.m_Info.m_enuFile   = EFile::TGA;
            if (a_bInfoOnly)
                return true;
            a_File.m_arrPictures.resize(1);
            SPicture & Picture = a_File.m_arrPictures[0];
            if (!MakeARGB(Picture, Header.m_u32Width, Header.m_u32Height, Header.m_u32Bytes == 4))
                return Fail(a_strError, "TGA: the image is too large");
            TSU64 const  u64Pixels = static_cast<TSU64>(Header.m_u32Width) * Header.m_u32Height;
            TSU8 const * p         = pData + Header.m_Pixels;
            TSU8 const * pEnd      = pData + a_Size;
            TSU8 *       pOut      = Picture.OwnBits();
            auto         Put       = [&](TSU64 a_u64Index, TSU8 const * a_pPixel)
            {
                TSU64 const u64Row = a_u64Index / Header.m_u32Width;
                TSU64 const u64Col = a_u64Index % Header.m_u32Width;
                TSU64 const y      = Header.m_bTopDown ? u64Row : Header.m_u32Height - 1 - u64Row;
                TSU64 const x      = Header.m_bRightToLeft ? Header.m_u32Width - 1 - u64Col : u64Col;
                TSU8 *      pPixel = pOut + (y * Header.m_u32Width + x) * 4;
                pPixel[0]          = a_pPixel[0];
                pPixel[1]          = a_pPixel[1];
                pPixel[2]          = a_pPixel[2];
                pPixel[3]          = Header.m_u32Bytes == 4 ? a_pPixel[3] : 255;
            };
            TSU64 u64Done = 0;
            while (u64Done < u64Pixels)
            {
                if (!Header.m_bRunLength)
                {
                    Put(u64Done++, p);
                    p += Header.m_u32Bytes;
                    continue;
                }
                if (p >= pEnd)
                    return Fail(a_strError, "TGA: the run-length data ends before the image");
                TSU8 const  u8Packet = *p++;
                TSU64 const u64Count = std::min<TSU64>((u8Packet & 0x7F) + 1u, u64Pixels - u64Done);
                if (u8Packet & 0x80)
                {
                    if (static_cast<std::size_t>(pEnd - p) < Header.m_u32Bytes)
                        return Fail(a_strError, "TGA: the run-length data ends inside a packet");
                    for (TSU64 i = 0; i < u64Count; ++i)
                        Put(u64Done++, p);
                    p += Header.m_u32Bytes;
                }
                else
                {
                    if (static_cast<TSU64>(pEnd - p) < u64Count * Header.m_u32Bytes)
                        return Fail(a_strError, "TGA: the run-length data ends inside a packet");
                    for (TSU64 i = 0; i < u64Count; ++i, p += Header.m_u32Bytes)
                        Put(u64Done++, p);
                }
            }
            return true;
        }

        bool WriteTGA(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut, bool a_bRunLength)
        {
            if (a_Picture.m_u32Width == 0 || a_Picture.m_u32Height == 0 || a_Picture.m_u32Width > 0xFFFF ||
                a_Picture.m_u32Height > 0xFFFF)
                return false;
            std::vector<TSU8> arrARGB;
            if (!ToARGB(a_Picture, arrARGB))
                return false;
            TSU32 const u32Bytes = HasAlpha(a_Picture.m_enuFormat) ? 4 : 3;
            a_arrOut.assign(18, 0);
            a_arrOut[2]              = a_bRunLength ? 10 : 2;
            a_arrOut[12]             = static_cast<TSU8>(a_Picture.m_u32Width);
            a_arrOut[13]             = static_cast<TSU8>(a_Picture.m_u32Width >> 8);
            a_arrOut[14]             = static_cast<TSU8>(a_Picture.m_u32Height);
            a_arrOut[15]             = static_cast<TSU8>(a_Picture.m_u32Height >> 8);
            a_arrOut[16]             = static_cast<TSU8>(u32Bytes * 8);
            a_arrOut[17]             = static_cast<TSU8>(0x20 | (u32Bytes == 4 ? 8 : 0)); // top-down, alpha bits
            std::size_t const Pixels = static_cast<std::size_t>(a_Picture.m_u32Width) * a_Picture.m_u32Height;
            for (std::size_t i = 0; i < Pixels;)
            {
                TSU8 const * p = arrARGB.data() + 4 * i;
                if (!a_bRunLength)
                {
                    a_arrOut.insert(a_arrOut.end(), p, p + u32Bytes);
                    ++i;
                    continue;
                }
                // A run of equal pixels (up to 128), else a raw packet up to
                // the next run.
                std::size_t Run = 1;
                while (i + Run < Pixels && Run < 128 && std::memcmp(p, p + 4 * Run, u32Bytes) == 0)
                    ++Run;
                if (Run > 1)
                {
                    a_arrOut.push_back(static_cast<TSU8>(0x80 | (Run - 1)));
                    a_arrOut.insert(a_arrOut.end(), p, p + u32Bytes);
                    i += Run;
                    continue;
                }
                std::size_t Raw = 1;
                while (i + Raw < Pixels && Raw < 128 &&
                       !(i + Raw + 1 < Pixels && std::memcmp(p + 4 * Raw, p + 4 * (Raw + 1), u32Bytes) == 0))
                    ++Raw;
                a_arrOut.push_back(static_cast<TSU8>(Raw - 1));
                for (std::size_t k = 0; k < Raw; ++k)
                    a_arrOut.insert(a_arrOut.end(), p + 4 * k, p + 4 * k + u32Bytes);
                i += Raw;
            }
            return true;
        }

        // --- BMP ----------------------------------------------------------------------

        bool ReadBMP(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                     bool a_bInfoOnly)
        {
            TSU8 const * pData = static_cast<TSU8 const *>(a_pData);
            a_File             = SFile();
            SBMPHeader Header;
            if (!ReadBMPHeader(pData, a_Size, Header, a_strError))
                return false;
            a_File.m_Info.m_u32Width  = Header.m_u32Width;
            a_File.m_Info.m_u32Height = Header.m_u32Height;
            a_File.m_Info.m_enuFormat =
                Header.m_u32Bytes == 3 ? D3DFMT_R8G8B8 : (Header.m_bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
            a_File.m_Info.m_enuFile = EFile::BMP;
            if (a_bInfoOnly)
                return true;
            a_File.m_arrPictures.resize(1);
            SPicture & Picture = a_File.m_arrPictures[0];
            if (!MakeARGB(Picture, Header.m_u32Width, Header.m_u32Height, Header.m_bAlpha))
                return Fail(a_strError, "BMP: the image is too large");
            TSU32 arrShift[4];
            for (TSU32 c = 0; c < 4; ++c)
                arrShift[c] = MaskShift(Header.m_arrMasks[c]);
            for (TSU32 y = 0; y < Header.m_u32Height; ++y)
            {
                TSU8 const * pRow = pData + Header.m_Pixels + static_cast<std::size_t>(y) * Header.m_u32Stride;
                TSU32 const  u32Y = Header.m_bTopDown ? y : Header.m_u32Height - 1 - y;
                TSU8 *       pOut = Picture.OwnBits() + static_cast<std::size_t>(u32Y) * Picture.m_u32RowPitch;
                for (TSU32 x = 0; x < Header.m_u32Width; ++x, pRow += Header.m_u32Bytes, pOut += 4)
                {
                    if (Header.m_u32Bytes == 3)
                    {
                        pOut[0] = pRow[0];
                        pOut[1] = pRow[1];
                        pOut[2] = pRow[2];
                        pOut[3] = 255;
                        continue;
                    }
                    TSU32 const u32Pixel = Read32(pRow);
                    pOut[2]              = static_cast<TSU8>((u32Pixel & Header.m_arrMasks[0]) >> arrShift[0]);
                    pOut[1]              = static_cast<TSU8>((u32Pixel & Header.m_arrMasks[1]) >> arrShift[1]);
                    pOut[0]              = static_cast<TSU8>((u32Pixel & Header.m_arrMasks[2]) >> arrShift[2]);
                    pOut[3] =
                        Header.m_bAlpha ? static_cast<TSU8>((u32Pixel & Header.m_arrMasks[3]) >> arrShift[3]) : 255;
                }
            }
            return true;
        }

        bool WriteBMP(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut)
        {
            if (a_Picture.m_u32Width == 0 || a_Picture.m_u32Height == 0 || a_Picture.m_u32Width > g_u32MaxImageSide ||
                a_Picture.m_u32Height > g_u32MaxImageSide)
                return false;
            std::vector<TSU8> arrARGB;
            if (!ToARGB(a_Picture, arrARGB))
                return false;
            // With alpha: 32 bits and a header that carries the masks;
            // without: 24 bits, bottom-up, the plain header.
            bool const  bAlpha    = HasAlpha(a_Picture.m_enuFormat);
            TSU32 const u32Bytes  = bAlpha ? 4 : 3;
            TSU32 const u32Info   = bAlpha ? 108 : 40;
            TSU32 const u32Stride = (a_Picture.m_u32Width * u32Bytes + 3) & ~3u;
            TSU32 const u32Offset = 14 + u32Info;
            TSU32 const u32Size   = u32Offset + u32Stride * a_Picture.m_u32Height;
            a_arrOut.assign({'B', 'M'});
            Put32(a_arrOut, u32Size);
            Put32(a_arrOut, 0);
            Put32(a_arrOut, u32Offset);
            Put32(a_arrOut, u32Info);
            Put32(a_arrOut, a_Picture.m_u32Width);
            Put32(a_arrOut, a_Picture.m_u32Height);
            Put16(a_arrOut, 1);
            Put16(a_arrOut, u32Bytes * 8);
            Put32(a_arrOut, bAlpha ? 3 : 0);
            Put32(a_arrOut, u32Stride * a_Picture.m_u32Height);
            Put32(a_arrOut, 2835); // 72 dots per inch
            Put32(a_arrOut, 2835);
            Put32(a_arrOut, 0);
            Put32(a_arrOut, 0);
            if (bAlpha)
            {
                for (TSU32 u32Mask : {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u})
                    Put32(a_arrOut, u32Mask);
                Put32(a_arrOut, 0x73524742);              // "sRGB"
                a_arrOut.resize(a_arrOut.size() + 48, 0); // end points and gamma
            }
            for (TSU32 y = a_Picture.m_u32Height; y-- > 0;)
            {
                TSU8 const * pRow = arrARGB.data() + 4 * static_cast<std::size_t>(y) * a_Picture.m_u32Width;
                for (TSU32 x = 0; x < a_Picture.m_u32Width; ++x)
                    a_arrOut.insert(a_arrOut.end(), pRow + 4 * x, pRow + 4 * x + u32Bytes);
                a_arrOut.resize(a_arrOut.size() + (u32Stride - a_Picture.m_u32Width * u32Bytes), 0);
            }
            return true;
        }

        // --- any format -----------------------------------------------------------------

        bool ReadInfo(void const * a_pData, std::size_t a_Size, SInfo & a_Info, std::string & a_strError)
        {
            TSU8 const * pData = static_cast<TSU8 const *>(a_pData);
            a_Info             = SInfo();
            if (!pData || a_Size == 0)
                return Fail(a_strError, "image: no bytes");
            SFile File;
            bool  bRead;
            if (a_Size >= 4 && std::memcmp(pData, "DDS ", 4) == 0)
            {
                TSU32 u32Faces;
                bRead = ReadDDSHeader(pData, a_Size, File.m_Info, u32Faces, a_strError);
                // The data must be there too.
                bRead = bRead && ReadDDS(pData, a_Size, File, a_strError, File.m_Info.m_u32Levels - 1);
            }
            else if (IsPNG(pData, a_Size))
                bRead = ReadPNG(pData, a_Size, File, a_strError, true);
            else if (IsJPG(pData, a_Size))
                bRead = ReadJPG(pData, a_Size, File, a_strError, true);
            else if (a_Size >= 2 && pData[0] == 'B' && pData[1] == 'M')
                bRead = ReadBMP(pData, a_Size, File, a_strError, true);
            else
                bRead = ReadTGA(pData, a_Size, File, a_strError, true);
            if (bRead)
                a_Info = File.m_Info;
            return bRead;
        }

        bool ReadFile(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                      TSU32 a_u32FirstLevel)
        {
            TSU8 const * pData = static_cast<TSU8 const *>(a_pData);
            a_File             = SFile();
            if (!pData || a_Size == 0)
                return Fail(a_strError, "image: no bytes");
            if (a_Size >= 4 && std::memcmp(pData, "DDS ", 4) == 0)
                return ReadDDS(pData, a_Size, a_File, a_strError, a_u32FirstLevel);
            if (IsPNG(pData, a_Size))
                return ReadPNG(pData, a_Size, a_File, a_strError);
            if (IsJPG(pData, a_Size))
                return ReadJPG(pData, a_Size, a_File, a_strError);
            if (a_Size >= 2 && pData[0] == 'B' && pData[1] == 'M')
                return ReadBMP(pData, a_Size, a_File, a_strError);
            return ReadTGA(pData, a_Size, a_File, a_strError);
        }
    } // namespace image
} // namespace d3d9
