#pragma once

// Finds a symbol of one of the program's own modules, the shared libraries that sit beside the
// program's libraries and are loaded only when first needed. The module is loaded on the first
// call for it and stays loaded. Null when the module or the symbol cannot be found.
void* ProgramModuleSymbol(const char* file, const char* symbol);
