/*
 * Keeps one process-wide list of event clients and hands each event to them in registration order,
 * walking a copy of the list.
 */
#include "game/world/ts_worldeventsource.h"

gIWorldEventClient::~gIWorldEventClient() = default;

gCWorldEventSource & gCWorldEventSource::GetInstance()
{
    // Made on first use and never deleted, so clients can still unregister during static
    // destruction.
    static gCWorldEventSource * s_pSource = new gCWorldEventSource;
    return *s_pSource;
}

TSBool gCWorldEventSource::RegisterClient(gIWorldEventClient * a_pClient)
{
    if (!a_pClient)
        return TSFalse;
    for (TSI32 i = 0; i < m_arrClients.GetCount(); ++i)
        if (m_arrClients[i] == a_pClient)
            return TSTrue;
    m_arrClients.Add(a_pClient);
    return TSTrue;
}

TSBool gCWorldEventSource::UnregisterClient(gIWorldEventClient * a_pClient)
{
    for (TSI32 i = 0; i < m_arrClients.GetCount(); ++i)
        if (m_arrClients[i] == a_pClient)
        {
            m_arrClients.RemoveAt(i);
            return TSTrue;
        }
    return TSFalse;
}

void gCWorldEventSource::SendWorldEvent(TSU32 a_u32Type, void * a_pSender, void * a_pData)
{
    bTPtrArray<gIWorldEventClient *> const arrClients = m_arrClients;
    for (TSI32 i = 0; i < arrClients.GetCount(); ++i)
    {
        // With A, B and C registered, if A unregisters C, the copy still holds C, but this search
        // misses it and C is not called.
        TSBool bStill = TSFalse;
        for (TSI32 j = 0; j < m_arrClients.GetCount() && !bStill; ++j)
            bStill = m_arrClients[j] == arrClients[i];
        if (bStill)
            arrClients[i]->OnWorldEvent(a_u32Type, a_pSender, a_pData);
    }
}
