#pragma once

// The interface fonts, compiled into the program (generated from the .ttf files at build time).
namespace engine::fonts {
extern const unsigned char kDejaVuSans[];
extern const unsigned kDejaVuSansSize;
extern const unsigned char kDejaVuSansBold[];
extern const unsigned kDejaVuSansBoldSize;
} // namespace engine::fonts
