/*
 * Runs the three jobs of the command line, an import, a morph import and a texture bake, and turns
 * their outcome into an exit code, with results on one stream and progress and reasons on the
 * other. Each job puts a message box sink in place, starts the engine through a session object,
 * does its work and stops the session before the former sink returns. The import checks its file
 * before the engine starts and also hangs a trace sink into the importer, whose last failure text
 * becomes the reason of a failed import. The sinks are process-wide and point at locals of the
 * running command, so they must be taken out before those locals go.
 */
#include "importer/inspect/ts_importcommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/admin/ts_gameapp.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"
#include "importer/admin/ts_importtrace.h"
#include "importer/admin/ts_meshimporter.h"
#include "importer/baker/ts_texturebaker.h"
#include "importer/inspect/ts_importinspect.h"
#include "importer/morph/ts_morphimporter.h"
#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/readers/sce/ts_scefilereader.h"

namespace
{
    enum
    {
        // Refused comes only from the import's file check, before the engine starts. NoStart
        // covers the engine, the project, the world, the sector and a compiled mesh the bake
        // cannot load. The morph command answers Failed for a missing file or a bad name too,
        // although nothing was started by then.
        EImportExit_Imported = 0,
        EImportExit_Refused  = 1,
        EImportExit_Failed   = 3,
        EImportExit_NoStart  = 4
    };

    // The game's application as the import runs it: it keeps the user's
    // options as they are and counts as a running compiler. Its graphics
    // module stays: the compiled meshes are built on the device (the
    // platform layer's, which opens no window on screen).
    class CImportToolApp : public gCGameApp
    {
    public:
        TSBool IsCompilerRunning() override { return TSTrue; }
        // Answers success without writing, so a caller goes on as if the options had been stored.
        TSBool SaveConfiguration() override { return TSTrue; }
    };

    // Message boxes: one line on the error stream each, answered at once.
    struct SImportBoxes
    {
        // Borrowed, and dereferenced by the sink without a test: it must be set before the sink is
        // put in place, and the stream must outlive it.
        std::ostream * m_pErr = nullptr;
        // The subject at the head of each box line: the import or morph file, or the low-poly mesh
        // of a bake.
        std::string    m_strFile;
        // Set by the first box and not reset. The file check reads it to tell whether a reason is
        // already on the error stream.
        bool           m_bShown = false;
    };

    // The context must be the SImportBoxes registered together with this function. A null text or
    // caption prints as empty, and the answer is the default one for the box's style, so no call
    // waits for a user.
    TSI32 ImportCommandBoxSink(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
    {
        auto & Boxes = *static_cast<SImportBoxes *>(a_pContext);
        *Boxes.m_pErr << "kalder-import: " << Boxes.m_strFile << ": " << (a_pcCaption ? a_pcCaption : "") << ": "
                      << (a_pcText ? a_pcText : "") << "\n";
        Boxes.m_bShown = true;
        return g_GetDefaultMessageBoxAnswer(a_u32Style);
    }

    // The import's progress and trace texts on the error stream; the last
    // failure text is kept for the reason of a failed import.
    class CImportCommandSink : public iITraceSink
    {
    public:
        CImportCommandSink(std::ostream & a_Err, bool a_bVerbose) : m_Err(a_Err), m_bVerbose(a_bVerbose) {}

        void OnTrace(bCString const & a_strText) override
        {
            // The failure text is picked out whether or not traces are shown, and a later match
            // replaces an earlier one. The match is case-sensitive: "Failed" and "refused" count
            // as written here, so a trace worded otherwise gives no reason.
            std::string const strText(a_strText.GetText());
            if (strText.find("Failed") != std::string::npos || strText.find("refused") != std::string::npos)
                m_strFailure = strText;
            if (m_bVerbose)
                m_Err << "kalder-import: trace: " << strText << "\n";
        }
        void OnPassGroup(char const * a_pcGroup, TSU32 a_u32Items) override
        {
            m_Err << "kalder-import: " << a_pcGroup << ", " << a_u32Items << " items\n";
        }
        void OnMeshPass(TSU32 a_u32Index, TSU32 a_u32Count, bCString const & a_strName) override
        {
            // Without verbose output at most one mesh line a second appears. For passes at 0.0,
            // 0.4 and 1.1 seconds the first and third are shown: a skipped pass leaves m_LastMesh
            // alone, so the second is measured from the last line shown. The clock is the steady
            // one, which a change of the system time does not move.
            auto const Now = std::chrono::steady_clock::now();
            if (!m_bVerbose && m_bMeshShown && Now - m_LastMesh < std::chrono::seconds(1))
                return;
            m_bMeshShown = true;
            m_LastMesh   = Now;
            // The mesh's name without the folder the reader puts before it.
            std::string const strName(a_strName.GetText());
            // The index counts from 0, the line from 1. For "Meshes/Hut" the part after the last
            // slash is "Hut"; with no slash find_last_of gives npos, and npos + 1 wraps to 0,
            // which keeps the whole name.
            m_Err << "kalder-import: mesh " << (a_u32Index + 1) << "/" << a_u32Count << " "
                  << strName.substr(strName.find_last_of('/') + 1) << "\n";
        }

        std::string const & GetFailure() const { return m_strFailure; }

    private:
        std::ostream &                        m_Err;
        bool                                  m_bVerbose;
        // Says whether m_LastMesh holds a real time yet. Until then it is the clock's epoch, which
        // need not lie a second back, so the first mesh is shown by this flag and not by the time
        // difference.
        bool                                  m_bMeshShown = false;
        std::chrono::steady_clock::time_point m_LastMesh;
        std::string                           m_strFailure;
    };

    bool ImportCommandEndsWith(std::string const & a_strText, char const * a_pcEnd)
    {
        // The sizes are compared first because the subtraction is unsigned: for a text shorter
        // than the ending it would wrap, and compare would throw for a position past the end.
        std::string const strEnd(a_pcEnd);
        return a_strText.size() >= strEnd.size() &&
               a_strText.compare(a_strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
    }

    // The file check the import makes before anything else starts: its
    // extension (exactly one of the six spellings), its presence and its
    // identification line. The reason on the error stream when it fails.
    bool CheckImportFile(std::string const & a_strFile, SImportBoxes & a_Boxes, std::ostream & a_Err)
    {
        // Only the last path component is looked at, and the spellings are all lower or all upper
        // case: "Hut.ase" and "Hut.ASE" pass, "Hut.Ase" is refused.
        std::string const strName = std::filesystem::path(a_strFile).filename().string();
        bool const        bAse    = ImportCommandEndsWith(strName, ".ase") || ImportCommandEndsWith(strName, ".ASE");
        bool const        bBinary = ImportCommandEndsWith(strName, ".bse") || ImportCommandEndsWith(strName, ".BSE");
        bool const        bScene  = ImportCommandEndsWith(strName, ".sce") || ImportCommandEndsWith(strName, ".SCE");
        auto const        Refused = [&](char const * a_pcWhy)
        {
            a_Err << "kalder-import: " << a_strFile << ": " << a_pcWhy << "\n";
            return false;
        };
        if (!bAse && !bBinary && !bScene)
            return Refused("no reader for this extension (.ase, .ASE, .bse, .BSE, .sce or .SCE)");
        std::error_code Error;
        // The overload with an error code does not throw; a path that cannot be queried counts as
        // not found, and so does a folder with a fitting name.
        if (!std::filesystem::is_regular_file(a_strFile, Error))
            return Refused("not found");
        iCASEFileReader    AseReader;
        iCSCEFileReader    SceReader;
        // The ASE reader serves both the text and the binary export; only the scene has a reader
        // of its own.
        iCBaseFileReader & Reader = bScene ? static_cast<iCBaseFileReader &>(SceReader) : AseReader;
        // The reader takes an absolute physical path as it stands.
        std::string const strAbsolute = std::filesystem::absolute(a_strFile, Error).string();
        bool const        bOpened     = Reader.OpenFile(bCString(strAbsolute.c_str()));
        // Closed whether or not the open succeeded. The open is only a probe: the importer is
        // later given the path, not this reader.
        Reader.CloseFile();
        if (bOpened)
            return true;
        // A box raised during the open has already put its reason on the error stream, so no
        // second line follows.
        if (a_Boxes.m_bShown)
            return false;
        return Refused(bScene ? "not a navigation scene" : bBinary ? "not a BSE export" : "not an ASE export");
    }

    // Runs the import with the engine started; the exit code.
    int RunStartedImport(SImportToolOptions const & a_Options, std::string const & a_strAbsolute, std::ostream & a_Out,
                         std::ostream & a_Err, CImportCommandSink const & a_Sink)
    {
        std::string const & strFile    = a_Options.m_strFile;
        // A missing workspace and a missing project end in the same message and exit code.
        gCWorkspace *       pWorkspace = gCWorkspace::GetInstance();
        gCProject *         pProject   = pWorkspace ? pWorkspace->GetProject(bCString("Projects")) : nullptr;
        if (!pProject)
        {
            a_Err << "kalder-import: the project \"Projects\" does not load\n";
            return EImportExit_NoStart;
        }
        pProject->MakeCurrent();
        // Both stay null unless the options name them. The sector is looked up only inside a named
        // world, so a sector without a world is not looked up at all. The steps after the import
        // test these pointers before using them.
        gCSector * pSector = nullptr;
        gCWorld *  pWorld  = nullptr;
        if (!a_Options.m_strWorld.empty())
        {
            pWorld = pProject->GetWorld(bCString(a_Options.m_strWorld.c_str()));
            // The world must be active before its sector is asked for; a failed activation is
            // reported like a missing world.
            if (!pWorld || !pWorld->Activate())
            {
                a_Err << "kalder-import: the world \"" << a_Options.m_strWorld << "\" does not load\n";
                return EImportExit_NoStart;
            }
            if (!a_Options.m_strSector.empty())
            {
                pSector = pWorld->GetSector(bCString(a_Options.m_strSector.c_str()));
                if (!pSector)
                {
                    a_Err << "kalder-import: the world \"" << a_Options.m_strWorld << "\" has no sector \""
                          << a_Options.m_strSector << "\"\n";
                    return EImportExit_NoStart;
                }
            }
        }

        // The layer takes the file's name when the options give none: "/data/Hut.ase" goes into
        // the layer "Hut".
        std::string const strTitle = std::filesystem::path(a_strAbsolute).stem().string();
        std::string const strLayer = a_Options.m_strLayer.empty() ? strTitle : a_Options.m_strLayer;
        iCMeshImporter    Importer;
        Importer.Create();
        // The preset is filled before the setters below, so that nothing it fills can replace a
        // value the options give.
        if (a_Options.m_bMeshOnly)
            Importer.FillImportMeshValues();
        else
            Importer.FillImportSceneValues(a_Options.m_bReplaceScene ? TSTrue : TSFalse);
        Importer.SetImportFilePath(bCString(a_strAbsolute.c_str()));
        if (eCApplication * pApp = eCApplication::GetInstance())
            Importer.SetMeshFilePath(pApp->GetCompiledMeshPath());
        Importer.SetLayerName(bCString(strLayer.c_str()));
        Importer.SetSector(pSector);
        Importer.SetSkipCollisionMeshes(a_Options.m_bNoCollision ? TSTrue : TSFalse);
        Importer.SetEntityDelete(a_Options.m_bDeleteEntities ? TSTrue : TSFalse);
        Importer.SetScaleFactor(a_Options.m_fScale);
        // A navigation scene is imported for its navigation entities.
        bool const bScene =
            ImportCommandEndsWith(a_strAbsolute, ".sce") || ImportCommandEndsWith(a_strAbsolute, ".SCE");
        if (bScene && !a_Options.m_bMeshOnly)
            Importer.SetWriteDynamicEntities(TSTrue);

        TSBool const bImported = a_Options.m_bMeshOnly ? Importer.ProcessMeshOnly() : Importer.Process();
        if (!bImported)
        {
            // The reason is the last failure the trace sink caught; when it caught none, the line
            // ends after "failed".
            a_Err << "kalder-import: " << strFile << ": the import failed"
                  << (a_Sink.GetFailure().empty() ? std::string() : ": " + a_Sink.GetFailure()) << "\n";
            return EImportExit_Failed;
        }
        // A layer the import made is listed in its sector's file.
        if (pSector && Importer.GetCreatedLayers().GetCount() > 0 && !pSector->eCProcessibleElement::Save())
        {
            // The import itself has succeeded here, yet the command fails, because the new layer
            // is not listed in the stored sector. The Save in the condition is qualified with its
            // class, so that class's version runs and not an override.
            a_Err << "kalder-import: " << strFile << ": the sector \"" << a_Options.m_strSector
                  << "\" could not be saved with its new layer\n";
            return EImportExit_Failed;
        }
        // The world makes the navigation entities in its system layer.
        gCDynamicLayer * pSystem = pWorld ? pWorld->GetSystemLayer() : nullptr;
        // The flag is read back from the importer instead of testing the extension again, so the
        // layer is also saved when something other than the scene branch above turned it on.
        // Without a world there is no system layer to save.
        if (Importer.GetWriteDynamicEntities() && pSystem && !pSystem->Save())
        {
            a_Err << "kalder-import: " << strFile << ": the world's system layer could not be saved\n";
            return EImportExit_Failed;
        }
        a_Out << "kalder-import: " << strFile << ": imported";
        if (a_Options.m_bMeshOnly)
            a_Out << " (meshes and materials only)\n";
        else
            a_Out << " into " << a_Options.m_strWorld << "/" << a_Options.m_strSector << "/" << strLayer << "\n";
        return EImportExit_Imported;
    }

    // The baker's progress: a line per value with the text last given.
    class CBakeCommandProgress : public iITextureBakerProgress
    {
    public:
        explicit CBakeCommandProgress(std::ostream & a_Err) : m_Err(a_Err) {}

        void SetProgress(TSF32 a_fProgress) override
        {
            // A value that is not finite is shown as 0, since clamp lets a NaN through and
            // rounding it has no defined result. Otherwise 0.256 prints as 26% and 1.2 as 100%.
            double const fPercent =
                std::isfinite(a_fProgress) ? std::clamp(double(a_fProgress), 0.0, 1.0) * 100.0 : 0.0;
            m_Err << "kalder-import: " << static_cast<int>(std::lround(fPercent)) << "% " << m_strText << "\n";
        }
        // Only stored: the text appears with the next progress value and stays for the following
        // ones until it is replaced.
        void SetStatusText(bCString const & a_strText) override { m_strText = a_strText.GetText(); }

    private:
        std::ostream & m_Err;
        std::string    m_strText;
    };

    // A compiled mesh of the mesh folder, loaded with its visual; null when
    // it is missing.
    eCMeshResource2 * LoadBakeMesh(std::string const & a_strName)
    {
        // The tests run from left to right, so the mesh is asked only when the pointer is set; a
        // resource without a file or without a visual gives the same null as no resource.
        eCMeshResource2 * pMesh = eCResource2::LoadMesh(bCString(a_strName.c_str()), eEResourceLoadMode_Direct);
        return pMesh && pMesh->Exists() && pMesh->GetVisual() ? pMesh : nullptr;
    }

    // Runs the bake with the engine started; the exit code.
    int RunStartedBake(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err)
    {
        gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
        gCProject *   pProject   = pWorkspace ? pWorkspace->GetProject(bCString("Projects")) : nullptr;
        if (!pProject)
        {
            a_Err << "kalder-import: the project \"Projects\" does not load\n";
            return EImportExit_NoStart;
        }
        pProject->MakeCurrent();
        eCMeshResource2 * pLow  = LoadBakeMesh(a_Options.m_strLowMesh);
        eCMeshResource2 * pHigh = LoadBakeMesh(a_Options.m_strHighMesh);
        for (auto const & [pMesh, pName] :
             {std::pair(pLow, &a_Options.m_strLowMesh), std::pair(pHigh, &a_Options.m_strHighMesh)})
            if (!pMesh)
            {
                // The pairs tie each mesh to its option so that the message can name it. The
                // low-poly mesh is tested first, and the first one missing ends the bake, so only
                // one is named even if both are. Past this loop both pointers are non-null.
                a_Err << "kalder-import: the compiled mesh \"" << *pName << "\" is missing or does not load\n";
                return EImportExit_NoStart;
            }
        // Unset, the search reaches across the whole high-poly mesh.
        TSF32 fDistance = a_Options.m_fSearchDistance;
        // The diagonal of the bounding box, the longest distance inside it: a box of 3 by 4 by 12
        // gives 13. The lower limit of 1 keeps the distance positive for a mesh whose box is a
        // single point. Zero and negative options both count as unset.
        if (fDistance <= 0.0f)
            fDistance = std::max((pHigh->GetBoundary().GetMax() - pHigh->GetBoundary().GetMin()).GetMagnitude(), 1.0f);

        // The images go to the folder of --out, or to the baker's own; the
        // folder is made first.
        bCString const strOut(a_Options.m_strBakeOut.c_str());
        bCString       strFolder, strTitle, strExt;
        eCArchiveManager::GetInstance().SplitPath(strOut, &strFolder, &strTitle, &strExt);
        // Image names are appended to this folder without a separator, so it has to end in one, as
        // the default does. The baker receives strOut unchanged, so the default must stay the
        // folder the baker itself falls back to; otherwise the listing below looks in the wrong
        // place.
        bCString const strImageFolder = strFolder.IsEmpty() ? bCString("#K4:/Data/raw/_intern/") : strFolder;
        eCVirtualFileSystem::GetInstance().MakeDir(strImageFolder);

        CBakeCommandProgress Progress(a_Err);
        if (!g_BakeTextures(pLow, pHigh, strOut, a_Options.m_iBakeSize, a_Options.m_fBakeDensity, fDistance, &Progress))
        {
            a_Err << "kalder-import: the bake of " << a_Options.m_strLowMesh << " from " << a_Options.m_strHighMesh
                  << " failed; nothing was written\n";
            return EImportExit_Failed;
        }
        // The textures the bake wrote: numbered from 1 without a gap.
        for (int k = 1; k < 100; ++k)
        {
            // The extension is appended as split off, with its dot: title "Hut", extension ".tga"
            // and k = 1 give "Hut_01.tga".
            bCString const strImage =
                bCString::GetFormattedString("%s_%02i%s", strTitle.GetText(), k, strExt.GetText());
            // The first number without a file ends the listing; the loop itself ends at 99, the
            // last number of two digits.
            if (!eCVirtualFileSystem::GetInstance().ExistsFile(strImageFolder + strImage))
                break;
            a_Out << "kalder-import: baked " << strImage.GetText() << " with its material " << strTitle.GetText()
                  << bCString::GetFormattedString("_%02i._xmat", k).GetText() << "\n";
        }
        a_Out << "kalder-import: " << a_Options.m_strLowMesh << ": saved with its baked texture coordinates\n";
        return EImportExit_Imported;
    }
} // namespace

// Ends the engine on the paths that leave a command without reaching its own Stop, such as an
// exception. After an explicit Stop it does nothing.
iCImportSession::~iCImportSession()
{
    Stop();
}

// A session already running is stopped first, so one session holds at most one application. On
// failure a_strError has the reason and m_pApp stays null; on success a_strError is left
// untouched.
bool iCImportSession::Start(std::string const & a_strMountList, std::string & a_strError)
{
    Stop();
    bCString strMountPath;
    // Looked up before the application is made, so that running in the wrong folder gives a clear
    // reason instead of a failed engine start. The path found is not used further; a named list
    // reaches the engine through the command line below.
    if (!eCVirtualFileSystem::FindMountList(bCString(a_strMountList.c_str()), strMountPath))
    {
        a_strError = "no mount list (" + (a_strMountList.empty() ? std::string() : a_strMountList + ", ") +
                     "mountlist.ini or ini/mountlist.ini) here; run it in the project's data folder";
        return false;
    }
    // Switched on before Create, so that it already holds while the engine starts.
    bCMessageAdmin::GetInstance().EnableSilentLogMode();
    bCString strLine;
    if (!a_strMountList.empty())
        strLine = bCString(("-mnt=" + a_strMountList).c_str());
    // Create takes an instance handle. The address of a static int stands in for one: it is not
    // null and stays the same for the whole process.
    static int       s_iInstance = 0;
    CImportToolApp * pApp        = new CImportToolApp;
    if (pApp->Create(reinterpret_cast<HINSTANCE>(&s_iInstance), bCString("Config"), strLine) != bEResult_Ok)
    {
        // The result is read from the application, so the text is built before the delete.
        a_strError =
            "the engine did not start (result " + std::to_string(static_cast<int>(pApp->GetLastCreateResult())) + ")";
        delete pApp;
        return false;
    }
    // Set only once Create has succeeded; Stop takes it back before it destroys the application.
    pApp->SetIntoCompilingState(TSTrue);
    m_pApp = pApp;
    return true;
}

void iCImportSession::Stop()
{
    // Makes a repeated call harmless: the commands call Stop themselves, and the destructor calls
    // it again.
    if (!m_pApp)
        return;
    // The reverse of Start: the compiling state ends while the application still exists, then it
    // is destroyed and deleted. The null pointer afterwards marks the session as stopped.
    m_pApp->SetIntoCompilingState(TSFalse);
    m_pApp->Destroy();
    delete m_pApp;
    m_pApp = nullptr;
}

int g_RunImportCommand(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err)
{
    SImportBoxes Boxes;
    Boxes.m_pErr                    = &a_Err;
    Boxes.m_strFile                 = a_Options.m_strFile;
    bSMessageBoxSink const Previous = g_SetMessageBoxSink(bSMessageBoxSink{&ImportCommandBoxSink, &Boxes});
    // The former sink returns through a destructor because the file check can leave the function
    // early. Restore is declared after Boxes and therefore destroyed before it, so the registered
    // context is valid for as long as the sink is in place.
    struct SRestoreBoxes
    {
        bSMessageBoxSink m_Previous;
        ~SRestoreBoxes() { g_SetMessageBoxSink(m_Previous); }
    } const Restore{Previous};

    if (!CheckImportFile(a_Options.m_strFile, Boxes, a_Err))
        return EImportExit_Refused;
    std::error_code     Error;
    // Made absolute before the engine starts, so the path no longer depends on the current folder.
    // The normal form drops detours: "a/../b/Hut.ase" ends in "b/Hut.ase". An error here is
    // reported below and the engine is not started.
    std::string const   strAbsolute = std::filesystem::absolute(a_Options.m_strFile, Error).lexically_normal().string();
    CImportCommandSink  Sink(a_Err, a_Options.m_bVerbose);
    iITraceSink * const pPreviousSink = g_SetImportTraceSink(&Sink);
    iCImportSession     Session;
    std::string         strError;
    int                 iResult = EImportExit_NoStart;
    if (Error || !Session.Start(a_Options.m_strMountList, strError))
        a_Err << "kalder-import: " << (Error ? Error.message() : strError) << "\n";
    else
        iResult = RunStartedImport(a_Options, strAbsolute, a_Out, a_Err, Sink);
    // Stopped by hand, not left to the destructor, so that traces from the engine's shutdown still
    // reach Sink; only then does the former trace sink return.
    Session.Stop();
    g_SetImportTraceSink(pPreviousSink);
    return iResult;
}

int g_RunMorphCommand(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err)
{
    std::string const & strFile = a_Options.m_strFile;
    std::error_code     Error;
    if (!std::filesystem::is_regular_file(strFile, Error))
    {
        a_Err << "kalder-import: " << strFile << ": not found\n";
        return EImportExit_Failed;
    }
    // The name becomes a file of the mesh folder: a bare name only.
    std::string const strName =
        a_Options.m_strName.empty() ? std::filesystem::path(strFile).stem().string() : a_Options.m_strName;
    // The name is put straight after the mesh folder, so a separator, a drive colon or ".." would
    // lead out of it: "Face" passes, "../Face" and "C:Face" do not. The stem of the file's name
    // goes through the same test as a name given in the options.
    if (strName.empty() || strName == "." || strName == ".." || strName.find_first_of("/\\:") != std::string::npos)
    {
        a_Err << "kalder-import: " << strFile << ": \"" << strName << "\" is not a bare mesh name\n";
        return EImportExit_Failed;
    }
    std::string const strAbsolute = std::filesystem::absolute(strFile, Error).lexically_normal().string();
    SImportBoxes      Boxes;
    Boxes.m_pErr                    = &a_Err;
    Boxes.m_strFile                 = strFile;
    // Put in place after the early returns above, which therefore have nothing to restore. From
    // here to the end the former sink is put back by hand, so a return added in between would
    // leave a sink that points at a dead local.
    bSMessageBoxSink const Previous = g_SetMessageBoxSink(bSMessageBoxSink{&ImportCommandBoxSink, &Boxes});
    iCImportSession        Session;
    std::string            strError;
    int                    iResult = EImportExit_NoStart;
    if (Error || !Session.Start(a_Options.m_strMountList, strError))
        a_Err << "kalder-import: " << (Error ? Error.message() : strError) << "\n";
    else
    {
        // The project names the compiled mesh folder.
        gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
        // A missing project is not reported here; what counts is whether the application names a
        // mesh folder, which is tested before the import.
        if (gCProject * pProject = pWorkspace ? pWorkspace->GetProject(bCString("Projects")) : nullptr)
            pProject->MakeCurrent();
        eCApplication * pApp      = eCApplication::GetInstance();
        bCString const  strFolder = pApp ? pApp->GetCompiledMeshPath() : bCString();
        bCString const  strMesh   = strFolder + bCString(strName.c_str()) + "._xmsh";
        iCMorphImporter Importer;
        // The empty folder is tested first, since without it the mesh path would be only a file
        // name. That case shares its message with a refused actor and a failed save.
        if (strFolder.IsEmpty() || !Importer.Import(bCString(strAbsolute.c_str()), strMesh, bCString(), 1.0f))
        {
            a_Err << "kalder-import: " << strFile
                  << ": refused (not an actor of the kit's format with exactly one morph target and a mesh), "
                     "or the mesh could not be saved\n";
            iResult = EImportExit_Failed;
        }
        else
        {
            a_Out << "kalder-import: " << strFile << ": morphed mesh " << strName << "._xmsh\n";
            iResult = EImportExit_Imported;
        }
    }
    Session.Stop();
    g_SetMessageBoxSink(Previous);
    return iResult;
}

// Nothing is checked before the engine starts, because the two meshes are names the engine's
// resources resolve, not paths on disk.
int g_RunBakeCommand(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err)
{
    SImportBoxes Boxes;
    Boxes.m_pErr                    = &a_Err;
    Boxes.m_strFile                 = a_Options.m_strLowMesh;
    bSMessageBoxSink const Previous = g_SetMessageBoxSink(bSMessageBoxSink{&ImportCommandBoxSink, &Boxes});
    iCImportSession        Session;
    std::string            strError;
    int                    iResult = EImportExit_NoStart;
    if (!Session.Start(a_Options.m_strMountList, strError))
        a_Err << "kalder-import: " << strError << "\n";
    else
        iResult = RunStartedBake(a_Options, a_Out, a_Err);
    // Stopped before the former box sink returns, so that a box raised during the shutdown is
    // still answered at once.
    Session.Stop();
    g_SetMessageBoxSink(Previous);
    return iResult;
}
