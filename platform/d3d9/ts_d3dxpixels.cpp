// Pixel work of the stand-in's image helpers: format layouts, conversion of
// every format with a layout to and from floating RGBA, the DXT block codec,
// resampling and normal maps.

#include "ts_d3dximage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace d3d9
{
    namespace image
    {
        namespace
        {
            // --- packed integer formats --------------------------------------

            enum EChannel : TSU8
            {
                // The values of R, G, B and A double as indices into a pixel's four floats, so
                // their order must stay 0 to 3. L has no slot of its own and is handled apart by
                // DecodePacked and EncodePacked.
                R,
                G,
                B,
                A,
                L, // luminance: red, green and blue
                N  // unused
            };

            // One run of bits within a pixel: where it starts, how wide it is, which channel it
            // carries and whether it is read as two's complement.
            struct SField
            {
                TSU8     m_u8Shift;
                TSU8     m_u8Bits;
                EChannel m_enuChannel;
                bool     m_bSigned;
            };

            struct SPacked
            {
                D3DFORMAT m_enuFormat;
                TSU8      m_u8Bytes;
                TSU8      m_u8Fields;
                // The first m_u8Fields entries count; the others are zero-filled and would read as
                // red with no bits. Bits that no field covers, such as the top byte of
                // D3DFMT_X8R8G8B8, are ignored on reading and written as 0.
                SField    m_arrFields[4];
            };

            // Memory order is little-endian: the first field starts at bit 0.
            constexpr SPacked g_arrPacked[] = {
                {D3DFMT_R8G8B8, 3, 3, {{0, 8, B, false}, {8, 8, G, false}, {16, 8, R, false}}},
                {D3DFMT_A8R8G8B8, 4, 4, {{0, 8, B, false}, {8, 8, G, false}, {16, 8, R, false}, {24, 8, A, false}}},
                {D3DFMT_X8R8G8B8, 4, 3, {{0, 8, B, false}, {8, 8, G, false}, {16, 8, R, false}}},
                {D3DFMT_R5G6B5, 2, 3, {{0, 5, B, false}, {5, 6, G, false}, {11, 5, R, false}}},
                {D3DFMT_X1R5G5B5, 2, 3, {{0, 5, B, false}, {5, 5, G, false}, {10, 5, R, false}}},
                {D3DFMT_A1R5G5B5, 2, 4, {{0, 5, B, false}, {5, 5, G, false}, {10, 5, R, false}, {15, 1, A, false}}},
                {D3DFMT_A4R4G4B4, 2, 4, {{0, 4, B, false}, {4, 4, G, false}, {8, 4, R, false}, {12, 4, A, false}}},
                {D3DFMT_R3G3B2, 1, 3, {{0, 2, B, false}, {2, 3, G, false}, {5, 3, R, false}}},
                {D3DFMT_A8, 1, 1, {{0, 8, A, false}}},
                {D3DFMT_A8R3G3B2, 2, 4, {{0, 2, B, false}, {2, 3, G, false}, {5, 3, R, false}, {8, 8, A, false}}},
                {D3DFMT_X4R4G4B4, 2, 3, {{0, 4, B, false}, {4, 4, G, false}, {8, 4, R, false}}},
                {D3DFMT_A2B10G10R10,
                 4,
                 4,
                 {{0, 10, R, false}, {10, 10, G, false}, {20, 10, B, false}, {30, 2, A, false}}},
                {D3DFMT_A8B8G8R8, 4, 4, {{0, 8, R, false}, {8, 8, G, false}, {16, 8, B, false}, {24, 8, A, false}}},
                {D3DFMT_X8B8G8R8, 4, 3, {{0, 8, R, false}, {8, 8, G, false}, {16, 8, B, false}}},
                {D3DFMT_G16R16, 4, 2, {{0, 16, R, false}, {16, 16, G, false}}},
                {D3DFMT_A2R10G10B10,
                 4,
                 4,
                 {{0, 10, B, false}, {10, 10, G, false}, {20, 10, R, false}, {30, 2, A, false}}},
                {D3DFMT_A16B16G16R16,
                 8,
                 4,
                 {{0, 16, R, false}, {16, 16, G, false}, {32, 16, B, false}, {48, 16, A, false}}},
                {D3DFMT_L8, 1, 1, {{0, 8, L, false}}},
                {D3DFMT_A8L8, 2, 2, {{0, 8, L, false}, {8, 8, A, false}}},
                {D3DFMT_A4L4, 1, 2, {{0, 4, L, false}, {4, 4, A, false}}},
                {D3DFMT_L16, 2, 1, {{0, 16, L, false}}},
                {D3DFMT_V8U8, 2, 2, {{0, 8, R, true}, {8, 8, G, true}}},
                {D3DFMT_L6V5U5, 2, 3, {{0, 5, R, true}, {5, 5, G, true}, {10, 6, B, false}}},
                {D3DFMT_X8L8V8U8, 4, 3, {{0, 8, R, true}, {8, 8, G, true}, {16, 8, B, false}}},
                {D3DFMT_Q8W8V8U8, 4, 4, {{0, 8, R, true}, {8, 8, G, true}, {16, 8, B, true}, {24, 8, A, true}}},
                {D3DFMT_V16U16, 4, 2, {{0, 16, R, true}, {16, 16, G, true}}},
                {D3DFMT_A2W10V10U10, 4, 4, {{0, 10, R, true}, {10, 10, G, true}, {20, 10, B, true}, {30, 2, A, false}}},
                {D3DFMT_Q16W16V16U16,
                 8,
                 4,
                 {{0, 16, R, true}, {16, 16, G, true}, {32, 16, B, true}, {48, 16, A, true}}},
                {D3DFMT_CxV8U8, 2, 2, {{0, 8, R, true}, {8, 8, G, true}}},
            };

            // Samplers ask once per texel, nearly always for the format asked
            // before: the last answer is kept per thread.
            SPacked const * FindPacked(D3DFORMAT a_enuFormat)
            {
                // The flag tells "nothing asked yet" from a remembered answer, which the start
                // value D3DFMT_UNKNOWN alone could not. A miss is remembered too, as null. The
                // pointer leads into a constant table, so it stays valid for the life of the
                // thread.
                thread_local D3DFORMAT       s_enuLast   = D3DFMT_UNKNOWN;
                thread_local SPacked const * s_pLast     = nullptr;
                thread_local bool            s_bAnswered = false;
                if (s_bAnswered && s_enuLast == a_enuFormat)
                    return s_pLast;
                SPacked const * pFound = nullptr;
                for (SPacked const & Packed : g_arrPacked)
                    if (Packed.m_enuFormat == a_enuFormat)
                    {
                        pFound = &Packed;
                        break;
                    }
                s_enuLast   = a_enuFormat;
                s_pLast     = pFound;
                s_bAnswered = true;
                return pFound;
            }

            // Floats that NaN does not get past.
            TSF32 Clamp(TSF32 a_fValue, TSF32 a_fLow, TSF32 a_fHigh)
            {
                // The test is negated so that NaN, for which any comparison is false, takes the
                // low end. Written as a_fValue < a_fLow it would fall through to the next line and
                // come out as a_fHigh.
                if (!(a_fValue > a_fLow))
                    return a_fLow;
                return a_fValue < a_fHigh ? a_fValue : a_fHigh;
            }

            // The three weights add up to 1, so a grey pixel keeps its value, apart from rounding,
            // when it is written to a luminance format.
            TSF32 Luminance(TSF32 const * a_pfRGBA)
            {
                return 0.2125f * a_pfRGBA[0] + 0.7154f * a_pfRGBA[1] + 0.0721f * a_pfRGBA[2];
            }

            // Loads the pixel into one 64-bit word, which holds the widest format of 8 bytes, and
            // cuts the fields out by shift and mask. The R5G6B5 word 0xF800 gives blue 0, green 0
            // and red 31 / 31 = 1. All four floats get a default first, as a format need not have
            // a field for each.
            void DecodePacked(SPacked const & a_Packed, TSU8 const * a_pPixel, TSF32 * a_pfRGBA)
            {
                TSU64 u64Word = 0;
                std::memcpy(&u64Word, a_pPixel, a_Packed.m_u8Bytes);
                // Missing colour channels read as 1 (as the platform samples
                // them), an alpha-only format's colour as 0.
                bool const bAlphaOnly = a_Packed.m_enuFormat == D3DFMT_A8;
                a_pfRGBA[0] = a_pfRGBA[1] = a_pfRGBA[2] = bAlphaOnly ? 0.0f : 1.0f;
                a_pfRGBA[3]                             = 1.0f;
                for (TSU32 i = 0; i < a_Packed.m_u8Fields; ++i)
                {
                    SField const & Field  = a_Packed.m_arrFields[i];
                    TSU64 const    u64Max = (1ull << Field.m_u8Bits) - 1;
                    TSU64 const    u64Raw = (u64Word >> Field.m_u8Shift) & u64Max;
                    TSF32          fValue;
                    if (Field.m_bSigned)
                    {
                        // Two's complement by hand: for 8 bits the half is 128, so raw 0x81 (129)
                        // becomes 129 - 256 = -127 and, divided by 127, exactly -1.
                        TSI64 const i64Half = 1ll << (Field.m_u8Bits - 1);
                        TSI64 const i64Raw  = u64Raw >= static_cast<TSU64>(i64Half)
                                                  ? static_cast<TSI64>(u64Raw) - 2 * i64Half
                                                  : static_cast<TSI64>(u64Raw);
                        fValue = static_cast<TSF32>(static_cast<TSF64>(i64Raw) / static_cast<TSF64>(i64Half - 1));
                        // The lowest raw value lies one step beyond -1: 0x80 is -128, and -128 /
                        // 127 is about -1.008. It is pulled back so that signed channels stay
                        // within -1 to 1.
                        fValue = fValue < -1.0f ? -1.0f : fValue;
                    }
                    else
                        fValue = static_cast<TSF32>(static_cast<TSF64>(u64Raw) / static_cast<TSF64>(u64Max));
                    if (Field.m_enuChannel == L)
                        a_pfRGBA[0] = a_pfRGBA[1] = a_pfRGBA[2] = fValue;
                    else
                        a_pfRGBA[Field.m_enuChannel] = fValue;
                }
                // Has to follow the loop, since it needs both stored components. With x = 0.6 and
                // y = 0 the third is sqrt(0.64) = 0.8. Rounded components can add up to more than
                // 1, and then it is 0 instead of the root of a negative number.
                if (a_Packed.m_enuFormat == D3DFMT_CxV8U8)
                {
                    // The third component is implied by a unit normal.
                    TSF32 const fSquare = 1.0f - a_pfRGBA[0] * a_pfRGBA[0] - a_pfRGBA[1] * a_pfRGBA[1];
                    a_pfRGBA[2]         = fSquare > 0.0f ? std::sqrt(fSquare) : 0.0f;
                }
            }

            // The reverse of DecodePacked. Channels without a field are dropped, and a luminance
            // field takes the weighted sum of the three colours. Values outside the field's range
            // are clamped, and NaN becomes the low end.
            void EncodePacked(SPacked const & a_Packed, TSF32 const * a_pfRGBA, TSU8 * a_pPixel)
            {
                TSU64 u64Word = 0;
                for (TSU32 i = 0; i < a_Packed.m_u8Fields; ++i)
                {
                    SField const & Field = a_Packed.m_arrFields[i];
                    TSF32 const fValue   = Field.m_enuChannel == L ? Luminance(a_pfRGBA) : a_pfRGBA[Field.m_enuChannel];
                    TSU64       u64Raw;
                    if (Field.m_bSigned)
                    {
                        // The scale is 127 for 8 bits, not 128, to match the division in
                        // DecodePacked: -1 is stored as 0x81 and 1 as 0x7F, and 0x80 is not
                        // produced.
                        TSI64 const i64Max = (1ll << (Field.m_u8Bits - 1)) - 1;
                        TSF64 const dValue =
                            static_cast<TSF64>(Clamp(fValue, -1.0f, 1.0f)) * static_cast<TSF64>(i64Max);
                        // floor rounds negative values to the nearest as well, where a plain cast
                        // would cut toward zero. For -0.3 in 8 bits, -38.1 + 0.5 = -37.6 gives
                        // -38; the cast alone would give -37.
                        TSI64 const i64Raw = static_cast<TSI64>(std::floor(dValue + 0.5));
                        // A negative number has all its upper bits set; without the mask they
                        // would spill into the fields above this one.
                        u64Raw             = static_cast<TSU64>(i64Raw) & ((1ull << Field.m_u8Bits) - 1);
                    }
                    else
                    {
                        // Adding 0.5 before the cast rounds to the nearest step: 0.5 in a 5-bit
                        // field is 15.5 + 0.5 = 16.
                        TSU64 const u64Max = (1ull << Field.m_u8Bits) - 1;
                        u64Raw             = static_cast<TSU64>(
                            static_cast<TSF64>(Clamp(fValue, 0.0f, 1.0f)) * static_cast<TSF64>(u64Max) + 0.5);
                    }
                    u64Word |= u64Raw << Field.m_u8Shift;
                }
                std::memcpy(a_pPixel, &u64Word, a_Packed.m_u8Bytes);
            }

            // --- float formats ---------------------------------------------------

            struct SFloatFormat
            {
                // Channels lie in memory in the order red, green, blue, alpha, each a 16-bit half
                // when m_bHalf is set and a 32-bit float otherwise.
                D3DFORMAT m_enuFormat;
                TSU8      m_u8Channels;
                bool      m_bHalf;
            };

            constexpr SFloatFormat g_arrFloat[] = {
                {D3DFMT_R16F, 1, true},  {D3DFMT_G16R16F, 2, true},  {D3DFMT_A16B16G16R16F, 4, true},
                {D3DFMT_R32F, 1, false}, {D3DFMT_G32R32F, 2, false}, {D3DFMT_A32B32G32R32F, 4, false},
            };

            // Keeps its last answer per thread in the same way as FindPacked, misses included.
            SFloatFormat const * FindFloat(D3DFORMAT a_enuFormat)
            {
                thread_local D3DFORMAT            s_enuLast   = D3DFMT_UNKNOWN;
                thread_local SFloatFormat const * s_pLast     = nullptr;
                thread_local bool                 s_bAnswered = false;
                if (s_bAnswered && s_enuLast == a_enuFormat)
                    return s_pLast;
                SFloatFormat const * pFound = nullptr;
                for (SFloatFormat const & Format : g_arrFloat)
                    if (Format.m_enuFormat == a_enuFormat)
                    {
                        pFound = &Format;
                        break;
                    }
                s_enuLast   = a_enuFormat;
                s_pLast     = pFound;
                s_bAnswered = true;
                return pFound;
            }

            void DecodeFloat(SFloatFormat const & a_Format, TSU8 const * a_pPixel, TSF32 * a_pfRGBA)
            {
                // Channels the format lacks read as 1, so D3DFMT_R32F gives (r, 1, 1, 1).
                a_pfRGBA[0] = a_pfRGBA[1] = a_pfRGBA[2] = a_pfRGBA[3] = 1.0f;
                for (TSU32 i = 0; i < a_Format.m_u8Channels; ++i)
                {
                    if (a_Format.m_bHalf)
                    {
                        TSU16 u16Half;
                        std::memcpy(&u16Half, a_pPixel + 2 * i, 2);
                        a_pfRGBA[i] = HalfToFloat(u16Half);
                    }
                    else
                        std::memcpy(&a_pfRGBA[i], a_pPixel + 4 * i, 4);
                }
            }

            // Values are stored without clamping, so those beyond 0 to 1 survive, unlike in
            // EncodePacked. Just the first m_u8Channels floats are written.
            void EncodeFloat(SFloatFormat const & a_Format, TSF32 const * a_pfRGBA, TSU8 * a_pPixel)
            {
                for (TSU32 i = 0; i < a_Format.m_u8Channels; ++i)
                {
                    if (a_Format.m_bHalf)
                    {
                        TSU16 const u16Half = FloatToHalf(a_pfRGBA[i]);
                        std::memcpy(a_pPixel + 2 * i, &u16Half, 2);
                    }
                    else
                        std::memcpy(a_pPixel + 4 * i, &a_pfRGBA[i], 4);
                }
            }

            // --- DXT -------------------------------------------------------------

            struct SRGBA8
            {
                TSU8 r, g, b, a;
            };

            // Repeats the top bits in the empty low ones, so that the range ends are met exactly:
            // 31 gives 248 | 7 = 255, where a shift alone would stop at 248. The input must be at
            // most 31.
            TSU32 Expand5(TSU32 a_u32Value)
            {
                return (a_u32Value << 3) | (a_u32Value >> 2);
            }
            // The same for six bits: 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130.
            TSU32 Expand6(TSU32 a_u32Value)
            {
                return (a_u32Value << 2) | (a_u32Value >> 4);
            }

            // Takes channels of 0 to 255. Grey 128 becomes 16, 32 and 16, packed as 0x8410;
            // From565 turns that back into 132, 130 and 132.
            TSU16 To565(TSU32 r, TSU32 g, TSU32 b)
            {
                // Rounded to the nearest representable value.
                TSU32 const r5 = (r * 31 + 127) / 255, g6 = (g * 63 + 127) / 255, b5 = (b * 31 + 127) / 255;
                return static_cast<TSU16>((r5 << 11) | (g6 << 5) | b5);
            }

            void From565(TSU16 a_u16Colour, TSU32 & r, TSU32 & g, TSU32 & b)
            {
                r = Expand5(a_u16Colour >> 11);
                g = Expand6((a_u16Colour >> 5) & 63);
                b = Expand5(a_u16Colour & 31);
            }

            // The four colours of a colour block; the third and fourth are
            // the thirds between the two ends, or in the three-colour mode of
            // DXT1 the middle and transparent black.
            void Palette(TSU16 a_u16C0, TSU16 a_u16C1, bool a_bFourColours, SRGBA8 * a_pPalette)
            {
                // The ends are expanded to 8 bits before the mixing, so the in-between colours are
                // not limited to the 5 and 6-bit steps.
                TSU32 r0, g0, b0, r1, g1, b1;
                From565(a_u16C0, r0, g0, b0);
                From565(a_u16C1, r1, g1, b1);
                a_pPalette[0] = {static_cast<TSU8>(r0), static_cast<TSU8>(g0), static_cast<TSU8>(b0), 255};
                a_pPalette[1] = {static_cast<TSU8>(r1), static_cast<TSU8>(g1), static_cast<TSU8>(b1), 255};
                if (a_bFourColours)
                {
                    // The 1 added before dividing by 3 rounds to the nearest: between 255 and 0
                    // the two entries are 511 / 3 = 170 and 256 / 3 = 85.
                    a_pPalette[2] = {static_cast<TSU8>((2 * r0 + r1 + 1) / 3), static_cast<TSU8>((2 * g0 + g1 + 1) / 3),
                                     static_cast<TSU8>((2 * b0 + b1 + 1) / 3), 255};
                    a_pPalette[3] = {static_cast<TSU8>((r0 + 2 * r1 + 1) / 3), static_cast<TSU8>((g0 + 2 * g1 + 1) / 3),
                                     static_cast<TSU8>((b0 + 2 * b1 + 1) / 3), 255};
                }
                else
                {
                    // The middle is rounded down, so 255 and 0 give 127. The last entry is the one
                    // palette colour with alpha 0.
                    a_pPalette[2] = {static_cast<TSU8>((r0 + r1) / 2), static_cast<TSU8>((g0 + g1) / 2),
                                     static_cast<TSU8>((b0 + b1) / 2), 255};
                    a_pPalette[3] = {0, 0, 0, 0};
                }
            }

            // The squared distance over red, green and blue; alpha plays no part. The largest
            // result is 3 * 255 * 255 = 195,075.
            TSU32 Distance(SRGBA8 const & a_Left, SRGBA8 const & a_Right)
            {
                TSI32 const dr = a_Left.r - a_Right.r, dg = a_Left.g - a_Right.g, db = a_Left.b - a_Right.b;
                return static_cast<TSU32>(dr * dr + dg * dg + db * db);
            }

            // Encodes the colours of 16 pixels into 8 bytes. Transparent
            // pixels (DXT1 only) take index 3 of the three-colour mode.
            void EncodeColourBlock(SRGBA8 const * a_pPixels, bool a_bDXT1, TSU8 * a_pBlock)
            {
                // The block's two ends are the largest and the smallest value of each channel
                // taken separately, so an end need not be the colour of a pixel. The start values
                // are the wrong way round on purpose: any counted pixel puts them in order.
                bool bTransparent = false;
                TSU8 arrMin[3] = {255, 255, 255}, arrMax[3] = {0, 0, 0};
                for (TSU32 i = 0; i < 16; ++i)
                {
                    SRGBA8 const & P = a_pPixels[i];
                    // Pixels under half alpha are left out of the ends, as their colour is not
                    // stored and would just stretch the range for the visible ones.
                    if (a_bDXT1 && P.a < 128)
                    {
                        bTransparent = true;
                        continue;
                    }
                    TSU8 const arr[3] = {P.r, P.g, P.b};
                    for (TSU32 c = 0; c < 3; ++c)
                    {
                        arrMin[c] = std::min(arrMin[c], arr[c]);
                        arrMax[c] = std::max(arrMax[c], arr[c]);
                    }
                }
                // The start values are still crossed when no pixel was counted. Both ends become
                // black, and each pixel takes index 3 below.
                if (arrMin[0] > arrMax[0]) // every pixel transparent
                    arrMin[0] = arrMin[1] = arrMin[2] = arrMax[0] = arrMax[1] = arrMax[2] = 0;
                TSU16 u16C0 = To565(arrMax[0], arrMax[1], arrMax[2]);
                TSU16 u16C1 = To565(arrMin[0], arrMin[1], arrMin[2]);
                // Four colours need c0 > c1, three colours c0 <= c1.
                bool const bFour = !bTransparent;
                // The maxima give a first colour that is not below the second, so for four colours
                // the order already holds. The swap does its work for blocks with transparent
                // pixels, where the order itself tells a DXT1 decoder to use three colours.
                if (bFour ? u16C0 < u16C1 : u16C0 > u16C1)
                    std::swap(u16C0, u16C1);
                // False also when both ends round to the same 565 value. DXT1 then reads as three
                // colours, which does no harm because the pixels use index 0, the same colour in
                // either mode.
                bool const bFourMode = bFour && u16C0 > u16C1;
                SRGBA8     arrPalette[4];
                Palette(u16C0, u16C1, bFourMode || !a_bDXT1, arrPalette);
                // Equal ends: every pixel takes the first colour. The
                // nearest entry is chosen without branches (the first of
                // equals): with noisy pixels a branch per comparison
                // mispredicts about half the time.
                TSU32 const u32Choices = u16C0 == u16C1 ? 1 : ((bFourMode || !a_bDXT1) ? 4 : 3);
                // With three choices index 3 is kept from opaque pixels; black ones would
                // otherwise pick it as the nearest and vanish.
                TSU32       u32Indices = 0;
                for (TSU32 i = 0; i < 16; ++i)
                {
                    TSU32 u32Best  = 0;
                    TSU32 u32Least = Distance(a_pPixels[i], arrPalette[0]);
                    for (TSU32 k = 1; k < u32Choices; ++k)
                    {
                        TSU32 const u32Distance = Distance(a_pPixels[i], arrPalette[k]);
                        bool const  bNearer     = u32Distance < u32Least;
                        u32Best                 = bNearer ? k : u32Best;
                        u32Least                = bNearer ? u32Distance : u32Least;
                    }
                    // Overrides whatever the search found. bTransparent is set for DXT1 alone, so
                    // in the other formats a low alpha does not affect the colour indices.
                    if (bTransparent && a_pPixels[i].a < 128)
                        u32Best = 3;
                    // Two bits per pixel, row by row, with the first pixel in the lowest bits;
                    // DecodeColourBlock reads them back in the same order.
                    u32Indices |= u32Best << (2 * i);
                }
                std::memcpy(a_pBlock, &u16C0, 2);
                std::memcpy(a_pBlock + 2, &u16C1, 2);
                std::memcpy(a_pBlock + 4, &u32Indices, 4);
            }

            // Writes all four channels of the 16 pixels, alpha too, so an alpha block must be
            // decoded after it and not before.
            void DecodeColourBlock(TSU8 const * a_pBlock, bool a_bDXT1, SRGBA8 * a_pPixels)
            {
                TSU16 u16C0, u16C1;
                TSU32 u32Indices;
                std::memcpy(&u16C0, a_pBlock, 2);
                std::memcpy(&u16C1, a_pBlock + 2, 2);
                std::memcpy(&u32Indices, a_pBlock + 4, 4);
                SRGBA8 arrPalette[4];
                // DXT2 to DXT5 always use four colours.
                Palette(u16C0, u16C1, !a_bDXT1 || u16C0 > u16C1, arrPalette);
                for (TSU32 i = 0; i < 16; ++i)
                    a_pPixels[i] = arrPalette[(u32Indices >> (2 * i)) & 3];
            }

            // The order of the two ends chooses the mode, as it does for colours: a larger first
            // end gives six values in between, otherwise there are four, and the last two entries
            // are fixed at 0 and 255.
            void AlphaPalette(TSU8 a_u8A0, TSU8 a_u8A1, TSU8 * a_pPalette)
            {
                a_pPalette[0] = a_u8A0;
                a_pPalette[1] = a_u8A1;
                // Half the divisor is added to round to the nearest. With ends 255 and 0 the first
                // step is (6 * 255 + 3) / 7 = 219 and the last is (255 + 3) / 7 = 36.
                if (a_u8A0 > a_u8A1)
                    for (TSU32 k = 1; k <= 6; ++k)
                        a_pPalette[k + 1] = static_cast<TSU8>(((7 - k) * a_u8A0 + k * a_u8A1 + 3) / 7);
                else
                {
                    // With ends 0 and 255 the first step is (255 + 2) / 5 = 51. Equal ends land in
                    // this branch as well.
                    for (TSU32 k = 1; k <= 4; ++k)
                        a_pPalette[k + 1] = static_cast<TSU8>(((5 - k) * a_u8A0 + k * a_u8A1 + 2) / 5);
                    a_pPalette[6] = 0;
                    a_pPalette[7] = 255;
                }
            }

            // Puts the largest alpha first, which selects the mode with six values in between
            // whenever the block has more than one alpha. The mode with fixed 0 and 255 is left to
            // the decoder.
            void EncodeAlphaBlock5(SRGBA8 const * a_pPixels, TSU8 * a_pBlock)
            {
                TSU8 u8Min = 255, u8Max = 0;
                for (TSU32 i = 0; i < 16; ++i)
                {
                    u8Min = std::min(u8Min, a_pPixels[i].a);
                    u8Max = std::max(u8Max, a_pPixels[i].a);
                }
                TSU8 arrPalette[8];
                AlphaPalette(u8Max, u8Min, arrPalette);
                TSU64 u64Indices = 0;
                for (TSU32 i = 0; i < 16; ++i)
                {
                    // 256 is above any possible distance, so the first entry is accepted. With one
                    // alpha throughout, the loop does not run and index 0 stands, which is exactly
                    // that alpha.
                    TSU32 u32Best = 0, u32Least = 256;
                    for (TSU32 k = 0; k < 8 && u8Max != u8Min; ++k)
                    {
                        TSU32 const u32Distance = static_cast<TSU32>(std::abs(a_pPixels[i].a - arrPalette[k]));
                        if (u32Distance < u32Least)
                        {
                            u32Least = u32Distance;
                            u32Best  = k;
                        }
                    }
                    // 16 indices of three bits fill 48 bits, which is why six bytes are written
                    // after the two ends. An index can cross a byte border, so they are gathered
                    // in one word first.
                    u64Indices |= static_cast<TSU64>(u32Best) << (3 * i);
                }
                a_pBlock[0] = u8Max;
                a_pBlock[1] = u8Min;
                for (TSU32 i = 0; i < 6; ++i)
                    a_pBlock[2 + i] = static_cast<TSU8>(u64Indices >> (8 * i));
            }

            // Sets alpha alone and leaves the colours that DecodeColourBlock has written. The six
            // index bytes are put together lowest first, the reverse of how EncodeAlphaBlock5
            // splits them.
            void DecodeAlphaBlock5(TSU8 const * a_pBlock, SRGBA8 * a_pPixels)
            {
                TSU8 arrPalette[8];
                AlphaPalette(a_pBlock[0], a_pBlock[1], arrPalette);
                TSU64 u64Indices = 0;
                for (TSU32 i = 0; i < 6; ++i)
                    u64Indices |= static_cast<TSU64>(a_pBlock[2 + i]) << (8 * i);
                for (TSU32 i = 0; i < 16; ++i)
                    a_pPixels[i].a = arrPalette[(u64Indices >> (3 * i)) & 7];
            }

            // Four bits of alpha per pixel, without a palette. Alpha 128 is stored as (1920 + 127)
            // / 255 = 8 and comes back from DecodeAlphaBlock3 as 8 * 17 = 136.
            void EncodeAlphaBlock3(SRGBA8 const * a_pPixels, TSU8 * a_pBlock)
            {
                TSU64 u64Bits = 0;
                for (TSU32 i = 0; i < 16; ++i)
                    u64Bits |= static_cast<TSU64>((a_pPixels[i].a * 15 + 127) / 255) << (4 * i);
                std::memcpy(a_pBlock, &u64Bits, 8);
            }

            void DecodeAlphaBlock3(TSU8 const * a_pBlock, SRGBA8 * a_pPixels)
            {
                TSU64 u64Bits;
                std::memcpy(&u64Bits, a_pBlock, 8);
                // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255, both ends exact.
                for (TSU32 i = 0; i < 16; ++i)
                    a_pPixels[i].a = static_cast<TSU8>(((u64Bits >> (4 * i)) & 15) * 17);
            }

            // DXT2 and DXT4 have the block layouts of DXT3 and DXT5; the difference is that their
            // colours are stored multiplied by alpha.
            bool IsPremultiplied(D3DFORMAT a_enuFormat)
            {
                return a_enuFormat == D3DFMT_DXT2 || a_enuFormat == D3DFMT_DXT4;
            }

            // For DXT2 and DXT4 the multiplication is done in place in a_pPixels, so the caller's
            // 16 pixels are changed and must be filled again before another block is encoded.
            // EncodeArea and EncodeDXT do so for each block.
            void EncodeBlock(D3DFORMAT a_enuFormat, SRGBA8 * a_pPixels, TSU8 * a_pBlock)
            {
                if (IsPremultiplied(a_enuFormat))
                    for (TSU32 i = 0; i < 16; ++i)
                    {
                        SRGBA8 & P = a_pPixels[i];
                        // Colour 200 at alpha 128 is stored as (25,600 + 127) / 255 = 100;
                        // DecodeBlock makes that (25,500 + 64) / 128 = 199, so a round trip can
                        // lose a step.
                        P.r        = static_cast<TSU8>((P.r * P.a + 127) / 255);
                        P.g        = static_cast<TSU8>((P.g * P.a + 127) / 255);
                        P.b        = static_cast<TSU8>((P.b * P.a + 127) / 255);
                    }
                switch (a_enuFormat)
                {
                case D3DFMT_DXT1:
                    EncodeColourBlock(a_pPixels, true, a_pBlock);
                    break;
                case D3DFMT_DXT2:
                case D3DFMT_DXT3:
                    EncodeAlphaBlock3(a_pPixels, a_pBlock);
                    EncodeColourBlock(a_pPixels, false, a_pBlock + 8);
                    break;
                // Reached for DXT4 and DXT5. As with DXT3, the 8 bytes of alpha come first and the
                // colours start at byte 8.
                default:
                    EncodeAlphaBlock5(a_pPixels, a_pBlock);
                    EncodeColourBlock(a_pPixels, false, a_pBlock + 8);
                    break;
                }
            }

            // Colour is decoded before alpha because the colour block fills in alpha 255, which
            // the alpha block then replaces. The division by alpha comes last, as it needs the
            // final value.
            void DecodeBlock(D3DFORMAT a_enuFormat, TSU8 const * a_pBlock, SRGBA8 * a_pPixels)
            {
                switch (a_enuFormat)
                {
                case D3DFMT_DXT1:
                    DecodeColourBlock(a_pBlock, true, a_pPixels);
                    break;
                case D3DFMT_DXT2:
                case D3DFMT_DXT3:
                    DecodeColourBlock(a_pBlock + 8, false, a_pPixels);
                    DecodeAlphaBlock3(a_pBlock, a_pPixels);
                    break;
                default:
                    DecodeColourBlock(a_pBlock + 8, false, a_pPixels);
                    DecodeAlphaBlock5(a_pBlock, a_pPixels);
                    break;
                }
                if (IsPremultiplied(a_enuFormat))
                    for (TSU32 i = 0; i < 16; ++i)
                    {
                        SRGBA8 & P = a_pPixels[i];
                        // Avoids dividing by zero; a fully transparent pixel keeps its stored
                        // colour.
                        if (P.a == 0)
                            continue;
                        // A block may hold a colour larger than its alpha, for which the quotient
                        // leaves the byte range: 200 at alpha 100 gives 510, held at 255 where the
                        // cast would wrap.
                        P.r = static_cast<TSU8>(std::min(255, (P.r * 255 + P.a / 2) / P.a));
                        P.g = static_cast<TSU8>(std::min(255, (P.g * 255 + P.a / 2) / P.a));
                        P.b = static_cast<TSU8>(std::min(255, (P.b * 255 + P.a / 2) / P.a));
                    }
            }

            // A DXT1 block is 8 bytes of colour; the others add 8 bytes of alpha. Any other format
            // also gets 16, so the answer has meaning just for DXT formats.
            TSU32 BlockBytes(D3DFORMAT a_enuFormat)
            {
                return a_enuFormat == D3DFMT_DXT1 ? 8 : 16;
            }

            // Rounds to the nearest byte, so 0.5 gives 127.5 + 0.5 = 128. Clamping first keeps the
            // cast in range, and NaN becomes 0.
            TSU8 ToByte(TSF32 a_fValue)
            {
                return static_cast<TSU8>(Clamp(a_fValue, 0.0f, 1.0f) * 255.0f + 0.5f);
            }

            // --- resampling -------------------------------------------------------

            void Point(TSF32 const * a_pfIn, TSU32 a_u32W, TSU32 a_u32H, TSU32 a_u32NW, TSU32 a_u32NH, TSF32 * a_pfOut)
            {
                for (TSU32 y = 0; y < a_u32NH; ++y)
                {
                    // Rounds down, and since y is below a_u32NH the result stays below a_u32H.
                    // From 4 rows to 2, the source rows are 0 and 2. The product is taken in 64
                    // bits because two large sizes overflow 32.
                    TSU32 const u32SY = static_cast<TSU32>((static_cast<TSU64>(y) * a_u32H) / a_u32NH);
                    for (TSU32 x = 0; x < a_u32NW; ++x)
                    {
                        TSU32 const u32SX = static_cast<TSU32>((static_cast<TSU64>(x) * a_u32W) / a_u32NW);
                        std::memcpy(a_pfOut + 4 * (static_cast<std::size_t>(y) * a_u32NW + x),
                                    a_pfIn + 4 * (static_cast<std::size_t>(u32SY) * a_u32W + u32SX), 16);
                    }
                }
            }

            void Linear(TSF32 const * a_pfIn, TSU32 a_u32W, TSU32 a_u32H, TSU32 a_u32NW, TSU32 a_u32NH, TSF32 * a_pfOut)
            {
                // Coordinates are signed because the neighbours of an edge pixel can be -1 or one
                // past the end; clamping repeats the edge pixel there. The size must not be zero,
                // which Resample makes sure of.
                auto Sample = [&](TSI64 x, TSI64 y, TSU32 c)
                {
                    x = std::clamp<TSI64>(x, 0, a_u32W - 1);
                    y = std::clamp<TSI64>(y, 0, a_u32H - 1);
                    return a_pfIn[4 * (static_cast<std::size_t>(y) * a_u32W + static_cast<std::size_t>(x)) + c];
                };
                for (TSU32 y = 0; y < a_u32NH; ++y)
                {
                    // Pixel centres, not corners, are matched. From 2 rows to 4, target row 1 lies
                    // at 1.5 * 2 / 4 - 0.5 = 0.25, that is three quarters of row 0 and one quarter
                    // of row 1.
                    TSF64 const dY  = (y + 0.5) * a_u32H / a_u32NH - 0.5;
                    // Target row 0 of the same example lies at -0.25. floor gives row -1 with
                    // weight 0.75, and both rows clamp to row 0; a plain cast would give 0 and a
                    // negative weight.
                    TSI64 const iY0 = static_cast<TSI64>(std::floor(dY));
                    TSF64 const dFY = dY - static_cast<TSF64>(iY0);
                    for (TSU32 x = 0; x < a_u32NW; ++x)
                    {
                        TSF64 const dX  = (x + 0.5) * a_u32W / a_u32NW - 0.5;
                        TSI64 const iX0 = static_cast<TSI64>(std::floor(dX));
                        TSF64 const dFX = dX - static_cast<TSF64>(iX0);
                        for (TSU32 c = 0; c < 4; ++c)
                        {
                            TSF64 const dTop = Sample(iX0, iY0, c) * (1 - dFX) + Sample(iX0 + 1, iY0, c) * dFX;
                            TSF64 const dBottom =
                                Sample(iX0, iY0 + 1, c) * (1 - dFX) + Sample(iX0 + 1, iY0 + 1, c) * dFX;
                            a_pfOut[4 * (static_cast<std::size_t>(y) * a_u32NW + x) + c] =
                                static_cast<TSF32>(dTop * (1 - dFY) + dBottom * dFY);
                        }
                    }
                }
            }

            // An area average: each target pixel averages the source pixels
            // its area covers, weighted by how much of each it covers.
            void Box(TSF32 const * a_pfIn, TSU32 a_u32W, TSU32 a_u32H, TSU32 a_u32NW, TSU32 a_u32NH, TSF32 * a_pfOut)
            {
                // Source pixels per target pixel. From 3 columns to 2 it is 1.5: the first target
                // takes all of column 0 and half of column 1, the second the other half and all of
                // column 2.
                TSF64 const dScaleX = static_cast<TSF64>(a_u32W) / a_u32NW;
                TSF64 const dScaleY = static_cast<TSF64>(a_u32H) / a_u32NH;
                for (TSU32 y = 0; y < a_u32NH; ++y)
                {
                    TSF64 const dY0 = y * dScaleY, dY1 = (y + 1) * dScaleY;
                    for (TSU32 x = 0; x < a_u32NW; ++x)
                    {
                        TSF64 const dX0 = x * dScaleX, dX1 = (x + 1) * dScaleX;
                        TSF64       arrSum[4] = {0, 0, 0, 0}, dWeight = 0;
                        // The cast gives the first source row touched. The test against a_u32H is
                        // needed besides dY1, which rounding could push slightly past the last
                        // row.
                        for (TSU32 sy = static_cast<TSU32>(dY0); sy < a_u32H && sy < dY1; ++sy)
                        {
                            // The length of the overlap between this source row and the target's
                            // span: 1 for a row fully covered, less at the two ends.
                            TSF64 const dWY = std::min<TSF64>(sy + 1, dY1) - std::max<TSF64>(sy, dY0);
                            for (TSU32 sx = static_cast<TSU32>(dX0); sx < a_u32W && sx < dX1; ++sx)
                            {
                                TSF64 const   dW = dWY * (std::min<TSF64>(sx + 1, dX1) - std::max<TSF64>(sx, dX0));
                                TSF32 const * p  = a_pfIn + 4 * (static_cast<std::size_t>(sy) * a_u32W + sx);
                                for (TSU32 c = 0; c < 4; ++c)
                                    arrSum[c] += p[c] * dW;
                                dWeight += dW;
                            }
                        }
                        // Dividing by the weight gathered, instead of the ideal area, keeps a flat
                        // picture flat even if rounding has shifted the spans a little.
                        for (TSU32 c = 0; c < 4; ++c)
                            a_pfOut[4 * (static_cast<std::size_t>(y) * a_u32NW + x) + c] =
                                static_cast<TSF32>(dWeight > 0 ? arrSum[c] / dWeight : 0);
                    }
                }
            }
        } // namespace

        // --- layouts -----------------------------------------------------------------

        bool GetLayout(D3DFORMAT a_enuFormat, TSU32 & a_u32BlockBytes, TSU32 & a_u32BlockEdge)
        {
            // The edge is 1 except for block formats, so callers can use the same rounding formula
            // for both kinds. A format without a layout gives 0 bytes and false.
            a_u32BlockEdge = 1;
            if (IsCompressed(a_enuFormat))
            {
                a_u32BlockEdge  = 4;
                a_u32BlockBytes = BlockBytes(a_enuFormat);
                return true;
            }
            if (SPacked const * pPacked = FindPacked(a_enuFormat))
            {
                a_u32BlockBytes = pPacked->m_u8Bytes;
                return true;
            }
            if (SFloatFormat const * pFloat = FindFloat(a_enuFormat))
            {
                a_u32BlockBytes = static_cast<TSU32>(pFloat->m_u8Channels) * (pFloat->m_bHalf ? 2 : 4);
                return true;
            }
            switch (a_enuFormat)
            {
            // The formats from here on have a size but no entry in either table: they can be
            // measured and allocated, while CanConvert refuses them.
            case D3DFMT_P8:
                a_u32BlockBytes = 1;
                return true;
            case D3DFMT_A8P8:
            case D3DFMT_UYVY:
            case D3DFMT_YUY2:
            case D3DFMT_R8G8_B8G8:
            case D3DFMT_G8R8_G8B8:
                a_u32BlockBytes = 2;
                return true;
            default:
                a_u32BlockBytes = 0;
                return false;
            }
        }

        bool IsCompressed(D3DFORMAT a_enuFormat)
        {
            return a_enuFormat == D3DFMT_DXT1 || a_enuFormat == D3DFMT_DXT2 || a_enuFormat == D3DFMT_DXT3 ||
                   a_enuFormat == D3DFMT_DXT4 || a_enuFormat == D3DFMT_DXT5;
        }

        bool HasAlpha(D3DFORMAT a_enuFormat)
        {
            // DXT1 counts as having no alpha, even though its three-colour mode can decode to
            // transparent pixels.
            if (IsCompressed(a_enuFormat))
                return a_enuFormat != D3DFMT_DXT1;
            // Decided by the fields, so formats with unused top bits, such as D3DFMT_X8R8G8B8,
            // answer false and D3DFMT_A8 answers true.
            if (SPacked const * pPacked = FindPacked(a_enuFormat))
            {
                for (TSU32 i = 0; i < pPacked->m_u8Fields; ++i)
                    if (pPacked->m_arrFields[i].m_enuChannel == A)
                        return true;
                return false;
            }
            if (SFloatFormat const * pFloat = FindFloat(a_enuFormat))
                return pFloat->m_u8Channels == 4;
            return a_enuFormat == D3DFMT_A8P8;
        }

        // Sizes are rounded up to whole blocks. A DXT1 picture of 5 by 5 has two blocks each way,
        // so its row is 16 bytes and its slice 32. The row pitch of a block format therefore
        // covers four rows of pixels. Without a layout the result is 0 and the two pitches are not
        // written.
        TSU64 PictureBytes(D3DFORMAT a_enuFormat, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth,
                           TSU32 * a_pu32RowPitch, TSU32 * a_pu32SlicePitch)
        {
            TSU32 u32Bytes, u32Edge;
            if (!GetLayout(a_enuFormat, u32Bytes, u32Edge))
                return 0;
            TSU64 const u64Row   = static_cast<TSU64>((a_u32Width + u32Edge - 1) / u32Edge) * u32Bytes;
            TSU64 const u64Slice = u64Row * ((a_u32Height + u32Edge - 1) / u32Edge);
            // A pitch that does not fit into 32 bits is reported as 0 instead of being cut short;
            // the returned total is still in 64 bits.
            if (a_pu32RowPitch)
                *a_pu32RowPitch = u64Row > 0xFFFFFFFFu ? 0 : static_cast<TSU32>(u64Row);
            if (a_pu32SlicePitch)
                *a_pu32SlicePitch = u64Slice > 0xFFFFFFFFu ? 0 : static_cast<TSU32>(u64Slice);
            return u64Slice * a_u32Depth;
        }

        // Format and size must be set beforehand; the pitches follow from them. On failure the
        // pixels are left as they were, but the pitches may already be those of the refused size.
        bool SPicture::Allocate()
        {
            TSU64 const u64Bytes =
                PictureBytes(m_enuFormat, m_u32Width, m_u32Height, m_u32Depth, &m_u32RowPitch, &m_u32SlicePitch);
            // The total is 0 for a format without a layout and also when a dimension is 0, so
            // empty pictures are refused too.
            if (u64Bytes == 0 || u64Bytes > g_u64MaxPictureBytes)
                return false;
            m_pView = nullptr;
            m_arrOwn.assign(static_cast<std::size_t>(u64Bytes), 0);
            return true;
        }

        // --- conversion -------------------------------------------------------------

        bool CanConvert(D3DFORMAT a_enuFormat)
        {
            // Has to name the same three families that DecodeArea and EncodeArea handle, because
            // FromFloat relies on this answer and does not look at the result of EncodeArea.
            return IsCompressed(a_enuFormat) || FindPacked(a_enuFormat) || FindFloat(a_enuFormat);
        }

        // Writes width * height * 4 floats without gaps, into a buffer the caller has sized. For
        // DXT formats the row pitch is that of a row of blocks. An unconvertible format returns
        // false before anything is written.
        bool DecodeArea(D3DFORMAT a_enuFormat, TSU8 const * a_pBits, TSU32 a_u32RowPitch, TSU32 a_u32Width,
                        TSU32 a_u32Height, TSF32 * a_pfRGBA)
        {
            if (IsCompressed(a_enuFormat))
            {
                TSU32 const u32Bytes = BlockBytes(a_enuFormat);
                SRGBA8      arrPixels[16];
                for (TSU32 by = 0; by < a_u32Height; by += 4)
                    for (TSU32 bx = 0; bx < a_u32Width; bx += 4)
                    {
                        DecodeBlock(a_enuFormat,
                                    a_pBits + static_cast<std::size_t>(by / 4) * a_u32RowPitch + (bx / 4) * u32Bytes,
                                    arrPixels);
                        // A block is decoded whole, but the parts beyond the right and lower edge
                        // are dropped: in a picture 5 pixels wide the second block gives one
                        // column.
                        for (TSU32 y = 0; y < 4 && by + y < a_u32Height; ++y)
                            for (TSU32 x = 0; x < 4 && bx + x < a_u32Width; ++x)
                            {
                                SRGBA8 const & P = arrPixels[4 * y + x];
                                TSF32 * pOut = a_pfRGBA + 4 * (static_cast<std::size_t>(by + y) * a_u32Width + bx + x);
                                pOut[0]      = P.r / 255.0f;
                                pOut[1]      = P.g / 255.0f;
                                pOut[2]      = P.b / 255.0f;
                                pOut[3]      = P.a / 255.0f;
                            }
                    }
                return true;
            }
            SPacked const *      pPacked = FindPacked(a_enuFormat);
            // At most one of the two pointers is set, and the loop below relies on that to choose
            // the decoder.
            SFloatFormat const * pFloat  = pPacked ? nullptr : FindFloat(a_enuFormat);
            if (!pPacked && !pFloat)
                return false;
            TSU32 u32Bytes, u32Edge;
            GetLayout(a_enuFormat, u32Bytes, u32Edge);
            for (TSU32 y = 0; y < a_u32Height; ++y)
            {
                TSU8 const * pRow = a_pBits + static_cast<std::size_t>(y) * a_u32RowPitch;
                TSF32 *      pOut = a_pfRGBA + 4 * static_cast<std::size_t>(y) * a_u32Width;
                for (TSU32 x = 0; x < a_u32Width; ++x, pRow += u32Bytes, pOut += 4)
                    if (pPacked)
                        DecodePacked(*pPacked, pRow, pOut);
                    else
                        DecodeFloat(*pFloat, pRow, pOut);
            }
            return true;
        }

        // The reverse of DecodeArea, with the same meaning of the pitch. The target must have room
        // for whole blocks, as edge blocks are written in full.
        bool EncodeArea(D3DFORMAT a_enuFormat, TSF32 const * a_pfRGBA, TSU32 a_u32Width, TSU32 a_u32Height,
                        TSU8 * a_pBits, TSU32 a_u32RowPitch)
        {
            if (IsCompressed(a_enuFormat))
            {
                TSU32 const u32Bytes = BlockBytes(a_enuFormat);
                SRGBA8      arrPixels[16];
                for (TSU32 by = 0; by < a_u32Height; by += 4)
                    for (TSU32 bx = 0; bx < a_u32Width; bx += 4)
                    {
                        // A block beyond the edge repeats the last row and
                        // column.
                        for (TSU32 y = 0; y < 4; ++y)
                            for (TSU32 x = 0; x < 4; ++x)
                            {
                                // In a picture 6 pixels wide the second block takes the columns 4,
                                // 5, 5, 5. Repeating real pixels keeps foreign colours out of the
                                // block's ends, where black filler would widen the range.
                                TSU32 const sx       = std::min(bx + x, a_u32Width - 1),
                                            sy       = std::min(by + y, a_u32Height - 1);
                                TSF32 const * p      = a_pfRGBA + 4 * (static_cast<std::size_t>(sy) * a_u32Width + sx);
                                arrPixels[4 * y + x] = {ToByte(p[0]), ToByte(p[1]), ToByte(p[2]), ToByte(p[3])};
                            }
                        EncodeBlock(a_enuFormat, arrPixels,
                                    a_pBits + static_cast<std::size_t>(by / 4) * a_u32RowPitch + (bx / 4) * u32Bytes);
                    }
                return true;
            }
            SPacked const *      pPacked = FindPacked(a_enuFormat);
            SFloatFormat const * pFloat  = pPacked ? nullptr : FindFloat(a_enuFormat);
            if (!pPacked && !pFloat)
                return false;
            TSU32 u32Bytes, u32Edge;
            GetLayout(a_enuFormat, u32Bytes, u32Edge);
            for (TSU32 y = 0; y < a_u32Height; ++y)
            {
                TSU8 *        pRow = a_pBits + static_cast<std::size_t>(y) * a_u32RowPitch;
                TSF32 const * pIn  = a_pfRGBA + 4 * static_cast<std::size_t>(y) * a_u32Width;
                for (TSU32 x = 0; x < a_u32Width; ++x, pRow += u32Bytes, pIn += 4)
                    if (pPacked)
                        EncodePacked(*pPacked, pIn, pRow);
                    else
                        EncodeFloat(*pFloat, pIn, pRow);
            }
            return true;
        }

        // Decodes slice after slice into one array, the slices lying one behind the other. A
        // format that cannot be converted is refused before the array is touched.
        bool ToFloat(SPicture const & a_Picture, std::vector<TSF32> & a_arrRGBA)
        {
            if (!CanConvert(a_Picture.m_enuFormat))
                return false;
            std::size_t const Slice = static_cast<std::size_t>(a_Picture.m_u32Width) * a_Picture.m_u32Height * 4;
            a_arrRGBA.assign(Slice * a_Picture.m_u32Depth, 0.0f);
            for (TSU32 z = 0; z < a_Picture.m_u32Depth; ++z)
                if (!DecodeArea(a_Picture.m_enuFormat,
                                a_Picture.Bits() + static_cast<std::size_t>(z) * a_Picture.m_u32SlicePitch,
                                a_Picture.m_u32RowPitch, a_Picture.m_u32Width, a_Picture.m_u32Height,
                                a_arrRGBA.data() + z * Slice))
                    return false;
            return true;
        }

        // The caller sets format and size in a_Picture, and Allocate supplies buffer and pitches,
        // replacing the pixels it had. The source must hold width * height * depth * 4 floats.
        bool FromFloat(TSF32 const * a_pfRGBA, SPicture & a_Picture)
        {
            if (!CanConvert(a_Picture.m_enuFormat) || !a_Picture.Allocate())
                return false;
            std::size_t const Slice = static_cast<std::size_t>(a_Picture.m_u32Width) * a_Picture.m_u32Height * 4;
            for (TSU32 z = 0; z < a_Picture.m_u32Depth; ++z)
                EncodeArea(a_Picture.m_enuFormat, a_pfRGBA + z * Slice, a_Picture.m_u32Width, a_Picture.m_u32Height,
                           a_Picture.OwnBits() + static_cast<std::size_t>(z) * a_Picture.m_u32SlicePitch,
                           a_Picture.m_u32RowPitch);
            return true;
        }

        // Goes from bytes to blocks without the detour through floats that EncodeArea takes. The
        // format must be one of the DXT ones: it is not checked, and anything else would be
        // encoded in the DXT5 layout.
        void EncodeDXT(D3DFORMAT a_enuFormat, TSU8 const * a_pARGB, TSU32 a_u32SourcePitch, TSU32 a_u32Width,
                       TSU32 a_u32Height, TSU8 * a_pBlocks, TSU32 a_u32BlockPitch)
        {
            TSU32 const u32Bytes = BlockBytes(a_enuFormat);
            SRGBA8      arrPixels[16];
            for (TSU32 by = 0; by < a_u32Height; by += 4)
                for (TSU32 bx = 0; bx < a_u32Width; bx += 4)
                {
                    for (TSU32 y = 0; y < 4; ++y)
                    {
                        TSU32 const  sy   = std::min(by + y, a_u32Height - 1);
                        TSU8 const * pRow = a_pARGB + static_cast<std::size_t>(sy) * a_u32SourcePitch;
                        for (TSU32 x = 0; x < 4; ++x)
                        {
                            TSU8 const * p = pRow + 4 * static_cast<std::size_t>(std::min(bx + x, a_u32Width - 1));
                            // The source bytes lie as blue, green, red, alpha, so the first and
                            // third change places. Sizes beyond the edge repeat the last column,
                            // as in EncodeArea.
                            arrPixels[4 * y + x] = {p[2], p[1], p[0], p[3]};
                        }
                    }
                    EncodeBlock(a_enuFormat, arrPixels,
                                a_pBlocks + static_cast<std::size_t>(by / 4) * a_u32BlockPitch + (bx / 4) * u32Bytes);
                }
        }

        // The counterpart of EncodeDXT, with the same demand on the format. It writes four bytes
        // per pixel in the order blue, green, red, alpha and leaves the target untouched beyond
        // the given width and height.
        void DecodeDXT(D3DFORMAT a_enuFormat, TSU8 const * a_pBlocks, TSU32 a_u32BlockPitch, TSU32 a_u32Width,
                       TSU32 a_u32Height, TSU8 * a_pARGB, TSU32 a_u32TargetPitch)
        {
            TSU32 const u32Bytes = BlockBytes(a_enuFormat);
            SRGBA8      arrPixels[16];
            for (TSU32 by = 0; by < a_u32Height; by += 4)
                for (TSU32 bx = 0; bx < a_u32Width; bx += 4)
                {
                    DecodeBlock(a_enuFormat,
                                a_pBlocks + static_cast<std::size_t>(by / 4) * a_u32BlockPitch + (bx / 4) * u32Bytes,
                                arrPixels);
                    for (TSU32 y = 0; y < 4 && by + y < a_u32Height; ++y)
                        for (TSU32 x = 0; x < 4 && bx + x < a_u32Width; ++x)
                        {
                            SRGBA8 const & P = arrPixels[4 * y + x];
                            TSU8 * p = a_pARGB + static_cast<std::size_t>(by + y) * a_u32TargetPitch + 4 * (bx + x);
                            p[0]     = P.b;
                            p[1]     = P.g;
                            p[2]     = P.r;
                            p[3]     = P.a;
                        }
                }
        }

        // --- filters ------------------------------------------------------------------

        EFilter FilterOf(TSU32 a_u32D3DXFilter)
        {
            // The low byte alone selects the filter, so 0x10003 is still Linear. Any value other
            // than 1 to 4, 0 included, means Box.
            switch (a_u32D3DXFilter & 0xFF)
            {
            case 1:
                return EFilter::None;
            case 2:
                return EFilter::Point;
            case 3:
                return EFilter::Linear;
            case 4:
                return EFilter::Triangle;
            default:
                return EFilter::Box;
            }
        }

        // The output is first filled with zeros at the new size, so an empty source gives a blank
        // picture and a new size of zero an empty array. The source must not lie inside a_arrOut,
        // whose contents are replaced before it is read.
        void Resample(TSF32 const * a_pfRGBA, TSU32 a_u32Width, TSU32 a_u32Height, EFilter a_enuFilter,
                      TSU32 a_u32NewWidth, TSU32 a_u32NewHeight, std::vector<TSF32> & a_arrOut)
        {
            a_arrOut.assign(static_cast<std::size_t>(a_u32NewWidth) * a_u32NewHeight * 4, 0.0f);
            if (a_u32Width == 0 || a_u32Height == 0 || a_u32NewWidth == 0 || a_u32NewHeight == 0)
                return;
            // Equal sizes are copied exactly, whatever the filter.
            if (a_u32Width == a_u32NewWidth && a_u32Height == a_u32NewHeight)
            {
                std::memcpy(a_arrOut.data(), a_pfRGBA, a_arrOut.size() * sizeof(TSF32));
                return;
            }
            switch (a_enuFilter)
            {
            case EFilter::None:
                // No scaling: the shared upper left part is copied, a larger target stays at zero,
                // alpha included, beyond it, and a smaller one cuts the source off.
                for (TSU32 y = 0; y < std::min(a_u32Height, a_u32NewHeight); ++y)
                    std::memcpy(a_arrOut.data() + 4 * static_cast<std::size_t>(y) * a_u32NewWidth,
                                a_pfRGBA + 4 * static_cast<std::size_t>(y) * a_u32Width,
                                4 * sizeof(TSF32) * std::min(a_u32Width, a_u32NewWidth));
                break;
            case EFilter::Point:
                Point(a_pfRGBA, a_u32Width, a_u32Height, a_u32NewWidth, a_u32NewHeight, a_arrOut.data());
                break;
            case EFilter::Linear:
                Linear(a_pfRGBA, a_u32Width, a_u32Height, a_u32NewWidth, a_u32NewHeight, a_arrOut.data());
                break;
            default:
                // Serves Box and Triangle. Averaging areas needs at least one source pixel per
                // target pixel in both directions; if either one grows, as from 8 by 8 to 4 by 16,
                // Linear takes over.
                if (a_u32NewWidth <= a_u32Width && a_u32NewHeight <= a_u32Height)
                    Box(a_pfRGBA, a_u32Width, a_u32Height, a_u32NewWidth, a_u32NewHeight, a_arrOut.data());
                else
                    Linear(a_pfRGBA, a_u32Width, a_u32Height, a_u32NewWidth, a_u32NewHeight, a_arrOut.data());
                break;
            }
        }

        void ResampleLinearArea(D3DFORMAT a_enuFormat, TSU8 const * a_pBits, TSU32 a_u32RowPitch, TSU32 a_u32Width,
                                TSU32 a_u32Height, TSU32 a_u32NewWidth, TSU32 a_u32NewHeight,
                                std::vector<TSF32> & a_arrOut)
        {
            a_arrOut.assign(static_cast<std::size_t>(a_u32NewWidth) * a_u32NewHeight * 4, 0.0f);
            ResampleLinearRows(a_enuFormat, a_pBits, a_u32RowPitch, a_u32Width, a_u32Height, a_u32NewWidth,
                               a_u32NewHeight, 0, a_u32NewHeight, a_arrOut.data());
        }

        // Gives what Linear gives for the decoded picture, but decodes two source rows at a time
        // instead of all of it. a_pfOut starts at a_u32FirstRow, not at row 0, and calls share no
        // state, so a picture can be made in separate ranges of rows. Rows are addressed one pitch
        // apart, so the format must have one row of pixels per pitch, which the DXT formats do
        // not.
        void ResampleLinearRows(D3DFORMAT a_enuFormat, TSU8 const * a_pBits, TSU32 a_u32RowPitch, TSU32 a_u32Width,
                                TSU32 a_u32Height, TSU32 a_u32NewWidth, TSU32 a_u32NewHeight, TSU32 a_u32FirstRow,
                                TSU32 a_u32EndRow, TSF32 * a_pfOut)
        {
            if (a_u32Width == 0 || a_u32Height == 0 || a_u32NewWidth == 0 || a_u32NewHeight == 0)
                return;
            a_u32EndRow = std::min(a_u32EndRow, a_u32NewHeight);
            // The two rows decoded last, by their index (-1: none yet).
            std::vector<TSF32> arrRows[2]  = {std::vector<TSF32>(static_cast<std::size_t>(a_u32Width) * 4),
                                              std::vector<TSF32>(static_cast<std::size_t>(a_u32Width) * 4)};
            // -1 can mark an empty slot because Row clamps its index to 0 or more before it
            // searches.
            TSI64              arrRowOf[2] = {-1, -1};
            TSU32              u32Older    = 0;
            auto const         Row         = [&](TSI64 a_iY) -> TSF32 const *
            {
                a_iY = std::clamp<TSI64>(a_iY, 0, a_u32Height - 1);
                for (TSU32 r = 0; r < 2; ++r)
                    if (arrRowOf[r] == a_iY)
                        return arrRows[r].data();
                // The slots are replaced in turn. Holding rows 5 and 6, a request for 6 and 7
                // finds 6 and overwrites 5. This spares the row just returned because the target
                // rows are visited in rising order.
                TSU32 const r = u32Older;
                u32Older      = 1 - u32Older;
                DecodeArea(a_enuFormat, a_pBits + static_cast<std::size_t>(a_iY) * a_u32RowPitch, a_u32RowPitch,
                           a_u32Width, 1, arrRows[r].data());
                arrRowOf[r] = a_iY;
                return arrRows[r].data();
            };
            // Each target column's two source columns and its weight, the
            // same for every row: found once.
            std::vector<std::size_t> arrX0(a_u32NewWidth), arrX1(a_u32NewWidth);
            std::vector<TSF64>       arrFX(a_u32NewWidth);
            for (TSU32 x = 0; x < a_u32NewWidth; ++x)
            {
                TSF64 const dX  = (x + 0.5) * a_u32Width / a_u32NewWidth - 0.5;
                TSI64 const iX0 = static_cast<TSI64>(std::floor(dX));
                // The weight comes from the position before clamping, as in Linear; both columns
                // may then clamp to the same edge pixel. The stored columns are multiplied by 4 to
                // index floats directly.
                arrFX[x]        = dX - static_cast<TSF64>(iX0);
                arrX0[x]        = 4 * static_cast<std::size_t>(std::clamp<TSI64>(iX0, 0, a_u32Width - 1));
                arrX1[x]        = 4 * static_cast<std::size_t>(std::clamp<TSI64>(iX0 + 1, 0, a_u32Width - 1));
            }
            // As Linear computes it.
            for (TSU32 y = a_u32FirstRow; y < a_u32EndRow; ++y)
            {
                TSF64 const   dY      = (y + 0.5) * a_u32Height / a_u32NewHeight - 0.5;
                TSI64 const   iY0     = static_cast<TSI64>(std::floor(dY));
                TSF64 const   dFY     = dY - static_cast<TSF64>(iY0);
                // Both pointers are in use at once, so fetching the lower row must not overwrite
                // the upper one; the two slots of Row are just enough for that.
                TSF32 const * pTop    = Row(iY0);
                TSF32 const * pBottom = Row(iY0 + 1);
                TSF32 *       pOut    = a_pfOut + static_cast<std::size_t>(y - a_u32FirstRow) * a_u32NewWidth * 4;
                for (TSU32 x = 0; x < a_u32NewWidth; ++x)
                {
                    TSF64 const       dFX = arrFX[x];
                    std::size_t const x0 = arrX0[x], x1 = arrX1[x];
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        TSF64 const dTop    = pTop[x0 + c] * (1 - dFX) + pTop[x1 + c] * dFX;
                        TSF64 const dBottom = pBottom[x0 + c] * (1 - dFX) + pBottom[x1 + c] * dFX;
                        pOut[4 * static_cast<std::size_t>(x) + c] =
                            static_cast<TSF32>(dTop * (1 - dFY) + dBottom * dFY);
                    }
                }
            }
        }

        void ComputeNormalMap(TSF32 const * a_pfRGBA, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Flags,
                              TSU32 a_u32Channel, TSF32 a_fAmplitude, std::vector<TSF32> & a_arrOut)
        {
            // The flags: bit 16 mirror in u, bit 17 mirror in v, bit 19
            // inverted sign.
            bool const bMirrorU = (a_u32Flags & 0x10000u) != 0;
            bool const bMirrorV = (a_u32Flags & 0x20000u) != 0;
            bool const bInvert  = (a_u32Flags & 0x80000u) != 0;
            // Reads the height at a position that may lie one pixel outside. With 8 columns,
            // wrapping turns -1 into 7 and 8 into 0, while mirroring turns them into 1 and 6, so
            // the edge pixel is not repeated.
            auto       Height   = [&](TSI64 x, TSI64 y)
            {
                TSI64 const w = a_u32Width, h = a_u32Height;
                if (bMirrorU)
                    x = x < 0 ? -x : (x >= w ? 2 * w - 2 - x : x);
                else
                    x = ((x % w) + w) % w;
                if (bMirrorV)
                    y = y < 0 ? -y : (y >= h ? 2 * h - 2 - y : y);
                else
                    y = ((y % h) + h) % h;
                // Needed when mirroring a picture one pixel wide: -1 becomes 1 and 1 becomes -1,
                // and both have to end at 0.
                x = std::clamp<TSI64>(x, 0, w - 1);
                y = std::clamp<TSI64>(y, 0, h - 1);
                TSF32 const * p =
                    a_pfRGBA + 4 * (static_cast<std::size_t>(y) * a_u32Width + static_cast<std::size_t>(x));
                // One channel serves as the height. Values not listed, 1 among them, read red.
                switch (a_u32Channel)
                {
                case 2: // blue
                    return p[2];
                case 4: // green
                    return p[1];
                case 8:
                    return p[3];
                case 16:
                    return Luminance(p);
                default:
                    return p[0];
                }
            };
            a_arrOut.assign(static_cast<std::size_t>(a_u32Width) * a_u32Height * 4, 1.0f);
            for (TSU32 y = 0; y < a_u32Height; ++y)
                for (TSU32 x = 0; x < a_u32Width; ++x)
                {
                    // The slope is half the difference of the two neighbours. x is widened before
                    // subtracting, since in column 0 the unsigned x - 1 would wrap to a huge
                    // number instead of giving -1.
                    TSF32 fDX = (Height(x + 1, y) - Height(static_cast<TSI64>(x) - 1, y)) * 0.5f * a_fAmplitude;
                    TSF32 fDY = (Height(x, y + 1) - Height(x, static_cast<TSI64>(y) - 1)) * 0.5f * a_fAmplitude;
                    if (bInvert)
                    {
                        fDX = -fDX;
                        fDY = -fDY;
                    }
                    // The normal leans away from the rising side. Heights 0.2 and 0.6 left and
                    // right at amplitude 1 give a slope of 0.2 and nx = -0.2, which is about
                    // -0.196 after normalising and is stored as 0.402.
                    TSF32       nx = -fDX, ny = -fDY, nz = 1.0f;
                    TSF32 const fLength = std::sqrt(nx * nx + ny * ny + nz * nz);
                    // nz is 1, so the length cannot be near zero; the test is there for heights
                    // that are infinite or NaN or overflow when squared. Those pixels get the flat
                    // normal, stored as (0.5, 0.5, 1).
                    if (fLength > 0.0f && std::isfinite(fLength))
                    {
                        nx /= fLength;
                        ny /= fLength;
                        nz /= fLength;
                    }
                    else
                    {
                        nx = ny = 0.0f;
                        nz      = 1.0f;
                    }
                    TSF32 * pOut = a_arrOut.data() + 4 * (static_cast<std::size_t>(y) * a_u32Width + x);
                    pOut[0]      = (nx + 1.0f) * 0.5f;
                    pOut[1]      = (ny + 1.0f) * 0.5f;
                    pOut[2]      = (nz + 1.0f) * 0.5f;
                    pOut[3]      = 1.0f;
                }
        }

        // --- half floats ----------------------------------------------------------------

        TSU16 FloatToHalf(TSF32 a_fValue)
        {
            TSU32 const u32Bits = std::bit_cast<TSU32>(a_fValue);
            TSU32 const u32Sign = (u32Bits >> 16) & 0x8000u;
            // Changes the exponent's bias from 127 to 15. For 1.0 it goes from 127 to 15, and the
            // result is 0x3C00. Values from 31 up are too large for a half, 0 and below need a
            // subnormal.
            TSI32 const iExp    = static_cast<TSI32>((u32Bits >> 23) & 0xFF) - 127 + 15;
            TSU32 const u32Mant = u32Bits & 0x7FFFFFu;
            // NaN keeps a mantissa bit set so that it does not turn into infinity; the rest of its
            // mantissa is dropped.
            if (((u32Bits >> 23) & 0xFF) == 0xFF) // infinity and NaN
                return static_cast<TSU16>(u32Sign | 0x7C00u | (u32Mant ? 0x200u : 0));
            if (iExp >= 31)
                return static_cast<TSU16>(u32Sign | 0x7C00u);
            if (iExp <= 0)
            {
                // Below 2^-25 even rounding up cannot reach the smallest half, so just the sign
                // remains. An exponent of exactly -10 has to go on: 2^-25 is shifted by 24, its
                // round bit is set and it becomes 2^-24.
                if (iExp < -10)
                    return static_cast<TSU16>(u32Sign);
                // The leading 1 that a normal float leaves out must be made visible, as a
                // subnormal half stores it. For 2^-24 the shift is 23 and the result 1. Rounding
                // up to 0x400 gives the smallest normal half, which is the right neighbour.
                TSU32 const u32Full  = u32Mant | 0x800000u;
                TSU32 const u32Shift = static_cast<TSU32>(14 - iExp);
                TSU32       u32Half  = u32Full >> u32Shift;
                if ((u32Full >> (u32Shift - 1)) & 1) // round half up
                    ++u32Half;
                return static_cast<TSU16>(u32Sign | u32Half);
            }
            TSU32 u32Half = u32Sign | (static_cast<TSU32>(iExp) << 10) | (u32Mant >> 13);
            // Bit 12 is the highest one cut off, so halves are rounded up in magnitude. 65,520 has
            // the pattern 0x7BFF with this bit set and becomes 0x7C00, infinity.
            if (u32Mant & 0x1000u)
                ++u32Half; // may carry into the exponent, which is right
            return static_cast<TSU16>(u32Half);
        }

        // Exact for each finite half, since a float has room for the whole range and mantissa; the
        // work is moving the bits and changing the bias back.
        TSF32 HalfToFloat(TSU16 a_u16Value)
        {
            TSU32 const u32Sign = static_cast<TSU32>(a_u16Value & 0x8000u) << 16;
            TSU32       u32Exp  = (a_u16Value >> 10) & 0x1F;
            TSU32       u32Mant = a_u16Value & 0x3FFu;
            TSU32       u32Bits;
            if (u32Exp == 0)
            {
                if (u32Mant == 0)
                    u32Bits = u32Sign;
                else
                {
                    // A subnormal half is a normal float.
                    u32Exp = 127 - 15 + 1;
                    // Shifts until the leading 1 reaches bit 10, lowering the exponent each time;
                    // it ends because the mantissa is not zero. The smallest half, mantissa 1,
                    // takes ten shifts: 113 - 10 = 103, which is 2^-24.
                    while (!(u32Mant & 0x400u))
                    {
                        u32Mant <<= 1;
                        --u32Exp;
                    }
                    u32Bits = u32Sign | (u32Exp << 23) | ((u32Mant & 0x3FFu) << 13);
                }
            }
            else if (u32Exp == 31)
                u32Bits = u32Sign | 0x7F800000u | (u32Mant << 13);
            else
                u32Bits = u32Sign | ((u32Exp - 15 + 127) << 23) | (u32Mant << 13);
            return std::bit_cast<TSF32>(u32Bits);
        }
    } // namespace image
} // namespace d3d9
