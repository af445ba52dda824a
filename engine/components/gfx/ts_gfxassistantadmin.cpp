/*
 * Runs graphics helper jobs (shader assembly, effect compilation, image loading and saving, mesh
 * building, text, occlusion queries) by forwarding them to the API device fetched in Create, or to
 * the image object the caller passes. Apart from ComputeNormalMap and GetResourceSize, the
 * operations answer bEResult_False while that device pointer is null. Assembly and compilation
 * share one message buffer and one code buffer: a run frees the old pair first, the device fills
 * the new one, and GetAuxBuffer reads it back. Mesh operations receive raw interface buffers from
 * the device and pass them through one hand-over step into the caller's vertex and index objects.
 */
#include "engine/components/gfx/ts_gfxassistantadmin.h"

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"

#include <string>

namespace
{
    // The image and device operations take names as writable texts; they
    // get a copy, never the string's own bytes.
    std::string WritableCopy(bCString const & a_strText)
    {
        // The length is given explicitly, so a zero byte inside the text does not cut the copy
        // short. Callers keep the result in a local variable, because the pointer from data() is
        // good only while that string lives.
        return std::string(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
    }

    void Release(eCAPIRefCounted * a_pObject)
    {
        // Null is accepted so that error paths can release both outputs of a failed device call
        // without knowing which of them was filled.
        if (a_pObject)
            a_pObject->Release();
    }

    // Hands new interface buffers to the data objects. They must be bound to
    // a device, which they are made so, since only then do they release what
    // they take. The index buffer goes over only when the vertex buffer did;
    // what is not handed over is released here.
    bEResult HandOver(eCAPIVertexData * a_pVertices, eCAPIIndexData * a_pIndices, eCGfxVertexData & a_Vertices,
                      eCGfxIndexData & a_Indices)
    {
        // Both targets are created before anything changes hands, so the check below can still
        // give up with both buffers in this function's possession.
        a_Vertices.Create();
        a_Indices.Create();
        if (!a_Vertices.GetAPIDevice() || !a_Indices.GetAPIDevice())
        {
            // Neither target has taken anything yet, so both references are dropped here.
            Release(a_pVertices);
            Release(a_pIndices);
            return bEResult_False;
        }
        // The vertex buffer goes first. If it is refused, the index buffer has not been offered to
        // anyone and its reference must be dropped here.
        if (a_Vertices.SetVertexData(a_pVertices) != bEResult_Ok)
        {
            Release(a_pIndices);
            return bEResult_False;
        }
        // The index result becomes the overall result. A failure at this point does not undo the
        // vertex hand-over, so a_Vertices already holds the new buffer.
        return a_Indices.SetIndexData(a_pIndices);
    }

    // Supplies the description for the FillImage overloads whose callers give none. Only the pool
    // is chosen here; the other fields keep what the type's own initialisation gives them.
    eCGfxShared::eSGfxLayersDesc ManagedDescription()
    {
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_enuPool = eCGfxShared::eEPoolType_Managed;
        return Desc;
    }
} // namespace

eCGfxAssistantAdmin::eCGfxAssistantAdmin() = default;

eCGfxAssistantAdmin::~eCGfxAssistantAdmin()
{
    // The order matters: freeing the buffers goes through m_pAPIDevice, which Invalidate sets to
    // null. Swapped, the release would return early and the buffer pointers would already be lost.
    ReleaseAuxBuffers();
    Invalidate();
}

TSBool eCGfxAssistantAdmin::IsValid() const
{
    // Reports the base class state and says nothing about the device. An object can be valid with
    // a null m_pAPIDevice, which is why the operations test the pointer rather than call this.
    return bCObjectRefBase::IsValid();
}

bEResult eCGfxAssistantAdmin::Create()
{
    // A repeated call succeeds without fetching the device again, so picking up a different device
    // takes a Destroy first.
    if (IsValid())
        return bEResult_Ok;
    // A null device is not refused here. Create then returns whatever the base class reports, and
    // the later operations answer bEResult_False.
    m_pAPIDevice = eCGfxContextAdmin::sGetAPIDevice();
    return bCObjectRefBase::Create();
}

void eCGfxAssistantAdmin::Destroy()
{
    // Same order as in the destructor: buffers while the device pointer is still set, then the
    // pointers, then the base class state. After this, Create can fetch the device anew.
    ReleaseAuxBuffers();
    Invalidate();
    bCObjectRefBase::Destroy();
}

// Only forgets the pointers and destroys nothing, so ReleaseAuxBuffers has to run before it
// whenever buffers may exist.
void eCGfxAssistantAdmin::Invalidate()
{
    m_pAPIDevice     = nullptr;
    m_pMessageBuffer = nullptr;
    m_pCodeBuffer    = nullptr;
}

void eCGfxAssistantAdmin::ReleaseAuxBuffers()
{
    // The buffers are filled only by calls that have passed the device check, so without a device
    // there is nothing to free.
    if (!m_pAPIDevice)
        return;
    if (m_pMessageBuffer)
        m_pAPIDevice->DestroyAuxBuffer(m_pMessageBuffer);
    if (m_pCodeBuffer)
        m_pAPIDevice->DestroyAuxBuffer(m_pCodeBuffer);
    // Clearing the pointers makes a second call harmless, and keeps GetAuxBuffer from handing a
    // destroyed buffer to the device.
    m_pMessageBuffer = nullptr;
    m_pCodeBuffer    = nullptr;
}

// Without a device, a_Methods is left as the caller passed it, so the result has to be checked
// before reading it.
bEResult eCGfxAssistantAdmin::GetMethodSupport(G::eSGfxAssistantMethods & a_Methods)
{
    return m_pAPIDevice ? m_pAPIDevice->GetMethodSupport(&a_Methods) : bEResult_False;
}

// Gives access to the output of the latest assembly or compilation. The next such run, Destroy and
// the destructor all destroy the buffers, so read what is needed before then.
bEResult eCGfxAssistantAdmin::GetAuxBuffer(G::eEAuxBufferType a_enuType, void ** a_ppData, TSU32 & a_u32Size)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    switch (a_enuType)
    {
    case G::eEAuxBufferType_Message:
        // The stored pointer may be null here, for instance before the first run; it is passed on
        // as it is and the device decides the result.
        return m_pAPIDevice->GetAuxBuffer(m_pMessageBuffer, a_ppData, &a_u32Size);
    case G::eEAuxBufferType_Code:
        return m_pAPIDevice->GetAuxBuffer(m_pCodeBuffer, a_ppData, &a_u32Size);
    }
    // Reached only for a value that is neither of the two buffer types; the outputs are then
    // untouched.
    return bEResult_False;
}

// --- assembly and compilation ----------------------------------------------------------

bEResult eCGfxAssistantAdmin::AssembleProgram(bCString const & a_strText, TSU32 a_u32Length)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // The old buffers must go before the device writes new pointers into the same two members;
    // otherwise the old pointers would be overwritten and could no longer be destroyed. The other
    // assembly and compile methods do the same.
    ReleaseAuxBuffers();
    std::string strText = WritableCopy(a_strText);
    // The device reads as many bytes as it is told: never past the text.
    TSU32 const u32Length = a_u32Length < strText.size() ? a_u32Length : static_cast<TSU32>(strText.size());
    // With a text of 10 bytes, a requested length of 50 becomes 10, while a requested length of 4
    // stays 4 and only the first 4 bytes are assembled.
    return m_pAPIDevice->AssembleShaderProgram(strText.data(), u32Length, nullptr, &m_pMessageBuffer, &m_pCodeBuffer);
}

bEResult eCGfxAssistantAdmin::AssembleProgramFromFile(bCString const & a_strFileName)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    ReleaseAuxBuffers();
    // The file name goes through as the string's own text, without the writable copy that the
    // in-memory variant makes of its program.
    return m_pAPIDevice->AssembleShaderProgramFromFile(a_strFileName.GetText(), nullptr, &m_pMessageBuffer,
                                                       &m_pCodeBuffer);
}

bEResult eCGfxAssistantAdmin::CompileEffect(G::eSGfxEffectSource const & a_Source)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    ReleaseAuxBuffers();
    // The two members are passed by address, so messages as well as code can be read through
    // GetAuxBuffer afterwards.
    return m_pAPIDevice->CompileEffect(a_Source, &m_pMessageBuffer, &m_pCodeBuffer);
}

bEResult eCGfxAssistantAdmin::CompileEffectFromFile(G::eSGfxEffectFileSource const & a_Source)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    ReleaseAuxBuffers();
    return m_pAPIDevice->CompileEffectFromFile(a_Source, &m_pMessageBuffer, &m_pCodeBuffer);
}

// --- images ----------------------------------------------------------------------------

bEResult eCGfxAssistantAdmin::ComputeNormalMap(eCGfxImageData & a_Target, eCGfxImageData & a_Source,
                                               G::eENormalMapGen a_enuFlags, G::eEChannel a_enuChannel,
                                               TSF32 a_fAmplitude)
{
    // Needs no device pointer in this object: the target image does the work from a_Source and its
    // result is returned unchanged.
    return a_Target.ComputeNormalMap(a_Source, a_enuFlags, a_enuChannel, a_fAmplitude);
}

TSI32 eCGfxAssistantAdmin::GetResourceSize(G::eSGfxLayersDesc const & a_Layers, TSI32 a_iSkip, bool a_bWithHeader)
{
    // Works on a copy, because the size calculation writes its results into the description and
    // the caller's is const.
    G::eSGfxLayersDesc Desc = a_Layers;
    eCGfxImageData::FillResourceSizeAndLevelCount(Desc, a_iSkip);
    TSU32 const u32Header = a_bWithHeader ? static_cast<TSU32>(ms_iResourceHeaderSize) : 0;
    // The header is added once per resource, not per level. A computed size of 1000 gives 1000
    // without the header and 1000 plus ms_iResourceHeaderSize with it.
    return static_cast<TSI32>(Desc.m_u32CompleteSize + u32Header);
}

bEResult eCGfxAssistantAdmin::GetImageInfoFromMemory(void const * a_pData, TSU32 a_u32Size, G::eSGfxImageInfo & a_Info)
{
    return m_pAPIDevice ? m_pAPIDevice->GetImageInfoFromMemory(a_pData, a_u32Size, a_Info) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::FillImageFromFile(eCGfxImageData & a_Image, G::eSGfxLayersDesc & a_Desc,
                                                bCString const & a_strFileName, TSU8 a_u8SkipMips)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    std::string strName = WritableCopy(a_strFileName);
    // a_Desc is passed on as a non-const reference, so the image may change the caller's
    // description. The name copy lives until this call returns.
    return a_Image.FillImageFromFile(a_Desc, strName.data(), a_u8SkipMips);
}

bEResult eCGfxAssistantAdmin::FillImageFromFile(eCGfxImageData & a_Image, bCString const & a_strFileName,
                                                TSU8 a_u8SkipMips)
{
    G::eSGfxLayersDesc Desc = ManagedDescription();
    // The description is local, so anything the image writes into it is dropped. Callers who need
    // it use the overload that takes a_Desc.
    return FillImageFromFile(a_Image, Desc, a_strFileName, a_u8SkipMips);
}

bEResult eCGfxAssistantAdmin::FillImageFromMemory(eCGfxImageData & a_Image, G::eSGfxLayersDesc & a_Desc, void * a_pData,
                                                  TSU32 a_u32Size, TSU8 a_u8SkipMips)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    return a_Image.FillImageFromMemory(a_Desc, a_pData, a_u32Size, a_u8SkipMips);
}

bEResult eCGfxAssistantAdmin::FillImageFromMemory(eCGfxImageData & a_Image, void * a_pData, TSU32 a_u32Size,
                                                  TSU8 a_u8SkipMips)
{
    G::eSGfxLayersDesc Desc = ManagedDescription();
    // As with the file variant, the description used for loading does not reach the caller.
    return FillImageFromMemory(a_Image, Desc, a_pData, a_u32Size, a_u8SkipMips);
}

bEResult eCGfxAssistantAdmin::CreateImageFromFile(eCGfxImageData & a_Image, G::eEPoolType a_enuPool,
                                                  bCString const & a_strFileName, TSU32 a_u32Mips, TSU8 a_u8SkipMips)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    std::string strName = WritableCopy(a_strFileName);
    // The image takes the mip count before the name, whereas this method takes it after.
    return a_Image.CreateImageFromFile(a_enuPool, a_u32Mips, strName.data(), a_u8SkipMips);
}

bEResult eCGfxAssistantAdmin::CreateImageFromMemory(eCGfxImageData & a_Image, G::eEPoolType a_enuPool, void * a_pData,
                                                    TSU32 a_u32Size, TSU32 a_u32Mips, TSU8 a_u8SkipMips)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Mind the order: a_u32Mips moves ahead of the data and its size. Both are TSU32, so the
    // compiler would not notice if they were swapped.
    return a_Image.CreateImageFromMemory(a_enuPool, a_u32Mips, a_pData, a_u32Size, a_u8SkipMips);
}

bEResult eCGfxAssistantAdmin::GenerateMipMaps(eCGfxImageData & a_Image, TSU32 a_u32Level, G::eECopyFilter a_enuFilter)
{
    return m_pAPIDevice ? a_Image.GenerateMipMaps(a_u32Level, a_enuFilter) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::CopyCurrentRTToImage(eCGfxImageData & a_Image, G::eETexFilter a_enuFilter,
                                                   bCRect * a_pSource, bCRect * a_pTarget)
{
    return m_pAPIDevice ? a_Image.CopyCurrentRTToImage(a_enuFilter, a_pSource, a_pTarget) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::CopyImageToCurrentRT(eCGfxImageData & a_Image, G::eETexFilter a_enuFilter,
                                                   bCRect * a_pSource, bCRect * a_pTarget)
{
    return m_pAPIDevice ? a_Image.CopyImageToCurrentRT(a_enuFilter, a_pSource, a_pTarget) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::LoadSurfaceFromSurface(eCGfxImageData * a_pTarget, TSU32 a_u32Level,
                                                     void const * a_pPalette, bCRect const * a_pRect,
                                                     eCGfxImageData * a_pSource, TSU32 a_u32SourceLevel,
                                                     void const * a_pSourcePalette, bCRect const * a_pSourceRect,
                                                     TSU32 a_u32Filter, TSU32 a_u32ColourKey)
{
    // Both images are required, since the target does the work and the source is its input.
    // Palettes and rectangles are not checked and reach the target as given, null included.
    if (!m_pAPIDevice || !a_pTarget || !a_pSource)
        return bEResult_False;
    return a_pTarget->LoadSurfaceFromSurface(a_u32Level, a_pPalette, a_pRect, a_pSource, a_u32SourceLevel,
                                             a_pSourcePalette, a_pSourceRect, a_u32Filter, a_u32ColourKey);
}

bEResult eCGfxAssistantAdmin::SaveImageToFile(eCGfxImageData * a_pImage, bCString const & a_strFileName)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    std::string strName = WritableCopy(a_strFileName);
    // A null image is a valid request: the device then saves the back buffer under the same name.
    return a_pImage ? a_pImage->SaveImageToFile(strName.data()) : m_pAPIDevice->SaveBackbufferToFile(strName.data());
}

bEResult eCGfxAssistantAdmin::SaveImageToMemory(eCGfxImageData * a_pImage, bCMemoryStream & a_Stream)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // The same rule as for files: null selects the back buffer, and the output goes to a_Stream.
    return a_pImage ? a_pImage->SaveImageToMemory(a_Stream) : m_pAPIDevice->SaveBackbufferToMemory(a_Stream);
}

// --- meshes ----------------------------------------------------------------------------

bEResult eCGfxAssistantAdmin::GenerateLODMesh(eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices,
                                              G::eSGfxAttributeWeigths const & a_Weights,
                                              bTValArray<TSF32> const * a_pVertexWeights, TSU32 a_u32MinimumFaces,
                                              eCGfxVertexData & a_OutVertices, eCGfxIndexData & a_OutIndices,
                                              bool a_bFlag)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    eCAPIVertexData * pVertices = nullptr;
    eCAPIIndexData *  pIndices  = nullptr;
    a_Vertices.GetVertexData(pVertices);
    a_Indices.GetIndexData(pIndices);
    // Starting from null lets the failure branch release whatever the device did or did not fill
    // in.
    eCAPIVertexData * pNewVertices = nullptr;
    eCAPIIndexData *  pNewIndices  = nullptr;
    // Any result other than bEResult_Ok counts as failure, and the output objects are then left
    // untouched, since HandOver is not reached.
    if (m_pAPIDevice->GenerateLODMesh(pVertices, pIndices, a_Weights, a_pVertexWeights, a_u32MinimumFaces,
                                      &pNewVertices, &pNewIndices, a_bFlag) != bEResult_Ok)
    {
        Release(pNewVertices);
        Release(pNewIndices);
        return bEResult_False;
    }
    return HandOver(pNewVertices, pNewIndices, a_OutVertices, a_OutIndices);
}

// The device's stock mesh and its hand-over, for every shape.
#define TS_ASSISTANT_STOCK_MESH(SIGNATURE, CALL)                                                                       \
    bEResult eCGfxAssistantAdmin::SIGNATURE                                                                            \
    {                                                                                                                  \
        if (!m_pAPIDevice)                                                                                             \
            return bEResult_False;                                                                                     \
        eCAPIVertexData * pVertices = nullptr;                                                                         \
        eCAPIIndexData *  pIndices  = nullptr;                                                                         \
        if (m_pAPIDevice->CALL != bEResult_Ok)                                                                         \
        {                                                                                                              \
            Release(pVertices);                                                                                        \
            Release(pIndices);                                                                                         \
            return bEResult_False;                                                                                     \
        }                                                                                                              \
        return HandOver(pVertices, pIndices, a_Vertices, a_Indices);                                                   \
    }

// The macro body refers to names it does not declare as parameters: each signature must call its
// outputs a_Vertices and a_Indices, and each call must fill pVertices and pIndices. The commas
// inside the parentheses do not split the macro arguments, so a whole parameter list counts as
// one. A new shape needs one more entry before the #undef.
TS_ASSISTANT_STOCK_MESH(CreateBox(G::eSGfxBoxData const & a_Data, eCGfxVertexData & a_Vertices,
                                  eCGfxIndexData & a_Indices),
                        CreateBox(a_Data, &pVertices, &pIndices))
TS_ASSISTANT_STOCK_MESH(CreateCylinder(G::eSGfxCylinderData const & a_Data, eCGfxVertexData & a_Vertices,
                                       eCGfxIndexData & a_Indices),
                        CreateCylinder(a_Data, &pVertices, &pIndices))
TS_ASSISTANT_STOCK_MESH(CreatePolygon(G::eSGfxPolygonData const & a_Data, eCGfxVertexData & a_Vertices,
                                      eCGfxIndexData & a_Indices),
                        CreatePolygon(a_Data, &pVertices, &pIndices))
TS_ASSISTANT_STOCK_MESH(CreateSphere(G::eSGfxSphereData const & a_Data, eCGfxVertexData & a_Vertices,
                                     eCGfxIndexData & a_Indices),
                        CreateSphere(a_Data, &pVertices, &pIndices))
TS_ASSISTANT_STOCK_MESH(CreateTeapot(eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices),
                        CreateTeapot(&pVertices, &pIndices))
TS_ASSISTANT_STOCK_MESH(CreateText(G::eSGfxTextData const & a_Data, eCGfxVertexData & a_Vertices,
                                   eCGfxIndexData & a_Indices),
                        CreateText(a_Data, &pVertices, &pIndices))
TS_ASSISTANT_STOCK_MESH(CreateTorus(G::eSGfxTorusData const & a_Data, eCGfxVertexData & a_Vertices,
                                    eCGfxIndexData & a_Indices),
                        CreateTorus(a_Data, &pVertices, &pIndices))
#undef TS_ASSISTANT_STOCK_MESH

bEResult eCGfxAssistantAdmin::CreateUVAtlas(bTValArray<bCVector> const & a_arrPositions,
                                            bTValArray<TSU32> & a_arrIndices, bTValArray<bCVector2> & a_arrUVs,
                                            bTValArray<TSU32> & a_arrVertexRemap,
                                            bTValArray<TSU32> & a_arrFacePartitioning, TSF32 a_fMaximumStretch)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Works on plain arrays, so no interface buffers arise and no hand-over is needed. The index
    // array is passed as non-const, so the caller's indices may be changed.
    return m_pAPIDevice->CreateUVAtlas(a_arrPositions, a_arrIndices, a_arrUVs, a_arrVertexRemap, a_arrFacePartitioning,
                                       a_fMaximumStretch);
}

// --- text, occlusion and shader text ---------------------------------------------------

bEResult eCGfxAssistantAdmin::DrawTextA(bCString const & a_strText, TSU32 a_u32Colour, bCRect const & a_Rect)
{
    return m_pAPIDevice ? m_pAPIDevice->DrawTextA(a_strText.GetText(), a_u32Colour, a_Rect) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::CreateOcclusionQuery(void *& a_pHandle)
{
    // The handle comes back through the reference and is what the other occlusion methods expect.
    // Without a device a_pHandle keeps its old value, so check the result before using it.
    return m_pAPIDevice ? m_pAPIDevice->CreateOcclusionQuery(a_pHandle) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::DestroyOcclusionQuery(void * a_pHandle)
{
    // This object keeps no list of handles, and neither Destroy nor the destructor ends them; the
    // caller must pass each one back here while the device is still set.
    return m_pAPIDevice ? m_pAPIDevice->DestroyOcclusionQuery(a_pHandle) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::BeginOcclusionTest(void * a_pHandle)
{
    return m_pAPIDevice ? m_pAPIDevice->BeginOcclusionTest(a_pHandle) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::EndOcclusionTest(void * a_pHandle)
{
    return m_pAPIDevice ? m_pAPIDevice->EndOcclusionTest(a_pHandle) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::GetOcclusionTestInfo(void * a_pHandle, TSU32 & a_u32Pixels, bool a_bWait)
{
    // a_u32Pixels is left unchanged when there is no device, so it means something only after a
    // successful result.
    return m_pAPIDevice ? m_pAPIDevice->GetOcclusionTestInfo(a_pHandle, a_u32Pixels, a_bWait) : bEResult_False;
}

bEResult eCGfxAssistantAdmin::PreprocessShader(G::eSGfxHLSLShaderSrc const & a_Source, bCString & a_strResult)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Reduces the device's answer to two values: anything but bEResult_Ok is reported as
    // bEResult_False.
    return m_pAPIDevice->PreprocessShader(a_Source, a_strResult) == bEResult_Ok ? bEResult_Ok : bEResult_False;
}
