#ifndef TS_MOTIONACTORRESOURCE2_H_INCLUDED
#define TS_MOTIONACTORRESOURCE2_H_INCLUDED

// The resource kind of motion actors: its class, compiled extension "._xmac" and
// data revision "MA02", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCMotionActorResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMotionActorResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('M', 'A', '0', '2'); }
    static bCString GetClassCompiledExt() { return bCString("._xmac"); }

public:
    bCString                 GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                    GetDataRevision() const override { return GetClassDataRevision(); }
    eCMotionActorResource2 * QueryMotionActor() override { return this; }
};

#endif
