#ifndef TS_GUIDEVICE2_H_INCLUDED
#define TS_GUIDEVICE2_H_INCLUDED

// eCGuiDevice2: the engine's GUI device, the IRKGuiDevice2 the GUI module
// draws through. Every GUI rectangle, image and text goes into one sprite
// batch per GUI frame (BeginFrame to EndFrame); the draw scale and offset
// act on the view matrix around the frame, and the registered callbacks run
// at both of its ends. It is also the registry of GUI resources by name:
// the bitmap cache (bitmaps, image lists and image collections) and the
// font cache. An image that does not draw (one of another device's
// making, or one that fails) gets the fallback bitmap (a translucent dark
// red 2 × 2 texture, while fallback drawing is on, from construction); text
// that does not draw or measure gets the fallback font (a "Kalder Sans"
// system font with a shadow). The fallbacks are the device's own objects,
// made by Create (CreateFallbacks) and entered in no cache: a font asked
// for with the fallback's description is a font of its own. Each resource
// operation of the device interface has an engine-typed form that answers
// the engine's class (CreateFontEngineW, LoadBitmapEngineA, ...); the
// interface calls it, and the wide forms call the 8-bit one, so an override
// of that serves both. Cursors come from the
// cursor cache by name, or by the GUI module's standard cursor identifiers
// (32512 "IDC_ARROW" … 32651 "IDC_HELP"); a cursor that does not draw is not
// replaced.
//
// Its count is CRKUnknown's (atomic), unlike the GUI documents'.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkunknown.h"
#include "engine/components/gui/resources/cursor/ts_guicursorcache2.h"
#include "engine/components/gui/resources/font/ts_guifontcache2.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine_export.h"
#include "panelkit/ts_guidevice.h"

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"

#include <vector>

class eCGuiDevice2;
class eCGuiSystemFont2;
class eCGuiTexture2;
class eCSprite;
class eCGuiWindow2;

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
    eCGuiDevice2(eCGuiDevice2 const &)             = delete;
    eCGuiDevice2 & operator=(eCGuiDevice2 const &) = delete;

public:
    // The IRKGuiDevice2 identifier answers the device.
    TSU32 AddRef() override { return CRKUnknown::AddRef(); }
    TSU32 Release() override { return CRKUnknown::Release(); }
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // The sprite the device draws with: one handed in (not owned), else the
    // device's own, made by CreateSprite or the first BeginFrame.
    void       SetSprite(eCSprite * a_pSprite) { m_pSprite = a_pSprite; }
    eCSprite * GetSprite() const { return m_pSprite ? m_pSprite : m_pOwnSprite; }
    // Makes the device's own sprite unless there is a sprite; false when
    // none can be had.
    bool CreateSprite();
    // The graphics device was lost or reset: the sprite's.
    void OnLostDevice();
    void OnResetDevice();

    // The scale and offset BeginFrame applies to the view while draw
    // scaling is on. EnableDrawScale answers the previous flag.
    bool             EnableDrawScale(bool a_bEnable);
    bool             IsDrawScaleEnabled() const { return m_bDrawScale; }
    void             SetDrawScale(bCVector const & a_vecScale) { m_vecDrawScale = a_vecScale; }
    bCVector const & GetDrawScale() const { return m_vecDrawScale; }
    void             SetDrawOffset(bCPoint const & a_Offset) { m_DrawOffset = a_Offset; }
    bCPoint const &  SetDrawOffset() const { return m_DrawOffset; }

    // Four listed 2 × 2 bitmaps, "icon_red", "icon_green", "icon_blue" and
    // "icon_yellow", made once; the device holds a reference on each.
    bool                                CreateTestBitmaps();
    void                                DestroyTestBitmaps();
    std::vector<eCGuiBitmap2 *> const & GetTestBitmaps() const { return m_arrTestBitmaps; }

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
    eCGuiCursorCache2 &       AccessCursorCache() { return m_CursorCache; }
    eCGuiCursorCache2 const & GetCursorCache() const { return m_CursorCache; }

    // The deferred cursor of the path's file name with one reference for
    // the caller; null for an empty name.
    eCDeferredGuiCursor2 * QueryCursorA(char const * a_pcPath);
    eCDeferredGuiCursor2 * QueryCursorW(TSWChar const * a_pPath);
    // The cache's unload.
    bool UnloadCursor(eCGuiCursor2 * a_pCursor) { return m_CursorCache.UnloadCursor(a_pCursor); }
    // The cursor of the path's file name, cached as transient, with one
    // reference; a standard cursor identifier (a value of 0xFFFF or less in
    // place of the name) names its document, any other gives null.
    virtual eCGuiCursor2 * LoadCursorEngineA(char const * a_pcPath);
    eCGuiCursor2 *         LoadCursorEngineW(TSWChar const * a_pPath);
    // The engine-typed forms of the fonts, bitmaps and image lists of the
    // device interface (see there); a loaded resource carries one
    // reference for the caller.
    eCGuiFont2 *              CreateFontEngineA(LOGFONTA const & a_Font);
    eCGuiFont2 *              CreateFontEngineW(LOGFONTW const & a_Font);
    virtual eCGuiFont2 *      LoadFontEngineA(char const * a_pcPath);
    eCGuiFont2 *              LoadFontEngineW(TSWChar const * a_pPath);
    eCGuiBitmap2 *            CreateBitmapEngine(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour);
    virtual eCGuiBitmap2 *    LoadBitmapEngineA(char const * a_pcPath);
    eCGuiBitmap2 *            LoadBitmapEngineW(TSWChar const * a_pPath);
    eCGuiImageList2 *         CreateImageListEngine(TSI32, TSI32, IRKGuiBitmap2 *) { return nullptr; }
    virtual eCGuiImageList2 * LoadImageListEngineA(char const * a_pcPath);
    eCGuiImageList2 *         LoadImageListEngineW(TSWChar const * a_pPath);
    // The standard cursor name of an identifier; null for one of no name.
    static char const * GetStandardCursorName(TSU32 a_u32Id);
    // There is none: a cursor that does not draw is not replaced.
    void           CreateFallbackCursor() {}
    eCGuiCursor2 * GetFallbackCursor() const { return nullptr; }
    // Fonts, then image lists and collections, then cursors.
    void SaveResources();
    void SaveAll() { SaveResources(); }
    void SaveAllImageLists() { m_BitmapCache.SaveImageLists(); }
    void SaveAllImageCollections() { m_BitmapCache.SaveImageCollections(); }
    // The caches' removals.
    bool UnloadImageList(eCGuiImageList2 * a_pList) { return m_BitmapCache.RemoveImageList(a_pList); }
    bool UnloadImageCollection(eCGuiImageCollection2 * a_pCollection)
    {
        return m_BitmapCache.RemoveImageCollection(a_pCollection);
    }
    // The window document of the path's file title as a hidden window, with
    // one reference for the caller; null for an empty name or none.
    eCGuiWindow2 * LoadWindowA(char const * a_pcPath, HINSTANCE a_hInstance = nullptr);
    eCGuiWindow2 * LoadWindowW(TSWChar const * a_pPath, HINSTANCE a_hInstance = nullptr);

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

    // The fallback font, then the fallback bitmap; and both given back.
    void CreateFallbacks();
    void DestroyFallbacks();
    // Made once, outside the font cache; null when the face cannot be made.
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
    // bitmap without the engine interface (another device's) or a failed
    // draw draws the fallback bitmap there; no bitmap draws nothing.
    void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags,
                   TSF32 a_fAngle);
    // The list's image; a list that is no engine list or draws nothing gets
    // the fallback bitmap there.
    void DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                   TSU32 a_u32Flags, TSF32 a_fAngle);

    // The text with the font, else the fallback font; nothing for a length
    // of 0 or an empty text. The hook is called for inline tags.
    void DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                   TSU32 a_u32AltColour, TSU32 a_u32Format, TSU32, eFGuiTextTagCallback a_pfnTag, void * a_pContext);
    void DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, TSU32 a_u32Format, TSU32, eFGuiTextTagCallback a_pfnTag,
                   void * a_pContext);

    // In registration order, each once.
    void                                     RegisterDrawCallback(eIGuiDrawCallback * a_pCallback);
    void                                     UnRegisterDrawCallback(eIGuiDrawCallback * a_pCallback);
    std::vector<eIGuiDrawCallback *> const & GetDrawCallbacks() const { return m_arrDrawCallbacks; }

public:
    // --- IRKGuiDevice2 ------------------------------------------------------------------------
    // The GUI module's SetFocusPos.
    void SetFocusPos(TSI32 a_iX, TSI32 a_iY) override;
    // One message of the application, or one idle frame.
    void DoModal() override;
    // Opens the sprite (made on first use; true without doing anything when
    // it cannot be made, false when it does not open), scales the view while
    // draw scaling is on and runs the callbacks' OnBeginFrame.
    bool BeginFrame() override;
    // Flushes the sprite, restores the view exactly, runs the callbacks'
    // OnEndFrame and closes the sprite.
    void EndFrame() override;
    // Rectangles are not drawn.
    void DrawRect(bCRect const &, TSU32) override {}
    void DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                   TSU32 a_u32Flags) override
    {
        DrawImage(a_pList, a_iIndex, a_Rect, a_u32Colour, a_u32Flags, 0.0f);
    }
    // The cursor's engine side draws it; nothing replaces one that does not.
    void DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags) override;
    void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags) override
    {
        DrawImage(a_pBitmap, a_Rect, a_u32Colour, a_u32Flags, 0.0f);
    }
    void DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                   TSU32 a_u32AltColour, TSU32 a_u32Format, TSU32 a_u32Unused) override
    {
        DrawTextA(a_pFont, a_pcText, a_iLength, a_pRect, a_u32Colour, a_u32AltColour, a_u32Format, a_u32Unused, nullptr,
                  nullptr);
    }
    void DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                   TSU32 a_u32Format, TSU32 a_u32Unused) override
    {
        DrawTextA(a_pFont, a_pcText, a_iLength, a_pRect, a_u32Colour, a_u32Colour, a_u32Format, a_u32Unused, nullptr,
                  nullptr);
    }
    void DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, TSU32 a_u32Format, TSU32 a_u32Unused) override
    {
        DrawTextW(a_pFont, a_pText, a_iLength, a_pRect, a_u32Colour, a_u32AltColour, a_u32Format, a_u32Unused, nullptr,
                  nullptr);
    }
    void DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                   TSU32 a_u32Colour, TSU32 a_u32Format, TSU32 a_u32Unused) override
    {
        DrawTextW(a_pFont, a_pText, a_iLength, a_pRect, a_u32Colour, a_u32Colour, a_u32Format, a_u32Unused, nullptr,
                  nullptr);
    }
    // Measurements by the font, else the fallback font; 0 (null) when
    // neither answers.
    TSI32  CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                         TSU32 a_u32Format, TSU32) override;
    TSI32  CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                         TSU32 a_u32Format, TSU32) override;
    TSI32  CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags) override;
    TSI32  CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32 a_u32Character) override;
    void * Analyze(IRKGuiFont2 * a_pFont, TSWChar const * a_pText) override;
    // Gives back an analysis a font's Analyze made; nothing for null.
    void FreeAnalysis(void * a_pAnalysis) override;
    // 0 for a null analysis.
    TSI32 CaretToPixel(TSI32 a_iCaret, void * a_pAnalysis) override;
    TSI32 PixelToCaret(TSI32 a_iX, void * a_pAnalysis) override;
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
    IRKGuiBitmap2 * LoadBitmapA(char const * a_pcPath, HINSTANCE a_hInstance) override;
    IRKGuiBitmap2 * LoadBitmapW(TSWChar const * a_pPath, HINSTANCE a_hInstance) override;
    // LoadCursorEngineA's cursor; the instance is not used.
    IRKGuiCursor2 * LoadCursorA(char const * a_pcPath, HINSTANCE a_hInstance) override;
    // An identifier passes on unchanged.
    IRKGuiCursor2 *    LoadCursorW(TSWChar const * a_pPath, HINSTANCE a_hInstance) override;
    IRKGuiImageList2 * CreateImageList(TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiBitmap2 * a_pBitmap) override;
    // The image list of the path's file title, cached as permanent, with
    // one reference for the caller.
    IRKGuiImageList2 * LoadImageListA(char const * a_pcPath, HINSTANCE a_hInstance) override;
    IRKGuiImageList2 * LoadImageListW(TSWChar const * a_pPath, HINSTANCE a_hInstance) override;
    // The image collection of the path's file title, cached as permanent,
    // with one reference for the caller; null when there is none. The
    // instance is not used.
    eCGuiImageCollection2 * LoadImageCollectionA(char const * a_pcPath, HINSTANCE a_hInstance = nullptr);
    eCGuiImageCollection2 * LoadImageCollectionW(TSWChar const * a_pPath, HINSTANCE a_hInstance = nullptr);
    // The collection the list belongs to; null for none.
    eCGuiImageCollection2 * FindImageCollection(eCGuiImageList2 * a_pList) const
    {
        return m_BitmapCache.FindImageCollection(a_pList);
    }

private:
    // The path's last component with its extension.
    static bCString GetFileName(char const * a_pcPath);
    // The font's engine side, else the fallback font's; null for neither.
    eIGuiFont2 * EngineFont(IRKGuiFont2 * a_pFont) const;
    eIGuiFont2 * FallbackEngineFont() const;

    // The fonts go after the bitmaps their bitmap fonts may name.
    eCGuiBitmapCache2                m_BitmapCache;
    eCGuiFontCache2                  m_FontCache;
    eCGuiCursorCache2                m_CursorCache;
    eCGuiBitmap2 *                   m_pFallbackBitmap  = nullptr;
    eCGuiSystemFont2 *               m_pFallbackFont    = nullptr;
    eCSprite *                       m_pSprite          = nullptr;
    eCSprite *                       m_pOwnSprite       = nullptr;
    bool                             m_bFallbackDrawing = true;
    std::vector<eCGuiBitmap2 *>      m_arrTestBitmaps;
    std::vector<eIGuiDrawCallback *> m_arrDrawCallbacks;
    bool                             m_bDrawScale   = false;
    bCVector                         m_vecDrawScale = bCVector(1.0f, 1.0f, 0.0f);
    bCPoint                          m_DrawOffset   = bCPoint(0, 0);
    bCMatrix                         m_matSavedView = bCMatrix::GetIdentity();
};

#endif
