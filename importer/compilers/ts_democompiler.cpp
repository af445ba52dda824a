/*
 * Copies the part of a game world that a demo needs into an output folder, keeping the layout of
 * the data folder. ParseCommandLine reads the settings, activates the world and starts BuildDemo,
 * which first copies project, world, template and sector files. It then seeds sets of resources,
 * files and templates from the ini file and from entities in the demo areas, and works through
 * them until no new dependency turns up. Most errors only set a flag and the work goes on;
 * GetRunState reports the outcome afterwards.
 */
#include "importer/compilers/ts_democompiler.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "archivist/ts_node.h"
#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "corekit/ts_rkfile.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_configfile.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/world/ts_database.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"
#include "importer/compilers/ts_demoset.h"
#include "importer/compilers/ts_physicalfolders.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // Statistics of the last build.
    TSI32 s_iDemoEntities  = 0;
    TSI32 s_iDemoTemplates = 0;
    TSI32 s_iDemoResources = 0;
    TSI32 s_iDemoFiles     = 0;

    // Brings a path to forward slashes, so that the splitting and prefix tests below need to look
    // for one separator only.
    std::string DemoSlashes(bCString const & a_strPath)
    {
        std::string strPath(a_strPath.GetText());
        std::replace(strPath.begin(), strPath.end(), '\\', '/');
        return strPath;
    }

    // Tells whether a whole path component is "..": "a/../b" does, "a/..b" does not. Expects
    // forward slashes, so paths go through DemoSlashes first.
    TSBool DemoHasParentStep(std::string const & a_strPath)
    {
        std::size_t uStart = 0;
        // The bound includes size() so that the component after the last slash is tested too.
        // After that one uStart is size() + 1 and the loop ends before compare could throw for a
        // start past the end.
        while (uStart <= a_strPath.size())
        {
            std::size_t uEnd = a_strPath.find('/', uStart);
            if (uEnd == std::string::npos)
                uEnd = a_strPath.size();
            if (a_strPath.compare(uStart, uEnd - uStart, "..") == 0)
                return TSTrue;
            uStart = uEnd + 1;
        }
        return TSFalse;
    }

    // Returns null both for a name without a resource and for a resource in state 0, so callers
    // need one test only.
    eCResource2 * DemoFindResource(bCString const & a_strName)
    {
        eCResource2 * pResource = eCResource2::GetResource(a_strName);
        return pResource && pResource->GetResourceState() != 0 ? pResource : nullptr;
    }
} // namespace

// The work lists of one build. Each entry carries a processed flag, which lets BuildDemo pick up
// just what was added since its last pass. Templates are keyed by the text of their ID, and
// m_mapTemplateIDs leads from that text back to the ID, so the two must be filled and cleared
// together.
struct iCDemoCompiler::SSets
{
    iTDemoSet<eCResource2 *>                      m_Resources;
    iTDemoSet<std::string>                        m_Files;
    iTDemoSet<std::string>                        m_Templates;
    std::unordered_map<std::string, bCPropertyID> m_mapTemplateIDs;
};

iCDemoCompiler::iCDemoCompiler() : m_pSets(std::make_unique<SSets>()) {}

// Defaulted here and not in the class, because the unique_ptr needs the complete SSets to delete
// it and that type is defined in this file.
iCDemoCompiler::~iCDemoCompiler() = default;

bEResult iCDemoCompiler::Create()
{
    bCObjectRefBase::Create();
    return bEResult_Ok;
}

// Leaves m_bAsked and m_bFailed as they are; GetRunState does not look at m_bCompileSuccessfull.
void iCDemoCompiler::Destroy()
{
    m_bCompileSuccessfull = TSTrue;
    bCObjectRefBase::Destroy();
}

// m_bAsked is tested first, so a run without the build option is idle whatever the failure flag
// holds.
iECompilerRun iCDemoCompiler::GetRunState() const
{
    if (!m_bAsked)
        return iECompilerRun_Idle;
    return m_bFailed ? iECompilerRun_Failed : iECompilerRun_Ok;
}

// This count and the three below live at file scope, not in the object. Every instance therefore
// reports the numbers of the latest BuildDemo call, and they stay readable until the next one
// resets them.
TSI32 iCDemoCompiler::GetEntityCount() const
{
    return s_iDemoEntities;
}
TSI32 iCDemoCompiler::GetTemplateCount() const
{
    return s_iDemoTemplates;
}
TSI32 iCDemoCompiler::GetResourceCount() const
{
    return s_iDemoResources;
}
TSI32 iCDemoCompiler::GetFileCount() const
{
    return s_iDemoFiles;
}

// Logs the line and marks the run as failed, but does not stop anything: the caller has to return
// by itself. The text is passed as an argument of "%s", so a percent sign in it is printed as it
// stands. Messages with arguments of their own are logged by the caller, which then sets m_bFailed
// directly.
void iCDemoCompiler::Fail(char const * a_pcLine)
{
    TS_SILENTLOG_ERR("%s", a_pcLine);
    m_bFailed = TSTrue;
}

// Normalises the output folder: "out\demo\" becomes "out/demo". An empty result means refused,
// which is how a path with a ".." step is reported to ReadDemoSettings.
bCString iCDemoCompiler::MakeOutputRoot(bCString const & a_strFolder)
{
    std::string strRoot = DemoSlashes(a_strFolder);
    // Stops at one character, so "/" stays "/" and the caller can recognise and refuse it.
    while (strRoot.size() > 1 && strRoot.back() == '/')
        strRoot.pop_back();
    if (DemoHasParentStep(strRoot))
        return bCString();
    return bCString(strRoot.c_str());
}

// Removes the part from '#' up to the last dot of a wildcard entry: "a_*#2.x" becomes "a_*.x". An
// entry that lacks either '*' or '#' comes back unchanged.
bCString iCDemoCompiler::CutWildcardEntry(bCString const & a_strEntry)
{
    std::string const strEntry(a_strEntry.GetText());
    std::size_t const uHash = strEntry.find('#');
    if (strEntry.find('*') == std::string::npos || uHash == std::string::npos)
        return a_strEntry;
    std::string       strCut = strEntry.substr(0, uHash);
    std::size_t const uDot   = strEntry.rfind('.');
    // A last dot in front of the '#' is already part of the cut text, so nothing is appended then:
    // "a.b*#2" becomes "a.b*".
    if (uDot != std::string::npos && uDot > uHash)
        strCut += strEntry.substr(uDot);
    return bCString(strCut.c_str());
}

// Returns whether a demo build was asked for, not whether it worked. That is why the failing paths
// below return TSTrue as well; the outcome is read through GetRunState.
TSBool iCDemoCompiler::ParseCommandLine(bCCommandLine const & a_CommandLine)
{
    using namespace iNCompilerOption;
    bCString strIni;
    // Both flags are set anew on each call, so a failure of an earlier run does not leak into this
    // one.
    m_bFailed = TSFalse;
    m_bAsked  = g_HasCompilerOption(a_CommandLine, g_pcBuildDemo, &strIni);
    if (!m_bAsked)
        return TSFalse;
    TS_SILENTLOG_OUT("Building demo...");
    if (strIni.IsEmpty())
    {
        Fail("Can't build demo. Options required.");
        return TSTrue;
    }
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    gCProject *   pProject   = pWorkspace ? pWorkspace->GetProject(bCString("Projects")) : nullptr;
    if (!pProject)
    {
        Fail("Can't build demo. Project \"Projects\" not found");
        return TSTrue;
    }
    // The project is loaded before GetWorld searches it by name further down.
    pProject->Load();
    // Read only: the defaults are taken without writing them into the file.
    eCConfigFile Ini;
    Ini.ReadFile(strIni);
    if (!ReadDemoSettings(Ini, a_CommandLine))
        return TSTrue;
    TS_SILENTLOG_OUT("\nCreating output directory: %s\n", m_strOutputRoot.GetText());
    MakeDir(m_strOutputRoot);
    // Stays empty when the option is missing, which the emptiness test below then catches.
    bCString strWorldFile;
    g_HasCompilerOption(a_CommandLine, g_pcWorldFile, &strWorldFile);
    bCString const * pWorldKey = Ini.FindValue(bCString("Demo"), bCString("World"));
    // The ini key wins over the command line here, the reverse of the output folder. A key that is
    // present but empty also wins and ends in the "World required" failure.
    bCString const   strWorld  = pWorldKey ? *pWorldKey : strWorldFile;
    if (strWorld.IsEmpty())
    {
        Fail("Can't build demo. World required");
        return TSTrue;
    }
    gCWorld * pWorld = pProject->GetWorld(strWorld);
    if (!pWorld)
    {
        TS_SILENTLOG_ERR("Warning: can't compile demo: '%s'. Not found in list ! ", strWorld.GetText());
        m_bFailed = TSTrue;
        return TSTrue;
    }
    // Sector speedup is off while the world is activated and the demo is built. An early return
    // added between here and the matching call below would leave it off for the rest of the
    // process.
    gCSector::EnableSectorSpeedup(TSFalse);
    gCSector::EnableSectorActivation(TSTrue);
    TS_SILENTLOG_OUT("\nActivating world: %s", strWorld.GetText());
    pWorld->Activate();
    // The return value says nothing about success; failed copies have set m_bFailed by then.
    BuildDemo(pWorld, Ini);
    gCSector::EnableSectorSpeedup(TSTrue);
    return TSTrue;
}

// Fills m_bOverwrite and m_strOutputRoot. On TSFalse the failure is already logged and flagged, so
// the caller just leaves.
TSBool iCDemoCompiler::ReadDemoSettings(eCConfigFile const & a_Ini, bCCommandLine const & a_CommandLine)
{
    using namespace iNCompilerOption;
    // The default applies only when the key is missing; a key with an empty value yields the empty
    // text.
    auto ReadKey = [&a_Ini](char const * a_pcKey, bCString const & a_strDefault)
    {
        bCString const * pValue = a_Ini.FindValue(bCString("Demo"), bCString(a_pcKey));
        return pValue ? *pValue : a_strDefault;
    };
    bCString const strOverwrite = ReadKey("OverwriteExistingFiles", bCString("true"));
    // "TRUE" and "1" switch overwriting on. Any other value, such as "yes", switches it off.
    m_bOverwrite                = strOverwrite.CompareNoCase("true") == 0 || strOverwrite == "1";
    bCString strOutput          = ReadKey("Output", bCString());
    bCString strDemoPath;
    // The command line replaces the ini value whenever the option is given, even with an empty
    // value, which then fails the test below.
    if (g_HasCompilerOption(a_CommandLine, g_pcDemoPath, &strDemoPath))
        strOutput = strDemoPath;
    if (strOutput.IsEmpty())
    {
        Fail("Can't build demo. Output directoy required!");
        return TSFalse;
    }
    m_strOutputRoot = MakeOutputRoot(strOutput);
    if (m_strOutputRoot.IsEmpty() || m_strOutputRoot == "/")
    {
        TS_SILENTLOG_ERR("Can't build demo. Output directory '%s' refused", strOutput.GetText());
        m_bFailed = TSTrue;
        return TSFalse;
    }
    // The demo is no part of the data it copies.
    std::error_code             Error;
    // The folder need not exist yet, since it is created only after this method succeeds.
    // weakly_canonical copes with that: it resolves the links of the part that exists and
    // normalises the rest, so the comparison sees real locations, not spellings.
    std::filesystem::path const Root =
        std::filesystem::weakly_canonical(std::filesystem::absolute(m_strOutputRoot.GetText(), Error), Error);
    std::string strData = DemoSlashes(eCVirtualFileSystem::GetInstance().GetPhysicalRootPath());
    if (!strData.empty())
    {
        std::filesystem::path const Data = std::filesystem::weakly_canonical(strData, Error);
        // With data in "/g/data", an output of "/g/data/demo" gives "demo" and the data folder
        // itself gives ".", and both are refused. "/g/out" gives "../out" and passes. An empty
        // result means that no relative path exists, for instance between two drives, and passes
        // too.
        std::filesystem::path const Rest = Root.lexically_relative(Data);
        if (!Rest.empty() && *Rest.begin() != "..")
        {
            TS_SILENTLOG_ERR("Can't build demo. Output directory '%s' lies inside the data folder",
                             m_strOutputRoot.GetText());
            m_bFailed = TSTrue;
            return TSFalse;
        }
    }
    return TSTrue;
}

TSBool iCDemoCompiler::MakeDir(bCString const & a_strPath)
{
    return g_MakePhysicalFolders(a_strPath);
}

// Copies the files of one folder that match the mask and, when recursive, those of its subfolders.
// An empty pattern, a folder without a physical path and a folder that is not on disk are passed
// over without failing the run, so callers may ask for files that do not exist.
void iCDemoCompiler::CopyFiles(bCString const & a_strPattern, TSBool a_bRecursive)
{
    if (a_strPattern.IsEmpty())
        return;
    std::string const strPattern = DemoSlashes(a_strPattern);
    std::size_t const uSlash     = strPattern.rfind('/');
    std::string const strFolder  = uSlash == std::string::npos ? std::string() : strPattern.substr(0, uSlash + 1);
    std::string const strMask    = uSlash == std::string::npos ? strPattern : strPattern.substr(uSlash + 1);
    // The folder on disk: a virtual folder through the file system's mounts.
    std::string strPhysicalFolder = strFolder;
    if (!eCVirtualFileSystem::IsAbsPhysical(bCString(strFolder.c_str())))
    {
        bCString strPhysical;
        if (!CFXVirtualFileSystem::GetInstance().VirtualToPhysicalPath(bCString(strFolder.c_str()), strPhysical))
            return;
        strPhysicalFolder = DemoSlashes(strPhysical);
    }
    std::error_code Error;
    if (!std::filesystem::is_directory(strPhysicalFolder, Error))
        return;
    // Names are gathered before anything is copied, so the directory iteration is finished by the
    // time recursion and copying start.
    std::vector<std::filesystem::path> arrFolders, arrFiles;
    for (auto const & Entry : std::filesystem::directory_iterator(strPhysicalFolder, Error))
    {
        // A link is never followed: one back to a parent folder would make
        // the recursion endless, and one to a file would copy its target
        // under the target's name. The demo leaves links out.
        if (Entry.is_symlink(Error))
        {
            TS_SILENTLOG_OUT("Skip link: %s", DemoSlashes(bCString(Entry.path().string().c_str())).c_str());
            continue;
        }
        // Folders are taken whatever their name; the mask applies to files only. Otherwise "*.x"
        // would never reach files in a subfolder without that ending.
        if (Entry.is_directory(Error))
            arrFolders.push_back(Entry.path());
        else if (Entry.is_regular_file(Error) &&
                 g_RKPathMatchSpec(Entry.path().filename().string().c_str(), strMask.c_str()))
            arrFiles.push_back(Entry.path());
    }
    // directory_iterator gives no fixed order; sorting makes the copies and the log come out the
    // same on each run.
    std::sort(arrFolders.begin(), arrFolders.end());
    std::sort(arrFiles.begin(), arrFiles.end());
    if (a_bRecursive)
        for (std::filesystem::path const & Folder : arrFolders)
            CopyFiles(bCString((DemoSlashes(bCString(Folder.string().c_str())) + "/" + strMask).c_str()), TSTrue);
    // The root is made canonical just like each source below. Without that, a link in one of the
    // two paths would keep the prefix from matching.
    std::string strRoot = DemoSlashes(bCString(
        std::filesystem::weakly_canonical(DemoSlashes(eCVirtualFileSystem::GetInstance().GetPhysicalRootPath()), Error)
            .string()
            .c_str()));
    while (!strRoot.empty() && strRoot.back() == '/')
        strRoot.pop_back();
    for (std::filesystem::path const & File : arrFiles)
    {
        std::string const strSource =
            DemoSlashes(bCString(std::filesystem::weakly_canonical(File, Error).string().c_str()));
        // The part below the data root is what the target keeps: with the root "/g/data", the
        // source "/g/data/a/b.x" leaves "/a/b.x", then "a/b.x", which is appended to the output
        // folder.
        std::string strRest = strSource;
        if (!strRoot.empty() && strRest.compare(0, strRoot.size(), strRoot) == 0)
            strRest.erase(0, strRoot.size());
        while (!strRest.empty() && strRest.front() == '/')
            strRest.erase(0, 1);
        std::string const strTarget = std::string(m_strOutputRoot.GetText()) + "/" + strRest;
        // A source outside the data root would land outside the output.
        if (strRest.empty() || strRest == strSource || DemoHasParentStep(strRest))
        {
            TS_SILENTLOG_ERR("Copy file: %s ... [failed]", strTarget.c_str());
            m_bFailed = TSTrue;
            continue;
        }
        // The folders of the target must exist before the copy, as the output tree is built up
        // file by file.
        std::size_t const uTargetSlash = strTarget.rfind('/');
        if (uTargetSlash != std::string::npos)
            MakeDir(bCString(strTarget.substr(0, uTargetSlash).c_str()));
        // A failed copy marks the run as failed, but the remaining files are still tried. The
        // counter counts successful copies, not distinct files, so a file reached through two
        // patterns can be counted twice.
        if (g_CopyPhysicalFile(bCString(strSource.c_str()), bCString(strTarget.c_str()), m_bOverwrite))
        {
            TS_SILENTLOG_OUT("Copy file: %s ... [ok]", strTarget.c_str());
            ++s_iDemoFiles;
        }
        else
        {
            TS_SILENTLOG_ERR("Copy file: %s ... [failed]", strTarget.c_str());
            m_bFailed = TSTrue;
        }
    }
}

// Removes files from the output, not from the data. The names are looked up in the data tree and
// each is mapped to its counterpart below the output folder, so an output file without a
// counterpart in the data is not found.
void iCDemoCompiler::DeleteFiles(bCString const & a_strPattern, TSBool a_bRecursive)
{
    if (a_strPattern.IsEmpty())
        return;
    std::string const     strPattern = DemoSlashes(a_strPattern);
    std::size_t const     uSlash     = strPattern.rfind('/');
    std::string const     strFolder  = uSlash == std::string::npos ? std::string() : strPattern.substr(0, uSlash + 1);
    std::string const     strMask    = uSlash == std::string::npos ? strPattern : strPattern.substr(uSlash + 1);
    eCVirtualFileSystem & Files      = eCVirtualFileSystem::GetInstance();
    if (a_bRecursive)
    {
        bTObjArray<bCString> arrFolders;
        Files.FindDirectories(bCString(strFolder.c_str()), arrFolders);
        // "." and ".." have to be left out, or the recursion would revisit the same folder or
        // climb to its parent.
        for (TSI32 i = 0; i < arrFolders.GetCount(); ++i)
            if (arrFolders[i] != "." && arrFolders[i] != "..")
                DeleteFiles(bCString(strFolder.c_str()) + arrFolders[i] + "/" + strMask.c_str(), TSTrue);
    }
    bTObjArray<bCString> arrNames;
    Files.FindFiles(bCString(strFolder.c_str()), bCString(strMask.c_str()), arrNames);
    std::string strRoot = DemoSlashes(Files.GetPhysicalRootPath());
    while (!strRoot.empty() && strRoot.back() == '/')
        strRoot.pop_back();
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
    {
        bCString strPhysical;
        if (!CFXVirtualFileSystem::GetInstance().VirtualToPhysicalPath(bCString(strFolder.c_str()) + arrNames[i],
                                                                       strPhysical))
            continue;
        std::string strRest = DemoSlashes(strPhysical);
        // Without the data root in front there is no relative path to apply to the output, so the
        // name is passed over.
        if (strRoot.empty() || strRest.compare(0, strRoot.size(), strRoot) != 0)
            continue;
        strRest.erase(0, strRoot.size());
        if (DemoHasParentStep(strRest))
            continue;
        std::error_code Error;
        // The error_code overload does not throw; a file that was never copied to the output is
        // simply ignored.
        std::filesystem::remove(std::string(m_strOutputRoot.GetText()) + "/" + strRest, Error);
    }
}

// Appends what a template and all template entities below it depend on to the three arrays.
// Nothing enters the sets here; the caller has to pass the arrays to AddDependencies afterwards. A
// null template adds nothing.
void iCDemoCompiler::GetTemplateDependencies(eCTemplateEntity * a_pTemplate, bTObjArray<bCString> & a_arrResources,
                                             bTObjArray<bCString> &              a_arrFiles,
                                             bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    if (!a_pTemplate)
        return;
    // Iterative: a deep template tree must not exhaust the stack.
    std::vector<eCTemplateEntity *> arrStack{a_pTemplate};
    while (!arrStack.empty())
    {
        eCTemplateEntity * pTemplate = arrStack.back();
        arrStack.pop_back();
        TS_SILENTLOG_OUT("Resolving template dependency: %s", pTemplate->GetName().GetText());
        pTemplate->Prefetch(bCVector(0.0f, 0.0f, 0.0f), TSFalse);
        for (TSI32 i = 0; i < pTemplate->GetPropertySetCount(); ++i)
            if (eCEntityPropertySet * pSet = pTemplate->GetPropertySetAt(i))
                pSet->GetDependencies(a_arrResources, a_arrFiles, a_arrTemplates);
        // Marks where this template's children begin, so the reversal below leaves the entries
        // already waiting alone.
        std::size_t const uFirst = arrStack.size();
        for (eCNode * pChild = pTemplate->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            if (eCTemplateEntity * pChildTemplate = pChild->QueryTemplateEntity())
                arrStack.push_back(pChildTemplate);
        // The stack is popped from the back. Children A, B are pushed as A, B and turned into B,
        // A, so A comes off first and its whole subtree is handled before B.
        std::reverse(arrStack.begin() + static_cast<std::ptrdiff_t>(uFirst), arrStack.end());
    }
}

// Moves the gathered names into the sets and returns how many entries were new. Zero tells
// BuildDemo that nothing is left to follow. The arrays are emptied on the way out, so callers can
// go on filling the same ones. Names that cannot be resolved are dropped without failing the run.
TSI32 iCDemoCompiler::AddDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    TSI32 iAdded = 0;
    // Files: by the path the archive manager resolves.
    for (TSI32 i = 0; i < a_arrFiles.GetCount(); ++i)
    {
        eCArchiveFile File;
        if (a_arrFiles[i].IsEmpty() || !eCArchiveManager::GetInstance().GetFile(a_arrFiles[i], File))
            continue;
        bCString const strPath = File.GetFilePath();
        // The resolved path is the key, so two spellings that lead to the same path make one
        // entry.
        if (!strPath.IsEmpty() && m_pSets->m_Files.Insert(strPath.GetText()))
            ++iAdded;
    }
    // Resources: names, and wildcard patterns resolved over the file map.
    std::vector<std::string> arrPatterns;
    for (TSI32 i = 0; i < a_arrResources.GetCount(); ++i)
    {
        bCString const & strName = a_arrResources[i];
        // Patterns are set aside so that the file map is walked once for all of them, not once per
        // pattern.
        if (strName.Contains('*'))
            arrPatterns.emplace_back(strName.GetText());
        else if (!strName.IsEmpty())
            if (eCResource2 * pResource = DemoFindResource(strName))
                if (m_pSets->m_Resources.Insert(pResource))
                    ++iAdded;
    }
    if (!arrPatterns.empty())
    {
        CFXVirtualFileSystem & Map       = CFXVirtualFileSystem::GetInstance();
        void *                 pPosition = Map.GetFileMapStartPosition();
        while (pPosition)
        {
            // This call also moves pPosition on, which is why the null check below can continue
            // without looping forever.
            IRKFileSystemNode2 * pNode = Map.GetNextFileMapNode(pPosition);
            if (!pNode)
                continue;
            bCString const strPath = pNode->GetPath();
            for (std::string const & strPattern : arrPatterns)
            {
                if (!g_RKPathMatchSpec(strPath.GetText(), strPattern.c_str()))
                    continue;
                TS_SILENTLOG_OUT("Found wildcard match: %s", strPath.GetText());
                eCResource2 * pResource = DemoFindResource(strPath);
                // Once a path has added its resource, the other patterns cannot add anything for
                // it, so the search moves on to the next path.
                if (pResource && !m_pSets->m_Resources.Contains(pResource))
                {
                    m_pSets->m_Resources.Insert(pResource);
                    ++iAdded;
                    break;
                }
            }
        }
    }
    for (TSI32 i = 0; i < a_arrTemplates.GetCount(); ++i)
    {
        if (!a_arrTemplates[i].IsEntityIDValid())
            continue;
        bCPropertyID const & ID = a_arrTemplates[i].GetEntityID();
        // The ID's text serves as the set key; the ID itself goes into the map for the later scene
        // lookup.
        std::string const    strKey(ID.GetText().GetText());
        if (m_pSets->m_Templates.Insert(strKey))
        {
            m_pSets->m_mapTemplateIDs.emplace(strKey, ID);
            ++iAdded;
        }
    }
    a_arrResources.RemoveAll();
    a_arrFiles.RemoveAll();
    a_arrTemplates.RemoveAll();
    return iAdded;
}

// Records what one entity's own property sets depend on; its children are not visited. It works
// with local arrays and puts the result into the sets at once, so it can be called from within the
// entity enumeration. Copying is left to the loop in BuildDemo.
void iCDemoCompiler::AddDependency(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    if (eCResourceModule2 * pModule = eCResourceModule2::GetInstance())
        pModule->Process();
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    for (TSI32 i = 0; i < a_pEntity->GetPropertySetCount(); ++i)
        if (eCEntityPropertySet * pSet = a_pEntity->GetPropertySetAt(i))
            pSet->GetDependencies(arrResources, arrFiles, arrTemplates);
    AddDependencies(arrResources, arrFiles, arrTemplates);
}

// Callback of EnumEntities; a_pBuilder is the compiler that BuildDemo passes as this. It returns
// true on every path, whether or not the entity was taken. Entities that are not geometry are
// ignored.
bool iCDemoCompiler::CollectInDemoArea(eCEntity * a_pEntity, void * a_pBuilder)
{
    eCGeometryEntity * pGeometry = a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
    eCAreaAdmin *      pAreas    = eCAreaAdmin::GetInstance();
    if (!pGeometry || !pAreas)
        return true;
    // One of the two areas is enough, and an entity in range of both is still counted once.
    if (pAreas->IsInPrefetchRange(*pGeometry, bCString("Demo_In")) ||
        pAreas->IsInPrefetchRange(*pGeometry, bCString("Demo_Out")))
    {
        TS_SILENTLOG_OUT("Found entity in demo area: %s", a_pEntity->GetName().GetText());
        ++s_iDemoEntities;
        static_cast<iCDemoCompiler *>(a_pBuilder)->AddDependency(a_pEntity);
    }
    return true;
}

// Runs the whole copy for an activated world. It returns TSTrue in every case, a null world
// included; failures show up in m_bFailed only.
TSBool iCDemoCompiler::BuildDemo(gCWorld * a_pWorld, eCConfigFile const & a_DemoIni)
{
    s_iDemoEntities = s_iDemoTemplates = s_iDemoResources = s_iDemoFiles = 0;
    // Entries flagged as processed by an earlier build would otherwise be skipped in this one.
    m_pSets->m_Resources.Clear();
    m_pSets->m_Files.Clear();
    m_pSets->m_Templates.Clear();
    m_pSets->m_mapTemplateIDs.clear();
    if (!a_pWorld)
        return TSTrue;
    eCArchiveManager & Archives         = eCArchiveManager::GetInstance();
    auto               CopyElementFiles = [this, &Archives](eCProcessibleElement const & a_Element)
    {
        bCString strFolder, strTitle;
        // Takes all files that share the element's title, whatever their extension: "w/a.x" leads
        // to the pattern "w/a.*".
        if (Archives.SplitPath(a_Element.GetFilePath(), &strFolder, &strTitle, nullptr))
            CopyFiles(strFolder + strTitle + ".*", TSFalse);
    };
    if (gCProject * pProject = a_pWorld->GetProject())
    {
        TS_SILENTLOG_OUT("\nCopying project files: %s", pProject->GetFileBaseName().GetText());
        CopyElementFiles(*pProject);
    }
    TS_SILENTLOG_OUT("\nCopying world files: %s.", a_pWorld->GetFileBaseName().GetText());
    CopyElementFiles(*a_pWorld);
    bCString const strTemplates = gCDatabase::GetTemplatePath();
    TS_SILENTLOG_OUT("\nCopying entity templates: %s", strTemplates.GetText());
    // The template folder is copied as a whole, so the template handling further down only has to
    // find what templates refer to.
    CopyFiles(strTemplates + "/*.*", TSTrue);
    TS_SILENTLOG_OUT("\nCopying sectors...");
    for (TSI32 i = 0; i < a_pWorld->GetSectorCount(); ++i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector)
            continue;
        TS_SILENTLOG_OUT("\nCopying sector: %s", pSector->GetFileBaseName().GetText());
        // A sector contributes exactly the two paths it names, while each of its dynamic layers
        // brings all files with its title.
        CopyFiles(pSector->GetFilePath(), TSFalse);
        CopyFiles(pSector->GetDataFilePath(), TSFalse);
        for (TSI32 j = 0; j < pSector->GetDynamicLayerCount(); ++j)
            if (gCDynamicLayer * pLayer = pSector->GetDynamicLayerAt(j))
                CopyElementFiles(*pLayer);
    }
    // These three arrays are reused by all steps below. Each AddDependencies call empties them, so
    // a step that fills them must be followed by one before its results count.
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // Returns the key names of a section, not their values: a line "a=b" yields "a". A missing
    // section gives an empty list, so every section is optional.
    auto                              SectionKeys = [&a_DemoIni](char const * a_pcSection)
    {
        std::vector<bCString> arrKeys;
        if (auto const * pSection = a_DemoIni.GetSection(bCString(a_pcSection)))
            for (TSI32 i = 0; i < pSection->GetKeyCount(); ++i)
                if (auto const * pKey = pSection->GetKeyObject(i))
                    if (!pKey->GetKey().IsEmpty())
                        arrKeys.push_back(pKey->GetKey());
        return arrKeys;
    };
    TS_SILENTLOG_OUT("\nResolving external resource dependencies...");
    for (bCString const & strKey : SectionKeys("Resources"))
        arrResources.Add(CutWildcardEntry(strKey));
    AddDependencies(arrResources, arrFiles, arrTemplates);
    TS_SILENTLOG_OUT("\nResolving external template dependencies...");
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    for (bCString const & strKey : SectionKeys("Templates"))
        if (eCTemplateEntity * pTemplate =
                pScene ? pScene->GetTemplateEntityByName(strKey, TSFalse, TSFalse, TSFalse) : nullptr)
            GetTemplateDependencies(pTemplate, arrResources, arrFiles, arrTemplates);
    TS_SILENTLOG_OUT("\nResolving external effect dependencies..\n");
    // Without the effect module the effects add nothing.
    auto * pEffects =
        dynamic_cast<gCEffectModule *>(eCModuleAdmin::GetInstance().FindModule(bCString("gCEffectModule")));
    if (eCEffectSystemBase * pSystem = pEffects ? pEffects->GetSystemBase() : nullptr)
        for (bCString const & strKey : SectionKeys("Effects"))
            pSystem->GetEffectDependencies(strKey, arrResources, arrFiles, arrTemplates);
    // One call serves both steps above, since templates and effects append to the same arrays.
    AddDependencies(arrResources, arrFiles, arrTemplates);
    TS_SILENTLOG_OUT("\nCollecting entities in demo area...");
    // No AddDependencies follows, because the callback puts its finds straight into the sets.
    a_pWorld->EnumEntities(&iCDemoCompiler::CollectInDemoArea, this, 1);
    TS_SILENTLOG_OUT("\nResolving collected dependencies...");
    // Repeats until a pass adds nothing. If resource R names template T and T names file F, pass
    // one handles R and adds T, pass two handles T and adds F, and pass three copies F, adds
    // nothing and ends the loop. The sets refuse duplicates, so things that refer to each other
    // cannot keep it running.
    for (;;)
    {
        // New finds wait in the arrays until the end of the pass. The sets do not grow while their
        // indices are being walked, here and in the two loops below.
        for (std::size_t uIndex : m_pSets->m_Resources.Unprocessed())
        {
            eCResource2 * pResource = m_pSets->m_Resources.At(uIndex).m_Key;
            CopyFiles(pResource->GetFilePath(), TSFalse);
            ++s_iDemoResources;
            if (eCResourceModule2 * pModule = eCResourceModule2::GetInstance())
                pModule->Process();
            pResource->RequestData(static_cast<eEResourceLoadMode>(0));
            pResource->GetDependencies(arrResources, arrFiles, arrTemplates);
            m_pSets->m_Resources.At(uIndex).m_bProcessed = TSTrue;
        }
        for (std::size_t uIndex : m_pSets->m_Files.Unprocessed())
        {
            CopyFiles(bCString(m_pSets->m_Files.At(uIndex).m_Key.c_str()), TSFalse);
            m_pSets->m_Files.At(uIndex).m_bProcessed = TSTrue;
        }
        for (std::size_t uIndex : m_pSets->m_Templates.Unprocessed())
        {
            // Counted before the lookup, so the number includes IDs for which the scene returns no
            // template.
            ++s_iDemoTemplates;
            auto const It = m_pSets->m_mapTemplateIDs.find(m_pSets->m_Templates.At(uIndex).m_Key);
            if (pScene && It != m_pSets->m_mapTemplateIDs.end())
                if (eCNode * pNode = pScene->GetEntity(It->second, eEEntityType_Template))
                    GetTemplateDependencies(pNode->QueryTemplateEntity(), arrResources, arrFiles, arrTemplates);
            m_pSets->m_Templates.At(uIndex).m_bProcessed = TSTrue;
        }
        // Must come after all three loops: it takes in what they gathered, and its zero proves
        // that no unprocessed entry is left.
        if (AddDependencies(arrResources, arrFiles, arrTemplates) == 0)
            break;
    }
    TS_SILENTLOG_OUT("\nDemo build finished. Processed %d entities, %d templates, %d resources, %d files.",
                     s_iDemoEntities, s_iDemoTemplates, s_iDemoResources, s_iDemoFiles);
    // Drops the resource pointers with the end of the build. The counters are kept for the
    // getters.
    m_pSets->m_Resources.Clear();
    m_pSets->m_Files.Clear();
    m_pSets->m_Templates.Clear();
    m_pSets->m_mapTemplateIDs.clear();
    return TSTrue;
}
