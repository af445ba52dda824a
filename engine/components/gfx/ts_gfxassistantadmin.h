#ifndef TS_GFXASSISTANTADMIN_H_INCLUDED
#define TS_GFXASSISTANTADMIN_H_INCLUDED

// eCGfxAssistantAdmin: the device's tool operations that are not drawing.
// Shader assembly and effect compilation keep the message and code buffers
// of the last call; images are loaded, converted, copied and saved (a
// screenshot is saving no image); stock meshes, simplified meshes and UV
// atlases are made; text is drawn and occlusion queries are run. Almost
// everything forwards to the interface device taken in `Create` (not owned)
// or to an image.
//
// Results: 1 success, 0 failure, and 0 with nothing done while there is no
// device; image operations pass the image's result on (so 2 or 4 may come
// back from there).
//
// The buffers handed out by `GetAuxBuffer` stay valid until the next
// assembly or compilation, `Destroy` or the destructor.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

class bCMemoryStream;
class bCString;
class bCVector;
class bCVector2;
template <typename T> class bTValArray;
class eCAPIDevice;
class eCGfxImageData;
class eCGfxIndexData;
class eCGfxVertexData;

class ENGINE_EXPORT eCGfxAssistantAdmin : public bCObjectRefBase
{
public:
    typedef eCGfxShared G;

    // What `GetResourceSize` adds for the header when asked.
    static constexpr TSI32 ms_iResourceHeaderSize = 128;

    eCGfxAssistantAdmin();
    // The buffers are owned: an assistant is not copied.
    eCGfxAssistantAdmin(eCGfxAssistantAdmin const &)             = delete;
    eCGfxAssistantAdmin & operator=(eCGfxAssistantAdmin const &) = delete;
    ~eCGfxAssistantAdmin() override;

    TSBool IsValid() const override;
    // 1 when already valid; otherwise takes the current interface device and
    // runs the base creation.
    bEResult Create() override;
    // Releases both auxiliary buffers through the device, then the base's.
    void Destroy() override;
    // Forgets device and buffers, releasing nothing.
    void Invalidate();

    eCAPIDevice * GetAPIDevice() const { return m_pAPIDevice; }

    bEResult GetMethodSupport(G::eSGfxAssistantMethods & a_Methods);
    // The message (2) or code (3) buffer of the last call, not copied; any
    // other type, or no such buffer: 0.
    bEResult GetAuxBuffer(G::eEAuxBufferType a_enuType, void ** a_ppData, TSU32 & a_u32Size);

    // Each discards the buffers of the previous call first. The length of
    // the text is cut to the text's own length.
    bEResult AssembleProgram(bCString const & a_strText, TSU32 a_u32Length);
    bEResult AssembleProgramFromFile(bCString const & a_strFileName);
    bEResult CompileEffect(G::eSGfxEffectSource const & a_Source);
    bEResult CompileEffectFromFile(G::eSGfxEffectFileSource const & a_Source);

    // --- images ---
    // The target image's operation; needs no device of the assistant.
    bEResult ComputeNormalMap(eCGfxImageData & a_Target, eCGfxImageData & a_Source, G::eENormalMapGen a_enuFlags,
                              G::eEChannel a_enuChannel, TSF32 a_fAmplitude);
    // The complete size of the described image without its `a_iSkip`
    // largest levels, plus the header size when `a_bWithHeader` is set.
    TSI32    GetResourceSize(G::eSGfxLayersDesc const & a_Layers, TSI32 a_iSkip, bool a_bWithHeader);
    bEResult GetImageInfoFromMemory(void const * a_pData, TSU32 a_u32Size, G::eSGfxImageInfo & a_Info);
    bEResult FillImageFromFile(eCGfxImageData & a_Image, G::eSGfxLayersDesc & a_Desc, bCString const & a_strFileName,
                               TSU8 a_u8SkipMips);
    // With an empty description of the managed pool.
    bEResult FillImageFromFile(eCGfxImageData & a_Image, bCString const & a_strFileName, TSU8 a_u8SkipMips);
    bEResult FillImageFromMemory(eCGfxImageData & a_Image, G::eSGfxLayersDesc & a_Desc, void * a_pData, TSU32 a_u32Size,
                                 TSU8 a_u8SkipMips);
    // With an empty description of the managed pool.
    bEResult FillImageFromMemory(eCGfxImageData & a_Image, void * a_pData, TSU32 a_u32Size, TSU8 a_u8SkipMips);
    bEResult CreateImageFromFile(eCGfxImageData & a_Image, G::eEPoolType a_enuPool, bCString const & a_strFileName,
                                 TSU32 a_u32Mips, TSU8 a_u8SkipMips);
    bEResult CreateImageFromMemory(eCGfxImageData & a_Image, G::eEPoolType a_enuPool, void * a_pData, TSU32 a_u32Size,
                                   TSU32 a_u32Mips, TSU8 a_u8SkipMips);
    bEResult GenerateMipMaps(eCGfxImageData & a_Image, TSU32 a_u32Level, G::eECopyFilter a_enuFilter);
    bEResult CopyCurrentRTToImage(eCGfxImageData & a_Image, G::eETexFilter a_enuFilter, bCRect * a_pSource,
                                  bCRect * a_pTarget);
    bEResult CopyImageToCurrentRT(eCGfxImageData & a_Image, G::eETexFilter a_enuFilter, bCRect * a_pSource,
                                  bCRect * a_pTarget);
    // 0 unless both images are given.
    bEResult LoadSurfaceFromSurface(eCGfxImageData * a_pTarget, TSU32 a_u32Level, void const * a_pPalette,
                                    bCRect const * a_pRect, eCGfxImageData * a_pSource, TSU32 a_u32SourceLevel,
                                    void const * a_pSourcePalette, bCRect const * a_pSourceRect, TSU32 a_u32Filter,
                                    TSU32 a_u32ColourKey);
    // Saves the image, or with null the back buffer (a screenshot).
    bEResult SaveImageToFile(eCGfxImageData * a_pImage, bCString const & a_strFileName);
    bEResult SaveImageToMemory(eCGfxImageData * a_pImage, bCMemoryStream & a_Stream);

    // --- meshes ---
    // The device makes new buffers that the output objects take over.
    bEResult GenerateLODMesh(eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices,
                             G::eSGfxAttributeWeigths const & a_Weights, bTValArray<TSF32> const * a_pVertexWeights,
                             TSU32 a_u32MinimumFaces, eCGfxVertexData & a_OutVertices, eCGfxIndexData & a_OutIndices,
                             bool a_bFlag);
    // The device makes a stock mesh whose buffers the data objects take over.
    bEResult CreateBox(G::eSGfxBoxData const & a_Data, eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices);
    bEResult CreateCylinder(G::eSGfxCylinderData const & a_Data, eCGfxVertexData & a_Vertices,
                            eCGfxIndexData & a_Indices);
    bEResult CreatePolygon(G::eSGfxPolygonData const & a_Data, eCGfxVertexData & a_Vertices,
                           eCGfxIndexData & a_Indices);
    bEResult CreateSphere(G::eSGfxSphereData const & a_Data, eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices);
    bEResult CreateTeapot(eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices);
    bEResult CreateText(G::eSGfxTextData const & a_Data, eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices);
    bEResult CreateTorus(G::eSGfxTorusData const & a_Data, eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices);
    bEResult CreateUVAtlas(bTValArray<bCVector> const & a_arrPositions, bTValArray<TSU32> & a_arrIndices,
                           bTValArray<bCVector2> & a_arrUVs, bTValArray<TSU32> & a_arrVertexRemap,
                           bTValArray<TSU32> & a_arrFacePartitioning, TSF32 a_fMaximumStretch);

    // --- text, occlusion and shader text ---
    bEResult DrawTextA(bCString const & a_strText, TSU32 a_u32Colour, bCRect const & a_Rect);
    bEResult CreateOcclusionQuery(void *& a_pHandle);
    bEResult DestroyOcclusionQuery(void * a_pHandle);
    bEResult BeginOcclusionTest(void * a_pHandle);
    bEResult EndOcclusionTest(void * a_pHandle);
    bEResult GetOcclusionTestInfo(void * a_pHandle, TSU32 & a_u32Pixels, bool a_bWait);
    // 1 exactly when the device answered 1.
    bEResult PreprocessShader(G::eSGfxHLSLShaderSrc const & a_Source, bCString & a_strResult);

private:
    void ReleaseAuxBuffers();

    eCAPIDevice * m_pAPIDevice     = nullptr;
    void *        m_pMessageBuffer = nullptr;
    void *        m_pCodeBuffer    = nullptr;
};

#endif
