#ifndef TS_WORKSPACE_H_INCLUDED
#define TS_WORKSPACE_H_INCLUDED

// gCWorkspace: the game's workspace, a component (level 40) that holds the
// current database and the projects loaded from it. The application imports
// the workspace named by the game options at start-up: importing loads the
// database file "<name>.wdb" (found by name in the volume); creating writes
// a new one into "#K4:/Data/common/workspace/". Projects are loaded by name
// ("<name>.prj") on first request and belong to the workspace until it is
// emptied. Main thread only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class gCDatabase;
class gCProject;

class GAME_EXPORT gCWorkspace : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCWorkspace, eCEngineComponentBase)

public:
    // Null while the application is not initialised or without workspace.
    static gCWorkspace * GetInstance();

    // Registers with the module registry (level 40).
    gCWorkspace();
    // Empties the workspace.
    ~gCWorkspace() override;

public:
    TSU16 GetVersion() const override; // 1
    void  Destroy() override;

    // Loads the database of that name and makes it current (the old one goes
    // first); false (the old one kept) when its file is missing or does not
    // load (a fault report names a file that does not load).
    TSBool Import(bCString const & a_strName);
    // Writes a new database file of that name; false when it cannot be
    // written. The workspace is not imported by it.
    TSBool CreateNew(bCString const & a_strName);
    // Whether the volume holds a database file of that name.
    TSBool HasWorkspaceFile(bCString const & a_strName) const;
    // The name it was imported under; empty before.
    bCString const & GetName() const { return m_strName; }

    gCDatabase * GetCurrentDatabase() const { return m_pDatabase; }

    // The loaded project of that name (ASCII case folding), else the one
    // loaded now from "<name>.prj"; null when it has no file or does not
    // load.
    gCProject * GetProject(bCString const & a_strName);
    TSI32       GetProjectCount() const { return m_arrProjects.GetCount(); }
    gCProject * GetProjectAt(TSI32 a_iIndex) const;
    // Adopts a project made elsewhere (an in-memory project); false when one
    // of its name is loaded. The workspace takes a reference.
    TSBool AddProject(gCProject * a_pProject);

    // Releases the data of every world of every project.
    void ReleaseWorldData();
    // The projects and the database go.
    void Clear();

private:
    gCDatabase *            m_pDatabase = nullptr;
    bTPtrArray<gCProject *> m_arrProjects;
    bCString                m_strName;
};

#endif
