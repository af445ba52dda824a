// The diagnostics provider over the stand-in's adapters, and the COM calls
// that reach it.

#include "ts_dxdiag.h"

#include "bedrock/kernel/ts_wrappers.h"
#include "ts_d3d9internal.h"

#include <cstring>
#include <memory>
#include <string>

namespace d3d9
{
    namespace
    {
        std::u16string Widen(std::string const & a_strText)
        {
            std::u16string strWide;
            for (char c : a_strText)
                strWide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
            return strWide;
        }

        bool SameName(char16_t const * a_pName, char const * a_pcName)
        {
            if (!a_pName)
                return false;
            for (; *a_pName && *a_pcName; ++a_pName, ++a_pcName)
                if (*a_pName != static_cast<char16_t>(static_cast<unsigned char>(*a_pcName)))
                    return false;
            return *a_pName == 0 && *a_pcName == 0;
        }

        // The reference count of the provider and its containers.
        template <typename I> class TCounted : public I
        {
        public:
            TSU32 AddRef() override { return ++m_u32References; }
            TSU32 Release() override
            {
                TSU32 const u32Left = --m_u32References;
                if (u32Left == 0)
                    delete this;
                return u32Left;
            }

        private:
            TSU32 m_u32References = 1;
        };

        // A container: its children by name, and for an adapter's container
        // the adapter it describes.
        class CContainer : public TCounted<IDxDiagContainer>
        {
        public:
            enum class EKind
            {
                Root,
                DisplayDevices,
                Adapter
            };

            CContainer(EKind a_enuKind, TSU32 a_u32Adapter) : m_enuKind(a_enuKind), m_u32Adapter(a_u32Adapter) {}

            HRESULT GetNumberOfChildContainers(TSU32 * a_pu32Count) override
            {
                if (!a_pu32Count)
                    return E_POINTER;
                *a_pu32Count = m_enuKind == EKind::Root             ? 1
                               : m_enuKind == EKind::DisplayDevices ? d3d9::GetAdapterCount()
                                                                    : 0;
                return S_OK;
            }

            HRESULT EnumChildContainerNames(TSU32 a_u32Index, char16_t * a_pName, TSU32 a_u32NameChars) override
            {
                TSU32 u32Count = 0;
                GetNumberOfChildContainers(&u32Count);
                if (!a_pName || a_u32Index >= u32Count)
                    return E_INVALIDARG;
                std::u16string const strName =
                    m_enuKind == EKind::Root ? Widen("DxDiag_DisplayDevices") : Widen(std::to_string(a_u32Index));
                if (strName.size() + 1 > a_u32NameChars)
                    return E_INVALIDARG;
                std::memcpy(a_pName, strName.c_str(), (strName.size() + 1) * sizeof(char16_t));
                return S_OK;
            }

            HRESULT GetChildContainer(char16_t const * a_pName, IDxDiagContainer ** a_ppContainer) override
            {
                if (!a_pName || !a_ppContainer)
                    return E_INVALIDARG;
                *a_ppContainer = nullptr;
                if (m_enuKind == EKind::Root && SameName(a_pName, "DxDiag_DisplayDevices"))
                    *a_ppContainer = new CContainer(EKind::DisplayDevices, 0);
                else if (m_enuKind == EKind::DisplayDevices)
                    for (TSU32 i = 0; i < d3d9::GetAdapterCount(); ++i)
                        if (SameName(a_pName, std::to_string(i).c_str()))
                            *a_ppContainer = new CContainer(EKind::Adapter, i);
                return *a_ppContainer ? S_OK : E_INVALIDARG;
            }

            HRESULT GetProp(char16_t const * a_pName, VARIANT * a_pValue) override
            {
                if (!a_pName || !a_pValue)
                    return E_INVALIDARG;
                std::vector<SAdapter> const & arrAdapters = System().m_arrAdapters;
                if (m_enuKind != EKind::Adapter || m_u32Adapter >= arrAdapters.size())
                    return E_INVALIDARG;
                SAdapter const & Adapter = arrAdapters[m_u32Adapter];
                if (SameName(a_pName, "iAdapter"))
                {
                    VariantClear(a_pValue);
                    a_pValue->vt    = VT_UI4;
                    a_pValue->ulVal = m_u32Adapter;
                    return S_OK;
                }
                if (SameName(a_pName, "szDisplayMemoryLocalized") && Adapter.m_bHasDisplayMemory)
                {
                    VariantClear(a_pValue);
                    std::u16string const strText = Widen(Adapter.m_strDisplayMemory);
                    a_pValue->vt                 = VT_BSTR;
                    a_pValue->bstrVal            = new char16_t[strText.size() + 1];
                    std::memcpy(a_pValue->bstrVal, strText.c_str(), (strText.size() + 1) * sizeof(char16_t));
                    return S_OK;
                }
                return E_INVALIDARG;
            }

        private:
            EKind m_enuKind;
            TSU32 m_u32Adapter;
        };

        class CProvider : public TCounted<IDxDiagProvider>
        {
        public:
            HRESULT Initialize(DXDIAG_INIT_PARAMS * a_pParameters) override
            {
                if (!a_pParameters || a_pParameters->dwSize != sizeof(DXDIAG_INIT_PARAMS) ||
                    a_pParameters->dwDxDiagHeaderVersion != DXDIAG_DX9_SDK_VERSION)
                    return E_INVALIDARG;
                m_bInitialised = true;
                return S_OK;
            }

            HRESULT GetRootContainer(IDxDiagContainer ** a_ppContainer) override
            {
                if (!a_ppContainer)
                    return E_POINTER;
                *a_ppContainer = nullptr;
                if (!m_bInitialised)
                    return E_FAIL;
                *a_ppContainer = new CContainer(CContainer::EKind::Root, 0);
                return S_OK;
            }

        private:
            bool m_bInitialised = false;
        };

        bool SameGuid(bSGuidData const & a_First, bSGuidData const & a_Second)
        {
            return std::memcmp(&a_First, &a_Second, sizeof(bSGuidData)) == 0;
        }
    } // namespace
} // namespace d3d9

extern "C" bSGuidData const CLSID_DxDiagProvider = {
    0xA65B8071, 0x3BFE, 0x4213, {0x9A, 0x5B, 0x49, 0x1D, 0xA4, 0x46, 0x1C, 0xA7}};
extern "C" bSGuidData const IID_IDxDiagProvider = {
    0x9C6B4CB0, 0x23F8, 0x49CC, {0xA3, 0xED, 0x45, 0xA5, 0x50, 0x00, 0xA6, 0xD2}};

extern "C" void VariantInit(VARIANT * a_pVariant)
{
    if (a_pVariant)
    {
        a_pVariant->vt      = VT_EMPTY;
        a_pVariant->bstrVal = nullptr;
    }
}

extern "C" HRESULT VariantClear(VARIANT * a_pVariant)
{
    if (!a_pVariant)
        return E_INVALIDARG;
    if (a_pVariant->vt == VT_BSTR)
        delete[] a_pVariant->bstrVal;
    VariantInit(a_pVariant);
    return S_OK;
}

extern "C" HRESULT CoInitialize(void *)
{
    return S_OK;
}

extern "C" HRESULT CoCreateInstance(bSGuidData const & a_Class, void *, TSU32 a_u32Context, bSGuidData const & a_Iid,
                                    void ** a_ppObject)
{
    d3d9::CCall Call(d3d9::ECall::DxDiag_CreateProvider, a_u32Context);
    if (!a_ppObject)
        return Call.Done(E_POINTER);
    *a_ppObject = nullptr;
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (!d3d9::System().m_bDxDiag)
        return Call.Done(E_FAIL);
    if (!d3d9::SameGuid(a_Class, CLSID_DxDiagProvider) || !d3d9::SameGuid(a_Iid, IID_IDxDiagProvider) ||
        !(a_u32Context & CLSCTX_INPROC_SERVER))
        return Call.Done(E_NOINTERFACE);
    *a_ppObject = static_cast<IDxDiagProvider *>(new d3d9::CProvider);
    return Call.Done(S_OK);
}
