/*
 * SetUp resets the global system, then creates the Direct3D object and a windowed device; TearDown
 * releases them in reverse order and compares live object counts. Calls are cleared at the end of
 * SetUp, so a test sees only its own.
 */
#ifndef TS_D3D9TESTING_H_INCLUDED
#define TS_D3D9TESTING_H_INCLUDED

// A fresh stand-in system and one device on it for each test, and the
// checks that everything made was given back.

#include <gtest/gtest.h>

#include "platform/d3d9/ts_d3d9.h"
#include "platform/d3d9/ts_d3d9control.h"

inline D3DPRESENT_PARAMETERS g_MakeWindowedParameters(TSU32 a_u32Width = 64, TSU32 a_u32Height = 32)
{
    D3DPRESENT_PARAMETERS Parameters  = {};
    Parameters.BackBufferWidth        = a_u32Width;
    Parameters.BackBufferHeight       = a_u32Height;
    Parameters.BackBufferFormat       = D3DFMT_X8R8G8B8;
    // Direct3D 9 allows just one back buffer with the copy swap effect.
    Parameters.BackBufferCount        = 1;
    Parameters.SwapEffect             = D3DSWAPEFFECT_COPY;
    Parameters.Windowed               = 1;
    Parameters.EnableAutoDepthStencil = 1;
    Parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    Parameters.Flags                  = 1; // lockable back buffer
    Parameters.PresentationInterval   = D3DPRESENT_INTERVAL_IMMEDIATE;
    return Parameters;
}

class D3D9Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d3d9::ResetSystem();
        // Taken before anything is created, so the final comparison covers the fixture's own two
        // objects too.
        m_u32ObjectsBefore = d3d9::GetLiveObjectCount();
        m_pDirect3D        = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_pDirect3D, nullptr);
        // Kept as a member so that tests can pass the same record to Reset.
        m_Parameters = g_MakeWindowedParameters();
        ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                            &m_Parameters, &m_pDevice),
                  D3D_OK);
        d3d9::ClearCalls();
    }

    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when either pointer may still be
        // null.
        if (m_pDevice)
        {
            EXPECT_EQ(m_pDevice->Release(), 0u);
        }
        if (m_pDirect3D)
        {
            EXPECT_EQ(m_pDirect3D->Release(), 0u);
        }
        // Everything the test made was released.
        EXPECT_EQ(d3d9::GetLiveObjectCount(), m_u32ObjectsBefore);
        d3d9::ResetSystem();
    }

    IDirect3D9 *          m_pDirect3D = nullptr;
    IDirect3DDevice9 *    m_pDevice   = nullptr;
    D3DPRESENT_PARAMETERS m_Parameters{};
    TSU32                 m_u32ObjectsBefore = 0;
};

#endif
