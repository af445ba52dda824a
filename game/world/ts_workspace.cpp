/*
 * Keeps the current database and the list of loaded projects, and holds a reference on each of
 * them. Import puts a loaded database in place, GetProject loads projects on first request, and
 * AddProject takes in projects made elsewhere. Clear undoes all of it and serves Import, Destroy
 * and the destructor alike.
 */
#include "game/world/ts_workspace.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/world/ts_database.h"
#include "game/world/ts_project.h"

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
    // Without this test an empty name would look up the bare file extension.
    if (a_strName.IsEmpty())
        return TSFalse;
    eCArchiveFile File;
    return eCArchiveManager::GetInstance().GetFile(a_strName + gCDatabase().GetFileExt(), File) && File.Exists();
}

TSBool gCWorkspace::Import(bCString const & a_strName)
{
    if (!HasWorkspaceFile(a_strName))
        return TSFalse;
    // The new database is loaded before Clear runs, so a failed load drops just the new object and
    // the current workspace stays untouched.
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

gCProject * gCWorkspace::GetProjectAt(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrProjects.GetCount() ? m_arrProjects[a_iIndex] : nullptr;
}

gCProject * gCWorkspace::GetProject(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return nullptr;
    // Loaded projects are searched first, so asking for "Main" and later "MAIN" gives the same
    // object.
    for (TSI32 i = 0; i < m_arrProjects.GetCount(); ++i)
        if (m_arrProjects[i]->GetFileBaseName().CompareNoCase(a_strName) == 0)
            return m_arrProjects[i];
    gCProject * pProject = new gCProject;
    pProject->SetFileBaseName(a_strName);
    if (!pProject->Load())
    {
        pProject->ReleaseReference();
        return nullptr;
    }
    pProject->SetIsPersistable(TSTrue);
    // The reference from creation passes to the array, so none is added here; AddProject adds one
    // because its caller keeps its own.
    m_arrProjects.Add(pProject);
    return pProject;
}

TSBool gCWorkspace::AddProject(gCProject * a_pProject)
{
    if (!a_pProject)
        return TSFalse;
    for (TSI32 i = 0; i < m_arrProjects.GetCount(); ++i)
        if (m_arrProjects[i]->GetFileBaseName().CompareNoCase(a_pProject->GetFileBaseName()) == 0)
            return TSFalse;
    a_pProject->AddReference();
    m_arrProjects.Add(a_pProject);
    return TSTrue;
}

void gCWorkspace::ReleaseWorldData()
{
    for (TSI32 i = 0; i < m_arrProjects.GetCount(); ++i)
        m_arrProjects[i]->ReleaseWorldData();
}

void gCWorkspace::Clear()
{
    for (TSI32 i = m_arrProjects.GetCount() - 1; i >= 0; --i)
    {
        gCProject * pProject = m_arrProjects[i];
        // The data is released explicitly because dropping a reference does not free a project
        // that someone else still holds.
        pProject->ReleaseData();
        pProject->ReleaseReference();
    }
    m_arrProjects.RemoveAll();
    if (m_pDatabase)
    {
        m_pDatabase->ReleaseData();
        m_pDatabase->ReleaseReference();
        m_pDatabase = nullptr;
    }
    m_strName.Clear();
}
