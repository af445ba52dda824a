#ifndef TS_PSDIALOG_H_INCLUDED
#define TS_PSDIALOG_H_INCLUDED

// PSDialog: the scripting library's wrapper of an entity's dialogue
// component: when its last dialogue ended, whether its pocket was picked
// whether it may join the party and whether it trades. IsValid tells whether the entity
// carries the component; without it the time reads 0 and takes no writes.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "game/interaction/ts_dialog_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSDialog
{
public:
    explicit PSDialog(Entity const & a_Entity);
    PSDialog(PSDialog const &)             = delete;
    PSDialog & operator=(PSDialog const &) = delete;

public:
    bool          IsValid() const { return m_pComponent != nullptr; }
    gCDialog_PS * GetComponent() const { return m_pComponent; }

private:
    gCDialog_PS * m_pComponent;

public:
    bTScriptProperty<gCDialog_PS, TSF32, &gCDialog_PS::GetEndDialogTimestamp, &gCDialog_PS::SetEndDialogTimestamp>
        PropertyEndDialogTimestamp{m_pComponent};
    bTScriptProperty<gCDialog_PS, bool, &gCDialog_PS::GetPartyEnabled, &gCDialog_PS::SetPartyEnabled>
        PropertyPartyEnabled{m_pComponent};
    bTScriptProperty<gCDialog_PS, bool, &gCDialog_PS::GetPickedPocket, &gCDialog_PS::SetPickedPocket>
        PropertyPickedPocket{m_pComponent};
    bTScriptProperty<gCDialog_PS, bool, &gCDialog_PS::GetMobEnabled, &gCDialog_PS::SetMobEnabled> PropertyMobEnabled{
        m_pComponent};
    bTScriptProperty<gCDialog_PS, bool, &gCDialog_PS::GetTradeEnabled, &gCDialog_PS::SetTradeEnabled>
        PropertyTradeEnabled{m_pComponent};
};

#endif
