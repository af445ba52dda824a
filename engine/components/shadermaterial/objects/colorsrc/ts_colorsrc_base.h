#ifndef TS_COLORSRC_BASE_H_INCLUDED
#define TS_COLORSRC_BASE_H_INCLUDED

// eCColorSrcBase: the family of colour sources, the elements that give a
// material input its colour code. The family's own sources and its stream
// form come with the colour sources themselves; here it is the family the
// typed links check against, and its code operation, which adds nothing.

#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"

class ENGINE_EXPORT eCColorSrcBase : public eCShaderEllementBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcBase, eCShaderEllementBase)

public:
    // Adds the source's definitions and leaves the code alone. True.
    virtual bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                                   bool a_bAdvanced);
};

#endif
