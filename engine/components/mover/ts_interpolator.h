#ifndef TS_INTERPOLATOR_H_INCLUDED
#define TS_INTERPOLATOR_H_INCLUDED

// Key-frame interpolators: a time-sorted array of keys of one key type and
// the rule that turns a time into a value between two neighbouring keys.
// The key-framed mover animations hold one over positions (bCVector) and
// one over rotations (bCQuaternion).
//
// What a caller may rely on:
// - SetTime stores the time and evaluates the value there; a time before the
//   first key or after the last gives that key's value; without keys the
//   value is left as it was.
// - The segment lookup starts at the segment found last, so evaluations at
//   increasing or decreasing times find theirs in a step or two. Whatever
//   the keys hold (unsorted times, NaN), it stays inside the array: a time
//   it cannot place gives no segment and leaves the value unchanged.
// - SetKey replaces the value of a key with exactly that time, or inserts a
//   new key after the last key with a smaller time (the array is taken as
//   sorted); Bezier keys inserted so get zero tangents, Hermite keys are
//   linear and TCB keys have tension, bias and continuity 0.
// - The Hermite and TCB interpolators keep their keys' tangents up to date
//   through every edit (SetKey, RemoveKey, SetKeyTime, SetKeyAt); reading a
//   stream restores the tangents as stored, whatever they are.
// - Stream form: u8 1 (ignored when read), u32 key count, then the keys field
//   by field (bools as one byte): linear 18 / 22 bytes (vector / quaternion),
//   Bezier 64 / 84, Hermite 41 / 53, TCB 53 / 65. A count whose keys do not
//   fit the bytes left fails the read (fault report, stream failed) before
//   anything is resized; the keys held before stay.
// - An interpolator is a property value: its text is "Positions[%i]" with
//   the key count (for position and rotation keys alike). The text carries no
//   keys: reading it accepts only the count the value already has.
//
// The explicit instances (linear, Bezier, Hermite and TCB keys over vectors
// and quaternions) live in the engine library. Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;

// --- key types ------------------------------------------------------------------------------

template <typename T> struct bSKeyFrameLinearEx
{
    TSF32 Time = 0.0f;
    T     Value;
    bool  EaseIn  = false;
    bool  EaseOut = false;
};

template <typename T> struct bSKeyFrameBezier
{
    TSF32 Time = 0.0f;
    T     Value;
    T     TangentIn;  // 3 × (Value − ControlPointIn): used where the key ends a segment
    T     TangentOut; // 3 × (ControlPointOut − Value): used where it starts one
    T     ControlPointIn;
    T     ControlPointOut;

    // The editor's accessors: a control point and the tangent it gives.
    void SetControlPointIn(T const & a_Point)
    {
        ControlPointIn = a_Point;
        TangentIn      = (Value - ControlPointIn) * 3.0f;
    }
    void SetControlPointOut(T const & a_Point)
    {
        ControlPointOut = a_Point;
        TangentOut      = (ControlPointOut - Value) * 3.0f;
    }
};

template <typename T> struct bSKeyFrameHermitEx
{
    TSF32 Time = 0.0f;
    T     Value;
    T     TangentIn;
    T     TangentOut;
    bool  Linear = false;
};

template <typename T> struct bSKeyFrameTCBEx
{
    TSF32 Time = 0.0f;
    T     Value;
    T     TangentIn;
    T     TangentOut;
    TSF32 Tension    = 0.0f;
    TSF32 Bias       = 0.0f;
    TSF32 Continuity = 0.0f;
    bool  Linear     = false;
};

// --- the family -----------------------------------------------------------------------------

class ENGINE_EXPORT bCInterpolatorBase
{
public:
    virtual ~bCInterpolatorBase();
};

template <typename T> class ENGINE_EXPORT bTInterpolatorBase : public bCInterpolatorBase
{
public:
    bTInterpolatorBase();
    ~bTInterpolatorBase() override;

public:
    virtual void      SetTime(TSF32 a_fTime);
    virtual TSF32     GetTime() const;
    virtual TSBool    IsValid() const      = 0;
    virtual TSF32     GetStartTime() const = 0;
    virtual TSF32     GetEndTime() const   = 0;
    virtual T const & GetValue() const;
    virtual void      RemoveAllKeys()                                  = 0;
    virtual TSI32     FindKey(TSF32 a_fTime) const                     = 0;
    virtual TSI32     GetKeyCount() const                              = 0;
    virtual TSF32     GetKeyTime(TSI32 a_iIndex) const                 = 0;
    virtual void      SetKeyTime(TSI32 a_iIndex, TSF32 a_fTime)        = 0;
    virtual T const & GetKeyValue(TSI32 a_iIndex) const                = 0;
    virtual T &       AccessKeyValue(TSI32 a_iIndex)                   = 0;
    virtual void      RemoveKey(TSI32 a_iIndex)                        = 0;
    virtual TSI32     SetKey(TSF32 a_fTime, T const & a_Value)         = 0;
    virtual void      Interpolate(TSF32 a_fTime, T & a_Out)            = 0;
    virtual TSBool    Read(bCIStream & a_Stream)                       = 0;
    virtual void      Write(bCOStream & a_Stream) const                = 0;
    virtual void      CopyFrom(bTInterpolatorBase<T> const & a_Source) = 0;

    // The stream form as a property value.
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

protected:
    TSF32 m_fTime = 0.0f;
    T     m_Value;
};

template <typename T, typename K> class ENGINE_EXPORT bTInterpolatorGeneric : public bTInterpolatorBase<T>
{
public:
    typedef K bCKey;

    // Bytes of one key in the stream form.
    static TSU32 GetKeyStreamSize();

public:
    bTInterpolatorGeneric();
    ~bTInterpolatorGeneric() override;

public:
    TSBool    IsValid() const override;
    TSF32     GetStartTime() const override;
    TSF32     GetEndTime() const override;
    void      RemoveAllKeys() override;
    TSI32     FindKey(TSF32 a_fTime) const override;
    TSI32     GetKeyCount() const override;
    TSF32     GetKeyTime(TSI32 a_iIndex) const override;          // 0 outside the keys
    void      SetKeyTime(TSI32 a_iIndex, TSF32 a_fTime) override; // then SortKeys
    T const & GetKeyValue(TSI32 a_iIndex) const override;         // a zero value outside the keys
    T &       AccessKeyValue(TSI32 a_iIndex) override;            // a scratch value outside the keys
    void      RemoveKey(TSI32 a_iIndex) override;                 // nothing outside the keys
    TSI32     SetKey(TSF32 a_fTime, T const & a_Value) override;
    void      Interpolate(TSF32 a_fTime, T & a_Out) override;
    TSBool    Read(bCIStream & a_Stream) override;
    void      Write(bCOStream & a_Stream) const override;
    void      CopyFrom(bTInterpolatorBase<T> const & a_Source) override;

    // By ascending time (equal times in no fixed order; NaN times last).
    virtual void      SortKeys();
    virtual K const & GetKey(TSI32 a_iIndex) const;
    // Copies the whole key, then SortKeys; nothing outside the keys.
    virtual void SetKeyAt(TSI32 a_iIndex, K const & a_Key);
    virtual void InterpolateSegment(TSF32 a_fT, T & a_Out, K const & a_KeyA, K const & a_KeyB);

    // The segment whose start key is at or before the time and whose end key
    // is after it; the first or last key at the ends; -1 when there is none.
    TSI32 FindSegment(TSF32 a_fTime) const;
    TSI32 GetCachedSegment() const { return m_iSegment; }

    // What the editor's key list does: a key given there goes in through
    // SetKey; a key without data is appended 1 s after the last key (at 0
    // without keys) with a zero vector or the identity rotation; a removal
    // finds the key by its exact time. The index of the key, or -1.
    TSI32 AddEditorKey(K const * a_pKey);
    TSI32 RemoveEditorKey(TSF32 a_fTime);
    // The label of a key in that list (its time in seconds, as the time
    // converter shows it) and the text of its value (a rotation as Euler
    // angles); empty outside the keys.
    bCString GetEditorKeyLabel(TSI32 a_iIndex) const;
    bCString GetEditorKeyText(TSI32 a_iIndex) const;

protected:
    // The generic insertion: the index of the replaced or new key, and
    // whether it is new.
    TSI32 InsertKey(TSF32 a_fTime, T const & a_Value, TSBool & a_bNew);

    bTValArray<K> m_arrKeys;
    TSI32         m_iSegment = 0;
};

template <typename T, typename K> class ENGINE_EXPORT bTInterpolatorLinear : public bTInterpolatorGeneric<T, K>
{
public:
    ~bTInterpolatorLinear() override;
};

template <typename T, typename K> class ENGINE_EXPORT bTInterpolatorBezier : public bTInterpolatorGeneric<T, K>
{
public:
    ~bTInterpolatorBezier() override;

public:
    // A key at that time gets the value and its tangents from its control
    // points; a new key gets both control points at the value (zero tangents).
    TSI32 SetKey(TSF32 a_fTime, T const & a_Value) override;
};

template <typename T, typename K> class ENGINE_EXPORT bTInterpolatorHermit : public bTInterpolatorGeneric<T, K>
{
public:
    ~bTInterpolatorHermit() override;

public:
    void  RemoveKey(TSI32 a_iIndex) override;
    TSI32 SetKey(TSF32 a_fTime, T const & a_Value) override;
    void  SortKeys() override;
    // The tangents of the key from its neighbours; nothing outside the keys.
    virtual void UpdateTangents(TSI32 a_iIndex);
};

// --- the instances the mover animations hold --------------------------------------------------

typedef bTInterpolatorLinear<bCVector, bSKeyFrameLinearEx<bCVector>>         bCLinearPositionInterpolator;
typedef bTInterpolatorLinear<bCQuaternion, bSKeyFrameLinearEx<bCQuaternion>> bCLinearRotationInterpolator;
typedef bTInterpolatorBezier<bCVector, bSKeyFrameBezier<bCVector>>           bCBezierPositionInterpolator;
typedef bTInterpolatorBezier<bCQuaternion, bSKeyFrameBezier<bCQuaternion>>   bCBezierRotationInterpolator;
typedef bTInterpolatorHermit<bCVector, bSKeyFrameHermitEx<bCVector>>         bCHermitPositionInterpolator;
typedef bTInterpolatorHermit<bCQuaternion, bSKeyFrameHermitEx<bCQuaternion>> bCHermitRotationInterpolator;
typedef bTInterpolatorHermit<bCVector, bSKeyFrameTCBEx<bCVector>>            bCTCBPositionInterpolator;
typedef bTInterpolatorHermit<bCQuaternion, bSKeyFrameTCBEx<bCQuaternion>>    bCTCBRotationInterpolator;

// Instantiated once, in the engine library.
extern template class ENGINE_EXPORT bTInterpolatorBase<bCVector>;
extern template class ENGINE_EXPORT bTInterpolatorBase<bCQuaternion>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCVector, bSKeyFrameLinearEx<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCQuaternion, bSKeyFrameLinearEx<bCQuaternion>>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCVector, bSKeyFrameBezier<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCQuaternion, bSKeyFrameBezier<bCQuaternion>>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCVector, bSKeyFrameHermitEx<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCQuaternion, bSKeyFrameHermitEx<bCQuaternion>>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCVector, bSKeyFrameTCBEx<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorGeneric<bCQuaternion, bSKeyFrameTCBEx<bCQuaternion>>;
extern template class ENGINE_EXPORT bTInterpolatorLinear<bCVector, bSKeyFrameLinearEx<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorLinear<bCQuaternion, bSKeyFrameLinearEx<bCQuaternion>>;
extern template class ENGINE_EXPORT bTInterpolatorBezier<bCVector, bSKeyFrameBezier<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorBezier<bCQuaternion, bSKeyFrameBezier<bCQuaternion>>;
extern template class ENGINE_EXPORT bTInterpolatorHermit<bCVector, bSKeyFrameHermitEx<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorHermit<bCQuaternion, bSKeyFrameHermitEx<bCQuaternion>>;
extern template class ENGINE_EXPORT bTInterpolatorHermit<bCVector, bSKeyFrameTCBEx<bCVector>>;
extern template class ENGINE_EXPORT bTInterpolatorHermit<bCQuaternion, bSKeyFrameTCBEx<bCQuaternion>>;

// The stored type names of the interpolator properties.
TS_DECLARE_PROPERTY_TYPENAME(bCLinearPositionInterpolator,
                             "class bTInterpolatorLinear<class bCVector,struct bSKeyFrameLinearEx<class bCVector> >")
TS_DECLARE_PROPERTY_TYPENAME(
    bCLinearRotationInterpolator,
    "class bTInterpolatorLinear<class bCQuaternion,struct bSKeyFrameLinearEx<class bCQuaternion> >")
TS_DECLARE_PROPERTY_TYPENAME(bCBezierPositionInterpolator,
                             "class bTInterpolatorBezier<class bCVector,struct bSKeyFrameBezier<class bCVector> >")
TS_DECLARE_PROPERTY_TYPENAME(
    bCBezierRotationInterpolator,
    "class bTInterpolatorBezier<class bCQuaternion,struct bSKeyFrameBezier<class bCQuaternion> >")
TS_DECLARE_PROPERTY_TYPENAME(bCHermitPositionInterpolator,
                             "class bTInterpolatorHermit<class bCVector,struct bSKeyFrameHermitEx<class bCVector> >")
TS_DECLARE_PROPERTY_TYPENAME(
    bCHermitRotationInterpolator,
    "class bTInterpolatorHermit<class bCQuaternion,struct bSKeyFrameHermitEx<class bCQuaternion> >")
TS_DECLARE_PROPERTY_TYPENAME(bCTCBPositionInterpolator,
                             "class bTInterpolatorHermit<class bCVector,struct bSKeyFrameTCBEx<class bCVector> >")
TS_DECLARE_PROPERTY_TYPENAME(
    bCTCBRotationInterpolator,
    "class bTInterpolatorHermit<class bCQuaternion,struct bSKeyFrameTCBEx<class bCQuaternion> >")

// The text form of an interpolator property: "Positions[%i]" with the key
// count. The keys have no text: reading a text succeeds only when it names
// the count the value already has, and leaves the value as it is.
template <typename T, typename K> class bTPropertyTypeConverterInterpolatorGeneric
{
public:
    static void ValueToText(bTInterpolatorGeneric<T, K> const & a_Value, bCString & a_strText)
    {
        a_strText.Format("Positions[%i]", a_Value.GetKeyCount());
    }
    static TSBool TextToValue(bCString const & a_strText, bTInterpolatorGeneric<T, K> & a_Value)
    {
        bCString strExpected;
        ValueToText(a_Value, strExpected);
        return a_strText == strExpected;
    }
};

#endif
