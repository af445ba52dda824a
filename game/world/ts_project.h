#ifndef TS_PROJECT_H_INCLUDED
#define TS_PROJECT_H_INCLUDED

// gCProject: a project of the workspace, a processible element with the
// file "<name>.prj". Its property "Worlds" lists its worlds by name; each
// world is loaded from "<name>.wrl" on first request and belongs to the
// project. The current project is the one made current last (the program
// makes the project it starts current; activating a world makes its project
// current); it is null before and once that project goes.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/components/base/ts_processibleelement.h"
#include "game_export.h"

class gCWorld;

class GAME_EXPORT gCProject : public eCProcessibleElement
{
    TS_DECLARE_PROPERTYOBJECT(gCProject, eCProcessibleElement)

public:
    static gCProject * GetCurrentProject();

public:
    gCProject();
    // Its worlds go; a current project stops being current.
    ~gCProject() override;

public:
    TSU16    GetVersion() const override;     // 1
    bCString GetFileExt() const override;     // ".prj"
    bCString GetFileType() const override;    // "Project"
    TSU16    GetFileVersion() const override; // 1
    TSBool   IsDataAvailable() const override;
    // The worlds' data goes, then the worlds.
    TSBool OnReleaseData() override;

    void MakeCurrent();

    // The loaded world of that name (ASCII case folding), else the world
    // loaded now from its file; null when it has none or it does not load.
    gCWorld * GetWorld(bCString const & a_strName);
    TSI32     GetLoadedWorldCount() const { return m_arrWorlds.GetCount(); }
    gCWorld * GetLoadedWorldAt(TSI32 a_iIndex) const;
    // Adopts a world made elsewhere (an in-memory world); false when a world
    // of its name is loaded already. The project takes a reference.
    TSBool AddWorld(gCWorld * a_pWorld);

    // The name of the world activated last; empty before.
    bCString const & GetActiveWorld() const { return m_strActiveWorld; }
    void             SetActiveWorld(bCString const & a_strName) { m_strActiveWorld = a_strName; }

    bTObjArray<bCString> const & GetWorldNames() const { return m_arrWorldNames; }
    void                         AddWorldName(bCString const & a_strName) { m_arrWorldNames.Add(a_strName); }

    // Releases the data of every loaded world.
    void ReleaseWorldData();

public:
    bTObjArray<bCString> m_arrWorldNames;

private:
    void ReleaseWorlds();

    bTPtrArray<gCWorld *> m_arrWorlds;
    bCString              m_strActiveWorld;
};

#endif
