#ifndef TS_PROPERTYPROXY_H_INCLUDED
#define TS_PROPERTYPROXY_H_INCLUDED

// References to one property set of an entity (entity reference plus the
// set's class name) and to one property of such a set (plus the property's
// name and a small text expression that can set its value).
//
// Stream forms, little-endian: eCPropertySetProxy u16 1, bool has set name,
// the name when true, then the entity reference's form; eCPropertyProxy u16
// 1 and the expression text. Written through the eCEntityProxy interface both
// write the entity reference's form.

#include "engine/components/scene/entity/ts_entityproxy.h"

class eCEntityPropertySet;

class ENGINE_EXPORT eCPropertySetProxy : public eCEntityProxy
{
public:
    eCPropertySetProxy();
    eCPropertySetProxy(eCPropertySetProxy const & a_Source);
    eCPropertySetProxy & operator=(eCPropertySetProxy const & a_Source);
    ~eCPropertySetProxy() override;

public:
    // "..." without an entity; "<entity>.." without a set name; else
    // "<entity>.<set>.".
    bCString GetAddress() const override;
    // Frees the set name, drops the cached set, releases the entity.
    void   Destroy() override;
    void   CopyFrom(eCEntityProxy const & a_Source) override;
    TSBool Read(bCIStream & a_Stream) override;
    // The own form; through eCEntityProxy the entity reference's form.
    void Write(bCOStream & a_Stream) const;

    // The set name, or "None".
    bCString GetPropertySetType() const;
    TSBool   IsPropertySetNameValid() const;
    // The entity's set of the name, cached; a cached set is dropped when the
    // entity no longer resolves or no longer carries it.
    eCEntityPropertySet * GetPropertySet() const;
    eCEntityPropertySet * GetAccessToPropertySet() const { return GetPropertySet(); }
    // A set is cached (not resolved again).
    TSBool IsPropertySetValid() const { return m_pPropertySet != nullptr; }

    // Drops the cached set and the entity (through Destroy), then names the
    // set: the proxy names a set but no entity.
    void SetPropertySet(bCString const & a_strClassName);
    // The set's class name as above; null clears everything.
    void SetPropertySet(eCEntityPropertySet const * a_pSet);
    // The set's class name and its entity, both held, and the set cached;
    // a set without an entity clears everything.
    void SetPropertySetComfort(eCEntityPropertySet const * a_pSet);
    // "<entity>.<set>." (or with a trailing property): both are held.
    void SetAddress(bCString const & a_strAddress);

    TSBool Compare(eCPropertySetProxy const & a_Other) const;
    TSBool operator==(eCPropertySetProxy const & a_Other) const { return Compare(a_Other); }
    TSBool operator!=(eCPropertySetProxy const & a_Other) const { return !Compare(a_Other); }

    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

protected:
    void DropPropertySet() const { m_pPropertySet = nullptr; }
    void FreePropertySetName();

private:
    mutable eCEntityPropertySet * m_pPropertySet = nullptr;
    // Owned; null while no name is set (a plain pointer: the header stays
    // free of <memory>).
    bCString * m_pPropertySetName = nullptr;
};

class ENGINE_EXPORT eCPropertyProxy : public eCPropertySetProxy
{
public:
    eCPropertyProxy();
    eCPropertyProxy(eCPropertyProxy const & a_Source);
    eCPropertyProxy & operator=(eCPropertyProxy const & a_Source);
    ~eCPropertyProxy() override;

public:
    // "<entity>.<set>.<property>" when the address is valid, else empty.
    bCString GetAddress() const override;
    // Frees the property name and clears the expression; the set name and
    // the entity stay.
    void Destroy() override;
    // The expression only.
    void   CopyFrom(eCEntityProxy const & a_Source) override;
    TSBool Read(bCIStream & a_Stream) override;
    // The own form; through eCEntityProxy the entity reference's form.
    void Write(bCOStream & a_Stream) const;

    // An empty name frees the property name.
    void     SetProperty(bCString const & a_strName);
    bCString GetPropertyName() const;
    TSBool   IsPropertyNameValid() const { return m_pPropertyName != nullptr; }
    // The entity resolves with a name, and set and property are named.
    TSBool IsAddressValid() const;
    // Entity, set name and property name, in this order; naming the set
    // clears the expression.
    void SetAddress(bCString const & a_strAddress);

    // The property's value as text; empty when set or property do not
    // resolve.
    bCString GetValue() const;
    // The text converted into the property; false when set or property do
    // not resolve or the text does not convert.
    TSBool SetValue(bCString const & a_strValue);

    bCString const & GetExpression() const { return m_strExpression; }
    void             SetExpression(bCString const & a_strExpression) { m_strExpression = a_strExpression; }
    // False for an empty expression; otherwise the address is set, and when
    // an operator and a value were found the value is set (its result is the
    // answer); without them the answer is true. Only the property's own text
    // conversion runs.
    TSBool Execute();

    // Both set comparisons hold and the property names are equal (a proxy
    // without a property name equals only another without one).
    TSBool Compare(eCPropertyProxy const & a_Other) const;
    TSBool operator==(eCPropertyProxy const & a_Other) const { return Compare(a_Other); }
    TSBool operator!=(eCPropertyProxy const & a_Other) const { return !Compare(a_Other); }

    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

    // The text after the last "." is the property (empty without a "."); the
    // text before it splits at its own last "." into entity and set; without
    // that "." it is the set and the entity is not assigned.
    static void SplitAddress(bCString const & a_strAddress, bCString & a_strEntity, bCString & a_strPropertySet,
                             bCString & a_strProperty);
    // The address is the text before the first of "+-*/=", trimmed; in the
    // rest, the text before the first double quote is the operator
    // (trimmed) and the text from that quote on, with every double quote a
    // space, trimmed, the value. Without any of "+-*/=" the whole text is
    // the address and operator and value are empty; without a double quote
    // the rest is the operator and the value is empty.
    static void SplitExpression(bCString const & a_strExpression, bCString & a_strAddress, bCString & a_strOperator,
                                bCString & a_strValue);

private:
    // Owned; null while no name is set.
    bCString * m_pPropertyName = nullptr;
    bCString   m_strExpression;
};

#endif
