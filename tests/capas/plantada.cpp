// A file of a library, as the layering checks plant it: it includes a header
// of its own library, and, when QUELVARD_PLANTADA is set, one that the library
// must not reach. Without it the file compiles with the library's own include
// directories; with it, it must not.
#include QUELVARD_PROPIA
#ifdef QUELVARD_PLANTADA
#include QUELVARD_PLANTADA
#endif

int quelvardCapaPlantada() { return 0; }
