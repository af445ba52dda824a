#include "game/interaction/ts_interactionadmin.h"

gCInteractionAdmin * gCInteractionAdmin::GetInstance()
{
    return nullptr;
}

gCInteractionAdmin::~gCInteractionAdmin() = default;

bool gCInteractionAdmin::gCIterator::IsValid() const
{
    return m_Admin.GetInteractionCount() > 0;
}
