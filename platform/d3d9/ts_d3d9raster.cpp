/*
 * Draws one Direct3D 9 draw call in software, from vertex bytes to pixels in the targets and the
 * depth surface. RasterDraw builds a CRasteriser, whose Run fixes the draw's state, runs the
 * vertex stage in batches, then clips primitives and sets up triangles into STriangleSets.
 * CTileDrawers scan those into quads of four lanes, shade them in batches and write them in the
 * order they came. CRasterPool shares vertex batches, setup runs and tiles between threads, each
 * tile belonging to one worker, so that pixels keep the draw's order. The set-up fields of
 * CRasteriser are written before drawing starts and only read by the drawers afterwards, without
 * locks. RasterSprites and RasterRows reach the same machinery for sprite records and for bands of
 * rows.
 */
#include "ts_d3d9raster.h"

#include "ts_d3d9control.h"
#include "ts_d3d9device.h"
#include "ts_d3dximage.h"
#include "ts_shadermachine.h"
#include "ts_shaderprogram.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace d3d9
{
    // A named namespace: the library builds in unity batches, where
    // anonymous ones of several files meet.
    namespace raster
    {
        // Declaration types, usages and the render-state values the
        // rasteriser reads.
        enum : TSU8
        {
            // The order counts. The values 0 to 16 index the table of ElementBytes, and the four
            // float types stand first so that the type's number is its count of floats less one,
            // which DecodeElement uses as its loop bound.
            DeclFloat1,
            DeclFloat2,
            DeclFloat3,
            DeclFloat4,
            DeclColor,
            DeclUByte4,
            DeclShort2,
            DeclShort4,
            DeclUByte4N,
            DeclShort2N,
            DeclShort4N,
            DeclUShort2N,
            DeclUShort4N,
            DeclUDec3,
            DeclDec3N,
            DeclFloat16x2,
            DeclFloat16x4
        };
        // One element with this usage makes the whole draw pre-transformed: SetUpKeys then drops
        // the vertex program, and the position is taken as screen x, y, z and 1/w.
        constexpr TSU8  g_u8UsagePositionT = 9;
        // Corners are snapped to this grid before anything is scanned, so that the edge functions
        // are exact integers and two triangles sharing an edge agree on every sample along it.
        constexpr TSU32 g_u32Subpixel      = 256; // 8 bits below the pixel
        // Triangles are cut at the sides only beyond this multiple of w. Nearer overhang is
        // trimmed by the pixel box of SetUpTriangle, which costs less than new vertices and leaves
        // the edges as they were.
        constexpr TSF32 g_fGuardBand       = 16.0f;
        // Derivatives need whole quads, so a batch is counted in quads of four lanes and quad q
        // holds the lanes 4q to 4q + 3.
        constexpr TSU32 g_u32QuadsPerBatch = CShaderMachine::s_u32Lanes / 4;

        struct SElement
        {
            TSU8  m_u8Stream     = 0;
            TSU16 m_u16Offset    = 0;
            TSU8  m_u8Type       = 0;
            TSU8  m_u8Usage      = 0;
            TSU8  m_u8UsageIndex = 0;
        };

        // The elements of a flexible vertex format, as a declaration would
        // name them.
        std::vector<SElement> ElementsOfFVF(TSU32 a_u32FVF)
        {
            // Offsets add up in the fixed order in which the format packs its fields. A format of
            // XYZRHW, diffuse and one pair of texture coordinates gives offsets 0, 16 and 20 and
            // ends at 28 bytes, the layout RasterSprites builds its vertices in.
            std::vector<SElement> arrElements;
            TSU16                 u16Offset = 0;
            auto                  Add       = [&](TSU8 a_u8Type, TSU8 a_u8Usage, TSU8 a_u8Index, TSU16 a_u16Bytes)
            {
                arrElements.push_back({0, u16Offset, a_u8Type, a_u8Usage, a_u8Index});
                u16Offset = static_cast<TSU16>(u16Offset + a_u16Bytes);
            };
            TSU32 const u32Position = a_u32FVF & D3DFVF_POSITION_MASK;
            if (u32Position == D3DFVF_XYZRHW)
                Add(DeclFloat4, g_u8UsagePositionT, 0, 16);
            else if (u32Position == D3DFVF_XYZW)
                Add(DeclFloat4, EShaderUsage_Position, 0, 16);
            else if (u32Position != 0)
            {
                Add(DeclFloat3, EShaderUsage_Position, 0, 12);
                // XYZB1..XYZB5: blend weights after the position.
                TSU32 const u32Betas = u32Position >= D3DFVF_XYZB1 ? (u32Position - D3DFVF_XYZB1) / 2 + 1 : 0;
                // The blend weights move the offset on but add no element, so nothing reads them
                // while the fields behind them are still found. XYZB2 gives (8 - 6) / 2 + 1 = 2
                // weights, which is 8 bytes skipped.
                u16Offset            = static_cast<TSU16>(u16Offset + 4 * u32Betas);
            }
            if (a_u32FVF & D3DFVF_NORMAL)
                Add(DeclFloat3, EShaderUsage_Normal, 0, 12);
            if (a_u32FVF & D3DFVF_PSIZE)
                Add(DeclFloat1, EShaderUsage_PointSize, 0, 4);
            if (a_u32FVF & D3DFVF_DIFFUSE)
                Add(DeclColor, EShaderUsage_Color, 0, 4);
            if (a_u32FVF & D3DFVF_SPECULAR)
                Add(DeclColor, EShaderUsage_Color, 1, 4);
            TSU32 const u32Sets = std::min<TSU32>((a_u32FVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
            for (TSU32 t = 0; t < u32Sets; ++t)
            {
                // Two bits per coordinate set, from bit 16 up, give its size in an order that is
                // not ascending: 0 means two floats, 1 three, 2 four and 3 one. A format that
                // leaves the bits zero therefore gets the usual pairs.
                TSU32 const u32Size    = (a_u32FVF >> (16 + 2 * t)) & 3;
                TSU8 const  u8Floats   = u32Size == 0 ? 2 : u32Size == 1 ? 3 : u32Size == 2 ? 4 : 1;
                TSU8 const  arrType[5] = {0, DeclFloat1, DeclFloat2, DeclFloat3, DeclFloat4};
                Add(arrType[u8Floats], EShaderUsage_TexCoord, static_cast<TSU8>(t), static_cast<TSU16>(4 * u8Floats));
            }
            return arrElements;
        }

        TSU32 ElementBytes(TSU8 a_u8Type)
        {
            // An unknown type counts as zero bytes. The bounds check in Run then tests only where
            // the element starts, and DecodeElement reads nothing for such a type and leaves its
            // defaults.
            static constexpr TSU8 s_arrBytes[17] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
            return a_u8Type < 17 ? s_arrBytes[a_u8Type] : 0;
        }

        TSF32 HalfToFloat(TSU16 a_u16Half)
        {
            // Five exponent bits and ten mantissa bits. A zero exponent is a subnormal, the
            // mantissa times 2^-24; otherwise the hidden bit 0x400 is put back and the scale is
            // 2^(exponent - 25). For 0x3C00 the exponent is 15 and the mantissa 0, so 1024 * 2^-10
            // gives 1.
            TSU32 const u32Sign = (a_u16Half >> 15) & 1, u32Exp = (a_u16Half >> 10) & 0x1F, u32Man = a_u16Half & 0x3FF;
            TSF32       fValue;
            if (u32Exp == 0)
                fValue = std::ldexp(static_cast<TSF32>(u32Man), -24);
            else if (u32Exp == 31)
                fValue = u32Man ? NAN : INFINITY;
            else
                fValue = std::ldexp(static_cast<TSF32>(u32Man | 0x400), static_cast<int>(u32Exp) - 25);
            return u32Sign ? -fValue : fValue;
        }

        // One element's value as four floats (missing components 0, w 1).
        void DecodeElement(TSU8 a_u8Type, TSU8 const * a_pBytes, TSF32 * a_pfOut)
        {
            // The defaults come first, so that a type with fewer components leaves the rest at 0,
            // 0, 1. Run relies on this for an element whose bytes lie outside its stream: it
            // passes type 0xFF with a null pointer, which reaches the default case without a read.
            a_pfOut[0] = a_pfOut[1] = a_pfOut[2] = 0.0f;
            a_pfOut[3]                           = 1.0f;
            auto Read                            = [&](auto a_Value, TSU32 a_u32At)
            {
                // Copied, not cast to a pointer of the type: strides and offsets are the caller's,
                // so an element may start at an address its type is not aligned to.
                std::memcpy(&a_Value, a_pBytes + a_u32At, sizeof(a_Value));
                return a_Value;
            };
            switch (a_u8Type)
            {
            case DeclFloat1:
            case DeclFloat2:
            case DeclFloat3:
            case DeclFloat4:
                // DeclFloat1 is 0 and makes one pass, DeclFloat4 is 3 and makes four.
                for (TSU32 i = 0; i <= a_u8Type; ++i)
                    a_pfOut[i] = Read(TSF32(0), 4 * i);
                break;
            case DeclColor: // B, G, R, A in memory; read as r, g, b, a
            {
                TSU32 const u32 = Read(TSU32(0), 0);
                a_pfOut[0]      = static_cast<TSF32>((u32 >> 16) & 0xFF) / 255.0f;
                a_pfOut[1]      = static_cast<TSF32>((u32 >> 8) & 0xFF) / 255.0f;
                a_pfOut[2]      = static_cast<TSF32>(u32 & 0xFF) / 255.0f;
                a_pfOut[3]      = static_cast<TSF32>(u32 >> 24) / 255.0f;
                break;
            }
            case DeclUByte4:
            case DeclUByte4N:
                for (TSU32 i = 0; i < 4; ++i)
                    a_pfOut[i] = a_u8Type == DeclUByte4 ? static_cast<TSF32>(a_pBytes[i])
                                                        : static_cast<TSF32>(a_pBytes[i]) / 255.0f;
                break;
            case DeclShort2:
            case DeclShort4:
            case DeclShort2N:
            case DeclShort4N:
            {
                TSU32 const u32Count = (a_u8Type == DeclShort2 || a_u8Type == DeclShort2N) ? 2 : 4;
                bool const  bNorm    = a_u8Type == DeclShort2N || a_u8Type == DeclShort4N;
                for (TSU32 i = 0; i < u32Count; ++i)
                {
                    TSF32 const fValue = static_cast<TSF32>(Read(TSI16(0), 2 * i));
                    // The lower bound matters for one input only: -32768 / 32767 is just under -1
                    // and is brought back to -1, so that both -32768 and -32767 decode to -1.
                    a_pfOut[i]         = bNorm ? std::max(fValue / 32767.0f, -1.0f) : fValue;
                }
                break;
            }
            case DeclUShort2N:
            case DeclUShort4N:
                for (TSU32 i = 0; i < (a_u8Type == DeclUShort2N ? 2u : 4u); ++i)
                    a_pfOut[i] = static_cast<TSF32>(Read(TSU16(0), 2 * i)) / 65535.0f;
                break;
            case DeclUDec3:
            case DeclDec3N:
            {
                TSU32 const u32 = Read(TSU32(0), 0);
                for (TSU32 i = 0; i < 3; ++i)
                {
                    // Ten bits a field from the lowest up. For the signed type the field is moved
                    // to the top of the word and back down, which copies its sign bit: 0x3FF
                    // becomes -1 and gives -1/511, while 0x200 becomes -512 and is held at -1.
                    TSU32 const u32Field = (u32 >> (10 * i)) & 0x3FF;
                    a_pfOut[i] =
                        a_u8Type == DeclUDec3
                            ? static_cast<TSF32>(u32Field)
                            : std::max(static_cast<TSF32>(static_cast<TSI32>(u32Field << 22) >> 22) / 511.0f, -1.0f);
                }
                a_pfOut[3] = a_u8Type == DeclUDec3 ? static_cast<TSF32>(u32 >> 30) : 1.0f;
                break;
            }
            case DeclFloat16x2:
            case DeclFloat16x4:
                for (TSU32 i = 0; i < (a_u8Type == DeclFloat16x2 ? 2u : 4u); ++i)
                    a_pfOut[i] = HalfToFloat(Read(TSU16(0), 2 * i));
                break;
            default:
                break;
            }
        }

        void Mul4(TSF32 const * a_pfV, D3DMATRIX const & a_M, TSF32 * a_pfOut)
        {
            // A row vector times the matrix. The output is written while the input is still being
            // read for the later columns, so the two must not be the same array.
            for (TSU32 c = 0; c < 4; ++c)
                a_pfOut[c] =
                    a_pfV[0] * a_M.m[0][c] + a_pfV[1] * a_M.m[1][c] + a_pfV[2] * a_M.m[2][c] + a_pfV[3] * a_M.m[3][c];
        }

        TSF32 Saturate(TSF32 a_f)
        {
            // Written so that a NaN fails the first comparison and comes out as 0. The conversions
            // to integers that follow depend on getting a number from 0 to 1.
            return a_f > 0.0f ? (a_f < 1.0f ? a_f : 1.0f) : 0.0f;
        }

        TSU32 ToUnit8(TSF32 a_f)
        {
            // Adding a half before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 =
            // 128, and 1 gives 255.5, cut to 255, so the result fits in eight bits.
            return static_cast<TSU32>(Saturate(a_f) * 255.0f + 0.5f);
        }

#if defined(__x86_64__)
        // Saturate on each of four floats: a NaN gives 0 (max takes its
        // second operand when either is unordered), a negative zero 0.
        inline __m128 SaturateSse(__m128 a_v)
        {
            return _mm_min_ps(_mm_max_ps(a_v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
        }

        // ToUnit8 of four saturated floats (red, green, blue, alpha) packed
        // as the targets' A8R8G8B8 word.
        inline TSU32 PackUnit8Sse(__m128 a_vSaturated)
        {
            // The shuffle puts blue lowest and alpha highest, so that the bytes fall into the
            // order of the word in memory. The rounding is ToUnit8's, add a half and cut, which
            // keeps this path equal to the scalar one. Opaque red, (1, 0, 0, 1), becomes
            // 0xFFFF0000. Values outside 0 to 1 must have been saturated before.
            __m128 const  vBgra = _mm_shuffle_ps(a_vSaturated, a_vSaturated, _MM_SHUFFLE(3, 0, 1, 2));
            __m128i const vInt =
                _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(vBgra, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
            __m128i const vBytes = _mm_packus_epi16(_mm_packs_epi32(vInt, vInt), _mm_setzero_si128());
            return static_cast<TSU32>(_mm_cvtsi128_si32(vBytes));
        }
#endif

        bool Compare(TSU32 a_u32Func, TSF64 a_fValue, TSF64 a_fRef)
        {
            switch (a_u32Func)
            {
            case 1:
                return false;
            case 2:
                return a_fValue < a_fRef;
            case 3:
                return a_fValue == a_fRef;
            case 4:
                return a_fValue <= a_fRef;
            case 5:
                return a_fValue > a_fRef;
            case 6:
                return a_fValue != a_fRef;
            case 7:
                return a_fValue >= a_fRef;
            default:
                return true;
            }
        }

        // Compare for unsigned values (the depths, stencils and alphas):
        // what the comparison in double gives, without the conversions.
        bool Compare(TSU32 a_u32Func, TSU32 a_u32Value, TSU32 a_u32Ref)
        {
            // The codes follow D3DCMPFUNC from 1, never, to 7, greater or equal; 8, always, and
            // unknown codes pass. The order of the operands matters: depth and alpha callers pass
            // the new value first and the stored or reference value second, while the stencil test
            // passes its reference first.
            switch (a_u32Func)
            {
            case 1:
                return false;
            case 2:
                return a_u32Value < a_u32Ref;
            case 3:
                return a_u32Value == a_u32Ref;
            case 4:
                return a_u32Value <= a_u32Ref;
            case 5:
                return a_u32Value > a_u32Ref;
            case 6:
                return a_u32Value != a_u32Ref;
            case 7:
                return a_u32Value >= a_u32Ref;
            default:
                return true;
            }
        }

        // The depth surface's layout: bytes per pixel, where the depth sits
        // and its largest value; zero bytes for a format the rasteriser does
        // not test against.
        struct SDepthLayout
        {
            TSU32 m_u32Bytes      = 0;
            TSU32 m_u32Shift      = 0;
            TSU32 m_u32Max        = 0;
            TSU32 m_u32StencilMax = 0; // the stencil's bits, below the depth
        };

        SDepthLayout DepthLayout(D3DFORMAT a_enuFormat)
        {
            // Depth is read as (word >> shift) & max and the stencil from the lowest bits. D24S8
            // keeps its depth under the mask 0xFFFFFF00 and the stencil under 0xFF; D15S1 has
            // 0xFFFE and 1 in two bytes. An empty layout makes SetUpTargets drop the surface, so
            // the draw goes on without depth.
            switch (a_enuFormat)
            {
            case D3DFMT_D16:
            case D3DFMT_D16_LOCKABLE:
                return {2, 0, 0xFFFF};
            case D3DFMT_D15S1:
                return {2, 1, 0x7FFF, 1};
            case D3DFMT_D32:
                return {4, 0, 0xFFFFFFFFu};
            case D3DFMT_D24S8:
            case D3DFMT_D24FS8:
                return {4, 8, 0xFFFFFF, 0xFF};
            case D3DFMT_D24X4S4:
                return {4, 8, 0xFFFFFF, 0xF};
            case D3DFMT_D24X8:
                return {4, 8, 0xFFFFFF};
            default:
                return {};
            }
        }

        TSU32 QuantiseDepth(TSF32 a_fZ, TSU32 a_u32Max)
        {
            // The negated test catches a NaN along with everything not above zero, before the
            // conversion to an integer. The product is taken in double because a float cannot hold
            // a 24-bit or 32-bit depth with its half. With 16 bits, 0.5 gives 32767.5 + 0.5 =
            // 32768.
            if (!(a_fZ > 0.0f))
                return 0;
            if (a_fZ >= 1.0f)
                return a_u32Max;
            return static_cast<TSU32>(static_cast<TSF64>(a_fZ) * a_u32Max + 0.5);
        }

        // The fog factor by a distance: exponential, squared exponential or
        // linear between start and end (1 keeps the colour).
        TSF32 FogFactor(TSU32 a_u32Mode, TSF32 a_fDistance, TSF32 a_fStart, TSF32 a_fEnd, TSF32 a_fDensity)
        {
            // The power of e is taken through the base-2 function: e^-x is 2^(-x * log2 e). The
            // linear mode falls from 1 at the start to 0 at the end, so a start of 10, an end of
            // 20 and a distance of 15 give 0.5; equal ends give 1 in place of a division by zero.
            constexpr TSF32 fLog2E = 1.44269504f;
            switch (a_u32Mode)
            {
            case 1:
                return Saturate(ShaderExp2(-a_fDistance * a_fDensity * fLog2E));
            case 2:
                return Saturate(ShaderExp2(-(a_fDistance * a_fDensity) * (a_fDistance * a_fDensity) * fLog2E));
            case 3:
                return a_fEnd != a_fStart ? Saturate((a_fEnd - a_fDistance) / (a_fEnd - a_fStart)) : 1.0f;
            default:
                return 1.0f;
            }
        }

        TSU32 RasterThreadCount();

        TSF32 LinearToSrgb(TSF32 a_f)
        {
            // Saturated first, so that the power below never sees a negative base. Small values
            // take the straight part of the curve and the rest the power.
            a_f = Saturate(a_f);
            return a_f <= 0.0031308f ? a_f * 12.92f : 1.055f * ShaderPow(a_f, 1.0f / 2.4f) - 0.055f;
        }

        TSI64 ToFixed(TSF32 a_f)
        {
            // Far outside any target (a pre-transformed vertex may be):
            // clamped, which only moves what draws nothing.
            TSF64 const f = std::clamp(static_cast<TSF64>(a_f), -1048576.0, 1048576.0);
            // Rounded to the nearest 1/256 of a pixel: 10.5 becomes 2688. The clamp to 2^20 pixels
            // keeps a coordinate within 2^28 subpixels, so that differences stay within 2^29 and a
            // product of two within 2^58, which leaves the areas and edge functions room in 64
            // bits.
            return static_cast<TSI64>(std::floor(f * g_u32Subpixel + 0.5));
        }

        TSI64 FloorDiv(TSI64 a, TSI64 b)
        {
            // C++ division cuts towards zero, which would be a pixel off for negative coordinates;
            // this one goes down. -300 by 256 gives -((300 + 255) / 256) = -2. Negating both the
            // input and the result turns it into a ceiling, as SetUpTriangle does for the low
            // sides of its box.
            return a >= 0 ? a / b : -((-a + b - 1) / b);
        }

        TSF32 BlendFactor(TSU32 a_u32Factor, TSF32 const * a_pfSrc, TSF32 const * a_pfDst, TSF32 const * a_pfConst,
                          TSU32 c)
        {
            switch (a_u32Factor)
            {
            case 1:
                return 0.0f;
            case 2:
                return 1.0f;
            case 3:
                return a_pfSrc[c];
            case 4:
                return 1.0f - a_pfSrc[c];
            case 5:
                return a_pfSrc[3];
            case 6:
                return 1.0f - a_pfSrc[3];
            case 7:
                return a_pfDst[3];
            case 8:
                return 1.0f - a_pfDst[3];
            case 9:
                return a_pfDst[c];
            case 10:
                return 1.0f - a_pfDst[c];
            case 11:
                return c == 3 ? 1.0f : std::min(a_pfSrc[3], 1.0f - a_pfDst[3]);
            case 12:
                return a_pfSrc[3]; // both source alpha: the source's side
            case 13:
                return 1.0f - a_pfSrc[3];
            case 14:
                return a_pfConst[c];
            case 15:
                return 1.0f - a_pfConst[c];
            default:
                return 1.0f;
            }
        }

        TSF32 BlendOp(TSU32 a_u32Op, TSF32 a_fSrc, TSF32 a_fDst)
        {
            // Minimum and maximum compare the two values they are given. WritePixel passes them
            // the plain colours, not the ones multiplied by their blend factors, as Direct3D
            // defines those two operations.
            switch (a_u32Op)
            {
            case 2:
                return a_fSrc - a_fDst;
            case 3:
                return a_fDst - a_fSrc;
            case 4:
                return std::min(a_fSrc, a_fDst);
            case 5:
                return std::max(a_fSrc, a_fDst);
            default:
                return a_fSrc + a_fDst;
            }
        }

        // A stencil operation on a stored value of `a_u32Max` (all ones).
        TSU32 StencilOp(TSU32 a_u32Op, TSU32 a_u32Value, TSU32 a_u32Ref, TSU32 a_u32Max)
        {
            // Two kinds of counting: 4 and 5 stop at the ends, 7 and 8 go round. The mask does the
            // wrapping, as the maximum is all ones: 0xFF + 1 leaves 0 and 0 - 1 leaves 0xFF. The
            // value passed in must already be cut to the stencil's bits.
            switch (a_u32Op)
            {
            case 2:
                return 0;
            case 3:
                return a_u32Ref & a_u32Max;
            case 4:
                return a_u32Value < a_u32Max ? a_u32Value + 1 : a_u32Max;
            case 5:
                return a_u32Value > 0 ? a_u32Value - 1 : 0;
            case 6:
                return ~a_u32Value & a_u32Max;
            case 7:
                return (a_u32Value + 1) & a_u32Max;
            case 8:
                return (a_u32Value - 1) & a_u32Max;
            default: // keep, and anything unknown
                return a_u32Value;
            }
        }

        TSF32 StateFloat(TSU32 a_u32Bits)
        {
            // Render states are 32-bit words, and the float ones carry the bits of a float. The
            // copy takes those bits over without converting the number or breaking the aliasing
            // rules.
            TSF32 f = 0.0f;
            std::memcpy(&f, &a_u32Bits, 4);
            return f;
        }

        // An 8-bit field over 255, each quotient computed once (a blended
        // pixel reads its target's four).
        struct SUnit8
        {
            TSF32 m_arr[256];
            SUnit8()
            {
                for (TSU32 i = 0; i < 256; ++i)
                    m_arr[i] = static_cast<TSF32>(i) / 255.0f;
            }
        };
        SUnit8 const g_Unit8;

        void UnpackColour(TSU32 a_u32, TSF32 * a_pf)
        {
            a_pf[0] = g_Unit8.m_arr[(a_u32 >> 16) & 0xFF];
            a_pf[1] = g_Unit8.m_arr[(a_u32 >> 8) & 0xFF];
            a_pf[2] = g_Unit8.m_arr[a_u32 & 0xFF];
            a_pf[3] = g_Unit8.m_arr[a_u32 >> 24];
        }

        // --- the threads ---

        // Threads that draw tiles: the caller is worker 0, the pool's threads
        // the others; jobs run one at a time. A job is open until the caller
        // has done its own part (a job shares its work out by what is left,
        // so the caller's part ends when nothing is left to take); a worker
        // that wakes after that leaves it, and the job returns when every
        // worker that took part has finished. On a loaded machine a worker
        // the system has not run yet then costs the frame nothing, where
        // the caller would have waited for it to wake.
        class CRasterPool
        {
        public:
            static CRasterPool & Get()
            {
                // Built at the first use, which the language guards against two threads arriving
                // together, and destroyed at exit, where the destructor stops and joins the
                // threads.
                static CRasterPool s_Pool;
                return s_Pool;
            }

            CRasterPool()                                = default;
            CRasterPool(CRasterPool const &)             = delete;
            CRasterPool & operator=(CRasterPool const &) = delete;

            ~CRasterPool()
            {
                {
                    // The flag is set under the mutex that the workers hold while they test it.
                    // Without the lock a worker could read false, miss the notification and then
                    // sleep for good, and the join below would not return.
                    std::lock_guard<std::mutex> Lock(m_Mutex);
                    m_bStop = true;
                }
                m_Wake.notify_all();
                for (std::thread & Thread : m_arrThreads)
                    Thread.join();
            }

            void Run(TSU32 a_u32Workers, std::function<void(TSU32)> const & a_Job)
            {
                // Held for the whole job, so that two callers take turns. A job must therefore not
                // call Run itself: the mutex is not recursive, and worker 0 would wait for a lock
                // its own thread holds.
                std::lock_guard<std::mutex>  RunLock(m_RunMutex);
                std::unique_lock<std::mutex> Lock(m_Mutex);
                // A child process (a fork) has none of its parent's threads:
                // their handles are set aside (never joined, never freed) and
                // it starts its own.
                if (m_iProcess != getpid())
                {
                    new std::vector<std::thread>(std::move(m_arrThreads));
                    m_arrThreads.clear();
                    m_iProcess = getpid();
                }
                while (m_arrThreads.size() + 1 < a_u32Workers)
                {
                    // Index 0 is the caller's, so the first thread gets 1. The pool grows to the
                    // largest number of workers asked for and does not shrink; a later job with
                    // fewer workers is skipped by the threads whose index is too high.
                    TSU32 const u32Index = static_cast<TSU32>(m_arrThreads.size()) + 1;
                    // Taken before the job's number goes up below, so that a thread started for
                    // this job sees a new number when it first waits and joins in. Were it read by
                    // the thread itself, a late start could take this very job for one already
                    // seen.
                    TSU64 const u64Seen  = m_u64Job;
                    m_arrThreads.emplace_back([this, u32Index, u64Seen] { Loop(u32Index, u64Seen); });
                }
                // Only a pointer to the caller's function. It stays good because Run does not
                // return while a worker is counted in m_u32Busy, and no worker can join once
                // m_bOpen is false.
                m_pJob       = &a_Job;
                m_u32Workers = a_u32Workers;
                m_u32Busy    = 0;
                m_bOpen      = true;
                ++m_u64Job;
                // Let go before the caller's own part: the workers need the mutex to join the job,
                // and would otherwise wait until the caller had done all of it.
                Lock.unlock();
                m_Wake.notify_all();
                a_Job(0);
                Lock.lock();
                // Closed under the mutex. A worker either counted itself in before this point, and
                // is waited for, or finds the job closed and leaves it. After the wait nobody
                // reads the job, so the caller's function may go out of scope.
                m_bOpen = false;
                m_Done.wait(Lock, [this] { return m_u32Busy == 0; });
                m_pJob = nullptr;
            }

        private:
            void Loop(TSU32 a_u32Index, TSU64 a_u64Seen)
            {
                std::unique_lock<std::mutex> Lock(m_Mutex);
                for (;;)
                {
                    // Compared by number and not by a flag: a worker that slept through several
                    // jobs sees just one change, takes the newest number and does not try to catch
                    // up. The test also covers wake-ups without a notification.
                    m_Wake.wait(Lock, [&] { return m_bStop || m_u64Job != a_u64Seen; });
                    if (m_bStop)
                        return;
                    a_u64Seen = m_u64Job;
                    // The index test keeps a thread out of a job that asked for fewer workers.
                    // Callers size arrays such as m_arrDrawers by that number and index them with
                    // the value passed here.
                    if (!m_bOpen || a_u32Index >= m_u32Workers)
                        continue;
                    // The pointer is copied and the worker counted under one hold of the mutex, so
                    // that Run cannot clear the pointer or return between the two.
                    std::function<void(TSU32)> const * pJob = m_pJob;
                    ++m_u32Busy;
                    Lock.unlock();
                    (*pJob)(a_u32Index);
                    Lock.lock();
                    // While the job is still open the caller is busy with its own part and tests
                    // the count itself once it closes the job, so the last worker needs to notify
                    // only after that.
                    if (--m_u32Busy == 0 && !m_bOpen)
                        m_Done.notify_all();
                }
            }

            std::mutex                         m_RunMutex;
            // Guards the fields below. m_RunMutex is taken before it and only by Run, so the
            // workers do not contend for that one.
            std::mutex                         m_Mutex;
            std::condition_variable            m_Wake;
            std::condition_variable            m_Done;
            std::vector<std::thread>           m_arrThreads;
            std::function<void(TSU32)> const * m_pJob       = nullptr;
            TSU32                              m_u32Workers = 0;
            TSU32                              m_u32Busy    = 0; // workers in the job
            bool                               m_bOpen      = false;
            TSU64                              m_u64Job     = 0;
            bool                               m_bStop      = false;
            // The process that started the threads. Run compares it with the current one to notice
            // that it is in a forked child.
            pid_t                              m_iProcess   = getpid();
        };

        // --- the draw ---

        // A vertex is a row of floats: the clip-space (or, pre-transformed,
        // screen) position, the user clip distances, then the varyings by
        // the draw's keys. Rows are only as long as the draw needs.
        constexpr TSU32 g_u32VaryingBase    = 4 + g_u32ClipPlanes;
        // Cutting a convex polygon by one plane adds at most one corner, so three corners and
        // every plane in turn give the bound for the clipping rows and the screen positions.
        constexpr TSU32 g_u32MaxPolygon     = 3 + 7 + g_u32ClipPlanes;
        // The triangles gathered before they are drawn. It bounds the memory of a large draw, as
        // the set is emptied after each chunk and its storage used again.
        constexpr TSU32 g_u32ChunkTris      = 32768;
        // It divides the chunk exactly: 32768 / 2048 makes 16 sets for a full chunk, which is how
        // many Run allocates.
        constexpr TSU32 g_u32SetupRun       = 2048; // primitives a thread sets up at a time
        constexpr TSU32 g_u32BatchesPerTask = 16;   // vertex batches a thread takes at a time
        // An even size, so that quads, which start on even pixels, lie whole inside one tile and
        // no two drawers share one.
        constexpr TSI32 g_iTile             = 64;
        constexpr TSU64 g_u64ParallelArea   = 4096; // pixels of a chunk's boxes worth the threads

        struct SVaryingKey
        {
            TSU8 m_u8Usage;
            TSU8 m_u8Index;
        };

        // A triangle set up for scanning: its corners in subpixels (wound
        // clockwise, area positive), its pixel box inside the draw's clip,
        // and where its corners' depth, 1/w and varyings are.
        struct STriangle
        {
            TSI64 m_arrX[3];
            TSI64 m_arrY[3];
            TSI64 m_iArea;
            // Both ends inclusive and already inside the draw's clip, which lets BinSet divide
            // them by the tile size without a range check.
            TSI32 m_iMinX, m_iMinY, m_iMaxX, m_iMaxY;
            TSF32 m_fDepthBias;
            bool  m_bFront;
            // The place in the set's m_arrData in floats, not a pointer, because that vector may
            // move when later triangles are added to it.
            TSU64 m_u64Data;
        };

        // A fixed-function texture stage as the pixels read it.
        struct SStage
        {
            TSU32 m_u32ColourOp, m_u32ColourArg1, m_u32ColourArg2;
            TSU32 m_u32AlphaOp, m_u32AlphaArg1, m_u32AlphaArg2;
            bool  m_bToTemp;
            // An index into the draw's keys, found by SetUpPixels. LaneKey takes a negative one as
            // a request for its default value.
            TSI32 m_iCoordKey; // -1: no coordinates
            bool  m_bTexture;
        };

        // Triangles set up for scanning with their corners' data, the tiles
        // each touches (their indices, in order), and the rows a polygon is
        // clipped in. The calling thread fills one as the draw goes; a large
        // draw's primitives are set up by the threads into one set per run
        // of primitives.
        struct STriangleSet
        {
            std::vector<STriangle>          m_arrTris;
            // Three rows a triangle, one a corner, each of 2 + 4 * keys floats: depth, 1/w, then
            // the varyings. The corner order is that of m_arrX and m_arrY, after any swap that
            // SetUpTriangle made.
            std::vector<TSF32>              m_arrData;
            std::vector<TSF32>              m_arrPolygon[2];
            std::vector<std::vector<TSU32>> m_arrBins;
        };

        class CTileDrawer;

        // One object serves one draw. The constructor only keeps its two references, so the state
        // and the draw must outlive the object; Run does the rest. The samplers point into the
        // object's own textures, and the drawers hold a reference to the object, so it has to stay
        // where it was built.
        class CRasteriser
        {
        public:
            CRasteriser(SPipelineState const & a_State, SRasterDraw const & a_Draw) : m_State(a_State), m_Draw(a_Draw)
            {
            }
            ~CRasteriser();

            void Run();
            // The pixels of the draw that passed the alpha, stencil and
            // depth tests, by every drawer.
            TSU64 PassedPixels() const;
            // The channels a pixel writes into render target a_u32Target (0
            // where the target is missing or the pixel program gives it no
            // colour).
            TSU32 WriteMask(TSU32 a_u32Target) const
            {
                static constexpr TSU32 s_arrWriteMask[g_u32RenderTargets] = {
                    D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3};
                // m_u32Colours is the highest target with a colour output plus one, so a gap below
                // it still counts: a program giving colours 0 and 2 makes it 3, target 1 keeps its
                // mask, and Flush fills its colour with zeros. The mask reads m_u32Colours, so it
                // is right only after SetUpPixels has set it.
                if (!m_arrTargets[a_u32Target] || (a_u32Target >= m_u32Colours && a_u32Target > 0))
                    return 0;
                return m_pRS[s_arrWriteMask[a_u32Target]] & 0xF;
            }

            // What every tile reads, fixed for the draw.
            SPipelineState const &   m_State;
            SRasterDraw const &      m_Draw;
            TSU32 const *            m_pRS                               = m_State.m_arrRenderStates;
            CSurface *               m_arrTargets[g_u32RenderTargets]    = {};
            bool                     m_arrFastTarget[g_u32RenderTargets] = {};
            // Null when there is no depth surface, its format has no layout here, or it is smaller
            // than the clip. Depth and stencil work are off in that case, whatever the render
            // states ask for.
            CSurface *               m_pDepth                            = nullptr;
            SDepthLayout             m_DepthLayout;
            // In pixels, the right and bottom ends exclusive. SetUpTargets keeps it inside every
            // target in use, and the pixel writes below compute addresses without a further check
            // because of that.
            TSI32                    m_iClipLeft = 0, m_iClipTop = 0, m_iClipRight = 0, m_iClipBottom = 0;
            SShaderProgram const *   m_pVertexProgram = nullptr;
            SShaderProgram const *   m_pPixelProgram  = nullptr;
            SShaderTexture           m_arrTextures[g_u32Samplers];
            SShaderSampler           m_arrSamplers[g_u32Samplers];
            std::vector<SVaryingKey> m_arrKeys;
            // Key k owns the floats 4k to 4k + 3 of a vertex's varyings. The same numbering runs
            // through the triangle rows, the lanes' rows and the program's input offsets, so the
            // order of m_arrKeys must not change once vertices are made.
            TSU32                    m_u32Vary   = 0; // keys
            TSU32                    m_u32Stride = 0; // floats of a vertex row
            // The pixel program's inputs (register, key) and outputs.
            std::vector<std::pair<TSU32, TSU32>> m_arrPixelInputs;
            // The varyings' components (4 * key + component) a quad's lanes
            // take: those the pixel program reads, and the fog's; every one
            // without a program.
            std::vector<TSU32> m_arrVaryRows;
            // The program's output register for each target, -1 for none. It stays unused by the
            // fixed-function stages, which give one colour, written to target 0.
            TSI32              m_arrColourOutput[g_u32RenderTargets] = {-1, -1, -1, -1};
            TSU32              m_u32Colours                          = 1;
            TSI32              m_iDepthOutput                        = -1;
            // Nothing the pixel program gives is seen: no colour is written,
            // no alpha tested, no depth given, no pixel killed (a pass that
            // only counts into the stencil buffer). The program is not run.
            bool m_bProgramUnseen = false;
            // The pixel program decides nothing but the colours (no alpha
            // test, no depth given, no pixel killed): a batch of quads whose
            // every pixel fails its depth test against the depth buffer as it
            // is needs no program run, for then none of them writes a depth
            // and each fails in its turn (the sky behind the ground).
            bool m_bEarlyDepth = false;
            // The fixed-function stages.
            SStage m_arrStages[g_u32Stages];
            TSU32  m_u32Stages = 0;
            TSI32  m_iDiffuse  = -1;
            TSI32  m_iSpecular = -1;
            TSI32  m_iFog      = -1;
            bool   m_bSpecular = false;
            TSF32  m_arrFactor[4]{};
            TSF32  m_arrBlendConst[4]{};
            // Fog: 0 none, 1 the vertex factor (a varying), 2 by the pixel's depth.
            TSU32 m_u32Fog = 0;
            TSF32 m_arrFogColour[4]{};
            // Chooses the distance of table fog: w, found again from the interpolated 1/w, when
            // this is set, and the pixel's depth otherwise.
            bool  m_bFogByW = false;
            // How a pixel that passed its tests is written, found once a
            // draw: the targets it writes (in their order) and the blend.
            struct SColourWrite
            {
                TSU32      m_u32Target = 0;
                TSU32      m_u32Mask   = 0;
                CSurface * m_pTarget   = nullptr;
                D3DFORMAT  m_enuFormat = D3DFMT_UNKNOWN;
                bool       m_bFast     = false; // A8R8G8B8, X8R8G8B8
                bool       m_bFloat    = false; // R32F
                TSU32      m_u32Bytes  = 4;
            };
            SColourWrite m_arrWrites[g_u32RenderTargets];
            TSU32        m_u32Writes  = 0;
            bool         m_bAlphaTest = false;
            bool         m_bBlend     = false;
            bool         m_bSrgbWrite = false;
            // The depth surface is read: a depth test or a stencil on it.
            bool  m_bDepthWork = false;
            bool  m_bStencil   = false;
            // Held per channel, with alpha at 3, so that separate alpha blending needs no test of
            // its own while a pixel is blended.
            TSU32 m_arrBlendSrc[4]{}, m_arrBlendDst[4]{}, m_arrBlendOp[4]{};
            // The blends a frame's filters and its overlays use, the same on
            // every channel: 1 the target multiplied by the source (zero,
            // source colour, add), 2 the source added (one, one, add), 3 the
            // source over the target by its alpha, premultiplied (one,
            // inverse source alpha, add), 4 the same not premultiplied
            // (source alpha, inverse source alpha, add); 0 any other.
            TSU32 m_u32BlendKind = 0;
            // No stencil or sRGB; one 8-bit target unblended or with one of
            // the blends above, one float target written whole, or only
            // the depth test (an alpha test before any of them): the batch's
            // pixels are written in one loop.
            bool m_bBatchWrite = false;

        private:
            bool SetUpTargets();
            void SetUpSamplers();
            void SetUpKeys(std::vector<SElement> const & a_arrElements);
            void SetUpPixels();
            void SetUpWrites();
            void FixedVertex(TSF32 const (*a_pInputs)[4], SElement const * a_pElements, TSU32 a_u32Elements,
                             TSF32 * a_pVertex);
            void ClipAndDraw(STriangleSet & a_Set, TSF32 const * a_pA, TSF32 const * a_pB, TSF32 const * a_pC);
            void ScreenPosition(TSF32 const * a_pClip, TSF32 * a_pScreen) const;
            void SetUpTriangle(STriangleSet & a_Set, TSF32 const * const * a_ppPos, TSF32 const * const * a_ppVary);
            void ClipAndDrawLine(TSF32 const * a_pA, TSF32 const * a_pB);
            void RasteriseLine(TSF32 const * a_pA, TSF32 const * a_pB);
            void DrawPoint(TSF32 const * a_pVertex);
            void DrawChunk();
            void SetUpTiles();
            void BinSet(STriangleSet & a_Set);
            void DrawSets(STriangleSet * a_pSets, TSU32 a_u32Sets, bool a_bBinned);
            CTileDrawer & MainDrawer();

            D3DMATRIX                                 m_WorldViewProjection{};
            D3DMATRIX                                 m_WorldView{};
            bool                                      m_bPreTransformed = false;
            bool                                      m_bCull           = true; // off for the squares of points
            TSU32                                     m_u32ClipPlanes   = 0;    // enabled planes
            // Room for five vertex rows: the point with its screen position, then the four corners
            // of its square. Kept between points to save the allocation.
            std::vector<TSF32>                        m_arrPoint;
            std::unique_ptr<CShaderMachine>           m_pVertexMachine;
            // The transformed rows of the current instance, m_u32Stride floats each. The next
            // instance writes over them, which is possible because set-up triangles keep copies of
            // what they need.
            std::vector<TSF32>                        m_arrVertices;
            STriangleSet                              m_Main;
            std::vector<STriangleSet>                 m_arrSets;
            // The origin of the tile grid counted in tiles, not pixels, so that the grid covers
            // only the clip and a small viewport far from the corner has few bins.
            TSI32                                     m_iTileX0 = 0, m_iTileY0 = 0, m_iTilesX = 0;
            std::size_t                               m_uTiles = 0;
            // One a worker, by its index, made when that worker first draws and kept for the whole
            // draw. Each holds its own count of passed pixels, so counting needs no shared
            // counter.
            std::vector<std::unique_ptr<CTileDrawer>> m_arrDrawers;
        };

        // The pixels of one tile (or of the whole clip): quads of the
        // triangles it is given, shaded in batches and written in the
        // order they came.
        class CTileDrawer
        {
        public:
            explicit CTileDrawer(CRasteriser const & a_Draw);

            void SetClip(TSI32 a_iLeft, TSI32 a_iTop, TSI32 a_iRight, TSI32 a_iBottom)
            {
                // WriteBatchAs reads this clip too, to decide which quads it may load and store
                // whole. Quads gathered under one clip must therefore be flushed before the next
                // is set, as DrawSets does at the end of each tile.
                m_iClipLeft = a_iLeft, m_iClipTop = a_iTop, m_iClipRight = a_iRight, m_iClipBottom = a_iBottom;
            }
            void Scan(STriangle const & a_Tri, TSF32 const * a_pData);
            // A quad of one pixel on the segment A-B at `a_fT`: its helpers
            // repeat it, so that its derivatives are zero.
            void  AddSinglePixel(TSI64 a_iX, TSI64 a_iY, TSF32 const * a_pA, TSF32 const * a_pB, TSF64 a_fT,
                                 TSF32 a_fBias);
            void  Flush();
            TSU64 PassedPixels() const { return m_u64Passed; }

        private:
            void FixedPixels(TSU32 a_u32Quads);
            void WritePixel(TSU32 a_u32X, TSU32 a_u32Y, TSF32 const (*a_pColours)[4], TSF32 a_fZ, bool a_bFront);
            bool BatchFailsDepth(TSU32 a_u32Quads) const;
            void WriteBatch(TSU32 a_u32Quads);
            // WriteBatch for a depth test or none and one of the colour
            // writes (EBatchColour), each its own loop.
            template <bool t_bDepth, TSU32 t_u32Colour> void WriteBatchAs(TSU32 a_u32Quads);
            TSU32 NewQuad(TSI64 a_iX, TSI64 a_iY, TSU8 a_u8Mask, TSF32 a_fBias, bool a_bFront);

            CRasteriser const &             m_D;
            // The part of the draw's clip this drawer may write, the right and bottom ends
            // exclusive: a tile, or everything for the main drawer.
            TSI32                           m_iClipLeft = 0, m_iClipTop = 0, m_iClipRight = 0, m_iClipBottom = 0;
            std::unique_ptr<CShaderMachine> m_pPixelMachine;
            std::vector<TSF32>              m_arrOut, m_arrPos, m_arrFace;
            // The pixel program's input registers and where each lane's
            // varyings hold them (floats into its row).
            std::vector<TSU32> m_arrInputRegisters, m_arrInputOffsets;
            // The pixel program's output registers and where each lane's
            // record takes them: the colours straight into the lanes'
            // colours, or every register into m_arrOut where the program
            // gives a depth too.
            std::vector<TSU32> m_arrOutputRegisters, m_arrOutputOffsets;
            SShaderLaneOutputs m_Outputs;
            bool               m_bColourUnwritten = false; // a target the program gives no colour
            bool               m_bReadsPosition   = false;
            bool               m_bReadsFace       = false;
            TSU32              m_u32Out           = 0;
            // Quads waiting to be shaded. Scan and AddSinglePixel flush as soon as the batch is
            // full, so there is room for one more whenever NewQuad is called.
            TSU32              m_u32Quads         = 0;
            TSU32              m_arrQuadX[g_u32QuadsPerBatch];
            TSU32              m_arrQuadY[g_u32QuadsPerBatch];
            // Bit l stands for lane l: 0 is the quad's own pixel, 1 its right neighbour, 2 the one
            // below and 3 the one diagonally below. Lanes without their bit are shaded for the
            // derivatives but not written.
            TSU8               m_arrQuadMask[g_u32QuadsPerBatch];
            TSF32              m_arrQuadBias[g_u32QuadsPerBatch];
            bool               m_arrQuadFront[g_u32QuadsPerBatch];
            TSF32              m_arrLaneZ[CShaderMachine::s_u32Lanes];
            // The interpolated 1/w, not w: the sum the varyings were divided by. Table fog turns
            // it back into a distance.
            TSF32              m_arrLaneW[CShaderMachine::s_u32Lanes];
            // The lanes' varyings in rows, as the machine keeps its
            // registers: row k holds float k of the draw's keys (four a
            // key) for every lane of the batch, so that a quad's four lanes
            // are side by side and the machine takes a row in one copy.
            TSF32   m_arrLaneVary[CShaderMachine::s_u32Lanes * g_u32ShaderMaxIO * 4];
            // Row k starts at k times the lanes of a batch, so a quad's four values of one
            // component are neighbours there and the interpolation can store them at once.
            TSF32 * VaryRow(TSU32 a_u32Float) { return m_arrLaneVary + a_u32Float * CShaderMachine::s_u32Lanes; }
            TSF32   Vary(TSU32 a_uLane, TSU32 a_u32Float) const
            {
                return m_arrLaneVary[a_u32Float * CShaderMachine::s_u32Lanes + a_uLane];
            }
            // A key's four floats of a lane (`a_pfDefault` for no key).
            TSF32 const * LaneKey(TSU32 a_uLane, TSI32 a_iKey, TSF32 const * a_pfDefault, TSF32 * a_pfOut) const
            {
                if (a_iKey < 0)
                    return a_pfDefault;
                for (TSU32 c = 0; c < 4; ++c)
                    a_pfOut[c] = Vary(a_uLane, 4 * static_cast<TSU32>(a_iKey) + c);
                return a_pfOut;
            }
            TSF32 m_arrLaneColour[CShaderMachine::s_u32Lanes][g_u32RenderTargets][4];
            bool  m_arrLaneKilled[CShaderMachine::s_u32Lanes];
            TSU64 m_u64Passed = 0;
        };

        // The draw must be set up completely before a drawer is built, because its keys, rows,
        // samplers and outputs are read here once. Each drawer gets a shader machine of its own,
        // so the workers share no registers. m_Outputs points into this object's own arrays, so a
        // drawer cannot be moved or copied after this.
        CTileDrawer::CTileDrawer(CRasteriser const & a_Draw) : m_D(a_Draw)
        {
            // The components no quad interpolates (the program reads none of
            // them) hold zero.
            std::size_t uTaken = 0;
            // One walk is enough because SetUpPixels lists the rows in ascending order; with
            // another order the comparison would miss rows and clear ones that are in use. The
            // cleared rows are not written by Scan, so zeroing them once lasts for the drawer's
            // life.
            for (TSU32 i = 0; i < 4 * m_D.m_u32Vary; ++i)
                if (uTaken < m_D.m_arrVaryRows.size() && m_D.m_arrVaryRows[uTaken] == i)
                    ++uTaken;
                else
                    std::fill(VaryRow(i), VaryRow(i) + CShaderMachine::s_u32Lanes, 0.0f);
            if (!m_D.m_pPixelProgram)
                return;
            SShaderProgram const & Program = *m_D.m_pPixelProgram;
            m_pPixelMachine                = std::make_unique<CShaderMachine>(Program);
            m_bReadsPosition               = m_pPixelMachine->ReadsPosition();
            m_bReadsFace                   = m_pPixelMachine->ReadsFace();
            m_pPixelMachine->SetConstantsF(&m_D.m_State.m_arrPixelF[0][0], g_u32PixelConstantsF);
            m_pPixelMachine->SetConstantsI(&m_D.m_State.m_arrPixelI[0][0], g_u32ConstantsIB);
            m_pPixelMachine->SetConstantsB(m_D.m_State.m_arrPixelB, g_u32ConstantsIB);
            for (TSU32 s = 0; s < g_u32Samplers; ++s)
                m_pPixelMachine->SetSampler(s, m_D.m_arrSamplers[s]);
            // At least one register, so that m_arrOut has an entry for each lane and the addresses
            // Flush takes in it exist even for a program without outputs.
            m_u32Out = std::max(Program.OutputRegisters(), 1u);
            // Inputs no key feeds read zero.
            for (auto const & [u32Reg, u32Key] : m_D.m_arrPixelInputs)
            {
                m_arrInputRegisters.push_back(u32Reg);
                m_arrInputOffsets.push_back(4 * u32Key);
            }
            m_arrOut.assign(static_cast<std::size_t>(CShaderMachine::s_u32Lanes) * m_u32Out * 4, 0.0f);
            // Without a depth output each colour goes straight to its place, target i at 4 * i
            // floats into a lane's colours, and nothing is copied afterwards. With one, every
            // register lands in m_arrOut, register r at 4 * r, and Flush picks out the colours and
            // the depth.
            if (m_D.m_iDepthOutput < 0)
            {
                for (TSU32 i = 0; i < m_D.m_u32Colours; ++i)
                    if (m_D.m_arrColourOutput[i] >= 0)
                    {
                        m_arrOutputRegisters.push_back(static_cast<TSU32>(m_D.m_arrColourOutput[i]));
                        m_arrOutputOffsets.push_back(4 * i);
                    }
                    else
                        m_bColourUnwritten = true;
                m_Outputs.m_pfLanes   = &m_arrLaneColour[0][0][0];
                m_Outputs.m_u32Stride = g_u32RenderTargets * 4;
            }
            else
            {
                for (TSU32 r = 0; r < m_u32Out; ++r)
                {
                    m_arrOutputRegisters.push_back(r);
                    m_arrOutputOffsets.push_back(4 * r);
                }
                m_Outputs.m_pfLanes   = m_arrOut.data();
                m_Outputs.m_u32Stride = m_u32Out * 4;
            }
            // The addresses are taken only after both vectors are complete; another push_back
            // would leave the machine with stale pointers.
            m_Outputs.m_pu32Registers = m_arrOutputRegisters.data();
            m_Outputs.m_pu32Offsets   = m_arrOutputOffsets.data();
            m_Outputs.m_u32Named      = static_cast<TSU32>(m_arrOutputRegisters.size());
            m_arrPos.assign(static_cast<std::size_t>(CShaderMachine::s_u32Lanes) * 2, 0.0f);
            m_arrFace.assign(CShaderMachine::s_u32Lanes, 1.0f);
        }

        TSU32 CTileDrawer::NewQuad(TSI64 a_iX, TSI64 a_iY, TSU8 a_u8Mask, TSF32 a_fBias, bool a_bFront)
        {
            // There is no check for a full batch here: the callers flush when the count reaches
            // g_u32QuadsPerBatch. They also have to fill the lanes 4q to 4q + 3 before the next
            // flush.
            TSU32 const q     = m_u32Quads++;
            m_arrQuadX[q]     = static_cast<TSU32>(a_iX);
            m_arrQuadY[q]     = static_cast<TSU32>(a_iY);
            m_arrQuadMask[q]  = a_u8Mask;
            m_arrQuadBias[q]  = a_fBias;
            m_arrQuadFront[q] = a_bFront;
            return q;
        }

        // A quad's four lanes' depth, weight sum and varyings from their
        // edge values, as Scan's lane loop computes them: the same double
        // operations in the same order, four lanes to a register where the
        // processor has AVX (every value the same to the bit: no fused
        // operation, and the conversions round as the scalar ones do).
        struct SQuadCorners
        {
            // Each points to one corner's row as Scan lays it out: depth first, 1/w second, then
            // the varyings by key.
            TSF64 const * m_pA;
            TSF64 const * m_pB;
            TSF64 const * m_pC;
            TSF64         m_fInvArea;
            TSU32 const * m_pRows; // the components interpolated
            TSU32         m_u32Rows;
        };

        void InterpolateQuadScalar(SQuadCorners const & a_C, TSI64 const (*a_pLane)[3], TSF32 * a_pfZ, TSF32 * a_pfW,
                                   TSF32 * a_pfOut, TSU32 a_u32RowStride)
        {
            TSF64 const *dA = a_C.m_pA, *dB = a_C.m_pB, *dC = a_C.m_pC;
            TSF64        arrWa[4], arrWb[4], arrWc[4], arrNorm[4];
            for (TSU32 l = 0; l < 4; ++l)
            {
                // Every lane's attributes, the helpers' too, for the quad's
                // derivatives.
                TSF64 const la = static_cast<TSF64>(a_pLane[l][0]) * a_C.m_fInvArea;
                // The third weight is what is left of 1, so that the three add up even where the
                // products round. A weight is the edge value opposite its corner over the
                // triangle's area, and helpers outside the triangle get weights below 0 or above
                // 1, which continues the same plane.
                TSF64 const lb = static_cast<TSF64>(a_pLane[l][1]) * a_C.m_fInvArea;
                TSF64 const lc = 1.0 - la - lb;
                a_pfZ[l]       = static_cast<TSF32>(la * dA[0] + lb * dB[0] + lc * dC[0]);
                // Perspective correction: depth is linear on the screen, but a varying is weighted
                // by each corner's 1/w and divided by the sum. Halfway between corners with 1/w of
                // 1 and 0.5 and values 0 and 1, the weights are 0.5 and 0.25, the sum 0.75 and the
                // result a third, not a half.
                TSF64 const wa = la * dA[1], wb = lb * dB[1], wc = lc * dC[1];
                TSF64 const fSum = wa + wb + wc;
                // A sum of zero gives zero varyings in place of infinities. It can arise from a
                // pre-transformed vertex, whose 1/w is taken as the application gave it.
                arrNorm[l]       = fSum != 0.0 ? 1.0 / fSum : 0.0;
                a_pfW[l]         = static_cast<TSF32>(fSum);
                arrWa[l] = wa, arrWb[l] = wb, arrWc[l] = wc;
            }
            // Each varying's four lanes side by side in its row.
            TSF64 const *va = dA + 2, *vb = dB + 2, *vc = dC + 2;
            for (TSU32 j = 0; j < a_C.m_u32Rows; ++j)
            {
                // The list names components, not positions, so a value goes to the row of its own
                // number, and rows that are left out keep the zeros the constructor gave them.
                TSU32 const i    = a_C.m_pRows[j];
                TSF32 *     pOut = a_pfOut + static_cast<std::size_t>(i) * a_u32RowStride;
                for (TSU32 l = 0; l < 4; ++l)
                    pOut[l] = static_cast<TSF32>((arrWa[l] * va[i] + arrWb[l] * vb[i] + arrWc[l] * vc[i]) * arrNorm[l]);
            }
        }

#if defined(__x86_64__)
        // The attribute lets this one function use AVX while the rest is built for the base
        // processor. Calling it on a machine without AVX would end in an illegal instruction, so
        // Scan goes by g_bInterpolateAvx, which cannot be set where the processor lacks it.
        __attribute__((target("avx"))) void InterpolateQuadAvx(SQuadCorners const & a_C, TSI64 const (*a_pLane)[3],
                                                               TSF32 * a_pfZ, TSF32 * a_pfW, TSF32 * a_pfOut,
                                                               TSU32 a_u32RowStride)
        {
            TSF64 const * dA = a_C.m_pA;
            TSF64 const * dB = a_C.m_pB;
            TSF64 const * dC = a_C.m_pC;
            // The lanes' edge values to double one at a time (AVX has no
            // packed conversion of 64-bit integers), as the scalar cast.
            __m256d const vInv = _mm256_set1_pd(a_C.m_fInvArea);
            __m256d const la =
                _mm256_mul_pd(_mm256_setr_pd(static_cast<TSF64>(a_pLane[0][0]), static_cast<TSF64>(a_pLane[1][0]),
                                             static_cast<TSF64>(a_pLane[2][0]), static_cast<TSF64>(a_pLane[3][0])),
                              vInv);
            __m256d const lb =
                _mm256_mul_pd(_mm256_setr_pd(static_cast<TSF64>(a_pLane[0][1]), static_cast<TSF64>(a_pLane[1][1]),
                                             static_cast<TSF64>(a_pLane[2][1]), static_cast<TSF64>(a_pLane[3][1])),
                              vInv);
            // Subtracted in the scalar's order, one less a, then less b. Folding the two into one
            // subtraction of their sum would round differently and could change the last bit.
            __m256d const lc = _mm256_sub_pd(_mm256_sub_pd(_mm256_set1_pd(1.0), la), lb);
            __m256d const z  = _mm256_add_pd(
                 _mm256_add_pd(_mm256_mul_pd(la, _mm256_set1_pd(dA[0])), _mm256_mul_pd(lb, _mm256_set1_pd(dB[0]))),
                 _mm256_mul_pd(lc, _mm256_set1_pd(dC[0])));
            _mm_storeu_ps(a_pfZ, _mm256_cvtpd_ps(z));
            __m256d const wa   = _mm256_mul_pd(la, _mm256_set1_pd(dA[1]));
            __m256d const wb   = _mm256_mul_pd(lb, _mm256_set1_pd(dB[1]));
            __m256d const wc   = _mm256_mul_pd(lc, _mm256_set1_pd(dC[1]));
            __m256d const fSum = _mm256_add_pd(_mm256_add_pd(wa, wb), wc);
            _mm_storeu_ps(a_pfW, _mm256_cvtpd_ps(fSum));
            // Not equal to zero, unordered included (a NaN sum keeps its
            // NaN reciprocal, as the scalar test lets it through).
            __m256d const vNonZero = _mm256_cmp_pd(fSum, _mm256_setzero_pd(), _CMP_NEQ_UQ);
            // The division has already produced an infinity or a NaN where the sum is zero; the
            // mask turns those lanes into plain 0, as the scalar branch does.
            __m256d const vNorm    = _mm256_and_pd(vNonZero, _mm256_div_pd(_mm256_set1_pd(1.0), fSum));
            TSF64 const * va       = dA + 2;
            TSF64 const * vb       = dB + 2;
            TSF64 const * vc       = dC + 2;
            for (TSU32 j = 0; j < a_C.m_u32Rows; ++j)
            {
                TSU32 const   i = a_C.m_pRows[j];
                __m256d const r = _mm256_add_pd(
                    _mm256_add_pd(_mm256_mul_pd(wa, _mm256_set1_pd(va[i])), _mm256_mul_pd(wb, _mm256_set1_pd(vb[i]))),
                    _mm256_mul_pd(wc, _mm256_set1_pd(vc[i])));
                _mm_storeu_ps(a_pfOut + static_cast<std::size_t>(i) * a_u32RowStride,
                              _mm256_cvtpd_ps(_mm256_mul_pd(r, vNorm)));
            }
        }

        bool HasAvx()
        {
            // The query runs while the globals are being initialised, possibly before the runtime
            // has filled in the processor's features, so they are asked for explicitly first.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx");
        }
        bool const        g_bHasAvx = HasAvx();
        // Defined after g_bHasAvx because globals of one source file are initialised in order; the
        // other way round it would start as false.
        std::atomic<bool> g_bInterpolateAvx{g_bHasAvx};
#endif

        // Switches Scan between visiting only the run of quads that can be covered and visiting
        // the whole box. The quads drawn are the same; only the empty ones visited differ.
        std::atomic<bool> g_bScanRowRuns{true};
        // Whether a batch's depth test takes a quad's four lanes at once
        // where it can (SetRasterQuadDepth).
        std::atomic<bool> g_bQuadDepth{true};

        // The floor of a_iA / a_iB for a divisor above zero.
        inline TSI64 FloorDivide(TSI64 a_iA, TSI64 a_iB)
        {
            // -1000 by 512 gives -((1000 + 511) / 512) = -2, where plain division would give -1
            // and let the run of quads start or end one place wrong.
            return a_iA >= 0 ? a_iA / a_iB : -((-a_iA + a_iB - 1) / a_iB);
        }

        void CTileDrawer::Scan(STriangle const & a_Tri, TSF32 const * a_pData)
        {
            // The triangle's box is cut to the drawer's clip, so a triangle lying in several tiles
            // is scanned once in each, and each scan sees only its own pixels.
            TSI64 const iMinX = std::max<TSI64>(a_Tri.m_iMinX, m_iClipLeft);
            TSI64 const iMinY = std::max<TSI64>(a_Tri.m_iMinY, m_iClipTop);
            TSI64 const iMaxX = std::min<TSI64>(a_Tri.m_iMaxX, m_iClipRight - 1);
            TSI64 const iMaxY = std::min<TSI64>(a_Tri.m_iMaxY, m_iClipBottom - 1);
            if (iMinX > iMaxX || iMinY > iMaxY)
                return;
            // Edge functions (exact in integers, so stepping them gives what
            // evaluating them at each sample gives) and their top-left
            // bias: a sample on an edge is inside only for a top or a left
            // edge.
            TSI64 const * X = a_Tri.m_arrX;
            TSI64 const * Y = a_Tri.m_arrY;
            TSI64         arrDx[3], arrDy[3], arrBias[3], arrRow[3];
            // Scanning starts at an even pixel, so quads sit on one fixed grid, whatever the
            // triangle or the tile. The lanes that stick out over the box's edge are masked off
            // below, but still take part in the derivatives.
            TSI64 const   iStartX = (iMinX & ~TSI64(1)) * g_u32Subpixel, iStartY = (iMinY & ~TSI64(1)) * g_u32Subpixel;
            for (TSU32 e = 0; e < 3; ++e)
            {
                // Edge e is opposite corner e: B-C, C-A, A-B.
                TSU32 const a = (e + 1) % 3, b = (e + 2) % 3;
                // With y downwards and corners clockwise, edge e's value, dx * (y - Ya) - dy * (x
                // - Xa), is positive inside. It falls by dy for each step to the right and rises
                // by dx for each step down, which is how the loops below move it.
                arrDx[e]            = X[b] - X[a];
                arrDy[e]            = Y[b] - Y[a];
                // For corners (0,0), (4,0) and (0,4) in pixels, the top edge has dy 0 and dx 4,
                // and the left one dy -4: both get bias 0 and own their samples. The slanted edge
                // gets 1, so the sample (2,2), whose value there is 0, is left to the triangle on
                // the other side. No shared sample is drawn twice or missed.
                bool const bTopLeft = (arrDy[e] == 0 && arrDx[e] > 0) || arrDy[e] < 0;
                arrBias[e]          = bTopLeft ? 0 : 1;
                arrRow[e]           = arrDx[e] * (iStartY - Y[a]) - arrDy[e] * (iStartX - X[a]);
            }
            TSU32 const   u32Row   = 2 + 4 * m_D.m_u32Vary;
            TSF32 const * pA       = a_pData;
            TSF32 const * pB       = a_pData + u32Row;
            TSF32 const * pC       = a_pData + 2 * u32Row;
            TSF64 const   fInvArea = 1.0 / static_cast<TSF64>(a_Tri.m_iArea);
            TSI64 const   iStepX = 2 * g_u32Subpixel, iStepY = 2 * g_u32Subpixel;
            // Sized for the most keys a draw may carry; SetUpKeys stops adding at
            // g_u32ShaderMaxIO.
            TSF64         arrCorner[3][2 + 4 * g_u32ShaderMaxIO];
            // The corners are converted to double only once a quad is covered. Small triangles
            // often miss every sample and then skip the work.
            bool          bCorners = false;
            // What every quad's interpolation takes, the corners' rows once
            // the first quad has filled them.
            SQuadCorners const Corners{arrCorner[0],
                                       arrCorner[1],
                                       arrCorner[2],
                                       fInvArea,
                                       m_D.m_arrVaryRows.data(),
                                       static_cast<TSU32>(m_D.m_arrVaryRows.size())};
            // Along a row of quads an edge's value falls by the same step a
            // quad; its largest over a quad's four lanes is the first lane's
            // plus what the lane offsets can add. Quads where that largest
            // value is below the edge's bias have no lane inside, so each
            // row visits only the run of quads where every edge's largest
            // value reaches its bias: the quads left out are ones whose mask
            // would be empty.
            bool const  bRowRuns = g_bScanRowRuns.load(std::memory_order_relaxed);
            TSI64 const iFirstX  = iMinX & ~TSI64(1);
            // The index of the last quad that reaches the box: a box from 5 to 12 starts at pixel
            // 4 and gives (12 - 4) / 2 = 4, the quad over pixels 12 and 13.
            TSI64 const iLastK   = (iMaxX - iFirstX) / 2;
            TSI64       arrReach[3], arrFall[3];
            for (TSU32 e = 0; e < 3; ++e)
            {
                TSI64 const iSub = g_u32Subpixel;
                // Moving to the right lane adds -dy and to the lower lane dx, in subpixel steps;
                // each counts only when it raises the value. The bias is taken off here, so that
                // the test for a row is simply against zero.
                arrReach[e] = std::max<TSI64>(0, -arrDy[e] * iSub) + std::max<TSI64>(0, arrDx[e] * iSub) - arrBias[e];
                arrFall[e]  = arrDy[e] * iStepX;
            }
            for (TSI64 qy = iMinY & ~TSI64(1); qy <= iMaxY; qy += 2)
            {
                TSI64 iLoK = 0, iHiK = iLastK;
                for (TSU32 e = 0; e < 3 && iLoK <= iHiK && bRowRuns; ++e)
                {
                    // The quads k where arrRow + reach - k * fall >= 0.
                    TSI64 const iValue = arrRow[e] + arrReach[e];
                    // With a value of 1000 and a fall of 512 the last quad is floor(1000 / 512) =
                    // 1. With -1000 and a fall of -512 the first is -floor(-1000 / 512) = 2, where
                    // the value has risen to 24, while quad 1 still has -488. An edge that does
                    // not change along the row rules out the whole row or nothing.
                    TSI64 const iFall  = arrFall[e];
                    if (iFall > 0)
                        iHiK = std::min(iHiK, FloorDivide(iValue, iFall));
                    else if (iFall < 0)
                        iLoK = std::max(iLoK, -FloorDivide(iValue, -iFall));
                    else if (iValue < 0)
                        iHiK = -1;
                }
                if (iLoK > iHiK)
                {
                    // The edges still move down a row before it is skipped; without this every
                    // later row would be tested with the values of an earlier one.
                    for (TSU32 e = 0; e < 3; ++e)
                        arrRow[e] += arrDx[e] * iStepY;
                    continue;
                }
                // The edge values of the first quad visited, reached in one step from the start of
                // the row. The arithmetic is exact, so this equals stepping through the quads left
                // out.
                TSI64       arrE[3] = {arrRow[0] - iLoK * arrFall[0], arrRow[1] - iLoK * arrFall[1],
                                       arrRow[2] - iLoK * arrFall[2]};
                TSI64 const iEndX   = iFirstX + 2 * iHiK;
                for (TSI64 qx = iFirstX + 2 * iLoK; qx <= iEndX; qx += 2)
                {
                    // The four lanes' edge values.
                    TSI64 arrLane[4][3];
                    TSU8  u8Mask = 0;
                    for (TSU32 l = 0; l < 4; ++l)
                    {
                        bool        bInside = true;
                        TSI64 const px = qx + (l & 1), py = qy + (l >> 1);
                        for (TSU32 e = 0; e < 3; ++e)
                        {
                            arrLane[l][e] = arrE[e] - ((l & 1) ? arrDy[e] * g_u32Subpixel : 0) +
                                            ((l >> 1) ? arrDx[e] * g_u32Subpixel : 0);
                            bInside = bInside && arrLane[l][e] - arrBias[e] >= 0;
                        }
                        // The edges alone are not enough: a quad begins on an even pixel and may
                        // hang over an odd side of the clip, where another tile or nothing at all
                        // lies.
                        if (bInside && px >= iMinX && px <= iMaxX && py >= iMinY && py <= iMaxY)
                            u8Mask = static_cast<TSU8>(u8Mask | (1u << l));
                    }
                    // Stepped before the test for an empty mask, as the jump to the next quad
                    // would otherwise leave the values behind. arrLane keeps this quad's own
                    // values for the interpolation.
                    for (TSU32 e = 0; e < 3; ++e)
                        arrE[e] -= arrDy[e] * iStepX;
                    if (!u8Mask)
                        continue;
                    TSU32 const q = NewQuad(qx, qy, u8Mask, a_Tri.m_fDepthBias, a_Tri.m_bFront);
                    if (!bCorners)
                    {
                        // The corners' rows in double once, as every lane's
                        // sums below take them.
                        for (TSU32 i = 0; i < u32Row; ++i)
                        {
                            arrCorner[0][i] = pA[i];
                            arrCorner[1][i] = pB[i];
                            arrCorner[2][i] = pC[i];
                        }
                        bCorners = true;
                    }
#if defined(__x86_64__)
                    if (g_bInterpolateAvx.load(std::memory_order_relaxed))
                        InterpolateQuadAvx(Corners, arrLane, m_arrLaneZ + 4 * q, m_arrLaneW + 4 * q,
                                           m_arrLaneVary + 4 * q, CShaderMachine::s_u32Lanes);
                    else
#endif
                        InterpolateQuadScalar(Corners, arrLane, m_arrLaneZ + 4 * q, m_arrLaneW + 4 * q,
                                              m_arrLaneVary + 4 * q, CShaderMachine::s_u32Lanes);
                    // Flushing sets the count back to zero, so the next NewQuad starts again at
                    // quad 0. The triangle's corner rows stay valid, as they live in this call and
                    // not in the batch.
                    if (m_u32Quads == g_u32QuadsPerBatch)
                        Flush();
                }
                for (TSU32 e = 0; e < 3; ++e)
                    arrRow[e] += arrDx[e] * iStepY;
            }
        }

        void CTileDrawer::AddSinglePixel(TSI64 a_iX, TSI64 a_iY, TSF32 const * a_pA, TSF32 const * a_pB, TSF64 a_fT,
                                         TSF32 a_fBias)
        {
            // The line's minor coordinate and a point's place are not limited to the clip by the
            // callers, so each pixel is tested here before it takes a quad.
            if (a_iX < m_iClipLeft || a_iX >= m_iClipRight || a_iY < m_iClipTop || a_iY >= m_iClipBottom)
                return;
            // Only lane 0 is covered, and the pixel counts as front-facing for the stencil and the
            // program's face register. The position may be odd, unlike the quads of Scan.
            TSU32 const  q  = NewQuad(a_iX, a_iY, 1, a_fBias, true);
            // Entry 3 of a screen row is 1/w, so these are the perspective weights along the
            // segment. A point passes itself as both ends with 0 for the position and gets its own
            // values back.
            TSF64 const  wa = (1.0 - a_fT) * a_pA[3], wb = a_fT * a_pB[3];
            TSF64 const  fNorm   = wa + wb != 0.0 ? 1.0 / (wa + wb) : 0.0;
            TSU32 const  u32Vary = 4 * m_D.m_u32Vary;
            TSF32 const *va = a_pA + g_u32VaryingBase, *vb = a_pB + g_u32VaryingBase;
            for (TSU32 l = 0; l < 4; ++l)
            {
                TSU32 const uLane = 4 * q + l;
                m_arrLaneZ[uLane] = static_cast<TSF32>((1.0 - a_fT) * a_pA[2] + a_fT * a_pB[2]);
                m_arrLaneW[uLane] = static_cast<TSF32>(wa + wb);
                for (TSU32 i = 0; i < u32Vary; ++i)
                    VaryRow(i)[uLane] = static_cast<TSF32>((wa * va[i] + wb * vb[i]) * fNorm);
            }
            if (m_u32Quads == g_u32QuadsPerBatch)
                Flush();
        }

        void CTileDrawer::FixedPixels(TSU32 a_u32Quads)
        {
            static constexpr TSF32 s_arrWhite[4] = {1, 1, 1, 1}, s_arrZero[4] = {0, 0, 0, 0};
            TSF32 const *          pFactor             = m_D.m_arrFactor;
            TSF32                  arrLod[g_u32Stages] = {};
            // The helpers are shaded too, because the first lane of each quad takes its
            // neighbours' coordinates; arrLod carries the result over to the quad's other three
            // lanes.
            for (TSU32 uLane = 0; uLane < 4 * a_u32Quads; ++uLane)
            {
                TSF32         arrDiffuse[4], arrSpecular[4];
                TSF32 const * pDiffuse  = LaneKey(uLane, m_D.m_iDiffuse, s_arrWhite, arrDiffuse);
                TSF32 const * pSpecular = LaneKey(uLane, m_D.m_iSpecular, s_arrZero, arrSpecular);
                TSF32         arrCurrent[4], arrTemp[4] = {0, 0, 0, 0};
                std::memcpy(arrCurrent, pDiffuse, sizeof(arrCurrent));
                for (TSU32 s = 0; s < m_D.m_u32Stages; ++s)
                {
                    SStage const & Stage       = m_D.m_arrStages[s];
                    // White, so that a stage without a texture leaves whatever it is multiplied
                    // with unchanged.
                    TSF32          arrTexel[4] = {1, 1, 1, 1};
                    if (Stage.m_bTexture)
                    {
                        // The level of detail from the quad's texture
                        // coordinate differences, once a quad.
                        TSI32 const   iSlot = Stage.m_iCoordKey;
                        TSF32         arrCoord[4], arr1[4], arr2[4];
                        TSF32 const * pCoord = LaneKey(uLane, iSlot, s_arrZero, arrCoord);
                        if ((uLane & 3u) == 0)
                        {
                            TSF32 const *               p0  = pCoord;
                            TSF32 const *               p1  = LaneKey(uLane + 1, iSlot, s_arrZero, arr1);
                            TSF32 const *               p2  = LaneKey(uLane + 2, iSlot, s_arrZero, arr2);
                            SShaderTextureLevel const & Top = m_D.m_arrSamplers[s].m_pTexture->m_arrLevels[0];
                            TSF32 const                 fW  = static_cast<TSF32>(Top.m_u32Width),
                                        fH                  = static_cast<TSF32>(Top.m_u32Height);
                            // The differences between lane 0 and its right and lower neighbours,
                            // in texels of the top level. With a width of 256 and a step of 2/256
                            // a pixel the length is 2 texels, whose logarithm picks level 1. The
                            // longer of the two directions decides.
                            TSF32 const dux = (p1[0] - p0[0]) * fW, dvx = (p1[1] - p0[1]) * fH;
                            TSF32 const duy = (p2[0] - p0[0]) * fW, dvy = (p2[1] - p0[1]) * fH;
                            TSF32 const fRho =
                                std::max(std::sqrt(dux * dux + dvx * dvx), std::sqrt(duy * duy + dvy * dvy));
                            arrLod[s] = ShaderLog2(fRho);
                        }
                        SampleShaderTexture(m_D.m_arrSamplers[s], pCoord, arrLod[s], arrTexel);
                    }
                    auto Arg = [&](TSU32 a_u32Arg, TSF32 * a_pfOut)
                    {
                        // The low four bits name the source, and any number not listed means the
                        // current colour. The flags act in a fixed order: 0x20 spreads the
                        // source's alpha over the channels first, then 0x10 takes one minus the
                        // value.
                        TSF32 const * pSource = arrCurrent;
                        switch (a_u32Arg & 0xF)
                        {
                        case 0:
                            pSource = pDiffuse;
                            break;
                        case 2:
                            pSource = arrTexel;
                            break;
                        case 3:
                            pSource = pFactor;
                            break;
                        case 4:
                            pSource = pSpecular;
                            break;
                        case 5:
                            pSource = arrTemp;
                            break;
                        default:
                            break;
                        }
                        for (TSU32 c = 0; c < 4; ++c)
                        {
                            TSF32 const f = (a_u32Arg & 0x20) ? pSource[3] : pSource[c];
                            a_pfOut[c]    = (a_u32Arg & 0x10) ? 1.0f - f : f;
                        }
                    };
                    auto Op = [&](TSU32 a_u32Op, TSF32 const * a_p1, TSF32 const * a_p2, TSU32 c) -> TSF32
                    {
                        // The numbers are D3DTEXTUREOP's: 2 and 3 pick an argument, 4 to 6
                        // multiply by one, two or four, 7 and 8 add, 10 subtracts. 12, 13, 14 and
                        // 16 mix the arguments by the alpha of the diffuse colour, the texel, the
                        // factor or the current colour. An operation outside the list is drawn as
                        // a plain product.
                        switch (a_u32Op)
                        {
                        case 2:
                            return a_p1[c];
                        case 3:
                            return a_p2[c];
                        case 4:
                            return a_p1[c] * a_p2[c];
                        case 5:
                            return Saturate(2.0f * a_p1[c] * a_p2[c]);
                        case 6:
                            return Saturate(4.0f * a_p1[c] * a_p2[c]);
                        case 7:
                            return Saturate(a_p1[c] + a_p2[c]);
                        case 8:
                            return Saturate(a_p1[c] + a_p2[c] - 0.5f);
                        case 10:
                            return Saturate(a_p1[c] - a_p2[c]);
                        case 12:
                            return a_p1[c] * pDiffuse[3] + a_p2[c] * (1.0f - pDiffuse[3]);
                        case 13:
                            return a_p1[c] * arrTexel[3] + a_p2[c] * (1.0f - arrTexel[3]);
                        case 14:
                            return a_p1[c] * pFactor[3] + a_p2[c] * (1.0f - pFactor[3]);
                        case 16:
                            return a_p1[c] * arrCurrent[3] + a_p2[c] * (1.0f - arrCurrent[3]);
                        default:
                            return a_p1[c] * a_p2[c];
                        }
                    };
                    TSF32 arrC1[4], arrC2[4], arrA1[4], arrA2[4], arrResult[4];
                    // All four arguments are fetched before either result is stored, so that the
                    // alpha operation reads the colour as the previous stage left it and not this
                    // stage's new one.
                    Arg(Stage.m_u32ColourArg1, arrC1);
                    Arg(Stage.m_u32ColourArg2, arrC2);
                    Arg(Stage.m_u32AlphaArg1, arrA1);
                    Arg(Stage.m_u32AlphaArg2, arrA2);
                    for (TSU32 c = 0; c < 3; ++c)
                        arrResult[c] = Op(Stage.m_u32ColourOp, arrC1, arrC2, c);
                    arrResult[3] =
                        Stage.m_u32AlphaOp == D3DTOP_DISABLE ? arrCurrent[3] : Op(Stage.m_u32AlphaOp, arrA1, arrA2, 3);
                    // A stage may put its result aside for a later one. The temporary starts at
                    // zero for each lane, and what is drawn in the end is the current colour, not
                    // the temporary one.
                    std::memcpy(Stage.m_bToTemp ? arrTemp : arrCurrent, arrResult, sizeof(arrResult));
                }
                // The specular colour joins after the last stage, on the three colours only; the
                // alpha stays as the stages gave it, which the alpha test and the blend then read.
                if (m_D.m_bSpecular)
                    for (TSU32 c = 0; c < 3; ++c)
                        arrCurrent[c] = Saturate(arrCurrent[c] + pSpecular[c]);
                std::memcpy(m_arrLaneColour[uLane][0], arrCurrent, sizeof(arrCurrent));
                m_arrLaneKilled[uLane] = false;
            }
        }

        void CTileDrawer::Flush()
        {
            // The steps have a fixed order: ask for the memory, try the early depth test, get the
            // colours, apply the fog, then test and write the pixels quad after quad. Blending and
            // depth writes depend on what earlier quads left behind, so the quads may not be
            // reordered.
            TSU32 const u32Quads = m_u32Quads;
            if (u32Quads == 0)
                return;
            // Emptied at the start, so that the batch is gone whichever way the function returns;
            // from here on the local count is used.
            m_u32Quads = 0;
            // The batch's pixels in the targets and the depth surface asked
            // for now, so that they are in the cache by the time the
            // program's colours are written.
            for (TSU32 q = 0; q < u32Quads; ++q)
            {
                std::size_t const uX = m_arrQuadX[q], uY = m_arrQuadY[q];
                for (TSU32 w = 0; w < m_D.m_u32Writes; ++w)
                {
                    CRasteriser::SColourWrite const & W = m_D.m_arrWrites[w];
                    TSU8 const * pPixel = W.m_pTarget->Bits() + uY * W.m_pTarget->Pitch() + uX * W.m_u32Bytes;
                    __builtin_prefetch(pPixel);
                    __builtin_prefetch(pPixel + W.m_pTarget->Pitch());
                }
                if (m_D.m_bDepthWork)
                {
                    TSU8 const * pPixel =
                        m_D.m_pDepth->Bits() + uY * m_D.m_pDepth->Pitch() + uX * m_D.m_DepthLayout.m_u32Bytes;
                    __builtin_prefetch(pPixel);
                    __builtin_prefetch(pPixel + m_D.m_pDepth->Pitch());
                }
            }
            // The test only reads, and only for draws where SetUpPixels found that the program
            // affects nothing but the colours. If a single covered pixel might pass, the program
            // runs for the whole batch.
            bool const bBehind =
                m_pPixelMachine && !m_D.m_bProgramUnseen && m_D.m_bEarlyDepth && BatchFailsDepth(u32Quads);
            // Behind what the depth buffer holds and no stencil to count the
            // failed tests into: no pixel of the batch writes or counts
            // anything, so neither the program nor the writes run.
            if (bBehind && !m_D.m_bStencil)
                return;
            if (m_pPixelMachine && (m_D.m_bProgramUnseen || bBehind))
            {
                // Nobody sees the program's colours, or every pixel fails its
                // depth test below: only the tests and the stencil operations act.
                for (TSU32 uLane = 0; uLane < 4 * u32Quads; ++uLane)
                {
                    // Zeros only stand in for colours that are not shown: there is no alpha test
                    // in either case, and either no target is written or every pixel fails its
                    // depth test. The lanes must still be marked as not killed, or the stencil
                    // would miss them.
                    for (TSU32 i = 0; i < m_D.m_u32Colours; ++i)
                        std::fill(m_arrLaneColour[uLane][i], m_arrLaneColour[uLane][i] + 4, 0.0f);
                    m_arrLaneKilled[uLane] = false;
                }
            }
            else if (m_pPixelMachine)
            {
                // vPos and vFace only for a program that reads them.
                for (TSU32 uLane = 0; uLane < 4 * u32Quads && m_bReadsPosition; ++uLane)
                {
                    // The program gets whole pixel coordinates. The lane's low bit is the step to
                    // the right and the next bit the step down, as in the quad's mask.
                    m_arrPos[2 * uLane]     = static_cast<TSF32>(m_arrQuadX[uLane / 4] + (uLane & 1));
                    m_arrPos[2 * uLane + 1] = static_cast<TSF32>(m_arrQuadY[uLane / 4] + ((uLane >> 1) & 1));
                }
                for (TSU32 uLane = 0; uLane < 4 * u32Quads && m_bReadsFace; ++uLane)
                    m_arrFace[uLane] = m_arrQuadFront[uLane / 4] ? 1.0f : -1.0f;
                // The machine reads the lanes' varyings where the scan left
                // them and writes the colours where the targets' writes take them.
                m_pPixelMachine->RunQuadsFrom(u32Quads, m_arrLaneVary, 1, CShaderMachine::s_u32Lanes,
                                              m_arrInputRegisters.data(), m_arrInputOffsets.data(),
                                              static_cast<TSU32>(m_arrInputRegisters.size()), m_Outputs,
                                              m_arrPos.data(), m_arrFace.data(), m_arrLaneKilled);
                // Skipped when every colour went straight into place. Otherwise a target without
                // an output gets zeros in place of what an earlier batch left there, and a program
                // with a depth output has its colours and depth picked out of its registers.
                for (TSU32 uLane = 0; uLane < 4 * u32Quads && (m_bColourUnwritten || m_D.m_iDepthOutput >= 0); ++uLane)
                {
                    TSF32 const * pOut = &m_arrOut[static_cast<std::size_t>(uLane) * m_u32Out * 4];
                    for (TSU32 i = 0; i < m_D.m_u32Colours; ++i)
                    {
                        if (m_D.m_arrColourOutput[i] < 0)
                            std::fill(m_arrLaneColour[uLane][i], m_arrLaneColour[uLane][i] + 4, 0.0f);
                        else if (m_D.m_iDepthOutput >= 0)
                            std::memcpy(m_arrLaneColour[uLane][i], pOut + 4 * m_D.m_arrColourOutput[i],
                                        4 * sizeof(TSF32));
                    }
                    if (m_D.m_iDepthOutput >= 0)
                        m_arrLaneZ[uLane] = pOut[4 * m_D.m_iDepthOutput];
                }
            }
            else
                FixedPixels(u32Quads);
            // Fog: the colours blended towards the fog colour by the factor
            // (1 keeps the colour).
            if (m_D.m_u32Fog != 0)
            {
                // Table fog works out its factor at each pixel from these states. Vertex fog had
                // its factor made in FixedVertex or by the vertex program, and only interpolated
                // since.
                TSU32 const u32Mode  = m_D.m_pRS[D3DRS_FOGTABLEMODE];
                TSF32 const fStart   = StateFloat(m_D.m_pRS[D3DRS_FOGSTART]);
                TSF32 const fEnd     = StateFloat(m_D.m_pRS[D3DRS_FOGEND]);
                TSF32 const fDensity = StateFloat(m_D.m_pRS[D3DRS_FOGDENSITY]);
                for (TSU32 uLane = 0; uLane < 4 * u32Quads; ++uLane)
                {
                    TSF32 fFactor = 1.0f;
                    // Without a fog key, as when the vertex program gives no fog, the factor is 1
                    // and the colour stays as it is.
                    if (m_D.m_u32Fog == 1)
                        fFactor = m_D.m_iFog >= 0 ? Saturate(Vary(uLane, 4 * static_cast<TSU32>(m_D.m_iFog))) : 1.0f;
                    else
                    {
                        TSF32 const fW = m_arrLaneW[uLane];
                        // The lane holds 1/w, so it is turned over to get the distance; a zero is
                        // taken as distance 0 in place of a division. Without fog by w the
                        // interpolated depth itself is the distance, before any bias.
                        TSF32 const fD = m_D.m_bFogByW ? (fW != 0.0f ? 1.0f / fW : 0.0f) : m_arrLaneZ[uLane];
                        fFactor        = FogFactor(u32Mode, fD, fStart, fEnd, fDensity);
                    }
#if defined(__x86_64__)
                    // The three colours at once, the same products and sum
                    // a channel; the alpha kept.
                    TSF32 * const pColour = m_arrLaneColour[uLane][0];
                    __m128 const  vColour = _mm_loadu_ps(pColour);
                    __m128 const  vFogged =
                        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(fFactor), vColour),
                                   _mm_mul_ps(_mm_set1_ps(1.0f - fFactor), _mm_loadu_ps(m_D.m_arrFogColour)));
                    __m128 const vAlpha = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
                    _mm_storeu_ps(pColour, _mm_or_ps(_mm_and_ps(vAlpha, vColour), _mm_andnot_ps(vAlpha, vFogged)));
#else
                    for (TSU32 c = 0; c < 3; ++c)
                    {
                        TSF32 & f = m_arrLaneColour[uLane][0][c];
                        f         = fFactor * f + (1.0f - fFactor) * m_D.m_arrFogColour[c];
                    }
#endif
                }
            }
            // Decided once a draw by SetUpWrites. Both routes give the same pixels; the batch's
            // loop only leaves out the questions whose answers are known for the draw.
            if (m_D.m_bBatchWrite)
            {
                WriteBatch(u32Quads);
                return;
            }
            for (TSU32 q = 0; q < u32Quads; ++q)
                for (TSU32 l = 0; l < 4; ++l)
                {
                    TSU32 const uLane = 4 * q + l;
                    if (!(m_arrQuadMask[q] & (1u << l)) || m_arrLaneKilled[uLane])
                        continue;
                    // A depth the program gave is used as it is; the bias of the triangle belongs
                    // only to interpolated depths.
                    TSF32 const fZ = m_D.m_iDepthOutput >= 0 ? m_arrLaneZ[uLane] : m_arrLaneZ[uLane] + m_arrQuadBias[q];
                    WritePixel(m_arrQuadX[q] + (l & 1), m_arrQuadY[q] + (l >> 1), m_arrLaneColour[uLane], fZ,
                               m_arrQuadFront[q]);
                }
        }

        // The colour write of a batch: none, one float target, one 8-bit
        // target written whole without a blend, multiplied, added, written
        // in part, or blended over by the source's alpha (premultiplied or
        // not).
        enum EBatchColour : TSU32
        {
            // The values must stay below 8: WriteBatch adds 8 to choose the loop with a depth
            // test, so a ninth kind would collide with the first of those.
            EBatchColour_None,
            EBatchColour_Float,
            EBatchColour_Whole,
            EBatchColour_Multiply,
            EBatchColour_Add,
            EBatchColour_Part,
            EBatchColour_Over,
            EBatchColour_Alpha,
        };

        void CTileDrawer::WriteBatch(TSU32 a_u32Quads)
        {
            // Entry 0 holds defaults when the draw writes no colour, and the count is tested
            // before it is used. A known blend comes before the mask in the choice, because the
            // blending loops apply the mask themselves, and only the unblended 8-bit write has a
            // loop of its own for a full mask.
            CRasteriser::SColourWrite const & W         = m_D.m_arrWrites[0];
            TSU32 const                       u32Kind   = m_D.m_bBlend ? m_D.m_u32BlendKind : 0;
            TSU32                             u32Colour = m_D.m_u32Writes != 1 ? EBatchColour_None
                                                          : W.m_bFloat         ? EBatchColour_Float
                                                          : u32Kind == 1       ? EBatchColour_Multiply
                                                          : u32Kind == 2       ? EBatchColour_Add
                                                          : u32Kind == 3       ? EBatchColour_Over
                                                          : u32Kind == 4       ? EBatchColour_Alpha
                                                          : W.m_u32Mask == 0xF ? EBatchColour_Whole
                                                                               : EBatchColour_Part;
            bool const                        bDepth    = m_D.m_bDepthWork;
            switch (u32Colour + (bDepth ? 8 : 0))
            {
#define TS_WRITE_BATCH(COLOUR)                                                                                         \
    case COLOUR:                                                                                                       \
        return WriteBatchAs<false, COLOUR>(a_u32Quads);                                                                \
    case COLOUR + 8:                                                                                                   \
        return WriteBatchAs<true, COLOUR>(a_u32Quads);
                TS_WRITE_BATCH(EBatchColour_None)
                TS_WRITE_BATCH(EBatchColour_Float)
                TS_WRITE_BATCH(EBatchColour_Whole)
                TS_WRITE_BATCH(EBatchColour_Multiply)
                TS_WRITE_BATCH(EBatchColour_Add)
                TS_WRITE_BATCH(EBatchColour_Part)
                TS_WRITE_BATCH(EBatchColour_Over)
                TS_WRITE_BATCH(EBatchColour_Alpha)
#undef TS_WRITE_BATCH
            default:
                break;
            }
        }

        template <bool t_bDepth, TSU32 t_u32Colour> void CTileDrawer::WriteBatchAs(TSU32 a_u32Quads)
        {
            // WritePixel's steps for what the draw allows, in its order of
            // pixels: the covered lanes not killed, quad after quad; the
            // alpha test on the first colour, the depth test (without a
            // stencil) before the colour, then one 8-bit or one float
            // target, or none.
            constexpr bool                    bDepth       = t_bDepth;
            // Null without a depth surface, so everything that goes through it below is behind
            // bDepth.
            CSurface *                        pDepth       = m_D.m_pDepth;
            SDepthLayout const &              L            = m_D.m_DepthLayout;
            TSU8 *                            pZBits       = bDepth ? pDepth->Bits() : nullptr;
            std::size_t const                 uZPitch      = bDepth ? pDepth->Pitch() : 0;
            TSU32 const                       u32ZMask     = L.m_u32Max << L.m_u32Shift;
            TSU32 const                       u32ZFunc     = m_D.m_pRS[D3DRS_ZFUNC];
            bool const                        bZ4          = L.m_u32Bytes == 4;
            bool const                        bZWrite      = m_D.m_pRS[D3DRS_ZWRITEENABLE] != 0;
            TSF32 const                       fMinZ        = m_D.m_State.m_Viewport.MinZ;
            TSF32 const                       fMaxZ        = m_D.m_State.m_Viewport.MaxZ;
            constexpr bool                    bColour      = t_u32Colour != EBatchColour_None;
            CRasteriser::SColourWrite const & W            = m_D.m_arrWrites[0];
            TSU8 *                            pBits        = bColour ? W.m_pTarget->Bits() : nullptr;
            std::size_t const                 uPitch       = bColour ? W.m_pTarget->Pitch() : 0;
            constexpr bool                    bFloat       = t_u32Colour == EBatchColour_Float;
            bool const                        bX8          = bColour && W.m_enuFormat == D3DFMT_X8R8G8B8;
            TSU32 const                       u32Mask      = W.m_u32Mask;
            constexpr TSU32                   u32Kind      = t_u32Colour == EBatchColour_Multiply ? 1
                                                             : t_u32Colour == EBatchColour_Add    ? 2
                                                             : t_u32Colour == EBatchColour_Over   ? 3
                                                             : t_u32Colour == EBatchColour_Alpha  ? 4
                                                                                                  : 0;
            // Where red, green, blue and alpha sit in the target's word, by the channel numbers
            // that the colours and the write mask share.
            TSU32 const                       arrShift[4]  = {16, 8, 0, 24};
            bool const                        bAlphaTest   = m_D.m_bAlphaTest;
            TSU32 const                       u32AlphaFunc = m_D.m_pRS[D3DRS_ALPHAFUNC];
            TSU32 const                       u32AlphaRef  = m_D.m_pRS[D3DRS_ALPHAREF] & 0xFF;
            // Read once: a pixel's store through its bytes could be any
            // object's to the compiler, the draw's included.
            TSU32 const u32Target   = W.m_u32Target;
            bool const  bDepthGiven = m_D.m_iDepthOutput >= 0;
            // The bytes of the channels the write mask lets through.
            TSU32 u32ByteMask = 0;
            // The mask's four bits become whole bytes, so that the merge below is two operations:
            // red alone, bit 0, gives 0x00FF0000.
            for (TSU32 c = 0; c < 4; ++c)
                if (u32Mask & (1u << c))
                    u32ByteMask |= 0xFFu << arrShift[c];
            // A passed lane's colour into the target.
            auto const WriteLaneColour =
                [&]([[maybe_unused]] TSU32 a_uLane, [[maybe_unused]] TSU32 a_u32X, [[maybe_unused]] TSU32 a_u32Y)
            {
                if constexpr (bColour)
                {
                    // Indexed by the target's own number: the one target written need not be
                    // target 0, for instance when that one is masked off.
                    TSF32 const * pColour = m_arrLaneColour[a_uLane][u32Target];
                    if constexpr (bFloat)
                    {
                        // Written whole, unblended: the red as it is.
                        std::memcpy(pBits + static_cast<std::size_t>(a_u32Y) * uPitch +
                                        static_cast<std::size_t>(a_u32X) * 4,
                                    &pColour[0], 4);
                        return;
                    }
                    TSU8 * pPixel =
                        pBits + static_cast<std::size_t>(a_u32Y) * uPitch + static_cast<std::size_t>(a_u32X) * 4;
#if defined(__x86_64__)
                    TSU32 u32New = 0;
                    if (t_u32Colour == EBatchColour_Whole)
                        u32New = PackUnit8Sse(SaturateSse(_mm_loadu_ps(pColour)));
                    else
                    {
                        TSU32 u32Old = 0;
                        std::memcpy(&u32Old, pPixel, 4);
                        // The source is limited to 0 to 1 before it is blended, as an 8-bit target
                        // cannot take more; the sum is limited once more when it is packed.
                        __m128 vOut = SaturateSse(_mm_loadu_ps(pColour));
                        if (u32Kind != 0)
                        {
                            // As WritePixel's blends give it.
                            __m128 vDst =
                                _mm_setr_ps(g_Unit8.m_arr[(u32Old >> 16) & 0xFF], g_Unit8.m_arr[(u32Old >> 8) & 0xFF],
                                            g_Unit8.m_arr[u32Old & 0xFF], bX8 ? 1.0f : g_Unit8.m_arr[u32Old >> 24]);
                            // The source's alpha after saturation, which the two alpha blends use
                            // for the target's factor.
                            TSF32 const  fAlpha = _mm_cvtss_f32(_mm_shuffle_ps(vOut, vOut, _MM_SHUFFLE(3, 3, 3, 3)));
                            // With alpha 0.5, a source of 1 and a target of 0.25 the plain alpha
                            // blend gives 0.5 + 0.125 = 0.625; premultiplied, the source keeps its
                            // full 1 and the sum goes over, to be cut to 1. For the multiply the
                            // source's own share is zero and the product comes from vD.
                            __m128 const vS     = _mm_mul_ps(vOut, _mm_set1_ps(u32Kind == 1   ? 0.0f
                                                                               : u32Kind == 4 ? fAlpha
                                                                                              : 1.0f));
                            __m128 const vD     = u32Kind == 1   ? _mm_mul_ps(vDst, vOut)
                                                  : u32Kind == 2 ? _mm_mul_ps(vDst, _mm_set1_ps(1.0f))
                                                                 : _mm_mul_ps(vDst, _mm_set1_ps(1.0f - fAlpha));
                            vOut                = _mm_add_ps(vS, vD);
                        }
                        // Bytes the mask leaves out are taken from the old word, so a channel that
                        // is not written keeps its value to the bit and is not rounded again.
                        u32New = (u32Old & ~u32ByteMask) | (PackUnit8Sse(SaturateSse(vOut)) & u32ByteMask);
                    }
#else
                    TSF32 arrOut[4];
                    for (TSU32 c = 0; c < 4; ++c)
                        arrOut[c] = Saturate(pColour[c]);
                    TSU32 u32New = 0;
                    if (t_u32Colour == EBatchColour_Whole)
                        u32New = ToUnit8(arrOut[2]) | (ToUnit8(arrOut[1]) << 8) | (ToUnit8(arrOut[0]) << 16) |
                                 (ToUnit8(arrOut[3]) << 24);
                    else
                    {
                        TSU32 u32Old = 0;
                        std::memcpy(&u32Old, pPixel, 4);
                        if (u32Kind != 0)
                        {
                            TSF32 arrDst[4];
                            UnpackColour(u32Old, arrDst);
                            if (bX8)
                                arrDst[3] = 1.0f;
                            TSF32 const fAlpha = arrOut[3];
                            for (TSU32 c = 0; c < 4; ++c)
                            {
                                // As WritePixel's blends give it.
                                TSF32 const fS = arrOut[c] * (u32Kind == 1 ? 0.0f : u32Kind == 4 ? fAlpha : 1.0f);
                                TSF32 const fD = u32Kind == 1   ? arrDst[c] * arrOut[c]
                                                 : u32Kind == 2 ? arrDst[c] * 1.0f
                                                                : arrDst[c] * (1.0f - fAlpha);
                                arrOut[c]      = fS + fD;
                            }
                        }
                        u32New = u32Old;
                        for (TSU32 c = 0; c < 4; ++c)
                            if (u32Mask & (1u << c))
                                u32New = (u32New & ~(0xFFu << arrShift[c])) | (ToUnit8(arrOut[c]) << arrShift[c]);
                    }
#endif
                    // The unused byte of X8R8G8B8 is stored as full, in line with the blends,
                    // which read that target's alpha as 1.
                    if (bX8)
                        u32New |= 0xFF000000u;
                    std::memcpy(pPixel, &u32New, 4);
                }
            };
#if defined(__x86_64__)
            // A quad whose four pixels lie in the drawer's clip (so in no
            // other drawer's) and in the depth surface takes its depth test
            // four lanes at a time for a four-byte layout whose depths are
            // below 2^31 (the 24-bit ones): the lanes' alpha tests first,
            // then the same clamp, the same rounding in double, the same
            // comparison, the depth written where a lane passes; then its
            // passed lanes' colours in turn.
            bool const bQuadDepth =
                bDepth && bZ4 && L.m_u32Max <= 0x7FFFFFFFu && g_bQuadDepth.load(std::memory_order_relaxed);
            // One limit for both the drawer's clip and the depth surface, as a quad handled whole
            // touches four pixels of the surface even where fewer are covered.
            TSI64 const   iQuadRight  = std::min<TSI64>(m_iClipRight, bDepth ? pDepth->Desc().Width : 0);
            TSI64 const   iQuadBottom = std::min<TSI64>(m_iClipBottom, bDepth ? pDepth->Desc().Height : 0);
            __m128i const vZMask      = _mm_set1_epi32(static_cast<TSI32>(u32ZMask));
            __m128i const vShift      = _mm_cvtsi32_si128(static_cast<TSI32>(L.m_u32Shift));
            __m128 const  vMinZ = _mm_set1_ps(fMinZ), vMaxZ = _mm_set1_ps(fMaxZ);
            __m128d const vMax = _mm_set1_pd(static_cast<TSF64>(L.m_u32Max));
#endif
            for (TSU32 q = 0; q < a_u32Quads; ++q)
            {
#if defined(__x86_64__)
                if constexpr (bDepth)
                    if (bQuadDepth && static_cast<TSI64>(m_arrQuadX[q]) >= m_iClipLeft &&
                        static_cast<TSI64>(m_arrQuadX[q]) + 1 < iQuadRight &&
                        static_cast<TSI64>(m_arrQuadY[q]) >= m_iClipTop &&
                        static_cast<TSI64>(m_arrQuadY[q]) + 1 < iQuadBottom)
                    {
                        // The lanes still in play, one bit each. The lanes without a bit are
                        // carried along through the registers but end up neither counted nor
                        // written.
                        TSU32 u32Live = m_arrQuadMask[q] & 0xFu;
                        // The lanes killed or failing the alpha test drop out first.
                        for (TSU32 l = 0; l < 4; ++l)
                            if ((u32Live & (1u << l)) &&
                                (m_arrLaneKilled[4 * q + l] ||
                                 (bAlphaTest &&
                                  !Compare(u32AlphaFunc, ToUnit8(m_arrLaneColour[4 * q + l][0][3]), u32AlphaRef))))
                                u32Live &= ~(1u << l);
                        if (u32Live == 0)
                            continue;
                        TSU32 const u32X = m_arrQuadX[q], u32Y = m_arrQuadY[q];
                        TSU8 *      pZ =
                            pZBits + static_cast<std::size_t>(u32Y) * uZPitch + static_cast<std::size_t>(u32X) * 4;
                        __m128 vZ = _mm_loadu_ps(m_arrLaneZ + 4 * q);
                        if (!bDepthGiven)
                            vZ = _mm_add_ps(vZ, _mm_set1_ps(m_arrQuadBias[q]));
                        // std::clamp: below the least the least, else above
                        // the most the most, else itself (NaN stays).
                        __m128 const vBelow = _mm_cmplt_ps(vZ, vMinZ);
                        // Kept apart from the lanes that were below, so that the two masks never
                        // overlap and the lower bound wins, as in std::clamp.
                        __m128 const vAbove = _mm_andnot_ps(vBelow, _mm_cmplt_ps(vMaxZ, vZ));
                        vZ                  = _mm_or_ps(_mm_and_ps(vBelow, vMinZ), _mm_andnot_ps(vBelow, vZ));
                        vZ                  = _mm_or_ps(_mm_and_ps(vAbove, vMaxZ), _mm_andnot_ps(vAbove, vZ));
                        // QuantiseDepth: 0 unless above 0, the most from 1 on.
                        __m128i const vPositive = _mm_castps_si128(_mm_cmpgt_ps(vZ, _mm_setzero_ps()));
                        __m128i const vWhole    = _mm_castps_si128(_mm_cmpge_ps(vZ, _mm_set1_ps(1.0f)));
                        __m128d const vHalf     = _mm_set1_pd(0.5);
                        // A register holds two doubles, so the four depths go in two halves. The
                        // conversion makes signed 32-bit integers, one reason for the limit of
                        // 2^31 on the layout's largest depth. Lanes at 1 or above, or not above 0,
                        // are given their fixed results just after.
                        __m128i const vLow = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(vZ), vMax), vHalf));
                        __m128i const vHigh =
                            _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(vZ, vZ)), vMax), vHalf));
                        __m128i vNew = _mm_unpacklo_epi64(vLow, vHigh);
                        vNew = _mm_or_si128(_mm_and_si128(vWhole, _mm_set1_epi32(static_cast<TSI32>(L.m_u32Max))),
                                            _mm_andnot_si128(vWhole, vNew));
                        vNew = _mm_and_si128(vPositive, vNew);
                        // Lanes 0 and 1 come from the quad's row and lanes 2 and 3 from the next,
                        // eight bytes each, which gives the stored words in the order of the
                        // lanes.
                        __m128i const vStored =
                            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<__m128i const *>(pZ)),
                                               _mm_loadl_epi64(reinterpret_cast<__m128i const *>(pZ + uZPitch)));
                        __m128i const vRef = _mm_srl_epi32(_mm_and_si128(vStored, vZMask), vShift);
                        __m128i const vAll = _mm_set1_epi32(-1);
                        __m128i       vPass;
                        // The instructions compare signed numbers, which is right here as depths
                        // stay below 2^31. Only greater and equal exist, so less swaps the
                        // operands and the other three invert a result.
                        switch (u32ZFunc)
                        {
                        case 1:
                            vPass = _mm_setzero_si128();
                            break;
                        case 2:
                            vPass = _mm_cmpgt_epi32(vRef, vNew);
                            break;
                        case 3:
                            vPass = _mm_cmpeq_epi32(vNew, vRef);
                            break;
                        case 4:
                            vPass = _mm_xor_si128(_mm_cmpgt_epi32(vNew, vRef), vAll);
                            break;
                        case 5:
                            vPass = _mm_cmpgt_epi32(vNew, vRef);
                            break;
                        case 6:
                            vPass = _mm_xor_si128(_mm_cmpeq_epi32(vNew, vRef), vAll);
                            break;
                        case 7:
                            vPass = _mm_xor_si128(_mm_cmpgt_epi32(vRef, vNew), vAll);
                            break;
                        default:
                            vPass = vAll;
                            break;
                        }
                        TSU32 const u32Pass = static_cast<TSU32>(_mm_movemask_ps(_mm_castsi128_ps(vPass))) & u32Live;
                        if (u32Pass == 0)
                            continue;
                        if (bZWrite)
                        {
                            __m128i const vLanes = _mm_setr_epi32((u32Pass & 1u) ? -1 : 0, (u32Pass & 2u) ? -1 : 0,
                                                                  (u32Pass & 4u) ? -1 : 0, (u32Pass & 8u) ? -1 : 0);
                            // Only the depth's bits are replaced. Whatever lies below them, such
                            // as the stencil, comes back from the stored word.
                            __m128i const vWritten =
                                _mm_or_si128(_mm_andnot_si128(vZMask, vStored), _mm_sll_epi32(vNew, vShift));
                            __m128i const vOut =
                                _mm_or_si128(_mm_and_si128(vLanes, vWritten), _mm_andnot_si128(vLanes, vStored));
                            // All four words go back to memory, the lanes that failed with the
                            // value just read, so that the pixels around a partly covered quad
                            // keep their depth.
                            _mm_storel_epi64(reinterpret_cast<__m128i *>(pZ), vOut);
                            _mm_storel_epi64(reinterpret_cast<__m128i *>(pZ + uZPitch), _mm_unpackhi_epi64(vOut, vOut));
                        }
                        // The number of bits set in each four-bit mask, so that the lanes that
                        // passed are counted without a loop.
                        constexpr TSU8 arrBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
                        m_u64Passed += arrBits[u32Pass];
                        if constexpr (!bColour)
                            continue;
                        for (TSU32 l = 0; l < 4; ++l)
                            if (u32Pass & (1u << l))
                                WriteLaneColour(4 * q + l, u32X + (l & 1), u32Y + (l >> 1));
                        continue;
                    }
#endif
                for (TSU32 l = 0; l < 4; ++l)
                {
                    TSU32 const uLane = 4 * q + l;
                    // The one-lane route: for 16-bit and 32-bit depths, for draws without a depth
                    // test, and for quads that hang over the side of the clip. The steps and their
                    // order match the four-lane route.
                    if (!(m_arrQuadMask[q] & (1u << l)) || m_arrLaneKilled[uLane])
                        continue;
                    if (bAlphaTest && !Compare(u32AlphaFunc, ToUnit8(m_arrLaneColour[uLane][0][3]), u32AlphaRef))
                        continue;
                    TSU32 const u32X = m_arrQuadX[q] + (l & 1);
                    TSU32 const u32Y = m_arrQuadY[q] + (l >> 1);
                    if constexpr (bDepth)
                    {
                        TSU8 * pZ = pZBits + static_cast<std::size_t>(u32Y) * uZPitch +
                                    static_cast<std::size_t>(u32X) * L.m_u32Bytes;
                        // Zeroed because a two-byte layout fills only the lower half of the word,
                        // and the masks work on all of it.
                        TSU32 u32Stored = 0;
                        // The four-byte layouts (the common ones) copied
                        // by a fixed size, not a call per pixel.
                        if (bZ4)
                            std::memcpy(&u32Stored, pZ, 4);
                        else
                            std::memcpy(&u32Stored, pZ, L.m_u32Bytes);
                        TSF32 const fLaneZ = bDepthGiven ? m_arrLaneZ[uLane] : m_arrLaneZ[uLane] + m_arrQuadBias[q];
                        TSU32 const u32New = QuantiseDepth(std::clamp(fLaneZ, fMinZ, fMaxZ), L.m_u32Max);
                        if (!Compare(u32ZFunc, u32New, (u32Stored & u32ZMask) >> L.m_u32Shift))
                            continue;
                        if (bZWrite)
                        {
                            TSU32 const u32Written = (u32Stored & ~u32ZMask) | (u32New << L.m_u32Shift);
                            // An unchanged word is not stored, which spares the write where a
                            // pixel of equal depth passes again.
                            if (u32Written != u32Stored)
                            {
                                if (bZ4)
                                    std::memcpy(pZ, &u32Written, 4);
                                else
                                    std::memcpy(pZ, &u32Written, L.m_u32Bytes);
                            }
                        }
                    }
                    ++m_u64Passed;
                    WriteLaneColour(uLane, u32X, u32Y);
                }
            }
        }

        bool CTileDrawer::BatchFailsDepth(TSU32 a_u32Quads) const
        {
            SDepthLayout const & L       = m_D.m_DepthLayout;
            CSurface *           pDepth  = m_D.m_pDepth;
            TSU32 const          u32Mask = L.m_u32Max << L.m_u32Shift;
            // Only covered lanes are looked at, and the first that could pass settles it. The
            // reasoning covers quads that overlap: if no pixel passes against the buffer as it is,
            // none writes a depth, so later pixels of the batch meet the same stored values.
            for (TSU32 q = 0; q < a_u32Quads; ++q)
                for (TSU32 l = 0; l < 4; ++l)
                {
                    if (!(m_arrQuadMask[q] & (1u << l)))
                        continue;
                    TSU32 const  u32X   = m_arrQuadX[q] + (l & 1);
                    TSU32 const  u32Y   = m_arrQuadY[q] + (l >> 1);
                    TSU8 const * pPixel = pDepth->Bits() + static_cast<std::size_t>(u32Y) * pDepth->Pitch() +
                                          static_cast<std::size_t>(u32X) * L.m_u32Bytes;
                    TSU32 u32Stored = 0;
                    std::memcpy(&u32Stored, pPixel, L.m_u32Bytes);
                    // As WritePixel compares it.
                    TSF32 const fZ = std::clamp(m_arrLaneZ[4 * q + l] + m_arrQuadBias[q], m_D.m_State.m_Viewport.MinZ,
                                                m_D.m_State.m_Viewport.MaxZ);
                    TSU32 const u32New = QuantiseDepth(fZ, L.m_u32Max);
                    if (Compare(m_D.m_pRS[D3DRS_ZFUNC], u32New, (u32Stored & u32Mask) >> L.m_u32Shift))
                        return false;
                }
            return true;
        }

        void CTileDrawer::WritePixel(TSU32 a_u32X, TSU32 a_u32Y, TSF32 const (*a_pColours)[4], TSF32 a_fZ,
                                     bool a_bFront)
        {
            TSU32 const * pRS = m_D.m_pRS;
            // Alpha test on the first colour.
            if (m_D.m_bAlphaTest &&
                !Compare(pRS[D3DRS_ALPHAFUNC], ToUnit8(a_pColours[0][3]), pRS[D3DRS_ALPHAREF] & 0xFF))
                return;
            // Stencil, then depth: a failed test keeps the colour and may
            // still change the stencil. Without either the depth surface
            // is left as it is.
            if (m_D.m_bDepthWork)
            {
                CSurface *           pDepth = m_D.m_pDepth;
                SDepthLayout const & L      = m_D.m_DepthLayout;
                TSU8 *               pPixel = pDepth->Bits() + static_cast<std::size_t>(a_u32Y) * pDepth->Pitch() +
                                static_cast<std::size_t>(a_u32X) * L.m_u32Bytes;
                TSU32 u32Stored = 0;
                std::memcpy(&u32Stored, pPixel, L.m_u32Bytes);
                // Store compares with this word at the end, so several changes to depth and
                // stencil make at most one write.
                TSU32 const u32Before  = u32Stored;
                bool const  bStencil   = m_D.m_bStencil;
                // The second set of stencil states applies only to triangles facing away, and only
                // in the two-sided mode; otherwise both faces use the first set.
                bool const  bBack      = bStencil && pRS[D3DRS_TWOSIDEDSTENCILMODE] && !a_bFront;
                TSU32 const u32Ref     = pRS[D3DRS_STENCILREF] & L.m_u32StencilMax;
                TSU32 const u32Stencil = u32Stored & L.m_u32StencilMax;
                auto        Stencil    = [&](TSU32 a_u32FrontOp, TSU32 a_u32BackOp)
                {
                    TSU32 const u32New =
                        StencilOp(pRS[bBack ? a_u32BackOp : a_u32FrontOp], u32Stencil, u32Ref, L.m_u32StencilMax);
                    // The operation works on the whole stored stencil, and the write mask then
                    // chooses the bits that change. A stored 0x3F raised by one is 0x40; with a
                    // write mask of 0x0F only the low bits are taken over, so 0x30 is kept.
                    TSU32 const u32Write = pRS[D3DRS_STENCILWRITEMASK] & L.m_u32StencilMax;
                    u32Stored            = (u32Stored & ~u32Write) | (u32New & u32Write);
                };
                auto Store = [&]
                {
                    if (u32Stored != u32Before)
                        std::memcpy(pPixel, &u32Stored, L.m_u32Bytes);
                };
                if (bStencil)
                {
                    // The read mask is applied to both sides. The reference is the first operand,
                    // so a function of less passes where the reference is below the stored value.
                    TSU32 const u32Mask = pRS[D3DRS_STENCILMASK];
                    if (!Compare(pRS[bBack ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC], u32Ref & u32Mask,
                                 u32Stencil & u32Mask))
                    {
                        Stencil(D3DRS_STENCILFAIL, D3DRS_CCW_STENCILFAIL);
                        Store();
                        return;
                    }
                }
                if (pRS[D3DRS_ZENABLE])
                {
                    TSU32 const u32Mask = L.m_u32Max << L.m_u32Shift;
                    TSU32 const u32Old  = (u32Stored & u32Mask) >> L.m_u32Shift;
                    // The bias may push a depth out of the viewport's range, so it is limited
                    // before it is rounded, as in the batch's tests.
                    TSF32 const fZ      = std::clamp(a_fZ, m_D.m_State.m_Viewport.MinZ, m_D.m_State.m_Viewport.MaxZ);
                    TSU32 const u32New  = QuantiseDepth(fZ, L.m_u32Max);
                    if (!Compare(pRS[D3DRS_ZFUNC], u32New, u32Old))
                    {
                        // A pixel that fails here changes only the stencil, and the function
                        // returns before the count and the colours.
                        if (bStencil)
                            Stencil(D3DRS_STENCILZFAIL, D3DRS_CCW_STENCILZFAIL);
                        Store();
                        return;
                    }
                    if (pRS[D3DRS_ZWRITEENABLE])
                        u32Stored = (u32Stored & ~u32Mask) | (u32New << L.m_u32Shift);
                }
                // Also reached with the depth test switched off: a pixel that passed the stencil
                // then counts as passing the depth.
                if (bStencil)
                    Stencil(D3DRS_STENCILPASS, D3DRS_CCW_STENCILPASS);
                Store();
            }
            // What an occlusion query counts: the tests passed, whatever
            // the colour writes below do.
            ++m_u64Passed;
            for (TSU32 w = 0; w < m_D.m_u32Writes; ++w)
            {
                CRasteriser::SColourWrite const & W            = m_D.m_arrWrites[w];
                TSU32 const                       u32WriteMask = W.m_u32Mask;
                CSurface *                        pTarget      = W.m_pTarget;
                D3DFORMAT const                   enuFormat    = W.m_enuFormat;
                bool const                        bFast        = W.m_bFast;
                bool const                        bFloat       = W.m_bFloat;
                TSF32 const *                     pColour      = a_pColours[W.m_u32Target];
                TSU8 * pPixel = pTarget->Bits() + static_cast<std::size_t>(a_u32Y) * pTarget->Pitch() +
                                static_cast<std::size_t>(a_u32X) * W.m_u32Bytes;
                TSU32 u32Old = 0;
                TSF32 arrDst[4];
                // An 8-bit target needs all four channels in the mask for this shortcut, R32F only
                // the red one, as it has no other. sRGB writes may take it too, since they need
                // nothing from the target.
                if (!m_D.m_bBlend && (bFast || bFloat) &&
                    (u32WriteMask & (bFast ? 0xFu : 0x1u)) == (bFast ? 0xFu : 0x1u))
                {
                    // Written whole without a blend: what was there is not read.
                    TSF32 arrOut[4];
                    // Float targets keep values outside 0 to 1; only the 8-bit ones are limited.
                    for (TSU32 c = 0; c < 4; ++c)
                        arrOut[c] = bFast ? Saturate(pColour[c]) : pColour[c];
                    if (m_D.m_bSrgbWrite)
                        for (TSU32 c = 0; c < 3; ++c)
                            arrOut[c] = LinearToSrgb(arrOut[c]);
                    if (bFloat)
                    {
                        std::memcpy(pPixel, &arrOut[0], 4);
                        continue;
                    }
                    TSU32 u32New = ToUnit8(arrOut[2]) | (ToUnit8(arrOut[1]) << 8) | (ToUnit8(arrOut[0]) << 16) |
                                   (ToUnit8(arrOut[3]) << 24);
                    if (enuFormat == D3DFMT_X8R8G8B8)
                        u32New |= 0xFF000000u;
                    std::memcpy(pPixel, &u32New, 4);
                    continue;
                }
                if (bFast)
                {
                    std::memcpy(&u32Old, pPixel, 4);
                    UnpackColour(u32Old, arrDst);
                    if (enuFormat == D3DFMT_X8R8G8B8)
                        arrDst[3] = 1.0f;
                }
                else if (bFloat)
                {
                    std::memcpy(&arrDst[0], pPixel, 4);
                    // R32F has no other channels; reading them as 1 gives blends that use the
                    // target's alpha an opaque target.
                    arrDst[1] = arrDst[2] = arrDst[3] = 1.0f;
                }
                else
                    image::DecodeArea(enuFormat, pPixel, pTarget->Pitch(), 1, 1, arrDst);
                TSF32 arrSrc[4];
                for (TSU32 c = 0; c < 4; ++c)
                    arrSrc[c] = bFast ? Saturate(pColour[c]) : pColour[c];
                TSF32 arrOut[4] = {arrSrc[0], arrSrc[1], arrSrc[2], arrSrc[3]};
                if (m_D.m_bBlend && m_D.m_u32BlendKind == 1)
                {
                    // As BlendFactor and BlendOp give it: source times 0
                    // plus the target times the source.
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        TSF32 const fS = arrSrc[c] * 0.0f;
                        TSF32 const fD = arrDst[c] * arrSrc[c];
                        arrOut[c]      = fS + fD;
                    }
                }
                else if (m_D.m_bBlend && m_D.m_u32BlendKind == 2)
                {
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        TSF32 const fS = arrSrc[c] * 1.0f;
                        TSF32 const fD = arrDst[c] * 1.0f;
                        arrOut[c]      = fS + fD;
                    }
                }
                else if (m_D.m_bBlend)
                {
                    // The general blend, channel by channel, since separate alpha blending may
                    // give the alpha other factors and another operation than the colours.
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        TSU32 const uS = m_D.m_arrBlendSrc[c], uD = m_D.m_arrBlendDst[c], uOp = m_D.m_arrBlendOp[c];
                        TSF32 const fS = arrSrc[c] * BlendFactor(uS, arrSrc, arrDst, m_D.m_arrBlendConst, c);
                        TSF32 const fD =
                            arrDst[c] * (uD == 12   ? 1.0f - arrSrc[3]
                                         : uD == 13 ? arrSrc[3]
                                                    : BlendFactor(uD, arrSrc, arrDst, m_D.m_arrBlendConst, c));
                        arrOut[c] = uOp == 4 || uOp == 5 ? BlendOp(uOp, arrSrc[c], arrDst[c]) : BlendOp(uOp, fS, fD);
                    }
                }
                // The curve is applied to the blended result and not to the source, and to the
                // three colours only; the alpha is stored linear.
                if (m_D.m_bSrgbWrite)
                    for (TSU32 c = 0; c < 3; ++c)
                        arrOut[c] = LinearToSrgb(arrOut[c]);
                if (!bFast)
                {
                    // Any other format through its codec, the masked
                    // channels kept.
                    for (TSU32 c = 0; c < 4; ++c)
                        if (!(u32WriteMask & (1u << c)))
                            arrOut[c] = arrDst[c];
                    if (bFloat)
                        std::memcpy(pPixel, &arrOut[0], 4);
                    else
                        image::EncodeArea(enuFormat, arrOut, 1, 1, pPixel, pTarget->Pitch());
                    continue;
                }
                // The 8-bit words are merged byte by byte, so a channel outside the mask keeps its
                // old bits without passing through a float.
                TSU32 const arrShift[4] = {16, 8, 0, 24};
                TSU32       u32New      = u32Old;
                for (TSU32 c = 0; c < 4; ++c)
                    if (u32WriteMask & (1u << c))
                        u32New = (u32New & ~(0xFFu << arrShift[c])) | (ToUnit8(arrOut[c]) << arrShift[c]);
                if (enuFormat == D3DFMT_X8R8G8B8)
                    u32New |= 0xFF000000u;
                std::memcpy(pPixel, &u32New, 4);
            }
        }

        CRasteriser::~CRasteriser() = default;

        bool CRasteriser::SetUpTargets()
        {
            // Targets of a format that cannot be written pixel by pixel are left empty rather than
            // failing the draw. It is given up only when no target remains or the clip is empty;
            // Run then returns at once, and the draw counts no pixels.
            bool bAny = false;
            for (TSU32 i = 0; i < g_u32RenderTargets; ++i)
            {
                CSurface * pTarget = m_State.m_arrRenderTargets[i];
                if (!pTarget)
                    continue;
                D3DFORMAT const enuFormat = pTarget->Desc().Format;
                TSU32           u32Bytes = 0, u32Edge = 0;
                // Any format the codecs write pixel by pixel; the usual ones
                // straight.
                bool const bFast = enuFormat == D3DFMT_A8R8G8B8 || enuFormat == D3DFMT_X8R8G8B8;
                // An edge of 1 leaves out block-compressed formats, where a pixel has no address
                // of its own. The bound of 16 bytes is four floats, and the pitch has to hold a
                // whole row, because addresses are computed as y * pitch + x * bytes.
                if (bFast || (image::GetLayout(enuFormat, u32Bytes, u32Edge) && u32Edge == 1 && u32Bytes > 0 &&
                              u32Bytes <= 16 && image::CanConvert(enuFormat) &&
                              static_cast<TSU64>(u32Bytes) * pTarget->Desc().Width <= pTarget->Pitch()))
                {
                    m_arrTargets[i]    = pTarget;
                    m_arrFastTarget[i] = bFast;
                    bAny               = true;
                }
            }
            if (!bAny)
                return false;
            CSurface const & First = *(m_State.m_arrRenderTargets[0] ? m_State.m_arrRenderTargets[0] : m_arrTargets[0]);
            D3DVIEWPORT9 const & Viewport = m_State.m_Viewport;
            // Held to 2^30 before the cast, so that a huge unsigned offset becomes an empty clip
            // and not a negative left side.
            m_iClipLeft                   = static_cast<TSI32>(std::min<TSU32>(Viewport.X, 1u << 30));
            m_iClipTop                    = static_cast<TSI32>(std::min<TSU32>(Viewport.Y, 1u << 30));
            // Added in 64 bits, because X plus Width may pass 2^32 and would wrap round to a small
            // right side.
            m_iClipRight                  = static_cast<TSI32>(
                std::min<TSU64>(static_cast<TSU64>(Viewport.X) + Viewport.Width, First.Desc().Width));
            m_iClipBottom = static_cast<TSI32>(
                std::min<TSU64>(static_cast<TSU64>(Viewport.Y) + Viewport.Height, First.Desc().Height));
            for (CSurface * pTarget : m_arrTargets)
                if (pTarget)
                {
                    m_iClipRight  = std::min(m_iClipRight, static_cast<TSI32>(pTarget->Desc().Width));
                    m_iClipBottom = std::min(m_iClipBottom, static_cast<TSI32>(pTarget->Desc().Height));
                }
            // The scissor can only make the clip smaller: the left and top sides never drop below
            // the viewport's, which keeps them from going negative.
            if (m_pRS[D3DRS_SCISSORTESTENABLE])
            {
                m_iClipLeft   = std::max(m_iClipLeft, static_cast<TSI32>(m_State.m_Scissor.left));
                m_iClipTop    = std::max(m_iClipTop, static_cast<TSI32>(m_State.m_Scissor.top));
                m_iClipRight  = std::min(m_iClipRight, static_cast<TSI32>(m_State.m_Scissor.right));
                m_iClipBottom = std::min(m_iClipBottom, static_cast<TSI32>(m_State.m_Scissor.bottom));
            }
            if (m_iClipLeft >= m_iClipRight || m_iClipTop >= m_iClipBottom)
                return false;
            m_pDepth = m_State.m_pDepthStencil;
            if (m_pDepth)
            {
                m_DepthLayout = DepthLayout(m_pDepth->Desc().Format);
                // A depth surface smaller than the target is not used.
                if (m_DepthLayout.m_u32Bytes == 0 || m_pDepth->Desc().Width < static_cast<TSU32>(m_iClipRight) ||
                    m_pDepth->Desc().Height < static_cast<TSU32>(m_iClipBottom))
                    m_pDepth = nullptr;
            }
            return true;
        }

        void CRasteriser::SetUpSamplers()
        {
            for (TSU32 s = 0; s < g_u32Samplers; ++s)
            {
                IDirect3DBaseTexture9 * pTexture = m_State.m_arrTextures[s];
                // A texture that cannot be turned into one the shader reads is left out, and the
                // sampler gets no texture here. The address points into this object's array, which
                // lasts as long as the draw.
                if (pTexture && MakeShaderTexture(pTexture, m_arrTextures[s]))
                    m_arrSamplers[s].m_pTexture = &m_arrTextures[s];
                for (TSU32 i = 0; i < g_u32SamplerStates; ++i)
                    m_arrSamplers[s].m_arrStates[i] = m_State.m_arrSamplerStates[s][i];
            }
        }

        void CRasteriser::SetUpKeys(std::vector<SElement> const & a_arrElements)
        {
            for (SElement const & Element : a_arrElements)
                if (Element.m_u8Usage == g_u8UsagePositionT)
                    m_bPreTransformed = true;
            // Positions already on the screen need no vertex program, even if one is set. The
            // later steps look at m_pVertexProgram, so this has to come before the varyings are
            // chosen below.
            if (m_bPreTransformed)
                m_pVertexProgram = nullptr;
            // Fog: by the pixel's depth (the table) before the vertex factor;
            // none after a pixel program of the third version.
            bool const bProgramFog = !m_pPixelProgram || !m_State.m_pPixelShader ||
                                     m_State.m_pPixelShader->Tokens().empty() ||
                                     ((m_State.m_pPixelShader->Tokens()[0] >> 8) & 0xFF) < 3;
            // The program's version comes from its first token, with the major number in bits 8 to
            // 15. Table fog wins over vertex fog. A draw with neither mode, no vertex program and
            // no pre-transformed vertices has no source for a factor and stays without fog.
            if (m_pRS[D3DRS_FOGENABLE] && bProgramFog)
            {
                if (m_pRS[D3DRS_FOGTABLEMODE] != 0)
                    m_u32Fog = 2;
                else if (m_pVertexProgram || m_bPreTransformed || m_pRS[D3DRS_FOGVERTEXMODE] != 0)
                    m_u32Fog = 1;
                UnpackColour(m_pRS[D3DRS_FOGCOLOR], m_arrFogColour);
                // A projection that carries z into w is a perspective one, and its w is the view
                // depth. With any other w tells nothing about distance, and the pixel's depth is
                // used.
                m_bFogByW = m_bPreTransformed || m_State.m_Projection.m[2][3] != 0.0f;
            }

            // The varyings: a vertex program's outputs, or what the fixed
            // function passes on.
            std::vector<SVaryingKey> arrAll;
            // Position and point size are left out, as they have their own place in a vertex row
            // and are not interpolated as varyings.
            if (m_pVertexProgram)
            {
                for (SShaderDeclaration const & Output : m_pVertexProgram->m_arrOutputs)
                    if (!(Output.m_u8Usage == EShaderUsage_Position && Output.m_u8UsageIndex == 0) &&
                        Output.m_u8Usage != EShaderUsage_PointSize)
                        arrAll.push_back({Output.m_u8Usage, Output.m_u8UsageIndex});
            }
            else
            {
                arrAll.push_back({EShaderUsage_Color, 0});
                arrAll.push_back({EShaderUsage_Color, 1});
                for (TSU8 t = 0; t < 8; ++t)
                    arrAll.push_back({EShaderUsage_TexCoord, t});
                arrAll.push_back({EShaderUsage_Fog, 0});
            }
            // Only what the pixels read is carried (and interpolated).
            for (SVaryingKey const & Key : arrAll)
            {
                bool bNeeded = false;
                if (m_pPixelProgram)
                {
                    for (SShaderDeclaration const & Input : m_pPixelProgram->m_arrInputs)
                        bNeeded =
                            bNeeded || (Input.m_u8Usage == Key.m_u8Usage && Input.m_u8UsageIndex == Key.m_u8Index);
                }
                else if (Key.m_u8Usage == EShaderUsage_Color)
                    bNeeded = Key.m_u8Index <= 1;
                else if (Key.m_u8Usage == EShaderUsage_TexCoord)
                {
                    // Coordinates are needed only up to the first disabled stage, where the
                    // cascade ends, and only for stages with a texture. The lower 16 bits of the
                    // state name the set, held to 7; SetUpPixels reads it the same way and so
                    // finds the key kept here.
                    for (TSU32 s = 0; s < g_u32Stages; ++s)
                    {
                        TSU32 const * pStage = m_State.m_arrStageStates[s];
                        if (pStage[D3DTSS_COLOROP] == D3DTOP_DISABLE)
                            break;
                        bNeeded =
                            bNeeded || (m_State.m_arrTextures[s] &&
                                        std::min<TSU32>(pStage[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7) == Key.m_u8Index);
                    }
                }
                if (Key.m_u8Usage == EShaderUsage_Fog && Key.m_u8Index == 0 && m_u32Fog == 1)
                    bNeeded = true;
                // The limit is what the lanes' rows and Scan's corner arrays are sized for. Keys
                // past it are dropped, and Slot then answers -1 for them.
                if (bNeeded && m_arrKeys.size() < g_u32ShaderMaxIO)
                    m_arrKeys.push_back(Key);
            }
            m_u32Vary   = static_cast<TSU32>(m_arrKeys.size());
            m_u32Stride = g_u32VaryingBase + 4 * m_u32Vary;
            // Pre-transformed vertices have no clip-space position to measure against a plane, so
            // their mask stays empty.
            if (!m_bPreTransformed)
                m_u32ClipPlanes = m_pRS[D3DRS_CLIPPLANEENABLE] & ((1u << g_u32ClipPlanes) - 1);
        }

        void CRasteriser::SetUpPixels()
        {
            // A key's index, or -1 when the draw does not carry it. The callers treat -1 as a
            // value to be replaced by a default, not as an error.
            auto Slot = [&](TSU8 a_u8Usage, TSU8 a_u8Index) -> TSI32
            {
                for (std::size_t k = 0; k < m_arrKeys.size(); ++k)
                    if (m_arrKeys[k].m_u8Usage == a_u8Usage && m_arrKeys[k].m_u8Index == a_u8Index)
                        return static_cast<TSI32>(k);
                return -1;
            };
            m_iFog = Slot(EShaderUsage_Fog, 0);
            UnpackColour(m_pRS[D3DRS_BLENDFACTOR], m_arrBlendConst);
            // Each key's components the pixels take: the ones the program
            // reads of the inputs it feeds, the fog's, every one for the
            // fixed stages.
            TSU8 arrKeyRead[g_u32ShaderMaxIO];
            // With a program nothing is needed until one of its inputs is seen to be read; the
            // fixed stages have no such list and take all four components of every key.
            std::fill(std::begin(arrKeyRead), std::end(arrKeyRead), TSU8{m_pPixelProgram ? TSU8{0} : TSU8{0xF}});
            if (m_iFog >= 0)
                arrKeyRead[m_iFog] = 0xF;
            if (m_pPixelProgram)
            {
                TSU8 arrRead[g_u32ShaderMaxIO];
                ShaderInputsRead(*m_pPixelProgram, arrRead);
                for (SShaderDeclaration const & Input : m_pPixelProgram->m_arrInputs)
                {
                    TSI32 const iKey = Slot(Input.m_u8Usage, Input.m_u8UsageIndex);
                    // Added to what is there, since two inputs may be fed by one key. An input
                    // register too high for the table counts as read in full, which costs some
                    // work but drops nothing.
                    if (iKey >= 0)
                        arrKeyRead[iKey] = static_cast<TSU8>(
                            arrKeyRead[iKey] |
                            (Input.m_u8Register < g_u32ShaderMaxIO ? arrRead[Input.m_u8Register] : 0xF));
                }
            }
            m_arrVaryRows.clear();
            // The order must ascend, as the drawer's constructor walks the list beside the rows.
            // Key 1 with only its first two components read adds the rows 4 and 5.
            for (TSU32 k = 0; k < m_u32Vary; ++k)
                for (TSU32 c = 0; c < 4; ++c)
                    if (arrKeyRead[k] & (1u << c))
                        m_arrVaryRows.push_back(4 * k + c);
            if (m_pPixelProgram)
            {
                for (SShaderDeclaration const & Input : m_pPixelProgram->m_arrInputs)
                {
                    TSI32 const iKey = Slot(Input.m_u8Usage, Input.m_u8UsageIndex);
                    if (iKey >= 0)
                        m_arrPixelInputs.emplace_back(Input.m_u8Register, static_cast<TSU32>(iKey));
                }
                m_u32Colours = 0;
                for (TSU32 i = 0; i < g_u32RenderTargets; ++i)
                {
                    m_arrColourOutput[i] = m_pPixelProgram->FindOutput(EShaderUsage_Color, static_cast<TSU8>(i));
                    // The last one found decides, so the number is the highest target plus one and
                    // includes any gaps below it.
                    if (m_arrColourOutput[i] >= 0)
                        m_u32Colours = i + 1;
                }
                m_iDepthOutput = m_pPixelProgram->FindOutput(EShaderUsage_Depth, 0);
                bool const bKills =
                    std::any_of(m_pPixelProgram->m_arrCode.begin(), m_pPixelProgram->m_arrCode.end(),
                                [](SShaderInstruction const & a_Code) { return a_Code.m_enuOp == EShaderOp::Texkill; });
                bool bWrites = false;
                // This must follow the loop above: WriteMask compares the target with
                // m_u32Colours.
                for (TSU32 i = 0; i < g_u32RenderTargets; ++i)
                    bWrites = bWrites || WriteMask(i) != 0;
                bool const bColoursOnly = m_iDepthOutput < 0 && !bKills && !m_pRS[D3DRS_ALPHATESTENABLE];
                // With nothing written the program can be skipped altogether. With colours written
                // it can be skipped for a batch that lies behind the depth buffer, which needs a
                // depth test to be active.
                m_bProgramUnseen        = bColoursOnly && !bWrites;
                m_bEarlyDepth           = bColoursOnly && m_pDepth && m_pRS[D3DRS_ZENABLE];
                return;
            }
            UnpackColour(m_pRS[D3DRS_TEXTUREFACTOR], m_arrFactor);
            m_iDiffuse  = Slot(EShaderUsage_Color, 0);
            m_iSpecular = Slot(EShaderUsage_Color, 1);
            m_bSpecular = m_pRS[D3DRS_SPECULARENABLE] != 0;
            for (TSU32 s = 0; s < g_u32Stages; ++s)
            {
                TSU32 const * pStage = m_State.m_arrStageStates[s];
                // The cascade ends at the first disabled stage, whatever the later ones hold, so
                // m_u32Stages is the count of a run without gaps.
                if (pStage[D3DTSS_COLOROP] == D3DTOP_DISABLE)
                    break;
                SStage & Stage        = m_arrStages[m_u32Stages++];
                Stage.m_u32ColourOp   = pStage[D3DTSS_COLOROP];
                Stage.m_u32ColourArg1 = pStage[D3DTSS_COLORARG1];
                Stage.m_u32ColourArg2 = pStage[D3DTSS_COLORARG2];
                Stage.m_u32AlphaOp    = pStage[D3DTSS_ALPHAOP];
                Stage.m_u32AlphaArg1  = pStage[D3DTSS_ALPHAARG1];
                Stage.m_u32AlphaArg2  = pStage[D3DTSS_ALPHAARG2];
                Stage.m_bToTemp       = pStage[D3DTSS_RESULTARG] == 5;
                // SetUpSamplers has to come before this. Both the texture and its top level are
                // required, as the level of detail is measured on that level.
                Stage.m_bTexture =
                    m_arrSamplers[s].m_pTexture != nullptr && !m_arrSamplers[s].m_pTexture->m_arrLevels.empty();
                Stage.m_iCoordKey = Slot(EShaderUsage_TexCoord,
                                         static_cast<TSU8>(std::min<TSU32>(pStage[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7)));
            }
        }

        void CRasteriser::SetUpWrites()
        {
            m_u32Writes = 0;
            for (TSU32 i = 0; i < g_u32RenderTargets; ++i)
            {
                // The masks depend on the colours SetUpPixels found, so this runs after it.
                // Targets that get nothing are left out, and the pixel loops need no test for
                // them.
                TSU32 const u32Mask = WriteMask(i);
                if (!u32Mask)
                    continue;
                SColourWrite & W = m_arrWrites[m_u32Writes++];
                W.m_u32Target    = i;
                W.m_u32Mask      = u32Mask;
                W.m_pTarget      = m_arrTargets[i];
                W.m_enuFormat    = W.m_pTarget->Desc().Format;
                W.m_bFast        = m_arrFastTarget[i];
                // A depth image's or a shadow map's one float, read and
                // written as the codec does (red as it is, the others 1).
                W.m_bFloat    = !W.m_bFast && W.m_enuFormat == D3DFMT_R32F;
                W.m_u32Bytes  = 4;
                TSU32 u32Edge = 1;
                if (!W.m_bFast && !W.m_bFloat)
                    image::GetLayout(W.m_enuFormat, W.m_u32Bytes, u32Edge);
            }
            m_bAlphaTest         = m_pRS[D3DRS_ALPHATESTENABLE] != 0;
            m_bBlend             = m_pRS[D3DRS_ALPHABLENDENABLE] != 0;
            m_bSrgbWrite         = m_pRS[D3DRS_SRGBWRITEENABLE] != 0;
            // The stencil needs bits in the depth format, not just its render state: with D24X8
            // the state may be on and nothing is done.
            m_bStencil           = m_pDepth && m_pRS[D3DRS_STENCILENABLE] && m_DepthLayout.m_u32StencilMax != 0;
            m_bDepthWork         = m_pDepth && (m_bStencil || m_pRS[D3DRS_ZENABLE]);
            bool const bSeparate = m_pRS[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
            TSU32      u32SrcF = m_pRS[D3DRS_SRCBLEND], u32DstF = m_pRS[D3DRS_DESTBLEND];
            // Both-source-alpha sets the destination's factor too.
            if (u32SrcF == 12)
                u32DstF = 13;
            else if (u32SrcF == 13)
                u32DstF = 12;
            for (TSU32 c = 0; c < 4; ++c)
            {
                // Only the alpha channel, and only in the separate mode, takes its own states; the
                // three colours share one set.
                bool const bAlpha = c == 3 && bSeparate;
                m_arrBlendSrc[c]  = bAlpha ? m_pRS[D3DRS_SRCBLENDALPHA] : u32SrcF;
                m_arrBlendDst[c]  = bAlpha ? m_pRS[D3DRS_DESTBLENDALPHA] : u32DstF;
                m_arrBlendOp[c]   = bAlpha ? m_pRS[D3DRS_BLENDOPALPHA] : m_pRS[D3DRS_BLENDOP];
            }
            auto const AllChannels = [&](TSU32 a_u32Src, TSU32 a_u32Dst)
            {
                // The alpha is compared too: separate alpha blending with other factors falls back
                // to the general blend, while the same values set twice still get the quick loop.
                for (TSU32 c = 0; c < 4; ++c)
                    if (m_arrBlendSrc[c] != a_u32Src || m_arrBlendDst[c] != a_u32Dst || m_arrBlendOp[c] != 1)
                        return false;
                return true;
            };
            m_u32BlendKind = AllChannels(1, 3)   ? 1
                             : AllChannels(2, 2) ? 2
                             : AllChannels(2, 6) ? 3
                             : AllChannels(5, 6) ? 4
                                                 : 0;
            // The float target only written whole without a blend; no
            // colour target at all only behind a depth test.
            bool const bFastWrite = m_u32Writes == 1 && m_arrWrites[0].m_bFast && (!m_bBlend || m_u32BlendKind != 0);
            bool const bFloatWrite =
                m_u32Writes == 1 && m_arrWrites[0].m_bFloat && !m_bBlend && (m_arrWrites[0].m_u32Mask & 1u) != 0;
            bool const bDepthOnly = m_u32Writes == 0 && m_bDepthWork;
            // A stencil, an sRGB write, a second target, an unusual blend or an unusual format
            // sends the pixels through WritePixel one by one. The conditions here must cover all
            // that WriteBatchAs leaves out, as it does not test for them again.
            m_bBatchWrite         = !m_bStencil && !m_bSrgbWrite && (bFastWrite || bFloatWrite || bDepthOnly);
        }

        void CRasteriser::FixedVertex(TSF32 const (*a_pInputs)[4], SElement const * a_pElements, TSU32 a_u32Elements,
                                      TSF32 * a_pVertex)
        {
            TSF32 const * pPosition   = nullptr;
            TSF32 const * pNormal     = nullptr;
            TSF32 const   arrWhite[4] = {1, 1, 1, 1};
            TSF32 const   arrBlack[4] = {0, 0, 0, 0};
            TSF32 const * pDiffuse    = arrWhite;
            TSF32 const * pSpecular   = arrBlack;
            TSF32 const * pSize       = nullptr;
            TSF32 const * arrTex[8]   = {};
            // Each element's decoded value is matched to its role by usage and index. If two claim
            // the same role the later one wins, and elements without a role here are ignored.
            for (TSU32 e = 0; e < a_u32Elements; ++e)
            {
                SElement const & Element = a_pElements[e];
                if (Element.m_u8Usage == EShaderUsage_Position || Element.m_u8Usage == g_u8UsagePositionT)
                    pPosition = a_pInputs[e];
                else if (Element.m_u8Usage == EShaderUsage_Normal && Element.m_u8UsageIndex == 0)
                    pNormal = a_pInputs[e];
                else if (Element.m_u8Usage == EShaderUsage_Color && Element.m_u8UsageIndex == 0)
                    pDiffuse = a_pInputs[e];
                else if (Element.m_u8Usage == EShaderUsage_Color && Element.m_u8UsageIndex == 1)
                    pSpecular = a_pInputs[e];
                else if (Element.m_u8Usage == EShaderUsage_PointSize && Element.m_u8UsageIndex == 0)
                    pSize = a_pInputs[e];
                else if (Element.m_u8Usage == EShaderUsage_TexCoord && Element.m_u8UsageIndex < 8)
                    arrTex[Element.m_u8UsageIndex] = a_pInputs[e];
            }
            TSF32 const arrOrigin[4] = {0, 0, 0, 1};
            // Without a position element all vertices fall on the origin.
            if (!pPosition)
                pPosition = arrOrigin;
            a_pVertex[g_u32VaryingBase - 1] = pSize ? pSize[0] : StateFloat(m_pRS[D3DRS_POINTSIZE]);
            TSF32 arrWorld[4]               = {0, 0, 0, 1};
            if (m_bPreTransformed)
            {
                // Screen x, y, z and 1/w as given.
                std::memcpy(a_pVertex, pPosition, 4 * sizeof(TSF32));
            }
            else
            {
                Mul4(pPosition, m_WorldViewProjection, a_pVertex);
                // Kept beside the clip-space result because the user planes and the lights below
                // both work in world space.
                Mul4(pPosition, m_State.m_arrWorld[0], arrWorld);
                // User clip planes are in world space for the fixed function.
                for (TSU32 i = 0; i < g_u32ClipPlanes; ++i)
                {
                    TSF32 const * p = m_State.m_arrClipPlanes[i];
                    a_pVertex[4 + i] =
                        p[0] * arrWorld[0] + p[1] * arrWorld[1] + p[2] * arrWorld[2] + p[3] * arrWorld[3];
                }
            }
            TSF32 arrColour[4] = {pDiffuse[0], pDiffuse[1], pDiffuse[2], pDiffuse[3]};
            if (!m_bPreTransformed && m_pRS[D3DRS_LIGHTING])
            {
                // Emissive and ambient, and the lights on the world-space
                // normal (the material's colours throughout): directional,
                // point and spot, the latter two by their range, their
                // attenuation and the spot's cone.
                D3DMATERIAL9 const & Material = m_State.m_Material;
                TSF32                arrAmbient[4];
                UnpackColour(m_pRS[D3DRS_AMBIENT], arrAmbient);
                TSF32 const arrMatA[3] = {Material.Ambient.r, Material.Ambient.g, Material.Ambient.b};
                TSF32 const arrMatD[3] = {Material.Diffuse.r, Material.Diffuse.g, Material.Diffuse.b};
                TSF32 const arrMatE[3] = {Material.Emissive.r, Material.Emissive.g, Material.Emissive.b};
                TSF32       arrN[4]    = {0, 0, 0, 0};
                if (pNormal)
                {
                    // The fourth component is 0, so that the matrix turns the normal but its
                    // translation does not move it. A normal of length zero is left as it is and
                    // not divided.
                    TSF32 const arrIn[4] = {pNormal[0], pNormal[1], pNormal[2], 0.0f};
                    Mul4(arrIn, m_State.m_arrWorld[0], arrN);
                    TSF32 const fLength = std::sqrt(arrN[0] * arrN[0] + arrN[1] * arrN[1] + arrN[2] * arrN[2]);
                    if (fLength > 0.0f)
                        for (TSU32 i = 0; i < 3; ++i)
                            arrN[i] /= fLength;
                }
                // The light that is there without any lamp. From here on the vertex's diffuse
                // colour plays no part in the three colours.
                for (TSU32 c = 0; c < 3; ++c)
                    arrColour[c] = arrMatE[c] + arrAmbient[c] * arrMatA[c];
                for (TSU32 l = 0; l < g_u32Lights; ++l)
                {
                    D3DLIGHT9 const & Light = m_State.m_arrLights[l];
                    if (!m_State.m_arrLightEnabled[l])
                        continue;
                    // The vector towards the light, which for a directional one is its direction
                    // turned round. Point and spot lights replace it below.
                    TSF32 arrL[3] = {-Light.Direction.x, -Light.Direction.y, -Light.Direction.z};
                    TSF32 fScale  = 1.0f;
                    if (Light.Type == D3DLIGHT_POINT || Light.Type == D3DLIGHT_SPOT)
                    {
                        arrL[0]               = Light.Position.x - arrWorld[0];
                        arrL[1]               = Light.Position.y - arrWorld[1];
                        arrL[2]               = Light.Position.z - arrWorld[2];
                        TSF32 const fDistance = std::sqrt(arrL[0] * arrL[0] + arrL[1] * arrL[1] + arrL[2] * arrL[2]);
                        if (fDistance > Light.Range)
                            continue;
                        if (fDistance > 0.0f)
                            for (TSF32 & f : arrL)
                                f /= fDistance;
                        // The light is divided by this polynomial in the distance: with only a
                        // linear term of 0.5 and a distance of 4 it is 2 and the light is halved.
                        // A sum that is not above zero leaves the light at full strength.
                        TSF32 const fAtt = Light.Attenuation0 + Light.Attenuation1 * fDistance +
                                           Light.Attenuation2 * fDistance * fDistance;
                        fScale = fAtt > 0.0f ? 1.0f / fAtt : 1.0f;
                        if (Light.Type == D3DLIGHT_SPOT)
                        {
                            TSF32       arrD[3] = {Light.Direction.x, Light.Direction.y, Light.Direction.z};
                            TSF32 const fD      = std::sqrt(arrD[0] * arrD[0] + arrD[1] * arrD[1] + arrD[2] * arrD[2]);
                            // The cosine of the angle between the spot's axis and the direction
                            // from the light to the vertex; arrL points the other way, hence the
                            // minus. An axis of length zero gives 0.
                            TSF32 const fRho =
                                fD > 0.0f ? -(arrL[0] * arrD[0] + arrL[1] * arrD[1] + arrL[2] * arrD[2]) / fD : 0.0f;
                            TSF32 const fInner = ShaderCos(0.5f * Light.Theta), fOuter = ShaderCos(0.5f * Light.Phi);
                            if (fRho <= fOuter)
                                continue;
                            // Full light inside the inner cone and none outside the outer one.
                            // Between them, cosines of 0.9 and 0.7 with the vertex at 0.8 give
                            // 0.5, raised to the falloff. The second condition keeps equal cones
                            // from dividing by zero.
                            if (fRho < fInner && fInner > fOuter)
                                fScale *= ShaderPow((fRho - fOuter) / (fInner - fOuter), Light.Falloff);
                        }
                    }
                    else if (Light.Type != D3DLIGHT_DIRECTIONAL)
                        continue;
                    // Without a normal this is 0, so that such a vertex gets only the light's
                    // ambient share.
                    TSF32 const fDot         = arrN[0] * arrL[0] + arrN[1] * arrL[1] + arrN[2] * arrL[2];
                    TSF32 const arrLight[3]  = {Light.Diffuse.r, Light.Diffuse.g, Light.Diffuse.b};
                    TSF32 const arrLightA[3] = {Light.Ambient.r, Light.Ambient.g, Light.Ambient.b};
                    for (TSU32 c = 0; c < 3; ++c)
                        arrColour[c] +=
                            fScale * (arrLightA[c] * arrMatA[c] + std::max(fDot, 0.0f) * arrLight[c] * arrMatD[c]);
                }
                for (TSU32 c = 0; c < 3; ++c)
                    arrColour[c] = Saturate(arrColour[c]);
                // The lamps do not touch the alpha: a lit vertex takes the material's.
                arrColour[3] = Saturate(Material.Diffuse.a);
            }
            // The vertex fog factor: by the view-space depth, or the
            // specular alpha of a pre-transformed vertex.
            TSF32 arrFog[4] = {1, 0, 0, 1};
            if (m_u32Fog == 1)
            {
                if (m_bPreTransformed)
                    arrFog[0] = pSpecular[3];
                else
                {
                    TSF32 arrView[4];
                    Mul4(pPosition, m_WorldView, arrView);
                    // The size of the view depth without its sign, so that left-handed and
                    // right-handed views fog alike. Distance, start and end are in view-space
                    // units here.
                    arrFog[0] =
                        FogFactor(m_pRS[D3DRS_FOGVERTEXMODE], std::fabs(arrView[2]), StateFloat(m_pRS[D3DRS_FOGSTART]),
                                  StateFloat(m_pRS[D3DRS_FOGEND]), StateFloat(m_pRS[D3DRS_FOGDENSITY]));
                }
            }
            for (TSU32 k = 0; k < m_u32Vary; ++k)
            {
                SVaryingKey const & Key  = m_arrKeys[k];
                TSF32 *             pOut = a_pVertex + g_u32VaryingBase + 4 * k;
                // Keys without a source, such as a missing set of texture coordinates, get 0, 0,
                // 0, 1. The loop fills exactly the keys that SetUpKeys kept, in their order.
                TSF32 const *       pIn  = arrOrigin;
                if (Key.m_u8Usage == EShaderUsage_Color)
                    pIn = Key.m_u8Index == 0 ? arrColour : pSpecular;
                else if (Key.m_u8Usage == EShaderUsage_TexCoord && arrTex[Key.m_u8Index])
                    pIn = arrTex[Key.m_u8Index];
                else if (Key.m_u8Usage == EShaderUsage_Fog)
                    pIn = arrFog;
                std::memcpy(pOut, pIn, 4 * sizeof(TSF32));
            }
        }

        void CRasteriser::ScreenPosition(TSF32 const * a_pClip, TSF32 * a_pScreen) const
        {
            D3DVIEWPORT9 const & V   = m_State.m_Viewport;
            // Read before anything is written, and each output reads only its own input besides
            // this. ClipAndDrawLine relies on it and passes one row as both arguments. The w must
            // be above zero, which clipping or DrawPoint's test has seen to.
            TSF32 const          fRw = 1.0f / a_pClip[3];
            // The centre of clip space falls on the centre of the viewport: 0 over a width of 640
            // starting at 0 gives 320. Clip-space y points up and the screen's down, hence the
            // minus in the next line.
            a_pScreen[0] = static_cast<TSF32>(V.X) + (1.0f + a_pClip[0] * fRw) * (static_cast<TSF32>(V.Width) * 0.5f);
            a_pScreen[1] = static_cast<TSF32>(V.Y) + (1.0f - a_pClip[1] * fRw) * (static_cast<TSF32>(V.Height) * 0.5f);
            a_pScreen[2] = V.MinZ + a_pClip[2] * fRw * (V.MaxZ - V.MinZ);
            a_pScreen[3] = fRw;
        }

        // The signed distance of a clip-space vertex row from plane
        // `a_u32Plane`: near, far, a small positive w, the guard band, then
        // the enabled user planes.
        TSF32 PlaneDistance(TSF32 const * p, TSU32 a_u32Plane)
        {
            // A distance of zero or more is inside. The numbers 0 to 6 are used for every draw,
            // and 7 + i stands for user plane i, whose distance the vertex stage has already put
            // into the row.
            switch (a_u32Plane)
            {
            case 0:
                return p[2];
            case 1:
                return p[3] - p[2];
            case 2:
                // Keeps w a little above zero, so that the division in ScreenPosition stays
                // finite.
                return p[3] - 1e-6f;
            case 3:
                return g_fGuardBand * p[3] - p[0];
            case 4:
                return g_fGuardBand * p[3] + p[0];
            case 5:
                return g_fGuardBand * p[3] - p[1];
            case 6:
                return g_fGuardBand * p[3] + p[1];
            default:
                return p[4 + (a_u32Plane - 7)];
            }
        }

        void CRasteriser::ClipAndDraw(STriangleSet & a_Set, TSF32 const * a_pA, TSF32 const * a_pB, TSF32 const * a_pC)
        {
            // Screen positions cannot be clipped in clip space. ToFixed holds far coordinates and
            // the pixel box trims the triangle instead.
            if (m_bPreTransformed)
            {
                TSF32 const * const arrPos[3]  = {a_pA, a_pB, a_pC};
                TSF32 const * const arrVary[3] = {a_pA + g_u32VaryingBase, a_pB + g_u32VaryingBase,
                                                  a_pC + g_u32VaryingBase};
                SetUpTriangle(a_Set, arrPos, arrVary);
                return;
            }
            // Sutherland-Hodgman; the distances are linear in clip space.
            TSU32 arrPlanes[7 + g_u32ClipPlanes];
            TSU32 u32Planes = 0;
            for (TSU32 uPlane = 0; uPlane < 7; ++uPlane)
                arrPlanes[u32Planes++] = uPlane;
            for (TSU32 i = 0; i < g_u32ClipPlanes; ++i)
                if (m_u32ClipPlanes & (1u << i))
                    arrPlanes[u32Planes++] = 7 + i;
            bool bAllInside = true;
            for (TSU32 p = 0; p < u32Planes; ++p)
            {
                TSF32 const dA = PlaneDistance(a_pA, arrPlanes[p]), dB = PlaneDistance(a_pB, arrPlanes[p]),
                            dC = PlaneDistance(a_pC, arrPlanes[p]);
                // A triangle with each corner outside a different plane is not caught here; the
                // clipping below leaves fewer than three corners of it if nothing is visible.
                if (dA < 0.0f && dB < 0.0f && dC < 0.0f)
                    return; // wholly outside one plane
                bAllInside = bAllInside && dA >= 0.0f && dB >= 0.0f && dC >= 0.0f;
            }
            // The common case: the rows are used where they lie and nothing is copied. The stay
            // inside the guard band also bounds the screen coordinates.
            if (bAllInside)
            {
                TSF32 arrScreen[3][4];
                ScreenPosition(a_pA, arrScreen[0]);
                ScreenPosition(a_pB, arrScreen[1]);
                ScreenPosition(a_pC, arrScreen[2]);
                TSF32 const * const arrPos[3]  = {arrScreen[0], arrScreen[1], arrScreen[2]};
                TSF32 const * const arrVary[3] = {a_pA + g_u32VaryingBase, a_pB + g_u32VaryingBase,
                                                  a_pC + g_u32VaryingBase};
                SetUpTriangle(a_Set, arrPos, arrVary);
                return;
            }
            TSU32 const u32Stride = m_u32Stride;
            // The buffers belong to the set and not to the draw, because several threads clip at
            // once, each into its own set. They are grown once and kept.
            for (std::vector<TSF32> & arrPolygon : a_Set.m_arrPolygon)
                if (arrPolygon.size() < static_cast<std::size_t>(g_u32MaxPolygon) * u32Stride)
                    arrPolygon.resize(static_cast<std::size_t>(g_u32MaxPolygon) * u32Stride);
            TSF32 * pCurrent = a_Set.m_arrPolygon[0].data();
            TSF32 * pNext    = a_Set.m_arrPolygon[1].data();
            std::memcpy(pCurrent, a_pA, u32Stride * sizeof(TSF32));
            std::memcpy(pCurrent + u32Stride, a_pB, u32Stride * sizeof(TSF32));
            std::memcpy(pCurrent + 2 * u32Stride, a_pC, u32Stride * sizeof(TSF32));
            TSU32 u32Count = 3;
            // One plane after another, the output of each being the input of the next. A polygon
            // that disappears ends the loop.
            for (TSU32 p = 0; p < u32Planes && u32Count > 0; ++p)
            {
                TSU32 u32Next = 0;
                for (TSU32 i = 0; i < u32Count; ++i)
                {
                    TSF32 const * P  = pCurrent + static_cast<std::size_t>(i) * u32Stride;
                    TSF32 const * Q  = pCurrent + static_cast<std::size_t>((i + 1) % u32Count) * u32Stride;
                    TSF32 const   dP = PlaneDistance(P, arrPlanes[p]), dQ = PlaneDistance(Q, arrPlanes[p]);
                    if (dP >= 0.0f && u32Next < g_u32MaxPolygon)
                        std::memcpy(pNext + static_cast<std::size_t>(u32Next++) * u32Stride, P,
                                    u32Stride * sizeof(TSF32));
                    if ((dP >= 0.0f) != (dQ >= 0.0f) && u32Next < g_u32MaxPolygon)
                    {
                        // Interpolate from the inside vertex, so that an edge
                        // two triangles share is cut at one point.
                        TSF32 const * In  = dP >= 0.0f ? P : Q;
                        TSF32 const * Out = dP >= 0.0f ? Q : P;
                        TSF32 const   dIn = dP >= 0.0f ? dP : dQ, dOut = dP >= 0.0f ? dQ : dP;
                        // The share of the way from the inside corner to the outside one:
                        // distances of 3 and -1 give 3 / 4, a cut three quarters along. The signs
                        // differ, so the divisor is above zero.
                        TSF32 const   t = dIn / (dIn - dOut);
                        TSF32 *       R = pNext + static_cast<std::size_t>(u32Next++) * u32Stride;
                        // The whole row is interpolated, varyings and user plane distances
                        // included. That is why the later planes can read their distances from the
                        // new corners without computing them again.
                        for (TSU32 f = 0; f < u32Stride; ++f)
                            R[f] = In[f] + t * (Out[f] - In[f]);
                    }
                }
                std::swap(pCurrent, pNext);
                u32Count = u32Next;
            }
            if (u32Count < 3)
                return;
            TSF32 arrScreen[g_u32MaxPolygon][4];
            // The division by w comes after the clipping, when every corner has a w above zero.
            for (TSU32 i = 0; i < u32Count; ++i)
                ScreenPosition(pCurrent + static_cast<std::size_t>(i) * u32Stride, arrScreen[i]);
            // The polygon is convex, so a fan from its first corner covers it. Corners 0 to 4 give
            // the triangles 0-1-2, 0-2-3 and 0-3-4, all wound as the original was.
            for (TSU32 i = 1; i + 1 < u32Count; ++i)
            {
                TSF32 const * const arrPos[3]  = {arrScreen[0], arrScreen[i], arrScreen[i + 1]};
                TSF32 const * const arrVary[3] = {
                    pCurrent + g_u32VaryingBase, pCurrent + static_cast<std::size_t>(i) * u32Stride + g_u32VaryingBase,
                    pCurrent + static_cast<std::size_t>(i + 1) * u32Stride + g_u32VaryingBase};
                SetUpTriangle(a_Set, arrPos, arrVary);
            }
        }

        void CRasteriser::SetUpTriangle(STriangleSet & a_Set, TSF32 const * const * a_ppPos,
                                        TSF32 const * const * a_ppVary)
        {
            TSF32 const *a_A = a_ppPos[0], *a_B = a_ppPos[1], *a_C = a_ppPos[2];
            // One sum tests six numbers: an infinity or a NaN in any of them cannot add up to a
            // finite value. Such a value must not reach ToFixed, as a NaN has no integer.
            if (!std::isfinite(a_A[0] + a_A[1] + a_B[0] + a_B[1] + a_C[0] + a_C[1]))
                return;
            TSI64       Xa = ToFixed(a_A[0]), Ya = ToFixed(a_A[1]);
            TSI64       Xb = ToFixed(a_B[0]), Yb = ToFixed(a_B[1]);
            TSI64       Xc = ToFixed(a_C[0]), Yc = ToFixed(a_C[1]);
            // Twice the triangle's signed area in square subpixels. With coordinates within 2^28
            // both products stay within 2^58, so the difference cannot overflow.
            TSI64 const iArea = (Xb - Xa) * (Yc - Ya) - (Yb - Ya) * (Xc - Xa);
            // Corners in one line after rounding cover no sample, and Scan divides by the area.
            if (iArea == 0)
                return;
            // Clockwise on screen is a positive area and the front face.
            TSU32 const u32Cull = m_bCull ? m_pRS[D3DRS_CULLMODE] : D3DCULL_NONE;
            if ((u32Cull == D3DCULL_CW && iArea > 0) || (u32Cull == D3DCULL_CCW && iArea < 0))
                return;
            STriangle Tri;
            Tri.m_bFront       = iArea > 0;
            TSF32 const * pA   = a_A;
            TSF32 const * pB   = a_B;
            TSF32 const * pC   = a_C;
            TSF32 const * pVa  = a_ppVary[0];
            TSF32 const * pVb  = a_ppVary[1];
            TSF32 const * pVc  = a_ppVary[2];
            TSI64         Area = iArea;
            // Two corners are swapped so that Scan sees one winding only. Positions, varyings and
            // fixed coordinates must change together; m_bFront was set before and still tells
            // which way the triangle faced.
            if (Area < 0)
            {
                std::swap(pB, pC);
                std::swap(pVb, pVc);
                std::swap(Xb, Xc);
                std::swap(Yb, Yc);
                Area = -Area;
            }
            // The box holds the pixels whose sample may be inside: the low side goes up to the
            // next whole pixel and the high side down. A lowest x of 300 subpixels, 1.17 pixels,
            // gives 2, and a highest of 300 gives 1.
            TSI64 const iMinX = std::max<TSI64>(m_iClipLeft, -FloorDiv(-std::min({Xa, Xb, Xc}), g_u32Subpixel));
            TSI64 const iMinY = std::max<TSI64>(m_iClipTop, -FloorDiv(-std::min({Ya, Yb, Yc}), g_u32Subpixel));
            TSI64 const iMaxX = std::min<TSI64>(m_iClipRight - 1, FloorDiv(std::max({Xa, Xb, Xc}), g_u32Subpixel));
            TSI64 const iMaxY = std::min<TSI64>(m_iClipBottom - 1, FloorDiv(std::max({Ya, Yb, Yc}), g_u32Subpixel));
            if (iMinX > iMaxX || iMinY > iMaxY)
                return;
            // Depth bias, constant and slope-scaled.
            TSF32 const fSlope = StateFloat(m_pRS[D3DRS_SLOPESCALEDEPTHBIAS]);
            Tri.m_fDepthBias   = StateFloat(m_pRS[D3DRS_DEPTHBIAS]);
            if (fSlope != 0.0f)
            {
                // The area back in square pixels, to match the float coordinates used for the
                // slopes. It is the one after the swap, as are pA, pB and pC.
                TSF64 const fArea = static_cast<TSF64>(Area) / (g_u32Subpixel * g_u32Subpixel);
                TSF64 const za = pA[2], zb = pB[2], zc = pC[2];
                TSF64 const xa = pA[0], ya = pA[1];
                TSF64 const xb = pB[0] - xa, yb = pB[1] - ya;
                TSF64 const xc = pC[0] - xa, yc = pC[1] - ya;
                // The depth's change for one pixel to the right and one down, solved from the two
                // sides leaving corner A. The steeper of the two, times the state's factor, is
                // added to the constant bias.
                TSF64 const dzdx = ((zb - za) * yc - (zc - za) * yb) / fArea;
                TSF64 const dzdy = ((zc - za) * xb - (zb - za) * xc) / fArea;
                Tri.m_fDepthBias += static_cast<TSF32>(fSlope * std::max(std::fabs(dzdx), std::fabs(dzdy)));
            }
            Tri.m_arrX[0] = Xa, Tri.m_arrX[1] = Xb, Tri.m_arrX[2] = Xc;
            Tri.m_arrY[0] = Ya, Tri.m_arrY[1] = Yb, Tri.m_arrY[2] = Yc;
            Tri.m_iArea = Area;
            Tri.m_iMinX = static_cast<TSI32>(iMinX), Tri.m_iMinY = static_cast<TSI32>(iMinY);
            Tri.m_iMaxX = static_cast<TSI32>(iMaxX), Tri.m_iMaxY = static_cast<TSI32>(iMaxY);
            Tri.m_u64Data                  = a_Set.m_arrData.size();
            TSF32 const * const arrPos[3]  = {pA, pB, pC};
            TSF32 const * const arrVary[3] = {pVa, pVb, pVc};
            TSU32 const         u32Row     = 2 + 4 * m_u32Vary;
            // Room for the draw's triangles up to a chunk (a point is two,
            // a clipped triangle a few more): no more, so that a small draw
            // does not touch a chunk's megabytes.
            if (&a_Set == &m_Main && a_Set.m_arrData.capacity() == 0)
                a_Set.m_arrData.reserve(
                    std::min<std::size_t>(g_u32ChunkTris, 2 * static_cast<std::size_t>(m_Draw.m_u32Primitives) + 8) *
                    3 * u32Row);
            a_Set.m_arrData.resize(a_Set.m_arrData.size() + 3 * u32Row);
            // Taken after the resize, which may have moved the vector; a pointer from before would
            // be stale.
            TSF32 * pData = a_Set.m_arrData.data() + Tri.m_u64Data;
            for (TSU32 v = 0; v < 3; ++v, pData += u32Row)
            {
                pData[0] = arrPos[v][2];
                pData[1] = arrPos[v][3];
                std::memcpy(pData + 2, arrVary[v], 4 * m_u32Vary * sizeof(TSF32));
            }
            a_Set.m_arrTris.push_back(Tri);
            // Only the main set draws itself when it is full, and being emptied it can go on
            // filling. The threads' sets are drawn by the calling thread after the setup job has
            // ended.
            if (&a_Set == &m_Main && a_Set.m_arrTris.size() == g_u32ChunkTris)
                DrawChunk();
        }

        void CRasteriser::DrawPoint(TSF32 const * a_pVertex)
        {
            // The point's screen position: inside near, far and the user
            // planes, or not drawn.
            m_arrPoint.resize(5 * static_cast<std::size_t>(m_u32Stride));
            TSF32 * pScreen = m_arrPoint.data();
            // The whole row, so that the varyings and the plane distances come along; the four
            // position floats are then replaced by the screen position.
            std::memcpy(pScreen, a_pVertex, m_u32Stride * sizeof(TSF32));
            if (!m_bPreTransformed)
            {
                TSF32 const * c = a_pVertex;
                // Written as a negated test, so that a NaN is refused as well. A point is drawn or
                // dropped by its centre alone and is not cut at the planes; the clip trims the
                // square.
                if (!(c[2] >= 0.0f && c[2] <= c[3] && c[3] > 0.0f))
                    return;
                for (TSU32 i = 0; i < g_u32ClipPlanes; ++i)
                    if ((m_u32ClipPlanes & (1u << i)) && !(c[4 + i] >= 0.0f))
                        return;
                ScreenPosition(a_pVertex, pScreen);
            }
            // Keeps the conversion to whole pixels below within range and refuses positions that
            // are not numbers.
            if (!(std::isfinite(pScreen[0] + pScreen[1]) && std::fabs(pScreen[0]) < 4.0e6 &&
                  std::fabs(pScreen[1]) < 4.0e6))
                return;
            bool const  bSprite = m_pRS[D3DRS_POINTSPRITEENABLE] != 0;
            TSF32 const fMin = StateFloat(m_pRS[D3DRS_POINTSIZE_MIN]), fMax = StateFloat(m_pRS[D3DRS_POINTSIZE_MAX]);
            TSF32       fSize = a_pVertex[g_u32VaryingBase - 1];
            fSize             = fSize > fMin ? fSize : fMin;
            fSize             = fSize < fMax ? fSize : fMax;
            if (!(fSize > 0.0f) || fSize > 8192.0f)
                fSize = 1.0f;
            if (fSize <= 1.0f && !bSprite)
            {
                // A point of one pixel: the centre nearest to it, after the
                // squares drawn before it.
                DrawChunk();
                MainDrawer().AddSinglePixel(static_cast<TSI64>(std::floor(pScreen[0] + 0.5f)),
                                            static_cast<TSI64>(std::floor(pScreen[1] + 0.5f)), pScreen, pScreen, 0.0,
                                            StateFloat(m_pRS[D3DRS_DEPTHBIAS]));
                return;
            }
            // A square of the point's size about it, two triangles drawn
            // whatever the cull mode; a sprite's texture coordinates run
            // from (0, 0) at the top left to (1, 1).
            MainDrawer().Flush();
            // The single pixels waiting in the main drawer have just been flushed, while the
            // square goes into the triangle set. Without that, points drawn earlier could be
            // written over later ones.
            TSF32 const fHalf           = 0.5f * fSize;
            TSF32 const arrCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (TSU32 c = 0; c < 4; ++c)
            {
                // Rows 1 to 4 after the point's own, each a full copy, so that every corner has
                // the point's depth, 1/w and varyings. Depth and colours are therefore constant
                // over the square.
                TSF32 * pCorner = pScreen + static_cast<std::size_t>(c + 1) * m_u32Stride;
                std::memcpy(pCorner, pScreen, m_u32Stride * sizeof(TSF32));
                pCorner[0] = pScreen[0] + arrCorner[c][0] * fHalf;
                pCorner[1] = pScreen[1] + arrCorner[c][1] * fHalf;
                if (bSprite)
                    for (TSU32 k = 0; k < m_u32Vary; ++k)
                        if (m_arrKeys[k].m_u8Usage == EShaderUsage_TexCoord)
                        {
                            pCorner[g_u32VaryingBase + 4 * k]     = arrCorner[c][0] > 0.0f ? 1.0f : 0.0f;
                            pCorner[g_u32VaryingBase + 4 * k + 1] = arrCorner[c][1] > 0.0f ? 1.0f : 0.0f;
                        }
            }
            TSF32 const * pCorners = pScreen + m_u32Stride;
            // Switched off only for the two calls below and put back after them; SetUpTriangle
            // reads it.
            m_bCull                = false;
            for (TSU32 t = 0; t < 2; ++t)
            {
                // The corners run round the square, so the triangles are 0-1-2 and 0-2-3, with the
                // diagonal shared. The fill rule gives each pixel on it to one of them.
                TSF32 const * const arrPos[3]  = {pCorners, pCorners + (1 + t) * m_u32Stride,
                                                  pCorners + (2 + t) * m_u32Stride};
                TSF32 const * const arrVary[3] = {arrPos[0] + g_u32VaryingBase, arrPos[1] + g_u32VaryingBase,
                                                  arrPos[2] + g_u32VaryingBase};
                SetUpTriangle(m_Main, arrPos, arrVary);
            }
            m_bCull = true;
        }

        TSU64 CRasteriser::PassedPixels() const
        {
            TSU64 u64Passed = 0;
            // An entry may be empty: a worker that did not wake in time never made its drawer.
            for (std::unique_ptr<CTileDrawer> const & pDrawer : m_arrDrawers)
                if (pDrawer)
                    u64Passed += pDrawer->PassedPixels();
            return u64Passed;
        }

        CTileDrawer & CRasteriser::MainDrawer()
        {
            if (m_arrDrawers.empty())
                m_arrDrawers.resize(1);
            if (!m_arrDrawers[0])
                m_arrDrawers[0] = std::make_unique<CTileDrawer>(*this);
            // Set again on each call, because drawer 0 is also the calling thread's drawer in
            // tiled work, where its clip was last narrowed to one tile.
            m_arrDrawers[0]->SetClip(m_iClipLeft, m_iClipTop, m_iClipRight, m_iClipBottom);
            return *m_arrDrawers[0];
        }

        void CRasteriser::DrawChunk()
        {
            DrawSets(&m_Main, 1, false);
        }

        void CRasteriser::SetUpTiles()
        {
            // The clip does not change within a draw, so the grid is laid once and later calls
            // return here.
            if (m_uTiles != 0)
                return;
            // A clip from 100 to 300 has its first tile at 100 / 64 = 1 and its last at 299 / 64 =
            // 4, so four columns. The last pixel is used rather than the exclusive end, or a clip
            // ending at a multiple of 64 would get an empty column.
            m_iTileX0 = m_iClipLeft / g_iTile, m_iTileY0 = m_iClipTop / g_iTile;
            m_iTilesX           = (m_iClipRight - 1) / g_iTile - m_iTileX0 + 1;
            TSI32 const iTilesY = (m_iClipBottom - 1) / g_iTile - m_iTileY0 + 1;
            m_uTiles            = static_cast<std::size_t>(m_iTilesX) * static_cast<std::size_t>(iTilesY);
        }

        void CRasteriser::BinSet(STriangleSet & a_Set)
        {
            // The triangles into the tiles they touch, in their order.
            if (a_Set.m_arrBins.size() < m_uTiles)
                a_Set.m_arrBins.resize(m_uTiles);
            // Emptied but not freed, so that the next chunk finds the storage of this one.
            for (std::size_t t = 0; t < m_uTiles; ++t)
                a_Set.m_arrBins[t].clear();
            for (TSU32 i = 0; i < a_Set.m_arrTris.size(); ++i)
            {
                STriangle const & Tri = a_Set.m_arrTris[i];
                // Binned by the box and not by the exact shape: a long thin triangle also lands in
                // tiles it only passes by, and Scan finds no quad there. Going through the
                // triangles in order keeps each bin in the draw's order.
                for (TSI32 ty = Tri.m_iMinY / g_iTile - m_iTileY0; ty <= Tri.m_iMaxY / g_iTile - m_iTileY0; ++ty)
                    for (TSI32 tx = Tri.m_iMinX / g_iTile - m_iTileX0; tx <= Tri.m_iMaxX / g_iTile - m_iTileX0; ++tx)
                        a_Set.m_arrBins[static_cast<std::size_t>(ty) * m_iTilesX + tx].push_back(i);
            }
        }

        void CRasteriser::DrawSets(STriangleSet * a_pSets, TSU32 a_u32Sets, bool a_bBinned)
        {
            std::size_t uTris = 0;
            for (TSU32 s = 0; s < a_u32Sets; ++s)
                uTris += a_pSets[s].m_arrTris.size();
            if (uTris != 0)
            {
                // Three ways from here: bins made during setup always go to the tiles, a small
                // draw stays on this thread, and a large one is binned first. The area added up is
                // that of the boxes, so it is an upper bound for the pixels.
                TSU32 const u32Threads = RasterThreadCount();
                bool        bTiles     = a_bBinned;
                if (!bTiles && u32Threads > 1)
                {
                    TSU64 u64Area = 0;
                    for (TSU32 s = 0; s < a_u32Sets; ++s)
                        for (STriangle const & Tri : a_pSets[s].m_arrTris)
                            u64Area += static_cast<TSU64>(Tri.m_iMaxX - Tri.m_iMinX + 1) *
                                       static_cast<TSU64>(Tri.m_iMaxY - Tri.m_iMinY + 1);
                    bTiles = u64Area >= g_u64ParallelArea;
                }
                if (!bTiles)
                {
                    CTileDrawer & Drawer = MainDrawer();
                    for (TSU32 s = 0; s < a_u32Sets; ++s)
                        for (STriangle const & Tri : a_pSets[s].m_arrTris)
                            Drawer.Scan(Tri, a_pSets[s].m_arrData.data() + Tri.m_u64Data);
                    Drawer.Flush();
                }
                else
                {
                    // Each tile drawn whole by one thread: the sets in their
                    // order, each set's triangles in theirs.
                    SetUpTiles();
                    if (!a_bBinned)
                        for (TSU32 s = 0; s < a_u32Sets; ++s)
                            BinSet(a_pSets[s]);
                    std::size_t const uTiles     = m_uTiles;
                    TSU32 const       u32Workers = static_cast<TSU32>(std::min<std::size_t>(u32Threads, uTiles));
                    // Grown before the job starts: the workers index the vector at the same time
                    // and only fill in their own entry, so it must not move under them.
                    if (m_arrDrawers.size() < u32Workers)
                        m_arrDrawers.resize(u32Workers);
                    // The tiles are handed out by this counter, so a worker with quick tiles takes
                    // more of them, and a worker that arrives late takes what is left or nothing.
                    std::atomic<std::size_t>         uNext{0};
                    std::function<void(TSU32)> const Job = [&](TSU32 a_u32Worker)
                    {
                        std::unique_ptr<CTileDrawer> & pDrawer = m_arrDrawers[a_u32Worker];
                        if (!pDrawer)
                            pDrawer = std::make_unique<CTileDrawer>(*this);
                        for (std::size_t t = uNext++; t < uTiles; t = uNext++)
                        {
                            bool bAny = false;
                            for (TSU32 s = 0; s < a_u32Sets && !bAny; ++s)
                                bAny = !a_pSets[s].m_arrBins[t].empty();
                            if (!bAny)
                                continue;
                            TSI32 const iX = (m_iTileX0 + static_cast<TSI32>(t % m_iTilesX)) * g_iTile;
                            TSI32 const iY = (m_iTileY0 + static_cast<TSI32>(t / m_iTilesX)) * g_iTile;
                            // The tile cut to the draw's clip, as the tiles at the border reach
                            // beyond it.
                            pDrawer->SetClip(std::max(iX, m_iClipLeft), std::max(iY, m_iClipTop),
                                             std::min(iX + g_iTile, m_iClipRight),
                                             std::min(iY + g_iTile, m_iClipBottom));
                            for (TSU32 s = 0; s < a_u32Sets; ++s)
                            {
                                STriangleSet const & Set = a_pSets[s];
                                for (TSU32 i : Set.m_arrBins[t])
                                    pDrawer->Scan(Set.m_arrTris[i], Set.m_arrData.data() + Set.m_arrTris[i].m_u64Data);
                            }
                            // Before the next tile's clip is set, and before the worker leaves the
                            // job: quads still waiting would otherwise be written under the wrong
                            // clip or not at all.
                            pDrawer->Flush();
                        }
                    };
                    CRasterPool::Get().Run(u32Workers, Job);
                }
            }
            // Done on every path, also when there was nothing to draw, so that the sets are empty
            // for the next chunk. The vectors keep their storage.
            for (TSU32 s = 0; s < a_u32Sets; ++s)
            {
                a_pSets[s].m_arrTris.clear();
                a_pSets[s].m_arrData.clear();
            }
        }

        void CRasteriser::ClipAndDrawLine(TSF32 const * a_pA, TSF32 const * a_pB)
        {
            if (m_bPreTransformed)
            {
                RasteriseLine(a_pA, a_pB);
                return;
            }
            // The segment's part inside every plane, by its parameter range.
            TSF32 t0 = 0.0f, t1 = 1.0f;
            // Each plane can only shorten the range that is left. A start at distance -1 and an
            // end at 3 enter the inside at 1 / 4 of the way. One formula serves both ends, as the
            // crossing lies at dA / (dA - dB) from A either way.
            for (TSU32 uPlane = 0; uPlane < 7 + g_u32ClipPlanes; ++uPlane)
            {
                if (uPlane >= 7 && !(m_u32ClipPlanes & (1u << (uPlane - 7))))
                    continue;
                TSF32 const dA = PlaneDistance(a_pA, uPlane), dB = PlaneDistance(a_pB, uPlane);
                if (dA < 0.0f && dB < 0.0f)
                    return;
                if (dA < 0.0f)
                    t0 = std::max(t0, dA / (dA - dB));
                else if (dB < 0.0f)
                    t1 = std::min(t1, dA / (dA - dB));
            }
            if (!(t0 < t1))
                return;
            std::vector<TSF32> arrEnds(2 * static_cast<std::size_t>(m_u32Stride));
            TSF32 *            pA = arrEnds.data();
            TSF32 *            pB = pA + m_u32Stride;
            for (TSU32 f = 0; f < m_u32Stride; ++f)
            {
                TSF32 const a = a_pA[f], b = a_pB[f];
                // The ends are cut in clip space, where a linear step is right for the position
                // and the varyings alike. The division by w follows.
                pA[f] = a + t0 * (b - a);
                pB[f] = a + t1 * (b - a);
            }
            ScreenPosition(pA, pA);
            ScreenPosition(pB, pB);
            RasteriseLine(pA, pB);
        }

        void CRasteriser::RasteriseLine(TSF32 const * a_pA, TSF32 const * a_pB)
        {
            TSF64 const xa = a_pA[0], ya = a_pA[1], xb = a_pB[0], yb = a_pB[1];
            if (!std::isfinite(xa + ya + xb + yb) ||
                std::fabs(xa) + std::fabs(ya) + std::fabs(xb) + std::fabs(yb) > 4.0e6)
                return;
            TSF32 const fBias = StateFloat(m_pRS[D3DRS_DEPTHBIAS]);
            // Along the major axis, the pixel centres from the start up to,
            // not including, the end; the minor coordinate rounded.
            bool const  bXMajor = std::fabs(xb - xa) >= std::fabs(yb - ya);
            TSF64 const s0 = bXMajor ? xa : ya, s1 = bXMajor ? xb : yb;
            TSF64 const m0 = bXMajor ? ya : xa, m1 = bXMajor ? yb : xb;
            if (s0 == s1)
                return;
            TSF64 const fLo = std::min(s0, s1), fHi = std::max(s0, s1);
            // Both ends are rounded up, which includes the start and leaves out the end: from 1.2
            // to 4.0 the pixels 2 and 3 are drawn. Joined segments then do not draw their common
            // pixel twice along the same axis.
            TSI64       iLo = static_cast<TSI64>(std::ceil(fLo)), iHi = static_cast<TSI64>(std::ceil(fHi));
            TSI64 const iClipLo = bXMajor ? m_iClipLeft : m_iClipTop, iClipHi = bXMajor ? m_iClipRight : m_iClipBottom;
            iLo                  = std::max(iLo, iClipLo);
            iHi                  = std::min(iHi, iClipHi);
            CTileDrawer & Drawer = MainDrawer();
            for (TSI64 i = iLo; i < iHi; ++i)
            {
                // Measured from the line's own start and not from the clipped one, so clipping
                // changes neither the pixels nor their values. For a line running backwards the
                // loop still goes upwards and this falls from 1 towards 0.
                TSF64 const t = (static_cast<TSF64>(i) - s0) / (s1 - s0);
                TSI64 const j = static_cast<TSI64>(std::floor(m0 + t * (m1 - m0) + 0.5));
                Drawer.AddSinglePixel(bXMajor ? i : j, bXMajor ? j : i, a_pA, a_pB, t, fBias);
            }
        }

        void CRasteriser::Run()
        {
            if (!SetUpTargets())
                return;
            // The assignment is meant: a shader whose tokens could not be decoded gives null and
            // ends the draw, while a draw with no shader set goes on with the fixed function.
            if (m_State.m_pVertexShader && !(m_pVertexProgram = m_State.m_pVertexShader->Program()))
                return; // a program without code draws nothing
            if (m_State.m_pPixelShader && !(m_pPixelProgram = m_State.m_pPixelShader->Program()))
                return;
            std::vector<SElement> arrElements;
            if (m_State.m_pDeclaration)
                for (D3DVERTEXELEMENT9 const & Element : m_State.m_pDeclaration->Elements())
                    arrElements.push_back({static_cast<TSU8>(Element.Stream), Element.Offset, Element.Type,
                                           Element.Usage, Element.UsageIndex});
            else
                arrElements = ElementsOfFVF(m_State.m_u32FVF);
            // The elements come first because the keys depend on whether a pre-transformed
            // position is among them, and that may also drop the vertex program tested just below.
            SetUpKeys(arrElements);
            if (m_pVertexProgram && m_pVertexProgram->FindOutput(EShaderUsage_Position, 0) < 0)
                return;
            // The fixed-function transform as one matrix, multiplied once a
            // draw in a fixed order.
            for (TSU32 r = 0; r < 4; ++r)
            {
                Mul4(m_State.m_arrWorld[0].m[r], m_State.m_View, m_WorldView.m[r]);
                Mul4(m_WorldView.m[r], m_State.m_Projection, m_WorldViewProjection.m[r]);
            }
            // The order is needed: SetUpPixels reads the keys, the samplers and the depth surface
            // found before it, and SetUpWrites needs the colours it counts.
            SetUpSamplers();
            SetUpPixels();
            SetUpWrites();
            if (m_pVertexProgram)
            {
                m_pVertexMachine = std::make_unique<CShaderMachine>(*m_pVertexProgram);
                m_pVertexMachine->SetConstantsF(&m_State.m_arrVertexF[0][0], g_u32VertexConstantsF);
                m_pVertexMachine->SetConstantsI(&m_State.m_arrVertexI[0][0], g_u32ConstantsIB);
                m_pVertexMachine->SetConstantsB(m_State.m_arrVertexB, g_u32ConstantsIB);
            }
            // The fetched values of a batch lie in an array with this many places a vertex, so
            // further elements are ignored.
            TSU32 const u32Elements = static_cast<TSU32>(std::min<std::size_t>(arrElements.size(), g_u32ShaderMaxIO));

            TSU32 const u32Freq0     = m_Draw.m_arrStreams[0].m_u32Freq;
            // Only an indexed draw can be repeated; the low 30 bits of stream 0's frequency hold
            // the number of instances, and a zero counts as one.
            TSU32 const u32Instances = (u32Freq0 & D3DSTREAMSOURCE_INDEXEDDATA) && m_Draw.m_pIndices
                                           ? std::max<TSU32>(u32Freq0 & 0x3FFFFFFFu, 1)
                                           : 1;
            TSU32 const u32Count     = m_Draw.m_u32VertexCount;
            TSU32 const u32Stride    = m_u32Stride;
            m_arrVertices.assign(static_cast<std::size_t>(u32Count) * u32Stride, 0.0f);
            std::vector<TSF32> arrMainIn, arrMainOut;
            TSU32 const        u32In   = m_pVertexProgram ? std::max(m_pVertexProgram->InputRegisters(), 1u) : 0;
            TSU32 const        u32Out  = m_pVertexProgram ? std::max(m_pVertexProgram->OutputRegisters(), 1u) : 0;
            TSI32 const        iPosOut = m_pVertexProgram ? m_pVertexProgram->FindOutput(EShaderUsage_Position, 0) : -1;
            TSI32 const iSizeOut = m_pVertexProgram ? m_pVertexProgram->FindOutput(EShaderUsage_PointSize, 0) : -1;
            std::vector<TSI32>                   arrKeyOut;
            std::vector<std::pair<TSU32, TSU32>> arrInputOf; // (input register, element)
            if (m_pVertexProgram)
            {
                for (SVaryingKey const & Key : m_arrKeys)
                    arrKeyOut.push_back(m_pVertexProgram->FindOutput(Key.m_u8Usage, Key.m_u8Index));
                // Each input register takes the first element with its usage and index. An input
                // without one stays in the batch's zeroed buffer and reads as zero.
                for (SShaderDeclaration const & Input : m_pVertexProgram->m_arrInputs)
                    for (TSU32 e = 0; e < u32Elements; ++e)
                        if (arrElements[e].m_u8Usage == Input.m_u8Usage &&
                            arrElements[e].m_u8UsageIndex == Input.m_u8UsageIndex)
                        {
                            arrInputOf.emplace_back(Input.m_u8Register, e);
                            break;
                        }
            }
            TSF32 const fPointSize = StateFloat(m_pRS[D3DRS_POINTSIZE]);
            for (TSU32 uInstance = 0; uInstance < u32Instances; ++uInstance)
            {
                // The vertex stage over the draw's vertex range, a batch at
                // a time; the batches shared out between the threads when
                // there are many (each vertex is its own, whichever thread).
                auto const Batch = [&](TSU32 uFirst, CShaderMachine * a_pMachine, std::vector<TSF32> & arrIn,
                                       std::vector<TSF32> & arrOut)
                {
                    TSU32 const uBatch = std::min(CShaderMachine::s_u32Lanes, u32Count - uFirst);
                    TSF32       arrFetched[CShaderMachine::s_u32Lanes][g_u32ShaderMaxIO][4];
                    for (TSU32 v = 0; v < uBatch; ++v)
                    {
                        // Widened before the sum, so that a large first vertex cannot wrap round
                        // to the start of the stream.
                        TSU64 const u64Vertex = static_cast<TSU64>(m_Draw.m_u32FirstVertex) + uFirst + v;
                        for (TSU32 e = 0; e < u32Elements; ++e)
                        {
                            SElement const &      Element    = arrElements[e];
                            SRasterStream const & Stream     = m_Draw.m_arrStreams[Element.m_u8Stream & 7];
                            TSU64                 u64Element = u64Vertex;
                            // A stream of instance data moves on once in so many instances: with a
                            // divider of 2 the instances 0 and 1 read element 0, and 2 and 3 read
                            // element 1. All vertices of an instance share that element.
                            if (Stream.m_u32Freq & D3DSTREAMSOURCE_INSTANCEDATA)
                                u64Element = uInstance / std::max<TSU32>(Stream.m_u32Freq & 0x3FFFFFFFu, 1);
                            // The check below compares this 64-bit offset plus the element's size
                            // with the length of the stream. A vertex past the end gets the
                            // default values and no memory is read for it.
                            TSU64 const u64At = u64Element * Stream.m_u32Stride + Element.m_u16Offset;
                            if (Stream.m_pBytes && u64At + ElementBytes(Element.m_u8Type) <= Stream.m_u64Bytes)
                                DecodeElement(Element.m_u8Type, Stream.m_pBytes + u64At, arrFetched[v][e]);
                            else
                                DecodeElement(0xFF, nullptr, arrFetched[v][e]);
                        }
                    }
                    if (!m_pVertexProgram)
                    {
                        for (TSU32 v = 0; v < uBatch; ++v)
                            FixedVertex(arrFetched[v], arrElements.data(), u32Elements,
                                        &m_arrVertices[static_cast<std::size_t>(uFirst + v) * u32Stride]);
                        return;
                    }
                    // Cleared for each batch, so that registers without an element read zero and
                    // an output the program does not write carries nothing over from the batch
                    // before.
                    arrIn.assign(static_cast<std::size_t>(uBatch) * u32In * 4, 0.0f);
                    arrOut.assign(static_cast<std::size_t>(uBatch) * u32Out * 4, 0.0f);
                    for (auto const & [u32Reg, u32Element] : arrInputOf)
                        for (TSU32 v = 0; v < uBatch; ++v)
                            std::memcpy(&arrIn[(static_cast<std::size_t>(v) * u32In + u32Reg) * 4],
                                        arrFetched[v][u32Element], 4 * sizeof(TSF32));
                    a_pMachine->RunVertices(uBatch, arrIn.data(), arrOut.data());
                    for (TSU32 v = 0; v < uBatch; ++v)
                    {
                        TSF32 *       pVertex = &m_arrVertices[static_cast<std::size_t>(uFirst + v) * u32Stride];
                        TSF32 const * pOut    = &arrOut[static_cast<std::size_t>(v) * u32Out * 4];
                        std::memcpy(pVertex, pOut + 4 * iPosOut, 4 * sizeof(TSF32));
                        // User clip planes are in clip space for a program.
                        for (TSU32 i = 0; i < g_u32ClipPlanes; ++i)
                        {
                            TSF32 const * p = m_State.m_arrClipPlanes[i];
                            pVertex[4 + i] =
                                p[0] * pVertex[0] + p[1] * pVertex[1] + p[2] * pVertex[2] + p[3] * pVertex[3];
                        }
                        pVertex[g_u32VaryingBase - 1] = iSizeOut >= 0 ? pOut[4 * iSizeOut] : fPointSize;
                        for (TSU32 k = 0; k < m_u32Vary; ++k)
                            std::memcpy(pVertex + g_u32VaryingBase + 4 * k, pOut + 4 * arrKeyOut[k], 4 * sizeof(TSF32));
                    }
                };
                TSU32 const u32Lanes   = CShaderMachine::s_u32Lanes;
                TSU32 const u32Batches = (u32Count + u32Lanes - 1) / u32Lanes;
                TSU32 const u32Threads = RasterThreadCount();
                // Below 32 batches waking the threads is not worth it. The result does not depend
                // on the choice, as a vertex goes to the place of its own number.
                if (u32Threads <= 1 || u32Batches < 2 * g_u32BatchesPerTask)
                {
                    for (TSU32 b = 0; b < u32Batches; ++b)
                        Batch(b * u32Lanes, m_pVertexMachine.get(), arrMainIn, arrMainOut);
                }
                else
                {
                    TSU32 const                u32Tasks = (u32Batches + g_u32BatchesPerTask - 1) / g_u32BatchesPerTask;
                    TSU32 const                u32Workers = std::min(u32Threads, u32Tasks);
                    std::atomic<TSU32>         uNext{0};
                    std::function<void(TSU32)> Job = [&](TSU32 a_u32Worker)
                    {
                        std::unique_ptr<CShaderMachine> pMachine;
                        // The caller uses the machine made above, while each other worker builds
                        // its own with the same constants, because a machine keeps registers while
                        // it runs.
                        if (m_pVertexProgram && a_u32Worker > 0)
                        {
                            pMachine = std::make_unique<CShaderMachine>(*m_pVertexProgram);
                            pMachine->SetConstantsF(&m_State.m_arrVertexF[0][0], g_u32VertexConstantsF);
                            pMachine->SetConstantsI(&m_State.m_arrVertexI[0][0], g_u32ConstantsIB);
                            pMachine->SetConstantsB(m_State.m_arrVertexB, g_u32ConstantsIB);
                        }
                        CShaderMachine *   pUse = a_u32Worker > 0 ? pMachine.get() : m_pVertexMachine.get();
                        std::vector<TSF32> arrTaskIn, arrTaskOut;
                        for (TSU32 t = uNext++; t < u32Tasks; t = uNext++)
                            for (TSU32 b = t * g_u32BatchesPerTask;
                                 b < std::min(u32Batches, (t + 1) * g_u32BatchesPerTask); ++b)
                                Batch(b * u32Lanes, pUse, arrTaskIn, arrTaskOut);
                    };
                    CRasterPool::Get().Run(u32Workers, Job);
                }

                // Primitive assembly: points, lines and triangles.
                TSU32 const u32Primitives = m_Draw.m_u32Primitives;
                auto        Index         = [&](TSU32 a_u32I) -> TSI64
                {
                    // Without indices the number already counts from the first vertex of the
                    // range. With them the base is added and the range's start taken off: index 10
                    // with base 100 and a first vertex of 105 is row 5.
                    if (!m_Draw.m_pIndices)
                        return a_u32I;
                    TSU32 u32Index = 0;
                    if (m_Draw.m_b32BitIndices)
                        std::memcpy(&u32Index,
                                    static_cast<TSU8 const *>(m_Draw.m_pIndices) + 4 * static_cast<std::size_t>(a_u32I),
                                    4);
                    else
                    {
                        TSU16 u16Index;
                        std::memcpy(&u16Index,
                                    static_cast<TSU8 const *>(m_Draw.m_pIndices) + 2 * static_cast<std::size_t>(a_u32I),
                                    2);
                        u32Index = u16Index;
                    }
                    return m_Draw.m_iBaseVertex + u32Index - m_Draw.m_u32FirstVertex;
                };
                auto Vertex = [&](TSU32 a_u32I) -> TSF32 const *
                {
                    TSI64 const i = Index(a_u32I);
                    // An index outside the range that was transformed gives null, and the
                    // primitive using it is skipped; the others of the draw are still drawn.
                    return i >= 0 && i < static_cast<TSI64>(u32Count)
                               ? &m_arrVertices[static_cast<std::size_t>(i) * u32Stride]
                               : nullptr;
                };
                if (m_Draw.m_enuType == D3DPT_POINTLIST)
                {
                    for (TSU32 p = 0; p < u32Primitives; ++p)
                        if (TSF32 const * pA = Vertex(p))
                            DrawPoint(pA);
                    DrawChunk();
                    MainDrawer().Flush();
                    continue;
                }
                // The two line types follow the point list in D3DPRIMITIVETYPE, and points have
                // been dealt with above, so this comparison catches exactly them.
                if (m_Draw.m_enuType <= D3DPT_LINESTRIP)
                {
                    for (TSU32 p = 0; p < u32Primitives; ++p)
                    {
                        // A list takes two new vertices a line, while a strip goes on from the
                        // last one.
                        TSU32 const   i0 = m_Draw.m_enuType == D3DPT_LINELIST ? 2 * p : p;
                        TSF32 const * pA = Vertex(i0);
                        TSF32 const * pB = Vertex(i0 + 1);
                        if (pA && pB)
                            ClipAndDrawLine(pA, pB);
                    }
                    MainDrawer().Flush();
                    continue;
                }
                // A triangle's corners by the primitive type; false for a
                // corner outside the vertex range.
                auto const Corners = [&](TSU32 p, TSF32 const *& pA, TSF32 const *& pB, TSF32 const *& pC)
                {
                    TSU32 i0, i1, i2;
                    switch (m_Draw.m_enuType)
                    {
                    case D3DPT_TRIANGLELIST:
                        i0 = 3 * p, i1 = 3 * p + 1, i2 = 3 * p + 2;
                        break;
                    case D3DPT_TRIANGLESTRIP:
                        // Every other triangle turned back to the strip's winding.
                        i0 = p, i1 = (p & 1) ? p + 2 : p + 1, i2 = (p & 1) ? p + 1 : p + 2;
                        break;
                    case D3DPT_TRIANGLEFAN:
                        i0 = 0, i1 = p + 1, i2 = p + 2;
                        break;
                    default:
                        return false;
                    }
                    pA = Vertex(i0), pB = Vertex(i1), pC = Vertex(i2);
                    return pA && pB && pC;
                };
                if (u32Threads > 1 && u32Primitives >= 2 * g_u32SetupRun &&
                    (m_Draw.m_enuType == D3DPT_TRIANGLELIST || m_Draw.m_enuType == D3DPT_TRIANGLESTRIP ||
                     m_Draw.m_enuType == D3DPT_TRIANGLEFAN))
                {
                    // Many triangles: each chunk's runs of primitives clipped,
                    // set up and binned by the threads, one set a run, then
                    // the tiles drawn from the sets in their order (so each
                    // tile sees the triangles in the draw's order).
                    SetUpTiles();
                    // Sixteen runs fill a chunk, and a set is kept for each, so that the storage
                    // of one chunk serves the next.
                    TSU32 const u32Runs = g_u32ChunkTris / g_u32SetupRun;
                    if (m_arrSets.size() < u32Runs)
                        m_arrSets.resize(u32Runs);
                    for (TSU32 uFirst = 0; uFirst < u32Primitives; uFirst += g_u32ChunkTris)
                    {
                        TSU32 const                uEnd  = std::min(u32Primitives, uFirst + g_u32ChunkTris);
                        TSU32 const                uRuns = (uEnd - uFirst + g_u32SetupRun - 1) / g_u32SetupRun;
                        std::atomic<TSU32>         uNext{0};
                        std::function<void(TSU32)> SetUp = [&](TSU32)
                        {
                            for (TSU32 r = uNext++; r < uRuns; r = uNext++)
                            {
                                // A run's number picks its set, so no two threads write to one
                                // set, and the order of the sets is the order of the primitives
                                // whichever thread finished first.
                                STriangleSet & Set = m_arrSets[r];
                                TSU32 const    uTo = std::min(uEnd, uFirst + (r + 1) * g_u32SetupRun);
                                for (TSU32 p = uFirst + r * g_u32SetupRun; p < uTo; ++p)
                                {
                                    TSF32 const *pA = nullptr, *pB = nullptr, *pC = nullptr;
                                    if (Corners(p, pA, pB, pC))
                                        ClipAndDraw(Set, pA, pB, pC);
                                }
                                BinSet(Set);
                            }
                        };
                        CRasterPool::Get().Run(std::min(u32Threads, uRuns), SetUp);
                        // Run has returned, so all the sets are complete. They are drawn and
                        // emptied before the next chunk fills them again, and the bins made in the
                        // job are used as they are.
                        DrawSets(m_arrSets.data(), uRuns, true);
                    }
                    continue;
                }
                for (TSU32 p = 0; p < u32Primitives; ++p)
                {
                    TSF32 const *pA = nullptr, *pB = nullptr, *pC = nullptr;
                    if (Corners(p, pA, pB, pC))
                        ClipAndDraw(m_Main, pA, pB, pC);
                }
                // What is left below a full chunk, drawn before the next instance begins, so that
                // instances keep their order.
                DrawChunk();
            }
        }
    } // namespace raster

    template <typename I> SShaderProgram const * TShader<I>::Program() const
    {
        // Decoded at the first use and only once. The flag is set before the attempt, so tokens
        // that cannot be read are not tried again for each draw: the result stays null, and Run
        // draws nothing with that shader.
        if (!m_bDecoded)
        {
            m_bDecoded           = true;
            auto        pProgram = std::make_shared<SShaderProgram>();
            std::string strError;
            if (!m_arrTokens.empty() && ReadShaderProgram(m_arrTokens.data(), *pProgram, strError))
                m_pProgram = std::move(pProgram);
        }
        return m_pProgram.get();
    }
    // The template's body is in this source file only, so the two shader types are instantiated
    // here for callers elsewhere to link with.
    template SShaderProgram const * TShader<IDirect3DVertexShader9>::Program() const;
    template SShaderProgram const * TShader<IDirect3DPixelShader9>::Program() const;

    namespace
    {
        // On unless KALDER_RASTER=0 asks for a recording only (a test
        // switches it through SetRasterising).
        int   g_iRasterising     = -1;
        // Zero means the automatic number, found by RasterThreadCount.
        TSU32 g_u32RasterThreads = 0;
    } // namespace

    namespace raster
    {
        TSU32 RasterThreadCount()
        {
            TSU32 u32Threads = g_u32RasterThreads;
            if (u32Threads == 0)
            {
                // The environment is read once for the life of the process; changing the variable
                // later has no effect, while SetRasterThreads works at any time. A text that is no
                // number gives 0 and falls through to the automatic choice.
                static TSU32 const s_u32Auto = []
                {
                    char const * pcThreads = std::getenv("KALDER_RASTER_THREADS");
                    TSI64 const  iThreads  = pcThreads ? std::strtoll(pcThreads, nullptr, 10) : 0;
                    if (iThreads > 0)
                        return static_cast<TSU32>(std::min<TSI64>(iThreads, 64));
#ifdef KALDER_COVERAGE_COUNTERS
                    // The fuzzer's coverage counters of the drawing code are
                    // one array that every thread writes at every branch:
                    // threads sharing a frame's tiles fight over its cache
                    // lines, and eight of them took eight times the processor
                    // time of one and longer on the clock. A tree built with
                    // them draws with one thread unless asked for more.
                    return TSU32(1);
#else
                    // The library may answer 0 when it does not know the number of processors, so
                    // the lower bound of 1 is needed. More than eight threads are used only when
                    // asked for.
                    return std::clamp<TSU32>(std::thread::hardware_concurrency(), 1, 8);
#endif
                }();
                u32Threads = s_u32Auto;
            }
            return std::min<TSU32>(u32Threads, 64);
        }
    } // namespace raster

    bool IsRasterising()
    {
        if (g_iRasterising < 0)
        {
            char const * pcRaster = std::getenv("KALDER_RASTER");
            // Only the text 0 by itself switches drawing off; an unset variable, an empty one or
            // 00 leaves it on. The answer is kept, unless SetRasterising replaces it.
            g_iRasterising        = pcRaster && pcRaster[0] == '0' && pcRaster[1] == 0 ? 0 : 1;
        }
        return g_iRasterising == 1;
    }

    void SetRasterising(bool a_bOn)
    {
        g_iRasterising = a_bOn ? 1 : 0;
    }

    namespace
    {
        bool g_bSkippingCopies = false;
    } // namespace

    bool IsSkippingCopies()
    {
        // The copies are skipped only while nothing is drawn either, so the switch has no effect
        // as long as the rasteriser runs.
        return g_bSkippingCopies && !IsRasterising();
    }

    void SetSkippingCopies(bool a_bOn)
    {
        g_bSkippingCopies = a_bOn;
    }

    void SetRasterThreads(TSU32 a_u32Threads)
    {
        g_u32RasterThreads = a_u32Threads;
    }

    TSU32 GetRasterThreads()
    {
        // The number actually used, after the environment and the bounds, so it can differ from
        // the one that was set and is not 0.
        return raster::RasterThreadCount();
    }

    void SetRasterRowRuns(bool a_bOn)
    {
        raster::g_bScanRowRuns = a_bOn;
    }

    bool IsRasterRowRuns()
    {
        return raster::g_bScanRowRuns;
    }

    void SetRasterQuadDepth(bool a_bOn)
    {
        raster::g_bQuadDepth = a_bOn;
    }

    bool IsRasterQuadDepth()
    {
        return raster::g_bQuadDepth;
    }

    void SetRasterWideInterpolation(bool a_bOn)
    {
#if defined(__x86_64__)
        // Asking for the wide path on a processor without AVX leaves it off, and
        // IsRasterWideInterpolation then tells so.
        raster::g_bInterpolateAvx = a_bOn && raster::g_bHasAvx;
#else
        (void)a_bOn;
#endif
    }

    bool IsRasterWideInterpolation()
    {
#if defined(__x86_64__)
        return raster::g_bInterpolateAvx;
#else
        return false;
#endif
    }

    TSU64 RasterDraw(SPipelineState const & a_State, SRasterDraw const & a_Draw)
    {
        // With drawing off the pixel count is 0, as for a draw that covers nothing.
        if (!IsRasterising())
            return 0;
        raster::CRasteriser Rasteriser(a_State, a_Draw);
        Rasteriser.Run();
        return Rasteriser.PassedPixels();
    }

    void RasterRows(TSU32  a_u32Rows, void (*a_pfnBand)(void * a_pContext, TSU32 a_u32First, TSU32 a_u32End),
                    void * a_pContext)
    {
        // Bands of 16 rows taken in turn, as the tiles are.
        constexpr TSU32 u32Band    = 16;
        // Rounded up, so that the last band may be short: 100 rows make 7 bands, the last from 96
        // to 100.
        TSU32 const     u32Bands   = (a_u32Rows + u32Band - 1) / u32Band;
        TSU32 const     u32Workers = std::min(raster::RasterThreadCount(), u32Bands);
        // One band or one thread does without the pool: the callback gets all the rows in one call
        // on this thread, and none at all for zero rows.
        if (u32Workers <= 1)
        {
            if (a_u32Rows != 0)
                a_pfnBand(a_pContext, 0, a_u32Rows);
            return;
        }
        std::atomic<TSU32>               u32Next{0};
        std::function<void(TSU32)> const Job = [&](TSU32)
        {
            // Bands run at the same time and in no fixed order, so the callback may touch only
            // what belongs to its rows. It must not start another job on the pool either, as Run
            // is busy until the last band is done.
            for (TSU32 b = u32Next++; b < u32Bands; b = u32Next++)
                a_pfnBand(a_pContext, b * u32Band, std::min(a_u32Rows, (b + 1) * u32Band));
        };
        raster::CRasterPool::Get().Run(u32Workers, Job);
    }

    void RasterSprites(SPipelineState const & a_State, SSpriteRecord const * a_pRecords, std::size_t a_uCount)
    {
        if (!IsRasterising() || a_uCount == 0)
            return;
        // The sprite's own states over a copy of the device's.
        auto             pState = std::make_unique<SPipelineState>(a_State);
        SPipelineState & S      = *pState;
        // With no declaration or shaders the draw goes through the fixed function, and the vertex
        // layout comes from the format set below.
        S.m_pDeclaration        = nullptr;
        S.m_pVertexShader       = nullptr;
        S.m_pPixelShader        = nullptr;
        S.m_u32FVF              = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT);
        TSU32 * pRS             = S.m_arrRenderStates;
        // Every state that could change a sprite is set here, since the copy holds whatever the
        // last draw of the application left. The viewport and the targets are kept.
        pRS[D3DRS_ZENABLE] = pRS[D3DRS_STENCILENABLE] = pRS[D3DRS_FOGENABLE] = pRS[D3DRS_CLIPPLANEENABLE] = 0;
        pRS[D3DRS_SCISSORTESTENABLE] = pRS[D3DRS_SRGBWRITEENABLE] = pRS[D3DRS_SPECULARENABLE] = 0;
        pRS[D3DRS_LIGHTING] = pRS[D3DRS_SEPARATEALPHABLENDENABLE] = 0;
        pRS[D3DRS_CULLMODE]                                       = D3DCULL_NONE;
        pRS[D3DRS_ALPHABLENDENABLE]                               = 1;
        pRS[D3DRS_SRCBLEND]                                       = 5; // source alpha
        pRS[D3DRS_DESTBLEND]                                      = 6; // its inverse
        pRS[D3DRS_BLENDOP]                                        = 1;
        pRS[D3DRS_ALPHATESTENABLE]                                = 1;
        // Texels with no alpha would leave the target unchanged under this blend; the test drops
        // them before the target is read.
        pRS[D3DRS_ALPHAFUNC]                                      = 5; // greater than zero
        pRS[D3DRS_ALPHAREF]                                       = 0;
        pRS[D3DRS_COLORWRITEENABLE]                               = 0xF;
        // The other samplers are emptied, so that no texture the sprites do not use is prepared
        // for each run.
        for (TSU32 s = 1; s < g_u32Samplers; ++s)
            S.m_arrTextures[s] = nullptr;
        TSU32 * pStage                             = S.m_arrStageStates[0];
        pStage[D3DTSS_COLOROP]                     = D3DTOP_MODULATE;
        pStage[D3DTSS_COLORARG1]                   = D3DTA_TEXTURE;
        pStage[D3DTSS_COLORARG2]                   = 0; // the vertex colour
        pStage[D3DTSS_ALPHAOP]                     = D3DTOP_MODULATE;
        pStage[D3DTSS_ALPHAARG1]                   = D3DTA_TEXTURE;
        pStage[D3DTSS_ALPHAARG2]                   = 0;
        pStage[D3DTSS_TEXCOORDINDEX]               = 0;
        pStage[D3DTSS_RESULTARG]                   = 1; // current
        // Ends the cascade after the first stage, whatever the application set up behind it.
        S.m_arrStageStates[1][D3DTSS_COLOROP]      = D3DTOP_DISABLE;
        S.m_arrSamplerStates[0][D3DSAMP_MAGFILTER] = D3DTEXF_LINEAR;
        S.m_arrSamplerStates[0][D3DSAMP_MINFILTER] = D3DTEXF_LINEAR;
        S.m_arrSamplerStates[0][D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        S.m_arrSamplerStates[0][D3DSAMP_ADDRESSU] = S.m_arrSamplerStates[0][D3DSAMP_ADDRESSV] = 3; // clamp
        struct SVertex
        {
            // The fields must follow the order and sizes of the format above: a position of 16
            // bytes, a colour of 4 and two texture coordinates, 28 bytes with nothing between.
            TSF32 x, y, z, rhw;
            TSU32 u32Colour;
            TSF32 u, v;
        };
        std::vector<SVertex> arrVertices;
        // Runs of records of one texture, one draw each.
        for (std::size_t i = 0; i < a_uCount;)
        {
            // Text records and records without a texture draw nothing here, and they also end a
            // run, because the loop below stops at them.
            if (a_pRecords[i].m_bText || !a_pRecords[i].m_pObject)
            {
                ++i;
                continue;
            }
            auto *          pTexture = static_cast<IDirect3DTexture9 *>(a_pRecords[i].m_pObject);
            D3DSURFACE_DESC Desc{};
            // The size is needed to turn the rectangles into texture coordinates; a texture that
            // cannot tell it, or has a side of zero, is passed over.
            if (pTexture->GetLevelDesc(0, &Desc) != D3D_OK || Desc.Width == 0 || Desc.Height == 0)
            {
                ++i;
                continue;
            }
            arrVertices.clear();
            std::size_t j = i;
            // Only neighbouring records are joined. Gathering all the sprites of a texture would
            // change which one lies on top.
            for (; j < a_uCount && !a_pRecords[j].m_bText && a_pRecords[j].m_pObject == pTexture; ++j)
            {
                SSpriteRecord const & R  = a_pRecords[j];
                TSF32 const           fW = static_cast<TSF32>(R.m_Rect.right - R.m_Rect.left);
                TSF32 const           fH = static_cast<TSF32>(R.m_Rect.bottom - R.m_Rect.top);
                // Rectangles are in texels and coordinates from 0 to 1: a left side of 64 in a
                // texture 256 wide gives 0.25.
                TSF32 const           u0 = static_cast<TSF32>(R.m_Rect.left) / static_cast<TSF32>(Desc.Width);
                TSF32 const           v0 = static_cast<TSF32>(R.m_Rect.top) / static_cast<TSF32>(Desc.Height);
                TSF32 const           u1 = static_cast<TSF32>(R.m_Rect.right) / static_cast<TSF32>(Desc.Width);
                TSF32 const           v1 = static_cast<TSF32>(R.m_Rect.bottom) / static_cast<TSF32>(Desc.Height);
                D3DMATRIX const &     M  = R.m_Transform;
                // The transform's 2D part (an all-zero matrix, never set, as
                // the identity), corners half a pixel up and left so that
                // texels fall on pixel centres.
                bool const bIdentity = M.m[0][0] == 0.0f && M.m[1][1] == 0.0f && M.m[0][1] == 0.0f && M.m[1][0] == 0.0f;
                auto       Corner    = [&](TSF32 a_fX, TSF32 a_fY, TSF32 a_fU, TSF32 a_fV)
                {
                    // The position less the centre is applied before the transform, so the
                    // transform's rotation turns about its own origin and its translation comes
                    // last.
                    TSF32 const x = R.m_Position.x - R.m_Centre.x + a_fX, y = R.m_Position.y - R.m_Centre.y + a_fY;
                    TSF32 const sx = bIdentity ? x : x * M.m[0][0] + y * M.m[1][0] + M.m[3][0];
                    TSF32 const sy = bIdentity ? y : x * M.m[0][1] + y * M.m[1][1] + M.m[3][1];
                    // A sprite at x = 10 starts at 9.5, so the sample of pixel 10 lies half a
                    // texel inside and the linear filter returns that texel unmixed. Depth 0 and
                    // 1/w of 1 make the interpolation plain linear.
                    return SVertex{sx - 0.5f, sy - 0.5f, 0.0f, 1.0f, R.m_u32Colour, a_fU, a_fV};
                };
                SVertex const a = Corner(0, 0, u0, v0), b = Corner(fW, 0, u1, v0), c = Corner(fW, fH, u1, v1),
                              d = Corner(0, fH, u0, v1);
                // Two triangles with the diagonal from a to c in common. Six vertices a sprite and
                // no indices let one triangle list draw the whole run.
                arrVertices.insert(arrVertices.end(), {a, b, c, a, c, d});
            }
            S.m_arrTextures[0] = pTexture;
            SRasterDraw Draw;
            Draw.m_enuType                   = D3DPT_TRIANGLELIST;
            Draw.m_u32Primitives             = static_cast<TSU32>(arrVertices.size() / 3);
            Draw.m_u32VertexCount            = static_cast<TSU32>(arrVertices.size());
            // The stream points straight into the vector, which must not change until Run has
            // returned; it is cleared only when the next run of records begins.
            Draw.m_arrStreams[0].m_pBytes    = reinterpret_cast<TSU8 const *>(arrVertices.data());
            Draw.m_arrStreams[0].m_u64Bytes  = arrVertices.size() * sizeof(SVertex);
            Draw.m_arrStreams[0].m_u32Stride = sizeof(SVertex);
            if (Draw.m_u32Primitives > 0)
            {
                raster::CRasteriser Rasteriser(S, Draw);
                Rasteriser.Run();
            }
            // The first record not taken. It lies past i, as the record at i passed the same
            // tests, so the loop moves on.
            i = j;
        }
    }
} // namespace d3d9
