#ifndef TS_GUITOOLTIP_H_INCLUDED
#define TS_GUITOOLTIP_H_INCLUDED

// The records a host passes to a tool-tip window: the tool description of
// the TTM_* tool messages (8-bit and wide text) and the relayed message of
// TTM_RELAYEVENT. They are laid out as the platform's TTTOOLINFO and MSG
// records, with pointer-sized fields where those hold pointers.
//
// The tool tip accepts exactly the three record sizes of this build: the
// first version ends after the text pointer, the second adds the value, the
// third the reserved word. Any other size is refused before a field past the
// size is read.

#include <cstddef>

#include "panelkit/ts_guiwnd.h"

struct tagUI_TTTOOLINFOW
{
    TSU32           cbSize;
    TSU32           uFlags;
    IRKGuiWnd2 *    hwnd;
    std::uintptr_t  uId; // with TTF_IDISHWND the tool's window
    tagRECT         rect;
    void *          hinst; // not used
    TSWChar const * lpszText;
    LPARAM          lParam;
    void *          lpReserved;
};

struct tagUI_TTTOOLINFOA
{
    TSU32          cbSize;
    TSU32          uFlags;
    IRKGuiWnd2 *   hwnd;
    std::uintptr_t uId;
    tagRECT        rect;
    void *         hinst;
    char const *   lpszText;
    LPARAM         lParam;
    void *         lpReserved;
};

// The accepted sizes, the same for both forms.
constexpr TSU32 RK_TTTOOLINFO_V1_SIZE = offsetof(tagUI_TTTOOLINFOW, lParam);
constexpr TSU32 RK_TTTOOLINFO_V2_SIZE = offsetof(tagUI_TTTOOLINFOW, lpReserved);
constexpr TSU32 RK_TTTOOLINFO_V3_SIZE = sizeof(tagUI_TTTOOLINFOW);
static_assert(sizeof(tagUI_TTTOOLINFOA) == sizeof(tagUI_TTTOOLINFOW) &&
                  offsetof(tagUI_TTTOOLINFOA, lParam) == RK_TTTOOLINFO_V1_SIZE &&
                  offsetof(tagUI_TTTOOLINFOA, lpReserved) == RK_TTTOOLINFO_V2_SIZE,
              "both tool records have the same sizes");

// A message relayed to the tool tip.
struct tagUI_MSG
{
    IRKGuiWnd2 * hwnd;
    TSU32        message;
    WPARAM       wParam;
    LPARAM       lParam;
};

#endif
