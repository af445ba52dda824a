#ifndef TS_FXDATAEXCHANGE_H_INCLUDED
#define TS_FXDATAEXCHANGE_H_INCLUDED

// Dialog data exchange: a window with child controls keeps the values it
// edits in member variables and moves them between the variables and the
// controls in one call, CFXWnd::UpdateData(save), which runs the window's
// DoDataExchange; there a derived window calls one RKX_DDX_* function per
// control. Loading (save false) puts each variable's value into its control,
// saving reads the control back into the variable. Controls are found by
// their identifier among the dialog's children.
//
// Each exchange answers whether it exchanged: false when the dialog has no
// control with the identifier (nothing happens), and when saving a number
// fails. Numbers are written with "%d" or "%u" and read the way the C
// library's scan of those formats reads them (leading blanks, a sign,
// digits; anything after the digits is ignored), in the C locale. A text
// that does not start with a number, and a number that does not fit the
// variable's type (70000 for a TSI16, -1 for an unsigned type, 2^31 for a
// TSI32), leaves the variable unchanged: nothing is cut to its low bits.
// A localised string is only loaded: its text, or "N/A: " and the key when
// the key has none.

#include "bedrock/kernel/ts_types.h"
#include "winframe_export.h"

class bCString;
class bCUnicodeString;
class CFXLocString;
class CFXWnd;
class IRKGuiWnd2;

class WINFRAME_EXPORT CFXDataExchange
{
public:
    CFXDataExchange(CFXWnd * a_pDlgWnd, bool a_bSaveAndValidate)
        : m_pDlgWnd(a_pDlgWnd), m_bSaveAndValidate(a_bSaveAndValidate)
    {
    }

    // The dialog's child with the identifier; null without dialog window or
    // such a child.
    IRKGuiWnd2 * PrepareCtrl(TSI32 a_iID) const;

    CFXWnd * m_pDlgWnd;
    bool     m_bSaveAndValidate; // true: controls to variables
};

// Loading: the control wrapper subclasses the control (it becomes the
// control's permanent wrapper and procedure); a wrapper that holds a window
// already is left alone. Nothing when saving.
WINFRAME_EXPORT bool RKX_DDX_Control(CFXDataExchange * a_pDX, TSI32 a_iID, CFXWnd & a_Control);

WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, bCString & a_strValue);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, bCUnicodeString & a_strValue);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, CFXLocString & a_strValue);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSI32 & a_iValue);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSU32 & a_u32Value);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSI16 & a_i16Value);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSU16 & a_u16Value);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSI8 & a_i8Value);
WINFRAME_EXPORT bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSU8 & a_u8Value);

#endif
