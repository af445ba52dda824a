// Drag and drop: the modal loop, the calls on targets and sources in their
// order, refusals, Escape and the buttons, the modal window, and what
// handlers may do meanwhile (start drags, destroy windows, take the device).

#include <deque>

#include "panelkit/ts_gdidevice.h"
#include "ts_guitestsupport.h"

namespace
{
    using CCallLog = std::vector<std::string>;

    std::string PointText(tagPOINT a_Point)
    {
        return std::to_string(a_Point.x) + "," + std::to_string(a_Point.y);
    }

    class CTestData : public CRKUnknown, public IRKGuiDataObject2
    {
    };

    class CTestTarget : public CRKUnknown, public IRKGuiDropTarget2
    {
    public:
        CTestTarget(std::string a_strName, CCallLog & a_Log) : m_strName(std::move(a_strName)), m_Log(a_Log) {}

        bool DragEnter(IRKGuiDataObject2 *, TSU32 a_u32Keys, tagPOINT a_Point, TSU32 * a_pEffect) override
        {
            m_Log.push_back(m_strName + ":enter " + PointText(a_Point) + " k" + std::to_string(a_u32Keys) + " e" +
                            std::to_string(*a_pEffect));
            *a_pEffect = m_u32Effect;
            if (m_fnOnEnter)
                m_fnOnEnter();
            return m_bEnter;
        }
        bool DragOver(TSU32, tagPOINT a_Point, TSU32 *) override
        {
            m_Log.push_back(m_strName + ":over " + PointText(a_Point));
            return m_bOver;
        }
        bool DragLeave() override
        {
            m_Log.push_back(m_strName + ":leave");
            return m_bLeave;
        }
        bool Drop(IRKGuiDataObject2 *, TSU32 a_u32Keys, tagPOINT a_Point, TSU32 * a_pEffect) override
        {
            m_Log.push_back(m_strName + ":drop " + PointText(a_Point) + " k" + std::to_string(a_u32Keys));
            *a_pEffect = DROPEFFECT_MOVE;
            if (m_fnOnDrop)
                m_fnOnDrop();
            return m_bDrop;
        }

        std::string           m_strName;
        CCallLog &            m_Log;
        TSU32                 m_u32Effect = DROPEFFECT_COPY;
        bool                  m_bEnter = true, m_bOver = true, m_bLeave = true, m_bDrop = true;
        std::function<void()> m_fnOnEnter, m_fnOnDrop;
    };

    class CTestSource : public CRKUnknown, public IRKGuiDropSource2
    {
    public:
        explicit CTestSource(CCallLog & a_Log) : m_Log(a_Log) {}

        bool GiveFeedback(TSU32 a_u32Effect) override
        {
            m_Log.push_back("feedback e" + std::to_string(a_u32Effect));
            return m_bFeedback;
        }
        TSU32 QueryContinueDrag(bool a_bEscape, TSU32 a_u32Keys) override
        {
            m_Log.push_back("query " + std::to_string(a_bEscape ? 1 : 0) + " k" + std::to_string(a_u32Keys));
            if (m_arrAnswers.empty())
                return 0;
            TSU32 u32Answer = m_arrAnswers.front();
            m_arrAnswers.pop_front();
            return u32Answer;
        }

        CCallLog &        m_Log;
        bool              m_bFeedback = true;
        std::deque<TSU32> m_arrAnswers;
    };

    // Counted test objects on the stack: the test holds one reference, and
    // checks at the end that every other one came back.
    template <class T> struct SHeld
    {
        template <class... A> explicit SHeld(A &&... a_Args) : m_pObject(g_RKNewObject<T>(std::forward<A>(a_Args)...))
        {
            m_pObject->AddRef();
        }
        ~SHeld()
        {
            EXPECT_EQ(m_pObject->GetRefCount(), 1u);
            m_pObject->Release();
        }
        T * operator->() const { return m_pObject; }
        T * Get() const { return m_pObject; }
        T * m_pObject;
    };
} // namespace

class DragDropTest : public CGuiTest
{
public:
    // The next scripted step of the host.
    void RunStep()
    {
        if (m_arrSteps.empty())
        {
            m_pModule->CancelDragDrop();
            return;
        }
        std::function<void()> fnStep = std::move(m_arrSteps.front());
        m_arrSteps.pop_front();
        fnStep();
    }

protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_pA = Make("A", nullptr, 0, 0, 100, 100);
        m_pB = Make("B", nullptr, 200, 0, 100, 100);
        // Most drags carry this data from this source onto A's target.
        m_pModule->RegisterDragDrop(m_pA, m_Target.Get());
        // Each modal step of the device runs the next scripted step; with
        // none left the drag is cancelled, so a test can never hang.
        m_pDevice->m_fnModalStep = [this] { RunStep(); };
    }
    void TearDown() override
    {
        m_pDevice->m_fnModalStep = nullptr;
        m_Target->m_fnOnEnter    = nullptr;
        m_Target->m_fnOnDrop     = nullptr;
        m_pModule->RevokeDragDrop(m_pA);
        CGuiTest::TearDown();
    }
    void Step(std::function<void()> a_fnStep) { m_arrSteps.push_back(std::move(a_fnStep)); }
    void StepMouse(TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY)
    {
        Step([this, a_u32Message, a_iX, a_iY] { Mouse(a_u32Message, a_iX, a_iY); });
    }
    TSU32 Drag(SHeld<CTestData> & a_Data, SHeld<CTestSource> & a_Source, TSU32 * a_pEffect = nullptr,
               TSU32 a_u32Allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE)
    {
        return m_pModule->DoDragDrop(a_Data.Get(), a_Source.Get(), a_u32Allowed, a_pEffect);
    }

    IRKGuiWnd2 *                      m_pA = nullptr;
    IRKGuiWnd2 *                      m_pB = nullptr;
    std::deque<std::function<void()>> m_arrSteps;
    CCallLog                          m_Calls;
    SHeld<CTestData>                  m_Data;
    SHeld<CTestSource>                m_Source{m_Calls};
    SHeld<CTestTarget>                m_Target{"A", m_Calls};
};

TEST_F(DragDropTest, DropOnATargetCallsEnterOverAndDropInOrder)
{
    m_Source->m_arrAnswers = {0, DRAGDROP_S_DROP};
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_MOUSEMOVE, 60, 40);
    StepMouse(WM_LBUTTONDOWN, 60, 40);
    StepMouse(WM_LBUTTONUP, 60, 40);
    Step([] { ADD_FAILURE() << "the drag should have ended"; });
    TSU32 u32Effect = 0;
    EXPECT_EQ(Drag(m_Data, m_Source, &u32Effect), DRAGDROP_S_DROP);
    EXPECT_EQ(u32Effect, DROPEFFECT_MOVE);
    EXPECT_EQ(m_Calls, (CCallLog{"A:enter 50,50 k0 e3", "feedback e1", "A:over 60,40", "query 0 k1", "query 0 k1",
                                 "A:drop 60,40 k1"}));
    EXPECT_FALSE(m_pModule->IsDragging());
    // What the drag saw last stays.
    EXPECT_EQ(Module()->GetDragTarget(), Impl(m_pA));
    EXPECT_EQ(PointText(Module()->GetDragPoint()), "60,40");
    // The drag took the mouse: the windows saw none of it.
    EXPECT_TRUE(m_pLog->Of(WM_MOUSEMOVE).empty());
    EXPECT_TRUE(m_pLog->Of(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(m_pModule->RevokeDragDrop(m_pA));
}

TEST_F(DragDropTest, LeavingATargetAndDroppingWhereThereIsNone)
{
    m_Source->m_arrAnswers = {DRAGDROP_S_DROP};
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_MOUSEMOVE, 250, 50);
    StepMouse(WM_LBUTTONUP, 250, 50);
    EXPECT_EQ(Drag(m_Data, m_Source), E_UNEXPECTED);
    // B has no target: nothing is called on it, and the drop fails.
    EXPECT_EQ(m_Calls, (CCallLog{"A:enter 50,50 k0 e3", "feedback e1", "A:leave", "query 0 k1"}));
}

TEST_F(DragDropTest, RefusalsEndTheDrag)
{
    struct SCase
    {
        char const *                                      m_pcName;
        std::function<void(CTestTarget &, CTestSource &)> m_fnSetUp;
        TSU32                                             m_u32Result;
    };
    SCase const aCases[] = {
        {"feedback", [](CTestTarget &, CTestSource & a_Source) { a_Source.m_bFeedback = false; }, E_UNEXPECTED},
        {"enter", [](CTestTarget & a_Target, CTestSource &) { a_Target.m_bEnter = false; }, E_UNEXPECTED},
        {"over", [](CTestTarget & a_Target, CTestSource &) { a_Target.m_bOver = false; }, E_UNEXPECTED},
        {"leave", [](CTestTarget & a_Target, CTestSource &) { a_Target.m_bLeave = false; }, E_UNEXPECTED},
        {"unknown answer",
         [](CTestTarget &, CTestSource & a_Source) {
             a_Source.m_arrAnswers = {0, 5};
         },
         E_UNEXPECTED},
        // A target that takes the drop but answers false cancels it.
        {"drop refused",
         [](CTestTarget & a_Target, CTestSource & a_Source)
         {
             a_Target.m_bDrop      = false;
             a_Source.m_arrAnswers = {0, DRAGDROP_S_DROP};
         },
         DRAGDROP_S_CANCEL},
    };
    for (SCase const & Case : aCases)
    {
        SHeld<CTestData>   Data;
        SHeld<CTestSource> Source(m_Calls);
        SHeld<CTestTarget> Target("A", m_Calls);
        SHeld<CTestTarget> Other("B", m_Calls);
        m_pModule->RegisterDragDrop(m_pA, Target.Get());
        m_pModule->RegisterDragDrop(m_pB, Other.Get());
        Case.m_fnSetUp(*Target.Get(), *Source.Get());
        // Over A twice, onto B and back to A, then the button.
        StepMouse(WM_MOUSEMOVE, 50, 50);
        StepMouse(WM_MOUSEMOVE, 51, 50);
        StepMouse(WM_MOUSEMOVE, 250, 50);
        StepMouse(WM_LBUTTONDOWN, 250, 50);
        StepMouse(WM_MOUSEMOVE, 50, 50);
        StepMouse(WM_LBUTTONUP, 50, 50);
        // Every case ends the drag by the last step at the latest.
        bool bPastTheEnd = false;
        Step([&bPastTheEnd] { bPastTheEnd = true; });
        EXPECT_EQ(Drag(Data, Source), Case.m_u32Result) << Case.m_pcName;
        EXPECT_FALSE(bPastTheEnd) << Case.m_pcName;
        EXPECT_FALSE(m_pModule->IsDragging());
        m_pModule->RevokeDragDrop(m_pA);
        m_pModule->RevokeDragDrop(m_pB);
        m_arrSteps.clear();
        m_Calls.clear();
    }
}

TEST_F(DragDropTest, EscapeAndTheButtonsAskTheSource)
{
    m_pA->SetFocus();
    m_Source->m_arrAnswers = {0, DRAGDROP_S_CANCEL};
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_RBUTTONDOWN, 50, 50);
    // Keys are swallowed while the drag runs; Escape asks the source, and
    // once that ended the drag the key goes on to the focus window.
    Step([this] { Input(WM_KEYDOWN, 'Q', 0); });
    Step([this] { Input(WM_KEYDOWN, VK_ESCAPE, 0); });
    TSU32 u32Effect = 0;
    EXPECT_EQ(Drag(m_Data, m_Source, &u32Effect), DRAGDROP_S_CANCEL);
    // The effect is the last one a target gave.
    EXPECT_EQ(u32Effect, DROPEFFECT_COPY);
    EXPECT_EQ(m_Calls, (CCallLog{"A:enter 50,50 k0 e3", "feedback e1", "query 0 k2", "query 1 k0"}));
    std::vector<SLoggedMessage> arrKeys = m_pLog->Of(WM_KEYDOWN);
    ASSERT_EQ(arrKeys.size(), 1u);
    EXPECT_EQ(arrKeys[0].m_strWnd, "A");
    EXPECT_EQ(arrKeys[0].m_wParam, VK_ESCAPE);
}

TEST_F(DragDropTest, MouseInputDoesNotMoveADragWhileAWindowIsModal)
{
    Step([this] { ASSERT_TRUE(m_pB->BeginModal()); });
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_LBUTTONUP, 50, 50);
    Step([this] { m_pB->EndModal(); });
    // With no step left the drag is cancelled.
    EXPECT_EQ(Drag(m_Data, m_Source), E_UNEXPECTED);
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(DragDropTest, RefusedStartsAnswerAsRefused)
{
    // A successful drag first, so that there is an old result.
    m_Source->m_arrAnswers = {DRAGDROP_S_DROP};
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_LBUTTONUP, 50, 50);
    ASSERT_EQ(Drag(m_Data, m_Source), DRAGDROP_S_DROP);

    // Refusals answer E_UNEXPECTED, not the old drag's result, with no
    // effect, and keep no reference.
    TSU32 u32Effect = 77;
    EXPECT_EQ(m_pModule->DoDragDrop(nullptr, m_Source.Get(), DROPEFFECT_COPY, &u32Effect), E_UNEXPECTED);
    EXPECT_EQ(u32Effect, DROPEFFECT_NONE);
    EXPECT_EQ(m_pModule->DoDragDrop(m_Data.Get(), nullptr, DROPEFFECT_COPY, nullptr), E_UNEXPECTED);
    // Without a device no drag starts (nothing could ever end it).
    m_pModule->SetDevice(nullptr);
    EXPECT_EQ(Drag(m_Data, m_Source, &u32Effect), E_UNEXPECTED);
    EXPECT_FALSE(m_pModule->IsDragging());
    m_pModule->SetDevice(m_pDevice);

    // A drag started from inside a drop is refused; the running drag goes
    // on and answers its own result.
    SHeld<CTestData>   Inner;
    SHeld<CTestSource> InnerSource(m_Calls);
    TSU32              u32InnerResult = 0;
    m_Target->m_fnOnDrop              = [&] { u32InnerResult = Drag(Inner, InnerSource); };
    m_Source->m_arrAnswers            = {DRAGDROP_S_DROP};
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(Drag(m_Data, m_Source), DRAGDROP_S_DROP);
    EXPECT_EQ(u32InnerResult, E_UNEXPECTED);
    m_Target->m_fnOnDrop = nullptr;
}

TEST_F(DragDropTest, ADragStartedFromAHandlerDoesNotAnswerForTheOneItReplaced)
{
    SHeld<CTestData>   Second;
    SHeld<CTestSource> SecondSource(m_Calls);
    TSU32              u32SecondResult = 0;
    // Entering A ends the first drag and runs a second one to its end.
    bool bStarted         = false;
    m_Target->m_fnOnEnter = [&]
    {
        if (std::exchange(bStarted, true))
            return;
        m_pModule->CancelDragDrop();
        u32SecondResult = Drag(Second, SecondSource);
    };
    SecondSource->m_arrAnswers = {DRAGDROP_S_CANCEL};
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(Drag(m_Data, m_Source), E_UNEXPECTED);
    EXPECT_EQ(u32SecondResult, DRAGDROP_S_CANCEL);
    // The first drag ended inside DragEnter: no feedback was asked for it.
    EXPECT_EQ(m_Calls, (CCallLog{"A:enter 50,50 k0 e3", "query 0 k1"}));
}

TEST_F(DragDropTest, WindowsAndTheDeviceMayGoDuringADrag)
{
    SHeld<CTestTarget> Other("B", m_Calls);
    m_pModule->RegisterDragDrop(m_pB, Other.Get());
    // The window under the drag is destroyed: it is forgotten, and nothing
    // is called on it any more.
    StepMouse(WM_MOUSEMOVE, 50, 50);
    Step(
        [this]
        {
            EXPECT_TRUE(m_pModule->DestroyWnd(m_pA));
            EXPECT_EQ(Module()->GetDragTarget(), nullptr);
        });
    StepMouse(WM_MOUSEMOVE, 250, 50);
    m_Source->m_arrAnswers = {DRAGDROP_S_DROP};
    StepMouse(WM_LBUTTONUP, 250, 50);
    EXPECT_EQ(Drag(m_Data, m_Source), DRAGDROP_S_DROP);
    EXPECT_EQ(m_Calls, (CCallLog{"A:enter 50,50 k0 e3", "feedback e1", "B:enter 250,50 k0 e1", "feedback e1",
                                 "query 0 k1", "B:drop 250,50 k1"}));

    // The device goes while the loop runs: the drag ends as refused.
    m_Calls.clear();
    Step([this] { m_pModule->SetDevice(nullptr); });
    EXPECT_EQ(Drag(m_Data, m_Source), E_UNEXPECTED);
    EXPECT_FALSE(m_pModule->IsDragging());
    m_pModule->SetDevice(m_pDevice);
    m_pModule->RevokeDragDrop(m_pB);
}

TEST_F(DragDropTest, CaptureAndDragCursorAroundADrop)
{
    CTestCursor * pCursor = g_RKNewObject<CTestCursor>();
    pCursor->AddRef();
    Module()->SetCapture(Impl(m_pB));
    CRKWnd * pCaptureInDrop = Impl(m_pA);
    m_Target->m_fnOnDrop    = [&] { pCaptureInDrop = Module()->GetCapture(); };
    Step([&] { m_pModule->SetDragCursor(pCursor); });
    Step(
        [this]
        {
            m_pDevice->Clear();
            m_pModule->Draw(nullptr);
            EXPECT_EQ(m_pDevice->Calls("DrawImage", "cursor").size(), 1u);
        });
    StepMouse(WM_MOUSEMOVE, 50, 50);
    m_Source->m_arrAnswers = {DRAGDROP_S_DROP};
    StepMouse(WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(Drag(m_Data, m_Source), DRAGDROP_S_DROP);
    // No capture while the target took the drop; back afterwards.
    EXPECT_EQ(pCaptureInDrop, nullptr);
    EXPECT_EQ(Module()->GetCapture(), Impl(m_pB));
    // The drag cursor went with the drag.
    EXPECT_EQ(m_pModule->GetDragCursor(), nullptr);
    EXPECT_EQ(pCursor->GetRefCount(), 1u);

    // A capture window destroyed by the drop is not brought back.
    m_Target->m_fnOnDrop   = [this] { m_pModule->DestroyWnd(m_pB); };
    m_Source->m_arrAnswers = {DRAGDROP_S_DROP};
    StepMouse(WM_MOUSEMOVE, 50, 50);
    StepMouse(WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(Drag(m_Data, m_Source), DRAGDROP_S_DROP);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    Module()->SetCapture(nullptr);
    m_Target->m_fnOnDrop = nullptr;
    pCursor->Release();
}

TEST_F(DragDropTest, TheGdiDeviceRunsTheLoopThroughTheHostsPump)
{
    IRKGuiGdiDevice * pGdi = nullptr;
    ASSERT_TRUE(m_pModule->CreateGdiDevice(IID_IRKGuiGdiDevice, &pGdi));
    m_pModule->SetDevice(pGdi);
    // Without a pump its modal step does nothing, so no drag starts.
    EXPECT_EQ(Drag(m_Data, m_Source), E_UNEXPECTED);
    // With one, the pump's steps move the drag.
    m_Services.SetMessagePump([](void * a_pUser) { static_cast<DragDropTest *>(a_pUser)->RunStep(); }, this);
    m_Source->m_arrAnswers = {DRAGDROP_S_CANCEL};
    StepMouse(WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(Drag(m_Data, m_Source), DRAGDROP_S_CANCEL);
    m_Services.SetMessagePump(nullptr, nullptr);
    m_pModule->SetDevice(m_pDevice);
    pGdi->Release();
}
