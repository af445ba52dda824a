#ifndef TS_SPINBUTTON_H_INCLUDED
#define TS_SPINBUTTON_H_INCLUDED

// gCSpinButton: a button of a spinner setting of the options menu. A centre
// button ("Cycle") shows the setting's value as its text and calls its
// "OnSpin" script with the step wanted; the previous and next buttons beside
// it only pass their click on to the centre button they name as buddy.
// After every step the centre button tells its slave (a centre button whose
// choices hang on this one) to re-initialise, and the slave its own slave.

#include <cstdint>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/window/ts_guibutton2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

enum gESpinButtonType : TSI32
{
    gESpinButtonType_Prev  = 0,
    gESpinButtonType_Cycle = 1,
    gESpinButtonType_Next  = 2
};
TS_DECLARE_PROPERTY_ENUM(gESpinButtonType)

// The step a centre button hands its script.
enum gESpinAction : TSI32
{
    gESpinAction_Prev  = 0,
    gESpinAction_Cycle = 1,
    gESpinAction_Next  = 2,
    gESpinAction_Init  = 3
};

// The record whose address a spin script gets as its integer: the step and
// the text the script wants shown (empty on entry).
struct gSSpinArgs
{
    TSI32           kind = gESpinAction_Init;
    bCUnicodeString text;
};

class GAME_EXPORT gCSpinButton : public eCGuiPushButton2
{
    TS_DECLARE_PROPERTYOBJECT(gCSpinButton, eCGuiPushButton2)

public:
    // The control id that names no button.
    static constexpr TSU16 ms_u16NoButton = 0xFFFF;
    // The command codes a buddy and a master send.
    static constexpr TSU16 ms_u16CodePrev = 0x101;
    static constexpr TSU16 ms_u16CodeNext = 0x102;
    static constexpr TSU16 ms_u16CodeInit = 0x103;

    gCSpinButton();
    ~gCSpinButton() override;

public:
    // A centre button without buddy or slave, then the button's defaults.
    bEResult PostInitializeProperties() override;
    TSBool   OnWndCmd(TSU16 a_u16Code) override;
    // On 0x8039 (the page is shown) a centre button runs "Init"; every
    // message then goes to the window base.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

    // Runs the script with the step and, whatever it answered, notifies the
    // slave. Nothing without a window or a valid script.
    void NotifyScript(gESpinAction a_enuAction);
    void NotifyBuddy();
    void NotifySlave();

    bTPropertyContainer<gESpinButtonType> const & GetSpinType() const { return m_enuSpinType; }
    void  SetSpinType(bTPropertyContainer<gESpinButtonType> const & a_enuType) { m_enuSpinType = a_enuType; }
    TSU16 GetSpinBuddy() const { return m_u16SpinBuddy; }
    void  SetSpinBuddy(TSU16 a_u16ID) { m_u16SpinBuddy = a_u16ID; }
    TSU16 GetSpinSlave() const { return m_u16SpinSlave; }
    void  SetSpinSlave(TSU16 a_u16ID) { m_u16SpinSlave = a_u16ID; }
    eCScriptProxyScript const & GetOnSpin() const { return m_OnSpin; }
    eCScriptProxyScript &       AccessOnSpin() { return m_OnSpin; }

private:
    // Sends the command with the code to the sibling of the id.
    void SendSpinCommand(TSU16 a_u16Target, TSU16 a_u16Code);

    bTPropertyContainer<gESpinButtonType> m_enuSpinType;
    TSU16                                 m_u16SpinBuddy = ms_u16NoButton;
    TSU16                                 m_u16SpinSlave = ms_u16NoButton;
    eCScriptProxyScript                   m_OnSpin;
    // Set while this button's step runs, so that a slave chain that leads
    // back here ends instead of recursing.
    TSBool m_bStepping = TSFalse;
};

#endif
