/*
 * Checks the application object without starting a real engine: which instance is current, how the
 * state word and the camera slots behave, and how messages and module lookups travel between the
 * application and the registered components. The module registry, the initialised flag, the
 * departures count and the recorded call list are shared by the whole process. Components created
 * here therefore register themselves there, and a test that makes one on the heap must release it
 * before ending. Expected reference counts and call orders are written out as exact values, so a
 * change in ownership or dispatch order shows up at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/ts_application.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_moduleadmin.h"
#include "ts_enginetesting.h"

namespace
{
    // Writes into the same list as the recording components, so one comparison covers both which
    // hooks ran and whether the application came before the component.
    class eCWorldApplication : public eCTestApplication
    {
    public:
        void OnWorldActivate() override { g_RecordedCalls().push_back("App:OnWorldActivate"); }
        void OnWorldDeactivate() override { g_RecordedCalls().push_back("App:OnWorldDeactivate"); }
    };

    // A camera that stays countable after its last reference went (the test
    // holds one of its own).
    eCCameraBase * NewCamera()
    {
        // A new camera starts with a count of one, which belongs to the caller until it is
        // released or handed to the default slot.
        return new eCCameraBase;
    }
} // namespace

TEST(Application, TheInstanceIsTheLastConstructedAndGoneWithIt)
{
    EXPECT_EQ(eCApplication::GetInstance(), nullptr);
    {
        eCTestApplication First;
        EXPECT_EQ(eCApplication::GetInstance(), &First);
        {
            eCTestApplication Second;
            EXPECT_EQ(eCApplication::GetInstance(), &Second);
        }
        // Instances do not nest: the end of Second clears the pointer and does not put First back,
        // although First lives until the next brace.
        EXPECT_EQ(eCApplication::GetInstance(), nullptr);
    }
    EXPECT_EQ(eCApplication::GetInstance(), nullptr);
}

TEST(Application, AccessorsAnswerNullUntilTheApplicationIsInitialised)
{
    // Nothing is made before an application starts; an input admin of the
    // test's own is registered at once, but is not reached before the
    // application's window exists.
    EXPECT_EQ(eCModuleAdmin::GetInstance().FindModule(bCString("eCInputAdmin")), nullptr);
    eCInputAdmin Input;
    EXPECT_EQ(eCModuleAdmin::GetInstance().FindModule(bCString("eCInputAdmin")), &Input);
    // Registration alone does not open the accessor: the registry already finds Input by name
    // while GetInstance still answers null.
    EXPECT_FALSE(eCApplication::IsInitialised());
    EXPECT_FALSE(eCApplication::IsEngineCreated());
    EXPECT_EQ(eCInputAdmin::GetInstance(), nullptr);

    eCTestApplication App;
    EXPECT_EQ(&App.GetModuleAdmin(), &eCModuleAdmin::GetInstance());
    eCTestApplication::SetInitialised(TSTrue);
    eCInputAdmin * pInput = eCInputAdmin::GetInstance();
    ASSERT_EQ(pInput, &Input);
    EXPECT_EQ(pInput->GetModuleLevel(), 20);
    EXPECT_EQ(eCModuleAdmin::GetInstance().GetGuid(pInput),
              bCGuid(bCString(g_FindEngineComponentEntry("eCInputAdmin")->m_pcGuid)));

    // The accessor has already found Input, so this shows that the flag is checked ahead of a
    // pointer kept from an earlier call.
    eCTestApplication::SetInitialised(TSFalse);
    EXPECT_EQ(eCInputAdmin::GetInstance(), nullptr) << "even after it was found once";
}

TEST(Application, StatesAreSetRequestedAndChecked)
{
    eCTestApplication App;
    EXPECT_EQ(App.GetAppState(), 0u);
    App.RequestAppState(eCApplication::eEAppState_Paused);
    EXPECT_EQ(App.GetAppState(), 0u) << "a request waits for the next processing step";
    EXPECT_EQ(App.GetRequestedAppState(), 1u);
    // Setting takes effect at once and also replaces the pending request: 16 | 8 gives 24 in both
    // values, and the Paused request (1) is gone.
    App.SetAppState(eCApplication::eEAppState_LoadingFinished | eCApplication::eEAppState_TimeFrozen);
    EXPECT_EQ(App.GetAppState(), 24u);
    EXPECT_EQ(App.GetRequestedAppState(), 24u);
    struct Case
    {
        TSU32  u32Mask;
        TSBool bExpected;
    };
    // The mask passes when all its bits are set in state 24. Mask 25 shares bits 8 and 16 but
    // lacks bit 1, so it fails, which tells an all-bits test from an any-bit one. Mask 0 asks for
    // nothing and passes.
    for (Case c :
         {Case{0, TSTrue}, Case{8, TSTrue}, Case{16, TSTrue}, Case{24, TSTrue}, Case{25, TSFalse}, Case{1, TSFalse}})
        EXPECT_EQ(App.CheckAppStateFlags(c.u32Mask), c.bExpected) << c.u32Mask;
}

TEST(Application, TheStateChangeMessageCarriesOldAndNewState)
{
    eSEngineMessage const Message = eSEngineMessage::MakeAppStateChanged(16, 0);
    EXPECT_EQ(Message.m_u32Type, 23u);
    // The old state sits in the upper 16 bits and the new one in the lower: 16 to 0 gives
    // 0x00100000, and 2 to 16 gives 0x00020010.
    EXPECT_EQ(Message.m_uParameter, 0x00100000u);
    EXPECT_EQ(eSEngineMessage::MakeAppStateChanged(2, 16).m_uParameter, 0x00020010u);
}

TEST(Application, TheVirtualQueriesAnswerForAnEngineWithoutGame)
{
    eCTestApplication App;
    EXPECT_EQ(App.GetEditorEntity(), nullptr);
    EXPECT_FALSE(App.IsCompilerRunning());
    EXPECT_FALSE(App.IsEditorRunning());
    EXPECT_FALSE(App.IsGameRunning());
    EXPECT_TRUE(App.GetCommandLineA().IsEmpty());
}

TEST(Application, WithOnlyTheDefaultCameraBothSlotsAnswerIt)
{
    eCTestApplication App;
    EXPECT_FALSE(App.IsCameraValid());
    EXPECT_EQ(App.GetCurrentCamera(), nullptr);
    eCCameraBase * pDefault = NewCamera();
    App.SetDefaultCamera(pDefault); // the application owns this reference
    EXPECT_TRUE(App.IsCameraValid());
    EXPECT_EQ(App.GetCurrentCamera(), pDefault);
    EXPECT_EQ(App.GetMainCamera(), pDefault);
}

TEST(Application, CameraSlotsHoldReferences)
{
    eCCameraBase * pDefault = NewCamera();
    eCCameraBase * pFirst   = NewCamera();
    eCCameraBase * pSecond  = NewCamera();
    pFirst->AddReference(); // the test's own, so the count stays readable
    pSecond->AddReference();
    pDefault->AddReference();
    {
        eCTestApplication App;
        // The default slot takes over the creation reference without adding one, so the count
        // stays at 2: the application's and the test's.
        App.SetDefaultCamera(pDefault);

        App.SetCurrentCamera(pFirst);
        EXPECT_EQ(App.GetCurrentCamera(), pFirst);
        // No main camera was set: the default one becomes it.
        EXPECT_EQ(App.GetMainCamera(), pDefault);
        // Three holders: the creation reference, the test's own and the current slot.
        EXPECT_EQ(pFirst->GetReferenceCount(), 3u);
        // Here the third reference comes from the main slot, which took the default camera as its
        // fallback.
        EXPECT_EQ(pDefault->GetReferenceCount(), 3u);

        // If the slot were the last holder, releasing the old camera before referencing the new
        // one would destroy the very camera being set.
        App.SetCurrentCamera(pFirst); // again: kept alive, count unchanged
        EXPECT_EQ(pFirst->GetReferenceCount(), 3u);

        App.SetCurrentCamera(pSecond);
        EXPECT_EQ(pFirst->GetReferenceCount(), 2u);
        EXPECT_EQ(pSecond->GetReferenceCount(), 3u);

        App.SetCurrentCamera(nullptr);
        EXPECT_EQ(App.GetCurrentCamera(), pDefault) << "back to the default camera";
        EXPECT_EQ(pSecond->GetReferenceCount(), 2u);

        App.SetMainCamera(pSecond);
        EXPECT_EQ(App.GetMainCamera(), pSecond);
        // Down from 3 as the main slot lets go. The current slot is answering the default camera
        // at this point but adds no reference for it.
        EXPECT_EQ(pDefault->GetReferenceCount(), 2u);
        EXPECT_EQ(pSecond->GetReferenceCount(), 3u);
    }
    // The application let every slot go.
    EXPECT_EQ(pFirst->GetReferenceCount(), 2u);
    EXPECT_EQ(pSecond->GetReferenceCount(), 2u);
    // One lower than the others, because the application also gave up the creation reference it
    // had been handed.
    EXPECT_EQ(pDefault->GetReferenceCount(), 1u);
    // The repeats match the counts left above: two releases for pFirst, two for pSecond and one
    // for pDefault.
    for (eCCameraBase * p : {pFirst, pFirst, pSecond, pSecond, pDefault})
        p->ReleaseReference();
}

TEST(Application, WithoutDefaultCameraTheFirstCurrentCameraBecomesMain)
{
    eCCameraBase *    pCamera = NewCamera();
    eCTestApplication App;
    App.SetCurrentCamera(pCamera);
    pCamera->ReleaseReference(); // the slots hold it now
    EXPECT_EQ(App.GetMainCamera(), pCamera);
    // One at creation, plus the current and main slots, less the release above: 2.
    EXPECT_EQ(pCamera->GetReferenceCount(), 2u);
    EXPECT_TRUE(App.IsCameraValid());
}

TEST(Application, WorldMessagesReachTheApplicationThenEveryComponent)
{
    g_RecordedCalls().clear();
    eCWorldApplication App;
    // Registered with the process-wide registry while the test runs.
    eCRecordingComponent * const pComponent = new eCRecordingComponent("C", eCModuleAdmin::GetInstance(), 30, 0xAB);
    struct Case
    {
        TSU32                    u32Type;
        std::vector<std::string> arrExpected;
    };
    // Types 0 and 1 have a hook on both sides, with the application first. Type 2 is recorded by
    // the component alone, and type 23 is recorded by neither.
    Case const arrCases[] = {{0, {"App:OnWorldActivate", "C:WorldActivate"}},
                             {1, {"App:OnWorldDeactivate", "C:WorldDeactivate"}},
                             {2, {"C:AfterWorldDeactivate"}},
                             {23, {}}};
    for (Case const & c : arrCases)
    {
        g_RecordedCalls().clear();
        eSEngineMessage Message{c.u32Type, 0};
        App.SendEngineMessage(Message);
        EXPECT_EQ(g_RecordedCalls(), c.arrExpected) << "type " << c.u32Type;
    }
    // Takes the component out of the registry; left there, it would go on recording in later
    // tests.
    pComponent->ReleaseReference();
}

TEST(Application, TheMessageParameterHoldsAPointer)
{
    int             iElement = 0;
    // The parameter must be as wide as a pointer, since a 32-bit field would cut the address on a
    // 64-bit build.
    eSEngineMessage Message{eEEngineMessageType_FileElementLoaded, reinterpret_cast<std::uintptr_t>(&iElement)};
    EXPECT_EQ(reinterpret_cast<int *>(Message.m_uParameter), &iElement);
}

TEST(Application, AccessorsCheckTheKindAndKeepOnlyWhatTheyFound)
{
    eCTestApplication App;
    eCTestApplication::SetInitialised(TSTrue);
    eTModuleAccessor<eCRecordingComponent> Late("eCRecordingComponent");
    eTModuleAccessor<eCInputAdmin>         WrongKind("eCRecordingComponent");
    // The failed lookup must not be remembered, or the component registered next would never be
    // found.
    ASSERT_EQ(Late.Get(), nullptr);
    eCRecordingComponent * const pFound = new eCRecordingComponent("Late", eCModuleAdmin::GetInstance(), 30, 0xCD);
    EXPECT_EQ(Late.Get(), pFound) << "found once it registered";
    EXPECT_EQ(Late.Get(), pFound);
    EXPECT_EQ(WrongKind.Get(), nullptr) << "a component of another class is not taken";
    // The kind check accepts derived classes, so an accessor for the base class finds the same
    // component.
    eTModuleAccessor<eCEngineComponentBase> AnyKind("eCRecordingComponent");
    EXPECT_EQ(AnyKind.Get(), pFound);
    pFound->ReleaseReference();
}

TEST(Application, AnAccessorNeverAnswersAComponentThatWent)
{
    eCTestApplication App;
    eCTestApplication::SetInitialised(TSTrue);
    eTModuleAccessor<eCRecordingComponent> Accessor("eCRecordingComponent");
    // A leftover component of this class would be found in place of pFirst and make the checks
    // below meaningless.
    if (Accessor.Get())
        GTEST_SKIP() << "an earlier test of this process left a component of the class";
    eCRecordingComponent * pFirst = new eCRecordingComponent("First", eCModuleAdmin::GetInstance(), 30, 1);
    ASSERT_EQ(Accessor.Get(), pFirst);
    EXPECT_EQ(Accessor.GetKeptAt(g_u32ModuleDepartures), pFirst) << "kept at the present departures count";
    // A kept pointer counts only for the departures count it was stored under; adding one imitates
    // a component leaving.
    EXPECT_EQ(Accessor.GetKeptAt(g_u32ModuleDepartures + 1), nullptr) << "kept at another count";
    // The component dies and leaves the registry: the cached pointer is not
    // answered again, neither by Get nor as the one kept at the count now.
    pFirst->ReleaseReference();
    // Asked before Get, which could refresh what is kept and hide a stale pointer.
    EXPECT_EQ(Accessor.GetKeptAt(g_u32ModuleDepartures), nullptr);
    EXPECT_EQ(Accessor.Get(), nullptr);
    EXPECT_EQ(Accessor.GetKeptAt(g_u32ModuleDepartures), nullptr) << "nothing kept";
    // The new component may be allocated at the address the first one had, so an address alone
    // could not show that the kept pointer is current.
    eCRecordingComponent * pSecond = new eCRecordingComponent("Second", eCModuleAdmin::GetInstance(), 30, 2);
    EXPECT_EQ(Accessor.Get(), pSecond);
    EXPECT_EQ(Accessor.GetKeptAt(g_u32ModuleDepartures), pSecond);
    pSecond->ReleaseReference();
    EXPECT_EQ(Accessor.Get(), nullptr);
}
