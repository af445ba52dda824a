// Motion descriptions hold exactly one lock on their motion while they hold it.
#include "engine/components/animation2/ts_motiondesc.h"

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "ts_animationtesting.h"

using eAnimShared::eSMotionDesc;

namespace
{
    // Fixture with two motions, so a test can watch a lock leave one and arrive on the other.
    class MotionDesc : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            // A fatal failure or skip in the base SetUp returns only from that function, so this
            // override has to check before it goes on.
            if (SetUpStopped())
                return;
            WriteMotion("walk", *Slide("b0", 1.0f));
            WriteMotion("run", *Slide("b0", 2.0f));
            m_pWalk = eCResource2::GetMotion(bCString("walk"));
            m_pRun  = eCResource2::GetMotion(bCString("run"));
            ASSERT_NE(m_pWalk, nullptr);
            ASSERT_NE(m_pRun, nullptr);
        }
        // Plain pointers that add no lock: the count is 1 once a single description holds the
        // walk.
        eCMotionResource2 * m_pWalk = nullptr;
        eCMotionResource2 * m_pRun  = nullptr;
    };
} // namespace

TEST_F(MotionDesc, EveryHolderTakesOneLockAndGivesItBackOnce)
{
    {
        eSMotionDesc Walk(m_pWalk);
        EXPECT_EQ(Walk.GetMotionOwner(), eAnimShared::eEMotionOwner_Engine);
        EXPECT_EQ(m_pWalk->GetLockCount(), 1u);
        {
            eSMotionDesc Copy(Walk);
            EXPECT_EQ(m_pWalk->GetLockCount(), 2u) << "a copy holds a lock of its own";
            eSMotionDesc Run(m_pRun);
            // Only Run gets the value 7, so the check after the assignment can tell a kept owner
            // from a copied one.
            Run.SetMotionOwner(static_cast<eAnimShared::eEMotionOwner>(7));
            Run = Copy;
            EXPECT_EQ(m_pRun->GetLockCount(), 0u) << "assignment gives the old motion's lock back";
            EXPECT_EQ(m_pWalk->GetLockCount(), 3u);
            EXPECT_EQ(Run.GetMotionOwner(), 7) << "assignment keeps the owner";
            // Self-assignment must leave the count at 3, held by Walk, Copy and Run.
            Run = Run;
            EXPECT_EQ(m_pWalk->GetLockCount(), 3u);
            // Setting a motion releases only the lock this description took.
            Copy.SetMotion(m_pRun);
            EXPECT_EQ(m_pWalk->GetLockCount(), 2u);
            EXPECT_EQ(m_pRun->GetLockCount(), 1u);
            Copy.SetMotion(m_pRun);
            EXPECT_EQ(m_pRun->GetLockCount(), 1u) << "the same motion again";
        }
        // The destructor gives the lock back: the leak of a description that forgot its motion is gone.
        EXPECT_EQ(m_pWalk->GetLockCount(), 1u);
        EXPECT_EQ(m_pRun->GetLockCount(), 0u);
    }
    EXPECT_EQ(m_pWalk->GetLockCount(), 0u);
}

TEST_F(MotionDesc, TheStreamFormIsTheFileNameAndAnEmptyNameReleasesTheMotion)
{
    eSMotionDesc Walk(bCString("walk"));
    ASSERT_EQ(Walk.GetMotion(), m_pWalk);
    EXPECT_STREQ(Walk.GetMotionFilename().GetText(), "walk._xmot");
    EXPECT_EQ(eSMotionDesc().GetMotionFilename(), bCString());
    bCMemoryStream Stream;
    Walk >> Stream;
    // A description without a motion still writes a name, an empty one, so the stream now holds
    // two records: "walk._xmot", then "".
    eSMotionDesc().operator>>(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCString strFirst;
    Stream >> strFirst;
    EXPECT_STREQ(strFirst.GetText(), "walk._xmot");
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eSMotionDesc Read;
    // Reading resolves the name with its extension to the same resource that the bare "walk" gave,
    // and adds Read's lock to Walk's.
    Read << Stream;
    EXPECT_EQ(Read.GetMotion(), m_pWalk);
    EXPECT_EQ(m_pWalk->GetLockCount(), 2u);
    // No seek here: the position left by the first read is where the second record starts.
    Read << Stream; // the empty name
    EXPECT_FALSE(Read.IsValid());
    EXPECT_EQ(m_pWalk->GetLockCount(), 1u);
    eSMotionDesc Unknown(bCString("nothing"));
    EXPECT_TRUE(Unknown.IsValid()) << "the cache makes an entry for any name";
}
