/*
 * Pins down who owns which reference among device contexts, their wrappers, counted objects and
 * drop targets. Context wrappers are looked up through a map that tells temporary wrappers, made
 * on demand by FromHandle, from permanent ones, entered by Attach. Most checks take a count as a
 * baseline and compare it after attaching, copying, releasing or destroying, so the extra
 * references a test takes must be given back at its end. The drop target tests follow a target
 * from Spawn through its registration to the end of its owner.
 */
#include "ts_guitesting.h"
#include "winframe/ts_dc.h"
#include "winframe/ts_unknown.h"

namespace
{
    // The reference count of a counted object, read without changing it.
    TSU32 RefCount(IRKUnknown * a_pObject)
    {
        // Release returns the count it leaves, so raising it first from n to n + 1 makes the
        // answer n. The caller must already hold the object, or this Release would end it.
        a_pObject->AddRef();
        return a_pObject->Release();
    }

    // A window that accepts drags and records them.
    class CDropWnd : public CFXWnd
    {
    public:
        bool OnDragEnter(IRKGuiDataObject2 *, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override
        {
            // Kept for the test to compare with what was sent to the drop target.
            m_u32Keys = a_u32KeyState;
            m_Point   = a_Point;
            // The effect is optional for the caller, so a null pointer is passed over.
            if (a_pEffect)
                *a_pEffect = 1;
            return true;
        }
        bool OnDragLeave() override { return true; }

        TSU32    m_u32Keys = 0;
        tagPOINT m_Point{0, 0};
    };
} // namespace

class DCTest : public CWinframeGuiTest
{
protected:
    void SetUp() override
    {
        CWinframeGuiTest::SetUp();
        ASSERT_TRUE(m_Wnd.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 50, 50), nullptr, 1));
    }
    // The window is destroyed before the base fixture gives up the module that made it.
    void TearDown() override
    {
        m_Wnd.DestroyWindow();
        CWinframeGuiTest::TearDown();
    }
    // The caller receives a reference of its own and has to release it, directly or by handing it
    // to a wrapper.
    IRKGuiDC2 * NewContext() { return m_pModule->GetDCEx(m_Wnd.GetSafeHandle(), DCX_CACHE); }

    CFXWnd m_Wnd;
};

TEST_F(DCTest, OneContextOneWrapperAndAnAttachedWrapperWins)
{
    IRKGuiDC2 * pDC = NewContext();
    ASSERT_NE(pDC, nullptr);
    CFXDC * pTemporary = CFXDC::FromHandle(pDC);
    ASSERT_NE(pTemporary, nullptr);
    // Asking twice must not make a second wrapper for the same context.
    EXPECT_EQ(CFXDC::FromHandle(pDC), pTemporary);
    EXPECT_EQ(pTemporary->GetSafeHandle(), pDC);
    EXPECT_EQ(CFXDC::FromHandlePermanent(pDC), nullptr);
    EXPECT_EQ(CFXDC::FromHandle(nullptr), nullptr);

    CFXDCMap * pMap = CFXGui::GetInstance()->GetDCMap();
    {
        CFXDC Attached;
        // A refused null leaves the wrapper free, so the Attach that follows can still succeed.
        EXPECT_FALSE(Attached.Attach(nullptr));
        ASSERT_TRUE(Attached.Attach(pDC));
        EXPECT_EQ(CFXDC::FromHandle(pDC), &Attached);
        // Detach hands the context back without releasing it. The permanent entry goes with it,
        // and the temporary wrapper is found again.
        EXPECT_EQ(Attached.Detach(), pDC);
        EXPECT_EQ(CFXDC::FromHandle(pDC), pTemporary);
    }
    // A wrapper that was never attached leaves the map as it is.
    CFXDC Loose;
    EXPECT_EQ(Loose.Detach(), nullptr);
    EXPECT_FALSE(Loose.DeleteDC());
    EXPECT_EQ(pMap->GetTemporaryCount(), 1);
    EXPECT_EQ(pMap->LookupPermanent(pDC), nullptr);
    // A temporary wrapper a caller detached serves its context again.
    EXPECT_EQ(pTemporary->Detach(), pDC);
    EXPECT_EQ(CFXDC::FromHandle(pDC)->GetSafeHandle(), pDC);
    pDC->Release();
}

TEST_F(DCTest, DestroyingTheMapReleasesNoContextAndDeleteDCReleasesOne)
{
    IRKGuiDC2 * pDC = NewContext();
    pDC->AddRef(); // ours, beside the context's own
    TSU32 const u32Count = RefCount(pDC);
    ASSERT_NE(CFXDC::FromHandle(pDC), nullptr);
    // The temporary wrapper goes with its map. Since it never took a reference, the count has to
    // stay the same.
    CFXGui::DestroyInstance(); // the maps go with it
    EXPECT_EQ(RefCount(pDC), u32Count);

    CFXDC Owner;
    // Attach takes over a reference already counted and adds none, which is why DeleteDC ends one
    // below the baseline.
    ASSERT_TRUE(Owner.Attach(pDC));
    EXPECT_TRUE(Owner.DeleteDC());
    EXPECT_EQ(Owner.GetSafeHandle(), nullptr);
    EXPECT_EQ(RefCount(pDC), u32Count - 1);
    pDC->Release();
}

TEST_F(DCTest, ACopyHoldsAReferenceOfItsOwnSoBothReleaseOnce)
{
    IRKGuiDC2 * pDC = NewContext();
    pDC->AddRef(); // kept by the test to watch the count
    TSU32 const u32Count = RefCount(pDC);
    {
        CFXDC Original;
        Original.Attach(pDC);
        pDC->AddRef(); // the reference Original takes over
        {
            CFXDC Copy(Original);
            EXPECT_EQ(Copy.GetSafeHandle(), pDC);
            // Relative to the baseline there is one reference for Original and one for Copy;
            // Assigned then makes it three.
            EXPECT_EQ(RefCount(pDC), u32Count + 2);
            CFXDC Assigned;
            Assigned = Original;
            EXPECT_EQ(RefCount(pDC), u32Count + 3);
        }
        // Copy and Assigned have each released their own reference on leaving the block, so
        // Original's is the one left above the baseline.
        EXPECT_EQ(RefCount(pDC), u32Count + 1);
        // Copies share the context but not the map entry: neither making nor ending them may
        // displace Original.
        EXPECT_EQ(CFXDC::FromHandlePermanent(pDC), &Original);
    }
    EXPECT_EQ(RefCount(pDC), u32Count);
    pDC->Release();
    pDC->Release(); // the context's own
}

TEST_F(DCTest, AWindowsContextsComeAsWrappersAndReleaseDCGivesTheReferenceBack)
{
    CFXDC * pDC = m_Wnd.GetDC();
    ASSERT_NE(pDC, nullptr);
    ASSERT_NE(pDC->GetSafeHandle(), nullptr);
    EXPECT_EQ(CFXDC::FromHandle(pDC->GetSafeHandle()), pDC);
    IRKGuiDC2 * pContext = pDC->GetSafeHandle();
    // Holds the context beyond ReleaseDC, so that its count can still be read afterwards.
    pContext->AddRef();
    TSU32 const u32Count = RefCount(pContext);
    EXPECT_TRUE(m_Wnd.ReleaseDC(pDC));
    EXPECT_EQ(RefCount(pContext), u32Count - 1);
    EXPECT_EQ(pDC->GetSafeHandle(), pContext); // the wrapper keeps its pointer
    pContext->Release();
    CFXDC * pWindowDC = m_Wnd.GetWindowDC();
    ASSERT_NE(pWindowDC, nullptr);
    EXPECT_NE(pWindowDC->GetSafeHandle(), nullptr);
    EXPECT_TRUE(m_Wnd.ReleaseDC(pWindowDC));
}

using UnknownTest = CWinframeGuiTest;

TEST_F(UnknownTest, ACopyStartsWithoutReferencesAndAnAssignmentKeepsTheCount)
{
    CFXUnknown * pOriginal = g_RKNewObject<CFXUnknown>();
    pOriginal->AddRef();
    pOriginal->AddRef();
    // The count belongs to the object and not to its contents: copying one with two references
    // gives a copy with none.
    CFXUnknown * pCopy = g_RKNewObject<CFXUnknown>(*pOriginal);
    EXPECT_EQ(pCopy->GetRefCount(), 0u);
    pCopy->AddRef();
    *pCopy = *pOriginal;
    // Had the assignment copied the source's count of 2, the Release below would not free the
    // copy.
    EXPECT_EQ(pCopy->GetRefCount(), 1u);
    EXPECT_EQ(pCopy->Release(), 0u); // freed here, not later by someone else's count
    void * pOut = nullptr;
    EXPECT_EQ(pOriginal->QueryInterface(IID_IRKUnknown, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKUnknown *>(pOriginal));
    EXPECT_EQ(pOriginal->QueryInterface(IID_IRKGuiDropTarget2, &pOut), RK_E_NOINTERFACE);
    // Three releases: two for the AddRef calls and one for the successful QueryInterface. The
    // refused one added no reference.
    pOriginal->Release();
    pOriginal->Release();
    pOriginal->Release();
}

TEST_F(UnknownTest, ADropTargetWithoutOwnerAnswersFalseToEverything)
{
    CFXDropTarget * pTarget = CFXDropTarget::Spawn(nullptr);
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->GetRefCount(), 1u);
    EXPECT_EQ(pTarget->GetRegisteredWnd(), nullptr);
    // A value no call here should write; it must still be 7 after all four events.
    TSU32 u32Effect = 7;
    EXPECT_FALSE(pTarget->DragEnter(nullptr, 0, tagPOINT{1, 1}, &u32Effect));
    EXPECT_FALSE(pTarget->DragOver(0, tagPOINT{1, 1}, &u32Effect));
    EXPECT_FALSE(pTarget->DragLeave());
    EXPECT_FALSE(pTarget->Drop(nullptr, 0, tagPOINT{1, 1}, &u32Effect));
    EXPECT_EQ(u32Effect, 7u);

    void * pOut = nullptr;
    EXPECT_EQ(pTarget->QueryInterface(IID_IRKUnknown, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKUnknown *>(pTarget));
    EXPECT_EQ(pTarget->QueryInterface(IID_IRKGuiDropTarget2, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiDropTarget2 *>(pTarget));
    // One reference from Spawn and one from each of the two successful queries.
    EXPECT_EQ(pTarget->GetRefCount(), 3u);
    pTarget->Release();
    pTarget->Release();
    pTarget->Release();
}

TEST_F(UnknownTest, ADropTargetRegistersForItsOwnerAndForwardsItsEvents)
{
    CDropWnd Owner;
    ASSERT_TRUE(Owner.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 50, 50), nullptr, 1));
    CFXDropTarget * pTarget = CFXDropTarget::Spawn(&Owner);
    // The module holds the registration's reference beside the caller's.
    EXPECT_EQ(pTarget->GetRefCount(), 2u);
    EXPECT_EQ(pTarget->GetRegisteredWnd(), Owner.GetSafeHandle());
    TSU32 u32Effect = 0;
    // The key state 5 and the point must reach the window unchanged, and the 1 it stores must come
    // back through the effect pointer.
    EXPECT_TRUE(pTarget->DragEnter(nullptr, 5, tagPOINT{3, 4}, &u32Effect));
    EXPECT_EQ(Owner.m_u32Keys, 5u);
    EXPECT_EQ(Owner.m_Point.y, 4);
    EXPECT_EQ(u32Effect, 1u);
    EXPECT_TRUE(pTarget->DragLeave());
    EXPECT_FALSE(pTarget->DragOver(0, tagPOINT{0, 0}, &u32Effect)); // CFXWnd's own answer

    // The window's end gives the registration's reference back.
    Owner.DestroyWindow();
    EXPECT_EQ(pTarget->GetRefCount(), 1u);
    EXPECT_EQ(pTarget->GetRegisteredWnd(), nullptr);
    pTarget->Release();
}

TEST_F(UnknownTest, ATargetOutlivingItsOwnerWrapperAnswersFalse)
{
    CDropWnd * pOwner = new CDropWnd;
    ASSERT_TRUE(pOwner->CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 50, 50), nullptr, 1));
    CFXDropTarget * pTarget = CFXDropTarget::Spawn(pOwner);
    pTarget->AddRef(); // held elsewhere as well
    // The wrapper is deleted without destroying its window first. The target survives through the
    // caller's references and must forget the owner, or later events would go to a deleted object.
    delete pOwner;
    EXPECT_EQ(pTarget->GetOwner(), nullptr);
    EXPECT_FALSE(pTarget->DragEnter(nullptr, 0, tagPOINT{0, 0}, nullptr));
    EXPECT_FALSE(pTarget->DragLeave());
    // These match the two references of the caller, from Spawn and from AddRef.
    pTarget->Release();
    pTarget->Release();
}

TEST_F(UnknownTest, ASecondTargetForTheSameWindowReplacesTheFirstWhichDoesNotRevokeIt)
{
    CDropWnd Owner;
    ASSERT_TRUE(Owner.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 50, 50), nullptr, 1));
    CFXDropTarget * pFirst = CFXDropTarget::Spawn(&Owner);
    // After this pFirst must not be used: replacing the registration below ends the object.
    pFirst->Release(); // only the registration holds it now
    CFXDropTarget * pSecond = CFXDropTarget::Spawn(&Owner);
    // The first went with its registration; the second's stands.
    EXPECT_EQ(pSecond->GetRefCount(), 2u);
    // The first target's end must not revoke by window, as that would remove the registration
    // which now belongs to the second.
    EXPECT_EQ(pSecond->GetRegisteredWnd(), Owner.GetSafeHandle());
    // Gives back the caller's reference; the registration's goes with the window in the next step.
    pSecond->Release();
    Owner.DestroyWindow();
}
