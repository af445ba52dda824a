#ifndef TS_CLASSWALK_H_INCLUDED
#define TS_CLASSWALK_H_INCLUDED

// The walk over registered reflective classes that every test executable
// runs (ts_classwalk_test.inc) for the classes of the libraries it links.
// A class of a new library is covered as soon as the library is linked into
// a test executable: nothing is written for it.

#include <memory>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

class bCObjectBase;

// Ends an object as its class wants: a counted object with its last
// reference, any other with delete.
struct bSPropertyObjectReleaser
{
    void operator()(bCObjectBase * a_pObject) const;
};
using PropertyObjectPtr = std::unique_ptr<bCObjectBase, bSPropertyObjectReleaser>;

// True when the record belongs to a shared library the executable links, not
// to the executable itself (whose fixtures break rules on purpose).
bool g_IsLibraryClass(bCPropertyObjectTypeBase const & a_Type);

// The faults of one class, one line each, naming the class and property:
//  - the registration faults kept for the class;
// and for a class with a factory:
//  - a property of an object constructed without binding that does not
//    hold what binding gives it (the record's check of the constructed
//    defaults), and a property in which a default-constructed object and one
//    made through the class registry differ;
//  - a default object that does not come back property for property from
//    its binary form (read by class name) or from its XML form (through the
//    document's text), or whose binary form changes on the way;
//  - a streamed property that does not read back from its XML attribute or
//    from its text;
//  - every fault reported through the error admin on the way.
// Empty when the class is sound.
std::vector<std::string> g_WalkPropertyObjectClass(bCPropertyObjectTypeBase const & a_Type);

// Held by a test that provokes a registration fault of a library's class on
// purpose (an enumeration value without a name shown as text or written):
// the process keeps such faults to its end, and the walk fails on every
// kept fault of a library's class whichever test made it, so at the end of
// the guard the list holds the faults it found and no more. Hold it only
// around what provokes the fault, so that no fault of a declaration is
// dropped with it.
struct SKeepRegistrationFaults
{
    SKeepRegistrationFaults() : m_iKept(bCPropertyObjectTypeBase::GetRegistrationFaultCount()) {}
    SKeepRegistrationFaults(SKeepRegistrationFaults const &)             = delete;
    SKeepRegistrationFaults & operator=(SKeepRegistrationFaults const &) = delete;
    ~SKeepRegistrationFaults() { bCPropertyObjectTypeBase::DropRegistrationFaults(m_iKept); }

    TSI32 const m_iKept;
};

#endif
