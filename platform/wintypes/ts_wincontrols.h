/*
 * Supplies compile-time integers only; nothing here runs or holds state. Messages go to a control,
 * notification codes come back to its parent, and style words are fixed in the window's style.
 * Message numbers have a meaning only together with the class of the window: 0x0401 activates a
 * tool tip, asks a track bar for its minimum and sets a progress bar's range. A number sent to the
 * wrong kind of control is therefore not refused but taken for another request.
 */
#ifndef TS_WINCONTROLS_H_INCLUDED
#define TS_WINCONTROLS_H_INCLUDED

// Messages, notification codes and styles of the standard controls (buttons,
// edits, statics, tool tips, track bars, progress bars) with their Windows
// values, and the owner-draw constants of WM_DRAWITEM.

#include "platform/wintypes/ts_wintypes.h"

// --- owner draw -----------------------------------------------------------------

constexpr TSU32 ODT_BUTTON   = 4;
constexpr TSU32 ODT_STATIC   = 5;
// State bits that may occur together, unlike the ODT values above, which name one control type
// each.
constexpr TSU32 ODS_DISABLED = 0x0004;
constexpr TSU32 ODS_FOCUS    = 0x0010;
constexpr TSU32 ODS_DEFAULT  = 0x0020;

// --- buttons ------------------------------------------------------------------------

constexpr TSU32 BM_GETCHECK = 0x00F0;
constexpr TSU32 BM_SETCHECK = 0x00F1;
constexpr TSU32 BM_GETSTATE = 0x00F2;
constexpr TSU32 BM_SETSTATE = 0x00F3;
constexpr TSU32 BM_SETSTYLE = 0x00F4;
constexpr TSU32 BM_CLICK    = 0x00F5;
constexpr TSU32 BM_GETIMAGE = 0x00F6;
constexpr TSU32 BM_SETIMAGE = 0x00F7;

// Sixteen bits wide, because a button's code travels in the high word of WM_COMMAND's wParam. A
// click is 0, so that word being zero does not mean that no notification came.
constexpr TSU16 BN_CLICKED       = 0;
constexpr TSU16 BN_PUSHED        = 2;
constexpr TSU16 BN_UNPUSHED      = 3;
constexpr TSU16 BN_DOUBLECLICKED = 5;
constexpr TSU16 BN_SETFOCUS      = 6;
constexpr TSU16 BN_KILLFOCUS     = 7;

constexpr TSU32 BS_PUSHBUTTON      = 0x0000;
constexpr TSU32 BS_DEFPUSHBUTTON   = 0x0001;
constexpr TSU32 BS_CHECKBOX        = 0x0002;
constexpr TSU32 BS_AUTOCHECKBOX    = 0x0003;
constexpr TSU32 BS_RADIOBUTTON     = 0x0004;
constexpr TSU32 BS_3STATE          = 0x0005;
constexpr TSU32 BS_AUTO3STATE      = 0x0006;
constexpr TSU32 BS_GROUPBOX        = 0x0007;
constexpr TSU32 BS_USERBUTTON      = 0x0008;
constexpr TSU32 BS_AUTORADIOBUTTON = 0x0009;
constexpr TSU32 BS_OWNERDRAW       = 0x000B;
// The low four bits are one type value, not flags: an automatic radio button, 0x0009, would pass a
// bit test for BS_DEFPUSHBUTTON. Mask before comparing.
constexpr TSU32 BS_TYPEMASK        = 0x000F;
constexpr TSU32 BS_LEFTTEXT        = 0x0020;
constexpr TSU32 BS_LEFT            = 0x0100;
constexpr TSU32 BS_RIGHT           = 0x0200;
// Both horizontal bits together: 0x0100 + 0x0200. Test for it before left or right, or compare the
// masked pair; BS_VCENTER is built the same way from top and bottom.
constexpr TSU32 BS_CENTER          = 0x0300;
constexpr TSU32 BS_TOP             = 0x0400;
constexpr TSU32 BS_BOTTOM          = 0x0800;
constexpr TSU32 BS_VCENTER         = 0x0C00;
constexpr TSU32 BS_PUSHLIKE        = 0x1000;
constexpr TSU32 BS_MULTILINE       = 0x2000;
constexpr TSU32 BS_NOTIFY          = 0x4000;

constexpr TSU32 BST_UNCHECKED     = 0x0000;
constexpr TSU32 BST_CHECKED       = 0x0001;
// Checked and indeterminate are the two values of the check state; pushed and focus are separate
// bits, so a checked button with the focus reports 0x0009.
constexpr TSU32 BST_INDETERMINATE = 0x0002;
constexpr TSU32 BST_PUSHED        = 0x0004;
constexpr TSU32 BST_FOCUS         = 0x0008;

// --- edits ---------------------------------------------------------------------------

constexpr TSU32 EM_GETSEL = 0x00B0;
constexpr TSU32 EM_SETSEL = 0x00B1;

// The edit's one notification: the text was confirmed with Enter.
constexpr TSU16 EN_CHANGE = 0x0300;

// --- statics ---------------------------------------------------------------------------

constexpr TSU32 STM_SETIMAGE = 0x0172;
constexpr TSU32 STM_GETIMAGE = 0x0173;

constexpr TSU32 SS_LEFT            = 0x0000;
constexpr TSU32 SS_CENTER          = 0x0001;
constexpr TSU32 SS_RIGHT           = 0x0002;
constexpr TSU32 SS_SIMPLE          = 0x000B;
constexpr TSU32 SS_LEFTNOWORDWRAP  = 0x000C;
constexpr TSU32 SS_OWNERDRAW       = 0x000D;
// Five bits hold the kind of static as one value; SS_OWNERDRAW, 0x000D, contains the bits of
// SS_SIMPLE's neighbour 0x000C, so only the masked value may be compared.
constexpr TSU32 SS_TYPEMASK        = 0x001F;
constexpr TSU32 SS_REALSIZECONTROL = 0x0040;
constexpr TSU32 SS_NOPREFIX        = 0x0080;
constexpr TSU32 SS_ENDELLIPSIS     = 0x4000;
constexpr TSU32 SS_PATHELLIPSIS    = 0x8000;
constexpr TSU32 SS_WORDELLIPSIS    = 0xC000;
// The ellipsis kind is a two-bit value, and the word form has both bits set. A bit test for the
// end form would also accept 0xC000.
constexpr TSU32 SS_ELLIPSISMASK    = 0xC000;

// --- tool tips ----------------------------------------------------------------------------

constexpr TSU32 TTM_ACTIVATE        = 0x0401;
constexpr TSU32 TTM_SETDELAYTIME    = 0x0403;
// The A and W forms have no common distance: ADDTOOL is 0x2E apart, GETTOOLINFO 0x2D, ENUMTOOLS
// 0x2C and SETTITLE 1. Take the wide number from its own name.
constexpr TSU32 TTM_ADDTOOLA        = 0x0404;
constexpr TSU32 TTM_DELTOOLA        = 0x0405;
constexpr TSU32 TTM_NEWTOOLRECTA    = 0x0406;
constexpr TSU32 TTM_RELAYEVENT      = 0x0407;
constexpr TSU32 TTM_GETTOOLINFOA    = 0x0408;
constexpr TSU32 TTM_SETTOOLINFOA    = 0x0409;
constexpr TSU32 TTM_HITTESTA        = 0x040A;
constexpr TSU32 TTM_GETTOOLCOUNT    = 0x040D;
constexpr TSU32 TTM_ENUMTOOLSA      = 0x040E;
constexpr TSU32 TTM_GETCURRENTTOOLA = 0x040F;
constexpr TSU32 TTM_WINDOWFROMPOINT = 0x0410;
constexpr TSU32 TTM_TRACKACTIVATE   = 0x0411;
constexpr TSU32 TTM_TRACKPOSITION   = 0x0412;
constexpr TSU32 TTM_GETDELAYTIME    = 0x0415;
constexpr TSU32 TTM_SETMAXTIPWIDTH  = 0x0418;
constexpr TSU32 TTM_GETMAXTIPWIDTH  = 0x0419;
constexpr TSU32 TTM_SETMARGIN       = 0x041A;
constexpr TSU32 TTM_GETMARGIN       = 0x041B;
constexpr TSU32 TTM_POP             = 0x041C;
constexpr TSU32 TTM_UPDATE          = 0x041D;
constexpr TSU32 TTM_GETBUBBLESIZE   = 0x041E;
constexpr TSU32 TTM_ADJUSTRECT      = 0x041F;
constexpr TSU32 TTM_SETTITLEA       = 0x0420;
constexpr TSU32 TTM_SETTITLEW       = 0x0421;
constexpr TSU32 TTM_POPUP           = 0x0422;
constexpr TSU32 TTM_GETTITLE        = 0x0423;
constexpr TSU32 TTM_ADDTOOLW        = 0x0432;
constexpr TSU32 TTM_DELTOOLW        = 0x0433;
constexpr TSU32 TTM_NEWTOOLRECTW    = 0x0434;
constexpr TSU32 TTM_GETTOOLINFOW    = 0x0435;
constexpr TSU32 TTM_SETTOOLINFOW    = 0x0436;
constexpr TSU32 TTM_HITTESTW        = 0x0437;
constexpr TSU32 TTM_GETTEXTW        = 0x0438;
constexpr TSU32 TTM_UPDATETIPTEXTW  = 0x0439;
constexpr TSU32 TTM_ENUMTOOLSW      = 0x043A;
constexpr TSU32 TTM_GETCURRENTTOOLW = 0x043B;

// Changes how the tool's id is read: with this bit it is a window handle, without it a number of
// the caller's choice.
constexpr TSU32 TTF_IDISHWND = 0x0001;
constexpr TSU32 TTF_SUBCLASS = 0x0010;
constexpr TSU32 TTF_TRACK    = 0x0020;

constexpr TSU32 TTS_BALLOON = 0x0040;

// Selects which delay is meant; automatic sets the other three from one time.
constexpr TSU32 TTDT_AUTOMATIC = 0;
constexpr TSU32 TTDT_RESHOW    = 1;
constexpr TSU32 TTDT_AUTOPOP   = 2;
constexpr TSU32 TTDT_INITIAL   = 3;

// Negative like the list's codes, so keep the comparison signed.
constexpr TSI32 TTN_SHOW = -521;
constexpr TSI32 TTN_POP  = -522;

// --- track bars --------------------------------------------------------------------------------

constexpr TSU32 TBM_GETPOS         = 0x0400;
constexpr TSU32 TBM_GETRANGEMIN    = 0x0401;
constexpr TSU32 TBM_GETRANGEMAX    = 0x0402;
constexpr TSU32 TBM_GETTIC         = 0x0403;
constexpr TSU32 TBM_SETTIC         = 0x0404;
constexpr TSU32 TBM_SETPOS         = 0x0405;
constexpr TSU32 TBM_SETRANGE       = 0x0406;
constexpr TSU32 TBM_SETRANGEMIN    = 0x0407;
constexpr TSU32 TBM_SETRANGEMAX    = 0x0408;
constexpr TSU32 TBM_CLEARTICS      = 0x0409;
constexpr TSU32 TBM_SETSEL         = 0x040A;
constexpr TSU32 TBM_SETSELSTART    = 0x040B;
constexpr TSU32 TBM_SETSELEND      = 0x040C;
constexpr TSU32 TBM_GETPTICS       = 0x040E;
constexpr TSU32 TBM_GETTICPOS      = 0x040F;
constexpr TSU32 TBM_GETNUMTICS     = 0x0410;
constexpr TSU32 TBM_GETSELSTART    = 0x0411;
constexpr TSU32 TBM_GETSELEND      = 0x0412;
constexpr TSU32 TBM_CLEARSEL       = 0x0413;
constexpr TSU32 TBM_SETTICFREQ     = 0x0414;
constexpr TSU32 TBM_SETPAGESIZE    = 0x0415;
constexpr TSU32 TBM_GETPAGESIZE    = 0x0416;
constexpr TSU32 TBM_SETLINESIZE    = 0x0417;
constexpr TSU32 TBM_GETLINESIZE    = 0x0418;
constexpr TSU32 TBM_GETTHUMBRECT   = 0x0419;
constexpr TSU32 TBM_GETCHANNELRECT = 0x041A;
constexpr TSU32 TBM_SETTHUMBLENGTH = 0x041B;
constexpr TSU32 TBM_GETTHUMBLENGTH = 0x041C;
constexpr TSU32 TBM_SETBUDDY       = 0x0420;
constexpr TSU32 TBM_GETBUDDY       = 0x0421;

// These do not come as WM_COMMAND or WM_NOTIFY codes: on Windows a track bar reports them in the
// low word of wParam of WM_HSCROLL or WM_VSCROLL.
constexpr TSU16 TB_LINEUP        = 0;
constexpr TSU16 TB_LINEDOWN      = 1;
constexpr TSU16 TB_PAGEUP        = 2;
constexpr TSU16 TB_PAGEDOWN      = 3;
constexpr TSU16 TB_THUMBPOSITION = 4;
constexpr TSU16 TB_THUMBTRACK    = 5;
constexpr TSU16 TB_TOP           = 6;
constexpr TSU16 TB_BOTTOM        = 7;
constexpr TSU16 TB_ENDTRACK      = 8;

constexpr TSU32 TBS_AUTOTICKS      = 0x0001;
constexpr TSU32 TBS_VERT           = 0x0002;
constexpr TSU32 TBS_TOP            = 0x0004;
// The same bit as TBS_TOP: whether it puts the ticks above or to the left depends on TBS_VERT.
constexpr TSU32 TBS_LEFT           = 0x0004;
constexpr TSU32 TBS_BOTH           = 0x0008;
constexpr TSU32 TBS_NOTICKS        = 0x0010;
constexpr TSU32 TBS_ENABLESELRANGE = 0x0020;
constexpr TSU32 TBS_FIXEDLENGTH    = 0x0040;
constexpr TSU32 TBS_NOTHUMB        = 0x0080;

// --- progress bars -------------------------------------------------------------------------------

constexpr TSU32 PBM_SETRANGE    = 0x0401;
constexpr TSU32 PBM_SETPOS      = 0x0402;
constexpr TSU32 PBM_DELTAPOS    = 0x0403;
constexpr TSU32 PBM_SETSTEP     = 0x0404;
constexpr TSU32 PBM_STEPIT      = 0x0405;
// Takes the limits as two full parameters; PBM_SETRANGE packs both into the two halves of lParam,
// so its limits end at 16 bits.
constexpr TSU32 PBM_SETRANGE32  = 0x0406;
constexpr TSU32 PBM_GETRANGE    = 0x0407;
constexpr TSU32 PBM_GETPOS      = 0x0408;
constexpr TSU32 PBM_SETBARCOLOR = 0x0409;
// Not in the 0x0400 range of its neighbours: the number belongs to the messages common to several
// controls.
constexpr TSU32 PBM_SETBKCOLOR  = 0x2001;

constexpr TSU32 PBS_SMOOTH   = 0x0001;
constexpr TSU32 PBS_VERTICAL = 0x0004;

#endif
