/*
 * Routes commands and notifications to member functions through chained static tables, and names
 * window messages for diagnostics. OnCmdMsg splits the code into message and notification code,
 * then walks the maps from the object's own class towards the root. The first entry that fits goes
 * to DispatchCmdMsg, which either reports the handler or casts it back to its real type and calls
 * it. The name lookup is separate and shares no state with the routing.
 */
#include "winframe/ts_msgmap.h"

#include <cstdio>

namespace
{
    // Holds just the end marker, because the entry loops stop on EFXGuiSig_End and not on a count.
    SFXGuiMsgMapEntry const s_arrNoEntries[] = {{0, 0, 0, 0, EFXGuiSig_End, nullptr}};

    struct SMessageName
    {
        TSU32        m_u32Message;
        char const * m_pcName;
    };

// The # operator turns the argument into text before it is expanded, so the string is the
// constant's name and not its number.
#define TS_MESSAGE_NAME(NAME)                                                                                          \
    {                                                                                                                  \
        NAME, #NAME                                                                                                    \
    }
    SMessageName const s_arrMessageNames[] = {
        TS_MESSAGE_NAME(WM_CREATE),
        TS_MESSAGE_NAME(WM_DESTROY),
        TS_MESSAGE_NAME(WM_MOVE),
        TS_MESSAGE_NAME(WM_SIZE),
        TS_MESSAGE_NAME(WM_ACTIVATE),
        TS_MESSAGE_NAME(WM_SETFOCUS),
        TS_MESSAGE_NAME(WM_KILLFOCUS),
        TS_MESSAGE_NAME(WM_PAINT),
        TS_MESSAGE_NAME(WM_ERASEBKGND),
        TS_MESSAGE_NAME(WM_SHOWWINDOW),
        TS_MESSAGE_NAME(WM_CANCELMODE),
        TS_MESSAGE_NAME(WM_GETMINMAXINFO),
        TS_MESSAGE_NAME(WM_DRAWITEM),
        TS_MESSAGE_NAME(WM_MEASUREITEM),
        TS_MESSAGE_NAME(WM_WINDOWPOSCHANGING),
        TS_MESSAGE_NAME(WM_WINDOWPOSCHANGED),
        TS_MESSAGE_NAME(WM_NOTIFY),
        TS_MESSAGE_NAME(WM_NCCREATE),
        TS_MESSAGE_NAME(WM_NCDESTROY),
        TS_MESSAGE_NAME(WM_NCCALCSIZE),
        TS_MESSAGE_NAME(WM_NCHITTEST),
        TS_MESSAGE_NAME(WM_NCPAINT),
        TS_MESSAGE_NAME(WM_NCMOUSEMOVE),
        TS_MESSAGE_NAME(WM_NCLBUTTONDOWN),
        TS_MESSAGE_NAME(WM_NCLBUTTONUP),
        TS_MESSAGE_NAME(WM_NCLBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_NCRBUTTONDOWN),
        TS_MESSAGE_NAME(WM_NCRBUTTONUP),
        TS_MESSAGE_NAME(WM_NCRBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_NCMBUTTONDOWN),
        TS_MESSAGE_NAME(WM_NCMBUTTONUP),
        TS_MESSAGE_NAME(WM_NCMBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_NCXBUTTONDOWN),
        TS_MESSAGE_NAME(WM_NCXBUTTONUP),
        TS_MESSAGE_NAME(WM_NCXBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_KEYDOWN),
        TS_MESSAGE_NAME(WM_KEYUP),
        TS_MESSAGE_NAME(WM_SYSKEYDOWN),
        TS_MESSAGE_NAME(WM_SYSKEYUP),
        TS_MESSAGE_NAME(WM_COMMAND),
        TS_MESSAGE_NAME(WM_HSCROLL),
        TS_MESSAGE_NAME(WM_VSCROLL),
        TS_MESSAGE_NAME(WM_MOUSEMOVE),
        TS_MESSAGE_NAME(WM_LBUTTONDOWN),
        TS_MESSAGE_NAME(WM_LBUTTONUP),
        TS_MESSAGE_NAME(WM_LBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_RBUTTONDOWN),
        TS_MESSAGE_NAME(WM_RBUTTONUP),
        TS_MESSAGE_NAME(WM_RBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_MBUTTONDOWN),
        TS_MESSAGE_NAME(WM_MBUTTONUP),
        TS_MESSAGE_NAME(WM_MBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_MOUSEWHEEL),
        TS_MESSAGE_NAME(WM_XBUTTONDOWN),
        TS_MESSAGE_NAME(WM_XBUTTONUP),
        TS_MESSAGE_NAME(WM_XBUTTONDBLCLK),
        TS_MESSAGE_NAME(WM_PARENTNOTIFY),
        TS_MESSAGE_NAME(WM_SIZING),
        TS_MESSAGE_NAME(WM_MOVING),
        TS_MESSAGE_NAME(WM_MOUSELEAVE),
    };
#undef TS_MESSAGE_NAME
} // namespace

CFXObject::~CFXObject() = default;

CFXCmdTarget::~CFXCmdTarget() = default;

SFXGuiMsgMap const * CFXCmdTarget::GetThisMessageMap()
{
    // The null base function marks the end of the chain for OnCmdMsg.
    static SFXGuiMsgMap const s_Map = {nullptr, s_arrNoEntries};
    return &s_Map;
}

SFXGuiMsgMap const * CFXCmdTarget::GetMessageMap() const
{
    // Static, so this names the map of this class alone. A class with its own map must override
    // GetMessageMap, or routing would start at its base's map.
    return GetThisMessageMap();
}

bool CFXCmdTarget::OnCmdMsg(TSU32 a_u32ID, TSI32 a_iCode, void * a_pExtra, SFXGuiCmdHandler * a_pHandlerInfo)
{
    // Unsigned, so that the shift brings in no sign bits and a negative code counts as above
    // 0xFFFF. For example 0x004EFFFE splits into message 0x004E, which is WM_NOTIFY, and code
    // 0xFFFE; a plain 0 gives WM_COMMAND with code 0.
    TSU32 const u32Code    = static_cast<TSU32>(a_iCode);
    TSU32 const u32Message = u32Code > 0xFFFF ? (u32Code >> 16) : WM_COMMAND;
    TSU32 const u32Match   = u32Code & 0xFFFF;
    TSU32 const u32ID      = a_u32ID & 0xFFFF;
    // The virtual call starts at the most derived map, so a derived entry wins over a base entry
    // for the same command. The loop stops at the map without a base function before reading its
    // entries, so entries placed in that map would never be found.
    for (SFXGuiMsgMap const * pMap = GetMessageMap(); pMap && pMap->m_pfnGetBaseMap; pMap = pMap->m_pfnGetBaseMap())
    {
        for (SFXGuiMsgMapEntry const * pEntry = pMap->m_pEntries; pEntry->m_u32Sig != EFXGuiSig_End; ++pEntry)
        {
            // A match ends the search even if dispatching answers false: a handler that declines a
            // command does not pass it on to a later entry or a base map. Within one map, a narrow
            // range must therefore stand before a wider one that covers it.
            if (pEntry->m_u32Message == u32Message && pEntry->m_u32Code == u32Match && pEntry->m_u32FirstID <= u32ID &&
                u32ID <= pEntry->m_u32LastID)
                return DispatchCmdMsg(a_u32ID, a_iCode, pEntry->m_pfnHandler, a_pExtra, pEntry->m_u32Sig,
                                      a_pHandlerInfo);
        }
    }
    return false;
}

bool CFXCmdTarget::DispatchCmdMsg(TSU32 a_u32ID, TSI32, FXGuiPmf a_pfnHandler, void * a_pExtra, TSU32 a_u32Sig,
                                  SFXGuiCmdHandler * a_pHandlerInfo)
{
    // Checked before the handler is reported or called, so a query never names an entry that could
    // not be dispatched. It also leaves signature 6 as the only one that can reach the default
    // case below.
    if (a_u32Sig < EFXGuiSig_FirstCommand || a_u32Sig > EFXGuiSig_LastCommand)
        return false;
    if (a_pHandlerInfo)
    {
        a_pHandlerInfo->m_pTarget    = this;
        a_pHandlerInfo->m_pfnHandler = a_pfnHandler;
        return true;
    }
    // A notification's record; commands carry none, and their handlers of
    // the notification signatures then see no header.
    SFXGuiNotifyRecord const Record =
        a_pExtra ? *static_cast<SFXGuiNotifyRecord const *>(a_pExtra) : SFXGuiNotifyRecord{nullptr, nullptr};
    // Each case must cast to the type its signature stands for, as calling through another type is
    // undefined. Handlers receive the whole identifier, not the low word used for matching:
    // 0x00010005 matches an entry for 5 but arrives as 0x00010005.
    switch (a_u32Sig)
    {
    case EFXGuiSig_Cmd:
        (this->*g_FXGetHandler<EFXGuiSig_Cmd>(a_pfnHandler))();
        return true;
    case EFXGuiSig_CmdId:
        (this->*g_FXGetHandler<EFXGuiSig_CmdId>(a_pfnHandler))(a_u32ID);
        return true;
    case EFXGuiSig_CmdIdResult:
        return (this->*g_FXGetHandler<EFXGuiSig_CmdIdResult>(a_pfnHandler))(a_u32ID);
    // Without a record both pointers are null, so a handler that can be reached that way must test
    // the result pointer before writing to it.
    case EFXGuiSig_Notify:
        (this->*g_FXGetHandler<EFXGuiSig_Notify>(a_pfnHandler))(Record.m_pHeader, Record.m_pResult);
        return true;
    case EFXGuiSig_NotifyId:
        (this->*g_FXGetHandler<EFXGuiSig_NotifyId>(a_pfnHandler))(a_u32ID, Record.m_pHeader, Record.m_pResult);
        return true;
    default: // EFXGuiSig_NotifyIdResult
        return (this->*g_FXGetHandler<EFXGuiSig_NotifyIdResult>(a_pfnHandler))(a_u32ID, Record.m_pHeader,
                                                                               Record.m_pResult);
    }
}

bCString g_FXGetMessageName(TSU32 a_u32Message)
{
    for (SMessageName const & Name : s_arrMessageNames)
        if (Name.m_u32Message == a_u32Message)
            return bCString(Name.m_pcName);
    // Reached only when the table has no such number, so the subtraction below cannot wrap.
    if (a_u32Message < WM_USER)
        return bCString("<unknown>");
    char acText[32];
    // WM_USER + 5 reads "WM_USER + 00000005". The text is at most 18 characters and the
    // terminator, which fits the buffer.
    std::snprintf(acText, sizeof(acText), "WM_USER + %08X", static_cast<unsigned>(a_u32Message - WM_USER));
    return bCString(acText);
}

bCUnicodeString g_FXGetMessageNameW(TSU32 a_u32Message)
{
    bCUnicodeString strName;
    strName.SetAnsiText(g_FXGetMessageName(a_u32Message));
    return strName;
}
