#ifndef TS_DATABASE_H_INCLUDED
#define TS_DATABASE_H_INCLUDED

// gCDatabase: the workspace's database, a processible element with a file
// of its own ("<workspace>.wdb" in "#K4:/Data/common/workspace/"). It names
// the folders the game's data lives in: every answer is a virtual path
// ending with "/", except the template folder, which callers extend with
// "/*.*". Creating its data loads the info system's library (when the
// info module exists).

#include "engine/components/base/ts_processibleelement.h"
#include "game_export.h"

class GAME_EXPORT gCDatabase : public eCProcessibleElement
{
    TS_DECLARE_PROPERTYOBJECT(gCDatabase, eCProcessibleElement)

public:
    // "#K4:/Data/common/templates".
    static bCString GetTemplatePath();
    // "#K4:/Data/common/workspace": where workspace files are made.
    static bCString GetWorkspaceDir();

public:
    gCDatabase();
    ~gCDatabase() override;

public:
    bCString GetFileExt() const override;     // ".wdb"
    bCString GetFileType() const override;    // "Database"
    TSU16    GetFileVersion() const override; // 1
    TSBool   IsDataAvailable() const override;
    TSBool   OnCreateData() override;
    TSBool   OnReleaseData() override; // true

    bCString GetMaterialPath() const;          // "#K4:/Data/common/materials/"
    bCString GetImagePath() const;             // "#K4:/Data/raw/images/"
    bCString GetLightmapPath() const;          // "#K4:/Data/raw/images/lightmaps/"
    bCString GetCompiledMeshPath() const;      // "#K4:/Data/common/meshes/"
    bCString GetCommonPhysicPath() const;      // "#K4:/Data/common/physics/"
    bCString GetCompiledPhysicPath() const;    // "#K4:/Data/compiled/physics/"
    bCString GetRawAnimationPath() const;      // "#K4:/Data/raw/animations/"
    bCString GetCompiledAnimationPath() const; // "#K4:/Data/compiled/animations/"
    bCString GetCompiledImagePath() const;     // "#K4:/Data/compiled/images/"
    bCString GetCompiledSoundPath() const;     // "#K4:/Data/compiled/sounds/"
    bCString GetRawSoundPath() const;          // "#K4:/Data/raw/sounds/"
};

#endif
