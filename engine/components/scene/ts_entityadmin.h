#ifndef TS_ENTITYADMIN_H_INCLUDED
#define TS_ENTITYADMIN_H_INCLUDED

// eCEntityAdmin: deletes the entities killed during a frame once the frame's
// processing is over. Killing an entity only marks it and puts it on the
// admin's list; KillEntities works the list off from its end. Callbacks hear
// of every entity before it is deleted.
//
// For now only the killed list and the callbacks exist; the per-frame
// processing of the processing range and the statistics come with the scene
// admin's full build.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "engine_export.h"

class eCEntity;

class ENGINE_EXPORT eCEntityAdmin
{
public:
    typedef bool (*eFKilledEntityCallback)(eCEntity * a_pEntity);

public:
    eCEntityAdmin();
    ~eCEntityAdmin();
    eCEntityAdmin(eCEntityAdmin const &)             = delete;
    eCEntityAdmin & operator=(eCEntityAdmin const &) = delete;

public:
    // Appends the entity to the killed list.
    void AddKilledEntity(eCEntity * a_pEntity);
    // For an entity marked killed: its last occurrence leaves the list (the
    // last entry takes its place).
    void RemoveEarlyKilledEntity(eCEntity * a_pEntity);
    // Before an entity is deleted: the callbacks, then it leaves the killed
    // list and its parent (which normally deletes it).
    void NotifyDeleteEntities(eCEntity * a_pEntity);
    // Deletes the killed entities, from the end of the list; empties it.
    void KillEntities();
    // Adds the callback unless it is there, or (a_bRemove) removes it.
    void SetKilledEntityCallback(eFKilledEntityCallback a_pfnCallback, TSBool a_bRemove);

private:
    bTPtrArray<eCEntity *>             m_arrKilled;
    bTValArray<eFKilledEntityCallback> m_arrCallbacks;
};

#endif
