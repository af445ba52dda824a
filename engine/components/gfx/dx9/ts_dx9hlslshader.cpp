// eCDX9HLSLShader: compiling, keeping, streaming and binding one HLSL
// shader, its constant tables, and the include handler of the shader tools.

#include "engine/components/gfx/dx9/ts_dx9hlslshader.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_d3dxshadercode.h"

#include <cstring>
#include <iterator>

// Brings a shader from source or stream to a bound Direct3D object. Compile and Read both end in
// Create, which checks the compiled code, keeps it in m_pCode and has CreateShader build m_pShader
// from it; Execute then binds that through the device. Code and object are held apart, so
// DestroyShader can drop the object while CreateShader rebuilds it from the code. Bit 0 of
// m_enuType picks pixel or vertex shader throughout. Constant tables are opened on the code and
// handed out as untyped pointers, which the caller passes back to each setter and finally to
// DestroyConstantTable.
static_assert(sizeof(bCMatrix) == sizeof(D3DMATRIX), "a matrix goes to the constant table as it is");
// SetConstantVectorArray casts whole arrays of vectors to floats, so padding in bCVector4 would
// shift each vector after the first.
static_assert(sizeof(bCVector4) == 4 * sizeof(TSF32), "a vector goes to the constant table as four floats");
// ToD3DX casts the macro array without copying. Equal size keeps the stride right; the order of
// name and definition has to match as well, which this does not check.
static_assert(sizeof(eCGfxShared::eSGfxMacro) == sizeof(D3DXMACRO), "macros go to the shader tools as they are");

namespace
{
    // The largest source or compiled code taken whole into memory.
    constexpr TSI64 s_i64MaxFileBytes = 16 << 20;

    // Pairs the profile name the D3DX compiler expects with the shader type the rest of the class
    // works with.
    struct SProfile
    {
        char const * m_pcName;
        TSU32        m_u32Type;
    };
    // The position in this table is the profile index of a shader source, so entries must not be
    // reordered. The low byte of the type is 1 for pixel and 0 for vertex profiles, the byte above
    // counts within each kind: index 4 is ps_2_0 with 0x0501, index 8 is vs_1_1 with 0x0100. Write
    // puts the type into streams, so a changed value would no longer agree with stored shaders.
    SProfile const g_arrProfiles[] = {{"ps_1_1", 0x0101}, {"ps_1_2", 0x0201}, {"ps_1_3", 0x0301}, {"ps_1_4", 0x0401},
                                      {"ps_2_0", 0x0501}, {"ps_2_a", 0x0601}, {"ps_2_b", 0x0701}, {"ps_3_0", 0x0801},
                                      {"vs_1_1", 0x0100}, {"vs_2_0", 0x0200}, {"vs_2_a", 0x0300}, {"vs_3_0", 0x0400}};

    // A file of the virtual file system read whole: 1, 10 when it is
    // missing or does not open, 4 when it reads short. A host path is no
    // file of the virtual file system.
    bEResult ReadVirtualFile(bCString const & a_strPath, bTValArray<char> & a_arrBytes, bool * a_pbFound = nullptr)
    {
        a_arrBytes.RemoveAll();
        if (a_pbFound)
            *a_pbFound = false;
        if (a_strPath.IsEmpty() || eCVirtualFileSystem::IsAbsPhysical(a_strPath))
            return static_cast<bEResult>(10);
        eCArchiveFile File;
        if (!eCArchiveManager::GetInstance().GetFile(a_strPath, File) || !File.IsValid())
            return static_cast<bEResult>(10);
        // Found is set before the file is opened. A file that exists but does not open therefore
        // gives 10 with found true, while a missing one gives 10 with found false.
        if (a_pbFound)
            *a_pbFound = true;
        if (!File.Open(bEArchiveFileAccessMode_Read, TSTrue))
            return static_cast<bEResult>(10);
        TSI64 const i64Size = File.GetRemainingSize();
        // The limit is 16 << 20, or 16,777,216 bytes. It also keeps the casts to TSI32 and TSU32
        // below from losing anything. A file over the limit gives 4, the same as a short read.
        if (i64Size < 0 || i64Size > s_i64MaxFileBytes)
        {
            File.Close();
            return static_cast<bEResult>(4);
        }
        a_arrBytes.SetCount(static_cast<TSI32>(i64Size));
        // An empty file skips the read and ends as a success with an empty array.
        TSU32 const u32Read = i64Size ? File.Read(a_arrBytes.GetArray(), static_cast<TSU32>(i64Size)) : 0;
        File.Close();
        // A partial read leaves no partial bytes behind: the array is emptied before the failure
        // is returned.
        if (u32Read != static_cast<TSU32>(i64Size))
        {
            a_arrBytes.RemoveAll();
            return static_cast<bEResult>(4);
        }
        return bEResult_Ok;
    }

    // D3DX finds the end of the array by an entry with null name and definition, so the caller's
    // array has to end with one. A null pointer stands for no macros.
    D3DXMACRO const * ToD3DX(eCGfxShared::eSGfxMacro const * a_pMacros)
    {
        return reinterpret_cast<D3DXMACRO const *>(a_pMacros);
    }

    // A D3DXHANDLE is a string pointer in D3DX, so the untyped constant can be a handle from
    // GetConstantDescription; null stands for the top level where a parent is asked for.
    D3DXHANDLE ToHandle(void * a_pConstant)
    {
        return static_cast<D3DXHANDLE>(a_pConstant);
    }

    bEResult Result(HRESULT a_Result)
    {
        return SUCCEEDED(a_Result) ? bEResult_Ok : bEResult_False;
    }

    // Takes the pointer by reference so that the caller's own variable becomes null, which makes a
    // second call harmless.
    template <typename T> void ReleaseAndClear(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->Release();
        a_pObject = nullptr;
    }
} // namespace

// --- the include handler ------------------------------------------------------------------

eCDX9HLSLShader::eCGfxDX9Include::~eCGfxDX9Include() = default;

// D3DX calls this for each #include while Compile runs. The include type and the parent's data are
// ignored, so a name is looked up in the virtual file system just as written, not relative to the
// including file. The outputs are set only on success.
HRESULT eCDX9HLSLShader::eCGfxDX9Include::Open(D3DXINCLUDE_TYPE, char const * a_pcFileName, void const *,
                                               void const ** a_ppData, TSU32 * a_pu32Bytes)
{
    if (!a_pcFileName || !a_ppData || !a_pu32Bytes)
        return E_FAIL;
    bTValArray<char> arrBytes;
    if (ReadVirtualFile(bCString(a_pcFileName), arrBytes) != bEResult_Ok)
        return E_FAIL;
    TSU32 const u32Size = static_cast<TSU32>(arrBytes.GetCount());
    // An empty file still gets a block of 1 byte, so that null can only mean a failed allocation;
    // the size reported for it stays 0. D3DX hands the block back to Close, which must free it
    // through the same bCMemoryAdmin.
    void *      pBlock = bCMemoryAdmin::GetInstance().Malloc(u32Size ? u32Size : 1, "include", "eCGfxDX9Include::Open");
    if (!pBlock)
        return E_FAIL;
    if (u32Size)
        std::memcpy(pBlock, arrBytes.GetArray(), u32Size);
    *a_ppData    = pBlock;
    *a_pu32Bytes = u32Size;
    return D3D_OK;
}

// The const_cast is needed as D3DX returns the block as const; it is the block Open allocated.
HRESULT eCDX9HLSLShader::eCGfxDX9Include::Close(void const * a_pData)
{
    if (a_pData)
        bCMemoryAdmin::GetInstance().Free(const_cast<void *>(a_pData));
    return D3D_OK;
}

// --- the shader ---------------------------------------------------------------------------

char const * eCDX9HLSLShader::sGetProfile(TSU32 a_u32ProfileIndex)
{
    // An index past the table, 12 or more, gives null, which Compile takes as its sign to stop.
    return a_u32ProfileIndex < std::size(g_arrProfiles) ? g_arrProfiles[a_u32ProfileIndex].m_pcName : nullptr;
}

// An index past the table gives 0. As bit 0 of that is clear it would pass for a vertex shader, so
// Compile checks the profile name before it uses the type.
eCGfxShared::eEGfxHLSLShaderType eCDX9HLSLShader::sGetShaderType(TSU32 a_u32ProfileIndex)
{
    return static_cast<G::eEGfxHLSLShaderType>(
        a_u32ProfileIndex < std::size(g_arrProfiles) ? g_arrProfiles[a_u32ProfileIndex].m_u32Type : 0);
}

bEResult eCDX9HLSLShader::sReadSource(G::eSGfxHLSLShaderSrc const & a_Source, bTValArray<char> & a_arrBytes,
                                      bool * a_pbFound)
{
    if (a_Source.m_bFromFile)
        return ReadVirtualFile(a_Source.m_strSource, a_arrBytes, a_pbFound);
    // Source given as text is there by definition, so it counts as found even when it is empty.
    if (a_pbFound)
        *a_pbFound = true;
    // The bytes are copied without a terminating null. Users of the array must go by its count, as
    // Compile does when it passes the length to D3DX.
    a_arrBytes.SetCount(static_cast<TSI32>(a_Source.m_strSource.GetLength()));
    if (a_arrBytes.GetCount())
        std::memcpy(a_arrBytes.GetArray(), a_Source.m_strSource.GetText(), a_arrBytes.GetCount());
    return bEResult_Ok;
}

// A null device is accepted: the Direct3D device is then null too, and CreateShader fails later
// instead of the constructor.
eCDX9HLSLShader::eCDX9HLSLShader(eCDX9Device * a_pDevice)
    : m_pDevice(a_pDevice), m_pD3DDevice(a_pDevice ? a_pDevice->GetHandle() : nullptr)
{
}

eCDX9HLSLShader::~eCDX9HLSLShader()
{
    Destroy();
}

// Drops code and object both, leaving the shader empty. Use DestroyShader instead where the object
// is to be rebuilt from the code.
void eCDX9HLSLShader::Destroy()
{
    ReleaseAndClear(m_pCode);
    DestroyShader();
}

bEResult eCDX9HLSLShader::Compile(G::eSGfxHLSLShaderSrc const & a_Source)
{
    // The old shader goes before the source is even read, so a compilation that fails leaves an
    // empty shader, not the previous one.
    Destroy();
    bTValArray<char> arrSource;
    bEResult const   enuRead = sReadSource(a_Source, arrSource);
    if (enuRead != bEResult_Ok)
        return enuRead;
    char const * const pcProfile = sGetProfile(a_Source.m_u32ProfileIndex);
    if (!pcProfile)
        return bEResult_False;
    // The handler lives on the stack, which suffices because D3DX uses it only during the compile
    // call.
    eCGfxDX9Include Include;
    ID3DXBuffer *   pCode    = nullptr;
    ID3DXBuffer *   pErrors  = nullptr;
    // The last argument would return a constant table; it is null because CreateConstantTable
    // opens tables from the kept code on demand. That works the same for shaders that came from a
    // stream.
    HRESULT const   Compiled = D3DXCompileShader(arrSource.GetArray(), static_cast<TSU32>(arrSource.GetCount()),
                                                 ToD3DX(a_Source.m_pMacros), &Include, a_Source.m_strEntryPoint.GetText(),
                                                 pcProfile, a_Source.m_u32CompileFlags, &pCode, &pErrors, nullptr);
    if (FAILED(Compiled) || !pCode)
    {
        // The messages are not read, but the buffer still has to be released. It may exist after a
        // success too, when there are warnings, hence the same call further down.
        ReleaseAndClear(pErrors);
        ReleaseAndClear(pCode);
        return bEResult_False;
    }
    bEResult const enuCreated = Create(pCode, sGetShaderType(a_Source.m_u32ProfileIndex));
    // Gives up the reference of this method. When Create succeeds its own AddRef keeps the code
    // alive, with the count going from 1 to 2 and back to 1; when it fails, this release frees the
    // buffer.
    pCode->Release();
    ReleaseAndClear(pErrors);
    return enuCreated;
}

bEResult eCDX9HLSLShader::Create(ID3DXBuffer * a_pCode, G::eEGfxHLSLShaderType a_enuType)
{
    // The caller must hold a reference of its own to a_pCode: this call releases the one in
    // m_pCode, which may be the same buffer.
    Destroy();
    // The code must be a whole function within its buffer: nothing that
    // reads it may walk past the end looking for its end token.
    if (!a_pCode || !a_pCode->GetBufferPointer() ||
        d3d9::CountShaderTokens(static_cast<TSU32 const *>(a_pCode->GetBufferPointer()),
                                a_pCode->GetBufferSize() / 4) == 0)
        return bEResult_False;
    m_pCode = a_pCode;
    m_pCode->AddRef();
    // The type is set while no object exists, and before CreateShader reads it. Execute casts
    // m_pShader by the same bit, so the type must not change as long as an object lives.
    m_enuType = a_enuType;
    return CreateShader();
}

bEResult eCDX9HLSLShader::CreateShader()
{
    // Calling this with the object in place is a success and creates nothing, so a second call
    // does not leak the first object.
    if (m_pShader)
        return bEResult_Ok;
    if (!m_pCode)
        return bEResult_False;
    TSU32 const * const pFunction = static_cast<TSU32 const *>(m_pCode->GetBufferPointer());
    HRESULT             Created   = D3DERR_INVALIDCALL;
    if (m_pD3DDevice && pFunction)
    {
        // Bit 0 set means pixel shader: 0x0501 has it, 0x0200 does not.
        if (m_enuType & 1)
        {
            IDirect3DPixelShader9 * pShader = nullptr;
            Created                         = m_pD3DDevice->CreatePixelShader(pFunction, &pShader);
            m_pShader                       = SUCCEEDED(Created) ? pShader : nullptr;
        }
        else
        {
            IDirect3DVertexShader9 * pShader = nullptr;
            Created                          = m_pD3DDevice->CreateVertexShader(pFunction, &pShader);
            m_pShader                        = SUCCEEDED(Created) ? pShader : nullptr;
        }
    }
    // Reached after a refusal by the device and also when there is no device. Since the code is
    // dropped here, a repeated call stops at the m_pCode test; the shader has to be compiled or
    // read again.
    if (!m_pShader)
    {
        // Code no device takes is not kept.
        ReleaseAndClear(m_pCode);
        return bEResult_False;
    }
    return bEResult_Ok;
}

// Keeps m_pCode, so that CreateShader can build the object again without compiling. It succeeds
// also when there is no object.
bEResult eCDX9HLSLShader::DestroyShader()
{
    ReleaseAndClear(m_pShader);
    return bEResult_Ok;
}

bEResult eCDX9HLSLShader::Execute()
{
    if (!m_pShader || !m_pDevice)
        return bEResult_False;
    // The cast has to name the interface CreateShader stored, which the shared bit ensures.
    // Binding goes through the device wrapper, not straight to Direct3D, so that its cached state
    // stays in step.
    HRESULT const Bound = (m_enuType & 1)
                              ? m_pDevice->SetCachedPixelShader(static_cast<IDirect3DPixelShader9 *>(m_pShader))
                              : m_pDevice->SetCachedVertexShader(static_cast<IDirect3DVertexShader9 *>(m_pShader));
    return Result(Bound);
}

bEResult eCDX9HLSLShader::GetShaderType(G::eEGfxHLSLShaderType & a_enuType)
{
    if (!m_pCode)
        return bEResult_False;
    a_enuType = m_enuType;
    return (m_enuType & 1) ? bEResult_Ok : bEResult_False;
}

TSI32 eCDX9HLSLShader::GetShaderSize()
{
    // D3DXGetShaderSize walks the code to its end token and gives bytes. It takes no buffer
    // length, so it relies on the check in Create that the end token lies within the buffer.
    return m_pCode ? static_cast<TSI32>(D3DXGetShaderSize(static_cast<TSU32 const *>(m_pCode->GetBufferPointer()))) : 0;
}

bEResult eCDX9HLSLShader::GetShaderByteCodeSize(TSI32 & a_iSize)
{
    if (!m_pCode)
        return bEResult_False;
    a_iSize = GetShaderSize();
    return bEResult_Ok;
}

// The pointer leads into m_pCode and is not a copy. It holds only until the code is released by
// Destroy or by the next Compile, Create or Read. The size is that of the whole buffer, whereas
// GetShaderSize counts up to the end token.
bEResult eCDX9HLSLShader::GetFunctionData(void ** a_ppData, TSU32 & a_u32Size)
{
    if (!m_pCode || !a_ppData)
        return bEResult_False;
    *a_ppData = m_pCode->GetBufferPointer();
    a_u32Size = m_pCode->GetBufferSize();
    return bEResult_Ok;
}

// --- constant tables ----------------------------------------------------------------------

namespace
{
    ID3DXConstantTable * Table(void * a_pTable)
    {
        return static_cast<ID3DXConstantTable *>(a_pTable);
    }
} // namespace

// The table belongs to the caller, who gives it back through DestroyConstantTable; the shader
// keeps no record of it. Null means there is no code or D3DX found no table in it.
void * eCDX9HLSLShader::CreateConstantTable()
{
    if (!m_pCode)
        return nullptr;
    ID3DXConstantTable * pTable = nullptr;
    if (FAILED(D3DXGetShaderConstantTable(static_cast<TSU32 const *>(m_pCode->GetBufferPointer()), &pTable)))
        return nullptr;
    return pTable;
}

bEResult eCDX9HLSLShader::DestroyConstantTable(void * a_pTable)
{
    // A table outlives the code it was opened on (a later compilation may
    // fail): it is given back all the same, or it would be lost.
    if (!a_pTable)
        return bEResult_False;
    Table(a_pTable)->Release();
    return bEResult_Ok;
}

bEResult eCDX9HLSLShader::GetShaderVersion(void * a_pTable, TSU32 & a_u32Version)
{
    D3DXCONSTANTTABLE_DESC Desc{};
    // The queries and setters ask for code as well as a table. After a failed compilation they
    // refuse a table that is still open, and only DestroyConstantTable accepts it.
    if (!m_pCode || !a_pTable || FAILED(Table(a_pTable)->GetDesc(&Desc)))
        return bEResult_False;
    a_u32Version = Desc.Version;
    return bEResult_Ok;
}

bEResult eCDX9HLSLShader::GetConstantCount(void * a_pTable, TSU32 & a_u32Count)
{
    D3DXCONSTANTTABLE_DESC Desc{};
    if (!m_pCode || !a_pTable || FAILED(Table(a_pTable)->GetDesc(&Desc)))
        return bEResult_False;
    a_u32Count = Desc.Constants;
    return bEResult_Ok;
}

bEResult eCDX9HLSLShader::GetConstantDescription(void * a_pTable, void * a_pConstant, TSU32 a_u32Index,
                                                 G::eSGfxHLSLConstantDesc & a_Desc, bool a_bElement)
{
    if (!m_pCode || !a_pTable)
        return bEResult_False;
    ID3DXConstantTable * const pTable    = Table(a_pTable);
    // With a_bElement the constant is an array and the index picks one of its elements. Otherwise
    // the constant is a parent structure, or null for the top level, and the index picks a
    // constant in it. An index out of range gives a null handle.
    D3DXHANDLE const           hConstant = a_bElement ? pTable->GetConstantElement(ToHandle(a_pConstant), a_u32Index)
                                                      : pTable->GetConstant(ToHandle(a_pConstant), a_u32Index);
    if (!hConstant)
        return bEResult_False;
    D3DXCONSTANT_DESC Desc{};
    // Goes in as the room available, one description, and comes back as the number filled in.
    TSU32             u32Count = 1;
    if (SUCCEEDED(pTable->GetConstantDesc(hConstant, &Desc, &u32Count)) && u32Count >= 1)
    {
        // The name is not copied: it points into the table's memory and must not be used after the
        // table is destroyed. The same holds for the handle below, which serves as a_pConstant in
        // the setters.
        a_Desc.m_pcName           = Desc.Name;
        a_Desc.m_pHandle          = const_cast<char *>(hConstant);
        a_Desc.m_u32RegisterSet   = Desc.RegisterSet;
        a_Desc.m_u32Class         = Desc.Class;
        a_Desc.m_u32Type          = Desc.Type;
        a_Desc.m_u32Rows          = Desc.Rows;
        a_Desc.m_u32Columns       = Desc.Columns;
        a_Desc.m_u32Elements      = Desc.Elements;
        a_Desc.m_u32Members       = Desc.StructMembers;
        a_Desc.m_u32Bytes         = Desc.Bytes;
        a_Desc.m_u32RegisterIndex = Desc.RegisterIndex;
        a_Desc.m_u32RegisterCount = Desc.RegisterCount;
    }
    return bEResult_Ok;
}

// The setters: the table's own, with the shader's Direct3D device.
#define TS_DX9_CONSTANT_SETTER(NAME, TYPE, CALL, CONVERT)                                                              \
    bEResult eCDX9HLSLShader::NAME(void * a_pTable, void * a_pConstant, TYPE a_pValues, TSU32 a_u32Count)              \
    {                                                                                                                  \
        if (!m_pCode || !a_pTable)                                                                                     \
            return bEResult_False;                                                                                     \
        return Result(Table(a_pTable)->CALL(m_pD3DDevice, ToHandle(a_pConstant), CONVERT(a_pValues), a_u32Count));     \
    }

// The conversions the setters below choose from; this one is for values whose type D3DX takes
// directly.
#define TS_DX9_AS_IS(VALUE) (VALUE)
// Rests on the size assertion for bCMatrix at the top, since a whole array is read with the stride
// of D3DMATRIX.
#define TS_DX9_AS_MATRICES(VALUE) reinterpret_cast<D3DMATRIX const *>(VALUE)
// Only the pointers lie side by side here; the matrices themselves may be anywhere in memory.
#define TS_DX9_AS_MATRIX_POINTERS(VALUE) reinterpret_cast<D3DMATRIX const * const *>(VALUE)
// The cast changes the pointer only. The count still means vectors: 3 vectors are passed as 3,
// although they hold 12 floats.
#define TS_DX9_AS_FLOATS(VALUE) reinterpret_cast<TSF32 const *>(VALUE)

// Here the count is in bytes, as SetValue takes the size of the data: one vector of four floats
// needs 16. In the array setters that follow, it is the number of elements.
TS_DX9_CONSTANT_SETTER(SetConstant, void *, SetValue, TS_DX9_AS_IS)
TS_DX9_CONSTANT_SETTER(SetConstantBoolArray, TSI32 const *, SetBoolArray, TS_DX9_AS_IS)
TS_DX9_CONSTANT_SETTER(SetConstantFloatArray, TSF32 const *, SetFloatArray, TS_DX9_AS_IS)
TS_DX9_CONSTANT_SETTER(SetConstantIntArray, TSI32 const *, SetIntArray, TS_DX9_AS_IS)
TS_DX9_CONSTANT_SETTER(SetConstantMatrixArray, bCMatrix const *, SetMatrixArray, TS_DX9_AS_MATRICES)
TS_DX9_CONSTANT_SETTER(SetConstantMatrixPtrArray, bCMatrix const **, SetMatrixPointerArray, TS_DX9_AS_MATRIX_POINTERS)
TS_DX9_CONSTANT_SETTER(SetConstantMatrixTransposeArray, bCMatrix const *, SetMatrixTransposeArray, TS_DX9_AS_MATRICES)
TS_DX9_CONSTANT_SETTER(SetConstantVectorArray, bCVector4 const *, SetVectorArray, TS_DX9_AS_FLOATS)

#undef TS_DX9_CONSTANT_SETTER
#undef TS_DX9_AS_IS
#undef TS_DX9_AS_MATRICES
#undef TS_DX9_AS_MATRIX_POINTERS
#undef TS_DX9_AS_FLOATS

bEResult eCDX9HLSLShader::SetConstantMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix)
{
    if (!m_pCode || !a_pTable)
        return bEResult_False;
    // Written out by hand, as the single-matrix calls have no count and so do not fit the macro.
    return Result(Table(a_pTable)->SetMatrix(m_pD3DDevice, ToHandle(a_pConstant),
                                             reinterpret_cast<D3DMATRIX const *>(a_pMatrix)));
}

bEResult eCDX9HLSLShader::SetConstantTransposedMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix)
{
    if (!m_pCode || !a_pTable)
        return bEResult_False;
    // D3DX transposes while it sets the constant; the caller's matrix is not changed.
    return Result(Table(a_pTable)->SetMatrixTranspose(m_pD3DDevice, ToHandle(a_pConstant),
                                                      reinterpret_cast<D3DMATRIX const *>(a_pMatrix)));
}

bEResult eCDX9HLSLShader::GetSamplerIndex(void * a_pTable, void * a_pConstant, TSU32 & a_u32Index)
{
    if (!m_pCode || !a_pTable)
        return bEResult_False;
    // The output is overwritten even when the answer is False; it then holds 0xFFFFFFFF, so the
    // result has to be checked before the index is used.
    a_u32Index = Table(a_pTable)->GetSamplerIndex(ToHandle(a_pConstant));
    // A constant that is no sampler has no index to give.
    return a_u32Index != 0xFFFFFFFFu ? bEResult_Ok : bEResult_False;
}

// --- the stream record ---------------------------------------------------------------------

bEResult eCDX9HLSLShader::Write(bCOStream & a_Stream)
{
    // The record is the size in 4 bytes, the code, then the type in 4 bytes: 200 bytes of code
    // make 208. A shader without code writes only the size 0, and Read stops at that point too.
    // The order must stay the same in both methods.
    TSU32 const u32Size = m_pCode ? m_pCode->GetBufferSize() : 0;
    bool        bDone   = a_Stream.Write(u32Size) == 4;
    if (u32Size)
    {
        // Each step runs only if the one before succeeded, so nothing is written after a failure.
        bDone = bDone && a_Stream.Write(m_pCode->GetBufferPointer(), u32Size) == u32Size;
        bDone = bDone && a_Stream.Write(static_cast<TSU32>(m_enuType)) == 4;
    }
    return bDone ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9HLSLShader::Read(bCIStream & a_Stream)
{
    // As in Compile, the old shader is gone whatever the stream turns out to hold.
    Destroy();
    TSU32 u32Size = 0;
    if (a_Stream.Read(u32Size) != 4)
        return bEResult_False;
    // A size of 0 is the record of an empty shader: reading it succeeds, and Execute will then
    // answer False.
    if (u32Size == 0)
        return bEResult_Ok;
    // The code and the type after it must be there before anything is
    // allocated for them.
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // The 4 is for the type after the code: a size of 200 with 203 bytes left is refused, as 204
    // are needed. The sum is made in 64 bits so that a size near the top of 32 bits cannot wrap. A
    // negative remaining size skips this test, and a short stream is then caught by the reads
    // below.
    if (u32Size > s_i64MaxFileBytes || (i64Remaining >= 0 && static_cast<TSI64>(u32Size) + 4 > i64Remaining))
        return bEResult_False;
    ID3DXBuffer * pCode = nullptr;
    if (FAILED(D3DXCreateBuffer(u32Size, &pCode)) || !pCode)
        return bEResult_False;
    TSU32 u32Type = 0;
    // The code is read first and the type second, matching Write; a short read of either discards
    // the buffer.
    if (a_Stream.Read(pCode->GetBufferPointer(), u32Size) != u32Size || a_Stream.Read(u32Type) != 4)
    {
        pCode->Release();
        return bEResult_False;
    }
    // Create examines the code just as it does after a compilation and takes its own reference, so
    // the one held here is released whether it succeeds or not.
    bEResult const enuCreated = Create(pCode, static_cast<G::eEGfxHLSLShaderType>(u32Type));
    pCode->Release();
    return enuCreated;
}
