// Placeholders until the entry screens are written; the hot keys do nothing meanwhile.
#include "entry/entry.h"

namespace pacery {
void RunEntry(Program&, char, int) {}
void EditScreen(Program&) {}
}  // namespace pacery
