#ifndef TS_FUZZIMPORT_H_INCLUDED
#define TS_FUZZIMPORT_H_INCLUDED

// The import readers' fuzz targets read their input as a file: the bytes
// go to a file of this process's own, named with the extension the reader
// is chosen by.
#include <cstddef>
#include <cstdint>
#include <string>

std::string g_WriteFuzzImportFile(std::uint8_t const * a_pData, std::size_t a_Size, char const * a_pcExtension);
// A fresh reader over the file: OpenFile, then every Begin and every Run of
// its pass groups over all their items, in the import's order.
void g_RunFuzzImportPasses(std::string const & a_strPath, bool a_bBinary);

#endif
