// The mixer's immediate draws: caller-owned vertex arrays drawn from user
// memory with a fixed set of device states around the draw. Only lighting
// and alpha blending are put back afterwards; the draw's own result is
// returned.

#include <cstdio>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxmixer.h"

namespace
{
    typedef eCGfxShared G;

    // Bytes from one vertex to the next, as handed to the device's draw calls. They are plain
    // numbers and not sizeof results, so a vertex record that changes size needs its constant
    // changed with it.
    constexpr TSU32 g_u32StrideVector  = 12;
    constexpr TSU32 g_u32StrideVector4 = 16;
    constexpr TSU32 g_u32StrideTLCol   = 20;
    // One stride serves the three textured vertex records, because DrawTextured passes it whatever
    // vertex format it is given. A record of another size could not go through that method.
    constexpr TSU32 g_u32StrideTex     = 32;

    // Alpha testing off: mode 1, reference 0, function always.
    constexpr G::eSGfxAlphaTestData g_AlphaTestOff = {0, G::eECmpFunc_Always};

    // The device's draw calls take non-const pointers, so constness is cast away here. No vertices
    // are copied: the array has to stay alive and unchanged until the draw call returns.
    template <typename T> void * Data(bTValArray<T> const & a_arrItems)
    {
        return const_cast<T *>(a_arrItems.GetArray());
    }
    // A count of zero or below becomes 0. Without this a negative count would turn into a huge
    // unsigned one and pass the minimum checks in the draws.
    template <typename T> TSU32 Count(bTValArray<T> const & a_arrItems)
    {
        return a_arrItems.GetCount() > 0 ? static_cast<TSU32>(a_arrItems.GetCount()) : 0;
    }

    // Turns the yes/no depth argument of the short overloads into a compare function. With true, a
    // fragment at equal depth still passes; with false the compare lets everything through. Depth
    // writing is a separate setting that this does not touch.
    G::eECmpFunc DepthFunc(bool a_bDepthTest)
    {
        return a_bDepthTest ? G::eECmpFunc_LessEqual : G::eECmpFunc_Always;
    }

    // The primitives `a_u32Count` vertices or indices make, 0 for none or
    // for a type outside 1..6.
    TSU32 PrimitiveCount(G::eEPrimitiveType a_enuType, TSU32 a_u32Count)
    {
        // There is no default case, so a value outside the enumeration falls through to the final
        // return of 0.
        switch (a_enuType)
        {
        case G::eEPrimitiveType_PointList:
            return a_u32Count;
        case G::eEPrimitiveType_LineList:
            // Integer division drops a vertex without a partner: 5 vertices make 2 lines.
            return a_u32Count / 2;
        case G::eEPrimitiveType_LineStrip:
            // Each vertex after the first adds a line, so 4 vertices make 3. The test keeps 0 - 1
            // from wrapping to 4294967295.
            return a_u32Count >= 1 ? a_u32Count - 1 : 0;
        case G::eEPrimitiveType_TriangleList:
            // Leftover vertices are dropped: 7 make 2 triangles.
            return a_u32Count / 3;
        case G::eEPrimitiveType_TriangleStrip:
        case G::eEPrimitiveType_TriangleFan:
            // The first triangle takes three vertices and each further vertex adds one, so 5 make
            // 3. Exactly 2 give 0, and the test stops smaller counts from wrapping below zero.
            return a_u32Count >= 2 ? a_u32Count - 2 : 0;
        }
        return 0;
    }

    // Saves lighting and alpha blending and puts them back when it ends.
    class CSavedStates
    {
    public:
        // Reads the lighting state before switching it off; the other order would save the value
        // just set. Blending is not read here, so SaveBlending has to follow before the draw
        // changes it.
        explicit CSavedStates(eCAPIDevice & a_Device) : m_Device(a_Device)
        {
            m_Device.GetLighting(&m_bLighting);
            m_Device.SetLighting(false);
        }
        // Must run before the first SetAlphaBlending of a draw. If it is left out, the destructor
        // writes the member's initial false instead of the state the device had.
        void SaveBlending() { m_Device.GetAlphaBlending(&m_bBlending); }
        // Runs when the draw method returns, after the return expression has been evaluated, so
        // the draw is issued with the temporary states and its result is already held. Blend
        // factors are not saved, only the on/off switch.
        ~CSavedStates()
        {
            m_Device.SetLighting(m_bLighting);
            m_Device.SetAlphaBlending(m_bBlending);
        }
        // Copying is forbidden because a second object would write the saved states back a second
        // time, at the end of its own life.
        CSavedStates(CSavedStates const &)             = delete;
        CSavedStates & operator=(CSavedStates const &) = delete;

    private:
        // Held by reference, so the device has to outlive this object.
        eCAPIDevice & m_Device;
        bool          m_bLighting = false;
        bool          m_bBlending = false;
    };
} // namespace

// --- coloured draws in world space -------------------------------------------------------

bEResult eCGfxMixerAdmin::DrawColoured(G::eEPrimitiveType a_enuType, TSU32 a_u32Primitives,
                                       bTValArray<bCVector> const & a_arrVertices, bTValArray<TSU16> const * a_pIndices,
                                       TSU32 a_u32Colour, G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite)
{
    // The pointer is not tested here: the public draws calling this method check it first, and
    // they also work out the primitive count. A new caller has to do both.
    eCAPIDevice & Device = *m_pAPIDevice;
    CSavedStates  Saved(Device);
    Device.SetColorFactor(a_u32Colour);
    Saved.SaveBlending();
    // Alpha sits in the top byte, so this comparison asks whether it is below 255. 0x80ff0000 is
    // smaller and gets blended; 0xff000000 and everything above it is drawn opaque.
    if (a_u32Colour < 0xff000000u)
    {
        Device.SetAlphaBlending(true);
        Device.SetBlending(G::eEBlending_SrcAlpha, G::eEBlending_InvSrcAlpha);
    }
    else
    {
        Device.SetAlphaBlending(false);
        // Source times one plus destination times zero: the drawn colour simply replaces what is
        // there.
        Device.SetBlending(G::eEBlending_One, G::eEBlending_Zero);
    }
    Device.SetAlphaTesting(G::eEAlphaTest_Off, g_AlphaTestOff);
    // SelectArg1 passes its first argument on unchanged, so stage 0 yields the colour factor set
    // above and the texture argument has no effect. The next line does the same for alpha, which
    // the blending depends on.
    Device.SetColorCalc(0, G::eETexOperation_SelectArg1, G::eETexArgument_TFactor, G::eETexArgument_Texture);
    Device.SetAlphaCalc(0, G::eETexOperation_SelectArg1, G::eETexArgument_TFactor, G::eETexArgument_Texture);
    // Disabling stage 1 ends the chain after stage 0, so stage settings left by an earlier draw
    // cannot alter the colour.
    Device.SetColorCalc(1, G::eETexOperation_Disable, G::eETexArgument_Current, G::eETexArgument_Texture);
    Device.SetVertexProgram(eEFVF_Position, true, true);
    Device.SetPixelProgram(0);
    Device.SetDepthTesting(a_enuDepthTest);
    Device.SetDepthWrite(a_bDepthWrite ? G::eEWrite_On : G::eEWrite_Off);
    // With indices, the primitive count comes from the index array while the vertex count
    // describes the whole vertex array, starting at 0. Each index therefore has to be below that
    // vertex count.
    if (a_pIndices)
        return Device.DrawIndexedUP(a_enuType, 0, Count(a_arrVertices), a_u32Primitives, Data(*a_pIndices),
                                    Data(a_arrVertices), g_u32StrideVector);
    return Device.DrawUP(a_enuType, a_u32Primitives, Data(a_arrVertices), g_u32StrideVector);
}

bEResult eCGfxMixerAdmin::DrawLineList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour,
                                       G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite)
{
    // Checked before any device call, so a refused draw leaves all device states as they were.
    if (!m_pAPIDevice || Count(a_arrVertices) < 2)
        return bEResult_False;
    // An odd last vertex is ignored: 5 vertices draw 2 lines.
    return DrawColoured(G::eEPrimitiveType_LineList, Count(a_arrVertices) / 2, a_arrVertices, nullptr, a_u32Colour,
                        a_enuDepthTest, a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawPointList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour,
                                        G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite)
{
    if (!m_pAPIDevice || Count(a_arrVertices) < 1)
        return bEResult_False;
    return DrawColoured(G::eEPrimitiveType_PointList, Count(a_arrVertices), a_arrVertices, nullptr, a_u32Colour,
                        a_enuDepthTest, a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawTriangleList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour,
                                           G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite)
{
    if (!m_pAPIDevice || Count(a_arrVertices) < 3)
        return bEResult_False;
    return DrawColoured(G::eEPrimitiveType_TriangleList, Count(a_arrVertices) / 3, a_arrVertices, nullptr, a_u32Colour,
                        a_enuDepthTest, a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawIndexedTriangleList(bTValArray<bCVector> const & a_arrVertices,
                                                  bTValArray<TSU16> const & a_arrIndices, TSU32 a_u32Colour,
                                                  G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite)
{
    // The minimum applies to the indices, not the vertices, since triangles are formed from index
    // triples. Four vertices with 6 indices draw 2 triangles.
    if (!m_pAPIDevice || Count(a_arrIndices) < 3)
        return bEResult_False;
    return DrawColoured(G::eEPrimitiveType_TriangleList, Count(a_arrIndices) / 3, a_arrVertices, &a_arrIndices,
                        a_u32Colour, a_enuDepthTest, a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawLineList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour, bool a_bDepthTest,
                                       bool a_bDepthWrite)
{
    // DepthFunc returns the compare enumeration, and that type selects the other overload. Passing
    // the bool on would make this method call itself without end.
    return DrawLineList(a_arrVertices, a_u32Colour, DepthFunc(a_bDepthTest), a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawPointList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour,
                                        bool a_bDepthTest, bool a_bDepthWrite)
{
    return DrawPointList(a_arrVertices, a_u32Colour, DepthFunc(a_bDepthTest), a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawTriangleList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour,
                                           bool a_bDepthTest, bool a_bDepthWrite)
{
    return DrawTriangleList(a_arrVertices, a_u32Colour, DepthFunc(a_bDepthTest), a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawIndexedTriangleList(bTValArray<bCVector> const & a_arrVertices,
                                                  bTValArray<TSU16> const & a_arrIndices, TSU32 a_u32Colour,
                                                  bool a_bDepthTest, bool a_bDepthWrite)
{
    return DrawIndexedTriangleList(a_arrVertices, a_arrIndices, a_u32Colour, DepthFunc(a_bDepthTest), a_bDepthWrite);
}

// --- pre-transformed lines ---------------------------------------------------------------

bEResult eCGfxMixerAdmin::DrawTransformedLines(TSU32 a_u32FVF, G::eETexArgument a_enuArgument, void const * a_pVertices,
                                               TSI32 a_iCount, TSU32 a_u32Stride, TSU32 a_u32Colour, bool a_bSetColour,
                                               G::eECmpFunc a_enuDepthTest)
{
    // The count arrives signed and unfiltered from the array. This test also turns away negative
    // values, so the cast to unsigned in the draw call gets at least 2.
    if (!m_pAPIDevice || a_iCount < 2)
        return bEResult_False;
    eCAPIDevice & Device = *m_pAPIDevice;
    CSavedStates  Saved(Device);
    // The colour's alpha does not switch blending on: these lines are
    // always opaque.
    if (a_bSetColour)
        Device.SetColorFactor(a_u32Colour);
    // Has to stand before the next line, which overwrites the blending state being saved.
    Saved.SaveBlending();
    Device.SetAlphaBlending(false);
    Device.SetBlending(G::eEBlending_One, G::eEBlending_Zero);
    Device.SetAlphaTesting(G::eEAlphaTest_Off, g_AlphaTestOff);
    // The caller's argument decides where the colour comes from: the vertex's own diffuse colour,
    // or the one colour factor for all lines.
    Device.SetColorCalc(0, G::eETexOperation_SelectArg1, a_enuArgument, G::eETexArgument_Texture);
    Device.SetColorCalc(1, G::eETexOperation_Disable, G::eETexArgument_Current, G::eETexArgument_Texture);
    // Only the depth compare is set on this path. Depth writing keeps whatever setting the device
    // already has.
    Device.SetDepthTesting(a_enuDepthTest);
    Device.SetVertexProgram(a_u32FVF, true, true);
    Device.SetPixelProgram(0);
    return Device.DrawUP(G::eEPrimitiveType_LineList, static_cast<TSU32>(a_iCount) / 2, const_cast<void *>(a_pVertices),
                         a_u32Stride);
}

bEResult eCGfxMixerAdmin::DrawTLLineList(bTValArray<G::eSTLColVertex> const & a_arrVertices,
                                         G::eECmpFunc                         a_enuDepthTest)
{
    // The colour comes from the vertices, so the 0 is a placeholder: the false after it keeps the
    // colour factor from being set.
    return DrawTransformedLines(eEFVF_TransformedDiffuse, G::eETexArgument_Diffuse, a_arrVertices.GetArray(),
                                a_arrVertices.GetCount(), g_u32StrideTLCol, 0, false, a_enuDepthTest);
}

bEResult eCGfxMixerAdmin::DrawTLLineList(bTValArray<bCVector4> const & a_arrVertices, TSU32 a_u32Colour,
                                         G::eECmpFunc a_enuDepthTest)
{
    // These vertices carry no colour, so the true makes the given colour the factor that stage 0
    // reads.
    return DrawTransformedLines(eEFVF_Transformed, G::eETexArgument_TFactor, a_arrVertices.GetArray(),
                                a_arrVertices.GetCount(), g_u32StrideVector4, a_u32Colour, true, a_enuDepthTest);
}

bEResult eCGfxMixerAdmin::DrawTLLineList(bTValArray<G::eSTLColVertex> const & a_arrVertices, bool a_bDepthTest)
{
    return DrawTLLineList(a_arrVertices, DepthFunc(a_bDepthTest));
}

bEResult eCGfxMixerAdmin::DrawTLLineList(bTValArray<bCVector4> const & a_arrVertices, TSU32 a_u32Colour,
                                         bool a_bDepthTest)
{
    return DrawTLLineList(a_arrVertices, a_u32Colour, DepthFunc(a_bDepthTest));
}

// --- blended pre-transformed primitives --------------------------------------------------

bEResult eCGfxMixerAdmin::DrawBlended(G::eEPrimitiveType a_enuType, TSU32 a_u32Primitives,
                                      bTValArray<G::eSTLColVertex> const & a_arrVertices,
                                      bTValArray<TSU16> const * a_pIndices, bool a_bFogOff)
{
    // As in DrawColoured, the callers have already tested the pointer and computed the primitive
    // count.
    eCAPIDevice & Device = *m_pAPIDevice;
    // Fog is outside what CSavedStates restores, so after a draw with this flag it stays off until
    // someone sets it again. Without the flag the current fog applies.
    if (a_bFogOff)
    {
        G::eSGfxFogData Fog;
        Fog.m_bEnabled = false;
        Device.SetFog(Fog);
    }
    CSavedStates Saved(Device);
    Saved.SaveBlending();
    // Blending is on whatever the colours are. The alpha comes from each vertex's diffuse colour
    // through the stage 0 alpha setting below, so one primitive can fade from corner to corner.
    Device.SetAlphaBlending(true);
    Device.SetBlending(G::eEBlending_SrcAlpha, G::eEBlending_InvSrcAlpha);
    Device.SetAlphaTesting(G::eEAlphaTest_Off, g_AlphaTestOff);
    Device.SetColorCalc(0, G::eETexOperation_SelectArg1, G::eETexArgument_Diffuse, G::eETexArgument_Texture);
    Device.SetColorCalc(1, G::eETexOperation_Disable, G::eETexArgument_Current, G::eETexArgument_Texture);
    Device.SetAlphaCalc(0, G::eETexOperation_SelectArg1, G::eETexArgument_Diffuse, G::eETexArgument_Texture);
    Device.SetAlphaCalc(1, G::eETexOperation_Disable, G::eETexArgument_Current, G::eETexArgument_Texture);
    Device.SetDiffuseMaterialSource(G::eEMaterialColorSrc_Color1);
    Device.SetVertexProgram(eEFVF_TransformedDiffuse, true, true);
    Device.SetPixelProgram(0);
    if (a_pIndices)
        return Device.DrawIndexedUP(a_enuType, 0, Count(a_arrVertices), a_u32Primitives, Data(*a_pIndices),
                                    Data(a_arrVertices), g_u32StrideTLCol);
    return Device.DrawUP(a_enuType, a_u32Primitives, Data(a_arrVertices), g_u32StrideTLCol);
}

bEResult eCGfxMixerAdmin::BlendTLTriangleList(bTValArray<G::eSTLColVertex> const & a_arrVertices)
{
    if (!m_pAPIDevice || Count(a_arrVertices) < 3)
        return bEResult_False;
    return DrawBlended(G::eEPrimitiveType_TriangleList, Count(a_arrVertices) / 3, a_arrVertices, nullptr, true);
}

bEResult eCGfxMixerAdmin::BlendTLIndexedTriangleList(bTValArray<G::eSTLColVertex> const & a_arrVertices,
                                                     bTValArray<TSU16> const &            a_arrIndices)
{
    if (!m_pAPIDevice || Count(a_arrIndices) < 3)
        return bEResult_False;
    // The last argument leaves fog as the device has it, unlike the two non-indexed blended draws,
    // which switch it off.
    return DrawBlended(G::eEPrimitiveType_TriangleList, Count(a_arrIndices) / 3, a_arrVertices, &a_arrIndices, false);
}

bEResult eCGfxMixerAdmin::BlendTL(bTValArray<G::eSTLColVertex> const & a_arrVertices, G::eEPrimitiveType a_enuType)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // The range test relies on the enumeration running in order from PointList to TriangleFan. A
    // type added outside that span would be refused here.
    if (a_enuType < G::eEPrimitiveType_PointList || a_enuType > G::eEPrimitiveType_TriangleFan)
    {
        // Nothing was drawn, and the caller is told so.
        char acText[160];
        // snprintf cuts the text to the buffer and ends it with a zero, so a longer message would
        // be shortened and not overrun.
        std::snprintf(acText, sizeof(acText),
                      "The method eCGfxMixerAdmin::BlendTL detected an improper usage! \nHint:primitive type %d is "
                      "not 1..6 !!! ",
                      static_cast<int>(a_enuType));
        g_OutputDebugString(acText);
        return bEResult_False;
    }
    // Unlike the list draws, this one treats too few vertices as success: a triangle strip of 2
    // gives 0 primitives and returns bEResult_Ok. A fan of 6 gives 4 and is drawn.
    TSU32 const u32Primitives = PrimitiveCount(a_enuType, Count(a_arrVertices));
    // Too few vertices for one primitive: nothing to draw.
    if (u32Primitives == 0)
        return bEResult_Ok;
    return DrawBlended(a_enuType, u32Primitives, a_arrVertices, nullptr, true);
}

// --- textured draws ----------------------------------------------------------------------

bEResult eCGfxMixerAdmin::DrawTextured(TSU32 a_u32FVF, G::eEPrimitiveType a_enuType, void const * a_pVertices,
                                       TSI32 a_iVertices, bTValArray<TSU16> const * a_pIndices,
                                       bool a_bResetPixelProgram)
{
    TSU32 const u32Vertices = a_iVertices > 0 ? static_cast<TSU32>(a_iVertices) : 0;
    // The number of elements that form primitives: indices if there are any, otherwise vertices.
    TSU32 const u32Count    = a_pIndices ? Count(*a_pIndices) : u32Vertices;
    // The callers pass only triangle types, and each of those makes at least one primitive from 3
    // elements, so the count computed below is never 0.
    if (!m_pAPIDevice || u32Count < 3)
        return bEResult_False;
    eCAPIDevice & Device = *m_pAPIDevice;
    // No CSavedStates is used here: lighting, blending, depth and texture stages stay as the
    // caller set them. This method changes only the vertex program and, on request, the pixel
    // program.
    Device.SetVertexProgram(a_u32FVF, true, true);
    if (a_bResetPixelProgram)
        Device.SetPixelProgram(0);
    // The same count means different things by type: 6 elements are 2 triangles as a list but 4 as
    // a strip or fan.
    TSU32 const u32Primitives = PrimitiveCount(a_enuType, u32Count);
    void *      pVertices     = const_cast<void *>(a_pVertices);
    if (a_pIndices)
        return Device.DrawIndexedUP(a_enuType, 0, u32Vertices, u32Primitives, Data(*a_pIndices), pVertices,
                                    g_u32StrideTex);
    return Device.DrawUP(a_enuType, u32Primitives, pVertices, g_u32StrideTex);
}

// One textured draw of each vertex record, primitive type and form.
#define TS_MIXER_TEXTURED(NAME, VERTEX, FVF, TYPE)                                                                     \
    bEResult eCGfxMixerAdmin::NAME(bTValArray<G::VERTEX> const & a_arrVertices)                                        \
    {                                                                                                                  \
        return DrawTextured(FVF, G::TYPE, a_arrVertices.GetArray(), a_arrVertices.GetCount(), nullptr, true);          \
    }
// The indexed form differs only in handing over the index array, which then decides the primitive
// count.
#define TS_MIXER_TEXTURED_INDEXED(NAME, VERTEX, FVF, TYPE)                                                             \
    bEResult eCGfxMixerAdmin::NAME(bTValArray<G::VERTEX> const & a_arrVertices,                                        \
                                   bTValArray<TSU16> const &     a_arrIndices)                                         \
    {                                                                                                                  \
        return DrawTextured(FVF, G::TYPE, a_arrVertices.GetArray(), a_arrVertices.GetCount(), &a_arrIndices, true);    \
    }

// Several names repeat with different vertex records, so the array's element type picks the
// overload. Each line has to pair a record with the vertex format that describes its layout, as
// DrawTextured takes an untyped pointer and cannot check it.
TS_MIXER_TEXTURED(DrawTriangleList, eSTexVertex, eEFVF_PositionNormalTex1, eEPrimitiveType_TriangleList)
TS_MIXER_TEXTURED(DrawTriangleFan, eSTexVertex, eEFVF_PositionNormalTex1, eEPrimitiveType_TriangleFan)
TS_MIXER_TEXTURED(DrawTriangleStrip, eSTexVertex, eEFVF_PositionNormalTex1, eEPrimitiveType_TriangleStrip)
TS_MIXER_TEXTURED_INDEXED(DrawIndexedTriangleList, eSTexVertex, eEFVF_PositionNormalTex1, eEPrimitiveType_TriangleList)
TS_MIXER_TEXTURED_INDEXED(DrawIndexedTriangleFan, eSTexVertex, eEFVF_PositionNormalTex1, eEPrimitiveType_TriangleFan)
TS_MIXER_TEXTURED_INDEXED(DrawIndexedTriangleStrip, eSTexVertex, eEFVF_PositionNormalTex1,
                          eEPrimitiveType_TriangleStrip)

TS_MIXER_TEXTURED(DrawTLTriangleFan, eSTLTexVertex, eEFVF_TransformedTex2, eEPrimitiveType_TriangleFan)
TS_MIXER_TEXTURED(DrawTLTriangleStrip, eSTLTexVertex, eEFVF_TransformedTex2, eEPrimitiveType_TriangleStrip)
TS_MIXER_TEXTURED_INDEXED(DrawTLIndexedTriangleList, eSTLTexVertex, eEFVF_TransformedTex2, eEPrimitiveType_TriangleList)
TS_MIXER_TEXTURED_INDEXED(DrawTLIndexedTriangleFan, eSTLTexVertex, eEFVF_TransformedTex2, eEPrimitiveType_TriangleFan)
TS_MIXER_TEXTURED_INDEXED(DrawTLIndexedTriangleStrip, eSTLTexVertex, eEFVF_TransformedTex2,
                          eEPrimitiveType_TriangleStrip)

TS_MIXER_TEXTURED(DrawTLTriangleList, eSTLTexDiffuseVertex, eEFVF_TransformedDiffuseTex1Coord3,
                  eEPrimitiveType_TriangleList)
TS_MIXER_TEXTURED(DrawTLTriangleFan, eSTLTexDiffuseVertex, eEFVF_TransformedDiffuseTex1Coord3,
                  eEPrimitiveType_TriangleFan)
TS_MIXER_TEXTURED(DrawTLTriangleStrip, eSTLTexDiffuseVertex, eEFVF_TransformedDiffuseTex1Coord3,
                  eEPrimitiveType_TriangleStrip)
TS_MIXER_TEXTURED_INDEXED(DrawTLIndexedTriangleList, eSTLTexDiffuseVertex, eEFVF_TransformedDiffuseTex1Coord3,
                          eEPrimitiveType_TriangleList)
TS_MIXER_TEXTURED_INDEXED(DrawTLIndexedTriangleFan, eSTLTexDiffuseVertex, eEFVF_TransformedDiffuseTex1Coord3,
                          eEPrimitiveType_TriangleFan)
TS_MIXER_TEXTURED_INDEXED(DrawTLIndexedTriangleStrip, eSTLTexDiffuseVertex, eEFVF_TransformedDiffuseTex1Coord3,
                          eEPrimitiveType_TriangleStrip)
#undef TS_MIXER_TEXTURED
#undef TS_MIXER_TEXTURED_INDEXED

bEResult eCGfxMixerAdmin::DrawTLTriangleList(bTValArray<G::eSTLTexVertex> const & a_arrVertices,
                                             bool                                 a_bResetPixelProgram)
{
    // Written out by hand because the macros pass a fixed true for the pixel program. With false
    // here, the program already set on the device stays in place for the draw.
    return DrawTextured(eEFVF_TransformedTex2, G::eEPrimitiveType_TriangleList, a_arrVertices.GetArray(),
                        a_arrVertices.GetCount(), nullptr, a_bResetPixelProgram);
}
