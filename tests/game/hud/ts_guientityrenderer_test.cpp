// The GUI entity renderer's queue: a message needs an entity and the
// switch for entity names; stopping the renderer empties the queue.

#include <gtest/gtest.h>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/hud/ts_guientityrenderer.h"

TEST(GuiEntityRenderer, MessagesNeedAnEntityAndTheNamesSwitch)
{
    gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance();
    pRenderer->Destroy();
    TSBool const bNames  = pRenderer->GetRenderEntityNames();
    auto *       pEntity = new eCDynamicEntity;
    pEntity->Create();

    struct SCase
    {
        char const * m_pcName;
        eCEntity *   m_pEntity;
        TSBool       m_bNames;
        TSBool       m_bQueued;
    };
    SCase const arrCases[] = {
        {"an entity with names on is queued", pEntity, TSTrue, TSTrue},
        {"no entity is refused", nullptr, TSTrue, TSFalse},
        {"names off refuse everything", pEntity, TSFalse, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        pRenderer->Destroy();
        pRenderer->SetRenderEntityNames(Case.m_bNames);
        EXPECT_EQ(pRenderer->AddScreenMessage(Case.m_pEntity, bCVector(1, 2, 3), bCVector(0, 10, 0),
                                              bCUnicodeString(u"Name"), TSFalse, 0xFFFFFFFF, 1.0f),
                  Case.m_bQueued);
        EXPECT_EQ(pRenderer->GetQueuedMessages().size(), Case.m_bQueued ? 1u : 0u);
    }
    pRenderer->Destroy();
    EXPECT_TRUE(pRenderer->GetQueuedMessages().empty());
    pRenderer->SetRenderEntityNames(bNames);
    pEntity->Destroy();
    pEntity->ReleaseReference();
}
