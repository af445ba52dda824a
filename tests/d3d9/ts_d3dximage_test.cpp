/*
 * Checks the d3d9::image picture code and the count of writes made through read-only texture
 * locks. The image tests build pixels from fixed formulas, so an expected picture can be made
 * again instead of being loaded from disk. File tests run those pixels through a writer and back
 * through ReadInfo and ReadFile, or damage the written bytes and expect a refusal with a message.
 * The others call block coding, float conversion, resampling and normal maps directly and compare
 * with values worked out by hand or by a second route. MakePicture supplies most inputs, and
 * MakeDDS relies on its seed to give each face and level its own content. Only the last test needs
 * a Direct3D device, which its fixture provides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3d9control.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "ts_d3d9testing.h"

using namespace d3d9::image;

namespace
{
    // A picture of the format filled with a pattern that differs per pixel
    // in every channel (through floating RGBA, so any format works).
    SPicture MakePicture(D3DFORMAT a_enuFormat, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth = 1,
                         TSU32 a_u32Seed = 0)
    {
        // Format and sizes are set first because FromFloat takes the target from the picture
        // itself and only gets the float data beside it.
        SPicture Picture;
        Picture.m_enuFormat = a_enuFormat;
        Picture.m_u32Width  = a_u32Width;
        Picture.m_u32Height = a_u32Height;
        Picture.m_u32Depth  = a_u32Depth;
        // Four floats per pixel in the order red, green, blue, alpha. The cast comes before the
        // products so that they are worked out in size_t.
        std::vector<TSF32> arrRGBA(static_cast<std::size_t>(a_u32Width) * a_u32Height * a_u32Depth * 4);
        for (std::size_t i = 0; i < arrRGBA.size() / 4; ++i)
        {
            // The seed moves the start of the pattern by seven pixels per step, so pixel 0 of seed
            // 1 equals pixel 7 of seed 0. With u = 1 the channels are 37, 104, 154 and 217, each
            // over 255. The multipliers are odd, so a channel repeats only after 256 pixels.
            TSU32 const u      = static_cast<TSU32>(i + a_u32Seed * 7);
            arrRGBA[4 * i + 0] = static_cast<TSF32>((u * 37) % 256) / 255.0f;
            arrRGBA[4 * i + 1] = static_cast<TSF32>((u * 91 + 13) % 256) / 255.0f;
            arrRGBA[4 * i + 2] = static_cast<TSF32>((u * 53 + 101) % 256) / 255.0f;
            arrRGBA[4 * i + 3] = static_cast<TSF32>((u * 17 + 200) % 256) / 255.0f;
        }
        // EXPECT and not ASSERT, here and in the helpers below: a fatal assertion returns without
        // a value, which does not compile in a function that returns one.
        EXPECT_TRUE(FromFloat(arrRGBA.data(), Picture));
        return Picture;
    }

    // The largest difference of any channel of two pictures, through float.
    TSF32 MaxDifference(SPicture const & a_A, SPicture const & a_B)
    {
        std::vector<TSF32> arrA, arrB;
        EXPECT_TRUE(ToFloat(a_A, arrA));
        EXPECT_TRUE(ToFloat(a_B, arrB));
        // Pictures of different sizes are reported here, and the loop below stops at the shorter
        // array so that it doesn't read past the end.
        EXPECT_EQ(arrA.size(), arrB.size());
        TSF32 fMax = 0.0f;
        for (std::size_t i = 0; i < arrA.size() && i < arrB.size(); ++i)
            fMax = std::max(fMax, std::fabs(arrA[i] - arrB[i]));
        return fMax;
    }

    // A DDS file of one picture per level (six faces of them for a cube).
    std::vector<TSU8> MakeDDS(D3DFORMAT a_enuFormat, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels,
                              D3DRESOURCETYPE a_enuType = D3DRTYPE_TEXTURE, TSU32 a_u32Depth = 1)
    {
        SFile File;
        File.m_Info.m_u32Width  = a_u32Width;
        File.m_Info.m_u32Height = a_u32Height;
        File.m_Info.m_u32Depth  = a_u32Depth;
        File.m_Info.m_u32Levels = a_u32Levels;
        File.m_Info.m_enuFormat = a_enuFormat;
        File.m_Info.m_enuType   = a_enuType;
        File.m_Info.m_enuFile   = EFile::DDS;
        // ReadFile's result is later indexed by face and level, so the faces must be counted here:
        // six for a cube, one for textures and volumes.
        File.m_u32Faces         = a_enuType == D3DRTYPE_CUBETEXTURE ? 6 : 1;
        // All levels of one face come before the next face, the order in which DDS stores a cube.
        // Each size halves per level but stays at least 1, so 16 x 8 gives 16 x 8, 8 x 4, 4 x 2, 2
        // x 1 and 1 x 1. The seed f * 16 + l stays unique while a face has at most 16 levels.
        for (TSU32 f = 0; f < File.m_u32Faces; ++f)
            for (TSU32 l = 0; l < a_u32Levels; ++l)
                File.m_arrPictures.push_back(MakePicture(a_enuFormat, std::max(1u, a_u32Width >> l),
                                                         std::max(1u, a_u32Height >> l), std::max(1u, a_u32Depth >> l),
                                                         f * 16 + l));
        std::vector<TSU8> arrBytes;
        EXPECT_TRUE(WriteDDS(File, arrBytes));
        return arrBytes;
    }

    void PutU32(std::vector<TSU8> & a_arrBytes, std::size_t a_Offset, TSU32 a_u32Value)
    {
        // Copies the value in the machine's byte order, which matches the little-endian DDS fields
        // on Windows. The array must already hold four bytes from the offset on, since nothing
        // grows it.
        std::memcpy(&a_arrBytes[a_Offset], &a_u32Value, 4);
    }
} // namespace

// Each row writes a picture with one writer, checks what ReadInfo finds in the header, then reads
// the whole file and compares pixels. Lossless formats must match exactly, while JPEG is judged by
// its mean error.
TEST(D3DXImage, FilesRoundTripThroughTheirWriters)
{
    struct SCase
    {
        char const * pcName;
        EFile        enuFile;
        D3DFORMAT    enuFormat;
        TSF32        fTolerance;
        // Matters to the TGA writer alone, the one call that receives it.
        bool         bRunLength;
    } const arrCases[] = {
        {"BMP 32", EFile::BMP, D3DFMT_A8R8G8B8, 0.0f, false}, {"BMP 24", EFile::BMP, D3DFMT_X8R8G8B8, 0.0f, false},
        {"TGA 32", EFile::TGA, D3DFMT_A8R8G8B8, 0.0f, false}, {"TGA 24", EFile::TGA, D3DFMT_X8R8G8B8, 0.0f, false},
        {"TGA RLE", EFile::TGA, D3DFMT_A8R8G8B8, 0.0f, true}, {"PNG", EFile::PNG, D3DFMT_A8R8G8B8, 0.0f, false},
        {"JPEG", EFile::JPG, D3DFMT_X8R8G8B8, 0.6f, false},
    };
    for (auto const & Case : arrCases)
    {
        // Odd sizes catch row padding and bottom-up rows.
        SPicture const    Source = MakePicture(Case.enuFormat, 13, 7);
        std::vector<TSU8> arrBytes;
        bool              bWritten = false;
        switch (Case.enuFile)
        {
        case EFile::BMP:
            bWritten = WriteBMP(Source, arrBytes);
            break;
        case EFile::TGA:
            bWritten = WriteTGA(Source, arrBytes, Case.bRunLength);
            break;
        case EFile::PNG:
            bWritten = WritePNG(Source, arrBytes);
            break;
        case EFile::JPG:
            bWritten = WriteJPG(Source, arrBytes);
            break;
        // DDS has no single-picture writer in this switch. A DDS row added to the table would
        // leave bWritten false and stop at the assertion below.
        case EFile::DDS:
            break;
        }
        ASSERT_TRUE(bWritten) << Case.pcName;
        SInfo       Info;
        std::string strError;
        ASSERT_TRUE(ReadInfo(arrBytes.data(), arrBytes.size(), Info, strError)) << Case.pcName << ": " << strError;
        EXPECT_EQ(Info.m_enuFile, Case.enuFile) << Case.pcName;
        EXPECT_EQ(Info.m_u32Width, 13u) << Case.pcName;
        EXPECT_EQ(Info.m_u32Height, 7u) << Case.pcName;
        SFile File;
        ASSERT_TRUE(ReadFile(arrBytes.data(), arrBytes.size(), File, strError)) << Case.pcName << ": " << strError;
        ASSERT_EQ(File.m_arrPictures.size(), 1u);
        SPicture const & Read = File.Picture(0, 0);
        if (Case.enuFile == EFile::JPG)
        {
            // Lossy: the picture is noise, so only the mean error is small.
            std::vector<TSF32> arrA, arrB;
            ASSERT_TRUE(ToFloat(Source, arrA));
            ASSERT_TRUE(ToFloat(Read, arrB));
            // Sums red, green and blue and steps over alpha, which JPEG doesn't store. For 13 x 7
            // pixels the array has 364 floats, so the sum is divided by 364 / 4 * 3 = 273.
            double dSum = 0.0;
            for (std::size_t i = 0; i < arrA.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    dSum += std::fabs(arrA[i + c] - arrB[i + c]);
            EXPECT_LT(dSum / (arrA.size() / 4 * 3), 0.25) << Case.pcName;
        }
        else
            EXPECT_LE(MaxDifference(Source, Read), Case.fTolerance + 1e-6f) << Case.pcName;
    }
}

// Writes each layout with MakeDDS, reads it back and compares the description first, then the raw
// bytes of every face and level. Comparing bytes rather than colours also shows a DXT block that
// was decoded and encoded again.
TEST(D3DXImage, DDSKeepsLevelsFacesSlicesAndFormats)
{
    struct SCase
    {
        char const *    pcName;
        D3DFORMAT       enuFormat;
        TSU32           u32Width, u32Height, u32Levels;
        D3DRESOURCETYPE enuType;
        TSU32           u32Depth;
    } const arrCases[] = {
        {"A8R8G8B8 chain", D3DFMT_A8R8G8B8, 16, 8, 5, D3DRTYPE_TEXTURE, 1},
        {"R5G6B5 masks", D3DFMT_R5G6B5, 8, 8, 1, D3DRTYPE_TEXTURE, 1},
        {"A4R4G4B4 masks", D3DFMT_A4R4G4B4, 4, 4, 3, D3DRTYPE_TEXTURE, 1},
        {"L8", D3DFMT_L8, 4, 4, 1, D3DRTYPE_TEXTURE, 1},
        {"R16F", D3DFMT_R16F, 4, 4, 1, D3DRTYPE_TEXTURE, 1},
        {"DXT1 chain", D3DFMT_DXT1, 16, 16, 3, D3DRTYPE_TEXTURE, 1},
        {"DXT5", D3DFMT_DXT5, 8, 4, 1, D3DRTYPE_TEXTURE, 1},
        {"cube", D3DFMT_X8R8G8B8, 8, 8, 4, D3DRTYPE_CUBETEXTURE, 1},
        {"volume", D3DFMT_A8R8G8B8, 8, 4, 2, D3DRTYPE_VOLUMETEXTURE, 4},
    };
    for (auto const & Case : arrCases)
    {
        std::vector<TSU8> const arrBytes =
            MakeDDS(Case.enuFormat, Case.u32Width, Case.u32Height, Case.u32Levels, Case.enuType, Case.u32Depth);
        SFile       File;
        std::string strError;
        ASSERT_TRUE(ReadFile(arrBytes.data(), arrBytes.size(), File, strError)) << Case.pcName << ": " << strError;
        EXPECT_EQ(File.m_Info.m_enuFile, EFile::DDS);
        EXPECT_EQ(File.m_Info.m_enuFormat, Case.enuFormat) << Case.pcName;
        EXPECT_EQ(File.m_Info.m_enuType, Case.enuType) << Case.pcName;
        EXPECT_EQ(File.m_Info.m_u32Levels, Case.u32Levels) << Case.pcName;
        EXPECT_EQ(File.m_Info.m_u32Depth, Case.u32Depth) << Case.pcName;
        // Every picture comes back byte for byte.
        for (TSU32 f = 0; f < File.m_u32Faces; ++f)
            for (TSU32 l = 0; l < Case.u32Levels; ++l)
            {
                // Rebuilt with the same sizes and seed as in MakeDDS, and the two formulas must
                // stay alike. Face 1, level 2 of the cube has seed 18, so a picture returned from
                // the wrong face or level doesn't match.
                SPicture const Expected =
                    MakePicture(Case.enuFormat, std::max(1u, Case.u32Width >> l), std::max(1u, Case.u32Height >> l),
                                std::max(1u, Case.u32Depth >> l), f * 16 + l);
                SPicture const & Read = File.Picture(f, l);
                TSU64 const u64Bytes = PictureBytes(Case.enuFormat, Read.m_u32Width, Read.m_u32Height, Read.m_u32Depth);
                // Fatal because memcmp below reads this many bytes from both pictures. Level 2 of
                // the DXT1 chain is 4 x 4 pixels, which is one block of 8 bytes.
                ASSERT_EQ(u64Bytes, Expected.m_arrOwn.size()) << Case.pcName << " level " << l;
                EXPECT_EQ(std::memcmp(Read.Bits(), Expected.m_arrOwn.data(), u64Bytes), 0)
                    << Case.pcName << " face " << f << " level " << l;
            }
        // Skipped top levels are not read.
        if (Case.u32Levels > 2)
        {
            SFile Skipped;
            ASSERT_TRUE(ReadFile(arrBytes.data(), arrBytes.size(), Skipped, strError, 2)) << strError;
            EXPECT_TRUE(Skipped.Picture(0, 0).m_arrOwn.empty() && !Skipped.Picture(0, 0).m_pView);
            EXPECT_EQ(Skipped.Picture(0, 2).m_u32Width, std::max(1u, Case.u32Width >> 2));
        }
    }
}

// Starts from one valid file and applies one kind of damage per row. Since the undamaged file is
// well formed, each refusal comes from the changed field or the cut.
TEST(D3DXImage, LyingOrTruncatedDDSHeadersAreRefused)
{
    // Offsets into the file: height 12, width 16, depth 24, levels 28,
    // pixel-format flags 80, four-character code 84, caps2 112.
    std::vector<TSU8> const arrGood = MakeDDS(D3DFMT_DXT1, 16, 16, 3);
    struct SCase
    {
        char const * pcName;
        // Because 0 means a cut, a row can't overwrite the magic at the start of the file.
        std::size_t  Offset; // 0: cut the file to u32Value bytes
        TSU32        u32Value;
    } const arrCases[] = {
        {"empty", 0, 0},
        {"magic only", 0, 4},
        {"truncated header", 0, 100},
        {"truncated pixels", 0, static_cast<TSU32>(arrGood.size() - 1)},
        {"more levels than data", 28, 5},
        {"more levels than the sizes allow", 28, 40},
        {"width 0", 16, 0},
        {"height above 16384", 12, 16385},
        {"huge width", 16, 0x80000000u},
        {"unknown four-character code", 84, 0x31545858u},
        {"DXT of 6 x 16", 16, 6},
        {"header size", 4, 120},
        {"cube flag without its faces", 112, 0x200 | 0x400},
        {"volume of depth 0", 112, 0x200000},
    };
    for (auto const & Case : arrCases)
    {
        std::vector<TSU8> arrBytes = arrGood;
        if (Case.Offset == 0)
            arrBytes.resize(Case.u32Value);
        else
            PutU32(arrBytes, Case.Offset, Case.u32Value);
        // A row changes one field, but a volume of depth 0 needs three to agree: the volume flag
        // from the table, the flag that says the depth field counts, and the depth itself.
        if (Case.Offset == 112 && Case.u32Value == 0x200000)
        {
            PutU32(arrBytes, 8, 0x800000 | 0x1 | 0x2 | 0x4 | 0x1000); // depth flag
            PutU32(arrBytes, 24, 0);
        }
        SFile       File;
        SInfo       Info;
        std::string strError;
        // A refusal must return false and also leave a reason in strError, which starts out empty
        // for each row.
        EXPECT_FALSE(ReadFile(arrBytes.data(), arrBytes.size(), File, strError)) << Case.pcName;
        EXPECT_FALSE(strError.empty()) << Case.pcName;
        if (Case.Offset != 0 || Case.u32Value < 128)
        {
            strError.clear();
            EXPECT_FALSE(ReadInfo(arrBytes.data(), arrBytes.size(), Info, strError) &&
                         ReadFile(arrBytes.data(), arrBytes.size(), File, strError))
                << Case.pcName;
        }
    }
    // Skipping every level is refused.
    SFile       File;
    std::string strError;
    // The file has levels 0 to 2, so 2 is the highest first level that leaves anything to read and
    // 3 leaves nothing.
    EXPECT_FALSE(ReadFile(arrGood.data(), arrGood.size(), File, strError, 3));
}

// Writes five valid files from one picture, then cuts each copy or changes one of its bytes. The
// offsets point into the formats' fixed headers, so they hold only while the writers put nothing
// in front of them.
TEST(D3DXImage, DamagedPNGJPEGBMPAndTGAAreRefused)
{
    SPicture const    Picture = MakePicture(D3DFMT_A8R8G8B8, 16, 16);
    std::vector<TSU8> arrPNG, arrJPG, arrBMP, arrTGA, arrRLE;
    ASSERT_TRUE(WritePNG(Picture, arrPNG));
    ASSERT_TRUE(WriteJPG(Picture, arrJPG));
    ASSERT_TRUE(WriteBMP(Picture, arrBMP));
    ASSERT_TRUE(WriteTGA(Picture, arrTGA));
    ASSERT_TRUE(WriteTGA(Picture, arrRLE, true));

    struct SCase
    {
        char const *              pcName;
        std::vector<TSU8> const * pSource;
        // A cut can't ask for an empty file, since 0 keeps everything.
        std::size_t               Cut;    // bytes kept (0: all)
        // In the PNG row, byte 18 lies inside the width of the header chunk, whose checksum then
        // no longer fits. In the BMP row, byte 11 is the second byte of the pixel offset: 0x7F
        // there puts the pixels at 32512 or later, though they take only 16 * 16 * 4 = 1024 bytes.
        std::size_t               Offset; // a byte changed (0: none)
        TSU8                      u8Value;
    } const arrCases[] = {
        {"PNG cut in its data", &arrPNG, arrPNG.size() / 2, 0, 0},
        {"PNG with a broken header chunk", &arrPNG, 0, 18, 0xFF},
        {"PNG cut after the signature", &arrPNG, 8, 0, 0},
        {"JPEG cut in its data", &arrJPG, arrJPG.size() / 2, 0, 0},
        {"JPEG cut after its start marker", &arrJPG, 2, 0, 0},
        {"BMP cut in its pixels", &arrBMP, arrBMP.size() - 3, 0, 0},
        {"BMP of 7 bits", &arrBMP, 0, 28, 7},
        {"BMP with pixels beyond the file", &arrBMP, 0, 11, 0x7F},
        {"TGA cut in its pixels", &arrTGA, arrTGA.size() - 1, 0, 0},
        {"TGA colour-mapped", &arrTGA, 0, 2, 1},
        {"TGA of 15 bits", &arrTGA, 0, 16, 15},
        {"TGA run-length data cut", &arrRLE, arrRLE.size() - 2, 0, 0},
        {"TGA with a long identifier", &arrTGA, 0, 0, 0xFF},
    };
    for (auto const & Case : arrCases)
    {
        std::vector<TSU8> arrBytes = *Case.pSource;
        if (Case.Cut)
            arrBytes.resize(Case.Cut);
        // The value is tested too because the identifier row changes byte 0, which the offset
        // alone would read as no change. Rows that only cut have 0 in both fields and pass by.
        if (Case.Offset || Case.u8Value)
            arrBytes[Case.Offset] = Case.u8Value;
        // Byte 0 of a TGA is the length of its identifier. With 255 there the pixels would begin
        // at 18 + 255 = 273, so cutting the file to 60 bytes puts the identifier's end beyond the
        // data. The offset check keeps out the PNG row, which also uses 0xFF.
        if (Case.u8Value == 0xFF && Case.Offset == 0)
            arrBytes.resize(60);
        SFile       File;
        std::string strError;
        EXPECT_FALSE(ReadFile(arrBytes.data(), arrBytes.size(), File, strError)) << Case.pcName;
        EXPECT_FALSE(strError.empty()) << Case.pcName;
    }
}

// Three steps: a block whose bytes are known, repeated encoding of noise that must agree with
// itself, and a smooth picture that must come back close to its source.
TEST(D3DXImage, DXTEncodingIsDeterministicAndClose)
{
    // A block of one colour: both end points that colour, every index 0.
    std::vector<TSU8> arrSolid(16 * 4);
    for (TSU32 i = 0; i < 16; ++i)
    {
        // Opaque red as a 32-bit value, which lies in memory as blue, green, red, alpha: 00 00 FF
        // FF.
        TSU32 const u32ARGB = 0xFFFF0000u;
        std::memcpy(&arrSolid[4 * i], &u32ARGB, 4);
    }
    TSU8 arrBlock[8] = {};
    EncodeDXT(D3DFMT_DXT1, arrSolid.data(), 16, 4, 4, arrBlock, 8);
    // Red in 5-6-5 bits is 31 << 11 = 0xF800, stored low byte first as 00 F8. It appears once for
    // each end point, followed by four bytes of zero indices.
    TSU8 const arrExpected[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(arrBlock, arrExpected, 8), 0);

    // The same input gives the same bytes, and decoding comes close.
    for (D3DFORMAT enuFormat : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5})
    {
        SPicture          Source        = MakePicture(D3DFMT_A8R8G8B8, 16, 16);
        TSU32 const       u32BlockBytes = enuFormat == D3DFMT_DXT1 ? 8 : 16;
        // 16 x 16 pixels make 4 x 4 = 16 blocks, hence 128 bytes for DXT1 and 256 for the others.
        // The last argument of EncodeDXT is the distance between rows of blocks, here four blocks.
        std::vector<TSU8> arrFirst(16 * u32BlockBytes), arrSecond(16 * u32BlockBytes);
        EncodeDXT(enuFormat, Source.Bits(), 64, 16, 16, arrFirst.data(), 4 * u32BlockBytes);
        EncodeDXT(enuFormat, Source.Bits(), 64, 16, 16, arrSecond.data(), 4 * u32BlockBytes);
        EXPECT_EQ(arrFirst, arrSecond);
    }
    // Smooth colours survive the round trip within the palette's steps.
    SPicture Smooth;
    Smooth.m_enuFormat = D3DFMT_A8R8G8B8;
    Smooth.m_u32Width = Smooth.m_u32Height = 8;
    // Must follow the format and sizes, which decide how much is allocated, and come before the
    // first write through OwnBits.
    ASSERT_TRUE(Smooth.Allocate());
    for (TSU32 y = 0; y < 8; ++y)
        for (TSU32 x = 0; x < 8; ++x)
        {
            // The ranges keep each channel below 256 so that none spills into its neighbour: at x
            // = 7 and y = 7 alpha is 0xB8, red 0xB0, green 0x9C and blue 0x58. Across one block
            // red spans 3 * 16 = 48, which a palette of four colours can follow in steps of 16.
            TSU32 const u32ARGB = (static_cast<TSU32>(0x80 + 8 * y) << 24) | ((0x40 + 16 * x) << 16) |
                                  ((0x80 + 4 * y) << 8) | (0x20 + 8 * x);
            std::memcpy(Smooth.OwnBits() + 4 * (y * 8 + x), &u32ARGB, 4);
        }
    for (D3DFORMAT enuFormat : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5})
    {
        // Sized for 16-byte blocks in every format. DXT1 fills only half of each 32-byte block
        // row, which works because encoder and decoder are given the same pitch.
        std::vector<TSU8> arrBlocks(4 * 16), arrDecoded(8 * 8 * 4);
        EncodeDXT(enuFormat, Smooth.Bits(), 32, 8, 8, arrBlocks.data(), 2 * 16);
        DecodeDXT(enuFormat, arrBlocks.data(), 2 * 16, 8, 8, arrDecoded.data(), 32);
        int iWorst = 0;
        for (TSU32 i = 0; i < 64 * 4; ++i)
        {
            if (enuFormat == D3DFMT_DXT1 && i % 4 == 3)
                continue; // DXT1 keeps no alpha but opaque and transparent
            iWorst = std::max(iWorst, std::abs(static_cast<int>(arrDecoded[i]) - Smooth.Bits()[i]));
        }
        EXPECT_LE(iWorst, 16) << enuFormat;
    }
}

// Encodes the same pixels in both forms and compares the stored colour blocks, then the decoded
// pixels.
TEST(D3DXImage, PremultipliedDXTFormsScaleColourByAlpha)
{
    // Half-transparent white: DXT2 stores the colour premultiplied, DXT3
    // straight; decoding gives back what was stored.
    std::vector<TSU8> arrPixels(16 * 4);
    for (TSU32 i = 0; i < 16; ++i)
    {
        TSU32 const u32ARGB = 0x80FFFFFFu;
        std::memcpy(&arrPixels[4 * i], &u32ARGB, 4);
    }
    TSU8 arrDXT2[16], arrDXT3[16], arrOut2[64], arrOut3[64];
    EncodeDXT(D3DFMT_DXT2, arrPixels.data(), 16, 4, 4, arrDXT2, 16);
    EncodeDXT(D3DFMT_DXT3, arrPixels.data(), 16, 4, 4, arrDXT3, 16);
    DecodeDXT(D3DFMT_DXT2, arrDXT2, 16, 4, 4, arrOut2, 16);
    DecodeDXT(D3DFMT_DXT3, arrDXT3, 16, 4, 4, arrOut3, 16);
    // The first 8 bytes of each block hold alpha and the last 8 hold colour. Alpha 0x80 takes
    // premultiplied white down to about half, so the colour parts must differ.
    EXPECT_NE(std::memcmp(arrDXT2 + 8, arrDXT3 + 8, 8), 0);
    EXPECT_NEAR(arrOut3[2], 0xFF, 1);
    EXPECT_NEAR(arrOut2[2], 0xFF, 8); // un-premultiplied again (5-bit steps)
    // Alpha has four bits here: 0x80 / 17 is about 7.5 and rounds to 8, which decodes to 8 * 17 =
    // 0x88. The next lower step, 7 * 17 = 119, would be 17 away and fail.
    EXPECT_NEAR(arrOut2[3], 0x88, 8);
}

// Sends one float picture into each format and back, and allows the error that the format's bits
// make unavoidable.
TEST(D3DXImage, PixelFormatsConvertThroughFloat)
{
    struct SCase
    {
        D3DFORMAT enuFormat;
        // About one full step of the coarsest channel. The two alpha bits of A2R10G10B10 have
        // steps of 1 / 3, hence 0.34. The 8-bit formats may claim 0 because MakePicture's values
        // are whole multiples of 1 / 255.
        TSF32     fTolerance;
    } const arrCases[] = {
        {D3DFMT_A8R8G8B8, 0.0f},      {D3DFMT_R5G6B5, 1.0f / 31},   {D3DFMT_A4R4G4B4, 1.0f / 15},
        {D3DFMT_A2R10G10B10, 0.34f},  {D3DFMT_A16B16G16R16, 1e-4f}, {D3DFMT_A16B16G16R16F, 1e-3f},
        {D3DFMT_A32B32G32R32F, 0.0f}, {D3DFMT_R8G8B8, 0.0f},
    };
    SPicture const Source = MakePicture(D3DFMT_A32B32G32R32F, 8, 4);
    for (auto const & Case : arrCases)
    {
        std::vector<TSF32> arrRGBA;
        ASSERT_TRUE(ToFloat(Source, arrRGBA));
        SPicture Converted;
        Converted.m_enuFormat = Case.enuFormat;
        Converted.m_u32Width  = 8;
        Converted.m_u32Height = 4;
        ASSERT_TRUE(FromFloat(arrRGBA.data(), Converted)) << Case.enuFormat;
        std::vector<TSF32> arrBack;
        ASSERT_TRUE(ToFloat(Converted, arrBack));
        TSF32 fWorst = 0.0f;
        for (std::size_t i = 0; i < arrRGBA.size(); ++i)
        {
            // A format without alpha can't return the source's alpha, so every fourth float is
            // left out for it.
            bool const bNoAlpha = !HasAlpha(Case.enuFormat) && i % 4 == 3;
            if (!bNoAlpha)
                fWorst = std::max(fWorst, std::fabs(arrRGBA[i] - arrBack[i]));
        }
        EXPECT_LE(fWorst, Case.fTolerance + 1e-6f) << Case.enuFormat;
    }
    // One bit of alpha: at or above one half is opaque.
    SPicture Half;
    Half.m_enuFormat = D3DFMT_A1R5G5B5;
    Half.m_u32Width = Half.m_u32Height = 1;
    TSF32 const arrHalf[4]             = {1.0f, 0.0f, 0.0f, 0.6f};
    ASSERT_TRUE(FromFloat(arrHalf, Half));
    // Opaque red is 0x8000 | 31 << 10 = 0xFC00, and byte 1 is its high byte. Had 0.6 become
    // transparent, the byte would be 0x7C.
    EXPECT_EQ(Half.Bits()[1], 0xFC);
    EXPECT_FALSE(CanConvert(D3DFMT_D24S8));
    // Exact comparison is right here because these values fit a half without rounding. 65504 is
    // the largest finite half.
    EXPECT_EQ(HalfToFloat(FloatToHalf(1.5f)), 1.5f);
    EXPECT_EQ(FloatToHalf(65504.0f), 0x7BFF);
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
}

TEST(D3DXImage, FiltersAverageOrPick)
{
    // Four pixels 0, 0.2, 0.4, 0.6 in red.
    std::vector<TSF32> arrRGBA = {0.0f, 0, 0, 1, 0.2f, 0, 0, 1, 0.4f, 0, 0, 1, 0.6f, 0, 0, 1};
    std::vector<TSF32> arrOut;
    // Shrinking four pixels to one gives their mean: (0 + 0.2 + 0.4 + 0.6) / 4 = 0.3.
    Resample(arrRGBA.data(), 2, 2, EFilter::Box, 1, 1, arrOut);
    ASSERT_EQ(arrOut.size(), 4u);
    EXPECT_NEAR(arrOut[0], 0.3f, 1e-5f);
    Resample(arrRGBA.data(), 2, 2, EFilter::Point, 1, 1, arrOut);
    // Any of the source pixels is accepted, so the test doesn't fix which one the point filter
    // picks. A blended value such as 0.3 fails.
    EXPECT_TRUE(arrOut[0] == 0.0f || arrOut[0] == 0.2f || arrOut[0] == 0.4f || arrOut[0] == 0.6f);
    Resample(arrRGBA.data(), 2, 2, EFilter::Linear, 4, 4, arrOut);
    EXPECT_EQ(arrOut.size(), 64u);
    EXPECT_EQ(FilterOf(0xFFFFFFFFu), EFilter::Box);
    EXPECT_EQ(FilterOf(2), EFilter::Point);
}

// Takes three routes to the same result: decode everything and resample, resample straight from
// the encoded rows, and do the latter in separate bands. All must agree bit for bit.
TEST(D3DXImage, TheLinearResampleOfAnAreaGivesWhatDecodingItWholeGives)
{
    // Pixels of every byte value in several formats, shrunk and grown by
    // uneven factors (a wide shrink, a tall growth, one row, one column):
    // decoding only the rows the taps read gives the very floats of
    // decoding the whole area and resampling it.
    struct SCase
    {
        D3DFORMAT m_enuFormat;
        TSU32     m_u32Bytes;
        TSU32     m_u32W, m_u32H, m_u32NW, m_u32NH;
    };
    SCase const arrCases[] = {
        {D3DFMT_A8R8G8B8, 4, 37, 23, 9, 6},      {D3DFMT_X8R8G8B8, 4, 16, 12, 4, 3}, {D3DFMT_R5G6B5, 2, 5, 7, 13, 17},
        {D3DFMT_A16B16G16R16F, 8, 11, 9, 3, 20}, {D3DFMT_R32F, 4, 30, 1, 7, 4},      {D3DFMT_A8R8G8B8, 4, 1, 19, 5, 4},
        {D3DFMT_A2R10G10B10, 4, 64, 48, 16, 12},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(testing::Message() << Case.m_enuFormat << " " << Case.m_u32W << "x" << Case.m_u32H << " to "
                                        << Case.m_u32NW << "x" << Case.m_u32NH);
        // Rows a little longer than the pixels, as a surface's pitch may be.
        TSU32 const       u32Pitch = Case.m_u32W * Case.m_u32Bytes + 8;
        std::vector<TSU8> arrBits(static_cast<std::size_t>(u32Pitch) * Case.m_u32H);
        for (std::size_t i = 0; i < arrBits.size(); ++i)
            arrBits[i] = static_cast<TSU8>((i * 37u + i / 7u) & 0xFF);
        // Arbitrary bytes could form infinities or NaNs, whose exponent bits are all ones. A high
        // byte from 0x38 to 0x3F rules that out and keeps the values positive; as halves they run
        // from 0.5 to just under 2.
        if (Case.m_enuFormat == D3DFMT_A16B16G16R16F || Case.m_enuFormat == D3DFMT_R32F)
            for (std::size_t i = 0; i + 1 < arrBits.size(); i += 2)
                arrBits[i + 1] = static_cast<TSU8>(0x38 + (arrBits[i] & 7)); // finite halves and floats
        std::vector<TSF32> arrWhole(static_cast<std::size_t>(Case.m_u32W) * Case.m_u32H * 4);
        ASSERT_TRUE(DecodeArea(Case.m_enuFormat, arrBits.data(), u32Pitch, Case.m_u32W, Case.m_u32H, arrWhole.data()));
        std::vector<TSF32> arrExpected, arrOut;
        Resample(arrWhole.data(), Case.m_u32W, Case.m_u32H, EFilter::Linear, Case.m_u32NW, Case.m_u32NH, arrExpected);
        ResampleLinearArea(Case.m_enuFormat, arrBits.data(), u32Pitch, Case.m_u32W, Case.m_u32H, Case.m_u32NW,
                           Case.m_u32NH, arrOut);
        ASSERT_EQ(arrOut.size(), arrExpected.size());
        ASSERT_EQ(arrOut.size(), static_cast<std::size_t>(Case.m_u32NW) * Case.m_u32NH * 4);
        // Compares bits with no tolerance, so adding the taps in a different order in just one of
        // the routes can already fail here.
        EXPECT_EQ(std::memcmp(arrOut.data(), arrExpected.data(), arrOut.size() * sizeof(TSF32)), 0);
        // The same rows made in bands of two, each band on its own.
        std::vector<TSF32> arrBands(arrExpected.size(), -1.0f);
        // The output pointer is that of the band's first row, not of the picture. With 3 or 17
        // output rows the last band asks for one row too many, so ResampleLinearRows has to stop
        // at the height itself or it would write past the array.
        for (TSU32 y = 0; y < Case.m_u32NH; y += 2)
            ResampleLinearRows(Case.m_enuFormat, arrBits.data(), u32Pitch, Case.m_u32W, Case.m_u32H, Case.m_u32NW,
                               Case.m_u32NH, y, y + 2,
                               arrBands.data() + static_cast<std::size_t>(y) * Case.m_u32NW * 4);
        EXPECT_EQ(std::memcmp(arrBands.data(), arrExpected.data(), arrBands.size() * sizeof(TSF32)), 0);
        // Not all the same value: the pixels differ, and so do the taps.
        EXPECT_NE(std::count(arrOut.begin(), arrOut.end(), arrOut[0]), static_cast<std::ptrdiff_t>(arrOut.size()));
    }
}

// Feeds in a plane with a constant slope, for which the normal can be worked out by hand.
TEST(D3DXImage, NormalMapLeansAgainstTheSlope)
{
    // Red rises along x: the normal's x is negative, y is 0.
    std::vector<TSF32> arrRGBA(8 * 8 * 4, 0.0f);
    for (TSU32 y = 0; y < 8; ++y)
        for (TSU32 x = 0; x < 8; ++x)
            arrRGBA[4 * (y * 8 + x)] = 0.1f * static_cast<TSF32>(x);
    std::vector<TSF32> arrOut;
    ComputeNormalMap(arrRGBA.data(), 8, 8, 0x10000 | 0x20000, 1, 2.0f, arrOut);
    // Pixel (3, 3) has neighbours on all sides, so the treatment of the picture's edges doesn't
    // affect it.
    TSF32 const * p = &arrOut[4 * (3 * 8 + 3)];
    // Slope 0.1 per pixel times 2: n = (-0.2, 0, 1) normalised.
    EXPECT_NEAR(p[0] * 2 - 1, -0.2f / std::sqrt(1.04f), 1e-4f);
    EXPECT_NEAR(p[1] * 2 - 1, 0.0f, 1e-5f);
    EXPECT_NEAR(p[2] * 2 - 1, 1.0f / std::sqrt(1.04f), 1e-4f);
}

// Locks one texture three times: read-only without a write, read-only with a write, and writable
// with a write. Only the second may raise the count.
TEST_F(D3D9Test, WritesThroughAReadOnlyLockAreFound)
{
    IDirect3DTexture9 * pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    // Later checks compare with this value rather than with 0, so writes counted before this test
    // don't matter.
    TSU64 const    u64Before = d3d9::GetReadOnlyWriteCount();
    D3DLOCKED_RECT Locked;
    ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    pTexture->UnlockRect(0);
    EXPECT_EQ(d3d9::GetReadOnlyWriteCount(), u64Before) << "reading only is fine";
    ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Flipping all bits changes the byte whatever it held, whereas a fixed value could equal the
    // old one and leave nothing to find. The count is read after UnlockRect, once the lock has
    // ended.
    static_cast<TSU8 *>(Locked.pBits)[5] ^= 0xFF;
    pTexture->UnlockRect(0);
    EXPECT_EQ(d3d9::GetReadOnlyWriteCount(), u64Before + 1);
    ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
    static_cast<TSU8 *>(Locked.pBits)[5] ^= 0xFF;
    pTexture->UnlockRect(0);
    EXPECT_EQ(d3d9::GetReadOnlyWriteCount(), u64Before + 1);
    pTexture->Release();
}
