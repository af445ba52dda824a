/*
 * Parses a command line into options, refuses bad combinations with a reason, and runs the command
 * named. Import, morph and bake are handed to their own functions; inspect and optimize are
 * carried out here. Those two reset the shared import state, open the file with the reader its
 * extension selects, and drive that reader through materials, splines, meshes, geometry entities,
 * entity groups and dynamic entities, in that order. Results travel through process-wide
 * singletons, so the report reads them right after the pass that filled them. Reports go to the
 * output stream, progress and errors to the error stream. The exit code is 0 for success, 1 for a
 * refused file, 2 for a bad command line and 3 for a failed pass.
 */
#include "importer/inspect/ts_importinspect.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "bedrock/kernel/ts_wrappers.h"
#include "importer/inspect/ts_importcommand.h"
#include "importer/mender/ts_meshmender.h"
#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/readers/sce/ts_scefilereader.h"

namespace
{
    // Case-sensitive, which is why callers test both spellings of an extension; ".Ase" matches
    // neither. The size test has to come first: the subtraction is unsigned, so for a text of 1
    // character and an end of 4 it would wrap and compare would throw.
    bool EndsWith(std::string const & a_strText, char const * a_pcEnd)
    {
        std::string const strEnd(a_pcEnd);
        return a_strText.size() >= strEnd.size() &&
               a_strText.compare(a_strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
    }

    // Message boxes of the reader: one line on the error stream, never a
    // wait for an answer.
    struct SInspectBoxes
    {
        // Borrowed, not owned: the stream has to live as long as the sink that points at this
        // struct is installed.
        std::ostream * m_pErr = nullptr;
        std::string    m_strFile;
        // Tells the runner that a reason has already been printed, so that it does not add a
        // general one.
        bool           m_bShown = false;
    };

    // The context is the SInspectBoxes registered together with this function. A null text prints
    // as an empty one, and the answer is derived from the box's style alone, so the code that
    // raised the box goes on at once.
    TSI32 InspectBoxSink(void * a_pContext, char const * a_pcText, char const *, TSU32 a_u32Style)
    {
        auto & Boxes = *static_cast<SInspectBoxes *>(a_pContext);
        *Boxes.m_pErr << "kalder-import: " << Boxes.m_strFile << ": " << (a_pcText ? a_pcText : "") << "\n";
        Boxes.m_bShown = true;
        return g_GetDefaultMessageBoxAnswer(a_u32Style);
    }

    std::string Hex(TSU32 a_u32Value)
    {
        // "0x", eight digits and the terminator take 11 of the 16 bytes. The padding keeps the
        // width fixed: 31 becomes "0x0000001f".
        char acText[16];
        std::snprintf(acText, sizeof(acText), "0x%08x", a_u32Value);
        return acText;
    }

    // The bake's numbers: a whole size of 4 to 4096 texels (the render
    // target and the image are size² texels), a positive density and a
    // positive search distance, each finite and written whole.
    bool ParseBakeNumber(std::string const & a_strOption, std::string const & a_strValue,
                         SImportToolOptions & a_Options, std::string & a_strError)
    {
        char const * pcText = a_strValue.c_str();
        char *       pcEnd  = nullptr;
        if (a_strOption == "--size")
        {
            // strtoll reports overflow through errno and does not clear it on success, so a value
            // left by an earlier call would make a good number look bad.
            errno              = 0;
            TSI64 const iSize  = std::strtoll(pcText, &pcEnd, 10);
            // Whole means that at least one digit was read and nothing follows it: "512px" stops
            // at the "p" and is refused. The range is checked on the 64-bit value, before it is
            // narrowed to int.
            bool const  bWhole = pcEnd && pcEnd != pcText && *pcEnd == '\0' && errno == 0;
            if (!bWhole || iSize < 4 || iSize > 4096)
            {
                a_strError = "--size needs a whole number of texels from 4 to 4096, not \"" + a_strValue + "\"";
                return false;
            }
            a_Options.m_iBakeSize = static_cast<int>(iSize);
            return true;
        }
        // Handles both --density and --distance; the option's name picks the field at the end.
        // strtof accepts "inf" and "nan" and returns infinity on overflow, so the finite test
        // covers those cases without errno.
        float const fValue = std::strtof(pcText, &pcEnd);
        bool const  bWhole = pcEnd && pcEnd != pcText && *pcEnd == '\0';
        if (!bWhole || !std::isfinite(fValue) || fValue <= 0.0f)
        {
            a_strError = a_strOption + " needs a positive number, not \"" + a_strValue + "\"";
            return false;
        }
        (a_strOption == "--density" ? a_Options.m_fBakeDensity : a_Options.m_fSearchDistance) = fValue;
        return true;
    }

    // A compiled mesh's bare name: no folder, the extension "._xmsh".
    bool IsBareBakeMeshName(std::string const & a_strName)
    {
        // The extension is 6 characters long, so the size test demands at least one character
        // before it. The colon is refused along with the slashes, so a drive prefix such as
        // "c:rock._xmsh" does not pass either.
        return a_strName.size() > 6 && EndsWith(a_strName, "._xmsh") &&
               a_strName.find_first_of("/\\:") == std::string::npos;
    }

    // Runs after the whole command line has been read, because the options may come in any order.
    // The first check that fails supplies the reason.
    bool CheckBakeOptions(SImportToolOptions const & a_Options, std::string & a_strError)
    {
        if (a_Options.m_strLowMesh.empty() || a_Options.m_strHighMesh.empty())
        {
            a_strError = "bake needs --low and --high";
            return false;
        }
        for (std::string const * pName : {&a_Options.m_strLowMesh, &a_Options.m_strHighMesh})
            if (!IsBareBakeMeshName(*pName))
            {
                a_strError = "\"" + *pName + "\" is not a compiled mesh's bare name (<name>._xmsh)";
                return false;
            }
        // Both names are known to be bare by now, so no folder part can hide that they are equal.
        if (a_Options.m_strLowMesh == a_Options.m_strHighMesh)
        {
            a_strError = "--low and --high name the same mesh";
            return false;
        }
        // The images are written as TGA; a name the baker's folder split
        // leaves no title of would give images named "_01.tga".
        std::string const strTitle = a_Options.m_strBakeOut.substr(a_Options.m_strBakeOut.find_last_of("/\\:") + 1);
        // The title is what follows the last separator; without one, npos + 1 wraps to 0 and the
        // whole name is taken. "out/Wall.tga" gives "Wall.tga" and passes, "out/.tga" gives the 4
        // characters ".tga" and is refused. Unlike the mesh names, --out may contain a folder.
        if (!EndsWith(strTitle, ".tga") || strTitle.size() <= 4)
        {
            a_strError = "--out needs an image name ending in \".tga\", not \"" + a_Options.m_strBakeOut + "\"";
            return false;
        }
        return true;
    }
} // namespace

namespace
{
    // The mesh build's call of the mender on the optimized mesh (its first
    // texture set): the vertices after mending and how many were split off.
    std::string MendOptimizedMesh()
    {
        // Call this after the optimizer and the strippifier have run on the current mesh and
        // before the next mesh replaces their result. The mending works on copies, so the shared
        // mesh stays as it was and just the text comes back.
        iSOptimizedMesh const & Mesh = iSOptimizedMesh::GetInstance();
        // The count of position sets is tested because set 0 is read below. Normals and texture
        // coordinates are read with the same index as the positions, so each needs exactly one
        // entry per position. A mesh without them is reported as not mended and does not fail the
        // run.
        if (Mesh.m_arrPositionSets.GetCount() == 0 || Mesh.m_arrNormals.GetCount() != Mesh.m_iPositionCount ||
            Mesh.m_arrUVSets[0].GetCount() != Mesh.m_iPositionCount)
            return ", not mended (no positions, normals and texture set)";
        std::vector<eCMeshMender::Vertex> arrVertices(static_cast<size_t>(Mesh.m_iPositionCount));
        for (TSI32 i = 0; i < Mesh.m_iPositionCount; ++i)
        {
            eCMeshMender::Vertex & Vertex = arrVertices[static_cast<size_t>(i)];
            bCVector const &       P      = Mesh.m_arrPositionSets[0][i];
            bCVector const &       N      = Mesh.m_arrNormals[i];
            Vertex.m_vecPosition          = D3DXVECTOR3(P.GetX(), P.GetY(), P.GetZ());
            Vertex.m_vecNormal            = D3DXVECTOR3(N.GetX(), N.GetY(), N.GetZ());
            Vertex.m_fU                   = Mesh.m_arrUVSets[0][i].GetX();
            Vertex.m_fV                   = Mesh.m_arrUVSets[0][i].GetY();
            // The optimized mesh supplies no tangent frame here, so both vectors start from a
            // defined zero.
            Vertex.m_vecTangent = Vertex.m_vecBinormal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        }
        // The mender takes unsigned 32-bit indices, so the mesh's own are converted one by one
        // into a separate array.
        std::vector<std::uint32_t> arrIndices(static_cast<size_t>(Mesh.m_iIndexCount));
        for (TSI32 i = 0; i < Mesh.m_iIndexCount; ++i)
            arrIndices[static_cast<size_t>(i)] = static_cast<std::uint32_t>(Mesh.m_arrIndices[i]);
        std::vector<std::uint32_t> arrMapping;
        eCMeshMender               Mender;
        // Mend changes the vertex array in place and may append to it, which is how the splits are
        // counted afterwards. The mapping is an output the call requires; nothing here reads it.
        Mender.Mend(arrVertices, arrIndices, arrMapping, 0.0f, 0.6f, 0.0f, 1.0f, eCMeshMender::DONT_CALCULATE_NORMALS,
                    eCMeshMender::DONT_RESPECT_SPLITS, eCMeshMender::DONT_FIX_CYLINDRICAL);
        // The growth of the array is the number of splits: 100 positions that end as 108 vertices
        // print "mended to 108 vertices (8 split)".
        return ", mended to " + std::to_string(arrVertices.size()) + " vertices (" +
               std::to_string(arrVertices.size() - static_cast<size_t>(Mesh.m_iPositionCount)) + " split)";
    }
} // namespace

char const * g_GetImportToolUsage()
{
    // Adjacent literals join into one string. The text is kept by hand: an option added to the
    // parser has to be added here too, and the defaults quoted here do not set any value.
    return "usage: kalder-import inspect <file> [--items] [--quiet]\n"
           "       kalder-import optimize <file> [--items] [--mend] [--quiet]\n"
           "  inspect   reads a scene export (.ase, .bse) or a navigation scene (.sce) through every pass of its "
           "reader\n"
           "  optimize  reads its meshes and welds each through the optimizer and the strippifier\n"
           "  --items   one line per item, and a progress line per mesh\n"
           "  --mend    optimize: also mend each mesh's tangent frames\n"
           "  --quiet   no progress lines\n"
           "       kalder-import import <file> [--world <name> --sector <name>] [--layer <name>] [--mesh-only]\n"
           "                            [--replace-scene] [--delete-entities] [--no-collision] [--scale <f>]\n"
           "                            [-mnt=<mount list>] [-v]\n"
           "  import    imports the file into compiled meshes, materials and collision meshes and, unless\n"
           "            --mesh-only, into a dynamic layer (default: the file's title) of the world's sector;\n"
           "            run in the data folder; -v prints every mesh and the import's trace texts\n"
           "       kalder-import morph <actor file> [--name <name>] [-mnt=<mount list>]\n"
           "  morph     turns an actor with one morph target into a morphed compiled mesh (default name: the\n"
           "            file's title) and its materials; run in the data folder\n"
           "       kalder-import bake --low <mesh>._xmsh --high <mesh>._xmsh [--size 512] [--density 1.0]\n"
           "                          [--distance <d>] [--out TextureBake.tga] [-mnt=<mount list>]\n"
           "  bake      bakes the high-poly mesh's look into textures of the low-poly mesh (set 6 charts\n"
           "            packed into set 0): images and materials named after --out, the low-poly mesh saved;\n"
           "            --size 4 to 4096 texels, --distance defaults to the high-poly mesh's diagonal; run in\n"
           "            the data folder\n";
}

// Returns false with the reason in a_strError at the first problem; a_Options may then be partly
// filled and should not be used. Checks of a single argument happen in the loop, checks of
// combinations after it, when the order of the options no longer matters.
bool g_ParseImportToolArgs(std::vector<std::string> const & a_arrArgs, SImportToolOptions & a_Options,
                           std::string & a_strError)
{
    // Starts from the defaults, so that nothing from an earlier parse into the same object
    // survives.
    a_Options = SImportToolOptions();
    if (a_arrArgs.empty())
    {
        a_strError = "no command";
        return false;
    }
    // The command has to be the first argument, because each later argument is judged by the
    // command it belongs to.
    a_Options.m_strCommand = a_arrArgs[0];
    bool const bImport     = a_Options.m_strCommand == "import";
    bool const bMorph      = a_Options.m_strCommand == "morph";
    bool const bBake       = a_Options.m_strCommand == "bake";
    if (a_Options.m_strCommand != "inspect" && a_Options.m_strCommand != "optimize" && !bImport && !bMorph && !bBake)
    {
        a_strError = "unknown command \"" + a_Options.m_strCommand + "\"";
        return false;
    }
    // Each argument is tried as an option with a value, then as a flag, and last as the file name.
    for (size_t i = 1; i < a_arrArgs.size(); ++i)
    {
        std::string const & strArg = a_arrArgs[i];
        // The options of import that take a value: the next argument.
        std::string * pValue = nullptr;
        // pValue ends up pointing at the field that receives the next argument, or stays null when
        // this argument takes no value. The command is part of each test, so --world given to
        // morph matches nothing here and is refused further down. An option given twice keeps its
        // last value.
        if (bImport && strArg == "--world")
            pValue = &a_Options.m_strWorld;
        else if (bImport && strArg == "--sector")
            pValue = &a_Options.m_strSector;
        else if (bImport && strArg == "--layer")
            pValue = &a_Options.m_strLayer;
        else if (bMorph && strArg == "--name")
            pValue = &a_Options.m_strName;
        else if (bBake && strArg == "--low")
            pValue = &a_Options.m_strLowMesh;
        else if (bBake && strArg == "--high")
            pValue = &a_Options.m_strHighMesh;
        else if (bBake && strArg == "--out")
            pValue = &a_Options.m_strBakeOut;
        // Numbers are first stored as text in this local. Its address also serves as the mark that
        // the value still has to be parsed, so it must live as long as pValue does within the
        // iteration.
        std::string strScale;
        if ((bImport && strArg == "--scale") ||
            (bBake && (strArg == "--size" || strArg == "--density" || strArg == "--distance")))
            pValue = &strScale;
        if (pValue)
        {
            // The next argument is taken as the value even if it begins with a dash: "--scale -1"
            // reaches the number check and gets its message instead of being called an unknown
            // option. An empty value counts as a missing one.
            if (i + 1 >= a_arrArgs.size() || a_arrArgs[i + 1].empty())
            {
                a_strError = strArg + " needs a value";
                return false;
            }
            *pValue = a_arrArgs[++i];
            // --scale belongs to import and the other three numbers to bake, so the command alone
            // decides which number check applies.
            if (pValue == &strScale && bBake)
            {
                if (!ParseBakeNumber(strArg, strScale, a_Options, a_strError))
                    return false;
            }
            else if (pValue == &strScale)
            {
                char *      pcEnd  = nullptr;
                float const fScale = std::strtof(strScale.c_str(), &pcEnd);
                // The value is known not to be empty, so a text without any number, such as "abc",
                // leaves pcEnd on its "a" and fails this test.
                bool const  bWhole = pcEnd && *pcEnd == '\0';
                if (!bWhole || !std::isfinite(fScale) || fScale <= 0.0f)
                {
                    a_strError = "--scale needs a positive number, not \"" + strScale + "\"";
                    return false;
                }
                a_Options.m_fScale = fScale;
            }
            // The value has been consumed by the increment above; going on here keeps the option
            // itself from being tested as a flag or a file.
            continue;
        }
        // The order of this chain matters, as later branches rely on what earlier ones have
        // caught. "-mnt=" needs at least one character after its 5-character prefix; the bare
        // prefix falls through to the unknown options.
        if (bImport && strArg == "--mesh-only")
            a_Options.m_bMeshOnly = true;
        else if (bImport && strArg == "--replace-scene")
            a_Options.m_bReplaceScene = true;
        else if (bImport && strArg == "--delete-entities")
            a_Options.m_bDeleteEntities = true;
        else if (bImport && strArg == "--no-collision")
            a_Options.m_bNoCollision = true;
        else if (bImport && strArg == "-v")
            a_Options.m_bVerbose = true;
        else if ((bImport || bMorph || bBake) && strArg.rfind("-mnt=", 0) == 0 && strArg.size() > 5)
            a_Options.m_strMountList = strArg.substr(5);
        else if ((bImport || bMorph || bBake) && (strArg == "--items" || strArg == "--quiet" || strArg == "--mend"))
        {
            // This refusal has to stand before the --items and --quiet branches, which do not test
            // the command and would accept them for import, morph and bake.
            a_strError = "unknown option \"" + strArg + "\" for " + a_Options.m_strCommand;
            return false;
        }
        else if (strArg == "--items")
            a_Options.m_bItems = true;
        else if (strArg == "--quiet")
            a_Options.m_bQuiet = true;
        else if (strArg == "--mend" && a_Options.m_strCommand == "optimize")
            a_Options.m_bMend = true;
        else if (strArg.size() > 1 && strArg[0] == '-')
        {
            // Also catches options that belong to another command, such as --world given to
            // inspect. A single "-" is too short for this test and is treated as a plain argument.
            a_strError = "unknown option \"" + strArg + "\"";
            return false;
        }
        else if (bBake)
        {
            // Whatever bake still has at this point is a plain argument, so it gets a hint instead
            // of being stored as a file.
            a_strError = "bake takes no file (\"" + strArg + "\"): name the meshes with --low and --high";
            return false;
        }
        else if (a_Options.m_strFile.empty() && !strArg.empty())
            a_Options.m_strFile = strArg;
        else
        {
            // An empty m_strFile means that no file has been given yet, so an empty argument
            // cannot be stored as one and gets its own message.
            a_strError = strArg.empty() ? "an empty file name" : "more than one file";
            return false;
        }
    }
    // Bake has to leave here, because it names no file and would fail the next check.
    if (bBake)
        return CheckBakeOptions(a_Options, a_strError);
    if (a_Options.m_strFile.empty())
    {
        a_strError = a_Options.m_strCommand + " needs a file";
        return false;
    }
    // A full import works on a sector of a world; a mesh import on neither.
    if (bImport && !a_Options.m_bMeshOnly && (a_Options.m_strWorld.empty() || a_Options.m_strSector.empty()))
    {
        a_strError = "import needs --world and --sector (or --mesh-only)";
        return false;
    }
    // Options that would have no effect are refused instead of ignored. --world and --sector are
    // not part of this test, so --mesh-only accepts them.
    if (bImport && a_Options.m_bMeshOnly &&
        (!a_Options.m_strLayer.empty() || a_Options.m_bReplaceScene || a_Options.m_bDeleteEntities))
    {
        a_strError = "--mesh-only writes no layer: --layer, --replace-scene and --delete-entities do not apply";
        return false;
    }
    return true;
}

// Expects options that g_ParseImportToolArgs has accepted: the command is not checked again, and a
// name other than import, morph, bake or optimize would run as inspect.
int g_RunImportTool(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err)
{
    if (a_Options.m_strCommand == "import")
        return g_RunImportCommand(a_Options, a_Out, a_Err);
    if (a_Options.m_strCommand == "morph")
        return g_RunMorphCommand(a_Options, a_Out, a_Err);
    if (a_Options.m_strCommand == "bake")
        return g_RunBakeCommand(a_Options, a_Out, a_Err);
    std::string const & strFile = a_Options.m_strFile;
    // The ASE reader serves both .ase and .bse; this flag tells its mesh passes, the optimizer and
    // the strippifier which of the two is being read.
    bool const          bBinary = EndsWith(strFile, ".bse") || EndsWith(strFile, ".BSE");
    bool const          bScene  = EndsWith(strFile, ".sce") || EndsWith(strFile, ".SCE");
    // Tested before the resets, so a file refused for its extension leaves the shared import state
    // as it was.
    if (!bBinary && !bScene && !EndsWith(strFile, ".ase") && !EndsWith(strFile, ".ASE"))
    {
        a_Err << "kalder-import: " << strFile << ": no reader for this extension (.ase, .bse or .sce)\n";
        return 1;
    }
    // These objects outlive a run, so a second run in the same process would otherwise start with
    // the meshes, lists and settings of the first.
    ResetImportSettings();
    ResetImportBuffers();
    ResetOptimizedMesh();
    ClearEmptyEntityList();
    {
        // Stored after ResetImportSettings, since it goes into the very settings that call resets.
        // "maps/hall.ase" gives "hall".
        std::string const strTitle                    = std::filesystem::path(strFile).stem().string();
        iSImportSettings::GetInstance().m_strFileName = bCString(strTitle.c_str());
    }

    SInspectBoxes Boxes;
    Boxes.m_pErr                    = &a_Err;
    Boxes.m_strFile                 = strFile;
    // The sink covers just the opening of the file. It holds the address of the local Boxes, so
    // the previous sink must be back in place before this function returns.
    bSMessageBoxSink const Previous = g_SetMessageBoxSink(bSMessageBoxSink{&InspectBoxSink, &Boxes});
    iCASEFileReader        AseReader;
    iCSCEFileReader        SceReader;
    // Both readers are built and one is picked through the common base, so the passes below are
    // written once for all the formats.
    iCBaseFileReader &     Reader = bScene ? static_cast<iCBaseFileReader &>(SceReader) : AseReader;
    // A path on the command line is taken from the working folder; the
    // reader takes it as an absolute physical path.
    std::error_code   Error;
    // The overload with an error code reports a failure there instead of throwing past the line
    // that restores the sink.
    std::string const strAbsolute = std::filesystem::absolute(strFile, Error).string();
    bool const        bOpened     = Reader.OpenFile(bCString(strAbsolute.c_str()));
    g_SetMessageBoxSink(Previous);
    if (!bOpened)
    {
        // If the reader showed a box, its line has already given the reason. Otherwise the choice
        // is between a missing file and one whose content does not fit its extension; a folder
        // also counts as not found, because it is not a regular file.
        if (!Boxes.m_bShown)
        {
            std::error_code Error;
            if (!std::filesystem::is_regular_file(strFile, Error))
                a_Err << "kalder-import: " << strFile << ": not found\n";
            else
                a_Err << "kalder-import: " << strFile << ": "
                      << (bScene    ? "not a navigation scene"
                          : bBinary ? "not a BSE export"
                                    : "not an ASE export")
                      << "\n";
        }
        return 1;
    }

    // Looks at the title alone, anywhere in it and with exact case: "hall_REPLACE_a.ase" sets the
    // flag, a folder named "REPLACE_x" does not. The same value goes to the geometry entities'
    // begin call and to each of their passes.
    bool const bReplace = std::filesystem::path(strFile).stem().string().find("REPLACE_") != std::string::npos;
    // References, not copies: they show what the latest pass has left, so values for a report line
    // must be read before the next pass runs.
    iSImportMeshBuffers const & Buffers = iSImportMeshBuffers::GetInstance();
    iSImportSceneData const &   Scene   = iSImportSceneData::GetInstance();
    // Prints the reason and returns the exit code, so a caller can return its result directly.
    // Items are numbered from 0 here as in the item lines, while the progress lines count from 1.
    auto const                  Failed  = [&](char const * a_pcGroup, TSU32 a_u32Item, char const * a_pcWhy)
    {
        a_Err << "kalder-import: " << strFile << ": " << a_pcGroup << " " << a_u32Item << " " << a_pcWhy << "\n";
        return 3;
    };

    // Every group follows this pattern: the begin call gives the number of items, then one pass
    // runs per index from 0, and the first failure ends the whole run.
    TSU32 const u32Materials = Reader.BeginMaterialPasses();
    a_Out << "materials: " << u32Materials << " items\n";
    for (TSU32 i = 0; i < u32Materials; ++i)
    {
        if (!Reader.RunMaterialPass(i))
            return Failed("material", i, "could not be read");
        if (a_Options.m_bItems)
            a_Out << "  material " << i << ": list " << Scene.m_iMaterialList << ", entry " << Scene.m_iSubMaterial
                  << "\n";
    }
    // Printed once all material passes are done, when the lists are complete; the line holds one
    // entry count per list.
    a_Out << "material lists:";
    for (TSI32 i = 0; i < Scene.m_arrMaterialLists.GetCount(); ++i)
        a_Out << " " << Scene.m_arrMaterialLists[i].GetCount();
    a_Out << "\n";

    TSU32 const u32Splines = Reader.BeginSplinePasses();
    a_Out << "splines: " << u32Splines << " items\n";
    for (TSU32 i = 0; i < u32Splines; ++i)
        if (!Reader.RunSplinePass(i))
            return Failed("spline", i, "could not be read");

    bool const    bOptimize = a_Options.m_strCommand == "optimize";
    iCOptimizer   Optimizer;
    iCStrippifier Strippifier;
    // Sums over all meshes are 64-bit, because the 32-bit counts of single meshes could overflow
    // when added up.
    TSI64         i64Corners = 0, i64Vertices = 0, i64Triangles = 0;
    TSU32 const   u32Meshes = Reader.BeginMeshPasses();
    a_Out << "meshes: " << u32Meshes << " items\n";
    // Set two seconds back so that the first mesh prints its progress line at once.
    auto LastProgress = std::chrono::steady_clock::now() - std::chrono::seconds(2);
    for (TSU32 i = 0; i < u32Meshes; ++i)
    {
        if (!a_Options.m_bQuiet)
        {
            auto const Now = std::chrono::steady_clock::now();
            // --items lifts the limit of one line per second; --quiet, tested outside, wins over
            // both.
            if (a_Options.m_bItems || Now - LastProgress >= std::chrono::seconds(1))
            {
                a_Err << "kalder-import: mesh " << (i + 1) << "/" << u32Meshes << "\n";
                LastProgress = Now;
            }
        }
        if (!Reader.RunMeshPass(i, bBinary))
            return Failed("mesh", i, "could not be read");
        // A pass can succeed and still fill no channel. Such a mesh ends the run with exit code 3
        // instead of being skipped.
        if (Buffers.m_dwChannels == 0)
            return Failed("mesh", i, "has no vertices or no faces");
        if (bOptimize)
        {
            // Taken before the optimizer runs, so that it is the count as read, to be compared
            // with the index count afterwards.
            TSI32 const iCorners = Buffers.m_iCornerCount;
            // The strippifier runs second and, because of the short circuit, not at all when the
            // optimizer has failed.
            if (!Optimizer.RunMeshPass(i, bBinary) || !Strippifier.RunMeshPass(i, bBinary))
                return Failed("mesh", i, "could not be optimized");
            iSOptimizedMesh const & Mesh       = iSOptimizedMesh::GetInstance();
            TSI32 const             iVertices  = Mesh.m_iVertexMaterialIdCount;
            TSI32                   iSubMeshes = 0;
            // A sub-mesh is a run of equal material ids in vertex order: ids 0 0 1 1 0 count as 3.
            // The test for v == 0 starts the first run and also keeps v - 1 from reaching before
            // the array.
            for (TSI32 v = 0; v < Mesh.m_arrVertexMaterialIds.GetCount(); ++v)
                if (v == 0 || Mesh.m_arrVertexMaterialIds[v] != Mesh.m_arrVertexMaterialIds[v - 1])
                    ++iSubMeshes;
            i64Corners += iCorners;
            i64Vertices += iVertices;
            i64Triangles += Mesh.m_iIndexCount / 3;
            std::string strMend;
            // Mending adds text to the item line and leaves the totals alone; without --items the
            // work is still done, but its text is not printed.
            if (a_Options.m_bMend)
                strMend = MendOptimizedMesh();
            // Three corners make a triangle, so the drop from corners to indices gives the
            // triangles removed: 36 corners and 30 indices mean 2.
            if (a_Options.m_bItems)
                a_Out << "  mesh " << i << " " << Scene.m_strMeshName.GetText() << ": " << iCorners << " corners, "
                      << iVertices << " vertices, " << Mesh.m_iIndexCount << " indices, " << iSubMeshes
                      << " sub-meshes, " << (iCorners - Mesh.m_iIndexCount) / 3 << " degenerate triangles removed"
                      << strMend << "\n";
        }
        else if (a_Options.m_bItems)
        {
            a_Out << "  mesh " << i << " " << Scene.m_strMeshName.GetText() << ": " << Buffers.m_iCornerCount
                  << " corners, channels " << Hex(Buffers.m_dwChannels) << ", " << Buffers.m_iVertexCount
                  << " vertices, " << Buffers.m_iCornerCount / 3 << " faces, texture vertices";
            // The channel bits of the texture sets follow one another from iEImportBuffer_UV0, so
            // set k is tested by shifting that bit by k. A set whose bit is clear prints 0
            // whatever its counter holds.
            for (TSI32 k = 0; k < g_iImportUVSets; ++k)
                a_Out << " "
                      << ((Buffers.m_dwChannels & (static_cast<TSU32>(iEImportBuffer_UV0) << k)) ? Buffers.m_iUVCount[k]
                                                                                                 : 0);
            a_Out << ", material list " << Scene.m_iMaterialList << "\n";
        }
    }

    TSU32 const u32Entities = Reader.BeginGeomEntityPasses(bReplace);
    a_Out << "geometry entities: " << u32Entities << " items\n";
    for (TSU32 i = 0; i < u32Entities; ++i)
    {
        if (!Reader.RunGeomEntityPass(i, bReplace))
            return Failed("geometry entity", i, "could not be read");
        if (a_Options.m_bItems)
            a_Out << "  geometry entity " << i << " " << Scene.m_strGeomEntityMeshName.GetText() << ": "
                  << Scene.m_arrNavOffsetPoses.GetCount() << " navigation offsets, "
                  << Scene.m_arrInteractSlotOffsets.GetCount() << " interaction slots\n";
    }
    TSU32 const u32Groups = Reader.BeginEntityGroupPasses();
    a_Out << "entity groups: " << u32Groups << " items\n";
    for (TSU32 i = 0; i < u32Groups; ++i)
        if (!Reader.RunEntityGroupPass(i))
            return Failed("entity group", i, "could not be read");
    // These passes print no heading of their own; inspect gives their number in its summary. Like
    // the other groups after the meshes they also run for optimize, so a failure here gives exit
    // code 3 even though every mesh was welded.
    TSU32 const u32Dynamic = Reader.BeginDynamicEntityPasses();
    for (TSU32 i = 0; i < u32Dynamic; ++i)
        if (!Reader.RunDynamicEntityPass(i))
            return Failed("dynamic entity", i, "could not be read");
    // Reached after all passes have succeeded, so a summary line on the output stream means that
    // the file was read to its end.
    if (bOptimize)
    {
        a_Out << "kalder-import: " << strFile << ": " << u32Meshes << " meshes, " << i64Corners << " corners \u2192 "
              << i64Vertices << " vertices, " << i64Triangles << " triangles\n";
        return 0;
    }
    a_Out << "kalder-import: " << strFile << ": " << u32Materials << " materials, " << u32Splines << " splines, "
          << u32Meshes << " meshes, " << u32Entities << " geometry entities, " << u32Groups << " entity groups, "
          << u32Dynamic << " dynamic entities\n";
    return 0;
}

// Stream-based entry point: the arguments start with the command, not with a program name. A parse
// error prints its reason and then the usage text; otherwise the exit code of the command is
// passed on unchanged.
int g_ImportToolMain(std::vector<std::string> const & a_arrArgs, std::ostream & a_Out, std::ostream & a_Err)
{
    SImportToolOptions Options;
    std::string        strError;
    if (!g_ParseImportToolArgs(a_arrArgs, Options, strError))
    {
        a_Err << "kalder-import: " << strError << "\n" << g_GetImportToolUsage();
        return 2;
    }
    return g_RunImportTool(Options, a_Out, a_Err);
}
