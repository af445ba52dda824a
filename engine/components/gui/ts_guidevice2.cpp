#include "engine/components/gui/ts_guidevice2.h"

#include <algorithm>

#include "bedrock/math/ts_rect.h"

#include "engine/components/gui/ts_font.h"
#include "platform/uniscribe/ts_uniscribe.h"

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

TSU32 eCGuiDevice2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDevice2)
        return g_RKAnswerInterface(static_cast<IRKGuiDevice2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

bool eCGuiDevice2::Create()
{
    Destroy();
    LoadResources();
    CreateFallbackFont();
    CreateFallbackBitmap();
    return true;
}

void eCGuiDevice2::LoadResources()
{
    m_FontCache.LoadResources();
    m_BitmapCache.LoadResources();
}

void eCGuiDevice2::UnloadResources()
{
    m_FontCache.UnloadResources();
    m_BitmapCache.UnloadResources();
}

void eCGuiDevice2::Destroy()
{
    if (m_pFallbackBitmap)
    {
        m_pFallbackBitmap->Release();
        m_pFallbackBitmap = nullptr;
    }
    if (m_pFallbackFont)
    {
        m_pFallbackFont->Release();
        m_pFallbackFont = nullptr;
    }
    UnloadResources();
}

eCDeferredGuiFont2 * eCGuiDevice2::QueryFontA(char const * a_pcPath)
{
    bCString const strName = GetFileName(a_pcPath);
    return strName.IsEmpty() ? nullptr : m_FontCache.QueryFont(strName.GetText());
}

eCDeferredGuiFont2 * eCGuiDevice2::QueryFontW(TSWChar const * a_pPath)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return QueryFontA(strPath.GetText());
}

IRKGuiFont2 * eCGuiDevice2::CreateFontA(LOGFONTA const & a_Font)
{
    return m_FontCache.CreateSystemFont(a_Font);
}

IRKGuiFont2 * eCGuiDevice2::CreateFontW(LOGFONTW const & a_Font)
{
    return m_FontCache.CreateSystemFont(a_Font);
}

IRKGuiFont2 * eCGuiDevice2::CreateFontA(char const * a_pcTexture, tagPOINT a_CellSize)
{
    return m_FontCache.CreateBitmapFont(a_pcTexture, a_CellSize);
}

IRKGuiFont2 * eCGuiDevice2::CreateFontW(TSWChar const * a_pTexture, tagPOINT a_CellSize)
{
    return m_FontCache.CreateBitmapFont(a_pTexture, a_CellSize);
}

IRKGuiFont2 * eCGuiDevice2::LoadFontA(char const * a_pcPath, HINSTANCE)
{
    bCString const strName = GetFileName(a_pcPath);
    return strName.IsEmpty() ? nullptr : m_FontCache.LoadFont(strName.GetText());
}

IRKGuiFont2 * eCGuiDevice2::LoadFontW(TSWChar const * a_pPath, HINSTANCE a_hInstance)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return LoadFontA(strPath.GetText(), a_hInstance);
}

eCGuiSystemFont2 * eCGuiDevice2::CreateFallbackFont()
{
    if (m_pFallbackFont)
        return m_pFallbackFont;
    LOGFONTW Font       = {};
    Font.lfWeight       = 400;
    Font.lfCharSet      = 1;
    char const * pcFace = eCFont::GetFallbackFaceName();
    for (TSI32 i = 0; pcFace[i] && i < LF_FACESIZE - 1; ++i)
        Font.lfFaceName[i] = static_cast<TSWChar>(static_cast<unsigned char>(pcFace[i]));
    m_pFallbackFont = m_FontCache.CreateSystemFont(Font);
    if (m_pFallbackFont)
        m_pFallbackFont->SetShadow(true);
    return m_pFallbackFont;
}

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
    eIGuiBitmap2 * pBitmap = g_QueryGuiEngineInterface<eIGuiBitmap2>(a_pBitmap, IID_eIGuiBitmap2);
    if (!pBitmap)
        return;
    tagRECT const Target = {a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    if (pBitmap->Draw(m_pSprite, nullptr, Target, a_u32Colour, a_u32Flags, a_fAngle) || !m_bFallbackDrawing)
        return;
    if (eCGuiBitmap2 * pFallback = GetFallbackBitmap())
        static_cast<eIGuiBitmap2 *>(pFallback)->Draw(m_pSprite, nullptr, Target, a_u32Colour, a_u32Flags, a_fAngle);
}

void eCGuiDevice2::DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                             TSU32 a_u32Flags, TSF32 a_fAngle)
{
    eIGuiImageList2 * pList  = g_QueryGuiEngineInterface<eIGuiImageList2>(a_pList, IID_eIGuiImageList2);
    tagRECT const     Target = {a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    if (pList && pList->Draw(m_pSprite, a_iIndex, Target, a_u32Colour, a_u32Flags, a_fAngle))
        return;
    if (!m_bFallbackDrawing)
        return;
    if (eCGuiBitmap2 * pFallback = GetFallbackBitmap())
        static_cast<eIGuiBitmap2 *>(pFallback)->Draw(m_pSprite, nullptr, Target, a_u32Colour, a_u32Flags, a_fAngle);
}

void eCGuiDevice2::RegisterDrawCallback(eIGuiDrawCallback * a_pCallback)
{
    if (a_pCallback &&
        std::find(m_arrDrawCallbacks.begin(), m_arrDrawCallbacks.end(), a_pCallback) == m_arrDrawCallbacks.end())
        m_arrDrawCallbacks.push_back(a_pCallback);
}

void eCGuiDevice2::UnRegisterDrawCallback(eIGuiDrawCallback * a_pCallback)
{
    auto const It = std::find(m_arrDrawCallbacks.begin(), m_arrDrawCallbacks.end(), a_pCallback);
    if (It != m_arrDrawCallbacks.end())
        m_arrDrawCallbacks.erase(It);
}

IRKGuiBitmap2 * eCGuiDevice2::CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour)
{
    return m_BitmapCache.NewTexture(a_iWidth, a_iHeight, a_u32Colour);
}

IRKGuiBitmap2 * eCGuiDevice2::LoadBitmapA(char const * a_pcPath, HINSTANCE)
{
    bCString const strName = GetFileName(a_pcPath);
    if (strName.IsEmpty())
        return nullptr;
    return m_BitmapCache.LoadTexture(strName.GetText(), eEGuiCache_Transient);
}

IRKGuiBitmap2 * eCGuiDevice2::LoadBitmapW(TSWChar const * a_pPath, HINSTANCE a_hInstance)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return LoadBitmapA(strPath.GetText(), a_hInstance);
}

IRKGuiImageList2 * eCGuiDevice2::LoadImageListA(char const * a_pcPath, HINSTANCE)
{
    bCString const strPath(a_pcPath ? a_pcPath : "");
    bCString       strTitle;
    if (strPath.IsEmpty() || !CFXVirtualFileSystem::GetInstance().PathGetFileTitle(strPath, strTitle) ||
        strTitle.IsEmpty())
        return nullptr;
    return m_BitmapCache.LoadImageList(strTitle.GetText(), eEGuiCache_Permanent);
}

IRKGuiImageList2 * eCGuiDevice2::LoadImageListW(TSWChar const * a_pPath, HINSTANCE a_hInstance)
{
    bCString const strPath = a_pPath ? bCString(a_pPath) : bCString();
    return LoadImageListA(strPath.GetText(), a_hInstance);
}

IRKGuiImageList2 * eCGuiDevice2::LoadImageCollectionA(char const * a_pcPath)
{
    bCString const strPath(a_pcPath ? a_pcPath : "");
    bCString       strTitle;
    if (strPath.IsEmpty() || !CFXVirtualFileSystem::GetInstance().PathGetFileTitle(strPath, strTitle) ||
        strTitle.IsEmpty())
        return nullptr;
    return m_BitmapCache.LoadImageCollection(strTitle.GetText(), eEGuiCache_Permanent);
}

void eCGuiDevice2::FreeAnalysis(void * a_pAnalysis)
{
    if (!a_pAnalysis)
        return;
    SCRIPT_STRING_ANALYSIS Analysis = a_pAnalysis;
    ScriptStringFree(&Analysis);
}
