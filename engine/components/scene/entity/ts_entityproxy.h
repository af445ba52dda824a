#ifndef TS_ENTITYPROXY_H_INCLUDED
#define TS_ENTITYPROXY_H_INCLUDED

// References to entities and templates by identifier, resolved through the
// scene admin on use, so that a reference survives streaming and the
// referenced entity coming and going.
//
// For now the references hold the identifier itself and resolve it on each
// use; registration of references with the scene admin comes with the
// reference layer's full build.
//
// Stream forms, little-endian: eCEntityProxy u16 1, bool has reference, the
// identifier when true; eCTemplateEntityProxy the same with version 2.
//
// Text form of a template reference (every eCTemplateEntityProxy value in the
// property system): the template's name when it resolves; "<template not
// found> id:%s" with the identifier's text when it holds an identifier that
// no loaded template has; "(no template)" otherwise. From text: "(no
// template)" or the empty text clears the reference; any other text names a
// template, and the conversion fails when none has that name.

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class eCEntity;
class eCTemplateEntity;

class ENGINE_EXPORT eCEntityProxy
{
public:
    eCEntityProxy();
    explicit eCEntityProxy(eCEntity * a_pEntity);
    eCEntityProxy(eCEntityProxy const & a_Source);
    eCEntityProxy & operator=(eCEntityProxy const & a_Source);
    virtual ~eCEntityProxy();

public:
    // Null clears the reference.
    void SetEntity(eCEntity * a_pEntity);
    void SetEntity(bCPropertyID const & a_ID);
    // The referenced entity, or null when there is none or it is not loaded.
    eCEntity *           GetEntity() const;
                         operator eCEntity *() const { return GetEntity(); }
    TSBool               IsEntityIDValid() const { return m_ID.IsValid(); }
    bCPropertyID const & GetEntityID() const { return m_ID; }
    void                 Destroy() { m_ID.Invalidate(); }
    void                 Clear() { Destroy(); }
    TSBool               operator==(eCEntityProxy const & a_Other) const { return m_ID == a_Other.m_ID; }
    TSBool               operator!=(eCEntityProxy const & a_Other) const { return !(m_ID == a_Other.m_ID); }

    void        Write(bCOStream & a_Stream) const;
    TSBool      Read(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

private:
    bCPropertyID m_ID;
};

class ENGINE_EXPORT eCTemplateEntityProxy
{
public:
    eCTemplateEntityProxy();
    explicit eCTemplateEntityProxy(eCTemplateEntity const * a_pTemplate);
    eCTemplateEntityProxy(eCTemplateEntityProxy const & a_Source);
    eCTemplateEntityProxy & operator=(eCTemplateEntityProxy const & a_Source);
    ~eCTemplateEntityProxy();

public:
    // Null clears the reference.
    void SetEntity(eCTemplateEntity const * a_pTemplate);
    void SetEntity(bCPropertyID const & a_ID);
    // The first template of the name that is no helper parent and a single
    // template; no reference when there is none.
    void                 SetEntity(bCString const & a_strName);
    eCTemplateEntity *   GetEntity() const;
                         operator eCTemplateEntity *() const { return GetEntity(); }
    TSBool               IsEntityIDValid() const { return m_ID.IsValid(); }
    bCPropertyID const & GetEntityID() const { return m_ID; }
    void                 Destroy() { m_ID.Invalidate(); }
    void                 Clear() { Destroy(); }
    TSBool               operator==(eCTemplateEntityProxy const & a_Other) const { return m_ID == a_Other.m_ID; }
    TSBool               operator!=(eCTemplateEntityProxy const & a_Other) const { return !(m_ID == a_Other.m_ID); }

    void        Write(bCOStream & a_Stream) const;
    TSBool      Read(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

private:
    bCPropertyID m_ID;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCEntityProxy)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCTemplateEntityProxy)

template <> class bTPropertyTypeConverter<eCTemplateEntityProxy>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    ENGINE_EXPORT static void   ValueToText(eCTemplateEntityProxy const & a_Value, bCString & a_strText);
    ENGINE_EXPORT static TSBool TextToValue(bCString const & a_strText, eCTemplateEntityProxy & a_Value);
};

#endif
