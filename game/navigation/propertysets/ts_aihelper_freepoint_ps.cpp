/*
 * Lets a free point join and leave the navigation admin through entity events, draws its entity's
 * name while the editor is in edit mode and holds a navigation test result as a property.
 * Creation, destruction and the boundary go straight to the label base, while reading and writing
 * are done here without calling it.
 */
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_runtimestate.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navselfregistration.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAIHelper_FreePoint_PS, gCAIHelper_Label_PS)
{
    // SetNavTestResult passes the same property name to its notifications, so a rename has to
    // touch both places.
    g_AddNavTestResultNames(TS_PROPERTY_MEMBER(gCAIHelper_FreePoint_PS, m_enuNavTestResult, "NavTestResult"));
}

gCAIHelper_FreePoint_PS::gCAIHelper_FreePoint_PS() = default;

gCAIHelper_FreePoint_PS::gCAIHelper_FreePoint_PS(gCAIHelper_FreePoint_PS const & a_Source)
    : gCAIHelper_Label_PS(a_Source)
{
}

gCAIHelper_FreePoint_PS & gCAIHelper_FreePoint_PS::operator=(gCAIHelper_FreePoint_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCAIHelper_Label_PS::operator=(a_Source);
    // Stored directly, so an assignment sends none of the notifications that SetNavTestResult
    // sends.
    m_enuNavTestResult = a_Source.m_enuNavTestResult;
    return *this;
}

gCAIHelper_FreePoint_PS::~gCAIHelper_FreePoint_PS() = default;

TSU16 gCAIHelper_FreePoint_PS::GetVersion() const
{
    return 1;
}

TSBool gCAIHelper_FreePoint_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // Read only to move the stream past the u16; no layout depends on its value.
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCAIHelper_FreePoint_PS::OnWrite(bCOStream & a_Stream)
{
    // The constant is inherited from the label, so changing it there also changes what this class
    // writes, while GetVersion keeps its own literal.
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

bEResult gCAIHelper_FreePoint_PS::Create()
{
    gCAIHelper_Label_PS::Create();
    return bEResult_Ok;
}

void gCAIHelper_FreePoint_PS::Destroy()
{
    gCAIHelper_Label_PS::Destroy();
}

TSBool gCAIHelper_FreePoint_PS::IsVisual() const
{
    eCRuntimeState * const pState = eCRuntimeState::GetInstance();
    // A missing runtime state counts as not visual, and a game started inside the editor hides the
    // point again.
    return pState && pState->IsEditorRunning() && !pState->IsGameRunning();
}

TSBool gCAIHelper_FreePoint_PS::IsEntityListener() const
{
    return TSTrue;
}

void gCAIHelper_FreePoint_PS::OnRenderDebug()
{
    eCEntity * const pEntity = GetEntity();
    if (!pEntity)
        return;
    gCGUIEntityRenderer::GetInstance()->AddScreenMessage(
        pEntity, bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 10.0f, 0.0f), bCUnicodeString(pEntity->GetName().GetText()),
        TSFalse, ms_u32NameColor, 1.0f);
}

void gCAIHelper_FreePoint_PS::GetBoundary(bCBox & a_Box, TSBool a_bWorld)
{
    gCAIHelper_Label_PS::GetBoundary(a_Box, a_bWorld);
}

TSBool gCAIHelper_FreePoint_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // The shared helper gets the event and decides which action to run. Both lambdas capture the
    // raw this pointer, so they must not be kept longer than this object lives.
    return g_NavRegisterOnOwnEvent(
        *this, a_Event, [this](gCNavigationAdmin & a_Admin) { a_Admin.RegisterFreePointPS(this); },
        [this](gCNavigationAdmin & a_Admin) { a_Admin.DeregisterFreePointPS(this); });
}

void gCAIHelper_FreePoint_PS::SetNavTestResult(bTPropertyContainer<gENavTestResult> const & a_enuResult)
{
    // The store has to stay between the enter and exit calls. Writing through AccessNavTestResult
    // or the public member bypasses both.
    NotifyPropertyValueChangedEnterEx("NavTestResult", TSFalse);
    m_enuNavTestResult = a_enuResult;
    NotifyPropertyValueChangedExitEx("NavTestResult", TSFalse);
}
