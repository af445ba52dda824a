/*
 * Implements the common part of a shader graph node: its lifetime, its stream form and the answers
 * of a node without inputs. The walks reach inputs only through the virtual GetProxyCount and
 * GetProxyAt, so a derived class that overrides those two gets every walk for its links, while the
 * defaults of zero and null end a walk at once. Create gives a node a fresh token and OnRead
 * replaces it with the stored one. Timed nodes report to one registry function shared by all
 * elements, switch nodes to their owner.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellementproxy.h"
#include "engine/core/ts_objectallocation.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCShaderEllementBase, bCObjectRefBase)

namespace
{
    // One function for all elements, null until it is installed, so each call to it is guarded.
    eCShaderEllementBase::eFTimedRegistry g_pfnTimedRegistry         = nullptr;
    // Written by OnWrite and the highest version OnRead accepts. Version 2 added the layout flag
    // at the end; a further field needs a higher number and its own version test in OnRead.
    TSU16 const                           g_u16EllementStreamVersion = 2;
} // namespace

// Elements that were already timed are not reported to a newly installed function, because
// SetIsTimed calls it only when the flag changes. Install it before the first element becomes
// timed.
void eCShaderEllementBase::SetTimedRegistry(eFTimedRegistry a_pfnRegistry)
{
    g_pfnTimedRegistry = a_pfnRegistry;
}

char const * const eCShaderEllementBase::ms_pcModulePath =
    "components/shadermaterial/objects/shader/ts_shaderellement_base";

void * eCShaderEllementBase::operator new(std::size_t a_Size) noexcept
{
    return g_NewObjectOrEnd(a_Size, nullptr, nullptr, nullptr, 0, ms_pcModulePath, ms_iAllocationFailureLine, true);
}

void eCShaderEllementBase::operator delete(void * a_pBlock) noexcept
{
    // Both delete forms hand the block to the base class, so it must be able to release what
    // g_NewObjectOrEnd returns.
    bCObjectRefBase::operator delete(a_pBlock);
}

void * eCShaderEllementBase::operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                                          char const * a_pcFile, TSI32 a_iLine) noexcept
{
    return g_NewObjectOrEnd(a_Size, a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine, ms_pcModulePath,
                            ms_iAllocationFailureLine, true);
}

// The language calls this form only when a constructor throws inside a new expression with the
// same extra arguments; an ordinary delete uses the form above.
void eCShaderEllementBase::operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept
{
    bCObjectRefBase::operator delete(a_pBlock);
}

eCShaderEllementBase::eCShaderEllementBase() = default;

eCShaderEllementBase::~eCShaderEllementBase()
{
    // Covers elements deleted without Destroy. After a Destroy it runs a second time, on fields
    // that are already reset.
    DestroyLocal();
}

TSU16 eCShaderEllementBase::GetVersion() const
{
    return g_u16EllementStreamVersion;
}

// Reads in the exact order of OnWrite. The version is judged only in the return value, so when
// this answers false the token and the layout have already been replaced.
TSBool eCShaderEllementBase::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(m_Token);
    // Left, top, right and bottom, the order in which OnWrite stores them.
    TSI32 arrRect[4] = {0, 0, 0, 0};
    for (TSI32 & iValue : arrRect)
        a_Stream.Read(iValue);
    m_EditorLayout.m_rctRect = bCRect(arrRect[0], arrRect[1], arrRect[2], arrRect[3]);
    // A version 1 stream ends after the rectangle, so the flag is set to false here rather than
    // keeping the value from before the read.
    m_EditorLayout.m_bFlag   = false;
    if (u16Version >= 2)
        a_Stream.Read(m_EditorLayout.m_bFlag);
    return !a_Stream.IsFailed() && u16Version >= 1 && u16Version <= g_u16EllementStreamVersion;
}

TSBool eCShaderEllementBase::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16EllementStreamVersion);
    a_Stream.Write(m_Token);
    a_Stream.Write(m_EditorLayout.m_rctRect.GetLeft());
    a_Stream.Write(m_EditorLayout.m_rctRect.GetTop());
    a_Stream.Write(m_EditorLayout.m_rctRect.GetRight());
    a_Stream.Write(m_EditorLayout.m_rctRect.GetBottom());
    a_Stream.Write(m_EditorLayout.m_bFlag);
    return TSTrue;
}

bEResult eCShaderEllementBase::Create()
{
    bEResult const enuResult = bCObjectRefBase::Create();
    // Generated whatever the base answered; the caller still gets the base's result.
    m_Token.Generate();
    return enuResult;
}

void eCShaderEllementBase::Destroy()
{
    // Runs before the base's Destroy, so the registry is handed an element whose base part is
    // still intact.
    DestroyLocal();
    bCObjectRefBase::Destroy();
}

void eCShaderEllementBase::DestroyLocal()
{
    // Called without looking at m_bTimed, and again from the destructor after a Destroy, so the
    // registry must accept the removal of an element it does not hold.
    if (g_pfnTimedRegistry)
        g_pfnTimedRegistry(this, false);
    Invalidate();
}

// Clears the timed flag directly and not through SetIsTimed, so the registry hears nothing from
// here; DestroyLocal tells it beforehand.
void eCShaderEllementBase::Invalidate()
{
    m_bTimed            = false;
    m_bSwitch           = false;
    m_bConstantsPending = false;
    m_Token.MakeInvalidGuid();
    m_EditorLayout = bSEditorLayout();
    m_pOwner       = nullptr;
}

void eCShaderEllementBase::SetIsTimed(bool a_bTimed)
{
    // An unchanged value stops here, so setting true twice adds the element to the registry once.
    if (a_bTimed == m_bTimed)
        return;
    m_bTimed = a_bTimed;
    if (g_pfnTimedRegistry)
        g_pfnTimedRegistry(this, a_bTimed);
}

// The owner is told on every call, even when the flag stays the same. Without an owner only the
// flag is stored, and SetOwner does not report it later.
void eCShaderEllementBase::SetIsSwitch(bool a_bSwitch)
{
    m_bSwitch = a_bSwitch;
    if (!m_pOwner)
        return;
    if (a_bSwitch)
        m_pOwner->AddSwitchEllement(this);
    else
        m_pOwner->RemoveSwitchEllement(this);
}

bCString const & eCShaderEllementBase::GetEllementTypeName() const
{
    // Static because the caller receives a reference, which must outlive the call.
    static bCString const s_strName("Please give me a Name");
    return s_strName;
}

void eCShaderEllementBase::SetSwitch(TSI32) {}

TSI32 eCShaderEllementBase::GetProxyCount() const
{
    return 0;
}

eCShaderEllementProxy const * eCShaderEllementBase::GetProxyAt(TSI32) const
{
    return nullptr;
}

bCString eCShaderEllementBase::GetProxyNameAt(TSI32)
{
    return bCString();
}

void eCShaderEllementBase::SetTime(TSF32) {}

// Null stands both for an index without a proxy and for an unconnected input, so callers need one
// test for the two cases.
eCShaderEllementBase * eCShaderEllementBase::GetLinkedEllement(TSI32 a_iIndex) const
{
    eCShaderEllementProxy const * pProxy = GetProxyAt(a_iIndex);
    return pProxy ? pProxy->GetShaderEllement() : nullptr;
}

// Asks the proxy, not the linked element. The plain proxy answers false, so an input counts only
// if its proxy type overrides the question.
bool eCShaderEllementBase::IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const
{
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
    {
        eCShaderEllementProxy const * pProxy = GetProxyAt(i);
        if (pProxy && pProxy->IsVertexTexCoordUsed(a_iIndex, a_bFlag))
            return true;
    }
    return false;
}

bool eCShaderEllementBase::IsVertexDiffuseUsed(bool a_bFlag) const
{
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
    {
        eCShaderEllementProxy const * pProxy = GetProxyAt(i);
        if (pProxy && pProxy->IsVertexDiffuseUsed(a_bFlag))
            return true;
    }
    return false;
}

// Goes to the linked elements directly, since the proxy interface has no question about tangents.
bool eCShaderEllementBase::IsVertexTangentUsed() const
{
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
        if (eCShaderEllementBase * pLinked = GetLinkedEllement(i); pLinked && pLinked->IsVertexTangentUsed())
            return true;
    return false;
}

// Takes the largest width and the largest height separately. For 100 x 50 with linked answers of
// 80 x 120 and 150 x 60 the result is 150 x 120, a size that no single element gave.
bCPoint eCShaderEllementBase::GetPreviewSize(bCPoint const & a_ptSize)
{
    bCPoint ptResult = a_ptSize;
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
    {
        eCShaderEllementBase * pLinked = GetLinkedEllement(i);
        if (!pLinked)
            continue;
        // Each input gets the size that was asked for, not the maximum so far, so the order of the
        // inputs does not change the result.
        bCPoint const ptLinked = pLinked->GetPreviewSize(a_ptSize);
        if (ptLinked.GetX() > ptResult.GetX())
            ptResult.SetX(ptLinked.GetX());
        if (ptLinked.GetY() > ptResult.GetY())
            ptResult.SetY(ptLinked.GetY());
    }
    return ptResult;
}

bool eCShaderEllementBase::IsEditorRelevant() const
{
    return true;
}

// Pending flags must be set before the walk: an element that is not pending is skipped together
// with all that is reachable only through it. This element's own flag is neither tested nor
// cleared here.
void eCShaderEllementBase::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                 eCShaderConstantPool & a_PixelPool, eCShaderSamplerPool & a_Samplers)
{
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
    {
        eCShaderEllementBase * pLinked = GetLinkedEllement(i);
        if (!pLinked || !pLinked->IsConstantsPending())
            continue;
        // Cleared first, so that a second way to the element finds it done.
        pLinked->SetConstantsPending(false);
        pLinked->UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
    }
}

// Adds no declaration and leaves the counter alone, yet counts as success.
bool eCShaderEllementBase::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

// An unconnected input does not count as a failure, so an element without links answers true.
bool eCShaderEllementBase::Prefetch(bool a_bAdvanced, TSI32 a_iParam)
{
    bool bAll = true;
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
        if (eCShaderEllementBase * pLinked = GetLinkedEllement(i); pLinked && !pLinked->Prefetch(a_bAdvanced, a_iParam))
            bAll = false;
    return bAll;
}

// Visited elements are not marked, so one that is reached over two links is asked twice.
void eCShaderEllementBase::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
        if (eCShaderEllementBase * pLinked = GetLinkedEllement(i))
            pLinked->GetDependencies(a_arrFiles, a_arrMoreFiles, a_arrTemplates);
}

void eCShaderEllementBase::CleanupFileNames() {}
