/*
 * Loads, shares and releases the GUI's fonts and the private font files behind them. Names are
 * folded by GetKey, so lookups by name ignore ASCII case. A loaded font passes through
 * RegisterFont, which lists it, and then BindDeferredFont, which ties it to the deferred font that
 * users of the name hold; UnbindFont and ReleaseFonts undo this in reverse. References are counted
 * by hand, so each path must settle who owns the one it took, on failure too. LoadResources runs
 * the whole cycle: fonts out, font files out, files in, library in.
 */
#include "engine/components/gui/resources/font/ts_guifontcache2.h"

#include <cinttypes>
#include <cstdint>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/font/ts_guibitmapfont2.h"
#include "engine/components/gui/resources/font/ts_guisystemfont2.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "platform/softgdi/ts_softgdi.h"
#include "platform/winsys/ts_winsys.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiFontFile2, eCGuiResource2)

// --- eCGuiFontFile2 ----------------------------------------------------------------------------

eCGuiFontFile2::eCGuiFontFile2() = default;

eCGuiFontFile2::eCGuiFontFile2(eCGuiFontFile2 const & a_Source)
    : eCGuiResource2(a_Source), m_strFileName(a_Source.m_strFileName), m_hFonts(a_Source.m_hFonts)
{
}

eCGuiFontFile2 & eCGuiFontFile2::operator=(eCGuiFontFile2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiResource2::operator=(a_Source);
        m_strFileName = a_Source.m_strFileName;
        m_hFonts      = a_Source.m_hFonts;
    }
    return *this;
}

eCGuiFontFile2::~eCGuiFontFile2()
{
    Uninstall();
}

// Can be called repeatedly: with no handle it only clears the name and answers true. Otherwise it
// answers whether the removal succeeded, and the object has forgotten the handle either way.
bool eCGuiFontFile2::Uninstall()
{
    m_strFileName.Clear();
    if (!m_hFonts)
        return true;
    // The member is cleared before the removal, so the handle is given back once even if the
    // removal fails and the destructor calls this again.
    HANDLE const hFonts = m_hFonts;
    m_hFonts            = nullptr;
    return softgdi::RemoveFontMemResourceEx(hFonts);
}

bool eCGuiFontFile2::CreateA(char const * a_pcFileName)
{
    // The old font goes before the new name is even checked, so a failed call leaves the object
    // with nothing installed rather than with its former file.
    Uninstall();
    if (!a_pcFileName || !*a_pcFileName)
        return false;
    bCString const strName(a_pcFileName);
    eCArchiveFile  File;
    if (!eCArchiveManager::GetInstance().GetFile(strName, File) || !File.Open(bEArchiveFileAccessMode_Read, TSFalse))
        return false;
    TSU64 const u64Size = File.GetFileSize();
    if (u64Size == 0)
        return false;
    // The limit is 64 * 1024 * 1024 = 67108864 bytes, which also keeps the narrowing to 32 bits
    // below lossless. A file of exactly that size is still accepted.
    if (u64Size > ms_u64MaxFileSize)
    {
        g_RKReportDataFault(bCString::GetFormattedString("eCGuiFontFile2::CreateA - the font file %s holds %" PRIu64
                                                         " bytes, more than the %" PRIu64 " a font file may",
                                                         a_pcFileName, static_cast<std::uint64_t>(u64Size),
                                                         static_cast<std::uint64_t>(ms_u64MaxFileSize)),
                            "engine/components/gui/resources/font/ts_guifontcache2", __LINE__);
        return false;
    }
    std::vector<unsigned char> arrBytes(static_cast<std::size_t>(u64Size));
    TSU32 const                u32Size = static_cast<TSU32>(u64Size);
    // A short read counts as failure, so a truncated font is never handed to the font system.
    if (File.Read(arrBytes.data(), u32Size) != u32Size)
        return false;
    TSU32  u32Fonts = 0;
    HANDLE hFonts   = softgdi::AddFontMemResourceEx(arrBytes.data(), u32Size, nullptr, &u32Fonts);
    if (!hFonts)
        return false;
    // Name and handle are set together and only after success; AddFontFile relies on this, since
    // it refuses a file whose name is empty.
    m_hFonts      = hFonts;
    m_strFileName = strName;
    return true;
}

bool eCGuiFontFile2::CreateW(TSWChar const * a_pFileName)
{
    // A null name becomes an empty one, so CreateA still uninstalls the earlier file before it
    // answers false.
    bCString const strName = a_pFileName ? bCString(a_pFileName) : bCString();
    return CreateA(strName.GetText());
}

// --- eCGuiFontCache2 ---------------------------------------------------------------------------

eCGuiFontCache2::eCGuiFontCache2() = default;

eCGuiFontCache2::~eCGuiFontCache2()
{
    // Loaded fonts go first because unbinding them gives back their references to deferred fonts.
    // A deferred font that nobody else holds leaves the map that way, so the loop below meets only
    // those still in use.
    ReleaseFonts();
    ReleaseSystemFonts();
    UninstallFontFiles();
    // Deferred fonts held elsewhere outlive the cache: they forget it and
    // free themselves with their last release.
    for (auto & Node : m_mapDeferred)
    {
        eCDeferredGuiFont2 * pDeferred = Node.GetValue();
        pDeferred->m_pFont             = nullptr;
        pDeferred->m_pCache            = nullptr;
    }
    m_mapDeferred.RemoveAll();
}

// Used for deferred names, loaded font lookups and font file names alike: "MenuLarge" and
// "menularge" both give "menularge" and reach the same entry. Code that looks into these maps
// directly must fold the name the same way.
bCString eCGuiFontCache2::GetKey(bCString const & a_strName)
{
    bCString strKey(a_strName);
    strKey.MakeLower();
    return strKey;
}

// --- deferred fonts ----------------------------------------------------------------------------

eCDeferredGuiFont2 * eCGuiFontCache2::QueryFont(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    bCString const        strKey = GetKey(bCString(a_pcName));
    // AccessAt yields the map's own slot, null for a new name, so one lookup serves both cases and
    // the assignment below fills the slot. The reference must not be used after another change to
    // the map.
    eCDeferredGuiFont2 *& pEntry = m_mapDeferred.AccessAt(strKey);
    if (pEntry)
    {
        pEntry->AddRef();
        return pEntry;
    }
    pEntry = new eCDeferredGuiFont2(this, strKey);
    return pEntry;
}

eCDeferredGuiFont2 * eCGuiFontCache2::QueryFont(TSWChar const * a_pName)
{
    return a_pName ? QueryFont(bCString(a_pName).GetText()) : nullptr;
}

// Cuts the links in both directions before the object may end: font to deferred font, map to
// deferred font, and deferred font to cache.
bool eCGuiFontCache2::ForgetDeferredFont(eCDeferredGuiFont2 * a_pDeferred)
{
    if (!a_pDeferred)
        return false;
    eCGuiFont2 * pFont   = a_pDeferred->m_pFont;
    a_pDeferred->m_pFont = nullptr;
    if (pFont && pFont->m_pDeferred == a_pDeferred)
        pFont->m_pDeferred = nullptr;
    eCDeferredGuiFont2 * pListed = nullptr;
    // The entry must be this very object, not just one of the same name; otherwise another
    // deferred font would lose its place in the map.
    bool const           bFound  = m_mapDeferred.Lookup(a_pDeferred->m_strName, pListed) && pListed == a_pDeferred;
    if (bFound)
        m_mapDeferred.Remove(a_pDeferred->m_strName);
    // Must come before the Release below: with a cache pointer still set, the last release would
    // come back to the cache instead of freeing the object.
    a_pDeferred->m_pCache = nullptr;
    // At its last reference it ends here; one still held elsewhere frees
    // itself with its last release.
    if (a_pDeferred->GetReferenceCount() <= 1)
        a_pDeferred->Release();
    return bFound;
}

// --- loaded fonts ------------------------------------------------------------------------------

eCGuiFont2 * eCGuiFontCache2::LoadRawFont(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    // For "menu" the file is "menu.xfnt". When the virtual file system knows no path for it,
    // "#K4:/data/raw/panelkit/fonts/menu.xfnt" is tried.
    bCString const strFile = bCString(a_pcName) + eCGuiFont2::GetClassRawExt();
    bCString       strPath;
    if (!CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(strFile, strPath))
        strPath = eCGuiFont2::GetClassRawPath() + strFile;
    eCGuiFont2 * pFont = eCGuiFont2::LoadRaw(strPath);
    if (!pFont)
        return nullptr;
    pFont->SetFontCache(this);
    pFont->SetFontNameA(bCString(a_pcName));
    return pFont;
}

// Either way the caller gets one reference: an added one for a font already listed, or the
// document reference from LoadRawFont for a new one, while the map keeps its own.
eCGuiFont2 * eCGuiFontCache2::LoadFont(char const * a_pcName)
{
    if (eCGuiFont2 * pLoaded = FindFont(a_pcName))
    {
        pLoaded->AddRef();
        return pLoaded;
    }
    eCGuiFont2 * pFont = LoadRawFont(a_pcName);
    if (!pFont)
        return nullptr;
    if (!RegisterFont(pFont))
    {
        pFont->SetFontCache(nullptr);
        pFont->Release();
        return nullptr;
    }
    if (!BindDeferredFont(pFont))
    {
        // Undoes RegisterFont. The document reference is still held at this point, so the font
        // survives leaving the map and can be used until the Release below.
        m_mapFonts.Remove(pFont->GetFileKey());
        pFont->SetFontCache(nullptr);
        pFont->Release();
        return nullptr;
    }
    return pFont;
}

eCGuiFont2 * eCGuiFontCache2::LoadFont(TSWChar const * a_pName)
{
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    return LoadFont(strName.GetText());
}

eCGuiFont2 * eCGuiFontCache2::FindFont(char const * a_pcName) const
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    return m_mapFonts.Find(GetKey(bCString(a_pcName)));
}

// The first font under a key stays: a second one is refused, not swapped in. The caller's own
// reference is untouched, whatever the answer.
bool eCGuiFontCache2::RegisterFont(eCGuiFont2 * a_pFont)
{
    if (!a_pFont)
        return false;
    bCString const strKey = a_pFont->GetFileKey();
    if (strKey.IsEmpty() || m_mapFonts.Find(strKey))
        return false;
    return m_mapFonts.Add(a_pFont);
}

bool eCGuiFontCache2::AddFont(eCGuiFont2 * a_pFont)
{
    if (!RegisterFont(a_pFont))
        return false;
    if (!BindDeferredFont(a_pFont))
    {
        // Takes the listing back, so a font is either listed and bound or not listed at all when
        // this returns.
        m_mapFonts.Remove(a_pFont->GetFileKey());
        return false;
    }
    return true;
}

bool eCGuiFontCache2::UnloadFont(eCGuiFont2 * a_pFont)
{
    if (!a_pFont)
        return false;
    eCDeferredGuiFont2 * pDeferred = a_pFont->m_pDeferred;
    if (pDeferred && pDeferred->m_pFont != a_pFont)
        return false;
    // Unbinding comes before the removal because the map may hold the last reference, after which
    // the font can no longer be touched. A font that this cache does not list is unbound too,
    // although the answer is then false.
    UnbindFont(a_pFont);
    if (m_mapFonts.Find(a_pFont->GetFileKey()) != a_pFont)
        return false;
    return m_mapFonts.Remove(a_pFont->GetFileKey());
}

// True means the font is bound to nothing afterwards, including when it was not bound before.
// False leaves everything as it was.
bool eCGuiFontCache2::UnbindFont(eCGuiFont2 * a_pFont)
{
    if (!a_pFont)
        return false;
    eCDeferredGuiFont2 * pDeferred = a_pFont->m_pDeferred;
    if (!pDeferred)
        return true;
    if (pDeferred->m_pFont != a_pFont)
        return false;
    // Both pointers are cleared before the Release, which may be the last one and lead through
    // ForgetDeferredFont to the object's end.
    pDeferred->m_pFont   = nullptr;
    a_pFont->m_pDeferred = nullptr;
    pDeferred->Release();
    return true;
}

bool eCGuiFontCache2::BindDeferredFont(eCGuiFont2 * a_pFont)
{
    if (!a_pFont)
        return false;
    // The reference QueryFont returns becomes the font's own and is given back by UnbindFont. It
    // is taken before the old one is released, so rebinding to the same deferred font goes, for
    // example, from count 1 to 2 and back to 1 and never touches 0.
    eCDeferredGuiFont2 * pDeferred = QueryFont(static_cast<IRKGuiFont2 *>(a_pFont)->GetFontNameA().GetText());
    if (!pDeferred)
        return false;
    // A font bound before gives its old reference back (also when it is
    // the same deferred font: QueryFont gave a new one).
    if (eCDeferredGuiFont2 * pOld = a_pFont->m_pDeferred)
    {
        if (pOld->m_pFont == a_pFont)
            pOld->m_pFont = nullptr;
        a_pFont->m_pDeferred = nullptr;
        pOld->Release();
    }
    pDeferred->m_pFont   = a_pFont;
    a_pFont->m_pDeferred = pDeferred;
    return true;
}

void eCGuiFontCache2::ReleaseFonts()
{
    for (eCGuiFont2 * pFont : m_mapFonts)
    {
        // Unbinding changes the map of deferred fonts, not the one being walked here, so the loop
        // stays valid. Fonts that someone else still holds live on without a cache pointer after
        // RemoveAll.
        if (pFont->m_pDeferred && pFont->m_pDeferred->m_pFont == pFont)
            UnbindFont(pFont);
        pFont->SetFontCache(nullptr);
    }
    m_mapFonts.RemoveAll();
}

void eCGuiFontCache2::SaveFonts()
{
    for (eCGuiFont2 * pFont : m_mapFonts)
        pFont->SaveFont();
}

void * eCGuiFontCache2::GetFirstFontPos() const
{
    return m_mapFonts.IsEmpty() ? nullptr : reinterpret_cast<void *>(UINTPTR_MAX);
}

// With two fonts, the start value gives index 0 and moves the position to 2; position 2 gives
// index 1 and, as 1 + 1 is not below 2, ends with null. A position is a bare index, so the list
// should not change during a walk.
eCGuiFont2 * eCGuiFontCache2::GetNextFont(void *& a_pPosition) const
{
    if (!a_pPosition)
        return nullptr;
    // A position is the index of the entry plus one; all bits the first.
    std::uintptr_t const uPosition = reinterpret_cast<std::uintptr_t>(a_pPosition);
    TSI32 const          iIndex    = uPosition == UINTPTR_MAX ? 0 : static_cast<TSI32>(uPosition - 1);
    eCGuiFont2 *         pFont     = m_mapFonts.GetAt(iIndex);
    a_pPosition                    = (pFont && iIndex + 1 < m_mapFonts.GetCount())
                                         ? reinterpret_cast<void *>(static_cast<std::uintptr_t>(iIndex) + 2)
                                         : nullptr;
    return pFont;
}

// --- system and bitmap fonts -------------------------------------------------------------------

eCGuiSystemFont2 * eCGuiFontCache2::FindSystemFont(LOGFONTW const & a_Font) const
{
    // A linear search in creation order, so the earliest matching font wins.
    for (TSI32 i = 0; i < m_arrSystemFonts.GetCount(); ++i)
        if (m_arrSystemFonts[i]->Matches(a_Font))
            return m_arrSystemFonts[i];
    return nullptr;
}

eCGuiSystemFont2 * eCGuiFontCache2::FindSystemFont(LOGFONTA const & a_Font) const
{
    // The ANSI form is widened first, so both forms are compared by the same Matches and find the
    // same font.
    LOGFONTW Wide;
    eCGuiSystemFont2::ConvertLogFont(a_Font, Wide);
    return FindSystemFont(Wide);
}

eCGuiSystemFont2 * eCGuiFontCache2::CreateSystemFont(LOGFONTW const & a_Font)
{
    if (eCGuiSystemFont2 * pFound = FindSystemFont(a_Font))
    {
        pFound->AddRef();
        return pFound;
    }
    eCGuiSystemFont2 * pFont = new eCGuiSystemFont2(this);
    if (!pFont->CreateFontW(a_Font))
    {
        pFont->SetFontCache(nullptr);
        pFont->Release();
        return nullptr;
    }
    // The array does not count references itself. The one from construction passes to the list,
    // and the AddRef that follows is the caller's, so a new font returns with two.
    m_arrSystemFonts.Add(pFont);
    pFont->AddRef();
    return pFont;
}

eCGuiSystemFont2 * eCGuiFontCache2::CreateSystemFont(LOGFONTA const & a_Font)
{
    LOGFONTW Wide;
    eCGuiSystemFont2::ConvertLogFont(a_Font, Wide);
    return CreateSystemFont(Wide);
}

// No check for duplicates: a font added twice takes two references, and ReleaseSystemFonts gives
// both back.
bool eCGuiFontCache2::AddSystemFont(eCGuiSystemFont2 * a_pFont)
{
    if (!a_pFont)
        return false;
    a_pFont->AddRef();
    m_arrSystemFonts.Add(a_pFont);
    return true;
}

void eCGuiFontCache2::ReleaseSystemFonts()
{
    bTPtrArray<eCGuiSystemFont2 *> arrFonts;
    // The list is moved to a local array first, so anything a release sets off finds the cache's
    // list already empty instead of half released.
    arrFonts.Swap(m_arrSystemFonts);
    for (TSI32 i = 0; i < arrFonts.GetCount(); ++i)
    {
        arrFonts[i]->SetFontCache(nullptr);
        arrFonts[i]->Release();
    }
    arrFonts.RemoveAll();
}

eCFixedGuiBitmapFont2 * eCGuiFontCache2::CreateBitmapFont(char const * a_pcTexture, tagPOINT a_CellSize)
{
    // The construction reference goes straight to the caller, because the font is put on no list;
    // the caller must release it.
    eCFixedGuiBitmapFont2 * pFont = new eCFixedGuiBitmapFont2(this);
    if (!pFont->LoadTextureA(a_pcTexture))
    {
        pFont->SetFontCache(nullptr);
        pFont->Release();
        return nullptr;
    }
    pFont->SetCharSize(bCPoint(a_CellSize.x, a_CellSize.y));
    return pFont;
}

eCFixedGuiBitmapFont2 * eCGuiFontCache2::CreateBitmapFont(TSWChar const * a_pTexture, tagPOINT a_CellSize)
{
    bCString const strName = a_pTexture ? bCString(a_pTexture) : bCString();
    return CreateBitmapFont(strName.GetText(), a_CellSize);
}

// --- font files --------------------------------------------------------------------------------

eCGuiFontFile2 * eCGuiFontCache2::FindFontFile(char const * a_pcFileName) const
{
    if (!a_pcFileName || !*a_pcFileName)
        return nullptr;
    eCGuiFontFile2 * pFile = nullptr;
    return m_mapFontFiles.Lookup(GetKey(bCString(a_pcFileName)), pFile) ? pFile : nullptr;
}

// Takes over the caller's reference on success, without an AddRef. On false the caller still owns
// the file and must release it.
bool eCGuiFontCache2::AddFontFile(eCGuiFontFile2 * a_pFile)
{
    if (!a_pFile)
        return false;
    bCString const strKey = GetKey(a_pFile->GetFileNameA());
    if (strKey.IsEmpty() || m_mapFontFiles.Contains(strKey))
        return false;
    m_mapFontFiles.SetAt(strKey, a_pFile);
    return true;
}

eCGuiFontFile2 * eCGuiFontCache2::InstallFontFile(char const * a_pcFileName)
{
    if (eCGuiFontFile2 * pInstalled = FindFontFile(a_pcFileName))
        return pInstalled;
    eCGuiFontFile2 * pFile = new eCGuiFontFile2;
    if (!pFile->CreateA(a_pcFileName) || !AddFontFile(pFile))
    {
        // Covers both failures. If the bytes were installed but the name was refused, this last
        // release also uninstalls them through the destructor.
        pFile->Release();
        return nullptr;
    }
    return pFile;
}

eCGuiFontFile2 * eCGuiFontCache2::InstallFontFile(TSWChar const * a_pFileName)
{
    bCString const strName = a_pFileName ? bCString(a_pFileName) : bCString();
    return InstallFontFile(strName.GetText());
}

void eCGuiFontCache2::InstallFontFiles()
{
    CFXVirtualFileFind Find;
    bool               bMore = Find.FindFile(bCString(GetFontFileFolder()), bCString("*.*"));
    while (bMore)
    {
        // FindNext moves to an entry before it is read, and its result only tells whether another
        // follows. The last entry is therefore still handled in the pass where bMore turns false,
        // and the skips below cannot stall the loop.
        bMore = Find.FindNext();
        if (Find.IsDots() || Find.IsDeleted() || Find.IsDirectory())
            continue;
        bCString const strName = Find.GetFileNameA();
        // The result is ignored on purpose of the loop: one file that cannot be installed does not
        // keep the others out, and one already installed is simply found again.
        if (g_RKPathMatchSpec(strName.GetText(), "*.ttf"))
            InstallFontFile(strName.GetText());
    }
    // Tells top-level windows that the set of fonts changed. It is posted, not sent, so this does
    // not wait for them to react.
    PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

void eCGuiFontCache2::UninstallFontFiles()
{
    // The entries are copied and the member emptied before the first release, so the cache no
    // longer lists a file that is being uninstalled. A file with another holder stays installed
    // until that holder releases it.
    bCFontFileMap mapFiles;
    for (auto & Node : m_mapFontFiles)
        mapFiles.SetAt(Node.GetKey(), Node.GetValue());
    m_mapFontFiles.RemoveAll();
    for (auto & Node : mapFiles)
        Node.GetValue()->Release();
    PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

// --- resources ---------------------------------------------------------------------------------

bool eCGuiFontCache2::LoadFontLibrary()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_fonts";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = eCGuiFont2::GetClassRawPath();
    Config.m_arrRawExts.Add(eCGuiFont2::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    // Loading comes before ReleaseFonts, so a library that fails to load leaves the current fonts
    // listed and bound.
    if (!Archive.Load())
        return false;
    // Fonts still listed leave bound to nothing before the library's take
    // their names.
    ReleaseFonts();
    bTRefPropertyArray<eCDocObject *> & arrDocs = Archive.GetDocuments();
    // Runs from the last document to the first. As RegisterFont refuses a taken key, the later of
    // two fonts with the same key is the one kept.
    for (TSI32 i = arrDocs.GetCount() - 1; i >= 0; --i)
    {
        eCDocObject * pDoc = arrDocs[i];
        if (pDoc && pDoc->IsKindOf(&eCGuiFont2::GetThisType()))
            RegisterFont(static_cast<eCGuiFont2 *>(pDoc));
    }
    // A second pass over the map rather than the documents, so refused duplicates get neither a
    // cache pointer nor a deferred font.
    for (eCGuiFont2 * pFont : m_mapFonts)
    {
        pFont->SetFontCache(this);
        BindDeferredFont(pFont);
    }
    return true;
}

void eCGuiFontCache2::LoadResources()
{
    // Fonts are released before the files they may draw on, and files are installed again before
    // the library loads. A library failure is not reported here; the cache then simply has no
    // loaded fonts.
    ReleaseFonts();
    UninstallFontFiles();
    InstallFontFiles();
    LoadFontLibrary();
}

// System fonts stay listed; they go with ReleaseSystemFonts or the destructor.
void eCGuiFontCache2::UnloadResources()
{
    ReleaseFonts();
    UninstallFontFiles();
}
