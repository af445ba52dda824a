// The shader machine through the assembler: every operation with its
// modifiers, masks and swizzles on one vertex, control flow over lanes that
// diverge, relative addressing and its faults, texkill and derivatives on a
// quad, and the decoder's refusals of malformed code.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_d3dxshadercode.h"
#include "platform/d3d9/ts_shadermachine.h"
#include "platform/d3d9/ts_shaderprogram.h"

namespace
{
    using d3d9::SShaderProgram;

    // The program of assembly text; fails the test when it does not assemble.
    bool MachineAssemble(std::string const & a_strText, SShaderProgram & a_Program,
                         std::string * a_pstrErrors = nullptr)
    {
        // Both pointers start null because the code below tells whether there are messages by
        // testing pErrors alone.
        ID3DXBuffer * pCode   = nullptr;
        ID3DXBuffer * pErrors = nullptr;
        HRESULT const Result  = D3DXAssembleShader(a_strText.data(), static_cast<TSU32>(a_strText.size()), nullptr,
                                                   nullptr, 0, &pCode, &pErrors);
        // The messages are taken before the result is looked at, so a failed assembly still hands
        // its text to the caller, and the buffer is released on both paths.
        if (pErrors)
        {
            if (a_pstrErrors)
                *a_pstrErrors = static_cast<char const *>(pErrors->GetBufferPointer());
            pErrors->Release();
        }
        // A failed assembly is reported only through the return value. The callers decide what it
        // means: most wrap the call in ASSERT_TRUE, while the refusal test expects false.
        if (FAILED(Result))
            return false;
        std::string strError;
        // The block is read straight from the buffer's memory, so the buffer is released only
        // after this call.
        bool const  bRead =
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_Program, strError);
        pCode->Release();
        // Code that assembles but cannot be read back marks the test as failed here, even when the
        // caller expected false. It is EXPECT rather than ASSERT because a fatal assertion cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(bRead) << strError;
        return bRead;
    }

    using VFloat4 = std::vector<TSF32>;

    // Runs a vertex program on vertices whose inputs are given register by
    // register; the output register `a_u32Output` of each vertex.
    std::vector<VFloat4> MachineRunVertices(SShaderProgram const &                    a_Program,
                                            std::vector<std::vector<VFloat4>> const & a_arrVertices,
                                            std::vector<TSF32> const & a_arrConstants, TSU32 a_u32Output,
                                            std::vector<TSI32> const & a_arrInts  = {},
                                            std::vector<TSI32> const & a_arrBools = {})
    {
        d3d9::CShaderMachine Machine(a_Program);
        // Float and integer constants are counted in registers of four values, so the array sizes
        // are divided by four and a trailing partial register would be dropped. Booleans below are
        // one value per register.
        Machine.SetConstantsF(a_arrConstants.data(), static_cast<TSU32>(a_arrConstants.size() / 4));
        Machine.SetConstantsI(a_arrInts.data(), static_cast<TSU32>(a_arrInts.size() / 4));
        Machine.SetConstantsB(a_arrBools.data(), static_cast<TSU32>(a_arrBools.size()));
        TSU32 const        u32Inputs  = a_Program.InputRegisters();
        TSU32 const        u32Outputs = a_Program.OutputRegisters();
        // Inputs lie vertex after vertex, each with all the program's input registers of four
        // floats. Registers that a vertex does not list stay zero.
        std::vector<TSF32> arrIn(a_arrVertices.size() * u32Inputs * 4, 0.0f);
        // Registers beyond those of the program are ignored, but each listed register must hold
        // four floats, since all four are read without a check. With two input registers,
        // component 2 of register 1 of vertex 3 lands at (3 * 2 + 1) * 4 + 2 = 30.
        for (size_t v = 0; v < a_arrVertices.size(); ++v)
            for (size_t r = 0; r < a_arrVertices[v].size() && r < u32Inputs; ++r)
                for (size_t c = 0; c < 4; ++c)
                    arrIn[(v * u32Inputs + r) * 4 + c] = a_arrVertices[v][r][c];
        // The filler is a value no test expects, so an output component that the machine fails to
        // store shows up as -99 instead of passing for zero.
        std::vector<TSF32> arrOut(a_arrVertices.size() * u32Outputs * 4, -99.0f);
        Machine.RunVertices(static_cast<TSU32>(a_arrVertices.size()), arrIn.data(), arrOut.data());
        std::vector<VFloat4> arrResult;
        // Cuts the one wanted register out of each vertex's outputs. With two output registers,
        // register 1 of vertex 1 is floats 12 to 15. The index is not checked, so it must be below
        // the program's output count.
        for (size_t v = 0; v < a_arrVertices.size(); ++v)
            arrResult.push_back(
                VFloat4(arrOut.begin() + static_cast<std::ptrdiff_t>((v * u32Outputs + a_u32Output) * 4),
                        arrOut.begin() + static_cast<std::ptrdiff_t>((v * u32Outputs + a_u32Output) * 4 + 4)));
        return arrResult;
    }

    // Each case is one line of assembly placed in a fixed frame that declares the three inputs and
    // clears the output. Expected values are computed here with the same order of operations,
    // because the comparison is exact.
    TEST(ShaderMachine, EveryOperationWithModifiersMasksAndSwizzlesOnOneVertex)
    {
        // v0 = a, v1 = b, v2 = c; c0 a constant; the result in oT0, whose
        // components the line leaves unwritten stay 0.
        TSF32 const a[4] = {1.5f, -2.0f, 0.25f, 4.0f};
        // The signs and sizes are mixed so that comparisons and selections differ by component: a
        // < b holds only in y, and only the y of a is negative.
        TSF32 const b[4] = {0.5f, 3.0f, -1.0f, 2.0f};
        TSF32 const c[4] = {2.0f, 0.5f, 8.0f, -3.0f};
        TSF32 const k[4] = {10.0f, 20.0f, 30.0f, 40.0f};
        auto const  Dp3  = [](TSF32 const * x, TSF32 const * y)
        {
            // The terms are added in the order x, y, z, one rounding per step. For a and b this
            // gives 0.75 - 6 - 0.25 = -5.5.
            TSF32 s = x[0] * y[0];
            s       = s + x[1] * y[1];
            return s + x[2] * y[2];
        };
        // The w term is added last, on top of the three-component sum: for a and b, -5.5 + 8 =
        // 2.5.
        auto const  Dp4  = [&](TSF32 const * x, TSF32 const * y) { return Dp3(x, y) + x[3] * y[3]; };
        TSF32 const fA3  = Dp3(a, a);
        // The nrm case expects a length taken from x, y and z only, yet all four components are
        // scaled by it, w included. The factor is a rounded reciprocal multiplied in afterwards;
        // dividing by the root instead could differ in the last bit.
        TSF32 const fRsq = 1.0f / std::sqrt(fA3);
        struct SCase
        {
            char const * m_pcLine;
            VFloat4      m_arrExpected;
        };
        // A short swizzle repeats its last letter, so c0.zx reads z, x, x, x, and v0.xy under the
        // mask yw puts y into both. The fraction is taken from the floor, so -0.25 gives 0.75. The
        // logarithm ignores the sign, so -2 gives 1. cmp takes the second source where the first
        // is not negative, so only y comes from v2. lrp weighs by v1.x = 0.5, and the dot
        // products, rcp, rsq, exp, log and pow spread one result over all four components.
        SCase const arrCases[] = {
            {"mov oT0, v0", {a[0], a[1], a[2], a[3]}},
            {"mov oT0, -v0.wzyx", {-a[3], -a[2], -a[1], -a[0]}},
            {"mov oT0, v0_abs.y", {2.0f, 2.0f, 2.0f, 2.0f}},
            {"mov oT0, -v0_abs", {-1.5f, -2.0f, -0.25f, -4.0f}},
            {"mov oT0.xz, v0", {a[0], 0, a[2], 0}},
            {"mov oT0.yw, v0.xy", {0, a[1], 0, a[1]}},
            {"mov oT0, c0.zx", {k[2], k[0], k[0], k[0]}},
            {"mov_sat oT0, v0", {1.0f, 0.0f, 0.25f, 1.0f}},
            {"add oT0, v0, v1", {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]}},
            {"sub oT0, v0, v1", {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]}},
            {"mul oT0, v0, v1.x", {a[0] * b[0], a[1] * b[0], a[2] * b[0], a[3] * b[0]}},
            {"mad oT0, v0, v1, v2", {a[0] * b[0] + c[0], a[1] * b[1] + c[1], a[2] * b[2] + c[2], a[3] * b[3] + c[3]}},
            {"dp3 oT0, v0, v1", VFloat4(4, Dp3(a, b))},
            {"dp4 oT0, v0, v1", VFloat4(4, Dp4(a, b))},
            {"dp2add oT0, v0, v1, v2.z", VFloat4(4, a[0] * b[0] + a[1] * b[1] + c[2])},
            {"rcp oT0, v1.y", VFloat4(4, 1.0f / 3.0f)},
            {"rsq oT0, v0.y", VFloat4(4, 1.0f / std::sqrt(2.0f))},
            {"exp oT0, v2.x", VFloat4(4, 4.0f)},
            {"log oT0, v2.z", VFloat4(4, 3.0f)},
            {"log oT0, v0.y", VFloat4(4, 1.0f)},
            {"pow oT0, v2.z, v1.x", VFloat4(4, d3d9::ShaderPow(8.0f, 0.5f))},
            {"min oT0, v0, v1", {0.5f, -2.0f, -1.0f, 2.0f}},
            {"max oT0, v0, v1", {1.5f, 3.0f, 0.25f, 4.0f}},
            {"frc oT0, v0", {0.5f, 0.0f, 0.25f, 0.0f}},
            {"frc oT0, -v0.z", VFloat4(4, 0.75f)},
            {"sincos oT0.xy, v2.y", {d3d9::ShaderCos(0.5f), d3d9::ShaderSin(0.5f), 0, 0}},
            {"slt oT0, v0, v1", {0, 1, 0, 0}},
            {"sge oT0, v0, v1", {1, 0, 1, 1}},
            {"cmp oT0, v0, v1, v2", {b[0], c[1], b[2], b[3]}},
            {"lrp oT0, v1.x, v0, v2",
             {(a[0] - c[0]) * 0.5f + c[0], (a[1] - c[1]) * 0.5f + c[1], (a[2] - c[2]) * 0.5f + c[2],
              (a[3] - c[3]) * 0.5f + c[3]}},
            {"nrm oT0, v0", {a[0] * fRsq, a[1] * fRsq, a[2] * fRsq, a[3] * fRsq}},
            {"crs oT0.xyz, v0, v1",
             {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0}},
            {"abs oT0, v0", {1.5f, 2.0f, 0.25f, 4.0f}},
            {"sgn oT0, v1", {1, 1, -1, 1}},
            {"m4x4 oT0, v0, c1", {Dp4(a, a), Dp4(a, b), Dp4(a, c), Dp4(a, k)}},
            {"m4x3 oT0.xyz, v0, c1", {Dp4(a, a), Dp4(a, b), Dp4(a, c), 0}},
            {"m3x3 oT0.xyz, v0, c1", {Dp3(a, a), Dp3(a, b), Dp3(a, c), 0}},
            {"m3x2 oT0.xy, v0, c1", {Dp3(a, a), Dp3(a, b), 0, 0}},
            {"m3x4 oT0, v0, c1", {Dp3(a, a), Dp3(a, b), Dp3(a, c), Dp3(a, k)}},
            {"mov oT0, r5", {0, 0, 0, 0}},   // a temporary never written reads zero
            {"mov oT0, c200", {0, 0, 0, 0}}, // beyond the constants given
        };
        // The registers are c0 = k, then c1 to c4 = a, b, c, k, which serve as the rows of the
        // matrix cases starting at c1. Only five registers are given, so c200 lies past their end.
        std::vector<TSF32> arrConstants = {k[0], k[1], k[2], k[3], a[0], a[1], a[2], a[3], b[0], b[1],
                                           b[2], b[3], c[0], c[1], c[2], c[3], k[0], k[1], k[2], k[3]};
        for (SCase const & Case : arrCases)
        {
            // Moving the zero literal c10 to oT0 first gives the components outside a case's mask
            // a known value. Without it, the masked cases would not show whether the mask kept the
            // earlier write.
            std::string const strText = std::string("vs_2_0\ndcl_texcoord0 v0\ndcl_texcoord1 v1\ndcl_texcoord2 v2\n"
                                                    "def c10, 0, 0, 0, 0\nmov oT0, c10\n") +
                                        Case.m_pcLine + "\n";
            SShaderProgram Program;
            std::string    strErrors;
            // The assembler's messages are printed with the case's line, and a fatal assertion is
            // needed because the program could not be run afterwards.
            ASSERT_TRUE(MachineAssemble(strText, Program, &strErrors)) << Case.m_pcLine << ": " << strErrors;
            std::vector<VFloat4> const arrOut =
                MachineRunVertices(Program, {{VFloat4(a, a + 4), VFloat4(b, b + 4), VFloat4(c, c + 4)}}, arrConstants,
                                   static_cast<TSU32>(Program.FindOutput(d3d9::EShaderUsage_TexCoord, 0)));
            // This is an exact comparison of floats, component by component, with no tolerance. It
            // treats -0 and 0 as equal.
            EXPECT_EQ(arrOut[0], Case.m_arrExpected) << Case.m_pcLine;
        }
    }

    TEST(ShaderMachine, ElementaryFunctionsAreCloseToTheLibraryAndExactWhereTheyMustBe)
    {
        // The step is no simple fraction, so the samples fall between whole numbers, on both sides
        // of zero.
        for (TSF32 f = -20.0f; f <= 20.0f; f += 0.37f)
        {
            // Within two units in the last place of the result, and an
            // absolute 2e-7 near the zeros of sine and cosine.
            EXPECT_NEAR(d3d9::ShaderExp2(f), std::exp2(f), std::exp2(f) * 2.4e-7f) << f;
            // Sine and cosine get an absolute bound, as a relative one would shrink to nothing
            // where they cross zero.
            EXPECT_NEAR(d3d9::ShaderSin(f), std::sin(f), 2.4e-7f) << f;
            EXPECT_NEAR(d3d9::ShaderCos(f), std::cos(f), 2.4e-7f) << f;
            // Zero has no finite logarithm to compare against; its result is checked on its own
            // further down.
            if (f != 0.0f)
            {
                // Negative samples are included on purpose: the shader logarithm works on the
                // magnitude, so f = -8 would be held to log2(8) = 3. The bound is relative to the
                // result.
                EXPECT_NEAR(d3d9::ShaderLog2(f), std::log2(std::fabs(f)), std::fabs(std::log2(std::fabs(f))) * 2.4e-7f)
                    << f;
            }
        }
        for (int i = -10; i <= 10; ++i)
        {
            // ldexp builds the power of two without rounding, so both directions can be compared
            // exactly: -3 must give 0.125, and 0.125 must give -3.
            EXPECT_EQ(d3d9::ShaderExp2(static_cast<TSF32>(i)), std::ldexp(1.0f, i));
            EXPECT_EQ(d3d9::ShaderLog2(std::ldexp(1.0f, i)), static_cast<TSF32>(i));
        }
        // The powers of two at the ends of the float's range, the smallest
        // normal and subnormal numbers among them, and the largest float.
        for (int i : {-149, -140, -127, -126, -125, 100, 127})
            EXPECT_EQ(d3d9::ShaderLog2(std::ldexp(1.0f, i)), static_cast<TSF32>(i)) << i;
        // These are two subnormal numbers that are not powers of two, with logarithms near -147.4
        // and -126.4, and the largest float, whose logarithm rounds to 128.
        for (TSF32 f : {std::numeric_limits<TSF32>::denorm_min() * 3.0f, std::numeric_limits<TSF32>::min() * 0.75f,
                        std::numeric_limits<TSF32>::max()})
            EXPECT_NEAR(d3d9::ShaderLog2(f), std::log2(f), std::fabs(std::log2(f)) * 2.4e-7f) << f;
        // The limits must come out as infinities and zeros, not as NaN or a large finite number. 2
        // to the 200th lies beyond the largest float, just under 2 to the 128th, so it must give
        // infinity.
        EXPECT_EQ(d3d9::ShaderLog2(0.0f), -INFINITY);
        EXPECT_EQ(d3d9::ShaderExp2(-INFINITY), 0.0f);
        EXPECT_EQ(d3d9::ShaderExp2(200.0f), INFINITY);
        // Zero squared must be exactly zero, although the logarithm of zero is infinite.
        EXPECT_EQ(d3d9::ShaderPow(0.0f, 2.0f), 0.0f);
        EXPECT_EQ(d3d9::ShaderSin(0.0f), 0.0f);
        EXPECT_EQ(d3d9::ShaderCos(0.0f), 1.0f);
    }

    TEST(ShaderMachine, ControlFlowFollowsEachLaneAndLoopsCountByTheIntegerRegisters)
    {
        // Vertex i has v0.x = i; lanes take different branches.
        struct SCase
        {
            char const *       m_pcName;
            char const *       m_pcBody;
            std::vector<TSF32> m_arrExpected; // oT0.x for x = 0, 1, 2, 3
        };
        // In the first case only x = 2 and 3 exceed c0.y = 1 and take 30. In the nested one every
        // lane adds 1 and only x = 1 adds 30 more. In the break cases r0 counts the turns, so lane
        // x leaves after x of them while the others go on; a break that stopped all lanes at once
        // would give equal results. The zero-count case must keep its first value, 1.
        SCase const arrCases[] = {
            {"if_gt / else",
             "if_gt v0.x, c0.y\nmov r0, c0.z\nelse\nmov r0, c0.w\nendif\nmov oT0, r0",
             {40, 40, 30, 30}},
            {"nested if",
             "mov r0, c0.x\nif_ge v0.x, c0.x\nadd r0, r0, c0.y\nif_eq v0.x, c0.y\nadd r0, r0, c0.z\nendif\nendif\nmov "
             "oT0, r0",
             {1, 31, 1, 1}},
            {"bool if", "mov r0, c0.x\nif b1\nmov r0, c0.w\nendif\nmov oT0, r0", {40, 40, 40, 40}},
            {"bool if not taken", "mov r0, c0.x\nif b0\nmov r0, c0.w\nendif\nmov oT0, r0", {0, 0, 0, 0}},
            {"rep", "mov r0, c0.x\nrep i0\nadd r0, r0, c0.y\nendrep\nmov oT0, r0", {3, 3, 3, 3}},
            {"loop with aL", "mov r0, c0.x\nloop aL, i1\nadd r0, r0, c[aL]\nendloop\nmov oT0, r0", {5, 5, 5, 5}},
            {"break_ge per lane",
             "mov r0, c0.x\nrep i2\nbreak_ge r0.x, v0.x\nadd r0, r0, c0.y\nendrep\nmov oT0, r0",
             {0, 1, 2, 3}},
            {"break inside if",
             "mov r0, c0.x\nrep i2\nif_eq r0.x, v0.x\nbreak\nendif\nadd r0, r0, c0.y\nendrep\nmov oT0, r0",
             {0, 1, 2, 3}},
            {"zero-count rep", "mov r0, c0.y\nrep i3\nmov r0, c0.w\nendrep\nmov oT0, r0", {1, 1, 1, 1}},
        };
        // c0 = (0, 1, 30, 40); c1, c2 for the loop over aL = 1, 2 (c1.x + c2.x = 2 + 3).
        std::vector<TSF32> const arrConstants = {0, 1, 30, 40, 2, 0, 0, 0, 3, 0, 0, 0};
        // Four registers: i0 repeats 3 times, i1 runs 2 turns with aL starting at 1 and stepping
        // by 1, i2 allows 200 turns, far more than the break cases need, and i3 runs none.
        std::vector<TSI32> const arrInts      = {3, 0, 0, 0, 2, 1, 1, 0, 200, 0, 0, 0, 0, 0, 0, 0};
        // b0 is false and b1 is true, one value per register.
        std::vector<TSI32> const arrBools     = {0, 1};
        for (SCase const & Case : arrCases)
        {
            // The frame declares a single output, o0, which is why the run below can ask for
            // output register 0 without looking it up.
            std::string const strText =
                std::string("vs_3_0\ndcl_texcoord0 v0\ndcl_texcoord0 o0\n") + Case.m_pcBody + "\n";
            SShaderProgram Program;
            std::string    strErrors;
            ASSERT_TRUE(MachineAssemble(strText, Program, &strErrors)) << Case.m_pcName << ": " << strErrors;
            std::vector<std::vector<VFloat4>> arrVertices;
            // All four vertices go into one run so that lanes with different x share the same
            // control flow. Run one at a time, they would never diverge.
            for (int i = 0; i < 4; ++i)
                arrVertices.push_back({{static_cast<TSF32>(i), 0, 0, 0}});
            std::vector<VFloat4> const arrOut =
                MachineRunVertices(Program, arrVertices, arrConstants, 0, arrInts, arrBools);
            // The bodies do their arithmetic with single constants spread over the register or
            // with c[aL], so x alone is compared.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(arrOut[static_cast<size_t>(i)][0], Case.m_arrExpected[static_cast<size_t>(i)])
                    << Case.m_pcName << " lane " << i;
        }
    }

    TEST(ShaderMachine, RelativeReadsOutsideTheFileGiveZeroAndTheStepLimitStopsAnEndlessProgram)
    {
        SShaderProgram Program;
        // The address is rounded first and the offset added after it, so 1.6 becomes 2 and reads
        // c3.
        ASSERT_TRUE(MachineAssemble("vs_2_0\ndcl_texcoord0 v0\nmova a0.x, v0.x\nmov oT0, c[a0.x + 1]\n", Program));
        // Every float holds its own index, so a result names the register it came from: c3 holds
        // 12 to 15.
        std::vector<TSF32> arrConstants(4 * 256);
        for (size_t i = 0; i < arrConstants.size(); ++i)
            arrConstants[i] = static_cast<TSF32>(i);
        // a0 rounds to nearest: 1.6 reads c3; -5 and 300 fall outside.
        std::vector<VFloat4> const arrOut = MachineRunVertices(
            Program, {{{1.6f, 0, 0, 0}}, {{-5, 0, 0, 0}}, {{300, 0, 0, 0}}, {{NAN, 0, 0, 0}}}, arrConstants, 0);
        EXPECT_EQ(arrOut[0], (VFloat4{12, 13, 14, 15}));
        // The address -5 plus 1 is -4, below the file. The next vertex asks for register 301, past
        // the 256 given, and the last has NaN, which names no register. Each gives zeros and
        // leaves the first vertex's result alone.
        EXPECT_EQ(arrOut[1], (VFloat4{0, 0, 0, 0}));
        EXPECT_EQ(arrOut[2], (VFloat4{0, 0, 0, 0}));
        EXPECT_EQ(arrOut[3], (VFloat4{0, 0, 0, 0}));

        // Four nested loops of 255 run far beyond the budget; the machine
        // stops and says so.
        SShaderProgram Long;
        // The innermost add would run 255 to the fourth power times, about 4.2 billion, so without
        // a limit this test would not finish in reasonable time.
        ASSERT_TRUE(MachineAssemble("vs_3_0\ndcl_texcoord0 o0\ndefi i0, 255, 0, 0, 0\nrep i0\nrep i0\nrep i0\nrep i0\n"
                                    "add r0, r0, c0\nendrep\nendrep\nendrep\nendrep\nmov o0, r0\n",
                                    Long));
        d3d9::CShaderMachine Machine(Long);
        // The limit belongs to the machine and is set before the run it is to stop.
        Machine.SetStepLimit(10000);
        TSF32 arrOutput[4] = {};
        // The input pointer may be null here because the program declares no input register. The
        // output needs room for the one declared register.
        Machine.RunVertices(1, nullptr, arrOutput);
        // Only the flag is checked; what the output holds after a stopped run is left open.
        EXPECT_TRUE(Machine.RanOutOfSteps());
    }

    TEST(ShaderMachine, ComponentsReadBeforeTheyAreWrittenReadZeroInEveryBatch)
    {
        // Each program reads components that it writes only later, or
        // writes an output's components in a branch some lanes skip, so a
        // batch after the first would see what the one before left there
        // unless the run clears them: 70 vertices, two batches, every
        // vertex's result the same as in a batch of its own.
        struct SCase
        {
            char const * m_pcName;
            char const * m_pcSource;
        };
        SCase const arrCases[] = {
            {"a temporary's other half written after the read",
             "vs_2_0\ndcl_texcoord0 v0\nmov r0.xy, v0\nadd r1, r0, c0\nmov r0.zw, v0.xxxy\nmov oT0, r1\n"},
            {"a temporary's other half read by an instruction of its own",
             "vs_2_0\ndcl_texcoord0 v0\nmov r0.xy, v0\nmov r2, c0\nadd r1.xy, r0, r2\nadd r1.zw, r0, r2\n"
             "mov r0.zw, v0\nmov oT0, r1\n"},
            {"an output's half written only by the lanes below the bound",
             "vs_3_0\ndcl_texcoord0 v0\ndcl_texcoord0 o0\nadd o0.xy, v0, c0\nif_lt v0.x, c1.x\nmov o0.zw, c0\n"
             "endif\n"},
        };
        // The third program's bound: the first batch's lanes below it write
        // the second half, the second batch's lanes are all above it.
        std::vector<TSF32> const arrConstants = {0.5f, -1.0f, 2.0f, 4.0f, 30.0f, 0.0f, 0.0f, 0.0f};
        // The index is kept because the third program expects something different from the first
        // two.
        for (TSU32 k = 0; k < std::size(arrCases); ++k)
        {
            SCase const &  Case = arrCases[k];
            SShaderProgram Program;
            std::string    strErrors;
            ASSERT_TRUE(MachineAssemble(Case.m_pcSource, Program, &strErrors)) << Case.m_pcName << ": " << strErrors;
            std::vector<std::vector<VFloat4>> arrVertices;
            // Here x is v + 1, so vertices 0 to 28 lie below the bound of 30, and the six vertices
            // past the first 64 have x from 65 to 70. The 7 and 9 are not zero, so values left
            // over from an earlier batch would change the sums.
            for (TSU32 v = 0; v < 70; ++v)
                arrVertices.push_back(
                    {VFloat4{static_cast<TSF32>(v) + 1.0f, 3.0f * static_cast<TSF32>(v) - 2.0f, 7, 9}});
            std::vector<VFloat4> const arrOut = MachineRunVertices(Program, arrVertices, arrConstants, 0);
            for (TSU32 v = 0; v < 70; ++v)
            {
                // In the first two programs z and w of r0 are read before they are written, so
                // they count as zero and the sums are just c0.z = 2 and c0.w = 4. In the third,
                // lanes at or above the bound never write z and w, which must then be zero.
                bool const bHalf = k < 2 || arrVertices[v][0][0] < 30.0f;
                EXPECT_EQ(arrOut[v], (VFloat4{arrVertices[v][0][0] + 0.5f, arrVertices[v][0][1] - 1.0f,
                                              bHalf ? 2.0f : 0.0f, bHalf ? 4.0f : 0.0f}))
                    << Case.m_pcName << ", vertex " << v;
            }
        }
    }

    // The quad's lanes run top left, top right, bottom left, bottom right. Differences are taken
    // between neighbours in a row for dsx and in a column for dsy.
    TEST(ShaderMachine, PixelQuadsGiveDerivativesAndTexkillRemovesItsLanes)
    {
        SShaderProgram Program;
        ASSERT_TRUE(MachineAssemble("ps_3_0\ndcl_texcoord0 v0\ndsx r0, v0\ndsy r1, v0\nmov oC0, r0\nmov oC1, r1\n"
                                    "texkill v0.zzzz\n",
                                    Program));
        // One quad: u grows by 2 to the right, v by 3 downwards; z < 0 on the
        // bottom-right lane.
        TSF32 const          arrIn[] = {0, 0, 1, 0, 2, 0, 1, 0, 0, 3, 1, 0, 2, 3, -1, 0};
        // Room for four lanes of two output registers with four floats each; a third declared
        // colour would need more.
        TSF32                arrOut[4 * 2 * 4];
        bool                 arrKilled[4];
        d3d9::CShaderMachine Machine(Program);
        // The program reads no vPos, so no positions are passed.
        Machine.RunQuads(1, arrIn, arrOut, nullptr, nullptr, arrKilled);
        // The place of a colour in the output record is looked up by its usage rather than assumed
        // to follow the register number.
        TSI32 const iC0 = Program.FindOutput(d3d9::EShaderUsage_Color, 0);
        TSI32 const iC1 = Program.FindOutput(d3d9::EShaderUsage_Color, 1);
        for (int l = 0; l < 4; ++l)
        {
            // Checked on every lane, the one that texkill removes included: its colours are still
            // written, and its removal shows only in the flags.
            EXPECT_EQ(arrOut[(l * 2 + iC0) * 4 + 0], 2.0f) << l;
            EXPECT_EQ(arrOut[(l * 2 + iC0) * 4 + 1], 0.0f) << l;
            EXPECT_EQ(arrOut[(l * 2 + iC1) * 4 + 1], 3.0f) << l;
            EXPECT_EQ(arrOut[(l * 2 + iC1) * 4 + 0], 0.0f) << l;
        }
        // dsx of z differs by row: 0 on top, -2 at the bottom.
        EXPECT_EQ(arrOut[(2 * 2 + iC0) * 4 + 2], -2.0f);
        // On the top row z is 1 in both lanes, so its difference is 0; on the bottom row it is -1
        // - 1 = -2. One shared difference for the whole quad would fail one of the two checks.
        EXPECT_EQ(arrOut[(0 * 2 + iC0) * 4 + 2], 0.0f);
        // Only the bottom-right lane has a negative z. The other three have z = 1 and must stay.
        EXPECT_EQ(std::vector<bool>(arrKilled, arrKilled + 4), (std::vector<bool>{false, false, false, true}));
    }

    TEST(ShaderMachine, PixelRunsFromTheCallersLanesGiveWhatRecordsGive)
    {
        // Two inputs, vPos, a constant, a negated source and two colours, on
        // seventeen quads (a full batch and one quad more); the later runs
        // read each lane's inputs from the caller's floats (in another
        // order), lane after lane and then in rows of every lane's value,
        // and write the colours into another row, beside a register the
        // program does not have.
        SShaderProgram Program;
        ASSERT_TRUE(MachineAssemble("ps_3_0\ndcl_texcoord0 v0\ndcl_texcoord1 v1\ndcl vPos.xy\n"
                                    "mad r0, v0, c0, -v1\nadd r1.xy, vPos, v1.yxzw\nmov r1.zw, -v0.xxyy\n"
                                    "mov oC0, r0\nmov oC1, r1\n",
                                    Program));
        // Seventeen quads are 68 lanes, so the last four run in a second, partly filled batch and
        // check the offsets into the caller's arrays there.
        TSU32 const        u32Quads = 17, u32Lanes = 4 * u32Quads;
        TSI32 const        iC0       = Program.FindOutput(d3d9::EShaderUsage_Color, 0);
        TSI32 const        iC1       = Program.FindOutput(d3d9::EShaderUsage_Color, 1);
        TSI32 const        iT0       = Program.FindInput(d3d9::EShaderUsage_TexCoord, 0);
        TSI32 const        iT1       = Program.FindInput(d3d9::EShaderUsage_TexCoord, 1);
        TSU32 const        u32Inputs = Program.InputRegisters(), u32Outputs = Program.OutputRegisters();
        TSF32 const        arrConst[4] = {0.5f, -2.0f, 3.0f, 0.25f};
        // The reference input is in the machine's own record layout: for each lane, all input
        // registers of four floats, placed by the looked-up indices.
        std::vector<TSF32> arrRecords(static_cast<size_t>(u32Lanes) * u32Inputs * 4, 0.0f);
        std::vector<TSF32> arrPos(2 * u32Lanes);
        // A lane's row: texcoord1 at 0, texcoord0 at 4, then room.
        TSU32 const        u32Stride = 12;
        std::vector<TSF32> arrRows(static_cast<size_t>(u32Lanes) * u32Stride, 0.0f);
        for (TSU32 l = 0; l < u32Lanes; ++l)
        {
            for (TSU32 c = 0; c < 4; ++c)
            {
                // The values vary with both lane and component, and the two inputs follow
                // different formulas, so a mixed-up lane, component or register changes the
                // result.
                TSF32 const f0 = static_cast<TSF32>(l) * 0.37f + static_cast<TSF32>(c) * 1.5f - 7.0f;
                TSF32 const f1 = static_cast<TSF32>(l % 5) * -1.25f + static_cast<TSF32>(c) / 3.0f;
                arrRecords[(static_cast<size_t>(l) * u32Inputs + static_cast<TSU32>(iT0)) * 4 + c] = f0;
                arrRecords[(static_cast<size_t>(l) * u32Inputs + static_cast<TSU32>(iT1)) * 4 + c] = f1;
                arrRows[static_cast<size_t>(l) * u32Stride + 4 + c]                                = f0;
                arrRows[static_cast<size_t>(l) * u32Stride + c]                                    = f1;
            }
            // Quads stand side by side, two pixels wide, on rows 10 and 11. Lane 66 is lane 2 of
            // quad 16, so its position is (32, 11).
            arrPos[2 * l]     = static_cast<TSF32>(2 * (l / 4) + (l & 1));
            arrPos[2 * l + 1] = static_cast<TSF32>(10 + ((l >> 1) & 1));
        }
        std::vector<TSF32> arrOut(static_cast<size_t>(u32Lanes) * u32Outputs * 4, -9.0f);
        {
            // The reference run has a machine of its own, in its own scope, so nothing it leaves
            // behind can help the runs compared with it.
            d3d9::CShaderMachine Machine(Program);
            Machine.SetConstantsF(arrConst, 1);
            // A caller can ask whether a program needs positions or the face before supplying
            // them. This one declares vPos and not vFace.
            EXPECT_TRUE(Machine.ReadsPosition());
            EXPECT_FALSE(Machine.ReadsFace());
            Machine.RunQuads(u32Quads, arrRecords.data(), arrOut.data(), arrPos.data());
        }
        d3d9::CShaderMachine Machine(Program);
        Machine.SetConstantsF(arrConst, 1);
        // Registers and offsets are paired by index: texcoord1 is read from float 0 of a lane and
        // texcoord0 from float 4, the reverse of their declaration.
        TSU32 const              arrInRegisters[]  = {static_cast<TSU32>(iT1), static_cast<TSU32>(iT0)};
        TSU32 const              arrInOffsets[]    = {0, 4};
        // The second colour goes to float 0, the first to float 8, and between them stands a
        // register number past the program's last output.
        TSU32 const              arrOutRegisters[] = {static_cast<TSU32>(iC1), u32Outputs + 3, static_cast<TSU32>(iC0)};
        TSU32 const              arrOutOffsets[]   = {0, 4, 8};
        std::vector<TSF32>       arrColours(static_cast<size_t>(u32Lanes) * u32Stride, -9.0f);
        d3d9::SShaderLaneOutputs Outputs;
        // The structure only points at the caller's arrays, so they must stay alive and arrColours
        // must not be resized until the last run is over. Refilling it in the loop keeps the same
        // storage.
        Outputs.m_pfLanes       = arrColours.data();
        Outputs.m_u32Stride     = u32Stride;
        Outputs.m_pu32Registers = arrOutRegisters;
        Outputs.m_pu32Offsets   = arrOutOffsets;
        Outputs.m_u32Named      = 3;
        // The same inputs lane after lane, and in rows (each float of a
        // lane's row one row of every lane's value).
        std::vector<TSF32> arrColumns(arrRows.size());
        // Turns the rows into columns: float f of lane l moves to f * 68 + l, so the x of lane 2's
        // texcoord0, at 2 * 12 + 4 = 28 in the rows, is at 4 * 68 + 2 = 274.
        for (TSU32 l = 0; l < u32Lanes; ++l)
            for (TSU32 f = 0; f < u32Stride; ++f)
                arrColumns[static_cast<size_t>(f) * u32Lanes + l] = arrRows[static_cast<size_t>(l) * u32Stride + f];
        struct SLayout
        {
            TSF32 const * m_pfLanes;
            TSU32         m_u32LaneStride, m_u32ComponentStride;
        };
        // The two strides alone describe each layout. In the first, the next lane is 12 floats on
        // and the next component 1; in the second, the next lane is 1 float on and the next
        // component 68.
        for (SLayout const & Layout : {SLayout{arrRows.data(), u32Stride, 1}, SLayout{arrColumns.data(), 1, u32Lanes}})
        {
            // The filler is restored before each run; otherwise the second layout could pass on
            // colours left by the first.
            std::fill(arrColours.begin(), arrColours.end(), -9.0f);
            // The offsets in arrInOffsets count components, so the same pairs serve both layouts.
            // The 2 is the number of input pairs.
            Machine.RunQuadsFrom(u32Quads, Layout.m_pfLanes, Layout.m_u32LaneStride, Layout.m_u32ComponentStride,
                                 arrInRegisters, arrInOffsets, 2, Outputs, arrPos.data());
            for (TSU32 l = 0; l < u32Lanes; ++l)
            {
                TSF32 const * pRecord = &arrOut[static_cast<size_t>(l) * u32Outputs * 4];
                TSF32 const * pRow    = &arrColours[static_cast<size_t>(l) * u32Stride];
                // The four floats are compared by their bytes, which is stricter than ==: a zero
                // of the other sign would be found too.
                EXPECT_EQ(std::memcmp(pRow, pRecord + 4 * iC1, 16), 0)
                    << "lane " << l << " stride " << Layout.m_u32LaneStride;
                EXPECT_EQ(std::memcmp(pRow + 8, pRecord + 4 * iC0, 16), 0)
                    << "lane " << l << " stride " << Layout.m_u32LaneStride;
                // For the register that the program does not have, the machine must store zeros;
                // leaving the -9 filler in place would be a failure.
                EXPECT_EQ(std::vector<TSF32>(pRow + 4, pRow + 8), (std::vector<TSF32>{0, 0, 0, 0})) << "lane " << l;
            }
        }
        // The records are the program's: lane 66's first colour and its vPos sum.
        TSF32 const * pLane = &arrOut[static_cast<size_t>(66) * u32Outputs * 4];
        // Comparing the runs with each other would not notice a mistake common to all of them, so
        // one lane is worked out by hand. The x of mad is v0.x * 0.5 - v1.x.
        EXPECT_EQ(pLane[4 * iC0], arrRecords[(66 * u32Inputs + static_cast<TSU32>(iT0)) * 4] * 0.5f -
                                      arrRecords[(66 * u32Inputs + static_cast<TSU32>(iT1)) * 4]);
        // The swizzle yxzw puts v1.y beside the x of vPos, so lane 66 gives 32 + v1.y.
        EXPECT_EQ(pLane[4 * iC1], arrPos[2 * 66] + arrRecords[(66 * u32Inputs + static_cast<TSU32>(iT1)) * 4 + 1]);
        SShaderProgram Facing;
        // A program that reads vFace and not vPos gives the opposite answers, so neither query can
        // be a fixed value.
        ASSERT_TRUE(MachineAssemble("ps_3_0\ndcl vFace\nmov oC0, vFace\n", Facing));
        d3d9::CShaderMachine FacingMachine(Facing);
        EXPECT_TRUE(FacingMachine.ReadsFace());
        EXPECT_FALSE(FacingMachine.ReadsPosition());
    }

    TEST(ShaderMachine, TheAssemblerRefusesWhatTheMachineCannotRunWithItsLine)
    {
        struct SCase
        {
            char const * m_pcSource;
            char const * m_pcError;
        };
        SCase const arrCases[] = {
            {"vs_2_0\nmov r0, v0\n", "(source)(2): error: input 'v0' is not declared"},
            {"vs_2_0\ncall l0\n", "(source)(2): error: 'call' cannot be lowered"},
            {"ps_2_0\nsetp_gt p0, r0, r1\n", "(source)(2): error: 'setp_gt' cannot be lowered"},
            {"vs_3_0\nmov o0, c0\n", "(source)(2): error: output 'o0' is not declared"},
            {"vs_2_0\nadd r0, c0\n", "(source)(2): error: 'add' takes 3 operand(s), not 2"},
            {"vs_2_0\nmov r0.yx, c0\n", "(source)(2): error: invalid write mask"},
            {"vs_3_0\nif b0\nmov r0, c0\n", "error: control flow is not closed at the end"},
            {"vs_3_0\nbreak\n", "error: instruction 0: break outside a loop"},
            {"vs_2_0\nmov c0, r0\n", "error: instruction 0: the destination is not a writable register"},
        };
        for (SCase const & Case : arrCases)
        {
            SShaderProgram Program;
            std::string    strErrors;
            // These are EXPECTs, so one case that is wrongly accepted does not keep the rest from
            // being tried.
            EXPECT_FALSE(MachineAssemble(Case.m_pcSource, Program, &strErrors)) << Case.m_pcSource;
            // Only a part of the text is looked for, so the messages may hold more before or after
            // it.
            EXPECT_NE(strErrors.find(Case.m_pcError), std::string::npos) << Case.m_pcSource << ": " << strErrors;
        }
    }

    TEST(ShaderMachine, TheDecoderRefusesMalformedBlocks)
    {
        SShaderProgram Program;
        // The small program has one of each thing the cases damage: a literal, an output, a loop,
        // and a move with a temporary as its destination.
        ASSERT_TRUE(MachineAssemble("vs_3_0\ndcl_texcoord0 o0\ndefi i0, 2, 0, 0, 0\nrep i0\nmov r1, c0\nendrep\n"
                                    "mov o0, r1\n",
                                    Program));
        std::vector<TSU32> const arrGood = d3d9::EncodeShaderProgram(Program);
        SShaderProgram           Decoded;
        std::string              strError;
        ASSERT_TRUE(d3d9::DecodeShaderProgram(arrGood.data(), static_cast<TSU32>(arrGood.size()), Decoded, strError));
        // Decoding and encoding again must give the same tokens, so the two directions agree
        // before any token is damaged.
        EXPECT_EQ(d3d9::EncodeShaderProgram(Decoded), arrGood);
        // Header 7 tokens, one literal (4), one output, then instructions of five tokens.
        size_t const uCode = 7 + 4 + 1;
        struct SCase
        {
            char const * m_pcName;
            size_t       m_uToken;
            TSU32        m_u32Value;
            char const * m_pcError;
        };
        // Instruction n starts at token 12 + 5n, with the operation first, then the destination
        // and the sources. So uCode + 5 + 1 = 18 is the destination of the move inside the loop,
        // and uCode + 10 = 22 is its endrep. The true instruction count is 4, so 9 disagrees with
        // the block's length. The last case damages a source that the move does not use, and it
        // must be refused all the same.
        SCase const arrCases[] = {
            {"format", 0, 7, "unknown program format"},
            {"kind", 1, 5, "unknown program kind"},
            {"temporaries", 2, 100000, "register counts"},
            {"instruction count", 6, 9, "size does not match"},
            {"operation", uCode, 0xEE, "unknown operation"},
            {"endrep to endloop", uCode + 10, static_cast<TSU32>(d3d9::EShaderOp::EndLoop), "endloop without loop"},
            {"temporary outside its file", uCode + 5 + 1, (d3d9::SShaderOperand{0, 9, 0xF}).Encode(),
             "not a writable register"},
            {"a constant as destination", uCode + 5 + 1, (d3d9::SShaderOperand{2, 0, 0xF}).Encode(),
             "not a writable register"},
            {"unknown file", uCode + 5 + 2, 0xF, "not a readable register"},
            {"literal outside its file", uCode + 5 + 2, (d3d9::SShaderOperand{5, 3}).Encode(),
             "not a readable register"},
            {"operand bits no field uses", uCode + 5 + 3, 0x40000000u, "bits no field uses"},
        };
        for (SCase const & Case : arrCases)
        {
            // Each case starts from a fresh copy, so exactly one token is wrong and the message
            // can be traced to it.
            std::vector<TSU32> arrBad = arrGood;
            // Guards the write below, which is not checked: a case pointing past the block would
            // otherwise write outside the vector.
            ASSERT_LT(Case.m_uToken, arrBad.size()) << Case.m_pcName;
            arrBad[Case.m_uToken] = Case.m_u32Value;
            EXPECT_FALSE(d3d9::DecodeShaderProgram(arrBad.data(), static_cast<TSU32>(arrBad.size()), Decoded, strError))
                << Case.m_pcName;
            // The message is checked as well, since a refusal for another reason would hide that
            // the intended check is missing.
            EXPECT_NE(strError.find(Case.m_pcError), std::string::npos) << Case.m_pcName << ": " << strError;
        }
        // Every shorter block is refused.
        for (size_t u = 0; u < arrGood.size(); ++u)
            EXPECT_FALSE(d3d9::DecodeShaderProgram(arrGood.data(), static_cast<TSU32>(u), Decoded, strError)) << u;
    }

    TEST(ShaderMachine, ALoopCountThatIsNoNumberRunsNoTurn)
    {
        // rep over a literal NaN (only raw code can hold one): no turn, no fault.
        d3d9::SShaderProgram Program;
        // The program is built by hand and has to declare its one temporary, as the decoder checks
        // registers against this count.
        Program.m_u32Temps = 1;
        Program.m_arrLiterals.push_back({{NAN, NAN, NAN, NAN}});
        // Literal 1 is what the loop body adds. A single turn would turn the output into (1, 2, 3,
        // 4).
        Program.m_arrLiterals.push_back({{1, 2, 3, 4}});
        Program.m_arrOutputs.push_back({0, d3d9::EShaderUsage_TexCoord, 0});
        d3d9::SShaderInstruction Rep, Add, End, Out;
        Rep.m_enuOp                        = d3d9::EShaderOp::Rep;
        // The repeat count comes from literal 0, the NaN.
        Rep.m_arrSrc[0]                    = {d3d9::EShaderFile_Literal, 0};
        Add.m_enuOp                        = d3d9::EShaderOp::Add;
        Add.m_Dst                          = {d3d9::EShaderFile_Temp, 0, 0xF};
        Add.m_arrSrc[0]                    = {d3d9::EShaderFile_Temp, 0};
        Add.m_arrSrc[1]                    = {d3d9::EShaderFile_Literal, 1};
        End.m_enuOp                        = d3d9::EShaderOp::EndRep;
        Out.m_enuOp                        = d3d9::EShaderOp::Mov;
        Out.m_Dst                          = {d3d9::EShaderFile_Output, 0, 0xF};
        Out.m_arrSrc[0]                    = {d3d9::EShaderFile_Temp, 0};
        // The final move stands after the loop, so it must run even though the body is skipped.
        Program.m_arrCode                  = {Rep, Add, End, Out};
        // The program goes through its encoded form, which shows that the decoder accepts a NaN
        // literal and leaves the count to be dealt with when the program runs.
        std::vector<TSU32> const arrTokens = d3d9::EncodeShaderProgram(Program);
        d3d9::SShaderProgram     Decoded;
        std::string              strError;
        ASSERT_TRUE(
            d3d9::DecodeShaderProgram(arrTokens.data(), static_cast<TSU32>(arrTokens.size()), Decoded, strError))
            << strError;
        d3d9::CShaderMachine Machine(Decoded);
        // The filler differs from the expected zeros, so a run that never stored its output would
        // be noticed.
        TSF32                arrOut[4] = {-1, -1, -1, -1};
        Machine.RunVertices(1, nullptr, arrOut);
        EXPECT_EQ(std::vector<TSF32>(arrOut, arrOut + 4), (std::vector<TSF32>{0, 0, 0, 0}));
        // Zeros alone would not prove a clean finish, so the flag confirms that the loop ended by
        // itself and not by the step limit.
        EXPECT_FALSE(Machine.RanOutOfSteps());
    }

    TEST(ShaderMachine, TheContainerKeepsWhatCallersReadAndAddsTheBlockLast)
    {
        char const    acText[] = "vs_2_0\ndcl_position v0\nm4x4 oPos, v0, c0\n";
        ID3DXBuffer * pCode    = nullptr;
        // The length leaves out the terminating zero, just as in the hash below; otherwise the two
        // would cover different texts.
        ASSERT_EQ(D3DXAssembleShader(acText, sizeof(acText) - 1, nullptr, nullptr, 0, &pCode, nullptr), D3D_OK);
        TSU32 const * pFunction = static_cast<TSU32 const *>(pCode->GetBufferPointer());
        TSU32 const   u32Tokens = pCode->GetBufferSize() / 4;
        // Version, the table and the hash as before, then "CODE", then the end.
        std::vector<TSU32> const arrPlain =
            d3d9::BuildShaderCode(0xFFFE0200u, {}, d3d9::HashShaderSource(acText, sizeof(acText) - 1));
        // The checks below read the tokens from arrPlain.size() - 1 onwards, so the block has to
        // be longer than the plain one before they may run.
        ASSERT_GT(u32Tokens, arrPlain.size());
        // The plain code's last token is left out, since in the assembled code the added block
        // begins at that place.
        EXPECT_TRUE(std::equal(arrPlain.begin(), arrPlain.end() - 1, pFunction));
        // The low half 0xFFFE marks a Direct3D 9 comment token, which lets readers of the token
        // stream skip the block.
        EXPECT_EQ(pFunction[arrPlain.size() - 1] & 0xFFFFu, 0xFFFEu);
        // These are the letters C, O, D, E in memory order on a little-endian machine, 0x43 first.
        EXPECT_EQ(pFunction[arrPlain.size()], 0x45444F43u);
        EXPECT_EQ(pFunction[u32Tokens - 1], d3d9::s_u32ShaderEndToken);
        // The size is found by walking the tokens and is given in bytes, so it must take in the
        // added block as well.
        EXPECT_EQ(D3DXGetShaderSize(pFunction), u32Tokens * 4);
        // pFunction points into this buffer, so the release has to come after the last check.
        pCode->Release();
    }
} // namespace
