/*
 * Answers where the game's data lives and ties the loading of the info library to the creation of
 * the database's data. The path getters build their strings from literals and depend on no state,
 * so they can be called at any time. Availability follows the element's active state.
 */
#include "game/world/ts_database.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCDatabase, eCProcessibleElement)

bCString gCDatabase::GetTemplatePath()
{
    return bCString("#K4:/Data/common/templates");
}

// Like the template path, this has no closing slash, so a caller must add one before a file name.
bCString gCDatabase::GetWorkspaceDir()
{
    return bCString("#K4:/Data/common/workspace");
}

gCDatabase::gCDatabase() = default;

gCDatabase::~gCDatabase() = default;

bCString gCDatabase::GetFileExt() const
{
    return bCString(".wdb");
}

bCString gCDatabase::GetFileType() const
{
    return bCString("Database");
}

TSU16 gCDatabase::GetFileVersion() const
{
    return 1;
}

TSBool gCDatabase::IsDataAvailable() const
{
    return IsActive();
}

// A missing module or system only skips the load: the return value comes from the base class
// alone.
TSBool gCDatabase::OnCreateData()
{
    // The dialogue infos belong to the database's data.
    if (gCInfoModule * pModule = gCInfoModule::GetInstance())
        if (gCInfoSystem * pSystem = pModule->GetSystem())
            pSystem->Load();
    return eCProcessibleElement::OnCreateData();
}

// The class has no data members to free, and the info system is left alone here.
TSBool gCDatabase::OnReleaseData()
{
    return TSTrue;
}

bCString gCDatabase::GetMaterialPath() const
{
    return bCString("#K4:/Data/common/materials/");
}

bCString gCDatabase::GetImagePath() const
{
    return bCString("#K4:/Data/raw/images/");
}

bCString gCDatabase::GetLightmapPath() const
{
    return bCString("#K4:/Data/raw/images/lightmaps/");
}

// Meshes lie under common, not under compiled like the physics, animations, images and sounds
// below.
bCString gCDatabase::GetCompiledMeshPath() const
{
    return bCString("#K4:/Data/common/meshes/");
}

bCString gCDatabase::GetCommonPhysicPath() const
{
    return bCString("#K4:/Data/common/physics/");
}

bCString gCDatabase::GetCompiledPhysicPath() const
{
    return bCString("#K4:/Data/compiled/physics/");
}

bCString gCDatabase::GetRawAnimationPath() const
{
    return bCString("#K4:/Data/raw/animations/");
}

bCString gCDatabase::GetCompiledAnimationPath() const
{
    return bCString("#K4:/Data/compiled/animations/");
}

bCString gCDatabase::GetCompiledImagePath() const
{
    return bCString("#K4:/Data/compiled/images/");
}

bCString gCDatabase::GetCompiledSoundPath() const
{
    return bCString("#K4:/Data/compiled/sounds/");
}

bCString gCDatabase::GetRawSoundPath() const
{
    return bCString("#K4:/Data/raw/sounds/");
}
