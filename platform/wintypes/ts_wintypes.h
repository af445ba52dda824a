#ifndef TS_WINTYPES_H_INCLUDED
#define TS_WINTYPES_H_INCLUDED

// Windows-shaped types and constants with their Windows values, for code that
// speaks the window-message protocol, the GDI drawing calls and the system
// metrics without a Windows header. Message words are pointer-sized: WPARAM
// is unsigned, LPARAM and LRESULT signed. Handles are opaque pointers.
//
// The point and rectangle records come from the base library, which already
// declares them for its value types.

#include <cstdint>

#include "bedrock/kernel/ts_types.h"
#include "bedrock/kernel/ts_windows.h"

// --- message words and handles -----------------------------------------------

typedef std::uintptr_t WPARAM;
typedef std::intptr_t  LPARAM;
typedef std::intptr_t  LRESULT;
typedef TSU32          COLORREF;

typedef struct HWND__ *      HWND;
typedef struct HDC__ *       HDC;
typedef struct HBRUSH__ *    HBRUSH;
typedef struct HINSTANCE__ * HINSTANCE;
typedef struct HFONT__ *     HFONT;
typedef struct HBITMAP__ *   HBITMAP;
typedef struct HICON__ *     HICON;
typedef HICON                HCURSOR;
typedef void *               HGDIOBJ;

// The low and high 16 bits of a 32-bit word.
constexpr TSU16 LOWORD(std::uintptr_t a_Value)
{
    return static_cast<TSU16>(a_Value & 0xFFFF);
}
constexpr TSU16 HIWORD(std::uintptr_t a_Value)
{
    return static_cast<TSU16>((a_Value >> 16) & 0xFFFF);
}

// Two 16-bit halves packed into a 32-bit word, low half first. Values beyond
// 16 bits are cut to their low 16 bits, as on the 32-bit platform; the word is
// sign-extended from 32 bits so that it reads as the platform's LONG.
constexpr LPARAM MAKELPARAM(TSI32 a_iLow, TSI32 a_iHigh)
{
    return static_cast<LPARAM>(
        static_cast<TSI32>((static_cast<TSU32>(a_iHigh) << 16) | (static_cast<TSU32>(a_iLow) & 0xFFFF)));
}
constexpr WPARAM MAKEWPARAM(TSU32 a_u32Low, TSU32 a_u32High)
{
    return static_cast<WPARAM>(((a_u32High & 0xFFFF) << 16) | (a_u32Low & 0xFFFF));
}
// A point in a message word: two signed 16-bit halves, x low.
constexpr TSI32 GET_X_LPARAM(LPARAM a_lParam)
{
    return static_cast<TSI16>(static_cast<TSU16>(static_cast<std::uintptr_t>(a_lParam) & 0xFFFF));
}
constexpr TSI32 GET_Y_LPARAM(LPARAM a_lParam)
{
    return static_cast<TSI16>(static_cast<TSU16>((static_cast<std::uintptr_t>(a_lParam) >> 16) & 0xFFFF));
}

// 0x00BBGGRR.
constexpr COLORREF RGB(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue)
{
    return static_cast<COLORREF>(a_u8Red) | (static_cast<COLORREF>(a_u8Green) << 8) |
           (static_cast<COLORREF>(a_u8Blue) << 16);
}
constexpr TSU8 GetRValue(COLORREF a_Colour)
{
    return static_cast<TSU8>(a_Colour & 0xFF);
}
constexpr TSU8 GetGValue(COLORREF a_Colour)
{
    return static_cast<TSU8>((a_Colour >> 8) & 0xFF);
}
constexpr TSU8 GetBValue(COLORREF a_Colour)
{
    return static_cast<TSU8>((a_Colour >> 16) & 0xFF);
}

// --- records -------------------------------------------------------------------

typedef struct tagWINDOWPOS
{
    HWND  hwnd;
    HWND  hwndInsertAfter;
    TSI32 x;
    TSI32 y;
    TSI32 cx;
    TSI32 cy;
    TSU32 flags;
} WINDOWPOS;

typedef struct tagMINMAXINFO
{
    tagPOINT ptReserved;
    tagPOINT ptMaxSize;
    tagPOINT ptMaxPosition;
    tagPOINT ptMinTrackSize;
    tagPOINT ptMaxTrackSize;
} MINMAXINFO;

typedef struct tagSTYLESTRUCT
{
    TSU32 styleOld;
    TSU32 styleNew;
} STYLESTRUCT;

typedef struct tagDRAWITEMSTRUCT
{
    TSU32          CtlType;
    TSU32          CtlID;
    TSU32          itemID;
    TSU32          itemAction;
    TSU32          itemState;
    HWND           hwndItem;
    HDC            hDC;
    tagRECT        rcItem;
    std::uintptr_t itemData;
} DRAWITEMSTRUCT;

constexpr TSI32 LF_FACESIZE = 32;

typedef struct tagLOGFONTA
{
    TSI32 lfHeight;
    TSI32 lfWidth;
    TSI32 lfEscapement;
    TSI32 lfOrientation;
    TSI32 lfWeight;
    TSU8  lfItalic;
    TSU8  lfUnderline;
    TSU8  lfStrikeOut;
    TSU8  lfCharSet;
    TSU8  lfOutPrecision;
    TSU8  lfClipPrecision;
    TSU8  lfQuality;
    TSU8  lfPitchAndFamily;
    char  lfFaceName[LF_FACESIZE];
} LOGFONTA;

typedef struct tagLOGFONTW
{
    TSI32   lfHeight;
    TSI32   lfWidth;
    TSI32   lfEscapement;
    TSI32   lfOrientation;
    TSI32   lfWeight;
    TSU8    lfItalic;
    TSU8    lfUnderline;
    TSU8    lfStrikeOut;
    TSU8    lfCharSet;
    TSU8    lfOutPrecision;
    TSU8    lfClipPrecision;
    TSU8    lfQuality;
    TSU8    lfPitchAndFamily;
    TSWChar lfFaceName[LF_FACESIZE];
} LOGFONTW;

typedef struct tagTEXTMETRICW
{
    TSI32   tmHeight;
    TSI32   tmAscent;
    TSI32   tmDescent;
    TSI32   tmInternalLeading;
    TSI32   tmExternalLeading;
    TSI32   tmAveCharWidth;
    TSI32   tmMaxCharWidth;
    TSI32   tmWeight;
    TSI32   tmOverhang;
    TSI32   tmDigitizedAspectX;
    TSI32   tmDigitizedAspectY;
    TSWChar tmFirstChar;
    TSWChar tmLastChar;
    TSWChar tmDefaultChar;
    TSWChar tmBreakChar;
    TSU8    tmItalic;
    TSU8    tmUnderlined;
    TSU8    tmStruckOut;
    TSU8    tmPitchAndFamily;
    TSU8    tmCharSet;
} TEXTMETRICW;

// A bitmap's description (GetObjectW); the bits pointer is always null here.
typedef struct tagBITMAP
{
    TSI32  bmType;
    TSI32  bmWidth;
    TSI32  bmHeight;
    TSI32  bmWidthBytes;
    TSU16  bmPlanes;
    TSU16  bmBitsPixel;
    void * bmBits;
} BITMAP;

static_assert(sizeof(tagMINMAXINFO) == 40 && sizeof(tagSTYLESTRUCT) == 8, "records keep their 32-bit layout");
static_assert(sizeof(tagLOGFONTA) == 60 && sizeof(tagLOGFONTW) == 92, "font records keep their layout");

// --- window messages --------------------------------------------------------------

constexpr TSU32 WM_CREATE            = 0x0001;
constexpr TSU32 WM_DESTROY           = 0x0002;
constexpr TSU32 WM_MOVE              = 0x0003;
constexpr TSU32 WM_SIZE              = 0x0005;
constexpr TSU32 WM_ACTIVATE          = 0x0006;
constexpr TSU32 WM_SETFOCUS          = 0x0007;
constexpr TSU32 WM_KILLFOCUS         = 0x0008;
constexpr TSU32 WM_ENABLE            = 0x000A;
constexpr TSU32 WM_PAINT             = 0x000F;
constexpr TSU32 WM_CLOSE             = 0x0010;
constexpr TSU32 WM_QUIT              = 0x0012;
constexpr TSU32 WM_ERASEBKGND        = 0x0014;
constexpr TSU32 WM_SHOWWINDOW        = 0x0018;
constexpr TSU32 WM_CANCELMODE        = 0x001F;
constexpr TSU32 WM_SETCURSOR         = 0x0020;
constexpr TSU32 WM_GETMINMAXINFO     = 0x0024;
constexpr TSU32 WM_DRAWITEM          = 0x002B;
constexpr TSU32 WM_MEASUREITEM       = 0x002C;
constexpr TSU32 WM_SETFONT           = 0x0030;
constexpr TSU32 WM_GETFONT           = 0x0031;
constexpr TSU32 WM_WINDOWPOSCHANGING = 0x0046;
constexpr TSU32 WM_WINDOWPOSCHANGED  = 0x0047;
constexpr TSU32 WM_NOTIFY            = 0x004E;
constexpr TSU32 WM_STYLECHANGING     = 0x007C;
constexpr TSU32 WM_STYLECHANGED      = 0x007D;
constexpr TSU32 WM_NCCREATE          = 0x0081;
constexpr TSU32 WM_NCDESTROY         = 0x0082;
constexpr TSU32 WM_NCCALCSIZE        = 0x0083;
constexpr TSU32 WM_NCHITTEST         = 0x0084;
constexpr TSU32 WM_NCPAINT           = 0x0085;
constexpr TSU32 WM_NCMOUSEMOVE       = 0x00A0;
constexpr TSU32 WM_NCLBUTTONDOWN     = 0x00A1;
constexpr TSU32 WM_NCLBUTTONUP       = 0x00A2;
constexpr TSU32 WM_NCLBUTTONDBLCLK   = 0x00A3;
constexpr TSU32 WM_NCMBUTTONDBLCLK   = 0x00A9;
constexpr TSU32 WM_NCXBUTTONDOWN     = 0x00AB;
constexpr TSU32 WM_NCXBUTTONDBLCLK   = 0x00AD;
// Scroll-bar control messages.
constexpr TSU32 SBM_SETPOS        = 0x00E0;
constexpr TSU32 SBM_GETPOS        = 0x00E1;
constexpr TSU32 SBM_SETRANGE      = 0x00E2;
constexpr TSU32 SBM_GETRANGE      = 0x00E3;
constexpr TSU32 SBM_ENABLE_ARROWS = 0x00E4;
constexpr TSU32 SBM_SETSCROLLINFO = 0x00E9;
constexpr TSU32 SBM_GETSCROLLINFO = 0x00EA;
constexpr TSU32 WM_KEYDOWN        = 0x0100;
constexpr TSU32 WM_KEYUP          = 0x0101;
constexpr TSU32 WM_CHAR           = 0x0102;
constexpr TSU32 WM_DEADCHAR       = 0x0103;
constexpr TSU32 WM_SYSKEYDOWN     = 0x0104;
constexpr TSU32 WM_SYSKEYUP       = 0x0105;
constexpr TSU32 WM_SYSCHAR        = 0x0106;
constexpr TSU32 WM_COMMAND        = 0x0111;
constexpr TSU32 WM_HSCROLL        = 0x0114;
constexpr TSU32 WM_VSCROLL        = 0x0115;
constexpr TSU32 WM_MOUSEMOVE      = 0x0200;
constexpr TSU32 WM_LBUTTONDOWN    = 0x0201;
constexpr TSU32 WM_LBUTTONUP      = 0x0202;
constexpr TSU32 WM_LBUTTONDBLCLK  = 0x0203;
constexpr TSU32 WM_RBUTTONDOWN    = 0x0204;
constexpr TSU32 WM_RBUTTONUP      = 0x0205;
constexpr TSU32 WM_RBUTTONDBLCLK  = 0x0206;
constexpr TSU32 WM_MBUTTONDOWN    = 0x0207;
constexpr TSU32 WM_MBUTTONUP      = 0x0208;
constexpr TSU32 WM_MBUTTONDBLCLK  = 0x0209;
constexpr TSU32 WM_MOUSEWHEEL     = 0x020A;
constexpr TSU32 WM_XBUTTONDOWN    = 0x020B;
constexpr TSU32 WM_XBUTTONUP      = 0x020C;
constexpr TSU32 WM_XBUTTONDBLCLK  = 0x020D;
constexpr TSU32 WM_PARENTNOTIFY   = 0x0210;
constexpr TSU32 WM_SIZING         = 0x0214;
constexpr TSU32 WM_MOVING         = 0x0216;
constexpr TSU32 WM_ENTERSIZEMOVE  = 0x0231;
constexpr TSU32 WM_EXITSIZEMOVE   = 0x0232;
constexpr TSU32 WM_NCMOUSEHOVER   = 0x02A0;
constexpr TSU32 WM_MOUSEHOVER     = 0x02A1;
constexpr TSU32 WM_NCMOUSELEAVE   = 0x02A2;
constexpr TSU32 WM_MOUSELEAVE     = 0x02A3;
constexpr TSU32 WM_THEMECHANGED   = 0x031A;
constexpr TSU32 WM_USER           = 0x0400;

// WM_ACTIVATE states.
constexpr TSU32 WA_INACTIVE = 0;
constexpr TSU32 WA_ACTIVE   = 1;

// Mouse-key state bits.
constexpr TSU32 MK_LBUTTON = 0x0001;
constexpr TSU32 MK_RBUTTON = 0x0002;

// One notch of the mouse wheel; the delta is the signed high word of wParam.
constexpr TSI32 WHEEL_DELTA = 120;
constexpr TSI32 GET_WHEEL_DELTA_WPARAM(WPARAM a_wParam)
{
    return static_cast<TSI16>(static_cast<TSU16>((a_wParam >> 16) & 0xFFFF));
}

// WM_SIZING edges.
constexpr TSU32 WMSZ_LEFT        = 1;
constexpr TSU32 WMSZ_RIGHT       = 2;
constexpr TSU32 WMSZ_TOP         = 3;
constexpr TSU32 WMSZ_TOPLEFT     = 4;
constexpr TSU32 WMSZ_TOPRIGHT    = 5;
constexpr TSU32 WMSZ_BOTTOM      = 6;
constexpr TSU32 WMSZ_BOTTOMLEFT  = 7;
constexpr TSU32 WMSZ_BOTTOMRIGHT = 8;

// Index of the style word in style-change messages.
constexpr TSI32 GWL_STYLE = -16;

// --- window styles ------------------------------------------------------------------

constexpr TSU32 WS_CHILD          = 0x40000000;
constexpr TSU32 WS_VISIBLE        = 0x10000000;
constexpr TSU32 WS_DISABLED       = 0x08000000;
constexpr TSU32 WS_CAPTION        = 0x00C00000; // WS_BORDER | WS_DLGFRAME
constexpr TSU32 WS_BORDER         = 0x00800000;
constexpr TSU32 WS_VSCROLL        = 0x00200000;
constexpr TSU32 WS_HSCROLL        = 0x00100000;
constexpr TSU32 WS_SYSMENU        = 0x00080000;
constexpr TSU32 WS_THICKFRAME     = 0x00040000;
constexpr TSU32 WS_GROUP          = 0x00020000;
constexpr TSU32 WS_MINIMIZEBOX    = 0x00020000;
constexpr TSU32 WS_MAXIMIZEBOX    = 0x00010000;
constexpr TSU32 WS_EX_TRANSPARENT = 0x00000020;

// Scroll-bar styles (the low word of a scroll bar's style).
constexpr TSU32 SBS_HORZ        = 0x0000;
constexpr TSU32 SBS_VERT        = 0x0001;
constexpr TSU32 SBS_TOPALIGN    = 0x0002;
constexpr TSU32 SBS_LEFTALIGN   = 0x0002;
constexpr TSU32 SBS_BOTTOMALIGN = 0x0004;
constexpr TSU32 SBS_RIGHTALIGN  = 0x0004;

// --- scroll bars ------------------------------------------------------------------------

// Bar kinds.
constexpr TSI32 SB_HORZ = 0;
constexpr TSI32 SB_VERT = 1;
constexpr TSI32 SB_CTL  = 2;
constexpr TSI32 SB_BOTH = 3;

// Notification codes of WM_HSCROLL and WM_VSCROLL.
constexpr TSU32 SB_LINEUP        = 0;
constexpr TSU32 SB_LINEDOWN      = 1;
constexpr TSU32 SB_PAGEUP        = 2;
constexpr TSU32 SB_PAGEDOWN      = 3;
constexpr TSU32 SB_THUMBPOSITION = 4;
constexpr TSU32 SB_THUMBTRACK    = 5;
constexpr TSU32 SB_TOP           = 6;
constexpr TSU32 SB_BOTTOM        = 7;
constexpr TSU32 SB_ENDSCROLL     = 8;

// Members of a scroll-information record.
constexpr TSU32 SIF_RANGE           = 0x0001;
constexpr TSU32 SIF_PAGE            = 0x0002;
constexpr TSU32 SIF_POS             = 0x0004;
constexpr TSU32 SIF_DISABLENOSCROLL = 0x0008;
constexpr TSU32 SIF_TRACKPOS        = 0x0010;
constexpr TSU32 SIF_ALL             = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Arrows switched off.
constexpr TSU32 ESB_ENABLE_BOTH  = 0x0000;
constexpr TSU32 ESB_DISABLE_LTUP = 0x0001;
constexpr TSU32 ESB_DISABLE_RTDN = 0x0002;
constexpr TSU32 ESB_DISABLE_BOTH = 0x0003;

// --- positioning ----------------------------------------------------------------------

constexpr TSU32 SWP_NOSIZE         = 0x0001;
constexpr TSU32 SWP_NOMOVE         = 0x0002;
constexpr TSU32 SWP_NOZORDER       = 0x0004;
constexpr TSU32 SWP_NOACTIVATE     = 0x0010;
constexpr TSU32 SWP_FRAMECHANGED   = 0x0020;
constexpr TSU32 SWP_SHOWWINDOW     = 0x0040;
constexpr TSU32 SWP_HIDEWINDOW     = 0x0080;
constexpr TSU32 SWP_NOSENDCHANGING = 0x0400;

// Insert-after values that are not windows.
constexpr std::intptr_t HWND_TOP       = 0;
constexpr std::intptr_t HWND_BOTTOM    = 1;
constexpr std::intptr_t HWND_TOPMOST   = -1;
constexpr std::intptr_t HWND_NOTOPMOST = -2;

// Child-from-point flags.
constexpr TSU32 CWP_ALL             = 0x0000;
constexpr TSU32 CWP_SKIPINVISIBLE   = 0x0001;
constexpr TSU32 CWP_SKIPDISABLED    = 0x0002;
constexpr TSU32 CWP_SKIPTRANSPARENT = 0x0004;

// --- hit-test codes -----------------------------------------------------------------

constexpr TSI32 HTNOWHERE     = 0;
constexpr TSI32 HTCLIENT      = 1;
constexpr TSI32 HTCAPTION     = 2;
constexpr TSI32 HTSYSMENU     = 3;
constexpr TSI32 HTGROWBOX     = 4;
constexpr TSI32 HTHSCROLL     = 6;
constexpr TSI32 HTVSCROLL     = 7;
constexpr TSI32 HTMINBUTTON   = 8;
constexpr TSI32 HTMAXBUTTON   = 9;
constexpr TSI32 HTLEFT        = 10;
constexpr TSI32 HTRIGHT       = 11;
constexpr TSI32 HTTOP         = 12;
constexpr TSI32 HTTOPLEFT     = 13;
constexpr TSI32 HTTOPRIGHT    = 14;
constexpr TSI32 HTBOTTOM      = 15;
constexpr TSI32 HTBOTTOMLEFT  = 16;
constexpr TSI32 HTBOTTOMRIGHT = 17;
constexpr TSI32 HTBORDER      = 18;
constexpr TSI32 HTCLOSE       = 20;

// --- device contexts and text -----------------------------------------------------------

constexpr TSU32 DCX_WINDOW     = 0x00000001;
constexpr TSU32 DCX_CACHE      = 0x00000002;
constexpr TSU32 DCX_PARENTCLIP = 0x00000020;

constexpr TSU32 DT_TOP          = 0x00000000;
constexpr TSU32 DT_LEFT         = 0x00000000;
constexpr TSU32 DT_CENTER       = 0x00000001;
constexpr TSU32 DT_RIGHT        = 0x00000002;
constexpr TSU32 DT_VCENTER      = 0x00000004;
constexpr TSU32 DT_BOTTOM       = 0x00000008;
constexpr TSU32 DT_WORDBREAK    = 0x00000010;
constexpr TSU32 DT_SINGLELINE   = 0x00000020;
constexpr TSU32 DT_EXPANDTABS   = 0x00000040;
constexpr TSU32 DT_NOCLIP       = 0x00000100;
constexpr TSU32 DT_CALCRECT     = 0x00000400;
constexpr TSU32 DT_NOPREFIX     = 0x00000800;
constexpr TSU32 DT_END_ELLIPSIS = 0x00008000;
constexpr TSU32 DT_MODIFYSTRING = 0x00010000;
constexpr TSU32 DT_HIDEPREFIX   = 0x00100000;

// Background modes and text alignment.
constexpr TSI32 TRANSPARENT = 1;
constexpr TSI32 OPAQUE      = 2;
constexpr TSU32 TA_LEFT     = 0;

// Device capabilities.
constexpr TSI32 HORZRES    = 8;
constexpr TSI32 VERTRES    = 10;
constexpr TSI32 LOGPIXELSX = 88;
constexpr TSI32 LOGPIXELSY = 90;

// Raster operation of a plain copy.
constexpr TSU32 SRCCOPY = 0x00CC0020;

// Icon and cursor drawing.
constexpr TSU32 DI_MASK        = 0x0001;
constexpr TSU32 DI_IMAGE       = 0x0002;
constexpr TSU32 DI_NORMAL      = 0x0003;
constexpr TSU32 DI_COMPAT      = 0x0004;
constexpr TSU32 DI_DEFAULTSIZE = 0x0008;

// Font description values.
constexpr TSI32 FW_NORMAL           = 400;
constexpr TSI32 FW_MEDIUM           = 500;
constexpr TSI32 FW_SEMIBOLD         = 600;
constexpr TSI32 FW_BOLD             = 700;
constexpr TSU8  DEFAULT_CHARSET     = 1;
constexpr TSU8  OUT_TT_PRECIS       = 4;
constexpr TSU8  CLIP_DEFAULT_PRECIS = 0;
constexpr TSU8  CLEARTYPE_QUALITY   = 5;
constexpr TSU8  DEFAULT_PITCH       = 0;

// --- frame controls and captions -------------------------------------------------------

constexpr TSU32 DFC_CAPTION = 1;
constexpr TSU32 DFC_MENU    = 2;
constexpr TSU32 DFC_SCROLL  = 3;
constexpr TSU32 DFC_BUTTON  = 4;

constexpr TSU32 DFCS_CAPTIONCLOSE   = 0x0000;
constexpr TSU32 DFCS_CAPTIONMIN     = 0x0001;
constexpr TSU32 DFCS_CAPTIONMAX     = 0x0002;
constexpr TSU32 DFCS_CAPTIONRESTORE = 0x0003;
constexpr TSU32 DFCS_CAPTIONHELP    = 0x0004;
constexpr TSU32 DFCS_MENUCHECK      = 0x0001;
constexpr TSU32 DFCS_MENUBULLET     = 0x0002;
constexpr TSU32 DFCS_SCROLLUP       = 0x0000;
constexpr TSU32 DFCS_SCROLLDOWN     = 0x0001;
constexpr TSU32 DFCS_SCROLLLEFT     = 0x0002;
constexpr TSU32 DFCS_SCROLLRIGHT    = 0x0003;
constexpr TSU32 DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr TSU32 DFCS_SCROLLSIZEGRIP = 0x0008;
constexpr TSU32 DFCS_BUTTONRADIO    = 0x0004;
constexpr TSU32 DFCS_BUTTONPUSH     = 0x0010;
constexpr TSU32 DFCS_INACTIVE       = 0x0100;
constexpr TSU32 DFCS_PUSHED         = 0x0200;
constexpr TSU32 DFCS_CHECKED        = 0x0400;
constexpr TSU32 DFCS_HOT            = 0x1000;
constexpr TSU32 DFCS_FLAT           = 0x4000;

constexpr TSU32 DC_ACTIVE   = 0x0001;
constexpr TSU32 DC_TEXT     = 0x0008;
constexpr TSU32 DC_GRADIENT = 0x0020;

// --- system colours ------------------------------------------------------------------------

constexpr TSI32 COLOR_SCROLLBAR               = 0;
constexpr TSI32 COLOR_BACKGROUND              = 1;
constexpr TSI32 COLOR_ACTIVECAPTION           = 2;
constexpr TSI32 COLOR_INACTIVECAPTION         = 3;
constexpr TSI32 COLOR_MENU                    = 4;
constexpr TSI32 COLOR_WINDOW                  = 5;
constexpr TSI32 COLOR_WINDOWFRAME             = 6;
constexpr TSI32 COLOR_MENUTEXT                = 7;
constexpr TSI32 COLOR_WINDOWTEXT              = 8;
constexpr TSI32 COLOR_CAPTIONTEXT             = 9;
constexpr TSI32 COLOR_ACTIVEBORDER            = 10;
constexpr TSI32 COLOR_INACTIVEBORDER          = 11;
constexpr TSI32 COLOR_APPWORKSPACE            = 12;
constexpr TSI32 COLOR_HIGHLIGHT               = 13;
constexpr TSI32 COLOR_HIGHLIGHTTEXT           = 14;
constexpr TSI32 COLOR_BTNFACE                 = 15;
constexpr TSI32 COLOR_BTNSHADOW               = 16;
constexpr TSI32 COLOR_GRAYTEXT                = 17;
constexpr TSI32 COLOR_BTNTEXT                 = 18;
constexpr TSI32 COLOR_INACTIVECAPTIONTEXT     = 19;
constexpr TSI32 COLOR_BTNHIGHLIGHT            = 20;
constexpr TSI32 COLOR_3DDKSHADOW              = 21;
constexpr TSI32 COLOR_3DLIGHT                 = 22;
constexpr TSI32 COLOR_INFOTEXT                = 23;
constexpr TSI32 COLOR_INFOBK                  = 24;
constexpr TSI32 COLOR_HOTLIGHT                = 26;
constexpr TSI32 COLOR_GRADIENTACTIVECAPTION   = 27;
constexpr TSI32 COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr TSI32 COLOR_MENUHILIGHT             = 29;
constexpr TSI32 COLOR_MENUBAR                 = 30;
constexpr TSI32 COLOR_3DFACE                  = COLOR_BTNFACE;
constexpr TSI32 COLOR_3DSHADOW                = COLOR_BTNSHADOW;

// --- system metrics ---------------------------------------------------------------------------

constexpr TSI32 SM_CXSCREEN      = 0;
constexpr TSI32 SM_CYSCREEN      = 1;
constexpr TSI32 SM_CXVSCROLL     = 2;
constexpr TSI32 SM_CYHSCROLL     = 3;
constexpr TSI32 SM_CYCAPTION     = 4;
constexpr TSI32 SM_CXBORDER      = 5;
constexpr TSI32 SM_CYBORDER      = 6;
constexpr TSI32 SM_CXDLGFRAME    = 7;
constexpr TSI32 SM_CYDLGFRAME    = 8;
constexpr TSI32 SM_CYVTHUMB      = 9;
constexpr TSI32 SM_CXHTHUMB      = 10;
constexpr TSI32 SM_CXICON        = 11;
constexpr TSI32 SM_CYICON        = 12;
constexpr TSI32 SM_CXCURSOR      = 13;
constexpr TSI32 SM_CYCURSOR      = 14;
constexpr TSI32 SM_CYMENU        = 15;
constexpr TSI32 SM_CYVSCROLL     = 20;
constexpr TSI32 SM_CXHSCROLL     = 21;
constexpr TSI32 SM_CXMIN         = 28;
constexpr TSI32 SM_CYMIN         = 29;
constexpr TSI32 SM_CXSIZE        = 30;
constexpr TSI32 SM_CYSIZE        = 31;
constexpr TSI32 SM_CXFRAME       = 32;
constexpr TSI32 SM_CYFRAME       = 33;
constexpr TSI32 SM_CXMINTRACK    = 34;
constexpr TSI32 SM_CYMINTRACK    = 35;
constexpr TSI32 SM_CXDOUBLECLK   = 36;
constexpr TSI32 SM_CYDOUBLECLK   = 37;
constexpr TSI32 SM_CXEDGE        = 45;
constexpr TSI32 SM_CYEDGE        = 46;
constexpr TSI32 SM_CXSMICON      = 49;
constexpr TSI32 SM_CYSMICON      = 50;
constexpr TSI32 SM_CYSMCAPTION   = 51;
constexpr TSI32 SM_CXDRAG        = 68;
constexpr TSI32 SM_CYDRAG        = 69;
constexpr TSI32 SM_CXFOCUSBORDER = 83;
constexpr TSI32 SM_CYFOCUSBORDER = 84;

// --- keys, cursors, drag and drop ------------------------------------------------------------

constexpr TSU32 VK_LBUTTON  = 0x01;
constexpr TSU32 VK_RBUTTON  = 0x02;
constexpr TSU32 VK_MBUTTON  = 0x04;
constexpr TSU32 VK_XBUTTON1 = 0x05;
constexpr TSU32 VK_XBUTTON2 = 0x06;
constexpr TSU32 VK_SHIFT    = 0x10;
constexpr TSU32 VK_CONTROL  = 0x11;
constexpr TSU32 VK_MENU     = 0x12;
constexpr TSU32 VK_ESCAPE   = 0x1B;
constexpr TSU32 VK_PRIOR    = 0x21;
constexpr TSU32 VK_NEXT     = 0x22;
constexpr TSU32 VK_END      = 0x23;
constexpr TSU32 VK_HOME     = 0x24;
constexpr TSU32 VK_LEFT     = 0x25;
constexpr TSU32 VK_UP       = 0x26;
constexpr TSU32 VK_RIGHT    = 0x27;
constexpr TSU32 VK_DOWN     = 0x28;
constexpr TSU32 VK_LSHIFT   = 0xA0;
constexpr TSU32 VK_RSHIFT   = 0xA1;
constexpr TSU32 VK_LCONTROL = 0xA2;
constexpr TSU32 VK_RCONTROL = 0xA3;
constexpr TSU32 VK_LMENU    = 0xA4;
constexpr TSU32 VK_RMENU    = 0xA5;

// Numeric resource identifier of the standard arrow cursor.
constexpr std::uintptr_t IDC_ARROW = 0x7F00;

// DROPEFFECT bits.
constexpr TSU32 DROPEFFECT_NONE = 0;
constexpr TSU32 DROPEFFECT_COPY = 1;
constexpr TSU32 DROPEFFECT_MOVE = 2;
constexpr TSU32 DROPEFFECT_LINK = 4;

constexpr TSU32 DRAGDROP_S_DROP   = 0x00040100;
constexpr TSU32 DRAGDROP_S_CANCEL = 0x00040101;
constexpr TSU32 E_UNEXPECTED      = 0x8000FFFF;

#endif
