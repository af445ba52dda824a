#ifndef TS_CHILDBOXUNION_H_INCLUDED
#define TS_CHILDBOXUNION_H_INCLUDED

// eCChildBoxUnion: what a parent entity keeps of its children's world tree
// boxes, so that its own tree box is found without merging every child again
// after each attach, removal or move of one of them.
//
// It holds the boxes merged in child order (exactly what merging the boxes
// one by one with bCBox::Merge gives, sign of zero included) and, for each
// of the six coordinates, how many children reach that extreme. A box that
// joins merges in; a box that leaves lowers the counts of the extremes it
// reached, and only when the last child at an extreme leaves is the union
// given up (IsValid false; the owner merges its children anew). A change of
// one child's box is its old box leaving and the new one joining.
//
// Where the coordinate cannot say which child's value the merge in child
// order would keep (an extreme reached by both 0 and -0), a box leaving
// there, or joining out of child order, gives the union up as well.
//
// Removing the children in any order costs one step each unless the leaving
// child is the last at an extreme: a scene whose children leave from the
// outermost inwards pays one merge of the rest each time.

#include "bedrock/math/ts_box.h"
#include "engine_export.h"

class ENGINE_EXPORT eCChildBoxUnion
{
public:
    // Given up (no union held).
    eCChildBoxUnion();

public:
    TSBool IsValid() const { return m_bValid; }
    // The union held; meaningful while IsValid.
    bCBox const & GetBox() const { return m_Box; }
    // Held and empty: the invalid box, no child counted.
    void Start();
    // Given up.
    void Reset() { m_bValid = TSFalse; }
    // A box joins. a_bInChildOrder: it comes after every box held (a new last
    // child, or the walk that builds the union); otherwise a tie at an
    // extreme whose zero differs in sign gives the union up.
    void Add(bCBox const & a_Box, TSBool a_bInChildOrder);
    // A box that was added leaves.
    void Remove(bCBox const & a_Box);
    // A box that was added changes.
    void Replace(bCBox const & a_Old, bCBox const & a_New);

private:
    bCBox  m_Box;
    TSU32  m_au32Count[6];
    TSU8   m_u8Mixed; // bit i: coordinate i is reached by both zeros
    TSBool m_bValid;
};

#endif
