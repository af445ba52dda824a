#ifndef TS_COMPONENTPROPERTY_H_INCLUDED
#define TS_COMPONENTPROPERTY_H_INCLUDED

// The accessors of one property of a character component, in its class
// body: GetX (a constant reference), AccessX (a writable reference, no
// notification) and SetX (the change between the property-change
// notifications under the property's name).
#define TS_COMPONENT_PROPERTY(TYPE, NAME, MEMBER)                                                                      \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

#endif
