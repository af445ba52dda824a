/*
 * Implements the GUI's drawing device: it turns paths and descriptions into fonts, bitmaps,
 * cursors and image lists through three caches, and draws them with the sprite that GetSprite
 * answers. Create fills the caches and builds a fallback font and bitmap; Destroy takes this down
 * again and is also run at the start of Create and by the destructor. BeginFrame and EndFrame
 * bracket a frame, sharing the saved view matrix and the list of draw callbacks. The wide load and
 * query calls convert their path and join the narrow ones, which reduce it to a file name or title
 * before asking a cache. Text calls try the given font first and turn to the fallback font when it
 * has no engine interface or reports failure.
 */
#include "engine/components/gui/ts_guidevice2.h"

#include <algorithm>
#include <cstdint>

#include "bedrock/math/ts_rect.h"

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_font.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/core/ts_runtimestate.h"
#include "panelkit/ts_guimodule.h"
#include "platform/uniscribe/ts_uniscribe.h"
#include "winframe/ts_gui.h"

#include "engine/components/gui/resources/font/ts_guibitmapfont2.h"
#include "engine/components/gui/resources/font/ts_guisystemfont2.h"
#include "engine/components/gui/resources/ts_guiimagecollection2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "winframe/ts_virtualfilesystem.h"

eCGuiDevice2::eCGuiDevice2() = default;

eCGuiDevice2::~eCGuiDevice2()
{
    Destroy();
}

// The cast picks the IRKGuiDevice2 base before the pointer loses its type, because the address of
// a base can differ from that of the object. Other identifiers, and a null out pointer, are left
// to the base class.
TSU32 eCGuiDevice2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDevice2)
        return g_RKAnswerInterface(static_cast<IRKGuiDevice2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

// Destroying first makes a second call rebuild the device instead of adding to it. The answer is
// true even when a fallback could not be made: its pointer then stays null, and the drawing code
// tests for that.
bool eCGuiDevice2::Create()
{
    Destroy();
    LoadResources();
    CreateFallbacks();
    return true;
}

void eCGuiDevice2::CreateFallbacks()
{
    CreateFallbackFont();
    CreateFallbackBitmap();
}

// Gives back the device's own reference to each fallback. The pointers must be nulled, since
// CreateFallbackFont and CreateFallbackBitmap take a non-null one as already made.
void eCGuiDevice2::DestroyFallbacks()
{
    if (m_pFallbackFont)
    {
        m_pFallbackFont->Release();
        m_pFallbackFont = nullptr;
    }
    if (m_pFallbackBitmap)
    {
        m_pFallbackBitmap->Release();
        m_pFallbackBitmap = nullptr;
    }
}

void eCGuiDevice2::LoadResources()
{
    m_FontCache.LoadResources();
    m_BitmapCache.LoadResources();
    m_CursorCache.LoadResources();
}

void eCGuiDevice2::UnloadResources()
{
    m_FontCache.UnloadResources();
    m_BitmapCache.UnloadResources();
    m_CursorCache.UnloadResources();
}

// Windows are looked up by title, so the directory and the extension of the path do not count:
// "gui/main.wnd" and "main.wnd" both ask for "main". A path without a title gives null, and the
// instance handle is not used.
eCGuiWindow2 * eCGuiDevice2::LoadWindowA(char const * a_pcPath, HINSTANCE)
{
    if (!a_pcPath || !*a_pcPath)
        return nullptr;
    bCString strTitle;
    if (!CFXVirtualFileSystem::GetInstance().PathGetFileTitle(bCString(a_pcPath), strTitle) || strTitle.IsEmpty())
        return nullptr;
    return eCGuiWindow2::LoadWindowA(strTitle.GetText());
}

eCGuiWindow2 * eCGuiDevice2::LoadWindowW(TSWChar const * a_pPath, HINSTANCE a_hInstance)
{
    // Null has to be turned away before the string conversion; an empty path is left for
    // LoadWindowA to refuse.
    if (!a_pPath)
        return nullptr;
    bCString const strPath{bCUnicodeString(a_pPath)};
    return LoadWindowA(strPath.GetText(), a_hInstance);
}

void eCGuiDevice2::SaveResources()
{
    m_FontCache.SaveFonts();
    m_BitmapCache.SaveResources();
    m_CursorCache.SaveResources();
}

// --- cursors -------------------------------------------------------------------------------------

char const * eCGuiDevice2::GetStandardCursorName(TSU32 a_u32Id)
{
    struct SStandardCursor
    {
        TSU32        m_u32Id;
        char const * m_pcName;
    };
    // The numbers are the system's cursor identifiers, the names what the cursor cache is asked
    // for: 32513 gives "IDC_IBEAM". The range has gaps, so an identifier such as 32647 finds no
    // entry and gives null.
    static SStandardCursor const s_arrCursors[] = {
        {32512, "IDC_ARROW"},    {32513, "IDC_IBEAM"},  {32514, "IDC_WAIT"},        {32515, "IDC_CROSS"},
        {32516, "IDC_UPARROW"},  {32640, "IDC_SIZE"},   {32641, "IDC_ICON"},        {32642, "IDC_SIZENWSE"},
        {32643, "IDC_SIZENESW"}, {32644, "IDC_SIZEWE"}, {32645, "IDC_SIZENS"},      {32646, "IDC_SIZEALL"},
        {32648, "IDC_NO"},       {32649, "IDC_HAND"},   {32650, "IDC_APPSTARTING"}, {32651, "IDC_HELP"}};
    for (SStandardCursor const & Cursor : s_arrCursors)
        if (Cursor.m_u32Id == a_u32Id)
            return Cursor.m_pcName;
    return nullptr;
}

eCDeferredGuiCursor2 * eCGuiDevice2::QueryCursorA(char const * a_pcPath)
{
    bCString const strName = GetFileName(a_pcPath);
    return strName.IsEmpty() ? nullptr : m_CursorCache.QueryCursor(strName.GetText());
}

eCDeferredGuiCursor2 * eCGuiDevice2::QueryCursorW(TSWChar const * a_pPath)
{
    // A null path becomes an empty string here, GetFileName then yields no name, and the query
    // answers null. The other wide queries and most wide loads treat null in the same way.
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return QueryCursorA(strPath.GetText());
}

eCGuiCursor2 * eCGuiDevice2::LoadCursorEngineA(char const * a_pcPath)
{
    // An identifier in place of the name is compared as a number, never
    // read.
    std::uintptr_t const uValue = reinterpret_cast<std::uintptr_t>(a_pcPath);
    // Windows passes resource identifiers as pointers whose value fits in 16 bits. 32512 arrives
    // here as such a pointer and loads "IDC_ARROW"; a null path is the value 0, which is not in
    // the table, and gives null.
    if (uValue <= 0xFFFF)
    {
        char const * pcName = GetStandardCursorName(static_cast<TSU32>(uValue));
        return pcName ? m_CursorCache.LoadCursor(pcName, eEGuiCache_Transient) : nullptr;
    }
    bCString const strName = GetFileName(a_pcPath);
    return strName.IsEmpty() ? nullptr : m_CursorCache.LoadCursor(strName.GetText(), eEGuiCache_Transient);
}

eCGuiCursor2 * eCGuiDevice2::LoadCursorEngineW(TSWChar const * a_pPath)
{
    std::uintptr_t const uValue = reinterpret_cast<std::uintptr_t>(a_pPath);
    // The test must come before the string is built, as the conversion would read memory at an
    // address that is really an identifier. The cast hands the same number on, and
    // LoadCursorEngineA looks it up.
    if (uValue <= 0xFFFF)
        return LoadCursorEngineA(reinterpret_cast<char const *>(a_pPath));
    bCString const strPath(a_pPath);
    return LoadCursorEngineA(strPath.GetText());
}

IRKGuiCursor2 * eCGuiDevice2::LoadCursorA(char const * a_pcPath, HINSTANCE)
{
    eCGuiCursor2 * pCursor = LoadCursorEngineA(a_pcPath);
    return pCursor ? static_cast<IRKGuiCursor2 *>(pCursor) : nullptr;
}

IRKGuiCursor2 * eCGuiDevice2::LoadCursorW(TSWChar const * a_pPath, HINSTANCE)
{
    eCGuiCursor2 * pCursor = LoadCursorEngineW(a_pPath);
    return pCursor ? static_cast<IRKGuiCursor2 *>(pCursor) : nullptr;
}

void eCGuiDevice2::DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags)
{
    // A cursor without the engine's interface is left undrawn. There is no fallback image for
    // cursors, unlike for bitmaps and image lists.
    if (eIGuiCursor2 * pCursor = g_QueryGuiEngineInterface<eIGuiCursor2>(a_pCursor, IID_eIGuiCursor2))
        pCursor->Draw(GetSprite(), tagPOINT{a_Position.GetX(), a_Position.GetY()}, a_u32Colour, a_u32Flags);
}

void eCGuiDevice2::Destroy()
{
    // The GUI module's cursor may be one of this device's.
    if (CFXGui * pGui = CFXGui::GetInstance())
        if (IRKModulePanelkit * pPanelkit = static_cast<IRKModulePanelkit *>(*pGui))
            pPanelkit->SetCursor(nullptr);
    // The order matters: the GUI module has let go of its cursor before the cursor cache is
    // unloaded, and the test bitmaps are released before the bitmap cache that made them. The list
    // and the pointers are emptied on the way, so a repeated call finds nothing of them to release
    // twice.
    DestroyTestBitmaps();
    UnloadResources();
    DestroyFallbacks();
    if (m_pOwnSprite)
    {
        m_pOwnSprite->Destroy();
        delete m_pOwnSprite;
        m_pOwnSprite = nullptr;
    }
}

// --- sprite and frames -------------------------------------------------------------------------

bool eCGuiDevice2::CreateSprite()
{
    // The device makes a sprite of its own only when GetSprite finds none. Destroy deletes just
    // that one, through m_pOwnSprite.
    if (GetSprite())
        return true;
    m_pOwnSprite = new eCSprite;
    return true;
}

void eCGuiDevice2::OnLostDevice()
{
    // The sprite is the only thing told about the lost device. The glyph sheets of the system
    // fonts are in the managed pool, which Direct3D restores itself.
    if (eCSprite * pSprite = GetSprite())
        pSprite->OnLostDevice();
}

void eCGuiDevice2::OnResetDevice()
{
    if (eCSprite * pSprite = GetSprite())
        pSprite->OnResetDevice();
}

bool eCGuiDevice2::EnableDrawScale(bool a_bEnable)
{
    // The previous state is returned so that a caller can put it back. BeginFrame and EndFrame
    // both read the flag, so it has to keep its value between them: EndFrame restores the view
    // matrix that BeginFrame saved under the same condition.
    bool const bPrevious = m_bDrawScale;
    m_bDrawScale         = a_bEnable;
    return bPrevious;
}

bool eCGuiDevice2::BeginFrame()
{
    if (!GetSprite() && !CreateSprite())
        return true;
    eCSprite * pSprite = GetSprite();
    // When the sprite refuses to begin, the frame stops here with false: the view matrix is
    // unchanged and no callback has been told of a frame.
    if (!pSprite->Begin(0))
        return false;
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (m_bDrawScale && pGfx)
    {
        eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();
        // The view in force is kept in a member because EndFrame needs it to undo the scaling.
        Mixer.GetViewMatrix(m_matSavedView);
        bCMatrix matScale;
        matScale.SetToScaling(m_vecDrawScale);
        // The offset goes into the translation row after SetToScaling, so that it is not
        // overwritten. It is added after the scaling and is not scaled itself: with a scale of 1.5
        // and an offset of 20, x 100 becomes 100 * 1.5 + 20 = 170.
        matScale.AccessElement(3, 0) = static_cast<TSF32>(m_DrawOffset.GetX());
        matScale.AccessElement(3, 1) = static_cast<TSF32>(m_DrawOffset.GetY());
        matScale.AccessElement(3, 2) = 0.0f;
        Mixer.SetViewMatrix(m_matSavedView * matScale);
    }
    // A callback may register or unregister others: walk a copy.
    std::vector<eIGuiDrawCallback *> const arrCallbacks = m_arrDrawCallbacks;
    for (eIGuiDrawCallback * pCallback : arrCallbacks)
        pCallback->OnBeginFrame(this, pSprite);
    return true;
}

void eCGuiDevice2::EndFrame()
{
    eCSprite * pSprite = GetSprite();
    // What the sprite has collected must be drawn before the view matrix is put back; flushed
    // later, it would appear without the draw scale.
    if (pSprite)
        pSprite->Flush();
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (m_bDrawScale && pGfx)
        pGfx->GetAccessToMixer().SetViewMatrix(m_matSavedView);
    // The callbacks run after the view is restored, so what they draw is not scaled, but before
    // End, so the sprite can still take their drawing. They are handed a null sprite if the device
    // has none. The copy lets them change the registration list while it is walked.
    std::vector<eIGuiDrawCallback *> const arrCallbacks = m_arrDrawCallbacks;
    for (eIGuiDrawCallback * pCallback : arrCallbacks)
        pCallback->OnEndFrame(this, pSprite);
    if (pSprite)
        pSprite->End();
}

void eCGuiDevice2::SetFocusPos(TSI32 a_iX, TSI32 a_iY)
{
    if (eCGuiModule2 * pModule = eCGuiModule2::GetInstance())
        pModule->SetFocusPos(a_iX, a_iY);
}

void eCGuiDevice2::DoModal()
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    if (!pRuntime)
        return;
    // One step of a modal wait: a single call handles the next message and returns, and the
    // waiting loop is the caller's. Without a runtime state there is nothing to step.
    pRuntime->ProcessNextProgramMessage();
    // A program told to end runs no more frames: a dialog waiting for an
    // answer would hold it for ever (a closed window, the frame limit of a
    // headless run). Its loop ends with the refused result.
    if (pRuntime->IsProgramTerminating())
        if (CFXGui * pGui = CFXGui::GetExistingInstance())
            pGui->SetEndingModals(true);
}

// --- text ----------------------------------------------------------------------------------------

eIGuiFont2 * eCGuiDevice2::EngineFont(IRKGuiFont2 * a_pFont) const
{
    // Null here means that the font has no engine interface. The text calls take that exactly like
    // a font that reports failure and go on to the fallback.
    return g_QueryGuiEngineInterface<eIGuiFont2>(a_pFont, IID_eIGuiFont2);
}

eIGuiFont2 * eCGuiDevice2::FallbackEngineFont() const
{
    // Null when Create has not run or the fallback font could not be made, so each user tests the
    // result before calling it.
    return m_pFallbackFont ? EngineFont(static_cast<IRKGuiFont2 *>(m_pFallbackFont)) : nullptr;
}

void eCGuiDevice2::DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                             TSU32 a_u32Colour, TSU32 a_u32AltColour, TSU32 a_u32Format, TSU32,
                             eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    // Empty text returns before a font is asked and so never reaches the fallback. Only a length
    // of 0 counts as empty; a negative one is passed on for the font to interpret.
    if (a_iLength == 0 || !a_pcText || a_pcText[0] == 0)
        return;
    eCSprite * pSprite = GetSprite();
    if (eIGuiFont2 * pFont = EngineFont(a_pFont))
        if (pFont->DrawTextA(pSprite, a_pcText, a_iLength, a_pRect, a_u32Format, a_u32Colour, a_u32AltColour, a_pfnTag,
                             a_pContext))
            return;
    // Reached when the given font is not an engine font or answered false. The result of this
    // second attempt is dropped: the caller is not told whether anything was drawn.
    if (eIGuiFont2 * pFallback = FallbackEngineFont())
        pFallback->DrawTextA(pSprite, a_pcText, a_iLength, a_pRect, a_u32Format, a_u32Colour, a_u32AltColour, a_pfnTag,
                             a_pContext);
}

void eCGuiDevice2::DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                             TSU32 a_u32Colour, TSU32 a_u32AltColour, TSU32 a_u32Format, TSU32,
                             eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    if (a_iLength == 0 || !a_pText || a_pText[0] == 0)
        return;
    eCSprite * pSprite = GetSprite();
    if (eIGuiFont2 * pFont = EngineFont(a_pFont))
        if (pFont->DrawTextW(pSprite, a_pText, a_iLength, a_pRect, a_u32Format, a_u32Colour, a_u32AltColour, a_pfnTag,
                             a_pContext))
            return;
    if (eIGuiFont2 * pFallback = FallbackEngineFont())
        pFallback->DrawTextW(pSprite, a_pText, a_iLength, a_pRect, a_u32Format, a_u32Colour, a_u32AltColour, a_pfnTag,
                             a_pContext);
}

TSI32 eCGuiDevice2::CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                  TSU32 a_u32Format, TSU32)
{
    // The result stays 0 when neither font answers. Empty text is not filtered out as it is for
    // drawing, and no tag callback is passed, so the font measures without the hook that DrawTextA
    // can supply.
    TSI32 iResult = 0;
    if (eIGuiFont2 * pFont = EngineFont(a_pFont))
        if (pFont->CalcTextRectA(a_pcText, a_iLength, a_pRect, a_u32Format, iResult, nullptr, nullptr))
            return iResult;
    if (eIGuiFont2 * pFallback = FallbackEngineFont())
        pFallback->CalcTextRectA(a_pcText, a_iLength, a_pRect, a_u32Format, iResult, nullptr, nullptr);
    return iResult;
}

TSI32 eCGuiDevice2::CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                  TSU32 a_u32Format, TSU32)
{
    TSI32 iResult = 0;
    if (eIGuiFont2 * pFont = EngineFont(a_pFont))
        if (pFont->CalcTextRectW(a_pText, a_iLength, a_pRect, a_u32Format, iResult, nullptr, nullptr))
            return iResult;
    if (eIGuiFont2 * pFallback = FallbackEngineFont())
        pFallback->CalcTextRectW(a_pText, a_iLength, a_pRect, a_u32Format, iResult, nullptr, nullptr);
    return iResult;
}

TSI32 eCGuiDevice2::CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags)
{
    // The font's bool says whether it answered, and the height comes back separately in iResult. A
    // height of 0 that is reported with success is therefore returned as it is and does not lead
    // to the fallback.
    TSI32 iResult = 0;
    if (eIGuiFont2 * pFont = EngineFont(a_pFont))
        if (pFont->CalcFontHeight(iResult, a_u32Flags))
            return iResult;
    if (eIGuiFont2 * pFallback = FallbackEngineFont())
        pFallback->CalcFontHeight(iResult, a_u32Flags);
    return iResult;
}

TSI32 eCGuiDevice2::CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32 a_u32Character)
{
    TSI32 iResult = 0;
    if (eIGuiFont2 * pFont = EngineFont(a_pFont))
        if (pFont->CalcCharWidth(iResult, a_u32Character))
            return iResult;
    if (eIGuiFont2 * pFallback = FallbackEngineFont())
        pFallback->CalcCharWidth(iResult, a_u32Character);
    return iResult;
}

void * eCGuiDevice2::Analyze(IRKGuiFont2 * a_pFont, TSWChar const * a_pText)
{
    // The result is a Uniscribe string analysis passed around without its type. CaretToPixel and
    // PixelToCaret read it, and the caller hands it to FreeAnalysis when done. It is null if
    // neither font could analyse the text.
    void * pAnalysis = nullptr;
    if (eIGuiFont2 * pFont = EngineFont(a_pFont))
        if (pFont->Analyze(a_pText, pAnalysis))
            return pAnalysis;
    if (eIGuiFont2 * pFallback = FallbackEngineFont())
        pFallback->Analyze(a_pText, pAnalysis);
    return pAnalysis;
}

TSI32 eCGuiDevice2::CaretToPixel(TSI32 a_iCaret, void * a_pAnalysis)
{
    if (!a_pAnalysis)
        return 0;
    TSI32 iX = 0;
    // The false asks for the leading edge, so the answer is where a caret in front of that
    // character stands. If the call fails, iX keeps its 0.
    ScriptStringCPtoX(static_cast<SCRIPT_STRING_ANALYSIS>(a_pAnalysis), a_iCaret, false, &iX);
    return iX;
}

TSI32 eCGuiDevice2::PixelToCaret(TSI32 a_iX, void * a_pAnalysis)
{
    if (!a_pAnalysis)
        return 0;
    TSI32 iPosition = 0, iTrailing = 0;
    // Uniscribe reports the character under the pixel and, separately, whether its trailing half
    // was hit. The second part is not used: for a character 3 that covers pixels 20 to 30, x 22
    // and x 28 both give 3.
    ScriptStringXtoCP(static_cast<SCRIPT_STRING_ANALYSIS>(a_pAnalysis), a_iX, &iPosition, &iTrailing);
    return iPosition;
}

// --- test bitmaps ------------------------------------------------------------------------------

bool eCGuiDevice2::CreateTestBitmaps()
{
    // A filled list means that the bitmaps exist already, so repeated calls do not collect further
    // references.
    if (!m_arrTestBitmaps.empty())
        return true;
    struct STestBitmap
    {
        char const * m_pcName;
        TSU32        m_u32Colour;
    };
    // The colours are alpha, red, green, blue from the top byte down: each has the alpha 0x7F, 127
    // of 255, and is thus about half transparent.
    static STestBitmap const s_arrBitmaps[] = {
        {"icon_red", 0x7FFF0000}, {"icon_green", 0x7F00FF00}, {"icon_blue", 0x7F0000FF}, {"icon_yellow", 0x7FFFFF00}};
    // A bitmap that cannot be created is left out, and the call still succeeds. The references of
    // the others stay in the list until DestroyTestBitmaps releases them.
    for (STestBitmap const & Bitmap : s_arrBitmaps)
        if (eCGuiBitmap2 * pBitmap = m_BitmapCache.CreateTexture(2, 2, Bitmap.m_u32Colour, Bitmap.m_pcName))
            m_arrTestBitmaps.push_back(pBitmap);
    return true;
}

void eCGuiDevice2::DestroyTestBitmaps()
{
    std::vector<eCGuiBitmap2 *> arrBitmaps;
    // The member is emptied before the first Release, so nothing that runs during the releases can
    // find a pointer to a bitmap already gone, and CreateTestBitmaps can start afresh afterwards.
    arrBitmaps.swap(m_arrTestBitmaps);
    for (eCGuiBitmap2 * pBitmap : arrBitmaps)
        pBitmap->Release();
}

eCDeferredGuiFont2 * eCGuiDevice2::QueryFontA(char const * a_pcPath)
{
    // The directory is dropped, so fonts in different directories that share a file name are the
    // same font to the cache.
    bCString const strName = GetFileName(a_pcPath);
    return strName.IsEmpty() ? nullptr : m_FontCache.QueryFont(strName.GetText());
}

eCDeferredGuiFont2 * eCGuiDevice2::QueryFontW(TSWChar const * a_pPath)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return QueryFontA(strPath.GetText());
}

eCGuiFont2 * eCGuiDevice2::CreateFontEngineA(LOGFONTA const & a_Font)
{
    return m_FontCache.CreateSystemFont(a_Font);
}

eCGuiFont2 * eCGuiDevice2::CreateFontEngineW(LOGFONTW const & a_Font)
{
    return m_FontCache.CreateSystemFont(a_Font);
}

IRKGuiFont2 * eCGuiDevice2::CreateFontA(LOGFONTA const & a_Font)
{
    eCGuiFont2 * const pFont = CreateFontEngineA(a_Font);
    return pFont ? static_cast<IRKGuiFont2 *>(pFont) : nullptr;
}

IRKGuiFont2 * eCGuiDevice2::CreateFontW(LOGFONTW const & a_Font)
{
    eCGuiFont2 * const pFont = CreateFontEngineW(a_Font);
    return pFont ? static_cast<IRKGuiFont2 *>(pFont) : nullptr;
}

IRKGuiFont2 * eCGuiDevice2::CreateFontA(char const * a_pcTexture, tagPOINT a_CellSize)
{
    // The texture path goes to the cache as it was given, without the reduction to a file name
    // that LoadFontEngineA makes.
    return m_FontCache.CreateBitmapFont(a_pcTexture, a_CellSize);
}

IRKGuiFont2 * eCGuiDevice2::CreateFontW(TSWChar const * a_pTexture, tagPOINT a_CellSize)
{
    return m_FontCache.CreateBitmapFont(a_pTexture, a_CellSize);
}

eCGuiFont2 * eCGuiDevice2::LoadFontEngineA(char const * a_pcPath)
{
    bCString const strName = GetFileName(a_pcPath);
    return strName.IsEmpty() ? nullptr : m_FontCache.LoadFont(strName.GetText());
}

eCGuiFont2 * eCGuiDevice2::LoadFontEngineW(TSWChar const * a_pPath)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return LoadFontEngineA(strPath.GetText());
}

IRKGuiFont2 * eCGuiDevice2::LoadFontA(char const * a_pcPath, HINSTANCE)
{
    eCGuiFont2 * const pFont = LoadFontEngineA(a_pcPath);
    return pFont ? static_cast<IRKGuiFont2 *>(pFont) : nullptr;
}

IRKGuiFont2 * eCGuiDevice2::LoadFontW(TSWChar const * a_pPath, HINSTANCE)
{
    eCGuiFont2 * const pFont = LoadFontEngineW(a_pPath);
    return pFont ? static_cast<IRKGuiFont2 *>(pFont) : nullptr;
}

eCGuiSystemFont2 * eCGuiDevice2::CreateFallbackFont()
{
    if (m_pFallbackFont)
        return m_pFallbackFont;
    // The height stays 0, for which GDI chooses a default size. Weight 400 is the normal one, and
    // character set 1 is the system's default set.
    LOGFONTW Font       = {};
    Font.lfWeight       = 400;
    Font.lfCharSet      = 1;
    char const * pcFace = eCFont::GetFallbackFaceName();
    // At most LF_FACESIZE - 1 characters are copied, so the last element keeps the zero from the
    // initialisation and ends the name. The step through unsigned char prevents sign extension: a
    // byte 0xE4 becomes 0x00E4, not 0xFFE4.
    for (TSI32 i = 0; pcFace[i] && i < LF_FACESIZE - 1; ++i)
        Font.lfFaceName[i] = static_cast<TSWChar>(static_cast<unsigned char>(pcFace[i]));
    // The device's own: a font of the cache would be handed to whoever asks
    // for the same description, shadow and all.
    eCGuiSystemFont2 * const pFont = new eCGuiSystemFont2(nullptr);
    // The member is set only after the font has been created. On failure the new object is
    // released and the member stays null, so a later call tries again.
    if (!pFont->CreateFontW(Font))
    {
        pFont->Release();
        return nullptr;
    }
    pFont->SetShadow(true);
    m_pFallbackFont = pFont;
    return m_pFallbackFont;
}

// A null path, an empty one and one from which no file name can be taken all end as an empty
// string. Callers need this one test to decide that there is nothing to ask a cache for.
bCString eCGuiDevice2::GetFileName(char const * a_pcPath)
{
    bCString const strPath(a_pcPath ? a_pcPath : "");
    bCString       strName;
    if (strPath.IsEmpty() || !CFXVirtualFileSystem::GetInstance().PathGetFileName(strPath, strName))
        return bCString();
    return strName;
}

eCDeferredGuiBitmap2 * eCGuiDevice2::QueryBitmapA(char const * a_pcPath)
{
    bCString const strName = GetFileName(a_pcPath);
    return strName.IsEmpty() ? nullptr : m_BitmapCache.GetDeferredBitmap(strName.GetText());
}

eCDeferredGuiBitmap2 * eCGuiDevice2::QueryBitmapW(TSWChar const * a_pPath)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return QueryBitmapA(strPath.GetText());
}

eCGuiBitmap2 * eCGuiDevice2::CreateFallbackBitmap()
{
    // Made once and then kept; a failed attempt releases the texture and leaves the member null
    // for another try. The pointer returned is the device's own with no reference added, and
    // DestroyFallbacks gives that reference up.
    if (!m_pFallbackBitmap)
    {
        eCGuiTexture2 * pTexture = new eCGuiTexture2;
        if (pTexture->CreateBitmap(2, 2, 0x2F7F0000))
            m_pFallbackBitmap = pTexture;
        else
            pTexture->Release();
    }
    return m_pFallbackBitmap;
}

void eCGuiDevice2::DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags,
                             TSF32 a_fAngle)
{
    // No bitmap is nothing to draw (an empty slot of a list, a window
    // without an image); one of another device's making is a bitmap that
    // cannot be drawn here.
    if (!a_pBitmap)
        return;
    // Null for a bitmap that is not the engine's. Such a bitmap and one whose Draw fails both go
    // on to the fallback below.
    eIGuiBitmap2 * pBitmap = g_GuiEngineBitmap(a_pBitmap);
    tagRECT const  Target  = {a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    if (pBitmap && pBitmap->Draw(GetSprite(), nullptr, Target, a_u32Colour, a_u32Flags, a_fAngle))
        return;
    if (!m_bFallbackDrawing)
        return;
    // The fallback takes over the target, colour, flags and angle of the failed image, so it marks
    // the place and size where that image belongs.
    if (eCGuiBitmap2 * pFallback = GetFallbackBitmap())
        static_cast<eIGuiBitmap2 *>(pFallback)->Draw(GetSprite(), nullptr, Target, a_u32Colour, a_u32Flags, a_fAngle);
}

void eCGuiDevice2::DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                             TSU32 a_u32Flags, TSF32 a_fAngle)
{
    eIGuiImageList2 * pList  = g_QueryGuiEngineInterface<eIGuiImageList2>(a_pList, IID_eIGuiImageList2);
    tagRECT const     Target = {a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    // There is no early return for a missing list as there is for a missing bitmap. Without an
    // engine list, or with an index that Draw refuses, the fallback is drawn if fallback drawing
    // is enabled.
    if (pList && pList->Draw(GetSprite(), a_iIndex, Target, a_u32Colour, a_u32Flags, a_fAngle))
        return;
    if (!m_bFallbackDrawing)
        return;
    if (eCGuiBitmap2 * pFallback = GetFallbackBitmap())
        static_cast<eIGuiBitmap2 *>(pFallback)->Draw(GetSprite(), nullptr, Target, a_u32Colour, a_u32Flags, a_fAngle);
}

void eCGuiDevice2::RegisterDrawCallback(eIGuiDrawCallback * a_pCallback)
{
    // Null and callbacks already present are ignored, so each callback is called once per frame
    // and a single UnRegisterDrawCallback removes it. The list holds plain pointers: a callback
    // has to be unregistered before it is destroyed.
    if (a_pCallback &&
        std::find(m_arrDrawCallbacks.begin(), m_arrDrawCallbacks.end(), a_pCallback) == m_arrDrawCallbacks.end())
        m_arrDrawCallbacks.push_back(a_pCallback);
}

void eCGuiDevice2::UnRegisterDrawCallback(eIGuiDrawCallback * a_pCallback)
{
    // A pointer that was not registered changes nothing. BeginFrame and EndFrame walk copies of
    // the list, so a callback removed during such a walk may still be called in it and must live
    // until the walk ends.
    auto const It = std::find(m_arrDrawCallbacks.begin(), m_arrDrawCallbacks.end(), a_pCallback);
    if (It != m_arrDrawCallbacks.end())
        m_arrDrawCallbacks.erase(It);
}

eCGuiBitmap2 * eCGuiDevice2::CreateBitmapEngine(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour)
{
    return m_BitmapCache.NewTexture(a_iWidth, a_iHeight, a_u32Colour);
}

eCGuiBitmap2 * eCGuiDevice2::LoadBitmapEngineA(char const * a_pcPath)
{
    bCString const strName = GetFileName(a_pcPath);
    if (strName.IsEmpty())
        return nullptr;
    return m_BitmapCache.LoadTexture(strName.GetText(), eEGuiCache_Transient);
}

eCGuiBitmap2 * eCGuiDevice2::LoadBitmapEngineW(TSWChar const * a_pPath)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return LoadBitmapEngineA(strPath.GetText());
}

IRKGuiBitmap2 * eCGuiDevice2::CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour)
{
    eCGuiBitmap2 * const pBitmap = CreateBitmapEngine(a_iWidth, a_iHeight, a_u32Colour);
    return pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr;
}

IRKGuiBitmap2 * eCGuiDevice2::LoadBitmapA(char const * a_pcPath, HINSTANCE)
{
    eCGuiBitmap2 * const pBitmap = LoadBitmapEngineA(a_pcPath);
    return pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr;
}

IRKGuiBitmap2 * eCGuiDevice2::LoadBitmapW(TSWChar const * a_pPath, HINSTANCE)
{
    eCGuiBitmap2 * const pBitmap = LoadBitmapEngineW(a_pPath);
    return pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr;
}

namespace
{
    // The path's last component without its extension; empty for none.
    bCString FileTitleOf(char const * a_pcPath)
    {
        // The null test comes first because the string is built directly from the pointer.
        bCString const strPath(a_pcPath ? a_pcPath : "");
        bCString       strTitle;
        if (strPath.IsEmpty() || !CFXVirtualFileSystem::GetInstance().PathGetFileTitle(strPath, strTitle))
            return bCString();
        return strTitle;
    }
} // namespace

// Image lists are known by title, without the extension, whereas single bitmaps are asked for by
// file name. They are also requested as permanent cache entries, while LoadBitmapEngineA and
// LoadCursorEngineA ask for transient ones.
eCGuiImageList2 * eCGuiDevice2::LoadImageListEngineA(char const * a_pcPath)
{
    bCString const strTitle = FileTitleOf(a_pcPath);
    return strTitle.IsEmpty() ? nullptr : m_BitmapCache.LoadImageList(strTitle.GetText(), eEGuiCache_Permanent);
}

eCGuiImageList2 * eCGuiDevice2::LoadImageListEngineW(TSWChar const * a_pPath)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return LoadImageListEngineA(strPath.GetText());
}

IRKGuiImageList2 * eCGuiDevice2::CreateImageList(TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiBitmap2 * a_pBitmap)
{
    eCGuiImageList2 * const pList = CreateImageListEngine(a_iWidth, a_iHeight, a_pBitmap);
    return pList ? static_cast<IRKGuiImageList2 *>(pList) : nullptr;
}

IRKGuiImageList2 * eCGuiDevice2::LoadImageListA(char const * a_pcPath, HINSTANCE)
{
    eCGuiImageList2 * const pList = LoadImageListEngineA(a_pcPath);
    return pList ? static_cast<IRKGuiImageList2 *>(pList) : nullptr;
}

IRKGuiImageList2 * eCGuiDevice2::LoadImageListW(TSWChar const * a_pPath, HINSTANCE)
{
    eCGuiImageList2 * const pList = LoadImageListEngineW(a_pPath);
    return pList ? static_cast<IRKGuiImageList2 *>(pList) : nullptr;
}

eCGuiImageCollection2 * eCGuiDevice2::LoadImageCollectionA(char const * a_pcPath, HINSTANCE)
{
    // Collections follow the same rule as image lists: looked up by title and requested as
    // permanent, with null for a path that has no title.
    bCString const strTitle = FileTitleOf(a_pcPath);
    return strTitle.IsEmpty() ? nullptr : m_BitmapCache.LoadImageCollection(strTitle.GetText(), eEGuiCache_Permanent);
}

eCGuiImageCollection2 * eCGuiDevice2::LoadImageCollectionW(TSWChar const * a_pPath, HINSTANCE a_hInstance)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return LoadImageCollectionA(strPath.GetText(), a_hInstance);
}

void eCGuiDevice2::FreeAnalysis(void * a_pAnalysis)
{
    // Analyze can return null, so null is accepted here.
    if (!a_pAnalysis)
        return;
    // ScriptStringFree wants the address of the handle and clears what it finds there. That is
    // this local copy: the caller's pointer keeps its old value and must not be used again.
    SCRIPT_STRING_ANALYSIS Analysis = a_pAnalysis;
    ScriptStringFree(&Analysis);
}
