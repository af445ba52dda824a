// Reads arbitrary bytes as a font document: the first byte picks a raw
// ".xfnt" file loaded through the font cache, or a compiled record of one
// of the three font classes. Whatever loads must be a font that draws,
// measures and writes back without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/font/ts_guibitmapfont2.h"
#include "engine/components/gui/resources/font/ts_guifontcache2.h"
#include "engine/components/gui/resources/font/ts_guisystemfont2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzvolume.h"

namespace
{
    // Both g_FuzzFolder and g_MountFuzzVolume get this name. The folder is made on the first call
    // and kept, so the two work in the same place.
    char const * const g_pcTarget = "gui_font_doc";

    // The font's file, known to the file-name cache from the mount on.
    std::string const & FontFile()
    {
        // Built on the first input only: later inputs reuse the mounted volume and just overwrite
        // the file at this path.
        static std::string const s_strFile = []
        {
            g_PrepareFuzzRun();
            std::string const strFolder = g_FuzzFolder(g_pcTarget) + "/data/raw/panelkit/fonts";
            std::filesystem::create_directories(strFolder);
            // The placeholder has to exist before the mount below, or the file name would not be
            // known when the cache looks for it.
            std::ofstream(strFolder + "/Fuzz.xfnt") << "<Font/>";
            g_MountFuzzVolume(g_pcTarget, {"data/raw/panelkit/fonts"});
            return strFolder + "/Fuzz.xfnt";
        }();
        return s_strFile;
    }

    void UseFont(eCGuiFont2 * a_pFont)
    {
        eIGuiFont2 *  pFont    = a_pFont;
        TSWChar const acText[] = {'A', 'b', ' ', 'c', 0};
        tagRECT       Rect     = {0, 0, 64, 64};
        TSI32         iOut     = 0;
        pFont->CalcTextRectW(acText, -1, &Rect, 0x400, iOut, nullptr, nullptr);
        pFont->CalcFontHeight(iOut, 0);
        pFont->CalcCharWidth(iOut, 'A');
        // The cast below is valid only for this class, so other fonts skip the cell lookup.
        if (a_pFont->IsKindOf(&eCFixedGuiBitmapFont2::GetThisType()))
        {
            tagRECT Cell;
            static_cast<eCFixedGuiBitmapFont2 *>(a_pFont)->GetCharRectA('A', Cell, tagPOINT{256, 256});
        }
        bCXMLParserNode Root;
        a_pFont->Serialize(&Root);
        bCMemoryStream Out;
        bCPropertyObjectTypeBase::WriteObject(Out, a_pFont);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const & strFile = FontFile();
    if (a_Size > 0x10000)
        return 0;
    // The lowest bit chooses: 0x02 goes to the file path, 0x03 to the compiled record. The size
    // test comes first because an empty input has no byte to look at; it is loaded as an empty
    // file.
    if (a_Size == 0 || !(a_pData[0] & 1))
    {
        // Opening with "wb" truncates, so a short input keeps no tail of a longer one before it.
        std::FILE * pFile = std::fopen(strFile.c_str(), "wb");
        if (!pFile)
            return 0;
        if (a_Size > 1)
            std::fwrite(a_pData + 1, 1, a_Size - 1, pFile);
        // Closing flushes the buffered bytes, which must be in the file before LoadFont reads it.
        std::fclose(pFile);
        // A new cache for each input, so that "fuzz" is not answered with the font of an earlier
        // one.
        eCGuiFontCache2 Cache;
        eCGuiFont2 *    pFont = Cache.LoadFont("fuzz");
        if (!pFont)
            return 0;
        // The font loaded as "fuzz" must be found in another letter case and must point back to
        // this cache.
        if (Cache.FindFont("FUZZ") != pFont || pFont->GetFontCache() != &Cache)
            __builtin_trap();
        UseFont(pFont);
        pFont->Release();
        return 0;
    }
    bCMemoryStream Stream;
    if (a_Size > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    // Writing left the position at the end; the read has to start at the first byte after the
    // selector.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
    if (!pObject)
        return 0;
    // The record itself names its class, so the object may be something other than a font and is
    // checked before the cast.
    if (!pObject->IsKindOf(&eCGuiFont2::GetThisType()))
    {
        bCObjectBase::DiscardObject(pObject);
        return 0;
    }
    eCGuiFont2 * pFont = static_cast<eCGuiFont2 *>(pObject);
    UseFont(pFont);
    pFont->Release();
    return 0;
}
