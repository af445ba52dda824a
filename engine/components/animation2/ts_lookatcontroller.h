#ifndef TS_LOOKATCONTROLLER_H_INCLUDED
#define TS_LOOKATCONTROLLER_H_INCLUDED

// eCLookAtController: the kit's look-at controller that remembers whether
// the engine has activated it (true between an activation and the next
// deactivation through this class), so that clearing a look-at target
// fades out only the controllers that are looking. Owned by the kit
// instance once added to it.

#include "engine_export.h"
#include "platform/emfx/ts_emfx.h"

class ENGINE_EXPORT eCLookAtController : public AnimKit::LookAtController
{
public:
    eCLookAtController(AnimKit::ActorInstance * a_pInstance, std::uint32_t a_u32Node)
        : AnimKit::LookAtController(a_pInstance, a_u32Node)
    {
    }

    void Activate(float a_fFadeTime) override;
    void Deactivate(float a_fFadeTime) override;
    bool IsEngineActive() const { return m_bActive; }

private:
    bool m_bActive = false;
};

#endif
