#ifndef TS_SCRIPTREGISTRATION_H_INCLUDED
#define TS_SCRIPTREGISTRATION_H_INCLUDED

// The registration objects of the script library: one static object per
// function, defined in the function's source file, whose constructor appends
// {name, source path, function} to its kind's array of the library's
// record. Static initialisation runs them file by file in link order and
// within a file in definition order, so each array keeps the source order.
//
//   static gCScriptRegistration s_Reg_PrintX("PrintX", &PrintX, __FILE__);

#include "game/script/ts_scriptregistry.h"

class gCScriptAIStateRegistration
{
public:
    gCScriptAIStateRegistration(bCString const & a_strName, gFScriptAIState a_pfnFunction,
                                bCString const & a_strSourcePath);
};

class gCScriptAIFunctionRegistration
{
public:
    gCScriptAIFunctionRegistration(bCString const & a_strName, gFScriptAIFunction a_pfnFunction,
                                   bCString const & a_strSourcePath);
};

class gCScriptAICallbackRegistration
{
public:
    gCScriptAICallbackRegistration(bCString const & a_strName, gFScriptAICallback a_pfnFunction,
                                   bCString const & a_strSourcePath);
};

class gCScriptRegistration
{
public:
    gCScriptRegistration(bCString const & a_strName, gFScript a_pfnFunction, bCString const & a_strSourcePath);
};

#endif
