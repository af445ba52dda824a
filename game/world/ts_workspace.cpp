#include "game/world/ts_workspace.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/world/ts_database.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCWorkspace, eCEngineComponentBase)

gCWorkspace * gCWorkspace::GetInstance()
{
    static eTModuleAccessor<gCWorkspace> s_Accessor("gCWorkspace");
    return s_Accessor.Get();
}

gCWorkspace::gCWorkspace()
{
    g_RegisterGameComponent(*this, "gCWorkspace");
}

gCWorkspace::~gCWorkspace()
{
    Clear();
}

TSU16 gCWorkspace::GetVersion() const
{
    return 1;
}

void gCWorkspace::Destroy()
{
    Clear();
    eCEngineComponentBase::Destroy();
}

TSBool gCWorkspace::HasWorkspaceFile(bCString const & a_strName) const
{
    if (a_strName.IsEmpty())
        return TSFalse;
    eCArchiveFile File;
    return eCArchiveManager::GetInstance().GetFile(a_strName + gCDatabase().GetFileExt(), File) && File.Exists();
}

TSBool gCWorkspace::Import(bCString const & a_strName)
{
    if (!HasWorkspaceFile(a_strName))
        return TSFalse;
    gCDatabase * pDatabase = new gCDatabase;
    pDatabase->SetFileBaseName(a_strName);
    if (!pDatabase->Load())
    {
        pDatabase->ReleaseReference();
        return TSFalse;
    }
    Clear();
    m_pDatabase = pDatabase;
    m_strName   = a_strName;
    return TSTrue;
}

TSBool gCWorkspace::CreateNew(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return TSFalse;
    gCDatabase * pDatabase = new gCDatabase;
    pDatabase->SetIsPersistable(TSTrue);
    TSBool const bCreated =
        pDatabase->Create(gCDatabase::GetWorkspaceDir(), a_strName) == eCProcessibleElement::eEResult_Success;
    pDatabase->ReleaseReference();
    return bCreated;
}

void gCWorkspace::ReleaseWorldData() {}

void gCWorkspace::Clear()
{
    if (m_pDatabase)
    {
        m_pDatabase->ReleaseData();
        m_pDatabase->ReleaseReference();
        m_pDatabase = nullptr;
    }
    m_strName.Clear();
}
