// The D3DX texture helpers over the stand-in's own codecs: image
// information, textures and cube maps from image files (with skipped DDS
// levels), surface loading with conversion and scaling, mip filtering,
// normal maps and saving to the five file formats.

#include "ts_d3d9device.h"
#include "ts_d3dximage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace d3d9
{
    namespace
    {
        // Files above this are refused before they are read.
        constexpr TSI64 g_i64MaxFileBytes = 512ll << 20;

        // An area of pixels in memory (for DXT, starting on a block).
        struct SArea
        {
            // Says how the bits are laid out. For a DXT format a "row" below means a row of 4x4
            // blocks, not of pixels.
            D3DFORMAT m_enuFormat;
            // Borrowed, never freed here. It points into a surface, a picture, a volume level or a
            // temporary copy, which must outlive the area.
            TSU8 *    m_pBits;
            // Bytes from one row to the next, or from one row of blocks to the next for DXT. It
            // may be larger than the bytes the row uses, so rows are stepped by this and never by
            // a computed width.
            TSU32     m_u32Pitch;
            // Width and height count pixels, also for DXT, so a DXT area may be 10 wide although
            // it occupies three blocks.
            TSU32     m_u32Width;
            TSU32     m_u32Height;
        };

        // Gives a view of the whole surface without copying. Writing through m_pBits changes the
        // surface itself.
        SArea AreaOf(CSurface & a_Surface)
        {
            return {a_Surface.Desc().Format, a_Surface.Bits(), a_Surface.Pitch(), a_Surface.Desc().Width,
                    a_Surface.Desc().Height};
        }

        // The cast drops const because one struct serves for both sides of a copy. Areas made from
        // a picture must only be used as the source of LoadArea, as they are below.
        SArea AreaOf(image::SPicture const & a_Picture)
        {
            return {a_Picture.m_enuFormat, const_cast<TSU8 *>(a_Picture.Bits()), a_Picture.m_u32RowPitch,
                    a_Picture.m_u32Width, a_Picture.m_u32Height};
        }

        // Packs four floats in R, G, B, A order into the A8R8G8B8 layout, alpha in the top byte,
        // so that a pixel can be compared with a D3DX colour key. For example {1, 0, 1, 1} gives
        // 0xFFFF00FF.
        TSU32 Quantise(TSF32 const * a_pfRGBA)
        {
            // Clamping comes before scaling, so each result fits its byte and cannot spill into a
            // neighbour when shifted. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
            // A NaN fails the first comparison and becomes 0.
            auto Byte = [](TSF32 a_fValue) {
                return static_cast<TSU32>((a_fValue > 0.0f ? (a_fValue < 1.0f ? a_fValue : 1.0f) : 0.0f) * 255.0f +
                                          0.5f);
            };
            return (Byte(a_pfRGBA[3]) << 24) | (Byte(a_pfRGBA[0]) << 16) | (Byte(a_pfRGBA[1]) << 8) | Byte(a_pfRGBA[2]);
        }

        // Copies one area into another: the same format and size copy their
        // bytes, A8R8G8B8 and DXT pass straight through the block codec,
        // everything else through floating RGBA with the filter.
        HRESULT LoadArea(SArea const & a_Target, SArea const & a_Source, TSU32 a_u32Filter, TSU32 a_u32ColourKey)
        {
            // A format the codecs cannot convert can at best be copied byte for byte, which needs
            // the same format and the same size on both sides.
            if (!image::CanConvert(a_Source.m_enuFormat) || !image::CanConvert(a_Target.m_enuFormat))
            {
                if (a_Source.m_enuFormat != a_Target.m_enuFormat || a_Source.m_u32Width != a_Target.m_u32Width ||
                    a_Source.m_u32Height != a_Target.m_u32Height)
                    return D3DERR_INVALIDCALL;
            }
            // Every shortcut below keeps pixels in place, so none of them can be taken when the
            // picture has to be scaled.
            bool const bSameSize =
                a_Source.m_u32Width == a_Target.m_u32Width && a_Source.m_u32Height == a_Target.m_u32Height;
            // A colour key of 0 means no key. With a key, even equal formats take the long way,
            // since the pixels have to be looked at one by one.
            if (bSameSize && a_u32ColourKey == 0)
            {
                if (a_Source.m_enuFormat == a_Target.m_enuFormat)
                {
                    // These are the packed sizes of the pixels themselves, without the padding of
                    // either area. Slice divided by pitch gives the number of rows to copy, which
                    // for DXT is block rows: a 16x16 DXT1 area has 32 bytes a row and 128 a slice,
                    // so 4 rows.
                    TSU32 u32Pitch, u32Slice;
                    image::PictureBytes(a_Source.m_enuFormat, a_Source.m_u32Width, a_Source.m_u32Height, 1, &u32Pitch,
                                        &u32Slice);
                    // The test avoids dividing by a pitch of zero; no rows are then copied and the
                    // call still succeeds.
                    TSU32 const u32Rows = u32Pitch ? u32Slice / u32Pitch : 0;
                    // Rows are copied singly because the two pitches may differ. Only the used
                    // bytes are moved, so padding in the target keeps its content.
                    for (TSU32 y = 0; y < u32Rows; ++y)
                        std::memmove(a_Target.m_pBits + static_cast<std::size_t>(y) * a_Target.m_u32Pitch,
                                     a_Source.m_pBits + static_cast<std::size_t>(y) * a_Source.m_u32Pitch, u32Pitch);
                    return D3D_OK;
                }
                // The block encoder takes A8R8G8B8 directly, so the detour through floats is
                // spared. The filter plays no part at equal size.
                if (a_Source.m_enuFormat == D3DFMT_A8R8G8B8 && image::IsCompressed(a_Target.m_enuFormat))
                {
                    image::EncodeDXT(a_Target.m_enuFormat, a_Source.m_pBits, a_Source.m_u32Pitch, a_Source.m_u32Width,
                                     a_Source.m_u32Height, a_Target.m_pBits, a_Target.m_u32Pitch);
                    return D3D_OK;
                }
                if (image::IsCompressed(a_Source.m_enuFormat) && a_Target.m_enuFormat == D3DFMT_A8R8G8B8)
                {
                    image::DecodeDXT(a_Source.m_enuFormat, a_Source.m_pBits, a_Source.m_u32Pitch, a_Source.m_u32Width,
                                     a_Source.m_u32Height, a_Target.m_pBits, a_Target.m_u32Pitch);
                    return D3D_OK;
                }
            }
            // Four floats for each pixel. The width is widened to size_t first, so the product is
            // not cut to 32 bits on a 64-bit build.
            std::vector<TSF32> arrSource(static_cast<std::size_t>(a_Source.m_u32Width) * a_Source.m_u32Height * 4);
            if (!image::DecodeArea(a_Source.m_enuFormat, a_Source.m_pBits, a_Source.m_u32Pitch, a_Source.m_u32Width,
                                   a_Source.m_u32Height, arrSource.data()))
                return D3DERR_INVALIDCALL;
            // The key is applied before resampling, so the key colour itself does not bleed into
            // neighbouring pixels when the picture is scaled.
            if (a_u32ColourKey != 0)
                for (std::size_t i = 0; i < arrSource.size(); i += 4)
                    if (Quantise(&arrSource[i]) == a_u32ColourKey)
                        std::fill_n(&arrSource[i], 4, 0.0f);
            std::vector<TSF32> arrTarget;
            // Conversions at equal size come through here too, and the target's size decides how
            // much is scaled. Resample writes its result into arrTarget, which starts empty.
            image::Resample(arrSource.data(), a_Source.m_u32Width, a_Source.m_u32Height, image::FilterOf(a_u32Filter),
                            a_Target.m_u32Width, a_Target.m_u32Height, arrTarget);
            return image::EncodeArea(a_Target.m_enuFormat, arrTarget.data(), a_Target.m_u32Width, a_Target.m_u32Height,
                                     a_Target.m_pBits, a_Target.m_u32Pitch)
                       ? D3D_OK
                       : D3DERR_INVALIDCALL;
        }

        // The part of a surface a rectangle names (null: the whole).
        bool SubArea(CSurface & a_Surface, tagRECT const * a_pRect, SArea & a_Area)
        {
            // The area is filled before the rectangle is checked, so after a false return it holds
            // the whole surface and must not be used.
            a_Area = AreaOf(a_Surface);
            // Without a rectangle no layout is needed, so this also works for formats GetLayout
            // refuses.
            if (!a_pRect)
                return true;
            // u32Edge is the side of a block in pixels and u32Bytes the size of one block. The
            // same arithmetic then serves plain formats, where a block is a single pixel.
            TSU32 u32Bytes, u32Edge;
            if (!image::GetLayout(a_Area.m_enuFormat, u32Bytes, u32Edge))
                return false;
            // RECT members are signed, so the sizes are made signed as well; a negative edge would
            // otherwise compare as a huge unsigned number.
            TSI32 const iW = static_cast<TSI32>(a_Area.m_u32Width), iH = static_cast<TSI32>(a_Area.m_u32Height);
            TSI32 const iEdge = static_cast<TSI32>(u32Edge);
            // The rectangle must be non-empty, inside the surface and start on a block. Its far
            // edges must end on a block or on the surface's own edge. On a DXT surface 10 pixels
            // wide, 4 to 10 is accepted because 10 is the edge, while 4 to 6 is refused.
            if (a_pRect->left < 0 || a_pRect->top < 0 || a_pRect->left >= a_pRect->right ||
                a_pRect->top >= a_pRect->bottom || a_pRect->right > iW || a_pRect->bottom > iH ||
                a_pRect->left % iEdge || a_pRect->top % iEdge || (a_pRect->right % iEdge && a_pRect->right != iW) ||
                (a_pRect->bottom % iEdge && a_pRect->bottom != iH))
                return false;
            // Positions are turned from pixels into blocks before they are scaled to bytes. For
            // DXT1, with 8 bytes a block, left 8 and top 4 moves one pitch down and 2 * 8 = 16
            // bytes along. The pitch stays that of the whole surface.
            a_Area.m_pBits += static_cast<std::size_t>(a_pRect->top / iEdge) * a_Area.m_u32Pitch +
                              static_cast<std::size_t>(a_pRect->left / iEdge) * u32Bytes;
            a_Area.m_u32Width  = static_cast<TSU32>(a_pRect->right - a_pRect->left);
            a_Area.m_u32Height = static_cast<TSU32>(a_pRect->bottom - a_pRect->top);
            return true;
        }

        // Returns true only when every byte was read. A null path, a file that cannot be opened,
        // one above the limit and a short read all give false; an empty file gives true and an
        // empty vector.
        bool ReadWholeFile(char const * a_pcPath, std::vector<TSU8> & a_arrBytes)
        {
            if (!a_pcPath)
                return false;
            std::FILE * pFile = std::fopen(a_pcPath, "rb");
            if (!pFile)
                return false;
            bool bRead = false;
            if (std::fseek(pFile, 0, SEEK_END) == 0)
            {
                // ftell reports failure as -1, which the check for a negative size below catches.
                TSI64 const i64Size = std::ftell(pFile);
                // The limit is tested before the vector grows, so an oversized file costs no
                // memory. The position must go back to the start, because the seek to the end left
                // nothing to read.
                if (i64Size >= 0 && i64Size <= g_i64MaxFileBytes && std::fseek(pFile, 0, SEEK_SET) == 0)
                {
                    a_arrBytes.resize(static_cast<std::size_t>(i64Size));
                    bRead = std::fread(a_arrBytes.data(), 1, a_arrBytes.size(), pFile) == a_arrBytes.size();
                }
            }
            // Reached from every path after a successful open, so the handle is closed whether or
            // not the read worked.
            std::fclose(pFile);
            return bRead;
        }

        // The caller's info is optional in every D3DX function that takes it, so null is simply
        // skipped here and callers need no test of their own.
        void FillInfo(image::SInfo const & a_Info, D3DXIMAGE_INFO * a_pInfo)
        {
            if (!a_pInfo)
                return;
            a_pInfo->Width           = a_Info.m_u32Width;
            a_pInfo->Height          = a_Info.m_u32Height;
            a_pInfo->Depth           = a_Info.m_u32Depth;
            a_pInfo->MipLevels       = a_Info.m_u32Levels;
            a_pInfo->Format          = a_Info.m_enuFormat;
            a_pInfo->ResourceType    = a_Info.m_enuType;
            // The cast relies on EFile using the same numbers as D3DXIMAGE_FILEFORMAT. A new
            // member there needs the matching value.
            a_pInfo->ImageFileFormat = static_cast<D3DXIMAGE_FILEFORMAT>(a_Info.m_enuFile);
        }

        // Reads the header data only and maps every failure to D3DXERR_INVALIDDATA; the error text
        // is dropped. The data is examined even when a_pInfo is null, so the result still tells
        // whether the image is readable.
        HRESULT InfoFromMemory(void const * a_pData, TSU32 a_u32Size, D3DXIMAGE_INFO * a_pInfo)
        {
            image::SInfo Info;
            std::string  strError;
            if (!image::ReadInfo(a_pData, a_u32Size, Info, strError))
                return D3DXERR_INVALIDDATA;
            FillInfo(Info, a_pInfo);
            return D3D_OK;
        }

        // Gives the smallest power of two that is not below the value: 300 gives 512, 256 stays
        // 256, and 0 gives 1.
        TSU32 PowerOfTwoAbove(TSU32 a_u32Value)
        {
            TSU32 u32Power = 1;
            // The second condition ends the loop at the highest bit. One more shift would make the
            // power 0, and the loop would never finish for values above 0x80000000.
            while (u32Power < a_u32Value && u32Power < 0x80000000u)
                u32Power <<= 1;
            return u32Power;
        }

        // Works out one side of the new texture. For a file side of 300, asking for 0 or
        // D3DX_DEFAULT gives 512, D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE gives 300, and any other
        // number is taken as it is.
        TSU32 SideOf(TSU32 a_u32Asked, TSU32 a_u32File)
        {
            if (a_u32Asked == 0 || a_u32Asked == D3DX_DEFAULT)
                return PowerOfTwoAbove(a_u32File);
            if (a_u32Asked == D3DX_DEFAULT_NONPOW2 || a_u32Asked == D3DX_FROM_FILE)
                return a_u32File;
            return a_u32Asked;
        }

        // The surfaces of one face of a texture or cube texture.
        CSurface * LevelOf(IDirect3DBaseTexture9 * a_pTexture, TSU32 a_u32Face, TSU32 a_u32Level)
        {
            // dynamic_cast of a null pointer yields null, so a null texture falls through to the
            // null return at the end. Volume textures end there as well, as their levels are not
            // surfaces. The face and level are checked before the lookup.
            if (CTexture * pTexture = dynamic_cast<CTexture *>(a_pTexture))
                return a_u32Face == 0 && a_u32Level < pTexture->GetLevelCount() ? pTexture->Level(a_u32Level) : nullptr;
            if (CCubeTexture * pCube = dynamic_cast<CCubeTexture *>(a_pTexture))
                return a_u32Face < 6 && a_u32Level < pCube->GetLevelCount() ? pCube->Face(a_u32Face, a_u32Level)
                                                                            : nullptr;
            return nullptr;
        }

        // Does the work for all four texture creating functions. It reads the header, settles the
        // size, format and level count, creates the texture through the device, then fills each
        // level from the file or from the level above it. On failure the caller's pointer stays
        // null and a_pInfo is not written.
        HRESULT LoadTextureFromMemory(IDirect3DDevice9 * a_pDevice, void const * a_pData, TSU32 a_u32Size, bool a_bCube,
                                      TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32MipLevels, TSU32 a_u32Usage,
                                      D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 a_u32Filter, TSU32 a_u32MipFilter,
                                      TSU32 a_u32ColourKey, D3DXIMAGE_INFO * a_pInfo,
                                      IDirect3DBaseTexture9 ** a_ppTexture)
        {
            if (!a_ppTexture)
                return D3DERR_INVALIDCALL;
            *a_ppTexture      = nullptr;
            // Only a device of this implementation can be used; any other kind of IDirect3DDevice9
            // becomes null here and is refused.
            CDevice * pDevice = a_pDevice ? dynamic_cast<CDevice *>(a_pDevice) : nullptr;
            if (!pDevice || !a_pData)
                return D3DERR_INVALIDCALL;
            image::SInfo Info;
            std::string  strError;
            // The header is read first so that the skip count and the cube type can be checked
            // before any pixels are loaded.
            if (!image::ReadInfo(a_pData, a_u32Size, Info, strError))
                return D3DXERR_INVALIDDATA;
            bool const  bDDS = Info.m_enuFile == image::EFile::DDS;
            // D3DX carries the number of DDS levels to skip in the upper bits of the mip filter.
            // D3DX_DEFAULT has all bits set and would read as the largest skip count, so it is
            // excluded and means no skipping.
            TSU32 const u32Skip =
                bDDS && a_u32MipFilter != D3DX_DEFAULT
                    ? (a_u32MipFilter >> D3DX_SKIP_DDS_MIP_LEVELS_SHIFT) & D3DX_SKIP_DDS_MIP_LEVELS_MASK
                    : 0;
            // At least one level must be left: with 5 levels in the file a skip of 4 keeps the
            // smallest, and a skip of 5 is refused. A cube texture can only come from a cube file.
            if (u32Skip >= Info.m_u32Levels || (a_bCube && Info.m_enuType != D3DRTYPE_CUBETEXTURE))
                return D3DXERR_INVALIDDATA;
            image::SFile File;
            if (!image::ReadFile(a_pData, a_u32Size, File, strError, u32Skip))
                return D3DXERR_INVALIDDATA;
            // Pictures keep the level numbers of the file, so the first one kept is found under
            // u32Skip and not under 0.
            image::SPicture const & Top       = File.Picture(0, u32Skip);
            D3DFORMAT               enuFormat = a_enuFormat;
            // When the caller leaves the format open the file's own is used, except that 24-bit
            // R8G8B8 becomes X8R8G8B8 with its four bytes a pixel.
            if (enuFormat == D3DFMT_UNKNOWN || enuFormat == D3DX_DEFAULT || enuFormat == D3DX_FROM_FILE)
                enuFormat = Info.m_enuFormat == D3DFMT_R8G8B8 ? D3DFMT_X8R8G8B8 : Info.m_enuFormat;
            // Default sizes come from the first level kept, not from the header: a 1024 wide file
            // with one level skipped gives 512.
            TSU32 u32Width  = SideOf(a_u32Width, Top.m_u32Width);
            // Cube faces are square, so the height asked for and the file's height are ignored.
            TSU32 u32Height = a_bCube ? u32Width : SideOf(a_u32Height, Top.m_u32Height);
            if (image::IsCompressed(enuFormat))
            {
                // DXT textures are made of whole 4x4 blocks, so the sides are rounded up to a
                // multiple of 4: 10 becomes 12, and 8 stays 8.
                u32Width  = (u32Width + 3) & ~3u;
                u32Height = (u32Height + 3) & ~3u;
            }
            // 0 is how Direct3D 9 is asked for a full chain, and D3DX_DEFAULT means the same.
            TSU32 u32Levels = a_u32MipLevels == D3DX_DEFAULT ? 0 : a_u32MipLevels;
            if (u32Levels == D3DX_FROM_FILE)
                u32Levels = bDDS ? Info.m_u32Levels - u32Skip : 1;
            // Counts the levels of a full chain down to 1x1. For a longer side of 256 the shift by
            // 8 still leaves 1 and the shift by 9 leaves 0, so the result is 9.
            TSU32 u32Full = 1;
            while ((std::max(u32Width, u32Height) >> u32Full) > 0)
                ++u32Full;
            // Asking for more levels than the size allows is cut back instead of failing. A 0
            // passes through unchanged and still means the full chain.
            u32Levels                        = std::min(u32Levels, u32Full);
            IDirect3DBaseTexture9 * pTexture = nullptr;
            HRESULT                 Result;
            if (a_bCube)
            {
                // The create call needs a pointer of the exact interface type, so a local one is
                // used and converted to the base interface afterwards.
                IDirect3DCubeTexture9 * pCube = nullptr;
                Result =
                    pDevice->CreateCubeTexture(u32Width, u32Levels, a_u32Usage, enuFormat, a_enuPool, &pCube, nullptr);
                pTexture = pCube;
            }
            else
            {
                IDirect3DTexture9 * pPlain = nullptr;
                Result   = pDevice->CreateTexture(u32Width, u32Height, u32Levels, a_u32Usage, enuFormat, a_enuPool,
                                                  &pPlain, nullptr);
                pTexture = pPlain;
            }
            // Nothing has to be released at this point, and the caller's pointer is already null.
            if (FAILED(Result))
                return Result;
            // The skip count is removed so that only the filter itself reaches FilterOf.
            // D3DX_DEFAULT stands for the box filter.
            TSU32 const u32MipFilter =
                a_u32MipFilter == D3DX_DEFAULT
                    ? D3DX_FILTER_BOX
                    : a_u32MipFilter & ~(D3DX_SKIP_DDS_MIP_LEVELS_MASK << D3DX_SKIP_DDS_MIP_LEVELS_SHIFT);
            // Levels must be filled from the largest down, because a level missing in the file is
            // computed from the one just written. The count is asked of the texture, since
            // u32Levels may be 0 for a full chain.
            for (TSU32 f = 0; f < (a_bCube ? 6u : 1u) && SUCCEEDED(Result); ++f)
                for (TSU32 i = 0; i < pTexture->GetLevelCount() && SUCCEEDED(Result); ++i)
                {
                    CSurface *  pLevel  = LevelOf(pTexture, f, i);
                    SArea const Target  = AreaOf(*pLevel);
                    TSU32 const u32From = u32Skip + i;
                    // A level from the file is taken only if its size matches exactly. If a
                    // 300x200 file was stretched to 512x256, level 1 is 256x128 while the file's
                    // is 150x100, so it is filtered from level 0 instead.
                    if (u32From < Info.m_u32Levels && File.Picture(f, u32From).m_u32Width == Target.m_u32Width &&
                        File.Picture(f, u32From).m_u32Height == Target.m_u32Height)
                        Result = LoadArea(Target, AreaOf(File.Picture(f, u32From)), a_u32Filter, a_u32ColourKey);
                    else if (i == 0)
                        Result = LoadArea(Target, AreaOf(File.Picture(f, u32Skip)), a_u32Filter, a_u32ColourKey);
                    else
                        Result = LoadArea(Target, AreaOf(*LevelOf(pTexture, f, i - 1)), u32MipFilter, 0);
                }
            // The half filled texture is given back here, so a failed load leaves no object
            // behind.
            if (FAILED(Result))
            {
                pTexture->Release();
                return Result;
            }
            // The info describes the file, not the texture: skipped levels, scaling and a
            // converted format do not show in it.
            FillInfo(Info, a_pInfo);
            *a_ppTexture = pTexture;
            return D3D_OK;
        }

        // The written file's bytes become the buffer's own: no zeroed
        // buffer of the same size to copy them into.
        HRESULT MakeBuffer(std::vector<TSU8> && a_arrBytes, ID3DXBuffer ** a_ppBuffer)
        {
            return g_CreateBufferOf(std::move(a_arrBytes), a_ppBuffer);
        }

        // The reverse of AreaOf: describes an area as a picture for the file writers. The picture
        // only points at the pixels, so the surface behind it must stay until the writer is done.
        image::SPicture PictureOf(SArea const & a_Area)
        {
            image::SPicture Picture;
            Picture.m_enuFormat   = a_Area.m_enuFormat;
            Picture.m_u32Width    = a_Area.m_u32Width;
            Picture.m_u32Height   = a_Area.m_u32Height;
            Picture.m_u32RowPitch = a_Area.m_u32Pitch;
            Picture.m_pView       = a_Area.m_pBits;
            TSU32 u32Bytes, u32Edge;
            image::GetLayout(a_Area.m_enuFormat, u32Bytes, u32Edge);
            // The height is rounded up to whole blocks. A DXT area 10 pixels high has (10 + 3) / 4
            // = 3 rows of blocks, so its slice is three pitches.
            Picture.m_u32SlicePitch = a_Area.m_u32Pitch * ((a_Area.m_u32Height + u32Edge - 1) / u32Edge);
            return Picture;
        }

        // Writes a single picture in the chosen file format and returns false for a format not
        // listed here. Mip chains, cube faces and volume slices are gathered by
        // D3DXSaveTextureToFileInMemory instead.
        bool WritePicture(D3DXIMAGE_FILEFORMAT a_enuFormat, image::SPicture const & a_Picture,
                          std::vector<TSU8> & a_arrOut)
        {
            switch (a_enuFormat)
            {
            case D3DXIFF_BMP:
                return image::WriteBMP(a_Picture, a_arrOut);
            case D3DXIFF_JPG:
                return image::WriteJPG(a_Picture, a_arrOut);
            case D3DXIFF_TGA:
                return image::WriteTGA(a_Picture, a_arrOut);
            case D3DXIFF_PNG:
                return image::WritePNG(a_Picture, a_arrOut);
            case D3DXIFF_DDS:
            {
                // The DDS writer takes a whole file description, so the picture is wrapped in one
                // holding just this picture.
                image::SFile File;
                File.m_Info.m_u32Width  = a_Picture.m_u32Width;
                File.m_Info.m_u32Height = a_Picture.m_u32Height;
                File.m_Info.m_enuFormat = a_Picture.m_enuFormat;
                File.m_arrPictures.push_back(a_Picture);
                return image::WriteDDS(File, a_arrOut);
            }
            default:
                return false;
            }
        }
    } // namespace
} // namespace d3d9

using namespace d3d9;

// Needs no device. As in every function below, an injected result is returned before the arguments
// are looked at or any output is written.
extern "C" HRESULT D3DXGetImageInfoFromFileA(char const * a_pcPath, D3DXIMAGE_INFO * a_pInfo)
{
    CCall Call(ECall::D3DXGetImageInfo);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    std::vector<TSU8> arrBytes;
    // Every reason for not getting the bytes, a null path and an oversized file included, is
    // reported as not found; a file that was read but not understood gives D3DXERR_INVALIDDATA.
    if (!ReadWholeFile(a_pcPath, arrBytes))
        return Call.Done(D3DERR_NOTFOUND);
    // The size limit of ReadWholeFile keeps the byte count well inside 32 bits, so this cast loses
    // nothing.
    return Call.Done(InfoFromMemory(arrBytes.data(), static_cast<TSU32>(arrBytes.size()), a_pInfo));
}

extern "C" HRESULT D3DXGetImageInfoFromFileInMemory(void const * a_pData, TSU32 a_u32Size, D3DXIMAGE_INFO * a_pInfo)
{
    CCall Call(ECall::D3DXGetImageInfo, a_u32Size);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    // A null pointer is an error of the call, whereas unreadable bytes are reported as invalid
    // data by InfoFromMemory.
    if (!a_pData)
        return Call.Invalid();
    return Call.Done(InfoFromMemory(a_pData, a_u32Size, a_pInfo));
}

// Reads the file into memory and hands it on; the vector only has to last until the texture is
// filled. The palette argument is ignored.
extern "C" HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 * a_pDevice, char const * a_pcPath, TSU32 a_u32Width,
                                                TSU32 a_u32Height, TSU32 a_u32MipLevels, TSU32 a_u32Usage,
                                                D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 a_u32Filter,
                                                TSU32 a_u32MipFilter, TSU32 a_u32ColourKey, D3DXIMAGE_INFO * a_pInfo,
                                                PALETTEENTRY *, IDirect3DTexture9 ** a_ppTexture)
{
    CCall Call(ECall::D3DXCreateTextureFromFile, a_u32Width, a_u32Height, a_u32MipLevels, a_u32MipFilter);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    // Cleared before the file is read, so that a missing file also leaves the caller with null.
    if (a_ppTexture)
        *a_ppTexture = nullptr;
    std::vector<TSU8> arrBytes;
    if (!ReadWholeFile(a_pcPath, arrBytes))
        return Call.Done(D3DERR_NOTFOUND);
    IDirect3DBaseTexture9 * pTexture = nullptr;
    HRESULT const           Result   = LoadTextureFromMemory(
                    a_pDevice, arrBytes.data(), static_cast<TSU32>(arrBytes.size()), false, a_u32Width, a_u32Height, a_u32MipLevels,
                    a_u32Usage, a_enuFormat, a_enuPool, a_u32Filter, a_u32MipFilter, a_u32ColourKey, a_pInfo, &pTexture);
    // The downcast holds because passing false for the cube flag makes the helper create a plain
    // texture. After a failure the pointer is null and stays null through the cast.
    if (a_ppTexture)
        *a_ppTexture = static_cast<IDirect3DTexture9 *>(pTexture);
    return Call.Done(Result);
}

// Like the file function, but the bytes stay the caller's. A null data pointer is refused inside
// LoadTextureFromMemory.
extern "C" HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9 * a_pDevice, void const * a_pData,
                                                       TSU32 a_u32Size, TSU32 a_u32Width, TSU32 a_u32Height,
                                                       TSU32 a_u32MipLevels, TSU32 a_u32Usage, D3DFORMAT a_enuFormat,
                                                       D3DPOOL a_enuPool, TSU32 a_u32Filter, TSU32 a_u32MipFilter,
                                                       TSU32 a_u32ColourKey, D3DXIMAGE_INFO * a_pInfo, PALETTEENTRY *,
                                                       IDirect3DTexture9 ** a_ppTexture)
{
    CCall Call(ECall::D3DXCreateTextureFromFile, a_u32Width, a_u32Height, a_u32MipLevels, a_u32MipFilter);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    IDirect3DBaseTexture9 * pTexture = nullptr;
    HRESULT const           Result =
        LoadTextureFromMemory(a_pDevice, a_pData, a_u32Size, false, a_u32Width, a_u32Height, a_u32MipLevels, a_u32Usage,
                              a_enuFormat, a_enuPool, a_u32Filter, a_u32MipFilter, a_u32ColourKey, a_pInfo, &pTexture);
    if (a_ppTexture)
        *a_ppTexture = static_cast<IDirect3DTexture9 *>(pTexture);
    return Call.Done(Result);
}

// The cube version of the file loader. a_u32Size is the edge of a face in pixels and is passed as
// both sides.
extern "C" HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9 * a_pDevice, char const * a_pcPath,
                                                    TSU32 a_u32Size, TSU32 a_u32MipLevels, TSU32 a_u32Usage,
                                                    D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 a_u32Filter,
                                                    TSU32 a_u32MipFilter, TSU32 a_u32ColourKey,
                                                    D3DXIMAGE_INFO *         a_pInfo, PALETTEENTRY *,
                                                    IDirect3DCubeTexture9 ** a_ppTexture)
{
    CCall Call(ECall::D3DXCreateCubeTextureFromFile, a_u32Size, a_u32MipLevels, a_u32MipFilter);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (a_ppTexture)
        *a_ppTexture = nullptr;
    std::vector<TSU8> arrBytes;
    if (!ReadWholeFile(a_pcPath, arrBytes))
        return Call.Done(D3DERR_NOTFOUND);
    IDirect3DBaseTexture9 * pTexture = nullptr;
    HRESULT const           Result   = LoadTextureFromMemory(
                    a_pDevice, arrBytes.data(), static_cast<TSU32>(arrBytes.size()), true, a_u32Size, a_u32Size, a_u32MipLevels,
                    a_u32Usage, a_enuFormat, a_enuPool, a_u32Filter, a_u32MipFilter, a_u32ColourKey, a_pInfo, &pTexture);
    // With true as the cube flag the helper creates only cube textures, which is what this
    // downcast depends on.
    if (a_ppTexture)
        *a_ppTexture = static_cast<IDirect3DCubeTexture9 *>(pTexture);
    return Call.Done(Result);
}

// Two sizes that are easily swapped: a_u32DataSize counts the bytes of the image, a_u32Size the
// pixels along a face's edge.
extern "C" HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9 * a_pDevice, void const * a_pData,
                                                           TSU32 a_u32DataSize, TSU32 a_u32Size, TSU32 a_u32MipLevels,
                                                           TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                                                           TSU32 a_u32Filter, TSU32 a_u32MipFilter,
                                                           TSU32 a_u32ColourKey, D3DXIMAGE_INFO *   a_pInfo,
                                                           PALETTEENTRY *, IDirect3DCubeTexture9 ** a_ppTexture)
{
    CCall Call(ECall::D3DXCreateCubeTextureFromFile, a_u32Size, a_u32MipLevels, a_u32MipFilter);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    IDirect3DBaseTexture9 * pTexture = nullptr;
    HRESULT const           Result =
        LoadTextureFromMemory(a_pDevice, a_pData, a_u32DataSize, true, a_u32Size, a_u32Size, a_u32MipLevels, a_u32Usage,
                              a_enuFormat, a_enuPool, a_u32Filter, a_u32MipFilter, a_u32ColourKey, a_pInfo, &pTexture);
    if (a_ppTexture)
        *a_ppTexture = static_cast<IDirect3DCubeTexture9 *>(pTexture);
    return Call.Done(Result);
}

extern "C" HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9 * a_pTarget, PALETTEENTRY const *,
                                              tagRECT const * a_pTargetRect, IDirect3DSurface9 * a_pSource,
                                              PALETTEENTRY const *, tagRECT const * a_pSourceRect, TSU32 a_u32Filter,
                                              TSU32 a_u32ColourKey)
{
    CCall Call(ECall::D3DXLoadSurfaceFromSurface, reinterpret_cast<std::uintptr_t>(a_pTarget),
               reinterpret_cast<std::uintptr_t>(a_pSource), a_u32Filter);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    // Null and surfaces of another implementation both end up as null here and are refused
    // together below.
    CSurface * pTarget = a_pTarget ? dynamic_cast<CSurface *>(a_pTarget) : nullptr;
    CSurface * pSource = a_pSource ? dynamic_cast<CSurface *>(a_pSource) : nullptr;
    SArea      Target, Source;
    // The order matters: the pointers are tested before IsLocked and SubArea use them. A locked
    // surface is refused because its pixels may still be changing under the lock.
    if (!pTarget || !pSource || pTarget->IsLocked() || pSource->IsLocked() ||
        !SubArea(*pTarget, a_pTargetRect, Target) || !SubArea(*pSource, a_pSourceRect, Source))
        return Call.Invalid();
    // With one surface on both sides the rectangles may overlap, and the block codecs would read
    // blocks that have already been overwritten.
    if (pTarget == pSource)
    {
        // Loading a surface from itself goes through a copy.
        std::vector<TSU8> arrCopy(pSource->Bits(),
                                  pSource->Bits() + static_cast<std::size_t>(pSource->Pitch()) * pSource->Rows());
        // The copy has the same pitch and layout as the surface, so the source rectangle lies at
        // the same byte offset in it. arrCopy must live until LoadArea returns.
        Source.m_pBits       = arrCopy.data() + (Source.m_pBits - pSource->Bits());
        HRESULT const Result = LoadArea(Target, Source, a_u32Filter, a_u32ColourKey);
        return FAILED(Result) ? Call.Invalid() : Call.Done(Result);
    }
    HRESULT const Result = LoadArea(Target, Source, a_u32Filter, a_u32ColourKey);
    return FAILED(Result) ? Call.Invalid() : Call.Done(Result);
}

// Rebuilds the levels below the source level, each from the one directly above it. The source
// level itself is only read.
extern "C" HRESULT D3DXFilterTexture(IDirect3DBaseTexture9 * a_pTexture, PALETTEENTRY const *, TSU32 a_u32SourceLevel,
                                     TSU32 a_u32Filter)
{
    CCall Call(ECall::D3DXFilterTexture, reinterpret_cast<std::uintptr_t>(a_pTexture), a_u32SourceLevel, a_u32Filter);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    TSU32 const u32Source = a_u32SourceLevel == D3DX_DEFAULT ? 0 : a_u32SourceLevel;
    TSU32 const u32Filter = a_u32Filter == D3DX_DEFAULT ? D3DX_FILTER_BOX : a_u32Filter;
    // The low byte holds the kind of filter and the higher bits hold flags. Only the kinds from
    // point to box pass: D3DX_FILTER_NONE does not scale, so it cannot produce a smaller level.
    if (!a_pTexture || (u32Filter & 0xFF) == 0 || (u32Filter & 0xFF) > D3DX_FILTER_BOX ||
        (u32Filter & 0xFF) == D3DX_FILTER_NONE || u32Source >= a_pTexture->GetLevelCount())
        return Call.Invalid();
    // Volume levels are not surfaces, so neither LevelOf nor LoadArea can handle them and the work
    // is done slice by slice here.
    if (CVolumeTexture * pVolume = dynamic_cast<CVolumeTexture *>(a_pTexture))
    {
        // Each slice of a level averages the slices above it, each slice
        // scaled like a surface.
        for (TSU32 i = u32Source + 1; i < pVolume->GetLevelCount(); ++i)
        {
            CVolumeTexture::SLevel & Upper = pVolume->Level(i - 1);
            CVolumeTexture::SLevel & Lower = pVolume->Level(i);
            // The format is checked ahead of the loops because the results of DecodeArea and
            // EncodeArea are not looked at there.
            if (!image::CanConvert(Lower.m_Desc.Format))
                return Call.Invalid();
            // The number of floats in one slice of the lower level, four for each pixel. The
            // buffers are allocated once per level and used again for each slice.
            std::size_t const  Slice = static_cast<std::size_t>(Lower.m_Desc.Width) * Lower.m_Desc.Height * 4;
            std::vector<TSF32> arrUpper(static_cast<std::size_t>(Upper.m_Desc.Width) * Upper.m_Desc.Height * 4),
                arrScaled, arrSum(Slice);
            for (TSU32 z = 0; z < Lower.m_Desc.Depth; ++z)
            {
                // The sum has to start from zero for each lower slice, or the one before would be
                // added in.
                std::fill(arrSum.begin(), arrSum.end(), 0.0f);
                // Slice z is made from the upper slices 2z and 2z + 1, held inside the upper
                // depth. From depth 4 to 2, slice 1 uses 2 and 3. When the upper depth is already
                // 1, both numbers become 0 and that one slice is used alone.
                TSU32 const u32First = std::min(2 * z, Upper.m_Desc.Depth - 1);
                TSU32 const u32Last  = std::min(2 * z + 1, Upper.m_Desc.Depth - 1);
                for (TSU32 s = u32First; s <= u32Last; ++s)
                {
                    image::DecodeArea(Upper.m_Desc.Format,
                                      Upper.m_arrBits.data() + static_cast<std::size_t>(s) * Upper.m_u32SlicePitch,
                                      Upper.m_u32RowPitch, Upper.m_Desc.Width, Upper.m_Desc.Height, arrUpper.data());
                    image::Resample(arrUpper.data(), Upper.m_Desc.Width, Upper.m_Desc.Height,
                                    image::FilterOf(u32Filter), Lower.m_Desc.Width, Lower.m_Desc.Height, arrScaled);
                    // Each share is divided by the number of slices used, 1 or 2, so the sum is
                    // already the average and brightness is kept.
                    for (std::size_t k = 0; k < Slice; ++k)
                        arrSum[k] += arrScaled[k] / static_cast<TSF32>(u32Last - u32First + 1);
                }
                image::EncodeArea(Lower.m_Desc.Format, arrSum.data(), Lower.m_Desc.Width, Lower.m_Desc.Height,
                                  Lower.m_arrBits.data() + static_cast<std::size_t>(z) * Lower.m_u32SlicePitch,
                                  Lower.m_u32RowPitch);
            }
        }
        return Call.Done(D3D_OK);
    }
    TSU32 const u32Faces = dynamic_cast<CCubeTexture *>(a_pTexture) ? 6 : 1;
    // Catches a texture that is neither plain nor cube. After this the levels asked for below
    // exist, so the results of LevelOf can be dereferenced.
    if (!LevelOf(a_pTexture, 0, 0))
        return Call.Invalid();
    // Faces are filtered separately, without blending across their edges. Within a face the levels
    // must go downwards, as each one reads the level just written. No colour key is used.
    for (TSU32 f = 0; f < u32Faces; ++f)
        for (TSU32 i = u32Source + 1; i < a_pTexture->GetLevelCount(); ++i)
            if (FAILED(
                    LoadArea(AreaOf(*LevelOf(a_pTexture, f, i)), AreaOf(*LevelOf(a_pTexture, f, i - 1)), u32Filter, 0)))
                return Call.Invalid();
    return Call.Done(D3D_OK);
}

// Turns the heights in the source's top level into normals in the target's top level. Lower levels
// of the target are not touched, so a mipmapped target needs D3DXFilterTexture afterwards.
extern "C" HRESULT D3DXComputeNormalMap(IDirect3DTexture9 * a_pTarget, IDirect3DTexture9 * a_pSource,
                                        PALETTEENTRY const *, TSU32 a_u32Flags, TSU32 a_u32Channel, TSF32 a_fAmplitude)
{
    CCall Call(ECall::D3DXComputeNormalMap, reinterpret_cast<std::uintptr_t>(a_pTarget),
               reinterpret_cast<std::uintptr_t>(a_pSource), a_u32Flags, a_u32Channel);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CSurface * pTarget = LevelOf(a_pTarget, 0, 0);
    CSurface * pSource = LevelOf(a_pSource, 0, 0);
    // One normal is written for each height, so both top levels must have the same size. Null
    // textures are caught here too, since LevelOf returned null for them.
    if (!pTarget || !pSource || pTarget->Desc().Width != pSource->Desc().Width ||
        pTarget->Desc().Height != pSource->Desc().Height || !image::CanConvert(pSource->Desc().Format) ||
        !image::CanConvert(pTarget->Desc().Format))
        return Call.Invalid();
    SArea const        Source = AreaOf(*pSource);
    std::vector<TSF32> arrHeights(static_cast<std::size_t>(Source.m_u32Width) * Source.m_u32Height * 4), arrNormals;
    // The heights are decoded completely into a buffer of their own before anything is written, so
    // source and target may be the same texture.
    image::DecodeArea(Source.m_enuFormat, Source.m_pBits, Source.m_u32Pitch, Source.m_u32Width, Source.m_u32Height,
                      arrHeights.data());
    image::ComputeNormalMap(arrHeights.data(), Source.m_u32Width, Source.m_u32Height, a_u32Flags, a_u32Channel,
                            a_fAmplitude, arrNormals);
    SArea const Target = AreaOf(*pTarget);
    image::EncodeArea(Target.m_enuFormat, arrNormals.data(), Target.m_u32Width, Target.m_u32Height, Target.m_pBits,
                      Target.m_u32Pitch);
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer ** a_ppBuffer, D3DXIMAGE_FILEFORMAT a_enuFormat,
                                                 IDirect3DBaseTexture9 * a_pTexture, PALETTEENTRY const *)
{
    CCall Call(ECall::D3DXSaveTextureToFile, a_enuFormat, reinterpret_cast<std::uintptr_t>(a_pTexture));
    if (Call.Injected())
        return Call.Done(Call.Injection());
    // Checked before the output is cleared, so a refused call leaves the caller's buffer pointer
    // as it was.
    if (!a_ppBuffer || !a_pTexture)
        return Call.Invalid();
    *a_ppBuffer = nullptr;
    std::vector<TSU8> arrBytes;
    bool              bWritten = false;
    // DDS is the one format here that can hold mip levels, cube faces and volume slices, so the
    // whole texture is saved. The other formats get the top level only.
    if (a_enuFormat == D3DXIFF_DDS)
    {
        image::SFile File;
        if (CVolumeTexture * pVolume = dynamic_cast<CVolumeTexture *>(a_pTexture))
        {
            D3DVOLUME_DESC const & Desc = pVolume->Level(0).m_Desc;
            // Filled by position, so the order must follow SInfo: width, height, depth, levels,
            // format, resource type and file kind.
            File.m_Info                 = {Desc.Width,       Desc.Height,
                                           Desc.Depth,       pVolume->GetLevelCount(),
                                           Desc.Format,      D3DRTYPE_VOLUMETEXTURE,
                                           image::EFile::DDS};
            // One picture for each level, with all its slices in it. The pictures only point at
            // the texture's memory, so no pixels are copied before writing.
            for (TSU32 i = 0; i < pVolume->GetLevelCount(); ++i)
            {
                CVolumeTexture::SLevel & Level = pVolume->Level(i);
                image::SPicture          Picture;
                Picture.m_enuFormat     = Level.m_Desc.Format;
                Picture.m_u32Width      = Level.m_Desc.Width;
                Picture.m_u32Height     = Level.m_Desc.Height;
                Picture.m_u32Depth      = Level.m_Desc.Depth;
                Picture.m_u32RowPitch   = Level.m_u32RowPitch;
                Picture.m_u32SlicePitch = Level.m_u32SlicePitch;
                Picture.m_pView         = Level.m_arrBits.data();
                File.m_arrPictures.push_back(Picture);
            }
        }
        else if (CSurface * pTop = LevelOf(a_pTexture, 0, 0))
        {
            bool const bCube = dynamic_cast<CCubeTexture *>(a_pTexture) != nullptr;
            File.m_Info      = {pTop->Desc().Width,
                                pTop->Desc().Height,
                                1,
                                a_pTexture->GetLevelCount(),
                                pTop->Desc().Format,
                           bCube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE,
                                image::EFile::DDS};
            // Pictures go in face by face, each face with its full chain from the largest level
            // down, which is the order a DDS cube map is stored in.
            for (TSU32 f = 0; f < (bCube ? 6u : 1u); ++f)
                for (TSU32 i = 0; i < a_pTexture->GetLevelCount(); ++i)
                    File.m_arrPictures.push_back(PictureOf(AreaOf(*LevelOf(a_pTexture, f, i))));
        }
        // A texture of an unknown kind has added no picture, and the writer is then not called.
        bWritten = !File.m_arrPictures.empty() && image::WriteDDS(File, arrBytes);
    }
    else if (CVolumeTexture * pVolume = dynamic_cast<CVolumeTexture *>(a_pTexture))
    {
        // The flat formats have no depth, so only the first slice of the top level is saved: the
        // bits start at slice 0 and the area is one slice high.
        CVolumeTexture::SLevel & Level = pVolume->Level(0);
        bWritten                       = WritePicture(a_enuFormat,
                                                      PictureOf({Level.m_Desc.Format, Level.m_arrBits.data(), Level.m_u32RowPitch,
                                                                 Level.m_Desc.Width, Level.m_Desc.Height}),
                                                      arrBytes);
    }
    else if (CSurface * pTop = LevelOf(a_pTexture, 0, 0))
        bWritten = WritePicture(a_enuFormat, PictureOf(AreaOf(*pTop)), arrBytes);
    // Covers an unknown texture kind, a file format without a writer and a writer that failed. The
    // buffer pointer is null by now.
    if (!bWritten)
        return Call.Done(D3DERR_INVALIDCALL);
    // The bytes are moved into the buffer, so arrBytes must not be used after this.
    return Call.Done(MakeBuffer(std::move(arrBytes), a_ppBuffer));
}

// Saves one surface or a part of it as a single picture, also for DDS, without any mip levels.
extern "C" HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer ** a_ppBuffer, D3DXIMAGE_FILEFORMAT a_enuFormat,
                                                 IDirect3DSurface9 * a_pSurface, PALETTEENTRY const *,
                                                 tagRECT const *     a_pRect)
{
    CCall Call(ECall::D3DXSaveSurfaceToFile, a_enuFormat, reinterpret_cast<std::uintptr_t>(a_pSurface));
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CSurface * pSurface = a_pSurface ? dynamic_cast<CSurface *>(a_pSurface) : nullptr;
    SArea      Area;
    // SubArea runs last because it needs a valid surface. For DXT surfaces the rectangle has to
    // keep to whole blocks, as the part is handed on in place and not copied out.
    if (!a_ppBuffer || !pSurface || !SubArea(*pSurface, a_pRect, Area))
        return Call.Invalid();
    *a_ppBuffer = nullptr;
    std::vector<TSU8> arrBytes;
    // The picture keeps the pitch of the whole surface, so the writer steps over the pixels
    // outside the rectangle.
    if (!WritePicture(a_enuFormat, PictureOf(Area), arrBytes))
        return Call.Done(D3DERR_INVALIDCALL);
    return Call.Done(MakeBuffer(std::move(arrBytes), a_ppBuffer));
}
