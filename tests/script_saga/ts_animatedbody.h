#ifndef TS_ANIMATEDBODY_H_INCLUDED
#define TS_ANIMATEDBODY_H_INCLUDED

// A body for the script library's tests: an animation component of the
// combat tests' actor "aniguy" (ts_combatactortesting.h, whose motions a
// test writes under the names the scripts ask for) on an entity, and what
// plays on a channel of it, as the kit's motion instance answers.

#include <gtest/gtest.h>

#include <string>

#include "Scripts/Script/ts_scriptentity.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "platform/emfx/ts_emfx.h"

// Gives the animation component the actor "aniguy" and makes its kit
// instance.
inline void g_MakeBodyActor(eCAnimation_PS & a_Animation)
{
    a_Animation.SetResourceFilePath(bCString("aniguy"));
    eCMotionActorResource2 * const pActor = eCResource2::GetMotionActor(bCString("aniguy"));
    ASSERT_NE(pActor, nullptr);
    ASSERT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
    eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
    EXPECT_TRUE(a_Animation.RequestResources());
}

// The entity's new animation component with its actor made (the entity
// holds the component).
inline eCAnimation_PS * g_GiveAnimatedBody(Entity const & a_Entity)
{
    auto * const pAnimation = new eCAnimation_PS;
    pAnimation->PostInitializeProperties();
    pAnimation->Create();
    EXPECT_TRUE(a_Entity.GetInstance()->AddPropertySet(pAnimation));
    pAnimation->ReleaseReference();
    g_MakeBodyActor(*pAnimation);
    return pAnimation;
}

inline eCAnimation_PS * g_BodyOf(Entity const & a_Entity)
{
    eCEntity * const pEntity = a_Entity.GetInstance();
    return pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
}

// The name of the motion file the channel plays, without its extension
// ("none" while the kit plays nothing there).
inline std::string g_BodyMotion(Entity const &            a_Entity,
                                eAnimShared::eEMotionType a_enuChannel = eAnimShared::eEMotionType_Primary1)
{
    eCAnimation_PS * const    pAnimation = g_BodyOf(a_Entity);
    eCMotionResource2 * const pMotion    = pAnimation ? pAnimation->GetMotion(a_enuChannel) : nullptr;
    if (!pMotion || !pAnimation->GetActorWrapper().GetMotionInstance(a_enuChannel))
        return "none";
    std::string const strFile = pMotion->GetFileName().GetText();
    return strFile.substr(0, strFile.find('.'));
}

// The kit's instance of the channel's motion; null for none.
inline AnimKit::MotionInstance * g_BodyPlay(Entity const &            a_Entity,
                                            eAnimShared::eEMotionType a_enuChannel = eAnimShared::eEMotionType_Primary1)
{
    eCAnimation_PS * const pAnimation = g_BodyOf(a_Entity);
    return pAnimation ? pAnimation->GetActorWrapper().GetMotionInstance(a_enuChannel) : nullptr;
}

#endif
