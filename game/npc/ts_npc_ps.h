#ifndef TS_NPC_PS_H_INCLUDED
#define TS_NPC_PS_H_INCLUDED

// gCNPC_PS: the component every character carries, the player too (type
// 30, version 80). It holds the character's identity as the level designer
// sets it (voice, role, gender, species, guild, group, bravery, attitude
// lock, damage calculation, effect species and material, animation
// bearing), the memory the AI scripts keep (reasons, crimes, comments,
// attackers, current target, guard state, fights and their time stamps) and
// the running status effects. The AI scripts give the memory its meaning;
// the component itself only processes its status effects each frame (bucket
// 112, mask 16, while in the processing range and class processing is on)
// and answers whether the character is dead or down (its routine
// component's AI mode; false without one) and which motion files its
// animation bearing needs.
//
// Status effects are timed conditions kept by kind (a bit value; one of a
// kind at a time), timed on the world clock of the current world ("now",
// 0 without a world, its entity or clock) and run by three scripts each
// names: on begin, on every processed frame, and on end (which may refuse:
// the effect then stays and is asked again each frame). After a load the
// effects are restored but not running: the next processed frame begins
// them again with the time they had. Scripts that begin or end effects
// while the list is walked are safe: the walk goes over the records as they
// were when it started (records that left meanwhile are passed over, new
// ones wait for the next frame), and an end script that accepts removes the
// record it was called for.
//
// Stream form: the 31 properties, then u16 80 (read and ignored). Save
// record: AttitudeLock, LastPlayerCrime, LastPlayerComment, Reason,
// LastReason, LastPlayerAR, LastFightAgainstPlayer (enum form: u16 201,
// i32), LastFightTimestamp, PlayerWeaponTimestamp, LastDistToTarget (f32),
// DefeatedByPlayer, Ransacked, Discovered (u8), CurrentTargetEntity,
// CurrentAttackerEntity, LastAttackerEntity (entity-proxy form),
// GuardStatus (enum), LastDistToGuardPoint (f32), DamageCalculationType,
// Guild (enum), Group (string), then the status effects: u32 count and per
// effect i32 kind, name, the three scripts (script-proxy form), Other
// (entity-proxy form), u32 duration, u32 time; 94 bytes for a fresh
// component. A record that ends early, or a count of effects the bytes left
// cannot hold, fails the read (the fields read so far are kept).

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class eCGeometryEntity;

enum gEGender : TSI32
{
    gEGender_Male   = 0,
    gEGender_Female = 1
};

enum gEBraveryOverride : TSI32
{
    gEBraveryOverride_None   = 0,
    gEBraveryOverride_Brave  = 1,
    gEBraveryOverride_Coward = 2
};

enum gEAttitude : TSI32
{
    gEAttitude_None     = 0,
    gEAttitude_Friendly = 1,
    gEAttitude_Neutral  = 2,
    gEAttitude_Angry    = 3,
    gEAttitude_Hostile  = 4
};

enum gECrime : TSI32
{
    gECrime_None            = 0,
    gECrime_MurderLivestock = 1,
    gECrime_Theft           = 2,
    gECrime_Murder          = 3,
    gECrime_Count           = 4
};

enum gEComment : TSI32
{
    gEComment_None              = 0,
    gEComment_DefeatInquisition = 1,
    gEComment_Theft             = 2,
    gEComment_Livestock         = 3,
    gEComment_Defeat            = 4,
    gEComment_Count             = 5
};

enum gEFight : TSI32
{
    gEFight_None    = 0,
    gEFight_Lost    = 1,
    gEFight_Won     = 2,
    gEFight_Cancel  = 3,
    gEFight_Running = 4
};

enum gEGuardStatus : TSI32
{
    gEGuardStatus_Active          = 0,
    gEGuardStatus_FirstWarnGiven  = 1,
    gEGuardStatus_SecondWarnGiven = 2,
    gEGuardStatus_Inactive        = 3,
    gEGuardStatus_Behind          = 4
};

enum gEDamageCalculationType : TSI32
{
    gEDamageCalculationType_Normal   = 0,
    gEDamageCalculationType_Monster  = 1,
    gEDamageCalculationType_Immortal = 2
};

enum gEGuild : TSI32
{
    gEGuild_None  = 0,
    gEGuild_Don   = 1,
    gEGuild_Dig   = 2,
    gEGuild_Grd   = 3,
    gEGuild_Cit   = 4,
    gEGuild_Inq   = 5,
    gEGuild_Mag   = 6,
    gEGuild_Pir   = 7,
    gEGuild_Count = 8
};

enum gESpecies : TSI32
{
    gESpecies_None          = 0,
    gESpecies_Human         = 1,
    gESpecies_Lizard        = 2,
    gESpecies_Brontok       = 3,
    gESpecies_Wolf_Tame     = 4,
    gESpecies_Lurker        = 5,
    gESpecies_Ashbeast      = 6,
    gESpecies_Nautilus      = 7,
    gESpecies_Dragonfly     = 8,
    gESpecies_Mantis        = 9,
    gESpecies_Scorpion      = 10,
    gESpecies_Skeleton      = 11,
    gESpecies_Swampmummy    = 12,
    gESpecies_Rotworm       = 13,
    gESpecies_Skeleton_Tame = 14,
    gESpecies_Gnome         = 15,
    gESpecies_Boar          = 16,
    gESpecies_Wolf          = 17,
    gESpecies_Stingrat      = 18,
    gESpecies_Vulture       = 19,
    gESpecies_Zezarodizev   = 20,
    gESpecies_Ogre          = 21,
    gESpecies_Ogre_Tame     = 22,
    gESpecies_Cow           = 23,
    gESpecies_Pig           = 24,
    gESpecies_Chicken       = 25,
    gESpecies_Ghost         = 26,
    gESpecies_Count         = 27
};

// The order matters: of two reactions in one AI mode, the higher reason
// wins.
enum gEReason : TSI32
{
    gEReason_None            = 0,
    gEReason_SVM_Ambient     = 1,
    gEReason_SVM_Combat      = 2,
    gEReason_SVM_Party       = 3,
    gEReason_PlayerTalk      = 4,
    gEReason_ImportantInfo   = 5,
    gEReason_PlayerSneaking  = 6,
    gEReason_PlayerWeapon    = 7,
    gEReason_PlayerRoom      = 8,
    gEReason_PlayerUseBed    = 9,
    gEReason_Eat             = 10,
    gEReason_Ransack         = 11,
    gEReason_Fighter         = 12,
    gEReason_Attacker        = 13,
    gEReason_Nuisance        = 14,
    gEReason_Joke            = 15,
    gEReason_Frost           = 16,
    gEReason_Damage          = 17,
    gEReason_DamageLivestock = 18,
    gEReason_MurderLivestock = 19,
    gEReason_Theft           = 20,
    gEReason_Illusion        = 21,
    gEReason_GateGuard       = 22,
    gEReason_Defeat          = 23,
    gEReason_Inspect         = 24,
    gEReason_Finish          = 25,
    gEReason_Raider          = 26,
    gEReason_Enemy           = 27,
    gEReason_Murder          = 28,
    gEReason_Duel            = 29,
    gEReason_Arena           = 30,
    gEReason_Kill            = 31,
    gEReason_Count           = 32
};

// A status effect's kind: a bit value the status-effect scripts choose.
enum gEStatusEffect : TSI32
{
};

TS_DECLARE_PROPERTY_ENUM(gEGender)
TS_DECLARE_PROPERTY_ENUM(gEBraveryOverride)
TS_DECLARE_PROPERTY_ENUM(gEAttitude)
TS_DECLARE_PROPERTY_ENUM(gECrime)
TS_DECLARE_PROPERTY_ENUM(gEComment)
TS_DECLARE_PROPERTY_ENUM(gEFight)
TS_DECLARE_PROPERTY_ENUM(gEGuardStatus)
TS_DECLARE_PROPERTY_ENUM(gEDamageCalculationType)
TS_DECLARE_PROPERTY_ENUM(gEGuild)
TS_DECLARE_PROPERTY_ENUM(gESpecies)
TS_DECLARE_PROPERTY_ENUM(gEReason)

extern template class GAME_EXPORT bTPropertyContainer<gEGender>;
extern template class GAME_EXPORT bTPropertyContainer<gEBraveryOverride>;
extern template class GAME_EXPORT bTPropertyContainer<gEAttitude>;
extern template class GAME_EXPORT bTPropertyContainer<gECrime>;
extern template class GAME_EXPORT bTPropertyContainer<gEComment>;
extern template class GAME_EXPORT bTPropertyContainer<gEFight>;
extern template class GAME_EXPORT bTPropertyContainer<gEGuardStatus>;
extern template class GAME_EXPORT bTPropertyContainer<gEDamageCalculationType>;
extern template class GAME_EXPORT bTPropertyContainer<gEGuild>;
extern template class GAME_EXPORT bTPropertyContainer<gESpecies>;
extern template class GAME_EXPORT bTPropertyContainer<gEReason>;

// The string identifiers of the guilds (by gEGuild, eight entries) and of
// the jobs (seven, "JOB_None" last).
GAME_EXPORT extern bCString const g_strStringIDGuild[gEGuild_Count];
GAME_EXPORT extern bCString const g_strStringIDJob[7];
// The guild's identifier; empty outside 0 to 7.
GAME_EXPORT bCString g_GetGuildID(gEGuild a_enuGuild);

// One status effect of a character.
struct GAME_EXPORT gSNPCStatusEffect
{
    TSU8                m_u8Running       = 0; // 1 once begun; 0 when restored from a save game
    gEStatusEffect      m_enuStatusEffect = gEStatusEffect(0);
    bCString            m_strName;
    eCScriptProxyScript m_OnBeginScript;
    eCScriptProxyScript m_OnProcessScript;
    eCScriptProxyScript m_OnEndScript;
    eCEntityProxy       m_Other;
    TSU32               m_u32StartTime = 0; // world-clock seconds
    TSU32               m_u32Duration  = 0;
    TSU32               m_u32Time      = 0; // seconds since the start at the last processing
    TSU32               m_u32UserData  = 0;
    TSU32               m_u32Serial    = 0; // the record's identity within its component
};

class GAME_EXPORT gCNPC_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNPC_PS, eCEntityPropertySet, eEPropertySetType_NPC)

public:
    // The component's per-frame processible.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        CProcessor() = default;
        ~CProcessor() override;

        TSU8  GetProcessingPriority() const override { return 112; }
        TSU32 GetProcessingMask() const override { return 16; }
        void  OnProcess() override;
        // Registers for the owner (unregistering first); Detach forgets it.
        void       Attach(gCNPC_PS * a_pOwner);
        void       Detach();
        gCNPC_PS * GetOwner() const { return m_pOwner; }

    private:
        gCNPC_PS * m_pOwner = nullptr;
    };

public:
    gCNPC_PS();
    // The defaults, then every property of the source (no status effects).
    gCNPC_PS(gCNPC_PS const & a_Source);
    ~gCNPC_PS() override;

public:
    TSU16                 GetVersion() const override; // 80
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    TSBool                IsReferencedByTemplate() const override { return TSFalse; }
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    void                  GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool                IsClassProcessible() const override { return TSTrue; }
    TSBool                IsClassProcessingEnabled() const override;
    void                  EnableClassProcessing(TSBool a_bEnable) override;
    void                  EnterProcessingRange() override;
    void                  ExitProcessingRange() override;
    void                  OnProcess() override;
    void                  OnPostRead() override;
    TSBool                IsProcessorRegistered() const { return m_Processor.IsRegistered(); }

    bool IsDead() const;
    bool IsDown() const;
    // The item in the right hand (true) or the left hand of the entity's
    // inventory; null without entity or inventory.
    eCGeometryEntity * GetWeapon(bool a_bRightHand) const;

    // --- status effects ----------------------------------------------------------------------------
    // Every bit of the kind runs (kind 0: true).
    bool HasStatusEffect(gEStatusEffect a_enuKind) const;
    // The record of exactly that kind while its bits run; else null.
    gSNPCStatusEffect * GetStatusEffect(gEStatusEffect a_enuKind);
    // Begins a copy as if begun that many seconds ago; false when every bit
    // of its kind runs already or there is no world clock.
    bool BeginStatusEffect(gSNPCStatusEffect const & a_Effect, TSU32 a_u32Elapsed);
    // Ends the kind unless its end script refuses (answers 0).
    bool                                  EndStatusEffect(gEStatusEffect a_enuKind);
    TSU32                                 GetActiveStatusEffects() const { return m_u32ActiveStatusEffects; }
    bTObjArray<gSNPCStatusEffect> const & GetStatusEffects() const { return m_arrStatusEffects; }
    // The time stamp of the current world's clock in seconds; 0 without.
    static TSU32 GetWorldClockSeconds();

    // --- members that are no properties ------------------------------------------------------------
    TSF32 const &    GetLastCommentTimestamp() const { return m_fLastCommentTimestamp; }
    TSF32 &          AccessLastCommentTimestamp() { return m_fLastCommentTimestamp; }
    void             SetLastCommentTimestamp(TSF32 const & a_fValue);
    bCString const & GetCurrentMovementAni() const { return m_strCurrentMovementAni; }
    void             SetCurrentMovementAni(bCString const & a_strAni) { m_strCurrentMovementAni = a_strAni; }

    // --- properties (SetX notifies under the property's name) ---------------------------------------
    TS_COMPONENT_PROPERTY(bCString, Voice, m_strVoice)
    TS_COMPONENT_PROPERTY(bCString, RoleDescription, m_strRoleDescription)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEGender>, Gender, m_enuGender)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEBraveryOverride>, BraveryOverride, m_enuBraveryOverride)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gESpecies>, Species, m_enuSpecies)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEAttitude>, AttitudeLock, m_enuAttitudeLock)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECrime>, LastPlayerCrime, m_enuLastPlayerCrime)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEComment>, LastPlayerComment, m_enuLastPlayerComment)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEReason>, Reason, m_enuReason)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEReason>, LastReason, m_enuLastReason)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEReason>, LastPlayerAR, m_enuLastPlayerAR)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEFight>, LastFightAgainstPlayer, m_enuLastFightAgainstPlayer)
    TS_COMPONENT_PROPERTY(TSF32, LastFightTimestamp, m_fLastFightTimestamp)
    TS_COMPONENT_PROPERTY(TSF32, PlayerWeaponTimestamp, m_fPlayerWeaponTimestamp)
    TS_COMPONENT_PROPERTY(TSF32, LastDistToTarget, m_fLastDistToTarget)
    TS_COMPONENT_PROPERTY(bool, DefeatedByPlayer, m_bDefeatedByPlayer)
    TS_COMPONENT_PROPERTY(bool, Ransacked, m_bRansacked)
    TS_COMPONENT_PROPERTY(bool, Discovered, m_bDiscovered)
    TS_COMPONENT_PROPERTY(eCEntityProxy, CurrentTargetEntity, m_CurrentTargetEntity)
    TS_COMPONENT_PROPERTY(eCEntityProxy, CurrentAttackerEntity, m_CurrentAttackerEntity)
    TS_COMPONENT_PROPERTY(eCEntityProxy, LastAttackerEntity, m_LastAttackerEntity)
    TS_COMPONENT_PROPERTY(eCEntityProxy, GuardPoint, m_GuardPoint)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEGuardStatus>, GuardStatus, m_enuGuardStatus)
    TS_COMPONENT_PROPERTY(TSF32, LastDistToGuardPoint, m_fLastDistToGuardPoint)
    TS_COMPONENT_PROPERTY(bCString, AnimationBearing, m_strAnimationBearing)
    TS_COMPONENT_PROPERTY(eCEntityProxy, SpellTarget, m_SpellTarget)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEDamageCalculationType>, DamageCalculationType,
                          m_enuDamageCalculationType)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEGuild>, Guild, m_enuGuild)
    TS_COMPONENT_PROPERTY(bCString, Group, m_strGroup)
    TS_COMPONENT_PROPERTY(bCString, EffectSpecies, m_strEffectSpecies)
    TS_COMPONENT_PROPERTY(bCString, EffectMaterial, m_strEffectMaterial)

protected:
    void ProcessStatusEffects();
    // The record of that serial, as the walk found it (index hint).
    void ProcessStatusEffect(TSI32 a_iIndex, TSU32 a_u32Now);
    // Drops every status effect without a script and clears the mask.
    void GameReset();
    void Invalidate();

private:
    // The index of the record of that serial, or -1.
    TSI32 FindStatusEffect(TSU32 a_u32Serial) const;
    // Calls an effect's script with the entity, the effect's other and the
    // kind; 0 when the script is not bound.
    TSI32 CallStatusEffectScript(eCScriptProxyScript const & a_Script, gSNPCStatusEffect const & a_Effect);

    static TSBool ms_bClassProcessing;

    bCString                                     m_strVoice;
    bCString                                     m_strRoleDescription;
    bTPropertyContainer<gEGender>                m_enuGender;
    bTPropertyContainer<gEBraveryOverride>       m_enuBraveryOverride;
    bTPropertyContainer<gESpecies>               m_enuSpecies;
    bTPropertyContainer<gEAttitude>              m_enuAttitudeLock;
    bTPropertyContainer<gECrime>                 m_enuLastPlayerCrime;
    bTPropertyContainer<gEComment>               m_enuLastPlayerComment;
    bTPropertyContainer<gEReason>                m_enuReason;
    bTPropertyContainer<gEReason>                m_enuLastReason;
    bTPropertyContainer<gEReason>                m_enuLastPlayerAR;
    bTPropertyContainer<gEFight>                 m_enuLastFightAgainstPlayer;
    TSF32                                        m_fLastFightTimestamp    = 0.0f;
    TSF32                                        m_fPlayerWeaponTimestamp = 0.0f;
    TSF32                                        m_fLastDistToTarget      = 0.0f;
    bool                                         m_bDefeatedByPlayer      = false;
    bool                                         m_bRansacked             = false;
    bool                                         m_bDiscovered            = false;
    eCEntityProxy                                m_CurrentTargetEntity;
    eCEntityProxy                                m_CurrentAttackerEntity;
    eCEntityProxy                                m_LastAttackerEntity;
    eCEntityProxy                                m_GuardPoint;
    bTPropertyContainer<gEGuardStatus>           m_enuGuardStatus;
    TSF32                                        m_fLastDistToGuardPoint = 0.0f;
    bCString                                     m_strAnimationBearing;
    eCEntityProxy                                m_SpellTarget;
    bTPropertyContainer<gEDamageCalculationType> m_enuDamageCalculationType;
    bTPropertyContainer<gEGuild>                 m_enuGuild;
    bCString                                     m_strGroup;
    bCString                                     m_strEffectSpecies;
    bCString                                     m_strEffectMaterial;

    TSF32                         m_fLastCommentTimestamp = 0.0f;
    bCString                      m_strCurrentMovementAni;
    TSU32                         m_u32ActiveStatusEffects = 0;
    bTObjArray<gSNPCStatusEffect> m_arrStatusEffects;
    TSU32                         m_u32NextSerial = 1;
    CProcessor                    m_Processor;
};

#endif
