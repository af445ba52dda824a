/*
 * Sets or clears the active flag before handing the fade time to the kit's base controller.
 */
#include "engine/components/animation2/ts_lookatcontroller.h"

void eCLookAtController::Activate(float a_fFadeTime)
{
    m_bActive = true;
    AnimKit::LookAtController::Activate(a_fFadeTime);
}

void eCLookAtController::Deactivate(float a_fFadeTime)
{
    m_bActive = false;
    AnimKit::LookAtController::Deactivate(a_fFadeTime);
}
