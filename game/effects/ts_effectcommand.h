#ifndef TS_EFFECTCOMMAND_H_INCLUDED
#define TS_EFFECTCOMMAND_H_INCLUDED

// gCEffectCommand: the base of every effect command, one timed step of an
// effect document (gCEffectCommandSequence2). A command is shared by every
// running effect of its sequence and never changes while effects run: all
// that differs between runs lives in the record (gSEffectCommandInstance)
// the running effect (gCEffect) hands to each call.
//
// Process drives one record: a finished record (state 2) answers false and
// calls nothing; before the effect's clock reaches TimeOffset (or when
// either is not a number) nothing happens; the first step at or after it
// calls OnStart (state 1), every step while running calls OnProcess, and
// OnProcess answering false calls OnStop (state 2). Stop calls OnStop on a
// running record only and leaves its state.
//
// gCEffectCommandEntity: the base of the commands that spawn and kill
// entities. Spawn places a new entity from a template at the effect's
// target (its world matrix or one of its bones) or at the effect's matrix,
// files it in the effect's map under an index and keeps or kills it; Kill,
// KillRange and KillAll decay or kill what the map names and remove the
// entries (an entry whose entity is gone is removed without a call).
//
// Stored form: the property-object form with class version 1; a class that
// adds no block of its own writes the reference-counted base's u16 1.

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

class bCMatrix;
class bCMotion;
class eCEntity;
class eCTemplateEntity;
class gCEffect;
class gCEffectCommand;
template <typename T> class bTObjArray;

// Where a spawned entity or a sound is placed and what it follows.
enum gEEffectLink : TSI32
{
    gEEffectLink_Independent  = 0,
    gEEffectLink_TargetEntity = 1,
    gEEffectLink_TargetBone   = 2
};
TS_DECLARE_PROPERTY_ENUM(gEEffectLink)

// One command's record in one running effect.
struct GAME_EXPORT gSEffectCommandInstance
{
    // 0 not started, 1 running, 2 finished.
    static constexpr TSU32 ms_u32StateNotStarted = 0;
    static constexpr TSU32 ms_u32StateRunning    = 1;
    static constexpr TSU32 ms_u32StateFinished   = 2;

    gCEffect *        m_pEffect  = nullptr;
    gCEffectCommand * m_pCommand = nullptr; // no reference: the sequence keeps it
    TSU32             m_u32State = ms_u32StateNotStarted;
    void *            m_pData    = nullptr; // the command's own running data
};

// The spawned entities of a running effect by index.
typedef bTObjMap<TSI32, eCEntityProxy> gCEffectSpawneeMap;

class GAME_EXPORT gCEffectCommand : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommand, bCObjectRefBase)

public:
    gCEffectCommand();
    gCEffectCommand(gCEffectCommand const & a_Source);
    gCEffectCommand & operator=(gCEffectCommand const & a_Source);
    ~gCEffectCommand() override;

public:
    void Destroy() override; // nothing

    // 0; commands of one time offset run from the highest priority down.
    virtual TSI32 GetCommandPriority() const;
    // "Invalid"; each concrete class answers its command name.
    virtual bCString GetCommandString() const;
    // Appends what the command needs loaded: nothing here.
    virtual void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                                 bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);
    // True: ready.
    virtual TSBool Prefetch();

    // One step of the record; true while the command has not finished.
    TSBool Process(gSEffectCommandInstance & a_Instance) const;
    // The same step with the record's effect time already read (0 for a
    // record without an effect); inline, for the running effect's pass.
    TSBool ProcessAt(gSEffectCommandInstance & a_Instance, TSF32 a_fTime) const
    {
        if (a_Instance.m_u32State == gSEffectCommandInstance::ms_u32StateFinished) [[unlikely]]
            return TSFalse;
        return ProcessLive(a_Instance, a_fTime);
    }
    // ProcessAt for a record the caller has seen is not finished.
    TSBool ProcessLive(gSEffectCommandInstance & a_Instance, TSF32 a_fTime) const
    {
        // A comparison with a NaN is false: such a command never starts.
        if (a_fTime >= m_fTimeOffset) [[likely]]
        {
            if (a_Instance.m_u32State == gSEffectCommandInstance::ms_u32StateNotStarted) [[unlikely]]
            {
                OnStart(a_Instance);
                a_Instance.m_u32State = gSEffectCommandInstance::ms_u32StateRunning;
            }
            if (!OnProcess(a_Instance)) [[unlikely]]
            {
                OnStop(a_Instance);
                a_Instance.m_u32State = gSEffectCommandInstance::ms_u32StateFinished;
                return TSFalse;
            }
        }
        return a_Instance.m_u32State != gSEffectCommandInstance::ms_u32StateFinished;
    }
    // Ends a running command early (OnStop); true when it did.
    TSBool Stop(gSEffectCommandInstance & a_Instance) const;

public:
    TSF32 const & GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &       AccessTimeOffset() { return m_fTimeOffset; }
    void          SetTimeOffset(TSF32 const & a_fTimeOffset);

protected:
    virtual void   OnStart(gSEffectCommandInstance & a_Instance) const;   // nothing
    virtual void   OnStop(gSEffectCommandInstance & a_Instance) const;    // nothing
    virtual TSBool OnProcess(gSEffectCommandInstance & a_Instance) const; // false: finished

    void Invalidate();

    // Assigns a property's value, announced by its name before and after.
    template <typename T> void AssignNotified(char const * a_pcName, T & a_Member, T const & a_Value)
    {
        NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
        a_Member = a_Value;
        NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
    }

public:
    TSF32 m_fTimeOffset = 0.0f;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCEffectCommand)

class GAME_EXPORT gCEffectCommandEntity : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandEntity, gCEffectCommand)

public:
    gCEffectCommandEntity();
    gCEffectCommandEntity(gCEffectCommandEntity const & a_Source);
    gCEffectCommandEntity & operator=(gCEffectCommandEntity const & a_Source);
    ~gCEffectCommandEntity() override;

public:
    TSI32               GetDummy() const { return m_iDummy.GetValue(); }
    bTPropertyInt<-1> & AccessDummy() { return m_iDummy; }
    void                SetDummy(TSI32 const & a_iDummy);

protected:
    // A new entity from the template at the target (its bone, when named and
    // found, else its world matrix, then times the matrix) or, without a
    // target, at the matrix; then times the offset. A child of the target
    // for the links TargetEntity and TargetBone, attached to the bone for
    // TargetBone. Filed in the map under an index of 0 or more; appended to
    // the list when tracked, else killed at once unless it ends by itself.
    // The owner is not used.
    void Spawn(eCTemplateEntity * a_pTemplate, TSI32 a_iEntityIndex, gEEffectLink a_enuLink,
               bCString const & a_strBoneName, bCMotion const & a_Offset, eCEntity * a_pTarget, eCEntity * a_pOwner,
               bCMatrix const * a_pMatrix, gCEffectSpawneeMap & a_mapSpawnees,
               bTObjArray<eCEntityProxy> & a_arrSpawnees, TSBool a_bTrack) const;
    void Kill(gCEffectSpawneeMap & a_mapSpawnees, TSI32 a_iEntityIndex, TSBool a_bDecay) const;
    // Every entry from the minimum to the maximum index (both included), in
    // the map's order; a minimum above the maximum kills nothing.
    void KillRange(gCEffectSpawneeMap & a_mapSpawnees, TSI32 a_iMinEntityIndex, TSI32 a_iMaxEntityIndex,
                   TSBool a_bDecay) const;
    void KillAll(gCEffectSpawneeMap & a_mapSpawnees, TSBool a_bDecay) const;

public:
    bTPropertyInt<-1> m_iDummy;
};

#endif
