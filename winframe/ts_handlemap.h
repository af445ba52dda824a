#ifndef TS_FXHANDLEMAP_H_INCLUDED
#define TS_FXHANDLEMAP_H_INCLUDED

// The two maps behind CFXWndMap and CFXDCMap: from a module object (window,
// device context) to its framework wrapper, a permanent map for wrappers
// that were attached explicitly and a temporary one for wrappers made on
// demand. Both are chained hash maps of 43 buckets hashed by the object's
// address, with a look-up index once they grow.

#include "bedrock/container/map/ts_valmap.h"

template <class H, class W> class TFXHandleMap
{
public:
    W * LookupPermanent(H * a_pHandle) const { return Find(m_mapPermanent, a_pHandle); }
    W * LookupTemporary(H * a_pHandle) const { return Find(m_mapTemporary, a_pHandle); }
    // Ignored for null; inserts or replaces.
    void SetPermanent(H * a_pHandle, W * a_pWrapper)
    {
        if (a_pHandle)
            m_mapPermanent.SetAt(a_pHandle, a_pWrapper);
    }
    void SetTemporary(H * a_pHandle, W * a_pWrapper) { m_mapTemporary.SetAt(a_pHandle, a_pWrapper); }
    // Ignored for null.
    void RemoveHandle(H * a_pHandle)
    {
        if (a_pHandle)
            m_mapPermanent.Remove(a_pHandle);
    }
    void RemoveTemporary(H * a_pHandle) { m_mapTemporary.Remove(a_pHandle); }

    TSI32 GetPermanentCount() const { return m_mapPermanent.GetCount(); }
    TSI32 GetTemporaryCount() const { return m_mapTemporary.GetCount(); }

    // Hands every temporary wrapper to a_fnDelete and empties the map.
    template <class F> void DeleteTemporary(F a_fnDelete)
    {
        for (auto & Node : m_mapTemporary)
            a_fnDelete(Node.GetKey(), Node.GetValue());
        m_mapTemporary.RemoveAll();
    }
    // Hands every permanent entry to a_fnLetGo and empties the map.
    template <class F> void RemovePermanent(F a_fnLetGo)
    {
        for (auto & Node : m_mapPermanent)
            a_fnLetGo(Node.GetKey(), Node.GetValue());
        m_mapPermanent.RemoveAll();
    }

private:
    static W * Find(bTValMap<H *, W *> const & a_Map, H * a_pHandle)
    {
        W * pWrapper = nullptr;
        return a_Map.Lookup(a_pHandle, pWrapper) ? pWrapper : nullptr;
    }

    bTValMap<H *, W *> m_mapTemporary;
    bTValMap<H *, W *> m_mapPermanent;
};

#endif
