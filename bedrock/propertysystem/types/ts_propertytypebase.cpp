#include "bedrock/propertysystem/types/ts_propertytypebase.h"

#include <cstdio>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // A broken assumption of a caller: reported in the error admin's form
    // on the standard error stream and the debugger output; the operation
    // goes on.
    void ReportFault(char const * a_pcMessage, char const * a_pcCondition, char const * a_pcFile, TSI32 a_iLine)
    {
        char acText[1024];
        std::snprintf(acText, sizeof(acText), "engine ERROR:\n\nModule: %s --> (%s)\nFilename:<%s>, Line:#%d\n",
                      a_pcMessage, a_pcCondition, a_pcFile, a_iLine);
        std::fputs(acText, stderr);
        g_OutputDebugString(acText);
    }
}

bCPropertyTypeBase::bCPropertyTypeBase() : m_enuKind(bEPropertyType_Default), m_u8Attributes(0)
{
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase::bCPropertyTypeBase(bCString const & a_strName, bEPropertyType a_enuKind) :
    m_strPropertyName(a_strName), m_enuKind(a_enuKind), m_u8Attributes(0)
{
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase::bCPropertyTypeBase(bCString const & a_strName, bCString const & a_strCategory,
                                       bEPropertyType a_enuKind, TSU8 a_u8Attributes) :
    m_strPropertyName(a_strName), m_strCategory(a_strCategory), m_enuKind(a_enuKind), m_u8Attributes(a_u8Attributes)
{
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase::bCPropertyTypeBase(bCString const & a_strName, bCString const & a_strCategory,
                                       bCString const & a_strDescription, bEPropertyType a_enuKind,
                                       TSU8 a_u8Attributes) :
    m_strPropertyName(a_strName),
    m_strDescription(a_strDescription),
    m_strCategory(a_strCategory),
    m_enuKind(a_enuKind),
    m_u8Attributes(a_u8Attributes)
{
    m_ID.CreateFromString(m_strPropertyName);
}

bCPropertyTypeBase & bCPropertyTypeBase::operator=(bCPropertyTypeBase const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source);
    return *this;
}

bCPropertyTypeBase::~bCPropertyTypeBase() = default;

TSU16 bCPropertyTypeBase::Read(bCIStream & a_Stream) const
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return u16Version;
}

void bCPropertyTypeBase::Write(bCOStream & a_Stream) const
{
    if (m_strPropertyName.IsEmpty())
        ReportFault("bCPropertyTypeBase::Write", "TSFalse == (TSFalse == this->m_strPropertyName.IsEmpty())",
                    "bedrock/propertysystem/types/ts_propertytypebase", 452);
    a_Stream.Write(ms_u16PropertyVersion);
}

void bCPropertyTypeBase::Destroy() {}

void bCPropertyTypeBase::Create()
{
    Destroy();
}

bCPropertyTypeBase * bCPropertyTypeBase::DoClone() const
{
    return nullptr;
}

void bCPropertyTypeBase::CopyFrom(bCPropertyTypeBase const &) {}
