#ifndef TS_IMPORTCOMMAND_H_INCLUDED
#define TS_IMPORTCOMMAND_H_INCLUDED

// The import tool's import command. It checks the file first (one of the
// extensions ".ase", ".ASE", ".bse", ".BSE", ".sce", ".SCE", present, with
// its format's identification line; else exit 1 before anything starts),
// then starts the engine and the game in the working folder (the data
// folder, whose mount list it reads, as the program does) in compiling
// state with the log silent, loads the project "Projects" and, when one is
// named, the world and its sector, fills a mesh importer and runs it: a
// full import into a dynamic layer of the sector, or with --mesh-only the
// compiled meshes, materials and collision meshes alone. The import finds
// the file by its bare name, so it runs in the file's folder (the engine's
// paths are fixed at start-up). The user's options are not written back.
// Progress goes to the error stream: a line per pass group, a line per mesh
// at most once a second (every mesh, and the import's trace texts, with
// -v); message boxes print there as a line each and answer at once.
// Exit codes: 0 imported; 1 the file was refused, nothing changed; 2 a bad
// command line; 3 the import failed (with the reason); 4 the engine did not
// start, or the project, the world or the sector is missing.

#include <iosfwd>
#include <string>

#include "importer_export.h"

class gCGameApp;
struct SImportToolOptions;

// The engine and the game as the import command runs them: started in the
// working folder on its mount list (an empty name: the file system's own
// search), in compiling state with the log silent (the graphics module
// runs on the platform layer's device: the compiled meshes are built
// there); the user's options are not written back. One session at a time per process.
class IMPORTER_EXPORT iCImportSession
{
public:
    iCImportSession() = default;
    ~iCImportSession();
    iCImportSession(iCImportSession const &)             = delete;
    iCImportSession & operator=(iCImportSession const &) = delete;

    // False with the reason when there is no mount list or the engine does not start.
    bool Start(std::string const & a_strMountList, std::string & a_strError);
    void Stop();
    bool IsStarted() const { return m_pApp != nullptr; }

private:
    gCGameApp * m_pApp = nullptr;
};

IMPORTER_EXPORT int g_RunImportCommand(SImportToolOptions const & a_Options, std::ostream & a_Out,
                                       std::ostream & a_Err);

// The morph command: the actor file (a path of the host) must be present
// and the name a bare one (no folder, not "." or ".."), else exit 3 before
// the engine starts; then, in a session as above, the actor becomes the
// compiled mesh "<name>._xmsh" in the compiled mesh folder with its
// materials "<material>._xmat" in the materials folder. Exit codes: 0 the
// mesh was saved; 2 a bad command line; 3 the actor was refused (missing,
// not of the kit's format, other than one morph target) or the mesh not
// saved; 4 the engine did not start.
IMPORTER_EXPORT int g_RunMorphCommand(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err);

// The bake command: in a session as above, the two compiled meshes of the
// mesh folder are loaded and baked (g_BakeTextures) into the images
// "<title>_01.tga", ... beside --out (a bare name: the baker's own folder)
// with their materials "<title>_01._xmat", ... in the materials folder; the
// low-poly mesh is saved with its new set 0. The baker's progress texts
// print to the error stream as "kalder-import: 42% Baking texture 1...".
// Exit codes: 0 baked; 2 a bad command line; 3 the bake failed (nothing
// written, the meshes as they were); 4 the engine did not start or a mesh
// is missing.
IMPORTER_EXPORT int g_RunBakeCommand(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err);

#endif
