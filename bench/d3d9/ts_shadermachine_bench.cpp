// The shader machine against plain C++ over the same inputs: the default
// material's pixel program lit by one directional and three point lights on
// 1,000,000 pixels (250,000 quads), and its skinned vertex program on
// 100,000 vertices of four bones. The baselines compute the same formulas
// as the programs, in the same order, on the same records.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_shadermachine.h"
#include "platform/d3d9/ts_shaderprogram.h"

namespace
{
    // Compiles one entry point of the sample effect and reads the resulting byte code into a
    // program description. A failed compile returns the program as it was constructed, and the
    // machine benchmarks detect that by testing m_arrCode for emptiness. The macros come by value
    // because the list is extended here before it is passed on.
    d3d9::SShaderProgram BenchProgram(char const * a_pcEntry, char const * a_pcProfile,
                                      std::vector<D3DXMACRO> a_arrMacros)
    {
        // Binary mode hands the compiler the file's bytes unchanged. A file that cannot be opened
        // leaves strText empty.
        std::ifstream File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/ts_default_phong.fx", std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        std::string const strText = Text.str();
        // D3DX has no count parameter for macros: it reads pairs until it meets one with null
        // pointers, so this entry has to be the last.
        a_arrMacros.push_back({nullptr, nullptr});
        ID3DXBuffer *        pCode = nullptr;
        d3d9::SShaderProgram Program;
        std::string          strError;
        if (SUCCEEDED(D3DXCompileShader(strText.data(), static_cast<TSU32>(strText.size()), a_arrMacros.data(), nullptr,
                                        a_pcEntry, a_pcProfile, 0, &pCode, nullptr, nullptr)))
        {
            // The byte code lives inside the buffer object, so it has to be read before Release
            // gives the buffer back.
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), Program, strError);
            pCode->Release();
        }
        return Program;
    }

    // A reproducible spread of values in [-1, 1).
    struct SBenchNoise
    {
        // The fixed start value gives each new SBenchNoise the same sequence, so the scenes hold
        // the same numbers in every run. Adding or removing a call to Next shifts all values drawn
        // after it.
        TSU32 m_u32 = 12345;
        TSF32 Next()
        {
            // A linear congruential step. The unsigned product wraps modulo 2^32 by definition, so
            // no masking is needed.
            m_u32 = m_u32 * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a 32-bit float holds exactly. The quotient
            // lies in [0, 2) and the result in [-1, 1): a state of 0x80000000 gives 8388608 /
            // 8388608 - 1 = 0, and the largest state stays just below 1.
            return static_cast<TSF32>(m_u32 >> 8) / 8388608.0f - 1.0f;
        }
    };

    // Clamps to [0, 1]: -2 gives 0, 0.3 stays 0.3 and 1.7 gives 1. A NaN fails the first
    // comparison and so gives 0 as well.
    TSF32 Sat(TSF32 f)
    {
        return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
    }

    // --- the pixel ---

    constexpr TSU32 s_u32Pixels = 1000000;

    struct SPixelScene
    {
        d3d9::SShaderProgram m_Program;
        // 256 constant registers of four floats. Register r starts at element r * 4, and both the
        // machine and the baseline index the array that way.
        std::vector<TSF32>   m_arrConstants = std::vector<TSF32>(256 * 4, 0.0f);
        // One record per pixel, with m_u32Inputs registers of four floats each. Component c of
        // register r of pixel p is at (p * m_u32Inputs + r) * 4 + c, and the outputs follow the
        // same scheme with m_u32Outputs.
        std::vector<TSF32>   m_arrInputs;
        std::vector<TSF32>   m_arrOutputs;
        TSU32                m_u32Inputs = 0, m_u32Outputs = 0;
        TSI32                m_iNormal = 0, m_iData = 0, m_iWorld = 0;

        // The program has to come first, because its register counts size the arrays and its
        // semantics decide which register receives which values.
        SPixelScene()
        {
            m_Program    = BenchProgram("PS_Default", "ps_3_0", {{"XFX_DIRLIGHT", "1"}, {"XFX_PNTLIGHTCOUNT", "3"}});
            m_u32Inputs  = m_Program.InputRegisters();
            m_u32Outputs = m_Program.OutputRegisters();
            m_iNormal    = m_Program.FindInput(d3d9::EShaderUsage_TexCoord, 0);
            m_iData      = m_Program.FindInput(d3d9::EShaderUsage_TexCoord, 2);
            m_iWorld     = m_Program.FindInput(d3d9::EShaderUsage_TexCoord, 3);
            SBenchNoise Noise;
            m_arrInputs.assign(static_cast<size_t>(s_u32Pixels) * m_u32Inputs * 4, 0.0f);
            m_arrOutputs.assign(static_cast<size_t>(s_u32Pixels) * m_u32Outputs * 4, 0.0f);
            // The draws run pixel by pixel through normal, data and world position. Negative
            // register indices are left out of the fill. World positions are spread over [-4, 4),
            // the other two over [-1, 1).
            for (size_t p = 0; p < s_u32Pixels; ++p)
                for (TSI32 const iRegister : {m_iNormal, m_iData, m_iWorld})
                    for (size_t c = 0; c < 4 && iRegister >= 0; ++c)
                        m_arrInputs[(p * m_u32Inputs + static_cast<size_t>(iRegister)) * 4 + c] =
                            Noise.Next() * (iRegister == m_iWorld ? 4.0f : 1.0f);
            // Registers 22 to 37 cover the light constants that the baseline reads: 22 and 24 for
            // the directional light, then pairs starting at 25, 29 and 33 for the point lights.
            // The values are mapped to [0, 1), and the remaining registers stay zero.
            for (TSU32 r = 22; r < 38; ++r)
                for (TSU32 c = 0; c < 4; ++c)
                    m_arrConstants[r * 4 + c] = Noise.Next() * 0.5f + 0.5f;
        }
    };

    // The scene is built on the first call and then shared by both pixel benchmarks. They call
    // this before their timed loops, so compiling the effect and filling the arrays is not
    // measured. Both write to the same output array.
    SPixelScene & PixelScene()
    {
        static SPixelScene s_Scene;
        return s_Scene;
    }

    void BM_ShaderMachine_PixelPhong(benchmark::State & a_State)
    {
        SPixelScene & Scene = PixelScene();
        if (Scene.m_Program.m_arrCode.empty())
        {
            a_State.SkipWithError("the pixel program does not compile");
            return;
        }
        // The machine is set up and given its constants once, outside the loop, so the timing
        // covers execution alone.
        d3d9::CShaderMachine Machine(Scene.m_Program);
        Machine.SetConstantsF(Scene.m_arrConstants.data(), 256);
        for (auto _ : a_State)
        {
            // The first argument counts quads of four pixels, so 1,000,000 pixels are passed as
            // 250,000.
            Machine.RunQuads(s_u32Pixels / 4, Scene.m_arrInputs.data(), Scene.m_arrOutputs.data());
            benchmark::DoNotOptimize(Scene.m_arrOutputs.data());
        }
        // Counts pixels rather than quads, which makes the rate directly comparable with the
        // baseline's.
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * s_u32Pixels);
    }
    BENCHMARK(BM_ShaderMachine_PixelPhong)->Unit(benchmark::kMillisecond);

    void BM_Baseline_PixelPhongLoop(benchmark::State & a_State)
    {
        SPixelScene & Scene = PixelScene();
        TSF32 const * c     = Scene.m_arrConstants.data();
        // The sum is built strictly from left to right. Float addition is not associative, so
        // another grouping could change the last bits of the result.
        auto const    Dp3   = [](TSF32 const * a, TSF32 const * b)
        {
            TSF32 s = a[0] * b[0];
            s       = s + a[1] * b[1];
            return s + a[2] * b[2];
        };
        for (auto _ : a_State)
        {
            for (size_t p = 0; p < s_u32Pixels; ++p)
            {
                TSF32 const * pIn  = Scene.m_arrInputs.data() + p * Scene.m_u32Inputs * 4;
                TSF32 const * N    = pIn + Scene.m_iNormal * 4;
                TSF32 const * P    = pIn + Scene.m_iWorld * 4;
                // Reciprocal square root of the absolute value, as the shader instruction rsq
                // defines it. A zero normal gives infinity here and NaN in n, which Sat then turns
                // into 0, so such a pixel receives no light.
                TSF32 const   fN   = 1.0f / std::sqrt(std::fabs(Dp3(N, N)));
                TSF32 const   n[3] = {N[0] * fN, N[1] * fN, N[2] * fN};
                // Register 24 holds the direction in which the light travels; negated, it points
                // from the surface to the light, as the cosine needs.
                TSF32 const   L[3] = {-c[24 * 4], -c[24 * 4 + 1], -c[24 * 4 + 2]};
                TSF32 const   fDir = Sat(Dp3(n, L));
                TSF32         l[3] = {0, 0, 0};
                for (int k = 0; k < 3; ++k)
                    l[k] = l[k] + c[22 * 4 + k] * fDir;
                for (int i = 0; i < 3; ++i)
                {
                    // Each point light takes a stride of four registers from 25 on, so light 2
                    // starts at register 33. The first register holds the position in xyz and the
                    // falloff factor in w.
                    TSF32 const * Light = c + (25 + 4 * i) * 4;
                    TSF32 const   T[3]  = {Light[0] - P[0], Light[1] - P[1], Light[2] - P[2]};
                    // Falloff is linear in the squared distance and cut off at zero. With a factor
                    // of 0.25, a light at distance 1 keeps 0.75 of its strength and one at
                    // distance 2 or more adds nothing.
                    TSF32 const   fFall = Sat(1.0f - Dp3(T, T) * Light[3]);
                    TSF32 const   fT    = 1.0f / std::sqrt(std::fabs(Dp3(T, T)));
                    TSF32 const   t[3]  = {T[0] * fT, T[1] * fT, T[2] * fT};
                    TSF32 const   fLam  = Sat(Dp3(n, t));
                    // Light[4 + k] reaches into the light's second register, which holds its
                    // colour. The product is evaluated from left to right, falloff before the
                    // cosine.
                    for (int k = 0; k < 3; ++k)
                        l[k] = l[k] + Light[4 + k] * fFall * fLam;
                }
                TSF32 * pOut = Scene.m_arrOutputs.data() + p * Scene.m_u32Outputs * 4;
                pOut[0]      = 0.5f * l[0] + 0.0f;
                pOut[1]      = 0.5f * l[1] + 0.0f;
                pOut[2]      = 0.5f * l[2] + 0.0f;
                // Alpha bypasses the lighting: it is the w component of the data input, passed
                // through unchanged.
                pOut[3]      = pIn[Scene.m_iData * 4 + 3];
            }
            benchmark::DoNotOptimize(Scene.m_arrOutputs.data());
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * s_u32Pixels);
    }
    BENCHMARK(BM_Baseline_PixelPhongLoop)->Unit(benchmark::kMillisecond);

    // --- the skinned vertex ---

    constexpr TSU32 s_u32Vertices = 100000;
    // Keeps the generated bone indices at 0 to 59. The rows of bone 59 end at register 33 + 3 * 59
    // + 2 = 212, inside the 256 constants.
    constexpr TSU32 s_u32Bones    = 60;

    struct SVertexScene
    {
        d3d9::SShaderProgram m_Program;
        std::vector<TSF32>   m_arrConstants = std::vector<TSF32>(256 * 4, 0.0f);
        std::vector<TSF32>   m_arrInputs;
        std::vector<TSF32>   m_arrOutputs;
        TSU32                m_u32Inputs = 0, m_u32Outputs = 0;
        // Register indices looked up by semantic. They are multiplied by 4 to reach a register's
        // first float within a vertex record.
        TSI32                m_iPos = 0, m_iWeights = 0, m_iIndices = 0, m_iNormal = 0, m_iUv = 0;
        TSI32                m_iOutPos = 0, m_iOutNormal = 0, m_iOutUv = 0, m_iOutData = 0, m_iOutWorld = 0;

        SVertexScene()
        {
            m_Program    = BenchProgram("VS_Default", "vs_3_0", {{"XFX_SKINNED", "1"}});
            m_u32Inputs  = m_Program.InputRegisters();
            m_u32Outputs = m_Program.OutputRegisters();
            m_iPos       = m_Program.FindInput(d3d9::EShaderUsage_Position, 0);
            m_iWeights   = m_Program.FindInput(d3d9::EShaderUsage_BlendWeight, 0);
            m_iIndices   = m_Program.FindInput(d3d9::EShaderUsage_BlendIndices, 0);
            m_iNormal    = m_Program.FindInput(d3d9::EShaderUsage_Normal, 0);
            m_iUv        = m_Program.FindInput(d3d9::EShaderUsage_TexCoord, 0);
            m_iOutPos    = m_Program.FindOutput(d3d9::EShaderUsage_Position, 0);
            m_iOutNormal = m_Program.FindOutput(d3d9::EShaderUsage_TexCoord, 0);
            m_iOutUv     = m_Program.FindOutput(d3d9::EShaderUsage_TexCoord, 1);
            m_iOutData   = m_Program.FindOutput(d3d9::EShaderUsage_TexCoord, 2);
            m_iOutWorld  = m_Program.FindOutput(d3d9::EShaderUsage_TexCoord, 3);
            SBenchNoise Noise;
            m_arrInputs.assign(static_cast<size_t>(s_u32Vertices) * m_u32Inputs * 4, 0.0f);
            m_arrOutputs.assign(static_cast<size_t>(s_u32Vertices) * m_u32Outputs * 4, 0.0f);
            for (size_t v = 0; v < s_u32Vertices; ++v)
            {
                TSF32 * pIn = m_arrInputs.data() + v * m_u32Inputs * 4;
                for (size_t c = 0; c < 4; ++c)
                {
                    // Position gets w = 1 and normal w = 0, and no noise is drawn for those two
                    // components.
                    pIn[m_iPos * 4 + c]     = c == 3 ? 1.0f : Noise.Next();
                    pIn[m_iNormal * 4 + c]  = c == 3 ? 0.0f : Noise.Next();
                    pIn[m_iUv * 4 + c]      = Noise.Next();
                    // Four equal weights sum to 1, so every bone contributes to every vertex.
                    pIn[m_iWeights * 4 + c] = 0.25f;
                    // The noise is moved to [0, 2000) before the conversion, so the unsigned cast
                    // never sees a negative value. A draw of 0.25 gives 1250, and 1250 % 60 is
                    // bone 50. The same bone can occur twice in one vertex.
                    pIn[m_iIndices * 4 + c] =
                        static_cast<TSF32>((static_cast<TSU32>(Noise.Next() * 1000.0f + 1000.0f)) % s_u32Bones);
                }
            }
            // All matrices are plain noise in [-1, 1), not real transforms. The transformed
            // positions have no geometric meaning; only the amount of arithmetic matters.
            for (TSU32 r = 0; r < 256; ++r)
                for (TSU32 c = 0; c < 4; ++c)
                    m_arrConstants[r * 4 + c] = Noise.Next();
        }
    };

    // Built once on first use and shared by both vertex benchmarks, ahead of their timed loops.
    SVertexScene & VertexScene()
    {
        static SVertexScene s_Scene;
        return s_Scene;
    }

    void BM_ShaderMachine_VertexSkinned(benchmark::State & a_State)
    {
        SVertexScene & Scene = VertexScene();
        if (Scene.m_Program.m_arrCode.empty())
        {
            a_State.SkipWithError("the vertex program does not compile");
            return;
        }
        d3d9::CShaderMachine Machine(Scene.m_Program);
        Machine.SetConstantsF(Scene.m_arrConstants.data(), 256);
        for (auto _ : a_State)
        {
            // One call runs all 100,000 vertices, reading and writing the same record layout that
            // the baseline loop walks by hand.
            Machine.RunVertices(s_u32Vertices, Scene.m_arrInputs.data(), Scene.m_arrOutputs.data());
            benchmark::DoNotOptimize(Scene.m_arrOutputs.data());
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * s_u32Vertices);
    }
    BENCHMARK(BM_ShaderMachine_VertexSkinned)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VertexSkinnedLoop(benchmark::State & a_State)
    {
        SVertexScene & Scene = VertexScene();
        TSF32 const *  c     = Scene.m_arrConstants.data();
        auto const     Dp4   = [](TSF32 const * a, TSF32 const * b)
        {
            TSF32 s = a[0] * b[0];
            s       = s + a[1] * b[1];
            s       = s + a[2] * b[2];
            return s + a[3] * b[3];
        };
        for (auto _ : a_State)
        {
            for (size_t v = 0; v < s_u32Vertices; ++v)
            {
                TSF32 const * pIn      = Scene.m_arrInputs.data() + v * Scene.m_u32Inputs * 4;
                TSF32 const * W        = pIn + Scene.m_iWeights * 4;
                TSF32 const * B        = pIn + Scene.m_iIndices * 4;
                // The w component is fixed at 1 instead of being read, so the fourth element of
                // each bone row acts as a translation.
                TSF32 const   Pos[4]   = {pIn[Scene.m_iPos * 4], pIn[Scene.m_iPos * 4 + 1], pIn[Scene.m_iPos * 4 + 2],
                                          1.0f};
                TSF32 const * N        = pIn + Scene.m_iNormal * 4;
                // With w = 0 the translation drops out, and normals are only turned and scaled.
                TSF32 const   Nrm4[4]  = {N[0], N[1], N[2], 0.0f};
                // World[3] starts at 1 and is not touched by the bone loop, which accumulates x, y
                // and z only. The projection below relies on that.
                TSF32         World[4] = {0, 0, 0, 1}, Normal[3] = {0, 0, 0};
                for (int k = 0; k < 4; ++k)
                {
                    TSI32 const iBone = static_cast<TSI32>(B[k]);
                    // Indices from 66 on are skipped: bone 65 is the last one admitted, and its
                    // rows end at register 230. The scene's indices stay below 60, so the branch
                    // is tested but not taken.
                    if (iBone >= 66)
                        continue;
                    // Each bone is a matrix of three rows in three consecutive registers from 33
                    // on, so bone 2 uses registers 39 to 41.
                    TSF32 const * Rows = c + (33 + 3 * iBone) * 4;
                    for (int r = 0; r < 3; ++r)
                    {
                        World[r]  = World[r] + W[k] * Dp4(Pos, Rows + 4 * r);
                        Normal[r] = Normal[r] + W[k] * Dp4(Nrm4, Rows + 4 * r);
                    }
                }
                TSF32 * pOut = Scene.m_arrOutputs.data() + v * Scene.m_u32Outputs * 4;
                // Registers 0 to 3 hold the rows of the final transform, one dot product for each
                // component of the output position.
                for (int j = 0; j < 4; ++j)
                    pOut[Scene.m_iOutPos * 4 + j] = Dp4(World, c + 4 * j);
                // The blended normal is written as summed, without normalizing; the pixel baseline
                // normalizes its own input normal.
                for (int r = 0; r < 3; ++r)
                {
                    pOut[Scene.m_iOutNormal * 4 + r] = Normal[r];
                    pOut[Scene.m_iOutWorld * 4 + r]  = World[r];
                }
                pOut[Scene.m_iOutUv * 4]     = pIn[Scene.m_iUv * 4];
                pOut[Scene.m_iOutUv * 4 + 1] = pIn[Scene.m_iUv * 4 + 1];
                // The data output is a constant, register 32, and is the same for all vertices.
                for (int k = 0; k < 4; ++k)
                    pOut[Scene.m_iOutData * 4 + k] = c[32 * 4 + k];
            }
            benchmark::DoNotOptimize(Scene.m_arrOutputs.data());
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * s_u32Vertices);
    }
    BENCHMARK(BM_Baseline_VertexSkinnedLoop)->Unit(benchmark::kMillisecond);
} // namespace
