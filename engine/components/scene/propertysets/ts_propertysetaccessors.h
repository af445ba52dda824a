#ifndef TS_PROPERTYSETACCESSORS_H_INCLUDED
#define TS_PROPERTYSETACCESSORS_H_INCLUDED

// The three accessors of a component's property. In the class,
// TS_PROPERTYSET_ACCESSORS(TYPE, NAME, MEMBER) declares GetNAME (a const
// reference to the member), AccessNAME (a reference: a change without any
// notification) and SetNAME; in the source file,
// TS_PROPERTYSET_SETTER(CLASS, TYPE, NAME, MEMBER) defines SetNAME: it
// assigns between the property-change notifications of NAME (enter, then
// exit, not from a stream), also when the value stays, so that the
// component's change handling runs.

#define TS_PROPERTYSET_ACCESSORS(TYPE, NAME, MEMBER)                                                                   \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value);

#define TS_PROPERTYSET_SETTER(CLASS, TYPE, NAME, MEMBER)                                                               \
    void CLASS::Set##NAME(TYPE const & a_Value)                                                                        \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

#endif
