#ifndef TS_MOTIONRESOURCE2_H_INCLUDED
#define TS_MOTIONRESOURCE2_H_INCLUDED

// The resource kind of motions: its class, compiled extension "._xmot" and
// data revision "MO01", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCMotionResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMotionResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('M', 'O', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xmot"); }

public:
    bCString            GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32               GetDataRevision() const override { return GetClassDataRevision(); }
    eCMotionResource2 * QueryMotion() override { return this; }
};

#endif
