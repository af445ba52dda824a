/*
 * Drives a "ListCtrl" window: its images and tile fonts, its tile and user-grid layout, its items,
 * and the sample content shown while it is edited. Setters for look and layout translate engine
 * values into the module's records, mostly through small tables and bit masks, and getters read
 * the window back, so without a window they give neutral defaults. SetItemCount is the centre of
 * the item side: it sizes the list, has EnsureImageLists make the image lists and gives them their
 * entries. The object holds its own reference on each of these image lists, and a changed icon
 * size drops the one concerned. CreateDragCursor later takes its picture from the normal list.
 */
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/window/ts_guitypeconverters2.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_listctrl.h"
#include "platform/winsys/ts_winsys.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_gui.h"

namespace
{
    // 0x40000000 (child) plus 0x10000000 (visible).
    constexpr TSU32 s_u32ListCreateStyle = 0x50000000;
    // Travels as the control ID in the hMenu field of the creation record.
    constexpr TSU32 s_u32ListNoLabel     = 0xFFFF;
    // The module keeps the scroll position when the item count changes.
    constexpr TSU32 s_u32ListNoScroll = 2;
    // The image-list indices of the module: normal and small icons.
    constexpr TSI32 s_iListNormalImages = 0;
    constexpr TSI32 s_iListSmallImages  = 1;
    // The text buffer of GetItemText, in units, without its terminator.
    constexpr TSI32 s_iListTextUnits = 256;
    // The tile fonts' elements.
    constexpr TSI32 s_iListTileItemElement    = 23;
    constexpr TSI32 s_iListTileSubItemElement = 24;

    // Where each image holder's bitmap goes: an element and state of the
    // list (or of its header), as image or overlay.
    struct SListImagePlace
    {
        // Counted in the window that owns the element: the header's element 8 is unrelated to the
        // list's own element 8.
        TSI32  m_iElement;
        TSI32  m_iState;
        // An overlay has a slot of its own beside the image of the same element and state, which
        // is why {19, 0} and {23, 0} can each occur twice in the table below.
        TSBool m_bOverlay;
        // Sends the bitmap to the header window, a separate window that the list is asked for at
        // each access. It is tested before m_bOverlay, so a header row is treated as an image.
        TSBool m_bHeader;
    };
    // Indexed by eEListImage, so the rows must follow the order of that enum. The hot row is the
    // same element as the report item, 19, in state 1 instead of 0.
    constexpr SListImagePlace s_aListImagePlaces[eCGuiListCtrl2::eEListImage_Count] = {
        {17, 0, TSFalse, TSFalse}, // icon item
        {18, 0, TSFalse, TSFalse}, // list item
        {22, 0, TSFalse, TSFalse}, // small icon item
        {8, 0, TSFalse, TSTrue},   // header item
        {9, 0, TSFalse, TSTrue},   // header divider
        {19, 0, TSFalse, TSFalse}, // report item
        {19, 1, TSFalse, TSFalse}, // hot row
        {20, 0, TSFalse, TSFalse}, // report sub-item
        {21, 0, TSFalse, TSFalse}, // report column
        {19, 0, TSTrue, TSFalse},  // report focus overlay
        {23, 0, TSFalse, TSFalse}, // tile item
        {24, 0, TSFalse, TSFalse}, // tile sub-item
        {23, 0, TSTrue, TSFalse},  // tile focus overlay
    };

    // eEListViewAlign 0..8 as the module's codes.
    constexpr TSU32 s_aListAlignCodes[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};

    // The user grid's flags.
    constexpr TSU32 s_u32UGTileSizeBits   = 0x003;
    // The same two-bit mode as the tile size bits, four places higher; the icon size accessors
    // shift by 4 to reach it.
    constexpr TSU32 s_u32UGIconSizeBits   = 0x030;
    // A field of three bits holding one of the layout values below, not three separate switches.
    // It must be cleared as a whole before a new value goes in.
    constexpr TSU32 s_u32UGItemLayoutBits = 0x700;
    constexpr TSU32 s_u32UGNoLabel        = 0x2000;
    constexpr TSU32 s_u32UGPartialCols    = 0x10000;
    constexpr TSU32 s_u32UGPartialRows    = 0x20000;
    constexpr TSU32 s_u32UGNoEmptyCols    = 0x40000;
    constexpr TSU32 s_u32UGNoEmptyRows    = 0x80000;
    constexpr TSU32 s_u32UGSnapCols       = 0x100000;
    constexpr TSU32 s_u32UGSnapRows       = 0x200000;
    constexpr TSU32 s_u32UGNoWrapNext     = 0x400000;
    constexpr TSU32 s_u32UGVertical       = 0x1000000;
    // eEListViewItemLayout 0..4 as layout bits.
    constexpr TSU32 s_aListLayoutBits[] = {0x000, 0x300, 0x100, 0x200, 0x400};

    // Null when the holder has no bitmap, which the setters pass on so that the element's old
    // picture goes.
    IRKGuiBitmap2 * ListHolderBitmap(eCGuiBitmapProxy2 const & a_Holder)
    {
        eCDeferredGuiBitmap2 * pBitmap = a_Holder.GetBitmap();
        return pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr;
    }

    // Takes the header as the list reported it, which may be null, and answers null for an index
    // outside its elements.
    IRKGuiElement2 * ListHeaderElement(IRKGuiWnd2 * a_pHeader, TSI32 a_iElement)
    {
        if (!a_pHeader || a_iElement < 0 || a_iElement >= a_pHeader->GetElementCount())
            return nullptr;
        return a_pHeader->GetElement(static_cast<TSU32>(a_iElement));
    }

    // Copies the four edges in the order left, top, right, bottom. For margins and insets these
    // are four separate distances and not corners, so no width is derived from them.
    bCRect ListRect(tagRECT const & a_Rect)
    {
        return bCRect(a_Rect.left, a_Rect.top, a_Rect.right, a_Rect.bottom);
    }

    tagRECT ListRecord(bCRect const & a_Rect)
    {
        tagRECT Rect{};
        Rect.left   = a_Rect.GetLeft();
        Rect.top    = a_Rect.GetTop();
        Rect.right  = a_Rect.GetRight();
        Rect.bottom = a_Rect.GetBottom();
        return Rect;
    }

    // The container is filled by assignment from a plain enum value; the helper lets getters
    // return one in a single expression.
    template <class ENUM> bTPropertyContainer<ENUM> ListEnum(ENUM a_enuValue)
    {
        bTPropertyContainer<ENUM> enuOut;
        enuOut = a_enuValue;
        return enuOut;
    }

    // Values 1 to 3 of a size mode; anything else is 0.
    TSU32 ListSizeMode(TSI32 a_iValue)
    {
        // 2 stays 2, while 0, -1 and 7 all give 0. The result thus fits into two bits and cannot
        // spill into neighbouring flags when it is shifted or combined.
        return a_iValue >= 1 && a_iValue <= 3 ? static_cast<TSU32>(a_iValue) : 0;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiListCtrl2, eCGuiFrame2)
{
    typedef eCGuiListCtrl2 L;
// Written without a closing semicolon so that the result can be continued: View appends its value
// names with AddEnumValue, and the name macros below receive the entire registration as their
// argument.
#define TS_LIST_FUNC(NAME, CATEGORY)                                                                                   \
    TS_PROPERTY_FUNC(L, Get##NAME, Set##NAME, #NAME, CATEGORY, "", bEPropertyType_Default, 0)
#define TS_LIST_IMAGE(NAME, CATEGORY)                                                                                  \
    TS_PROPERTY_FUNC_CONV(L, Get##NAME, Set##NAME, eCGuiBitmapTypeConverter, #NAME, CATEGORY, "",                      \
                          bEPropertyType_Default, 0)
// PROPERTY is used exactly once in the expansion. It is a registration call when used below, and a
// second use would register the property twice.
#define TS_LIST_TILESIZE_NAMES(PROPERTY)                                                                               \
    PROPERTY.AddEnumValue("eEListViewTileSize_AutoSize", eEListViewTileSize_AutoSize)                                  \
        .AddEnumValue("eEListViewTileSize_FixedWidth", eEListViewTileSize_FixedWidth)                                  \
        .AddEnumValue("eEListViewTileSize_FixedHeight", eEListViewTileSize_FixedHeight)                                \
        .AddEnumValue("eEListViewTileSize_FixedSize", eEListViewTileSize_FixedSize)
#define TS_LIST_ALIGN_NAMES(PROPERTY)                                                                                  \
    PROPERTY.AddEnumValue("eEListViewAlign_LeftTop", eEListViewAlign_LeftTop)                                          \
        .AddEnumValue("eEListViewAlign_CenterTop", eEListViewAlign_CenterTop)                                          \
        .AddEnumValue("eEListViewAlign_RightTop", eEListViewAlign_RightTop)                                            \
        .AddEnumValue("eEListViewAlign_LeftMiddle", eEListViewAlign_LeftMiddle)                                        \
        .AddEnumValue("eEListViewAlign_CenterMiddle", eEListViewAlign_CenterMiddle)                                    \
        .AddEnumValue("eEListViewAlign_RightMiddle", eEListViewAlign_RightMiddle)                                      \
        .AddEnumValue("eEListViewAlign_LeftBottom", eEListViewAlign_LeftBottom)                                        \
        .AddEnumValue("eEListViewAlign_CenterBottom", eEListViewAlign_CenterBottom)                                    \
        .AddEnumValue("eEListViewAlign_RightBottom", eEListViewAlign_RightBottom)
    TS_PROPERTY_FUNC_CONV(L, GetFntTileItem, SetFntTileItem, eCGuiFontTypeConverter, "FntTileItem", "Font", "",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(L, GetFntTileSubItem, SetFntTileSubItem, eCGuiFontTypeConverter, "FntTileSubItem", "Font", "",
                          bEPropertyType_Default, 0);
    TS_LIST_FUNC(OneClickActivate, "Input");
    TS_LIST_FUNC(TrackSelect, "Input");
    TS_LIST_FUNC(FullRowSelect, "Input");
    TS_LIST_FUNC(View, "Layout")
        .AddEnumValue("eEListView_Icon", eEListView_Icon)
        .AddEnumValue("eEListView_Details", eEListView_Details)
        .AddEnumValue("eEListView_SmallIcon", eEListView_SmallIcon)
        .AddEnumValue("eEListView_List", eEListView_List)
        .AddEnumValue("eEListView_Tile", eEListView_Tile)
        .AddEnumValue("eEListView_UserGrid", eEListView_UserGrid);
    // Both icon sizes are registered as members, not through accessors. Their names have to match
    // the strings OnNotifyPropertyValueChangedExitEx compares with, or a changed size would leave
    // the old image list in use.
    TS_PROPERTY_MEMBER(L, m_ptIconSizeLarge, "IconSizeLarge", "View.Icon", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(L, m_ptIconSizeSmall, "IconSizeSmall", "View.Icon", "", bEPropertyType_Category, 0);
    TS_LIST_FUNC(IconSpacing, "View.Icon");
    TS_LIST_FUNC(ItemSpacing, "View.Icon");
    TS_LIST_IMAGE(ImgIconItem, "View.Icon");
    TS_LIST_IMAGE(ImgListItem, "View.Icon");
    TS_LIST_IMAGE(ImgSmallIconItem, "View.Icon");
    TS_LIST_IMAGE(ImgHeaderItem, "View.Report");
    TS_LIST_IMAGE(ImgHeaderDivider, "View.Report");
    TS_LIST_IMAGE(ImgReportItem, "View.Report");
    TS_LIST_IMAGE(ImgHot, "View.Report");
    TS_LIST_IMAGE(ImgReportSubItem, "View.Report");
    TS_LIST_IMAGE(ImgReportColumn, "View.Report");
    TS_LIST_IMAGE(OvlReportFocus, "View.Report");
    TS_LIST_FUNC(LabelMargin, "View.Tile");
    TS_LIST_FUNC(TileSize, "View.Tile");
    TS_LIST_IMAGE(ImgTileItem, "View.Tile");
    TS_LIST_IMAGE(ImgTileSubItem, "View.Tile");
    TS_LIST_IMAGE(OvlTileFocus, "View.Tile");
    TS_LIST_TILESIZE_NAMES(TS_LIST_FUNC(TileSizeMode, "View.Tile"));
    TS_LIST_FUNC(UGLabelBorder, "View.UserGrid");
    TS_LIST_FUNC(UGItemBorder, "View.UserGrid");
    TS_LIST_FUNC(UGIconBorder, "View.UserGrid");
    TS_LIST_FUNC(UGIconSize, "View.UserGrid");
    TS_LIST_FUNC(UGTileSize, "View.UserGrid");
    TS_LIST_TILESIZE_NAMES(TS_LIST_FUNC(UGTileSizeMode, "View.UserGrid"));
    TS_LIST_FUNC(UGIconSizeMode, "View.UserGrid")
        .AddEnumValue("eEListViewIconSize_FromImageList", eEListViewIconSize_FromImageList)
        .AddEnumValue("eEListViewIconSize_FixedWidth", eEListViewIconSize_FixedWidth)
        .AddEnumValue("eEListViewIconSize_FixedHeight", eEListViewIconSize_FixedHeight)
        .AddEnumValue("eEListViewIconSize_FixedSize", eEListViewIconSize_FixedSize);
    TS_LIST_FUNC(UGItemLayoutMode, "View.UserGrid")
        .AddEnumValue("eEListViewItemLayout_LabelRight", eEListViewItemLayout_LabelRight)
        .AddEnumValue("eEListViewItemLayout_LabelBottom", eEListViewItemLayout_LabelBottom)
        .AddEnumValue("eEListViewItemLayout_LabelLeft", eEListViewItemLayout_LabelLeft)
        .AddEnumValue("eEListViewItemLayout_LabelTop", eEListViewItemLayout_LabelTop)
        .AddEnumValue("eEListViewItemLayout_NoSplit", eEListViewItemLayout_NoSplit);
    TS_LIST_ALIGN_NAMES(TS_LIST_FUNC(UGIconAlignMode, "View.UserGrid"));
    TS_LIST_ALIGN_NAMES(TS_LIST_FUNC(UGLabelAlignMode, "View.UserGrid"));
    TS_LIST_ALIGN_NAMES(TS_LIST_FUNC(UGSubLabelAlignMode, "View.UserGrid"));
    TS_LIST_FUNC(UGNumSubItems, "View.UserGrid");
    TS_LIST_FUNC(UGNumItemLines, "View.UserGrid");
    TS_LIST_FUNC(UGNumSubItemLines, "View.UserGrid");
    TS_LIST_FUNC(UGNoEmptyCols, "View.UserGrid");
    TS_LIST_FUNC(UGNoEmptyRows, "View.UserGrid");
    TS_LIST_FUNC(UGNoLabel, "View.UserGrid");
    TS_LIST_FUNC(UGNoWrapNext, "View.UserGrid");
    TS_LIST_FUNC(UGPartialCols, "View.UserGrid");
    TS_LIST_FUNC(UGPartialRows, "View.UserGrid");
    TS_LIST_FUNC(UGSnapCols, "View.UserGrid");
    TS_LIST_FUNC(UGSnapRows, "View.UserGrid");
    TS_LIST_FUNC(UGVertical, "View.UserGrid");
#undef TS_LIST_FUNC
#undef TS_LIST_IMAGE
#undef TS_LIST_TILESIZE_NAMES
#undef TS_LIST_ALIGN_NAMES
}

TSU32 eCGuiListCtrl2::AlignToCode(eEListViewAlign a_enuAlign)
{
    TSI32 const iIndex = static_cast<TSI32>(a_enuAlign);
    // The codes count columns in ones and rows in fours: index 5 is column 2 of row 1 and becomes
    // 2 + 4 = 6, and index 8 becomes 10. An index outside the table falls back to 0, the left top.
    return iIndex >= 0 && iIndex < static_cast<TSI32>(std::size(s_aListAlignCodes)) ? s_aListAlignCodes[iIndex] : 0;
}

eEListViewAlign eCGuiListCtrl2::CodeToAlign(TSU32 a_u32Code)
{
    // The reverse of AlignToCode by search, since the codes have gaps. 9 is found at index 7; 3
    // and 7 are not in the table and read as left top.
    for (TSI32 i = 0; i < static_cast<TSI32>(std::size(s_aListAlignCodes)); ++i)
        if (s_aListAlignCodes[i] == a_u32Code)
            return static_cast<eEListViewAlign>(i);
    return eEListViewAlign_LeftTop;
}

eCGuiListCtrl2::eCGuiListCtrl2() : m_ptIconSizeLarge(0, 0), m_ptIconSizeSmall(0, 0)
{
    // What property initialisation gives as well.
    SetAutoFocus(TSTrue);
}

// The two image lists are deliberately absent here. Each control releases the lists it points to,
// so a copied pointer without a reference of its own would be released twice.
eCGuiListCtrl2::eCGuiListCtrl2(eCGuiListCtrl2 const & a_Source)
    : eCGuiFrame2(a_Source), m_FntTileItem(a_Source.m_FntTileItem), m_FntTileSubItem(a_Source.m_FntTileSubItem),
      m_ptIconSizeLarge(a_Source.m_ptIconSizeLarge), m_ptIconSizeSmall(a_Source.m_ptIconSizeSmall)
{
    for (TSI32 i = 0; i < eEListImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
}

eCGuiListCtrl2 & eCGuiListCtrl2::operator=(eCGuiListCtrl2 const & a_Source)
{
    // Self-assignment stops before the frame base and the holders are assigned from themselves.
    if (this == &a_Source)
        return *this;
    eCGuiFrame2::operator=(a_Source);
    m_FntTileItem     = a_Source.m_FntTileItem;
    m_FntTileSubItem  = a_Source.m_FntTileSubItem;
    m_ptIconSizeLarge = a_Source.m_ptIconSizeLarge;
    m_ptIconSizeSmall = a_Source.m_ptIconSizeSmall;
    for (TSI32 i = 0; i < eEListImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
    return *this;
}

eCGuiListCtrl2::~eCGuiListCtrl2()
{
    // Gives back the references on both image lists and, if a window still exists, detaches them
    // from it.
    ReleaseImageLists();
}

TSBool eCGuiListCtrl2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    // Must outlive CreateWindowExW below, as Record points into its text.
    bCUnicodeString const strName(a_strName);
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = u"ListCtrl";
    Record.lpszName   = strName.GetText();
    Record.style      = s_u32ListCreateStyle;
    Record.dwExStyle  = 0;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = 400;
    Record.cy         = 300;
    Record.hwndParent = a_pParent;
    // For a child window this field is the control ID, not a menu.
    Record.hMenu      = reinterpret_cast<void *>(static_cast<std::uintptr_t>(s_u32ListNoLabel));
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiListCtrl2::GetWindowClass() const
{
    return bCUnicodeString(u"ListCtrl");
}

TSWChar const * eCGuiListCtrl2::GetWndClassName() const
{
    return u"ListCtrl";
}

TSU32 eCGuiListCtrl2::GetCreationStyle() const
{
    // A list made through the window base's creation has no caption.
    return 0;
}

void eCGuiListCtrl2::InitElements()
{
    // The frame's pictures are set first, then the list's own defaults. The two fonts go to
    // elements 23 and 24, which belong to the list.
    eCGuiFrame2::InitElements();
    SetFntTileItem(bCString("fnt_small"));
    SetFntTileSubItem(bCString("fnt_small"));
}

bEResult eCGuiListCtrl2::PostInitializeProperties()
{
    // The frame's step runs first, then the constructor's values are restored. With sizes of (0,
    // 0), EnsureImageLists makes no list until a real size is set.
    eCGuiFrame2::PostInitializeProperties();
    SetAutoFocus(TSTrue);
    m_ptIconSizeLarge = bCPoint(0, 0);
    m_ptIconSizeSmall = bCPoint(0, 0);
    return bEResult_Ok;
}

CFXListCtrl * eCGuiListCtrl2::GetListCtrl() const
{
    // Null is the sign for "no window" on which the methods below rely: they fetch the list
    // through here and leave early without one.
    return IsWindow() ? GetWndAs<CFXListCtrl>() : nullptr;
}

// --- fonts, input options, view ---------------------------------------------------------------

void eCGuiListCtrl2::SetTileFont(eCGuiFontProxy2 & a_Holder, TSI32 a_iElement, bCString const & a_strName)
{
    // Name first, then the font, so that the element receives the font of the new name; null goes
    // through if there is none. The holder keeps the name even without a window, whereas the font
    // getters ask the element.
    a_Holder.SetName(a_strName);
    eCDeferredGuiFont2 * pFont = a_Holder.GetFont();
    SetElementFont(a_iElement, pFont ? static_cast<IRKGuiFont2 *>(pFont) : nullptr);
}

bCString eCGuiListCtrl2::GetFntTileItem() const
{
    return GetElementFont(s_iListTileItemElement);
}

void eCGuiListCtrl2::SetFntTileItem(bCString const & a_strName)
{
    SetTileFont(m_FntTileItem, s_iListTileItemElement, a_strName);
}

bCString eCGuiListCtrl2::GetFntTileSubItem() const
{
    return GetElementFont(s_iListTileSubItemElement);
}

void eCGuiListCtrl2::SetFntTileSubItem(bCString const & a_strName)
{
    SetTileFont(m_FntTileSubItem, s_iListTileSubItemElement, a_strName);
}

TSBool eCGuiListCtrl2::GetExtendedStyle(TSU32 a_u32Bit) const
{
    // True if any bit of the argument is set. That equals an exact test because the callers pass a
    // single style bit each.
    return IsWindow() && (static_cast<TSU32>(SendMessageW(LVM_GETEXTENDEDLISTVIEWSTYLE)) & a_u32Bit) != 0;
}

void eCGuiListCtrl2::SetExtendedStyle(TSU32 a_u32Bit, TSBool a_bOn)
{
    // The first value says which bits may change and the second how they end up. For the full-row
    // bit 0x20, switching on sends (0x20, 0x20) and switching off sends (0x20, 0). A first value
    // of 0 would instead replace the complete extended style.
    if (IsWindow())
        SendMessageW(LVM_SETEXTENDEDLISTVIEWSTYLE, a_u32Bit, a_bOn ? a_u32Bit : 0);
}

TSBool eCGuiListCtrl2::GetOneClickActivate() const
{
    return GetExtendedStyle(LVS_EX_ONECLICKACTIVATE);
}

void eCGuiListCtrl2::SetOneClickActivate(TSBool const & a_bOn)
{
    SetExtendedStyle(LVS_EX_ONECLICKACTIVATE, a_bOn);
}

TSBool eCGuiListCtrl2::GetTrackSelect() const
{
    return GetExtendedStyle(LVS_EX_TRACKSELECT);
}

void eCGuiListCtrl2::SetTrackSelect(TSBool const & a_bOn)
{
    SetExtendedStyle(LVS_EX_TRACKSELECT, a_bOn);
}

TSBool eCGuiListCtrl2::GetFullRowSelect() const
{
    return GetExtendedStyle(LVS_EX_FULLROWSELECT);
}

void eCGuiListCtrl2::SetFullRowSelect(TSBool const & a_bOn)
{
    SetExtendedStyle(LVS_EX_FULLROWSELECT, a_bOn);
}

bTPropertyContainer<eEListView> eCGuiListCtrl2::GetView() const
{
    CFXListCtrl * pList = GetListCtrl();
    // The module's view number is cast straight to eEListView, so the enum must keep the module's
    // numbering. Without a window the icon view is reported.
    return ListEnum(pList ? static_cast<eEListView>(pList->GetView()) : eEListView_Icon);
}

void eCGuiListCtrl2::SetView(bTPropertyContainer<eEListView> const & a_enuView)
{
    if (CFXListCtrl * pList = GetListCtrl())
        pList->SetView(static_cast<TSI32>(a_enuView.GetValue()));
}

// --- icon sizes and image lists ---------------------------------------------------------------------

void eCGuiListCtrl2::SetIconSizeLarge(bCPoint const & a_Size)
{
    // The member is changed between the two notifications, so whoever handles the exit sees the
    // new size. The name is the key by which the exit handler finds the image list to drop.
    NotifyPropertyValueChangedEnterEx("IconSizeLarge", TSFalse);
    m_ptIconSizeLarge = a_Size;
    NotifyPropertyValueChangedExitEx("IconSizeLarge", TSFalse);
}

void eCGuiListCtrl2::SetIconSizeSmall(bCPoint const & a_Size)
{
    NotifyPropertyValueChangedEnterEx("IconSizeSmall", TSFalse);
    m_ptIconSizeSmall = a_Size;
    NotifyPropertyValueChangedExitEx("IconSizeSmall", TSFalse);
}

TSBool eCGuiListCtrl2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values that arrive from a stream go to the frame's handling and do not cost the control its
    // image lists.
    if (a_pcName && !a_bFromStream)
    {
        bCString const      strName(a_pcName);
        // A pointer to the member and not to the list, so that one piece of code can both release
        // the list and clear the member. Any other name gives null and is left to the frame.
        eCGuiBitmapList2 ** ppList = strName == "IconSizeLarge"   ? &m_pNormalList
                                     : strName == "IconSizeSmall" ? &m_pSmallList
                                                                  : nullptr;
        if (ppList)
        {
            // The window keeps showing the old list until a new one
            // replaces it.
            if (*ppList)
                (*ppList)->Release();
            *ppList = nullptr;
            // Handled here, so the frame's handler is not called for the two icon sizes. The
            // replacement list is made by EnsureImageLists, the next time SetItemCount changes the
            // count to something above zero.
            return TSTrue;
        }
    }
    return eCGuiFrame2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Makes whichever of the two lists is missing and can be made. A list that could not be made is
// just left out and the answer is still true, so callers must look at the members to learn what
// exists.
TSBool eCGuiListCtrl2::EnsureImageLists()
{
    if (!IsWindow())
        return TSTrue;
    struct SListSlot
    {
        eCGuiBitmapList2 ** m_ppList;
        bCPoint const *     m_pSize;
        TSI32               m_iIndex;
    };
    // Ties each member to its icon size and to the window's index for it. Small icons go first,
    // but neither slot depends on the other.
    SListSlot const aSlots[] = {{&m_pSmallList, &m_ptIconSizeSmall, s_iListSmallImages},
                                {&m_pNormalList, &m_ptIconSizeLarge, s_iListNormalImages}};
    for (SListSlot const & Slot : aSlots)
    {
        // An existing list is kept as it is, which makes repeated calls cheap. A size counts as
        // unset if either side is 0, so (32, 0) makes no list.
        if (*Slot.m_ppList || Slot.m_pSize->GetX() == 0 || Slot.m_pSize->GetY() == 0)
            continue;
        // The reference that comes with the new object is kept in the member and given back by
        // ReleaseImageLists or by a change of icon size.
        eCGuiBitmapList2 * pList = static_cast<eCGuiBitmapList2 *>(eCGuiBitmapList2::CreateObject());
        if (!pList)
            continue;
        // Set before the window gets the list, so the window never sees it without its size.
        pList->SetIconSize(*Slot.m_pSize);
        *Slot.m_ppList = pList;
        // The message carries a bare address, so the pointer is converted to the interface first.
        // The address of the whole object may differ from that of its IRKGuiImageList2 part.
        SendMessageW(LVM_SETIMAGELIST, static_cast<WPARAM>(Slot.m_iIndex),
                     reinterpret_cast<LPARAM>(static_cast<IRKGuiImageList2 *>(pList)));
    }
    return TSTrue;
}

void eCGuiListCtrl2::ReleaseImageLists()
{
    // These are the object's own references. The window may still be using the lists at this point
    // and is told to let go of them below.
    if (m_pSmallList)
        m_pSmallList->Release();
    if (m_pNormalList)
        m_pNormalList->Release();
    // Cleared so that a second call releases nothing twice and EnsureImageLists starts afresh.
    m_pSmallList  = nullptr;
    m_pNormalList = nullptr;
    if (CFXListCtrl * pList = GetListCtrl())
    {
        // Without this the window would go on showing lists the control no longer tracks. It also
        // detaches lists that were set by CreateTestImages and are not in the members.
        pList->SetImageList(nullptr, s_iListSmallImages);
        pList->SetImageList(nullptr, s_iListNormalImages);
    }
}

// Nothing to do at this level. SetItemCount calls it with the item count and the number of extra
// entries once the image lists have their size: with 10 and 3, the entries meant are 10 to 12.
void eCGuiListCtrl2::OnUpdateOverlays(TSI32, TSI32) {}

// --- images ------------------------------------------------------------------------------------------

bCString eCGuiListCtrl2::GetListImage(eEListImage a_enuImage) const
{
    // A cast integer could otherwise read past the table, so the count value and everything beyond
    // it give an empty name.
    if (a_enuImage < 0 || a_enuImage >= eEListImage_Count)
        return bCString();
    SListImagePlace const & Place = s_aListImagePlaces[a_enuImage];
    // The header's elements live in another window, so this question has to come before the choice
    // between overlay and image, both of which address the list itself.
    if (Place.m_bHeader)
        return GetHeaderImage(Place.m_iElement, Place.m_iState);
    return Place.m_bOverlay ? GetOverlay(Place.m_iElement, Place.m_iState) : GetImage(Place.m_iElement, Place.m_iState);
}

void eCGuiListCtrl2::SetListImage(eEListImage a_enuImage, bCString const & a_strName)
{
    if (a_enuImage < 0 || a_enuImage >= eEListImage_Count)
        return;
    eCGuiBitmapProxy2 & Holder = m_aImages[a_enuImage];
    // Kept in any case, window or not; the calls below take care of a missing window or element on
    // their own or through the base. Reading it back by GetListImage asks the element, not this
    // holder.
    Holder.SetName(a_strName);
    SListImagePlace const & Place   = s_aListImagePlaces[a_enuImage];
    IRKGuiBitmap2 *         pBitmap = ListHolderBitmap(Holder);
    // The branches must test the flags in the same order as GetListImage, or a picture would be
    // written to one place and read from another.
    if (Place.m_bHeader)
        SetHeaderImage(Place.m_iElement, Place.m_iState, pBitmap);
    else if (Place.m_bOverlay)
        SetOverlay(Place.m_iElement, Place.m_iState, pBitmap);
    else
        SetImage(Place.m_iElement, Place.m_iState, pBitmap);
}

bCString eCGuiListCtrl2::GetListImageHolderName(eEListImage a_enuImage) const
{
    // Answers from the holder, so it gives the name even before a window exists or when no bitmap
    // belongs to it.
    return a_enuImage >= 0 && a_enuImage < eEListImage_Count ? m_aImages[a_enuImage].GetName() : bCString();
}

bCString eCGuiListCtrl2::GetHeaderImage(TSI32 a_iElement, TSI32 a_iState) const
{
    if (!IsWindow())
        return bCString();
    // The header is asked for each time and not remembered. The answer is an address carried in an
    // integer; if the list has no header it is 0, which ListHeaderElement turns into null.
    IRKGuiElement2 * pElement =
        ListHeaderElement(reinterpret_cast<IRKGuiWnd2 *>(SendMessageW(LVM_GETHEADER)), a_iElement);
    SRKGuiElementState State{};
    // Each test protects the next: no element, no valid state index, no state read, no picture.
    // Any of them gives an empty name.
    if (!pElement || a_iState < 0 || !pElement->GetState(static_cast<TSU32>(a_iState), &State) || !State.m_pImage)
        return bCString();
    return State.m_pImage->GetBitmapNameA();
}

void eCGuiListCtrl2::SetHeaderImage(TSI32 a_iElement, TSI32 a_iState, IRKGuiBitmap2 * a_pBitmap)
{
    if (!IsWindow())
        return;
    IRKGuiElement2 * pElement =
        ListHeaderElement(reinterpret_cast<IRKGuiWnd2 *>(SendMessageW(LVM_GETHEADER)), a_iElement);
    SRKGuiElementState State{};
    // The current state is fetched before the picture is exchanged, since SetState writes the full
    // record and the other settings in it must survive.
    if (!pElement || a_iState < 0 || !pElement->GetState(static_cast<TSU32>(a_iState), &State))
        return;
    State.m_pImage = a_pBitmap;
    pElement->SetState(static_cast<TSU32>(a_iState), &State);
}

// --- tile view ------------------------------------------------------------------------------------------

bCRect eCGuiListCtrl2::GetLabelMargin() const
{
    CFXListCtrl *        pList = GetListCtrl();
    tagUI_LVTILEVIEWINFO Info{};
    // The record's size and the mask must be set before the call: the mask names the part being
    // asked for, here just the label margin.
    Info.cbSize = sizeof(Info);
    Info.dwMask = LVTVIM_LABELMARGIN;
    if (!pList || !pList->GetTileViewInfo(&Info))
        return bCRect(0, 0, 0, 0);
    return ListRect(Info.rcLabelMargin);
}

void eCGuiListCtrl2::SetLabelMargin(bCRect const & a_Margin)
{
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return;
    tagUI_LVTILEVIEWINFO Info{};
    Info.cbSize        = sizeof(Info);
    // With this mask alone, the zeros in the rest of the record do not reach the tile size or its
    // mode.
    Info.dwMask        = LVTVIM_LABELMARGIN;
    Info.rcLabelMargin = ListRecord(a_Margin);
    pList->SetTileViewInfo(&Info);
}

bCPoint eCGuiListCtrl2::GetTileSize() const
{
    CFXListCtrl *        pList = GetListCtrl();
    tagUI_LVTILEVIEWINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.dwMask = LVTVIM_TILESIZE;
    // Without a window, or if the list refuses, the size reads as (0, 0), the same as an automatic
    // size.
    if (!pList || !pList->GetTileViewInfo(&Info))
        return bCPoint(0, 0);
    return bCPoint(Info.sizeTile.cx, Info.sizeTile.cy);
}

void eCGuiListCtrl2::SetTileSize(bCPoint const & a_Size)
{
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return;
    tagUI_LVTILEVIEWINFO Info{};
    Info.cbSize      = sizeof(Info);
    Info.dwMask      = LVTVIM_TILESIZE;
    Info.sizeTile.cx = a_Size.GetX();
    Info.sizeTile.cy = a_Size.GetY();
    // Size and mode share one mask, so setting the size also decides the mode. (120, 80) fixes
    // both directions, while (120, 0) gives flags 0 and leaves the tile to size itself. To fix one
    // direction, set the size first and the mode afterwards.
    Info.dwFlags     = a_Size.GetX() != 0 && a_Size.GetY() != 0 ? (LVTVIF_FIXEDWIDTH | LVTVIF_FIXEDHEIGHT) : 0;
    pList->SetTileViewInfo(&Info);
}

bTPropertyContainer<eEListViewTileSize> eCGuiListCtrl2::GetTileSizeMode() const
{
    CFXListCtrl *        pList = GetListCtrl();
    tagUI_LVTILEVIEWINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.dwMask = LVTVIM_TILESIZE;
    if (!pList || !pList->GetTileViewInfo(&Info))
        return ListEnum(eEListViewTileSize_AutoSize);
    // The lowest two bits are the mode: 1 fixes the width, 2 the height, 3 both, 0 neither. Higher
    // flags are cut off before the cast.
    return ListEnum(static_cast<eEListViewTileSize>(Info.dwFlags & 0x3));
}

void eCGuiListCtrl2::SetTileSizeMode(bTPropertyContainer<eEListViewTileSize> const & a_enuMode)
{
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return;
    tagUI_LVTILEVIEWINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.dwMask = LVTVIM_TILESIZE;
    // Read first because the mask below covers size and flags together. A record with just the new
    // mode in it would reset the tile size to (0, 0).
    if (!pList->GetTileViewInfo(&Info))
        return;
    Info.dwMask  = LVTVIM_TILESIZE;
    // Replaces the two mode bits and keeps the higher ones: flags of 0x3 with mode 1 become 0x1.
    // ListSizeMode turns an unknown mode into 0.
    Info.dwFlags = (Info.dwFlags & ~0x3u) | ListSizeMode(static_cast<TSI32>(a_enuMode.GetValue()));
    pList->SetTileViewInfo(&Info);
}

// --- user grid --------------------------------------------------------------------------------------------

TSBool eCGuiListCtrl2::GetUserGrid(TSU32 a_u32Mask, tagUI_LVUSERGRIDINFO & a_Info) const
{
    // The caller's record is wiped first, so callers can pass one that was never initialised. On
    // false its fields hold nothing of use, and the getters return their defaults instead.
    a_Info        = tagUI_LVUSERGRIDINFO{};
    a_Info.cbSize = sizeof(tagUI_LVUSERGRIDINFO);
    a_Info.mask   = a_u32Mask;
    return IsWindow() && SendMessageW(LVM_GETUSERGRIDINFO, 0, reinterpret_cast<LPARAM>(&a_Info)) != 0;
}

void eCGuiListCtrl2::SetUserGrid(TSU32 a_u32Mask, tagUI_LVUSERGRIDINFO & a_Info)
{
    if (!IsWindow())
        return;
    // Size and mask are filled in here, so callers supply just the fields their mask covers. A
    // mask that covers more fields than the caller has filled would write zeros into the others.
    a_Info.cbSize = sizeof(tagUI_LVUSERGRIDINFO);
    a_Info.mask   = a_u32Mask;
    SendMessageW(LVM_SETUSERGRIDINFO, 0, reinterpret_cast<LPARAM>(&a_Info));
}

// The setters here and in the size macro may start from an empty record, since each mask covers
// nothing but the field being set. The count macro further down cannot: its three counts share
// LVUGIF_LINES, so it reads them first, changes one and writes them all back.
#define TS_LIST_UG_RECT(NAME, MASK, FIELD)                                                                             \
    bCRect eCGuiListCtrl2::Get##NAME() const                                                                           \
    {                                                                                                                  \
        tagUI_LVUSERGRIDINFO Info;                                                                                     \
        return GetUserGrid(MASK, Info) ? ListRect(Info.FIELD) : bCRect(0, 0, 0, 0);                                    \
    }                                                                                                                  \
    void eCGuiListCtrl2::Set##NAME(bCRect const & a_Rect)                                                              \
    {                                                                                                                  \
        tagUI_LVUSERGRIDINFO Info{};                                                                                   \
        Info.FIELD = ListRecord(a_Rect);                                                                               \
        SetUserGrid(MASK, Info);                                                                                       \
    }
// The property names and the record's names differ: the label border is the label inset, the item
// border the cell margin and the icon border the image inset.
TS_LIST_UG_RECT(UGLabelBorder, LVUGIF_LABELINSET, rcLabelInset)
TS_LIST_UG_RECT(UGItemBorder, LVUGIF_MARGIN, rcCellMargin)
TS_LIST_UG_RECT(UGIconBorder, LVUGIF_IMAGEINSET, rcImageInset)
#undef TS_LIST_UG_RECT

#define TS_LIST_UG_SIZE(NAME, MASK, FIELDX, FIELDY)                                                                    \
    bCPoint eCGuiListCtrl2::Get##NAME() const                                                                          \
    {                                                                                                                  \
        tagUI_LVUSERGRIDINFO Info;                                                                                     \
        return GetUserGrid(MASK, Info) ? bCPoint(Info.FIELDX, Info.FIELDY) : bCPoint(0, 0);                            \
    }                                                                                                                  \
    void eCGuiListCtrl2::Set##NAME(bCPoint const & a_Size)                                                             \
    {                                                                                                                  \
        tagUI_LVUSERGRIDINFO Info{};                                                                                   \
        Info.FIELDX = a_Size.GetX();                                                                                   \
        Info.FIELDY = a_Size.GetY();                                                                                   \
        SetUserGrid(MASK, Info);                                                                                       \
    }
TS_LIST_UG_SIZE(UGIconSize, LVUGIF_IMAGESIZE, cxImage, cyImage)
TS_LIST_UG_SIZE(UGTileSize, LVUGIF_CELLSIZE, cxCell, cyCell)
#undef TS_LIST_UG_SIZE

#define TS_LIST_UG_COUNT(NAME, FIELD)                                                                                  \
    TSI32 eCGuiListCtrl2::Get##NAME() const                                                                            \
    {                                                                                                                  \
        tagUI_LVUSERGRIDINFO Info;                                                                                     \
        return GetUserGrid(LVUGIF_LINES, Info) ? Info.FIELD : 0;                                                       \
    }                                                                                                                  \
    void eCGuiListCtrl2::Set##NAME(TSI32 const & a_iCount)                                                             \
    {                                                                                                                  \
        tagUI_LVUSERGRIDINFO Info;                                                                                     \
        if (!GetUserGrid(LVUGIF_LINES, Info))                                                                          \
            return;                                                                                                    \
        Info.FIELD = a_iCount;                                                                                         \
        SetUserGrid(LVUGIF_LINES, Info);                                                                               \
    }
TS_LIST_UG_COUNT(UGNumSubItems, cSubItemLines)
TS_LIST_UG_COUNT(UGNumItemLines, cItemTextLines)
TS_LIST_UG_COUNT(UGNumSubItemLines, cSubItemTextLines)
#undef TS_LIST_UG_COUNT

bTPropertyContainer<eEListViewAlign> eCGuiListCtrl2::GetUGIconAlignMode() const
{
    tagUI_LVUSERGRIDINFO Info;
    return ListEnum(GetUserGrid(LVUGIF_ALIGN, Info) ? CodeToAlign(Info.uImageAlign) : eEListViewAlign_LeftTop);
}

void eCGuiListCtrl2::SetUGIconAlignMode(bTPropertyContainer<eEListViewAlign> const & a_enuAlign)
{
    // An empty record will do, because the image alignment is the one field this class handles
    // under LVUGIF_ALIGN.
    tagUI_LVUSERGRIDINFO Info{};
    Info.uImageAlign = AlignToCode(a_enuAlign.GetValue());
    SetUserGrid(LVUGIF_ALIGN, Info);
}

bTPropertyContainer<eEListViewAlign> eCGuiListCtrl2::GetUGLabelAlignMode() const
{
    tagUI_LVUSERGRIDINFO Info;
    return ListEnum(GetUserGrid(LVUGIF_FORMAT, Info) ? CodeToAlign(Info.uItemFormat) : eEListViewAlign_LeftTop);
}

void eCGuiListCtrl2::SetUGLabelAlignMode(bTPropertyContainer<eEListViewAlign> const & a_enuAlign)
{
    tagUI_LVUSERGRIDINFO Info;
    // Label and sub-label formats travel together under LVUGIF_FORMAT. Reading both first keeps
    // the sub-label's alignment; if the read fails, nothing is written.
    if (!GetUserGrid(LVUGIF_FORMAT, Info))
        return;
    Info.uItemFormat = AlignToCode(a_enuAlign.GetValue());
    SetUserGrid(LVUGIF_FORMAT, Info);
}

bTPropertyContainer<eEListViewAlign> eCGuiListCtrl2::GetUGSubLabelAlignMode() const
{
    tagUI_LVUSERGRIDINFO Info;
    return ListEnum(GetUserGrid(LVUGIF_FORMAT, Info) ? CodeToAlign(Info.uSubItemFormat) : eEListViewAlign_LeftTop);
}

void eCGuiListCtrl2::SetUGSubLabelAlignMode(bTPropertyContainer<eEListViewAlign> const & a_enuAlign)
{
    tagUI_LVUSERGRIDINFO Info;
    // The counterpart for the other half of the pair: the label's format is read along and goes
    // back unchanged.
    if (!GetUserGrid(LVUGIF_FORMAT, Info))
        return;
    Info.uSubItemFormat = AlignToCode(a_enuAlign.GetValue());
    SetUserGrid(LVUGIF_FORMAT, Info);
}

TSU32 eCGuiListCtrl2::GetUGFlags() const
{
    tagUI_LVUSERGRIDINFO Info;
    // A failed read looks like "no flags set", so the flag getters answer false and the mode
    // getters give their value for 0.
    return GetUserGrid(LVUGIF_STYLE, Info) ? Info.style : 0;
}

void eCGuiListCtrl2::SetUGFlags(TSU32 a_u32Clear, TSU32 a_u32Set)
{
    tagUI_LVUSERGRIDINFO Info;
    if (!GetUserGrid(LVUGIF_STYLE, Info))
        return;
    // Clearing comes before setting, which lets a field of several bits be replaced. Style 0x2013
    // with clear 0x030 and set 0x020 becomes 0x2003 and then 0x2023. Bits to set should lie inside
    // the bits to clear, or old and new values mix.
    Info.style = (Info.style & ~a_u32Clear) | a_u32Set;
    SetUserGrid(LVUGIF_STYLE, Info);
}

TSBool eCGuiListCtrl2::GetUGFlag(TSU32 a_u32Bit) const
{
    return (GetUGFlags() & a_u32Bit) != 0;
}

void eCGuiListCtrl2::SetUGFlag(TSU32 a_u32Bit, TSBool a_bOn)
{
    // The bit is cleared in either case and put back if wanted, so repeating a call changes
    // nothing.
    SetUGFlags(a_u32Bit, a_bOn ? a_u32Bit : 0);
}

bTPropertyContainer<eEListViewTileSize> eCGuiListCtrl2::GetUGTileSizeMode() const
{
    return ListEnum(static_cast<eEListViewTileSize>(GetUGFlags() & s_u32UGTileSizeBits));
}

void eCGuiListCtrl2::SetUGTileSizeMode(bTPropertyContainer<eEListViewTileSize> const & a_enuMode)
{
    SetUGFlags(s_u32UGTileSizeBits, ListSizeMode(static_cast<TSI32>(a_enuMode.GetValue())));
}

bTPropertyContainer<eEListViewIconSize> eCGuiListCtrl2::GetUGIconSizeMode() const
{
    // The field is moved down to 0..3 after masking: 0x20 reads as 2. Without the mask, layout and
    // other higher flags would end up in the enum value.
    return ListEnum(static_cast<eEListViewIconSize>((GetUGFlags() & s_u32UGIconSizeBits) >> 4));
}

void eCGuiListCtrl2::SetUGIconSizeMode(bTPropertyContainer<eEListViewIconSize> const & a_enuMode)
{
    // Limited to 0..3 before the shift, so the result stays within 0x030: mode 3 becomes 0x30.
    SetUGFlags(s_u32UGIconSizeBits, ListSizeMode(static_cast<TSI32>(a_enuMode.GetValue())) << 4);
}

bTPropertyContainer<eEListViewItemLayout> eCGuiListCtrl2::GetUGItemLayoutMode() const
{
    // The layout bits do not rise with the enum, so the value is searched for and not calculated:
    // 0x100 is found at index 2 and 0x300 at index 1. A combination outside the table, such as
    // 0x500, reads as label right.
    TSU32 const u32Bits = GetUGFlags() & s_u32UGItemLayoutBits;
    for (TSI32 i = 0; i < static_cast<TSI32>(std::size(s_aListLayoutBits)); ++i)
        if (s_aListLayoutBits[i] == u32Bits)
            return ListEnum(static_cast<eEListViewItemLayout>(i));
    return ListEnum(eEListViewItemLayout_LabelRight);
}

void eCGuiListCtrl2::SetUGItemLayoutMode(bTPropertyContainer<eEListViewItemLayout> const & a_enuMode)
{
    TSI32 const iIndex = static_cast<TSI32>(a_enuMode.GetValue());
    // An index outside the table gives 0, the bits of the first layout, so no stray bits enter the
    // style.
    TSU32 const u32Bits =
        iIndex >= 0 && iIndex < static_cast<TSI32>(std::size(s_aListLayoutBits)) ? s_aListLayoutBits[iIndex] : 0;
    SetUGFlags(s_u32UGItemLayoutBits, u32Bits);
}

// Each switch is a single bit of the user-grid style. A setter reads the style, changes its bit
// and writes it back, so switches can be set in any order without disturbing each other or the
// modes.
#define TS_LIST_UG_FLAG(NAME, BIT)                                                                                     \
    TSBool eCGuiListCtrl2::Get##NAME() const                                                                           \
    {                                                                                                                  \
        return GetUGFlag(BIT);                                                                                         \
    }                                                                                                                  \
    void eCGuiListCtrl2::Set##NAME(TSBool const & a_bOn)                                                               \
    {                                                                                                                  \
        SetUGFlag(BIT, a_bOn);                                                                                         \
    }
TS_LIST_UG_FLAG(UGNoEmptyCols, s_u32UGNoEmptyCols)
TS_LIST_UG_FLAG(UGNoEmptyRows, s_u32UGNoEmptyRows)
TS_LIST_UG_FLAG(UGNoLabel, s_u32UGNoLabel)
TS_LIST_UG_FLAG(UGNoWrapNext, s_u32UGNoWrapNext)
TS_LIST_UG_FLAG(UGPartialCols, s_u32UGPartialCols)
TS_LIST_UG_FLAG(UGPartialRows, s_u32UGPartialRows)
TS_LIST_UG_FLAG(UGSnapCols, s_u32UGSnapCols)
TS_LIST_UG_FLAG(UGSnapRows, s_u32UGSnapRows)
TS_LIST_UG_FLAG(UGVertical, s_u32UGVertical)
#undef TS_LIST_UG_FLAG

// --- items ----------------------------------------------------------------------------------------------------

TSI32 eCGuiListCtrl2::GetItemCount() const
{
    CFXListCtrl * pList = GetListCtrl();
    // -1 tells a missing window from an empty list, which gives 0.
    return pList ? pList->GetItemCount() : -1;
}

TSI32 eCGuiListCtrl2::GetSelectionIndex() const
{
    CFXListCtrl * pList = GetListCtrl();
    // This is the list's selection mark, a single index, and not a list of the selected items. -1
    // stands for no mark as well as for no window.
    return pList ? pList->GetSelectionMark() : -1;
}

TSI32 eCGuiListCtrl2::SetSelectionIndex(TSI32 a_iIndex)
{
    CFXListCtrl * pList = GetListCtrl();
    return pList ? pList->SetSelectionMark(a_iIndex) : -1;
}

TSBool eCGuiListCtrl2::GetItem(tagUI_LVITEMW & a_Item) const
{
    CFXListCtrl * pList = GetListCtrl();
    return pList && pList->GetItem(&a_Item);
}

TSBool eCGuiListCtrl2::SetItem(tagUI_LVITEMW & a_Item)
{
    CFXListCtrl * pList = GetListCtrl();
    return pList && pList->SetItem(&a_Item);
}

// Updates rows from an array but sets just those the list does not already show. In each round it
// asks how many of the next entries match, skips them and sets the one after. If the question
// cannot be put, each entry is simply set.
void eCGuiListCtrl2::RefillItems(tagUI_LVITEMW * a_pItems, TSI32 a_iCount)
{
    TSI32 i = 0;
    // A null array or a count of zero or less ends the call before the window is touched.
    while (a_pItems && i < a_iCount)
    {
        // Asked anew after every set: the window's handlers may have ended
        // the window or put a procedure in front of it. The match goes to
        // the list's own class procedure: it is a question, not a message
        // any procedure of the window is meant to see.
        IRKGuiWnd2 * pHandle = IsWindow() ? GetHandle() : nullptr;
        CFXGui *     pGui    = CFXGui::GetInstance();
        // The shortcut is taken only while this object is itself the window's message procedure.
        // If another one stands in front, asking the class procedure would bypass it, so the items
        // are set the ordinary way.
        if (pHandle && pGui && pHandle->GetMsgProc() == static_cast<IRKGuiMsgProc2 *>(this))
        {
            // Asks about the remaining entries, starting with the current one. The array is passed
            // by address, so it must stay valid and unchanged in length for the whole call.
            LRESULT const lMatched = pGui->DefMsgProcW(pHandle, LVM_MATCHITEMW, static_cast<WPARAM>(a_iCount - i),
                                                       reinterpret_cast<LPARAM>(a_pItems + i));
            // The answer is limited to what is left. With 10 entries and i at 4, an answer of 3
            // moves i to 7; an answer of 50 moves it to 10 and not beyond the array.
            if (lMatched > 0)
                i += static_cast<TSI32>(std::min<LRESULT>(lMatched, a_iCount - i));
        }
        // After a complete match nothing is left to set. Otherwise one entry is set and i moves
        // on, even if SetItem fails, so the loop always comes to an end.
        if (i < a_iCount)
            SetItem(a_pItems[i++]);
    }
}

TSBool eCGuiListCtrl2::InsertItem(tagUI_LVITEMW & a_Item)
{
    CFXListCtrl * pList = GetListCtrl();
    // The list answers with the new item's index, and -1 means failure. Index 0 is a success, so
    // the number must not be used as a truth value directly.
    return pList && pList->InsertItem(&a_Item) != -1;
}

TSBool eCGuiListCtrl2::GetItemText(TSI32 a_iItem, bCUnicodeString & a_strText) const
{
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return TSFalse;
    // The list is asked for at most 256 units, and its buffer holds one
    // more that always stays a terminator: a row written to the full
    // capacity without one is cut there instead of read past the end.
    TSWChar       aBuffer[s_iListTextUnits + 1] = {};
    tagUI_LVITEMW Item{};
    Item.mask                 = LVIF_TEXT;
    Item.iItem                = a_iItem;
    Item.iSubItem             = 0;
    Item.pszText              = aBuffer;
    Item.cchTextMax           = s_iListTextUnits;
    // The list may redirect pszText to text of its own instead of filling the buffer, so the
    // pointer is looked at again below.
    TSBool const bResult      = pList->GetItem(&Item);
    aBuffer[s_iListTextUnits] = 0;
    // A null pointer after the call falls back to the local buffer, which was zeroed and so gives
    // an empty text if nothing was written.
    TSWChar const * pText     = Item.pszText ? Item.pszText : aBuffer;
    TSI32           iLength   = 0;
    // The limit applies to a redirected text as well: anything beyond 256 units is cut off, and no
    // terminator is needed within them.
    while (iLength < s_iListTextUnits && pText[iLength] != 0)
        ++iLength;
    // The output is assigned even when the call failed, so callers must go by the result and not
    // by whether the text is empty.
    a_strText = bCUnicodeString(pText, iLength);
    return bResult;
}

void eCGuiListCtrl2::SetItemCount(TSI32 a_iCount, TSI32 a_iOverlayCount)
{
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return;
    // Done before the count is compared, so a call with the same count still removes the mark.
    pList->SetSelectionMark(-1);
    // An unchanged count ends here: image lists, their entries and the overlays stay as they are,
    // even if a different overlay count was passed.
    if (a_iCount == pList->GetItemCount())
        return;
    // Zero and negative counts both empty the list. The image lists go too and are made again when
    // items return.
    if (a_iCount <= 0)
    {
        pList->SetItemCount(0, s_u32ListNoScroll);
        ReleaseImageLists();
        return;
    }
    pList->SetItemCount(a_iCount, s_u32ListNoScroll);
    // A negative overlay count is treated as none, so it cannot shrink the entries below the
    // number of items.
    TSI32 const iExtra = a_iOverlayCount > 0 ? a_iOverlayCount : 0;
    EnsureImageLists();
    // With neither list there are no entries to size. OnUpdateOverlays is skipped too, even if
    // overlays were asked for.
    if (!m_pSmallList && !m_pNormalList)
        return;
    // One entry per item, followed by the extra ones: 20 items and 3 overlays give 23 entries,
    // with the overlays at 20 to 22.
    TSI32 const iEntries = a_iCount + iExtra;
    // Both lists get the same length, because an item has one image index that serves whichever
    // list the view uses. One of them may be missing if its icon size is unset.
    for (eCGuiBitmapList2 * pImages : {m_pSmallList, m_pNormalList})
        if (pImages)
            pImages->AccessBitmaps().SetCount(iEntries);
    if (iExtra > 0)
        OnUpdateOverlays(a_iCount, iExtra);
}

// --- drag cursor, notifications, preview ------------------------------------------------------------------

IRKGuiCursor2 * eCGuiListCtrl2::CreateDragCursor(TSI32 a_iX, TSI32 a_iY)
{
    // The picture is taken from the normal list even when the list shows small icons. Each early
    // return below happens before the cursor is made, so none of them has anything to free.
    if (!m_pNormalList)
        return nullptr;
    TSI32 const iItem = GetSelectionIndex();
    if (iItem < 0)
        return nullptr;
    tagRECT IconRect{};
    // The message takes its question in the same record it answers in: left says which part of the
    // item is meant, and on return the record holds that part's rectangle.
    IconRect.left = LVIR_ICON;
    SendMessageW(LVM_GETITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&IconRect));
    tagUI_LVITEMW Item{};
    // The item is asked for its image index, as this need not equal its row.
    Item.mask  = LVIF_IMAGE;
    Item.iItem = iItem;
    if (!GetItem(Item))
        return nullptr;
    bTObjArray<eCGuiBitmapProxy2> const & arrEntries = m_pNormalList->GetBitmaps();
    // An item without an image can have a negative index, and an index may also lie past the
    // entries. Both give no cursor.
    if (Item.iImage < 0 || Item.iImage >= arrEntries.GetCount())
        return nullptr;
    eCGuiBitmapProxy2 const & Entry   = arrEntries[Item.iImage];
    eCDeferredGuiBitmap2 *    pBitmap = Entry.GetBitmap();
    // The entry may hold a name for which there is no bitmap; there would be no size to take then.
    if (!pBitmap)
        return nullptr;
    tagRECT BitmapRect{};
    pBitmap->GetBitmapRect(BitmapRect);
    eCGuiCursor2 *                       pCursor = new eCGuiCursor2;
    bTPropertyContainer<eEGuiCursorSize> enuSize;
    // The cursor takes the bitmap's own size, set below, in place of a standard cursor size.
    enuSize = eEGuiCursorSize_Independent;
    pCursor->SetCursorSize(enuSize);
    pCursor->SetImgImage(Entry.GetName());
    // Width and height are differences of edges, so a bitmap rectangle that does not begin at 0 is
    // measured correctly.
    pCursor->SetIconSize(bCPoint(BitmapRect.right - BitmapRect.left, BitmapRect.bottom - BitmapRect.top));
    // The grab point relative to the icon's corner: an x of 110 with the icon starting at 96 gives
    // 14, so the picture stays under the pointer where it was taken. The rectangle is in client
    // coordinates, and the arguments must be too.
    pCursor->SetHotSpot(bCPoint(a_iX - IconRect.left, a_iY - IconRect.top));
    // Nothing here keeps or releases the new cursor; it passes to the caller.
    return static_cast<IRKGuiCursor2 *>(pCursor);
}

TSBool eCGuiListCtrl2::OnWndNotify(tagUI_NMHDR *, LRESULT *)
{
    // Answers true for every notification and does not write a result.
    return TSTrue;
}

void eCGuiListCtrl2::OnEdit(TSBool a_bEditing)
{
    if (a_bEditing)
    {
        // The columns come first because the items fill sub-items 1 to 9, which need columns to
        // appear in. The image indices the items carry get their pictures from the last step.
        CreateTestColumns();
        CreateTestItems();
        CreateTestImages();
        return;
    }
    if (CFXListCtrl * pList = GetListCtrl())
    {
        // Leaving the editor removes the sample rows and the window's image lists. The columns
        // remain, and CreateTestColumns recognises them by the header's count the next time.
        pList->SetItemCount(0, 0);
        pList->SetImageList(nullptr, s_iListSmallImages);
        pList->SetImageList(nullptr, s_iListNormalImages);
    }
}

void eCGuiListCtrl2::CreateTestColumns()
{
    CFXListCtrl * pList   = GetListCtrl();
    IRKGuiWnd2 *  pHeader = pList ? reinterpret_cast<IRKGuiWnd2 *>(SendMessageW(LVM_GETHEADER)) : nullptr;
    // Columns that already exist are left alone, so real columns are not mixed with samples and
    // repeated editing does not add ten more.
    if (!pHeader || pHeader->SendMessageW(HDM_GETITEMCOUNT, 0, 0) > 0)
        return;
    // Whole-number division: a client width of 405 gives ten columns of 40, and the last 5 pixels
    // stay uncovered.
    TSI32 const iWidth = GetClientRect().GetWidth() / 10;
    for (TSI32 i = 0; i < 10; ++i)
    {
        char acText[32];
        std::snprintf(acText, sizeof(acText), "Column %d", i);
        // Column points into this string, so it is a named local that lives until InsertColumn has
        // returned.
        bCUnicodeString strText(acText);
        tagUI_LVCOLUMNW Column{};
        // Six bits for the six fields filled below; a field whose bit is missing would be ignored.
        Column.mask     = 0x3F;
        Column.fmt      = LVCFMT_LEFT;
        Column.cx       = iWidth;
        Column.pszText  = const_cast<TSWChar *>(strText.GetText());
        Column.iSubItem = i;
        // -1 for no image, since 0 would be the first picture of the list.
        Column.iImage   = -1;
        Column.iOrder   = i;
        pList->InsertColumn(i, &Column);
    }
}

void eCGuiListCtrl2::CreateTestItems()
{
    CFXListCtrl * pList = GetListCtrl();
    // A list that has items keeps them; the samples are for an empty one.
    if (!pList || pList->GetItemCount() > 0)
        return;
    for (TSI32 n = 0; n < 100; ++n)
    {
        char acText[64];
        std::snprintf(acText, sizeof(acText), "Item %03d", n);
        bCUnicodeString strText(acText);
        tagUI_LVITEMW   Item{};
        Item.mask    = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_GROUPID;
        Item.iItem   = n;
        Item.pszText = const_cast<TSWChar *>(strText.GetText());
        // Cycles through the five names in CreateTestImages: item 7 gets index 2, "icon_blue".
        // Changing the number of names means changing this 5 and the one for the sub-items.
        Item.iImage  = n % 5;
        // The preview's groups are any of three.
        Item.iGroupId     = static_cast<TSI32>(static_cast<TSF64>(std::rand() % 32768) / 32767.0 * 3.0);
        // The index given back is used for the sub-items and not n, because the list decides where
        // the item finally stands.
        TSI32 const iItem = pList->InsertItem(&Item);
        // An item that was not inserted is passed over, as its sub-items would otherwise be
        // written to a wrong row.
        if (iItem < 0)
            continue;
        // Sub-item 0 is the item itself, so the other nine of the ten columns are filled from 1.
        for (TSI32 s = 1; s <= 9; ++s)
        {
            // The buffer is reused here, which is possible because the item's own text has already
            // been handed over. The number shown is one below the column: sub-item 1 of item 7
            // reads "Item 007 (Sub 0)".
            std::snprintf(acText, sizeof(acText), "Item %03d (Sub %d)", n, s - 1);
            bCUnicodeString strSub(acText);
            tagUI_LVITEMW   Sub{};
            Sub.mask     = LVIF_TEXT | LVIF_IMAGE;
            Sub.iItem    = iItem;
            Sub.iSubItem = s;
            Sub.pszText  = const_cast<TSWChar *>(strSub.GetText());
            Sub.iImage   = n % 5;
            pList->SetItem(&Sub);
        }
    }
}

void eCGuiListCtrl2::CreateTestImages()
{
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return;
    // Five names for the image indices 0 to 4 of the sample items; their order decides which item
    // shows which picture.
    static char const * const s_apcNames[] = {"icon_red", "icon_green", "icon_blue", "icon_yellow", "icon_missing"};
    struct SListTestSlot
    {
        TSI32 m_iIndex;
        TSI32 m_iWidthMetric;
        TSI32 m_iHeightMetric;
    };
    // Pairs each list index with the system's size for that kind of icon, so the samples do not
    // depend on the control's own icon size properties.
    SListTestSlot const aSlots[] = {{s_iListSmallImages, SM_CXSMICON, SM_CYSMICON},
                                    {s_iListNormalImages, SM_CXICON, SM_CYICON}};
    for (SListTestSlot const & Slot : aSlots)
    {
        // A list the window already has stays, whether it came from EnsureImageLists or from an
        // earlier call.
        if (pList->GetImageList(Slot.m_iIndex))
            continue;
        eCGuiBitmapList2 * pImages = static_cast<eCGuiBitmapList2 *>(eCGuiBitmapList2::CreateObject());
        if (!pImages)
            continue;
        for (char const * pcName : s_apcNames)
            pImages->AccessBitmaps().Add(eCGuiBitmapProxy2(bCString(pcName)));
        // The size is set before the window takes the list. It comes from the system at this
        // moment and does not follow later changes.
        pImages->SetImageSize(bCPoint(GetSystemMetrics(Slot.m_iWidthMetric), GetSystemMetrics(Slot.m_iHeightMetric)));
        // The list goes to the window alone and not into m_pSmallList or m_pNormalList, so
        // ReleaseImageLists has no reference of its own to give back for it.
        pList->SetImageList(static_cast<IRKGuiImageList2 *>(pImages), Slot.m_iIndex);
        // The window holds the only reference now.
        pImages->Release();
    }
}
