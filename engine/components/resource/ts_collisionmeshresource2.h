#ifndef TS_COLLISIONMESHRESOURCE2_H_INCLUDED
#define TS_COLLISIONMESHRESOURCE2_H_INCLUDED

// The resource kind of collision meshes: its class, compiled extension "._xcom" and
// data revision "CM00", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCCollisionMeshResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCCollisionMeshResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('C', 'M', '0', '0'); }
    static bCString GetClassCompiledExt() { return bCString("._xcom"); }

public:
    bCString                   GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                      GetDataRevision() const override { return GetClassDataRevision(); }
    eCCollisionMeshResource2 * QueryCollisionMesh() override { return this; }
};

#endif
