#ifndef TS_FXMSGMAP_H_INCLUDED
#define TS_FXMSGMAP_H_INCLUDED

// Command targets and message maps.
//
// A class that handles messages keeps a static map: for each window message
// (and for each command, its notification code and a range of control
// identifiers) a handler and the shape of its arguments, the signature.
// Maps chain to the base class's map; CFXCmdTarget's map ends every chain
// and holds no entries. Maps are built on their first use and never change.
//
// Maps are written with the macros at the end of this header:
//
//     // ts_mywnd.h
//     class CMyWnd : public CFXWnd
//     {
//         RKX_DECLARE_MESSAGE_MAP()
//     public:
//         void OnPaint();
//         void OnOk();
//     };
//     // ts_mywnd.cpp
//     RKX_BEGIN_MESSAGE_MAP(CMyWnd, CFXWnd)
//         RKX_ON_MESSAGE(WM_PAINT, EFXGuiSig_Void, OnPaint)
//         RKX_ON_COMMAND(IDOK, OnOk)
//     RKX_END_MESSAGE_MAP()
//
// Every entry is checked when it is compiled: window messages take the
// signatures 7 to 24 and commands and notifications 1 to 6, and the handler
// must have exactly the parameters and result its signature passes. An
// entry that would call nothing, or call a handler with the wrong arguments,
// does not compile. (An entry made by hand with an unknown signature is
// treated as no handler at all when a message arrives.)
//
// Handlers are called through pointers to members of CFXCmdTarget, cast back
// to the exact type they were stored under before each call.

#include <bit>
#include <type_traits>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_point.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe_export.h"

class CFXCmdTarget;
class CFXDC;
class CFXScrollBar;
class CFXWnd;

// How a handler is called. 1 to 6 are command signatures (OnCmdMsg), 7 to 24
// window-message signatures (CFXWnd::OnWndMsg); 0 ends a map's entries.
enum EFXGuiSig : TSU32
{
    EFXGuiSig_End            = 0,
    EFXGuiSig_Cmd            = 1,  // void ()
    EFXGuiSig_CmdId          = 2,  // void (TSU32 id)
    EFXGuiSig_CmdIdResult    = 3,  // bool (TSU32 id)
    EFXGuiSig_Notify         = 4,  // void (tagUI_NMHDR *, LRESULT * result)
    EFXGuiSig_NotifyId       = 5,  // void (TSU32 id, tagUI_NMHDR *, LRESULT * result)
    EFXGuiSig_NotifyIdResult = 6,  // bool (TSU32 id, tagUI_NMHDR *, LRESULT * result)
    EFXGuiSig_Void           = 7,  // void (); result 0
    EFXGuiSig_DC             = 8,  // void (CFXDC * from wParam)
    EFXGuiSig_FlagsPoint     = 9,  // void (TSU32 wParam, bCPoint from lParam)
    EFXGuiSig_Key            = 10, // void (TSU32 wParam, TSU32 low word, TSU32 high word of lParam)
    EFXGuiSig_MoveSize       = 11, // void (TSU32 wParam, TSI32 signed low word, TSI32 signed high word)
    EFXGuiSig_NcCreate       = 12, // bool (tagUI_CREATESTRUCTW *); result 1 or 0
    EFXGuiSig_Create         = 13, // TSI32 (tagUI_CREATESTRUCTW *); result the answer
    EFXGuiSig_CalcSize       = 14, // void (tagRECT *)
    EFXGuiSig_HitTest        = 15, // TSI32 (bCPoint); result the answer
    EFXGuiSig_Activate       = 16, // void (TSU32 wParam, CFXWnd * from lParam)
    EFXGuiSig_Focus          = 17, // void (CFXWnd * from wParam)
    EFXGuiSig_MinMaxInfo     = 18, // void (tagMINMAXINFO *)
    EFXGuiSig_WindowPos      = 19, // void (tagWINDOWPOS *)
    EFXGuiSig_DrawItem       = 20, // void (TSU32 wParam, tagDRAWITEMSTRUCT *)
    EFXGuiSig_MeasureItem    = 21, // void (TSU32 wParam, tagMEASUREITEMSTRUCT *)
    EFXGuiSig_MouseWheel     = 22, // bool (TSU32 flags, TSI32 delta, bCPoint); result 1 or 0
    EFXGuiSig_Scroll         = 23, // void (TSU32 code, TSI32 position, CFXScrollBar * from lParam)
    EFXGuiSig_Sizing         = 24, // void (TSU32 wParam, tagRECT *); result 1
    EFXGuiSig_FirstCommand   = EFXGuiSig_Cmd,
    EFXGuiSig_LastCommand    = EFXGuiSig_NotifyIdResult,
    EFXGuiSig_FirstWindowMsg = EFXGuiSig_Void,
    EFXGuiSig_LastWindowMsg  = EFXGuiSig_Sizing
};

// The function type each signature calls.
template <TSU32 t_u32Sig> struct SFXGuiSigType;
// clang-format off
template <> struct SFXGuiSigType<EFXGuiSig_Cmd>            { using Type = void(); };
template <> struct SFXGuiSigType<EFXGuiSig_CmdId>          { using Type = void(TSU32); };
template <> struct SFXGuiSigType<EFXGuiSig_CmdIdResult>    { using Type = bool(TSU32); };
template <> struct SFXGuiSigType<EFXGuiSig_Notify>         { using Type = void(tagUI_NMHDR *, LRESULT *); };
template <> struct SFXGuiSigType<EFXGuiSig_NotifyId>       { using Type = void(TSU32, tagUI_NMHDR *, LRESULT *); };
template <> struct SFXGuiSigType<EFXGuiSig_NotifyIdResult> { using Type = bool(TSU32, tagUI_NMHDR *, LRESULT *); };
template <> struct SFXGuiSigType<EFXGuiSig_Void>           { using Type = void(); };
template <> struct SFXGuiSigType<EFXGuiSig_DC>             { using Type = void(CFXDC *); };
template <> struct SFXGuiSigType<EFXGuiSig_FlagsPoint>     { using Type = void(TSU32, bCPoint); };
template <> struct SFXGuiSigType<EFXGuiSig_Key>            { using Type = void(TSU32, TSU32, TSU32); };
template <> struct SFXGuiSigType<EFXGuiSig_MoveSize>       { using Type = void(TSU32, TSI32, TSI32); };
template <> struct SFXGuiSigType<EFXGuiSig_NcCreate>       { using Type = bool(tagUI_CREATESTRUCTW *); };
template <> struct SFXGuiSigType<EFXGuiSig_Create>         { using Type = TSI32(tagUI_CREATESTRUCTW *); };
template <> struct SFXGuiSigType<EFXGuiSig_CalcSize>       { using Type = void(tagRECT *); };
template <> struct SFXGuiSigType<EFXGuiSig_HitTest>        { using Type = TSI32(bCPoint); };
template <> struct SFXGuiSigType<EFXGuiSig_Activate>       { using Type = void(TSU32, CFXWnd *); };
template <> struct SFXGuiSigType<EFXGuiSig_Focus>          { using Type = void(CFXWnd *); };
template <> struct SFXGuiSigType<EFXGuiSig_MinMaxInfo>     { using Type = void(tagMINMAXINFO *); };
template <> struct SFXGuiSigType<EFXGuiSig_WindowPos>      { using Type = void(tagWINDOWPOS *); };
template <> struct SFXGuiSigType<EFXGuiSig_DrawItem>       { using Type = void(TSU32, tagDRAWITEMSTRUCT *); };
template <> struct SFXGuiSigType<EFXGuiSig_MeasureItem>    { using Type = void(TSU32, tagMEASUREITEMSTRUCT *); };
template <> struct SFXGuiSigType<EFXGuiSig_MouseWheel>     { using Type = bool(TSU32, TSI32, bCPoint); };
template <> struct SFXGuiSigType<EFXGuiSig_Scroll>         { using Type = void(TSU32, TSI32, CFXScrollBar *); };
template <> struct SFXGuiSigType<EFXGuiSig_Sizing>         { using Type = void(TSU32, tagRECT *); };
// clang-format on

// A handler as the maps store it; called only after a cast back to its
// signature's type.
typedef void (CFXCmdTarget::*FXGuiPmf)();
// A handler as its signature calls it.
template <TSU32 t_u32Sig> using FXGuiSigPmf = typename SFXGuiSigType<t_u32Sig>::Type CFXCmdTarget::*;
template <TSU32 t_u32Sig> FXGuiSigPmf<t_u32Sig> g_FXGetHandler(FXGuiPmf a_pfnHandler)
{
    return std::bit_cast<FXGuiSigPmf<t_u32Sig>>(a_pfnHandler);
}

struct SFXGuiMsgMapEntry
{
    TSU32    m_u32Message; // the window message; WM_COMMAND or WM_NOTIFY for commands
    TSU32    m_u32Code;    // the notification code's low word; 0 for window messages
    TSU32    m_u32FirstID; // the control-identifier range, inclusive
    TSU32    m_u32LastID;
    TSU32    m_u32Sig; // EFXGuiSig; 0 ends the entries
    FXGuiPmf m_pfnHandler;
};

struct SFXGuiMsgMap
{
    SFXGuiMsgMap const * (*m_pfnGetBaseMap)(); // null only in CFXCmdTarget's map
    SFXGuiMsgMapEntry const * m_pEntries;
};

// What OnCmdMsg finds when asked instead of dispatching.
struct SFXGuiCmdHandler
{
    CFXCmdTarget * m_pTarget;
    FXGuiPmf       m_pfnHandler;
};

// The extra argument of a notification: the handlers of signatures 4 to 6
// receive (header, result).
struct SFXGuiNotifyRecord
{
    LRESULT *     m_pResult;
    tagUI_NMHDR * m_pHeader;
};

class WINFRAME_EXPORT CFXObject
{
public:
    virtual ~CFXObject();
};

class WINFRAME_EXPORT CFXCmdTarget : public CFXObject
{
public:
    ~CFXCmdTarget() override;

    // No base, no entries.
    static SFXGuiMsgMap const *  GetThisMessageMap();
    virtual SFXGuiMsgMap const * GetMessageMap() const;
    // Routes a command: a code above 0xFFFF carries the message in its high
    // word (WM_NOTIFY for notifications), else the message is WM_COMMAND; the
    // code's low word and the identifier's low word select the entry. The
    // first matching entry along the map chain is dispatched (or, given
    // a_pHandlerInfo, only named there). False when none matches.
    virtual bool OnCmdMsg(TSU32 a_u32ID, TSI32 a_iCode, void * a_pExtra, SFXGuiCmdHandler * a_pHandlerInfo);

protected:
    // With a_pHandlerInfo: stores target and handler there and answers true.
    // Otherwise calls the handler by its command signature; an unknown
    // signature calls nothing and answers false.
    bool DispatchCmdMsg(TSU32 a_u32ID, TSI32 a_iCode, FXGuiPmf a_pfnHandler, void * a_pExtra, TSU32 a_u32Sig,
                        SFXGuiCmdHandler * a_pHandlerInfo);
};

// The name of a message for diagnostics: the names of the common window
// messages, "WM_USER + %08X" (the distance from WM_USER) from WM_USER on,
// "<unknown>" for any other number below it.
WINFRAME_EXPORT bCString        g_FXGetMessageName(TSU32 a_u32Message);
WINFRAME_EXPORT bCUnicodeString g_FXGetMessageNameW(TSU32 a_u32Message);

// --- building map entries ------------------------------------------------------------

template <TSU32 t_u32Sig, class C, class R, class... A>
SFXGuiMsgMapEntry g_FXMakeMsgMapEntry(TSU32 a_u32Message, TSU32 a_u32Code, TSU32 a_u32FirstID, TSU32 a_u32LastID,
                                      R (C::*a_pfnHandler)(A...))
{
    static_assert(std::is_base_of_v<CFXCmdTarget, C>, "message map entry: the handler must be a member of a command "
                                                      "target");
    static_assert(std::is_same_v<R(A...), typename SFXGuiSigType<t_u32Sig>::Type>,
                  "message map entry: the handler does not take the parameters and result of its signature");
    return {a_u32Message, a_u32Code, a_u32FirstID,
            a_u32LastID,  t_u32Sig,  std::bit_cast<FXGuiPmf>(static_cast<FXGuiSigPmf<t_u32Sig>>(a_pfnHandler))};
}

// A window-message entry: signatures 7 to 24, and never WM_COMMAND or
// WM_NOTIFY, which go through OnCommand and OnNotify.
template <TSU32 t_u32Message, TSU32 t_u32Sig, class C, class R, class... A>
SFXGuiMsgMapEntry g_FXMakeWndMsgEntry(R (C::*a_pfnHandler)(A...))
{
    static_assert(t_u32Sig >= EFXGuiSig_FirstWindowMsg && t_u32Sig <= EFXGuiSig_LastWindowMsg,
                  "message map entry: window messages take the signatures 7 to 24");
    static_assert(t_u32Message != WM_COMMAND && t_u32Message != WM_NOTIFY,
                  "message map entry: commands and notifications have entries of their own");
    return g_FXMakeMsgMapEntry<t_u32Sig>(t_u32Message, 0, 0, 0, a_pfnHandler);
}

// A command (WM_COMMAND) or notification (WM_NOTIFY) entry: signatures 1
// to 6.
template <TSU32 t_u32Message, TSU32 t_u32Sig, class C, class R, class... A>
SFXGuiMsgMapEntry g_FXMakeCmdEntry(TSU32 a_u32Code, TSU32 a_u32FirstID, TSU32 a_u32LastID, R (C::*a_pfnHandler)(A...))
{
    static_assert(t_u32Sig >= EFXGuiSig_FirstCommand && t_u32Sig <= EFXGuiSig_LastCommand,
                  "message map entry: commands and notifications take the signatures 1 to 6");
    static_assert(t_u32Message == WM_COMMAND || t_u32Message == WM_NOTIFY,
                  "message map entry: a command arrives with WM_COMMAND or WM_NOTIFY");
    return g_FXMakeMsgMapEntry<t_u32Sig>(t_u32Message, a_u32Code & 0xFFFF, a_u32FirstID, a_u32LastID, a_pfnHandler);
}

// --- the map macros ----------------------------------------------------------------------

// clang-format off

// In the class: the map's two functions.
#define RKX_DECLARE_MESSAGE_MAP()                                                \
public:                                                                          \
    static SFXGuiMsgMap const * GetThisMessageMap();                             \
    SFXGuiMsgMap const * GetMessageMap() const override;                         \
private:

// In the class's source file: the map of CLASS, whose base map is BASE's.
#define RKX_BEGIN_MESSAGE_MAP(CLASS, BASE)                                       \
    SFXGuiMsgMap const * CLASS::GetMessageMap() const                            \
    {                                                                            \
        return GetThisMessageMap();                                              \
    }                                                                            \
    SFXGuiMsgMap const * CLASS::GetThisMessageMap()                              \
    {                                                                            \
        static_assert(std::is_base_of_v<BASE, CLASS> && !std::is_same_v<BASE, CLASS>, \
                      "message map: the base map must be a base class's");       \
        using ThisClass [[maybe_unused]] = CLASS;                                \
        using TheBaseClass = BASE;                                               \
        static SFXGuiMsgMapEntry const s_arrEntries[] = {

#define RKX_END_MESSAGE_MAP()                                                    \
            SFXGuiMsgMapEntry{0, 0, 0, 0, EFXGuiSig_End, nullptr}};              \
        static SFXGuiMsgMap const s_Map = {&TheBaseClass::GetThisMessageMap, s_arrEntries}; \
        return &s_Map;                                                           \
    }

// A window message with a handler of the given signature (7 to 24).
#define RKX_ON_MESSAGE(MESSAGE, SIG, HANDLER)                                    \
    g_FXMakeWndMsgEntry<(MESSAGE), (SIG)>(&ThisClass::HANDLER),
// A command of a control (code 0) or a menu: void ().
#define RKX_ON_COMMAND(ID, HANDLER)                                              \
    g_FXMakeCmdEntry<WM_COMMAND, EFXGuiSig_Cmd>(0, (ID), (ID), &ThisClass::HANDLER),
// void (TSU32 id) for every identifier of the range.
#define RKX_ON_COMMAND_RANGE(FIRST, LAST, HANDLER)                               \
    g_FXMakeCmdEntry<WM_COMMAND, EFXGuiSig_CmdId>(0, (FIRST), (LAST), &ThisClass::HANDLER),
// bool (TSU32 id): the answer decides whether the command counts as handled.
#define RKX_ON_COMMAND_EX(ID, HANDLER)                                           \
    g_FXMakeCmdEntry<WM_COMMAND, EFXGuiSig_CmdIdResult>(0, (ID), (ID), &ThisClass::HANDLER),
// A control's notification code in WM_COMMAND: void ().
#define RKX_ON_CONTROL(CODE, ID, HANDLER)                                        \
    g_FXMakeCmdEntry<WM_COMMAND, EFXGuiSig_Cmd>(static_cast<TSU32>(CODE), (ID), (ID), &ThisClass::HANDLER),
// A WM_NOTIFY code: void (tagUI_NMHDR *, LRESULT *).
#define RKX_ON_NOTIFY(CODE, ID, HANDLER)                                         \
    g_FXMakeCmdEntry<WM_NOTIFY, EFXGuiSig_Notify>(static_cast<TSU32>(CODE), (ID), (ID), &ThisClass::HANDLER),
// void (TSU32 id, tagUI_NMHDR *, LRESULT *) for every identifier of the range.
#define RKX_ON_NOTIFY_RANGE(CODE, FIRST, LAST, HANDLER)                          \
    g_FXMakeCmdEntry<WM_NOTIFY, EFXGuiSig_NotifyId>(static_cast<TSU32>(CODE), (FIRST), (LAST), &ThisClass::HANDLER),
// bool (TSU32 id, tagUI_NMHDR *, LRESULT *): the answer decides whether the
// notification counts as handled.
#define RKX_ON_NOTIFY_EX(CODE, ID, HANDLER)                                      \
    g_FXMakeCmdEntry<WM_NOTIFY, EFXGuiSig_NotifyIdResult>(static_cast<TSU32>(CODE), (ID), (ID), &ThisClass::HANDLER),
#define RKX_ON_NOTIFY_EX_RANGE(CODE, FIRST, LAST, HANDLER)                       \
    g_FXMakeCmdEntry<WM_NOTIFY, EFXGuiSig_NotifyIdResult>(static_cast<TSU32>(CODE), (FIRST), (LAST), &ThisClass::HANDLER),

// clang-format on

#endif
