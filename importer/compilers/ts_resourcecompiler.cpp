/*
 * Runs the resource jobs of the import tool: compiling material shaders, handling lip-sync files,
 * converting mesh files and reporting images that share a name. ParseCommandLine picks at most one
 * job and records in two flags whether one was asked for and whether it failed, which GetRunState
 * turns into a state. The material job works through a listener: the resource module hands each
 * material to it, and its counters decide the result. The file jobs share CollectFiles, which
 * searches the virtual file system by extension. ConvertMeshes and the image check are called
 * directly and leave the flags alone.
 */
#include "importer/compilers/ts_resourcecompiler.h"

#include <string>
#include <unordered_set>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "engine/app/ts_application.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "importer/admin/ts_meshimporter.h"

namespace
{
    char const * const s_pcResourceSeparator = "-----------------------------------------------------------";

    // Indexed with the eEResourceType value in ResourceCompilerLoadAll, so the order must match
    // that enum and a new type needs an entry here.
    char const * const s_arrResourceKindNames[] = {"Image",       "Material", "Mesh",      "Motion",
                                                   "MotionActor", "Sound",    "SpeedTree", "CollisionMesh"};

    // Counts the resources the loader hands over: reports, failures, successes.
    class CListener : public eIResourceLoadListener
    {
    public:
        virtual ~CListener() = default;
        // A null resource, or one whose state is 0, counts as failed; the null one is logged with
        // an empty name.
        void OnResourceLoaded(eCResource2 * a_pResource) override
        {
            ++m_iReports;
            bCString const strName = a_pResource ? a_pResource->GetFileName() : bCString();
            if (a_pResource && a_pResource->GetResourceState() != 0)
            {
                TS_SILENTLOG_OUT("-- [%04d] Loaded: %s", m_iReports, strName.GetText());
                ++m_iSucceeded;
            }
            else
            {
                TS_SILENTLOG_ERR("-- [%04d] Failed: %s", m_iReports, strName.GetText());
                ++m_iFailed;
            }
        }

        TSI32 m_iReports   = 0;
        TSI32 m_iFailed    = 0;
        TSI32 m_iSucceeded = 0;
    };

    // Compiles each material's shaders into the master pool, which it
    // selects while it lives; its end saves the pool and selects the user
    // pool again.
    class CMaterialCompiler : public CListener
    {
    public:
        // The pool is selected here, before the load starts, so that the first material's shaders
        // already go to the master pool.
        CMaterialCompiler()
        {
            if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
                pAdmin->SetActiveShaderPool(eCShaderMaterialAdmin::eEShaderPool_Master);
        }
        // The order matters: SaveShaderPool takes no pool argument, so it is called while the
        // master pool is still selected. A failed save leaves an error line, and the user pool is
        // selected all the same.
        ~CMaterialCompiler() override
        {
            if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
            {
                if (pAdmin->SaveShaderPool() != bEResult_Ok)
                    TS_SILENTLOG_ERR("-- the master shader pool could not be saved");
                pAdmin->SetActiveShaderPool(eCShaderMaterialAdmin::eEShaderPool_User);
            }
        }
        // A copy would have a destructor of its own and so save and switch the pool a second time.
        CMaterialCompiler(CMaterialCompiler const &)             = delete;
        CMaterialCompiler & operator=(CMaterialCompiler const &) = delete;

        void OnResourceLoaded(eCResource2 * a_pResource) override
        {
            bCString const        strName   = a_pResource ? a_pResource->GetFileName() : bCString();
            eCMaterialResource2 * pMaterial = nullptr;
            // Only a loaded resource is asked for its material. A loaded one that is no material
            // leaves pMaterial null and takes the failure branch, like a null or unloaded one.
            if (a_pResource && a_pResource->GetResourceState() != 0)
                pMaterial = a_pResource->QueryMaterial();
            bCString strLine;
            if (pMaterial)
            {
                pMaterial->CompileShaders();
                strLine.Format("-- [%04d] Compiled: %s", m_iReports, strName.GetText());
                CListener::OnResourceLoaded(a_pResource);
            }
            else
            {
                strLine.Format("-- [%04d] Failed: %s", m_iReports, strName.GetText());
                // This count is what makes the whole job fail, since ResourceCompilerLoadAll looks
                // at m_iFailed alone for its result.
                ++m_iFailed;
            }
            TS_SILENTLOG_ERR("%s", strLine.GetText());
            // Runs once per report, after failures as well as after compiled materials.
            if (eCResourceModule2 * pModule = eCResourceModule2::GetInstance())
                pModule->Process();
        }
    };

    // The listener carries the counters, so the caller passes a fresh one for each run. The totals
    // are read as soon as LoadResources returns and cover the reports that arrived by then.
    TSBool ResourceCompilerLoadAll(eEResourceType a_enuType, CListener & a_Listener)
    {
        TS_SILENTLOG_OUT("%s", s_pcResourceSeparator);
        TS_SILENTLOG_OUT("-- Importing %s Resources ...", s_arrResourceKindNames[a_enuType]);
        TS_SILENTLOG_OUT("%s", s_pcResourceSeparator);
        if (eCResourceModule2 * pModule = eCResourceModule2::GetInstance())
            pModule->LoadResources(a_enuType, &a_Listener);
        TS_SILENTLOG_OUT("%s", s_pcResourceSeparator);
        TS_SILENTLOG_OUT("-- Total: %d - Succeeded: %d - Failed: %d", a_Listener.m_iReports, a_Listener.m_iSucceeded,
                         a_Listener.m_iFailed);
        TS_SILENTLOG_OUT("%s", s_pcResourceSeparator);
        // True also when nothing was reported, for example when there is no resource module or no
        // resource of the type.
        return a_Listener.m_iFailed == 0;
    }

    // The file name without folder and extension.
    bCString ResourceCompilerBaseName(bCString const & a_strPath)
    {
        std::string strPath(a_strPath.GetText());
        // The folder goes first, so that a dot in a folder name is not taken for the extension:
        // "/Data/v1.2/Stone" stays "Stone". Of several dots in the name the last one counts, so
        // "Stone.n.tga" gives "Stone.n".
        std::size_t uSlash = strPath.find_last_of("/\\:");
        std::string strName(uSlash == std::string::npos ? strPath : strPath.substr(uSlash + 1));
        std::size_t uDot = strName.rfind('.');
        if (uDot != std::string::npos)
            strName.resize(uDot);
        return bCString(strName.c_str());
    }
} // namespace

iCResourceCompiler::iCResourceCompiler()  = default;
iCResourceCompiler::~iCResourceCompiler() = default;

TSU16 iCResourceCompiler::GetVersion() const
{
    return 1;
}

bEResult iCResourceCompiler::Create()
{
    bCObjectRefBase::Create();
    return bEResult_Ok;
}

void iCResourceCompiler::Destroy()
{
    bCObjectRefBase::Destroy();
}

TSBool iCResourceCompiler::ConvertMeshes(bTObjArray<bCString> const & a_arrFiles, TSBool a_bWriteMaterials,
                                         TSBool a_bWriteMeshes)
{
    // An empty list gives false. Otherwise the result starts true and one failed file turns it
    // false for good: of three files with the second failing, two are converted and false is
    // returned.
    TSBool bConverted = a_arrFiles.GetCount() > 0;
    for (TSI32 i = 0; i < a_arrFiles.GetCount(); ++i)
    {
        // A new importer for each file, so no path or setting of one file carries over to the
        // next.
        iCMeshImporter Importer;
        Importer.Create();
        Importer.SetImportFilePath(a_arrFiles[i]);
        Importer.FillImportMeshValues();
        // The write settings come after FillImportMeshValues, so the caller's arguments have the
        // last word over whatever it filled in.
        Importer.SetMaterialWrite(a_bWriteMaterials);
        Importer.SetMeshWrite(a_bWriteMeshes);
        // Without a mesh path the import would refuse at once and write
        // nothing: the meshes go to the application's compiled-mesh path.
        if (Importer.GetMeshFilePath().IsEmpty())
            if (eCApplication * pApplication = eCApplication::GetInstance())
                Importer.SetMeshFilePath(pApplication->GetCompiledMeshPath());
        Importer.SetWriteStaticEntities(TSFalse);
        // A file that is not there (the reader reports it) or does not
        // import fails the conversion; the other files are still converted.
        if (!Importer.Process())
            bConverted = TSFalse;
        Importer.Destroy();
    }
    return bConverted;
}

// Tells what the last ParseCommandLine did: Idle when it found none of its options, else Failed or
// Ok. Mesh conversions do not show here; their result is only the return value of ConvertMeshes.
iECompilerRun iCResourceCompiler::GetRunState() const
{
    if (!m_bAsked)
        return iECompilerRun_Idle;
    return m_bFailed ? iECompilerRun_Failed : iECompilerRun_Ok;
}

bCString iCResourceCompiler::GetResourceNameString(eEResourceCompilerType a_enuType)
{
    // Indexed with the enum value, so the order must follow eEResourceCompilerType, whose last
    // value the range test below takes to be Library. A new last type needs both a name here and a
    // change to that test.
    static char const * const s_arrNames[] = {"Image",  "Sound",     "Animation", "Meshes + Materials",
                                              "Meshes", "Materials", "LipSync",   "Library"};
    if (a_enuType < 0 || a_enuType > eEResourceCompilerType_Library)
        return bCString();
    return bCString(s_arrNames[a_enuType]);
}

// Gives the extensions of the files that DeleteResources may delete. Only lip-sync has one, so for
// the other types the list comes back empty and DeleteResources deletes nothing; adding an
// extension here makes those files deletable.
void iCResourceCompiler::GetProprietaryFileExtensionList(eEResourceCompilerType a_enuType,
                                                         bTObjArray<bCString> & a_arrOut)
{
    a_arrOut.RemoveAll();
    if (a_enuType == eEResourceCompilerType_LipSync)
        a_arrOut.Add(bCString(".xlip"));
}

// The options are tried in a fixed order, materials, lip-sync, library, and the first one found is
// the only one run. False has two meanings, a failed material job or no option found; GetRunState
// tells them apart as Failed and Idle.
TSBool iCResourceCompiler::ParseCommandLine(bCCommandLine const & a_CommandLine)
{
    using namespace iNCompilerOption;
    TS_SILENTLOG_OUT("Resourcecompiler - parsing commandline...");
    // Both flags are reset so that a second call does not report the state of the first.
    m_bFailed = TSFalse;
    m_bAsked  = TSFalse;
    if (g_HasCompilerOption(a_CommandLine, g_pcCompileMaterials))
    {
        m_bAsked             = TSTrue;
        TSBool const bResult = RunMaterialJob();
        m_bFailed            = !bResult;
        return bResult;
    }
    bCString strValue;
    if (g_HasCompilerOption(a_CommandLine, g_pcCompileLipSync, &strValue))
    {
        m_bAsked = TSTrue;
        TS_SILENTLOG_OUT("Resourcecompiler is trying to compile lipsyncdata...");
        bCString const strPath("/Data/Sound/voice");
        // Compared without case, so "DeleteAll" works too. The old files must go before the
        // compile step; with another value, or none, they stay.
        if (strValue.CompareNoCase("deleteall") == 0)
            DeleteResources(strPath, eEResourceCompilerType_LipSync);
        CompileResources(strPath, eEResourceCompilerType_LipSync);
        return TSTrue;
    }
    if (g_HasCompilerOption(a_CommandLine, g_pcCompileLibrary))
    {
        m_bAsked = TSTrue;
        TS_SILENTLOG_OUT("Resourcecompiler is trying to compile library files...");
        return TSTrue;
    }
    return TSFalse;
}

TSBool iCResourceCompiler::RunMaterialJob()
{
    // Has to be a named local that spans the load: it selects the master pool before the first
    // material arrives, and is destroyed only after the totals are logged and the result is taken.
    CMaterialCompiler Compiler;
    return ResourceCompilerLoadAll(eEResourceType_Material, Compiler);
}

void iCResourceCompiler::CollectFiles(bCString const & a_strPath, bTObjArray<bCString> const & a_arrExtensions,
                                      bTObjArray<bCString> & a_arrOut)
{
    // Used only in the two log lines; for the image check it reads ".tga; .jpg; .bmp; .dds; ".
    bCString strJoined;
    for (TSI32 i = 0; i < a_arrExtensions.GetCount(); ++i)
        strJoined += a_arrExtensions[i] + "; ";
    TS_SILENTLOG_OUT("Collecting all files with extension(s): %s", strJoined.GetText());
    // Emptied once, before the loop. The same array then goes to each search, so collecting
    // several extensions depends on FindFilesWithExt adding to what it holds.
    a_arrOut.RemoveAll();
    eCVirtualFileSystem const & Files = eCVirtualFileSystem::GetInstance();
    for (TSI32 i = 0; i < a_arrExtensions.GetCount(); ++i)
        Files.FindFilesWithExt(a_strPath, a_arrExtensions[i], a_arrOut);
    TS_SILENTLOG_OUT("found %d files with specified extensions: %s", a_arrOut.GetCount(), strJoined.GetText());
}

void iCResourceCompiler::DeleteFiles(bTObjArray<bCString> const & a_arrFiles)
{
    eCVirtualFileSystem & Files = eCVirtualFileSystem::GetInstance();
    for (TSI32 i = 0; i < a_arrFiles.GetCount(); ++i)
        Files.DeleteFileA(a_arrFiles[i]);
}

void iCResourceCompiler::DeleteResources(bCString const & a_strPath, eEResourceCompilerType a_enuType)
{
    TS_SILENTLOG_OUT("Preparing for deleting files in folder: %s", a_strPath.GetText());
    bTObjArray<bCString> arrExtensions, arrFiles;
    GetProprietaryFileExtensionList(a_enuType, arrExtensions);
    TS_SILENTLOG_OUT("Collecting files to be deleted...");
    // With no extension there is nothing to search for: arrFiles stays empty, the log says 0 files
    // and DeleteFiles has nothing to do.
    if (arrExtensions.GetCount() > 0)
        CollectFiles(a_strPath, arrExtensions, arrFiles);
    TS_SILENTLOG_OUT("found %d files: deleting...", arrFiles.GetCount());
    DeleteFiles(arrFiles);
    TS_SILENTLOG_OUT("Deletion of files in path: %s completed.", a_strPath.GetText());
}

void iCResourceCompiler::CompileResources(bCString const & a_strPath, eEResourceCompilerType a_enuType)
{
    TS_SILENTLOG_OUT("Compiling resources for resourcetype: %s", GetResourceNameString(a_enuType).GetText());
    bTObjArray<bCString> arrExtensions, arrFiles;
    if (a_enuType == eEResourceCompilerType_Materials)
        arrExtensions.Add(bCString("._xmat"));
    else if (a_enuType == eEResourceCompilerType_LipSync)
        arrExtensions.Add(bCString(".wav"));
    if (arrExtensions.GetCount() > 0)
        CollectFiles(a_strPath, arrExtensions, arrFiles);
    TS_SILENTLOG_OUT("Compiling of resources finished !");
}

void iCResourceCompiler::CompileMaterials(bTObjArray<bCString> &) {}

void iCResourceCompiler::CompileLipSync(bTObjArray<bCString> &) {}

// Works in two steps: collect the base names that occur more than once below a_strPath, then ask
// the archive manager for the files behind each name and write them to a report. Only base names
// are compared, so folder and extension play no part in what counts as a repeat.
void iCResourceCompiler::CheckRedundantNativeImages(bCString const & a_strPath)
{
    TS_SILENTLOG_OUT("%s", "");
    TS_SILENTLOG_OUT("searching for redundant images (same name with different fileextensions).");
    static char const * const s_arrImageExtensions[] = {".tga", ".jpg", ".bmp", ".dds"};
    bTObjArray<bCString>      arrExtensions, arrFiles;
    for (char const * pcExtension : s_arrImageExtensions)
        arrExtensions.Add(bCString(pcExtension));
    CollectFiles(a_strPath, arrExtensions, arrFiles);
    if (arrFiles.GetCount() == 0)
    {
        TS_SILENTLOG_OUT("no identical image filebasenames found...");
        return;
    }
    // The number is only the starting bucket count; the set grows as needed.
    std::unordered_set<std::string> setSeen(1031);
    // Keeps a name from being listed twice. With rock.tga, Rock.jpg and rock.dds, the first enters
    // setSeen, the second adds "rock" to the list, and the third finds it in setListed and adds
    // nothing.
    std::unordered_set<std::string> setListed;
    bTObjArray<bCString>            arrRedundant;
    for (TSI32 i = 0; i < arrFiles.GetCount(); ++i)
    {
        bCString strBase = ResourceCompilerBaseName(arrFiles[i]);
        // Lower case before the key is made, so that "Rock" and "rock" meet as one name.
        strBase.ToLower();
        std::string const strKey(strBase.GetText());
        if (!setSeen.insert(strKey).second)
        {
            if (setListed.insert(strKey).second)
                arrRedundant.Add(strBase);
        }
    }
    // Returning here, as for an empty search above, writes nothing, so a report from an earlier
    // run stays as it was.
    if (arrRedundant.GetCount() == 0)
    {
        TS_SILENTLOG_OUT("no identical image filebasenames found...");
        return;
    }
    // The number counts distinct names, not files: three files named rock count as one.
    TS_SILENTLOG_OUT("we have found %d redundant files with identical filebasename:", arrRedundant.GetCount());
    TS_SILENTLOG_OUT("%s", "");
    std::string strReport = "Redundant files report:\r\n";
    strReport += bCString::GetFormattedString("%d identical filename(s) found...", arrRedundant.GetCount()).GetText();
    strReport += "\r\n\r\n\r\n";
    eCArchiveManager & Archives = eCArchiveManager::GetInstance();
    for (TSI32 i = 0; i < arrRedundant.GetCount(); ++i)
    {
        bCString const & strName = arrRedundant[i];
        TS_SILENTLOG_OUT("  --> Found imagefile: %s", strName.GetText());
        strReport += std::string(">>>>>>  ") + strName.GetText() + "  <<<<<<\r\n";
        // Goes backwards through the four extensions, .dds first and .tga last; the 3 is the
        // table's last index and has to change with the table.
        for (TSI32 e = 3; e >= 0; --e)
        {
            eCArchiveFile File;
            // Looked up by bare name and extension, without a folder, so each name lists at most
            // one file per extension. Extensions with no file are skipped: for rock.tga and
            // rock.dds the report shows the .dds path, then the .tga path.
            if (!Archives.GetFile(strName + s_arrImageExtensions[e], File) || !File.IsValid())
                continue;
            bCString const strFile = File.GetFilePath();
            strReport += std::string(strFile.GetText()) + "\r\n";
            TS_SILENTLOG_OUT("                       %s", strFile.GetText());
        }
        strReport += " \r\n";
        TS_SILENTLOG_OUT("%s", "");
    }
    // The old report stays until the new one is complete.
    Archives.SaveFile(bCString("Ini/RedundantImages.log"), strReport.data(), static_cast<TSU32>(strReport.size()));
}
