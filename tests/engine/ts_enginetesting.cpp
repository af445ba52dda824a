/*
 * Recording components built with a name register themselves with the given registry and append
 * the calls they get to one list that the whole process shares.
 */
#include "ts_enginetesting.h"

#include <utility>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCRecordingComponent, eCEngineComponentBase)

std::vector<std::string> & g_RecordedCalls()
{
    static std::vector<std::string> s_arrCalls;
    return s_arrCalls;
}

eCRecordingComponent::eCRecordingComponent(std::string a_strName, eCModuleAdmin & a_Registry, TSI32 a_iLevel,
                                           TSU32 a_u32Number)
    : m_strName(std::move(a_strName))
{
    a_Registry.RegisterModule(*this, a_iLevel, MakeGuid(a_u32Number));
}

bCGuid eCRecordingComponent::MakeGuid(TSU32 a_u32Number)
{
    bCString strText;
    // The number fills the first eight hex digits, so 10 gives
    // {0000000A-1111-2222-3333-444455556666}.
    strText.Format("{%08X-1111-2222-3333-444455556666}", a_u32Number);
    return bCGuid(strText);
}
