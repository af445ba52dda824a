/*
 * Sets the virtual call boundary between the engine and a rendering back end. Control starts at
 * the instance, which creates a device; the device creates the textures, buffers, shaders,
 * effects, fonts, sprites and primitives and holds the render state they draw with. Vertex and
 * index data are filled through locks, attached to a primitive and drawn by its Execute, or drawn
 * through the device directly. Allocation, reference counting and one state helper are the
 * implemented parts; the operations are pure virtual. Their declaration order fixes the virtual
 * table, so a reordering or insertion requires rebuilding the modules that use these classes.
 */
#ifndef TS_GFXAPI_H_INCLUDED
#define TS_GFXAPI_H_INCLUDED

// The interface objects: abstract classes that a rendering back end
// implements (the Direct3D 9 back end under dx9/ is the only one). Graphics
// objects own the interface objects they create and refer to the device
// without owning it.
//
// Every interface base but the primitive carries a plain 32-bit reference
// count, 1 after construction: AddRef returns the new count; Release returns
// it too, and the release that brings it from 1 to 0 destroys the object and
// frees it through the memory admin. A copy takes the count over as a plain
// value.
//
// The operations of the texture, cube map, volume, buffer, font, sprite and
// primitive bases are here in the order of their Direct3D 9 classes; those
// of the effect and shader bases are declared with their back-end classes;
// the device's 210 operations are all here, in the order of the Direct3D 9
// device back end. The records they exchange are laid out in
// ts_gfxrecords.h.

#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

#include <cstddef>

// These types appear below only as pointers, references or template arguments of references, so
// names are enough here. Code that creates one or calls into one needs its own header.
class bCMatrix;
class bCVector4;
class bCIStream;
class bCOStream;
class bCMemoryStream;
class bCString;
class bCUnicodeString;
class bCVector;
class bCVector2;
template <typename T> class bTValArray;
// Repeats the handle types of the platform headers, so that this header can name a window or
// device context without pulling them in. Repeating an identical typedef is legal in C++; in a
// unit where the platform headers are set up with untyped handles, the two would conflict and fail
// to compile.
typedef struct HWND__ * HWND;
typedef struct HDC__ *  HDC;

// Allocation of interface objects through the memory admin, so that one
// library may free what another made.
class ENGINE_EXPORT eCAPIAllocated
{
public:
    // A size above UINT32_MAX yields null because the memory admin takes a 32-bit size. The
    // noexcept matters: with it, a new expression tests the returned pointer, skips the
    // constructor on null and evaluates to null, so callers test the pointer and catch nothing.
    // Declaring this form in the class also hides the global placement and nothrow forms for
    // derived classes, and array new is not covered by it.
    static void * operator new(std::size_t a_Size) noexcept;
    // Null is ignored. This class has no virtual destructor, so an object is deleted through a
    // base that has one, such as eCAPIRefCounted or eCAPIPrimitive; that also makes the block
    // pointer the one that operator new returned.
    static void   operator delete(void * a_pBlock) noexcept;
};

// The reference count every interface base but the primitive starts with.
class ENGINE_EXPORT eCAPIRefCounted : public eCAPIAllocated
{
public:
    // The count comes from the member initialiser, so whoever creates the object already holds one
    // reference and calls no AddRef for it.
    eCAPIRefCounted()                                    = default;
    // Copying duplicates the number and not the holders: a copy of an object with count 3 starts
    // at 3 and is destroyed by its third Release. Code that copies a back-end object has to reckon
    // with the count it inherits.
    eCAPIRefCounted(eCAPIRefCounted const &)             = default;
    // Assignment replaces the target's count as well: a target at 1 that is assigned from an
    // object at 3 reads 3 afterwards.
    eCAPIRefCounted & operator=(eCAPIRefCounted const &) = default;
    // Has to be virtual, since Release deletes through this class and the back end's destructor
    // must run. Release deletes the object itself, so counted objects come from new; one on the
    // stack or inside another object must not be released down to 0.
    virtual ~eCAPIRefCounted();

    // The increment is a plain one and not atomic, so threads that share an object have to
    // serialise their AddRef and Release calls.
    TSU32 AddRef();
    // From 3 the call returns 2; from 1 it stores 0, deletes the object and returns 0, after which
    // the pointer is dead. Storing 0 before the delete is what stops a Release made during
    // destruction from deleting twice: it meets the 0 and returns. An AddRef during destruction
    // would lift the count back to 1 and undo that guard, so destructors must not take new
    // references to their own object.
    TSU32 Release();
    // Reads the count without taking a reference, so the value says nothing about how long the
    // object will live.
    TSU32 GetReferenceCount() const { return m_u32Reference; }

private:
    // Private, so back-end classes change the count through AddRef and Release or by copying. The
    // initial 1 is balanced by the creator's own Release.
    TSU32 m_u32Reference = 1;
};

// The interface classes name one another in their signatures, for example the font takes a sprite
// and the sprite takes a font, so the names have to be known before the first class body.
class eCAPIDevice;
class eCAPIPrimitive;
class eCAPISprite;
class eCAPITexture;
class eCAPICubeMap;
class eCAPIVolume;
class eCAPIVertexData;
class eCAPIIndexData;
class eCAPIEffect;
class eCAPIHLSLShader;
class eCAPIFont;
class eCAPISprite;

// A 2D texture (also a render target). Levels are locked whole or in part;
// the flags are the platform's lock flags.
class ENGINE_EXPORT eCAPITexture : public eCAPIRefCounted
{
public:
    // Shortens the signatures below. The records and enumerations reached through it belong to
    // eCGfxShared, so the same type seen through another class's alias is identical and can be
    // passed between them.
    typedef eCGfxShared G;

    // UnlockRect names a level and no rectangle, so it cannot tell two locked parts of one level
    // apart: finish one lock on a level before taking the next.
    virtual bEResult LockRect(TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked, tagRECT const * a_pRect,
                              TSU32 a_u32Flags)                                                               = 0;
    virtual bEResult UnlockRect(TSU32 a_u32Level)                                                             = 0;
    // Delivers the pitch and the address separately instead of in a record. The pitch is the
    // distance in bytes between rows and may be larger than the pixels of a row need, so step by
    // it: with a pitch of 1024, row 3 starts 3072 bytes after the returned address.
    virtual bEResult LockImageLayer(TSU32 a_u32Level, TSU32 a_u32Flags, TSI32 * a_piPitch, void ** a_ppBits)  = 0;
    virtual bEResult UnlockImageLayer(TSU32 a_u32Level)                                                       = 0;
    // The surface travels as an opaque pointer, which keeps Direct3D types out of this header. It
    // is the kind of handle that the device's SetRenderTarget and SetRenderTargetAt take, and so
    // the way to render into a texture.
    virtual bEResult GetRenderTargetHandle(void ** a_ppSurface)                                               = 0;
    // The texture binds itself to the sampler; the device's SetTextureNULL with the same number
    // empties it again.
    virtual bEResult SetTexture(TSU32 a_u32Sampler)                                                           = 0;
    // The object called receives the result. The source supplies the heights, taken from the
    // chosen channel and scaled by the amplitude.
    virtual bEResult ComputeNormalMap(eCAPITexture * a_pSource, G::eENormalMapGen a_enuFlags, G::eEChannel a_enuChannel,
                                      TSF32 a_fAmplitude)                                                     = 0;
    // Pulls from the source into this object, the same direction as CopySurface;
    // GetRenderTargetData runs the other way.
    virtual bEResult ConvertFrom(eCAPITexture * a_pSource, G::eECopyFilter a_enuFilter, bool a_bFlag,
                                 TSI32 a_iLevelOffset)                                                        = 0;
    // The smaller levels are derived from the source level, so that level must hold its final
    // pixels first; later writes to it call for another run.
    virtual bEResult GenerateTextureMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter)              = 0;
    // The path parameter is not const, so a string literal or the text of a const string cannot be
    // passed directly. The file operations of the cube map and the device that take a plain
    // character pointer are declared the same way.
    virtual bEResult SaveTextureToFile(char * a_pcPath)                                                       = 0;
    virtual bEResult SaveTextureToMemory(bCMemoryStream & a_Stream)                                           = 0;
    // Reads whatever render target is current on the device at the time of the call, so the target
    // has to be set first. The source rectangle lies on the target and the target rectangle on
    // this texture.
    virtual bEResult CopyCurrentRTToImage(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget) = 0;
    // The reverse of the copy above: the source rectangle now lies on this texture and the target
    // rectangle on the current render target.
    virtual bEResult CopyImageToCurrentRT(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget) = 0;
    virtual bEResult CopySurface(eCAPITexture * a_pSource)                                                    = 0;
    // The destination comes first, as level, palette and rectangle of this texture, followed by
    // the same set for the source. The two halves have matching types, so a swapped pair compiles
    // without complaint.
    virtual bEResult LoadSurfaceFromSurface(TSU32 a_u32Level, void const * a_pPalette, bCRect const * a_pRect,
                                            eCAPITexture * a_pSource, TSU32 a_u32SourceLevel,
                                            void const * a_pSourcePalette, bCRect const * a_pSourceRect,
                                            TSU32 a_u32Filter, TSU32 a_u32ColourKey)                          = 0;
    // This texture is the source and a_pTarget receives the pixels, which is how rendered contents
    // reach a texture that the processor can lock.
    virtual bEResult GetRenderTargetData(eCAPITexture * a_pTarget, TSI32 a_iLevel)                            = 0;
};

// Six square faces of levels.
class ENGINE_EXPORT eCAPICubeMap : public eCAPIRefCounted
{
public:
    typedef eCGfxShared G;

    // Face and level together select one image, and the unlock has to name the same pair.
    virtual bEResult LockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked,
                              tagRECT const * a_pRect, TSU32 a_u32Flags)                                       = 0;
    virtual bEResult UnlockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level)                                  = 0;
    // Here the level comes before the face, whereas LockRect and both unlock operations take the
    // face first.
    virtual bEResult LockCubeMapLayer(TSU32 a_u32Level, G::eECubeMapFace a_enuFace, TSU32 a_u32Flags, TSI32 * a_piPitch,
                                      void ** a_ppBits)                                                        = 0;
    virtual bEResult UnlockCubeMapLayer(G::eECubeMapFace a_enuFace, TSU32 a_u32Level)                          = 0;
    // Returns the surface of a single face, so rendering a whole cube map takes six handles, set
    // as the target one after another.
    virtual bEResult GetRenderTargetHandle(G::eECubeMapFace a_enuFace, void ** a_ppSurface)                    = 0;
    virtual bEResult SetCubeMap(TSU32 a_u32Stage)                                                              = 0;
    virtual bEResult ConvertFrom(eCAPICubeMap * a_pSource, G::eECopyFilter a_enuFilter, bool a_bFlag,
                                 TSI32 a_iSkip)                                                                = 0;
    virtual bEResult GenerateCubeMapMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter)               = 0;
    // Copies one face into a level of a 2D texture; reading back the whole map takes six calls.
    virtual bEResult GetRenderTargetData(G::eECubeMapFace a_enuFace, eCAPITexture * a_pTarget, TSI32 a_iLevel) = 0;
    virtual bEResult SaveTextureToFile(char * a_pcPath)                                                        = 0;
    virtual bEResult SaveTextureToMemory(bCMemoryStream & a_Stream)                                            = 0;
};

// Levels of slices.
class ENGINE_EXPORT eCAPIVolume : public eCAPIRefCounted
{
public:
    typedef eCGfxShared G;

    // Takes no box, so a level is locked whole. Texel rows are found with both pitches: with a row
    // pitch of 256 and a slice pitch of 16384, row 3 of slice 2 starts at 2 * 16384 + 3 * 256 =
    // 33536 bytes.
    virtual bEResult LockVolumeBox(TSU32 a_u32Level, TSU32 a_u32Flags, TSI32 * a_piRowPitch, TSI32 * a_piSlicePitch,
                                   void ** a_ppBits)                                            = 0;
    virtual bEResult UnlockVolumeBox(TSU32 a_u32Level)                                          = 0;
    virtual bEResult SetVolume(TSU32 a_u32Stage)                                                = 0;
    virtual bEResult GenerateVolumeMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter) = 0;
};

// Buffers: offsets and sizes in bytes (size 0 locks to the end).
class ENGINE_EXPORT eCAPIVertexData : public eCAPIRefCounted
{
public:
    // Both numbers are bytes and not vertices: vertex 10 of a 32-byte layout is at offset 320. In
    // a 256-byte buffer, offset 64 with size 0 covers the last 192 bytes.
    virtual bEResult LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData) = 0;
    // Takes no range, so it ends the one lock that is open. Unlock before drawing from the buffer;
    // the pointer from the lock is not valid afterwards.
    virtual bEResult UnlockBuffer()                                                                     = 0;
    virtual bEResult GetDesc(eCGfxShared::eSGfxVertexBufDesc * a_pDesc)                                 = 0;
    // The stride is the byte distance from one vertex to the next. Index data has no such
    // operation, since its element size follows from the index format.
    virtual bEResult SetStride(TSU32 a_u32Stride)                                                       = 0;
};
// The index counterpart of the vertex buffer, made by the device's CreateIndexData. It is attached
// to a primitive with SetIndexData, and the device drops its own binding with SetIndexDataNULL.
class ENGINE_EXPORT eCAPIIndexData : public eCAPIRefCounted
{
public:
    // Offsets are bytes here too: index 100 is at offset 200 with 16-bit indices and at 400 with
    // 32-bit ones.
    virtual bEResult LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData) = 0;
    virtual bEResult UnlockBuffer()                                                                     = 0;
    virtual bEResult GetDesc(eCGfxShared::eSGfxIndexBufDesc * a_pDesc)                                  = 0;
};
// These three stand at global scope, unlike the records of eCGfxShared. The effect class takes
// them by reference, so a caller that makes one needs the full definition.
struct eSGfxEffectDesc;
struct eSGfxParameterDesc;
struct eSGfxTechniqueDesc;

// A compiled effect of techniques and passes. Handles of parameters and
// techniques are opaque pointers; a technique is opened, its passes are run
// by number, and it is closed again.
class ENGINE_EXPORT eCAPIEffect : public eCAPIRefCounted
{
public:
    // Runs after the device has been reset, although it is declared before its partner. The order
    // around a reset is OnLostDevice, the device's Reset, then OnResetDevice.
    virtual bEResult OnResetDevice()                                                                          = 0;
    // Lets the effect give up what it holds on the device. Direct3D 9 refuses a reset while
    // resources in its default pool are still alive, so this has to come first.
    virtual bEResult OnLostDevice()                                                                           = 0;
    // The parameter is a handle such as GetParameterByName returns. Textures, cube maps and
    // volumes go in as interface objects through these three calls, and not as raw bytes through
    // SetParameter.
    virtual bEResult SetTexture(void * a_pParameter, eCAPITexture * a_pTexture)                               = 0;
    virtual bEResult SetCubeMap(void * a_pParameter, eCAPICubeMap * a_pCubeMap)                               = 0;
    virtual bEResult SetVolume(void * a_pParameter, eCAPIVolume * a_pVolume)                                  = 0;
    // Sized in bytes, while the array operations below count elements: one 4x4 matrix of floats is
    // 64 here and 1 in SetMatrixArray.
    virtual bEResult SetParameter(void * a_pParameter, void const * a_pData, TSU32 a_u32Bytes)                = 0;
    virtual bEResult GetParameter(void * a_pParameter, void * a_pData, TSU32 a_u32Bytes)                      = 0;
    // The data pointer of the array operations is untyped, so the compiler does not notice a wrong
    // element type or a byte size passed as the count.
    virtual bEResult SetBoolArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count)                = 0;
    virtual bEResult GetBoolArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                      = 0;
    virtual bEResult SetFloatArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count)               = 0;
    virtual bEResult GetFloatArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                     = 0;
    virtual bEResult SetIntArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count)                 = 0;
    virtual bEResult GetIntArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                       = 0;
    virtual bEResult SetMatrixArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count)              = 0;
    virtual bEResult GetMatrixArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                    = 0;
    // Swaps rows and columns on the way in, and its getter swaps them on the way out. Setting and
    // getting with the same variant returns the original matrix; mixing the variants returns its
    // transpose.
    virtual bEResult SetMatrixTransposeArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count)     = 0;
    virtual bEResult GetMatrixTransposeArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count)           = 0;
    virtual bEResult SetVectorArray(void * a_pParameter, void const * a_pData, TSU32 a_u32Count)              = 0;
    virtual bEResult GetVectorArray(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                    = 0;
    // Returns the handle itself, so there is no bEResult to test. Look it up once and keep it
    // rather than searching by name for each draw.
    virtual void *   GetParameterByName(char const * a_pcName)                                                = 0;
    virtual bEResult GetEffectDescription(eSGfxEffectDesc & a_Desc)                                           = 0;
    virtual bEResult GetParameterDescription(TSU32 a_u32Index, eSGfxParameterDesc & a_Desc, void * a_pParent) = 0;
    virtual bEResult GetTechniqueDescription(TSU32 a_u32Index, eSGfxTechniqueDesc & a_Desc)                   = 0;
    // Two answers come back: the result tells whether the question could be answered, a_bValid
    // whether the technique can run. It takes an index, whereas SetTechnique takes a handle.
    virtual bEResult IsTechniqueValid(TSU32 a_u32Index, bool & a_bValid)                                      = 0;
    virtual bEResult IsParameterUsed(void * a_pParameter, void * a_pTechnique, bool & a_bUsed)                = 0;
    // The declaration order from here on is not the call order. A technique of two passes runs as
    // SetTechnique, BeginTechnique, SetPassNumber(0), draws, SetPassNumber(1), draws,
    // EndTechnique.
    virtual bEResult SetTechnique(void * a_pTechnique)                                                        = 0;
    // Belongs between BeginTechnique and EndTechnique and before the draws of its pass. Pass
    // numbers start at 0.
    virtual bEResult SetPassNumber(TSU32 a_u32Pass)                                                           = 0;
    virtual bEResult BeginTechnique()                                                                         = 0;
    // Closes the technique that BeginTechnique opened; an early exit from a pass loop still has to
    // reach this call.
    virtual bEResult EndTechnique()                                                                           = 0;
};
// One compiled HLSL shader: its code, constant tables opened on it, its
// Direct3D shader object and its stream form.
class ENGINE_EXPORT eCAPIHLSLShader : public eCAPIRefCounted
{
public:
    typedef eCGfxShared G;

    // The code comes first, either from here or from Read; constant tables and the Direct3D shader
    // object are both built from it.
    virtual bEResult Compile(G::eSGfxHLSLShaderSrc const & a_Source)                                              = 0;
    // The table is an opaque handle and not a counted object, so Release does not apply to it:
    // give it back to DestroyConstantTable of the same shader.
    virtual void *   CreateConstantTable()                                                                        = 0;
    virtual bEResult DestroyConstantTable(void * a_pTable)                                                        = 0;
    // The size is signed here but unsigned in GetFunctionData, so convert before comparing the
    // two.
    virtual bEResult GetShaderByteCodeSize(TSI32 & a_iSize)                                                       = 0;
    virtual bEResult GetFunctionData(void ** a_ppData, TSU32 & a_u32Size)                                         = 0;
    virtual bEResult GetShaderType(G::eEGfxHLSLShaderType & a_enuType)                                            = 0;
    virtual bEResult GetShaderVersion(void * a_pTable, TSU32 & a_u32Version)                                      = 0;
    virtual bEResult GetConstantCount(void * a_pTable, TSU32 & a_u32Count)                                        = 0;
    virtual bEResult GetConstantDescription(void * a_pTable, void * a_pConstant, TSU32 a_u32Index,
                                            G::eSGfxHLSLConstantDesc & a_Desc, bool a_bElement)                   = 0;
    // Table and constant are both untyped pointers, in that order; swapping them compiles. The
    // size is in bytes, while the array variants below count elements.
    virtual bEResult SetConstant(void * a_pTable, void * a_pConstant, void * a_pData, TSU32 a_u32Bytes)           = 0;
    virtual bEResult SetConstantMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix)           = 0;
    virtual bEResult SetConstantTransposedMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix) = 0;
    // Boolean constants are 32-bit integers, as in Direct3D. An array of C++ bool has another
    // element size and has to be widened first.
    virtual bEResult SetConstantBoolArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues,
                                          TSU32 a_u32Count)                                                       = 0;
    virtual bEResult SetConstantFloatArray(void * a_pTable, void * a_pConstant, TSF32 const * a_pfValues,
                                           TSU32 a_u32Count)                                                      = 0;
    virtual bEResult SetConstantIntArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues,
                                         TSU32 a_u32Count)                                                        = 0;
    virtual bEResult SetConstantMatrixArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                            TSU32 a_u32Count)                                                     = 0;
    // For matrices that do not lie next to each other: the count is the number of pointers, each
    // leading to one matrix. An array of pointers to non-const matrices does not convert to this
    // parameter type, so build the list with const pointers.
    virtual bEResult SetConstantMatrixPtrArray(void * a_pTable, void * a_pConstant, bCMatrix const ** a_ppMatrices,
                                               TSU32 a_u32Count)                                                  = 0;
    virtual bEResult SetConstantMatrixTransposeArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                                     TSU32 a_u32Count)                                            = 0;
    virtual bEResult SetConstantVectorArray(void * a_pTable, void * a_pConstant, bCVector4 const * a_pVectors,
                                            TSU32 a_u32Count)                                                     = 0;
    // Leads from a constant to the sampler number that the texture's SetTexture and the device's
    // sampler operations expect.
    virtual bEResult GetSamplerIndex(void * a_pTable, void * a_pConstant, TSU32 & a_u32Index)                     = 0;
    virtual bEResult Execute()                                                                                    = 0;
    // Gives up the Direct3D shader object while this interface object lives on; the latter goes
    // with its last Release.
    virtual bEResult DestroyShader()                                                                              = 0;
    virtual bEResult CreateShader()                                                                               = 0;
    // Takes the stream form that Write produces, so the two have to change together and keep the
    // same order of fields.
    virtual bEResult Read(bCIStream & a_Stream)                                                                   = 0;
    virtual bEResult Write(bCOStream & a_Stream)                                                                  = 0;
};

// A font: glyphs on sheets, text drawn or measured (the format flags are the
// platform's DT_ flags).
class ENGINE_EXPORT eCAPIFont : public eCAPIRefCounted
{
public:
    typedef eCGfxShared G;

    // Expects a glyph index and not a character code, so convert the text with GetTextIndices
    // first. The sheet comes back as a texture, and the box gives the place of the glyph on it.
    virtual bEResult GetGlyphData(TSU32 a_u32Glyph, bCRect & a_Box, bCVector2 & a_vecCellIncrement,
                                  eCAPITexture *& a_pSheet, G::eSGfxLayersDesc & a_Desc) = 0;
    // The glyph indices of the text into the caller's buffer, which holds
    // one entry per character; `a_u16Count` receives the number converted.
    virtual bEResult GetTextIndices(bCUnicodeString const & a_strText, TSU16 *& a_pIndices, TSU16 & a_u16Count) = 0;
    // The same contract for narrow text. The count has 16 bits and cannot report more than 65535
    // characters, so longer text has to be split. The index parameter is a reference to a pointer,
    // so pass a pointer variable and not an array.
    virtual bEResult GetTextIndices(bCString const & a_strText, TSU16 *& a_pIndices, TSU16 & a_u16Count)        = 0;
    virtual bEResult GetDeviceContext(HDC & a_hDC)                                                              = 0;
    // The ending A is part of the name and says nothing about the character type, which is wide
    // here. The Windows headers define DrawText as a macro, so a method spelled without the ending
    // would change its name with the headers included.
    virtual bEResult DrawTextA(bCUnicodeString const & a_strText, bCRect * a_pRect, TSU32 a_u32Format,
                               TSU32 a_u32Colour)                                                               = 0;
    // Measures without a bEResult: the return value is a number. The rectangle is not const, so
    // pass a copy if the original is still needed.
    virtual TSI32    CalcTextRectA(eCAPISprite * a_pSprite, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect,
                                   TSU32 a_u32Format)                                                           = 0;
    virtual TSI32    CalcTextRectW(eCAPISprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect,
                                   TSU32 a_u32Format)                                                           = 0;
    virtual TSI32    CalcFontHeight(eCAPISprite * a_pSprite, TSU32 a_u32Flags)                                  = 0;
    virtual TSI32    CalcCharWidth(eCAPISprite * a_pSprite, TSU32 a_u32Flags)                                   = 0;
};

// A sprite: textures and text drawn in batches between Begin and End.
class ENGINE_EXPORT eCAPISprite : public eCAPIRefCounted
{
public:
    // Opens the batch. Draw and DrawTextA collect work that reaches the device at Flush or End, so
    // device state changed in between may affect sprites that were added earlier.
    virtual bEResult Begin(TSU32 a_u32Flags)                                             = 0;
    // The source rectangle picks the part of the texture, and centre and position are 3D vectors,
    // so a sprite can carry a depth for sorting or testing.
    virtual bEResult Draw(eCAPITexture * a_pTexture, bCRect const * a_pSource, bCVector const * a_pCentre,
                          bCVector const * a_pPosition, TSU32 a_u32Colour)               = 0;
    virtual bEResult DrawTextA(eCAPIFont * a_pFont, TSWChar const * a_pText, TSI32 a_iCount, bCRect * a_pRect,
                               TSU32 a_u32Format, TSU32 a_u32Colour)                     = 0;
    virtual bEResult DrawTextA(eCAPIFont * a_pFont, char const * a_pcText, TSI32 a_iCount, bCRect * a_pRect,
                               TSU32 a_u32Format, TSU32 a_u32Colour)                     = 0;
    // Submits what has been collected and leaves the batch open, so drawing can go on without a
    // new Begin. Use it before a state change that the earlier sprites must not see.
    virtual bEResult Flush()                                                             = 0;
    // Submits the rest and closes the batch; a Begin without it leaves the last sprites undrawn.
    virtual bEResult End()                                                               = 0;
    virtual bEResult GetTransform(bCMatrix * a_pMatrix)                                  = 0;
    // Applies to the sprites drawn after it. The getter above lets a caller save the matrix and
    // put it back.
    virtual bEResult SetTransform(bCMatrix const * a_pMatrix)                            = 0;
    // The view matrix has to be left-handed for this call and right-handed for the next one. A
    // mismatch reverses the depth axis, and depth sorting with it.
    virtual bEResult SetWorldViewLH(bCMatrix const * a_pWorld, bCMatrix const * a_pView) = 0;
    virtual bEResult SetWorldViewRH(bCMatrix const * a_pWorld, bCMatrix const * a_pView) = 0;
};

// The drawing half of a visual: up to four vertex streams (0 to 3), the
// index buffer, a declaration or a fixed-function vertex format, and the
// draw. Not counted: its visual owns it. A stream number above 3 is refused
// (false, 0) and never indexes past the streams.
class ENGINE_EXPORT eCAPIPrimitive : public eCAPIAllocated
{
public:
    typedef eCGfxShared G;

    // Streams 0 to 3 are accepted. Stream 4 gives false here and 0 from the getters, and that 0
    // looks the same as a stored 0, so test the result of the setter.
    virtual bool                         SetStream(TSU32 a_u32Stream, eCAPIVertexData * a_pData)        = 0;
    virtual bool                         SetIndexData(eCAPIIndexData * a_pData)                         = 0;
    // Takes the handle that the device's CreateVertexDeclaration delivers. Keep the declaration
    // alive as long as a primitive may draw with it.
    virtual bool                         SetVertexDecl(void * a_pDeclaration)                           = 0;
    // Describes the vertex by format bits instead of a declaration. The two are alternatives for
    // the same draw.
    virtual bool                         SetFVF(TSU32 a_u32FVF)                                         = 0;
    // Used for instancing. In Direct3D 9 the plain setting is 1, and the high bits mark a stream
    // as indexed or instance data, so the value is not a simple count.
    virtual bool                         SetStreamSrcFrequency(TSU32 a_u32Stream, TSU32 a_u32Frequency) = 0;
    virtual TSU32                        GetStreamSrcFrequency(TSU32 a_u32Stream) const                 = 0;
    // Shifts the start of the stream within its buffer, in bytes: to begin at vertex 100 of a
    // 32-byte layout, pass 3200.
    virtual bool                         SetStreamOffset(TSU32 a_u32Stream, TSU32 a_u32Offset)          = 0;
    virtual TSU32                        GetStreamOffset(TSU32 a_u32Stream) const                       = 0;
    virtual bool                         SetStreamStride(TSU32 a_u32Stream, TSU32 a_u32Stride)          = 0;
    virtual TSU32                        GetStreamStride(TSU32 a_u32Stream) const                       = 0;
    virtual bool                         SetDrawCallDescription(G::eSGfxDrawCallDesc const & a_Desc)    = 0;
    virtual G::eSGfxDrawCallDesc const & GetDrawCallDescription() const                                 = 0;
    // Gives write access to the stored description, so a caller can alter one field without
    // copying the record. Such a change bypasses SetDrawCallDescription and the result it returns.
    virtual G::eSGfxDrawCallDesc &       GetDrawCallDescription()                                       = 0;
    // A switch of its own beside buffer, stride, offset and frequency; binding a buffer and
    // enabling its stream are separate calls.
    virtual bool                         EnableStream(TSU32 a_u32Stream, bool a_bEnable)                = 0;
    virtual bool                         IsStreamEnabled(TSU32 a_u32Stream) const                       = 0;
    // Draws with what the setters have left in the primitive, so streams, indices, vertex format
    // and draw description have to be in place before it.
    virtual bool                         Execute()                                                      = 0;
    // Virtual because the owning visual deletes the object through this class. There is no Release
    // here, and one delete by the owner ends it.
    virtual ~eCAPIPrimitive();
};

// Creates the resources and holds the state of the rendering back end. State stays set from one
// draw to the next, so code that changes it either restores it or relies on later code setting its
// own. Creators return objects through their last pointer parameters and report success in the
// bEResult; test that before using the pointer.
class ENGINE_EXPORT eCAPIDevice : public eCAPIRefCounted
{
public:
    typedef eCGfxShared G;

    // What the render contexts hand the device at creation.
    struct eSAPIStartParameters
    {
        // None of these members has an initialiser, so a plain local variable holds garbage: start
        // from an empty brace initialiser and then fill in the fields.
        HWND  m_hWindow;
        TSU32 m_u32BehaviourFlags;
        bool  m_bWindowed;
        TSU32 m_u32MultiSample;
        TSU32 m_u32Width;
        TSU32 m_u32Height;
        TSU32 m_u32RefreshRate;
        // Formats are bare numbers here, so the compiler does not catch a colour format put in the
        // depth field or the other way round.
        TSU32 m_u32BackBufferFormat;
        TSU32 m_u32DepthStencilFormat;
    };

    // What a mode switch changes.
    struct eSAPIModeParameters
    {
        // Matches the start parameters without the window and the behaviour flags, in the same
        // order. Those two stay as they were at creation. A setting added to one record belongs in
        // the other as well if a mode switch may change it.
        bool  m_bWindowed;
        TSU32 m_u32MultiSample;
        TSU32 m_u32Width;
        TSU32 m_u32Height;
        TSU32 m_u32RefreshRate;
        TSU32 m_u32BackBufferFormat;
        TSU32 m_u32DepthStencilFormat;
    };

    // Two nested types that are only named here. eSImageInfo, used by GetImageInfoFromFile, is a
    // different type from the G::eSGfxImageInfo that GetImageInfoFromMemory fills, so the two
    // results cannot share a variable.
    struct eSImageInfo;
    struct eSAPIMaterial;

    // The statistics hooks: no arguments but for draws and memory.
    typedef void (*eFRegisterCall)();
    // Plain function pointers: a lambda with captures does not convert, so a hook keeps its totals
    // in static or global data.
    typedef void (*eFRegisterDrawCall)(TSU32 a_u32Vertices, TSU32 a_u32Primitives, G::eEPrimitiveType a_enuType);
    // The numbers without names share one type, so the compiler does not notice if a caller and a
    // hook disagree about their order.
    typedef void (*eFRegisterMemoryAlloc)(TSU32 a_u32Type, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32,
                                          char const * a_pcText);
    typedef void (*eFRegisterMemoryFree)(TSU32 a_u32Type, TSU32 a_u32Value);

    // Runs when the last Release reaches 0. Graphics objects hold no reference to the device, so
    // they have to be gone before that happens.
    ~eCAPIDevice() override;

    // --- resources ---
    virtual bEResult CreatePrimititve(eCAPIPrimitive ** a_ppPrimitive)                                         = 0;
    // The new object arrives with a count of 1 that belongs to the caller, who gives it back with
    // Release. The same holds for the other counted objects made here, but not for a primitive,
    // which is deleted.
    virtual bEResult CreateIndexData(G::eSGfxIndexBufDesc const & a_Desc, eCAPIIndexData ** a_ppData)          = 0;
    virtual bEResult CreateVertexData(G::eSGfxVertexBufDesc const & a_Desc, eCAPIVertexData ** a_ppData)       = 0;
    virtual bEResult CreateEffect(void const * a_pData, TSU32 a_u32Size, eCAPIEffect ** a_ppEffect)            = 0;
    // Takes the same source record as the shader's Compile but stops at the preprocessed text,
    // which helps when a macro or include misbehaves.
    virtual bEResult PreprocessShader(G::eSGfxHLSLShaderSrc const & a_Source, bCString & a_strResult)          = 0;
    // Takes no source: the new shader holds no code until its Compile or Read has run.
    virtual bEResult CreateHLSLShader(eCAPIHLSLShader ** a_ppShader)                                           = 0;
    virtual bEResult CreateTexture(G::eSGfxLayersDesc const & a_Desc, eCAPITexture ** a_ppTexture)             = 0;
    // The description is a non-const reference, unlike in CreateTexture, so the call may write to
    // it. Do not pass a description shared by several textures.
    virtual bEResult CreateTextureFromFile(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char * a_pcPath,
                                           eCAPITexture ** a_ppTexture)                                        = 0;
    virtual bEResult CreateCubeMapFromFile(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char * a_pcPath,
                                           eCAPICubeMap ** a_ppCubeMap)                                        = 0;
    virtual bEResult CreateTextureFromMemory(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void * a_pData,
                                             TSU32 a_u32Size, eCAPITexture ** a_ppTexture)                     = 0;
    virtual bEResult CreateCubeMapFromMemory(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void * a_pData,
                                             TSU32 a_u32Size, eCAPICubeMap ** a_ppCubeMap)                     = 0;
    // The object comes back untyped, and the description is the other output that can tell what it
    // is. A cast from an untyped pointer does no checking, so it must name exactly the interface
    // type that was stored.
    virtual bEResult CreateImageFromMemory(G::eEPoolType a_enuPool, TSI32 a_iMipLevels, TSU8 a_u8Skip,
                                           void const * a_pData, TSU32 a_u32Size, G::eSGfxLayersDesc & a_Desc,
                                           void *& a_pObject)                                                  = 0;
    virtual bEResult CreateCubeMap(G::eSGfxLayersDesc const & a_Desc, eCAPICubeMap ** a_ppCubeMap)             = 0;
    virtual bEResult CreateVolume(G::eSGfxLayersDesc const & a_Desc, eCAPIVolume ** a_ppVolume)                = 0;
    // The ending A keeps the name clear of the CreateFont macro of the Windows headers, as with
    // DrawTextA.
    virtual bEResult CreateFontA(G::eSFontDesc & a_Desc, eCAPIFont ** a_ppFont)                                = 0;
    virtual bEResult CreateSprite(eCAPISprite ** a_ppSprite)                                                   = 0;
    virtual bEResult GetImageInfoFromFile(bCString const & a_strPath, eSImageInfo & a_Info)                    = 0;
    virtual bEResult GetImageInfoFromMemory(void const * a_pData, TSU32 a_u32Size, G::eSGfxImageInfo & a_Info) = 0;
    // Creates nothing. There is no separate output, so the answer is the bEResult itself: a
    // failure can simply mean that the format is not supported.
    virtual bEResult CheckDeviceFormat(G::eSGfxLayersDesc const & a_Desc, bool a_bBlending)                    = 0;

    // --- loss, reset and presentation ---
    virtual bEResult ToggleNewMode(eSAPIModeParameters const & a_Mode)                                   = 0;
    // This and the next two questions answer through the pointer, while the result tells whether
    // the question itself worked. Initialise the variable and test both.
    virtual bEResult IsResetNecessary(bool * a_pbAnswer)                                                 = 0;
    virtual bEResult IsResetNeeded(bool * a_pbAnswer)                                                    = 0;
    // Direct3D 9 distinguishes a lost device that cannot be reset yet from one that is ready for
    // it; polling goes on until the second state is reached.
    virtual bEResult IsDeviceNotReset(bool * a_pbAnswer)                                                 = 0;
    // Needs the default-pool resources released and the effects told through OnLostDevice
    // beforehand. A Direct3D 9 reset also returns render states to their defaults, so states set
    // earlier have to be set again.
    virtual bEResult Reset()                                                                             = 0;
    virtual bEResult EnableClipping(bool a_bEnable)                                                      = 0;
    virtual bEResult GetClippingEnables(bool & a_bEnabled)                                               = 0;
    // Stores the rectangle but does not switch the test on; EnableScissor does that. Set the
    // rectangle first so that no draw is cut by an old one.
    virtual bEResult SetScissor(bCRect const & a_Rect)                                                   = 0;
    virtual bEResult GetScissor(bCRect & a_Rect)                                                         = 0;
    virtual bEResult EnableScissor(bool a_bEnable)                                                       = 0;
    // Returns the answer directly, unlike GetClippingEnables, which hands it out through a
    // reference.
    virtual bool     IsScissorEnabled()                                                                  = 0;
    virtual bEResult SetViewport(G::eSGfxViewport const & a_Viewport)                                    = 0;
    virtual bEResult GetViewport(G::eSGfxViewport & a_Viewport)                                          = 0;
    // The flags select which buffers are cleared, and the values for the others have no effect.
    // Depth runs from 0 at the near plane to 1 at the far one, so 1 is the usual value.
    virtual bEResult ClearViewport(G::eEViewportClear a_enuFlags, TSU32 a_u32Colour, TSF32 a_fDepth,
                                   TSU32 a_u32Stencil)                                                   = 0;
    // Shows the finished frame and comes after EndScene.
    virtual bEResult SwapScreen(HWND a_hWindow, bCRect const * a_pSource, bCRect const * a_pDestination) = 0;
    // Draws belong between this call and EndScene. A frame runs as BeginScene, clear and draws,
    // EndScene, SwapScreen, and an early return in between must still end the scene.
    virtual bEResult BeginScene()                                                                        = 0;
    virtual bEResult EndScene()                                                                          = 0;

    // --- master states ---
    virtual bEResult SetMasterRenderMode(G::eEMasterRenderMode a_enuMode)                                           = 0;
    // The getters of this group allow a save before a change and a restore after it. Several of
    // the plain render states further down, such as render mode, culling and depth testing, have
    // no getter, so their callers keep the old value themselves.
    virtual bEResult GetMasterRenderMode(G::eEMasterRenderMode * a_penuMode)                                        = 0;
    virtual bEResult SetMasterShadeMode(G::eEMasterShadeMode a_enuMode)                                             = 0;
    virtual bEResult GetMasterShadeMode(G::eEMasterShadeMode * a_penuMode)                                          = 0;
    virtual bEResult SetMasterCullingMode(G::eEMasterCullingMode a_enuMode)                                         = 0;
    virtual bEResult GetMasterCullingMode(G::eEMasterCullingMode * a_penuMode)                                      = 0;
    virtual bEResult SetMasterDepthTesting(G::eEMasterCmpFunc a_enuFunc)                                            = 0;
    virtual bEResult GetMasterDepthTesting(G::eEMasterCmpFunc * a_penuFunc)                                         = 0;
    virtual bEResult SetMasterDepthWrite(G::eEMasterWrite a_enuWrite)                                               = 0;
    virtual bEResult GetMasterDepthWrite(G::eEMasterWrite * a_penuWrite)                                            = 0;
    virtual bEResult SetMasterDepthBias(bool a_bOn, TSF32 a_fBias, TSF32 a_fSlope)                                  = 0;
    virtual bEResult GetMasterDepthBias(bool * a_pbOn, TSF32 * a_pfBias, TSF32 * a_pfSlope)                         = 0;
    virtual bEResult SetMasterZBias(TSU32 a_u32Bias)                                                                = 0;
    virtual bEResult GetMasterZBias(TSU32 * a_pu32Bias)                                                             = 0;
    // The mode and the record go in together; restoring needs both outputs of the getter.
    virtual bEResult SetMasterStencilTesting(G::eEMasterStencil a_enuStencil, G::eSGfxStencilData const & a_Data)   = 0;
    virtual bEResult GetMasterStencilTesting(G::eEMasterStencil * a_penuStencil, G::eSGfxStencilData * a_pData)     = 0;
    virtual bEResult SetMasterBlending(G::eEMasterBlending a_enuSource, G::eEMasterBlending a_enuDestination)       = 0;
    virtual bEResult GetMasterBlending(G::eEMasterBlending * a_penuSource, G::eEMasterBlending * a_penuDestination) = 0;
    virtual bEResult SetMasterAlphaTesting(G::eEMasterAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data)    = 0;
    virtual bEResult GetMasterAlphaTesting(G::eEMasterAlphaTest * a_penuTest, G::eSGfxAlphaTestData * a_pData)      = 0;
    virtual bEResult SetMasterFogging(G::eEMasterFogging a_enuFogging)                                              = 0;
    // Returns a bool although the setter takes an enumeration, so the value that was set cannot
    // always be rebuilt from this answer.
    virtual bEResult GetMasterFogging(bool * a_pbForced)                                                            = 0;

    // --- render states ---
    virtual bEResult SetLighting(bool a_bOn)                                                          = 0;
    virtual bEResult GetLighting(bool * a_pbOn)                                                       = 0;
    virtual bEResult SetAlphaBlending(bool a_bOn)                                                     = 0;
    virtual bEResult GetAlphaBlending(bool * a_pbOn)                                                  = 0;
    virtual bEResult SetColorWriting(bool a_bOn)                                                      = 0;
    virtual bEResult GetColorWriting(bool * a_pbOn)                                                   = 0;
    // Direct3D 9 keeps the colour and alpha write switches in one mask, so an implementation has
    // to preserve the colour bits here and the alpha bit in SetColorWriting.
    virtual bEResult SetAlphaWriting(bool a_bOn)                                                      = 0;
    virtual bEResult GetAlphaWriting(bool * a_pbOn)                                                   = 0;
    virtual bEResult SetSpecularEffect(bool a_bOn)                                                    = 0;
    virtual bEResult GetSpecularEffect(bool * a_pbOn)                                                 = 0;
    virtual bEResult SetGammaRamp(bool a_bNoCalibration, G::eSGfxGammaRamp const * a_pRamp)           = 0;
    virtual bEResult GetGammaRamp(G::eSGfxGammaRamp * a_pRamp)                                        = 0;
    virtual bEResult SetRenderMode(G::eERenderMode a_enuMode)                                         = 0;
    virtual bEResult SetShadeMode(G::eEShadeMode a_enuMode)                                           = 0;
    virtual bEResult SetCullingMode(G::eECullingMode a_enuMode)                                       = 0;
    virtual bEResult SetDepthTesting(G::eECmpFunc a_enuFunc)                                          = 0;
    virtual bEResult SetDepthWrite(G::eEWrite a_enuWrite)                                             = 0;
    // Direct3D adds bias + slope * m to the depth, where m is the steepest depth change of the
    // polygon: with a bias of 0.0001, a slope factor of 1 and m = 0.002, the offset is 0.0021.
    virtual bEResult SetDepthBias(TSF32 a_fBias, TSF32 a_fSlope)                                      = 0;
    virtual bEResult SetZBias(TSU32 a_u32Bias)                                                        = 0;
    virtual bEResult SetStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data) = 0;
    // The four states a visual sets before each of its draws, in this
    // order; a device may answer them in one call.
    virtual void SetVisualStates(G::eERenderMode a_enuMode, G::eECullingMode a_enuCulling, G::eECmpFunc a_enuDepthTest,
                                 G::eEWrite a_enuDepthWrite)
    {
        // The four results are dropped, so a failing state neither stops the later ones nor shows
        // to the caller. The calls are virtual and reach the back end's versions; an override that
        // combines them must leave the device in the state these four calls would.
        SetRenderMode(a_enuMode);
        SetCullingMode(a_enuCulling);
        SetDepthTesting(a_enuDepthTest);
        SetDepthWrite(a_enuDepthWrite);
    }

    // --- transforms and draws ---
    virtual bEResult SetViewAndProjectionMatrices(bCMatrix const * a_pView, bCMatrix const * a_pProjection) = 0;
    // Changes from object to object, while view and projection usually last for a whole pass,
    // which is why it has its own setter.
    virtual bEResult SetWorldMatrix(bCMatrix const * a_pMatrix)                                             = 0;
    virtual bEResult GetWorldMatrix(bCMatrix * a_pMatrix)                                                   = 0;
    virtual bEResult SetViewMatrix(bCMatrix const * a_pMatrix)                                              = 0;
    // There is no getter for the projection, which is set together with the view. Code that
    // replaces it for a while has to keep the old matrix itself.
    virtual bEResult GetViewMatrix(bCMatrix * a_pMatrix)                                                    = 0;
    // Draws from the buffers bound to the device, in contrast to the two operations below, which
    // take their vertices from the caller's memory.
    virtual bEResult Draw(G::eSGfxDrawCallDesc const & a_Desc)                                              = 0;
    // Counts primitives and not vertices: 10 triangles read 30 vertices as a list but 12 as a
    // strip. In Direct3D 9 such a draw leaves stream 0 unbound, so bind it again before the next
    // buffered draw.
    virtual bEResult DrawUP(G::eEPrimitiveType a_enuType, TSU32 a_u32PrimitiveCount, void * a_pVertices,
                            TSU32 a_u32Stride)                                                              = 0;
    // The lowest index and the vertex count describe the range that the indices use: indices from
    // 20 to 59 give 20 and 40. Three neighbouring numbers have the same type, so check their
    // order.
    virtual bEResult DrawIndexedUP(G::eEPrimitiveType a_enuType, TSU32 a_u32MinIndex, TSU32 a_u32VertexCount,
                                   TSU32 a_u32PrimitiveCount, void * a_pIndices, void * a_pVertices,
                                   TSU32 a_u32Stride)                                                       = 0;

    // --- fixed function ---
    virtual bEResult SetLights(TSU32 a_u32Ambient, TSU32 a_u32Count, bool const * a_pbEnabled,
                               G::eSGfxLightData const * a_pLights)                                  = 0;
    virtual bEResult SetFog(G::eSGfxFogData & a_Fog)                                                 = 0;
    virtual bEResult SetMaterial(eSAPIMaterial const * a_pMaterial)                                  = 0;
    // Sets a single colour for the device, which texture stages can read as one of their
    // arguments.
    virtual bEResult SetColorFactor(TSU32 a_u32Colour)                                               = 0;
    virtual bEResult SetBlending(G::eEBlending a_enuSource, G::eEBlending a_enuDestination)          = 0;
    virtual bEResult SetAlphaTesting(G::eEAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data) = 0;
    // With lighting on, this and the next three choose whether a colour of the lighting sum is
    // read from the material or from the vertex.
    virtual bEResult SetAmbientMaterialSource(G::eEMaterialColorSrc a_enuSource)                     = 0;
    virtual bEResult SetDiffuseMaterialSource(G::eEMaterialColorSrc a_enuSource)                     = 0;
    virtual bEResult SetSpecularMaterialSource(G::eEMaterialColorSrc a_enuSource)                    = 0;
    virtual bEResult SetEmissiveMaterialSource(G::eEMaterialColorSrc a_enuSource)                    = 0;

    // --- declarations and programs ---
    virtual bEResult CreateVertexDeclaration(G::eSGfxDclElement const * a_pElements, void ** a_ppDeclaration)       = 0;
    // A declaration is an opaque handle without a count. Remove it from the device and from
    // primitives before destroying it.
    virtual bEResult DestroyVertexDeclaration(void * a_pDeclaration)                                                = 0;
    virtual bEResult GetVertexDeclarationData(void * a_pDeclaration, G::eSGfxDclElement * a_pElements,
                                              TSU32 * a_pu32Count)                                                  = 0;
    virtual bEResult SetVertexDeclaration(void * a_pDeclaration)                                                    = 0;
    // Programs are identified by numbers instead of pointers. Vertex and pixel programs have
    // separate operations, so a number has to go back to the family that issued it.
    virtual bEResult CreateVertexProgram(void * a_pDeclaration, void * a_pCode, TSU32 * a_pu32Program,
                                         bool a_bFlag)                                                              = 0;
    virtual bEResult DestroyVertexProgram(TSU32 a_u32Program)                                                       = 0;
    virtual bEResult GetVertexProgramData(TSU32 a_u32Program, void * a_pData, TSU32 * a_pu32Size)                   = 0;
    // In Direct3D 9 a float or integer register holds four values, so a 4x4 matrix fills four
    // registers and needs 16 floats: starting at register 4 it occupies 4 to 7.
    virtual bEResult SetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count)        = 0;
    virtual bEResult SetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count)        = 0;
    // A boolean register holds a single value in Direct3D 9, passed as a 32-bit integer and not as
    // a C++ bool.
    virtual bEResult SetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count)        = 0;
    virtual bEResult GetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count)              = 0;
    virtual bEResult GetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count)              = 0;
    virtual bEResult GetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count)              = 0;
    // The first argument has two meanings, a program number or a fixed-function vertex format, and
    // a_bIsFormat decides which. Both are plain numbers, so a wrong flag is not caught by the
    // compiler.
    virtual bEResult SetVertexProgram(TSU32 a_u32ProgramOrFormat, bool a_bIsFormat, bool a_bSetFormat)              = 0;
    virtual bEResult CreatePixelProgram(void * a_pCode, TSU32 * a_pu32Program)                                      = 0;
    virtual bEResult DestroyPixelProgram(TSU32 a_u32Program)                                                        = 0;
    virtual bEResult GetPixelProgramData(TSU32 a_u32Program, void * a_pData, TSU32 * a_pu32Size)                    = 0;
    virtual bEResult SetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count)         = 0;
    virtual bEResult SetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count)         = 0;
    virtual bEResult SetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count)         = 0;
    virtual bEResult GetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count)               = 0;
    virtual bEResult GetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count)               = 0;
    virtual bEResult GetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count)               = 0;
    virtual bEResult SetPixelProgram(TSU32 a_u32Program)                                                            = 0;
    // The error output comes before the code output, here and in the three operations below. Both
    // are untyped, so a swap compiles.
    virtual bEResult AssembleShaderProgram(char * a_pcText, TSU32 a_u32Length, G::eSGfxMacro * a_pMacros,
                                           void ** a_ppErrors, void ** a_ppCode)                                    = 0;
    virtual bEResult AssembleShaderProgramFromFile(char const * a_pcPath, G::eSGfxMacro * a_pMacros, void ** a_ppErrors,
                                                   void ** a_ppCode)                                                = 0;
    virtual bEResult CompileEffect(G::eSGfxEffectSource const & a_Source, void ** a_ppErrors, void ** a_ppCompiled) = 0;
    virtual bEResult CompileEffectFromFile(G::eSGfxEffectFileSource const & a_Source, void ** a_ppErrors,
                                           void ** a_ppCompiled)                                                    = 0;

    // --- auxiliary buffers ---
    virtual bEResult CreateAuxBuffer(TSU32 a_u32Size, void ** a_ppBuffer)                 = 0;
    // Takes a handle from CreateAuxBuffer. A data pointer obtained from GetAuxBuffer must not be
    // used after this.
    virtual bEResult DestroyAuxBuffer(void * a_pBuffer)                                   = 0;
    virtual bEResult GetAuxBuffer(void * a_pBuffer, void ** a_ppData, TSU32 * a_pu32Size) = 0;

    // --- samplers and texture stages ---
    virtual bEResult SetTextureAdressing(TSU32 a_u32Sampler, G::eETexAddress a_enuU, G::eETexAddress a_enuV,
                                         G::eETexAddress a_enuW)                                         = 0;
    // The order is minification, magnification, then the filter between levels.
    virtual bEResult SetTextureFiltering(TSU32 a_u32Sampler, G::eETexFilter a_enuMin, G::eETexFilter a_enuMag,
                                         G::eETexFilter a_enuMip)                                        = 0;
    // Direct3D 9 packs the coordinate index and the way coordinates are generated into one stage
    // state, so the two have to be set together or the second would overwrite the first.
    virtual bEResult SetTextureCoordinateIndexAndCalc(TSU32 a_u32Stage, TSU32 a_u32Index,
                                                      G::eETexCoordCalc a_enuCalc)                       = 0;
    // Values are raw 32 bits. For a state that Direct3D reads as a float, such as the
    // level-of-detail bias, pass the bit pattern: 1.0 is 0x3F800000 and not 1.
    virtual bEResult SetSamplerState(TSU32 a_u32Sampler, G::eESamplerState a_enuState, TSU32 a_u32Value) = 0;
    virtual bEResult SetTextureCoordinateTransform(TSU32 a_u32Stage, TSU32 a_u32Flags)                   = 0;
    // The matrix takes effect once SetTextureCoordinateTransform has enabled the transform for the
    // same stage, so both calls are needed.
    virtual bEResult SetTextureMatrix(TSU32 a_u32Stage, bCMatrix const * a_pMatrix)                      = 0;
    virtual bEResult SetResultArgument(TSU32 a_u32Stage, G::eETexArgument a_enuArgument)                 = 0;
    // Stages form a chain in which one can use the result of the stage before it, and the first
    // stage with a disabled colour operation ends it. Disable the stage after the last one used,
    // or leftovers of an earlier draw still take part.
    virtual bEResult SetColorCalc(TSU32 a_u32Stage, G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1,
                                  G::eETexArgument a_enuArg2)                                            = 0;
    virtual bEResult SetAlphaCalc(TSU32 a_u32Stage, G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1,
                                  G::eETexArgument a_enuArg2)                                            = 0;

    // --- render targets ---
    virtual bEResult CreateDepthBuffer(TSU32 a_u32Width, TSU32 a_u32Height, G::eEDepthFormat a_enuFormat,
                                       void ** a_ppSurface)                  = 0;
    // Takes the surface that CreateDepthBuffer delivered. It must no longer be the current depth
    // buffer when it goes.
    virtual bEResult DestroyDepthBuffer(void * a_pSurface)                   = 0;
    // Index 0 is the main target and higher ones serve draws with several outputs. The surface is
    // a handle such as a texture's GetRenderTargetHandle returns.
    virtual bEResult SetRenderTargetAt(void * a_pSurface, TSI32 a_iIndex)    = 0;
    virtual bEResult GetRenderTargetAt(void ** a_ppSurface, TSI32 a_iIndex)  = 0;
    // Sets colour and depth together. Direct3D 9 wants a depth surface at least as large as the
    // target, so changing to a larger target usually means changing both.
    virtual bEResult SetRenderTarget(void * a_pSurface, void * a_pDepth)     = 0;
    // Call it before redirecting the output and pass both handles back to SetRenderTarget
    // afterwards.
    virtual bEResult GetRenderTarget(void ** a_ppSurface, void ** a_ppDepth) = 0;
    // Delivers the pair that leads drawing back to the screen, whatever target is current.
    virtual bEResult GetBackBuffer(void ** a_ppSurface, void ** a_ppDepth)   = 0;
    // Adds up the parts of a vertex format: a position of 12 bytes, a diffuse colour of 4 and one
    // pair of texture coordinates of 8 give 24.
    virtual bEResult GetFVFSize(TSU32 a_u32FVF, TSU32 * a_pu32Size)          = 0;

    // --- clip planes and unbinding ---
    virtual bEResult SetClipPlane(TSU32 a_u32Mask)                                   = 0;
    // Defines plane number a_u32Index, while SetClipPlane enables planes by mask with one bit for
    // each: planes 0 and 2 give 1 + 4 = 5.
    virtual bEResult SetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane) = 0;
    virtual bEResult GetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane) = 0;
    // A texture must not be sampled while it is the render target, so clear its sampler before
    // rendering into it.
    virtual bEResult SetTextureNULL(TSU32 a_u32Sampler)                              = 0;
    virtual bEResult SetIndexDataNULL()                                              = 0;
    // Unbinds one stream. Streams that a draw does not use keep their earlier buffer until they
    // are cleared or replaced.
    virtual bEResult SetVertexDataNULL(TSU32 a_u32Stream)                            = 0;
    virtual bEResult GetMethodSupport(G::eSGfxAssistantMethods * a_pMethods)         = 0;

    // --- meshes ---
    virtual bEResult GenerateLODMesh(eCAPIVertexData * a_pVertices, eCAPIIndexData * a_pIndices,
                                     G::eSGfxAttributeWeigths const & a_Weights,
                                     bTValArray<TSF32> const * a_pVertexWeights, TSU32 a_u32MinimumFaces,
                                     eCAPIVertexData ** a_ppNewVertices, eCAPIIndexData ** a_ppNewIndices,
                                     bool a_bFlag)                                                = 0;
    // The mesh builders deliver two separate objects, each with its own count, so the caller
    // releases both the vertices and the indices.
    virtual bEResult CreateBox(G::eSGfxBoxData const & a_Data, eCAPIVertexData ** a_ppVertices,
                               eCAPIIndexData ** a_ppIndices)                                     = 0;
    virtual bEResult CreateCylinder(G::eSGfxCylinderData const & a_Data, eCAPIVertexData ** a_ppVertices,
                                    eCAPIIndexData ** a_ppIndices)                                = 0;
    virtual bEResult CreatePolygon(G::eSGfxPolygonData const & a_Data, eCAPIVertexData ** a_ppVertices,
                                   eCAPIIndexData ** a_ppIndices)                                 = 0;
    virtual bEResult CreateSphere(G::eSGfxSphereData const & a_Data, eCAPIVertexData ** a_ppVertices,
                                  eCAPIIndexData ** a_ppIndices)                                  = 0;
    virtual bEResult CreateTeapot(eCAPIVertexData ** a_ppVertices, eCAPIIndexData ** a_ppIndices) = 0;
    virtual bEResult CreateText(G::eSGfxTextData const & a_Data, eCAPIVertexData ** a_ppVertices,
                                eCAPIIndexData ** a_ppIndices)                                    = 0;
    virtual bEResult CreateTorus(G::eSGfxTorusData const & a_Data, eCAPIVertexData ** a_ppVertices,
                                 eCAPIIndexData ** a_ppIndices)                                   = 0;
    // Take the picture before SwapScreen: depending on the swap effect, Direct3D 9 leaves the back
    // buffer undefined after presentation.
    virtual bEResult SaveBackbufferToFile(char * a_pcPath)                                        = 0;
    virtual bEResult SaveBackbufferToMemory(bCMemoryStream & a_Stream)                            = 0;
    // Needs no font object from the caller, unlike the text operations of the sprite list.
    virtual bEResult DrawTextA(char const * a_pcText, TSU32 a_u32Colour, bCRect const & a_Rect)   = 0;

    // --- occlusion queries ---
    virtual bEResult CreateOcclusionQuery(void *& a_pHandle)                                  = 0;
    virtual bEResult DestroyOcclusionQuery(void * a_pHandle)                                  = 0;
    // Brackets the draws to be counted, and EndOcclusionTest closes the bracket. Draws outside it
    // do not add to the count.
    virtual bEResult BeginOcclusionTest(void * a_pHandle)                                     = 0;
    virtual bEResult EndOcclusionTest(void * a_pHandle)                                       = 0;
    // Follows EndOcclusionTest. The graphics processor runs behind the program, so without a_bWait
    // the count may not be ready and the result has to be tested; with it the call stalls until
    // the count arrives.
    virtual bEResult GetOcclusionTestInfo(void * a_pHandle, TSU32 & a_u32Count, bool a_bWait) = 0;
    virtual bEResult EnableOptimization()                                                     = 0;
    virtual bEResult DisableOptimization()                                                    = 0;
    virtual bEResult SetForceLowestMipMapLevel(bool a_bForce)                                 = 0;
    virtual bEResult GetForceLowestMipMapLevel(bool & a_bForce)                               = 0;

    // --- sprite lists and text ---
    virtual bEResult BeginSpriteList(G::eESpriteRenderOpt a_enuFlags)                                    = 0;
    // Closes what BeginSpriteList opened and submits the sprites still waiting, so it has to be
    // reached on early exits as well.
    virtual bEResult EndSpriteList()                                                                     = 0;
    virtual bEResult FlushSpriteList()                                                                   = 0;
    // Set it before adding the sprites it is meant for; call FlushSpriteList first if sprites with
    // another matrix are waiting.
    virtual bEResult SetSpriteListTransform(bCMatrix const & a_Matrix)                                   = 0;
    virtual bEResult GetSpriteListTransform(bCMatrix & a_Matrix)                                         = 0;
    // Belongs between BeginSpriteList and EndSpriteList. The texture is needed until the list is
    // flushed, since drawing may be put off until then.
    virtual bEResult AddSpriteToSpriteList(eCAPITexture * a_pTexture, bCRect const * a_pSource,
                                           bCVector const * a_pCentre, bCVector const * a_pPosition,
                                           TSU32 a_u32Colour)                                            = 0;
    // Wide text is char16_t here, a type of its own in C++: a literal with the u prefix fits,
    // while a wchar_t string does not convert.
    virtual TSI32    CalcTextRect(eCAPIFont * a_pFont, char16_t const * a_pText, TSI32 a_iCount, bCRect & a_Rect,
                                  TSU32 a_u32Format)                                                     = 0;
    virtual TSI32    CalcTextRect(eCAPIFont * a_pFont, char const * a_pcText, TSI32 a_iCount, bCRect & a_Rect,
                                  TSU32 a_u32Format)                                                     = 0;
    // The length is passed beside the string object, so it has to fit the text. The return value
    // is a number and not a bEResult.
    virtual TSI32    DrawTextViaSpriteList(eCAPIFont * a_pFont, bCUnicodeString const & a_strText, TSI32 a_iCount,
                                           bCRect const * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour) = 0;
    virtual TSI32    DrawTextViaSpriteList(eCAPIFont * a_pFont, bCString const & a_strText, TSI32 a_iCount,
                                           bCRect const * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour) = 0;

    // --- statistics hooks ---
    virtual bEResult SetEffectCreateCallback(eFRegisterCall a_pfnHook)         = 0;
    // The hooks without arguments can do no more than count events, since they learn neither the
    // object nor its size. There is no operation that removes a hook, so the function must stay
    // loaded while the device may call it.
    virtual bEResult SetTextureCreateCallback(eFRegisterCall a_pfnHook)        = 0;
    virtual bEResult SetCubemapCreateCallback(eFRegisterCall a_pfnHook)        = 0;
    virtual bEResult SetVolumeCreateCallback(eFRegisterCall a_pfnHook)         = 0;
    virtual bEResult SetVertexBufferCreateCallback(eFRegisterCall a_pfnHook)   = 0;
    virtual bEResult SetIndexBufferCreateCallback(eFRegisterCall a_pfnHook)    = 0;
    virtual bEResult SetVertexShaderCreateCallback(eFRegisterCall a_pfnHook)   = 0;
    virtual bEResult SetPixelShaderCreateCallback(eFRegisterCall a_pfnHook)    = 0;
    virtual bEResult SetTextureLockCallback(eFRegisterCall a_pfnHook)          = 0;
    virtual bEResult SetCubemapLockCallback(eFRegisterCall a_pfnHook)          = 0;
    virtual bEResult SetVolumeLockCallback(eFRegisterCall a_pfnHook)           = 0;
    virtual bEResult SetVertexBufferLockCallback(eFRegisterCall a_pfnHook)     = 0;
    virtual bEResult SetIndexBufferLockCallback(eFRegisterCall a_pfnHook)      = 0;
    virtual bEResult SetRenderStateActCallback(eFRegisterCall a_pfnHook)       = 0;
    virtual bEResult SetTextureStageStateActCallback(eFRegisterCall a_pfnHook) = 0;
    virtual bEResult SetSamplerStateActCallback(eFRegisterCall a_pfnHook)      = 0;
    virtual bEResult SetEffectActCallback(eFRegisterCall a_pfnHook)            = 0;
    virtual bEResult SetTextureActCallback(eFRegisterCall a_pfnHook)           = 0;
    virtual bEResult SetCubemapActCallback(eFRegisterCall a_pfnHook)           = 0;
    virtual bEResult SetVolumeActCallback(eFRegisterCall a_pfnHook)            = 0;
    virtual bEResult SetVertexShaderActCallback(eFRegisterCall a_pfnHook)      = 0;
    virtual bEResult SetPixelShaderActCallback(eFRegisterCall a_pfnHook)       = 0;
    virtual bEResult SetRenderTargetActCallback(eFRegisterCall a_pfnHook)      = 0;
    // Receives the vertex and primitive numbers of the draw, so a hook can sum up geometry as well
    // as calls.
    virtual bEResult SetDrawCallback(eFRegisterDrawCall a_pfnHook)             = 0;
    virtual bEResult SetMemoryAllocCallback(eFRegisterMemoryAlloc a_pfnHook)   = 0;
    // The type number is what links a free to an allocation. A hook pair that keeps totals by type
    // needs both functions installed before the first resource is made, or frees arrive without a
    // matching allocation.
    virtual bEResult SetMemoryFreeCallback(eFRegisterMemoryFree a_pfnHook)     = 0;

    // --- the rest ---
    virtual bEResult CreateUVAtlas(bTValArray<bCVector> const & a_arrPositions, bTValArray<TSU32> & a_arrIndices,
                                   bTValArray<bCVector2> & a_arrUVs, bTValArray<TSU32> & a_arrVertexRemap,
                                   bTValArray<TSU32> & a_arrFacePartitioning, TSF32 a_fMaximumStretch) = 0;
    // Opens a bracket that EndRenderStateBlock closes. Neither returns a result, so an unbalanced
    // pair is not reported to the caller.
    virtual void     BeginRenderStateBlock()                                                           = 0;
    virtual void     EndRenderStateBlock()                                                             = 0;
};

// The interface instance: adapters, modes and device creation.
class ENGINE_EXPORT eCAPIInstance : public eCAPIRefCounted
{
public:
    // Runs on the last Release. Finit is a separate call, and releasing is no substitute for it at
    // this level.
    ~eCAPIInstance() override;

    // Comes before the questions and device creation below; Finit is its counterpart at the end.
    virtual bEResult Init(eCGfxShared::eEAPIType a_enuType)                                                 = 0;
    virtual bEResult Finit()                                                                                = 0;
    virtual bEResult GetAdapterCount(TSU32 * a_pu32Count)                                                   = 0;
    // Modes are counted for each adapter. With 3 modes the valid numbers for GetModeDesc are 0, 1
    // and 2, and the same pattern holds for adapters and GetAdapterCount.
    virtual bEResult GetModeCount(TSU32 a_u32Adapter, TSU32 * a_pu32Count)                                  = 0;
    virtual bEResult GetAdapterDesc(TSU32 a_u32Adapter, eCGfxShared::eSGfxAdapterDesc * a_pDesc)            = 0;
    virtual bEResult GetModeDesc(TSU32 a_u32Adapter, TSU32 a_u32Mode, eCGfxShared::eSGfxModeDesc * a_pDesc) = 0;
    // Takes an adapter number below the count from GetAdapterCount. The device arrives with one
    // reference, which the caller gives back after the objects made from it are gone.
    virtual bEResult CreateDevice(TSU32 a_u32Adapter, eCAPIDevice::eSAPIStartParameters const & a_Parameters,
                                  eCAPIDevice ** a_ppDevice)                                                = 0;
};

#endif
