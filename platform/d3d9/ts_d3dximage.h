#ifndef TS_D3DXIMAGE_H_INCLUDED
#define TS_D3DXIMAGE_H_INCLUDED

// The stand-in's own image codecs and pixel work, under the D3DX texture
// helpers: the five file formats (BMP, JPEG, TGA, PNG, DDS) read and written,
// pixels of every format with a memory layout converted to and from floating
// RGBA, the DXT1-5 block codec (DXT2 and DXT4 are the premultiplied forms of
// DXT3 and DXT5), resampling with the point, linear and box filters, mip
// levels and normal maps.
//
// Everything read from a file is untrusted: a reader checks each size, count
// and format against its own limits (no side above g_u32MaxImageSide, no level
// count above the full chain) and against the bytes that remain before it
// allocates anything, and answers bad input with false and a text that says
// what is wrong. The DXT encoder is deterministic (the bounding box of each
// block's colours, the nearest palette entry per pixel), so its bytes can be
// compared.
//
// Exported for the D3DX helpers, the tests and the fuzz targets; the engine
// reaches images only through D3DX.

#include "d3d9_export.h"
#include "ts_d3d9types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace d3d9
{
    namespace image
    {
        // The file formats with the D3DX numbers.
        enum class EFile : TSU32
        {
            BMP = 0,
            JPG = 1,
            TGA = 2,
            PNG = 3,
            DDS = 4
        };

        constexpr TSU32 g_u32MaxImageSide = 16384;

        // What a file holds, from its header: the sizes of its first level,
        // its level count (1 but for DDS), the format D3DX reports for it and
        // whether it is a texture, a cube map or a volume.
        struct SInfo
        {
            TSU32           m_u32Width  = 0;
            TSU32           m_u32Height = 0;
            TSU32           m_u32Depth  = 1;
            TSU32           m_u32Levels = 1;
            D3DFORMAT       m_enuFormat = D3DFMT_UNKNOWN;
            D3DRESOURCETYPE m_enuType   = D3DRTYPE_TEXTURE;
            EFile           m_enuFile   = EFile::BMP;
        };

        // Pixels of one level of one face (a volume level holds its slices):
        // rows of pixels, or of 4 x 4 blocks for DXT, `m_u32RowPitch` bytes
        // apart, slices `m_u32SlicePitch` apart. The bytes are either the
        // picture's own or a view into memory someone else keeps (a file's
        // bytes).
        struct D3D9_EXPORT SPicture
        {
            D3DFORMAT         m_enuFormat     = D3DFMT_UNKNOWN;
            TSU32             m_u32Width      = 0;
            TSU32             m_u32Height     = 0;
            TSU32             m_u32Depth      = 1;
            TSU32             m_u32RowPitch   = 0;
            TSU32             m_u32SlicePitch = 0;
            TSU8 const *      m_pView         = nullptr;
            std::vector<TSU8> m_arrOwn;

            TSU8 const * Bits() const { return m_pView ? m_pView : m_arrOwn.data(); }
            // Gives the picture bytes of its own for the format and sizes
            // set, tightly packed and zeroed; false for a format without a
            // layout or a size beyond g_u64MaxPictureBytes.
            bool   Allocate();
            TSU8 * OwnBits() { return m_arrOwn.data(); }
        };

        constexpr TSU64 g_u64MaxPictureBytes = 256ull << 20;

        // A decoded file: its info and its pictures, face by face, each face
        // level by level (index face * levels + level). Levels before the
        // first one asked for stay empty. Pictures of a DDS file are views
        // into the file's bytes, which must outlive them; the other formats
        // decode their one picture into A8R8G8B8 (or X8R8G8B8) bytes of
        // their own.
        struct SFile
        {
            SInfo                 m_Info;
            TSU32                 m_u32Faces = 1;
            std::vector<SPicture> m_arrPictures;

            SPicture const & Picture(TSU32 a_u32Face, TSU32 a_u32Level) const
            {
                return m_arrPictures[a_u32Face * m_Info.m_u32Levels + a_u32Level];
            }
        };

        // The header of any of the five formats (told apart by their magic
        // bytes; a file without one is read as TGA).
        D3D9_EXPORT bool ReadInfo(void const * a_pData, std::size_t a_Size, SInfo & a_Info, std::string & a_strError);
        // The whole file; for DDS only the levels from `a_u32FirstLevel` on
        // are taken (the skipped top levels cost nothing).
        D3D9_EXPORT bool ReadFile(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                                  TSU32 a_u32FirstLevel = 0);

        // One reader each, for the fuzz targets: the same as ReadFile for a
        // file of that format.
        D3D9_EXPORT bool ReadDDS(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                                 TSU32 a_u32FirstLevel = 0);
        D3D9_EXPORT bool ReadTGA(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                                 bool a_bInfoOnly = false);
        D3D9_EXPORT bool ReadBMP(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                                 bool a_bInfoOnly = false);
        D3D9_EXPORT bool ReadPNG(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                                 bool a_bInfoOnly = false);
        D3D9_EXPORT bool ReadJPG(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                                 bool a_bInfoOnly = false);

        // Writers. DDS takes the pictures of every face and level as given
        // (faces 6 with a cube, one picture per level with depth for a
        // volume), in their format; the others write one picture, converted
        // from any format with a layout. TGA is written uncompressed unless
        // `a_bRunLength`; BMP and TGA keep alpha when the format has it, JPEG
        // drops it.
        D3D9_EXPORT bool WriteDDS(SFile const & a_File, std::vector<TSU8> & a_arrOut);
        D3D9_EXPORT bool WriteTGA(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut, bool a_bRunLength = false);
        D3D9_EXPORT bool WriteBMP(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut);
        D3D9_EXPORT bool WritePNG(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut);
        D3D9_EXPORT bool WriteJPG(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut, TSI32 a_iQuality = 90);

        // --- pixels ---

        // Bytes of a block and its edge (1 for pixel formats, 4 for DXT);
        // false for a format without a memory layout.
        D3D9_EXPORT bool GetLayout(D3DFORMAT a_enuFormat, TSU32 & a_u32BlockBytes, TSU32 & a_u32BlockEdge);
        D3D9_EXPORT bool IsCompressed(D3DFORMAT a_enuFormat);
        D3D9_EXPORT bool HasAlpha(D3DFORMAT a_enuFormat);
        // Row pitch and size of a w x h (x d) picture packed tightly.
        D3D9_EXPORT TSU64 PictureBytes(D3DFORMAT a_enuFormat, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth,
                                       TSU32 * a_pu32RowPitch = nullptr, TSU32 * a_pu32SlicePitch = nullptr);

        // Floating RGBA (r, g, b, a per pixel, row by row, slice by slice):
        // what every conversion passes through. False for a format that
        // cannot be converted (depth, palette, video formats).
        D3D9_EXPORT bool CanConvert(D3DFORMAT a_enuFormat);
        D3D9_EXPORT bool ToFloat(SPicture const & a_Picture, std::vector<TSF32> & a_arrRGBA);
        // Fills a picture whose format and sizes are set (its bytes are made).
        D3D9_EXPORT bool FromFloat(TSF32 const * a_pfRGBA, SPicture & a_Picture);
        // The same for raw memory: `a_u32Width` x `a_u32Height` pixels at
        // `a_pBits` with `a_u32RowPitch`; DXT areas must start on a block.
        D3D9_EXPORT bool DecodeArea(D3DFORMAT a_enuFormat, TSU8 const * a_pBits, TSU32 a_u32RowPitch, TSU32 a_u32Width,
                                    TSU32 a_u32Height, TSF32 * a_pfRGBA);
        D3D9_EXPORT bool EncodeArea(D3DFORMAT a_enuFormat, TSF32 const * a_pfRGBA, TSU32 a_u32Width, TSU32 a_u32Height,
                                    TSU8 * a_pBits, TSU32 a_u32RowPitch);

        // DXT blocks straight from and to A8R8G8B8 (a ARGB word per pixel
        // in memory order B, G, R, A); the fast path of the conversions.
        D3D9_EXPORT void EncodeDXT(D3DFORMAT a_enuFormat, TSU8 const * a_pARGB, TSU32 a_u32SourcePitch,
                                   TSU32 a_u32Width, TSU32 a_u32Height, TSU8 * a_pBlocks, TSU32 a_u32BlockPitch);
        D3D9_EXPORT void DecodeDXT(D3DFORMAT a_enuFormat, TSU8 const * a_pBlocks, TSU32 a_u32BlockPitch,
                                   TSU32 a_u32Width, TSU32 a_u32Height, TSU8 * a_pARGB, TSU32 a_u32TargetPitch);

        // The D3DX filters: 1 none (copy, the rest transparent black), 2
        // point, 3 linear, 4 triangle and 5 box (both an area average when
        // shrinking, linear when growing); the low byte of a D3DX filter
        // value, D3DX_DEFAULT meaning box.
        enum class EFilter : TSU32
        {
            None     = 1,
            Point    = 2,
            Linear   = 3,
            Triangle = 4,
            Box      = 5
        };
        D3D9_EXPORT EFilter FilterOf(TSU32 a_u32D3DXFilter);
        // Resamples RGBA of one slice; `a_arrOut` gets w x h pixels.
        D3D9_EXPORT void Resample(TSF32 const * a_pfRGBA, TSU32 a_u32Width, TSU32 a_u32Height, EFilter a_enuFilter,
                                  TSU32 a_u32NewWidth, TSU32 a_u32NewHeight, std::vector<TSF32> & a_arrOut);

        // Resample's linear filter straight from the pixels of an
        // uncompressed format (`a_u32Width` x `a_u32Height` at `a_pBits`):
        // only the rows its taps read are decoded, two a target row at most,
        // never the whole area; the same values as decoding it all first.
        D3D9_EXPORT void ResampleLinearArea(D3DFORMAT a_enuFormat, TSU8 const * a_pBits, TSU32 a_u32RowPitch,
                                            TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32NewWidth,
                                            TSU32 a_u32NewHeight, std::vector<TSF32> & a_arrOut);
        // ResampleLinearArea's target rows [a_u32FirstRow, a_u32EndRow)
        // alone, written from `a_pfOut` on (its first row there): each row
        // from its own taps, so that bands of rows may be made apart.
        D3D9_EXPORT void ResampleLinearRows(D3DFORMAT a_enuFormat, TSU8 const * a_pBits, TSU32 a_u32RowPitch,
                                            TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32NewWidth,
                                            TSU32 a_u32NewHeight, TSU32 a_u32FirstRow, TSU32 a_u32EndRow,
                                            TSF32 * a_pfOut);

        // The normal map of a height field read from one channel (1 red, 2
        // blue, 4 green, 8 alpha, 16 luminance): slopes by central
        // differences times the amplitude, wrapped or mirrored at the edges
        // by the flags, (n + 1) / 2 in red, green and blue, alpha 1.
        D3D9_EXPORT void ComputeNormalMap(TSF32 const * a_pfRGBA, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Flags,
                                          TSU32 a_u32Channel, TSF32 a_fAmplitude, std::vector<TSF32> & a_arrOut);

        // Helpers the codecs share (not exported): a picture of 32-bit
        // ARGB bytes of its own (A8R8G8B8, or X8R8G8B8 without alpha), and
        // any picture as tightly packed ARGB bytes, X8R8G8B8 with alpha 255
        // (false for a format that cannot be converted or a side of 0 or
        // beyond g_u32MaxImageSide).
        bool MakeARGB(SPicture & a_Picture, TSU32 a_u32Width, TSU32 a_u32Height, bool a_bAlpha);
        bool ToARGB(SPicture const & a_Picture, std::vector<TSU8> & a_arrARGB);

        // IEEE half floats.
        D3D9_EXPORT TSU16 FloatToHalf(TSF32 a_fValue);
        D3D9_EXPORT TSF32 HalfToFloat(TSU16 a_u16Value);
    } // namespace image
} // namespace d3d9

#endif
