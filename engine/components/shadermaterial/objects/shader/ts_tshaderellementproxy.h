#ifndef TS_TSHADERELLEMENTPROXY_H_INCLUDED
#define TS_TSHADERELLEMENTPROXY_H_INCLUDED

// eTShaderEllementProxy<T>: an input linking an element of the family T.
// The token is what is streamed; the element pointer is found again by
// Resolve after the material's elements are read. A token naming an element
// of another family is kept (and written back) but links nothing, so the
// input behaves as unconnected.

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellementproxy.h"

template <typename T> class eTShaderEllementProxy : public eCShaderEllementProxy
{
public:
    eTShaderEllementProxy() = default;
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
        Link(static_cast<T *>(a_pEllement));
        m_Token = a_pEllement->GetToken();
        return true;
    }
    bool IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const override
    {
        return m_pEllement && m_pEllement->IsVertexTexCoordUsed(a_iIndex, a_bFlag);
    }
    bool IsVertexDiffuseUsed(bool a_bFlag) const override
    {
        return m_pEllement && m_pEllement->IsVertexDiffuseUsed(a_bFlag);
    }
    bool Resolve(eCShaderBase * a_pShader) override
    {
        Link(nullptr);
        if (!m_Token.IsValid() || !a_pShader)
            return false;
        eCShaderEllementBase * pFound = a_pShader->GetShaderEllement(m_Token);
        if (!pFound)
        {
            m_Token.MakeInvalidGuid();
            return false;
        }
        // Another family: the token stays, nothing is linked.
        if (!pFound->IsKindOf(&T::GetThisType()))
            return false;
        Link(static_cast<T *>(pFound));
        return true;
    }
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
    bool           operator==(eTShaderEllementProxy const & a_Other) const { return m_Token == a_Other.m_Token; }
    bool           operator!=(eTShaderEllementProxy const & a_Other) const { return !(*this == a_Other); }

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
