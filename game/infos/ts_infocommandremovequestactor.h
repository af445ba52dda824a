#ifndef TS_INFOCOMMANDREMOVEQUESTACTOR_H_INCLUDED
#define TS_INFOCOMMANDREMOVEQUESTACTOR_H_INCLUDED

// gCInfoCommandRemoveQuestActor (63; not in the command-name table, made by
// its class name only): asks the quest manager to remove the actor equal to
// "Actor" (entity name and type) from the quest named by "QuestName" and is
// done at once, whatever the manager answers; no script state is started.
// Inserted into an info it takes the info's quest.
// Its validation and one-line form are those of ts_infocommandquestactor.h.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"
#include "game/quests/ts_questactor.h"

class GAME_EXPORT gCInfoCommandRemoveQuestActor : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandRemoveQuestActor, gCInfoCommand)

public:
    gCInfoCommandRemoveQuestActor();
    gCInfoCommandRemoveQuestActor(gCInfoCommandRemoveQuestActor const & a_Source);
    gCInfoCommandRemoveQuestActor & operator=(gCInfoCommandRemoveQuestActor const & a_Source);
    ~gCInfoCommandRemoveQuestActor() override;

public:
    gEInfoCommand GetCommandType() override; // 63
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // The actor starts as a client without an entity name, made directly or
    // by the class registry (a quest actor alone has no type).
    bEResult PostInitializeProperties() override;
    // A quest name, an actor name (neither a placeholder) and an actor type
    // must be given (all three checked).
    bool     IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void     OnAttachedToInfo(gCInfo const & a_Info) override;
    bCString ToString() override;
    void     FromString(bCString const & a_strText) override;
    void     Destroy() override;

public:
    bCString const &     GetQuestName() const { return m_strQuestName; }
    bCString &           AccessQuestName() { return m_strQuestName; }
    void                 SetQuestName(bCString const & a_strValue);
    gCQuestActor const & GetActor() const { return m_Actor; }
    gCQuestActor &       AccessActor() { return m_Actor; }
    void                 SetActor(gCQuestActor const & a_Value);

private:
    bCString     m_strQuestName;
    gCQuestActor m_Actor;
};

#endif
