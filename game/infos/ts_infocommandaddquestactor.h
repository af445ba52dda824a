#ifndef TS_INFOCOMMANDADDQUESTACTOR_H_INCLUDED
#define TS_INFOCOMMANDADDQUESTACTOR_H_INCLUDED

// gCInfoCommandAddQuestActor (62; not in the command-name table, made by its
// class name only): asks the quest manager to add "Actor" to the quest named
// by "QuestName" (an equal actor, same entity name and type, is not added
// twice) and is done at once, whatever the manager answers; no script state
// is started. Inserted into an info it takes the info's quest. A new command
// (made by its factory) holds an actor of type -1, which validation reports
// until a type is chosen; a constructed command holds the enumeration's
// default, Client, as every constructed quest actor does.
// Its validation and one-line form are those of ts_infocommandquestactor.h.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"
#include "game/quests/ts_questactor.h"

class GAME_EXPORT gCInfoCommandAddQuestActor : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandAddQuestActor, gCInfoCommand)

public:
    gCInfoCommandAddQuestActor();
    gCInfoCommandAddQuestActor(gCInfoCommandAddQuestActor const & a_Source);
    gCInfoCommandAddQuestActor & operator=(gCInfoCommandAddQuestActor const & a_Source);
    ~gCInfoCommandAddQuestActor() override;

public:
    // The actor's type -1.
    bEResult      PostInitializeProperties() override;
    gEInfoCommand GetCommandType() override; // 62
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void          OnAttachedToInfo(gCInfo const & a_Info) override;
    bCString      ToString() override;
    void          FromString(bCString const & a_strText) override;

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
