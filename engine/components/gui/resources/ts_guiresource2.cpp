/*
 * Gives GUI documents one lifetime, whether they are held through the object model or through
 * IRKUnknown. A count call from either side ends in the virtual AddRef or Release, so a derived
 * class overriding those sees both kinds of holder. AddRef and Release reach the counter by calls
 * qualified with bCObjectRefBase; unqualified ones would dispatch back to AddReference and
 * ReleaseReference and recurse without end.
 */
#include "engine/components/gui/resources/ts_guiresource2.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiResource2, eCDocObject)

bCString eCGuiResource2::GetClassRawExt()
{
    return bCString(".xwnd");
}

bCString eCGuiResource2::GetClassRawPath()
{
    return bCString("#K4:/data/raw/panelkit/");
}

// A size above 32 bits is clamped to UINT32_MAX, not cut off: 0x100000010 would otherwise become a
// request for 16 bytes.
void * eCGuiResource2::operator new(std::size_t a_Size, char const * a_pcTypeText, char const * a_pcObjectText,
                                    char const * a_pcFile, TSI32 a_iLine) noexcept
{
    // The report names the object text first, then the type text.
    return TS_new(a_Size <= UINT32_MAX ? static_cast<TSU32>(a_Size) : UINT32_MAX, a_pcObjectText, a_pcTypeText,
                  a_pcFile, a_iLine);
}

void eCGuiResource2::operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept
{
    bCObjectBase::operator delete(a_pBlock);
}

eCGuiResource2::eCGuiResource2() = default;

eCGuiResource2::eCGuiResource2(eCGuiResource2 const & a_Source) : eCDocObject()
{
    SetFileTitleA(a_Source.GetFileTitleA());
}

eCGuiResource2 & eCGuiResource2::operator=(eCGuiResource2 const & a_Source)
{
    if (this != &a_Source)
        SetFileTitleA(a_Source.GetFileTitleA());
    return *this;
}

eCGuiResource2::~eCGuiResource2() = default;

TSU32 eCGuiResource2::AddRef()
{
    return bCObjectRefBase::AddReference();
}

TSU32 eCGuiResource2::Release()
{
    // The last reference is never subtracted: the count still reads 1 during OnFinalRelease, so a
    // paired AddRef and Release in there goes 1, 2, 1 and starts no second destruction.
    if (bCObjectRefBase::GetReferenceCount() > 1)
        return bCObjectRefBase::ReleaseReference();
    OnFinalRelease();
    delete this;
    return 0;
}

TSU32 eCGuiResource2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (!a_ppOut)
        return RK_E_NOINTERFACE;
    if (a_ID == IID_IRKUnknown)
        return g_RKAnswerInterface(static_cast<IRKUnknown *>(this), a_ppOut);
    *a_ppOut = nullptr;
    return RK_E_NOINTERFACE;
}

TSU32 eCGuiResource2::AddReference()
{
    return static_cast<IRKUnknown *>(this)->AddRef();
}

TSU32 eCGuiResource2::ReleaseReference()
{
    return static_cast<IRKUnknown *>(this)->Release();
}

TSU32 eCGuiResource2::GetReferenceCount() const
{
    return bCObjectRefBase::GetReferenceCount();
}

bCString eCGuiResource2::GetRawExt() const
{
    return GetClassRawExt();
}

bCString eCGuiResource2::GetRawPath() const
{
    return GetClassRawPath();
}

void eCGuiResource2::OnFinalRelease() {}
