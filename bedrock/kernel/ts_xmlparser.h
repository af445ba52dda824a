#ifndef TS_XMLPARSER_H_INCLUDED
#define TS_XMLPARSER_H_INCLUDED

// The XML document tree. bCXMLParser turns the whole text of one document,
// held in a bCString, into a tree of bCXMLParserNode elements (expat does the
// syntax); a tree is also built by hand and written back as text (GetXML).
// Files are read and written by the callers: this works on strings only.
//
// Names, values and text are 8-bit strings holding UTF-8, whatever the
// document's own encoding was. Comments, processing instructions and the
// declarations leave no trace in the tree.
//
// The text of an element is all of its character data (entities resolved,
// text between and after its children included), trimmed of white space at
// both ends. The writer escapes what the parser would misread, so a written
// tree parses back to the same tags, attributes and texts.
//
// Nodes live in memory of the memory admin (class-level new and delete). A
// node owns its children: deleting a node deletes its subtree. The root of
// a tree belongs to whoever made it or received it from Parse. A parser and
// a tree are used by one thread at a time.

#include <cstddef>

#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"

class bCUnicodeString;
class bCGuid;
struct bSXMLStringCache;

class BEDROCK_EXPORT bCXMLParserNode
{
public:
    typedef bTArrayMap<bCString, bCString> bCAttributeMap;

public:
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;

public:
    bCXMLParserNode();
    // A copy takes tag, text and attributes; it has no links and no
    // children.
    bCXMLParserNode(bCXMLParserNode const & a_Source);
    bCXMLParserNode & operator=(bCXMLParserNode const & a_Source);
    // Deletes every child. The node is not unlinked from its own parent: a
    // child leaves a tree through its parent's RemoveChild.
    virtual ~bCXMLParserNode();

public:
    // --- structure and navigation ----------------------------------------------

    bCXMLParserNode * GetParent() const { return m_pParent; }
    bCXMLParserNode * GetPrevSibling() const { return m_pPrevSibling; }
    bCXMLParserNode * GetNextSibling() const { return m_pNextSibling; }
    bCXMLParserNode * GetFirstChild() const { return m_pFirstChild; }
    bCXMLParserNode * GetLastChild() const;
    // The ends of the list this node stands in; the node itself at that end.
    bCXMLParserNode * GetFirstSibling() const;
    bCXMLParserNode * GetLastSibling() const;
    bCXMLParserNode * GetRoot() const;
    // The number of ancestors: 0 for a root.
    TSI32 GetLevel() const;
    TSI32 GetChildCount() const;
    // The first child whose tag equals the text exactly; null when none.
    bCXMLParserNode * GetChild(bCString const & a_strTag) const;

    TSBool IsParent(bCXMLParserNode const * a_pNode) const;
    TSBool IsChild(bCXMLParserNode const * a_pNode) const;
    // Before / after this node in the same child list.
    TSBool IsPredecessor(bCXMLParserNode const * a_pNode) const;
    TSBool IsSuccessor(bCXMLParserNode const * a_pNode) const;
    // Predecessor or successor; never the node itself.
    TSBool IsSibling(bCXMLParserNode const * a_pNode) const;
    // On this node's parent chain.
    TSBool IsAncestor(bCXMLParserNode const * a_pNode) const;
    // This node is on the other node's parent chain.
    TSBool IsDescendant(bCXMLParserNode const * a_pNode) const;

    // A new empty node appended as the last child; null when memory runs
    // out.
    bCXMLParserNode * InsertChild();
    // Appends the node as the last child; false for null. The node must not
    // stand in a tree already.
    TSBool InsertChild(bCXMLParserNode * a_pNode);
    // Unlinks one of this node's children and deletes it with its subtree;
    // false, and nothing changed, for any other node.
    TSBool RemoveChild(bCXMLParserNode * a_pNode);
    void   RemoveAllChildren();

    // --- content -------------------------------------------------------------------

    bCString               GetTag() const { return m_strTag; }
    void                   SetTag(bCString const & a_strTag) { m_strTag = a_strTag; }
    bCString               GetText() const { return m_strText; }
    void                   SetText(bCString const & a_strText) { m_strText = a_strText; }
    bCAttributeMap &       GetAttributes() { return m_mapAttributes; }
    bCAttributeMap const & GetAttributes() const { return m_mapAttributes; }
    // Replaces all attributes from a list of name and value pointers ending
    // at the first null name; a null value is empty, and the value "(null)"
    // is stored empty. A null list leaves the node unchanged.
    void SetAttributes(char const ** a_ppcAttributes);

    // Each stores the text form of the value under the name, replacing a
    // value of that name or adding the pair.
    void SetAttribute(bCString const & a_strName, bCString const & a_strValue);
    void SetAttribute(bCString const & a_strName, char const * a_pcValue);
    void SetAttribute(bCString const & a_strName, bool a_bValue);  // "true" / "false"
    void SetAttribute(bCString const & a_strName, char a_cValue);  // that one character
    void SetAttribute(bCString const & a_strName, TSI8 a_i8Value); // decimal
    void SetAttribute(bCString const & a_strName, TSU8 a_u8Value);
    void SetAttribute(bCString const & a_strName, TSI16 a_i16Value);
    void SetAttribute(bCString const & a_strName, TSU16 a_u16Value);
    void SetAttribute(bCString const & a_strName, TSI32 a_i32Value);
    void SetAttribute(bCString const & a_strName, TSU32 a_u32Value);
    void SetAttribute(bCString const & a_strName, TSI64 a_i64Value);
    void SetAttribute(bCString const & a_strName, TSU64 a_u64Value);
    void SetAttribute(bCString const & a_strName, TSF32 a_fValue); // six decimals
    void SetAttribute(bCString const & a_strName, TSF64 a_dValue); // six decimals
    // The GUID's text form: "{...}" in capitals, "{}" for an invalid GUID.
    void SetAttribute(bCString const & a_strName, bCGuid const & a_Guid);
    void SetAttribute(bCString const & a_strName, bCUnicodeString const & a_strValue); // as UTF-8

    // Each looks the name up. False, and the target unchanged, when the
    // name is absent or the value does not hold what the target needs: no
    // leading number (white space and a sign may precede it), a number out
    // of the target's range, a char value of another length than one, a
    // text that is neither a braced GUID nor "{}" (which reads as an invalid
    // GUID). Numbers narrower than 32 bits are read as 32-bit
    // numbers and keep their low bits. A bool is true when the value is
    // "true" in any letter case and false for any other value.
    TSBool GetAttribute(bCString const & a_strName, bCString & a_strValue) const;
    TSBool GetAttribute(bCString const & a_strName, bool & a_bValue) const;
    TSBool GetAttribute(bCString const & a_strName, char & a_cValue) const;
    TSBool GetAttribute(bCString const & a_strName, TSI8 & a_i8Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSU8 & a_u8Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSI16 & a_i16Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSU16 & a_u16Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSI32 & a_i32Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSU32 & a_u32Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSI64 & a_i64Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSU64 & a_u64Value) const;
    TSBool GetAttribute(bCString const & a_strName, TSF32 & a_fValue) const;
    TSBool GetAttribute(bCString const & a_strName, TSF64 & a_dValue) const;
    TSBool GetAttribute(bCString const & a_strName, bCGuid & a_Guid) const;
    // UTF-8 decoded; a malformed sequence gives U+FFFD.
    TSBool GetAttribute(bCString const & a_strName, bCUnicodeString & a_strValue) const;

    // The element as text: tab indents (none for a level of 0 or less),
    // CRLF line ends. A start tag with attributes spans one line for "<" and
    // the tag, one line per attribute in stored order and a line for ">"
    // (with a tab in front when the node has children). A non-empty text
    // follows on a line of its own, one level deeper; when recursive, the
    // children follow, one level deeper; the end tag closes on its own line.
    // There is no declaration and no empty-element form. Values and text are
    // escaped: & < > " as entity references, tab, line feed and carriage
    // return as character references; other control characters cannot be
    // represented in XML and are left out.
    bCString GetXML(TSI32 a_iLevel, TSBool a_bRecursive) const;
    TSBool   GetXML(bCString & a_strXML, TSI32 a_iLevel, TSBool a_bRecursive) const;

    // Debugging lines to the debugger output: "%s<%s>\n", one
    // "%s [%s] = '%s'\n" per attribute, the children when recursive,
    // "%s</%s>\n"; the indent is a space and two spaces per level.
    void DumpNode(TSI32 a_iLevel, TSBool a_bRecursive) const;
    void Dump(TSI32 a_iLevel) const { DumpNode(a_iLevel, TSTrue); }

private:
    bCString const * FindAttribute(bCString const & a_strName) const;
    // SetAttributes with names and short values shared through the cache
    // of one parse (null: each string made anew).
    void SetAttributes(char const ** a_ppcAttributes, bSXMLStringCache * a_pCache);

private:
    friend class bCXMLParser;
    friend struct bSXMLNodeWriter;

    bCString          m_strTag;
    bCString          m_strText;
    bCAttributeMap    m_mapAttributes;
    bCXMLParserNode * m_pParent;
    bCXMLParserNode * m_pPrevSibling;
    bCXMLParserNode * m_pNextSibling;
    bCXMLParserNode * m_pFirstChild;
    bCXMLParserNode * m_pLastChild; // kept so that appending a child costs the same for every child
};

class BEDROCK_EXPORT bCXMLParser
{
public:
    // Not used beyond the value callers pass: the document's byte-order
    // mark or declaration decides its encoding, UTF-8 by default.
    enum EEncoding : TSI32
    {
        EEncoding_Default = 0,
        EEncoding_UTF8    = 1
    };

    // Elements may nest this deep; a deeper document is refused, so that
    // the recursive writers and the destructor stay within the stack.
    static constexpr TSI32 ms_iMaxDepth = 1024;

public:
    bCXMLParser();
    ~bCXMLParser();

    bCXMLParser(bCXMLParser const &)             = delete;
    bCXMLParser & operator=(bCXMLParser const &) = delete;

public:
    // True when the underlying parser exists.
    TSBool Create(EEncoding a_enuEncoding);
    // Parses the whole string as one complete document and returns the root
    // of a new tree, which the caller owns. Null without Create, and for a
    // document that is not well-formed (or not complete): then the line and
    // expat's message go to the debugger output as
    // "Parse error at line <n>:\n<message>\n" and stay readable through
    // GetErrorLine and GetErrorText. A parser can parse one document after
    // another.
    bCXMLParserNode * Parse(bCString const & a_strDocument);
    void              Destroy();

    // The last Parse's error: line 0 and an empty text after a success.
    TSU32            GetErrorLine() const { return m_u32ErrorLine; }
    bCString const & GetErrorText() const { return m_strErrorText; }

private:
    struct bSBuildState;

    static void StartElement(void * a_pUserData, char const * a_pcName, char const ** a_ppcAttributes);
    static void EndElement(void * a_pUserData, char const * a_pcName);
    static void CharacterData(void * a_pUserData, char const * a_pcText, int a_iLength);

    void InstallHandlers();

private:
    void *   m_pParser; // the expat parser, owned
    TSBool   m_bUsed;   // a document was parsed since Create
    TSU32    m_u32ErrorLine;
    bCString m_strErrorText;
};

#endif
