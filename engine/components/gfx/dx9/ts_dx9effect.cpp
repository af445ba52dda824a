// The Direct3D 9 effect, and the device's effect operations: creation and
// the compilation of effect text and effect files.

#include "engine/components/gfx/dx9/ts_dx9effect.h"

#include "engine/components/gfx/dx9/ts_dx9cubemap.h"
#include "engine/components/gfx/dx9/ts_dx9texture.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "platform/d3d9/ts_d3dxeffect.h"

#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <optional>
#include <vector>

// One hook shared by all effects, whichever device made them; null means none, and SetPassNumber
// tests for that before calling.
eCAPIDevice::eFRegisterCall eCDX9Effect::ms_pRegEffectSwitch = nullptr;
bool                        eCDX9Effect::ms_bOptimize        = false;

namespace
{
    // The public interface carries D3DX handles as plain void pointers; this turns them back for
    // the D3DX calls. Null stays null, which GetParameterDescription relies on for a missing
    // parent.
    D3DXHANDLE Handle(void * a_pHandle)
    {
        return static_cast<D3DXHANDLE>(a_pHandle);
    }

    // Every success code counts as Ok, S_FALSE included, and the particular failure code is
    // dropped.
    bEResult Result(HRESULT a_Result)
    {
        return SUCCEEDED(a_Result) ? bEResult_Ok : bEResult_False;
    }

    // The engine's macro records are the D3DX macro layout.
    static_assert(sizeof(eCGfxShared::eSGfxMacro) == sizeof(D3DXMACRO) &&
                      offsetof(eCGfxShared::eSGfxMacro, m_pcName) == offsetof(D3DXMACRO, Name) &&
                      offsetof(eCGfxShared::eSGfxMacro, m_pcDefinition) == offsetof(D3DXMACRO, Definition),
                  "eSGfxMacro must have the D3DX macro layout");

    // The cast holds only while the layout checks above pass. A null list stays null, meaning no
    // macros; otherwise D3DX reads records until one whose name is null, so the caller's array
    // must end with such a record.
    D3DXMACRO const * Macros(eCGfxShared::eSGfxMacro const * a_pMacros)
    {
        return reinterpret_cast<D3DXMACRO const *>(a_pMacros);
    }

    template <typename T> void Clear(T ** a_ppOut)
    {
        // Out pointers may be null. Clearing them before any other check means an early return
        // leaves the caller a null, not a stale pointer.
        if (a_ppOut)
            *a_ppOut = nullptr;
    }

    // The largest effect file read whole.
    constexpr TSU64 s_u64MaxEffectFile = 64ull << 20;
} // namespace

// --- the effect -----------------------------------------------------------------------------

eCDX9Effect::eCDX9Effect(void const * a_pData, TSU32 a_u32Size, eCDX9Device * a_pDevice, ID3DXEffectPool * a_pPool,
                         bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    // A constructor has no result, so the flag carries it. It starts false so that both early
    // returns report failure without further work.
    a_bCreated = false;
    if (!a_pDevice || !a_pDevice->GetHandle())
        return;
    if (FAILED(D3DXCreateEffect(a_pDevice->GetHandle(), a_pData, a_u32Size, nullptr, nullptr, 0, a_pPool, &m_pEffect,
                                nullptr)) ||
        !m_pEffect)
    {
        // Null is the mark of a failed effect: the other methods test m_pEffect first and answer
        // failure, so such an object can still be called and destroyed.
        m_pEffect = nullptr;
        return;
    }
    m_pEffect->AddRef();
    m_pEffect->SetStateManager(a_pDevice->GetEffectStateManager());
    a_bCreated = true;
}

eCDX9Effect::~eCDX9Effect()
{
    // Creation and AddRef leave the count at 2, so the first Release normally answers 1 and the
    // second brings it to 0. If one reference was already given back elsewhere, the first Release
    // answers 0, the effect is gone, and the second call must not happen.
    if (m_pEffect && m_pEffect->Release() != 0)
        m_pEffect->Release();
    m_pEffect = nullptr;
}

void eCDX9Effect::sSetEffectActCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    ms_pRegEffectSwitch = a_pfnHook;
}

void eCDX9Effect::sEnableOptimization()
{
    ms_bOptimize = true;
}

void eCDX9Effect::sDisableOptimization()
{
    ms_bOptimize = false;
}

// D3DX requires this after the device has been reset successfully and before the effect is used
// again; it pairs with OnLostDevice.
bEResult eCDX9Effect::OnResetDevice()
{
    return m_pEffect ? Result(m_pEffect->OnResetDevice()) : bEResult_False;
}

// Must run before the device is reset: it makes D3DX let go of the effect's default-pool
// resources, and a Direct3D 9 reset fails while any of those are still held.
bEResult eCDX9Effect::OnLostDevice()
{
    return m_pEffect ? Result(m_pEffect->OnLostDevice()) : bEResult_False;
}

bEResult eCDX9Effect::SetTexture(void * a_pParameter, eCAPITexture * a_pTexture)
{
    if (!m_pEffect || !a_pParameter)
        return bEResult_False;
    // Starts null so that a null a_pTexture clears the parameter instead of being an error.
    IDirect3DTexture9 * pTexture = nullptr;
    // The cast is unchecked: the texture must come from the Direct3D 9 back end. The cube map and
    // volume setters below carry the same condition.
    if (a_pTexture)
        static_cast<eCDX9Texture *>(a_pTexture)->GetTextureHandle(&pTexture);
    m_pEffect->SetTexture(Handle(a_pParameter), pTexture);
    return bEResult_Ok;
}

bEResult eCDX9Effect::SetCubeMap(void * a_pParameter, eCAPICubeMap * a_pCubeMap)
{
    if (!m_pEffect || !a_pParameter)
        return bEResult_False;
    IDirect3DCubeTexture9 * pTexture = nullptr;
    if (a_pCubeMap)
        static_cast<eCDX9CubeMap *>(a_pCubeMap)->GetTextureHandle(&pTexture);
    m_pEffect->SetTexture(Handle(a_pParameter), pTexture);
    return bEResult_Ok;
}

bEResult eCDX9Effect::SetVolume(void * a_pParameter, eCAPIVolume * a_pVolume)
{
    if (!m_pEffect || !a_pParameter)
        return bEResult_False;
    IDirect3DVolumeTexture9 * pTexture = nullptr;
    if (a_pVolume)
        static_cast<eCDX9Volume *>(a_pVolume)->GetTextureHandle(&pTexture);
    // D3DX has a single SetTexture for the base texture interface, so 2D, cube and volume textures
    // all end in this same call.
    m_pEffect->SetTexture(Handle(a_pParameter), pTexture);
    return bEResult_Ok;
}

bEResult eCDX9Effect::SetParameter(void * a_pParameter, void const * a_pData, TSU32 a_u32Bytes)
{
    if (!m_pEffect || !a_pParameter)
        return bEResult_False;
    // With D3DX_DEFAULT the size check is skipped, so the data must cover the whole parameter: for
    // a float4x4, 64 bytes are read.
    return Result(m_pEffect->SetValue(Handle(a_pParameter), a_pData, a_u32Bytes ? a_u32Bytes : D3DX_DEFAULT));
}

bEResult eCDX9Effect::GetParameter(void * a_pParameter, void * a_pData, TSU32 a_u32Bytes)
{
    if (!m_pEffect || !a_pParameter)
        return bEResult_False;
    // The byte count goes through as given; zero is not turned into D3DX_DEFAULT here as it is in
    // SetParameter.
    m_pEffect->GetValue(Handle(a_pParameter), a_pData, a_u32Bytes);
    return bEResult_Ok;
}

// Each use defines one setter and one getter. NAME is pasted into both the method name and the
// D3DX call, so it must be a name for which D3DX has a Set and a Get; TYPE is what the untyped
// data is read or written as.
#define TS_DX9_EFFECT_ARRAY(NAME, TYPE)                                                                                \
    bEResult eCDX9Effect::Set##NAME(void * a_pParameter, void const * a_pData, TSU32 a_u32Count)                       \
    {                                                                                                                  \
        if (!m_pEffect || !a_pParameter)                                                                               \
            return bEResult_False;                                                                                     \
        return Result(m_pEffect->Set##NAME(Handle(a_pParameter), static_cast<TYPE const *>(a_pData), a_u32Count));     \
    }                                                                                                                  \
    bEResult eCDX9Effect::Get##NAME(void * a_pParameter, void * a_pData, TSU32 a_u32Count)                             \
    {                                                                                                                  \
        if (!m_pEffect || !a_pParameter)                                                                               \
            return bEResult_False;                                                                                     \
        m_pEffect->Get##NAME(Handle(a_pParameter), static_cast<TYPE *>(a_pData), a_u32Count);                          \
        return bEResult_Ok;                                                                                            \
    }

// D3DX booleans are 32-bit integers, hence TSI32: four flags take 16 bytes, and an array of C++
// bool would be misread. Counts are in elements, not bytes; for vectors an element is four floats,
// so a count of 3 covers 12 floats.
TS_DX9_EFFECT_ARRAY(BoolArray, TSI32)
TS_DX9_EFFECT_ARRAY(FloatArray, TSF32)
TS_DX9_EFFECT_ARRAY(IntArray, TSI32)
TS_DX9_EFFECT_ARRAY(MatrixArray, D3DMATRIX)
TS_DX9_EFFECT_ARRAY(MatrixTransposeArray, D3DMATRIX)
TS_DX9_EFFECT_ARRAY(VectorArray, TSF32)
#undef TS_DX9_EFFECT_ARRAY

void * eCDX9Effect::GetParameterByName(char const * a_pcName)
{
    if (!m_pEffect)
        return nullptr;
    // The null parent searches the effect's top-level parameters. An unknown name gives null,
    // which the setters and getters then refuse. The const is cast away only to fit the void
    // pointer; the handle is not to be written through.
    return const_cast<char *>(m_pEffect->GetParameterByName(nullptr, a_pcName));
}

bEResult eCDX9Effect::GetEffectDescription(eSGfxEffectDesc & a_Desc)
{
    D3DXEFFECT_DESC Desc = {};
    // The caller's record is filled only after D3DX has succeeded, so on failure it keeps its
    // earlier contents. The parameter and technique descriptions below do the same.
    if (!m_pEffect || FAILED(m_pEffect->GetDesc(&Desc)))
        return bEResult_False;
    a_Desc.m_u32Parameters = Desc.Parameters;
    a_Desc.m_u32Techniques = Desc.Techniques;
    return bEResult_Ok;
}

bEResult eCDX9Effect::GetParameterDescription(TSU32 a_u32Index, eSGfxParameterDesc & a_Desc, void * a_pParent)
{
    if (!m_pEffect)
        return bEResult_False;
    // An index past the end gives a null handle and so a failure. With 5 top-level parameters,
    // indices 0 to 4 succeed and 5 fails.
    D3DXHANDLE const   hParameter = m_pEffect->GetParameter(Handle(a_pParent), a_u32Index);
    D3DXPARAMETER_DESC Desc       = {};
    if (!hParameter || FAILED(m_pEffect->GetParameterDesc(hParameter, &Desc)))
        return bEResult_False;
    // D3DX gives a null semantic for a parameter declared without one; empty text goes out in its
    // place.
    a_Desc.m_strName        = Desc.Name ? Desc.Name : "";
    // This is the handle that the setters, getters and IsParameterUsed take; passed back as
    // a_pParent, it reaches the members of a structure.
    a_Desc.m_pHandle        = const_cast<char *>(hParameter);
    a_Desc.m_strSemantic    = Desc.Semantic ? Desc.Semantic : "";
    // Class, type and flags go out as the D3DX numeric values, untranslated.
    a_Desc.m_u32Class       = Desc.Class;
    a_Desc.m_u32Type        = Desc.Type;
    a_Desc.m_u32Rows        = Desc.Rows;
    a_Desc.m_u32Columns     = Desc.Columns;
    a_Desc.m_u32Elements    = Desc.Elements;
    a_Desc.m_u32Annotations = Desc.Annotations;
    a_Desc.m_u32Members     = Desc.StructMembers;
    a_Desc.m_u32Flags       = Desc.Flags;
    a_Desc.m_u32Bytes       = Desc.Bytes;
    return bEResult_Ok;
}

bEResult eCDX9Effect::GetTechniqueDescription(TSU32 a_u32Index, eSGfxTechniqueDesc & a_Desc)
{
    if (!m_pEffect)
        return bEResult_False;
    D3DXHANDLE const   hTechnique = m_pEffect->GetTechnique(a_u32Index);
    D3DXTECHNIQUE_DESC Desc       = {};
    if (!hTechnique || FAILED(m_pEffect->GetTechniqueDesc(hTechnique, &Desc)))
        return bEResult_False;
    a_Desc.m_strName        = Desc.Name ? Desc.Name : "";
    // The handle to give to SetTechnique and IsParameterUsed; IsTechniqueValid takes the index
    // instead.
    a_Desc.m_pHandle        = const_cast<char *>(hTechnique);
    a_Desc.m_u32Passes      = Desc.Passes;
    a_Desc.m_u32Annotations = Desc.Annotations;
    return bEResult_Ok;
}

bEResult eCDX9Effect::IsTechniqueValid(TSU32 a_u32Index, bool & a_bValid)
{
    if (!m_pEffect)
        return bEResult_False;
    D3DXHANDLE const hTechnique = m_pEffect->GetTechnique(a_u32Index);
    if (!hTechnique)
        return bEResult_False;
    // Two separate answers: the return value says whether the technique exists, the flag whether
    // the device can run it. A technique the device cannot run therefore gives Ok with the flag
    // false.
    a_bValid = SUCCEEDED(m_pEffect->ValidateTechnique(hTechnique));
    return bEResult_Ok;
}

bEResult eCDX9Effect::IsParameterUsed(void * a_pParameter, void * a_pTechnique, bool & a_bUsed)
{
    if (!m_pEffect || !a_pParameter || !a_pTechnique)
        return bEResult_False;
    a_bUsed = m_pEffect->IsParameterUsed(Handle(a_pParameter), Handle(a_pTechnique)) != 0;
    return bEResult_Ok;
}

bEResult eCDX9Effect::SetTechnique(void * a_pTechnique)
{
    if (!m_pEffect || !a_pTechnique)
        return bEResult_False;
    return Result(m_pEffect->SetTechnique(Handle(a_pTechnique)));
}

bEResult eCDX9Effect::SetPassNumber(TSU32 a_u32Pass)
{
    if (!m_pEffect)
        return bEResult_False;
    // The sign is tested before the cast because -1 would become 0xFFFFFFFF and match a request
    // for that pass with nothing open. With pass 0 open, asking for 0 again only commits; asking
    // for 1 goes on to the switch below.
    if (m_iPass >= 0 && static_cast<TSU32>(m_iPass) == a_u32Pass)
        return Result(m_pEffect->CommitChanges());
    if (m_iPass >= 0)
    {
        if (FAILED(m_pEffect->EndPass()))
            return bEResult_False;
        // Cleared as soon as the pass has ended. If the new pass then fails to begin, no pass
        // counts as open, and EndTechnique will not end one a second time.
        m_iPass = -1;
    }
    // Runs between the two passes, and also before the first pass of a technique. It has already
    // run when BeginPass turns out to fail.
    if (ms_pRegEffectSwitch)
        ms_pRegEffectSwitch();
    // The limit keeps the number positive in the signed m_iPass: 0x80000000 would turn negative
    // there and read as no open pass.
    if (a_u32Pass > 0x7FFFFFFFu || FAILED(m_pEffect->BeginPass(a_u32Pass)))
        return bEResult_False;
    m_iPass = static_cast<TSI32>(a_u32Pass);
    return bEResult_Ok;
}

bEResult eCDX9Effect::BeginTechnique()
{
    if (!m_pEffect || !m_pDevice)
        return bEResult_False;
    // Opened before the effect begins, because D3DXFX_DONOTSAVESTATE tells D3DX not to save or
    // restore device state itself; restoring render states is left to this block.
    m_pDevice->BeginRenderStateBlock();
    // D3DX reports the pass count here, but it is not passed on; callers get it from
    // GetTechniqueDescription.
    TSU32 u32Passes = 0;
    if (FAILED(m_pEffect->Begin(&u32Passes, D3DXFX_DONOTSAVESTATE)))
    {
        // Nothing was changed under the block; close it again.
        m_pDevice->EndRenderStateBlock();
        return bEResult_False;
    }
    return bEResult_Ok;
}

bEResult eCDX9Effect::EndTechnique()
{
    if (!m_pEffect || !m_pDevice)
        return bEResult_False;
    // D3DX wants the open pass ended before the effect itself. A technique ended without any
    // SetPassNumber call has none open and skips this.
    if (m_iPass >= 0)
    {
        if (FAILED(m_pEffect->EndPass()))
            return bEResult_False;
        m_iPass = -1;
    }
    // The result is kept rather than returned at once, so the render-state block is closed even
    // when End fails.
    HRESULT const EndResult = m_pEffect->End();
    m_pDevice->EndRenderStateBlock();
    return Result(EndResult);
}

// --- the floating-point scope ------------------------------------------------------------

static_assert(sizeof(std::fenv_t) <= 64 && alignof(std::fenv_t) <= 16, "eCDX9FPUScope keeps a fenv_t");

eCDX9FPUScope::eCDX9FPUScope()
{
    // The environment belongs to the current thread, so the scope must be entered and left on the
    // same one.
    std::feholdexcept(reinterpret_cast<std::fenv_t *>(m_arrEnvironment));
}

eCDX9FPUScope::~eCDX9FPUScope()
{
    // Puts the old environment back without raising anything: exception flags set inside the scope
    // are discarded, not delivered once the masks are lifted.
    std::fesetenv(reinterpret_cast<std::fenv_t const *>(m_arrEnvironment));
}

// --- the device's effect operations -----------------------------------------------------

bEResult eCDX9Device::CreateEffect(void const * a_pData, TSU32 a_u32Size, eCAPIEffect ** a_ppEffect)
{
    Clear(a_ppEffect);
    if (!m_pDevice || !a_ppEffect)
        return bEResult_False;
    // Called before the attempt, so it also runs for effects whose creation then fails.
    if (ms_pRegEffectCreate)
        ms_pRegEffectCreate();
    bool          bCreated = false;
    eCDX9Effect * pEffect  = new eCDX9Effect(a_pData, a_u32Size, this, m_pEffectPool, bCreated);
    // The object goes out even when its creation failed (the caller
    // releases it); the result is the creation's.
    *a_ppEffect = pEffect;
    return bCreated ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::SetEffectActCallback(eFRegisterCall a_pfnHook)
{
    // The hook is kept in the effect class, not in this device, so the latest call from any device
    // replaces it for all effects.
    eCDX9Effect::sSetEffectActCallback(a_pfnHook);
    return bEResult_Ok;
}

namespace
{
    // Creates the effect compiler and compiles: the compiler's references
    // are given back; the error text of whichever step failed goes out.
    bool RunEffectCompiler(char const * a_pcText, TSU32 a_u32Length, eCGfxShared::eSGfxMacro const * a_pMacros,
                           TSU32 a_u32Flags, void ** a_ppErrors, void ** a_ppCompiled, bool a_bScopeWholeRun)
    {
        // All start null so that the clean-up at the end works whichever step was reached.
        ID3DXEffectCompiler * pCompiler = nullptr;
        ID3DXBuffer *         pErrors   = nullptr;
        ID3DXBuffer *         pCompiled = nullptr;
        HRESULT               Created   = E_FAIL;
        // Stays a failure when the compiler could not be created, so the final test needs no
        // separate case for that.
        HRESULT               Compiled  = E_FAIL;
        {
            // The optional makes the scope conditional while its destructor still restores the
            // environment at the closing brace. It covers creation and compilation for
            // CompileEffect; for CompileEffectFromFile only the compile step is covered, by the
            // inner one.
            std::optional<eCDX9FPUScope> WholeRun;
            if (a_bScopeWholeRun)
                WholeRun.emplace();
            Created = D3DXCreateEffectCompiler(a_pcText, a_u32Length, Macros(a_pMacros), nullptr, a_u32Flags,
                                               &pCompiler, &pErrors);
            if (SUCCEEDED(Created) && pCompiler)
            {
                // Creation can succeed and still leave messages. They are released here because
                // CompileEffect writes to the same pointer, and the first buffer would otherwise
                // leak.
                if (pErrors)
                {
                    pErrors->Release();
                    pErrors = nullptr;
                }
                std::optional<eCDX9FPUScope> CompileOnly;
                if (!a_bScopeWholeRun)
                    CompileOnly.emplace();
                Compiled = pCompiler->CompileEffect(0, &pCompiled, &pErrors);
            }
        }
        if (pCompiler)
            pCompiler->Release();
        bool const bDone = SUCCEEDED(Created) && SUCCEEDED(Compiled) && pCompiled;
        // A buffer left by a failed run is dropped, so the caller never receives compiled data
        // together with a failure.
        if (!bDone && pCompiled)
        {
            pCompiled->Release();
            pCompiled = nullptr;
        }
        // Messages go out after a success too, so a non-null buffer does not mean failure. Each
        // buffer handed out carries a reference that the caller must release.
        if (a_ppErrors)
            *a_ppErrors = pErrors;
        else if (pErrors)
            pErrors->Release();
        if (a_ppCompiled)
            *a_ppCompiled = pCompiled;
        else if (pCompiled)
            pCompiled->Release();
        return bDone;
    }
} // namespace

bEResult eCDX9Device::CompileEffect(G::eSGfxEffectSource const & a_Source, void ** a_ppErrors, void ** a_ppCompiled)
{
    Clear(a_ppErrors);
    Clear(a_ppCompiled);
    if (!m_pDevice)
        return bEResult_False;
    // The length the record gives, within the text it holds.
    TSU32 const u32Length = std::min<TSU32>(a_Source.m_u32Length, a_Source.m_strText.GetLength());
    // The smaller length wins: a record giving 500 for a text of 320 compiles 320 characters, and
    // one giving 100 compiles only the first 100.
    return RunEffectCompiler(a_Source.m_strText.GetText(), u32Length, a_Source.m_pMacros, a_Source.m_u32CompileFlags,
                             a_ppErrors, a_ppCompiled, true)
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9Device::CompileEffectFromFile(G::eSGfxEffectFileSource const & a_Source, void ** a_ppErrors,
                                            void ** a_ppCompiled)
{
    Clear(a_ppErrors);
    Clear(a_ppCompiled);
    if (!m_pDevice)
        return bEResult_False;
    eCArchiveFile File;
    // File problems have result codes of their own, apart from the plain failure of a compile, and
    // leave both out pointers null.
    if (!eCArchiveManager::GetInstance().GetFile(a_Source.m_strPath, File) ||
        !File.Open(bEArchiveFileAccessMode_Read, TSTrue))
        return static_cast<bEResult>(10);
    TSU64 const u64Size = File.GetFileSize();
    // Compared in 64 bits before any narrowing. The limit is 67,108,864 bytes, so a size that
    // passes fits the 32-bit casts below unchanged.
    if (u64Size > s_u64MaxEffectFile)
        return static_cast<bEResult>(4);
    // One extra zero byte ends the text and keeps the buffer non-empty for an empty file. It is
    // not counted in the length: a 300-byte file gets 301 bytes here and is compiled with length
    // 300.
    std::vector<char> arrText(static_cast<std::size_t>(u64Size) + 1, 0);
    // A short read counts as a failure, so a partly loaded effect is never compiled.
    if (File.Read(arrText.data(), static_cast<TSU32>(u64Size)) != u64Size)
        return static_cast<bEResult>(4);
    File.Close();
    return RunEffectCompiler(arrText.data(), static_cast<TSU32>(u64Size), a_Source.m_pMacros,
                             a_Source.m_u32CompileFlags, a_ppErrors, a_ppCompiled, false)
               ? bEResult_Ok
               : bEResult_False;
}
