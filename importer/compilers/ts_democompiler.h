#ifndef TS_DEMOCOMPILER_H_INCLUDED
#define TS_DEMOCOMPILER_H_INCLUDED

// iCDemoCompiler: the demo builder of the tool runs. It copies the part of
// the game data a demo needs into an output folder with the same relative
// layout: the project, world, sector and layer files, every entity
// template, the resources, files and templates the demo description names,
// and everything the entities inside the demo areas ("Demo_In", then
// "Demo_Out") depend on, directly or through templates and resources, until
// a pass adds nothing new.
//
// The output root is the "demopath" option or the description's [Demo]
// Output, with "/" separators and no trailing "/"; a leading "/" makes it
// absolute, and every folder of it is created. A root inside the physical
// data folder, and a description or copy target that climbs out with "..",
// are refused. Copies go to a temporary name and are renamed over their
// target; with OverwriteExistingFiles false an existing target is kept and
// its copy logs a failure. Links (to folders or files) are left out of
// the copy with a line of their own and never followed, so a link back to
// a parent folder ends nothing but its own entry.
//
// The three sets of a build (resources, files, templates) keep 43 buckets
// and visit their entries by bucket, newest first in each, the bucket taken
// from a per-build insertion number (so the log reads the same on every
// run); an index beside them keeps look-ups constant time.
//
// Progress goes to standard output, errors to standard error, through the
// silent-log lines. Main thread only.

#include <memory>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "importer/compilers/ts_compileroptions.h"
#include "importer_export.h"

class bCCommandLine;
class eCConfigFile;
class eCEntity;
class eCTemplateEntity;
class eCTemplateEntityProxy;
class gCWorld;

class IMPORTER_EXPORT iCDemoCompiler : public bCObjectRefBase
{
public:
    iCDemoCompiler();
    ~iCDemoCompiler() override;

public:
    bEResult Create() override;
    void     Destroy() override;

public:
    TSBool ParseCommandLine(bCCommandLine const & a_CommandLine);
    TSBool BuildDemo(gCWorld * a_pWorld, eCConfigFile const & a_DemoIni);
    void   AddDependency(eCEntity * a_pEntity);
    TSBool IsCompileSuccessfull() const { return m_bCompileSuccessfull; }

    bCString const & GetOutputRoot() const { return m_strOutputRoot; }
    TSBool           GetOverwriteExistingFiles() const { return m_bOverwrite; }
    iECompilerRun    GetRunState() const;

    // The last build's statistics.
    TSI32 GetEntityCount() const;
    TSI32 GetTemplateCount() const;
    TSI32 GetResourceCount() const;
    TSI32 GetFileCount() const;

    // The output root of a folder as given: "\" as "/", no trailing "/"
    // (a leading one kept); empty when it climbs out with "..".
    static bCString MakeOutputRoot(bCString const & a_strFolder);
    // A [Resources] wildcard entry with "#": the text before the "#" and the
    // extension (from the last "."); others as they stand.
    static bCString CutWildcardEntry(bCString const & a_strEntry);

protected:
    // The description's overwrite setting and the output root ("demopath"
    // over [Demo] Output), nothing created yet; false, with its error line,
    // when the build cannot go on (no root, or a refused one).
    TSBool ReadDemoSettings(eCConfigFile const & a_Ini, bCCommandLine const & a_CommandLine);
    TSBool MakeDir(bCString const & a_strPath);
    void   CopyFiles(bCString const & a_strPattern, TSBool a_bRecursive);
    void   DeleteFiles(bCString const & a_strPattern, TSBool a_bRecursive);
    void   GetTemplateDependencies(eCTemplateEntity * a_pTemplate, bTObjArray<bCString> & a_arrResources,
                                   bTObjArray<bCString> & a_arrFiles, bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);
    TSI32  AddDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

private:
    struct SSets;
    // Whether the entity lies in a demo area; collects it when it does.
    static bool CollectInDemoArea(eCEntity * a_pEntity, void * a_pBuilder);
    void        Fail(char const * a_pcLine);

    bCString               m_strOutputRoot;
    TSBool                 m_bOverwrite          = TSTrue;
    TSBool                 m_bCompileSuccessfull = TSTrue;
    TSBool                 m_bAsked              = TSFalse;
    TSBool                 m_bFailed             = TSFalse;
    std::unique_ptr<SSets> m_pSets;
};

#endif
