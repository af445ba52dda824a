// expect: compiles
//
// The control of the message-map checks: a well-formed map compiles.

#include "winframe/ts_wnd.h"

class CGoodWnd : public CFXWnd
{
    RKX_DECLARE_MESSAGE_MAP()
public:
    void OnSizeCheck(TSU32, TSI32, TSI32) {}
    void OnOk() {}
    void OnNotifyCheck(tagUI_NMHDR *, LRESULT *) {}
};

RKX_BEGIN_MESSAGE_MAP(CGoodWnd, CFXWnd)
RKX_ON_MESSAGE(WM_SIZE, EFXGuiSig_MoveSize, OnSizeCheck)
RKX_ON_COMMAND(1, OnOk)
RKX_ON_NOTIFY(-2, 3, OnNotifyCheck)
RKX_END_MESSAGE_MAP()
