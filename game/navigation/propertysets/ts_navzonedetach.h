#ifndef TS_NAVZONEDETACH_H_INCLUDED
#define TS_NAVZONEDETACH_H_INCLUDED

// A run-time record about to be deleted leaves every zone of the navigation
// admin that lists it (every occurrence), so that no zone keeps a pointer
// to a deleted record.

#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

template <typename T> void g_DeregisterFromEveryNavZone(T * a_pRecord, bEResult (gCNavZone_PS::*a_pfnDeregister)(T *))
{
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (!pAdmin || !a_pRecord)
        return;
    bTValArray<gCNavZone_PS *> const & arrZones = pAdmin->GetNavigationMap().GetNavZonePSList();
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
        if (arrZones[i])
            while ((arrZones[i]->*a_pfnDeregister)(a_pRecord) == bEResult_Ok)
            {
            }
}

#endif
