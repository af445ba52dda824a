#ifndef TS_WNDCLASS_H_INCLUDED
#define TS_WNDCLASS_H_INCLUDED

// Window classes. A window is always made through its class: the module
// finds the class object by name, asks it for a new instance and creates
// that. Each class object also owns one prototype window of the class (its
// "zuviverid"), never shown, whose element array is the class look that
// every new window of the class copies. Class objects are process-wide and
// never freed; their prototypes belong to the module object that registered
// them.
//
// The class table maps names (case-sensitive) to class objects in 43
// buckets by the 8-bit text hash; a bucket lists its newest name first, and
// enumeration runs bucket by bucket.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "panelkit/ts_guidevice.h"

class CRKWnd;

class CRKWndClass
{
public:
    CRKWndClass() : m_pZuviverid(nullptr) {}
    virtual ~CRKWndClass()                       = default;
    CRKWndClass(CRKWndClass const &)             = delete;
    CRKWndClass & operator=(CRKWndClass const &) = delete;

    // The prototype, no reference added.
    virtual CRKWnd * GetZuviverid() { return m_pZuviverid; }
    // A new, not yet created instance with count 0.
    virtual CRKWnd *        CreateObject() = 0;
    virtual bCString        GetName()      = 0;
    virtual bCUnicodeString GetNameW();
    // The class cursor, no reference added.
    virtual IRKGuiCursor2 * GetCursor() { return nullptr; }
    // Releases the prototype (which destroys it) and clears the pointer.
    virtual void ReleaseZuviverid();
    // The prototype was destroyed by other means: the pointer is cleared.
    void ForgetZuviverid(CRKWnd * a_pWnd);

    // Makes the prototype (one reference held) and its elements.
    bool MakeZuviverid();

protected:
    CRKWnd * m_pZuviverid;
};

class CRKWndClassTable
{
public:
    static constexpr TSU32 BucketCount = 43;

    // The class of the name; null when unknown.
    CRKWndClass * Find(bCString const & a_strName) const;
    // The same for a name of a_iLength bytes that need not end in a 0.
    CRKWndClass * Find(char const * a_pcName, TSI32 a_iLength) const;
    // Adds the class under its name; an existing name keeps its node and
    // takes the new class.
    void Insert(CRKWndClass * a_pClass);
    void RemoveAll();
    bool IsEmpty() const;

    // -1 while the table holds a class, else 0.
    TSI32 GetFirstPosition() const { return IsEmpty() ? 0 : -1; }
    // The class at the position (-1: the first) and the next position (0
    // after the last); false at position 0 or a position the table never
    // gave out.
    bool GetNext(TSI32 & a_iPosition, CRKWndClass *& a_pClass) const;

private:
    struct SNode
    {
        bCString      m_strName;
        CRKWndClass * m_pClass;
    };
    TSI32 NextPosition(TSU32 a_u32Bucket, std::size_t a_Index) const;

    // Each bucket front to back is the chain head to tail.
    std::vector<SNode> m_arrBuckets[BucketCount];
};

// The module's classes in registration order: "Frame", "Button", "Header",
// "ListCtrl", "TrackBar", "Static", "ProgressBar", "ToolTip", "Edit",
// "ScrollBar", "Desktop"; each makes windows of its own window class.
std::vector<CRKWndClass *> const & g_RKGetModuleClasses();
// The desktop's class object.
CRKWndClass * g_RKGetDesktopClass();

#endif
