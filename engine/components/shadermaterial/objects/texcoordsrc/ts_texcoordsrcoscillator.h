/*
 * Declares a timed coordinate source that has one input, a separate type for u and for v, and
 * two-component settings that hold one number per axis. StepTransform turns those settings and a
 * time into a matrix. Unlike the rotator's GetTransformAt it is not const: it changes the jitter
 * members, so its result can depend on earlier calls as well as on the time passed in. SetTime is
 * the per-frame entry, and the register member keeps the transform for the vertex shader.
 */
#ifndef TS_TEXCOORDSRCOSCILLATOR_H_INCLUDED
#define TS_TEXCOORDSRCOSCILLATOR_H_INCLUDED

// eCTexCoordSrcOscillator ("Oscillator"): its input coordinate panned,
// stretched or jittered along u and v independently, in the vertex shader.
// The source is timed; at each frame's time it writes the 3 x 3 transform
// into three vertex registers. A jittering axis draws a new shift from the
// shared random generator once per cycle. A stored type outside the table
// leaves its axis alone.

#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/core/ts_mathtypenames.h"

class ENGINE_EXPORT eCTexCoordSrcOscillator : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcOscillator, eCTexCoordSrcBase)

public:
    // Both axes use this one container type. It can hold a number outside the enumeration, so code
    // that switches on it has to cope with values that match no enumerator.
    typedef bTPropertyContainer<eETexCoordSrcOscillatorType> CType;

    eCTexCoordSrcOscillator();
    // A copied input proxy carries its token but links nothing until the material resolves it, so
    // a fresh copy cannot be expected to reach its source yet.
    eCTexCoordSrcOscillator(eCTexCoordSrcOscillator const & a_Source);
    eCTexCoordSrcOscillator & operator=(eCTexCoordSrcOscillator const & a_Source);
    ~eCTexCoordSrcOscillator() override;

public:
    CType const &        GetOscillatorTypeU() const { return m_enuTypeU; }
    // Hands out the member itself, so a write through this reference changes the type without
    // passing through SetOscillatorTypeU. The other Access methods work the same way.
    CType &              AccessOscillatorTypeU() { return m_enuTypeU; }
    void                 SetOscillatorTypeU(CType const & a_enuType);
    CType const &        GetOscillatorTypeV() const { return m_enuTypeV; }
    CType &              AccessOscillatorTypeV() { return m_enuTypeV; }
    void                 SetOscillatorTypeV(CType const & a_enuType);
    bCVector2 const &    GetAmplitude() const { return m_vecAmplitude; }
    bCVector2 &          AccessAmplitude() { return m_vecAmplitude; }
    void                 SetAmplitude(bCVector2 const & a_vecValue);
    bCVector2 const &    GetRate() const { return m_vecRate; }
    bCVector2 &          AccessRate() { return m_vecRate; }
    void                 SetRate(bCVector2 const & a_vecValue);
    bCVector2 const &    GetPhase() const { return m_vecPhase; }
    bCVector2 &          AccessPhase() { return m_vecPhase; }
    void                 SetPhase(bCVector2 const & a_vecValue);
    bCVector2 const &    GetOffset() const { return m_vecOffset; }
    bCVector2 &          AccessOffset() { return m_vecOffset; }
    void                 SetOffset(bCVector2 const & a_vecValue);
    // Read-only, with no setter beside it: this is running state that the jitter produces, not a
    // setting.
    bCVector2 const &    GetJitterValue() const { return m_vecJitterValue; }
    // Returned by mutable reference so that the input can be linked in place, or its vertex set
    // chosen while it is unconnected.
    eCTexCoordSrcProxy & GetTexCoordSrc() { return m_TexCoord; }
    eSRegister const &   GetRegister() const { return m_Register; }

    // The transform at a_fSeconds (row vectors: (u, v, 1) times it); a
    // jittering axis moves its jitter state on.
    bCMatrix3 StepTransform(TSF32 a_fSeconds);

    TSU16                         GetVersion() const override;
    TSBool                        OnRead(bCIStream & a_Stream) override;
    TSBool                        OnWrite(bCOStream & a_Stream) override;
    bEResult                      Create() override;
    void                          Destroy() override;
    bEResult                      PostInitializeProperties() override;
    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    void                          SetTime(TSF32 a_fSeconds) override;
    void UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                               eCShaderSamplerPool & a_Samplers) override;
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;

private:
    void ClearJitter();

private:
    // One type per axis, so u can pan while v jitters.
    CType              m_enuTypeU;
    CType              m_enuTypeV;
    bCVector2          m_vecAmplitude   = bCVector2(0.0f, 0.0f);
    bCVector2          m_vecRate        = bCVector2(0.0f, 0.0f);
    bCVector2          m_vecPhase       = bCVector2(0.0f, 0.0f);
    bCVector2          m_vecOffset      = bCVector2(0.0f, 0.0f);
    // Jitter state that outlives a call to StepTransform, one component per axis. The drawn shift
    // must be remembered here, because a new one is drawn once per cycle and not once per frame.
    bCVector2          m_vecJitterTime  = bCVector2(0.0f, 0.0f);
    bCVector2          m_vecJitterValue = bCVector2(0.0f, 0.0f);
    // Held by value, so the proxy lives as long as this source; the element it links to is a
    // separate object.
    eCTexCoordSrcProxy m_TexCoord;
    eSRegister         m_Register;
};

#endif
