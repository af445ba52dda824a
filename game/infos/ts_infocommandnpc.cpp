/*
 * Carries out dialogue commands that stop, kill, remove or reposition an entity named by a string
 * property. In each command, Execute first starts the script state unless it is being resumed,
 * then turns the name into an entity through the proxy getters, and only then acts. It returns
 * true on every path, so a caller cannot tell finished work from a name that led to nothing. The
 * name strings are registered properties, while the proxies are plain members beside them that the
 * copy operations carry over by hand and ResetProxies empties. The kill and remove commands share
 * everything but Execute through one macro.
 */
#include "game/infos/ts_infocommandnpc.h"

#include <cstdint>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/world/ts_world.h"

// Registers the name string but not m_Proxy1, which is why both copy operations assign the proxy
// after CopyFrom. SetEntity1 passes the same text "Entity1" to the change notifications, so the
// two must be renamed together.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandFullStop, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandFullStop, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
}

// Both names are registered and neither proxy is. A third entity would need a line here and its
// proxy added to the copy constructor, operator= and Invalidate.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandMoveTo, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandMoveTo, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandMoveTo, m_strEntity2, "Entity2", "", "", bEPropertyType_Default, 0);
}

namespace
{
    bool StartNPCCommandState(gCInfoCommand & a_Command, bool a_bResumed)
    {
        // The order of the operands matters: with a_bResumed true the || stops there, and the
        // state is not started a second time. On a first call the result is what StartScriptState
        // reports, and the Execute methods take false to mean finishing without touching the
        // entity.
        return a_bResumed || a_Command.StartScriptState(bCString("IS_2_Running_ProcessInfo"));
    }

    // The kill quests aimed at the name end: an open one becomes obsolete, a
    // running one cancelled. Without a current world nothing is closed.
    void CloseKillQuestsOf(bCString const & a_strNPC)
    {
        if (!gCWorld::GetCurrentWorld())
            return;
        // The manager is asked for only once a world is known to exist. A null instance leaves the
        // quests as they are.
        if (gCQuestManager * pManager = gCQuestManager::GetInstance())
            pManager->CloseQuests(gEQuestType_Kill, a_strNPC);
    }

    // The setter form of a command's string property.
    void SetNPCCommandString(gCInfoCommand & a_Command, bCString & a_strMember, char const * a_pcName,
                             bCString const & a_strValue)
    {
        // The write has to sit between the two notifications, and both must carry the name the
        // member is registered under. Writing through AccessEntity1 or AccessNPC bypasses this
        // pair.
        a_Command.NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
        a_strMember = a_strValue;
        a_Command.NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
    }
} // namespace

// --- FullStop ------------------------------------------------------------------------

gCInfoCommandFullStop::gCInfoCommandFullStop() = default;

// The base part starts out default-constructed. CopyFrom then brings over the source's state, and
// the proxy follows separately.
gCInfoCommandFullStop::gCInfoCommandFullStop(gCInfoCommandFullStop const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    m_Proxy1 = a_Source.m_Proxy1;
}

gCInfoCommandFullStop & gCInfoCommandFullStop::operator=(gCInfoCommandFullStop const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
    }
    return *this;
}

gCInfoCommandFullStop::~gCInfoCommandFullStop() = default;

gEInfoCommand gCInfoCommandFullStop::GetCommandType()
{
    return gEInfoCommand_FullStop;
}

// Returns a reference, not a copy. The proxy may hold no entity when the name leads nowhere, so
// callers must allow for null in what they take from it.
eCEntityProxy & gCInfoCommandFullStop::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

void gCInfoCommandFullStop::ResetProxies()
{
    Invalidate();
}

// Empties the proxy but keeps m_strEntity1, so the next GetEntityProxy1 call still has the text to
// resolve from.
void gCInfoCommandFullStop::Invalidate()
{
    m_Proxy1.Clear();
}

bool gCInfoCommandFullStop::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    if (!StartNPCCommandState(*this, a_bResumed))
        return true;
    // An entity without a script routine is passed over, and the command still counts as done.
    if (auto * pRoutine = g_InfoCommandComponentOf<gCScriptRoutine_PS>(GetEntityProxy1(a_RuntimeInfo).GetEntity()))
        pRoutine->AIFullStop();
    return true;
}

// Accepts any text and adds no message; the parameters are unnamed because they are not looked at.
// A name that leads to nothing is dealt with in Execute.
bool gCInfoCommandFullStop::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandFullStop::SetEntity1(bCString const & a_strValue)
{
    SetNPCCommandString(*this, m_strEntity1, "Entity1", a_strValue);
}

// --- KillNPC and RemoveNPC ----------------------------------------------------------

#define TS_IMPLEMENT_INFOCOMMAND_NPCFATE(NAME, TYPE)                                                                   \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommand##NAME, gCInfoCommand)                                         \
    {                                                                                                                  \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_strNPC, "NPC", "", "", bEPropertyType_Default, 0);                   \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME() = default;                                                              \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source) : gCInfoCommand()                   \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
        m_Proxy1 = a_Source.m_Proxy1;                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME & gCInfoCommand##NAME::operator=(gCInfoCommand##NAME const & a_Source)                         \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
        {                                                                                                              \
            CopyFrom(a_Source, TSFalse);                                                                               \
            m_Proxy1 = a_Source.m_Proxy1;                                                                              \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::~gCInfoCommand##NAME() = default;                                                             \
                                                                                                                       \
    gEInfoCommand gCInfoCommand##NAME::GetCommandType()                                                                \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommand##NAME::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)                                \
    {                                                                                                                  \
        return g_ResolveInfoCommandProxy(m_Proxy1, m_strNPC, a_RuntimeInfo);                                           \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::ResetProxies()                                                                           \
    {                                                                                                                  \
        Invalidate();                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::Invalidate()                                                                             \
    {                                                                                                                  \
        m_Proxy1.Clear();                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::IsValid(bCString &, gCInfo const &) const                                                \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::SetNPC(bCString const & a_strValue)                                                      \
    {                                                                                                                  \
        SetNPCCommandString(*this, m_strNPC, "NPC", a_strValue);                                                       \
    }

// Each expansion supplies the property registration, copy operations, proxy handling and SetNPC of
// one class, and its second argument becomes the result of GetCommandType. Execute is left out, so
// another class made this way needs its own definition below or it will not link.
TS_IMPLEMENT_INFOCOMMAND_NPCFATE(KillNPC, gEInfoCommand_KillNPC)
TS_IMPLEMENT_INFOCOMMAND_NPCFATE(RemoveNPC, gEInfoCommand_RemoveNPC)

#undef TS_IMPLEMENT_INFOCOMMAND_NPCFATE

bool gCInfoCommandKillNPC::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // A state that does not start ends the command before the name is resolved, so neither the
    // victim nor the quests are touched.
    if (!StartNPCCommandState(*this, a_bResumed))
        return true;
    // The script is given a geometry entity. When the proxy yields none, the return below comes
    // before CloseKillQuestsOf, so the kill quests for that name stay as they are.
    eCGeometryEntity * pVictim = GetEntityProxy1(a_RuntimeInfo).GetGeometryEntity();
    if (!pVictim)
        return true;
    eCScriptProxyScript const Kill{bCString("Kill")};
    // The victim goes in second, with null ahead of it. The cast makes the closing zero a
    // pointer-sized integer instead of a plain int; keep it when changing the call.
    Kill(nullptr, pVictim, static_cast<std::intptr_t>(0));
    // Works from the property's text, so it does not depend on what the script has done to
    // pVictim.
    CloseKillQuestsOf(m_strNPC);
    return true;
}

bool gCInfoCommandRemoveNPC::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // Taken out of the world without a death script.
    if (!StartNPCCommandState(*this, a_bResumed))
        return true;
    // A plain entity is enough here, whereas KillNPC asks for a geometry entity. With none found,
    // the kill quests are left alone too.
    eCEntity * pEntity = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    if (!pEntity)
        return true;
    pEntity->Kill();
    // Needs only m_strNPC; pEntity is not used again once Kill() has run on it. Keep it that way
    // if more work is added after the removal.
    CloseKillQuestsOf(m_strNPC);
    return true;
}

// --- MoveTo --------------------------------------------------------------------------

gCInfoCommandMoveTo::gCInfoCommandMoveTo() = default;

gCInfoCommandMoveTo::gCInfoCommandMoveTo(gCInfoCommandMoveTo const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    m_Proxy1 = a_Source.m_Proxy1;
    // The two proxies travel together, because the second may have been resolved relative to the
    // first, as GetEntityProxy2 shows.
    m_Proxy2 = a_Source.m_Proxy2;
}

gCInfoCommandMoveTo & gCInfoCommandMoveTo::operator=(gCInfoCommandMoveTo const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
        m_Proxy2 = a_Source.m_Proxy2;
    }
    return *this;
}

gCInfoCommandMoveTo::~gCInfoCommandMoveTo() = default;

gEInfoCommand gCInfoCommandMoveTo::GetCommandType()
{
    return gEInfoCommand_MoveTo;
}

eCEntityProxy & gCInfoCommandMoveTo::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

eCEntityProxy & gCInfoCommandMoveTo::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // A second proxy that already holds an entity is returned at once, without resolving Entity1.
    if (m_Proxy2.GetEntity())
        return m_Proxy2;
    // Who the partner is depends on Entity1, so that name is resolved first and its entity,
    // possibly null, is handed on. With Entity1 naming one speaker and Entity2 empty, the first
    // speaker's entity goes in and the proxy of the other speaker comes out.
    return g_ResolveInfoCommandPartnerProxy(m_Proxy2, m_strEntity2, GetEntityProxy1(a_RuntimeInfo).GetEntity(),
                                            a_RuntimeInfo);
}

void gCInfoCommandMoveTo::ResetProxies()
{
    Invalidate();
}

void gCInfoCommandMoveTo::Invalidate()
{
    // Clearing only this one would let GetEntityProxy2 go on returning the old partner through its
    // early return, even after Entity1 had been resolved to someone else.
    m_Proxy1.Clear();
    m_Proxy2.Clear();
}

bool gCInfoCommandMoveTo::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    if (!StartNPCCommandState(*this, a_bResumed))
        return true;
    eCGeometryEntity * pMover  = GetEntityProxy1(a_RuntimeInfo).GetGeometryEntity();
    eCGeometryEntity * pTarget = GetEntityProxy2(a_RuntimeInfo).GetGeometryEntity();
    // Both ends are needed before anything changes, so a missing target leaves the mover, its body
    // and its path as they were.
    if (!pMover || !pTarget)
        return true;
    // A copy: the target may be the mover's own parent or child.
    bCMatrix const matWorld = pTarget->GetWorldMatrix();
    pMover->SetToWorldMatrix(matWorld);
    // The body gets the same stored matrix as the entity, not a fresh reading of the target. Say
    // the mover stands at x = 10 and the target is its child at x = 12: the mover goes to 12 and
    // carries the child on to 14, so reading the target again would put the body 2 units away from
    // its entity.
    if (auto * pBody = g_InfoCommandComponentOf<eCRigidBodyBase_PS>(pMover))
        pBody->SetPose(matWorld);
    // A path planned from the old place no longer fits after the jump, so the reset follows the
    // move. A mover without navigation just keeps its new pose.
    if (auto * pNavigation = g_InfoCommandComponentOf<gCNavigation_PS>(pMover))
        pNavigation->Reset(TSTrue, TSTrue, TSTrue);
    return true;
}

// Does not check that either name can be found; the test of both pointers in Execute covers that
// at run time.
bool gCInfoCommandMoveTo::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandMoveTo::SetEntity1(bCString const & a_strValue)
{
    SetNPCCommandString(*this, m_strEntity1, "Entity1", a_strValue);
}

// The literal has to match the second registered name; with "Entity1" here the notifications would
// name the wrong property.
void gCInfoCommandMoveTo::SetEntity2(bCString const & a_strValue)
{
    SetNPCCommandString(*this, m_strEntity2, "Entity2", a_strValue);
}
