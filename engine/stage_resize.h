#pragma once

#include <FreeImage.h>

// A target size in pixels from a setting value and its unit: pixels are the value itself,
// percent a share of `size` (rounded to the nearest pixel, halves to even); any other unit
// gives 0.
int ScaleDimension(int value, int unit, int size);

// The FreeImage filter for a [Transform] Image Resize Algorithm code; an unknown code is bicubic.
FREE_IMAGE_FILTER ResizeFilterFor(int code);
