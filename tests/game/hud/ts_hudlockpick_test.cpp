// The lockpicking display: the phase timer's windows and steps, the row's
// size and place for a lock (in signed arithmetic for sizes that do not
// fit), the picture of each slot, the lock-out and fade after a wrong try
// over painted frames, a step beyond the combination, and the page modes.

#include "tests/game/hud/ts_hudfixture.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/hud/controls/ts_lockpickstatic2.h"
#include "game/hud/controls/ts_lockpicktimer.h"
#include "game/interaction/ts_lock_ps.h"

namespace
{
    // The game clock the displays read, in milliseconds.
    TSU32 s_u32LockpickClock = 0;
    // Given to the displays as their clock source. A test moves time by assigning the variable, so
    // a lock-out of two seconds takes no real waiting.
    TSU32 LockpickClock()
    {
        return s_u32LockpickClock;
    }

    // Records each image with its colour.
    class CLockpickDevice : public eCGuiDevice2
    {
    public:
        using eCGuiDevice2::DrawImage;
        // Stores the bitmap's name and the colour as eight hex digits, with "-" for a null bitmap.
        // The top two digits are the opacity, which is what the fade test reads. Nothing is passed
        // on to the base device.
        void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const &, TSU32 a_u32Colour, TSU32) override
        {
            char acColour[16];
            std::snprintf(acColour, sizeof(acColour), "%08X", a_u32Colour);
            m_arrDraws.push_back(std::string(a_pBitmap ? a_pBitmap->GetBitmapNameA().GetText() : "-") + " " + acColour);
        }
        std::vector<std::string> m_arrDraws;
    };

    gCLockpickTimer::gSPhase LockpickPhase(char const * a_pcName, TSF32 a_fDuration, TSF32 a_fScale)
    {
        gCLockpickTimer::gSPhase Phase;
        Phase.m_strName   = a_pcName;
        Phase.m_fDuration = a_fDuration;
        Phase.m_fScale    = a_fScale;
        return Phase;
    }
} // namespace

// A running timer counts its remaining time down from the total, and the phase follows from what
// is left. With two phases of 1 second, ErrorWait covers 2.0 down to and including 1.0, and
// FadeOut covers what lies below that until 0.
TEST(LockpickTimer, PhasesRunFirstToLastWithWindowsCountedFromTheEnd)
{
    gCLockpickTimer Timer;
    EXPECT_FALSE(Timer.Start()) << "no phases";
    EXPECT_EQ(Timer.GetPhaseName(), bCString("Invalid"));
    EXPECT_FLOAT_EQ(Timer.GetPhaseProgress(), -1.0f);
    EXPECT_TRUE(Timer.AddPhase(LockpickPhase("ErrorWait", 1.0f, 1.0f)));
    EXPECT_TRUE(Timer.AddPhase(LockpickPhase("FadeOut", 1.0f, 5.0f)));
    // The refused duplicate must leave no trace: the total stays at 2.0 and does not become 5.0.
    EXPECT_FALSE(Timer.AddPhase(LockpickPhase("FadeOut", 3.0f, 1.0f))) << "a name once";
    EXPECT_FLOAT_EQ(Timer.GetTotal(), 2.0f);
    EXPECT_EQ(Timer.FindPhase(bCString("FadeOut")), 1);
    EXPECT_FLOAT_EQ(Timer.GetPhaseDuration(bCString("Missing")), -1.0f);
    EXPECT_FLOAT_EQ(Timer.GetPhaseScale(bCString("FadeOut")), 5.0f);
    EXPECT_EQ(Timer.GetPhase(bCString("Missing")), nullptr);

    EXPECT_TRUE(Timer.Start());
    EXPECT_EQ(Timer.GetPhaseName(), bCString("ErrorWait"));
    struct SCase
    {
        TSF32        m_fStep;
        char const * m_pcPhase;
        TSF32        m_fProgress;
        bool         m_bRunning;
    };
    // Progress is the time left in the current phase times its scale. After the first step 1.5
    // remains, less 1.0 for FadeOut, giving 0.5. After the third 0.75 remains, times the scale of
    // 5, giving 3.75. At 0 the timer stops and answers "Invalid" and -1, as it did before it was
    // started.
    SCase const arrCases[] = {
        {-0.5f, "ErrorWait", 0.5f, true},
        {-0.5f, "ErrorWait", 0.0f, true}, // exactly 1.0 left: the first window is closed below
        {-0.25f, "FadeOut", 3.75f, true},
        {-0.75f, "Invalid", -1.0f, false},
        {-1.0f, "Invalid", -1.0f, false}, // a stopped timer does not move
    };
    for (SCase const & Case : arrCases)
    {
        Timer.Advance(Case.m_fStep);
        EXPECT_EQ(std::string(Timer.GetPhaseName().GetText()), Case.m_pcPhase) << Timer.GetRemaining();
        EXPECT_FLOAT_EQ(Timer.GetPhaseProgress(), Case.m_fProgress) << Timer.GetRemaining();
        EXPECT_EQ(Timer.IsRunning(), Case.m_bRunning);
    }
    // The extra step of -1.0 on the stopped timer has not pushed the remaining time below zero.
    EXPECT_FLOAT_EQ(Timer.GetRemaining(), 0.0f);
    EXPECT_TRUE(Timer.RemovePhase(bCString("ErrorWait")));
    EXPECT_FALSE(Timer.RemovePhase(bCString("ErrorWait")));
    EXPECT_EQ(Timer.FindPhase(bCString("FadeOut")), 0) << "later phases move up";
    EXPECT_FLOAT_EQ(Timer.GetTotal(), 1.0f);
}

class HudLockpick : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The module lets go of the base fixture's device first, because the assignment below
        // destroys it. Without this the module would hold a dangling pointer until the new device
        // is set.
        m_pEngineModule->SetGuiDevice(nullptr);
        m_pEngineDevice = std::make_unique<CLockpickDevice>();
        m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
        // The row is centred on the desktop's width, so the expected positions in these tests rest
        // on this 1024.
        Desktop()->MoveWindow(0, 0, 1024, 768);
        m_pScene = new eCSceneAdmin;
        m_pScene->Create();
        s_u32LockpickClock = 0;
        gCLockpickStatic2::SetClockSource(&LockpickClock);
    }
    void TearDown() override
    {
        // Takes the test's clock out before anything else is torn down. The entities go next,
        // while the scene admin they were created under still exists.
        gCLockpickStatic2::SetClockSource(nullptr);
        for (eCDynamicEntity * pEntity : m_arrEntities)
        {
            pEntity->Destroy();
            pEntity->ReleaseReference();
        }
        m_pScene->Destroy();
        m_pScene->ReleaseReference();
        HudFixture::TearDown();
    }
    // The cast holds because SetUp replaced the base fixture's device with a CLockpickDevice.
    CLockpickDevice & Device() { return static_cast<CLockpickDevice &>(*m_pEngineDevice); }

    // An entity with a lock of the difficulty (or without a lock for -2).
    eCDynamicEntity * MakeLock(TSI32 a_iDifficulty)
    {
        eCDynamicEntity * pEntity = new eCDynamicEntity;
        pEntity->Create();
        // Recorded at once, so that TearDown destroys and releases the entity even if a later
        // expectation fails. Callers don't release it.
        m_arrEntities.push_back(pEntity);
        if (a_iDifficulty > -2)
        {
            gCLock_PS * pLock = static_cast<gCLock_PS *>(gCLock_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pLock));
            // Drops the creating reference after the entity has taken the property set. pLock is
            // still used below, so the entity must be holding it by then.
            pLock->ReleaseReference();
            pLock->AccessDifficulty() = a_iDifficulty;
            // The accessor writes the value directly, so the change is announced by hand. This
            // must come after the write, so that the lock sees the new difficulty.
            pLock->OnNotifyPropertyValueChangedExitEx("Difficulty", TSFalse);
        }
        return pEntity;
    }
    static gCLock_PS * LockOf(eCEntity * a_pEntity)
    {
        return static_cast<gCLock_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Lock));
    }
    gCLockpickStatic2 * MakeDisplay()
    {
        gCLockpickStatic2 * pDisplay = MakeLive<gCLockpickStatic2>("lockpick");
        pDisplay->PostInitializeProperties();
        // A font is needed for painting: without one that resolves, the display draws nothing.
        pDisplay->SetFont(bCString("fnt_test"));
        return pDisplay;
    }
    // Sends one try: the lock's entity, the step reached and the direction tried, where -1 means
    // no direction yet. The record lives on the stack and travels as an integer, so its address is
    // good only during the call. The result is false when the display refuses the message, as it
    // does while an error runs.
    static bool Send(gCLockpickStatic2 * a_pDisplay, eCEntity * a_pLock, TSI32 a_iStep, TSI32 a_iDirection)
    {
        gSLockpickInfo Info{a_pLock, a_iStep, a_iDirection};
        return a_pDisplay->OnGameMessage(gCLockpickStatic2::ms_iLockpickMessage, reinterpret_cast<std::intptr_t>(&Info),
                                         0) != TSFalse;
    }
    std::vector<std::string> Paint(gCLockpickStatic2 * a_pDisplay)
    {
        // Cleared first, so that the result holds this paint alone: one entry for the frame, then
        // for each slot the empty picture and, if the slot shows one, its direction picture.
        Device().m_arrDraws.clear();
        tagDRAWITEMSTRUCT Record{};
        EXPECT_EQ(a_pDisplay->MsgProcW(a_pDisplay->GetHandle(), 43, 0, reinterpret_cast<LPARAM>(&Record)), 0);
        return Device().m_arrDraws;
    }
    // Uses the same "-" for no bitmap as the recording device.
    static std::string Name(IRKGuiBitmap2 * a_pBitmap)
    {
        return a_pBitmap ? a_pBitmap->GetBitmapNameA().GetText() : "-";
    }

    eCSceneAdmin *                 m_pScene = nullptr;
    std::vector<eCDynamicEntity *> m_arrEntities;
};

TEST_F(HudLockpick, PropertiesAndDefaults)
{
    bCPropertyObjectTypeBase const & Type = gCLockpickStatic2::GetThisType();
    std::vector<std::string>         arrNames;
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        arrNames.push_back(Property.GetPropertyName().GetText());
        EXPECT_EQ(std::string(Property.GetPropertyCategory().GetText()), "Setup");
        // A prefix test: rfind with position 0 can only match at the start of the name. ImgSize
        // counts as an image property here too, so it must be patchable like the pictures.
        bool const bImage = arrNames.back().rfind("Img", 0) == 0;
        EXPECT_EQ(Property.IsPatchable() != TSFalse, bImage) << arrNames.back();
        EXPECT_EQ(Property.IsReadOnly() != TSFalse, arrNames.back() == "Entity") << arrNames.back();
    }
    EXPECT_EQ(arrNames, (std::vector<std::string>{"Entity", "ImgLeft", "ImgLeftFail", "ImgRight", "ImgRightFail",
                                                  "ImgEmpty", "ImgSize", "VisibleMode"}));
    gCLockpickStatic2 * pDisplay = MakeDisplay();
    EXPECT_EQ(pDisplay->GetImgLeft().GetName(), bCString("panelkit_lockpick_left"));
    EXPECT_EQ(pDisplay->GetImgLeftFail().GetName(), bCString("panelkit_lockpick_leftfail"));
    EXPECT_EQ(pDisplay->GetImgRight().GetName(), bCString("panelkit_lockpick_right"));
    EXPECT_EQ(pDisplay->GetImgRightFail().GetName(), bCString("panelkit_lockpick_rightfail"));
    EXPECT_EQ(pDisplay->GetImgEmpty().GetName(), bCString("panelkit_lockpick_empty"));
    EXPECT_EQ(pDisplay->GetImgSize(), 40u);
    // Only ErrorWait exists at this point. FadeOut needs a scale that depends on the number of
    // slots, so it is there only after a lock has been sent.
    EXPECT_EQ(pDisplay->GetTimer().GetPhaseCount(), 1);
    EXPECT_FLOAT_EQ(pDisplay->GetTimer().GetPhaseDuration(bCString("ErrorWait")), 1.0f);
    EXPECT_EQ(pDisplay->GetStep(), -1);
    EXPECT_EQ(pDisplay->GetDirection(), -1);
}

TEST_F(HudLockpick, ALockSizesAndCentresTheRowOnceAtTheTop)
{
    struct SCase
    {
        TSI32 m_iDifficulty;
        TSI32 m_iSlots;
    };
    // Difficulties 3 and 7 both give eight slots, so the row does not keep growing with the
    // difficulty.
    SCase const arrCases[] = {{0, 2}, {1, 4}, {3, 8}, {7, 8}};
    for (SCase const & Case : arrCases)
    {
        gCLockpickStatic2 * pDisplay = MakeDisplay();
        // Hidden first, so that the visibility checked below must come from the message.
        pDisplay->SetVisible(TSFalse);
        eCDynamicEntity * pLock = MakeLock(Case.m_iDifficulty);
        EXPECT_TRUE(Send(pDisplay, pLock, 0, -1));
        EXPECT_EQ(pDisplay->GetCombinationCount(), Case.m_iSlots);
        EXPECT_EQ(pDisplay->GetSize(), bCPoint(Case.m_iSlots * 40, 40)) << Case.m_iDifficulty;
        // For four slots the row is 160 wide and starts at (1024 - 160) / 2 = 432. Its distance
        // from the top equals the slot size.
        EXPECT_EQ(pDisplay->GetPosition(), bCPoint((1024 - Case.m_iSlots * 40) / 2, 40)) << Case.m_iDifficulty;
        EXPECT_TRUE(pDisplay->IsVisible());
        // One more than the number of slots: the fade of two slots runs from 3 down to 0 during
        // its one second.
        EXPECT_FLOAT_EQ(pDisplay->GetTimer().GetPhaseScale(bCString("FadeOut")), static_cast<TSF32>(Case.m_iSlots + 1));

        // The same lock again neither moves nor shows the display.
        pDisplay->SetPosition(bCPoint(5, 5));
        pDisplay->SetVisible(TSFalse);
        EXPECT_TRUE(Send(pDisplay, pLock, 1, -1));
        EXPECT_EQ(pDisplay->GetPosition(), bCPoint(5, 5));
        EXPECT_FALSE(pDisplay->IsVisible());

        // An entity without a lock hides it and leaves the place alone.
        pDisplay->SetVisible(TSTrue);
        EXPECT_TRUE(Send(pDisplay, MakeLock(-2), 0, -1));
        EXPECT_FALSE(pDisplay->IsVisible());
        EXPECT_EQ(pDisplay->GetPosition(), bCPoint(5, 5));
        EXPECT_EQ(pDisplay->GetCombinationCount(), 0);
    }
}

TEST_F(HudLockpick, TheRowsPlaceIsSignedAndTruncatesTowardZero)
{
    constexpr TSI32 iMin = std::numeric_limits<TSI32>::min();
    constexpr TSI32 iMax = std::numeric_limits<TSI32>::max();
    struct SCase
    {
        TSI64   m_i64Right;
        TSI32   m_iSlots;
        TSU32   m_u32Size;
        bCPoint m_Position, m_Size;
    };
    // X is (right edge - slots * size) / 2 and Y is the slot size. For two slots of 40 that is
    // (1024 - 80) / 2 = 472. Eight slots of 0xFFFFFFFF are 34359738360 wide, far beyond 32 bits,
    // so the arithmetic must be done in 64 bits and each result clamped: X to the minimum, the
    // height and width to the maximum.
    SCase const arrCases[] = {
        {1024, 2, 40, {472, 40}, {80, 40}},
        {1024, 8, 200, {-288, 200}, {1600, 200}}, // wider than the desktop: left of it, no wrap
        {1024, 5, 205, {0, 205}, {1025, 205}},    // -1 / 2 is 0
        {1024, 3, 0, {512, 0}, {0, 0}},
        {1024, 8, 0xFFFFFFFFu, {iMin, iMax}, {iMax, iMax}},
        {1024, 0, 40, {512, 40}, {0, 40}},
    };
    for (SCase const & Case : arrCases)
    {
        bCPoint Position, Size;
        gCLockpickStatic2::CalcRowPlace(Case.m_i64Right, Case.m_iSlots, Case.m_u32Size, Position, Size);
        EXPECT_EQ(Position, Case.m_Position) << Case.m_iSlots << " x " << Case.m_u32Size;
        EXPECT_EQ(Size, Case.m_Size) << Case.m_iSlots << " x " << Case.m_u32Size;
    }
}

TEST_F(HudLockpick, EachSlotShowsItsDirectionAsTheLastTryLeftIt)
{
    gCLockpickStatic2 * pDisplay = MakeDisplay();
    eCDynamicEntity *   pEntity  = MakeLock(1); // four steps
    gCLock_PS *         pLock    = LockOf(pEntity);
    // The picture a solved slot shows: a combination value of 0 is left, anything else right.
    auto                Plain    = [&](TSI32 i)
    { return std::string(pLock->GetLockCombination(i) == 0 ? "panelkit_lockpick_left" : "panelkit_lockpick_right"); };
    // At step 2 the slots 0 and 1 count as solved and show their pictures; slot 3 has not been
    // reached.
    EXPECT_TRUE(Send(pDisplay, pEntity, 2, -1));
    EXPECT_EQ(Name(pDisplay->GetStepBitmap(0)), Plain(0));
    EXPECT_EQ(Name(pDisplay->GetStepBitmap(1)), Plain(1));
    EXPECT_EQ(Name(pDisplay->GetStepBitmap(2)), "-") << "direction -1 shows nothing at the step";
    EXPECT_EQ(Name(pDisplay->GetStepBitmap(3)), "-");
    EXPECT_FALSE(pDisplay->GetTimer().IsRunning());

    // The correct direction at step 2, either 0 for left or 1 for right. That makes 1 - iRight
    // below the wrong one.
    TSI32 const iRight = static_cast<TSI32>(pLock->GetLockCombination(2));
    EXPECT_TRUE(Send(pDisplay, pEntity, 2, iRight));
    EXPECT_EQ(Name(pDisplay->GetStepBitmap(2)), Plain(2)) << "a correct try";
    EXPECT_FALSE(pDisplay->GetTimer().IsRunning());
    EXPECT_TRUE(Send(pDisplay, pEntity, 2, 1 - iRight));
    // If left was correct, right was tried, so the picture is the failed right one. The slot shows
    // the player's try and not the solution.
    EXPECT_EQ(Name(pDisplay->GetStepBitmap(2)),
              iRight == 0 ? "panelkit_lockpick_rightfail" : "panelkit_lockpick_leftfail")
        << "the failure form of the direction tried";
    EXPECT_TRUE(pDisplay->GetTimer().IsRunning());
    EXPECT_FALSE(Send(pDisplay, pEntity, 0, -1)) << "refused while the error runs";
    // The refused message asked for step 0; the stored step must not have changed.
    EXPECT_EQ(pDisplay->GetStep(), 2);

    // A step at or beyond the combination's end shows nothing and is
    // never wrong.
    gCLockpickStatic2 * pOther = MakeDisplay();
    // Covers the first step past the end of the four, larger ones and the largest integer, for
    // which any step + 1 would overflow. With the step past the end, all four slots count as
    // solved.
    for (TSI32 iStep : {4, 8, 1000, std::numeric_limits<TSI32>::max()})
        for (TSI32 iDirection : {0, 1})
        {
            EXPECT_TRUE(Send(pOther, pEntity, iStep, iDirection)) << iStep;
            EXPECT_FALSE(pOther->GetTimer().IsRunning()) << iStep;
            for (TSI32 i = 0; i < 4; ++i)
                EXPECT_EQ(Name(pOther->GetStepBitmap(i)), Plain(i)) << iStep;
            EXPECT_EQ(Name(pOther->GetStepBitmap(iStep)), "-") << iStep;
        }
}

TEST_F(HudLockpick, AWrongTryLocksOutForTwoSecondsOfTheGameClockAndFadesRightToLeft)
{
    gCLockpickStatic2 * pDisplay = MakeDisplay();
    eCDynamicEntity *   pEntity  = MakeLock(0); // two steps: fade scale 3
    gCLock_PS *         pLock    = LockOf(pEntity);
    TSI32 const         iFirst   = static_cast<TSI32>(pLock->GetLockCombination(0));
    TSI32 const         iSecond  = static_cast<TSI32>(pLock->GetLockCombination(1));
    std::string const   strFirst = iFirst == 0 ? "panelkit_lockpick_left" : "panelkit_lockpick_right";
    // The wrong direction is sent at step 1, so the failure picture is that of the opposite
    // direction to iSecond.
    std::string const   strFail  = iSecond == 0 ? "panelkit_lockpick_rightfail" : "panelkit_lockpick_leftfail";
    EXPECT_TRUE(Send(pDisplay, pEntity, 1, 1 - iSecond));
    ASSERT_TRUE(pDisplay->GetTimer().IsRunning());

    // Each row: the draws of one paint (the frame, then per slot the empty
    // slot and its picture), each 0.25 s of game time after the one before.
    std::string const strBack  = "- FFFFFFFF";
    std::string const strEmpty = "panelkit_lockpick_empty FFFFFFFF";
    struct SCase
    {
        TSU32 m_u32First, m_u32Second; // the pictures' colours
        bool  m_bAccepts;              // after the paint
    };
    // Paint i happens with 2 - 0.25 * i seconds left. In FadeOut the seconds left times 3 give the
    // progress, and these values fit an opacity of progress minus slot index, held between 0 and
    // 1. At 1.5 the first slot is full and the second is at 0.5, or 7F. At 0.75 the first is at BF
    // and the second, below zero, is gone. So the right slot fades out before the left one starts.
    SCase const arrCases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF, false}, {0xFFFFFFFF, 0xFFFFFFFF, false},
        {0xFFFFFFFF, 0xFFFFFFFF, false}, {0xFFFFFFFF, 0xFFFFFFFF, false}, // ErrorWait
        {0xFFFFFFFF, 0xFFFFFFFF, false},                                  // exactly 1 s left: still ErrorWait
        {0xFFFFFFFF, 0xFFFFFFFF, false},                                  // 2.25: the right one at 1
        {0xFFFFFFFF, 0x7FFFFFFF, false},                                  // 1.5
        {0xBFFFFFFF, 0x00FFFFFF, false},                                  // 0.75
        {0xFFFFFFFF, 0xFFFFFFFF, true},                                   // 2 s: ended, opaque until accepted
    };
    for (std::size_t i = 0; i < std::size(arrCases); ++i)
    {
        // The clock is set to an absolute time and not stepped. The wrong try was sent at 0, so
        // the first paint sees no time passed and the last one sees the full 2000 ms.
        s_u32LockpickClock = static_cast<TSU32>(i * 250);
        char acFirst[16], acSecond[16];
        std::snprintf(acFirst, sizeof(acFirst), "%08X", arrCases[i].m_u32First);
        std::snprintf(acSecond, sizeof(acSecond), "%08X", arrCases[i].m_u32Second);
        EXPECT_EQ(Paint(pDisplay), (std::vector<std::string>{strBack, strEmpty, strFirst + " " + acFirst, strEmpty,
                                                             strFail + " " + acSecond}))
            << "paint " << i;
        // The timer still running is what makes the display refuse a try, so this checks the
        // lock-out paint by paint without sending a message that would change the display.
        EXPECT_EQ(!pDisplay->GetTimer().IsRunning(), arrCases[i].m_bAccepts) << "paint " << i;
    }
    EXPECT_TRUE(Send(pDisplay, pEntity, 0, -1));
    // The accepted message goes back to step 0 without a direction. Neither slot is solved any
    // more, so only the frame and two empty slots are drawn.
    EXPECT_EQ(Paint(pDisplay), (std::vector<std::string>{strBack, strEmpty, strEmpty}));

    // The lock-out runs on the game clock whether the row is drawn or not:
    // without a font nothing is painted, and never painted the row still
    // accepts a try on the first frame after two seconds of game time (not
    // a millisecond before them); a clock that stands keeps it locked.
    EXPECT_TRUE(Send(pDisplay, pEntity, 0, 1 - iFirst));
    ASSERT_TRUE(pDisplay->GetTimer().IsRunning());
    pDisplay->SetFont(bCString(""));
    // The checks without painting apply only if clearing the font really leaves none resolved. The
    // lock-out checks after this block hold in both cases.
    if (!pDisplay->GetResolvedFont())
    {
        EXPECT_TRUE(Paint(pDisplay).empty());
        EXPECT_FLOAT_EQ(pDisplay->GetTimer().GetRemaining(), 2.0f) << "no game time has passed";
    }
    // The clock stands at 2000 here, so the limits below are taken relative to the moment of the
    // wrong try.
    TSU32 const u32Failed = s_u32LockpickClock;
    EXPECT_FALSE(Send(pDisplay, pEntity, 0, -1)) << "the clock stands";
    // One millisecond short of the lock-out. There is no paint between these messages, so the
    // message itself must bring the timer up to the clock before deciding whether to refuse.
    s_u32LockpickClock = u32Failed + 1999;
    EXPECT_FALSE(Send(pDisplay, pEntity, 0, -1));
    s_u32LockpickClock = u32Failed + 2016;
    EXPECT_TRUE(Send(pDisplay, pEntity, 0, -1)) << "two seconds of game time, no paint";
    EXPECT_FALSE(pDisplay->GetTimer().IsRunning());
}

TEST_F(HudLockpick, APageModeShowsTheDisplayFromItsVisibleModeOn)
{
    gCLockpickStatic2 * pDisplay = MakeDisplay();
    // The display is shown in mode 0 and from its visible mode upwards, and hidden between the
    // two. Running the modes in order with both a low and a high limit checks each side of the
    // boundary.
    for (gEPageMode const enuVisible : {gEPageMode_UserMin, gEPageMode_UserMax})
    {
        pDisplay->SetVisibleMode(enuVisible);
        for (TSI32 iMode = 0; iMode < 8; ++iMode)
        {
            // The display acts on the page mode but still answers false, unlike an accepted try,
            // which answers true.
            EXPECT_FALSE(pDisplay->OnGameMessage(gEHudMessage_PageModeSwap, iMode, 0));
            EXPECT_EQ(pDisplay->IsVisible() != TSFalse, iMode == 0 || iMode >= enuVisible) << iMode;
        }
    }
}

TEST_F(HudLockpick, ZeroAndHugeSlotSizesPaintEverySlotWithoutWrapping)
{
    // Eight slots of the two large sizes are wider than a 32-bit integer can hold, and size 0
    // gives a row without area. None of these may make the paint skip a slot.
    for (TSU32 u32Size : {0u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        gCLockpickStatic2 * pDisplay = MakeDisplay();
        pDisplay->SetImgSize(u32Size);
        EXPECT_TRUE(Send(pDisplay, MakeLock(3), 0, -1));
        EXPECT_GE(pDisplay->GetPosition().GetX(), std::numeric_limits<TSI32>::min()) << u32Size;
        std::vector<std::string> const arrDraws = Paint(pDisplay);
        // Step 0 without a direction leaves no slot with a picture, so the count is one frame plus
        // the eight empty slots of difficulty 3.
        ASSERT_EQ(arrDraws.size(), 9u) << u32Size << ": the frame and eight empty slots";
        EXPECT_EQ(arrDraws.back(), "panelkit_lockpick_empty FFFFFFFF");
    }
}
