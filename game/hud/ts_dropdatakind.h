#ifndef TS_DROPDATAKIND_H_INCLUDED
#define TS_DROPDATAKIND_H_INCLUDED

// What the HUD's drag and tooltip payloads are, and how a receiver that
// holds only the GUI module's data-object interface gets its payload back.
// No payload is recovered by a run-time type cast: the classes live in the
// game library and are narrowed by code in other libraries, so each live
// payload enters its data-object interface in a table here when it is made
// and leaves it when it ends. A look-up answers the payload family's root
// object, and the root's virtual kind query tells the classes below it
// apart. Objects of the GUI module that are no payload are never found.

#include "bedrock/kernel/ts_types.h"
#include "corekit/ts_rkunknown.h"
#include "game_export.h"

class IRKGuiDataObject2;

enum gEDropDataKind : TSI32
{
    gEDropDataKind_Base           = 0,
    gEDropDataKind_Equipslot      = 1,
    gEDropDataKind_Inventory      = 2,
    gEDropDataKind_InventoryCraft = 3,
    gEDropDataKind_Shortcut       = 4,
    gEDropDataKind_Written        = 5,
    gEDropDataKind_Info           = 6,
    gEDropDataKind_Skill          = 7
};

// The three roots that stand beside each other on the same bases.
enum gEDropDataFamily : TSI32
{
    gEDropDataFamily_Stack = 0, // gCBaseDropData and what derives from it
    gEDropDataFamily_Info  = 1,
    gEDropDataFamily_Skill = 2
};

class GAME_EXPORT gCDropDataTable
{
public:
    // Called by the roots' constructors and destructor.
    static void Enter(IRKGuiDataObject2 const * a_pInterface, void * a_pRoot, gEDropDataFamily a_enuFamily);
    static void Leave(IRKGuiDataObject2 const * a_pInterface);
    // The root object of a live payload of the family, or null (also for a
    // null interface and for a payload of another family).
    static void * Find(IRKGuiDataObject2 const * a_pInterface, gEDropDataFamily a_enuFamily);
};

// Makes a payload in the memory administrator's memory with one reference;
// null when that fails.
template <class T, class... A> T * g_SpawnDropData(A &&... a_Args)
{
    void * pMemory = nullptr;
    try
    {
        pMemory   = g_RKAllocObject(sizeof(T));
        T * pData = ::new (pMemory) T(static_cast<A &&>(a_Args)...);
        pData->AddRef();
        return pData;
    }
    catch (...)
    {
        if (pMemory)
            g_RKFreeObject(pMemory);
        return nullptr;
    }
}

#endif
