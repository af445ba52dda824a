// PNG and JPEG through the system's libpng and libjpeg-turbo. Both read into
// 32-bit ARGB; a file with a side above 16384, a PNG whose rows could not fit
// in its bytes at the best deflate ratio, and a JPEG the library finds corrupt
// (an error or a warning) are refused before or instead of a picture.

#include "ts_d3dximage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace d3d9
{
    namespace image
    {
        // The size test runs first, so a buffer shorter than the signature is turned down without
        // memcmp reading past its end.
        bool IsPNG(TSU8 const * a_pData, std::size_t a_Size)
        {
            static TSU8 const s_arrMagic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
            return a_Size >= 8 && std::memcmp(a_pData, s_arrMagic, 8) == 0;
        }

        // Looks only at the start-of-image marker and the first byte of the marker after it. A
        // true result doesn't promise that the file decodes; ReadJPG finds that out.
        bool IsJPG(TSU8 const * a_pData, std::size_t a_Size)
        {
            return a_Size >= 3 && a_pData[0] == 0xFF && a_pData[1] == 0xD8 && a_pData[2] == 0xFF;
        }

        namespace
        {
            // Deflate never packs more than 1032 bytes into one.
            constexpr TSU64 g_u64DeflateRatio = 1032;

            // --- JPEG error handling: the library's errors jump back to the
            // reader; its warnings are counted, not printed.

            struct SJpegError
            {
                // Has to stay the first member: the library hands back only a pointer to this
                // manager, and JpegErrorExit casts it to the whole struct to reach m_Jump.
                jpeg_error_mgr m_Manager;
                std::jmp_buf   m_Jump;
            };

            // The library requires that error_exit doesn't return. The jump lands in the setjmp of
            // JpegDecode or JpegEncode, which must still be running, and the 1 makes that setjmp
            // take its failure branch.
            [[noreturn]] void JpegErrorExit(j_common_ptr a_pInfo)
            {
                std::longjmp(reinterpret_cast<SJpegError *>(a_pInfo->err)->m_Jump, 1);
            }

            void JpegSilent(j_common_ptr) {}

            void JpegSetUp(SJpegError & a_Error)
            {
                // Fills in the whole manager and zeroes its warning count, so the two overrides
                // have to follow it. m_Jump is still unset afterwards; the caller's setjmp fills
                // it before the first library call that can fail.
                jpeg_std_error(&a_Error.m_Manager);
                a_Error.m_Manager.error_exit     = JpegErrorExit;
                a_Error.m_Manager.output_message = JpegSilent;
            }

            // A destination that appends to a vector.
            struct SJpegTarget
            {
                // First member for the same reason as in SJpegError: the target callbacks cast
                // a_pInfo->dest back to SJpegTarget.
                jpeg_destination_mgr m_Manager;
                // Not owned; the vector must outlive the compression.
                std::vector<TSU8> *  m_pOut;
                JOCTET               m_arrBuffer[4096];
            };

            void JpegTargetInit(j_compress_ptr a_pInfo)
            {
                // Rewinds the buffer. The library calls this when compression starts, and
                // JpegTargetEmpty calls it after each flush.
                SJpegTarget * pTarget               = reinterpret_cast<SJpegTarget *>(a_pInfo->dest);
                pTarget->m_Manager.next_output_byte = pTarget->m_arrBuffer;
                pTarget->m_Manager.free_in_buffer   = sizeof(pTarget->m_arrBuffer);
            }

            boolean JpegTargetEmpty(j_compress_ptr a_pInfo)
            {
                SJpegTarget * pTarget = reinterpret_cast<SJpegTarget *>(a_pInfo->dest);
                // The library calls this once the buffer is full and expects all of it to be
                // written, whatever free_in_buffer says at that moment. Returning FALSE instead of
                // TRUE would suspend the compressor.
                pTarget->m_pOut->insert(pTarget->m_pOut->end(), pTarget->m_arrBuffer,
                                        pTarget->m_arrBuffer + sizeof(pTarget->m_arrBuffer));
                JpegTargetInit(a_pInfo);
                return TRUE;
            }

            void JpegTargetTerm(j_compress_ptr a_pInfo)
            {
                SJpegTarget * pTarget = reinterpret_cast<SJpegTarget *>(a_pInfo->dest);
                // Appends the last, partly filled buffer. For a 10000-byte file, two full flushes
                // have written 8192 bytes, free_in_buffer is 2288, and the remaining 4096 - 2288 =
                // 1808 bytes go out here.
                std::size_t   Used    = sizeof(pTarget->m_arrBuffer) - pTarget->m_Manager.free_in_buffer;
                pTarget->m_pOut->insert(pTarget->m_pOut->end(), pTarget->m_arrBuffer, pTarget->m_arrBuffer + Used);
            }

            // The reading steps between the jump target and the end; no
            // object with a destructor lives in this frame.
            int JpegDecode(jpeg_decompress_struct & a_Info, SJpegError & a_Error, TSU8 const * a_pData,
                           std::size_t a_Size, SFile & a_File, bool a_bInfoOnly)
            {
                // Any library error below comes back here with a nonzero value. The results are 0
                // for success, 1 for a library error or unexpected output, 2 for a bad size, 3 for
                // no picture memory and 4 for warnings; ReadJPG turns them into messages and does
                // the cleanup.
                if (setjmp(a_Error.m_Jump))
                    return 1;
                jpeg_create_decompress(&a_Info);
                // The library reads straight from the caller's bytes, which must stay in place
                // until decoding ends.
                jpeg_mem_src(&a_Info, a_pData, a_Size);
                if (jpeg_read_header(&a_Info, TRUE) != JPEG_HEADER_OK)
                    return 1;
                // Tested before MakeARGB, so a header with huge sides can't trigger a huge
                // allocation.
                if (a_Info.image_width == 0 || a_Info.image_height == 0 || a_Info.image_width > g_u32MaxImageSide ||
                    a_Info.image_height > g_u32MaxImageSide)
                    return 2;
                a_File.m_Info.m_u32Width  = a_Info.image_width;
                a_File.m_Info.m_u32Height = a_Info.image_height;
                a_File.m_Info.m_enuFormat = D3DFMT_X8R8G8B8;
                a_File.m_Info.m_enuFile   = EFile::JPG;
                if (a_bInfoOnly)
                    return 0;
                a_File.m_arrPictures.resize(1);
                if (!MakeARGB(a_File.m_arrPictures[0], a_Info.image_width, a_Info.image_height, false))
                    return 3;
                // Must sit between jpeg_read_header, which sets a default output colour space, and
                // jpeg_start_decompress, which acts on it. A source the library can't convert to
                // BGRX raises an error and ends at the setjmp.
                a_Info.out_color_space = JCS_EXT_BGRX;
                jpeg_start_decompress(&a_Info);
                // Confirms four bytes per pixel and no scaling, so the rows written below match
                // the picture that MakeARGB laid out.
                if (a_Info.output_components != 4 || a_Info.output_width != a_Info.image_width ||
                    a_Info.output_height != a_Info.image_height)
                    return 1;
                SPicture & Picture = a_File.m_arrPictures[0];
                while (a_Info.output_scanline < a_Info.output_height)
                {
                    // The library advances output_scanline itself. Rows are placed by the
                    // picture's own pitch, not by width times 4.
                    JSAMPROW pRow =
                        Picture.OwnBits() + static_cast<std::size_t>(a_Info.output_scanline) * Picture.m_u32RowPitch;
                    // A call that delivers no row would leave output_scanline unchanged and the
                    // loop would never end.
                    if (jpeg_read_scanlines(&a_Info, &pRow, 1) != 1)
                        return 1;
                }
                // Finishing reads on to the end of the image and can add warnings, so the count is
                // checked only afterwards.
                jpeg_finish_decompress(&a_Info);
                // The library reads past damage with a warning; a damaged
                // file is no picture.
                if (a_Error.m_Manager.num_warnings > 0)
                    return 4;
                // Byte 3 of each BGRX pixel is filler whose value the library doesn't promise; 255
                // makes every pixel opaque.
                for (std::size_t i = 3; i < Picture.m_arrOwn.size(); i += 4)
                    Picture.m_arrOwn[i] = 255;
                return 0;
            }

            int JpegEncode(jpeg_compress_struct & a_Info, SJpegError & a_Error, SJpegTarget & a_Target,
                           TSU8 const * a_pARGB, TSU32 a_u32Width, TSU32 a_u32Height, TSI32 a_iQuality)
            {
                if (setjmp(a_Error.m_Jump))
                    return 1;
                jpeg_create_compress(&a_Info);
                a_Target.m_Manager.init_destination    = JpegTargetInit;
                a_Target.m_Manager.empty_output_buffer = JpegTargetEmpty;
                a_Target.m_Manager.term_destination    = JpegTargetTerm;
                // Set after jpeg_create_compress, because creating the object clears every field
                // but a few such as err.
                a_Info.dest                            = &a_Target.m_Manager;
                a_Info.image_width                     = a_u32Width;
                a_Info.image_height                    = a_u32Height;
                a_Info.input_components                = 4;
                a_Info.in_color_space                  = JCS_EXT_BGRX;
                // The defaults depend on in_color_space, so that is set first. They also load
                // standard quantisation tables, so the quality call has to come after.
                jpeg_set_defaults(&a_Info);
                jpeg_set_quality(&a_Info, a_iQuality, TRUE);
                jpeg_start_compress(&a_Info, TRUE);
                while (a_Info.next_scanline < a_Info.image_height)
                {
                    // The cast is there only because JSAMPROW isn't const; the compressor reads
                    // the row. Rows are packed without padding: at width 100, row 2 starts at byte
                    // 800.
                    JSAMPROW pRow =
                        const_cast<TSU8 *>(a_pARGB) + 4 * static_cast<std::size_t>(a_Info.next_scanline) * a_u32Width;
                    jpeg_write_scanlines(&a_Info, &pRow, 1);
                }
                // Writes out what is still pending and calls JpegTargetTerm; without it the end of
                // the file would be lost.
                jpeg_finish_compress(&a_Info);
                return 0;
            }
        } // namespace

        bool ReadPNG(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                     bool a_bInfoOnly)
        {
            a_File = SFile();
            png_image Image;
            std::memset(&Image, 0, sizeof(Image));
            Image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&Image, a_pData, a_Size))
            {
                a_strError = std::string("PNG: ") + Image.message;
                return false;
            }
            // Smallest unpacked size the image can have: one filter byte per row plus one bit per
            // pixel, rounded up to bytes. A 100 by 10 image gives 10 * (1 + 13) = 140. The 64-bit
            // arithmetic keeps the product from overflowing, as the sides aren't checked yet.
            TSU64 const u64MinimumRows =
                static_cast<TSU64>(Image.height) * (1 + (static_cast<TSU64>(Image.width) + 7) / 8);
            if (Image.width == 0 || Image.height == 0 || Image.width > g_u32MaxImageSide ||
                Image.height > g_u32MaxImageSide || u64MinimumRows > static_cast<TSU64>(a_Size) * g_u64DeflateRatio)
            {
                png_image_free(&Image);
                a_strError = "PNG: a side is 0 or above 16384, or the rows cannot fit in the file";
                return false;
            }
            // Read before Image.format is overwritten with the output format below. The flag is
            // also set for transparency stored outside an alpha channel.
            bool const bAlpha         = (Image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
            a_File.m_Info.m_u32Width  = Image.width;
            a_File.m_Info.m_u32Height = Image.height;
            a_File.m_Info.m_enuFormat = bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            a_File.m_Info.m_enuFile   = EFile::PNG;
            if (a_bInfoOnly)
            {
                png_image_free(&Image);
                return true;
            }
            a_File.m_arrPictures.resize(1);
            SPicture & Picture = a_File.m_arrPictures[0];
            if (!MakeARGB(Picture, Image.width, Image.height, bAlpha))
            {
                png_image_free(&Image);
                a_strError = "PNG: the image is too large";
                return false;
            }
            // Bytes in B, G, R, A order form a little-endian A8R8G8B8 value. For a source without
            // alpha the library fills in opaque alpha, so no pass like the one in JpegDecode is
            // needed.
            Image.format = PNG_FORMAT_BGRA;
            // Releases the library's state whether it succeeds or fails, so neither path below
            // calls png_image_free.
            if (!png_image_finish_read(&Image, nullptr, Picture.OwnBits(),
                                       static_cast<png_int_32>(Picture.m_u32RowPitch), nullptr))
            {
                a_strError = std::string("PNG: ") + Image.message;
                a_File     = SFile();
                return false;
            }
            return true;
        }

        bool WritePNG(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut)
        {
            std::vector<TSU8> arrARGB;
            if (!ToARGB(a_Picture, arrARGB))
                return false;
            png_image Image;
            std::memset(&Image, 0, sizeof(Image));
            Image.version           = PNG_IMAGE_VERSION;
            Image.width             = a_Picture.m_u32Width;
            Image.height            = a_Picture.m_u32Height;
            Image.format            = PNG_FORMAT_BGRA;
            bool const       bAlpha = HasAlpha(a_Picture.m_enuFormat);
            png_alloc_size_t Size   = 0;
            // Packs the pixels in place, front to back. The target never lies ahead of the source,
            // so no unread pixel is overwritten; pixel 1 moves from bytes 4-6 to 3-5, an overlap
            // that needs memmove.
            if (!bAlpha)
            {
                // Without alpha the file carries three channels.
                for (std::size_t i = 0; i + 3 < arrARGB.size(); i += 4)
                    std::memmove(&arrARGB[i / 4 * 3], &arrARGB[i], 3);
                arrARGB.resize(arrARGB.size() / 4 * 3);
                Image.format = PNG_FORMAT_BGR;
            }
            png_int_32 const iStride = static_cast<png_int_32>(a_Picture.m_u32Width * (bAlpha ? 4 : 3));
            // With a null buffer this call only works out the size; the second call writes into a
            // buffer of that size and sets Size to the bytes used.
            if (!png_image_write_to_memory(&Image, nullptr, &Size, 0, arrARGB.data(), iStride, nullptr))
                return false;
            a_arrOut.resize(static_cast<std::size_t>(Size));
            if (!png_image_write_to_memory(&Image, a_arrOut.data(), &Size, 0, arrARGB.data(), iStride, nullptr))
                return false;
            a_arrOut.resize(static_cast<std::size_t>(Size));
            return true;
        }

        bool ReadJPG(void const * a_pData, std::size_t a_Size, SFile & a_File, std::string & a_strError,
                     bool a_bInfoOnly)
        {
            a_File = SFile();
            jpeg_decompress_struct Info;
            SJpegError             Error;
            std::memset(&Info, 0, sizeof(Info));
            JpegSetUp(Error);
            Info.err       = &Error.m_Manager;
            int const iRet = JpegDecode(Info, Error, static_cast<TSU8 const *>(a_pData), a_Size, a_File, a_bInfoOnly);
            // Runs for every result, including after a jump, and is the only place where the
            // decompressor's memory is released.
            jpeg_destroy_decompress(&Info);
            if (iRet == 0)
                return true;
            // JpegDecode may have filled in the info or part of the picture before failing; the
            // caller gets an empty file instead.
            a_File = SFile();
            switch (iRet)
            {
            case 2:
                a_strError = "JPEG: a side is 0 or above 16384";
                break;
            case 3:
                a_strError = "JPEG: the image is too large";
                break;
            default:
                a_strError = "JPEG: the file is damaged or not a JPEG image";
                break;
            }
            return false;
        }

        bool WriteJPG(SPicture const & a_Picture, std::vector<TSU8> & a_arrOut, TSI32 a_iQuality)
        {
            std::vector<TSU8> arrARGB;
            if (!ToARGB(a_Picture, arrARGB))
                return false;
            // JpegTargetEmpty and JpegTargetTerm only append, so old content would end up in front
            // of the new file.
            a_arrOut.clear();
            jpeg_compress_struct Info;
            SJpegError           Error;
            SJpegTarget          Target;
            std::memset(&Info, 0, sizeof(Info));
            std::memset(&Target.m_Manager, 0, sizeof(Target.m_Manager));
            Target.m_pOut = &a_arrOut;
            JpegSetUp(Error);
            Info.err       = &Error.m_Manager;
            // Quality is forced into 1 to 100: 0 becomes 1 and 250 becomes 100.
            int const iRet = JpegEncode(Info, Error, Target, arrARGB.data(), a_Picture.m_u32Width,
                                        a_Picture.m_u32Height, std::clamp(a_iQuality, 1, 100));
            jpeg_destroy_compress(&Info);
            // After false, a_arrOut may hold the start of an incomplete file.
            return iRet == 0;
        }
    } // namespace image
} // namespace d3d9
