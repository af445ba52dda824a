#ifndef TS_INTERACTION_H_INCLUDED
#define TS_INTERACTION_H_INCLUDED

// gCInteraction: one way of using an interactive object (an NPC using it,
// the player using it, use from the inventory, quick use, magic) with the
// scripts that admit a user and run before, during and after the use. The
// interaction component (gCInteraction_PS) holds its interactions in an
// ordered list, one reference each, and is their interactive object while
// they are in its list. Properties, all of category "Interaction" and
// patchable: "Type", "CanInteractScript", "PreInteractScript",
// "InteractScript", "PostInteractScript". It has no class block of its own
// in streams.
//
// A use: CanInteractWith admits a user (a script routine or interaction
// component, the object free or used by this user, room at the object's
// anchor, the "CanInteractScript"); BeginInteraction makes the user the
// object's current user (not on a template), records target, interaction
// and parameter on the user's component and switches the user's routine to
// "ZS_Interact_PreInteract"; EndInteraction runs "PostInteractScript" and
// clears both sides unless another user holds the object, and always
// answers false. A null user is refused.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game_export.h"

class eCEntity;
class gCInteraction_PS;

enum gEInteractionType : TSI32
{
    gEInteractionType_Interact_NPC        = 0,
    gEInteractionType_Interact_Player     = 1,
    gEInteractionType_InventoryUse_Player = 2,
    gEInteractionType_QuickUse_Player     = 3,
    gEInteractionType_Magic               = 4
};
TS_DECLARE_PROPERTY_ENUM(gEInteractionType)

class GAME_EXPORT gCInteraction : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInteraction, bCObjectRefBase)

public:
    gCInteraction();
    // Every member, the interactive object included.
    gCInteraction(gCInteraction const & a_Source);
    gCInteraction & operator=(gCInteraction const & a_Source);
    ~gCInteraction() override;

public:
    bEResult Create() override;
    // Forgets the interactive object.
    void Destroy() override;

    TSBool CanInteractWith(eCEntity * a_pUser, TSI32 a_iParameter) const;
    TSBool BeginInteraction(eCEntity * a_pUser, TSI32 a_iParameter);
    // Always false: gCInteraction_PS::EndInteraction tells whether a use ended.
    TSBool EndInteraction(eCEntity * a_pUser);

    gCInteraction_PS * GetInteractiveObject() const { return m_pInteractiveObject; }
    // Forgets the interactive object.
    void Invalidate() { m_pInteractiveObject = nullptr; }

public:
    bTPropertyContainer<gEInteractionType> const & GetType() const { return m_enuType; }
    bTPropertyContainer<gEInteractionType> &       AccessType() { return m_enuType; }
    void                                           SetType(bTPropertyContainer<gEInteractionType> const & a_enuValue);
    eCScriptProxyScript const &                    GetCanInteractScript() const { return m_CanInteractScript; }
    eCScriptProxyScript &                          AccessCanInteractScript() { return m_CanInteractScript; }
    void                                           SetCanInteractScript(eCScriptProxyScript const & a_Value);
    gCScriptProxyAIFunction const &                GetPreInteractScript() const { return m_PreInteractScript; }
    gCScriptProxyAIFunction &                      AccessPreInteractScript() { return m_PreInteractScript; }
    void                                           SetPreInteractScript(gCScriptProxyAIFunction const & a_Value);
    gCScriptProxyAIFunction const &                GetInteractScript() const { return m_InteractScript; }
    gCScriptProxyAIFunction &                      AccessInteractScript() { return m_InteractScript; }
    void                                           SetInteractScript(gCScriptProxyAIFunction const & a_Value);
    eCScriptProxyScript const &                    GetPostInteractScript() const { return m_PostInteractScript; }
    eCScriptProxyScript &                          AccessPostInteractScript() { return m_PostInteractScript; }
    void                                           SetPostInteractScript(eCScriptProxyScript const & a_Value);

protected:
    friend class gCInteraction_PS;
    void SetInteractiveObject(gCInteraction_PS * a_pObject) { m_pInteractiveObject = a_pObject; }

private:
    bTPropertyContainer<gEInteractionType> m_enuType;
    eCScriptProxyScript                    m_CanInteractScript;
    gCScriptProxyAIFunction                m_PreInteractScript;
    gCScriptProxyAIFunction                m_InteractScript;
    eCScriptProxyScript                    m_PostInteractScript;
    gCInteraction_PS *                     m_pInteractiveObject = nullptr;
};

#endif
