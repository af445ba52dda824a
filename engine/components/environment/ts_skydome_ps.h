#ifndef TS_SKYDOME_PS_H_INCLUDED
#define TS_SKYDOME_PS_H_INCLUDED

// eCSkydome_PS (type 33): the sky behind the world, on the world entity
// "World_MCP". A grid on the plane z = 1 shaded by the sky-dome material with
// two cloud layers, and in front of it stars, sun and moon as billboards, all
// drawn around the eye at the far plane. The weather writes the time of day
// into it every frame (star, sun and moon orientations, star colour, sun
// size factor, cloud thickness and colour, the dome material's colours);
// the component draws what it is given.
//
// Its fifteen properties and their values for a new component:
//   Stars   StarTexture empty, StarCount 100
//   Sun     SunColor (1, 1, 1), SunTexture empty, SunSize 0.8
//   Moon    MoonColor (1, 1, 1), MoonTexture empty, MoonSize 0.5
//   Clouds  CloudTexture1, CloudTexture2 empty, CloudThickness 0.5,
//           CloudColor (0.5, 0.5, 0.5), CloudDirection (0.2, 0),
//           CloudSize1 0.3, CloudSize2 3.0
// StarCount above 16,384 (what one billboard set holds) is taken as 16,384,
// with a fault report.
//
// Drawing: the dome grid, 32 × 25 points of 12 bytes, one triangle strip of
// 1,536 16-bit indices walking the rows alternately (1,534 triangles), no
// culling, no depth writes; drawn with the view's translation removed and a
// projection that puts every point on the far plane; the camera is put
// back afterwards. Stars, sun and moon are drawn only when their image is
// set; a texture that does not load leaves its layer out, the dome draws.
// Its render context (pass mask 70) asks for one operation in the list
// drawn after all solid operations and one after all alpha operations.
//
// The clouds' absorption images are files a tool writes
// (WriteAbsorbationImage); the component reads them and never writes one.
//
// Its own stream data: u16 1, then the base's; any version is read.
// Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "engine/components/environment/ts_skyobject.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine_export.h"

class eCColorSrcConstant;
class eCColorSrcSampler;
class eCGfxCamera;
class eCGfxImageData;
class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVertexDecl;
class eCGfxVisual;
class eCImageResource2;
class eCShaderDefault;
class eCShaderSkyDome;
class eCTexCoordSrcScale;
class eCTexCoordSrcScroller;

class ENGINE_EXPORT eCSkydome_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCSkydome_PS, eCEntityPropertySet, eEPropertySetType_Skydome)

public:
    // The dome grid.
    static constexpr TSI32 ms_iColumns = 32;
    static constexpr TSI32 ms_iRows    = 24;
    // The most stars one billboard set holds.
    static constexpr TSI32 ms_iMaxStars = eCSkyObject::ms_iMaxBillboards;

public:
    eCSkydome_PS();
    // A fresh component with the source's properties; nothing of the
    // device is shared.
    eCSkydome_PS(eCSkydome_PS const & a_Source);
    eCSkydome_PS & operator=(eCSkydome_PS const &) = delete;
    ~eCSkydome_PS() override;

public:
    TSU16             GetVersion() const override; // 1
    TSBool            OnRead(bCIStream & a_Stream) override;
    TSBool            OnWrite(bCOStream & a_Stream) override;
    bEResult          Create() override;
    void              Destroy() override;
    bEResult          PostInitializeProperties() override;
    TSBool            OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool            IsVisual() const override;         // true
    TSBool            IsEditorRelevant() const override; // true
    eCRenderContext * CreateRenderContext() override;
    // The moon, sun and star images and the cloud textures (with their
    // absorption images, when there are any) are files of the sky.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    // ±1e10 on every axis: the sky is never culled.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void OnPrefetch(bCVector const & a_vecPosition) override;

public:
    // Draws the sky (called by the render context in the late solid list).
    void Render();
    // Draws nothing.
    void RenderAlpha();

    // The dome material; null before Create.
    eCShaderSkyDome * GetSkyDomeShader() const { return m_pSkyDomeShader; }

    bCMatrix const &     GetStarsMatrix() const { return m_matStars; }
    void                 SetStarsMatrix(bCMatrix const & a_matStars) { m_matStars = a_matStars; }
    bCMatrix const &     GetSunMatrix() const { return m_matSun; }
    void                 SetSunMatrix(bCMatrix const & a_matSun) { m_matSun = a_matSun; }
    bCMatrix const &     GetMoonMatrix() const { return m_matMoon; }
    void                 SetMoonMatrix(bCMatrix const & a_matMoon) { m_matMoon = a_matMoon; }
    bCFloatColor const & GetStarsColor() const { return m_StarsColor; }
    void                 SetStarsColor(bCFloatColor const & a_Color) { m_StarsColor = a_Color; }
    TSF32                GetSunSizeFactor() const { return m_fSunSizeFactor; }
    void                 SetSunSizeFactor(TSF32 a_fFactor) { m_fSunSizeFactor = a_fFactor; }

    // The environment cube map's refresh with the frame time: once more
    // than the interval (10 s) has passed, five calls in a row each draw
    // the sky into one face (0, 1, 2, 4, 5; the face below is never drawn).
    // The step counter is shared by all sky domes. False only without an
    // image.
    bool UpdateSkydomeEnvCubemap(eCGfxImageData * a_pCubemap);
    bool StepSkydomeEnvCubemap(eCGfxImageData * a_pCubemap, TSF32 a_fFrameTime);
    void CreateSkydomeEnvCubemapCamera();
    void DestroySkydomeEnvCubemapCamera();
    // The step of the running cycle (1 to 5), 0 between cycles.
    static TSI32 GetCubemapStep();
    static void  ResetCubemapStep();
    // The face the last step drew into (-1: none).
    TSI32                   GetLastCubemapFace() const { return m_iLastCubemapFace; }
    eCGfxCamera const *     GetCubemapCamera() const { return m_pCubemapCamera; }
    static bCMatrix const & GetCubemapProjection();
    // The absorption image of a cloud image (see BuildAbsorptionTexels), the
    // image resource "<cloud title>_Absorption", as a tool wrote it: none
    // for no cloud image, one that does not load, or when the archive
    // manager finds no compiled file of the absorption image. The game
    // never writes it (a stale file is used as it is).
    eCImageResource2 * CreateAbsorbationImage(eCImageResource2 * a_pClouds);
    // For the tools and the editor: builds the absorption image of a cloud
    // image unless its compiled file is newer than the cloud image's,
    // writes it as the raw image
    // "#K4:/Data/Raw/Images/Sky/<cloud title>_Absorption.tga" (a temporary
    // of this process renamed over it), compiles it and has the resource
    // read it again. True when it is current or written; false, with a
    // fault report naming the file, for no cloud image, one that does not
    // load, an image that cannot be built, written or compiled: then no
    // file is left but an older one, which stays as it was.
    static bool WriteAbsorbationImage(eCImageResource2 * a_pClouds);
    // The absorption texels of a cloud image: for every texel the average
    // red of the 32 texels from it toward decreasing rows (alpha),
    // increasing columns (red), increasing rows (green) and decreasing
    // columns (blue), each wrapping round the image's edges and truncated.
    // Both images are 32-bit A8R8G8B8 texels (red in byte 2) with the given
    // row pitches. False, nothing written, for a width or height of 0, a
    // null image or a pitch smaller than a row.
    static bool BuildAbsorptionTexels(TSU8 const * a_pSource, TSU32 a_u32SourcePitch, TSU32 a_u32Width,
                                      TSU32 a_u32Height, TSU8 * a_pTarget, TSU32 a_u32TargetPitch);

    // The billboard sets, for callers that inspect what the sky holds.
    eCSkyObject const &     GetStars() const { return m_Stars; }
    eCSkyObject const &     GetSun() const { return m_Sun; }
    eCSkyObject const &     GetSunOcclusion() const { return m_SunOcclusion; }
    eCSkyObject const &     GetMoon() const { return m_Moon; }
    eCGfxVisual *           GetDomeVisual() const { return m_pVisual; }
    eCShaderDefault *       GetBillboardShader() const { return m_pBillboardShader; }
    eCShaderDefault *       GetSunShader() const { return m_pSunShader; }
    eCTexCoordSrcScale *    GetCloudScale1() const { return m_pCloudScale1; }
    eCTexCoordSrcScale *    GetCloudScale2() const { return m_pCloudScale2; }
    eCTexCoordSrcScroller * GetCloudScroller() const { return m_pCloudScroller; }
    eCColorSrcSampler *     GetCloudSampler1() const { return m_pCloudSampler1; }
    eCColorSrcSampler *     GetCloudSampler2() const { return m_pCloudSampler2; }
    eCImageResource2 *      GetMoonImage() const { return m_pMoonImage; }
    eCImageResource2 *      GetSunImage() const { return m_pSunImage; }
    eCImageResource2 *      GetStarImage() const { return m_pStarImage; }

    // The dome's primitives drawn since the render context last asked for
    // operations (once a frame while the dome is in view): what the last
    // frame drew of it.
    TSU32 GetDomePrimitivesDrawn() const { return m_u32DomePrimitivesDrawn; }
    void  ClearDomeDrawRecord() { m_u32DomePrimitivesDrawn = 0; }

public:
    TS_PROPERTYSET_ACCESSORS(bCString, StarTexture, m_strStarTexture)
    TS_PROPERTYSET_ACCESSORS(bTPropertyInt<100>, StarCount, m_iStarCount)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, SunColor, m_SunColor)
    TS_PROPERTYSET_ACCESSORS(bCString, SunTexture, m_strSunTexture)
    TS_PROPERTYSET_ACCESSORS(TSF32, SunSize, m_fSunSize)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, MoonColor, m_MoonColor)
    TS_PROPERTYSET_ACCESSORS(bCString, MoonTexture, m_strMoonTexture)
    TS_PROPERTYSET_ACCESSORS(TSF32, MoonSize, m_fMoonSize)
    TS_PROPERTYSET_ACCESSORS(bCString, CloudTexture1, m_strCloudTexture1)
    TS_PROPERTYSET_ACCESSORS(bCString, CloudTexture2, m_strCloudTexture2)
    TS_PROPERTYSET_ACCESSORS(TSF32, CloudThickness, m_fCloudThickness)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, CloudColor, m_CloudColor)
    TS_PROPERTYSET_ACCESSORS(bCVector2, CloudDirection, m_vecCloudDirection)
    TS_PROPERTYSET_ACCESSORS(TSF32, CloudSize1, m_fCloudSize1)
    TS_PROPERTYSET_ACCESSORS(TSF32, CloudSize2, m_fCloudSize2)

protected:
    // The drawing of Render at the camera, which is put back afterwards.
    void RenderFrom(eCGfxCamera & a_Camera);
    bool CreateBuffers();
    void DestroyBuffers();
    bool CreateShader();
    void DestroyShader();
    bool CreateStars();
    bool CreateMoon();
    bool CreateSun();
    bool CreateSunOcclusion();
    void Invalidate();

private:
    bool CreateDomeShader();
    bool CreateBillboardShader();
    bool CreateSunShader();
    // The star count within 0 and the set's cap, reported when cut.
    TSI32 GetUsableStarCount();

private:
    bCString           m_strStarTexture;
    bTPropertyInt<100> m_iStarCount;
    bCFloatColor       m_SunColor;
    bCString           m_strSunTexture;
    TSF32              m_fSunSize = 0.0f;
    bCFloatColor       m_MoonColor;
    bCString           m_strMoonTexture;
    TSF32              m_fMoonSize = 0.0f;
    bCString           m_strCloudTexture1;
    bCString           m_strCloudTexture2;
    TSF32              m_fCloudThickness = 0.0f;
    bCFloatColor       m_CloudColor;
    bCVector2          m_vecCloudDirection = bCVector2(0.0f);
    TSF32              m_fCloudSize1       = 0.0f;
    TSF32              m_fCloudSize2       = 0.0f;

    TSI32                   m_iTessellationX       = ms_iColumns;
    TSI32                   m_iTessellationY       = ms_iRows;
    eCGfxVertexData *       m_pVertexData          = nullptr;
    eCGfxIndexData *        m_pIndexData           = nullptr;
    eCGfxVertexDecl *       m_pVertexDecl          = nullptr;
    eCGfxVisual *           m_pVisual              = nullptr;
    eCShaderSkyDome *       m_pSkyDomeShader       = nullptr;
    eCColorSrcSampler *     m_pCloudSampler1       = nullptr;
    eCColorSrcSampler *     m_pCloudSampler2       = nullptr;
    eCTexCoordSrcScroller * m_pCloudScroller       = nullptr;
    eCTexCoordSrcScale *    m_pCloudScale1         = nullptr;
    eCTexCoordSrcScale *    m_pCloudScale2         = nullptr;
    eCColorSrcSampler *     m_pAbsorbationSampler1 = nullptr;
    eCColorSrcSampler *     m_pAbsorbationSampler2 = nullptr;

protected:
    // Resolved from the texture properties; not reference-held.
    eCImageResource2 * m_pMoonImage = nullptr;
    eCImageResource2 * m_pSunImage  = nullptr;
    eCImageResource2 * m_pStarImage = nullptr;

private:
    eCShaderDefault *    m_pBillboardShader  = nullptr;
    eCShaderDefault *    m_pSunShader        = nullptr;
    eCColorSrcSampler *  m_pSunSampler       = nullptr;
    eCColorSrcSampler *  m_pBillboardSampler = nullptr;
    eCColorSrcConstant * m_pBillboardColor   = nullptr;
    eCSkyObject          m_Sun;
    eCSkyObject          m_SunOcclusion;
    eCSkyObject          m_Moon;
    eCSkyObject          m_Stars;
    bCMatrix             m_matStars;
    bCMatrix             m_matSun;
    bCMatrix             m_matMoon;
    bCFloatColor         m_StarsColor;
    TSF32                m_fSunSizeFactor         = 1.0f;
    TSF32                m_fCubemapClock          = 11.0f;
    TSF32                m_fCubemapInterval       = 10.0f;
    eCGfxCamera *        m_pCubemapCamera         = nullptr;
    bool                 m_bDrawingCubemap        = false;
    TSI32                m_iLastCubemapFace       = -1;
    TSU32                m_u32DomePrimitivesDrawn = 0;
};

// The sky's render context: pass mask 70; the late solid operation draws
// the sky, the late alpha operation draws nothing.
class ENGINE_EXPORT eCSkydomeRenderContext : public eCRenderContext
{
public:
    eCSkydomeRenderContext();
    ~eCSkydomeRenderContext() override;

public:
    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;
};

#endif
