#ifndef TS_WORLDEVENTSOURCE_H_INCLUDED
#define TS_WORLDEVENTSOURCE_H_INCLUDED

// The world's events: gCWorldEventSource, a process-wide singleton, hands
// each event to every registered gIWorldEventClient in registration order.
// While a world loads it sends event 1 (gEWorldEvent_Load) with a
// gSWorldEventLoad: once with the pass index -1 before the first pass, then
// once per item of each pass. A client may register or unregister clients
// while it is called: the walk reaches the clients registered when the
// event started that are still registered. Main thread only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

enum gEWorldEvent : TSU32
{
    gEWorldEvent_Load = 1
};

struct GAME_EXPORT gSWorldEventLoad
{
    TSI32    m_iPass      = -1; // -1 before the first pass
    TSI32    m_iPassCount = 0;
    TSI32    m_iItem      = 0;
    TSI32    m_iItemCount = 0;
    bCString m_strPassName;
    bCString m_strItemName;
};

class GAME_EXPORT gIWorldEventClient
{
public:
    // type: the event; the sender (null for the world's load events); the
    // event's data (a gSWorldEventLoad for type 1).
    virtual void OnWorldEvent(TSU32 a_u32Type, void * a_pSender, void * a_pData) = 0;
    virtual ~gIWorldEventClient();
};

class GAME_EXPORT gCWorldEventSource
{
public:
    static gCWorldEventSource & GetInstance();

    gCWorldEventSource(gCWorldEventSource const &)             = delete;
    gCWorldEventSource & operator=(gCWorldEventSource const &) = delete;

public:
    // A client registered twice is called once; null is refused.
    TSBool RegisterClient(gIWorldEventClient * a_pClient);
    TSBool UnregisterClient(gIWorldEventClient * a_pClient);
    TSI32  GetClientCount() const { return m_arrClients.GetCount(); }
    void   SendWorldEvent(TSU32 a_u32Type, void * a_pSender, void * a_pData);

private:
    gCWorldEventSource() = default;

    bTPtrArray<gIWorldEventClient *> m_arrClients;
};

#endif
