#ifndef TS_SHADERELLEMENTPROXY_H_INCLUDED
#define TS_SHADERELLEMENTPROXY_H_INCLUDED

// eCShaderEllementProxy: an input of a shader element, stored as the linked
// element's token and resolved against the material's element list after
// reading. eTShaderEllementProxy<T> is the typed form: it links only
// elements of the family T, holding a reference to the one it links.

#include "bedrock/kernel/ts_guid.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class eCShaderBase;
class eCShaderEllementBase;

class ENGINE_EXPORT eCShaderEllementProxy
{
public:
    virtual eCShaderEllementBase * GetShaderEllement() const = 0;
    // False when the element belongs to another family.
    virtual bool SetShaderEllement(eCShaderEllementBase * a_pEllement) = 0;
    virtual bool IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const;
    virtual bool IsVertexDiffuseUsed(bool a_bFlag) const;
    // Links what the material finds for the token; false when it finds
    // nothing of the family (the input is then unconnected).
    virtual bool Resolve(eCShaderBase * a_pShader) = 0;
    virtual void Read(bCIStream & a_Stream)        = 0;
    virtual void Write(bCOStream & a_Stream)       = 0;
    virtual ~eCShaderEllementProxy();

    // Unlinks without touching the token; how a material cuts a link that
    // would close a cycle.
    virtual void Cut() = 0;

    void operator<<(bCIStream & a_Stream) { Read(a_Stream); }
    void operator>>(bCOStream & a_Stream) { Write(a_Stream); }
};

#endif
