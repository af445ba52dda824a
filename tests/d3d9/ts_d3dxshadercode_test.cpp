/*
 * Builds shader token streams with BuildShaderCode and reads them back with the version, size and
 * constant table functions. A good container has to return what went in; copies with one damaged
 * token and short hand-written streams have to be refused by a zero or false result. Sizes come
 * back in bytes, so they are compared with the token count times four. The last test gives a
 * container to a device from the D3D9Test fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d9/ts_d3dx9.h"
#include "platform/d3d9/ts_d3dxshadercode.h"
#include "tests/d3d9/ts_d3d9testing.h"

namespace
{
    // A 4 by 4 matrix in registers 4 to 7 and a sampler at 2. Fields not set here keep the
    // defaults of SShaderConstant. The round trip test relies on the order of the two.
    std::vector<d3d9::SShaderConstant> SampleConstants()
    {
        d3d9::SShaderConstant World;
        World.m_strName          = "matWorld";
        World.m_u16RegisterIndex = 4;
        World.m_u16RegisterCount = 4;
        World.m_u16Class         = 3;
        World.m_u16Type          = 3;
        World.m_u16Rows          = 4;
        World.m_u16Columns       = 4;
        World.m_u16Elements      = 1;
        d3d9::SShaderConstant Sampler;
        Sampler.m_strName          = "s";
        Sampler.m_u16RegisterSet   = d3d9::EShaderRegisterSet_Sampler;
        Sampler.m_u16RegisterIndex = 2;
        Sampler.m_u16RegisterCount = 1;
        Sampler.m_u16Elements      = 1;
        return {World, Sampler};
    }

    TEST(D3DXShaderCode, RoundTripsVersionSizeAndConstants)
    {
        std::vector<TSU32> const arrCode = d3d9::BuildShaderCode(0xFFFE0300u, SampleConstants(), 0x1234u);
        EXPECT_EQ(D3DXGetShaderVersion(arrCode.data()), 0xFFFE0300u);
        EXPECT_EQ(D3DXGetShaderSize(arrCode.data()), arrCode.size() * 4);
        EXPECT_EQ(arrCode.back(), d3d9::s_u32ShaderEndToken);

        std::vector<d3d9::SShaderConstant> arrRead;
        ASSERT_TRUE(d3d9::ReadShaderConstants(arrCode.data(), arrRead));
        ASSERT_EQ(arrRead.size(), 2u);
        EXPECT_EQ(arrRead[0].m_strName, "matWorld");
        EXPECT_EQ(arrRead[0].m_u16RegisterIndex, 4);
        EXPECT_EQ(arrRead[0].m_u16RegisterCount, 4);
        EXPECT_EQ(arrRead[0].m_u16Rows, 4);
        EXPECT_EQ(arrRead[1].m_strName, "s");
        EXPECT_EQ(arrRead[1].m_u16RegisterSet, d3d9::EShaderRegisterSet_Sampler);
        EXPECT_EQ(arrRead[1].m_u16RegisterIndex, 2);

        // Same input, same tokens; another source, another hash.
        EXPECT_EQ(d3d9::BuildShaderCode(0xFFFE0300u, SampleConstants(), 0x1234u), arrCode);
        EXPECT_NE(d3d9::HashShaderSource("a", 1), d3d9::HashShaderSource("b", 1));
    }

    // A hash whose low half is the end token must not end the function early.
    TEST(D3DXShaderCode, EndTokenInsideACommentIsSkipped)
    {
        // The cast to 64 bits puts the end token in the low half of the hash and leaves the high
        // half zero. The size scan has to jump over the comment by its length; a plain search for
        // the token value would stop inside it.
        std::vector<TSU32> const arrCode =
            d3d9::BuildShaderCode(0xFFFF0200u, {}, static_cast<TSU64>(d3d9::s_u32ShaderEndToken));
        EXPECT_EQ(D3DXGetShaderSize(arrCode.data()), arrCode.size() * 4);
        std::vector<d3d9::SShaderConstant> arrRead;
        // A table without entries still reads as true; false is kept for a bad or absent table.
        EXPECT_TRUE(d3d9::ReadShaderConstants(arrCode.data(), arrRead));
        EXPECT_TRUE(arrRead.empty());
    }

    TEST(D3DXShaderCode, MalformedFunctionsAreRefused)
    {
        EXPECT_EQ(D3DXGetShaderVersion(nullptr), 0u);
        EXPECT_EQ(D3DXGetShaderSize(nullptr), 0u);
        TSU32 const arrNoVersion[] = {0x12345678u, d3d9::s_u32ShaderEndToken};
        EXPECT_EQ(D3DXGetShaderSize(arrNoVersion), 0u);
        // A comment claiming more tokens than the limit allows.
        TSU32 const arrLongComment[] = {0xFFFE0300u, 0x7FFFFFFEu, d3d9::s_u32ShaderEndToken};
        // The length field of the comment token is 0x7FFF, so it claims 32767 more tokens where
        // the limit is 3.
        EXPECT_EQ(d3d9::CountShaderTokens(arrLongComment, 3), 0u);

        // A table whose count or name offset points outside its comment.
        std::vector<TSU32>                 arrCode = d3d9::BuildShaderCode(0xFFFE0300u, SampleConstants(), 0);
        std::vector<d3d9::SShaderConstant> arrRead;
        std::vector<TSU32>                 arrBadCount = arrCode;
        // Only two constants are stored, so a reader that believed 1000 would run past the table.
        // Each kind of damage gets its own copy, so one refusal cannot hide the other.
        arrBadCount[3]                                 = 1000; // after version, comment token and "CTAB"
        EXPECT_FALSE(d3d9::ReadShaderConstants(arrBadCount.data(), arrRead));
        std::vector<TSU32> arrBadName = arrCode;
        arrBadName[4]                 = 0xFFFFu;
        EXPECT_FALSE(d3d9::ReadShaderConstants(arrBadName.data(), arrRead));
        // No constant table at all.
        TSU32 const arrBare[] = {0xFFFE0300u, d3d9::s_u32ShaderEndToken};
        EXPECT_FALSE(d3d9::ReadShaderConstants(arrBare, arrRead));
    }

    using D3DXShaderCodeDevice = D3D9Test;

    // The device takes the whole container, its comments included.
    TEST_F(D3DXShaderCodeDevice, DeviceCreatesShadersFromContainers)
    {
        std::vector<TSU32> const arrCode =
            d3d9::BuildShaderCode(0xFFFE0200u, SampleConstants(), static_cast<TSU64>(d3d9::s_u32ShaderEndToken));
        IDirect3DVertexShader9 * pShader = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexShader(arrCode.data(), &pShader), D3D_OK);
        ASSERT_NE(pShader, nullptr);
        TSU32 u32Size = 0;
        // A null data pointer asks for the size alone.
        EXPECT_EQ(pShader->GetFunction(nullptr, &u32Size), D3D_OK);
        EXPECT_EQ(u32Size, arrCode.size() * 4);
        // A count of zero shows that nothing else still holds the shader.
        EXPECT_EQ(pShader->Release(), 0u);
    }
} // namespace
