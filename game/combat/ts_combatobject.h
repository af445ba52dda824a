#ifndef TS_COMBATOBJECT_H_INCLUDED
#define TS_COMBATOBJECT_H_INCLUDED

// gCCombatObject: the reference-counted base of the combat styles, moves and
// fight AIs of a combat species, with the properties "Name" and "Template"
// (group "Misc"). Elements are found by Name without regard to case.
//
// In a species' raw file an element may name a sibling element as its
// Template: reading starts from that sibling's values (recursively, so a
// template may have a template of its own) and then reads the element's own
// attributes over them. A chain that comes back to an element already on it,
// or that is deeper than 64 steps, stops there with a fault report; the
// element keeps what the chain gave up to that point. Writing reduces the
// element against its template element: attributes of equal value go,
// children are reduced the same way and go when they are left empty, and
// "ClassName" is set again. The compiled form is the reference-counted
// base's own block (u16 1) behind the properties.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class bCXMLParserNode;

class GAME_EXPORT gCCombatObject : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatObject, bCObjectRefBase)

public:
    // The most template steps a raw element may follow.
    static constexpr TSI32 ms_iMaxTemplateDepth = 64;

public:
    gCCombatObject();
    gCCombatObject(gCCombatObject const & a_Source);
    gCCombatObject & operator=(gCCombatObject const & a_Source);
    ~gCCombatObject() override;

public:
    // False, and nothing read, for an element of another class.
    TSBool Deserialize(bCXMLParserNode * a_pNode) override;
    TSBool Serialize(bCXMLParserNode * a_pNode) override;

public:
    TS_COMPONENT_PROPERTY(bCString, Name, m_strName)
    TS_COMPONENT_PROPERTY(bCString, Template, m_strTemplate)

private:
    struct SChain;
    TSBool DeserializeChain(bCXMLParserNode * a_pNode, SChain & a_Chain);

    bCString m_strName;
    bCString m_strTemplate;
};

#endif
