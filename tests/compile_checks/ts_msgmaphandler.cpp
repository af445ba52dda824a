// expect: the handler does not take the parameters and result of its signature
//
// A handler whose parameters are not those its signature passes would be
// called with the wrong arguments: the map refuses it when it is compiled.

#include "winframe/ts_wnd.h"

class CBadWnd : public CFXWnd
{
    RKX_DECLARE_MESSAGE_MAP()
public:
    void OnSizeCheck(TSI32, TSI32) {}
};

RKX_BEGIN_MESSAGE_MAP(CBadWnd, CFXWnd)
RKX_ON_MESSAGE(WM_SIZE, EFXGuiSig_MoveSize, OnSizeCheck)
RKX_END_MESSAGE_MAP()
