#ifndef TS_TSHADERELLEMENTPROXY_H_INCLUDED
#define TS_TSHADERELLEMENTPROXY_H_INCLUDED

// eTShaderEllementProxy<T>: an input linking an element of the family T.
// The token is what is streamed; the element pointer is found again by
// Resolve after the material's elements are read. The proxy holds one
// reference on the element it links, taken before the old one is released,
// so that linking the element already held never frees it. Resolving a
// token that no element of the shader carries empties the proxy (token
// invalid, true); a token naming an element of another family answers
// false and leaves the proxy as it was. Copies, assignments and reads take
// the token only and link nothing until resolved.

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellementproxy.h"

template <typename T> class eTShaderEllementProxy : public eCShaderEllementProxy
{
public:
    eTShaderEllementProxy() = default;
    explicit eTShaderEllementProxy(T * a_pEllement) { SetInstance(a_pEllement); }
    eTShaderEllementProxy(eTShaderEllementProxy const & a_Source) { CopyFrom(a_Source); }
    eTShaderEllementProxy & operator=(eTShaderEllementProxy const & a_Source)
    {
        if (this != &a_Source)
            CopyFrom(a_Source);
        return *this;
    }
    ~eTShaderEllementProxy() override { Link(nullptr); }

public:
    eCShaderEllementBase * GetShaderEllement() const override { return m_pEllement; }
    bool                   SetShaderEllement(eCShaderEllementBase * a_pEllement) override
    {
        if (!a_pEllement)
        {
            Link(nullptr);
            m_Token.MakeInvalidGuid();
            return true;
        }
        if (!a_pEllement->IsKindOf(&T::GetThisType()))
            return false;
        SetInstance(static_cast<T *>(a_pEllement));
        return true;
    }
    bool IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const override
    {
        return m_Token.IsValid() && m_pEllement && m_pEllement->IsVertexTexCoordUsed(a_iIndex, a_bFlag);
    }
    bool IsVertexDiffuseUsed(bool a_bFlag) const override
    {
        return m_Token.IsValid() && m_pEllement && m_pEllement->IsVertexDiffuseUsed(a_bFlag);
    }
    bool Resolve(eCShaderBase * a_pShader) override
    {
        if (!m_Token.IsValid())
            return SetShaderEllement(nullptr);
        // Without a shader nothing can be found: the proxy stays.
        if (!a_pShader)
            return false;
        return SetShaderEllement(a_pShader->GetShaderEllement(m_Token));
    }
    // Links the element (its token with it); null empties the proxy.
    void SetInstance(T * a_pEllement)
    {
        Link(a_pEllement);
        if (a_pEllement)
            m_Token = a_pEllement->GetToken();
        else
            m_Token.MakeInvalidGuid();
    }
    bool IsValid() const { return m_Token.IsValid(); }
    void Read(bCIStream & a_Stream) override
    {
        Link(nullptr);
        a_Stream.Read(m_Token);
    }
    void Write(bCOStream & a_Stream) override { a_Stream.Write(m_Token); }
    void Cut() override { Link(nullptr); }

    // The token only; the copy links nothing until it is resolved.
    virtual void CopyFrom(eTShaderEllementProxy const & a_Source)
    {
        Link(nullptr);
        m_Token = a_Source.m_Token;
    }

    bCGuid const & GetToken() const { return m_Token; }
    T *            GetInstance() const { return m_pEllement; }
    T *            operator->() const { return m_pEllement; }
                   operator T *() const { return m_pEllement; }
    bool           operator==(eTShaderEllementProxy const & a_Other) const { return m_Token == a_Other.m_Token; }
    bool           operator!=(eTShaderEllementProxy const & a_Other) const { return !(*this == a_Other); }

protected:
    // Replaces the token and drops the linked element.
    void SetToken(bCGuid const & a_Token)
    {
        Link(nullptr);
        m_Token = a_Token;
    }
    // Lets the linked element go and refers to nothing.
    void Invalidate()
    {
        Link(nullptr);
        m_Token.MakeInvalidGuid();
    }

private:
    void Link(T * a_pEllement)
    {
        if (a_pEllement == m_pEllement)
            return;
        if (a_pEllement)
            a_pEllement->AddReference();
        T * pOld    = m_pEllement;
        m_pEllement = a_pEllement;
        if (pOld)
            pOld->ReleaseReference();
    }

private:
    T *    m_pEllement = nullptr;
    bCGuid m_Token;
};

#endif
