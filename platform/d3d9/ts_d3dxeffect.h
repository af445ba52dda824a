#ifndef TS_D3DXEFFECT_H_INCLUDED
#define TS_D3DXEFFECT_H_INCLUDED

// The effects of the D3DX stand-in: an effect compiler for a documented
// subset of the effect language, the compiled-effect format it writes, and
// the effect object made from either the text or the compiled form.
//
// The language, after the C-style preprocessor (D3DXPreprocessShader) has run:
//
//   [uniform|extern|shared|static|const|row_major|column_major]* TYPE NAME ['[' N ']']
//       [: SEMANTIC | : register(...)] [< annotation* >] [= initializer] ;
//   TYPE NAME ( ... ) [: SEMANTIC] { ... }            a function: the shaders' code
//   struct NAME { ... } ;                             a structure for the shaders, and a type
//                                                     for parameters
//   technique [NAME] [< annotation* >]
//   {
//       pass [NAME] [< annotation* >]
//       {
//           STATE = VALUE ;                           a render state, see below
//           VertexShader = compile vs_X_Y FUNCTION() ;
//           PixelShader  = compile ps_X_Y FUNCTION() ;
//           VertexShader = NULL ;                     (and PixelShader = NULL)
//       }
//   }
//
// Parameter types: bool, int, float (half and double read as float), their
// vector forms TYPEn and matrix forms TYPEnxm (n, m 1 to 4), vector and
// matrix (float4 and float4x4), string, texture, texture1D/2D/3D/CUBE,
// sampler, sampler1D/2D/3D/CUBE. A static global is the shaders' own and no
// parameter. A parameter may also be of a structure declared before it whose
// members are numbers, strings and such structures, nested at most 8 deep
// with 4,096 values in all: it belongs to the effect alone (the shaders
// cannot read it), its members are parameters reached through its handle,
// and it takes no initializer and no array size. An annotation is `TYPE NAME = VALUE ;` of a scalar, vector or
// string type. Initializers are a number, `true`/`false`, a string, a list
// in braces or a constructor such as float4(...); a list gives every
// component. A sampler may be initialised with
//   sampler_state { Texture = <TEXTURENAME> ; SAMPLERSTATE = VALUE ; ... }
// whose texture parameter the sampler then binds.
//
// Render-state names are the platform's without their prefix (ZEnable,
// AlphaBlendEnable, SrcBlend, CullMode, ZFunc, ...; case is ignored), and so
// are their value names (True, False, SrcAlpha, InvSrcAlpha, None, CCW,
// LessEqual, Keep, ...); a value may also be a number (a float for the
// states that hold floats) or names and numbers joined by '|'. Sampler-state
// names are AddressU/V/W, BorderColor, MagFilter, MinFilter, MipFilter,
// MipMapLodBias, MaxMipLevel, MaxAnisotropy and SRGBTexture.
//
// Errors are lines "(source)(LINE): error: MESSAGE", LINE counted in the
// preprocessed text; an unknown state, an unknown value, an undeclared
// function or texture, a syntax error and an effect without a technique or
// with an empty technique are errors. The shader functions are compiled with
// D3DXCompileShader on the text with every effect-only part blanked out
// (techniques, annotations, initializers of parameters, semantics, texture
// and string declarations), so that its errors keep their line numbers.
//
// Compiled-effect format (little-endian; a string is a u32 byte count and
// the bytes, without terminator):
//
//   u32  magic "KFX1" (0x3158464B)
//   u32  parameter count, then per parameter a value record
//   u32  shader count, then per shader: u32 kind (0 vertex, 1 pixel),
//        u32 token count, the tokens (the shader compiler's container)
//   u32  technique count, then per technique: string name, u32 annotation
//        count and the annotations' value records, u32 pass count, then per
//        pass: string name, u32 annotation count and value records, u32
//        state count, then per state u32 kind (0 render state, 1 vertex
//        shader, 2 pixel shader), u32 index (the render state; 0 for a
//        shader), u32 value (the state's value; for a shader the number of
//        the shader, 0xFFFFFFFF for NULL)
//
//   value record: string name, string semantic, u32 class, u32 type, u32
//   rows, u32 columns, u32 elements, u32 annotation count and the
//   annotations' value records (an annotation has none), u32 value byte
//   count and the bytes (4 per component, elements times rows times columns
//   components, matrices row by row; a string's text), string texture (the
//   texture parameter a sampler binds, else empty), u32 sampler-state count,
//   then per sampler state u32 state and u32 value; a structure (class 5,
//   type 0, 1 row, 1 column, no elements, no value bytes) then has u32
//   member count and the members' value records (without annotations).
//
// Limits that keep hostile input from running away: 65,536 bytes per
// string, 4,096 parameters, 256 annotations per object, 256 techniques, 64
// passes per technique, 256 states per pass, 1,024 shaders, 16 MiB in all.
//
// The effect object: handles are the addresses of the effect's own
// parameter, annotation, technique and pass records (a name is not taken as
// a handle); a handle that is not the effect's, a null handle where one is
// needed and a value of the wrong size or kind give D3DERR_INVALIDCALL.
// Begin opens the current technique (the first until SetTechnique), BeginPass
// applies the pass: its render states in order, then its shaders, then the
// constants of every parameter the shaders read (by name, from their
// constant tables) and, for the pixel shader's samplers, the bound texture
// and the sampler's states. CommitChanges sends the constants and textures
// of the parameters set since. Everything goes through the state manager
// when one is set, else to the device. Begin without D3DXFX_DONOTSAVESTATE
// reads the render states the technique sets (and, without
// D3DXFX_DONOTSAVESHADERSTATE, the bound shaders) and End puts them back.
// Every counted method has its ECall (ts_d3d9control.h); the typed setters
// count as Effect_SetValue, the getters as Effect_GetValue.

#include "d3d9_export.h"
#include "ts_d3dx9.h"
#include "ts_d3dxcompile.h"

// Begin flags.
constexpr TSU32 D3DXFX_DONOTSAVESTATE        = 1;
constexpr TSU32 D3DXFX_DONOTSAVESHADERSTATE  = 2;
constexpr TSU32 D3DXFX_DONOTSAVESAMPLERSTATE = 4;

struct D3DXEFFECT_DESC
{
    char const * Creator;
    TSU32        Parameters;
    TSU32        Techniques;
    TSU32        Functions;
};

// Bytes: 4 per component (0 for objects); a string's or texture's 4.
struct D3DXPARAMETER_DESC
{
    char const *        Name;
    char const *        Semantic; // null when the parameter has none
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE  Type;
    TSU32               Rows;
    TSU32               Columns;
    TSU32               Elements;
    TSU32               Annotations;
    TSU32               StructMembers;
    TSU32               Flags;
    TSU32               Bytes;
};

struct D3DXTECHNIQUE_DESC
{
    char const * Name;
    TSU32        Passes;
    TSU32        Annotations;
};

struct D3DXPASS_DESC
{
    char const *  Name;
    TSU32         Annotations;
    TSU32 const * pVertexShaderFunction; // null without one
    TSU32 const * pPixelShaderFunction;
};

struct ID3DXEffect : IUnknown
{
    virtual HRESULT GetDesc(D3DXEFFECT_DESC * a_pDesc)                                      = 0;
    virtual HRESULT GetParameterDesc(D3DXHANDLE a_hParameter, D3DXPARAMETER_DESC * a_pDesc) = 0;
    virtual HRESULT GetTechniqueDesc(D3DXHANDLE a_hTechnique, D3DXTECHNIQUE_DESC * a_pDesc) = 0;
    virtual HRESULT GetPassDesc(D3DXHANDLE a_hPass, D3DXPASS_DESC * a_pDesc)                = 0;
    // Null for an index beyond the list. The parent is null for the
    // effect's parameters, or a structure parameter for its members.
    virtual D3DXHANDLE GetParameter(D3DXHANDLE a_hParent, TSU32 a_u32Index)                    = 0;
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE a_hParent, char const * a_pcName)         = 0;
    virtual D3DXHANDLE GetParameterBySemantic(D3DXHANDLE a_hParent, char const * a_pcSemantic) = 0;
    virtual D3DXHANDLE GetTechnique(TSU32 a_u32Index)                                          = 0;
    virtual D3DXHANDLE GetTechniqueByName(char const * a_pcName)                               = 0;
    virtual D3DXHANDLE GetPass(D3DXHANDLE a_hTechnique, TSU32 a_u32Index)                      = 0;
    virtual D3DXHANDLE GetPassByName(D3DXHANDLE a_hTechnique, char const * a_pcName)           = 0;
    // The annotations of a parameter, technique or pass.
    virtual D3DXHANDLE GetAnnotation(D3DXHANDLE a_hObject, TSU32 a_u32Index)            = 0;
    virtual D3DXHANDLE GetAnnotationByName(D3DXHANDLE a_hObject, char const * a_pcName) = 0;

    // Values: the bytes of the value record (SetValue with D3DX_DEFAULT
    // bytes takes the parameter's size; another size must match it).
    virtual HRESULT SetValue(D3DXHANDLE a_hParameter, void const * a_pData, TSU32 a_u32Bytes) = 0;
    virtual HRESULT GetValue(D3DXHANDLE a_hParameter, void * a_pData, TSU32 a_u32Bytes)       = 0;
    // The array forms fill components in order and convert between bool,
    // int and float; a count beyond the parameter's components fails.
    virtual HRESULT SetBoolArray(D3DXHANDLE a_hParameter, TSI32 const * a_piValues, TSU32 a_u32Count)  = 0;
    virtual HRESULT GetBoolArray(D3DXHANDLE a_hParameter, TSI32 * a_piValues, TSU32 a_u32Count)        = 0;
    virtual HRESULT SetIntArray(D3DXHANDLE a_hParameter, TSI32 const * a_piValues, TSU32 a_u32Count)   = 0;
    virtual HRESULT GetIntArray(D3DXHANDLE a_hParameter, TSI32 * a_piValues, TSU32 a_u32Count)         = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE a_hParameter, TSF32 const * a_pfValues, TSU32 a_u32Count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE a_hParameter, TSF32 * a_pfValues, TSU32 a_u32Count)       = 0;
    // Four floats per vector; the parameter's columns of each row are taken.
    virtual HRESULT SetVectorArray(D3DXHANDLE a_hParameter, TSF32 const * a_pfVectors, TSU32 a_u32Count) = 0;
    virtual HRESULT GetVectorArray(D3DXHANDLE a_hParameter, TSF32 * a_pfVectors, TSU32 a_u32Count)       = 0;
    // One 4x4 matrix per element; the parameter's rows and columns are taken
    // (the transposed forms swap them).
    virtual HRESULT SetMatrixArray(D3DXHANDLE a_hParameter, D3DMATRIX const * a_pMatrices, TSU32 a_u32Count)    = 0;
    virtual HRESULT GetMatrixArray(D3DXHANDLE a_hParameter, D3DMATRIX * a_pMatrices, TSU32 a_u32Count)          = 0;
    virtual HRESULT SetMatrixTransposeArray(D3DXHANDLE a_hParameter, D3DMATRIX const * a_pMatrices,
                                            TSU32 a_u32Count)                                                   = 0;
    virtual HRESULT GetMatrixTransposeArray(D3DXHANDLE a_hParameter, D3DMATRIX * a_pMatrices, TSU32 a_u32Count) = 0;
    // The text of a string parameter or annotation (the effect's).
    virtual HRESULT GetString(D3DXHANDLE a_hParameter, char const ** a_ppcText) = 0;
    // A texture parameter holds one reference to its texture.
    virtual HRESULT SetTexture(D3DXHANDLE a_hParameter, IDirect3DBaseTexture9 * a_pTexture)   = 0;
    virtual HRESULT GetTexture(D3DXHANDLE a_hParameter, IDirect3DBaseTexture9 ** a_ppTexture) = 0;

    virtual HRESULT    GetPool(ID3DXEffectPool ** a_ppPool)  = 0;
    virtual HRESULT    SetTechnique(D3DXHANDLE a_hTechnique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique()                 = 0;
    // D3D_OK when every shader of the technique was created on the device.
    virtual HRESULT ValidateTechnique(D3DXHANDLE a_hTechnique) = 0;
    // True when a shader of the technique reads the parameter, or a sampler
    // it reads binds the texture parameter.
    virtual TSI32   IsParameterUsed(D3DXHANDLE a_hParameter, D3DXHANDLE a_hTechnique) = 0;
    virtual HRESULT Begin(TSU32 * a_pu32Passes, TSU32 a_u32Flags)                     = 0;
    virtual HRESULT BeginPass(TSU32 a_u32Pass)                                        = 0;
    virtual HRESULT CommitChanges()                                                   = 0;
    virtual HRESULT EndPass()                                                         = 0;
    virtual HRESULT End()                                                             = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice)                         = 0;
    virtual HRESULT OnLostDevice()                                                    = 0;
    virtual HRESULT OnResetDevice()                                                   = 0;
    // The manager is not counted by the effect (it lives with its device).
    virtual HRESULT SetStateManager(ID3DXEffectStateManager * a_pManager)   = 0;
    virtual HRESULT GetStateManager(ID3DXEffectStateManager ** a_ppManager) = 0;
};

struct ID3DXEffectCompiler : IUnknown
{
    // The compiled-effect format above, its shaders compiled.
    virtual HRESULT CompileEffect(TSU32 a_u32Flags, ID3DXBuffer ** a_ppEffect, ID3DXBuffer ** a_ppErrors) = 0;
};

// An effect from text or from the compiled format (told apart by the
// magic). Text is preprocessed with the macros and include handler; errors
// of either form come back as text in `a_ppErrors`, with D3DXERR_INVALIDDATA
// for a damaged compiled effect and E_FAIL for text that does not compile.
extern "C" D3D9_EXPORT HRESULT D3DXCreateEffect(IDirect3DDevice9 * a_pDevice, void const * a_pData, TSU32 a_u32Size,
                                                D3DXMACRO const * a_pDefines, ID3DXInclude * a_pInclude,
                                                TSU32 a_u32Flags, ID3DXEffectPool * a_pPool, ID3DXEffect ** a_ppEffect,
                                                ID3DXBuffer ** a_ppErrors);
// Preprocesses and parses the text; E_FAIL with the errors when it is not a
// valid effect.
extern "C" D3D9_EXPORT HRESULT D3DXCreateEffectCompiler(char const * a_pcText, TSU32 a_u32Length,
                                                        D3DXMACRO const * a_pDefines, ID3DXInclude * a_pInclude,
                                                        TSU32 a_u32Flags, ID3DXEffectCompiler ** a_ppCompiler,
                                                        ID3DXBuffer ** a_ppErrors);

#endif
