// Texture sampling of the shader machine: addressing, point and linear
// filters, mip selection and the sRGB read over every surface format the
// stand-in keeps (decoded through its pixel codecs).

#include "ts_shadermachine.h"

#include "ts_d3dximage.h"
#include "ts_shaderprogram.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace d3d9
{
    namespace
    {
        constexpr TSU32 s_u32Mirror     = 2;
        constexpr TSU32 s_u32Clamp      = 3;
        constexpr TSU32 s_u32Border     = 4;
        constexpr TSU32 s_u32MirrorOnce = 5;

        // A texel coordinate by the addressing mode (wrap, 1, and any unknown
        // mode as wrap); false for a border texel.
        bool Address(TSI64 a_i64Texel, TSU32 a_u32Size, TSU32 a_u32Mode, TSU32 & a_u32Texel)
        {
            TSI64 const i64Size = a_u32Size;
            switch (a_u32Mode)
            {
            case s_u32Mirror:
            {
                TSI64 t = a_i64Texel % (2 * i64Size);
                if (t < 0)
                    t += 2 * i64Size;
                a_u32Texel = static_cast<TSU32>(t < i64Size ? t : 2 * i64Size - 1 - t);
                return true;
            }
            case s_u32Clamp:
                a_u32Texel = static_cast<TSU32>(std::clamp<TSI64>(a_i64Texel, 0, i64Size - 1));
                return true;
            case s_u32Border:
                if (a_i64Texel < 0 || a_i64Texel >= i64Size)
                    return false;
                a_u32Texel = static_cast<TSU32>(a_i64Texel);
                return true;
            case s_u32MirrorOnce:
            {
                TSI64 const t = a_i64Texel < 0 ? -1 - a_i64Texel : a_i64Texel;
                a_u32Texel    = static_cast<TSU32>(std::min<TSI64>(t, i64Size - 1));
                return true;
            }
            default: // wrap, and anything unknown
            {
                if ((a_u32Size & (a_u32Size - 1)) == 0)
                {
                    // A power of two: the low bits are the positive remainder.
                    a_u32Texel = static_cast<TSU32>(a_i64Texel & (i64Size - 1));
                    return true;
                }
                TSI64 t = a_i64Texel % i64Size;
                if (t < 0)
                    t += i64Size;
                a_u32Texel = static_cast<TSU32>(t);
                return true;
            }
            }
        }

        // The two modes nearly every lookup uses (clamp, and wrap over a
        // power of two) answered here, the others by Address: the same
        // texels, without a call per corner.
        inline bool AddressCommon(TSI64 a_i64Texel, TSU32 a_u32Size, TSU32 a_u32Mode, TSU32 & a_u32Texel)
        {
            if (a_u32Mode == s_u32Clamp)
            {
                a_u32Texel = static_cast<TSU32>(std::clamp<TSI64>(a_i64Texel, 0, static_cast<TSI64>(a_u32Size) - 1));
                return true;
            }
            if (a_u32Mode == 1 && (a_u32Size & (a_u32Size - 1)) == 0)
            {
                a_u32Texel = static_cast<TSU32>(a_i64Texel & (static_cast<TSI64>(a_u32Size) - 1));
                return true;
            }
            return Address(a_i64Texel, a_u32Size, a_u32Mode, a_u32Texel);
        }

        TSF32 SrgbToLinear(TSF32 a_f)
        {
            if (a_f <= 0.04045f)
                return a_f / 12.92f;
            return ShaderPow((a_f + 0.055f) / 1.055f, 2.4f);
        }

        // The coordinate as a texel position, kept within what 64 bits hold.
        TSF32 Scaled(TSF32 a_fCoord, TSU32 a_u32Size)
        {
            TSF32 const f = a_fCoord * static_cast<TSF32>(a_u32Size);
            if (!(f > -1.0e9f))
                return -1.0e9f;
            return f < 1.0e9f ? f : 1.0e9f;
        }

        // The floor of a position Scaled gives (within 1e9 and not NaN, so
        // 32 bits hold it): the truncation, one less below a negative
        // fraction. It is std::floor's value, in conversions a loop over
        // lanes can run several at a time, where std::floor is a call or a
        // sequence of one lane on a processor without a rounding instruction.
        inline TSI32 FloorOfScaled(TSF32 a_f)
        {
            TSI32 const i = static_cast<TSI32>(a_f);
            return static_cast<TSF32>(i) > a_f ? i - 1 : i;
        }

        // The texel a bilinear lookup's coordinate lies after, and how far.
        // (A position less a half is never -0, so the floor's float is the
        // one std::floor gives, sign and all.)
        inline void BilinearSpot(TSF32 a_fCoord, TSU32 a_u32Size, TSI32 & a_iAt, TSF32 & a_fFrac)
        {
            TSF32 const f = Scaled(a_fCoord, a_u32Size) - 0.5f;
            a_iAt         = FloorOfScaled(f);
            a_fFrac       = f - static_cast<TSF32>(a_iAt);
        }
        inline void BilinearSpot(TSF32 a_fCoord, TSU32 a_u32Size, TSI64 & a_iAt, TSF32 & a_fFrac)
        {
            TSI32 iAt = 0;
            BilinearSpot(a_fCoord, a_u32Size, iAt, a_fFrac);
            a_iAt = iAt;
        }

        // One axis of a bilinear lookup: the two texels the coordinate lies
        // between, their weights, and whether each is addressed (a border
        // texel is not).
        inline void BilinearAxis(TSF32 a_fCoord, TSU32 a_u32Size, TSU32 a_u32Mode, TSU32 (&a_arrTexel)[2],
                                 TSF32 (&a_arrWeight)[2], bool (&a_arrIn)[2])
        {
            TSI64 iAt   = 0;
            TSF32 fFrac = 0.0f;
            BilinearSpot(a_fCoord, a_u32Size, iAt, fFrac);
            a_arrWeight[0] = 1.0f - fFrac;
            a_arrWeight[1] = fFrac;
            for (TSU32 h = 0; h < 2; ++h)
                a_arrIn[h] = AddressCommon(iAt + h, a_u32Size, a_u32Mode, a_arrTexel[h]);
        }

#if defined(__x86_64__)
        bool HasAvx2()
        {
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
        }
        bool const        g_bHasAvx2 = HasAvx2();
        std::atomic<bool> g_bWideSampling{g_bHasAvx2};

        // FloorsOfScaled below for eight coordinates at a time, the first
        // `a_u32Count` rounded down to eight: the same clamps, conversions
        // and compare in the same order. Returns the coordinates it did.
        __attribute__((target("avx2"))) TSU32 FloorsOfScaledAvx2(TSF32 const * a_pfCoord, TSU32 a_u32Count,
                                                                 TSF32 a_fSize, TSF32 a_fLess, TSI32 * a_piFloor,
                                                                 TSF32 * a_pfFrac)
        {
            __m256 const vSize = _mm256_set1_ps(a_fSize), vLess = _mm256_set1_ps(a_fLess);
            __m256 const vLow = _mm256_set1_ps(-1.0e9f), vHigh = _mm256_set1_ps(1.0e9f);
            TSU32 const  u32End = a_u32Count & ~7u;
            for (TSU32 i = 0; i < u32End; i += 8)
            {
                __m256 f        = _mm256_mul_ps(_mm256_loadu_ps(a_pfCoord + i), vSize);
                f               = _mm256_blendv_ps(vLow, f, _mm256_cmp_ps(f, vLow, _CMP_GT_OQ)); // NaN too
                f               = _mm256_blendv_ps(vHigh, f, _mm256_cmp_ps(f, vHigh, _CMP_LT_OQ));
                f               = _mm256_sub_ps(f, vLess);
                __m256i      t  = _mm256_cvttps_epi32(f);
                __m256 const fT = _mm256_cvtepi32_ps(t);
                // The compare's all-ones lanes are -1.
                t = _mm256_add_epi32(t, _mm256_castps_si256(_mm256_cmp_ps(fT, f, _CMP_GT_OQ)));
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(a_piFloor + i), t);
                _mm256_storeu_ps(a_pfFrac + i, _mm256_sub_ps(f, _mm256_cvtepi32_ps(t)));
            }
            return u32End;
        }
#endif

        // FloorOfScaled of Scaled less `a_fLess` (0, or the half of a
        // bilinear lookup) for each of `a_u32Count` (at most 64)
        // coordinates, and the fraction above the floor where `a_pfFrac` is
        // the values BilinearSpot gives, in a loop of plain
        // selects that runs several lanes at a time (Scaled's and the
        // floor's branches keep a loop to one lane).
        inline void FloorsOfScaled(TSF32 const * a_pfCoord, TSU32 a_u32Count, TSF32 a_fSize, TSF32 a_fLess,
                                   TSI32 * a_piFloor, TSF32 * a_pfFrac)
        {
            TSU32 u32First = 0;
#if defined(__x86_64__)
            if (g_bWideSampling.load(std::memory_order_relaxed))
                u32First = FloorsOfScaledAvx2(a_pfCoord, a_u32Count, a_fSize, a_fLess, a_piFloor, a_pfFrac);
#endif
            for (TSU32 i = u32First; i < a_u32Count; ++i)
            {
                TSF32 f = a_pfCoord[i] * a_fSize;
                f       = f > -1.0e9f ? f : -1.0e9f; // NaN too
                f       = f < 1.0e9f ? f : 1.0e9f;
                f       = f - a_fLess;
                TSI32 t = static_cast<TSI32>(f);
                // One less below a negative fraction, as a difference (a
                // select of two integers here is a branch to some compilers).
                t            = t - static_cast<TSI32>(static_cast<TSF32>(t) > f);
                a_piFloor[i] = t;
                a_pfFrac[i]  = f - static_cast<TSF32>(t);
            }
        }

        // The largest size PointTexels takes: its texels in 32 bits.
        constexpr TSU32 s_u32PointTexelsMax = 1u << 30;

        // The texel column (or row) of each of `a_u32Count` coordinates
        // under a clamp or a wrap over a power of two, the one AddressCommon
        // finds from the floor of Scaled. Scaled keeps the position within
        // 1e9 either way, so 32 bits hold its floor, and an axis at a time
        // the loop has one mode and one size: lanes apart, not one lane's
        // two axes behind each other.
        void PointTexels(TSF32 const * a_pfCoord, TSU32 a_u32Count, TSU32 a_u32Size, TSU32 a_u32Mode,
                         TSU32 * a_pu32Texel)
        {
            TSF32 const fSize = static_cast<TSF32>(a_u32Size);
            TSI32 const iLast = static_cast<TSI32>(a_u32Size - 1);
            TSI32       arrFloor[64];
            TSF32       arrFrac[64];
            for (TSU32 i0 = 0; i0 < a_u32Count; i0 += 64)
            {
                TSU32 const u32Run = std::min<TSU32>(64, a_u32Count - i0);
                FloorsOfScaled(a_pfCoord + i0, u32Run, fSize, 0.0f, arrFloor, arrFrac);
                TSU32 * pTexel = a_pu32Texel + i0;
                if (a_u32Mode == s_u32Clamp)
                    for (TSU32 i = 0; i < u32Run; ++i)
                    {
                        TSI32 const t = arrFloor[i];
                        pTexel[i]     = static_cast<TSU32>(t < 0 ? 0 : (iLast < t ? iLast : t));
                    }
                else
                    for (TSU32 i = 0; i < u32Run; ++i)
                        pTexel[i] = static_cast<TSU32>(arrFloor[i] & iLast);
            }
        }

        // BilinearAxis for each of `a_u32Count` (at most 64) coordinates
        // under a clamp or a wrap over a power of two (the modes
        // AddressCommon answers, which never give a border texel): the two
        // texels and their weights, a loop of one mode and size.
        void BilinearTexels(TSF32 const * a_pfCoord, TSU32 a_u32Count, TSU32 a_u32Size, TSU32 a_u32Mode,
                            TSU32 (*a_arrTexel)[64], TSF32 (*a_arrWeight)[64])
        {
            TSI64 const i64Last = static_cast<TSI64>(a_u32Size) - 1;
            TSI32       arrAt[64];
            FloorsOfScaled(a_pfCoord, a_u32Count, static_cast<TSF32>(a_u32Size), 0.5f, arrAt, a_arrWeight[1]);
            TSF32 *       pNear = a_arrWeight[0];
            TSF32 const * pFar  = a_arrWeight[1];
            for (TSU32 i = 0; i < a_u32Count; ++i)
                pNear[i] = 1.0f - pFar[i];
            if (a_u32Size <= s_u32PointTexelsMax)
            {
                // The texels in 32 bits, where the floor's position and the
                // last texel both fit: the loops run several lanes at a time.
                TSI32 const iLast = static_cast<TSI32>(i64Last);
                for (TSU32 h = 0; h < 2; ++h)
                {
                    TSI32 const iH = static_cast<TSI32>(h);
                    if (a_u32Mode == s_u32Clamp)
                        for (TSU32 i = 0; i < a_u32Count; ++i)
                            a_arrTexel[h][i] = static_cast<TSU32>(std::clamp(arrAt[i] + iH, 0, iLast));
                    else
                        for (TSU32 i = 0; i < a_u32Count; ++i)
                            a_arrTexel[h][i] = static_cast<TSU32>((arrAt[i] + iH) & iLast);
                }
                return;
            }
            for (TSU32 h = 0; h < 2; ++h)
            {
                if (a_u32Mode == s_u32Clamp)
                    for (TSU32 i = 0; i < a_u32Count; ++i)
                        a_arrTexel[h][i] = static_cast<TSU32>(std::clamp<TSI64>(arrAt[i] + h, 0, i64Last));
                else
                    for (TSU32 i = 0; i < a_u32Count; ++i)
                        a_arrTexel[h][i] = static_cast<TSU32>((arrAt[i] + h) & i64Last);
            }
        }

        // An 8-bit field as the codec reads it, or through the sRGB curve: the
        // values SrgbToLinear gives for each, computed once instead of a power
        // per channel and texel.
        struct SUnit8Table
        {
            TSF32 m_arr[256];
            explicit SUnit8Table(bool a_bSrgb)
            {
                for (TSU32 i = 0; i < 256; ++i)
                {
                    TSF32 const f = static_cast<TSF32>(static_cast<TSF64>(i) / 255.0);
                    m_arr[i]      = a_bSrgb ? SrgbToLinear(f) : f;
                }
            }
            TSF32 operator[](TSU32 a_u32) const { return m_arr[a_u32]; }
        };
        SUnit8Table const g_SamplerUnit8(false);
        SUnit8Table const g_SamplerSrgb8(true);

        void FetchTexel(SShaderTexture const & a_Texture, TSU32 a_u32Face, TSU32 a_u32Level, TSU32 a_u32X, TSU32 a_u32Y,
                        TSU32 a_u32Z, bool a_bSrgb, TSF32 * a_pfColor);

        struct SLookup
        {
            SShaderSampler const & m_Sampler;
            SShaderTexture const & m_Texture;
            TSU32                  m_u32Face;
            bool                   m_bSrgb;

            // A texel of a 2D level at addressed coordinates.
            void Texel2D(TSU32 a_u32Level, SShaderTextureLevel const & a_Level, TSU32 a_u32X, TSU32 a_u32Y,
                         TSF32 * a_pfColor) const
            {
                TSU32 const u32Format = m_Texture.m_u32Format;
                if ((u32Format == D3DFMT_A8R8G8B8 || u32Format == D3DFMT_X8R8G8B8) && a_Level.m_pBits &&
                    a_u32Level < m_Texture.m_u32Levels)
                {
                    TSU8 const * p = a_Level.m_pBits + static_cast<size_t>(a_u32Y) * a_Level.m_u32RowPitch +
                                     4 * static_cast<size_t>(a_u32X);
                    SUnit8Table const & Colour = m_bSrgb ? g_SamplerSrgb8 : g_SamplerUnit8;
                    a_pfColor[0]               = Colour[p[2]];
                    a_pfColor[1]               = Colour[p[1]];
                    a_pfColor[2]               = Colour[p[0]];
                    a_pfColor[3]               = u32Format == D3DFMT_A8R8G8B8 ? g_SamplerUnit8[p[3]] : 1.0f;
                    return;
                }
                if (u32Format == D3DFMT_R32F && !m_bSrgb && a_Level.m_pBits && a_u32Level < m_Texture.m_u32Levels)
                {
                    // A shadow map's depth, read by every tap of a lit pixel.
                    std::memcpy(a_pfColor,
                                a_Level.m_pBits + static_cast<size_t>(a_u32Y) * a_Level.m_u32RowPitch +
                                    4 * static_cast<size_t>(a_u32X),
                                4);
                    a_pfColor[1] = a_pfColor[2] = a_pfColor[3] = 1.0f;
                    return;
                }
                FetchTexel(m_Texture, m_u32Face, a_u32Level, a_u32X, a_u32Y, 0, m_bSrgb, a_pfColor);
            }

            void Border(TSF32 * a_pfColor) const
            {
                // The border colour is a D3DCOLOR: alpha, red, green, blue from the top byte.
                TSU32 const u32Border = m_Sampler.m_arrStates[4];
                a_pfColor[0]          = static_cast<TSF32>((u32Border >> 16) & 0xFF) / 255.0f;
                a_pfColor[1]          = static_cast<TSF32>((u32Border >> 8) & 0xFF) / 255.0f;
                a_pfColor[2]          = static_cast<TSF32>(u32Border & 0xFF) / 255.0f;
                a_pfColor[3]          = static_cast<TSF32>(u32Border >> 24) / 255.0f;
            }

            void Texel(TSU32 a_u32Level, TSI64 a_i64X, TSI64 a_i64Y, TSI64 a_i64Z, TSF32 * a_pfColor) const
            {
                SShaderTextureLevel const & Level =
                    m_Texture.m_arrLevels[m_u32Face * m_Texture.m_u32Levels + a_u32Level];
                TSU32 const arrModes[3] = {m_Texture.m_u32Kind == 1 ? s_u32Clamp : m_Sampler.m_arrStates[1],
                                           m_Texture.m_u32Kind == 1 ? s_u32Clamp : m_Sampler.m_arrStates[2],
                                           m_Sampler.m_arrStates[3]};
                TSU32 x = 0, y = 0, z = 0;
                if (!Address(a_i64X, Level.m_u32Width, arrModes[0], x) ||
                    !Address(a_i64Y, Level.m_u32Height, arrModes[1], y) ||
                    !Address(a_i64Z, Level.m_u32Depth, arrModes[2], z))
                {
                    Border(a_pfColor);
                    return;
                }
                FetchTexel(m_Texture, m_u32Face, a_u32Level, x, y, z, m_bSrgb, a_pfColor);
            }

            // Filter for each lane on its own: the lanes' coordinates are
            // rows by axis, their colours rows by component.
            void FilterLanes(TSU32 a_u32Level, TSF32 const * const a_arrCoord[3], TSU32 a_u32Lanes, bool a_bLinear,
                             TSF32 * const a_arrColor[4]) const
            {
                for (TSU32 l = 0; l < a_u32Lanes; ++l)
                {
                    TSF32 const arrAt[3] = {a_arrCoord[0][l], a_arrCoord[1][l], a_arrCoord[2][l]};
                    TSF32       arrColor[4];
                    Filter(a_u32Level, arrAt, a_bLinear, arrColor);
                    for (TSU32 c = 0; c < 4; ++c)
                        a_arrColor[c][l] = arrColor[c];
                }
            }

            // One level, point or linear.
            void Filter(TSU32 a_u32Level, TSF32 const * a_pfCoord, bool a_bLinear, TSF32 * a_pfColor) const
            {
                SShaderTextureLevel const & Level =
                    m_Texture.m_arrLevels[m_u32Face * m_Texture.m_u32Levels + a_u32Level];
                TSU32 const u32Axes    = m_Texture.m_u32Kind == 2 ? 3 : 2;
                TSU32 const arrSize[3] = {Level.m_u32Width, Level.m_u32Height, Level.m_u32Depth};
                if (!a_bLinear && u32Axes == 2)
                {
                    // Point on a 2D level: both axes addressed, the texel read
                    // as the bilinear corners are (a shadow map's taps).
                    TSU32 const arrModes[2] = {m_Texture.m_u32Kind == 1 ? s_u32Clamp : m_Sampler.m_arrStates[1],
                                               m_Texture.m_u32Kind == 1 ? s_u32Clamp : m_Sampler.m_arrStates[2]};
                    TSU32 x = 0, y = 0;
                    if (AddressCommon(static_cast<TSI64>(std::floor(Scaled(a_pfCoord[0], arrSize[0]))), arrSize[0],
                                      arrModes[0], x) &&
                        AddressCommon(static_cast<TSI64>(std::floor(Scaled(a_pfCoord[1], arrSize[1]))), arrSize[1],
                                      arrModes[1], y) &&
                        Level.m_u32Depth > 0)
                        Texel2D(a_u32Level, Level, x, y, a_pfColor);
                    else
                        Border(a_pfColor);
                    return;
                }
                if (!a_bLinear)
                {
                    TSI64 arrAt[3] = {0, 0, 0};
                    for (TSU32 c = 0; c < u32Axes; ++c)
                        arrAt[c] = static_cast<TSI64>(std::floor(Scaled(a_pfCoord[c], arrSize[c])));
                    Texel(a_u32Level, arrAt[0], arrAt[1], arrAt[2], a_pfColor);
                    return;
                }
                if (u32Axes == 2)
                {
                    // Bilinear: each axis addressed once, the corners in the
                    // order and with the weights of the general case below.
                    TSU32 const arrModes[2] = {m_Texture.m_u32Kind == 1 ? s_u32Clamp : m_Sampler.m_arrStates[1],
                                               m_Texture.m_u32Kind == 1 ? s_u32Clamp : m_Sampler.m_arrStates[2]};
                    TSU32 arrTexel[2][2];
                    bool  arrIn[2][2];
                    TSF32 arrWeight[2][2];
                    for (TSU32 c = 0; c < 2; ++c)
                        BilinearAxis(a_pfCoord[c], arrSize[c], arrModes[c], arrTexel[c], arrWeight[c], arrIn[c]);
                    bool const bDepthIn  = Level.m_u32Depth > 0;
                    TSF32      arrSum[4] = {0, 0, 0, 0};
                    for (TSU32 k = 0; k < 4; ++k)
                    {
                        TSU32 const hx = k & 1, hy = (k >> 1) & 1;
                        TSF32 const fWeight = (1.0f * arrWeight[0][hx]) * arrWeight[1][hy];
                        TSF32       arrColour[4];
                        if (arrIn[0][hx] && arrIn[1][hy] && bDepthIn)
                            Texel2D(a_u32Level, Level, arrTexel[0][hx], arrTexel[1][hy], arrColour);
                        else
                            Border(arrColour);
                        for (TSU32 c = 0; c < 4; ++c)
                            arrSum[c] = arrSum[c] + arrColour[c] * fWeight;
                    }
                    std::memcpy(a_pfColor, arrSum, sizeof(arrSum));
                    return;
                }
                TSI64 arrAt[3]   = {0, 0, 0};
                TSF32 arrFrac[3] = {0, 0, 0};
                for (TSU32 c = 0; c < u32Axes; ++c)
                {
                    TSF32 const f      = Scaled(a_pfCoord[c], arrSize[c]) - 0.5f;
                    TSF32 const fFloor = std::floor(f);
                    arrAt[c]           = static_cast<TSI64>(fFloor);
                    arrFrac[c]         = f - fFloor;
                }
                TSF32       arrSum[4]  = {0, 0, 0, 0};
                TSU32 const u32Corners = u32Axes == 3 ? 8 : 4;
                for (TSU32 k = 0; k < u32Corners; ++k)
                {
                    TSF32 fWeight      = 1.0f;
                    TSI64 arrCorner[3] = {arrAt[0], arrAt[1], arrAt[2]};
                    for (TSU32 c = 0; c < u32Axes; ++c)
                    {
                        bool const bHigh = (k >> c) & 1;
                        arrCorner[c] += bHigh ? 1 : 0;
                        fWeight = fWeight * (bHigh ? arrFrac[c] : 1.0f - arrFrac[c]);
                    }
                    TSF32 arrTexel[4];
                    Texel(a_u32Level, arrCorner[0], arrCorner[1], arrCorner[2], arrTexel);
                    for (TSU32 c = 0; c < 4; ++c)
                        arrSum[c] = arrSum[c] + arrTexel[c] * fWeight;
                }
                std::memcpy(a_pfColor, arrSum, sizeof(arrSum));
            }
        };

        // The face of a cube direction and the coordinates on it.
        TSU32 CubeFace(TSF32 const * a_pfDirection, TSF32 * a_pfUV)
        {
            TSF32 const x = a_pfDirection[0], y = a_pfDirection[1], z = a_pfDirection[2];
            TSF32 const ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
            TSU32       u32Face = 0;
            TSF32       s = 0, t = 0, m = 1;
            if (ax >= ay && ax >= az)
            {
                u32Face = x >= 0 ? 0 : 1;
                s       = x >= 0 ? -z : z;
                t       = -y;
                m       = ax;
            }
            else if (ay >= az)
            {
                u32Face = y >= 0 ? 2 : 3;
                s       = x;
                t       = y >= 0 ? z : -z;
                m       = ay;
            }
            else
            {
                u32Face = z >= 0 ? 4 : 5;
                s       = z >= 0 ? x : -x;
                t       = -y;
                m       = az;
            }
            TSF32 const fInverse = m > 0.0f ? 0.5f / m : 0.0f;
            a_pfUV[0]            = s * fInverse + 0.5f;
            a_pfUV[1]            = t * fInverse + 0.5f;
            a_pfUV[2]            = 0.0f;
            return u32Face;
        }

        TSF32 StateFloat(TSU32 a_u32Bits)
        {
            TSF32 f = 0;
            std::memcpy(&f, &a_u32Bits, 4);
            return f;
        }

        void FetchTexel(SShaderTexture const & a_Texture, TSU32 a_u32Face, TSU32 a_u32Level, TSU32 a_u32X, TSU32 a_u32Y,
                        TSU32 a_u32Z, bool a_bSrgb, TSF32 * a_pfColor)
        {
            a_pfColor[0] = a_pfColor[1] = a_pfColor[2] = a_pfColor[3] = 0.0f;
            size_t const uIndex = static_cast<size_t>(a_u32Face) * a_Texture.m_u32Levels + a_u32Level;
            if (a_u32Level >= a_Texture.m_u32Levels || uIndex >= a_Texture.m_arrLevels.size())
                return;
            SShaderTextureLevel const & Level = a_Texture.m_arrLevels[uIndex];
            if (!Level.m_pBits || a_u32X >= Level.m_u32Width || a_u32Y >= Level.m_u32Height ||
                a_u32Z >= Level.m_u32Depth)
                return;
            D3DFORMAT const enuFormat = static_cast<D3DFORMAT>(a_Texture.m_u32Format);
            TSU8 const *    pSliceRow = Level.m_pBits + static_cast<size_t>(a_u32Z) * Level.m_u32SlicePitch +
                                     static_cast<size_t>(a_u32Y) * Level.m_u32RowPitch;
            SUnit8Table const & Colour = a_bSrgb ? g_SamplerSrgb8 : g_SamplerUnit8;
            auto const          Linear = [&]()
            {
                if (a_bSrgb)
                    for (TSU32 c = 0; c < 3; ++c)
                        a_pfColor[c] = SrgbToLinear(a_pfColor[c]);
            };
            // The formats drawing reads most, straight from their bytes (the
            // same values the codec gives: each field over its largest value).
            switch (enuFormat)
            {
            case D3DFMT_A8R8G8B8:
            case D3DFMT_X8R8G8B8:
            {
                TSU8 const * p = pSliceRow + 4 * static_cast<size_t>(a_u32X);
                a_pfColor[0]   = Colour[p[2]];
                a_pfColor[1]   = Colour[p[1]];
                a_pfColor[2]   = Colour[p[0]];
                a_pfColor[3]   = enuFormat == D3DFMT_A8R8G8B8 ? g_SamplerUnit8[p[3]] : 1.0f;
                return;
            }
            case D3DFMT_A8:
                a_pfColor[3] = g_SamplerUnit8[pSliceRow[a_u32X]];
                return;
            case D3DFMT_L8:
                a_pfColor[0] = a_pfColor[1] = a_pfColor[2] = Colour[pSliceRow[a_u32X]];
                a_pfColor[3]                               = 1.0f;
                return;
            // The float formats a shadow map or a depth image is kept in, read
            // for every sample of a lit pixel: their channels as they are, the
            // missing ones 1.
            case D3DFMT_R32F:
            case D3DFMT_G32R32F:
            case D3DFMT_A32B32G32R32F:
            {
                TSU32 const u32Channels = enuFormat == D3DFMT_R32F ? 1 : (enuFormat == D3DFMT_G32R32F ? 2 : 4);
                a_pfColor[1] = a_pfColor[2] = a_pfColor[3] = 1.0f;
                std::memcpy(a_pfColor, pSliceRow + 4 * u32Channels * static_cast<size_t>(a_u32X), 4 * u32Channels);
                Linear();
                return;
            }
            // A depth texture (a shadow map drawn as depth only) reads its
            // depth, over the format's largest value, in the colour
            // channels, as the depth textures of shadow maps are sampled:
            // the shader compares it with the depth it looks for.
            case D3DFMT_D16:
            case D3DFMT_D16_LOCKABLE:
            case D3DFMT_D15S1:
            case D3DFMT_D32:
            case D3DFMT_D24S8:
            case D3DFMT_D24FS8:
            case D3DFMT_D24X4S4:
            case D3DFMT_D24X8:
            {
                bool const bShort =
                    enuFormat == D3DFMT_D16 || enuFormat == D3DFMT_D16_LOCKABLE || enuFormat == D3DFMT_D15S1;
                TSU32 const u32Shift =
                    bShort ? (enuFormat == D3DFMT_D15S1 ? 1u : 0u) : (enuFormat == D3DFMT_D32 ? 0u : 8u);
                TSU32 const u32Max  = bShort ? (enuFormat == D3DFMT_D15S1 ? 0x7FFFu : 0xFFFFu)
                                             : (enuFormat == D3DFMT_D32 ? 0xFFFFFFFFu : 0xFFFFFFu);
                TSU32       u32Word = 0;
                if (bShort)
                {
                    TSU16 u16Word = 0;
                    std::memcpy(&u16Word, pSliceRow + 2 * static_cast<size_t>(a_u32X), 2);
                    u32Word = u16Word;
                }
                else
                    std::memcpy(&u32Word, pSliceRow + 4 * static_cast<size_t>(a_u32X), 4);
                TSF32 const fDepth =
                    static_cast<TSF32>(static_cast<TSF64>((u32Word >> u32Shift) & u32Max) / static_cast<TSF64>(u32Max));
                a_pfColor[0] = a_pfColor[1] = a_pfColor[2] = fDepth;
                a_pfColor[3]                               = 1.0f;
                return;
            }
            default:
                break;
            }
            TSU32 u32Block = 0, u32Edge = 0;
            if (!image::GetLayout(enuFormat, u32Block, u32Edge) || !image::CanConvert(enuFormat))
                return;
            TSU8 const * pSlice = Level.m_pBits + static_cast<size_t>(a_u32Z) * Level.m_u32SlicePitch;
            TSU32 const  u32At  = 4 * ((a_u32Y % 4) * 4 + a_u32X % 4);
            if (u32Edge == 4 && u32Block > 16)
            {
                // No format has such blocks; decoded whole, never kept.
                TSF32 arrBlock[16 * 4];
                image::DecodeArea(
                    enuFormat, pSlice + static_cast<size_t>(a_u32Y / 4) * Level.m_u32RowPitch + (a_u32X / 4) * u32Block,
                    Level.m_u32RowPitch, 4, 4, arrBlock);
                std::memcpy(a_pfColor, arrBlock + u32At, 16);
                Linear();
                return;
            }
            if (u32Edge == 4)
            {
                // A whole block, then its texel. The thread keeps the blocks it
                // decoded last, a few places by the block's address (a bilinear
                // lookup's corners and the two levels of a blend each find theirs),
                // keyed by the block's bytes, so that a changed texture never
                // reads a stale block; the sRGB read of a block is kept beside it.
                struct SBlockCache
                {
                    D3DFORMAT m_enuFormat    = D3DFMT_UNKNOWN;
                    TSU8      m_arrBytes[16] = {};
                    bool      m_bLinear      = false;
                    TSF32     m_arrBlock[16 * 4];
                    TSF32     m_arrLinear[16 * 4];
                };
                static thread_local SBlockCache s_arrCache[8];
                TSU8 const *                    pBlock =
                    pSlice + static_cast<size_t>(a_u32Y / 4) * Level.m_u32RowPitch + (a_u32X / 4) * u32Block;
                SBlockCache & Cache = s_arrCache[(reinterpret_cast<std::uintptr_t>(pBlock) / u32Block) % 8];
                if (Cache.m_enuFormat != enuFormat || std::memcmp(Cache.m_arrBytes, pBlock, u32Block) != 0)
                {
                    image::DecodeArea(enuFormat, pBlock, Level.m_u32RowPitch, 4, 4, Cache.m_arrBlock);
                    Cache.m_enuFormat = enuFormat;
                    Cache.m_bLinear   = false;
                    std::memcpy(Cache.m_arrBytes, pBlock, u32Block);
                }
                if (!a_bSrgb)
                {
                    std::memcpy(a_pfColor, Cache.m_arrBlock + u32At, 16);
                    return;
                }
                if (!Cache.m_bLinear)
                {
                    for (TSU32 t = 0; t < 16 * 4; ++t)
                        Cache.m_arrLinear[t] = t % 4 == 3 ? Cache.m_arrBlock[t] : SrgbToLinear(Cache.m_arrBlock[t]);
                    Cache.m_bLinear = true;
                }
                std::memcpy(a_pfColor, Cache.m_arrLinear + u32At, 16);
                return;
            }
            image::DecodeArea(enuFormat, pSlice + static_cast<size_t>(a_u32Y) * Level.m_u32RowPitch + a_u32X * u32Block,
                              Level.m_u32RowPitch, 1, 1, a_pfColor);
            Linear();
        }
#if defined(__x86_64__)
        // Whether the codec's 8-bit values (the table, a quotient in double
        // rounded to float) are the byte's float divided by 255 in single
        // precision, which the wide loop computes eight at a time in place
        // of eight table reads. (They are: the quotient's bits repeat the
        // byte's, so it never lies half way between two floats.)
        bool Unit8IsSingleQuotient()
        {
            for (TSU32 i = 0; i < 256; ++i)
                if (g_SamplerUnit8[i] != static_cast<TSF32>(i) / 255.0f)
                    return false;
            return true;
        }
        bool const g_bUnit8IsSingleQuotient = Unit8IsSingleQuotient();

        // The corners of BilinearColourLanes for eight lanes at a time (the
        // codec's 8-bit values, not sRGB), the first `a_u32Count` rounded
        // down to eight: each corner's eight texels read into a row, their
        // channels made floats together, and the weights, products and sums
        // of the scalar loop in the same order (no fused operations), so
        // every lane's colour is its bits. Returns the lanes it did.
        __attribute__((target("avx2"))) TSU32
        BilinearColourCornersAvx2(TSU8 const * a_pBits, size_t a_uPitch, bool a_bAlpha, TSU32 const (*a_arrX)[64],
                                  TSU32 const (*a_arrY)[64], TSF32 const (*a_arrWX)[64], TSF32 const (*a_arrWY)[64],
                                  TSU32 a_u32Count, TSF32 * const a_arrOut[4])
        {
            __m256i const vByte  = _mm256_set1_epi32(0xFF);
            __m256 const  vOne   = _mm256_set1_ps(1.0f);
            __m256 const  v255   = _mm256_set1_ps(255.0f);
            TSU32 const   u32End = a_u32Count & ~7u;
            for (TSU32 i = 0; i < u32End; i += 8)
            {
                __m256 arrSum[4] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
                for (TSU32 k = 0; k < 4; ++k)
                {
                    TSU32 const  hx = k & 1, hy = (k >> 1) & 1;
                    __m256 const vWeight = _mm256_mul_ps(_mm256_mul_ps(vOne, _mm256_loadu_ps(a_arrWX[hx] + i)),
                                                         _mm256_loadu_ps(a_arrWY[hy] + i));
                    // Eight loads into a row (a gather measured slower).
                    TSU32 arrWord[8];
                    for (TSU32 j = 0; j < 8; ++j)
                        std::memcpy(arrWord + j,
                                    a_pBits + static_cast<size_t>(a_arrY[hy][i + j]) * a_uPitch +
                                        4 * static_cast<size_t>(a_arrX[hx][i + j]),
                                    4);
                    __m256i const vWord        = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(arrWord));
                    __m256i const vRed         = _mm256_and_si256(_mm256_srli_epi32(vWord, 16), vByte);
                    __m256i const vGreen       = _mm256_and_si256(_mm256_srli_epi32(vWord, 8), vByte);
                    __m256i const vBlue        = _mm256_and_si256(vWord, vByte);
                    __m256 const  arrColour[4] = {
                         _mm256_div_ps(_mm256_cvtepi32_ps(vRed), v255), _mm256_div_ps(_mm256_cvtepi32_ps(vGreen), v255),
                         _mm256_div_ps(_mm256_cvtepi32_ps(vBlue), v255),
                        a_bAlpha ? _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(vWord, 24)), v255) : vOne};
                    for (TSU32 c = 0; c < 4; ++c)
                        arrSum[c] = _mm256_add_ps(arrSum[c], _mm256_mul_ps(arrColour[c], vWeight));
                }
                for (TSU32 c = 0; c < 4; ++c)
                    _mm256_storeu_ps(a_arrOut[c] + i, arrSum[c]);
            }
            return u32End;
        }
#endif

        // Bilinear over a level of 8-bit colour whose addressing is clamp or
        // a wrap over a power of two on both axes (no border texel): the
        // corners, weights and sums of Filter's bilinear path, the format
        // looked at once for all the lanes.
        void BilinearColourLanes(SShaderTextureLevel const & a_Level, TSU32 a_u32Format, TSU32 a_u32ModeU,
                                 TSU32 a_u32ModeV, bool a_bSrgb, TSF32 const * const a_arrCoord[3], TSU32 a_u32Lanes,
                                 TSF32 * const a_arrColor[4])
        {
            SUnit8Table const & Colour = a_bSrgb ? g_SamplerSrgb8 : g_SamplerUnit8;
            bool const          bAlpha = a_u32Format == D3DFMT_A8R8G8B8;
            TSU8 const * const  pBits  = a_Level.m_pBits;
            size_t const        uPitch = a_Level.m_u32RowPitch;
#if defined(__x86_64__)
            bool const bWide = !a_bSrgb && g_bUnit8IsSingleQuotient && g_bWideSampling.load(std::memory_order_relaxed);
#endif
            // Each axis's texels and weights for a group of lanes first, a
            // loop of one mode and size (the ones BilinearAxis finds), then
            // the group's corners.
            constexpr TSU32 u32Group = 64;
            for (TSU32 l0 = 0; l0 < a_u32Lanes; l0 += u32Group)
            {
                TSU32 const u32Count = std::min(u32Group, a_u32Lanes - l0);
                TSU32       arrX[2][u32Group], arrY[2][u32Group];
                TSF32       arrWX[2][u32Group], arrWY[2][u32Group];
                BilinearTexels(a_arrCoord[0] + l0, u32Count, a_Level.m_u32Width, a_u32ModeU, arrX, arrWX);
                BilinearTexels(a_arrCoord[1] + l0, u32Count, a_Level.m_u32Height, a_u32ModeV, arrY, arrWY);
                TSU32 u32Wide = 0;
#if defined(__x86_64__)
                if (bWide)
                {
                    TSF32 * const arrOut[4] = {a_arrColor[0] + l0, a_arrColor[1] + l0, a_arrColor[2] + l0,
                                               a_arrColor[3] + l0};
                    u32Wide =
                        BilinearColourCornersAvx2(pBits, uPitch, bAlpha, arrX, arrY, arrWX, arrWY, u32Count, arrOut);
                }
#endif
                for (TSU32 i = u32Wide; i < u32Count; ++i)
                {
                    TSF32 arrSum[4] = {0, 0, 0, 0};
                    for (TSU32 k = 0; k < 4; ++k)
                    {
                        TSU32 const  hx = k & 1, hy = (k >> 1) & 1;
                        TSF32 const  fWeight = (1.0f * arrWX[hx][i]) * arrWY[hy][i];
                        TSU8 const * p =
                            pBits + static_cast<size_t>(arrY[hy][i]) * uPitch + 4 * static_cast<size_t>(arrX[hx][i]);
                        TSF32 const arrColour[4] = {Colour[p[2]], Colour[p[1]], Colour[p[0]],
                                                    bAlpha ? g_SamplerUnit8[p[3]] : 1.0f};
                        for (TSU32 c = 0; c < 4; ++c)
                            arrSum[c] = arrSum[c] + arrColour[c] * fWeight;
                    }
                    for (TSU32 c = 0; c < 4; ++c)
                        a_arrColor[c][l0 + i] = arrSum[c];
                }
            }
        }

#if defined(__x86_64__)
        // The corners of BilinearFloatLanes for eight lanes at a time, the
        // first `a_u32Count` rounded down to eight: each corner's eight
        // texels' channels read into rows, and the weights, products and
        // sums of the lane loop in the same order (the missing channels 1),
        // so every lane's colour is its bits. Returns the lanes it did.
        template <TSU32 t_u32Channels>
        __attribute__((target("avx2"))) TSU32
        BilinearFloatCornersAvx2(TSU8 const * a_pBits, size_t a_uPitch, TSU32 const (*a_arrX)[64],
                                 TSU32 const (*a_arrY)[64], TSF32 const (*a_arrWX)[64], TSF32 const (*a_arrWY)[64],
                                 TSU32 a_u32Count, TSF32 * const a_arrOut[4])
        {
            __m256 const vOne   = _mm256_set1_ps(1.0f);
            TSU32 const  u32End = a_u32Count & ~7u;
            for (TSU32 i = 0; i < u32End; i += 8)
            {
                __m256 arrSum[4] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
                for (TSU32 k = 0; k < 4; ++k)
                {
                    TSU32 const  hx = k & 1, hy = (k >> 1) & 1;
                    __m256 const vWeight = _mm256_mul_ps(_mm256_mul_ps(vOne, _mm256_loadu_ps(a_arrWX[hx] + i)),
                                                         _mm256_loadu_ps(a_arrWY[hy] + i));
                    TSF32        arrRows[t_u32Channels][8];
                    for (TSU32 j = 0; j < 8; ++j)
                    {
                        TSF32 arrTexel[t_u32Channels];
                        std::memcpy(arrTexel,
                                    a_pBits + static_cast<size_t>(a_arrY[hy][i + j]) * a_uPitch +
                                        4 * t_u32Channels * static_cast<size_t>(a_arrX[hx][i + j]),
                                    4 * t_u32Channels);
                        for (TSU32 c = 0; c < t_u32Channels; ++c)
                            arrRows[c][j] = arrTexel[c];
                    }
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        __m256 const vColour = c < t_u32Channels ? _mm256_loadu_ps(arrRows[c % t_u32Channels]) : vOne;
                        arrSum[c]            = _mm256_add_ps(arrSum[c], _mm256_mul_ps(vColour, vWeight));
                    }
                }
                for (TSU32 c = 0; c < 4; ++c)
                    _mm256_storeu_ps(a_arrOut[c] + i, arrSum[c]);
            }
            return u32End;
        }
#endif

        // Bilinear over a level of 32-bit floats (one, two or four
        // channels, the missing ones 1) whose addressing is clamp or a wrap
        // over a power of two on both axes: the corners, weights and sums of
        // Filter's bilinear path, which reads each corner through FetchTexel
        // (a variance map's moments, read by every pixel of its mask).
        template <TSU32 t_u32Channels>
        void BilinearFloatLanes(SShaderTextureLevel const & a_Level, TSU32 a_u32ModeU, TSU32 a_u32ModeV,
                                TSF32 const * const a_arrCoord[3], TSU32 a_u32Lanes, TSF32 * const a_arrColor[4])
        {
            TSU8 const * const pBits    = a_Level.m_pBits;
            size_t const       uPitch   = a_Level.m_u32RowPitch;
            constexpr TSU32    u32Group = 64;
            for (TSU32 l0 = 0; l0 < a_u32Lanes; l0 += u32Group)
            {
                TSU32 const u32Count = std::min(u32Group, a_u32Lanes - l0);
                TSU32       arrX[2][u32Group], arrY[2][u32Group];
                TSF32       arrWX[2][u32Group], arrWY[2][u32Group];
                BilinearTexels(a_arrCoord[0] + l0, u32Count, a_Level.m_u32Width, a_u32ModeU, arrX, arrWX);
                BilinearTexels(a_arrCoord[1] + l0, u32Count, a_Level.m_u32Height, a_u32ModeV, arrY, arrWY);
                TSU32 u32Wide = 0;
#if defined(__x86_64__)
                if (g_bWideSampling.load(std::memory_order_relaxed))
                {
                    TSF32 * const arrOut[4] = {a_arrColor[0] + l0, a_arrColor[1] + l0, a_arrColor[2] + l0,
                                               a_arrColor[3] + l0};
                    u32Wide = BilinearFloatCornersAvx2<t_u32Channels>(pBits, uPitch, arrX, arrY, arrWX, arrWY, u32Count,
                                                                      arrOut);
                }
#endif
                for (TSU32 i = u32Wide; i < u32Count; ++i)
                {
                    TSF32 arrSum[4] = {0, 0, 0, 0};
                    for (TSU32 k = 0; k < 4; ++k)
                    {
                        TSU32 const hx = k & 1, hy = (k >> 1) & 1;
                        TSF32 const fWeight      = (1.0f * arrWX[hx][i]) * arrWY[hy][i];
                        TSF32       arrColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                        std::memcpy(arrColour,
                                    pBits + static_cast<size_t>(arrY[hy][i]) * uPitch +
                                        4 * t_u32Channels * static_cast<size_t>(arrX[hx][i]),
                                    4 * t_u32Channels);
                        for (TSU32 c = 0; c < 4; ++c)
                            arrSum[c] = arrSum[c] + arrColour[c] * fWeight;
                    }
                    for (TSU32 c = 0; c < 4; ++c)
                        a_arrColor[c][l0 + i] = arrSum[c];
                }
            }
        }

        // A depth format's word as FetchTexel reads it: the shift, the
        // largest value and the word's bytes; false for any other format.
        bool DepthLayout(TSU32 a_u32Format, TSU32 & a_u32Shift, TSU32 & a_u32Max, TSU32 & a_u32Bytes)
        {
            switch (a_u32Format)
            {
            case D3DFMT_D16:
            case D3DFMT_D16_LOCKABLE:
                a_u32Shift = 0, a_u32Max = 0xFFFFu, a_u32Bytes = 2;
                return true;
            case D3DFMT_D15S1:
                a_u32Shift = 1, a_u32Max = 0x7FFFu, a_u32Bytes = 2;
                return true;
            case D3DFMT_D32:
                a_u32Shift = 0, a_u32Max = 0xFFFFFFFFu, a_u32Bytes = 4;
                return true;
            case D3DFMT_D24S8:
            case D3DFMT_D24FS8:
            case D3DFMT_D24X4S4:
            case D3DFMT_D24X8:
                a_u32Shift = 8, a_u32Max = 0xFFFFFFu, a_u32Bytes = 4;
                return true;
            default:
                return false;
            }
        }

        // Clamp, or wrap over a power of two: the modes AddressCommon
        // answers itself.
        bool CommonMode(TSU32 a_u32Mode, TSU32 a_u32Size)
        {
            return a_u32Mode == s_u32Clamp || (a_u32Mode == 1 && (a_u32Size & (a_u32Size - 1)) == 0);
        }
    } // namespace

    void FetchShaderTexel(SShaderTexture const & a_Texture, TSU32 a_u32Face, TSU32 a_u32Level, TSU32 a_u32X,
                          TSU32 a_u32Y, TSU32 a_u32Z, TSF32 * a_pfColor)
    {
        FetchTexel(a_Texture, a_u32Face, a_u32Level, a_u32X, a_u32Y, a_u32Z, false, a_pfColor);
    }

    bool ShaderSampleReadsLod(SShaderSampler const & a_Sampler)
    {
        SShaderTexture const * pTexture = a_Sampler.m_pTexture;
        return !pTexture || pTexture->m_u32Levels != 1 ||
               (a_Sampler.m_arrStates[5] >= 2) != (a_Sampler.m_arrStates[6] >= 2);
    }

    bool ShaderTextureIsWhole(SShaderTexture const * a_pTexture)
    {
        TSU32 const u32Faces = a_pTexture && a_pTexture->m_u32Kind == 1 ? 6 : 1;
        if (!a_pTexture || a_pTexture->m_u32Levels == 0 ||
            a_pTexture->m_arrLevels.size() < a_pTexture->m_u32Levels * u32Faces)
            return false;
        for (SShaderTextureLevel const & Level : a_pTexture->m_arrLevels)
            if (Level.m_u32Width == 0 || Level.m_u32Height == 0 || Level.m_u32Depth == 0)
                return false;
        return true;
    }

    void SampleShaderTexture(SShaderSampler const & a_Sampler, TSF32 const * a_pfCoord, TSF32 a_fLod, TSF32 * a_pfColor)
    {
        if (!ShaderTextureIsWhole(a_Sampler.m_pTexture))
        {
            a_pfColor[0] = a_pfColor[1] = a_pfColor[2] = a_pfColor[3] = 0.0f;
            return;
        }
        SampleWholeShaderTexture(a_Sampler, a_pfCoord, a_fLod, a_pfColor);
    }

    void SampleWholeShaderTextureLanes(SShaderSampler const & a_Sampler, TSF32 const * const a_arrCoord[3],
                                       TSU32 a_u32Lanes, TSF32 * const a_arrColor[4])
    {
        SShaderTexture const & Texture = *a_Sampler.m_pTexture;
        // What SampleWholeShaderTexture decides from the sampler alone at a
        // level of detail of 0: the filter and the level every lane reads.
        TSF32 const fLod       = 0.0f + StateFloat(a_Sampler.m_arrStates[8]);
        bool const  bMagnified = !(fLod > 0.0f);
        TSU32 const u32Filter  = bMagnified ? a_Sampler.m_arrStates[5] : a_Sampler.m_arrStates[6];
        bool const  bLinear    = u32Filter >= 2;
        TSU32 const u32Last    = Texture.m_u32Levels - 1;
        TSU32 const u32First   = std::min(a_Sampler.m_arrStates[9], u32Last);
        bool const  bSrgb      = a_Sampler.m_arrStates[11] != 0;
        auto const  EachLane   = [&]
        {
            for (TSU32 l = 0; l < a_u32Lanes; ++l)
            {
                TSF32 const arrAt[3] = {a_arrCoord[0][l], a_arrCoord[1][l], a_arrCoord[2][l]};
                TSF32       arrColor[4];
                SampleWholeShaderTexture(a_Sampler, arrAt, 0.0f, arrColor);
                for (TSU32 c = 0; c < 4; ++c)
                    a_arrColor[c][l] = arrColor[c];
            }
        };
        if (Texture.m_u32Kind != 0 || !(a_Sampler.m_arrStates[7] == 0 || bMagnified))
        {
            EachLane();
            return;
        }
        SShaderTextureLevel const & Level    = Texture.m_arrLevels[u32First];
        TSU32 const                 u32ModeU = a_Sampler.m_arrStates[1], u32ModeV = a_Sampler.m_arrStates[2];
        bool const bCommon = Level.m_pBits && Level.m_u32Depth > 0 && CommonMode(u32ModeU, Level.m_u32Width) &&
                             CommonMode(u32ModeV, Level.m_u32Height);
        TSU32 const u32Format = Texture.m_u32Format;
        bool const  bColour   = u32Format == D3DFMT_A8R8G8B8 || u32Format == D3DFMT_X8R8G8B8;
        bool const  bSmall    = Level.m_u32Width <= s_u32PointTexelsMax && Level.m_u32Height <= s_u32PointTexelsMax;
        if (bCommon && bSmall && !bLinear && u32Format == D3DFMT_R32F && !bSrgb)
        {
            // A depth image's or a shadow map's taps, as Filter's point
            // path reads them.
            // The texels' places are found for a group of lanes first and
            // read after, so that the reads (of a map larger than the
            // caches) go out together instead of one behind each lane's
            // arithmetic and stores.
            TSU32 const         u32W = Level.m_u32Width, u32H = Level.m_u32Height;
            TSU8 const * const  pBits    = Level.m_pBits;
            size_t const        u64Pitch = Level.m_u32RowPitch;
            TSF32 const * const pU       = a_arrCoord[0];
            TSF32 const * const pV       = a_arrCoord[1];
            TSF32 * const       pRed     = a_arrColor[0];
            constexpr TSU32     u32Group = 64;
            size_t              arrAt[u32Group];
            for (TSU32 l0 = 0; l0 < a_u32Lanes; l0 += u32Group)
            {
                TSU32 const u32Count = std::min(u32Group, a_u32Lanes - l0);
                TSU32       arrX[u32Group], arrY[u32Group];
                PointTexels(pU + l0, u32Count, u32W, u32ModeU, arrX);
                PointTexels(pV + l0, u32Count, u32H, u32ModeV, arrY);
                for (TSU32 i = 0; i < u32Count; ++i)
                    arrAt[i] = static_cast<size_t>(arrY[i]) * u64Pitch + 4 * static_cast<size_t>(arrX[i]);
                for (TSU32 i = 0; i < u32Count; ++i)
                    std::memcpy(pRed + l0 + i, pBits + arrAt[i], 4);
            }
            for (TSU32 c = 1; c < 4; ++c)
                std::fill(a_arrColor[c], a_arrColor[c] + a_u32Lanes, 1.0f);
            return;
        }
        TSU32 u32DepthShift = 0, u32DepthMax = 0, u32DepthBytes = 0;
        if (bCommon && bSmall && !bLinear && DepthLayout(u32Format, u32DepthShift, u32DepthMax, u32DepthBytes))
        {
            // A depth texture's taps (a shadow map drawn as depth only): the
            // depth FetchTexel reads, over the format's largest value, in the
            // colour channels, the texels' places found a group at a time.
            TSU32 const        u32W = Level.m_u32Width, u32H = Level.m_u32Height;
            TSU8 const * const pBits    = Level.m_pBits;
            size_t const       u64Pitch = Level.m_u32RowPitch;
            TSF64 const        fMax     = static_cast<TSF64>(u32DepthMax);
            constexpr TSU32    u32Group = 64;
            for (TSU32 l0 = 0; l0 < a_u32Lanes; l0 += u32Group)
            {
                TSU32 const u32Count = std::min(u32Group, a_u32Lanes - l0);
                TSU32       arrX[u32Group], arrY[u32Group], arrWord[u32Group];
                PointTexels(a_arrCoord[0] + l0, u32Count, u32W, u32ModeU, arrX);
                PointTexels(a_arrCoord[1] + l0, u32Count, u32H, u32ModeV, arrY);
                if (u32DepthBytes == 2)
                    for (TSU32 i = 0; i < u32Count; ++i)
                    {
                        TSU16 u16Word = 0;
                        std::memcpy(&u16Word,
                                    pBits + static_cast<size_t>(arrY[i]) * u64Pitch + 2 * static_cast<size_t>(arrX[i]),
                                    2);
                        arrWord[i] = u16Word;
                    }
                else
                    for (TSU32 i = 0; i < u32Count; ++i)
                        std::memcpy(arrWord + i,
                                    pBits + static_cast<size_t>(arrY[i]) * u64Pitch + 4 * static_cast<size_t>(arrX[i]),
                                    4);
                TSF32 * const pRed = a_arrColor[0] + l0;
                for (TSU32 i = 0; i < u32Count; ++i)
                    pRed[i] =
                        static_cast<TSF32>(static_cast<TSF64>((arrWord[i] >> u32DepthShift) & u32DepthMax) / fMax);
            }
            std::copy(a_arrColor[0], a_arrColor[0] + a_u32Lanes, a_arrColor[1]);
            std::copy(a_arrColor[0], a_arrColor[0] + a_u32Lanes, a_arrColor[2]);
            std::fill(a_arrColor[3], a_arrColor[3] + a_u32Lanes, 1.0f);
            return;
        }
        if (bCommon && bSmall && !bLinear && bColour)
        {
            // Point on 8-bit colour (a copy of the scene read texel for
            // pixel): Texel2D's channels, the texels' places found a group
            // at a time.
            SUnit8Table const & Colour   = bSrgb ? g_SamplerSrgb8 : g_SamplerUnit8;
            bool const          bAlpha   = u32Format == D3DFMT_A8R8G8B8;
            TSU8 const * const  pBits    = Level.m_pBits;
            size_t const        u64Pitch = Level.m_u32RowPitch;
            constexpr TSU32     u32Group = 64;
            for (TSU32 l0 = 0; l0 < a_u32Lanes; l0 += u32Group)
            {
                TSU32 const u32Count = std::min(u32Group, a_u32Lanes - l0);
                TSU32       arrX[u32Group], arrY[u32Group];
                PointTexels(a_arrCoord[0] + l0, u32Count, Level.m_u32Width, u32ModeU, arrX);
                PointTexels(a_arrCoord[1] + l0, u32Count, Level.m_u32Height, u32ModeV, arrY);
                for (TSU32 i = 0; i < u32Count; ++i)
                {
                    TSU8 const * p = pBits + static_cast<size_t>(arrY[i]) * u64Pitch + 4 * static_cast<size_t>(arrX[i]);
                    a_arrColor[0][l0 + i] = Colour[p[2]];
                    a_arrColor[1][l0 + i] = Colour[p[1]];
                    a_arrColor[2][l0 + i] = Colour[p[0]];
                    a_arrColor[3][l0 + i] = bAlpha ? g_SamplerUnit8[p[3]] : 1.0f;
                }
            }
            return;
        }
        if (bCommon && bLinear && bColour)
        {
            BilinearColourLanes(Level, u32Format, u32ModeU, u32ModeV, bSrgb, a_arrCoord, a_u32Lanes, a_arrColor);
            return;
        }
        if (bCommon && bLinear && !bSrgb)
            switch (u32Format)
            {
            case D3DFMT_R32F:
                BilinearFloatLanes<1>(Level, u32ModeU, u32ModeV, a_arrCoord, a_u32Lanes, a_arrColor);
                return;
            case D3DFMT_G32R32F:
                BilinearFloatLanes<2>(Level, u32ModeU, u32ModeV, a_arrCoord, a_u32Lanes, a_arrColor);
                return;
            case D3DFMT_A32B32G32R32F:
                BilinearFloatLanes<4>(Level, u32ModeU, u32ModeV, a_arrCoord, a_u32Lanes, a_arrColor);
                return;
            default:
                break;
            }
        SLookup const Lookup{a_Sampler, Texture, 0, bSrgb};
        Lookup.FilterLanes(u32First, a_arrCoord, a_u32Lanes, bLinear, a_arrColor);
    }

    namespace
    {
        // What SampleWholeShaderTexture decides from the sampler and a level
        // of detail alone: the filter, the level or the two levels and their
        // blend. Lanes with equal choices read alike, whatever their level
        // of detail was.
        struct SLodChoice
        {
            TSU32 m_u32Low  = 0;
            TSU32 m_u32High = 0;
            TSF32 m_fBlend  = 0.0f;
            bool  m_bLinear = false;
            bool  operator==(SLodChoice const & a_Other) const
            {
                return m_u32Low == a_Other.m_u32Low && m_u32High == a_Other.m_u32High && m_fBlend == a_Other.m_fBlend &&
                       m_bLinear == a_Other.m_bLinear;
            }
        };

        SLodChoice ChooseLevels(SShaderSampler const & a_Sampler, TSF32 a_fLod)
        {
            SShaderTexture const & Texture    = *a_Sampler.m_pTexture;
            TSF32 const            fLod       = a_fLod + StateFloat(a_Sampler.m_arrStates[8]);
            bool const             bMagnified = !(fLod > 0.0f);
            TSU32 const            u32Filter  = bMagnified ? a_Sampler.m_arrStates[5] : a_Sampler.m_arrStates[6];
            TSU32 const            u32Last    = Texture.m_u32Levels - 1;
            TSU32 const            u32First   = std::min(a_Sampler.m_arrStates[9], u32Last);
            TSU32 const            u32Mip     = a_Sampler.m_arrStates[7];
            SLodChoice             Choice;
            Choice.m_bLinear = u32Filter >= 2;
            Choice.m_u32Low = Choice.m_u32High = u32First;
            if (u32Mip != 0 && !bMagnified)
            {
                TSF32 const fLevel = std::clamp(fLod, static_cast<TSF32>(u32First), static_cast<TSF32>(u32Last));
                if (u32Mip == 1)
                    Choice.m_u32Low = Choice.m_u32High =
                        std::max(std::min(static_cast<TSU32>(std::floor(fLevel + 0.5f)), u32Last), u32First);
                else
                {
                    TSF32 const fFloor = std::floor(fLevel);
                    Choice.m_u32Low    = std::min(static_cast<TSU32>(fFloor), u32Last);
                    Choice.m_u32High   = std::min(Choice.m_u32Low + 1, u32Last);
                    Choice.m_fBlend    = Choice.m_u32Low == Choice.m_u32High ? 0.0f : fLevel - fFloor;
                }
            }
            return Choice;
        }

        // At most the machine's lanes of a 2D texture, all by one choice.
        void SampleLanesByChoice(SShaderSampler const & a_Sampler, SLodChoice const & a_Choice,
                                 TSF32 const * const a_arrCoord[3], TSU32 a_u32Lanes, TSF32 * const a_arrColor[4])
        {
            SShaderTexture const & Texture = *a_Sampler.m_pTexture;
            constexpr TSU32        u32Most = CShaderMachine::s_u32Lanes;
            bool const             bSrgb   = a_Sampler.m_arrStates[11] != 0;
            bool const             bLinear = a_Choice.m_bLinear;
            SLookup const          Lookup{a_Sampler, Texture, 0, bSrgb};
            TSU32 const            u32Format = Texture.m_u32Format;
            bool const             bColour   = u32Format == D3DFMT_A8R8G8B8 || u32Format == D3DFMT_X8R8G8B8;
            auto const             OneLevel  = [&](TSU32 a_u32Level, TSF32 * const a_arrOut[4])
            {
                SShaderTextureLevel const & Level    = Texture.m_arrLevels[a_u32Level];
                TSU32 const                 u32ModeU = a_Sampler.m_arrStates[1], u32ModeV = a_Sampler.m_arrStates[2];
                if (bLinear && bColour && Level.m_pBits && Level.m_u32Depth > 0 &&
                    CommonMode(u32ModeU, Level.m_u32Width) && CommonMode(u32ModeV, Level.m_u32Height))
                {
                    BilinearColourLanes(Level, u32Format, u32ModeU, u32ModeV, bSrgb, a_arrCoord, a_u32Lanes, a_arrOut);
                    return;
                }
                Lookup.FilterLanes(a_u32Level, a_arrCoord, a_u32Lanes, bLinear, a_arrOut);
            };
            OneLevel(a_Choice.m_u32Low, a_arrColor);
            TSF32 const fBlend = a_Choice.m_fBlend;
            if (fBlend == 0.0f)
                return;
            TSF32         arrHigh[4][u32Most];
            TSF32 * const arrHighRows[4] = {arrHigh[0], arrHigh[1], arrHigh[2], arrHigh[3]};
            OneLevel(a_Choice.m_u32High, arrHighRows);
            for (TSU32 c = 0; c < 4; ++c)
                for (TSU32 l = 0; l < a_u32Lanes; ++l)
                {
                    TSF32 const d    = arrHigh[c][l] - a_arrColor[c][l];
                    a_arrColor[c][l] = a_arrColor[c][l] + d * fBlend;
                }
        }
    } // namespace

    void SampleWholeShaderTextureLanesAt(SShaderSampler const & a_Sampler, TSF32 const * const a_arrCoord[3],
                                         TSU32 a_u32Lanes, TSF32 a_fLod, TSF32 * const a_arrColor[4])
    {
        SShaderTexture const & Texture = *a_Sampler.m_pTexture;
        if (Texture.m_u32Kind != 0 || a_u32Lanes > CShaderMachine::s_u32Lanes)
        {
            for (TSU32 l = 0; l < a_u32Lanes; ++l)
            {
                TSF32 const arrAt[3] = {a_arrCoord[0][l], a_arrCoord[1][l], a_arrCoord[2][l]};
                TSF32       arrColor[4];
                SampleWholeShaderTexture(a_Sampler, arrAt, a_fLod, arrColor);
                for (TSU32 c = 0; c < 4; ++c)
                    a_arrColor[c][l] = arrColor[c];
            }
            return;
        }
        SampleLanesByChoice(a_Sampler, ChooseLevels(a_Sampler, a_fLod), a_arrCoord, a_u32Lanes, a_arrColor);
    }

    void SampleWholeShaderTextureQuads(SShaderSampler const & a_Sampler, TSF32 const * const a_arrCoord[3],
                                       TSU32 a_u32Lanes, TSF32 const * a_pfQuadLod, TSF32 * const a_arrColor[4])
    {
        SShaderTexture const & Texture = *a_Sampler.m_pTexture;
        if (Texture.m_u32Kind != 0 || a_u32Lanes > CShaderMachine::s_u32Lanes)
        {
            for (TSU32 q = 0; q < a_u32Lanes; q += 4)
            {
                TSF32 const * const arrRows[3] = {a_arrCoord[0] + q, a_arrCoord[1] + q, a_arrCoord[2] + q};
                TSF32 * const arrOut[4] = {a_arrColor[0] + q, a_arrColor[1] + q, a_arrColor[2] + q, a_arrColor[3] + q};
                SampleWholeShaderTextureLanesAt(a_Sampler, arrRows, std::min(4u, a_u32Lanes - q), a_pfQuadLod[q / 4],
                                                arrOut);
            }
            return;
        }
        // Runs of quads whose levels of detail choose alike are sampled
        // together: the same reads, a lane at a time, as quad by quad.
        for (TSU32 q0 = 0; q0 < a_u32Lanes;)
        {
            SLodChoice const Choice = ChooseLevels(a_Sampler, a_pfQuadLod[q0 / 4]);
            TSU32            q1     = q0 + 4;
            while (q1 < a_u32Lanes && ChooseLevels(a_Sampler, a_pfQuadLod[q1 / 4]) == Choice)
                q1 += 4;
            TSU32 const         u32Run     = std::min(q1, a_u32Lanes) - q0;
            TSF32 const * const arrRows[3] = {a_arrCoord[0] + q0, a_arrCoord[1] + q0, a_arrCoord[2] + q0};
            TSF32 * const arrOut[4] = {a_arrColor[0] + q0, a_arrColor[1] + q0, a_arrColor[2] + q0, a_arrColor[3] + q0};
            SampleLanesByChoice(a_Sampler, Choice, arrRows, u32Run, arrOut);
            q0 += u32Run;
        }
    }

    void SampleWholeShaderTexture(SShaderSampler const & a_Sampler, TSF32 const * a_pfCoord, TSF32 a_fLod,
                                  TSF32 * a_pfColor)
    {
        a_pfColor[0] = a_pfColor[1] = a_pfColor[2] = a_pfColor[3] = 0.0f;
        SShaderTexture const * pTexture                           = a_Sampler.m_pTexture;
        TSF32                  arrCoord[3]                        = {a_pfCoord[0], a_pfCoord[1], a_pfCoord[2]};
        TSU32                  u32Face                            = 0;
        if (pTexture->m_u32Kind == 1)
            u32Face = CubeFace(a_pfCoord, arrCoord);
        SLookup const Lookup{a_Sampler, *pTexture, u32Face, a_Sampler.m_arrStates[11] != 0};

        TSF32 const fLod       = a_fLod + StateFloat(a_Sampler.m_arrStates[8]);
        bool const  bMagnified = !(fLod > 0.0f);
        TSU32 const u32Filter  = bMagnified ? a_Sampler.m_arrStates[5] : a_Sampler.m_arrStates[6];
        bool const  bLinear    = u32Filter >= 2; // linear, and anisotropic as linear
        TSU32 const u32Last    = pTexture->m_u32Levels - 1;
        TSU32 const u32First   = std::min(a_Sampler.m_arrStates[9], u32Last);
        TSU32 const u32Mip     = a_Sampler.m_arrStates[7];
        if (u32Mip == 0 || bMagnified)
        {
            Lookup.Filter(u32First, arrCoord, bLinear, a_pfColor);
            return;
        }
        // The level of detail counts from the top level; the max mip level
        // only keeps the larger levels out.
        TSF32 const fLevel = std::clamp(fLod, static_cast<TSF32>(u32First), static_cast<TSF32>(u32Last));
        if (u32Mip == 1)
        {
            // The nearest level.
            TSU32 const u32Level = std::min(static_cast<TSU32>(std::floor(fLevel + 0.5f)), u32Last);
            Lookup.Filter(std::max(u32Level, u32First), arrCoord, bLinear, a_pfColor);
            return;
        }
        TSF32 const fFloor  = std::floor(fLevel);
        TSU32 const u32Low  = std::min(static_cast<TSU32>(fFloor), u32Last);
        TSU32 const u32High = std::min(u32Low + 1, u32Last);
        TSF32 const fBlend  = u32Low == u32High ? 0.0f : fLevel - fFloor;
        TSF32       arrLow[4], arrHigh[4];
        Lookup.Filter(u32Low, arrCoord, bLinear, arrLow);
        if (fBlend == 0.0f)
        {
            std::memcpy(a_pfColor, arrLow, sizeof(arrLow));
            return;
        }
        Lookup.Filter(u32High, arrCoord, bLinear, arrHigh);
        for (TSU32 c = 0; c < 4; ++c)
        {
            TSF32 const d = arrHigh[c] - arrLow[c];
            a_pfColor[c]  = arrLow[c] + d * fBlend;
        }
    }

    void SetShaderWideSampling(bool a_bOn)
    {
#if defined(__x86_64__)
        g_bWideSampling = a_bOn && g_bHasAvx2;
#else
        (void)a_bOn;
#endif
    }

    bool IsShaderWideSampling()
    {
#if defined(__x86_64__)
        return g_bWideSampling;
#else
        return false;
#endif
    }
} // namespace d3d9
