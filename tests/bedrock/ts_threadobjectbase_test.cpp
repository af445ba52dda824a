#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_threadobjectbase.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

namespace
{
    std::vector<std::string> g_arrThreadObjectEvents;

    // Its work tries to take ownership of the object from its own thread,
    // or takes it and holds it until told to let go.
    class bCOwnershipWorker : public bCThreadObjectRefBase
    {
    public:
        ~bCOwnershipWorker() override
        {
            bCThread::Destroy(); // the work reads the members below
            g_arrThreadObjectEvents.push_back("~bCOwnershipWorker");
        }

        std::atomic<int>  m_iTaken{-1}; // -1 not run, 0 refused, 1 taken
        std::atomic<bool> m_bHold{false};
        std::atomic<bool> m_bHolding{false};

    protected:
        void ThreadProc() override
        {
            bool bTaken = TryToGetOwnership();
            m_iTaken    = bTaken ? 1 : 0;
            if (!bTaken)
                return;
            m_bHolding = true;
            while (m_bHold)
                SleepThread(1);
            ReleaseOwnership();
            m_bHolding = false;
        }
    };
} // namespace

TEST(ThreadObjectRefBase, IsCountedAndAnswersWithTheRecordOfItsBase)
{
    bCOwnershipWorker * pWorker = new bCOwnershipWorker;
    EXPECT_EQ(pWorker->GetCriticalSection().GetSpinCount(), 4000u);
    EXPECT_EQ(pWorker->GetObjectType(), &bCObjectRefBase::GetThisType());
    // Create and IsValid are the object's (the created flag), not the thread's.
    EXPECT_FALSE(pWorker->IsValid());
    EXPECT_EQ(pWorker->Create(), bEResult_Ok);
    EXPECT_TRUE(pWorker->IsValid());
    EXPECT_FALSE(pWorker->bCThread::IsValid()); // no thread started
    EXPECT_EQ(pWorker->GetReferenceCount(), 1u);
    EXPECT_EQ(pWorker->AddReference(), 2u);
    EXPECT_EQ(pWorker->ReleaseReference(), 1u);
    g_arrThreadObjectEvents.clear();
    EXPECT_EQ(pWorker->ReleaseReference(), 0u);
    EXPECT_EQ(g_arrThreadObjectEvents, std::vector<std::string>{"~bCOwnershipWorker"});
}

TEST(ThreadObjectRefBase, OwnershipKeepsTheOtherThreadOut)
{
    bCOwnershipWorker * pWorker = new bCOwnershipWorker;

    // This thread owns the object (twice: the lock is re-entrant): the
    // object's own thread is refused at once.
    ASSERT_TRUE(pWorker->TryToGetOwnership());
    ASSERT_TRUE(pWorker->TryToGetOwnership());
    ASSERT_TRUE(pWorker->StartThread());
    pWorker->WaitIfThreadFinished();
    EXPECT_EQ(pWorker->m_iTaken.load(), 0);
    pWorker->ReleaseOwnership();
    ASSERT_TRUE(pWorker->StartThread());
    pWorker->WaitIfThreadFinished();
    EXPECT_EQ(pWorker->m_iTaken.load(), 0); // still held once
    pWorker->ReleaseOwnership();

    // Now the object's thread takes it and holds it: this thread is refused
    // until it lets go.
    pWorker->m_bHold = true;
    ASSERT_TRUE(pWorker->StartThread());
    while (!pWorker->m_bHolding)
        bCThreadEx::SleepThread(1);
    EXPECT_EQ(pWorker->m_iTaken.load(), 1);
    EXPECT_FALSE(pWorker->TryToGetOwnership());
    pWorker->m_bHold = false;
    pWorker->WaitIfThreadFinished();
    EXPECT_TRUE(pWorker->TryToGetOwnership());
    pWorker->ReleaseOwnership();
    EXPECT_EQ(pWorker->GetCriticalSection().GetLockCount(), 0);
    pWorker->ReleaseReference();
}
