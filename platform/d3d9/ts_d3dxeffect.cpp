// The effects of the stand-in: the effect compiler (preprocess, parse,
// compile the shaders, write the compiled form) and the effect object that
// applies passes through a state manager or the device.

#include "ts_d3d9device.h"
#include "ts_d3d9pointermap.h"
#include "ts_d3dxeffectdata.h"
#include "ts_d3dxshadercode.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <unordered_map>

namespace d3d9
{
    namespace
    {
        // Puts text into a new buffer with its terminator, so "abc" makes a buffer of 4 bytes.
        // With no place to put the buffer, or with empty text, it reports success and leaves the
        // target as it was, so callers set their output to null before they get here.
        HRESULT TextToBuffer(std::string const & a_strText, ID3DXBuffer ** a_ppBuffer)
        {
            if (!a_ppBuffer || a_strText.empty())
                return D3D_OK;
            // The extra byte holds the terminator that c_str() supplies, and the copy below moves
            // the same size() + 1 bytes. The two counts must stay equal, or the copy would run
            // past the buffer or drop the terminator.
            HRESULT const Result = D3DXCreateBuffer(static_cast<TSU32>(a_strText.size() + 1), a_ppBuffer);
            if (SUCCEEDED(Result) && *a_ppBuffer)
                std::memcpy((*a_ppBuffer)->GetBufferPointer(), a_strText.c_str(), a_strText.size() + 1);
            return Result;
        }

        // Reads a buffer as text up to its first terminator or up to the buffer's end, whichever
        // comes first, so the text may come with or without a terminator. A null buffer or one
        // with no storage reads as empty text. The result is a copy, so the buffer can be released
        // right after.
        std::string BufferText(ID3DXBuffer * a_pBuffer)
        {
            if (!a_pBuffer || !a_pBuffer->GetBufferPointer())
                return std::string();
            char const * pcText = static_cast<char const *>(a_pBuffer->GetBufferPointer());
            return std::string(pcText, strnlen(pcText, a_pBuffer->GetBufferSize()));
        }

        // Preprocesses and parses effect text.
        bool ParseEffectText(char const * a_pcText, TSU32 a_u32Length, D3DXMACRO const * a_pDefines,
                             ID3DXInclude * a_pInclude, SParsedEffect & a_Effect, std::string & a_strErrors)
        {
            // Text given with its terminator ends there.
            if (a_pcText)
                a_u32Length = static_cast<TSU32>(strnlen(a_pcText, a_u32Length));
            ID3DXBuffer * pText   = nullptr;
            ID3DXBuffer * pErrors = nullptr;
            // Macros and includes are resolved here, before the effect parser runs. The shader
            // compiles that come later work on text that is already expanded, which is why they
            // pass null for both.
            HRESULT const Result =
                D3DXPreprocessShader(a_pcText, a_u32Length, a_pDefines, a_pInclude, &pText, &pErrors);
            // Messages are appended even when preprocessing succeeds, so a warning stays in front
            // of whatever the parser adds. The error buffer is released straight away since its
            // text has been copied.
            a_strErrors += BufferText(pErrors);
            if (pErrors)
                pErrors->Release();
            // Success without a text buffer counts as failure too. The fallback message is used
            // just when the preprocessor gave no message of its own, so that a failure leaves the
            // caller something to show.
            if (FAILED(Result) || !pText)
            {
                if (pText)
                    pText->Release();
                if (a_strErrors.empty())
                    a_strErrors = "(source)(1): error: the effect text could not be preprocessed\n";
                return false;
            }
            // The text must be copied out before the Release, which may free the buffer it lies
            // in. The parser then works on the copy.
            std::string const strText = BufferText(pText);
            pText->Release();
            return ParseEffect(strText, a_Effect, a_strErrors);
        }

        // Compiles the shaders the passes ask for from the effect's code.
        bool CompileShaders(SParsedEffect & a_Effect, TSU32 a_u32Flags, std::string & a_strErrors)
        {
            std::string const & strText = a_Effect.m_strShaderText;
            bool                bAll    = true;
            // Goes on after a failed shader so that one call gathers the messages of every
            // request. Request i fills shader i: the request list and m_Data.m_arrShaders run in
            // parallel, and the shader entry must exist before this loop, as nothing here adds
            // one.
            for (size_t i = 0; i < a_Effect.m_arrRequests.size(); ++i)
            {
                SEffectShaderRequest const & Request = a_Effect.m_arrRequests[i];
                ID3DXBuffer *                pCode   = nullptr;
                ID3DXBuffer *                pErrors = nullptr;
                // Each request compiles the same shader text, picking its function by entry name
                // and its target by profile. An effect with three requests therefore compiles its
                // text three times.
                HRESULT const                Result  = D3DXCompileShader(
                                    strText.data(), static_cast<TSU32>(strText.size()), nullptr, nullptr, Request.m_strEntry.c_str(),
                                    Request.m_strProfile.c_str(), a_u32Flags, &pCode, &pErrors, nullptr);
                if (FAILED(Result) || !pCode)
                {
                    std::string strMessage = BufferText(pErrors);
                    // A failure without a message still gets one naming the line, the entry and
                    // the profile, in the form "(source)(12): error: MainPS does not compile for
                    // ps_2_0". Without it the caller would see a failed effect and an empty error
                    // text.
                    if (strMessage.empty())
                        strMessage = "(source)(" + std::to_string(Request.m_u32Line) +
                                     "): error: " + Request.m_strEntry + " does not compile for " +
                                     Request.m_strProfile + "\n";
                    a_strErrors += strMessage;
                    bAll = false;
                }
                else
                {
                    // Shader code is a sequence of 32-bit tokens, so the byte size is divided by
                    // 4: a buffer of 120 bytes becomes 30 tokens. The tokens are copied because
                    // the code buffer is released at the end of this round.
                    std::vector<TSU32> & arrTokens = a_Effect.m_Data.m_arrShaders[i].m_arrTokens;
                    arrTokens.resize(pCode->GetBufferSize() / 4);
                    std::memcpy(arrTokens.data(), pCode->GetBufferPointer(), arrTokens.size() * 4);
                }
                if (pCode)
                    pCode->Release();
                if (pErrors)
                    pErrors->Release();
            }
            return bAll;
        }

        // Moves the bit pattern, not the value: 1.0f gives 0x3F800000. The memcpy avoids reading a
        // float through an integer pointer, which the language's aliasing rules forbid. Float is
        // its inverse.
        TSU32 Bits(TSF32 a_fValue)
        {
            TSU32 u32Bits;
            std::memcpy(&u32Bits, &a_fValue, 4);
            return u32Bits;
        }
        TSF32 Float(TSU32 a_u32Bits)
        {
            TSF32 fValue;
            std::memcpy(&fValue, &a_u32Bits, 4);
            return fValue;
        }
        // Toward zero, the x86 result (0x80000000) out of range.
        TSI32 IntOfNumber(double a_dValue)
        {
            // Both tests are written as negations so that a NaN, for which every comparison is
            // false, takes this branch as well. The bounds lie one beyond the range because the
            // cast cuts the fraction: 2147483647.9 still gives 2147483647 and -2147483648.5 still
            // gives -2147483648, while 2147483648.0 is out. Without the check the cast would be
            // undefined for such numbers.
            if (!(a_dValue > -2147483649.0) || !(a_dValue < 2147483648.0))
                return static_cast<TSI32>(0x80000000u);
            return static_cast<TSI32>(a_dValue);
        }

        // The kind of object a handle stands for. Methods check it before they use the fields of
        // SHandleInfo, as which of those fields are filled depends on the kind.
        enum class EHandle
        {
            Parameter,
            Annotation,
            Technique,
            Pass
        };

        // What a handle resolves to. Parameters, structure members and annotations carry m_pValue;
        // techniques and passes leave it null and carry their indices and m_pAnnotations instead.
        // A null m_pValue is thus how the value methods turn away a technique or pass handle.
        struct SHandleInfo
        {
            EHandle                     m_enuKind;
            SEffectValue *              m_pValue       = nullptr;
            // Index of the top-level parameter, which also indexes the texture and dirty arrays. A
            // structure member holds the index of the structure it sits in. For annotations,
            // techniques and passes it stays 0 and means nothing, so check the kind before using
            // it.
            TSU32                       m_u32Parameter = 0;
            TSU32                       m_u32Technique = 0;
            TSU32                       m_u32Pass      = 0;
            // Set for techniques and passes. A parameter leaves it null, since its annotations are
            // reached through m_pValue.
            std::vector<SEffectValue> * m_pAnnotations = nullptr;
        };

        // A constant of a shader that an effect parameter feeds.
        struct SBinding
        {
            SShaderConstant m_Constant;
            // Index into m_Data.m_arrParameters of the parameter whose name equals the constant's
            // name. For a sampler constant this is the sampler parameter, and the texture it
            // refers to is a second parameter held below.
            TSU32           m_u32Parameter = 0;
            // A sampler's texture parameter (a sampler only).
            TSU32 m_u32Texture = 0xFFFFFFFFu;
        };

        // One entry per shader of the effect, at the same index as in m_Data.m_arrShaders, so a
        // pass state's value selects both the code and the created object. The object holds one
        // reference, which the effect's destructor gives back.
        struct SShaderObject
        {
            IUnknown *            m_pObject = nullptr; // the vertex or pixel shader, null when not created
            std::vector<SBinding> m_arrBindings;
        };

        class CEffect : public TObject<ID3DXEffect>
        {
        public:
            // The effect data is moved in first, and from then on its vectors must keep their
            // size. Handles are the addresses of the parameters, techniques, passes and
            // annotations inside m_Data, so an insertion that moved those elements would break
            // every handle given out, as well as the map that resolves them.
            CEffect(CDevice * a_pDevice, SEffectData && a_Data, ID3DXEffectPool * a_pPool)
                : m_Data(std::move(a_Data)), m_pPool(a_pPool)
            {
                AttachToDevice(a_pDevice, false);
                if (m_pPool)
                    m_pPool->AddRef();
                // The three per-parameter lists are indexed by top-level parameter, so the arrays
                // are sized before the first MarkDirty writes to them. Textures start as null and
                // values as the defaults that came with the effect data.
                m_arrTextures.assign(m_Data.m_arrParameters.size(), nullptr);
                m_arrDirty.assign(m_Data.m_arrParameters.size(), 0);
                for (size_t p = 0; p < m_Data.m_arrParameters.size(); ++p)
                    MarkDirty(static_cast<TSU32>(p));
                // Registers a handle for each parameter, its annotations and, through AddMembers,
                // its nested members. An object left out here could still be returned by a lookup
                // method, but Find would not know its address and later calls with it would be
                // refused.
                for (size_t p = 0; p < m_Data.m_arrParameters.size(); ++p)
                {
                    SEffectValue & Parameter = m_Data.m_arrParameters[p];
                    AddHandle(&Parameter, {EHandle::Parameter, &Parameter, static_cast<TSU32>(p)});
                    AddAnnotations(Parameter.m_arrAnnotations);
                    AddMembers(Parameter, static_cast<TSU32>(p));
                }
                for (size_t t = 0; t < m_Data.m_arrTechniques.size(); ++t)
                {
                    SEffectTechnique & Technique = m_Data.m_arrTechniques[t];
                    // One info is reused for the technique and then for its passes. The passes
                    // keep the technique index set here and replace the kind, the pass index and
                    // the annotation list, so the technique itself has to be registered before the
                    // loop changes the info.
                    SHandleInfo        Info{EHandle::Technique};
                    Info.m_u32Technique = static_cast<TSU32>(t);
                    Info.m_pAnnotations = &Technique.m_arrAnnotations;
                    AddHandle(&Technique, Info);
                    AddAnnotations(Technique.m_arrAnnotations);
                    for (size_t p = 0; p < Technique.m_arrPasses.size(); ++p)
                    {
                        Info.m_enuKind      = EHandle::Pass;
                        Info.m_u32Pass      = static_cast<TSU32>(p);
                        Info.m_pAnnotations = &Technique.m_arrPasses[p].m_arrAnnotations;
                        AddHandle(&Technique.m_arrPasses[p], Info);
                        AddAnnotations(Technique.m_arrPasses[p].m_arrAnnotations);
                    }
                }
                // Comes last because it matches shader constants against the parameters by name
                // and stores parameter indices. A shader the device refuses does not fail the
                // construction; it shows later, in ValidateTechnique and BeginPass.
                MakeShaders(a_pDevice);
            }

            // Gives back the references the effect holds: textures set by SetTexture, shaders it
            // created, and the pool. The saved shaders are non-empty here just when the effect is
            // destroyed between Begin and End, where End would otherwise have released them.
            ~CEffect() override
            {
                for (IDirect3DBaseTexture9 * pTexture : m_arrTextures)
                    if (pTexture)
                        pTexture->Release();
                for (SShaderObject & Shader : m_arrShaders)
                    if (Shader.m_pObject)
                        Shader.m_pObject->Release();
                for (SSaved & Saved : m_arrSavedShaders)
                    if (Saved.m_pShader)
                        Saved.m_pShader->Release();
                if (m_pPool)
                    m_pPool->Release();
            }

            // --- descriptions and handles ---

            HRESULT GetDesc(D3DXEFFECT_DESC * a_pDesc) override
            {
                if (!a_pDesc)
                    return D3DERR_INVALIDCALL;
                a_pDesc->Creator    = "Kalder effect compiler";
                a_pDesc->Parameters = static_cast<TSU32>(m_Data.m_arrParameters.size());
                a_pDesc->Techniques = static_cast<TSU32>(m_Data.m_arrTechniques.size());
                a_pDesc->Functions  = static_cast<TSU32>(m_Data.m_arrShaders.size());
                return D3D_OK;
            }

            // Works for parameters, structure members and annotations, as these carry a value. The
            // name and semantic point into the effect's own strings, so they last as long as the
            // effect and must not be freed by the caller. A missing semantic is reported as null
            // instead of an empty string.
            HRESULT GetParameterDesc(D3DXHANDLE a_hParameter, D3DXPARAMETER_DESC * a_pDesc) override
            {
                SHandleInfo const * pInfo = Find(a_hParameter);
                if (!a_pDesc || !pInfo || !pInfo->m_pValue)
                    return D3DERR_INVALIDCALL;
                SEffectValue const & Value = *pInfo->m_pValue;
                a_pDesc->Name              = Value.m_strName.c_str();
                a_pDesc->Semantic          = Value.m_strSemantic.empty() ? nullptr : Value.m_strSemantic.c_str();
                a_pDesc->Class             = static_cast<D3DXPARAMETER_CLASS>(Value.m_u32Class);
                a_pDesc->Type              = static_cast<D3DXPARAMETER_TYPE>(Value.m_u32Type);
                a_pDesc->Rows              = Value.m_u32Rows;
                a_pDesc->Columns           = Value.m_u32Columns;
                a_pDesc->Elements          = Value.m_u32Elements;
                a_pDesc->Annotations       = static_cast<TSU32>(Value.m_arrAnnotations.size());
                a_pDesc->StructMembers     = static_cast<TSU32>(Value.m_arrMembers.size());
                a_pDesc->Flags             = 0;
                a_pDesc->Bytes             = BytesOf(Value);
                return D3D_OK;
            }

            HRESULT GetTechniqueDesc(D3DXHANDLE a_hTechnique, D3DXTECHNIQUE_DESC * a_pDesc) override
            {
                SHandleInfo const * pInfo = Find(a_hTechnique);
                if (!a_pDesc || !pInfo || pInfo->m_enuKind != EHandle::Technique)
                    return D3DERR_INVALIDCALL;
                SEffectTechnique const & Technique = m_Data.m_arrTechniques[pInfo->m_u32Technique];
                a_pDesc->Name        = Technique.m_strName.empty() ? nullptr : Technique.m_strName.c_str();
                a_pDesc->Passes      = static_cast<TSU32>(Technique.m_arrPasses.size());
                a_pDesc->Annotations = static_cast<TSU32>(Technique.m_arrAnnotations.size());
                return D3D_OK;
            }

            HRESULT GetPassDesc(D3DXHANDLE a_hPass, D3DXPASS_DESC * a_pDesc) override
            {
                SHandleInfo const * pInfo = Find(a_hPass);
                if (!a_pDesc || !pInfo || pInfo->m_enuKind != EHandle::Pass)
                    return D3DERR_INVALIDCALL;
                SEffectPass const & Pass       = PassOf(*pInfo);
                a_pDesc->Name                  = Pass.m_strName.empty() ? nullptr : Pass.m_strName.c_str();
                a_pDesc->Annotations           = static_cast<TSU32>(Pass.m_arrAnnotations.size());
                a_pDesc->pVertexShaderFunction = nullptr;
                a_pDesc->pPixelShaderFunction  = nullptr;
                // Walks the pass's states to find its shaders. A shader state set to "no shader"
                // gives null, the same as a pass that does not mention that shader kind. If a pass
                // sets one kind twice, the later state wins here, which matches the order in which
                // BeginPass applies them. The code pointers refer to the effect's own tokens.
                for (SEffectState const & State : Pass.m_arrStates)
                {
                    if (State.m_u32Kind == EEffectState_Render)
                        continue;
                    TSU32 const * pFunction = State.m_u32Value == g_u32NoEffectShader
                                                  ? nullptr
                                                  : m_Data.m_arrShaders[State.m_u32Value].m_arrTokens.data();
                    (State.m_u32Kind == EEffectState_VertexShader ? a_pDesc->pVertexShaderFunction
                                                                  : a_pDesc->pPixelShaderFunction) = pFunction;
                }
                return D3D_OK;
            }

            // A null parent lists the top-level parameters and a structure lists its members;
            // other parents have no children. An index past the end gives null, so a caller can
            // count upward until null comes back.
            D3DXHANDLE GetParameter(D3DXHANDLE a_hParent, TSU32 a_u32Index) override
            {
                std::vector<SEffectValue> const * pList = ChildrenOf(a_hParent);
                if (!pList || a_u32Index >= pList->size())
                    return nullptr;
                return Handle(&(*pList)[a_u32Index]);
            }

            D3DXHANDLE GetParameterByName(D3DXHANDLE a_hParent, char const * a_pcName) override
            {
                std::vector<SEffectValue> const * pList = ChildrenOf(a_hParent);
                if (!pList || !a_pcName)
                    return nullptr;
                // Names are compared with regard to case, unlike semantics below. The first match
                // wins, and a dotted path is not split: a member is found by asking again with its
                // structure as the parent.
                for (SEffectValue const & Parameter : *pList)
                    if (Parameter.m_strName == a_pcName)
                        return Handle(&Parameter);
                return nullptr;
            }

            D3DXHANDLE GetParameterBySemantic(D3DXHANDLE a_hParent, char const * a_pcSemantic) override
            {
                std::vector<SEffectValue> const * pList = ChildrenOf(a_hParent);
                if (!pList || !a_pcSemantic)
                    return nullptr;
                // Semantics are matched without regard to case, so "WorldViewProj" finds
                // "WORLDVIEWPROJ". Parameters without a semantic are passed over first, so that an
                // empty search string does not match one of them.
                for (SEffectValue const & Parameter : *pList)
                    if (!Parameter.m_strSemantic.empty() &&
                        strcasecmp(Parameter.m_strSemantic.c_str(), a_pcSemantic) == 0)
                        return Handle(&Parameter);
                return nullptr;
            }

            D3DXHANDLE GetTechnique(TSU32 a_u32Index) override
            {
                return a_u32Index < m_Data.m_arrTechniques.size() ? Handle(&m_Data.m_arrTechniques[a_u32Index])
                                                                  : nullptr;
            }

            D3DXHANDLE GetTechniqueByName(char const * a_pcName) override
            {
                if (!a_pcName)
                    return nullptr;
                // An unnamed technique is stored with an empty name, which GetTechniqueDesc
                // reports as null. The comparison here works on the stored name and returns the
                // first technique that has it.
                for (SEffectTechnique const & Technique : m_Data.m_arrTechniques)
                    if (Technique.m_strName == a_pcName)
                        return Handle(&Technique);
                return nullptr;
            }

            D3DXHANDLE GetPass(D3DXHANDLE a_hTechnique, TSU32 a_u32Index) override
            {
                SHandleInfo const * pInfo = Find(a_hTechnique);
                if (!pInfo || pInfo->m_enuKind != EHandle::Technique)
                    return nullptr;
                std::vector<SEffectPass> const & arrPasses = m_Data.m_arrTechniques[pInfo->m_u32Technique].m_arrPasses;
                return a_u32Index < arrPasses.size() ? Handle(&arrPasses[a_u32Index]) : nullptr;
            }

            D3DXHANDLE GetPassByName(D3DXHANDLE a_hTechnique, char const * a_pcName) override
            {
                SHandleInfo const * pInfo = Find(a_hTechnique);
                if (!pInfo || pInfo->m_enuKind != EHandle::Technique || !a_pcName)
                    return nullptr;
                for (SEffectPass const & Pass : m_Data.m_arrTechniques[pInfo->m_u32Technique].m_arrPasses)
                    if (Pass.m_strName == a_pcName)
                        return Handle(&Pass);
                return nullptr;
            }

            // Accepts a parameter, a technique or a pass as the object. The handle returned can be
            // read with the Get methods but not written, as Writable and the setters' kind checks
            // refuse annotations.
            D3DXHANDLE GetAnnotation(D3DXHANDLE a_hObject, TSU32 a_u32Index) override
            {
                std::vector<SEffectValue> const * pAnnotations = AnnotationsOf(a_hObject);
                return pAnnotations && a_u32Index < pAnnotations->size() ? Handle(&(*pAnnotations)[a_u32Index])
                                                                         : nullptr;
            }

            D3DXHANDLE GetAnnotationByName(D3DXHANDLE a_hObject, char const * a_pcName) override
            {
                std::vector<SEffectValue> const * pAnnotations = AnnotationsOf(a_hObject);
                if (!pAnnotations || !a_pcName)
                    return nullptr;
                for (SEffectValue const & Annotation : *pAnnotations)
                    if (Annotation.m_strName == a_pcName)
                        return Handle(&Annotation);
                return nullptr;
            }

            // --- values ---

            HRESULT SetValue(D3DXHANDLE a_hParameter, void const * a_pData, TSU32 a_u32Bytes) override
            {
                CCall Call(ECall::Effect_SetValue, Ptr(a_hParameter), a_u32Bytes);
                // An injected result stands in for the whole call: it is returned before the
                // parameter is looked up or anything is stored. The other calls that test
                // Injected() follow the same pattern, so new work belongs below this test.
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SEffectValue * pValue = Writable(a_hParameter);
                if (!pValue || !a_pData || !pValue->IsNumeric())
                    return Call.Invalid();
                // The size must equal the value's exactly, or be D3DX_DEFAULT for "the whole
                // value". A float4 parameter takes 16 bytes: 12 or 20 are refused. GetValue is
                // looser and takes a larger size.
                if (a_u32Bytes != D3DX_DEFAULT && a_u32Bytes != pValue->m_arrValue.size())
                    return Call.Invalid();
                // The bytes are copied as they are, with no conversion to the parameter's type,
                // unlike the array setters, which go through Store. The caller must supply them in
                // the parameter's own type and layout: rows one after another for a matrix.
                std::memcpy(pValue->m_arrValue.data(), a_pData, pValue->m_arrValue.size());
                Touch(a_hParameter);
                return Call.Done(D3D_OK);
            }

            HRESULT GetValue(D3DXHANDLE a_hParameter, void * a_pData, TSU32 a_u32Bytes) override
            {
                CCall Call(ECall::Effect_GetValue, Ptr(a_hParameter), a_u32Bytes);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SHandleInfo const * pInfo = Find(a_hParameter);
                // The target may be larger than the value, and the copy below moves just the
                // value's own bytes. D3DX_DEFAULT passes this test as well, being the largest
                // 32-bit number. Annotations are accepted, since reading them is allowed.
                if (!pInfo || !pInfo->m_pValue || !a_pData || !pInfo->m_pValue->IsNumeric() ||
                    a_u32Bytes < pInfo->m_pValue->m_arrValue.size())
                    return Call.Invalid();
                std::memcpy(a_pData, pInfo->m_pValue->m_arrValue.data(), pInfo->m_pValue->m_arrValue.size());
                return Call.Done(D3D_OK);
            }

            HRESULT SetBoolArray(D3DXHANDLE a_hParameter, TSI32 const * a_piValues, TSU32 a_u32Count) override
            {
                // The typed setters hand SetComponents a function that yields component i as a
                // double. A 32-bit integer and a float both fit a double exactly, so the detour
                // loses nothing. The function reads the source array, so the null test travels
                // along and is checked before the function is first called.
                return SetComponents(
                    a_hParameter, a_u32Count, [&](TSU32 i) { return a_piValues[i] ? 1.0 : 0.0; },
                    a_piValues != nullptr);
            }
            HRESULT GetBoolArray(D3DXHANDLE a_hParameter, TSI32 * a_piValues, TSU32 a_u32Count) override
            {
                return GetComponents(
                    a_hParameter, a_u32Count,
                    [&](TSU32 i, double a_dValue) { a_piValues[i] = a_dValue != 0.0 ? 1 : 0; }, a_piValues != nullptr);
            }
            HRESULT SetIntArray(D3DXHANDLE a_hParameter, TSI32 const * a_piValues, TSU32 a_u32Count) override
            {
                return SetComponents(
                    a_hParameter, a_u32Count, [&](TSU32 i) { return static_cast<double>(a_piValues[i]); },
                    a_piValues != nullptr);
            }
            HRESULT GetIntArray(D3DXHANDLE a_hParameter, TSI32 * a_piValues, TSU32 a_u32Count) override
            {
                // A float parameter read as integers is cut toward zero: 2.9 gives 2 and -2.9
                // gives -2. Numbers outside the range and NaN give 0x80000000.
                return GetComponents(
                    a_hParameter, a_u32Count, [&](TSU32 i, double a_dValue) { a_piValues[i] = IntOfNumber(a_dValue); },
                    a_piValues != nullptr);
            }
            HRESULT SetFloatArray(D3DXHANDLE a_hParameter, TSF32 const * a_pfValues, TSU32 a_u32Count) override
            {
                return SetComponents(
                    a_hParameter, a_u32Count, [&](TSU32 i) { return static_cast<double>(a_pfValues[i]); },
                    a_pfValues != nullptr);
            }
            HRESULT GetFloatArray(D3DXHANDLE a_hParameter, TSF32 * a_pfValues, TSU32 a_u32Count) override
            {
                return GetComponents(
                    a_hParameter, a_u32Count,
                    [&](TSU32 i, double a_dValue) { a_pfValues[i] = static_cast<TSF32>(a_dValue); },
                    a_pfValues != nullptr);
            }

            HRESULT SetVectorArray(D3DXHANDLE a_hParameter, TSF32 const * a_pfVectors, TSU32 a_u32Count) override
            {
                // The source index counts four floats per vector whatever the parameter's width.
                // For a float3 array the second vector starts at source float 4, and its fourth
                // float is ignored.
                return VectorAccess(a_hParameter, a_u32Count, a_pfVectors != nullptr, true,
                                    [&](SEffectValue & a_Value, TSU32 a_u32Component, TSU32 a_u32Source)
                                    { Store(a_Value, a_u32Component, a_pfVectors[a_u32Source]); });
            }
            HRESULT GetVectorArray(D3DXHANDLE a_hParameter, TSF32 * a_pfVectors, TSU32 a_u32Count) override
            {
                // Clears four floats, 16 bytes, per vector before reading, because VectorAccess
                // writes just as many as the parameter has columns. A float2 holding 5 and 6 comes
                // back as 5, 6, 0, 0.
                if (a_pfVectors)
                    std::memset(a_pfVectors, 0, 16 * static_cast<size_t>(a_u32Count));
                return VectorAccess(a_hParameter, a_u32Count, a_pfVectors != nullptr, false,
                                    [&](SEffectValue & a_Value, TSU32 a_u32Component, TSU32 a_u32Target)
                                    { a_pfVectors[a_u32Target] = static_cast<TSF32>(Load(a_Value, a_u32Component)); });
            }

            HRESULT SetMatrixArray(D3DXHANDLE a_hParameter, D3DMATRIX const * a_pMatrices, TSU32 a_u32Count) override
            {
                return SetMatrices(a_hParameter, a_pMatrices, a_u32Count, false);
            }
            HRESULT GetMatrixArray(D3DXHANDLE a_hParameter, D3DMATRIX * a_pMatrices, TSU32 a_u32Count) override
            {
                return GetMatrices(a_hParameter, a_pMatrices, a_u32Count, false);
            }
            HRESULT SetMatrixTransposeArray(D3DXHANDLE a_hParameter, D3DMATRIX const * a_pMatrices,
                                            TSU32 a_u32Count) override
            {
                return SetMatrices(a_hParameter, a_pMatrices, a_u32Count, true);
            }
            HRESULT GetMatrixTransposeArray(D3DXHANDLE a_hParameter, D3DMATRIX * a_pMatrices, TSU32 a_u32Count) override
            {
                return GetMatrices(a_hParameter, a_pMatrices, a_u32Count, true);
            }

            HRESULT GetString(D3DXHANDLE a_hParameter, char const ** a_ppcText) override
            {
                SHandleInfo const * pInfo = Find(a_hParameter);
                if (!pInfo || !pInfo->m_pValue || !a_ppcText || pInfo->m_pValue->m_u32Type != D3DXPT_STRING)
                    return D3DERR_INVALIDCALL;
                // The text with a terminator, kept beside the value.
                std::string & strText = m_mapStrings[pInfo->m_pValue];
                // Rebuilds the kept copy on each call, as the value's bytes are not relied on to
                // end with a terminator. The pointer handed out belongs to the effect and holds
                // until the same string is asked for again or the effect goes. Entries for other
                // strings do not disturb it, since an unordered_map does not move its elements
                // when it grows.
                strText.assign(pInfo->m_pValue->m_arrValue.begin(), pInfo->m_pValue->m_arrValue.end());
                *a_ppcText = strText.c_str();
                return D3D_OK;
            }

            HRESULT SetTexture(D3DXHANDLE a_hParameter, IDirect3DBaseTexture9 * a_pTexture) override
            {
                CCall Call(ECall::Effect_SetTexture, Ptr(a_hParameter), Ptr(a_pTexture));
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SHandleInfo const * pInfo = Find(a_hParameter);
                // Textures live in m_arrTextures by parameter index and not in the value's bytes,
                // so just a parameter handle has a slot here. The kind is tested before m_pValue
                // is used because it is null for techniques and passes.
                if (!pInfo || pInfo->m_enuKind != EHandle::Parameter || !pInfo->m_pValue->IsTexture())
                    return Call.Invalid();
                IDirect3DBaseTexture9 *& pHeld = m_arrTextures[pInfo->m_u32Parameter];
                // The new texture is referenced before the old one is released. If both are the
                // same object and the effect holds its last reference, the other order would
                // destroy it before it is stored again. A null texture is allowed and empties the
                // slot.
                if (a_pTexture)
                    a_pTexture->AddRef();
                if (pHeld)
                    pHeld->Release();
                pHeld = a_pTexture;
                // The texture reaches the device with the next upload. Inside a pass that means
                // CommitChanges; outside one, the next BeginPass sends it.
                MarkDirty(pInfo->m_u32Parameter);
                return Call.Done(D3D_OK);
            }

            HRESULT GetTexture(D3DXHANDLE a_hParameter, IDirect3DBaseTexture9 ** a_ppTexture) override
            {
                SHandleInfo const * pInfo = Find(a_hParameter);
                if (!a_ppTexture || !pInfo || pInfo->m_enuKind != EHandle::Parameter || !pInfo->m_pValue->IsTexture())
                    return D3DERR_INVALIDCALL;
                *a_ppTexture = m_arrTextures[pInfo->m_u32Parameter];
                // The caller receives a reference of its own and must release it. An empty slot
                // gives a null texture and still succeeds.
                if (*a_ppTexture)
                    (*a_ppTexture)->AddRef();
                return D3D_OK;
            }

            // --- techniques and passes ---

            HRESULT GetPool(ID3DXEffectPool ** a_ppPool) override
            {
                if (!a_ppPool)
                    return D3DERR_INVALIDCALL;
                *a_ppPool = m_pPool;
                // As with GetTexture, the caller gets its own reference. An effect made without a
                // pool reports null and success.
                if (m_pPool)
                    m_pPool->AddRef();
                return D3D_OK;
            }

            HRESULT SetTechnique(D3DXHANDLE a_hTechnique) override
            {
                CCall Call(ECall::Effect_SetTechnique, Ptr(a_hTechnique));
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SHandleInfo const * pInfo = Find(a_hTechnique);
                // The technique cannot change between Begin and End. BeginPass, CommitChanges and
                // the pass index all refer to m_u32Technique, and the states saved by Begin are
                // those of the technique chosen then.
                if (!pInfo || pInfo->m_enuKind != EHandle::Technique || m_bBegun)
                    return Call.Invalid();
                m_u32Technique = pInfo->m_u32Technique;
                return Call.Done(D3D_OK);
            }

            D3DXHANDLE GetCurrentTechnique() override { return Handle(&m_Data.m_arrTechniques[m_u32Technique]); }

            HRESULT ValidateTechnique(D3DXHANDLE a_hTechnique) override
            {
                CCall Call(ECall::Effect_ValidateTechnique, Ptr(a_hTechnique));
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SHandleInfo const * pInfo = Find(a_hTechnique);
                if (!pInfo || pInfo->m_enuKind != EHandle::Technique)
                    return Call.Invalid();
                // A technique is valid when each shader its passes name was created at
                // construction. The result rests on that alone: render states are not tried, and
                // nothing is sent to the device.
                for (SEffectPass const & Pass : m_Data.m_arrTechniques[pInfo->m_u32Technique].m_arrPasses)
                    if (!ShadersCreated(Pass))
                        return Call.Done(E_FAIL);
                return Call.Done(D3D_OK);
            }

            TSI32 IsParameterUsed(D3DXHANDLE a_hParameter, D3DXHANDLE a_hTechnique) override
            {
                SHandleInfo const * pParameter = Find(a_hParameter);
                SHandleInfo const * pTechnique = Find(a_hTechnique);
                if (!pParameter || pParameter->m_enuKind != EHandle::Parameter || !pTechnique ||
                    pTechnique->m_enuKind != EHandle::Technique)
                    return 0;
                for (SEffectPass const & Pass : m_Data.m_arrTechniques[pTechnique->m_u32Technique].m_arrPasses)
                    for (SEffectState const & State : Pass.m_arrStates)
                    {
                        if (State.m_u32Kind == EEffectState_Render || State.m_u32Value == g_u32NoEffectShader)
                            continue;
                        // A parameter is used when it feeds a constant of one of the technique's
                        // shaders, or when it is the texture behind a sampler they read. A
                        // structure member is answered for its top-level parameter, whose index it
                        // carries. An unset texture index is 0xFFFFFFFF and matches no parameter.
                        for (SBinding const & Binding : m_arrShaders[State.m_u32Value].m_arrBindings)
                            if (Binding.m_u32Parameter == pParameter->m_u32Parameter ||
                                Binding.m_u32Texture == pParameter->m_u32Parameter)
                                return 1;
                    }
                return 0;
            }

            // Opens the sequence Begin, then BeginPass and EndPass for the passes wanted, then
            // End. m_bBegun and m_iPass hold the place in it, and a call out of turn is refused
            // without changing either. Begin applies no state itself; it reports the number of
            // passes and records what End must restore.
            HRESULT Begin(TSU32 * a_pu32Passes, TSU32 a_u32Flags) override
            {
                CCall Call(ECall::Effect_Begin, a_u32Flags);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (m_bBegun)
                    return Call.Invalid();
                SEffectTechnique const & Technique = m_Data.m_arrTechniques[m_u32Technique];
                if (a_pu32Passes)
                    *a_pu32Passes = static_cast<TSU32>(Technique.m_arrPasses.size());
                m_bBegun = true;
                m_iPass  = -1;
                // Emptied so that a Begin that saves nothing leaves nothing for End to put back.
                m_arrSavedStates.clear();
                // D3DXFX_DONOTSAVESTATE switches off saving altogether, shaders included.
                // D3DXFX_DONOTSAVESHADERSTATE leaves out the shaders and still saves the render
                // states.
                if (!(a_u32Flags & D3DXFX_DONOTSAVESTATE))
                    SaveStates(Technique, !(a_u32Flags & D3DXFX_DONOTSAVESHADERSTATE));
                return Call.Done(D3D_OK);
            }

            HRESULT BeginPass(TSU32 a_u32Pass) override
            {
                CCall Call(ECall::Effect_BeginPass, a_u32Pass);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SEffectTechnique const & Technique = m_Data.m_arrTechniques[m_u32Technique];
                // One pass at a time: m_iPass is -1 between passes, so a second BeginPass without
                // EndPass is refused.
                if (!m_bBegun || m_iPass >= 0 || a_u32Pass >= Technique.m_arrPasses.size())
                    return Call.Invalid();
                SEffectPass const & Pass = Technique.m_arrPasses[a_u32Pass];
                // Tested before anything is applied, so that a pass with a missing shader changes
                // no state and does not become the current pass. The caller then goes on without
                // EndPass.
                if (!ShadersCreated(Pass))
                    return Call.Done(E_FAIL);
                // The pass counts as begun from here on, even if a state below fails. After such a
                // failure EndPass is still needed, since End refuses to run while a pass is open.
                m_iPass        = static_cast<TSI32>(a_u32Pass);
                HRESULT Result = D3D_OK;
                // The states are applied in the order of the pass. A failure does not stop the
                // loop: the remaining states are still sent, and the first failure is the one
                // reported.
                for (SEffectState const & State : Pass.m_arrStates)
                {
                    HRESULT StateResult = D3D_OK;
                    if (State.m_u32Kind == EEffectState_Render)
                        StateResult =
                            SetRenderState(static_cast<D3DRENDERSTATETYPE>(State.m_u32Index), State.m_u32Value);
                    else
                        StateResult = BindShader(State.m_u32Kind, State.m_u32Value == g_u32NoEffectShader
                                                                      ? nullptr
                                                                      : m_arrShaders[State.m_u32Value].m_pObject);
                    if (FAILED(StateResult) && SUCCEEDED(Result))
                        Result = StateResult;
                }
                // Uploads every binding of the pass, not just changed ones, because another pass
                // or effect may have written the same registers since. It runs even after a failed
                // state, and its result counts when the states themselves went well.
                HRESULT const UploadResult = Upload(Pass, true);
                return Call.Done(FAILED(Result) ? Result : UploadResult);
            }

            HRESULT CommitChanges() override
            {
                CCall Call(ECall::Effect_CommitChanges);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                // Valid just between BeginPass and EndPass. It sends the bindings whose parameters
                // were set since the last upload and leaves the pass's render states, shaders and
                // sampler states alone.
                if (m_iPass < 0)
                    return Call.Invalid();
                return Call.Done(Upload(m_Data.m_arrTechniques[m_u32Technique].m_arrPasses[m_iPass], false));
            }

            HRESULT EndPass() override
            {
                CCall Call(ECall::Effect_EndPass);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (m_iPass < 0)
                    return Call.Invalid();
                // Closes the pass without touching the device: the states it set stay in force
                // until another pass overwrites them or End restores the saved ones.
                m_iPass = -1;
                return Call.Done(D3D_OK);
            }

            HRESULT End() override
            {
                CCall Call(ECall::Effect_End);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (!m_bBegun || m_iPass >= 0)
                    return Call.Invalid();
                // Cleared before the restoring starts, so a restore that fails still ends the
                // sequence and the effect can begin again.
                m_bBegun       = false;
                HRESULT Result = D3D_OK;
                for (SSaved const & Saved : m_arrSavedStates)
                {
                    // Restoring takes the same route as applying, through the state manager if one
                    // is set. A manager therefore also sees the old values come back and can keep
                    // its own record in step.
                    HRESULT const StateResult = SetRenderState(Saved.m_enuState, Saved.m_u32Value);
                    if (FAILED(StateResult) && SUCCEEDED(Result))
                        Result = StateResult;
                }
                m_arrSavedStates.clear();
                for (SSaved & Saved : m_arrSavedShaders)
                {
                    // For a saved shader m_u32Value holds the shader kind, which tells BindShader
                    // which interface to use. A null shader is bound as well, which puts back the
                    // state of having none.
                    HRESULT const ShaderResult = BindShader(Saved.m_u32Value, Saved.m_pShader);
                    if (FAILED(ShaderResult) && SUCCEEDED(Result))
                        Result = ShaderResult;
                    // Gives back the reference that the device's Get call added in SaveStates. It
                    // comes after the binding, so that the shader is still alive when it is handed
                    // over.
                    if (Saved.m_pShader)
                        Saved.m_pShader->Release();
                }
                m_arrSavedShaders.clear();
                return Call.Done(Result);
            }

            HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) override
            {
                if (!a_ppDevice || !GetOwner())
                    return D3DERR_INVALIDCALL;
                *a_ppDevice = GetOwner();
                (*a_ppDevice)->AddRef();
                return D3D_OK;
            }

            HRESULT OnLostDevice() override
            {
                CCall Call(ECall::Effect_OnLostDevice);
                // The effect has nothing to give up when the device is lost: the textures belong
                // to the caller's parameters and the shaders are kept. The call exists to take an
                // injected result.
                return Call.Done(Call.Injected() ? Call.Injection() : D3D_OK);
            }
            HRESULT OnResetDevice() override
            {
                CCall Call(ECall::Effect_OnResetDevice);
                return Call.Done(Call.Injected() ? Call.Injection() : D3D_OK);
            }

            HRESULT SetStateManager(ID3DXEffectStateManager * a_pManager) override
            {
                m_pManager = a_pManager;
                return D3D_OK;
            }
            HRESULT GetStateManager(ID3DXEffectStateManager ** a_ppManager) override
            {
                if (!a_ppManager)
                    return D3DERR_INVALIDCALL;
                *a_ppManager = m_pManager;
                return D3D_OK;
            }

        private:
            // One saved item, used in two ways. For a render state m_enuState and m_u32Value are
            // the state and its value; for a shader m_u32Value is the kind and m_pShader the
            // object, with m_enuState left unused. The two uses are kept in separate lists, which
            // is how End tells them apart.
            struct SSaved
            {
                D3DRENDERSTATETYPE m_enuState = D3DRS_ZENABLE;
                TSU32              m_u32Value = 0; // the state's value, or the shader state kind
                IUnknown *         m_pShader  = nullptr;
            };

            static std::uintptr_t Ptr(void const * a_p) { return reinterpret_cast<std::uintptr_t>(a_p); }
            // A handle is simply the object's address, passed as an opaque pointer. It must not be
            // read as text, and it is meaningful to this effect alone.
            static D3DXHANDLE     Handle(void const * a_p) { return static_cast<D3DXHANDLE>(a_p); }

            void AddHandle(void const * a_pObject, SHandleInfo const & a_Info)
            {
                m_mapHandles.Insert(a_pObject, a_Info);
            }
            // A structure's members are parameters of their own handles; a
            // change to one marks the structure's top parameter.
            void AddMembers(SEffectValue & a_Value, TSU32 a_u32Parameter)
            {
                // Recurses, so a structure within a structure is covered too. The index of the
                // top-level parameter is passed down unchanged: setting member "Light.Color" marks
                // "Light".
                for (SEffectValue & Member : a_Value.m_arrMembers)
                {
                    AddHandle(&Member, {EHandle::Parameter, &Member, a_u32Parameter});
                    AddMembers(Member, a_u32Parameter);
                }
            }

            // The top parameters for a null parent, a structure's members,
            // else null.
            std::vector<SEffectValue> const * ChildrenOf(D3DXHANDLE a_hParent) const
            {
                if (!a_hParent)
                    return &m_Data.m_arrParameters;
                SHandleInfo const * pInfo = Find(a_hParent);
                if (!pInfo || pInfo->m_enuKind != EHandle::Parameter || !pInfo->m_pValue->IsStruct())
                    return nullptr;
                return &pInfo->m_pValue->m_arrMembers;
            }

            // The size reported in the parameter description. A structure sums its members, nested
            // ones included. A value that is not numeric counts 4 bytes per element, with an
            // element count of 0 meaning a single one: one texture gives 4, an array of three
            // gives 12.
            static TSU32 BytesOf(SEffectValue const & a_Value)
            {
                if (a_Value.IsStruct())
                {
                    TSU32 u32Bytes = 0;
                    for (SEffectValue const & Member : a_Value.m_arrMembers)
                        u32Bytes += BytesOf(Member);
                    return u32Bytes;
                }
                return a_Value.IsNumeric() ? 4 * a_Value.GetComponents()
                                           : 4 * (a_Value.m_u32Elements ? a_Value.m_u32Elements : 1);
            }

            void AddAnnotations(std::vector<SEffectValue> & a_arrAnnotations)
            {
                // Annotations get the kind that Writable refuses, and no parameter index, since
                // nothing about them is uploaded or marked dirty.
                for (SEffectValue & Annotation : a_arrAnnotations)
                    AddHandle(&Annotation, {EHandle::Annotation, &Annotation});
            }

            // The one way from a handle to its object. An address that was not registered gives
            // null, so callers test the result before using it.
            SHandleInfo const * Find(D3DXHANDLE a_hHandle) const
            {
                return m_mapHandles.Find(static_cast<void const *>(a_hHandle));
            }

            SEffectPass const & PassOf(SHandleInfo const & a_Info) const
            {
                return m_Data.m_arrTechniques[a_Info.m_u32Technique].m_arrPasses[a_Info.m_u32Pass];
            }

            std::vector<SEffectValue> const * AnnotationsOf(D3DXHANDLE a_hObject) const
            {
                SHandleInfo const * pInfo = Find(a_hObject);
                // An annotation has no annotations of its own. For parameters the list sits in the
                // value, for techniques and passes it was stored in the info by the constructor.
                if (!pInfo || pInfo->m_enuKind == EHandle::Annotation)
                    return nullptr;
                return pInfo->m_enuKind == EHandle::Parameter ? &pInfo->m_pValue->m_arrAnnotations
                                                              : pInfo->m_pAnnotations;
            }

            // Only parameters take values; annotations are read-only.
            SEffectValue * Writable(D3DXHANDLE a_hParameter)
            {
                SHandleInfo const * pInfo = Find(a_hParameter);
                return pInfo && pInfo->m_enuKind == EHandle::Parameter ? pInfo->m_pValue : nullptr;
            }
            // The handle must already have been checked, as the result of Find is used without a
            // test. The callers reach this line just after resolving the same handle.
            void Touch(D3DXHANDLE a_hParameter) { MarkDirty(Find(a_hParameter)->m_u32Parameter); }
            // A parameter set since the last upload, listed once.
            void MarkDirty(TSU32 a_u32Parameter)
            {
                // The flag keeps the list free of duplicates: setting one parameter a hundred
                // times between uploads leaves one entry. Flag and list must change together, as
                // Upload clears the flags by walking the list, and a flag missing from it would
                // stay set.
                if (m_arrDirty[a_u32Parameter])
                    return;
                m_arrDirty[a_u32Parameter] = 1;
                m_arrDirtyList.push_back(a_u32Parameter);
            }

            // Reads a component as a number whatever its stored type: float components through
            // Float, others as signed integers. A stored bool thus reads as the integer it holds.
            // The index counts 4-byte components from the start of the value, across elements, and
            // must be in range.
            static double Load(SEffectValue const & a_Value, TSU32 a_u32Component)
            {
                TSU32 u32Bits;
                std::memcpy(&u32Bits, a_Value.m_arrValue.data() + 4 * static_cast<size_t>(a_u32Component), 4);
                if (a_Value.m_u32Type == D3DXPT_FLOAT)
                    return Float(u32Bits);
                return static_cast<double>(static_cast<TSI32>(u32Bits));
            }
            // Converts to the parameter's own type, the counterpart of Load. The number 2.7 is
            // stored as its float bits in a float parameter, as 2 in an int and as 1 in a bool.
            // The caller checks the index beforehand.
            static void Store(SEffectValue & a_Value, TSU32 a_u32Component, double a_dValue)
            {
                TSU32 u32Bits = 0;
                if (a_Value.m_u32Type == D3DXPT_FLOAT)
                    u32Bits = Bits(static_cast<TSF32>(a_dValue));
                else if (a_Value.m_u32Type == D3DXPT_INT)
                    u32Bits = static_cast<TSU32>(IntOfNumber(a_dValue));
                else
                    u32Bits = a_dValue != 0.0 ? 1u : 0u;
                std::memcpy(a_Value.m_arrValue.data() + 4 * static_cast<size_t>(a_u32Component), &u32Bits, 4);
            }

            template <typename F>
            HRESULT SetComponents(D3DXHANDLE a_hParameter, TSU32 a_u32Count, F const & a_Get, bool a_bData)
            {
                CCall Call(ECall::Effect_SetValue, Ptr(a_hParameter), a_u32Count);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SEffectValue * pValue = Writable(a_hParameter);
                // A count smaller than the parameter is allowed and changes just the leading
                // components: two floats into a float4 leave z and w as they were. A larger count
                // is refused before anything is written, so there is no partial result on failure.
                if (!pValue || !a_bData || !pValue->IsNumeric() || a_u32Count > pValue->GetComponents())
                    return Call.Invalid();
                for (TSU32 i = 0; i < a_u32Count; ++i)
                    Store(*pValue, i, a_Get(i));
                Touch(a_hParameter);
                return Call.Done(D3D_OK);
            }

            // The reading twin of SetComponents: each component goes through Load to a double, and
            // a_Put converts it to the caller's type. Annotations are accepted here because
            // nothing is written.
            template <typename F>
            HRESULT GetComponents(D3DXHANDLE a_hParameter, TSU32 a_u32Count, F const & a_Put, bool a_bData)
            {
                CCall Call(ECall::Effect_GetValue, Ptr(a_hParameter), a_u32Count);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SHandleInfo const * pInfo = Find(a_hParameter);
                if (!pInfo || !pInfo->m_pValue || !a_bData || !pInfo->m_pValue->IsNumeric() ||
                    a_u32Count > pInfo->m_pValue->GetComponents())
                    return Call.Invalid();
                for (TSU32 i = 0; i < a_u32Count; ++i)
                    a_Put(i, Load(*pInfo->m_pValue, i));
                return Call.Done(D3D_OK);
            }

            // Vectors of a scalar or vector parameter: one per element, four
            // floats each, of which the parameter's columns count.
            template <typename F>
            HRESULT VectorAccess(D3DXHANDLE a_hParameter, TSU32 a_u32Count, bool a_bData, bool a_bSet, F const & a_Do)
            {
                CCall Call(a_bSet ? ECall::Effect_SetValue : ECall::Effect_GetValue, Ptr(a_hParameter), a_u32Count);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SHandleInfo const * pInfo = Find(a_hParameter);
                // The kind is tested just when setting, so an annotation can be read but not
                // written. Because one body serves both directions it hands out a non-const value,
                // and this test is what guards the read-only ones.
                if (!pInfo || !pInfo->m_pValue || (a_bSet && pInfo->m_enuKind != EHandle::Parameter) || !a_bData)
                    return Call.Invalid();
                SEffectValue & Value = *pInfo->m_pValue;
                // An element count of 0 marks a parameter that is not an array, which is treated
                // as one vector. Matrices are refused, as their rows would otherwise be mistaken
                // for elements.
                if ((Value.m_u32Class != D3DXPC_SCALAR && Value.m_u32Class != D3DXPC_VECTOR) ||
                    a_u32Count > (Value.m_u32Elements ? Value.m_u32Elements : 1))
                    return Call.Invalid();
                for (TSU32 e = 0; e < a_u32Count; ++e)
                    for (TSU32 c = 0; c < Value.m_u32Columns; ++c)
                        a_Do(Value, e * Value.m_u32Columns + c, 4 * e + c);
                if (a_bSet)
                    Touch(a_hParameter);
                return Call.Done(D3D_OK);
            }

            // Matrices of a matrix parameter: one 4x4 per element, of which
            // the parameter's rows and columns count (swapped when
            // transposed).
            template <typename F>
            HRESULT MatrixAccess(D3DXHANDLE a_hParameter, TSU32 a_u32Count, bool a_bData, bool a_bSet,
                                 bool a_bTranspose, F const & a_Do)
            {
                CCall Call(a_bSet ? ECall::Effect_SetValue : ECall::Effect_GetValue, Ptr(a_hParameter), a_u32Count);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SHandleInfo const * pInfo = Find(a_hParameter);
                if (!pInfo || !pInfo->m_pValue || (a_bSet && pInfo->m_enuKind != EHandle::Parameter) || !a_bData)
                    return Call.Invalid();
                SEffectValue & Value = *pInfo->m_pValue;
                if ((Value.m_u32Class != D3DXPC_MATRIX_ROWS && Value.m_u32Class != D3DXPC_MATRIX_COLUMNS) ||
                    a_u32Count > (Value.m_u32Elements ? Value.m_u32Elements : 1))
                    return Call.Invalid();
                // Components per element. Values are stored row after row for both matrix classes;
                // the difference between them matters later, when UploadBinding maps them to
                // registers.
                TSU32 const u32Size = Value.m_u32Rows * Value.m_u32Columns;
                for (TSU32 e = 0; e < a_u32Count; ++e)
                    for (TSU32 r = 0; r < Value.m_u32Rows; ++r)
                        for (TSU32 c = 0; c < Value.m_u32Columns; ++c)
                            a_Do(Value, e * u32Size + r * Value.m_u32Columns + c, e, a_bTranspose ? c : r,
                                 a_bTranspose ? r : c);
                if (a_bSet)
                    Touch(a_hParameter);
                return Call.Done(D3D_OK);
            }

            HRESULT SetMatrices(D3DXHANDLE a_hParameter, D3DMATRIX const * a_pMatrices, TSU32 a_u32Count,
                                bool a_bTranspose)
            {
                // Cells of the 4x4 source that lie outside the parameter's rows and columns are
                // ignored. A 3x3 parameter takes the upper left corner.
                return MatrixAccess(a_hParameter, a_u32Count, a_pMatrices != nullptr, true, a_bTranspose,
                                    [&](SEffectValue & a_Value, TSU32 a_u32Component, TSU32 e, TSU32 r, TSU32 c)
                                    { Store(a_Value, a_u32Component, a_pMatrices[e].m[r][c]); });
            }
            HRESULT GetMatrices(D3DXHANDLE a_hParameter, D3DMATRIX * a_pMatrices, TSU32 a_u32Count, bool a_bTranspose)
            {
                // Cleared first since the access below fills just the cells the parameter has. A
                // 4x3 parameter comes back with zeros in the fourth column, not with 1 in the
                // corner.
                if (a_pMatrices)
                    std::memset(a_pMatrices, 0, sizeof(D3DMATRIX) * a_u32Count);
                return MatrixAccess(a_hParameter, a_u32Count, a_pMatrices != nullptr, false, a_bTranspose,
                                    [&](SEffectValue & a_Value, TSU32 a_u32Component, TSU32 e, TSU32 r, TSU32 c)
                                    { a_pMatrices[e].m[r][c] = static_cast<TSF32>(Load(a_Value, a_u32Component)); });
            }

            // --- applying ---

            void MakeShaders(CDevice * a_pDevice)
            {
                // Sized once, before the bindings are filled. GatherBindings later keeps pointers
                // into these bindings, so neither this vector nor the binding lists may change
                // after construction.
                m_arrShaders.resize(m_Data.m_arrShaders.size());
                for (size_t s = 0; s < m_Data.m_arrShaders.size(); ++s)
                {
                    SEffectShader const & Code   = m_Data.m_arrShaders[s];
                    SShaderObject &       Object = m_arrShaders[s];
                    // An entry without code, or one the device refuses, keeps a null object.
                    // ShadersCreated looks for exactly that, so the failure surfaces when a pass
                    // wants the shader.
                    if (a_pDevice && !Code.m_arrTokens.empty())
                    {
                        // Kind 1 is created as a pixel shader and other kinds as a vertex shader.
                        // The object is stored as IUnknown, and BindShader casts it back by the
                        // kind of the state that names it, so the two kinds have to agree.
                        if (Code.m_u32Kind == 1)
                        {
                            IDirect3DPixelShader9 * pShader = nullptr;
                            if (SUCCEEDED(a_pDevice->CreatePixelShader(Code.m_arrTokens.data(), &pShader)))
                                Object.m_pObject = pShader;
                        }
                        else
                        {
                            IDirect3DVertexShader9 * pShader = nullptr;
                            if (SUCCEEDED(a_pDevice->CreateVertexShader(Code.m_arrTokens.data(), &pShader)))
                                Object.m_pObject = pShader;
                        }
                    }
                    std::vector<SShaderConstant> arrConstants;
                    // ReadShaderConstants is given no length, so the token count is checked first
                    // and code that fails it is not read further. A shader without readable
                    // constants keeps an empty binding list: it can be bound, but no parameter
                    // feeds it.
                    if (Code.m_arrTokens.empty() ||
                        !CountShaderTokens(Code.m_arrTokens.data(), static_cast<TSU32>(Code.m_arrTokens.size())) ||
                        !ReadShaderConstants(Code.m_arrTokens.data(), arrConstants))
                        continue;
                    for (SShaderConstant & Constant : arrConstants)
                    {
                        SBinding Binding;
                        bool     bFound = false;
                        // Matches by exact name and stops at the first hit. A constant with no
                        // parameter of its name is dropped below, and uploads leave its registers
                        // alone.
                        for (size_t p = 0; p < m_Data.m_arrParameters.size() && !bFound; ++p)
                            if (m_Data.m_arrParameters[p].m_strName == Constant.m_strName)
                            {
                                Binding.m_u32Parameter = static_cast<TSU32>(p);
                                bFound                 = true;
                            }
                        if (!bFound)
                            continue;
                        SEffectValue const & Parameter = m_Data.m_arrParameters[Binding.m_u32Parameter];
                        if (Constant.m_u16RegisterSet == EShaderRegisterSet_Sampler)
                        {
                            // A constant and its parameter must agree in nature: a sampler
                            // register needs a sampler parameter, and the other register sets need
                            // a numeric one. A mismatch drops the binding instead of uploading
                            // bytes with the wrong meaning.
                            if (!Parameter.IsSampler())
                                continue;
                            // Turns the texture name kept in the sampler into a parameter index,
                            // so that setting the texture later marks this binding as changed. If
                            // no texture parameter has that name the index stays 0xFFFFFFFF, and
                            // the upload sets a null texture.
                            for (size_t p = 0; p < m_Data.m_arrParameters.size(); ++p)
                                if (m_Data.m_arrParameters[p].m_strName == Parameter.m_strTexture &&
                                    m_Data.m_arrParameters[p].IsTexture())
                                    Binding.m_u32Texture = static_cast<TSU32>(p);
                        }
                        else if (!Parameter.IsNumeric())
                            continue;
                        // The constant is moved out, its name included, so this must stay behind
                        // the last use of Constant in the round.
                        Binding.m_Constant = std::move(Constant);
                        Object.m_arrBindings.push_back(std::move(Binding));
                    }
                }
            }

            bool ShadersCreated(SEffectPass const & a_Pass) const
            {
                // A state that explicitly names no shader passes, as there is nothing to create.
                // Render states are skipped because their value is not a shader index.
                for (SEffectState const & State : a_Pass.m_arrStates)
                    if (State.m_u32Kind != EEffectState_Render && State.m_u32Value != g_u32NoEffectShader &&
                        !m_arrShaders[State.m_u32Value].m_pObject)
                        return false;
                return true;
            }

            HRESULT SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)
            {
                // With a state manager set, the call goes to it instead of the device, and the
                // effect does not repeat it on the device. The manager decides whether the state
                // is really set. BindShader and UploadBinding choose the same way.
                if (m_pManager)
                    return m_pManager->SetRenderState(a_enuState, a_u32Value);
                return Device() ? Device()->SetRenderState(a_enuState, a_u32Value) : D3DERR_INVALIDCALL;
            }

            HRESULT BindShader(TSU32 a_u32Kind, IUnknown * a_pShader)
            {
                // The pointer must have been stored from the interface of this kind, as the cast
                // does not check it. A null shader stays null through the cast and unbinds that
                // stage.
                if (a_u32Kind == EEffectState_PixelShader)
                {
                    IDirect3DPixelShader9 * pShader = static_cast<IDirect3DPixelShader9 *>(a_pShader);
                    if (m_pManager)
                        return m_pManager->SetPixelShader(pShader);
                    return Device() ? Device()->SetPixelShader(pShader) : D3DERR_INVALIDCALL;
                }
                IDirect3DVertexShader9 * pShader = static_cast<IDirect3DVertexShader9 *>(a_pShader);
                if (m_pManager)
                    return m_pManager->SetVertexShader(pShader);
                return Device() ? Device()->SetVertexShader(pShader) : D3DERR_INVALIDCALL;
            }

            // What Begin keeps to give back at End: the render states the
            // technique sets and, when asked, the shaders bound.
            void SaveStates(SEffectTechnique const & a_Technique, bool a_bShaders)
            {
                if (!Device())
                    return;
                // One flag per render state index and one per shader state kind. They keep an item
                // that several passes set from being saved twice. Nothing has been applied yet at
                // this point, so one reading gives the value to return to.
                bool arrSeen[256]     = {};
                bool arrShaderSeen[3] = {};
                for (SEffectPass const & Pass : a_Technique.m_arrPasses)
                    for (SEffectState const & State : Pass.m_arrStates)
                    {
                        if (State.m_u32Kind == EEffectState_Render)
                        {
                            // The bound keeps the index inside arrSeen. A state numbered 256 or
                            // more is not saved, so End does not restore it.
                            if (State.m_u32Index >= 256 || arrSeen[State.m_u32Index])
                                continue;
                            arrSeen[State.m_u32Index] = true;
                            SSaved Saved;
                            Saved.m_enuState = static_cast<D3DRENDERSTATETYPE>(State.m_u32Index);
                            // Read from the device even when a state manager is set. A state that
                            // cannot be read is left out, so that End does not write back a value
                            // that was not obtained.
                            if (SUCCEEDED(Device()->GetRenderState(Saved.m_enuState, &Saved.m_u32Value)))
                                m_arrSavedStates.push_back(Saved);
                            continue;
                        }
                        if (!a_bShaders || arrShaderSeen[State.m_u32Kind])
                            continue;
                        arrShaderSeen[State.m_u32Kind] = true;
                        SSaved Saved;
                        // For shaders the value field carries the kind, which End passes on to
                        // BindShader.
                        Saved.m_u32Value = State.m_u32Kind;
                        if (State.m_u32Kind == EEffectState_PixelShader)
                        {
                            IDirect3DPixelShader9 * pShader = nullptr;
                            // The Get call adds a reference, which the saved entry takes over and
                            // End or the destructor releases. With no shader bound the pointer
                            // stays null and is saved like that, so that End unbinds the
                            // technique's shader.
                            Device()->GetPixelShader(&pShader);
                            Saved.m_pShader = pShader;
                        }
                        else
                        {
                            IDirect3DVertexShader9 * pShader = nullptr;
                            Device()->GetVertexShader(&pShader);
                            Saved.m_pShader = pShader;
                        }
                        m_arrSavedShaders.push_back(Saved);
                    }
            }

            // The constants (and, for the pixel shader, the samplers) of the
            // pass's shaders that parameters feed: all of them, or those set
            // since the last time.
            HRESULT Upload(SEffectPass const & a_Pass, bool a_bAll)
            {
                // A commit with nothing set since the last one sends nothing.
                if (!a_bAll && m_arrDirtyList.empty())
                    return D3D_OK;
                // Passes are told apart by address, which works because the pass lists do not
                // change after construction. Commits within one pass then reuse the gathered list.
                if (m_pGatheredPass != &a_Pass)
                    GatherBindings(a_Pass);
                HRESULT Result = D3D_OK;
                for (SPassBinding const & Pass : m_arrPassBindings)
                {
                    SBinding const & Binding = *Pass.m_pBinding;
                    // A sampler binding is changed when either its own parameter or its texture
                    // was set. The comparison with the array size comes first because an unset
                    // texture index, 0xFFFFFFFF, must not be used as an index.
                    bool const       bDirty  = m_arrDirty[Binding.m_u32Parameter] ||
                                        (Binding.m_u32Texture < m_arrDirty.size() && m_arrDirty[Binding.m_u32Texture]);
                    if (!a_bAll && !bDirty)
                        continue;
                    HRESULT const BindingResult = UploadBinding(Binding, Pass.m_bPixel, a_bAll);
                    // A failed binding does not keep the others from being sent, and the first
                    // failure is the one returned.
                    if (FAILED(BindingResult) && SUCCEEDED(Result))
                        Result = BindingResult;
                }
                // Clears the marks of all changed parameters, also those this pass does not use.
                // Nothing gets lost, as a later BeginPass sends its bindings in full without
                // asking the marks. The marks are cleared after a failure too, so a commit does
                // not try the same values again by itself.
                for (TSU32 const u32Parameter : m_arrDirtyList)
                    m_arrDirty[u32Parameter] = 0;
                m_arrDirtyList.clear();
                return Result;
            }

            // The bindings of a pass's shaders in the order the pass names
            // them, kept for the pass last uploaded: a commit walks them
            // without the pass's render states between.
            void GatherBindings(SEffectPass const & a_Pass)
            {
                m_arrPassBindings.clear();
                // Shaders are walked in state order, so a pass that names its vertex shader first
                // uploads the vertex constants first. The stage is noted with the binding, because
                // the binding alone does not tell which set of registers it addresses.
                for (SEffectState const & State : a_Pass.m_arrStates)
                {
                    if (State.m_u32Kind == EEffectState_Render || State.m_u32Value == g_u32NoEffectShader)
                        continue;
                    bool const bPixel = State.m_u32Kind == EEffectState_PixelShader;
                    for (SBinding const & Binding : m_arrShaders[State.m_u32Value].m_arrBindings)
                        m_arrPassBindings.push_back({&Binding, bPixel});
                }
                m_pGatheredPass = &a_Pass;
            }

            // Sends one binding. Samplers get their texture and, if asked, their states; the rest
            // is laid out as registers in a zeroed block and sent in one call for its register set
            // and stage. The parameter is read through its class, rows, columns and elements, and
            // the constant supplies the first register and the limit.
            HRESULT UploadBinding(SBinding const & a_Binding, bool a_bPixel, bool a_bSamplerStates)
            {
                SShaderConstant const & Constant  = a_Binding.m_Constant;
                SEffectValue const &    Parameter = m_Data.m_arrParameters[a_Binding.m_u32Parameter];
                if (Constant.m_u16RegisterSet == EShaderRegisterSet_Sampler)
                {
                    // Vertex-shader samplers are not bound by the stand-in.
                    if (!a_bPixel)
                        return D3D_OK;
                    TSU32 const             u32Sampler = Constant.m_u16RegisterIndex;
                    // A sampler whose texture was not found, or whose texture is not set, binds
                    // null. That clears the stage instead of leaving a texture from an earlier
                    // pass in place.
                    IDirect3DBaseTexture9 * pTexture =
                        a_Binding.m_u32Texture < m_arrTextures.size() ? m_arrTextures[a_Binding.m_u32Texture] : nullptr;
                    HRESULT Result = m_pManager ? m_pManager->SetTexture(u32Sampler, pTexture)
                                                : Device()->SetTexture(u32Sampler, pTexture);
                    // Sampler states come from the effect and have no setter here, so they are
                    // sent when a pass begins and left out of commits. A commit after SetTexture
                    // then costs one call per sampler.
                    if (a_bSamplerStates)
                        for (size_t i = 0; i + 1 < Parameter.m_arrSamplerStates.size(); i += 2)
                        {
                            D3DSAMPLERSTATETYPE const enuState =
                                static_cast<D3DSAMPLERSTATETYPE>(Parameter.m_arrSamplerStates[i]);
                            TSU32 const   u32Value = Parameter.m_arrSamplerStates[i + 1];
                            HRESULT const StateResult =
                                m_pManager ? m_pManager->SetSamplerState(u32Sampler, enuState, u32Value)
                                           : Device()->SetSamplerState(u32Sampler, enuState, u32Value);
                            if (FAILED(StateResult) && SUCCEEDED(Result))
                                Result = StateResult;
                        }
                    return Result;
                }
                // Registers of four components: a matrix a register per
                // column (per row when row-major), anything else one per
                // element (bools one component per register).
                bool const  bBool       = Constant.m_u16RegisterSet == EShaderRegisterSet_Bool;
                bool const  bColumns    = Parameter.m_u32Class == D3DXPC_MATRIX_COLUMNS;
                bool const  bMatrix     = bColumns || Parameter.m_u32Class == D3DXPC_MATRIX_ROWS;
                TSU32 const u32Elements = Parameter.m_u32Elements ? Parameter.m_u32Elements : 1;
                // Registers one element takes. A column-major 4x3 matrix takes 3, its columns; a
                // row-major one takes 4, its rows; a float3 takes 1. A bool2 takes 2, as a bool
                // register holds a single component.
                TSU32 const u32PerElement =
                    bBool ? Parameter.m_u32Rows * Parameter.m_u32Columns
                          : (bMatrix ? (bColumns ? Parameter.m_u32Columns : Parameter.m_u32Rows) : 1);
                // The shader may use fewer registers than the parameter fills, and writing more
                // would overwrite those of another constant. A 4x4 matrix of which the shader
                // reads 3 registers sends 3. The other limit keeps the reads inside the parameter
                // when the constant is the longer one. A count of 0 ends here, which also keeps a
                // zero u32PerElement from reaching the divisions below.
                TSU32 const u32Registers = std::min<TSU32>(Constant.m_u16RegisterCount, u32Elements * u32PerElement);
                if (u32Registers == 0)
                    return D3D_OK;
                TSU32 const u32Width = bBool ? 1 : 4;
                // Every pass uploads its constants: the usual few registers
                // are gathered on the stack, a long array in a block.
                size_t const       uWords = static_cast<size_t>(u32Registers) * u32Width;
                TSU32              arrLocal[ms_uLocalUploadWords];
                std::vector<TSU32> arrLong;
                TSU32 *            pData = arrLocal;
                // Exactly 64 float registers, 256 words, still fit the local array; 65 registers
                // need 260 words and use the block. arrLong is declared outside this branch
                // because pData points into it until the call at the end.
                if (uWords > ms_uLocalUploadWords)
                {
                    arrLong.resize(uWords);
                    pData = arrLong.data();
                }
                // The loops below skip components the parameter does not have, and those must
                // reach the shader as 0: a float3 arrives as x, y, z, 0. The local array is
                // uninitialized, so without this they would be stray stack contents.
                std::fill(pData, pData + uWords, 0u);
                bool const bFloat = Constant.m_u16RegisterSet == EShaderRegisterSet_Float4;
                // Floats into float registers: the stored bits as they are,
                // but a NaN through the conversion the general path makes.
                if (bFloat && Parameter.m_u32Type == D3DXPT_FLOAT)
                {
                    TSU8 const * const pbValue = Parameter.m_arrValue.data();
                    for (TSU32 r = 0; r < u32Registers; ++r)
                    {
                        // Splits the register number into the element and the register within it.
                        // For an array of column-major 4x3 matrices, register 4 gives e = 4 / 3 =
                        // 1 and k = 4 % 3 = 1: the second column of the second matrix.
                        TSU32 const e = r / u32PerElement, k = r % u32PerElement;
                        TSU32 const u32Base = e * Parameter.m_u32Rows * Parameter.m_u32Columns;
                        for (TSU32 c = 0; c < 4; ++c)
                        {
                            TSU32 u32Component = 0;
                            if (bMatrix)
                            {
                                // In a column-major matrix the register is the column and the
                                // position in it the row; row-major is the other way round. With
                                // the 4x3 example, register 4 at position 2 is row 2, column 1, so
                                // the component is 12 + 2 * 3 + 1 = 19. Positions beyond the
                                // matrix keep their 0.
                                TSU32 const u32Row = bColumns ? c : k, u32Column = bColumns ? k : c;
                                if (u32Row >= Parameter.m_u32Rows || u32Column >= Parameter.m_u32Columns)
                                    continue;
                                u32Component = u32Base + u32Row * Parameter.m_u32Columns + u32Column;
                            }
                            else
                            {
                                if (c >= Parameter.m_u32Columns)
                                    continue;
                                u32Component = u32Base + c;
                            }
                            TSU32 u32Bits;
                            std::memcpy(&u32Bits, pbValue + 4 * static_cast<size_t>(u32Component), 4);
                            // A NaN has all exponent bits set and a fraction that is not zero. The
                            // second half of the test lets infinity, 0x7F800000, be copied as it
                            // is. Going through Load and back gives a NaN the same bits as the
                            // other path, where converting to double and back can alter them.
                            if ((u32Bits & 0x7F800000u) == 0x7F800000u && (u32Bits & 0x007FFFFFu))
                                u32Bits = Bits(static_cast<TSF32>(Load(Parameter, u32Component)));
                            pData[r * 4 + c] = u32Bits;
                        }
                    }
                }
                else
                {
                    // The general path, for values whose type differs from the register set: an
                    // int parameter in float registers, a float in integer or bool registers. The
                    // walk is the same as above, with a conversion for each component.
                    for (TSU32 r = 0; r < u32Registers; ++r)
                    {
                        TSU32 const e = r / u32PerElement, k = r % u32PerElement;
                        TSU32 const u32Base = e * Parameter.m_u32Rows * Parameter.m_u32Columns;
                        for (TSU32 c = 0; c < u32Width; ++c)
                        {
                            TSU32 u32Component = 0;
                            if (bBool)
                                u32Component = u32Base + k;
                            else if (bMatrix)
                            {
                                TSU32 const u32Row = bColumns ? c : k, u32Column = bColumns ? k : c;
                                if (u32Row >= Parameter.m_u32Rows || u32Column >= Parameter.m_u32Columns)
                                    continue;
                                u32Component = u32Base + u32Row * Parameter.m_u32Columns + u32Column;
                            }
                            else
                            {
                                if (c >= Parameter.m_u32Columns)
                                    continue;
                                u32Component = u32Base + c;
                            }
                            double const dValue = Load(Parameter, u32Component);
                            // Converted by the register set and not by the parameter's type. A
                            // parameter holding 2.5 gives the float bits of 2.5 in a float
                            // register, 2 in an integer one and 1 in a bool one.
                            pData[r * u32Width + c] =
                                bFloat ? Bits(static_cast<TSF32>(dValue))
                                       : (bBool ? (dValue != 0.0 ? 1u : 0u) : static_cast<TSU32>(IntOfNumber(dValue)));
                        }
                    }
                }
                TSU32 const        u32Start = Constant.m_u16RegisterIndex;
                // The same words seen as floats or integers, as the interface of each register set
                // wants them. The bits were written in the right form above, so nothing is
                // converted here.
                TSF32 const *      pfData   = reinterpret_cast<TSF32 const *>(pData);
                TSI32 const *      piData   = reinterpret_cast<TSI32 const *>(pData);
                IDirect3DDevice9 * pDevice  = Device();
                if (!m_pManager && !pDevice)
                    return D3DERR_INVALIDCALL;
                switch (Constant.m_u16RegisterSet)
                {
                case EShaderRegisterSet_Float4:
                    if (a_bPixel)
                        return m_pManager ? m_pManager->SetPixelShaderConstantF(u32Start, pfData, u32Registers)
                                          : pDevice->SetPixelShaderConstantF(u32Start, pfData, u32Registers);
                    return m_pManager ? m_pManager->SetVertexShaderConstantF(u32Start, pfData, u32Registers)
                                      : pDevice->SetVertexShaderConstantF(u32Start, pfData, u32Registers);
                case EShaderRegisterSet_Int4:
                    if (a_bPixel)
                        return m_pManager ? m_pManager->SetPixelShaderConstantI(u32Start, piData, u32Registers)
                                          : pDevice->SetPixelShaderConstantI(u32Start, piData, u32Registers);
                    return m_pManager ? m_pManager->SetVertexShaderConstantI(u32Start, piData, u32Registers)
                                      : pDevice->SetVertexShaderConstantI(u32Start, piData, u32Registers);
                // Bool registers end up here, as samplers have returned above. The count is in
                // registers of one 32-bit word each, where the float and integer calls count
                // registers of four.
                default:
                    if (a_bPixel)
                        return m_pManager ? m_pManager->SetPixelShaderConstantB(u32Start, piData, u32Registers)
                                          : pDevice->SetPixelShaderConstantB(u32Start, piData, u32Registers);
                    return m_pManager ? m_pManager->SetVertexShaderConstantB(u32Start, piData, u32Registers)
                                      : pDevice->SetVertexShaderConstantB(u32Start, piData, u32Registers);
                }
            }

            // The words of an upload gathered on the stack: 64 registers.
            static constexpr size_t ms_uLocalUploadWords = 256;

            // Holds the objects whose addresses serve as handles, as keys of both maps and as
            // m_pGatheredPass. Values inside may change, but the lists must not grow, shrink or be
            // reassigned.
            SEffectData                                           m_Data;
            ID3DXEffectPool *                                     m_pPool    = nullptr;
            ID3DXEffectStateManager *                             m_pManager = nullptr;
            TPointerMap<SHandleInfo>                              m_mapHandles;
            std::unordered_map<SEffectValue const *, std::string> m_mapStrings;
            // One slot per top-level parameter, null for those that are no texture or have none
            // set. A pointer that is not null stands for one reference held by the effect.
            std::vector<IDirect3DBaseTexture9 *>                  m_arrTextures;
            // Per parameter whether it was set since the last upload, and
            // those that were, so that a commit that changed nothing costs
            // one test and an upload clears only what it found set.
            std::vector<TSU8>  m_arrDirty;
            std::vector<TSU32> m_arrDirtyList;
            // A binding together with the stage it belongs to. The pointer refers into
            // m_arrShaders and does not own the binding.
            struct SPassBinding
            {
                SBinding const * m_pBinding;
                bool             m_bPixel;
            };
            std::vector<SPassBinding>  m_arrPassBindings;
            SEffectPass const *        m_pGatheredPass = nullptr;
            std::vector<SShaderObject> m_arrShaders;
            TSU32                      m_u32Technique = 0;
            bool                       m_bBegun       = false;
            // Index of the open pass, -1 when none is open. It is 0 or more just between a
            // BeginPass that got past its checks and EndPass, and both CommitChanges and End rely
            // on that.
            TSI32                      m_iPass        = -1;
            std::vector<SSaved>        m_arrSavedStates;
            std::vector<SSaved>        m_arrSavedShaders;
        };

        // Keeps parsed effect text and turns it into the compiled form on request. Parsing has
        // happened before the object exists, so what can still fail here is compiling the shaders
        // and making the buffer.
        class CEffectCompiler : public TObject<ID3DXEffectCompiler>
        {
        public:
            explicit CEffectCompiler(SParsedEffect && a_Effect) : m_Effect(std::move(a_Effect)) {}

            HRESULT CompileEffect(TSU32 a_u32Flags, ID3DXBuffer ** a_ppEffect, ID3DXBuffer ** a_ppErrors) override
            {
                CCall Call(ECall::EffectCompiler_CompileEffect, a_u32Flags);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                // Both outputs are cleared before the arguments are judged, so that a refused call
                // does not leave an old pointer that the caller might release again. The error
                // output is optional, the effect output is not.
                if (a_ppEffect)
                    *a_ppEffect = nullptr;
                if (a_ppErrors)
                    *a_ppErrors = nullptr;
                if (!a_ppEffect)
                    return Call.Invalid();
                // Works on a copy, because CompileShaders writes the tokens into the effect it is
                // given. m_Effect stays as parsed, and the call can be repeated with other flags
                // without traces of the earlier run.
                SParsedEffect Effect = m_Effect;
                std::string   strErrors;
                if (!CompileShaders(Effect, a_u32Flags, strErrors))
                {
                    TextToBuffer(strErrors, a_ppErrors);
                    return Call.Done(E_FAIL);
                }
                std::vector<TSU8> const arrBytes = WriteEffect(Effect.m_Data);
                HRESULT const           Result   = D3DXCreateBuffer(static_cast<TSU32>(arrBytes.size()), a_ppEffect);
                // A creation that reports success but yields no buffer is turned into
                // E_OUTOFMEMORY, as the copy below needs the buffer.
                if (FAILED(Result) || !*a_ppEffect)
                    return Call.Done(FAILED(Result) ? Result : E_OUTOFMEMORY);
                std::memcpy((*a_ppEffect)->GetBufferPointer(), arrBytes.data(), arrBytes.size());
                return Call.Done(D3D_OK);
            }

        private:
            SParsedEffect m_Effect;
        };
    } // namespace
} // namespace d3d9

using namespace d3d9;

// Takes either a compiled effect or effect text and brings both to the same SEffectData, from
// which the effect object is built. Compiled data skips the preprocessor and the shader compiler,
// so the macros, the include handler and the flags have no influence on it.
extern "C" HRESULT D3DXCreateEffect(IDirect3DDevice9 * a_pDevice, void const * a_pData, TSU32 a_u32Size,
                                    D3DXMACRO const * a_pDefines, ID3DXInclude * a_pInclude, TSU32 a_u32Flags,
                                    ID3DXEffectPool * a_pPool, ID3DXEffect ** a_ppEffect, ID3DXBuffer ** a_ppErrors)
{
    CCall Call(ECall::D3DXCreateEffect, a_u32Size, a_u32Flags);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (a_ppEffect)
        *a_ppEffect = nullptr;
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    // Just a device of this implementation will do, since CEffect needs the CDevice behind the
    // interface. The dynamic_cast gives null for another implementation, and the call is then
    // refused like one with no device.
    CDevice * pDevice = a_pDevice ? dynamic_cast<CDevice *>(a_pDevice) : nullptr;
    if (!pDevice || !a_pData || a_u32Size == 0 || !a_ppEffect)
        return Call.Invalid();
    SEffectData Data;
    std::string strErrors;
    if (IsCompiledEffect(a_pData, a_u32Size))
    {
        // Broken compiled data gives D3DXERR_INVALIDDATA, while text that does not parse or
        // compile gives E_FAIL. A caller can tell the two cases apart by the result alone.
        if (!ReadEffect(a_pData, a_u32Size, Data, strErrors))
        {
            TextToBuffer("(compiled effect): error: " + strErrors + "\n", a_ppErrors);
            return Call.Done(D3DXERR_INVALIDDATA);
        }
    }
    else
    {
        SParsedEffect Effect;
        // The shaders are compiled just when parsing succeeded, as the requests and the shader
        // text come from the parse. Both steps add to the same error text, so a failure in the
        // second also shows what the first had to say.
        if (!ParseEffectText(static_cast<char const *>(a_pData), a_u32Size, a_pDefines, a_pInclude, Effect,
                             strErrors) ||
            !CompileShaders(Effect, a_u32Flags, strErrors))
        {
            TextToBuffer(strErrors, a_ppErrors);
            return Call.Done(E_FAIL);
        }
        // Just the data moves on. The shader text and the requests end with this block, as the
        // effect needs the compiled tokens and not their source.
        Data = std::move(Effect.m_Data);
    }
    *a_ppEffect = new CEffect(pDevice, std::move(Data), a_pPool);
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXCreateEffectCompiler(char const * a_pcText, TSU32 a_u32Length, D3DXMACRO const * a_pDefines,
                                            ID3DXInclude * a_pInclude, TSU32 a_u32Flags,
                                            ID3DXEffectCompiler ** a_ppCompiler, ID3DXBuffer ** a_ppErrors)
{
    CCall Call(ECall::D3DXCreateEffectCompiler, a_u32Length, a_u32Flags);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (a_ppCompiler)
        *a_ppCompiler = nullptr;
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    if (!a_pcText || !a_ppCompiler)
        return Call.Invalid();
    SParsedEffect Effect;
    std::string   strErrors;
    // Parses the text but does not compile its shaders. A mistake in the effect's structure is
    // reported here, while one inside a shader shows up when CompileEffect is called, which also
    // takes its own flags.
    if (!ParseEffectText(a_pcText, a_u32Length, a_pDefines, a_pInclude, Effect, strErrors))
    {
        TextToBuffer(strErrors, a_ppErrors);
        return Call.Done(E_FAIL);
    }
    *a_ppCompiler = new CEffectCompiler(std::move(Effect));
    return Call.Done(D3D_OK);
}
