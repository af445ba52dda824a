// The binary form of property objects: object records, bodies and data
// blocks, read tolerantly and kept in step by their size frames.

#include <cinttypes>
#include <cstdio>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"

namespace
{
    constexpr TSU16 g_u16BodyVersion   = 201;
    constexpr TSU16 g_u16DataVersion   = 201;
    constexpr TSU16 g_u16RecordVersion = 1;
    constexpr TSU16 g_u16HeaderVersion = 1;
    // Data versions from this one on store the type name of each entry.
    constexpr TSU16 g_u16TypeNameVersion = 30;

    char const * const g_pcSource = "bedrock/kernel/ts_objectbase";

    // The stream version is the reader's to set: value readers ask it.
    struct bCStreamVersionAccess : bCIStream
    {
        static void Set(bCIStream & a_Stream, TSU16 a_u16Version)
        {
            (a_Stream.*&bCStreamVersionAccess::SetStreamVersion)(a_u16Version);
        }
    };

    void ReportCorrupt(char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
    }

    TSBool IsObsolete(bCPropertyTypeBase const & a_Template)
    {
        return a_Template.GetValueTypeName() == g_strObsoletClassName;
    }

    TSBool IsWritten(bCPropertyTypeBase const & a_Template)
    {
        return a_Template.IsStreamed() && !IsObsolete(a_Template);
    }

    // A cursor over the templates in the walk order: the own class first,
    // then each base, each class's templates in registration order.
    struct bSTemplateCursor
    {
        bCPropertyObjectTypeBase const * m_pType;
        TSI32                            m_iIndex;

        explicit bSTemplateCursor(bCPropertyObjectTypeBase const * a_pType) : m_pType(a_pType), m_iIndex(0)
        {
            Settle();
        }
        bCPropertyTypeBase const * Get() const { return m_pType ? &m_pType->GetPropertyType(m_iIndex) : nullptr; }
        void                       Advance()
        {
            if (!m_pType)
                return;
            ++m_iIndex;
            Settle();
        }
        // Onto the next class with templates when this one has no more.
        void Settle()
        {
            while (m_pType && m_iIndex >= m_pType->GetPropertyTypeCount())
            {
                m_pType  = m_pType->GetBase();
                m_iIndex = 0;
            }
        }
    };

    bCPropertyTypeBase const * FindFromFirst(bCPropertyObjectTypeBase const * a_pType, bCString const & a_strName)
    {
        for (; a_pType; a_pType = a_pType->GetBase())
            if (bCPropertyTypeBase const * pTemplate = a_pType->FindPropertyTemplate(a_strName))
                return pTemplate;
        return nullptr;
    }

    // Reference-counted objects go through their last release, others are
    // deleted.
    void DiscardObject(bCObjectBase * a_pObject)
    {
        if (!a_pObject)
            return;
        if (a_pObject->IsKindOf(&bCObjectRefBase::GetThisType()))
            a_pObject->ReleaseReference();
        else
            delete a_pObject;
    }

    // Nesting depth of object records being read on this thread.
    thread_local TSI32 g_iObjectDepth = 0;

    struct bSDepthGuard
    {
        TSBool m_bEntered;
        explicit bSDepthGuard(bCIStream & a_Stream)
            : m_bEntered(g_iObjectDepth < bCPropertyObjectTypeBase::ms_iMaxObjectDepth)
        {
            if (m_bEntered)
                ++g_iObjectDepth;
            else
            {
                a_Stream.SetFailed();
                ReportCorrupt("bCPropertyObjectTypeBase::ReadObject - object records nest too deeply: the data is "
                              "corrupt",
                              __LINE__);
            }
        }
        ~bSDepthGuard()
        {
            if (m_bEntered)
                --g_iObjectDepth;
        }
    };

    void WriteObjectHeader(bCOStream & a_Stream, bCObjectBase const & a_Object)
    {
        a_Stream.Write(g_u16HeaderVersion);
        a_Stream.Write(false);
        a_Stream.Write(a_Object.GetVersion());
    }

    // Read as a unit; the values are not used.
    TSBool ReadObjectHeader(bCIStream & a_Stream)
    {
        TSU16 u16Version      = 0;
        bool  bFlag           = false;
        TSU16 u16ClassVersion = 0;
        a_Stream.Read(u16Version);
        a_Stream.Read(bFlag);
        a_Stream.Read(u16ClassVersion);
        return !a_Stream.IsFailed();
    }

    // Reads the body head (version, size and the fields of older versions)
    // and opens the frame over the data. False when the stream is short or
    // the size cannot be in it.
    TSBool OpenBody(bCIStream & a_Stream, bCPropertyValueReadFrame & a_Frame, char const * a_pcClassName)
    {
        TSU16 u16Version = 0;
        if (a_Stream.Read(u16Version) != sizeof(u16Version))
            return TSFalse;
        if (!a_Frame.Open(a_Stream, a_pcClassName))
            return TSFalse;
        // Older bodies carry a name (version 1) and a property ID (81 and
        // below) between the size and the data.
        if (u16Version == 1)
        {
            bCString strIgnored;
            a_Stream.Read(strIgnored);
        }
        if (u16Version <= 81)
        {
            bCPropertyID IDIgnored;
            IDIgnored.Read(a_Stream);
        }
        return !a_Stream.IsFailed() ? a_Frame.Reopen(a_Stream) : TSFalse;
    }
} // namespace

// ---------------------------------------------------------------------------
// bCObjectBase: bodies and data blocks
// ---------------------------------------------------------------------------

bEDoNotOverwriteMethod bCObjectBase::Write(bCOStream & a_Stream)
{
    if (GetObjectType()->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
    {
        OnWrite(a_Stream);
        return a_Stream.IsWriteFailed() ? bEDoNotOverwriteMethod_False : bEDoNotOverwriteMethod_True;
    }
    a_Stream.Write(g_u16BodyVersion);
    bCPropertyValueWriteFrame Frame(a_Stream);
    WriteData(Frame.GetStream());
    return Frame.Close() ? bEDoNotOverwriteMethod_True : bEDoNotOverwriteMethod_False;
}

void bCObjectBase::WriteData(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DataVersion);
    bCPropertyObjectTypeBase const * pType    = GetObjectType();
    TSU32                            u32Count = 0;
    for (bSTemplateCursor Cursor(pType); Cursor.Get(); Cursor.Advance())
        if (IsWritten(*Cursor.Get()))
            ++u32Count;
    a_Stream.Write(u32Count);
    for (bSTemplateCursor Cursor(pType); Cursor.Get(); Cursor.Advance())
    {
        bCPropertyTypeBase const & Template = *Cursor.Get();
        if (!IsWritten(Template))
            continue;
        a_Stream.Write(Template.GetPropertyName());
        a_Stream.Write(Template.GetValueTypeName());
        Template.PropertyWrite(a_Stream, this);
    }
    OnWrite(a_Stream);
}

bEDoNotOverwriteMethod bCObjectBase::Read(bCIStream & a_Stream)
{
    if (GetObjectType()->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
    {
        OnRead(a_Stream);
        return a_Stream.IsFailed() ? bEDoNotOverwriteMethod_False : bEDoNotOverwriteMethod_True;
    }
    bCPropertyValueReadFrame Frame;
    if (!OpenBody(a_Stream, Frame, GetClassName().GetText()))
        return bEDoNotOverwriteMethod_False;
    TSU16 const  u16Result = ReadData(a_Stream);
    TSBool const bInStep   = Frame.Close(a_Stream);
    return u16Result && bInStep && !a_Stream.IsFailed() ? bEDoNotOverwriteMethod_True : bEDoNotOverwriteMethod_False;
}

TSU16 bCObjectBase::ReadData(bCIStream & a_Stream)
{
    bCPropertyObjectTypeBase const * pType = GetObjectType();
    if (pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
    {
        OnRead(a_Stream);
        return a_Stream.IsFailed() ? 0 : 1;
    }
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
        return 0;
    bCStreamVersionAccess::Set(a_Stream, u16Version);
    if (u16Version == 0)
    {
        bCErrorAdmin::GetInstance().CallFaultError("bCObjectBase::ReadData - illegal propertyobject version detected. "
                                                   "Can't read version ! Filebounds exceeded ?",
                                                   g_pcSource, 630);
        a_Stream.SetFailed();
        return 0;
    }
    TSBool const bTypeNames = u16Version >= g_u16TypeNameVersion;
    TSU32        u32Count   = 0;
    if (a_Stream.Read(u32Count) != sizeof(u32Count))
        return 0;
    // An entry takes at least its name, its type name, its version and its
    // value size.
    TSU64 const u64MinEntry  = bTypeNames ? 10 : 8;
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    if (i64Remaining >= 0 && static_cast<TSU64>(u32Count) * u64MinEntry > static_cast<TSU64>(i64Remaining))
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "bCObjectBase::ReadData - %u property entries of %s cannot be in the %" PRId64
                      " bytes left: the data is corrupt",
                      u32Count, GetClassName().GetText(), i64Remaining);
        ReportCorrupt(acText, __LINE__);
        a_Stream.SetFailed();
        return 0;
    }

    bSTemplateCursor Cursor(pType);
    TSBool           bInStep = TSTrue;
    bCString         strName, strTypeName;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        if (a_Stream.IsFailed())
            return 0;
        a_Stream.Read(strName);
        if (bTypeNames)
            a_Stream.Read(strTypeName);
        else
            strTypeName.Clear();
        if (a_Stream.IsFailed())
            return 0;

        bCPropertyTypeBase const * pTemplate = nullptr;
        if (bInStep)
        {
            while (Cursor.Get() && Cursor.Get()->GetPropertyName() != strName)
                Cursor.Advance();
            if (Cursor.Get())
            {
                pTemplate = Cursor.Get();
                Cursor.Advance();
            }
            else
                bInStep = TSFalse;
        }
        if (!bInStep)
            pTemplate = FindFromFirst(pType, strName);

        if (pTemplate && pTemplate->IsStreamed() && (!bTypeNames || strTypeName == pTemplate->GetValueTypeName()))
            pTemplate->PropertyRead(a_Stream, this);
        else
            bCPropertyTypeBase::PropertyReadSkip(a_Stream, this, strName, strTypeName);
    }
    if (a_Stream.IsFailed())
        return 0;
    OnRead(a_Stream);
    return a_Stream.IsFailed() ? 0 : 1;
}

TSBool bCPropertyTypeBase::PropertyReadSkip(bCIStream & a_Stream, bCObjectBase * a_pObject, bCString const & a_strName,
                                            bCString const & a_strTypeName)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
        return TSFalse;
    bCPropertyValueReadFrame Frame;
    if (!Frame.Open(a_Stream, a_strName.GetText()))
        return TSFalse;
    if (a_pObject && a_pObject->HandleDeprecatedProperty(a_strName, a_strTypeName, a_Stream))
        return Frame.Close(a_Stream);
    return Frame.Skip(a_Stream);
}

// ---------------------------------------------------------------------------
// bCObsoleteClass
// ---------------------------------------------------------------------------

bEDoNotOverwriteMethod bCObsoleteClass::Read(bCIStream & a_Stream)
{
    bCPropertyValueReadFrame Frame;
    if (!OpenBody(a_Stream, Frame, g_strObsoletClassName.GetText()))
        return bEDoNotOverwriteMethod_False;
    return Frame.Skip(a_Stream) ? bEDoNotOverwriteMethod_True : bEDoNotOverwriteMethod_False;
}

// ---------------------------------------------------------------------------
// bCPropertyObjectTypeBase: object records
// ---------------------------------------------------------------------------

void bCPropertyObjectTypeBase::WriteObject(bCOStream & a_Stream, bCObjectBase * a_pObject)
{
    a_Stream.Write(g_u16RecordVersion);
    a_Stream.Write(a_pObject != nullptr);
    if (!a_pObject)
        return;
    a_Stream.Write(a_pObject->GetClassName());
    WriteObjectHeader(a_Stream, *a_pObject);
    a_pObject->Write(a_Stream);
}

bCObjectBase * bCPropertyObjectTypeBase::ReadObject(bCIStream & a_Stream)
{
    bSDepthGuard Depth(a_Stream);
    if (!Depth.m_bEntered)
        return nullptr;
    TSU16 u16Version = 0;
    bool  bPresent   = false;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    if (a_Stream.IsFailed() || !bPresent)
        return nullptr;
    bCString strClassName;
    a_Stream.Read(strClassName);
    if (a_Stream.IsFailed())
        return nullptr;
    bCPropertyObjectTypeBase * pType = FromName(strClassName.GetText());
    if (pType)
        return pType->ReadNewObject(a_Stream);
    ReadSkipObject(a_Stream);
    return nullptr;
}

TSBool bCPropertyObjectTypeBase::ReadObject(bCIStream & a_Stream, bCObjectBase & a_Object)
{
    bSDepthGuard Depth(a_Stream);
    if (!Depth.m_bEntered)
        return TSFalse;
    TSU16 u16Version = 0;
    bool  bPresent   = false;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    if (a_Stream.IsFailed() || !bPresent)
        return TSFalse;
    bCString strClassName;
    a_Stream.Read(strClassName);
    if (a_Stream.IsFailed())
        return TSFalse;
    bCPropertyObjectTypeBase * pType = FromName(strClassName.GetText());
    if (pType && a_Object.IsKindOf(pType))
        return _ReadObject(a_Stream, a_Object);
    if (pType)
    {
        char acText[512];
        std::snprintf(acText, sizeof(acText),
                      "bCPropertyObjectTypeBase::ReadObject - the stored %.150s cannot be read into a %.150s: the "
                      "record is passed over",
                      strClassName.GetText(), a_Object.GetClassName().GetText());
        ReportCorrupt(acText, __LINE__);
    }
    ReadSkipObject(a_Stream);
    return TSFalse;
}

TSBool bCPropertyObjectTypeBase::_ReadObject(bCIStream & a_Stream, bCObjectBase & a_Object)
{
    if (!ReadObjectHeader(a_Stream))
        return TSFalse;
    return a_Object.Read(a_Stream) == bEDoNotOverwriteMethod_True;
}

bCObjectBase * bCPropertyObjectTypeBase::ReadNewObject(bCIStream & a_Stream)
{
    if (!m_pfnFactory)
    {
        // Nothing can hold the data: it is passed over so that the stream
        // stays in step.
        ReadSkipObject(a_Stream);
        return nullptr;
    }
    if (!ReadObjectHeader(a_Stream))
        return nullptr;
    bCObjectBase * pObject = m_pfnFactory();
    if (!pObject)
    {
        bCObsoleteClass Placeholder;
        Placeholder.Read(a_Stream);
        return nullptr;
    }
    if (pObject->Read(a_Stream) != bEDoNotOverwriteMethod_True)
    {
        DiscardObject(pObject);
        return nullptr;
    }
    return pObject;
}

TSU16 bCPropertyObjectTypeBase::ReadSkipObject(bCIStream & a_Stream)
{
    if (!ReadObjectHeader(a_Stream))
        return 0;
    bCObsoleteClass * pPlaceholder = new bCObsoleteClass;
    if (!pPlaceholder)
        return 0;
    pPlaceholder->BindPOType();
    TSU16 const u16Result = pPlaceholder->Read(a_Stream) == bEDoNotOverwriteMethod_True ? 1 : 0;
    pPlaceholder->ReleaseReference();
    return u16Result;
}

TSU16 bCPropertyObjectTypeBase::ReadSkip(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return 0;
    // A skipped object takes at least its header and its body head.
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    if (i64Remaining >= 0 && static_cast<TSU64>(u32Count) * 11u > static_cast<TSU64>(i64Remaining))
    {
        a_Stream.SetFailed();
        return 0;
    }
    for (TSU32 i = 0; i < u32Count; ++i)
        if (!ReadSkipObject(a_Stream))
            return 0;
    return 1;
}
