// libzip's functions as the template filler and the program's update call them: the library
// is opened at the first zip file read or written (core/lazylibrary.h).
#pragma once

#include "core/lazylibrary.h"

#include <zip.h>

namespace libzip {
inline const ostrel::TLazyLibrary kZip(OSTREL_ZIP_SONAME, "Zip-filer");
OSTREL_LAZY_FUNCTION(kZip, zip_close)
OSTREL_LAZY_FUNCTION(kZip, zip_discard)
OSTREL_LAZY_FUNCTION(kZip, zip_fclose)
OSTREL_LAZY_FUNCTION(kZip, zip_file_add)
OSTREL_LAZY_FUNCTION(kZip, zip_file_get_external_attributes)
OSTREL_LAZY_FUNCTION(kZip, zip_fopen_index)
OSTREL_LAZY_FUNCTION(kZip, zip_fread)
OSTREL_LAZY_FUNCTION(kZip, zip_get_name)
OSTREL_LAZY_FUNCTION(kZip, zip_get_num_entries)
OSTREL_LAZY_FUNCTION(kZip, zip_open)
OSTREL_LAZY_FUNCTION(kZip, zip_set_file_compression)
OSTREL_LAZY_FUNCTION(kZip, zip_source_buffer)
OSTREL_LAZY_FUNCTION(kZip, zip_source_free)
OSTREL_LAZY_FUNCTION(kZip, zip_stat_index)

// Closes an archive without writing it.
inline void Discard(zip_t* archive)
{
    libzip::zip_discard(archive);
}
// Closes a file of an archive.
inline void Close(zip_file_t* file)
{
    libzip::zip_fclose(file);
}
} // namespace libzip
