#ifndef TS_SCENECOMPILER_H_INCLUDED
#define TS_SCENECOMPILER_H_INCLUDED

// iCSceneCompiler: the world compiler of the tool runs. Its command-line
// entry lists the pack folders of "Compilation.ini" or compiles a world of
// the project "Projects" (CompileWorld): the prepare stage re-saves every
// dynamic layer, the navigation stage compiles the world's navigation scene,
// the physics stage builds (and drops) the physics object of every entity
// with a scalable collision mesh; the project is saved afterwards unless
// only the prepare stage ran.
//
// Further world operations that no compile option reaches: removing
// duplicate entities (CleanWorld), the static pass that fixes the world
// clock and re-saves every sector, saving a whole world, copying and
// deleting physical folders (only below the physical data root), and the
// reorganisation of a world: gathering every dynamic layer's entities into
// the system layer, deleting the emptied layers and sectors (never the
// system sector), turning a subtree into a balanced tree of grouping
// nodes, and merging the painted vegetation of several entities inside one
// box into one vegetation component.
//
// Progress goes to standard output, errors to standard error, through the
// silent-log lines. Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "importer/compilers/ts_compileroptions.h"
#include "importer_export.h"

class bCBox;
class bCCommandLine;
class eCCameraBase;
class eCConfigFile;
class eCEntity;
class gCLayerBase;
class gCSector;
class gCWorld;

class IMPORTER_EXPORT iCSceneCompiler : public bCObjectRefBase
{
public:
    // A box of the static world and the entities whose contents it gathers.
    struct iSStaticBoundaryItem
    {
        bCBox                  m_boxBoundary;
        bTPtrArray<eCEntity *> m_arrSources;
    };

public:
    iCSceneCompiler();
    ~iCSceneCompiler() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;

public:
    TSBool ParseCommandLine(bCCommandLine const & a_CommandLine);
    // 1 when the world was found and the stages ran, 3 for an empty name or
    // a world the current project lacks, 0 without a current project.
    bEResult CompileWorld(bCString const & a_strWorldName, iECompileOptions a_enuOptions, TSBool a_bDeleteCompilation);
    TSBool   IsCompileSuccessfull() const { return m_bCompileSuccessfull; }

    TSI32         GetEntitiesPerLeaf() const { return m_iEntitiesPerLeaf; }
    iECompilerRun GetRunState() const;

    // The entities every CleanWorld of the process removed.
    static TSI32 GetDeletedEntityCount();

protected:
    void   PrepareCompilation(gCWorld * a_pWorld);
    TSBool CompilePhysicMeshes(gCWorld * a_pWorld);
    TSBool CompilePhysicEntityRecursive(eCEntity * a_pEntity);

    void   CleanWorld(gCWorld * a_pWorld);
    void   CompileForStatic(gCWorld * a_pWorld);
    void   SaveWorld(gCWorld * a_pWorld);
    TSBool PrefetchWorld(gCWorld * a_pWorld, eCCameraBase & a_Camera);
    TSBool CompileLightmaps(gCWorld * a_pWorld, eCCameraBase & a_Camera);
    // Physical folders; only strictly below the physical data root.
    TSBool DeletePhysicalDir(bCString const & a_strPath);
    TSBool CopyPhysicalDir(bCString const & a_strSource, bCString const & a_strTarget);

    void CompressWorld(gCWorld * a_pWorld);
    void OptimizeDynamicGeometry(gCWorld * a_pWorld);
    void DeleteOldDynamicLayers(gCWorld * a_pWorld);
    void DeleteEmptySectors(gCWorld * a_pWorld);

    TSBool BuildKDTree(gCSector * a_pSector);
    TSBool BuildKDTree(gCLayerBase * a_pLayer);
    TSBool BuildKDTree(eCEntity * a_pRoot, TSBool a_bLeaveRootOut);
    TSBool BuildKDTree(eCEntity * a_pNode, bTPtrArray<bCObjectRefBase *> & a_arrEntities, bCBox const & a_boxBounds);
    TSBool CollectKDEntities(eCEntity * a_pEntity, bTPtrArray<bCObjectRefBase *> & a_arrEntities);
    // Gives the target a new vegetation component holding the plants of the
    // item's sources that stand inside its box; meshes of one file become
    // one mesh of the target. The sources are not changed; a source without
    // vegetation is passed over.
    void OptimizeVegetation(eCEntity * a_pTarget, iSStaticBoundaryItem & a_Item);

    // The lines of an ini's [PackFilePathes], each line's key lower-cased.
    static void ListPackFilePathes(eCConfigFile & a_Ini);
    // The sector-name fragments of "Compilation.ini" [ExcludeSectors] (or
    // of the given ini), lower case.
    static void   ReadExcludedSectors(bTObjArray<bCString> & a_arrFragments);
    static void   ReadExcludedSectors(eCConfigFile & a_Ini, bTObjArray<bCString> & a_arrFragments);
    static TSBool IsExcludedSector(gCSector const & a_Sector, bTObjArray<bCString> const & a_arrFragments);

private:
    TSI32  m_iEntitiesPerLeaf    = 12;
    TSBool m_bCompileSuccessfull = TSTrue;
    TSBool m_bAsked              = TSFalse;
    TSBool m_bFailed             = TSFalse;
};

#endif
