#include "ts_d3d9raster.h"
#include <cstdlib>

#include "ts_d3d9control.h"
#include "ts_d3d9device.h"
#include "ts_shadermachine.h"
#include "ts_shaderprogram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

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
        constexpr TSU8  g_u8UsagePositionT = 9;
        constexpr TSU32 g_u32Subpixel      = 256; // 8 bits below the pixel
        constexpr TSF32 g_fGuardBand       = 16.0f;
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
                TSU32 const u32Size    = (a_u32FVF >> (16 + 2 * t)) & 3;
                TSU8 const  u8Floats   = u32Size == 0 ? 2 : u32Size == 1 ? 3 : u32Size == 2 ? 4 : 1;
                TSU8 const  arrType[5] = {0, DeclFloat1, DeclFloat2, DeclFloat3, DeclFloat4};
                Add(arrType[u8Floats], EShaderUsage_TexCoord, static_cast<TSU8>(t), static_cast<TSU16>(4 * u8Floats));
            }
            return arrElements;
        }

        TSU32 ElementBytes(TSU8 a_u8Type)
        {
            static constexpr TSU8 s_arrBytes[17] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
            return a_u8Type < 17 ? s_arrBytes[a_u8Type] : 0;
        }

        TSF32 HalfToFloat(TSU16 a_u16Half)
        {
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
            a_pfOut[0] = a_pfOut[1] = a_pfOut[2] = 0.0f;
            a_pfOut[3]                           = 1.0f;
            auto Read                            = [&](auto a_Value, TSU32 a_u32At)
            {
                std::memcpy(&a_Value, a_pBytes + a_u32At, sizeof(a_Value));
                return a_Value;
            };
            switch (a_u8Type)
            {
            case DeclFloat1:
            case DeclFloat2:
            case DeclFloat3:
            case DeclFloat4:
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

        // A vertex after the vertex stage: clip-space (or, pre-transformed,
        // screen) position and the varyings by the draw's varying keys.
        struct SVertex
        {
            TSF32 m_arrPos[4];
            TSF32 m_arrVary[g_u32ShaderMaxIO][4];
        };

        struct SVaryingKey
        {
            TSU8 m_u8Usage;
            TSU8 m_u8Index;
        };

        void Mul4(TSF32 const * a_pfV, D3DMATRIX const & a_M, TSF32 * a_pfOut)
        {
            for (TSU32 c = 0; c < 4; ++c)
                a_pfOut[c] =
                    a_pfV[0] * a_M.m[0][c] + a_pfV[1] * a_M.m[1][c] + a_pfV[2] * a_M.m[2][c] + a_pfV[3] * a_M.m[3][c];
        }

        TSF32 Saturate(TSF32 a_f)
        {
            return a_f > 0.0f ? (a_f < 1.0f ? a_f : 1.0f) : 0.0f;
        }

        TSU32 ToUnit8(TSF32 a_f)
        {
            return static_cast<TSU32>(Saturate(a_f) * 255.0f + 0.5f);
        }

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

        // The depth surface's layout: bytes per pixel, where the depth sits
        // and its largest value; zero bytes for a format the rasteriser does
        // not test against.
        struct SDepthLayout
        {
            TSU32 m_u32Bytes = 0;
            TSU32 m_u32Shift = 0;
            TSU32 m_u32Max   = 0;
        };

        SDepthLayout DepthLayout(D3DFORMAT a_enuFormat)
        {
            switch (a_enuFormat)
            {
            case D3DFMT_D16:
            case D3DFMT_D16_LOCKABLE:
                return {2, 0, 0xFFFF};
            case D3DFMT_D15S1:
                return {2, 1, 0x7FFF};
            case D3DFMT_D32:
                return {4, 0, 0xFFFFFFFFu};
            case D3DFMT_D24S8:
            case D3DFMT_D24X8:
            case D3DFMT_D24X4S4:
            case D3DFMT_D24FS8:
                return {4, 8, 0xFFFFFF};
            default:
                return {};
            }
        }

        TSU32 QuantiseDepth(TSF32 a_fZ, TSU32 a_u32Max)
        {
            if (!(a_fZ > 0.0f))
                return 0;
            if (a_fZ >= 1.0f)
                return a_u32Max;
            return static_cast<TSU32>(static_cast<TSF64>(a_fZ) * a_u32Max + 0.5);
        }

        TSF32 LinearToSrgb(TSF32 a_f)
        {
            a_f = Saturate(a_f);
            return a_f <= 0.0031308f ? a_f * 12.92f : 1.055f * ShaderPow(a_f, 1.0f / 2.4f) - 0.055f;
        }

        class CRasteriser
        {
        public:
            CRasteriser(SPipelineState const & a_State, SRasterDraw const & a_Draw) : m_State(a_State), m_Draw(a_Draw)
            {
            }

            void Run();

        private:
            bool SetUpTargets();
            void SetUpSamplers();
            bool ProcessVertices();
            void FixedVertex(TSF32 const (*a_pInputs)[4], SElement const * a_pElements, TSU32 a_u32Elements,
                             SVertex & a_Vertex);
            void DrawTriangle(SVertex const & a_A, SVertex const & a_B, SVertex const & a_C);
            void ClipAndDraw(SVertex const & a_A, SVertex const & a_B, SVertex const & a_C);
            void ToScreen(SVertex const & a_In, SVertex & a_Out) const;
            void RasteriseScreen(SVertex const & a_A, SVertex const & a_B, SVertex const & a_C);
            void ClipAndDrawLine(SVertex const & a_A, SVertex const & a_B);
            void RasteriseLine(SVertex const & a_A, SVertex const & a_B);
            void AddSinglePixel(TSI64 a_iX, TSI64 a_iY, SVertex const & a_A, SVertex const & a_B, TSF64 a_fT);
            void FlushQuads();
            void FixedPixels(TSU32 a_u32Quads);
            void WritePixel(TSU32 a_u32X, TSU32 a_u32Y, TSF32 const (*a_pColours)[4], TSU32 a_u32Colours, TSF32 a_fZ);

            SPipelineState const & m_State;
            SRasterDraw const &    m_Draw;
            TSU32 const *          m_pRS = m_State.m_arrRenderStates;

            // Targets.
            CSurface *   m_arrTargets[g_u32RenderTargets] = {};
            CSurface *   m_pDepth                         = nullptr;
            SDepthLayout m_DepthLayout;
            TSI32        m_iClipLeft = 0, m_iClipTop = 0, m_iClipRight = 0, m_iClipBottom = 0;

            // Programs and the machines that run them.
            D3DMATRIX                       m_WorldViewProjection{};
            SShaderProgram const *          m_pVertexProgram = nullptr;
            SShaderProgram const *          m_pPixelProgram  = nullptr;
            std::unique_ptr<CShaderMachine> m_pVertexMachine;
            std::unique_ptr<CShaderMachine> m_pPixelMachine;
            SShaderTexture                  m_arrTextures[g_u32Samplers];
            SShaderSampler                  m_arrSamplers[g_u32Samplers];

            // Vertices of the draw's range.
            std::vector<SVaryingKey> m_arrKeys;
            std::vector<SVertex>     m_arrVertices;
            bool                     m_bPreTransformed = false;

            // The triangle being drawn and its pending quads.
            bool  m_bFront     = true;
            TSF32 m_fDepthBias = 0.0f;
            TSU32 m_u32Quads   = 0;
            TSU32 m_arrQuadX[g_u32QuadsPerBatch];
            TSU32 m_arrQuadY[g_u32QuadsPerBatch];
            TSU8  m_arrQuadMask[g_u32QuadsPerBatch];
            TSF32 m_arrLaneZ[CShaderMachine::s_u32Lanes];
            TSF32 m_arrLaneVary[CShaderMachine::s_u32Lanes][g_u32ShaderMaxIO][4];
            TSF32 m_arrLaneColour[CShaderMachine::s_u32Lanes][g_u32RenderTargets][4];
            bool  m_arrLaneKilled[CShaderMachine::s_u32Lanes];
        };

        bool CRasteriser::SetUpTargets()
        {
            bool bAny = false;
            for (TSU32 i = 0; i < g_u32RenderTargets; ++i)
            {
                CSurface * pTarget = m_State.m_arrRenderTargets[i];
                if (pTarget && (pTarget->Desc().Format == D3DFMT_A8R8G8B8 || pTarget->Desc().Format == D3DFMT_X8R8G8B8))
                {
                    m_arrTargets[i] = pTarget;
                    bAny            = true;
                }
            }
            if (!bAny)
                return false;
            CSurface const & First = *(m_State.m_arrRenderTargets[0] ? m_State.m_arrRenderTargets[0] : m_arrTargets[0]);
            D3DVIEWPORT9 const & Viewport = m_State.m_Viewport;
            m_iClipLeft                   = static_cast<TSI32>(Viewport.X);
            m_iClipTop                    = static_cast<TSI32>(Viewport.Y);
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
                if (pTexture && MakeShaderTexture(pTexture, m_arrTextures[s]))
                    m_arrSamplers[s].m_pTexture = &m_arrTextures[s];
                for (TSU32 i = 0; i < g_u32SamplerStates; ++i)
                    m_arrSamplers[s].m_arrStates[i] = m_State.m_arrSamplerStates[s][i];
            }
        }

        void CRasteriser::FixedVertex(TSF32 const (*a_pInputs)[4], SElement const * a_pElements, TSU32 a_u32Elements,
                                      SVertex & a_Vertex)
        {
            TSF32 const * pPosition   = nullptr;
            TSF32 const * pNormal     = nullptr;
            TSF32 const   arrWhite[4] = {1, 1, 1, 1};
            TSF32 const   arrBlack[4] = {0, 0, 0, 0};
            TSF32 const * pDiffuse    = arrWhite;
            TSF32 const * pSpecular   = arrBlack;
            TSF32 const * arrTex[8]   = {};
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
                else if (Element.m_u8Usage == EShaderUsage_TexCoord && Element.m_u8UsageIndex < 8)
                    arrTex[Element.m_u8UsageIndex] = a_pInputs[e];
            }
            TSF32 const arrOrigin[4] = {0, 0, 0, 1};
            if (!pPosition)
                pPosition = arrOrigin;
            if (m_bPreTransformed)
            {
                // Screen x, y, z and 1/w as given.
                std::memcpy(a_Vertex.m_arrPos, pPosition, sizeof(a_Vertex.m_arrPos));
            }
            else
            {
                Mul4(pPosition, m_WorldViewProjection, a_Vertex.m_arrPos);
            }
            TSF32 arrColour[4] = {pDiffuse[0], pDiffuse[1], pDiffuse[2], pDiffuse[3]};
            if (!m_bPreTransformed && m_pRS[D3DRS_LIGHTING])
            {
                // Emissive and ambient, and the directional lights on the
                // world-space normal (the material's colours throughout).
                D3DMATERIAL9 const & Material      = m_State.m_Material;
                TSU32 const          u32Ambient    = m_pRS[D3DRS_AMBIENT];
                TSF32 const          arrAmbient[3] = {static_cast<TSF32>((u32Ambient >> 16) & 0xFF) / 255.0f,
                                                      static_cast<TSF32>((u32Ambient >> 8) & 0xFF) / 255.0f,
                                                      static_cast<TSF32>(u32Ambient & 0xFF) / 255.0f};
                TSF32 const          arrMatA[3]    = {Material.Ambient.r, Material.Ambient.g, Material.Ambient.b};
                TSF32 const          arrMatD[3]    = {Material.Diffuse.r, Material.Diffuse.g, Material.Diffuse.b};
                TSF32 const          arrMatE[3]    = {Material.Emissive.r, Material.Emissive.g, Material.Emissive.b};
                TSF32                arrN[4]       = {0, 0, 0, 0};
                if (pNormal)
                {
                    TSF32 const arrIn[4] = {pNormal[0], pNormal[1], pNormal[2], 0.0f};
                    Mul4(arrIn, m_State.m_arrWorld[0], arrN);
                    TSF32 const fLength = std::sqrt(arrN[0] * arrN[0] + arrN[1] * arrN[1] + arrN[2] * arrN[2]);
                    if (fLength > 0.0f)
                        for (TSU32 i = 0; i < 3; ++i)
                            arrN[i] /= fLength;
                }
                for (TSU32 c = 0; c < 3; ++c)
                    arrColour[c] = arrMatE[c] + arrAmbient[c] * arrMatA[c];
                for (TSU32 l = 0; l < g_u32Lights; ++l)
                {
                    D3DLIGHT9 const & Light = m_State.m_arrLights[l];
                    if (!m_State.m_arrLightEnabled[l] || Light.Type != D3DLIGHT_DIRECTIONAL)
                        continue;
                    TSF32 const fDot =
                        -(arrN[0] * Light.Direction.x + arrN[1] * Light.Direction.y + arrN[2] * Light.Direction.z);
                    TSF32 const arrLight[3]  = {Light.Diffuse.r, Light.Diffuse.g, Light.Diffuse.b};
                    TSF32 const arrLightA[3] = {Light.Ambient.r, Light.Ambient.g, Light.Ambient.b};
                    for (TSU32 c = 0; c < 3; ++c)
                        arrColour[c] += arrLightA[c] * arrMatA[c] + std::max(fDot, 0.0f) * arrLight[c] * arrMatD[c];
                }
                for (TSU32 c = 0; c < 3; ++c)
                    arrColour[c] = Saturate(arrColour[c]);
                arrColour[3] = Saturate(Material.Diffuse.a);
            }
            for (std::size_t k = 0; k < m_arrKeys.size(); ++k)
            {
                SVaryingKey const & Key  = m_arrKeys[k];
                TSF32 *             pOut = a_Vertex.m_arrVary[k];
                TSF32 const *       pIn  = arrOrigin;
                if (Key.m_u8Usage == EShaderUsage_Color)
                    pIn = Key.m_u8Index == 0 ? arrColour : pSpecular;
                else if (Key.m_u8Usage == EShaderUsage_TexCoord && arrTex[Key.m_u8Index])
                    pIn = arrTex[Key.m_u8Index];
                std::memcpy(pOut, pIn, 4 * sizeof(TSF32));
            }
        }

        bool CRasteriser::ProcessVertices()
        {
            // The elements and their streams.
            std::vector<SElement> arrElements;
            if (m_State.m_pDeclaration)
                for (D3DVERTEXELEMENT9 const & Element : m_State.m_pDeclaration->Elements())
                    arrElements.push_back({static_cast<TSU8>(Element.Stream), Element.Offset, Element.Type,
                                           Element.Usage, Element.UsageIndex});
            else
                arrElements = ElementsOfFVF(m_State.m_u32FVF);
            for (SElement const & Element : arrElements)
                if (Element.m_u8Usage == g_u8UsagePositionT)
                    m_bPreTransformed = true;
            if (m_bPreTransformed)
                m_pVertexProgram = nullptr;

            // The varyings: a vertex program's outputs, or what the fixed
            // function passes on.
            if (m_pVertexProgram)
            {
                for (SShaderDeclaration const & Output : m_pVertexProgram->m_arrOutputs)
                    if (!(Output.m_u8Usage == EShaderUsage_Position && Output.m_u8UsageIndex == 0))
                        m_arrKeys.push_back({Output.m_u8Usage, Output.m_u8UsageIndex});
                if (m_pVertexProgram->FindOutput(EShaderUsage_Position, 0) < 0)
                    return false;
            }
            else
            {
                m_arrKeys.push_back({EShaderUsage_Color, 0});
                m_arrKeys.push_back({EShaderUsage_Color, 1});
                for (TSU8 t = 0; t < 8; ++t)
                    m_arrKeys.push_back({EShaderUsage_TexCoord, t});
            }
            if (m_arrKeys.size() > g_u32ShaderMaxIO)
                m_arrKeys.resize(g_u32ShaderMaxIO);

            // The instance this draw is (instances are drawn one after the
            // other by the caller's loop below).
            TSU32 const u32Count = m_Draw.m_u32VertexCount;
            m_arrVertices.resize(u32Count);
            return true;
        }

        void CRasteriser::ToScreen(SVertex const & a_In, SVertex & a_Out) const
        {
            a_Out                    = a_In;
            D3DVIEWPORT9 const & V   = m_State.m_Viewport;
            TSF32 const          fRw = 1.0f / a_In.m_arrPos[3];
            a_Out.m_arrPos[0] =
                static_cast<TSF32>(V.X) + (1.0f + a_In.m_arrPos[0] * fRw) * (static_cast<TSF32>(V.Width) * 0.5f);
            a_Out.m_arrPos[1] =
                static_cast<TSF32>(V.Y) + (1.0f - a_In.m_arrPos[1] * fRw) * (static_cast<TSF32>(V.Height) * 0.5f);
            a_Out.m_arrPos[2] = V.MinZ + a_In.m_arrPos[2] * fRw * (V.MaxZ - V.MinZ);
            a_Out.m_arrPos[3] = fRw;
        }

        void CRasteriser::ClipAndDraw(SVertex const & a_A, SVertex const & a_B, SVertex const & a_C)
        {
            if (m_bPreTransformed)
            {
                RasteriseScreen(a_A, a_B, a_C);
                return;
            }
            // Sutherland-Hodgman against near, far, a small positive w and
            // the guard band; the distances are linear in clip space.
            auto Distance = [](SVertex const & a_V, TSU32 a_u32Plane) -> TSF32
            {
                TSF32 const * p = a_V.m_arrPos;
                switch (a_u32Plane)
                {
                case 0:
                    return p[2];
                case 1:
                    return p[3] - p[2];
                case 2:
                    return p[3] - 1e-6f;
                case 3:
                    return g_fGuardBand * p[3] - p[0];
                case 4:
                    return g_fGuardBand * p[3] + p[0];
                case 5:
                    return g_fGuardBand * p[3] - p[1];
                default:
                    return g_fGuardBand * p[3] + p[1];
                }
            };
            TSU32 const u32Floats  = 4 + 4 * static_cast<TSU32>(m_arrKeys.size());
            bool        bAllInside = true;
            for (TSU32 uPlane = 0; uPlane < 7; ++uPlane)
            {
                TSF32 const dA = Distance(a_A, uPlane), dB = Distance(a_B, uPlane), dC = Distance(a_C, uPlane);
                if (dA < 0.0f && dB < 0.0f && dC < 0.0f)
                    return; // wholly outside one plane
                bAllInside = bAllInside && dA >= 0.0f && dB >= 0.0f && dC >= 0.0f;
            }
            if (bAllInside)
            {
                SVertex arrInside[3];
                ToScreen(a_A, arrInside[0]);
                ToScreen(a_B, arrInside[1]);
                ToScreen(a_C, arrInside[2]);
                RasteriseScreen(arrInside[0], arrInside[1], arrInside[2]);
                return;
            }
            std::vector<SVertex> arrPolygon = {a_A, a_B, a_C}, arrNext;
            {
                for (TSU32 uPlane = 0; uPlane < 7 && !arrPolygon.empty(); ++uPlane)
                {
                    arrNext.clear();
                    for (std::size_t i = 0; i < arrPolygon.size(); ++i)
                    {
                        SVertex const & P  = arrPolygon[i];
                        SVertex const & Q  = arrPolygon[(i + 1) % arrPolygon.size()];
                        TSF32 const     dP = Distance(P, uPlane), dQ = Distance(Q, uPlane);
                        if (dP >= 0.0f)
                            arrNext.push_back(P);
                        if ((dP >= 0.0f) != (dQ >= 0.0f))
                        {
                            // Interpolate from the inside vertex, so that an
                            // edge two triangles share is cut at one point.
                            SVertex const & In  = dP >= 0.0f ? P : Q;
                            SVertex const & Out = dP >= 0.0f ? Q : P;
                            TSF32 const     dIn = dP >= 0.0f ? dP : dQ, dOut = dP >= 0.0f ? dQ : dP;
                            TSF32 const     t = dIn / (dIn - dOut);
                            SVertex         R;
                            TSF32 const *   pIn  = &In.m_arrPos[0];
                            TSF32 const *   pOut = &Out.m_arrPos[0];
                            TSF32 *         pR   = &R.m_arrPos[0];
                            for (TSU32 f = 0; f < u32Floats; ++f)
                                pR[f] = pIn[f] + t * (pOut[f] - pIn[f]);
                            arrNext.push_back(R);
                        }
                    }
                    arrPolygon.swap(arrNext);
                }
            }
            if (arrPolygon.size() < 3)
                return;
            std::vector<SVertex> arrScreen(arrPolygon.size());
            for (std::size_t i = 0; i < arrPolygon.size(); ++i)
                ToScreen(arrPolygon[i], arrScreen[i]);
            for (std::size_t i = 1; i + 1 < arrScreen.size(); ++i)
                RasteriseScreen(arrScreen[0], arrScreen[i], arrScreen[i + 1]);
        }

        TSI64 ToFixed(TSF32 a_f)
        {
            // Far outside any target (a pre-transformed vertex may be):
            // clamped, which only moves what draws nothing.
            TSF64 const f = std::clamp(static_cast<TSF64>(a_f), -1048576.0, 1048576.0);
            return static_cast<TSI64>(std::floor(f * g_u32Subpixel + 0.5));
        }

        TSI64 FloorDiv(TSI64 a, TSI64 b)
        {
            return a >= 0 ? a / b : -((-a + b - 1) / b);
        }

        void CRasteriser::RasteriseScreen(SVertex const & a_A, SVertex const & a_B, SVertex const & a_C)
        {
            if (!std::isfinite(a_A.m_arrPos[0] + a_A.m_arrPos[1] + a_B.m_arrPos[0] + a_B.m_arrPos[1] + a_C.m_arrPos[0] +
                               a_C.m_arrPos[1]))
                return;
            TSI64       Xa = ToFixed(a_A.m_arrPos[0]), Ya = ToFixed(a_A.m_arrPos[1]);
            TSI64       Xb = ToFixed(a_B.m_arrPos[0]), Yb = ToFixed(a_B.m_arrPos[1]);
            TSI64       Xc = ToFixed(a_C.m_arrPos[0]), Yc = ToFixed(a_C.m_arrPos[1]);
            TSI64 const iArea = (Xb - Xa) * (Yc - Ya) - (Yb - Ya) * (Xc - Xa);
            if (iArea == 0)
                return;
            // Clockwise on screen is a positive area and the front face.
            TSU32 const u32Cull = m_pRS[D3DRS_CULLMODE];
            if ((u32Cull == D3DCULL_CW && iArea > 0) || (u32Cull == D3DCULL_CCW && iArea < 0))
                return;
            m_bFront             = iArea > 0;
            SVertex const * pA   = &a_A;
            SVertex const * pB   = &a_B;
            SVertex const * pC   = &a_C;
            TSI64           Area = iArea;
            if (Area < 0)
            {
                std::swap(pB, pC);
                std::swap(Xb, Xc);
                std::swap(Yb, Yc);
                Area = -Area;
            }
            // Edge functions and their top-left bias: a sample on an edge is
            // inside only for a top or a left edge.
            struct SEdge
            {
                TSI64 m_iDx, m_iDy, m_iX0, m_iY0, m_iBias;
                TSI64 At(TSI64 x, TSI64 y) const { return m_iDx * (y - m_iY0) - m_iDy * (x - m_iX0) - m_iBias; }
            };
            auto MakeEdge = [](TSI64 x0, TSI64 y0, TSI64 x1, TSI64 y1)
            {
                TSI64 const dx = x1 - x0, dy = y1 - y0;
                bool const  bTopLeft = (dy == 0 && dx > 0) || dy < 0;
                return SEdge{dx, dy, x0, y0, bTopLeft ? 0 : 1};
            };
            SEdge const EdgeBC = MakeEdge(Xb, Yb, Xc, Yc); // weight of A
            SEdge const EdgeCA = MakeEdge(Xc, Yc, Xa, Ya); // weight of B
            SEdge const EdgeAB = MakeEdge(Xa, Ya, Xb, Yb); // weight of C

            TSI64 const iMinX = std::max<TSI64>(m_iClipLeft, -FloorDiv(-std::min({Xa, Xb, Xc}), g_u32Subpixel));
            TSI64 const iMinY = std::max<TSI64>(m_iClipTop, -FloorDiv(-std::min({Ya, Yb, Yc}), g_u32Subpixel));
            TSI64 const iMaxX = std::min<TSI64>(m_iClipRight - 1, FloorDiv(std::max({Xa, Xb, Xc}), g_u32Subpixel));
            TSI64 const iMaxY = std::min<TSI64>(m_iClipBottom - 1, FloorDiv(std::max({Ya, Yb, Yc}), g_u32Subpixel));
            if (iMinX > iMaxX || iMinY > iMaxY)
                return;

            // Depth bias, constant and slope-scaled.
            TSF32 fBias = 0.0f, fSlope = 0.0f;
            std::memcpy(&fBias, &m_pRS[D3DRS_DEPTHBIAS], 4);
            std::memcpy(&fSlope, &m_pRS[D3DRS_SLOPESCALEDEPTHBIAS], 4);
            m_fDepthBias = fBias;
            if (fSlope != 0.0f)
            {
                TSF64 const fArea = static_cast<TSF64>(Area) / (g_u32Subpixel * g_u32Subpixel);
                TSF64 const za = pA->m_arrPos[2], zb = pB->m_arrPos[2], zc = pC->m_arrPos[2];
                TSF64 const xa = pA->m_arrPos[0], ya = pA->m_arrPos[1];
                TSF64 const xb = pB->m_arrPos[0] - xa, yb = pB->m_arrPos[1] - ya;
                TSF64 const xc = pC->m_arrPos[0] - xa, yc = pC->m_arrPos[1] - ya;
                TSF64 const dzdx = ((zb - za) * yc - (zc - za) * yb) / fArea;
                TSF64 const dzdy = ((zc - za) * xb - (zb - za) * xc) / fArea;
                m_fDepthBias += static_cast<TSF32>(fSlope * std::max(std::fabs(dzdx), std::fabs(dzdy)));
            }

            TSU32 const u32Vary  = static_cast<TSU32>(m_arrKeys.size());
            TSF64 const fInvArea = 1.0 / static_cast<TSF64>(Area);
            for (TSI64 qy = iMinY & ~TSI64(1); qy <= iMaxY; qy += 2)
                for (TSI64 qx = iMinX & ~TSI64(1); qx <= iMaxX; qx += 2)
                {
                    TSU8 u8Mask = 0;
                    for (TSU32 l = 0; l < 4; ++l)
                    {
                        TSI64 const px = qx + (l & 1), py = qy + (l >> 1);
                        if (px < iMinX || px > iMaxX || py < iMinY || py > iMaxY)
                            continue;
                        TSI64 const sx = px * g_u32Subpixel, sy = py * g_u32Subpixel;
                        if (EdgeBC.At(sx, sy) >= 0 && EdgeCA.At(sx, sy) >= 0 && EdgeAB.At(sx, sy) >= 0)
                            u8Mask = static_cast<TSU8>(u8Mask | (1u << l));
                    }
                    if (!u8Mask)
                        continue;
                    TSU32 const q    = m_u32Quads;
                    m_arrQuadX[q]    = static_cast<TSU32>(qx);
                    m_arrQuadY[q]    = static_cast<TSU32>(qy);
                    m_arrQuadMask[q] = u8Mask;
                    for (TSU32 l = 0; l < 4; ++l)
                    {
                        // Every lane's attributes, the helpers' too, for the
                        // quad's derivatives.
                        TSI64 const sx = (qx + (l & 1)) * g_u32Subpixel, sy = (qy + (l >> 1)) * g_u32Subpixel;
                        TSF64 const la    = static_cast<TSF64>(EdgeBC.At(sx, sy) + EdgeBC.m_iBias) * fInvArea;
                        TSF64 const lb    = static_cast<TSF64>(EdgeCA.At(sx, sy) + EdgeCA.m_iBias) * fInvArea;
                        TSF64 const lc    = 1.0 - la - lb;
                        TSU32 const uLane = 4 * q + l;
                        m_arrLaneZ[uLane] =
                            static_cast<TSF32>(la * pA->m_arrPos[2] + lb * pB->m_arrPos[2] + lc * pC->m_arrPos[2]);
                        TSF64 const wa = la * pA->m_arrPos[3], wb = lb * pB->m_arrPos[3], wc = lc * pC->m_arrPos[3];
                        TSF64 const fSum  = wa + wb + wc;
                        TSF64 const fNorm = fSum != 0.0 ? 1.0 / fSum : 0.0;
                        for (TSU32 k = 0; k < u32Vary; ++k)
                            for (TSU32 c = 0; c < 4; ++c)
                                m_arrLaneVary[uLane][k][c] = static_cast<TSF32>(
                                    (wa * pA->m_arrVary[k][c] + wb * pB->m_arrVary[k][c] + wc * pC->m_arrVary[k][c]) *
                                    fNorm);
                    }
                    if (++m_u32Quads == g_u32QuadsPerBatch)
                        FlushQuads();
                }
            FlushQuads();
        }

        void CRasteriser::FixedPixels(TSU32 a_u32Quads)
        {
            TSU32 const u32Factor    = m_pRS[D3DRS_TEXTUREFACTOR];
            TSF32 const arrFactor[4] = {static_cast<TSF32>((u32Factor >> 16) & 0xFF) / 255.0f,
                                        static_cast<TSF32>((u32Factor >> 8) & 0xFF) / 255.0f,
                                        static_cast<TSF32>(u32Factor & 0xFF) / 255.0f,
                                        static_cast<TSF32>(u32Factor >> 24) / 255.0f};
            // The varyings the stages read, by their keys (a vertex program
            // may leave some out: white diffuse, black specular, zero
            // coordinates).
            auto Slot = [&](TSU8 a_u8Usage, TSU8 a_u8Index) -> TSI32
            {
                for (std::size_t k = 0; k < m_arrKeys.size(); ++k)
                    if (m_arrKeys[k].m_u8Usage == a_u8Usage && m_arrKeys[k].m_u8Index == a_u8Index)
                        return static_cast<TSI32>(k);
                return -1;
            };
            TSI32 const iDiffuse = Slot(EShaderUsage_Color, 0), iSpecular = Slot(EShaderUsage_Color, 1);
            TSI32       arrCoordSlot[8];
            for (TSU8 t = 0; t < 8; ++t)
                arrCoordSlot[t] = Slot(EShaderUsage_TexCoord, t);
            static constexpr TSF32 s_arrWhite[4] = {1, 1, 1, 1}, s_arrZero[4] = {0, 0, 0, 0};
            for (TSU32 uLane = 0; uLane < 4 * a_u32Quads; ++uLane)
            {
                TSF32 const * pDiffuse  = iDiffuse >= 0 ? m_arrLaneVary[uLane][iDiffuse] : s_arrWhite;
                TSF32 const * pSpecular = iSpecular >= 0 ? m_arrLaneVary[uLane][iSpecular] : s_arrZero;
                TSF32         arrCurrent[4], arrTemp[4] = {0, 0, 0, 0};
                std::memcpy(arrCurrent, pDiffuse, sizeof(arrCurrent));
                for (TSU32 s = 0; s < g_u32Stages; ++s)
                {
                    TSU32 const * pStage = m_State.m_arrStageStates[s];
                    if (pStage[D3DTSS_COLOROP] == D3DTOP_DISABLE)
                        break;
                    TSF32 arrTexel[4] = {1, 1, 1, 1};
                    if (m_arrSamplers[s].m_pTexture)
                    {
                        // The level of detail from the quad's texture
                        // coordinate differences.
                        TSU32 const                 u32Set = std::min<TSU32>(pStage[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7);
                        TSU32 const                 uQuad  = uLane & ~3u;
                        TSI32 const                 iSlot  = arrCoordSlot[u32Set];
                        TSF32 const *               pCoord = iSlot >= 0 ? m_arrLaneVary[uLane][iSlot] : s_arrZero;
                        TSF32 const *               p0     = iSlot >= 0 ? m_arrLaneVary[uQuad][iSlot] : s_arrZero;
                        TSF32 const *               p1     = iSlot >= 0 ? m_arrLaneVary[uQuad + 1][iSlot] : s_arrZero;
                        TSF32 const *               p2     = iSlot >= 0 ? m_arrLaneVary[uQuad + 2][iSlot] : s_arrZero;
                        SShaderTextureLevel const & Top    = m_arrSamplers[s].m_pTexture->m_arrLevels[0];
                        TSF32 const fW = static_cast<TSF32>(Top.m_u32Width), fH = static_cast<TSF32>(Top.m_u32Height);
                        TSF32 const dux = (p1[0] - p0[0]) * fW, dvx = (p1[1] - p0[1]) * fH;
                        TSF32 const duy = (p2[0] - p0[0]) * fW, dvy = (p2[1] - p0[1]) * fH;
                        TSF32 const fRho = std::max(std::sqrt(dux * dux + dvx * dvx), std::sqrt(duy * duy + dvy * dvy));
                        SampleShaderTexture(m_arrSamplers[s], pCoord, ShaderLog2(fRho), arrTexel);
                    }
                    auto Arg = [&](TSU32 a_u32Arg, TSF32 * a_pfOut)
                    {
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
                            pSource = arrFactor;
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
                    auto Op = [&](TSU32 a_u32Op, TSF32 const * a_p1, TSF32 const * a_p2, TSU32 c,
                                  TSF32 const * a_pTexel, TSF32 const * a_pDiffuse) -> TSF32
                    {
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
                            return a_p1[c] * a_pDiffuse[3] + a_p2[c] * (1.0f - a_pDiffuse[3]);
                        case 13:
                            return a_p1[c] * a_pTexel[3] + a_p2[c] * (1.0f - a_pTexel[3]);
                        case 14:
                            return a_p1[c] * arrFactor[3] + a_p2[c] * (1.0f - arrFactor[3]);
                        case 16:
                            return a_p1[c] * arrCurrent[3] + a_p2[c] * (1.0f - arrCurrent[3]);
                        default:
                            return a_p1[c] * a_p2[c];
                        }
                    };
                    TSF32 arrC1[4], arrC2[4], arrA1[4], arrA2[4], arrResult[4];
                    Arg(pStage[D3DTSS_COLORARG1], arrC1);
                    Arg(pStage[D3DTSS_COLORARG2], arrC2);
                    Arg(pStage[D3DTSS_ALPHAARG1], arrA1);
                    Arg(pStage[D3DTSS_ALPHAARG2], arrA2);
                    for (TSU32 c = 0; c < 3; ++c)
                        arrResult[c] = Op(pStage[D3DTSS_COLOROP], arrC1, arrC2, c, arrTexel, pDiffuse);
                    arrResult[3] = pStage[D3DTSS_ALPHAOP] == D3DTOP_DISABLE
                                       ? arrCurrent[3]
                                       : Op(pStage[D3DTSS_ALPHAOP], arrA1, arrA2, 3, arrTexel, pDiffuse);
                    if (pStage[D3DTSS_RESULTARG] == 5)
                        std::memcpy(arrTemp, arrResult, sizeof(arrTemp));
                    else
                        std::memcpy(arrCurrent, arrResult, sizeof(arrCurrent));
                }
                std::memcpy(m_arrLaneColour[uLane][0], arrCurrent, sizeof(arrCurrent));
                m_arrLaneKilled[uLane] = false;
            }
        }

        void CRasteriser::FlushQuads()
        {
            TSU32 const u32Quads = m_u32Quads;
            if (u32Quads == 0)
                return;
            m_u32Quads         = 0;
            TSU32 u32Colours   = 1;
            TSI32 iDepthOutput = -1;
            if (m_pPixelProgram)
            {
                SShaderProgram const & Program = *m_pPixelProgram;
                TSU32 const            u32In = Program.InputRegisters(), u32Out = Program.OutputRegisters();
                std::vector<TSF32>     arrIn(static_cast<std::size_t>(4) * u32Quads * 4 * std::max(u32In, 1u), 0.0f);
                std::vector<TSF32>     arrOut(static_cast<std::size_t>(4) * u32Quads * 4 * std::max(u32Out, 1u), 0.0f);
                std::vector<TSF32>     arrPos(static_cast<std::size_t>(4) * u32Quads * 2);
                std::vector<TSF32>     arrFace(static_cast<std::size_t>(4) * u32Quads, m_bFront ? 1.0f : -1.0f);
                for (SShaderDeclaration const & Input : Program.m_arrInputs)
                {
                    std::size_t k = 0;
                    while (k < m_arrKeys.size() && !(m_arrKeys[k].m_u8Usage == Input.m_u8Usage &&
                                                     m_arrKeys[k].m_u8Index == Input.m_u8UsageIndex))
                        ++k;
                    if (k == m_arrKeys.size())
                        continue;
                    for (TSU32 uLane = 0; uLane < 4 * u32Quads; ++uLane)
                        std::memcpy(&arrIn[(static_cast<std::size_t>(uLane) * u32In + Input.m_u8Register) * 4],
                                    m_arrLaneVary[uLane][k], 4 * sizeof(TSF32));
                }
                for (TSU32 uLane = 0; uLane < 4 * u32Quads; ++uLane)
                {
                    arrPos[2 * uLane]     = static_cast<TSF32>(m_arrQuadX[uLane / 4] + (uLane & 1));
                    arrPos[2 * uLane + 1] = static_cast<TSF32>(m_arrQuadY[uLane / 4] + ((uLane >> 1) & 1));
                }
                bool arrKilled[CShaderMachine::s_u32Lanes] = {};
                m_pPixelMachine->RunQuads(u32Quads, arrIn.data(), arrOut.data(), arrPos.data(), arrFace.data(),
                                          arrKilled);
                u32Colours = 0;
                TSI32 arrColourReg[g_u32RenderTargets];
                for (TSU32 i = 0; i < g_u32RenderTargets; ++i)
                {
                    arrColourReg[i] = Program.FindOutput(EShaderUsage_Color, static_cast<TSU8>(i));
                    if (arrColourReg[i] >= 0)
                        u32Colours = i + 1;
                }
                iDepthOutput = Program.FindOutput(EShaderUsage_Depth, 0);
                for (TSU32 uLane = 0; uLane < 4 * u32Quads; ++uLane)
                {
                    for (TSU32 i = 0; i < u32Colours; ++i)
                    {
                        if (arrColourReg[i] < 0)
                            std::fill(m_arrLaneColour[uLane][i], m_arrLaneColour[uLane][i] + 4, 0.0f);
                        else
                            std::memcpy(m_arrLaneColour[uLane][i],
                                        &arrOut[(static_cast<std::size_t>(uLane) * u32Out + arrColourReg[i]) * 4],
                                        4 * sizeof(TSF32));
                    }
                    if (iDepthOutput >= 0)
                        m_arrLaneZ[uLane] = arrOut[(static_cast<std::size_t>(uLane) * u32Out + iDepthOutput) * 4];
                    m_arrLaneKilled[uLane] = arrKilled[uLane];
                }
            }
            else
                FixedPixels(u32Quads);
            for (TSU32 q = 0; q < u32Quads; ++q)
                for (TSU32 l = 0; l < 4; ++l)
                {
                    TSU32 const uLane = 4 * q + l;
                    if (!(m_arrQuadMask[q] & (1u << l)) || m_arrLaneKilled[uLane])
                        continue;
                    TSF32 const fZ = iDepthOutput >= 0 ? m_arrLaneZ[uLane] : m_arrLaneZ[uLane] + m_fDepthBias;
                    WritePixel(m_arrQuadX[q] + (l & 1), m_arrQuadY[q] + (l >> 1), m_arrLaneColour[uLane], u32Colours,
                               fZ);
                }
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

        void CRasteriser::WritePixel(TSU32 a_u32X, TSU32 a_u32Y, TSF32 const (*a_pColours)[4], TSU32 a_u32Colours,
                                     TSF32 a_fZ)
        {
            // Alpha test on the first colour.
            if (m_pRS[D3DRS_ALPHATESTENABLE] &&
                !Compare(m_pRS[D3DRS_ALPHAFUNC], ToUnit8(a_pColours[0][3]), m_pRS[D3DRS_ALPHAREF] & 0xFF))
                return;
            // Depth test and write.
            if (m_pDepth && m_pRS[D3DRS_ZENABLE])
            {
                TSU8 * pPixel = m_pDepth->Bits() + static_cast<std::size_t>(a_u32Y) * m_pDepth->Pitch() +
                                static_cast<std::size_t>(a_u32X) * m_DepthLayout.m_u32Bytes;
                TSU32 u32Stored = 0;
                std::memcpy(&u32Stored, pPixel, m_DepthLayout.m_u32Bytes);
                TSU32 const u32Mask = m_DepthLayout.m_u32Max << m_DepthLayout.m_u32Shift;
                TSU32 const u32Old  = (u32Stored & u32Mask) >> m_DepthLayout.m_u32Shift;
                TSF32 const fZ      = std::clamp(a_fZ, m_State.m_Viewport.MinZ, m_State.m_Viewport.MaxZ);
                TSU32 const u32New  = QuantiseDepth(fZ, m_DepthLayout.m_u32Max);
                if (!Compare(m_pRS[D3DRS_ZFUNC], u32New, u32Old))
                    return;
                if (m_pRS[D3DRS_ZWRITEENABLE])
                {
                    u32Stored = (u32Stored & ~u32Mask) | (u32New << m_DepthLayout.m_u32Shift);
                    std::memcpy(pPixel, &u32Stored, m_DepthLayout.m_u32Bytes);
                }
            }
            TSU32 const            u32Factor   = m_pRS[D3DRS_BLENDFACTOR];
            TSF32 const            arrConst[4] = {static_cast<TSF32>((u32Factor >> 16) & 0xFF) / 255.0f,
                                                  static_cast<TSF32>((u32Factor >> 8) & 0xFF) / 255.0f,
                                                  static_cast<TSF32>(u32Factor & 0xFF) / 255.0f,
                                                  static_cast<TSF32>(u32Factor >> 24) / 255.0f};
            static constexpr TSU32 s_arrWriteMask[g_u32RenderTargets] = {
                D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3};
            for (TSU32 i = 0; i < g_u32RenderTargets; ++i)
            {
                CSurface * pTarget = m_arrTargets[i];
                if (!pTarget || (i >= a_u32Colours && i > 0))
                    continue;
                TSU32 const u32WriteMask = m_pRS[s_arrWriteMask[i]] & 0xF;
                if (!u32WriteMask)
                    continue;
                TSU8 * pPixel = pTarget->Bits() + static_cast<std::size_t>(a_u32Y) * pTarget->Pitch() +
                                static_cast<std::size_t>(a_u32X) * 4;
                TSU32 u32Old;
                std::memcpy(&u32Old, pPixel, 4);
                TSF32 arrSrc[4];
                for (TSU32 c = 0; c < 4; ++c)
                    arrSrc[c] = Saturate(a_pColours[i][c]);
                TSF32 arrOut[4] = {arrSrc[0], arrSrc[1], arrSrc[2], arrSrc[3]};
                if (m_pRS[D3DRS_ALPHABLENDENABLE])
                {
                    TSF32 const arrDst[4] = {
                        static_cast<TSF32>((u32Old >> 16) & 0xFF) / 255.0f,
                        static_cast<TSF32>((u32Old >> 8) & 0xFF) / 255.0f, static_cast<TSF32>(u32Old & 0xFF) / 255.0f,
                        pTarget->Desc().Format == D3DFMT_X8R8G8B8 ? 1.0f : static_cast<TSF32>(u32Old >> 24) / 255.0f};
                    bool const bSeparate = m_pRS[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
                    TSU32      u32SrcF = m_pRS[D3DRS_SRCBLEND], u32DstF = m_pRS[D3DRS_DESTBLEND];
                    // Both-source-alpha sets the destination's factor too.
                    if (u32SrcF == 12)
                        u32DstF = 13;
                    else if (u32SrcF == 13)
                        u32DstF = 12;
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        TSU32 uS = u32SrcF, uD = u32DstF, uOp = m_pRS[D3DRS_BLENDOP];
                        if (c == 3 && bSeparate)
                        {
                            uS  = m_pRS[D3DRS_SRCBLENDALPHA];
                            uD  = m_pRS[D3DRS_DESTBLENDALPHA];
                            uOp = m_pRS[D3DRS_BLENDOPALPHA];
                        }
                        TSF32 const fS = arrSrc[c] * BlendFactor(uS, arrSrc, arrDst, arrConst, c);
                        TSF32 const fD = arrDst[c] * (uD == 12   ? 1.0f - arrSrc[3]
                                                      : uD == 13 ? arrSrc[3]
                                                                 : BlendFactor(uD, arrSrc, arrDst, arrConst, c));
                        arrOut[c] = uOp == 4 || uOp == 5 ? BlendOp(uOp, arrSrc[c], arrDst[c]) : BlendOp(uOp, fS, fD);
                    }
                }
                if (m_pRS[D3DRS_SRGBWRITEENABLE])
                    for (TSU32 c = 0; c < 3; ++c)
                        arrOut[c] = LinearToSrgb(arrOut[c]);
                TSU32 const arrShift[4] = {16, 8, 0, 24};
                TSU32       u32New      = u32Old;
                for (TSU32 c = 0; c < 4; ++c)
                    if (u32WriteMask & (1u << c))
                        u32New = (u32New & ~(0xFFu << arrShift[c])) | (ToUnit8(arrOut[c]) << arrShift[c]);
                if (pTarget->Desc().Format == D3DFMT_X8R8G8B8)
                    u32New |= 0xFF000000u;

                std::memcpy(pPixel, &u32New, 4);
            }
        }

        void CRasteriser::ClipAndDrawLine(SVertex const & a_A, SVertex const & a_B)
        {
            m_bFront = true;
            if (m_bPreTransformed)
            {
                RasteriseLine(a_A, a_B);
                return;
            }
            // The segment's part inside near, far, positive w and the guard
            // band, by its parameter range.
            TSF32 t0 = 0.0f, t1 = 1.0f;
            for (TSU32 uPlane = 0; uPlane < 7; ++uPlane)
            {
                auto Distance = [uPlane](TSF32 const * p) -> TSF32
                {
                    switch (uPlane)
                    {
                    case 0:
                        return p[2];
                    case 1:
                        return p[3] - p[2];
                    case 2:
                        return p[3] - 1e-6f;
                    case 3:
                        return g_fGuardBand * p[3] - p[0];
                    case 4:
                        return g_fGuardBand * p[3] + p[0];
                    case 5:
                        return g_fGuardBand * p[3] - p[1];
                    default:
                        return g_fGuardBand * p[3] + p[1];
                    }
                };
                TSF32 const dA = Distance(a_A.m_arrPos), dB = Distance(a_B.m_arrPos);
                if (dA < 0.0f && dB < 0.0f)
                    return;
                if (dA < 0.0f)
                    t0 = std::max(t0, dA / (dA - dB));
                else if (dB < 0.0f)
                    t1 = std::min(t1, dA / (dA - dB));
            }
            if (!(t0 < t1))
                return;
            TSU32 const u32Floats = 4 + 4 * static_cast<TSU32>(m_arrKeys.size());
            SVertex     A, B, SA, SB;
            for (TSU32 f = 0; f < u32Floats; ++f)
            {
                TSF32 const a = (&a_A.m_arrPos[0])[f], b = (&a_B.m_arrPos[0])[f];
                (&A.m_arrPos[0])[f] = a + t0 * (b - a);
                (&B.m_arrPos[0])[f] = a + t1 * (b - a);
            }
            ToScreen(A, SA);
            ToScreen(B, SB);
            RasteriseLine(SA, SB);
        }

        void CRasteriser::AddSinglePixel(TSI64 a_iX, TSI64 a_iY, SVertex const & a_A, SVertex const & a_B, TSF64 a_fT)
        {
            // A quad of one pixel: its helpers repeat it, so that its
            // derivatives are zero.
            if (a_iX < m_iClipLeft || a_iX >= m_iClipRight || a_iY < m_iClipTop || a_iY >= m_iClipBottom)
                return;
            TSU32 const q    = m_u32Quads;
            m_arrQuadX[q]    = static_cast<TSU32>(a_iX);
            m_arrQuadY[q]    = static_cast<TSU32>(a_iY);
            m_arrQuadMask[q] = 1;
            TSF64 const wa = (1.0 - a_fT) * a_A.m_arrPos[3], wb = a_fT * a_B.m_arrPos[3];
            TSF64 const fNorm   = wa + wb != 0.0 ? 1.0 / (wa + wb) : 0.0;
            TSU32 const u32Vary = static_cast<TSU32>(m_arrKeys.size());
            for (TSU32 l = 0; l < 4; ++l)
            {
                TSU32 const uLane = 4 * q + l;
                m_arrLaneZ[uLane] = static_cast<TSF32>((1.0 - a_fT) * a_A.m_arrPos[2] + a_fT * a_B.m_arrPos[2]);
                for (TSU32 k = 0; k < u32Vary; ++k)
                    for (TSU32 c = 0; c < 4; ++c)
                        m_arrLaneVary[uLane][k][c] =
                            static_cast<TSF32>((wa * a_A.m_arrVary[k][c] + wb * a_B.m_arrVary[k][c]) * fNorm);
            }
            if (++m_u32Quads == g_u32QuadsPerBatch)
                FlushQuads();
        }

        void CRasteriser::RasteriseLine(SVertex const & a_A, SVertex const & a_B)
        {
            TSF64 const xa = a_A.m_arrPos[0], ya = a_A.m_arrPos[1], xb = a_B.m_arrPos[0], yb = a_B.m_arrPos[1];
            if (!std::isfinite(xa + ya + xb + yb) ||
                std::fabs(xa) + std::fabs(ya) + std::fabs(xb) + std::fabs(yb) > 4.0e6)
                return;
            m_fDepthBias = 0.0f;
            std::memcpy(&m_fDepthBias, &m_pRS[D3DRS_DEPTHBIAS], 4);
            // Along the major axis, the pixel centres from the start up to,
            // not including, the end; the minor coordinate rounded.
            bool const  bXMajor = std::fabs(xb - xa) >= std::fabs(yb - ya);
            TSF64 const s0 = bXMajor ? xa : ya, s1 = bXMajor ? xb : yb;
            TSF64 const m0 = bXMajor ? ya : xa, m1 = bXMajor ? yb : xb;
            if (s0 == s1)
                return;
            TSF64 const fLo = std::min(s0, s1), fHi = std::max(s0, s1);
            TSI64       iLo = static_cast<TSI64>(std::ceil(fLo)), iHi = static_cast<TSI64>(std::ceil(fHi));
            TSI64 const iClipLo = bXMajor ? m_iClipLeft : m_iClipTop, iClipHi = bXMajor ? m_iClipRight : m_iClipBottom;
            iLo = std::max(iLo, iClipLo);
            iHi = std::min(iHi, iClipHi);
            for (TSI64 i = iLo; i < iHi; ++i)
            {
                TSF64 const t = (static_cast<TSF64>(i) - s0) / (s1 - s0);
                TSI64 const j = static_cast<TSI64>(std::floor(m0 + t * (m1 - m0) + 0.5));
                AddSinglePixel(bXMajor ? i : j, bXMajor ? j : i, a_A, a_B, t);
            }
            FlushQuads();
        }

        void CRasteriser::DrawTriangle(SVertex const & a_A, SVertex const & a_B, SVertex const & a_C)
        {
            ClipAndDraw(a_A, a_B, a_C);
        }

        void CRasteriser::Run()
        {
            if (!SetUpTargets())
                return;
            std::string                        strError;
            static thread_local SShaderProgram s_VertexProgram, s_PixelProgram;
            if (m_State.m_pVertexShader &&
                ReadShaderProgram(m_State.m_pVertexShader->Tokens().data(), s_VertexProgram, strError))
                m_pVertexProgram = &s_VertexProgram;
            else if (m_State.m_pVertexShader)
                return; // a program without code draws nothing
            if (m_State.m_pPixelShader &&
                ReadShaderProgram(m_State.m_pPixelShader->Tokens().data(), s_PixelProgram, strError))
                m_pPixelProgram = &s_PixelProgram;
            else if (m_State.m_pPixelShader)
                return;
            if (!ProcessVertices())
                return;
            // The fixed-function transform as one matrix, multiplied once a
            // draw in a fixed order.
            D3DMATRIX WorldView{};
            for (TSU32 r = 0; r < 4; ++r)
            {
                Mul4(m_State.m_arrWorld[0].m[r], m_State.m_View, WorldView.m[r]);
                Mul4(WorldView.m[r], m_State.m_Projection, m_WorldViewProjection.m[r]);
            }
            SetUpSamplers();
            if (m_pVertexProgram)
            {
                m_pVertexMachine = std::make_unique<CShaderMachine>(*m_pVertexProgram);
                m_pVertexMachine->SetConstantsF(&m_State.m_arrVertexF[0][0], g_u32VertexConstantsF);
                m_pVertexMachine->SetConstantsI(&m_State.m_arrVertexI[0][0], g_u32ConstantsIB);
                m_pVertexMachine->SetConstantsB(m_State.m_arrVertexB, g_u32ConstantsIB);
            }
            if (m_pPixelProgram)
            {
                m_pPixelMachine = std::make_unique<CShaderMachine>(*m_pPixelProgram);
                m_pPixelMachine->SetConstantsF(&m_State.m_arrPixelF[0][0], g_u32PixelConstantsF);
                m_pPixelMachine->SetConstantsI(&m_State.m_arrPixelI[0][0], g_u32ConstantsIB);
                m_pPixelMachine->SetConstantsB(m_State.m_arrPixelB, g_u32ConstantsIB);
                for (TSU32 s = 0; s < g_u32Samplers; ++s)
                    m_pPixelMachine->SetSampler(s, m_arrSamplers[s]);
            }

            std::vector<SElement> arrElements;
            if (m_State.m_pDeclaration)
                for (D3DVERTEXELEMENT9 const & Element : m_State.m_pDeclaration->Elements())
                    arrElements.push_back({static_cast<TSU8>(Element.Stream), Element.Offset, Element.Type,
                                           Element.Usage, Element.UsageIndex});
            else
                arrElements = ElementsOfFVF(m_State.m_u32FVF);
            TSU32 const u32Elements = static_cast<TSU32>(std::min<std::size_t>(arrElements.size(), g_u32ShaderMaxIO));

            TSU32 const        u32Freq0     = m_Draw.m_arrStreams[0].m_u32Freq;
            TSU32 const        u32Instances = (u32Freq0 & D3DSTREAMSOURCE_INDEXEDDATA) && m_Draw.m_pIndices
                                                  ? std::max<TSU32>(u32Freq0 & 0x3FFFFFFFu, 1)
                                                  : 1;
            TSU32 const        u32Count     = m_Draw.m_u32VertexCount;
            std::vector<TSF32> arrIn, arrOut;
            TSU32 const        u32In   = m_pVertexProgram ? std::max(m_pVertexProgram->InputRegisters(), 1u) : 0;
            TSU32 const        u32Out  = m_pVertexProgram ? std::max(m_pVertexProgram->OutputRegisters(), 1u) : 0;
            TSI32 const        iPosOut = m_pVertexProgram ? m_pVertexProgram->FindOutput(EShaderUsage_Position, 0) : -1;
            for (TSU32 uInstance = 0; uInstance < u32Instances; ++uInstance)
            {
                // The vertex stage over the draw's vertex range, a batch at
                // a time.
                for (TSU32 uFirst = 0; uFirst < u32Count; uFirst += CShaderMachine::s_u32Lanes)
                {
                    TSU32 const uBatch = std::min(CShaderMachine::s_u32Lanes, u32Count - uFirst);
                    TSF32       arrFetched[CShaderMachine::s_u32Lanes][g_u32ShaderMaxIO][4];
                    for (TSU32 v = 0; v < uBatch; ++v)
                    {
                        TSU64 const u64Vertex = static_cast<TSU64>(m_Draw.m_u32FirstVertex) + uFirst + v;
                        for (TSU32 e = 0; e < u32Elements; ++e)
                        {
                            SElement const &      Element    = arrElements[e];
                            SRasterStream const & Stream     = m_Draw.m_arrStreams[Element.m_u8Stream & 7];
                            TSU64                 u64Element = u64Vertex;
                            if (Stream.m_u32Freq & D3DSTREAMSOURCE_INSTANCEDATA)
                                u64Element = uInstance / std::max<TSU32>(Stream.m_u32Freq & 0x3FFFFFFFu, 1);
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
                            FixedVertex(arrFetched[v], arrElements.data(), u32Elements, m_arrVertices[uFirst + v]);
                        continue;
                    }
                    arrIn.assign(static_cast<std::size_t>(uBatch) * u32In * 4, 0.0f);
                    arrOut.assign(static_cast<std::size_t>(uBatch) * u32Out * 4, 0.0f);
                    for (SShaderDeclaration const & Input : m_pVertexProgram->m_arrInputs)
                        for (TSU32 e = 0; e < u32Elements; ++e)
                            if (arrElements[e].m_u8Usage == Input.m_u8Usage &&
                                arrElements[e].m_u8UsageIndex == Input.m_u8UsageIndex)
                            {
                                for (TSU32 v = 0; v < uBatch; ++v)
                                    std::memcpy(&arrIn[(static_cast<std::size_t>(v) * u32In + Input.m_u8Register) * 4],
                                                arrFetched[v][e], 4 * sizeof(TSF32));
                                break;
                            }
                    m_pVertexMachine->RunVertices(uBatch, arrIn.data(), arrOut.data());
                    for (TSU32 v = 0; v < uBatch; ++v)
                    {
                        SVertex &     Vertex = m_arrVertices[uFirst + v];
                        TSF32 const * pOut   = &arrOut[static_cast<std::size_t>(v) * u32Out * 4];
                        std::memcpy(Vertex.m_arrPos, pOut + 4 * iPosOut, sizeof(Vertex.m_arrPos));
                        for (std::size_t k = 0; k < m_arrKeys.size(); ++k)
                        {
                            TSI32 const iReg =
                                m_pVertexProgram->FindOutput(m_arrKeys[k].m_u8Usage, m_arrKeys[k].m_u8Index);
                            std::memcpy(Vertex.m_arrVary[k], pOut + 4 * iReg, 4 * sizeof(TSF32));
                        }
                    }
                }

                // Primitive assembly: points, lines and triangles.
                TSU32 const u32Primitives = m_Draw.m_u32Primitives;
                auto        Index         = [&](TSU32 a_u32I) -> TSI64
                {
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
                auto Vertex = [&](TSU32 a_u32I) -> SVertex const *
                {
                    TSI64 const i = Index(a_u32I);
                    return i >= 0 && i < static_cast<TSI64>(u32Count) ? &m_arrVertices[static_cast<std::size_t>(i)]
                                                                      : nullptr;
                };
                if (m_Draw.m_enuType <= D3DPT_LINESTRIP)
                {
                    m_bFront = true;
                    std::memcpy(&m_fDepthBias, &m_pRS[D3DRS_DEPTHBIAS], 4);
                    for (TSU32 p = 0; p < u32Primitives; ++p)
                    {
                        TSU32 const     i0 = m_Draw.m_enuType == D3DPT_LINELIST ? 2 * p : p;
                        SVertex const * pA = Vertex(i0);
                        if (m_Draw.m_enuType == D3DPT_POINTLIST)
                        {
                            // A point of one pixel: the centre nearest to it.
                            if (!pA)
                                continue;
                            SVertex S = *pA;
                            if (!m_bPreTransformed)
                            {
                                TSF32 const * c = pA->m_arrPos;
                                if (!(c[2] >= 0.0f && c[2] <= c[3] && c[3] > 0.0f))
                                    continue;
                                ToScreen(*pA, S);
                            }
                            if (std::isfinite(S.m_arrPos[0] + S.m_arrPos[1]) && std::fabs(S.m_arrPos[0]) < 4.0e6 &&
                                std::fabs(S.m_arrPos[1]) < 4.0e6)
                                AddSinglePixel(static_cast<TSI64>(std::floor(S.m_arrPos[0] + 0.5f)),
                                               static_cast<TSI64>(std::floor(S.m_arrPos[1] + 0.5f)), S, S, 0.0);
                            continue;
                        }
                        SVertex const * pB = Vertex(i0 + 1);
                        if (pA && pB)
                            ClipAndDrawLine(*pA, *pB);
                    }
                    FlushQuads();
                    continue;
                }
                for (TSU32 p = 0; p < u32Primitives; ++p)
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
                        return;
                    }
                    SVertex const *pA = Vertex(i0), *pB = Vertex(i1), *pC = Vertex(i2);
                    if (pA && pB && pC)
                        DrawTriangle(*pA, *pB, *pC);
                }
            }
        }
    } // namespace raster

    namespace
    {
        // Off until the software drawing is fast enough for every frame of
        // the sanitizer trees: a program asks for it with KALDER_RASTER=1
        // (or a screenshot), a test through SetRasterising.
        int g_iRasterising = -1;
    } // namespace

    bool IsRasterising()
    {
        if (g_iRasterising < 0)
        {
            char const * pcRaster = std::getenv("KALDER_RASTER");
            char const * pcShot   = std::getenv("KALDER_SCREENSHOT");
            g_iRasterising        = (pcRaster && *pcRaster && *pcRaster != '0') || (pcShot && *pcShot) ? 1 : 0;
        }
        return g_iRasterising == 1;
    }

    void SetRasterising(bool a_bOn)
    {
        g_iRasterising = a_bOn ? 1 : 0;
    }

    void RasterDraw(SPipelineState const & a_State, SRasterDraw const & a_Draw)
    {
        if (!IsRasterising())
            return;
        raster::CRasteriser Rasteriser(a_State, a_Draw);
        Rasteriser.Run();
    }
} // namespace d3d9
