#include "game/infos/ts_runtimeinfo.h"

#include "engine/components/scene/ts_sceneadmin.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"

gCRuntimeInfo::gCRuntimeInfo() = default;

gCRuntimeInfo::~gCRuntimeInfo()
{
    Destroy();
}

void gCRuntimeInfo::Create()
{
    Reset();
}

void gCRuntimeInfo::Reset()
{
    m_iCurrentCommandIndex = 0;
    m_bWaiting             = false;
    m_bAborted             = false;
    if (!m_pInfo || !m_pInfo->IsValidComSeqIndex(0))
        return;
    for (int i = 0; i < m_pInfo->GetComSeqItemCount(); ++i)
        if (gCInfoCommand * pCommand = m_pInfo->GetComSeqItem(i))
            pCommand->ResetProxies();
}

void gCRuntimeInfo::Invalidate()
{
    m_bProcessingEnabled = true;
    m_pInfo              = nullptr;
    Reset();
}

void gCRuntimeInfo::Destroy()
{
    if (m_pInfo)
        m_pInfo->ResetRuntimeInfo();
    Invalidate();
}

bool gCRuntimeInfo::IsPermanent() const
{
    if (!m_pInfo)
        return false;
    gEInfoType const     enuType      = m_pInfo->GetType();
    gEInfoCondType const enuCondition = m_pInfo->GetConditionType();
    if (enuType == gEInfoType_Refuse || enuType == gEInfoType_Parent)
        return true;
    if (enuCondition == gEInfoCondType_PartDelivery || enuCondition == gEInfoCondType_Back)
        return true;
    if (m_pInfo->GetPermanent())
        return true;
    return m_pInfo->IsOwnerPlayer();
}

bool gCRuntimeInfo::IsChildInfo() const
{
    return m_pInfo && m_pInfo->IsChildInfo();
}

bool gCRuntimeInfo::IsValid(bCString & a_strMessages) const
{
    if (!m_pInfo)
        return true;
    return m_pInfo->IsValidComSeq(a_strMessages, *m_pInfo);
}

void gCRuntimeInfo::Process() {}

eCEntity * gCRuntimeInfo::GetEntityByKeyword(bCString const & a_strKeyword) const
{
    return m_pInfo ? m_pInfo->GetEntityByKeyword(a_strKeyword) : nullptr;
}

eCEntity * gCRuntimeInfo::GetEntity(bCString const & a_strName) const
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    return pScene ? pScene->GetEntityByName(a_strName) : nullptr;
}

eCEntity * gCRuntimeInfo::GetOwnerEntity() const
{
    return m_pInfo ? GetEntity(m_pInfo->GetOwner()) : nullptr;
}
