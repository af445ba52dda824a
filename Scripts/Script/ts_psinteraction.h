#ifndef TS_PSINTERACTION_H_INCLUDED
#define TS_PSINTERACTION_H_INCLUDED

// PSInteraction: the scripting library's wrapper of an entity's interaction
// component: its use type (a gEInteractionUseType value), the anchor point
// it belongs to, the character using it, and whether it biases a user's
// ground; for a character, what it interacts with now (GetCurrentTarget).
// IsValid tells whether the entity carries the component; without it the
// use type is 0, anchor, user and target None, the bias false.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "script_export.h"

class gCInteraction_PS;
class gCScriptProxyAIFunction;
class Template;

class SCRIPT_EXPORT PSInteraction
{
public:
    explicit PSInteraction(Entity const & a_Entity);
    PSInteraction(PSInteraction const &)             = delete;
    PSInteraction & operator=(PSInteraction const &) = delete;

public:
    bool               IsValid() const { return m_pComponent != nullptr; }
    gCInteraction_PS * GetComponent() const { return m_pComponent; }

    int    GetUseType() const;
    Entity GetAnchorPoint() const;
    Entity GetCurrentUser() const;
    bool   GetGroundBias() const;
    // Whether one of its slots holds nothing; a new entity of the template
    // attached to the first slot that takes it (None when none does).
    bool HasFreeSlot() const;
    // Whether a slot would take an item of the template.
    bool   CanAttachToSlot(Template const & a_Template) const;
    Entity AttachToSlot(Template const & a_Template);
    int    GetInteractionCounter() const;
    void   SetInteractionCounter(int a_iCounter);
    // The name the focus shows for the entity; empty without the component.
    bCUnicodeString GetFocusName() const;
    // What a test set, else the component's current target.
    Entity GetCurrentTarget() const;
    // Who the object belongs to (Owner); None without one.
    Entity GetOwner() const;
    void   SetOwner(Entity const & a_Owner);
    // What the focus names the object by (gEFocusNameType: Entity 1,
    // Center 4); 0 without the component, where setting does nothing.
    int  GetFocusNameType() const;
    void SetFocusNameType(int a_iType);

    // --- test controls ------------------------------------------------------------------------------
    static void SetCurrentTarget(Entity const & a_User, Entity const & a_Target);
    static void ForgetCurrentTargets();
    // The name of the AI state to run at this point ("" for none), and
    // whether a script library registers that state.
    bCString GetRoutineTask() const;
    bool     HasRegisteredRoutineTask() const;
    // Whether this point is free for the entity as a destination: nobody
    // uses it, or the entity itself does (false without the component).
    bool IsFreeDestination(Entity const & a_User) const;
    // The entity of this component begins (or ends) its interaction with a
    // point; false when it cannot (no component, no fitting interaction).
    // A beginning is logged ("BeginInteraction:self:point").
    bool BeginInteraction(Entity const & a_Point);
    // The same with the point's interactions of one type only (a
    // gEInteractionType value: a spell cast at an object begins its magic
    // one); logged alike.
    bool BeginInteraction(Entity const & a_Point, int a_iType);
    // Whether this entity could begin an interaction with the object now
    // (the object's admission test); false without the component.
    bool CanInteractWith(Entity const & a_Object) const;
    // The same asked of the object's interactions of one type only.
    bool CanInteractWith(Entity const & a_Object, int a_iType) const;
    // How many interaction slots the object has; 0 without the component.
    int  GetSlotCount() const;
    bool EndInteraction();

    // --- the interaction this character runs now (ts_psinteractioncurrent.cpp) ---
    // The AI functions of the chosen interaction before and during the use
    // (handles that name no function without a current interaction), and
    // the integer it began with (0 without one).
    gCScriptProxyAIFunction GetCurrentPreInteractScript() const;
    gCScriptProxyAIFunction GetCurrentInteractScript() const;
    int                     GetCurrentIntParam() const;
    // The object whose interaction slot holds this entity (an item on an
    // altar), None when it hangs in none.
    Entity GetSlotAttachedTo() const;
    bool   IsAttachedToSlot() const { return GetSlotAttachedTo() != None; }

    // --- items and their use (ts_psinteractionuse.cpp) ---
    // The interaction component of an item template (what a stack holds);
    // the wrapper then names no entity.
    explicit PSInteraction(Template const & a_Template);
    // Whether one of its interactions is of that type (a gEInteractionType
    // value); false without the component.
    bool HasInteractionOfType(int a_iType) const;
    // This character uses the stack of its inventory: it begins the
    // inventory-use interaction of the stack's item with the stack index as
    // the interaction's integer (the item's use runs as that interaction's
    // functions). False for an index naming no stack, an item without such
    // an interaction, or a user the interaction does not admit. Logged
    // ("PlayerUseStack:self:index").
    bool PlayerUseStack(int a_iStack);
    // The player uses what lies in the quick slot (the quick bar's are 2
    // to 9): it begins the quick-use interaction of the slot's item with the
    // slot as the interaction's integer, as the quick-use functions expect.
    // False for a slot holding no stack, an item without such an
    // interaction, or a user the interaction does not admit. Logged
    // ("PlayerUseQuickSlot:self:slot").
    bool PlayerUseQuickSlot(int a_iSlot);

private:
    Entity             m_Entity;
    gCInteraction_PS * m_pComponent;
};

#endif
