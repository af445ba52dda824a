/*
 * Supplies compile-time integers only; nothing here runs or holds state. A message number picks
 * the operation on a list or header, a notification code travels back to the parent, and the flag
 * words qualify the records that go with both. Each prefix is a numbering of its own, so the same
 * bit means different things in different words: text is 0x0001 in LVIF, 0x0004 in LVCF and 0x0002
 * in HDI. Some groups are single bits to combine, others are plain values to compare after
 * masking.
 */
#ifndef TS_LISTVIEWDEFS_H_INCLUDED
#define TS_LISTVIEWDEFS_H_INCLUDED

// The message numbers, notification codes and flag words of the list-view
// and header controls, with their Windows values. The GUI module's list
// control and header answer these numbers; the records that go with them
// live beside the controls.

#include "platform/wintypes/ts_wintypes.h"

// --- list-view messages --------------------------------------------------------------------

constexpr TSU32 LVM_FIRST                    = 0x1000;
// Equal to LVM_FIRST: the range starts with a real message, so a range test must include its lower
// bound.
constexpr TSU32 LVM_GETBKCOLOR               = 0x1000;
constexpr TSU32 LVM_GETIMAGELIST             = 0x1002;
constexpr TSU32 LVM_SETIMAGELIST             = 0x1003;
constexpr TSU32 LVM_GETITEMCOUNT             = 0x1004;
// The A forms carry narrow text and the W forms wide text. A handler has to answer the two
// separately, because the record's text pointer is read differently.
constexpr TSU32 LVM_GETITEMA                 = 0x1005;
constexpr TSU32 LVM_SETITEMA                 = 0x1006;
constexpr TSU32 LVM_INSERTITEMA              = 0x1007;
constexpr TSU32 LVM_DELETEITEM               = 0x1008;
constexpr TSU32 LVM_DELETEALLITEMS           = 0x1009;
// Takes the LVNI words below as its search condition. The search begins after the given item, so
// -1 starts it at the first.
constexpr TSU32 LVM_GETNEXTITEM              = 0x100C;
constexpr TSU32 LVM_FINDITEMA                = 0x100D;
constexpr TSU32 LVM_GETITEMRECT              = 0x100E;
constexpr TSU32 LVM_GETITEMPOSITION          = 0x1010;
constexpr TSU32 LVM_GETSTRINGWIDTHA          = 0x1011;
constexpr TSU32 LVM_HITTEST                  = 0x1012;
constexpr TSU32 LVM_ENSUREVISIBLE            = 0x1013;
constexpr TSU32 LVM_GETCOLUMNA               = 0x1019;
constexpr TSU32 LVM_SETCOLUMNA               = 0x101A;
constexpr TSU32 LVM_INSERTCOLUMNA            = 0x101B;
constexpr TSU32 LVM_DELETECOLUMN             = 0x101C;
constexpr TSU32 LVM_GETCOLUMNWIDTH           = 0x101D;
constexpr TSU32 LVM_SETCOLUMNWIDTH           = 0x101E;
// Leads to the header, which is a window of its own: the HDM messages go to that window, not to
// the list.
constexpr TSU32 LVM_GETHEADER                = 0x101F;
constexpr TSU32 LVM_GETVIEWRECT              = 0x1022;
constexpr TSU32 LVM_GETTOPINDEX              = 0x1027;
constexpr TSU32 LVM_GETCOUNTPERPAGE          = 0x1028;
constexpr TSU32 LVM_GETORIGIN                = 0x1029;
constexpr TSU32 LVM_SETITEMSTATE             = 0x102B;
constexpr TSU32 LVM_GETITEMSTATE             = 0x102C;
constexpr TSU32 LVM_GETITEMTEXTA             = 0x102D;
constexpr TSU32 LVM_SETITEMTEXTA             = 0x102E;
// Announces how many items to expect; for an ordinary list it reserves room and does not insert
// any.
constexpr TSU32 LVM_SETITEMCOUNT             = 0x102F;
constexpr TSU32 LVM_SORTITEMS                = 0x1030;
constexpr TSU32 LVM_GETSELECTEDCOUNT         = 0x1032;
constexpr TSU32 LVM_GETITEMSPACING           = 0x1033;
constexpr TSU32 LVM_SETICONSPACING           = 0x1035;
// On Windows wParam is a mask of the bits to change and lParam their new values. A mask of 0x0020
// alters full-row selection alone, while a mask of 0 replaces the whole word.
constexpr TSU32 LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;
constexpr TSU32 LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;
constexpr TSU32 LVM_GETSUBITEMRECT           = 0x1038;
constexpr TSU32 LVM_SUBITEMHITTEST           = 0x1039;
constexpr TSU32 LVM_SETCOLUMNORDERARRAY      = 0x103A;
constexpr TSU32 LVM_GETCOLUMNORDERARRAY      = 0x103B;
constexpr TSU32 LVM_SETHOTITEM               = 0x103C;
constexpr TSU32 LVM_GETHOTITEM               = 0x103D;
constexpr TSU32 LVM_APPROXIMATEVIEWRECT      = 0x1040;
constexpr TSU32 LVM_GETSELECTIONMARK         = 0x1042;
constexpr TSU32 LVM_SETSELECTIONMARK         = 0x1043;
constexpr TSU32 LVM_GETNUMBEROFWORKAREAS     = 0x1049;
// In this list a wide form lies 0x46 above its narrow one: 0x1005 + 0x46 = 0x104B. The header
// messages below do not keep such a fixed distance.
constexpr TSU32 LVM_GETITEMW                 = 0x104B;
constexpr TSU32 LVM_SETITEMW                 = 0x104C;
constexpr TSU32 LVM_INSERTITEMW              = 0x104D;
// Differs from LVM_SORTITEMS in what the comparison receives: item indexes here, the items' lParam
// values there. A callback written for one does not fit the other.
constexpr TSU32 LVM_SORTITEMSEX              = 0x1051;
constexpr TSU32 LVM_FINDITEMW                = 0x1053;
constexpr TSU32 LVM_GETSTRINGWIDTHW          = 0x1057;
constexpr TSU32 LVM_GETCOLUMNW               = 0x105F;
constexpr TSU32 LVM_SETCOLUMNW               = 0x1060;
constexpr TSU32 LVM_INSERTCOLUMNW            = 0x1061;
constexpr TSU32 LVM_GETITEMTEXTW             = 0x1073;
constexpr TSU32 LVM_SETITEMTEXTW             = 0x1074;
constexpr TSU32 LVM_SETSELECTEDCOLUMN        = 0x108C;
// Takes an LV_VIEW value, not an LVS style; the tile view and the user grid have no style value
// here.
constexpr TSU32 LVM_SETVIEW                  = 0x108E;
constexpr TSU32 LVM_GETVIEW                  = 0x108F;
constexpr TSU32 LVM_INSERTGROUP              = 0x1091;
constexpr TSU32 LVM_SETGROUPINFO             = 0x1093;
constexpr TSU32 LVM_GETGROUPINFO             = 0x1095;
constexpr TSU32 LVM_REMOVEGROUP              = 0x1096;
constexpr TSU32 LVM_MOVEGROUP                = 0x1097;
constexpr TSU32 LVM_MOVEITEMTOGROUP          = 0x109A;
constexpr TSU32 LVM_ENABLEGROUPVIEW          = 0x109D;
constexpr TSU32 LVM_INSERTGROUPSORTED        = 0x109F;
constexpr TSU32 LVM_REMOVEALLGROUPS          = 0x10A0;
constexpr TSU32 LVM_HASGROUP                 = 0x10A1;
constexpr TSU32 LVM_SETTILEVIEWINFO          = 0x10A2;
constexpr TSU32 LVM_GETTILEVIEWINFO          = 0x10A3;
constexpr TSU32 LVM_SETTILEINFO              = 0x10A4;
constexpr TSU32 LVM_GETTILEINFO              = 0x10A5;
constexpr TSU32 LVM_GETSELECTEDCOLUMN        = 0x10AE;
constexpr TSU32 LVM_ISGROUPVIEWENABLED       = 0x10AF;
// The module's own: of the array of wParam records at lParam (0 counts as
// one), the number of leading ones whose items already hold what
// LVM_SETITEMW of the record would write; for each of those the list is
// left as that message would leave it, without notifying, and nothing is
// changed for the first that differs or for any after it.
constexpr TSU32 LVM_MATCHITEMW = 0x10FD;
// The module's own pair for the user grid view's settings.
constexpr TSU32 LVM_SETUSERGRIDINFO = 0x10FE;
constexpr TSU32 LVM_GETUSERGRIDINFO = 0x10FF;
// The same number as LVM_GETUSERGRIDINFO, so a range test must include its upper bound too. A new
// message of the module needs a free number below this, or the bound has to move.
constexpr TSU32 LVM_LAST            = 0x10FF;

// --- list-view notifications ---------------------------------------------------------------

constexpr TSI32 LVN_ITEMCHANGING   = -100;
// Codes count downward from -100 and are signed. In an unsigned field -101 reads as 0xFFFFFF9B, so
// cast before comparing.
constexpr TSI32 LVN_ITEMCHANGED    = -101;
constexpr TSI32 LVN_DELETEITEM     = -103;
constexpr TSI32 LVN_DELETEALLITEMS = -104;
constexpr TSI32 LVN_COLUMNCLICK    = -108;
constexpr TSI32 LVN_BEGINDRAG      = -109;
constexpr TSI32 LVN_BEGINRDRAG     = -111;
constexpr TSI32 LVN_ITEMACTIVATE   = -114;
constexpr TSI32 LVN_HOTTRACK       = -121;
constexpr TSI32 LVN_KEYDOWN        = -155;

// --- list-view flags -------------------------------------------------------------------------

constexpr TSU32 LVIF_TEXT    = 0x0001;
// These bits tell which members of an item record count; a member whose bit is missing is to be
// ignored, not read as zero.
constexpr TSU32 LVIF_IMAGE   = 0x0002;
constexpr TSU32 LVIF_PARAM   = 0x0004;
constexpr TSU32 LVIF_STATE   = 0x0008;
constexpr TSU32 LVIF_INDENT  = 0x0010;
constexpr TSU32 LVIF_GROUPID = 0x0100;
constexpr TSU32 LVIF_COLUMNS = 0x0200;

// A state bit, not a member bit: 0x0002 is LVIF_IMAGE in the mask of the same record.
constexpr TSU32 LVIS_SELECTED    = 0x0002;
// Holds a number, not flags: the overlay index counted from 1 and shifted left by 8, so overlay 2
// is 0x0200 and 0 means none.
constexpr TSU32 LVIS_OVERLAYMASK = 0x0F00;

// The member bits of a column record. They do not match the item bits: 0x0001 is the format here
// and the text there.
constexpr TSU32 LVCF_FMT     = 0x0001;
constexpr TSU32 LVCF_WIDTH   = 0x0002;
constexpr TSU32 LVCF_TEXT    = 0x0004;
constexpr TSU32 LVCF_SUBITEM = 0x0008;
constexpr TSU32 LVCF_IMAGE   = 0x0010;

// Zero, so it cannot be tested with a bitwise and; mask with LVCFMT_JUSTIFYMASK and compare.
constexpr TSI32 LVCFMT_LEFT            = 0x0000;
constexpr TSI32 LVCFMT_RIGHT           = 0x0001;
constexpr TSI32 LVCFMT_CENTER          = 0x0002;
// The low two bits are one value. A format of 0x0801 masks to 1, which is right-aligned, and the
// image bit stays apart.
constexpr TSI32 LVCFMT_JUSTIFYMASK     = 0x0003;
constexpr TSI32 LVCFMT_IMAGE           = 0x0800;
constexpr TSI32 LVCFMT_BITMAP_ON_RIGHT = 0x1000;

constexpr TSU32 LVHT_NOWHERE         = 0x0001;
constexpr TSU32 LVHT_ONITEMICON      = 0x0002;
constexpr TSU32 LVHT_ONITEMLABEL     = 0x0004;
constexpr TSU32 LVHT_ONITEMSTATEICON = 0x0008;
// The union of icon, label and state icon: 0x0002 + 0x0004 + 0x0008 = 0x000E. A test for any part
// of an item uses a bitwise and with it.
constexpr TSU32 LVHT_ONITEM          = 0x000E;
// Shares 0x0008 with LVHT_ONITEMSTATEICON, so the bit alone does not tell a point above the list
// from one on a state icon; the item index or the point must decide.
constexpr TSU32 LVHT_ABOVE           = 0x0008;
constexpr TSU32 LVHT_BELOW           = 0x0010;
constexpr TSU32 LVHT_TORIGHT         = 0x0020;
constexpr TSU32 LVHT_TOLEFT          = 0x0040;

// The low bits ask for item states and the high ones for a direction, so one word can carry both,
// such as 0x0202 for the next selected item below.
constexpr TSU32 LVNI_STATEMASK     = 0x000F;
constexpr TSU32 LVNI_ABOVE         = 0x0100;
constexpr TSU32 LVNI_BELOW         = 0x0200;
// Left comes before right here; in the LVHT and HHT words right has the lower bit. Do not carry
// bits from one to another.
constexpr TSU32 LVNI_TOLEFT        = 0x0400;
constexpr TSU32 LVNI_TORIGHT       = 0x0800;
constexpr TSU32 LVNI_DIRECTIONMASK = 0x0F00;

constexpr TSU32 LVS_ICON           = 0x0000;
constexpr TSU32 LVS_REPORT         = 0x0001;
constexpr TSU32 LVS_SMALLICON      = 0x0002;
constexpr TSU32 LVS_LIST           = 0x0003;
// The view is a two-bit value, not two flags: a list, 0x0003, would also pass a bit test for
// report, 0x0001. Mask first, then compare.
constexpr TSU32 LVS_TYPEMASK       = 0x0003;
constexpr TSU32 LVS_OWNERDRAWFIXED = 0x0400;
constexpr TSU32 LVS_NOCOLUMNHEADER = 0x4000;

// Extended styles live in a word of their own, set by LVM_SETEXTENDEDLISTVIEWSTYLE; 0x0002 in the
// window style would mean small icons.
constexpr TSU32 LVS_EX_SUBITEMIMAGES    = 0x0002;
constexpr TSU32 LVS_EX_TRACKSELECT      = 0x0008;
constexpr TSU32 LVS_EX_FULLROWSELECT    = 0x0020;
constexpr TSU32 LVS_EX_ONECLICKACTIVATE = 0x0040;

constexpr TSI32 LVSIL_NORMAL = 0;
constexpr TSI32 LVSIL_SMALL  = 1;
constexpr TSI32 LVSIL_STATE  = 2;

// Given in place of a width, hence negative. A handler must check for these before it treats the
// number as pixels, and keep it signed.
constexpr TSI32 LVSCW_AUTOSIZE           = -1;
constexpr TSI32 LVSCW_AUTOSIZE_USEHEADER = -2;

// Says which part of the item is asked for. On Windows the caller puts it into the left member of
// the rectangle that then receives the answer.
constexpr TSI32 LVIR_BOUNDS       = 0;
constexpr TSI32 LVIR_ICON         = 1;
constexpr TSI32 LVIR_LABEL        = 2;
constexpr TSI32 LVIR_SELECTBOUNDS = 3;

// The values 0 to 3 equal the LVS view styles, so the masked style converts unchanged; 4 and up
// exist only as views.
constexpr TSI32 LV_VIEW_ICON      = 0;
constexpr TSI32 LV_VIEW_DETAILS   = 1;
constexpr TSI32 LV_VIEW_SMALLICON = 2;
constexpr TSI32 LV_VIEW_LIST      = 3;
constexpr TSI32 LV_VIEW_TILE      = 4;
// The module's own view: cells laid out by the user grid record.
constexpr TSI32 LV_VIEW_USERGRID = 5;

// The control type of a list control's owner-drawn items.
constexpr TSU32 ODT_LISTVIEW = 0x0102;

// The member bits of a group record.
constexpr TSU32 LVGF_HEADER = 0x0001;
constexpr TSU32 LVGF_FOOTER = 0x0002;
constexpr TSU32 LVGF_STATE  = 0x0004;
constexpr TSU32 LVGF_ALIGN  = 0x0008;

// Two words that start from 0x0001: LVTVIM says which members of the tile record count, LVTVIF
// which tile sides are fixed.
constexpr TSU32 LVTVIM_TILESIZE    = 0x0001;
constexpr TSU32 LVTVIM_COLUMNS     = 0x0002;
constexpr TSU32 LVTVIM_LABELMARGIN = 0x0004;
constexpr TSU32 LVTVIF_FIXEDWIDTH  = 0x0001;
constexpr TSU32 LVTVIF_FIXEDHEIGHT = 0x0002;

// --- header messages -------------------------------------------------------------------------

constexpr TSU32 HDM_GETITEMCOUNT           = 0x1200;
constexpr TSU32 HDM_INSERTITEMA            = 0x1201;
constexpr TSU32 HDM_DELETEITEM             = 0x1202;
constexpr TSU32 HDM_GETITEMA               = 0x1203;
constexpr TSU32 HDM_SETITEMA               = 0x1204;
constexpr TSU32 HDM_LAYOUT                 = 0x1205;
constexpr TSU32 HDM_HITTEST                = 0x1206;
constexpr TSU32 HDM_GETITEMRECT            = 0x1207;
constexpr TSU32 HDM_SETIMAGELIST           = 0x1208;
constexpr TSU32 HDM_GETIMAGELIST           = 0x1209;
// Nine above its narrow form, while HDM_GETITEMW and HDM_SETITEMW are eight above theirs, so a
// wide number cannot be computed with one offset.
constexpr TSU32 HDM_INSERTITEMW            = 0x120A;
constexpr TSU32 HDM_GETITEMW               = 0x120B;
constexpr TSU32 HDM_SETITEMW               = 0x120C;
constexpr TSU32 HDM_ORDERTOINDEX           = 0x120F;
constexpr TSU32 HDM_CREATEDRAGIMAGE        = 0x1210;
constexpr TSU32 HDM_GETORDERARRAY          = 0x1211;
constexpr TSU32 HDM_SETORDERARRAY          = 0x1212;
constexpr TSU32 HDM_SETHOTDIVIDER          = 0x1213;
constexpr TSU32 HDM_SETBITMAPMARGIN        = 0x1214;
constexpr TSU32 HDM_GETBITMAPMARGIN        = 0x1215;
constexpr TSU32 HDM_SETFILTERCHANGETIMEOUT = 0x1216;
constexpr TSU32 HDM_EDITFILTER             = 0x1217;
constexpr TSU32 HDM_CLEARFILTER            = 0x1218;
// Outside the HDM range, as it is common to several control classes; a handler that tests only for
// header numbers would miss it.
constexpr TSU32 CCM_SETUNICODEFORMAT       = 0x2005;
constexpr TSU32 CCM_GETUNICODEFORMAT       = 0x2006;

// --- header notifications --------------------------------------------------------------------

constexpr TSI32 HDN_ITEMCLICKA       = -302;
constexpr TSI32 HDN_DIVIDERDBLCLICKA = -305;
constexpr TSI32 HDN_BEGINDRAG        = -310;
constexpr TSI32 HDN_ENDDRAG          = -311;
// Twenty below the narrow code: -302 - 20 = -322. The drag codes have one form for both.
constexpr TSI32 HDN_ITEMCLICKW       = -322;
constexpr TSI32 HDN_DIVIDERDBLCLICKW = -325;
constexpr TSI32 HDN_BEGINTRACKW      = -326;
constexpr TSI32 HDN_ENDTRACKW        = -327;
constexpr TSI32 HDN_TRACKW           = -328;

// --- header flags ------------------------------------------------------------------------------

constexpr TSU32 HDI_WIDTH  = 0x0001;
constexpr TSU32 HDI_TEXT   = 0x0002;
constexpr TSU32 HDI_FORMAT = 0x0004;
constexpr TSU32 HDI_LPARAM = 0x0008;
constexpr TSU32 HDI_IMAGE  = 0x0020;
constexpr TSU32 HDI_ORDER  = 0x0080;

// Left, right and center have the same values as in LVCFMT, so a column's masked justification
// fits a header item unchanged.
constexpr TSI32 HDF_LEFT        = 0x0000;
constexpr TSI32 HDF_RIGHT       = 0x0001;
constexpr TSI32 HDF_CENTER      = 0x0002;
constexpr TSI32 HDF_JUSTIFYMASK = 0x0003;

// Unlike in the list's hit flags, the outside directions have bits of their own, so above cannot
// be mistaken for a part of the header.
constexpr TSU32 HHT_NOWHERE   = 0x0001;
constexpr TSU32 HHT_ONHEADER  = 0x0002;
constexpr TSU32 HHT_ONDIVIDER = 0x0004;
constexpr TSU32 HHT_ONDIVOPEN = 0x0008;
constexpr TSU32 HHT_ABOVE     = 0x0100;
constexpr TSU32 HHT_BELOW     = 0x0200;
constexpr TSU32 HHT_TORIGHT   = 0x0400;
constexpr TSU32 HHT_TOLEFT    = 0x0800;

constexpr TSU32 HDS_HIDDEN = 0x0008;

// The numeric keypad's plus key.
constexpr TSU32 VK_ADD = 0x6B;

#endif
