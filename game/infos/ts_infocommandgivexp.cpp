/*
 * Grants experience through a script call and finishes in the same step, so nothing here waits for
 * a later one. Execute starts the dialogue state first, looks up the player and passes the stored
 * amount on. The amount is the one registered property, and the copy operations, IsValid and
 * SetAmount all work on it.
 */
#include "game/infos/ts_infocommandgivexp.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandGiveXP, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandGiveXP, m_u32Amount, "Amount", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandGiveXP::gCInfoCommandGiveXP() = default;

// The base is default constructed and CopyFrom then does the transfer, so the amount stands at 0
// until that call.
gCInfoCommandGiveXP::gCInfoCommandGiveXP(gCInfoCommandGiveXP const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandGiveXP & gCInfoCommandGiveXP::operator=(gCInfoCommandGiveXP const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandGiveXP::~gCInfoCommandGiveXP() = default;

gEInfoCommand gCInfoCommandGiveXP::GetCommandType()
{
    return gEInfoCommand_GiveXP;
}

bool gCInfoCommandGiveXP::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // The test short-circuits: a resumed call skips StartScriptState and goes straight to the
    // grant.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // Without a session the script gets no player (its own no-player case).
    gCSession *               pSession = gCSession::GetInstance();
    eCEntity *                pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    eCScriptProxyScript const GiveXP{bCString("GiveXP")};
    GiveXP(nullptr, pPlayer, static_cast<std::intptr_t>(m_u32Amount));
    return true;
}

bool gCInfoCommandGiveXP::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    // The amount is unsigned, so 0 is the one value to reject.
    if (m_u32Amount != 0)
        return true;
    a_strMessages += "Command 'GiveXP' requires an amount greater than zero\n";
    return false;
}

void gCInfoCommandGiveXP::Destroy() {}

void gCInfoCommandGiveXP::SetAmount(TSU32 const & a_u32Value)
{
    // The name must match the one registered for the property; the write sits between the two
    // notifications.
    NotifyPropertyValueChangedEnterEx("Amount", TSFalse);
    m_u32Amount = a_u32Value;
    NotifyPropertyValueChangedExitEx("Amount", TSFalse);
}
