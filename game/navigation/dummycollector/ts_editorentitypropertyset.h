#ifndef TS_GAME_EDITORENTITYPROPERTYSET_H_INCLUDED
#define TS_GAME_EDITORENTITYPROPERTYSET_H_INCLUDED

// gCEditorEntityPropertySet: the game's editor component (type 25). A dummy
// visual adds it to the game entity the dummy stands for, so that the dummy
// collector hears when that entity goes (Destroy: RemoveEntity) and when it
// moves (OnUpdatedWorldMatrix). No properties of its own; version 1.
//
// An entity drops its components before it destroys them, so the entity is
// already gone when Destroy runs for a component of a destroyed entity; the
// collector hears of it when the component is let go (SetEntity) as well.

#include "engine/components/scene/propertysets/ts_editorentitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCEditorEntityPropertySet : public eCEditorEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCEditorEntityPropertySet, eCEditorEntityPropertySet,
                           eEPropertySetType_EditorEntityPropertySet)

public:
    gCEditorEntityPropertySet();
    gCEditorEntityPropertySet(gCEditorEntityPropertySet const & a_Source);
    gCEditorEntityPropertySet & operator=(gCEditorEntityPropertySet const & a_Source);
    ~gCEditorEntityPropertySet() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    // The dummy collector forgets the entity (when there is one), then the
    // base's destroy.
    void   Destroy() override;
    TSBool IsEditorRelevant() const override; // false
    // The dummy collector's collections follow the entity; nothing while
    // the collector module is absent.
    void OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld) override;
    // An entity that lets the component go (it is removed, or the entity is
    // destroyed and drops its components before they are destroyed) leaves
    // the collections too: nothing may keep pointing at it.
    void SetEntity(eCEntity * a_pEntity) override;

protected:
    void Invalidate() {}
};

#endif
