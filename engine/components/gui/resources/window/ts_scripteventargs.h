#ifndef TS_SCRIPTEVENTARGS_H_INCLUDED
#define TS_SCRIPTEVENTARGS_H_INCLUDED

// eCScriptEventArgs: the one value that passes between a script-bound GUI
// window and the script that handles one of its events. The window makes a
// fresh object filled with its own state, hands its address to the script
// as the script's integer, and afterwards applies the fields back to itself
// (OnScriptEvent): visible, enabled and the dialogue result through the
// window base, the rest through the control that made it. The object is a
// counted framework object and a GUI data object, so that the same object
// can travel as the payload of a drag started from a script.
//
// Scripts narrow the address with a checked cast; the class's type
// information is exported so that the cast works across libraries.

#include <cstdint>

#include "bedrock/kernel/ts_unicodestring.h"
#include "engine_export.h"
#include "panelkit/ts_guidevice.h"
#include "winframe/ts_unknown.h"

class eCGuiWindow2;

// {8467F3DD-8501-4AF7-9C77-EF514EA7D9F0}
constexpr RKGUID IID_IRKGuiDataObject2 = {0x8467F3DD, 0x8501, 0x4AF7, {0x9C, 0x77, 0xEF, 0x51, 0x4E, 0xA7, 0xD9, 0xF0}};

class ENGINE_EXPORT eCScriptEventArgs : public CFXUnknown, public virtual IRKGuiDataObject2
{
public:
    // A new object holding one reference for the caller, with the window's
    // text, identifier, visibility and enabled state when it has a live
    // window; the defaults otherwise. Null when no memory can be had.
    static eCScriptEventArgs * Spawn(eCGuiWindow2 * a_pWindow, void * a_pScriptData);

    eCScriptEventArgs(eCScriptEventArgs const & a_Source);
    eCScriptEventArgs & operator=(eCScriptEventArgs const & a_Source);
    ~eCScriptEventArgs() override;

public:
    TSU32 AddRef() override { return CFXUnknown::AddRef(); }
    TSU32 Release() override { return CFXUnknown::Release(); }
    // The data-object identifier answers this object; the rest is the
    // framework base's.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bCUnicodeString const & GetControlText() const { return m_strControlText; }
    void                    SetControlText(bCUnicodeString const & a_strText) { m_strControlText = a_strText; }
    TSU32                   GetWindowID() const { return m_u32WindowID; }
    bool                    GetVisible() const { return m_bVisible; }
    void                    SetVisible(bool a_bVisible) { m_bVisible = a_bVisible; }
    bool                    GetEnabled() const { return m_bEnabled; }
    void                    SetEnabled(bool a_bEnabled) { m_bEnabled = a_bEnabled; }
    // -1 (also given as 0xFFFFFFFF): no result.
    TSI32  GetDlgResult() const { return m_iDlgResult; }
    void   SetDlgResult(TSU32 a_u32Result) { m_iDlgResult = static_cast<TSI32>(a_u32Result); }
    void * GetScriptData() const { return m_pScriptData; }
    void   SetScriptData(void * a_pData) { m_pScriptData = a_pData; }
    TSI32  GetMsgID() const { return m_iMsgID; }
    void   SetMsgID(TSI32 a_iID) { m_iMsgID = a_iID; }
    // Pointer-wide: a parameter often carries a pointer.
    std::intptr_t GetParamA() const { return m_iParamA; }
    void          SetParamA(std::intptr_t a_iParam) { m_iParamA = a_iParam; }
    std::intptr_t GetParamB() const { return m_iParamB; }
    void          SetParamB(std::intptr_t a_iParam) { m_iParamB = a_iParam; }

protected:
    explicit eCScriptEventArgs(void * a_pScriptData);
    // The common fields from the window.
    void ReadWindow(eCGuiWindow2 * a_pWindow);

private:
    bCUnicodeString m_strControlText;
    TSU32           m_u32WindowID = 0xFFFFFFFF;
    bool            m_bVisible    = false;
    bool            m_bEnabled    = false;
    TSI32           m_iDlgResult  = -1;
    void *          m_pScriptData = nullptr;
    TSI32           m_iMsgID      = -1;
    std::intptr_t   m_iParamA     = 0;
    std::intptr_t   m_iParamB     = 0;
};

#endif
