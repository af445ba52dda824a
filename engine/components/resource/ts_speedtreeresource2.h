#ifndef TS_SPEEDTREERESOURCE2_H_INCLUDED
#define TS_SPEEDTREERESOURCE2_H_INCLUDED

// The resource kind of trees: its class, compiled extension "._xspt" and
// data revision "ST01", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCSpeedTreeResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCSpeedTreeResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('S', 'T', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xspt"); }

public:
    bCString               GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                  GetDataRevision() const override { return GetClassDataRevision(); }
    eCSpeedTreeResource2 * QuerySpeedTree() override { return this; }
};

#endif
