/*
 * Keeps the render settings of lights, texture stages, materials, vertex and pixel programs and
 * shaders, and sends them to the device on Execute. A shader executes its material, programs and
 * effects, a material its texture blocks, and a block its image. Setters only change members and
 * call SetChanged; the device sees the values at a later Execute. The objects of a class share one
 * eCGfxExecuteState, whose BeginExecute names the object to send or returns null when there is
 * nothing to send. Parts are held through g_GfxAttach and must be detached before Invalidate,
 * which just drops the pointers.
 */
#include "engine/components/gfx/ts_gfxshader.h"

#include "engine/components/gfx/ts_gfxattach.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"

#include <cstring>

// The argument is the number of units. These five classes use one, so all their objects compete
// for the same place, while texture blocks get a state with a place per texture unit.
eCGfxExecuteState eCGfxLight::ms_State(1);
eCGfxExecuteState eCGfxMaterial::ms_State(1);
eCGfxExecuteState eCGfxVertexProgram::ms_State(1);
eCGfxExecuteState eCGfxPixelProgram::ms_State(1);
eCGfxExecuteState eCGfxShader::ms_State(1);

namespace
{
    // A local static is built on the first call, so the state is ready even if the constructor of
    // another static object asks for it before this file's own statics are set up.
    eCGfxExecuteState & TextureBlockState()
    {
        static eCGfxExecuteState s_State(eCGfxTextureBlock::ms_u32Units);
        return s_State;
    }

    // The object an execute would send: the master of the object's unit,
    // following masters while each points at another object.
    eCGfxObject * Effective(eCGfxExecuteState const & a_State, eCGfxObject * a_pObject)
    {
        // The bound ends the walk when masters form a ring. If unit 0 has master B of unit 1 and
        // unit 1 has master A of unit 0, A leads to B and B back to A; after GetUnitCount() + 1
        // passes the loop stops. In the plain case A leads to M, M is its own unit's master, and
        // the second pass breaks. a_pObject must not be null.
        for (TSU32 i = 0; i <= a_State.GetUnitCount(); ++i)
        {
            eCGfxObject * pMaster = a_State.GetMaster(a_pObject->GetUnitNumber());
            if (!pMaster || pMaster == a_pObject)
                break;
            a_pObject = pMaster;
        }
        return a_pObject;
    }
} // namespace

// --- light ---------------------------------------------------------------------------------

eCGfxLight::eCGfxLight()
{
    Invalidate();
}

// The base is default-constructed, not copied. Invalidate gives the ambient colour and all lights
// a known value before CopyConstructFrom takes over the source's content.
eCGfxLight::eCGfxLight(eCGfxLight const & a_Source) : eCGfxObject()
{
    Invalidate();
    CopyConstructFrom(a_Source);
}

eCGfxLight::~eCGfxLight()
{
    // The shared state outlives this object and may hold its address as master or active object,
    // so the address has to be dropped here.
    ms_State.Forget(this);
}

bEResult eCGfxLight::SetAmbientLighting(TSU32 a_u32Colour)
{
    m_u32Ambient = a_u32Colour;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxLight::GetAmbientLighting(TSU32 & a_u32Colour) const
{
    a_u32Colour = m_u32Ambient;
    return bEResult_Ok;
}

// Switches a light on or off without touching its data. Valid indices run from 0 to ms_u32Lights -
// 1; anything above returns bEResult_False and marks nothing as changed.
bEResult eCGfxLight::SetVertexLighting(TSU32 a_u32Index, bool a_bOn)
{
    if (a_u32Index >= ms_u32Lights)
        return bEResult_False;
    m_arrEnabled[a_u32Index] = a_bOn;
    SetChanged();
    return bEResult_Ok;
}

// With an index out of range a_bOn is left as the caller passed it, so the result has to be
// checked before the value is used.
bEResult eCGfxLight::GetVertexLighting(TSU32 a_u32Index, bool & a_bOn) const
{
    if (a_u32Index >= ms_u32Lights)
        return bEResult_False;
    a_bOn = m_arrEnabled[a_u32Index];
    return bEResult_Ok;
}

// Stores the description only. The light stays off until SetVertexLighting enables the same index,
// and the two calls may come in either order because both are read at Execute.
bEResult eCGfxLight::SetVertexLightingData(TSU32 a_u32Index, eSLight const & a_Light)
{
    if (a_u32Index >= ms_u32Lights)
        return bEResult_False;
    m_arrLights[a_u32Index] = a_Light;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxLight::GetVertexLightingData(TSU32 a_u32Index, eSLight & a_Light) const
{
    if (a_u32Index >= ms_u32Lights)
        return bEResult_False;
    a_Light = m_arrLights[a_u32Index];
    return bEResult_Ok;
}

// Sends the whole light set in one call, the disabled lights included, with the flags telling them
// apart. The object sent is the one BeginExecute returns, which can be a master instead of this,
// so everything after it reads pLight.
bEResult eCGfxLight::Execute()
{
    bEResult     enuResult = bEResult_False;
    eCGfxLight * pLight    = static_cast<eCGfxLight *>(ms_State.BeginExecute(*this, enuResult));
    // Null covers two cases that need no distinction here: a failure, and a skip because the state
    // is already on the device. enuResult carries the right answer for both.
    if (!pLight)
        return enuResult;
    return pLight->m_pAPIDevice->SetLights(pLight->m_u32Ambient, ms_u32Lights, pLight->m_arrEnabled,
                                           pLight->m_arrLights);
}

// Back to black ambient light and all lights off with default data. No references are held here,
// so unlike the classes with attached parts there is nothing to release first.
void eCGfxLight::Invalidate()
{
    eCGfxObject::Invalidate();
    m_u32Ambient = 0;
    for (TSU32 i = 0; i < ms_u32Lights; ++i)
    {
        m_arrEnabled[i] = false;
        m_arrLights[i]  = eSLight();
    }
}

void eCGfxLight::Destroy()
{
    Invalidate();
    eCGfxObject::Destroy();
}

// The cast is unchecked: a_Source must be an eCGfxLight. SetChanged at the end marks the copied
// values as not yet sent.
TSBool eCGfxLight::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCGfxLight const & Source = static_cast<eCGfxLight const &>(a_Source);
    m_u32Ambient              = Source.m_u32Ambient;
    for (TSU32 i = 0; i < ms_u32Lights; ++i)
    {
        m_arrEnabled[i] = Source.m_arrEnabled[i];
        m_arrLights[i]  = Source.m_arrLights[i];
    }
    SetChanged();
    return TSTrue;
}

// --- texture block -------------------------------------------------------------------------

void eCGfxTextureBlock::sSetMasterTextureBlock(TSU32 a_u32Unit, eCGfxTextureBlock * a_pMaster)
{
    TextureBlockState().SetMaster(a_u32Unit, a_pMaster);
}

eCGfxTextureBlock * eCGfxTextureBlock::sGetMasterTextureBlock(TSU32 a_u32Unit)
{
    // The downcast holds because the state is private to this file and receives only texture
    // blocks, from sSetMasterTextureBlock and from Execute. Null, meaning no master for the unit,
    // passes through unchanged.
    return static_cast<eCGfxTextureBlock *>(TextureBlockState().GetMaster(a_u32Unit));
}

eCGfxTextureBlock * eCGfxTextureBlock::sGetActiveTextureBlock(TSU32 a_u32Unit)
{
    return static_cast<eCGfxTextureBlock *>(TextureBlockState().GetActive(a_u32Unit));
}

void eCGfxTextureBlock::sSetTextureBlockExecuteCallback(eCGfxExecuteState::eFExecuteCallback a_pfnCallback)
{
    TextureBlockState().SetCallback(a_pfnCallback);
}

void eCGfxTextureBlock::sEnableOptimization()
{
    TextureBlockState().EnableOptimization();
}

void eCGfxTextureBlock::sDisableOptimization()
{
    TextureBlockState().DisableOptimization();
}

void eCGfxTextureBlock::sResetCachedStates()
{
    TextureBlockState().ResetCachedStates();
}

eCGfxTextureBlock::eCGfxTextureBlock()
{
    SetDefaults();
}

eCGfxTextureBlock::eCGfxTextureBlock(eCGfxTextureBlock const & a_Source) : eCGfxObject()
{
    SetDefaults();
    CopyConstructFrom(a_Source);
}

// Gives back the image reference and then leaves the shared state, so that no unit keeps pointing
// at a destroyed block.
eCGfxTextureBlock::~eCGfxTextureBlock()
{
    g_GfxDetach(m_pImage);
    TextureBlockState().Forget(this);
}

// Resets the stage settings only. The image and the unit number are not touched, which lets the
// constructors and Invalidate share this method.
void eCGfxTextureBlock::SetDefaults()
{
    m_arrAddress[0] = m_arrAddress[1] = m_arrAddress[2] = G::eETexAddress_Wrap;
    m_arrFilter[0] = m_arrFilter[1] = m_arrFilter[2] = G::eETexFilter_Linear;
    m_u32CoordIndex                                  = 0;
    // SelectArg1 passes the first argument through, so a default block yields the plain texture
    // colour. The diffuse argument has no effect until an operation that reads both is set. Alpha
    // is set up the same way below.
    m_enuColorOperation                              = G::eETexOperation_SelectArg1;
    m_arrColorArgs[0]                                = G::eETexArgument_Texture;
    m_arrColorArgs[1]                                = G::eETexArgument_Diffuse;
    m_enuAlphaOperation                              = G::eETexOperation_SelectArg1;
    m_arrAlphaArgs[0]                                = G::eETexArgument_Texture;
    m_arrAlphaArgs[1]                                = G::eETexArgument_Diffuse;
    m_enuCoordCalc                                   = G::eETexCoordCalc_PassThru;
    m_u32CoordTrafo                                  = 0;
    m_matTexture.SetIdentity();
    m_enuResultArgument = G::eETexArgument_Current;
}

// There is no SetChanged because the image is not part of the block's cached state: Execute runs
// the image even when the block itself is skipped, so a new image is picked up by the next Execute
// anyway.
bEResult eCGfxTextureBlock::AttachImageData(eCGfxImageData * a_pImage)
{
    g_GfxAttach(m_pImage, a_pImage);
    return bEResult_Ok;
}

bEResult eCGfxTextureBlock::GetAttachedImageData(eCGfxImageData *& a_pImage) const
{
    // Hands out the stored pointer, null when no image is attached. No reference is taken here for
    // the caller.
    a_pImage = m_pImage;
    return bEResult_Ok;
}

// Generates a Set and Get pair for a member array of three. The setter marks the object as changed
// even if the values are the same as before. TS_GFX_SETTER1 further down does this for a single
// value and takes the class as well, since the material uses it too.
#define TS_GFX_SETTER3(NAME, TYPE, MEMBER)                                                                             \
    bEResult eCGfxTextureBlock::Set##NAME(TYPE a_1, TYPE a_2, TYPE a_3)                                                \
    {                                                                                                                  \
        MEMBER[0] = a_1;                                                                                               \
        MEMBER[1] = a_2;                                                                                               \
        MEMBER[2] = a_3;                                                                                               \
        SetChanged();                                                                                                  \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxTextureBlock::Get##NAME(TYPE & a_1, TYPE & a_2, TYPE & a_3) const                                    \
    {                                                                                                                  \
        a_1 = MEMBER[0];                                                                                               \
        a_2 = MEMBER[1];                                                                                               \
        a_3 = MEMBER[2];                                                                                               \
        return bEResult_Ok;                                                                                            \
    }
// The three values keep their order from the setter through the array to the device call in
// Execute, so the arguments must not be reordered in one place alone.
TS_GFX_SETTER3(TextureAdressing, G::eETexAddress, m_arrAddress)
TS_GFX_SETTER3(TextureFiltering, G::eETexFilter, m_arrFilter)
#undef TS_GFX_SETTER3

#define TS_GFX_SETTER1(CLASS, NAME, TYPE, MEMBER)                                                                      \
    bEResult CLASS::Set##NAME(TYPE a_Value)                                                                            \
    {                                                                                                                  \
        MEMBER = a_Value;                                                                                              \
        SetChanged();                                                                                                  \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult CLASS::Get##NAME(TYPE & a_Value) const                                                                    \
    {                                                                                                                  \
        a_Value = MEMBER;                                                                                              \
        return bEResult_Ok;                                                                                            \
    }
TS_GFX_SETTER1(eCGfxTextureBlock, TextureCoordIndex, TSU32, m_u32CoordIndex)
TS_GFX_SETTER1(eCGfxTextureBlock, TextureCoordCalc, G::eETexCoordCalc, m_enuCoordCalc)
TS_GFX_SETTER1(eCGfxTextureBlock, TextureCoordTrafo, TSU32, m_u32CoordTrafo)
TS_GFX_SETTER1(eCGfxTextureBlock, TextureResultArgument, G::eETexArgument, m_enuResultArgument)

#define TS_GFX_CALC(NAME, OPERATION, ARGS)                                                                             \
    bEResult eCGfxTextureBlock::Set##NAME(G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1,                \
                                          G::eETexArgument a_enuArg2)                                                  \
    {                                                                                                                  \
        OPERATION = a_enuOperation;                                                                                    \
        ARGS[0]   = a_enuArg1;                                                                                         \
        ARGS[1]   = a_enuArg2;                                                                                         \
        SetChanged();                                                                                                  \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxTextureBlock::Get##NAME(G::eETexOperation & a_enuOperation, G::eETexArgument & a_enuArg1,            \
                                          G::eETexArgument & a_enuArg2) const                                          \
    {                                                                                                                  \
        a_enuOperation = OPERATION;                                                                                    \
        a_enuArg1      = ARGS[0];                                                                                      \
        a_enuArg2      = ARGS[1];                                                                                      \
        return bEResult_Ok;                                                                                            \
    }
TS_GFX_CALC(ColorCalc, m_enuColorOperation, m_arrColorArgs)
TS_GFX_CALC(AlphaCalc, m_enuAlphaOperation, m_arrAlphaArgs)
#undef TS_GFX_CALC

bEResult eCGfxTextureBlock::SetTextureMatrix(bCMatrix const & a_matTexture)
{
    m_matTexture = a_matTexture;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxTextureBlock::GetTextureMatrix(bCMatrix & a_matTexture) const
{
    a_matTexture = m_matTexture;
    return bEResult_Ok;
}

// Leaves out SetChanged on purpose of the caller: the material assigns the unit before it executes
// a block, so a mark here would flag the block as changed on every run of the material.
bEResult eCGfxTextureBlock::SetUnitNumber(TSU32 a_u32Unit)
{
    if (a_u32Unit >= ms_u32Units)
        return bEResult_False;
    m_u32UnitNumber = a_u32Unit;
    return bEResult_Ok;
}

bEResult eCGfxTextureBlock::GetUnitNumber(TSU32 & a_u32Unit) const
{
    // The qualified name is needed because this class declares its own GetUnitNumber with a
    // parameter, which hides the one of the base class.
    a_u32Unit = eCGfxObject::GetUnitNumber();
    return bEResult_Ok;
}

// Works in two stages. The block's settings go to the device only if BeginExecute returns a block;
// the attached image is executed in either case, unless BeginExecute failed. From then on pBlock,
// possibly a master, replaces this.
bEResult eCGfxTextureBlock::Execute()
{
    eCGfxExecuteState & State     = TextureBlockState();
    bEResult            enuResult = bEResult_False;
    eCGfxTextureBlock * pBlock    = static_cast<eCGfxTextureBlock *>(State.BeginExecute(*this, enuResult));
    if (!pBlock)
    {
        // Null alone does not say why nothing is to be sent. A result other than bEResult_Ok is a
        // failure and ends the call, while bEResult_Ok means skipped and goes on to the image.
        if (enuResult != bEResult_Ok)
            return enuResult;
        // Skipped: the block's state is on the device, but its image may
        // have changed on its own.
        pBlock = static_cast<eCGfxTextureBlock *>(Effective(State, this));
    }
    else
    {
        // Unit and device are taken from pBlock, not from this: if a master of another unit steps
        // in, its settings go to its own unit.
        TSU32 const   u32Unit = pBlock->eCGfxObject::GetUnitNumber();
        eCAPIDevice * pDevice = pBlock->m_pAPIDevice;
        pDevice->SetTextureAdressing(u32Unit, pBlock->m_arrAddress[0], pBlock->m_arrAddress[1],
                                     pBlock->m_arrAddress[2]);
        pDevice->SetTextureFiltering(u32Unit, pBlock->m_arrFilter[0], pBlock->m_arrFilter[1], pBlock->m_arrFilter[2]);
        pDevice->SetTextureCoordinateIndexAndCalc(u32Unit, pBlock->m_u32CoordIndex, pBlock->m_enuCoordCalc);
        pDevice->SetTextureCoordinateTransform(u32Unit, pBlock->m_u32CoordTrafo);
        pDevice->SetResultArgument(u32Unit, pBlock->m_enuResultArgument);
        pDevice->SetTextureMatrix(u32Unit, &pBlock->m_matTexture);
        pDevice->SetColorCalc(u32Unit, pBlock->m_enuColorOperation, pBlock->m_arrColorArgs[0],
                              pBlock->m_arrColorArgs[1]);
        pDevice->SetAlphaCalc(u32Unit, pBlock->m_enuAlphaOperation, pBlock->m_arrAlphaArgs[0],
                              pBlock->m_arrAlphaArgs[1]);
    }
    if (pBlock->m_pImage)
    {
        // The image has to learn the unit before it executes, since one image may be attached to
        // several blocks. If blocks of units 0 and 1 share it, it is renumbered to 0 for the first
        // and to 1 for the second.
        pBlock->m_pImage->SetUnitNumber(pBlock->eCGfxObject::GetUnitNumber());
        pBlock->m_pImage->Execute();
    }
    return bEResult_Ok;
}

// Drops the image pointer without detaching it. Whoever calls this with an image attached must
// have released it before, as Destroy does.
void eCGfxTextureBlock::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pImage = nullptr;
    SetDefaults();
}

void eCGfxTextureBlock::Destroy()
{
    // Has to come before Invalidate, which sets m_pImage to null and would leave nothing to
    // detach.
    g_GfxDetach(m_pImage);
    Invalidate();
    eCGfxObject::Destroy();
}

// Makes this block an equal of the source, which must be an eCGfxTextureBlock. The image is
// shared, not duplicated, so a later change to the image shows in both blocks.
TSBool eCGfxTextureBlock::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCGfxTextureBlock const & Source = static_cast<eCGfxTextureBlock const &>(a_Source);
    g_GfxAttach(m_pImage, Source.m_pImage);
    for (TSU32 i = 0; i < 3; ++i)
    {
        m_arrAddress[i] = Source.m_arrAddress[i];
        m_arrFilter[i]  = Source.m_arrFilter[i];
    }
    m_u32CoordIndex     = Source.m_u32CoordIndex;
    m_enuColorOperation = Source.m_enuColorOperation;
    m_enuAlphaOperation = Source.m_enuAlphaOperation;
    for (TSU32 i = 0; i < 2; ++i)
    {
        m_arrColorArgs[i] = Source.m_arrColorArgs[i];
        m_arrAlphaArgs[i] = Source.m_arrAlphaArgs[i];
    }
    m_enuCoordCalc      = Source.m_enuCoordCalc;
    m_u32CoordTrafo     = Source.m_u32CoordTrafo;
    m_matTexture        = Source.m_matTexture;
    m_enuResultArgument = Source.m_enuResultArgument;
    // The unit is copied too, so the copy addresses the same texture unit as its source until
    // SetUnitNumber is called or a material assigns its slot.
    m_u32UnitNumber     = Source.m_u32UnitNumber;
    SetChanged();
    return TSTrue;
}

// --- material ------------------------------------------------------------------------------

eCGfxMaterial::eCGfxMaterial()
{
    SetDefaults();
}

eCGfxMaterial::eCGfxMaterial(eCGfxMaterial const & a_Source) : eCGfxObject()
{
    SetDefaults();
    CopyConstructFrom(a_Source);
}

eCGfxMaterial::~eCGfxMaterial()
{
    // The loop runs over references to the slots, so g_GfxDetach works on the members themselves
    // and not on copies of the pointers.
    for (eCGfxTextureBlock *& pBlock : m_arrBlocks)
        g_GfxDetach(pBlock);
    ms_State.Forget(this);
}

// A white, opaque material without specular or emissive light. Attached texture blocks are left
// alone; Invalidate clears those itself.
void eCGfxMaterial::SetDefaults()
{
    m_Material.m_Diffuse.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_Material.m_Ambient.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_Material.m_Specular.SetColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_Material.m_Emissive.SetColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_Material.m_fPower   = 0.0f;
    m_u32ColorFactor      = 0;
    m_bSpecularEffect     = false;
    // One and Zero make the blend source * 1 + destination * 0, so the pixel simply replaces what
    // is there: a source of 0.4 over a destination of 0.9 gives 0.4.
    m_enuSourceBlend      = G::eEBlending_One;
    m_enuDestinationBlend = G::eEBlending_Zero;
    m_enuAlphaTest        = G::eEAlphaTest_Off;
    m_AlphaTestData       = {0, 0};
    // All four sources point at the material, so the colours in m_Material are used and not those
    // of the vertices.
    for (G::eEMaterialColorSrc & enuSource : m_arrSources)
        enuSource = G::eEMaterialColorSrc_Material;
}

// Slot numbers double as texture units: Execute gives the block in slot n the unit n. SetChanged
// is not needed, because the blocks run even when the material's own state is skipped.
bEResult eCGfxMaterial::AttachTextureBlock(TSU32 a_u32Index, eCGfxTextureBlock * a_pBlock)
{
    if (a_u32Index >= ms_u32Slots)
        return bEResult_False;
    g_GfxAttach(m_arrBlocks[a_u32Index], a_pBlock);
    return bEResult_Ok;
}

bEResult eCGfxMaterial::GetAttachedTextureBlock(TSU32 a_u32Index, eCGfxTextureBlock *& a_pBlock) const
{
    // On an index out of range a_pBlock keeps the caller's value. An empty slot is no error: it
    // returns bEResult_Ok with null.
    if (a_u32Index >= ms_u32Slots)
        return bEResult_False;
    a_pBlock = m_arrBlocks[a_u32Index];
    return bEResult_Ok;
}

#define TS_GFX_COLOUR(NAME, MEMBER)                                                                                    \
    bEResult eCGfxMaterial::Set##NAME(bCFloatAlphaColor const & a_Colour)                                              \
    {                                                                                                                  \
        MEMBER = a_Colour;                                                                                             \
        SetChanged();                                                                                                  \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxMaterial::Get##NAME(bCFloatAlphaColor & a_Colour) const                                              \
    {                                                                                                                  \
        a_Colour = MEMBER;                                                                                             \
        return bEResult_Ok;                                                                                            \
    }
// These pairs write straight into m_Material, which goes to the device as one structure. The four
// source setters below fix the meaning of m_arrSources: 0 ambient, 1 diffuse, 2 specular, 3
// emissive; Execute relies on the same order.
TS_GFX_COLOUR(DiffuseReflection, m_Material.m_Diffuse)
TS_GFX_COLOUR(AmbientReflection, m_Material.m_Ambient)
TS_GFX_COLOUR(Emission, m_Material.m_Emissive)
#undef TS_GFX_COLOUR
TS_GFX_SETTER1(eCGfxMaterial, ColorFactor, TSU32, m_u32ColorFactor)
TS_GFX_SETTER1(eCGfxMaterial, SpecularEffect, bool, m_bSpecularEffect)
TS_GFX_SETTER1(eCGfxMaterial, AmbientMaterialSrc, G::eEMaterialColorSrc, m_arrSources[0])
TS_GFX_SETTER1(eCGfxMaterial, DiffuseMaterialSrc, G::eEMaterialColorSrc, m_arrSources[1])
TS_GFX_SETTER1(eCGfxMaterial, SpecularMaterialSrc, G::eEMaterialColorSrc, m_arrSources[2])
TS_GFX_SETTER1(eCGfxMaterial, EmissiveMaterialSrc, G::eEMaterialColorSrc, m_arrSources[3])
#undef TS_GFX_SETTER1

bEResult eCGfxMaterial::SetSpecularReflection(bCFloatAlphaColor const & a_Colour, TSF32 a_fPower)
{
    // Colour and power are set together, since the power shapes the highlight this colour gives.
    // Neither shows while the specular effect is switched off.
    m_Material.m_Specular = a_Colour;
    m_Material.m_fPower   = a_fPower;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxMaterial::GetSpecularReflection(bCFloatAlphaColor & a_Colour, TSF32 & a_fPower) const
{
    a_Colour = m_Material.m_Specular;
    a_fPower = m_Material.m_fPower;
    return bEResult_Ok;
}

bEResult eCGfxMaterial::SetBlending(G::eEBlending a_enuSource, G::eEBlending a_enuDestination)
{
    m_enuSourceBlend      = a_enuSource;
    m_enuDestinationBlend = a_enuDestination;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxMaterial::GetBlending(G::eEBlending & a_enuSource, G::eEBlending & a_enuDestination) const
{
    a_enuSource      = m_enuSourceBlend;
    a_enuDestination = m_enuDestinationBlend;
    return bEResult_Ok;
}

bEResult eCGfxMaterial::SetAlphaTesting(G::eEAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data)
{
    m_enuAlphaTest  = a_enuTest;
    m_AlphaTestData = a_Data;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxMaterial::GetAlphaTesting(G::eEAlphaTest & a_enuTest, G::eSGfxAlphaTestData & a_Data) const
{
    a_enuTest = m_enuAlphaTest;
    a_Data    = m_AlphaTestData;
    return bEResult_Ok;
}

// Sends the material's own state if BeginExecute asks for it, then executes the texture blocks in
// slot order, also when that state was skipped, because a block or its image can have changed
// without the material.
bEResult eCGfxMaterial::Execute()
{
    bEResult        enuResult = bEResult_False;
    eCGfxMaterial * pMaterial = static_cast<eCGfxMaterial *>(ms_State.BeginExecute(*this, enuResult));
    if (!pMaterial)
    {
        if (enuResult != bEResult_Ok)
            return enuResult;
        // On a skip BeginExecute returns no object, so the master has to be looked up again. Using
        // this instead would run the wrong blocks whenever a master is set.
        pMaterial = static_cast<eCGfxMaterial *>(Effective(ms_State, this));
    }
    else
    {
        eCAPIDevice * pDevice = pMaterial->m_pAPIDevice;
        pDevice->SetMaterial(&pMaterial->m_Material);
        pDevice->SetColorFactor(pMaterial->m_u32ColorFactor);
        pDevice->SetSpecularEffect(pMaterial->m_bSpecularEffect);
        pDevice->SetBlending(pMaterial->m_enuSourceBlend, pMaterial->m_enuDestinationBlend);
        pDevice->SetAlphaTesting(pMaterial->m_enuAlphaTest, pMaterial->m_AlphaTestData);
        pDevice->SetAmbientMaterialSource(pMaterial->m_arrSources[0]);
        pDevice->SetDiffuseMaterialSource(pMaterial->m_arrSources[1]);
        pDevice->SetSpecularMaterialSource(pMaterial->m_arrSources[2]);
        pDevice->SetEmissiveMaterialSource(pMaterial->m_arrSources[3]);
    }
    for (TSU32 u32Slot = 0; u32Slot < ms_u32Slots; ++u32Slot)
    {
        eCGfxTextureBlock * pBlock = pMaterial->m_arrBlocks[u32Slot];
        // An empty slot is passed over, and nothing is sent for its texture unit.
        if (!pBlock)
            continue;
        // Must come right before Execute, because a block can sit in several slots or materials. A
        // block in slots 0 and 2 runs first as unit 0 and then, renumbered, as unit 2.
        pBlock->SetUnitNumber(u32Slot);
        pBlock->Execute();
    }
    return bEResult_Ok;
}

void eCGfxMaterial::Invalidate()
{
    eCGfxObject::Invalidate();
    // Clears the slots without detaching, so the references must have been given back before, as
    // Destroy does.
    for (eCGfxTextureBlock *& pBlock : m_arrBlocks)
        pBlock = nullptr;
    SetDefaults();
}

void eCGfxMaterial::Destroy()
{
    for (eCGfxTextureBlock *& pBlock : m_arrBlocks)
        g_GfxDetach(pBlock);
    Invalidate();
    eCGfxObject::Destroy();
}

TSBool eCGfxMaterial::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCGfxMaterial const & Source = static_cast<eCGfxMaterial const &>(a_Source);
    // Only filled slots are taken over. If the source has a block in slot 0 alone, slot 0 is
    // replaced and a block already attached here in slot 1 stays. The blocks are shared with the
    // source, not copied.
    for (TSU32 i = 0; i < ms_u32Slots; ++i)
        if (Source.m_arrBlocks[i])
            g_GfxAttach(m_arrBlocks[i], Source.m_arrBlocks[i]);
    m_Material            = Source.m_Material;
    m_u32ColorFactor      = Source.m_u32ColorFactor;
    m_bSpecularEffect     = Source.m_bSpecularEffect;
    m_enuSourceBlend      = Source.m_enuSourceBlend;
    m_enuDestinationBlend = Source.m_enuDestinationBlend;
    m_enuAlphaTest        = Source.m_enuAlphaTest;
    m_AlphaTestData       = Source.m_AlphaTestData;
    for (TSU32 i = 0; i < 4; ++i)
        m_arrSources[i] = Source.m_arrSources[i];
    SetChanged();
    return TSTrue;
}

// --- programs ------------------------------------------------------------------------------

bEResult eCGfxProgram::Create()
{
    // Forgets registers set earlier, so SetProgramRegister has to be called after Create, not
    // before. The floats themselves stay in m_arrValues; the flags alone decide what is sent.
    for (bool & bSet : m_arrSet)
        bSet = false;
    return eCGfxObject::Create();
}

// Stores whole registers of four floats and flags them for sending. First 10 with count 3 fills
// registers 10 to 12 from 12 floats, so a_pfValues must hold 4 * a_u32Count values.
bEResult eCGfxProgram::SetProgramRegister(TSU32 a_u32First, TSF32 const * a_pfValues, TSU32 a_u32Count)
{
    // Everything is checked before the first write, so a refused call changes nothing. A null
    // pointer is accepted when the count is 0.
    if (!IsRange(a_u32First, a_u32Count) || (a_u32Count && !a_pfValues))
        return bEResult_False;
    for (TSU32 i = 0; i < a_u32Count; ++i)
        m_arrSet[a_u32First + i] = true;
    // memcpy must not be given a null pointer even for zero bytes, and with count 0 a_pfValues may
    // be null.
    if (a_u32Count)
        std::memcpy(m_arrValues[a_u32First], a_pfValues, sizeof(TSF32) * 4 * a_u32Count);
    SetChanged();
    return bEResult_Ok;
}

// Reads the stored floats without looking at the flags, so a register that was cleared still
// returns its last values.
bEResult eCGfxProgram::GetProgramRegister(TSU32 a_u32First, TSF32 * a_pfValues, TSU32 a_u32Count) const
{
    if (!IsRange(a_u32First, a_u32Count) || (a_u32Count && !a_pfValues))
        return bEResult_False;
    if (a_u32Count)
        std::memcpy(a_pfValues, m_arrValues[a_u32First], sizeof(TSF32) * 4 * a_u32Count);
    return bEResult_Ok;
}

// Takes registers out of the set that SendRegisters transmits. No zeros are written, neither to
// m_arrValues nor to the device.
bEResult eCGfxProgram::ClearProgramRegister(TSU32 a_u32First, TSU32 a_u32Count)
{
    if (!IsRange(a_u32First, a_u32Count))
        return bEResult_False;
    for (TSU32 i = 0; i < a_u32Count; ++i)
        m_arrSet[a_u32First + i] = false;
    SetChanged();
    return bEResult_Ok;
}

// The pointer to member lets both program kinds share this loop: the vertex program passes the
// vertex register setter, the pixel program the pixel one. m_pAPIDevice must be set, as it is not
// checked here.
void eCGfxProgram::SendRegisters(eFSetRegisters a_pfnSet) const
{
    // Registers go out one at a time, because the flagged ones can lie apart: with 0 and 5 set
    // there are two calls of count 1 and the gap is left alone.
    for (TSU32 i = 0; i < ms_u32Registers; ++i)
        if (m_arrSet[i])
            (m_pAPIDevice->*a_pfnSet)(i, m_arrValues[i], 1);
}

void eCGfxProgram::Invalidate()
{
    eCGfxObject::Invalidate();
    // The handle is only forgotten. The program on the device has to be destroyed first, which the
    // Destroy methods of the derived classes do.
    m_u32Program = 0;
    for (bool & bSet : m_arrSet)
        bSet = false;
}

eCGfxVertexProgram::eCGfxVertexProgram() = default;

eCGfxVertexProgram::eCGfxVertexProgram(eCGfxVertexProgram const & a_Source) : eCGfxProgram()
{
    CopyConstructFrom(a_Source);
}

eCGfxVertexProgram::~eCGfxVertexProgram()
{
    // Within a destructor this call reaches the version of this class, which still knows the
    // device, the program and the declaration buffer. The state forgets the object only after
    // that.
    Destroy();
    ms_State.Forget(this);
}

// Two steps: the object itself, then its program. If the second fails, the object stays created
// without a new program, and CreateProgram can be called again.
bEResult eCGfxVertexProgram::Create(void * a_pCode, bool a_bFlag)
{
    if (Create() != bEResult_Ok)
        return bEResult_False;
    return CreateProgram(a_pCode, a_bFlag);
}

// Builds the program from a_pCode and the declaration buffer held at this moment. The buffer
// therefore has to be created and filled before; otherwise null is passed for it.
bEResult eCGfxVertexProgram::CreateProgram(void * a_pCode, bool a_bFlag)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Stored ahead of the code check, so the flag is taken over even by a call that then returns
    // bEResult_False for a null a_pCode.
    m_bFlag = a_bFlag;
    if (!a_pCode)
        return bEResult_False;
    // The old program goes first, or its handle would be overwritten and lost. With handle 7 held,
    // 7 is destroyed, the member becomes 0, and then the device writes the new handle.
    if (m_u32Program)
        DestroyProgram();
    return m_pAPIDevice->CreateVertexProgram(m_pDclBuffer, a_pCode, &m_u32Program, m_bFlag);
}

// May be called repeatedly: without a program it does nothing and returns bEResult_Ok. Only a
// missing device gives bEResult_False.
bEResult eCGfxVertexProgram::DestroyProgram()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_u32Program)
        m_pAPIDevice->DestroyVertexProgram(m_u32Program);
    m_u32Program = 0;
    return bEResult_Ok;
}

// Replaces a buffer that already exists. The size is passed to the device as it is; the content is
// written afterwards through the pointer from GetDeclarationBuffer.
bEResult eCGfxVertexProgram::CreateDeclarationBuffer(TSU32 a_u32Size)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pDclBuffer)
        DestroyDeclarationBuffer();
    m_pDclBuffer = nullptr;
    return m_pAPIDevice->CreateAuxBuffer(a_u32Size, &m_pDclBuffer);
}

bEResult eCGfxVertexProgram::DestroyDeclarationBuffer()
{
    // Unlike DestroyProgram, this reports bEResult_False when there is nothing to destroy. Destroy
    // ignores that, since a program without a declaration buffer is a normal case.
    if (!m_pAPIDevice || !m_pDclBuffer)
        return bEResult_False;
    // The result is kept so that the pointer can be cleared even if the device reports a failure;
    // the buffer is not used again in either case.
    bEResult const enuResult = m_pAPIDevice->DestroyAuxBuffer(m_pDclBuffer);
    m_pDclBuffer             = nullptr;
    return enuResult;
}

bEResult eCGfxVertexProgram::GetDeclarationBuffer(void ** a_ppData, TSU32 & a_u32Size) const
{
    if (!m_pAPIDevice || !m_pDclBuffer)
        return bEResult_False;
    return m_pAPIDevice->GetAuxBuffer(m_pDclBuffer, a_ppData, &a_u32Size);
}

// Sends the flagged registers and then selects the program. Both happen only when BeginExecute
// returns a program, so register changes rely on the SetChanged made by the register methods.
bEResult eCGfxVertexProgram::Execute()
{
    bEResult             enuResult = bEResult_False;
    eCGfxVertexProgram * pProgram  = static_cast<eCGfxVertexProgram *>(ms_State.BeginExecute(*this, enuResult));
    if (!pProgram)
        return enuResult;
    pProgram->SendRegisters(&eCAPIDevice::SetVertexProgramRegisterF);
    return pProgram->m_pAPIDevice->SetVertexProgram(pProgram->m_u32Program, false, false);
}

void eCGfxVertexProgram::Invalidate()
{
    eCGfxProgram::Invalidate();
    m_bFlag      = false;
    m_pDclBuffer = nullptr;
}

void eCGfxVertexProgram::Destroy()
{
    // Program and buffer can only be released through the device, and this has to happen before
    // Invalidate resets the handle and the pointer. Without a device just the members are reset.
    if (m_pAPIDevice)
    {
        DestroyProgram();
        DestroyDeclarationBuffer();
    }
    Invalidate();
    eCGfxObject::Destroy();
}

eCGfxPixelProgram::eCGfxPixelProgram() = default;

eCGfxPixelProgram::eCGfxPixelProgram(eCGfxPixelProgram const & a_Source) : eCGfxProgram()
{
    CopyConstructFrom(a_Source);
}

eCGfxPixelProgram::~eCGfxPixelProgram()
{
    Destroy();
    ms_State.Forget(this);
}

bEResult eCGfxPixelProgram::Create(void * a_pCode)
{
    if (Create() != bEResult_Ok)
        return bEResult_False;
    return CreateProgram(a_pCode);
}

// Same replacement as in the vertex program, but without a declaration. Missing code is refused
// before the old program is touched, so that one stays in use.
bEResult eCGfxPixelProgram::CreateProgram(void * a_pCode)
{
    if (!m_pAPIDevice || !a_pCode)
        return bEResult_False;
    if (m_u32Program)
        DestroyProgram();
    return m_pAPIDevice->CreatePixelProgram(a_pCode, &m_u32Program);
}

bEResult eCGfxPixelProgram::DestroyProgram()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_u32Program)
        m_pAPIDevice->DestroyPixelProgram(m_u32Program);
    m_u32Program = 0;
    return bEResult_Ok;
}

// Follows the vertex program's pattern with the pixel setters. Its execute state is separate, so a
// change to one kind of program does not make the other be sent again.
bEResult eCGfxPixelProgram::Execute()
{
    bEResult            enuResult = bEResult_False;
    eCGfxPixelProgram * pProgram  = static_cast<eCGfxPixelProgram *>(ms_State.BeginExecute(*this, enuResult));
    if (!pProgram)
        return enuResult;
    pProgram->SendRegisters(&eCAPIDevice::SetPixelProgramRegisterF);
    return pProgram->m_pAPIDevice->SetPixelProgram(pProgram->m_u32Program);
}

void eCGfxPixelProgram::Destroy()
{
    // The handle must be given back before Invalidate sets it to 0.
    if (m_pAPIDevice)
        DestroyProgram();
    Invalidate();
    eCGfxObject::Destroy();
}

// --- shader --------------------------------------------------------------------------------

eCGfxShader::eCGfxShader() = default;

eCGfxShader::eCGfxShader(eCGfxShader const & a_Source) : eCGfxObject()
{
    CopyConstructFrom(a_Source);
}

eCGfxShader::~eCGfxShader()
{
    // Resolves to this class's Destroy, which detaches the five parts while the members still
    // exist.
    Destroy();
    ms_State.Forget(this);
}

// None of the attach methods here calls SetChanged: Execute runs the parts on each call, so a new
// part takes effect the next time.
bEResult eCGfxShader::AttachFirstEffect(eCGfxEffect * a_pEffect)
{
    g_GfxAttach(m_pFirstEffect, a_pEffect);
    return bEResult_Ok;
}
bEResult eCGfxShader::AttachSecondEffect(eCGfxEffect * a_pEffect)
{
    g_GfxAttach(m_pSecondEffect, a_pEffect);
    return bEResult_Ok;
}
bEResult eCGfxShader::AttachMaterial(eCGfxMaterial * a_pMaterial)
{
    g_GfxAttach(m_pMaterial, a_pMaterial);
    return bEResult_Ok;
}
bEResult eCGfxShader::AttachVertexProgram(eCGfxVertexProgram * a_pProgram)
{
    g_GfxAttach(m_pVertexProgram, a_pProgram);
    return bEResult_Ok;
}
bEResult eCGfxShader::AttachPixelProgram(eCGfxPixelProgram * a_pProgram)
{
    g_GfxAttach(m_pPixelProgram, a_pProgram);
    return bEResult_Ok;
}
// This getter and the four below hand out the stored pointer without taking a reference for the
// caller; null means that no such part is attached.
bEResult eCGfxShader::GetAttachedFirstEffect(eCGfxEffect *& a_pEffect) const
{
    a_pEffect = m_pFirstEffect;
    return bEResult_Ok;
}
bEResult eCGfxShader::GetAttachedSecondEffect(eCGfxEffect *& a_pEffect) const
{
    a_pEffect = m_pSecondEffect;
    return bEResult_Ok;
}
bEResult eCGfxShader::GetAttachedMaterial(eCGfxMaterial *& a_pMaterial) const
{
    a_pMaterial = m_pMaterial;
    return bEResult_Ok;
}
bEResult eCGfxShader::GetAttachedVertexProgram(eCGfxVertexProgram *& a_pProgram) const
{
    a_pProgram = m_pVertexProgram;
    return bEResult_Ok;
}
bEResult eCGfxShader::GetAttachedPixelProgram(eCGfxPixelProgram *& a_pProgram) const
{
    a_pProgram = m_pPixelProgram;
    return bEResult_Ok;
}

bEResult eCGfxShader::Execute()
{
    // The shader has no state of its own to skip: it becomes the active one
    // and always executes its parts, with or without a device.
    bEResult enuResult = bEResult_False;
    ms_State.BeginExecute(*this, enuResult);
    // The parts come from the master if one is set. The master's shader replaces this one as a
    // whole: a part that is missing there is not filled in from here.
    eCGfxShader * pShader = static_cast<eCGfxShader *>(Effective(ms_State, this));
    if (pShader->m_pMaterial)
        pShader->m_pMaterial->Execute();
    if (pShader->m_pVertexProgram)
        pShader->m_pVertexProgram->Execute();
    // Handle 0 stands for no program. It is sent explicitly so that the pixel program of a shader
    // executed earlier does not stay in force for this one.
    if (pShader->m_pPixelProgram)
        pShader->m_pPixelProgram->Execute();
    else if (pShader->m_pAPIDevice)
        pShader->m_pAPIDevice->SetPixelProgram(0);
    // The effects run last, first before second, so whatever they send follows the state set by
    // the material and the programs.
    if (pShader->m_pFirstEffect)
        pShader->m_pFirstEffect->Execute();
    if (pShader->m_pSecondEffect)
        pShader->m_pSecondEffect->Execute();
    // The results of the parts are not collected, so this value does not tell whether a material,
    // program or effect failed.
    return bEResult_Ok;
}

// Forgets the five parts without detaching them; with parts attached, Destroy is the way to
// release them.
void eCGfxShader::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pFirstEffect = m_pSecondEffect = nullptr;
    m_pMaterial                      = nullptr;
    m_pVertexProgram                 = nullptr;
    m_pPixelProgram                  = nullptr;
}

void eCGfxShader::Destroy()
{
    // All five references are given back while the pointers are still there, since Invalidate sets
    // them to null.
    g_GfxDetach(m_pFirstEffect);
    g_GfxDetach(m_pSecondEffect);
    g_GfxDetach(m_pMaterial);
    g_GfxDetach(m_pVertexProgram);
    g_GfxDetach(m_pPixelProgram);
    Invalidate();
    eCGfxObject::Destroy();
}

// Shares the source's parts instead of cloning them, so changing the material of the copy also
// changes that of the source. To vary one shader alone, attach another part to it. a_Source must
// be an eCGfxShader.
TSBool eCGfxShader::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCGfxShader const & Source = static_cast<eCGfxShader const &>(a_Source);
    g_GfxAttach(m_pFirstEffect, Source.m_pFirstEffect);
    g_GfxAttach(m_pSecondEffect, Source.m_pSecondEffect);
    g_GfxAttach(m_pMaterial, Source.m_pMaterial);
    g_GfxAttach(m_pVertexProgram, Source.m_pVertexProgram);
    g_GfxAttach(m_pPixelProgram, Source.m_pPixelProgram);
    SetChanged();
    return TSTrue;
}
