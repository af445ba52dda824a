#ifndef TS_STATEGRAPHACTION_H_INCLUDED
#define TS_STATEGRAPHACTION_H_INCLUDED

// The building blocks every state-graph action and event filter derives
// from, and the event codes the graph sends.
//
// An action is driven by its state only through the Do* operations, which
// hold the rules of the active flag: an action of event type None is active
// from its state's entry, any other waits for an event of its type that
// passes its filters (at most once per visit); only an active action is
// processed, finished and exited. Subclasses override the On* hooks.
//
// Action data block: u16 1, u32 filter count, the filters as property
// objects. Counts beyond the bytes left or 65,536 fail the stream with a
// fault report; a stored filter of an unknown class is left out with a
// fault report naming it, the others keep their order.

#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class bCString;
class eCEntity;
class eCTemplateEntityProxy;
class gCStateGraph_PS;
class gCStateGraphState;
template <typename T> class bTObjArray;

enum gEStateGraphEventType : TSI32
{
    gEStateGraphEventType_None      = 0,
    gEStateGraphEventType_Trigger   = 1,
    gEStateGraphEventType_Untrigger = 2,
    gEStateGraphEventType_Touch     = 3,
    gEStateGraphEventType_Untouch   = 4,
    gEStateGraphEventType_Damage    = 5,
    // Sent by the graph around the first and last triggerer and toucher;
    // never registered as value names, so no stored action waits for them.
    gEStateGraphEventType_FirstTrigger  = 6,
    gEStateGraphEventType_LastUntrigger = 7,
    gEStateGraphEventType_FirstTouch    = 8,
    gEStateGraphEventType_LastUntouch   = 9
};
TS_DECLARE_PROPERTY_ENUM(gEStateGraphEventType)

// The largest count of states, actions or filters a data block may state.
inline constexpr TSU32 g_u32StateGraphMaxCount = 65536;

class GAME_EXPORT gCStateGraphEventFilter : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilter, bCObjectRefBase)

public:
    gCStateGraphEventFilter()                                            = default;
    gCStateGraphEventFilter(gCStateGraphEventFilter const &)             = default;
    gCStateGraphEventFilter & operator=(gCStateGraphEventFilter const &) = default;
    ~gCStateGraphEventFilter() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    // a_pSelf: the entity of the graph that asks (null without one). The
    // base lets every event pass.
    virtual TSBool FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                               void * a_pData);
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCStateGraphEventFilter)

// An array of filters as a property: its stream value is empty (the owner
// carries the filters in its data block).
class GAME_EXPORT gCStateGraphEventFilterList : public bTRefPtrArray<gCStateGraphEventFilter *>
{
public:
    TSBool operator==(gCStateGraphEventFilterList const & a_Other) const;
};
TS_DECLARE_PROPERTY_TYPENAME(gCStateGraphEventFilterList, "class bTRefPtrArray<class gCStateGraphEventFilter *>")
template <typename S> S & operator>>(gCStateGraphEventFilterList const &, S & a_Stream)
{
    return a_Stream;
}
template <typename S> S & operator<<(gCStateGraphEventFilterList &, S & a_Stream)
{
    return a_Stream;
}

class GAME_EXPORT gCStateGraphAction : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphAction, bCObjectRefBase)

public:
    gCStateGraphAction() = default;
    // Every member unchanged: the filters by reference, the state and the
    // active flag included.
    gCStateGraphAction(gCStateGraphAction const & a_Source);
    gCStateGraphAction & operator=(gCStateGraphAction const & a_Source);
    ~gCStateGraphAction() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    // Deep copies of the source's filters (a source that is no action:
    // false).
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool OnCopyPatchableOnly(bCObjectBase const & a_Source) override;

    virtual void GetDescription(bCString & a_strText) const;
    virtual void GetActionDescription(bCString & a_strText) const;
    // Base: the action's own event type, and every filter agreeing.
    virtual TSBool FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData);
    virtual void   OnEnter();
    // True while the action holds its state.
    virtual TSBool OnProcess();
    virtual void   OnStateFinished();
    virtual void   OnExit();
    virtual void   OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData);
    virtual void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                   bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

    gCStateGraphState * GetState() const { return m_pState; }
    gCStateGraph_PS *   GetGraph() const;
    eCEntity *          GetEntity() const;
    TSBool              IsActive() const { return m_bActive; }

    bTPropertyContainer<gEStateGraphEventType> const & GetEventType() const { return m_enuEventType; }
    bTPropertyContainer<gEStateGraphEventType> &       AccessEventType() { return m_enuEventType; }
    void                                SetEventType(bTPropertyContainer<gEStateGraphEventType> const & a_enuType);
    gCStateGraphEventFilterList const & GetEventFilter() const { return m_arrEventFilter; }
    gCStateGraphEventFilterList &       AccessEventFilter() { return m_arrEventFilter; }
    void                                SetEventFilter(gCStateGraphEventFilterList const & a_arrFilters);

    TSBool CopyEventFilterFrom(gCStateGraphAction const * a_pSource, TSBool a_bPatchableOnly);

protected:
    friend class gCStateGraphState;

    void   DoEnter();
    void   DoEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData);
    TSBool DoProcess();
    void   DoStateFinished();
    void   DoExit();
    void   SetState(gCStateGraphState * a_pState) { m_pState = a_pState; }
    // Activating wakes the state, so that its next pass processes the action.
    void SetActive(TSBool a_bActive);
    void Invalidate();

private:
    bTPropertyContainer<gEStateGraphEventType> m_enuEventType;
    gCStateGraphEventFilterList                m_arrEventFilter;
    gCStateGraphState *                        m_pState  = nullptr;
    TSBool                                     m_bActive = TSFalse;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCStateGraphAction)

#endif
