/*
 * Builds a two-node skeleton and one motion per list entry in memory, saves them as compiled
 * resources in the sandbox, and then makes the engine look at the folder again. The order is
 * fixed: the resource module and the animation admin must exist first, the files are written next,
 * and the remount and the admin's PostInitialize come last because they work on what lies in the
 * compiled folder by then. Both singletons are shared by the whole process, and immediate mode
 * stays switched on afterwards.
 */
#ifndef TS_COMBATACTORTESTING_H_INCLUDED
#define TS_COMBATACTORTESTING_H_INCLUDED

// The combat tests' small actor: "aniguy" (two nodes) and its motions,
// written into the sandbox's compiled data and made known. Every motion
// moves node b1 over the length given (in seconds); "aniguy_wave_n_x" lasts
// one second.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/ts_resourcetesting.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxfile.h"
#include "ts_actortesting.h"
#include "ts_gametesting.h"

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// this helper alone, so the calling test runs on unless it asks HasFatalFailure.
inline void g_WriteCombatTestActor(CGameSandbox &                                        a_Game,
                                   std::initializer_list<std::pair<char const *, float>> a_arrMotions = {
                                       {"aniguy_wave_n_x", 1.0f}})
{
    eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
    ASSERT_NE(pResources, nullptr);
    ASSERT_NE(eCAnimation2Admin::GetInstance(), nullptr);
    pResources->SetImmediateMode(true);
    auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
    pActor->AddNode("b0", -1, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
    // The parent is given as an index into the nodes added so far: -1 for b0, which has none, and
    // 0 here for b0, so b0 has to be added first.
    pActor->AddNode("b1", 0, AnimKit::Vec3(10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pActor->Finalize());
    {
        std::vector<TSU8> const arrBytes = g_ActorDataBlock(*pActor);
        eCMotionActorResource2  Resource;
        eCResource2TestAccess::SetName(Resource, "aniguy");
        eCResourceOutputStream2 Data;
        Data.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/compiled/aniguy._xmac"), "",
                                                SRKFileTime{}, Data));
    }
    AnimKit::Delete(pActor);
    for (auto const & Motion : a_arrMotions)
    {
        auto *                       pMotion = AnimKit::New<AnimKit::SkeletalMotion>(AnimKit::MemoryCategory_Default);
        AnimKit::SkeletalSubMotion & Sub     = pMotion->AddSubMotion("b1");
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{0.0f, AnimKit::Vec3(0, 0, 0)});
        // The length of the motion comes from this second key alone; a pair with 1.0f puts it at
        // one second.
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{Motion.second, AnimKit::Vec3(0, 10, 0)});
        ASSERT_TRUE(pMotion->Finalize());
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteSkeletalMotion(*pMotion, arrBytes);
        AnimKit::Delete(pMotion);
        eCMotionResource2       Resource;
        eCResourceOutputStream2 Data;
        eCMotionResource2::WriteDataBlock(AnimKit::Motion::Type_Skeletal, arrBytes.data(),
                                          static_cast<TSU32>(arrBytes.size()), Data);
        eCResource2TestAccess::SetName(Resource, Motion.first);
        bCString strPath("#K4:/data/compiled/animations/");
        strPath += Motion.first;
        strPath += "._xmot";
        ASSERT_TRUE(eCResource2TestAccess::Save(Resource, strPath, "", SRKFileTime{}, Data));
    }
    // The files were written after the sandbox was mounted, so the folder is mounted again before
    // the admin runs; without it the new names could be missing from the file system's view.
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
        bCString("#K4:/data/compiled"), a_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
    eCAnimation2Admin::GetInstance()->PostInitialize();
}

#endif
