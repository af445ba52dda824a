#ifndef TS_DUMMYCOLLECTORENTITY_H_INCLUDED
#define TS_DUMMYCOLLECTORENTITY_H_INCLUDED

// gCDummyCollectorEntity: the entity dummies of the navigation view, one
// box ("DummyEntity") over each game entity the component collectors
// reference: red for an entity with a label component, else blue. The box
// is 50 across, turned like the entity and 100 above its origin, under the
// collector's root "gCDummyCollectorEntity_Root".

#include <unordered_map>
#include <vector>

#include "game/navigation/dummycollector/ts_dummycollectorbase.h"

class GAME_EXPORT gCDummyCollectorEntity : public gCDummyCollectorBase
{
public:
    explicit gCDummyCollectorEntity(eCDynamicEntity * a_pRoot);
    ~gCDummyCollectorEntity() override;

public:
    bEResult Collect(eCDynamicEntity & a_Entity) override; // success
    bEResult Collect(bCBox const & a_Box) override;        // success
    // Makes the entity's dummy unless it has one.
    bEResult          Apply(eCDynamicEntity & a_Entity) override;
    bEResult          Apply(bCBox const & a_Box) override; // success
    bEResult          Apply() override;                    // success
    bEResult          UpdateCollection(eCDynamicEntity & a_Entity) override;
    bEResult          UpdateCollection() override;
    bEResult          ClearCollection() override;
    bEResult          RemoveFromCollection(eCDynamicEntity & a_Entity) override;
    TSU32             GetReferencedEntitiesCount() const override;
    eCDynamicEntity * GetReferencedEntityAt(TSU32 a_u32Index) const override;
    TSBool            IsInUpdateCollection() const override { return TSFalse; }

    // The entity's dummy; null when none.
    eCDynamicEntity * GetEntityDummy(eCDynamicEntity const & a_Entity) const;
    eCEntity *        GetRoot() const { return m_Root.GetEntity(); }
    TSF32             GetDummyScale() const { return m_fDummyScale; }

private:
    eCDynamicEntity * EnsureRoot();
    bCMatrix          DummyMatrix(eCDynamicEntity const & a_Entity) const;

    struct SPair
    {
        eCDynamicEntity * m_pEntity;
        eCDynamicEntity * m_pDummy;
    };

    eCEntityProxy                                      m_Root;
    std::vector<SPair>                                 m_arrPairs;
    std::unordered_map<eCDynamicEntity const *, TSI32> m_mapPairs;
    TSF32                                              m_fDummyScale = 50.0f;
};

#endif
