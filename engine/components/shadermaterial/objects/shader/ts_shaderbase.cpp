#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

#include <algorithm>
#include <unordered_map>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellementproxy.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(eCShaderBase, eCShaderEllementBase)

namespace
{
    TSU16 const g_u16ShaderStreamVersion = 1;
    // The least an element record takes: its u16 version and present flag.
    TSI64 const g_iMinEllementRecordSize = 3;
} // namespace

eCShaderBase::eCShaderBase()
    : m_VertexPool(eCShaderConstantRegisters::EKind_Vertex), m_PixelPool(eCShaderConstantRegisters::EKind_Pixel)
{
    // The admin walks its live materials when it reloads its pools.
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->RegisterShader(this);
}

eCShaderBase::~eCShaderBase()
{
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->UnRegisterShader(this);
    RemoveAllEllements();
}

TSU16 eCShaderBase::GetVersion() const
{
    return g_u16ShaderStreamVersion;
}

void eCShaderBase::Destroy()
{
    RemoveAllEllements();
    eCShaderEllementBase::Destroy();
}

void eCShaderBase::RemoveAllEllements()
{
    while (!m_arrEllements.empty())
        RemoveEllement(m_arrEllements.back());
    m_arrSwitchEllements.clear();
}

TSBool eCShaderBase::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16ShaderStreamVersion);
    eCShaderEllementBase::OnWrite(a_Stream);
    a_Stream.Write(static_cast<TSU32>(m_arrEllements.size()));
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pEllement)).Write(a_Stream);
    return TSTrue;
}

TSBool eCShaderBase::OnRead(bCIStream & a_Stream)
{
    RemoveAllEllements();
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (!eCShaderEllementBase::OnRead(a_Stream))
        return TSFalse;
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    // A count the bytes left cannot hold fails before anything is made.
    TSI64 const iRemaining = a_Stream.GetRemainingSize();
    if (a_Stream.IsFailed() || (iRemaining >= 0 && u32Count > iRemaining / g_iMinEllementRecordSize))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCAccessorPropertyObject Accessor;
        if (!Accessor.Read(a_Stream) || a_Stream.IsFailed())
        {
            RemoveAllEllements();
            return TSFalse;
        }
        bCObjectBase * pObject = Accessor.GetPropertyObject();
        // Objects of other classes are skipped.
        if (pObject && pObject->IsKindOf(&eCShaderEllementBase::GetThisType()))
            AddEllement(static_cast<eCShaderEllementBase *>(pObject));
    }
    ResolveAll();
    UpdateShaderConstants();
    return TSTrue;
}

bool eCShaderBase::AddEllement(eCShaderEllementBase * a_pEllement)
{
    if (!a_pEllement)
        return false;
    a_pEllement->AddReference();
    m_arrEllements.push_back(a_pEllement);
    a_pEllement->SetOwner(this);
    if (a_pEllement->IsSwitch())
        AddSwitchEllement(a_pEllement);
    return true;
}

bool eCShaderBase::RemoveEllement(eCShaderEllementBase * a_pEllement)
{
    auto itEllement = std::find(m_arrEllements.begin(), m_arrEllements.end(), a_pEllement);
    if (itEllement == m_arrEllements.end())
        return false;
    RemoveSwitchEllement(a_pEllement);
    m_arrEllements.erase(itEllement);
    a_pEllement->SetOwner(nullptr);
    a_pEllement->ReleaseReference();
    return true;
}

bool eCShaderBase::AddSwitchEllement(eCShaderEllementBase * a_pEllement)
{
    if (std::find(m_arrSwitchEllements.begin(), m_arrSwitchEllements.end(), a_pEllement) != m_arrSwitchEllements.end())
        return false;
    m_arrSwitchEllements.push_back(a_pEllement);
    return true;
}

bool eCShaderBase::RemoveSwitchEllement(eCShaderEllementBase * a_pEllement)
{
    for (std::size_t i = m_arrSwitchEllements.size(); i-- > 0;)
        if (m_arrSwitchEllements[i] == a_pEllement)
        {
            m_arrSwitchEllements.erase(m_arrSwitchEllements.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

eCShaderEllementBase * eCShaderBase::GetShaderEllement(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || static_cast<std::size_t>(a_iIndex) >= m_arrEllements.size())
        return nullptr;
    return m_arrEllements[static_cast<std::size_t>(a_iIndex)];
}

eCShaderEllementBase * eCShaderBase::GetShaderEllement(bCGuid const & a_Token) const
{
    if (!a_Token.IsValid())
        return nullptr;
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        if (pEllement->GetToken() == a_Token)
            return pEllement;
    return nullptr;
}

TSI32 eCShaderBase::GetShaderEllementCount() const
{
    return static_cast<TSI32>(m_arrEllements.size());
}

TSI32 eCShaderBase::GetSwitchEllementCount() const
{
    return static_cast<TSI32>(m_arrSwitchEllements.size());
}

void eCShaderBase::SetSwitch(TSI32 a_iValue)
{
    for (std::size_t i = m_arrSwitchEllements.size(); i-- > 0;)
        m_arrSwitchEllements[i]->SetSwitch(a_iValue);
}

void eCShaderBase::CleanupFileNames()
{
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        pEllement->CleanupFileNames();
}

void eCShaderBase::ResolveProxies(eCShaderEllementBase * a_pEllement)
{
    for (TSI32 i = 0; i < a_pEllement->GetProxyCount(); ++i)
        if (eCShaderEllementProxy const * pProxy = a_pEllement->GetProxyAt(i))
            const_cast<eCShaderEllementProxy *>(pProxy)->Resolve(this);
}

void eCShaderBase::ResolveAll()
{
    ResolveProxies(this);
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        ResolveProxies(pEllement);
    CutCycles();
}

void eCShaderBase::CutCycles()
{
    // Depth first from the material and from every element, without
    // recursion: a link to an element still on the path closes a cycle and
    // is cut (its token stays, so it is written back as read).
    enum EMark : TSU8
    {
        EMark_New,
        EMark_OnPath,
        EMark_Done
    };
    std::unordered_map<eCShaderEllementBase const *, EMark> mapMarks;
    struct SFrame
    {
        eCShaderEllementBase * m_pEllement;
        TSI32                  m_iNext;
    };
    std::vector<SFrame> arrPath;
    m_iCutLinks = 0;

    std::vector<eCShaderEllementBase *> arrRoots{this};
    arrRoots.insert(arrRoots.end(), m_arrEllements.begin(), m_arrEllements.end());
    for (eCShaderEllementBase * pRoot : arrRoots)
    {
        if (mapMarks[pRoot] != EMark_New)
            continue;
        mapMarks[pRoot] = EMark_OnPath;
        arrPath.push_back({pRoot, 0});
        while (!arrPath.empty())
        {
            SFrame & Frame = arrPath.back();
            if (Frame.m_iNext >= Frame.m_pEllement->GetProxyCount())
            {
                mapMarks[Frame.m_pEllement] = EMark_Done;
                arrPath.pop_back();
                continue;
            }
            eCShaderEllementProxy const * pProxy = Frame.m_pEllement->GetProxyAt(Frame.m_iNext++);
            eCShaderEllementBase *        pNext  = pProxy ? pProxy->GetShaderEllement() : nullptr;
            if (!pNext)
                continue;
            EMark & enuMark = mapMarks[pNext];
            if (enuMark == EMark_OnPath)
            {
                const_cast<eCShaderEllementProxy *>(pProxy)->Cut();
                ++m_iCutLinks;
            }
            else if (enuMark == EMark_New)
            {
                enuMark = EMark_OnPath;
                arrPath.push_back({pNext, 0});
            }
        }
    }
}

void eCShaderBase::UpdateShaderConstants()
{
    m_VertexPool.ResetAllocation();
    m_PixelPool.ResetAllocation();
    m_SamplerPool.ResetAllocation();
    UpdateShaderConstants(m_VertexPool, m_PixelPool, m_SamplerPool);
}

void eCShaderBase::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                         eCShaderSamplerPool & a_Samplers)
{
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        pEllement->SetConstantsPending(true);
    eCShaderEllementBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCShaderBase::IsBlended() const
{
    return false;
}

bool eCShaderBase::IsMasked() const
{
    return false;
}

bool eCShaderBase::IsRefracted() const
{
    return false;
}

void eCShaderBase::Prefetch(TSI32) {}

TSU8 eCShaderBase::GetMaxInstanceCount() const
{
    return 0;
}

void eCShaderBase::SetWorldMatrix(bCMatrix const &, TSI32) {}

void eCShaderBase::SetGlobalAlpha(TSF32, TSI32) {}

bool eCShaderBase::ExecuteSpecialPass(bool)
{
    return false;
}

bool eCShaderBase::ExecuteRadiosityPass(eERadiosityLightmapType)
{
    return false;
}

TSI32 eCShaderBase::GetPasses(TSI32, eSShaderMaterialIllumination *, eEShaderMaterialLightmapCombi, bool, TSU8)
{
    return 0;
}
