#ifndef TS_INTERACTIONADMIN_H_INCLUDED
#define TS_INTERACTIONADMIN_H_INCLUDED

// gCInteractionAdmin: the interaction components whose entities are inside
// the processing range, listed by use type so that combat, focus and HUD
// code walk them (all, or one use type) without searching the scene. The
// list is intrusive: each component carries its previous and next links,
// which join all listed components into one list ordered by use type,
// newest first within a type; the admin keeps one head per use type and
// owns no memory, so listing and unlisting never allocate. A component
// remembers the use type it was listed under, and is unlisted under that
// type; a use type outside 0-69 is never listed (a fault line, once).
//
// The game's admin is made on first use (GetInstance) and never destroyed;
// it is no module and hears no module messages. Invalidate (a new game)
// clears the links of every listed component and then the heads. Read the
// list only through gCIterator:
//     for (gCInteractionAdmin::gCIterator it(gEInteractionUseType_NPC); it.IsValid(); ++it)
//         Use(*it);
// Main thread only.

#include "engine/core/ts_enginecomponentbase.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game_export.h"

class GAME_EXPORT gCInteractionAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInteractionAdmin, eCEngineComponentBase)

public:
    // The game's admin, made on the first call with all heads empty.
    static gCInteractionAdmin & GetInstance();

    gCInteractionAdmin();
    // The base's state and the 70 heads.
    gCInteractionAdmin(gCInteractionAdmin const & a_Source);
    gCInteractionAdmin & operator=(gCInteractionAdmin const & a_Source);
    ~gCInteractionAdmin() override;

public:
    // Lists the component under its use type; always true.
    TSBool AddInteractionInROI(gCInteraction_PS * a_pInteraction);
    // Unlists it (nothing when it is not listed); always true.
    TSBool RemoveInteractionInROI(gCInteraction_PS * a_pInteraction);
    // Clears every listed component's links, then the heads.
    void Invalidate();

    class GAME_EXPORT gCIterator
    {
    public:
        // Every listed component, in list order.
        gCIterator();
        // The components of one use type, newest first; a filter outside
        // 0-69 is invalid at once.
        explicit gCIterator(gEInteractionUseType a_enuUseType);

        TSBool              IsValid() const { return m_pCurrent != nullptr; }
        gCInteraction_PS *& operator*() { return m_pCurrent; }
        // Past the run of its use type the iterator is invalid.
        gCIterator & operator++()
        {
            if (m_pCurrent)
            {
                gCInteraction_PS * pNext = m_pCurrent->GetNextListed();
                if (m_iUseType != gEInteractionUseType_Count && pNext && pNext->GetListedUseType() != m_iUseType)
                    pNext = nullptr;
                m_pCurrent = pNext;
            }
            return *this;
        }
        gCIterator operator++(int);
        // The current components only, not the filters.
        TSBool operator==(gCIterator const & a_Other) const { return m_pCurrent == a_Other.m_pCurrent; }
        TSBool operator!=(gCIterator const & a_Other) const { return m_pCurrent != a_Other.m_pCurrent; }

    private:
        gCInteraction_PS * m_pCurrent = nullptr;
        TSI32              m_iUseType = gEInteractionUseType_Count;
    };

protected:
    gCInteraction_PS * GetFirstInteractionInROI(gEInteractionUseType a_enuUseType) const;
    gCInteraction_PS * GetFirstInteractionInROI() const;
    gCInteraction_PS * GetNextInteractionInROI(gCInteraction_PS * a_pInteraction) const;

private:
    gCInteraction_PS * m_arrHeads[gEInteractionUseType_Count] = {};
};

#endif
