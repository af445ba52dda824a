// Reads arbitrary bytes as the lightmap baker's incremental file. Whatever
// the counts, sizes and indices say, the reader must stay inside the bytes,
// allocate nothing the bytes cannot hold and either restore a lightmap whose
// page entries all name its meshes and their charts, or fail and leave the
// lightmap empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "winframe/ts_memorystream.h"

namespace
{
    class eCFuzzLightmapReader : public eCLightmapPreprocessor
    {
    public:
        TSBool Read(eCArchiveFile & a_File, eSLightmap & a_Lightmap) { return ReadLightMap(a_File, a_Lightmap); }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    static bool const s_bQuiet = []
    {
        bCEngineDialogs::GetDialogHandle().AddReference();
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        return true;
    }();
    (void)s_bQuiet;
    CFXMemoryStream Content(a_pData, static_cast<TSU32>(a_Size));
    eCArchiveFile   File(bCString("World.xilmf"));
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read))
        return 0;
    // A mesh given before the run, of the name an unnamed mesh is stored
    // under: entries of the file can refer to it.
    static eCMeshResource2             s_Given;
    eCFuzzLightmapReader               Reader;
    eCLightmapPreprocessor::eSLightmap Lightmap;
    Lightmap.m_arrMeshes.AddNew().m_pMesh = &s_Given;
    TSBool const bRead                    = Reader.Read(File, Lightmap);
    File.Close();
    if (!bRead && (Lightmap.m_arrMeshes.GetCount() != 0 || Lightmap.m_arrImages.GetCount() != 0))
        std::abort();
    for (TSI32 p = 0; p < Lightmap.m_arrImages.GetCount(); ++p)
    {
        eCLightmapPreprocessor::eSLightmapImage const & Page = Lightmap.m_arrImages[p];
        for (TSI32 e = 0; e < Page.m_arrEntries.GetCount(); ++e)
        {
            eCLightmapPreprocessor::eSLightmapImageEntry const & Entry = Page.m_arrEntries[e];
            if (!Entry.m_pMesh || Entry.m_pMesh < &Lightmap.m_arrMeshes[0] ||
                Entry.m_pMesh > &Lightmap.m_arrMeshes[Lightmap.m_arrMeshes.GetCount() - 1])
                std::abort();
            for (TSI32 c = 0; c < Entry.m_arrCharts.GetCount(); ++c)
                if (Entry.m_arrCharts[c] >= Entry.m_pMesh->m_arrCharts.GetCount())
                    std::abort();
        }
    }
    return 0;
}
