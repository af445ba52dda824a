/*
 * Holds the part of a property descriptor that does not depend on the value type: its identity,
 * the version number in front of a stored value, and do-nothing defaults for lifecycle and
 * copying. Each constructor derives the identifier from the name, and no method here changes
 * either afterwards. Create runs Destroy through virtual dispatch, so a derived class hooks in by
 * overriding them.
 */
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"

bCPropertyTypeBase::bCPropertyTypeBase() : m_enuKind(bEPropertyType_Default), m_u8Attributes(0)
{
    // The name is still empty here, so descriptors built this way all get the same identifier.
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase::bCPropertyTypeBase(bCString const & a_strName, bEPropertyType a_enuKind)
    : m_strPropertyName(a_strName), m_enuKind(a_enuKind), m_u8Attributes(0)
{
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase::bCPropertyTypeBase(bCString const & a_strName, bCString const & a_strCategory,
                                       bEPropertyType a_enuKind, TSU8 a_u8Attributes)
    : m_strPropertyName(a_strName), m_strCategory(a_strCategory), m_enuKind(a_enuKind), m_u8Attributes(a_u8Attributes)
{
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase::bCPropertyTypeBase(bCString const & a_strName, bCString const & a_strCategory,
                                       bCString const & a_strDescription, bEPropertyType a_enuKind, TSU8 a_u8Attributes)
    : m_strPropertyName(a_strName), m_strDescription(a_strDescription), m_strCategory(a_strCategory),
      m_enuKind(a_enuKind), m_u8Attributes(a_u8Attributes)
{
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase & bCPropertyTypeBase::operator=(bCPropertyTypeBase const & a_Source)
{
    // CopyFrom is virtual and empty in this class, so unless a derived class overrides it, the
    // target keeps its own name, identifier and attributes.
    if (this != &a_Source)
        CopyFrom(a_Source);
    return *this;
}

// Destroy is not called from here; at this point the call would reach only the empty base version,
// so a derived class has to unregister itself earlier.
bCPropertyTypeBase::~bCPropertyTypeBase() = default;

TSU16 bCPropertyTypeBase::Read(bCIStream & a_Stream) const
{
    TSU16 u16Version = 0;
    // Moves the stream past the version without comparing it to ms_u16PropertyVersion; judging the
    // number is left to the caller.
    a_Stream.Read(u16Version);
    return u16Version;
}

void bCPropertyTypeBase::Write(bCOStream & a_Stream) const
{
    if (m_strPropertyName.IsEmpty())
        bCErrorAdmin::GetInstance().CallFaultError("bCPropertyTypeBase::Write",
                                                   "TSFalse == (TSFalse == this->m_strPropertyName.IsEmpty())",
                                                   "bedrock/propertysystem/types/ts_propertytypebase", 452);
    // Must stay a 16-bit value, since Read takes back exactly a TSU16.
    a_Stream.Write(ms_u16PropertyVersion);
}

void bCPropertyTypeBase::Destroy() {}

char const * bCPropertyTypeBase::GetDeclarationFault() const
{
    return nullptr;
}

void bCPropertyTypeBase::Create()
{
    // Reaches the derived override, so a repeated Create first undoes the earlier registration. An
    // override must call this before it registers, or its new registration is removed again.
    Destroy();
}

bCPropertyTypeBase * bCPropertyTypeBase::DoClone() const
{
    return nullptr;
}

void bCPropertyTypeBase::CopyFrom(bCPropertyTypeBase const &) {}
