#ifndef TS_XMLFILE_H_INCLUDED
#define TS_XMLFILE_H_INCLUDED

// eCXMLFile: one XML document of the virtual file system as the base
// library's XML tree. Load finds the file through the archive manager (a
// bare file name wherever it lies in the volume) and parses its whole text;
// Save writes the tree's text without a terminator, beside the old file
// first and then over it, so that a failed save leaves the old document.
//
// Every failure is a false result: a file that is not found or does not
// open, saving without a root. Text that does not parse is bad data, also
// reported as a fault error naming the file.

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class bCXMLParserNode;

class ENGINE_EXPORT eCXMLFile
{
public:
    // Starts with an empty root node.
    eCXMLFile();
    ~eCXMLFile();
    eCXMLFile(eCXMLFile const &)             = delete;
    eCXMLFile & operator=(eCXMLFile const &) = delete;

public:
    // Drops the current tree, then reads the file; true when a root results.
    TSBool Load(bCString const & a_strPath);
    // The same into the pointer (whose tree is dropped first); the caller
    // owns the new tree.
    static TSBool Load(bCString const & a_strPath, bCXMLParserNode *& a_pRoot);
    TSBool        Save(bCString const & a_strPath) const;
    static TSBool Save(bCString const & a_strPath, bCXMLParserNode const * a_pNode);

    bCXMLParserNode * GetRootNode() const { return m_pRoot; }
    TSBool            IsValid() const { return m_pRoot != nullptr; }
    // A new empty root in place of the tree.
    void Create();
    void Destroy();

private:
    bCXMLParserNode * m_pRoot;
};

#endif
