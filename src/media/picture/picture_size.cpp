// The size of a decoded picture.
#include "media.h"
#include "picture_internal.h"

void PictureSize(Picture picture, int* width, int* height) {
    *width = picture ? picture->width : 0;
    *height = picture ? picture->height : 0;
}
