#ifndef TS_GENERICENTITYLISTENER_PS_H_INCLUDED
#define TS_GENERICENTITYLISTENER_PS_H_INCLUDED

// eCGenericEntityListener_PS (type 93): lets code that is not a component
// hear an entity's listener events. It holds a callback and a user-data
// pointer (not owned) and calls the callback with the entity, the event's
// kind and parameter and the user data for every event the entity sends.
// It is neither streamed with its entity nor copied; a copy made through the
// property system has no callback.
//
// Its own stream data: u16 1, then the base's.

#include "engine/components/scene/entity/ts_entity.h"

class ENGINE_EXPORT eCGenericEntityListener_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCGenericEntityListener_PS, eCEntityPropertySet, eEPropertySetType_GenericEntityListener)

public:
    typedef void (*eFCallback)(eCEntity * a_pEntity, eSEntityListenerEvent::eEEvent a_enuKind, void * a_pParameter,
                               void * a_pUserData);

public:
    // No callback, no user data.
    eCGenericEntityListener_PS();
    // The same, then the declared properties: the copy has no callback.
    eCGenericEntityListener_PS(eCGenericEntityListener_PS const & a_Source);
    // The base's assignment, then callback and user data.
    eCGenericEntityListener_PS & operator=(eCGenericEntityListener_PS const & a_Source);
    ~eCGenericEntityListener_PS() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    // Clears callback and user data, then the base's Destroy.
    void   Destroy() override;
    TSBool IsPersistable() const override;    // false
    TSBool IsCopyable() const override;       // false
    TSBool IsEditorRelevant() const override; // false
    TSBool IsEntityListener() const override; // true
    // Calls the callback when there is one; true in every case.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    void *     GetUserData() const { return m_pUserData; }
    void       SetUserData(void * a_pUserData) { m_pUserData = a_pUserData; }
    eFCallback GetCallback() const { return m_pfnCallback; }
    void       SetCallback(eFCallback a_pfnCallback) { m_pfnCallback = a_pfnCallback; }

protected:
    void Invalidate();

private:
    void *     m_pUserData   = nullptr;
    eFCallback m_pfnCallback = nullptr;
};

#endif
