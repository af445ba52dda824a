#ifndef TS_IMAGERESOURCE2_H_INCLUDED
#define TS_IMAGERESOURCE2_H_INCLUDED

// The resource kind of images (textures): its class, compiled extension "._ximg" and
// data revision "IM04", so that its cache can be made and its files named.

#include "engine/components/resource/ts_resource2.h"

class ENGINE_EXPORT eCImageResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCImageResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('I', 'M', '0', '4'); }
    static bCString GetClassCompiledExt() { return bCString("._ximg"); }

public:
    bCString           GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32              GetDataRevision() const override { return GetClassDataRevision(); }
    eCImageResource2 * QueryImage() override { return this; }
};

#endif
