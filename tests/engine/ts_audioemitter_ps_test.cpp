/*
 * Runs the audio emitter against the test mixer: a test attaches an emitter to an entity, steps it
 * in frames of 100 ms and checks spawn counts, channel state, position, spread and volume. The
 * base fixture owns the entity reference, and the emitter pointer handed to the tests lives
 * through that entity. A second fixture puts recording gizmos in place of the shared ones, so that
 * drawing and picking can be read back from lists and counters. The timer, the gizmo switches and
 * the debug display are shared by the whole process, so the teardown functions have to put them
 * back.
 */
#include "engine/components/audio/ts_audioemitter_ps.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "ts_soundtesting.h"

namespace
{
    // Gives the ranges a value form for EXPECT_EQ. It goes through SetMinMax, as the tests do when
    // they change an emitter's range in place.
    bCRange1 Range(TSF32 a_fMin, TSF32 a_fMax)
    {
        bCRange1 Value;
        Value.SetMinMax(a_fMin, a_fMax);
        return Value;
    }

    // The engine timer's frames are 100 ms long while a test runs.
    class AudioEmitter : public SoundTest
    {
    protected:
        void SetUp() override
        {
            SoundTest::SetUp();
            // A failed ASSERT leaves only the function it stands in, so a fatal failure in the
            // base has to be asked for here before the timer is touched.
            if (HasFatalFailure())
                return;
            eCTimer::GetInstance().SetFixedFrameTime(100.0f);
            // One update makes the fixed length the current frame time, so the check below reads
            // 100 ms as 0.1 s.
            eCTimer::GetInstance().Update(TSFalse);
            ASSERT_FLOAT_EQ(eCTimer::GetInstance().GetFrameTimeInSeconds(), 0.1f);
            // The default sound of NewEmitter. At 250 ms it sounds in three frames of 100 ms, the
            // last one only half filled; the frame counts in the tests rest on that.
            ASSERT_TRUE(WriteSound("hum", Tone(250)));
        }
        void TearDown() override
        {
            // The timer is a singleton, so the fixed frame time would otherwise carry over into
            // later tests.
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            // Null if SetUp failed, since teardown runs even then, or if a test released its
            // entity and cleared the pointer itself.
            if (m_pEntity)
                m_pEntity->ReleaseReference();
            SoundTest::TearDown();
        }

        // An entity at the place with an emitter of the sound (the entity holds it).
        eCAudioEmitter_PS * NewEmitter(char const * a_pcSound = "hum", bCVector const & a_vecAt = bCVector(0.0f))
        {
            // Overwrites the pointer without releasing the old entity, so a test that wants a
            // second emitter must release the first entity before it calls this again.
            m_pEntity = NewEntity();
            m_pEntity->SetWorldMatrix(g_Translation(a_vecAt[0], a_vecAt[1], a_vecAt[2]));
            auto * pEmitter = static_cast<eCAudioEmitter_PS *>(eCAudioEmitter_PS::CreateObject());
            pEmitter->PostInitializeProperties();
            pEmitter->AccessSound() = a_pcSound;
            EXPECT_TRUE(m_pEntity->AddPropertySet(pEmitter));
            // Drops the creator's reference. The entity's own reference keeps the emitter alive,
            // so the returned pointer is good only as long as m_pEntity is.
            pEmitter->ReleaseReference();
            return pEmitter;
        }

        // One frame: the emitter is processed, then the mixer runs the frame.
        void Frame(eCAudioEmitter_PS & a_Emitter)
        {
            // Processing comes first so that a sound started in this frame is already heard in the
            // 100 ms mixed next. That length must equal the fixed frame time, or the emitter's
            // waits and the mixer would run apart.
            a_Emitter.OnProcess();
            Advance(100);
        }

        // The test's own reference to the entity made last; TearDown releases it.
        eCDynamicEntity * m_pEntity = nullptr;
    };

    // Box and sphere gizmos that note what they are asked to draw and pick,
    // installed as the shared instances for a test.
    class CRecordingBox : public eCGizmoTranslateAndScaleBox
    {
    public:
        void RenderAlpha(bCMatrix const & a_matGizmo) override { m_arrAlpha.push_back(a_matGizmo); }
        void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override
        {
            // The box and the scaling are copied at the moment of the call, because the shared
            // gizmo is loaded anew for the next draw and would then show other values.
            m_arrShapes.push_back({a_matGizmo, a_u32Colour, GetBox(), GetScaling()});
        }
        // Answers with m_bHit whatever the ray is and leaves the pick record untouched, so
        // whatever a test finds in the record was written by the emitter.
        TSBool Pick(bCMatrix const &, eSRayIntersectionDesc &, eSGizmoPickInfo *) override
        {
            ++m_iPicks;
            return m_bHit;
        }

        struct SShape
        {
            bCMatrix matGizmo;
            TSU32    u32Colour;
            bCBox    Box;
            TSF32    fScaling;
        };
        std::vector<bCMatrix> m_arrAlpha;
        std::vector<SShape>   m_arrShapes;
        // Counts misses too, so a test can tell a gizmo that was asked and missed from one that
        // was not asked.
        TSI32                 m_iPicks = 0;
        TSBool                m_bHit   = TSFalse;
    };

    // The three lists grow together, one entry for each draw, so the same index in each belongs to
    // the same sphere.
    class CRecordingSphere : public eCGizmoTranslateAndScaleSphere
    {
    public:
        void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override
        {
            m_arrColours.push_back(a_u32Colour);
            m_arrSpheres.push_back(GetSphere());
            m_arrMatrices.push_back(a_matGizmo);
        }
        std::vector<TSU32>    m_arrColours;
        std::vector<bCSphere> m_arrSpheres;
        std::vector<bCMatrix> m_arrMatrices;
    };

    // The emitter fixture with the recording gizmos installed; the editor's
    // switches are put back at the end.
    class AudioEmitterEditing : public AudioEmitter
    {
    protected:
        void SetUp() override
        {
            AudioEmitter::SetUp();
            // The emitter's type is not in the default table: an editor host
            // enables it.
            eCGizmoBase::EnableGizmoForPropertySet(eEPropertySetType_AudioEmitter, TSTrue);
            // SetInstance returns the gizmo it replaces. Both are kept because the recorders are
            // members of the fixture and cannot stay installed after it.
            m_pOldBox    = eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScaleBox, &m_Box);
            m_pOldSphere = eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScaleSphere, &m_Sphere);
        }
        void TearDown() override
        {
            // The shared pointers must let go of m_Box and m_Sphere before the fixture is
            // destroyed with them.
            eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScaleBox, m_pOldBox);
            eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScaleSphere, m_pOldSphere);
            // The tests change these switches at different points and may stop early, so they are
            // put back here without asking which were touched.
            eCGizmoBase::EnableGizmoForPropertySets(TSTrue);
            eCGizmoBase::SetTransformSpace(eETransformSpace_Local);
            eCAudioEmitter_PS::SetRenderDebug(TSFalse);
            // Undoes the enabling of the emitter's type made in SetUp.
            eCGizmoBase::InitializeGizmoForPropertySet();
            AudioEmitter::TearDown();
        }

        CRecordingBox    m_Box;
        CRecordingSphere m_Sphere;
        eCGizmoBase *    m_pOldBox    = nullptr;
        eCGizmoBase *    m_pOldSphere = nullptr;
    };
} // namespace

TEST_F(AudioEmitter, ANewEmitterHoldsTheDefaultsAndStreamsOneVersionWordAfterItsProperties)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter("");
    // No frame has run yet, so these are the values as creation and PostInitializeProperties leave
    // them.
    EXPECT_TRUE(pEmitter->GetEnabled());
    EXPECT_TRUE(pEmitter->GetAutoReset());
    EXPECT_EQ(pEmitter->GetVolume(), 1.0f);
    EXPECT_EQ(pEmitter->GetMinDistance(), 1000.0f);
    EXPECT_EQ(pEmitter->GetMaxDistance(), 1000000.0f);
    EXPECT_EQ(pEmitter->GetFallOff(), eEAudioChannelFallOff_Logarithmic);
    EXPECT_EQ(pEmitter->GetSpawningMode(), eEAudioEmitterMode_Repeat);
    // The next test relies on these two defaults: a wait of 1 to 5 s, and a chance of 1, so that
    // no repeat is left out.
    EXPECT_EQ(pEmitter->GetSecondsBetweenRepeats(), Range(1.0f, 5.0f));
    EXPECT_EQ(pEmitter->GetRepeatProbability(), Range(1.0f, 1.0f));
    EXPECT_EQ(pEmitter->GetMaxNumRepeats(), Range(0.0f, 5.0f));
    EXPECT_EQ(pEmitter->GetShape(), eEAudioEmitterShape_Point);
    // The single number fills all three axes: the default box is a cube with sides of 2000 around
    // the entity.
    EXPECT_EQ(pEmitter->GetBoxShape().GetMin(), bCVector(-1000.0f));
    EXPECT_EQ(pEmitter->GetBoxShape().GetMax(), bCVector(1000.0f));
    EXPECT_EQ(pEmitter->GetPropertySetType(), eEPropertySetType_AudioEmitter);
    EXPECT_FALSE(pEmitter->IsReferencedByTemplate());
    EXPECT_TRUE(pEmitter->IsTriggerable());

    // The emitter's own data behind the base's is one word, 1; any word reads.
    bCMemoryStream Stream;
    ASSERT_TRUE(pEmitter->OnWrite(Stream));
    // Two bytes: the one 16-bit word, with nothing behind it.
    EXPECT_EQ(Stream.GetSize(), 2);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU16 u16Word = 0;
    Stream.Read(u16Word);
    EXPECT_EQ(u16Word, 1);
    // 77 differs from the word the emitter writes, which shows that OnRead accepts the word
    // without comparing it.
    bCMemoryStream Other;
    Other.Write(static_cast<TSU16>(77));
    Other.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pEmitter->OnRead(Other));

    // The whole object round trips through the property stream.
    pEmitter->AccessSound() = "hum";
    pEmitter->AccessSpread().SetMinMax(10.0f, 90.0f);
    bCMemoryStream Object;
    bCPropertyObjectTypeBase::WriteObject(Object, pEmitter);
    Object.SetPosition(0, bEStreamSeekMode_Begin);
    // No entity takes this copy, so the test keeps the creator's reference and has to release it
    // at the end.
    auto * pCopy = static_cast<eCAudioEmitter_PS *>(eCAudioEmitter_PS::CreateObject());
    ASSERT_TRUE(bCPropertyObjectTypeBase::ReadObject(Object, *pCopy));
    EXPECT_EQ(pCopy->GetSound(), "hum");
    EXPECT_EQ(pCopy->GetSpread(), Range(10.0f, 90.0f));
    pCopy->ReleaseReference();
}

TEST_F(AudioEmitter, ARepeatEmitterPlaysAtOnceThenWaitsOneToFiveSecondsOfSilence)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter();
    // The wait lies between repeats and not before the first sound, so the very first frame
    // spawns.
    Frame(*pEmitter);
    ASSERT_EQ(pEmitter->GetSpawnCount(), 1);
    ASSERT_NE(pEmitter->GetAudioChannel(), nullptr);
    EXPECT_GT(Peak(), 0.0f);
    // The sound lasts 250 ms; the wait starts only once it is over.
    TSI32 iSilentFrames = 0;
    // The limit of 80 frames is 8 s. The rest of the sound and the longest wait need about 5.3 s,
    // so the loop ends by itself if the repeat never comes.
    for (TSI32 i = 0; i < 80 && pEmitter->GetSpawnCount() == 1; ++i)
    {
        Frame(*pEmitter);
        // The emitter keeps its channel after the sound is over, so it can be asked here. The
        // second condition leaves out the frame in which the repeat starts.
        if (!pEmitter->GetAudioChannel()->IsPlaying() && pEmitter->GetSpawnCount() == 1)
            ++iSilentFrames;
    }
    ASSERT_EQ(pEmitter->GetSpawnCount(), 2);
    // A wait of 1 s is 10 frames and one of 5 s is 50; the upper bound allows two more for the
    // partly used frames at either end.
    EXPECT_GE(iSilentFrames, 10);
    EXPECT_LE(iSilentFrames, 52);
}

TEST_F(AudioEmitter, ANegativeWaitIsNoWaitAndAChanceAboveOneAlwaysPlays)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter();
    // Equal ends take the chance out of a range: whatever is drawn from it is this one value.
    pEmitter->AccessSecondsBetweenRepeats().SetMinMax(-3.0f, -3.0f);
    pEmitter->AccessRepeatProbability().SetMinMax(2.0f, 2.0f);
    // Each 250 ms sound plays for three 100 ms frames; the next starts in the
    // first silent frame.
    for (TSI32 i = 0; i < 16; ++i)
        Frame(*pEmitter);
    EXPECT_EQ(pEmitter->GetSpawnCount(), 6); // frames 1, 4, 7, 10, 13 and 16
}

TEST_F(AudioEmitter, SpawnLimitsOfTheModesAndChances)
{
    // The expected number includes the first sound, while the limit counts only the repeats after
    // it: limit 2 gives 1 + 2 = 3 sounds and limit 0 gives 1. The chance applies to the first
    // sound too, so chance 0 gives none.
    struct SCase
    {
        char const *       pcWhat;
        eEAudioEmitterMode enuMode;
        bool               bUseMax;
        TSF32              fMaxRepeats;
        TSF32              fChance;
        TSI32              iSounds; // after 20 s
    } const arrCases[] = {
        {"once", eEAudioEmitterMode_Once, false, 0.0f, 1.0f, 1},
        {"repeat, limit 0", eEAudioEmitterMode_Repeat, true, 0.0f, 1.0f, 1},
        {"repeat, limit 2", eEAudioEmitterMode_Repeat, true, 2.0f, 1.0f, 3},
        {"repeat, chance 0", eEAudioEmitterMode_Repeat, false, 0.0f, 0.0f, 0},
    };
    for (SCase const & Case : arrCases)
    {
        eCAudioEmitter_PS * pEmitter    = NewEmitter();
        pEmitter->AccessSpawningMode()  = Case.enuMode;
        pEmitter->AccessUseMaxRepeats() = Case.bUseMax;
        pEmitter->AccessMaxNumRepeats().SetMinMax(Case.fMaxRepeats, Case.fMaxRepeats);
        pEmitter->AccessRepeatProbability().SetMinMax(Case.fChance, Case.fChance);
        // A sound and its wait take about eight frames, so 200 frames have room for more than
        // twenty sounds. The small counts in the table therefore come from the limits and not from
        // the time running out.
        pEmitter->AccessSecondsBetweenRepeats().SetMinMax(0.5f, 0.5f);
        // Writing through the Access functions does not restart the emitter, so it is told to
        // begin again with the values of this row.
        pEmitter->Reset();
        for (TSI32 i = 0; i < 200; ++i)
            Frame(*pEmitter);
        EXPECT_EQ(pEmitter->GetSpawnCount(), Case.iSounds) << Case.pcWhat;
        EXPECT_FALSE(m_pEntity->IsKilled()) << Case.pcWhat << ": a permanent entity stays";
        // Each row has its own entity. The pointer is cleared as well, so that TearDown does not
        // release the last one a second time.
        m_pEntity->ReleaseReference();
        m_pEntity = nullptr;
    }
}

TEST_F(AudioEmitter, AOnceEmitterOnATemporaryEntityKillsItAfterItsSound)
{
    eCAudioEmitter_PS * pEmitter   = NewEmitter();
    pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Once;
    // Being temporary is what lets the emitter kill the entity; in the table test above, a once
    // emitter leaves its permanent entity alone.
    m_pEntity->SetTemporary();
    EXPECT_TRUE(pEmitter->IsAutoKillEnabled());
    Frame(*pEmitter);
    EXPECT_EQ(pEmitter->GetSpawnCount(), 1);
    Frame(*pEmitter);
    EXPECT_FALSE(m_pEntity->IsKilled()) << "still playing";
    // Two frames have covered 200 of the 250 ms. The sound ends in the third, and the frames up to
    // the sixth give the emitter time to notice it.
    for (TSI32 i = 0; i < 4; ++i)
        Frame(*pEmitter);
    EXPECT_TRUE(m_pEntity->IsKilled());
}

TEST_F(AudioEmitter, ALoopEmitterLoopsItsSoundAndStartsANewOneWhenItIsStoppedFromOutside)
{
    eCAudioEmitter_PS * pEmitter   = NewEmitter();
    pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Loop;
    EXPECT_FALSE(pEmitter->IsAutoKillEnabled());
    // Ten frames are 1 s, four times the length of the sound. The spawn count can stay at 1 only
    // if the channel itself loops.
    for (TSI32 i = 0; i < 10; ++i)
        Frame(*pEmitter);
    EXPECT_EQ(pEmitter->GetSpawnCount(), 1) << "one sound loops";
    TSI32 iLoops = 0;
    pEmitter->GetAudioChannel()->GetLoopCount(iLoops);
    // In FMOD a loop count of -1 means without end.
    EXPECT_EQ(iLoops, -1);
    pEmitter->GetAudioChannel()->Stop();
    // One frame is enough: a loop emitter does not wait for the seconds between repeats before it
    // starts anew.
    Frame(*pEmitter);
    EXPECT_EQ(pEmitter->GetSpawnCount(), 2);
    EXPECT_TRUE(pEmitter->GetAudioChannel()->IsPlaying());
}

TEST_F(AudioEmitter, APointEmitterSoundsFullyPositionalAtTheEntityWhateverItsSpread)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter("hum", bCVector(300.0f, 0.0f, 700.0f));
    pEmitter->AccessSpread().SetMinMax(40.0f, 120.0f);
    pEmitter->AccessMinDistance() = 0.0f; // the library holds its own smallest distance
    Frame(*pEmitter);
    eCAudioChannel * pChannel = pEmitter->GetAudioChannel();
    ASSERT_NE(pChannel, nullptr);
    TSF32 fLevel = 0.0f;
    // A pan level of 1 is fully positional and 0 is heard as plain 2D.
    pChannel->Get3DPanLevel(fLevel);
    EXPECT_EQ(fLevel, 1.0f);
    bCVector vecAt(0.0f);
    pChannel->GetLocation(vecAt);
    EXPECT_EQ(vecAt, bCVector(300.0f, 0.0f, 700.0f));
    TSF32 fMin = -1.0f, fMax = -1.0f;
    pChannel->GetMinMaxDistance(fMin, fMax);
    EXPECT_GT(fMin, 0.0f);
    // Read from the library's channel itself, with fLevel used again for the angle. The result 0
    // shows that the range of 40 to 120 plays no part for a point.
    EXPECT_EQ(pChannel->GetHandle()->get3DSpread(&fLevel), FMOD_OK);
    EXPECT_EQ(fLevel, 0.0f);
    // The boundary of a point emitter is the cube of ten times MinDistance.
    pEmitter->AccessMinDistance() = 1000.0f;
    bCBox Boundary;
    pEmitter->GetBoundary(Boundary, TSFalse);
    // The boundary is relative to the entity: it is centred on zero although the entity stands at
    // (300, 0, 700).
    EXPECT_EQ(Boundary.GetMin(), bCVector(-10000.0f));
    EXPECT_EQ(Boundary.GetMax(), bCVector(10000.0f));
}

TEST_F(AudioEmitter, ABoxEmitterSoundsFromItsPointNearestTheListener)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter();
    pEmitter->AccessShape()      = eEAudioEmitterShape_Box;
    pEmitter->AccessBoxShape()   = bCBox(bCVector(-100.0f), bCVector(100.0f));
    pEmitter->AccessSpread().SetMinMax(30.0f, 90.0f);
    pEmitter->AccessMinDistance() = 400.0f;
    // The pan level is the distance from the listener to the nearest point of the box, divided by
    // MinDistance and held at 1. In the second row that is 200 / 400 = 0.5, and the spread lies as
    // far along its range: 30 + 0.5 * 60 = 60. In the third it is 800 / 400, held at 1, which
    // gives the full 90. A spread of -1 is not checked.
    struct SCase
    {
        bCVector vecListener;
        bCVector vecNearest;
        TSF32    fPanLevel;
        TSF32    fSpread;
    } const arrCases[] = {
        {bCVector(20.0f, 30.0f, -40.0f), bCVector(20.0f, 30.0f, -40.0f), 0.0f, -1.0f}, // inside
        {bCVector(300.0f, 0.0f, 0.0f), bCVector(100.0f, 0.0f, 0.0f), 0.5f, 60.0f},     // halfway
        {bCVector(0.0f, 0.0f, 900.0f), bCVector(0.0f, 0.0f, 100.0f), 1.0f, 90.0f},     // beyond MinDistance
    };
    for (SCase const & Case : arrCases)
    {
        FMOD_VECTOR const Listener = {Case.vecListener[0], Case.vecListener[1], Case.vecListener[2]};
        ASSERT_EQ(Library()->set3DListenerAttributes(0, &Listener, nullptr, nullptr, nullptr), FMOD_OK);
        // The first row has no channel yet and needs a whole frame to spawn the sound. The later
        // rows only update the sound that is playing, so no time passes between them. The cast
        // gives both branches the type void.
        pEmitter->GetAudioChannel() ? (void)pEmitter->UpdateSound() : Frame(*pEmitter);
        eCAudioChannel * pChannel = pEmitter->GetAudioChannel();
        ASSERT_NE(pChannel, nullptr);
        bCVector vecAt(0.0f);
        pChannel->GetLocation(vecAt);
        EXPECT_EQ(vecAt, Case.vecNearest);
        TSF32 fValue = -1.0f;
        pChannel->Get3DPanLevel(fValue);
        EXPECT_FLOAT_EQ(fValue, Case.fPanLevel);
        if (Case.fSpread >= 0.0f)
        {
            pChannel->GetHandle()->get3DSpread(&fValue);
            EXPECT_FLOAT_EQ(fValue, Case.fSpread);
        }
    }
    // An inverted box sounds as a point.
    pEmitter->AccessBoxShape() = bCBox(bCVector(100.0f), bCVector(-100.0f));
    pEmitter->UpdateSound();
    TSF32 fLevel = 0.0f;
    pEmitter->GetAudioChannel()->Get3DPanLevel(fLevel);
    EXPECT_EQ(fLevel, 1.0f);
}

TEST_F(AudioEmitter, SettersResetWithAutoResetAndASoundChangeAlwaysStopsTheSound)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter();
    Frame(*pEmitter);
    ASSERT_NE(pEmitter->GetAudioChannel(), nullptr);
    // AutoReset is on by default, so this setter drops the channel and sets the spawn count back
    // to 0.
    pEmitter->SetVolume(0.5f);
    EXPECT_EQ(pEmitter->GetAudioChannel(), nullptr);
    EXPECT_EQ(pEmitter->GetSpawnCount(), 0);

    pEmitter->SetAutoReset(false);
    // The reset cleared the count, so this sound is number 1 again.
    Frame(*pEmitter);
    ASSERT_NE(pEmitter->GetAudioChannel(), nullptr);
    pEmitter->SetVolume(0.25f);
    EXPECT_NE(pEmitter->GetAudioChannel(), nullptr) << "no reset without AutoReset";
    EXPECT_EQ(pEmitter->GetSpawnCount(), 1);
    // A new sound stops the old one even without AutoReset, since the channel would go on playing
    // the wrong resource. It does not clear the count, which is still 1 below.
    pEmitter->SetSound(bCString("nosuchsound"));
    EXPECT_EQ(pEmitter->GetAudioChannel(), nullptr);
    EXPECT_EQ(pEmitter->GetSoundResource(), nullptr);
    // An unknown sound stays silent frame after frame.
    for (TSI32 i = 0; i < 5; ++i)
        Frame(*pEmitter);
    EXPECT_EQ(pEmitter->GetAudioChannel(), nullptr);
    EXPECT_EQ(pEmitter->GetSpawnCount(), 1);
}

TEST_F(AudioEmitter, UntriggeringDisablesAndStopsAndTriggeringEnablesAgain)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter();
    Frame(*pEmitter);
    // The emitter is already enabled, so the trigger neither stops nor restarts the sound.
    pEmitter->OnTrigger(m_pEntity, nullptr);
    EXPECT_NE(pEmitter->GetAudioChannel(), nullptr) << "an enabled emitter ignores a trigger";
    pEmitter->OnUntrigger(m_pEntity, nullptr);
    EXPECT_FALSE(pEmitter->GetEnabled());
    EXPECT_EQ(pEmitter->GetAudioChannel(), nullptr);
    // A disabled emitter is still processed but starts nothing.
    Frame(*pEmitter);
    EXPECT_EQ(pEmitter->GetAudioChannel(), nullptr);
    pEmitter->OnTrigger(m_pEntity, nullptr);
    EXPECT_TRUE(pEmitter->GetEnabled());
    // No frame has run since the trigger, so the 1 is the count from before: neither untriggering
    // nor triggering set it back.
    EXPECT_EQ(pEmitter->GetSpawnCount(), 1) << "triggers keep the count";
}

TEST_F(AudioEmitter, DecayFadesTheSoundLinearlyWithinOneSecond)
{
    eCAudioEmitter_PS * pSilent = NewEmitter();
    pSilent->Decay();
    EXPECT_EQ(pSilent->GetDecayState(), eEDecayState_Decayed) << "nothing plays";
    // Also ends the life of pSilent; it must happen before NewEmitter overwrites the pointer.
    m_pEntity->ReleaseReference();

    eCAudioEmitter_PS * pEmitter   = NewEmitter();
    // The fade lasts 1 s and the sound only 250 ms, so it has to loop to be heard to the end.
    pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Loop;
    // A start below 1 shows that the fade scales the emitter's own volume instead of beginning at
    // full volume.
    pEmitter->AccessVolume()       = 0.8f;
    Frame(*pEmitter);
    pEmitter->Decay();
    EXPECT_EQ(pEmitter->GetDecayState(), eEDecayState_Decaying);
    TSF32 arrVolumes[10] = {};
    for (TSF32 & fVolume : arrVolumes)
    {
        Frame(*pEmitter);
        pEmitter->GetAudioChannel()->GetVolume(fVolume);
    }
    // Each frame takes off a tenth of the starting volume: 0.72 after the first and 0.08 after the
    // ninth. The tenth completes the fade, so there the state is checked and not the volume.
    for (TSI32 i = 0; i < 9; ++i)
        EXPECT_NEAR(arrVolumes[i], 0.8f * (1.0f - 0.1f * static_cast<TSF32>(i + 1)), 1e-4f) << i;
    EXPECT_EQ(pEmitter->GetDecayState(), eEDecayState_Decayed);
}

TEST_F(AudioEmitter, TheEmitterLooksItsSoundUpAgainOnceTheCacheHasFreedIt)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter();
    Frame(*pEmitter);
    ASSERT_NE(pEmitter->GetSoundResource(), nullptr);
    // Written in place, so the playing sound is not reset. In loop mode the next frame spawns at
    // once, where repeat mode would first wait.
    pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Loop;
    pEmitter->GetAudioChannel()->Stop();
    // The caches are made anew: the old resource object is gone.
    m_pResources->Shutdown();
    ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
    Frame(*pEmitter);
    // Compared with a fresh lookup, because the pointer the emitter held before names an object
    // that is gone.
    EXPECT_EQ(pEmitter->GetSoundResource(), eCResource2::GetSound(bCString("hum")));
    EXPECT_EQ(pEmitter->GetSpawnCount(), 2);
    EXPECT_TRUE(pEmitter->GetAudioChannel()->IsPlaying());
}

TEST_F(AudioEmitter, TheProcessorRunsTheEmitterWhileItsEntityIsInTheProcessingRange)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter();
    pEmitter->EnterProcessingRange();
    EXPECT_TRUE(pEmitter->GetProcessor().IsRegistered());
    EXPECT_EQ(pEmitter->GetProcessor().GetProcessingPriority(), 112);
    EXPECT_EQ(pEmitter->GetProcessor().GetProcessingMask(), 16u);
    // Runs the emitter through the shared processor instead of calling OnProcess directly. The
    // argument has the same bit as the emitter's processing mask, 16.
    eCProcessor::GetInstance().Process(16);
    EXPECT_EQ(pEmitter->GetSpawnCount(), 1);
    pEmitter->ExitProcessingRange();
    EXPECT_FALSE(pEmitter->GetProcessor().IsRegistered());
}

TEST_F(AudioEmitter, TheGizmoTakesTheBoxAndGivesItBackUnchanged)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter("hum", bCVector(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(pEmitter->GetGizmoScaling(nullptr), 1.0f);
    bCBox const Box(bCVector(-100.0f, -50.0f, 0.0f), bCVector(100.0f, 50.0f, 20.0f));
    pEmitter->AccessBoxShape() = Box;
    eCGizmoTranslateAndScaleBox Gizmo;
    pEmitter->SetGizmoData(&Gizmo);
    // Wiped in between, so that the box checked below can only have come back out of the gizmo.
    pEmitter->AccessBoxShape() = bCBox(bCVector(0.0f), bCVector(0.0f));
    pEmitter->GetGizmoData(&Gizmo);
    EXPECT_EQ(pEmitter->GetBoxShape().GetMin(), Box.GetMin());
    EXPECT_EQ(pEmitter->GetBoxShape().GetMax(), Box.GetMax());
    // A null gizmo is accepted, and the pick below returns false without a record to fill.
    pEmitter->SetGizmoData(nullptr);
    eSGizmoPickInfo       Info;
    eSRayIntersectionDesc Ray;
    EXPECT_FALSE(pEmitter->PickGizmo(Ray, nullptr, 0));
}

TEST_F(AudioEmitterEditing, TheGizmoScaleGrowsWithTheDistanceFromTheCamera)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter("hum", bCVector(0.0f, 0.0f, 1000.0f));
    EXPECT_EQ(pEmitter->GetGizmoScaling(nullptr), 1.0f);
    eCCameraBase Camera;
    // An identity view puts the camera at the origin, so the entity is 1000 away. The scale is 2
    // there and 1 when no camera is given.
    Camera.AccessViewMatrix().SetIdentity();
    EXPECT_FLOAT_EQ(pEmitter->GetGizmoScaling(&Camera), 2.0f);

    // Without a parent, the parent's frame is the world's at the entity.
    bCMatrix matParent, matWorld;
    // The transform space is a setting shared by all gizmos; it decides which matrix the next call
    // fills in. The fixture's TearDown sets it back to local.
    eCGizmoBase::SetTransformSpace(eETransformSpace_Parent);
    pEmitter->GetGizmoTrafoSpaceWorldMatrix(nullptr, matParent);
    eCGizmoBase::SetTransformSpace(eETransformSpace_World);
    pEmitter->GetGizmoTrafoSpaceWorldMatrix(nullptr, matWorld);
    EXPECT_EQ(matParent, matWorld);
    EXPECT_EQ(matWorld.GetTranslation(), bCVector(0.0f, 0.0f, 1000.0f));
}

TEST_F(AudioEmitterEditing, TheEditingGizmoDrawsAndPicksTheBoxOnlyWhileEmitterGizmosAreOn)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter("hum", bCVector(10.0f, 0.0f, 0.0f));
    pEmitter->AccessBoxShape()   = bCBox(bCVector(-5.0f), bCVector(5.0f));
    pEmitter->RenderGizmo(nullptr, 0);
    ASSERT_EQ(m_Box.m_arrShapes.size(), 1u);
    EXPECT_EQ(m_Box.m_arrShapes[0].u32Colour, 0x3F999900u);
    // The box reaches the gizmo in the entity's own frame: its corner is at 5 and not at 15. The
    // entity's place comes in through the matrix, whose translation is checked below.
    EXPECT_EQ(m_Box.m_arrShapes[0].Box.GetMax(), bCVector(5.0f));
    EXPECT_EQ(m_Box.m_arrShapes[0].fScaling, 1.0f);
    ASSERT_EQ(m_Box.m_arrAlpha.size(), 1u);
    EXPECT_EQ(m_Box.m_arrAlpha[0].GetTranslation(), bCVector(10.0f, 0.0f, 0.0f));

    eSRayIntersectionDesc Ray;
    eSGizmoPickInfo       Info;
    EXPECT_FALSE(pEmitter->PickGizmo(Ray, &Info, 0)) << "the gizmo missed";
    m_Box.m_bHit = TSTrue;
    // Without a record the emitter returns before it asks the gizmo, so the count stays at 1
    // although the gizmo would now report a hit.
    EXPECT_FALSE(pEmitter->PickGizmo(Ray, nullptr, 0));
    EXPECT_EQ(m_Box.m_iPicks, 1) << "no record, no question to the gizmo";
    ASSERT_TRUE(pEmitter->PickGizmo(Ray, &Info, 0));
    // The recorder writes nothing into the record, so these three values are filled in by the
    // emitter after the hit.
    EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_TranslateAndScaleBox);
    EXPECT_EQ(static_cast<eCEntity *>(Info.m_Entity), m_pEntity);
    EXPECT_EQ(Info.m_enuPropertySetType, eEPropertySetType_AudioEmitter);

    eCGizmoBase::EnableGizmoForPropertySets(TSFalse);
    pEmitter->RenderGizmo(nullptr, 0);
    EXPECT_FALSE(pEmitter->PickGizmo(Ray, &Info, 0));
    EXPECT_FALSE(pEmitter->OnMoveGizmo(&Info, nullptr, bCPoint(0, 0), 1.0f, 0));
    // Unchanged from before the switch: one shape, and two picks from the miss and the hit.
    EXPECT_EQ(m_Box.m_arrShapes.size(), 1u);
    EXPECT_EQ(m_Box.m_iPicks, 2);
}

TEST_F(AudioEmitterEditing, TheDebugDisplayShowsTheBoxAndWhereTheSoundPlays)
{
    eCAudioEmitter_PS * pEmitter = NewEmitter("hum", bCVector(100.0f, 0.0f, 0.0f));
    pEmitter->OnRenderDebug();
    eCAudioEmitter_PS::SetRenderDebug(TSTrue);
    pEmitter->OnRenderDebug();
    // Covers both calls above: the first had the display switched off, the second had it on but
    // neither a box nor a sound to show.
    EXPECT_TRUE(m_Box.m_arrShapes.empty());
    EXPECT_TRUE(m_Sphere.m_arrColours.empty()) << "a point emitter that never played draws nothing";

    pEmitter->AccessShape()       = eEAudioEmitterShape_Box;
    pEmitter->AccessBoxShape()    = bCBox(bCVector(-50.0f), bCVector(50.0f));
    pEmitter->AccessMinDistance() = 250.0f;
    FMOD_VECTOR const Listener    = {400.0f, 0.0f, 0.0f};
    ASSERT_EQ(Library()->set3DListenerAttributes(0, &Listener, nullptr, nullptr, nullptr), FMOD_OK);
    Frame(*pEmitter);
    pEmitter->OnRenderDebug();
    ASSERT_EQ(m_Box.m_arrShapes.size(), 1u);
    EXPECT_EQ(m_Box.m_arrShapes[0].u32Colour, 0x9F999900u);
    EXPECT_EQ(m_Box.m_arrShapes[0].fScaling, 1.0f);
    EXPECT_EQ(m_Box.m_arrShapes[0].matGizmo, m_pEntity->GetWorldMatrix());
    ASSERT_EQ(m_Sphere.m_arrColours.size(), 1u);
    EXPECT_EQ(m_Sphere.m_arrColours[0], 0x9F009999u);
    // The sound plays at the box's face nearest the listener, 50 in front of the entity.
    EXPECT_EQ(m_Sphere.m_arrSpheres[0].GetPosition(), bCVector(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Sphere.m_arrSpheres[0].GetRadius(), 250.0f);
}
