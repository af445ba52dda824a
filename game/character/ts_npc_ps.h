#ifndef TS_NPC_PS_H_INCLUDED
#define TS_NPC_PS_H_INCLUDED

// gCNPC_PS: the component every character carries, the player too. Only
// what the game asks of it already is here: whether the character is dead or
// down, which its script routine component's AI mode tells (false without an
// entity or routine component), and its current target (property
// "CurrentTargetEntity", category "Memory", read-only, no entity at first),
// which the script processing unit hands to scripts, the voice and role
// the info localisation table names ("Voice", "RoleDescription", category
// "Basics", patchable, empty at first), and the memory of the player's last
// crime, comment and fight and of the character's guard post the dialogue
// reads ("LastPlayerCrime", "LastPlayerComment", "LastFightAgainstPlayer",
// read-only; "GuardPoint", "GuardStatus";
// "LastDistToGuardPoint", read-only; category "Memory"). The characters'
// work completes it.
// Its own stream data: u16 1, then the base's.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

// The player's last crime against the character (None until one).
enum gECrime : TSI32
{
    gECrime_None            = 0,
    gECrime_MurderLivestock = 1,
    gECrime_Theft           = 2,
    gECrime_Murder          = 3,
    gECrime_Count           = 4
};
TS_DECLARE_PROPERTY_ENUM(gECrime)

// What the character last said to the player about a deed of the player's.
enum gEComment : TSI32
{
    gEComment_None              = 0,
    gEComment_DefeatInquisition = 1,
    gEComment_Theft             = 2,
    gEComment_Livestock         = 3,
    gEComment_Defeat            = 4,
    gEComment_Count             = 5
};
TS_DECLARE_PROPERTY_ENUM(gEComment)

// How the character's last fight against the player went.
enum gEFight : TSI32
{
    gEFight_None    = 0,
    gEFight_Lost    = 1,
    gEFight_Won     = 2,
    gEFight_Cancel  = 3,
    gEFight_Running = 4
};
TS_DECLARE_PROPERTY_ENUM(gEFight)

// How far a guard has got with warning the player off its post.
enum gEGuardStatus : TSI32
{
    gEGuardStatus_Active          = 0,
    gEGuardStatus_FirstWarnGiven  = 1,
    gEGuardStatus_SecondWarnGiven = 2,
    gEGuardStatus_Inactive        = 3,
    gEGuardStatus_Behind          = 4
};
TS_DECLARE_PROPERTY_ENUM(gEGuardStatus)

// Their containers are made once, in the game library.
extern template class GAME_EXPORT bTPropertyContainer<gECrime>;
extern template class GAME_EXPORT bTPropertyContainer<gEComment>;
extern template class GAME_EXPORT bTPropertyContainer<gEFight>;
extern template class GAME_EXPORT bTPropertyContainer<gEGuardStatus>;

class GAME_EXPORT gCNPC_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNPC_PS, eCEntityPropertySet, eEPropertySetType_NPC)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    bool IsDead() const;
    bool IsDown() const;

    bCString const & GetVoice() const { return m_strVoice; }
    bCString &       AccessVoice() { return m_strVoice; }
    void             SetVoice(bCString const & a_strVoice);
    bCString const & GetRoleDescription() const { return m_strRoleDescription; }
    bCString &       AccessRoleDescription() { return m_strRoleDescription; }
    void             SetRoleDescription(bCString const & a_strRoleDescription);

    gECrime   GetLastPlayerCrime() const { return m_enuLastPlayerCrime.GetValue(); }
    void      SetLastPlayerCrime(gECrime a_enuCrime);
    gEComment GetLastPlayerComment() const { return m_enuLastPlayerComment.GetValue(); }
    void      SetLastPlayerComment(gEComment a_enuComment);
    gEFight   GetLastFightAgainstPlayer() const { return m_enuLastFightAgainstPlayer.GetValue(); }
    void      SetLastFightAgainstPlayer(gEFight a_enuFight);

    eCEntityProxy const & GetGuardPoint() const { return m_GuardPoint; }
    eCEntityProxy &       AccessGuardPoint() { return m_GuardPoint; }
    void                  SetGuardPoint(eCEntityProxy const & a_GuardPoint);
    gEGuardStatus         GetGuardStatus() const { return m_enuGuardStatus.GetValue(); }
    void                  SetGuardStatus(gEGuardStatus a_enuStatus);
    TSF32 const &         GetLastDistToGuardPoint() const { return m_fLastDistToGuardPoint; }
    void                  SetLastDistToGuardPoint(TSF32 const & a_fDistance);

    eCEntityProxy const & GetCurrentTargetEntity() const { return m_CurrentTargetEntity; }
    eCEntityProxy &       AccessCurrentTargetEntity() { return m_CurrentTargetEntity; }
    void                  SetCurrentTargetEntity(eCEntityProxy const & a_Target);

private:
    bCString                           m_strVoice;
    bCString                           m_strRoleDescription;
    bTPropertyContainer<gECrime>       m_enuLastPlayerCrime;
    bTPropertyContainer<gEComment>     m_enuLastPlayerComment;
    bTPropertyContainer<gEFight>       m_enuLastFightAgainstPlayer;
    eCEntityProxy                      m_CurrentTargetEntity;
    eCEntityProxy                      m_GuardPoint;
    bTPropertyContainer<gEGuardStatus> m_enuGuardStatus;
    TSF32                              m_fLastDistToGuardPoint = 0.0f;
};

#endif
