#ifndef TS_GUIFONTCACHE2_H_INCLUDED
#define TS_GUIFONTCACHE2_H_INCLUDED

// eCGuiFontCache2: the GUI device's fonts. It is the one place where fonts
// are created, loaded, named, bound to the deferred fonts of their names,
// enumerated, saved and released, and it installs the game's own TrueType
// files ("*.ttf" in "#K4:/data/common/panelkit/fonts/") as private fonts of
// the process before any system font is made.
//
// Four containers: the deferred fonts by lower-cased name (the map holds
// the objects, their users count them); the system fonts made for a
// LOGFONT, in creation order (one reference each); the loaded fonts by
// file key (one reference each; an empty key or one already present is
// refused); the installed font files by lower-cased file name (one
// reference each). Names fold ASCII letters to lower case.
//
// A font the cache lets go of for good loses its cache pointer first. Fonts
// of CreateBitmapFont belong to their callers alone. The library load first
// releases the loaded fonts (unbinding them), so no deferred font is left
// bound to a font the map gave up.
//
// The cache is not copied. Its destructor releases everything; deferred
// fonts still held elsewhere are detached (no font, no cache) and free
// themselves with their last release. Main thread only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "engine/components/gui/resources/font/ts_guifont2.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "platform/wintypes/ts_wintypes.h"

class eCFixedGuiBitmapFont2;
class eCGuiSystemFont2;

// A TrueType file installed as a private font of the process while the
// object holds it; its last release uninstalls it.
class ENGINE_EXPORT eCGuiFontFile2 : public eCGuiResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiFontFile2, eCGuiResource2)

public:
    // Larger files are refused (with a fault report) before any byte is
    // read: no font file comes near it.
    static constexpr TSU64 ms_u64MaxFileSize = 64ull * 1024 * 1024;

    eCGuiFontFile2();
    eCGuiFontFile2(eCGuiFontFile2 const & a_Source);
    eCGuiFontFile2 & operator=(eCGuiFontFile2 const & a_Source);
    ~eCGuiFontFile2() override;

public:
    // Uninstalls what was there, reads the whole file through the archive
    // manager and installs its bytes; false when the file cannot be opened,
    // is too large, is read short or is not taken.
    bool CreateA(char const * a_pcFileName);
    bool CreateW(TSWChar const * a_pFileName);

    // Empty while nothing is installed.
    bCString GetFileNameA() const { return m_strFileName; }
    HANDLE   GetHandle() const { return m_hFonts; }

protected:
    bool Uninstall();

private:
    bCString m_strFileName;
    HANDLE   m_hFonts = nullptr;
};

class ENGINE_EXPORT eCGuiFontCache2
{
public:
    static char const * GetFontFileFolder() { return "#K4:/data/common/panelkit/fonts/"; }

    eCGuiFontCache2();
    eCGuiFontCache2(eCGuiFontCache2 const &)             = delete;
    eCGuiFontCache2 & operator=(eCGuiFontCache2 const &) = delete;
    virtual ~eCGuiFontCache2();

public:
    static bCString GetKey(bCString const & a_strName);

    // --- deferred fonts -----------------------------------------------------------------

    // The deferred font of the name with a new reference, made (count 1)
    // when absent; null for an empty name.
    eCDeferredGuiFont2 * QueryFont(char const * a_pcName);
    eCDeferredGuiFont2 * QueryFont(TSWChar const * a_pName);
    // Clears its font and destroys it; false when it is not in the map.
    bool  ForgetDeferredFont(eCDeferredGuiFont2 * a_pDeferred);
    TSI32 GetDeferredFontCount() const { return m_mapDeferred.GetCount(); }

    // --- loaded fonts ---------------------------------------------------------------------

    // Name + ".xfnt" as a raw font document of this cache named as passed,
    // with its document reference; null for an empty name or a file that
    // is missing or no font.
    eCGuiFont2 * LoadRawFont(char const * a_pcName);
    // The loaded font of the name, else loaded raw, registered and bound;
    // with a reference for the caller.
    eCGuiFont2 * LoadFont(char const * a_pcName);
    eCGuiFont2 * LoadFont(TSWChar const * a_pName);
    // No new reference.
    eCGuiFont2 * FindFont(char const * a_pcName) const;
    // Registered and bound; false for an empty or taken key.
    bool AddFont(eCGuiFont2 * a_pFont);
    // Refused while the font's deferred font is bound to another font.
    // Otherwise unbound and taken out of the map; whether it was there.
    bool UnloadFont(eCGuiFont2 * a_pFont);
    bool UnbindFont(eCGuiFont2 * a_pFont);
    bool BindDeferredFont(eCGuiFont2 * a_pFont);
    // Unbinds every bound loaded font, releases them all.
    void  ReleaseFonts();
    void  SaveFonts();
    TSI32 GetFontCount() const { return m_mapFonts.GetCount(); }
    // -1 (all bits) when fonts are loaded, else null.
    void * GetFirstFontPos() const;
    // The font at the position (-1: the first) with no new reference; the
    // position moves on, null after the last.
    eCGuiFont2 * GetNextFont(void *& a_pPosition) const;

    // --- system and bitmap fonts ------------------------------------------------------------

    eCGuiSystemFont2 * FindSystemFont(LOGFONTW const & a_Font) const;
    eCGuiSystemFont2 * FindSystemFont(LOGFONTA const & a_Font) const;
    // The matching system font, else a new one; with a reference for the
    // caller; null when the face cannot be made.
    eCGuiSystemFont2 * CreateSystemFont(LOGFONTW const & a_Font);
    eCGuiSystemFont2 * CreateSystemFont(LOGFONTA const & a_Font);
    bool               AddSystemFont(eCGuiSystemFont2 * a_pFont);
    void               ReleaseSystemFonts();
    TSI32              GetSystemFontCount() const { return m_arrSystemFonts.GetCount(); }
    // A new fixed bitmap font over the named texture with the cell size,
    // listed nowhere; null when the texture is not there.
    eCFixedGuiBitmapFont2 * CreateBitmapFont(char const * a_pcTexture, tagPOINT a_CellSize);
    eCFixedGuiBitmapFont2 * CreateBitmapFont(TSWChar const * a_pTexture, tagPOINT a_CellSize);

    // --- font files -------------------------------------------------------------------------

    eCGuiFontFile2 * FindFontFile(char const * a_pcFileName) const;
    bool             AddFontFile(eCGuiFontFile2 * a_pFile);
    // The installed file of the name, else a new installed one; null when
    // it cannot be installed. No reference for the caller: the map keeps it.
    eCGuiFontFile2 * InstallFontFile(char const * a_pcFileName);
    eCGuiFontFile2 * InstallFontFile(TSWChar const * a_pFileName);
    // Every "*.ttf" of the font folder, then a WM_FONTCHANGE broadcast.
    void  InstallFontFiles();
    void  UninstallFontFiles();
    TSI32 GetFontFileCount() const { return m_mapFontFiles.GetCount(); }

    // --- resources --------------------------------------------------------------------------

    // The compiled font library "compiled_fonts" (or its raw documents),
    // each font registered and bound; false when it does not load.
    bool LoadFontLibrary();
    // Fonts and font files released, the files installed again, the library.
    void LoadResources();
    void UnloadResources();

private:
    typedef bTStringValMap<eCDeferredGuiFont2 *> bCDeferredMap;
    typedef bTStringValMap<eCGuiFontFile2 *>     bCFontFileMap;

    // Registers without binding: refuses an empty or taken key.
    bool RegisterFont(eCGuiFont2 * a_pFont);

    bCDeferredMap                  m_mapDeferred;
    bTPtrArray<eCGuiSystemFont2 *> m_arrSystemFonts;
    eTDocObjectMap<eCGuiFont2>     m_mapFonts;
    bCFontFileMap                  m_mapFontFiles;
};

#endif
