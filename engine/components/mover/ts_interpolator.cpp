/*
 * Stores time-ordered keys of vectors or quaternions and computes the value between them at a
 * given time. SetTime runs Interpolate, which asks FindSegment for the pair of keys around the
 * time, turns the time into a fraction and passes both keys to the Segment overload that fits the
 * key type. Edits go through InsertKey or SortKeys, because the search and the start and end times
 * rely on ascending key times; the Bezier and Hermit classes also refresh tangents after an edit.
 * Read and Write share one key layout, whose byte size KeyStreamSize states separately and which
 * must stay in step with them.
 */
#include "engine/components/mover/ts_interpolator.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "corekit/ts_rkthread.h"

// Named, not anonymous: in a unity batch the helpers meet other files' own.
namespace moverinterpolator
{
    // The most keys one interpolator stream may hold, whatever the bytes left.
    constexpr TSU32 c_u32InterpolatorMaxKeys = 1u << 20;

    // --- values ---------------------------------------------------------------------------

    TSU32 ValueStreamSize(bCVector const *)
    {
        // Three 4-byte floats, exactly what WriteValue puts out for a vector.
        return 12;
    }
    TSU32 ValueStreamSize(bCQuaternion const *)
    {
        return 16;
    }

    void ZeroValue(bCVector & a_vecValue)
    {
        a_vecValue.SetVector(0.0f, 0.0f, 0.0f);
    }
    // This is all four components zero, not the identity rotation; EditorDefaultValue is the one
    // that yields the identity.
    void ZeroValue(bCQuaternion & a_quatValue)
    {
        a_quatValue.SetQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    }

    // The value of a key the editor appends without data.
    bCVector EditorDefaultValue(bCVector const *)
    {
        return bCVector(0.0f, 0.0f, 0.0f);
    }
    // The identity, so a key appended in the editor holds a real rotation, which four zeros would
    // not be.
    bCQuaternion EditorDefaultValue(bCQuaternion const *)
    {
        return bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    }

    bCString EditorValueText(bCVector const & a_vecValue)
    {
        bCString strText;
        bTPropertyTypeConverter<bCVector>::ValueToText(a_vecValue, strText);
        return strText;
    }
    // Rotations are shown as Euler angles, so the text does not list the four stored components.
    bCString EditorValueText(bCQuaternion const & a_quatValue)
    {
        bCString strText;
        bTPropertyTypeConverter<bCEulerAngles>::ValueToText(bCEulerAngles(a_quatValue), strText);
        return strText;
    }

    void WriteValue(bCOStream & a_Stream, bCVector const & a_vecValue)
    {
        a_Stream.Write(a_vecValue.GetX());
        a_Stream.Write(a_vecValue.GetY());
        a_Stream.Write(a_vecValue.GetZ());
    }
    void WriteValue(bCOStream & a_Stream, bCQuaternion const & a_quatValue)
    {
        a_Stream.Write(a_quatValue.GetX());
        a_Stream.Write(a_quatValue.GetY());
        a_Stream.Write(a_quatValue.GetZ());
        a_Stream.Write(a_quatValue.GetW());
    }
    void ReadValue(bCIStream & a_Stream, bCVector & a_vecValue)
    {
        TSF32 fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        a_Stream.Read(fX);
        a_Stream.Read(fY);
        a_Stream.Read(fZ);
        a_vecValue.SetVector(fX, fY, fZ);
    }
    void ReadValue(bCIStream & a_Stream, bCQuaternion & a_quatValue)
    {
        TSF32 fX = 0.0f, fY = 0.0f, fZ = 0.0f, fW = 0.0f;
        a_Stream.Read(fX);
        a_Stream.Read(fY);
        a_Stream.Read(fZ);
        a_Stream.Read(fW);
        a_quatValue.SetQuaternion(fX, fY, fZ, fW);
    }

    // Flags travel as one byte of 0 or 1, which keeps the key size independent of how the compiler
    // stores a bool.
    void WriteFlag(bCOStream & a_Stream, bool a_bValue)
    {
        a_Stream.Write(static_cast<TSU8>(a_bValue ? 1 : 0));
    }
    // Any non-zero byte counts as true, not just the 1 that WriteFlag produces.
    void ReadFlag(bCIStream & a_Stream, bool & a_bValue)
    {
        TSU8 u8Value = 0;
        a_Stream.Read(u8Value);
        a_bValue = u8Value != 0;
    }

    // --- keys in the stream ---------------------------------------------------------------

    template <typename T> TSU32 KeyStreamSize(bSKeyFrameLinearEx<T> const *)
    {
        // The null pointers here only select an overload by type and are never dereferenced. Time,
        // value and two flag bytes give 4 + 12 + 2 = 18 bytes for a vector and 4 + 16 + 2 = 22 for
        // a quaternion.
        return 4 + ValueStreamSize(static_cast<T const *>(nullptr)) + 2;
    }
    template <typename T> TSU32 KeyStreamSize(bSKeyFrameBezier<T> const *)
    {
        // The five values are the key's value, two tangents and two control points: 64 bytes for
        // vectors, 84 for quaternions.
        return 4 + 5 * ValueStreamSize(static_cast<T const *>(nullptr));
    }
    template <typename T> TSU32 KeyStreamSize(bSKeyFrameHermitEx<T> const *)
    {
        return 4 + 3 * ValueStreamSize(static_cast<T const *>(nullptr)) + 1;
    }
    template <typename T> TSU32 KeyStreamSize(bSKeyFrameTCBEx<T> const *)
    {
        // The 12 bytes are tension, bias and continuity, the 1 is the Linear flag: 53 bytes for
        // vectors, 65 for quaternions.
        return 4 + 3 * ValueStreamSize(static_cast<T const *>(nullptr)) + 12 + 1;
    }

    // Each WriteKey must keep the field order of its ReadKey and the total of its KeyStreamSize; a
    // field added to one has to be added to all three, or Read misjudges how many keys fit and
    // every later key is read at a shifted position.
    template <typename T> void WriteKey(bCOStream & a_Stream, bSKeyFrameLinearEx<T> const & a_Key)
    {
        a_Stream.Write(a_Key.Time);
        WriteValue(a_Stream, a_Key.Value);
        WriteFlag(a_Stream, a_Key.EaseIn);
        WriteFlag(a_Stream, a_Key.EaseOut);
    }
    template <typename T> void ReadKey(bCIStream & a_Stream, bSKeyFrameLinearEx<T> & a_Key)
    {
        a_Stream.Read(a_Key.Time);
        ReadValue(a_Stream, a_Key.Value);
        ReadFlag(a_Stream, a_Key.EaseIn);
        ReadFlag(a_Stream, a_Key.EaseOut);
    }
    template <typename T> void WriteKey(bCOStream & a_Stream, bSKeyFrameBezier<T> const & a_Key)
    {
        a_Stream.Write(a_Key.Time);
        WriteValue(a_Stream, a_Key.Value);
        WriteValue(a_Stream, a_Key.TangentIn);
        WriteValue(a_Stream, a_Key.TangentOut);
        WriteValue(a_Stream, a_Key.ControlPointIn);
        WriteValue(a_Stream, a_Key.ControlPointOut);
    }
    template <typename T> void ReadKey(bCIStream & a_Stream, bSKeyFrameBezier<T> & a_Key)
    {
        a_Stream.Read(a_Key.Time);
        ReadValue(a_Stream, a_Key.Value);
        ReadValue(a_Stream, a_Key.TangentIn);
        ReadValue(a_Stream, a_Key.TangentOut);
        ReadValue(a_Stream, a_Key.ControlPointIn);
        ReadValue(a_Stream, a_Key.ControlPointOut);
    }
    template <typename T> void WriteKey(bCOStream & a_Stream, bSKeyFrameHermitEx<T> const & a_Key)
    {
        a_Stream.Write(a_Key.Time);
        WriteValue(a_Stream, a_Key.Value);
        WriteValue(a_Stream, a_Key.TangentIn);
        WriteValue(a_Stream, a_Key.TangentOut);
        WriteFlag(a_Stream, a_Key.Linear);
    }
    template <typename T> void ReadKey(bCIStream & a_Stream, bSKeyFrameHermitEx<T> & a_Key)
    {
        a_Stream.Read(a_Key.Time);
        ReadValue(a_Stream, a_Key.Value);
        ReadValue(a_Stream, a_Key.TangentIn);
        ReadValue(a_Stream, a_Key.TangentOut);
        ReadFlag(a_Stream, a_Key.Linear);
    }
    template <typename T> void WriteKey(bCOStream & a_Stream, bSKeyFrameTCBEx<T> const & a_Key)
    {
        a_Stream.Write(a_Key.Time);
        WriteValue(a_Stream, a_Key.Value);
        WriteValue(a_Stream, a_Key.TangentIn);
        WriteValue(a_Stream, a_Key.TangentOut);
        // The stream order is tension, bias, continuity, which differs from the member order of
        // STCB below.
        a_Stream.Write(a_Key.Tension);
        a_Stream.Write(a_Key.Bias);
        a_Stream.Write(a_Key.Continuity);
        WriteFlag(a_Stream, a_Key.Linear);
    }
    template <typename T> void ReadKey(bCIStream & a_Stream, bSKeyFrameTCBEx<T> & a_Key)
    {
        a_Stream.Read(a_Key.Time);
        ReadValue(a_Stream, a_Key.Value);
        ReadValue(a_Stream, a_Key.TangentIn);
        ReadValue(a_Stream, a_Key.TangentOut);
        a_Stream.Read(a_Key.Tension);
        a_Stream.Read(a_Key.Bias);
        a_Stream.Read(a_Key.Continuity);
        ReadFlag(a_Stream, a_Key.Linear);
    }

    // --- segment rules --------------------------------------------------------------------

    bCVector Lerp(bCVector const & a_vecA, bCVector const & a_vecB, TSF32 a_fT)
    {
        // Written as two weighted terms, so t = 0 gives exactly a's weight 1 and t = 1 exactly
        // b's.
        return a_vecA * (1.0f - a_fT) + a_vecB * a_fT;
    }
    bCQuaternion Lerp(bCQuaternion const & a_quatA, bCQuaternion const & a_quatB, TSF32 a_fT)
    {
        bCQuaternion quatOut;
        quatOut.SetSlerp(a_quatA, a_quatB, a_fT);
        return quatOut;
    }

    // The cubic Hermite form through a and b with the out-tangent of a and
    // the in-tangent of b; t² and t³ rounded to float.
    bCVector Hermite(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecOutA,
                     bCVector const & a_vecInB, TSF32 a_fT)
    {
        // The weights of a, b, out-tangent and in-tangent are 1, 0, 0, 0 at t = 0 and 0, 1, 0, 0
        // at t = 1, so the curve meets both keys. At t = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
        TSF32 const fT2 = a_fT * a_fT;
        TSF32 const fT3 = fT2 * a_fT;
        return a_vecA * (2.0f * fT3 - 3.0f * fT2 + 1.0f) + a_vecB * (3.0f * fT2 - 2.0f * fT3) +
               a_vecOutA * (fT3 - 2.0f * fT2 + a_fT) + a_vecInB * (fT3 - fT2);
    }

    // The ease of the segment's end key shapes t.
    TSF32 Ease(TSF32 a_fT, bool a_bEaseIn, bool a_bEaseOut)
    {
        // Every branch maps 0 to 0 and 1 to 1, so easing changes the pace and not the end values.
        // With both flags t = 0.25 becomes about 0.146 and t = 0.5 stays 0.5.
        if (a_bEaseIn && a_bEaseOut)
            return (g_sinf(g_fPI * a_fT - g_fPIDiv2) + 1.0f) * 0.5f;
        // Slow start: t = 0.5 becomes about 0.293.
        if (a_bEaseIn)
            return g_sinf(g_fPIDiv2 * a_fT - g_fPIDiv2) + 1.0f;
        // Slow end: t = 0.5 becomes about 0.707.
        if (a_bEaseOut)
            return g_sinf(g_fPIDiv2 * a_fT);
        return a_fT;
    }

    template <typename T>
    void Segment(TSF32 a_fT, T & a_Out, bSKeyFrameLinearEx<T> const & a_KeyA, bSKeyFrameLinearEx<T> const & a_KeyB)
    {
        // Both flags come from the later key, so they describe how the segment that arrives at a
        // key is travelled. The flags of the first key therefore shape no segment.
        a_Out = Lerp(a_KeyA.Value, a_KeyB.Value, Ease(a_fT, a_KeyB.EaseIn, a_KeyB.EaseOut));
    }

    // The control points are not read here, but they act through the tangents:
    // bTInterpolatorBezier::SetKey stores three times the distance between value and control
    // point, and with such tangents the Hermite form is the same curve as the cubic Bezier.
    void Segment(TSF32 a_fT, bCVector & a_Out, bSKeyFrameBezier<bCVector> const & a_KeyA,
                 bSKeyFrameBezier<bCVector> const & a_KeyB)
    {
        a_Out = Hermite(a_KeyA.Value, a_KeyB.Value, a_KeyA.TangentOut, a_KeyB.TangentIn, a_fT);
    }
    // De Casteljau's construction with spherical interpolations; the stored
    // quaternion tangents take no part.
    void Segment(TSF32 a_fT, bCQuaternion & a_Out, bSKeyFrameBezier<bCQuaternion> const & a_KeyA,
                 bSKeyFrameBezier<bCQuaternion> const & a_KeyB)
    {
        // Three rounds of interpolation with the same t reduce four points to three, then two,
        // then one. At t = 0 the result is key A's value, at t = 1 key B's.
        bCQuaternion const quat01 = Lerp(a_KeyA.Value, a_KeyA.ControlPointOut, a_fT);
        bCQuaternion const quat12 = Lerp(a_KeyA.ControlPointOut, a_KeyB.ControlPointIn, a_fT);
        bCQuaternion const quat23 = Lerp(a_KeyB.ControlPointIn, a_KeyB.Value, a_fT);
        bCQuaternion const quatR0 = Lerp(quat01, quat12, a_fT);
        bCQuaternion const quatR1 = Lerp(quat12, quat23, a_fT);
        a_Out                     = Lerp(quatR0, quatR1, a_fT);
    }

    // The Linear flag of the earlier key decides for the whole segment; the later key's flag
    // matters only for the segment that starts there.
    template <typename K> void HermiteSegment(TSF32 a_fT, bCVector & a_Out, K const & a_KeyA, K const & a_KeyB)
    {
        if (a_KeyA.Linear)
            a_Out = Lerp(a_KeyA.Value, a_KeyB.Value, a_fT);
        else
            a_Out = Hermite(a_KeyA.Value, a_KeyB.Value, a_KeyA.TangentOut, a_KeyB.TangentIn, a_fT);
    }
    // Squad with the tangents as control quaternions.
    template <typename K> void HermiteSegment(TSF32 a_fT, bCQuaternion & a_Out, K const & a_KeyA, K const & a_KeyB)
    {
        if (a_KeyA.Linear)
        {
            a_Out = Lerp(a_KeyA.Value, a_KeyB.Value, a_fT);
            return;
        }
        bCQuaternion const quatS = Lerp(a_KeyA.Value, a_KeyB.Value, a_fT);
        bCQuaternion const quatC = Lerp(a_KeyA.TangentOut, a_KeyB.TangentIn, a_fT);
        // The blend factor 2t(1 - t) is 0 at both ends, so the curve meets the keys, and peaks at
        // 0.5 for t = 0.5, where the control quaternions pull most.
        a_Out                    = Lerp(quatS, quatC, 2.0f * a_fT * (1.0f - a_fT));
        // The control quaternions need not have unit length, since the TCB rule builds them
        // component by component, so the blend is scaled back to a unit rotation.
        a_Out.Normalize();
    }
    template <typename T>
    void Segment(TSF32 a_fT, T & a_Out, bSKeyFrameHermitEx<T> const & a_KeyA, bSKeyFrameHermitEx<T> const & a_KeyB)
    {
        HermiteSegment(a_fT, a_Out, a_KeyA, a_KeyB);
    }
    template <typename T>
    void Segment(TSF32 a_fT, T & a_Out, bSKeyFrameTCBEx<T> const & a_KeyA, bSKeyFrameTCBEx<T> const & a_KeyB)
    {
        HermiteSegment(a_fT, a_Out, a_KeyA, a_KeyB);
    }

    // --- new keys and tangents ------------------------------------------------------------

    template <typename T> void InitNewKey(bSKeyFrameLinearEx<T> &) {}
    template <typename T> void InitNewKey(bSKeyFrameBezier<T> &) {}
    // InsertKey calls InitNewKey only for keys it creates. A new Hermite key starts out linear, so
    // the segment leaving it ignores the tangents until the flag is cleared; overwriting an
    // existing key leaves its flag alone.
    template <typename T> void InitNewKey(bSKeyFrameHermitEx<T> & a_Key)
    {
        a_Key.Linear = true;
    }
    template <typename T> void InitNewKey(bSKeyFrameTCBEx<T> &) {}

    // The tension, continuity and bias of a key: none for Hermite keys.
    struct STCB
    {
        // Zero is the neutral setting, and it is what remains when GetTCB has nothing to fill in.
        TSF32 fTension    = 0.0f;
        TSF32 fContinuity = 0.0f;
        TSF32 fBias       = 0.0f;
    };
    // The false result tells the quaternion tangents to take the logarithmic form. The vector
    // tangents ignore it, because the untouched zeros already give the Hermite rule.
    template <typename T> TSBool GetTCB(bSKeyFrameHermitEx<T> const &, STCB &)
    {
        return TSFalse;
    }
    template <typename T> TSBool GetTCB(bSKeyFrameTCBEx<T> const & a_Key, STCB & a_TCB)
    {
        a_TCB.fTension    = a_Key.Tension;
        a_TCB.fContinuity = a_Key.Continuity;
        a_TCB.fBias       = a_Key.Bias;
        return TSTrue;
    }

    // The TCB rule over any value with differences, sums and scaling (with
    // tension, continuity and bias 0 it is the Hermite rule).
    template <typename T>
    void TCBTangents(T const & a_A, T const & a_B, STCB const & a_TCB, TSF32 a_fIn, TSF32 a_fOut, T & a_In, T & a_Out)
    {
        // a_A is the difference from the previous key, a_B the one to the next. With zero settings
        // all four weights are 0.5: for a_A = 2, a_B = 4, a_fIn = 1.5 and a_fOut = 0.5 the mean 3
        // becomes an in-tangent of 4.5 and an out-tangent of 1.5. A tension of 1 makes both
        // tangents zero.
        TSF32 const fT = 1.0f - a_TCB.fTension;
        TSF32 const fC = a_TCB.fContinuity;
        TSF32 const fB = a_TCB.fBias;
        a_In = (a_B * ((1.0f + fC) * fT * (1.0f - fB) * 0.5f) + a_A * ((1.0f - fC) * fT * (1.0f + fB) * 0.5f)) * a_fIn;
        a_Out =
            (a_B * ((1.0f - fC) * fT * (1.0f - fB) * 0.5f) + a_A * ((1.0f + fC) * fT * (1.0f + fB) * 0.5f)) * a_fOut;
    }

    // Divides each component by the divisor itself, as a product with the reciprocal can round
    // differently. The caller must pass a non-zero divisor.
    bCQuaternion Divided(bCQuaternion const & a_quatValue, TSF32 a_fDivisor)
    {
        return bCQuaternion(a_quatValue.GetX() / a_fDivisor, a_quatValue.GetY() / a_fDivisor,
                            a_quatValue.GetZ() / a_fDivisor, a_quatValue.GetW() / a_fDivisor);
    }

    // dp and dn are the intervals before and after the key, s their sum.
    template <typename K>
    void InteriorTangents(K const & a_Prev, K & a_Key, K const & a_Next, TSF32 a_fDp, TSF32 a_fDn, TSF32 a_fS,
                          bCVector const *)
    {
        // The unnamed last parameter carries no data; its pointer type picks between the vector
        // and the quaternion version.
        STCB TCB;
        GetTCB(a_Key, TCB);
        // The in-tangent is scaled by the interval after the key and the out-tangent by the one
        // before it. Equal intervals make both factors 1; intervals of 1 and 3 give 1.5 and 0.5.
        TCBTangents(a_Key.Value - a_Prev.Value, a_Next.Value - a_Key.Value, TCB, 2.0f * a_fDn / a_fS,
                    2.0f * a_fDp / a_fS, a_Key.TangentIn, a_Key.TangentOut);
    }
    template <typename K>
    void InteriorTangents(K const & a_Prev, K & a_Key, K const & a_Next, TSF32 a_fDp, TSF32 a_fDn, TSF32 a_fS,
                          bCQuaternion const *)
    {
        STCB TCB;
        if (GetTCB(a_Key, TCB))
        {
            // Component-wise on the four components.
            TCBTangents(a_Key.Value - a_Prev.Value, a_Next.Value - a_Key.Value, TCB, 2.0f * a_fDn / a_fS,
                        2.0f * a_fDp / a_fS, a_Key.TangentIn, a_Key.TangentOut);
            return;
        }
        // The logarithmic form of the Hermite rule.
        bCQuaternion const & quatK = a_Key.Value;
        // quatA is the rotation from this key to the next and quatB the one from the previous key
        // to this, each expressed relative to its starting key.
        bCQuaternion         quatA = quatK.GetInverted() * a_Next.Value;
        bCQuaternion         quatB = a_Prev.Value.GetInverted() * quatK;
        bCQuaternion const   quatE = quatA * 0.5f + quatB * 0.5f;
        bCQuaternion const   quatL = Divided(quatE * (2.0f * a_fDn), a_fS);
        bCQuaternion const   quatO = Divided(quatE * (2.0f * a_fDp), a_fS);
        quatA.Log();
        quatB.Log();
        a_Key.TangentOut = quatK * ((quatO - quatA) * 0.5f).GetExp();
        a_Key.TangentIn  = quatK * ((quatB - quatL) * 0.5f).GetExp();
    }
} // namespace moverinterpolator

// --- bCInterpolatorBase --------------------------------------------------------------------

bCInterpolatorBase::~bCInterpolatorBase() = default;

// --- bTInterpolatorBase --------------------------------------------------------------------

template <typename T> bTInterpolatorBase<T>::bTInterpolatorBase()
{
    // Until an Interpolate call writes a value, GetValue returns zeros, for quaternions too.
    moverinterpolator::ZeroValue(m_Value);
}

template <typename T> bTInterpolatorBase<T>::~bTInterpolatorBase() = default;

// The only step shown here that refreshes m_Value: editing keys leaves it as it was, so SetTime
// must be called again before GetValue reflects the edit. If Interpolate finds no segment, the
// previous value stays.
template <typename T> void bTInterpolatorBase<T>::SetTime(TSF32 a_fTime)
{
    m_fTime = a_fTime;
    Interpolate(a_fTime, m_Value);
}

template <typename T> TSF32 bTInterpolatorBase<T>::GetTime() const
{
    return m_fTime;
}

template <typename T> T const & bTInterpolatorBase<T>::GetValue() const
{
    return m_Value;
}

// The arrows point the opposite way to the standard streams: the interpolator stands on the left,
// >> saves it and << loads it.
template <typename T> bCOStream & bTInterpolatorBase<T>::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

// The result of Read is dropped in favour of chaining, so a caller has to ask the stream whether
// loading failed.
template <typename T> bCIStream & bTInterpolatorBase<T>::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

// --- bTInterpolatorGeneric -----------------------------------------------------------------

template <typename T, typename K> TSU32 bTInterpolatorGeneric<T, K>::GetKeyStreamSize()
{
    return moverinterpolator::KeyStreamSize(static_cast<K const *>(nullptr));
}

template <typename T, typename K> bTInterpolatorGeneric<T, K>::bTInterpolatorGeneric() = default;

template <typename T, typename K> bTInterpolatorGeneric<T, K>::~bTInterpolatorGeneric() = default;

// One key is enough, since Interpolate then returns that key's value for any ordinary time.
template <typename T, typename K> TSBool bTInterpolatorGeneric<T, K>::IsValid() const
{
    return m_arrKeys.GetCount() > 0;
}

template <typename T, typename K> TSF32 bTInterpolatorGeneric<T, K>::GetStartTime() const
{
    // The first key is the earliest only because the keys are kept sorted. An empty track reports
    // 0 for both start and end.
    return m_arrKeys.IsEmpty() ? 0.0f : m_arrKeys[0].Time;
}

template <typename T, typename K> TSF32 bTInterpolatorGeneric<T, K>::GetEndTime() const
{
    return m_arrKeys.IsEmpty() ? 0.0f : m_arrKeys.GetLast().Time;
}

template <typename T, typename K> void bTInterpolatorGeneric<T, K>::RemoveAllKeys()
{
    m_arrKeys.RemoveAll();
}

// Compares the times exactly, without tolerance, so a caller should pass a time obtained from the
// key itself. Among equal times the lowest index wins.
template <typename T, typename K> TSI32 bTInterpolatorGeneric<T, K>::FindKey(TSF32 a_fTime) const
{
    for (TSI32 i = 0; i < m_arrKeys.GetCount(); ++i)
        if (m_arrKeys[i].Time == a_fTime)
            return i;
    return -1;
}

template <typename T, typename K> TSI32 bTInterpolatorGeneric<T, K>::GetKeyCount() const
{
    return m_arrKeys.GetCount();
}

template <typename T, typename K> TSF32 bTInterpolatorGeneric<T, K>::GetKeyTime(TSI32 a_iIndex) const
{
    // A bad index gives 0, which looks the same as a key at time 0; check against GetKeyCount
    // where the difference matters.
    return a_iIndex >= 0 && a_iIndex < m_arrKeys.GetCount() ? m_arrKeys[a_iIndex].Time : 0.0f;
}

// Sorting can move the key, so the index may name another key afterwards. With times 0, 1, 2,
// setting key 0 to 1.5 leaves it at index 1.
template <typename T, typename K> void bTInterpolatorGeneric<T, K>::SetKeyTime(TSI32 a_iIndex, TSF32 a_fTime)
{
    if (a_iIndex < 0 || a_iIndex >= m_arrKeys.GetCount())
        return;
    m_arrKeys[a_iIndex].Time = a_fTime;
    SortKeys();
}

template <typename T, typename K> T const & bTInterpolatorGeneric<T, K>::GetKeyValue(TSI32 a_iIndex) const
{
    if (a_iIndex >= 0 && a_iIndex < m_arrKeys.GetCount())
        return m_arrKeys[a_iIndex].Value;
    // The function returns a reference, so a bad index needs an object that outlives the call;
    // this one is built once and never changes.
    static T const s_Zero = []
    {
        T Value;
        moverinterpolator::ZeroValue(Value);
        return Value;
    }();
    return s_Zero;
}

// Gives direct write access to the value alone. Tangents derived from it are not recomputed, which
// SetKey would do for Bezier and Hermit tracks.
template <typename T, typename K> T & bTInterpolatorGeneric<T, K>::AccessKeyValue(TSI32 a_iIndex)
{
    if (a_iIndex >= 0 && a_iIndex < m_arrKeys.GetCount())
        return m_arrKeys[a_iIndex].Value;
    // Writes through a bad index land here and reach no key. The object is shared by all
    // interpolators of the same type and zeroed again on each such call, so the reference must not
    // be kept.
    static T s_Scratch;
    moverinterpolator::ZeroValue(s_Scratch);
    return s_Scratch;
}

template <typename T, typename K> void bTInterpolatorGeneric<T, K>::RemoveKey(TSI32 a_iIndex)
{
    if (a_iIndex >= 0 && a_iIndex < m_arrKeys.GetCount())
        m_arrKeys.RemoveAt(a_iIndex);
}

// Keeps the keys sorted without a sort and allows no second key at an equal time: a match only
// gets the new value, its other fields stay, and a_bNew tells the caller which case applied.
template <typename T, typename K>
TSI32 bTInterpolatorGeneric<T, K>::InsertKey(TSF32 a_fTime, T const & a_Value, TSBool & a_bNew)
{
    TSI32 iInsert = 0;
    for (TSI32 i = 0; i < m_arrKeys.GetCount(); ++i)
    {
        if (m_arrKeys[i].Time == a_fTime)
        {
            m_arrKeys[i].Value = a_Value;
            a_bNew             = TSFalse;
            return i;
        }
        // Ends up one past the last earlier key. For times 1, 3, 5 and a new time 4 it becomes 1,
        // then 2, and the key goes in at index 2.
        if (m_arrKeys[i].Time < a_fTime)
            iInsert = i + 1;
    }
    K Key{};
    moverinterpolator::ZeroValue(Key.Value);
    Key.Time  = a_fTime;
    Key.Value = a_Value;
    moverinterpolator::InitNewKey(Key);
    m_arrKeys.InsertAt(iInsert, Key);
    a_bNew = TSTrue;
    return iInsert;
}

template <typename T, typename K> TSI32 bTInterpolatorGeneric<T, K>::SetKey(TSF32 a_fTime, T const & a_Value)
{
    TSBool bNew = TSFalse;
    return InsertKey(a_fTime, a_Value, bNew);
}

// Returns the index of the key that starts the segment: 0 at or before the first time, the last
// index at or after the last time, and -1 when there are no keys or the time cannot be placed.
template <typename T, typename K> TSI32 bTInterpolatorGeneric<T, K>::FindSegment(TSF32 a_fTime) const
{
    TSI32 const iCount = m_arrKeys.GetCount();
    if (iCount == 0)
        return -1;
    TSI32 const iLast = iCount - 1;
    if (m_arrKeys[0].Time >= a_fTime)
        return 0;
    if (a_fTime >= m_arrKeys[iLast].Time)
        return iLast;
    // A single key that the tests above cannot place (a NaN time) has no segment.
    if (iLast == 0)
        return -1;
    // Starts at the segment found last time, so steady playback needs few steps. The unsigned
    // comparison rejects both -1 from a failed search and an index left too high after keys were
    // removed, and falls back to 0.
    TSI32 iStart = static_cast<TSU32>(m_iSegment) < static_cast<TSU32>(iCount) ? m_iSegment : 0;
    // The last key has no successor to form a segment with. At least two keys exist at this point,
    // so the index stays at 0 or above.
    if (iStart == iLast)
        --iStart;
    // One direction suffices as the times ascend. With times 0, 1, 2, 3, a start at 2 and a time
    // of 0.5, the walk goes 2, 1, 0 and returns 0.
    TSI32 const iStep = a_fTime >= m_arrKeys[iStart].Time ? 1 : -1;
    for (TSI32 i = iStart; i >= 0 && i < iLast; i += iStep)
        if (m_arrKeys[i].Time <= a_fTime && a_fTime < m_arrKeys[i + 1].Time)
            return i;
    return -1;
}

template <typename T, typename K> void bTInterpolatorGeneric<T, K>::Interpolate(TSF32 a_fTime, T & a_Out)
{
    TSI32 const iSegment = FindSegment(a_fTime);
    // Stored even when it is -1; the next search copes with that.
    m_iSegment           = iSegment;
    // a_Out is left untouched, so the caller must have given it a value beforehand.
    if (iSegment < 0)
        return;
    K const & KeyA = m_arrKeys[iSegment];
    // Outside the keyed range the nearest end value is held. The test for the last key also
    // protects the access to iSegment + 1 below.
    if (a_fTime < KeyA.Time || iSegment == m_arrKeys.GetCount() - 1)
    {
        a_Out = KeyA.Value;
        return;
    }
    K const &   KeyB   = m_arrKeys[iSegment + 1];
    // Keys at 2 and 6 with a time of 3 give 1 / 4 = 0.25. An interval of zero can occur when the
    // first two keys share the requested time; the fraction is then 0 and the first key's value
    // results.
    TSF32 const fDelta = KeyB.Time - KeyA.Time;
    TSF32       fT     = a_fTime - KeyA.Time;
    // Keys with equal times: the undivided difference.
    if (fDelta != 0.0f)
        fT /= fDelta;
    InterpolateSegment(fT, a_Out, KeyA, KeyB);
}

// A false result from the size check leaves the old keys in place. Once the array has been
// resized, a stream failure also returns false, but the old keys are gone by then.
template <typename T, typename K> TSBool bTInterpolatorGeneric<T, K>::Read(bCIStream & a_Stream)
{
    TSU8  u8Version = 0;
    TSU32 u32Count  = 0;
    a_Stream.Read(u8Version);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return TSFalse;
    TSI64 const i64Left  = a_Stream.GetRemainingSize();
    // Multiplied in 64 bits because 32 would wrap: 2^31 keys of 18 bytes would come out as 0 and
    // seem to fit.
    TSU64 const u64Bytes = static_cast<TSU64>(u32Count) * GetKeyStreamSize();
    // Checked before the array is resized, so a damaged count cannot trigger a huge allocation.
    // When the remaining size is negative only the key limit applies; that limit also keeps the
    // later cast to a signed count in range.
    if (u32Count > moverinterpolator::c_u32InterpolatorMaxKeys ||
        (i64Left >= 0 && u64Bytes > static_cast<TSU64>(i64Left)))
    {
        bCString strText;
        strText.Format("bTInterpolatorGeneric::Read - %u keys of %u bytes do not fit the %" PRId64 " bytes left",
                       u32Count, GetKeyStreamSize(), static_cast<TSI64>(i64Left));
        g_RKReportDataFault(strText.GetText(), "engine/components/mover/ts_interpolator", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    m_arrKeys.SetCount(static_cast<TSI32>(u32Count));
    for (TSU32 i = 0; i < u32Count; ++i)
        moverinterpolator::ReadKey(a_Stream, m_arrKeys[static_cast<TSI32>(i)]);
    return !a_Stream.IsFailed();
}

// One version byte and a 4-byte count precede the keys, so two linear vector keys take 1 + 4 + 2 ×
// 18 = 41 bytes.
template <typename T, typename K> void bTInterpolatorGeneric<T, K>::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(static_cast<TSU8>(1));
    a_Stream.Write(static_cast<TSU32>(m_arrKeys.GetCount()));
    for (K const & Key : m_arrKeys)
        moverinterpolator::WriteKey(a_Stream, Key);
}

// Copies only between interpolators with the same value and key type; for any other source the
// keys stay as they are. Current time, value and remembered segment are not taken over.
template <typename T, typename K> void bTInterpolatorGeneric<T, K>::CopyFrom(bTInterpolatorBase<T> const & a_Source)
{
    if (auto const * pSource = dynamic_cast<bTInterpolatorGeneric const *>(&a_Source))
        m_arrKeys = pSource->m_arrKeys;
}

template <typename T, typename K> void bTInterpolatorGeneric<T, K>::SortKeys()
{
    // NaN times go last, so the order is a strict one whatever the times are.
    std::sort(m_arrKeys.begin(), m_arrKeys.end(),
              [](K const & a_KeyA, K const & a_KeyB)
              {
                  // std::sort requires a strict weak ordering, which a plain < breaks once NaN is
                  // involved. Times 3, NaN, 1 become 1, 3, NaN. Keys with equal times may change
                  // places, since the sort is not stable.
                  if (std::isnan(a_KeyA.Time))
                      return false;
                  return std::isnan(a_KeyB.Time) || a_KeyA.Time < a_KeyB.Time;
              });
}

template <typename T, typename K> K const & bTInterpolatorGeneric<T, K>::GetKey(TSI32 a_iIndex) const
{
    if (a_iIndex >= 0 && a_iIndex < m_arrKeys.GetCount())
        return m_arrKeys[a_iIndex];
    static K const s_Zero = []
    {
        K Key{};
        moverinterpolator::ZeroValue(Key.Value);
        return Key;
    }();
    return s_Zero;
}

// Replaces the whole key, flags and tangents included, and a changed time can move it to another
// index.
template <typename T, typename K> void bTInterpolatorGeneric<T, K>::SetKeyAt(TSI32 a_iIndex, K const & a_Key)
{
    if (a_iIndex < 0 || a_iIndex >= m_arrKeys.GetCount())
        return;
    m_arrKeys[a_iIndex] = a_Key;
    SortKeys();
}

template <typename T, typename K>
void bTInterpolatorGeneric<T, K>::InterpolateSegment(TSF32 a_fT, T & a_Out, K const & a_KeyA, K const & a_KeyB)
{
    // Overload resolution on the key type, and for Bezier keys also on the value type, selects the
    // rule.
    moverinterpolator::Segment(a_fT, a_Out, a_KeyA, a_KeyB);
}

// Takes only time and value from the given key, so its flags and tangents are not carried over,
// and a key already at that time is overwritten. Without a key one is appended a unit after the
// last: 5 after 4, or 0 on an empty track.
template <typename T, typename K> TSI32 bTInterpolatorGeneric<T, K>::AddEditorKey(K const * a_pKey)
{
    if (a_pKey)
        return this->SetKey(a_pKey->Time, a_pKey->Value);
    TSF32 const fTime = m_arrKeys.IsEmpty() ? 0.0f : m_arrKeys.GetLast().Time + 1.0f;
    return this->SetKey(fTime, moverinterpolator::EditorDefaultValue(static_cast<T const *>(nullptr)));
}

// Returns the index the key had, or -1 if no key has exactly this time. After a removal that index
// belongs to the following key, if there is one.
template <typename T, typename K> TSI32 bTInterpolatorGeneric<T, K>::RemoveEditorKey(TSF32 a_fTime)
{
    TSI32 const iIndex = FindKey(a_fTime);
    if (iIndex >= 0)
        this->RemoveKey(iIndex);
    return iIndex;
}

// A bad index yields an empty label, as it does in GetEditorKeyText.
template <typename T, typename K> bCString bTInterpolatorGeneric<T, K>::GetEditorKeyLabel(TSI32 a_iIndex) const
{
    bCString strText;
    if (a_iIndex >= 0 && a_iIndex < m_arrKeys.GetCount())
        bCPropertyTypeConverterTimeInSec::ValueToText(m_arrKeys[a_iIndex].Time, strText);
    return strText;
}

template <typename T, typename K> bCString bTInterpolatorGeneric<T, K>::GetEditorKeyText(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrKeys.GetCount())
        return bCString();
    return moverinterpolator::EditorValueText(m_arrKeys[a_iIndex].Value);
}

// --- bTInterpolatorLinear, bTInterpolatorBezier --------------------------------------------

template <typename T, typename K> bTInterpolatorLinear<T, K>::~bTInterpolatorLinear() = default;

template <typename T, typename K> bTInterpolatorBezier<T, K>::~bTInterpolatorBezier() = default;

template <typename T, typename K> TSI32 bTInterpolatorBezier<T, K>::SetKey(TSF32 a_fTime, T const & a_Value)
{
    TSBool      bNew   = TSFalse;
    TSI32 const iIndex = this->InsertKey(a_fTime, a_Value, bNew);
    K &         Key    = this->m_arrKeys[iIndex];
    if (bNew)
    {
        // Control points resting on the value give a new key zero tangents, so the curve eases
        // through it until they are moved.
        Key.ControlPointIn  = a_Value;
        Key.ControlPointOut = a_Value;
    }
    // The factor 3 is the slope of a cubic Bezier at its ends. An existing key keeps its control
    // points, so the tangents follow its new value: with an out control point of 3, changing the
    // value from 2 to 2.5 lowers the out-tangent from 3 to 1.5.
    Key.TangentIn  = (Key.Value - Key.ControlPointIn) * 3.0f;
    Key.TangentOut = (Key.ControlPointOut - Key.Value) * 3.0f;
    return iIndex;
}

// --- bTInterpolatorHermit ------------------------------------------------------------------

template <typename T, typename K> bTInterpolatorHermit<T, K>::~bTInterpolatorHermit() = default;

template <typename T, typename K> void bTInterpolatorHermit<T, K>::RemoveKey(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= this->m_arrKeys.GetCount())
        return;
    this->m_arrKeys.RemoveAt(a_iIndex);
    // After the removal a_iIndex names the key that followed. It and the key before it have gained
    // a new neighbour, so their tangents are stale. UpdateTangents ignores indices beyond either
    // end, so removing the first or last key needs no special case.
    UpdateTangents(a_iIndex - 1);
    UpdateTangents(a_iIndex);
    UpdateTangents(a_iIndex + 1);
}

template <typename T, typename K> TSI32 bTInterpolatorHermit<T, K>::SetKey(TSF32 a_fTime, T const & a_Value)
{
    TSBool      bNew   = TSFalse;
    TSI32 const iIndex = this->InsertKey(a_fTime, a_Value, bNew);
    // Interior tangents depend on the key and both neighbours, so a new or changed value affects
    // the keys on either side as well.
    UpdateTangents(iIndex - 1);
    UpdateTangents(iIndex);
    UpdateTangents(iIndex + 1);
    return iIndex;
}

template <typename T, typename K> void bTInterpolatorHermit<T, K>::SortKeys()
{
    // Sorting must come first: the tangents are computed from neighbours, and any key may have new
    // ones afterwards.
    bTInterpolatorGeneric<T, K>::SortKeys();
    for (TSI32 i = 0; i < this->m_arrKeys.GetCount(); ++i)
        UpdateTangents(i);
}

template <typename T, typename K> void bTInterpolatorHermit<T, K>::UpdateTangents(TSI32 a_iIndex)
{
    TSI32 const iCount = this->m_arrKeys.GetCount();
    if (a_iIndex < 0 || a_iIndex >= iCount)
        return;
    K & Key = this->m_arrKeys[a_iIndex];
    // An end key lacks a neighbour on one side, so the interior rule cannot apply and both
    // tangents become zero. A vector track thus leaves its first key and reaches its last with
    // zero slope, unless the segment is linear.
    if (a_iIndex == 0 || a_iIndex == iCount - 1)
    {
        moverinterpolator::ZeroValue(Key.TangentIn);
        moverinterpolator::ZeroValue(Key.TangentOut);
        return;
    }
    K const &   Prev = this->m_arrKeys[a_iIndex - 1];
    K const &   Next = this->m_arrKeys[a_iIndex + 1];
    TSF32 const fDp  = Key.Time - Prev.Time;
    TSF32 const fDn  = Next.Time - Key.Time;
    TSF32 const fS   = fDp + fDn;
    moverinterpolator::InteriorTangents(Prev, Key, Next, fDp, fDn, fS, static_cast<T const *>(nullptr));
}

// --- the instances -------------------------------------------------------------------------
// The templates carry the export attribute, and their instances take it from them.

template class bTInterpolatorBase<bCVector>;
// The template bodies live in this source file, so other translation units can link only to the
// combinations listed here. A new key type needs its instances added and the helper overloads for
// size, reading, writing, segments and new keys.
template class bTInterpolatorBase<bCQuaternion>;
template class bTInterpolatorGeneric<bCVector, bSKeyFrameLinearEx<bCVector>>;
template class bTInterpolatorGeneric<bCQuaternion, bSKeyFrameLinearEx<bCQuaternion>>;
template class bTInterpolatorGeneric<bCVector, bSKeyFrameBezier<bCVector>>;
template class bTInterpolatorGeneric<bCQuaternion, bSKeyFrameBezier<bCQuaternion>>;
template class bTInterpolatorGeneric<bCVector, bSKeyFrameHermitEx<bCVector>>;
template class bTInterpolatorGeneric<bCQuaternion, bSKeyFrameHermitEx<bCQuaternion>>;
template class bTInterpolatorGeneric<bCVector, bSKeyFrameTCBEx<bCVector>>;
template class bTInterpolatorGeneric<bCQuaternion, bSKeyFrameTCBEx<bCQuaternion>>;
template class bTInterpolatorLinear<bCVector, bSKeyFrameLinearEx<bCVector>>;
template class bTInterpolatorLinear<bCQuaternion, bSKeyFrameLinearEx<bCQuaternion>>;
template class bTInterpolatorBezier<bCVector, bSKeyFrameBezier<bCVector>>;
template class bTInterpolatorBezier<bCQuaternion, bSKeyFrameBezier<bCQuaternion>>;
template class bTInterpolatorHermit<bCVector, bSKeyFrameHermitEx<bCVector>>;
template class bTInterpolatorHermit<bCQuaternion, bSKeyFrameHermitEx<bCQuaternion>>;
// The Hermit class serves TCB keys as well; GetTCB is what separates the two when tangents are
// computed.
template class bTInterpolatorHermit<bCVector, bSKeyFrameTCBEx<bCVector>>;
template class bTInterpolatorHermit<bCQuaternion, bSKeyFrameTCBEx<bCQuaternion>>;
