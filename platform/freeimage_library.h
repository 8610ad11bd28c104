#pragma once

// FreeImage is loaded on the first call of one of its functions (freeimage_library.cpp). A process
// that must not load libraries any more, such as a sandboxed decoder, stops that; a call that
// would have loaded the library then fails as without the library, and the process can tell.

// Loads FreeImage now, when it is not loaded yet; false when it cannot be loaded.
bool LoadFreeImage();
// From now on a call of a FreeImage function loads nothing.
void StopLoadingFreeImage();
// Whether a FreeImage function was called since StopLoadingFreeImage that the library, loaded,
// would have served.
bool FreeImageWasMissed();
