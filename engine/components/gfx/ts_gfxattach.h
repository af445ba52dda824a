#ifndef TS_GFXATTACH_H_INCLUDED
#define TS_GFXATTACH_H_INCLUDED

// The counted attachments between graphics objects (a shader's material, a
// visual's buffers): attaching adds a reference to the new object before
// releasing the old one, so re-attaching the same object is safe.

template <typename T> void g_GfxAttach(T *& a_pSlot, T * a_pObject)
{
    if (a_pObject)
        a_pObject->AddReference();
    if (a_pSlot)
        a_pSlot->ReleaseReference();
    a_pSlot = a_pObject;
}

template <typename T> void g_GfxDetach(T *& a_pSlot)
{
    if (a_pSlot)
        a_pSlot->ReleaseReference();
    a_pSlot = nullptr;
}

#endif
