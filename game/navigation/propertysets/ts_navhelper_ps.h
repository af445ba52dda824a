#ifndef TS_NAVHELPER_PS_H_INCLUDED
#define TS_NAVHELPER_PS_H_INCLUDED

// gCNavHelper_PS: links its entity to one or two other entities for the
// navigation set-up (type 12). A door that carries one is placed in the
// navigation map at the position of the first linked entity; the second
// link is only stored.
//
// Its own stream data is one u16 (38), without the base's. Data older than
// 38 named the links by identifier ("LinkedToEntityID",
// "LinkedToSecondEntityID"); those become the proxies. The identifiers read
// belong to the object being read: a record without them links nothing,
// whatever an earlier record carried.

#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCNavHelper_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNavHelper_PS, eCEntityPropertySet, eEPropertySetType_NavHelper)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 38;

public:
    gCNavHelper_PS();
    gCNavHelper_PS(gCNavHelper_PS const & a_Source);
    gCNavHelper_PS & operator=(gCNavHelper_PS const & a_Source);
    ~gCNavHelper_PS() override;

public:
    TSU16                  GetVersion() const override; // 1
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    // Both links cleared, then the base's Destroy.
    void   Destroy() override;
    TSBool HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                    bCIStream & a_Stream) override;
    TSBool IsReferencedByTemplate() const override; // false
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;

public:
    eCEntityProxy const & GetLinkedToEntityProxy() const { return m_LinkedToEntityProxy; }
    eCEntityProxy &       AccessLinkedToEntityProxy() { return m_LinkedToEntityProxy; }
    void                  SetLinkedToEntityProxy(eCEntityProxy const & a_Proxy);
    eCEntityProxy const & GetLinkedToSecondEntityProxy() const { return m_LinkedToSecondEntityProxy; }
    eCEntityProxy &       AccessLinkedToSecondEntityProxy() { return m_LinkedToSecondEntityProxy; }
    void                  SetLinkedToSecondEntityProxy(eCEntityProxy const & a_Proxy);

protected:
    void Invalidate();

public:
    eCEntityProxy m_LinkedToEntityProxy;
    eCEntityProxy m_LinkedToSecondEntityProxy;

private:
    bCPropertyID m_RetiredFirstID;
    bCPropertyID m_RetiredSecondID;
};

#endif
