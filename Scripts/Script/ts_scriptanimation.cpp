/*
 * Lets scripts drive an entity's animation component: it composes animation names, starts and
 * stops motions on channels, and passes effects, forces and attachments on to the engine. The
 * StartPlayAni variants, StartPlayAniLoop and StartFacialAni fill an SAnimationPlay and go through
 * AnimationPlay, which notes what it started so that g_ScriptStopPlayedAnimations can end just
 * that. A second table keeps weights and times per entity, and the getters answer from it when
 * there is no actor. A method that records its call in ScriptLog does so before looking for the
 * component or system it needs, so the log shows requests, not successes.
 */
#include "Scripts/Script/ts_scriptanimation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "Scripts/Script/ts_scriptanimationplay.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"

// GetAni and its relatives copy these texts unchanged into the names they build, and such a name
// is then looked up as a motion file. Changing a text therefore changes which file is found.
bCString const g_strAction_Ambient("Ambient");
bCString const g_strAction_BabeAmbient("BabeAmbient");
bCString const g_strAction_Stand("Stand");
bCString const g_strAction_Say("Say");
bCString const g_strAction_Jump("Jump");
bCString const g_strAction_ClimbLow("ClimbLow");
bCString const g_strAction_ClimbHigh("ClimbHigh");
bCString const g_strAction_Fall("Fall");
bCString const g_strAction_Slide("Slide");
bCString const g_strAction_Heal("Heal");
bCString const g_strAction_Finished("Finished");
bCString const g_strAction_Kneel("Kneel");
bCString const g_strAction_Plunder("Plunder");
bCString const g_strAction_Eat("Eat");

bCString const g_strAction_Hold("Hold");
bCString const g_strAction_HoldLeft("HoldLeft");
bCString const g_strAction_HoldRight("HoldRight");
bCString const g_strAction_Transfer("Transfer");
bCString const g_strAction_Drop("Drop");
bCString const g_strAction_Take("Take");
bCString const g_strAction_Reach("Reach");
bCString const g_strAction_Enjoy("Enjoy");
bCString const g_strAction_ConsumePotion("ConsumePotion");
bCString const g_strAction_SleepGround("SleepGround");
bCString const g_strAction_Forge("Forge");
bCString const g_strAction_Anvil("Anvil");
bCString const g_strAction_CoolWeapon("CoolWeapon");
bCString const g_strAction_GrindStone("GrindStone");
bCString const g_strAction_ConsumeApple("ConsumeApple");
bCString const g_strAction_ConsumeBread("ConsumeBread");
bCString const g_strAction_ConsumeJar("ConsumeJar");
bCString const g_strAction_ConsumeJoint("ConsumeJoint");
bCString const g_strAction_ConsumeMeat("ConsumeMeat");
bCString const g_strAction_ConsumeStew("ConsumeStew");
bCString const g_strAction_MinorHeal("MinorHeal");
bCString const g_strAction_MediumHeal("MediumHeal");
bCString const g_strAction_SleepBed("SleepBed");
bCString const g_strAction_Telekinesis("Telekinesis");
bCString const g_strAction_TransformNautilus("TransformNautilus");
bCString const g_strAction_TransformBeast("TransformBeast");
bCString const g_strAction_Protection("Protection");
bCString const g_strAction_Berserker("Berserker");
bCString const g_strAction_SummonLight("SummonLight");
bCString const g_strAction_Alchemy("Alchemy");
bCString const g_strAction_Bookstand("Bookstand");
bCString const g_strAction_LizardBook("LizardBook");
bCString const g_strAction_Cauldron("Cauldron");
bCString const g_strAction_PlayGuitar("PlayGuitar");
bCString const g_strAction_Barbecue("Barbecue");
bCString const g_strAction_SawLog("SawLog");
bCString const g_strAction_RakeField("RakeField");
bCString const g_strAction_CleanFloor("CleanFloor");
bCString const g_strAction_SitThrone("SitThrone");
bCString const g_strAction_Stove("Stove");
bCString const g_strAction_Think("Think");
bCString const g_strAction_PlayFlute("PlayFlute");
bCString const g_strAction_Waterpipe("Waterpipe");
bCString const g_strAction_Pee("Pee");
bCString const g_strAction_HandsOnHips("HandsOnHips");
bCString const g_strAction_BabeHandsOnHips("BabeHandsOnHips");
bCString const g_strAction_Guard("Guard");
bCString const g_strAction_ArmsCrossed("ArmsCrossed");
bCString const g_strAction_Goldsmith("Goldsmith");
bCString const g_strAction_WriteScroll("WriteScroll");
bCString const g_strAction_PracticeMagic("PracticeMagic");
bCString const g_strAction_SitBathtub("SitBathtub");
bCString const g_strAction_Fry("Fry");
bCString const g_strAction_Lockpick("Lockpick");
bCString const g_strAction_MagicOpen("MagicOpen");
bCString const g_strAction_MagicOrb("MagicOrb");
bCString const g_strAction_CheckFloor("CheckFloor");
bCString const g_strAction_DigGround("DigGround");
bCString const g_strAction_PickGround("PickGround");
bCString const g_strAction_Dance("Dance");
bCString const g_strAction_PirateTreasure("PirateTreasure");
bCString const g_strAction_SitStool("SitStool");
bCString const g_strAction_SitBench("SitBench");
bCString const g_strAction_SitGround("SitGround");
bCString const g_strAction_Altar("Altar");
bCString const g_strAction_LeverFlip("LeverFlip");
bCString const g_strAction_LeverDraw("LeverDraw");
bCString const g_strAction_WinchRelease("WinchRelease");
bCString const g_strAction_WinchSpin("WinchSpin");
bCString const g_strAction_SecretRingPull("SecretRingPull");
bCString const g_strAction_ButtonPushIn("ButtonPushIn");
bCString const g_strAction_DoorOpen("DoorOpen");
bCString const g_strAction_DoorClose("DoorClose");
bCString const g_strAction_CheckWall("CheckWall");
bCString const g_strAction_PickOre("PickOre");
bCString const g_strAction_BreakDoor("BreakDoor");
bCString const g_strAction_TelekinesisPull("TelekinesisPull");
bCString const g_strAction_TelekinesisPush("TelekinesisPush");

// Phases fill the second slot of a composed name and actions the first. "Ambient" and "Jump" exist
// as both, so a name starting "Ani_Jump_Jump_" is well formed.
bCString const g_strPhase_Begin("Begin");
bCString const g_strPhase_End("End");
bCString const g_strPhase_Loop("Loop");
bCString const g_strPhase_Ambient("Ambient");
bCString const g_strPhase_Run("Run");
bCString const g_strPhase_Jump("Jump");
bCString const g_strPhase_Preach("Preach");
bCString const g_strPhase_Hit("Hit");
bCString const g_strPhase_Fail("Fail");

namespace
{
    using eAnimShared::eEMotionType;

    // The channel a facial animation plays on: the one channel no game
    // system plays on, so the face mixes over whatever the body does.
    constexpr eEMotionType s_enuFacialChannel = eAnimShared::eEMotionType_Extra;

    // Null when the handle holds no entity or the entity has no animation set. The cast is
    // unchecked and relies on the Animation slot holding an eCAnimation_PS; AnimationOf further
    // down tests the type as well.
    eCAnimation_PS * AnimationComponentOf(Entity const & a_Entity)
    {
        eCEntity * pEntity = a_Entity.GetInstance();
        return pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    }

    // The component when a motion can play on it: it has an actor and the
    // animation module runs.
    eCAnimation_PS * AnimationPlayable(Entity const & a_Entity)
    {
        eCAnimation_PS * pAnimation = AnimationComponentOf(a_Entity);
        // The admin is part of the condition because AnimationMotionNamed loads motion files
        // through it.
        return pAnimation && pAnimation->GetActorWrapper().GetInstance() && eCAnimation2Admin::GetInstance()
                   ? pAnimation
                   : nullptr;
    }

    // Guards array indices as well as enum casts: the per-channel tables have eEMotionType_Count
    // entries, so -1 and eEMotionType_Count itself are both refused.
    bool AnimationIsChannel(int a_iMotion)
    {
        return a_iMotion >= 0 && a_iMotion < eAnimShared::eEMotionType_Count;
    }

    // The motion file of the name (without its extension), loaded; null
    // for an empty name or one no motion file has.
    eCMotionResource2 * AnimationMotionNamed(bCString const & a_strName)
    {
        eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
        if (!pAdmin || a_strName.IsEmpty())
            return nullptr;
        // The extension is appended here, so a caller that passes a name already carrying it would
        // ask for a file with the extension twice.
        return pAdmin->QueryMotionDataEntity(a_strName + eCMotionResource2::GetClassCompiledExt(),
                                             eEResourceLoadMode_Direct);
    }

    // What a direct play started on each channel of a component: the
    // motion and the kit's instance playing it, so that StopPlayAni ends
    // those plays and no motion another system put on the channel since.
    struct SAnimationPlayed
    {
        // A null motion means that nothing is noted for the channel. The instance is kept beside
        // the motion because the motion alone cannot tell this play from a later one of the same
        // file.
        eCMotionResource2 *       m_arrMotions[eAnimShared::eEMotionType_Count]   = {};
        AnimKit::MotionInstance * m_arrInstances[eAnimShared::eEMotionType_Count] = {};
    };

    std::map<eCAnimation_PS const *, SAnimationPlayed> & AnimationPlayed()
    {
        // Created on first use and deliberately left allocated, so no destructor runs at exit
        // while other static objects might still reach it. The component pointers serve as keys
        // and carry no ownership.
        static auto * const s_pPlayed = new std::map<eCAnimation_PS const *, SAnimationPlayed>;
        return *s_pPlayed;
    }

    // Looks the component up with find, since operator[] would add an empty entry for a component
    // that has played nothing from here.
    void AnimationForgetPlayed(eCAnimation_PS const * a_pAnimation, eEMotionType a_enuChannel)
    {
        auto const It = AnimationPlayed().find(a_pAnimation);
        if (It == AnimationPlayed().end())
            return;
        // Only this channel's note is cleared. The entry stays in the map even if its channels are
        // now all null, and g_ScriptStopPlayedAnimations skips the null ones.
        It->second.m_arrMotions[a_enuChannel]   = nullptr;
        It->second.m_arrInstances[a_enuChannel] = nullptr;
    }

    // Ends the channel's motion over the fade time and gives the channel
    // back to no system.
    void AnimationStopChannel(eCAnimation_PS * a_pAnimation, eEMotionType a_enuChannel, float a_fFade)
    {
        // A NaN, infinite or negative fade becomes 0, which ends the motion without a fade: -0.5
        // gives 0, while 0.3 stays 0.3.
        float const fFade = std::isfinite(a_fFade) && a_fFade > 0.0f ? a_fFade : 0.0f;
        a_pAnimation->StopMotion(a_enuChannel, fFade);
        a_pAnimation->SetMotionOwner(a_enuChannel, eAnimShared::eEMotionOwner_Engine);
        // The note must go together with the motion, or g_ScriptStopPlayedAnimations would still
        // compare the channel against a play that has ended.
        AnimationForgetPlayed(a_pAnimation, a_enuChannel);
    }

    // One play request. Left at its defaults it plays the motion once, forwards and at normal
    // speed, on the first body channel, and stops the other body channels; the public methods
    // change only what their arguments say.
    struct SAnimationPlay
    {
        eEMotionType m_enuChannel = eAnimShared::eEMotionType_Primary1;
        int          m_iLoops     = 1;
        float        m_fSpeed     = 1.0f;
        bool         m_bBackwards = false;
        // The other body channels stop: the motion takes the whole body.
        bool m_bWholeBody = true;
    };

    // Plays the motion of the name on the entity's animation component as
    // the request says; nothing for an entity without a playable component,
    // a channel outside 0 to 7 or a name no motion file has.
    void AnimationPlay(Entity const & a_Entity, bCString const & a_strName, SAnimationPlay const & a_Play)
    {
        eCAnimation_PS * pAnimation = AnimationPlayable(a_Entity);
        // These refusals come before the file lookup, so a dead entity or a bad channel does not
        // cause a motion to be loaded.
        if (!pAnimation || !AnimationIsChannel(a_Play.m_enuChannel) || pAnimation->IsDead())
            return;
        eCMotionResource2 * pMotion = AnimationMotionNamed(a_strName);
        // Nothing has been touched up to here, so an unknown name leaves the motion that is
        // playing as it was.
        if (!pMotion)
            return;
        eCWrapper_emfx3ActorInstance & Actor      = pAnimation->GetActorWrapper();
        eEMotionType const             enuChannel = a_Play.m_enuChannel;
        // Only Primary1 to Primary4 count as the body. A motion on another channel skips both the
        // intro blending and the clearing of other channels. The test, like the loop below, relies
        // on the four enumerators being consecutive.
        bool const                     bBody =
            enuChannel >= eAnimShared::eEMotionType_Primary1 && enuChannel <= eAnimShared::eEMotionType_Primary4;
        if (bBody)
        {
            // The motion the channel had fades out over the new one's intro.
            bCString strName = a_strName;
            // Has to run before GetIntroBlending is read below, so that the old motion fades by
            // the new motion's intro time and not by the one set for an earlier play. The call
            // gets a local copy, which leaves the caller's name untouched.
            Actor.SetIntroExtroBlending(enuChannel, strName);
            // Only a motion that is still running is faded out; an empty channel or a finished
            // motion has nothing to blend from.
            if (pAnimation->HasMotion(enuChannel) && Actor.IsMotionRunning(enuChannel))
                Actor.SwitchFadeOut(enuChannel, TSFalse, Actor.GetIntroBlending(enuChannel));
        }
        // Playing on Primary2, for example, ends whatever is on Primary1, 3 and 4, whoever started
        // it. The requested channel is left out because its old motion is already fading, and an
        // immediate stop would cut that short.
        if (bBody && a_Play.m_bWholeBody)
            for (int i = eAnimShared::eEMotionType_Primary1; i <= eAnimShared::eEMotionType_Primary4; ++i)
                if (i != enuChannel && pAnimation->HasMotion(static_cast<eEMotionType>(i)))
                {
                    // Weight and stop both use a time of 0, so the other channels leave the pose
                    // at once. AnimationStopChannel also drops their notes.
                    Actor.SetTargetWeight(static_cast<eEMotionType>(i), 0.0f, 0.0f);
                    AnimationStopChannel(pAnimation, static_cast<eEMotionType>(i), 0.0f);
                }
        eAnimShared::eSMotionPlayBackDesc Desc;
        Desc.m_fBlendInTime = 0.0f;
        Desc.m_enuPlayMode =
            a_Play.m_bBackwards ? eAnimShared::eEMotionPlayMode_Backward : eAnimShared::eEMotionPlayMode_Forward;
        // Only a NaN or infinite speed is replaced by 1; a finite one is passed on unchanged.
        Desc.m_fPlaySpeed = std::isfinite(a_Play.m_fSpeed) ? a_Play.m_fSpeed : 1.0f;
        // Every negative count is normalised to -1 and zero counts as one play: -5 gives -1, 0
        // gives 1 and 3 stays 3.
        Desc.m_iLoopCount = a_Play.m_iLoops < 0 ? -1 : (a_Play.m_iLoops == 0 ? 1 : a_Play.m_iLoops);
        // SetMotion comes first because PlayMotion receives only the channel and the description,
        // not the motion to play.
        pAnimation->SetMotion(enuChannel, pMotion);
        pAnimation->PlayMotion(enuChannel, &Desc, TSFalse);
        pAnimation->SetMotionOwner(enuChannel, eAnimShared::eEMotionOwner_Engine);
        // operator[] creates the entry on the component's first play; a later play on the same
        // channel overwrites the older note.
        SAnimationPlayed & Played         = AnimationPlayed()[pAnimation];
        Played.m_arrMotions[enuChannel]   = pMotion;
        // Read after PlayMotion, so that it is the instance of this play and not the one the
        // channel had before.
        Played.m_arrInstances[enuChannel] = Actor.GetMotionInstance(enuChannel);
    }
} // namespace

// Ends what AnimationPlay started on this entity and is still running, and spares motions put on
// the same channels since. It writes nothing to the log. A second call does nothing, because the
// first removes the entry.
void g_ScriptStopPlayedAnimations(Entity const & a_Entity)
{
    eCAnimation_PS * pAnimation = AnimationComponentOf(a_Entity);
    // A missing component is mapped to end(), so the one test below covers both "no component" and
    // "nothing played".
    auto const       It         = pAnimation ? AnimationPlayed().find(pAnimation) : AnimationPlayed().end();
    if (It == AnimationPlayed().end())
        return;
    // Copied before the erase, which destroys the map's own element.
    SAnimationPlayed const Played = It->second;
    AnimationPlayed().erase(It);
    eCWrapper_emfx3ActorInstance & Actor = pAnimation->GetActorWrapper();
    for (int i = 0; i < eAnimShared::eEMotionType_Count; ++i)
    {
        auto const enuChannel = static_cast<eEMotionType>(i);
        // Both comparisons are needed. If a script played motion A here and another system then
        // set B, the motion differs; if that system started A again, only the instance differs. In
        // either case the channel now belongs to the other play and is left running.
        if (!Played.m_arrMotions[i] || pAnimation->GetMotion(enuChannel) != Played.m_arrMotions[i] ||
            Actor.GetMotionInstance(enuChannel) != Played.m_arrInstances[i])
            continue;
        pAnimation->StopMotion(enuChannel, 0.0f);
        pAnimation->SetMotionOwner(enuChannel, eAnimShared::eEMotionOwner_Engine);
    }
}

// Stops whatever the channel is playing, no matter who started it, unlike
// g_ScriptStopPlayedAnimations. A channel number out of range is still logged but has no other
// effect.
void PSAnimation::StopAni(int a_iMotion, float a_fBlend)
{
    // The arguments have to be turned into text, so that work is done only while a log is being
    // recorded.
    if (ScriptLog::IsRecording())
        ScriptLog::Record("StopAni", m_Entity,
                          {std::to_string(a_iMotion), bCString::GetFormattedString("%g", a_fBlend).GetText()});
    eCAnimation_PS * pAnimation = AnimationPlayable(m_Entity);
    if (pAnimation && AnimationIsChannel(a_iMotion))
        AnimationStopChannel(pAnimation, static_cast<eEMotionType>(a_iMotion), a_fBlend);
}

void PSAnimation::UseAmbientVariationExclusionForNextAnimation()
{
    ScriptLog::Record("UseAmbientVariationExclusion", m_Entity);
    // Asks for the component alone, so the request is also stored on one that has no actor yet.
    if (eCAnimation_PS * pAnimation = AnimationComponentOf(m_Entity))
        pAnimation->SetUseAmbientVariationExclusionForNextAnimation(TSTrue);
}

namespace
{
    // Appends the text (up to its first null, as "%s" prints it) to the
    // buffer at a_uAt; false when it does not fit.
    bool AniNameAppend(char * a_pcBuffer, std::size_t a_uSize, std::size_t & a_uAt, char const * a_pcText)
    {
        // Writes no terminator, which is why the caller has to pass the final length on. When the
        // text does not fit, buffer and position stay unchanged.
        std::size_t const uLength = std::strlen(a_pcText);
        // The position never exceeds the size, so the subtraction cannot wrap. With 256 bytes and
        // the position at 250, six characters still fit and seven do not.
        if (uLength > a_uSize - a_uAt)
            return false;
        std::memcpy(a_pcBuffer + a_uAt, a_pcText, uLength);
        a_uAt += uLength;
        return true;
    }

    // Appends "_", the tag and the number in decimal (as "%d" prints it).
    bool AniNameAppendNumber(char * a_pcBuffer, std::size_t a_uSize, std::size_t & a_uAt, char const * a_pcTag,
                             int a_iValue)
    {
        // The tag passed in already contains its underscore, as in "_L". If the number then fails
        // to fit, the tag stays in the buffer; that does no harm, because GetAni discards the
        // buffer on failure.
        if (!AniNameAppend(a_pcBuffer, a_uSize, a_uAt, a_pcTag))
            return false;
        // to_chars ignores the locale, adds no terminator and reports an error when the digits do
        // not fit. A negative number keeps its sign: tag "_D" with -1 gives "_D-1".
        std::to_chars_result const Result = std::to_chars(a_pcBuffer + a_uAt, a_pcBuffer + a_uSize, a_iValue);
        if (Result.ec != std::errc())
            return false;
        a_uAt = static_cast<std::size_t>(Result.ptr - a_pcBuffer);
        return true;
    }
} // namespace

// The phase stands before the two use numbers in the name, although it follows them in the
// parameter list. Action "Eat", uses 0 and 3, phase "Loop", direction 0, no flag, pose 1, state 0
// and no babe give "Ani_Eat_Loop_L0_R3_D0_F0_P1_S0_B0".
bCString Entity::GetAni(bCString const & a_strAction, int a_iLeftUse, int a_iRightUse, bCString const & a_strPhase,
                        int a_iDirection, bool a_bFlag, int a_iPose, int a_iAniState, bool a_bBabe) const
{
    // Asked for every animation a routine plays, so the name is put
    // together in place rather than through the formatter; a name too long
    // for the buffer takes the formatter.
    char        arrName[256];
    std::size_t uAt = 0;
    // The chain stops at the first part that does not fit, and the partial text is then thrown
    // away. The order of the calls is the order of the fields in the name.
    if (AniNameAppend(arrName, sizeof(arrName), uAt, "Ani_") &&
        AniNameAppend(arrName, sizeof(arrName), uAt, a_strAction.GetText()) &&
        AniNameAppend(arrName, sizeof(arrName), uAt, "_") &&
        AniNameAppend(arrName, sizeof(arrName), uAt, a_strPhase.GetText()) &&
        AniNameAppendNumber(arrName, sizeof(arrName), uAt, "_L", a_iLeftUse) &&
        AniNameAppendNumber(arrName, sizeof(arrName), uAt, "_R", a_iRightUse) &&
        AniNameAppendNumber(arrName, sizeof(arrName), uAt, "_D", a_iDirection) &&
        AniNameAppendNumber(arrName, sizeof(arrName), uAt, "_F", a_bFlag ? 1 : 0) &&
        AniNameAppendNumber(arrName, sizeof(arrName), uAt, "_P", a_iPose) &&
        AniNameAppendNumber(arrName, sizeof(arrName), uAt, "_S", a_iAniState) &&
        AniNameAppendNumber(arrName, sizeof(arrName), uAt, "_B", a_bBabe ? 1 : 0))
        return bCString(arrName, static_cast<TSI32>(uAt));
    // This format has to stay in step with the chain above; otherwise a long name would follow a
    // different scheme from a short one.
    return bCString::GetFormattedString("Ani_%s_%s_L%d_R%d_D%d_F%d_P%d_S%d_B%d", a_strAction.GetText(),
                                        a_strPhase.GetText(), a_iLeftUse, a_iRightUse, a_iDirection, a_bFlag ? 1 : 0,
                                        a_iPose, a_iAniState, a_bBabe ? 1 : 0);
}

// Shorthand for empty hands and no babe variant: "Jump", "Begin", direction 1, no flag, pose 0 and
// state 2 give "Ani_Jump_Begin_L0_R0_D1_F0_P0_S2_B0".
bCString Entity::GetAni(bCString const & a_strAction, bCString const & a_strPhase, int a_iDirection, bool a_bFlag,
                        int a_iPose, int a_iAniState) const
{
    return GetAni(a_strAction, 0, 0, a_strPhase, a_iDirection, a_bFlag, a_iPose, a_iAniState, false);
}

// Plays once on Primary1 and takes the whole body, since only speed and direction differ from the
// request's defaults.
void Entity::StartPlayAni(bCString const & a_strName, float a_fSpeed, bool a_bReversed) const
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record(
            "StartPlayAni", *this,
            {a_strName.GetText(), bCString::GetFormattedString("%g", a_fSpeed).GetText(), a_bReversed ? "1" : "0"});
    SAnimationPlay Play;
    Play.m_fSpeed     = a_fSpeed;
    Play.m_bBackwards = a_bReversed;
    AnimationPlay(*this, a_strName, Play);
}

// The two plain flags have fixed roles: a_bFirst plays the motion backwards, and a_bSecond stops
// the other body channels. Passing false for a_bSecond lets the motion run beside what those
// channels are playing.
void Entity::StartPlayAni(bCString const & a_strName, int a_iLoops, bool a_bFirst, float a_fSpeed, bool a_bSecond,
                          int a_iMotionType) const
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("StartPlayAni", *this,
                          {a_strName.GetText(), bCString::GetFormattedString("%d", a_iLoops).GetText(),
                           a_bFirst ? "1" : "0", bCString::GetFormattedString("%g", a_fSpeed).GetText(),
                           a_bSecond ? "1" : "0", bCString::GetFormattedString("%d", a_iMotionType).GetText()});
    // Tested before the cast below, so that the enum is not given a number that stands for no
    // channel.
    if (!AnimationIsChannel(a_iMotionType))
        return;
    SAnimationPlay Play;
    Play.m_enuChannel = static_cast<eEMotionType>(a_iMotionType);
    Play.m_iLoops     = a_iLoops;
    Play.m_fSpeed     = a_fSpeed;
    Play.m_bBackwards = a_bFirst;
    Play.m_bWholeBody = a_bSecond;
    AnimationPlay(*this, a_strName, Play);
}

void Entity::EnableCollisionWith(Entity const & a_Other, bool a_bEnable) const
{
    ScriptLog::Record("EnableCollisionWith", *this, {ScriptLog::NameOf(a_Other), a_bEnable ? "1" : "0"});
    // The pair is remembered by the physics scene, so that it holds for
    // bodies made later too (a character walking up to a bench passes
    // through it until it arrives); the scene's actors and skeletons take it
    // at once. Without a physics scene nothing changes.
    eCGeometryEntity * pSelf  = GetInstance() ? GetInstance()->QueryGeometryEntity() : nullptr;
    // The call works on geometry entities. If either side has none, no pair is stored for later,
    // and the log line is the only trace of the request.
    eCGeometryEntity * pOther = a_Other.GetInstance() ? a_Other.GetInstance()->QueryGeometryEntity() : nullptr;
    eCPhysicsScene *   pScene = eCPhysicsScene::GetInstance();
    if (pSelf && pOther && pScene)
        pScene->SetEntitiesCanCollide(*pSelf, *pOther, a_bEnable, TSTrue);
}

// Speed comes before the loop count here, the reverse of the StartPlayAni overload that takes
// both. A count of 0 still plays the motion once, and a negative one is passed on as -1.
void Entity::StartPlayAniLoop(bCString const & a_strName, float a_fSpeed, int a_iLoops) const
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record(
            "StartPlayAniLoop", *this,
            {a_strName.GetText(), bCString::GetFormattedString("%g", a_fSpeed).GetText(), std::to_string(a_iLoops)});
    SAnimationPlay Play;
    Play.m_iLoops = a_iLoops;
    Play.m_fSpeed = a_fSpeed;
    AnimationPlay(*this, a_strName, Play);
}

namespace
{
    // The entity's animation component, whatever it drives now.
    eCAnimation_PS * AnimationOf(Entity const & a_Entity)
    {
        eCEntity *            pEntity = a_Entity.GetInstance();
        eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Animation) : nullptr;
        // Unlike AnimationComponentOf, this confirms the set's type before the cast, so a set of
        // another kind yields null. It does not ask for an actor.
        return pSet && pSet->IsKindOf(&eCAnimation_PS::GetThisType()) ? static_cast<eCAnimation_PS *>(pSet) : nullptr;
    }
} // namespace

// The call is logged with its raw numbers before they are tested, so a force that is refused still
// appears in the log.
void PSAnimation::AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPosition) const
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("AddForceAtPos", m_Entity,
                          {bCString::GetFormattedString("%g", a_vecForce.GetX()).GetText(),
                           bCString::GetFormattedString("%g", a_vecForce.GetY()).GetText(),
                           bCString::GetFormattedString("%g", a_vecForce.GetZ()).GetText(),
                           bCString::GetFormattedString("%g", a_vecPosition.GetX()).GetText(),
                           bCString::GetFormattedString("%g", a_vecPosition.GetY()).GetText(),
                           bCString::GetFormattedString("%g", a_vecPosition.GetZ()).GetText()});
    // A force that is not finite would reach the simulation as a NaN.
    for (bCVector const & vec : {a_vecForce, a_vecPosition})
        if (!std::isfinite(vec.GetX()) || !std::isfinite(vec.GetY()) || !std::isfinite(vec.GetZ()))
            return;
    // A rag-doll spreads the push over its nearest bodies; a body without
    // one is pushed as a whole, through its rigid body.
    eCAnimation_PS * pAnimation = AnimationOf(m_Entity);
    // A true result means the component took the force, and returning here keeps the rigid body
    // from being pushed a second time by the same call.
    if (pAnimation && pAnimation->AddForceAtPos(a_vecForce, a_vecPosition))
        return;
    eCEntity *            pEntity = m_Entity.GetInstance();
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_RigidBody) : nullptr;
    // Reached for an entity without an animation component too, such as a plain movable object.
    // Without a rigid body the push is dropped.
    if (pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()))
        static_cast<eCRigidBody_PS *>(pSet)->AddForceAtPos(a_vecForce, a_vecPosition, eEForceMode_Force);
}

namespace
{
    // Holds the names marked through SetResourceMissing. They are compared as exact text, so a
    // different spelling of the same file is another entry.
    std::set<std::string> & AnimationMissingResources()
    {
        static auto * const s_pMissing = new std::set<std::string>;
        return *s_pMissing;
    }
} // namespace

bCString Entity::GetSampleTitle(bCString const & a_strLine) const
{
    // The key without its table ("info:"): the name of the line's sound.
    std::string const strLine(a_strLine.GetText());
    // Searches for the last colon, so just the final part remains: "info:Line_1" gives "Line_1"
    // and "a:b:c" gives "c". A text without a colon comes back unchanged, and one that ends in a
    // colon gives an empty title.
    std::size_t const uColon = strLine.rfind(':');
    return uColon == std::string::npos ? a_strLine : bCString(strLine.substr(uColon + 1).c_str());
}

// The title is used directly as a motion file name, so a line's sound and its facial motion share
// one name. The play is noted like any other, and g_ScriptStopPlayedAnimations ends it too.
void Entity::StartFacialAni(bCString const & a_strTitle) const
{
    ScriptLog::Record("StartFacialAni", *this, {a_strTitle.GetText()});
    SAnimationPlay Play;
    Play.m_enuChannel = s_enuFacialChannel;
    // The loop count of -1 goes to the engine unchanged; StopFacialAni is the matching call that
    // ends the motion.
    Play.m_iLoops     = -1;
    Play.m_bWholeBody = false;
    AnimationPlay(*this, a_strTitle, Play);
}

void Entity::StopFacialAni() const
{
    ScriptLog::Record("StopFacialAni", *this);
    // Clears the facial channel without a fade and without checking which title is on it.
    if (eCAnimation_PS * pAnimation = AnimationPlayable(*this))
        AnimationStopChannel(pAnimation, s_enuFacialChannel, 0.0f);
}

// Loads nothing: a file counts as available unless it has been marked missing, whether or not it
// exists.
bool Entity::PrefetchResource(bCString const & a_strFile) const
{
    return AnimationMissingResources().count(a_strFile.GetText()) == 0;
}

void Entity::SetResourceMissing(bCString const & a_strFile, bool a_bMissing)
{
    // Marking a name twice, or clearing one that was not marked, changes nothing, because the set
    // holds each name once.
    if (a_bMissing)
        AnimationMissingResources().insert(a_strFile.GetText());
    else
        AnimationMissingResources().erase(a_strFile.GetText());
}

namespace
{
    // Null while there is no effect module, in which case both StartEffect overloads do nothing
    // beyond the log.
    gCEffectSystem * ScriptEffectSystem()
    {
        gCEffectModule * pModule = gCEffectModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }
} // namespace

void EffectSystem::StartEffect(bCString const & a_strEffect, Entity const & a_Entity)
{
    ScriptLog::Record("StartEffect", a_Entity, {a_strEffect.GetText()});
    // The entity form fills the second argument and leaves the pose null; the matrix overload
    // further down does the reverse.
    if (gCEffectSystem * pSystem = ScriptEffectSystem())
        pSystem->StartEffect(a_strEffect, a_Entity.GetInstance(), nullptr, nullptr, TSFalse);
}

void EffectSystem::StartImageEffect(bCString const & a_strName, float a_fDuration, float a_fBlendInTime,
                                    float a_fBlendOutTime)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("StartImageEffect", None,
                          {a_strName.GetText(), bCString::GetFormattedString("%g", a_fDuration).GetText(),
                           bCString::GetFormattedString("%g", a_fBlendInTime).GetText(),
                           bCString::GetFormattedString("%g", a_fBlendOutTime).GetText()});
    if (eCImageFilterAdmin * pAdmin = eCImageFilterAdmin::GetInstance())
        pAdmin->StartOverlayEffect(a_strName, a_fDuration, a_fBlendInTime, a_fBlendOutTime);
}

// Takes no name, so it ends the overlay effect whichever StartImageEffect call began it.
void EffectSystem::StopImageEffect()
{
    ScriptLog::Record("StopImageEffect", None);
    if (eCImageFilterAdmin * pAdmin = eCImageFilterAdmin::GetInstance())
        pAdmin->StopOverlayEffect(TSTrue);
}

// Has the same leading fields as GetAni but ends at the pose, without state and babe. "Hold", left
// 1, right 0, phase "Loop", direction 0, no flag and pose 2 give
// "HoldAni_Hold_Loop_L1_R0_D0_F0_P2".
bCString Entity::GetHoldAni(bCString const & a_strAction, int a_iLeftHold, int a_iRightHold,
                            bCString const & a_strPhase, int a_iDirection, bool a_bFlag, int a_iPose) const
{
    return bCString::GetFormattedString("HoldAni_%s_%s_L%d_R%d_D%d_F%d_P%d", a_strAction.GetText(),
                                        a_strPhase.GetText(), a_iLeftHold, a_iRightHold, a_iDirection, a_bFlag ? 1 : 0,
                                        a_iPose);
}

// Differs from GetHoldAni in the prefix alone, so the same arguments name a matching pair of
// motions.
bCString Entity::GetHoldOverlayAni(bCString const & a_strAction, int a_iLeftHold, int a_iRightHold,
                                   bCString const & a_strPhase, int a_iDirection, bool a_bFlag, int a_iPose) const
{
    return bCString::GetFormattedString("HoldOverlayAni_%s_%s_L%d_R%d_D%d_F%d_P%d", a_strAction.GetText(),
                                        a_strPhase.GetText(), a_iLeftHold, a_iRightHold, a_iDirection, a_bFlag ? 1 : 0,
                                        a_iPose);
}

// Carries a single use number, written in the L field, and no direction or flag: "Eat", use 4,
// phase "Loop" and pose 1 give "OverlayAni_Eat_Loop_L4_P1".
bCString Entity::GetOverlayAni(bCString const & a_strAction, int a_iUse, bCString const & a_strPhase, int a_iPose) const
{
    return bCString::GetFormattedString("OverlayAni_%s_%s_L%d_P%d", a_strAction.GetText(), a_strPhase.GetText(), a_iUse,
                                        a_iPose);
}

// The direction is stored in the entity's navigation set, not in its animation component, so an
// entity without navigation ignores the call.
void PSAnimation::SetDirection(int a_iDirection)
{
    ScriptLog::Record("SetDirection", m_Entity, {std::to_string(a_iDirection)});
    eCEntity * pEntity = m_Entity.GetInstance();
    auto *     pNavigation =
        pEntity ? static_cast<gCNavigation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Navigation)) : nullptr;
    // The range test relies on the directions running without gaps from gEDirection_None to
    // gEDirection_BackwardRight. A number outside it leaves the current direction in place.
    if (pNavigation && a_iDirection >= gEDirection_None && a_iDirection <= gEDirection_BackwardRight)
        pNavigation->SetCurrentAniDirection(static_cast<gEDirection>(a_iDirection));
}

// Needs only the component, not an actor, so it also reaches a component whose actor is absent.
void PSAnimation::Reactivate()
{
    ScriptLog::Record("Reactivate", m_Entity);
    eCEntity * pEntity = m_Entity.GetInstance();
    if (auto * pAnimation =
            pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr)
        pAnimation->Reactivate();
}

namespace
{
    // Stand-by values for entities without an actor, one per channel and zero until written.
    // SetTargetWeight fills the weights and SetMotionTimes the two times.
    struct SAnimationKept
    {
        float m_arrWeights[eAnimShared::eEMotionType_Count]   = {};
        float m_arrPlayTimes[eAnimShared::eEMotionType_Count] = {};
        float m_arrMaxTimes[eAnimShared::eEMotionType_Count]  = {};
    };

    // Keyed by the entity and not by its component, so that values can be kept even for an entity
    // that has no animation component.
    std::map<eCEntity const *, SAnimationKept> & AnimationKept()
    {
        static auto * const s_pKept = new std::map<eCEntity const *, SAnimationKept>;
        return *s_pKept;
    }

    bool AnimationIsMotionType(int a_iMotion)
    {
        return a_iMotion >= 0 && a_iMotion < eAnimShared::eEMotionType_Count;
    }

    // The entity's animation component when it has an actor to drive.
    eCAnimation_PS * AnimationWithActor(Entity const & a_Entity)
    {
        eCEntity * pEntity = a_Entity.GetInstance();
        auto *     pAnimation =
            pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
        // Does not ask for the animation admin as AnimationPlayable does, because the callers read
        // or adjust an existing actor and load no motion.
        return pAnimation && pAnimation->GetActorWrapper().GetInstance() ? pAnimation : nullptr;
    }
} // namespace

void PSAnimation::SetTargetWeight(int a_iMotion, float a_fWeight, float a_fBlend)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("SetTargetWeight", m_Entity,
                          {std::to_string(a_iMotion), bCString::GetFormattedString("%g", a_fWeight).GetText(),
                           bCString::GetFormattedString("%g", a_fBlend).GetText()});
    if (!m_Entity.GetInstance() || !AnimationIsMotionType(a_iMotion))
        return;
    // Kept even when there is an actor. The blend time reaches the actor only, so without one
    // GetTargetWeight reports the new weight immediately.
    AnimationKept()[m_Entity.GetInstance()].m_arrWeights[a_iMotion] = a_fWeight;
    if (eCAnimation_PS * pAnimation = AnimationWithActor(m_Entity))
        pAnimation->GetActorWrapper().SetTargetWeight(static_cast<eAnimShared::eEMotionType>(a_iMotion), a_fWeight,
                                                      a_fBlend);
}

float PSAnimation::GetTargetWeight(int a_iMotion) const
{
    if (!AnimationIsMotionType(a_iMotion))
        return 0.0f;
    // The actor's own weight takes precedence, and the kept one is used only when there is no
    // actor.
    if (eCAnimation_PS * pAnimation = AnimationWithActor(m_Entity))
        return pAnimation->GetActorWrapper().GetTargetWeight(static_cast<eAnimShared::eEMotionType>(a_iMotion));
    // find avoids adding an entry just because someone asked. After weight 0.5 was set on channel
    // 2 without an actor, channel 2 gives 0.5, channel 3 gives 0, and so does an entity that was
    // never set.
    auto const It = AnimationKept().find(m_Entity.GetInstance());
    return It == AnimationKept().end() ? 0.0f : It->second.m_arrWeights[a_iMotion];
}

void PSAnimation::AddAttachment(Entity const & a_Entity, bCString const & a_strSlot)
{
    ScriptLog::Record("AddAttachment", m_Entity, {ScriptLog::NameOf(a_Entity), a_strSlot.GetText()});
    eCEntity * pEntity = m_Entity.GetInstance();
    auto *     pAnimation =
        pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    // Both the component and the other entity must exist; otherwise the request ends with its log
    // line.
    if (pAnimation && a_Entity.GetInstance())
        pAnimation->AddAttachment(a_Entity.GetInstance(), a_strSlot, nullptr, 0, TSFalse);
}

void PSAnimation::RemoveAttachment(Entity const & a_Entity)
{
    ScriptLog::Record("RemoveAttachment", m_Entity, {ScriptLog::NameOf(a_Entity)});
    eCEntity * pEntity = m_Entity.GetInstance();
    auto *     pAnimation =
        pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    if (pAnimation && a_Entity.GetInstance())
        pAnimation->RemoveAttachment(a_Entity.GetInstance());
}

float PSAnimation::GetPlayTime(int a_iMotion) const
{
    if (!AnimationIsMotionType(a_iMotion))
        return 0.0f;
    // With an actor the time comes from the motion itself, and values from SetMotionTimes are
    // ignored.
    if (eCAnimation_PS * pAnimation = AnimationWithActor(m_Entity))
        return static_cast<float>(
            pAnimation->GetActorWrapper().GetPlayTime(static_cast<eAnimShared::eEMotionType>(a_iMotion)));
    auto const It = AnimationKept().find(m_Entity.GetInstance());
    return It == AnimationKept().end() ? 0.0f : It->second.m_arrPlayTimes[a_iMotion];
}

float PSAnimation::GetMaxTime(int a_iMotion) const
{
    if (!AnimationIsMotionType(a_iMotion))
        return 0.0f;
    if (eCAnimation_PS * pAnimation = AnimationWithActor(m_Entity))
        return static_cast<float>(
            pAnimation->GetActorWrapper().GetMaxTime(static_cast<eAnimShared::eEMotionType>(a_iMotion)));
    // Without an actor the length is the one SetMotionTimes stored, or 0 if there was none. A
    // caller that divides by the length has to allow for that 0.
    auto const It = AnimationKept().find(m_Entity.GetInstance());
    return It == AnimationKept().end() ? 0.0f : It->second.m_arrMaxTimes[a_iMotion];
}

// Moves the actor's motion only. It does not write the kept times, so without an actor GetPlayTime
// goes on giving its earlier answer.
void PSAnimation::SetPlayTime(int a_iMotion, float a_fSeconds)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("SetPlayTime", m_Entity,
                          {std::to_string(a_iMotion), bCString::GetFormattedString("%g", a_fSeconds).GetText()});
    eCAnimation_PS * pAnimation = AnimationWithActor(m_Entity);
    // The finite test is needed before the clamp below: comparisons with NaN are false, so
    // std::clamp would hand a NaN through.
    if (!pAnimation || !AnimationIsMotionType(a_iMotion) || !std::isfinite(a_fSeconds))
        return;
    eCWrapper_emfx3ActorInstance & Actor   = pAnimation->GetActorWrapper();
    auto const                     enuType = static_cast<eAnimShared::eEMotionType>(a_iMotion);
    float const                    fLength = static_cast<float>(Actor.GetMaxTime(enuType));
    // Keeps the time within the motion: at a length of 2.5, a request for 4 becomes 2.5 and -1
    // becomes 0. The upper bound is held at 0 or more because std::clamp requires it not to lie
    // below the lower one.
    Actor.SetPlayTime(enuType, std::clamp(a_fSeconds, 0.0f, fLength > 0.0f ? fLength : 0.0f));
}

bCString PSAnimation::GetMotionName(int a_iMotion) const
{
    eCAnimation_PS * pAnimation = AnimationWithActor(m_Entity);
    // An empty string stands for both a bad channel and a missing actor, so the caller cannot tell
    // the two apart.
    if (!pAnimation || !AnimationIsMotionType(a_iMotion))
        return bCString();
    return pAnimation->GetActorWrapper().GetMotionName(static_cast<eAnimShared::eEMotionType>(a_iMotion));
}

// Stores the times GetPlayTime and GetMaxTime report while the entity has no actor. An actor, if
// there is one, is not touched. Both values are written together, so one of them cannot be changed
// alone.
void PSAnimation::SetMotionTimes(Entity const & a_Entity, int a_iMotion, float a_fPlayTime, float a_fMaxTime)
{
    if (!a_Entity.GetInstance() || !AnimationIsMotionType(a_iMotion))
        return;
    SAnimationKept & Kept          = AnimationKept()[a_Entity.GetInstance()];
    Kept.m_arrPlayTimes[a_iMotion] = a_fPlayTime;
    Kept.m_arrMaxTimes[a_iMotion]  = a_fMaxTime;
}

// Empties the bookkeeping without stopping a motion; plays still running can then no longer be
// ended through g_ScriptStopPlayedAnimations. The keys are addresses, so an entry left over could
// be taken for that of a new object at the same address.
void PSAnimation::ForgetAnimations()
{
    AnimationKept().clear();
    AnimationPlayed().clear();
}

void EffectSystem::StartEffect(bCString const & a_strEffect, bCMatrix const & a_matPose)
{
    // Only the position is logged; the rotation in the matrix goes to the effect system but does
    // not show in the log.
    bCVector const vecAt = a_matPose.GetTranslation();
    if (ScriptLog::IsRecording())
        ScriptLog::Record("StartEffect", None,
                          {a_strEffect.GetText(), bCString::GetFormattedString("%g", vecAt.GetX()).GetText(),
                           bCString::GetFormattedString("%g", vecAt.GetY()).GetText(),
                           bCString::GetFormattedString("%g", vecAt.GetZ()).GetText()});
    if (gCEffectSystem * pSystem = ScriptEffectSystem())
        pSystem->StartEffect(a_strEffect, nullptr, nullptr, &a_matPose, TSFalse);
}

bCString PSAnimation::GetBoneName(int a_iBone) const
{
    bCString     strName;
    eCEntity *   pEntity = m_Entity.GetInstance();
    auto const * pAnimation =
        pEntity ? static_cast<eCAnimation_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index. On
    // failure a fresh empty string is returned, so nothing the lookup may have written to strName
    // gets out.
    if (!pAnimation || a_iBone < 0 || !pAnimation->GetBoneName(static_cast<TSU32>(a_iBone), strName))
        return bCString();
    return strName;
}

// Without an entity this returns before the log, so such a call leaves no record; ClearStaticPose
// and SetActorFrozen do the same.
void PSAnimation::SaveStaticPose()
{
    if (!m_Entity.GetInstance())
        return;
    ScriptLog::Record("SaveStaticPose", m_Entity);
    if (eCAnimation_PS * pAnimation = AnimationOf(m_Entity))
        pAnimation->SaveStaticPose();
}

void PSAnimation::ClearStaticPose()
{
    if (!m_Entity.GetInstance())
        return;
    ScriptLog::Record("ClearStaticPose", m_Entity);
    // Goes through the type-checked lookup and asks for no actor; what happens when no pose was
    // saved is left to the component.
    if (eCAnimation_PS * pAnimation = AnimationOf(m_Entity))
        pAnimation->ClearStaticPose();
}

void PSAnimation::SetActorFrozen(bool a_bFrozen)
{
    if (!m_Entity.GetInstance())
        return;
    ScriptLog::Record("SetActorFrozen", m_Entity, {a_bFrozen ? "1" : "0"});
    // The flag is handed on in both directions, so the same method freezes and releases the actor.
    if (eCAnimation_PS * pAnimation = AnimationOf(m_Entity))
        pAnimation->SetActorFrozen(a_bFrozen);
}
