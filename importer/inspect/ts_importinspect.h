#ifndef TS_IMPORTINSPECT_H_INCLUDED
#define TS_IMPORTINSPECT_H_INCLUDED

// The import tool's commands ("kalder-import"). inspect opens a scene
// export or a navigation scene with the reader its extension selects, runs
// every pass group of the reader over all its items (no optimizer, no
// writer) and reports what it found; optimize also welds every mesh through
// the optimizer and the strippifier (and, asked, mends it). Exit codes: 0 read whole; 1 the reader refused the file
// (not found, too big, not of its format); 2 a bad command line; 3 a pass answered false.
// import runs the whole import in the data folder, morph turns an actor
// with one morph target into a morphed mesh, and bake bakes a high-poly
// mesh's look into a texture of a low-poly one (ts_importcommand.h).

#include <iosfwd>
#include <string>
#include <vector>

#include "importer_export.h"

struct IMPORTER_EXPORT SImportToolOptions
{
    std::string m_strCommand;
    std::string m_strFile;
    bool        m_bItems = false;
    bool        m_bQuiet = false;
    bool        m_bMend  = false;
    // import only.
    std::string m_strWorld;
    std::string m_strSector;
    std::string m_strLayer; // empty: the file's title
    std::string m_strMountList;
    bool        m_bMeshOnly       = false;
    bool        m_bReplaceScene   = false;
    bool        m_bDeleteEntities = false;
    bool        m_bNoCollision    = false;
    bool        m_bVerbose        = false;
    float       m_fScale          = 1.0f;
    // morph only: the compiled mesh's name (empty: the actor file's title).
    std::string m_strName;
    // bake only: the two compiled meshes (bare names of the mesh folder),
    // the bake texture's size, the texel density, the search distance
    // (negative: the high-poly mesh's bounding-box diagonal) and the
    // images' name.
    std::string m_strLowMesh;
    std::string m_strHighMesh;
    int         m_iBakeSize       = 512;
    float       m_fBakeDensity    = 1.0f;
    float       m_fSearchDistance = -1.0f;
    std::string m_strBakeOut      = "TextureBake.tga";
};

// The arguments after the program's name; false with the reason.
IMPORTER_EXPORT bool g_ParseImportToolArgs(std::vector<std::string> const & a_arrArgs, SImportToolOptions & a_Options,
                                           std::string & a_strError);
IMPORTER_EXPORT char const * g_GetImportToolUsage();
// Runs the parsed command; answers the exit code.
IMPORTER_EXPORT int g_RunImportTool(SImportToolOptions const & a_Options, std::ostream & a_Out, std::ostream & a_Err);
// The whole program: parse, then run (2 with the usage on a bad line).
IMPORTER_EXPORT int g_ImportToolMain(std::vector<std::string> const & a_arrArgs, std::ostream & a_Out,
                                     std::ostream & a_Err);

#endif
