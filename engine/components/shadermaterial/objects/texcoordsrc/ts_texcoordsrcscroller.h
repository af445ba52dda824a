/*
 * Describes a time-driven link in a chain of texture-coordinate sources: three properties define
 * the motion, a proxy supplies the coordinate to be moved, and a register carries the current
 * shift. GetValueAt holds the whole formula and changes nothing, while SetTime sends its result to
 * the register. The register must have been taken in UpdateShaderConstants for that. Overrides
 * that concern just the input are defined by TS_TEXCOORDSRC_SINGLE_INPUT in the .cpp.
 */
#ifndef TS_TEXCOORDSRCSCROLLER_H_INCLUDED
#define TS_TEXCOORDSRCSCROLLER_H_INCLUDED

// eCTexCoordSrcScroller ("Scroller"): its input coordinate moved at a
// constant speed, in the vertex shader. The source is timed: at each
// frame's time t it writes the distance Direction × Rate × t, wrapped into
// [0, 1024) per axis so that it stays bounded however long the game runs,
// plus ScrollOffset, into x and y of its vertex register.

#include "bedrock/math/ts_vector2.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"
#include "engine/core/ts_mathtypenames.h"

class ENGINE_EXPORT eCTexCoordSrcScroller : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcScroller, eCTexCoordSrcBase)

public:
    eCTexCoordSrcScroller();
    eCTexCoordSrcScroller(eCTexCoordSrcScroller const & a_Source);
    eCTexCoordSrcScroller & operator=(eCTexCoordSrcScroller const & a_Source);
    ~eCTexCoordSrcScroller() override;

public:
    bCVector2 const &    GetScrollOffset() const { return m_vecScrollOffset; }
    // Writing through this reference, or through the other two Access methods, skips the change
    // notifications that the setters send. The next SetTime still uses the new value, as it reads
    // the members afresh.
    bCVector2 &          AccessScrollOffset() { return m_vecScrollOffset; }
    void                 SetScrollOffset(bCVector2 const & a_vecOffset);
    bCVector2 const &    GetDirection() const { return m_vecDirection; }
    bCVector2 &          AccessDirection() { return m_vecDirection; }
    void                 SetDirection(bCVector2 const & a_vecDirection);
    TSF32 const &        GetRate() const { return m_fRate; }
    TSF32 &              AccessRate() { return m_fRate; }
    void                 SetRate(TSF32 const & a_fRate);
    eCTexCoordSrcProxy & GetTexCoordSrc() { return m_TexCoord; }
    eSRegister const &   GetRegister() const { return m_Register; }

    // The register's value at a_fSeconds.
    bCVector2 GetValueAt(TSF32 a_fSeconds) const;

    TSU16                         GetVersion() const override;
    TSBool                        OnRead(bCIStream & a_Stream) override;
    TSBool                        OnWrite(bCOStream & a_Stream) override;
    bEResult                      Create() override;
    // Sets the working defaults: no offset, direction (1, 0), rate 0.01. The default constructor
    // calls it too, so a new object does not keep the zeros given at the members.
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
    // The pixel expression is the input's own, without the shift, which the vertex expression has
    // added.
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;

private:
    bCVector2          m_vecScrollOffset = bCVector2(0.0f, 0.0f);
    // Not normalised, so its length multiplies the speed: (0, 2) with a rate of 0.5 moves the
    // coordinate one unit per second along the second axis.
    bCVector2          m_vecDirection    = bCVector2(0.0f, 0.0f);
    // Units per second for a direction of length 1; a negative rate reverses the motion.
    TSF32              m_fRate           = 0.0f;
    eCTexCoordSrcProxy m_TexCoord;
    // Its name goes into the shader text and its value changes with the time, so the two are
    // handled by different methods.
    eSRegister         m_Register;
};

#endif
