/*
 * Provides two filters that draw nothing themselves: one offers a loaded image to the filter
 * graph, the other passes calls on to filters of another image effect document. In the second, an
 * output index goes through FindPublicOutput, which turns it into a filter and that filter's own
 * index, and the call is then repeated there. Since the target may itself be such a filter, these
 * calls can recurse; a file-wide depth counter, raised by a guard object in each forwarding
 * method, ends the recursion. Neither filter owns what it points to: the image is a plain pointer,
 * the document a name looked up on each call.
 */
#include "engine/components/imagefilter/ts_imagefilterimage.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/resource/ts_imageresource2.h"

// --- image filter -----------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterImage, eCImageFilterBase)
{
    // The property is the file name, not the pointer: setting it runs SetImageFileName, which
    // looks the resource up.
    TS_PROPERTY_FUNC_CONV(eCImageFilterImage, GetImageFileName, SetImageFileName, bCPropertyTypeConverterImageResource,
                          "ImageFileName", "Image", "The image to use", bEPropertyType_Default, 0);
}

// The delegated default constructor gives m_pImage its null and the base its start state; the
// assignment then copies both parts, so a new member needs adding only to operator=.
eCImageFilterImage::eCImageFilterImage(eCImageFilterImage const & a_Source) : eCImageFilterImage()
{
    *this = a_Source;
}

eCImageFilterImage & eCImageFilterImage::operator=(eCImageFilterImage const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterBase::operator=(a_Source);
        // Both filters now point to the same resource; no reference is counted, which matches the
        // destructor, where the pointer is dropped and nothing is released.
        m_pImage = a_Source.m_pImage;
    }
    return *this;
}

eCImageFilterImage::~eCImageFilterImage()
{
    m_pImage = nullptr;
}

TSI32 eCImageFilterImage::GetOutputCount() const
{
    return 1;
}

TSBool eCImageFilterImage::GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const
{
    if (a_iIndex != 0)
        return TSFalse;
    // Without an image the output still exists: the call succeeds and a_Output keeps what the
    // caller put in it.
    if (!m_pImage)
        return TSTrue;
    // The request has to come before GetImageData, since a lazily loaded resource may not have its
    // data yet. When pData is still null, the output gets its name and a null image, and m_Size
    // keeps the caller's value.
    m_pImage->RequestData(eEResourceLoadMode_Lazy);
    eCGfxImageData * const pData = m_pImage->GetImageData();
    a_Output.SetImage(pData);
    a_Output.m_strName = m_pImage->GetFileTitleA();
    if (pData)
        a_Output.m_Size = bCPoint(static_cast<TSI32>(pData->GetLayersDescription().m_u32Width),
                                  static_cast<TSI32>(pData->GetLayersDescription().m_u32Height));
    return TSTrue;
}

bCString eCImageFilterImage::GetImageFileName() const
{
    return m_pImage ? m_pImage->GetFileName() : bCString();
}

void eCImageFilterImage::SetImageFileName(bCString const & a_strName)
{
    // An empty name clears the image without a look-up.
    m_pImage = a_strName.IsEmpty() ? nullptr : eCResource2::GetImage(a_strName);
}

// --- image-effect filter ----------------------------------------------------------------------

namespace
{
    // The depth of the output look-ups under way through image-effect
    // filters (the graph runs on the main thread alone).
    TSI32 s_iImageEffectNesting = 0;

    // Counts one level for as long as it lives, on every return path. The constructor counts
    // before TooDeep is asked, so the outermost call sees 1, the eighth nested one sees 8 and
    // still passes, and the ninth sees 9 > 8 and is refused. Copying is deleted because a copy
    // would count down without having counted up.
    struct SImageEffectNestingGuard
    {
        SImageEffectNestingGuard() { ++s_iImageEffectNesting; }
        ~SImageEffectNestingGuard() { --s_iImageEffectNesting; }
        SImageEffectNestingGuard(SImageEffectNestingGuard const &)             = delete;
        SImageEffectNestingGuard & operator=(SImageEffectNestingGuard const &) = delete;
        TSBool TooDeep() const { return s_iImageEffectNesting > eCImageFilterImageEffect::ms_iMaxNesting; }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterImageEffect, eCImageFilterBase)
{
    TS_PROPERTY_MEMBER(eCImageFilterImageEffect, m_strImageEffectName, "ImageEffectName", "Image",
                       "The image effect to reference. To use an image filter within this effect, the desired filter "
                       "has to be public.",
                       bEPropertyType_Default, 0);
}

eCImageFilterImageEffect::eCImageFilterImageEffect(eCImageFilterImageEffect const & a_Source)
    : eCImageFilterImageEffect()
{
    *this = a_Source;
}

eCImageFilterImageEffect & eCImageFilterImageEffect::operator=(eCImageFilterImageEffect const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterBase::operator=(a_Source);
        m_strImageEffectName = a_Source.m_strImageEffectName;
    }
    return *this;
}

eCImageFilterImageEffect::~eCImageFilterImageEffect() = default;

void eCImageFilterImageEffect::SetImageEffectName(bCString const & a_strName)
{
    // The enter and exit calls must enclose the assignment, so that the property system is told
    // both before and after the value changes.
    NotifyPropertyValueChangedEnterEx("ImageEffectName", TSFalse);
    m_strImageEffectName = a_strName;
    NotifyPropertyValueChangedExitEx("ImageEffectName", TSFalse);
}

void eCImageFilterImageEffect::SetImageEffect(eCImageEffect * a_pEffect)
{
    SetImageEffectName(a_pEffect ? a_pEffect->GetFileTitleA() : bCString());
}

eCImageEffect * eCImageFilterImageEffect::GetImageEffect() const
{
    eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance();
    // No document pointer is kept between calls, so callers must expect null whenever the name is
    // empty or finds nothing.
    if (!pAdmin || m_strImageEffectName.IsEmpty())
        return nullptr;
    return pAdmin->FindImageEffect(m_strImageEffectName);
}

// Walks the public filters in document order and takes each one's output count off the index. With
// public filters of 2 and 3 outputs, index 3 fails 3 < 2, becomes 1, and 1 < 3 gives the second
// filter with a_iLocal 1. Filters that are not public take up no indices, so changing a public
// flag or the order shifts the indices of later outputs. a_iLocal is written only on success. It
// takes no nesting guard itself; its callers hold one.
eCImageFilterBase * eCImageFilterImageEffect::FindPublicOutput(TSI32 a_iIndex, TSI32 & a_iLocal) const
{
    eCImageEffect * const pEffect = GetImageEffect();
    if (!pEffect || a_iIndex < 0)
        return nullptr;
    eCImageEffect::eCFilterArray const & arrFilters = pEffect->GetImageFilter();
    for (TSI32 i = 0; i < arrFilters.GetCount(); ++i)
    {
        eCImageFilterBase * const pFilter = arrFilters[i];
        if (!pFilter || !pFilter->GetPublic())
            continue;
        TSI32 const iCount = pFilter->GetOutputCount();
        if (a_iIndex < iCount)
        {
            a_iLocal = a_iIndex;
            return pFilter;
        }
        a_iIndex -= iCount;
    }
    return nullptr;
}

// Must apply the same null and public tests as FindPublicOutput, so that exactly the indices from
// 0 to the count less one resolve. At too great a depth it answers 0, which ends a chain that
// leads back to itself.
TSI32 eCImageFilterImageEffect::GetOutputCount() const
{
    SImageEffectNestingGuard const Guard;
    eCImageEffect * const          pEffect = Guard.TooDeep() ? nullptr : GetImageEffect();
    if (!pEffect)
        return 0;
    TSI32                                iCount     = 0;
    eCImageEffect::eCFilterArray const & arrFilters = pEffect->GetImageFilter();
    for (TSI32 i = 0; i < arrFilters.GetCount(); ++i)
        if (arrFilters[i] && arrFilters[i]->GetPublic())
            iCount += arrFilters[i]->GetOutputCount();
    return iCount;
}

TSBool eCImageFilterImageEffect::GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const
{
    SImageEffectNestingGuard const Guard;
    TSI32                          iLocal  = 0;
    eCImageFilterBase * const      pFilter = Guard.TooDeep() ? nullptr : FindPublicOutput(a_iIndex, iLocal);
    if (!pFilter)
        return TSFalse;
    pFilter->GetOutputAt(iLocal, a_Output);
    // Output "ColorOut" of a filter named "Blur" becomes "Blur:ColorOut"; each further level of
    // nesting puts one more filter name in front.
    a_Output.m_strName = pFilter->GetName() + ":" + a_Output.m_strName;
    return TSTrue;
}

// The use is counted on the filter that owns the output, not here. The index is resolved anew in
// ReleaseOutputAt, so the pair meets the same filter only while the document's filters and their
// public flags stay as they were.
TSBool eCImageFilterImageEffect::AddRefOutputAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0)
        return TSTrue;
    SImageEffectNestingGuard const Guard;
    TSI32                          iLocal  = 0;
    eCImageFilterBase * const      pFilter = Guard.TooDeep() ? nullptr : FindPublicOutput(a_iIndex, iLocal);
    return pFilter ? pFilter->AddRefOutputAt(iLocal) : TSFalse;
}

TSBool eCImageFilterImageEffect::ReleaseOutputAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0)
        return TSTrue;
    SImageEffectNestingGuard const Guard;
    TSI32                          iLocal  = 0;
    eCImageFilterBase * const      pFilter = Guard.TooDeep() ? nullptr : FindPublicOutput(a_iIndex, iLocal);
    return pFilter ? pFilter->ReleaseOutputAt(iLocal) : TSFalse;
}

// The jobs come from the filter found, under its own index; this filter adds none of its own.
TSBool eCImageFilterImageEffect::AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs)
{
    if (a_iIndex < 0)
        return TSTrue;
    SImageEffectNestingGuard const Guard;
    TSI32                          iLocal  = 0;
    eCImageFilterBase * const      pFilter = Guard.TooDeep() ? nullptr : FindPublicOutput(a_iIndex, iLocal);
    return pFilter ? pFilter->AddJobs(iLocal, a_arrJobs) : TSFalse;
}

bCPropertyObjectTypeBase const * eCImageFilterImage::GetScheduleClass() const
{
    // Names this class outright, so a derived class that does not override the method answers with
    // it too.
    return &eCImageFilterImage::GetThisType();
}
