#ifndef TS_WINTYPES_H_INCLUDED
#define TS_WINTYPES_H_INCLUDED

// Windows-shaped types and constants with their Windows values, for code that
// speaks the window-message protocol, the window-class and window calls, raw
// input, the GDI drawing calls and the system metrics without a Windows
// header. Message words are pointer-sized: WPARAM is unsigned, LPARAM
// and LRESULT signed. Handles are opaque pointers; none of them ever reaches
// a file.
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
typedef TSU32          UINT;

typedef struct HWND__ *      HWND;
typedef struct HDC__ *       HDC;
typedef struct HBRUSH__ *    HBRUSH;
typedef struct HINSTANCE__ * HINSTANCE;
typedef struct HFONT__ *     HFONT;
typedef void *               HGDIOBJ;
typedef struct HBITMAP__ *   HBITMAP;
typedef struct HICON__ *     HICON;
typedef HICON                HCURSOR;
typedef struct HMENU__ *     HMENU;
typedef struct HRAWINPUT__ * HRAWINPUT;
typedef void *               HANDLE;

// The window procedure: every message of a window goes through it.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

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
// The wheel turn of WM_MOUSEWHEEL: the high word of wParam, signed.
constexpr TSI16 GET_WHEEL_DELTA_WPARAM(WPARAM a_wParam)
{
    return static_cast<TSI16>(HIWORD(a_wParam));
}
constexpr TSU32 WMSZ_LEFT        = 1;
constexpr TSU32 WMSZ_RIGHT       = 2;
constexpr TSU32 WMSZ_TOP         = 3;
constexpr TSU32 WMSZ_TOPLEFT     = 4;
constexpr TSU32 WMSZ_TOPRIGHT    = 5;
constexpr TSU32 WMSZ_BOTTOM      = 6;
constexpr TSU32 WMSZ_BOTTOMLEFT  = 7;
constexpr TSU32 WMSZ_BOTTOMRIGHT = 8;
// Which extra button a WM_XBUTTON message concerns: the high word of wParam.
constexpr TSU16 GET_XBUTTON_WPARAM(WPARAM a_wParam)
{
    return HIWORD(a_wParam);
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

typedef struct tagMEASUREITEMSTRUCT
{
    TSU32          CtlType;
    TSU32          CtlID;
    TSU32          itemID;
    TSU32          itemWidth;
    TSU32          itemHeight;
    std::uintptr_t itemData;
} MEASUREITEMSTRUCT;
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
// A 16.16 fixed-point value, a 2 x 2 matrix of them, and the measures of
// one glyph as the glyph-outline call reports them.
typedef struct _FIXED
{
    TSU16 fract;
    TSI16 value;
} FIXED;

typedef struct _MAT2
{
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
} MAT2;

// An extent: 32-bit width, then height.
typedef struct tagSIZE
{
    TSI32 cx;
    TSI32 cy;
} SIZE;

typedef struct _GLYPHMETRICS
{
    TSU32    gmBlackBoxX;
    TSU32    gmBlackBoxY;
    tagPOINT gmptGlyphOrigin;
    TSI16    gmCellIncX;
    TSI16    gmCellIncY;
} GLYPHMETRICS;

// Glyph-outline formats and flags.
constexpr TSU32 GGO_METRICS      = 0;
constexpr TSU32 GGO_BITMAP       = 1;
constexpr TSU32 GGO_GRAY2_BITMAP = 4;
constexpr TSU32 GGO_GRAY4_BITMAP = 5;
constexpr TSU32 GGO_GRAY8_BITMAP = 6;
constexpr TSU32 GGO_GLYPH_INDEX  = 0x0080;

static_assert(sizeof(tagMINMAXINFO) == 40 && sizeof(tagSTYLESTRUCT) == 8, "records keep their 32-bit layout");
static_assert(sizeof(tagLOGFONTA) == 60 && sizeof(tagLOGFONTW) == 92, "font records keep their layout");
static_assert(sizeof(MAT2) == 16 && sizeof(GLYPHMETRICS) == 20 && sizeof(tagSIZE) == 8,
              "glyph records keep their layout");

// A numeric resource identifier in the place of a resource name.
inline char const * MAKEINTRESOURCE(TSU16 a_u16Id)
{
    return reinterpret_cast<char const *>(static_cast<std::uintptr_t>(a_u16Id));
}
// True when the name is a numeric identifier (below 0x10000).
inline TSBool IS_INTRESOURCE(char const * a_pcName)
{
    return (reinterpret_cast<std::uintptr_t>(a_pcName) >> 16) == 0;
}

// --- records -------------------------------------------------------------------

// A queued message.
typedef struct tagMSG
{
    HWND     hwnd;
    UINT     message;
    WPARAM   wParam;
    LPARAM   lParam;
    TSU32    time; // milliseconds of the system clock when it was posted
    tagPOINT pt;   // cursor position when it was posted
} MSG;

// A window class. The names are 8-bit text.
typedef struct tagWNDCLASSEXA
{
    UINT         cbSize;
    UINT         style;
    WNDPROC      lpfnWndProc;
    TSI32        cbClsExtra;
    TSI32        cbWndExtra;
    HINSTANCE    hInstance;
    HICON        hIcon;
    HCURSOR      hCursor;
    HBRUSH       hbrBackground;
    char const * lpszMenuName;
    char const * lpszClassName;
    HICON        hIconSm;
} WNDCLASSEXA;

// What WM_NCCREATE and WM_CREATE carry in lParam.
typedef struct tagCREATESTRUCTA
{
    void *       lpCreateParams;
    HINSTANCE    hInstance;
    HMENU        hMenu;
    HWND         hwndParent;
    TSI32        cy;
    TSI32        cx;
    TSI32        y;
    TSI32        x;
    TSI32        style;
    char const * lpszName;
    char const * lpszClass;
    TSU32        dwExStyle;
} CREATESTRUCTA;

typedef struct tagPAINTSTRUCT
{
    HDC     hdc;
    TSBool  fErase;
    tagRECT rcPaint;
} PAINTSTRUCT;

// The description of a bitmap that GetObject hands out.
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

// --- raw input -------------------------------------------------------------------

typedef struct tagRAWINPUTDEVICE
{
    TSU16 usUsagePage;
    TSU16 usUsage;
    TSU32 dwFlags;
    HWND  hwndTarget;
} RAWINPUTDEVICE;

typedef struct tagRAWINPUTHEADER
{
    TSU32  dwType; // RIM_TYPEMOUSE, RIM_TYPEKEYBOARD, RIM_TYPEHID
    TSU32  dwSize; // bytes of the whole record
    HANDLE hDevice;
    WPARAM wParam;
} RAWINPUTHEADER;

typedef struct tagRAWMOUSE
{
    TSU16 usFlags; // MOUSE_MOVE_RELATIVE or MOUSE_MOVE_ABSOLUTE
    TSU16 usReserved;
    TSU16 usButtonFlags;
    TSU16 usButtonData;
    TSU32 ulRawButtons;
    TSI32 lLastX;
    TSI32 lLastY;
    TSU32 ulExtraInformation;
} RAWMOUSE;

typedef struct tagRAWKEYBOARD
{
    TSU16 MakeCode;
    TSU16 Flags;
    TSU16 Reserved;
    TSU16 VKey;
    UINT  Message;
    TSU32 ExtraInformation;
} RAWKEYBOARD;

typedef struct tagRAWINPUT
{
    RAWINPUTHEADER header;
    union
    {
        RAWMOUSE    mouse;
        RAWKEYBOARD keyboard;
    } data;
} RAWINPUT;

constexpr TSU32 RIM_TYPEMOUSE       = 0;
constexpr TSU32 RIM_TYPEKEYBOARD    = 1;
constexpr TSU32 RIM_TYPEHID         = 2;
constexpr UINT  RID_INPUT           = 0x10000003;
constexpr UINT  RID_HEADER          = 0x10000005;
constexpr TSU16 MOUSE_MOVE_RELATIVE = 0x00;
constexpr TSU16 MOUSE_MOVE_ABSOLUTE = 0x01;
constexpr TSU32 RIDEV_REMOVE        = 0x00000001;
constexpr TSU32 RIDEV_NOLEGACY      = 0x00000030;

// --- window messages --------------------------------------------------------------

constexpr TSU32 WM_NULL                   = 0x0000;
constexpr TSU32 WM_CREATE                 = 0x0001;
constexpr TSU32 WM_DESTROY                = 0x0002;
constexpr TSU32 WM_MOVE                   = 0x0003;
constexpr TSU32 WM_SIZE                   = 0x0005;
constexpr TSU32 WM_ACTIVATE               = 0x0006;
constexpr TSU32 WM_SETFOCUS               = 0x0007;
constexpr TSU32 WM_KILLFOCUS              = 0x0008;
constexpr TSU32 WM_ENABLE                 = 0x000A;
constexpr TSU32 WM_SETREDRAW              = 0x000B;
constexpr TSU32 WM_SETTEXT                = 0x000C;
constexpr TSU32 WM_GETTEXT                = 0x000D;
constexpr TSU32 WM_GETTEXTLENGTH          = 0x000E;
constexpr TSU32 WM_PAINT                  = 0x000F;
constexpr TSU32 WM_CLOSE                  = 0x0010;
constexpr TSU32 WM_QUIT                   = 0x0012;
constexpr TSU32 WM_QUERYOPEN              = 0x0013;
constexpr TSU32 WM_ERASEBKGND             = 0x0014;
constexpr TSU32 WM_SYSCOLORCHANGE         = 0x0015;
constexpr TSU32 WM_SHOWWINDOW             = 0x0018;
constexpr TSU32 WM_WININICHANGE           = 0x001A;
constexpr TSU32 WM_SETTINGCHANGE          = WM_WININICHANGE;
constexpr TSU32 WM_ACTIVATEAPP            = 0x001C;
constexpr TSU32 WM_FONTCHANGE             = 0x001D;
constexpr TSU32 WM_CANCELMODE             = 0x001F;
constexpr TSU32 WM_SETCURSOR              = 0x0020;
constexpr TSU32 WM_MOUSEACTIVATE          = 0x0021;
constexpr TSU32 WM_CHILDACTIVATE          = 0x0022;
constexpr TSU32 WM_GETMINMAXINFO          = 0x0024;
constexpr TSU32 WM_PAINTICON              = 0x0026;
constexpr TSU32 WM_ICONERASEBKGND         = 0x0027;
constexpr TSU32 WM_DRAWITEM               = 0x002B;
constexpr TSU32 WM_MEASUREITEM            = 0x002C;
constexpr TSU32 WM_SETFONT                = 0x0030;
constexpr TSU32 WM_GETFONT                = 0x0031;
constexpr TSU32 WM_SETHOTKEY              = 0x0032;
constexpr TSU32 WM_GETHOTKEY              = 0x0033;
constexpr TSU32 WM_QUERYDRAGICON          = 0x0037;
constexpr TSU32 WM_COMPACTING             = 0x0041;
constexpr TSU32 WM_WINDOWPOSCHANGING      = 0x0046;
constexpr TSU32 WM_WINDOWPOSCHANGED       = 0x0047;
constexpr TSU32 WM_COPYDATA               = 0x004A;
constexpr TSU32 WM_NOTIFY                 = 0x004E;
constexpr TSU32 WM_INPUTLANGCHANGEREQUEST = 0x0050;
constexpr TSU32 WM_INPUTLANGCHANGE        = 0x0051;
constexpr TSU32 WM_USERCHANGED            = 0x0054;
constexpr TSU32 WM_CONTEXTMENU            = 0x007B;
constexpr TSU32 WM_STYLECHANGING          = 0x007C;
constexpr TSU32 WM_STYLECHANGED           = 0x007D;
constexpr TSU32 WM_DISPLAYCHANGE          = 0x007E;
constexpr TSU32 WM_GETICON                = 0x007F;
constexpr TSU32 WM_SETICON                = 0x0080;
constexpr TSU32 WM_NCCREATE               = 0x0081;
constexpr TSU32 WM_NCDESTROY              = 0x0082;
constexpr TSU32 WM_NCCALCSIZE             = 0x0083;
constexpr TSU32 WM_NCHITTEST              = 0x0084;
constexpr TSU32 WM_NCPAINT                = 0x0085;
constexpr TSU32 WM_NCACTIVATE             = 0x0086;
constexpr TSU32 WM_SYNCPAINT              = 0x0088;
constexpr TSU32 WM_NCMOUSEMOVE            = 0x00A0;
constexpr TSU32 WM_NCLBUTTONDOWN          = 0x00A1;
constexpr TSU32 WM_NCLBUTTONUP            = 0x00A2;
constexpr TSU32 WM_NCLBUTTONDBLCLK        = 0x00A3;
constexpr TSU32 WM_NCRBUTTONDOWN          = 0x00A4;
constexpr TSU32 WM_NCRBUTTONUP            = 0x00A5;
constexpr TSU32 WM_NCRBUTTONDBLCLK        = 0x00A6;
constexpr TSU32 WM_NCMBUTTONDOWN          = 0x00A7;
constexpr TSU32 WM_NCMBUTTONUP            = 0x00A8;
constexpr TSU32 WM_NCMBUTTONDBLCLK        = 0x00A9;
constexpr TSU32 WM_NCXBUTTONDOWN          = 0x00AB;
constexpr TSU32 WM_NCXBUTTONUP            = 0x00AC;
constexpr TSU32 WM_NCXBUTTONDBLCLK        = 0x00AD;
constexpr TSU32 SBM_SETPOS                = 0x00E0;
constexpr TSU32 SBM_GETPOS                = 0x00E1;
constexpr TSU32 SBM_SETRANGE              = 0x00E2;
constexpr TSU32 SBM_GETRANGE              = 0x00E3;
constexpr TSU32 SBM_ENABLE_ARROWS         = 0x00E4;
constexpr TSU32 SBM_SETSCROLLINFO         = 0x00E9;
constexpr TSU32 SBM_GETSCROLLINFO         = 0x00EA;
constexpr TSU32 WM_INPUT                  = 0x00FF;
constexpr TSU32 WM_KEYDOWN                = 0x0100;
constexpr TSU32 WM_KEYUP                  = 0x0101;
constexpr TSU32 WM_CHAR                   = 0x0102;
constexpr TSU32 WM_DEADCHAR               = 0x0103;
constexpr TSU32 WM_SYSKEYDOWN             = 0x0104;
constexpr TSU32 WM_SYSKEYUP               = 0x0105;
constexpr TSU32 WM_SYSCHAR                = 0x0106;
constexpr TSU32 WM_SYSDEADCHAR            = 0x0107;
constexpr TSU32 WM_COMMAND                = 0x0111;
constexpr TSU32 WM_SYSCOMMAND             = 0x0112;
constexpr TSU32 WM_TIMER                  = 0x0113;
constexpr TSU32 WM_HSCROLL                = 0x0114;
constexpr TSU32 WM_VSCROLL                = 0x0115;
constexpr TSU32 WM_INITMENU               = 0x0116;
constexpr TSU32 WM_INITMENUPOPUP          = 0x0117;
constexpr TSU32 WM_MENUSELECT             = 0x011F;
constexpr TSU32 WM_MENUCHAR               = 0x0120;
constexpr TSU32 WM_MOUSEMOVE              = 0x0200;
constexpr TSU32 WM_LBUTTONDOWN            = 0x0201;
constexpr TSU32 WM_LBUTTONUP              = 0x0202;
constexpr TSU32 WM_LBUTTONDBLCLK          = 0x0203;
constexpr TSU32 WM_RBUTTONDOWN            = 0x0204;
constexpr TSU32 WM_RBUTTONUP              = 0x0205;
constexpr TSU32 WM_RBUTTONDBLCLK          = 0x0206;
constexpr TSU32 WM_MBUTTONDOWN            = 0x0207;
constexpr TSU32 WM_MBUTTONUP              = 0x0208;
constexpr TSU32 WM_MBUTTONDBLCLK          = 0x0209;
constexpr TSU32 WM_MOUSEWHEEL             = 0x020A;
constexpr TSU32 WM_XBUTTONDOWN            = 0x020B;
constexpr TSU32 WM_XBUTTONUP              = 0x020C;
constexpr TSU32 WM_XBUTTONDBLCLK          = 0x020D;
constexpr TSU32 WM_PARENTNOTIFY           = 0x0210;
constexpr TSU32 WM_NCMOUSEHOVER           = 0x02A0;
constexpr TSU32 WM_MOUSEHOVER             = 0x02A1;
constexpr TSU32 WM_NCMOUSELEAVE           = 0x02A2;
constexpr TSU32 WM_MOUSELEAVE             = 0x02A3;
constexpr TSU32 WM_THEMECHANGED           = 0x031A;
constexpr TSU32 WM_ENTERMENULOOP          = 0x0211;
constexpr TSU32 WM_EXITMENULOOP           = 0x0212;
constexpr TSU32 WM_NEXTMENU               = 0x0213;
constexpr TSU32 WM_SIZING                 = 0x0214;
constexpr TSU32 WM_CAPTURECHANGED         = 0x0215;
constexpr TSU32 WM_MOVING                 = 0x0216;
constexpr TSU32 WM_ENTERSIZEMOVE          = 0x0231;
constexpr TSU32 WM_EXITSIZEMOVE           = 0x0232;
constexpr TSU32 WM_CUT                    = 0x0300;
constexpr TSU32 WM_COPY                   = 0x0301;
constexpr TSU32 WM_PASTE                  = 0x0302;
constexpr TSU32 WM_CLEAR                  = 0x0303;
constexpr TSU32 WM_RENDERFORMAT           = 0x0305;
constexpr TSU32 WM_RENDERALLFORMATS       = 0x0306;
constexpr TSU32 WM_DESTROYCLIPBOARD       = 0x0307;
constexpr TSU32 WM_DRAWCLIPBOARD          = 0x0308;
constexpr TSU32 WM_PAINTCLIPBOARD         = 0x0309;
constexpr TSU32 WM_VSCROLLCLIPBOARD       = 0x030A;
constexpr TSU32 WM_SIZECLIPBOARD          = 0x030B;
constexpr TSU32 WM_ASKCBFORMATNAME        = 0x030C;
constexpr TSU32 WM_CHANGECBCHAIN          = 0x030D;
constexpr TSU32 WM_HSCROLLCLIPBOARD       = 0x030E;
constexpr TSU32 WM_QUERYNEWPALETTE        = 0x030F;
constexpr TSU32 WM_PALETTEISCHANGING      = 0x0310;
constexpr TSU32 WM_PALETTECHANGED         = 0x0311;
constexpr TSU32 WM_HOTKEY                 = 0x0312;
constexpr TSU32 WM_PRINT                  = 0x0317;
constexpr TSU32 WM_PRINTCLIENT            = 0x0318;
constexpr TSU32 WM_USER                   = 0x0400;

// WM_ACTIVATE states.
constexpr TSU32 WA_INACTIVE    = 0;
constexpr TSU32 WA_ACTIVE      = 1;
constexpr TSU32 WA_CLICKACTIVE = 2;

// WM_SIZE kinds.
constexpr TSU32 SIZE_RESTORED  = 0;
constexpr TSU32 SIZE_MINIMIZED = 1;
constexpr TSU32 SIZE_MAXIMIZED = 2;

// Mouse-key state bits and the extra buttons.
constexpr TSU32 MK_LBUTTON  = 0x0001;
constexpr TSU32 MK_RBUTTON  = 0x0002;
constexpr TSU32 MK_SHIFT    = 0x0004;
constexpr TSU32 MK_CONTROL  = 0x0008;
constexpr TSU32 MK_MBUTTON  = 0x0010;
constexpr TSU32 MK_XBUTTON1 = 0x0020;
constexpr TSU32 MK_XBUTTON2 = 0x0040;
constexpr TSU16 XBUTTON1    = 0x0001;
constexpr TSU16 XBUTTON2    = 0x0002;

// One notch of the mouse wheel.
constexpr TSI32 WHEEL_DELTA = 120;

// System commands (WM_SYSCOMMAND).
constexpr TSU32 SC_SIZE         = 0xF000;
constexpr TSU32 SC_MOVE         = 0xF010;
constexpr TSU32 SC_MINIMIZE     = 0xF020;
constexpr TSU32 SC_MAXIMIZE     = 0xF030;
constexpr TSU32 SC_CLOSE        = 0xF060;
constexpr TSU32 SC_KEYMENU      = 0xF100;
constexpr TSU32 SC_RESTORE      = 0xF120;
constexpr TSU32 SC_SCREENSAVE   = 0xF140;
constexpr TSU32 SC_MONITORPOWER = 0xF170;

// Peeking.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE   = 0x0001;

// Indices of the window words.
constexpr TSI32 GWLP_WNDPROC  = -4;
constexpr TSI32 GWL_STYLE     = -16;
constexpr TSI32 GWL_EXSTYLE   = -20;
constexpr TSI32 GWLP_USERDATA = -21;

// --- window and class styles ----------------------------------------------------------

constexpr TSU32 WS_OVERLAPPED       = 0x00000000;
constexpr TSU32 WS_POPUP            = 0x80000000;
constexpr TSU32 WS_CHILD            = 0x40000000;
constexpr TSU32 WS_MINIMIZE         = 0x20000000;
constexpr TSU32 WS_VISIBLE          = 0x10000000;
constexpr TSU32 WS_DISABLED         = 0x08000000;
constexpr TSU32 WS_MAXIMIZE         = 0x01000000;
constexpr TSU32 WS_CAPTION          = 0x00C00000;
constexpr TSU32 WS_BORDER           = 0x00800000;
constexpr TSU32 WS_VSCROLL          = 0x00200000;
constexpr TSU32 WS_HSCROLL          = 0x00100000;
constexpr TSU32 WS_SYSMENU          = 0x00080000;
constexpr TSU32 WS_THICKFRAME       = 0x00040000;
constexpr TSU32 WS_GROUP            = 0x00020000;
constexpr TSU32 WS_MINIMIZEBOX      = 0x00020000;
constexpr TSU32 WS_MAXIMIZEBOX      = 0x00010000;
constexpr TSU32 WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr TSU32 WS_EX_TOPMOST       = 0x00000008;
constexpr TSU32 WS_EX_TRANSPARENT   = 0x00000020;
constexpr TSU32 SBS_HORZ            = 0x0000;
constexpr TSU32 SBS_VERT            = 0x0001;
constexpr TSU32 SBS_TOPALIGN        = 0x0002;
constexpr TSU32 SBS_LEFTALIGN       = 0x0002;
constexpr TSU32 SBS_BOTTOMALIGN     = 0x0004;
constexpr TSU32 SBS_RIGHTALIGN      = 0x0004;
constexpr TSI32 SB_HORZ             = 0;
constexpr TSI32 SB_VERT             = 1;
constexpr TSI32 SB_CTL              = 2;
constexpr TSI32 SB_BOTH             = 3;
constexpr TSU32 SB_LINEUP           = 0;
constexpr TSU32 SB_LINEDOWN         = 1;
constexpr TSU32 SB_PAGEUP           = 2;
constexpr TSU32 SB_PAGEDOWN         = 3;
constexpr TSU32 SB_THUMBPOSITION    = 4;
constexpr TSU32 SB_THUMBTRACK       = 5;
constexpr TSU32 SB_TOP              = 6;
constexpr TSU32 SB_BOTTOM           = 7;
constexpr TSU32 SB_ENDSCROLL        = 8;
constexpr TSU32 SIF_RANGE           = 0x0001;
constexpr TSU32 SIF_PAGE            = 0x0002;
constexpr TSU32 SIF_POS             = 0x0004;
constexpr TSU32 SIF_DISABLENOSCROLL = 0x0008;
constexpr TSU32 SIF_TRACKPOS        = 0x0010;
constexpr TSU32 SIF_ALL             = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
constexpr TSU32 ESB_ENABLE_BOTH     = 0x0000;
constexpr TSU32 ESB_DISABLE_LTUP    = 0x0001;
constexpr TSU32 ESB_DISABLE_RTDN    = 0x0002;
constexpr TSU32 ESB_DISABLE_BOTH    = 0x0003;
constexpr TSU32 WS_EX_TOOLWINDOW    = 0x00000080;
constexpr TSU32 WS_EX_LAYERED       = 0x00080000;

constexpr UINT CS_VREDRAW         = 0x0001;
constexpr UINT CS_HREDRAW         = 0x0002;
constexpr UINT CS_DBLCLKS         = 0x0008;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;

// Layered windows: the colour key.
constexpr TSU32 LWA_COLORKEY = 0x00000001;
constexpr TSU32 LWA_ALPHA    = 0x00000002;

// --- showing and positioning ------------------------------------------------------------

constexpr TSI32 SW_HIDE            = 0;
constexpr TSI32 SW_SHOWNORMAL      = 1;
constexpr TSI32 SW_SHOWMINIMIZED   = 2;
constexpr TSI32 SW_SHOWMAXIMIZED   = 3;
constexpr TSI32 SW_SHOWNOACTIVATE  = 4;
constexpr TSI32 SW_SHOW            = 5;
constexpr TSI32 SW_MINIMIZE        = 6;
constexpr TSI32 SW_SHOWMINNOACTIVE = 7;
constexpr TSI32 SW_SHOWNA          = 8;
constexpr TSI32 SW_RESTORE         = 9;

constexpr TSU32 SWP_NOSIZE                    = 0x0001;
constexpr TSU32 SWP_NOMOVE                    = 0x0002;
constexpr TSU32 SWP_NOZORDER                  = 0x0004;
constexpr TSU32 SWP_NOACTIVATE                = 0x0010;
constexpr TSU32 SWP_FRAMECHANGED              = 0x0020;
constexpr TSU32 SWP_SHOWWINDOW                = 0x0040;
constexpr TSU32 SWP_HIDEWINDOW                = 0x0080;
constexpr TSU32 SWP_NOSENDCHANGING            = 0x0400;
constexpr TSU32 CWP_ALL                       = 0x0000;
constexpr TSU32 CWP_SKIPINVISIBLE             = 0x0001;
constexpr TSU32 CWP_SKIPDISABLED              = 0x0002;
constexpr TSU32 CWP_SKIPTRANSPARENT           = 0x0004;
constexpr TSI32 HTNOWHERE                     = 0;
constexpr TSI32 HTCLIENT                      = 1;
constexpr TSI32 HTCAPTION                     = 2;
constexpr TSI32 HTSYSMENU                     = 3;
constexpr TSI32 HTGROWBOX                     = 4;
constexpr TSI32 HTHSCROLL                     = 6;
constexpr TSI32 HTVSCROLL                     = 7;
constexpr TSI32 HTMINBUTTON                   = 8;
constexpr TSI32 HTMAXBUTTON                   = 9;
constexpr TSI32 HTLEFT                        = 10;
constexpr TSI32 HTRIGHT                       = 11;
constexpr TSI32 HTTOP                         = 12;
constexpr TSI32 HTTOPLEFT                     = 13;
constexpr TSI32 HTTOPRIGHT                    = 14;
constexpr TSI32 HTBOTTOM                      = 15;
constexpr TSI32 HTBOTTOMLEFT                  = 16;
constexpr TSI32 HTBOTTOMRIGHT                 = 17;
constexpr TSI32 HTBORDER                      = 18;
constexpr TSI32 HTCLOSE                       = 20;
constexpr TSU32 DCX_WINDOW                    = 0x00000001;
constexpr TSU32 DCX_CACHE                     = 0x00000002;
constexpr TSU32 DCX_PARENTCLIP                = 0x00000020;
constexpr TSU32 DT_TOP                        = 0x00000000;
constexpr TSU32 DT_LEFT                       = 0x00000000;
constexpr TSU32 DT_CENTER                     = 0x00000001;
constexpr TSU32 DT_RIGHT                      = 0x00000002;
constexpr TSU32 DT_VCENTER                    = 0x00000004;
constexpr TSU32 DT_BOTTOM                     = 0x00000008;
constexpr TSU32 DT_WORDBREAK                  = 0x00000010;
constexpr TSU32 DT_SINGLELINE                 = 0x00000020;
constexpr TSU32 DT_EXPANDTABS                 = 0x00000040;
constexpr TSU32 DT_NOCLIP                     = 0x00000100;
constexpr TSU32 DT_CALCRECT                   = 0x00000400;
constexpr TSU32 DT_NOPREFIX                   = 0x00000800;
constexpr TSU32 DT_END_ELLIPSIS               = 0x00008000;
constexpr TSU32 DT_WORD_ELLIPSIS              = 0x00040000;
constexpr TSU32 DT_MODIFYSTRING               = 0x00010000;
constexpr TSU32 DT_HIDEPREFIX                 = 0x00100000;
constexpr TSI32 TRANSPARENT                   = 1;
constexpr TSI32 OPAQUE                        = 2;
constexpr TSU32 TA_LEFT                       = 0;
constexpr TSI32 HORZRES                       = 8;
constexpr TSI32 VERTRES                       = 10;
constexpr TSI32 LOGPIXELSX                    = 88;
constexpr TSI32 LOGPIXELSY                    = 90;
constexpr TSU32 DFC_CAPTION                   = 1;
constexpr TSU32 DFC_MENU                      = 2;
constexpr TSU32 DFC_SCROLL                    = 3;
constexpr TSU32 DFC_BUTTON                    = 4;
constexpr TSU32 DFCS_CAPTIONCLOSE             = 0x0000;
constexpr TSU32 DFCS_CAPTIONMIN               = 0x0001;
constexpr TSU32 DFCS_CAPTIONMAX               = 0x0002;
constexpr TSU32 DFCS_CAPTIONRESTORE           = 0x0003;
constexpr TSU32 DFCS_CAPTIONHELP              = 0x0004;
constexpr TSU32 DFCS_MENUCHECK                = 0x0001;
constexpr TSU32 DFCS_MENUBULLET               = 0x0002;
constexpr TSU32 DFCS_SCROLLUP                 = 0x0000;
constexpr TSU32 DFCS_SCROLLDOWN               = 0x0001;
constexpr TSU32 DFCS_SCROLLLEFT               = 0x0002;
constexpr TSU32 DFCS_SCROLLRIGHT              = 0x0003;
constexpr TSU32 DFCS_SCROLLCOMBOBOX           = 0x0005;
constexpr TSU32 DFCS_SCROLLSIZEGRIP           = 0x0008;
constexpr TSU32 DFCS_BUTTONCHECK              = 0x0000;
constexpr TSU32 DFCS_BUTTONRADIO              = 0x0004;
constexpr TSU32 DFCS_BUTTON3STATE             = 0x0008;
constexpr TSU32 DFCS_BUTTONPUSH               = 0x0010;
constexpr TSU32 DFCS_INACTIVE                 = 0x0100;
constexpr TSU32 DFCS_PUSHED                   = 0x0200;
constexpr TSU32 DFCS_CHECKED                  = 0x0400;
constexpr TSU32 DFCS_HOT                      = 0x1000;
constexpr TSU32 DFCS_FLAT                     = 0x4000;
constexpr TSU32 DC_ACTIVE                     = 0x0001;
constexpr TSU32 DC_TEXT                       = 0x0008;
constexpr TSU32 DC_GRADIENT                   = 0x0020;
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

// Insert-after values that are not windows.
constexpr std::intptr_t HWND_TOP       = 0;
constexpr std::intptr_t HWND_BOTTOM    = 1;
constexpr std::intptr_t HWND_TOPMOST   = -1;
constexpr std::intptr_t HWND_NOTOPMOST = -2;
// Every top-level window: the target of a system-wide announcement.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0xFFFF));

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
constexpr TSI32 SM_CXFULLSCREEN  = 16;
constexpr TSI32 SM_CYFULLSCREEN  = 17;

// --- keys -----------------------------------------------------------------------------------------

constexpr TSU32 VK_LBUTTON        = 0x01;
constexpr TSU32 VK_RBUTTON        = 0x02;
constexpr TSU32 VK_MBUTTON        = 0x04;
constexpr TSU32 VK_XBUTTON1       = 0x05;
constexpr TSU32 VK_XBUTTON2       = 0x06;
constexpr TSU32 VK_BACK           = 0x08;
constexpr TSU32 VK_TAB            = 0x09;
constexpr TSU32 VK_RETURN         = 0x0D;
constexpr TSU32 VK_SHIFT          = 0x10;
constexpr TSU32 VK_CONTROL        = 0x11;
constexpr TSU32 VK_MENU           = 0x12;
constexpr TSU32 VK_ESCAPE         = 0x1B;
constexpr TSU32 VK_PRIOR          = 0x21;
constexpr TSU32 VK_NEXT           = 0x22;
constexpr TSU32 VK_END            = 0x23;
constexpr TSU32 VK_HOME           = 0x24;
constexpr TSU32 VK_LEFT           = 0x25;
constexpr TSU32 VK_UP             = 0x26;
constexpr TSU32 VK_RIGHT          = 0x27;
constexpr TSU32 VK_DOWN           = 0x28;
constexpr TSU32 VK_DELETE         = 0x2E;
constexpr TSU32 VK_LSHIFT         = 0xA0;
constexpr TSU32 VK_RSHIFT         = 0xA1;
constexpr TSU32 VK_LCONTROL       = 0xA2;
constexpr TSU32 VK_RCONTROL       = 0xA3;
constexpr TSU32 VK_LMENU          = 0xA4;
constexpr TSU32 VK_RMENU          = 0xA5;
constexpr TSU32 DROPEFFECT_NONE   = 0;
constexpr TSU32 DROPEFFECT_COPY   = 1;
constexpr TSU32 DROPEFFECT_MOVE   = 2;
constexpr TSU32 DROPEFFECT_LINK   = 4;
constexpr TSU32 DRAGDROP_S_DROP   = 0x00040100;
constexpr TSU32 DRAGDROP_S_CANCEL = 0x00040101;
constexpr TSU32 E_UNEXPECTED      = 0x8000FFFF;
constexpr TSU32 VK_SPACE          = 0x20;
constexpr TSU32 VK_F4             = 0x73;

// --- resources, stock objects, images -------------------------------------------------------

// Numeric resource identifiers of the standard cursors and icons.
constexpr std::uintptr_t IDC_ARROW       = 0x7F00;
constexpr std::uintptr_t IDC_WAIT        = 0x7F02;
constexpr std::uintptr_t IDI_APPLICATION = 0x7F00;

constexpr TSI32 WHITE_BRUSH  = 0;
constexpr TSI32 LTGRAY_BRUSH = 1;
constexpr TSI32 GRAY_BRUSH   = 2;
constexpr TSI32 DKGRAY_BRUSH = 3;
constexpr TSI32 BLACK_BRUSH  = 4;
constexpr TSI32 NULL_BRUSH   = 5;

constexpr UINT  IMAGE_BITMAP        = 0;
constexpr UINT  LR_LOADFROMFILE     = 0x0010;
constexpr TSU32 SRCCOPY             = 0x00CC0020;
constexpr TSU32 DI_MASK             = 0x0001;
constexpr TSU32 DI_IMAGE            = 0x0002;
constexpr TSU32 DI_NORMAL           = 0x0003;
constexpr TSU32 DI_COMPAT           = 0x0004;
constexpr TSU32 DI_DEFAULTSIZE      = 0x0008;
constexpr TSI32 FW_NORMAL           = 400;
constexpr TSI32 FW_MEDIUM           = 500;
constexpr TSI32 FW_SEMIBOLD         = 600;
constexpr TSI32 FW_BOLD             = 700;
constexpr TSU8  DEFAULT_CHARSET     = 1;
constexpr TSU8  OUT_TT_PRECIS       = 4;
constexpr TSU8  CLIP_DEFAULT_PRECIS = 0;
constexpr TSU8  CLEARTYPE_QUALITY   = 5;
constexpr TSU8  DEFAULT_PITCH       = 0;

// Shared by several controls, so that their headers can be included side by
// side: the owner-draw action of drawing the whole item, and the text pointer
// that asks the owner for the text (stored as empty).
constexpr TSU32         ODA_DRAWENTIRE     = 0x0001;
constexpr std::intptr_t LPSTR_TEXTCALLBACK = -1;

#endif
