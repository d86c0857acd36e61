// Reading for the sound manager: as many bytes as asked, unless the file ends first.
#pragma once

#include <cstddef>
#include <cstdint>

class CPackFile;

std::size_t ReadFully(CPackFile& file, void* buffer, std::uint32_t count);
