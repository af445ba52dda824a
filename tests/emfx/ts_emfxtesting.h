#ifndef TS_EMFXTESTING_H_INCLUDED
#define TS_EMFXTESTING_H_INCLUDED

// Helpers of the animation kit's tests: a started kit per test, small actors
// built with the kit's builder, motions with keys, and a handler that
// records what the kit reports.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxcontrol.h"
#include "platform/emfx/ts_emfxfile.h"

namespace emfxtest
{
    using namespace AnimKit;

    inline void ExpectNear(Vec3 const & a_Actual, Vec3 const & a_Expected, float a_fTolerance = 1e-4f)
    {
        EXPECT_NEAR(a_Actual.x, a_Expected.x, a_fTolerance);
        EXPECT_NEAR(a_Actual.y, a_Expected.y, a_fTolerance);
        EXPECT_NEAR(a_Actual.z, a_Expected.z, a_fTolerance);
    }

    // The same rotation (q and -q are one rotation).
    inline void ExpectSameRotation(Quat const & a, Quat const & b, float a_fTolerance = 1e-4f)
    {
        float const fDot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        EXPECT_NEAR(fDot, 1.0f, a_fTolerance);
    }

    struct Recorded
    {
        std::string      strWhat;
        float            fTime     = 0.0f;
        bool             bStart    = false;
        MotionInstance * pInstance = nullptr;
    };

    // Records every report of the kit in order.
    class RecordingHandler : public MotionEventHandler
    {
    public:
        explicit RecordingHandler(std::vector<Recorded> * a_pLog) : m_pLog(a_pLog) {}
        void OnEvent(float a_fTime, std::int32_t, char const * a_pcParameters, ActorInstance *,
                     MotionInstance * a_pInstance, bool a_bStart) override
        {
            m_pLog->push_back(Recorded{std::string("event:") + a_pcParameters, a_fTime, a_bStart, a_pInstance});
        }
        void OnStartMotionInstance(MotionInstance * a_pInstance) override
        {
            m_pLog->push_back(Recorded{"start", 0.0f, false, a_pInstance});
        }
        void OnStopMotionInstance(MotionInstance * a_pInstance) override
        {
            m_pLog->push_back(Recorded{"stop", 0.0f, false, a_pInstance});
        }
        void OnDeleteMotionInstance(MotionInstance * a_pInstance) override
        {
            m_pLog->push_back(Recorded{"delete", 0.0f, false, a_pInstance});
        }

    private:
        std::vector<Recorded> * m_pLog;
    };

    // The kit started (on the C heap) for one test and stopped after it.
    class KitTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(SystemStart());
            GetEventManager()->SetHandler(New<RecordingHandler>(MemoryCategory_EventHandler, &m_Log));
        }
        void TearDown() override
        {
            SystemShutdown();
            for (Actor * pActor : m_Actors)
                Delete(pActor);
            for (Motion * pMotion : m_Motions)
                Delete(pMotion);
        }

        // A chain of nodes "n0", "n1", ... each a_fStep along +X from its parent.
        Actor * Chain(std::uint32_t a_u32Nodes, float a_fStep = 10.0f)
        {
            Actor * pActor = Keep(New<Actor>(MemoryCategory_Default));
            for (std::uint32_t i = 0; i < a_u32Nodes; ++i)
                pActor->AddNode(std::string("n").append(std::to_string(i)).c_str(), static_cast<std::int32_t>(i) - 1,
                                Vec3(i == 0 ? 0.0f : a_fStep, 0.0f, 0.0f));
            return pActor;
        }
        Actor * Keep(Actor * a_pActor)
        {
            m_Actors.push_back(a_pActor);
            return a_pActor;
        }
        template <typename M> M * Keep(M * a_pMotion)
        {
            m_Motions.push_back(a_pMotion);
            return a_pMotion;
        }
        // A motion with one sub-motion moving the node from 0 to a_fTo along Y over a_fLength seconds.
        SkeletalMotion * Slide(char const * a_pcNode, float a_fLength, float a_fTo, char const * a_pcName = "slide")
        {
            SkeletalMotion * pMotion = Keep(New<SkeletalMotion>(MemoryCategory_Default));
            pMotion->SetName(a_pcName);
            SkeletalSubMotion & Sub = pMotion->AddSubMotion(a_pcNode);
            Sub.m_arrPosKeys.push_back(PositionKey{0.0f, Vec3(0, 0, 0)});
            Sub.m_arrPosKeys.push_back(PositionKey{a_fLength, Vec3(0, a_fTo, 0)});
            EXPECT_TRUE(pMotion->Finalize());
            return pMotion;
        }
        ActorInstance * Instance(Actor * a_pActor)
        {
            EXPECT_TRUE(a_pActor->IsFinalized() || a_pActor->Finalize());
            return GetActorManager()->CreateActorInstance(a_pActor, 1);
        }
        std::vector<std::string> What() const
        {
            std::vector<std::string> arrWhat;
            for (Recorded const & Entry : m_Log)
                arrWhat.push_back(Entry.strWhat +
                                  (Entry.strWhat.rfind("event:", 0) == 0 ? (Entry.bStart ? "+" : "-") : ""));
            return arrWhat;
        }

        std::vector<Recorded> m_Log;
        std::vector<Actor *>  m_Actors;
        std::vector<Motion *> m_Motions;
    };
} // namespace emfxtest

#endif
