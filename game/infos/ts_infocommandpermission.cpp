/*
 * Switches a permission flag on an entity's dialogue component, with one command class for each
 * flag. A single macro writes the members of all these classes, so a change to it reaches every
 * one of them. Execute starts the script state unless resumed, resolves Entity1 through m_Target,
 * fetches the component with g_InfoCommandDialogOf and hands m_bFlag to the matching setter. A
 * state that does not start, or an entity without a dialogue component, leaves the flag unwritten,
 * and Execute returns true all the same. IsValid passes the entity name and the message string to
 * a shared check.
 */
#include "game/infos/ts_infocommandpermission.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/interaction/ts_dialog_ps.h"

// FLAG is pasted into the class and setter names and, as text, into the property name, so one
// spelling has to fit them all. With MobEnabled the class is gCInfoCommandSetMobEnabled, the
// property is "MobEnabled", the component call is SetMobEnabled(m_bFlag) and the check is labelled
// "SetMobEnabled". The flag is passed on as it stands, so the same command grants with true and
// withdraws with false. m_Target is not a registered property and is therefore assigned by hand
// after CopyFrom. Both property setters write between the Enter and Exit notifications, which must
// name the same property.
#define TS_IMPLEMENT_INFOCOMMAND_PERMISSION(FLAG, TYPE)                                                                \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSet##FLAG, gCInfoCommand)                                      \
    {                                                                                                                  \
        TS_PROPERTY_MEMBER(gCInfoCommandSet##FLAG, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);        \
        TS_PROPERTY_MEMBER(gCInfoCommandSet##FLAG, m_bFlag, #FLAG, "", "", bEPropertyType_Default, 0);                 \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommandSet##FLAG::gCInfoCommandSet##FLAG() = default;                                                        \
                                                                                                                       \
    gCInfoCommandSet##FLAG::gCInfoCommandSet##FLAG(gCInfoCommandSet##FLAG const & a_Source) : gCInfoCommand()          \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
        m_Target = a_Source.m_Target;                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommandSet##FLAG & gCInfoCommandSet##FLAG::operator=(gCInfoCommandSet##FLAG const & a_Source)                \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
        {                                                                                                              \
            CopyFrom(a_Source, TSFalse);                                                                               \
            m_Target = a_Source.m_Target;                                                                              \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommandSet##FLAG::~gCInfoCommandSet##FLAG() = default;                                                       \
                                                                                                                       \
    gEInfoCommand gCInfoCommandSet##FLAG::GetCommandType()                                                             \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommandSet##FLAG::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)                             \
    {                                                                                                                  \
        return g_InfoCommandResolveTarget(m_Target, m_strEntity1, a_RuntimeInfo);                                      \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##FLAG::ResetProxies()                                                                        \
    {                                                                                                                  \
        m_Target.Clear();                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##FLAG::Invalidate()                                                                          \
    {                                                                                                                  \
        m_Target.Clear();                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommandSet##FLAG::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)                               \
    {                                                                                                                  \
        if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))                                    \
            return true;                                                                                               \
        if (gCDialog_PS * pDialog = g_InfoCommandDialogOf(GetEntityProxy1(a_RuntimeInfo).GetEntity()))                 \
            pDialog->Set##FLAG(m_bFlag);                                                                               \
        return true;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommandSet##FLAG::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const                        \
    {                                                                                                                  \
        return g_InfoCommandCheckEntity1(a_strMessages, a_Info, m_strEntity1, "Set" #FLAG);                            \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##FLAG::Destroy() {}                                                                          \
                                                                                                                       \
    void gCInfoCommandSet##FLAG::SetEntity1(bCString const & a_strValue)                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);                                                         \
        m_strEntity1 = a_strValue;                                                                                     \
        NotifyPropertyValueChangedExitEx("Entity1", TSFalse);                                                          \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##FLAG::Set##FLAG(bool const & a_bValue)                                                      \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#FLAG, TSFalse);                                                             \
        m_bFlag = a_bValue;                                                                                            \
        NotifyPropertyValueChangedExitEx(#FLAG, TSFalse);                                                              \
    }

namespace
{
    // The entity's dialogue component, when it has one of that class.
    gCDialog_PS * g_InfoCommandDialogOf(eCEntity * a_pEntity)
    {
        // A null entity gives a null set instead of a call through a null pointer, so Execute can
        // pass in whatever the proxy yields. The lookup goes by the dialogue slot alone and
        // returns the general property set type, which does not yet say which class is behind it.
        eCEntityPropertySet * pSet = a_pEntity ? a_pEntity->GetPropertySet(eEPropertySetType_Dialog) : nullptr;
        // The null test must stay on the left, because IsKindOf is called through pSet. For an
        // entity without a dialogue set, pSet is null, the || stops there and nullptr comes back.
        // For a set of an unrelated class the left side is false, IsKindOf answers false, and the
        // result is nullptr again. Classes derived from gCDialog_PS pass. On nullptr, Execute
        // skips the setter and still finishes.
        if (!pSet || !pSet->IsKindOf(&gCDialog_PS::GetThisType()))
            return nullptr;
        // A static_cast makes no check at run time, so this one relies on the IsKindOf test just
        // above; without it, a set of another class would be used as a gCDialog_PS, which is
        // undefined behaviour. Nothing is copied, so the setter acts on the entity's own
        // component.
        return static_cast<gCDialog_PS *>(pSet);
    }
} // namespace

// These expansions stand below the helper because their Execute calls g_InfoCommandDialogOf, and
// names in a macro are looked up where it is expanded, not where it is defined. The macro only
// defines members, so a new permission also needs its class declared beforehand and a setter on
// gCDialog_PS named Set plus the flag. Nothing compares the two arguments: a flag paired with
// another flag's enumerator would still compile, and GetCommandType would then report the wrong
// command.
TS_IMPLEMENT_INFOCOMMAND_PERMISSION(MobEnabled, gEInfoCommand_SetMobEnabled)
TS_IMPLEMENT_INFOCOMMAND_PERMISSION(PartyEnabled, gEInfoCommand_SetPartyEnabled)
TS_IMPLEMENT_INFOCOMMAND_PERMISSION(SlaveryEnabled, gEInfoCommand_SetSlaveryEnabled)
TS_IMPLEMENT_INFOCOMMAND_PERMISSION(TeachEnabled, gEInfoCommand_SetTeachEnabled)
TS_IMPLEMENT_INFOCOMMAND_PERMISSION(TradeEnabled, gEInfoCommand_SetTradeEnabled)

#undef TS_IMPLEMENT_INFOCOMMAND_PERMISSION
