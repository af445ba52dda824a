/*
 * Keeps the status of an arena as a named enum property and marks the set as relevant for save
 * games. SetStatus is the path that notifies about a change, whereas assignment copies the value
 * silently. The stream methods handle a version number only, not the status.
 */
#include "game/navigation/propertysets/ts_arena_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"

// Generates the container's code in this one place, as the header declares the template extern.
template class bTPropertyContainer<gEArenaStatus>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCArena_PS, eCEntityPropertySet)
{
    // Makes None the default of the container type, so a new arena is not running.
    bTPropertyContainer<gEArenaStatus>::SetDefault(gEArenaStatus_None);
    TS_PROPERTY_MEMBER(gCArena_PS, m_enuStatus, "Status")
        .AddEnumValue("gEArenaStatus_None", gEArenaStatus_None)
        .AddEnumValue("gEArenaStatus_Running", gEArenaStatus_Running);
}

gCArena_PS::gCArena_PS() = default;

gCArena_PS::gCArena_PS(gCArena_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

gCArena_PS & gCArena_PS::operator=(gCArena_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_enuStatus = a_Source.m_enuStatus;
    return *this;
}

gCArena_PS::~gCArena_PS() = default;

TSU16 gCArena_PS::GetVersion() const
{
    return 1;
}

TSBool gCArena_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCArena_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

bEResult gCArena_PS::Create()
{
    // A set that is already valid is left alone, and the result is Ok in both cases.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCArena_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

eCEntityPropertySet::eEPSSaveGameRelevance gCArena_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Object;
}

void gCArena_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // Both corners are the origin, so the box has no extent, and the world flag makes no
    // difference.
    a_Box.SetBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f));
}

void gCArena_PS::SetStatus(bTPropertyContainer<gEArenaStatus> const & a_enuStatus)
{
    // Enter comes before the store and exit after it, without comparing old and new value;
    // AccessStatus allows a change without either call.
    NotifyPropertyValueChangedEnterEx("Status", TSFalse);
    m_enuStatus = a_enuStatus;
    NotifyPropertyValueChangedExitEx("Status", TSFalse);
}
