#ifndef TS_WRITTENSTATIC2_H_INCLUDED
#define TS_WRITTENSTATIC2_H_INCLUDED

// gCWrittenStatic2: the view of one kind of written item ("WrittenType":
// book, letter, recipe or map). The show-written-item message (0x8047)
// reaches every view of the page; only the view whose kind the item's
// document has takes it and shows, the others clear and hide; the same
// item again closes it. A right click with a document open closes it and
// is consumed; the page shown anew clears it. The view draws itself as an
// owner-drawn static: a book as two facing pages, a letter as one page, a
// map as its picture fitted into the view with its aspect kept and the
// markers inside it; a recipe draws nothing here. A map whose view or
// picture has no size draws nothing. On a map the marker nearest the mouse
// is offered as a written payload for the pop-up's tip.
//
// gCWrittenTipStatic2: the static of the pop-up that shows a written
// payload's text; it takes the payload and consumes the message.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

class IRKGuiBitmap2;
class IRKGuiDevice2;
class eCEntityPropertySet;

enum gEWrittenType : TSI32
{
    gEWrittenType_Invalid = -1,
    gEWrittenType_Book    = 0,
    gEWrittenType_Letter  = 1,
    gEWrittenType_Recipe  = 2,
    gEWrittenType_Map     = 3
};
TS_DECLARE_PROPERTY_ENUM(gEWrittenType)

// One container type for every library, so that its default is one.
extern template class GAME_EXPORT bTPropertyContainer<gEWrittenType>;

class GAME_EXPORT gCWrittenStatic2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCWrittenStatic2, eCGuiStatic2)

public:
    gCWrittenStatic2();
    gCWrittenStatic2(gCWrittenStatic2 const &)             = delete;
    gCWrittenStatic2 & operator=(gCWrittenStatic2 const &) = delete;
    ~gCWrittenStatic2() override;

public:
    bEResult            PostInitializeProperties() override;
    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    IRKGuiDataObject2 * CreateToolTipData() override;
    // Draws the document shown (the owner-draw record); nothing without one.
    virtual void DrawWritten(tagDRAWITEMSTRUCT const * a_pRecord);
    LRESULT      MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    // The drawing request as the parent hands it on.
    TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

    // None, then the item when the view's kind accepts it; the view shows
    // exactly while it has an item.
    void          SetWrittenItem(eCEntityProxy const & a_Item);
    eCEntityProxy GetWrittenItem() const { return m_WrittenItem; }

    bTPropertyContainer<gEWrittenType> const & GetWrittenType() const { return m_enuWrittenType; }
    void                                       SetWrittenType(gEWrittenType a_enuType) { m_enuWrittenType = a_enuType; }

    // The last mouse position as fractions of the client size; -1 before
    // the first move.
    TSF32 GetMouseX() const { return m_fMouseX; }
    TSF32 GetMouseY() const { return m_fMouseY; }

    // The map's picture fitted into the box keeping its aspect (letterboxed
    // or pillarboxed, the margins truncated); false, with the result
    // untouched, when the box or the picture has no size.
    static bool FitPicture(bCRect const & a_Box, TSI32 a_iWidth, TSI32 a_iHeight, bCRect & a_Fitted);

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // The device that measures and draws; the GUI module's.
    virtual IRKGuiDevice2 * GetWrittenDevice() const;
    // A map marker's image, rotated by the angle about its centre.
    virtual void DrawRotatedImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSF32 a_fAngle);

private:
    // The document component the view's kind takes; null for none.
    eCEntityPropertySet * FindDocument(eCEntity * a_pEntity) const;
    void                  DrawBook(IRKGuiDevice2 * a_pDevice, eCEntityPropertySet * a_pDocument, bCRect const & a_Rect);
    void DrawLetter(IRKGuiDevice2 * a_pDevice, eCEntityPropertySet * a_pDocument, bCRect const & a_Rect);
    void DrawMap(IRKGuiDevice2 * a_pDevice, eCEntityPropertySet * a_pDocument, bCRect const & a_Rect);
    void OnMouseMove(LPARAM a_lParam);

    eCEntityProxy                      m_WrittenItem;
    bTPropertyContainer<gEWrittenType> m_enuWrittenType;
    TSF32                              m_fMouseX = -1.0f;
    TSF32                              m_fMouseY = -1.0f;
};

class GAME_EXPORT gCWrittenTipStatic2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCWrittenTipStatic2, eCGuiStatic2)

public:
    gCWrittenTipStatic2();
    gCWrittenTipStatic2(gCWrittenTipStatic2 const &)             = delete;
    gCWrittenTipStatic2 & operator=(gCWrittenTipStatic2 const &) = delete;
    ~gCWrittenTipStatic2() override;

public:
    // A written payload (0x8016) becomes the text and is consumed.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
};

#endif
