/*
 * Gives each engine component class the level and GUID it is registered with. A fixed array holds
 * the built-in rows, and g_AddComponentRows appends blocks of rows that stay in their owner's
 * memory. Counting, indexing and lookup treat both as one list, built-in rows first and then the
 * blocks in the order they were added. g_RegisterEngineComponent finds a component's row by class
 * name and passes its level and GUID to a module admin, so a block has to be added before its
 * components are registered.
 */
#include "engine/core/ts_componenttable.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_moduleadmin.h"

namespace
{
    // These rows bypass the checks of g_AddComponentRows, so a new one needs a class name and a
    // valid GUID not used elsewhere here; with a repeated name the lookup would find only the
    // first.
    eSEngineComponentEntry const g_arrComponents[] = {
        {"eCProfilerAdmin", 20, "{D991CE89-6997-420b-B20B-95A740A2C441}"},
        {"eCAudioModule", 20, "{0A9210CE-54FE-4d6f-B838-48E4B8B750DB}"},
        {"eCGfxAdmin", 20, "{9B07FA54-5B84-453f-AC0D-E34F4459FB40}"},
        {"eCPhysicsScene", 20, "{726DC6AB-C029-445d-8E41-6195F31594F0}"},
        {"eCAnimation2Admin", 20, "{5320A8E7-2B97-4ff0-A8D8-860D97C266D3}"},
        {"eCInputAdmin", 20, "{6389899C-5DCE-48fc-80FE-1EC6C1D4D0D2}"},
        {"eCResourceModule2", 22, "{899E7A00-00AB-40be-B91D-C2A2CD71EAE4}"},
        {"eCDebugModule", 30, "{6E87C6C4-9221-4cca-B4EC-CD913C57B27C}"},
        {"eCParticleModule", 30, "{23794263-0157-4643-B2ED-082A58173BFC}"},
        {"eCRenderSystemAdmin", 30, "{574DB8E9-9224-4bfc-8D21-16D1EBF3F5D3}"},
        {"eCPortalAdmin", 30, "{FFF5BDD3-96CA-46a1-B19E-D8CFB7C0FBB2}"},
        {"eCShaderMaterialAdmin", 30, "{EB69F142-1B15-4c00-A5C0-7491D83CFBAB}"},
        {"eCVegetationAdmin", 30, "{1D40417D-0632-4829-89F4-484040F0642A}"},
        {"eCWeatherAdmin", 30, "{5FE3F973-A484-40f1-AAEA-C769A2B544ED}"},
        {"eCBillboardAdmin", 30, "{052B81A1-E1F1-41c0-AB6B-0B1AD73FE4B8}"},
        {"eCGuiModule2", 30, "{23B5163C-5A1A-48ac-AA19-977941C8D766}"},
        {"eCAreaAdmin", 30, "{BB50E2FB-81D4-416b-AC41-4D7B258C3C2C}"},
        {"eCImageFilterAdmin", 30, "{DF120B5D-A6EE-4fcf-99D6-E3FA29F12564}"},
        {"eCSpeedTreeAdmin", 30, "{6CCDDA89-397E-42d6-A264-FA78AE05458C}"},
        {"eCDecalAdmin", 31, "{D46016E4-C988-4ee9-B975-DD87D715AEFE}"},
        {"eCIlluminationAdmin", 31, "{E2A3A506-F2D1-4113-91B6-21B59C1D83B5}"},
        {"eCSceneAdmin", 35, "{73664A01-0219-472e-9B33-0136EAE8B7FF}"},
    };

    // Refers to a block without copying it. The rows must stay in place until
    // g_RemoveComponentRows, which recognises the block by this same pointer.
    struct SAddedRows
    {
        eSEngineComponentEntry const * m_pRows;
        TSI32                          m_iCount;
    };

    // The rows libraries added; made with the first and freed with the last.
    std::vector<SAddedRows> * s_pAdded = nullptr;

    TSI32 BuiltInCount()
    {
        return static_cast<TSI32>(std::size(g_arrComponents));
    }

    void ReportRow(eSEngineComponentEntry const & a_Row, char const * a_pcReason)
    {
        bCString strMessage;
        strMessage.Format("g_AddComponentRows: the row of \"%s\" %s; no row was added",
                          a_Row.m_pcClassName ? a_Row.m_pcClassName : "", a_pcReason);
        bCErrorAdmin::GetInstance().CallFaultError(strMessage.GetText(), __FILE__, __LINE__);
    }

    // Compares parsed GUIDs, not their text. a_iCount covers just the rows ahead of the one under
    // test, so that row is not matched against itself.
    TSBool IsGuidTaken(bCGuid const & a_Guid, eSEngineComponentEntry const * a_pRows, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < g_GetEngineComponentCount(); ++i)
            if (bCGuid(bCString(g_GetEngineComponentEntry(i)->m_pcGuid)) == a_Guid)
                return TSTrue;
        for (TSI32 i = 0; i < a_iCount; ++i)
            if (bCGuid(bCString(a_pRows[i].m_pcGuid)) == a_Guid)
                return TSTrue;
        return TSFalse;
    }
} // namespace

TSI32 g_GetEngineComponentCount()
{
    TSI32 iCount = BuiltInCount();
    if (s_pAdded)
        for (SAddedRows const & Added : *s_pAdded)
            iCount += Added.m_iCount;
    return iCount;
}

eSEngineComponentEntry const * g_GetEngineComponentEntry(TSI32 a_iIndex)
{
    if (a_iIndex < 0)
        return nullptr;
    if (a_iIndex < BuiltInCount())
        return &g_arrComponents[a_iIndex];
    // From here the index counts within the added rows. With 22 built-in rows and blocks of 2 and
    // 4, index 25 becomes 3, passes the first block and becomes 1, which is the second row of the
    // second block.
    a_iIndex -= BuiltInCount();
    if (s_pAdded)
        for (SAddedRows const & Added : *s_pAdded)
        {
            if (a_iIndex < Added.m_iCount)
                return &Added.m_pRows[a_iIndex];
            a_iIndex -= Added.m_iCount;
        }
    return nullptr;
}

eSEngineComponentEntry const * g_FindEngineComponentEntry(char const * a_pcClassName)
{
    if (!a_pcClassName)
        return nullptr;
    TSI32 const iCount = g_GetEngineComponentCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eSEngineComponentEntry const * pEntry = g_GetEngineComponentEntry(i);
        if (std::strcmp(pEntry->m_pcClassName, a_pcClassName) == 0)
            return pEntry;
    }
    return nullptr;
}

TSBool g_AddComponentRows(eSEngineComponentEntry const * a_pRows, TSI32 a_iCount)
{
    if (!a_pRows || a_iCount <= 0)
        return TSFalse;
    // Adding a block again succeeds without a second entry, so one g_RemoveComponentRows takes it
    // out however often it was added.
    if (s_pAdded)
        for (SAddedRows const & Added : *s_pAdded)
            if (Added.m_pRows == a_pRows)
                return TSTrue;
    // All rows are checked before anything is stored, so a block goes in whole or not at all. In
    // each refusal the comma operator makes the report first and then yields TSFalse as the return
    // value.
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        eSEngineComponentEntry const & Row = a_pRows[i];
        if (!Row.m_pcClassName || !*Row.m_pcClassName)
            return ReportRow(Row, "has no class name"), TSFalse;
        if (Row.m_iLevel < 1)
            return ReportRow(Row, "has a level below 1"), TSFalse;
        bCGuid const Guid(bCString(Row.m_pcGuid ? Row.m_pcGuid : ""));
        if (!Guid.IsValid())
            return ReportRow(Row, "has no valid GUID"), TSFalse;
        // Rows of this block are not in the table yet, so the lookup below cannot see them and
        // they are compared here.
        for (TSI32 j = 0; j < i; ++j)
            if (std::strcmp(a_pRows[j].m_pcClassName, Row.m_pcClassName) == 0)
                return ReportRow(Row, "is given twice"), TSFalse;
        if (g_FindEngineComponentEntry(Row.m_pcClassName))
            return ReportRow(Row, "names a class the table holds"), TSFalse;
        if (IsGuidTaken(Guid, a_pRows, i))
            return ReportRow(Row, "has a GUID the table holds"), TSFalse;
    }
    if (!s_pAdded)
        s_pAdded = new std::vector<SAddedRows>;
    s_pAdded->push_back(SAddedRows{a_pRows, a_iCount});
    return TSTrue;
}

void g_RemoveComponentRows(eSEngineComponentEntry const * a_pRows)
{
    if (!s_pAdded)
        return;
    // Removing a block moves the indices of later blocks down, so an index must not be kept across
    // this call. An unknown pointer changes nothing.
    for (auto it = s_pAdded->begin(); it != s_pAdded->end(); ++it)
        if (it->m_pRows == a_pRows)
        {
            s_pAdded->erase(it);
            break;
        }
    if (s_pAdded->empty())
    {
        delete s_pAdded;
        // Null makes the next g_AddComponentRows build a new vector and keeps the readers off the
        // freed one.
        s_pAdded = nullptr;
    }
}

TSBool g_RegisterEngineComponent(eCEngineComponentBase & a_Component, char const * a_pcClassName,
                                 eCModuleAdmin * a_pRegistry)
{
    // A null name also finds no row and ends in the report below, which prints it as empty text.
    eSEngineComponentEntry const * pEntry = g_FindEngineComponentEntry(a_pcClassName);
    if (!pEntry)
    {
        bCString strMessage;
        strMessage.Format("g_RegisterEngineComponent: the component class \"%s\" has no level and GUID",
                          a_pcClassName ? a_pcClassName : "");
        bCErrorAdmin::GetInstance().CallFaultError(strMessage.GetText(), __FILE__, __LINE__);
        return TSFalse;
    }
    eCModuleAdmin & Registry = a_pRegistry ? *a_pRegistry : eCModuleAdmin::GetInstance();
    return Registry.RegisterModule(a_Component, pEntry->m_iLevel, bCGuid(bCString(pEntry->m_pcGuid)));
}
