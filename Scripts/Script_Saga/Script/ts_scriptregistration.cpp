/*
 * Turns the construction of a registration object into one entry of the library's script registry.
 * The four constructors differ in the function type they accept and the array they pick; all of
 * them hand over to Append, which packs name, source path and function. They reach the record
 * through g_GetScriptRegistry, which creates it on the first call, so they can run during static
 * initialisation in any file order.
 */
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"

namespace
{
    template <typename F>
    void Append(gSScriptRegistryArray & a_Array, bCString const & a_strName, F a_pfnFunction,
                bCString const & a_strSourcePath)
    {
        gSScriptRegistryEntry Entry;
        Entry.m_strName       = a_strName;
        Entry.m_strSourcePath = a_strSourcePath;
        // The kinds have different signatures, so the entry holds a common pointer type; the array
        // is what tells the real one, and the pointer must be cast back to it before a call.
        Entry.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        a_Array.Add(Entry);
    }
} // namespace

gCScriptAIStateRegistration::gCScriptAIStateRegistration(bCString const & a_strName, gFScriptAIState a_pfnFunction,
                                                         bCString const & a_strSourcePath)
{
    Append(g_GetScriptRegistry()->m_arrAIStates, a_strName, a_pfnFunction, a_strSourcePath);
}

gCScriptAIFunctionRegistration::gCScriptAIFunctionRegistration(bCString const &   a_strName,
                                                               gFScriptAIFunction a_pfnFunction,
                                                               bCString const &   a_strSourcePath)
{
    Append(g_GetScriptRegistry()->m_arrAIFunctions, a_strName, a_pfnFunction, a_strSourcePath);
}

gCScriptAICallbackRegistration::gCScriptAICallbackRegistration(bCString const &   a_strName,
                                                               gFScriptAICallback a_pfnFunction,
                                                               bCString const &   a_strSourcePath)
{
    Append(g_GetScriptRegistry()->m_arrAICallbacks, a_strName, a_pfnFunction, a_strSourcePath);
}

gCScriptRegistration::gCScriptRegistration(bCString const & a_strName, gFScript a_pfnFunction,
                                           bCString const & a_strSourcePath)
{
    Append(g_GetScriptRegistry()->m_arrScripts, a_strName, a_pfnFunction, a_strSourcePath);
}
