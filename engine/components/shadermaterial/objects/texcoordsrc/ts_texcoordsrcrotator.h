/*
 * Declares a timed source that keeps one input, a rotation type, a pivot and four sets of Euler
 * angles. Which of the angles count depends on the type: Angle is used by all three types, while
 * Rate, Amplitude and Phase matter to Oscillate alone. SetTime passes its time to GetTransformAt
 * and stores the matrix in the register, so a changed setting shows there after the next SetTime
 * and not at once.
 */
#ifndef TS_TEXCOORDSRCROTATOR_H_INCLUDED
#define TS_TEXCOORDSRCROTATOR_H_INCLUDED

// eCTexCoordSrcRotator ("Rotator"): its input coordinate turned about
// Offset, in the vertex shader, at fixed angles (Once), at a constant
// angular speed (Constant) or swinging about the angles (Oscillate). The
// source is timed; at each frame's time it writes the 3 x 3 transform into
// three vertex registers, which the shader applies to (u, v, 1). A stored
// type outside the table turns nothing.

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/core/ts_mathtypenames.h"

class ENGINE_EXPORT eCTexCoordSrcRotator : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcRotator, eCTexCoordSrcBase)

public:
    eCTexCoordSrcRotator();
    // The copied proxy keeps its token but links nothing until the material resolves it.
    eCTexCoordSrcRotator(eCTexCoordSrcRotator const & a_Source);
    eCTexCoordSrcRotator & operator=(eCTexCoordSrcRotator const & a_Source);
    ~eCTexCoordSrcRotator() override;

public:
    bTPropertyContainer<eETexCoordSrcRotatorType> const & GetRotationType() const { return m_enuRotationType; }
    // Writing through this reference skips the change notifications that SetRotationType sends;
    // the same holds for the other Access methods and their setters.
    bTPropertyContainer<eETexCoordSrcRotatorType> &       AccessRotationType() { return m_enuRotationType; }
    void                  SetRotationType(bTPropertyContainer<eETexCoordSrcRotatorType> const & a_enuType);
    bCEulerAngles const & GetAngle() const { return m_eaAngle; }
    bCEulerAngles &       AccessAngle() { return m_eaAngle; }
    void                  SetAngle(bCEulerAngles const & a_eaAngle);
    // The pivot in texture coordinates: (0.5, 0.5), the initial value, turns the input about the
    // middle of the unit square.
    bCVector2 const &     GetOffset() const { return m_vecOffset; }
    bCVector2 &           AccessOffset() { return m_vecOffset; }
    void                  SetOffset(bCVector2 const & a_vecOffset);
    bCEulerAngles const & GetRate() const { return m_eaRate; }
    bCEulerAngles &       AccessRate() { return m_eaRate; }
    void                  SetRate(bCEulerAngles const & a_eaRate);
    bCEulerAngles const & GetAmplitude() const { return m_eaAmplitude; }
    bCEulerAngles &       AccessAmplitude() { return m_eaAmplitude; }
    void                  SetAmplitude(bCEulerAngles const & a_eaAmplitude);
    bCEulerAngles const & GetPhase() const { return m_eaPhase; }
    bCEulerAngles &       AccessPhase() { return m_eaPhase; }
    void                  SetPhase(bCEulerAngles const & a_eaPhase);
    eCTexCoordSrcProxy &  GetTexCoordSrc() { return m_TexCoord; }
    // Holds what the last SetTime wrote, which may lag behind the current settings.
    eSRegister const &    GetRegister() const { return m_Register; }

    // The transform at a_fSeconds (row vectors: (u, v, 1) times it).
    bCMatrix3 GetTransformAt(TSF32 a_fSeconds) const;

    TSU16                         GetVersion() const override;
    TSBool                        OnRead(bCIStream & a_Stream) override;
    TSBool                        OnWrite(bCOStream & a_Stream) override;
    // Marks the source as timed before handing over to the base class.
    bEResult                      Create() override;
    // Resets the settings to their starting values, so it belongs before any values are read or
    // assigned.
    bEResult                      PostInitializeProperties() override;
    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    // Takes the absolute time and not a step since the last frame, so times may be skipped,
    // repeated or run backwards without error building up.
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
    bTPropertyContainer<eETexCoordSrcRotatorType> m_enuRotationType;
    // Fixed angles for Once, angles per second for Constant, and the centre of the swing for
    // Oscillate. Changing the type therefore changes what the same numbers mean. The zeros here
    // last only until the constructor assigns the starting values.
    bCEulerAngles                                 m_eaAngle     = bCEulerAngles(0.0f, 0.0f, 0.0f);
    bCVector2                                     m_vecOffset   = bCVector2(0.0f, 0.0f);
    // Cycles per second for yaw, pitch and roll separately. A rate of zero stops the motion of
    // that angle but leaves a steady amplitude × sin(phase) added to it.
    bCEulerAngles                                 m_eaRate      = bCEulerAngles(0.0f, 0.0f, 0.0f);
    // Largest departure from Angle to either side; zero keeps that angle fixed at its centre.
    bCEulerAngles                                 m_eaAmplitude = bCEulerAngles(0.0f, 0.0f, 0.0f);
    // Added to the sine's argument after the cycles are scaled by 2π, so it is not a fraction of a
    // cycle.
    bCEulerAngles                                 m_eaPhase     = bCEulerAngles(0.0f, 0.0f, 0.0f);
    eCTexCoordSrcProxy                            m_TexCoord;
    // Written by SetTime and carried over by copying and assignment.
    eSRegister                                    m_Register;
};

#endif
