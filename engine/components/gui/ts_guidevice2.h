#ifndef TS_GUIDEVICE2_H_INCLUDED
#define TS_GUIDEVICE2_H_INCLUDED

// eCGuiDevice2: the engine's GUI device, the IRKGuiDevice2 the GUI module
// draws through. What is here is its resource side: the bitmap cache, the
// bitmap entry points, the fallback bitmap (a translucent dark red 2 × 2
// texture drawn where a bitmap or image list draws nothing, switched on
// from construction), the font cache with the font entry points and the
// fallback font (a "Kalder Sans" system font with a shadow), and the frame
// callbacks. Frames, rectangles, drawing and measuring text, and cursors
// are the full device's: those slots answer nothing here (false, 0 or
// null).
//
// Its count is CRKUnknown's (atomic), unlike the GUI documents'.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkunknown.h"
#include "engine/components/gui/resources/font/ts_guifontcache2.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine_export.h"
#include "panelkit/ts_guidevice.h"

#include <vector>

class eCGuiDevice2;
class eCGuiSystemFont2;
class eCSprite;

// Called at the begin and end of every GUI frame.
class eIGuiDrawCallback
{
public:
    virtual void OnBeginFrame(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite) = 0;
    virtual void OnEndFrame(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite)   = 0;

protected:
    ~eIGuiDrawCallback() = default;
};

class ENGINE_EXPORT eCGuiDevice2 : public CRKUnknown, public IRKGuiDevice2
{
public:
    eCGuiDevice2();
    ~eCGuiDevice2() override;

public:
    // The IRKGuiDevice2 identifier answers the device.
    TSU32 AddRef() override { return CRKUnknown::AddRef(); }
    TSU32 Release() override { return CRKUnknown::Release(); }
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // The sprite the device draws with; not owned.
    void       SetSprite(eCSprite * a_pSprite) { m_pSprite = a_pSprite; }
    eCSprite * GetSprite() const { return m_pSprite; }

    // The font cache's and the bitmap cache's resources: loaded by Create
    // (which also makes the fallback font and bitmap), and again by
    // LoadResources; given back by UnloadResources and Destroy.
    bool Create();
    void LoadResources();
    void UnloadResources();
    void Destroy();

    eCGuiBitmapCache2 &       AccessBitmapCache() { return m_BitmapCache; }
    eCGuiBitmapCache2 const & GetBitmapCache() const { return m_BitmapCache; }
    eCGuiFontCache2 &         AccessFontCache() { return m_FontCache; }
    eCGuiFontCache2 const &   GetFontCache() const { return m_FontCache; }

    // The deferred font of the path's file name with one reference for the
    // caller; null for an empty name.
    eCDeferredGuiFont2 * QueryFontA(char const * a_pcPath);
    eCDeferredGuiFont2 * QueryFontW(TSWChar const * a_pPath);
    // The cache's unload.
    bool UnloadFont(eCGuiFont2 * a_pFont) { return m_FontCache.UnloadFont(a_pFont); }
    // A fixed bitmap font over the named texture (the name as given) with
    // the cell size; the caller's alone.
    IRKGuiFont2 * CreateFontA(char const * a_pcTexture, tagPOINT a_CellSize);
    IRKGuiFont2 * CreateFontW(TSWChar const * a_pTexture, tagPOINT a_CellSize);
    void *        GetFirstFontPos() const { return m_FontCache.GetFirstFontPos(); }
    eCGuiFont2 *  GetNextFont(void *& a_pPosition) const { return m_FontCache.GetNextFont(a_pPosition); }
    void          SaveAllFonts() { m_FontCache.SaveFonts(); }

    // Made once; null when the face cannot be made.
    eCGuiSystemFont2 * CreateFallbackFont();
    eCGuiSystemFont2 * GetFallbackFont() const { return m_pFallbackFont; }

    // The deferred bitmap of the path's file name with one reference for
    // the caller; null for an empty name.
    eCDeferredGuiBitmap2 * QueryBitmapA(char const * a_pcPath);
    eCDeferredGuiBitmap2 * QueryBitmapW(TSWChar const * a_pPath);
    // The deferred bitmaps' bitmaps, in the cache's order.
    void *         GetFirstBitmapPos() const { return m_BitmapCache.GetFirstBitmapPos(); }
    eCGuiBitmap2 * GetNextBitmap(void *& a_pPosition) const { return m_BitmapCache.GetNextBitmap(a_pPosition); }

    // Made once; null when it cannot be made.
    eCGuiBitmap2 * CreateFallbackBitmap();
    eCGuiBitmap2 * GetFallbackBitmap() const { return m_pFallbackBitmap; }
    void           EnableFallbackDrawing(bool a_bEnable) { m_bFallbackDrawing = a_bEnable; }
    bool           IsFallbackDrawingEnabled() const { return m_bFallbackDrawing; }

    // The bitmap through its engine interface with no source rectangle; a
    // failed draw draws the fallback bitmap there.
    void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags,
                   TSF32 a_fAngle);
    // The list's image; a list that is no engine list or draws nothing gets
    // the fallback bitmap there.
    void DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                   TSU32 a_u32Flags, TSF32 a_fAngle);

    // In registration order, each once.
    void                                     RegisterDrawCallback(eIGuiDrawCallback * a_pCallback);
    void                                     UnRegisterDrawCallback(eIGuiDrawCallback * a_pCallback);
    std::vector<eIGuiDrawCallback *> const & GetDrawCallbacks() const { return m_arrDrawCallbacks; }

public:
    // --- IRKGuiDevice2 ------------------------------------------------------------------------
    void SetFocusPos(TSI32, TSI32) override {}
    void DoModal() override {}
    bool BeginFrame() override { return false; }
    void EndFrame() override {}
    void DrawRect(bCRect const &, TSU32) override {}
    void DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                   TSU32 a_u32Flags) override
    {
        DrawImage(a_pList, a_iIndex, a_Rect, a_u32Colour, a_u32Flags, 0.0f);
    }
    void DrawImage(IRKGuiCursor2 *, bCPoint const &, TSU32, TSU32) override {}
    void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags) override
    {
        DrawImage(a_pBitmap, a_Rect, a_u32Colour, a_u32Flags, 0.0f);
    }
    void   DrawTextA(IRKGuiFont2 *, char const *, TSI32, tagRECT *, TSU32, TSU32, TSU32, TSU32) override {}
    void   DrawTextA(IRKGuiFont2 *, char const *, TSI32, tagRECT *, TSU32, TSU32, TSU32) override {}
    void   DrawTextW(IRKGuiFont2 *, TSWChar const *, TSI32, tagRECT *, TSU32, TSU32, TSU32, TSU32) override {}
    void   DrawTextW(IRKGuiFont2 *, TSWChar const *, TSI32, tagRECT *, TSU32, TSU32, TSU32) override {}
    TSI32  CalcTextRectA(IRKGuiFont2 *, char const *, TSI32, tagRECT *, TSU32, TSU32) override { return 0; }
    TSI32  CalcTextRectW(IRKGuiFont2 *, TSWChar const *, TSI32, tagRECT *, TSU32, TSU32) override { return 0; }
    TSI32  CalcFontHeight(IRKGuiFont2 *, TSU32) override { return 0; }
    TSI32  CalcCharWidth(IRKGuiFont2 *, TSU32) override { return 0; }
    void * Analyze(IRKGuiFont2 *, TSWChar const *) override { return nullptr; }
    // Gives back an analysis a font's Analyze made; nothing for null.
    void  FreeAnalysis(void * a_pAnalysis) override;
    TSI32 CaretToPixel(TSI32, void *) override { return 0; }
    TSI32 PixelToCaret(TSI32, void *) override { return 0; }
    // The cache's system font of the structure, with one reference.
    IRKGuiFont2 * CreateFontA(LOGFONTA const & a_Font) override;
    IRKGuiFont2 * CreateFontW(LOGFONTW const & a_Font) override;
    // The loaded font of the path's file name, with one reference; the
    // instance is not used.
    IRKGuiFont2 * LoadFontA(char const * a_pcPath, HINSTANCE a_hInstance) override;
    IRKGuiFont2 * LoadFontW(TSWChar const * a_pPath, HINSTANCE a_hInstance) override;
    // A new, uncached texture of the size and colour.
    IRKGuiBitmap2 * CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour) override;
    // The texture of the path's file name, cached as transient, with one
    // reference for the caller; the instance is not used.
    IRKGuiBitmap2 *    LoadBitmapA(char const * a_pcPath, HINSTANCE a_hInstance) override;
    IRKGuiBitmap2 *    LoadBitmapW(TSWChar const * a_pPath, HINSTANCE a_hInstance) override;
    IRKGuiCursor2 *    LoadCursorA(char const *, HINSTANCE) override { return nullptr; }
    IRKGuiCursor2 *    LoadCursorW(TSWChar const *, HINSTANCE) override { return nullptr; }
    IRKGuiImageList2 * CreateImageList(TSI32, TSI32, IRKGuiBitmap2 *) override { return nullptr; }
    // The image list of the path's file title, cached as permanent, with
    // one reference for the caller.
    IRKGuiImageList2 * LoadImageListA(char const * a_pcPath, HINSTANCE a_hInstance) override;
    IRKGuiImageList2 * LoadImageListW(TSWChar const * a_pPath, HINSTANCE a_hInstance) override;
    // The image collection of the path's file title, cached as permanent,
    // with one reference for the caller; null when there is none.
    IRKGuiImageList2 * LoadImageCollectionA(char const * a_pcPath);

private:
    // The path's last component with its extension.
    static bCString GetFileName(char const * a_pcPath);

    // The fonts go after the bitmaps their bitmap fonts may name.
    eCGuiBitmapCache2                m_BitmapCache;
    eCGuiFontCache2                  m_FontCache;
    eCGuiBitmap2 *                   m_pFallbackBitmap  = nullptr;
    eCGuiSystemFont2 *               m_pFallbackFont    = nullptr;
    eCSprite *                       m_pSprite          = nullptr;
    bool                             m_bFallbackDrawing = true;
    std::vector<eIGuiDrawCallback *> m_arrDrawCallbacks;
};

#endif
