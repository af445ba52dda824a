/*
 * Allocates scene objects through the memory admin, with type, name and source position attached,
 * and disposes of objects whose class is known only at run time. A refused size and a failed
 * allocation end in the same fatal report and a null result.
 */
#include "engine/components/scene/core/ts_scenenew.h"

#include <cstdint>
#include <cstdio>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_objectbase.h"

void * g_NewSceneObject(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                        char const * a_pcFile, TSI32 a_iLine) noexcept
{
    // The admin takes a 32-bit size, so a larger request goes straight to the failure path rather
    // than being cut down to a small block.
    void * pBlock = a_Size <= UINT32_MAX
                        ? bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(a_Size), a_pcTypeName,
                                                                 a_pcObjectName, a_pcFile, a_iLine)
                        : nullptr;
    if (!pBlock)
    {
        char acText[1024];
        std::snprintf(
            acText, sizeof(acText),
            "Constructor: %s (%s) -> couldn\xB4t allocate the specified object using new operator. File: %s - "
            "#Line: %d",
            a_pcObjectName ? a_pcObjectName : "", a_pcTypeName ? a_pcTypeName : "", a_pcFile ? a_pcFile : "", a_iLine);
        bCErrorAdmin::GetInstance().CallFatalError(acText, "Critical memory error", a_pcFile, a_iLine);
    }
    return pBlock;
}

void g_DiscardSceneObject(bCObjectBase * a_pObject)
{
    if (!a_pObject)
        return;
    if (a_pObject->IsKindOf(&bCObjectRefBase::GetThisType()))
        a_pObject->ReleaseReference();
    else
        delete a_pObject;
}
