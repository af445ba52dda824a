#ifndef TS_MORPHIMPORTER_H_INCLUDED
#define TS_MORPHIMPORTER_H_INCLUDED

// Turns an actor file of the animation kit with exactly one morph target
// into a compiled mesh whose vertices carry the base position and the morph
// offset (32 bytes: position, offset, texture coordinate), and one compiled
// material per sub-mesh material that does not exist yet.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "importer_export.h"

class IMPORTER_EXPORT iCMorphImporter
{
public:
    iCMorphImporter()                        = default;
    iCMorphImporter(iCMorphImporter const &) = default;
    // Has no state: assignment does nothing.
    iCMorphImporter & operator=(iCMorphImporter const &) { return *this; }

    // True when the mesh was saved as a_strMeshFile. An empty material path
    // stands for "#K4:/data/common/materials/".
    TSBool Import(bCString const & a_strActorFile, bCString const & a_strMeshFile, bCString const & a_strMaterialPath,
                  TSF32 a_fScale);

    // How often this process started the kit's core for an import.
    static TSI32 GetCoreStarts();
};

#endif
