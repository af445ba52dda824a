#ifndef TS_RESOURCECOMPILER_H_INCLUDED
#define TS_RESOURCECOMPILER_H_INCLUDED

// iCResourceCompiler: the resource compiler of the tool runs. Its
// command-line entry compiles every material of the data into the master
// shader pool (and saves that pool), or collects the lip-sync sources under
// "/Data/Sound/voice" (with "deleteall" after deleting the old compiled
// lip-sync files there), or only logs the library job. The class also
// reports image files that share a base name under several extensions
// ("Ini/RedundantImages.log"), and names the resource types and their
// compiled extensions.
//
// Progress goes to standard output, errors to standard error, through the
// silent-log lines. Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "importer/compilers/ts_compileroptions.h"
#include "importer_export.h"

class bCCommandLine;

class IMPORTER_EXPORT iCResourceCompiler : public bCObjectRefBase
{
public:
    enum eEResourceCompilerType : TSI32
    {
        eEResourceCompilerType_Image           = 0,
        eEResourceCompilerType_Sound           = 1,
        eEResourceCompilerType_Animation       = 2,
        eEResourceCompilerType_MeshesMaterials = 3,
        eEResourceCompilerType_Meshes          = 4,
        eEResourceCompilerType_Materials       = 5,
        eEResourceCompilerType_LipSync         = 6,
        eEResourceCompilerType_Library         = 7
    };

public:
    iCResourceCompiler();
    ~iCResourceCompiler() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    // Each file through a mesh importer of its own (mesh values, the two
    // write switches as given, no entities), found by its path through the
    // archive manager; false for an empty list and when any file is not
    // there or does not import (the others are converted all the same).
    virtual TSBool ConvertMeshes(bTObjArray<bCString> const & a_arrFiles, TSBool a_bWriteMaterials,
                                 TSBool a_bWriteMeshes);

public:
    void     CompileResources(bCString const & a_strPath, eEResourceCompilerType a_enuType);
    void     DeleteResources(bCString const & a_strPath, eEResourceCompilerType a_enuType);
    bCString GetResourceNameString(eEResourceCompilerType a_enuType);
    void     GetProprietaryFileExtensionList(eEResourceCompilerType a_enuType, bTObjArray<bCString> & a_arrOut);
    TSBool   ParseCommandLine(bCCommandLine const & a_CommandLine);

    iECompilerRun GetRunState() const;

protected:
    void CollectFiles(bCString const & a_strPath, bTObjArray<bCString> const & a_arrExtensions,
                      bTObjArray<bCString> & a_arrOut);
    void DeleteFiles(bTObjArray<bCString> const & a_arrFiles);
    void CheckRedundantNativeImages(bCString const & a_strPath);
    void CompileMaterials(bTObjArray<bCString> & a_arrFiles);
    void CompileLipSync(bTObjArray<bCString> & a_arrFiles);
    // Every material of the data compiled into the master pool; true when
    // none failed.
    TSBool RunMaterialJob();

private:
    TSBool m_bAsked  = TSFalse;
    TSBool m_bFailed = TSFalse;
};

#endif
