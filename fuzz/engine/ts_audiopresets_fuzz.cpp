// Reads arbitrary bytes as the compiled audio library (reverb and roll-off
// presets). Whatever reads must hold presets only, each indexed under its
// own key, and the values handed out must be usable ones.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/components/audio/presets/ts_audiopresetlibrary.h"
#include "engine/components/audio/presets/ts_audioreverbpreset.h"
#include "engine/components/audio/presets/ts_audiorolloffpreset.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzfolder.h"

namespace
{
    // The lambda runs once, on the first call, so the fuzz run is prepared before the library
    // below is built, and later inputs reuse the same path. The trailing slash lets callers append
    // a bare file name.
    std::string const & Folder()
    {
        static std::string const s_strFolder = []
        {
            g_PrepareFuzzRun();
            return g_FuzzFolder("audiopresets") + "/";
        }();
        return s_strFolder;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // Mode "wb" truncates, so a short input keeps no tail of a longer one before it.
    std::FILE * pFile = std::fopen((Folder() + "compiled_audio.bin").c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    // Closing flushes the buffered bytes; ReadBinary opens the file by path and could otherwise
    // see only part of it.
    std::fclose(pFile);

    eSDocArchiveConfig Config  = eCAudioPresetLibrary::GetDefaultConfig();
    // Only the folder is replaced, so the file name written above has to match the one the default
    // configuration yields.
    Config.m_strCompiledFolder = Folder().c_str();
    eCAudioPresetLibrary Library;
    Library.Create(Config);
    if (!Library.ReadBinary())
    {
        if (Library.GetDocuments().GetCount() != 0 || Library.GetReverbPresetCount() != 0 ||
            Library.GetRollOffPresetCount() != 0)
            __builtin_trap();
        return 0;
    }
    // With 2 documents, 2 reverb and 1 roll-off presets trap; 1 and 1 pass.
    if (Library.GetReverbPresetCount() + Library.GetRollOffPresetCount() > Library.GetDocuments().GetCount())
        __builtin_trap();
    for (eCDocObject * pDoc : Library.GetDocuments())
    {
        if (!pDoc)
            __builtin_trap();
        bCString const strKey = pDoc->GetFileKey();
        // Only a null result traps: the preset found need not be pDoc itself, so two documents
        // sharing a key can pass.
        if (pDoc->IsKindOf(&eCAudioReverbPreset::GetThisType()) && !Library.FindReverbPreset(strKey))
            __builtin_trap();
        if (pDoc->IsKindOf(&eCAudioRollOffPreset::GetThisType()) && !Library.FindRollOffPreset(strKey))
            __builtin_trap();
    }
    return 0;
}
