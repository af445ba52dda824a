#ifndef TS_INFOCONDITION_H_INCLUDED
#define TS_INFOCONDITION_H_INCLUDED

// gCInfoCondition: the base of the conditions an info lists; every one of
// them must hold for the info to be offered. The base declares no
// properties; the condition classes override IsSatisfied and IsValid. An
// info holds one reference on each of its conditions.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class eCEntity;
class eCGeometryEntity;
class gCInfo;
class gCInfoSystem;

class GAME_EXPORT gCInfoCondition : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCondition, bCObjectRefBase)

public:
    gCInfoCondition();
    ~gCInfoCondition() override;

public:
    using bCObjectRefBase::IsValid;

    // The class name without "gCInfoCondition" ("PlayerKnows").
    virtual bCString GetConditionName();
    // The base reports improper use on the developer trace and answers
    // false; every condition class overrides both.
    virtual bool IsSatisfied(gCInfo const & a_Info);
    virtual bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const;
    // A new condition of the same class with this one's properties (one
    // reference for the caller); null when the class cannot be created.
    virtual gCInfoCondition * Clone() const;

    void Destroy() override;

protected:
    // What the conditions look at: the info system (null without the info
    // module), the partner of its dialogue that is not the player, and the
    // info's owner as a geometry entity of the scene (each null when none).
    static gCInfoSystem *     GetInfoSystem();
    static eCEntity *         GetDialogPartnerNPC();
    static eCGeometryEntity * GetOwnerEntity(gCInfo const & a_Info);
};

// The members every condition class declares after its
// TS_DECLARE_PROPERTYOBJECT: its constructors, IsSatisfied and IsValid, and
// Destroy and Invalidate, which do nothing.
#define TS_DECLARE_INFOCONDITION(CLASS)                                                                                \
public:                                                                                                                \
    CLASS();                                                                                                           \
    CLASS(CLASS const & a_Source);                                                                                     \
    CLASS & operator=(CLASS const & a_Source);                                                                         \
    ~CLASS() override;                                                                                                 \
    bool IsSatisfied(gCInfo const & a_Info) override;                                                                  \
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;                                      \
    void Destroy() override {}                                                                                         \
    void Invalidate() {}

// The constructors of a condition class whose copies take the properties.
#define TS_IMPLEMENT_INFOCONDITION_COPY(CLASS)                                                                         \
    CLASS::CLASS() = default;                                                                                          \
    CLASS::CLASS(CLASS const & a_Source) : gCInfoCondition()                                                           \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
    }                                                                                                                  \
    CLASS & CLASS::operator=(CLASS const & a_Source)                                                                   \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
            CopyFrom(a_Source, TSFalse);                                                                               \
        return *this;                                                                                                  \
    }                                                                                                                  \
    CLASS::~CLASS() = default;

// IsValid of a condition class that checks nothing.
#define TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(CLASS)                                                                 \
    bool CLASS::IsValid(bCString &, gCInfo const &) const                                                              \
    {                                                                                                                  \
        return true;                                                                                                   \
    }

#endif
