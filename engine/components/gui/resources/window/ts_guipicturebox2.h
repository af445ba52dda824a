#ifndef TS_GUIPICTUREBOX2_H_INCLUDED
#define TS_GUIPICTUREBOX2_H_INCLUDED

// eCGuiPictureBox2: the picture control. It draws itself on every paint:
// the background (the static's ImgBackground), the picture, the overlay
// and the window text, in the layer order of its overlay mode, the picture
// scaled, centred, tiled or fitted into the client area. With drag and drop
// on, the user drags the picture away with the left button (the picture
// itself as the drag cursor, held where it was grabbed), and the control
// takes drops through a drop target of its own.
//
// The fit keeps the picture's aspect ratio inside the client area; a client
// area or picture without width or height fits as the whole client area.
// Switching drag and drop off releases the control's drop target; the GUI
// module keeps its registration until the window goes.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"

class eCGuiDevice2;
class eCGuiDropSource2;
class eCGuiDropTarget2;

enum eEPictureMode : TSI32
{
    eEPictureMode_Scale  = 0,
    eEPictureMode_Center = 1,
    eEPictureMode_Repeat = 2,
    eEPictureMode_Fit    = 3
};
TS_DECLARE_PROPERTY_ENUM(eEPictureMode)

enum eEOverlayMode : TSI32
{
    eEOverlayMode_Disabled   = 0,
    eEOverlayMode_Background = 1,
    eEOverlayMode_Picture    = 2,
    eEOverlayMode_Text       = 3
};
TS_DECLARE_PROPERTY_ENUM(eEOverlayMode)

class ENGINE_EXPORT eCGuiPictureBox2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiPictureBox2, eCGuiStatic2)

public:
    eCGuiPictureBox2();
    eCGuiPictureBox2(eCGuiPictureBox2 const &)             = delete;
    eCGuiPictureBox2 & operator=(eCGuiPictureBox2 const &) = delete;
    ~eCGuiPictureBox2() override;

public:
    bEResult PostInitializeProperties() override;

    TSBool                             GetEnableDragDrop() const { return m_bEnableDragDrop; }
    void                               SetEnableDragDrop(TSBool const & a_bOn);
    bCString                           GetImgPicture() const { return m_Picture.GetName(); }
    void                               SetImgPicture(bCString const & a_strName);
    eCGuiBitmapProxy2 const &          GetImgOverlay() const { return m_ImgOverlay; }
    eCGuiBitmapProxy2 &                AccessImgOverlay() { return m_ImgOverlay; }
    void                               SetImgOverlay(eCGuiBitmapProxy2 const & a_Overlay);
    bTPropertyContainer<eEPictureMode> GetPictureMode() const { return m_enuPictureMode; }
    void                               SetPictureMode(bTPropertyContainer<eEPictureMode> const & a_enuMode);
    bTPropertyContainer<eEOverlayMode> GetOverlayMode() const { return m_enuOverlayMode; }
    void                               SetOverlayMode(bTPropertyContainer<eEOverlayMode> const & a_enuMode);

    // The screen rectangle the picture goes into, recomputed before every
    // paint; (0, 0, 0, 0) before the first.
    void   UpdatePictureRect();
    bCRect GetPictureRect() const { return m_PictureRect; }

    // The drag cursor (null while drag and drop is off or the picture does
    // not resolve) and the drop target (null while off).
    eCGuiCursor2 *     GetDragCursor() const { return m_pDragCursor; }
    eCGuiDropTarget2 * GetDropTarget() const { return m_pDropTarget; }
    // 0 idle, 1 pressed, 2 dragging (until the next left-button message).
    TSI32 GetDragState() const { return m_iDragState; }

    TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

    // One complete drag from the position in client coordinates; 1 when it
    // ran.
    bEResult RunDragDrop(tagPOINT a_Point);

protected:
    TSBool              PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    IRKGuiDataObject2 * CreateDragData() override;

    void         Paint();
    virtual void OnPaintBackground(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                                   TSI32 a_iStyle);
    virtual void OnPaintPicture(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                                TSI32 a_iStyle);
    virtual void OnPaintText(eCGuiDevice2 * a_pDevice, bCUnicodeString & a_strText, bCRect const & a_Rect,
                             TSI32 a_iFormat);
    virtual void OnPaintOverlay(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                                TSI32 a_iStyle);

private:
    TSBool HandleMouse(TSU32 a_u32Message, LPARAM a_lParam);
    TSBool StartDrag(TSI32 a_iX, TSI32 a_iY);

    eCGuiBitmapProxy2                  m_ImgOverlay;
    TSBool                             m_bEnableDragDrop = TSFalse;
    eCGuiCursor2 *                     m_pDragCursor     = nullptr;
    eCGuiDropSource2 *                 m_pDropSource     = nullptr;
    eCGuiDropTarget2 *                 m_pDropTarget     = nullptr;
    eCGuiBitmapProxy2                  m_Picture;
    bTPropertyContainer<eEPictureMode> m_enuPictureMode;
    bTPropertyContainer<eEOverlayMode> m_enuOverlayMode;
    bCRect                             m_PictureRect{0, 0, 0, 0};
    TSI32                              m_iPressX    = 0;
    TSI32                              m_iPressY    = 0;
    TSI32                              m_iDragState = 0;
};

#endif
