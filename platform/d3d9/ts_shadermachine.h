#ifndef TS_SHADERMACHINE_H_INCLUDED
#define TS_SHADERMACHINE_H_INCLUDED

// The shader machine: runs a decoded program (ts_shaderprogram.h) on a batch
// of vertices or on 2 x 2 quads of pixels, with the constants, samplers and
// textures it is given. Lanes run together, an instruction at a time over
// the whole batch, so that a pixel program sees its quad's neighbours
// (derivatives and mip selection) and the interpretation costs once per
// batch, not per lane.
//
// Every result is IEEE single precision in a fixed order, so that the same
// inputs give the same bits everywhere. Faults of a program have defined
// results: an unwritten temporary reads zero, a relative read outside its
// file reads zero, a texture without memory samples (0, 0, 0, 0), and a
// run stops after its step budget (each executed instruction a step, counted
// once per batch), leaving what it wrote.

#include "platform/wintypes/ts_wintypes.h"

#include "d3d9_export.h"

#include <memory>
#include <vector>

struct IDirect3DBaseTexture9;

namespace d3d9
{
    struct SShaderProgram;

    // One level of one face of a texture: texels in `m_u32Format`
    // (a D3DFORMAT value), rows `m_u32RowPitch` bytes apart (rows of 4 x 4
    // blocks for DXT), slices `m_u32SlicePitch` apart.
    struct SShaderTextureLevel
    {
        TSU32        m_u32Width      = 0;
        TSU32        m_u32Height     = 0;
        TSU32        m_u32Depth      = 1;
        TSU32        m_u32RowPitch   = 0;
        TSU32        m_u32SlicePitch = 0;
        TSU8 const * m_pBits         = nullptr;
    };

    // A texture as the sampler reads it: levels face by face (index
    // face * levels + level); six faces for a cube (+x, -x, +y, -y, +z, -z).
    struct SShaderTexture
    {
        TSU32                            m_u32Format = 0;
        TSU32                            m_u32Kind   = 0; // 0 2D, 1 cube, 2 volume
        TSU32                            m_u32Levels = 0;
        std::vector<SShaderTextureLevel> m_arrLevels;
    };

    // The view of one of the stand-in's textures (2D, cube or volume): its
    // levels' memory as it is now, valid while the texture lives. False for
    // anything else.
    D3D9_EXPORT bool MakeShaderTexture(IDirect3DBaseTexture9 * a_pTexture, SShaderTexture & a_Texture);

    // The sampler states a lookup honours, by their D3DSAMPLERSTATETYPE
    // values (address u/v/w 1-3, border colour 4, mag/min/mip filter 5-7, LOD
    // bias 8, max mip level 9, sRGB read 11).
    struct SShaderSampler
    {
        SShaderTexture const * m_pTexture      = nullptr;
        TSU32                  m_arrStates[14] = {0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0};
    };

    // A texel lookup as the machine makes it, for tests and for the device:
    // the filtered colour at coordinates `a_pfCoord` (u, v, w or a cube
    // direction) for the level of detail `a_fLod` (log2 of texels per pixel,
    // before the sampler's bias; the magnification filter where the biased
    // value is 0 or less, the levels from the sampler's max mip level on).
    D3D9_EXPORT void SampleShaderTexture(SShaderSampler const & a_Sampler, TSF32 const * a_pfCoord, TSF32 a_fLod,
                                         TSF32 * a_pfColor);
    // Whether a texture can be sampled: it has its levels (six faces of each
    // for a cube), none of them empty. A texture that is not reads (0, 0, 0, 0).
    D3D9_EXPORT bool ShaderTextureIsWhole(SShaderTexture const * a_pTexture);
    // SampleShaderTexture for a sampler whose texture is known whole, as the
    // machine knows it for every lane of an instruction.
    D3D9_EXPORT void SampleWholeShaderTexture(SShaderSampler const & a_Sampler, TSF32 const * a_pfCoord, TSF32 a_fLod,
                                              TSF32 * a_pfColor);
    // SampleWholeShaderTexture at a level of detail of 0 for `a_u32Lanes`
    // lanes at once: lane l's coordinates are a_arrCoord[0..2][l], its
    // colour goes to a_arrColor[0..3][l]. What the sampler alone decides
    // (the filter, the level, the format's read) is found once for them all.
    D3D9_EXPORT void SampleWholeShaderTextureLanes(SShaderSampler const & a_Sampler, TSF32 const * const a_arrCoord[3],
                                                   TSU32 a_u32Lanes, TSF32 * const a_arrColor[4]);
    // SampleWholeShaderTexture at one level of detail `a_fLod` for
    // `a_u32Lanes` lanes at once (a pixel quad's), coordinates and colours
    // as for SampleWholeShaderTextureLanes: the filter, the levels and their
    // blend are found once for them all.
    D3D9_EXPORT void SampleWholeShaderTextureLanesAt(SShaderSampler const & a_Sampler,
                                                     TSF32 const * const a_arrCoord[3], TSU32 a_u32Lanes, TSF32 a_fLod,
                                                     TSF32 * const a_arrColor[4]);
    // SampleWholeShaderTextureLanesAt for each quad of `a_u32Lanes` lanes
    // (four a quad, the last one perhaps fewer), quad q at its level of
    // detail a_pfQuadLod[q]: the same colours, with the quads whose levels
    // of detail choose the same levels and filter sampled together.
    D3D9_EXPORT void SampleWholeShaderTextureQuads(SShaderSampler const & a_Sampler, TSF32 const * const a_arrCoord[3],
                                                   TSU32 a_u32Lanes, TSF32 const * a_pfQuadLod,
                                                   TSF32 * const a_arrColor[4]);
    // Whether the level of detail can change what a lookup through the
    // sampler reads: a texture of one level whose magnifying and minifying
    // filters are both point or both linear reads the same texels at any
    // level of detail, so the machine need not find it.
    D3D9_EXPORT bool ShaderSampleReadsLod(SShaderSampler const & a_Sampler);
    // Whether the lanes' lookups find their texel positions, and the
    // bilinear 8-bit and float ones weigh their corners, eight lanes at a
    // time (where the processor has AVX2; on by default there): the same
    // bits either way, the switch for tests that check it.
    D3D9_EXPORT void SetShaderWideSampling(bool a_bOn);
    D3D9_EXPORT bool IsShaderWideSampling();
    // Whether the machines made from now on run the programs they know by
    // their fixed paths (on by default): the same bits either way, the
    // switch for tests that compare the two ways.
    D3D9_EXPORT void SetShaderFixedPaths(bool a_bOn);
    D3D9_EXPORT bool AreShaderFixedPathsOn();
    // The colour of one texel (RGBA, before sRGB), (0, 0, 0, 0) outside.
    D3D9_EXPORT void FetchShaderTexel(SShaderTexture const & a_Texture, TSU32 a_u32Face, TSU32 a_u32Level, TSU32 a_u32X,
                                      TSU32 a_u32Y, TSU32 a_u32Z, TSF32 * a_pfColor);

    // Where a pixel program's outputs go, lane by lane: lane l's output
    // register m_pu32Registers[i] is written to the four floats at
    // m_pfLanes + l * m_u32Stride + m_pu32Offsets[i], for i below
    // `m_u32Named` (a register the program does not have writes zeros).
    struct SShaderLaneOutputs
    {
        TSF32 *       m_pfLanes       = nullptr;
        TSU32         m_u32Stride     = 0;
        TSU32 const * m_pu32Registers = nullptr;
        TSU32 const * m_pu32Offsets   = nullptr;
        TSU32         m_u32Named      = 0;
    };

    class D3D9_EXPORT CShaderMachine
    {
    public:
        // Lanes that run together: vertices of a batch, or 16 quads.
        static constexpr TSU32 s_u32Lanes = 64;

        // The program must outlive the machine.
        explicit CShaderMachine(SShaderProgram const & a_Program);
        ~CShaderMachine();
        CShaderMachine(CShaderMachine const &)             = delete;
        CShaderMachine & operator=(CShaderMachine const &) = delete;

        // The register files the program reads (copied by reference: they
        // must live while the machine runs). Fewer registers than a file has
        // read as zero beyond them.
        void SetConstantsF(TSF32 const * a_pfValues, TSU32 a_u32Registers);
        void SetConstantsI(TSI32 const * a_piValues, TSU32 a_u32Registers);
        void SetConstantsB(TSI32 const * a_piValues, TSU32 a_u32Registers);
        void SetSampler(TSU32 a_u32Index, SShaderSampler const & a_Sampler);
        // Steps of one batch before it stops (default 1 << 22).
        void SetStepLimit(TSU64 a_u64Steps);
        // Whether the last batch ran out of steps.
        bool RanOutOfSteps() const;
        // Whether the program reads vPos or vFace: a pixel run of one that
        // reads neither never reads the positions and faces it is given.
        bool ReadsPosition() const;
        bool ReadsFace() const;
        // Whether the machine knows the program as one it runs by a fixed
        // path of its own, which gives the general run's bits: the
        // screen-space shadow mask's programs (the split's map, and the
        // split's map with the terrain's variance map, of four taps or one,
        // and the variance map alone), taken for a batch whose samplers read
        // whole 2D textures at a level of detail of 0; and the default
        // material lit by the ambient harmonics and the sun through the
        // shadow mask with a colour map, with two point lights and a
        // constant self-illumination or with neither, and its depth pass
        // for the shadow maps, taken for every batch the step limit lets run
        // whole.
        bool RunsFixedPath() const;

        // A vertex program on `a_u32Count` vertices: inputs by the program's
        // input registers (float4 each, vertex after vertex), outputs the
        // same by its output registers.
        void RunVertices(TSU32 a_u32Count, TSF32 const * a_pfInputs, TSF32 * a_pfOutputs);
        // A pixel program on `a_u32Quads` quads (lanes top-left, top-right,
        // bottom-left, bottom-right): inputs and outputs as for vertices,
        // `a_pfPositions` the lanes' vPos (x, y; may be null), `a_pfFaces`
        // their vFace (may be null: front), and `a_pbKilled` (may be null)
        // set for each lane that texkill removed.
        void RunQuads(TSU32 a_u32Quads, TSF32 const * a_pfInputs, TSF32 * a_pfOutputs,
                      TSF32 const * a_pfPositions = nullptr, TSF32 const * a_pfFaces = nullptr,
                      bool * a_pbKilled = nullptr);

        // RunQuads with the inputs read and the outputs written where the
        // caller keeps them: component c of lane l's input register
        // a_pu32Registers[i] is the float at a_pfLanes + l * a_u32LaneStride
        // + (a_pu32Offsets[i] + c) * a_u32ComponentStride, for i below
        // `a_u32Named`; the registers not named read zero. Lanes in rows
        // (a lane stride of 1: one row of every lane's value a component)
        // are read a row at a time. The outputs go where `a_Outputs` names
        // them.
        void RunQuadsFrom(TSU32 a_u32Quads, TSF32 const * a_pfLanes, TSU32 a_u32LaneStride, TSU32 a_u32ComponentStride,
                          TSU32 const * a_pu32Registers, TSU32 const * a_pu32Offsets, TSU32 a_u32Named,
                          SShaderLaneOutputs const & a_Outputs, TSF32 const * a_pfPositions = nullptr,
                          TSF32 const * a_pfFaces = nullptr, bool * a_pbKilled = nullptr);

    private:
        struct SState;
        std::unique_ptr<SState> m_pState;
    };
} // namespace d3d9

#endif
