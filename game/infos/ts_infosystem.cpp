#include "game/infos/ts_infosystem.h"

#include <map>
#include <string>

#include "bedrock/container/map/ts_objmap.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_runtimeinfo.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_table.h"

struct gCInfoSystem::gSVariables
{
    std::map<std::string, int> m_mapValues;
};

gCInfoSystem::gCInfoSystem() : m_pVariables(new gSVariables) {}

gCInfoSystem::~gCInfoSystem()
{
    // The running infos first: each makes its info forget it. The infos
    // then unlink their parents and children as they go.
    DeleteRunningInfos();
    m_Library.RemoveAll();
    delete m_pVariables;
}

bool gCInfoSystem::Load()
{
    DeleteRunningInfos();
    m_Library.RemoveAll();
    m_bRunning        = false;
    m_fnParentChanged = nullptr;
    m_strForcedNextInfo.Clear();
    ClearGameVariables();
    LoadInfos(false);
    RefreshParentChildInfos();
    return true;
}

bool gCInfoSystem::ReloadRawInfos()
{
    if (!LoadInfos(true))
        return false;
    RefreshParentChildInfos();
    return true;
}

bool gCInfoSystem::LoadInfos(bool a_bImportRaw)
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_infos";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = gCInfo::GetClassRawPath();
    Config.m_arrRawExts.Add(gCInfo::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!(a_bImportRaw ? Archive.ImportRaw() : Archive.Load()))
        return false;
    // The running infos belong to the infos that go.
    DeleteRunningInfos();
    m_Library.RemoveAll();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * pDocument = arrDocuments[i];
        if (!pDocument || !pDocument->IsKindOf(&gCInfo::GetThisType()))
            continue;
        auto * pInfo = static_cast<gCInfo *>(pDocument);
        pInfo->SetName(pInfo->GetFileTitleA());
        m_Library.Add(pInfo);
    }
    return true;
}

void gCInfoSystem::Reset()
{
    m_bRunning = false;
    DeleteRunningInfos();
    ClearGameVariables();
}

gCInfo * gCInfoSystem::GetInfoPS(bCString const & a_strName) const
{
    if (m_Library.IsEmpty())
        return nullptr;
    bCString strKey = a_strName;
    strKey.ToLower();
    if (gCInfo * pInfo = m_Library.Find(strKey))
        return pInfo;
    strKey.Trim();
    return m_Library.Find(strKey);
}

void gCInfoSystem::RefreshParentChildInfos()
{
    for (gCInfo * pInfo : m_Library)
        pInfo->RefreshParentChildInfos();
}

gCInfo * gCInfoSystem::CreateInfo(bCString const & a_strName)
{
    bCString strName = a_strName;
    for (TSI32 iCounter = 0; GetInfoPS(strName); ++iCounter)
        strName.Format("%s%d", a_strName.GetText(), iCounter);
    auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    if (!pInfo)
        return nullptr;
    pInfo->SetFileTitleA(strName);
    pInfo->SetName(strName);
    pInfo->SetSortID(GetHighestSortID() + 1);
    m_Library.Add(pInfo);
    pInfo->ReleaseReference();
    return pInfo;
}

bool gCInfoSystem::RemoveInfo(bCString const & a_strName)
{
    gCInfo * pInfo = GetInfoPS(a_strName);
    if (!pInfo)
        return false;
    for (gCInfo * pOther : m_Library)
    {
        if (pOther->GetParent() != a_strName)
            continue;
        pOther->SetParent(bCString());
        pOther->RefreshParentChildInfos();
    }
    pInfo->SetParent(bCString());
    pInfo->RefreshParentChildInfos();
    return m_Library.Remove(pInfo->GetFileKey());
}

bool gCInfoSystem::SwapInfos(bCString const & a_strFirst, bCString const & a_strSecond)
{
    gCInfo * pFirst  = GetInfoPS(a_strFirst);
    gCInfo * pSecond = GetInfoPS(a_strSecond);
    if (!pFirst || !pSecond || pFirst == pSecond)
        return false;
    if (pFirst->GetType() != pSecond->GetType() || pFirst->GetConditionType() != pSecond->GetConditionType() ||
        pFirst->IsOwnerPlayer() != pSecond->IsOwnerPlayer() || pFirst->GetSortID() == pSecond->GetSortID())
        return false;
    TSU32 const u32First = pFirst->GetSortID();
    pFirst->SetSortID(pSecond->GetSortID());
    pSecond->SetSortID(u32First);
    return true;
}

TSU32 gCInfoSystem::GetHighestSortID() const
{
    TSU32 u32Highest = 0;
    for (gCInfo * pInfo : m_Library)
        if (pInfo->GetSortID() > u32Highest)
            u32Highest = pInfo->GetSortID();
    return u32Highest;
}

bool gCInfoSystem::UpdateTable()
{
    CFXLocTable *         pTables   = CFXLocTable::FindInstance();
    bCUnicodeString const strPrefix = bCString("info").GetUnicodeText();
    CFXTable *            pTable    = pTables ? pTables->FindTableByPrefix(strPrefix) : nullptr;
    if (!pTable)
        return false;
    bTObjMap<bCString, int> mapUnconfirmed;
    for (TSI32 iRow = 0; iRow < pTable->GetKeyCount(); ++iRow)
    {
        bCUnicodeString strKey;
        if (!pTable->GetKey(iRow, strKey))
            continue;
        bCString strLower(strKey);
        strLower.ToLower();
        mapUnconfirmed.SetAt(strLower, iRow);
    }
    int iOrder  = 0;
    int iSerial = -1;
    for (gCInfo * pInfo : m_Library)
        if (!pInfo->IsChildInfo())
            pInfo->UpdateTable(*pTable, mapUnconfirmed, iOrder, iSerial);
    // Keys that no command confirmed: their rows go, last first.
    for (TSI32 iRow = pTable->GetKeyCount(); iRow-- > 0;)
    {
        bCUnicodeString strKey;
        if (!pTable->GetKey(iRow, strKey))
            continue;
        bCString strLower(strKey);
        strLower.ToLower();
        if (mapUnconfirmed.Contains(strLower))
            pTable->DeleteRow(iRow);
    }
    pTables->ExportTable(strPrefix);
    return true;
}

gCRuntimeInfo * gCInfoSystem::CreateInfo(gCInfo const & a_Info)
{
    if (!a_Info.IsValid())
        return nullptr;
    auto * pRuntimeInfo = new gCRuntimeInfo;
    pRuntimeInfo->Create();
    m_arrRunningInfos.push_back(pRuntimeInfo);
    return pRuntimeInfo;
}

bool gCInfoSystem::StopInfo(gCRuntimeInfo * a_pRuntimeInfo)
{
    for (std::size_t i = m_arrRunningInfos.size(); i-- > 0;)
    {
        if (m_arrRunningInfos[i] != a_pRuntimeInfo)
            continue;
        m_arrRunningInfos.erase(m_arrRunningInfos.begin() + static_cast<std::ptrdiff_t>(i));
        delete a_pRuntimeInfo;
        return true;
    }
    return false;
}

void gCInfoSystem::DeleteRunningInfos()
{
    std::vector<gCRuntimeInfo *> arrRunningInfos;
    arrRunningInfos.swap(m_arrRunningInfos);
    for (gCRuntimeInfo * pRuntimeInfo : arrRunningInfos)
        delete pRuntimeInfo;
}

bool gCInfoSystem::AreChildInfosAvailable(gCInfo const & a_Info)
{
    for (gCInfo * pChild : a_Info.GetChildInfos())
        if (pChild && pChild->IsAvailable() && pChild->GetConditionType() != gEInfoCondType_Back)
            return true;
    return false;
}

void gCInfoSystem::NotifyParentChanged(gCInfo * a_pInfo, gCInfo * a_pOld, gCInfo * a_pNew)
{
    if (m_fnParentChanged)
        m_fnParentChanged(a_pInfo, a_pOld, a_pNew);
}

void gCInfoSystem::OnInfoStarted(bCString const &) {}

bool gCInfoSystem::ForceAsNextInfo(bCString const & a_strName)
{
    m_strForcedNextInfo = a_strName;
    return true;
}

bool gCInfoSystem::SetGameVariable(bCString const & a_strName, int a_iValue)
{
    m_pVariables->m_mapValues[a_strName.GetText()] = a_iValue;
    return true;
}

bool gCInfoSystem::GetGameVariable(bCString const & a_strName, int & a_iValue) const
{
    auto const It = m_pVariables->m_mapValues.find(a_strName.GetText());
    if (It == m_pVariables->m_mapValues.end())
        return false;
    a_iValue = It->second;
    return true;
}

bool gCInfoSystem::GameVariableExists(bCString const & a_strName) const
{
    return m_pVariables->m_mapValues.count(a_strName.GetText()) != 0;
}

void gCInfoSystem::ClearGameVariables()
{
    m_pVariables->m_mapValues.clear();
}
