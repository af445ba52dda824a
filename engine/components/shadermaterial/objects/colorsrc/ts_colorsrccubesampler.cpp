/*
 * Two colour sources that look up a cube texture along the reflection vector and differ in where
 * the image comes from. The cube sampler finds its image when the file path property changes and
 * keeps the pointer. The sky-dome sampler keeps no image and asks a registered function at each
 * constant update. Both take a sampler in UpdateShaderConstants, put the image into it and emit
 * the same lookup text naming it. The sampler must therefore be taken before GetImplementation
 * builds the text.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccubesampler.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsamplerimages.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcversion1.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcCubeSampler, eCColorSrcBase)
{
    TS_PROPERTY_MEMBER_CONV(eCColorSrcCubeSampler, m_strImageFilePath, bCPropertyTypeConverterImageResource,
                            "ImageFilePath");
}

// The variant without a property block, as this class has no properties of its own.
TS_IMPLEMENT_PROPERTYOBJECT(eCColorSrcSkydomeSampler, eCColorSrcBase)

namespace
{
    // One function shared by all sky-dome samplers, null until SetSkydomeImageSource is called.
    eCColorSrcSkydomeSampler::eFSkydomeImage g_pfnSkydomeImage = nullptr;

    // The lookup both cube samplers emit; an empty sampler name does not
    // compile.
    void CubeLookup(eSShaderSamplerHandle const & a_Sampler, bCString & a_strCode)
    {
        // For a sampler named S the text is texCUBE( S, XFX_PS_REFLECT ); the direction is a name
        // the surrounding effect has to define.
        a_strCode.Format("texCUBE( %s, XFX_PS_REFLECT )", a_Sampler.GetName().GetText());
    }

    // Does nothing while no sampler is held. A null image is passed on like any other.
    void ShowCubeImage(eSShaderSamplerHandle & a_Sampler, eCImageResource2 * a_pImage)
    {
        if (eSShaderSampler * pSampler = a_Sampler.Access())
            pSampler->SetResource(a_pImage);
    }
} // namespace

// --- the cube sampler -----------------------------------------------------------------------

eCColorSrcCubeSampler::eCColorSrcCubeSampler() = default;

// Copies the image pointer instead of looking the path up again, so both objects point to the same
// image.
eCColorSrcCubeSampler::eCColorSrcCubeSampler(eCColorSrcCubeSampler const & a_Source)
    : eCColorSrcBase(a_Source), m_strImageFilePath(a_Source.m_strImageFilePath), m_pImage(a_Source.m_pImage),
      m_Sampler(a_Source.m_Sampler)
{
}

// Path and image are copied together to stay in step, since direct assignment sends no notice and
// so starts no lookup.
eCColorSrcCubeSampler & eCColorSrcCubeSampler::operator=(eCColorSrcCubeSampler const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_strImageFilePath = a_Source.m_strImageFilePath;
        m_pImage           = a_Source.m_pImage;
        m_Sampler          = a_Source.m_Sampler;
    }
    return *this;
}

// The image is not deleted here; the class just points to it.
eCColorSrcCubeSampler::~eCColorSrcCubeSampler() = default;

// The exit notice is what finds the image for the new path. A path changed through
// AccessImageFilePath() keeps the old image until such a notice is sent.
void eCColorSrcCubeSampler::SetImageFilePath(bCString const & a_strPath)
{
    NotifyPropertyValueChangedEnterEx("ImageFilePath", TSFalse);
    m_strImageFilePath = a_strPath;
    NotifyPropertyValueChangedExitEx("ImageFilePath", TSFalse);
}

// Leaves path and image as they are and does not go on to the base class.
bEResult eCColorSrcCubeSampler::PostInitializeProperties()
{
    return bEResult_Ok;
}

// Keeps m_pImage in step with the path. The lookup does not depend on a_bFromStream, and an empty
// path gives a null image without one.
TSBool eCColorSrcCubeSampler::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (bCString(a_pcName) == bCString("ImageFilePath"))
    {
        // Not checked for existence: a missing cube shows the error image.
        m_pImage = m_strImageFilePath.IsEmpty() ? nullptr : eSColorSrcSamplerImages::Find(m_strImageFilePath);
        // Shows the new image at once if a sampler is already held; otherwise the next constant
        // update does it.
        ShowCubeImage(m_Sampler, m_pImage);
    }
    return eCColorSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bCString const & eCColorSrcCubeSampler::GetEllementTypeName() const
{
    static bCString const s_strName("Texture CubeSampler");
    return s_strName;
}

// No proxies: the lookup's direction is fixed in its text. The two methods below fit this, giving
// null and an empty name for any index.
TSI32 eCColorSrcCubeSampler::GetProxyCount() const
{
    return 0;
}

eCShaderEllementProxy const * eCColorSrcCubeSampler::GetProxyAt(TSI32) const
{
    return nullptr;
}

bCString eCColorSrcCubeSampler::GetProxyNameAt(TSI32)
{
    return bCString();
}

bCPoint eCColorSrcCubeSampler::GetPreviewSize(bCPoint const & a_ptSize)
{
    return eSColorSrcSamplerImages::PreviewSize(m_pImage, a_ptSize);
}

void eCColorSrcCubeSampler::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                  eCShaderConstantPool & a_PixelPool, eCShaderSamplerPool & a_Samplers)
{
    // Must come before ShowCubeImage, which needs a sampler to write to. The image is set again
    // each time because the sampler taken may be a different one.
    m_Sampler.Allocate(a_Samplers);
    ShowCubeImage(m_Sampler, m_pImage);
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcCubeSampler::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

// Returns true even without a sampler; the missing name shows up only when the material is
// compiled.
bool eCColorSrcCubeSampler::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool)
{
    CubeLookup(m_Sampler, a_strCode);
    return true;
}

// Passes on the image first; the result is the base class's alone.
bool eCColorSrcCubeSampler::Prefetch(bool a_bAdvanced, TSI32 a_iSwitchValue)
{
    eSColorSrcSamplerImages::Prefetch(m_pImage);
    return eCColorSrcBase::Prefetch(a_bAdvanced, a_iSwitchValue);
}

// Adds to what the base class lists. The path goes into the first list as stored, and an empty one
// is left out.
void eCColorSrcCubeSampler::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                            bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    eCColorSrcBase::GetDependencies(a_arrFiles, a_arrMoreFiles, a_arrTemplates);
    if (!m_strImageFilePath.IsEmpty())
        a_arrFiles.Add(m_strImageFilePath);
}

// The path changes only when BareFileName reports success. It goes through the setter, so the
// image is looked up again under the shorter name.
void eCColorSrcCubeSampler::CleanupFileNames()
{
    bCString strBare;
    if (eSColorSrcSamplerImages::BareFileName(m_strImageFilePath, strBare))
        SetImageFilePath(strBare);
}

TS_COLORSRC_VERSION1_STREAM(eCColorSrcCubeSampler)

// --- the sky-dome sampler -------------------------------------------------------------------

void eCColorSrcSkydomeSampler::SetSkydomeImageSource(eFSkydomeImage a_pfnSource)
{
    // Samplers already filled keep their image until their next constant update. Null removes the
    // source.
    g_pfnSkydomeImage = a_pfnSource;
}

// Asks the source on each call and stores nothing, so the answer can differ between calls.
eCImageResource2 * eCColorSrcSkydomeSampler::GetSkydomeImage()
{
    return g_pfnSkydomeImage ? g_pfnSkydomeImage() : nullptr;
}

eCColorSrcSkydomeSampler::eCColorSrcSkydomeSampler() = default;

eCColorSrcSkydomeSampler::eCColorSrcSkydomeSampler(eCColorSrcSkydomeSampler const & a_Source)
    : eCColorSrcBase(a_Source), m_Sampler(a_Source.m_Sampler)
{
}

eCColorSrcSkydomeSampler & eCColorSrcSkydomeSampler::operator=(eCColorSrcSkydomeSampler const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_Sampler = a_Source.m_Sampler;
    }
    return *this;
}

eCColorSrcSkydomeSampler::~eCColorSrcSkydomeSampler() = default;

bEResult eCColorSrcSkydomeSampler::PostInitializeProperties()
{
    return bEResult_Ok;
}

bCString const & eCColorSrcSkydomeSampler::GetEllementTypeName() const
{
    static bCString const s_strName("Skydome Sampler");
    return s_strName;
}

TSI32 eCColorSrcSkydomeSampler::GetProxyCount() const
{
    return 0;
}

eCShaderEllementProxy const * eCColorSrcSkydomeSampler::GetProxyAt(TSI32) const
{
    return nullptr;
}

bCString eCColorSrcSkydomeSampler::GetProxyNameAt(TSI32)
{
    return bCString();
}

void eCColorSrcSkydomeSampler::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                     eCShaderConstantPool & a_PixelPool,
                                                     eCShaderSamplerPool &  a_Samplers)
{
    m_Sampler.Allocate(a_Samplers);
    // Fetched anew here, which is how a changed sky image reaches the sampler; between updates the
    // sampler keeps the previous one.
    ShowCubeImage(m_Sampler, GetSkydomeImage());
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcSkydomeSampler::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

bool eCColorSrcSkydomeSampler::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool)
{
    CubeLookup(m_Sampler, a_strCode);
    return true;
}

// Without parameters this is an overload of its own and does not override the Prefetch that takes
// two arguments.
bool eCColorSrcSkydomeSampler::Prefetch()
{
    return true;
}

TS_COLORSRC_VERSION1_STREAM(eCColorSrcSkydomeSampler)
