#ifndef TS_SHADERFUZZ_H_INCLUDED
#define TS_SHADERFUZZ_H_INCLUDED

// What the shader fuzz targets share: a program run on the shader machine
// under a step budget, with constants and a small texture bound, so that
// whatever the program does it must end, within the budget, without
// touching memory outside what it was given.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/d3d9/ts_d3d9types.h"
#include "platform/d3d9/ts_shadermachine.h"
#include "platform/d3d9/ts_shaderprogram.h"

namespace shaderfuzz
{
    inline void RunProgram(d3d9::SShaderProgram const & a_Program, std::uint8_t const * a_pData, std::size_t a_Size)
    {
        static std::vector<TSU8> s_arrTexels(4 * 4 * 4, 0x7F);
        d3d9::SShaderTexture     Texture;
        Texture.m_u32Format = D3DFMT_A8R8G8B8;
        Texture.m_u32Levels = 1;
        Texture.m_arrLevels.push_back({4, 4, 1, 16, 64, s_arrTexels.data()});
        std::vector<TSF32> arrConstants(256 * 4);
        std::vector<TSI32> arrInts(16 * 4), arrBools(16);
        for (std::size_t i = 0; i < arrConstants.size(); ++i)
            arrConstants[i] = a_Size ? static_cast<TSF32>(a_pData[i % a_Size]) / 16.0f - 4.0f : 0.0f;
        for (std::size_t i = 0; i < arrInts.size(); ++i)
            arrInts[i] = a_Size ? static_cast<TSI32>(a_pData[(i * 7) % a_Size]) - 8 : 0;
        for (std::size_t i = 0; i < arrBools.size(); ++i)
            arrBools[i] = a_Size ? a_pData[(i * 13) % a_Size] & 1 : 0;
        d3d9::CShaderMachine Machine(a_Program);
        Machine.SetConstantsF(arrConstants.data(), 256);
        Machine.SetConstantsI(arrInts.data(), 16);
        Machine.SetConstantsB(arrBools.data(), 16);
        d3d9::SShaderSampler Sampler;
        Sampler.m_pTexture = &Texture;
        for (TSU32 s = 0; s < d3d9::g_u32ShaderSamplers; ++s)
        {
            Sampler.m_arrStates[1] = 1 + s % 5;
            Sampler.m_arrStates[5] = Sampler.m_arrStates[6] = s % 3;
            Sampler.m_arrStates[7]                          = s % 3;
            Machine.SetSampler(s, Sampler);
        }
        Machine.SetStepLimit(20000);
        TSU32 const        u32Lanes = a_Program.m_bPixel ? 8 : 5;
        std::vector<TSF32> arrIn(u32Lanes * std::max<TSU32>(1, a_Program.InputRegisters()) * 4);
        for (std::size_t i = 0; i < arrIn.size(); ++i)
            arrIn[i] = a_Size ? static_cast<TSF32>(a_pData[(i * 3) % a_Size]) / 32.0f - 4.0f : 0.0f;
        std::vector<TSF32> arrOut(u32Lanes * std::max<TSU32>(1, a_Program.OutputRegisters()) * 4);
        if (a_Program.m_bPixel)
        {
            bool arrKilled[8];
            Machine.RunQuads(2, arrIn.data(), arrOut.data(), nullptr, nullptr, arrKilled);
        }
        else
            Machine.RunVertices(u32Lanes, arrIn.data(), arrOut.data());
    }

    // A compiled or assembled function of model 2.0 or 3.0 must carry a
    // program that decodes; it is run.
    inline void CheckFunction(TSU32 const * a_pFunction, std::uint8_t const * a_pData, std::size_t a_Size)
    {
        if (((a_pFunction[0] >> 8) & 0xFF) < 2)
            return;
        d3d9::SShaderProgram Program;
        std::string          strError;
        if (!d3d9::ReadShaderProgram(a_pFunction, Program, strError))
            std::abort();
        RunProgram(Program, a_pData, a_Size);
    }
} // namespace shaderfuzz

#endif
