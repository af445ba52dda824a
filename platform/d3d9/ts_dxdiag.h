#ifndef TS_DXDIAG_H_INCLUDED
#define TS_DXDIAG_H_INCLUDED

// The DirectX diagnostics provider, through which the render device learns
// the display memory of an adapter, and the few COM calls that reach it.
// Our own declaration of what is used: a provider made in-process, its root
// container, child containers by name and by index, and typed properties.
// Wide text is UTF-16.
//
// The tree the provider shows: the root holds "DxDiag_DisplayDevices",
// which holds one container per adapter of the Direct3D stand-in (named
// "0", "1", ...), each with "iAdapter" (unsigned 32 bits, the adapter
// number) and, when the test side has given the adapter one, the text
// "szDisplayMemoryLocalized" (for example "256 MB").

#include "d3d9_export.h"
#include "ts_d3d9types.h"

struct bSGuidData;

constexpr TSU16 VT_EMPTY = 0;
constexpr TSU16 VT_I4    = 3;
constexpr TSU16 VT_BSTR  = 8;
constexpr TSU16 VT_UI4   = 19;

// A property value; a text is owned by the variant until VariantClear.
struct VARIANT
{
    TSU16 vt;
    union
    {
        TSU32      ulVal;
        TSI32      lVal;
        char16_t * bstrVal;
    };
};

extern "C" D3D9_EXPORT void    VariantInit(VARIANT * a_pVariant);
extern "C" D3D9_EXPORT HRESULT VariantClear(VARIANT * a_pVariant);

// The provider's initialisation block.
struct DXDIAG_INIT_PARAMS
{
    TSU32  dwSize; // 16
    TSU32  dwDxDiagHeaderVersion;
    TSI32  bAllowWHQLChecks;
    void * pReserved;
};
constexpr TSU32 DXDIAG_DX9_SDK_VERSION = 111;

struct IDxDiagContainer
{
    virtual TSU32   AddRef()                                                                            = 0;
    virtual TSU32   Release()                                                                           = 0;
    virtual HRESULT GetNumberOfChildContainers(TSU32 * a_pu32Count)                                     = 0;
    virtual HRESULT EnumChildContainerNames(TSU32 a_u32Index, char16_t * a_pName, TSU32 a_u32NameChars) = 0;
    virtual HRESULT GetChildContainer(char16_t const * a_pName, IDxDiagContainer ** a_ppContainer)      = 0;
    virtual HRESULT GetProp(char16_t const * a_pName, VARIANT * a_pValue)                               = 0;

protected:
    virtual ~IDxDiagContainer() = default;
};

struct IDxDiagProvider
{
    virtual TSU32   AddRef()                                            = 0;
    virtual TSU32   Release()                                           = 0;
    virtual HRESULT Initialize(DXDIAG_INIT_PARAMS * a_pParameters)      = 0;
    virtual HRESULT GetRootContainer(IDxDiagContainer ** a_ppContainer) = 0;

protected:
    virtual ~IDxDiagProvider() = default;
};

constexpr TSU32 CLSCTX_INPROC_SERVER = 1;

extern "C" D3D9_EXPORT bSGuidData const CLSID_DxDiagProvider;
extern "C" D3D9_EXPORT bSGuidData const IID_IDxDiagProvider;

extern "C" D3D9_EXPORT HRESULT CoInitialize(void * a_pReserved);
// The provider for CLSID_DxDiagProvider and IID_IDxDiagProvider, made
// in-process; E_NOINTERFACE for anything else, E_FAIL while the test side has
// switched diagnostics off.
extern "C" D3D9_EXPORT HRESULT CoCreateInstance(bSGuidData const & a_Class, void * a_pOuter, TSU32 a_u32Context,
                                                bSGuidData const & a_Iid, void ** a_ppObject);

#endif
