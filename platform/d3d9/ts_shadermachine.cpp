// The shader machine: an interpreter over four-wide registers whose lanes
// run together (structure of arrays: a register is four rows of s_u32Lanes
// floats), with an execution mask for divergent control flow.

#include "ts_shadermachine.h"

#include "ts_shaderprogram.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace d3d9
{
    namespace
    {
        constexpr TSU32 W = CShaderMachine::s_u32Lanes;

        // Four rows of lanes.
        struct SRow4
        {
            TSF32 m_arr[4][W];
        };

        // A row of zeros to copy from: a copy of a known size is a few
        // vector moves, where a fill of one is a string instruction that
        // costs more than its 64 lanes to start.
        alignas(16) TSF32 const g_arrZeroLanes[W] = {};

        // The first `a_u32N` lanes of a row copied: a whole row (nearly
        // every batch) by a copy of a known size, for the same reason.
        inline void CopyLanes(TSF32 * a_pfTo, TSF32 const * a_pfFrom, TSU32 a_u32N)
        {
            if (a_u32N == W)
                std::memcpy(a_pfTo, a_pfFrom, W * sizeof(TSF32));
            else
                std::memcpy(a_pfTo, a_pfFrom, a_u32N * sizeof(TSF32));
        }

        // The nesting of control flow an instruction leaves: an if or a loop
        // opens a level, its end closes one (a stray end closes nothing).
        void StepNesting(EShaderOp a_enuOp, TSU32 & a_u32Depth)
        {
            if (a_enuOp >= EShaderOp::IfB && a_enuOp <= EShaderOp::Rep && a_enuOp != EShaderOp::Else &&
                a_enuOp != EShaderOp::EndIf && a_enuOp != EShaderOp::EndLoop)
                ++a_u32Depth;
            else if ((a_enuOp == EShaderOp::EndIf || a_enuOp == EShaderOp::EndLoop || a_enuOp == EShaderOp::EndRep) &&
                     a_u32Depth > 0)
                --a_u32Depth;
        }

        TSF32 Saturate(TSF32 a_f)
        {
            // NaN saturates to 0, as the hardware's does.
            return a_f > 0.0f ? (a_f < 1.0f ? a_f : 1.0f) : 0.0f;
        }

        // The address register's rounding: to the nearest integer, halves away
        // from zero; what is too large (or NaN) stays and reads outside every file.
        TSF32 RoundAddress(TSF32 a_f)
        {
            if (!(std::fabs(a_f) < 8388608.0f))
                return a_f;
            return static_cast<TSF32>(static_cast<TSI32>(a_f >= 0.0f ? a_f + 0.5f : a_f - 0.5f));
        }

        // A loop's count, start or step within its range; a literal that is no
        // number counts as 0.
        TSI32 LoopValue(TSF32 a_f, TSI32 a_iLow, TSI32 a_iHigh)
        {
            if (!(a_f >= static_cast<TSF32>(a_iLow)))
                return std::isnan(a_f) ? std::clamp(0, a_iLow, a_iHigh) : a_iLow;
            return a_f > static_cast<TSF32>(a_iHigh) ? a_iHigh : static_cast<TSI32>(a_f);
        }

        bool Compare(TSU8 a_u8Compare, TSF32 a_fLeft, TSF32 a_fRight)
        {
            switch (a_u8Compare)
            {
            case EShaderCompare_Greater:
                return a_fLeft > a_fRight;
            case EShaderCompare_Equal:
                return a_fLeft == a_fRight;
            case EShaderCompare_GreaterEqual:
                return a_fLeft >= a_fRight;
            case EShaderCompare_Less:
                return a_fLeft < a_fRight;
            case EShaderCompare_NotEqual:
                return a_fLeft != a_fRight;
            default:
                return a_fLeft <= a_fRight;
            }
        }

        // The screen-space shadow mask's pixel program as the compiler
        // writes it (one cascade split's map tested at four taps beside the
        // scene's depth, faded by distance, alpha where the scene lies
        // beyond the split's start): per instruction the operation token,
        // the destination and the sources it reads as the program's block
        // encodes them, with the register number of a constant left out
        // (zero here), since the constants' registers are the compiler's
        // choice. The machine runs a program that is this one, with these
        // literals, by RunShadowMask (as the one below).
        constexpr TSU32 g_u32MaskConstIndex      = 0xFFF0u;
        constexpr TSU32 g_arrShadowMaskCode[][5] = {
            {0x00010023u, 0x000F0000u, 0x00E40001u, 0x00000000u, 0x00000000u}, // texld r0, v0, s1
            {0x00000005u, 0x00010010u, 0x00000001u, 0x00E40005u, 0x00000000u}, // mul r1.x, v0.x, l0
            {0x00000004u, 0x00010020u, 0x00E40010u, 0x00E40015u, 0x00000000u}, // sub r2.x, r1, l1
            {0x00000005u, 0x00010010u, 0x00550001u, 0x00E40005u, 0x00000000u}, // mul r1.x, v0.y, l0
            {0x00000004u, 0x00010030u, 0x00E40015u, 0x00E40010u, 0x00000000u}, // sub r3.x, l1, r1
            {0x00000001u, 0x00020020u, 0x00000030u, 0x00000000u, 0x00000000u}, // mov r2.y, r3.x
            {0x00000001u, 0x00040020u, 0x00000015u, 0x00000000u, 0x00000000u}, // mov r2.z, l1.x
            {0x00000005u, 0x00070010u, 0x00E40020u, 0x00000000u, 0x00000000u}, // mul r1.xyz, r2, r0.x
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u}, // mov r1.w, l1.x
            {0x00000005u, 0x000F0020u, 0x00E40002u, 0x00000010u, 0x00000000u}, // mul r2, c5, r1.x
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00550010u, 0x00E40020u}, // mad r3, c6, r1.y, r2
            {0x00000006u, 0x000F0020u, 0x00E40002u, 0x00AA0010u, 0x00E40030u}, // mad r2, c7, r1.z, r3
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00FF0010u, 0x00E40020u}, // mad r3, c8, r1.w, r2
            {0x00000010u, 0x00010010u, 0x00FF0030u, 0x00E40025u, 0x00000000u}, // max r1.x, r3.w, l2
            {0x0000000Au, 0x00010020u, 0x00000010u, 0x00000000u, 0x00000000u}, // rcp r2.x, r1.x
            {0x00000005u, 0x00070010u, 0x00A40030u, 0x00000020u, 0x00000000u}, // mul r1.xyz, r3.xyzz, r2.x
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u}, // mov r1.w, l1.x
            {0x00000001u, 0x000F0020u, 0x00540010u, 0x00000000u, 0x00000000u}, // mov r2, r1.xyyy
            {0x00000004u, 0x00010030u, 0x00AA0010u, 0x00E40002u, 0x00000000u}, // sub r3.x, r1.z, c3
            {0x00000001u, 0x00040010u, 0x00000030u, 0x00000000u, 0x00000000u}, // mov r1.z, r3.x
            {0x00000023u, 0x000F0030u, 0x00E40020u, 0x00000000u, 0x00000000u}, // texld r3, r2, s0
            {0x00000014u, 0x00010040u, 0x00000030u, 0x00AA0010u, 0x00000000u}, // sge r4.x, r3.x, r1.z
            {0x00000003u, 0x00030030u, 0x00E40020u, 0x00540002u, 0x00000000u}, // add r3.xy, r2, c1.xyyy
            {0x00000023u, 0x000F0050u, 0x00E40030u, 0x00000000u, 0x00000000u}, // texld r5, r3, s0
            {0x00000014u, 0x00010030u, 0x00000050u, 0x00AA0010u, 0x00000000u}, // sge r3.x, r5.x, r1.z
            {0x00000003u, 0x00010050u, 0x00E40040u, 0x00E40030u, 0x00000000u}, // add r5.x, r4, r3
            {0x00000003u, 0x00030030u, 0x00E40020u, 0x00FE0002u, 0x00000000u}, // add r3.xy, r2, c1.zwww
            {0x00000023u, 0x000F0040u, 0x00E40030u, 0x00000000u, 0x00000000u}, // texld r4, r3, s0
            {0x00000014u, 0x00010030u, 0x00000040u, 0x00AA0010u, 0x00000000u}, // sge r3.x, r4.x, r1.z
            {0x00000003u, 0x00010040u, 0x00E40050u, 0x00E40030u, 0x00000000u}, // add r4.x, r5, r3
            {0x00000003u, 0x00030030u, 0x00E40020u, 0x00FC0002u, 0x00000000u}, // add r3.xy, r2, c1.xwww
            {0x00000003u, 0x00030050u, 0x00E40030u, 0x00000002u, 0x00000000u}, // add r5.xy, r3, c0.x
            {0x00000023u, 0x000F0030u, 0x00E40050u, 0x00000000u, 0x00000000u}, // texld r3, r5, s0
            {0x00000014u, 0x00010050u, 0x00000030u, 0x00AA0010u, 0x00000000u}, // sge r5.x, r3.x, r1.z
            {0x00000003u, 0x00010010u, 0x00E40040u, 0x00E40050u, 0x00000000u}, // add r1.x, r4, r5
            {0x00000005u, 0x00010030u, 0x00E40010u, 0x00E40035u, 0x00000000u}, // mul r3.x, r1, l3
            {0x00000014u, 0x00010010u, 0x00000020u, 0x00E40045u, 0x00000000u}, // sge r1.x, r2.x, l4
            {0x00000014u, 0x00010040u, 0x00E40015u, 0x00000020u, 0x00000000u}, // sge r4.x, l1, r2.x
            {0x00000005u, 0x00010050u, 0x00E40010u, 0x00E40040u, 0x00000000u}, // mul r5.x, r1, r4
            {0x00000014u, 0x00010010u, 0x00550020u, 0x00E40045u, 0x00000000u}, // sge r1.x, r2.y, l4
            {0x00000005u, 0x00010040u, 0x00E40050u, 0x00E40010u, 0x00000000u}, // mul r4.x, r5, r1
            {0x00000014u, 0x00010010u, 0x00E40015u, 0x00550020u, 0x00000000u}, // sge r1.x, l1, r2.y
            {0x00000005u, 0x00010020u, 0x00E40040u, 0x00E40010u, 0x00000000u}, // mul r2.x, r4, r1
            {0x00000018u, 0x00010010u, 0x00E40020u, 0x00E40030u, 0x00E40015u}, // lrp r1.x, r2, r3, l1
            {0x00000005u, 0x00010020u, 0x00000000u, 0x00000002u, 0x00000000u}, // mul r2.x, r0.x, c2.x
            {0x00000103u, 0x00010030u, 0x00E40020u, 0x00550002u, 0x00000000u}, // add_sat r3.x, r2, c2.y
            {0x00000018u, 0x00010020u, 0x00E40030u, 0x00E40015u, 0x00E40010u}, // lrp r2.x, r3, l1, r1
            {0x00010023u, 0x000F0010u, 0x00E40001u, 0x00000000u, 0x00000000u}, // texld r1, v0, s1
            {0x00000014u, 0x00010030u, 0x00000010u, 0x00E40002u, 0x00000000u}, // sge r3.x, r1.x, c4
            {0x00000001u, 0x00070010u, 0x00000020u, 0x00000000u, 0x00000000u}, // mov r1.xyz, r2.x
            {0x00000001u, 0x00080010u, 0x00000030u, 0x00000000u, 0x00000000u}, // mov r1.w, r3.x
            {0x00000001u, 0x000F0008u, 0x00E40010u, 0x00000000u, 0x00000000u}, // mov o0, r1
        };
        // The mask's program where the world has a terrain variance map:
        // the same split's light (its depth read through s2), the lesser of
        // it and the light the variance map (s1) gives the scene point
        // through a matrix of its own, alpha 1. The same literals.
        constexpr TSU32 g_arrVarianceMaskCode[][5] = {
            {0x00020023u, 0x000F0000u, 0x00E40001u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00000001u, 0x00E40005u, 0x00000000u},
            {0x00000004u, 0x00010020u, 0x00E40010u, 0x00E40015u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00550001u, 0x00E40005u, 0x00000000u},
            {0x00000004u, 0x00010030u, 0x00E40015u, 0x00E40010u, 0x00000000u},
            {0x00000001u, 0x00010010u, 0x00000020u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00020010u, 0x00000030u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00040010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070040u, 0x00E40010u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00080040u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x000F0010u, 0x00E40002u, 0x00000040u, 0x00000000u},
            {0x00000006u, 0x000F0050u, 0x00E40002u, 0x00550040u, 0x00E40010u},
            {0x00000006u, 0x000F0010u, 0x00E40002u, 0x00AA0040u, 0x00E40050u},
            {0x00000006u, 0x000F0050u, 0x00E40002u, 0x00FF0040u, 0x00E40010u},
            {0x00000010u, 0x00010010u, 0x00FF0050u, 0x00E40025u, 0x00000000u},
            {0x0000000Au, 0x00010040u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070010u, 0x00A40050u, 0x00000040u, 0x00000000u},
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x000F0040u, 0x00540010u, 0x00000000u, 0x00000000u},
            {0x00000004u, 0x00010050u, 0x00AA0010u, 0x00E40002u, 0x00000000u},
            {0x00000001u, 0x00040010u, 0x00000050u, 0x00000000u, 0x00000000u},
            {0x00000023u, 0x000F0050u, 0x00E40040u, 0x00000000u, 0x00000000u},
            {0x00000014u, 0x00010060u, 0x00000050u, 0x00AA0010u, 0x00000000u},
            {0x00000003u, 0x00030050u, 0x00E40040u, 0x00540002u, 0x00000000u},
            {0x00000023u, 0x000F0070u, 0x00E40050u, 0x00000000u, 0x00000000u},
            {0x00000014u, 0x00010050u, 0x00000070u, 0x00AA0010u, 0x00000000u},
            {0x00000003u, 0x00010070u, 0x00E40060u, 0x00E40050u, 0x00000000u},
            {0x00000003u, 0x00030050u, 0x00E40040u, 0x00FE0002u, 0x00000000u},
            {0x00000023u, 0x000F0060u, 0x00E40050u, 0x00000000u, 0x00000000u},
            {0x00000014u, 0x00010050u, 0x00000060u, 0x00AA0010u, 0x00000000u},
            {0x00000003u, 0x00010060u, 0x00E40070u, 0x00E40050u, 0x00000000u},
            {0x00000003u, 0x00030050u, 0x00E40040u, 0x00FC0002u, 0x00000000u},
            {0x00000003u, 0x00030070u, 0x00E40050u, 0x00000002u, 0x00000000u},
            {0x00000023u, 0x000F0050u, 0x00E40070u, 0x00000000u, 0x00000000u},
            {0x00000014u, 0x00010070u, 0x00000050u, 0x00AA0010u, 0x00000000u},
            {0x00000003u, 0x00010010u, 0x00E40060u, 0x00E40070u, 0x00000000u},
            {0x00000005u, 0x00010050u, 0x00E40010u, 0x00E40035u, 0x00000000u},
            {0x00000014u, 0x00010010u, 0x00000040u, 0x00E40045u, 0x00000000u},
            {0x00000014u, 0x00010060u, 0x00E40015u, 0x00000040u, 0x00000000u},
            {0x00000005u, 0x00010070u, 0x00E40010u, 0x00E40060u, 0x00000000u},
            {0x00000014u, 0x00010010u, 0x00550040u, 0x00E40045u, 0x00000000u},
            {0x00000005u, 0x00010060u, 0x00E40070u, 0x00E40010u, 0x00000000u},
            {0x00000014u, 0x00010010u, 0x00E40015u, 0x00550040u, 0x00000000u},
            {0x00000005u, 0x00010040u, 0x00E40060u, 0x00E40010u, 0x00000000u},
            {0x00000018u, 0x00010010u, 0x00E40040u, 0x00E40050u, 0x00E40015u},
            {0x00000005u, 0x00010040u, 0x00000000u, 0x00000002u, 0x00000000u},
            {0x00000103u, 0x00010050u, 0x00E40040u, 0x00550002u, 0x00000000u},
            {0x00000018u, 0x00010040u, 0x00E40050u, 0x00E40015u, 0x00E40010u},
            {0x00020023u, 0x000F0010u, 0x00E40001u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00010050u, 0x00000020u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00020050u, 0x00000030u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00040050u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070020u, 0x00E40050u, 0x00000010u, 0x00000000u},
            {0x00000001u, 0x00080020u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x000F0010u, 0x00E40002u, 0x00000020u, 0x00000000u},
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00550020u, 0x00E40010u},
            {0x00000006u, 0x000F0010u, 0x00E40002u, 0x00AA0020u, 0x00E40030u},
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00FF0020u, 0x00E40010u},
            {0x00000010u, 0x00010010u, 0x00FF0030u, 0x00E40025u, 0x00000000u},
            {0x0000000Au, 0x00010020u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070010u, 0x00A40030u, 0x00000020u, 0x00000000u},
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00010023u, 0x000F0020u, 0x00540010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010030u, 0x00000020u, 0x00000020u, 0x00000000u},
            {0x00000004u, 0x00010050u, 0x00550020u, 0x00E40030u, 0x00000000u},
            {0x00000010u, 0x00010030u, 0x00E40050u, 0x00E40025u, 0x00000000u},
            {0x00000004u, 0x00010050u, 0x00AA0010u, 0x00000020u, 0x00000000u},
            {0x00000014u, 0x00010060u, 0x00000020u, 0x00AA0010u, 0x00000000u},
            {0x00000005u, 0x00010020u, 0x00E40050u, 0x00E40050u, 0x00000000u},
            {0x00000003u, 0x00010050u, 0x00E40030u, 0x00E40020u, 0x00000000u},
            {0x0000000Au, 0x00010020u, 0x00000050u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010050u, 0x00E40030u, 0x00E40020u, 0x00000000u},
            {0x00000017u, 0x00010020u, 0x01E40060u, 0x00E40050u, 0x00E40015u},
            {0x00000014u, 0x00010030u, 0x00000010u, 0x00E40045u, 0x00000000u},
            {0x00000014u, 0x00010050u, 0x00E40015u, 0x00000010u, 0x00000000u},
            {0x00000005u, 0x00010060u, 0x00E40030u, 0x00E40050u, 0x00000000u},
            {0x00000014u, 0x00010030u, 0x00550010u, 0x00E40045u, 0x00000000u},
            {0x00000005u, 0x00010050u, 0x00E40060u, 0x00E40030u, 0x00000000u},
            {0x00000014u, 0x00010030u, 0x00E40015u, 0x00550010u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00E40050u, 0x00E40030u, 0x00000000u},
            {0x00000018u, 0x00010030u, 0x00E40010u, 0x00E40020u, 0x00E40015u},
            {0x0000000Fu, 0x00010010u, 0x00E40040u, 0x00E40030u, 0x00000000u},
            {0x00000001u, 0x00070020u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00080020u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x000F0008u, 0x00E40020u, 0x00000000u, 0x00000000u},
        };
        constexpr TSF32 g_arrShadowMaskLiterals[] = {2.0f, 1.0f, 0.0001f, 0.25f, 0.0f};
        // Its form of one tap, which the shadows' lower quality draws: the
        // split's map read once, without the mean's literal.
        constexpr TSU32 g_arrVarianceMaskOneTapCode[][5] = {
            {0x00020023u, 0x000F0000u, 0x00E40001u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00000001u, 0x00E40005u, 0x00000000u},
            {0x00000004u, 0x00010020u, 0x00E40010u, 0x00E40015u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00550001u, 0x00E40005u, 0x00000000u},
            {0x00000004u, 0x00010030u, 0x00E40015u, 0x00E40010u, 0x00000000u},
            {0x00000001u, 0x00010010u, 0x00000020u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00020010u, 0x00000030u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00040010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070040u, 0x00E40010u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00080040u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x000F0010u, 0x00E40002u, 0x00000040u, 0x00000000u},
            {0x00000006u, 0x000F0050u, 0x00E40002u, 0x00550040u, 0x00E40010u},
            {0x00000006u, 0x000F0010u, 0x00E40002u, 0x00AA0040u, 0x00E40050u},
            {0x00000006u, 0x000F0050u, 0x00E40002u, 0x00FF0040u, 0x00E40010u},
            {0x00000010u, 0x00010010u, 0x00FF0050u, 0x00E40025u, 0x00000000u},
            {0x0000000Au, 0x00010040u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070010u, 0x00A40050u, 0x00000040u, 0x00000000u},
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x000F0040u, 0x00540010u, 0x00000000u, 0x00000000u},
            {0x00000004u, 0x00010050u, 0x00AA0010u, 0x00E40002u, 0x00000000u},
            {0x00000001u, 0x00040010u, 0x00000050u, 0x00000000u, 0x00000000u},
            {0x00000023u, 0x000F0050u, 0x00E40040u, 0x00000000u, 0x00000000u},
            {0x00000014u, 0x00010060u, 0x00000050u, 0x00AA0010u, 0x00000000u},
            {0x00000014u, 0x00010010u, 0x00000040u, 0x00E40035u, 0x00000000u},
            {0x00000014u, 0x00010050u, 0x00E40015u, 0x00000040u, 0x00000000u},
            {0x00000005u, 0x00010070u, 0x00E40010u, 0x00E40050u, 0x00000000u},
            {0x00000014u, 0x00010010u, 0x00550040u, 0x00E40035u, 0x00000000u},
            {0x00000005u, 0x00010050u, 0x00E40070u, 0x00E40010u, 0x00000000u},
            {0x00000014u, 0x00010010u, 0x00E40015u, 0x00550040u, 0x00000000u},
            {0x00000005u, 0x00010040u, 0x00E40050u, 0x00E40010u, 0x00000000u},
            {0x00000018u, 0x00010010u, 0x00E40040u, 0x00E40060u, 0x00E40015u},
            {0x00000005u, 0x00010040u, 0x00000000u, 0x00000002u, 0x00000000u},
            {0x00000103u, 0x00010050u, 0x00E40040u, 0x00550002u, 0x00000000u},
            {0x00000018u, 0x00010040u, 0x00E40050u, 0x00E40015u, 0x00E40010u},
            {0x00020023u, 0x000F0010u, 0x00E40001u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00010050u, 0x00000020u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00020050u, 0x00000030u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00040050u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070020u, 0x00E40050u, 0x00000010u, 0x00000000u},
            {0x00000001u, 0x00080020u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x000F0010u, 0x00E40002u, 0x00000020u, 0x00000000u},
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00550020u, 0x00E40010u},
            {0x00000006u, 0x000F0010u, 0x00E40002u, 0x00AA0020u, 0x00E40030u},
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00FF0020u, 0x00E40010u},
            {0x00000010u, 0x00010010u, 0x00FF0030u, 0x00E40025u, 0x00000000u},
            {0x0000000Au, 0x00010020u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070010u, 0x00A40030u, 0x00000020u, 0x00000000u},
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00010023u, 0x000F0020u, 0x00540010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010030u, 0x00000020u, 0x00000020u, 0x00000000u},
            {0x00000004u, 0x00010050u, 0x00550020u, 0x00E40030u, 0x00000000u},
            {0x00000010u, 0x00010030u, 0x00E40050u, 0x00E40025u, 0x00000000u},
            {0x00000004u, 0x00010050u, 0x00AA0010u, 0x00000020u, 0x00000000u},
            {0x00000014u, 0x00010060u, 0x00000020u, 0x00AA0010u, 0x00000000u},
            {0x00000005u, 0x00010020u, 0x00E40050u, 0x00E40050u, 0x00000000u},
            {0x00000003u, 0x00010050u, 0x00E40030u, 0x00E40020u, 0x00000000u},
            {0x0000000Au, 0x00010020u, 0x00000050u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010050u, 0x00E40030u, 0x00E40020u, 0x00000000u},
            {0x00000017u, 0x00010020u, 0x01E40060u, 0x00E40050u, 0x00E40015u},
            {0x00000014u, 0x00010030u, 0x00000010u, 0x00E40035u, 0x00000000u},
            {0x00000014u, 0x00010050u, 0x00E40015u, 0x00000010u, 0x00000000u},
            {0x00000005u, 0x00010060u, 0x00E40030u, 0x00E40050u, 0x00000000u},
            {0x00000014u, 0x00010030u, 0x00550010u, 0x00E40035u, 0x00000000u},
            {0x00000005u, 0x00010050u, 0x00E40060u, 0x00E40030u, 0x00000000u},
            {0x00000014u, 0x00010030u, 0x00E40015u, 0x00550010u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00E40050u, 0x00E40030u, 0x00000000u},
            {0x00000018u, 0x00010030u, 0x00E40010u, 0x00E40020u, 0x00E40015u},
            {0x0000000Fu, 0x00010010u, 0x00E40040u, 0x00E40030u, 0x00000000u},
            {0x00000001u, 0x00070020u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00080020u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x000F0008u, 0x00E40020u, 0x00000000u, 0x00000000u},
        };
        constexpr TSF32 g_arrOneTapLiterals[] = {2.0f, 1.0f, 0.0001f, 0.0f};
        // The terrain's variance map alone (its own pass, drawn beside the
        // splits' or without them): the scene depth (s1) taken into the
        // variance map (s0) by its matrix, the light that map gives, times
        // the constant the technique scales it by, alpha 1. The literals of
        // the form of one tap.
        constexpr TSU32 g_arrVarianceOnlyCode[][5] = {
            {0x00010023u, 0x000F0000u, 0x00E40001u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00000001u, 0x00E40005u, 0x00000000u},
            {0x00000004u, 0x00010020u, 0x00E40010u, 0x00E40015u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00550001u, 0x00E40005u, 0x00000000u},
            {0x00000004u, 0x00010030u, 0x00E40015u, 0x00E40010u, 0x00000000u},
            {0x00000001u, 0x00020020u, 0x00000030u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00040020u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070010u, 0x00E40020u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x000F0020u, 0x00E40002u, 0x00000010u, 0x00000000u},
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00550010u, 0x00E40020u},
            {0x00000006u, 0x000F0020u, 0x00E40002u, 0x00AA0010u, 0x00E40030u},
            {0x00000006u, 0x000F0030u, 0x00E40002u, 0x00FF0010u, 0x00E40020u},
            {0x00000010u, 0x00010010u, 0x00FF0030u, 0x00E40025u, 0x00000000u},
            {0x0000000Au, 0x00010020u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00070010u, 0x00A40030u, 0x00000020u, 0x00000000u},
            {0x00000001u, 0x00080010u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000023u, 0x000F0020u, 0x00540010u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010030u, 0x00000020u, 0x00000020u, 0x00000000u},
            {0x00000004u, 0x00010040u, 0x00550020u, 0x00E40030u, 0x00000000u},
            {0x00000010u, 0x00010030u, 0x00E40040u, 0x00E40025u, 0x00000000u},
            {0x00000004u, 0x00010040u, 0x00AA0010u, 0x00000020u, 0x00000000u},
            {0x00000014u, 0x00010050u, 0x00000020u, 0x00AA0010u, 0x00000000u},
            {0x00000005u, 0x00010020u, 0x00E40040u, 0x00E40040u, 0x00000000u},
            {0x00000003u, 0x00010040u, 0x00E40030u, 0x00E40020u, 0x00000000u},
            {0x0000000Au, 0x00010020u, 0x00000040u, 0x00000000u, 0x00000000u},
            {0x00000005u, 0x00010040u, 0x00E40030u, 0x00E40020u, 0x00000000u},
            {0x00000017u, 0x00010020u, 0x01E40050u, 0x00E40040u, 0x00E40015u},
            {0x00000014u, 0x00010030u, 0x00000010u, 0x00E40035u, 0x00000000u},
            {0x00000014u, 0x00010040u, 0x00E40015u, 0x00000010u, 0x00000000u},
            {0x00000005u, 0x00010050u, 0x00E40030u, 0x00E40040u, 0x00000000u},
            {0x00000014u, 0x00010030u, 0x00550010u, 0x00E40035u, 0x00000000u},
            {0x00000005u, 0x00010040u, 0x00E40050u, 0x00E40030u, 0x00000000u},
            {0x00000014u, 0x00010030u, 0x00E40015u, 0x00550010u, 0x00000000u},
            {0x00000005u, 0x00010010u, 0x00E40040u, 0x00E40030u, 0x00000000u},
            {0x00000018u, 0x00010030u, 0x00E40010u, 0x00E40020u, 0x00E40015u},
            {0x00000005u, 0x00010010u, 0x00E40030u, 0x00E40002u, 0x00000000u},
            {0x00000001u, 0x00070020u, 0x00000010u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x00080020u, 0x00000015u, 0x00000000u, 0x00000000u},
            {0x00000001u, 0x000F0008u, 0x00E40020u, 0x00000000u, 0x00000000u},
        };

        // The default material's pixel program as the compiler writes it
        // for a surface lit by the ambient harmonics, the sun through the
        // frame's shadow mask (s0, at the pixel's place on the screen) and
        // two point lights, its colour from a map (s9) and a constant
        // self-illumination: the ground and most walls of the sample world.
        // The machine runs it by RunLitMaterial. The constants' registers
        // are again the compiler's choice.
        constexpr TSU32 g_arrLitMaterialCode[][5] = {
            {0x00000019u, 0x00070000u, 0x00E40001u, 0x00000000u, 0x00000000u}, // nrm r0.xyz, v0.xyzw
            {0x00090023u, 0x000F0010u, 0x00E40041u, 0x00000000u, 0x00000000u}, // texld r1.xyzw, v4.xyzw, s9
            {0x00000001u, 0x00070020u, 0x00240000u, 0x00000000u, 0x00000000u}, // mov r2.xyz, r0.xyzx
            {0x00000001u, 0x00080020u, 0x00000005u, 0x00000000u, 0x00000000u}, // mov r2.w, l0.xxxx
            {0x00000005u, 0x000F0030u, 0x00A40000u, 0x00290000u, 0x00000000u}, // mul r3.xyzw, r0.xyzz, r0.yzzx
            {0x00000001u, 0x000F0040u, 0x00E40015u, 0x00000000u, 0x00000000u}, // mov r4.xyzw, l1.xyzw
            {0x00000009u, 0x00010050u, 0x00E40002u, 0x00E40020u, 0x00000000u}, // dp4 r5.x, c15.xyzw, r2.xyzw
            {0x00000009u, 0x00010060u, 0x00E40002u, 0x00E40030u, 0x00000000u}, // dp4 r6.x, c18.xyzw, r3.xyzw
            {0x00000003u, 0x00010040u, 0x00E40050u, 0x00E40060u, 0x00000000u}, // add r4.x, r5.xyzw, r6.xyzw
            {0x00000009u, 0x00010050u, 0x00E40002u, 0x00E40020u, 0x00000000u}, // dp4 r5.x, c16.xyzw, r2.xyzw
            {0x00000009u, 0x00010060u, 0x00E40002u, 0x00E40030u, 0x00000000u}, // dp4 r6.x, c19.xyzw, r3.xyzw
            {0x00000003u, 0x00010070u, 0x00E40050u, 0x00E40060u, 0x00000000u}, // add r7.x, r5.xyzw, r6.xyzw
            {0x00000001u, 0x00020040u, 0x00000070u, 0x00000000u, 0x00000000u}, // mov r4.y, r7.xxxx
            {0x00000009u, 0x00010050u, 0x00E40002u, 0x00E40020u, 0x00000000u}, // dp4 r5.x, c17.xyzw, r2.xyzw
            {0x00000009u, 0x00010020u, 0x00E40002u, 0x00E40030u, 0x00000000u}, // dp4 r2.x, c20.xyzw, r3.xyzw
            {0x00000003u, 0x00010030u, 0x00E40050u, 0x00E40020u, 0x00000000u}, // add r3.x, r5.xyzw, r2.xyzw
            {0x00000001u, 0x00040040u, 0x00000030u, 0x00000000u, 0x00000000u}, // mov r4.z, r3.xxxx
            {0x00000005u, 0x00010020u, 0x00000000u, 0x00000000u, 0x00000000u}, // mul r2.x, r0.xxxx, r0.xxxx
            {0x00000005u, 0x00010030u, 0x00550000u, 0x00550000u, 0x00000000u}, // mul r3.x, r0.yyyy, r0.yyyy
            {0x00000004u, 0x00010050u, 0x00E40020u, 0x00E40030u, 0x00000000u}, // sub r5.x, r2.xyzw, r3.xyzw
            {0x00000005u, 0x00070020u, 0x00A40002u, 0x00000050u, 0x00000000u}, // mul r2.xyz, c21.xyzz, r5.xxxx
            {0x00000003u, 0x00070030u, 0x00E40040u, 0x00E40020u, 0x00000000u}, // add r3.xyz, r4.xyzw, r2.xyzw
            {0x00000010u, 0x00070020u, 0x00E40030u, 0x00E40015u, 0x00000000u}, // max r2.xyz, r3.xyzw, l1.xyzw
            {0x00000108u, 0x00010030u, 0x00E40000u, 0x00A40002u, 0x00000000u}, // dp3_sat r3.x, r0.xyzw, c24.xyzz
            {0x0000000Au, 0x00010040u, 0x00FF0031u, 0x00000000u, 0x00000000u}, // rcp r4.x, v3.wwww
            {0x00000005u, 0x00030050u, 0x00540031u, 0x00000040u, 0x00000000u}, // mul r5.xy, v3.xyyy, r4.xxxx
            {0x00000005u, 0x00030040u, 0x00E40050u, 0x00540002u, 0x00000000u}, // mul r4.xy, r5.xyzw, c1.xyyy
            {0x00000003u, 0x00030050u, 0x00E40040u, 0x00FE0002u, 0x00000000u}, // add r5.xy, r4.xyzw, c1.zwww
            {0x00000023u, 0x000F0040u, 0x00E40050u, 0x00000000u, 0x00000000u}, // texld r4.xyzw, r5.xyzw, s0
            {0x00000010u, 0x00010050u, 0x00000040u, 0x00550040u, 0x00000000u}, // max r5.x, r4.xxxx, r4.yyyy
            {0x00000010u, 0x00010060u, 0x00E40050u, 0x00AA0040u, 0x00000000u}, // max r6.x, r5.xyzw, r4.zzzz
            {0x00000005u, 0x00010040u, 0x00E40030u, 0x00E40060u, 0x00000000u}, // mul r4.x, r3.xyzw, r6.xyzw
            {0x00000005u, 0x00070030u, 0x00A40002u, 0x00000040u, 0x00000000u}, // mul r3.xyz, c22.xyzz, r4.xxxx
            {0x00000003u, 0x00070040u, 0x00E40020u, 0x00E40030u, 0x00000000u}, // add r4.xyz, r2.xyzw, r3.xyzw
            {0x00000004u, 0x00070020u, 0x00A40002u, 0x00E40021u, 0x00000000u}, // sub r2.xyz, c25.xyzz, v2.xyzw
            {0x00000008u, 0x00010030u, 0x00E40020u, 0x00E40020u, 0x00000000u}, // dp3 r3.x, r2.xyzw, r2.xyzw
            {0x00000005u, 0x00010050u, 0x00E40030u, 0x00FF0002u, 0x00000000u}, // mul r5.x, r3.xyzw, c25.wwww
            {0x00000104u, 0x00010030u, 0x00E40005u, 0x00E40050u, 0x00000000u}, // sub_sat r3.x, l0.xyzw, r5.xyzw
            {0x00000005u, 0x00070050u, 0x00A40002u, 0x00000030u, 0x00000000u}, // mul r5.xyz, c26.xyzz, r3.xxxx
            {0x00000019u, 0x00070030u, 0x00E40020u, 0x00000000u, 0x00000000u}, // nrm r3.xyz, r2.xyzw
            {0x00000108u, 0x00010020u, 0x00E40000u, 0x00E40030u, 0x00000000u}, // dp3_sat r2.x, r0.xyzw, r3.xyzw
            {0x00000005u, 0x00070030u, 0x00E40050u, 0x00000020u, 0x00000000u}, // mul r3.xyz, r5.xyzw, r2.xxxx
            {0x00000003u, 0x00070020u, 0x00E40040u, 0x00E40030u, 0x00000000u}, // add r2.xyz, r4.xyzw, r3.xyzw
            {0x00000004u, 0x00070030u, 0x00A40002u, 0x00E40021u, 0x00000000u}, // sub r3.xyz, c29.xyzz, v2.xyzw
            {0x00000008u, 0x00010040u, 0x00E40030u, 0x00E40030u, 0x00000000u}, // dp3 r4.x, r3.xyzw, r3.xyzw
            {0x00000005u, 0x00010050u, 0x00E40040u, 0x00FF0002u, 0x00000000u}, // mul r5.x, r4.xyzw, c29.wwww
            {0x00000104u, 0x00010040u, 0x00E40005u, 0x00E40050u, 0x00000000u}, // sub_sat r4.x, l0.xyzw, r5.xyzw
            {0x00000005u, 0x00070050u, 0x00A40002u, 0x00000040u, 0x00000000u}, // mul r5.xyz, c30.xyzz, r4.xxxx
            {0x00000019u, 0x00070040u, 0x00E40030u, 0x00000000u, 0x00000000u}, // nrm r4.xyz, r3.xyzw
            {0x00000108u, 0x00010030u, 0x00E40000u, 0x00E40040u, 0x00000000u}, // dp3_sat r3.x, r0.xyzw, r4.xyzw
            {0x00000005u, 0x00070040u, 0x00E40050u, 0x00000030u, 0x00000000u}, // mul r4.xyz, r5.xyzw, r3.xxxx
            {0x00000003u, 0x00070030u, 0x00E40020u, 0x00E40040u, 0x00000000u}, // add r3.xyz, r2.xyzw, r4.xyzw
            {0x00000005u, 0x00070020u, 0x00A40010u, 0x00E40030u, 0x00000000u}, // mul r2.xyz, r1.xyzz, r3.xyzw
            {0x00000003u, 0x00070010u, 0x00E40020u, 0x00A40002u, 0x00000000u}, // add r1.xyz, r2.xyzw, c6.xyzz
            {0x00000001u, 0x00080010u, 0x00C00011u, 0x00000000u, 0x00000000u}, // mov r1.w, v1.xxxw
            {0x00000001u, 0x000F0008u, 0x00E40010u, 0x00000000u, 0x00000000u}, // mov o0.xyzw, r1.xyzw
        };
        // The same material lit by the harmonics and the sun alone, its
        // colour from the map by the mesh's first coordinates, without
        // self-illumination (the literal zero added): the same literals.
        constexpr TSU32 g_arrSunLitMaterialCode[][5] = {
            {0x00000019u, 0x00070000u, 0x00E40001u, 0x00000000u, 0x00000000u}, // nrm r0.xyz, v0.xyzw
            {0x00090023u, 0x000F0010u, 0x00E40011u, 0x00000000u, 0x00000000u}, // texld r1.xyzw, v1.xyzw, s9
            {0x00000001u, 0x00070020u, 0x00240000u, 0x00000000u, 0x00000000u}, // mov r2.xyz, r0.xyzx
            {0x00000001u, 0x00080020u, 0x00000005u, 0x00000000u, 0x00000000u}, // mov r2.w, l0.xxxx
            {0x00000005u, 0x000F0030u, 0x00A40000u, 0x00290000u, 0x00000000u}, // mul r3.xyzw, r0.xyzz, r0.yzzx
            {0x00000001u, 0x000F0040u, 0x00E40015u, 0x00000000u, 0x00000000u}, // mov r4.xyzw, l1.xyzw
            {0x00000009u, 0x00010050u, 0x00E40002u, 0x00E40020u, 0x00000000u}, // dp4 r5.x, c15.xyzw, r2.xyzw
            {0x00000009u, 0x00010060u, 0x00E40002u, 0x00E40030u, 0x00000000u}, // dp4 r6.x, c18.xyzw, r3.xyzw
            {0x00000003u, 0x00010040u, 0x00E40050u, 0x00E40060u, 0x00000000u}, // add r4.x, r5.xyzw, r6.xyzw
            {0x00000009u, 0x00010050u, 0x00E40002u, 0x00E40020u, 0x00000000u}, // dp4 r5.x, c16.xyzw, r2.xyzw
            {0x00000009u, 0x00010060u, 0x00E40002u, 0x00E40030u, 0x00000000u}, // dp4 r6.x, c19.xyzw, r3.xyzw
            {0x00000003u, 0x00010070u, 0x00E40050u, 0x00E40060u, 0x00000000u}, // add r7.x, r5.xyzw, r6.xyzw
            {0x00000001u, 0x00020040u, 0x00000070u, 0x00000000u, 0x00000000u}, // mov r4.y, r7.xxxx
            {0x00000009u, 0x00010050u, 0x00E40002u, 0x00E40020u, 0x00000000u}, // dp4 r5.x, c17.xyzw, r2.xyzw
            {0x00000009u, 0x00010020u, 0x00E40002u, 0x00E40030u, 0x00000000u}, // dp4 r2.x, c20.xyzw, r3.xyzw
            {0x00000003u, 0x00010030u, 0x00E40050u, 0x00E40020u, 0x00000000u}, // add r3.x, r5.xyzw, r2.xyzw
            {0x00000001u, 0x00040040u, 0x00000030u, 0x00000000u, 0x00000000u}, // mov r4.z, r3.xxxx
            {0x00000005u, 0x00010020u, 0x00000000u, 0x00000000u, 0x00000000u}, // mul r2.x, r0.xxxx, r0.xxxx
            {0x00000005u, 0x00010030u, 0x00550000u, 0x00550000u, 0x00000000u}, // mul r3.x, r0.yyyy, r0.yyyy
            {0x00000004u, 0x00010050u, 0x00E40020u, 0x00E40030u, 0x00000000u}, // sub r5.x, r2.xyzw, r3.xyzw
            {0x00000005u, 0x00070020u, 0x00A40002u, 0x00000050u, 0x00000000u}, // mul r2.xyz, c21.xyzz, r5.xxxx
            {0x00000003u, 0x00070030u, 0x00E40040u, 0x00E40020u, 0x00000000u}, // add r3.xyz, r4.xyzw, r2.xyzw
            {0x00000010u, 0x00070020u, 0x00E40030u, 0x00E40015u, 0x00000000u}, // max r2.xyz, r3.xyzw, l1.xyzw
            {0x00000108u, 0x00010030u, 0x00E40000u, 0x00A40002u, 0x00000000u}, // dp3_sat r3.x, r0.xyzw, c24.xyzz
            {0x0000000Au, 0x00010040u, 0x00FF0031u, 0x00000000u, 0x00000000u}, // rcp r4.x, v3.wwww
            {0x00000005u, 0x00030050u, 0x00540031u, 0x00000040u, 0x00000000u}, // mul r5.xy, v3.xyyy, r4.xxxx
            {0x00000005u, 0x00030040u, 0x00E40050u, 0x00540002u, 0x00000000u}, // mul r4.xy, r5.xyzw, c1.xyyy
            {0x00000003u, 0x00030050u, 0x00E40040u, 0x00FE0002u, 0x00000000u}, // add r5.xy, r4.xyzw, c1.zwww
            {0x00000023u, 0x000F0040u, 0x00E40050u, 0x00000000u, 0x00000000u}, // texld r4.xyzw, r5.xyzw, s0
            {0x00000010u, 0x00010050u, 0x00000040u, 0x00550040u, 0x00000000u}, // max r5.x, r4.xxxx, r4.yyyy
            {0x00000010u, 0x00010060u, 0x00E40050u, 0x00AA0040u, 0x00000000u}, // max r6.x, r5.xyzw, r4.zzzz
            {0x00000005u, 0x00010040u, 0x00E40030u, 0x00E40060u, 0x00000000u}, // mul r4.x, r3.xyzw, r6.xyzw
            {0x00000005u, 0x00070030u, 0x00A40002u, 0x00000040u, 0x00000000u}, // mul r3.xyz, c22.xyzz, r4.xxxx
            {0x00000003u, 0x00070040u, 0x00E40020u, 0x00E40030u, 0x00000000u}, // add r4.xyz, r2.xyzw, r3.xyzw
            {0x00000005u, 0x00070020u, 0x00A40010u, 0x00E40040u, 0x00000000u}, // mul r2.xyz, r1.xyzz, r4.xyzw
            {0x00000003u, 0x00070010u, 0x00E40020u, 0x00E40015u, 0x00000000u}, // add r1.xyz, r2.xyzw, l1.xyzw
            {0x00000001u, 0x00080010u, 0x00C00021u, 0x00000000u, 0x00000000u}, // mov r1.w, v2.xxxw
            {0x00000001u, 0x000F0008u, 0x00E40010u, 0x00000000u, 0x00000000u}, // mov o0.xyzw, r1.xyzw
        };
        constexpr TSF32 g_arrLitMaterialLiterals[] = {1.0f, 0.0f};
        // The default material's depth pass as the shadow maps draw it: the
        // projected depth (z over w) in red, green and blue, alpha 1.
        constexpr TSU32 g_arrDepthPassCode[][5] = {
            {0x0000000Au, 0x00010000u, 0x00FF0001u, 0x00000000u, 0x00000000u}, // rcp r0.x, v0.wwww
            {0x00000005u, 0x00010010u, 0x00AA0001u, 0x00E40000u, 0x00000000u}, // mul r1.x, v0.zzzz, r0.xyzw
            {0x00000001u, 0x00070020u, 0x00000010u, 0x00000000u, 0x00000000u}, // mov r2.xyz, r1.xxxx
            {0x00000001u, 0x00080020u, 0x00000005u, 0x00000000u, 0x00000000u}, // mov r2.w, l0.xxxx
            {0x00000001u, 0x000F0008u, 0x00E40020u, 0x00000000u, 0x00000000u}, // mov o0.xyzw, r2.xyzw
        };
        constexpr TSF32 g_arrDepthPassLiterals[] = {1.0f};
        // The sky dome's clouds without the sun behind them: two cloud
        // layers (s9 at v3, s10 at v2) summed, their density the lesser of
        // red and green times the dome's fade (v1.z); two absorption layers
        // (s11 at v3, s12 at v2) summed, darkening the clouds' colour (c6)
        // by half the least of their four channels; the sky's colour (v0)
        // blended towards the clouds by the density times c6.w, alpha 1.
        constexpr TSU32 g_arrCloudLayersCode[][5] = {
            {0x00090023u, 0x000F0000u, 0x00E40031u, 0x00000000u, 0x00000000u}, // texld r0.xyzw, v3.xyzw, s9
            {0x000A0023u, 0x000F0010u, 0x00E40021u, 0x00000000u, 0x00000000u}, // texld r1.xyzw, v2.xyzw, s10
            {0x00000103u, 0x000F0020u, 0x00E40000u, 0x00E40010u, 0x00000000u}, // add_sat r2.xyzw, r0.xyzw, r1.xyzw
            {0x0000000Fu, 0x00010010u, 0x00000020u, 0x00550020u, 0x00000000u}, // min r1.x, r2.xxxx, r2.yyyy
            {0x00000005u, 0x00010020u, 0x00E40010u, 0x00AA0011u, 0x00000000u}, // mul r2.x, r1.xyzw, v1.zzzz
            {0x000B0023u, 0x000F0010u, 0x00E40031u, 0x00000000u, 0x00000000u}, // texld r1.xyzw, v3.xyzw, s11
            {0x000C0023u, 0x000F0030u, 0x00E40021u, 0x00000000u, 0x00000000u}, // texld r3.xyzw, v2.xyzw, s12
            {0x00000103u, 0x000F0040u, 0x00E40010u, 0x00E40030u, 0x00000000u}, // add_sat r4.xyzw, r1.xyzw, r3.xyzw
            {0x0000000Fu, 0x00010010u, 0x00000040u, 0x00550040u, 0x00000000u}, // min r1.x, r4.xxxx, r4.yyyy
            {0x0000000Fu, 0x00010030u, 0x00AA0040u, 0x00FF0040u, 0x00000000u}, // min r3.x, r4.zzzz, r4.wwww
            {0x0000000Fu, 0x00010040u, 0x00E40010u, 0x00E40030u, 0x00000000u}, // min r4.x, r1.xyzw, r3.xyzw
            {0x00000005u, 0x00010010u, 0x00E40005u, 0x00E40040u, 0x00000000u}, // mul r1.x, l0.xyzw, r4.xyzw
            {0x00000004u, 0x00010030u, 0x00E40015u, 0x00E40010u, 0x00000000u}, // sub r3.x, l1.xyzw, r1.xyzw
            {0x00000005u, 0x00070010u, 0x00A40002u, 0x00000030u, 0x00000000u}, // mul r1.xyz, c6.xyzz, r3.xxxx
            {0x00000005u, 0x00010030u, 0x00E40020u, 0x00FF0002u, 0x00000000u}, // mul r3.x, r2.xyzw, c6.wwww
            {0x00000018u, 0x00070020u, 0x00000030u, 0x00E40010u, 0x00A40001u}, // lrp r2.xyz, r3.xxxx, r1.xyzw, v0.xyzz
            {0x00000001u, 0x00080020u, 0x00000015u, 0x00000000u, 0x00000000u}, // mov r2.w, l1.xxxx
            {0x00000001u, 0x000F0008u, 0x00E40020u, 0x00000000u, 0x00000000u}, // mov o0.xyzw, r2.xyzw
        };
        constexpr TSF32 g_arrCloudLayersLiterals[] = {0.5f, 1.0f};

        // The programs the machine runs by a fixed path: the code, the
        // constants it reads (in the order its instructions name them) and
        // the samplers it reads (0 up to this), its literals, the taps of the
        // split's map (none: the variance map alone), and where in the
        // constants' order the fade's scale and the variance matrix's first
        // row lie.
        enum EKnownProgram : TSU8
        {
            EKnownProgram_None,
            EKnownProgram_ShadowMask,
            EKnownProgram_VarianceMask,
            EKnownProgram_VarianceMaskOneTap,
            EKnownProgram_VarianceOnly,
            EKnownProgram_LitMaterial,
            EKnownProgram_SunLitMaterial,
            EKnownProgram_DepthPass,
            EKnownProgram_CloudLayers,
        };
        struct SKnownProgram
        {
            TSU32 const (*m_pCode)[5];
            TSU32         m_u32Code;
            TSU32         m_u32Constants;
            TSU32         m_u32Samplers;
            TSF32 const * m_pfLiterals;
            TSU32         m_u32Literals;
            TSU32         m_u32Taps;
            TSU32         m_u32Fade;
            TSU32         m_u32Variance;
        };
        constexpr SKnownProgram g_arrKnownPrograms[] = {
            {},
            {g_arrShadowMaskCode, static_cast<TSU32>(std::size(g_arrShadowMaskCode)), 12, 2, g_arrShadowMaskLiterals,
             static_cast<TSU32>(std::size(g_arrShadowMaskLiterals)), 4, 9, 0},
            {g_arrVarianceMaskCode, static_cast<TSU32>(std::size(g_arrVarianceMaskCode)), 15, 3,
             g_arrShadowMaskLiterals, static_cast<TSU32>(std::size(g_arrShadowMaskLiterals)), 4, 9, 11},
            {g_arrVarianceMaskOneTapCode, static_cast<TSU32>(std::size(g_arrVarianceMaskOneTapCode)), 11, 3,
             g_arrOneTapLiterals, static_cast<TSU32>(std::size(g_arrOneTapLiterals)), 1, 5, 7},
            {g_arrVarianceOnlyCode, static_cast<TSU32>(std::size(g_arrVarianceOnlyCode)), 5, 2, g_arrOneTapLiterals,
             static_cast<TSU32>(std::size(g_arrOneTapLiterals)), 0, 0, 0},
            {g_arrLitMaterialCode, static_cast<TSU32>(std::size(g_arrLitMaterialCode)), 18, 0, g_arrLitMaterialLiterals,
             static_cast<TSU32>(std::size(g_arrLitMaterialLiterals)), 0, 0, 0},
            {g_arrSunLitMaterialCode, static_cast<TSU32>(std::size(g_arrSunLitMaterialCode)), 11, 0,
             g_arrLitMaterialLiterals, static_cast<TSU32>(std::size(g_arrLitMaterialLiterals)), 0, 0, 0},
            {g_arrDepthPassCode, static_cast<TSU32>(std::size(g_arrDepthPassCode)), 0, 0, g_arrDepthPassLiterals,
             static_cast<TSU32>(std::size(g_arrDepthPassLiterals)), 0, 0, 0},
            {g_arrCloudLayersCode, static_cast<TSU32>(std::size(g_arrCloudLayersCode)), 2, 0, g_arrCloudLayersLiterals,
             static_cast<TSU32>(std::size(g_arrCloudLayersLiterals)), 0, 0, 0},
        };
        constexpr TSU32 g_u32KnownConstants = 18;
    } // namespace

    struct CShaderMachine::SState
    {
        explicit SState(SShaderProgram const & a_Program) : m_Program(a_Program) {}

        SShaderProgram const & m_Program;
        TSF32 const *          m_pfConstF  = nullptr;
        TSU32                  m_u32ConstF = 0;
        TSI32 const *          m_piConstI  = nullptr;
        TSU32                  m_u32ConstI = 0;
        TSI32 const *          m_piConstB  = nullptr;
        TSU32                  m_u32ConstB = 0;
        SShaderSampler         m_arrSamplers[g_u32ShaderSamplers];
        TSU64                  m_u64StepLimit = 1ull << 22;
        bool                   m_bRanOut      = false;

        // The batch.
        TSU32              m_u32Lanes = 0;
        std::vector<SRow4> m_arrTemps;
        std::vector<SRow4> m_arrInputs;
        std::vector<SRow4> m_arrOutputs;
        SRow4              m_Address;
        SRow4              m_Face;
        SRow4              m_Position;
        TSI32              m_iLoop = 0;
        TSU8               m_arrMask[W];
        bool               m_bAllActive = true;
        bool               m_arrKilled[W];
        SRow4              m_arrScratch[4];
        SRow4              m_Result;
        SRow4              m_Zero{};
        TSF32              m_arrZero4[4] = {0, 0, 0, 0};
        // Constants and literals spread over the lanes, valid for the stamp of
        // one run. A slot is filled when a run first reads it, so the rows are
        // left unfilled here: a machine is made for every draw, and a program
        // reads a few of the 512 slots (zeroing all of them, 512 KiB, cost a
        // sprite's draw more than its pixels).
        std::unique_ptr<SRow4[]> m_arrBroadcast{new SRow4[512]};
        std::vector<TSU32>       m_arrStamps = std::vector<TSU32>(512, 0);
        TSU32                    m_u32Stamp  = 1;

        struct SFrame
        {
            EShaderOp m_enuOp;
            TSU32     m_u32Start;
            TSI32     m_iRemaining;
            TSI32     m_iStep;
            TSI32     m_iSavedLoop;
            TSU8      m_arrSaved[W];
            TSU8      m_arrTaken[W];
        };
        std::vector<SFrame> m_arrFrames;
        std::vector<TSU32>  m_arrZeroed;
        // The rows a run clears: of the temporaries above, the components
        // not first written by every lane; of the outputs, every row, or
        // (a program without control flow that the step limit cannot stop)
        // the components no instruction writes first. A row first written
        // by every lane shows nothing the batch before left.
        std::vector<TSF32 *> m_arrZeroedRows;
        std::vector<TSF32 *> m_arrZeroedOutputRows;
        bool                 m_bOutputsWrittenFirst = false;
        // By instruction, what Direct finds, and by instruction and source
        // the lane register a source reads as it is (null: Fetch makes it).
        std::vector<SRow4 *>       m_arrDirectRows;
        std::vector<SRow4 const *> m_arrPlainSources;
        bool                       m_bUsesAddress = false;
        // Whether the program names vFace or vPos: a run of one that does
        // not leaves the two unfilled.
        bool m_bNamesFace     = false;
        bool m_bNamesPosition = false;
        // Lookups that read what an earlier lookup of the run read (see
        // FindSharedLookups): by instruction, the slot of m_arrKept whose
        // colours it takes instead of sampling (-1: it samples), and the
        // slot its own colours are kept in for a later one (-1: none).
        std::vector<TSI32> m_arrTakeKept;
        std::vector<TSI32> m_arrKeep;
        std::vector<SRow4> m_arrKept;

        void FindSharedLookups();
        void FindFirstWrites();
        // Which known program (g_arrKnownPrograms) the program is, and the
        // registers of the constants it reads, in the order its
        // instructions name them; found when the machine is made.
        EKnownProgram m_enuKnown                              = EKnownProgram_None;
        TSU16         m_arrMaskConstants[g_u32KnownConstants] = {};
        void          FindKnownProgram();
        bool          IsKnownProgram(SKnownProgram const & a_Known);
        // Whether a batch can run by RunShadowMask: the whole program runs
        // within the step limit and every sampler it reads reads a whole 2D
        // texture at a level of detail of 0, as the general run's lookups
        // then do.
        bool ShadowMaskRuns() const;
        // A known mask program on the batch, lane by lane, each value the
        // same operations in the same order as the general run's
        // instructions, so that its outputs are the same bits.
        void RunShadowMask();
        // A lit material on the batch: its two lookups as the general run
        // makes them, every other value four lanes at a time by the same
        // operations in the same order as the program's instructions, so
        // that its outputs are the same bits.
        void RunLitMaterial();
        // The depth pass on the batch, four lanes at a time by the program's
        // two operations.
        void RunDepthPass();
        // The sky dome's cloud layers on the batch: the four lookups as the
        // general run makes them, the rest four lanes at a time by the
        // program's operations in its order.
        void RunCloudLayers();
        // The split's light of every lane into `a_pfLight` (the program's
        // value before the output), from the scene depth `a_Depth` and the
        // constants in the order the instructions read them.
        void SplitLight(SKnownProgram const & a_Known, TSF32 const (*a_pC)[4], SShaderSampler const & a_Shadow,
                        SRow4 const & a_Depth, TSF32 * a_pfLight);
        // A pixel program's batches: each batch's inputs made by
        // `a_GatherInputs` (the first lane, the lanes), then vFace and vPos
        // where the program names them, the run, the outputs and the kills.
        // `a_ScatterOutputs` (the first lane, the lanes) takes the outputs.
        template <class TGather, class TScatter>
        void RunPixels(TSU32 a_u32Quads, TGather const & a_GatherInputs, TScatter const & a_ScatterOutputs,
                       TSF32 const * a_pfPositions, TSF32 const * a_pfFaces, bool * a_pbKilled);

        void UpdateAll()
        {
            m_bAllActive = true;
            for (TSU32 l = 0; l < m_u32Lanes; ++l)
                if (!m_arrMask[l])
                {
                    m_bAllActive = false;
                    return;
                }
        }

        bool AnyActive() const
        {
            for (TSU32 l = 0; l < m_u32Lanes; ++l)
                if (m_arrMask[l])
                    return true;
            return false;
        }

        // A constant register's four values, zero outside the file.
        void ConstantOf(TSU8 a_u8File, TSI32 a_iIndex, TSF32 * a_pfOut) const
        {
            a_pfOut[0] = a_pfOut[1] = a_pfOut[2] = a_pfOut[3] = 0.0f;
            if (a_iIndex < 0)
                return;
            TSU32 const u32Index = static_cast<TSU32>(a_iIndex);
            switch (a_u8File)
            {
            case EShaderFile_Const:
                if (u32Index < m_u32ConstF && m_pfConstF)
                    std::memcpy(a_pfOut, m_pfConstF + 4 * u32Index, 16);
                break;
            case EShaderFile_Int:
                if (u32Index < m_u32ConstI && m_piConstI)
                    for (TSU32 c = 0; c < 4; ++c)
                        a_pfOut[c] = static_cast<TSF32>(m_piConstI[4 * u32Index + c]);
                break;
            case EShaderFile_Bool:
                if (u32Index < m_u32ConstB && m_piConstB)
                    a_pfOut[0] = a_pfOut[1] = a_pfOut[2] = a_pfOut[3] = m_piConstB[u32Index] ? 1.0f : 0.0f;
                break;
            case EShaderFile_Literal:
                if (u32Index < m_Program.m_arrLiterals.size())
                    std::memcpy(a_pfOut, m_Program.m_arrLiterals[u32Index].m_arrValue, 16);
                break;
            default:
                break;
            }
        }

        // The lane rows of a register file, null for the constant files.
        SRow4 * LaneRegister(TSU8 a_u8File, TSI32 a_iIndex)
        {
            if (a_iIndex < 0)
                return nullptr;
            TSU32 const u32Index = static_cast<TSU32>(a_iIndex);
            switch (a_u8File)
            {
            case EShaderFile_Temp:
                return u32Index < m_arrTemps.size() ? &m_arrTemps[u32Index] : nullptr;
            case EShaderFile_Input:
                return u32Index < m_arrInputs.size() ? &m_arrInputs[u32Index] : nullptr;
            case EShaderFile_Output:
                return u32Index < m_arrOutputs.size() ? &m_arrOutputs[u32Index] : nullptr;
            case EShaderFile_Address:
                return &m_Address;
            case EShaderFile_Face:
                return &m_Face;
            case EShaderFile_Position:
                return &m_Position;
            default:
                return nullptr;
            }
        }

        static bool IsLaneFile(TSU8 a_u8File)
        {
            return a_u8File != EShaderFile_Const && a_u8File != EShaderFile_Int && a_u8File != EShaderFile_Bool &&
                   a_u8File != EShaderFile_Literal && a_u8File != EShaderFile_LoopReg;
        }

        // The index a relative operand reads for a lane.
        TSI32 RelativeIndex(SShaderOperand const & a_Operand, TSU32 a_u32Lane, TSI32 a_iOffset) const
        {
            TSF32 const fBase =
                a_Operand.m_bRelLoop ? static_cast<TSF32>(m_iLoop) : m_Address.m_arr[a_Operand.m_u8RelComp][a_u32Lane];
            // The address register holds integers; anything else reads zero
            // by its index falling outside every file.
            if (!(fBase > -65536.0f && fBase < 65536.0f))
                return -1;
            return static_cast<TSI32>(fBase) + a_Operand.m_u16Index + a_iOffset;
        }

        // A constant register spread over the lanes, once per batch run.
        SRow4 const * Broadcast(TSU8 a_u8File, TSI32 a_iIndex)
        {
            bool const bCached = a_iIndex >= 0 && ((a_u8File == EShaderFile_Const && a_iIndex < 256) ||
                                                   (a_u8File == EShaderFile_Literal && a_iIndex < 256));
            if (!bCached)
                return nullptr;
            size_t const uSlot = (a_u8File == EShaderFile_Literal ? 256u : 0u) + static_cast<size_t>(a_iIndex);
            if (m_arrStamps[uSlot] != m_u32Stamp)
            {
                TSF32 arrValue[4];
                ConstantOf(a_u8File, a_iIndex, arrValue);
                for (TSU32 c = 0; c < 4; ++c)
                    std::fill(m_arrBroadcast[uSlot].m_arr[c], m_arrBroadcast[uSlot].m_arr[c] + W, arrValue[c]);
                m_arrStamps[uSlot] = m_u32Stamp;
            }
            return &m_arrBroadcast[uSlot];
        }

        // The four components of a source, swizzled and modified, as rows of
        // lanes: pointers into a register where it can, into `a_Scratch`
        // otherwise. Only the positions in `a_u8Need` are made (the others
        // point at zeros). `a_iOffset` reads the register so many after the
        // named one (the rows of a matrix).
        void Fetch(SShaderOperand const & a_Operand, SRow4 & a_Scratch, TSF32 const * a_arrRows[4], TSI32 a_iOffset = 0,
                   TSU8 a_u8Need = 0xF)
        {
            TSU8 const  u8Swizzle = a_Operand.m_u8Swizzle;
            bool const  bModified = a_Operand.m_bNegate || a_Operand.m_bAbsolute;
            TSU32 const n         = m_u32Lanes;
            for (TSU32 c = 0; c < 4; ++c)
                a_arrRows[c] = m_Zero.m_arr[c];
            SRow4 const * pRegister = nullptr;
            if (a_Operand.m_u8File == EShaderFile_LoopReg)
            {
                for (TSU32 c = 0; c < 4; ++c)
                    if (a_u8Need & (1u << c))
                    {
                        std::fill(a_Scratch.m_arr[c], a_Scratch.m_arr[c] + n, static_cast<TSF32>(m_iLoop));
                        a_arrRows[c] = a_Scratch.m_arr[c];
                    }
            }
            else if (!IsLaneFile(a_Operand.m_u8File))
            {
                if (!a_Operand.m_bRelative)
                {
                    pRegister = Broadcast(a_Operand.m_u8File, a_Operand.m_u16Index + a_iOffset);
                    if (!pRegister)
                    {
                        TSF32 arrValue[4];
                        ConstantOf(a_Operand.m_u8File, a_Operand.m_u16Index + a_iOffset, arrValue);
                        for (TSU32 c = 0; c < 4; ++c)
                            if (a_u8Need & (1u << c))
                            {
                                std::fill(a_Scratch.m_arr[c], a_Scratch.m_arr[c] + n,
                                          arrValue[(u8Swizzle >> (2 * c)) & 3]);
                                a_arrRows[c] = a_Scratch.m_arr[c];
                            }
                    }
                }
                else if (a_Operand.m_u8File == EShaderFile_Const)
                {
                    // The common case of a relative read: straight from the file.
                    for (TSU32 l = 0; l < n; ++l)
                    {
                        TSI32 const   iIndex = RelativeIndex(a_Operand, l, a_iOffset);
                        TSF32 const * pValue = iIndex >= 0 && static_cast<TSU32>(iIndex) < m_u32ConstF && m_pfConstF
                                                   ? m_pfConstF + 4 * static_cast<size_t>(iIndex)
                                                   : m_arrZero4;
                        for (TSU32 c = 0; c < 4; ++c)
                            a_Scratch.m_arr[c][l] = pValue[(u8Swizzle >> (2 * c)) & 3];
                    }
                    for (TSU32 c = 0; c < 4; ++c)
                        a_arrRows[c] = a_Scratch.m_arr[c];
                }
                else
                {
                    for (TSU32 l = 0; l < n; ++l)
                    {
                        TSF32 arrValue[4];
                        ConstantOf(a_Operand.m_u8File, RelativeIndex(a_Operand, l, a_iOffset), arrValue);
                        for (TSU32 c = 0; c < 4; ++c)
                            a_Scratch.m_arr[c][l] = arrValue[(u8Swizzle >> (2 * c)) & 3];
                    }
                    for (TSU32 c = 0; c < 4; ++c)
                        a_arrRows[c] = a_Scratch.m_arr[c];
                }
            }
            else if (a_Operand.m_bRelative)
            {
                for (TSU32 l = 0; l < n; ++l)
                {
                    SRow4 const * pLane = LaneRegister(a_Operand.m_u8File, RelativeIndex(a_Operand, l, a_iOffset));
                    for (TSU32 c = 0; c < 4; ++c)
                        a_Scratch.m_arr[c][l] = pLane ? pLane->m_arr[(u8Swizzle >> (2 * c)) & 3][l] : 0.0f;
                }
                for (TSU32 c = 0; c < 4; ++c)
                    a_arrRows[c] = a_Scratch.m_arr[c];
            }
            else
                pRegister = LaneRegister(a_Operand.m_u8File, a_Operand.m_u16Index + a_iOffset);
            if (pRegister)
            {
                for (TSU32 c = 0; c < 4; ++c)
                    a_arrRows[c] = pRegister->m_arr[(u8Swizzle >> (2 * c)) & 3];
                if (!bModified)
                    return;
                for (TSU32 c = 0; c < 4; ++c)
                    if (a_u8Need & (1u << c))
                    {
                        CopyLanes(a_Scratch.m_arr[c], a_arrRows[c], n);
                        a_arrRows[c] = a_Scratch.m_arr[c];
                    }
            }
            for (TSU32 c = 0; c < 4; ++c)
            {
                TSF32 * pRow = a_Scratch.m_arr[c];
                if (a_arrRows[c] != pRow || !(a_u8Need & (1u << c)))
                    continue;
                if (a_Operand.m_bAbsolute)
                    for (TSU32 l = 0; l < n; ++l)
                        pRow[l] = std::fabs(pRow[l]);
                if (a_Operand.m_bNegate)
                    for (TSU32 l = 0; l < n; ++l)
                        pRow[l] = -pRow[l];
            }
        }

        // Fetch for source `a_u32Source` of instruction `a_u32Pc`: a lane
        // register read as it is (no modifier, no relative index) points at
        // the register's rows found when the machine was made.
        void FetchSource(TSU32 a_u32Pc, TSU32 a_u32Source, TSF32 const * a_arrRows[4], TSU8 a_u8Need = 0xF)
        {
            SShaderInstruction const & I      = m_Program.m_arrCode[a_u32Pc];
            SRow4 const *              pPlain = m_arrPlainSources[3 * static_cast<std::size_t>(a_u32Pc) + a_u32Source];
            if (!pPlain)
            {
                Fetch(I.m_arrSrc[a_u32Source], m_arrScratch[a_u32Source], a_arrRows, 0, a_u8Need);
                return;
            }
            TSU8 const u8Swizzle = I.m_arrSrc[a_u32Source].m_u8Swizzle;
            for (TSU32 c = 0; c < 4; ++c)
                a_arrRows[c] = pPlain->m_arr[(u8Swizzle >> (2 * c)) & 3];
        }

        // m_Result into the destination: its mask, saturation and the lanes
        // that run.
        void Write(SShaderInstruction const & a_Instruction)
        {
            SShaderOperand const & Dst  = a_Instruction.m_Dst;
            TSU32 const            n    = m_u32Lanes;
            TSU8 const             mask = Dst.m_u8Swizzle & 0xF;
            if (a_Instruction.m_bSaturate)
                for (TSU32 c = 0; c < 4; ++c)
                    if (mask & (1u << c))
                        for (TSU32 l = 0; l < n; ++l)
                            m_Result.m_arr[c][l] = Saturate(m_Result.m_arr[c][l]);
            if (Dst.m_bRelative)
            {
                for (TSU32 l = 0; l < n; ++l)
                {
                    SRow4 * pRegister = LaneRegister(Dst.m_u8File, RelativeIndex(Dst, l, 0));
                    if (!pRegister || !m_arrMask[l])
                        continue;
                    for (TSU32 c = 0; c < 4; ++c)
                        if (mask & (1u << c))
                            pRegister->m_arr[c][l] = m_Result.m_arr[c][l];
                }
                return;
            }
            SRow4 * pRegister = LaneRegister(Dst.m_u8File, Dst.m_u16Index);
            if (!pRegister)
                return;
            for (TSU32 c = 0; c < 4; ++c)
            {
                if (!(mask & (1u << c)))
                    continue;
                TSF32 *       pOut = pRegister->m_arr[c];
                TSF32 const * pIn  = m_Result.m_arr[c];
                if (m_bAllActive)
                    CopyLanes(pOut, pIn, n);
                else
                    for (TSU32 l = 0; l < n; ++l)
                        pOut[l] = m_arrMask[l] ? pIn[l] : pOut[l];
            }
        }

        // The destination's lane rows when the instruction may compute into
        // them while every lane runs (see Run), null otherwise. The register
        // files are sized once, so the rows found stay where they are.
        SRow4 * Direct(SShaderInstruction const & a_Instruction)
        {
            switch (a_Instruction.m_enuOp)
            {
            case EShaderOp::Mov:
            case EShaderOp::Add:
            case EShaderOp::Sub:
            case EShaderOp::Mul:
            case EShaderOp::Min:
            case EShaderOp::Max:
            case EShaderOp::Slt:
            case EShaderOp::Sge:
            case EShaderOp::Seq:
            case EShaderOp::Sne:
            case EShaderOp::Frc:
            case EShaderOp::Abs:
            case EShaderOp::Floor:
            case EShaderOp::Sgn:
            case EShaderOp::Rcp:
            case EShaderOp::Rsq:
            case EShaderOp::Exp:
            case EShaderOp::Log:
            case EShaderOp::Mad:
            case EShaderOp::Lrp:
            case EShaderOp::Cmp:
            case EShaderOp::Dp3:
            case EShaderOp::Dp4:
                break;
            default:
                return nullptr;
            }
            SShaderOperand const & Dst = a_Instruction.m_Dst;
            if (Dst.m_bRelative || Dst.m_u8File == EShaderFile_Address)
                return nullptr;
            for (TSU32 k = 0; k < ShaderSourceCount(a_Instruction.m_enuOp); ++k)
            {
                SShaderOperand const & Source = a_Instruction.m_arrSrc[k];
                if (Source.m_u8File == Dst.m_u8File && (Source.m_bRelative || Source.m_u16Index == Dst.m_u16Index))
                    return nullptr;
            }
            return LaneRegister(Dst.m_u8File, Dst.m_u16Index);
        }

        void Finish(SShaderInstruction const & a_Instruction, SRow4 * a_pDirect)
        {
            if (!a_pDirect)
            {
                Write(a_Instruction);
                return;
            }
            if (!a_Instruction.m_bSaturate)
                return;
            TSU8 const u8Mask = a_Instruction.m_Dst.m_u8Swizzle & 0xF;
            for (TSU32 c = 0; c < 4; ++c)
                if (u8Mask & (1u << c))
                    for (TSU32 l = 0; l < m_u32Lanes; ++l)
                        a_pDirect->m_arr[c][l] = Saturate(a_pDirect->m_arr[c][l]);
        }

        void Run();
        // One value a lane into the masked components of a result.
        static void SpreadLanes(TSF32 const * a_pfLanes, SRow4 & a_Result, TSU8 a_u8Mask, TSU32 a_u32N);
        void        Sample(SShaderInstruction const & a_Instruction, TSF32 const * const a_arrCoord[4],
                           TSF32 const * const a_arrDx[4], TSF32 const * const a_arrDy[4]);
        void        Break(bool const * a_pbLanes);
    };

    CShaderMachine::CShaderMachine(SShaderProgram const & a_Program) : m_pState(std::make_unique<SState>(a_Program))
    {
        m_pState->m_arrTemps.resize(a_Program.m_u32Temps);
        m_pState->m_arrInputs.resize(std::max<TSU32>(1, a_Program.InputRegisters()));
        m_pState->m_arrOutputs.resize(std::max<TSU32>(1, a_Program.OutputRegisters()));
        m_pState->m_arrFrames.reserve(g_u32ShaderMaxNesting);
        // A temporary whose first use is a whole write outside control flow
        // never shows what the batch before left in it.
        std::vector<TSU8> arrSeen(a_Program.m_u32Temps, 0);
        TSU32             u32Depth = 0;
        for (SShaderInstruction const & I : a_Program.m_arrCode)
        {
            for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp); ++k)
            {
                SShaderOperand const & Source = I.m_arrSrc[k];
                if (Source.m_u8File == EShaderFile_Temp && Source.m_u16Index < arrSeen.size() &&
                    !arrSeen[Source.m_u16Index])
                    arrSeen[Source.m_u16Index] = 2; // read first
                // A matrix reads the registers after its second source too.
                if (k == 1 && I.m_enuOp >= EShaderOp::M4x4 && I.m_enuOp <= EShaderOp::M3x2 &&
                    Source.m_u8File == EShaderFile_Temp)
                    for (TSU32 t = Source.m_u16Index; t < std::min<TSU32>(a_Program.m_u32Temps, Source.m_u16Index + 4u);
                         ++t)
                        if (!arrSeen[t])
                            arrSeen[t] = 2;
            }
            StepNesting(I.m_enuOp, u32Depth);
            SShaderOperand const & Dst = I.m_Dst;
            if (ShaderHasDestination(I.m_enuOp) && Dst.m_u8File == EShaderFile_Temp &&
                Dst.m_u16Index < arrSeen.size() && !arrSeen[Dst.m_u16Index])
                arrSeen[Dst.m_u16Index] = (Dst.m_u8Swizzle & 0xF) == 0xF && u32Depth == 0 ? 1 : 2;
        }
        for (TSU32 t = 0; t < arrSeen.size(); ++t)
            if (arrSeen[t] != 1)
                m_pState->m_arrZeroed.push_back(t);
        m_pState->FindFirstWrites();
        // The address register starts each run at zero only for a program
        // that names it or reads through it (the others never see it).
        std::memset(&m_pState->m_Address, 0, sizeof(SRow4));
        for (SShaderInstruction const & I : a_Program.m_arrCode)
        {
            bool bAddress = I.m_Dst.m_u8File == EShaderFile_Address || (I.m_Dst.m_bRelative && !I.m_Dst.m_bRelLoop);
            for (SShaderOperand const & Source : I.m_arrSrc)
                bAddress =
                    bAddress || Source.m_u8File == EShaderFile_Address || (Source.m_bRelative && !Source.m_bRelLoop);
            m_pState->m_bUsesAddress = m_pState->m_bUsesAddress || bAddress;
            for (SShaderOperand const * pOperand : {&I.m_Dst, &I.m_arrSrc[0], &I.m_arrSrc[1], &I.m_arrSrc[2]})
            {
                m_pState->m_bNamesFace     = m_pState->m_bNamesFace || pOperand->m_u8File == EShaderFile_Face;
                m_pState->m_bNamesPosition = m_pState->m_bNamesPosition || pOperand->m_u8File == EShaderFile_Position;
            }
        }
        m_pState->FindSharedLookups();
        m_pState->FindKnownProgram();
        SState & State = *m_pState;
        State.m_arrDirectRows.resize(a_Program.m_arrCode.size(), nullptr);
        State.m_arrPlainSources.resize(3 * a_Program.m_arrCode.size(), nullptr);
        for (std::size_t pc = 0; pc < a_Program.m_arrCode.size(); ++pc)
        {
            SShaderInstruction const & I = a_Program.m_arrCode[pc];
            State.m_arrDirectRows[pc]    = State.Direct(I);
            for (TSU32 k = 0; k < 3; ++k)
            {
                SShaderOperand const & Source = I.m_arrSrc[k];
                if (SState::IsLaneFile(Source.m_u8File) && !Source.m_bRelative && !Source.m_bNegate &&
                    !Source.m_bAbsolute)
                    State.m_arrPlainSources[3 * pc + k] = State.LaneRegister(Source.m_u8File, Source.m_u16Index);
            }
        }
    }

    CShaderMachine::~CShaderMachine() = default;

    void CShaderMachine::SetConstantsF(TSF32 const * a_pfValues, TSU32 a_u32Registers)
    {
        m_pState->m_pfConstF  = a_pfValues;
        m_pState->m_u32ConstF = a_pfValues ? a_u32Registers : 0;
    }

    void CShaderMachine::SetConstantsI(TSI32 const * a_piValues, TSU32 a_u32Registers)
    {
        m_pState->m_piConstI  = a_piValues;
        m_pState->m_u32ConstI = a_piValues ? a_u32Registers : 0;
    }

    void CShaderMachine::SetConstantsB(TSI32 const * a_piValues, TSU32 a_u32Registers)
    {
        m_pState->m_piConstB  = a_piValues;
        m_pState->m_u32ConstB = a_piValues ? a_u32Registers : 0;
    }

    void CShaderMachine::SetSampler(TSU32 a_u32Index, SShaderSampler const & a_Sampler)
    {
        if (a_u32Index < g_u32ShaderSamplers)
            m_pState->m_arrSamplers[a_u32Index] = a_Sampler;
    }

    void CShaderMachine::SetStepLimit(TSU64 a_u64Steps)
    {
        m_pState->m_u64StepLimit = a_u64Steps;
    }

    bool CShaderMachine::RanOutOfSteps() const
    {
        return m_pState->m_bRanOut;
    }

    bool CShaderMachine::ReadsPosition() const
    {
        return m_pState->m_bNamesPosition;
    }

    bool CShaderMachine::RunsFixedPath() const
    {
        return m_pState->m_enuKnown != EKnownProgram_None;
    }

    bool CShaderMachine::ReadsFace() const
    {
        return m_pState->m_bNamesFace;
    }

    namespace
    {
        // Lane rows from float4 records of `a_u32Registers` registers each;
        // lanes past the batch read zero.
        void Gather(std::vector<SRow4> & a_arrRows, TSF32 const * a_pfRecords, TSU32 a_u32Registers, TSU32 a_u32First,
                    TSU32 a_u32Lanes)
        {
            TSU32 const u32Rows = static_cast<TSU32>(a_arrRows.size());
            for (TSU32 r = 0; r < u32Rows; ++r)
                for (TSU32 c = 0; c < 4; ++c)
                    std::fill(a_arrRows[r].m_arr[c] + (r < a_u32Registers && a_pfRecords ? a_u32Lanes : 0),
                              a_arrRows[r].m_arr[c] + W, 0.0f);
            if (!a_pfRecords)
                return;
            TSU32 const u32Taken = std::min(u32Rows, a_u32Registers);
            for (TSU32 l = 0; l < a_u32Lanes; ++l)
            {
                TSF32 const * pRecord = a_pfRecords + static_cast<size_t>(a_u32First + l) * a_u32Registers * 4;
                for (TSU32 r = 0; r < u32Taken; ++r, pRecord += 4)
                {
                    SRow4 & Row     = a_arrRows[r];
                    Row.m_arr[0][l] = pRecord[0];
                    Row.m_arr[1][l] = pRecord[1];
                    Row.m_arr[2][l] = pRecord[2];
                    Row.m_arr[3][l] = pRecord[3];
                }
            }
        }

        void Scatter(std::vector<SRow4> const & a_arrRows, TSF32 * a_pfRecords, TSU32 a_u32Registers, TSU32 a_u32First,
                     TSU32 a_u32Lanes)
        {
            if (!a_pfRecords)
                return;
            TSU32 const u32Taken = std::min(static_cast<TSU32>(a_arrRows.size()), a_u32Registers);
            for (TSU32 l = 0; l < a_u32Lanes; ++l)
            {
                TSF32 * pRecord = a_pfRecords + static_cast<size_t>(a_u32First + l) * a_u32Registers * 4;
                for (TSU32 r = 0; r < u32Taken; ++r, pRecord += 4)
                {
                    SRow4 const & Row = a_arrRows[r];
                    pRecord[0]        = Row.m_arr[0][l];
                    pRecord[1]        = Row.m_arr[1][l];
                    pRecord[2]        = Row.m_arr[2][l];
                    pRecord[3]        = Row.m_arr[3][l];
                }
            }
        }
    } // namespace

    void CShaderMachine::RunVertices(TSU32 a_u32Count, TSF32 const * a_pfInputs, TSF32 * a_pfOutputs)
    {
        SState &    State      = *m_pState;
        TSU32 const u32Inputs  = State.m_Program.InputRegisters();
        TSU32 const u32Outputs = State.m_Program.OutputRegisters();
        State.m_bRanOut        = false;
        for (TSU32 u32First = 0; u32First < a_u32Count; u32First += W)
        {
            TSU32 const n    = std::min(W, a_u32Count - u32First);
            State.m_u32Lanes = n;
            Gather(State.m_arrInputs, a_pfInputs, u32Inputs, u32First, n);
            std::memset(&State.m_Face, 0, sizeof(SRow4));
            std::memset(&State.m_Position, 0, sizeof(SRow4));
            State.Run();
            Scatter(State.m_arrOutputs, a_pfOutputs, u32Outputs, u32First, n);
        }
    }

    template <class TGather, class TScatter>
    void CShaderMachine::SState::RunPixels(TSU32 a_u32Quads, TGather const & a_GatherInputs,
                                           TScatter const & a_ScatterOutputs, TSF32 const * a_pfPositions,
                                           TSF32 const * a_pfFaces, bool * a_pbKilled)
    {
        SState &    State    = *this;
        TSU32 const u32Lanes = a_u32Quads * 4;
        State.m_bRanOut      = false;
        ++State.m_u32Stamp;
        for (TSU32 u32First = 0; u32First < u32Lanes; u32First += W)
        {
            TSU32 const n    = std::min(W, u32Lanes - u32First);
            State.m_u32Lanes = n;
            a_GatherInputs(u32First, n);
            for (TSU32 l = 0; l < W && State.m_bNamesFace; ++l)
            {
                bool const  bIn   = l < n;
                TSF32 const fFace = bIn && a_pfFaces ? a_pfFaces[u32First + l] : 1.0f;
                for (TSU32 c = 0; c < 4; ++c)
                    State.m_Face.m_arr[c][l] = fFace;
            }
            for (TSU32 l = 0; l < W && State.m_bNamesPosition; ++l)
            {
                bool const bIn               = l < n;
                State.m_Position.m_arr[0][l] = bIn && a_pfPositions ? a_pfPositions[2 * (u32First + l)] : 0.0f;
                State.m_Position.m_arr[1][l] = bIn && a_pfPositions ? a_pfPositions[2 * (u32First + l) + 1] : 0.0f;
                State.m_Position.m_arr[2][l] = 0.0f;
                State.m_Position.m_arr[3][l] = 0.0f;
            }
            State.Run();
            a_ScatterOutputs(u32First, n);
            if (a_pbKilled)
                std::memcpy(a_pbKilled + u32First, State.m_arrKilled, n * sizeof(bool));
        }
    }

    void CShaderMachine::RunQuads(TSU32 a_u32Quads, TSF32 const * a_pfInputs, TSF32 * a_pfOutputs,
                                  TSF32 const * a_pfPositions, TSF32 const * a_pfFaces, bool * a_pbKilled)
    {
        SState &    State      = *m_pState;
        TSU32 const u32Inputs  = State.m_Program.InputRegisters();
        TSU32 const u32Outputs = State.m_Program.OutputRegisters();
        State.RunPixels(
            a_u32Quads,
            [&](TSU32 a_u32First, TSU32 a_u32Lanes)
            { Gather(State.m_arrInputs, a_pfInputs, u32Inputs, a_u32First, a_u32Lanes); },
            [&](TSU32 a_u32First, TSU32 a_u32Lanes)
            { Scatter(State.m_arrOutputs, a_pfOutputs, u32Outputs, a_u32First, a_u32Lanes); },
            a_pfPositions, a_pfFaces, a_pbKilled);
    }

    void CShaderMachine::RunQuadsFrom(TSU32 a_u32Quads, TSF32 const * a_pfLanes, TSU32 a_u32LaneStride,
                                      TSU32 a_u32ComponentStride, TSU32 const * a_pu32Registers,
                                      TSU32 const * a_pu32Offsets, TSU32 a_u32Named,
                                      SShaderLaneOutputs const & a_Outputs, TSF32 const * a_pfPositions,
                                      TSF32 const * a_pfFaces, bool * a_pbKilled)
    {
        SState & State       = *m_pState;
        auto     GatherNamed = [&](TSU32 a_u32First, TSU32 a_u32Lanes)
        {
            // As Gather reads records whose unnamed registers are zero: the
            // named rows' lanes past the batch and every other row zero.
            std::vector<SRow4> & arrRows = State.m_arrInputs;
            TSU32 const          u32Rows = static_cast<TSU32>(arrRows.size());
            for (TSU32 r = 0; r < u32Rows; ++r)
            {
                bool bNamed = false;
                for (TSU32 i = 0; i < a_u32Named; ++i)
                    bNamed = bNamed || a_pu32Registers[i] == r;
                for (TSU32 c = 0; c < 4; ++c)
                    std::fill(arrRows[r].m_arr[c] + (bNamed ? a_u32Lanes : 0), arrRows[r].m_arr[c] + W, 0.0f);
            }
            for (TSU32 i = 0; i < a_u32Named; ++i)
            {
                if (a_pu32Registers[i] >= u32Rows)
                    continue;
                SRow4 &       Row   = arrRows[a_pu32Registers[i]];
                TSF32 const * pLane = a_pfLanes + static_cast<size_t>(a_u32First) * a_u32LaneStride +
                                      static_cast<size_t>(a_pu32Offsets[i]) * a_u32ComponentStride;
                if (a_u32LaneStride == 1 && a_u32Lanes == W)
                    for (TSU32 c = 0; c < 4; ++c)
                        std::memcpy(Row.m_arr[c], pLane + static_cast<size_t>(c) * a_u32ComponentStride,
                                    sizeof(Row.m_arr[c]));
                else if (a_u32LaneStride == 1)
                    for (TSU32 c = 0; c < 4; ++c)
                        std::memcpy(Row.m_arr[c], pLane + static_cast<size_t>(c) * a_u32ComponentStride,
                                    a_u32Lanes * sizeof(TSF32));
                else if (a_u32ComponentStride == 1)
                    for (TSU32 l = 0; l < a_u32Lanes; ++l, pLane += a_u32LaneStride)
                    {
                        Row.m_arr[0][l] = pLane[0];
                        Row.m_arr[1][l] = pLane[1];
                        Row.m_arr[2][l] = pLane[2];
                        Row.m_arr[3][l] = pLane[3];
                    }
                else
                    for (TSU32 l = 0; l < a_u32Lanes; ++l, pLane += a_u32LaneStride)
                        for (TSU32 c = 0; c < 4; ++c)
                            Row.m_arr[c][l] = pLane[static_cast<size_t>(c) * a_u32ComponentStride];
            }
        };
        // Only the registers the program has hold what it wrote: any other
        // named reads zero, as a record of the program's outputs would.
        TSU32 const u32Written =
            std::min(static_cast<TSU32>(State.m_arrOutputs.size()), State.m_Program.OutputRegisters());
        auto ScatterNamed = [&](TSU32 a_u32First, TSU32 a_u32Lanes)
        {
            for (TSU32 i = 0; i < a_Outputs.m_u32Named; ++i)
            {
                TSU32 const u32Register = a_Outputs.m_pu32Registers[i];
                TSF32 *     pLane = a_Outputs.m_pfLanes + static_cast<size_t>(a_u32First) * a_Outputs.m_u32Stride +
                                a_Outputs.m_pu32Offsets[i];
                if (u32Register >= u32Written)
                {
                    for (TSU32 l = 0; l < a_u32Lanes; ++l, pLane += a_Outputs.m_u32Stride)
                        pLane[0] = pLane[1] = pLane[2] = pLane[3] = 0.0f;
                    continue;
                }
                SRow4 const & Row = State.m_arrOutputs[u32Register];
                TSU32         l   = 0;
#if defined(__SSE2__)
                // Four lanes' rows turned into their four records at a time.
                for (; l + 4 <= a_u32Lanes; l += 4)
                {
                    __m128 r0 = _mm_loadu_ps(Row.m_arr[0] + l), r1 = _mm_loadu_ps(Row.m_arr[1] + l);
                    __m128 r2 = _mm_loadu_ps(Row.m_arr[2] + l), r3 = _mm_loadu_ps(Row.m_arr[3] + l);
                    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                    for (__m128 const Record : {r0, r1, r2, r3})
                    {
                        _mm_storeu_ps(pLane, Record);
                        pLane += a_Outputs.m_u32Stride;
                    }
                }
#endif
                for (; l < a_u32Lanes; ++l, pLane += a_Outputs.m_u32Stride)
                {
                    pLane[0] = Row.m_arr[0][l];
                    pLane[1] = Row.m_arr[1][l];
                    pLane[2] = Row.m_arr[2][l];
                    pLane[3] = Row.m_arr[3][l];
                }
            }
        };
        State.RunPixels(a_u32Quads, GatherNamed, ScatterNamed, a_pfPositions, a_pfFaces, a_pbKilled);
    }

    void CShaderMachine::SState::Break(bool const * a_pbLanes)
    {
        // The lanes leave every frame up to the innermost loop, which takes
        // them back when it ends.
        for (TSU32 l = 0; l < m_u32Lanes; ++l)
        {
            if (!a_pbLanes[l] || !m_arrMask[l])
                continue;
            m_arrMask[l] = 0;
            for (size_t f = m_arrFrames.size(); f-- > 0;)
            {
                SFrame & Frame = m_arrFrames[f];
                if (Frame.m_enuOp == EShaderOp::Loop || Frame.m_enuOp == EShaderOp::Rep)
                    break;
                Frame.m_arrSaved[l] = 0;
                Frame.m_arrTaken[l] = 0;
            }
        }
        UpdateAll();
    }

    void CShaderMachine::SState::FindFirstWrites()
    {
        // By register and component of the temporaries and the outputs: 0
        // not reached yet, 1 first written by every lane (outside control
        // flow, no lane left by a break), 2 read first or written by some
        // lanes only.
        std::vector<SShaderInstruction> const & arrCode = m_Program.m_arrCode;
        std::vector<std::array<TSU8, 4>>        arrTemps(m_arrTemps.size(), {0, 0, 0, 0});
        std::vector<std::array<TSU8, 4>>        arrOutputs(m_arrOutputs.size(), {0, 0, 0, 0});
        auto const                              File = [&](TSU8 a_u8File) -> std::vector<std::array<TSU8, 4>> * {
            return a_u8File == EShaderFile_Temp ? &arrTemps : a_u8File == EShaderFile_Output ? &arrOutputs : nullptr;
        };
        auto const Mark = [](std::array<TSU8, 4> & a_arrState, TSU8 a_u8Components, TSU8 a_u8State)
        {
            for (TSU32 c = 0; c < 4; ++c)
                if ((a_u8Components & (1u << c)) && a_arrState[c] == 0)
                    a_arrState[c] = a_u8State;
        };
        TSU32 u32Depth  = 0;
        bool  bAllLanes = true;
        bool  bControl  = false;
        for (SShaderInstruction const & I : arrCode)
        {
            for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp); ++k)
            {
                SShaderOperand const &             Source = I.m_arrSrc[k];
                std::vector<std::array<TSU8, 4>> * pFile  = File(Source.m_u8File);
                if (!pFile)
                    continue;
                TSU8 u8Read = 0;
                for (TSU32 j = 0; j < 4; ++j)
                    u8Read = static_cast<TSU8>(u8Read | (1u << ((Source.m_u8Swizzle >> (2 * j)) & 3)));
                // A matrix reads the registers after its second source, and
                // a relative read may read any.
                bool const bMatrix = k == 1 && I.m_enuOp >= EShaderOp::M4x4 && I.m_enuOp <= EShaderOp::M3x2;
                for (TSU32 r = 0; r < pFile->size(); ++r)
                    if (Source.m_bRelative || r == Source.m_u16Index ||
                        (bMatrix && r > Source.m_u16Index && r < Source.m_u16Index + 4u))
                        Mark((*pFile)[r], Source.m_bRelative || bMatrix ? 0xF : u8Read, 2);
            }
            if (I.m_enuOp >= EShaderOp::IfB)
                bControl = true;
            if (I.m_enuOp == EShaderOp::Break || I.m_enuOp == EShaderOp::BreakC)
                bAllLanes = false;
            StepNesting(I.m_enuOp, u32Depth);
            SShaderOperand const &             Dst   = I.m_Dst;
            std::vector<std::array<TSU8, 4>> * pFile = File(Dst.m_u8File);
            if (!ShaderHasDestination(I.m_enuOp) || !pFile)
                continue;
            TSU8 const u8State = u32Depth == 0 && bAllLanes && !Dst.m_bRelative ? 1 : 2;
            for (TSU32 r = 0; r < pFile->size(); ++r)
                if (Dst.m_bRelative || r == Dst.m_u16Index)
                    Mark((*pFile)[r], Dst.m_bRelative ? 0xF : static_cast<TSU8>(Dst.m_u8Swizzle & 0xF), u8State);
        }
        m_arrZeroedRows.clear();
        for (TSU32 const u32Temp : m_arrZeroed)
            for (TSU32 c = 0; c < 4; ++c)
                if (arrTemps[u32Temp][c] != 1)
                    m_arrZeroedRows.push_back(m_arrTemps[u32Temp].m_arr[c]);
        m_bOutputsWrittenFirst = !bControl;
        m_arrZeroedOutputRows.clear();
        for (TSU32 o = 0; o < m_arrOutputs.size(); ++o)
            for (TSU32 c = 0; c < 4; ++c)
                if (arrOutputs[o][c] != 1)
                    m_arrZeroedOutputRows.push_back(m_arrOutputs[o].m_arr[c]);
    }

    bool CShaderMachine::SState::IsKnownProgram(SKnownProgram const & a_Known)
    {
        SShaderProgram const & Program = m_Program;
        if (Program.m_arrCode.size() != a_Known.m_u32Code || Program.m_arrLiterals.size() != a_Known.m_u32Literals)
            return false;
        for (TSU32 k = 0; k < Program.m_arrLiterals.size(); ++k)
            for (TSF32 const fValue : Program.m_arrLiterals[k].m_arrValue)
                if (std::memcmp(&fValue, &a_Known.m_pfLiterals[k], sizeof(TSF32)) != 0)
                    return false;
        TSU32 u32Constants = 0;
        for (TSU32 pc = 0; pc < a_Known.m_u32Code; ++pc)
        {
            SShaderInstruction const & I        = Program.m_arrCode[pc];
            TSU32 const *              pu32Code = a_Known.m_pCode[pc];
            TSU32 const                u32Op    = static_cast<TSU32>(I.m_enuOp) | (I.m_bSaturate ? 1u << 8 : 0) |
                                static_cast<TSU32>(I.m_u8Compare & 7) << 9 |
                                static_cast<TSU32>(I.m_u8Sampler & 0xF) << 16 |
                                static_cast<TSU32>(I.m_u8TexKind & 3) << 20;
            if (u32Op != pu32Code[0] || I.m_Dst.Encode() != pu32Code[1])
                return false;
            for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp) && k < 3; ++k)
            {
                TSU32 u32Token = I.m_arrSrc[k].Encode();
                if (I.m_arrSrc[k].m_u8File == EShaderFile_Const)
                {
                    if (u32Constants == a_Known.m_u32Constants)
                        return false;
                    m_arrMaskConstants[u32Constants++] = I.m_arrSrc[k].m_u16Index;
                    u32Token &= ~g_u32MaskConstIndex;
                }
                if (u32Token != pu32Code[2 + k])
                    return false;
            }
        }
        return u32Constants == a_Known.m_u32Constants;
    }

    namespace
    {
        std::atomic<bool> g_bFixedPaths{true};
        // The lit materials' and the depth pass's paths are written for
        // SSE2's four lanes.
#if defined(__SSE2__)
        constexpr bool g_bFourLanePaths = true;
#else
        constexpr bool g_bFourLanePaths = false;
#endif
    } // namespace

    void SetShaderFixedPaths(bool a_bOn)
    {
        g_bFixedPaths = a_bOn;
    }

    bool AreShaderFixedPathsOn()
    {
        return g_bFixedPaths;
    }

    void CShaderMachine::SState::FindKnownProgram()
    {
        if (!m_Program.m_bPixel || !g_bFixedPaths.load(std::memory_order_relaxed))
            return;
        for (TSU32 k = 1; k < std::size(g_arrKnownPrograms); ++k)
            if ((k < EKnownProgram_LitMaterial || g_bFourLanePaths) && IsKnownProgram(g_arrKnownPrograms[k]))
            {
                m_enuKnown = static_cast<EKnownProgram>(k);
                return;
            }
    }

    bool CShaderMachine::SState::ShadowMaskRuns() const
    {
        SKnownProgram const & Known = g_arrKnownPrograms[m_enuKnown];
        if (m_u64StepLimit < Known.m_u32Code)
            return false;
        for (TSU32 s = 0; s < Known.m_u32Samplers; ++s)
        {
            SShaderSampler const & Sampler = m_arrSamplers[s];
            if (!Sampler.m_pTexture || Sampler.m_pTexture->m_u32Kind != 0 ||
                !ShaderTextureIsWhole(Sampler.m_pTexture) || ShaderSampleReadsLod(Sampler))
                return false;
        }
        return true;
    }

    namespace
    {
        void LookupLanes(SShaderSampler const & a_Sampler, TSU32 a_u32N, TSF32 const * a_pfU, TSF32 const * a_pfV,
                         TSF32 const * a_pfW, SRow4 & a_Colour)
        {
            TSF32 const * const arrRows[3] = {a_pfU, a_pfV, a_pfW};
            TSF32 * const arrOut[4] = {a_Colour.m_arr[0], a_Colour.m_arr[1], a_Colour.m_arr[2], a_Colour.m_arr[3]};
            SampleWholeShaderTextureLanes(a_Sampler, arrRows, a_u32N, arrOut);
        }

        // The scene point of a lane in a map: the view ray (`a_fRx`, `a_fRy`,
        // 1) scaled by the depth, through the matrix `a_pM` (its four rows),
        // divided by its w clamped; the mask programs' sequence for it.
        void ScenePoint(TSF32 a_fRx, TSF32 a_fRy, TSF32 a_fDepth, TSF32 const (*a_pM)[4], TSF32 & a_fU, TSF32 & a_fV,
                        TSF32 & a_fZ)
        {
            TSF32 const px = a_fRx * a_fDepth, py = a_fRy * a_fDepth, pz = 1.0f * a_fDepth, pw = 1.0f;
            TSF32       q[4];
            for (TSU32 c = 0; c < 4; ++c)
            {
                TSF32 const a  = a_pM[0][c] * px;
                TSF32 const b0 = a_pM[1][c] * py, b = b0 + a;
                TSF32 const e0 = a_pM[2][c] * pz, e = e0 + b;
                TSF32 const f0 = a_pM[3][c] * pw;
                q[c]           = f0 + e;
            }
            TSF32 const w = q[3] >= 0.0001f ? q[3] : 0.0001f;
            TSF32 const r = 1.0f / w;
            a_fU          = q[0] * r;
            a_fV          = q[1] * r;
            a_fZ          = q[2] * r;
        }

        // 1 where the point lies within the map's square, else 0, in the
        // programs' order of the four steps' products.
        TSF32 Inside(TSF32 a_fU, TSF32 a_fV)
        {
            TSF32 const i0 = a_fU >= 0.0f ? 1.0f : 0.0f, i1 = 1.0f >= a_fU ? 1.0f : 0.0f;
            TSF32 const i01 = i0 * i1;
            TSF32 const i2 = a_fV >= 0.0f ? 1.0f : 0.0f, i012 = i01 * i2;
            TSF32 const i3 = 1.0f >= a_fV ? 1.0f : 0.0f;
            return i012 * i3;
        }

        // lrp(a, b, c) as the machine computes it.
        TSF32 Lerp(TSF32 a_fA, TSF32 a_fB, TSF32 a_fC)
        {
            TSF32 const d = a_fB - a_fC;
            TSF32 const p = a_fA * d;
            return p + a_fC;
        }

        TSF32 RayX(TSF32 a_fX)
        {
            TSF32 const x2 = a_fX * 2.0f;
            return x2 - 1.0f;
        }

        TSF32 RayY(TSF32 a_fY)
        {
            TSF32 const y2 = a_fY * 2.0f;
            return 1.0f - y2;
        }
    } // namespace

    void CShaderMachine::SState::SplitLight(SKnownProgram const &  a_Known, TSF32 const (*a_pC)[4],
                                            SShaderSampler const & a_Shadow, SRow4 const & a_Depth, TSF32 * a_pfLight)
    {
        TSU32 const   n = m_u32Lanes;
        SRow4 const & V = m_arrInputs[0];
        // The scene point in the split's map (r1.xyyy of the programs) and
        // its depth less the bias.
        alignas(16) TSF32 arrU[W], arrV[W], arrZ[W], arrU2[W], arrV2[W], arrSum[W];
        for (TSU32 l = 0; l < n; ++l)
        {
            TSF32 z = 0.0f;
            ScenePoint(RayX(V.m_arr[0][l]), RayY(V.m_arr[1][l]), a_Depth.m_arr[0][l], a_pC, arrU[l], arrV[l], z);
            arrZ[l] = z - a_pC[4][0];
        }
        // The light inside the map only, faded by the depth.
        TSU32 const f    = a_Known.m_u32Fade;
        auto const  Fade = [&](TSU32 l, TSF32 a_fLit)
        {
            TSF32 const fOn   = Lerp(Inside(arrU[l], arrV[l]), a_fLit, 1.0f);
            TSF32 const fF0   = a_Depth.m_arr[0][l] * a_pC[f][0];
            TSF32 const fFade = Saturate(fF0 + a_pC[f + 1][1]);
            a_pfLight[l]      = Lerp(fFade, 1.0f, fOn);
        };
        SRow4 & S = m_arrScratch[1];
        if (a_Known.m_u32Taps == 1)
        {
            // One tap: its comparison is the light.
            LookupLanes(a_Shadow, n, arrU, arrV, arrV, S);
            for (TSU32 l = 0; l < n; ++l)
                Fade(l, S.m_arr[0][l] >= arrZ[l] ? 1.0f : 0.0f);
            return;
        }
        // The four taps; a tap's coordinate keeps the z the register held
        // before.
        SRow4 & T = m_arrScratch[2];
        SRow4 & U = m_arrScratch[3];
        LookupLanes(a_Shadow, n, arrU, arrV, arrV, S);
        for (TSU32 l = 0; l < n; ++l)
        {
            arrSum[l] = S.m_arr[0][l] >= arrZ[l] ? 1.0f : 0.0f;
            arrU2[l]  = arrU[l] + a_pC[5][0];
            arrV2[l]  = arrV[l] + a_pC[5][1];
        }
        LookupLanes(a_Shadow, n, arrU2, arrV2, S.m_arr[2], T);
        for (TSU32 l = 0; l < n; ++l)
        {
            TSF32 const t = T.m_arr[0][l] >= arrZ[l] ? 1.0f : 0.0f;
            arrSum[l]     = arrSum[l] + t;
            arrU2[l]      = arrU[l] + a_pC[6][2];
            arrV2[l]      = arrV[l] + a_pC[6][3];
        }
        LookupLanes(a_Shadow, n, arrU2, arrV2, S.m_arr[2], U);
        for (TSU32 l = 0; l < n; ++l)
        {
            TSF32 const t = U.m_arr[0][l] >= arrZ[l] ? 1.0f : 0.0f;
            arrSum[l]     = arrSum[l] + t;
            TSF32 const u = arrU[l] + a_pC[7][0], v = arrV[l] + a_pC[7][3];
            arrU2[l] = u + a_pC[8][0];
            arrV2[l] = v + a_pC[8][0];
        }
        LookupLanes(a_Shadow, n, arrU2, arrV2, T.m_arr[2], m_Result);
        // The taps' mean.
        for (TSU32 l = 0; l < n; ++l)
        {
            TSF32 const t    = m_Result.m_arr[0][l] >= arrZ[l] ? 1.0f : 0.0f;
            TSF32 const fSum = arrSum[l] + t;
            Fade(l, fSum * 0.25f);
        }
    }

    void CShaderMachine::SState::RunShadowMask()
    {
        TSU32 const           n     = m_u32Lanes;
        SKnownProgram const & Known = g_arrKnownPrograms[m_enuKnown];
        std::memset(m_arrKilled, 0, sizeof(m_arrKilled));
        for (std::size_t r = 1; r < m_arrOutputs.size(); ++r)
            std::memset(&m_arrOutputs[r], 0, sizeof(SRow4));
        // The constants in the order the instructions read them: the split
        // matrix's four rows, the bias, the three taps' offsets, the fourth
        // tap's dither (the taps' constants in the four taps' forms only),
        // the fade's scale and offset; then the split's start (the first
        // program) or the variance matrix's four rows. The variance map
        // alone reads its matrix's rows and its light's scale only.
        TSF32 C[g_u32KnownConstants][4];
        for (TSU32 k = 0; k < Known.m_u32Constants; ++k)
            ConstantOf(EShaderFile_Const, m_arrMaskConstants[k], C[k]);
        bool const             bVariance = m_enuKnown != EKnownProgram_ShadowMask;
        bool const             bSplit    = Known.m_u32Taps != 0;
        SShaderSampler const & Depth     = m_arrSamplers[!bSplit ? 1 : bVariance ? 2 : 1];
        SShaderSampler const & Variance  = m_arrSamplers[bSplit ? 1 : 0];
        SRow4 const &          V         = m_arrInputs[0];
        // The scene depth (the later lookup of it reads the same).
        SRow4 & D = m_arrScratch[0];
        LookupLanes(Depth, n, V.m_arr[0], V.m_arr[1], V.m_arr[2], D);
        alignas(16) TSF32 arrLight[W];
        if (bSplit)
            SplitLight(Known, C, m_arrSamplers[0], D, arrLight);
        SRow4 & O = m_arrOutputs[0];
        if (!bVariance)
        {
            // Alpha where the depth reaches the split's start.
            for (TSU32 l = 0; l < n; ++l)
            {
                O.m_arr[0][l] = O.m_arr[1][l] = O.m_arr[2][l] = arrLight[l];
                O.m_arr[3][l]                                 = D.m_arr[0][l] >= C[11][0] ? 1.0f : 0.0f;
            }
            return;
        }
        // The variance map's moments at the scene point in its own map: the
        // light is 1 where the point lies no deeper than the mean, else the
        // variance over it and the square of the point's depth past the mean;
        // inside the map only; the lesser of it and the split's.
        alignas(16) TSF32 arrU[W], arrV[W], arrZ[W];
        for (TSU32 l = 0; l < n; ++l)
            ScenePoint(RayX(V.m_arr[0][l]), RayY(V.m_arr[1][l]), D.m_arr[0][l], C + Known.m_u32Variance, arrU[l],
                       arrV[l], arrZ[l]);
        SRow4 & M = m_arrScratch[1];
        LookupLanes(Variance, n, arrU, arrV, arrV, M);
        // The variance map alone scales its light by the constant after
        // the matrix; the others take the lesser of it and the split's.
        TSF32 const fScale = bSplit ? 1.0f : C[Known.m_u32Variance + 4][0];
        for (TSU32 l = 0; l < n; ++l)
        {
            TSF32 const fMean   = M.m_arr[0][l];
            TSF32 const fSquare = fMean * fMean;
            TSF32 const fSpread = M.m_arr[1][l] - fSquare;
            TSF32 const fVar    = fSpread >= 0.0001f ? fSpread : 0.0001f;
            TSF32 const fDelta  = arrZ[l] - fMean;
            TSF32 const fNear   = fMean >= arrZ[l] ? 1.0f : 0.0f;
            TSF32 const fDelta2 = fDelta * fDelta;
            TSF32 const fDenom  = fVar + fDelta2;
            TSF32 const fRcp    = 1.0f / fDenom;
            TSF32 const fRatio  = fVar * fRcp;
            TSF32 const fLit    = -fNear >= 0.0f ? fRatio : 1.0f;
            TSF32 const fOn     = Lerp(Inside(arrU[l], arrV[l]), fLit, 1.0f);
            TSF32 const fLight  = !bSplit ? fOn * fScale : arrLight[l] < fOn ? arrLight[l] : fOn;
            O.m_arr[0][l] = O.m_arr[1][l] = O.m_arr[2][l] = fLight;
            O.m_arr[3][l]                                 = 1.0f;
        }
    }
#if defined(__SSE2__)
    namespace
    {
        // The lit materials' two lookups by their place in their code (the
        // same in both).
        constexpr TSU32 g_u32LitColourLookup = 1;
        constexpr TSU32 g_u32LitMaskLookup   = 28;
        // The input registers of a lit material's normal, object data,
        // world position (the point lights' only), clip position and map
        // coordinates, its point lights, and whether it adds a constant's
        // self-illumination (else the literal zero).
        struct SLitForm
        {
            TSU32 m_u32Normal, m_u32Data, m_u32World, m_u32Clip, m_u32Tex;
            TSU32 m_u32Lights;
            bool  m_bSelf;
        };
        constexpr SLitForm g_LitTwoPoints{0, 1, 2, 3, 4, 2, true};
        constexpr SLitForm g_LitSunOnly{0, 2, 0, 3, 1, 0, false};

        // The machine's operations on four lanes, each the same IEEE single
        // operation as the general run's (the vector type's +, - and * are
        // those of single floats, never contracted), so each lane's bits
        // are the same.
        using F4 = __m128;
        inline F4 Load4(TSF32 const * a_pf)
        {
            return _mm_loadu_ps(a_pf);
        }
        inline F4 Splat(TSF32 a_f)
        {
            return _mm_set1_ps(a_f);
        }
        // max: x where x >= y, else y (y for a NaN).
        inline F4 Max4(F4 x, F4 y)
        {
            F4 const m = _mm_cmpge_ps(x, y);
            return _mm_or_ps(_mm_and_ps(m, x), _mm_andnot_ps(m, y));
        }
        // Saturation: NaN and what is not above 0 to 0, then at most 1.
        inline F4 Saturate4(F4 x)
        {
            return _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), Splat(1.0f));
        }
        // 1 / sqrt(|x|).
        inline F4 Rsq4(F4 x)
        {
            F4 const fAbs = _mm_andnot_ps(Splat(-0.0f), x);
            return _mm_div_ps(Splat(1.0f), _mm_sqrt_ps(fAbs));
        }
        // dp3 of (x, y, z) and a constant register, in the machine's order.
        inline F4 Dot3(F4 x, F4 y, F4 z, TSF32 const * a_pC)
        {
            F4 s = x * Splat(a_pC[0]);
            F4 p = y * Splat(a_pC[1]);
            s    = s + p;
            p    = z * Splat(a_pC[2]);
            return s + p;
        }
        // dp4 of a constant register and (x, y, z, w).
        inline F4 Dot4(TSF32 const * a_pC, F4 x, F4 y, F4 z, F4 w)
        {
            F4 s = Splat(a_pC[0]) * x;
            F4 p = Splat(a_pC[1]) * y;
            s    = s + p;
            p    = Splat(a_pC[2]) * z;
            s    = s + p;
            p    = Splat(a_pC[3]) * w;
            return s + p;
        }
    } // namespace

    void CShaderMachine::SState::RunLitMaterial()
    {
        SLitForm const & Form = m_enuKnown == EKnownProgram_LitMaterial ? g_LitTwoPoints : g_LitSunOnly;
        TSU32 const      n    = (m_u32Lanes + 3) & ~3u; // whole quads; the rows hold W lanes
        std::memset(m_arrKilled, 0, sizeof(m_arrKilled));
        for (std::size_t r = 1; r < m_arrOutputs.size(); ++r)
            std::memset(&m_arrOutputs[r], 0, sizeof(SRow4));
        // The constants in the order the instructions read them: the
        // harmonics' six rows (linear red, quadratic red, then green and
        // blue alike) and the seventh, the sun's direction, the screen's
        // scale and offset (twice the same register), the sun's colour, then
        // per point light its position, its range (the same register) and its
        // colour, and the self-illumination.
        TSF32       C[g_u32KnownConstants][4];
        TSU32 const u32Constants = g_arrKnownPrograms[m_enuKnown].m_u32Constants;
        for (TSU32 k = 0; k < u32Constants; ++k)
            ConstantOf(EShaderFile_Const, m_arrMaskConstants[k], C[k]);
        SRow4 const & Normal = m_arrInputs[Form.m_u32Normal];
        SRow4 const & Data   = m_arrInputs[Form.m_u32Data];
        SRow4 const & World  = m_arrInputs[Form.m_u32World];
        SRow4 const & Clip   = m_arrInputs[Form.m_u32Clip];
        SRow4 const & Tex    = m_arrInputs[Form.m_u32Tex];
        // Before the mask: the ambient light, the sun's cosine, the point
        // lights' light and the mask's coordinates.
        alignas(16) TSF32 arrAmbient[3][W], arrSun[W], arrPoints[2][3][W], arrU[W], arrV[W];
        F4 const          One = Splat(1.0f), Zero = _mm_setzero_ps();
        for (TSU32 l = 0; l < n; l += 4)
        {
            F4 const vx = Load4(Normal.m_arr[0] + l), vy = Load4(Normal.m_arr[1] + l), vz = Load4(Normal.m_arr[2] + l);
            F4       s = vx * vx, p = vy * vy;
            s           = s + p;
            p           = vz * vz;
            s           = s + p;
            F4 const f  = Rsq4(s);
            F4 const nx = vx * f, ny = vy * f, nz = vz * f;
            // The harmonics: (n, 1) and n.xyzz * n.yzzx through their rows.
            F4 const q0 = nx * ny, q1 = ny * nz, q2 = nz * nz, q3 = nz * nx;
            F4 const ax = Dot4(C[0], nx, ny, nz, One) + Dot4(C[1], q0, q1, q2, q3);
            F4 const ay = Dot4(C[2], nx, ny, nz, One) + Dot4(C[3], q0, q1, q2, q3);
            F4 const az = Dot4(C[4], nx, ny, nz, One) + Dot4(C[5], q0, q1, q2, q3);
            F4 const xx = nx * nx, yy = ny * ny;
            F4 const d = xx - yy;
            _mm_storeu_ps(arrAmbient[0] + l, Max4(ax + Splat(C[6][0]) * d, Zero));
            _mm_storeu_ps(arrAmbient[1] + l, Max4(ay + Splat(C[6][1]) * d, Zero));
            _mm_storeu_ps(arrAmbient[2] + l, Max4(az + Splat(C[6][2]) * d, Zero));
            _mm_storeu_ps(arrSun + l, Saturate4(Dot3(nx, ny, nz, C[7])));
            // The screen's place of the pixel.
            F4 const r  = _mm_div_ps(One, Load4(Clip.m_arr[3] + l));
            F4 const sx = Load4(Clip.m_arr[0] + l) * r, sy = Load4(Clip.m_arr[1] + l) * r;
            F4 const tx = sx * Splat(C[8][0]), ty = sy * Splat(C[8][1]);
            _mm_storeu_ps(arrU + l, tx + Splat(C[9][2]));
            _mm_storeu_ps(arrV + l, ty + Splat(C[9][3]));
            // A point light: its falloff over the range, its colour, the
            // cosine to the unit vector towards it.
            if (Form.m_u32Lights == 0)
                continue;
            F4 const wx = Load4(World.m_arr[0] + l), wy = Load4(World.m_arr[1] + l), wz = Load4(World.m_arr[2] + l);
            for (TSU32 k = 0; k < Form.m_u32Lights; ++k)
            {
                TSF32 const * pPosition = C[11 + 3 * k];
                TSF32 const * pColour   = C[13 + 3 * k];
                F4 const Dx = Splat(pPosition[0]) - wx, Dy = Splat(pPosition[1]) - wy, Dz = Splat(pPosition[2]) - wz;
                F4       d2 = Dx * Dx, e = Dy * Dy;
                d2             = d2 + e;
                e              = Dz * Dz;
                d2             = d2 + e;
                F4 const fFall = Saturate4(One - d2 * Splat(C[12 + 3 * k][3]));
                F4 const g     = Rsq4(d2);
                F4 const Lx = Dx * g, Ly = Dy * g, Lz = Dz * g;
                F4       c = nx * Lx, t = ny * Ly;
                c = c + t;
                t = nz * Lz;
                c = Saturate4(c + t);
                for (TSU32 i = 0; i < 3; ++i)
                    _mm_storeu_ps(arrPoints[k][i] + l, (Splat(pColour[i]) * fFall) * c);
            }
        }
        // The mask at the pixel's place (z and w of the coordinate are zero,
        // as the general run's register holds them), its brightest channel
        // on the sun, then the lights summed.
        TSF32 const * const arrMaskAt[4] = {arrU, arrV, m_Zero.m_arr[0], m_Zero.m_arr[1]};
        Sample(m_Program.m_arrCode[g_u32LitMaskLookup], arrMaskAt, nullptr, nullptr);
        alignas(16) TSF32 arrLight[3][W];
        for (TSU32 l = 0; l < n; l += 4)
        {
            F4 const mx = Load4(m_Result.m_arr[0] + l), my = Load4(m_Result.m_arr[1] + l),
                     mz   = Load4(m_Result.m_arr[2] + l);
            F4 const fSun = Load4(arrSun + l) * Max4(Max4(mx, my), mz);
            for (TSU32 i = 0; i < 3; ++i)
            {
                F4 L = Load4(arrAmbient[i] + l) + Splat(C[10][i]) * fSun;
                for (TSU32 k = 0; k < Form.m_u32Lights; ++k)
                    L = L + Load4(arrPoints[k][i] + l);
                _mm_storeu_ps(arrLight[i] + l, L);
            }
        }
        // The map's colour in the light, plus the self-illumination (or
        // zero); alpha the object's.
        TSF32 const * const arrTexAt[4] = {Tex.m_arr[0], Tex.m_arr[1], Tex.m_arr[2], Tex.m_arr[3]};
        Sample(m_Program.m_arrCode[g_u32LitColourLookup], arrTexAt, nullptr, nullptr);
        SRow4 &     O          = m_Result;
        TSF32 const arrSelf[3] = {Form.m_bSelf ? C[17][0] : 0.0f, Form.m_bSelf ? C[17][1] : 0.0f,
                                  Form.m_bSelf ? C[17][2] : 0.0f};
        SRow4 & Out = m_arrOutputs[0];
        for (TSU32 l = 0; l < n; l += 4)
        {
            for (TSU32 i = 0; i < 3; ++i)
                _mm_storeu_ps(Out.m_arr[i] + l, Load4(O.m_arr[i] + l) * Load4(arrLight[i] + l) + Splat(arrSelf[i]));
            _mm_storeu_ps(Out.m_arr[3] + l, Load4(Data.m_arr[3] + l));
        }
    }

    void CShaderMachine::SState::RunDepthPass()
    {
        TSU32 const n = (m_u32Lanes + 3) & ~3u;
        std::memset(m_arrKilled, 0, sizeof(m_arrKilled));
        for (std::size_t r = 1; r < m_arrOutputs.size(); ++r)
            std::memset(&m_arrOutputs[r], 0, sizeof(SRow4));
        SRow4 const & V = m_arrInputs[0];
        SRow4 &       O = m_arrOutputs[0];
        for (TSU32 l = 0; l < n; l += 4)
        {
            F4 const r = _mm_div_ps(Splat(1.0f), Load4(V.m_arr[3] + l));
            F4 const d = Load4(V.m_arr[2] + l) * r;
            for (TSU32 c = 0; c < 3; ++c)
                _mm_storeu_ps(O.m_arr[c] + l, d);
            _mm_storeu_ps(O.m_arr[3] + l, Splat(1.0f));
        }
    }

    void CShaderMachine::SState::RunCloudLayers()
    {
        TSU32 const n = (m_u32Lanes + 3) & ~3u;
        std::memset(m_arrKilled, 0, sizeof(m_arrKilled));
        for (std::size_t r = 1; r < m_arrOutputs.size(); ++r)
            std::memset(&m_arrOutputs[r], 0, sizeof(SRow4));
        // The clouds' colour twice (its xyz, then its w).
        TSF32 C[2][4];
        for (TSU32 k = 0; k < 2; ++k)
            ConstantOf(EShaderFile_Const, m_arrMaskConstants[k], C[k]);
        SRow4 const &       Sky        = m_arrInputs[0];
        SRow4 const &       Fade       = m_arrInputs[1];
        SRow4 const &       Near       = m_arrInputs[2];
        SRow4 const &       Far        = m_arrInputs[3];
        TSF32 const * const arrFar[4]  = {Far.m_arr[0], Far.m_arr[1], Far.m_arr[2], Far.m_arr[3]};
        TSF32 const * const arrNear[4] = {Near.m_arr[0], Near.m_arr[1], Near.m_arr[2], Near.m_arr[3]};
        SRow4 const &       R          = m_Result;
        SRow4 &             First      = m_arrScratch[0];
        // The cloud layers' density.
        alignas(16) TSF32 arrDensity[W];
        Sample(m_Program.m_arrCode[0], arrFar, nullptr, nullptr);
        for (TSU32 c = 0; c < 2; ++c)
            CopyLanes(First.m_arr[c], R.m_arr[c], n);
        Sample(m_Program.m_arrCode[1], arrNear, nullptr, nullptr);
        for (TSU32 l = 0; l < n; l += 4)
        {
            F4 const x = Saturate4(Load4(First.m_arr[0] + l) + Load4(R.m_arr[0] + l));
            F4 const y = Saturate4(Load4(First.m_arr[1] + l) + Load4(R.m_arr[1] + l));
            _mm_storeu_ps(arrDensity + l, _mm_min_ps(x, y) * Load4(Fade.m_arr[2] + l));
        }
        // The absorption layers, then the blend.
        Sample(m_Program.m_arrCode[5], arrFar, nullptr, nullptr);
        for (TSU32 c = 0; c < 4; ++c)
            CopyLanes(First.m_arr[c], R.m_arr[c], n);
        Sample(m_Program.m_arrCode[6], arrNear, nullptr, nullptr);
        SRow4 &  Out = m_arrOutputs[0];
        F4 const One = Splat(1.0f);
        for (TSU32 l = 0; l < n; l += 4)
        {
            F4 a[4];
            for (TSU32 c = 0; c < 4; ++c)
                a[c] = Saturate4(Load4(First.m_arr[c] + l) + Load4(R.m_arr[c] + l));
            F4 const fLeast = _mm_min_ps(_mm_min_ps(a[0], a[1]), _mm_min_ps(a[2], a[3]));
            F4 const fDark  = One - Splat(0.5f) * fLeast;
            F4 const fBlend = Load4(arrDensity + l) * Splat(C[1][3]);
            for (TSU32 c = 0; c < 3; ++c)
            {
                F4 const fSky = Load4(Sky.m_arr[c] + l);
                F4 const d    = Splat(C[0][c]) * fDark - fSky;
                _mm_storeu_ps(Out.m_arr[c] + l, fBlend * d + fSky);
            }
            _mm_storeu_ps(Out.m_arr[3] + l, One);
        }
    }
#else
    void CShaderMachine::SState::RunLitMaterial() {}
    void CShaderMachine::SState::RunDepthPass() {}
    void CShaderMachine::SState::RunCloudLayers() {}
#endif

    void CShaderMachine::SState::FindSharedLookups()
    {
        // A lookup reads the same colours as an earlier one when both name
        // the same sampler, kind and coordinate operand, nothing between
        // them (nor the earlier one's own result) writes the coordinate's
        // register and no control flow lies between: the lanes, the texture
        // and the sampler's states are the run's throughout, and a lookup
        // samples every lane whatever the mask. A screen pass that reads
        // the same depth twice reads it once. The look back is bounded so
        // that a long program costs linearly.
        constexpr TSU32                         u32LookBack = 64;
        std::vector<SShaderInstruction> const & arrCode     = m_Program.m_arrCode;
        m_arrTakeKept.assign(arrCode.size(), -1);
        m_arrKeep.assign(arrCode.size(), -1);
        auto const Shareable = [](SShaderInstruction const & a_I)
        {
            return (a_I.m_enuOp == EShaderOp::Texld || a_I.m_enuOp == EShaderOp::Texldl ||
                    a_I.m_enuOp == EShaderOp::Texldb || a_I.m_enuOp == EShaderOp::Texldp) &&
                   !a_I.m_arrSrc[0].m_bRelative;
        };
        auto const SameOperand = [](SShaderOperand const & a_A, SShaderOperand const & a_B)
        {
            return a_A.m_u8File == a_B.m_u8File && a_A.m_u16Index == a_B.m_u16Index &&
                   a_A.m_u8Swizzle == a_B.m_u8Swizzle && a_A.m_bNegate == a_B.m_bNegate &&
                   a_A.m_bAbsolute == a_B.m_bAbsolute && a_A.m_bRelative == a_B.m_bRelative &&
                   a_A.m_u8RelComp == a_B.m_u8RelComp && a_A.m_bRelLoop == a_B.m_bRelLoop;
        };
        auto const Writes = [](SShaderInstruction const & a_I, SShaderOperand const & a_Register)
        {
            SShaderOperand const & Dst = a_I.m_Dst;
            return ShaderHasDestination(a_I.m_enuOp) && Dst.m_u8File == a_Register.m_u8File &&
                   (Dst.m_bRelative || Dst.m_u16Index == a_Register.m_u16Index);
        };
        for (TSU32 pc = 0; pc < arrCode.size(); ++pc)
        {
            SShaderInstruction const & I = arrCode[pc];
            if (!Shareable(I))
                continue;
            SShaderOperand const & Coord = I.m_arrSrc[0];
            for (TSU32 e = pc; e-- > 0 && pc - e <= u32LookBack;)
            {
                SShaderInstruction const & E = arrCode[e];
                if (E.m_enuOp >= EShaderOp::IfB)
                    break;
                // The earlier lookup read the coordinate before writing its
                // result: the same lookup matches unless that result
                // overwrote the coordinate.
                if (Writes(E, Coord))
                    break;
                if (Shareable(E) && E.m_enuOp == I.m_enuOp && E.m_u8Sampler == I.m_u8Sampler &&
                    E.m_u8TexKind == I.m_u8TexKind && SameOperand(E.m_arrSrc[0], Coord))
                {
                    if (m_arrTakeKept[e] >= 0)
                        m_arrTakeKept[pc] = m_arrTakeKept[e];
                    else
                    {
                        if (m_arrKeep[e] < 0)
                        {
                            m_arrKeep[e] = static_cast<TSI32>(m_arrKept.size());
                            m_arrKept.emplace_back();
                        }
                        m_arrTakeKept[pc] = m_arrKeep[e];
                    }
                    break;
                }
            }
        }
    }

    namespace
    {
        // The dot product of 3 or 4 components a lane, in the machine's
        // order of operations, into `a_pfOut`.
        void Dot(TSF32 const * const * a_ppA, TSF32 const * const * a_ppB, bool a_bFour, TSF32 * a_pfOut, TSU32 a_u32N)
        {
            TSF32 const *a0 = a_ppA[0], *a1 = a_ppA[1], *a2 = a_ppA[2], *a3 = a_ppA[3];
            TSF32 const *b0 = a_ppB[0], *b1 = a_ppB[1], *b2 = a_ppB[2], *b3 = a_ppB[3];
            if (a_bFour)
                for (TSU32 l = 0; l < a_u32N; ++l)
                {
                    TSF32 s    = a0[l] * b0[l];
                    TSF32 p    = a1[l] * b1[l];
                    s          = s + p;
                    p          = a2[l] * b2[l];
                    s          = s + p;
                    p          = a3[l] * b3[l];
                    a_pfOut[l] = s + p;
                }
            else
                for (TSU32 l = 0; l < a_u32N; ++l)
                {
                    TSF32 s    = a0[l] * b0[l];
                    TSF32 p    = a1[l] * b1[l];
                    s          = s + p;
                    p          = a2[l] * b2[l];
                    a_pfOut[l] = s + p;
                }
        }
    } // namespace

    void CShaderMachine::SState::SpreadLanes(TSF32 const * a_pfLanes, SRow4 & a_Result, TSU8 a_u8Mask, TSU32 a_u32N)
    {
        for (TSU32 c = 0; c < 4; ++c)
            if (a_u8Mask & (1u << c))
                CopyLanes(a_Result.m_arr[c], a_pfLanes, a_u32N);
    }

    void CShaderMachine::SState::Run()
    {
        if (m_enuKnown >= EKnownProgram_LitMaterial)
        {
            if (m_u64StepLimit >= g_arrKnownPrograms[m_enuKnown].m_u32Code)
            {
                if (m_enuKnown == EKnownProgram_DepthPass)
                    RunDepthPass();
                else if (m_enuKnown == EKnownProgram_CloudLayers)
                    RunCloudLayers();
                else
                    RunLitMaterial();
                return;
            }
        }
        else if (m_enuKnown != EKnownProgram_None && ShadowMaskRuns())
        {
            RunShadowMask();
            return;
        }
        TSU32 const n = m_u32Lanes;
        // Temporaries a program may read before it writes them read zero,
        // and so do the outputs it does not write.
        for (TSF32 * pRow : m_arrZeroedRows)
            std::memcpy(pRow, g_arrZeroLanes, sizeof(g_arrZeroLanes));
        if (m_bOutputsWrittenFirst && m_Program.m_arrCode.size() <= m_u64StepLimit)
            for (TSF32 * pRow : m_arrZeroedOutputRows)
                std::memcpy(pRow, g_arrZeroLanes, sizeof(g_arrZeroLanes));
        else
            for (SRow4 & Output : m_arrOutputs)
                std::memset(&Output, 0, sizeof(SRow4));
        if (m_bUsesAddress)
            std::memset(&m_Address, 0, sizeof(SRow4));
        std::memset(m_arrMask, 0, sizeof(m_arrMask));
        std::memset(m_arrMask, 1, n);
        std::memset(m_arrKilled, 0, sizeof(m_arrKilled));
        m_bAllActive = true;
        m_iLoop      = 0;
        m_arrFrames.clear();

        std::vector<SShaderInstruction> const & arrCode  = m_Program.m_arrCode;
        TSU64                                   u64Steps = 0;
        TSF32 const *                           a[4];
        TSF32 const *                           b[4];
        TSF32 const *                           c3[4];
        // A result of one value a lane, made here (where no source row can
        // lie) before it goes to the destination's components.
        alignas(16) TSF32 arrLane[W];
        for (TSU32 pc = 0; pc < arrCode.size(); ++pc)
        {
            if (++u64Steps > m_u64StepLimit)
            {
                m_bRanOut = true;
                return;
            }
            SShaderInstruction const & I      = arrCode[pc];
            TSU8 const                 u8Mask = I.m_Dst.m_u8Swizzle & 0xF;
            // Operations that write only their mask's components compute
            // straight into the destination when every lane runs and no
            // source reads the destination's register.
            SRow4 * pDirect = m_bAllActive ? m_arrDirectRows[pc] : nullptr;
            SRow4 & R       = pDirect ? *pDirect : m_Result;
            switch (I.m_enuOp)
            {
            case EShaderOp::Nop:
                break;
            case EShaderOp::Mov:
                FetchSource(pc, 0, a, u8Mask);
                for (TSU32 c = 0; c < 4; ++c)
                    if (u8Mask & (1u << c))
                        CopyLanes(R.m_arr[c], a[c], n);
                Finish(I, pDirect);
                break;
            case EShaderOp::Mova:
                FetchSource(pc, 0, a, u8Mask);
                for (TSU32 c = 0; c < 4; ++c)
                    if (u8Mask & (1u << c))
                        for (TSU32 l = 0; l < n; ++l)
                            R.m_arr[c][l] = RoundAddress(a[c][l]);
                Finish(I, pDirect);
                break;
#define TS_SHADER_BINARY(OP, EXPR)                                                                                     \
    case EShaderOp::OP:                                                                                                \
        FetchSource(pc, 0, a, u8Mask);                                                                                 \
        FetchSource(pc, 1, b, u8Mask);                                                                                 \
        for (TSU32 c = 0; c < 4; ++c)                                                                                  \
        {                                                                                                              \
            if (!(u8Mask & (1u << c)))                                                                                 \
                continue;                                                                                              \
            TSF32 const * pa = a[c];                                                                                   \
            TSF32 const * pb = b[c];                                                                                   \
            TSF32 *       pr = R.m_arr[c];                                                                             \
            for (TSU32 l = 0; l < n; ++l)                                                                              \
            {                                                                                                          \
                TSF32 const x = pa[l], y = pb[l];                                                                      \
                pr[l] = (EXPR);                                                                                        \
            }                                                                                                          \
        }                                                                                                              \
        Finish(I, pDirect);                                                                                            \
        break;
                TS_SHADER_BINARY(Add, x + y)
                TS_SHADER_BINARY(Sub, x - y)
                TS_SHADER_BINARY(Mul, x * y)
                TS_SHADER_BINARY(Min, x < y ? x : y)
                TS_SHADER_BINARY(Max, x >= y ? x : y)
                TS_SHADER_BINARY(Slt, x < y ? 1.0f : 0.0f)
                TS_SHADER_BINARY(Sge, x >= y ? 1.0f : 0.0f)
                TS_SHADER_BINARY(Seq, x == y ? 1.0f : 0.0f)
                TS_SHADER_BINARY(Sne, x != y ? 1.0f : 0.0f)
#undef TS_SHADER_BINARY
#define TS_SHADER_UNARY(OP, EXPR)                                                                                      \
    case EShaderOp::OP:                                                                                                \
        FetchSource(pc, 0, a, u8Mask);                                                                                 \
        for (TSU32 c = 0; c < 4; ++c)                                                                                  \
        {                                                                                                              \
            if (!(u8Mask & (1u << c)))                                                                                 \
                continue;                                                                                              \
            TSF32 const * pa = a[c];                                                                                   \
            TSF32 *       pr = R.m_arr[c];                                                                             \
            for (TSU32 l = 0; l < n; ++l)                                                                              \
            {                                                                                                          \
                TSF32 const x = pa[l];                                                                                 \
                pr[l]         = (EXPR);                                                                                \
            }                                                                                                          \
        }                                                                                                              \
        Finish(I, pDirect);                                                                                            \
        break;
                TS_SHADER_UNARY(Frc, x - std::floor(x))
                TS_SHADER_UNARY(Abs, std::fabs(x))
                TS_SHADER_UNARY(Floor, std::floor(x))
                TS_SHADER_UNARY(Sgn, x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f))
#undef TS_SHADER_UNARY
#define TS_SHADER_SCALAR(OP, EXPR)                                                                                     \
    case EShaderOp::OP:                                                                                                \
        FetchSource(pc, 0, a, 1);                                                                                      \
        {                                                                                                              \
            TSF32 const * pa = a[0];                                                                                   \
            for (TSU32 l = 0; l < n; ++l)                                                                              \
            {                                                                                                          \
                TSF32 const x = pa[l];                                                                                 \
                arrLane[l]    = (EXPR);                                                                                \
            }                                                                                                          \
        }                                                                                                              \
        SpreadLanes(arrLane, R, u8Mask, n);                                                                            \
        Finish(I, pDirect);                                                                                            \
        break;
                TS_SHADER_SCALAR(Rcp, 1.0f / x)
                TS_SHADER_SCALAR(Rsq, ShaderRsq(x))
                TS_SHADER_SCALAR(Exp, ShaderExp2(x))
                TS_SHADER_SCALAR(Log, ShaderLog2(x))
#undef TS_SHADER_SCALAR
            case EShaderOp::Pow:
                FetchSource(pc, 0, a);
                FetchSource(pc, 1, b);
                for (TSU32 l = 0; l < n; ++l)
                    R.m_arr[0][l] = R.m_arr[1][l] = R.m_arr[2][l] = R.m_arr[3][l] = ShaderPow(a[0][l], b[0][l]);
                Finish(I, pDirect);
                break;
            case EShaderOp::SinCos:
                FetchSource(pc, 0, a);
                for (TSU32 l = 0; l < n; ++l)
                {
                    R.m_arr[0][l] = ShaderCos(a[0][l]);
                    R.m_arr[1][l] = ShaderSin(a[0][l]);
                    R.m_arr[2][l] = R.m_arr[3][l] = 0.0f;
                }
                Finish(I, pDirect);
                break;
            case EShaderOp::Mad:
                FetchSource(pc, 0, a, u8Mask);
                FetchSource(pc, 1, b, u8Mask);
                FetchSource(pc, 2, c3, u8Mask);
                for (TSU32 c = 0; c < 4; ++c)
                    if (u8Mask & (1u << c))
                    {
                        TSF32 const *pa = a[c], *pb = b[c], *pc3 = c3[c];
                        TSF32 *      pr = R.m_arr[c];
                        for (TSU32 l = 0; l < n; ++l)
                        {
                            TSF32 const p = pa[l] * pb[l];
                            pr[l]         = p + pc3[l];
                        }
                    }
                Finish(I, pDirect);
                break;
            case EShaderOp::Lrp:
                FetchSource(pc, 0, a, u8Mask);
                FetchSource(pc, 1, b, u8Mask);
                FetchSource(pc, 2, c3, u8Mask);
                for (TSU32 c = 0; c < 4; ++c)
                    if (u8Mask & (1u << c))
                    {
                        TSF32 const *pa = a[c], *pb = b[c], *pc3 = c3[c];
                        TSF32 *      pr = R.m_arr[c];
                        for (TSU32 l = 0; l < n; ++l)
                        {
                            TSF32 const d = pb[l] - pc3[l];
                            TSF32 const p = pa[l] * d;
                            pr[l]         = p + pc3[l];
                        }
                    }
                Finish(I, pDirect);
                break;
            case EShaderOp::Cmp:
                FetchSource(pc, 0, a, u8Mask);
                FetchSource(pc, 1, b, u8Mask);
                FetchSource(pc, 2, c3, u8Mask);
                for (TSU32 c = 0; c < 4; ++c)
                    if (u8Mask & (1u << c))
                    {
                        TSF32 const *pa = a[c], *pb = b[c], *pc3 = c3[c];
                        TSF32 *      pr = R.m_arr[c];
                        for (TSU32 l = 0; l < n; ++l)
                            pr[l] = pa[l] >= 0.0f ? pb[l] : pc3[l];
                    }
                Finish(I, pDirect);
                break;
            case EShaderOp::Dp2Add:
                FetchSource(pc, 0, a);
                FetchSource(pc, 1, b);
                FetchSource(pc, 2, c3);
                {
                    TSF32 const *a0 = a[0], *a1 = a[1], *b0 = b[0], *b1 = b[1], *pc3 = c3[0];
                    for (TSU32 l = 0; l < n; ++l)
                    {
                        TSF32 const x = a0[l] * b0[l];
                        TSF32 const y = a1[l] * b1[l];
                        TSF32 const s = x + y;
                        arrLane[l]    = s + pc3[l];
                    }
                }
                SpreadLanes(arrLane, R, 0xF, n);
                Finish(I, pDirect);
                break;
            case EShaderOp::Dp3:
            case EShaderOp::Dp4:
            {
                FetchSource(pc, 0, a);
                FetchSource(pc, 1, b);
                Dot(a, b, I.m_enuOp == EShaderOp::Dp4, arrLane, n);
                SpreadLanes(arrLane, R, u8Mask, n);
                Finish(I, pDirect);
                break;
            }
            case EShaderOp::Nrm:
                FetchSource(pc, 0, a);
                for (TSU32 l = 0; l < n; ++l)
                {
                    TSF32 s       = a[0][l] * a[0][l];
                    TSF32 p       = a[1][l] * a[1][l];
                    s             = s + p;
                    p             = a[2][l] * a[2][l];
                    s             = s + p;
                    TSF32 const f = ShaderRsq(s);
                    for (TSU32 c = 0; c < 4; ++c)
                        R.m_arr[c][l] = a[c][l] * f;
                }
                Finish(I, pDirect);
                break;
            case EShaderOp::Crs:
                FetchSource(pc, 0, a);
                FetchSource(pc, 1, b);
                for (TSU32 l = 0; l < n; ++l)
                {
                    TSF32 const x  = a[1][l] * b[2][l];
                    TSF32 const x2 = a[2][l] * b[1][l];
                    TSF32 const y  = a[2][l] * b[0][l];
                    TSF32 const y2 = a[0][l] * b[2][l];
                    TSF32 const z  = a[0][l] * b[1][l];
                    TSF32 const z2 = a[1][l] * b[0][l];
                    R.m_arr[0][l]  = x - x2;
                    R.m_arr[1][l]  = y - y2;
                    R.m_arr[2][l]  = z - z2;
                    R.m_arr[3][l]  = 0.0f;
                }
                Finish(I, pDirect);
                break;
            case EShaderOp::M4x4:
            case EShaderOp::M4x3:
            case EShaderOp::M3x4:
            case EShaderOp::M3x3:
            case EShaderOp::M3x2:
            {
                bool const  bFour   = I.m_enuOp == EShaderOp::M4x4 || I.m_enuOp == EShaderOp::M4x3;
                TSU32 const u32Rows = I.m_enuOp == EShaderOp::M4x4 || I.m_enuOp == EShaderOp::M3x4 ? 4
                                      : I.m_enuOp == EShaderOp::M3x2                               ? 2
                                                                                                   : 3;
                FetchSource(pc, 0, a);
                for (TSU32 r = 0; r < 4; ++r)
                {
                    if (r >= u32Rows)
                    {
                        std::fill(R.m_arr[r], R.m_arr[r] + n, 0.0f);
                        continue;
                    }
                    Fetch(I.m_arrSrc[1], m_arrScratch[1], b, static_cast<TSI32>(r));
                    Dot(a, b, bFour, arrLane, n);
                    CopyLanes(R.m_arr[r], arrLane, n);
                }
                Finish(I, pDirect);
                break;
            }
            case EShaderOp::Dsx:
            case EShaderOp::Dsy:
            {
                FetchSource(pc, 0, a);
                bool const bX = I.m_enuOp == EShaderOp::Dsx;
                for (TSU32 c = 0; c < 4; ++c)
                    for (TSU32 l = 0; l < n; ++l)
                    {
                        if (!m_Program.m_bPixel)
                        {
                            R.m_arr[c][l] = 0.0f;
                            continue;
                        }
                        TSU32 const q = l & ~3u, i = l & 3u;
                        // Lanes of a quad: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
                        TSU32 const u32From = bX ? q + (i & 2u) : q + (i & 1u);
                        TSU32 const u32To   = bX ? u32From + 1 : u32From + 2;
                        R.m_arr[c][l]       = u32To < n ? a[c][u32To] - a[c][u32From] : 0.0f;
                    }
                Finish(I, pDirect);
                break;
            }
            case EShaderOp::Texld:
            case EShaderOp::Texldl:
            case EShaderOp::Texldb:
            case EShaderOp::Texldp:
                if (m_arrTakeKept[pc] >= 0)
                {
                    SRow4 const & Kept = m_arrKept[static_cast<TSU32>(m_arrTakeKept[pc])];
                    for (TSU32 c = 0; c < 4; ++c)
                        CopyLanes(m_Result.m_arr[c], Kept.m_arr[c], n);
                }
                else
                {
                    FetchSource(pc, 0, a);
                    Sample(I, a, nullptr, nullptr);
                    if (m_arrKeep[pc] >= 0)
                    {
                        // Before Finish: its saturation works on m_Result itself.
                        SRow4 & Kept = m_arrKept[static_cast<TSU32>(m_arrKeep[pc])];
                        for (TSU32 c = 0; c < 4; ++c)
                            CopyLanes(Kept.m_arr[c], m_Result.m_arr[c], n);
                    }
                }
                Finish(I, pDirect);
                break;
            case EShaderOp::Texldd:
                FetchSource(pc, 0, a);
                FetchSource(pc, 1, b);
                FetchSource(pc, 2, c3);
                Sample(I, a, b, c3);
                Finish(I, pDirect);
                break;
            case EShaderOp::Texkill:
                FetchSource(pc, 0, a);
                for (TSU32 l = 0; l < n; ++l)
                    if (m_arrMask[l] && (a[0][l] < 0.0f || a[1][l] < 0.0f || a[2][l] < 0.0f || a[3][l] < 0.0f))
                        m_arrKilled[l] = true;
                break;
            case EShaderOp::IfB:
            case EShaderOp::IfC:
            {
                m_arrFrames.emplace_back();
                SFrame & Frame = m_arrFrames.back();
                Frame.m_enuOp  = I.m_enuOp;
                std::memcpy(Frame.m_arrSaved, m_arrMask, W);
                FetchSource(pc, 0, a);
                if (I.m_enuOp == EShaderOp::IfC)
                    FetchSource(pc, 1, b);
                for (TSU32 l = 0; l < W; ++l)
                {
                    bool const bTrue =
                        l < n &&
                        (I.m_enuOp == EShaderOp::IfB ? a[0][l] != 0.0f : Compare(I.m_u8Compare, a[0][l], b[0][l]));
                    Frame.m_arrTaken[l] = bTrue && m_arrMask[l] ? 1 : 0;
                    m_arrMask[l]        = Frame.m_arrTaken[l];
                }
                UpdateAll();
                if (!AnyActive())
                    pc = I.m_u32Jump - 1; // the else or endif, which sets its own mask
                break;
            }
            case EShaderOp::Else:
            {
                SFrame & Frame = m_arrFrames.back();
                for (TSU32 l = 0; l < W; ++l)
                    m_arrMask[l] = Frame.m_arrSaved[l] && !Frame.m_arrTaken[l] ? 1 : 0;
                UpdateAll();
                if (!AnyActive())
                    pc = I.m_u32Jump - 1;
                break;
            }
            case EShaderOp::EndIf:
                std::memcpy(m_arrMask, m_arrFrames.back().m_arrSaved, W);
                m_arrFrames.pop_back();
                UpdateAll();
                break;
            case EShaderOp::Loop:
            case EShaderOp::Rep:
            {
                TSF32 arrCount[4];
                ConstantOf(I.m_arrSrc[0].m_u8File, I.m_arrSrc[0].m_u16Index, arrCount);
                TSI32 const iCount = LoopValue(arrCount[0], 0, 255);
                if (iCount == 0 || !AnyActive())
                {
                    pc = I.m_u32Jump; // past the end
                    break;
                }
                m_arrFrames.emplace_back();
                SFrame & Frame     = m_arrFrames.back();
                Frame.m_enuOp      = I.m_enuOp;
                Frame.m_u32Start   = pc;
                Frame.m_iRemaining = iCount;
                Frame.m_iStep      = LoopValue(arrCount[2], -128, 127);
                Frame.m_iSavedLoop = m_iLoop;
                std::memcpy(Frame.m_arrSaved, m_arrMask, W);
                if (I.m_enuOp == EShaderOp::Loop)
                    m_iLoop = LoopValue(arrCount[1], 0, 255);
                break;
            }
            case EShaderOp::EndLoop:
            case EShaderOp::EndRep:
            {
                SFrame & Frame = m_arrFrames.back();
                --Frame.m_iRemaining;
                if (I.m_enuOp == EShaderOp::EndLoop)
                    m_iLoop += Frame.m_iStep;
                if (Frame.m_iRemaining > 0 && AnyActive())
                {
                    pc = Frame.m_u32Start;
                    break;
                }
                std::memcpy(m_arrMask, Frame.m_arrSaved, W);
                if (I.m_enuOp == EShaderOp::EndLoop)
                    m_iLoop = Frame.m_iSavedLoop;
                m_arrFrames.pop_back();
                UpdateAll();
                break;
            }
            case EShaderOp::Break:
            case EShaderOp::BreakC:
            {
                bool arrBreak[W];
                if (I.m_enuOp == EShaderOp::BreakC)
                {
                    FetchSource(pc, 0, a);
                    FetchSource(pc, 1, b);
                }
                for (TSU32 l = 0; l < n; ++l)
                    arrBreak[l] = I.m_enuOp == EShaderOp::Break || Compare(I.m_u8Compare, a[0][l], b[0][l]);
                // The lanes left run on masked off to the loop's end, where
                // the loop ends when no lane is left in it; an if whose lanes
                // all broke skips its body as usual.
                Break(arrBreak);
                break;
            }
            default:
                break;
            }
        }
    }
} // namespace d3d9

namespace d3d9
{
    void CShaderMachine::SState::Sample(SShaderInstruction const & a_Instruction, TSF32 const * const a_arrCoord[4],
                                        TSF32 const * const a_arrDx[4], TSF32 const * const a_arrDy[4])
    {
        TSU32 const            n        = m_u32Lanes;
        SShaderSampler const & Sampler  = m_arrSamplers[a_Instruction.m_u8Sampler];
        SShaderTexture const * pTexture = Sampler.m_pTexture;
        EShaderOp const        enuOp    = a_Instruction.m_enuOp;
        if (!pTexture || pTexture->m_u32Kind != a_Instruction.m_u8TexKind || !ShaderTextureIsWhole(pTexture))
        {
            for (TSU32 c = 0; c < 4; ++c)
                std::fill(m_Result.m_arr[c], m_Result.m_arr[c] + n, 0.0f);
            return;
        }
        // The coordinates each lane samples at.
        TSF32 arrCoord[4][W];
        for (TSU32 l = 0; l < n; ++l)
        {
            TSF32 const fW = enuOp == EShaderOp::Texldp ? a_arrCoord[3][l] : 1.0f;
            for (TSU32 c = 0; c < 3; ++c)
                arrCoord[c][l] = enuOp == EShaderOp::Texldp ? a_arrCoord[c][l] / fW : a_arrCoord[c][l];
            arrCoord[3][l] = a_arrCoord[3][l];
        }
        SShaderTextureLevel const & Base = pTexture->m_arrLevels[0];
        TSF32 const arrSize[3]           = {static_cast<TSF32>(Base.m_u32Width), static_cast<TSF32>(Base.m_u32Height),
                                            static_cast<TSF32>(Base.m_u32Depth)};
        TSU32 const u32Axes              = pTexture->m_u32Kind == 2 ? 3 : 2;
        bool const  bLod                 = ShaderSampleReadsLod(Sampler);
        if (enuOp != EShaderOp::Texldl && !(bLod && (m_Program.m_bPixel || enuOp == EShaderOp::Texldd)))
        {
            // Every lane reads at a level of detail of 0: the sampler's
            // choices are made once for the instruction.
            TSF32 const * const arrRows[3] = {arrCoord[0], arrCoord[1], arrCoord[2]};
            TSF32 * const arrOut[4] = {m_Result.m_arr[0], m_Result.m_arr[1], m_Result.m_arr[2], m_Result.m_arr[3]};
            SampleWholeShaderTextureLanes(Sampler, arrRows, n, arrOut);
            return;
        }
        // Across a quad (no gradients given, no cube) every lane finds the
        // same gradients: the quad's first lane finds the level of detail
        // for its three others.
        bool const bByQuad  = enuOp != EShaderOp::Texldd && pTexture->m_u32Kind != 1;
        TSF32      fQuadLod = 0.0f;
        if (enuOp == EShaderOp::Texld && bLod && bByQuad && m_Program.m_bPixel && pTexture->m_u32Kind == 0)
        {
            // A quad's four lanes read at its level of detail (the one the
            // loop below finds for its first lane): they are sampled
            // together.
            TSF32 arrQuadLod[W / 4];
            for (TSU32 q = 0; q < n; q += 4)
            {
                TSF32 fX = 0.0f, fY = 0.0f;
                if (q + 3 < n)
                    for (TSU32 c = 0; c < 2; ++c)
                    {
                        TSF32 const x = (arrCoord[c][q + 1] - arrCoord[c][q]) * arrSize[c];
                        TSF32 const y = (arrCoord[c][q + 2] - arrCoord[c][q]) * arrSize[c];
                        fX            = fX + x * x;
                        fY            = fY + y * y;
                    }
                arrQuadLod[q / 4] = 0.5f * ShaderLog2(std::max(fX, fY));
            }
            TSF32 const * const arrRows[3] = {arrCoord[0], arrCoord[1], arrCoord[2]};
            TSF32 * const arrOut[4] = {m_Result.m_arr[0], m_Result.m_arr[1], m_Result.m_arr[2], m_Result.m_arr[3]};
            SampleWholeShaderTextureQuads(Sampler, arrRows, n, arrQuadLod, arrOut);
            return;
        }
        for (TSU32 l = 0; l < n; ++l)
        {
            TSF32 fLod = 0.0f;
            if (enuOp == EShaderOp::Texldl)
                fLod = a_arrCoord[3][l];
            else if (bLod && bByQuad && (l & 3u) != 0 && m_Program.m_bPixel)
            {
                fLod = fQuadLod;
                if (enuOp == EShaderOp::Texldb)
                    fLod = fLod + a_arrCoord[3][l];
            }
            else if (bLod && (m_Program.m_bPixel || enuOp == EShaderOp::Texldd))
            {
                // The gradients: given, or across the lane's quad.
                TSF32       arrDx[3] = {0, 0, 0}, arrDy[3] = {0, 0, 0};
                TSU32 const q = l & ~3u;
                for (TSU32 c = 0; c < 3; ++c)
                {
                    if (enuOp == EShaderOp::Texldd)
                    {
                        arrDx[c] = a_arrDx[c][l];
                        arrDy[c] = a_arrDy[c][l];
                    }
                    else if (q + 3 < n)
                    {
                        arrDx[c] = arrCoord[c][q + 1] - arrCoord[c][q];
                        arrDy[c] = arrCoord[c][q + 2] - arrCoord[c][q];
                    }
                }
                TSF32 fX = 0.0f, fY = 0.0f;
                if (pTexture->m_u32Kind == 1)
                {
                    // A cube: the direction's change over the major axis, in face texels.
                    TSF32 const fMajor =
                        std::max({std::fabs(arrCoord[0][l]), std::fabs(arrCoord[1][l]), std::fabs(arrCoord[2][l])});
                    TSF32 const fScale = fMajor > 0.0f ? arrSize[0] * 0.5f / fMajor : 0.0f;
                    for (TSU32 c = 0; c < 3; ++c)
                    {
                        TSF32 const x = arrDx[c] * fScale, y = arrDy[c] * fScale;
                        fX = fX + x * x;
                        fY = fY + y * y;
                    }
                }
                else
                    for (TSU32 c = 0; c < u32Axes; ++c)
                    {
                        TSF32 const x = arrDx[c] * arrSize[c], y = arrDy[c] * arrSize[c];
                        fX = fX + x * x;
                        fY = fY + y * y;
                    }
                // log2 of the longer gradient: half the log of its square.
                fLod     = 0.5f * ShaderLog2(std::max(fX, fY));
                fQuadLod = fLod;
                if (enuOp == EShaderOp::Texldb)
                    fLod = fLod + a_arrCoord[3][l];
            }
            TSF32 arrAt[4] = {arrCoord[0][l], arrCoord[1][l], arrCoord[2][l], arrCoord[3][l]};
            TSF32 arrColor[4];
            SampleWholeShaderTexture(Sampler, arrAt, fLod, arrColor);
            for (TSU32 c = 0; c < 4; ++c)
                m_Result.m_arr[c][l] = arrColor[c];
        }
    }
} // namespace d3d9
