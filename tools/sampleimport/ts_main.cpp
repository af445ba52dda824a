// Writes the import tool's sample scene exports into data/raw/import/
// (run in data/, as tools/make-sampleimport.sh does): the crate in its text
// and binary forms, a scene of props with a collision mesh, an offset
// helper and a replace group, a navigation test scene, and the texture
// baker's pair (a flat quad and a coloured dome over it).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "importer/support/ts_asewriter.h"
#include "importer/support/ts_scewriter.h"

namespace
{
    bool WriteFile(std::filesystem::path const & a_Path, std::string const & a_strText)
    {
        std::ofstream File(a_Path, std::ios::binary | std::ios::trunc);
        File << a_strText;
        return static_cast<bool>(File);
    }
} // namespace

int main()
{
    std::filesystem::path const Folder("raw/import");
    std::error_code             Error;
    std::filesystem::create_directories(Folder, Error);
    bool const bDone = WriteFile(Folder / "crate.ase", asewriter::Write(asewriter::MakeCrateScene(), false)) &&
                       WriteFile(Folder / "crate.bse", asewriter::Write(asewriter::MakeCrateScene(), true)) &&
                       WriteFile(Folder / "props.ase", asewriter::Write(asewriter::MakePropsScene(), false)) &&
                       WriteFile(Folder / "navtest.sce", scewriter::Write(scewriter::MakeNavTestScene())) &&
                       WriteFile(Folder / "bake_low.ase", asewriter::Write(asewriter::MakeBakeLowScene(), false)) &&
                       WriteFile(Folder / "bake_high.ase", asewriter::Write(asewriter::MakeBakeHighScene(), false));
    std::printf(bDone ? "kalder_sampleimport: the sample scene exports are written\n"
                      : "kalder_sampleimport: the sample scene exports could not be written\n");
    return bDone ? 0 : 1;
}
