// A library that only carries bitmaps; the navigator tests load it.
extern "C" int GlyphsLibrary() { return 1; }
