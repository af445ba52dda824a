#ifndef TS_SOUNDRESOURCE2_H_INCLUDED
#define TS_SOUNDRESOURCE2_H_INCLUDED

// The resource kind of sounds: its class, compiled extension "._xsnd" and
// data revision "SN04", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCSoundResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCSoundResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('S', 'N', '0', '4'); }
    static bCString GetClassCompiledExt() { return bCString("._xsnd"); }

public:
    bCString           GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32              GetDataRevision() const override { return GetClassDataRevision(); }
    eCSoundResource2 * QuerySound() override { return this; }
};

#endif
