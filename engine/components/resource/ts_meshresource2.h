#ifndef TS_MESHRESOURCE2_H_INCLUDED
#define TS_MESHRESOURCE2_H_INCLUDED

// The resource kind of meshes: its class, compiled extension "._xmsh" and
// data revision "MS02", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCMeshResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMeshResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('M', 'S', '0', '2'); }
    static bCString GetClassCompiledExt() { return bCString("._xmsh"); }

public:
    bCString          GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32             GetDataRevision() const override { return GetClassDataRevision(); }
    eCMeshResource2 * QueryMesh() override { return this; }
};

#endif
