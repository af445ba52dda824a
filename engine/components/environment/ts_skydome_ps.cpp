/*
 * Draws a sky centred on the camera: stars, sun and moon as billboards first, then a grid with two
 * cloud layers over them. The render context queues the operations and calls Render, which picks a
 * camera and passes it to RenderFrom; the cube map update takes the same path with a camera of its
 * own, one face per call. Create builds the materials, while buffers and billboards are made by
 * the first draw that needs them and again after they were cleared. The clouds have matching
 * absorption images, which drawing only looks up and a separate method writes. Created graphics
 * objects are held by one reference each and given back through one helper; the three billboard
 * images are plain pointers, dropped without a release.
 */
#include "engine/components/environment/ts_skydome_ps.h"

#include <cmath>
#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscale.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscroller.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    constexpr TSU16 g_u16SkydomepsVersion = 1;

    char const * const g_pcSkydomeBuffersLabel = "eCSkydome_PS::CreateBuffers";

    constexpr TSU32 g_u32SkydomeUsageWriteOnly = 8;
    // The grid's indices are written as TSU16 to match this format, so the grid may not have more
    // than 65,536 points.
    constexpr TSU32 g_u32SkydomeIndexFormat16  = 101;
    constexpr TSU32 g_u32SkydomeDrawIndexed    = 1;
    // Three floats of four bytes: x, y and z. The vertex declaration and the loop that fills the
    // buffer in CreateBuffers must change together with it.
    constexpr TSU32 g_u32SkydomeVertexStride   = 12;
    constexpr TSU16 g_u16SkydomePassMask       = 70;

    // Gives back one reference and clears the caller's pointer, so a second call on the same
    // pointer does nothing. The destroy methods rely on this, as they run from Destroy, from the
    // destructor and after a half-finished build.
    template <typename T> void SkydomeRelease(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // Makes the object through its class's own factory and sets its property defaults before
    // anyone uses it. The result is null when the factory gives none; otherwise the caller owns
    // one reference and ends it with SkydomeRelease.
    template <typename T> T * SkydomeNewEllement()
    {
        T * pEllement = static_cast<T *>(T::CreateObject());
        if (pEllement)
            pEllement->PostInitializeProperties();
        return pEllement;
    }

    // The two axes are perpendicular and equally long, so the billboard is square, and the texture
    // rectangle spans the whole image from 0 to 1.
    eCSkyObject::eSSkyObjectBillboard SkydomeQuad(bCVector const & a_vecCentre, TSF32 a_fHalfWidth, TSU32 a_u32Colour)
    {
        eCSkyObject::eSSkyObjectBillboard Billboard;
        Billboard.m_vecCentre  = a_vecCentre;
        Billboard.m_vecAxisA   = bCVector2(a_fHalfWidth, 0.0f);
        Billboard.m_vecAxisB   = bCVector2(0.0f, a_fHalfWidth);
        Billboard.m_u32Colour  = a_u32Colour;
        Billboard.m_vecTexRect = bCVector4(0.0f, 0.0f, 1.0f, 1.0f);
        return Billboard;
    }

    // 1 / size; a zero size (a reset component) gives 0, not infinity.
    TSF32 SkydomeInverse(TSF32 a_fSize)
    {
        // Only an exact zero is caught; a tiny size still gives a huge scale.
        return a_fSize != 0.0f ? 1.0f / a_fSize : 0.0f;
    }
} // namespace

// The three macros differ only in the converter they name: none, image resource or colour text.
// They serve the table below and are undefined after it.
#define TS_SKYDOME_PROPERTY(MEMBER, NAME, CATEGORY)                                                                    \
    TS_PROPERTY_MEMBER(eCSkydome_PS, MEMBER, NAME, CATEGORY, "", bEPropertyType_Default, 0)
#define TS_SKYDOME_IMAGE_PROPERTY(MEMBER, NAME, CATEGORY)                                                              \
    TS_PROPERTY_MEMBER_CONV(eCSkydome_PS, MEMBER, bCPropertyTypeConverterImageResource, NAME, CATEGORY, "",            \
                            bEPropertyType_Default, 0)
#define TS_SKYDOME_COLOR_PROPERTY(MEMBER, NAME, CATEGORY)                                                              \
    TS_PROPERTY_MEMBER_CONV(eCSkydome_PS, MEMBER, eCFloatColorText, NAME, CATEGORY, "", bEPropertyType_Default, 0)

// The names in this table are the ones OnNotifyPropertyValueChangedExitEx compares against.
// Renaming a property here without changing it there silently stops the reaction to its change.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSkydome_PS, eCEntityPropertySet)
{
    TS_SKYDOME_IMAGE_PROPERTY(m_strStarTexture, "StarTexture", "Stars");
    TS_SKYDOME_PROPERTY(m_iStarCount, "StarCount", "Stars");
    TS_SKYDOME_COLOR_PROPERTY(m_SunColor, "SunColor", "Sun");
    TS_SKYDOME_IMAGE_PROPERTY(m_strSunTexture, "SunTexture", "Sun");
    TS_SKYDOME_PROPERTY(m_fSunSize, "SunSize", "Sun");
    TS_SKYDOME_COLOR_PROPERTY(m_MoonColor, "MoonColor", "Moon");
    TS_SKYDOME_IMAGE_PROPERTY(m_strMoonTexture, "MoonTexture", "Moon");
    TS_SKYDOME_PROPERTY(m_fMoonSize, "MoonSize", "Moon");
    TS_SKYDOME_IMAGE_PROPERTY(m_strCloudTexture1, "CloudTexture1", "Clouds");
    TS_SKYDOME_IMAGE_PROPERTY(m_strCloudTexture2, "CloudTexture2", "Clouds");
    TS_SKYDOME_PROPERTY(m_fCloudThickness, "CloudThickness", "Clouds");
    TS_SKYDOME_COLOR_PROPERTY(m_CloudColor, "CloudColor", "Clouds");
    TS_PROPERTY_MEMBER_CONV(eCSkydome_PS, m_vecCloudDirection, eCTexCoordVector2Text, "CloudDirection", "Clouds", "",
                            bEPropertyType_Default, 0);
    TS_SKYDOME_PROPERTY(m_fCloudSize1, "CloudSize1", "Clouds");
    TS_SKYDOME_PROPERTY(m_fCloudSize2, "CloudSize2", "Clouds");
}

#undef TS_SKYDOME_COLOR_PROPERTY
#undef TS_SKYDOME_IMAGE_PROPERTY
#undef TS_SKYDOME_PROPERTY

namespace
{
    // Gives null for a property set of another class, so the caller can use it as a test as well
    // as a cast.
    eCSkydome_PS * SkydomeOfPropertySet(eCEntityPropertySet * a_pSet)
    {
        return dynamic_cast<eCSkydome_PS *>(a_pSet);
    }

    // A free function with the signature the illumination admin's callback takes; it only forwards
    // to the member.
    bool SkydomeDrawIntoCubemap(eCSkydome_PS & a_Sky, eCGfxImageData * a_pCubemap)
    {
        return a_Sky.UpdateSkydomeEnvCubemap(a_pCubemap);
    }
} // namespace

eCSkydome_PS::eCSkydome_PS()
{
    // The illumination admin answers the world's sky dome through this.
    eCIlluminationAdmin::SetSkydomeCast(&SkydomeOfPropertySet);
    // Both callbacks are static for the process and hold no object, so setting them again with
    // each new sky dome changes nothing.
    eCIlluminationAdmin::SetSkydomeCubemapUpdate(&SkydomeDrawIntoCubemap);
    Invalidate();
    // As the class registry's binding leaves a new object.
    eCSkydome_PS::PostInitializeProperties();
}

// The base is default constructed, not copied, and the object gets null pointers and default
// values before CopyFrom runs. The callbacks need no setting here: the first sky dome to be copied
// came through the default constructor.
eCSkydome_PS::eCSkydome_PS(eCSkydome_PS const & a_Source) : eCEntityPropertySet()
{
    Invalidate();
    eCSkydome_PS::PostInitializeProperties();
    CopyFrom(a_Source, TSFalse);
}

eCSkydome_PS::~eCSkydome_PS()
{
    // Whatever Destroy did not get to goes now; the sets release their own.
    SkydomeRelease(m_pCubemapCamera);
    // The billboard sets are members and still alive in the destructor's body. DestroyShader needs
    // that, because it takes the shaders away from them.
    DestroyShader();
    DestroyBuffers();
}

// Only assigns and releases nothing. It may therefore run on a new object or after everything has
// been released, as in Destroy; called on a live object it would lose the references held.
void eCSkydome_PS::Invalidate()
{
    m_iTessellationX       = ms_iColumns;
    m_iTessellationY       = ms_iRows;
    m_pVertexData          = nullptr;
    m_pIndexData           = nullptr;
    m_pVertexDecl          = nullptr;
    m_pVisual              = nullptr;
    m_pSkyDomeShader       = nullptr;
    m_pCloudSampler1       = nullptr;
    m_pCloudSampler2       = nullptr;
    m_pCloudScroller       = nullptr;
    m_pCloudScale1         = nullptr;
    m_pCloudScale2         = nullptr;
    m_pAbsorbationSampler1 = nullptr;
    m_pAbsorbationSampler2 = nullptr;
    m_pMoonImage           = nullptr;
    m_pSunImage            = nullptr;
    m_pStarImage           = nullptr;
    m_pBillboardShader     = nullptr;
    m_pSunShader           = nullptr;
    m_pSunSampler          = nullptr;
    m_pBillboardSampler    = nullptr;
    m_pBillboardColor      = nullptr;
    m_matStars.SetIdentity();
    m_matSun.SetIdentity();
    m_matMoon.SetIdentity();
    m_StarsColor       = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_fSunSizeFactor   = 1.0f;
    // The clock starts above the interval, 11 against 10, so the first call of
    // StepSkydomeEnvCubemap starts a cycle at once, even with a frame time of 0.
    m_fCubemapClock    = 11.0f;
    m_fCubemapInterval = 10.0f;
    m_pCubemapCamera   = nullptr;
    m_bDrawingCubemap  = false;
}

TSU16 eCSkydome_PS::GetVersion() const
{
    return g_u16SkydomepsVersion;
}

TSBool eCSkydome_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCSkydome_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16SkydomepsVersion);
}

// A second call on a valid object changes nothing. The sun occlusion set is created here, while
// the sun's own set is created in CreateSunShader.
bEResult eCSkydome_PS::Create()
{
    if (IsValid())
        return bEResult_Ok;
    eCEntityPropertySet::Create();
    m_SunOcclusion.Create(false, eCGfxShared::eECmpFunc_LessEqual, eCGfxShared::eEWrite_On, 0);
    return CreateShader() ? bEResult_Ok : bEResult_False;
}

// The order matters: references are released first and Invalidate clears the pointers after that.
// Invalidate also resets the matrices, the star colour, the sun size factor and the cube map
// clock, so a later Create starts from those values and not from the last ones set.
void eCSkydome_PS::Destroy()
{
    m_pMoonImage = nullptr;
    m_pSunImage  = nullptr;
    m_pStarImage = nullptr;
    DestroySkydomeEnvCubemapCamera();
    DestroyShader();
    DestroyBuffers();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// Sets the defaults of the properties in the table. The constructors call it with the class name
// in front, so exactly this version runs there.
bEResult eCSkydome_PS::PostInitializeProperties()
{
    m_strStarTexture.Clear();
    m_iStarCount = 100;
    m_SunColor   = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_strSunTexture.Clear();
    m_fSunSize  = 0.8f;
    m_MoonColor = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_strMoonTexture.Clear();
    m_fMoonSize = 0.5f;
    m_strCloudTexture1.Clear();
    m_strCloudTexture2.Clear();
    m_fCloudThickness   = 0.5f;
    m_CloudColor        = bCFloatColor(0.5f, 0.5f, 0.5f);
    m_vecCloudDirection = bCVector2(0.2f, 0.0f);
    m_fCloudSize1       = 0.3f;
    m_fCloudSize2       = 3.0f;
    return eCEntityPropertySet::PostInitializeProperties();
}

// Brings cached objects in line with a changed property. Cloud sizes, direction, colour and
// thickness have no case here because RenderFrom passes them on with each draw, and StarCount has
// none because CreateStars compares the counts. Clearing an image name sets its pointer to null,
// which makes CreateStars, CreateSun or CreateMoon answer false and so leaves that part out.
TSBool eCSkydome_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (a_pcName)
    {
        if (std::strcmp(a_pcName, "SunSize") == 0)
        {
            // Clearing is enough: RenderFrom gives an empty sun set one billboard again, and
            // CreateSunOcclusion refills its set once the count is 0. CreateMoon does the same for
            // the moon.
            m_Sun.ClearBillboards();
            m_SunOcclusion.ClearBillboards();
        }
        else if (std::strcmp(a_pcName, "MoonSize") == 0)
            m_Moon.ClearBillboards();
        else if (std::strcmp(a_pcName, "CloudTexture1") == 0)
        {
            // There is no sampler before CreateDomeShader has run; that method reads the texture
            // name from the property itself, so a change made earlier is not lost.
            if (m_pCloudSampler1)
            {
                // The new path has to be set first, because the absorption image is looked up from
                // the image the sampler now holds.
                m_pCloudSampler1->SetImageFilePath(m_strCloudTexture1);
                if (m_pAbsorbationSampler1)
                    m_pAbsorbationSampler1->SetImageResource(
                        CreateAbsorbationImage(m_pCloudSampler1->GetImageResource()));
            }
        }
        else if (std::strcmp(a_pcName, "CloudTexture2") == 0)
        {
            if (m_pCloudSampler2)
            {
                // Same order as for the first layer: cloud image first, then the absorption image
                // that belongs to it.
                m_pCloudSampler2->SetImageFilePath(m_strCloudTexture2);
                if (m_pAbsorbationSampler2)
                    m_pAbsorbationSampler2->SetImageResource(
                        CreateAbsorbationImage(m_pCloudSampler2->GetImageResource()));
            }
        }
        else if (std::strcmp(a_pcName, "MoonTexture") == 0)
            m_pMoonImage = m_strMoonTexture.IsEmpty() ? nullptr : eCResource2::GetImage(m_strMoonTexture);
        else if (std::strcmp(a_pcName, "SunTexture") == 0)
            m_pSunImage = m_strSunTexture.IsEmpty() ? nullptr : eCResource2::GetImage(m_strSunTexture);
        else if (std::strcmp(a_pcName, "StarTexture") == 0)
            m_pStarImage = m_strStarTexture.IsEmpty() ? nullptr : eCResource2::GetImage(m_strStarTexture);
    }
    // The base hears of each change, also of a null name or one not handled above, and only after
    // the cached objects are up to date.
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCSkydome_PS::IsVisual() const
{
    return TSTrue;
}

TSBool eCSkydome_PS::IsEditorRelevant() const
{
    return TSTrue;
}

// Passes this object as the context's property set. The context's draw methods cast that set back
// to eCSkydome_PS without a test, so no other kind of set may be put in its place.
eCRenderContext * eCSkydome_PS::CreateRenderContext()
{
    eCSkydomeRenderContext * pContext = new eCSkydomeRenderContext;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

// Lists the images the sky needs by name, leaving out unset ones, and the absorption image of each
// cloud layer that has one. Looking for the latter asks for the cloud image's data directly, so
// this call can load images.
void eCSkydome_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                   bTObjArray<eCTemplateEntityProxy> &)
{
    for (bCString const * pName : {&m_strMoonTexture, &m_strSunTexture, &m_strStarTexture})
        if (!pName->IsEmpty())
            a_arrResources.Add(*pName);
    // Pairs a cloud texture's name with its sampler, so that one loop handles both layers.
    struct SLayer
    {
        bCString const *    m_pName;
        eCColorSrcSampler * m_pSampler;
    };
    for (SLayer const & Layer :
         {SLayer{&m_strCloudTexture1, m_pCloudSampler1}, SLayer{&m_strCloudTexture2, m_pCloudSampler2}})
    {
        if (Layer.m_pName->IsEmpty())
            continue;
        a_arrResources.Add(*Layer.m_pName);
        // Without the material there is no image resource to start from, so only the cloud image's
        // own name is listed.
        if (!m_pSkyDomeShader || !Layer.m_pSampler)
            continue;
        if (eCImageResource2 * pAbsorbation = CreateAbsorbationImage(Layer.m_pSampler->GetImageResource()))
            a_arrResources.Add(pAbsorbation->GetFileName());
    }
}

void eCSkydome_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The sky is drawn around whichever camera looks at it and has no place of its own, so it
    // reports a box of 1e10 units to each side instead of a measured one.
    a_Box.SetBox(bCVector(-1e10f), bCVector(1e10f));
}

// The position is ignored, as the sky surrounds every place. The three billboard images are asked
// for here, and the dome shader is told to prefetch for itself.
void eCSkydome_PS::OnPrefetch(bCVector const &)
{
    for (eCImageResource2 * pImage : {m_pSunImage, m_pMoonImage, m_pStarImage})
        if (pImage)
            pImage->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
    if (m_pSkyDomeShader)
        m_pSkyDomeShader->Prefetch(0);
}

namespace
{
    // The cycle's step, one for every sky dome of the process.
    TSI32 & SkydomeCubemapStep()
    {
        // 0 means that no cycle is running, 1 to 4 that one is under way; step 5 falls back to 0
        // within the same call. Since the value is shared, two sky domes stepping in turn would
        // advance one common cycle.
        static TSI32 s_iStep = 0;
        return s_iStep;
    }

    // One drawn face with the axes that become the rows of the camera's orientation. There are
    // five entries: the negative y face has none and is not drawn.
    struct SSkydomeCubeFace
    {
        eCGfxShared::eECubeMapFace m_enuFace;
        bCVector                   m_vecX;
        bCVector                   m_vecY;
        bCVector                   m_vecZ;
    };
    // Steps 1 to 5: the face and the camera's axes (the view direction is z).
    SSkydomeCubeFace const g_arrSkydomeCubeFaces[5] = {
        {eCGfxShared::eECubeMapFace_PositiveX, bCVector(0.0f, 0.0f, -1.0f), bCVector(0.0f, 1.0f, 0.0f),
         bCVector(1.0f, 0.0f, 0.0f)},
        {eCGfxShared::eECubeMapFace_NegativeX, bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 1.0f, 0.0f),
         bCVector(-1.0f, 0.0f, 0.0f)},
        {eCGfxShared::eECubeMapFace_PositiveY, bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -1.0f),
         bCVector(0.0f, 1.0f, 0.0f)},
        {eCGfxShared::eECubeMapFace_PositiveZ, bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f),
         bCVector(0.0f, 0.0f, 1.0f)},
        {eCGfxShared::eECubeMapFace_NegativeZ, bCVector(-1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f),
         bCVector(0.0f, 0.0f, -1.0f)},
    };
} // namespace

TSI32 eCSkydome_PS::GetCubemapStep()
{
    return SkydomeCubemapStep();
}

// Ends a running cycle. The dome that was in it had its clock set to 0 by its last step, so it
// waits for the full interval before it starts again at the first face.
void eCSkydome_PS::ResetCubemapStep()
{
    SkydomeCubemapStep() = 0;
}

bCMatrix const & eCSkydome_PS::GetCubemapProjection()
{
    // A square 90-degree view from 1 to 1,000.
    static bCMatrix const s_matProjection = []
    {
        bCMatrix matProjection;
        matProjection.SetIdentity();
        matProjection.SetRow(0, bCVector4(1.0f, 0.0f, 0.0f, 0.0f));
        matProjection.SetRow(1, bCVector4(0.0f, 1.0f, 0.0f, 0.0f));
        // The factor is far / (far - near) = 1000 / 999 = 1.001001, and the next row holds its
        // negative times near. At z = 1 the depth is (1.001001 - 1.001001) / 1 = 0, at z = 1000 it
        // is (1001.001 - 1.001) / 1000 = 1. The 1s in the first two rows are the cotangent of half
        // of 90 degrees.
        matProjection.SetRow(2, bCVector4(0.0f, 0.0f, 1.001001f, 1.0f));
        matProjection.SetRow(3, bCVector4(0.0f, 0.0f, -1.001001f, 0.0f));
        return matProjection;
    }();
    return s_matProjection;
}

bool eCSkydome_PS::UpdateSkydomeEnvCubemap(eCGfxImageData * a_pCubemap)
{
    return StepSkydomeEnvCubemap(a_pCubemap, eCTimer::GetInstance().GetFrameTimeInSeconds());
}

// Draws at most one face per call, which spreads a cycle over five calls. False means only that
// there is no cube map; true is also the answer when nothing was due or the face could not be
// drawn, and m_iLastCubemapFace tells these cases apart.
bool eCSkydome_PS::StepSkydomeEnvCubemap(eCGfxImageData * a_pCubemap, TSF32 a_fFrameTime)
{
    if (!a_pCubemap)
        return false;
    CreateSkydomeEnvCubemapCamera();
    m_fCubemapClock += a_fFrameTime;
    // A reference to the shared counter, so the changes below outlast the call.
    TSI32 & iStep = SkydomeCubemapStep();
    // The clock matters only between cycles. With an interval of 10, a cycle starts once more than
    // 10 seconds have gathered; after that the step is above 0 and each call goes on to the next
    // face, however little time has passed.
    if (!(m_fCubemapClock > m_fCubemapInterval) && iStep <= 0)
        return true;
    // The step advances before it is known whether the face can be drawn. A face that fails is
    // left out for this cycle instead of holding the cycle up.
    ++iStep;
    m_fCubemapClock    = 0.0f;
    // Stays -1 unless a face is drawn below.
    m_iLastCubemapFace = -1;

    eCGfxAdmin *            pAdmin     = eCGfxAdmin::GetInstance();
    eCGfxMixerAdmin *       pMixer     = pAdmin ? &pAdmin->GetAccessToMixer() : nullptr;
    eCShaderMaterialAdmin * pMaterials = eCShaderMaterialAdmin::GetInstance();
    // The range test also guards the table access: steps 1 to 5 become the indices 0 to 4.
    if (pMixer && m_pCubemapCamera && iStep >= 1 && iStep <= 5)
    {
        if (pMaterials)
            pMaterials->BeginMaterial();
        void *                     pColour = nullptr;
        void *                     pDepth  = nullptr;
        eCGfxShared::eSGfxViewport Saved{};
        // The render target and viewport in use are kept, because this can run in the middle of a
        // frame whose drawing has to go on afterwards.
        pMixer->GetRenderTarget(pColour, pDepth);
        pMixer->GetViewport(Saved);
        // Cube faces are square, so the width serves for both sides of the viewport.
        TSI32 const                iSize = static_cast<TSI32>(a_pCubemap->GetLayersDescription().m_u32Width);
        eCGfxShared::eSGfxViewport Face{};
        Face.m_Rect  = bCRect(0, 0, iSize, iSize);
        Face.m_fMinZ = 0.0f;
        Face.m_fMaxZ = 1.0f;
        pMixer->SetViewport(Face);
        SSkydomeCubeFace const & Step    = g_arrSkydomeCubeFaces[iStep - 1];
        void *                   pTarget = nullptr;
        if (a_pCubemap->GetRenderTargetHandle(Step.m_enuFace, pTarget) == bEResult_Ok && pTarget)
        {
            pMixer->SetRenderTarget(pTarget, nullptr);
            // The rows are the camera's axes in world space, which makes this matrix the camera's
            // placement. The view matrix is its inverse. No translation is set, as the sky is
            // centred on the eye anyway.
            bCMatrix matOrientation;
            matOrientation.SetIdentity();
            matOrientation.SetRow(0, Step.m_vecX);
            matOrientation.SetRow(1, Step.m_vecY);
            matOrientation.SetRow(2, Step.m_vecZ);
            m_pCubemapCamera->SetProjectionMatrix(GetCubemapProjection());
            m_pCubemapCamera->SetViewMatrix(matOrientation.GetInverted());
            m_pCubemapCamera->Execute();
            pMixer->ClearViewport(static_cast<eCGfxShared::eEViewportClear>(eCGfxShared::eEViewportClear_Target |
                                                                            eCGfxShared::eEViewportClear_Depth |
                                                                            eCGfxShared::eEViewportClear_Stencil),
                                  0, 0.0f, 0);
            pMixer->BeginScene();
            // Makes Render use the cube map camera instead of the mixer's active one. It must be
            // cleared right after the call, or the next normal draw would use the wrong camera.
            m_bDrawingCubemap = true;
            Render();
            m_bDrawingCubemap = false;
            pMixer->EndScene();
            m_iLastCubemapFace = Step.m_enuFace;
        }
        // Target and viewport go back even when no face could be drawn, since the viewport was
        // changed before the target was asked for.
        pMixer->SetRenderTarget(pColour, pDepth);
        pMixer->SetViewport(Saved);
        // The cube map camera was executed last, so the current camera is executed again;
        // otherwise the rest of the frame would be drawn with the 90-degree view of a face.
        if (eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera())
            pCamera->ExecuteGfxCamera();
        if (pMaterials)
            pMaterials->EndMaterial();
    }
    if (iStep >= 5)
        iStep = 0;
    return true;
}

// Made on first need. If Create fails the pointer is null again, so the step above skips its
// drawing and the next call makes another attempt.
void eCSkydome_PS::CreateSkydomeEnvCubemapCamera()
{
    if (m_pCubemapCamera)
        return;
    m_pCubemapCamera = new eCGfxCamera;
    if (m_pCubemapCamera->Create() != bEResult_Ok)
        SkydomeRelease(m_pCubemapCamera);
}

void eCSkydome_PS::DestroySkydomeEnvCubemapCamera()
{
    SkydomeRelease(m_pCubemapCamera);
}

namespace
{
    // Where the absorption images are written: a raw image folder, from
    // which the image kind compiles them like any other raw image.
    char const * const g_pcSkydomeAbsorptionFolder = "#K4:/Data/Raw/Images/Sky/";
    // The link between the two images: a cloud image titled "Clouds" belongs to
    // "Clouds_Absorption". Reading and writing both build the title from this suffix, so they find
    // the same image.
    char const * const g_pcSkydomeAbsorptionSuffix = "_Absorption";

    // True when the archive manager finds the compiled files of both and the
    // cloud file is the older one (by the file times' comparison step).
    bool SkydomeAbsorptionIsCurrent(eCImageResource2 & a_Clouds, eCImageResource2 & a_Absorption)
    {
        eCArchiveManager & Manager = eCArchiveManager::GetInstance();
        eCArchiveFile      CloudFile;
        eCArchiveFile      AbsorptionFile;
        if (!Manager.GetFile(a_Clouds.GetFileName(), CloudFile) ||
            !Manager.GetFile(a_Absorption.GetFileName(), AbsorptionFile))
            return false;
        // The comparison is strict, so with equal times the absorption image counts as out of date
        // and is built again.
        return CloudFile.GetFileTime() < AbsorptionFile.GetFileTime();
    }

    // The absorption image of the loaded cloud image data, in the managed
    // pool; null when an image cannot be made, copied or locked.
    eCGfxImageData * SkydomeBuildAbsorption(eCGfxImageData & a_Clouds)
    {
        eCGfxAdmin * pAdmin = eCGfxAdmin::GetInstance();
        if (!pAdmin)
            return nullptr;
        // Starting from the cloud image's description carries its width and height over; the
        // fields that must differ are replaced below.
        eCGfxShared::eSGfxLayersDesc Desc    = a_Clouds.GetLayersDescription();
        Desc.m_u32MipLevels                  = 1;
        // BuildAbsorptionTexels steps four bytes per texel and takes byte 2 as red, which holds
        // for this format in little-endian memory. Another format here would make it average the
        // wrong bytes.
        Desc.m_enuFormat                     = eCGfxShared::eEColorFormat_A8R8G8B8;
        Desc.m_enuPool                       = eCGfxShared::eEPoolType_System;
        Desc.m_u32Usage                      = 0;
        Desc.m_u32Depth                      = 0;
        Desc.m_u8CubeMap                     = 0;
        // Both objects are made before anything is tested, so the release at the end covers every
        // way the build can fail.
        eCGfxImageData *             pWork   = new eCGfxImageData;
        eCGfxImageData *             pImage  = new eCGfxImageData;
        eCGfxShared::eSGfxLayersDesc Managed = Desc;
        Managed.m_enuPool                    = eCGfxShared::eEPoolType_Managed;
        // The work image receives a converted copy of the clouds' top level, so the source may
        // have any format the copy can read. The chain stops at the first step that fails.
        bool bBuilt = pWork->Create(Desc) == bEResult_Ok && pImage->Create(Managed) == bEResult_Ok &&
                      pAdmin->GetAccessToAssistant().LoadSurfaceFromSurface(pWork, 0, nullptr, nullptr, &a_Clouds, 0,
                                                                            nullptr, nullptr, 1, 0) == bEResult_Ok;
        if (bBuilt)
        {
            TSI32  iSourcePitch = 0, iTargetPitch = 0, iSlice = 0;
            void * pSource = nullptr;
            void * pTarget = nullptr;
            // Each target texel gets the average red of 32 wrapped texels upward, right, downward
            // and left in its alpha, red, green and blue. For clouds with red 200 everywhere each
            // sum is 32 × 200 = 6,400, and 6,400 / 32 gives 200 in all four channels.
            bBuilt = pWork->LockLayer(0, eCGfxShared::eECubeMapFace_PositiveX, 0, iSourcePitch, iSlice, &pSource) ==
                         bEResult_Ok &&
                     pImage->LockLayer(0, eCGfxShared::eECubeMapFace_PositiveX, 0, iTargetPitch, iSlice, &pTarget) ==
                         bEResult_Ok &&
                     iSourcePitch > 0 && iTargetPitch > 0 &&
                     eCSkydome_PS::BuildAbsorptionTexels(
                         static_cast<TSU8 const *>(pSource), static_cast<TSU32>(iSourcePitch), Desc.m_u32Width,
                         Desc.m_u32Height, static_cast<TSU8 *>(pTarget), static_cast<TSU32>(iTargetPitch));
            // The chain above may have stopped after the first lock or before it, so each image is
            // asked whether it is locked.
            if (pWork->IsLocked())
                pWork->UnlockLayer(eCGfxShared::eECubeMapFace_PositiveX, 0);
            if (pImage->IsLocked())
                pImage->UnlockLayer(eCGfxShared::eECubeMapFace_PositiveX, 0);
        }
        SkydomeRelease(pWork);
        // After a failure the release also clears pImage, and that null is the answer. After
        // success the caller owns the one reference.
        if (!bBuilt)
            SkydomeRelease(pImage);
        return pImage;
    }

    // Writes the image as the TGA file of that title in the folder: first
    // under a name of this process's own beside it, then renamed over it, so
    // that another program reading (or writing) the same file at the same
    // time sees the old file or the new one whole.
    bool SkydomeSaveReplacing(eCGfxImageData & a_Image, bCString const & a_strFolder, bCString const & a_strTitle)
    {
        eCGfxAdmin * pAdmin = eCGfxAdmin::GetInstance();
        if (!pAdmin)
            return false;
        eCArchiveManager &     Manager = eCArchiveManager::GetInstance();
        CFXVirtualFileSystem & System  = CFXVirtualFileSystem::GetInstance();
        // The extension stays last: it chooses the written format.
        bCString const strTemporary = Manager.GetCreatePath(
            a_strFolder + bCString::GetFormattedString("~%s.%d.tga", a_strTitle.GetText(),
                                                       static_cast<TSI32>(g_GetCurrentProcessId())));
        // With the title "Clouds_Absorption" and process 1234 the image is first saved as
        // "~Clouds_Absorption.1234.tga" and then renamed to "Clouds_Absorption.tga".
        bCString const strTarget = Manager.GetCreatePath(a_strFolder + a_strTitle + ".tga");
        if (pAdmin->GetAccessToAssistant().SaveImageToFile(&a_Image, strTemporary) == bEResult_Ok &&
            System.MoveFileA(strTemporary, strTarget, false))
            return true;
        // Reached when saving or renaming failed; the temporary file must not stay behind in the
        // raw image folder.
        System.DeleteFileA(strTemporary);
        return false;
    }
} // namespace

// Makes no image, only finds the one that belongs to the clouds. Null is a normal answer when
// there is no cloud image, when it does not load or when no absorption file is found; the callers
// hand the result on to the sampler as it is.
eCImageResource2 * eCSkydome_PS::CreateAbsorbationImage(eCImageResource2 * a_pClouds)
{
    if (!a_pClouds)
        return nullptr;
    // Asked for directly so that the failed state can be tested on the next line.
    a_pClouds->RequestData(eEResourceLoadMode_Direct);
    if (a_pClouds->GetResourceState() == eEResourceState_Failed)
        return nullptr;
    // The game only reads the image: the tools write it (WriteAbsorbationImage).
    eCImageResource2 * pAbsorption = eCResource2::GetImage(a_pClouds->GetFileTitleA() + g_pcSkydomeAbsorptionSuffix);
    eCArchiveFile      File;
    // Having a resource object is not taken as proof that there is an image: the archive manager
    // must also find its file.
    if (!pAbsorption || pAbsorption->GetResourceState() == eEResourceState_Failed ||
        !eCArchiveManager::GetInstance().GetFile(pAbsorption->GetFileName(), File))
        return nullptr;
    return pAbsorption;
}

// Builds, saves, compiles and reloads the absorption image of the given clouds. True means that an
// up-to-date image exists, whether written now or found; each way to false reports a fault first.
bool eCSkydome_PS::WriteAbsorbationImage(eCImageResource2 * a_pClouds)
{
    // Reports and answers false in one expression, so a failing step can return it directly.
    // __LINE__ is that of the lambda for every fault, so the text has to tell the cases apart.
    auto const Fault = [](bCString const & a_strText)
    {
        g_RKReportDataFault(a_strText.GetText(), "engine/components/environment/ts_skydome_ps", __LINE__);
        return false;
    };
    if (!a_pClouds)
        return Fault(bCString("eCSkydome_PS: no cloud image to build an absorption image of"));
    a_pClouds->RequestData(eEResourceLoadMode_Direct);
    // Built before the state is tested, because the message for a failed load names it too.
    bCString const strTitle = a_pClouds->GetFileTitleA() + g_pcSkydomeAbsorptionSuffix;
    if (a_pClouds->GetResourceState() == eEResourceState_Failed)
        return Fault(bCString::GetFormattedString("eCSkydome_PS: absorption image \"%s\" not written: the cloud "
                                                  "image \"%s\" does not load",
                                                  strTitle.GetText(), a_pClouds->GetFileName().GetText()));
    eCImageResource2 * pAbsorption = eCResource2::GetImage(strTitle);
    if (!pAbsorption)
        return Fault(bCString::GetFormattedString(
            "eCSkydome_PS: absorption image \"%s\" not written: the resources serve no images", strTitle.GetText()));
    // A failed absorption image is always built again; one that loads is kept when its file is
    // newer than the cloud file.
    if (pAbsorption->GetResourceState() != eEResourceState_Failed &&
        SkydomeAbsorptionIsCurrent(*a_pClouds, *pAbsorption))
        return true;

    eCGfxImageData * pClouds = a_pClouds->GetImageData();
    eCGfxImageData * pImage  = pClouds ? SkydomeBuildAbsorption(*pClouds) : nullptr;
    if (!pImage)
        return Fault(bCString::GetFormattedString("eCSkydome_PS: absorption image \"%s\" not written: it cannot "
                                                  "be built from the cloud image",
                                                  strTitle.GetText()));
    bool const bSaved = SkydomeSaveReplacing(*pImage, bCString(g_pcSkydomeAbsorptionFolder), strTitle);
    // Released before the result is looked at, so a failed save does not leak the image. From here
    // on only the file counts.
    SkydomeRelease(pImage);
    if (!bSaved)
        return Fault(bCString::GetFormattedString("eCSkydome_PS: absorption image \"%s%s.tga\" cannot be written",
                                                  g_pcSkydomeAbsorptionFolder, strTitle.GetText()));
    // The raw file is compiled like any other raw image and the resource
    // then reads the compiled file.
    eCResourceCache2 * pCache = pAbsorption->GetCache();
    if (!pCache || !pCache->ImportResource(pAbsorption))
        return Fault(bCString::GetFormattedString("eCSkydome_PS: absorption image \"%s%s.tga\" does not compile",
                                                  g_pcSkydomeAbsorptionFolder, strTitle.GetText()));
    pAbsorption->Reload();
    return true;
}

// --- materials --------------------------------------------------------------

bool eCSkydome_PS::CreateShader()
{
    // The three results are dropped, so Create succeeds with whichever materials could be made.
    // RenderFrom tests the dome and billboard shaders before it uses them.
    CreateDomeShader();
    CreateBillboardShader();
    CreateSunShader();
    return true;
}

// Builds the cloud material as a graph. Layer 1 samples through the scroller and a scale and so
// drifts; layer 2 samples through a scale alone and stands still. The two are added, and the two
// absorption samplers are added in the same way.
bool eCSkydome_PS::CreateDomeShader()
{
    if (m_pSkyDomeShader)
        return true;
    m_pSkyDomeShader = SkydomeNewEllement<eCShaderSkyDome>();
    if (!m_pSkyDomeShader)
        return false;
    eCShaderSkyDome & Dome = *m_pSkyDomeShader;
    Dome.SetBlendMode(eEShaderMaterialBlendMode_AlphaModulate);

    // The members keep the reference from creation, besides the ones the material takes, so that
    // later property changes can reach the elements. DestroyShader gives them back.
    m_pCloudSampler1                  = SkydomeNewEllement<eCColorSrcSampler>();
    m_pCloudScroller                  = SkydomeNewEllement<eCTexCoordSrcScroller>();
    m_pCloudScale1                    = SkydomeNewEllement<eCTexCoordSrcScale>();
    m_pCloudSampler2                  = SkydomeNewEllement<eCColorSrcSampler>();
    m_pCloudScale2                    = SkydomeNewEllement<eCTexCoordSrcScale>();
    eCColorSrcCombiner * pClouds      = SkydomeNewEllement<eCColorSrcCombiner>();
    m_pAbsorbationSampler1            = SkydomeNewEllement<eCColorSrcSampler>();
    m_pAbsorbationSampler2            = SkydomeNewEllement<eCColorSrcSampler>();
    eCColorSrcCombiner * pAbsorbation = SkydomeNewEllement<eCColorSrcCombiner>();
    // All or nothing: if one element is missing, the whole material goes. The two combiners have
    // no member and are released here, the rest by DestroyShader. That call would also drop the
    // billboard and sun shaders, which CreateShader has not yet made at this point.
    if (!m_pCloudSampler1 || !m_pCloudScroller || !m_pCloudScale1 || !m_pCloudSampler2 || !m_pCloudScale2 || !pClouds ||
        !m_pAbsorbationSampler1 || !m_pAbsorbationSampler2 || !pAbsorbation)
    {
        SkydomeRelease(pClouds);
        SkydomeRelease(pAbsorbation);
        DestroyShader();
        return false;
    }

    m_pCloudSampler1->SetImageFilePath(m_strCloudTexture1);
    m_pCloudSampler1->GetTexCoordSrc().SetShaderEllement(m_pCloudScroller);
    Dome.AddEllement(m_pCloudSampler1);
    m_pCloudScroller->SetRate(0.1f);
    m_pCloudScroller->SetDirection(m_vecCloudDirection);
    m_pCloudScroller->GetTexCoordSrc().SetShaderEllement(m_pCloudScale1);
    Dome.AddEllement(m_pCloudScroller);
    // The scale is the inverse of the size: 0.3 gives about 3.33 repeats and 3.0 about 0.33, so a
    // larger size means larger clouds.
    TSF32 const fScale1 = SkydomeInverse(m_fCloudSize1);
    m_pCloudScale1->SetScale(bCVector2(fScale1, fScale1));
    Dome.AddEllement(m_pCloudScale1);

    m_pCloudSampler2->SetImageFilePath(m_strCloudTexture2);
    m_pCloudSampler2->GetTexCoordSrc().SetShaderEllement(m_pCloudScale2);
    Dome.AddEllement(m_pCloudSampler2);
    TSF32 const fScale2 = SkydomeInverse(m_fCloudSize2);
    m_pCloudScale2->SetScale(bCVector2(fScale2, fScale2));
    Dome.AddEllement(m_pCloudScale2);

    pClouds->SetCombinerType(eEColorSrcCombinerType_Add);
    pClouds->GetColorSrc1().SetShaderEllement(m_pCloudSampler1);
    pClouds->GetColorSrc2().SetShaderEllement(m_pCloudSampler2);
    Dome.AddEllement(pClouds);
    Dome.GetColorSrcClouds().SetShaderEllement(pClouds);
    pClouds->ReleaseReference(); // the material holds it

    // Uses the scroller of cloud layer 1, so the absorption moves exactly with the clouds it was
    // computed from. Layer 2 shares its scale below for the same reason.
    m_pAbsorbationSampler1->GetTexCoordSrc().SetShaderEllement(m_pCloudScroller);
    // Depends on the cloud sampler's path having been set above, as the image is looked up from
    // the cloud image it holds.
    m_pAbsorbationSampler1->SetImageResource(CreateAbsorbationImage(m_pCloudSampler1->GetImageResource()));
    Dome.AddEllement(m_pAbsorbationSampler1);
    m_pAbsorbationSampler2->GetTexCoordSrc().SetShaderEllement(m_pCloudScale2);
    m_pAbsorbationSampler2->SetImageResource(CreateAbsorbationImage(m_pCloudSampler2->GetImageResource()));
    Dome.AddEllement(m_pAbsorbationSampler2);
    pAbsorbation->SetCombinerType(eEColorSrcCombinerType_Add);
    pAbsorbation->GetColorSrc1().SetShaderEllement(m_pAbsorbationSampler1);
    pAbsorbation->GetColorSrc2().SetShaderEllement(m_pAbsorbationSampler2);
    Dome.AddEllement(pAbsorbation);
    Dome.GetColorSrcAbsorbation().SetShaderEllement(pAbsorbation);
    pAbsorbation->ReleaseReference();

    // The sun occlusion set is drawn with the cloud material and not with the sun's.
    m_SunOcclusion.SetShader(m_pSkyDomeShader);
    return true;
}

// Builds the material shared by stars and moon: texture × vertex colour × constant colour. The
// vertex colour gives each star its own brightness, the constant tints the whole set.
bool eCSkydome_PS::CreateBillboardShader()
{
    if (m_pBillboardShader)
        return true;
    m_pBillboardShader = SkydomeNewEllement<eCShaderDefault>();
    if (!m_pBillboardShader)
        return false;
    eCShaderDefault & Shader = *m_pBillboardShader;
    Shader.SetTransformationType(eEShaderMaterialTransformation_Billboard);
    Shader.SetDisableLighting(true);
    Shader.SetDisableFog(true);
    Shader.SetMaxShaderVersion(eEShaderMaterialVersion_3_0);

    m_pBillboardSampler                = SkydomeNewEllement<eCColorSrcSampler>();
    m_pBillboardColor                  = SkydomeNewEllement<eCColorSrcConstant>();
    eCColorSrcVertexColor * pVertex    = SkydomeNewEllement<eCColorSrcVertexColor>();
    eCColorSrcCombiner *    pCombinerA = SkydomeNewEllement<eCColorSrcCombiner>();
    eCColorSrcCombiner *    pCombinerB = SkydomeNewEllement<eCColorSrcCombiner>();
    if (m_pBillboardSampler && m_pBillboardColor && pVertex && pCombinerA && pCombinerB)
    {
        // Only a starting value: RenderFrom sets the star or moon image, and the constant colour
        // with it, before each of the two draws.
        m_pBillboardSampler->SetImageResource(m_pStarImage);
        Shader.AddEllement(m_pBillboardSampler);
        m_pBillboardColor->SetColor(bCFloatColor(1.0f, 1.0f, 1.0f));
        Shader.AddEllement(m_pBillboardColor);
        Shader.AddEllement(pVertex);
        pCombinerA->SetCombinerType(eEColorSrcCombinerType_Multiply);
        pCombinerA->GetColorSrc1().SetShaderEllement(m_pBillboardSampler);
        pCombinerA->GetColorSrc2().SetShaderEllement(pVertex);
        Shader.AddEllement(pCombinerA);
        pCombinerB->SetCombinerType(eEColorSrcCombinerType_Multiply);
        pCombinerB->GetColorSrc1().SetShaderEllement(pCombinerA);
        pCombinerB->GetColorSrc2().SetShaderEllement(m_pBillboardColor);
        Shader.AddEllement(pCombinerB);
        Shader.AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pCombinerB);
    }
    // These three have no member, so the creation references end here. This runs in both cases,
    // connected or not, and passes over null pointers.
    SkydomeRelease(pVertex);
    SkydomeRelease(pCombinerA);
    SkydomeRelease(pCombinerB);
    // As both sets share one shader, its image, colour and blend mode are whatever was set last.
    // They must be set again before each set is drawn.
    m_Stars.SetShader(m_pBillboardShader);
    m_Moon.SetShader(m_pBillboardShader);
    return true;
}

// Builds the sun's material from its texture alone. Vertex colour plays no part, so the colour
// given to the sun's billboard does not reach the result.
bool eCSkydome_PS::CreateSunShader()
{
    if (m_pSunShader)
        return true;
    m_pSunShader = SkydomeNewEllement<eCShaderDefault>();
    if (!m_pSunShader)
        return false;
    eCShaderDefault & Shader = *m_pSunShader;
    Shader.SetTransformationType(eEShaderMaterialTransformation_Billboard);
    Shader.SetDisableLighting(true);
    Shader.SetDisableFog(true);
    Shader.SetMaxShaderVersion(eEShaderMaterialVersion_3_0);

    m_pSunSampler                   = SkydomeNewEllement<eCColorSrcSampler>();
    eCColorSrcConstant * pConstant  = SkydomeNewEllement<eCColorSrcConstant>();
    eCColorSrcCombiner * pCombinerA = SkydomeNewEllement<eCColorSrcCombiner>();
    eCColorSrcCombiner * pCombinerB = SkydomeNewEllement<eCColorSrcCombiner>();
    if (m_pSunSampler && pConstant && pCombinerA && pCombinerB)
    {
        Shader.AddEllement(m_pSunSampler);
        pConstant->SetColor(bCFloatColor(1.0f, 1.0f, 1.0f));
        // The first combiner gives the texture's colour with 8 times its alpha, the second
        // multiplies that colour by that alpha. A texel alpha of 0.125 leaves the colour as it is,
        // 0.5 makes it 4 times as strong, and 0 gives black, which adds nothing.
        pConstant->SetAlpha(8.0f);
        Shader.AddEllement(pConstant);
        pCombinerA->SetCombinerType(eEColorSrcCombinerType_Multiply);
        pCombinerA->GetColorSrc1().SetShaderEllement(pConstant);
        pCombinerA->GetColorSrc2().SetShaderEllement(m_pSunSampler);
        Shader.AddEllement(pCombinerA);
        pCombinerB->SetCombinerType(eEColorSrcCombinerType_Multiply);
        pCombinerB->GetColorSrc1().SetShaderEllement(pCombinerA);
        pCombinerB->GetColorSrc2().SetShaderEllement(pCombinerA);
        pCombinerB->GetColorSrc2().SetColorComponent(5); // ".a"
        Shader.AddEllement(pCombinerB);
        Shader.AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pCombinerB);
    }
    SkydomeRelease(pConstant);
    SkydomeRelease(pCombinerA);
    SkydomeRelease(pCombinerB);
    Shader.SetBlendMode(eEShaderMaterialBlendMode_Brighten);
    // The depth test always passes and no depth is written, so the sun is neither hidden by what
    // is already drawn nor hides what comes later.
    m_Sun.Create(false, eCGfxShared::eECmpFunc_Always, eCGfxShared::eEWrite_Off, 1);
    m_Sun.SetShader(m_pSunShader);
    return true;
}

// Also works on a half-built material, since null pointers are passed over; CreateDomeShader
// counts on that. The sets are told to let go of their shaders too, so that none of them goes on
// using a material given up here.
void eCSkydome_PS::DestroyShader()
{
    SkydomeRelease(m_pCloudSampler1);
    SkydomeRelease(m_pCloudSampler2);
    SkydomeRelease(m_pCloudScroller);
    SkydomeRelease(m_pCloudScale1);
    SkydomeRelease(m_pCloudScale2);
    SkydomeRelease(m_pAbsorbationSampler1);
    SkydomeRelease(m_pAbsorbationSampler2);
    SkydomeRelease(m_pSkyDomeShader);
    m_Stars.SetShader(nullptr);
    m_Sun.SetShader(nullptr);
    m_Moon.SetShader(nullptr);
    m_SunOcclusion.SetShader(nullptr);
    SkydomeRelease(m_pBillboardSampler);
    SkydomeRelease(m_pBillboardColor);
    SkydomeRelease(m_pSunSampler);
    SkydomeRelease(m_pBillboardShader);
    SkydomeRelease(m_pSunShader);
}

// --- the dome grid ----------------------------------------------------------

bool eCSkydome_PS::CreateBuffers()
{
    // The visual is the last object made, so its presence shows that the buffers are complete.
    // RenderFrom calls this on each draw; after a failure everything is null again and the next
    // draw makes a new attempt.
    if (m_pVisual)
        return true;
    TSI32 const iColumns  = m_iTessellationX;
    TSI32 const iRows     = m_iTessellationY;
    // Rows are counted as strips between lines of points, hence one more line than rows. With 3
    // columns and 2 rows there are 3 × 3 = 9 points and 2 × 3 × 2 = 12 indices.
    TSU32 const u32Points = static_cast<TSU32>(iColumns * (iRows + 1));
    TSU32 const u32Index  = static_cast<TSU32>(2 * iColumns * iRows);

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size   = u32Points * g_u32SkydomeVertexStride;
    VertexDesc.m_u32Usage  = g_u32SkydomeUsageWriteOnly;
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
    VertexDesc.m_u32Stride = g_u32SkydomeVertexStride;
    VertexDesc.m_pcLabel   = g_pcSkydomeBuffersLabel;
    m_pVertexData          = new eCGfxVertexData;
    bool bOk               = m_pVertexData->Create(VertexDesc) == bEResult_Ok;

    if (bOk)
    {
        eCGfxShared::eSGfxIndexBufDesc IndexDesc;
        IndexDesc.m_u32Size   = u32Index * sizeof(TSU16);
        IndexDesc.m_u32Usage  = g_u32SkydomeUsageWriteOnly;
        IndexDesc.m_u32Format = g_u32SkydomeIndexFormat16;
        IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        IndexDesc.m_pcLabel   = g_pcSkydomeBuffersLabel;
        m_pIndexData          = new eCGfxIndexData;
        bOk                   = m_pIndexData->Create(IndexDesc) == bEResult_Ok;
    }

    if (bOk)
    {
        TSU8 * pBytes = nullptr;
        bOk           = m_pVertexData->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
        if (bOk)
        {
            // A flat grid over the square from -1 to 1 at z = 1. With 5 columns x runs 1, 0.5, 0,
            // -0.5, -1; with 2 rows y runs -1, 0, 1. The division needs at least two columns and
            // one row.
            TSF32 * pFloats = reinterpret_cast<TSF32 *>(pBytes);
            for (TSI32 r = 0; r <= iRows; ++r)
                for (TSI32 k = 0; k < iColumns; ++k)
                {
                    *pFloats++ = 1.0f - 2.0f * static_cast<TSF32>(k) / static_cast<TSF32>(iColumns - 1);
                    *pFloats++ = 2.0f * static_cast<TSF32>(r) / static_cast<TSF32>(iRows) - 1.0f;
                    *pFloats++ = 1.0f;
                }
            m_pVertexData->UnlockBuffer();
        }
    }
    if (bOk)
    {
        TSU8 * pBytes = nullptr;
        bOk           = m_pIndexData->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
        if (bOk)
        {
            TSU16 * pIndices = reinterpret_cast<TSU16 *>(pBytes);
            for (TSI32 r = 0; r < iRows; ++r)
            {
                // One strip snakes through all rows, even rows from the last column to the first
                // and odd rows back. With 3 columns the first row gives 2 5 1 4 0 3 and the second
                // 6 3 7 4 8 5. The turn yields the triangles 0 3 6 and 3 6 3, which have no area,
                // so the rows join without a visible seam. With one direction for all rows,
                // triangles would stretch across the grid.
                if (r % 2 == 0)
                    for (TSI32 k = iColumns - 1; k >= 0; --k)
                    {
                        *pIndices++ = static_cast<TSU16>(r * iColumns + k);
                        *pIndices++ = static_cast<TSU16>((r + 1) * iColumns + k);
                    }
                else
                    for (TSI32 k = 0; k < iColumns; ++k)
                    {
                        *pIndices++ = static_cast<TSU16>((r + 1) * iColumns + k);
                        *pIndices++ = static_cast<TSU16>(r * iColumns + k);
                    }
            }
            m_pIndexData->UnlockBuffer();
        }
    }
    if (bOk)
    {
        // One element: three floats, position usage, offset 0.
        eCGfxShared::eSGfxDclElement const arrElements[] = {{0, 0, 2, 0, 0, 0}, {0xFF, 0, 17, 0, 0, 0}};
        m_pVertexDecl                                    = new eCGfxVertexDecl;
        bOk                                              = m_pVertexDecl->Create(arrElements) == bEResult_Ok;
    }
    if (bOk)
    {
        m_pVisual = new eCGfxVisual;
        bOk       = m_pVisual->Create() == bEResult_Ok;
    }
    // One place cleans up for every step that can fail, so no partly built set of buffers is left.
    if (!bOk)
    {
        DestroyBuffers();
        return false;
    }
    m_pVisual->AttachVertexData(0, m_pVertexData);
    m_pVisual->AttachIndexData(m_pIndexData);
    m_pVisual->AttachVertexDecl(m_pVertexDecl);
    m_pVisual->SetStreamStride(0, g_u32SkydomeVertexStride);
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = g_u32SkydomeDrawIndexed;
    DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleStrip;
    // A strip of n indices holds n - 2 triangles: 12 indices give 10. The empty ones at the turns
    // are included.
    DrawCall.m_u32PrimitiveCount = u32Index - 2;
    DrawCall.m_u32MinVertexIndex = 0;
    DrawCall.m_u32VertexCount    = u32Points;
    DrawCall.m_u32StartIndex     = 0;
    DrawCall.m_iBaseVertexIndex  = 0;
    m_pVisual->SetDrawCallDescription(DrawCall);
    m_pVisual->SetCullingMode(eCGfxShared::eECullingMode_None);
    // The dome leaves the depth buffer as it is, so it cannot hide objects drawn after it.
    m_pVisual->SetDepthWrite(eCGfxShared::eEWrite_Off);
    return true;
}

void eCSkydome_PS::DestroyBuffers()
{
    // With the visual gone, the next CreateBuffers call builds everything anew.
    SkydomeRelease(m_pVisual);
    SkydomeRelease(m_pVertexDecl);
    SkydomeRelease(m_pVertexData);
    SkydomeRelease(m_pIndexData);
}

// --- billboards -------------------------------------------------------------

TSI32 eCSkydome_PS::GetUsableStarCount()
{
    // Brings the property into the range 0 to ms_iMaxStars: a negative count becomes 0, one that
    // is too large becomes the maximum and is reported.
    TSI32 const iCount = m_iStarCount;
    if (iCount <= ms_iMaxStars)
        return iCount < 0 ? 0 : iCount;
    // Reported once per value: the world data asks for more than one set holds.
    static TSI32 s_iReported = 0;
    // CreateStars asks on each draw, so without this memory the message would come every frame. It
    // is shared by all sky domes and holds only the last value.
    if (s_iReported != iCount)
    {
        s_iReported = iCount;
        bCString strText;
        strText.Format("eCSkydome_PS::CreateStars - StarCount %d is above the %d stars one set holds; %d are made",
                       iCount, ms_iMaxStars, ms_iMaxStars);
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(), "engine/components/environment/ts_skydome_ps",
                                                   __LINE__);
    }
    return ms_iMaxStars;
}

bool eCSkydome_PS::CreateStars()
{
    if (!m_pStarImage)
        return false;
    // The limited count is compared and not the raw property. Otherwise a StarCount above the
    // maximum would never match the set, and the stars would be scattered anew on each draw.
    TSI32 const iCount = GetUsableStarCount();
    // As long as the count fits, the existing stars stay. A changed StarCount is noticed here on
    // the next draw, without a notification.
    if (iCount == m_Stars.GetBillboardCount() && iCount > 0)
        return true;
    if (iCount == 0)
        return false;
    bCMersenneTwister &                           Random = bCMersenneTwister::GetInstance();
    bTValArray<eCSkyObject::eSSkyObjectBillboard> arrStars;
    arrStars.SetCountExact(iCount);
    TSI32 iMade = 0;
    // Points are drawn from a cube and kept only when they lie in the unit ball, then moved out to
    // its surface. That spreads the stars evenly; normalizing every cube point would crowd them
    // towards the cube's corners. About 52 in 100 tries are kept, the ball's share of the cube.
    while (iMade < iCount)
    {
        TSF32 const fZ = Random.Rand(-1.0f, 1.0f);
        TSF32 const fY = Random.Rand(-1.0f, 1.0f);
        TSF32 const fX = Random.Rand(-1.0f, 1.0f);
        bCVector    vecPoint(fX, fY, fZ);
        TSF32 const fLength = vecPoint.GetMagnitude();
        // Outside the ball (or its very centre, which has no direction).
        if (fLength > 1.0f || fLength == 0.0f)
            continue;
        vecPoint.Normalize();
        TSF32 const fSize   = Random.Rand(0.01f, 0.03f);
        // The factor copies the grey byte into all four channels: 128 is 0x80 and becomes
        // 0x80808080, so alpha follows the brightness.
        TSU32 const u32Grey = 128 + Random.RandCount(static_cast<TSU32>(128));
        // The index moves on only for a kept point, so the array has no gaps when the loop ends.
        arrStars[iMade++]   = SkydomeQuad(vecPoint, fSize, u32Grey * 0x01010101u);
    }
    m_Stars.SetBillboards(arrStars);
    return m_Stars.GetBillboardCount() > 0;
}

bool eCSkydome_PS::CreateMoon()
{
    if (!m_pMoonImage)
        return false;
    if (m_Moon.GetBillboardCount() > 0)
        return true;
    // Placed one unit down the negative z axis; m_matMoon turns it to its place in the sky at
    // drawing time. Built once and kept until a change of MoonSize clears it.
    eCSkyObject::eSSkyObjectBillboard const Moon = SkydomeQuad(bCVector(0.0f, 0.0f, -1.0f), m_fMoonSize, 0xFFFFFFFFu);
    m_Moon.SetBillboards(&Moon, 1);
    return true;
}

bool eCSkydome_PS::CreateSun()
{
    // Builds nothing, only tells whether there is an image. RenderFrom writes the sun's quad
    // itself on each draw, because m_fSunSizeFactor can change its size at any time.
    return m_pSunImage != nullptr;
}

bool eCSkydome_PS::CreateSunOcclusion()
{
    if (m_SunOcclusion.GetBillboardCount() > 0)
        return true;
    // Half the sun's size: a SunSize of 0.8 gives 0.4 here, against 0.8 for the visible sun at a
    // size factor of 1. The factor does not affect this quad.
    eCSkyObject::eSSkyObjectBillboard const Sun =
        SkydomeQuad(bCVector(0.0f, 0.0f, -1.0f), m_fSunSize * 0.5f, 0xFFFFFFFFu);
    m_SunOcclusion.SetBillboards(&Sun, 1);
    return true;
}

// --- drawing ----------------------------------------------------------------

void eCSkydome_PS::Render()
{
    // Without a camera nothing is drawn. While a cube map face is being drawn its own camera is
    // used, otherwise the one active in the mixer.
    eCGfxCamera * pCamera = nullptr;
    if (m_bDrawingCubemap)
        pCamera = m_pCubemapCamera;
    else if (eCGfxAdmin * pAdmin = eCGfxAdmin::GetInstance())
        pAdmin->GetAccessToMixer().GetActiveCamera(pCamera);
    if (pCamera)
        RenderFrom(*pCamera);
}

// Draws the sky back to front: stars, sun, moon, then the clouds over them. The camera is changed
// for the billboards and restored before the clouds are drawn.
void eCSkydome_PS::RenderFrom(eCGfxCamera & a_Camera)
{
    eCGfxCamera * pCamera = &a_Camera;
    // The dome's buffers are tried before anything else, so when they cannot be made the
    // billboards are left out as well, and the camera has not been touched yet.
    if (!IsRenderingEnabled() || !CreateBuffers())
        return;

    // Copies, not references, as the camera's own matrices are overwritten below and must be put
    // back.
    bCMatrix const matView               = pCamera->GetViewMatrix();
    bCMatrix const matProjection         = pCamera->GetProjectionMatrix();
    bCMatrix       matEyeView            = matView;
    // Without translation the billboards keep their direction but never come nearer, wherever the
    // camera moves.
    matEyeView.AccessTranslation()       = bCVector(0.0f);
    bCMatrix matFarProjection            = matProjection;
    // With these two elements z leaves the projection unchanged. Where w equals z, as in the cube
    // map projection, z / w is 1 at every distance, so billboards one unit away land on the far
    // plane behind the world.
    matFarProjection.AccessElement(2, 2) = 1.0f;
    matFarProjection.AccessElement(3, 2) = 0.0f;
    pCamera->SetViewMatrix(matEyeView);
    pCamera->SetProjectionMatrix(matFarProjection);
    pCamera->Execute();

    if (CreateStars() && m_pBillboardShader)
    {
        // Stars and moon share this shader, so blend mode, image and colour are set right before
        // each draw. The moon below sets all three again.
        m_pBillboardShader->SetBlendMode(eEShaderMaterialBlendMode_Brighten);
        if (m_pBillboardSampler)
            m_pBillboardSampler->SetImageResource(m_pStarImage);
        if (m_pBillboardColor)
            m_pBillboardColor->SetColor(m_StarsColor);
        m_Stars.Render(m_matStars);
    }
    if (CreateSun())
    {
        if (m_pSunSampler)
            m_pSunSampler->SetImageResource(m_pSunImage);
        // Applies to the first draw and to the first one after a change of SunSize, which empties
        // the set.
        if (m_Sun.GetBillboardCount() == 0)
            m_Sun.SetBillboardCount(1);
        m_Sun.SetBillboardRenderCount(1);
        if (eCSkyObject::eSSkyObjectBillboard * pSun = m_Sun.AccessBillboards())
        {
            *pSun = SkydomeQuad(bCVector(0.0f, 0.0f, -1.0f), m_fSunSizeFactor * m_fSunSize, 0xFFFFFFFFu);
            // The quad was written straight into the set's memory, so the set has to be told that
            // its contents changed.
            m_Sun.SetDirty();
        }
        m_Sun.Render(m_matSun);
    }
    if (CreateMoon() && m_pBillboardShader)
    {
        // The moon is blended over what is there and not added to it, so it can cover the stars
        // and sun drawn before it.
        m_pBillboardShader->SetBlendMode(eEShaderMaterialBlendMode_Translucent);
        if (m_pBillboardSampler)
            m_pBillboardSampler->SetImageResource(m_pMoonImage);
        if (m_pBillboardColor)
            m_pBillboardColor->SetColor(m_MoonColor);
        m_Moon.Render(m_matMoon);
    }
    // Sizes and direction are passed on with each draw, so a property change shows in the next
    // frame without a notification.
    if (m_pCloudScale1)
    {
        TSF32 const fScale = SkydomeInverse(m_fCloudSize1);
        m_pCloudScale1->SetScale(bCVector2(fScale, fScale));
    }
    if (m_pCloudScale2)
    {
        TSF32 const fScale = SkydomeInverse(m_fCloudSize2);
        m_pCloudScale2->SetScale(bCVector2(fScale, fScale));
    }
    if (m_pCloudScroller)
        m_pCloudScroller->SetDirection(m_vecCloudDirection);
    if (m_pSkyDomeShader)
    {
        // Through the setter, so that the colour reaches the pixel stage in
        // this frame; only when it changed, as the setter sends it.
        bCFloatAlphaColor const   Cloud(m_CloudColor.GetRed(), m_CloudColor.GetGreen(), m_CloudColor.GetBlue(),
                                        m_fCloudThickness);
        bCFloatAlphaColor const & Held = m_pSkyDomeShader->GetCloudColor();
        if (Held.GetRed() != Cloud.GetRed() || Held.GetGreen() != Cloud.GetGreen() ||
            Held.GetBlue() != Cloud.GetBlue() || Held.GetAlpha() != Cloud.GetAlpha())
            m_pSkyDomeShader->SetCloudColor(Cloud);
    }

    // Has to come before the return below and before the clouds: the dome is drawn with the
    // camera's real matrices, and the caller gets the camera back as it was.
    pCamera->SetViewMatrix(matView);
    pCamera->SetProjectionMatrix(matProjection);
    pCamera->Execute();

    if (!m_pSkyDomeShader)
        return;
    TSI32 const iPasses = m_pSkyDomeShader->GetPasses(0, nullptr, 0, false, 0);
    // The grid is drawn once for each pass that executes, and each successful draw adds its
    // triangles to the record. Two passes over a grid of 10 triangles count as 20. The visual
    // exists here because CreateBuffers succeeded above.
    for (TSI32 i = 0; i < iPasses; ++i)
        if (m_pSkyDomeShader->ExecutePass(i) && m_pVisual->Execute() == bEResult_Ok)
        {
            eCGfxShared::eSGfxDrawCallDesc DrawCall;
            if (m_pVisual->GetDrawCallDescription(DrawCall) == bEResult_Ok)
                m_u32DomePrimitivesDrawn += DrawCall.m_u32PrimitiveCount;
        }
}

// The context's alpha operation ends here and draws nothing.
void eCSkydome_PS::RenderAlpha() {}

// One setter for each entry of the property table, with the same members. A new property needs a
// line in both places and a default in PostInitializeProperties.
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCString, StarTexture, m_strStarTexture)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bTPropertyInt<100>, StarCount, m_iStarCount)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCFloatColor, SunColor, m_SunColor)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCString, SunTexture, m_strSunTexture)
TS_PROPERTYSET_SETTER(eCSkydome_PS, TSF32, SunSize, m_fSunSize)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCFloatColor, MoonColor, m_MoonColor)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCString, MoonTexture, m_strMoonTexture)
TS_PROPERTYSET_SETTER(eCSkydome_PS, TSF32, MoonSize, m_fMoonSize)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCString, CloudTexture1, m_strCloudTexture1)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCString, CloudTexture2, m_strCloudTexture2)
TS_PROPERTYSET_SETTER(eCSkydome_PS, TSF32, CloudThickness, m_fCloudThickness)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCFloatColor, CloudColor, m_CloudColor)
TS_PROPERTYSET_SETTER(eCSkydome_PS, bCVector2, CloudDirection, m_vecCloudDirection)
TS_PROPERTYSET_SETTER(eCSkydome_PS, TSF32, CloudSize1, m_fCloudSize1)
TS_PROPERTYSET_SETTER(eCSkydome_PS, TSF32, CloudSize2, m_fCloudSize2)

// --- render context ---------------------------------------------------------

eCSkydomeRenderContext::eCSkydomeRenderContext()
{
    SetPassMask(g_u16SkydomePassMask);
}

eCSkydomeRenderContext::~eCSkydomeRenderContext()
{
    SetPassMask(g_u16SkydomePassMask);
    Destroy();
}

// The cast is unchecked and relies on CreateRenderContext having passed a sky dome as the property
// set. Without a set nothing is drawn.
void eCSkydomeRenderContext::Render(eCRenderOp2 &, eCFrustumDatabase &)
{
    if (eCEntityPropertySet * pSet = GetPropertySet())
        static_cast<eCSkydome_PS *>(pSet)->Render();
}

void eCSkydomeRenderContext::RenderAlpha(eCRenderOp2 &, eCFrustumDatabase &)
{
    if (eCEntityPropertySet * pSet = GetPropertySet())
        static_cast<eCSkydome_PS *>(pSet)->RenderAlpha();
}

// Queues at most one solid and one alpha operation, told apart by the values 0 and 1, and none
// when the sky is missing or switched off. The fade is not used.
void eCSkydomeRenderContext::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask)
{
    eCEntityPropertySet * pSet = GetPropertySet();
    if (!pSet || !pSet->IsRenderingEnabled())
        return;
    // The count of drawn triangles starts at 0 with each solid request, before the queued
    // operation is drawn and adds to it.
    if (a_u16Mask & eERenderRequest_Solid)
        static_cast<eCSkydome_PS *>(pSet)->ClearDomeDrawRecord();
    if (a_u16Mask & eERenderRequest_Solid)
        a_Database.GetLastRenderedSolidObjects().AddNew().Create(nullptr, this, 0, 0);
    if (a_u16Mask & eERenderRequest_Alpha)
        a_Database.GetLastRenderedAlphaObjects().AddNew().Create(nullptr, this, 1, 0);
}
