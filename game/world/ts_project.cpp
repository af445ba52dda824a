/*
 * Keeps the worlds of a project, loading them on demand, and records which project is current.
 * GetWorld and AddWorld both store one reference per world and point the world back at the
 * project. ReleaseWorlds undoes both, for the destructor as well as for OnReleaseData; a second
 * run finds the array empty.
 */
#include "game/world/ts_project.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCProject, eCProcessibleElement)
{
    TS_PROPERTY_MEMBER(gCProject, m_arrWorldNames, "Worlds");
}

namespace
{
    // Holds no reference; the destructor clears it so that it does not outlive the project.
    gCProject * s_pCurrentProject = nullptr;
} // namespace

gCProject * gCProject::GetCurrentProject()
{
    return s_pCurrentProject;
}

gCProject::gCProject() = default;

gCProject::~gCProject()
{
    ReleaseWorlds();
    if (s_pCurrentProject == this)
        s_pCurrentProject = nullptr;
}

TSU16 gCProject::GetVersion() const
{
    return 1;
}

bCString gCProject::GetFileExt() const
{
    return bCString(".prj");
}

bCString gCProject::GetFileType() const
{
    return bCString("Project");
}

TSU16 gCProject::GetFileVersion() const
{
    return 1;
}

TSBool gCProject::IsDataAvailable() const
{
    return IsActive();
}

TSBool gCProject::OnReleaseData()
{
    ReleaseWorlds();
    return TSTrue;
}

void gCProject::ReleaseWorlds()
{
    for (TSI32 i = m_arrWorlds.GetCount() - 1; i >= 0; --i)
    {
        gCWorld * pWorld = m_arrWorlds[i];
        pWorld->ReleaseData();
        // Someone else may still hold the world, so its link to this project is cut before the
        // reference is dropped.
        pWorld->SetProject(nullptr);
        pWorld->ReleaseReference();
    }
    m_arrWorlds.RemoveAll();
}

// Unlike ReleaseWorlds, this keeps the world objects, their references and their link to the
// project.
void gCProject::ReleaseWorldData()
{
    for (TSI32 i = 0; i < m_arrWorlds.GetCount(); ++i)
        m_arrWorlds[i]->ReleaseData();
}

void gCProject::MakeCurrent()
{
    s_pCurrentProject = this;
}

gCWorld * gCProject::GetLoadedWorldAt(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrWorlds.GetCount() ? m_arrWorlds[a_iIndex] : nullptr;
}

gCWorld * gCProject::GetWorld(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return nullptr;
    // Case is ignored, so asking for "Town" and then "TOWN" gives the same object and reads one
    // file.
    for (TSI32 i = 0; i < m_arrWorlds.GetCount(); ++i)
        if (m_arrWorlds[i]->GetFileBaseName().CompareNoCase(a_strName) == 0)
            return m_arrWorlds[i];
    gCWorld * pWorld = new gCWorld;
    pWorld->SetFileBaseName(a_strName);
    // Set before Load, so that the world knows its project while it loads, and taken back if
    // loading fails.
    pWorld->SetProject(this);
    if (!pWorld->Load())
    {
        pWorld->SetProject(nullptr);
        pWorld->ReleaseReference();
        return nullptr;
    }
    pWorld->SetIsPersistable(TSTrue);
    m_arrWorlds.Add(pWorld);
    return pWorld;
}

TSBool gCProject::AddWorld(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return TSFalse;
    for (TSI32 i = 0; i < m_arrWorlds.GetCount(); ++i)
        if (m_arrWorlds[i]->GetFileBaseName().CompareNoCase(a_pWorld->GetFileBaseName()) == 0)
            return TSFalse;
    // Balances the release in ReleaseWorlds. GetWorld takes no extra reference, because it hands
    // over the one it got from creating the world.
    a_pWorld->AddReference();
    a_pWorld->SetProject(this);
    m_arrWorlds.Add(a_pWorld);
    return TSTrue;
}
