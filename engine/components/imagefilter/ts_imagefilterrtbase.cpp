/*
 * Gives a filter its place to draw: a render target of its own that other filters read, or the
 * target already bound. On an update UpdateColorOutput settles the size and takes a target from
 * eCImageFilterAdmin. Drawing then belongs between SetRenderTarget and ResetRenderTarget, which
 * save and restore surfaces and viewport through one backup. Readers are counted by AddRefOutputAt
 * and ReleaseOutputAt, and the last release hands a shared target back to the pool. The output
 * mode decides which indices are accepted, so it must not change between a matching pair of those
 * calls.
 */
#include "engine/components/imagefilter/ts_imagefilterrtbase.h"

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/core/ts_mathtypenames.h"
// The colour format's stored type name.
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/scene/ts_numbertext.h"

namespace
{
    typedef eCGfxShared GRT;

    // The scaled side: the product in double precision, rounded to single
    // precision, then up, then truncated.
    TSI32 ScaledSide(TSF32 a_fScale, TSI32 a_iSide)
    {
        // Rounding to single precision before ceil drops the tiny excess of scales that have no
        // exact binary form: 0.1f times 10 is about 1.0000000149 in double precision, which ceil
        // would make 2, but it rounds to 1.0f and stays 1. A true fraction still goes up: 0.5
        // times 1025 is 512.5 and gives 513.
        TSF32 const fProduct = static_cast<TSF32>(static_cast<TSF64>(a_fScale) * static_cast<TSF64>(a_iSide));
        TSF32 const fCeil    = std::ceil(fProduct);
        // Written as a negated range test so that NaN, which fails both comparisons, also lands
        // here; converting such a value to an integer would be undefined. The 0 makes
        // UpdateColorOutput refuse the size.
        if (!(fCeil > -2147483648.0f && fCeil < 2147483648.0f))
            return 0;
        return static_cast<TSI32>(fCeil);
    }

    // The scale's text form: "x; y".
    struct eSInputSizeScaleText
    {
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCVector2 const & a_vecValue, bCString & a_strText)
        {
            TSF32 const arrNumbers[2] = {a_vecValue.GetX(), a_vecValue.GetY()};
            g_NumbersToText(arrNumbers, 2, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, bCVector2 & a_vecValue)
        {
            // Parsing goes into a local array, so text that is not two numbers leaves a_vecValue
            // unchanged.
            TSF32 arrNumbers[2] = {0.0f, 0.0f};
            if (!g_TextToNumbers(a_strText, arrNumbers, 2))
                return TSFalse;
            a_vecValue = bCVector2(arrNumbers[0], arrNumbers[1]);
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterRTBase, eCImageFilterBase)
{
    // The default is set on the container type, not on this member, so it holds for other
    // properties of the same enum type as well.
    bTPropertyContainer<eEIFOutputMode>::SetDefault(eEIFOutputMode_Texture);
    TS_PROPERTY_MEMBER(eCImageFilterRTBase, m_enuOutputMode, "OutputMode", "Output", "The output mode of this effect",
                       bEPropertyType_Default, 0)
        .AddEnumValue("eEIFOutputMode_Texture", eEIFOutputMode_Texture)
        .AddEnumValue("eEIFOutputMode_FrameBuffer", eEIFOutputMode_FrameBuffer);
    bTPropertyContainer<eEIFSizeMode>::SetDefault(eEIFSizeMode_Relative);
    TS_PROPERTY_MEMBER(eCImageFilterRTBase, m_enuSizeMode, "SizeMode", "Output", "The output size mode",
                       bEPropertyType_Default, 0)
        .AddEnumValue("eEIFSizeMode_Absolute", eEIFSizeMode_Absolute)
        .AddEnumValue("eEIFSizeMode_Relative", eEIFSizeMode_Relative);
    // Goes through accessors, because the size is part of m_Output and not a member of its own.
    TS_PROPERTY_FUNC(eCImageFilterRTBase, GetOutputSize, SetOutputSize, "OutputSize", "Output",
                     "The output size in pixel", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(eCImageFilterRTBase, m_vecInputSizeScale, eSInputSizeScaleText, "InputSizeScale", "Output",
                            "The scale of the input source size to calculate the output size from",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterRTBase, m_iInputSizeIndex, "InputSizeIndex", "Output",
                       "The index of the input source to calculate the output size from", bEPropertyType_Default, 0);
    // The format type's default belongs to the image resource (unknown);
    // this class starts its own at A8R8G8B8 in its constructor.
    TS_PROPERTY_MEMBER(eCImageFilterRTBase, m_enuColorFormat, "ColorFormat", "Output", "The output color format",
                       bEPropertyType_Default, 0)
        .AddEnumValue("eEColorFormat_Unknown", GRT::eEColorFormat_Unknown)
        .AddEnumValue("eEColorFormat_A8R8G8B8", GRT::eEColorFormat_A8R8G8B8)
        .AddEnumValue("eEColorFormat_X1R5G5B5", GRT::eEColorFormat_X1R5G5B5)
        .AddEnumValue("eEColorFormat_A1R5G5B5", GRT::eEColorFormat_A1R5G5B5)
        .AddEnumValue("eEColorFormat_A4R4G4B4", GRT::eEColorFormat_A4R4G4B4)
        .AddEnumValue("eEColorFormat_R16F", GRT::eEColorFormat_R16F)
        .AddEnumValue("eEColorFormat_G16R16F", GRT::eEColorFormat_G16R16F)
        .AddEnumValue("eEColorFormat_A16B16G16R16F", GRT::eEColorFormat_A16B16G16R16F)
        .AddEnumValue("eEColorFormat_R32F", GRT::eEColorFormat_R32F)
        .AddEnumValue("eEColorFormat_G32R32F", GRT::eEColorFormat_G32R32F)
        .AddEnumValue("eEColorFormat_A32B32G32R32F", GRT::eEColorFormat_A32B32G32R32F);
    // Going through SetShareTexture lets a change made by the property system also give back a
    // target nobody is using.
    TS_PROPERTY_FUNC(eCImageFilterRTBase, GetShareTexture, SetShareTexture, "ShareTexture", "Output",
                     "Determine if the output texture could be shared", bEPropertyType_Default, 0);
}

eCImageFilterRTBase::eCImageFilterRTBase()
{
    m_Output.m_strName = "ColorOut";
    // Virtual calls in a constructor do not reach derived overrides; the qualified name makes that
    // plain. A derived class with defaults of its own has to set them from its own constructor.
    eCImageFilterRTBase::PostInitializeProperties();
}

eCImageFilterRTBase::eCImageFilterRTBase(eCImageFilterRTBase const & a_Source) : eCImageFilterRTBase()
{
    CopyFrom(a_Source, TSFalse);
}

eCImageFilterRTBase & eCImageFilterRTBase::operator=(eCImageFilterRTBase const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterBase::operator=(a_Source);
        m_enuOutputMode     = a_Source.m_enuOutputMode;
        m_enuSizeMode       = a_Source.m_enuSizeMode;
        m_vecInputSizeScale = a_Source.m_vecInputSizeScale;
        m_iInputSizeIndex   = a_Source.m_iInputSizeIndex;
        m_enuColorFormat    = a_Source.m_enuColorFormat;
        m_Output            = a_Source.m_Output;
        m_bShareTexture     = a_Source.m_bShareTexture;
    }
    return *this;
}

eCImageFilterRTBase::~eCImageFilterRTBase()
{
    FreeOutputImage();
}

bEResult eCImageFilterRTBase::Create()
{
    m_Output.m_strName = "ColorOut";
    return eCImageFilterBase::Create();
}

bEResult eCImageFilterRTBase::PostInitializeProperties()
{
    // This size lasts only in absolute mode; in relative mode UpdateColorOutput overwrites it with
    // the input's size.
    m_Output.m_Size     = bCPoint(512, 512);
    m_vecInputSizeScale = bCVector2(1.0f, 1.0f);
    m_iInputSizeIndex   = 0;
    m_bShareTexture     = TSTrue;
    // Binding gives the format the type's empty value; this class starts
    // at its own.
    m_enuColorFormat = GRT::eEColorFormat_A8R8G8B8;
    return eCImageFilterBase::PostInitializeProperties();
}

// Hands the target back to the admin before forgetting it; the other order would lose the only
// pointer this filter has to it. Without an image it does nothing, so callers need not check
// first. The use count is left alone.
void eCImageFilterRTBase::FreeOutputImage()
{
    eCGfxImageData * const pImage = m_Output.GetImage();
    if (!pImage)
        return;
    if (eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance())
        pAdmin->FreeRenderTarget(pImage);
    m_Output.SetImage(nullptr);
}

// --- outputs ----------------------------------------------------------------------------------

TSI32 eCImageFilterRTBase::GetOutputCount() const
{
    // In frame-buffer mode there is nothing to read, so the filter shows no output at all.
    return IsTextureMode() ? 1 : 0;
}

TSBool eCImageFilterRTBase::GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const
{
    if (!IsTextureMode() || a_iIndex != 0)
        return TSFalse;
    // The caller gets a copy, so changing its name or size does not reach this filter.
    a_Output = m_Output;
    return TSTrue;
}

// Announces one reader. Each success must be matched by one ReleaseOutputAt, or the count never
// falls to the point where a shared target is given back.
TSBool eCImageFilterRTBase::AddRefOutputAt(TSI32 a_iIndex)
{
    if (!IsTextureMode() || a_iIndex != 0)
        return TSFalse;
    ++m_Output.m_iUseCount;
    return TSTrue;
}

// With two readers the first release finds 2, keeps the image and leaves 1; the second finds 1,
// frees a shared image and leaves 0. A further release changes nothing and still succeeds. A
// target that is not shared stays with the filter for its next update.
TSBool eCImageFilterRTBase::ReleaseOutputAt(TSI32 a_iIndex)
{
    if (!IsTextureMode() || a_iIndex != 0)
        return TSFalse;
    // The last reader has drawn: a shared target goes back to the pool.
    if (m_Output.m_iUseCount == 1 && m_bShareTexture)
        FreeOutputImage();
    if (m_Output.m_iUseCount > 0)
        --m_Output.m_iUseCount;
    return TSTrue;
}

TSBool eCImageFilterRTBase::AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs)
{
    TSBool const bTexture = IsTextureMode();
    // Texture mode takes index 0 alone, so the filter is scheduled only when a reader asks for
    // that output. Frame-buffer mode takes negative indices alone, the form used for a filter that
    // is run for its own sake.
    if ((!bTexture && a_iIndex >= 0) || (bTexture && a_iIndex != 0))
        return TSFalse;
    return eCImageFilterBase::AddJobs(a_iIndex, a_arrJobs);
}

// Gives the target up for either flag value; the next UpdateColorOutput allocates a new one.
TSBool eCImageFilterRTBase::OnResetResources(TSBool)
{
    FreeOutputImage();
    return TSTrue;
}

TSBool eCImageFilterRTBase::OnUpdateOutput(TSI32 a_iIndex)
{
    // The base update comes first, and its failure leaves the present target untouched.
    if (!eCImageFilterBase::OnUpdateOutput(a_iIndex))
        return TSFalse;
    return UpdateColorOutput();
}

void eCImageFilterRTBase::SetShareTexture(TSBool const & a_bShare)
{
    if (m_bShareTexture == a_bShare)
        return;
    m_bShareTexture = a_bShare;
    // With no readers no later ReleaseOutputAt would free the image, so it goes now; with readers
    // still counted the last of them does it.
    if (m_bShareTexture && m_Output.m_iUseCount == 0)
        FreeOutputImage();
}

// Settles size and target before drawing. Absolute mode uses the stored size, relative mode the
// size of the chosen input's output times the scale: an input of 1024 x 768 with scale (0.5, 0.5)
// gives 512 x 384.
TSBool eCImageFilterRTBase::UpdateColorOutput()
{
    if (!IsTextureMode())
    {
        // A target left over from texture mode goes back here after a switch to the frame buffer.
        FreeOutputImage();
        return TSTrue;
    }
    TSBool    bOk  = TSTrue;
    // A reference, so the relative size is stored in m_Output itself, where readers and the
    // viewport in SetRenderTarget find it.
    bCPoint & Size = m_Output.m_Size;
    if (m_enuSizeMode.GetValue() == eEIFSizeMode_Relative)
    {
        eSInput Input;
        if (!GetInputAt(m_iInputSizeIndex, Input))
            bOk = TSFalse;
        if (Input.GetSource())
        {
            eSOutput Source;
            if (Input.GetSource()->GetOutputAt(Input.m_iOutputIndex, Source))
            {
                Size = Source.m_Size;
                // At a scale of exactly 1 on both axes the input's size is taken over as it is.
                if (m_vecInputSizeScale.GetX() != 1.0f || m_vecInputSizeScale.GetY() != 1.0f)
                    Size = bCPoint(ScaledSide(m_vecInputSizeScale.GetX(), Size.GetX()),
                                   ScaledSide(m_vecInputSizeScale.GetY(), Size.GetY()));
            }
            else
                bOk = TSFalse;
        }
        else
            bOk = TSFalse;
    }
    // Catches a stored size of zero, a scaled side of zero and a missing input alike. The target
    // is freed before failing, so that no reader is handed an image of an earlier update.
    if (Size.GetX() == 0 || Size.GetY() == 0 || !bOk)
    {
        FreeOutputImage();
        return TSFalse;
    }
    if (eCGfxImageData * const pHeld = m_Output.GetImage())
    {
        // A target that no longer serves goes back to the pool now, not at
        // the next device reset.
        if (m_bShareTexture)
            FreeOutputImage();
        else
        {
            // An unshared target is kept from update to update as long as its format and both
            // sides still match; any difference makes the filter give it up and allocate below.
            GRT::eSGfxLayersDesc const & Desc = pHeld->GetLayersDescription();
            if (Desc.m_enuFormat != m_enuColorFormat.GetValue() || Desc.m_u32Width != static_cast<TSU32>(Size.GetX()) ||
                Desc.m_u32Height != static_cast<TSU32>(Size.GetY()))
                FreeOutputImage();
        }
    }
    // Reached without an image on the first update, after each release of a shared target and
    // after a mismatch.
    if (!m_Output.GetImage())
        if (eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance())
            m_Output.SetImage(pAdmin->AllocRenderTarget(m_enuColorFormat.GetValue(), Size));
    return TSTrue;
}

// --- drawing ----------------------------------------------------------------------------------

TSBool eCImageFilterRTBase::SetRenderTarget(eSRTBackup & a_Backup)
{
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    if (pGfx)
    {
        eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();
        Mixer.GetRenderTarget(a_Backup.m_pColorSurface, a_Backup.m_pDepthSurface);
        Mixer.GetViewport(a_Backup.m_Viewport);
    }
    eCGfxImageData * const pImage = m_Output.GetImage();
    // Without an image, as in frame-buffer mode, the target already bound stays in use and this
    // counts as success.
    if (!pImage)
        return TSTrue;
    void * pHandle = nullptr;
    // The depth surface that was bound is passed on again, so only the colour target changes.
    if (!pGfx || pImage->GetRenderTargetHandle(GRT::eECubeMapFace_None, pHandle) != bEResult_Ok ||
        pGfx->GetAccessToMixer().SetRenderTarget(pHandle, a_Backup.m_pDepthSurface) != bEResult_Ok)
        return TSFalse;
    // The viewport covers the whole output with the full depth range 0 to 1; left as it was, it
    // would still have the extent of the previous target.
    GRT::eSGfxViewport Viewport{bCRect(0, 0, m_Output.m_Size.GetX(), m_Output.m_Size.GetY()), 0.0f, 1.0f};
    pGfx->GetAccessToMixer().SetViewport(Viewport);
    return TSTrue;
}

// Takes the backup filled by SetRenderTarget and restores in the same order, surfaces first and
// viewport second.
TSBool eCImageFilterRTBase::ResetRenderTarget(eSRTBackup const & a_Backup)
{
    if (eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance())
    {
        pGfx->GetAccessToMixer().SetRenderTarget(a_Backup.m_pColorSurface, a_Backup.m_pDepthSurface);
        pGfx->GetAccessToMixer().SetViewport(a_Backup.m_Viewport);
    }
    return TSTrue;
}

// --- accessors --------------------------------------------------------------------------------

bTPropertyContainer<eEIFOutputMode> & eCImageFilterRTBase::AccessOutputMode()
{
    // The caller can write through the returned reference unseen, so a schedule change is noted in
    // advance, even if the mode is then only read.
    NoteScheduleChange();
    return m_enuOutputMode;
}

void eCImageFilterRTBase::SetOutputMode(bTPropertyContainer<eEIFOutputMode> const & a_Mode)
{
    NotifyPropertyValueChangedEnterEx("OutputMode", TSFalse);
    m_enuOutputMode = a_Mode;
    NotifyPropertyValueChangedExitEx("OutputMode", TSFalse);
}

// After a return to absolute mode the last computed relative size remains as the output size until
// another is set.
void eCImageFilterRTBase::SetSizeMode(bTPropertyContainer<eEIFSizeMode> const & a_Mode)
{
    NotifyPropertyValueChangedEnterEx("SizeMode", TSFalse);
    m_enuSizeMode = a_Mode;
    NotifyPropertyValueChangedExitEx("SizeMode", TSFalse);
}

void eCImageFilterRTBase::SetInputSizeScale(bCVector2 const & a_vecScale)
{
    NotifyPropertyValueChangedEnterEx("InputSizeScale", TSFalse);
    m_vecInputSizeScale = a_vecScale;
    NotifyPropertyValueChangedExitEx("InputSizeScale", TSFalse);
}

// The index is not checked here; one that names no input makes the next UpdateColorOutput fail in
// relative mode.
void eCImageFilterRTBase::SetInputSizeIndex(TSI32 const & a_iIndex)
{
    NotifyPropertyValueChangedEnterEx("InputSizeIndex", TSFalse);
    m_iInputSizeIndex = a_iIndex;
    NotifyPropertyValueChangedExitEx("InputSizeIndex", TSFalse);
}

// A held target keeps its old format until the next UpdateColorOutput, which replaces it.
void eCImageFilterRTBase::SetColorFormat(bTPropertyContainer<eEColorFormat> const & a_Format)
{
    NotifyPropertyValueChangedEnterEx("ColorFormat", TSFalse);
    m_enuColorFormat = a_Format;
    NotifyPropertyValueChangedExitEx("ColorFormat", TSFalse);
}

bCPropertyObjectTypeBase const * eCImageFilterRTBase::GetScheduleClass() const
{
    // Names this class and not the object's own type, so a derived filter whose scheduling differs
    // has to override it, as eCImageFilterEffect does.
    return &eCImageFilterRTBase::GetThisType();
}
