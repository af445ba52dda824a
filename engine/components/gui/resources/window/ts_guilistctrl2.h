#ifndef TS_GUILISTCTRL2_H_INCLUDED
#define TS_GUILISTCTRL2_H_INCLUDED

// eCGuiListCtrl2: the designable list control, a frame window over the GUI
// module's "ListCtrl" window. The module holds the items, columns and
// header, lays them out in one of six views, scrolls, selects and draws;
// the control carries what a designer sets: the view, three input options,
// the tile view's and the user grid's layout settings, the images and
// fonts of each view's elements, and the icon sizes of its two image lists.
// Every setting but the icon sizes lives in the live window: without one
// the getters answer the neutral value and the setters change only their
// holder.
//
// Image lists: entry i of both lists is the image of item i; the entries
// from the item count on hold overlay images, which a subclass fills in
// OnUpdateOverlays. SetItemCount makes the lists on demand in the designed
// sizes (a size with a zero coordinate means no list of that size) and
// sizes them to the item count plus the overlay count.
//
// The control reacts to no list notification itself; subclasses act on
// them and then call OnWndNotify here, which marks them handled.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"

class CFXListCtrl;
class eCGuiBitmapList2;

TS_DECLARE_PROPERTY_ENUM(eEListView)

enum eEListViewTileSize : TSI32
{
    eEListViewTileSize_AutoSize    = 0,
    eEListViewTileSize_FixedWidth  = 1,
    eEListViewTileSize_FixedHeight = 2,
    eEListViewTileSize_FixedSize   = 3
};
TS_DECLARE_PROPERTY_ENUM(eEListViewTileSize)

enum eEListViewIconSize : TSI32
{
    eEListViewIconSize_FromImageList = 0,
    eEListViewIconSize_FixedWidth    = 1,
    eEListViewIconSize_FixedHeight   = 2,
    eEListViewIconSize_FixedSize     = 3
};
TS_DECLARE_PROPERTY_ENUM(eEListViewIconSize)

enum eEListViewItemLayout : TSI32
{
    eEListViewItemLayout_LabelRight  = 0,
    eEListViewItemLayout_LabelBottom = 1,
    eEListViewItemLayout_LabelLeft   = 2,
    eEListViewItemLayout_LabelTop    = 3,
    eEListViewItemLayout_NoSplit     = 4
};
TS_DECLARE_PROPERTY_ENUM(eEListViewItemLayout)

enum eEListViewAlign : TSI32
{
    eEListViewAlign_LeftTop      = 0,
    eEListViewAlign_CenterTop    = 1,
    eEListViewAlign_RightTop     = 2,
    eEListViewAlign_LeftMiddle   = 3,
    eEListViewAlign_CenterMiddle = 4,
    eEListViewAlign_RightMiddle  = 5,
    eEListViewAlign_LeftBottom   = 6,
    eEListViewAlign_CenterBottom = 7,
    eEListViewAlign_RightBottom  = 8
};
TS_DECLARE_PROPERTY_ENUM(eEListViewAlign)

class ENGINE_EXPORT eCGuiListCtrl2 : public eCGuiFrame2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiListCtrl2, eCGuiFrame2)

public:
    // The image holders, in the order of their fields.
    enum eEListImage : TSI32
    {
        eEListImage_IconItem,
        eEListImage_ListItem,
        eEListImage_SmallIconItem,
        eEListImage_HeaderItem,
        eEListImage_HeaderDivider,
        eEListImage_ReportItem,
        eEListImage_Hot,
        eEListImage_ReportSubItem,
        eEListImage_ReportColumn,
        eEListImage_ReportFocus,
        eEListImage_TileItem,
        eEListImage_TileSubItem,
        eEListImage_TileFocus,
        eEListImage_Count
    };

    // The module's alignment code of an alignment (bits 0-1 horizontal,
    // 2-3 vertical), and back; a code outside the table reads LeftTop.
    static TSU32           AlignToCode(eEListViewAlign a_enuAlign);
    static eEListViewAlign CodeToAlign(TSU32 a_u32Code);

    eCGuiListCtrl2();
    // A copy takes the frame, the tile fonts, the icon sizes and the images
    // with references of its own; it has no window and no image lists (it
    // makes its own when it needs them). Assignment keeps the target's.
    eCGuiListCtrl2(eCGuiListCtrl2 const & a_Source);
    eCGuiListCtrl2 & operator=(eCGuiListCtrl2 const & a_Source);
    // Releases the image lists and takes them out of the window.
    ~eCGuiListCtrl2() override;

public:
    using eCGuiFrame2::Create;
    // A visible child "ListCtrl" of 400 x 300 at the position, control ID
    // 0xFFFF.
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;
    // The frame's, then the tile fonts "fnt_small".
    void InitElements() override;

    bCString GetFntTileItem() const;
    void     SetFntTileItem(bCString const & a_strName);
    bCString GetFntTileSubItem() const;
    void     SetFntTileSubItem(bCString const & a_strName);

    // Bits of the module's extended list style.
    TSBool GetOneClickActivate() const;
    void   SetOneClickActivate(TSBool const & a_bOn);
    TSBool GetTrackSelect() const;
    void   SetTrackSelect(TSBool const & a_bOn);
    TSBool GetFullRowSelect() const;
    void   SetFullRowSelect(TSBool const & a_bOn);

    bTPropertyContainer<eEListView> GetView() const;
    void                            SetView(bTPropertyContainer<eEListView> const & a_enuView);

    // The icon sizes of the two image lists. The setters announce the
    // change, which drops the list of that size; the Access forms do not.
    bCPoint const & GetIconSizeLarge() const { return m_ptIconSizeLarge; }
    bCPoint &       AccessIconSizeLarge() { return m_ptIconSizeLarge; }
    void            SetIconSizeLarge(bCPoint const & a_Size);
    bCPoint const & GetIconSizeSmall() const { return m_ptIconSizeSmall; }
    bCPoint &       AccessIconSizeSmall() { return m_ptIconSizeSmall; }
    void            SetIconSizeSmall(bCPoint const & a_Size);
    // Always (0, 0); setting changes nothing.
    bCPoint GetIconSpacing() const { return bCPoint(0, 0); }
    void    SetIconSpacing(bCPoint const &) {}
    bCPoint GetItemSpacing() const { return bCPoint(0, 0); }
    void    SetItemSpacing(bCPoint const &) {}

    // The images of the list's and the header's elements, by holder.
    bCString GetListImage(eEListImage a_enuImage) const;
    void     SetListImage(eEListImage a_enuImage, bCString const & a_strName);
    bCString GetListImageHolderName(eEListImage a_enuImage) const;

#define TS_GUILISTCTRL2_IMAGE(NAME, HOLDER)                                                                            \
    bCString Get##NAME() const                                                                                         \
    {                                                                                                                  \
        return GetListImage(eEListImage_##HOLDER);                                                                     \
    }                                                                                                                  \
    void Set##NAME(bCString const & a_strName)                                                                         \
    {                                                                                                                  \
        SetListImage(eEListImage_##HOLDER, a_strName);                                                                 \
    }
    TS_GUILISTCTRL2_IMAGE(ImgIconItem, IconItem)
    TS_GUILISTCTRL2_IMAGE(ImgListItem, ListItem)
    TS_GUILISTCTRL2_IMAGE(ImgSmallIconItem, SmallIconItem)
    TS_GUILISTCTRL2_IMAGE(ImgHeaderItem, HeaderItem)
    TS_GUILISTCTRL2_IMAGE(ImgHeaderDivider, HeaderDivider)
    TS_GUILISTCTRL2_IMAGE(ImgReportItem, ReportItem)
    TS_GUILISTCTRL2_IMAGE(ImgHot, Hot)
    TS_GUILISTCTRL2_IMAGE(ImgReportSubItem, ReportSubItem)
    TS_GUILISTCTRL2_IMAGE(ImgReportColumn, ReportColumn)
    TS_GUILISTCTRL2_IMAGE(OvlReportFocus, ReportFocus)
    TS_GUILISTCTRL2_IMAGE(ImgTileItem, TileItem)
    TS_GUILISTCTRL2_IMAGE(ImgTileSubItem, TileSubItem)
    TS_GUILISTCTRL2_IMAGE(OvlTileFocus, TileFocus)
#undef TS_GUILISTCTRL2_IMAGE

    // A state's image of an element of the header window; empty, or nothing
    // done, when the window, the header or the element is missing.
    bCString GetHeaderImage(TSI32 a_iElement, TSI32 a_iState) const;
    void     SetHeaderImage(TSI32 a_iElement, TSI32 a_iState, IRKGuiBitmap2 * a_pBitmap);

    // The tile view.
    bCRect  GetLabelMargin() const;
    void    SetLabelMargin(bCRect const & a_Margin);
    bCPoint GetTileSize() const;
    // Fixed width and height when both sizes are non-zero, else sized by
    // the module.
    void                                    SetTileSize(bCPoint const & a_Size);
    bTPropertyContainer<eEListViewTileSize> GetTileSizeMode() const;
    // Keeps the tile size.
    void SetTileSizeMode(bTPropertyContainer<eEListViewTileSize> const & a_enuMode);

    // The user grid: every setter changes its field only, the others of
    // its record group stay.
    bCRect                                  GetUGLabelBorder() const;
    void                                    SetUGLabelBorder(bCRect const & a_Border);
    bCRect                                  GetUGItemBorder() const;
    void                                    SetUGItemBorder(bCRect const & a_Border);
    bCRect                                  GetUGIconBorder() const;
    void                                    SetUGIconBorder(bCRect const & a_Border);
    bCPoint                                 GetUGIconSize() const;
    void                                    SetUGIconSize(bCPoint const & a_Size);
    bCPoint                                 GetUGTileSize() const;
    void                                    SetUGTileSize(bCPoint const & a_Size);
    bTPropertyContainer<eEListViewTileSize> GetUGTileSizeMode() const;
    void SetUGTileSizeMode(bTPropertyContainer<eEListViewTileSize> const & a_enuMode);
    bTPropertyContainer<eEListViewIconSize> GetUGIconSizeMode() const;
    void SetUGIconSizeMode(bTPropertyContainer<eEListViewIconSize> const & a_enuMode);
    bTPropertyContainer<eEListViewItemLayout> GetUGItemLayoutMode() const;
    void SetUGItemLayoutMode(bTPropertyContainer<eEListViewItemLayout> const & a_enuMode);
    bTPropertyContainer<eEListViewAlign> GetUGIconAlignMode() const;
    void                                 SetUGIconAlignMode(bTPropertyContainer<eEListViewAlign> const & a_enuAlign);
    bTPropertyContainer<eEListViewAlign> GetUGLabelAlignMode() const;
    void                                 SetUGLabelAlignMode(bTPropertyContainer<eEListViewAlign> const & a_enuAlign);
    bTPropertyContainer<eEListViewAlign> GetUGSubLabelAlignMode() const;
    void   SetUGSubLabelAlignMode(bTPropertyContainer<eEListViewAlign> const & a_enuAlign);
    TSI32  GetUGNumSubItems() const;
    void   SetUGNumSubItems(TSI32 const & a_iCount);
    TSI32  GetUGNumItemLines() const;
    void   SetUGNumItemLines(TSI32 const & a_iCount);
    TSI32  GetUGNumSubItemLines() const;
    void   SetUGNumSubItemLines(TSI32 const & a_iCount);
    TSBool GetUGNoEmptyCols() const;
    void   SetUGNoEmptyCols(TSBool const & a_bOn);
    TSBool GetUGNoEmptyRows() const;
    void   SetUGNoEmptyRows(TSBool const & a_bOn);
    TSBool GetUGNoLabel() const;
    void   SetUGNoLabel(TSBool const & a_bOn);
    TSBool GetUGNoWrapNext() const;
    void   SetUGNoWrapNext(TSBool const & a_bOn);
    TSBool GetUGPartialCols() const;
    void   SetUGPartialCols(TSBool const & a_bOn);
    TSBool GetUGPartialRows() const;
    void   SetUGPartialRows(TSBool const & a_bOn);
    TSBool GetUGSnapCols() const;
    void   SetUGSnapCols(TSBool const & a_bOn);
    TSBool GetUGSnapRows() const;
    void   SetUGSnapRows(TSBool const & a_bOn);
    TSBool GetUGVertical() const;
    void   SetUGVertical(TSBool const & a_bOn);

    // Items: -1 and false without a window.
    TSI32 GetItemCount() const;
    // Clears the selection mark; a changed count sets the module's count,
    // makes the image lists and sizes them to count + overlay entries (a
    // negative overlay count is 0), then OnUpdateOverlays. A count of 0 or
    // less empties the list and releases the image lists.
    void   SetItemCount(TSI32 a_iCount, TSI32 a_iOverlayCount);
    TSI32  GetSelectionIndex() const;
    TSI32  SetSelectionIndex(TSI32 a_iIndex);
    TSBool GetItem(tagUI_LVITEMW & a_Item) const;
    TSBool SetItem(tagUI_LVITEMW & a_Item);
    // SetItem of each record in turn, for a refill (the cells of a row): a
    // cell that already holds what its record would write is matched by the
    // module's list itself (which leaves the list as that set would) and
    // nothing goes through the window's procedure, which then sees a set
    // only where a cell changes. One question matches as many cells as it
    // can; after a cell set through the window, which may have changed the
    // list, the next question asks again. For a subclass whose own
    // procedure (MsgProcW, OnWndMsg) handles no list-view message: while
    // another procedure stands in front of the window's, every cell is set
    // as by SetItem.
    void RefillItems(tagUI_LVITEMW * a_pItems, TSI32 a_iCount);
    // True when an item was inserted.
    TSBool InsertItem(tagUI_LVITEMW & a_Item);
    // The text of the item (sub-item 0), at most 256 units of it.
    TSBool GetItemText(TSI32 a_iItem, bCUnicodeString & a_strText) const;

    eCGuiBitmapList2 * GetSmallImageList() const
    {
        return m_pSmallList;
    }
    eCGuiBitmapList2 * GetNormalImageList() const
    {
        return m_pNormalList;
    }

    // A cursor of the selected item's image, its hot spot where the drag
    // starts within the item's icon; null without a normal image list, a
    // selection or a bitmap in the item's entry.
    IRKGuiCursor2 * CreateDragCursor(TSI32 a_iX, TSI32 a_iY) override;

    // AutoFocus on, both icon sizes (0, 0).
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // The editor's preview: ten columns, a hundred items and five test
    // images on; off empties the list and takes the image lists out of the
    // window (the control's own lists stay held).
    void OnEdit(TSBool a_bEditing) override;
    // Marks every notification handled.
    TSBool OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;

protected:
    // The framework window as the framework's list; null before the window
    // exists.
    CFXListCtrl *   GetListCtrl() const;
    TSWChar const * GetWndClassName() const override;
    TSU32           GetCreationStyle() const override;

    TSBool EnsureImageLists();
    void   ReleaseImageLists();
    void   CreateTestColumns();
    void   CreateTestItems();
    void   CreateTestImages();

    // The image lists were sized to hold the overlays behind the items;
    // nothing here.
    virtual void OnUpdateOverlays(TSI32 a_iItemCount, TSI32 a_iOverlayCount);

private:
    TSBool GetExtendedStyle(TSU32 a_u32Bit) const;
    void   SetExtendedStyle(TSU32 a_u32Bit, TSBool a_bOn);
    void   SetTileFont(eCGuiFontProxy2 & a_Holder, TSI32 a_iElement, bCString const & a_strName);
    // The user grid's record: get with the mask (false without a window),
    // set with the mask.
    TSBool GetUserGrid(TSU32 a_u32Mask, struct tagUI_LVUSERGRIDINFO & a_Info) const;
    void   SetUserGrid(TSU32 a_u32Mask, struct tagUI_LVUSERGRIDINFO & a_Info);
    TSU32  GetUGFlags() const;
    void   SetUGFlags(TSU32 a_u32Clear, TSU32 a_u32Set);
    TSBool GetUGFlag(TSU32 a_u32Bit) const;
    void   SetUGFlag(TSU32 a_u32Bit, TSBool a_bOn);

    eCGuiFontProxy2    m_FntTileItem;
    eCGuiFontProxy2    m_FntTileSubItem;
    bCPoint            m_ptIconSizeLarge;
    bCPoint            m_ptIconSizeSmall;
    eCGuiBitmapProxy2  m_aImages[eEListImage_Count];
    eCGuiBitmapList2 * m_pSmallList  = nullptr;
    eCGuiBitmapList2 * m_pNormalList = nullptr;
};

#endif
