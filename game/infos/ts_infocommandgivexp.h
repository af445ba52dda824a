#ifndef TS_INFOCOMMANDGIVEXP_H_INCLUDED
#define TS_INFOCOMMANDGIVEXP_H_INCLUDED

// gCInfoCommandGiveXP: grants the player experience points. It starts the
// dialogue script state "IS_2_Running_ProcessInfo" (without an info system
// it finishes without acting), calls the script "GiveXP" with no self
// entity, the session's player (none without a session) as the other
// entity and its "Amount", and is finished whatever the script answers.

#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandGiveXP : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandGiveXP, gCInfoCommand)

public:
    gCInfoCommandGiveXP();
    gCInfoCommandGiveXP(gCInfoCommandGiveXP const & a_Source);
    gCInfoCommandGiveXP & operator=(gCInfoCommandGiveXP const & a_Source);
    ~gCInfoCommandGiveXP() override;

public:
    gEInfoCommand GetCommandType() override; // 15
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // "Command 'GiveXP' requires an amount greater than zero\n" for 0.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    TSU32 const & GetAmount() const { return m_u32Amount; }
    TSU32 &       AccessAmount() { return m_u32Amount; }
    void          SetAmount(TSU32 const & a_u32Value);

private:
    TSU32 m_u32Amount = 0;
};

#endif
