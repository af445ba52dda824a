#include "engine/components/scene/entity/ts_entityproxy.h"

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/scene/entity/ts_templateentity2.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    eCNode * Resolve(bCPropertyID const & a_ID, eEEntityType a_enuType)
    {
        if (!a_ID.IsValid())
            return nullptr;
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        return pAdmin ? pAdmin->GetEntity(a_ID, a_enuType) : nullptr;
    }

    void WriteReference(bCOStream & a_Stream, TSU16 a_u16Version, bCPropertyID const & a_ID)
    {
        a_Stream.Write(a_u16Version);
        a_Stream.Write(a_ID.IsValid() ? true : false);
        if (a_ID.IsValid())
            a_ID.Write(a_Stream);
    }

    // A false flag leaves no reference.
    TSBool ReadReference(bCIStream & a_Stream, bCPropertyID & a_ID)
    {
        TSU16 u16Version = 0;
        bool  bPresent   = false;
        a_Stream.Read(u16Version);
        a_Stream.Read(bPresent);
        bCPropertyID ID;
        if (bPresent)
            ID.Read(a_Stream);
        if (a_Stream.IsFailed())
            return TSFalse;
        a_ID = ID;
        return TSTrue;
    }
} // namespace

// ---------------------------------------------------------------------------
// eCEntityProxy
// ---------------------------------------------------------------------------

eCEntityProxy::eCEntityProxy() = default;

eCEntityProxy::eCEntityProxy(eCEntity * a_pEntity)
{
    SetEntity(a_pEntity);
}

eCEntityProxy::eCEntityProxy(eCEntityProxy const & a_Source) : m_ID(a_Source.m_ID) {}

eCEntityProxy & eCEntityProxy::operator=(eCEntityProxy const & a_Source)
{
    m_ID = a_Source.m_ID;
    return *this;
}

eCEntityProxy::~eCEntityProxy() = default;

void eCEntityProxy::SetEntity(eCEntity * a_pEntity)
{
    if (a_pEntity)
        m_ID = a_pEntity->GetID();
    else
        m_ID.Invalidate();
}

void eCEntityProxy::SetEntity(bCPropertyID const & a_ID)
{
    m_ID = a_ID;
}

eCEntity * eCEntityProxy::GetEntity() const
{
    eCNode * const pNode = Resolve(m_ID, eEEntityType_Node);
    return pNode ? pNode->QueryEntity() : nullptr;
}

void eCEntityProxy::Write(bCOStream & a_Stream) const
{
    WriteReference(a_Stream, 1, m_ID);
}

TSBool eCEntityProxy::Read(bCIStream & a_Stream)
{
    return ReadReference(a_Stream, m_ID);
}

bCOStream & eCEntityProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCEntityProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

// ---------------------------------------------------------------------------
// eCTemplateEntityProxy
// ---------------------------------------------------------------------------

eCTemplateEntityProxy::eCTemplateEntityProxy() = default;

eCTemplateEntityProxy::eCTemplateEntityProxy(eCTemplateEntity const * a_pTemplate)
{
    SetEntity(a_pTemplate);
}

eCTemplateEntityProxy::eCTemplateEntityProxy(eCTemplateEntityProxy const & a_Source) : m_ID(a_Source.m_ID) {}

eCTemplateEntityProxy & eCTemplateEntityProxy::operator=(eCTemplateEntityProxy const & a_Source)
{
    m_ID = a_Source.m_ID;
    return *this;
}

eCTemplateEntityProxy::~eCTemplateEntityProxy() = default;

void eCTemplateEntityProxy::SetEntity(eCTemplateEntity const * a_pTemplate)
{
    if (a_pTemplate)
        m_ID = a_pTemplate->GetID();
    else
        m_ID.Invalidate();
}

void eCTemplateEntityProxy::SetEntity(bCPropertyID const & a_ID)
{
    m_ID = a_ID;
}

void eCTemplateEntityProxy::SetEntity(bCString const & a_strName)
{
    eCSceneAdmin * const     pAdmin = eCSceneAdmin::GetInstance();
    eCTemplateEntity * const pTemplate =
        pAdmin ? pAdmin->GetTemplateEntityByName(a_strName, TSFalse, TSFalse, TSFalse) : nullptr;
    SetEntity(pTemplate);
}

eCTemplateEntity * eCTemplateEntityProxy::GetEntity() const
{
    eCNode * const pNode = Resolve(m_ID, eEEntityType_Template);
    return pNode ? pNode->QueryTemplateEntity() : nullptr;
}

void eCTemplateEntityProxy::Write(bCOStream & a_Stream) const
{
    WriteReference(a_Stream, 2, m_ID);
}

TSBool eCTemplateEntityProxy::Read(bCIStream & a_Stream)
{
    return ReadReference(a_Stream, m_ID);
}

bCOStream & eCTemplateEntityProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCTemplateEntityProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

// ---------------------------------------------------------------------------
// The text form of template references
// ---------------------------------------------------------------------------

void bTPropertyTypeConverter<eCTemplateEntityProxy>::ValueToText(eCTemplateEntityProxy const & a_Value,
                                                                 bCString &                    a_strText)
{
    if (eCTemplateEntity const * pTemplate = a_Value.GetEntity())
        a_strText = pTemplate->GetName();
    else if (a_Value.IsEntityIDValid())
        a_strText.Format("<template not found> id:%s", a_Value.GetEntityID().GetText().GetText());
    else
        a_strText = "(no template)";
}

TSBool bTPropertyTypeConverter<eCTemplateEntityProxy>::TextToValue(bCString const &        a_strText,
                                                                   eCTemplateEntityProxy & a_Value)
{
    if (a_strText.IsEmpty() || a_strText == "(no template)")
    {
        a_Value.Destroy();
        return TSTrue;
    }
    eCTemplateEntityProxy Found;
    Found.SetEntity(a_strText);
    if (!Found.IsEntityIDValid())
        return TSFalse;
    a_Value = Found;
    return TSTrue;
}
