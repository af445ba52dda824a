#ifndef TS_COMBATSPECIES_H_INCLUDED
#define TS_COMBATSPECIES_H_INCLUDED

// gCCombatSpecies: how one kind of fighter fights, one document (raw file
// "<name>.xcs" in "#K4:/data/raw/library/combatspecies/", compiled in the
// combat library). It holds its body radii, fist items and the names of its
// stumble, jump-back and strafe moves, and three ordered lists, each holding
// one reference per element: styles, moves and fight AIs. Adding a style or
// a move takes it out of the species it was in and points it at this one.
// Elements are found by name without regard to case (the first match), by
// pointer from the end of the list, and by index (null outside the list).
//
// Ownership: when the species lets an element go (removal, emptying,
// Destroy, a reload, its destructor) an element whose back pointer names it
// gets a null back pointer; elements that a copy shares with its source
// therefore never name a species that is gone. A running move that keeps a
// style holds its own reference on it.
//
// Compiled form: the properties, then u16 1 and three counted lists (u32
// count, then the objects as whole property objects) of styles, moves and
// fight AIs. A count beyond the bytes left or above 65,536 fails the read
// with a fault report before anything is made; an object of an unknown or
// wrong class is dropped; reading appends.
//
// Raw form: the root carries the properties; one child per element tagged
// "S_", "M_" or "AI_" and its name. Reading ignores the tags and goes by each
// child's "ClassName".

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game/combat/ts_combatenums.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

#include <vector>

class gCCombatAI;
class gCCombatMove;
class gCCombatSpecies;
class gCCombatStyle;
class gCCombatObject;
class bCPropertyObjectTypeBase;

// The values of the editor view's three "New:" entries: the species a new
// element joins. Never stored.
struct gSNewCombatStyleProperty
{
    gCCombatSpecies * m_pSpecies = nullptr;
};
struct gSNewCombatMoveProperty
{
    gCCombatSpecies * m_pSpecies = nullptr;
};
struct gSNewCombatAIProperty
{
    gCCombatSpecies * m_pSpecies = nullptr;
};

class GAME_EXPORT gCCombatSpecies : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatSpecies, eCDocObject)

public:
    // The most elements one stored list may count.
    static constexpr TSU32 ms_u32MaxListCount = 65536;

public:
    gCCombatSpecies();
    // The title and the properties; the lists share the source's elements
    // (each list takes its own references; the back pointers stay).
    gCCombatSpecies(gCCombatSpecies const & a_Source);
    gCCombatSpecies & operator=(gCCombatSpecies const & a_Source);
    ~gCCombatSpecies() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool   OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override; // the lists filled with clones
    bEResult PostInitializeProperties() override;                // HitSufferRadius 100
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    // The editor view: an entry per style, move and fight AI, then the
    // three "New:" entries (ts_combatspecies_nativeproperties.cpp).
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    // Every move's dependencies, in list order.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

public:
    static bCString         GetClassRawExt();  // ".xcs"
    static bCString         GetClassRawPath(); // "#K4:/data/raw/library/combatspecies/"
    static bCString const & GetRawFileExtension();
    // A document of another class is released and null returned.
    static gCCombatSpecies * LoadRaw(bCString const & a_strFile);
    static gCCombatSpecies * LoadBinary(bCIStream & a_Stream);

    // What a "New:" entry offers: every registered class derived from the
    // base (a style, move or fight-AI class), its name without the base's
    // name in front ("gCCombatStyleMelee" gives "Melee").
    static void GetNewElementChoices(bCPropertyObjectTypeBase const & a_Base, bTObjArray<bCString> & a_arrChoices);
    // A new element of the class base + choice (the last choice equal to the
    // text without regard to case), added to its list; false when the text
    // names no choice.
    TSBool AddNewElement(bCPropertyObjectTypeBase const & a_Base, bCString const & a_strChoice);

public:
    bCString GetName() const { return GetFileTitleA(); }

    // Inline: the style choice walks the styles on every call.
    TSI32           GetStyleCount() const { return static_cast<TSI32>(m_arrStyles.size()); }
    TSI32           GetMoveCount() const;
    TSI32           GetFightAICount() const;
    gCCombatStyle * GetStyleAt(TSI32 a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < GetStyleCount() ? m_arrStyles[static_cast<std::size_t>(a_iIndex)] : nullptr;
    }
    gCCombatMove *  GetMoveAt(TSI32 a_iIndex) const;
    gCCombatAI *    GetFightAIAt(TSI32 a_iIndex) const;
    gCCombatStyle * GetStyle(bCString const & a_strName) const;
    gCCombatMove *  GetMove(bCString const & a_strName) const;
    gCCombatAI *    GetFightAI(bCString const & a_strName) const;
    TSI32           GetStyleIndex(bCString const & a_strName) const;
    TSI32           GetMoveIndex(bCString const & a_strName) const;
    TSI32           GetFightAIIndex(bCString const & a_strName) const;
    TSI32           GetStyleIndex(gCCombatStyle const * a_pStyle) const;
    TSI32           GetMoveIndex(gCCombatMove const * a_pMove) const;
    TSI32           GetFightAIIndex(gCCombatAI const * a_pFightAI) const;
    // The move named by the property of a stumble, jump-back or strafe key
    // (24 to 37); null for every other key.
    gCCombatMove * GetMove(gECombatMove a_enuMove) const;

    void AddStyle(gCCombatStyle * a_pStyle);
    void AddMove(gCCombatMove * a_pMove);
    void AddFightAI(gCCombatAI * a_pFightAI);
    void RemoveStyle(gCCombatStyle * a_pStyle);
    void RemoveMove(gCCombatMove * a_pMove);
    void RemoveFightAI(gCCombatAI * a_pFightAI);

public:
    TS_COMPONENT_PROPERTY(TSF32, HitSufferRadius, m_fHitSufferRadius)
    TS_COMPONENT_PROPERTY(TSF32, MeleeDistanceRadius, m_fMeleeDistanceRadius)
    TS_COMPONENT_PROPERTY(bool, CanStrafe, m_bCanStrafe)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, LeftFistItem, m_LeftFistItem)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, RightFistItem, m_RightFistItem)
    TS_COMPONENT_PROPERTY(bCString, Stumble, m_strStumble)
    TS_COMPONENT_PROPERTY(bCString, StumbleLight, m_strStumbleLight)
    TS_COMPONENT_PROPERTY(bCString, StumbleHeavy, m_strStumbleHeavy)
    TS_COMPONENT_PROPERTY(bCString, StumbleOverlay, m_strStumbleOverlay)
    TS_COMPONENT_PROPERTY(bCString, StumbleOverlayLight, m_strStumbleOverlayLight)
    TS_COMPONENT_PROPERTY(bCString, StumbleOverlayHeavy, m_strStumbleOverlayHeavy)
    TS_COMPONENT_PROPERTY(bCString, StumbleBack, m_strStumbleBack)
    TS_COMPONENT_PROPERTY(bCString, StumbleDown, m_strStumbleDown)
    TS_COMPONENT_PROPERTY(bCString, StumbleDownBack, m_strStumbleDownBack)
    TS_COMPONENT_PROPERTY(bCString, StumbleDead, m_strStumbleDead)
    TS_COMPONENT_PROPERTY(bCString, StumbleDeadBack, m_strStumbleDeadBack)
    TS_COMPONENT_PROPERTY(bCString, JumpBack, m_strJumpBack)
    TS_COMPONENT_PROPERTY(bCString, StrafeLeft, m_strStrafeLeft)
    TS_COMPONENT_PROPERTY(bCString, StrafeRight, m_strStrafeRight)

protected:
    void Invalidate() {}

private:
    void RemoveAllElements();
    void ShareElementsOf(gCCombatSpecies const & a_Source);
    // Takes an element read or made for the species (with its reference):
    // into the list of its kind, or released when it is of none.
    void AdoptElement(gCCombatObject * a_pObject);

    TSF32                 m_fHitSufferRadius     = 0.0f;
    TSF32                 m_fMeleeDistanceRadius = 0.0f;
    bool                  m_bCanStrafe           = false;
    eCTemplateEntityProxy m_LeftFistItem;
    eCTemplateEntityProxy m_RightFistItem;
    bCString              m_strStumble;
    bCString              m_strStumbleLight;
    bCString              m_strStumbleHeavy;
    bCString              m_strStumbleOverlay;
    bCString              m_strStumbleOverlayLight;
    bCString              m_strStumbleOverlayHeavy;
    bCString              m_strStumbleBack;
    bCString              m_strStumbleDown;
    bCString              m_strStumbleDownBack;
    bCString              m_strStumbleDead;
    bCString              m_strStumbleDeadBack;
    bCString              m_strJumpBack;
    bCString              m_strStrafeLeft;
    bCString              m_strStrafeRight;

    std::vector<gCCombatStyle *> m_arrStyles;
    std::vector<gCCombatMove *>  m_arrMoves;
    std::vector<gCCombatAI *>    m_arrFightAIs;
};

#endif
