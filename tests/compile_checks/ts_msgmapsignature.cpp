// expect: window messages take the signatures 7 to 24
//
// A window-message entry with a command signature would call nothing and
// swallow its message: the map refuses it when it is compiled.

#include "winframe/ts_wnd.h"

class CBadWnd : public CFXWnd
{
    RKX_DECLARE_MESSAGE_MAP()
public:
    bool OnPaintCheck(TSU32) { return true; }
};

RKX_BEGIN_MESSAGE_MAP(CBadWnd, CFXWnd)
RKX_ON_MESSAGE(WM_PAINT, EFXGuiSig_CmdIdResult, OnPaintCheck)
RKX_END_MESSAGE_MAP()
