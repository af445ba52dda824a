#ifndef TS_INFOCOMMANDTEACH_H_INCLUDED
#define TS_INFOCOMMANDTEACH_H_INCLUDED

// gCInfoCommandTeach: a lesson. When its info runs it raises one skill of
// the learner ("Entity1", normally "player") by the amount of its
// "TeachSkill" (a skill value, streamed as a property object) through the
// learner's skills component, which reports the rise in the game log. It
// starts the dialogue script state "IS_2_Running_ProcessInfo" and finishes
// in the step it starts; without an info system, a learner or a skills
// component it finishes without a change.
//
// It has no entry in the command-name table: it is made by its class name
// only. Its text form is the generic one: the learner keyword and the class
// name "gCSkillValue"; the skill and the amount never come from text.
//
// The learner is cached in a proxy (no property, never streamed): filled on
// demand, emptied by ResetProxies and Invalidate, copied with the command.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"
#include "game/npc/ts_skillvalue.h"

class GAME_EXPORT gCInfoCommandTeach : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandTeach, gCInfoCommand)

public:
    gCInfoCommandTeach();
    gCInfoCommandTeach(gCInfoCommandTeach const & a_Source);
    gCInfoCommandTeach & operator=(gCInfoCommandTeach const & a_Source);
    ~gCInfoCommandTeach() override;

public:
    void          Destroy() override;        // nothing
    gEInfoCommand GetCommandType() override; // 60
    // The key of the text for the level reached: "SKILLDESC_<tag>_<level>",
    // the level at least two digits (a negative sum as the unsigned number
    // it wraps to).
    static bCString GetNextLevelKey(bCString const & a_strTag, TSI32 a_iCurrent, TSI32 a_iAmount);
    // The dialogue window's description of the lesson: the skill's picture,
    // name and description, the learner's level and the text of the level
    // the lesson leads to. False, the record unchanged, without a learner,
    // its skills or a taught skill from 0 to 33.
    bool            GetDialogDescription(SDialogDescription * a_pDescription, gCRuntimeInfo * a_pRuntimeInfo) override;
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // "Entity 1 (%s) doesn't exist for command 'Teach'\n" unless the info
    // takes "Entity1" as an entity keyword; the skill is not checked.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;

    // Empties the cached learner.
    void Invalidate();

public:
    bCString const &     GetEntity1() const { return m_strEntity1; }
    bCString &           AccessEntity1() { return m_strEntity1; }
    void                 SetEntity1(bCString const & a_strValue);
    gCSkillValue const & GetTeachSkill() const { return m_TeachSkill; }
    gCSkillValue &       AccessTeachSkill() { return m_TeachSkill; }
    void                 SetTeachSkill(gCSkillValue const & a_Value);

private:
    bCString      m_strEntity1;
    gCSkillValue  m_TeachSkill;
    eCEntityProxy m_LearnerProxy;
};

#endif
