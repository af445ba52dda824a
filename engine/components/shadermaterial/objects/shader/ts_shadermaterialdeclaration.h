#ifndef TS_SHADERMATERIALDECLARATION_H_INCLUDED
#define TS_SHADERMATERIALDECLARATION_H_INCLUDED

// eSShaderMaterialDeclaration: one preprocessor definition an element adds
// to its material's effect file: a name and a value ("true", a number, an
// expression of the shading language).

#include "bedrock/kernel/ts_string.h"

struct eSShaderMaterialDeclaration
{
    bCString m_strName;
    bCString m_strValue;
};

#endif
