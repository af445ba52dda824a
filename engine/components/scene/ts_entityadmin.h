#ifndef TS_ENTITYADMIN_H_INCLUDED
#define TS_ENTITYADMIN_H_INCLUDED

// eCEntityAdmin: the two per-frame duties of the scene that belong to no one
// entity. Its processible (bucket 32, application-flag mask 16) moves the
// processing range to the current camera during the frame's processing;
// KillEntities, called once the frame's processing is over, deletes the
// entities killed during the frame. Killing an entity only marks it and
// puts it on the admin's list. Callbacks hear of every entity before it is
// deleted.
//
// KillEntities takes the list as it stands and works it off from its end;
// entities killed meanwhile (by a callback or by a deletion) go onto a
// fresh list for the next call, so that none is dropped. A KillEntities
// reached from inside another does nothing.
//
// Beside the two lists the admin counts how often each entity stands on
// them, so that asking for an entity that is on neither (every deleted
// entity is asked for again as it is destroyed) costs no search.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_runswitches.h"
#include "engine_export.h"

class eCEntity;

class ENGINE_EXPORT eCEntityAdmin
{
public:
    typedef bool (*eFKilledEntityCallback)(eCEntity * a_pEntity);

    struct eSEntityStatistics
    {
        TSU32 m_u32KilledLastFrame; // kills since the last OnProcess
        TSU64 m_u64Process;         // only reset
        TSU64 m_u64Collect;         // performance-counter ticks of the range move
    };

    // The processible that runs OnProcess of its admin each frame.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 32;
        static constexpr TSU32 ms_u32Mask    = 16;

        CProcessor() : m_pAdmin(nullptr) {}
        ~CProcessor() override = default;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

        eCEntityAdmin * m_pAdmin;
    };

public:
    // Empty lists, statistics zero, processing disabled; the processible is
    // linked and registered with the processor.
    eCEntityAdmin();
    // The processible leaves the processor.
    ~eCEntityAdmin();
    eCEntityAdmin(eCEntityAdmin const &)             = delete;
    eCEntityAdmin & operator=(eCEntityAdmin const &) = delete;

public:
    // Statistics zero, processing disabled, the callbacks forgotten.
    bEResult Create();
    void     Invalidate();
    // Empties the killed list, then as Invalidate.
    void Destroy();

    // Every write raises the switches' count (engine/core/ts_runswitches.h).
    void EnableProcessing(TSBool a_bEnable)
    {
        m_bProcessingEnabled = a_bEnable;
        g_RaiseRunSwitchChanges();
    }
    TSBool IsProcessingEnabled() const { return m_bProcessingEnabled; }

    eSEntityStatistics const & GetStatistics() const { return m_Statistics; }
    CProcessor const &         GetProcessor() const { return m_Processor; }

    // Appends the entity to the killed list and counts it.
    void AddKilledEntity(eCEntity * a_pEntity);
    // For an entity marked killed: its last occurrence leaves the list (the
    // last entry takes its place).
    void RemoveEarlyKilledEntity(eCEntity * a_pEntity);
    // Before an entity is deleted: the callbacks in registration order, then
    // it leaves the killed list and its parent (which normally deletes it),
    // whose boundary is updated.
    void NotifyDeleteEntities(eCEntity * a_pEntity);
    // Deletes the killed entities, from the end of the list.
    void KillEntities();
    // Adds the callback unless it is there, or (a_bRemove) removes its last
    // occurrence.
    void  SetKilledEntityCallback(eFKilledEntityCallback a_pfnCallback, TSBool a_bRemove);
    TSI32 GetKilledEntityCount() const { return m_arrKilled.GetCount() + m_arrWorking.GetCount(); }

    // Resets the statistics and moves the processing range to the current
    // camera.
    void OnProcess();

private:
    struct SListed;

    // Takes the entity's last occurrence out of the list (the last entry
    // takes its place); false when it is not there.
    TSBool RemoveLast(bTPtrArray<eCEntity *> & a_arrList, eCEntity * a_pEntity);
    // The entries of the list leave the counts; the list is emptied.
    void ForgetAll(bTPtrArray<eCEntity *> & a_arrList);

    CProcessor                         m_Processor;
    bTPtrArray<eCEntity *>             m_arrKilled;
    bTValArray<eFKilledEntityCallback> m_arrCallbacks;
    eSEntityStatistics                 m_Statistics;
    TSBool                             m_bProcessingEnabled;
    // The list KillEntities is working off.
    bTPtrArray<eCEntity *> m_arrWorking;
    TSBool                 m_bKilling;
    // How often each entity stands on the two lists together.
    SListed * m_pListed;
};

#endif
