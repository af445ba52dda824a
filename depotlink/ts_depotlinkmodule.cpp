#include "depotlink/ts_depotlinkmodule.h"

#include "depotlink/ts_perforce.h"

TSCDepotlinkModule & TSCDepotlinkModule::GetInstance()
{
    // A local class reaches the protected constructor and destructor.
    struct SInstance : TSCDepotlinkModule
    {
    };
    static SInstance s_Instance;
    return s_Instance;
}

TSCDepotlinkModule::TSCDepotlinkModule()
{
    // Runs the own OnCreate: the virtual table is this class's here.
    OnCreate();
}

TSCDepotlinkModule::~TSCDepotlinkModule()
{
    OnDestroy();
}

TSBool TSCDepotlinkModule::Create()
{
    return OnCreate();
}

void TSCDepotlinkModule::Destroy()
{
    OnDestroy();
}

TSBool TSCDepotlinkModule::OnCreate()
{
    if (m_pClient)
        OnDestroy();
    m_pClient = new TSCPerforce;
    return m_pClient->Connect();
}

void TSCDepotlinkModule::OnDestroy()
{
    if (!m_pClient)
        return;
    m_pClient->Disconnect();
    delete m_pClient;
    m_pClient = nullptr;
}

TSBool TSCDepotlinkModule::Login()
{
    return TSTrue;
}

bCString TSCDepotlinkModule::GetUser() const
{
    return m_pClient ? m_pClient->GetUser() : bCString();
}

bCString TSCDepotlinkModule::GetClient() const
{
    return m_pClient ? m_pClient->GetClient() : bCString();
}

TSBool TSCDepotlinkModule::SetUser(bCString const & a_strUser)
{
    return m_pClient ? m_pClient->SetUser(a_strUser) : TSFalse;
}

TSBool TSCDepotlinkModule::SetClient(bCString const & a_strClient)
{
    return m_pClient ? m_pClient->SetClient(a_strClient) : TSFalse;
}

bCString TSCDepotlinkModule::GetStatus() const
{
    return m_pClient ? m_pClient->GetStatus() : m_strNoClient;
}

bCString TSCDepotlinkModule::GetRootPath()
{
    return m_pClient ? m_pClient->GetRootPath() : bCString();
}

TSIDepotlinkClient * TSCDepotlinkModule::GetListener() const
{
    return m_pClient ? m_pClient->GetListener() : nullptr;
}

void TSCDepotlinkModule::SetListener(TSIDepotlinkClient * a_pListener)
{
    if (m_pClient)
        m_pClient->SetListener(a_pListener);
}

TSBool TSCDepotlinkModule::AddFile(bCString const & a_strFile, TSI32 a_iChange)
{
    return m_pClient && m_pClient->AddFile(a_strFile, a_iChange);
}

TSBool TSCDepotlinkModule::EditFile(bCString const & a_strFile, TSI32 a_iChange)
{
    return m_pClient && m_pClient->EditFile(a_strFile, a_iChange);
}

TSBool TSCDepotlinkModule::DelFile(bCString const & a_strFile, TSI32 a_iChange)
{
    return m_pClient && m_pClient->DelFile(a_strFile, a_iChange);
}

TSBool TSCDepotlinkModule::RenameFile(bCString const & a_strFrom, bCString const & a_strTo, TSI32 a_iChange)
{
    return m_pClient && m_pClient->RenameFile(a_strFrom, a_strTo, a_iChange);
}

TSBool TSCDepotlinkModule::RevertFile(bCString const & a_strFile)
{
    return m_pClient && m_pClient->RevertFile(a_strFile);
}

TSBool TSCDepotlinkModule::SyncFile(bCString const & a_strFile, TSI32 a_iRevision, TSBool a_bForce)
{
    return m_pClient && m_pClient->SyncFile(a_strFile, a_iRevision, a_bForce);
}

TSBool TSCDepotlinkModule::ResolveFile(bCString const & a_strFile, TSEDepotlinkResolveMode a_eMode)
{
    return m_pClient && m_pClient->ResolveFile(a_strFile, a_eMode);
}

TSBool TSCDepotlinkModule::MoveFileToChange(bCString const & a_strFile, TSI32 a_iChange)
{
    return m_pClient && m_pClient->MoveFileToChange(a_strFile, a_iChange);
}

TSI32 TSCDepotlinkModule::CreateChange(bCString const & a_strDescription)
{
    return m_pClient ? m_pClient->CreateChange(a_strDescription) : TSDepotlinkChange_Unknown;
}

TSBool TSCDepotlinkModule::DeleteChange(TSI32 a_iChange)
{
    return m_pClient && m_pClient->DeleteChange(a_iChange);
}

TSBool TSCDepotlinkModule::RevertChange(TSI32 a_iChange, TSBool a_bUnchangedOnly)
{
    return m_pClient && m_pClient->RevertChange(a_iChange, a_bUnchangedOnly);
}

TSBool TSCDepotlinkModule::SubmitChange(TSI32 a_iChange, TSBool a_bReopen)
{
    return m_pClient && m_pClient->SubmitChange(a_iChange, a_bReopen);
}

TSBool TSCDepotlinkModule::GetChanges(bCString const & a_strUser, bCString const & a_strClient, TSI32 a_iMaximum,
                                      TSBool a_bLongDescriptions, TSEDepotlinkChangeStatus a_eStatus,
                                      TSSDepotlinkChangesInfo & a_Info)
{
    return m_pClient &&
           m_pClient->GetChanges(a_strUser, a_strClient, a_iMaximum, a_bLongDescriptions, a_eStatus, a_Info);
}

TSBool TSCDepotlinkModule::GetFileInfo(bCString const & a_strFile, TSSDepotlinkFileInfo & a_Info)
{
    return m_pClient && m_pClient->GetFileInfo(a_strFile, a_Info);
}

TSBool TSCDepotlinkModule::GetOpenedFiles(TSI32 a_iChange, TSSDepotlinkOpenedInfo & a_Info)
{
    return m_pClient && m_pClient->GetOpenedFiles(a_iChange, a_Info);
}

TSBool TSCDepotlinkModule::GetOpenedFiles(bCString const & a_strFile, TSSDepotlinkOpenedInfo & a_Info)
{
    return m_pClient && m_pClient->GetOpenedFiles(a_strFile, a_Info);
}
