#ifndef TS_MATERIALRESOURCE2_H_INCLUDED
#define TS_MATERIALRESOURCE2_H_INCLUDED

// The resource kind of materials: its class, compiled extension "._xmat" and
// data revision "SM01", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCMaterialResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMaterialResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('S', 'M', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xmat"); }

public:
    bCString              GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                 GetDataRevision() const override { return GetClassDataRevision(); }
    eCMaterialResource2 * QueryMaterial() override { return this; }
};

#endif
