/*
 * Holds a character's properties, writes and reads its save record and runs its timed status
 * effects. While the character is in the processing range, a registered processible leads to
 * OnProcess, which works through the effects against the world's clock and calls their begin,
 * process and end scripts. The effects live in two places that must agree: a list of records and a
 * mask with the bits of the active kinds. Since a script may change the list, the code around a
 * script call works on copies and finds records again by serial. Loaded effects are only restored,
 * and their next processing begins them anew.
 */
#include "game/npc/ts_npc_ps.h"

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_entitynametext.h"
#include "game/world/ts_world.h"

// These explicit instantiations compile the whole container template here for each enumeration
// that the properties below use.
template class bTPropertyContainer<gEGender>;
template class bTPropertyContainer<gEBraveryOverride>;
template class bTPropertyContainer<gEAttitude>;
template class bTPropertyContainer<gECrime>;
template class bTPropertyContainer<gEComment>;
template class bTPropertyContainer<gEFight>;
template class bTPropertyContainer<gEGuardStatus>;
template class bTPropertyContainer<gEDamageCalculationType>;
template class bTPropertyContainer<gEGuild>;
template class bTPropertyContainer<gESpecies>;
template class bTPropertyContainer<gEReason>;

// Indexed by the gEGuild value, so the order must follow the enumeration; g_GetGuildID reads it.
bCString const g_strStringIDGuild[gEGuild_Count] = {
    bCString("Guild_None"),    bCString("Guild_Don"),         bCString("Guild_Digger"), bCString("Guild_Guard"),
    bCString("Guild_Citizen"), bCString("Guild_Inquisition"), bCString("Guild_Mage"),   bCString("Guild_Pirate")};

// Here the None entry stands last, at index 6, whereas the guild table has it first: index 0 is
// JOB_Gladiator.
bCString const g_strStringIDJob[7] = {bCString("JOB_Gladiator"), bCString("JOB_Thief"),     bCString("JOB_Hunter"),
                                      bCString("JOB_Smith"),     bCString("JOB_Alchemist"), bCString("JOB_Mage"),
                                      bCString("JOB_None")};

bCString g_GetGuildID(gEGuild a_enuGuild)
{
    // Both ends are checked before the table is read, so a negative value, gEGuild_Count or
    // anything above it gives an empty string.
    return a_enuGuild >= 0 && a_enuGuild < gEGuild_Count ? g_strStringIDGuild[a_enuGuild] : bCString();
}

namespace
{
    // Written by OnWrite and answered by GetVersion; OnRead accepts whatever number it finds.
    constexpr TSU16 g_u16NPCVersion = 80;
    // The least bytes one status effect takes in a save record: kind, an
    // empty name, three empty script proxies, an empty entity proxy,
    // duration and time.
    constexpr TSI64 g_iLeastStatusEffectBytes = 4 + 2 + 3 * 3 + 3 + 4 + 4;
    // The least size above comes to 26 bytes, so 1024 effects take at least 26624 bytes.
    // ReadSaveGame uses both numbers to turn down a count before it reads any effect.
    constexpr TSU32 g_u32MaxStatusEffects     = 1024;

    // A name's position is the value it gets in NameValues, so the order must match the
    // enumeration: gESpecies_Wolf_Tame stands fifth and gets 4. The extra last element names the
    // count value itself.
    char const * const g_arrSpeciesNames[gESpecies_Count + 1] = {
        "gESpecies_None",        "gESpecies_Human",   "gESpecies_Lizard",        "gESpecies_Brontok",
        "gESpecies_Wolf_Tame",   "gESpecies_Lurker",  "gESpecies_Ashbeast",      "gESpecies_Nautilus",
        "gESpecies_Dragonfly",   "gESpecies_Mantis",  "gESpecies_Scorpion",      "gESpecies_Skeleton",
        "gESpecies_Swampmummy",  "gESpecies_Rotworm", "gESpecies_Skeleton_Tame", "gESpecies_Gnome",
        "gESpecies_Boar",        "gESpecies_Wolf",    "gESpecies_Stingrat",      "gESpecies_Vulture",
        "gESpecies_Zezarodizev", "gESpecies_Ogre",    "gESpecies_Ogre_Tame",     "gESpecies_Cow",
        "gESpecies_Pig",         "gESpecies_Chicken", "gESpecies_Ghost",         "gESpecies_Count"};

    // Positions are values here too: gEReason_PlayerTalk stands fifth and gets 4. Three properties
    // share this table, so a changed entry shows in all of them.
    char const * const g_arrReasonNames[gEReason_Count + 1] = {"gEReason_None",
                                                               "gEReason_SVM_Ambient",
                                                               "gEReason_SVM_Combat",
                                                               "gEReason_SVM_Party",
                                                               "gEReason_PlayerTalk",
                                                               "gEReason_ImportantInfo",
                                                               "gEReason_PlayerSneaking",
                                                               "gEReason_PlayerWeapon",
                                                               "gEReason_PlayerRoom",
                                                               "gEReason_PlayerUseBed",
                                                               "gEReason_Eat",
                                                               "gEReason_Ransack",
                                                               "gEReason_Fighter",
                                                               "gEReason_Attacker",
                                                               "gEReason_Nuisance",
                                                               "gEReason_Joke",
                                                               "gEReason_Frost",
                                                               "gEReason_Damage",
                                                               "gEReason_DamageLivestock",
                                                               "gEReason_MurderLivestock",
                                                               "gEReason_Theft",
                                                               "gEReason_Illusion",
                                                               "gEReason_GateGuard",
                                                               "gEReason_Defeat",
                                                               "gEReason_Inspect",
                                                               "gEReason_Finish",
                                                               "gEReason_Raider",
                                                               "gEReason_Enemy",
                                                               "gEReason_Murder",
                                                               "gEReason_Duel",
                                                               "gEReason_Arena",
                                                               "gEReason_Kill",
                                                               "gEReason_Count"};

    // Names the values 0, 1, ... of an enumeration property in order.
    template <typename PROPERTY, typename E, std::size_t N>
    void NameValues(PROPERTY & a_Property, char const * const (&a_arrNames)[N], E)
    {
        // N comes from the array's type and E from the unnamed last argument, whose value is not
        // used; callers pass some value of the enumeration just to name its type.
        for (std::size_t i = 0; i < N; ++i)
            a_Property.AddEnumValue(a_arrNames[i], static_cast<E>(i));
    }

    template <typename E> void ReadEnum(bCIStream & a_Stream, bTPropertyContainer<E> & a_Value)
    {
        // This helper and those below read into a local first and assign only when the stream has
        // not failed. A record that breaks off therefore leaves the member with its former value
        // instead of a half-read one.
        bTPropertyContainer<E> Read;
        Read.Read(a_Stream);
        if (!a_Stream.IsFailed())
            a_Value = Read;
    }

    template <typename T> void ReadPlain(bCIStream & a_Stream, T & a_Value)
    {
        T Read{};
        a_Stream.Read(Read);
        if (!a_Stream.IsFailed())
            a_Value = Read;
    }

    void ReadFlag(bCIStream & a_Stream, bool & a_bValue)
    {
        // Saved as one byte, 0 or 1; on reading, every value but 0 counts as true.
        TSU8 u8Value = 0;
        a_Stream.Read(u8Value);
        if (!a_Stream.IsFailed())
            a_bValue = u8Value != 0;
    }

    void ReadProxy(bCIStream & a_Stream, eCEntityProxy & a_Proxy)
    {
        eCEntityProxy Read;
        // A proxy reports trouble through its return value, so it is passed on to the stream. The
        // test below and the caller's later IsFailed test then both see it.
        if (!Read.Read(a_Stream))
            a_Stream.SetFailed();
        if (!a_Stream.IsFailed())
            a_Proxy = Read;
    }

    void ReadText(bCIStream & a_Stream, bCString & a_strText)
    {
        bCString strRead;
        a_Stream >> strRead;
        if (!a_Stream.IsFailed())
            a_strText = strRead;
    }

    void ReadScript(bCIStream & a_Stream, eCScriptProxyScript & a_Script)
    {
        eCScriptProxyScript Read;
        // As with the entity proxy, a result other than bEResult_Ok becomes a stream failure,
        // which makes ReadSaveGame give up.
        if (Read.Read(a_Stream) != bEResult_Ok)
            a_Stream.SetFailed();
        if (!a_Stream.IsFailed())
            a_Script = Read;
    }
} // namespace

// Shared by all characters: EnableClassProcessing on one of them switches the status effects of
// every one. The processibles stay registered meanwhile and return without work.
TSBool gCNPC_PS::ms_bClassProcessing = TSTrue;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNPC_PS, eCEntityPropertySet)
{
    // The Basics and Visual properties are patchable. What the character remembers in Memory, and
    // its spell target, is read-only, except for the guard point and guard status, which carry
    // neither attribute.
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TSU8 const u8ReadOnly  = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    // The defaults belong to the container type, not to one property, so all properties of the
    // same enumeration share them. The constructor gives the members the same values; change both
    // together.
    bTPropertyContainer<gEGender>::SetDefault(gEGender_Male);
    bTPropertyContainer<gEBraveryOverride>::SetDefault(gEBraveryOverride_None);
    bTPropertyContainer<gESpecies>::SetDefault(gESpecies_None);
    bTPropertyContainer<gEAttitude>::SetDefault(gEAttitude_None);
    bTPropertyContainer<gECrime>::SetDefault(gECrime_None);
    bTPropertyContainer<gEComment>::SetDefault(gEComment_None);
    bTPropertyContainer<gEReason>::SetDefault(gEReason_None);
    bTPropertyContainer<gEFight>::SetDefault(gEFight_None);
    bTPropertyContainer<gEGuardStatus>::SetDefault(gEGuardStatus_Active);
    bTPropertyContainer<gEDamageCalculationType>::SetDefault(gEDamageCalculationType_Normal);
    bTPropertyContainer<gEGuild>::SetDefault(gEGuild_None);

    TS_PROPERTY_MEMBER(gCNPC_PS, m_strVoice, "Voice", "Basics", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strRoleDescription, "RoleDescription", "Basics", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuGender, "Gender", "Basics", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEGender_Male", gEGender_Male)
        .AddEnumValue("gEGender_Female", gEGender_Female);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuBraveryOverride, "BraveryOverride", "Basics", "", bEPropertyType_Default,
                       u8Patchable)
        .AddEnumValue("gEBraveryOverride_None", gEBraveryOverride_None)
        .AddEnumValue("gEBraveryOverride_Brave", gEBraveryOverride_Brave)
        .AddEnumValue("gEBraveryOverride_Coward", gEBraveryOverride_Coward);
    // The macro's result is the property itself, which lets NameValues add the whole table in one
    // call where the shorter enumerations chain AddEnumValue.
    NameValues(TS_PROPERTY_MEMBER(gCNPC_PS, m_enuSpecies, "Species", "Basics", "", bEPropertyType_Default, u8Patchable),
               g_arrSpeciesNames, gESpecies_None);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuAttitudeLock, "AttitudeLock", "Basics", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEAttitude_None", gEAttitude_None)
        .AddEnumValue("gEAttitude_Friendly", gEAttitude_Friendly)
        .AddEnumValue("gEAttitude_Neutral", gEAttitude_Neutral)
        .AddEnumValue("gEAttitude_Angry", gEAttitude_Angry)
        .AddEnumValue("gEAttitude_Hostile", gEAttitude_Hostile);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastPlayerCrime, "LastPlayerCrime", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gECrime_None", gECrime_None)
        .AddEnumValue("gECrime_MurderLivestock", gECrime_MurderLivestock)
        .AddEnumValue("gECrime_Theft", gECrime_Theft)
        .AddEnumValue("gECrime_Murder", gECrime_Murder)
        .AddEnumValue("gECrime_Count", gECrime_Count);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastPlayerComment, "LastPlayerComment", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gEComment_None", gEComment_None)
        .AddEnumValue("gEComment_DefeatInquisition", gEComment_DefeatInquisition)
        .AddEnumValue("gEComment_Theft", gEComment_Theft)
        .AddEnumValue("gEComment_Livestock", gEComment_Livestock)
        .AddEnumValue("gEComment_Defeat", gEComment_Defeat)
        .AddEnumValue("gEComment_Count", gEComment_Count);
    // Reason, LastReason and LastPlayerAR have the same enumeration and take their names from the
    // one table.
    NameValues(TS_PROPERTY_MEMBER(gCNPC_PS, m_enuReason, "Reason", "Memory", "", bEPropertyType_Default, u8ReadOnly),
               g_arrReasonNames, gEReason_None);
    NameValues(
        TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastReason, "LastReason", "Memory", "", bEPropertyType_Default, u8ReadOnly),
        g_arrReasonNames, gEReason_None);
    NameValues(TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastPlayerAR, "LastPlayerAR", "Memory", "", bEPropertyType_Default,
                                  u8ReadOnly),
               g_arrReasonNames, gEReason_None);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastFightAgainstPlayer, "LastFightAgainstPlayer", "Memory", "",
                       bEPropertyType_Default, u8ReadOnly)
        .AddEnumValue("gEFight_None", gEFight_None)
        .AddEnumValue("gEFight_Lost", gEFight_Lost)
        .AddEnumValue("gEFight_Won", gEFight_Won)
        .AddEnumValue("gEFight_Cancel", gEFight_Cancel)
        .AddEnumValue("gEFight_Running", gEFight_Running);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_fLastFightTimestamp, "LastFightTimestamp", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_fPlayerWeaponTimestamp, "PlayerWeaponTimestamp", "Memory", "",
                       bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_fLastDistToTarget, "LastDistToTarget", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_bDefeatedByPlayer, "DefeatedByPlayer", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_bRansacked, "Ransacked", "Memory", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_bDiscovered, "Discovered", "Memory", "", bEPropertyType_Default, u8ReadOnly);
    // Entity proxies are registered with gCEntityNameText as an additional type, unlike the plain
    // members around them.
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_CurrentTargetEntity, gCEntityNameText, "CurrentTargetEntity", "Memory", "",
                            bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_CurrentAttackerEntity, gCEntityNameText, "CurrentAttackerEntity", "Memory", "",
                            bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_LastAttackerEntity, gCEntityNameText, "LastAttackerEntity", "Memory", "",
                            bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_GuardPoint, gCEntityNameText, "GuardPoint", "Memory", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuGuardStatus, "GuardStatus", "Memory", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEGuardStatus_Active", gEGuardStatus_Active)
        .AddEnumValue("gEGuardStatus_FirstWarnGiven", gEGuardStatus_FirstWarnGiven)
        .AddEnumValue("gEGuardStatus_SecondWarnGiven", gEGuardStatus_SecondWarnGiven)
        .AddEnumValue("gEGuardStatus_Inactive", gEGuardStatus_Inactive)
        .AddEnumValue("gEGuardStatus_Behind", gEGuardStatus_Behind);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_fLastDistToGuardPoint, "LastDistToGuardPoint", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strAnimationBearing, "AnimationBearing", "Visual", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_SpellTarget, gCEntityNameText, "SpellTarget", "Magic", "",
                            bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuDamageCalculationType, "DamageCalculationType", "Basics", "",
                       bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEDamageCalculationType_Normal", gEDamageCalculationType_Normal)
        .AddEnumValue("gEDamageCalculationType_Monster", gEDamageCalculationType_Monster)
        .AddEnumValue("gEDamageCalculationType_Immortal", gEDamageCalculationType_Immortal);
    // These are the short enumeration names, not the string IDs of g_strStringIDGuild: the value
    // shown as gEGuild_Dig here is "Guild_Digger" there.
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuGuild, "Guild", "Basics", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEGuild_None", gEGuild_None)
        .AddEnumValue("gEGuild_Don", gEGuild_Don)
        .AddEnumValue("gEGuild_Dig", gEGuild_Dig)
        .AddEnumValue("gEGuild_Grd", gEGuild_Grd)
        .AddEnumValue("gEGuild_Cit", gEGuild_Cit)
        .AddEnumValue("gEGuild_Inq", gEGuild_Inq)
        .AddEnumValue("gEGuild_Mag", gEGuild_Mag)
        .AddEnumValue("gEGuild_Pir", gEGuild_Pir)
        .AddEnumValue("gEGuild_Count", gEGuild_Count);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strGroup, "Group", "Basics", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strEffectSpecies, "EffectSpecies", "Basics", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strEffectMaterial, "EffectMaterial", "Basics", "", bEPropertyType_Default,
                       u8Patchable);
}

// --- the processible -------------------------------------------------------------------------------------

gCNPC_PS::CProcessor::~CProcessor()
{
    Detach();
}

void gCNPC_PS::CProcessor::OnProcess()
{
    // The switch is tested on each call, so a change takes effect at the next one without
    // registering anything again.
    if (ms_bClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

void gCNPC_PS::CProcessor::Attach(gCNPC_PS * a_pOwner)
{
    // Detaching first makes a repeated Attach harmless: the processible is never registered twice,
    // and a former owner is let go before the new one is set.
    Detach();
    m_pOwner = a_pOwner;
    eCProcessor::GetInstance().Register(this);
}

void gCNPC_PS::CProcessor::Detach()
{
    // Can be called at any time and more than once; when not registered it only clears the owner.
    // The component's destructor and the processible's own both rely on that.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = nullptr;
}

TSBool gCNPC_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessing;
}

void gCNPC_PS::EnableClassProcessing(TSBool a_bEnable)
{
    ms_bClassProcessing = a_bEnable;
}

void gCNPC_PS::EnterProcessingRange()
{
    // Registration lasts as long as the stay in the processing range, so outside it effects
    // neither advance nor end by themselves. Their time comes from the clock, so the next
    // processing counts the seconds in between as well.
    m_Processor.Attach(this);
    eCEntityPropertySet::EnterProcessingRange();
}

void gCNPC_PS::ExitProcessingRange()
{
    m_Processor.Detach();
    eCEntityPropertySet::ExitProcessingRange();
}

void gCNPC_PS::OnProcess()
{
    eCEntityPropertySet::OnProcess();
    // Without effects the world clock is not looked up at all, which spares most of the work for a
    // character that has none.
    if (m_arrStatusEffects.GetCount() > 0)
        ProcessStatusEffects();
}

// --- life --------------------------------------------------------------------------------------------------

gCNPC_PS::gCNPC_PS()
    : m_enuGender(gEGender_Male), m_enuBraveryOverride(gEBraveryOverride_None), m_enuSpecies(gESpecies_None),
      m_enuAttitudeLock(gEAttitude_None), m_enuLastPlayerCrime(gECrime_None), m_enuLastPlayerComment(gEComment_None),
      m_enuReason(gEReason_None), m_enuLastReason(gEReason_None), m_enuLastPlayerAR(gEReason_None),
      m_enuLastFightAgainstPlayer(gEFight_None), m_enuGuardStatus(gEGuardStatus_Active),
      m_enuDamageCalculationType(gEDamageCalculationType_Normal), m_enuGuild(gEGuild_None)
{
}

// Delegating to the default constructor first gives CopyFrom a fully initialised object to write
// into, with a processible that is not attached to anything.
gCNPC_PS::gCNPC_PS(gCNPC_PS const & a_Source) : gCNPC_PS()
{
    CopyFrom(a_Source, TSFalse);
}

gCNPC_PS::~gCNPC_PS()
{
    // Leaves the processor while the whole object still exists. The processible's destructor
    // detaches again afterwards and finds nothing to do.
    m_Processor.Detach();
}

TSU16 gCNPC_PS::GetVersion() const
{
    return g_u16NPCVersion;
}

TSBool gCNPC_PS::OnRead(bCIStream & a_Stream)
{
    // The number is taken off the stream to keep the position right, then dropped. Neither OnRead
    // nor OnWrite calls the base here, so the two stay a matching pair of one u16 each.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return !a_Stream.IsFailed();
}

TSBool gCNPC_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16NPCVersion);
    return !a_Stream.IsWriteFailed();
}

bEResult gCNPC_PS::Create()
{
    // The base's Create runs only while the set is not valid yet; a repeated call changes nothing.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCNPC_PS::Invalidate()
{
    // Clears the mask but leaves the records in the list. GetStatusEffect and EndStatusEffect ask
    // the mask first, so they no longer find those effects; GameReset is the call that clears
    // both.
    m_u32ActiveStatusEffects = 0;
}

void gCNPC_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

void gCNPC_PS::OnPostRead()
{
    // Effects are no part of the ordinary stream, only of the save record, so a component just
    // read starts with none.
    GameReset();
    eCEntityPropertySet::OnPostRead();
}

void gCNPC_PS::SetLastCommentTimestamp(TSF32 const & a_fValue)
{
    // The notifications enclose the change: the first comes while the member still holds the old
    // value, the second once it holds the new one.
    NotifyPropertyValueChangedEnterEx("LastCommentTimestamp", TSFalse);
    m_fLastCommentTimestamp = a_fValue;
    NotifyPropertyValueChangedExitEx("LastCommentTimestamp", TSFalse);
}

// --- questions ---------------------------------------------------------------------------------------------

namespace
{
    bool NPCHasAIMode(eCEntity const * a_pEntity, gEAIMode a_enuMode)
    {
        // No entity or no script routine answers false for whichever mode is asked, so such a
        // character counts as neither dead nor down.
        if (!a_pEntity)
            return false;
        auto const * pRoutine =
            static_cast<gCScriptRoutine_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
        return pRoutine && pRoutine->GetAIMode() == a_enuMode;
    }
} // namespace

bool gCNPC_PS::IsDead() const
{
    return NPCHasAIMode(GetEntity(), gEAIMode_Dead);
}

bool gCNPC_PS::IsDown() const
{
    return NPCHasAIMode(GetEntity(), gEAIMode_Down);
}

eCGeometryEntity * gCNPC_PS::GetWeapon(bool a_bRightHand) const
{
    eCEntity const * pEntity = GetEntity();
    auto const *     pInventory =
        pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    // Null stands for several cases alike: no entity, no inventory, or a null answer from the
    // inventory for that hand's slot.
    return pInventory ? pInventory->GetStackFromSlot(a_bRightHand ? gESlot_RightHand : gESlot_LeftHand) : nullptr;
}

void gCNPC_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                               bTObjArray<eCTemplateEntityProxy> &)
{
    // Without a bearing there is no motion set to look for. Only the resource list is ever filled;
    // the other two arrays stay as the caller passed them.
    if (m_strAnimationBearing.IsEmpty())
        return;
    eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
    if (!pAdmin)
        return;
    bTValArray<eCMotionResource2 *> arrMotions;
    pAdmin->FindAllMotions(m_strAnimationBearing, arrMotions);
    // File names are appended to what the array already holds, with no check for duplicates, and
    // null entries in the search result are passed over.
    for (TSI32 i = 0; i < arrMotions.GetCount(); ++i)
        if (arrMotions[i])
            a_arrResources.Add(arrMotions[i]->GetFileName());
}

// --- save games --------------------------------------------------------------------------------------------

eCEntityPropertySet::eEPSSaveGameRelevance gCNPC_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

bEResult gCNPC_PS::WriteSaveGame(bCOStream & a_Stream)
{
    // The record carries no version and no field names: ReadSaveGame must take the same fields in
    // the same order and sizes. A field added, dropped or moved here has to change there too, and
    // older records then no longer fit.
    m_enuAttitudeLock.Write(a_Stream);
    m_enuLastPlayerCrime.Write(a_Stream);
    m_enuLastPlayerComment.Write(a_Stream);
    m_enuReason.Write(a_Stream);
    m_enuLastReason.Write(a_Stream);
    m_enuLastPlayerAR.Write(a_Stream);
    m_enuLastFightAgainstPlayer.Write(a_Stream);
    a_Stream.Write(m_fLastFightTimestamp);
    a_Stream.Write(m_fPlayerWeaponTimestamp);
    a_Stream.Write(m_fLastDistToTarget);
    // Flags go out as one byte of 0 or 1, whatever size bool has on the platform; ReadFlag is the
    // counterpart.
    a_Stream.Write(static_cast<TSU8>(m_bDefeatedByPlayer ? 1 : 0));
    a_Stream.Write(static_cast<TSU8>(m_bRansacked ? 1 : 0));
    a_Stream.Write(static_cast<TSU8>(m_bDiscovered ? 1 : 0));
    m_CurrentTargetEntity.Write(a_Stream);
    m_CurrentAttackerEntity.Write(a_Stream);
    m_LastAttackerEntity.Write(a_Stream);
    m_enuGuardStatus.Write(a_Stream);
    a_Stream.Write(m_fLastDistToGuardPoint);
    m_enuDamageCalculationType.Write(a_Stream);
    m_enuGuild.Write(a_Stream);
    a_Stream << m_strGroup;
    // The count goes ahead of the effects, so that the reader can check it against the bytes left
    // before it builds any record.
    a_Stream.Write(static_cast<TSU32>(m_arrStatusEffects.GetCount()));
    for (TSI32 i = 0; i < m_arrStatusEffects.GetCount(); ++i)
    {
        gSNPCStatusEffect const & Effect = m_arrStatusEffects[i];
        a_Stream.Write(static_cast<TSI32>(Effect.m_enuStatusEffect));
        a_Stream << Effect.m_strName;
        Effect.m_OnBeginScript.Write(a_Stream);
        Effect.m_OnProcessScript.Write(a_Stream);
        Effect.m_OnEndScript.Write(a_Stream);
        Effect.m_Other.Write(a_Stream);
        // Duration and elapsed time are enough to resume an effect. The start time, running flag,
        // serial and user data are not written, since beginning the effect again sets them afresh.
        a_Stream.Write(Effect.m_u32Duration);
        a_Stream.Write(Effect.m_u32Time);
    }
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCNPC_PS::ReadSaveGame(bCIStream & a_Stream)
{
    // Each field is taken only when the stream still held it whole.
    ReadEnum(a_Stream, m_enuAttitudeLock);
    ReadEnum(a_Stream, m_enuLastPlayerCrime);
    ReadEnum(a_Stream, m_enuLastPlayerComment);
    ReadEnum(a_Stream, m_enuReason);
    ReadEnum(a_Stream, m_enuLastReason);
    ReadEnum(a_Stream, m_enuLastPlayerAR);
    ReadEnum(a_Stream, m_enuLastFightAgainstPlayer);
    ReadPlain(a_Stream, m_fLastFightTimestamp);
    ReadPlain(a_Stream, m_fPlayerWeaponTimestamp);
    ReadPlain(a_Stream, m_fLastDistToTarget);
    ReadFlag(a_Stream, m_bDefeatedByPlayer);
    ReadFlag(a_Stream, m_bRansacked);
    ReadFlag(a_Stream, m_bDiscovered);
    ReadProxy(a_Stream, m_CurrentTargetEntity);
    ReadProxy(a_Stream, m_CurrentAttackerEntity);
    ReadProxy(a_Stream, m_LastAttackerEntity);
    ReadEnum(a_Stream, m_enuGuardStatus);
    ReadPlain(a_Stream, m_fLastDistToGuardPoint);
    ReadEnum(a_Stream, m_enuDamageCalculationType);
    ReadEnum(a_Stream, m_enuGuild);
    ReadText(a_Stream, m_strGroup);
    // A failure up to here leaves the present status effects alone, as the list is emptied only
    // below. Fields read before the failure keep their new values.
    if (a_Stream.IsFailed())
        return bEResult_False;

    // The status effects come back restored, not running; the mask stays.
    m_arrStatusEffects.RemoveAll();
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    TSI64 const iLeft = a_Stream.GetRemainingSize();
    // Checked in this order: a failed read, then the cap, then the space. A count of 3 needs at
    // least 78 bytes left, so with 70 left the record is refused. The effects were already cleared
    // by then, and none are added.
    if (a_Stream.IsFailed() || u32Count > g_u32MaxStatusEffects ||
        static_cast<TSI64>(u32Count) * g_iLeastStatusEffectBytes > iLeft)
    {
        a_Stream.SetFailed();
        return bEResult_False;
    }
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        gSNPCStatusEffect Effect;
        TSI32             iKind = 0;
        // The kind is stored as a plain 32-bit number and cast back unchecked; its bits are what
        // the mask works with later.
        a_Stream.Read(iKind);
        Effect.m_enuStatusEffect = static_cast<gEStatusEffect>(iKind);
        ReadText(a_Stream, Effect.m_strName);
        ReadScript(a_Stream, Effect.m_OnBeginScript);
        ReadScript(a_Stream, Effect.m_OnProcessScript);
        ReadScript(a_Stream, Effect.m_OnEndScript);
        ReadProxy(a_Stream, Effect.m_Other);
        a_Stream.Read(Effect.m_u32Duration);
        a_Stream.Read(Effect.m_u32Time);
        // Covers all reads of this effect at once. An incomplete effect is not added, but the ones
        // before it stay in the list although the call answers bEResult_False.
        if (a_Stream.IsFailed())
            return bEResult_False;
        // Serials count up per character and are not saved, so each loaded effect draws a new one.
        // ProcessStatusEffects needs them to tell records apart.
        Effect.m_u32Serial = m_u32NextSerial++;
        m_arrStatusEffects.Add(Effect);
    }
    return bEResult_Ok;
}

// --- status effects ----------------------------------------------------------------------------------------

TSU32 gCNPC_PS::GetWorldClockSeconds()
{
    // The time comes from the clock component of the current world's entity. If the world, its
    // entity or the clock is absent the answer is 0, which BeginStatusEffect takes to mean that no
    // effect can start.
    gCWorld *         pWorld  = gCWorld::GetCurrentWorld();
    eCDynamicEntity * pEntity = pWorld ? pWorld->GetWorldEntity() : nullptr;
    auto const *      pClock =
        pEntity ? static_cast<gCClock_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Clock)) : nullptr;
    if (!pClock)
        return 0;
    return pClock->GetTimeStampInSeconds();
}

bool gCNPC_PS::HasStatusEffect(gEStatusEffect a_enuKind) const
{
    TSU32 const u32Kind = static_cast<TSU32>(a_enuKind);
    // All bits of the kind must be set, not just one: with a mask of 6, kind 2 is active, while
    // kind 3 is not because 6 & 3 gives 2. The list is not consulted.
    return (m_u32ActiveStatusEffects & u32Kind) == u32Kind;
}

gSNPCStatusEffect * gCNPC_PS::GetStatusEffect(gEStatusEffect a_enuKind)
{
    // The mask decides first, so a record whose bit is not set is not handed out. The pointer
    // leads into the list itself and must not be kept across a call that adds or removes effects
    // or runs a script.
    if (!HasStatusEffect(a_enuKind))
        return nullptr;
    for (TSI32 i = 0; i < m_arrStatusEffects.GetCount(); ++i)
        if (m_arrStatusEffects[i].m_enuStatusEffect == a_enuKind)
            return &m_arrStatusEffects[i];
    return nullptr;
}

TSI32 gCNPC_PS::CallStatusEffectScript(eCScriptProxyScript const & a_Script, gSNPCStatusEffect const & a_Effect)
{
    // An effect without a valid script gives 0, the same as a script that answers 0. A caller for
    // whom the difference matters must test IsScriptValid itself, as EndStatusEffect does.
    if (!a_Script.IsScriptValid())
        return 0;
    // The script may change the list: everything it needs is copied first.
    eCScriptProxyScript const Script(a_Script);
    eCEntity * const          pOther = a_Effect.m_Other.GetEntity();
    TSI32 const               iKind  = static_cast<TSI32>(a_Effect.m_enuStatusEffect);
    // The script gets the character itself, the effect's other entity and the kind as a number.
    // Nothing of the effect is touched after the call.
    return Script.CallScript(GetEntity(), pOther, iKind);
}

bool gCNPC_PS::BeginStatusEffect(gSNPCStatusEffect const & a_Effect, TSU32 a_u32Elapsed)
{
    TSU32 const u32Now = GetWorldClockSeconds();
    // A kind runs once at a time: while its bits are set, a second effect of that kind is refused
    // and the first goes on unchanged, with its duration not extended.
    if (HasStatusEffect(a_Effect.m_enuStatusEffect) || u32Now == 0)
        return false;
    gSNPCStatusEffect Effect = a_Effect;
    // The start is dated back by the time already used up. At clock 1000 with 30 seconds elapsed
    // it becomes 970, so at clock 1010 processing gets 40. Unsigned wrap does no harm, as the
    // later subtraction undoes it.
    Effect.m_u32StartTime    = u32Now - a_u32Elapsed;
    Effect.m_u32Time         = a_u32Elapsed;
    Effect.m_u8Running       = 1;
    Effect.m_u32Serial       = m_u32NextSerial++;
    // Record and mask are both set before the begin script runs, so the script already sees the
    // effect as active, and an attempt to begin the same kind from within it is refused. The
    // script's answer does not matter.
    m_arrStatusEffects.Add(Effect);
    m_u32ActiveStatusEffects |= static_cast<TSU32>(a_Effect.m_enuStatusEffect);
    CallStatusEffectScript(Effect.m_OnBeginScript, Effect);
    return true;
}

TSI32 gCNPC_PS::FindStatusEffect(TSU32 a_u32Serial) const
{
    // Positions shift when effects are removed, so an index cannot be kept across a script call,
    // but a serial can. An answer of -1 means that the effect is gone.
    for (TSI32 i = 0; i < m_arrStatusEffects.GetCount(); ++i)
        if (m_arrStatusEffects[i].m_u32Serial == a_u32Serial)
            return i;
    return -1;
}

bool gCNPC_PS::EndStatusEffect(gEStatusEffect a_enuKind)
{
    if (!HasStatusEffect(a_enuKind))
        return false;
    for (TSI32 i = 0; i < m_arrStatusEffects.GetCount(); ++i)
    {
        if (m_arrStatusEffects[i].m_enuStatusEffect != a_enuKind)
            continue;
        // A copy, because the end script below may remove or move the record while it is still
        // needed.
        gSNPCStatusEffect const Effect = m_arrStatusEffects[i];
        // The end script can refuse by answering 0: the record and its bits then stay, and the
        // effect is still active. Effects without a valid script are let through by the first
        // test, since their call would give 0 as well.
        if (Effect.m_OnEndScript.IsScriptValid() && CallStatusEffectScript(Effect.m_OnEndScript, Effect) == 0)
            return false;
        // The script may have changed the list: the record called for goes.
        TSI32 const iAt = FindStatusEffect(Effect.m_u32Serial);
        // The script may have removed the record itself, in which case only the mask is left to
        // clear.
        if (iAt >= 0)
            m_arrStatusEffects.RemoveAt(iAt);
        break;
    }
    // Takes out just this kind's bits: a mask of 6 without kind 2 leaves 4. This is also reached
    // when the loop found no record, so a bit that was set without one is cleared too.
    m_u32ActiveStatusEffects &= ~static_cast<TSU32>(a_enuKind);
    return true;
}

void gCNPC_PS::ProcessStatusEffects()
{
    TSU32 const       u32Now = GetWorldClockSeconds();
    // The serials are noted before anything runs, which fixes the effects of this pass. With
    // serials 5, 6 and 7, if the script of 5 ends 6, then 6 is no longer found and is skipped, and
    // 7 still gets its one turn. Effects begun during the pass wait for the next one.
    bTValArray<TSU32> arrSerials;
    for (TSI32 i = 0; i < m_arrStatusEffects.GetCount(); ++i)
        arrSerials.Add(m_arrStatusEffects[i].m_u32Serial);
    for (TSI32 i = 0; i < arrSerials.GetCount(); ++i)
    {
        TSI32 const iAt = FindStatusEffect(arrSerials[i]);
        if (iAt >= 0)
            ProcessStatusEffect(iAt, u32Now);
    }
}

void gCNPC_PS::ProcessStatusEffect(TSI32 a_iIndex, TSU32 a_u32Now)
{
    // A reference into the list, valid only until the list changes. Each branch below therefore
    // copies what it needs or returns right after the call that may change it.
    gSNPCStatusEffect & Effect = m_arrStatusEffects[a_iIndex];
    if (!Effect.m_u8Running)
    {
        // A record that is not running comes from a save game. It is copied out, removed and begun
        // again, because its start time was not saved.
        gSNPCStatusEffect const Restored = Effect;
        // Loading leaves the mask as it was, so the kind's bits may still be set. Without clearing
        // them, BeginStatusEffect would refuse the effect as already active.
        m_u32ActiveStatusEffects &= ~static_cast<TSU32>(Restored.m_enuStatusEffect);
        m_arrStatusEffects.RemoveAt(a_iIndex);
        gSNPCStatusEffect Again = Restored;
        Again.m_u32UserData     = 0;
        // Passes on the time already spent: an effect saved at 40 of 100 seconds ends after 60
        // more. The begin script runs again, and as the record gets a new serial, its process
        // script first runs in a later pass.
        BeginStatusEffect(Again, Restored.m_u32Time);
        return;
    }
    Effect.m_u32Time = a_u32Now - Effect.m_u32StartTime;
    // An effect ends as soon as the elapsed time reaches its duration, so one with a duration of 0
    // ends the first time it is processed. If its end script refuses, it stays, and the next pass
    // asks again.
    if (Effect.m_u32Time >= Effect.m_u32Duration)
    {
        EndStatusEffect(Effect.m_enuStatusEffect);
        return;
    }
    // Reached only before the effect runs out, so the pass that ends an effect does not run its
    // process script. The copy keeps the call independent of the list.
    gSNPCStatusEffect const Copy = Effect;
    CallStatusEffectScript(Copy.m_OnProcessScript, Copy);
}

void gCNPC_PS::GameReset()
{
    // List and mask are emptied together, and no end script runs. The serial counter goes on, so a
    // serial noted earlier cannot match an effect begun after the reset.
    m_arrStatusEffects.RemoveAll();
    m_u32ActiveStatusEffects = 0;
}
