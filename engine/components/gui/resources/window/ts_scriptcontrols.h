#ifndef TS_SCRIPTCONTROLS_H_INCLUDED
#define TS_SCRIPTCONTROLS_H_INCLUDED

// What the script-bound controls share: the accessor triple of an event
// property, the hold a control keeps on itself while its scripts run, and
// the firing of one event.
//
// Firing an event: the control makes a fresh object of its kind
// (GenerateEventArgs; no object, no event), sets the message and its two
// parameters when the event carries one, calls the handler through the
// window base (which applies the object afterwards) and lets go of the
// object. A handler that names no loaded script runs nothing.

#include <cstdint>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/core/ts_scriptproxy.h"

// GetX, AccessX and SetX of the event property X, kept in m_X. The setter
// announces the change around the assignment.
#define TS_SCRIPT_EVENT_ACCESSORS(NAME)                                                                                \
    eCScriptProxyScript const & Get##NAME() const                                                                      \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }                                                                                                                  \
    eCScriptProxyScript & Access##NAME()                                                                               \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }                                                                                                                  \
    void Set##NAME(eCScriptProxyScript const & a_Script)                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        m_##NAME = a_Script;                                                                                           \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// The member property of the event X in the category "Events".
#define TS_SCRIPT_EVENT_PROPERTY(CLASS, NAME)                                                                          \
    TS_PROPERTY_MEMBER(CLASS, m_##NAME, #NAME, "Events", "", bEPropertyType_Category, 0)

// One reference on a window for as long as a script may run: a script that
// lets go of its control leaves it whole until the control is done.
class CScriptControlHold
{
public:
    explicit CScriptControlHold(eCGuiWindow2 & a_Window) : m_Window(a_Window) { m_Window.AddReference(); }
    ~CScriptControlHold() { m_Window.ReleaseReference(); }
    CScriptControlHold(CScriptControlHold const &)             = delete;
    CScriptControlHold & operator=(CScriptControlHold const &) = delete;

private:
    eCGuiWindow2 & m_Window;
};

// The message an event carries to its script.
struct SScriptEventMessage
{
    TSI32         m_iID;
    std::intptr_t m_iParamA;
    std::intptr_t m_iParamB;
};

// Fires the handler with a fresh object of the window's kind; true when the
// script ran, its result then in a_pResult (when given).
ENGINE_EXPORT TSBool g_FireScriptEvent(eCGuiWindow2 & a_Window, eCScriptProxyScript & a_Handler,
                                       SScriptEventMessage const * a_pMessage, TSI32 * a_pResult);

// The initialisation message: its parameter A is the opener's data.
constexpr TSI32 s_iScriptInitMessage = 0x8003;

// The game-message rule of every script-bound control: the initialisation
// message stores the data and fires OnInit and goes on to every other
// window; any other message fires OnGameMsg and is consumed when the
// script ran and answered non-zero.
template <class TControl>
TSBool g_ScriptControlGameMessage(TControl & a_Control, TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    CScriptControlHold Hold(a_Control);
    if (a_iID == s_iScriptInitMessage)
    {
        a_Control.SetScriptData(reinterpret_cast<void *>(a_iParamA));
        g_FireScriptEvent(a_Control, a_Control.AccessOnInit(), nullptr, nullptr);
        return TSFalse;
    }
    SScriptEventMessage const Message{a_iID, a_iParamA, a_iParamB};
    TSI32                     iResult = 0;
    if (g_FireScriptEvent(a_Control, a_Control.AccessOnGameMsg(), &Message, &iResult) && iResult != 0)
        return TSTrue;
    return TSFalse;
}

// A drag started from a draggable script-bound control, its payload the
// control's own event-argument object: the OnDragAction script must allow
// it (Begin, non-zero), then an ownerless drop source and the control's
// drag cursor carry it through the GUI module's drag loop, and the same
// object reports the outcome to OnDropResult. 1 when a drag ran, else 0.
// The control is held throughout.
ENGINE_EXPORT TSI32 g_RunScriptDragDrop(eCGuiWindow2 & a_Window, eCScriptProxyScript & a_OnDragAction,
                                        eCScriptProxyScript & a_OnDropResult, tagPOINT a_Point);

// A drag crossing or dropping on a draggable script-bound control: a fresh
// object with the drag action (and, for enter and drop, the dragged object
// as its sender arguments when it is an event-argument object) goes to
// OnDragAction. True in a_bRan when the script ran; the answer is then
// whether it returned non-zero.
ENGINE_EXPORT TSBool g_ScriptDropEvent(eCGuiWindow2 & a_Window, eCScriptProxyScript & a_OnDragAction, TSI32 a_iAction,
                                       IRKGuiDataObject2 * a_pData, TSBool & a_bRan);

#endif
