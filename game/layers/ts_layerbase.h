#ifndef TS_LAYERBASE_H_INCLUDED
#define TS_LAYERBASE_H_INCLUDED

// gCLayerBase: a layer of a sector, a processible element with the file
// "<name>.lrent" and its entities in a data file beside it. The base has no
// context of its own.

#include "engine/components/base/ts_processibleelement.h"
#include "game_export.h"

class eCContextBase;

// What kind of entities a layer holds (dynamic ones by default).
enum gEEntityType : TSI32
{
    gEEntityType_Dynamic = 0,
    gEEntityType_Static  = 1
};

class GAME_EXPORT gCLayerBase : public eCProcessibleElement
{
    TS_DECLARE_PROPERTYOBJECT(gCLayerBase, eCProcessibleElement)

public:
    gCLayerBase();
    ~gCLayerBase() override;

public:
    bCString GetFileExt() const override;  // ".lrent"
    bCString GetFileType() const override; // "Layer"

    // The layer's entities; null here.
    virtual eCContextBase * GetContext();
};

#endif
