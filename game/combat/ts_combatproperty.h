#ifndef TS_COMBATPROPERTY_H_INCLUDED
#define TS_COMBATPROPERTY_H_INCLUDED

// The accessor family of one declared property of the combat classes, in
// the class body: GetX (const reference), AccessX (reference) and SetX,
// which assigns between the change notifications for the property's name
// (not from a stream).
#define TS_COMBAT_PROPERTY_ACCESS(TYPE, NAME, MEMBER)                                                                  \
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
